// A combo box on screen: the closed control is the model's drawing at the
// height of one entry (the model's rectangle of a drop-down combo is, as
// the platform's, the height of the opened control, list included), and
// its list opens below it in a popup on a click (on a drop-down combo with
// an edit field, on its arrow) or on F4 / Alt+Down. A
// choice there goes to the model as the user's choice of an entry
// (ChooseEntry: selection, then CBN_SELCHANGE and CBN_SELENDOK). A combo
// whose entries carry check boxes opens its own list window, which its
// owner draws and hooks: a click toggles an entry and the list stays open,
// as the platform's list of such a combo does.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <wx/listbox.h>
#include <wx/popupwin.h>

#include "platform/ui-wx/WxPeers.h"
#include "platform/ui-wx/WxToolkit.h"
#include "platform/window/BasicControls.h"

namespace ui::wx {

namespace {

wxString ComboEntryText(const CComboBox& combo, int index) {
  CString text;
  combo.GetLBText(index, text);
  return wxString::FromUTF8(text.str().c_str());
}

class ComboListPopup;

// The height that shows every entry of list. The list's own best size
// counts rows of the font's height, and the tree view's own measure counts
// only the rows it has laid out (none before it is first shown): both are
// shorter than the rows GTK's tree view draws, which add their cells'
// padding to the font's height. The frame's two pixels a side come on top.
int WholeListHeight(wxListBox& list) {
  constexpr int kRowPadding = 8, kFrame = 4;
  const int rows = static_cast<int>(list.GetCount()) * (list.GetCharHeight() + kRowPadding) + kFrame;
  int tree = 0;
  if (list.m_treeview != nullptr) {
    gint least = 0, natural = 0;
    gtk_widget_get_preferred_height(GTK_WIDGET(list.m_treeview), &least, &natural);
    tree = static_cast<int>(natural) + kFrame;
  }
  return std::max({list.GetBestSize().y, rows, tree});
}

class ComboPeer : public WxPeer {
public:
  using WxPeer::WxPeer;
  ~ComboPeer() override;

  std::string Describe() const override;
  // The list as it opens below the closed control (for the keyboard, the
  // mouse and the screen tests).
  void OpenList();
  void ListClosed();

protected:
  void Create(CWnd& window) override {
    wxWindow* parent = ParentWidgetOf(window);
    if (parent == nullptr) return;
    m_listHeight = window.GetRectInParent().Height();
    wxWindow* w = MakeCdcPaintedWindow(parent, m_handle, ModelRectToWx(window.GetRectInParent()));
    m_widget = w;
    RouteInput(w);
    // Bound after the model's routing, so these come first.
    w->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
      e.Skip();
      CWnd* model = CWnd::FromHandle(m_handle);
      if (model == nullptr || !model->IsWindowEnabled()) return;
      // A drop-down combo's edit field takes a click into its text for the
      // typing; its arrow at the right opens the list.
      auto* combo = dynamic_cast<CComboBox*>(model);
      if (combo != nullptr && !combo->IsListClickAt(CPoint(e.GetX(), e.GetY()))) return;
      m_widget->CallAfter([this] { OpenList(); });
    });
    w->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { OnKey(e); });
    FitClosedHeight(window);
    w->Show((window.GetStyle() & WS_VISIBLE) != 0);
    w->Enable(window.IsWindowEnabled() != FALSE);
  }

  void Apply(CWnd& window, Change change) override {
    if (change == Change::Rect) FitClosedHeight(window);
    WxPeer::Apply(window, change);
    if (ChangesModelPicture(change) && m_widget) m_widget->Refresh(false);
  }

  void DestroyWidget() override;

private:
  // F4 and Alt+Down open the list; a key that reaches the closed control
  // while the list is open is the list's.
  void OnKey(wxKeyEvent& e);
  // A drop-down combo's model is given the height of its closed control;
  // a taller rectangle from its owner is the height of the opened one and
  // kept for the list.
  void FitClosedHeight(CWnd& window) {
    // A simple combo (style 1) shows its list itself.
    if (m_widget == nullptr || (window.GetStyle() & CBS_DROPDOWNLIST) == 1) return;
    const CRect r = window.GetRectInParent();
    const int closed = m_widget->GetCharHeight() + 10;
    if (r.Height() == closed) return;
    if (r.Height() > closed) m_listHeight = r.Height();
    window.SetWindowPos(nullptr, 0, 0, r.Width(), closed, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  int m_listHeight = 0;
  wxWeakRef<wxPopupTransientWindow> m_popup;
  friend class ComboListPopup;
};

// The opened list: a plain list for a plain combo; for a combo whose
// entries carry check boxes, the combo's own list window (ComboDropList)
// drawn through CDC, its owner drawing each row (its check box or none, its
// colours, greyed), the mouse and the keys going to that window as the
// system hands them on. The popup lives until it is dismissed (a click
// outside it, Escape, a choice).
class ComboListPopup : public wxPopupTransientWindow {
public:
  ComboListPopup(wxWindow* owner, HWND combo) : wxPopupTransientWindow(owner, wxBORDER_SIMPLE), m_combo(combo) {
    // The pop-up sees the keys first, but its list has no keyboard focus of
    // the desktop's (the owner's window keeps it): the list's own keys are
    // done here.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
      if (Key(e)) return;
      m_keyMoved = true;
      e.Skip();
    });
  }

  // The combo's list window is shown; without one a plain list of its
  // entries.
  void ShowRows(HWND rows) {
    m_rows = rows;
    if (rows != nullptr) {
      m_rowsWidget = MakeCdcPaintedWindow(this, rows, wxRect(0, 0, 1, 1));
      RouteInputToModel(m_rowsWidget, rows);
      // Bound after the routing, so these come first. The second press of
      // a double click is a press of its own already: the double click is
      // not a third toggle.
      m_rowsWidget->Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {});
      // The list window has no peer to repaint it: it is shown again after
      // each thing the user does in it.
      const auto repaint = [this](wxMouseEvent& e) {
        e.Skip();
        Repaint();
      };
      m_rowsWidget->Bind(wxEVT_LEFT_DOWN, repaint);
      m_rowsWidget->Bind(wxEVT_LEFT_UP, repaint);
      m_rowsWidget->Bind(wxEVT_MOTION, repaint);
      m_rowsWidget->Bind(wxEVT_MOUSEWHEEL, repaint);
      return;
    }
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    // A click chooses at once; the keys only move the highlight until
    // Enter. The list taking the focus as it opens highlights its first
    // entry when none is chosen: that is no choice either.
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) {
      if (m_keyMoved || !m_pressed) {
        m_keyMoved = false;
        return;
      }
      m_list->CallAfter([this, i = e.GetInt()] { Choose(i); });
    });
    m_list->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
      m_keyMoved = false;
      m_pressed = true;
      e.Skip();
    });
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& e) { Choose(e.GetInt()); });
    Fill();
  }

  wxListBox* List() const { return m_list; }
  wxWindow* Shown() const { return m_list != nullptr ? static_cast<wxWindow*>(m_list) : m_rowsWidget.get(); }
  CListBox* Rows() const { return dynamic_cast<CListBox*>(CWnd::FromHandle(m_rows)); }

  // The texts of the rows, for the screen tests.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    if (m_list != nullptr) {
      for (const wxString& s : m_list->GetStrings()) out.push_back(s.utf8_string());
    } else if (CListBox* rows = Rows()) {
      for (int i = 0; i < rows->GetCount(); ++i) {
        CString text;
        rows->GetText(i, text);
        out.push_back(text.str());
      }
    }
    return out;
  }

  // Places the rows' window at w x h of the popup's client area (and the
  // list window's model at the same place on the screen).
  void PlaceRows(int w, int h) {
    if (CListBox* rows = Rows()) {
      // The list window inside a frame of one pixel, the popup's own ground.
      SetBackgroundColour(wxColour(160, 160, 160));
      Shown()->SetSize(1, 1, w, h);
      SetClientSize(w + 2, h + 2);
      const wxPoint at = GetPosition() + wxPoint(1, 1) +
                         wxPoint((GetSize().x - GetClientSize().x) / 2, (GetSize().y - GetClientSize().y) / 2);
      rows->SetWindowPos(nullptr, at.x, at.y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
      return;
    }
    Shown()->SetSize(0, 0, w, h);
    SetClientSize(w, h);
  }

  // A key for the open list; false when it is none of the list's: the
  // arrows, Home, End and the page keys move the highlight, Enter chooses
  // it (closes a check list), Space checks, Escape closes.
  bool Key(const wxKeyEvent& e) {
    const int key = e.GetKeyCode();
    if (key == WXK_ESCAPE || (key == WXK_F4) || (e.AltDown() && (key == WXK_UP || key == WXK_DOWN))) {
      Dismiss();
      Closed();
      return true;
    }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
      if (m_list == nullptr) {
        Dismiss();
        Closed();
      } else {
        Choose(m_list->GetSelection());
      }
      return true;
    }
    if (m_list == nullptr) {
      CListBox* rows = Rows();
      if (rows == nullptr) return false;
      if (key == WXK_SPACE) {
        rows->SendMessage(WM_CHAR, VK_SPACE, 0);
      } else if (const UINT vk = WxKeyToVirtualKey(key);
                 vk == VK_UP || vk == VK_DOWN || vk == VK_HOME || vk == VK_END || vk == 0x21 || vk == 0x22) {
        rows->SendMessage(WM_KEYDOWN, vk, 0);
      } else {
        return false;
      }
      Repaint();
      return true;
    }
    const int count = static_cast<int>(m_list->GetCount());
    if (count == 0) return false;
    const int now = m_list->GetSelection();
    const int page = std::max(1, m_list->GetClientSize().y / std::max(1, m_list->GetCharHeight() + 4) - 1);
    int next = now;
    switch (key) {
      case WXK_DOWN: case WXK_NUMPAD_DOWN: next = now < 0 ? 0 : now + 1; break;
      case WXK_UP: case WXK_NUMPAD_UP: next = now < 0 ? 0 : now - 1; break;
      case WXK_HOME: case WXK_NUMPAD_HOME: next = 0; break;
      case WXK_END: case WXK_NUMPAD_END: next = count - 1; break;
      case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: next = (now < 0 ? 0 : now) + page; break;
      case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: next = (now < 0 ? 0 : now) - page; break;
      default: return false;
    }
    next = std::clamp(next, 0, count - 1);
    m_list->SetSelection(next);
    m_list->EnsureVisible(next);
    return true;
  }

  // The entries as the model has them now.
  void Fill() {
    auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(m_combo));
    if (combo == nullptr || m_list == nullptr) return;
    wxArrayString texts;
    for (int i = 0; i < combo->GetCount(); ++i) texts.Add(ComboEntryText(*combo, i));
    if (m_list->GetStrings() != texts) m_list->Set(texts);
    if (combo->GetCurSel() >= 0 && combo->GetCurSel() < static_cast<int>(m_list->GetCount()))
      m_list->SetSelection(combo->GetCurSel());
  }

protected:
  void OnDismiss() override { Closed(); }

private:
  void Repaint() {
    // After the model has taken the input (it may close the list).
    CallAfter([this] {
      if (m_rowsWidget) m_rowsWidget->Refresh(false);
    });
  }
  void Closed() {
    if (m_closed) return;
    m_closed = true;
    CWnd* model = CWnd::FromHandle(m_combo);
    if (auto* peer = dynamic_cast<ComboPeer*>(WxPeer::Of(model))) peer->ListClosed();
  }
  void Choose(int index) {
    auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(m_combo));
    Dismiss();
    Closed();
    if (combo != nullptr && index >= 0) combo->ChooseEntry(index);
  }

  HWND m_combo;
  HWND m_rows = nullptr;
  bool m_closed = false;
  bool m_keyMoved = false;  // the next selection change came from a key
  bool m_pressed = false;   // the mouse was pressed in the list
  wxListBox* m_list = nullptr;
  wxWeakRef<wxWindow> m_rowsWidget;
};

void ComboPeer::OnKey(wxKeyEvent& e) {
  if (m_popup && m_popup->IsShown() && static_cast<ComboListPopup*>(m_popup.get())->Key(e)) return;
  const int key = e.GetKeyCode();
  if (!m_popup && (key == WXK_F4 || (e.AltDown() && (key == WXK_DOWN || key == WXK_UP)))) {
    OpenList();
    return;
  }
  e.Skip();
}

ComboPeer::~ComboPeer() {
  if (m_popup) m_popup->Destroy();
}

std::string ComboPeer::Describe() const {
  if (m_widget == nullptr) return "none";
  std::string out = "painted combo " + std::to_string(m_widget->GetSize().y) + " high";
  if (m_popup) {
    out += m_popup->IsShown() ? ", list open:" : ", list closed";
    if (m_popup->IsShown())
      for (const std::string& s : static_cast<ComboListPopup*>(m_popup.get())->Texts()) out += " " + s;
  }
  return out;
}

void ComboPeer::OpenList() {
  auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(m_handle));
  if (combo == nullptr || m_widget == nullptr || !combo->IsWindowEnabled() || m_popup) return;
  // A simple combo shows its list itself.
  if (combo->IsSimple()) return;
  auto* popup = new ComboListPopup(m_widget, m_handle);
  m_popup = popup;
  combo->ShowDropDown(TRUE);
  if (CWnd::FromHandle(m_handle) != combo || !m_popup) return;
  // A list without entries does not open: a box that offers its values in
  // a popup of its own (on the press) has none.
  if (combo->GetCount() == 0) {
    ListClosed();
    return;
  }
  CListBox* rows = combo->GetDropList();
  popup->ShowRows(rows != nullptr ? rows->GetSafeHwnd() : nullptr);
  // The list below the control, as wide as the control; as tall as its
  // entries, up to the height the owner gave the opened control, but never
  // shorter than kWholeRows entries: a list cut to a few rows gets a
  // scroll bar with less room than its buttons need, which GTK refuses
  // ("gtk_box_gadget_distribute: assertion 'size >= 0' failed in
  // GtkScrollbar"), and a short list is read best whole anyway.
  constexpr int kWholeRows = 8;
  const int closed = m_widget->GetSize().y;
  const int count = combo->GetCount();
  const int whole = rows != nullptr ? count * rows->GetItemHeight(0) : WholeListHeight(*popup->List());
  const int least = count <= kWholeRows ? whole : whole * kWholeRows / count;
  const int height = std::min(whole, std::max(m_listHeight - closed, least));
  // The opened list of a check combo is as wide as its owner asks (its
  // longest entry), never narrower than the control.
  const int width = rows != nullptr ? std::max(m_widget->GetSize().x, combo->GetDroppedWidth()) - 2
                                    : std::max(m_widget->GetSize().x, popup->List()->GetBestSize().x);
  popup->PlaceRows(width, height);
  popup->Position(m_widget->ClientToScreen(wxPoint(0, 0)), wxSize(0, closed));
  // Where Position put it, on the screen.
  popup->PlaceRows(width, height);
  popup->Popup(popup->Shown());
}

void ComboPeer::ListClosed() {
  wxPopupTransientWindow* popup = m_popup;
  m_popup = nullptr;
  if (popup != nullptr) popup->CallAfter([popup] { popup->Destroy(); });
  if (auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(m_handle))) combo->ShowDropDown(FALSE);
}

void ComboPeer::DestroyWidget() {
  SilenceWidgets(m_popup);
  if (m_popup) m_popup->Destroy();
  m_popup = nullptr;
  WxPeer::DestroyWidget();
}

}  // namespace

std::unique_ptr<Peer> MakeComboPeer(CWnd& window) { return std::make_unique<ComboPeer>(window.GetSafeHwnd()); }

}  // namespace ui::wx
