#pragma once
// A tour of the real program on the screen: a fresh home of its own, the
// window manager, the test channel and how the program ended.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/shell/ScreenTestSupport.h"

class ProgramTour : public ::testing::Test {
protected:
  // The home under a new temporary folder "prefix-XXXXXX" with the folders
  // named (and a private XDG_RUNTIME_DIR "/run" when runtime is set), and
  // the artefacts folder OZ_SCREEN_ARTEFACTS/artefactsName.
  void MakeHome(const std::string& prefix, std::initializer_list<const char*> folders, bool runtime,
                const std::string& artefactsName, bool freshArtefacts) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    ASSERT_NE(nullptr, ::mkdtemp(pattern.data()));
    root = pattern;
    for (const char* sub : folders) fs::create_directories(root + sub);
    environment = {"HOME=" + root + "/home", "XDG_CONFIG_HOME=" + root + "/config", "XDG_DATA_HOME=" + root + "/data",
                   "XDG_CACHE_HOME=" + root + "/cache", "TMPDIR=" + root + "/tmp"};
    if (runtime) {
      fs::create_directories(root + "/run");
      fs::permissions(root + "/run", fs::perms::owner_all, fs::perm_options::replace);
      environment.push_back("XDG_RUNTIME_DIR=" + root + "/run");
    }
    environment.push_back("LIBGL_ALWAYS_SOFTWARE=1");
    artefacts = std::string(OZ_SCREEN_ARTEFACTS) + "/" + artefactsName;
    if (freshArtefacts) fs::remove_all(artefacts);
    fs::create_directories(artefacts);
  }
  void TearDown() override {
    screentest::EndProcesses({program, windowManager});
    std::error_code ignored;
    if (!root.empty()) std::filesystem::remove_all(root, ignored);
  }

  std::string Ask(const std::string& request) {
    bool answered = false;
    std::string answer = screentest::AskChannel(root + "/channel", request, answered);
    EXPECT_TRUE(answered) << "no answer to " << request;
    return answer;
  }
  // The example iris project with its overview template, made by the
  // program without a window at root/work/iris.otp; its path. What the run
  // wrote on standard error goes to the artefacts as name-make-stderr.txt.
  std::string MakeIrisProject(const std::string& name) {
    const std::string examples = std::string(OZ_TEST_DATA_DIR) + "/../../../examples";
    const std::string project = root + "/work/iris.otp";
    const std::string errors = artefacts + "/" + name + "-make-stderr.txt";
    const pid_t maker = screentest::Spawn({OZ_OZMIRA_PROGRAM, "/i", examples + "/iris.csv", "/o", project, "/a",
                                           examples + "/iris_overview.oztemplate", "/Y", "/hide"},
                                          environment, root + "/work", errors);
    EXPECT_EQ(0, screentest::ExitStatus(maker)) << screentest::ReadFile(errors);
    return project;
  }
  // Whether the program still runs; once it has ended, how it ended.
  bool Alive() {
    if (program <= 0) return false;
    int status = 0;
    if (::waitpid(program, &status, WNOHANG) != program) return true;
    program = -1;
    ended = WIFSIGNALED(status) ? "by signal " + std::to_string(WTERMSIG(status))
                                : "with status " + std::to_string(WEXITSTATUS(status));
    return false;
  }
  // The program's shown top-level windows' titles.
  std::vector<std::string> TopLevels() {
    std::vector<std::string> titles;
    std::istringstream lines(Ask("toplevels"));
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("top\t", 0) == 0) titles.push_back(line.substr(4));
    return titles;
  }
  // openbox on the screen. The X server starts over when the last client
  // of an earlier run leaves; a window manager that could not open it ends
  // at once and is started again.
  void TakeTheScreen() {
    int starts = 0;
    ASSERT_TRUE(screentest::AskUntil([&] {
      if (windowManager <= 0 || ::waitpid(windowManager, nullptr, WNOHANG) != 0) {
        if (starts++ >= 10) return false;
        windowManager = screentest::Spawn({"openbox", "--sm-disable"}, environment, root, artefacts + "/openbox.txt");
        return false;
      }
      return screentest::CommandOutput("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
    })) << "openbox did not take the screen";
  }

  std::string root, artefacts, err, mainWindow, ended;
  std::vector<std::string> environment;
  pid_t program = -1, windowManager = -1;
};
