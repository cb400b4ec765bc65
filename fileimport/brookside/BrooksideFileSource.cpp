/*
 * Finds the entries of a Brookside trend by name and hands each one out as a fresh input stream.
 * For a ".trn" path the constructor only remembers the path and holds a descriptor on its folder,
 * and files are opened when asked for. For a package the whole text is in memory, and the
 * constructor scans it once for tagged sections and records offset and length per name. OpenEntry
 * then serves from disk or from that table, so callers see no difference. Streams over package
 * text point into it without copying, so the text must stay in place while they are read.
 */
#include "fileimport/brookside/BrooksideFileSource.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <streambuf>
#include <vector>

#include "fileimport/FileBeneath.h"
#include "utilities/Exception.h"
#include "utilities/files/FNClass.h"
#include "utilities/strings/OvString.h"

namespace {

// Reads a section of a package text in place.
class BrooksideSectionBuffer : public std::streambuf {
public:
  // The get area takes char pointers, hence the cast; nothing here writes through it. Seeking is
  // not overridden, so such a stream can only be read forward.
  BrooksideSectionBuffer(const char* begin, std::size_t length) {
    char* first = const_cast<char*>(begin);
    setg(first, first, first + length);
  }
};

class BrooksideSectionStream : public std::istream {
public:
  // The istream base is built before m_buffer exists, so it starts with no buffer; rdbuf then
  // attaches the finished one and clears the error state that the null buffer had set.
  BrooksideSectionStream(const char* begin, std::size_t length) : std::istream(nullptr), m_buffer(begin, length) {
    rdbuf(&m_buffer);
  }

private:
  BrooksideSectionBuffer m_buffer;
};

// A file read from disk, through the descriptor it was opened with, with a
// buffer of its own size.
class BrooksideDiskBuffer : public std::streambuf {
public:
  // The buffer owns the descriptor from here on and closes it in its destructor.
  explicit BrooksideDiskBuffer(int fd) : m_fd(fd), m_storage(10240) {}
  ~BrooksideDiskBuffer() override {
    if (m_fd >= 0) ::close(m_fd);
  }

protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t n = -1;
    // A read interrupted by a signal has delivered nothing and is simply repeated.
    do {
      n = ::read(m_fd, m_storage.data(), m_storage.size());
    } while (n < 0 && errno == EINTR);
    // A read error ends the stream just as the end of the file does; the reader cannot tell them
    // apart.
    if (n <= 0) return traits_type::eof();
    setg(m_storage.data(), m_storage.data(), m_storage.data() + n);
    return traits_type::to_int_type(*gptr());
  }

private:
  int m_fd;
  std::vector<char> m_storage;
};

class BrooksideDiskStream : public std::istream {
public:
  explicit BrooksideDiskStream(int fd) : std::istream(nullptr), m_buffer(fd) { rdbuf(&m_buffer); }

private:
  BrooksideDiskBuffer m_buffer;
};

bool BrooksideIsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A name written in a trend stays inside the trend's folder: no root, no
// drive, no ".." step, whichever separator it uses.
bool BrooksideNameStaysInFolder(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  std::size_t start = 0;
  // Checks each part between separators. "a\..\b" yields "a", ".." and "b" and is refused, while
  // "a..b" is a single part and passes. The "<=" lets the part after a trailing separator be
  // looked at too.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

CString BrooksideNotBrookside(const std::string& path) {
  return OvString::Format("The file '%s' does not seem to be a Brookside file.", path.c_str());
}

}  // namespace

bool BrooksideFileSource::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

BrooksideFileSource::BrooksideFileSource(const char* path) : m_mainName(path ? path : "") {
  FNClass split;
  split.Split(m_mainName.c_str());
  const CString extension = split.extension;
  if (extension.IsEmpty()) throw Exception(BrooksideNotBrookside(m_mainName));
  if (extension.CompareNoCase(".trn") == 0) {
    m_bFilesOnDisk = true;
    // Stays empty for a bare file name; the open below then takes the current directory.
    m_folder = std::string(split.drive.GetString()) + split.directory.GetString();
    // The trend's folder, held from now on: the data files are opened from
    // this descriptor, whatever becomes of the folder's name meanwhile.
    m_folderFd = ::open(m_folder.empty() ? "." : m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return;
  }
  if (extension.CompareNoCase(".pkg") != 0) throw Exception(BrooksideNotBrookside(m_mainName));
  std::ifstream in(m_mainName, std::ios::binary);
  if (!in) throw Exception(OvString::Format("The file '%s' could not be opened.", m_mainName.c_str()));
  std::error_code error;
  const auto size = std::filesystem::file_size(m_mainName, error);
  if (error) throw Exception(OvString::Format("The file '%s' could not be read.", m_mainName.c_str()));
  m_ownedText.resize(static_cast<std::size_t>(size));
  in.read(m_ownedText.data(), static_cast<std::streamsize>(m_ownedText.size()));
  // A file that shrank since its size was taken gives a short read, which is an error rather than
  // a cut-off package.
  if (static_cast<std::size_t>(in.gcount()) != m_ownedText.size())
    throw Exception(OvString::Format("The file '%s' could not be read.", m_mainName.c_str()));
  // Searches stop at the first zero byte, as in a text the caller hands over.
  m_textLength = std::strlen(m_ownedText.c_str());
  // Points into m_ownedText, which must not change from now on: the offsets in m_entries count
  // from here.
  m_text = m_ownedText.c_str();
  ReadPackage();
}

// The initialisers rely on m_text being declared before m_textLength, whose value is measured from
// it. A null text counts as an empty one.
BrooksideFileSource::BrooksideFileSource(const char* text, const char* name, bool centerPackage)
    : m_mainName(name ? name : ""), m_text(text ? text : ""), m_textLength(std::strlen(m_text)) {
  if (centerPackage)
    ReadCenterPackage();
  else
    ReadPackage();
}

BrooksideFileSource::~BrooksideFileSource() {
  if (m_folderFd >= 0) ::close(m_folderFd);
}

// emplace keeps the first entry of a name, so a later section with the same name, in whatever
// case, is ignored.
void BrooksideFileSource::Register(const std::string& name, std::size_t offset, std::size_t length) {
  m_entries.emplace(name, std::make_pair(offset, length));
}

bool BrooksideFileSource::FindSection(const char* nameTag, const char* openTag, const char* closeTag,
                                      std::size_t& from, std::string& name, std::size_t& offset,
                                      std::size_t& length) const {
  const std::string_view text(m_text, m_textLength);
  std::size_t at = text.find(nameTag, from);
  if (at == std::string_view::npos) return false;
  at += std::strlen(nameTag);
  while (at < text.size() && BrooksideIsSpace(text[at])) ++at;
  // The name runs to the next "<", with white space trimmed at both ends. A blank name counts as a
  // failed step.
  const std::size_t nameEnd = text.find('<', at);
  if (nameEnd == std::string_view::npos) return false;
  std::size_t end = nameEnd;
  while (end > at && BrooksideIsSpace(text[end - 1])) --end;
  if (end == at) return false;
  name.assign(text.substr(at, end - at));
  std::size_t open = text.find(openTag, end);
  if (open == std::string_view::npos) return false;
  // The rest of the opening tag's line is not content; the section starts after its line feed.
  const std::size_t lineFeed = text.find('\n', open + std::strlen(openTag));
  if (lineFeed == std::string_view::npos) return false;
  const std::size_t start = lineFeed + 1;
  const std::size_t close = text.find(closeTag, start);
  if (close == std::string_view::npos) return false;
  offset = start;
  length = close - start;
  // Moves on only after full success, so the next search starts at this closing tag; on failure
  // the caller's position is unchanged.
  from = close;
  return true;
}

void BrooksideFileSource::ReadPackage() {
  std::size_t from = 0;
  std::string name;
  std::size_t offset = 0, length = 0;
  if (!FindSection("<trn_file_name>", "<trn_file>", "</trn_file>", from, name, offset, length))
    throw Exception(BrooksideNotBrookside(m_mainName));
  // The trend goes under the source's own name, not the one written in the package, so callers
  // find it through GetMainName.
  Register(m_mainName, offset, length);
  while (FindSection("<data_file_name>", "<data_file>", "</data_file>", from, name, offset, length)) {
    FNClass part;
    // Folders in the written name are dropped, so entries are looked up by bare file name.
    Register(std::string(part.GetNameAndExt(name.c_str()).GetString()), offset, length);
  }
}

// Finding no center section is not an error here: no entry is registered, and OpenEntry then gives
// a failed stream.
void BrooksideFileSource::ReadCenterPackage() {
  const std::string_view text(m_text, m_textLength);
  const char* openTag = "<center_file>";
  const std::size_t open = text.find(openTag);
  if (open == std::string_view::npos) return;
  const std::size_t lineFeed = text.find('\n', open + std::strlen(openTag));
  if (lineFeed == std::string_view::npos) return;
  const std::size_t close = text.find("</center_file>", lineFeed + 1);
  if (close == std::string_view::npos) return;
  // With the line feed at 20 and the closing tag at 50, the entry starts at 21 and is 29 long.
  Register(m_mainName, lineFeed + 1, close - lineFeed - 1);
}

std::unique_ptr<std::istream> BrooksideFileSource::OpenEntry(const char* name, bool* outsideFolder) const {
  const std::string entry(name ? name : "");
  if (outsideFolder != nullptr) *outsideFolder = false;
  if (m_bFilesOnDisk) {
    int fd = -1;
    if (strcasecmp(entry.c_str(), m_mainName.c_str()) == 0) {
      // The trend itself is the file the user chose, wherever it lies.
      fd = ::open(m_mainName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      // Opening without blocking keeps a named pipe from hanging the call; then anything but a
      // regular file is refused, and the flag is taken off again for normal reads.
      struct stat status {};
      if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        return nullptr;
      }
      if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    } else {
      if (!BrooksideNameStaysInFolder(entry)) {
        if (outsideFolder != nullptr) *outsideFolder = true;
        return nullptr;
      }
      std::string relative = entry;
      for (char& c : relative)
        if (c == '\\') c = '/';
      // Opened from the folder's descriptor, the kernel resolving the name
      // beneath it: a symbolic link on the way (the file or a folder) may
      // lead anywhere, and one that leads out of the folder, now or by a
      // swap while the name is resolved, opens nothing.
      if (m_folderFd < 0) return nullptr;
      fd = OpenFileBeneath(m_folderFd, relative, outsideFolder);
    }
    if (fd < 0) return nullptr;
    // The stream takes over the descriptor and closes it when the caller destroys it.
    return std::make_unique<BrooksideDiskStream>(fd);
  }
  const auto found = m_entries.find(entry);
  if (found == m_entries.end()) {
    // An empty stream already in the failed state, so the caller's first read fails at once.
    auto failed = std::make_unique<BrooksideSectionStream>(m_text, 0);
    failed->setstate(std::ios::failbit);
    return failed;
  }
  return std::make_unique<BrooksideSectionStream>(m_text + found->second.first, found->second.second);
}
