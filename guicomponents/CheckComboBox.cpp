#include "guicomponents/CheckComboBox.h"

#include <algorithm>
#include <cstring>

#include "guicomponents/GuiWinDefs.h"
#include "platform/win/LocaleInfo.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"

// ---------------------------------------------------------------- OvComboBox

int OvComboBox::AddStringEx(const char* text, unsigned long data) {
  const int index = AddString(text);
  if (index >= 0) SetItemData(index, data);
  return index;
}

int OvComboBox::SetCurSelEx(unsigned long data) {
  for (int i = 0; i < GetCount(); ++i)
    if (GetItemData(i) == data) return SetCurSel(i);
  SetCurSel(-1);
  return -1;
}

int OvComboBox::SetCurSelEx2(unsigned long& data) {
  const int count = GetCount();
  if (count == 0) {
    SetCurSel(-1);
    return -1;
  }
  int best = 0;
  unsigned long bestDistance = ~0ul;
  for (int i = 0; i < count; ++i) {
    const unsigned long value = static_cast<unsigned long>(GetItemData(i));
    const unsigned long distance = value > data ? value - data : data - value;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  data = static_cast<unsigned long>(GetItemData(best));
  SetCurSel(best);
  return best;
}

unsigned long OvComboBox::GetCurItemData() const {
  const int cur = GetCurSel();
  return cur < 0 ? static_cast<unsigned long>(CB_ERR) : static_cast<unsigned long>(GetItemData(cur));
}

int OvComboBox::DropDownHeight(int itemHeight) const {
  int h = itemHeight * (std::max(GetCount(), 2) + 2);
  CRect r;
  GetWindowRect(&r);
  MONITORINFO info{};
  info.cbSize = sizeof(MONITORINFO);
  if (itemHeight > 0 && GetMonitorInfo(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info)) {
    const int above = r.top - info.rcMonitor.top;
    const int below = info.rcMonitor.bottom - r.bottom;
    if (h > above && h > below) h = std::min(h, std::max(above, below) / itemHeight * itemHeight);
  }
  return h;
}

void OvComboBox::OnEditUpdate() {
  if (!m_autoComplete) return;
  CString typed;
  GetWindowText(typed);
  const int length = typed.GetLength();
  const int start = m_selStart, end = m_selEnd;
  const bool validSel = start >= 0 && end >= 0;
  // The first entry that begins with the typed text, whatever its case.
  if (SelectString(-1, typed) < 0) {
    SetWindowText(typed);
  } else if (CWnd* parent = GetParent()) {
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
  }
  if (validSel && end < length) {
    SetEditSel(start, end);
  } else {
    // The completed tail is selected, so typing replaces it.
    SetEditSel(length, GetWindowTextLength());
  }
}

void OvComboBox::OnDropDown() {
  CClientDC dc(this);
  const int saved = dc.SaveDC();
  if (GetFont() != nullptr) dc.SelectObject(GetFont());
  if (m_recalcDropWidth) {
    // The longest entry with room for a scroll bar, and a character more.
    int width = 0;
    for (int i = 0; i < GetCount(); ++i) {
      CString text;
      GetLBText(i, text);
      width = std::max(width, static_cast<int>(dc.GetTextExtent(text).cx) + GetSystemMetrics(SM_CXVSCROLL));
    }
    SetDroppedWidth(static_cast<UINT>(width + dc.GetTextExtent("0").cx));
  }
  const int itemHeight = dc.GetTextExtent("Dy").cy + 2;
  dc.RestoreDC(saved);
  CRect r = GetRectInParent();
  SetWindowPos(nullptr, 0, 0, r.Width(), DropDownHeight(itemHeight), SWP_NOMOVE | SWP_NOZORDER);
}

BOOL OvComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    const UINT code = HIWORD(wParam);
    if (code == guiwin::kCbnEditUpdate && m_autoComplete) {
      OnEditUpdate();
      return TRUE;
    }
    if (code == CBN_DROPDOWN) {
      OnDropDown();
      return FALSE;  // the parent sees it too
    }
  }
  return CComboBox::OnChildNotify(message, wParam, lParam, result);
}

// ---------------------------------------------------------------- flat base

bool CCJFlatComboBox::PointInRect() {
  CPoint cursor;
  GetCursorPos(&cursor);
  CRect r;
  GetWindowRect(&r);
  return r.PtInRect(cursor);
}

void CCJFlatComboBox::DrawCombo(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  const bool hot = m_hasFocus || m_buttonDown || PointInRect();
  dc->Draw3dRect(&r, GetSysColor(hot ? COLOR_BTNSHADOW : COLOR_BTNFACE),
                 GetSysColor(hot ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
}

// ---------------------------------------------------------------- check combo

namespace {
WNDPROC g_savedListProc = nullptr;
CheckComboBox* g_openCombo = nullptr;
}  // namespace

CheckComboBox::CheckComboBox() = default;

CheckComboBox::~CheckComboBox() {
  if (g_openCombo == this) g_openCombo = nullptr;
}

BOOL CheckComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CComboBox::Create(style | CBS_DROPDOWNLIST | guiwin::kCbsOwnerDrawVariable | guiwin::kCbsHasStrings, rect,
                           parent, id);
}

bool CheckComboBox::WithoutCheckbox(int index) const {
  return std::binary_search(m_withoutCheckbox.begin(), m_withoutCheckbox.end(), index);
}

bool CheckComboBox::GetCheck(int index) const {
  auto it = m_items.find(index);
  return it != m_items.end() && it->second.checked;
}

int CheckComboBox::GetNumCheckedItems() const {
  int n = 0;
  for (int i = 0; i < GetCount(); ++i)
    if (GetCheck(i)) ++n;
  return n;
}

COLORREF CheckComboBox::GetItemColor(int index) const {
  auto it = m_items.find(index);
  return it != m_items.end() ? it->second.colour : GetSysColor(COLOR_WINDOWTEXT);
}

int CheckComboBox::SetCheck(int index, bool check) {
  if (WithoutCheckbox(index)) return index;
  auto it = m_items.find(index);
  if (it == m_items.end()) it = m_items.emplace(index, ItemState{false, GetSysColor(COLOR_WINDOWTEXT)}).first;
  it->second.checked = check;
  m_textValid = false;
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
  return index;
}

void CheckComboBox::SetItemColor(int index, COLORREF colour) {
  auto it = m_items.find(index);
  if (it == m_items.end()) it = m_items.emplace(index, ItemState{false, colour}).first;
  it->second.colour = colour;
}

void CheckComboBox::SelectAll(int check) {
  for (int i = 0; i < GetCount(); ++i) SetCheck(i, check != 0);
}

void CheckComboBox::GetSelItems(std::vector<CString>& texts) {
  texts.clear();
  for (int i = 0; i < GetCount(); ++i) {
    if (!GetCheck(i)) continue;
    CString text;
    GetLBText(i, text);
    texts.push_back(text);
  }
}

void CheckComboBox::ResetContent() {
  m_textValid = false;
  m_items.clear();
  CComboBox::ResetContent();
  m_lastSelected = -1;
}

void CheckComboBox::SetItemsWithoutCheckbox(const std::vector<int>& items) {
  m_withoutCheckbox = items;
  std::sort(m_withoutCheckbox.begin(), m_withoutCheckbox.end());
}

void CheckComboBox::RecalcText() {
  if (m_textValid) return;
  CString separator(OvGetUserListSeparator().substr(0, 9));
  if (separator.IsEmpty()) separator = ";";
  separator.TrimRight();
  separator += ' ';
  CString result;
  int checked = 0;
  for (int i = 0; i < GetCount(); ++i) {
    if (!GetCheck(i)) continue;
    CString text;
    GetLBText(i, text);
    if (!result.IsEmpty()) result += separator;
    result += text;
    ++checked;
  }
  m_noneChecked = result.IsEmpty();
  if (m_noneChecked) result = m_noneText;
  m_allChecked = checked == GetCount();
  if (m_allChecked && !m_allText.IsEmpty()) result = m_allText;
  m_text = result;
  m_textValid = true;
}

void CheckComboBox::NotifySelChange() {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

bool CheckComboBox::Toggle(int index) {
  if (GetCheck(index) && !m_allClear && GetNumCheckedItems() == 1) return false;
  // The row is drawn again, not erased.
  if (CWnd* list = CWnd::FromHandle(m_listBox)) {
    CRect row;
    if (auto* box = dynamic_cast<CListBox*>(list); box != nullptr && box->GetItemRect(index, &row) != LB_ERR)
      list->InvalidateRect(&row, FALSE);
  }
  // An entry without a box keeps no check, but a list that gives it a
  // meaning ("Select all") hears it through SetCheck.
  SetCheck(index, !GetCheck(index));
  NotifySelChange();
  return true;
}

void CheckComboBox::ToggleEntry(int index) {
  if (index < 0 || index >= GetCount()) return;
  if (GetCheck(index) && !m_allClear && GetNumCheckedItems() == 1) return;
  m_lastSelected = index;
  Toggle(index);
}

void CheckComboBox::MeasureItems() {
  CClientDC dc(this);
  if (GetFont() != nullptr) dc.SelectObject(GetFont());
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  m_itemHeight = tm.tmHeight + tm.tmExternalLeading + 2;
  m_itemHeightSet = true;
}

LRESULT CheckComboBox::ListBoxProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  CheckComboBox* combo = g_openCombo;
  auto passOn = [&] {
    return g_savedListProc != nullptr ? CallWindowProc(g_savedListProc, list, message, wParam, lParam)
                                      : ClassWindowProc(list, message, wParam, lParam);
  };
  if (combo == nullptr) return passOn();
  if (message == guiwin::kLbGetCurSel) return -1;
  if (message == WM_LBUTTONUP) return 0;
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
    const CPoint point(LOWORD(lParam), HIWORD(lParam));
    CWnd* window = CWnd::FromHandle(list);
    CRect client;
    if (window != nullptr) window->GetClientRect(&client);
    if (!client.PtInRect(point)) return passOn();
    auto* box = dynamic_cast<CListBox*>(window);
    const int top = box != nullptr ? box->GetTopIndex() : 0;
    if (!combo->m_itemHeightSet) combo->MeasureItems();
    const int height = std::max(combo->m_itemHeight, 1);
    const int index = top + point.y / height;
    const int count = box != nullptr ? box->GetCount() : combo->GetCount();
    if (index < 0 || index >= count) return 0;
    combo->ToggleEntry(index);
    return 0;
  }
  if (message == WM_CHAR && wParam == VK_SPACE) {
    auto* box = dynamic_cast<CListBox*>(CWnd::FromHandle(list));
    const int index = box != nullptr ? box->GetCurSel() : -1;
    if (index >= 0) combo->Toggle(index);
    return 0;
  }
  return passOn();
}

LRESULT CheckComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == guiwin::kWmCtlColorListBox) {
    HWND list = reinterpret_cast<HWND>(lParam);
    if (m_listBox == nullptr && list != nullptr && list != m_hWnd) {
      m_listBox = list;
      g_savedListProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtr(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CheckComboBox::ListBoxProc)));
    }
    return CCJFlatComboBox::WindowProc(message, wParam, lParam);
  }
  if (message == WM_GETTEXT) {
    RecalcText();
    char* buffer = reinterpret_cast<char*>(lParam);
    if (buffer == nullptr) return 0;
    const std::size_t size = static_cast<std::size_t>(wParam);
    if (size > 0) {
      const std::size_t n = std::min(size - 1, static_cast<std::size_t>(m_text.GetLength()));
      std::memcpy(buffer, m_text.GetString(), n);
      buffer[n] = '\0';
    }
    return m_text.GetLength();
  }
  if (message == guiwin::kWmGetTextLength) {
    RecalcText();
    return m_text.GetLength();
  }
  if (message == WM_PAINT) {
    // The closed control: the combo's frame and drop-down arrow, the display
    // text in the selection field, the flat border round it unless the flat
    // look is off.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (GetFont() != nullptr) dc.SelectObject(GetFont());
    CCJFlatComboBox::DrawDefault(dc);
    CRect field = client;
    field.DeflateRect(2, 2);
    field.right -= GetSystemMetrics(SM_CXVSCROLL);
    DrawEntry(dc, -1, field, false, false);
    if (!m_flatDisabled) {
      SetPaintedFlag(false);
      DrawCombo(&dc);
      SetPaintedFlag(true);
    }
    return 0;
  }
  if (message == WM_DESTROY) {
    m_listBox = nullptr;
    if (g_openCombo == this) g_openCombo = nullptr;
  }
  return CCJFlatComboBox::WindowProc(message, wParam, lParam);
}

BOOL CheckComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    const UINT code = HIWORD(wParam);
    if (code == CBN_DROPDOWN) {
      OnDropDown();
      g_openCombo = this;
      return TRUE;
    }
    if (code == CBN_SETFOCUS || code == CBN_KILLFOCUS) {
      if (!m_flatDisabled) SetHasFocus(code == CBN_SETFOCUS);
      return TRUE;
    }
  }
  return CCJFlatComboBox::OnChildNotify(message, wParam, lParam, result);
}

void CheckComboBox::DrawEntry(CDC& dc, int index, CRect rect, bool selected, bool focused) {
  if (!m_itemHeightSet) MeasureItems();
  CString text;
  bool drawBox = false;
  int state = 1;
  CRect textRect = rect;
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  if (index >= 0 && m_listBox != nullptr) {
    GetLBText(index, text);
    drawBox = true;
    state = GetCheck(index) ? 2 : 1;
    textRect.left = tm.tmHeight + tm.tmExternalLeading + 6;
  } else {
    RecalcText();
    text = m_text;
  }
  if (index >= 0 && WithoutCheckbox(index)) drawBox = false;
  if (drawBox) {
    CRect box = rect;
    box.top += 1;
    box.bottom -= 1;
    box.left = 0;
    const int side = box.Height();
    box.right = box.left + side;
    box.OffsetRect(2, 0);
    dc.SetBkColor(GetSysColor(COLOR_WINDOW));
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc.Rectangle(&box);
    if (state == 2) {
      const COLORREF tick = GetSysColor(COLOR_WINDOWTEXT);
      const int columns[7][2] = {{3, 5}, {4, 6}, {5, 7}, {6, 6}, {7, 5}, {8, 4}, {9, 3}};
      for (const auto& c : columns)
        for (int y = c[1]; y <= c[1] + 2; ++y) dc.SetPixel(box.left + c[0], box.top + y, tick);
    }
  }
  COLORREF background, foreground;
  if (selected) {
    background = GetSysColor(COLOR_HIGHLIGHT);
    foreground = GetSysColor(COLOR_HIGHLIGHTTEXT);
  } else if (IsWindowEnabled()) {
    background = GetSysColor(COLOR_WINDOW);
    foreground = index >= 0 ? GetItemColor(index) : GetSysColor(COLOR_WINDOWTEXT);
  } else {
    background = GetSysColor(COLOR_BTNFACE);
    foreground = GetSysColor(COLOR_GRAYTEXT);
  }
  if (!drawBox && m_noneChecked) foreground = GetSysColor(COLOR_GRAYTEXT);
  dc.FillSolidRect(&textRect, background);
  dc.SetBkColor(background);
  dc.SetTextColor(foreground);
  CString shown(" ");
  shown += text;
  dc.DrawText(shown, &textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  if (selected && focused) dc.DrawFocusRect(&textRect);
}

void CheckComboBox::DrawItem(LPDRAWITEMSTRUCT draw) {
  CDC* dc = draw != nullptr ? CDC::FromHandle(draw->hDC) : nullptr;
  if (dc == nullptr) return;
  DrawEntry(*dc, static_cast<int>(draw->itemID), draw->rcItem, (draw->itemState & ODS_SELECTED) != 0,
            (draw->itemState & ODS_FOCUS) != 0);
}

void CheckComboBox::MeasureItem(LPMEASUREITEMSTRUCT measure) {
  if (measure != nullptr) measure->itemHeight = static_cast<UINT>(GetItemHeight());
}

int CheckComboBox::GetItemHeight() {
  if (!m_itemHeightSet) MeasureItems();
  return m_itemHeight;
}
