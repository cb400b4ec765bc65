#include "app/tests/PrivateSettingsFolder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace apptests {

namespace {

// Set for the test program's children: a test program run again by a test
// keeps its parent's folder rather than making one of its own.
constexpr const char* kInheritedRoot = "OZ_APP_TESTS_SETTINGS_ROOT";

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

class PrivateSettings {
public:
  PrivateSettings() {
    usersConfig_ = Variable("XDG_CONFIG_HOME");
    if (usersConfig_.empty() || usersConfig_[0] != '/') {
      const std::string home = Variable("HOME");
      usersConfig_ = (home.empty() ? std::string("/tmp") : home) + "/.config";
    }
    root_ = Variable(kInheritedRoot);
    if (root_.empty()) {
      std::string base = Variable("TMPDIR");
      if (base.empty() || base[0] != '/') base = "/tmp";
      std::string pattern = base + "/ozapptestsXXXXXX";
      if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("app tests: no private settings folder");
        std::abort();
      }
      root_ = pattern;
      owner_ = ::getpid();
      ::setenv(kInheritedRoot, root_.c_str(), 1);
    }
    ::setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (root_ + "/state").c_str(), 1);
  }
  // Removed at exit rather than in an environment's TearDown, which the
  // listing of the tests (CTest's discovery) never reaches; a forked child
  // that exits leaves its parent's folder in place.
  ~PrivateSettings() {
    if (owner_ != ::getpid()) return;
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  const std::string& UsersConfig() const { return usersConfig_; }
  const std::string& Root() const { return root_; }

private:
  std::string usersConfig_, root_;
  pid_t owner_ = -1;
};

PrivateSettings& TheSettings() {
  static PrivateSettings settings;
  return settings;
}

// Made while the program starts, before main and so before any test or the
// program's code reads a setting.
const PrivateSettings& kMadeAtStart = TheSettings();

}  // namespace

const std::string& UsersConfigHome() { return TheSettings().UsersConfig(); }
const std::string& PrivateSettingsRoot() { return TheSettings().Root(); }

}  // namespace apptests
