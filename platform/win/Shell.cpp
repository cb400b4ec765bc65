/*
 * Resolves well-known folders from the environment, fontconfig and the program's own location, and
 * hands checked targets to the default-application helpers. OvShellFolderPath is the centre of the
 * folder half: SHGetFolderPath and SHGetSpecialFolderLocation take its text and deliver it as a
 * buffer or as an item. Item lists are heap records entered in a shared set when made and taken
 * out when freed, so the two free functions can tell them from other memory. ShellExecute leaves
 * its reason in a per-thread string, to be read on the same thread before the next call clears it.
 */
#include "platform/win/Shell.h"

#include "platform/win/DefaultApplication.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

// hasPath is kept apart from the text, so an item made from a null or empty path is still a real
// object that must be freed.
struct ITEMIDLIST {
  bool hasPath = false;
  std::string path;
};

namespace {

namespace fs = std::filesystem;
using namespace ov_shell_codes;

// Why this thread's last ShellExecute failed.
thread_local std::string g_shellExecuteError;
// Guards g_items, which holds the address of each item made and not yet freed: ShellNewItem adds
// it, ILFree or CoTaskMemFree erases it.
std::mutex g_itemsMutex;
std::set<const ITEMIDLIST*> g_items;

// An unset variable and an empty one look the same to callers, so one test is enough to fall back
// to a default.
std::string ShellEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string ShellHome() {
  std::string home = ShellEnv("HOME");
  return home.empty() ? std::string("/") : home;
}

// The cast to unsigned matters: where char is signed, UTF-8 bytes from 0x80 up would be negative,
// compare below 0x20 and be refused as control characters.
bool ShellHasControl(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

std::string ShellScheme(const std::string& target) {
  // A scheme is letters, digits, "+", "-" and "." after a first letter,
  // ended by ":"; one letter before ":" would be a drive letter, not a scheme.
  if (target.empty() || !std::isalpha(static_cast<unsigned char>(target[0]))) return std::string();
  std::size_t i = 1;
  while (i < target.size() &&
         (std::isalnum(static_cast<unsigned char>(target[i])) || target[i] == '+' || target[i] == '-' || target[i] == '.'))
    ++i;
  if (i >= target.size() || target[i] != ':' || i < 2) return std::string();
  std::string scheme = target.substr(0, i);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

// The documents folder the desktop's user-dirs.dirs names, "$HOME/..." or
// an absolute path; empty when it names none.
std::string UserDirsDocuments() {
  std::string config = ShellEnv("XDG_CONFIG_HOME");
  if (config.empty()) config = ShellHome() + "/.config";
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_DOCUMENTS_DIR=";
    // The first line that starts with the key decides. With HOME=/home/u, a quoted "$HOME/Docs"
    // loses its quotes and becomes /home/u/Docs; a value that is still not absolute counts as
    // none.
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0) value = ShellHome() + value.substr(5);
    if (value.empty() || value[0] != '/') return std::string();
    return value;
  }
  return std::string();
}

std::string ProgramFilesFolder() {
  std::error_code ec;
  // The link names the running executable, so /opt/app/bin/prog gives /opt/app after two steps up.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return std::string();
  return exe.parent_path().parent_path().string();
}

bool ShellCopyOut(const std::string& value, LPTSTR path) {
  if (path == nullptr) return false;
  // The terminator needs room too: 259 characters fit into MAX_PATH (260), 260 do not. A refused
  // value leaves an empty text, not a cut-off path that could name another folder.
  if (value.empty() || value.size() >= MAX_PATH) {
    path[0] = '\0';
    return false;
  }
  std::memcpy(path, value.c_str(), value.size() + 1);
  return true;
}

LPITEMIDLIST ShellNewItem(bool hasPath, std::string path) {
  auto* item = new ITEMIDLIST{hasPath, std::move(path)};
  std::lock_guard<std::mutex> lock(g_itemsMutex);
  g_items.insert(item);
  return item;
}

}  // namespace

HINSTANCE ShellExecute(HWND, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory, int) {
  g_shellExecuteError.clear();
  // Without a reason the text stays empty, as cleared above. A reason is copied at once, so
  // passing the characters of a temporary string is fine.
  const auto result = [](int code, const char* why = nullptr) {
    if (why != nullptr) g_shellExecuteError = why;
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code));
  };
  if (file == nullptr || *file == '\0') return result(SE_ERR_FNF, std::strerror(ENOENT));
  std::string target(file);
  if (ShellHasControl(target)) return result(SE_ERR_ACCESSDENIED, "The name holds control characters.");
  if (parameters != nullptr && *parameters != '\0')
    return result(SE_ERR_ACCESSDENIED, "Programs are not started with parameters.");
  if (verb != nullptr && *verb != '\0') {
    std::string v(verb);
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
    if (v != "open" && v != "explore") return result(SE_ERR_NOASSOC, "Only opening is supported.");
  }
  // The quotes must go before the scheme is read, since ShellScheme finds none in a text that
  // starts with a quote. Two quotes alone leave nothing, hence the second test for empty.
  if (target.size() >= 2 && target.front() == '"' && target.back() == '"') target = target.substr(1, target.size() - 2);
  if (target.empty()) return result(SE_ERR_FNF, std::strerror(ENOENT));

  std::string why;
  const std::string scheme = ShellScheme(target);
  if (!scheme.empty()) {
    if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "file")
      return result(SE_ERR_NOASSOC, ("Addresses of the kind \"" + scheme + "\" are not opened.").c_str());
    if (OvOpenAddressWithDefaultApplication(target.c_str(), &why)) return result(kOvShellExecuteOk);
    return result(SE_ERR_NOASSOC, why.c_str());
  }
  // Reached only without a scheme, so the backslashes of an address stay as they are.
  std::replace(target.begin(), target.end(), '\\', '/');
  fs::path p(target);
  if (p.is_relative()) {
    std::error_code ec;
    // directory may itself be relative; fs::absolute then completes it from the current folder.
    // With directory /home/u, "docs\a.txt" becomes /home/u/docs/a.txt.
    const fs::path base = (directory != nullptr && *directory != '\0') ? fs::path(directory) : fs::current_path(ec);
    p = fs::absolute(base / p, ec);
  }
  std::error_code ec;
  if (!fs::exists(p, ec)) return result(SE_ERR_FNF, std::strerror(ENOENT));
  target = p.lexically_normal().string();
  if (OvOpenWithDefaultApplication(target.c_str(), &why)) return result(kOvShellExecuteOk);
  return result(SE_ERR_NOASSOC, why.c_str());
}

int OvShellExecuteResult(HINSTANCE result) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(result));
}

std::string OvShellExecuteError() { return g_shellExecuteError; }

std::vector<std::string> OvFontFolders() {
  std::vector<std::string> folders;
  // This configuration belongs to the call and is destroyed below; the folder names are copied out
  // before that.
  FcConfig* config = FcInitLoadConfig();
  if (config == nullptr) return folders;
  if (FcStrList* list = FcConfigGetFontDirs(config)) {
    while (FcChar8* dir = FcStrListNext(list)) folders.emplace_back(reinterpret_cast<const char*>(dir));
    FcStrListDone(list);
  }
  FcConfigDestroy(config);
  return folders;
}

std::vector<std::string> OvFontFamilies() {
  std::vector<std::string> families;
  FcPattern* pattern = FcPatternCreate();
  // The null ending this variable argument list must have pointer type, hence the cast.
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
  FcFontSet* set = pattern != nullptr && objects != nullptr ? FcFontList(nullptr, pattern, objects) : nullptr;
  std::set<std::string> seen;
  for (int i = 0; set != nullptr && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || family == nullptr) continue;
    std::string name(reinterpret_cast<const char*>(family));
    // The set finds repeats while the vector keeps the order. The name is a copy because
    // fontconfig's text goes away with the font set below.
    if (!name.empty() && seen.insert(name).second) families.push_back(name);
  }
  if (set != nullptr) FcFontSetDestroy(set);
  if (objects != nullptr) FcObjectSetDestroy(objects);
  if (pattern != nullptr) FcPatternDestroy(pattern);
  return families;
}

std::string OvShellFolderPath(int csidl) {
  // The mask drops CSIDL_FLAG_CREATE, so 0x801A selects the same case as 0x001A.
  switch (csidl & 0xFF) {
    case CSIDL_PERSONAL:
    case CSIDL_COMMON_DOCUMENTS: {
      const std::string documents = UserDirsDocuments();
      return documents.empty() ? ShellHome() : documents;
    }
    case CSIDL_DESKTOP:
      return ShellHome();
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA: {
      const std::string data = ShellEnv("XDG_DATA_HOME");
      return data.empty() || data[0] != '/' ? ShellHome() + "/.local/share" : data;
    }
    case CSIDL_COMMON_APPDATA: {
      const std::string dirs = ShellEnv("XDG_DATA_DIRS");
      // Without a ":" find gives npos and substr takes the whole text; "/usr/share:/opt" gives
      // "/usr/share".
      const std::string first = dirs.substr(0, dirs.find(':'));
      return first.empty() || first[0] != '/' ? std::string("/usr/local/share") : first;
    }
    case CSIDL_FONTS: {
      const std::vector<std::string> folders = OvFontFolders();
      return folders.empty() ? std::string() : folders.front();
    }
    case CSIDL_PROGRAM_FILES:
    case CSIDL_PROGRAMS:
      return ProgramFilesFolder();
    default:
      return std::string();
  }
}

HRESULT SHGetFolderPath(HWND, int csidl, HANDLE, DWORD, LPTSTR path) {
  if (path == nullptr) return kInvalidArg;
  // Trailing slashes are cut next, but a lone "/" stays, since it is the root folder.
  std::string folder = OvShellFolderPath(csidl);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) {
    path[0] = '\0';
    return kFail;
  }
  std::error_code ec;
  if ((csidl & CSIDL_FLAG_CREATE) && !fs::exists(folder, ec)) fs::create_directories(folder, ec);
  return ShellCopyOut(folder, path) ? kOk : kFail;
}

BOOL SHGetSpecialFolderPath(HWND owner, LPTSTR path, int csidl, BOOL create) {
  return SUCCEEDED(SHGetFolderPath(owner, csidl | (create ? CSIDL_FLAG_CREATE : 0), nullptr, SHGFP_TYPE_CURRENT, path))
             ? TRUE
             : FALSE;
}

DWORD GetTempPath(DWORD size, LPTSTR buffer) {
  std::string folder = ShellEnv("TMPDIR");
  if (folder.empty() || folder[0] != '/') folder = "/tmp";
  if (folder.back() != '/') folder += '/';
  const auto needed = static_cast<DWORD>(folder.size());
  // The two results differ by the terminator: for "/tmp/" a size of 5 copies nothing and returns
  // 6, the size to ask for, while a size of 6 copies and returns 5, the length.
  if (buffer == nullptr || size <= needed) return needed + 1;
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  return needed;
}

HRESULT SHGetSpecialFolderLocation(HWND, int csidl, LPITEMIDLIST* item) {
  if (item == nullptr) return kInvalidArg;
  *item = nullptr;
  const std::string folder = OvShellFolderPath(csidl);
  if (folder.empty()) return kFail;
  *item = ShellNewItem(true, folder);
  return kOk;
}

LPITEMIDLIST OvItemFromPath(const char* path) {
  if (path == nullptr) return ShellNewItem(false, std::string());
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  return ShellNewItem(!p.empty(), p);
}

std::string OvItemPath(LPCITEMIDLIST item) {
  return item != nullptr && item->hasPath ? item->path : std::string();
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST item, LPTSTR path) {
  if (path == nullptr) return FALSE;
  return ShellCopyOut(OvItemPath(item), path) ? TRUE : FALSE;
}

void ILFree(LPITEMIDLIST item) {
  if (item == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(g_itemsMutex);
    // An address that is not in the set is left alone. Erasing under the lock lets only one of two
    // threads freeing the same item go on to delete it.
    if (g_items.erase(item) == 0) return;
  }
  delete item;
}

void CoTaskMemFree(void* memory) {
  if (memory == nullptr) return;
  // The cast serves the lookup by address alone; the memory is treated as an item only once the
  // set has confirmed it.
  auto* item = static_cast<ITEMIDLIST*>(memory);
  {
    std::lock_guard<std::mutex> lock(g_itemsMutex);
    if (g_items.erase(item) != 0) {
      delete item;
      return;
    }
  }
  // What is not an item goes to the C heap, so it must have come from malloc or its relatives.
  std::free(memory);
}
