/*
 * Wraps the dl* calls and adds a plug-in loader limited to one folder. LoadLibrary and
 * GetProcAddress clear the thread's stored error on entry and fill it on failure, so it speaks for
 * the latest such call. LoadFromFolder checks the name and the file type, then ends in
 * LoadLibrary.
 */
#include "platform/win/DynamicLibrary.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>

namespace {
// One per thread, so a failure elsewhere cannot overwrite the text before it is read.
thread_local std::string tLastLibraryError;

void RememberLoaderError() {
  // dlerror also clears the loader's message, so it is called once and the text kept.
  const char* text = dlerror();
  tLastLibraryError = text ? text : "unknown loader error";
}
}  // namespace

HMODULE LoadLibrary(const char* path) {
  tLastLibraryError.clear();
  if (!path || !*path) {
    tLastLibraryError = "no library name";
    return nullptr;
  }
  // RTLD_NOW resolves functions at load time, so a library with an unresolved one fails here and
  // not in the middle of a later call.
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!handle) RememberLoaderError();
  return reinterpret_cast<HMODULE>(handle);
}

void* GetProcAddress(HMODULE module, const char* name) {
  tLastLibraryError.clear();
  if (!module || !name) {
    tLastLibraryError = "no library or symbol name";
    return nullptr;
  }
  // Discards any message left by an earlier call, so that the text remembered below belongs to
  // this dlsym.
  dlerror();
  void* symbol = dlsym(reinterpret_cast<void*>(module), name);
  if (!symbol) RememberLoaderError();
  return symbol;
}

// Leaves the stored error text alone, whatever the result.
bool FreeLibrary(HMODULE module) {
  if (!module) return false;
  return dlclose(reinterpret_cast<void*>(module)) == 0;
}

std::string OvLastLibraryError() { return tLastLibraryError; }

namespace OvPlugins {

namespace {
bool IsRegularFileNoFollow(const std::filesystem::path& path) {
  struct stat info {};
  // lstat examines a link itself, so a symbolic link is refused even when it points to a regular
  // file.
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
}  // namespace

bool IsBareLibraryName(const std::string& name) {
  // The length test rejects ".so" alone and keeps the subtraction below from wrapping.
  if (name.size() <= 3 || name == "." || name == "..") return false;
  // A zero inside the name would end it early in the loader's C string: "a.so", a zero and "b.so"
  // would pass the suffix test yet load "a.so".
  if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) return false;
  return name.compare(name.size() - 3, 3, ".so") == 0;
}

std::vector<std::filesystem::path> ListLibraries(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error), end;
  // The error_code forms do not throw; an unreadable folder gives an empty list, and an error
  // midway keeps what was found.
  for (; !error && it != end; it.increment(error)) {
    const std::filesystem::path& path = it->path();
    if (IsBareLibraryName(path.filename().string()) && IsRegularFileNoFollow(path))
      found.push_back(path);
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

HMODULE LoadFromFolder(const std::filesystem::path& folder, const std::string& name) {
  if (!IsBareLibraryName(name)) {
    tLastLibraryError = "not a bare library file name: " + name;
    return nullptr;
  }
  const std::filesystem::path path = folder / name;
  if (!IsRegularFileNoFollow(path)) {
    tLastLibraryError = "no such library in the plug-in folder: " + path.string();
    return nullptr;
  }
  // An absolute path keeps dlopen from searching its own list of folders.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return LoadLibrary((error ? path : absolute).c_str());
}

}  // namespace OvPlugins
