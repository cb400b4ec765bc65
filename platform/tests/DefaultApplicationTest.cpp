/*
 * Checks how a path is handed to the desktop's default application. Two tests swap in a launcher
 * of their own, which records the address it is given and decides the answer, and put the former
 * one back. The last test leaves the launcher alone and instead points the environment at empty
 * folders, so the real one has to fail. The fixture gives each test a temporary root with one
 * folder in it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/win/DefaultApplication.h"

namespace {

namespace fs = std::filesystem;

// An environment variable set for one test, put back as it was after.
class DefaultAppScopedVariable {
public:
  // A null value removes the variable for the object's lifetime. The old value is copied, because
  // the pointer from getenv may not outlast the setenv below.
  DefaultAppScopedVariable(const char* name, const char* value) : m_name(name) {
    const char* before = std::getenv(name);
    // Keeps a variable that was unset apart from one set to an empty text, so the destructor
    // restores either state exactly.
    m_had = before != nullptr;
    if (m_had) m_before = before;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~DefaultAppScopedVariable() {
    if (m_had)
      ::setenv(m_name.c_str(), m_before.c_str(), 1);
    else
      ::unsetenv(m_name.c_str());
  }

private:
  std::string m_name, m_before;
  bool m_had = false;
};

class DefaultApplicationTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ozdefaultapp-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    fs::create_directories(root / "folder");
  }
  void TearDown() override {
    // The error code overload does not throw for a file system error, so a failed removal cannot
    // break the test run.
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  fs::path root;
};

TEST_F(DefaultApplicationTest, TheLauncherGetsTheFilesAddressAndItsAnswerComesBack) {
  const struct {
    const char* name;
    bool starts;
    const char* reason;
  } cases[] = {{"started", true, ""}, {"refused", false, "Nothing opens folders here."}, {"refused without a word", false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string asked;
    const bool starts = c.starts;
    const std::string reason = c.reason;
    const OvDefaultApplicationLauncher before =
        OvSetDefaultApplicationLauncher([&asked, starts, reason](const std::string& uri, std::string& error) {
          asked = uri;
          error = reason;
          return starts;
        });
    std::string error = "untouched";
    // The ".." must be resolved before the launcher sees the path: "folder/../folder" arrives as
    // the address of "folder".
    const bool opened = OvOpenWithDefaultApplication((root / "folder" / ".." / "folder").c_str(), &error);
    // The lambda refers to the local "asked", so it must be taken out before this round ends.
    OvSetDefaultApplicationLauncher(before);
    EXPECT_EQ(opened, c.starts);
    EXPECT_EQ(asked, "file://" + (root / "folder").string());
    // A success leaves the caller's error text alone; a refusal replaces it with the launcher's
    // reason, or with a general sentence when the launcher gave none.
    if (c.starts)
      EXPECT_EQ(error, "untouched");
    else
      EXPECT_EQ(error, *c.reason ? c.reason : "No application could be started.");
  }
}

TEST_F(DefaultApplicationTest, APathThatIsNotThereReachesNoApplication) {
  bool launched = false;
  const OvDefaultApplicationLauncher before = OvSetDefaultApplicationLauncher([&launched](const std::string&, std::string&) {
    launched = true;
    return true;
  });
  // An empty path counts as missing too, with the same ENOENT text.
  for (const std::string& path : {(root / "gone").string(), std::string()}) {
    SCOPED_TRACE(path);
    std::string error;
    EXPECT_FALSE(OvOpenWithDefaultApplication(path.c_str(), &error));
    EXPECT_EQ(error, std::strerror(ENOENT));
  }
  OvSetDefaultApplicationLauncher(before);
  EXPECT_FALSE(launched);
}

// A desktop where no application is registered for anything: the desktop's
// own reason comes back rather than nothing happening.
TEST_F(DefaultApplicationTest, WithoutAnyRegisteredApplicationTheDesktopSaysWhy) {
  for (const char* sub : {"data", "config", "dirs"}) fs::create_directories(root / sub);
  // These objects live to the end of the test, so the call below runs with all the changes in
  // force.
  const DefaultAppScopedVariable data("XDG_DATA_HOME", (root / "data").c_str());
  const DefaultAppScopedVariable config("XDG_CONFIG_HOME", (root / "config").c_str());
  const DefaultAppScopedVariable dataDirs("XDG_DATA_DIRS", (root / "dirs").c_str());
  const DefaultAppScopedVariable configDirs("XDG_CONFIG_DIRS", (root / "dirs").c_str());
  const DefaultAppScopedVariable vfs("GIO_USE_VFS", "local");
  const DefaultAppScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
  std::string error;
  EXPECT_FALSE(OvOpenWithDefaultApplication((root / "folder").c_str(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_NE(error, "No application could be started.") << "the desktop's own text";
}

}  // namespace
