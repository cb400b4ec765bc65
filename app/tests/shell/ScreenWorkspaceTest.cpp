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
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/project/ProjectObjectSupport.h"
#include "app/tests/shell/ScreenShot.h"
#include "app/tests/shell/ScreenTestSupport.h"
#include "platform/toolkit/docking/DockingPaneManager.h"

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

  // A drag with the left button from (x, y) by (dx, dy) in the window,
  // with a move past the drag threshold on the way.
  void Drag(const std::string& window, int x, int y, int dx, int dy) {
    const auto at = [&](int px, int py) {
      return " mousemove --window " + window + " " + std::to_string(px) + " " + std::to_string(py);
    };
    ASSERT_EQ(0, std::system(("xdotool" + at(x, y) + " mousedown 1" + at(x + dx / 4, y + dy / 4) +
                              at(x + dx / 2, y + dy / 2) + at(x + dx, y + dy) + " mouseup 1")
                                 .c_str()));
  }

  // The docked pane's caption bar in the shot: its left end and middle
  // row (-1 when no row of the window holds the caption's colour).
  static std::pair<int, int> PaneCaption(const WindowShot& s) {
    for (int y = 0; y < s.height; ++y) {
      int run = 0;
      for (int x = 0; x < s.width; ++x) {
        run = s.At(x, y) == kCaptionColour ? run + 1 : 0;
        if (run == 40) return {x - 39, y + kCaptionMiddle};
      }
    }
    return {-1, -1};
  }
  // The caption's colour, and how far its first row is from its middle.
  static constexpr std::uint32_t kCaptionColour = 0x4D6082;
  static constexpr int kCaptionMiddle = 10;

  std::string StderrText() const {
    std::ifstream in(folder + "/run/stderr.txt");
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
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

  // The plots workspace shows the Settings and Find panes docked at the
  // right, their caption in the caption colour.
  ASSERT_TRUE(ShotUntil(window, [](const WindowShot& s) { return PaneCaption(s).first > 0; })) << "no pane caption";
  const auto caption = PaneCaption(shot);
  // Its splitter (left of the caption) dragged 100 pixels to the left: the
  // pane is 100 pixels wider.
  Drag(window, caption.first - CXTPDockingPaneTabbedContainer::kSplitterSize / 2, caption.second + 200, -100, 0);
  EXPECT_TRUE(ShotUntil(window, [&](const WindowShot& s) { return PaneCaption(s).first == caption.first - 100; }))
      << PaneCaption(shot).first << " instead of " << caption.first - 100;
  // Its caption dragged into the workspace: the pane floats in a frame of
  // its own, titled with its caption, and leaves the edge.
  const auto wide = PaneCaption(shot);
  Drag(window, wide.first + 30, wide.second, -300, 150);
  const std::string mini =
      screentest::CommandOutput("timeout 60 xdotool search --sync --onlyvisible --name '^Settings$' | head -1");
  EXPECT_FALSE(mini.empty()) << "no floating pane";
  EXPECT_TRUE(ShotUntil(window, [&](const WindowShot& s) {
    const auto c = PaneCaption(s);
    return c.first < 0 || c.first < wide.first - 200;
  }));
  // Dragged back by its caption to the right edge: docked there again.
  if (!mini.empty()) {
    const std::string place = screentest::CommandOutput("xdotool getwindowgeometry " + mini);
    const std::string frame = screentest::CommandOutput("xdotool getwindowgeometry " + window);
    EXPECT_FALSE(place.empty()) << frame;
    int miniX = 0, miniY = 0, frameX = 0, frameY = 0;
    std::sscanf(place.substr(place.find("Position:")).c_str(), "Position: %d,%d", &miniX, &miniY);
    std::sscanf(frame.substr(frame.find("Position:")).c_str(), "Position: %d,%d", &frameX, &frameY);
    const int toRightEdge = frameX + shot.width - 8 - (miniX + 30);
    Drag(mini, 30, kCaptionMiddle, toRightEdge, 0);
    EXPECT_TRUE(screentest::AskUntil([&] {
      return screentest::CommandOutput("xdotool search --onlyvisible --name '^Settings$'").empty();
    })) << "the floating pane stayed";
    EXPECT_TRUE(ShotUntil(window, [&](const WindowShot& s) { return PaneCaption(s).first >= wide.first - 2; }))
        << PaneCaption(shot).first;
  }

  // A click on the Report tab: the report workspace again.
  tabs = TabCaptions(shot);
  Click(window, (tabs[0].first + tabs[0].second) / 2, 12);
  EXPECT_TRUE(ShotUntil(window, [](const WindowShot& s) { return TabCaptions(s).size() == 4; }))
      << TabCaptions(shot).size() << " captions";
  EXPECT_EQ(0, Close(window));
  const std::string errors = StderrText();
  EXPECT_EQ(std::string::npos, errors.find("Gtk-CRITICAL")) << errors;
  EXPECT_EQ(std::string::npos, errors.find("Gtk-WARNING")) << errors;
}

}  // namespace
