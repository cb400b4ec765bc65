// The program as automation server seen from another process: a Python
// client (Debian's python3 with gi) on a private per-user bus, which starts
// the program itself from the service file that "/register" wrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/automation/AutomationServer.h"
#include "app/tests/core/ProgramFolderTest.h"
#include "app/tests/core/ProgramRunner.h"
#include "app/tests/projectcreation/KilledProgramRunner.h"
#include "platform/automation/tests/PrivateBus.h"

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
    for (const char* sub : {"/config", "/data/dbus-1/services", "/tmp", "/work", "/state"})
      fs::create_directories(folder + sub);
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR",
                                 "XDG_STATE_HOME", "DBUS_SESSION_BUS_ADDRESS"}) {
      const char* value = std::getenv(variable);
      saved.push_back({variable, value ? value : "", value != nullptr});
      ::unsetenv(variable);
    }
    ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    ::setenv("TMPDIR", (folder + "/tmp").c_str(), 1);
    // Where the servers keep the records of their work files.
    ::setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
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
    return programrunner::RunWithoutDisplay(program, arguments, Folders());
  }
  programrunner::RunFolders Folders() const {
    programrunner::RunFolders folders = programrunner::FoldersBelow(folder);
    folders.state = folder + "/state";
    return folders;
  }
  // The tests folder, absolute whatever form the compiler gave this file's name.
  static std::string TestsFolder() { return std::string(OZ_TEST_DATA_DIR) + "/.."; }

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
  const std::string source = TestsFolder();
  const RunResult client =
      RunHere(kBusPython, {source + "/reference/automation_road.py", folder, source + "/data/mtcars.csv",
                           folder + "/work", OZ_PRINT_SERIES_TOOL});
  EXPECT_EQ(client.status, 0) << client.out << client.err;
}

// Score contributions of work-set and prediction-set observations, with
// and without a reference, against numpy from the same table:
// reference/automation_contributions.py.
TEST_F(AutomationBusTest, ScoreContributionsOfAClientsProjectAgreeWithNumpy) {
  ASSERT_NO_FATAL_FAILURE(RegisterHere());
  const std::string source = TestsFolder();
  const RunResult client = RunHere(kBusPython, {source + "/reference/automation_contributions.py", folder,
                                                source + "/data/mtcars.csv", folder + "/work"});
  EXPECT_EQ(client.status, 0) << client.out << client.err;
}

// Result objects after their project closed, refused project paths, both
// ProgIDs of every class, the byte bounds of a client's objects (the
// server's peak resident size over large creations) and the end of the
// server with its bus: reference/automation_server_faults.py.
TEST_F(AutomationBusTest, TheServerKeepsItsBoundsAndEndsWithItsBus) {
  ASSERT_NO_FATAL_FAILURE(RegisterHere());
  const std::string source = TestsFolder();
  const RunResult client =
      RunHere(kBusPython, {source + "/reference/automation_server_faults.py", folder, source + "/data/mtcars.csv",
                           folder + "/work", std::to_string(bus->Pid())});
  EXPECT_EQ(client.status, 0) << client.out << client.err;
}

// Objects of a closed project, out-of-range members, a creation over an
// existing project and the command line replacing the project the server
// holds open: reference/automation_closed_projects.py.
TEST_F(AutomationBusTest, ObjectsOfAClosedProjectAndValuesOutOfRangeAreRefused) {
  ASSERT_NO_FATAL_FAILURE(RegisterHere());
  const RunResult client =
      RunHere(kBusPython, {TestsFolder() + "/reference/automation_closed_projects.py", folder,
                           TestsFolder() + "/data/mtcars.csv", folder + "/work", OZ_OZMIRA_PROGRAM,
                           ExamplePath("iris.csv"), ExamplePath("iris_overview.oztemplate")});
  EXPECT_EQ(client.status, 0) << client.out << client.err;
}

// The server's project beside other programs on the same file, and a
// prediction set added over the bus that is never written to the file:
// reference/automation_shared_project.py.
TEST_F(AutomationBusTest, TheServersProjectIsReadBesideItAndItsBusChangesAreNotKept) {
  ASSERT_NO_FATAL_FAILURE(RegisterHere());
  const RunResult client =
      RunHere(kBusPython, {TestsFolder() + "/reference/automation_shared_project.py", folder,
                           TestsFolder() + "/data/mtcars.csv", folder + "/work", OZ_OZMIRA_PROGRAM,
                           OZ_PROJECT_SUMMARY_TOOL, ExamplePath("iris.csv"), ExamplePath("iris_overview.oztemplate")});
  EXPECT_EQ(client.status, 0) << client.out << client.err;
}

// A server killed while it creates a project leaves the work file beside
// the project and its record; the next server started by the bus removes
// both. The first server is started here, stopped at its file-system
// changes (KilledProgramRunner.h) while the client of
// reference/automation_killed_server.py waits in its CreateProject.
TEST_F(AutomationBusTest, AKilledServersWorkFileIsGoneAfterTheNextStart) {
  // The client module, without a service file yet: no server but this
  // test's may take the bus name.
  std::ofstream(folder + "/ozmira_automation.py") << OzCOM::AutomationPythonClient();
  const std::string project = folder + "/work/killed.otp";
  const auto workFiles = [&] {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder + "/work"))
      if (entry.path().filename().string().rfind(".killed.otp.", 0) == 0) found.push_back(entry.path().string());
    return found;
  };
  const auto records = [&] {
    std::error_code error;
    const fs::path kept = folder + "/state/ozmira/save-temporaries";
    return fs::exists(kept, error) ? std::distance(fs::directory_iterator(kept), fs::directory_iterator()) : 0;
  };
  // The server and a client that creates the project through it; answer
  // decides the server's stops.
  const auto serve = [&](const std::string& expectation, const std::function<killedprogram::Answer(int, char)>& answer,
                         std::string& clientOutput) {
    const std::string output = folder + "/client-" + expectation + ".txt";
    const pid_t client = ::fork();
    if (client == 0) {
      const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(out, 1);
      ::dup2(out, 2);
      const std::string script = TestsFolder() + "/reference/automation_killed_server.py";
      const std::string csv = TestsFolder() + "/data/mtcars.csv";
      ::execl(kBusPython, kBusPython, script.c_str(), folder.c_str(), csv.c_str(), project.c_str(),
              expectation.c_str(), nullptr);
      ::_exit(127);
    }
    const killedprogram::Outcome server =
        killedprogram::Run(OZ_OZMIRA_PROGRAM, {"-Embedding"}, Folders(), project, answer);
    int status = -1;
    ::waitpid(client, &status, 0);
    clientOutput = programrunner::ReadAll(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << clientOutput;
    return server;
  };

  // Undisturbed: where the work file is made and where it becomes the project.
  std::string said;
  const killedprogram::Outcome whole = serve("made", [](int, char) { return killedprogram::Answer::Go; }, said);
  const std::size_t made = whole.stops.find('C'), renamed = whole.stops.find('R');
  ASSERT_NE(made, std::string::npos) << "the work file is made beside the project";
  ASSERT_NE(renamed, std::string::npos);
  ASSERT_GT(renamed, made + 2);
  fs::remove(project);

  // Killed half-way between the two, counted from the work file's making.
  int madeAt = -1;
  const int into = int(renamed - made) / 2;
  const killedprogram::Outcome killed = serve(
      "killed",
      [&](int stop, char letter) {
        if (madeAt < 0 && letter == 'C') madeAt = stop;
        return madeAt >= 0 && stop == madeAt + into ? killedprogram::Answer::Kill : killedprogram::Answer::Go;
      },
      said);
  ASSERT_TRUE(killed.killed) << said;
  ASSERT_EQ(workFiles().size(), 1u) << "the killed creation left its work file";
  EXPECT_GT(fs::file_size(workFiles().front()), 0u);
  EXPECT_GE(records(), 1);
  EXPECT_FALSE(fs::exists(project));

  // The next server, started by the bus for the next client.
  ASSERT_NO_FATAL_FAILURE(RegisterHere());
  const RunResult next = RunHere(kBusPython, {TestsFolder() + "/reference/automation_killed_server.py", folder,
                                              TestsFolder() + "/data/mtcars.csv", project, "started"});
  EXPECT_EQ(next.status, 0) << next.out << next.err;
  EXPECT_EQ(workFiles(), std::vector<std::string>{});
  EXPECT_EQ(records(), 0);
}

}  // namespace
