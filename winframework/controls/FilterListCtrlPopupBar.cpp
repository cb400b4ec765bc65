/*
 * Joins a filter field, a list and a FilterListPopupState into a popup that is tracked until a row
 * is picked or it closes. Typing raises CBN_EDITCHANGE, which restarts a timer; when that fires,
 * ApplyFilter asks the state for the visible rows and refills the list. Both children offer their
 * keys and wheel turns to the popup first, so Enter, Tab and scrolling work the same wherever the
 * focus is. PickRow ends tracking with the source index plus one, and TrackFilterListCtrlPopup
 * turns that back into the index. CreatePopupWindow has to succeed before Popup, which refuses a
 * bar without a window.
 */
#include "winframework/controls/FilterListCtrlPopupBar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/classlib/CMenu.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPPaintManager.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/SystemServices.h"

IMPLEMENT_DYNCREATE(FilterListCtrlPopupBar, CXTPControlComboBoxPopupBar)

namespace {
// Styles the window layer does not name; the values are the usual ones.
constexpr DWORD kExToolWindow = 0x00000080;
constexpr DWORD kExClientEdge = 0x00000200;
constexpr DWORD kClipChildren = 0x02000000;
constexpr DWORD kSizingBorder = 0x00040000;
constexpr DWORD kAutoHScroll = 0x00000040;
constexpr int kWheelDelta = 120;
constexpr int kWheelRows = 3;
// Room the list's column leaves for the vertical scroll bar.
constexpr int kScrollBarWidth = 17;
}  // namespace

// The filter field: a drop-down combo box whose edit field takes the typed
// characters (the window layer's combo box has no edit of its own) and
// reports each change as CBN_EDITCHANGE. Keys and the wheel go to the popup
// first, as the tool kit's keyboard hook hands them to a tracked popup.
class FilterListCtrlPopupBar::FilterBox : public CComboBox {
public:
  explicit FilterBox(FilterListCtrlPopupBar& bar) : m_bar(bar) {}
  CString m_cueBanner;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // A key the popup consumes stops here; the rest go on to the combo box's own handling.
    if (message == WM_KEYDOWN && m_bar.OnHookKeyDown(static_cast<UINT>(wParam), lParam)) return 0;
    if (message == WM_MOUSEWHEEL) {
      m_bar.ScrollByWheel(static_cast<short>(HIWORD(wParam)));
      return 0;
    }
    // Characters are added and removed at the end of the text. Control characters such as those of
    // Tab and Enter are swallowed, as is 0x7F, so they neither enter the filter nor restart the
    // timer. Backspace in an empty field returns early for the same reason.
    if (message == WM_CHAR) {
      CString text;
      GetWindowText(text);
      std::string s = text.str();
      if (wParam == VK_BACK) {
        if (s.empty()) return 0;
        s.pop_back();
      } else if (wParam >= 0x20 && wParam != 0x7F) {
        s.push_back(static_cast<char>(wParam));
      } else {
        return 0;
      }
      // The text is set before the notification goes out, so a handler that reads the field finds
      // the new filter.
      SetWindowText(s.c_str());
      NotifyParentCommand(CBN_EDITCHANGE);
      return 0;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
  }
  void DrawDefault(CDC& dc) override {
    CComboBox::DrawDefault(dc);
    CString text;
    GetWindowText(text);
    // The cue is painted over the empty field and never becomes its text, so GetWindowText still
    // returns an empty filter.
    if (!text.IsEmpty() || m_cueBanner.IsEmpty()) return;
    CRect r;
    GetClientRect(&r);
    r.left += 3;
    r.right -= 18;
    dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(m_cueBanner, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }

private:
  FilterListCtrlPopupBar& m_bar;
};

class FilterListCtrlPopupBar::FilterList : public CListCtrl {
public:
  explicit FilterList(FilterListCtrlPopupBar& bar) : m_bar(bar) {}

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KEYDOWN && m_bar.OnHookKeyDown(static_cast<UINT>(wParam), lParam)) return 0;
    if (message == WM_MOUSEWHEEL) {
      m_bar.ScrollByWheel(static_cast<short>(HIWORD(wParam)));
      return 0;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
  }

private:
  FilterListCtrlPopupBar& m_bar;
};

FilterListCtrlPopupBar::FilterListCtrlPopupBar() : FilterListCtrlPopupBar(nullptr, FilterListPopupState::kNone) {}

// The children merely store the reference to this bar here; their windows are made later, in
// CreatePopupWindow.
FilterListCtrlPopupBar::FilterListCtrlPopupBar(const FilterListItems* items, unsigned initialSelection)
    : m_state(std::make_unique<FilterListPopupState>(items, initialSelection)),
      m_filterBox(std::make_unique<FilterBox>(*this)),
      m_list(std::make_unique<FilterList>(*this)) {
  SetPosition(xtpBarPopup);
}

FilterListCtrlPopupBar::~FilterListCtrlPopupBar() {
  // The children go before the objects that are their models.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

CComboBox* FilterListCtrlPopupBar::GetFilterBox() const { return m_filterBox.get(); }
CListCtrl* FilterListCtrlPopupBar::GetList() const { return m_list.get(); }

// Returns FALSE if the window already exists or cannot be made. WM_SIZE messages that arrive
// before both children exist are ignored by Layout, so they do not overwrite the remembered size.
BOOL FilterListCtrlPopupBar::CreatePopupWindow(CWnd* site) {
  if (GetSafeHwnd() != nullptr) return FALSE;
  const CRect frame(0, 0, m_state->GetWidth(), m_state->GetHeight());
  if (!CreateEx(kExToolWindow | kExClientEdge, "OvPopupStatic", "", WS_POPUP | kClipChildren | kSizingBorder, frame,
                site, 0))
    return FALSE;
  CRect client;
  GetClientRect(&client);
  m_filterBox->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | kAutoHScroll,
                      CRect(0, 0, client.Width(), kDropDownHeight), this, kFilterBoxId);
  if (CXTPCommandBars* bars = GetCommandBars())
    if (CXTPPaintManager* paint = bars->GetPaintManager()) m_filterBox->SetFont(paint->GetIconFont());
  m_filterBox->m_cueBanner = "Type filter here";
  for (const std::string& filter : m_state->History()) m_filterBox->AddString(filter.c_str());
  // A combo box shows one line; its drop-down is what the 200 pixels hold.
  CRect box;
  m_filterBox->GetClientRect(&box);
  // The list starts right below the field, whose height is capped at 24 pixels: a box of 200 would
  // leave too little room for rows.
  const int top = std::min(box.Height(), 24);
  m_filterBox->SetWindowPos(nullptr, 0, 0, client.Width(), top, SWP_NOZORDER | SWP_NOACTIVATE);
  m_list->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                     LVS_OWNERDATA,
                 CRect(0, top, client.Width(), client.bottom), this, kListId);
  m_list->InsertColumn(0, "Item", LVCFMT_LEFT, std::max(client.Width() - kScrollBarWidth, 0));
  m_list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
  // Needs the column inserted above, because ApplyFilter writes the visible count into its title.
  ApplyFilter(nullptr);
  m_filterBox->SetFocus();
  return TRUE;
}

// Refills the list and carries the selection over. Does nothing until the list window exists.
void FilterListCtrlPopupBar::ApplyFilter(const char* text) {
  if (m_list->GetSafeHwnd() == nullptr) return;
  std::vector<int> selected;
  for (int r = m_list->GetNextItem(-1, LVNI_SELECTED); r >= 0; r = m_list->GetNextItem(r, LVNI_SELECTED))
    selected.push_back(r);
  // The selected rows must be read before this call and before the list is emptied: they are
  // positions in the old visible set, which the state translates to source indices and then
  // replaces.
  const std::vector<int> reselect = m_state->ApplyFilter(text, selected);
  // The window layer's list has no virtual mode: the visible rows' texts are
  // put into it, which is what the display-info requests would answer.
  m_list->DeleteAllItems();
  const std::vector<unsigned>& visible = m_state->Visible();
  for (std::size_t r = 0; r < visible.size(); ++r) {
    const char* itemText = m_state->RowText(static_cast<int>(r));
    m_list->InsertItem(static_cast<int>(r), itemText != nullptr ? itemText : "");
  }
  for (std::size_t i = 0; i < reselect.size(); ++i) {
    // The first row to select also gets the focus, so that arrow keys continue from there.
    const UINT state = LVIS_SELECTED | (i == 0 ? LVIS_FOCUSED : 0);
    m_list->SetItemState(reselect[i], state, state);
  }
  if (!reselect.empty()) m_list->EnsureVisible(reselect.front(), FALSE);
  LVCOLUMN column{};
  column.mask = LVCF_TEXT;
  // The title has to outlive SetColumn, since pszText points into its buffer.
  const CString title = m_state->ColumnTitle();
  column.pszText = const_cast<LPTSTR>(static_cast<LPCTSTR>(title));
  m_list->SetColumn(0, &column);
}

void FilterListCtrlPopupBar::ScrollByWheel(int delta) {
  if (m_list->GetSafeHwnd() == nullptr || m_list->GetItemCount() == 0) return;
  CRect row;
  m_list->GetItemRect(0, &row, LVIR_BOUNDS);
  // A positive delta means a turn away from the user and scrolls up. One notch of 120 gives -3
  // rows, which at 17 pixels a row is a scroll of -51; a delta of -40 gives one row down.
  const int rows = -delta * kWheelRows / kWheelDelta;
  m_list->Scroll(CSize(0, rows * row.Height()));
}

// Runs on each WM_SIZE. The field keeps its height and the list takes the rest, not below 0; at a
// width of 250 the column gets 233. The size is handed to the state, which writes it to the
// profile when a row is picked.
void FilterListCtrlPopupBar::Layout(int cx, int cy) {
  if (m_filterBox->GetSafeHwnd() == nullptr || m_list->GetSafeHwnd() == nullptr) return;
  CRect box;
  m_filterBox->GetClientRect(&box);
  const int top = box.Height();
  m_filterBox->SetWindowPos(nullptr, 0, 0, cx, top, SWP_NOZORDER | SWP_NOACTIVATE);
  m_list->SetWindowPos(nullptr, 0, top, cx, std::max(cy - top, 0), SWP_NOZORDER | SWP_NOACTIVATE);
  m_list->SetColumnWidth(0, std::max(cx - kScrollBarWidth, 0));
  m_state->SetSize(cx, cy);
}

// Row -1, from a click beside the rows or Enter without a selection, is ignored and the popup
// stays open.
void FilterListCtrlPopupBar::PickRow(int row) {
  if (!IsTrackingForResult() || row < 0 || row >= m_list->GetItemCount()) return;
  CString text;
  m_filterBox->GetWindowText(text);
  const unsigned index = m_state->Pick(row, text);
  if (index == FilterListPopupState::kNone) return;
  // Zero is the tracking result for no choice, so source index 0 has to be sent as 1.
  EndTracking(index + 1);
}

// Ending the tracking hides the window but does not destroy it; the destructor does that.
BOOL FilterListCtrlPopupBar::SetTrackingMode(int mode, BOOL selectFirst, BOOL keyboard) {
  if (!CXTPControlComboBoxPopupBar::SetTrackingMode(mode, selectFirst, keyboard)) return FALSE;
  if (!mode) {
    if (GetSafeHwnd() != nullptr) ShowWindow(SW_HIDE);
    SetControlPopup(nullptr);
  }
  return TRUE;
}

// The site is told before tracking begins, and the window is placed before it is shown, so it does
// not appear at an old position. SW_SHOWNA shows it without activating it.
BOOL FilterListCtrlPopupBar::Popup(CXTPControlPopup*, BOOL) {
  SetControlPopup(nullptr);
  if (GetSafeHwnd() == nullptr) return FALSE;
  if (CXTPCommandBars* bars = GetCommandBars())
    if (CXTPPaintManager* paint = bars->GetPaintManager()) SetFont(paint->GetIconFont());
  if (CWnd* site = GetSite()) site->SendMessage(WM_XTP_INITCOMMANDSPOPUP, 0, reinterpret_cast<LPARAM>(this));
  SetTrackingMode(TRUE, FALSE, FALSE);
  UpdateLocation(CSize(m_state->GetWidth(), m_state->GetHeight()));
  ShowWindow(SW_SHOWNA);
  EnableWindow(TRUE);
  return TRUE;
}

// Enter is consumed even when no row could be picked. Tab moves between the two children: from the
// list to the field, and from anywhere else to the list.
BOOL FilterListCtrlPopupBar::OnHookKeyDown(UINT key, LPARAM keyData) {
  if (key == VK_RETURN) {
    PickRow(m_list->GetNextItem(-1, LVNI_SELECTED));
    return TRUE;
  }
  if (key == VK_TAB) {
    if (CWnd::GetFocus() == m_list.get()) {
      m_filterBox->SetFocus();
    } else {
      m_list->SetFocus();
    }
    return TRUE;
  }
  return CXTPControlComboBoxPopupBar::OnHookKeyDown(key, keyData);
}

CXTPCommandBar* FilterListCtrlPopupBar::Clone() {
  auto* copy = new FilterListCtrlPopupBar;
  copy->Copy(this);
  return copy;
}

LRESULT FilterListCtrlPopupBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kFilterTimer) {
        // Window timers repeat, so this one is stopped at its first tick and the filter runs once
        // per pause in typing.
        KillTimer(kFilterTimer);
        CString text;
        m_filterBox->GetWindowText(text);
        ApplyFilter(text);
        return 0;
      }
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == kFilterBoxId) {
        if (HIWORD(wParam) == CBN_EDITCHANGE) {
          // Each change starts the wait anew: keys at 0, 300 and 600 ms lead to a single filtering
          // at about 1100 ms.
          KillTimer(kFilterTimer);
          SetTimer(kFilterTimer, kFilterDelayMs);
          return 0;
        }
        if (HIWORD(wParam) == CBN_SELCHANGE) {
          // A pending timer is dropped, or it would filter a second time after the history entry
          // has been applied.
          KillTimer(kFilterTimer);
          CString text;
          // The text comes from the drop-down's entry, because at CBN_SELCHANGE a combo box's edit
          // field may still hold the old text.
          m_filterBox->GetLBText(m_filterBox->GetCurSel(), text);
          ApplyFilter(text);
          return 0;
        }
      }
      break;
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr != nullptr && hdr->idFrom == kListId && hdr->code == NM_CLICK) {
        PickRow(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
        return 0;
      }
      break;
    }
    case WM_KEYDOWN:
      if (OnHookKeyDown(static_cast<UINT>(wParam), lParam)) return 0;
      break;
    case WM_MOUSEWHEEL:
      ScrollByWheel(static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_SIZE:
      Layout(LOWORD(lParam), HIWORD(lParam));
      break;
    // Keeps the user from sizing the popup below the minimum that the state also applies to sizes
    // read from the profile.
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize.x = FilterListPopupState::kMinWidth;
      info->ptMinTrackSize.y = FilterListPopupState::kMinHeight;
      return 0;
    }
    default:
      break;
  }
  return CXTPControlComboBoxPopupBar::WindowProc(message, wParam, lParam);
}

void FilterListCtrlPopupBar::DrawDefault(CDC& dc) {
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
}

// Blocks until the popup closes. The popup keeps a pointer to items, so the source must live for
// the whole call.
unsigned TrackFilterListCtrlPopup(CWnd* parent, CPoint point, const FilterListItems& items, unsigned initialSelection) {
  if (point.x == -1 && point.y == -1) {
    if (parent != nullptr && parent->GetSafeHwnd() != nullptr) {
      CRect r;
      parent->GetWindowRect(&r);
      // A parent window at (100, 200) puts the popup at (105, 205).
      point = r.TopLeft() + CPoint(5, 5);
    } else {
      GetCursorPos(&point);
    }
  }
  auto* popup = new FilterListCtrlPopupBar(&items, initialSelection);
  popup->SetOwnerWindow(parent);
  unsigned result = FilterListPopupState::kNone;
  if (popup->CreatePopupWindow(parent)) {
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x,
                                                        point.y, parent);
    // With TPM_RETURNCMD the call returns the value given to EndTracking: 5 stands for source
    // index 4, and 0 leaves the result at kNone.
    if (chosen != 0) result = chosen - 1;
  }
  // The bar is reference counted, so the creator gives up its reference here instead of deleting
  // it. This also runs when no window could be made.
  popup->InternalRelease();
  return result;
}
