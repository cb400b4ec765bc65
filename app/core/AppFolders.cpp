#include "app/core/AppFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/MessageBox.h"
#include "platform/win/Shell.h"
#include "utilities/Exception.h"
#include "utilities/files/OvPath.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/app/OvApp.h"

namespace {

// A folder that only this user can enter: created with 0700 when missing,
// an own folder with looser rights tightened; false for a link, something
// that is not a folder, or a folder of another user.
bool MakePrivateFolderLevel(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  if ((st.st_mode & 0777) != 0700 && ::chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path;
}

// The fresh private folders this run made (when the shared name was taken).
std::vector<std::string>& FreshTempFolders() {
  static std::vector<std::string> made;
  return made;
}

// The levels of a name written with "\\" or "/" between them, each
// without "." or "..", so that a key or profile cannot climb out.
std::vector<std::string> SafeLevels(const char* name) {
  std::vector<std::string> levels;
  std::string level;
  auto flush = [&] {
    if (!level.empty() && level != "." && level != "..") levels.push_back(level);
    else if (level == "..") levels.push_back("_");
    level.clear();
  };
  for (const char* p = name ? name : ""; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\') flush();
    else level.push_back(*p);
  }
  flush();
  if (levels.empty()) levels.push_back("Ozmira");
  return levels;
}

std::string Joined(const std::vector<std::string>& levels, char separator) {
  std::string text;
  for (const std::string& level : levels) {
    if (!text.empty()) text.push_back(separator);
    text += level;
  }
  return text;
}

}  // namespace

CString GetApplicationDataFolder() {
  if (OvApp* app = OvGetApp()) {
    const CString folder = app->GetAppDataDirectory();
    CreateFolder(folder);
    return folder;
  }
  const CString folder = OvPathAppend(OvShellFolderPath(CSIDL_APPDATA).c_str(), "Ozmira");
  CreateFolder(folder);
  return folder;
}

CString ProgramTemplatesFolderPath() {
  // Never the running program's versioned data folder: the user copies
  // packages and templates into this one by hand, every part of the
  // program (the template lists, the application choice, imports, the
  // automation's answer) reads the same one, and a new version finds them.
  return OvPathAppend(OvPathAppend(OvShellFolderPath(CSIDL_APPDATA).c_str(), "Ozmira"), "Templates");
}

CString GetProgramTemplatesFolder() {
  const CString folder = ProgramTemplatesFolderPath();
  const int kind = FileExist(folder);
  if (kind == 1 || (kind == 0 && CreateFolder(folder))) return WithSlash(folder.GetString()).c_str();
  OvMessageBox(nullptr, "Internal Error: Unable to create the templates folder.",
               OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
  return CString();
}

CString GetProgramTempFolder(const char* registryKey, const char* profileName) {
  const CString system = OvGetTempFolder();
  if (system.IsEmpty() || FileExist(system) != 1) throw Exception("Could not get system temp path.");
  std::vector<std::string> levels = SafeLevels(registryKey);
  const std::vector<std::string> profile = SafeLevels(profileName);
  levels.insert(levels.end(), profile.begin(), profile.end());
  const std::string base = WithSlash(system.GetString());
  std::string folder = base;
  bool privateFolder = true;
  for (std::size_t i = 0; i < levels.size() && privateFolder; ++i) {
    folder += (i == 0 ? "" : "/") + levels[i];
    privateFolder = MakePrivateFolderLevel(folder);
  }
  if (privateFolder) return WithSlash(folder).c_str();
  folder = base + Joined(levels, '/');

  // Someone else holds the shared name: one fresh private folder per run.
  static std::mutex mutex;
  static std::map<std::string, std::string> fresh;
  std::lock_guard<std::mutex> lock(mutex);
  auto found = fresh.find(folder);
  if (found != fresh.end()) {
    struct stat st;
    if (::lstat(found->second.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
      return WithSlash(found->second).c_str();
  }
  std::string templ = base + Joined(levels, '-') + "-XXXXXX";
  if (::mkdtemp(templ.data()) == nullptr) return base.c_str();
  fresh[folder] = templ;
  FreshTempFolders().push_back(templ);
  return WithSlash(templ).c_str();
}

void RemoveEmptyProgramTempFolder(const char* registryKey, const char* profileName) {
  const CString system = OvGetTempFolder();
  if (system.IsEmpty()) return;
  for (const std::string& made : FreshTempFolders()) ::rmdir(made.c_str());
  std::vector<std::string> levels = SafeLevels(registryKey);
  const std::vector<std::string> profile = SafeLevels(profileName);
  levels.insert(levels.end(), profile.begin(), profile.end());
  const std::string base = WithSlash(system.GetString());
  // rmdir takes only an empty folder, and a link or another user's folder
  // is never one of ours to take: each level is checked as it was made.
  for (std::size_t n = levels.size(); n > 0; --n) {
    std::vector<std::string> upTo(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(n));
    const std::string folder = base + Joined(upTo, '/');
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return;
    if (::rmdir(folder.c_str()) != 0) return;
  }
}
