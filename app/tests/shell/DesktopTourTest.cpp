// The road a new user takes, on a real (virtual) X server with a window
// manager (openbox) and a fresh home folder: the welcome page fills the
// workspace; "Create a new project" shows the create-project page, whose
// "Finish and View Report" asks for data while there is none (Escape
// closes the question), and whose
// browse button opens the GTK file chooser, where the table's path is
// typed; "Finish and View Report" makes and fits the project and shows its
// report with the scores plot picture, found on the screen pixel for pixel;
// "Save as a report" of the File menu writes it as HTML with its pictures;
// Alt+F4 ends the program; started again, the welcome page lists the
// project, and its recent link opens it with its report; closed maximised,
// the window comes back maximised and then at its own size. A project and a
// table given to the program show the report (the project's name in the
// title) and the create-project page; files whose readers ask (a MATLAB
// file, a spectrum, a text file) show their questions: Escape cancels the
// text file's wizard without a word on the page, Alt with a caption's
// marked letter presses its button, and Return finishes it; a table with
// cells that do not fit gets a summary that says what became of each, and
// is offered its own folder. The screenshots stay in the build
// folder (screen-artefacts/desktop-tour, a folder per test). Nothing may
// write a Gtk-CRITICAL or Gtk-WARNING line. A second walk keeps to the
// ribbon while plot and list windows open and close. Without a display or
// the desktop tools the tests skip; CTest runs them as
// app_tests.xvfb_desktop.
#include <gtest/gtest.h>
#include <locale.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/shell/ProjectScores.h"
#include "app/tests/shell/ScreenShot.h"
#include "app/tests/shell/ScreenTestSupport.h"
#include "platform/window/CTreeCtrl.h"

namespace {

// The title of the program's About box ("About %s" with its name).
std::string AboutTitle(const std::string& program) { return "About " + program; }

struct RibbonSight;
struct TourCamera;

using screentest::AskUntil;
using screentest::Box;
using screentest::CommandOutput;
using screentest::HasProgram;
using screentest::WindowShot;

constexpr std::uint32_t kPageBackground = 0xFFFFFF;

using screentest::ReadFile;

// Where a window lies on the screen (xwininfo's absolute corner and size).
Box WindowBox(const std::string& window) {
  const std::string info = CommandOutput("xwininfo -id " + window);
  auto number = [&info](const std::string& label) {
    const std::size_t at = info.find(label);
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + label.size());
  };
  Box box;
  box.left = number("Absolute upper-left X:");
  box.top = number("Absolute upper-left Y:");
  box.right = box.left + number("Width:") - 1;
  box.bottom = box.top + number("Height:") - 1;
  return box;
}

// The command that asks the window manager to maximise a window ("on") or
// to give it its own size ("off"), as the title bar's button does; the
// window's id and the word follow.
std::string MaximiseCommand() {
  return "/usr/bin/python3 " + std::string(OZ_TEST_DATA_DIR) + "/../tools/maximise_window.py ";
}

// Whether the window manager holds the window maximised both ways.
bool IsMaximised(const std::string& window) {
  const std::string state = CommandOutput("xprop -id " + window + " _NET_WM_STATE");
  return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
         state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
}

// The HTML of each page the program's HTML views show, in the test
// channel's order (a "page" line, its handle and whether it shows, then
// its "html" line).
std::vector<std::string> ShownPagesHtml(const std::string& channel) {
  bool answered = false;
  std::istringstream lines(screentest::AskChannel(channel, "pages", answered));
  std::vector<std::string> html;
  bool shown = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("page\t", 0) == 0) {
      const std::size_t handleEnd = line.find('\t', 5);
      shown = handleEnd != std::string::npos && line.compare(handleEnd + 1, 2, "1\t") == 0;
    } else if (shown && line.rfind("html\t", 0) == 0) {
      html.push_back(line.substr(5));
    }
  }
  return html;
}

// The file chooser the program shows, as the test channel reads its
// widgets (by their types: its labels follow the user's language).
struct ChooserSight {
  bool found = false;
  bool locationShown = false, searchShown = false;
  std::string location, search, focus, folder;
};
ChooserSight ShownChooser(const std::string& channel) {
  bool answered = false;
  std::istringstream lines(screentest::AskChannel(channel, "choosers", answered));
  ChooserSight sight;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (fields.size() < 8 || fields[0] != "chooser") continue;
    sight.found = true;
    sight.locationShown = fields[2] == "1";
    sight.location = fields[3];
    sight.searchShown = fields[4] == "1";
    sight.search = fields[5];
    sight.focus = fields[6];
    sight.folder = fields[7];
  }
  return sight;
}
std::string DescribedChooser(const ChooserSight& c) {
  if (!c.found) return "no file chooser";
  return "location entry " + std::string(c.locationShown ? "shown" : "hidden") + " holding \"" + c.location +
         "\", search entry " + (c.searchShown ? "shown" : "hidden") + " holding \"" + c.search + "\", focus in " +
         c.focus + ", showing " + c.folder;
}

// The application the shown create-project page names ("Application:
// NAME"), as the test channel reads the page; "" when none is shown.
std::string NamedApplication(const std::string& channel) {
  for (const std::string& line : ShownPagesHtml(channel)) {
    const std::size_t at = line.find("id=\"SelectedApplication\"");
    const std::size_t start = at == std::string::npos ? at : line.find('>', at);
    if (start != std::string::npos) return line.substr(start + 1, line.find('<', start) - start - 1);
  }
  return std::string();
}

// Whether the shown page's application objectives' block (from its first
// objective button's heading on) offers the example package's two
// templates, "Flower Overview (PCA)" before "Species Differences
// (PLS-DA)", and no more; the block read goes to objectives.
bool PageOffersTheExample(const std::string& channel, std::string& objectives) {
  for (const std::string& line : ShownPagesHtml(channel)) {
    const std::size_t block = line.find("id=\"CustomApplicationObjectivesBlock\"");
    if (block == std::string::npos) continue;
    objectives = line.substr(block, line.find("id=\"CustomObjectiveBlock\"", block) - block);
    const std::size_t overview = objectives.find("Flower Overview"), species = objectives.find("Species Differences");
    return overview != std::string::npos && species != std::string::npos && overview < species &&
           objectives.find("(PCA)", overview) < species && objectives.find("(PLS-DA)", species) != std::string::npos &&
           objectives.find("id=\"Objective1\"") != std::string::npos &&
           objectives.find("id=\"Objective2\"") == std::string::npos;
  }
  return false;
}

// The screen box of the shown dialog control `id` as the test channel's
// dialogs place it, or with row >= 0 that of its row `row` (a list's
// item); an empty box while it is not shown. The channel's answer goes to
// dialogs.
CRect ShownControlBox(const std::string& channel, int id, int row, std::string& dialogs) {
  bool answered = false;
  dialogs = screentest::AskChannel(channel, "dialogs", answered);
  std::istringstream lines(dialogs);
  bool inControl = false;
  int x = 0, y = 0;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> f;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) f.push_back(cell);
    if (f.size() >= 11 && f[0] == "win") {
      inControl = f[3] == std::to_string(id) && f[5] == "1" && f[6] == "1";
      if (!inControl) continue;
      x = std::stoi(f[7]), y = std::stoi(f[8]);
      if (row < 0) return CRect(CPoint(x, y), CSize(std::stoi(f[9]), std::stoi(f[10])));
    } else if (inControl && row >= 0 && f.size() >= 6 && f[0] == "itembox" && f[1] == std::to_string(row)) {
      return CRect(CPoint(x + std::stoi(f[2]), y + std::stoi(f[3])), CSize(std::stoi(f[4]), std::stoi(f[5])));
    }
  }
  return CRect();
}

// The application (File) button at the left end of the tab row of the
// window's client area in a screen shot: its caption is the row's first
// ink; its frame the first pixels clearly darker than its face left of
// and below the caption. An empty box when it is not seen.
Box ApplicationButton(const WindowShot& s, const Box& window) {
  Box button;
  const std::vector<std::pair<int, int>> lines =
      s.InkLines(Box{window.left, window.top, window.right, std::min(window.bottom, window.top + 200)}, 3);
  if (lines.empty()) return button;
  const std::vector<std::pair<int, int>> captions =
      s.InkRuns(lines[0].first, lines[0].second + 1, 9, window.left, window.right + 1);
  if (captions.empty() || captions[0].first - 3 <= window.left) return button;
  const int x = captions[0].first - 2, y = (lines[0].first + lines[0].second) / 2;
  const int face = WindowShot::Sum(s.At(x, y));
  auto frame = [&](int px, int py) { return WindowShot::Sum(s.At(px, py)) < face - 60; };
  int left = x, bottom = lines[0].second + 1;
  while (left > window.left && !frame(left, y)) --left;
  while (bottom < window.bottom && !frame(x, bottom)) ++bottom;
  int top = lines[0].first - 1;
  while (top > window.top && !frame(x, top)) --top;
  if (left <= window.left || bottom >= window.bottom) return button;
  button.left = left;
  button.top = top;
  button.right = captions[0].second;
  button.bottom = bottom;
  return button;
}

// The box of the pixels that differ between two shots of one size inside
// within.
Box ChangedBoxWithin(const WindowShot& before, const WindowShot& after, const Box& within) {
  Box box{after.width, after.height, -1, -1};
  for (int y = std::max(0, within.top); y <= std::min(after.height - 1, within.bottom); ++y)
    for (int x = std::max(0, within.left); x <= std::min(after.width - 1, within.right); ++x)
      if (after.At(x, y) != before.At(x, y)) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

// The same from row top down.
Box ChangedBox(const WindowShot& before, const WindowShot& after, int top) {
  return ChangedBoxWithin(before, after, Box{0, top, after.width - 1, after.height - 1});
}

class OzmiraDesktopTour : public ::testing::Test {
protected:
  void SetUp() override {
    // Skipped before touching the artefacts: the tour's run under its own
    // server may be writing them at the same time.
    if (const std::string why = screentest::WhyNoDesktop({"openbox", "xdotool", "xwininfo", "xprop", "import"}); !why.empty()) GTEST_SKIP() << why;
    std::string pattern = (std::filesystem::temp_directory_path() / "oztour-XXXXXX").string();
    ASSERT_NE(nullptr, ::mkdtemp(pattern.data()));
    root = pattern;
    for (const char* sub : {"/home", "/config", "/data", "/cache", "/tmp", "/work"})
      std::filesystem::create_directories(root + sub);
    environment = {"HOME=" + root + "/home",         "XDG_CONFIG_HOME=" + root + "/config",
                   "XDG_DATA_HOME=" + root + "/data", "XDG_CACHE_HOME=" + root + "/cache",
                   "TMPDIR=" + root + "/tmp"};
    artefacts = std::string(OZ_SCREEN_ARTEFACTS) + "/desktop-tour/" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(artefacts);
    std::filesystem::create_directories(artefacts);
  }
  void TearDown() override {
    screentest::EndProcesses({program, windowManager});
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  // Runs argv in the tour's folders, its standard error to errPath; the
  // process id.
  pid_t Spawn(const std::vector<std::string>& argv, const std::string& errPath) {
    return screentest::Spawn(argv, environment, root + "/work", errPath);
  }
  int Wait(pid_t& pid) {
    // Bounded: a program that never ends fails its step and is killed.
    const int status = screentest::ExitStatus(pid);
    pid = -1;
    return status;
  }
  // The visible window whose whole title is title (xdotool waits for it;
  // the cap only ends a run that never shows it).
  static std::string WindowTitled(const std::string& title) {
    return screentest::VisibleWindowNamed("^" + title + "$");
  }
  // The program's shown windows titled "Ozmira": its questions and, once
  // they are answered, its main window, each a window of its own.
  static std::vector<std::string> ProgramWindows() {
    std::vector<std::string> ids;
    std::istringstream lines(CommandOutput("xdotool search --onlyvisible --name '^Ozmira$' 2>/dev/null"));
    for (std::string id; std::getline(lines, id);)
      if (!id.empty()) ids.push_back(id);
    return ids;
  }
  // After the program's questions (answered, their windows given): its
  // main window, the one wide window of that title, at the screen's top
  // left shows the welcome page and takes Ctrl+N, which asks which
  // application ("Select Application"), and Ctrl+O, which opens the file
  // chooser ("Open"), at once; then it closes with Alt+F4. The shots are
  // named from prefix.
  void ExpectTheFileKeysLive(const std::vector<std::string>& questions, const std::string& err, const std::string& prefix) {
    std::string window;
    EXPECT_TRUE(AskUntil([&] {
      for (const std::string& id : ProgramWindows())
        if (std::find(questions.begin(), questions.end(), id) == questions.end() && WindowBox(id).Width() >= 600)
          window = id;
      return !window.empty();
    })) << "no main window after the questions";
    ASSERT_FALSE(window.empty());
    ASSERT_EQ(0, std::system(("xdotool windowmove --sync " + window + " 0 0 windowsize --sync " + window + " 1280 960")
                                 .c_str()));
    EXPECT_TRUE(Shot(prefix + "3-welcome", [&] { return PageLines(Page(WindowBox(window))).size() >= 4; }));
    // Ctrl+N before any menu asks for the application; Ctrl+O opens the
    // file chooser. Each window is closed with Escape before the next key.
    const struct {
      const char *keys, *name, *title, *shot;
    } asks[] = {{"ctrl+n", "Ctrl+N", "Select Application", "4-ctrl-n"}, {"ctrl+o", "Ctrl+O", "Open", "5-ctrl-o"}};
    for (const auto& ask : asks) {
      const std::string pattern = std::string("^") + ask.title + "$";
      ASSERT_NO_FATAL_FAILURE(Key(window, ask.keys));
      // Waited for as long as the program lives (the cap only ends a hang).
      const std::string shown = screentest::VisibleWindowNamed(pattern, program);
      EXPECT_FALSE(shown.empty()) << ask.name << " did nothing: " << ReadFile(err);
      EXPECT_TRUE(Shot(prefix + ask.shot, [] { return true; }));
      if (shown.empty()) continue;
      ASSERT_NO_FATAL_FAILURE(Key(shown, "Escape"));
      EXPECT_TRUE(AskUntil([&] {
        return CommandOutput("xdotool search --onlyvisible --name '" + pattern + "' 2>/dev/null").empty();
      })) << ask.title << " stayed after Escape";
    }
    ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
    EXPECT_EQ(0, Wait(program));
    ExpectNoGtkComplaints(err);
  }
  // A screenshot of the whole screen kept as name.png, retaken until check
  // holds of it.
  bool Shot(const std::string& name, const std::function<bool()>& check) {
    const std::string path = artefacts + "/" + name + ".png";
    return AskUntil([&] { return screen.Take("root", path, true) && check(); });
  }
  // The status bar of the window in the last shot drawn whole at the
  // window's width: its right half, but for the grip's corner, is the
  // bar's face alone (no grip or field edge left where a narrower bar
  // ended). The count of pixels other than the face.
  int StrayStatusBarPixels(const Box& frame) const {
    const int middle = frame.left + frame.Width() / 2;
    int stray = 0;
    for (int y = frame.bottom - 16; y <= frame.bottom - 4; ++y)
      for (int x = middle; x < frame.right - 40; ++x) stray += screen.At(x, y) != screen.At(middle - 1, y);
    return stray;
  }
  // The welcome page: the box of its white background inside the window.
  Box Page(const Box& window) const { return screen.MostlyOf(kPageBackground, window); }
  // The page fills the workspace: the whole width of the window, and its
  // height but for the bars above (tab row, page tabs) and below (status).
  static bool FillsWorkspace(const Box& page, const Box& window) {
    return page.Width() >= window.Width() - 12 && page.Height() >= window.Height() - 220 &&
           page.bottom >= window.bottom - 60;
  }
  // The page's lines of text (headings and links).
  std::vector<std::pair<int, int>> PageLines(const Box& page) const { return screen.LineRuns(page, kPageBackground, 3); }
  static void Key(const std::string& window, const std::string& keys) {
    ASSERT_EQ(0, std::system(("xdotool windowactivate --sync " + window + " key --clearmodifiers " + keys).c_str()))
        << keys;
  }
  void ExpectNoGtkComplaints(const std::string& errPath) {
    std::istringstream lines(ReadFile(errPath));
    for (std::string line; std::getline(lines, line);) {
      EXPECT_EQ(std::string::npos, line.find("Gtk-CRITICAL")) << errPath << ": " << line;
      EXPECT_EQ(std::string::npos, line.find("Gtk-WARNING")) << errPath << ": " << line;
    }
  }

  // The example's project opened by the program, its window at the
  // screen's top left, 1,280 by 960 pixels.
  // made runs once the project is made, before the program opens it.
  void OpenTheExampleProject(const std::string& ozmira, const std::string& project, const std::string& err,
                             std::string& window, const std::function<void()>& made = nullptr) {
    ASSERT_NO_FATAL_FAILURE(MakeProjectAndTakeTheScreen(ozmira, project));
    if (made) {
      ASSERT_NO_FATAL_FAILURE(made());
    }
    ASSERT_NO_FATAL_FAILURE(StartAndPlace({ozmira, project}, err, "Ozmira - iris", window));
  }

  // The program started with argv, its window (titled title) at the
  // screen's top left, 1,280 by 960 pixels.
  void StartAndPlace(const std::vector<std::string>& argv, const std::string& err, const std::string& title,
                     std::string& window) {
    program = Spawn(argv, err);
    window = WindowTitled(title);
    ASSERT_FALSE(window.empty()) << ReadFile(err);
    ASSERT_EQ(0, std::system(("xdotool windowmove --sync " + window + " 0 0 windowsize --sync " + window + " 1280 960")
                                 .c_str()));
  }

  // The project a user would have made from the shipped table, and the
  // window manager on the screen.
  void MakeProjectAndTakeTheScreen(const std::string& ozmira, const std::string& project) {
    const std::string examples = std::string(OZ_TEST_DATA_DIR) + "/../../../examples";
    pid_t maker = Spawn({ozmira, "/i", examples + "/iris.csv", "/o", project, "/a",
                         examples + "/iris_overview.oztemplate", "/Y", "/hide"},
                        artefacts + "/make-stderr.txt");
    ASSERT_EQ(0, Wait(maker)) << ReadFile(artefacts + "/make-stderr.txt");
    ASSERT_TRUE(std::filesystem::exists(project));
    ASSERT_NO_FATAL_FAILURE(TakeTheScreen());
  }
  void TakeTheScreen() {
    // The X server starts over when its last client leaves (the previous
    // case's program and window manager); a window manager started while
    // it does cannot open the display and ends at once, so it is started
    // again until it holds the screen.
    int starts = 0;
    auto start = [&] {
      windowManager = Spawn({"openbox", "--sm-disable"}, artefacts + "/openbox-stderr.txt");
      ++starts;
    };
    start();
    ASSERT_TRUE(AskUntil([&] {
      if (starts < 10 && screentest::HasEnded(windowManager)) {
        Wait(windowManager);
        start();
        return false;
      }
      return CommandOutput("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
    })) << "openbox did not take the screen (" << starts << " starts): " << ReadFile(artefacts + "/openbox-stderr.txt");
  }
  // The create-project page's step numbers, blue discs down its left
  // edge: their rows from the top, as the screen last taken shows them.
  std::vector<std::pair<int, int>> StepDiscs(const Box& page) const {
    auto blueRow = [&](int y) {
      for (int x = page.left; x < std::min(page.right, page.left + 80); ++x) {
        const std::uint32_t p = screen.At(x, y);
        const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF), b = static_cast<int>(p & 0xFF);
        if (b > 170 && r < 110 && g > 110 && g < 180) return true;
      }
      return false;
    };
    std::vector<std::pair<int, int>> discs;
    for (int y = page.top; y <= page.bottom; ++y) {
      if (!blueRow(y)) continue;
      if (discs.empty() || y > discs.back().second + 3) discs.push_back({y, y});
      discs.back().second = y;
    }
    std::erase_if(discs, [](const std::pair<int, int>& disc) { return disc.second - disc.first < 30; });
    return discs;
  }
  // The objective buttons' pictures between the page's second step disc
  // and its third: squares filled with the page's light blue (the chosen
  // one's with its blue); runs of columns that hold them, one per button.
  std::vector<std::pair<int, int>> ObjectivePictures(const Box& page, const std::vector<std::pair<int, int>>& discs) const {
    std::vector<std::pair<int, int>> runs;
    if (discs.size() < 3) return runs;
    for (int x = page.left + 90; x <= page.right; ++x) {
      bool picture = false;
      for (int y = discs[1].second + 1; y < discs[2].first && !picture; ++y)
        picture = screen.At(x, y) == 0xEAF2FD || screen.At(x, y) == 0x3E93D0;
      if (!picture) continue;
      if (runs.empty() || x > runs.back().second + 8) runs.push_back({x, x});
      runs.back().second = x;
    }
    return runs;
  }
  // The context menu at (x, y) on the screen, its entries then chosen with
  // keys: a right click there, and the keys once the menu shows (the screen
  // changed over a menu's worth of pixels; the shot kept as shotName). A
  // fixed pause before the keys was overrun on a busy machine, and the
  // keys went to the window below.
  void ChooseFromContextMenu(int x, int y, const std::string& keys, const std::string& shotName) {
    ASSERT_TRUE(screen.Take("root", artefacts + "/" + shotName + "-before.png"));
    const WindowShot before = screen;
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 3")
                                 .c_str()));
    ASSERT_TRUE(Shot(shotName, [&] { return screen.ChangedPixels(before) > 5000; }))
        << "no context menu at " << x << "," << y;
    ASSERT_EQ(0, std::system(("xdotool key " + keys).c_str())) << keys;
  }
  static void ClickAt(int x, int y) {
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 1")
                                 .c_str()))
        << x << "," << y;
  }
  // The create-project page scrolled to its end with the wheel, and a
  // click on "Finish and View Report", the first of the two captions of
  // its last line; shotName names the screenshot of the page's end.
  void FinishTheCreatePage(const std::string& window, const std::string& shotName) {
    const Box createPage = Page(WindowBox(window));
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string((createPage.left + createPage.right) / 2) +
                              " " + std::to_string((createPage.top + createPage.bottom) / 2) + " click --repeat 30 5")
                                 .c_str()));
    std::vector<std::pair<int, int>> finish, endLines;
    EXPECT_TRUE(Shot(shotName, [&] {
      const Box page = Page(WindowBox(window));
      endLines = PageLines(page);
      if (endLines.empty()) return false;
      finish = screen.InkRuns(endLines.back().first, endLines.back().second + 1, 12, page.left, page.right);
      return finish.size() == 2 && endLines.back().first > (page.top + page.bottom) / 2;
    })) << finish.size() << " ink runs in the page's last line";
    ASSERT_FALSE(finish.empty());
    ClickAt((finish.front().first + finish.front().second) / 2, (endLines.back().first + endLines.back().second) / 2);
  }
  // A click on the first words of a line of the page (a link's text).
  void ClickLine(const Box& page, std::pair<int, int> line) {
    const std::vector<std::pair<int, int>> ink = screen.InkRuns(line.first, line.second + 1, 12, page.left, page.right);
    ASSERT_FALSE(ink.empty()) << "no text in the line at " << line.first;
    ClickAt((ink.front().first + ink.front().second) / 2, (line.first + line.second) / 2);
  }
  static void Type(const std::string& window, const std::string& text) {
    ASSERT_EQ(0, std::system(("xdotool windowactivate --sync " + window + " type --delay 20 '" + text + "'").c_str()))
        << text;
  }

  // path typed into the location entry of the program's file chooser
  // (window chooser), Return not yet pressed. The path goes into that entry
  // only: typed before the entry is open and has the keys, it would start
  // the chooser's search instead (or lose its first letters). The chooser
  // is known to the program before Ctrl+L is pressed, the entry is waited
  // for (Ctrl+L pressed again while the chooser has not taken it) and the
  // typed text is waited for. The path is typed from the folder the chooser
  // shows: the entry watches the folder of what it holds to complete it,
  // and the machine's temporary folder, which the tests beside the tour
  // fill and empty all the time, kept the chooser busy for good.
  void TypeIntoChooser(const std::string& chooser, const std::string& path) {
    ChooserSight sight;
    ASSERT_TRUE(AskUntil([&] { return (sight = ShownChooser(channel)).found && !sight.folder.empty(); }))
        << DescribedChooser(sight);
    const std::string typed = std::filesystem::path(path).lexically_relative(sight.folder).string();
    ASSERT_FALSE(typed.empty()) << path << " from " << sight.folder;
    int pressed = 0;
    ASSERT_TRUE(AskUntil([&] {
      sight = ShownChooser(channel);
      if (sight.locationShown && sight.focus == "GtkFileChooserEntry") return true;
      if (pressed % 25 == 0) Key(chooser, "ctrl+l");
      ++pressed;
      return false;
    })) << "Ctrl+L opened no location entry: " << DescribedChooser(sight);
    for (int typing = 0; typing < 3 && sight.location != typed; ++typing) {
      // Typed anew over whatever the entry holds (the chooser offers the
      // name of the file it has selected; keys lost on a busy machine).
      if (!sight.location.empty()) {
        ASSERT_NO_FATAL_FAILURE(Key(chooser, "ctrl+a BackSpace"));
      }
      ASSERT_NO_FATAL_FAILURE(Type(chooser, typed));
      AskUntil([&] { return (sight = ShownChooser(channel)).location == typed; }, 50);
    }
    ASSERT_EQ(typed, sight.location) << DescribedChooser(sight);
    EXPECT_FALSE(sight.searchShown) << DescribedChooser(sight);
  }

  // A text field of a page: the box its frame draws, a rule of one grey
  // at least a third of the page wide (the page's other rules are coloured).
  struct TextField {
    int left = 0, right = -1, top = 0, bottom = -1;
    bool Found() const { return right > left && bottom > top; }
  };
  // A shot (kept as name.png) of a window the program asks in, retaken
  // until it is at least minWidth by minHeight.
  void ExpectAskedIn(const std::string& name, const std::string& asked, int minWidth, int minHeight) {
    Box box;
    EXPECT_TRUE(Shot(name, [&] {
      box = WindowBox(asked);
      return box.Width() >= minWidth && box.Height() >= minHeight;
    })) << name << ": " << box.Width() << " x " << box.Height();
  }
  // A shot (kept as name.png) of the create-project page filling window's
  // workspace, retaken until its data file field shows what is expected.
  void ExpectDataFileField(const std::string& name, const std::string& window, bool pathShown) {
    FieldText seen = FieldText::Missing;
    EXPECT_TRUE(Shot(name, [&] {
      const Box frame = WindowBox(window);
      seen = DataFileField(Page(frame));
      return FillsWorkspace(Page(frame), frame) && seen == (pathShown ? FieldText::Shown : FieldText::Empty);
    })) << name << ": the data file field is " << (seen == FieldText::Missing ? "missing" : seen == FieldText::Empty ? "empty" : "not empty");
  }
  // What the page's first text field (the data file field) shows, read in
  // the last shot: no field, an empty one, or one with text in it.
  enum class FieldText { Missing, Empty, Shown };
  FieldText DataFileField(const Box& page) const {
    const TextField given = FirstTextField(page);
    if (!given.Found()) return FieldText::Missing;
    return screen.InkRuns(given.top + 3, given.bottom - 2, 12, given.left + 3, given.right - 3).empty()
               ? FieldText::Empty
               : FieldText::Shown;
  }
  TextField FirstTextField(const Box& page) const {
    TextField field;
    const int minWidth = page.Width() / 3;
    auto greyRun = [&](int y, int& left, int& right) {
      int run = 0;
      for (int x = page.left; x <= page.right + 1; ++x) {
        const std::uint32_t p = screen.At(x, y);
        const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF), b = static_cast<int>(p & 0xFF);
        const bool grey = x <= page.right && p != kPageBackground && std::max({r, g, b}) - std::min({r, g, b}) < 16 &&
                          p == screen.At(x - 1, y);
        if (grey) {
          ++run;
          continue;
        }
        if (run >= minWidth) {
          left = x - run - 1;
          right = x - 1;
          return true;
        }
        run = 0;
      }
      return false;
    };
    for (int y = page.top; y <= page.bottom; ++y) {
      int left = 0, right = 0;
      if (!greyRun(y, left, right)) continue;
      for (int below = y + 8; below <= std::min(page.bottom, y + 60); ++below) {
        int l = 0, r = 0;
        if (greyRun(below, l, r) && std::abs(l - left) <= 2) {
          field.left = left;
          field.right = right;
          field.top = y;
          field.bottom = below;
          return field;
        }
      }
    }
    return field;
  }
  // The first pixel other than the page's right of a field, along its
  // middle: the button beside it.
  int FirstInkRightOf(const TextField& field) const {
    const int y = (field.top + field.bottom) / 2;
    for (int x = field.right + 2; x < field.right + 80; ++x)
      if (screen.At(x, y) != kPageBackground) return x;
    return -1;
  }

  // A picture the program wrote for a report (PNG files below the tour's
  // temporary and work folders), found on the screen: where its pixels
  // stand, all of those inside page matching.
  struct PictureSight {
    std::string name;
    int left = 0, top = 0, written = 0;
    bool Found() const { return !name.empty(); }
  };
  PictureSight FindReportPicture(const Box& page, double share = 0.15) const {
    PictureSight sight;
    for (const char* folder : {"/tmp", "/work"}) {
      std::error_code ec;
      for (auto it = std::filesystem::recursive_directory_iterator(root + folder, ec);
           !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".png") continue;
        ++sight.written;
        WindowShot picture;
        if (!picture.Load(it->path().string()) || picture.width < 100 || picture.height < 100) continue;
        if (PictureAt(picture, page, sight.left, sight.top, share)) {
          sight.name = it->path().filename().string();
          return sight;
        }
      }
    }
    return sight;
  }
  // Where the picture stands on the screen inside page: every tenth pixel
  // of it that lies inside page (at least a share of the picture) is the
  // screen's, give or take the rounding of colours.
  bool PictureAt(const WindowShot& picture, const Box& page, int& left, int& top, double share) const {
    // The anchor is the picture's first coloured pixel (a point or a line
    // of the plot, rarer on the page than the black of text and frames).
    int ax = -1, ay = -1;
    for (int y = 0; y < picture.height && ax < 0; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const std::uint32_t p = picture.At(x, y);
        const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF), b = static_cast<int>(p & 0xFF);
        if (std::max({r, g, b}) - std::min({r, g, b}) >= 60) {
          ax = x;
          ay = y;
          break;
        }
      }
    if (ax < 0) return false;
    auto close = [](std::uint32_t a, std::uint32_t b) {
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 8) return false;
      return true;
    };
    const std::uint32_t anchor = picture.At(ax, ay);
    for (int sy = page.top; sy <= page.bottom; ++sy)
      for (int sx = page.left; sx <= page.right; ++sx) {
        if (!close(screen.At(sx, sy), anchor)) continue;
        const int ox = sx - ax, oy = sy - ay;
        long inside = 0, same = 0;
        for (int y = 0; y < picture.height; y += 10)
          for (int x = 0; x < picture.width; x += 10) {
            if (ox + x < page.left || ox + x > page.right || oy + y < page.top || oy + y > page.bottom) continue;
            ++inside;
            same += close(screen.At(ox + x, oy + y), picture.At(x, y));
          }
        const long all = static_cast<long>((picture.width + 9) / 10) * ((picture.height + 9) / 10);
        if (inside >= share * all && same == inside) {
          left = ox;
          top = oy;
          return true;
        }
      }
    return false;
  }
  // The report's scores plot on the page, which lies below pageTop: the
  // page may hold a word typed before, which pushes the plot below the
  // window's edge, so a turn of the wheel at a time brings it up.
  bool ReportPictureComesUp(const std::string& window, const std::string& name, PictureSight& sight, int pageTop) {
    return Shot(name, [&] {
      const Box shown = Page(WindowBox(window));
      sight = FindReportPicture(shown);
      if (!sight.Found() && shown.Height() > 100 &&
          std::system(("xdotool mousemove --sync " + std::to_string((shown.left + shown.right) / 2) + " " +
                       std::to_string((shown.top + shown.bottom) / 2) + " click 5")
                          .c_str()) != 0)
        return false;
      return sight.Found() && shown.top >= pageTop;
    });
  }

  // Shots of the window (kept as name.png) until its ribbon is seen whole,
  // in a window of the tours' width, and check holds; ribbon is what the
  // last shot showed.
  bool SeeRibbonUntil(const std::string& window, const std::string& name, RibbonSight& ribbon,
                      const std::function<bool()>& check);
  // Marking, the dataset list's marks and a tool tip in the 3D scores plot
  // shown on the canvas by the camera.
  void MarkAndHoverIn3D(const std::string& window, const Box& canvas, const std::string& canvasId,
                        const TourCamera& camera, const std::vector<double>& t1, const std::vector<double>& t2);
  // The OpenGL plots' settings dialog from the 3D plot's context menu:
  // its pages inside it, and nothing of it left on screen after Cancel.
  void SettingsDialogOf3D(const Box& canvas, const std::string& err, int& firstRowTop);
  // A double click on the 3D plot's x axis arrow beyond the cube opens the
  // settings dialog at the axis node (the tree's second row).
  void AxisSettingsByDoubleClickIn3D(const Box& canvas, const TourCamera& camera, int firstRowTop);
  // The names of the program's shown top-level windows, sorted.
  std::vector<std::string> ShownTopLevelWindows() const {
    std::vector<std::string> names;
    std::istringstream ids(CommandOutput("xdotool search --onlyvisible --pid " + std::to_string(program) + " 2>/dev/null"));
    for (std::string id; std::getline(ids, id);)
      if (!id.empty()) names.push_back(CommandOutput("xdotool getwindowname " + id));
    std::sort(names.begin(), names.end());
    return names;
  }
  // The first shown window of the program whose type is a dialog's; empty
  // when there is none.
  std::string ShownDialogOfTheProgram() const {
    std::istringstream ids(CommandOutput("xdotool search --onlyvisible --pid " + std::to_string(program) + " 2>/dev/null"));
    for (std::string id; std::getline(ids, id);)
      if (!id.empty() &&
          CommandOutput("xprop -id " + id + " _NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG") != std::string::npos)
        return id;
    return {};
  }
  // The program's mapped windows straight under the screen's root, which
  // no window manager frames: its menus and drop-downs while they show.
  static std::vector<Box> ShownMenuWindows() {
    std::vector<Box> shown;
    std::istringstream lines(CommandOutput("xwininfo -root -children 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
      const std::size_t named = line.find("(\"ozmira\"");
      const std::size_t place = line.find(")  ", named == std::string::npos ? 0 : named);
      int width = 0, height = 0, x = 0, y = 0;
      if (named == std::string::npos || place == std::string::npos ||
          std::sscanf(line.c_str() + place + 3, "%dx%d+%d+%d", &width, &height, &x, &y) != 4 || width < 40 || height < 40)
        continue;
      std::istringstream words(line);
      std::string id;
      words >> id;
      if (CommandOutput("xwininfo -id " + id + " 2>/dev/null").find("IsViewable") == std::string::npos) continue;
      shown.push_back(Box{x, y, x + width - 1, y + height - 1});
    }
    return shown;
  }
  // A press of the given button at the screen point (x, y) opens a menu
  // whose top-left corner lies at the point (the model places it from the
  // clicked window's screen rectangle, which must be where the window
  // shows); Escape closes it again.
  void ExpectMenuAtClick(int x, int y, int button, const std::string& what) {
    ExpectMenuAt(x, y, button, x, y, what);
  }
  // The same for a menu whose top-left corner the layout puts at the
  // screen point (cornerX, cornerY) (a header's drop-down below the header).
  void ExpectMenuAt(int x, int y, int button, int cornerX, int cornerY, const std::string& what) {
    // What shows already (a tool tip of the last place the mouse rested)
    // is not the menu.
    const std::vector<Box> before = ShownMenuWindows();
    auto opened = [&before] {
      std::vector<Box> menus;
      for (const Box& w : ShownMenuWindows())
        if (std::none_of(before.begin(), before.end(), [&w](const Box& b) {
              return b.left == w.left && b.top == w.top && b.right == w.right && b.bottom == w.bottom;
            }))
          menus.push_back(w);
      return menus;
    };
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click " +
                              std::to_string(button))
                                 .c_str()));
    std::vector<Box> menus;
    EXPECT_TRUE(AskUntil([&] { return !(menus = opened()).empty(); })) << what << ": no menu opened";
    if (!menus.empty()) {
      EXPECT_NEAR(cornerX, menus.front().left, 3) << what << ": the menu's left edge, clicked at " << x << "," << y;
      EXPECT_NEAR(cornerY, menus.front().top, 3) << what << ": the menu's top edge, clicked at " << x << "," << y;
    }
    ASSERT_EQ(0, std::system("xdotool key --clearmodifiers Escape"));
    EXPECT_TRUE(AskUntil([&] { return opened().empty(); })) << what << ": the menu stays after Escape";
  }
  // The shown windows of the program's child frames (the page, its view
  // and what the view holds) that are not where their models place them
  // on the screen, one "kind id "text": x,y on the screen, x,y of the model"
  // a line; a line saying so when no child frame shows, or when shown
  // names one and the child frame shown has another title.
  std::string ChildFramesAwayFromTheirModels(const std::string& shown = "") const {
    bool answered = false;
    const std::vector<std::vector<std::string>> rows = ChannelWindowRows(answered);
    if (!answered) return "the test channel does not answer\n";
    std::string away;
    int checked = 0, frameDepth = -1;
    for (const std::vector<std::string>& f : rows) {
      const int depth = std::stoi(f[1]);
      if (frameDepth >= 0 && depth <= frameDepth) frameDepth = -1;
      if (depth == 1 && f[4] == "Frame") frameDepth = depth;
      if (frameDepth < 0 || f[6] != "1" || std::stoi(f[9]) <= 0) continue;
      if (depth == 1 && !shown.empty() && f[12] != shown) away += "the child frame \"" + f[12] + "\" shows\n";
      ++checked;
      if (f[7] != f[16] || f[8] != f[17])
        away += f[4] + " " + f[3] + " \"" + f[12] + "\": " + f[7] + "," + f[8] + " on the screen, " + f[16] + "," + f[17] +
                " of the model\n";
    }
    return checked == 0 ? "no shown child frame\n" : away;
  }
  // The test channel's window rows, one field list a window (its "win"
  // lines of all their fields; the places of the screen and of the model
  // are fields 7, 8 and 16, 17).
  std::vector<std::vector<std::string>> ChannelWindowRows(bool& answered) const {
    std::istringstream lines(screentest::AskChannel(channel, "windows", answered));
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> f;
      std::istringstream fields(line);
      for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
      if (f.size() >= 18 && f[0] == "win") rows.push_back(std::move(f));
    }
    return rows;
  }
  // The shown windows of the main frame outside its child frames (the
  // frame's client area itself, the ribbon, the docked panes and what they
  // hold) that are not where their models place them on the screen, one
  // "kind id: x,y on the screen, x,y of the model" a line; a line saying so
  // when no docked pane shows. The status bar is left out: the toolkit
  // shows it below the frame's client area, which the model's holds it in.
  std::string FrameWindowsAwayFromTheirModels() const {
    bool answered = false;
    const std::vector<std::vector<std::string>> rows = ChannelWindowRows(answered);
    if (!answered) return "the test channel does not answer\n";
    std::string away;
    int skipBelow = -1, panes = 0;
    for (const std::vector<std::string>& f : rows) {
      const int depth = std::stoi(f[1]);
      if (skipBelow >= 0 && depth <= skipBelow) skipBelow = -1;
      if (skipBelow >= 0) continue;
      if (depth == 1 && (f[4] == "Frame" || f[4] == "StatusBar")) {
        skipBelow = depth;
        continue;
      }
      if (f[6] != "1" || std::stoi(f[9]) <= 0) continue;
      // A docked pane's form (a pane's own window, below its container).
      if (depth == 2) ++panes;
      if (f[7] != f[16] || f[8] != f[17])
        away += f[4] + " " + f[3] + ": " + f[7] + "," + f[8] + " on the screen, " + f[16] + "," + f[17] + " of the model\n";
    }
    return panes == 0 ? "no docked pane shows\n" + away : away;
  }
  // A screenshot of the window alone kept as name.png, retaken until check
  // holds of it.
  bool WindowShotUntil(const std::string& window, const std::string& name, const std::function<bool()>& check) {
    const std::string path = artefacts + "/" + name + ".png";
    return AskUntil([&] { return screen.Take(window, path, true) && check(); });
  }

  // What the shown ribbon's widgets show, through the test channel: the
  // pages' labels in order, and the tip of the button under the pointer
  // ("id tip").
  struct RibbonShown {
    std::vector<std::string> pages;
    std::string hovered;
  };
  RibbonShown AskRibbon() {
    bool answered = false;
    std::istringstream lines(screentest::AskChannel(channel, "ribbon", answered));
    EXPECT_TRUE(answered) << "the program's test channel did not answer";
    RibbonShown shown;
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> fields;
      std::istringstream cells(line);
      for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
      if (fields.size() == 4 && fields[0] == "page") shown.pages.push_back(fields[3]);
      if (fields.size() == 3 && fields[0] == "hovered") shown.hovered = fields[1] + " " + fields[2];
    }
    return shown;
  }
  // The ribbon's groups and buttons with their places on the screen, as
  // the test channel tells them.
  struct RibbonPlaces {
    struct Group {
      bool folded = false;
      Box box;
    };
    std::vector<std::pair<std::string, Group>> groups;
    std::vector<std::pair<int, Box>> buttons;
  };
  RibbonPlaces AskRibbonPlaces() {
    bool answered = false;
    std::istringstream lines(screentest::AskChannel(channel, "ribbon", answered));
    RibbonPlaces places;
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> f;
      std::istringstream cells(line);
      for (std::string cell; std::getline(cells, cell, '\t');) f.push_back(cell);
      const auto box = [&](std::size_t at) {
        const int x = std::stoi(f[at]), y = std::stoi(f[at + 1]);
        return Box{x, y, x + std::stoi(f[at + 2]) - 1, y + std::stoi(f[at + 3]) - 1};
      };
      if (f.size() == 7 && f[0] == "panel") places.groups.push_back({f[6], {f[1] == "1", box(2)}});
      if (f.size() == 6 && f[0] == "button") places.buttons.push_back({std::stoi(f[1]), box(2)});
    }
    return places;
  }
  // The ribbon's tab, then the group folded into one button, then the
  // command in the group's pop-up: a click on each, as a user does.
  void ChooseFromAFoldedGroup(const std::string& window, std::size_t tab, const std::string& group, int command);
  // The Model tab's "Change objective" drop-down, chosen from with the
  // mouse on the iris project's PCA model: Relationships, then Overview of
  // Data back.
  void ChangeTheObjectiveOnTheRibbonAndClose(const std::string& window, const std::string& project);
  // The pixels of the tab row, in the last shot of the screen, between
  // the last Quick Access button and About (the row's buttons as the test
  // channel places them) other than the row's background, whose colour
  // changes from top to bottom only; -1 when the row's buttons are not
  // both there.
  int StrayTabRowPixels(const Box& frame) {
    bool answered = false;
    std::istringstream lines(screentest::AskChannel(channel, "ribbon", answered));
    const int middle = (frame.left + frame.right) / 2;
    Box gap{frame.left, frame.bottom, frame.right, frame.top};
    bool left = false, right = false;
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> f;
      std::istringstream cells(line);
      for (std::string cell; std::getline(cells, cell, '\t');) f.push_back(cell);
      if (f.size() < 5 || f[0] != "rowbutton") continue;
      const int x = std::stoi(f[1]), y = std::stoi(f[2]), width = std::stoi(f[3]), height = std::stoi(f[4]);
      gap.top = std::min(gap.top, y);
      gap.bottom = std::max(gap.bottom, y + height - 1);
      if (x < middle) {
        left = true;
        gap.left = std::max(gap.left, x + width + 2);
      } else {
        right = true;
        gap.right = std::min(gap.right, x - 3);
      }
    }
    if (!left || !right || gap.right <= gap.left) return -1;
    int stray = 0;
    for (int y = gap.top; y <= gap.bottom; ++y)
      for (int x = gap.left; x < gap.right; ++x) stray += screen.At(x, y) != screen.At(gap.right, y);
    return stray;
  }
  bool ShowsPage(const RibbonShown& shown, const std::string& label) const {
    return std::find(shown.pages.begin(), shown.pages.end(), label) != shown.pages.end();
  }

  std::string root, artefacts, channel;
  // The main window's placement as the program saved it when it closed
  // (flags, show command, minimised and maximised corners, own rectangle).
  std::string SavedPlacement() const {
    const std::string settings = ReadFile(root + "/config/ozmira/HKEY_CURRENT_USER.xml");
    const std::size_t at = settings.find("\"Window Position\"");
    if (at == std::string::npos) return "none";
    const std::size_t from = settings.find('>', at), to = settings.find('<', at);
    return from < to && to != std::string::npos ? settings.substr(from + 1, to - from - 1) : "unreadable";
  }
  std::vector<std::string> environment;
  pid_t program = -1, windowManager = -1;
  WindowShot screen;
};

TEST_F(OzmiraDesktopTour, FromTheWelcomePageToAProjectAndBackToItsRecentLink) {
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  // The user's copy of the shipped table in a folder of their own: the
  // create-project page proposes that folder for the project.
  const std::string table = root + "/work/iris.csv";
  const std::string project = root + "/work/iris.otp";
  std::filesystem::copy_file(std::string(OZ_TEST_DATA_DIR) + "/../../../examples/iris.csv", table);
  ASSERT_NO_FATAL_FAILURE(TakeTheScreen());
  std::string window;
  // The report's page is read back through the test channel.
  channel = root + "/channel";
  std::filesystem::create_directories(channel);
  environment.push_back("OZMIRA_TEST_CHANNEL=" + channel);

  // 1. The first start: the welcome page fills the workspace (a frame made
  // larger, so that the report's pictures show whole later on).
  const std::string firstErr = artefacts + "/first-stderr.txt";
  program = Spawn({ozmira}, firstErr);
  window = WindowTitled("Ozmira");
  ASSERT_FALSE(window.empty()) << ReadFile(firstErr);
  ASSERT_EQ(0, std::system(("xdotool windowmove --sync " + window + " 0 0 windowsize --sync " + window + " 1260 990")
                               .c_str()));
  // xdotool's --sync ends at the first configure that changes the size,
  // which on a busy machine need not be the window manager's last: the size
  // set is waited for itself, as the size the window comes back to later.
  constexpr int kOwnWidth = 1260, kOwnHeight = 990;
  Box frame = WindowBox(window);
  ASSERT_TRUE(AskUntil([&] {
    frame = WindowBox(window);
    return frame.Width() == kOwnWidth && frame.Height() == kOwnHeight;
  })) << "the window stays at " << frame.Width() << "x" << frame.Height() << " where it was set to " << kOwnWidth << "x"
      << kOwnHeight;
  std::vector<std::pair<int, int>> lines;
  EXPECT_TRUE(Shot("1-welcome", [&] {
    frame = WindowBox(window);
    lines = PageLines(Page(frame));
    // Welcome, the two project links, About and Help: no recent projects
    // yet.
    // The File button's row is there too: it comes in after the page on a busy
    // machine and moves the page's lines down.
    return frame.Width() >= 1200 && FillsWorkspace(Page(frame), frame) && lines.size() == 5 &&
           ApplicationButton(screen, frame).Height() > 8;
  })) << "page " << Page(frame).left << "," << Page(frame).top << " " << Page(frame).Width() << "x"
      << Page(frame).Height() << " in window " << frame.left << "," << frame.top << " " << frame.Width() << "x"
      << frame.Height();
  ASSERT_EQ(5u, lines.size());
  // The tab row holds no tabs on the welcome page: between the Quick
  // Access buttons and About it shows its background alone (a scroll
  // arrow of tabs that did not fit the window at its first size stayed
  // there once the tabs had gone).
  int rowStray = -1;
  EXPECT_TRUE(Shot("1-welcome-tab-row", [&] { return (rowStray = StrayTabRowPixels(WindowBox(window))) == 0; }))
      << rowStray << " pixels other than the row's background between the Quick Access buttons and About";
  const Box welcome = Page(frame);
  // The page's top below the window's: the File button's row and the tab
  // row above it.
  const int pageBelowRows = welcome.top - frame.top;

  // 2. "Create a new project", the line below the heading: the
  // create-project page, with its three steps, in place of the welcome page.
  // Its pictures move the rest of the page as they come: the page is read
  // once the steps' numbers, three blue discs left of the steps' headings,
  // are there.
  ASSERT_NO_FATAL_FAILURE(ClickLine(welcome, lines[1]));
  std::size_t pageLines = 0;
  int discs = 0;
  EXPECT_TRUE(Shot("2-create-project-page", [&] {
    frame = WindowBox(window);
    const Box page = Page(frame);
    pageLines = PageLines(page).size();
    discs = screen.ColouredPixels(Box{page.left, page.top, page.left + 75, page.bottom});
    return FillsWorkspace(page, frame) && pageLines >= lines.size() + 3 && discs >= 3 * 1500;
  })) << pageLines << " lines, " << discs << " coloured pixels left of the steps";

  // 2b. "Finish and View Report" (the first of the two buttons of the
  // page's last line) before any data is given asks for it: a dialog of
  // the program; Escape (its Cancel) closes it and the page stays.
  {
    std::vector<std::pair<int, int>> buttons, pageRows;
    ASSERT_TRUE(Shot("2b-finish-without-data", [&] {
      const Box page = Page(WindowBox(window));
      pageRows = PageLines(page);
      if (pageRows.empty()) return false;
      buttons = screen.InkRuns(pageRows.back().first, pageRows.back().second + 1, 12, page.left, page.right);
      return buttons.size() == 2;
    })) << buttons.size() << " ink runs in the empty page's last line";
    ASSERT_NO_FATAL_FAILURE(
        ClickAt((buttons.front().first + buttons.front().second) / 2, (pageRows.back().first + pageRows.back().second) / 2));
    std::string asking;
    ASSERT_TRUE(AskUntil([&] { return !(asking = ShownDialogOfTheProgram()).empty(); }))
        << "Finish without data asked nothing";
    EXPECT_EQ("Ozmira", CommandOutput("xdotool getwindowname " + asking));
    EXPECT_TRUE(Shot("2c-asked-for-data", [] { return true; }));
    ASSERT_NO_FATAL_FAILURE(Key(asking, "Escape"));
    EXPECT_TRUE(AskUntil([&] { return ShownDialogOfTheProgram().empty(); })) << "the question stays after Escape";
    EXPECT_EQ(window, WindowTitled("Ozmira"));
  }

  // 3. The data file's browse button, right of the page's first text field,
  // opens the GTK file chooser; Ctrl+L takes a typed path.
  TextField field;
  ASSERT_TRUE(AskUntil([&] {
    return screen.Take("root", artefacts + "/field.png") && (field = FirstTextField(Page(WindowBox(window)))).Found();
  })) << "no data file field on the create-project page";
  const int browseX = FirstInkRightOf(field);
  ASSERT_GT(browseX, 0) << "no browse button right of the data file field";
  ASSERT_NO_FATAL_FAILURE(ClickAt(browseX + 8, (field.top + field.bottom) / 2));
  std::string chooser = WindowTitled("Open");
  ASSERT_FALSE(chooser.empty()) << "no file chooser appeared";
  // A user without a documents folder is offered the home folder.
  ChooserSight sight;
  ASSERT_TRUE(AskUntil([&] { return (sight = ShownChooser(channel)).found && !sight.folder.empty(); }))
      << DescribedChooser(sight);
  EXPECT_EQ(root + "/home", sight.folder) << DescribedChooser(sight);
  ASSERT_NO_FATAL_FAILURE(TypeIntoChooser(chooser, table));
  EXPECT_TRUE(Shot("3-file-chooser", [] { return true; }));
  ASSERT_NO_FATAL_FAILURE(Key(chooser, "Return"));
  EXPECT_TRUE(AskUntil([] { return CommandOutput("xdotool search --onlyvisible --name '^Open$'").empty(); }));

  // 4. The page has read the table: the field shows its path, and the
  // summary of the table comes below it.
  const std::size_t beforeTable = PageLines(Page(WindowBox(window))).size();
  EXPECT_TRUE(Shot("4-table-read", [&] {
    pageLines = PageLines(Page(WindowBox(window))).size();
    const TextField now = FirstTextField(Page(WindowBox(window)));
    return now.Found() && !screen.InkRuns(now.top + 3, now.bottom - 2, 12, now.left + 3, now.right - 3).empty() &&
           pageLines > beforeTable;
  })) << pageLines << " lines, " << beforeTable << " before the table was read";

  // 4b. The overview is the objective of the table just read, and the
  // page's last line, "Finish and View Report" and "Cancel", lies inside
  // the window below the summaries without a turn of the wheel.
  std::vector<std::pair<int, int>> finishInView;
  EXPECT_TRUE(Shot("4b-finish-in-view", [&] {
    const Box frameNow = WindowBox(window);
    const Box page = Page(frameNow);
    const std::vector<std::pair<int, int>> now = PageLines(page);
    if (now.empty()) return false;
    finishInView = screen.InkRuns(now.back().first, now.back().second + 1, 12, page.left, page.right);
    return finishInView.size() == 2 && now.back().second <= frameNow.bottom &&
           now.back().first > (page.top + page.bottom) / 2;
  })) << finishInView.size() << " ink runs in the page's last line before any scrolling";

  // 5. At the end of the page, "Finish and View Report", the first button of
  // the page's last line, makes the project beside the table, fits its
  // model and shows its report; the title names the project.
  const Box createPage = Page(WindowBox(window));
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string((createPage.left + createPage.right) / 2) +
                            " " + std::to_string((createPage.top + createPage.bottom) / 2) + " click --repeat 30 5")
                               .c_str()));
  std::vector<std::pair<int, int>> finish;
  EXPECT_TRUE(Shot("5-end-of-create-project-page", [&] {
    const Box page = Page(WindowBox(window));
    const std::vector<std::pair<int, int>> now = PageLines(page);
    if (now.empty()) return false;
    finish = screen.InkRuns(now.back().first, now.back().second + 1, 12, page.left, page.right);
    // The last line holds the two buttons and lies in the lower half.
    return finish.size() == 2 && now.back().first > (page.top + page.bottom) / 2;
  })) << finish.size() << " ink runs in the page's last line";
  ASSERT_FALSE(finish.empty());
  const std::vector<std::pair<int, int>> endLines = PageLines(Page(WindowBox(window)));
  ASSERT_NO_FATAL_FAILURE(
      ClickAt((finish.front().first + finish.front().second) / 2, (endLines.back().first + endLines.back().second) / 2));
  EXPECT_EQ(window, WindowTitled("Ozmira - iris"));
  EXPECT_TRUE(AskUntil([&] { return std::filesystem::exists(project); })) << project;

  // 6. The report page shows the model's report: its scores plot picture,
  // pixel for pixel the picture the report wrote, where the page lays it out.
  // The page lays it out below the summary: it comes into view as the page
  // is scrolled down, and shows whole.
  PictureSight shown;
  EXPECT_TRUE(Shot("6-report", [&] {
    shown = FindReportPicture(Page(WindowBox(window)));
    return shown.Found();
  })) << "no picture of the report on the page; pictures written: " << shown.written;
  const Box reportPage = Page(WindowBox(window));
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string((reportPage.left + reportPage.right) / 2) +
                            " " + std::to_string((reportPage.top + reportPage.bottom) / 2) + " click --repeat 5 5")
                               .c_str()));
  PictureSight whole;
  EXPECT_TRUE(Shot("6-report-scrolled", [&] {
    whole = FindReportPicture(Page(WindowBox(window)), 1.0);
    return whole.Found() && whole.name == shown.name && whole.top < shown.top;
  })) << "the scores plot does not show whole once the page is scrolled";

  // 7. Save As, "Save as a report" of the File menu: the GTK save dialog
  // takes a name ending in .htm and the page is written as HTML with its
  // pictures beside it.
  const std::string saved = root + "/work/iris report.htm";
  // The keys that choose in the menu go only once it shows. The menu is
  // nearly as white as the page under it: its eleven captions and its frame
  // change some thousands of pixels, nothing else on the screen moves.
  ASSERT_TRUE(screen.Take("root", artefacts + "/7-before-file-menu.png", true));
  const WindowShot beforeMenu = screen;
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+f"));
  EXPECT_TRUE(Shot("7-file-menu", [&] {
    return screen.ChangedPixels(beforeMenu) > 1500;
  })) << "the File menu did not show";
  // The keys open the menu where a click on the File button does, whatever
  // the pointer's place (over the page, after the scrolling above): its
  // top-left corner at the button's lower left one.
  const Box fileButton = ApplicationButton(beforeMenu, WindowBox(window));
  ASSERT_GT(fileButton.Height(), 8) << "no File button at the left end of the tab row";
  const Box fileMenu = ChangedBox(beforeMenu, screen, fileButton.bottom);
  EXPECT_NEAR(fileMenu.left, fileButton.left, 2) << "the File menu's left edge";
  EXPECT_NEAR(fileMenu.top, fileButton.bottom + 1, 2) << "the File menu's top edge";
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers a"));
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers r"));
  std::string saveDialog = WindowTitled("Save As");
  ASSERT_FALSE(saveDialog.empty()) << "no save dialog appeared";
  ASSERT_NO_FATAL_FAILURE(Key(saveDialog, "ctrl+a"));
  ASSERT_NO_FATAL_FAILURE(Type(saveDialog, saved));
  ASSERT_NO_FATAL_FAILURE(Key(saveDialog, "Return"));
  EXPECT_TRUE(AskUntil([&] { return std::filesystem::exists(saved); })) << saved;
  const std::string html = ReadFile(saved);
  // The page's known texts, its filled values and its pictures, saved
  // into the folder named after the file.
  for (const char* text : {"Scores", "Loadings", "iris"}) EXPECT_NE(std::string::npos, html.find(text)) << text;
  EXPECT_NE(std::string::npos, html.find("iris%20report_files/")) << "the pictures' addresses";
  EXPECT_TRUE(std::filesystem::exists(root + "/work/iris report_files/" + shown.name)) << shown.name;
  std::string lower = html;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(std::string::npos, lower.find("contenteditable=\"true\"")) << "the editor's state is not saved";
  // The report on the screen keeps its pictures after the save: the scores
  // plot is still where the page lays it out.
  PictureSight afterSave;
  EXPECT_TRUE(Shot("7-report-after-save", [&] {
    afterSave = FindReportPicture(Page(WindowBox(window)), 1.0);
    return afterSave.Found() && afterSave.name == whole.name;
  })) << "the report shows no picture after Save as a report";

  // 7b. The Font group's dialog launcher, at the right end of its caption
  // where the test channel places it, opens the font dialog for the
  // report's text (the group drew none); Escape closes it.
  Box launcher{0, 0, -1, -1};
  EXPECT_TRUE(AskUntil([&] {
    bool answered = false;
    std::istringstream lines(screentest::AskChannel(channel, "ribbon", answered));
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> f;
      std::istringstream cells(line);
      for (std::string cell; std::getline(cells, cell, '\t');) f.push_back(cell);
      if (f.size() == 6 && f[0] == "launcher" && f[5] == "Font") {
        const int x = std::stoi(f[1]), y = std::stoi(f[2]);
        launcher = Box{x, y, x + std::stoi(f[3]) - 1, y + std::stoi(f[4]) - 1};
      }
    }
    return launcher.Width() > 0;
  })) << "the Font group shows no dialog launcher";
  if (launcher.Width() > 0) {
    const Box group = WindowBox(window);
    EXPECT_LT(launcher.bottom, group.top + 120) << "the launcher lies below the ribbon's captions";
    ASSERT_NO_FATAL_FAILURE(ClickAt((launcher.left + launcher.right) / 2, (launcher.top + launcher.bottom) / 2));
    const std::string fonts = WindowTitled("Choose font");
    EXPECT_FALSE(fonts.empty()) << "the launcher opened no font dialog";
    if (!fonts.empty()) {
      EXPECT_TRUE(Shot("7b-font-dialog", [] { return true; }));
      ASSERT_NO_FATAL_FAILURE(Key(fonts, "Escape"));
      EXPECT_TRUE(AskUntil([] { return CommandOutput("xdotool search --onlyvisible --name '^Choose font$'").empty(); }))
          << "Escape left the font dialog open";
    }
  }

  // 8. A word typed into the report, at the end of the plain text the page
  // lays out right above the scores plot (the plot's heading, "Scores":
  // no placeholder, which would take no typing), then Alt+F4: the program
  // asks whether to save the changes (a question titled with the program's
  // name) and does not end until it is answered; Yes saves the project and
  // ends it.
  const Box editedPage = Page(WindowBox(window));
  std::pair<int, int> heading{-1, -1};
  for (const std::pair<int, int>& line : PageLines(editedPage))
    if (line.second < afterSave.top) heading = line;
  ASSERT_GT(heading.first, editedPage.top) << "no line of text above the scores plot";
  int headingEnd = -1;
  for (int y = heading.first; y <= heading.second; ++y)
    for (int x = editedPage.left; x < afterSave.left + 400; ++x)
      if (screen.At(x, y) != kPageBackground) headingEnd = std::max(headingEnd, x);
  ASSERT_GT(headingEnd, editedPage.left) << "the heading above the scores plot has no ink";
  ASSERT_NO_FATAL_FAILURE(ClickAt(headingEnd + 3, (heading.first + heading.second) / 2));
  // The typed word's count in the pages the program reads back from the
  // engine (the report's own texts may hold it already).
  const auto typedWords = [&] {
    bool answered = false;
    std::istringstream lines(screentest::AskChannel(channel, "pages", answered));
    EXPECT_TRUE(answered) << "the program's test channel did not answer";
    int words = 0;
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("html\t", 0) == 0)
        for (std::size_t at = line.find("edited"); at != std::string::npos; at = line.find("edited", at + 1)) ++words;
    return words;
  };
  const int wordsBefore = typedWords();
  ASSERT_NO_FATAL_FAILURE(Type(window, " edited"));
  EXPECT_TRUE(Shot("8-typed", [] { return true; }));
  // The keys of the desktop's editors undo and redo the typing in the
  // page: Ctrl+Z takes the word away, Ctrl+Y and Shift+Ctrl+Z bring it
  // back, as the page the program reads back from the engine shows.
  int words = -1;
  EXPECT_TRUE(AskUntil([&] { return (words = typedWords()) == wordsBefore + 1; }))
      << "the typed word is not in the page: " << words << " times, " << wordsBefore << " before";
  struct EditKey {
    const char* keys;
    int words;
  };
  for (const EditKey& k : {EditKey{"ctrl+z", wordsBefore}, EditKey{"ctrl+y", wordsBefore + 1},
                           EditKey{"ctrl+z", wordsBefore}, EditKey{"shift+ctrl+z", wordsBefore + 1}}) {
    ASSERT_NO_FATAL_FAILURE(Key(window, k.keys));
    EXPECT_TRUE(AskUntil([&] { return (words = typedWords()) == k.words; }))
        << k.keys << ": the page holds the typed word " << words << " times, not " << k.words;
  }
  EXPECT_TRUE(Shot("8-typed-again", [] { return true; }));
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  const std::string question = WindowTitled("Ozmira");
  ASSERT_FALSE(question.empty()) << "Alt+F4 after a report edit asked nothing";
  EXPECT_EQ(0, ::kill(program, 0)) << "the program ended before the question was answered";
  EXPECT_TRUE(Shot("8-save-changes", [] { return true; }));
  ASSERT_NO_FATAL_FAILURE(Key(question, "Return"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(firstErr);

  // 9. The second start: the welcome page again, whatever layout the first
  // run saved, with the project as its recent link (the line below the
  // "Recent projects" heading, the fifth of the page); a click on it opens
  // the project with the report it was saved with.
  const std::string secondErr = artefacts + "/second-stderr.txt";
  program = Spawn({ozmira}, secondErr);
  window = WindowTitled("Ozmira");
  ASSERT_FALSE(window.empty()) << ReadFile(secondErr);
  int stray = -1;
  EXPECT_TRUE(Shot("9-welcome-again", [&] {
    frame = WindowBox(window);
    lines = PageLines(Page(frame));
    // The window comes back at the size the first run left it, wider
    // than its first one: its status bar is laid out at that width.
    // The page is read once the frame is laid out whole, two rows above
    // it (the tab row with the File button, then the page tabs): the page
    // first shows without the tab row, a row higher, and a click at a line
    // read then misses the line.
    stray = StrayStatusBarPixels(frame);
    const Box page = Page(frame);
    const std::size_t rowsAbove =
        page.top > frame.top + 1 ? screen.InkLines(Box{frame.left, frame.top, frame.right, page.top - 1}, 3).size() : 0;
    return rowsAbove >= 2 && FillsWorkspace(page, frame) && lines.size() == 7 && stray == 0 &&
           ApplicationButton(screen, frame).Height() > 8;
  })) << lines.size() << " lines; " << stray << " pixels other than the status bar's face in its right half";
  ASSERT_EQ(7u, lines.size());
  Box page = Page(frame);
  ASSERT_NO_FATAL_FAILURE(ClickLine(page, lines[4]));
  // A click that came before the page's links answered is made again, at the
  // line's place read anew: on a busy machine the ribbon's row can come in
  // after the page was first read and move it down. A missed click opens
  // nothing, so the wait for its window is the minute it always was, not
  // the cap of a hung run; the last try waits the whole cap.
  std::string reopened = screentest::VisibleWindowNamed("^Ozmira - iris$", program, 60);
  for (int retry = 0; retry < 2 && reopened.empty(); ++retry) {
    EXPECT_TRUE(Shot("9-welcome-retry", [&] {
      frame = WindowBox(window);
      lines = PageLines(Page(frame));
      return lines.size() == 7 && ApplicationButton(screen, frame).Height() > 8;
    }));
    ASSERT_EQ(7u, lines.size());
    page = Page(frame);
    ASSERT_NO_FATAL_FAILURE(ClickLine(page, lines[4]));
    reopened = retry == 0 ? screentest::VisibleWindowNamed("^Ozmira - iris$", program, 60) : WindowTitled("Ozmira - iris");
  }
  EXPECT_EQ(window, reopened);
  PictureSight again;
  EXPECT_TRUE(ReportPictureComesUp(window, "10-opened-from-recent", again, page.top + 60))
      << "the reopened project's report shows no picture below the ribbon; pictures written: " << again.written;
  // 10. File > Close by the keys (Alt+F, then C once the menu shows): the
  // welcome page is the workspace's one child frame again, no report of
  // the closed project left beside it, and lists the project; its link
  // opens it again for the steps below.
  ASSERT_TRUE(screen.Take("root", artefacts + "/10-before-close.png", true));
  const WindowShot beforeClose = screen;
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+f"));
  EXPECT_TRUE(Shot("10-file-menu", [&] { return screen.ChangedPixels(beforeClose) > 1500; }))
      << "the File menu did not show";
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers c"));
  ASSERT_FALSE(WindowTitled("Ozmira").empty()) << "the title still names the project";
  std::vector<std::string> shownFrames;
  EXPECT_TRUE(Shot("10-closed", [&] {
    bool answered = false;
    shownFrames.clear();
    // Each child frame the program shows has its tab in the row above the
    // page, whether or not its page is the one in front.
    for (const std::vector<std::string>& f : ChannelWindowRows(answered))
      if (f[1] == "1" && f[4] == "Frame" && f[5] == "1") shownFrames.push_back(f[12]);
    frame = WindowBox(window);
    lines = PageLines(Page(frame));
    return answered && shownFrames == std::vector<std::string>{"Welcome"} && FillsWorkspace(Page(frame), frame) &&
           lines.size() == 7;
  })) << ::testing::PrintToString(shownFrames) << " shown; " << lines.size() << " lines on the page";
  ASSERT_EQ(7u, lines.size());
  page = Page(frame);
  ASSERT_NO_FATAL_FAILURE(ClickLine(page, lines[4]));
  EXPECT_EQ(window, WindowTitled("Ozmira - iris"));
  EXPECT_TRUE(ReportPictureComesUp(window, "10-opened-again", again, page.top + 60))
      << "the project opened again shows no picture of its report; pictures written: " << again.written;
  // 10a. Maximised, as the title bar's button does, and closed so. The
  // window stands at the size the first run left it before it is
  // maximised, so that the size it is restored to later is that one and not
  // one the window manager was still applying.
  Box ownSize = WindowBox(window);
  EXPECT_TRUE(AskUntil([&] {
    ownSize = WindowBox(window);
    return !IsMaximised(window) && ownSize.Width() == kOwnWidth && ownSize.Height() == kOwnHeight;
  })) << "the second start shows the window at " << ownSize.Width() << "x" << ownSize.Height() << ", not at the "
      << kOwnWidth << "x" << kOwnHeight << " the first run left it";
  const std::string maximise = MaximiseCommand();
  auto maximised = &IsMaximised;
  ASSERT_EQ(0, std::system((maximise + window + " on").c_str()));
  // The state and then the maximised size itself: the program is closed
  // once the window manager's configure of the maximised window is there.
  ASSERT_TRUE(AskUntil([&] { return maximised(window) && WindowBox(window).Width() >= screen.width - 2; }))
      << "the window manager did not maximise the window";
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(secondErr);

  // 11. The project given to the program: its name in the title. The
  // window comes back maximised, its status bar drawn at the screen's width
  // (no size grip left in it), and at the size it had before once the
  // window manager gives it its own size again.
  const std::string projectErr = artefacts + "/project-stderr.txt";
  program = Spawn({ozmira, project}, projectErr);
  window = WindowTitled("Ozmira - iris");
  ASSERT_FALSE(window.empty()) << ReadFile(projectErr);
  EXPECT_TRUE(AskUntil([&] { return maximised(window); })) << "the window did not come back maximised";
  EXPECT_TRUE(Shot("11-maximised", [&] {
    frame = WindowBox(window);
    stray = StrayStatusBarPixels(frame);
    return frame.Width() >= screen.width - 2 && stray == 0;
  })) << frame.Width() << " wide on a screen of " << screen.width << ", " << stray
      << " pixels other than the status bar's face in its right half";
  ASSERT_EQ(0, std::system((maximise + window + " off").c_str()));
  EXPECT_TRUE(Shot("11-own-size", [&] {
    frame = WindowBox(window);
    stray = StrayStatusBarPixels(frame);
    return !maximised(window) && std::abs(frame.Width() - ownSize.Width()) <= 2 &&
           std::abs(frame.Height() - ownSize.Height()) <= 2 && stray == 0;
  })) << frame.Width() << "x" << frame.Height() << " where it was " << ownSize.Width() << "x" << ownSize.Height()
      << ", " << stray << " stray pixels in the status bar; the placement the last run saved: " << SavedPlacement();
  // 11a. About, the picture at the tab row's right end, over the report's
  // title band, then closed with Escape: the part of the band it covered
  // shows the band's colour again (the report's style sheet's #e8eef6 and
  // its dark title), with no blank white left of the dialog.
  {
    constexpr std::uint32_t kTitleBand = 0xE8EEF6;
    Box band;
    std::pair<int, int> about{-1, -1};
    int tabRow = -1;
    EXPECT_TRUE(Shot("11a-report-before-about", [&] {
      const Box shown = WindowBox(window);
      // Its rows first (those mostly of its colour), then its columns
      // within those rows.
      band = screen.MostlyOf(kTitleBand, shown);
      if (band.Height() > 0) band = screen.MostlyOf(kTitleBand, Box{shown.left, band.top, shown.right, band.bottom});
      const std::vector<std::pair<int, int>> rows =
          screen.InkLines(Box{shown.left, shown.top, shown.right, shown.top + 60}, 3);
      if (rows.empty()) return false;
      const std::vector<std::pair<int, int>> runs =
          screen.InkRuns(rows[0].first, rows[0].second + 1, 9, shown.left, shown.right);
      if (runs.empty()) return false;
      about = runs.back();
      tabRow = (rows[0].first + rows[0].second) / 2;
      return band.Width() > 600 && band.Height() > 60 && about.first > shown.right - 40;
    })) << "band " << band.left << "," << band.top << " " << band.Width() << "x" << band.Height();
    ASSERT_GT(tabRow, 0) << "no About picture at the tab row's end";
    ASSERT_NO_FATAL_FAILURE(ClickAt((about.first + about.second) / 2, tabRow));
    const std::string aboutBox = WindowTitled(AboutTitle("Ozmira"));
    ASSERT_FALSE(aboutBox.empty()) << "About did not open";
    ASSERT_EQ(0, std::system(("xdotool windowmove --sync " + aboutBox + " " + std::to_string(band.left + 200) + " " +
                              std::to_string(band.top + 10))
                                 .c_str()));
    const Box covered = WindowBox(aboutBox);
    // The box is white between its controls, and shows the program's
    // picture (its blue) beside the texts.
    double aboutWhite = 0, aboutBlue = 0;
    EXPECT_TRUE(Shot("11a-about-over-the-band", [&] {
      const Box box = WindowBox(aboutBox);
      const Box inside{box.left + 8, box.top + 30, box.right - 8, box.bottom - 8};
      aboutWhite = screen.ShareOf(0xFFFFFF, inside);
      aboutBlue = 0;
      for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x) {
          const std::uint32_t p = screen.At(x, y);
          const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
          if (b > 120 && b > r + 60 && b > g + 20) aboutBlue += 1;
        }
      aboutBlue /= std::max(1, inside.Width() * inside.Height());
      return box.top <= band.bottom && aboutWhite > 0.5 && aboutBlue > 0.02;
    })) << "the About box: " << aboutWhite << " white, " << aboutBlue << " of the picture's blue";
    // The pointer stays off the page: a pointer over it would have the
    // engine paint anew and hide a part left blank.
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(about.first) + " " + std::to_string(tabRow))
                                 .c_str()));
    ASSERT_NO_FATAL_FAILURE(Key(aboutBox, "Escape"));
    ASSERT_TRUE(AskUntil([] {
      return CommandOutput("xdotool search --onlyvisible --name '^" + AboutTitle("Ozmira") + "$'").empty();
    }));
    const Box under{std::max(covered.left, band.left + 3), std::max(covered.top, band.top + 3),
                    std::min(covered.right, band.right - 3), std::min(covered.bottom, band.bottom - 3)};
    ASSERT_GT(under.Width(), 100);
    ASSERT_GT(under.Height(), 30);
    // Read once the screen has settled (two shots alike): a part left
    // blank stays so until something else has the page painted anew.
    std::vector<std::uint32_t> previous;
    ASSERT_TRUE(Shot("11a-band-after-about", [&] {
      const bool same = screen.pixels == previous;
      previous = screen.pixels;
      return same;
    }));
    const double share = screen.ShareOf(kTitleBand, under), white = screen.ShareOf(kPageBackground, under);
    EXPECT_GT(share, 0.8) << "where About stood over the title band: " << share << " of the band's colour";
    EXPECT_EQ(0.0, white) << "where About stood over the title band: " << white << " white";
  }
  PictureSight fromCommandLine;
  EXPECT_TRUE(ReportPictureComesUp(window, "11-project-from-the-command-line", fromCommandLine, 0));
  // 11b. Nothing was changed since the project was opened: Alt+F4 ends the
  // program without a question. A question is a window of the dialog type
  // (the main window is titled "Ozmira" too, so the title does not tell).
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  std::string asked;
  int status = -1;
  bool ended = false;
  EXPECT_TRUE(AskUntil([&] {
    if (::waitpid(program, &status, WNOHANG) == program) return ended = true;
    asked = ShownDialogOfTheProgram();
    return !asked.empty();
  }));
  EXPECT_TRUE(ended) << "Alt+F4 on a project opened and not changed asked a question: window " << asked;
  if (ended) {
    program = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  } else {
    EXPECT_TRUE(Shot("11b-question", [] { return true; }));
    ASSERT_NO_FATAL_FAILURE(Key(asked, "Escape"));
    ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
    if (!(asked = ShownDialogOfTheProgram()).empty()) {
      ASSERT_NO_FATAL_FAILURE(Key(asked, "n"));
    }
    Wait(program);
  }
  ExpectNoGtkComplaints(projectErr);

  // 12. A table given to the program: its create-project page fills the
  // workspace in place of the welcome page, with more lines (the three
  // steps and the objectives) than the welcome page, and has read the
  // table: its path is in the data file field. The page reads it as it
  // loads, with no mouse or key on the screen to show the change. The File
  // button's row is above it as on every start: the page is shown before
  // the main window, and the row must not wait for a resize to come in.
  // The table is a copy in a folder of its own, so that the project its
  // page makes at 12b is a new one and nothing asks to replace it.
  const std::string tableFolder = root + "/work/maximised";
  std::filesystem::create_directories(tableFolder);
  const std::string tableCopy = tableFolder + "/iris.csv";
  std::filesystem::copy_file(table, tableCopy);
  const std::string tableErr = artefacts + "/table-stderr.txt";
  program = Spawn({ozmira, tableCopy}, tableErr);
  window = WindowTitled("Ozmira");
  ASSERT_FALSE(window.empty()) << ReadFile(tableErr);
  bool pathShown = false;
  int tablePageBelowRows = 0;
  EXPECT_TRUE(Shot("12-create-project-page", [&] {
    frame = WindowBox(window);
    pageLines = PageLines(Page(frame)).size();
    pathShown = DataFileField(Page(frame)) == FieldText::Shown;
    tablePageBelowRows = Page(frame).top - frame.top;
    return FillsWorkspace(Page(frame), frame) && pageLines >= 8 && pathShown &&
           std::abs(tablePageBelowRows - pageBelowRows) <= 2;
  })) << pageLines << " lines; the table's path " << (pathShown ? "shown" : "not shown")
      << " in the data file field; the page " << tablePageBelowRows << " px below the window's top, the welcome page "
      << pageBelowRows;

  // 12b. Maximised on that page, whose ribbon is only the File button's
  // row, "Finish and View Report" brings the report with the whole ribbon
  // above it: the report page still reaches down to the status bar, with no
  // band left under it of the ribbon's height. The window has a small size
  // of its own first (a new user's window), which it keeps to come back to.
  ASSERT_EQ(0, std::system(("xdotool windowsize --sync " + window + " 800 600").c_str()));
  EXPECT_TRUE(Shot("12b-own-size-create-project-page", [&] {
    frame = WindowBox(window);
    // At this size the page has its scroll bar at the right.
    const Box page = Page(frame);
    return frame.Width() <= 802 && page.Width() >= frame.Width() - 40 && page.bottom >= frame.bottom - 60;
  })) << "the page does not fill the window at " << frame.Width() << "x" << frame.Height();
  ASSERT_EQ(0, std::system((maximise + window + " on").c_str()));
  ASSERT_TRUE(AskUntil([&] { return maximised(window); })) << "the window manager did not maximise the window";
  std::vector<std::pair<int, int>> maximisedFinish;
  EXPECT_TRUE(Shot("12b-maximised-create-project-page", [&] {
    const Box page = Page(WindowBox(window));
    const std::vector<std::pair<int, int>> now = PageLines(page);
    if (now.empty()) return false;
    maximisedFinish = screen.InkRuns(now.back().first, now.back().second + 1, 12, page.left, page.right);
    frame = WindowBox(window);
    return frame.Width() >= screen.width - 2 && FillsWorkspace(page, frame) && maximisedFinish.size() == 2;
  })) << maximisedFinish.size() << " ink runs in the maximised page's last line";
  ASSERT_EQ(2u, maximisedFinish.size());
  const std::vector<std::pair<int, int>> maximisedLines = PageLines(Page(WindowBox(window)));
  ASSERT_NO_FATAL_FAILURE(ClickAt((maximisedFinish.front().first + maximisedFinish.front().second) / 2,
                                  (maximisedLines.back().first + maximisedLines.back().second) / 2));
  EXPECT_TRUE(AskUntil([&] { return WindowTitled("Ozmira - iris") == window; })) << "no report after Finish";
  Box maximisedReport;
  std::size_t reportLines = 0;
  EXPECT_TRUE(Shot("12b-maximised-report", [&] {
    frame = WindowBox(window);
    maximisedReport = Page(frame);
    reportLines = PageLines(maximisedReport).size();
    // The report written (its summary's lines on the page) before its
    // place is judged: a page still empty fills any box it is given.
    return std::filesystem::exists(tableFolder + "/iris.otp") && reportLines >= 10 &&
           FillsWorkspace(maximisedReport, frame) && maximisedReport.top - frame.top > pageBelowRows + 60;
  })) << "the report page spans " << maximisedReport.top << ".." << maximisedReport.bottom << " in a window of "
      << frame.top << ".." << frame.bottom << ", " << reportLines << " lines on it";
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(tableErr);

  // 13. A MATLAB file of two matrices given to the program: its reader asks
  // which one to import in a window of its own, "Select MATLAB Matrix",
  // with its list and OK and Cancel; Down and Return take the second
  // matrix, and the create-project page then shows the file's path in its
  // data file field.
  const std::string matrices = root + "/work/two.mat";
  {
    auto level4 = [](const std::string& name, std::int32_t rows, std::int32_t columns,
                     const std::vector<double>& values) {
      std::string bytes;
      const std::int32_t header[5] = {0, rows, columns, 0, static_cast<std::int32_t>(name.size() + 1)};
      bytes.append(reinterpret_cast<const char*>(header), sizeof header);
      bytes.append(name.c_str(), name.size() + 1);
      bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
      return bytes;
    };
    std::ofstream(matrices, std::ios::binary) << level4("A", 2, 2, {1, 2, 3, 4})
                                              << level4("B", 3, 2, {5, 6, 7, 8, 9, 10});
  }
  const std::string matErr = artefacts + "/matlab-stderr.txt";
  program = Spawn({ozmira, matrices}, matErr);
  const std::string matrixChooser = WindowTitled("Select MATLAB Matrix");
  ASSERT_FALSE(matrixChooser.empty()) << ReadFile(matErr);
  ExpectAskedIn("13-matlab-matrix-choice", matrixChooser, 200, 120);
  ASSERT_NO_FATAL_FAILURE(Key(matrixChooser, "Down Return"));
  window = WindowTitled("Ozmira");
  ASSERT_FALSE(window.empty()) << ReadFile(matErr);
  ExpectDataFileField("13-create-project-page-of-the-matrix", window, true);
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(matErr);

  // 14. A spectrum file given to the program: its reader shows its import
  // wizard, "Galactic SPC File Import Wizard", before the page reads it;
  // Escape cancels the wizard, and with it the reading: the data file
  // field stays empty.
  const std::string spectrum = root + "/work/one.spc";
  std::filesystem::copy_file(std::string(OZ_TEST_DATA_DIR) + "/../../../fileimport/tests/data/spc/float_single.spc",
                             spectrum);
  const std::string spcErr = artefacts + "/spc-stderr.txt";
  program = Spawn({ozmira, spectrum}, spcErr);
  const std::string wizard = WindowTitled("Galactic SPC File Import Wizard");
  ASSERT_FALSE(wizard.empty()) << ReadFile(spcErr);
  ExpectAskedIn("14-spectral-import-wizard", wizard, 300, 200);
  ASSERT_NO_FATAL_FAILURE(Key(wizard, "Escape"));
  window = WindowTitled("Ozmira");
  ASSERT_FALSE(window.empty()) << ReadFile(spcErr);
  ExpectDataFileField("14-create-project-page-without-the-spectrum", window, false);

  // 15. On the same page, a tab-separated text file typed into the file
  // chooser of the data file's browse button: its reader asks for the
  // delimiter in the "Text Import Wizard", whose one page is its last.
  // Escape cancels it, and the page reports nothing: no line is added and
  // the data file field stays empty. Asked again, Return presses the
  // wizard's Finish (a wizard has no OK button), the wizard goes, and the
  // page shows the text file's path in its data file field.
  const std::string text = root + "/work/names.txt";
  std::ofstream(text) << "Name\tTemp\tPress\nfirst_observation\t20.5\t1.2\nsecond_observation\t21.5\t1.3\n"
                      << "third_observation\t22.0\t1.1\nfourth_observation\t23.5\t1.6\n";
  auto askForTheText = [&](const std::string& shotName) {
    TextField emptyField;
    ASSERT_TRUE(AskUntil([&] {
      return screen.Take("root", artefacts + "/field-" + shotName + ".png") &&
             (emptyField = FirstTextField(Page(WindowBox(window)))).Found();
    })) << "no data file field on the create-project page";
    const int textBrowseX = FirstInkRightOf(emptyField);
    ASSERT_GT(textBrowseX, 0) << "no browse button right of the data file field";
    ASSERT_NO_FATAL_FAILURE(ClickAt(textBrowseX + 8, (emptyField.top + emptyField.bottom) / 2));
    const std::string textChooser = WindowTitled("Open");
    ASSERT_FALSE(textChooser.empty()) << "no file chooser appeared";
    ASSERT_NO_FATAL_FAILURE(TypeIntoChooser(textChooser, text));
    ASSERT_NO_FATAL_FAILURE(Key(textChooser, "Return"));
  };
  auto wizardGone = [] { return CommandOutput("xdotool search --onlyvisible --name '^Text Import Wizard$'").empty(); };
  const std::size_t linesBeforeText = PageLines(Page(WindowBox(window))).size();
  ASSERT_NO_FATAL_FAILURE(askForTheText("15"));
  std::string textWizard = WindowTitled("Text Import Wizard");
  ASSERT_FALSE(textWizard.empty()) << ReadFile(spcErr);
  ASSERT_NO_FATAL_FAILURE(Key(textWizard, "Escape"));
  EXPECT_TRUE(AskUntil(wizardGone)) << "Escape left the text import wizard open";
  std::size_t linesAfterCancel = 0;
  bool fieldStillEmpty = false;
  EXPECT_TRUE(Shot("15-create-project-page-after-the-cancelled-wizard", [&] {
    frame = WindowBox(window);
    linesAfterCancel = PageLines(Page(frame)).size();
    fieldStillEmpty = DataFileField(Page(frame)) == FieldText::Empty;
    return fieldStillEmpty && linesAfterCancel == linesBeforeText;
  })) << linesAfterCancel << " page lines after the cancel, " << linesBeforeText << " before; the field "
      << (fieldStillEmpty ? "empty" : "not empty");
  ASSERT_NO_FATAL_FAILURE(askForTheText("15b"));
  textWizard = WindowTitled("Text Import Wizard");
  ASSERT_FALSE(textWizard.empty()) << ReadFile(spcErr);
  ExpectAskedIn("15-text-import-wizard", textWizard, 300, 200);
  // Alt and a caption's marked letter press its button: Alt+C chooses the
  // comma, and the preview, which no comma splits, changes; Alt+T takes
  // the tab again.
  const Box wizardBox = WindowBox(textWizard);
  WindowShot tabbed;
  ASSERT_TRUE(tabbed.Take("root", artefacts + "/15-wizard-tab.png"));
  auto wizardChanged = [&](const std::string& shotName) {
    return AskUntil([&] {
      WindowShot now;
      if (!now.Take("root", artefacts + "/" + shotName + ".png", true)) return false;
      for (int y = wizardBox.top; y <= wizardBox.bottom; ++y)
        for (int x = wizardBox.left; x <= wizardBox.right; ++x)
          if (now.At(x, y) != tabbed.At(x, y)) return true;
      return false;
    });
  };
  ASSERT_NO_FATAL_FAILURE(Key(textWizard, "alt+c"));
  EXPECT_TRUE(wizardChanged("15-wizard-comma")) << "Alt+C changed nothing in the text import wizard";
  ASSERT_NO_FATAL_FAILURE(Key(textWizard, "alt+t"));
  ASSERT_NO_FATAL_FAILURE(Key(textWizard, "Return"));
  EXPECT_TRUE(AskUntil(wizardGone)) << "Return left the text import wizard open";
  ExpectDataFileField("15-create-project-page-of-the-text", window, true);
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(spcErr);

  // 15. An empty table given to the program: its reader's failure comes in
  // the details dialog, the program's only window, with the stock error
  // icon (a red disc) at the dialog's left, beside the message; Return
  // takes OK and the create-project page follows.
  const std::string empty = root + "/work/empty.csv";
  std::ofstream(empty).flush();
  const std::string emptyErr = artefacts + "/empty-stderr.txt";
  program = Spawn({ozmira, empty}, emptyErr);
  const std::string failure = WindowTitled("Ozmira");
  ASSERT_FALSE(failure.empty()) << ReadFile(emptyErr);
  int errorRed = 0;
  EXPECT_TRUE(Shot("15-read-failure-with-its-icon", [&] {
    const Box box = WindowBox(failure);
    if (box.Width() < 200 || box.Width() > 900) return false;
    errorRed = 0;
    for (int y = box.top; y <= box.bottom; ++y)
      for (int x = box.left; x < box.left + box.Width() / 5; ++x) {
        const std::uint32_t p = screen.At(x, y);
        errorRed += (p >> 16 & 0xFF) > 180 && (p >> 8 & 0xFF) < 40 && (p & 0xFF) < 40;
      }
    return errorRed > 200;
  })) << errorRed << " red pixels at the dialog's left";
  ASSERT_NO_FATAL_FAILURE(Key(failure, "Return"));
  ASSERT_TRUE(AskUntil([&] {
    window = WindowTitled("Ozmira");
    return !window.empty() && window != failure;
  })) << ReadFile(emptyErr);
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(emptyErr);

  // 16. A table with a text in a numeric column, a short row and a long
  // row given to the program: the page's summary names, in red, what the
  // reader did with each, by row and column, and asks for corrections; the
  // Location offered is the table's own folder (not the folder the
  // projects above went to).
  const std::string faultyFolder = root + "/work/faulty";
  std::filesystem::create_directories(faultyFolder);
  const std::string faulty = faultyFolder + "/measured.csv";
  std::ofstream(faulty) << "Name,a,b,c\no1,1.5,2.2,3.1\no2,1.7,abc,4.6\no3,2.5,3.3\no4,3.1,4.4,5.3,6\n"
                           "o5,4.2,5.6,6.1\no6,5.4,1.9,2.7\n";
  const std::string faultyErr = artefacts + "/faulty-stderr.txt";
  program = Spawn({ozmira, faulty}, faultyErr);
  window = WindowTitled("Ozmira");
  ASSERT_FALSE(window.empty()) << ReadFile(faultyErr);
  const std::vector<std::string> told = {
      "<li style=\"color: red\">Row 3, column b: the text 'abc' is no number and becomes a missing value.</li>",
      "<li style=\"color: red\">Row 4 has 3 fields where the header names 4: column c gets a missing value.</li>",
      "<li style=\"color: red\">Row 5 has 5 fields where the header names 4: the extra field (6) is left out.</li>",
      "View spreadsheet and make corrections</a>", "id=\"DestinationFolderEdit\" type=\"text\" size=\"70\" value=\"" + faultyFolder};
  std::string faultyPage;
  EXPECT_TRUE(Shot("16-summary-of-a-faulty-table", [&] {
    faultyPage.clear();
    for (const std::string& html : ShownPagesHtml(channel)) faultyPage += html;
    for (const std::string& item : told)
      if (faultyPage.find(item) == std::string::npos) return false;
    return DataFileField(Page(WindowBox(window))) == FieldText::Shown;
  })) << "the summary of the faulty table does not say what the reader did:\n" << faultyPage;
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(faultyErr);
}

// What a window shot shows of the ribbon, from the top of the frame's
// client area: the tab row's captions (after the application button's),
// the captions of the selected tab's groups, where its first row of
// buttons begins and where the ribbon ends; below it the captions of the
// notebook's page tabs.
struct RibbonSight {
  std::vector<std::pair<int, int>> tabs, groups, pages;
  int buttonTop = -1, bottom = -1, pageTop = -1, pageBottom = -1;
  bool Seen() const { return !tabs.empty() && !groups.empty() && buttonTop > 0 && bottom > buttonTop; }
};

RibbonSight SeeRibbon(const WindowShot& s) {
  RibbonSight sight;
  if (s.width < 100 || s.height < 200) return sight;
  // The tab row is the first line of ink; the group captions, one line of
  // text, begin with the next ink; the first group's buttons are the ink
  // below its caption.
  const std::vector<std::pair<int, int>> lines = s.InkLines(Box{0, 0, s.width - 1, 200}, 3);
  if (lines.size() < 2) return sight;
  // The application button comes first; the Quick Access buttons after
  // it and About at the row's end are pictures in colour, the tabs'
  // captions are not.
  sight.tabs = s.InkRuns(lines[0].first, lines[0].second + 1, 9);
  if (!sight.tabs.empty()) sight.tabs.erase(sight.tabs.begin());
  std::erase_if(sight.tabs, [&](const std::pair<int, int>& run) {
    return s.ColouredPixels(Box{run.first, lines[0].first, run.second, lines[0].second}) > 8;
  });
  const int captionTop = lines[1].first, captionBottom = captionTop + 10;
  sight.groups = s.InkRuns(captionTop, captionBottom + 1, 9);
  if (sight.groups.empty()) return sight;
  const std::vector<std::pair<int, int>> first =
      s.InkLines(Box{sight.groups[0].first, captionBottom + 6, sight.groups[0].second, 200}, 2);
  if (first.empty()) return sight;
  sight.buttonTop = first.front().first;
  // The ribbon's page colour, right of its groups, down to its end.
  const int x = s.width - 3;
  const std::uint32_t page = s.At(x, captionTop);
  int y = captionTop;
  while (y + 1 < s.height && s.At(x, y + 1) == page) ++y;
  sight.bottom = y;
  // The page tabs: the first line below the ribbon, in the workspace's
  // left half (the panes lie at the right).
  const std::vector<std::pair<int, int>> below = s.InkLines(Box{0, y + 1, s.width / 2, std::min(s.height - 1, y + 40)}, 2);
  if (!below.empty()) {
    sight.pageTop = below.front().first;
    sight.pageBottom = below.front().second;
    sight.pages = s.InkRuns(below.front().first, below.front().second + 1, 9, 0, s.width / 2);
  }
  return sight;
}

bool OzmiraDesktopTour::SeeRibbonUntil(const std::string& window, const std::string& name, RibbonSight& ribbon,
                                       const std::function<bool()>& check) {
  // The ribbon counts as laid out once two shots in a row see it alike: a
  // shot taken while it is laid out anew (after the window's size or the
  // workspace changed) can see the right number of groups before they
  // stand at their places, and a click made from it goes astray.
  RibbonSight last;
  return WindowShotUntil(window, name, [&] {
    ribbon = SeeRibbon(screen);
    const bool settled = ribbon.tabs == last.tabs && ribbon.groups == last.groups && ribbon.pages == last.pages &&
                         ribbon.buttonTop == last.buttonTop && ribbon.bottom == last.bottom;
    last = ribbon;
    return screen.width >= 1270 && ribbon.Seen() && settled && check();
  });
}

// The tab's caption is the tab-th run of the tab row's ink (a click while
// the program is still busy can be lost: it is made again until the group
// shows folded); the pop-up's button lies below the folded group, in the
// pop-up's own window.
void OzmiraDesktopTour::ChooseFromAFoldedGroup(const std::string& window, std::size_t tab, const std::string& group,
                                               int command) {
  Box folded{0, 0, -1, -1};
  const auto foldedGroup = [&] {
    for (const auto& [label, g] : AskRibbonPlaces().groups)
      if (label == group && g.folded && g.box.Width() > 0) folded = g.box;
    return folded.Width() > 0;
  };
  for (int attempt = 0; attempt < 3 && !foldedGroup(); ++attempt) {
    RibbonSight ribbon;
    ASSERT_TRUE(WindowShotUntil(window, "folded-group-tabs", [&] {
      ribbon = SeeRibbon(screen);
      return ribbon.tabs.size() > tab;
    })) << "no tab " << tab << " in the tab row";
    const Box frame = WindowBox(window);
    ClickAt(frame.left + (ribbon.tabs[tab].first + ribbon.tabs[tab].second) / 2, frame.top + 10);
    AskUntil(foldedGroup);
  }
  ASSERT_GT(folded.Width(), 0) << "no folded \"" << group << "\" group on tab " << tab;
  ClickAt((folded.left + folded.right) / 2, (folded.top + folded.bottom) / 2);
  Box target{0, 0, -1, -1};
  EXPECT_TRUE(Shot("folded-group-popup", [&] {
    for (const auto& [id, box] : AskRibbonPlaces().buttons)
      if (id == command && box.top > folded.bottom) target = box;
    return target.Width() > 0;
  })) << "no button of command " << command << " below the folded group";
  ASSERT_GT(target.Width(), 0);
  ClickAt((target.left + target.right) / 2, (target.top + target.bottom) / 2);
}

// The mean lightness of the band of a run of captions (the selected tab's
// face is the lightest of its row).
int Lightness(const WindowShot& s, std::pair<int, int> run, int top, int bottom) {
  long sum = 0, count = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = run.first; x <= run.second; ++x, ++count) sum += WindowShot::Sum(s.At(x, y));
  return count > 0 ? static_cast<int>(sum / count) : 0;
}
int Lightest(const WindowShot& s, const std::vector<std::pair<int, int>>& runs, int top, int bottom) {
  int best = -1, lightest = -1;
  for (std::size_t i = 0; i < runs.size(); ++i)
    if (const int l = Lightness(s, runs[i], top, bottom); l > lightest) {
      lightest = l;
      best = static_cast<int>(i);
    }
  return best;
}

// The pictures of a ribbon group's buttons between left and right: runs of
// columns whose band of large pictures (from buttonTop) holds pixels unlike
// the group's background beside it (the panel's own, taken at the group's
// left edge in the same row).
std::vector<std::pair<int, int>> ButtonPictures(const WindowShot& s, int buttonTop, int left, int right) {
  std::vector<std::pair<int, int>> runs;
  int start = -1, gap = 0;
  auto inked = [&](int x) {
    int count = 0;
    for (int y = buttonTop - 2; y <= buttonTop + 34; ++y)
      count += std::abs(WindowShot::Sum(s.At(x, y)) - WindowShot::Sum(s.At(left, y))) > 40;
    return count > 2;
  };
  for (int x = left; x <= right + 1; ++x) {
    const bool coloured = x <= right && inked(x);
    if (coloured) {
      if (start < 0) start = x;
      gap = 0;
    } else if (start >= 0 && ++gap >= 4) {
      runs.emplace_back(start, x - gap);
      start = -1;
    }
  }
  return runs;
}

// With the project open in a frame 1,280 pixels wide: the report
// workspace's four tabs; its Plots and Spreadsheets button gives the plots
// workspace's five (Report, Model, Predictions, Plots and Spreadsheets,
// Tools; no Marked Points tab, as nothing is marked), whose groups show
// their first buttons with pictures. Scores, Loadings and Dataset from the
// ribbon each add a page below the ribbon, which stays with the Plots tab
// selected. The tab's menu splits the pages into two tab groups, one above
// the other, tiles them side by side and stacks them again; Ctrl+F4 closes
// the pages one by one and the ribbon stays. At 700 pixels the groups
// reduce to fit.
TEST_F(OzmiraDesktopTour, TheRibbonStaysAsPlotAndListWindowsOpenAndClose) {
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  const std::string project = root + "/work/iris.otp";
  const std::string err = artefacts + "/ribbon-stderr.txt";
  std::string window;
  ASSERT_NO_FATAL_FAILURE(OpenTheExampleProject(ozmira, project, err, window, [&] {
    channel = root + "/channel";
    std::filesystem::create_directories(channel);
    environment.push_back("OZMIRA_TEST_CHANNEL=" + channel);
  }));

  RibbonSight ribbon;
  auto see = [&](const std::string& name, const std::function<bool()>& check) {
    return SeeRibbonUntil(window, name, ribbon, check);
  };
  auto click = [&](int x, int y) {
    const Box frame = WindowBox(window);
    // The pointer leaves the ribbon after the click: a group under it
    // shows its caption highlighted.
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(frame.left + x) + " " +
                              std::to_string(frame.top + y) + " click 1 mousemove " + std::to_string(frame.left + 40) +
                              " " + std::to_string(frame.bottom - 8))
                                 .c_str()));
  };
  auto describe = [&] {
    return std::to_string(ribbon.tabs.size()) + " tabs, " + std::to_string(ribbon.groups.size()) + " groups, " +
           std::to_string(ribbon.pages.size()) + " pages, buttons from " + std::to_string(ribbon.buttonTop) +
           ", ribbon to " + std::to_string(ribbon.bottom);
  };

  // The report workspace: Clipboard, Report, Font, Paragraph, the
  // templates (a group without caption) and Plots, which holds Plots and
  // Spreadsheets.
  ASSERT_TRUE(see("r1-report", [&] { return ribbon.tabs.size() == 4 && ribbon.groups.size() == 5; })) << describe();
  // The report the command line stored with the project shows filled: its
  // scores plot's picture is on the page (an unfilled page has none). The
  // tour does not select or copy the page: the ribbon's clicks that follow
  // were seen lost while the page held the focus and its selection.
  {
    // A failure tells whether the program wrote the pictures at all, and
    // where the window and its page lay on the last shot.
    PictureSight sight;
    Box frame, page;
    EXPECT_TRUE(Shot("r1-report-filled", [&] {
      frame = WindowBox(window);
      page = Page(frame);
      sight = FindReportPicture(page);
      return sight.Found();
    })) << "no picture of the report on the page; pictures written: " << sight.written << ", the window "
        << frame.Width() << " by " << frame.Height() << ", its page from " << page.left << "," << page.top << " to "
        << page.right << "," << page.bottom;
  }
  // The window grew from its first size to the tour's: the status bar is
  // drawn whole, with no size grip left where its right end was. Its right
  // half, but for the grip's corner, is the bar's face alone.
  EXPECT_EQ(0, StrayStatusBarPixels(WindowBox(window))) << "pixels other than the status bar's face in its right half";
  click((ribbon.groups.back().first + ribbon.groups.back().second) / 2, ribbon.buttonTop + 12);

  // The plots workspace: Observation plots, Variable plots, Model plots,
  // Spreadsheets and Close, each with its first button's picture.
  ASSERT_TRUE(see("r2-plots", [&] { return ribbon.tabs.size() == 5 && ribbon.groups.size() == 5; })) << describe();
  const int tabTop = 2, tabBottom = 20;
  EXPECT_EQ(3, Lightest(screen, ribbon.tabs, tabTop, tabBottom)) << "Plots and Spreadsheets is the selected tab";
  const RibbonSight wide = ribbon;
  for (std::size_t g = 0; g < wide.groups.size(); ++g) {
    const int right = g + 1 < wide.groups.size() ? wide.groups[g + 1].first - 8 : wide.groups[g].second + 40;
    EXPECT_GT(screen.ColouredPixels(Box{wide.groups[g].first - 4, wide.buttonTop, right, wide.buttonTop + 36}), 40)
        << "no picture in group " << g;
  }
  // At full size every button is a large one: its 32-pixel picture above
  // its caption, the pictures side by side in the group's row. Observation
  // plots shows four (Scores, Hotelling's T2 Range, Distance to Model,
  // Loadings Bi Plot; a PCA model hides Observed vs. Predicted), Model
  // plots two, Spreadsheets three (Dataset, Predictionset, Descriptive
  // Statistics).
  // A picture's column holds pixels unlike the group's background beside
  // it (the panel's own, taken at the group's left edge in the same row).
  auto pictures = [&](int left, int right) { return ButtonPictures(screen, wide.buttonTop, left, right); };
  const std::pair<std::size_t, std::size_t> buttonsOf[] = {{0, 4}, {2, 2}, {3, 3}};
  std::size_t widePictures = 0;
  for (const auto& [g, count] : buttonsOf) {
    ASSERT_LT(g + 1, wide.groups.size());
    const std::vector<std::pair<int, int>> found = pictures(wide.groups[g].first - 2, wide.groups[g + 1].first - 10);
    EXPECT_EQ(found.size(), count) << "pictures in group " << g;
    for (const auto& run : found) EXPECT_NEAR(run.second - run.first + 1, 32, 6) << "group " << g << " at " << run.first;
    widePictures += found.size();
  }

  // Escape closes a ribbon drop-down: the Scores split button's arrow
  // (below its caption) opens its popup over the workspace's top, and
  // Escape takes it away again.
  {
    const std::vector<std::pair<int, int>> observation = pictures(wide.groups[0].first - 2, wide.groups[1].first - 10);
    ASSERT_FALSE(observation.empty());
    const Box frame = WindowBox(window);
    const Box below{frame.left + 4, frame.top + wide.bottom + 2, frame.left + 300, frame.top + wide.bottom + 120};
    WindowShot closed;
    ASSERT_TRUE(closed.Take("root", artefacts + "/closed.png"));
    auto changedPixels = [&](const WindowShot& now) {
      int changed = 0;
      for (int y = below.top; y <= below.bottom; y += 2)
        for (int x = below.left; x <= below.right; x += 2) changed += now.At(x, y) != closed.At(x, y);
      return changed;
    };
    click((observation[0].first + observation[0].second) / 2, wide.buttonTop + 56);
    WindowShot now;
    EXPECT_TRUE(AskUntil([&] { return now.Take("root", artefacts + "/r2-gallery.png", true) && changedPixels(now) > 100; }))
        << "the drop-down did not open";
    ASSERT_NO_FATAL_FAILURE(Key(window, "Escape"));
    EXPECT_TRUE(AskUntil([&] { return now.Take("root", artefacts + "/r2-gallery-closed.png", true) && changedPixels(now) < 20; }))
        << "Escape left the drop-down open";
  }

  // Scores (the first group's large button), Loadings (the second
  // group's first), Dataset (the fourth group's first): a page each, the
  // ribbon above them.
  struct Opening {
    const char* name;
    std::size_t group;
    int dx, dy;
  };
  const Opening openings[] = {{"r3-scores", 0, 16, 14}, {"r4-loadings", 1, 8, 8}, {"r5-dataset", 3, 8, 8}};
  std::size_t pages = 0;
  for (const Opening& o : openings) {
    ASSERT_LT(o.group, wide.groups.size());
    click(wide.groups[o.group].first + o.dx, wide.buttonTop + o.dy);
    ++pages;
    EXPECT_TRUE(see(o.name, [&] {
      return ribbon.tabs.size() == 5 && ribbon.groups.size() == 5 && ribbon.pages.size() == pages &&
             ribbon.bottom == wide.bottom;
    })) << o.name << ": " << describe();
    EXPECT_EQ(3, Lightest(screen, ribbon.tabs, tabTop, tabBottom)) << o.name;
  }

  // The tab groups, through the tab's menu (a right press on a tab, which
  // activates it; Workspace Actions is the menu's last item). A new
  // horizontal group takes the pressed tab's window below the others: a
  // second row of tabs, in the colour of the first, appears in the
  // workspace's lower half.
  ASSERT_EQ(pages, 3u);
  const RibbonSight three = ribbon;
  const int rowY = (three.pageTop + three.pageBottom) / 2;
  const int probeLeft = three.pages.back().second + 40, probeRight = probeLeft + 150;
  const std::uint32_t tabRow = screen.At(probeLeft, rowY);
  auto rowAt = [&](int y) {
    for (int x = probeLeft; x <= probeRight; ++x)
      if (screen.At(x, y) != tabRow) return false;
    return true;
  };
  auto tabMenu = [&](const std::string& keys) {
    const Box frame = WindowBox(window);
    // Where the first tab was there is a tab of the first row whatever the
    // groups.
    const int x = (three.pages.front().first + three.pages.front().second) / 2, y = rowY;
    // The menu is up when the screen below the pointer changed. A press that
    // comes while the program still closes the menu before can be lost on a
    // busy machine: it is made again, after an Escape that takes down a menu
    // that came up late, so that no press lands on a menu.
    WindowShot before = screen;
    bool menuShown = false;
    for (int attempt = 0; attempt < 3 && !menuShown; ++attempt) {
      if (attempt > 0) {
        ASSERT_EQ(0, std::system("xdotool key Escape"));
      }
      ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(frame.left + x) + " " +
                                std::to_string(frame.top + y) + " click 3").c_str()));
      menuShown = AskUntil(
          [&] {
            WindowShot now;
            if (!now.Take("root", artefacts + "/menu.png")) return false;
            int changed = 0;
            for (int dy = 10; dy < 60; ++dy)
              for (int dx = 10; dx < 120; ++dx)
                changed += now.At(frame.left + x + dx, frame.top + y + dy) != before.At(x + dx, y + dy);
            return changed > 1000;
          },
          100);
    }
    ASSERT_TRUE(menuShown) << "no tab menu";
    // One key at a time, the next once the menu has shown the last: a key
    // that arrives before its submenu is open goes to the menu above it.
    std::istringstream steps(keys);
    std::vector<std::string> sequence{std::istream_iterator<std::string>(steps), std::istream_iterator<std::string>()};
    for (std::size_t k = 0; k < sequence.size(); ++k) {
      WindowShot shown;
      ASSERT_TRUE(shown.Take("root", artefacts + "/menu-key.png"));
      ASSERT_EQ(0, std::system(("xdotool key " + sequence[k]).c_str())) << sequence[k];
      if (k + 1 == sequence.size()) break;
      const auto keyShown = [&] {
        WindowShot now;
        if (!now.Take("root", artefacts + "/menu-key.png")) return false;
        int changed = 0;
        for (int y = 0; y < now.height; y += 2)
          for (int x = 0; x < now.width; x += 2) changed += now.At(x, y) != shown.At(x, y);
        return changed > 50;
      };
      // On a loaded machine the first key can come before the menu holds
      // the keyboard, and it is lost: a key that changed nothing while the
      // menu stayed as it was is pressed once more.
      if (k == 0 && !AskUntil(keyShown, 50)) {
        ASSERT_EQ(0, std::system(("xdotool key " + sequence[k]).c_str())) << sequence[k];
      }
      ASSERT_TRUE(AskUntil(keyShown)) << sequence[k] << " of " << keys << " changed nothing on the screen";
    }
  };
  ASSERT_NO_FATAL_FAILURE(tabMenu("Up Right Return"));
  int secondRow = -1;
  EXPECT_TRUE(see("r6-tab-groups", [&] {
    secondRow = -1;
    for (int y = three.pageBottom + 60; y < screen.height - 30 && secondRow < 0; ++y)
      if (rowAt(y)) secondRow = y;
    return secondRow > 0;
  })) << "no second tab row";
  const int workspaceMiddle = (three.bottom + screen.height) / 2;
  EXPECT_LT(std::abs(secondRow - workspaceMiddle), 60) << secondRow << " against " << workspaceMiddle;

  // Tile (vertically, the menu's last item): the three frames side by
  // side, each with its own row of one tab, one row across the workspace.
  ASSERT_NO_FATAL_FAILURE(tabMenu("Up Right Up Return"));
  std::vector<std::pair<int, int>> tiled;
  EXPECT_TRUE(see("r6-tiled", [&] {
    tiled = screen.InkRuns(three.pageTop, three.pageBottom + 1, 40, 0, screen.width - 260);
    return tiled.size() == 3 && tiled[2].first > screen.width / 2 && !rowAt(secondRow);
  })) << tiled.size() << " tab runs in the top row";
  // Cascade (two items above): one group again.
  ASSERT_NO_FATAL_FAILURE(tabMenu("Up Right Up Up Up Return"));
  EXPECT_TRUE(see("r6-cascaded", [&] { return ribbon.pages.size() == 3 && ribbon.pageTop == three.pageTop; }));

  // Ctrl+F4 closes the active page each time; the ribbon stays. With the
  // last one gone the report takes the workspace again: its page tab, and
  // the four tabs of the report (no Tools).
  while (pages > 0) {
    ASSERT_NO_FATAL_FAILURE(Key(window, "ctrl+F4"));
    --pages;
    EXPECT_TRUE(see("r6-closed-" + std::to_string(pages), [&] {
      if (pages == 0) return ribbon.tabs.size() == 4 && ribbon.pages.size() == 1 && ribbon.bottom == wide.bottom;
      return ribbon.tabs.size() >= 4 && ribbon.pages.size() == pages && ribbon.bottom == wide.bottom;
    })) << pages << " pages left: " << describe();
  }

  // At 700 pixels the groups give up room to fit the window: the ribbon's
  // ink below its tab row ends before the window's edge (no group cut off).
  ASSERT_EQ(0, std::system(("xdotool windowsize --sync " + window + " 700 960").c_str()));
  const int bandTop = wide.groups.empty() ? 30 : wide.buttonTop - 20, bandBottom = wide.bottom - 2;
  std::vector<std::pair<int, int>> ink;
  EXPECT_TRUE(WindowShotUntil(window, "r7-narrow", [&] {
    if (screen.width > 720) return false;
    ink = screen.InkRuns(bandTop, bandBottom, 30);
    return !ink.empty() && ink.back().second < screen.width - 6;
  })) << (ink.empty() ? -1 : ink.back().second);
  if (!ink.empty()) {
    EXPECT_LT(ink.back().second - ink.front().first, wide.groups.back().second - wide.groups.front().first);
  }
  // Reduced, the same part of the ribbon holds fewer large pictures.
  std::size_t narrowPictures = 0;
  for (const auto& run : pictures(wide.groups[0].first - 2, std::min(screen.width - 1, wide.groups[4].first - 10)))
    narrowPictures += run.second - run.first + 1 >= 26 && run.second - run.first + 1 <= 38;
  EXPECT_LT(narrowPictures, widePictures);

  // A text option of the options dialog (File > Ozmira options, 33027)
  // changed as a person changes it in the dialog's grid: a double-click on
  // the value of "Header format", Ctrl+A, the new text typed and Return,
  // then Close. The grid shows the value typed, the settings hold it, and
  // the program started again shows it in the dialog.
  const std::string typedFormat = "Typed $(PlotLongName)";
  auto askOptions = [&] {
    bool answered = false;
    ASSERT_EQ("dialog", screentest::AskChannel(channel, "command 33027", answered)) << "the options dialog";
  };
  // The grid's row of "Header format": its box's middle, where its value
  // begins, and the value it shows.
  struct OptionRow {
    int x = -1, y = -1, valueX = -1;
    std::string value;
    bool editing = false;
  };
  auto formatRow = [&] {
    OptionRow row;
    bool answered = false;
    std::istringstream lines(screentest::AskChannel(channel, "grids", answered));
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> f;
      std::istringstream cells(line);
      for (std::string cell; std::getline(cells, cell, '\t');) f.push_back(cell);
      if (f.size() >= 9 && f[0] == "row" && f[1] == "Header format") {
        row.x = std::stoi(f[3]) + std::stoi(f[5]) / 2;
        row.y = std::stoi(f[4]) + std::stoi(f[6]) / 2;
        row.valueX = std::stoi(f[7]);
        row.value = f[8];
      }
      if (f.size() >= 3 && f[0] == "editor" && f[2] == "1") row.editing = true;
    }
    return row;
  };
  // The dialog's Close (its button 1), clicked where the channel places it.
  auto closeOptions = [&] {
    Box close;
    ASSERT_TRUE(AskUntil([&] {
      bool answered = false;
      std::istringstream lines(screentest::AskChannel(channel, "dialogs", answered));
      for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) f.push_back(cell);
        if (f.size() >= 11 && f[0] == "win" && f[3] == "1" && f[4] == "Button" && f[6] == "1") {
          close = Box{std::stoi(f[7]), std::stoi(f[8]), std::stoi(f[7]) + std::stoi(f[9]) - 1,
                      std::stoi(f[8]) + std::stoi(f[10]) - 1};
          return close.Width() > 4;
        }
      }
      return false;
    })) << "no Close button in the options dialog";
    ClickAt((close.left + close.right) / 2, (close.top + close.bottom) / 2);
    EXPECT_TRUE(AskUntil([&] {
      bool answered = false;
      return screentest::AskChannel(channel, "dialogs", answered).find("win\t") == std::string::npos && answered;
    })) << "Close left the options dialog up";
  };
  ASSERT_NO_FATAL_FAILURE(askOptions());
  OptionRow row;
  ASSERT_TRUE(AskUntil([&] { return (row = formatRow()).valueX > 0; })) << "no Header format row in the options grid";
  EXPECT_NE(row.value, typedFormat);
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(row.valueX + 40) + " " + std::to_string(row.y) +
                            " click --repeat 2 1")
                               .c_str()));
  ASSERT_TRUE(AskUntil([&] { return (row = formatRow()).editing; })) << "the double-click opened no editor";
  ASSERT_EQ(0, std::system(("xdotool key --clearmodifiers ctrl+a && xdotool type --delay 20 '" + typedFormat +
                            "' && xdotool key --clearmodifiers Return")
                               .c_str()));
  EXPECT_TRUE(AskUntil([&] { return (row = formatRow()).value == typedFormat; }))
      << "after Return the grid shows \"" << row.value << "\"";
  ASSERT_NO_FATAL_FAILURE(closeOptions());
  EXPECT_NE(std::string::npos, ReadFile(root + "/config/ozmira/HKEY_CURRENT_USER.xml").find(typedFormat))
      << "the settings do not hold the typed header format";
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(err);
  const std::string againErr = artefacts + "/ribbon-again-stderr.txt";
  ASSERT_NO_FATAL_FAILURE(StartAndPlace({ozmira, project}, againErr, "Ozmira - iris", window));
  ASSERT_NO_FATAL_FAILURE(askOptions());
  EXPECT_TRUE(AskUntil([&] { return (row = formatRow()).value == typedFormat; }))
      << "started again, the options dialog shows \"" << row.value << "\"";
  ASSERT_NO_FATAL_FAILURE(closeOptions());

  // A double click on the report's scores picture opens that plot in a
  // window of its own: the plots workspace with one page; its Close group
  // takes the workspace away and the report is back.
  {
    PictureSight sight;
    EXPECT_TRUE(Shot("r7b-report-again", [&] {
      sight = FindReportPicture(Page(WindowBox(window)));
      return sight.Found();
    })) << "no picture of the report on the page; pictures written: " << sight.written;
    if (sight.Found()) {
      ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(sight.left + 40) + " " +
                                std::to_string(sight.top + 40) + " click --repeat 2 --delay 120 1")
                                   .c_str()));
      EXPECT_TRUE(see("r7c-plot-from-report", [&] {
        return ribbon.tabs.size() == 5 && ribbon.groups.size() == 5 && ribbon.pages.size() == 1;
      })) << "the double click opened no plot window: " << describe();
      if (ribbon.tabs.size() == 5) click((ribbon.groups.back().first + ribbon.groups.back().second) / 2, ribbon.buttonTop + 12);
    }
  }

  // The pointer on a ribbon tab (Model, clicked and left there), then
  // Ctrl+N: the create page's ribbon has fewer tabs than the one the
  // pointer lay on; the pointer moved into the page and out again, the
  // program lives on, showing the create page, and the toolkit asserted
  // nothing.
  ASSERT_TRUE(see("r8-again", [&] { return ribbon.tabs.size() == 4; })) << describe();
  {
    const Box frame = WindowBox(window);
    const int tabX = frame.left + (ribbon.tabs[1].first + ribbon.tabs[1].second) / 2, tabY = frame.top + 11;
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(tabX) + " " + std::to_string(tabY) +
                              " click 1 mousemove_relative --sync 1 1")
                                 .c_str()));
    ASSERT_NO_FATAL_FAILURE(Key(window, "ctrl+n"));
    // The page's headings and links are lines of text on its white.
    auto createPage = [&] {
      const Box shown = WindowBox(window);
      return FillsWorkspace(Page(shown), shown) && PageLines(Page(shown)).size() >= 5;
    };
    EXPECT_TRUE(Shot("r8-create-page", createPage)) << "Ctrl+N showed no create page";
    for (int step = 0; step < 3; ++step)
      ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(frame.left + 300 + 40 * step) + " " +
                                std::to_string(frame.top + 400 + 20 * step) + " mousemove --sync " +
                                std::to_string(tabX) + " " + std::to_string(tabY))
                                   .c_str()));
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(frame.left + 500) + " " +
                              std::to_string(frame.top + 500))
                                 .c_str()));
    EXPECT_TRUE(Shot("r8-pointer-moved", createPage)) << "the create page is gone after the pointer's moves";
    int status = 0;
    EXPECT_EQ(0, ::waitpid(program, &status, WNOHANG)) << "the program ended after Ctrl+N with the pointer moved";
    EXPECT_EQ(std::string::npos, ReadFile(againErr).find("m_size")) << ReadFile(againErr);
  }
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(againErr);
}

// ---- the dataset list: the worksheet on screen ----

// The text of one cell as ink: the pixels darker than half way from the
// cell's own background (its most common colour) to its text's colour (its
// darkest), cut to their bounding box, so that one text looks the same on
// a button face and on a coloured cell.
struct SheetInk {
  int width = 0, height = 0;
  std::vector<bool> bits;
  bool Empty() const { return width == 0; }
  bool At(int x, int y) const { return bits[static_cast<std::size_t>(y * width + x)]; }
  // The same picture, but for a few pixels of the glyphs' edges.
  bool SameAs(const SheetInk& other) const {
    if (width != other.width || height != other.height || Empty()) return false;
    int differ = 0, ink = 0;
    for (std::size_t i = 0; i < bits.size(); ++i) {
      differ += bits[i] != other.bits[i];
      ink += bits[i];
    }
    return differ <= std::max(2, ink / 20);
  }
  // The glyphs: the runs of columns with ink, each cut to its own box.
  std::vector<SheetInk> Glyphs() const {
    std::vector<SheetInk> glyphs;
    int x = 0;
    while (x < width) {
      auto inked = [&](int c) {
        for (int y = 0; y < height; ++y)
          if (At(c, y)) return true;
        return false;
      };
      if (!inked(x)) {
        ++x;
        continue;
      }
      int end = x;
      while (end + 1 < width && inked(end + 1)) ++end;
      glyphs.push_back(Cut(x, end));
      x = end + 1;
    }
    return glyphs;
  }
  SheetInk Cut(int left, int right) const {
    int top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
      for (int x = left; x <= right; ++x)
        if (At(x, y)) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    SheetInk cut;
    if (bottom < 0) return cut;
    cut.width = right - left + 1;
    cut.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) cut.bits.push_back(At(x, y));
    return cut;
  }
};

SheetInk SheetInkOf(const WindowShot& s, const Box& box) {
  std::map<std::uint32_t, int> counts;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) ++counts[s.At(x, y)];
  if (counts.empty()) return SheetInk{};
  const std::uint32_t background =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
  // Half way between the background and the text's own colour (the row of
  // the active cell shows its text blended with the highlight).
  int darkest = WindowShot::Sum(background);
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) darkest = std::min(darkest, WindowShot::Sum(s.At(x, y)));
  const int light = WindowShot::Sum(background);
  if (light - darkest < 90) return SheetInk{};
  SheetInk all;
  all.width = box.Width();
  all.height = box.Height();
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) all.bits.push_back(2 * WindowShot::Sum(s.At(x, y)) < light + darkest);
  return all.Cut(0, all.width - 1);
}

// Where the worksheet of a list lies in a window shot: the row headers'
// right edge (the long black line of their buttons' right sides), the
// lines between the rows (the headers' black bottom lines) and the first
// column's right edge (its header button's right side in the column
// header row). The bands between two lines are whole rows: the first one
// is the row of the variables' names, the others hold observations.
struct SheetGrid {
  int left = -1, headerRight = -1, firstRight = -1, lastRight = -1, top = -1;
  std::vector<int> lines;
  int RowCount() const { return std::max(0, static_cast<int>(lines.size()) - 2); }
  // Data row r (from 0) between two lines.
  Box Header(int r) const { return Box{left + 2, lines[r + 1] + 2, headerRight - 3, lines[r + 2] - 2}; }
  Box FirstCell(int r) const { return Box{headerRight + 3, lines[r + 1] + 2, firstRight - 3, lines[r + 2] - 2}; }
};

bool IsBlack(std::uint32_t p) { return p == 0x000000; }

SheetGrid SheetGridOf(const WindowShot& s, int top, int bottom) {
  SheetGrid grid;
  int best = 0, bestEnd = -1;
  for (int x = 0; x < std::min(s.width, 120); ++x) {
    int run = 0, longest = 0, end = -1;
    for (int y = top; y <= bottom; ++y) {
      run = IsBlack(s.At(x, y)) ? run + 1 : 0;
      if (run > longest) {
        longest = run;
        end = y;
      }
    }
    if (longest > best) {
      best = longest;
      bestEnd = end;
      grid.headerRight = x;
    }
  }
  if (best < 200) return SheetGrid{};
  // The worksheet begins where the row headers' edge does.
  grid.top = bestEnd - best + 1;
  for (int y = grid.top; y <= std::min(bottom, bestEnd + 1); ++y)
    if (IsBlack(s.At(grid.headerRight - 3, y)) && IsBlack(s.At(grid.headerRight - 12, y))) {
      if (grid.lines.empty() || y > grid.lines.back() + 1) grid.lines.push_back(y);
    }
  if (grid.lines.size() < 3) return SheetGrid{};
  grid.left = grid.headerRight;
  while (grid.left > 0 && IsBlack(s.At(grid.left - 1, grid.lines[1]))) --grid.left;
  // The column header buttons' right sides: the first is the first
  // column's edge, the last the sheet's right end.
  for (int x = grid.headerRight + 2; x < s.width; ++x)
    if (IsBlack(s.At(x, grid.lines[0] - 4))) {
      if (grid.firstRight < 0) grid.firstRight = x;
      grid.lastRight = x;
    }
  if (grid.firstRight < 0) return SheetGrid{};
  return grid;
}

// Reads a row of digits with the glyphs of the digits the row headers
// showed (a header of row n shows n); "?" for a glyph no digit matches.
class SheetDigits {
public:
  void Learn(const SheetInk& ink, int number) {
    const std::string text = std::to_string(number);
    const std::vector<SheetInk> glyphs = ink.Glyphs();
    if (glyphs.size() != text.size()) return;
    for (std::size_t i = 0; i < text.size(); ++i) m_digits.emplace(text[i], glyphs[i]);
  }
  std::string Read(const SheetInk& ink) const {
    std::string text;
    for (const SheetInk& glyph : ink.Glyphs()) {
      char found = '?';
      for (const auto& [digit, known] : m_digits)
        if (known.SameAs(glyph)) found = digit;
      text += found;
    }
    return text;
  }
  std::size_t Known() const { return m_digits.size(); }

private:
  std::map<char, SheetInk> m_digits;
};

// The shipped project's dataset list, from the ribbon: its worksheet's row
// headers and first column (the observations' numbers) stay in step as it
// scrolls to its last row with its scroll bar and with Ctrl+End, and back
// with Ctrl+Home: in every whole row the header shows the row's number and
// the first cell the observation's (one less: the first row holds the
// variables' names); at the end the last row is observation 150 in row 151
// with no row below it. The Model tab's summary shows its labels and
// values in rows of 16 pixels.
TEST_F(OzmiraDesktopTour, TheDatasetListScrollsAndKeepsItsRowsInStep) {
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  const std::string project = root + "/work/iris.otp";
  const std::string err = artefacts + "/dataset-stderr.txt";
  // The test channel places the list's windows as the model does.
  channel = root + "/channel";
  std::filesystem::create_directories(channel);
  environment.push_back("OZMIRA_TEST_CHANNEL=" + channel);
  std::string window;
  ASSERT_NO_FATAL_FAILURE(OpenTheExampleProject(ozmira, project, err, window));
  auto click = [&](int x, int y) {
    const Box frame = WindowBox(window);
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(frame.left + x) + " " +
                              std::to_string(frame.top + y) + " click 1")
                                 .c_str()));
  };
  RibbonSight ribbon;
  ASSERT_TRUE(SeeRibbonUntil(window, "d1-report", ribbon, [&] { return ribbon.groups.size() == 5; }))
      << "the report workspace's ribbon laid out at the window's width, its five groups";
  click((ribbon.groups.back().first + ribbon.groups.back().second) / 2, ribbon.buttonTop + 12);
  ASSERT_TRUE(SeeRibbonUntil(window, "d2-plots", ribbon, [&] { return ribbon.tabs.size() == 5 && ribbon.groups.size() == 5; }))
      << "the plots workspace's ribbon: " << ribbon.tabs.size() << " tabs and " << ribbon.groups.size()
      << " groups where five and five were waited for";
  const RibbonSight plots = ribbon;
  click(plots.groups[3].first + 8, plots.buttonTop + 8);

  // The list below the ribbon and its page tab, down to the status bar
  // (its 22 pixels and the frame's edge below the page).
  const int top = plots.bottom + 30, bottom = screen.height - 24;
  SheetGrid grid;
  SheetDigits digits;
  auto rowsInStep = [&](std::string& problem) {
    problem.clear();
    for (int r = 0; r < grid.RowCount(); ++r) {
      const std::string header = digits.Read(SheetInkOf(screen, grid.Header(r)));
      const std::string first = digits.Read(SheetInkOf(screen, grid.FirstCell(r)));
      if (header.find('?') != std::string::npos || first.find('?') != std::string::npos || header.empty() ||
          first.empty() || std::stoi(header) != std::stoi(first) + 1)
        problem += " [" + header + " | " + first + "]";
    }
    return problem.empty();
  };
  // The scroll bar: right of the sheet's last column, the first pixels of
  // the worksheet's row that are not its white; its trough and slider run
  // down from the worksheet's top, the slider the darkest part. It shows
  // once the loop has been idle after the list came.
  int barX = -1, sliderTop = -1, sliderBottom = -1, barBottom = -1;
  auto seeBar = [&] {
    const int middle = (grid.lines[1] + grid.lines.back()) / 2;
    barX = sliderTop = sliderBottom = -1;
    for (int x = grid.lastRight + 1; x < screen.width && barX < 0; ++x)
      if (screen.At(x, middle) != 0xFFFFFF) barX = x + 8;
    if (barX < 0) return false;
    barBottom = grid.top;
    for (int y = grid.top; y < screen.height && WindowShot::Sum(screen.At(barX, y)) < 640; ++y) {
      barBottom = y;
      if (WindowShot::Sum(screen.At(barX, y)) < 450) {
        if (sliderTop < 0) sliderTop = y;
        sliderBottom = y;
      }
    }
    return sliderBottom > sliderTop;
  };
  // At the top the headers teach the digits: row 2 holds observation 1.
  std::string problem;
  ASSERT_TRUE(WindowShotUntil(window, "d3-list-top", [&] {
    grid = SheetGridOf(screen, top, bottom);
    if (grid.RowCount() < 20) return false;
    digits = SheetDigits();
    for (int r = 0; r < grid.RowCount(); ++r) digits.Learn(SheetInkOf(screen, grid.Header(r)), r + 2);
    return digits.Known() == 10 && seeBar();
  })) << grid.RowCount() << " rows, " << digits.Known() << " digits, slider at x " << barX << " from " << sliderTop
      << " to " << sliderBottom;
  EXPECT_TRUE(rowsInStep(problem)) << problem;
  EXPECT_EQ("1", digits.Read(SheetInkOf(screen, grid.FirstCell(0))));
  const int rowHeight = grid.lines[2] - grid.lines[1];
  for (std::size_t i = 2; i < grid.lines.size(); ++i) EXPECT_EQ(rowHeight, grid.lines[i] - grid.lines[i - 1]) << i;
  const int visible = grid.RowCount();
  EXPECT_GT(barBottom, grid.lines.back()) << "the bar runs down the list";
  EXPECT_LT(sliderBottom - sliderTop, (barBottom - grid.top) / 2) << "the slider shows a part of the rows";

  // The last whole row is the sheet's last (observation 150), with the
  // worksheet's white below it: the list is at its end.
  auto atTheEnd = [&] {
    grid = SheetGridOf(screen, top, bottom);
    if (grid.RowCount() < 2) return false;
    const int last = grid.RowCount() - 1;
    const Box below{grid.left + 2, grid.lines.back() + 2, grid.headerRight - 3,
                    std::min(grid.lines.back() + rowHeight, bottom)};
    return digits.Read(SheetInkOf(screen, grid.FirstCell(last))) == "150" &&
           digits.Read(SheetInkOf(screen, grid.Header(last))) == "151" &&
           (below.bottom < below.top || screen.ShareOf(0xFFFFFF, below) > 0.9 ||
            grid.lines.back() + rowHeight > bottom);
  };

  // Dragged below its end, the slider shows the last rows.
  {
    const Box frame = WindowBox(window);
    const std::string x = std::to_string(frame.left + barX);
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + x + " " + std::to_string(frame.top + (sliderTop + sliderBottom) / 2) +
                              " mousedown 1 mousemove --sync " + x + " " + std::to_string(frame.top + barBottom - 40) +
                              " mousemove --sync " + x + " " + std::to_string(frame.top + barBottom + 60) + " mouseup 1")
                                 .c_str()));
  }
  EXPECT_TRUE(WindowShotUntil(window, "d4-scroll-bar-end", atTheEnd)) << grid.RowCount() << " rows";
  EXPECT_TRUE(rowsInStep(problem)) << "after the scroll bar:" << problem;

  // Ctrl+Home from a cell of the list goes back to the top, Ctrl+End to
  // the last cell.
  click((grid.firstRight + grid.headerRight) / 2 + 60, (grid.lines[3] + grid.lines[4]) / 2);
  ASSERT_NO_FATAL_FAILURE(Key(window, "ctrl+Home"));
  EXPECT_TRUE(WindowShotUntil(window, "d5-ctrl-home", [&] {
    grid = SheetGridOf(screen, top, bottom);
    return grid.RowCount() == visible && digits.Read(SheetInkOf(screen, grid.FirstCell(0))) == "1";
  }));
  EXPECT_TRUE(rowsInStep(problem)) << "after Ctrl+Home:" << problem;

  // An edit open while the wheel scrolls the list stays on its cell: "7"
  // typed into the second column (the flower numbers, one less than the row
  // header) of the tenth observation, one notch down scrolls three rows and
  // the edit goes up three rows with its cell; every other row shows its
  // own number. Escape drops the edit.
  {
    const int width = grid.firstRight - grid.headerRight, band = 9, moved = band - 3;
    // Inside the active cell's two-pixel outline too.
    auto second = [&](int r) {
      return Box{grid.firstRight + 3, grid.lines[r + 1] + 4, grid.firstRight + width - 3, grid.lines[r + 2] - 3};
    };
    auto secondInStep = [&](int r) {
      const std::string header = digits.Read(SheetInkOf(screen, grid.Header(r)));
      const std::string flower = digits.Read(SheetInkOf(screen, second(r)));
      return header.find('?') == std::string::npos && flower.find('?') == std::string::npos && !header.empty() &&
             !flower.empty() && std::stoi(header) == std::stoi(flower) + 1;
    };
    const Box cell = second(band);
    click((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    ASSERT_NO_FATAL_FAILURE(Key(window, "7"));
    // The edit has the ground of its cell: the column's colour, as the
    // flower of the row above shows it right of its number.
    auto groundAsAbove = [&](int r) {
      const Box b = second(r), above = second(r - 1);
      return screen.At(b.right - 1, (b.top + b.bottom) / 2) == screen.At(above.right - 1, (above.top + above.bottom) / 2);
    };
    EXPECT_TRUE(WindowShotUntil(window, "d5a-edit-open", [&] {
      grid = SheetGridOf(screen, top, bottom);
      return grid.RowCount() == visible && !secondInStep(band) && secondInStep(band - 1) && groundAsAbove(band);
    })) << "no edit on the tenth observation's flower, or not in its ground";
    // The wheel over another column of the list, away from the edit.
    {
      const Box frame = WindowBox(window);
      ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(frame.left + grid.firstRight + 3 * width) +
                                " " + std::to_string(frame.top + (grid.lines[3] + grid.lines[4]) / 2) + " click 5")
                                   .c_str()));
    }
    std::string away;
    EXPECT_TRUE(WindowShotUntil(window, "d5b-edit-scrolled", [&] {
      grid = SheetGridOf(screen, top, bottom);
      if (grid.RowCount() != visible || digits.Read(SheetInkOf(screen, grid.Header(0))) != "5") return false;
      away.clear();
      for (int r = 0; r < grid.RowCount(); ++r)
        if (secondInStep(r) == (r == moved)) away += " " + std::to_string(r);
      return away.empty();
    })) << "rows out of step, or the edit not on its cell:" << away;
    ASSERT_NO_FATAL_FAILURE(Key(window, "Escape"));
    EXPECT_TRUE(WindowShotUntil(window, "d5c-edit-dropped", [&] {
      grid = SheetGridOf(screen, top, bottom);
      return grid.RowCount() == visible && secondInStep(moved);
    })) << "the edit stays after Escape";
  }
  ASSERT_NO_FATAL_FAILURE(Key(window, "ctrl+End"));
  EXPECT_TRUE(WindowShotUntil(window, "d6-ctrl-end", atTheEnd)) << grid.RowCount() << " rows";
  EXPECT_TRUE(rowsInStep(problem)) << "after Ctrl+End:" << problem;

  // The list's editing keys: Ctrl+C copies the selected cells, Ctrl+A
  // selects the whole sheet. Expected: the table's rows, its first column
  // being the primary identifier, as tab-separated lines.
  if (HasProgram("xclip")) {
    std::vector<std::vector<std::string>> table;
    {
      std::istringstream csv(ReadFile(std::string(OZ_TEST_DATA_DIR) + "/../../../examples/iris.csv"));
      for (std::string line; std::getline(csv, line);) {
        std::vector<std::string> fields;
        std::stringstream row(line);
        for (std::string field; std::getline(row, field, ',');) {
          // The table's numbers, read with a point, as the list shows them.
          std::istringstream number(field);
          number.imbue(std::locale::classic());
          double value = 0;
          if (!field.empty() && (number >> value) && number.peek() == EOF) field = screentest::AsTheProgramWritesIt(value);
          fields.push_back(field);
        }
        table.push_back(fields);
      }
    }
    auto sheetLine = [&](std::size_t r) {
      std::string line = r == 0 ? "Primary ID" : table[r][0];
      for (const std::string& field : table[r]) line += "\t" + field;
      return line + "\r";
    };
    // The clipboard as the shell gives it, its last line feed taken off.
    auto clipboard = [] { return CommandOutput("xclip -selection clipboard -o 2>/dev/null"); };
    auto withoutLastFeed = [](std::string text) {
      if (!text.empty() && text.back() == '\n') text.pop_back();
      return text;
    };
    ASSERT_EQ(0, std::system("printf none | xclip -selection clipboard"));
    ASSERT_NO_FATAL_FAILURE(Key(window, "ctrl+Home"));
    ASSERT_TRUE(WindowShotUntil(window, "d6a-ctrl-home", [&] {
      grid = SheetGridOf(screen, top, bottom);
      return grid.RowCount() == visible && digits.Read(SheetInkOf(screen, grid.FirstCell(0))) == "1";
    }));
    const Box first = grid.FirstCell(0);
    click((first.left + first.right) / 2, (first.top + first.bottom) / 2);
    ASSERT_NO_FATAL_FAILURE(Key(window, "shift+Down shift+Down ctrl+c"));
    const std::string block = withoutLastFeed(table[1][0] + "\r\n" + table[2][0] + "\r\n" + table[3][0] + "\r\n");
    EXPECT_TRUE(AskUntil([&] { return clipboard() == block; })) << "Ctrl+C gave: " << clipboard();
    ASSERT_NO_FATAL_FAILURE(Key(window, "ctrl+a ctrl+c"));
    std::string all;
    for (std::size_t r = 0; r < table.size(); ++r) all += sheetLine(r) + "\n";
    all = withoutLastFeed(all);
    EXPECT_TRUE(AskUntil([&] { return clipboard() == all; })) << "Ctrl+A, Ctrl+C gave "
                                                               << clipboard().substr(0, 200);
  }

  // The list's page is where its model places it, below the ribbon and
  // the page tab (the docked Settings pane beside it): a right click on a
  // cell of its second column opens the list's menu at the click. The
  // ribbon, the Settings pane and its form are where their models place
  // them too, below the window's title bar (the models once had them by the
  // title bar's height above, which is where what they place by their
  // screen points opened).
  {
    std::string away;
    EXPECT_TRUE(AskUntil([&] { return (away = ChildFramesAwayFromTheirModels("Dataset")).empty(); })) << away;
    EXPECT_TRUE(AskUntil([&] { return (away = FrameWindowsAwayFromTheirModels()).empty(); })) << away;
    const Box frame = WindowBox(window);
    const int columnWidth = grid.firstRight - grid.headerRight;
    ASSERT_NO_FATAL_FAILURE(ExpectMenuAtClick(frame.left + grid.firstRight + columnWidth + columnWidth / 2,
                                              frame.top + (grid.lines[3] + grid.lines[4]) / 2, 3,
                                              "the dataset list's cell"));
  }

  // The Model tab's summary: "Model title:", "Model type:" and
  // "Observations:" with their values, a line of text every 16 pixels
  // below the group's caption.
  ASSERT_TRUE(SeeRibbonUntil(window, "d7-ribbon", ribbon, [&] { return ribbon.tabs.size() >= 5; }))
      << "the ribbon laid out with its tabs, Model among them";
  const int modelTabX = (ribbon.tabs[1].first + ribbon.tabs[1].second) / 2;
  std::vector<std::pair<int, int>> summaryLines;
  auto rowsOf16 = [&] {
    for (std::size_t i = 0; i + 2 < summaryLines.size(); ++i)
      if (std::abs(summaryLines[i + 1].first - summaryLines[i].first - 16) <= 1 &&
          std::abs(summaryLines[i + 2].first - summaryLines[i + 1].first - 16) <= 1)
        return true;
    return false;
  };
  // A click on the tab that comes while the program is still busy with the
  // keys before can be lost on a busy machine: it is made again (a second
  // click on the shown tab changes nothing).
  bool summaryShown = false;
  const std::string summaryShot = artefacts + "/d8-model-summary.png";
  for (int attempt = 0; attempt < 3 && !summaryShown; ++attempt) {
    click(modelTabX, 10);
    summaryShown = AskUntil(
        [&] {
          if (!screen.Take(window, summaryShot, true)) return false;
          ribbon = SeeRibbon(screen);
          if (!ribbon.Seen() || ribbon.groups.size() != 5) return false;
          summaryLines = screen.InkLines(Box{ribbon.groups[3].first, 0, ribbon.groups[4].first - 6, 140}, 2);
          return rowsOf16();
        },
        100);
  }
  EXPECT_TRUE(summaryShown) << summaryLines.size() << " lines in the Summary group";

  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(err);
}


// The 3D plot's camera as the program writes it with "Save as default plot
// settings": the frame's position and orientation (a unit quaternion,
// vector part first), the point it turns about, its vertical field of view
// and how far a drag and a wheel notch move it.
struct TourCamera {
  double position[3] = {0, 0, 0};
  double orientation[4] = {0, 0, 0, 1};
  double revolve[3] = {0, 0, 0};
  double fieldOfView = 0, rotationSensitivity = 1, wheelSensitivity = 1;
  bool read = false;
};

double TourAttribute(const std::string& element, const char* name) {
  const std::regex pattern(std::string("\\b") + name + "=\"([-0-9.eE+]+)\"");
  std::smatch m;
  return std::regex_search(element, m, pattern) ? std::atof(m[1].str().c_str()) : std::nan("");
}

std::string TourElement(const std::string& text, const std::string& name, std::size_t from = 0) {
  const std::size_t at = text.find("<" + name + " ", from);
  if (at == std::string::npos) return std::string();
  return text.substr(at, text.find('>', at) - at);
}

TourCamera ReadTourCamera(const std::string& settingsFile) {
  TourCamera c;
  const std::string text = ReadFile(settingsFile);
  const std::size_t camera = text.find("<Camera>");
  if (camera == std::string::npos) return c;
  const std::string position = TourElement(text, "position", camera), orientation = TourElement(text, "orientation", camera);
  const std::string revolve = TourElement(text, "RevolveAroundPoint", camera), parameters = TourElement(text, "Parameters", camera);
  const std::string manipulated = TourElement(text, "ManipulatedParameters", camera);
  for (int i = 0; i < 3; ++i) {
    const char* axis[] = {"x", "y", "z"};
    c.position[i] = TourAttribute(position, axis[i]);
    c.revolve[i] = TourAttribute(revolve, axis[i]);
  }
  for (int i = 0; i < 4; ++i) c.orientation[i] = TourAttribute(orientation, ("q" + std::to_string(i)).c_str());
  c.fieldOfView = TourAttribute(parameters, "fieldOfView");
  c.rotationSensitivity = TourAttribute(manipulated, "rotSens");
  c.wheelSensitivity = TourAttribute(manipulated, "wheelSens");
  c.read = !std::isnan(c.position[0]) && !std::isnan(c.orientation[3]) && !std::isnan(c.fieldOfView);
  return c;
}

// v turned by the unit quaternion q.
void TourRotate(const double q[4], const double v[3], double out[3]) {
  const double x = q[0], y = q[1], z = q[2], w = q[3];
  const double t[3] = {2 * (y * v[2] - z * v[1]), 2 * (z * v[0] - x * v[2]), 2 * (x * v[1] - y * v[0])};
  out[0] = v[0] + w * t[0] + (y * t[2] - z * t[1]);
  out[1] = v[1] + w * t[1] + (z * t[0] - x * t[2]);
  out[2] = v[2] + w * t[2] + (x * t[1] - y * t[0]);
}

// A world point in the camera's own axes (it looks down its -z axis).
void TourInCamera(const TourCamera& c, const double world[3], double out[3]) {
  const double inverse[4] = {-c.orientation[0], -c.orientation[1], -c.orientation[2], c.orientation[3]};
  const double d[3] = {world[0] - c.position[0], world[1] - c.position[1], world[2] - c.position[2]};
  TourRotate(inverse, d, out);
}

// Where a perspective camera shows a world point on a canvas of w by h
// (pixels from the top-left corner).
void TourProject(const TourCamera& c, const double world[3], int w, int h, double& x, double& y) {
  double p[3];
  TourInCamera(c, world, p);
  const double f = (h / 2.0) / std::tan(c.fieldOfView / 2);
  x = w / 2.0 + f * p[0] / -p[2];
  y = h / 2.0 - f * p[1] / -p[2];
}

// The turn that takes orientation a to b: its angle and its axis in a's
// own axes.
double TourTurn(const TourCamera& a, const TourCamera& b, double axis[3]) {
  const double* p = a.orientation;
  const double* q = b.orientation;
  // conj(p) * q
  const double x = p[3] * q[0] - p[0] * q[3] - p[1] * q[2] + p[2] * q[1];
  const double y = p[3] * q[1] + p[0] * q[2] - p[1] * q[3] - p[2] * q[0];
  const double z = p[3] * q[2] - p[0] * q[1] + p[1] * q[0] - p[2] * q[3];
  const double w = p[3] * q[3] + p[0] * q[0] + p[1] * q[1] + p[2] * q[2];
  const double s = std::sqrt(x * x + y * y + z * z);
  axis[0] = s > 0 ? x / s : 0;
  axis[1] = s > 0 ? y / s : 0;
  axis[2] = s > 0 ? z / s : 0;
  return 2 * std::atan2(s, std::fabs(w));
}

// The 3D scores plot's axes: X the flower's number, Y its t[2], Z its
// t[1]. Each spans its data and 4 % of their range either side, out to the
// next multiple of a step of 1, 2 or 5 times a power of ten that gives it
// at most ten steps, and maps onto the plot's cube from -1 to 1 (equal axis
// proportions).
void TourAxisRange(const std::vector<double>& values, double& lo, double& hi) {
  lo = *std::min_element(values.begin(), values.end());
  hi = *std::max_element(values.begin(), values.end());
  const double margin = 0.04 * (hi - lo);
  lo -= margin;
  hi += margin;
  const double raw = (hi - lo) * (1 - 1e-6) / 10, power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 10 * power;
  for (const double c : {1.0, 2.0, 5.0})
    if (raw <= c * power * (1 + 1e-9)) {
      step = c * power;
      break;
    }
  lo = std::floor((lo + step * 1e-6) / step) * step;
  hi = std::ceil((hi - step * 1e-6) / step) * step;
}

// A shift drag over three flowers (or two) that lie apart marks exactly those (their
// symbols in the marking colour, orange, where the camera shows them); the
// marks are the project's: the dataset list opens at the first of them in
// the marking colour, and a click on that row marks its flower alone, which
// the 3D plot then shows. A rest over a lone flower shows its tip: its two
// identifiers, its label and series, and its three values, a line each. A
// click on no flower clears the marks. The plots' Zoom then zooms the axes
// to the same flowers with a drag, and the mouse's back button, or Zoom
// Out, brings every flower back.
void OzmiraDesktopTour::MarkAndHoverIn3D(const std::string& window, const Box& canvas, const std::string& canvasId,
                                         const TourCamera& camera, const std::vector<double>& t1,
                                         const std::vector<double>& t2) {
  const int points = static_cast<int>(t1.size());
  std::vector<double> number(t1.size());
  for (int i = 0; i < points; ++i) number[i] = i + 1;
  const std::vector<double>* axes[3] = {&number, &t2, &t1};
  double lo[3], hi[3];
  for (int k = 0; k < 3; ++k) TourAxisRange(*axes[k], lo[k], hi[k]);
  std::vector<std::pair<double, double>> shown(t1.size());
  for (int i = 0; i < points; ++i) {
    double world[3];
    for (int k = 0; k < 3; ++k) world[k] = -1 + 2 * ((*axes[k])[i] - lo[k]) / (hi[k] - lo[k]);
    TourProject(camera, world, canvas.Width(), canvas.Height(), shown[i].first, shown[i].second);
    shown[i].first += canvas.left;
    shown[i].second += canvas.top;
  }
  auto channels = [](std::uint32_t p, int& r, int& g, int& b) {
    r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  };
  // The symbols' green, and the marking colour as the light shades it
  // (yellow to olive; the cube's walls and lines are grey).
  auto symbolInk = [&](std::uint32_t p) {
    int r, g, b;
    channels(p, r, g, b);
    return g > 140 && r < 110 && b < 110;
  };
  auto markInk = [&](std::uint32_t p) {
    int r, g, b;
    channels(p, r, g, b);
    return r > 150 && g > 130 && b < 130 && r > b + 80 && g > b + 60;
  };
  auto inkNear = [&](const std::function<bool(std::uint32_t)>& ink, double x, double y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx)
        if (ink(screen.At(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy))) return true;
    return false;
  };
  int found = 0;
  EXPECT_TRUE(Shot("m1-placed", [&] {
    found = 0;
    for (const auto& [x, y] : shown) found += inkNear(symbolInk, x, y, 2);
    return found >= points * 9 / 10;
  })) << found << " of " << points << " symbols are where the scores and the axes put them";

  // Three flowers close together (two where no three are), every other
  // one well away from the rectangle around them (its symbol out of the
  // rectangle): the smallest such rectangle.
  auto distance = [&](int i, int j) {
    return std::hypot(shown[i].first - shown[j].first, shown[i].second - shown[j].second);
  };
  const Box inner{canvas.left + 30, canvas.top + 60, canvas.right - 30, canvas.bottom - 30};
  std::vector<int> three;
  double box[4] = {0, 0, 0, 0};
  for (const std::size_t size : {3u, 2u}) {
    double bestArea = 1e18;
    for (int i = 0; i < points; ++i) {
      std::vector<int> order;
      for (int j = 0; j < points; ++j)
        if (j != i) order.push_back(j);
      std::partial_sort(order.begin(), order.begin() + (size - 1), order.end(),
                        [&](int a, int b) { return distance(i, a) < distance(i, b); });
      std::vector<int> group = {i};
      group.insert(group.end(), order.begin(), order.begin() + (size - 1));
      double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
      for (int k : group) {
        l = std::min(l, shown[k].first), r = std::max(r, shown[k].first);
        t = std::min(t, shown[k].second), b = std::max(b, shown[k].second);
      }
      l -= 7, t -= 7, r += 7, b += 7;
      bool clear = l > inner.left && r < inner.right && t > inner.top && b < inner.bottom;
      for (int j = 0; j < points && clear; ++j)
        if (std::find(group.begin(), group.end(), j) == group.end())
          clear = shown[j].first < l - 10 || shown[j].first > r + 10 || shown[j].second < t - 10 ||
                  shown[j].second > b + 10;
      if (clear && (r - l) * (b - t) < bestArea) {
        bestArea = (r - l) * (b - t);
        three = group;
        box[0] = l, box[1] = t, box[2] = r, box[3] = b;
      }
    }
    if (!three.empty()) break;
  }
  ASSERT_FALSE(three.empty()) << "no flowers stand apart in the plot";
  std::sort(three.begin(), three.end());
  std::string named;
  for (int k : three) named += " " + std::to_string(k + 1);

  // Exactly the marked flowers in the marking colour; unmarked symbols next
  // to a marked one may show some of its colour.
  std::vector<int> wrong;
  auto marks = [&](const std::vector<int>& marked) {
    wrong.clear();
    for (int i = 0; i < points; ++i) {
      const bool isMarked = std::find(marked.begin(), marked.end(), i) != marked.end();
      bool besideMarked = false;
      for (int k : marked) besideMarked = besideMarked || (!isMarked && distance(i, k) < 14);
      if (besideMarked) continue;
      if (inkNear(markInk, shown[i].first, shown[i].second, isMarked ? 4 : 1) != isMarked) wrong.push_back(i);
    }
    return wrong.empty();
  };
  auto whole = [](double v) { return static_cast<int>(std::lround(v)); };
  auto pos = [](int x, int y) { return " " + std::to_string(x) + " " + std::to_string(y); };
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync" + pos(whole(box[0]), whole(box[1])) +
                            " keydown shift mousedown 1 mousemove" + pos(whole(box[2]), whole(box[3])) +
                            " mouseup 1 keyup shift")
                               .c_str()));
  EXPECT_TRUE(Shot("m2-marked", [&] { return marks(three); }))
      << wrong.size() << " flowers are shown wrongly, the first flower " << (wrong.empty() ? 0 : wrong[0] + 1)
      << "; marked" << named;

  // The Marked Points tab comes and is chosen; the Plots and Spreadsheets
  // tab's Spreadsheets group holds Dataset.
  RibbonSight ribbon;
  auto see = [&](const std::string& name, const std::function<bool()>& check) {
    return SeeRibbonUntil(window, name, ribbon, check);
  };
  auto click = [&](int x, int y) {
    const Box frame = WindowBox(window);
    ClickAt(frame.left + x, frame.top + y);
  };
  ASSERT_TRUE(see("m3-marked-tab", [&] { return ribbon.tabs.size() == 6; })) << "no Marked Points tab";
  // Its label counts the marked flowers.
  RibbonShown shown3;
  const std::string counted = "Marked Points (" + std::to_string(three.size()) + ")";
  EXPECT_TRUE(AskUntil([&] { return ShowsPage(shown3 = AskRibbon(), counted); }))
      << "the ribbon shows " << ::testing::PrintToString(shown3.pages);
  ASSERT_NO_FATAL_FAILURE(click((ribbon.tabs[3].first + ribbon.tabs[3].second) / 2, 10));
  ASSERT_TRUE(see("m4-plots-tab", [&] { return ribbon.tabs.size() == 6 && ribbon.groups.size() == 5; }));
  // Resting on Dataset, the first button of the Spreadsheets group, shows
  // what it does.
  {
    const Box frame = WindowBox(window);
    const std::string over = pos(frame.left + ribbon.groups[3].first + 8, frame.top + ribbon.buttonTop + 8);
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync" + over + " mousemove_relative --sync 1 0").c_str()));
    RibbonShown tip;
    EXPECT_TRUE(AskUntil([&] { return (tip = AskRibbon()).hovered == "33026 View the dataset spreadsheet."; }))
        << "the button under the pointer: " << tip.hovered;
  }
  ASSERT_NO_FATAL_FAILURE(click(ribbon.groups[3].first + 8, ribbon.buttonTop + 8));
  // The list's rows in the marking colour, on the page where the plot was.
  auto orangeRows = [&] {
    std::vector<std::pair<int, int>> bands;
    for (int y = canvas.top; y <= canvas.bottom; ++y) {
      int orange = 0;
      for (int x = canvas.left; x <= canvas.right; ++x) {
        int r, g, b;
        channels(screen.At(x, y), r, g, b);
        orange += r >= 230 && g >= 150 && g <= 225 && b <= 160;
      }
      if (orange <= 60) continue;
      if (bands.empty() || y > bands.back().second + 1)
        bands.emplace_back(y, y);
      else
        bands.back().second = y;
    }
    return bands;
  };
  ASSERT_TRUE(see("m5-dataset", [&] { return ribbon.pages.size() == 2; })) << "no dataset list";
  std::vector<std::pair<int, int>> rows;
  ASSERT_TRUE(Shot("m6-dataset-marked", [&] {
    rows = orangeRows();
    return !rows.empty();
  })) << "the dataset list shows no marked row";
  // A click on the first marked row's number chooses that row: its flower,
  // the first of the three, is then the only one marked.
  ASSERT_NO_FATAL_FAILURE(ClickAt(canvas.left + 12, (rows[0].first + rows[0].second) / 2));
  EXPECT_TRUE(Shot("m7-row-chosen", [&] { return orangeRows() != rows; }));
  // The Marked Points tab follows: one flower now.
  RibbonShown shown1;
  EXPECT_TRUE(AskUntil([&] { return ShowsPage(shown1 = AskRibbon(), "Marked Points (1)"); }))
      << "the ribbon shows " << ::testing::PrintToString(shown1.pages);
  ASSERT_NO_FATAL_FAILURE(click((ribbon.pages[0].first + ribbon.pages[0].second) / 2, (ribbon.pageTop + ribbon.pageBottom) / 2));
  ASSERT_TRUE(AskUntil([&] { return WindowBox(canvasId).left == canvas.left && CommandOutput("xwininfo -id " + canvasId).find("IsViewable") != std::string::npos; }))
      << "the plot's page did not come back";
  EXPECT_TRUE(Shot("m8-list-marked", [&] { return marks({three[0]}); }))
      << wrong.size() << " flowers are shown wrongly, the first flower " << (wrong.empty() ? 0 : wrong[0] + 1)
      << "; the list marked flower " << three[0] + 1;

  // A rest over a lone flower, unmarked, apart from the others: the tip, in
  // the tips' colour, below the pointer.
  int lone = -1;
  for (int i = 0; i < points && lone < 0; ++i) {
    bool apart = i != three[0] && shown[i].first > inner.left && shown[i].first < inner.right - 250 &&
                 shown[i].second > inner.top && shown[i].second < inner.bottom - 150;
    for (int j = 0; j < points && apart; ++j) apart = j == i || distance(i, j) > 20;
    if (apart) lone = i;
  }
  ASSERT_GE(lone, 0) << "no flower stands alone";
  const int lx = whole(shown[lone].first), ly = whole(shown[lone].second);
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync" + pos(lx - 1, ly) + " mousemove --sync" + pos(lx, ly)).c_str()));
  constexpr std::uint32_t kTipPaper = 0xFFFFE1;
  Box paper;
  EXPECT_TRUE(Shot("m9-tip", [&] {
    paper = Box{screen.width, screen.height, -1, -1};
    for (int y = ly; y < std::min(screen.height, ly + 300); ++y)
      for (int x = lx - 10; x < std::min(screen.width, lx + 400); ++x)
        if (screen.At(x, y) == kTipPaper) {
          paper.left = std::min(paper.left, x), paper.right = std::max(paper.right, x);
          paper.top = std::min(paper.top, y), paper.bottom = std::max(paper.bottom, y);
        }
    return paper.right - paper.left > 40 && paper.bottom - paper.top > 40;
  })) << "no tip over flower " << lone + 1;
  const std::size_t lines = screen.InkLines(paper, 2).size();
  EXPECT_EQ(7u, lines) << "the tip over flower " << lone + 1 << " shows " << lines << " lines in " << paper.Width()
                       << " x " << paper.Height() << " pixels";
  EXPECT_NEAR(paper.top, ly + 22, 4) << "the tip is not below the pointer";

  // A click where no flower is clears every mark (the list's flower shows
  // unmarked again) and the Marked Points tab goes.
  const int emptyX = canvas.left + 40, emptyY = canvas.bottom - 40;
  for (int i = 0; i < points; ++i)
    ASSERT_GT(std::hypot(shown[i].first - emptyX, shown[i].second - emptyY), 30) << "flower " << i + 1;
  ASSERT_NO_FATAL_FAILURE(ClickAt(emptyX, emptyY));
  // The tip's flower loses its highlight too: the pale halo about it.
  auto halo = [&](std::uint32_t p) {
    int r, g, b;
    channels(p, r, g, b);
    return r > 240 && g > 240 && b >= 140 && b <= 200;
  };
  EXPECT_TRUE(Shot("m10-cleared", [&] { return marks({}) && !inkNear(halo, shown[lone].first, shown[lone].second, 3); }))
      << wrong.size() << " flowers are still marked, the first flower " << (wrong.empty() ? 0 : wrong[0] + 1)
      << "; flower " << lone + 1 << " highlighted: " << inkNear(halo, shown[lone].first, shown[lone].second, 3);
  EXPECT_TRUE(see("m11-no-marked-tab", [&] { return ribbon.tabs.size() == 5; })) << "the Marked Points tab stays";

  // The plots' Zoom (as its ribbon and mini tool bar buttons send it): a
  // drag round the same flowers zooms every axis to them, each range
  // widened by 4 % of its span on either side, so that they stand where
  // the new ranges put them in the cube (the camera stays); Zoom Out brings
  // the axes back and every flower to its place, and Select gives the drag
  // back to the camera.
  auto command = [&](const std::string& id) {
    bool answered = false;
    const std::string answer = screentest::AskChannel(channel, "command " + id, answered);
    EXPECT_TRUE(answered) << "the program's test channel did not answer command " << id;
    return answer;
  };
  ASSERT_EQ("done", command("12666"));
  // With the zoom on, the pointer over the plot is the zoom's own picture,
  // 32 by 32 with its hot spot in the middle of the lens; only the X
  // server knows the pointer, so it is read from there.
  const std::string pointerImage = std::string(OZ_TEST_DATA_DIR) + "/../tools/pointer_image.py";
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync" + pos(canvas.left + 40, canvas.bottom - 40) +
                            " mousemove_relative --sync 2 2").c_str()));
  std::string pointer;
  EXPECT_TRUE(see("m11-zoom-pointer", [&] {
    pointer = screentest::CommandOutput(pointerImage);
    return pointer.rfind("32x32 hot 12,12", 0) == 0;
  })) << "the pointer over the plot with the zoom on: " << pointer;
  std::vector<std::pair<double, double>> zoomed;
  for (int k : three) {
    double world[3];
    for (int a = 0; a < 3; ++a) {
      double mn = 1e300, mx = -1e300;
      for (int g : three) mn = std::min(mn, (*axes[a])[g]), mx = std::max(mx, (*axes[a])[g]);
      double span = mx - mn;
      if (span < 1e-6 * std::max(1.0, std::fabs(mx))) span = std::max(0.01 * std::fabs(mx), 0.1);
      mn -= 0.04 * span, mx += 0.04 * span;
      world[a] = -1 + 2 * ((*axes[a])[k] - mn) / (mx - mn);
    }
    double x = 0, y = 0;
    TourProject(camera, world, canvas.Width(), canvas.Height(), x, y);
    zoomed.emplace_back(x + canvas.left, y + canvas.top);
  }
  double moved = 0;
  for (std::size_t i = 0; i < three.size(); ++i)
    moved = std::max(moved, std::hypot(zoomed[i].first - shown[three[i]].first, zoomed[i].second - shown[three[i]].second));
  EXPECT_GT(moved, 40) << "the zoom would not move the flowers" << named;
  // The zoom, then the way back: first the mouse's back button (X's button
  // 8) over the plot, then the menu's Zoom Out.
  for (const std::string& back : {std::string("back button"), std::string("Zoom Out")}) {
    SCOPED_TRACE(back);
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync" + pos(whole(box[0]), whole(box[1])) + " mousedown 1 mousemove" +
                              pos(whole(box[2]), whole(box[3])) + " mouseup 1")
                                 .c_str()));
    int zoomedFound = 0;
    EXPECT_TRUE(Shot("m12-zoomed", [&] {
      zoomedFound = 0;
      for (const auto& [x, y] : zoomed) zoomedFound += inkNear(symbolInk, x, y, 3);
      return zoomedFound == static_cast<int>(zoomed.size());
    })) << zoomedFound << " of the flowers" << named << " are where the zoomed axes put them";
    if (back == "Zoom Out")
      ASSERT_EQ("done", command("12667"));
    else
      ASSERT_EQ(0, std::system(("xdotool mousemove --sync" + pos(canvas.left + 40, canvas.bottom - 40) + " click 8").c_str()));
    EXPECT_TRUE(Shot("m13-zoomed-out", [&] {
      found = 0;
      for (const auto& [x, y] : shown) found += inkNear(symbolInk, x, y, 2);
      return found >= points * 9 / 10;
    })) << found << " of " << points << " symbols are back where the scores and the axes put them";
  }
  ASSERT_EQ("done", command("12653"));
}

// The 3D scores plot from the ribbon's gallery, turned and zoomed with the
// mouse. The gallery under the Scores split button shows its items in
// cells of 72 by 56 pixels, the 3D section last: its first item is the
// bottom-left cell. The program reports its camera through "Save as
// default plot settings" of the plot's context menu. Before it turns, the
// plot marks with the mouse, shares its marks with the dataset list and
// shows a flower's tip (MarkAndHoverIn3D); the ribbon's Marked Points tab
// counts the marks as they change, and the Dataset button's tip says what
// it does (both read back through the program's test channel). A horizontal drag
// from where the plot's turning point is shown turns the camera about its
// own vertical axis by 2 asin(s dx / w) (the trackball of the plot's
// camera: s its rotation sensitivity, w the canvas width, the drag kept
// within the ball's middle), and keeps its distance to that point; a
// wheel notch forward moves it 0.096 of its depth (times its wheel
// sensitivity) towards the point. The plot's settings dialog shows its
// pages inside it and leaves nothing on screen after Cancel
// (SettingsDialogOf3D); a double click on the x axis opens it at the axis
// node (AxisSettingsByDoubleClickIn3D), so that after Cancel the main
// window's Alt+F4 ends the program.
TEST_F(OzmiraDesktopTour, ThreeDimensionalPlotsTurnWithTheMouse) {
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  const std::string project = root + "/work/iris.otp";
  const std::string err = artefacts + "/plot3d-stderr.txt";
  std::string window;
  // The model's scores of its first two components, one per flower.
  std::vector<double> t1, t2;
  auto readScores = [&] { screentest::ReadFirstTwoScores(project, t1, t2); };
  // The ribbon's labels and tips are read back through the test channel.
  channel = root + "/channel";
  std::filesystem::create_directories(channel);
  environment.push_back("OZMIRA_TEST_CHANNEL=" + channel);
  ASSERT_NO_FATAL_FAILURE(OpenTheExampleProject(ozmira, project, err, window, readScores));
  const int points = static_cast<int>(t1.size());
  ASSERT_EQ(150, points);
  RibbonSight ribbon;
  auto see = [&](const std::string& name, const std::function<bool()>& check) {
    return SeeRibbonUntil(window, name, ribbon, check);
  };
  auto at = [](int x, int y) { return " " + std::to_string(x) + " " + std::to_string(y); };
  auto click = [&](int x, int y, int button = 1) {
    const Box frame = WindowBox(window);
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync" + at(frame.left + x, frame.top + y) + " click " +
                              std::to_string(button))
                                 .c_str()));
  };
  // The report workspace's last group holds Plots and Spreadsheets.
  ASSERT_TRUE(see("p1-report", [&] { return ribbon.tabs.size() == 4 && ribbon.groups.size() == 5; }));
  click((ribbon.groups.back().first + ribbon.groups.back().second) / 2, ribbon.buttonTop + 12);
  ASSERT_TRUE(see("p2-plots", [&] { return ribbon.tabs.size() == 5 && ribbon.groups.size() == 5; }));

  // The Scores split button's arrow: the lowest ink below its picture.
  const int left = ribbon.groups[0].first - 4, right = ribbon.groups[0].first + 40;
  const std::vector<std::pair<int, int>> lines = screen.InkLines(Box{left, ribbon.buttonTop, right, ribbon.bottom - 2}, 1);
  ASSERT_GE(lines.size(), 2u);
  const int arrowY = (lines.back().first + lines.back().second) / 2;
  const std::vector<std::pair<int, int>> arrow = screen.InkRuns(lines.back().first, lines.back().second + 1, 4, left, right);
  ASSERT_FALSE(arrow.empty());
  click((arrow.front().first + arrow.front().second) / 2, arrowY);
  const std::string gallery = WindowTitled("Scores");
  ASSERT_FALSE(gallery.empty()) << "the scores gallery did not open";
  const Box cells = WindowBox(gallery);
  EXPECT_TRUE(Shot("p3-gallery", [] { return true; }));
  ASSERT_GE(cells.Width(), 72);
  ASSERT_GE(cells.Height(), 56 * 3);
  // The plot's canvas: a window of its own in the frame, new, shown and
  // without a name.
  auto unnamedChildren = [&] {
    std::vector<std::string> ids;
    std::istringstream children(CommandOutput("xwininfo -children -id " + window));
    for (std::string line; std::getline(children, line);) {
      const std::size_t id = line.find("0x");
      if (id != std::string::npos && line.find("(has no name)") != std::string::npos)
        ids.push_back(line.substr(id, line.find(' ', id) - id));
    }
    return ids;
  };
  const std::vector<std::string> earlier = unnamedChildren();
  std::string canvasId;
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync" + at(cells.left + 1 + 36, cells.bottom - 1 - 28) + " click 1").c_str()));
  Box canvas;
  ASSERT_TRUE(AskUntil([&] {
    for (const std::string& id : unnamedChildren()) {
      if (std::find(earlier.begin(), earlier.end(), id) != earlier.end()) continue;
      if (CommandOutput("xwininfo -id " + id).find("IsViewable") == std::string::npos) continue;
      const Box b = WindowBox(id);
      if (b.Width() > 300 && b.Height() > 300) {
        canvas = b;
        canvasId = id;
        return true;
      }
    }
    return false;
  })) << "no plot canvas appeared";
  // The plot is drawn: its points in their colour.
  const Box inCanvas{canvas.left + 20, canvas.top + 40, canvas.right - 20, canvas.bottom - 20};
  EXPECT_TRUE(Shot("p4-plot", [&] { return screen.ColouredPixels(inCanvas) > 2000; }));

  const std::string settings = root + "/config/ozmira/glplotconfig.xml";
  auto saveCamera = [&](const std::string& name) {
    std::error_code ec;
    const auto before = std::filesystem::last_write_time(settings, ec);
    const bool had = !ec;
    // Right-click in a corner of the canvas, away from the points; the last
    // entry of the menu.
    EXPECT_NO_FATAL_FAILURE(ChooseFromContextMenu(canvas.right - 30, canvas.bottom - 30, "End Return", name + "-menu"));
    TourCamera c;
    EXPECT_TRUE(AskUntil([&] {
      std::error_code e;
      const auto now = std::filesystem::last_write_time(settings, e);
      if (e || (had && now == before)) return false;
      c = ReadTourCamera(settings);
      return c.read;
    })) << name << ": the plot's settings were not saved";
    std::filesystem::copy_file(settings, artefacts + "/" + name + ".xml", std::filesystem::copy_options::overwrite_existing, ec);
    return c;
  };
  const TourCamera start = saveCamera("camera-start");
  ASSERT_TRUE(start.read);
  const int w = canvas.Width(), h = canvas.Height();
  ASSERT_NO_FATAL_FAILURE(MarkAndHoverIn3D(window, canvas, canvasId, start, t1, t2));

  // The drag: from the turning point's place, 20 pixels at a time, each
  // step once the picture shows it, then one pixel more (so that the
  // pointer is still when the button goes up and the plot does not spin).
  double px = 0, py = 0;
  TourProject(start, start.revolve, w, h, px, py);
  const int x0 = canvas.left + static_cast<int>(std::lround(px)), y0 = canvas.top + static_cast<int>(std::lround(py));
  ASSERT_TRUE(x0 > canvas.left + 100 && x0 < canvas.right - 300 && y0 > canvas.top && y0 < canvas.bottom)
      << "the turning point is shown at " << px << "," << py;
  const int steps = 8, step = 20, dx = steps * step + 1;
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync" + at(x0, y0) + " mousedown 1").c_str()));
  const std::string crop = "-crop " + std::to_string(w) + "x" + std::to_string(h) + "+" +
                           std::to_string(canvas.left) + "+" + std::to_string(canvas.top);
  WindowShot shot;
  for (int i = 1; i <= steps; ++i) {
    ASSERT_TRUE(shot.Take("root", artefacts + "/drag.png", false, crop));
    const std::vector<std::uint32_t> previous = shot.pixels;
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync" + at(x0 + i * step, y0)).c_str()));
    EXPECT_TRUE(AskUntil([&] { return shot.Take("root", artefacts + "/drag.png", false, crop) && shot.pixels != previous; }))
        << "step " << i << " did not turn the plot";
  }
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync" + at(x0 + dx, y0) + " mouseup 1").c_str()));
  EXPECT_TRUE(Shot("p5-turned", [] { return true; }));
  const TourCamera turned = saveCamera("camera-turned");
  ASSERT_TRUE(turned.read);
  double axis[3];
  const double angle = TourTurn(start, turned, axis);
  const double expected = 2 * std::asin(start.rotationSensitivity * dx / w);
  EXPECT_NEAR(angle, expected, 0.01) << "a drag of " << dx << " pixels over a canvas " << w << " wide";
  EXPECT_GT(std::fabs(axis[1]), 0.99) << "about the camera's vertical axis: " << axis[0] << " " << axis[1] << " " << axis[2];
  auto distance = [](const TourCamera& c) {
    const double d[3] = {c.position[0] - c.revolve[0], c.position[1] - c.revolve[1], c.position[2] - c.revolve[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  };
  EXPECT_NEAR(distance(turned), distance(start), 0.01 * distance(start)) << "the camera turned about the point";

  // A wheel notch forward over the plot.
  double before[3], after[3];
  TourInCamera(turned, turned.revolve, before);
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync" + at(x0, y0) + " click 4").c_str()));
  const TourCamera zoomed = saveCamera("camera-zoomed");
  ASSERT_TRUE(zoomed.read);
  TourInCamera(zoomed, zoomed.revolve, after);
  EXPECT_NEAR(after[2] / before[2], 1 - 0.096 * turned.wheelSensitivity, 0.005)
      << "depth of the turning point " << before[2] << " then " << after[2];
  EXPECT_TRUE(Shot("p6-zoomed", [] { return true; }));

  int firstRowTop = -1;
  ASSERT_NO_FATAL_FAILURE(SettingsDialogOf3D(canvas, err, firstRowTop));
  ASSERT_NO_FATAL_FAILURE(AxisSettingsByDoubleClickIn3D(canvas, zoomed, firstRowTop));
  // Only the main window is left; closing it ends the program.
  EXPECT_EQ(std::vector<std::string>{"Ozmira - iris"}, ShownTopLevelWindows());
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(err);
}

// "Plot settings..." (the context menu's last entry but one) shows the
// settings dialog as one window of the program's besides its main window;
// the symbol page (the tree's sixth node: Cube, Axis, Header, Legend,
// Footer, Symbols) shows its symbol preview, a canvas of its own, inside
// the dialog and in the symbols' colour; no toolkit assertion is raised;
// Cancel (Escape) hides the dialog and no other window of it shows.
void OzmiraDesktopTour::SettingsDialogOf3D(const Box& canvas, const std::string& err, int& firstRowTop) {
  auto at = [](int x, int y) { return " " + std::to_string(x) + " " + std::to_string(y); };
  auto joined = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += "\"" + n + "\" ";
    return text;
  };
  ASSERT_NO_FATAL_FAILURE(ChooseFromContextMenu(canvas.right - 30, canvas.bottom - 30, "End Up Return", "s0-menu"));
  const std::string dialog = WindowTitled("Plot Settings");
  ASSERT_FALSE(dialog.empty()) << "the settings dialog did not open";
  const std::vector<std::string> expected = {"Ozmira - iris", "Plot Settings"};
  EXPECT_TRUE(AskUntil([&] { return ShownTopLevelWindows() == expected; })) << joined(ShownTopLevelWindows());
  const Box box = WindowBox(dialog);
  // The tree's selected node (the first, Cube) in the selection colour;
  // Symbols is five rows below it.
  constexpr std::uint32_t kSelection = 0x0078D7;
  int selX = -1, selY = -1;
  EXPECT_TRUE(Shot("s1-settings", [&] {
    for (int y = box.top; y <= box.bottom && selX < 0; ++y)
      for (int x = box.left; x < box.left + box.Width() / 3; ++x)
        if (screen.At(x, y) == kSelection) {
          selX = x + 2, selY = y + 4;
          break;
        }
    return selX >= 0;
  })) << "no selected node in the settings tree";
  ASSERT_GE(selX, 0);
  firstRowTop = selY - 4 - box.top;
  // The preview: a viewable window without a name among the dialog's own,
  // inside its box, painted in the symbols' bright green. The click is
  // made again until the page is up (a click that only activated the
  // dialog selects nothing).
  const std::string symbols = "xdotool windowactivate --sync " + dialog + " mousemove --sync" +
                              at(selX, selY + 5 * CTreeCtrl::kRowHeight) + " click 1";
  Box preview;
  EXPECT_TRUE(AskUntil([&] {
    if (std::system(symbols.c_str()) != 0) return false;
    std::istringstream tree(CommandOutput("xwininfo -tree -id " + dialog));
    for (std::string line; std::getline(tree, line);) {
      const std::size_t id = line.find("0x");
      if (id == std::string::npos || line.find("(has no name)") == std::string::npos) continue;
      const std::string child = line.substr(id, line.find(' ', id) - id);
      if (CommandOutput("xwininfo -id " + child).find("IsViewable") == std::string::npos) continue;
      const Box b = WindowBox(child);
      if (b.Width() < 30 || b.Height() < 30 || b.Width() >= box.Width() / 2) continue;
      preview = b;
      return b.left >= box.left && b.right <= box.right && b.top >= box.top && b.bottom <= box.bottom;
    }
    return false;
  })) << "no symbol preview inside the dialog";
  EXPECT_TRUE(Shot("s2-symbols", [&] {
    int green = 0;
    for (int y = preview.top; y <= preview.bottom; ++y)
      for (int x = preview.left; x <= preview.right; ++x) {
        const std::uint32_t p = screen.At(x, y);
        if ((p >> 8 & 0xFF) > 200 && (p >> 16 & 0xFF) < 60 && (p & 0xFF) < 60) ++green;
      }
    return green > 100;
  })) << "the preview shows no symbol";
  EXPECT_EQ(expected, ShownTopLevelWindows()) << "the page brought a window of its own";
  // The header's node (the tree's third row): its Titles tab takes the
  // page area, where the header's text stands in its text box over the
  // alignment bar (the shot is looked at; here the page area has changed).
  std::vector<std::uint32_t> symbolsPage;
  const int pageLeft = box.left + box.Width() / 3 + 10;
  for (int y = box.top + 40; y < box.bottom - 60; ++y)
    for (int x = pageLeft; x < box.right - 10; ++x) symbolsPage.push_back(screen.At(x, y));
  const std::string header = "xdotool windowactivate --sync " + dialog + " mousemove --sync" +
                             at(selX, selY + 2 * CTreeCtrl::kRowHeight) + " click 1";
  EXPECT_TRUE(Shot("s2b-titles", [&] {
    if (std::system(header.c_str()) != 0) return false;
    std::size_t i = 0, changed = 0;
    for (int y = box.top + 40; y < box.bottom - 60; ++y)
      for (int x = pageLeft; x < box.right - 10; ++x) changed += screen.At(x, y) != symbolsPage[i++];
    return changed > 2000;
  })) << "the header's node showed no other tab";
  EXPECT_EQ(expected, ShownTopLevelWindows()) << "the titles tab brought a window of its own";
  ASSERT_NO_FATAL_FAILURE(Key(dialog, "Escape"));
  EXPECT_TRUE(AskUntil([&] { return ShownTopLevelWindows() == std::vector<std::string>{"Ozmira - iris"}; }))
      << joined(ShownTopLevelWindows());
  EXPECT_EQ(std::string::npos, ReadFile(err).find("assertion")) << ReadFile(err);
  EXPECT_EQ(std::string::npos, ReadFile(err).find("CRITICAL")) << ReadFile(err);
}

// The picking pass of a double click draws every part of the plot with its
// name, the axis titles among them; the software renderer took their filled
// glyphs badly, and the program went down. The arrow of x runs on beyond
// the cube to 1.3: at 1.15 no wall or point lies under it, so the part hit
// is the axis, whose node is the tree's second row (Cube, Axis, ...).
void OzmiraDesktopTour::AxisSettingsByDoubleClickIn3D(const Box& canvas, const TourCamera& camera, int firstRowTop) {
  const double arrow[3] = {1.15, -1, -1};
  double px = 0, py = 0;
  TourProject(camera, arrow, canvas.Width(), canvas.Height(), px, py);
  const int x = canvas.left + static_cast<int>(std::lround(px)), y = canvas.top + static_cast<int>(std::lround(py));
  ASSERT_TRUE(x > canvas.left && x < canvas.right && y > canvas.top && y < canvas.bottom)
      << "the x arrow is shown at " << px << "," << py;
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) +
                            " click --repeat 2 --delay 80 1")
                               .c_str()));
  const std::vector<std::string> expected = {"Ozmira - iris", "Plot Settings"};
  ASSERT_TRUE(AskUntil([&] { return ShownTopLevelWindows() == expected; })) << "the double click opened no settings";
  const std::string dialog = WindowTitled("Plot Settings");
  ASSERT_FALSE(dialog.empty());
  const Box box = WindowBox(dialog);
  constexpr std::uint32_t kSelection = 0x0078D7;
  int rowTop = -1;
  EXPECT_TRUE(Shot("s3-axis-node", [&] {
    rowTop = -1;
    for (int yy = box.top; yy <= box.bottom && rowTop < 0; ++yy)
      for (int xx = box.left; xx < box.left + box.Width() / 3; ++xx)
        if (screen.At(xx, yy) == kSelection) {
          rowTop = yy - box.top;
          break;
        }
    return rowTop >= 0 && std::abs(rowTop - (firstRowTop + CTreeCtrl::kRowHeight)) <= 1;
  })) << "the selected node starts at " << rowTop << ", the tree's first row at " << firstRowTop;
  ASSERT_NO_FATAL_FAILURE(Key(dialog, "Escape"));
  EXPECT_TRUE(AskUntil([&] { return ShownTopLevelWindows() == std::vector<std::string>{"Ozmira - iris"}; }));
}

// ---- The GDI+ 2D plot window ------------------------------------------------

// A symbol of the GDI+ scatter on a shot: the centre of its coverage (the
// share of the symbol's colour in each pixel between it and the white
// background, which the edges' smoothing spreads) and the coverage in all.
struct GdiSymbol {
  double x = 0, y = 0, weight = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Single() const { return weight > 40 && weight < 58 && right - left <= 8 && bottom - top <= 8; }
};

// How much of colour c a pixel holds over white: 0 none, 1 all; -1 for a
// pixel of another hue (text, grid lines, other symbols).
double GdiCoverage(std::uint32_t p, std::uint32_t c) {
  double t[3];
  for (int k = 0; k < 3; ++k) {
    const int shift = 16 - 8 * k;
    const int pc = static_cast<int>(p >> shift & 0xFF), cc = static_cast<int>(c >> shift & 0xFF);
    t[k] = (255.0 - pc) / (255.0 - cc);
  }
  if (std::max({t[0], t[1], t[2]}) - std::min({t[0], t[1], t[2]}) > 0.2) return -1;
  return std::clamp((t[0] + t[1] + t[2]) / 3, 0.0, 1.0);
}

std::vector<GdiSymbol> GdiSymbols(const WindowShot& s, const Box& box, std::uint32_t colour) {
  std::vector<GdiSymbol> found;
  std::vector<char> seen(static_cast<std::size_t>(s.width) * s.height, 0);
  auto solid = [&](int x, int y) {
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom && GdiCoverage(s.At(x, y), colour) >= 0.5;
  };
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) {
      if (seen[static_cast<std::size_t>(y * s.width + x)] || !solid(x, y)) continue;
      GdiSymbol b{0, 0, 0, x, y, x, y};
      std::vector<std::pair<int, int>> todo{{x, y}};
      seen[static_cast<std::size_t>(y * s.width + x)] = 1;
      while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        b.left = std::min(b.left, px), b.right = std::max(b.right, px);
        b.top = std::min(b.top, py), b.bottom = std::max(b.bottom, py);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (!solid(nx, ny) || seen[static_cast<std::size_t>(ny * s.width + nx)]) continue;
            seen[static_cast<std::size_t>(ny * s.width + nx)] = 1;
            todo.emplace_back(nx, ny);
          }
      }
      // The centre weighs the smoothed edge around the solid part too.
      for (int py = b.top - 1; py <= b.bottom + 1; ++py)
        for (int px = b.left - 1; px <= b.right + 1; ++px) {
          const double w = GdiCoverage(s.At(px, py), colour);
          if (w <= 0) continue;
          b.weight += w;
          b.x += w * (px + 0.5);
          b.y += w * (py + 0.5);
        }
      b.x /= b.weight;
      b.y /= b.weight;
      found.push_back(b);
    }
  return found;
}

// pixel = a * value + b.
struct GdiAxisMap {
  double a = 1, b = 0;
  double At(double v) const { return a * v + b; }
  double Value(double pixel) const { return (pixel - b) / a; }
};

GdiAxisMap GdiFit(const std::vector<std::pair<double, double>>& valuePixel) {
  double sv = 0, sp = 0, svv = 0, svp = 0;
  const double n = static_cast<double>(valuePixel.size());
  for (const auto& [v, p] : valuePixel) sv += v, sp += p, svv += v * v, svp += v * p;
  GdiAxisMap m;
  m.a = (n * svp - sv * sp) / (n * svv - sv * sv);
  m.b = (sp - m.a * sv) / n;
  return m;
}

// The lines of one grey across a box: centres (coverage-weighted) of runs
// of columns (vertical lines) or rows that hold the grey in at least share
// of their pixels inside the box.
std::vector<double> GdiLines(const WindowShot& s, const Box& box, bool vertical, int lowest, int highest, double share) {
  auto grey = [&](std::uint32_t p) {
    const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF), b = static_cast<int>(p & 0xFF);
    return std::max({r, g, b}) - std::min({r, g, b}) <= 6 && r >= lowest && r <= highest;
  };
  const int first = vertical ? box.left : box.top, last = vertical ? box.right : box.bottom;
  const int from = vertical ? box.top : box.left, to = vertical ? box.bottom : box.right;
  std::vector<double> darkness(static_cast<std::size_t>(last - first + 1), 0);
  for (int i = first; i <= last; ++i) {
    int count = 0;
    double ink = 0;
    for (int j = from; j <= to; ++j) {
      const std::uint32_t p = vertical ? s.At(i, j) : s.At(j, i);
      if (!grey(p)) continue;
      ++count;
      ink += 255 - static_cast<int>(p & 0xFF);
    }
    if (count >= share * (to - from + 1)) darkness[static_cast<std::size_t>(i - first)] = ink / count;
  }
  std::vector<double> lines;
  for (int i = first; i <= last; ++i) {
    if (darkness[static_cast<std::size_t>(i - first)] == 0) continue;
    double w = 0, c = 0;
    for (; i <= last && darkness[static_cast<std::size_t>(i - first)] > 0; ++i) {
      w += darkness[static_cast<std::size_t>(i - first)];
      c += darkness[static_cast<std::size_t>(i - first)] * (i + 0.5);
    }
    lines.push_back(c / w);
  }
  return lines;
}

// The scores of the shipped example in the GDI+ 2D plot window ("/gdi2d"),
// used as a person would (the window resized at once, while the hidden
// report view fills its page, and the ribbon whole): every flower's symbol where the plot's scales put
// its scores, on an axis whose grid lines stand at round numbers of those
// scales; a rectangle dragged over three flowers marks those three (their
// symbols turn red); Zoom from the context menu and a drag give the
// rectangle's range to the axes (the flowers then stand where the
// rectangle's corners are the plot area's, within a pixel); the screen
// reader of the context menu shows its cross-hair through the mouse and its
// tip 22 pixels right of and below it. Expectations come from the model's
// scores read from the project and the layout's rules (the plot area lies
// 5 pixels inside the axis lines, up to where the grid lines end).
TEST_F(OzmiraDesktopTour, TheGdiPlusScoresPlotAnswersTheMouse) {
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  const std::string project = root + "/work/iris.otp";
  const std::string err = artefacts + "/gdi2d-stderr.txt";
  ASSERT_NO_FATAL_FAILURE(MakeProjectAndTakeTheScreen(ozmira, project));
  std::vector<double> t1, t2;
  ASSERT_NO_FATAL_FAILURE(screentest::ReadFirstTwoScores(project, t1, t2));
  const std::size_t flowers = t1.size();
  ASSERT_EQ(150u, flowers);

  // The test channel gives the plot settings dialog's controls.
  channel = root + "/channel";
  std::filesystem::create_directories(channel);
  environment.push_back("OZMIRA_TEST_CHANNEL=" + channel);
  std::string window;
  ASSERT_NO_FATAL_FAILURE(StartAndPlace({ozmira, project, "/gdi2d"}, err, "Ozmira - iris", window));
  // The window was resized as the program started, while the hidden report
  // view filled the page the command line stored with the project: the
  // ribbon still shows its page (Observation plots, Variable plots, Model
  // plots, Spreadsheets and Close, with the first group's buttons), the File
  // button its caption (else the first tab's caption is taken for it) and
  // the Quick Access buttons their pictures between it and the first tab.
  {
    RibbonSight ribbon;
    Box file;
    int quickAccess = 0, pictureless = -1;
    EXPECT_TRUE(SeeRibbonUntil(window, "g0-ribbon", ribbon, [&] {
      file = ApplicationButton(screen, Box{0, 0, screen.width - 1, screen.height - 1});
      if (file.Height() <= 8 || ribbon.tabs.size() != 5 || ribbon.groups.size() != 5) return false;
      quickAccess = screen.ColouredPixels(Box{file.right + 2, file.top, ribbon.tabs.front().first - 2, file.bottom});
      if (quickAccess <= 20) return false;
      // Every group's buttons show their pictures in colour, in the band
      // of large pictures below the captions: a group reaches from its
      // caption's start to the next one's (the last to the ribbon's end).
      pictureless = 0;
      for (std::size_t g = 0; g < ribbon.groups.size(); ++g) {
        const int right = g + 1 < ribbon.groups.size() ? ribbon.groups[g + 1].first - 1 : screen.width - 1;
        if (screen.ColouredPixels(Box{ribbon.groups[g].first, ribbon.buttonTop, right, ribbon.buttonTop + 31}) <= 20)
          ++pictureless;
      }
      return pictureless == 0;
    })) << ribbon.tabs.size() << " tabs, " << ribbon.groups.size() << " groups, buttons from " << ribbon.buttonTop
        << ", File button " << file.Height() << " high, " << quickAccess << " coloured pixels of Quick Access, "
        << pictureless << " groups without pictures";
  }
  constexpr std::uint32_t kBlue = 0x1F4FBF, kRed = 0xE01010;
  // The plot: below the ribbon, left of the panes on the right.
  const Box plotBox{0, 170, 1000, 930};
  // A picture that two shots in a row show alike: the window has its
  // place, the panes theirs and the plot its layout.
  std::vector<std::uint32_t> last;
  auto settled = [&] {
    const bool same = screen.pixels == last;
    last = screen.pixels;
    return same;
  };
  std::vector<GdiSymbol> symbols;
  ASSERT_TRUE(Shot("g1-plot", [&] {
    if (!settled()) return false;
    symbols = GdiSymbols(screen, plotBox, kBlue);
    double all = 0;
    for (const GdiSymbol& b : symbols) all += b.weight;
    return all > 100 * 45;
  })) << "the scores did not show";

  // The scales: first from the outer symbols, then fitted on every symbol
  // that stands alone.
  auto fitMaps = [&](GdiAxisMap& mx, GdiAxisMap& my, const std::vector<GdiSymbol>& found, std::size_t& matched,
                     double near = 3) {
    std::vector<std::pair<double, double>> px, py;
    for (const GdiSymbol& b : found) {
      if (!b.Single()) continue;
      std::size_t best = flowers;
      double d1 = 1e9, d2 = 1e9;
      for (std::size_t i = 0; i < flowers; ++i) {
        const double d = std::hypot(mx.At(t1[i]) - b.x, my.At(t2[i]) - b.y);
        if (d < d1) d2 = d1, d1 = d, best = i;
        else if (d < d2) d2 = d;
      }
      if (d1 > near || d2 < 9) continue;
      px.emplace_back(t1[best], b.x);
      py.emplace_back(t2[best], b.y);
    }
    matched = px.size();
    if (matched < 10) return;
    mx = GdiFit(px);
    my = GdiFit(py);
  };
  GdiAxisMap X, Y;
  {
    const auto [lo1, hi1] = std::minmax_element(t1.begin(), t1.end());
    const auto [lo2, hi2] = std::minmax_element(t2.begin(), t2.end());
    int left = 100000, right = -1, top = 100000, bottom = -1;
    for (const GdiSymbol& b : symbols)
      left = std::min(left, b.left), right = std::max(right, b.right), top = std::min(top, b.top),
      bottom = std::max(bottom, b.bottom);
    X.a = (right - left - 6) / (*hi1 - *lo1);
    X.b = left + 3.5 - X.a * *lo1;
    Y.a = (top - bottom + 6) / (*hi2 - *lo2);
    Y.b = top + 3.5 - Y.a * *hi2;
  }
  std::size_t matched = 0;
  fitMaps(X, Y, symbols, matched);
  fitMaps(X, Y, symbols, matched);
  ASSERT_GE(matched, 40u) << "symbols that stand alone and match a flower";
  EXPECT_LT(Y.a, 0) << "t[2] grows upward";
  // Each flower alone is within a pixel of where the scales put it, and
  // every flower's centre is of the symbols' blue.
  for (const GdiSymbol& b : symbols) {
    if (!b.Single()) continue;
    std::size_t best = 0;
    for (std::size_t i = 1; i < flowers; ++i)
      if (std::hypot(X.At(t1[i]) - b.x, Y.At(t2[i]) - b.y) < std::hypot(X.At(t1[best]) - b.x, Y.At(t2[best]) - b.y))
        best = i;
    EXPECT_LT(std::hypot(X.At(t1[best]) - b.x, Y.At(t2[best]) - b.y), 1.0)
        << "flower " << best + 1 << " at " << b.x << "," << b.y;
  }
  for (std::size_t i = 0; i < flowers; ++i) {
    const int x = static_cast<int>(std::floor(X.At(t1[i]))), y = static_cast<int>(std::floor(Y.At(t2[i])));
    EXPECT_GT(GdiCoverage(screen.At(x, y), kBlue), 0.9) << "flower " << i + 1 << " at " << x << "," << y;
  }
  // The grid lines of the axes stand at round numbers of the same scales.
  const Box inner{static_cast<int>(X.At(*std::min_element(t1.begin(), t1.end()))),
                  static_cast<int>(Y.At(*std::max_element(t2.begin(), t2.end()))),
                  static_cast<int>(X.At(*std::max_element(t1.begin(), t1.end()))),
                  static_cast<int>(Y.At(*std::min_element(t2.begin(), t2.end())))};
  auto roundSteps = [&](const std::vector<double>& lines, const GdiAxisMap& m, const char* what) {
    ASSERT_GE(lines.size(), 3u) << what;
    const double step = std::fabs(m.Value(lines[1]) - m.Value(lines[0]));
    // 1, 2 or 5 times a power of ten.
    const double decade = std::pow(10.0, std::floor(std::log10(step * 1.05)));
    const double mantissa = step / decade;
    double nice = 0;
    for (double m : {1.0, 2.0, 5.0})
      if (std::fabs(mantissa - m) < 0.03 * m) nice = m * decade;
    EXPECT_GT(nice, 0) << what << " step " << step;
    if (nice == 0) return;
    for (double line : lines) {
      const double v = m.Value(line);
      EXPECT_LT(std::fabs(m.At(std::round(v / nice) * nice) - line), 1.0) << what << " line at " << line;
    }
  };
  roundSteps(GdiLines(screen, inner, true, 0xC0, 0xFC, 0.6), X, "vertical grid");
  roundSteps(GdiLines(screen, inner, false, 0xC0, 0xFC, 0.6), Y, "horizontal grid");

  auto mouse = [](const std::string& what) { ASSERT_EQ(0, std::system(("xdotool " + what).c_str())) << what; };
  auto at = [](double x, double y) {
    return " " + std::to_string(static_cast<int>(std::lround(x))) + " " + std::to_string(static_cast<int>(std::lround(y)));
  };
  auto drag = [&](double x0, double y0, double x1, double y1) {
    mouse("mousemove --sync" + at(x0, y0) + " mousedown 1");
    for (int k = 1; k <= 4; ++k) mouse("mousemove --sync" + at(x0 + (x1 - x0) * k / 4, y0 + (y1 - y0) * k / 4));
    mouse("mouseup 1");
  };

  // Three flowers with no other within 12 pixels of their box: the
  // rectangle over them marks those three.
  std::vector<std::size_t> order(flowers);
  for (std::size_t i = 0; i < flowers; ++i) order[i] = i;
  std::vector<std::size_t> three;
  double bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
  for (std::size_t seed = 0; seed < flowers && three.empty(); ++seed) {
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return std::hypot(X.At(t1[a]) - X.At(t1[seed]), Y.At(t2[a]) - Y.At(t2[seed])) <
             std::hypot(X.At(t1[b]) - X.At(t1[seed]), Y.At(t2[b]) - Y.At(t2[seed]));
    });
    std::vector<std::size_t> group(order.begin(), order.begin() + 3);
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (std::size_t i : group)
      x0 = std::min(x0, X.At(t1[i])), x1 = std::max(x1, X.At(t1[i])), y0 = std::min(y0, Y.At(t2[i])),
      y1 = std::max(y1, Y.At(t2[i]));
    x0 -= 6, y0 -= 6, x1 += 6, y1 += 6;
    bool alone = x1 - x0 < 200 && y1 - y0 < 200;
    for (std::size_t i = 0; i < flowers && alone; ++i) {
      if (std::find(group.begin(), group.end(), i) != group.end()) continue;
      const double x = X.At(t1[i]), y = Y.At(t2[i]);
      alone = x < x0 - 12 || x > x1 + 12 || y < y0 - 12 || y > y1 + 12;
    }
    if (alone) three = group, bx0 = x0, by0 = y0, bx1 = x1, by1 = y1;
  }
  ASSERT_EQ(3u, three.size()) << "no three flowers alone";
  drag(bx0, by0, bx1, by1);
  auto colourAt = [&](std::size_t i, std::uint32_t colour) {
    return GdiCoverage(screen.At(static_cast<int>(std::floor(X.At(t1[i]))), static_cast<int>(std::floor(Y.At(t2[i])))),
                       colour) > 0.9;
  };
  EXPECT_TRUE(Shot("g2-marked", [&] {
    return std::all_of(three.begin(), three.end(), [&](std::size_t i) { return colourAt(i, kRed); });
  })) << "the three flowers were not marked";
  for (std::size_t i = 0; i < flowers; ++i)
    if (std::find(three.begin(), three.end(), i) == three.end()) {
      EXPECT_FALSE(colourAt(i, kRed)) << "flower " << i + 1;
    }

  // Zoom from the context menu; the menu is up once the screen changes
  // around the click, and gone once the plot shows again.
  // Clicked left of the y axis, among its tick texts: no symbol (and so
  // no symbol's tip) is there, zoomed or not.
  const std::vector<double> firstAxis = GdiLines(screen, Box{5, 200, 300, 900}, true, 0x60, 0x9C, 0.5);
  ASSERT_FALSE(firstAxis.empty()) << "no y axis";
  const double cx = firstAxis.front() - 12, cy = Y.At(0) - 30;
  const Box around{static_cast<int>(cx) - 200, static_cast<int>(cy) - 200, static_cast<int>(cx) + 200,
                   static_cast<int>(cy) + 200};
  std::vector<std::uint32_t> before;
  auto changedAround = [&] {
    for (int y = around.top; y <= around.bottom; ++y)
      for (int x = around.left; x <= around.right; ++x)
        if (screen.At(x, y) != before[static_cast<std::size_t>(y * screen.width + x)]) return true;
    return false;
  };
  auto fromMenu = [&](const std::string& key, const std::string& name) {
    mouse("mousemove --sync" + at(cx, cy));
    ASSERT_TRUE(Shot(name + "-before", [] { return true; }));
    before = screen.pixels;
    mouse("click 3");
    ASSERT_TRUE(Shot(name + "-menu", changedAround)) << "no context menu";
    mouse("key " + key);
    ASSERT_TRUE(Shot(name + "-chosen", [&] { return !changedAround(); })) << "the menu stayed";
  };
  ASSERT_NO_FATAL_FAILURE(fromMenu("z", "g3"));
  // With the zoom on, the pointer over the plot area is the zoom's own
  // picture (32 by 32, its hot spot in the middle of the lens), and among
  // the y axis' tick texts the arrow; the X server knows it.
  {
    const std::string pointerImage = std::string(OZ_TEST_DATA_DIR) + "/../tools/pointer_image.py";
    struct PointerCase {
      const char* step;
      double x, y;
      bool zoom;
    };
    for (const PointerCase& c : {PointerCase{"g3-zoom-pointer", X.At(0.9), Y.At(0.2), true},
                                 PointerCase{"g3-axis-arrow", cx, cy, false}}) {
      mouse("mousemove --sync" + at(c.x, c.y) + " mousemove_relative --sync 1 1");
      std::string pointer;
      EXPECT_TRUE(Shot(c.step, [&] {
        pointer = screentest::CommandOutput(pointerImage);
        return !pointer.empty() && (pointer.rfind("32x32 hot 12,12", 0) == 0) == c.zoom;
      })) << "the pointer with the zoom on: " << pointer;
    }
  }
  // The rectangle: the middle of the flowers of the right group.
  const double zx0 = X.At(0.2), zx1 = X.At(1.6), zy0 = Y.At(0.9), zy1 = Y.At(-0.9);
  drag(zx0, zy0, zx1, zy1);
  // The mouse goes to whole pixels.
  const double u0 = X.Value(std::lround(zx0)), u1 = X.Value(std::lround(zx1)), w0 = Y.Value(std::lround(zy1)),
               w1 = Y.Value(std::lround(zy0));
  // Zoomed, only the flowers inside the rectangle are left, spread over
  // the plot area.
  double allBefore = 0;
  for (const GdiSymbol& b : symbols) allBefore += b.weight;
  std::vector<GdiSymbol> zoomed;
  ASSERT_TRUE(Shot("g4-zoomed", [&] {
    if (!settled()) return false;
    zoomed = GdiSymbols(screen, plotBox, kBlue);
    std::vector<GdiSymbol> red = GdiSymbols(screen, plotBox, kRed);
    zoomed.insert(zoomed.end(), red.begin(), red.end());
    double all = 0;
    for (const GdiSymbol& b : zoomed) all += b.weight;
    return !zoomed.empty() && all < 0.6 * allBefore;
  })) << "the plot did not zoom";
  // The plot area from the layout: 5 pixels inside the axis lines (the
  // darkest long lines) on the left and at the bottom, up to where the
  // grid lines end on the right and at the top.
  const std::vector<double> yAxis = GdiLines(screen, Box{5, 200, 300, 900}, true, 0x60, 0x9C, 0.5);
  const std::vector<double> xAxis = GdiLines(screen, Box{100, 500, 900, 932}, false, 0x60, 0x9C, 0.5);
  ASSERT_FALSE(yAxis.empty());
  ASSERT_FALSE(xAxis.empty());
  const double areaLeft = yAxis.front() + 5, areaBottom = xAxis.front() - 5;
  const std::vector<double> rows = GdiLines(screen, Box{static_cast<int>(areaLeft) + 2, 200, 990,
                                                        static_cast<int>(areaBottom) - 2}, false, 0xC0, 0xFC, 0.3);
  const std::vector<double> columns = GdiLines(screen, Box{static_cast<int>(areaLeft) + 2, 200, 990,
                                                           static_cast<int>(areaBottom) - 2}, true, 0xC0, 0xFC, 0.3);
  ASSERT_GE(rows.size(), 2u);
  ASSERT_GE(columns.size(), 2u);
  auto gridEnd = [&](bool along, double line) {
    // The grid's ink across the line at each step along it, from the axis
    // on: the end is where it stops, the last part-covered pixel counting
    // by its share.
    const int first = static_cast<int>(std::floor(line)) - 1;
    auto ink = [&](int i) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t p = along ? screen.At(i, first + k) : screen.At(first + k, i);
        const int r = static_cast<int>(p >> 16 & 0xFF);
        if (r >= 0xC0 && (p & 0xFF) == static_cast<std::uint32_t>(r) && (p >> 8 & 0xFF) == static_cast<std::uint32_t>(r))
          sum += 255 - r;
      }
      return sum;
    };
    const int from = along ? static_cast<int>(areaLeft) + 2 : static_cast<int>(areaBottom) - 2;
    const int step = along ? 1 : -1;
    // A plain stretch of the line (crossings and symbols are rarer).
    std::vector<double> inks;
    for (int i = from; along ? i < 1000 : i > 170; i += step)
      if (ink(i) > 0) inks.push_back(ink(i));
    if (inks.empty()) return 0.0;
    std::nth_element(inks.begin(), inks.begin() + inks.size() / 2, inks.end());
    const double full = inks[inks.size() / 2];
    int last = from;
    for (int i = from; along ? i < 1000 : i > 170; i += step)
      if (ink(i) >= 0.9 * full) last = i;
    const double share = std::min(1.0, ink(last + step) / full);
    return along ? last + 1 + share : last - share;
  };
  const double areaRight = gridEnd(true, rows[rows.size() / 2]), areaTop = gridEnd(false, columns[columns.size() / 2]);
  // The scales the zoomed flowers stand on put the rectangle's corners on
  // the plot area's.
  GdiAxisMap X2{(areaRight - areaLeft) / (u1 - u0), areaLeft - (areaRight - areaLeft) / (u1 - u0) * u0};
  GdiAxisMap Y2{(areaTop - areaBottom) / (w1 - w0), areaBottom - (areaTop - areaBottom) / (w1 - w0) * w0};
  std::size_t inside = 0;
  const GdiAxisMap X2e = X2, Y2e = Y2;
  fitMaps(X2, Y2, zoomed, inside, 8);
  fitMaps(X2, Y2, zoomed, inside);
  EXPECT_GE(inside, 10u) << "zoomed symbols that stand alone";
  EXPECT_NEAR(X2.At(u0), areaLeft, 1.0) << "t[1] = " << u0 << ", layout's x scale " << X2e.a << " " << X2e.b;
  EXPECT_NEAR(X2.At(u1), areaRight, 1.0) << "t[1] = " << u1 << ", layout's x scale " << X2e.a << " " << X2e.b;
  EXPECT_NEAR(Y2.At(w0), areaBottom, 1.0) << "t[2] = " << w0 << ", layout's y scale " << Y2e.a << " " << Y2e.b;
  EXPECT_NEAR(Y2.At(w1), areaTop, 1.0) << "t[2] = " << w1 << ", layout's y scale " << Y2e.a << " " << Y2e.b;

  // The zoom bar below the plot: its thumb stands for the part of t[1]'s
  // range on show. Over the thumb's right end the pointer shows that the
  // end moves left and right; dragged 60 pixels to the right, the thumb
  // grows by as much with its left end in place, and the plot is drawn
  // anew for the wider range.
  {
    constexpr std::uint32_t kTrack = 0xC8C8C8;  // the scroll bars' ground
    struct Thumb {
      int y = -1, left = -1, right = -1;
    };
    auto findThumb = [&] {
      Thumb t;
      // The first row below the axis labels that is mostly the bar's ground.
      for (int y = static_cast<int>(areaBottom) + 5; y < screen.height && t.y < 0; ++y) {
        int track = 0;
        for (int x = 0; x < 1000; ++x) track += screen.At(x, y) == kTrack;
        if (track > 200) t.y = y + 8;
      }
      if (t.y < 0) return t;
      // Past the left arrow: the ground, then the thumb up to the ground again.
      int x = 18;
      while (x < 1000 && screen.At(x, t.y) != kTrack) ++x;
      while (x < 1000 && screen.At(x, t.y) == kTrack) ++x;
      t.left = x;
      while (x < 1000 && screen.At(x, t.y) != kTrack) ++x;
      t.right = x - 1;
      return t;
    };
    Thumb before;
    ASSERT_TRUE(Shot("g4-zoom-bar", [&] {
      before = findThumb();
      return before.y > 0 && before.left > 18 && before.right > before.left + 20 && before.right < 900;
    })) << "no zoom bar thumb below the plot: row " << before.y << ", " << before.left << " to " << before.right;
    const std::vector<std::uint32_t> plotBefore = screen.pixels;
    const std::string pointerImage = std::string(OZ_TEST_DATA_DIR) + "/../tools/pointer_image.py";
    mouse("mousemove --sync" + at(before.right - 1, before.y) + " mousemove_relative --sync 0 1");
    std::string pointer;
    EXPECT_TRUE(Shot("g4-zoom-bar-pointer", [&] {
      pointer = screentest::CommandOutput(pointerImage);
      const std::string name = pointer.substr(pointer.rfind(' ') + 1);
      return name == "sb_h_double_arrow" || name == "ew-resize" || name == "col-resize";
    })) << "the pointer over the thumb's right end: " << pointer;
    drag(before.right - 1, before.y + 1, before.right + 59, before.y + 1);
    Thumb after;
    bool redrawn = false;
    EXPECT_TRUE(Shot("g4-zoom-bar-dragged", [&] {
      after = findThumb();
      redrawn = false;
      for (int y = plotBox.top; y < static_cast<int>(areaBottom) && !redrawn; ++y)
        for (int x = static_cast<int>(areaLeft); x < static_cast<int>(areaRight) && !redrawn; ++x)
          redrawn = screen.At(x, y) != plotBefore[static_cast<std::size_t>(y * screen.width + x)];
      return redrawn && std::abs(after.left - before.left) <= 1 && std::abs(after.right - (before.right + 60)) <= 5;
    })) << "the thumb went from " << before.left << "-" << before.right << " to " << after.left << "-" << after.right
        << (redrawn ? "" : ", the plot unchanged");
    // A click on the bar's right arrow moves the thumb one step of the
    // bar's 151 along its track, its length kept.
    int arrow = after.right + 1;
    while (arrow < 1000 && screen.At(arrow, after.y) == kTrack) ++arrow;
    const double step = (arrow - 18.0) / 151;  // the track from the left arrow's end to the right arrow
    mouse("mousemove --sync" + at(arrow + 8, after.y) + " click 1");
    Thumb stepped;
    EXPECT_TRUE(Shot("g4-zoom-bar-arrow", [&] {
      stepped = findThumb();
      const int moved = stepped.left - after.left;
      return moved >= 1 && moved <= step + 2 && std::abs((stepped.right - stepped.left) - (after.right - after.left)) <= 2;
    })) << "the thumb went from " << after.left << "-" << after.right << " to " << stepped.left << "-" << stepped.right
        << " (the right arrow at " << arrow << ")";
    // Held down, the arrow goes on stepping until the button comes up.
    mouse("mousedown 1");
    Thumb held;
    EXPECT_TRUE(Shot("g4-zoom-bar-held", [&] {
      held = findThumb();
      return held.left - stepped.left > 3 * step;
    })) << "the held arrow left the thumb at " << held.left << "-" << held.right << " from " << stepped.left;
    mouse("mouseup 1");
    // The bar beside the plot stands the y axis on its head: its thumb's
    // top end is the largest t[2] on show. Dragged 40 pixels up, the top
    // end follows and the bottom one stays.
    auto findUpright = [&] {
      Thumb t;  // y is the bar's middle column here, left and right its thumb's top and bottom
      for (int x = static_cast<int>(areaRight) + 5; x < 1045 && t.y < 0; ++x) {
        int track = 0;
        for (int y = plotBox.top; y < plotBox.bottom; ++y) track += screen.At(x, y) == kTrack;
        if (track > 200) t.y = x + 8;
      }
      if (t.y < 0) return t;
      int y = plotBox.top;
      while (y < plotBox.bottom && screen.At(t.y, y) != kTrack) ++y;
      while (y < plotBox.bottom && screen.At(t.y, y) == kTrack) ++y;
      t.left = y;
      while (y < plotBox.bottom && screen.At(t.y, y) != kTrack) ++y;
      t.right = y - 1;
      return t;
    };
    Thumb upright;
    ASSERT_TRUE(Shot("g4-zoom-upright", [&] {
      upright = findUpright();
      return upright.y > 0 && upright.left > plotBox.top + 60 && upright.right > upright.left + 20;
    })) << "no zoom bar thumb beside the plot: column " << upright.y << ", " << upright.left << " to " << upright.right;
    drag(upright.y, upright.left + 1, upright.y, upright.left - 39);
    Thumb raised;
    EXPECT_TRUE(Shot("g4-zoom-upright-dragged", [&] {
      raised = findUpright();
      return std::abs(raised.left - (upright.left - 40)) <= 5 && std::abs(raised.right - upright.right) <= 3;
    })) << "the upright thumb went from " << upright.left << "-" << upright.right << " to " << raised.left << "-"
        << raised.right;
  }

  // The screen reader: its cross-hair through the mouse, its tip beside it.
  ASSERT_NO_FATAL_FAILURE(fromMenu("r", "g5"));
  const int rx = static_cast<int>(areaLeft + (areaRight - areaLeft) * 0.4),
            ry = static_cast<int>(areaTop + (areaBottom - areaTop) * 0.6);
  mouse("mousemove --sync" + at(rx, ry));
  auto dark = [&](int x, int y) { return WindowShot::Sum(screen.At(x, y)) < 3 * 0x80; };
  EXPECT_TRUE(Shot("g6-reader", [&] {
    bool across = true;
    for (int x = static_cast<int>(areaLeft) + 3; x < static_cast<int>(areaRight) - 3 && across; x += 7)
      across = x > rx - 8 && x < rx + 160 ? true : dark(x, ry) || dark(x, ry - 1) || dark(x, ry + 1);
    bool down = true;
    for (int y = static_cast<int>(areaTop) + 3; y < static_cast<int>(areaBottom) - 3 && down; y += 7)
      down = y > ry - 8 && y < ry + 80 ? true : dark(rx, y) || dark(rx - 1, y) || dark(rx + 1, y);
    // The tip: a dark frame whose top-left corner is 22 pixels right of and
    // below the mouse (give or take one), filled with a light colour that
    // is not white.
    bool frame = false;
    for (int d = -1; d <= 1 && !frame; ++d) frame = dark(rx + 22 + d, ry + 30) && dark(rx + 30, ry + 22 + d);
    const std::uint32_t fill = screen.At(rx + 25, ry + 25);
    const bool tip = frame && fill != 0xFFFFFF && WindowShot::Sum(fill) > 3 * 0xD0;
    return across && down && tip;
  })) << "no cross-hair and tip at " << rx << "," << ry;

  // The plot settings (the context menu's "Plot Settings..."): over the bar
  // between its tree and its pages the pointer shows that the bar moves
  // left and right, over the tree it is the arrow; Cancel closes it.
  {
    bool answered = false;
    ASSERT_EQ("done", screentest::AskChannel(channel, "command 15124", answered));
    CRect bar, tree, cancel;
    std::string dialogs;
    EXPECT_TRUE(AskUntil([&] {
      dialogs = screentest::AskChannel(channel, "dialogs", answered);
      std::istringstream lines(dialogs);
      for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) f.push_back(cell);
        if (f.size() < 13 || f[0] != "win" || f[6] != "1") continue;
        const CRect r(CPoint(std::stoi(f[7]), std::stoi(f[8])), CSize(std::stoi(f[9]), std::stoi(f[10])));
        if (f[12] == "CSplitterControl") bar = r;
        if (f[4] == "TreeCtrl") tree = r;
        if (f[3] == "2" && f[4] == "Button") cancel = r;
      }
      return bar.Height() > 0 && tree.Width() > 0 && cancel.Width() > 0;
    })) << "no splitter bar, tree and Cancel in the plot settings:\n" << dialogs;
    ASSERT_GT(bar.Height(), 0);
    const std::string pointerImage = std::string(OZ_TEST_DATA_DIR) + "/../tools/pointer_image.py";
    struct BarCase {
      const char* step;
      CPoint at;
      bool sizing;
    };
    for (const BarCase& c : {BarCase{"g7-bar-pointer", bar.CenterPoint(), true},
                             BarCase{"g7-tree-arrow", tree.CenterPoint(), false}}) {
      mouse("mousemove --sync" + at(c.at.x, c.at.y) + " mousemove_relative --sync 0 1");
      std::string pointer;
      EXPECT_TRUE(Shot(c.step, [&] {
        pointer = screentest::CommandOutput(pointerImage);
        const std::string name = pointer.substr(pointer.rfind(' ') + 1);
        const bool sizing = name == "sb_h_double_arrow" || name == "ew-resize" || name == "col-resize";
        return !pointer.empty() && sizing == c.sizing;
      })) << "the pointer at " << c.at.x << "," << c.at.y << ": " << pointer;
    }
    mouse("mousemove --sync" + at(cancel.CenterPoint().x, cancel.CenterPoint().y) + " click 1");
    EXPECT_TRUE(AskUntil([] { return CommandOutput("xdotool search --onlyvisible --name '^Plot Settings$'").empty(); }))
        << "Cancel left the plot settings open";
  }

  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(err);
}


// A new batch whose table names its batch column neither as the project's
// did nor "$BatchID": the "Batch and Phase ID" dialog asks for it, the column
// the project's batches were read from preselected, in its short layout
// (batch and phase in separate columns: 140 pixels high, OK and Cancel at
// 85); OK adds the batch as a prediction set, which the saved project holds.
// A customisation package in the user's application-data folder that holds
// only an icon gives the main window that icon (the window manager's
// _NET_WM_ICON is the package's 16 x 16 picture).
TEST_F(OzmiraDesktopTour, ANewBatchWithoutItsColumnIsAskedFor) {
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  const std::string examples = std::string(OZ_TEST_DATA_DIR) + "/../../../examples";
  const std::string project = root + "/work/batches.otp";
  pid_t maker = Spawn({ozmira, "/i", examples + "/batches.csv", "/o", project, "/a", examples + "/batches.oztemplate",
                       "/hide"},
                      artefacts + "/batch-make-stderr.txt");
  ASSERT_EQ(0, Wait(maker)) << ReadFile(artefacts + "/batch-make-stderr.txt");
  std::string table = ReadFile(examples + "/batches_new.csv");
  table.replace(0, table.find('\n'), "Obs,Run,Time,X1,X2,X3");
  const std::string unnamed = root + "/work/unnamed.csv";
  std::ofstream(unnamed) << table;
  // A customisation package in the application-data folder that brings only
  // a window icon: a 16 x 16 picture of 32 bits, all red.
  {
    std::string icon;
    const auto put = [&icon](std::uint32_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) icon.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    };
    put(0, 2), put(1, 2), put(1, 2);
    icon += std::string{16, 16, 0, 0};
    put(1, 2), put(32, 2), put(40 + 16 * 16 * 4 + 16 * 4, 4), put(22, 4);
    put(40, 4), put(16, 4), put(32, 4), put(1, 2), put(32, 2);
    icon += std::string(24, '\0');
    for (int i = 0; i < 16 * 16; ++i) put(0xFFFF0000u, 4);
    icon += std::string(16 * 4, '\0');
    // The folder the run that made the project created: the maker's, the
    // program's and its version's under the data home.
    std::string folder;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root + "/data", error))
      if (entry.is_directory() && entry.path().parent_path().filename() == "Ozmira") folder = entry.path().string();
    ASSERT_FALSE(folder.empty()) << "no application-data folder under " << root << "/data";
    std::ofstream(folder + "/red.ico", std::ios::binary) << icon;
    ASSERT_EQ(0, std::system(("cd '" + folder + "' && zip -q -m -X site.appconfig red.ico").c_str()));
  }
  ASSERT_NO_FATAL_FAILURE(TakeTheScreen());

  const std::string err = artefacts + "/batch-stderr.txt";
  program = Spawn({ozmira, "/u", project, "/p", unnamed}, err);
  const std::string dialog = WindowTitled("Batch and Phase ID");
  ASSERT_FALSE(dialog.empty()) << ReadFile(err);
  Box box;
  std::vector<std::pair<int, int>> buttons;
  EXPECT_TRUE(Shot("batch-1-dialog", [&] {
    box = WindowBox(dialog);
    buttons = screen.InkRuns(box.top + 85, box.top + 105, 12, box.left, box.right);
    return box.Height() <= 160 && buttons.size() == 2;
  })) << box.Height() << " high, " << buttons.size() << " captions in the buttons' row";
  ASSERT_EQ(2u, buttons.size());
  ASSERT_NO_FATAL_FAILURE(ClickAt((buttons[0].first + buttons[0].second) / 2, box.top + 95));
  const std::string window = WindowTitled("Ozmira - batches");
  ASSERT_FALSE(window.empty()) << ReadFile(err);
  // The main window carries the package's icon for the window manager.
  const std::string icons = CommandOutput("xprop -id " + window + " _NET_WM_ICON");
  EXPECT_NE(std::string::npos, icons.find("Icon (16 x 16)")) << icons;
  EXPECT_TRUE(Shot("batch-2-added", [] {
    return CommandOutput("xdotool search --onlyvisible --name '^Batch and Phase ID$'").empty();
  })) << "the dialog stays after OK";
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(err);
  const std::string summary = CommandOutput(std::string(OZ_PROJECT_SUMMARY_TOOL) + " '" + project + "'");
  EXPECT_NE(std::string::npos, summary.find("prediction set 1: unnamed, 5 observations")) << summary;
}

// The ribbon's drop-downs and the result windows' commands on screen, in
// the shipped example's project with its new flowers added as a prediction
// set on the command line: the Report tab's "Labels" box opens its
// gallery and Escape closes it; its "Prediction sets" list shows a check
// box per set, and a click on an entry turns its check over (and a second
// click back); the report's pictures then name exactly the checked sets
// (their headers, read from the shown page through the test channel), the
// new set picked and unpicked with the mouse; in the plots workspace the scores plot's print preview
// comes as a window of its own, which Escape closes, and again, which its
// Close button closes, the plot painted as before each time; the report's
// preview opens and closes too; "Close Plots and Spreadsheets" leaves no
// plot window and no Tools tab, the report in the workspace; the Model
// tab's "Change objective" makes the PCA model a PLS model of the response
// chosen, and a PCA model again.
TEST_F(OzmiraDesktopTour, RibbonDropDownsPreviewAndClosingAnswerOnScreen) {
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  const std::string project = root + "/work/iris.otp";
  const std::string err = artefacts + "/dropdowns-stderr.txt";
  std::string window;
  const std::string examples = std::string(OZ_TEST_DATA_DIR) + "/../../../examples";
  ASSERT_NO_FATAL_FAILURE(OpenTheExampleProject(ozmira, project, err, window, [&] {
    pid_t adder = Spawn({ozmira, "/u", project, "/p", examples + "/iris_new.csv", "/hide"}, artefacts + "/add-stderr.txt");
    ASSERT_EQ(0, Wait(adder)) << ReadFile(artefacts + "/add-stderr.txt");
    channel = root + "/channel";
    std::filesystem::create_directories(channel);
    environment.push_back("OZMIRA_TEST_CHANNEL=" + channel);
  }));
  RibbonSight ribbon;
  auto see = [&](const std::string& name, const std::function<bool()>& check) {
    return SeeRibbonUntil(window, name, ribbon, check);
  };
  auto click = [&](int x, int y) {
    const Box frame = WindowBox(window);
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(frame.left + x) + " " +
                              std::to_string(frame.top + y) + " click 1")
                                 .c_str()));
  };
  auto parkPointer = [&] {
    const Box frame = WindowBox(window);
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(frame.left + 40) + " " +
                              std::to_string(frame.bottom - 8)).c_str()));
  };
  auto pictures = [&](int left, int right) { return ButtonPictures(screen, ribbon.buttonTop, left, right); };
  // Pixels that differ from before inside box, every second one.
  auto changed = [](const WindowShot& a, const WindowShot& b, const Box& box) {
    long n = 0;
    for (int y = box.top; y <= box.bottom; y += 2)
      for (int x = box.left; x <= box.right; x += 2) n += a.At(x, y) != b.At(x, y);
    return n;
  };

  // The report workspace; its second group is Report: Labels, Color by,
  // Prediction sets (large pictures first), Refresh and Edit with.
  ASSERT_TRUE(see("d1-report", [&] { return ribbon.tabs.size() == 4 && ribbon.groups.size() == 5; }));
  const RibbonSight report = ribbon;
  std::vector<std::pair<int, int>> reportButtons;
  for (const auto& run : pictures(report.groups[1].first - 2, report.groups[2].first - 10))
    if (run.second - run.first + 1 >= 24) reportButtons.push_back(run);
  ASSERT_GE(reportButtons.size(), 3u) << "pictures in the Report group";
  // The drop-downs are windows of their own over the frame: they are seen
  // in shots of the screen, whose coordinates are the frame's moved by its
  // place.
  const Box frame = WindowBox(window);
  const Box belowRibbon{frame.left + report.groups[0].first, frame.top + report.bottom + 2,
                        frame.left + report.groups[3].first, frame.top + report.bottom + 200};
  parkPointer();
  // The page filled and laid out: its picture shows, two shots alike.
  std::vector<std::uint32_t> previous;
  ASSERT_TRUE(Shot("d1-closed", [&] {
    const bool same = screen.pixels == previous;
    previous = screen.pixels;
    return same && FindReportPicture(Page(frame)).Found();
  })) << "the report did not settle";
  const WindowShot closed = screen;

  // Labels: its gallery of label choices drops below the ribbon.
  click((reportButtons[0].first + reportButtons[0].second) / 2, report.buttonTop + 12);
  EXPECT_TRUE(Shot("d2-labels-open", [&] { return changed(closed, screen, belowRibbon) > 200; }))
      << "the Labels gallery did not open";
  ASSERT_NO_FATAL_FAILURE(Key(window, "Escape"));
  parkPointer();
  EXPECT_TRUE(Shot("d2-labels-closed", [&] { return changed(closed, screen, belowRibbon) < 20; }))
      << "Escape left the gallery open";
  // A pick in the Labels gallery changes the report's pictures: Down and Return
  // highlight and take "None" of the observation labels (its first item),
  // and the scores picture is drawn again without the flowers' numbers:
  // its dark pixels (the labels' text, the axes' ticks and titles) are
  // fewer by far (the frame, ellipse, points and titles stay: of the part
  // of the picture above the window's bottom, the labels are a quarter);
  // Down three times ("Flower") brings the numbers back. These picks come
  // before those of the prediction sets: each pick fills the page again
  // where it stands, and the page must stay as it is meant to (its scores
  // picture shown, its preview opening) after all of them.
  {
    PictureSight picture;
    ASSERT_TRUE(Shot("d2-report", [&] { return (picture = FindReportPicture(Page(frame))).Found(); }))
        << "the report shows no picture";
    const WindowShot before = screen;
    const Box inPicture{picture.left, picture.top, std::min(picture.left + 500, frame.right),
                        std::min(picture.top + 300, frame.bottom)};
    auto dark = [&](const WindowShot& s) {
      int n = 0;
      for (int y = inPicture.top; y <= inPicture.bottom; ++y)
        for (int x = inPicture.left; x <= inPicture.right; ++x) n += WindowShot::Sum(s.At(x, y)) < 200;
      return n;
    };
    const int labelled = dark(before);
    auto pick = [&](const std::string& name, const std::string& downs) {
      click((reportButtons[0].first + reportButtons[0].second) / 2, report.buttonTop + 12);
      ASSERT_TRUE(Shot(name + "-open", [&] { return changed(closed, screen, belowRibbon) > 200; }))
          << name << ": the Labels gallery did not open";
      ASSERT_EQ(0, std::system(("xdotool key --clearmodifiers " + downs + " Return").c_str()));
      parkPointer();
    };
    ASSERT_NO_FATAL_FAILURE(pick("d2-labels-none", "Down"));
    int now = labelled;
    EXPECT_TRUE(Shot("d2-labels-none", [&] {
      now = dark(screen);
      return now < labelled * 4 / 5 && FindReportPicture(Page(frame)).Found();
    })) << "the report's scores picture kept its labels: " << now << " dark pixels, " << labelled << " with labels";
    ASSERT_NO_FATAL_FAILURE(pick("d2-labels-flower", "Down Down Down"));
    EXPECT_TRUE(Shot("d2-labels-flower", [&] {
      now = dark(screen);
      return now > labelled * 9 / 10 && FindReportPicture(Page(frame)).Found();
    })) << "the labels did not come back: " << now << " dark pixels, " << labelled << " before";
  }
  // Prediction sets: a list with a check box per set (the training set,
  // then iris_new, both checked: the command line showed the new set with
  // the workset); a click on the first entry turns its check over, a
  // second one back; the list stays open.
  auto clickOnScreen = [](int x, int y) {
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 1").c_str()));
  };
  // The list opened by a click on its button (again when a click was lost
  // while the page was being filled), its box on the screen.
  // It drops below the ribbon, under its button: what changes there.
  const Box underSets{frame.left + report.groups[0].first, frame.top + report.bottom + 1,
                      frame.left + report.groups[3].first, frame.top + report.bottom + 200};
  auto openSets = [&](const std::string& name, Box& list) {
    // The last list gone from the screen first: the program draws again
    // once it has filled the page for the last choice.
    WindowShot before;
    if (!AskUntil([&] {
          return before.Take("root", artefacts + "/" + name + "-before.png", true) &&
                 changed(closed, before, belowRibbon) < 20;
        }))
      return false;
    bool open = false;
    for (int attempt = 0; attempt < 5 && !open; ++attempt) {
      click((reportButtons[2].first + reportButtons[2].second) / 2, report.buttonTop + 12);
      open = AskUntil([&] {
        if (!screen.Take("root", artefacts + "/" + name + ".png", true)) return false;
        list = ChangedBoxWithin(before, screen, underSets);
        return list.Width() > 60 && list.Height() > 10;
      }, 25);
    }
    return open;
  };
  Box list;
  EXPECT_TRUE(openSets("d3-sets-open", list)) << "the prediction-set list did not open";
  const WindowShot opened = screen;
  // The entry's check box, at its left end.
  const Box firstEntry{list.left + 1, list.top + 1, list.left + 26, std::min(list.bottom - 1, list.top + 20)};
  clickOnScreen(list.left + 40, list.top + 10);
  // A checked box is filled in the theme's colour; an empty one is grey.
  const int openedColour = opened.ColouredPixels(firstEntry);
  EXPECT_TRUE(Shot("d3-sets-toggled", [&] { return std::abs(screen.ColouredPixels(firstEntry) - openedColour) > 20; }))
      << "the entry's check did not turn over";
  clickOnScreen(list.left + 40, list.top + 10);
  EXPECT_TRUE(Shot("d3-sets-back", [&] { return std::abs(screen.ColouredPixels(firstEntry) - openedColour) <= 2; }))
      << "a second click did not turn the check back";
  ASSERT_NO_FATAL_FAILURE(Key(window, "Escape"));
  parkPointer();
  EXPECT_TRUE(Shot("d3-sets-closed", [&] { return changed(closed, screen, belowRibbon) < 20; }))
      << "Escape left the list open";

  // The report's scores picture names the sets it shows in its header,
  // which the page gives as the picture's text: the training set as
  // "iris - Trainingset", the new set by its file's name.
  const std::string training = "iris - Trainingset", added = "iris_new";
  auto scoresHeader = [&] {
    bool answered = false;
    const std::string pages = screentest::AskChannel(channel, "pages", answered);
    std::smatch found;
    static const std::regex alt("<img[^>]* alt=\"(Scores [^\"]*)\"");
    return std::regex_search(pages, found, alt) ? found[1].str() : std::string();
  };
  auto headerNames = [&](const std::string& when, bool namesTraining, bool namesAdded) {
    std::string header;
    EXPECT_TRUE(AskUntil([&] {
      header = scoresHeader();
      return !header.empty() && (header.find(training) != std::string::npos) == namesTraining &&
             (header.find(added) != std::string::npos) == namesAdded;
    })) << when << ": the scores picture's header reads \"" << header << "\"";
  };
  headerNames("as opened", true, true);
  // Picks with the mouse on the entries' texts (0 the training set, 1
  // iris_new), the list closed with Escape, which applies them.
  auto pickSets = [&](const std::string& name, const std::vector<int>& entries) {
    Box shown;
    ASSERT_TRUE(openSets(name, shown)) << name << ": the prediction-set list did not open";
    const std::vector<std::pair<int, int>> rows =
        screen.InkLines(Box{shown.left + 30, shown.top + 1, shown.right - 2, shown.bottom - 1}, 3);
    ASSERT_EQ(2u, rows.size()) << name << ": the list's entries";
    for (int entry : entries)
      clickOnScreen(shown.left + 40, (rows[static_cast<std::size_t>(entry)].first + rows[static_cast<std::size_t>(entry)].second) / 2);
    ASSERT_NO_FATAL_FAILURE(Key(window, "Escape"));
    parkPointer();
  };
  ASSERT_NO_FATAL_FAILURE(pickSets("d3-pick-new-off", {1}));
  headerNames("iris_new unpicked", false, false);
  ASSERT_NO_FATAL_FAILURE(pickSets("d3-pick-new-only", {1, 0}));
  headerNames("iris_new picked, the training set unpicked", false, true);
  ASSERT_NO_FATAL_FAILURE(pickSets("d3-pick-none", {1}));
  headerNames("nothing picked: the workset alone", false, false);
  // After the label picks and these, each a fill of the page where it
  // stands, the page still shows its scores picture, and its section on
  // the flowers beyond the critical distance names each of them once: it
  // once wrote its copies again at each fill, seven times more each time,
  // until the engine could neither show the page nor print its preview.
  EXPECT_TRUE(Shot("d3-picked-report", [&] { return FindReportPicture(Page(frame)).Found(); }))
      << "the report shows no picture after the label and prediction-set picks";
  {
    bool answered = false;
    const std::string pages = screentest::AskChannel(channel, "pages", answered);
    static const std::regex beyond("Flower ([0-9]+) lies beyond");
    std::set<std::string> named;
    int sentences = 0;
    for (auto it = std::sregex_iterator(pages.begin(), pages.end(), beyond); it != std::sregex_iterator(); ++it, ++sentences)
      named.insert((*it)[1].str());
    EXPECT_GT(sentences, 0) << "the page names no flower beyond the critical distance (" << pages.size() << " characters)";
    EXPECT_EQ(static_cast<std::size_t>(sentences), named.size())
        << "the section names " << named.size() << " flowers in " << sentences << " sentences";
  }

  // One key at a time, each once the menu has shown what the last opened.
  auto preview = [&](const std::string& name) {
    const Box whole{0, 0, screen.width - 1, screen.height - 1};
    WindowShot shown;
    ASSERT_TRUE(shown.Take("root", artefacts + "/" + name + "-before.png", true));
    ASSERT_NO_FATAL_FAILURE(Key(window, "alt+f"));
    for (const char* key : {"p", "v"}) {
      WindowShot now;
      ASSERT_TRUE(AskUntil([&] {
        return now.Take("root", artefacts + "/" + name + "-menu.png", true) && changed(shown, now, whole) > 200;
      })) << "the menu did not open before " << key;
      shown = now;
      ASSERT_EQ(0, std::system((std::string("xdotool key --clearmodifiers ") + key).c_str())) << key;
    }
  };
  ASSERT_NO_FATAL_FAILURE(preview("d4-report-preview"));
  std::string shown = WindowTitled("Print Preview");
  ASSERT_FALSE(shown.empty()) << "the report's preview did not open";
  ASSERT_NO_FATAL_FAILURE(Key(shown, "Escape"));
  EXPECT_TRUE(AskUntil([] { return CommandOutput("xdotool search --onlyvisible --name '^Print Preview$'").empty(); }))
      << "Escape left the report's preview open";

  // The plots workspace and the scores plot (the first picture of its
  // first group).
  click((report.groups.back().first + report.groups.back().second) / 2, report.buttonTop + 12);
  ASSERT_TRUE(see("d5-plots", [&] { return ribbon.tabs.size() == 5 && ribbon.groups.size() == 5; }));
  const RibbonSight plots = ribbon;
  const std::vector<std::pair<int, int>> observation = pictures(plots.groups[0].first - 2, plots.groups[1].first - 10);
  ASSERT_FALSE(observation.empty());
  click((observation[0].first + observation[0].second) / 2, plots.buttonTop + 12);
  parkPointer();
  ASSERT_TRUE(see("d5-scores", [&] { return ribbon.pages.size() == 1; }));
  // The plot's window, below the page tabs and left of the panes.
  const Box plotBox{10, ribbon.pageBottom + 20, 900, screen.height - 120};
  WindowShot plotted;
  std::vector<std::uint32_t> last;
  ASSERT_TRUE(WindowShotUntil(window, "d5-plot", [&] {
    const bool same = screen.pixels == last;
    last = screen.pixels;
    return same && screen.ColouredPixels(plotBox) > 200;
  })) << "the scores plot did not settle";
  plotted = screen;

  // With the plots' Zoom on (as its tool bar button sends it), the pointer
  // over the plot area is the zoom's own picture, 32 by 32 with its hot
  // spot in the middle of the lens; left of the y axis (among the axis
  // title's pixels) it is the arrow again. Only the X server knows the
  // pointer, so it is read from there; Select then gives the mouse back.
  {
    bool answered = false;
    ASSERT_EQ("done", screentest::AskChannel(channel, "command 12666", answered));
    const std::string pointerImage = std::string(OZ_TEST_DATA_DIR) + "/../tools/pointer_image.py";
    const Box frame = WindowBox(window);
    const int middleY = (plotBox.top + plotBox.bottom) / 2;
    struct PointerCase {
      const char* step;
      int x;
      bool zoom;
    };
    for (const PointerCase& c : {PointerCase{"d5-zoom-pointer", (plotBox.left + plotBox.right) / 2, true},
                                 PointerCase{"d5-axis-arrow", plotBox.left + 10, false},
                                 PointerCase{"d5-zoom-pointer-again", (plotBox.left + plotBox.right) / 2 + 30, true}}) {
      ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(frame.left + c.x) + " " +
                                std::to_string(frame.top + middleY) + " mousemove_relative --sync 2 2")
                                   .c_str()));
      std::string pointer;
      EXPECT_TRUE(see(c.step, [&] {
        pointer = screentest::CommandOutput(pointerImage);
        return (pointer.rfind("32x32 hot 12,12", 0) == 0) == c.zoom && !pointer.empty();
      })) << "the pointer at x " << c.x << " with the zoom on: " << pointer;
    }
    ASSERT_EQ("done", screentest::AskChannel(channel, "command 12653", answered));
    ASSERT_NO_FATAL_FAILURE(parkPointer());
  }

  // Its preview, closed with Escape and then with its Close button (the
  // sixth of its bar, the buttons as wide as their captions: 16 pixels and
  // 8 per letter, 4 apart, from 4 pixels in, 4 down, 26 high); the plot is
  // painted as before each time.
  for (const char* road : {"escape", "close-button"}) {
    ASSERT_NO_FATAL_FAILURE(preview(std::string("d6-") + road));
    shown = WindowTitled("Print Preview");
    ASSERT_FALSE(shown.empty()) << "the plot's preview did not open (" << road << ")";
    if (std::string(road) == "escape") {
      ASSERT_NO_FATAL_FAILURE(Key(shown, "Escape"));
    } else {
      int x = 4;
      for (const char* caption : {"Print...", "Next Page", "Prev Page", "Zoom In", "Zoom Out"})
        x += 16 + 8 * static_cast<int>(std::strlen(caption)) + 4;
      const int closeWidth = 16 + 8 * 5;
      const Box at = WindowBox(shown);
      ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(at.left + x + closeWidth / 2) + " " +
                                std::to_string(at.top + 4 + 13) + " click 1")
                                   .c_str()));
    }
    EXPECT_TRUE(AskUntil([] { return CommandOutput("xdotool search --onlyvisible --name '^Print Preview$'").empty(); }))
        << road << " left the plot's preview open";
    parkPointer();
    EXPECT_TRUE(WindowShotUntil(window, std::string("d6-") + road + "-after", [&] {
      return changed(plotted, screen, plotBox) == 0;
    })) << "the plot is not painted as before its preview (" << road << ")";
  }

  // The report's preview with the plot open: the Report tab (the tab row's
  // first), its preview closed with Escape, and the report paints again,
  // its scores picture on the page; then the plots workspace as before.
  click((ribbon.tabs[0].first + ribbon.tabs[0].second) / 2, 11);
  parkPointer();
  ASSERT_TRUE(see("d6c-report", [&] { return ribbon.tabs.size() == 4 && ribbon.groups.size() == 5; }));
  EXPECT_TRUE(Shot("d6c-report-shown", [&] { return FindReportPicture(Page(frame)).Found(); }))
      << "the report did not show its picture";
  ASSERT_NO_FATAL_FAILURE(preview("d6c-report-preview"));
  shown = WindowTitled("Print Preview");
  ASSERT_FALSE(shown.empty()) << "the report's preview did not open with the plot open";
  ASSERT_NO_FATAL_FAILURE(Key(shown, "Escape"));
  EXPECT_TRUE(AskUntil([] { return CommandOutput("xdotool search --onlyvisible --name '^Print Preview$'").empty(); }));
  parkPointer();
  EXPECT_TRUE(Shot("d6c-report-after", [&] { return FindReportPicture(Page(frame)).Found(); }))
      << "the report is not painted again after its preview";
  click((report.groups.back().first + report.groups.back().second) / 2, report.buttonTop + 12);
  parkPointer();
  ASSERT_TRUE(see("d6c-plots-again", [&] { return ribbon.tabs.size() == 5 && ribbon.pages.size() == 1; }));

  // Maximised, as the title bar's button does, the plot and the Settings
  // pane take the room the screen gives the window: the pane's form ends
  // at the window's right edge and the plot's view reaches the pane; at its
  // own size again, the same inside the smaller window. (The frame once
  // laid them out at its own size while maximised: the pane was drawn off
  // its place, and the plot kept its old size.)
  {
    struct Placed {
      bool found = false;
      int left = 0, right = 0;
    };
    // The shown view of the plot window (the child frame's first pane,
    // 59648) and the Settings pane's form (184), as the channel's "windows"
    // answer places their widgets on the screen.
    auto place = [&](Placed& view, Placed& pane) {
      view = pane = Placed();
      bool answered = false;
      std::istringstream lines(screentest::AskChannel(channel, "windows", answered));
      for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
        if (f.size() < 11 || f[0] != "win" || f[6] != "1") continue;
        Placed* which = f[3] == "59648" ? &view : f[3] == "184" ? &pane : nullptr;
        if (which == nullptr) continue;
        which->found = true;
        which->left = std::stoi(f[7]);
        which->right = which->left + std::stoi(f[9]) - 1;
      }
    };
    auto laidOut = [&](const std::string& step, const std::string& state) {
      Placed view, pane;
      Box shown;
      EXPECT_TRUE(WindowShotUntil(window, step, [&] {
        shown = WindowBox(window);
        place(view, pane);
        return (state == "on") == IsMaximised(window) && view.found && pane.found &&
               std::abs(pane.right - shown.right) <= 8 && pane.left - view.right >= 0 && pane.left - view.right <= 16;
      })) << step << ": the window " << shown.left << ".." << shown.right << ", the plot's view "
          << (view.found ? std::to_string(view.left) + ".." + std::to_string(view.right) : std::string("not shown"))
          << ", the Settings pane "
          << (pane.found ? std::to_string(pane.left) + ".." + std::to_string(pane.right) : std::string("not shown"));
    };
    // Its own size well below the screen's first, so that the two layouts
    // differ; the tour's size again afterwards.
    const Box tourSize = WindowBox(window);
    ASSERT_EQ(0, std::system(("xdotool windowsize --sync " + window + " 900 700").c_str()));
    for (const char* state : {"on", "off"}) {
      ASSERT_EQ(0, std::system((MaximiseCommand() + window + " " + state).c_str())) << state;
      laidOut(std::string("d6b-maximised-") + state, state);
    }
    ASSERT_EQ(0, std::system(("xdotool windowsize --sync " + window + " " + std::to_string(tourSize.Width()) + " " +
                              std::to_string(tourSize.Height()))
                                 .c_str()));
    parkPointer();
  }

  // Close Plots and Spreadsheets (the Close group's button): no plot
  // window is left (one page tab: the report's), and the Tools tab goes.
  click((ribbon.groups.back().first + ribbon.groups.back().second) / 2, ribbon.buttonTop + 12);
  parkPointer();
  EXPECT_TRUE(see("d7-closed", [&] {
    return ribbon.tabs.size() == 4 && ribbon.pages.size() == 1;
  })) << ribbon.tabs.size() << " tabs, " << ribbon.pages.size() << " pages";

  // The Model tab's Change objective, and the program closed.
  ASSERT_NO_FATAL_FAILURE(ChangeTheObjectiveOnTheRibbonAndClose(window, project));
  ExpectNoGtkComplaints(err);
}

// A batch project from the create-project page: the shipped batch table
// names its batches in "Lot", which the page takes for observation names;
// in the spreadsheet editor the user marks that column with "Batch ID" of
// the ribbon's "Format Columns" group (its fifth button), closes the editor
// keeping the change and finishes. The project made holds the table's three
// batches, and its report shows. Then File New with an application package
// of consumer tests installed shows that package's merging page.
TEST_F(OzmiraDesktopTour, ABatchColumnMarkedOnTheCreatePageMakesABatchProject) {
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  const std::string table = root + "/work/batches.csv";
  std::filesystem::copy_file(std::string(OZ_TEST_DATA_DIR) + "/../../../examples/batches.csv", table);
  ASSERT_NO_FATAL_FAILURE(TakeTheScreen());
  const std::string err = artefacts + "/mark-stderr.txt";
  // The test channel gives the application choice's list and its rows.
  channel = root + "/channel";
  std::filesystem::create_directories(channel);
  environment.push_back("OZMIRA_TEST_CHANNEL=" + channel);
  std::string window;
  ASSERT_NO_FATAL_FAILURE(StartAndPlace({ozmira, table}, err, "Ozmira", window));

  // 1. The page has read the table: its path in the data file field; the
  // field's buttons right of it, "..." and then "Edit".
  TextField field;
  std::vector<std::pair<int, int>> buttons;
  EXPECT_TRUE(Shot("m1-table-read", [&] {
    const Box frame = WindowBox(window);
    if (frame.Width() < 1270) return false;
    field = FirstTextField(Page(frame));
    if (!field.Found() || screen.InkRuns(field.top + 3, field.bottom - 2, 12, field.left + 3, field.right - 3).empty())
      return false;
    buttons = screen.InkRuns(field.top + 3, field.bottom - 2, 4, field.right + 2, Page(frame).right);
    return buttons.size() >= 2;
  })) << buttons.size() << " buttons right of the data file field";
  ASSERT_GE(buttons.size(), 2u);
  ASSERT_NO_FATAL_FAILURE(ClickAt((buttons[1].first + buttons[1].second) / 2, (field.top + field.bottom) / 2));

  // 2. The editor: the format sheet's ribbon without a tab row, a row of
  // fourteen large pictures (four of rows, six of columns, three
  // commands, Close); Batch ID is the fifth of the columns', the ninth.
  std::vector<std::pair<int, int>> pictures;
  int pictureY = -1;
  ASSERT_TRUE(WindowShotUntil(window, "m2-editor", [&] {
    for (int y = 20; y < 140 && y < screen.height; ++y) {
      std::vector<std::pair<int, int>> runs;
      for (int x = 0; x < screen.width; ++x) {
        const std::uint32_t p = screen.At(x, y);
        const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF), b = static_cast<int>(p & 0xFF);
        if (std::max({r, g, b}) - std::min({r, g, b}) < 40) continue;
        if (runs.empty() || x > runs.back().second + 3) runs.push_back({x, x});
        runs.back().second = x;
      }
      std::erase_if(runs, [](const std::pair<int, int>& run) { return run.second - run.first < 20; });
      if (runs.size() == 14) {
        pictures = runs;
        pictureY = y;
        return true;
      }
    }
    return false;
  })) << "no row of the format sheet's fourteen pictures";
  const Box frame = WindowBox(window);
  // The sheet below the ribbon and the page tabs: row 1 the names, column
  // 2 "Lot"; a click on its third row's cell selects a cell of the column.
  const SheetGrid grid = SheetGridOf(screen, pictureY + 50, screen.height - 40);
  ASSERT_GE(grid.RowCount(), 4) << "no sheet below the ribbon";
  const int columnWidth = grid.firstRight - grid.headerRight;
  // The sheet's page, its view and worksheet are where their models place
  // them, below the taller ribbon, and a right click on the fourth
  // column's cell opens the sheet's menu at the click.
  std::string away;
  EXPECT_TRUE(AskUntil([&] { return (away = ChildFramesAwayFromTheirModels("Dataset")).empty(); })) << away;
  const int cellX = frame.left + grid.firstRight + 2 * columnWidth + columnWidth / 2;
  const int cellY = frame.top + (grid.lines[4] + grid.lines[5]) / 2;
  ASSERT_NO_FATAL_FAILURE(ExpectMenuAtClick(cellX, cellY, 3, "the format sheet's cell"));
  // To the create page by its tab and back to the sheet by its own: the
  // page shown each time is where its model places it; on the sheet again
  // the same cell's menu opens at the click, and the fourth column's
  // header arrow drops its menu down at the column's left edge below the
  // header.
  RibbonSight tabsSeen;
  ASSERT_TRUE(WindowShotUntil(window, "m2-page-tabs", [&] {
    tabsSeen = SeeRibbon(screen);
    return tabsSeen.pages.size() == 2;
  })) << tabsSeen.pages.size() << " page tabs below the ribbon";
  for (const char* shown : {"Create new project", "Dataset"}) {
    const std::pair<int, int> tab = tabsSeen.pages[std::string(shown) == "Dataset" ? 1 : 0];
    ASSERT_NO_FATAL_FAILURE(
        ClickAt(frame.left + (tab.first + tab.second) / 2, frame.top + (tabsSeen.pageTop + tabsSeen.pageBottom) / 2));
    EXPECT_TRUE(AskUntil([&] { return (away = ChildFramesAwayFromTheirModels(shown)).empty(); })) << shown << ":\n"
                                                                                                  << away;
  }
  ASSERT_NO_FATAL_FAILURE(ExpectMenuAtClick(cellX, cellY, 3, "the format sheet's cell, back from the create page"));
  const int fourthLeft = frame.left + grid.firstRight + 2 * columnWidth;
  ASSERT_NO_FATAL_FAILURE(ExpectMenuAt(fourthLeft + columnWidth - 8, frame.top + (grid.top + grid.lines[0]) / 2, 1,
                                       fourthLeft, frame.top + grid.lines[0], "the fourth column's header arrow"));
  ASSERT_NO_FATAL_FAILURE(ClickAt(frame.left + grid.firstRight + columnWidth / 2,
                                  frame.top + (grid.lines[3] + grid.lines[4]) / 2));
  ASSERT_NO_FATAL_FAILURE(ClickAt(frame.left + (pictures[8].first + pictures[8].second) / 2, frame.top + pictureY));
  // The column shows in the batch identifiers' tint, the numbers of the
  // next column as data (white).
  EXPECT_TRUE(WindowShotUntil(window, "m2-marked", [&] {
    const int y = (grid.lines[5] + grid.lines[6]) / 2;
    const std::uint32_t lot = screen.At(grid.firstRight + 4, y);
    return WindowShot::Sum(lot) < 3 * 0xF0 && screen.At(grid.firstRight + columnWidth + 4, y) == 0xFFFFFF;
  }));
  // "Close Format Spreadsheet View", the last picture; asked whether to
  // keep the change, Yes (the dialog's default button).
  ASSERT_NO_FATAL_FAILURE(ClickAt(frame.left + (pictures[13].first + pictures[13].second) / 2, frame.top + pictureY));
  // Its Return goes to the question once the window manager has made it
  // the focused window, which on a busy machine comes after it shows.
  std::string question;
  EXPECT_TRUE(Shot("m3-keep-the-change", [&] {
    question = ShownDialogOfTheProgram();
    return ShownTopLevelWindows().size() >= 2 && !question.empty();
  })) << "no question whether to keep the change";
  ASSERT_FALSE(question.empty());
  ASSERT_NO_FATAL_FAILURE(Key(question, "Return"));

  // 3. Back on the page, which the smaller ribbon has moved up while it
  // was hidden: it is where its model places it; "Finish and View Report"
  // at its end.
  EXPECT_TRUE(AskUntil([&] {
    away = ChildFramesAwayFromTheirModels("Create new project");
    return away.empty() && ShownTopLevelWindows().size() == 1;
  })) << away;
  ASSERT_NO_FATAL_FAILURE(FinishTheCreatePage(window, "m4-end-of-page"));
  EXPECT_EQ(window, WindowTitled("Ozmira - batches"));
  // The page proposes the table's folder (or the user's home folder) for
  // the project.
  std::string project;
  EXPECT_TRUE(AskUntil([&] {
    for (const char* folder : {"/work", "/home"})
      if (std::filesystem::exists(root + folder + "/batches.otp")) project = root + folder + "/batches.otp";
    return !project.empty();
  })) << "no batches.otp beside the table or in the home folder";

  // 4. The report shows: the default batch report (the page's generic
  // objective names no maturity, so the batch model runs against the
  // batches' relative time), its scores control chart the picture the
  // report wrote, in view below the batch summary once the page is
  // scrolled down.
  EXPECT_TRUE(Shot("m5-report-top", [&] { return PageLines(Page(WindowBox(window))).size() > 10; }));
  const Box reportPage = Page(WindowBox(window));
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string((reportPage.left + reportPage.right) / 2) +
                            " " + std::to_string((reportPage.top + reportPage.bottom) / 2) + " click --repeat 5 5")
                               .c_str()));
  PictureSight shown;
  EXPECT_TRUE(Shot("m5-report", [&] {
    shown = FindReportPicture(Page(WindowBox(window)));
    return shown.Found();
  })) << "no picture of the report on the page; pictures written: " << shown.written;

  // 5. An application package whose create-project page is the merging
  // page (its page setting 214), dropped into the templates folder: File
  // New asks for the application; the package's row (the first, below the
  // question) and OK choose it, and the page shown has three
  // data file fields one under the other (individual data and two files of
  // means) where the normal page has one.
  // The folder is the one the README names, "$XDG_DATA_HOME/Ozmira/Templates".
  const std::string templates = root + "/data/Ozmira/Templates";
  ASSERT_TRUE(std::filesystem::is_directory(templates)) << "no templates folder " << templates;
  std::filesystem::copy_file(std::string(OZ_TEST_DATA_DIR) + "/merging/Panel.ozapplication",
                             templates + "/Panel.ozapplication");
  ASSERT_NO_FATAL_FAILURE(Key(window, "ctrl+n"));
  const std::string chooser = WindowTitled("Select Application");
  ASSERT_FALSE(chooser.empty()) << ReadFile(err);
  std::vector<std::pair<int, int>> chooserLines;
  Box chooserBox;
  EXPECT_TRUE(Shot("m6-applications", [&] {
    chooserBox = WindowBox(chooser);
    chooserLines = screen.InkLines(chooserBox, 3);
    return chooserLines.size() >= 3;
  })) << chooserLines.size() << " lines of text in the application choice";
  ASSERT_GE(chooserLines.size(), 3u);
  const std::vector<std::pair<int, int>> packageInk =
      screen.InkRuns(chooserLines[1].first, chooserLines[1].second + 1, 12, chooserBox.left, chooserBox.right);
  ASSERT_FALSE(packageInk.empty());
  ASSERT_NO_FATAL_FAILURE(ClickAt((packageInk.front().first + packageInk.front().second) / 2,
                                  (chooserLines[1].first + chooserLines[1].second) / 2));
  // OK: the second last caption of the dialog's last line (OK, Cancel).
  const std::vector<std::pair<int, int>> lastInk =
      screen.InkRuns(chooserLines.back().first, chooserLines.back().second + 1, 12, chooserBox.left, chooserBox.right);
  ASSERT_GE(lastInk.size(), 3u) << "the check box's label, OK and Cancel";
  ASSERT_NO_FATAL_FAILURE(ClickAt((lastInk[lastInk.size() - 2].first + lastInk[lastInk.size() - 2].second) / 2,
                                  (chooserLines.back().first + chooserLines.back().second) / 2));
  // The create-project page's steps are numbered in blue discs down its
  // left edge; the text fields between the first disc and the second are
  // the page's data file fields.
  std::vector<TextField> fields;
  std::vector<std::pair<int, int>> discs;
  // The data file fields between the page's first two step discs.
  auto dataFileFields = [&] {
    const Box page = Page(WindowBox(window));
    discs = StepDiscs(page);
    if (discs.size() < 2) return false;
    fields.clear();
    Box rest{page.left, discs[0].first, page.right, discs[1].first};
    for (TextField field = FirstTextField(rest); field.Found() && fields.size() < 4; field = FirstTextField(rest)) {
      fields.push_back(field);
      rest.top = field.bottom + 1;
    }
    return true;
  };
  // The application the shown page names ("Application: NAME"), from its
  // page as the test channel reads it.
  std::string named;
  auto pageNamesApplication = [&](const std::string& name) { return (named = NamedApplication(channel)) == name; };
  EXPECT_TRUE(Shot("m7-merging-page", [&] {
    if (!CommandOutput("xdotool search --onlyvisible --name '^Select Application$'").empty()) return false;
    return dataFileFields() && fields.size() == 3 && pageNamesApplication("Taste Panel");
  })) << discs.size() << " step discs, " << fields.size() << " data file fields between the first two; the page names "
      << named;

  // 6. File New once more: a double click on the list's second entry, the
  // generic templates ("Generic"), where the list lays that row out (the
  // test channel gives the list's place on the screen and its rows' from
  // its top-left corner), chooses it at once: the dialog goes, and the
  // page shown is the generic create-project page, one data file field
  // between its first two step discs, whose page names the application
  // "Generic".
  ASSERT_NO_FATAL_FAILURE(Key(window, "ctrl+n"));
  ASSERT_FALSE(WindowTitled("Select Application").empty()) << ReadFile(err);
  std::string dialogs;
  // Row `row` of the application list (control 1099) as the channel's
  // dialogs place it on the screen; an empty box while it is not shown.
  auto applicationRow = [&](int row) { return ShownControlBox(channel, 1099, row, dialogs); };
  CRect genericRow;
  EXPECT_TRUE(AskUntil([&] { return (genericRow = applicationRow(1)).Height() > 0; }))
      << "no second row of the application list in the channel's dialogs:\n" << dialogs;
  ASSERT_GT(genericRow.Height(), 0);
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(genericRow.CenterPoint().x) + " " +
                            std::to_string(genericRow.CenterPoint().y) + " click --repeat 2 --delay 80 1")
                               .c_str()));
  EXPECT_TRUE(Shot("m8-generic-page", [&] {
    if (!CommandOutput("xdotool search --onlyvisible --name '^Select Application$'").empty()) return false;
    return dataFileFields() && fields.size() == 1 && pageNamesApplication("Generic");
  })) << "the dialog stayed, or " << fields.size() << " data file fields between the first two step discs; the page names "
      << named;

  // 7. The example application package the program ships (examples/), in
  // the templates folder as the start-up copies it there from an
  // installation, in place of the merging one: the generic page's
  // "(change)" link, the last words of the line above its data file field,
  // asks for the application again; a double click on the list's first
  // row, the example package, gives the create-project page that names
  // "Iris Flowers" and offers the package's two templates, headed by the
  // objectives and labels its settings give, where the generic page has
  // its three standard objectives.
  std::filesystem::remove(templates + "/Panel.ozapplication");
  std::filesystem::copy_file(OZ_EXAMPLE_APPLICATION, templates + "/Iris.ozapplication");
  ASSERT_EQ(fields.size(), 1u);
  std::vector<std::pair<int, int>> changeInk;
  std::pair<int, int> applicationLine{0, -1};
  EXPECT_TRUE(Shot("m9-change-link", [&] {
    const Box page = Page(WindowBox(window));
    applicationLine = {0, -1};
    for (const std::pair<int, int>& line : PageLines(page))
      if (line.second < fields.front().top) applicationLine = line;
    if (applicationLine.second < applicationLine.first) return false;
    changeInk = screen.InkRuns(applicationLine.first, applicationLine.second + 1, 12, page.left, page.right);
    return !changeInk.empty();
  })) << "no line of text above the data file field";
  ASSERT_FALSE(changeInk.empty());
  // "(change)" ends the line: a point well inside its last letters.
  ASSERT_NO_FATAL_FAILURE(ClickAt(changeInk.back().second - 12, (applicationLine.first + applicationLine.second) / 2));
  ASSERT_FALSE(WindowTitled("Select Application").empty()) << ReadFile(err);
  CRect irisRow;
  EXPECT_TRUE(AskUntil([&] { return (irisRow = applicationRow(0)).Height() > 0; }))
      << "no first row of the application list in the channel's dialogs:\n" << dialogs;
  ASSERT_GT(irisRow.Height(), 0);
  EXPECT_TRUE(Shot("m10-applications-with-the-example", [] { return true; }));
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(irisRow.CenterPoint().x) + " " +
                            std::to_string(irisRow.CenterPoint().y) + " click --repeat 2 --delay 80 1")
                               .c_str()));
  // The shown page's document: its application objectives' block, from
  // its first objective button's heading on.
  std::string objectives;
  auto pageOffersTheExample = [&] { return PageOffersTheExample(channel, objectives); };
  // The objective buttons' pictures between the second step disc and the
  // third: squares filled with the page's light blue (the chosen one's
  // with its blue); runs of columns that hold them, one per button.
  auto objectivePictures = [&] { return ObjectivePictures(Page(WindowBox(window)), discs); };
  std::size_t objectiveButtons = 0;
  // The page's document first, then the screen taken after it: the two
  // templates' buttons drawn where the generic page has three.
  EXPECT_TRUE(AskUntil([&] {
    return CommandOutput("xdotool search --onlyvisible --name '^Select Application$'").empty() &&
           pageNamesApplication("Iris Flowers") && pageOffersTheExample();
  })) << "the dialog stayed, or the page names " << named << "; its application objectives: "
      << objectives.substr(0, 1500);
  EXPECT_TRUE(Shot("m11-example-application-page", [&] {
    if (!dataFileFields() || fields.size() != 1) return false;
    objectiveButtons = objectivePictures().size();
    return objectiveButtons == 2;
  })) << fields.size() << " data file fields, " << objectiveButtons << " objective pictures";
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(err);
  const std::string summary = CommandOutput(std::string(OZ_PROJECT_SUMMARY_TOOL) + " '" + project + "'");
  EXPECT_NE(std::string::npos, summary.find("batch project: 3 batches")) << summary;
  EXPECT_NE(std::string::npos, summary.find("batch model: yes")) << summary;
  // The report the page showed is the project's: the batch report, whose
  // pictures are the batch control charts of the scores and the distances.
  const std::string written = root + "/work/written.html";
  EXPECT_EQ(0, std::system(("'" + ozmira + "' /u '" + project + "' /r '" + written + "' /hide 2>/dev/null").c_str()));
  const std::string html = ReadFile(written);
  for (const char* chart : {"Series Name='BatchScores'", "Series Name='BatchDModX'"})
    EXPECT_NE(std::string::npos, html.find(chart)) << chart << " in " << html.substr(0, 2000);
}

// The README's road to the example application package (its walk-through
// in doc/application-packages.md, which the README links), from a fresh HOME
// on a machine that sets no XDG folders: its own commands (read from it,
// "build/" standing for this build's folder) copy the package into
// "~/.local/share/Ozmira/Templates/"; the program started plainly, File ›
// New asks which application, "Iris Flowers" and OK give the create-project
// page that names it and offers its two templates' buttons.
TEST_F(OzmiraDesktopTour, TheReadmesApplicationPackageRoadFromAFreshHome) {
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  // Empty counts as unset (the test program itself sets one of its own).
  for (std::string& variable : environment)
    if (variable.rfind("XDG_DATA_HOME=", 0) == 0) variable = "XDG_DATA_HOME=";
  const std::string readme = ReadFile(std::string(OZ_TEST_DATA_DIR) + "/../../../README.md");
  ASSERT_NE(std::string::npos, readme.find("(doc/application-packages.md)")) << "the README links the package road";
  const std::string walk = ReadFile(std::string(OZ_TEST_DATA_DIR) + "/../../../doc/application-packages.md");
  const std::size_t road = walk.find("copy it there yourself:");
  ASSERT_NE(std::string::npos, road) << "the application package road";
  std::vector<std::string> commands;
  {
    std::istringstream lines(walk.substr(road));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && (line.empty() || line.rfind("    ", 0) == 0) &&
           (commands.empty() || !line.empty()))
      if (!line.empty()) commands.push_back(line.substr(4));
  }
  ASSERT_EQ(2u, commands.size()) << "the README's two commands (mkdir, cp)";
  const std::string package = OZ_EXAMPLE_APPLICATION;
  const std::string build = package.substr(0, package.rfind("/examples/"));
  for (std::string command : commands) {
    for (std::size_t at = command.find("build/"); at != std::string::npos; at = command.find("build/", at + build.size()))
      command.replace(at, 6, build + "/");
    pid_t shell = Spawn({"/bin/sh", "-c", command}, artefacts + "/readme-commands.txt");
    ASSERT_EQ(0, Wait(shell)) << command << ": " << ReadFile(artefacts + "/readme-commands.txt");
  }
  ASSERT_TRUE(std::filesystem::exists(root + "/home/.local/share/Ozmira/Templates/Iris.ozapplication"));

  ASSERT_NO_FATAL_FAILURE(TakeTheScreen());
  channel = root + "/channel";
  std::filesystem::create_directories(channel);
  environment.push_back("OZMIRA_TEST_CHANNEL=" + channel);
  const std::string err = artefacts + "/readme-stderr.txt";
  std::string window;
  ASSERT_NO_FATAL_FAILURE(StartAndPlace({ozmira}, err, "Ozmira", window));
  EXPECT_TRUE(Shot("r1-welcome", [&] {
    const Box frame = WindowBox(window);
    return frame.Width() >= 1270 && PageLines(Page(frame)).size() >= 4 && ApplicationButton(screen, frame).Height() > 8;
  })) << "no welcome page";

  // File › New: the File menu by its keys once it shows, then its New.
  ASSERT_TRUE(screen.Take("root", artefacts + "/r2-before-file-menu.png", true));
  const WindowShot beforeMenu = screen;
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+f"));
  EXPECT_TRUE(Shot("r2-file-menu", [&] {
    return screen.ChangedPixels(beforeMenu) > 1500;
  })) << "the File menu did not show";
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers n"));
  ASSERT_FALSE(WindowTitled("Select Application").empty()) << "File New asked nothing: " << ReadFile(err);

  // "Iris Flowers", the list's first row, and OK.
  std::string dialogs;
  CRect irisRow, ok;
  EXPECT_TRUE(AskUntil([&] {
    irisRow = ShownControlBox(channel, 1099, 0, dialogs);
    ok = ShownControlBox(channel, IDOK, -1, dialogs);
    return irisRow.Height() > 0 && ok.Height() > 0;
  })) << "no first row of the application list, or no OK, in the channel's dialogs:\n" << dialogs;
  ASSERT_GT(irisRow.Height(), 0);
  EXPECT_TRUE(Shot("r3-applications", [] { return true; }));
  ASSERT_NO_FATAL_FAILURE(ClickAt(irisRow.CenterPoint().x, irisRow.CenterPoint().y));
  ASSERT_NO_FATAL_FAILURE(ClickAt(ok.CenterPoint().x, ok.CenterPoint().y));

  // The page names the package and offers its two templates, drawn as two
  // objective buttons between its second step disc and its third.
  std::string objectives;
  EXPECT_TRUE(AskUntil([&] {
    return CommandOutput("xdotool search --onlyvisible --name '^Select Application$'").empty() &&
           NamedApplication(channel) == "Iris Flowers" && PageOffersTheExample(channel, objectives);
  })) << "the dialog stayed, or the page names " << NamedApplication(channel) << "; its application objectives: "
      << objectives.substr(0, 1500);
  std::size_t buttons = 0;
  EXPECT_TRUE(Shot("r4-example-application-page", [&] {
    const Box page = Page(WindowBox(window));
    buttons = ObjectivePictures(page, StepDiscs(page)).size();
    return buttons == 2;
  })) << buttons << " objective pictures";
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(err);
}

// The walk-through's other road to the example package: given to the
// program (`ozmira build/examples/Iris.ozapplication`), it asks whether to
// import it, Yes, and tells that it did, OK; the main window that follows
// takes its keys at once, before any menu was opened: Ctrl+N asks which
// application ("Select Application"), Ctrl+O opens the file chooser
// ("Open"). They did nothing until a menu had been opened once.
TEST_F(OzmiraDesktopTour, ThePackageGivenToTheProgramLeavesItsKeysLive) {
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  const std::string walk = ReadFile(std::string(OZ_TEST_DATA_DIR) + "/../../../doc/application-packages.md");
  ASSERT_NE(std::string::npos, walk.find("(`ozmira build/examples/Iris.ozapplication`)")) << "the package road";
  ASSERT_NO_FATAL_FAILURE(TakeTheScreen());
  const std::string err = artefacts + "/package-stderr.txt";
  program = Spawn({ozmira, OZ_EXAMPLE_APPLICATION}, err);
  const std::string question = WindowTitled("Ozmira");
  ASSERT_FALSE(question.empty()) << ReadFile(err);
  EXPECT_TRUE(Shot("k1-import-question", [] { return true; }));
  // Yes, the default button (its mnemonic letter is the language's own).
  ASSERT_NO_FATAL_FAILURE(Key(question, "Return"));
  std::string told;
  EXPECT_TRUE(AskUntil([&] {
    for (const std::string& id : ProgramWindows())
      if (id != question) told = id;
    return !told.empty();
  })) << "no word that the package was imported: " << ReadFile(err);
  ASSERT_FALSE(told.empty());
  EXPECT_TRUE(Shot("k2-imported", [] { return true; }));
  ASSERT_NO_FATAL_FAILURE(Key(told, "Return"));
  ASSERT_TRUE(std::filesystem::exists(root + "/data/Ozmira/Templates/Iris.ozapplication"));
  ASSERT_NO_FATAL_FAILURE(ExpectTheFileKeysLive({question, told}, err, "k"));
}

// The same road as a user may take it with the package already imported:
// a click on the empty desktop beside the question, which takes the focus
// from it, then No clicked; the main window that follows takes Ctrl+N and
// Ctrl+O at once all the same.
TEST_F(OzmiraDesktopTour, ThePackageAnsweredNoAfterAClickOnTheDesktopLeavesItsKeysLive) {
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  const std::string templates = root + "/data/Ozmira/Templates";
  std::filesystem::create_directories(templates);
  std::filesystem::copy_file(OZ_EXAMPLE_APPLICATION, templates + "/Iris.ozapplication");
  ASSERT_NO_FATAL_FAILURE(TakeTheScreen());
  const std::string err = artefacts + "/package-no-stderr.txt";
  program = Spawn({ozmira, OZ_EXAMPLE_APPLICATION}, err);
  const std::string question = WindowTitled("Ozmira");
  ASSERT_FALSE(question.empty()) << ReadFile(err);
  // The question drawn at its size: its text above its row of two buttons
  // side by side, No on the left.
  Box box;
  EXPECT_TRUE(Shot("n1-import-question", [&] {
    box = WindowBox(question);
    return box.Width() > 200 && box.Height() > 50 &&
           WindowShot::Sum(screen.At(box.left + box.Width() / 4, box.bottom - 12)) > 600;
  })) << "the question did not show its buttons";
  ASSERT_GT(box.Width(), 200);
  // The desktop's corner, away from the question.
  ASSERT_NO_FATAL_FAILURE(ClickAt(screen.width - 10, screen.height - 10));
  ASSERT_NO_FATAL_FAILURE(ClickAt(box.left + box.Width() / 4, box.bottom - 12));
  EXPECT_TRUE(AskUntil([&] {
    return CommandOutput("xdotool search --onlyvisible --name '^Ozmira$' 2>/dev/null").find(question) == std::string::npos;
  })) << "the question stayed after the click on No";
  ASSERT_NO_FATAL_FAILURE(ExpectTheFileKeysLive({question}, err, "n"));
}

// A table whose rows name their batch in "$BatchID" and their phase in
// "$PhaseID", finished on the create-project page: every phase gets a
// batch model of its own, and the report page's table of phase models
// lists both phases with their components (none "(excluded)"). Then the
// batch level made from both phases with "Create Batch Level" and its
// dialog, and "Batch Variable Importance" opened on the two levels.
TEST_F(OzmiraDesktopTour, ATwoPhaseBatchTableGivesEveryPhaseItsModel) {
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  // The batches of the command-line batch tests, batch and phase apart.
  const std::string table = root + "/work/phases.csv";
  {
    std::istringstream rows(ReadFile(std::string(OZ_TEST_DATA_DIR) + "/../projectcreation/data/batch_combined.csv"));
    std::ofstream out(table);
    std::string line;
    std::getline(rows, line);
    out << "Obs,$BatchID,$PhaseID,Time,X1,X2,X3\n";
    while (std::getline(rows, line)) {
      // o1,B1P1,0,... : the step's batch and phase as two cells.
      const std::size_t step = line.find(',') + 1;
      out << line.substr(0, step) << line.substr(step, 2) << ',' << line.substr(step + 2) << '\n';
    }
  }
  ASSERT_NO_FATAL_FAILURE(TakeTheScreen());
  const std::string err = artefacts + "/phases-stderr.txt";
  channel = root + "/channel";
  std::filesystem::create_directories(channel);
  environment.push_back("OZMIRA_TEST_CHANNEL=" + channel);
  std::string window;
  ASSERT_NO_FATAL_FAILURE(StartAndPlace({ozmira, table}, err, "Ozmira", window));
  ASSERT_NO_FATAL_FAILURE(FinishTheCreatePage(window, "p1-end-of-page"));

  // The report page as the program's document holds it: the batch summary
  // with its table of phase models, a row per phase with its components.
  std::string shown;
  std::vector<int> components;
  const std::regex phaseRow("<strong>(P[12])</strong></td><td class=.ovtdc2. style=.text-align: right.>([0-9]+)<");
  EXPECT_TRUE(AskUntil([&] {
    for (const std::string& line : ShownPagesHtml(channel)) {
      if (line.find("Phases in the model") == std::string::npos) continue;
      shown = line;
      components.clear();
      std::vector<std::string> phases;
      for (std::sregex_iterator at(line.begin(), line.end(), phaseRow), end; at != end; ++at) {
        phases.push_back((*at)[1].str());
        components.push_back(std::stoi((*at)[2].str()));
      }
      return phases == std::vector<std::string>{"P1", "P2"};
    }
    return false;
  })) << "the report page shows no row of each phase's model: " << shown.substr(0, 3000);
  EXPECT_EQ(std::string::npos, shown.find("(excluded)")) << shown.substr(0, 3000);
  for (int count : components) EXPECT_GE(count, 2);
  // The table in view, for the record of the run.
  const Box reportPage = Page(WindowBox(window));
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string((reportPage.left + reportPage.right) / 2) +
                            " " + std::to_string((reportPage.top + reportPage.bottom) / 2) + " click --repeat 3 5")
                               .c_str()));
  EXPECT_TRUE(Shot("p2-phase-models", [&] { return PageLines(Page(WindowBox(window))).size() > 10; }));

  // "Create Batch Level" of the Model tab, chosen as a user does in a
  // window as narrow as the program's first (800 pixels): the "Batch
  // level" group is folded into one button, whose click opens the group's
  // controls below it; a click on the command there opens its dialog (and
  // the toolkit complains of nothing: the tour's end reads its standard
  // error). The dialog shows the list of phase models (control 1101) and
  // the new file beside the project (control 1106); Return is its default
  // button, Create.
  bool answered = false;
  ASSERT_EQ(0, std::system(("xdotool windowsize --sync " + window + " 800 600").c_str()));
  ASSERT_NO_FATAL_FAILURE(ChooseFromAFoldedGroup(window, 1, "Batch level", 33059));
  const std::string levelDialog = WindowTitled("Create Batch Level Project");
  ASSERT_FALSE(levelDialog.empty());
  std::string dialogs;
  EXPECT_TRUE(Shot("p3-batch-level-dialog", [&] {
    dialogs = screentest::AskChannel(channel, "dialogs", answered);
    std::istringstream lines(dialogs);
    bool list = false, file = false;
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> f;
      std::istringstream cells(line);
      for (std::string cell; std::getline(cells, cell, '\t');) f.push_back(cell);
      if (f.size() < 13 || f[0] != "win" || f[6] != "1") continue;
      list = list || (f[3] == "1101" && f[4] == "ListCtrl");
      file = file || (f[3] == "1106" && f[12].size() > 13 && f[12].substr(f[12].size() - 13) == "phases_BL.otp");
    }
    return list && file;
  })) << "no list of phase models or no file beside the project in the dialog:\n" << dialogs;
  ASSERT_NO_FATAL_FAILURE(Key(levelDialog, "Return"));
  ASSERT_EQ(0, std::system(("xdotool windowsize --sync " + window + " 1280 960").c_str()));
  std::string madeLevel;
  EXPECT_TRUE(AskUntil([&] {
    for (const char* folder : {"/work", "/home"})
      if (std::filesystem::exists(root + folder + "/phases_BL.otp")) madeLevel = root + folder + "/phases_BL.otp";
    return !madeLevel.empty() && CommandOutput("xdotool search --onlyvisible --name '^Create Batch Level Project$'").empty();
  })) << "no phases_BL.otp beside the project; " << ReadFile(err);

  // "Batch Variable Importance" then reads the batch level beside the
  // observation level: its plot window opens, its bars drawn in the
  // phases' colours below the ribbon.
  ASSERT_EQ("done", screentest::AskChannel(channel, "command 33058", answered)) << ReadFile(err);
  std::string windows;
  int bars = 0;
  EXPECT_TRUE(Shot("p4-batch-vip", [&] {
    windows = screentest::AskChannel(channel, "windows", answered);
    const Box frame = WindowBox(window);
    bars = screen.ColouredPixels(Box{frame.left, frame.top + 200, frame.left + frame.Width() * 3 / 4, frame.bottom - 80});
    return windows.find("Batch Variable Importance") != std::string::npos && bars > 20000;
  })) << bars << " coloured pixels; no window of the batch variable importance:\n" << windows.substr(0, 3000);
  EXPECT_EQ(std::string::npos, ReadFile(err).find("only available when both")) << ReadFile(err);
  // Both phases' bars where the axis layout puts them. The plot area is
  // the box its dark frame draws (the first and last rows and columns
  // dark over most of the page); the phase models' four X terms (Time, X1,
  // X2, X3) are four clusters spread evenly over its width, each with the
  // first phase's bar left of the cluster's middle and the second's right
  // of it. The second's colour is the legend's second swatch's (below the
  // first's, right of the plot area); every bar rises from the X axis over
  // more than half the plot's height, as the phases' importances (about 29
  // to 37, the axis up to the highest) do.
  {
    const Box frame = WindowBox(window);
    const Box page{frame.left, frame.top + 170, frame.left + frame.Width() * 3 / 4, frame.bottom - 80};
    const auto dark = [&](int x, int y) { return screentest::WindowShot::Sum(screen.At(x, y)) < 150; };
    Box area{page.right + 1, page.bottom + 1, page.left - 1, page.top - 1};
    for (int y = page.top; y <= page.bottom; ++y) {
      int count = 0;
      for (int x = page.left; x <= page.right; ++x) count += dark(x, y);
      if (3 * count < 2 * page.Width()) continue;
      area.top = std::min(area.top, y);
      area.bottom = std::max(area.bottom, y);
    }
    ASSERT_GT(area.bottom - area.top, 200) << "no framed plot area below the ribbon";
    for (int x = page.left; x <= page.right; ++x) {
      int count = 0;
      for (int y = area.top; y <= area.bottom; ++y) count += dark(x, y);
      if (count * 10 < (area.bottom - area.top + 1) * 9) continue;
      area.left = std::min(area.left, x);
      area.right = std::max(area.right, x);
    }
    ASSERT_GT(area.right - area.left, 200) << "no framed plot area below the ribbon";
    const auto coloured = [](std::uint32_t p) {
      const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF), b = static_cast<int>(p & 0xFF);
      return std::max({r, g, b}) - std::min({r, g, b}) >= 60;
    };
    // The height of the run of colour up from just above the X axis.
    const auto rise = [&](int x, std::uint32_t colour) {
      int y = area.bottom - 3;
      while (y > area.top && screen.At(x, y) == colour) --y;
      return area.bottom - 3 - y;
    };
    const int clusters = 4;
    const double cluster = static_cast<double>(area.right - area.left) / clusters;
    const int firstX = static_cast<int>(area.left + 0.35 * cluster), secondX = static_cast<int>(area.left + 0.65 * cluster);
    const std::uint32_t first = screen.At(firstX, area.bottom - 3), second = screen.At(secondX, area.bottom - 3);
    EXPECT_TRUE(coloured(first) && coloured(second) && first != second)
        << std::hex << first << " and " << second << " in the first cluster" << std::dec;
    // The legend's swatches: the rows holding each phase's colour.
    int firstRow = -1, secondRow = -1;
    for (int y = area.top; y <= area.bottom; ++y)
      for (int x = area.right + 3; x <= std::min(area.right + 150, frame.right); ++x) {
        if (firstRow < 0 && screen.At(x, y) == first) firstRow = y;
        if (secondRow < 0 && screen.At(x, y) == second) secondRow = y;
      }
    EXPECT_GE(firstRow, 0) << "the first phase's colour is not in the legend";
    EXPECT_GT(secondRow, firstRow) << "the second phase's colour is not the legend's second swatch";
    const int half = (area.bottom - area.top) / 2;
    for (int j = 0; j < clusters; ++j) {
      SCOPED_TRACE("cluster " + std::to_string(j + 1));
      const int left = static_cast<int>(area.left + (j + 0.35) * cluster);
      const int right = static_cast<int>(area.left + (j + 0.65) * cluster);
      EXPECT_TRUE(coloured(first) && rise(left, first) > half) << "the first phase's bar at x " << left;
      EXPECT_TRUE(coloured(second) && rise(right, second) > half) << "the second phase's bar at x " << right;
    }
  }
  // The scores control chart ("Scores" of the batch control charts) of
  // both phases: in its settings pane (right of the chart) the third list,
  // "Select phases", opened and "Select All" ticked; a click on the chart's
  // title closes the list and draws the phases side by side, a line at the
  // second's start. Each of the chart's lines (the batch, the average, +3
  // and -3 standard deviations) has one legend entry, and its colour (the
  // batch's, the average's, the two limits' one dashed look) is drawn in
  // both phases: the legend held a blank entry for every line drawn again,
  // and the first phase's lines were in colours the legend did not show.
  ASSERT_EQ("done", screentest::AskChannel(channel, "command 32875", answered)) << ReadFile(err);
  const auto cells = [](const std::string& line) {
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, '\t');) f.push_back(cell);
    return f;
  };
  const auto boxOf = [](const std::vector<std::string>& f) {
    const int x = std::stoi(f[7]), y = std::stoi(f[8]);
    return Box{x, y, x + std::stoi(f[9]) - 1, y + std::stoi(f[10]) - 1};
  };
  Box phaseList, chart;
  EXPECT_TRUE(AskUntil([&] {
    windows = screentest::AskChannel(channel, "windows", answered);
    const Box frame = WindowBox(window);
    std::vector<Box> lists;
    chart = Box{};
    std::istringstream lines(windows);
    for (std::string line; std::getline(lines, line);) {
      const std::vector<std::string> f = cells(line);
      if (f.size() < 13 || f[0] != "win" || f[5] != "1" || f[6] != "1") continue;
      if (f[4] == "ComboBox" && std::stoi(f[7]) > (frame.left + frame.right) / 2) lists.push_back(boxOf(f));
      if (f[4] == "Frame" && f[12] == "Scores Control Chart") chart = boxOf(f);
    }
    std::sort(lists.begin(), lists.end(), [](const Box& a, const Box& b) { return a.top < b.top; });
    if (lists.size() >= 3) phaseList = lists[2];
    return lists.size() >= 3 && chart.Width() > 200;
  })) << "no scores control chart with its settings:\n" << windows.substr(0, 3000);
  ASSERT_GT(chart.Width(), 200);
  ASSERT_NO_FATAL_FAILURE(ClickAt((phaseList.left + phaseList.right) / 2, (phaseList.top + phaseList.bottom) / 2));
  // The list opens below its box: its first line, "Select All", in ink.
  const Box firstEntry{phaseList.left + 4, phaseList.bottom + 3, phaseList.right - 4, phaseList.bottom + 21};
  EXPECT_TRUE(Shot("p5-phase-list", [&] {
    int ink = 0;
    for (int y = firstEntry.top; y <= firstEntry.bottom; ++y)
      for (int x = firstEntry.left; x <= firstEntry.right; ++x) ink += screentest::WindowShot::Sum(screen.At(x, y)) < 200;
    return ink > 30;
  })) << "the list of phases did not open";
  {
    // Its rows as the combo draws them, inside the list's one-pixel frame:
    // "Select All" without a box (blank where the boxes' left edges stand,
    // 2 pixels into the row), the phases below it each with theirs.
    const int boxColumn = phaseList.left + 1 + 2;
    const auto dark = [&](int x, int y) { return screentest::WindowShot::Sum(screen.At(x, y)) < 200; };
    int textTop = -1, textEnd = -1;
    for (int y = phaseList.bottom + 2; y < phaseList.bottom + 60 && textEnd < 0; ++y) {
      bool ink = false;
      for (int x = phaseList.left + 16; x < phaseList.right - 4 && !ink; ++x) ink = dark(x, y);
      if (ink && textTop < 0) textTop = y;
      if (!ink && textTop >= 0) textEnd = y;
    }
    EXPECT_GE(textEnd, 0) << "no \"Select All\" below the box";
    int beside = 0, below = 0;
    for (int y = phaseList.bottom + 2; y < textEnd; ++y) beside += dark(boxColumn, y);
    for (int y = textEnd; y < textEnd + 40; ++y) below += dark(boxColumn, y);
    EXPECT_EQ(beside, 0) << "a check box beside \"Select All\"";
    EXPECT_GT(below, 8) << "no check boxes beside the phases";
  }
  ASSERT_NO_FATAL_FAILURE(ClickAt(firstEntry.left + 30, (firstEntry.top + firstEntry.bottom) / 2));
  ASSERT_NO_FATAL_FAILURE(ClickAt((chart.left + chart.right) / 2, chart.top + 10));
  std::map<std::uint32_t, int> legendColours;
  std::vector<std::string> halves;
  EXPECT_TRUE(Shot("p6-both-phases", [&] {
    const auto dark = [&](int x, int y) { return screentest::WindowShot::Sum(screen.At(x, y)) < 150; };
    const auto coloured = [](std::uint32_t p) {
      const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF), b = static_cast<int>(p & 0xFF);
      return std::max({r, g, b}) - std::min({r, g, b}) >= 60;
    };
    // The plot area: the box of the chart's dark frame.
    Box area{chart.right + 1, chart.bottom + 1, chart.left - 1, chart.top - 1};
    for (int y = chart.top + 20; y <= chart.bottom; ++y) {
      int count = 0;
      for (int x = chart.left; x <= chart.right; ++x) count += dark(x, y);
      if (count * 3 < chart.Width()) continue;
      area.top = std::min(area.top, y);
      area.bottom = std::max(area.bottom, y);
    }
    if (area.bottom - area.top < 150) return false;
    // The frame's sides are dark over the area's height; the phase lines,
    // drawn smoothed, are grey there.
    const auto fullColumn = [&](int x, int most) {
      int count = 0;
      for (int y = area.top; y <= area.bottom; ++y) count += screentest::WindowShot::Sum(screen.At(x, y)) < most;
      return count * 10 >= (area.bottom - area.top + 1) * 9;
    };
    std::vector<int> sides;
    for (int x = chart.left; x <= chart.right; ++x)
      if (fullColumn(x, 150)) sides.push_back(x);
    if (sides.size() < 2) return false;
    area.left = sides.front();
    area.right = sides.back();
    // The second phase starts at the last phase line inside the frame.
    int start = -1;
    for (int x = area.left + 4; x <= area.right - 4; ++x)
      if (fullColumn(x, 450)) start = x;
    if (start < 0) return false;
    legendColours.clear();
    for (int y = area.top; y <= area.bottom; ++y)
      for (int x = area.right + 3; x <= chart.right; ++x)
        if (coloured(screen.At(x, y))) ++legendColours[screen.At(x, y)];
    for (auto it = legendColours.begin(); it != legendColours.end();) it = it->second < 8 ? legendColours.erase(it) : std::next(it);
    halves.clear();
    bool both = legendColours.size() == 3;
    for (const auto& [colour, swatch] : legendColours) {
      // The lines are smoothed: a pixel near the swatch's colour is drawn
      // in it.
      const auto near = [colour = colour](std::uint32_t p) {
        int distance = 0;
        for (int shift : {0, 8, 16})
          distance += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF));
        return distance <= 90;
      };
      int left = 0, right = 0;
      for (int y = area.top + 2; y <= area.bottom - 2; ++y) {
        for (int x = area.left + 2; x < start - 2; ++x) left += near(screen.At(x, y));
        for (int x = start + 3; x <= area.right - 2; ++x) right += near(screen.At(x, y));
      }
      std::ostringstream text;
      text << std::hex << colour << std::dec << ": " << left << " left, " << right << " right";
      halves.push_back(text.str());
      both = both && left > 10 && right > 10;
    }
    return both;
  })) << legendColours.size() << " colours in the legend (the batch, the average and the limits: 3); "
      << ::testing::PrintToString(halves);
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(err);
  std::string project;
  for (const char* folder : {"/work", "/home"})
    if (std::filesystem::exists(root + folder + "/phases.otp")) project = root + folder + "/phases.otp";
  ASSERT_FALSE(project.empty()) << "no phases.otp beside the table or in the home folder";
  const std::string summary = CommandOutput(std::string(OZ_PROJECT_SUMMARY_TOOL) + " '" + project + "'");
  EXPECT_NE(std::string::npos, summary.find("batch project: 3 batches, 2 phases")) << summary;
  for (const char* phase :
       {"model M1: PLS-Class(P1), class P1, 9 observations", "model M2: PLS-Class(P2), class P2, 9 observations"})
    EXPECT_NE(std::string::npos, summary.find(phase)) << summary;
}

// The Model tab, found among the ribbon's pages the channel names and
// clicked in the tab row; its "Change objective" button, where the channel
// places it, opens a menu of the three objectives, one line of ink each,
// with the check mark left of the active model's (its line's ink begins
// further left). "Relationships (PLS/OPLS)" asks for the responses, as the
// PCA model has none: the four measurements, none checked and OK greyed; a
// click on Petal.Width's check box checks it alone, and OK makes the model
// a PLS model of it, which the report's header names. The menu opened
// again marks Relationships; "Overview of Data (PCA)" makes the model a
// PCA model again, asking nothing. Ctrl+S then saves the project, so that
// Alt+F4 closes the program without a question.
void OzmiraDesktopTour::ChangeTheObjectiveOnTheRibbonAndClose(const std::string& window, const std::string& project) {
  const auto fields = [](const std::string& line) {
    std::vector<std::string> f;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) f.push_back(cell);
    return f;
  };
  // The page the report view shows, as the program's document holds it.
  const auto shownPage = [&] {
    const std::vector<std::string> html = ShownPagesHtml(channel);
    return html.empty() ? std::string() : html.front();
  };
  // The ribbon's pages in the order of their tabs, and whether each shows.
  const auto pages = [&] {
    bool answered = false;
    std::istringstream lines(screentest::AskChannel(channel, "ribbon", answered));
    std::vector<std::pair<std::string, bool>> shown;
    for (std::string line; std::getline(lines, line);) {
      const std::vector<std::string> f = fields(line);
      if (f.size() == 4 && f[0] == "page") shown.emplace_back(f[3], f[2] == "1");
    }
    return shown;
  };
  // Where the report's heading, the first line of ink on the page, ends on
  // the screen, from the page's left edge; -1 while no page shows. The
  // overview's heading ends in the page's left half, the relationship's
  // (three times as long) in its right half.
  int pageWidth = 0;
  const auto headingEnd = [&] {
    const Box page = Page(WindowBox(window));
    pageWidth = page.Width();
    if (page.Width() <= 400) return -1;
    const std::vector<std::pair<int, int>> lines = screen.InkLines(page, 3);
    if (lines.empty()) return -1;
    const std::vector<std::pair<int, int>> ink =
        screen.InkRuns(lines[0].first, lines[0].second + 1, 12, page.left, page.right);
    return ink.empty() ? -1 : ink.back().second - page.left;
  };
  const std::string overview = "Overview of the iris dataset";
  const std::string relationship = "Investigating Relationship between ";
  ASSERT_NE(std::string::npos, shownPage().find(overview)) << "the PCA project's report is not an overview";

  std::size_t modelTab = 0;
  {
    const std::vector<std::pair<std::string, bool>> shown = pages();
    const auto at = std::find_if(shown.begin(), shown.end(), [](const auto& p) { return p.first == "Model"; });
    ASSERT_NE(at, shown.end()) << "no Model page on the ribbon";
    modelTab = static_cast<std::size_t>(at - shown.begin());
  }
  const auto modelShown = [&] {
    const std::vector<std::pair<std::string, bool>> shown = pages();
    return modelTab < shown.size() && shown[modelTab].second;
  };
  // A click while the program is still busy can be lost: made again.
  for (int attempt = 0; attempt < 3 && !modelShown(); ++attempt) {
    RibbonSight ribbon;
    ASSERT_TRUE(SeeRibbonUntil(window, "o1-tabs", ribbon, [&] { return ribbon.tabs.size() == pages().size(); }));
    const Box frame = WindowBox(window);
    ClickAt(frame.left + (ribbon.tabs[modelTab].first + ribbon.tabs[modelTab].second) / 2, frame.top + 10);
    AskUntil(modelShown, 25);
  }
  ASSERT_TRUE(modelShown()) << "a click on the Model tab did not show its page";
  Box button{0, 0, -1, -1};
  ASSERT_TRUE(AskUntil([&] {
    for (const auto& [id, box] : AskRibbonPlaces().buttons)
      if (id == 32854) button = box;
    return button.Width() > 0;
  })) << "no Change objective button on the Model page";

  // The menu opened by a click on the button: its three lines, and the
  // one whose ink begins furthest left (the checked one; -1 when the
  // lines begin alike).
  Box menu{0, 0, -1, -1};
  std::vector<std::pair<int, int>> items;
  const auto openObjectives = [&](const std::string& name, int& checked) {
    checked = -1;
    menu = Box{0, 0, -1, -1};
    const std::vector<Box> before = ShownMenuWindows();
    const auto opened = [&] {
      for (const Box& w : ShownMenuWindows())
        if (std::none_of(before.begin(), before.end(),
                         [&w](const Box& b) { return b.left == w.left && b.top == w.top; }))
          menu = w;
      return menu.Width() > 0;
    };
    // Pressed near its lower right corner, on its arrow: the menu drops
    // down from the button's lower left corner all the same, not from the
    // pointer.
    for (int attempt = 0; attempt < 3 && !opened(); ++attempt) {
      ClickAt(button.right - button.Width() / 5, button.bottom - button.Height() / 6);
      AskUntil(opened, 25);
    }
    EXPECT_LE(std::abs(menu.left - button.left), 4) << name << ": the menu at " << menu.left << "," << menu.top
                                                    << ", the button at " << button.left << "," << button.top << " ("
                                                    << button.Width() << " x " << button.Height() << ")";
    EXPECT_LE(std::abs(menu.top - (button.bottom + 1)), 4) << name << ": the menu's top " << menu.top
                                                           << ", the button's bottom " << button.bottom;
    std::vector<int> starts;
    EXPECT_TRUE(Shot(name, [&] {
      const Box inside{menu.left + 3, menu.top + 3, menu.right - 3, menu.bottom - 3};
      items = screen.InkLines(inside, 3);
      starts.clear();
      for (const auto& line : items) {
        const std::vector<std::pair<int, int>> ink =
            screen.InkRuns(line.first, line.second + 1, 4, inside.left, inside.right);
        starts.push_back(ink.empty() ? inside.right : ink.front().first);
      }
      return opened() && items.size() == 3;
    })) << name << ": " << items.size() << " lines in the menu at " << menu.left << "," << menu.top << " ("
        << menu.Width() << " x " << menu.Height() << "), the button at " << button.left << "," << button.top;
    ASSERT_EQ(items.size(), 3u) << name;
    for (std::size_t i = 0; i < starts.size(); ++i) {
      bool furthest = true;
      for (std::size_t j = 0; j < starts.size(); ++j) furthest = furthest && (i == j || starts[i] + 8 <= starts[j]);
      if (furthest) checked = static_cast<int>(i);
    }
  };
  const auto choose = [&](std::size_t line) {
    ClickAt((menu.left + menu.right) / 2, (items[line].first + items[line].second) / 2);
  };
  int checked = -1;
  ASSERT_NO_FATAL_FAILURE(openObjectives("o2-objectives-pca", checked));
  EXPECT_EQ(checked, 0) << "Overview of Data is not the checked objective of the PCA model";
  choose(1);

  // The dialog's check list (its header, then its rows) and OK, where the
  // channel places them.
  struct Asked {
    Box list{0, 0, -1, -1}, header{0, 0, -1, -1}, ok{0, 0, -1, -1};
    bool okSensitive = false;
    std::vector<std::pair<std::string, bool>> rows;
  } asked;
  std::string dialogs;
  const auto ask = [&] {
    bool answered = false;
    dialogs = screentest::AskChannel(channel, "dialogs", answered);
    asked = Asked();
    std::istringstream lines(dialogs);
    bool inList = false;
    for (std::string line; std::getline(lines, line);) {
      const std::vector<std::string> f = fields(line);
      if (f.size() >= 21 && f[0] == "win") {
        const int x = std::stoi(f[7]), y = std::stoi(f[8]);
        const Box box{x, y, x + std::stoi(f[9]) - 1, y + std::stoi(f[10]) - 1};
        if (f[4] == "HeaderCtrl" && inList) asked.header = box;
        inList = f[3] == "16242" && f[4] == "ListCtrl";
        if (inList) asked.list = box;
        if (f[3] == "1" && f[4] == "Button") {
          asked.ok = box;
          asked.okSensitive = f[20] == "1";
        }
      } else if (inList && f.size() >= 5 && f[0] == "check") {
        asked.rows.emplace_back(f[4], f[2] == "1");
      }
    }
    return asked.list.Width() > 0 && asked.ok.Width() > 0;
  };
  EXPECT_TRUE(AskUntil(ask)) << "Relationships asked for no responses:\n" << dialogs;
  const std::vector<std::pair<std::string, bool>> measurements{
      {"Sepal.Length", false}, {"Sepal.Width", false}, {"Petal.Length", false}, {"Petal.Width", false}};
  ASSERT_EQ(asked.rows, measurements) << dialogs;
  EXPECT_FALSE(asked.okSensitive) << "OK takes a click before a response is checked";
  std::vector<std::pair<int, int>> rows;
  const Box rowsBox{asked.list.left + 2, std::max(asked.header.bottom, asked.list.top) + 1, asked.list.right - 2,
                    asked.list.bottom - 2};
  EXPECT_TRUE(Shot("o3-responses", [&] { return (rows = screen.InkLines(rowsBox, 2)).size() == measurements.size(); }))
      << rows.size() << " lines of ink in the list";
  ASSERT_EQ(rows.size(), measurements.size());
  // The row's check box is the first thing drawn in it, left of its text
  // (a click on the text only selects the row).
  const int rowMiddle = (rows[3].first + rows[3].second) / 2;
  int boxLeft = rowsBox.left;
  while (boxLeft < rowsBox.left + 40 && screen.At(boxLeft, rowMiddle) == screen.At(rowsBox.right - 2, rowMiddle))
    ++boxLeft;
  ASSERT_LT(boxLeft, rowsBox.left + 40) << "no check box at the start of Petal.Width's row";
  ClickAt(boxLeft + 6, rowMiddle);
  std::vector<std::pair<std::string, bool>> chosen = measurements;
  chosen[3].second = true;
  EXPECT_TRUE(AskUntil([&] { return ask() && asked.rows == chosen && asked.okSensitive; }))
      << "a click on Petal.Width's check box did not check it alone:\n" << dialogs;
  Shot("o3-petal-width-checked", [] { return true; });
  ClickAt((asked.ok.left + asked.ok.right) / 2, (asked.ok.top + asked.ok.bottom) / 2);

  // The report of a PLS model: its header names the relationship with the
  // chosen response, its summary the model type and the response.
  std::string page;
  int heading = -1;
  EXPECT_TRUE(Shot("o4-pls-report", [&] {
    page = shownPage();
    heading = headingEnd();
    return page.find(relationship + "X variables and Petal.Width in the iris dataset") != std::string::npos &&
           ShownDialogOfTheProgram().empty() && heading > pageWidth / 2;
  })) << "the report does not investigate Petal.Width (its heading ends at " << heading << " of " << pageWidth
      << "): " << page.substr(0, 2000);
  for (const char* cell :
       {"Model type</td><td[^>]*><span[^>]*>PLS<", "Y variable names</td><td[^>]*><span[^>]*>Petal.Width<"})
    EXPECT_TRUE(std::regex_search(page, std::regex(cell))) << cell << " in " << page.substr(0, 4000);

  ASSERT_NO_FATAL_FAILURE(openObjectives("o5-objectives-pls", checked));
  EXPECT_EQ(checked, 1) << "Relationships is not the checked objective of the PLS model";
  choose(0);
  EXPECT_TRUE(Shot("o6-pca-report", [&] {
    page = shownPage();
    heading = headingEnd();
    return page.find(overview) != std::string::npos && page.find(relationship) == std::string::npos &&
           ShownDialogOfTheProgram().empty() && heading > 0 && heading < pageWidth / 2;
  })) << "Overview of Data did not give an overview again (its heading ends at " << heading << " of " << pageWidth
      << "): " << page.substr(0, 2000);

  // Saved, the program closes without a question, and the project's
  // active model is the PCA model made from the PLS model (M2), which was
  // made from the first (M1).
  ASSERT_NO_FATAL_FAILURE(Key(window, "ctrl+s"));
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  const std::string summary = CommandOutput(std::string(OZ_PROJECT_SUMMARY_TOOL) + " '" + project + "' 2>&1");
  EXPECT_NE(std::string::npos, summary.find("\nmodel: M3 PCA")) << summary;
}

}  // namespace
