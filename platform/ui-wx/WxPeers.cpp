#include "platform/ui-wx/WxPeers.h"
#include "platform/ui-wx/WxHtmlEngine.h"

#include <cairo.h>
#include <gtk/gtk.h>
#include <wx/popupwin.h>
#include <wx/renderer.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/ui-wx/WxHtmlView.h"
#include "platform/ui-wx/WxXServer.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/ControlBars.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/InputDelivery.h"
#include "platform/window/Monitor.h"
#include "platform/window/PreTranslate.h"
#include "platform/window/NormalRect.h"
#include "platform/window/SystemServices.h"
#include "platform/window/UiContext.h"
#include "platform/window/CWinApp.h"

namespace ui::wx {

namespace {

// Draws the model of window (with its children) as the headless backend
// does, then puts the picture on the paint event's Cairo context: the
// picture on screen is the picture a headless test checks. What client
// contexts drew on the window since its model last changed is shown as it
// is, without painting the model again.
void PaintModelOnCairo(CWnd& window, cairo_t* cr) {
  cairo_surface_t* surface = ui::GetShownPicture(window.GetSafeHwnd());
  bool own = false;
  if (surface == nullptr) {
    surface = ui::PaintWindowPicture(window);
    own = true;
    ui::KeepShownPicture(window.GetSafeHwnd(), surface);
  }
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  if (own) cairo_surface_destroy(surface);
}

// A widget whose whole look is its model's drawing. A window made with
// WS_VSCROLL or WS_HSCROLL gets native scroll bars beside its client area
// while its model shows them, at the model's range, page and position; the
// user's scrolling reaches the model as WM_VSCROLL / WM_HSCROLL with the
// system's codes, so the window's own handler scrolls and sets the bar.
class CdcPaintedWindow : public wxWindow {
public:
  CdcPaintedWindow(wxWindow* parent, HWND handle, const wxRect& rect)
      : wxWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
        m_handle(handle) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CdcPaintedWindow::OnPaintEvent, this);
    // The model may set its bars at any moment without telling (and take
    // its scroll styles while it is being created): the bars follow it
    // when the loop is idle as well as on its changes.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
      e.Skip();
      SyncScrollBars();
    });
  }
  // Shows the model's standard scroll bars as they are now.
  void SyncScrollBars() {
    CWnd* window = CWnd::FromHandle(m_handle);
    if (window == nullptr || (window->GetStyle() & (WS_VSCROLL | WS_HSCROLL)) == 0) return;
    CRect outer, client;
    window->GetWindowRect(&outer);
    window->GetClientRect(&client);
    const bool vertical = (window->GetStyle() & WS_VSCROLL) != 0 && client.Width() < outer.Width();
    const bool horizontal = (window->GetStyle() & WS_HSCROLL) != 0 && client.Height() < outer.Height();
    SyncBar(*window, SB_VERT, vertical, wxRect(client.Width(), 0, outer.Width() - client.Width(), client.Height()));
    SyncBar(*window, SB_HORZ, horizontal, wxRect(0, client.Height(), client.Width(), outer.Height() - client.Height()));
  }
  wxScrollBar* ScrollBarOf(int bar) const { return bar == SB_VERT ? m_bars[1].get() : m_bars[0].get(); }

private:
  void SyncBar(CWnd& window, int bar, bool shown, const wxRect& place) {
    wxWeakRef<wxScrollBar>& widget = m_bars[bar == SB_VERT ? 1 : 0];
    if (!shown) {
      if (widget != nullptr && widget->IsShown()) widget->Hide();
      return;
    }
    if (widget == nullptr) {
      widget = new wxScrollBar(this, wxID_ANY, place.GetPosition(), place.GetSize(),
                               bar == SB_VERT ? wxSB_VERTICAL : wxSB_HORIZONTAL);
      BindBar(*widget, bar);
    }
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    window.GetScrollInfo(bar, &info, SIF_ALL);
    const int range = std::max(info.nMax - info.nMin + 1, 1);
    const int page = std::clamp(static_cast<int>(info.nPage), 1, range);
    const int position = std::clamp(info.nPos - info.nMin, 0, range - page);
    // A bar given less room than the toolkit's least for it (its arrows and
    // the slider's least length, as a narrow window's horizontal bar gets)
    // would be laid out below nothing: it stays hidden until it has room.
    const wxSize least = LeastBarSize(*widget, bar);
    if (place.width < least.x || place.height < least.y) {
      if (widget->IsShown()) widget->Hide();
      return;
    }
    if (widget->GetRect() != place) widget->SetSize(place);
    if (widget->GetRange() != range || widget->GetThumbSize() != page || widget->GetPageSize() != page ||
        widget->GetThumbPosition() != position)
      widget->SetScrollbar(position, page, range, page, true);
    if (!widget->IsShown()) widget->Show();
  }
  // The theme's least size of a bar, measured once on the first bar
  // without the size the toolkit asks for it (the size it was given).
  static wxSize LeastBarSize(wxScrollBar& widget, int bar) {
    static wxSize sizes[2] = {wxDefaultSize, wxDefaultSize};
    wxSize& size = sizes[bar == SB_VERT ? 1 : 0];
    if (size == wxDefaultSize) {
      GtkWidget* native = GTK_WIDGET(widget.GetHandle());
      int askedWidth = -1, askedHeight = -1;
      gtk_widget_get_size_request(native, &askedWidth, &askedHeight);
      gtk_widget_set_size_request(native, -1, -1);
      int width = 0, height = 0;
      gtk_widget_get_preferred_width(native, &width, nullptr);
      gtk_widget_get_preferred_height(native, &height, nullptr);
      gtk_widget_set_size_request(native, askedWidth, askedHeight);
      size = wxSize(width, height);
    }
    return size;
  }
  void BindBar(wxScrollBar& widget, int bar) {
    const HWND handle = m_handle;
    const UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    auto send = [this, handle, bar, message](UINT code) {
      return [this, handle, bar, message, code](wxScrollEvent& e) {
        CWnd* window = CWnd::FromHandle(handle);
        if (window == nullptr) return;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        window->GetScrollInfo(bar, &info, SIF_ALL);
        const int position = e.GetPosition() + info.nMin;
        if (code == SB_THUMBTRACK) {
          info.fMask = SIF_TRACKPOS;
          info.nTrackPos = position;
          window->SetScrollInfo(bar, &info, FALSE);
        }
        window->SendMessage(message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(std::max(position, 0))), 0);
        // The handler may have refused or clamped the move: show where the
        // model is.
        SyncScrollBars();
      };
    };
    widget.Bind(wxEVT_SCROLL_LINEUP, send(SB_LINEUP));
    widget.Bind(wxEVT_SCROLL_LINEDOWN, send(SB_LINEDOWN));
    widget.Bind(wxEVT_SCROLL_PAGEUP, send(SB_PAGEUP));
    widget.Bind(wxEVT_SCROLL_PAGEDOWN, send(SB_PAGEDOWN));
    widget.Bind(wxEVT_SCROLL_THUMBTRACK, send(SB_THUMBTRACK));
    widget.Bind(wxEVT_SCROLL_THUMBRELEASE, send(SB_THUMBPOSITION));
    widget.Bind(wxEVT_SCROLL_TOP, send(SB_TOP));
    widget.Bind(wxEVT_SCROLL_BOTTOM, send(SB_BOTTOM));
  }
  void OnPaintEvent(wxPaintEvent&) {
    wxPaintDC native(this);
    CWnd* window = CWnd::FromHandle(m_handle);
    auto* cr = static_cast<cairo_t*>(native.GetImpl()->GetCairoContext());
    if (window == nullptr || cr == nullptr) return;
    PaintModelOnCairo(*window, cr);
    CRect outer, client;
    window->GetWindowRect(&outer);
    window->GetClientRect(&client);
    const bool vertical = (window->GetStyle() & WS_VSCROLL) != 0 && client.Width() < outer.Width();
    const bool horizontal = (window->GetStyle() & WS_HSCROLL) != 0 && client.Height() < outer.Height();
    if (vertical || horizontal) {
      // The bands of the model's bars outside its client area: the square
      // where two bars meet, and a bar too short for the theme's least that
      // stays hidden, are the window's face. The model's picture covers the
      // whole window and leaves them unpainted (black on screen), so they
      // are filled after the picture; the shown bars lie over the rest.
      const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
      cairo_save(cr);
      if (vertical) cairo_rectangle(cr, client.Width(), 0, outer.Width() - client.Width(), outer.Height());
      if (horizontal) cairo_rectangle(cr, 0, client.Height(), outer.Width(), outer.Height() - client.Height());
      cairo_set_source_rgb(cr, face.Red() / 255.0, face.Green() / 255.0, face.Blue() / 255.0);
      cairo_fill(cr);
      cairo_restore(cr);
    }
  }
  HWND m_handle;
  wxWeakRef<wxScrollBar> m_bars[2];
};

}  // namespace

UINT WxKeyToVirtualKey(int code) {
  switch (code) {
    case WXK_BACK: return VK_BACK;
    case WXK_TAB: return VK_TAB;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return VK_RETURN;
    case WXK_SHIFT: return VK_SHIFT;
    case WXK_CONTROL: return VK_CONTROL;
    case WXK_ESCAPE: return VK_ESCAPE;
    case WXK_SPACE: return VK_SPACE;
    case WXK_END:
    case WXK_NUMPAD_END: return VK_END;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: return VK_HOME;
    case WXK_PAGEUP: return 0x21;    // VK_PRIOR
    case WXK_PAGEDOWN: return 0x22;  // VK_NEXT
    case WXK_LEFT: return VK_LEFT;
    case WXK_UP: return VK_UP;
    case WXK_RIGHT: return VK_RIGHT;
    case WXK_DOWN: return VK_DOWN;
    case WXK_INSERT: return VK_INSERT;
    case WXK_DELETE: return VK_DELETE;
    default: break;
  }
  // VK_F1 to VK_F12 follow each other as the toolkit's codes do.
  if (code >= WXK_F1 && code <= WXK_F12) return static_cast<UINT>(0x70 + (code - WXK_F1));
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return static_cast<UINT>(code);
  return 0;
}

wxRect ModelRectToWx(const CRect& r) { return wxRect(r.left, r.top, std::max(r.Width(), 1), std::max(r.Height(), 1)); }

bool ChangesModelPicture(Change change) {
  switch (change) {
    case Change::Text:
    case Change::Style:
    case Change::Items:
    case Change::Selection:
    case Change::Check:
    case Change::Overlay:
      return true;
    default:
      return false;
  }
}

wxWindow* MakeCdcPaintedWindow(wxWindow* parent, HWND handle, const wxRect& rect) {
  return new CdcPaintedWindow(parent, handle, rect);
}

namespace {

// A close asked for while the program waits for the web engine (the idle
// pass asks a report page for its commands' states) comes once the wait
// is over: closing destroys the page's view, which the waiting code is
// still working in.
void CloseModelAfterEngineWaits(HWND handle) {
  AfterEngineWaits([handle] {
    // Run from the loop, which may be turning inside another wait.
    if (WaitingForEngine()) return CloseModelAfterEngineWaits(handle);
    if (CWnd* model = CWnd::FromHandle(handle)) model->SendMessage(WM_CLOSE);
  });
}

}  // namespace

namespace {
constexpr const char* kKeptUsableKey = "oz-kept-usable-beside-modals";
}  // namespace

void KeepUsableBesideModalDialogs(wxTopLevelWindow* top, HWND handle) {
  GtkWidget* widget = top != nullptr ? top->GetHandle() : nullptr;
  if (widget == nullptr || !GTK_IS_WINDOW(widget)) return;
  // A modal dialog's grab holds only the windows of its own window group:
  // in a group of its own the window keeps its clicks and its close box.
  GtkWindowGroup* group = gtk_window_group_new();
  gtk_window_group_add_window(group, GTK_WINDOW(widget));
  g_object_unref(group);
  g_object_set_data(G_OBJECT(widget), kKeptUsableKey, handle);
}

void EnableWindowsKeptUsable(const wxWindow* modal) {
  for (wxWindow* w : wxTopLevelWindows) {
    GtkWidget* widget = w != modal ? w->GetHandle() : nullptr;
    if (widget == nullptr || w->IsEnabled() || w->IsBeingDeleted()) continue;
    auto handle = static_cast<HWND>(g_object_get_data(G_OBJECT(widget), kKeptUsableKey));
    CWnd* model = handle != nullptr ? CWnd::FromHandle(handle) : nullptr;
    // A window the model disabled (the dialog's owner) stays disabled.
    if (model != nullptr && model->IsWindowEnabled()) w->Enable();
  }
}

namespace {

// The window's X window was destroyed by another client while the program
// still used it. The toolkit would destroy the widget under the toolkit
// layer's feet; it is kept (its native window is gone, so nothing of it
// reaches the server any more) and the model hears of it instead: the
// main window's loss ends the program's session, another window is closed
// as by its close box.
gboolean OnDestroyedOnServer(GtkWidget*, GdkEvent*, gpointer data) {
  const auto handle = static_cast<HWND>(data);
  CWnd* model = CWnd::FromHandle(handle);
  if (model == nullptr) return FALSE;
  if (model == AfxGetMainWnd()) {
    LetEveryErrorPass();
    model->PostMessage(WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
  } else {
    model->PostMessage(WM_CLOSE);
  }
  return TRUE;
}

}  // namespace

void SendCloseToModel(wxTopLevelWindow* top, HWND handle) {
  if (GtkWidget* widget = top->GetHandle(); widget != nullptr)
    g_signal_connect(widget, "destroy-event", G_CALLBACK(OnDestroyedOnServer), handle);
  top->Bind(wxEVT_CLOSE_WINDOW, [handle](wxCloseEvent& e) {
    CWnd* model = CWnd::FromHandle(handle);
    if (model == nullptr) {
      e.Skip();
      return;
    }
    if (e.CanVeto()) e.Veto();
    if (WaitingForEngine()) return CloseModelAfterEngineWaits(handle);
    model->SendMessage(WM_CLOSE);
  });
}

// A wizard has no OK: Return presses Finish where the page shows it, else
// Next, as a desktop assistant does.
static UINT WizardDefaultButton(CWnd& sheet) {
  CWnd* finish = sheet.GetDlgItem(ID_WIZFINISH);
  return finish != nullptr && (finish->GetStyle() & WS_VISIBLE) != 0 ? ID_WIZFINISH : ID_WIZNEXT;
}

// The letter a caption marks with "&" (lower case), or 0; "&&" shows an "&".
static char MnemonicOf(const CString& caption) {
  const std::string text(caption.GetString());
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

// Alt and a caption's marked letter, as in the desktop's dialogs: a button,
// check box or radio button is pressed; a label gives the focus to the
// control after it. Only what is shown and enabled takes the key.
static bool PressMnemonic(CWnd& parent, char letter) {
  const std::vector<CWnd*> children = parent.GetChildren();
  for (std::size_t i = 0; i < children.size(); ++i) {
    CWnd* child = children[i];
    if (child == nullptr || (child->GetStyle() & WS_VISIBLE) == 0 || !child->IsWindowEnabled()) continue;
    CString caption;
    child->GetWindowText(caption);
    auto* button = dynamic_cast<CButton*>(child);
    const bool label = dynamic_cast<CStatic*>(child) != nullptr || (button && button->GetButtonStyle() == BS_GROUPBOX);
    if ((button || label) && MnemonicOf(caption) == letter) {
      if (!label) {
        child->SetFocus();
        child->SendMessage(BM_CLICK);
        return true;
      }
      for (std::size_t j = i + 1; j < children.size(); ++j) {
        CWnd* next = children[j];
        if (next && (next->GetStyle() & (WS_VISIBLE | WS_TABSTOP)) == (WS_VISIBLE | WS_TABSTOP) &&
            next->IsWindowEnabled()) {
          next->SetFocus();
          return true;
        }
      }
      return false;
    }
    if (PressMnemonic(*child, letter)) return true;
  }
  return false;
}

// Escape and Return do in a dialog what they do in the toolkit's own:
// Escape is Cancel, Return the focused push button or else the default
// one; a multi-line edit keeps its Return. The dialog's own handlers of
// those commands decide, as for a click.
void OfferDialogKeys(wxTopLevelWindow* top, HWND dialog) {
  top->Bind(wxEVT_CHAR_HOOK, [dialog, top](wxKeyEvent& e) {
    const int code = e.GetKeyCode();
    CWnd* model = CWnd::FromHandle(dialog);
    const bool escape = code == WXK_ESCAPE, enter = code == WXK_RETURN || code == WXK_NUMPAD_ENTER;
    if (model != nullptr && e.GetModifiers() == wxMOD_ALT && code > 0 && code < 128 && std::isalnum(code) &&
        PressMnemonic(*model, static_cast<char>(std::tolower(code)))) {
      Context::Get().PumpPosted();
      return;
    }
    // F1 asks for help about the dialog, as in the desktop's dialogs: the
    // program's main window answers the help command (ID_HELP) for the
    // dialog that holds the focus.
    if (model != nullptr && code == WXK_F1 && !e.HasAnyModifiers()) {
      constexpr UINT kHelpCommand = 0xE146;
      if (CWnd* main = AfxGetMainWnd(); main != nullptr && main != model) {
        main->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(kHelpCommand), 0), 0);
        Context::Get().PumpPosted();
      }
      return;
    }
    // Tab and Shift+Tab go through the dialog's controls, its pages' too:
    // the controls are drawn by their models, which keep the focus.
    if (model != nullptr && code == WXK_TAB && (e.GetModifiers() & ~wxMOD_SHIFT) == 0) {
      CWnd* focus = CWnd::FromHandle(Context::Get().GetFocus());
      bool inside = focus == nullptr;
      for (CWnd* w = focus; w != nullptr && !inside; w = w->GetParent()) inside = w == model;
      if (inside) {
        MoveDialogFocusByTab(*model, e.ShiftDown());
        // The toolkit's own widgets (a drop-down list) draw their focus
        // ring only once the window knows the keys are moving the focus,
        // which it learns from its own Tab handling: the model's Tab tells it.
        if (GtkWidget* window = static_cast<GtkWidget*>(top->GetHandle()); window != nullptr && GTK_IS_WINDOW(window))
          gtk_window_set_focus_visible(GTK_WINDOW(window), TRUE);
        Context::Get().PumpPosted();
        return;
      }
    }
    if (model == nullptr || e.HasAnyModifiers() || (!escape && !enter)) {
      e.Skip();
      return;
    }
    // An item's editor of a property grid ends its edit on Return (the
    // value kept) and Escape (the value dropped); the dialog stays.
    if (ToolkitGridEditorHasKey(dynamic_cast<wxWindow*>(e.GetEventObject()), escape)) {
      if (enter) e.Skip();
      return;
    }
    // The focused control and its parents inside the dialog see the key
    // first, as they would before the dialog's own keys: a box editing a
    // label in place ends its edit on Return and Escape.
    if (CWnd* focus = CWnd::FromHandle(Context::Get().GetFocus())) {
      MSG message{};
      message.hwnd = focus->GetSafeHwnd();
      message.message = WM_KEYDOWN;
      message.wParam = escape ? VK_ESCAPE : VK_RETURN;
      message.lParam = 1;
      for (CWnd* w = focus; w != nullptr && w != model; w = w->GetParent())
        if (w->PreTranslateMessage(&message)) {
          Context::Get().PumpPosted();
          return;
        }
    }
    UINT id = IDCANCEL;
    if (enter) {
      CWnd* focus = CWnd::FromHandle(Context::Get().GetFocus());
      const auto* button = dynamic_cast<CButton*>(focus);
      if (dynamic_cast<CEdit*>(focus) != nullptr && (focus->GetStyle() & ES_MULTILINE) != 0) {
        e.Skip();
        return;
      }
      if (button != nullptr && (button->GetButtonStyle() == BS_PUSHBUTTON || button->GetButtonStyle() == BS_DEFPUSHBUTTON))
        id = static_cast<UINT>(focus->GetDlgCtrlID());
      else if (const auto* d = dynamic_cast<CDialog*>(model))
        id = d->GetDefID();
      else if (const auto* sheet = dynamic_cast<CPropertySheet*>(model); sheet != nullptr && sheet->IsWizard())
        id = WizardDefaultButton(*model);
      else
        id = IDOK;
    }
    // A disabled button takes no key; a Cancel the dialog hides (one whose
    // Close ends it) still takes Escape, as a desktop dialog closes on it.
    CWnd* control = model->GetDlgItem(static_cast<int>(id));
    if (control != nullptr && (!control->IsWindowEnabled() || (enter && (control->GetStyle() & WS_VISIBLE) == 0)))
      return;
    if (control == nullptr && enter) {
      e.Skip();
      return;
    }
    model->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                       control != nullptr ? reinterpret_cast<LPARAM>(control->GetSafeHwnd()) : 0);
    Context::Get().PumpPosted();
  });
}

UINT WxMouseKeyFlags(const wxMouseEvent& e) {
  UINT flags = 0;
  if (e.LeftIsDown()) flags |= MK_LBUTTON;
  if (e.RightIsDown()) flags |= MK_RBUTTON;
  if (e.ShiftDown()) flags |= MK_SHIFT;
  if (e.ControlDown()) flags |= MK_CONTROL;
  if (e.MiddleIsDown()) flags |= MK_MBUTTON;
  if (e.Aux1IsDown()) flags |= MK_XBUTTON1;
  if (e.Aux2IsDown()) flags |= MK_XBUTTON2;
  return flags;
}

namespace {

UINT MouseKeyFlags(const wxMouseEvent& e) { return WxMouseKeyFlags(e); }

wxWeakRef<wxWindow> g_pressedWidget;

// The frame the window manager put round the last dialog shown (its client
// area's offset from the frame's corner): where a dialog not yet shown
// goes so that its client area lands at its model's point.
wxPoint g_dialogClientOffset(0, 0);

// ---- peers ----

// A top-level popup without a caption (a colour picker's grid, a tree
// combo's drop-down, a fly-by or info tip): drawn as the desktop's menus
// and drop-downs are, without a frame and where the program puts it.
bool IsBorderlessPopup(const CWnd& window) {
  const DWORD style = window.GetStyle();
  return (style & WS_POPUP) != 0 && (style & WS_CAPTION) != WS_CAPTION;
}

// The widget that popups of the program hang from: GTK wants a parent for
// them, which keeps them above it.
wxWindow* BorderlessPopupParent() { return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr; }

// Every window without a native counterpart of its own.
class PaintedPeer : public WxPeer {
public:
  using WxPeer::WxPeer;

protected:
  void Create(CWnd& window) override {
    wxWindow* parent = ParentWidgetOf(window);
    if (parent == nullptr && IsBorderlessPopup(window)) {
      // Borderless, at its own screen place, above the program's windows;
      // the window manager neither frames nor moves it.
      auto* popup = new wxPopupWindow(BorderlessPopupParent(), wxBORDER_NONE);
      m_popupTop = popup;
      parent = popup;
      // A grab asked for before the popup was mapped is taken once it is.
      g_signal_connect(popup->GetHandle(), "map-event", G_CALLBACK(OnPopupMapped), this);
    } else if (parent == nullptr) {
      // A top-level window of no frame kind (a popup): give it a frame.
      CString title;
      window.GetWindowText(title);
      auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(title.str()));
      m_top = frame;
      parent = frame;
      // Such a window (the help window) is one of its own: its close box is
      // the model's WM_CLOSE, and a modal dialog leaves it usable.
      SendCloseToModel(frame, m_handle);
      KeepUsableBesideModalDialogs(frame, m_handle);
    }
    CRect r = window.GetRectInParent();
    const bool topLevel = m_top || m_popupTop;
    auto* w = new CdcPaintedWindow(parent, m_handle, topLevel ? wxRect(0, 0, r.Width(), r.Height()) : ModelRectToWx(r));
    m_widget = w;
    if (m_top) {
      m_top->SetClientSize(std::max(r.Width(), 1), std::max(r.Height(), 1));
      m_top->Move(r.left, r.top);
    }
    if (m_popupTop) m_popupTop->SetSize(r.left, r.top, std::max(r.Width(), 1), std::max(r.Height(), 1));
    w->Show((window.GetStyle() & WS_VISIBLE) != 0);
    if (m_top) m_top->Show((window.GetStyle() & WS_VISIBLE) != 0);
    if (m_popupTop) m_popupTop->Show((window.GetStyle() & WS_VISIBLE) != 0);
    w->Enable(window.IsWindowEnabled() != FALSE);
    RouteInput(w);
  }
  void Apply(CWnd& window, Change change) override {
    if (m_top && change == Change::Visible) m_top->Show(window.IsWindowVisible() != FALSE);
    // The frame given to such a window carries its caption: a caption set
    // after creation (a help window named once its book is read) shows there.
    if (m_top && change == Change::Text) {
      CString title;
      window.GetWindowText(title);
      m_top->SetTitle(wxString::FromUTF8(title.str()));
    }
    if (m_top && change == Change::Rect) {
      CRect r = window.GetRectInParent();
      m_top->SetClientSize(std::max(r.Width(), 1), std::max(r.Height(), 1));
      if (m_widget) m_widget->SetSize(0, 0, std::max(r.Width(), 1), std::max(r.Height(), 1));
      return;
    }
    if (m_popupTop && change == Change::Visible) {
      const bool shown = window.IsWindowVisible() != FALSE;
      if (!shown) ReleaseKeyboard();
      m_popupTop->Show(shown);
    }
    if (m_popupTop && change == Change::Rect) {
      const CRect r = window.GetRectInParent();  // the screen's coordinates
      m_popupTop->SetSize(r.left, r.top, std::max(r.Width(), 1), std::max(r.Height(), 1));
      if (m_widget) m_widget->SetSize(0, 0, std::max(r.Width(), 1), std::max(r.Height(), 1));
      return;
    }
    WxPeer::Apply(window, change);
    // A popup that holds the mouse (a colour grid open under its button)
    // takes the keys as well, as the desktop's menus do while they are up:
    // the arrows, Return and Escape are its own; the window behind it,
    // though modal, gives it the input.
    if (m_popupTop && change == Change::Capture) {
      if (Context::Get().GetCapture() == m_handle)
        TakeKeyboard();
      else
        ReleaseKeyboard();
    }
    if (ChangesModelPicture(change) && m_widget) m_widget->Refresh(false);
    if (change == Change::Invalidate || change == Change::Rect || change == Change::Style)
      if (auto* painted = dynamic_cast<CdcPaintedWindow*>(m_widget.get())) painted->SyncScrollBars();
  }
  void DestroyWidget() override {
    ReleaseKeyboard();
    if (m_popupTop) g_signal_handlers_disconnect_by_data(m_popupTop->GetHandle(), this);
    SilenceWidgets(m_top);
    SilenceWidgets(m_popupTop);
    WxPeer::DestroyWidget();
    if (m_top) m_top->Destroy();
    m_top = nullptr;
    // The popup may be handling the very key or click that ended it (the
    // colour grid's Escape): it goes once that event is over.
    if (m_popupTop) {
      m_popupTop->Hide();
      wxTheApp->ScheduleForDestruction(m_popupTop);
    }
    m_popupTop = nullptr;
  }

private:
  void TakeKeyboard() {
    m_keysWanted = true;
    if (!m_popupTop || !m_widget) return;
    GtkWidget* top = static_cast<GtkWidget*>(m_popupTop->GetHandle());
    // The toolkit gives a modal dialog's input to the dialog alone; the
    // popup's grab comes after it and wins while it lasts.
    if (!m_grabAdded) {
      gtk_grab_add(top);
      m_grabAdded = true;
    }
    GdkWindow* gdkWindow = gtk_widget_get_window(top);
    if (!m_keyboardGrabbed && gdkWindow != nullptr && gdk_window_is_viewable(gdkWindow)) {
      GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gdkWindow));
      m_keyboardGrabbed = gdk_seat_grab(seat, gdkWindow, GDK_SEAT_CAPABILITY_KEYBOARD, TRUE, nullptr, nullptr,
                                        nullptr, nullptr) == GDK_GRAB_SUCCESS;
    }
    // The keys the grab brings go to the popup's focused widget.
    if (wxWindow::FindFocus() != m_widget) m_widget->SetFocus();
  }
  void ReleaseKeyboard() {
    m_keysWanted = false;
    if (!m_popupTop) return;
    GtkWidget* top = static_cast<GtkWidget*>(m_popupTop->GetHandle());
    if (m_grabAdded) {
      gtk_grab_remove(top);
      m_grabAdded = false;
    }
    if (m_keyboardGrabbed) {
      m_keyboardGrabbed = false;
      GdkDisplay* display = gtk_widget_get_display(top);
      if (GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display)))
        if (gdk_display_device_is_grabbed(display, keyboard)) {
          G_GNUC_BEGIN_IGNORE_DEPRECATIONS
          gdk_device_ungrab(keyboard, GDK_CURRENT_TIME);
          G_GNUC_END_IGNORE_DEPRECATIONS
        }
    }
  }
  static gboolean OnPopupMapped(GtkWidget*, GdkEvent*, gpointer self) {
    auto* peer = static_cast<PaintedPeer*>(self);
    if (peer->m_keysWanted && !peer->m_keyboardGrabbed) peer->TakeKeyboard();
    return FALSE;
  }

  wxWeakRef<wxFrame> m_top;
  wxWeakRef<wxPopupWindow> m_popupTop;
  bool m_keysWanted = false;
  bool m_grabAdded = false;
  bool m_keyboardGrabbed = false;
};

// While the frame's notebook regroups its pages, the page changes it makes
// are its own, not the user's: no child is activated or closed by them.
bool g_regroupingTabs = false;

// Frames and dialogs: a top-level window with a panel for the children, or
// for an MDI frame an AUI notebook whose pages are the MDI children; an MDI
// child is such a page.
class FramePeer : public WxPeer {
public:
  using WxPeer::WxPeer;
  wxWindow* ChildParent() const override { return m_client ? m_client.get() : m_widget.get(); }
  wxAuiNotebook* Notebook() const { return m_notebook; }

protected:
  void Create(CWnd& window) override {
    const CRect r = window.GetRectInParent();
    const wxString title = wxString::FromUTF8(GetText(window));
    if (auto* child = dynamic_cast<CMDIChildWnd*>(&window)) {
      CWnd* frameWnd = child->GetParent();
      auto* framePeer = dynamic_cast<FramePeer*>(WxPeer::Of(frameWnd));
      if (framePeer != nullptr && framePeer->Notebook() != nullptr) {
        m_book = framePeer->Notebook();
        auto* page = new wxPanel(m_book, wxID_ANY);
        m_widget = page;
        m_client = page;
        m_applying = true;
        m_book->AddPage(page, title, false);
        m_applying = false;
        FollowClientSize(page);
        // The toolkit moves a page's window on the screen when it lays the
        // page out, which it does again when the page comes back into view
        // (the bars may have changed height while it was hidden): the model
        // takes the page's place each time.
        g_signal_connect(page->GetHandle(), "size-allocate", G_CALLBACK(OnPageAllocated), m_handle);
        g_signal_connect(page->GetHandle(), "map", G_CALLBACK(OnPageMapped), m_handle);
        // The page took the notebook's room while it was being added: the
        // model learns that size now, and once the notebook laid it out and
        // the frame's view exists, the frame lays its view out in it.
        SyncPageRect();
        page->CallAfter([this, handle = m_handle] {
          auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(handle));
          if (frame == nullptr) return;
          SyncPageRect();
          frame->RecalcLayout();
        });
        RouteInput(page);
        return;
      }
    }
    wxWindow* owner = window.GetParent() ? ParentWidgetOf(window) : nullptr;
    // A dialog belongs to its owner's window: it stays above it and goes
    // with it, so a modeless dialog that is only hidden (a settings window
    // kept for the next showing) does not keep the program running after
    // its main window closed.
    if (owner == nullptr && window.GetWidgetKind() == WidgetKind::Dialog && window.GetOwner() != nullptr)
      if (WxPeer* ownerPeer = WxPeer::Of(window.GetOwner())) owner = ownerPeer->Widget();
    if (owner != nullptr) owner = wxGetTopLevelParent(owner);
    wxTopLevelWindow* top = nullptr;
    if (window.GetWidgetKind() == WidgetKind::Dialog)
      top = new wxDialog(owner, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    else
      top = new wxFrame(owner, wxID_ANY, title);
    m_widget = top;
    ShowIcons(window, *top);
    if (owner == nullptr && window.GetWidgetKind() != WidgetKind::Dialog && dynamic_cast<CMDIFrameWnd*>(&window) == nullptr)
      KeepUsableBesideModalDialogs(top, m_handle);
    if (dynamic_cast<CMDIFrameWnd*>(&window) != nullptr) {
      m_notebook = new wxAuiNotebook(top, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS);
      m_client = m_notebook.get();
      m_notebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &FramePeer::OnPageChanged, this);
      m_notebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &FramePeer::OnPageClose, this);
      // The notebook moves in the frame when the ribbon grows or shrinks
      // (its tab row comes or goes with the active child) or a docked pane
      // comes: its pages' windows go with it on the screen.
      g_signal_connect(m_notebook->GetHandle(), "size-allocate", G_CALLBACK(OnNotebookAllocated), m_handle);
      FollowPlace(top);
    } else {
      auto* panel = new wxPanel(top, wxID_ANY);
      m_client = panel;
      RouteInput(panel);
      FollowClientSize(panel);
      // A property sheet draws its tab row itself, between its pages and
      // its button row: its panel shows the model's picture under them.
      if (dynamic_cast<CPropertySheet*>(&window) != nullptr) PaintModelOn(panel);
      else if (window.GetWidgetKind() == WidgetKind::Dialog) ShowDialogGround(panel);
      if (window.GetWidgetKind() == WidgetKind::Dialog) FollowScreenOrigin(top, panel);
    }
    m_applying = true;
    top->SetClientSize(std::max(r.Width(), 1), std::max(r.Height(), 1));
    // Where the model has not placed a dialog yet (its template's corner),
    // the window manager places it: a move to the toolkit's own starting
    // point asks for nothing.
    top->Move(r.left, r.top);
    m_placedAt = wxPoint(r.left, r.top);
    m_applying = false;
    SendCloseToModel(top, m_handle);
    FollowCloseBox(window);
    if (window.GetWidgetKind() != WidgetKind::Dialog) FollowClientOffset(top);
    if (window.GetWidgetKind() != WidgetKind::Dialog) OfferKeysFirst(top);
    else OfferDialogKeys(top, m_handle);
    top->Show((window.GetStyle() & WS_VISIBLE) != 0);
  }

  void Apply(CWnd& window, Change change) override {
    if (m_book) {
      const int index = m_book->GetPageIndex(m_widget);
      if (change == Change::Text && index != wxNOT_FOUND) m_book->SetPageText(index, wxString::FromUTF8(GetText(window)));
      // A hidden child leaves the notebook (its page and tab go) and comes
      // back as a page when shown again; a page takes the notebook's place.
      if (change == Change::Visible && m_widget) {
        const bool shown = (window.GetStyle() & WS_VISIBLE) != 0;
        m_applying = true;
        if (!shown && index != wxNOT_FOUND) {
          m_book->RemovePage(static_cast<size_t>(index));
          m_widget->Hide();
        } else if (shown && index == wxNOT_FOUND) {
          m_book->AddPage(m_widget, wxString::FromUTF8(GetText(window)), false);
        }
        m_applying = false;
        return;
      }
      // The page's place is the notebook's: a child frame the program moved
      // itself goes back to the place the screen shows, once the move the
      // model is making has ended.
      if (change == Change::Rect && !m_applying) TakePageRectLater();
      if (change == Change::Rect || change == Change::Visible) return;
      if (change == Change::Invalidate && m_widget) m_widget->Refresh(false);
      return;
    }
    if (change == Change::Selection && m_notebook) {
      ShowActiveChild();
      return;
    }
    if (change == Change::Text) {
      if (auto* top = dynamic_cast<wxTopLevelWindow*>(m_widget.get())) top->SetTitle(wxString::FromUTF8(GetText(window)));
      return;
    }
    if (change == Change::Style) {
      FollowCloseBox(window);
      FollowTaskbarButton(window);
      FollowVisibleBit(window);
    }
    if (change == Change::Activate) {
      if (auto* top = dynamic_cast<wxTopLevelWindow*>(m_widget.get()); top != nullptr && top->IsShown()) top->Raise();
      return;
    }
    if (change == Change::Icon) {
      if (auto* top = dynamic_cast<wxTopLevelWindow*>(m_widget.get())) ShowIcons(window, *top);
      return;
    }
    if (change == Change::Visible || change == Change::Style) {
      // Maximised before it shows, so that it comes up at its full size
      // (and its status bar is drawn at that width only).
      auto* top = dynamic_cast<wxTopLevelWindow*>(m_widget.get());
      const bool zoomed = window.IsZoomed() != FALSE;
      if (top != nullptr && !m_applying && zoomed != top->IsMaximized() && (zoomed || top->IsShown())) {
        m_applying = true;
        m_zoomAsked = true;
        top->Maximize(zoomed);
        m_applying = false;
      }
    }
    if (change == Change::Rect) {
      // A place the model took from the window is not sent back to it: the
      // window manager has given it that place already, and setting it again
      // would put the toolkit's size ahead of its layout until the next
      // one, so that a configure event coming between is read wrongly.
      if (m_applying) return;
      if (auto* top = dynamic_cast<wxTopLevelWindow*>(m_widget.get())) {
        const CRect r = window.GetRectInParent();
        m_applying = true;
        top->SetClientSize(std::max(r.Width(), 1), std::max(r.Height(), 1));
        if (wxPoint(r.left, r.top) != m_placedAt) {
          if (m_followsOrigin)
            MoveFrameForClient(*top, wxPoint(r.left, r.top));
          else
            top->Move(r.left, r.top);
        }
        m_placedAt = wxPoint(r.left, r.top);
        m_applying = false;
      }
      return;
    }
    WxPeer::Apply(window, change);
    if (m_paintsModel && m_client != nullptr && (change == Change::Invalidate || ChangesModelPicture(change)))
      m_client->Refresh(false);
  }

  // A dialog without a system menu has no close box (a question whose only
  // ways out are its answers takes it away while it is shown).
  void FollowCloseBox(CWnd& window) {
    if (window.GetWidgetKind() != WidgetKind::Dialog) return;
    auto* top = dynamic_cast<wxTopLevelWindow*>(m_widget.get());
    if (top == nullptr) return;
    const bool closeBox = (window.GetStyle() & WS_SYSMENU) != 0;
    // The toolkit's own flag tells the window manager; GTK's keeps the
    // window's state readable and survives the window's next realisation.
    top->EnableCloseButton(closeBox);
    if (GtkWidget* widget = top->GetHandle(); widget != nullptr && GTK_IS_WINDOW(widget))
      gtk_window_set_deletable(GTK_WINDOW(widget), closeBox ? TRUE : FALSE);
  }

  // A frame the program gave an owner (to take it into the tray) has no
  // button in the task bar; without one it gets its button back.
  void FollowTaskbarButton(CWnd& window) {
    if (window.GetWidgetKind() == WidgetKind::Dialog || (window.GetStyle() & WS_CHILD) != 0) return;
    auto* top = dynamic_cast<wxTopLevelWindow*>(m_widget.get());
    if (top == nullptr) return;
    const gboolean owned = window.GetParent() != nullptr ? TRUE : FALSE;
    if (GtkWidget* widget = top->GetHandle(); widget != nullptr && GTK_IS_WINDOW(widget) &&
                                              gtk_window_get_skip_taskbar_hint(GTK_WINDOW(widget)) != owned)
      gtk_window_set_skip_taskbar_hint(GTK_WINDOW(widget), owned);
  }

  // A frame whose style bit was taken away or given back (the way into the
  // tray and out of it) leaves the screen or comes back, as a window of
  // that desktop does when it is drawn again.
  void FollowVisibleBit(CWnd& window) {
    if (window.GetWidgetKind() == WidgetKind::Dialog || (window.GetStyle() & WS_CHILD) != 0) return;
    auto* top = dynamic_cast<wxTopLevelWindow*>(m_widget.get());
    const bool visible = (window.GetStyle() & WS_VISIBLE) != 0;
    if (top != nullptr && top->IsShown() != visible) top->Show(visible);
  }

  void DestroyWidget() override {
    if (m_book && m_widget) {
      const int index = m_book->GetPageIndex(m_widget);
      if (index != wxNOT_FOUND) {
        m_applying = true;
        m_book->RemovePage(static_cast<size_t>(index));
        m_applying = false;
      }
      SilenceWidgets(m_widget);
      m_widget->Hide();
      wxTheApp->ScheduleForDestruction(m_widget.get());
      m_widget = nullptr;
      return;
    }
    WxPeer::DestroyWidget();
  }

private:
  static std::string GetText(CWnd& window) {
    CString text;
    window.GetWindowText(text);
    return text.str();
  }
  // A dialog that gives itself a ground of its own (a white About box) shows
  // it between its controls; the others keep the theme's.
  void ShowDialogGround(wxWindow* client) {
    const HWND handle = m_handle;
    client->Bind(wxEVT_PAINT, [client, handle](wxPaintEvent& e) {
      CWnd* model = CWnd::FromHandle(handle);
      COLORREF ground = 0;
      if (model == nullptr || !ui::AskDialogGround(*model, ground)) return e.Skip();
      wxPaintDC native(client);
      native.SetBackground(wxBrush(wxColour(GetRValue(ground), GetGValue(ground), GetBValue(ground))));
      native.Clear();
    });
  }
  void PaintModelOn(wxWindow* client) {
    m_paintsModel = true;
    client->SetBackgroundStyle(wxBG_STYLE_PAINT);
    const HWND handle = m_handle;
    client->Bind(wxEVT_PAINT, [client, handle](wxPaintEvent&) {
      wxPaintDC native(client);
      CWnd* model = CWnd::FromHandle(handle);
      auto* cr = static_cast<cairo_t*>(native.GetImpl()->GetCairoContext());
      if (model != nullptr && cr != nullptr) PaintModelOnCairo(*model, cr);
    });
  }
  // The window's big and small icons in its frame; without either the
  // window manager's own (the desktop entry's) stays.
  static void ShowIcons(CWnd& window, wxTopLevelWindow& top) {
    wxIconBundle icons;
    for (const BOOL big : {BOOL(TRUE), BOOL(FALSE)})
      if (HICON icon = window.GetIcon(big)) {
        const wxIcon shown = ToWxIcon(icon);
        if (shown.IsOk()) icons.AddIcon(shown);
      }
    if (!icons.IsEmpty()) top.SetIcons(icons);
  }
  // Key combinations (with Ctrl or Alt, the function keys and Escape) go through
  // the models' pre-translation first, from the focused window up to the
  // frame, as the message loop offers them: the frame's accelerators and
  // the ribbon's keys act wherever the focus is. What nobody takes goes on
  // to the focused widget.
  void OfferKeysFirst(wxTopLevelWindow* top) {
    const HWND frame = m_handle;
    // A frame made active with none of its widgets focused is given its
    // first one, so that Tab and the keys of a text field start there. A
    // frame made active by a click is left to the click, which would lose
    // its press to a focus change; one made active while a modal dialog
    // still holds it (the box has just gone) keeps its focus for when the
    // dialog lets it go.
    top->Bind(wxEVT_ACTIVATE, [top](wxActivateEvent& e) {
      e.Skip();
      if (!e.GetActive() || top->GetHandle() == nullptr) return;
      if (wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY)) return;
      GtkWindow* window = GTK_WINDOW(top->GetHandle());
      if (!gtk_widget_is_sensitive(GTK_WIDGET(window))) return;
      if (!TakesKeys(gtk_window_get_focus(window))) FocusFirstWidget(window);
    });
    // The toolkit hands a key of the window to its focused widget only,
    // and drops it when there is none: after a modal box closed, a page
    // replaced the widget that had the focus, or the frame came up while
    // its widgets could not take the focus yet, the frame's keys were dead
    // until a click focused a widget. This runs before the toolkit's own
    // key handling of the window: a key that finds no widget to take it
    // focuses the first one that can and goes to it; with none, the
    // frame's route takes it here.
    g_signal_connect(top->GetHandle(), "event", G_CALLBACK(+[](GtkWidget* widget, GdkEvent* event, gpointer handle) -> gboolean {
                       if (event->type != GDK_KEY_PRESS) return FALSE;
                       GtkWindow* window = GTK_WINDOW(widget);
                       if (TakesKeys(gtk_window_get_focus(window))) return FALSE;
                       FocusFirstWidget(window);
                       if (TakesKeys(gtk_window_get_focus(window))) return FALSE;
                       const GdkEventKey& key = event->key;
                       const bool taken = OfferFrameKey(static_cast<HWND>(handle), GdkKeyToVirtualKey(key),
                                                        (key.state & GDK_CONTROL_MASK) != 0,
                                                        (key.state & GDK_SHIFT_MASK) != 0, (key.state & GDK_MOD1_MASK) != 0);
                       return taken ? TRUE : FALSE;
                     }),
                     frame);
    top->Bind(wxEVT_CHAR_HOOK, [frame](wxKeyEvent& e) {
      if (!OfferFrameKey(frame, WxKeyToVirtualKey(e.GetKeyCode()), e.ControlDown(), e.ShiftDown(), e.AltDown())) e.Skip();
    });
  }
  // A widget that the window's keys can go to: one that shows (a disabled
  // one hands them on to its parents).
  static bool TakesKeys(GtkWidget* focus) { return focus != nullptr && gtk_widget_get_mapped(focus); }
  // The window's first widget that takes the focus gets it; a stale focus
  // (a widget no longer shown) is dropped first, so that the search starts
  // at the window's start and not beside that widget.
  static void FocusFirstWidget(GtkWindow* window) {
    if (gtk_window_get_focus(window) != nullptr) gtk_window_set_focus(window, nullptr);
    gtk_widget_child_focus(GTK_WIDGET(window), GTK_DIR_TAB_FORWARD);
  }
  // The key's virtual-key code from the key it is on the keyboard (its
  // symbol without Shift, Ctrl or Alt), as the toolkit's key codes give it.
  static UINT GdkKeyToVirtualKey(const GdkEventKey& key) {
    guint plain = key.keyval;
    gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(gdk_window_get_display(key.window)),
                                        key.hardware_keycode, GdkModifierType(0), key.group, &plain, nullptr, nullptr,
                                        nullptr);
    plain = gdk_keyval_to_upper(plain);
    if ((plain >= '0' && plain <= '9') || (plain >= 'A' && plain <= 'Z')) return static_cast<UINT>(plain);
    if (plain >= GDK_KEY_F1 && plain <= GDK_KEY_F12) return static_cast<UINT>(0x70 + (plain - GDK_KEY_F1));
    switch (plain) {
      case GDK_KEY_Escape: return VK_ESCAPE;
      case GDK_KEY_Return:
      case GDK_KEY_KP_Enter: return VK_RETURN;
      case GDK_KEY_Tab: return VK_TAB;
      case GDK_KEY_BackSpace: return VK_BACK;
      case GDK_KEY_space: return VK_SPACE;
      case GDK_KEY_Delete: return VK_DELETE;
      case GDK_KEY_Insert: return VK_INSERT;
      case GDK_KEY_Home: return VK_HOME;
      case GDK_KEY_End: return VK_END;
      case GDK_KEY_Page_Up: return 0x21;    // VK_PRIOR
      case GDK_KEY_Page_Down: return 0x22;  // VK_NEXT
      case GDK_KEY_Left: return VK_LEFT;
      case GDK_KEY_Up: return VK_UP;
      case GDK_KEY_Right: return VK_RIGHT;
      case GDK_KEY_Down: return VK_DOWN;
      default: return 0;
    }
  }
  // A key of the frame through the models' pre-translation, from the
  // model's focused window when it lies in the frame, else from the frame;
  // true when a model took it. Only key combinations go this way (with
  // Ctrl or Alt, the function keys) and Escape: a tracked popup of the
  // command bars (it takes no focus) closes on it through the frame.
  static bool OfferFrameKey(HWND frame, UINT vk, bool control, bool shift, bool alt) {
    const bool function = vk >= 0x70 && vk <= 0x7B;
    if (vk == 0 || vk == VK_CONTROL || vk == VK_SHIFT || (!control && !alt && !function && vk != VK_ESCAPE)) return false;
    HWND target = frame;
    for (CWnd* w = CWnd::FromHandle(Context::Get().GetFocus()); w != nullptr; w = w->GetParent())
      if (w->GetSafeHwnd() == frame) {
        target = Context::Get().GetFocus();
        break;
      }
    MSG message;
    message.hwnd = target;
    message.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    message.wParam = vk;
    message.lParam = 1;
    // The modifiers as the key came, for the model's GetKeyState (the
    // focused widget's own handling of the key too).
    ui::SetKeyDown(VK_CONTROL, control);
    ui::SetKeyDown(VK_SHIFT, shift);
    ui::SetKeyDown(VK_MENU, alt);
    if (!WalkPreTranslateTree(frame, &message)) return false;
    Context::Get().PumpPosted();
    return true;
  }
  // A notebook page's place in the frame is the notebook's, below the bars
  // and the tab row: the model learns it as the page's offset from the
  // frame's own place, so that what the child frame places by its screen
  // rectangle (a right-click menu, a header's drop-down) opens where the
  // page shows and not by the bars' height above it. Only a page in view
  // has a place the screen shows; a hidden one's size is still the
  // notebook's, which the model lays the child frame out in.
  void SyncPageRect() {
    CWnd* model = CWnd::FromHandle(m_handle);
    if (model == nullptr || m_widget == nullptr || m_applying) return;
    const wxSize size = m_widget->GetSize();
    if (size.x <= 0 || size.y <= 0) return;
    CRect shown = model->GetRectInParent();
    shown.right = shown.left + size.x;
    shown.bottom = shown.top + size.y;
    if (gtk_widget_get_mapped(m_widget->GetHandle())) {
      // From the frame's client area, which the frame's model places on
      // the screen below its title bar.
      CPoint origin(0, 0);
      if (CWnd* parent = model->GetParent()) {
        if (auto* framePeer = dynamic_cast<FramePeer*>(WxPeer::Of(parent))) framePeer->TakeClientOffset();
        parent->ClientToScreen(&origin);
      }
      const wxPoint at = m_widget->GetScreenPosition() - wxPoint(origin.x, origin.y);
      shown = CRect(at.x, at.y, at.x + size.x, at.y + size.y);
    }
    if (model->GetRectInParent() == shown) return;
    m_applying = true;
    model->MoveWindow(&shown);
    m_applying = false;
  }
  void TakePageRectLater() {
    if (m_pageRectPending || m_widget == nullptr) return;
    m_pageRectPending = true;
    m_widget->CallAfter([handle = m_handle] {
      if (FramePeer* peer = PeerOfHandle(handle)) {
        peer->m_pageRectPending = false;
        peer->SyncPageRect();
      }
    });
  }
  // The pages' places after the notebook moved in the frame or the frame
  // on the screen.
  void SyncPagePlaces() {
    auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandle(m_handle));
    if (m_notebook == nullptr || frame == nullptr) return;
    for (CMDIChildWnd* child : frame->GetMDIChildren())
      if (auto* peer = dynamic_cast<FramePeer*>(WxPeer::Of(child)); peer != nullptr && peer->m_book) peer->SyncPageRect();
  }
  // After the toolkit's own handlers, which have moved the widget's window.
  static FramePeer* PeerOfHandle(gpointer handle) {
    auto* peer = dynamic_cast<FramePeer*>(WxPeer::Of(CWnd::FromHandle(static_cast<HWND>(handle))));
    return peer != nullptr && peer->m_widget != nullptr ? peer : nullptr;
  }
  static void OnPageAllocated(GtkWidget* widget, GdkRectangle*, gpointer handle) { OnPageMapped(widget, handle); }
  static void OnPageMapped(GtkWidget* widget, gpointer handle) {
    FramePeer* peer = PeerOfHandle(handle);
    if (peer != nullptr && peer->m_widget->GetHandle() == widget) peer->SyncPageRect();
  }
  static void OnNotebookAllocated(GtkWidget* widget, GdkRectangle*, gpointer handle) {
    FramePeer* peer = PeerOfHandle(handle);
    if (peer != nullptr && peer->m_notebook != nullptr && peer->m_notebook->GetHandle() == widget) peer->SyncPagePlaces();
  }
  // A user's resize reaches the model, whose anchors move the children.
  void FollowClientSize(wxWindow* client) {
    const HWND handle = m_handle;
    client->Bind(wxEVT_SIZE, [this, handle](wxSizeEvent& e) {
      e.Skip();
      CWnd* model = CWnd::FromHandle(handle);
      if (model == nullptr || m_applying) return;
      if (m_book) {
        SyncPageRect();
        return;
      }
      const CRect r = model->GetRectInParent();
      const wxSize size = e.GetSize();
      if (size.x == r.Width() && size.y == r.Height()) return;
      m_applying = true;
      model->MoveWindow(r.left, r.top, size.x, size.y);
      m_applying = false;
    });
  }
  // Where the window manager put a dialog reaches its model as the screen
  // place of its client area, so that what the dialog's controls place by
  // their screen rectangles (a browse button's menu at its right edge, a
  // colour button's drop-down) lies beside them and not at the same offset
  // from the screen's corner. The window manager places, frames and
  // decorates a dialog after the toolkit showed it, and a move of the
  // dialog inside its frame (by the title bar, the border) leaves the
  // frame's place, which the toolkit's move event goes by, as it was: each
  // configure and map event of the dialog's window takes the place too.
  void FollowScreenOrigin(wxTopLevelWindow* top, wxWindow* client) {
    m_followsOrigin = true;
    auto follow = [this](wxEvent& e) {
      e.Skip();
      FollowClientOrigin();
    };
    top->Bind(wxEVT_MOVE, follow);
    top->Bind(wxEVT_SHOW, follow);
    client->Bind(wxEVT_SIZE, follow);
    g_signal_connect(top->GetHandle(), "configure-event", G_CALLBACK(OnDialogPlaced), m_handle);
    g_signal_connect(top->GetHandle(), "map-event", G_CALLBACK(OnDialogPlaced), m_handle);
    // The place a configure event brought before the window manager mapped
    // the dialog is taken once it has (its window no longer withdrawn).
    g_signal_connect(top->GetHandle(), "window-state-event", G_CALLBACK(OnDialogPlaced), m_handle);
  }
  // A dialog's model is placed by its client area (its controls' screen
  // points are the model's), while the toolkit moves the frame by its
  // corner above the title bar: the frame goes where the client area lands
  // at the model's point. Without that the client area, and so the place a
  // dialog saves and restores, came out lower by the title bar each time.
  void MoveFrameForClient(wxTopLevelWindow& top, wxPoint client) {
    const wxPoint offset = m_clientOffset != wxDefaultPosition ? m_clientOffset : g_dialogClientOffset;
    top.Move(client - offset);
    m_wantedClient = client;
  }
  void FollowClientOrigin() {
    CWnd* model = CWnd::FromHandle(m_handle);
    if (model == nullptr || m_applying || !m_followsOrigin || m_client == nullptr || !m_client->IsShownOnScreen()) return;
    // Until the window manager has mapped the dialog, the screen shows the
    // toolkit's starting point (the screen's corner), not the dialog's
    // place: taken then, it became the place the dialog saved when it
    // closed at once and reopened at the top left corner.
    if (!ManagerShows()) return;
    const wxPoint at = m_client->GetScreenPosition();
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(m_widget.get())) {
      // The window manager's frame round the client area, as it shows:
      // what the next move of this dialog, and of the next dialog before it
      // shows, allows for.
      const wxPoint offset = at - top->GetPosition();
      const bool framed = offset.x >= 0 && offset.y >= 0 && offset.x < 64 && offset.y < 128;
      if (framed) {
        const bool learnt = offset != m_clientOffset;
        m_clientOffset = offset;
        g_dialogClientOffset = offset;
        // Placed before the frame was known, so that the client area landed
        // lower by the frame: once more, now that it is. (A place the
        // window manager chose itself is left as it is.)
        if (learnt && m_wantedClient && *m_wantedClient != at && *m_wantedClient + offset == at) {
          const wxPoint wanted = *m_wantedClient;
          m_wantedClient.reset();
          m_applying = true;
          top->Move(wanted - offset);
          m_applying = false;
          return;
        }
      }
      if (framed && m_wantedClient && *m_wantedClient == at) m_wantedClient.reset();
    }
    const CRect r = model->GetRectInParent();
    if (at.x == r.left && at.y == r.top) return;
    m_applying = true;
    model->SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_placedAt = wxPoint(at.x, at.y);
    m_applying = false;
  }
  // Each time the window manager places, frames or shows the frame.
  void FollowClientOffset(wxTopLevelWindow* top) {
    // By the handle: a frame's widget outlives its peer until the toolkit
    // destroys it, and may still be moved meanwhile.
    top->Bind(wxEVT_MOVE, [handle = m_handle](wxMoveEvent& e) {
      e.Skip();
      if (FramePeer* peer = PeerOfHandle(handle)) peer->TakeClientOffset();
    });
    g_signal_connect(top->GetHandle(), "configure-event", G_CALLBACK(OnFramePlaced), m_handle);
    g_signal_connect(top->GetHandle(), "map-event", G_CALLBACK(OnFramePlaced), m_handle);
  }
  static gboolean OnFramePlaced(GtkWidget* widget, GdkEvent*, gpointer handle) {
    FramePeer* peer = PeerOfHandle(handle);
    if (peer != nullptr && peer->Widget()->GetHandle() == widget) peer->TakeClientOffset();
    return FALSE;
  }
  // After the toolkit's own handler, which has taken the event's place.
  static gboolean OnDialogPlaced(GtkWidget* widget, GdkEvent*, gpointer handle) {
    FramePeer* peer = PeerOfHandle(handle);
    if (peer != nullptr && peer->Widget()->GetHandle() == widget) peer->FollowClientOrigin();
    return FALSE;
  }
  // The window manager has mapped the dialog's window: the server's map
  // notice has come (the toolkit's window is no longer withdrawn) and the
  // frame round it is shown (before, the window stands where the window
  // manager reparented it, at the screen's corner, not where it is placed).
  bool ManagerShows() const {
    GtkWidget* widget = m_widget ? static_cast<GtkWidget*>(m_widget->GetHandle()) : nullptr;
    GdkWindow* window = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    return window != nullptr && (gdk_window_get_state(window) & GDK_WINDOW_STATE_WITHDRAWN) == 0 && IsViewableOnServer(window);
  }

public:
  // A dialog the window manager has mapped, at the place its model has
  // (a move of the peer's still on its way leaves them apart): what a user
  // sees is where the program believes it is.
  bool IsSettledOnScreen() const {
    CWnd* model = CWnd::FromHandle(m_handle);
    if (model == nullptr || !m_followsOrigin || !ManagerShows() || m_client == nullptr) return false;
    const CRect r = model->GetRectInParent();
    return m_client->GetScreenPosition() == wxPoint(r.left, r.top);
  }

private:
  // The user's moves and resizes of an MDI frame reach the model, so that
  // the place the program saves when it closes is where the window was.
  void FollowPlace(wxTopLevelWindow* top) {
    auto follow = [this, top](wxEvent& e) {
      e.Skip();
      TakeZoomFromScreen(top);
      FollowTo(top, top->GetClientSize());
    };
    top->Bind(wxEVT_SIZE, follow);
    top->Bind(wxEVT_MOVE, follow);
    // The toolkit gives the frame a new size only at its next layout, and a
    // close the window manager sent just after a resize can come first: the
    // size the configure event brings reaches the model as the event comes,
    // so that the place saved at closing is the one on the screen.
    g_signal_connect(top->GetHandle(), "configure-event", G_CALLBACK(OnConfigure), m_handle);
    g_signal_connect(top->GetHandle(), "window-state-event", G_CALLBACK(OnWindowState), m_handle);
  }
  // The window manager's maximising and restoring reach the model, which
  // keeps the rectangle it had then as its own size; the size the window
  // manager gives it comes as a configure event, which the model follows
  // whether maximised or not, so that the frame lays its panes and views
  // out in the room the screen shows.
  static gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer handle) {
    if ((event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) == 0) return FALSE;
    CWnd* model = CWnd::FromHandle(static_cast<HWND>(handle));
    auto* peer = dynamic_cast<FramePeer*>(WxPeer::Of(model));
    if (peer == nullptr || peer->Widget() == nullptr || peer->Widget()->GetHandle() != widget) return FALSE;
    const bool maximised = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    peer->m_zoomAsked = false;
    if ((model->IsZoomed() != FALSE) == maximised) return FALSE;
    const CRect normal = OvGetNormalRect(*model);
    peer->m_applying = true;
    model->ModifyStyle(maximised ? 0 : WS_MAXIMIZE, maximised ? WS_MAXIMIZE : 0);
    peer->m_applying = false;
    if (!maximised) peer->AskForOwnSize(normal);
    return FALSE;
  }
  // The window manager marks a window maximised before it gives it the
  // maximised size, but the toolkit's size and configure events of that
  // size have reached the model before the state's event on a busy
  // machine: the model then kept the screen's size as the window's own,
  // saved it so and came back at it. A size or place that comes while the
  // window manager holds the window maximised, and the model does not yet,
  // maximises the model first, so that its own size is the one it had.
  // Not while the program's own maximising or restoring is under way.
  void TakeZoomFromScreen(wxTopLevelWindow* top) {
    CWnd* model = CWnd::FromHandle(m_handle);
    if (model == nullptr || m_applying || m_zoomAsked || model->IsZoomed() || !top->IsShown()) return;
    if (!WindowManagerMaximises(top)) return;
    m_applying = true;
    model->ModifyStyle(0, WS_MAXIMIZE);
    m_applying = false;
  }
  // Whether the window's _NET_WM_STATE on the X server holds it maximised
  // both ways, as read now (the toolkit's own state follows the property's
  // change events, which may still be queued).
  static bool WindowManagerMaximises(wxTopLevelWindow* top) {
    GdkWindow* window = gtk_widget_get_window(top->GetHandle());
    if (window == nullptr) return false;
    GdkAtom type = GDK_NONE;
    gint format = 0, length = 0;
    guchar* data = nullptr;
    if (!gdk_property_get(window, gdk_atom_intern_static_string("_NET_WM_STATE"), gdk_atom_intern_static_string("ATOM"), 0,
                          64, FALSE, &type, &format, &length, &data))
      return false;
    bool vertical = false, horizontal = false;
    const auto* atoms = reinterpret_cast<const GdkAtom*>(data);
    for (gint i = 0; data != nullptr && i < length / static_cast<gint>(sizeof(GdkAtom)); ++i) {
      vertical = vertical || atoms[i] == gdk_atom_intern_static_string("_NET_WM_STATE_MAXIMIZED_VERT");
      horizontal = horizontal || atoms[i] == gdk_atom_intern_static_string("_NET_WM_STATE_MAXIMIZED_HORZ");
    }
    g_free(data);
    return vertical && horizontal;
  }
  // A window given its own size again comes back to the size the model kept
  // for it, which is also the size saved when it closes. The window manager
  // restores the size it noted when it maximised the window, and that is
  // not always the window's own: a window that comes up maximised is noted
  // at whatever size the toolkit had asked for by the time the window
  // manager placed it, which on a busy machine was once the screen's.
  // Asking after the window manager's restore leaves its size as it is
  // where the two agree. The size asked for is the toolkit window's, the
  // client area with the bars the toolkit lays out above it, so that the
  // frame's borders, which differ between a maximised window and another,
  // do not enter.
  void AskForOwnSize(const CRect& normal) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(m_widget.get());
    if (top == nullptr || top->m_wxwindow == nullptr || normal.Width() <= 0 || normal.Height() <= 0) return;
    GtkWidget* window = top->GetHandle();
    const int barsWidth = gtk_widget_get_allocated_width(window) - gtk_widget_get_allocated_width(top->m_wxwindow);
    const int barsHeight = gtk_widget_get_allocated_height(window) - gtk_widget_get_allocated_height(top->m_wxwindow);
    gtk_window_resize(GTK_WINDOW(window), normal.Width() + std::max(barsWidth, 0), normal.Height() + std::max(barsHeight, 0));
  }
  void FollowTo(wxTopLevelWindow* top, const wxSize& size) {
    CWnd* model = CWnd::FromHandle(m_handle);
    if (model == nullptr || m_applying || top->IsIconized()) return;
    const wxPoint at = top->GetPosition();
    const CRect r = model->GetRectInParent();
    if (at.x == r.left && at.y == r.top && size.x == r.Width() && size.y == r.Height()) {
      TakeClientOffset();
      return;
    }
    if (size.x <= 0 || size.y <= 0) return;
    m_applying = true;
    model->MoveWindow(at.x, at.y, size.x, size.y);
    m_applying = false;
    TakeClientOffset();
    SyncPagePlaces();
  }
  // A frame's model has its place where the window manager put the frame
  // (the place it is saved and restored at), while what it holds shows
  // below the title bar and inside the border: the model learns how far,
  // so that its panes, bars and pages have their screen places where the
  // screen shows them (a menu or a tip placed by a pane's screen rectangle
  // opens at the pane and not by the title bar's height above it). Only
  // screen points change in the model: no layout follows, so the model's
  // layout and the toolkit's never answer each other.
  void TakeClientOffset() {
    CWnd* model = CWnd::FromHandle(m_handle);
    auto* top = dynamic_cast<wxTopLevelWindow*>(m_widget.get());
    if (model == nullptr || top == nullptr || m_followsOrigin || model->GetParent() != nullptr || top->IsIconized() ||
        !top->IsShownOnScreen() || !gtk_widget_get_realized(top->GetHandle()))
      return;
    const wxPoint client = top->ClientToScreen(wxPoint(0, 0));
    const CRect r = model->GetRectInParent();
    const CPoint offset(client.x - r.left, client.y - r.top);
    if (offset != model->OvClientOffset()) model->OvSetClientOffset(offset);
  }
  // After the toolkit's own handler, which has taken the new position. The
  // client area is the window less what its last layout gave the rest (the
  // menu bar): both sizes come from that one layout, so a size the program
  // set since, which the toolkit records before it lays the window out
  // again, does not enter.
  static gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer handle) {
    FramePeer* peer = PeerOfHandle(handle);
    auto* top = peer != nullptr ? dynamic_cast<wxTopLevelWindow*>(peer->Widget()) : nullptr;
    if (top == nullptr || top->GetHandle() != widget || top->m_wxwindow == nullptr) return FALSE;
    const int clientWidth = gtk_widget_get_allocated_width(top->m_wxwindow);
    const int clientHeight = gtk_widget_get_allocated_height(top->m_wxwindow);
    // Not laid out yet: the size event of the first layout brings the size.
    if (clientWidth <= 1 || clientHeight <= 1) return FALSE;
    peer->TakeZoomFromScreen(top);
    peer->FollowTo(top, wxSize(event->width - (gtk_widget_get_allocated_width(widget) - clientWidth),
                               event->height - (gtk_widget_get_allocated_height(widget) - clientHeight)));
    return FALSE;
  }
  void ShowActiveChild() {
    auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandle(m_handle));
    WxPeer* peer = frame ? WxPeer::Of(frame->MDIGetActive()) : nullptr;
    if (peer == nullptr || peer->Widget() == nullptr) return;
    const int index = m_notebook->GetPageIndex(peer->Widget());
    if (index == wxNOT_FOUND || m_notebook->GetSelection() == index) return;
    m_applying = true;
    m_notebook->SetSelection(static_cast<size_t>(index));
    m_applying = false;
  }
  void OnPageChanged(wxAuiNotebookEvent& e) {
    e.Skip();
    if (m_applying || g_regroupingTabs || m_notebook == nullptr) return;
    wxWindow* page = m_notebook->GetPage(static_cast<size_t>(e.GetSelection()));
    auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandle(m_handle));
    if (frame == nullptr) return;
    for (CMDIChildWnd* child : frame->GetMDIChildren()) {
      WxPeer* peer = WxPeer::Of(child);
      if (peer != nullptr && peer->Widget() == page) {
        frame->MDIActivate(child);
        break;
      }
    }
  }
  void OnPageClose(wxAuiNotebookEvent& e) {
    // The child window decides; its destruction removes the page.
    e.Veto();
    if (g_regroupingTabs) return;
    auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandle(m_handle));
    if (frame == nullptr || m_notebook == nullptr) return;
    wxWindow* page = m_notebook->GetPage(static_cast<size_t>(e.GetSelection()));
    for (CMDIChildWnd* child : frame->GetMDIChildren()) {
      WxPeer* peer = WxPeer::Of(child);
      if (peer != nullptr && peer->Widget() == page) {
        child->SendMessage(WM_CLOSE);
        break;
      }
    }
  }

  wxWeakRef<wxWindow> m_client;
  wxWeakRef<wxAuiNotebook> m_notebook;  // of an MDI frame
  wxWeakRef<wxAuiNotebook> m_book;      // the frame's notebook, for an MDI child
  // Where the model last placed the top-level window; a model's resize
  // that leaves its place as it was keeps the window where it is on the
  // screen (the window manager or the toolkit may have placed it since).
  wxPoint m_placedAt = wxDefaultPosition;
  bool m_followsOrigin = false;  // a dialog: its model follows its client area's screen place
  // A dialog's frame round its client area once it showed, and the client
  // place the model last asked for until the screen shows it there.
  wxPoint m_clientOffset = wxDefaultPosition;
  std::optional<wxPoint> m_wantedClient;
  bool m_zoomAsked = false;  // the program maximised or restored the window, and its state's event has not come
  bool m_paintsModel = false;  // the client shows the model's own drawing
  bool m_pageRectPending = false;  // a page: the model takes its place on the screen again soon
};

// A virtual report list that asks the model for every cell it shows.
class ModelListView : public wxListCtrl {
public:
  ModelListView(wxWindow* parent, HWND handle)
      : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                   wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxBORDER_NONE),
        m_handle(handle) {}

protected:
  wxString OnGetItemText(long item, long column) const override {
    auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(m_handle));
    if (list == nullptr || item < 0 || item >= list->GetItemCount()) return wxString();
    return wxString::FromUTF8(list->GetItemText(static_cast<int>(item), static_cast<int>(column)).str());
  }
  // A list of check boxes shows the model's checks.
  bool OnGetItemIsChecked(long item) const override {
    auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(m_handle));
    return list != nullptr && item >= 0 && item < list->GetItemCount() && list->GetCheck(static_cast<int>(item));
  }

private:
  HWND m_handle;
};

// A list control: its header is the model's header control, drawn like any
// other model window, above a virtual wxListCtrl of the rows. Clicks on
// rows go to the model as the clicks a headless test sends, and the
// model's selection is shown.
class ListPeer : public WxPeer {
public:
  using WxPeer::WxPeer;

protected:
  void Create(CWnd& window) override {
    wxRect rect = ModelRectToWx(window.GetRectInParent());
    wxWindow* parent = ParentWidgetOf(window);
    if (parent == nullptr) {
      // A list of its own on the screen: a frame holds it.
      m_host = new wxFrame(nullptr, wxID_ANY, wxString());
      m_host->SetClientSize(rect.GetSize());
      m_host->Move(rect.GetPosition());
      m_host->Show((window.GetStyle() & WS_VISIBLE) != 0);
      parent = m_host;
      rect.SetPosition(wxPoint(0, 0));
    }
    auto* box = new wxWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize());
    m_widget = box;
    m_view = new ModelListView(box, m_handle);
    box->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
      e.Skip();
      PlaceView();
    });
    // Without a header, the generic list's one child is the window of rows.
    wxWindow* rows = m_view->GetChildren().empty() ? m_view.get() : m_view->GetChildren().front();
    const HWND handle = m_handle;
    auto click = [this, handle](wxMouseEvent& e, bool dbl) {
      auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(handle));
      if (list == nullptr || m_view == nullptr) return;
      int hitFlags = 0;
      long column = 0;
      const long row = m_view->HitTest(e.GetPosition(), hitFlags, &column);
      m_view->SetFocus();
      if (row < 0 || row >= list->GetItemCount()) return;
      // A click on a row's check box (drawn at the start of its first
      // column) toggles the check, as it does in the model.
      if (!dbl && m_view->HasCheckBoxes() && std::max(column, 0L) == 0) {
        wxRect first;
        const int box = wxRendererNative::Get().GetCheckBoxSize(m_view).GetWidth() + 6;
        if (m_view->GetSubItemRect(row, 0, first) && e.GetX() < first.GetLeft() + box) {
          ToggleModelCheck(*list, static_cast<int>(row));
          return;
        }
      }
      ClickModelRow(*list, static_cast<int>(row), static_cast<int>(std::max(column, 0L)), MouseKeyFlags(e), dbl);
    };
    rows->Bind(wxEVT_LEFT_DOWN, [click](wxMouseEvent& e) { click(e, false); });
    rows->Bind(wxEVT_LEFT_DCLICK, [click](wxMouseEvent& e) { click(e, true); });
    // A list that selects the row the mouse rests on (LVS_EX_TRACKSELECT)
    // sees the mouse move over its rows, at the place of the row the toolkit
    // list shows under the pointer; leaving the rows ends the wait. A
    // pointer that jumps onto the rows brings only the entering.
    const auto moved = [this, handle](wxMouseEvent& e) {
      e.Skip();
      auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(handle));
      if (list == nullptr || m_view == nullptr || (list->GetExtendedStyle() & LVS_EX_TRACKSELECT) == 0) return;
      int hitFlags = 0;
      long column = 0;
      const long row = m_view->HitTest(e.GetPosition(), hitFlags, &column);
      if (row < 0 || row >= list->GetItemCount()) return;
      CPoint at;
      if (ModelRowPoint(*list, static_cast<int>(row), static_cast<int>(std::max(column, 0L)), at))
        ui::DeliverMouseInput(*list, WM_MOUSEMOVE, MouseKeyFlags(e), at);
    };
    rows->Bind(wxEVT_MOTION, moved);
    rows->Bind(wxEVT_ENTER_WINDOW, moved);
    rows->Bind(wxEVT_LEAVE_WINDOW, [handle](wxMouseEvent& e) {
      e.Skip();
      TRACKMOUSEEVENT cancel{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_CANCEL, handle, 0};
      if (CWnd::FromHandle(handle) != nullptr) TrackMouseEvent(&cancel);
    });
    rows->Bind(wxEVT_KEY_DOWN, [this, handle](wxKeyEvent& e) {
      CWnd* list = CWnd::FromHandle(handle);
      const UINT vk = WxKeyToVirtualKey(e.GetKeyCode());
      // Tab and Shift+Tab leave the list for the dialog's next or previous
      // control, as in any toolkit list: the rows want every key, so the
      // toolkit does not move on by itself. The dialog's tab order decides,
      // and its focus moves the widgets' focus.
      auto* dialog = list != nullptr ? dynamic_cast<CDialog*>(list->GetParent()) : nullptr;
      if (vk == VK_TAB && dialog != nullptr && !e.ControlDown() && !e.AltDown()) {
        if (e.ShiftDown()) dialog->PrevDlgCtrl();
        else dialog->NextDlgCtrl();
        return;
      }
      if (list == nullptr || vk == 0) {
        e.Skip();
        return;
      }
      // The modifiers as the key came, for the model's GetKeyState: Shift
      // with an arrow widens the selection.
      ui::SetKeyDown(VK_CONTROL, e.ControlDown());
      ui::SetKeyDown(VK_SHIFT, e.ShiftDown());
      ui::SetKeyDown(VK_MENU, e.AltDown());
      list->SendMessage(WM_KEYDOWN, vk, 1);
      list->SendMessage(WM_KEYUP, vk, 1);
    });
    // The focus the box is given (Tab, the model's SetFocus) is the rows':
    // there the keys move in the list and toggle its checks. The model's
    // focus follows the rows', so the dialog's keys see the list focused.
    box->Bind(wxEVT_SET_FOCUS, [box, handle](wxFocusEvent& e) {
      e.Skip();
      // Not inside the toolkit's own focus change; the list may be gone by
      // then.
      box->CallAfter([handle]() {
        auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(handle));
        auto* peer = list ? dynamic_cast<ListPeer*>(WxPeer::Of(list)) : nullptr;
        if (peer != nullptr && peer->m_view != nullptr && peer->m_widget != nullptr &&
            wxWindow::FindFocus() == peer->m_widget.get())
          peer->m_view->SetFocus();
      });
    });
    rows->Bind(wxEVT_SET_FOCUS, [this, handle](wxFocusEvent& e) {
      e.Skip();
      CWnd* model = CWnd::FromHandle(handle);
      if (model != nullptr && !m_applying && Context::Get().GetFocus() != handle) model->SetFocus();
      ScheduleSync();
    });
    rows->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
      e.Skip();
      ScheduleSync();
    });
    box->Show((window.GetStyle() & WS_VISIBLE) != 0);
    // The model asks for its rows' height from the first row it places
    // (a dialog's list filled and scrolled before it shows): a row of the
    // still empty list, measured once.
    m_view->SetItemCount(1);
    MeasureRows();
    m_view->SetItemCount(0);
    // The scroll bar and the wheel move the toolkit's rows: the model's top
    // row follows, so that its rectangles stay where the rows are shown.
    for (const auto& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
      rows->Bind(type, [this](wxScrollWinEvent& e) { FollowScroll(e); });
    rows->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
      e.Skip();
      ScheduleTopFollow();
    });
    ScheduleSync();
  }

  void Apply(CWnd& window, Change change) override {
    WxPeer::Apply(window, change);
    if (change == Change::Items || change == Change::Selection || change == Change::Invalidate ||
        change == Change::Style)
      ScheduleSync();
  }

  // The rows are the toolkit list's drawing, as tall as its font and check
  // boxes make them: the model's rectangles, hit tests and pages are in
  // rows of that height, so that a row's place on the screen is the row's
  // place in the model.
  int RowHeight() const override { return m_rowHeight; }

  // The rows are the toolkit list's drawing, in its font: a column sized
  // to its texts is measured in that font.
  int TextWidth(const char* text) const override {
    if (m_view == nullptr) return -1;
    const wxWindow* rows = m_view->GetChildren().empty() ? m_view.get() : m_view->GetChildren().front();
    return rows->GetTextExtent(wxString::FromUTF8(text ? text : "")).GetWidth();
  }

private:
  // The height of the toolkit's rows, as its first row shows it.
  void MeasureRows() {
    wxRect first;
    if (m_view != nullptr && m_view->GetItemCount() > 0 && m_view->GetItemRect(0, first) && first.height > 0)
      m_rowHeight = first.height;
  }

  void FollowScroll(wxScrollWinEvent& e) {
    e.Skip();
    ScheduleTopFollow();
  }

  // Once the toolkit has scrolled, the model's top row is the one the
  // toolkit shows at the top.
  void ScheduleTopFollow() {
    if (m_widget == nullptr) return;
    const HWND handle = m_handle;
    m_widget->CallAfter([handle]() {
      auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(handle));
      auto* peer = list ? dynamic_cast<ListPeer*>(WxPeer::Of(list)) : nullptr;
      if (peer == nullptr || peer->m_view == nullptr || peer->m_applying) return;
      const long shown = peer->m_view->GetTopItem();
      if (shown >= 0 && shown != list->GetTopIndex())
        list->Scroll(CSize(0, static_cast<int>(shown - list->GetTopIndex()) * list->GetRowHeight()));
    });
  }

  // The model's own click on the row's check box.
  void ToggleModelCheck(CListCtrl& list, int row) {
    list.EnsureVisible(row, FALSE);
    CRect bounds;
    if (!list.GetItemRect(row, &bounds, LVIR_BOUNDS)) return;
    const LPARAM at = MAKELPARAM(static_cast<WORD>(bounds.left + 2), static_cast<WORD>(bounds.top + bounds.Height() / 2));
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    if (CWnd::FromHandle(m_handle) != nullptr) list.SendMessage(WM_LBUTTONUP, 0, at);
    ScheduleSync();
  }

  // Where the model has row's cell in column, scrolled into its view: a
  // point of the model's own for what the toolkit list shows there.
  static bool ModelRowPoint(CListCtrl& list, int row, int column, CPoint& at) {
    list.EnsureVisible(row, FALSE);
    CRect cell;
    if (!list.GetSubItemRect(row, column, LVIR_BOUNDS, cell)) return false;
    if (column == 0) {
      CRect label;
      list.GetItemRect(row, &label, LVIR_LABEL);
      cell.left = label.left;
    }
    at = CPoint(cell.left + 2, cell.top + cell.Height() / 2);
    return true;
  }

  void ClickModelRow(CListCtrl& list, int row, int column, UINT keyFlags, bool dbl) {
    CPoint point;
    if (!ModelRowPoint(list, row, column, point)) return;
    const LPARAM at = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    ui::SetKeyDown(VK_CONTROL, (keyFlags & MK_CONTROL) != 0);
    ui::SetKeyDown(VK_SHIFT, (keyFlags & MK_SHIFT) != 0);
    list.SendMessage(dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON | keyFlags, at);
    if (CWnd::FromHandle(m_handle) != nullptr) list.SendMessage(WM_LBUTTONUP, keyFlags, at);
    ui::SetKeyDown(VK_CONTROL, false);
    ui::SetKeyDown(VK_SHIFT, false);
  }

  // A burst of model changes (a hundred thousand rows inserted one by one)
  // is shown once, when the loop is next idle.
  void ScheduleSync() {
    if (m_syncPending || m_widget == nullptr) return;
    m_syncPending = true;
    const HWND handle = m_handle;
    m_widget->CallAfter([handle]() {
      auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(handle));
      auto* peer = list ? dynamic_cast<ListPeer*>(WxPeer::Of(list)) : nullptr;
      if (peer != nullptr) peer->Sync(*list);
    });
  }

  void PlaceView() {
    auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(m_handle));
    if (list == nullptr || m_view == nullptr || m_widget == nullptr) return;
    int top = 0;
    if (CHeaderCtrl* header = list->GetHeaderCtrl())
      if (header->IsWindowVisible() && (list->GetStyle() & LVS_NOCOLUMNHEADER) == 0)
        top = header->GetRectInParent().bottom;
    const wxSize size = m_widget->GetClientSize();
    m_view->SetSize(0, top, size.x, std::max(size.y - top, 1));
  }

  void Sync(CListCtrl& list) {
    m_syncPending = false;
    if (m_view == nullptr) return;
    m_applying = true;
    const int columns = list.GetColumnCount();
    while (m_view->GetColumnCount() > columns) m_view->DeleteColumn(m_view->GetColumnCount() - 1);
    while (m_view->GetColumnCount() < columns) m_view->AppendColumn("");
    for (int c = 0; c < columns; ++c)
      if (m_view->GetColumnWidth(c) != list.GetColumnWidth(c)) m_view->SetColumnWidth(c, list.GetColumnWidth(c));
    if (m_view->GetItemCount() != list.GetItemCount()) m_view->SetItemCount(list.GetItemCount());
    const bool checks = (list.GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0;
    if (checks != m_view->HasCheckBoxes()) m_view->EnableCheckBoxes(checks);
    MeasureRows();
    // The model's selection and focus, shown.
    std::vector<long> shown;
    for (long i = m_view->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = m_view->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
      shown.push_back(i);
    std::vector<long> wanted;
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i != -1; i = list.GetNextItem(i, LVNI_SELECTED))
      wanted.push_back(i);
    if (shown != wanted) {
      for (long i : shown) m_view->SetItemState(i, 0, wxLIST_STATE_SELECTED);
      for (long i : wanted) m_view->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    // The focused row's frame shows only while the rows have the keys, as
    // a desktop list shows it: Tab to the list then shows where the focus
    // went (the toolkit's own list draws the frame whether it has the focus
    // or not).
    const int focused = list.GetNextItem(-1, LVNI_FOCUSED);
    const wxWindow* keys = wxWindow::FindFocus();
    const bool hasKeys = keys != nullptr && (keys == m_view.get() || m_view->IsDescendant(const_cast<wxWindow*>(keys)));
    const long framed = m_view->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    // Without a focused row the first is the current one, as the keys find
    // it.
    const long current = focused >= 0 ? focused : (list.GetItemCount() > 0 ? 0 : -1);
    if (current >= 0 && hasKeys) {
      if (framed != current) m_view->SetItemState(current, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    } else if (framed >= 0) {
      m_view->SetItemState(framed, 0, wxLIST_STATE_FOCUSED);
    }
    PlaceView();
    // The toolkit shows the rows from the model's top row, which the
    // model's keys, clicks and EnsureVisible moved.
    const long top = m_view->GetTopItem();
    if (list.GetItemCount() > 0 && m_rowHeight > 0 && top >= 0 && top != list.GetTopIndex())
      m_view->ScrollList(0, static_cast<int>(list.GetTopIndex() - top) * m_rowHeight);
    m_view->Refresh(false);
    m_applying = false;
  }

  void DestroyWidget() override {
    SilenceWidgets(m_host);
    WxPeer::DestroyWidget();
    if (m_host) m_host->Destroy();
    m_host = nullptr;
  }

  wxWeakRef<ModelListView> m_view;
  wxWeakRef<wxFrame> m_host;
  bool m_syncPending = false;
  int m_rowHeight = -1;
};

}  // namespace

// ---- WxPeer ----

namespace {
std::vector<HWND>& PeeredList() {
  static std::vector<HWND> list;
  return list;
}
}  // namespace

bool IsDialogPlacedOnScreen(const CWnd& dialog) {
  const auto* peer = dynamic_cast<const FramePeer*>(WxPeer::Of(&dialog));
  return peer != nullptr && peer->IsSettledOnScreen();
}

WxPeer::WxPeer(HWND handle) : m_handle(handle) { PeeredList().push_back(handle); }

WxPeer::~WxPeer() {
  DestroyWidget();
  std::vector<HWND>& list = PeeredList();
  list.erase(std::remove(list.begin(), list.end(), m_handle), list.end());
}

std::vector<HWND> PeeredWindows() { return PeeredList(); }

std::string WxPeer::Describe() const {
  if (m_widget == nullptr) return "none";
  return std::string(wxString(m_widget->GetClassInfo()->GetClassName()).utf8_str()) + (m_widget->IsShown() ? " shown" : " hidden");
}

WxPeer* WxPeer::Of(const CWnd* window) { return window ? dynamic_cast<WxPeer*>(window->GetPeer()) : nullptr; }

wxWindow* WxPeer::ParentWidgetOf(CWnd& window) {
  WxPeer* parent = Of(window.GetParent());
  return parent ? parent->ChildParent() : nullptr;
}

void WxPeer::OnChange(CWnd& window, Change change) {
  if (change == Change::Created) {
    Create(window);
    return;
  }
  if (change == Change::Destroyed) {
    DestroyWidget();
    return;
  }
  if (m_widget != nullptr) Apply(window, change);
}

void WxPeer::ApplyRect(CWnd& window) {
  if (m_widget == nullptr) return;
  const wxRect r = ModelRectToWx(window.GetRectInParent());
  m_applying = true;
  if (m_placedByHolder) {
    if (m_widget->GetMinSize() != r.GetSize()) {
      m_widget->SetMinSize(r.GetSize());
      if (wxWindow* holder = m_widget->GetParent()) holder->Layout();
    }
  } else {
    m_widget->SetSize(r);
  }
  m_applying = false;
}

void WxPeer::Apply(CWnd& window, Change change) {
  switch (change) {
    case Change::Rect:
      ApplyRect(window);
      break;
    case Change::Visible:
      // The window's own visibility: a child shown while its dialog is
      // still hidden (a sheet's page chosen before the dialog comes up)
      // shows with the dialog, as the toolkit shows a widget's children.
      m_widget->Show((window.GetStyle() & WS_VISIBLE) != 0);
      break;
    case Change::Enabled:
      m_widget->Enable(window.IsWindowEnabled() != FALSE);
      break;
    case Change::Focus:
      if (Context::Get().GetFocus() == m_handle && wxWindow::FindFocus() != m_widget) {
        m_applying = true;
        m_widget->SetFocus();
        m_applying = false;
      }
      break;
    case Change::Capture: {
      // A window that takes the mouse while a button is down over one of
      // its own widgets (a chart or canvas lying over it) takes it on that
      // widget: the toolkit already holds the pointer there, and a grab
      // moved to another widget in the middle of the press loses the moves.
      const bool captured = Context::Get().GetCapture() == m_handle;
      if (captured) {
        wxWindow* on = m_widget;
        for (wxWindow* w = g_pressedWidget; w != nullptr; w = w->GetParent())
          if (w == m_widget.get()) {
            on = g_pressedWidget;
            break;
          }
        if (!on->HasCapture()) on->CaptureMouse();
        m_capturedOn = on;
      } else if (m_capturedOn != nullptr) {
        if (m_capturedOn->HasCapture()) m_capturedOn->ReleaseMouse();
        m_capturedOn = nullptr;
      } else if (m_widget->HasCapture()) {
        m_widget->ReleaseMouse();
      }
      break;
    }
    case Change::Invalidate:
      m_widget->Refresh(false);
      break;
    default:
      break;
  }
}

void WxPeer::SilenceWidgets(wxWindow* w) {
  if (w == nullptr) return;
  // The widgets of other windows that still have their models (a child
  // the model moved elsewhere) keep their events.
  std::set<wxWindow*> living;
  for (HWND handle : PeeredList())
    if (WxPeer* peer = handle != m_handle ? Of(CWnd::FromHandle(handle)) : nullptr; peer != nullptr && peer->m_widget)
      living.insert(peer->m_widget.get());
  std::function<void(wxWindow*)> silence = [&](wxWindow* at) {
    if (living.count(at) != 0) return;
    at->SetEvtHandlerEnabled(false);
    for (wxWindow* child : at->GetChildren()) silence(child);
  };
  silence(w);
}

void WxPeer::DestroyWidget() {
  if (m_widget == nullptr) return;
  wxWindow* w = m_widget;
  m_widget = nullptr;
  if (w->HasCapture()) w->ReleaseMouse();
  SilenceWidgets(w);
  if (w->IsTopLevel()) {
    w->Destroy();
  } else {
    // The widget may be handling the very event that destroyed its window.
    w->Hide();
    wxTheApp->ScheduleForDestruction(w);
  }
}

void WxPeer::RouteInput(wxWindow* w) {
  const HWND handle = m_handle;
  RouteInputToModel(w, handle);
  w->Bind(wxEVT_SET_FOCUS, [this, handle](wxFocusEvent& e) {
    e.Skip();
    CWnd* model = CWnd::FromHandle(handle);
    if (model != nullptr && !m_applying && Context::Get().GetFocus() != handle) model->SetFocus();
  });
}

void RouteInputToModel(wxWindow* w, HWND handle) {

  auto keyState = [](const wxMouseState& e) {
    ui::SetKeyDown(VK_CONTROL, e.ControlDown());
    ui::SetKeyDown(VK_SHIFT, e.ShiftDown());
    ui::SetKeyDown(VK_LBUTTON, e.LeftIsDown());
    ui::SetKeyDown(VK_RBUTTON, e.RightIsDown());
  };
  // The window under the mouse gets the message, or the window it lets the
  // mouse pass to, or the one holding the capture, as the system routes it.
  auto mouse = [w, handle, keyState](UINT message) {
    return [w, handle, keyState, message](wxMouseEvent& e) {
      CWnd* model = CWnd::FromHandle(handle);
      if (model == nullptr) {
        e.Skip();
        return;
      }
      keyState(e);
      // The widget a button went down on, until the last one comes up.
      if (e.ButtonDown() || e.ButtonDClick()) g_pressedWidget = w;
      const wxPoint p = e.GetPosition();
      ui::DeliverMouseInput(*model, message, MouseKeyFlags(e), CPoint(p.x, p.y));
      if (e.ButtonUp() && !e.LeftIsDown() && !e.RightIsDown() && !e.MiddleIsDown()) g_pressedWidget = nullptr;
    };
  };
  w->Bind(wxEVT_LEFT_DOWN, mouse(WM_LBUTTONDOWN));
  w->Bind(wxEVT_LEFT_UP, mouse(WM_LBUTTONUP));
  w->Bind(wxEVT_LEFT_DCLICK, mouse(WM_LBUTTONDBLCLK));
  w->Bind(wxEVT_RIGHT_DOWN, mouse(WM_RBUTTONDOWN));
  w->Bind(wxEVT_RIGHT_UP, mouse(WM_RBUTTONUP));
  w->Bind(wxEVT_RIGHT_DCLICK, mouse(WM_RBUTTONDBLCLK));
  w->Bind(wxEVT_MIDDLE_DOWN, mouse(WM_MBUTTONDOWN));
  w->Bind(wxEVT_MIDDLE_UP, mouse(WM_MBUTTONUP));
  w->Bind(wxEVT_MIDDLE_DCLICK, mouse(WM_MBUTTONDBLCLK));
  w->Bind(wxEVT_MOTION, mouse(WM_MOUSEMOVE));
  // The mouse's back and forward buttons: the extra buttons 1 and 2, their
  // number in the message's high word (the plots' zoom tools go back a
  // step on the back button).
  auto extra = [handle, keyState](UINT message, WORD button) {
    return [handle, keyState, message, button](wxMouseEvent& e) {
      CWnd* model = CWnd::FromHandle(handle);
      if (model == nullptr) {
        e.Skip();
        return;
      }
      keyState(e);
      const wxPoint p = e.GetPosition();
      ui::DeliverMouseInput(*model, message, MAKEWPARAM(static_cast<WORD>(MouseKeyFlags(e)), button), CPoint(p.x, p.y));
    };
  };
  w->Bind(wxEVT_AUX1_DOWN, extra(WM_XBUTTONDOWN, XBUTTON1));
  w->Bind(wxEVT_AUX1_UP, extra(WM_XBUTTONUP, XBUTTON1));
  w->Bind(wxEVT_AUX1_DCLICK, extra(WM_XBUTTONDBLCLK, XBUTTON1));
  w->Bind(wxEVT_AUX2_DOWN, extra(WM_XBUTTONDOWN, XBUTTON2));
  w->Bind(wxEVT_AUX2_UP, extra(WM_XBUTTONUP, XBUTTON2));
  w->Bind(wxEVT_AUX2_DCLICK, extra(WM_XBUTTONDBLCLK, XBUTTON2));
  w->Bind(wxEVT_MOUSEWHEEL, [handle, keyState](wxMouseEvent& e) {
    CWnd* model = CWnd::FromHandle(handle);
    const int rotation = e.GetWheelRotation();
    if (model == nullptr || e.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || rotation == 0) {
      e.Skip();
      return;
    }
    keyState(e);
    // One notch is 120, forward (away from the user) positive, both here
    // and in the model's message.
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(MouseKeyFlags(e)), static_cast<WORD>(static_cast<short>(rotation)));
    const wxPoint p = e.GetPosition();
    ui::DeliverMouseInput(*model, WM_MOUSEWHEEL, wParam, CPoint(p.x, p.y));
  });
  // Leaving the widget (not for a child of its own) ends the mouse tracking
  // the model asked for.
  w->Bind(wxEVT_LEAVE_WINDOW, [w, handle](wxMouseEvent& e) {
    e.Skip();
    const wxPoint at = wxGetMousePosition();
    if (w->GetScreenRect().Contains(at)) return;
    ui::TrackMouseMoved(nullptr, CPoint());
    // A tip of the place the pointer left goes with it, also when the
    // pointer left the program's windows altogether.
    OvToolTipPointerLeft(CWnd::FromHandle(handle), CPoint(at.x, at.y));
  });
  w->Bind(wxEVT_MOUSE_CAPTURE_LOST, [handle](wxMouseCaptureLostEvent&) {
    if (Context::Get().GetCapture() == handle) CWnd::ReleaseCapture();
  });
  w->Bind(wxEVT_KEY_DOWN, [handle](wxKeyEvent& e) {
    e.Skip();  // the character event follows
    // Ctrl+End and Shift+arrow read the modifiers as the key comes.
    ui::SetKeyDown(VK_CONTROL, e.ControlDown());
    ui::SetKeyDown(VK_SHIFT, e.ShiftDown());
    CWnd* model = CWnd::FromHandle(handle);
    const UINT vk = WxKeyToVirtualKey(e.GetKeyCode());
    // A list box moves its selection on the arrows, Home, End and the page
    // keys: they are its own, not the toolkit's, which would otherwise also
    // move the focus on to the next widget (so that a second arrow went
    // elsewhere).
    constexpr UINT kPageUp = 0x21, kPageDown = 0x22;
    const bool listKey = vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME ||
                         vk == VK_END || vk == kPageUp || vk == kPageDown;
    if (listKey && dynamic_cast<CListBox*>(model) != nullptr) e.Skip(false);
    if (model != nullptr && vk != 0) ui::DeliverKeyInput(*model, WM_KEYDOWN, vk, 1);
  });
  w->Bind(wxEVT_KEY_UP, [handle](wxKeyEvent& e) {
    e.Skip();
    ui::SetKeyDown(VK_CONTROL, e.ControlDown());
    ui::SetKeyDown(VK_SHIFT, e.ShiftDown());
    CWnd* model = CWnd::FromHandle(handle);
    const UINT vk = WxKeyToVirtualKey(e.GetKeyCode());
    if (model != nullptr && vk != 0) ui::DeliverKeyInput(*model, WM_KEYUP, vk, 1);
  });
  // The menu key and Shift+F10 (the toolkit's popup-menu keys) ask the
  // model for its context menu with no mouse point, (-1, -1), which opens
  // it at the window's corner; a right click comes as the button's release.
  w->Bind(wxEVT_CONTEXT_MENU, [handle](wxContextMenuEvent& e) {
    CWnd* model = CWnd::FromHandle(handle);
    if (model == nullptr || e.GetPosition() != wxDefaultPosition) {
      e.Skip();
      return;
    }
    ui::DeliverKeyInput(*model, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), MAKELPARAM(0xFFFF, 0xFFFF));
  });
  w->Bind(wxEVT_CHAR, [handle](wxKeyEvent& e) {
    CWnd* model = CWnd::FromHandle(handle);
    const wxChar ch = e.GetUnicodeKey();
    // Enter, Escape and Backspace come as characters too, as the models
    // expect them (a field's Backspace erases on its character).
    if (model == nullptr || ch == WXK_NONE || (ch < 0x20 && ch != WXK_RETURN && ch != WXK_ESCAPE && ch != WXK_BACK) ||
        ch > 0x7E) {
      e.Skip();
      return;
    }
    ui::DeliverKeyInput(*model, WM_CHAR, static_cast<WPARAM>(ch), 1);
  });
}

namespace {
// A window with nothing to show of its own: a frame's dock bars only place
// the bars docked in them, which are the frame's children and lie where
// the dock bar is.
class NoWidgetPeer : public WxPeer {
public:
  using WxPeer::WxPeer;

protected:
  void Create(CWnd&) override {}
};
}  // namespace

void ShowMdiTabGroups(wxAuiNotebook& book, const std::vector<std::vector<wxWindow*>>& groups, bool horizontal) {
  // What the notebook shows: each page's tab control, the controls in
  // their order on screen (top to bottom, left to right).
  std::vector<wxAuiTabCtrl*> ctrls;
  bool same = true;
  std::size_t wanted = 0;
  for (const std::vector<wxWindow*>& group : groups) {
    wanted += group.size();
    wxAuiTabCtrl* groupCtrl = nullptr;
    for (wxWindow* page : group) {
      wxAuiTabCtrl* ctrl = nullptr;
      int index = 0;
      if (!book.FindTab(page, &ctrl, &index) || (groupCtrl != nullptr && ctrl != groupCtrl)) same = false;
      groupCtrl = ctrl;
    }
    if (groupCtrl != nullptr) {
      if (std::find(ctrls.begin(), ctrls.end(), groupCtrl) != ctrls.end()) same = false;
      ctrls.push_back(groupCtrl);
    }
  }
  if (wanted != book.GetPageCount()) return;  // the pages are still coming or going
  for (std::size_t i = 1; same && i < ctrls.size(); ++i) {
    const wxPoint before = ctrls[i - 1]->GetScreenPosition(), at = ctrls[i]->GetScreenPosition();
    same = horizontal ? at.y > before.y && at.x == before.x : at.x > before.x && at.y == before.y;
  }
  if (same) return;
  wxWindow* selected = book.GetCurrentPage();
  wxWindowUpdateLocker frozen(&book);
  g_regroupingTabs = true;
  std::vector<std::pair<wxWindow*, wxString>> texts;
  for (std::size_t i = 0; i < book.GetPageCount(); ++i) texts.emplace_back(book.GetPage(i), book.GetPageText(i));
  auto textOf = [&texts](wxWindow* page) {
    for (const auto& [p, text] : texts)
      if (p == page) return text;
    return wxString();
  };
  // All pages out (the extra tab controls go with their last page), then
  // back group by group: a group's first page split off to the bottom or
  // the right of all that is there, its others added to its control.
  while (book.GetPageCount() > 0) book.RemovePage(book.GetPageCount() - 1);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].empty()) continue;
    wxWindow* first = groups[g].front();
    book.AddPage(first, textOf(first), true);
    if (g > 0 && book.GetPageCount() > 1) book.Split(static_cast<size_t>(book.GetPageIndex(first)), horizontal ? wxBOTTOM : wxRIGHT);
    for (std::size_t i = 1; i < groups[g].size(); ++i) {
      book.SetSelection(static_cast<size_t>(book.GetPageIndex(first)));
      book.AddPage(groups[g][i], textOf(groups[g][i]), false);
    }
  }
  const int index = selected != nullptr ? book.GetPageIndex(selected) : wxNOT_FOUND;
  if (index != wxNOT_FOUND) book.SetSelection(static_cast<size_t>(index));
  g_regroupingTabs = false;
}

std::unique_ptr<Peer> MakeWxPeer(CWnd& window, WidgetKind kind) {
  const HWND handle = window.GetSafeHwnd();
  if (dynamic_cast<CDockBar*>(&window) != nullptr) return std::unique_ptr<Peer>(new NoWidgetPeer(handle));
  if (auto peer = MakeDockingPeer(window, kind)) return peer;
  if (auto peer = MakeCommandBarPeer(window)) return peer;
  if (auto peer = MakeToolkitPeer(window)) return peer;
  // A dialog made as a child of another window (a property sheet inside a
  // dialog's page area, the pages inside their sheet) is a part of its
  // parent's widget like any other child, not a window of its own.
  if (kind == WidgetKind::Dialog && (window.GetStyle() & WS_CHILD) != 0 && window.GetParent() != nullptr)
    return std::unique_ptr<Peer>(new PaintedPeer(handle));
  switch (kind) {
    case WidgetKind::Frame:
    case WidgetKind::Dialog:
      return std::unique_ptr<Peer>(new FramePeer(handle));
    case WidgetKind::ListCtrl:
      return std::unique_ptr<Peer>(new ListPeer(handle));
    case WidgetKind::ComboBox:
      return MakeComboPeer(window);
    case WidgetKind::HtmlView:
      return MakeHtmlViewPeer(window);
    case WidgetKind::ToolTip:
    case WidgetKind::RichEdit:
    case WidgetKind::DateTimePicker:
    case WidgetKind::ToolBar:
      if (auto peer = MakeControlPeer(window, kind)) return peer;
      return std::unique_ptr<Peer>(new PaintedPeer(handle));
    default:
      return std::unique_ptr<Peer>(new PaintedPeer(handle));
  }
}

}  // namespace ui::wx
