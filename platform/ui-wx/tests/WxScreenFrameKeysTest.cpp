// A frame's key combinations reach its models' pre-translation (where its
// accelerators are) whatever had the focus before the keys came: the
// widget that had it destroyed, with another left to take it or with none,
// or a question answered before the frame showed. Real keys from the X
// server (xdotool) to the frame it has focused. Needs an X server and
// xdotool (CI: xvfb-run); skips without.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/WxPeers.h"
#include "platform/ui-wx/tests/WxScreenBackend.h"
#include "platform/ui-wx/tests/WxScreenDialogs.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/SystemServices.h"
#include "platform/win/MessageBox.h"

namespace framekeystest {

// Counts the Ctrl+N key-downs its pre-translation is offered, and takes
// them, as an accelerator would.
class KeyFrame : public CFrameWnd {
public:
  int ctrlN = 0;
  BOOL PreTranslateMessage(void* msg) override {
    const MSG* message = static_cast<const MSG*>(msg);
    if (message->message == WM_KEYDOWN && message->wParam == 'N' && GetKeyState(VK_CONTROL) < 0) {
      ++ctrlN;
      return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(msg);
  }
};

GtkWindow* GtkWindowOf(CWnd& window) {
  ui::wx::WxPeer* peer = ui::wx::WxPeer::Of(&window);
  wxWindow* top = peer != nullptr && peer->Widget() != nullptr ? wxGetTopLevelParent(peer->Widget()) : nullptr;
  return top != nullptr && top->GetHandle() != nullptr ? GTK_WINDOW(top->GetHandle()) : nullptr;
}

bool Xdo(const std::string& args) {
  ui::wx::FlushDisplay();
  return std::system(("xdotool " + args).c_str()) == 0;
}

// The frame's window on the X server, found by its title.
std::string XWindowTitled(const std::string& title) {
  std::string id;
  if (FILE* pipe = ::popen(("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null").c_str(), "r")) {
    char line[64];
    if (std::fgets(line, sizeof line, pipe) != nullptr) id = line;
    ::pclose(pipe);
  }
  while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
  return id;
}

// The desktop's question box, answered No once it shows; answered set then.
gboolean AnswerNo(gpointer answered) {
  GtkWidget* found = ShownMessageDialog();
  if (found == nullptr) return G_SOURCE_CONTINUE;
  gtk_dialog_response(GTK_DIALOG(found), GTK_RESPONSE_NO);
  *static_cast<bool*>(answered) = true;
  return G_SOURCE_REMOVE;
}

struct Before {
  const char* what;
  int buttons;         // focusable widgets in the frame
  bool destroyFocused;  // the widget that has the focus goes before the keys
  bool questionFirst;   // a question answered before the frame shows
  bool disabled = false;  // the buttons take no input
  bool buttonHeld = false;  // the frame made active while a mouse button is down elsewhere
};

TEST(WxScreenFrameKeys, AKeyCombinationReachesTheFrameWhateverHadTheFocusBefore) {
  std::string why;
  if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why;
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is missing";
  const Before cases[] = {
      {"the focused button destroyed, another left", 2, true, false},
      {"the only button destroyed", 1, true, false},
      {"no widget that takes the focus", 0, false, false},
      {"a question answered No before the frame showed", 1, false, true},
      {"only a disabled button", 1, false, false, true},
      {"made active while a click on the desktop was held", 1, false, false, false, true},
  };
  int n = 0;
  for (const Before& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string title = "Keys " + std::to_string(::getpid()) + "-" + std::to_string(++n);
    KeyFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, title.c_str(), WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340)));
    std::vector<std::unique_ptr<CButton>> buttons;
    for (int i = 0; i < c.buttons; ++i) {
      buttons.push_back(std::make_unique<CButton>());
      ASSERT_TRUE(buttons.back()->Create("Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(20, 20 + 40 * i, 140, 50 + 40 * i),
                                         &frame, 100 + i));
      if (c.disabled) buttons.back()->EnableWindow(FALSE);
    }
    if (c.questionFirst) {
      bool answered = false;
      const guint look = g_timeout_add(50, AnswerNo, &answered);
      EXPECT_EQ(IDNO, OvMessageBox(&frame, "Do you want to import it?", "Keys", MB_YESNO | MB_ICONQUESTION));
      if (!answered) g_source_remove(look);
    }
    frame.ShowWindow(SW_SHOW);
    GtkWindow* window = GtkWindowOf(frame);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(window)); }, 20000));
    std::string id;
    ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return !(id = XWindowTitled(title)).empty(); }, 20000)) << title;
    // The desktop's corner, away from the frame.
    if (c.buttonHeld) {
      ASSERT_TRUE(Xdo("mousemove --sync 1000 700 mousedown 1"));
    }
    ASSERT_TRUE(Xdo("windowfocus --sync " + id));
    ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return gtk_window_is_active(window); }, 20000)) << "the frame is not active";
    if (c.buttonHeld) {
      ASSERT_TRUE(Xdo("mouseup 1"));
      ui::wx::RunLoopUntil([] { return false; }, 100);
    }
    if (c.destroyFocused) {
      ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return gtk_window_get_focus(window) != nullptr; }, 20000))
          << "no widget of the frame took the focus";
      buttons.front()->DestroyWindow();
      ui::wx::RunLoopUntil([&] { return gtk_window_get_focus(window) == nullptr; }, 5000);
    }
    ASSERT_TRUE(Xdo("key --clearmodifiers ctrl+n"));
    EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return frame.ctrlN > 0; }, 20000)) << "Ctrl+N never reached the frame";
    EXPECT_EQ(frame.ctrlN, 1);
    buttons.clear();
    frame.DestroyWindow();
    ui::wx::RunLoopUntil([] { return false; }, 100);
  }
}

}  // namespace framekeystest
