/*
 * Redirects process-wide state: the constructor saves two environment variables before overwriting
 * them, and the destructor puts them back. Since the whole process shares that state, overlapping
 * instances must end in the reverse order of their creation. Objects that read the settings or
 * these folders belong inside its lifetime.
 */
#pragma once
// A private profile and data folder for one test: the registry store, the
// XDG data and temporary folders all in a fresh temporary folder, removed
// afterwards.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/win/Registry.h"

class ScopedShellFolders {
public:
  ScopedShellFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ozshell-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    std::filesystem::create_directories(root_ + "/config");
    std::filesystem::create_directories(root_ + "/data");
    std::filesystem::create_directories(root_ + "/tmp");
    OvRegistryStore::SetFolder(root_ + "/config");
    Keep("XDG_DATA_HOME", savedData_, hadData_);
    Keep("TMPDIR", savedTmp_, hadTmp_);
    ::setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    ::setenv("TMPDIR", (root_ + "/tmp").c_str(), 1);
  }
  ~ScopedShellFolders() {
    // The store and the environment let go of the folder before it is deleted, so neither is left
    // pointing at a removed path.
    OvRegistryStore::SetFolder("");
    Restore("XDG_DATA_HOME", savedData_, hadData_);
    Restore("TMPDIR", savedTmp_, hadTmp_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  ScopedShellFolders(const ScopedShellFolders&) = delete;
  ScopedShellFolders& operator=(const ScopedShellFolders&) = delete;

  const std::string& Root() const { return root_; }
  std::string Data() const { return root_ + "/data"; }
  std::string Temp() const { return root_ + "/tmp"; }

private:
  // Tells an unset variable from an empty one, because Restore must unset what was not there
  // before.
  static void Keep(const char* name, std::string& value, bool& had) {
    const char* current = ::getenv(name);
    had = current != nullptr;
    if (had) value = current;
  }
  static void Restore(const char* name, const std::string& value, bool had) {
    if (had)
      ::setenv(name, value.c_str(), 1);
    else
      ::unsetenv(name);
  }
  std::string root_;
  std::string savedData_, savedTmp_;
  bool hadData_ = false, hadTmp_ = false;
};
