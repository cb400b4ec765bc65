#include "utilities/files/OvPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/win/Resources.h"
#include "platform/win/Shell.h"
#include "platform/win/ShareLock.h"
#include "utilities/files/FileErrorText.h"
#include "utilities/files/NativePath.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"
#include "utilities/usercomm/UserComm.h"

namespace fs = std::filesystem;

namespace {

const OvStringResource kPathStrings[] = {
    {17074, "     %s  (CD-ROM folder)"},
    {17075, "     %s  (Read-only folder)"},
    {17076, "     [%s]  (Not a valid folder)"},
    {17077, "     %s  (Drive not ready)"},
    {17078, "Browse for a folder."},
    {17079,
     "A file with the same name as the specified folder already exists.\n%s\nPlease change the "
     "folder name to something else."},
    {17080, "Select Folder"},
    {17081, "The specified folder '%s' does not exist, do you want to create it?"},
    {17082, "Select Folder"},
    {17083, "A folder name may not start or end with spaces, please change the folder name."},
    {17084, "Select Folder"},
    {17085, "The folder could not be created."},
    {17086, "Create Folder"},
};
const OvStringResourceRegistrar kRegisterPathStrings(kPathStrings, sizeof kPathStrings / sizeof kPathStrings[0]);

using nativepath::Native;

// The window layer's folder browser; none until it installs one.
FolderBrowser gFolderBrowser = nullptr;

// File systems of optical media, which take no files once written.
constexpr long kIso9660Magic = 0x9660;
constexpr long kUdfMagic = 0x15013346;

// Room for a folder in the callers' buffers, the terminator included.
constexpr std::size_t kFolderBuffer = 260;

bool SameFile(const char* a, const char* b) {
  struct stat sa, sb;
  if (::stat(a, &sa) != 0 || ::stat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool IsRoot(const std::string& s) {
  if (s == "/") return true;
  const bool drive = s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]));
  return drive && (s.size() == 2 || (s.size() == 3 && s[2] == '/'));
}

}  // namespace

CString OvPathAppend(const char* first, const char* second) {
  const std::string a = Native(first), b = Native(second);
  if (a.empty()) return CString(b);
  std::string out = a;
  if (out.back() != '/' && (b.empty() || b.front() != '/')) out += '/';
  out += b;
  return CString(out);
}

CString OvGetDirectory(const char* path) {
  const std::string s = Native(path);
  const std::size_t p = s.find_last_of('/');
  if (p == std::string::npos) return CString();
  if (p == 0) return CString("/");
  // Two leading separators start a network name, which has no folder.
  if (p == 1 && s[0] == '/') return CString();
  if (p == 2 && s[1] == ':') return CString(s.substr(0, 3));
  return CString(s.substr(0, p));
}

CString OvGetFileName(const char* path) {
  const std::string s = Native(path);
  const std::size_t p = s.find_last_of('/');
  return CString(p == std::string::npos ? s : s.substr(p + 1));
}

CString OvGetFileTitle(const char* path, const char* extension) {
  const CString name = OvGetFileName(path);
  const int dot = name.ReverseFind('.');
  if (dot < 0) return name;
  if (extension == nullptr) return name.Left(dot);
  if (name.Mid(dot + 1).CompareNoCase(extension) == 0) return name.Left(dot);
  return name;
}

CString OvGetFileExtension(const char* path) {
  const std::string s = Native(path);
  const std::size_t dot = s.find_last_of('.');
  return CString(dot == std::string::npos ? std::string() : s.substr(dot + 1));
}

int FileExist(const char* path) {
  if (path == nullptr) return 0;
  const std::string s = Native(path);
  struct stat st;
  if (::stat(s.c_str(), &st) != 0) return 0;
  return S_ISDIR(st.st_mode) ? 1 : 2;
}

bool IsTextFile(const char* path) {
  if (path == nullptr) return false;
  const std::string s = Native(path);
  FILE* f = std::fopen(s.c_str(), "rb");
  if (f == nullptr) return false;
  static const std::size_t kBlock = 0x7830;
  std::string block(kBlock, '\0');
  bool text = true;
  for (;;) {
    const std::size_t n = std::fread(block.data(), 1, kBlock, f);
    // The first Ctrl-Z ends the text; a zero byte before it makes the file
    // binary. Both are looked for with memchr: a data file of hundreds of
    // megabytes is probed here before it is read.
    const char* stop = static_cast<const char*>(std::memchr(block.data(), '\x1A', n));
    const std::size_t upTo = stop != nullptr ? static_cast<std::size_t>(stop - block.data()) : n;
    if (std::memchr(block.data(), '\0', upTo) != nullptr) text = false;
    if (stop != nullptr || !text) break;
    if (n < kBlock) {
      if (std::ferror(f)) text = false;
      break;
    }
  }
  std::fclose(f);
  return text;
}

bool OvCanCreateFile(const char* path, CString* errorText, int* kind) {
  const std::string s = Native(path);
  const int what = FileExist(s.c_str());
  if (kind) *kind = what;
  if (what == 1) return false;
  if (what == 2) {
    const int fd = ::open(s.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      if (errorText) *errorText = OvFileErrorText(errno, s.c_str());
      return false;
    }
    OvShareLock lock;
    const bool shared = lock.Acquire(s, true, true, false, true);
    ::close(fd);
    if (!shared) {
      if (errorText) *errorText = OvFileErrorText(EBUSY, s.c_str());
      return false;
    }
    return true;
  }
  const int fd = ::open(s.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errorText) *errorText = OvFileErrorText(errno, s.c_str());
    return false;
  }
  ::close(fd);
  ::unlink(s.c_str());
  return true;
}

bool OvComparePaths(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return false;
  return SameFile(Native(a).c_str(), Native(b).c_str());
}

ITEMIDLIST* OvGetIDListFromPath(const char* path) {
  if (path == nullptr || *path == '\0') return nullptr;
  std::error_code ec;
  const fs::path absolute = fs::absolute(Native(path), ec);
  if (ec || !fs::exists(absolute, ec)) return nullptr;
  return OvItemFromPath(absolute.lexically_normal().string().c_str());
}

bool OvResolveShortcut(const char* link, CString& target) {
  target.Empty();
  if (link == nullptr) return false;
  const std::string s = Native(link);
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(s, ec))) return false;
  const fs::path resolved = fs::canonical(s, ec);
  if (ec) return false;
  target = resolved.string();
  return !target.IsEmpty();
}

CString OvGetLongPathName(const char* path) {
  if (path == nullptr || FileExist(path) == 0) {
    errno = ENOENT;
    return CString();
  }
  std::error_code ec;
  const fs::path p = fs::absolute(Native(path), ec);
  if (ec) return CString();
  return CString(p.lexically_normal().string());
}

CString OvGetCanonicalPath(const char* path) {
  if (path == nullptr || *path == '\0') return CString();
  std::error_code ec;
  const fs::path p = fs::canonical(Native(path), ec);
  if (ec) return CString();
  return CString(p.string());
}

CString OvGetTempFolder() {
  const char* dir = std::getenv("TMPDIR");
  if (dir != nullptr && *dir != '\0' && FileExist(dir) == 1) return CString(dir);
  return CString("/tmp");
}

CString OvGetTempFileName(const char* folder, const char* prefix, const char* extension) {
  const CString dir = (folder != nullptr) ? CString(Native(folder)) : OvGetTempFolder();
  std::string pre = (prefix != nullptr && *prefix != '\0') ? prefix : "tmp";
  if (pre.size() > 3) pre.resize(3);
  std::string templ = OvPathAppend(dir, (pre + "XXXXXX.tmp").c_str()).str();
  const int fd = ::mkstemps(templ.data(), 4);
  if (fd < 0) return CString();
  ::close(fd);
  if (extension == nullptr || *extension == '\0') return CString(templ);
  std::string renamed = templ.substr(0, templ.find_last_of('.') + 1) + extension;
  // The first name stays when a file of the new name is there already.
  if (::renameat2(AT_FDCWD, templ.c_str(), AT_FDCWD, renamed.c_str(), RENAME_NOREPLACE) != 0)
    return CString(templ);
  return CString(renamed);
}

bool CreateFolder(const char* path) {
  std::string s = Native(path);
  if (s.size() > 1 && s.back() == '/' && !IsRoot(s)) s.pop_back();
  if (s.empty()) return false;
  struct stat st;
  if (::stat(s.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  if (IsRoot(s)) return false;
  const std::string parent = OvGetDirectory(s.c_str()).str();
  if (!parent.empty()) {
    if (parent == s || !CreateFolder(parent.c_str())) return false;
  }
  if (::mkdir(s.c_str(), 0777) == 0) return true;
  return errno == EEXIST && ::stat(s.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool OvRemoveDirectory(const char* path) {
  const std::string s = Native(path);
  struct stat st;
  if (s.empty() || ::lstat(s.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  DIR* dir = ::opendir(s.c_str());
  if (dir == nullptr) return false;
  bool all = true;
  while (struct dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string child = OvPathAppend(s.c_str(), name.c_str()).str();
    struct stat cs;
    if (::lstat(child.c_str(), &cs) != 0) {
      all = false;
    } else if (S_ISDIR(cs.st_mode)) {
      if (!OvRemoveDirectory(child.c_str())) all = false;
    } else if (::unlink(child.c_str()) != 0) {
      all = false;
    }
  }
  ::closedir(dir);
  return ::rmdir(s.c_str()) == 0 && all;
}

bool OvCopyFile(const char* source, const char* target, bool keepExisting) {
  if (source == nullptr || target == nullptr) return false;
  const std::string from = Native(source), to = Native(target);
  FILE* in = std::fopen(from.c_str(), "rb");
  if (in == nullptr) return false;
  if (keepExisting && ::access(to.c_str(), F_OK) == 0) {
    std::fclose(in);
    return false;
  }
  // Opening the target would truncate the source itself.
  if (from == to || SameFile(from.c_str(), to.c_str())) {
    std::fclose(in);
    return true;
  }
  FILE* out = std::fopen(to.c_str(), "wb");
  if (out == nullptr) {
    std::fclose(in);
    return false;
  }
  static const std::size_t kBlock = 0x8000;
  std::string block(kBlock, '\0');
  bool ok = true;
  for (;;) {
    const std::size_t n = std::fread(block.data(), 1, kBlock, in);
    if (n > 0 && std::fwrite(block.data(), 1, n, out) != n) {
      ok = false;
      break;
    }
    if (n < kBlock) {
      if (std::ferror(in)) ok = false;
      break;
    }
  }
  std::fclose(in);
  if (std::fclose(out) != 0) ok = false;
  return ok;
}

bool ValidateFolder(const char* path, CWnd* /*parent*/) {
  const std::string s = Native(path);
  UserComm* comm = UserComm::GetUserComm();
  const int what = FileExist(s.c_str());
  if (what == 1) return true;
  if (what == 2) {
    comm->InformUser(OvString::Format(17079UL, s.c_str()), LanguageString::Get(17080), 0);
    return false;
  }
  const CString question = OvString::Format(17081UL, s.c_str());
  if (comm->AskUserYesNo(question, LanguageString::Get(17082), UserComm::AnswerNo) !=
      UserComm::AnswerYes)
    return false;
  const std::string last = OvGetFileName(s.c_str()).str();
  if (!last.empty() && (std::isspace(static_cast<unsigned char>(last.front())) ||
                        std::isspace(static_cast<unsigned char>(last.back())))) {
    comm->InformUser(LanguageString::Get(17083), LanguageString::Get(17084), 0);
    return false;
  }
  if (CreateFolder(s.c_str())) return true;
  comm->InformUser(LanguageString::Get(17085), LanguageString::Get(17086), 0);
  return false;
}

void SetFolderBrowser(FolderBrowser browser) { gFolderBrowser = browser; }

void DescribeBrowsedFolder(const char* folder, CString& status, bool& okEnabled) {
  const std::string s = Native(folder);
  okEnabled = false;
  std::error_code ec;
  if (s.empty() || !fs::is_directory(s, ec)) {
    status = OvString::Format(17076UL, s.c_str());
    return;
  }
  struct statfs kind;
  struct statvfs space;
  if (::statfs(s.c_str(), &kind) != 0 || ::statvfs(s.c_str(), &space) != 0) {
    status = OvString::Format(17077UL, s.c_str());
    return;
  }
  if (kind.f_type == kIso9660Magic || kind.f_type == kUdfMagic) {
    status = OvString::Format(17074UL, s.c_str());
    return;
  }
  if ((space.f_flag & ST_RDONLY) != 0 || ::access(s.c_str(), W_OK) != 0) {
    status = OvString::Format(17075UL, s.c_str());
    return;
  }
  okEnabled = true;
  status = OvString::Format("     %s", s.c_str());
}

bool BrowseForFolder(char* path, CWnd* parent, const char* fallbackFolder, const char* title) {
  if (path == nullptr) return false;
  std::string start(path);
  if (!start.empty() && !ValidateFolder(start.c_str(), parent)) start = fallbackFolder ? fallbackFolder : "";
  start = Native(start.c_str());
  if (start.size() > 1 && start.back() == '/' && !IsRoot(start)) start.pop_back();
  if (gFolderBrowser == nullptr) return false;
  FolderBrowseRequest request;
  request.owner = parent;
  request.startFolder = start.c_str();
  request.title = (title != nullptr && *title != '\0') ? title : LanguageString::Get(17078);
  request.selectionChanged = DescribeBrowsedFolder;
  CString chosen;
  if (!gFolderBrowser(request, chosen) || chosen.IsEmpty()) return false;
  const std::string folder = Native(chosen.GetString());
  // A folder that does not fit the caller's buffer is not cut into another one.
  if (folder.size() >= kFolderBuffer) return false;
  std::memcpy(path, folder.c_str(), folder.size() + 1);
  return true;
}
