// The program on a real (virtual) X server: it shows its frame titled with
// the application name, and closing the frame the way a window manager does
// ends it with status 0. Without a display, xdotool or the closing script's
// interpreter the test skips; CI runs it under xvfb-run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/shell/ScreenTestSupport.h"

namespace {

using screentest::CommandOutput;
using screentest::HasProgram;

std::string NewRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ozscreen-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return std::string();
  return pattern;
}

// What a run may do with its window before closing it (xdotool arguments,
// %ID% standing for the window), and the root folder of its profile when runs share one.
struct RunOptions {
  std::string sharedRoot;
  std::string beforeClose;
  std::string* geometry = nullptr;
  // The geometry to wait for before it is read: a window may show before it
  // takes its stored size, and a loaded machine can catch it in between.
  std::string awaitGeometry;
};

// Starts ozmira with arguments on the display, waits for its frame titled
// title, closes it and gives the exit status; the profile file's text too.
int RunAndClose(const std::vector<std::string>& arguments, const std::string& title, std::string& profile,
                const RunOptions& options = RunOptions()) {
  const std::string root = options.sharedRoot.empty() ? NewRoot() : options.sharedRoot;
  if (root.empty()) {
    ADD_FAILURE() << "no temporary folder";
    return -1;
  }
  for (const char* sub : {"/config", "/data", "/tmp"}) std::filesystem::create_directories(root + sub);
  const std::string program = OZ_OZMIRA_PROGRAM;
  const std::string config = "XDG_CONFIG_HOME=" + root + "/config";
  const std::string data = "XDG_DATA_HOME=" + root + "/data";
  const std::string tmp = "TMPDIR=" + root + "/tmp";
  const std::string errPath = root + "/stderr.txt";
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);

  const std::string fonts = screentest::TourFontsEnvironment();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!fonts.empty()) ::putenv(const_cast<char*>(fonts.c_str()));
    ::putenv(const_cast<char*>(config.c_str()));
    ::putenv(const_cast<char*>(data.c_str()));
    ::putenv(const_cast<char*>(tmp.c_str()));
    if (FILE* err = std::freopen(errPath.c_str(), "w", stderr); err == nullptr) ::_exit(126);
    ::execv(program.c_str(), args.data());
    ::_exit(127);
  }
  if (pid <= 0) return -1;
  // Waited for until the window is there or the program ended; the cap
  // only ends a test whose program hangs without showing it.
  const std::string id = screentest::VisibleWindowNamed("^" + title + "$", pid);
  int status = -1;
  if (id.empty()) {
    const bool ended = screentest::HasEnded(pid);
    screentest::EndProcesses({pid});
    ADD_FAILURE() << "no window titled " << title << " appeared; the program "
                  << (ended ? "ended" : "was still running") << "; its errors:\n"
                  << screentest::ReadFile(errPath) << "shown windows:\n"
                  << CommandOutput("xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null");
    if (options.sharedRoot.empty()) std::filesystem::remove_all(root);
    return -1;
  }
  EXPECT_EQ(title, CommandOutput("xdotool getwindowname " + id));
  if (options.geometry != nullptr) {
    // The last geometry read stays for the failure message.
    screentest::AskUntil([&] {
      *options.geometry = CommandOutput("xdotool getwindowgeometry " + id);
      return options.awaitGeometry.empty() || options.geometry->find(options.awaitGeometry) != std::string::npos;
    });
  }
  if (!options.beforeClose.empty()) {
    std::string command = options.beforeClose;
    for (std::size_t at; (at = command.find("%ID%")) != std::string::npos;) command.replace(at, 4, id);
    EXPECT_EQ(0, std::system(("xdotool " + command).c_str()));
  }
  const std::string script = std::string(OZ_TEST_DATA_DIR) + "/../tools/close_window.py";
  EXPECT_EQ(0, std::system(("/usr/bin/python3 " + script + " " + id).c_str()));
  if (!screentest::WaitForExit(pid, status)) {
    ADD_FAILURE() << "the program did not end once its window was closed";
    return -1;
  }
  if (!WIFEXITED(status)) return -1;
  std::ifstream store(root + "/config/ozmira/HKEY_CURRENT_USER.xml");
  std::stringstream text;
  text << store.rdbuf();
  profile = text.str();
  if (options.sharedRoot.empty()) std::filesystem::remove_all(root);
  return WEXITSTATUS(status);
}

bool CanRunOnScreen(std::string& reason) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') reason = "no display (CI runs this under xvfb-run)";
  else if (!HasProgram("xdotool") || !HasProgram("/usr/bin/python3")) reason = "xdotool or python3 is missing";
  return reason.empty();
}

TEST(OzmiraScreenTest, TheFrameShowsAndClosingItEndsWithStatusZero) {
  std::string reason;
  if (!CanRunOnScreen(reason)) GTEST_SKIP() << reason;
  std::string profile;
  EXPECT_EQ(0, RunAndClose({}, "Ozmira", profile));
  // With a display the monitors of the run are recorded at exit.
  EXPECT_NE(std::string::npos, profile.find("Monitors")) << profile;
}

TEST(OzmiraScreenTest, TheTitleOfTheRunComesFromTheCommandLine) {
  std::string reason;
  if (!CanRunOnScreen(reason)) GTEST_SKIP() << reason;
  std::string profile;
  EXPECT_EQ(0, RunAndClose({"/n", "Ozmira Lab"}, "Ozmira Lab", profile));
}

TEST(OzmiraScreenTest, ClosingSavesTheLayoutAndTheNextStartRestoresTheWindow) {
  std::string reason;
  if (!CanRunOnScreen(reason)) GTEST_SKIP() << reason;
  RunOptions options;
  options.sharedRoot = NewRoot();
  ASSERT_FALSE(options.sharedRoot.empty());
  for (const char* sub : {"/config", "/data", "/tmp"}) std::filesystem::create_directories(options.sharedRoot + sub);
  std::string profile;
  // Moved and resized by the user, as a window manager would.
  options.beforeClose = "windowsize --sync %ID% 700 500 windowmove --sync %ID% 60 40";
  EXPECT_EQ(0, RunAndClose({}, "Ozmira", profile, options));
  EXPECT_NE(std::string::npos, profile.find("CommandBars-1")) << profile;
  EXPECT_NE(std::string::npos, profile.find("DockableWindows-1")) << profile;
  EXPECT_NE(std::string::npos, profile.find("Window Position")) << profile;

  std::string geometry;
  options.beforeClose.clear();
  options.geometry = &geometry;
  options.awaitGeometry = "Geometry: 700x500";
  EXPECT_EQ(0, RunAndClose({}, "Ozmira", profile, options));
  EXPECT_NE(std::string::npos, geometry.find("Position: 60,40")) << geometry;
  EXPECT_NE(std::string::npos, geometry.find("Geometry: 700x500")) << geometry;

  // Another monitor layout than the one recorded: the window starts at its
  // default place again.
  const std::string store = options.sharedRoot + "/config/ozmira/HKEY_CURRENT_USER.xml";
  std::string text;
  {
    std::ifstream in(store);
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  // The recorded monitor grows wider, as if another screen were in use.
  const std::size_t monitors = text.find("\"Monitor1\"");
  ASSERT_NE(std::string::npos, monitors) << text;
  const std::string right = "name=\"right\" type=\"REG_DWORD\">";
  const std::size_t value = text.find(right, monitors);
  ASSERT_NE(std::string::npos, value) << text;
  const std::size_t digits = value + right.size(), end = text.find('<', digits);
  ASSERT_NE(std::string::npos, end);
  text.replace(digits, end - digits, std::to_string(std::stoi(text.substr(digits, end - digits)) + 256));
  std::ofstream(store) << text;
  options.awaitGeometry = "Geometry: 800x600";
  EXPECT_EQ(0, RunAndClose({}, "Ozmira", profile, options));
  EXPECT_NE(std::string::npos, geometry.find("Geometry: 800x600")) << geometry;
  std::filesystem::remove_all(options.sharedRoot);
}

}  // namespace
