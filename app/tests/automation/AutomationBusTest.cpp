// The program as automation server seen from another process: a Python
// client (Debian's python3 with gi) on a private per-user bus, which starts
// the program itself from the service file that "/register" wrote.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/automation/AutomationServer.h"
#include "platform/automation/tests/PrivateBus.h"
#include "app/tests/core/ProgramRunner.h"

namespace {

namespace fs = std::filesystem;
using programrunner::RunResult;

const char* const kBusPython = "/usr/bin/python3";

// The variables the program started by the bus inherits from the daemon.
class AutomationBusTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (::access(kBusPython, X_OK) != 0) GTEST_SKIP() << "no " << kBusPython;
    char name[] = "/tmp/ozautomationappXXXXXX";
    folder = ::mkdtemp(name);
    for (const char* sub : {"/config", "/data/dbus-1/services", "/tmp", "/work"}) fs::create_directories(folder + sub);
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR",
                                 "DBUS_SESSION_BUS_ADDRESS"}) {
      const char* value = std::getenv(variable);
      saved.push_back({variable, value ? value : "", value != nullptr});
      ::unsetenv(variable);
    }
    ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    ::setenv("TMPDIR", (folder + "/tmp").c_str(), 1);
    const std::string failure = bus->Start(folder, folder + "/data/dbus-1/services");
    ASSERT_TRUE(failure.empty()) << failure;
  }

  void TearDown() override {
    bus.reset();
    for (const Saved& s : saved) {
      if (s.present)
        ::setenv(s.name.c_str(), s.value.c_str(), 1);
      else
        ::unsetenv(s.name.c_str());
    }
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }

  // "/register" as a user runs it, and the client module beside the test's files.
  void RegisterHere() {
    const RunResult registered = RunHere(OZ_OZMIRA_PROGRAM, {"/register"});
    ASSERT_EQ(registered.status, 0) << registered.err;
    ASSERT_TRUE(fs::exists(folder + "/data/dbus-1/services/org.ozmira.Automation.service"));
    std::ofstream(folder + "/ozmira_automation.py") << OzCOM::AutomationPythonClient();
  }

  // Runs a program of the build to its end in this environment.
  RunResult RunHere(const std::string& program, const std::vector<std::string>& arguments) {
    return programrunner::RunWithoutDisplay(program, arguments,
                                            {folder + "/config", folder + "/data", folder + "/tmp", folder, ""});
  }

  struct Saved {
    std::string name, value;
    bool present;
  };
  std::vector<Saved> saved;
  std::string folder;
  std::optional<automationtest::PrivateBus> bus{std::in_place};
};

TEST_F(AutomationBusTest, AClientCreatesAProjectFromDataAndReadsItsScores) {
  ASSERT_NO_FATAL_FAILURE(RegisterHere());
  // The tests folder, absolute whatever form the compiler gave this file's name.
  const std::string source = std::string(OZ_TEST_DATA_DIR) + "/..";
  const RunResult client =
      RunHere(kBusPython, {source + "/reference/automation_road.py", folder, source + "/data/mtcars.csv",
                           folder + "/work", OZ_PRINT_SERIES_TOOL});
  EXPECT_EQ(client.status, 0) << client.out << client.err;
}

// Result objects after their project closed, refused project paths, both
// ProgIDs of every class, the byte bounds of a client's objects (the
// server's peak resident size over large creations) and the end of the
// server with its bus: reference/automation_server_faults.py.
TEST_F(AutomationBusTest, TheServerKeepsItsBoundsAndEndsWithItsBus) {
  ASSERT_NO_FATAL_FAILURE(RegisterHere());
  // The tests folder, absolute whatever form the compiler gave this file's name.
  const std::string source = std::string(OZ_TEST_DATA_DIR) + "/..";
  const RunResult client =
      RunHere(kBusPython, {source + "/reference/automation_server_faults.py", folder, source + "/data/mtcars.csv",
                           folder + "/work", std::to_string(bus->Pid())});
  EXPECT_EQ(client.status, 0) << client.out << client.err;
}

}  // namespace
