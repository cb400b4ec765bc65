// The program as automation server seen from another process: a Python
// client (Debian's python3 with gi) on a private per-user bus, which starts
// the program itself from the service file that "/register" wrote.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/automation/AutomationServer.h"
#include "app/tests/shell/ProgramRunner.h"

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
    std::ofstream(folder + "/bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>unix:dir="
        << folder << "</listen><servicedir>" << folder << "/data/dbus-1/services"
        << "</servicedir><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    daemon = ::fork();
    ASSERT_GE(daemon, 0);
    if (daemon == 0) {
      ::close(pipeFds[0]);
      const std::string config = "--config-file=" + folder + "/bus.conf";
      const std::string print = "--print-address=" + std::to_string(pipeFds[1]);
      ::execlp("dbus-daemon", "dbus-daemon", config.c_str(), "--nofork", print.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string address;
    char c;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') address += c;
    ::close(pipeFds[0]);
    ASSERT_FALSE(address.empty()) << "dbus-daemon did not start";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }

  void TearDown() override {
    if (daemon > 0) {
      ::kill(daemon, SIGTERM);
      ::waitpid(daemon, nullptr, 0);
    }
    for (const Saved& s : saved) {
      if (s.present)
        ::setenv(s.name.c_str(), s.value.c_str(), 1);
      else
        ::unsetenv(s.name.c_str());
    }
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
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
  pid_t daemon = -1;
};

TEST_F(AutomationBusTest, AClientCreatesAProjectFromDataAndReadsItsScores) {
  const RunResult registered = RunHere(OZ_OZMIRA_PROGRAM, {"/register"});
  ASSERT_EQ(registered.status, 0) << registered.err;
  ASSERT_TRUE(fs::exists(folder + "/data/dbus-1/services/org.ozmira.Automation.service"));
  std::ofstream(folder + "/ozmira_automation.py") << OzCOM::AutomationPythonClient();

  const std::string source = fs::path(__FILE__).parent_path().parent_path().string();
  const RunResult client =
      RunHere(kBusPython, {source + "/reference/automation_road.py", folder, source + "/data/mtcars.csv",
                           folder + "/work", OZ_PRINT_SERIES_TOOL});
  EXPECT_EQ(client.status, 0) << client.out << client.err;
}

}  // namespace
