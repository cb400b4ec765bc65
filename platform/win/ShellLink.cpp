/*
 * Keeps a shortcut's target, folder, description and arguments in a counted object and writes them
 * to or reads them from a desktop entry. Save turns the target into a URL and then escapes it;
 * Load undoes the two steps in reverse order. Both pass the file name through OvShellLinkFileName,
 * so a caller using a ".lnk" name reaches the same file each time. The object starts with one
 * reference, owned by the caller of OvCreateShellLink, and deletes itself when the last one is
 * released.
 */
#include "platform/win/ShellLink.h"

#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "platform/win/FileUrl.h"

const GUID IID_IShellLink = {0x000214EE, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID IID_IPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

namespace fs = std::filesystem;
using namespace ov_shell_codes;

// The platform's well-known IUnknown identifier, which QueryInterface answers as well as the two
// interfaces above.
const GUID kLinkIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

bool LinkSameGuid(const GUID& a, const GUID& b) { return OvUuidCompare(&a, &b) == 0; }

// Desktop-entry value escapes: \s (a leading space), \n, \t, \r, \\.
std::string LinkEscape(const std::string& value) {
  std::string out;
  // A space is escaped only in first place, because Load skips the spaces after "=": " a b" is
  // written as "\sa b". Escaping line breaks keeps a value on its one line.
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (c == ' ' && i == 0) out += "\\s";
    else out += c;
  }
  return out;
}

std::string LinkUnescape(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept. An unknown escape loses its
    // backslash: "\x" gives "x".
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char c = value[++i];
    out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
  }
  return out;
}

// Local paths become file addresses with the bytes outside the unreserved
// set percent-coded; addresses stay as they are.
std::string LinkToUrl(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  return OvPathToFileUrl(path);
}

// The value of a hex digit in either case, or -1, which LinkFromUrl takes as a sign that a "%"
// starts no code.
int LinkHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string LinkFromUrl(const std::string& url) {
  if (url.compare(0, 7, "file://") != 0) return url;
  std::string rest = url.substr(7);
  // "file://host/path": only the local host's paths are paths.
  const std::size_t slash = rest.find('/');
  if (slash == std::string::npos) return url;
  const std::string host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return url;
  rest = rest.substr(slash);
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // Both digits must lie inside the text; an incomplete or malformed code such as "%4" at the
    // end or "%zz" is copied as it stands.
    if (rest[i] == '%' && i + 2 < rest.size() + 0 && LinkHexValue(rest[i + 1]) >= 0 && LinkHexValue(rest[i + 2]) >= 0) {
      path += static_cast<char>(LinkHexValue(rest[i + 1]) * 16 + LinkHexValue(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

HRESULT LinkCopyText(const std::string& value, LPTSTR out, int size) {
  if (out == nullptr || size <= 0) return kInvalidArg;
  // The terminator counts: five characters need a size of 6. A text that does not fit is not cut
  // short; the caller gets an empty one and an error.
  if (value.size() >= static_cast<std::size_t>(size)) {
    out[0] = '\0';
    return kInsufficientBuffer;
  }
  std::memcpy(out, value.c_str(), value.size() + 1);
  return kOk;
}

class ShellLink final : public IShellLink, public IPersistFile {
public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return kPointer;
    *object = nullptr;
    // Both bases carry an IOvUnknown of their own, so the unknown interface is answered through
    // IShellLink each time, which keeps the object's identity pointer the same. The casts matter
    // because void* loses the type and the two bases lie at different addresses.
    if (LinkSameGuid(iid, IID_IShellLink) || LinkSameGuid(iid, kLinkIidUnknown)) *object = static_cast<IShellLink*>(this);
    else if (LinkSameGuid(iid, IID_IPersistFile)) *object = static_cast<IPersistFile*>(this);
    else return kNoInterface;
    AddRef();
    return kOk;
  }
  ULONG AddRef() override { return ++m_count; }
  ULONG Release() override {
    // The count is kept in a local because the member is gone after the delete.
    const ULONG left = --m_count;
    if (left == 0) delete this;
    return left;
  }

  HRESULT SetPath(LPCTSTR path) override {
    if (path == nullptr) return kInvalidArg;
    std::string p(path);
    // Addresses keep their backslashes; a local "docs\a.txt" is stored as "docs/a.txt", the form
    // that LinkToUrl and Resolve test for a leading "/".
    if (p.find("://") == std::string::npos && p.compare(0, 7, "mailto:") != 0)
      for (char& c : p)
        if (c == '\\') c = '/';
    m_path = p;
    return kOk;
  }
  HRESULT GetPath(LPTSTR path, int size, void*, DWORD) override { return LinkCopyText(m_path, path, size); }
  HRESULT SetWorkingDirectory(LPCTSTR folder) override {
    if (folder == nullptr) return kInvalidArg;
    m_folder = folder;
    return kOk;
  }
  HRESULT GetWorkingDirectory(LPTSTR folder, int size) override { return LinkCopyText(m_folder, folder, size); }
  HRESULT SetDescription(LPCTSTR description) override {
    if (description == nullptr) return kInvalidArg;
    m_description = description;
    return kOk;
  }
  HRESULT GetDescription(LPTSTR description, int size) override { return LinkCopyText(m_description, description, size); }
  HRESULT SetArguments(LPCTSTR arguments) override {
    if (arguments == nullptr) return kInvalidArg;
    m_arguments = arguments;
    return kOk;
  }
  HRESULT GetArguments(LPTSTR arguments, int size) override { return LinkCopyText(m_arguments, arguments, size); }
  HRESULT Resolve(HWND, DWORD) override {
    if (m_path.empty()) return kFail;
    if (m_path[0] != '/') return kOk;  // an address: nothing to find
    std::error_code ec;
    return fs::exists(m_path, ec) ? kOk : kFail;
  }

  HRESULT Save(const char* fileName, BOOL remember) override {
    if (fileName == nullptr || *fileName == '\0') return kInvalidArg;
    const std::string file = OvShellLinkFileName(fileName);
    // The entry's Name comes from the file: "Notes.lnk" is stored as "Notes.desktop" with the name
    // "Notes". Load does not read it back.
    std::string name = fs::path(file).stem().string();
    std::ostringstream text;
    text << "[Desktop Entry]\n"
         << "Type=Link\n"
         << "Name=" << LinkEscape(name) << "\n"
         << "URL=" << LinkEscape(LinkToUrl(m_path)) << "\n";
    // Empty optional values are left out; Load gives an empty text for a missing key, so the round
    // trip is the same.
    if (!m_description.empty()) text << "Comment=" << LinkEscape(m_description) << "\n";
    if (!m_folder.empty()) text << "X-Ozmira-WorkingDirectory=" << LinkEscape(m_folder) << "\n";
    if (!m_arguments.empty()) text << "X-Ozmira-Arguments=" << LinkEscape(m_arguments) << "\n";
    // Written beside the target and renamed into place: a failed write
    // leaves the old link.
    const std::string temporary = file + ".tmp";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out << text.str();
      // Flushing here brings out write errors that buffering would hide until the stream closes,
      // after the test. The block closes the file before the rename.
      out.flush();
      if (!out) {
        std::error_code ec;
        fs::remove(temporary, ec);
        return kFail;
      }
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec) {
      fs::remove(temporary, ec);
      return kFail;
    }
    // Without remember, GetCurFile goes on reporting the earlier file.
    if (remember) m_file = file;
    return kOk;
  }

  HRESULT Load(const char* fileName, DWORD) override {
    if (fileName == nullptr || *fileName == '\0') return kInvalidArg;
    const std::string file = OvShellLinkFileName(fileName);
    std::ifstream in(file, std::ios::binary);
    if (!in) return kFileNotFound;
    std::map<std::string, std::string> values;
    std::string line;
    bool inEntry = false;
    bool sawEntry = false;
    while (std::getline(in, line)) {
      // Files with CRLF line ends leave a "\r" here, which would otherwise stop the group header
      // from matching and end up in the values.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      if (line[0] == '[') {
        // Keys count only inside this group; another header switches reading off again.
        inEntry = line == "[Desktop Entry]";
        sawEntry = sawEntry || inEntry;
        continue;
      }
      if (!inEntry) continue;
      const std::size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string key = line.substr(0, eq);
      while (!key.empty() && key.back() == ' ') key.pop_back();
      std::size_t start = eq + 1;
      while (start < line.size() && line[start] == ' ') ++start;
      // The spaces are skipped before unescaping, so a leading space written as "\s" survives.
      // emplace keeps the first value of a repeated key.
      values.emplace(key, LinkUnescape(line.substr(start)));
    }
    // All checks come before the first member is set, so a refused file leaves the object as it
    // was. An absent Type reads as empty and fails the comparison.
    if (!sawEntry || values["Type"] != "Link" || values.count("URL") == 0) return kFail;
    m_path = LinkFromUrl(values["URL"]);
    m_description = values["Comment"];
    m_folder = values["X-Ozmira-WorkingDirectory"];
    m_arguments = values["X-Ozmira-Arguments"];
    m_file = file;
    return kOk;
  }
  // kFalse still passes SUCCEEDED, so callers must compare with kOk or test for an empty name to
  // learn that no file is set.
  HRESULT GetCurFile(std::string& fileName) override {
    fileName = m_file;
    return m_file.empty() ? kFalse : kOk;
  }

private:
  std::atomic<ULONG> m_count{1};
  // m_path holds either a path or an address; m_file holds the name as stored, after
  // OvShellLinkFileName.
  std::string m_path, m_folder, m_description, m_arguments, m_file;
};

}  // namespace

HRESULT OvCreateShellLink(IShellLink** link) {
  if (link == nullptr) return kPointer;
  *link = new ShellLink();
  return kOk;
}

// The ending is matched in any letter case: "a\Notes.LNK" becomes "a/Notes.desktop". A name
// already converted comes back unchanged, so the result of GetCurFile can be passed to Load or
// Save again.
std::string OvShellLinkFileName(const std::string& name) {
  std::string file = name;
  for (char& c : file)
    if (c == '\\') c = '/';
  const std::string lnk = ".lnk";
  if (file.size() >= lnk.size()) {
    std::string tail = file.substr(file.size() - lnk.size());
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == lnk) file = file.substr(0, file.size() - lnk.size()) + ".desktop";
  }
  return file;
}
