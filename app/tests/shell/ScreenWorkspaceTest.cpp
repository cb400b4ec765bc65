// The program on a real (virtual) X server with a project open: the ribbon's
// tab row shows the captions of the report workspace's four tabs in the
// caption colour; a real click on the Plots and Spreadsheets button shows
// the plots workspace (a fifth tab, Tools), and a real click on the Report
// tab goes back to the report workspace. Without a display, xdotool, import
// or the closing script's interpreter the test skips; CI runs it under
// xvfb-run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/project/ProjectObjectSupport.h"
#include "app/tests/shell/ScreenShot.h"
#include "app/tests/shell/ScreenTestSupport.h"

namespace {

using screentest::HasProgram;

using screentest::WindowShot;

class OzmiraScreenWorkspaceTest : public projectobjecttest::ProjectFolderTest {
protected:
  void TearDown() override {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, nullptr, 0);
    }
    projectobjecttest::ProjectFolderTest::TearDown();
  }

  // Starts ozmira on path in private folders; the id of its visible frame.
  std::string Start(const std::string& path) {
    for (const char* sub : {"/config", "/data", "/tmp"}) std::filesystem::create_directories(folder + "/run" + sub);
    const std::string program = OZ_OZMIRA_PROGRAM;
    const std::string config = "XDG_CONFIG_HOME=" + folder + "/run/config";
    const std::string data = "XDG_DATA_HOME=" + folder + "/run/data";
    const std::string tmp = "TMPDIR=" + folder + "/run/tmp";
    const std::string err = folder + "/run/stderr.txt";
    m_pid = ::fork();
    if (m_pid == 0) {
      ::putenv(const_cast<char*>(config.c_str()));
      ::putenv(const_cast<char*>(data.c_str()));
      ::putenv(const_cast<char*>(tmp.c_str()));
      if (std::freopen(err.c_str(), "w", stderr) == nullptr) ::_exit(126);
      ::execl(program.c_str(), program.c_str(), path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // xdotool waits until the window is there; the cap only ends a test
    // whose program never showed it.
    return screentest::CommandOutput("timeout 120 xdotool search --sync --onlyvisible --name 'Ozmira' | head -1");
  }

  // Screenshots of the window until check holds (the program draws when its
  // loop lets it); false when a minute of shots never showed it.
  bool ShotUntil(const std::string& window, const std::function<bool(const WindowShot&)>& check) {
    const std::string path = folder + "/shot.png";
    return screentest::AskUntil([&] { return shot.Take(window, path) && check(shot); });
  }

  // The tab row's caption runs (the top 24 rows of the ribbon), after the
  // application button's ("File") at the row's left.
  static std::vector<std::pair<int, int>> TabCaptions(const WindowShot& s) {
    std::vector<std::pair<int, int>> runs = s.InkRuns(3, 22, 9);
    if (!runs.empty()) runs.erase(runs.begin());
    return runs;
  }

  void Click(const std::string& window, int x, int y) {
    ASSERT_EQ(0, std::system(("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                              std::to_string(y) + " click 1")
                                 .c_str()));
  }

  int Close(const std::string& window) {
    const std::string script = std::string(OZ_TEST_DATA_DIR) + "/../tools/close_window.py";
    EXPECT_EQ(0, std::system(("/usr/bin/python3 " + script + " " + window).c_str()));
    int status = -1;
    if (::waitpid(m_pid, &status, 0) != m_pid || !WIFEXITED(status)) return -1;
    m_pid = -1;
    return WEXITSTATUS(status);
  }

  WindowShot shot;

private:
  pid_t m_pid = -1;
};

TEST_F(OzmiraScreenWorkspaceTest, TheTabRowShowsTheWorkspacesTabsAndTheirCaptionsSwitchIt) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
  if (!HasProgram("xdotool") || !HasProgram("import") || !HasProgram("/usr/bin/python3"))
    GTEST_SKIP() << "xdotool, import or python3 is missing";
  const std::string path = folder + "/run.otp";
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(path));
  const std::string window = Start(path);
  ASSERT_FALSE(window.empty()) << "no window of the program appeared";

  // The report workspace: Report, Model, Predictions, Plots and
  // Spreadsheets, the last caption the widest, in dark caption ink on the
  // light tab row.
  ASSERT_TRUE(ShotUntil(window, [](const WindowShot& s) { return TabCaptions(s).size() == 4; }))
      << TabCaptions(shot).size() << " captions";
  std::vector<std::pair<int, int>> tabs = TabCaptions(shot);
  for (std::size_t i = 1; i < tabs.size(); ++i) EXPECT_LT(tabs[i - 1].second, tabs[i].first);
  for (std::size_t i = 0; i + 1 < tabs.size(); ++i)
    EXPECT_GT(tabs[3].second - tabs[3].first, tabs[i].second - tabs[i].first);
  int darkest = 765, lightest = 0;
  for (int y = 3; y < 22; ++y)
    for (int x = tabs[0].first; x <= tabs[3].second; ++x) {
      darkest = std::min(darkest, WindowShot::Sum(shot.At(x, y)));
      lightest = std::max(lightest, WindowShot::Sum(shot.At(x, y)));
    }
  EXPECT_LT(darkest, 200) << "captions are drawn in a dark colour";
  EXPECT_GT(lightest, 550) << "on a light tab row";

  // The Plots and Spreadsheets button of the report tab's last group: its
  // group may be folded into one button whose popup holds it.
  const std::vector<std::pair<int, int>> groups = shot.InkRuns(70, 86, 9);
  ASSERT_FALSE(groups.empty());
  const int groupX = (groups.back().first + groups.back().second) / 2;
  Click(window, groupX, 78);
  const bool plots = ShotUntil(window, [&](const WindowShot& s) {
    if (TabCaptions(s).size() == 5) return true;
    // The folded group's popup: the button's picture below the ribbon.
    const auto ink = s.InkRuns(140, 185, 3, groups.back().first, groups.back().second + 1);
    if (ink.empty()) return false;
    Click(window, (ink.front().first + ink.back().second) / 2, 165);
    return false;
  });
  ASSERT_TRUE(plots) << TabCaptions(shot).size() << " captions";

  // A click on the Report tab: the report workspace again.
  tabs = TabCaptions(shot);
  Click(window, (tabs[0].first + tabs[0].second) / 2, 12);
  EXPECT_TRUE(ShotUntil(window, [](const WindowShot& s) { return TabCaptions(s).size() == 4; }))
      << TabCaptions(shot).size() << " captions";
  EXPECT_EQ(0, Close(window));
}

}  // namespace
