#pragma once
// Loading shared libraries at run time (plug-in filters and readers).
// Handles are the module handles of platform/win/Module.h; the calls keep the
// shape the callers were written against and sit over dlopen/dlsym/dlclose.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/Module.h"

// Loads the library at `path` (UTF-8); null on failure, the reason in
// OvLastLibraryError(). Symbols stay local to the library.
HMODULE LoadLibrary(const char* path);
// The address of an exported function, or null.
void* GetProcAddress(HMODULE module, const char* name);
// Unloads a library loaded by LoadLibrary; false when the handle is null or
// the loader refuses.
bool FreeLibrary(HMODULE module);
// The loader's text for the last failure of LoadLibrary or GetProcAddress on
// this thread (empty when there was none).
std::string OvLastLibraryError();

// Plug-in folders: libraries are only ever loaded by bare file name from the
// one folder the program configures, never by a path stored in a file, so a
// project or settings file cannot make the program run code from elsewhere.
namespace OvPlugins {
// The regular "*.so" files directly inside `folder` (symbolic links, folders
// and other files left out), sorted by name; empty when the folder is absent.
std::vector<std::filesystem::path> ListLibraries(const std::filesystem::path& folder);
// True when `name` is a bare file name ending in ".so" (no folder part, not
// "." or "..").
bool IsBareLibraryName(const std::string& name);
// Loads `name` from `folder` when it is a bare library name naming a regular
// file there; null otherwise (OvLastLibraryError() says why).
HMODULE LoadFromFolder(const std::filesystem::path& folder, const std::string& name);
}  // namespace OvPlugins
