// The HTML control's context menu on a real (virtual) X server, in this
// process, through the wx backend and the web engine: a right click in the
// information dialog's page shows the view's own menu (never the engine's),
// and its Select All and Copy act on the page. The keys are the menu's
// mnemonics, sent once the menu's window is up. Without a display, xdotool
// or xwininfo the test skips; CTest runs it under xvfb-run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "guicomponents/dialogs/InfoDialog.h"
#include "guicomponents/help/CHHCtrl.h"
#include "platform/html/HtmlDocument.h"
#include "platform/ui-wx/WxBackend.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/UiContext.h"
#include "winframework/images/DibPng.h"

namespace {

// What opens the view's menu (a right click, or a key), then the key for
// the menu once that is on the screen: a popup menu's window (its window
// type says so; the toolkit's other windows that come and go with a menu
// are not it) that was not there before, viewable, its corner at (x, y). The key goes again
// while that window stays up: a key that came before the menu took the
// keyboard went to the page, which ignores it. The script waits for what the
// screen shows rather than for a time, and says on its standard error which
// window it took for the menu.
std::string HtmlScreenMenuScript(const std::string& opens, int x, int y, const std::string& key) {
  const std::string listed = "xwininfo -root -children | grep -o '^ *0x[0-9a-f]*' | sort";
  const std::string at = std::to_string(x) + "," + std::to_string(y);
  return "viewable() { xwininfo -id $1 2>/dev/null | grep -q IsViewable; }\n"
         "popup() { xprop -id $1 _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_POPUP_MENU; }\n"
         "corner() { xwininfo -id $1 | sed -n 's/^ *Absolute upper-left [XY]: *//p' | paste -sd,; }\n"
         "before=$(" + listed + ")\n" +
         opens + " || exit 1\n"
         "for i in $(seq 1 2400); do\n"
         "  for w in $(comm -13 <(echo \"$before\") <(" + listed + ")); do\n"
         "    viewable $w && popup $w || continue\n"
         "    at=$(corner $w)\n"
         "    echo \"the view's menu for " + key + ": window $w at $at\" >&2\n"
         "    [ \"$at\" = " + at + " ] || { echo \"the menu is not at " + at + "\" >&2; exit 4; }\n"
         "    for k in $(seq 1 100); do\n"
         "      xdotool key " + key + " || exit 1\n"
         "      for j in $(seq 1 20); do viewable $w || exit 0; sleep 0.05; done\n"
         "    done\n"
         "    exit 3\n"
         "  done\n"
         "  sleep 0.05\n"
         "done\n"
         "echo 'no popup menu came up after " + opens + "' >&2\n"
         "exit 2\n";
}

// openbox on the display while the test runs, unless a window manager is
// there already.
class HtmlScreenWindowManager {
public:
  HtmlScreenWindowManager() {
    if (Running()) return;
    // The X server starts over when its last client leaves (the previous
    // test's windows); a window manager started while it does cannot open
    // the display and ends at once, so it is started again until it holds
    // the screen.
    for (int starts = 0, i = 0; i < 600 && !Running(); ++i) {
      int status = 0;
      if (m_pid > 0 && ::waitpid(m_pid, &status, WNOHANG) == m_pid) m_pid = -1;
      if (m_pid <= 0 && starts++ < 10) Start();
      ::usleep(50000);
    }
  }
  ~HtmlScreenWindowManager() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
  }
  bool Started() const { return Running(); }

private:
  void Start() {
    m_pid = ::fork();
    if (m_pid == 0) {
      ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  static bool Running() {
    return std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0;
  }
  pid_t m_pid = -1;
};

// Why a screen test cannot run here, empty when it can: it needs a display
// and the commands it drives and reads the screen with.
std::string HtmlScreenSkipReason(const std::vector<std::string>& commands) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return "no X display (CI runs this under xvfb-run)";
  for (const std::string& command : commands)
    if (std::system(("command -v " + command + " >/dev/null 2>&1").c_str()) != 0) return command + " is missing";
  return std::string();
}

TEST(HtmlScreen, ARightClickShowsTheViewsMenuAndItsCommandsActOnThePage) {
  const std::string skip = HtmlScreenSkipReason({"xdotool", "xwininfo", "xprop", "openbox"});
  if (!skip.empty()) GTEST_SKIP() << skip;
  // A desktop's window manager, as users have one: without it a popup
  // menu gets neither the pointer nor the keyboard.
  HtmlScreenWindowManager manager;
  ASSERT_TRUE(manager.Started()) << "openbox did not take the screen";
  std::string why;
  if (!ui::wx::InstallBackend(why)) GTEST_SKIP() << why;

  OvRegisterGuiDialogTemplates();
  InfoDialog dialog("Page");
  dialog.SetText("<p>one two three</p>", InfoDialog::HTML);
  bool loaded = false, selected = false, copied = false, placed = false;
  int keyMenus = 0;
  std::string selection, clipboard, loadState;
  std::atomic<int> scripts{0};
  std::function<void()> act = [&] {
    if (ui::Context::Get().ActiveModal() != dialog.GetSafeHwnd()) {
      dialog.EndDialog(IDCANCEL);
      return;
    }
    OvHtmlCtrl& html = dialog.GetHtmlCtrl();
    auto pageText = [&] {
      HtmlDocument* document = html.GetHtmlDocument();
      HtmlElementPtr body = document ? document->Body() : nullptr;
      return body ? HtmlUtf8FromWide(body->InnerHTML()) : std::string();
    };
    loaded = ui::wx::RunLoopUntil(
        [&] { return !html.HasPendingHTML() && !html.GetBusy() && pageText().find("one two") != std::string::npos; },
        120000);
    if (!loaded)
      loadState = std::string("pending HTML: ") + (html.HasPendingHTML() ? "yes" : "no") +
                  ", busy: " + (html.GetBusy() ? "yes" : "no") + ", ready state: " +
                  std::to_string(html.GetReadyState()) + ", body: \"" + pageText() + "\"";
    ui::wx::FlushDisplay();
    ui::wx::ScreenRect rect;
    if (loaded && ui::wx::GetScreenRect(html, rect)) {
      const int x = rect.x + rect.width / 2, y = rect.y + rect.height / 2;
      const std::string rightClick = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 3";
      auto viaMenu = [&](const std::string& opens, int cornerX, int cornerY, const std::string& key,
                         const std::function<bool()>& done) {
        char path[] = "/tmp/ozhtmlmenuXXXXXX";
        const int fd = ::mkstemp(path);
        if (fd < 0) return false;
        const std::string script = HtmlScreenMenuScript(opens, cornerX, cornerY, key);
        const bool written = ::write(fd, script.data(), script.size()) == static_cast<ssize_t>(script.size());
        ::close(fd);
        const std::string command = std::string("bash ") + path;
        // A script that gave up (no menu, or not under the mouse) ends the
        // wait for the command's effect, which then never comes.
        std::atomic<bool> failed{false}, finished{false};
        std::thread user([&scripts, &failed, &finished, command, written] {
          if (written && std::system(command.c_str()) == 0)
            ++scripts;
          else
            failed = true;
          finished = true;
        });
        const bool ok =
            ui::wx::RunLoopUntil([&] { return failed.load() || (finished.load() && done()); }, 180000) && !failed.load();
        user.join();
        ::unlink(path);
        return ok;
      };
      // "&Select All": the engine's own menu has no entry on S.
      selected = viaMenu(rightClick, x, y, "s", [&] {
        const auto range = html.GetHtmlDocument()->CreateRange();
        selection = range ? HtmlUtf8FromWide(range->Text()) : std::string();
        return selection.find("one two three") != std::string::npos;
      });
      ui::Context::Get().GetClipboard().Clear();
      copied = viaMenu(rightClick, x, y, "c", [&] {
        clipboard.clear();
        ui::Context::Get().GetClipboard().GetData("Text", clipboard);
        return clipboard.find("one two three") != std::string::npos;
      });
      // The user moves the dialog; the menu keys then open the menu at the
      // view's top-left corner where the view now is on the screen, not
      // where the dialog was first placed. Escape closes it.
      ui::wx::ScreenRect moved;
      const int toX = rect.x > 300 ? 120 : rect.x + 180, toY = rect.y > 300 ? 90 : rect.y + 140;
      const std::string move = "xdotool search --name '^Page$' windowmove " + std::to_string(toX) + " " + std::to_string(toY);
      placed = std::system(move.c_str()) == 0 && ui::wx::RunLoopUntil([&] {
        return ui::wx::GetScreenRect(html, moved) && std::abs(moved.x - rect.x) > 20 && std::abs(moved.y - rect.y) > 20;
      }, 60000);
      if (placed) {
        for (const char* key : {"shift+F10", "Menu"})
          if (viaMenu(std::string("xdotool key ") + key, moved.x, moved.y, "Escape", [] { return true; })) ++keyMenus;
      }
    }
    dialog.EndDialog(IDOK);
  };
  // The act starts once the dialog's window is on the screen (the web
  // engine turns the loop while the dialog is still being made).
  std::thread shown([&act, &dialog] {
    if (std::system("timeout 120 xdotool search --sync --onlyvisible --name '^Page$' >/dev/null 2>&1") == 0)
      ui::wx::CallOnUiThread(act);
    else
      ui::wx::CallOnUiThread([&dialog] { dialog.EndDialog(IDCANCEL); });
  });
  dialog.DoModal();
  shown.join();
  ui::wx::UninstallBackend();
  ASSERT_TRUE(loaded) << "the page did not load (" << loadState << ")";
  EXPECT_EQ(scripts.load(), 4) << "a menu did not come up under the mouse after a right click or at the view's "
                                  "corner after a menu key, or a key did not close it (the lines above say which "
                                  "window was taken for it)";
  EXPECT_TRUE(placed) << "the dialog was not moved";
  EXPECT_EQ(keyMenus, 2) << "Shift+F10 and the menu key did not both open the menu at the moved view's corner";
  EXPECT_TRUE(selected) << "Select All of the menu left the selection \"" << selection << "\"";
  EXPECT_TRUE(copied) << "Copy of the menu put \"" << clipboard << "\" on the clipboard";
}


// The help viewer's button row on the screen: the pointer over Home lights
// it up in colour (the screenshot shows the red roof of its coloured image
// where the grey one was), and a click on Close sends its command to the
// window the control is in.
class HelpScreenFrame : public CFrameWnd {
public:
  std::vector<UINT> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    return CFrameWnd::OnCommand(wParam, lParam);
  }
};

// The screen as a DIB, from a screenshot of the root window; the colour of
// its pixel (x, y).
bool HelpScreenShot(DibPng::ReadJob& job) {
  char path[] = "/tmp/ozhelpscreenXXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return false;
  ::close(fd);
  const std::string shot = std::string("import -window root png24:") + path + " 2>/dev/null";
  job.inputPath = path;
  const bool ok = std::system(shot.c_str()) == 0 && DibPng::Read(job) == DibPng::Success;
  ::unlink(path);
  return ok && reinterpret_cast<const BITMAPINFOHEADER*>(job.dib)->biBitCount == 24;
}
COLORREF HelpScreenPixel(const DibPng::ReadJob& job, int x, int y) {
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(job.dib);
  if (x < 0 || y < 0 || x >= header->biWidth || y >= header->biHeight) return CLR_INVALID;
  const std::size_t row = (static_cast<std::size_t>(header->biWidth) * 3 + 3) / 4 * 4;
  const unsigned char* p = job.pixels + static_cast<std::size_t>(header->biHeight - 1 - y) * row + x * 3;
  return RGB(p[2], p[1], p[0]);
}

TEST(HelpScreen, TheButtonRowLightsUpUnderThePointerAndItsClickSendsTheCommand) {
  const std::string skip = HtmlScreenSkipReason({"xdotool", "import", "xprop", "openbox"});
  if (!skip.empty()) GTEST_SKIP() << skip;
  HtmlScreenWindowManager manager;
  ASSERT_TRUE(manager.Started()) << "openbox did not take the screen";
  std::string why;
  if (!ui::wx::InstallBackend(why)) GTEST_SKIP() << why;
  bool placed = false, lit = false, clicked = false;
  COLORREF roof = 0;
  {
    HelpScreenFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Help buttons", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 520, 400)));
    CHHCtrl help;
    ASSERT_TRUE(help.Create(&frame, CRect(0, 0, 400, 250), 0x1F, "/index.htm", true));
    CHHToolBar* bar = help.GetToolBarCtrl();
    ASSERT_NE(bar, nullptr);
    ui::wx::ScreenRect rect;
    placed = ui::wx::RunLoopUntil([&] { return ui::wx::GetScreenRect(*bar, rect) && rect.width > 0; }, 60000);
    if (placed) {
      ui::wx::FlushDisplay();
      const CRect home = bar->GetButtonRect(0);
      const int x = rect.x + home.CenterPoint().x, y = rect.y + home.CenterPoint().y;
      // Moved onto the button and on within it, as a hand moves it.
      const std::string move = "xdotool mousemove " + std::to_string(x - 3) + " " + std::to_string(y) +
                               " mousemove_relative 3 0";
      lit = std::system(move.c_str()) == 0 && ui::wx::RunLoopUntil([&] { return bar->GetHotButton() == 0; }, 60000);
      if (lit) {
        ui::wx::FlushDisplay();
        // The hot Home button's image, wherever in the button it is drawn.
        DibPng::ReadJob screen;
        if (HelpScreenShot(screen))
          for (int dy = home.top; dy < home.bottom; ++dy)
            for (int dx = home.left; dx < home.right; ++dx)
              if (HelpScreenPixel(screen, rect.x + dx, rect.y + dy) == RGB(170, 40, 30)) roof = RGB(170, 40, 30);
      }
      const CRect close = bar->GetButtonRect(4);
      const std::string click = "xdotool mousemove " + std::to_string(rect.x + close.CenterPoint().x) + " " +
                                std::to_string(rect.y + close.CenterPoint().y) + " click 1";
      clicked = std::system(click.c_str()) == 0 && ui::wx::RunLoopUntil([&] {
        return std::find(frame.commands.begin(), frame.commands.end(), CHHCtrl::kClose) != frame.commands.end();
      }, 60000);
    }
    help.DestroyWindow();
    frame.DestroyWindow();
  }
  ui::wx::UninstallBackend();
  ASSERT_TRUE(placed) << "the button row did not come on the screen";
  EXPECT_TRUE(lit) << "the pointer over Home did not make it the hot button";
  EXPECT_EQ(roof, RGB(170, 40, 30)) << "the screen does not show the coloured Home image";
  EXPECT_TRUE(clicked) << "a click on Close did not send its command to the frame";
}

}  // namespace
