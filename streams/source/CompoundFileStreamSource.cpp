#include "streams/source/CompoundFileStreamSource.h"

#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

#include "streams/compound/BlockFile.h"
#include "streams/compound/CompoundFileServer.h"
#include "streams/compound/FileSync.h"
#include "streams/compound/SaveTemporary.h"
#include "streams/source/NoFollowFileStream.h"
#include "utilities/Exception.h"
#include "utilities/crypto/MD5.h"
#include "utilities/files/NativePath.h"
#include "utilities/files/OvPath.h"
#include "utilities/log/Log.h"
#include "platform/win/ShareLock.h"

namespace {

const char* const kMarkerName = "CouldNotDelete";
constexpr std::streamsize kChunk = 10240;
constexpr std::uint32_t kBlockPayload = DataBlock::PayloadSize;
constexpr std::int64_t kBlockSize = 1024;

using nativepath::Native;

bool IsMarker(const std::string& name) { return ::strcasecmp(name.c_str(), kMarkerName) == 0; }

bool IsFreeList(const char* name) { return ::strcasecmp(name, BlockFile::FreeListName) == 0; }

using filesync::DirectoryOf;

std::string CompoundFileNameOf(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

using filesync::SyncPath;

// Removes what the folder descriptor holds; links and files are unlinked,
// sub-folders entered only by descriptor and without following links.
bool RemoveContents(int dirFd) {
  const int listFd = ::dup(dirFd);
  if (listFd < 0) return false;
  DIR* dir = ::fdopendir(listFd);
  if (dir == nullptr) {
    ::close(listFd);
    return false;
  }
  std::vector<std::string> names;
  while (struct dirent* entry = ::readdir(dir)) {
    const char* n = entry->d_name;
    if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0) continue;
    names.emplace_back(n);
  }
  ::closedir(dir);

  bool all = true;
  for (const std::string& name : names) {
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) all = false;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      const int child = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child < 0) {
        all = false;
        continue;
      }
      if (!RemoveContents(child)) all = false;
      ::close(child);
      if (::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0) all = false;
    } else if (::unlinkat(dirFd, name.c_str(), 0) != 0) {
      all = false;
    }
  }
  return all;
}

// True when nothing is left at path. A link at the folder's place is
// removed itself, never the folder it points to.
bool RemoveTreeNoFollow(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) return ::unlink(path.c_str()) == 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool contents = RemoveContents(fd);
  ::close(fd);
  return ::rmdir(path.c_str()) == 0 && contents;
}

bool IsRealFolder(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::int64_t BlocksFor(std::uint64_t bytes) {
  return static_cast<std::int64_t>((bytes + kBlockPayload - 1) / kBlockPayload);
}

std::int64_t DirBlocksFor(std::int64_t entries) {
  return entries <= 0 ? 0 : (entries + 2) / 3;
}

const DirEntry* FindDirEntry(const CompoundFile& file, const char* name) {
  unsigned long cursor = 0;
  for (const DirEntry* e = file.GetFirstDirEntry(&cursor); e != nullptr; e = file.GetNextDirEntry(&cursor))
    if (::strcasecmp(e->name, name) == 0) return e;
  return nullptr;
}

// Removes the files that interrupted saves, Save As, compactions and
// enciphering steps made for this project and left behind: only files the
// program recorded as its own before it made them, never a user's file
// with a name like theirs (see SaveTemporary).
// A killed creation of the project (built in such a temporary and opened
// there) also left the temporary's unpack folder, beside this project's own
// under the same base folder.
// The unpack folder under base of a temporary whose record went.
std::function<void(const std::string&)> RemovesUnpackFolderUnder(const std::string& base) {
  return [base](const std::string& temporary) {
    if (base.empty()) return;
    CompoundFileStreamSource stale(temporary.c_str(),
                                   CompoundFileStreamSource::GetTempFolderName(base.c_str(), temporary.c_str()));
    stale.DeleteDirectory();
  };
}

void RemoveSaveLeftovers(const std::string& folder, const std::string& projectName, const std::string& unpackFolder) {
  SaveTemporary::RemoveLeftoversOf(folder + "/" + projectName, RemovesUnpackFolderUnder(DirectoryOf(unpackFolder)));
}

void Report(const char* function, const std::string& text) {
  Log::WriteMessage("CompoundFileStreamSource", function, text.c_str(), Log::Error);
}

// Why the compound file at path did not open, for the user: the layer
// below answers only that it did not, so the file is looked at again here.
std::string WhyNotOpened(const std::string& path, bool readOnly, bool& shareRefused) {
  shareRefused = false;
  const std::string file = "The project file " + path;
  if (path.empty()) return "No project file was named.";
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return file + " cannot be opened: " + std::strerror(errno) + ".";
  if (!S_ISREG(st.st_mode)) return file + " is not a regular file.";
  const int fd = ::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) return file + " cannot be opened: " + std::strerror(errno) + ".";
  char header[15] = {};
  const ssize_t got = ::pread(fd, header, sizeof header, 0);
  ::close(fd);
  {
    // The share this open asked for: a reader's leaves others reading.
    OvShareLock lock;
    if (!lock.Acquire(path, true, !readOnly, !readOnly, true) && lock.WasRefused()) {
      shareRefused = true;
      return file + " is in use by another program.";
    }
  }
  const auto size = static_cast<std::int64_t>(st.st_size);
  if (size % kBlockSize != 0)
    return file + " is damaged: its size, " + std::to_string(size) + " bytes, is not a whole number of blocks of " +
           std::to_string(kBlockSize) + " bytes (the file may have been cut short).";
  if (got != static_cast<ssize_t>(sizeof header) || std::memcmp(header + 5, "BlockFile", 10) != 0)
    return file + " is not a project file: it does not begin with the header of one.";
  return file + " is damaged: its directory of streams cannot be read.";
}

}  // namespace

std::function<void(const std::string&)>& CompoundFileStreamSource::AfterRenameHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

void CompoundFileStreamSource::RemoveAllSaveLeftovers(const char* unpackBase) {
  std::string base = unpackBase != nullptr ? unpackBase : "";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  SaveTemporary::RemoveAllLeftovers(RemovesUnpackFolderUnder(base));
}

bool CompoundFileStreamSource::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return ::strcasecmp(a.c_str(), b.c_str()) < 0;
}

CompoundFileStreamSource::CompoundFileStreamSource(const char* compoundFileName, const char* directoryName)
    : m_compoundFileName(compoundFileName ? compoundFileName : ""),
      m_directoryName(directoryName ? directoryName : "") {}

CompoundFileStreamSource::~CompoundFileStreamSource() = default;

// ---- Names and paths -------------------------------------------------------

CString CompoundFileStreamSource::GetTempFolderName(const char* baseFolder, const char* compoundFileName) {
  MD5 digest(compoundFileName ? compoundFileName : "");
  std::string folder = Native(baseFolder);
  if (!folder.empty() && folder.back() != '/' && folder.back() != ':') folder += '/';
  folder += "_SP_";
  folder += digest.GetDigest();
  return CString(folder);
}

bool CompoundFileStreamSource::PreviousDeleteOfTempDirUnsuccessfull(const char* folder) {
  std::string path = Native(folder);
  if (path.empty() || path.back() != '/') path += '/';
  path += kMarkerName;
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

CString CompoundFileStreamSource::GetUserTempBaseFolder() {
  std::string base = OvGetTempFolder().str();
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  base += "/ozmira-" + std::to_string(static_cast<unsigned long>(::geteuid()));
  if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) return CString();
  // Another user may have made the name first: only a real folder of our
  // own is used, and nobody else may look into it.
  struct stat st {};
  if (::lstat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
    return CString();
  if ((st.st_mode & 077) != 0 && ::chmod(base.c_str(), 0700) != 0) return CString();
  return CString(base);
}

void CompoundFileStreamSource::SetCompoundFileName(const char* path) {
  m_compoundFileName = path ? path : "";
}

void CompoundFileStreamSource::SetDirectoryName(const char* path) { m_directoryName = path ? path : ""; }

const char* CompoundFileStreamSource::GetCompoundFileName() const { return m_compoundFileName.c_str(); }

const char* CompoundFileStreamSource::GetDirectoryName() const { return m_directoryName.c_str(); }

const char* CompoundFileStreamSource::GetStreamFileName() const { return m_compoundFileName.c_str(); }

std::string CompoundFileStreamSource::FolderPath() const {
  std::string folder = Native(m_directoryName.c_str());
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool CompoundFileStreamSource::IsMappableName(const char* name) const {
  if (name == nullptr || *name == 0) return false;
  if (std::strpbrk(name, "\\/:") != nullptr) return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  const std::size_t length = std::strlen(name);
  return length <= NAME_MAX && FolderPath().size() + 1 + length < PATH_MAX;
}

bool CompoundFileStreamSource::FileExistsAt(const std::string& path) const {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> CompoundFileStreamSource::FolderFileNames() const {
  std::vector<std::string> names;
  const std::string folder = FolderPath();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return names;
  }
  while (struct dirent* entry = ::readdir(dir)) {
    struct stat st {};
    if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

std::string CompoundFileStreamSource::PathOf(const char* name) const {
  const std::string folder = FolderPath();
  const std::string exact = folder + "/" + name;
  if (FileExistsAt(exact)) return exact;
  // Stream names ignore letter case; the file system does not. A file made
  // under another spelling of the name is the stream's file.
  for (const std::string& file : FolderFileNames())
    if (::strcasecmp(file.c_str(), name) == 0) return folder + "/" + file;
  return exact;
}

// ---- Opening and the folder -------------------------------------------------

CompoundFileStreamSource::Error CompoundFileStreamSource::Open(OpenMode mode, bool readOnly) {
  m_readOnly = readOnly;
  Error result = NoError;
  const std::string folder = FolderPath();
  const OvStreamE::OpenMode fileMode = readOnly ? OvStreamE::ReadOnly : OvStreamE::ReadWrite;
  m_lastErrorText = CString();
  m_shareRefused = false;
  bool folderMade = false;
  int folderError = 0;
  if (mode == NewFolder) {
    struct stat st {};
    if (folder.empty()) {
      result = FileSystemError;
    } else if (::lstat(folder.c_str(), &st) == 0) {
      result = TempFolderExists;
    } else if (errno != ENOENT) {
      folderError = errno;
      result = FileSystemError;
    } else if (::mkdir(folder.c_str(), 0700) != 0) {
      folderError = errno;
      result = errno == EEXIST ? TempFolderExists : FileSystemError;
    } else {
      folderMade = true;
      if (m_compoundFile.Open(m_compoundFileName.c_str(), fileMode) != OvStreamE::Ok) result = CompoundFileUnavailable;
    }
  } else {
    if (m_compoundFile.Open(m_compoundFileName.c_str(), fileMode) != OvStreamE::Ok)
      result = CompoundFileUnavailable;
    else if (!IsRealFolder(folder))
      result = TempFolderMissing;
  }

  switch (result) {
    case NoError:
      break;
    case CompoundFileUnavailable:
      m_lastErrorText = CString(WhyNotOpened(m_compoundFileName, readOnly, m_shareRefused));
      // The folder made for this open is empty still: left behind, it would
      // refuse the next attempt as a folder that exists.
      if (folderMade) ::rmdir(folder.c_str());
      break;
    case TempFolderExists:
      m_lastErrorText = CString("The temporary folder " + folder + " of the project exists already.");
      break;
    case TempFolderMissing:
      m_lastErrorText = CString("The temporary folder " + folder + " of the project is missing.");
      break;
    default:
      m_lastErrorText = CString(folder.empty() ? std::string("No temporary folder was named for the project.")
                                               : "The temporary folder " + folder + " could not be made" +
                                                     (folderError != 0 ? ": " + std::string(std::strerror(folderError))
                                                                       : std::string()) +
                                                     ".");
      break;
  }

  if (result == NoError) {
    m_dirty = false;
    m_deleted.clear();
    m_unchanged.clear();
    m_openMode = static_cast<int>(mode);
    if (!readOnly && m_compoundFile.GetCompoundFileName() != nullptr) {
      const std::string project = m_compoundFile.GetCompoundFileName();
      RemoveSaveLeftovers(DirectoryOf(project), CompoundFileNameOf(project), folder);
    }
  }

  const CString folderCanonical = OvGetCanonicalPath(m_directoryName.c_str());
  if (!folderCanonical.IsEmpty()) {
    m_directoryName = folderCanonical.str();
    if (m_directoryName.back() != '/') m_directoryName += '/';
  }
  const CString fileCanonical = OvGetCanonicalPath(m_compoundFileName.c_str());
  if (!fileCanonical.IsEmpty()) m_compoundFileName = fileCanonical.str();
  // A file a Save As held is this source's now, or not to be opened by it.
  m_newFileHeld.Release();
  return result;
}

void CompoundFileStreamSource::StartWritingOut() const {
  if (m_compoundFile.GetStatus() != OvStreamE::Ok || m_compoundFile.IsReadOnly()) return;
  // What the file's own buffer still holds is small and goes with the rest later.
  if (const char* path = m_compoundFile.GetCompoundFileName()) m_writeOut.Start(path);
}

bool CompoundFileStreamSource::DeleteDirectory() {
  const std::string folder = FolderPath();
  if (folder.empty() || RemoveTreeNoFollow(folder)) return true;
  std::unique_ptr<std::ostream> marker(GetOStream(kMarkerName));
  return false;
}

bool CompoundFileStreamSource::CleanUp() { return DeleteDirectory(); }

OvStreamSource* CompoundFileStreamSource::GetStreamSource(const char*) const { return nullptr; }

bool CompoundFileStreamSource::SetPassword(const char* password) {
  const bool ok = m_compoundFile.SetPassword(password);
  if (ok && m_compoundFile.IsEncrypted()) {
    m_password = password ? password : "";
    m_passwordKnown = true;
  }
  return ok;
}

// ---- Streams ----------------------------------------------------------------

bool CompoundFileStreamSource::ExtractFile(const char* name) const {
  if (m_compoundFile.GetStatus() != OvStreamE::Ok) return false;
  std::unique_ptr<std::iostream> in(m_compoundFile.GetIOStream(name, "rb"));
  if (!in) {
    if (m_compoundFile.Exists(name))
      Report("ExtractFile", std::string("The stream \"") + name + "\" of " + m_compoundFileName +
                                " is damaged (its blocks do not hold its size) and was not copied out; it is "
                                "left as it is in the file.");
    return false;
  }
  const std::string path = PathOf(name);
  // The copy is a new file of our own: a stale plain file is removed first,
  // and whatever else holds the name (a link, a folder) stays untouched and
  // fails the extraction.
  if (FileExistsAt(path)) ::unlink(path.c_str());
  std::unique_ptr<NoFollowFileStream> file =
      OpenNoFollowFile(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, std::ios::out);
  if (!file) {
    Report("ExtractFile", std::string("The stream \"") + name + "\" of " + m_compoundFileName +
                              " could not be copied out: " + path + " could not be created (" +
                              std::strerror(errno) + ").");
    return false;
  }
  std::iostream& out = *file;
  std::vector<char> buffer(kChunk);
  for (;;) {
    in->read(buffer.data(), kChunk);
    const std::streamsize n = in->gcount();
    if (n > 0) out.write(buffer.data(), n);
    if (!out || n < kChunk) break;
  }
  out.flush();
  const bool ok = !in->bad() && out.good();
  file.reset();
  if (!ok) {
    // A partial copy would be taken for the stream and could later replace
    // it: only the copy goes, the stream stays as it is in the file.
    ::unlink(path.c_str());
    Report("ExtractFile", std::string("The stream \"") + name + "\" of " + m_compoundFileName +
                              " could not be read; it is left as it is in the file.");
  }
  return ok;
}

bool CompoundFileStreamSource::ExtractAllFiles() {
  for (const char* name = GetFirstStreamName(); name != nullptr; name = GetNextStreamName())
    if (!ExtractFile(name)) return false;
  return true;
}

std::istream* CompoundFileStreamSource::GetIStream(const char* name) const {
  if (!IsMappableName(name)) return nullptr;
  std::string path = PathOf(name);
  if (!FileExistsAt(path) && m_deleted.count(name) == 0) {
    // A stream that does not open here is left to the extraction, which
    // tells why.
    if (m_readsFromFile && m_compoundFile.GetStatus() == OvStreamE::Ok)
      if (std::istream* direct = m_compoundFile.GetIOStream(name, "rb")) return direct;
    if (ExtractFile(name)) m_unchanged.insert(name);
    path = PathOf(name);
  }
  if (!FileExistsAt(path)) return nullptr;
  std::unique_ptr<NoFollowFileStream> stream = OpenNoFollowFile(path.c_str(), O_RDONLY, std::ios::in);
  return stream.release();
}

std::ostream* CompoundFileStreamSource::GetOStream(const char* name) const { return OpenOStream(name, m_writesToFile); }

std::ostream* CompoundFileStreamSource::OpenOStream(const char* name, bool toFile) const {
  if (!IsMappableName(name)) return nullptr;
  m_unchanged.erase(name);
  m_scratch.erase(name);
  m_deleted.erase(name);
  if (toFile && !m_readOnly && m_compoundFile.GetStatus() == OvStreamE::Ok &&
      !m_compoundFile.IsReadOnly()) {
    // A copy in the folder would stand for the stream: it goes first.
    const std::string path = PathOf(name);
    if (FileExistsAt(path) && ::unlink(path.c_str()) != 0) return nullptr;
    std::iostream* stream = m_compoundFile.GetIOStream(name, "wb");
    if (stream == nullptr) return nullptr;
    m_dirty = true;
    StartWritingOut();
    return stream;
  }
  std::unique_ptr<NoFollowFileStream> stream =
      OpenNoFollowFile(PathOf(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, std::ios::out);
  if (!stream) return nullptr;
  m_dirty = true;
  return stream.release();
}

std::iostream* CompoundFileStreamSource::GetIOStream(const char* name) const {
  if (!IsMappableName(name)) return nullptr;
  std::string path = PathOf(name);
  // A deleted stream is gone for its readers; extracting it again would
  // bring back what the user removed.
  if (m_deleted.count(name) != 0 && !FileExistsAt(path)) return nullptr;
  m_unchanged.erase(name);
  m_scratch.erase(name);
  m_deleted.erase(name);
  if (!FileExistsAt(path)) {
    // A stream that is in the file but could not be copied out is not
    // handed out as an empty one, which saving would store over it.
    if (!ExtractFile(name) && m_compoundFile.Exists(name)) return nullptr;
    path = PathOf(name);
  }
  if (!FileExistsAt(path)) return nullptr;
  std::unique_ptr<NoFollowFileStream> stream = OpenNoFollowFile(path.c_str(), O_RDWR, std::ios::in | std::ios::out);
  if (!stream) return nullptr;
  m_dirty = true;
  return stream.release();
}

std::ostream* CompoundFileStreamSource::GetTempOStream(const char* name) const {
  const bool wasDirty = m_dirty;
  // Scratch streams never go into the file.
  std::ostream* stream = OpenOStream(name, false);
  if (stream != nullptr) m_scratch.insert(name);
  m_dirty = wasDirty;
  return stream;
}

std::iostream* CompoundFileStreamSource::GetTempIOStream(const char* name) const {
  const bool wasDirty = m_dirty;
  std::iostream* stream = GetIOStream(name);
  if (stream != nullptr) m_scratch.insert(name);
  m_dirty = wasDirty;
  return stream;
}

// ---- Names, existence, deletion and sizes ------------------------------------

bool CompoundFileStreamSource::StreamExists(const char* name) const {
  if (!IsMappableName(name)) return false;
  if (FileExistsAt(PathOf(name))) return true;
  return m_deleted.count(name) == 0 && m_compoundFile.GetStatus() == OvStreamE::Ok &&
         m_compoundFile.Exists(name);
}

void CompoundFileStreamSource::DeleteSource(const char* name) const {
  if (!StreamExists(name)) return;
  const std::string path = PathOf(name);
  if (FileExistsAt(path)) ::unlink(path.c_str());
  m_deleted.insert(name);
  m_dirty = true;
}

void CompoundFileStreamSource::BuildCurrentFileSet() const {
  auto names = std::make_unique<NameSet>();
  for (const std::string& file : FolderFileNames())
    if (IsMappableName(file.c_str()) && m_deleted.count(file) == 0) names->insert(file);
  if (m_compoundFile.GetStatus() == OvStreamE::Ok) {
    unsigned long cursor = 0;
    for (const char* n = m_compoundFile.GetFirstDirName(&cursor); n != nullptr;
         n = m_compoundFile.GetNextDirName(&cursor)) {
      // The free list is the block file's own record of unused blocks, not
      // a stream of the project.
      if (IsFreeList(n) || !IsMappableName(n) || m_deleted.count(n) != 0) continue;
      names->insert(n);
    }
  }
  m_enumeration = std::move(names);
  m_enumerationPos = m_enumeration->begin();
}

const char* CompoundFileStreamSource::GetFirstStreamName() const {
  BuildCurrentFileSet();
  return m_enumerationPos == m_enumeration->end() ? nullptr : m_enumerationPos->c_str();
}

const char* CompoundFileStreamSource::GetNextStreamName() const {
  if (!m_enumeration || m_enumerationPos == m_enumeration->end()) return nullptr;
  ++m_enumerationPos;
  return m_enumerationPos == m_enumeration->end() ? nullptr : m_enumerationPos->c_str();
}

std::uint32_t CompoundFileStreamSource::GetStreamSize(const char* name) const {
  if (!IsMappableName(name) || m_deleted.count(name) != 0) return 0;
  struct stat st {};
  const std::string path = PathOf(name);
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size),
                                                              std::numeric_limits<std::uint32_t>::max()));
  const DirEntry* entry = FindDirEntry(m_compoundFile, name);
  return entry ? entry->size : 0;
}

// ---- Copying back, closing, Save As and compaction ---------------------------

namespace {

// ": " and the operating system's text for a failure's error number, to go
// before the end of a message; nothing when no number was left.
std::string SystemReason(int error) { return error == 0 ? std::string() : ": " + std::string(std::strerror(error)); }

}  // namespace

CompoundFileStreamSource::Error CompoundFileStreamSource::Fail(Error error, const std::string& text) {
  m_lastErrorText = CString(text);
  Report(nullptr, text);
  return error;
}

CompoundFileStreamSource::Error CompoundFileStreamSource::CopyStream(const CompoundFile& file, std::istream& in,
                                                                     const char* name, std::uint64_t* copied) {
  std::unique_ptr<std::iostream> out(file.GetIOStream(name, "wb"));
  if (!out) return CompoundFileWriteFailed;
  std::vector<char> buffer(kChunk);
  for (;;) {
    in.read(buffer.data(), kChunk);
    const std::streamsize n = in.gcount();
    if (n > 0) {
      out->write(buffer.data(), n);
      if (copied) *copied += static_cast<std::uint64_t>(n);
    }
    if (!*out || n < kChunk) break;
  }
  out->flush();
  int why = errno;
  Error result = !out->good() ? CompoundFileWriteFailed : in.bad() ? FileSystemError : NoError;
  // Closing the stream writes its last blocks and its directory entry: a
  // write that fails there is this stream's failure, not the next one's.
  errno = 0;
  out.reset();
  if (result == NoError && file.GetStatus() != OvStreamE::Ok) {
    result = CompoundFileWriteFailed;
    why = errno;
  }
  if (result != NoError && why == 0) why = file.GetWriteError();
  // The failed write's reason for the message, not what closing did to the
  // error number afterwards.
  if (result != NoError) errno = why;
  return result;
}

CompoundFileStreamSource::Error CompoundFileStreamSource::CopyToBlockFile(const CompoundFile& file,
                                                                          std::istream& in, const char* name) {
  return CopyStream(file, in, name, nullptr);
}

// The open file may be replaced by a new one only while nothing else in the
// process uses it (another handle would go on with the replaced file), and,
// for an enciphered file, only when the password is known to encipher the
// new one.
bool CompoundFileStreamSource::CanReplaceFile() const {
  const char* open = m_compoundFile.GetCompoundFileName();
  if (open == nullptr) return false;
  CompoundFileServer* server = CompoundFileServer::Find(open);
  if (server == nullptr || server->GetReferenceCount() != 1) return false;
  return !m_compoundFile.IsEncrypted() || m_passwordKnown;
}

std::vector<CompoundFileStreamSource::PlannedStream> CompoundFileStreamSource::PlanStreams(
    bool applyDeleted, bool skipUnchangedAndScratch) const {
  std::vector<PlannedStream> plan;
  NameSet taken;
  const std::string folder = FolderPath();
  for (const std::string& file : FolderFileNames()) {
    if (IsMarker(file) || IsFreeList(file.c_str()) || !IsMappableName(file.c_str())) continue;
    if (applyDeleted && m_deleted.count(file) != 0) continue;
    if (skipUnchangedAndScratch && (m_unchanged.count(file) != 0 || m_scratch.count(file) != 0)) continue;
    if (!taken.insert(file).second) continue;
    plan.push_back({file, folder + "/" + file});
  }
  if (m_compoundFile.GetStatus() == OvStreamE::Ok) {
    unsigned long cursor = 0;
    for (const DirEntry* e = m_compoundFile.GetFirstDirEntry(&cursor); e != nullptr;
         e = m_compoundFile.GetNextDirEntry(&cursor)) {
      // Streams whose names cannot be folder files are kept all the same.
      if (IsFreeList(e->name) || (applyDeleted && m_deleted.count(e->name) != 0)) continue;
      if (!taken.insert(e->name).second) continue;
      plan.push_back({e->name, std::string()});
    }
  }
  return plan;
}

CompoundFileStreamSource::Error CompoundFileStreamSource::WriteNewFile(const std::string& target,
                                                                       const std::vector<PlannedStream>& plan) {
  const bool replacesOpenFile = m_compoundFile.GetCompoundFileName() != nullptr &&
                                target == m_compoundFile.GetCompoundFileName();
  const bool encipher = m_compoundFile.IsEncrypted();
  const std::string folder = DirectoryOf(target);

  // The new file is made beside its target, so that renaming it over the
  // target is one step of the file system. It is recorded for both the
  // project and the target, so that the next open of either removes it
  // should this process be stopped before it is renamed.
  std::vector<std::string> owners{target};
  if (m_compoundFile.GetCompoundFileName() != nullptr) owners.emplace_back(m_compoundFile.GetCompoundFileName());
  SaveTemporary made;
  const int fd = made.CreateBeside(folder, CompoundFileNameOf(target), owners);
  if (fd < 0)
    return Fail(FileSystemError, "The new version of " + target + " could not be made in its folder" + SystemReason(errno) + ".");
  const std::string temp = made.Path();
  ::fchmod(fd, SaveTemporary::ModeReplacing(target));
  ::close(fd);

  // Messages name the target: the work file is the program's own, and it
  // is gone by the time anyone reads them.
  CompoundFile out;
  auto abandon = [&](Error error, const std::string& text) {
    out.Close();
    made.Finish();
    return Fail(error, text);
  };
  errno = 0;
  if (out.Open(temp.c_str(), OvStreamE::ReadWrite) != OvStreamE::Ok) {
    const int why = errno;
    return abandon(CompoundFileUnavailable, "The new version of " + target + " could not be opened" +
                                                SystemReason(why) + ".");
  }

  if (encipher && !plan.empty()) {
    // The password's marks need a directory entry; with them in place every
    // block is enciphered as it is written, and no stream's bytes reach the
    // disk in plain.
    std::unique_ptr<std::iostream> first(out.GetIOStream(plan.front().name.c_str(), "wb"));
    first.reset();
    if (out.Encrypt(m_password.c_str()) != OvStreamE::Ok)
      return abandon(CompoundFileWriteFailed, "The new version of " + target + " could not be enciphered.");
  }

  for (const PlannedStream& stream : plan) {
    errno = 0;
    std::unique_ptr<std::istream> in;
    std::uint64_t expected = 0;
    const bool fromFolder = !stream.folderFile.empty();
    if (fromFolder) {
      in = OpenNoFollowFile(stream.folderFile.c_str(), O_RDONLY, std::ios::in);
    } else {
      const DirEntry* entry = FindDirEntry(m_compoundFile, stream.name.c_str());
      expected = entry ? entry->size : 0;
      in.reset(m_compoundFile.GetIOStream(stream.name.c_str(), "rb"));
    }
    if (!in || in->bad())
      return abandon(fromFolder ? FileSystemError : CompoundFileUnavailable,
                     "The stream \"" + stream.name + "\" could not be read; nothing was saved.");
    std::uint64_t copied = 0;
    const Error error = CopyStream(out, *in, stream.name.c_str(), &copied);
    if (error == NoError && !fromFolder && copied != expected)
      return abandon(CompoundFileUnavailable,
                     "The stream \"" + stream.name + "\" could not be read completely; nothing was saved.");
    if (error != NoError) {
      const int why = errno;
      // The file is the name the user knows; the stream is the detail.
      return abandon(error, "The new version of " + target + " could not be written (stream \"" + stream.name +
                                "\")" + SystemReason(why) + "; nothing was saved.");
    }
  }

  errno = 0;
  if (out.Close() != OvStreamE::Ok) {
    const int why = errno;
    made.Finish();
    return Fail(CompoundFileWriteFailed, "The new version of " + target + " could not be completed" + SystemReason(why) + ".");
  }
  errno = 0;
  if (!SyncPath(temp, false)) {
    const int why = errno;
    made.Finish();
    return Fail(FileSystemError, "The new version of " + target + " could not be written to the disk" + SystemReason(why) + ".");
  }

  struct stat written {};
  if (::stat(temp.c_str(), &written) == 0) {
    m_lastWrittenDevice = static_cast<std::uint64_t>(written.st_dev);
    m_lastWrittenInode = static_cast<std::uint64_t>(written.st_ino);
    // A target that is itself a temporary of ours (a compaction's name)
    // keeps its record true once this file stands there.
    SaveTemporary::NoteReplacement(target, temp);
  }

  // The new file is held for this process before it takes the target's
  // place: a reader that opens the target's name right after the rename
  // finds it held and is refused, instead of taking it and refusing the
  // reopen below (which would report a save that landed as failed).
  // A Save As's new file stays held until the next Open of this source,
  // which takes the hold over: the caller closes the old project and opens
  // the new one, and another process that opened it in between would make
  // a Save As that landed fail to open its project.
  OvShareLock held;
  if (replacesOpenFile)
    held.Reserve(temp);
  else
    m_newFileHeld.Reserve(temp);
  // The open file is let go only now, with its replacement complete on disk.
  if (replacesOpenFile) m_compoundFile.Close();
  auto reopen = [&]() {
    if (!replacesOpenFile) return true;
    if (m_compoundFile.Open(target.c_str(), OvStreamE::ReadWrite) != OvStreamE::Ok) return false;
    if (encipher && !m_compoundFile.SetPassword(m_password.c_str())) return false;
    return m_compoundFile.GetStatus() == OvStreamE::Ok;
  };
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    made.Finish();
    m_newFileHeld.Release();
    reopen();
    return Fail(FileSystemError, "The file " + target + " could not be replaced: " + reason + ".");
  }
  SyncPath(folder, true);
  made.Finish();
  if (AfterRenameHook()) AfterRenameHook()(target);
  if (!reopen()) return Fail(CompoundFileUnavailable, "The saved file " + target + " could not be opened again.");
  return NoError;
}

CompoundFileStreamSource::Error CompoundFileStreamSource::CopyToBlockFileInPlace(bool allFiles) {
  const std::string folder = FolderPath();
  auto copyFile = [&](const std::string& name) {
    errno = 0;
    std::unique_ptr<NoFollowFileStream> in = OpenNoFollowFile((folder + "/" + name).c_str(), O_RDONLY, std::ios::in);
    if (!in) return Fail(FileSystemError, "The file " + folder + "/" + name + " could not be read" + SystemReason(errno) + ".");
    const Error error = CopyToBlockFile(m_compoundFile, *in, name.c_str());
    if (error != NoError)
      return Fail(error, "The stream \"" + name + "\" could not be copied back" + SystemReason(errno) + ".");
    return NoError;
  };
  if (allFiles) {
    for (const std::string& name : FolderFileNames()) {
      if (IsMarker(name) || IsFreeList(name.c_str())) continue;
      const Error error = copyFile(name);
      if (error != NoError) return error;
    }
  } else {
    for (const std::string& name : m_deleted) m_compoundFile.DeleteCFFile(name.c_str());
    m_deleted.clear();
    std::vector<std::string> changed;
    for (const std::string& name : FolderFileNames())
      if (m_unchanged.count(name) == 0 && m_scratch.count(name) == 0 && !IsMarker(name) &&
          !IsFreeList(name.c_str()))
        changed.push_back(name);
    for (const std::string& name : changed) {
      const Error error = copyFile(name);
      if (error != NoError) return error;
      m_unchanged.insert(name);
    }
  }
  m_dirty = false;
  m_compoundFile.Flush();
  return NoError;
}

CompoundFileStreamSource::Error CompoundFileStreamSource::CopyToBlockFile(bool allFiles) {
  m_lastErrorText.Empty();
  if (m_readOnly || m_compoundFile.GetStatus() != OvStreamE::Ok || m_compoundFile.IsReadOnly())
    return Fail(CompoundFileUnavailable, "The project file " + m_compoundFileName + " cannot be written" +
                                             SystemReason(m_compoundFile.GetWriteError()) + ".");
  // A file being made holds nothing yet that a failed copy could spoil, and
  // its streams are in it already: what the folder holds goes in place.
  if (!CanReplaceFile() || m_writesToFile) return CopyToBlockFileInPlace(allFiles);

  const std::vector<PlannedStream> plan = allFiles ? PlanStreams(false, false) : PlanStreams(true, true);
  const Error error = WriteNewFile(m_compoundFile.GetCompoundFileName(), plan);
  if (error != NoError) return error;
  if (!allFiles) {
    m_deleted.clear();
    for (const PlannedStream& stream : plan)
      if (!stream.folderFile.empty()) m_unchanged.insert(stream.name);
  }
  m_dirty = false;
  return NoError;
}

CompoundFileStreamSource::Error CompoundFileStreamSource::Close(CloseMode mode, bool allFiles) {
  if (mode == KeepChanges && m_dirty) {
    const Error error = CopyToBlockFile(allFiles);
    if (error != NoError) return error;
  }
  if (!DeleteDirectory()) return TempFolderNotDeleted;
  m_dirty = false;
  m_deleted.clear();
  m_unchanged.clear();
  m_scratch.clear();
  m_compoundFile.Close();
  return NoError;
}

CompoundFileStreamSource::Error CompoundFileStreamSource::SaveAs(const char* path) {
  m_lastErrorText.Empty();
  const std::string target = Native(path);
  if (target.empty()) return Fail(FileSystemError, "No file name was given to save the project as.");
  return SaveAsChecked(target);
}

CompoundFileStreamSource::Error CompoundFileStreamSource::SaveAsChecked(const std::string& target) {
  if (m_compoundFile.GetStatus() != OvStreamE::Ok)
    return Fail(CompoundFileUnavailable, "The project file " + m_compoundFileName + " cannot be read.");

  // Writing onto the file that is open would replace the project under its
  // own feet, whatever spelling of its name was given.
  struct stat mine {}, theirs {};
  const char* open = m_compoundFile.GetCompoundFileName();
  const bool sameFile = open != nullptr && ::stat(open, &mine) == 0 && ::stat(target.c_str(), &theirs) == 0 &&
                        mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
  if (sameFile)
    return Fail(CompoundFileUnavailable,
                "The project cannot be saved as " + target + ": that is the project file that is open.");
  if (CompoundFileServer::Find(target.c_str()) != nullptr)
    return Fail(CompoundFileUnavailable, "The project cannot be saved as " + target + ": that file is open.");
  if (m_compoundFile.IsEncrypted() && !m_passwordKnown)
    return Fail(CompoundFileUnavailable,
                "The project is enciphered and its password was not given to the source; it was not saved as " +
                    target + ".");

  return WriteNewFile(target, PlanStreams(true, false));
}

void CompoundFileStreamSource::CompactCompoundFile() {
  if (m_compoundFile.GetStatus() != OvStreamE::Ok || m_compoundFile.IsReadOnly()) return;
  if (!CanReplaceFile()) throw Exception(CString("The file could not be compacted."));
  const std::string project = m_compoundFile.GetCompoundFileName();
  const std::string folder = DirectoryOf(project);

  // The name is taken by making the file, recorded as this program's for
  // the project: a name that exists (another compaction's, a user's file)
  // is passed over, and what a killed compaction left is removed by the
  // next open of the project.
  struct stat projectStat {};
  const mode_t mode = ::stat(project.c_str(), &projectStat) == 0 ? (projectStat.st_mode & 07777) : 0600;
  std::string temp;
  SaveTemporary claim;
  for (char letter = 'A'; letter <= 'Y' && temp.empty(); ++letter) {
    const std::string candidate = folder + "/tarvoptmp" + letter + ".otp";
    struct stat st {};
    if (::lstat(candidate.c_str(), &st) == 0) continue;
    const int fd = claim.CreateAt(candidate, {project});
    if (fd < 0) continue;
    // The copy takes this file's permissions and becomes the project.
    ::fchmod(fd, mode);
    ::close(fd);
    temp = candidate;
  }
  if (temp.empty()) throw Exception(CString("Temporary file name could not be generated."));

  m_lastErrorText.Empty();
  if (SaveAsChecked(temp) != NoError) {
    claim.Finish();
    throw Exception(CString("The file could not be copied"));
  }
  // Only the very file this compaction wrote may replace the project.
  struct stat copyStat {};
  if (::lstat(temp.c_str(), &copyStat) != 0 ||
      static_cast<std::uint64_t>(copyStat.st_dev) != m_lastWrittenDevice ||
      static_cast<std::uint64_t>(copyStat.st_ino) != m_lastWrittenInode)
    throw Exception(CString("The file could not be compacted."));
  // The copy is held for this process (the Save As above reserved it)
  // until the Open below takes it over in the project's place.
  if (Close(DiscardChanges, false) != NoError) throw Exception(CString("The old file could not be closed"));

  // The compacted copy replaces the project in one step; when that fails the
  // project is as it was and is opened again, and the copy is removed.
  const bool renamed = ::rename(temp.c_str(), project.c_str()) == 0;
  if (renamed) SyncPath(folder, true);
  claim.Finish();
  if (!renamed) {
    Open(NewFolder, false);
    throw Exception(CString("The file could not be compacted."));
  }
  if (Open(NewFolder, false) != NoError) throw Exception(CString("The compacted file could not be opened"));
  if (m_passwordKnown) m_compoundFile.SetPassword(m_password.c_str());
}

std::uint32_t CompoundFileStreamSource::GetUnUsedFileSpace() const {
  // What the compacted file will hold: every stream as it would be saved,
  // at least one block each, the directory blocks for their entries and the
  // free list the block file writes when it closes. (Counting down from the
  // blocks in use would count the directory blocks that deleted entries
  // leave behind as needed.)
  const std::string folder = FolderPath();
  NameSet changed;
  std::int64_t entries = 0;
  std::int64_t blocks = 0;
  for (const std::string& name : FolderFileNames()) {
    if (m_unchanged.count(name) != 0 || m_scratch.count(name) != 0 || IsMarker(name) || IsFreeList(name.c_str()))
      continue;
    struct stat st {};
    if (::lstat((folder + "/" + name).c_str(), &st) != 0) continue;
    changed.insert(name);
    entries += 1;
    blocks += std::max<std::int64_t>(1, BlocksFor(static_cast<std::uint64_t>(st.st_size)));
  }
  unsigned long cursor = 0;
  for (const DirEntry* e = m_compoundFile.GetFirstDirEntry(&cursor); e != nullptr;
       e = m_compoundFile.GetNextDirEntry(&cursor)) {
    if (IsFreeList(e->name) || m_deleted.count(e->name) != 0 || changed.count(e->name) != 0) continue;
    entries += 1;
    blocks += std::max<std::int64_t>(1, BlocksFor(e->size));
  }
  const std::int64_t withoutFreeList = DirBlocksFor(entries + 1) + blocks;
  // The free list holds one byte per block of the file and 21 more.
  std::int64_t freeList = 1;
  for (int i = 0; i < 3; ++i)
    freeList = std::max<std::int64_t>(1, BlocksFor(static_cast<std::uint64_t>(withoutFreeList + freeList + 21)));
  const std::int64_t needed = (withoutFreeList + freeList) * kBlockSize;

  struct stat st {};
  const char* open = m_compoundFile.GetCompoundFileName();
  const std::string path = open ? open : m_compoundFileName;
  if (::stat(path.c_str(), &st) != 0) return 0;
  const std::int64_t unused = static_cast<std::int64_t>(st.st_size) - needed;
  if (unused <= 0) return 0;
  return static_cast<std::uint32_t>(std::min<std::int64_t>(unused, std::numeric_limits<std::uint32_t>::max()));
}
