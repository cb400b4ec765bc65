#pragma once
// Where a Brookside trend and its raw-data files come from: a ".trn" with
// the raw-data files beside it, a ".pkg" text that holds them all as tagged
// sections, or such a package (or a center package) handed over in memory.
// Entries are asked for by name and arrive as streams owned by the caller.
#include <cstddef>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <utility>

class BrooksideFileSource {
public:
  // From a ".trn" or ".pkg" path (any case). Throws Exception when the path
  // is neither or a package cannot be read or holds no trend.
  explicit BrooksideFileSource(const char* path);
  // Over a caller's text, which must outlive the source and every stream it
  // gives. Throws Exception when a package holds no trend.
  BrooksideFileSource(const char* text, const char* name, bool centerPackage);
  BrooksideFileSource(const BrooksideFileSource&) = delete;
  BrooksideFileSource& operator=(const BrooksideFileSource&) = delete;
  ~BrooksideFileSource();

  // A new stream over the entry; null, or a stream in the failed state, when
  // there is no such entry. On disk, a name that is absolute or leaves the
  // trend's folder, also through a symbolic link on its way, has no entry;
  // outsideFolder (when given) then becomes true.
  std::unique_ptr<std::istream> OpenEntry(const char* name, bool* outsideFolder = nullptr) const;

  const std::string& GetMainName() const { return m_mainName; }

private:
  struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  // One named section after `from`: the name after nameTag, the text from
  // the line after openTag up to closeTag. False when a step fails.
  bool FindSection(const char* nameTag, const char* openTag, const char* closeTag, std::size_t& from,
                   std::string& name, std::size_t& offset, std::size_t& length) const;
  void ReadPackage();
  void ReadCenterPackage();
  void Register(const std::string& name, std::size_t offset, std::size_t length);

  std::string m_mainName;
  std::string m_folder;
  int m_folderFd = -1;
  bool m_bFilesOnDisk = false;
  std::string m_ownedText;
  const char* m_text = nullptr;
  std::size_t m_textLength = 0;
  std::map<std::string, std::pair<std::size_t, std::size_t>, NoCaseLess> m_entries;
};
