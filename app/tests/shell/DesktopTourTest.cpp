// The road a new user takes, on a real (virtual) X server with a window
// manager (openbox) and a fresh home folder: the program starts with its
// welcome page filling the workspace and listing the project made from the
// shipped table among the recent ones; Ctrl+O shows the GTK file chooser
// with the program's filter; Alt+F4 ends the program; started again, with
// the layout the first run saved, the welcome page fills the workspace
// again, and a click on the recent link opens the project: the welcome
// page gives way to the report page and the title names the project; a
// table given to the program shows its create-project page. The
// screenshots stay in the build folder (screen-artefacts/desktop-tour, a
// folder per test). Nothing may write a Gtk-CRITICAL or Gtk-WARNING line.
// A second walk keeps to the ribbon while plot and list windows open and
// close. Without a display or the desktop tools the tests skip; CTest runs
// them as app_tests.xvfb_desktop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/shell/ScreenShot.h"
#include "app/tests/shell/ScreenTestSupport.h"

namespace {

using screentest::AskUntil;
using screentest::Box;
using screentest::CommandOutput;
using screentest::HasProgram;
using screentest::WindowShot;

constexpr std::uint32_t kPageBackground = 0xFFFFFF;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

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

class OzmiraDesktopTour : public ::testing::Test {
protected:
  void SetUp() override {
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
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    for (const char* tool : {"openbox", "xdotool", "xwininfo", "xprop", "import"})
      if (!HasProgram(tool)) GTEST_SKIP() << tool << " is missing";
  }
  void TearDown() override {
    for (pid_t pid : {program, windowManager})
      if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
      }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  // Runs argv in the tour's folders, its standard error to errPath; the
  // process id.
  pid_t Spawn(const std::vector<std::string>& argv, const std::string& errPath) {
    std::vector<std::string> words = argv;
    std::vector<char*> args;
    for (auto& w : words) args.push_back(w.data());
    args.push_back(nullptr);
    std::vector<std::string> env = environment;
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (auto& e : env) ::putenv(e.data());
      if (::chdir((root + "/work").c_str()) != 0) ::_exit(125);
      if (std::freopen(errPath.c_str(), "w", stderr) == nullptr) ::_exit(126);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    return pid;
  }
  int Wait(pid_t& pid) {
    int status = -1;
    if (::waitpid(pid, &status, 0) != pid) status = -1;
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The visible window whose whole title is title (xdotool waits for it;
  // the cap only ends a run that never shows it).
  static std::string WindowTitled(const std::string& title) {
    return CommandOutput("timeout 120 xdotool search --sync --onlyvisible --name '^" + title + "$' | head -1");
  }
  // A screenshot of the whole screen kept as name.png, retaken until check
  // holds of it.
  bool Shot(const std::string& name, const std::function<bool()>& check) {
    const std::string path = artefacts + "/" + name + ".png";
    return AskUntil([&] { return screen.Take("root", path, true) && check(); });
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

  // The project a user would have made from the shipped table, and the
  // window manager on the screen.
  void MakeProjectAndTakeTheScreen(const std::string& ozmira, const std::string& project) {
    const std::string examples = std::string(OZ_TEST_DATA_DIR) + "/../../../examples";
    pid_t maker = Spawn({ozmira, "/i", examples + "/iris.csv", "/o", project, "/a",
                         examples + "/iris_overview.oztemplate", "/Y", "/hide"},
                        artefacts + "/make-stderr.txt");
    ASSERT_EQ(0, Wait(maker)) << ReadFile(artefacts + "/make-stderr.txt");
    ASSERT_TRUE(std::filesystem::exists(project));
    windowManager = Spawn({"openbox", "--sm-disable"}, artefacts + "/openbox-stderr.txt");
    ASSERT_TRUE(AskUntil([] {
      return CommandOutput("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
    })) << "openbox did not take the screen";
  }
  // A screenshot of the window alone kept as name.png, retaken until check
  // holds of it.
  bool WindowShotUntil(const std::string& window, const std::string& name, const std::function<bool()>& check) {
    const std::string path = artefacts + "/" + name + ".png";
    return AskUntil([&] { return screen.Take(window, path, true) && check(); });
  }

  std::string root, artefacts;
  std::vector<std::string> environment;
  pid_t program = -1, windowManager = -1;
  WindowShot screen;
};

TEST_F(OzmiraDesktopTour, FromTheWelcomePageToAProjectAndBackToItsRecentLink) {
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  const std::string project = root + "/work/iris.otp";
  std::string window;
  ASSERT_NO_FATAL_FAILURE(MakeProjectAndTakeTheScreen(ozmira, project));

  // 1. The first start: the welcome page fills the workspace.
  const std::string firstErr = artefacts + "/first-stderr.txt";
  program = Spawn({ozmira}, firstErr);
  window = WindowTitled("Ozmira");
  ASSERT_FALSE(window.empty()) << ReadFile(firstErr);
  Box frame = WindowBox(window);
  int linesWithoutRecent = 0;
  EXPECT_TRUE(Shot("1-welcome", [&] {
    frame = WindowBox(window);
    return FillsWorkspace(Page(frame), frame) && PageLines(Page(frame)).size() >= 5;
  })) << "page " << Page(frame).left << "," << Page(frame).top << " " << Page(frame).Width() << "x"
      << Page(frame).Height() << " in window " << frame.left << "," << frame.top << " " << frame.Width() << "x"
      << frame.Height();
  const Box firstPage = Page(frame);
  linesWithoutRecent = static_cast<int>(PageLines(firstPage).size());
  // Welcome, the two project links, the recent projects' heading and the
  // project just made from the table, About and Help.
  EXPECT_EQ(7, linesWithoutRecent);

  // 2. Ctrl+O: the GTK file chooser, offering the program's project files;
  // Escape leaves it, and the welcome page stays.
  ASSERT_NO_FATAL_FAILURE(Key(window, "ctrl+o"));
  const std::string chooser = WindowTitled("Open");
  ASSERT_FALSE(chooser.empty()) << "no file chooser appeared";
  EXPECT_TRUE(Shot("2-file-chooser", [&] { return true; }));
  ASSERT_NO_FATAL_FAILURE(Key(chooser, "Escape"));
  EXPECT_TRUE(AskUntil([] { return CommandOutput("xdotool search --onlyvisible --name '^Open$'").empty(); }));

  // 4. Alt+F4 ends the program.
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(firstErr);

  // 5. The second start: the welcome page again, whatever layout the first
  // run saved, with the project as its first recent link.
  const std::string secondErr = artefacts + "/second-stderr.txt";
  program = Spawn({ozmira}, secondErr);
  window = WindowTitled("Ozmira");
  ASSERT_FALSE(window.empty()) << ReadFile(secondErr);
  std::vector<std::pair<int, int>> lines;
  EXPECT_TRUE(Shot("5-welcome-again", [&] {
    frame = WindowBox(window);
    lines = PageLines(Page(frame));
    return FillsWorkspace(Page(frame), frame) && static_cast<int>(lines.size()) == linesWithoutRecent;
  })) << lines.size() << " lines";
  ASSERT_EQ(static_cast<std::size_t>(linesWithoutRecent), lines.size());
  // The recent link is the line below the "Recent projects" heading, the
  // fifth of the page; a click on its text opens the project.
  const Box page = Page(frame);
  const int linkY = (lines[4].first + lines[4].second) / 2;
  const std::vector<std::pair<int, int>> ink = screen.InkRuns(lines[4].first, lines[4].second + 1, 12, page.left, page.right);
  int linkX = page.left + 60;
  if (!ink.empty()) linkX = (ink.front().first + ink.front().second) / 2;
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(linkX) + " " + std::to_string(linkY) +
                            " click 1")
                               .c_str()));
  // The title names the project and the welcome page has given way to the
  // report page, which lies below the ribbon of the report's tabs.
  EXPECT_EQ(window, WindowTitled("Ozmira - iris"));
  EXPECT_TRUE(Shot("6-opened-from-recent", [&] { return Page(WindowBox(window)).top >= page.top + 60; }))
      << "the report page does not lie below the ribbon: page top " << Page(WindowBox(window)).top << ", welcome "
      << page.top;
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(secondErr);

  // 7. A table given to the program: its create-project page fills the
  // workspace in place of the welcome page, with more lines (the three
  // steps and the objectives) than the welcome page.
  const std::string tableErr = artefacts + "/table-stderr.txt";
  program = Spawn({ozmira, std::string(OZ_TEST_DATA_DIR) + "/../../../examples/iris.csv"}, tableErr);
  window = WindowTitled("Ozmira");
  ASSERT_FALSE(window.empty()) << ReadFile(tableErr);
  std::size_t pageLines = 0;
  EXPECT_TRUE(Shot("7-create-project-page", [&] {
    frame = WindowBox(window);
    pageLines = PageLines(Page(frame)).size();
    return FillsWorkspace(Page(frame), frame) && pageLines >= static_cast<std::size_t>(linesWithoutRecent) + 3;
  })) << pageLines << " lines";
  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(tableErr);
}

// What a window shot shows of the ribbon, from the top of the frame's
// client area: the tab row's captions (after the application button's),
// the captions of the selected tab's groups, where its first row of
// buttons begins and where the ribbon ends; below it the captions of the
// notebook's page tabs.
struct RibbonSight {
  std::vector<std::pair<int, int>> tabs, groups, pages;
  int buttonTop = -1, bottom = -1;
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
  sight.tabs = s.InkRuns(lines[0].first, lines[0].second + 1, 9);
  if (!sight.tabs.empty()) sight.tabs.erase(sight.tabs.begin());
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
  if (!below.empty()) sight.pages = s.InkRuns(below.front().first, below.front().second + 1, 9, 0, s.width / 2);
  return sight;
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

// With the project open in a frame 1,280 pixels wide: the report
// workspace's four tabs; its Plots and Spreadsheets button gives the plots
// workspace's five (Report, Model, Predictions, Plots and Spreadsheets,
// Tools; no Marked Points tab, as nothing is marked), whose groups show
// their first buttons with pictures. Scores, Loadings and Dataset from the
// ribbon each add a page below the ribbon, which stays with the Plots tab
// selected; Ctrl+F4 closes the pages one by one and the ribbon stays. At
// 700 pixels the groups reduce to fit.
TEST_F(OzmiraDesktopTour, TheRibbonStaysAsPlotAndListWindowsOpenAndClose) {
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  const std::string project = root + "/work/iris.otp";
  ASSERT_NO_FATAL_FAILURE(MakeProjectAndTakeTheScreen(ozmira, project));
  const std::string err = artefacts + "/ribbon-stderr.txt";
  program = Spawn({ozmira, project}, err);
  const std::string window = WindowTitled("Ozmira - iris");
  ASSERT_FALSE(window.empty()) << ReadFile(err);
  ASSERT_EQ(0, std::system(("xdotool windowmove --sync " + window + " 0 0 windowsize --sync " + window + " 1280 960").c_str()));

  RibbonSight ribbon;
  auto see = [&](const std::string& name, const std::function<bool()>& check) {
    return WindowShotUntil(window, name, [&] {
      ribbon = SeeRibbon(screen);
      return screen.width >= 1270 && ribbon.Seen() && check();
    });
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

  // Ctrl+F4 closes the active page each time; the ribbon stays.
  while (pages > 0) {
    ASSERT_NO_FATAL_FAILURE(Key(window, "ctrl+F4"));
    --pages;
    EXPECT_TRUE(see("r6-closed-" + std::to_string(pages), [&] {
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

// The 3D scores plot from the ribbon's gallery, turned and zoomed with the
// mouse. The gallery under the Scores split button shows its items in
// cells of 72 by 56 pixels, the 3D section last: its first item is the
// bottom-left cell. The program reports its camera through "Save as
// default plot settings" of the plot's context menu. A horizontal drag
// from where the plot's turning point is shown turns the camera about its
// own vertical axis by 2 asin(s dx / w) (the trackball of the plot's
// camera: s its rotation sensitivity, w the canvas width, the drag kept
// within the ball's middle), and keeps its distance to that point; a
// wheel notch forward moves it 0.096 of its depth (times its wheel
// sensitivity) towards the point.
TEST_F(OzmiraDesktopTour, ThreeDimensionalPlotsTurnWithTheMouse) {
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  const std::string project = root + "/work/iris.otp";
  ASSERT_NO_FATAL_FAILURE(MakeProjectAndTakeTheScreen(ozmira, project));
  const std::string err = artefacts + "/plot3d-stderr.txt";
  program = Spawn({ozmira, project}, err);
  const std::string window = WindowTitled("Ozmira - iris");
  ASSERT_FALSE(window.empty()) << ReadFile(err);
  ASSERT_EQ(0, std::system(("xdotool windowmove --sync " + window + " 0 0 windowsize --sync " + window + " 1280 960").c_str()));
  RibbonSight ribbon;
  auto see = [&](const std::string& name, const std::function<bool()>& check) {
    return WindowShotUntil(window, name, [&] {
      ribbon = SeeRibbon(screen);
      return screen.width >= 1270 && ribbon.Seen() && check();
    });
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
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync" + at(cells.left + 1 + 36, cells.bottom - 1 - 28) + " click 1").c_str()));
  Box canvas;
  ASSERT_TRUE(AskUntil([&] {
    for (const std::string& id : unnamedChildren()) {
      if (std::find(earlier.begin(), earlier.end(), id) != earlier.end()) continue;
      if (CommandOutput("xwininfo -id " + id).find("IsViewable") == std::string::npos) continue;
      const Box b = WindowBox(id);
      if (b.Width() > 300 && b.Height() > 300) {
        canvas = b;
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
    EXPECT_EQ(0, std::system(("xdotool mousemove --sync" + at(canvas.right - 30, canvas.bottom - 30) +
                              " click 3 sleep 0.5 key End Return")
                                 .c_str()));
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

  // The drag: from the turning point's place, 20 pixels at a time, each
  // step once the picture shows it, then one pixel more (so that the
  // pointer is still when the button goes up and the plot does not spin).
  const int w = canvas.Width(), h = canvas.Height();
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

  ASSERT_NO_FATAL_FAILURE(Key(window, "alt+F4"));
  EXPECT_EQ(0, Wait(program));
  ExpectNoGtkComplaints(err);
}

}  // namespace
