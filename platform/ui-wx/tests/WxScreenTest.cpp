// The wxWidgets backend on a real (virtual) X server: the smoke program
// shows windows and says "ready" through a pipe; the tests take
// screenshots with ImageMagick's import, click with xdotool and talk to it
// through its standard input. Without a display the screen tests skip (CI
// runs them under xvfb-run); the message of a start without a display is
// checked everywhere.
#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gl/GLContext.h"
#include "platform/ui-wx/tools/SmokeGLScene.h"

namespace {

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

bool HasProgram(const char* name) {
  return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// The smoke program as a child with pipes on its standard input and output.
class SmokeChild {
public:
  explicit SmokeChild(const std::vector<std::string>& args) {
    // Everything the child needs is made before fork: the test program has
    // threads, and the child may only call exec then.
    std::string program = OZ_WX_SMOKE;
    std::vector<std::string> copies(args);
    std::vector<char*> argv;
    argv.push_back(program.data());
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[0]);
      close(toChild[1]);
      close(fromChild[0]);
      close(fromChild[1]);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    m_in = fdopen(toChild[1], "w");
    m_out = fdopen(fromChild[0], "r");
  }
  ~SmokeChild() {
    if (m_in != nullptr) std::fclose(m_in);
    if (m_pid > 0 && !m_reaped) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_out != nullptr) std::fclose(m_out);
  }
  bool Started() const { return m_pid > 0 && m_in != nullptr && m_out != nullptr; }
  // The next line the child prints; empty when it has ended.
  std::string ReadLine() {
    std::string line;
    int c = 0;
    while ((c = std::fgetc(m_out)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    return line;
  }
  void Send(const std::string& line) {
    std::fputs((line + "\n").c_str(), m_in);
    std::fflush(m_in);
  }
  // Ends the child with "quit" and returns its exit code (-1 for a signal).
  int Quit() {
    Send("quit");
    // Asked for five times a second; the two minutes' cap only ends a child
    // that never ends (killed then, -1), so the test fails instead of
    // blocking until ctest's timeout.
    int status = -1;
    pid_t ended = 0;
    for (int attempt = 0; attempt < 600 && ended == 0; ++attempt) {
      ended = waitpid(m_pid, &status, WNOHANG);
      if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (ended != m_pid) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
      status = -1;
    }
    m_reaped = true;
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

private:
  pid_t m_pid = -1;
  FILE* m_in = nullptr;
  FILE* m_out = nullptr;
  bool m_reaped = false;
};

// "ready panel X Y W H header X Y W H rows N ..." as name -> numbers.
std::map<std::string, std::vector<int>> ParseReadyLine(const std::string& line) {
  std::map<std::string, std::vector<int>> fields;
  std::istringstream in(line);
  std::string word;
  std::string name;
  in >> word;
  while (in >> word) {
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (end != word.c_str() && *end == '\0' && !name.empty())
      fields[name].push_back(static_cast<int>(value));
    else
      name = word;
  }
  return fields;
}

// A PNG file's pixels as 0xRRGGBB.
class ScreenPicture {
public:
  explicit ScreenPicture(const std::string& path) : m_surface(cairo_image_surface_create_from_png(path.c_str())) {}
  ~ScreenPicture() { cairo_surface_destroy(m_surface); }
  bool Ok() const { return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(m_surface); }
  int Height() const { return cairo_image_surface_get_height(m_surface); }
  std::uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0xFF000000u;  // no colour a picture has
    const unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
  }

private:
  cairo_surface_t* m_surface;
};

int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return worst;
}

bool IsDark(std::uint32_t rgb) { return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 300; }

std::filesystem::path ScratchFolder(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ozwx-" + name + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

bool TakeScreenshot(const std::filesystem::path& path) {
  return std::system(("import -window root '" + path.string() + "'").c_str()) == 0;
}

#define OZ_SKIP_WITHOUT_SCREEN()                                                   \
  do {                                                                             \
    if (!HasDisplay()) GTEST_SKIP() << "no X display (CI runs these under xvfb-run)"; \
    if (!HasProgram("import") || !HasProgram("xdotool"))                           \
      GTEST_SKIP() << "import (ImageMagick) or xdotool is missing";               \
  } while (0)

TEST(WxBackendStart, WithoutDisplayInstallFailsWithAClearMessage) {
  struct Case {
    const char* environment;
    const char* expected;
  };
  const Case cases[] = {
      {"env -u DISPLAY -u WAYLAND_DISPLAY", "DISPLAY is not set"},
      {"env -u WAYLAND_DISPLAY DISPLAY=", "DISPLAY is not set"},
      // A display nobody serves: the toolkit cannot open it.
      {"env -u WAYLAND_DISPLAY DISPLAY=:4711", "cannot be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    const std::string command = std::string(c.environment) + " '" + OZ_WX_SMOKE + "' frame /nonexistent 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) text += buffer;
    const int status = pclose(out);
    ASSERT_TRUE(WIFEXITED(status)) << "the program did not end normally:\n" << text;
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    EXPECT_EQ(text.find("ready"), std::string::npos);
  }
}

TEST(WxScreen, FrameShowsTabsVirtualListAndDrawnPanel) {
  OZ_SKIP_WITHOUT_SCREEN();
  const auto folder = ScratchFolder("frame");
  SmokeChild child({"frame", folder.string()});
  ASSERT_TRUE(child.Started());
  const std::string ready = child.ReadLine();
  ASSERT_EQ(ready.rfind("ready ", 0), 0u) << ready;
  auto fields = ParseReadyLine(ready);
  EXPECT_EQ(fields["rows"], std::vector<int>{100000});
  EXPECT_EQ(fields["tabs"], std::vector<int>{2});
  ASSERT_EQ(fields["panel"].size(), 4u);
  ASSERT_EQ(fields["header"].size(), 4u);
  ASSERT_EQ(fields["list"].size(), 4u);

  const auto shotPath = folder / "screen.png";
  ASSERT_TRUE(TakeScreenshot(shotPath));
  ScreenPicture shot(shotPath.string());
  ASSERT_TRUE(shot.Ok());

  // The panel's colours where it drew them.
  const int px = fields["panel"][0], py = fields["panel"][1];
  struct Spot {
    int x, y;
    std::uint32_t rgb;
  };
  const Spot spots[] = {{5, 5, 0x1E3CC8}, {60, 40, 0xDC1E1E}, {150, 105, 0x14AA3C}, {195, 145, 0x1E3CC8}};
  for (const Spot& s : spots)
    EXPECT_LE(ChannelDistance(shot.At(px + s.x, py + s.y), s.rgb), 2)
        << "panel pixel " << s.x << "," << s.y << " is " << std::hex << shot.At(px + s.x, py + s.y);

  // The header on screen is the header's headless picture, texts and all.
  ScreenPicture header((folder / "header.png").string());
  ASSERT_TRUE(header.Ok());
  const int hx = fields["header"][0], hy = fields["header"][1];
  ASSERT_EQ(header.Width(), fields["header"][2]);
  int differing = 0, dark = 0;
  for (int y = 0; y < header.Height(); ++y)
    for (int x = 0; x < header.Width(); ++x) {
      if (ChannelDistance(shot.At(hx + x, hy + y), header.At(x, y)) > 2) ++differing;
      if (IsDark(header.At(x, y))) ++dark;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(dark, 40) << "the header picture shows no column titles";

  // The first rows show the model's texts: dark glyphs on the list's white.
  const int lx = fields["list"][0], ly = fields["list"][1] + fields["header"][3];
  int glyphs = 0;
  for (int y = 0; y < 34; ++y)
    for (int x = 0; x < 120; ++x)
      if (IsDark(shot.At(lx + x, ly + y))) ++glyphs;
  EXPECT_GT(glyphs, 20);

  // A column sized to its texts shows them whole, as a wide one does, with
  // only the list's margin after the longest: its rows are measured in the
  // font the list draws them in.
  ASSERT_EQ(fields["sized"].size(), 4u);
  ASSERT_EQ(fields["wide"].size(), 4u);
  ASSERT_EQ(fields["column"].size(), 1u);
  auto ink = [&](const std::vector<int>& r, int& right) {
    int n = 0;
    right = -1;
    for (int y = 0; y < r[3]; ++y)
      for (int x = 0; x < r[2]; ++x)
        if (IsDark(shot.At(r[0] + x, r[1] + y))) ++n, right = std::max(right, x);
    return n;
  };
  int sizedRight = -1, wideRight = -1;
  const int sizedInk = ink(fields["sized"], sizedRight), wideInk = ink(fields["wide"], wideRight);
  ASSERT_GT(wideInk, 40) << "the wide list shows no texts";
  EXPECT_LE(std::abs(sizedInk - wideInk), wideInk / 50) << "the sized column cuts its texts";
  EXPECT_EQ(sizedRight, wideRight);
  const int column = fields["column"][0];
  EXPECT_LT(sizedRight, column);
  EXPECT_LE(column - sizedRight, 16) << "the sized column is " << column << " wide for texts ending at " << sizedRight;

  // Where the two scroll bars of a drawn window meet, the square is the
  // window's face, not left black under the model's picture: its pixels
  // just inside the window's lower right corner are light.
  ASSERT_EQ(fields["scrolled"].size(), 4u);
  const int cornerX = fields["scrolled"][0] + fields["scrolled"][2] - 3;
  const int cornerY = fields["scrolled"][1] + fields["scrolled"][3] - 3;
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx)
      EXPECT_FALSE(IsDark(shot.At(cornerX + dx, cornerY + dy)))
          << "the corner between the bars at " << cornerX + dx << "," << cornerY + dy << " is " << std::hex
          << shot.At(cornerX + dx, cornerY + dy);

  EXPECT_EQ(child.Quit(), 0);
  std::filesystem::remove_all(folder);
}

TEST(WxScreen, FacadeClickAndRealClickReachTheSameHandlerAndTimersFire) {
  OZ_SKIP_WITHOUT_SCREEN();
  const auto folder = ScratchFolder("click");
  SmokeChild child({"frame", folder.string()});
  ASSERT_TRUE(child.Started());
  const std::string ready = child.ReadLine();
  ASSERT_EQ(ready.rfind("ready ", 0), 0u) << ready;
  auto fields = ParseReadyLine(ready);
  ASSERT_EQ(fields["panel"].size(), 4u);

  child.Send("facade-click 50 40");
  EXPECT_EQ(child.ReadLine(), "click 50 40");

  const int x = fields["panel"][0] + 70, y = fields["panel"][1] + 25;
  const std::string click = "xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 1";
  ASSERT_EQ(std::system(click.c_str()), 0);
  EXPECT_EQ(child.ReadLine(), "click 70 25");

  // Window timers run on the toolkit's loop, and so do posted messages.
  child.Send("timer");
  EXPECT_EQ(child.ReadLine(), "timer 7");
  child.Send("post");
  EXPECT_EQ(child.ReadLine(), "posted 5");

  // A modal dialog from a template runs its own loop until a real click on
  // its OK button ends it.
  child.Send("modal");
  const std::string dialog = child.ReadLine();
  ASSERT_EQ(dialog.rfind("dialog ok ", 0), 0u) << dialog;
  auto dialogFields = ParseReadyLine(dialog);
  const auto ok = dialogFields["ok"];
  ASSERT_EQ(ok.size(), 4u);
  // Its label and its read-only box stand on the ground the dialog shows
  // around them (beside the buttons, where nothing is), not on a white or
  // grey of their own.
  {
    const auto label = dialogFields["label"], details = dialogFields["details"];
    ASSERT_EQ(label.size(), 4u);
    ASSERT_EQ(details.size(), 4u);
    const auto shotPath = folder / "dialog.png";
    ASSERT_TRUE(TakeScreenshot(shotPath));
    ScreenPicture shot(shotPath.string());
    ASSERT_TRUE(shot.Ok());
    const std::uint32_t ground = shot.At(label[0] + 2, ok[1] + ok[3] / 2);
    EXPECT_FALSE(IsDark(ground));
    EXPECT_LE(ChannelDistance(shot.At(label[0] + label[2] - 3, label[1] + label[3] / 2), ground), 2)
        << "the label's ground is " << std::hex << shot.At(label[0] + label[2] - 3, label[1] + label[3] / 2)
        << ", the dialog's " << ground;
    EXPECT_LE(ChannelDistance(shot.At(details[0] + details[2] - 6, details[1] + details[3] - 5), ground), 2)
        << "the read-only box's ground is " << std::hex
        << shot.At(details[0] + details[2] - 6, details[1] + details[3] - 5) << ", the dialog's " << ground;
  }
  const std::string okClick = "xdotool mousemove --sync " + std::to_string(ok[0] + ok[2] / 2) + " " +
                              std::to_string(ok[1] + ok[3] / 2) + " click 1";
  ASSERT_EQ(std::system(okClick.c_str()), 0);
  EXPECT_EQ(child.ReadLine(), "modal 1");

  // The list: a click on a row through the model and a real click on the
  // first row shown both end in the tab's LVN_ITEMCHANGED handler.
  child.Send("facade-list-click 2");
  EXPECT_EQ(child.ReadLine(), "selected 2");
  const int rowX = fields["list"][0] + 30, rowY = fields["list"][1] + fields["header"][3] + 6;
  const std::string rowClick =
      "xdotool mousemove --sync " + std::to_string(rowX) + " " + std::to_string(rowY) + " click 1";
  ASSERT_EQ(std::system(rowClick.c_str()), 0);
  EXPECT_EQ(child.ReadLine(), "selected 0");
  // A real click on the second column's title (the first is 140 wide) is
  // the list's column click.
  const int titleX = fields["header"][0] + 140 + 40, titleY = fields["header"][1] + fields["header"][3] / 2;
  const std::string titleClick =
      "xdotool mousemove --sync " + std::to_string(titleX) + " " + std::to_string(titleY) + " click 1";
  ASSERT_EQ(std::system(titleClick.c_str()), 0);
  EXPECT_EQ(child.ReadLine(), "column 1");
  // The wide list selects the row the mouse comes to rest on, with no click.
  ASSERT_EQ(fields["wide"].size(), 4u);
  const std::string rest = "xdotool mousemove --sync " + std::to_string(fields["wide"][0] + 30) + " " +
                           std::to_string(fields["wide"][1] + 5);
  ASSERT_EQ(std::system(rest.c_str()), 0);
  EXPECT_EQ(child.ReadLine(), "wide-selected 0");

  EXPECT_EQ(child.Quit(), 0);
  std::filesystem::remove_all(folder);
}

// A window manager for one test, when the machine has one and the screen
// none: a dialog's frame, and so where its client area lands, is the
// window manager's. Ends with the test.
class WindowManagerForTest {
public:
  WindowManagerForTest() {
    if (Says("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null", "window id")) {
      m_present = true;
      return;
    }
    if (std::system("command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1") != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      std::freopen("/dev/null", "w", stderr);
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      _exit(127);
    }
    // Until it says so on the root window (or it ended).
    for (int i = 0; i < 600 && m_pid > 0; ++i) {
      if (Says("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null", "window id")) {
        m_present = true;
        return;
      }
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) m_pid = -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  ~WindowManagerForTest() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
  }
  bool Present() const { return m_present; }

private:
  static bool Says(const std::string& command, const std::string& text) {
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return false;
    std::string all;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) all += buffer;
    pclose(out);
    return all.find(text) != std::string::npos;
  }
  pid_t m_pid = -1;
  bool m_present = false;
};

// A dialog's list box takes the mouse and the keys as the user gives them:
// a real click, the Down arrow and a double click (which ends the dialog
// with OK) select its rows; opened again, the dialog, which keeps its
// place, comes back where it was, not lower by its title bar.
TEST(WxScreen, ADialogsListTakesClicksAndKeysAndTheDialogReopensWhereItWas) {
  OZ_SKIP_WITHOUT_SCREEN();
  const WindowManagerForTest windowManager;
  if (!windowManager.Present()) std::fprintf(stderr, "no window manager: the dialog's place is checked without a frame\n");
  const auto folder = ScratchFolder("listbox");
  SmokeChild child({"frame", folder.string()});
  ASSERT_TRUE(child.Started());
  const std::string ready = child.ReadLine();
  ASSERT_EQ(ready.rfind("ready ", 0), 0u) << ready;

  child.Send("list-modal");
  const std::string shown = child.ReadLine();
  ASSERT_EQ(shown.rfind("list-dialog ", 0), 0u) << shown;
  const auto list = ParseReadyLine(shown)["list"];
  ASSERT_EQ(list.size(), 4u);
  // Rows of 16 pixels below the list's one-pixel border.
  const auto rowPoint = [&](int row) {
    return std::to_string(list[0] + 12) + " " + std::to_string(list[1] + 1 + 16 * row + 8);
  };
  ASSERT_EQ(std::system(("xdotool mousemove --sync " + rowPoint(1) + " click 1").c_str()), 0);
  EXPECT_EQ(child.ReadLine(), "list-selected 1");
  ASSERT_EQ(std::system("xdotool key Down"), 0);
  EXPECT_EQ(child.ReadLine(), "list-selected 2");
  // Each arrow is the list's: the toolkit does not also move the focus on.
  ASSERT_EQ(std::system("xdotool key Up Up End Home"), 0);
  EXPECT_EQ(child.ReadLine(), "list-selected 1");
  EXPECT_EQ(child.ReadLine(), "list-selected 0");
  EXPECT_EQ(child.ReadLine(), "list-selected 9");
  EXPECT_EQ(child.ReadLine(), "list-selected 0");
  ASSERT_EQ(std::system(("xdotool mousemove --sync " + rowPoint(3) + " click --repeat 2 --delay 80 1").c_str()), 0);
  EXPECT_EQ(child.ReadLine(), "list-selected 3");
  EXPECT_EQ(child.ReadLine(), "list-double 3");
  EXPECT_EQ(child.ReadLine(), "modal 1");

  for (int again = 0; again < 2; ++again) {
    child.Send("list-modal");
    const std::string reopened = child.ReadLine();
    ASSERT_EQ(reopened.rfind("list-dialog ", 0), 0u) << reopened;
    const auto place = ParseReadyLine(reopened)["list"];
    ASSERT_EQ(place.size(), 4u);
    EXPECT_EQ(place[0], list[0]) << "opening " << again + 2;
    EXPECT_EQ(place[1], list[1]) << "opening " << again + 2;
    ASSERT_EQ(std::system("xdotool key Escape"), 0);
    EXPECT_EQ(child.ReadLine(), "modal 2");
  }
  EXPECT_EQ(child.Quit(), 0);
  std::filesystem::remove_all(folder);
}

TEST(WxScreen, ClipboardRoundTripsTextAndHtml) {
  OZ_SKIP_WITHOUT_SCREEN();
  const std::string text = "Observation\tValue äöü";
  const std::string html = "<table><tr><td>obs-1</td><td>0.5</td></tr></table>";
  SmokeChild owner({"clip-set", text, html});
  ASSERT_TRUE(owner.Started());
  ASSERT_EQ(owner.ReadLine(), "ready");
  // Another process reads what the first one offers.
  SmokeChild reader({"clip-get"});
  ASSERT_TRUE(reader.Started());
  EXPECT_EQ(reader.ReadLine(), "text:" + text);
  EXPECT_EQ(reader.ReadLine(), "html:" + html);
  EXPECT_EQ(reader.Quit(), 0);
  EXPECT_EQ(owner.Quit(), 0);
}

TEST(WxScreen, FileListRoundTripsThroughTheDesktopClipboard) {
  OZ_SKIP_WITHOUT_SCREEN();
  SmokeChild owner({"clip-files", "/tmp/copypicture.png", "/tmp/a b.csv"});
  ASSERT_TRUE(owner.Started());
  ASSERT_EQ(owner.ReadLine(), "ready");
  SmokeChild reader({"clip-get-files"});
  ASSERT_TRUE(reader.Started());
  EXPECT_EQ(reader.ReadLine(), "file:/tmp/copypicture.png");
  EXPECT_EQ(reader.ReadLine(), "file:/tmp/a b.csv");
  EXPECT_EQ(reader.ReadLine(), "end");
  EXPECT_EQ(reader.Quit(), 0);
  EXPECT_EQ(owner.Quit(), 0);
}

TEST(WxScreen, GLCanvasMatchesTheOffScreenRendering) {
  OZ_SKIP_WITHOUT_SCREEN();
  SmokeChild child({"gl"});
  ASSERT_TRUE(child.Started());
  const std::string ready = child.ReadLine();
  ASSERT_EQ(ready.rfind("ready ", 0), 0u) << ready;
  EXPECT_NE(ready.find("backend native"), std::string::npos) << ready;
  auto fields = ParseReadyLine(ready);
  ASSERT_EQ(fields["canvas"].size(), 4u);
  const int cx = fields["canvas"][0], cy = fields["canvas"][1];
  const int width = fields["canvas"][2], height = fields["canvas"][3];
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);

  const auto folder = ScratchFolder("gl");
  const auto shotPath = folder / "screen.png";
  ASSERT_TRUE(TakeScreenshot(shotPath));
  ScreenPicture shot(shotPath.string());
  ASSERT_TRUE(shot.Ok());

  // The same scene off screen.
  OvGLBitmapSurface bitmap(width, height);
  PIXELFORMATDESCRIPTOR wanted = OvGL::EmptyDescriptor();
  wanted.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;
  wanted.cColorBits = 24;
  wanted.cDepthBits = 24;
  const int format = OvGL::ChoosePixelFormat(&bitmap, &wanted);
  ASSERT_TRUE(OvGL::SetPixelFormat(&bitmap, format, &wanted));
  OvGLContext* context = OvGL::CreateContext(&bitmap);
  ASSERT_NE(context, nullptr) << OvGL::LastError();
  ASSERT_TRUE(OvGL::MakeCurrent(&bitmap, context)) << OvGL::LastError();
  DrawWxSmokeGLScene(width, height);
  OvGL::MakeCurrent(&bitmap, nullptr);
  OvGL::DeleteContext(context);
  const OvGLDib& offScreen = bitmap.Bitmap();
  ASSERT_EQ(offScreen.width, width);

  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (ChannelDistance(shot.At(cx + x, cy + y), offScreen.Pixel(x, height - 1 - y)) > 3) ++differing;
  // Edges of the shaded triangle may round differently; nothing else may.
  EXPECT_LE(differing, width * height / 200) << differing << " of " << width * height << " pixels differ";
  EXPECT_LE(ChannelDistance(shot.At(cx + 4, cy + 4), 0x1A334D), 1);  // the clear colour

  EXPECT_EQ(child.Quit(), 0);
  std::filesystem::remove_all(folder);
}

// Pixels of rect (x, y, w, h) of the shot within distance of rgb, and
// their centre.
int CountNear(const ScreenPicture& shot, const std::vector<int>& rect, std::uint32_t rgb, int distance, int* cx = nullptr,
              int* cy = nullptr) {
  int n = 0;
  long sx = 0, sy = 0;
  for (int y = rect[1]; y < rect[1] + rect[3]; ++y)
    for (int x = rect[0]; x < rect[0] + rect[2]; ++x)
      if (ChannelDistance(shot.At(x, y), rgb) <= distance) {
        ++n;
        sx += x;
        sy += y;
      }
  if (n > 0 && cx != nullptr) *cx = static_cast<int>(sx / n);
  if (n > 0 && cy != nullptr) *cy = static_cast<int>(sy / n);
  return n;
}

TEST(WxScreen, NativeControlsShowTheirModelsAndInvertedFeedbackAndTheDragImageReachTheScreen) {
  OZ_SKIP_WITHOUT_SCREEN();
  const auto folder = ScratchFolder("controls");
  SmokeChild child({"controls"});
  ASSERT_TRUE(child.Started());
  const std::string ready = child.ReadLine();
  ASSERT_EQ(ready.rfind("ready ", 0), 0u) << ready;
  auto fields = ParseReadyLine(ready);
  ASSERT_EQ(fields["bar"].size(), 4u);
  ASSERT_EQ(fields["panel"].size(), 4u);
  ASSERT_EQ(fields["rich"].size(), 4u);
  const auto shotPath = folder / "screen.png";
  auto shoot = [&] {
    EXPECT_TRUE(TakeScreenshot(shotPath));
    return std::make_unique<ScreenPicture>(shotPath.string());
  };

  // The tool bar: the model's buttons, the green one disabled by the
  // frame's update handler, the images on screen; a real click on the red
  // one reaches the frame's command handler.
  child.Send("describe bar");
  EXPECT_EQ(child.ReadLine(), "bar wxToolBar 100 101-off | 103");
  auto shot = shoot();
  ASSERT_TRUE(shot->Ok());
  int redX = 0, redY = 0;
  EXPECT_GT(CountNear(*shot, fields["bar"], 0xDC1E1E, 3, &redX, &redY), 150) << "the red button's image";
  EXPECT_GT(CountNear(*shot, fields["bar"], 0x1E3CC8, 3), 150) << "the blue button's image";
  ASSERT_EQ(std::system(("xdotool mousemove --sync " + std::to_string(redX) + " " + std::to_string(redY) + " click 1").c_str()), 0);
  EXPECT_EQ(child.ReadLine(), "command 57600");

  // The picker and the rich edit hold the model's value and runs.
  child.Send("describe date");
  EXPECT_EQ(child.ReadLine(), "date wxDatePickerCtrl 2024-02-29 00:00:00");
  child.Send("describe rich");
  const std::string rich = child.ReadLine();
  EXPECT_NE(rich.find("[Model summary #000000]"), std::string::npos) << rich;
  EXPECT_NE(rich.find("[0.93 bold #FF0000]"), std::string::npos) << rich;
  EXPECT_GT(CountNear(*shot, fields["rich"], 0xFF0000, 60), 10) << "the red run on screen";
  // What the user types there reaches the model at the caret.
  const auto& rr = fields["rich"];
  ASSERT_EQ(std::system(("xdotool mousemove --sync " + std::to_string(rr[0] + rr[2] - 20) + " " +
                         std::to_string(rr[1] + rr[3] - 20) + " click 1 type Z").c_str()), 0);
  child.Send("rich-wait Z");
  EXPECT_EQ(child.ReadLine(), "rich-model Model summary\\nR2 is 0.93Z");

  // Inverting through a client context shows at once, and again restores.
  const int px = fields["panel"][0], py = fields["panel"][1];
  child.Send("invert");
  EXPECT_EQ(child.ReadLine(), "inverted");
  shot = shoot();
  EXPECT_EQ(shot->At(px + 30, py + 20), 0x000000u);
  EXPECT_EQ(shot->At(px + 59, py + 39), 0x000000u);
  EXPECT_EQ(shot->At(px + 60, py + 40), 0xFFFFFFu);
  EXPECT_EQ(shot->At(px + 100, py + 100), 0xFFFFFFu);
  child.Send("invert");
  EXPECT_EQ(child.ReadLine(), "inverted");
  shot = shoot();
  EXPECT_EQ(shot->At(px + 30, py + 20), 0xFFFFFFu);

  // A tracking tip is a popup at its place showing its text.
  child.Send("tip");
  const std::string tip = child.ReadLine();
  ASSERT_EQ(tip.rfind("tip wxPopupWindow shown ", 0), 0u) << tip;
  std::istringstream tipWords(tip.substr(std::string("tip wxPopupWindow shown ").size()));
  std::vector<int> tipRect(4);
  tipWords >> tipRect[0] >> tipRect[1] >> tipRect[2] >> tipRect[3];
  EXPECT_EQ(tipRect[0], px + 40);
  EXPECT_EQ(tipRect[1], py + 120);
  shot = shoot();
  int glyphs = 0;
  for (int y = tipRect[1]; y < tipRect[1] + tipRect[3]; ++y)
    for (int x = tipRect[0]; x < tipRect[0] + tipRect[2]; ++x)
      if (IsDark(shot->At(x, y))) ++glyphs;
  EXPECT_GT(glyphs, 10) << "the tip's text";

  // The drag image over the screen (here over the panel, which the smoke
  // program paints again once the image has gone), gone when the drag ends.
  const int dx = px + 120, dy = py + 150;
  child.Send("drag " + std::to_string(dx) + " " + std::to_string(dy));
  EXPECT_EQ(child.ReadLine(), "dragging");
  shot = shoot();
  EXPECT_LE(ChannelDistance(shot->At(dx + 8, dy + 8), 0xE614E6), 2) << std::hex << shot->At(dx + 8, dy + 8);
  EXPECT_EQ(shot->At(dx - 2, dy - 2), 0xFFFFFFu) << "the panel around it";
  child.Send("drag-end");
  EXPECT_EQ(child.ReadLine(), "drag ended");
  shot = shoot();
  EXPECT_EQ(shot->At(dx + 8, dy + 8), 0xFFFFFFu);

  EXPECT_EQ(child.Quit(), 0);
  std::filesystem::remove_all(folder);
}

}  // namespace

#undef OZ_SKIP_WITHOUT_SCREEN
