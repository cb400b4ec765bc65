#include "fileimport/brookside/BrooksideFileSource.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <streambuf>
#include <vector>

#include "utilities/Exception.h"
#include "utilities/files/FNClass.h"
#include "utilities/strings/OvString.h"

namespace {

// Reads a section of a package text in place.
class BrooksideSectionBuffer : public std::streambuf {
public:
  BrooksideSectionBuffer(const char* begin, std::size_t length) {
    char* first = const_cast<char*>(begin);
    setg(first, first, first + length);
  }
};

class BrooksideSectionStream : public std::istream {
public:
  BrooksideSectionStream(const char* begin, std::size_t length) : std::istream(nullptr), m_buffer(begin, length) {
    rdbuf(&m_buffer);
  }

private:
  BrooksideSectionBuffer m_buffer;
};

// A file read from disk with a buffer of its own size.
class BrooksideDiskStream : public std::istream {
public:
  explicit BrooksideDiskStream(const std::string& path) : std::istream(nullptr), m_storage(10240) {
    m_file.pubsetbuf(m_storage.data(), static_cast<std::streamsize>(m_storage.size()));
    m_file.open(path, std::ios::in | std::ios::binary);
    rdbuf(&m_file);
    if (!m_file.is_open()) setstate(std::ios::failbit);
  }

private:
  std::vector<char> m_storage;
  std::filebuf m_file;
};

bool BrooksideIsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A name written in a trend stays inside the trend's folder: no root, no
// drive, no ".." step, whichever separator it uses.
bool BrooksideNameStaysInFolder(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  std::size_t start = 0;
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
    m_folder = std::string(split.drive.GetString()) + split.directory.GetString();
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
  if (static_cast<std::size_t>(in.gcount()) != m_ownedText.size())
    throw Exception(OvString::Format("The file '%s' could not be read.", m_mainName.c_str()));
  // Searches stop at the first zero byte, as in a text the caller hands over.
  m_textLength = std::strlen(m_ownedText.c_str());
  m_text = m_ownedText.c_str();
  ReadPackage();
}

BrooksideFileSource::BrooksideFileSource(const char* text, const char* name, bool centerPackage)
    : m_mainName(name ? name : ""), m_text(text ? text : ""), m_textLength(std::strlen(m_text)) {
  if (centerPackage)
    ReadCenterPackage();
  else
    ReadPackage();
}

BrooksideFileSource::~BrooksideFileSource() = default;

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
  const std::size_t nameEnd = text.find('<', at);
  if (nameEnd == std::string_view::npos) return false;
  std::size_t end = nameEnd;
  while (end > at && BrooksideIsSpace(text[end - 1])) --end;
  if (end == at) return false;
  name.assign(text.substr(at, end - at));
  std::size_t open = text.find(openTag, end);
  if (open == std::string_view::npos) return false;
  const std::size_t lineFeed = text.find('\n', open + std::strlen(openTag));
  if (lineFeed == std::string_view::npos) return false;
  const std::size_t start = lineFeed + 1;
  const std::size_t close = text.find(closeTag, start);
  if (close == std::string_view::npos) return false;
  offset = start;
  length = close - start;
  from = close;
  return true;
}

void BrooksideFileSource::ReadPackage() {
  std::size_t from = 0;
  std::string name;
  std::size_t offset = 0, length = 0;
  if (!FindSection("<trn_file_name>", "<trn_file>", "</trn_file>", from, name, offset, length))
    throw Exception(BrooksideNotBrookside(m_mainName));
  Register(m_mainName, offset, length);
  while (FindSection("<data_file_name>", "<data_file>", "</data_file>", from, name, offset, length)) {
    FNClass part;
    Register(std::string(part.GetNameAndExt(name.c_str()).GetString()), offset, length);
  }
}

void BrooksideFileSource::ReadCenterPackage() {
  const std::string_view text(m_text, m_textLength);
  const char* openTag = "<center_file>";
  const std::size_t open = text.find(openTag);
  if (open == std::string_view::npos) return;
  const std::size_t lineFeed = text.find('\n', open + std::strlen(openTag));
  if (lineFeed == std::string_view::npos) return;
  const std::size_t close = text.find("</center_file>", lineFeed + 1);
  if (close == std::string_view::npos) return;
  Register(m_mainName, lineFeed + 1, close - lineFeed - 1);
}

std::unique_ptr<std::istream> BrooksideFileSource::OpenEntry(const char* name, bool* outsideFolder) const {
  const std::string entry(name ? name : "");
  if (outsideFolder != nullptr) *outsideFolder = false;
  if (m_bFilesOnDisk) {
    std::string path;
    if (strcasecmp(entry.c_str(), m_mainName.c_str()) == 0) {
      // The trend itself is the file the user chose, wherever it lies.
      path = m_mainName;
    } else {
      if (!BrooksideNameStaysInFolder(entry)) {
        if (outsideFolder != nullptr) *outsideFolder = true;
        return nullptr;
      }
      std::string relative = entry;
      for (char& c : relative)
        if (c == '\\') c = '/';
      // A symbolic link in the folder (the file or a folder on the way) may
      // point anywhere: the file read is the one the links resolve to, and
      // it must lie inside the trend's own folder.
      std::error_code error;
      const std::filesystem::path folder =
          std::filesystem::canonical(m_folder.empty() ? std::string(".") : m_folder, error);
      if (error) return nullptr;
      const std::filesystem::path target = std::filesystem::canonical(m_folder + relative, error);
      if (error) return nullptr;
      const auto mismatch = std::mismatch(folder.begin(), folder.end(), target.begin(), target.end());
      if (mismatch.first != folder.end()) {
        if (outsideFolder != nullptr) *outsideFolder = true;
        return nullptr;
      }
      path = target.string();
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    return std::make_unique<BrooksideDiskStream>(path);
  }
  const auto found = m_entries.find(entry);
  if (found == m_entries.end()) {
    auto failed = std::make_unique<BrooksideSectionStream>(m_text, 0);
    failed->setstate(std::ios::failbit);
    return failed;
  }
  return std::make_unique<BrooksideSectionStream>(m_text + found->second.first, found->second.second);
}
