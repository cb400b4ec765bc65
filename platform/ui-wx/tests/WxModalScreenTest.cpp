// A modal dialog on screen takes input away from its owner only: a window
// of its own beside the program's (the help window F1 opens) stays usable
// while the dialog runs, whether it was open before the dialog or opened
// from it, and its close box closes it. The close box is the window
// manager's delete request, handed to the toolkit as the server hands it.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/WxPeers.h"
#include "platform/ui-wx/tests/WxScreenBackend.h"
#include "platform/ui-wx/tests/WxScreenDialogs.h"
#include "platform/window/CDialog.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/DialogTemplate.h"
#include "platform/win/MessageBox.h"

namespace {

constexpr UINT kModalDialog = 0x7A31;
constexpr UINT kShownMessage = WM_USER + 0x231;

// A window of its own, as the help window is: no owner, a caption and a
// close box. It counts the close requests that reach it.
class OwnWindow : public CWnd {
public:
  int closes = 0;
  bool Build(const char* title, const CRect& rect) {
    return CreateEx(0, "OzTestOwnWindow", title, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, rect, nullptr,
                    0) != FALSE;
  }

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLOSE) {
      ++closes;
      ShowWindow(SW_HIDE);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Runs onShown once the dialog's modal loop turns.
class ProbeDialog : public CDialog {
public:
  ProbeDialog(CWnd* owner, std::function<void(ProbeDialog&)> shown) : CDialog(kModalDialog, owner), m_shown(std::move(shown)) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    PostMessage(kShownMessage, 0, 0);
    return TRUE;
  }

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kShownMessage) {
      m_shown(*this);
      return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }

private:
  std::function<void(ProbeDialog&)> m_shown;
};

// The top-level widget that shows window.
wxWindow* WidgetOf(CWnd& window) {
  ui::wx::WxPeer* peer = ui::wx::WxPeer::Of(&window);
  return peer != nullptr && peer->Widget() != nullptr ? wxGetTopLevelParent(peer->Widget()) : nullptr;
}

// The window manager's request to close the window (its close box).
void PressCloseBox(wxWindow* widget) {
  GdkWindow* surface = widget != nullptr ? gtk_widget_get_window(widget->GetHandle()) : nullptr;
  if (surface == nullptr) return;
  GdkEvent* event = gdk_event_new(GDK_DELETE);
  event->any.window = GDK_WINDOW(g_object_ref(surface));
  event->any.send_event = TRUE;
  gtk_main_do_event(event);
  gdk_event_free(event);
}

// The tests' dialog: an OK button in a small box with a caption.
void RegisterModalDialog(const char* caption) {
  ui::DialogTemplate t;
  t.id = kModalDialog;
  t.caption = caption;
  t.rect = CRect(0, 0, 200, 100);
  t.controls = {{ui::WidgetKind::Button, IDOK, "OK", CRect(140, 80, 195, 95), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                 0}};
  ui::DialogTemplates::Register(t);
}

TEST(WxScreenModal, AWindowOfItsOwnStaysUsableWhileAModalDialogRuns) {
  std::string why;
  if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why;
  RegisterModalDialog("Modal");

  CFrameWnd owner;
  ASSERT_TRUE(owner.Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
  OwnWindow before, during;
  ASSERT_TRUE(before.Build("Help before", CRect(420, 0, 720, 200)));
  before.ShowWindow(SW_SHOW);
  bool ownerEnabled = true, beforeEnabled = false, duringEnabled = false;
  ProbeDialog dialog(&owner, [&](ProbeDialog& d) {
    ASSERT_TRUE(during.Build("Help during", CRect(420, 240, 720, 440)));
    during.ShowWindow(SW_SHOW);
    ui::wx::RunLoopUntil([&] { return WidgetOf(during) != nullptr && WidgetOf(during)->IsShownOnScreen(); }, 30000);
    ownerEnabled = WidgetOf(owner) != nullptr && WidgetOf(owner)->IsEnabled();
    beforeEnabled = WidgetOf(before) != nullptr && WidgetOf(before)->IsEnabled();
    duringEnabled = WidgetOf(during) != nullptr && WidgetOf(during)->IsEnabled();
    PressCloseBox(WidgetOf(before));
    PressCloseBox(WidgetOf(during));
    ui::wx::RunLoopUntil([&] { return before.closes > 0 && during.closes > 0; }, 5000);
    d.EndDialog(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(ownerEnabled) << "the dialog's owner takes no input meanwhile";
  EXPECT_TRUE(beforeEnabled);
  EXPECT_TRUE(duringEnabled);
  EXPECT_EQ(before.closes, 1) << "the window open before the dialog closes from its close box";
  EXPECT_EQ(during.closes, 1) << "the window opened from the dialog closes from its close box";
  if (during.GetSafeHwnd() != nullptr) during.DestroyWindow();
  if (before.GetSafeHwnd() != nullptr) before.DestroyWindow();
  owner.DestroyWindow();
  ui::DialogTemplates::Remove(kModalDialog);
}

// A dialog shows a close box while it has a system menu; taking the menu
// away while it runs takes the box away with it, as a question whose only
// ways out are its answers does.
TEST(WxScreenModal, ADialogWithoutASystemMenuHasNoCloseBox) {
  std::string why;
  if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why;
  RegisterModalDialog("Question");
  CFrameWnd owner;
  ASSERT_TRUE(owner.Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
  auto deletable = [](CWnd& window) {
    wxWindow* widget = WidgetOf(window);
    return widget != nullptr && gtk_window_get_deletable(GTK_WINDOW(widget->GetHandle())) != FALSE;
  };
  bool before = false, after = true;
  ProbeDialog dialog(&owner, [&](ProbeDialog& d) {
    before = deletable(d);
    d.ModifyStyle(WS_SYSMENU, 0);
    after = deletable(d);
    d.EndDialog(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(before) << "a dialog with a system menu has its close box";
  EXPECT_FALSE(after) << "without the menu the close box goes";
  owner.DestroyWindow();
  ui::DialogTemplates::Remove(kModalDialog);
}

// The desktop's message box of the next question, once it is on screen:
// its answer is given as the desktop gives it.
struct CloseTheNextQuestion {
  GtkResponseType response;
  static gboolean Look(gpointer data) {
    auto* self = static_cast<CloseTheNextQuestion*>(data);
    GtkWidget* found = ShownMessageDialog();
    if (found == nullptr) return G_SOURCE_CONTINUE;
    gtk_dialog_response(GTK_DIALOG(found), self->response);
    return G_SOURCE_REMOVE;
  }
};

// A question of Yes and No has no third answer: closing it (Escape or its
// close box) answers No, never Cancel, which no caller of such a question
// looks for. A question with Cancel answers Cancel.
TEST(WxScreenModal, AClosedYesNoQuestionAnswersNo) {
  std::string why;
  if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why;
  CFrameWnd owner;
  ASSERT_TRUE(owner.Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
  struct Case {
    UINT type;
    GtkResponseType response;
    int answer;
  };
  for (const Case& c : {Case{MB_YESNO, GTK_RESPONSE_DELETE_EVENT, IDNO}, Case{MB_YESNO, GTK_RESPONSE_YES, IDYES},
                        Case{MB_YESNO | MB_ICONQUESTION, GTK_RESPONSE_DELETE_EVENT, IDNO},
                        Case{MB_YESNOCANCEL, GTK_RESPONSE_DELETE_EVENT, IDCANCEL},
                        Case{MB_OKCANCEL, GTK_RESPONSE_DELETE_EVENT, IDCANCEL}}) {
    CloseTheNextQuestion closer{c.response};
    g_idle_add(&CloseTheNextQuestion::Look, &closer);
    EXPECT_EQ(OvMessageBox(&owner, "Replace the column?", "Question", c.type), c.answer)
        << "type " << c.type << ", response " << c.response;
  }
  owner.DestroyWindow();
}

}  // namespace
