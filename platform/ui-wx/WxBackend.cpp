#include "platform/ui-wx/WxBackend.h"

#include <filesystem>

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <wx/cursor.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui-wx/WxClipboard.h"
#include "platform/ui-wx/WxCommonDialogs.h"
#include "platform/ui-wx/WxHtmlEngine.h"
#include "platform/ui-wx/WxHtmlView.h"
#include "platform/ui-wx/WxKeyboard.h"
#include "platform/ui-wx/WxPeers.h"
#include "platform/ui-wx/WxPopupMenus.h"
#include "platform/ui-wx/WxTestChannel.h"
#include "platform/ui-wx/WxToolkit.h"
#include "platform/ui-wx/WxXServer.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/CWnd.h"
#include "platform/window/ImageResources.h"
#include "platform/window/Monitor.h"
#include "platform/window/PaintPump.h"
#include "platform/window/SystemServices.h"
#include "platform/window/UiContext.h"
#include "platform/window/UserActions.h"

namespace ui::wx {

namespace {

// The screen's displays as the window layer's monitor list.
std::vector<MonitorDesc> DisplayMonitors() {
  std::vector<MonitorDesc> list;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
    const wxDisplay display(i);
    const wxRect all = display.GetGeometry(), work = display.GetClientArea();
    list.push_back({CRect(all.x, all.y, all.x + all.width, all.y + all.height),
                    CRect(work.x, work.y, work.x + work.width, work.y + work.height), display.IsPrimary()});
  }
  return list;
}

class SteadyUiClock : public Clock {
public:
  std::uint64_t NowMs() const override {
    const auto since = std::chrono::steady_clock::now() - m_start;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }

private:
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// While a long operation pumps the screen for its Stop window (BusyPump
// below) the program's own work waits: its posted messages, idle work and
// timers, and the widgets' deferred calls. A modal box opened from there
// (the Stop question) runs the whole loop again until it ends.
bool g_busyPumping = false;
void BusyPump(HWND inputWindow);

// The application object: the loop's idle pass delivers posted messages,
// runs the command-update pass and sets the one GLib timer that fires the
// window timers when the next is due.
class OzWxApp : public wxApp {
public:
  bool OnInit() override {
    // The models enable, check and show their widgets themselves; no widget
    // asks the toolkit's update events for its state, which the loop would
    // otherwise send to every window after every event.
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    Bind(wxEVT_IDLE, &OzWxApp::OnIdleEvent, this);
    m_timer.Bind(wxEVT_TIMER, &OzWxApp::OnTimerEvent, this);
    return true;
  }
  void Quit(int code) {
    m_exitCode = code;
    ExitMainLoop();
  }
  int ExitCode() const { return m_exitCode; }
  void RunWindowWork() {
    if (g_busyPumping) return;
    Context& ctx = Context::Get();
    ctx.PumpPosted();
    ctx.RunIdle();
    ScheduleTimer();
  }

private:
  void OnIdleEvent(wxIdleEvent& e) {
    e.Skip();
    RunWindowWork();
  }
  void OnTimerEvent(wxTimerEvent&) {
    if (g_busyPumping) {
      m_timer.StartOnce(50);
      return;
    }
    Context& ctx = Context::Get();
    ctx.FireDueTimers();
    ctx.PumpPosted();
    ScheduleTimer();
  }
  void ScheduleTimer() {
    Context& ctx = Context::Get();
    std::uint64_t due = 0;
    if (!ctx.NextDue(due)) {
      if (m_timer.IsRunning()) m_timer.Stop();
      return;
    }
    const std::uint64_t now = ctx.GetClock().NowMs();
    const int wait = due <= now ? 1 : static_cast<int>(std::min<std::uint64_t>(due - now, 24u * 3600u * 1000u));
    m_timer.StartOnce(wait);
  }

  wxTimer m_timer;
  int m_exitCode = 0;
};

bool g_installed = false;
OvMessageBoxHandler g_previousBoxHandler = nullptr;
OvAboutBoxHandler g_previousAboutHandler = nullptr;
OvBeepHandler g_previousBeepHandler = nullptr;

OzWxApp* App() { return g_installed ? static_cast<OzWxApp*>(wxTheApp) : nullptr; }

bool ModalEnded(HWND handle) {
  CWnd* modal = CWnd::FromHandle(handle);
  if (modal == nullptr || !modal->IsWindowVisible()) return true;
  if (auto* dialog = dynamic_cast<CDialog*>(modal)) return dialog->IsEnded();
  if (auto* sheet = dynamic_cast<CPropertySheet*>(modal)) return sheet->IsEnded();
  return false;
}

// Tips of the windows behind a modal dialog. A tip shown when the dialog
// comes up stayed over it: the toolkit takes a tip down after the press or
// key that opened the dialog has been handled, and the window manager's
// crossing events as the dialog maps ask the widget under the pointer for
// its tip again. While a dialog is modal, the tips outside it go and their
// widgets ask for none; they ask again once it has ended.
class ModalTips {
public:
  static ModalTips& Get() {
    static ModalTips tips;
    return tips;
  }
  // modalTop: the dialog's own window (its controls keep their tips), or
  // null for a dialog made after this call.
  void Begin(GtkWidget* modalTop) {
    if (CToolTipCtrl* tip = OvGetThreadToolTip()) tip->Pop();
    std::vector<GtkWidget*> quieted;
    GList* all = gtk_window_list_toplevels();
    for (GList* item = all; item != nullptr; item = item->next) {
      GtkWidget* window = GTK_WIDGET(item->data);
      if (window == modalTop) continue;
      if (IsTipWindow(window)) {
        if (gtk_widget_get_visible(window)) gtk_widget_hide(window);
        continue;
      }
      Quiet(window, quieted);
    }
    g_list_free(all);
    m_quieted.push_back(std::move(quieted));
  }
  void End() {
    if (m_quieted.empty()) return;
    for (GtkWidget* widget : m_quieted.back()) {
      // A web page's tip (an element's title) is the engine's, set again
      // when the pointer goes to another element: the tip of the button
      // that opened the dialog, which the pointer still rests on, does not
      // come back when the dialog has closed.
      if (std::strncmp(G_OBJECT_TYPE_NAME(widget), "WebKit", 6) == 0)
        gtk_widget_set_tooltip_text(widget, nullptr);
      else
        gtk_widget_set_has_tooltip(widget, TRUE);
      g_object_unref(widget);
    }
    m_quieted.pop_back();
  }

private:
  static bool IsTipWindow(GtkWidget* window) {
    const char* name = gtk_widget_get_name(window);
    return std::strcmp(G_OBJECT_TYPE_NAME(window), "GtkTooltipWindow") == 0 ||
           (name != nullptr && std::strcmp(name, "gtk-tooltip") == 0);
  }
  static void Quiet(GtkWidget* widget, std::vector<GtkWidget*>& quieted) {
    if (gtk_widget_get_has_tooltip(widget)) {
      gtk_widget_set_has_tooltip(widget, FALSE);
      quieted.push_back(GTK_WIDGET(g_object_ref(widget)));
    }
    if (GTK_IS_CONTAINER(widget))
      gtk_container_forall(
          GTK_CONTAINER(widget),
          [](GtkWidget* child, gpointer into) { Quiet(child, *static_cast<std::vector<GtkWidget*>*>(into)); },
          &quieted);
  }
  std::vector<std::vector<GtkWidget*>> m_quieted;  // per modal level
};

// The windows the pointer went into and has not left, as the toolkit told
// them. While a dialog is modal the toolkit gives the pointer's crossings
// to the dialog alone: a window the pointer rested on when the dialog came
// up (the ribbon button that opened it) hears nothing of the pointer
// leaving and keeps its hover look after the dialog, beside the one the
// pointer then goes to. When a modal dialog ends, each window the pointer
// is no longer over is told it left, and the one under it that it is there
// (the ribbon shows its hover at once, before the pointer moves).
class ModalPointerCrossings : public wxEventFilter {
public:
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_ENTER_WINDOW && type != wxEVT_LEAVE_WINDOW) return Event_Skip;
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (window == nullptr) return Event_Skip;
    Forget(window);
    if (type == wxEVT_ENTER_WINDOW) m_entered.emplace_back(window);
    return Event_Skip;
  }
  void AfterModal() {
    const wxPoint at = wxGetMousePosition();
    std::vector<wxWeakRef<wxWindow>> entered = m_entered;
    for (const wxWeakRef<wxWindow>& window : entered) {
      if (!window) continue;
      if (window->IsShownOnScreen() && window->GetScreenRect().Contains(at)) continue;
      Send(*window, wxEVT_LEAVE_WINDOW, at);
      Forget(window);  // a window with a handler that does not skip
    }
    wxWindow* under = wxFindWindowAtPoint(at);
    if (under == nullptr || !under->IsEnabled() || !under->IsShownOnScreen()) return;
    const bool known = std::any_of(m_entered.begin(), m_entered.end(),
                                   [under](const wxWeakRef<wxWindow>& w) { return w.get() == under; });
    if (!known) Send(*under, wxEVT_ENTER_WINDOW, at);
    Send(*under, wxEVT_MOTION, at);
  }

private:
  void Forget(const wxWindow* window) {
    m_entered.erase(std::remove_if(m_entered.begin(), m_entered.end(),
                                   [window](const wxWeakRef<wxWindow>& w) { return !w || w.get() == window; }),
                    m_entered.end());
  }
  static void Send(wxWindow& window, wxEventType type, const wxPoint& screen) {
    wxMouseEvent event(type);
    const wxMouseState state = wxGetMouseState();
    static_cast<wxMouseState&>(event) = state;
    const wxPoint inside = window.ScreenToClient(screen);
    event.SetPosition(inside);
    event.SetEventObject(&window);
    event.SetId(window.GetId());
    window.HandleWindowEvent(event);
  }
  std::vector<wxWeakRef<wxWindow>> m_entered;
};
// Made when the backend is installed and gone with it (the toolkit checks
// at exit that no filter it still holds is destroyed).
ModalPointerCrossings* g_modalCrossings = nullptr;

// The toolkit's own widgets (tabs, buttons, menus, lists) hand the window
// layer their commands and notes, not the presses behind them: a press
// anywhere is told to the layer here, before any widget handles it, so
// that what runs by itself until the user acts (a spinning plot) ends
// before the press does what it asks.
class UserPresses : public wxEventFilter {
public:
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN ||
        type == wxEVT_AUX1_DOWN || type == wxEVT_AUX2_DOWN || type == wxEVT_LEFT_DCLICK ||
        type == wxEVT_RIGHT_DCLICK || type == wxEVT_MIDDLE_DCLICK || type == wxEVT_KEY_DOWN)
      ui::NoteUserAction();
    return Event_Skip;
  }
};
UserPresses* g_userPresses = nullptr;

// A modal dialog starts and ends: the test channel counts it, the tips
// behind it go (see ModalTips), and the windows behind it learn where the
// pointer is when it ends (see ModalPointerCrossings).
std::vector<bool> g_busyBeforeModal;
void BeginModal(GtkWidget* modalTop = nullptr) {
  g_busyBeforeModal.push_back(g_busyPumping);
  if (g_busyPumping) {
    g_busyPumping = false;
    if (wxTheApp != nullptr) wxTheApp->ResumeProcessingOfPendingEvents();
  }
  ModalTips::Get().Begin(modalTop);
  EnterModal();
}
void EndModal() {
  if (!g_busyBeforeModal.empty()) {
    if (g_busyBeforeModal.back() && !g_busyPumping) {
      g_busyPumping = true;
      if (wxTheApp != nullptr) wxTheApp->SuspendProcessingOfPendingEvents();
    }
    g_busyBeforeModal.pop_back();
  }
  LeaveModal();
  ModalTips::Get().End();
  if (g_modalCrossings != nullptr) g_modalCrossings->AfterModal();
}

// A modal dialog runs a nested loop until it has ended; the windows it
// disabled (its owner) take no input meanwhile.
void RunNestedModalLoop(CWnd& modal) {
  const HWND handle = modal.GetSafeHwnd();
  // The dialog is modal for the window manager and the toolkit as well:
  // it stays above its owner, and the program's other windows take no
  // input while it runs (as the toolkit's own modal dialogs have it).
  WxPeer* peer = WxPeer::Of(&modal);
  auto* top = peer != nullptr ? dynamic_cast<wxTopLevelWindow*>(peer->Widget()) : nullptr;
  std::unique_ptr<wxWindowDisabler> others;
  if (top != nullptr) {
    others = std::make_unique<wxWindowDisabler>(top);
    EnableWindowsKeptUsable(top);
    GtkWindow* window = GTK_WINDOW(top->GetHandle());
    // A dialog made without an owner belongs to the program's main window.
    wxWindow* main = wxTheApp->GetTopWindow();
    if (top->GetParent() == nullptr && main != nullptr && main != top && main->GetHandle() != nullptr)
      gtk_window_set_transient_for(window, GTK_WINDOW(main->GetHandle()));
    gtk_window_set_modal(window, TRUE);
  }
  wxGUIEventLoop loop;
  wxEventLoopActivator active(&loop);
  while (!ModalEnded(handle)) {
    if (!loop.Pending()) {
      if (OzWxApp* app = App()) app->RunWindowWork();
      wxTheApp->ProcessPendingEvents();
      if (ModalEnded(handle)) break;
      if (!loop.Pending()) wxTheApp->ProcessIdle();
      if (ModalEnded(handle)) break;
      // Work posted while the posted work ran (one that posts itself again
      // until the screen shows what it waits for) is taken on the next
      // turn: waiting here for an event of the display would leave it
      // until the user moved the mouse.
      if (!loop.Pending() && wxTheApp->HasPendingEvents()) {
        g_main_context_iteration(nullptr, FALSE);
        continue;
      }
    }
    loop.Dispatch();
  }
}

int ShowNativeMessageBox(CWnd* parent, const char* text, const char* caption, UINT type) {
  long style = wxCENTRE;
  switch (type & 0xF) {
    case MB_OKCANCEL: style |= wxOK | wxCANCEL; break;
    case MB_YESNO: style |= wxYES_NO; break;
    case 3: style |= wxYES_NO | wxCANCEL; break;  // yes, no, cancel
    default: style |= wxOK; break;
  }
  switch (type & 0xF0) {
    case MB_ICONERROR: style |= wxICON_ERROR; break;
    case MB_ICONQUESTION: style |= wxICON_QUESTION; break;
    case MB_ICONWARNING: style |= wxICON_WARNING; break;
    case MB_ICONINFORMATION: style |= wxICON_INFORMATION; break;
    default: break;
  }
  WxPeer* peer = WxPeer::Of(parent);
  wxWindow* owner = peer && peer->Widget() ? wxGetTopLevelParent(peer->Widget()) : nullptr;
  wxMessageDialog box(owner, wxString::FromUTF8(text ? text : ""), wxString::FromUTF8(caption ? caption : ""), style);
  BeginModal();
  const int answer = box.ShowModal();
  EndModal();
  switch (answer) {
    case wxID_OK: return IDOK;
    case wxID_YES: return IDYES;
    case wxID_NO: return IDNO;
    default:
      // A Yes/No question the user closed (Escape, its close box) has no
      // Cancel to give: callers that act unless the answer is No would take
      // it for Yes.
      return (type & 0xF) == MB_YESNO ? IDNO : IDCANCEL;
  }
}

// The desktop's about dialog, over the program's main window: it lives on
// beside the program's windows until the user closes it, as the desktop's
// about dialogs do.
// The program's icon at size pixels from the icons beside the program
// (null when there are none).
GdkPixbuf* ProgramLogo(int size) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return nullptr;
  const std::filesystem::path icons = program.parent_path().parent_path() / "share" / "icons" / "hicolor";
  const std::string sized = std::to_string(size) + "x" + std::to_string(size);
  for (const std::filesystem::path& file :
       {icons / sized / "apps" / "ozmira.png", icons / "scalable" / "apps" / "ozmira.svg", icons / "256x256" / "apps" / "ozmira.png"}) {
    if (!std::filesystem::is_regular_file(file, error)) continue;
    if (GdkPixbuf* logo = gdk_pixbuf_new_from_file_at_size(file.c_str(), size, size, nullptr)) return logo;
  }
  return nullptr;
}

// The display's bell; GTK has one sound for every kind of alert.
void RingBell(UINT) { wxBell(); }

void ShowNativeAboutBox(CWnd* parent, const char* name, const char* version, const char* description) {
  // The desktop's own about dialog, held modal over the main window as the
  // message box it stands for was: the command ends when the dialog does,
  // and no second copy can be opened behind it.
  GtkWidget* dialog = gtk_about_dialog_new();
  GtkAboutDialog* about = GTK_ABOUT_DIALOG(dialog);
  gtk_about_dialog_set_program_name(about, name ? name : "");
  if (version != nullptr && *version != '\0') gtk_about_dialog_set_version(about, version);
  if (description != nullptr && *description != '\0') gtk_about_dialog_set_comments(about, description);
  // The program's icon from the desktop's icon theme, where it is
  // installed; else the icon beside the program (share/icons next to its
  // bin folder, as the installed tree and the build tree have it). Without
  // either the box would show the toolkit's "missing image" picture.
  if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), "ozmira")) {
    gtk_about_dialog_set_logo_icon_name(about, "ozmira");
  } else if (GdkPixbuf* logo = ProgramLogo(128)) {
    gtk_about_dialog_set_logo(about, logo);
    g_object_unref(logo);
  }
  WxPeer* peer = WxPeer::Of(parent);
  wxWindow* owner = peer && peer->Widget() ? wxGetTopLevelParent(peer->Widget()) : wxTheApp->GetTopWindow();
  auto* ownerWidget = owner != nullptr ? static_cast<GtkWidget*>(owner->GetHandle()) : nullptr;
  if (ownerWidget != nullptr && GTK_IS_WINDOW(ownerWidget))
    gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(ownerWidget));
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  BeginModal(dialog);
  gtk_dialog_run(GTK_DIALOG(dialog));
  EndModal();
  gtk_widget_destroy(dialog);
}

// The wait cursor on every window while the work that asked for it runs
// (it blocks the loop): the next cursor the program sets, or the loop's
// first pass after the work, brings the ordinary one back.
bool g_busy = false;
void EndWaitCursor() {
  if (!g_busy) return;
  g_busy = false;
  wxEndBusyCursor();
}
// A resource cursor as the toolkit's, made once from its picture and hot
// spot (the model's resource cursors are shared and live as long as the
// program).
const wxCursor* PictureCursor(HCURSOR cursor) {
  static std::map<HCURSOR, wxCursor> made;
  if (auto found = made.find(cursor); found != made.end()) return &found->second;
  POINT hotSpot{0, 0};
  SIZE size{0, 0};
  if (!OvGetCursorImage(cursor, &hotSpot, &size) || size.cx <= 0 || size.cy <= 0) return nullptr;
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(size.cx) * size.cy);
  if (!OvGetCursorPixels(cursor, argb.data())) return nullptr;
  wxImage image(size.cx, size.cy);
  image.InitAlpha();
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      const std::uint32_t word = argb[static_cast<std::size_t>(y) * size.cx + x];
      const unsigned alpha = word >> 24;
      // Premultiplied in the picture, straight in the image.
      auto channel = [&](int shift) {
        const unsigned value = (word >> shift) & 0xFF;
        return static_cast<unsigned char>(alpha == 0 ? 0 : std::min(255u, value * 255 / alpha));
      };
      image.SetRGB(x, y, channel(16), channel(8), channel(0));
      image.SetAlpha(x, y, static_cast<unsigned char>(alpha));
    }
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotSpot.x);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotSpot.y);
  return &made.emplace(cursor, wxCursor(image)).first->second;
}

wxCursor StockCursor(int cursorId) {
  switch (cursorId) {
    case IDC_IBEAM: return wxCursor(wxCURSOR_IBEAM);
    case IDC_CROSS: return wxCursor(wxCURSOR_CROSS);
    case IDC_SIZEALL: return wxCursor(wxCURSOR_SIZING);
    case IDC_SIZENWSE: return wxCursor(wxCURSOR_SIZENWSE);
    case IDC_SIZENESW: return wxCursor(wxCURSOR_SIZENESW);
    case IDC_SIZEWE: return wxCursor(wxCURSOR_SIZEWE);
    case IDC_SIZENS: return wxCursor(wxCURSOR_SIZENS);
    case IDC_NO: return wxCursor(wxCURSOR_NO_ENTRY);
    case IDC_HAND: return wxCursor(wxCURSOR_HAND);
    default: return wxNullCursor;  // the arrow: the widget's own pointer
  }
}

// The pointer the model chose goes on the widget under the mouse; the
// arrow gives the widget back its own (an edit box keeps its I-beam).
void ShowPointerOnWidget(int cursorId) {
  wxPoint at;
  wxWindow* under = wxFindWindowAtPointer(at);
  if (under == nullptr) return;
  if (cursorId != 0) {
    under->SetCursor(StockCursor(cursorId));
    return;
  }
  const HCURSOR current = ::GetCursor();
  if (current == nullptr) {
    under->SetCursor(wxNullCursor);
    return;
  }
  if (const wxCursor* picture = PictureCursor(current)) under->SetCursor(*picture);
}

void ShowCursor(int cursorId) {
  if (cursorId != IDC_WAIT) {
    EndWaitCursor();
    if (wxTheApp != nullptr) ShowPointerOnWidget(cursorId);
    return;
  }
  if (g_busy || wxTheApp == nullptr) return;
  g_busy = true;
  wxBeginBusyCursor();
  wxTheApp->CallAfter([] { EndWaitCursor(); });
}

// The windows paint their faces in the theme's ground, so that a label, a
// read-only box or an icon sits on the ground its dialog shows (the
// window's own ground, which the toolkit's button colour is not).
void UseThemeGrounds() {
  GtkWidget* probe = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GdkRGBA* ground = nullptr;
  gtk_style_context_get(gtk_widget_get_style_context(probe), GTK_STATE_FLAG_NORMAL, "background-color", &ground,
                        nullptr);
  gtk_widget_destroy(probe);
  if (ground == nullptr) return;
  auto channel = [](double v) { return static_cast<BYTE>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
  const int elements[] = {COLOR_BTNFACE};
  const COLORREF values[] = {RGB(channel(ground->red), channel(ground->green), channel(ground->blue))};
  // A fully transparent ground is a theme that leaves the window unpainted.
  if (ground->alpha > 0.0) SetSysColors(1, elements, values);
  gdk_rgba_free(ground);
}

}  // namespace

bool InstallBackend(std::string& error) {
  if (g_installed) return true;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    error = "cannot show windows: DISPLAY is not set (no X display to connect to); "
            "run headless, or under an X server such as xvfb-run";
    return false;
  }
  // The screen tests drive the windows through X (screenshots, input).
  setenv("GDK_BACKEND", "x11", 0);
  wxApp::SetInstance(new OzWxApp);
  static int argc = 1;
  static char name[] = "ozmira";
  static char* argv[] = {name, nullptr};
  if (!wxEntryStart(argc, argv)) {
    // wxEntryStart has cleaned up after itself, the application object too.
    wxApp::SetInstance(nullptr);
    error = std::string("cannot show windows: the X display \"") + display + "\" cannot be opened";
    return false;
  }
  if (!wxTheApp->CallOnInit()) {
    wxEntryCleanup();
    error = "cannot show windows: the toolkit did not start";
    return false;
  }
  // The display is open: a window destroyed on it by another client no
  // longer ends the program through the toolkit's handler of X errors.
  LetErrorsOfGoneWindowsPass();
  Context& ctx = Context::Get();
  ctx.AdoptCallingThread();
  ctx.SetClock(std::make_shared<SteadyUiClock>());
  ctx.SetPeerFactory([](CWnd& window, WidgetKind kind) { return MakeWxPeer(window, kind); });
  ctx.SetModalRunner([](CWnd& modal) {
    WxPeer* peer = WxPeer::Of(&modal);
    wxWindow* top = peer != nullptr && peer->Widget() != nullptr ? wxGetTopLevelParent(peer->Widget()) : nullptr;
    BeginModal(top != nullptr ? static_cast<GtkWidget*>(top->GetHandle()) : nullptr);
    if (!RunCommonDialog(modal)) RunNestedModalLoop(modal);
    EndModal();
  });
  ctx.SetClipboard(std::make_shared<WxClipboard>());
  SetMonitors(DisplayMonitors());
  ui::SetScreenBitsPerPixel(wxDisplayDepth());
  UseThemeGrounds();
  g_previousBoxHandler = OvSetMessageBoxHandler(&ShowNativeMessageBox);
  g_previousAboutHandler = OvSetAboutBoxHandler(&ShowNativeAboutBox);
  g_previousBeepHandler = OvSetBeepHandler(&RingBell);
  InstallHtmlBackend();
  InstallHtmlPagePrinter();
  InstallShellPeers();
  InstallPopupMenus();
  InstallDragImageView();
  // A message posted by a worker thread wakes the idle loop that pumps it.
  Context::Get().SetWakeUpHook([] { wxWakeUpIdle(); });
  ui::SetCursorShower(&ShowCursor);
  ui::SetAsyncKeyReader(&ReadKeyboardKey);
  // Update paints the invalid parts of the windows without reading events.
  ui::SetPaintPump(&FlushDisplay);
  ui::SetBusyPump(&BusyPump);
  g_modalCrossings = new ModalPointerCrossings;
  wxEvtHandler::AddFilter(g_modalCrossings);
  g_userPresses = new UserPresses;
  wxEvtHandler::AddFilter(g_userPresses);
  g_installed = true;
  StartTestChannel();
  return true;
}

bool IsBackendInstalled() { return g_installed; }

void UninstallBackend() {
  if (!g_installed) return;
  StopTestChannel();
  if (g_modalCrossings != nullptr) {
    wxEvtHandler::RemoveFilter(g_modalCrossings);
    delete g_modalCrossings;
    g_modalCrossings = nullptr;
  }
  if (g_userPresses != nullptr) {
    wxEvtHandler::RemoveFilter(g_userPresses);
    delete g_userPresses;
    g_userPresses = nullptr;
  }
  Context& ctx = Context::Get();
  ui::SetCursorShower(nullptr);
  ui::SetAsyncKeyReader(nullptr);
  ui::SetPaintPump(nullptr);
  ui::SetBusyPump(nullptr);
  EndWaitCursor();
  UninstallShellPeers();
  UninstallPopupMenus();
  UninstallHtmlBackend();
  UninstallHtmlPagePrinter();
  UninstallDragImageView();
  ctx.SetModalRunner(nullptr);
  ctx.SetPeerFactory(nullptr);
  ctx.SetClock(nullptr);
  ctx.SetClipboard(nullptr);
  SetMonitors({});
  OvSetMessageBoxHandler(g_previousBoxHandler);
  OvSetAboutBoxHandler(g_previousAboutHandler);
  OvSetBeepHandler(g_previousBeepHandler);
  if (wxTheClipboard != nullptr) wxTheClipboard->Flush();
  g_installed = false;
  wxTheApp->OnExit();
  wxEntryCleanup();
}

int RunMainLoop() {
  OzWxApp* app = App();
  if (app == nullptr) return 1;
  const int loopCode = app->OnRun();
  return app->ExitCode() != 0 ? app->ExitCode() : loopCode;
}

void QuitMainLoop(int exitCode) {
  if (OzWxApp* app = App()) app->Quit(exitCode);
}

void CallOnUiThread(std::function<void()> work) {
  if (wxTheApp != nullptr) wxTheApp->CallAfter(std::move(work));
}

void CallOnUiThreadWhen(std::function<bool()> ready, std::function<void()> done) {
  struct Wait {
    std::function<bool()> ready;
    std::function<void()> done;
  };
  CallOnUiThread([wait = std::make_shared<Wait>(Wait{std::move(ready), std::move(done)})] {
    if (wait->ready()) {
      wait->done();
      return;
    }
    // A timeout source, not an idle one: between two questions the loop
    // reads the display's events and the waiting costs no processor.
    auto* held = new std::shared_ptr<Wait>(wait);
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, 10,
        [](gpointer data) -> gboolean {
          const auto& w = *static_cast<std::shared_ptr<Wait>*>(data);
          if (!w->ready()) return G_SOURCE_CONTINUE;
          w->done();
          return G_SOURCE_REMOVE;
        },
        held, [](gpointer data) { delete static_cast<std::shared_ptr<Wait>*>(data); });
  });
}

bool RunLoopUntil(const std::function<bool()>& done, int capMs) {
  if (!g_installed) return done();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(capMs);
  // The wake-up source only lets the cap be seen on a quiet loop.
  const guint wake = g_timeout_add(100, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    wxTheApp->ProcessPendingEvents();
    const bool moreIdle = wxTheApp->ProcessIdle();
    if (done()) break;
    g_main_context_iteration(nullptr, moreIdle ? FALSE : TRUE);
  }
  g_source_remove(wake);
  return done();
}

void FlushDisplay() {
  if (!g_installed) return;
  for (wxWindow* top : wxTopLevelWindows) top->Update();
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_sync(display);
}

namespace {

GtkWidget* g_busyInput = nullptr;  // the top-level widget whose input a busy pump takes

bool IsInputEvent(GdkEventType type) {
  switch (type) {
    case GDK_MOTION_NOTIFY:
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
      return true;
    default:
      return false;
  }
}

// Whether an input event goes to the busy pump's window or to a window
// held above it (its question box).
bool TakesBusyInput(GdkEvent* event) {
  if (g_busyInput == nullptr || event->any.window == nullptr) return false;
  gpointer data = nullptr;
  gdk_window_get_user_data(gdk_window_get_toplevel(event->any.window), &data);
  GtkWidget* top = data != nullptr ? gtk_widget_get_toplevel(GTK_WIDGET(data)) : nullptr;
  for (int depth = 0; top != nullptr && depth < 16; ++depth) {
    if (top == g_busyInput) return true;
    top = GTK_IS_WINDOW(top) ? GTK_WIDGET(gtk_window_get_transient_for(GTK_WINDOW(top))) : nullptr;
  }
  return false;
}

void BusyEvent(GdkEvent* event, gpointer) {
  if (g_busyPumping && IsInputEvent(event->type) && !TakesBusyInput(event)) return;
  gtk_main_do_event(event);
}

// GTK's own handler, given back when the pump is done (as the toolkit's
// yield gives it back), through a function of the handler's own type.
void MainDoEvent(GdkEvent* event, gpointer) { gtk_main_do_event(event); }

void BusyPump(HWND inputWindow) {
  if (!g_installed || g_busyPumping || wxTheApp == nullptr) return;
  CWnd* window = inputWindow != nullptr ? CWnd::FromHandle(inputWindow) : nullptr;
  WxPeer* peer = window != nullptr ? WxPeer::Of(window) : nullptr;
  wxWindow* top = peer != nullptr && peer->Widget() != nullptr ? wxGetTopLevelParent(peer->Widget()) : nullptr;
  g_busyInput = top != nullptr ? static_cast<GtkWidget*>(top->GetHandle()) : nullptr;
  g_busyPumping = true;
  wxTheApp->SuspendProcessingOfPendingEvents();
  gdk_event_handler_set(&BusyEvent, nullptr, nullptr);
  // What the display has sent, and the drawing and layout it asks for;
  // bounded, so that a flood of events cannot hold the operation up.
  for (int turn = 0; turn < 100 && g_main_context_pending(nullptr); ++turn) g_main_context_iteration(nullptr, FALSE);
  gdk_event_handler_set(&MainDoEvent, nullptr, nullptr);
  wxTheApp->ResumeProcessingOfPendingEvents();
  g_busyPumping = false;
  g_busyInput = nullptr;
  FlushDisplay();
}

}  // namespace

std::string DescribeWidget(const CWnd& window) {
  WxPeer* peer = WxPeer::Of(&window);
  return peer ? peer->Describe() : "none";
}

bool GetScreenRect(const CWnd& window, ScreenRect& rect) {
  WxPeer* peer = WxPeer::Of(&window);
  wxWindow* widget = peer ? peer->Widget() : nullptr;
  if (widget == nullptr) return false;
  if (widget->IsTopLevel()) {
    // The client area, which is the model's whole window.
    const wxPoint origin = widget->ClientToScreen(wxPoint(0, 0));
    const wxSize size = widget->GetClientSize();
    rect = {origin.x, origin.y, size.x, size.y};
    return true;
  }
  const wxPoint origin = widget->GetScreenPosition();
  const wxSize size = widget->GetSize();
  rect = {origin.x, origin.y, size.x, size.y};
  return true;
}

}  // namespace ui::wx

extern "C" const ui::wx::ScreenBackend* OzScreenBackend() {
  static const ui::wx::ScreenBackend backend{&ui::wx::InstallBackend, &ui::wx::IsBackendInstalled,
                                             &ui::wx::UninstallBackend, &ui::wx::RunMainLoop,
                                             &ui::wx::CreateGLWindow};
  return &backend;
}
