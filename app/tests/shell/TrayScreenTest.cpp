// The program's notification-area icon (ozmira /tray) in a real tray (the
// trayer panel) on a virtual X server: the icon comes into the tray, a
// right click opens its menu, whose "Hide" takes the window off the screen,
// a double click brings it back, and the menu's Exit ends the program with
// status 0. Without a display, xdotool, xwininfo, import or trayer it skips.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/shell/ScreenShot.h"
#include "app/tests/shell/ScreenTestSupport.h"

namespace {

using screentest::AskUntil;
using screentest::CommandOutput;

// The panel's place on the screen: "x y width height".
struct Place {
  int x = 0, y = 0, width = 0, height = 0;
};

Place PlaceOf(const std::string& window) {
  Place place;
  std::istringstream in(CommandOutput("xdotool getwindowgeometry --shell " + window));
  for (std::string line; std::getline(in, line);) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const int value = std::atoi(line.c_str() + equals + 1);
    if (key == "X") place.x = value;
    if (key == "Y") place.y = value;
    if (key == "WIDTH") place.width = value;
    if (key == "HEIGHT") place.height = value;
  }
  return place;
}

// The windows of the screen that are shown, as xdotool lists them.
std::vector<std::string> ShownWindows() {
  std::vector<std::string> ids;
  std::istringstream in(CommandOutput("xdotool search --onlyvisible --name '' 2>/dev/null"));
  for (std::string id; std::getline(in, id);)
    if (!id.empty()) ids.push_back(id);
  return ids;
}

// The main window: the shown window titled Ozmira that is larger than the
// tray's icon and its tip, which carry the program's name too.
std::string FrameWindow(pid_t program) {
  std::string frame;
  AskUntil([&] {
    std::istringstream in(CommandOutput("xdotool search --onlyvisible --name '^Ozmira$' 2>/dev/null"));
    for (std::string id; std::getline(in, id);)
      if (!id.empty() && PlaceOf(id).width > 200) frame = id;
    return !frame.empty() || screentest::HasEnded(program);
  });
  return frame;
}

// Ends a process the test started however the test ends, so that the
// tests after it on the same screen find no tray and no program of its.
struct EndedAtTheEnd {
  pid_t pid;
  ~EndedAtTheEnd() { screentest::EndProcesses({pid}); }
};

bool Shown(const std::string& window) {
  return CommandOutput("xwininfo -id " + window + " 2>/dev/null").find("IsViewable") != std::string::npos;
}

TEST(OzmiraScreenTrayTest, TheTrayIconsMenuHidesTheWindowAndTheDoubleClickBringsItBack) {
  const std::string reason = screentest::WhyNoDesktop({"xdotool", "xwininfo", "import", "trayer"});
  if (!reason.empty()) GTEST_SKIP() << reason;
  std::string root = (std::filesystem::temp_directory_path() / "oztray-XXXXXX").string();
  ASSERT_NE(::mkdtemp(root.data()), nullptr);
  for (const char* sub : {"/config", "/data", "/tmp"}) std::filesystem::create_directories(root + sub);

  // A tray of one icon's size at the top right, so that its middle is the icon.
  const pid_t tray = screentest::Spawn({"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                                        "--width", "32", "--heighttype", "pixel", "--height", "32",
                                        "--SetDockType", "false", "--SetPartialStrut", "false"},
                                       {}, root, root + "/trayer.txt");
  const EndedAtTheEnd trayEnds{tray};
  const std::string panel = screentest::VisibleWindowNamed("^panel$", tray, 60);
  ASSERT_FALSE(panel.empty()) << screentest::ReadFile(root + "/trayer.txt");
  const pid_t program = screentest::Spawn(
      {OZ_OZMIRA_PROGRAM, "/tray"},
      {"XDG_CONFIG_HOME=" + root + "/config", "XDG_DATA_HOME=" + root + "/data", "TMPDIR=" + root + "/tmp"}, root,
      root + "/stderr.txt");
  EndedAtTheEnd programEnds{program};
  ASSERT_FALSE(screentest::VisibleWindowNamed("^Ozmira$", program).empty()) << screentest::ReadFile(root + "/stderr.txt");
  const std::string frame = FrameWindow(program);
  ASSERT_FALSE(frame.empty()) << screentest::ReadFile(root + "/stderr.txt");
  // The icon is in the tray when the panel holds the program's window.
  EXPECT_TRUE(AskUntil([&] { return CommandOutput("xwininfo -tree -id " + panel).find("\"ozmira\"") != std::string::npos; }))
      << CommandOutput("xwininfo -tree -id " + panel);
  const Place place = PlaceOf(panel);
  const std::string icon = std::to_string(place.x + place.width / 2) + " " + std::to_string(place.y + place.height / 2);

  // The right click's menu is a window of its own below the icon.
  const std::vector<std::string> before = ShownWindows();
  ASSERT_EQ(0, std::system(("xdotool mousemove " + icon + " click 3").c_str()));
  EXPECT_TRUE(AskUntil([&] { return ShownWindows().size() > before.size(); })) << "no menu came";
  std::filesystem::create_directories(OZ_SCREEN_ARTEFACTS);
  screentest::WindowShot shot;
  EXPECT_TRUE(shot.Take("root", std::string(OZ_SCREEN_ARTEFACTS) + "/tray-menu.png", true));
  // Its second item hides the window into the tray.
  ASSERT_EQ(0, std::system("xdotool key Down Down Return"));
  EXPECT_TRUE(AskUntil([&] { return !Shown(frame); })) << "the window stayed on the screen";

  ASSERT_EQ(0, std::system(("xdotool mousemove " + icon + " click --repeat 2 --delay 80 1").c_str()));
  EXPECT_TRUE(AskUntil([&] { return Shown(frame); })) << "the double click did not bring the window back";

  // The last item ends the program.
  const std::vector<std::string> shown = ShownWindows();
  ASSERT_EQ(0, std::system(("xdotool mousemove " + icon + " click 3").c_str()));
  EXPECT_TRUE(AskUntil([&] { return ShownWindows().size() > shown.size(); })) << "no menu came";
  ASSERT_EQ(0, std::system("xdotool key Up Return"));
  EXPECT_EQ(0, screentest::ExitStatus(program));
  programEnds.pid = -1;  // reaped
  const std::string errors = screentest::ReadFile(root + "/stderr.txt");
  EXPECT_EQ(errors.find("Gtk-CRITICAL"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("Gtk-WARNING"), std::string::npos) << errors;
  std::filesystem::remove_all(root);
}

}  // namespace
