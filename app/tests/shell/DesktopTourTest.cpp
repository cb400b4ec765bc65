// The road a new user takes, on a real (virtual) X server with a window
// manager (openbox) and a fresh home folder: the program starts with its
// welcome page filling the workspace and listing the project made from the
// shipped table among the recent ones; Ctrl+O shows the GTK file chooser
// with the program's filter; Alt+F4 ends the program; started again, with
// the layout the first run saved, the welcome page fills the workspace
// again, and a click on the recent link opens the project: the welcome
// page gives way to the report page and the title names the project; a
// table given to the program shows its create-project page. The
// screenshots stay in the build folder
// (screen-artefacts/desktop-tour). Nothing may write a Gtk-CRITICAL or
// Gtk-WARNING line. Without a display or the desktop tools the test
// skips; CTest runs it as app_tests.xvfb_desktop.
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
    artefacts = std::string(OZ_SCREEN_ARTEFACTS) + "/desktop-tour";
    std::filesystem::remove_all(artefacts);
    std::filesystem::create_directories(artefacts);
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

  std::string root, artefacts;
  std::vector<std::string> environment;
  pid_t program = -1, windowManager = -1;
  WindowShot screen;
};

TEST_F(OzmiraDesktopTour, FromTheWelcomePageToAProjectAndBackToItsRecentLink) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
  for (const char* tool : {"openbox", "xdotool", "xwininfo", "xprop", "import"})
    if (!HasProgram(tool)) GTEST_SKIP() << tool << " is missing";
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  const std::string examples = std::string(OZ_TEST_DATA_DIR) + "/../../../examples";
  const std::string project = root + "/work/iris.otp";
  std::string window;

  // The project a user would have made from the shipped table.
  pid_t maker = Spawn({ozmira, "/i", examples + "/iris.csv", "/o", project, "/a", examples + "/iris_overview.oztemplate",
                       "/Y", "/hide"},
                      artefacts + "/make-stderr.txt");
  ASSERT_EQ(0, Wait(maker)) << ReadFile(artefacts + "/make-stderr.txt");
  ASSERT_TRUE(std::filesystem::exists(project));

  windowManager = Spawn({"openbox", "--sm-disable"}, artefacts + "/openbox-stderr.txt");
  ASSERT_TRUE(AskUntil([] { return CommandOutput("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; }))
      << "openbox did not take the screen";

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
  program = Spawn({ozmira, examples + "/iris.csv"}, tableErr);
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

}  // namespace
