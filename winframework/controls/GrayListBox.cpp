/*
 * Paints a list box row by row and keeps one grey flag per item in the base class's data word.
 * AddString, InsertString and SetGray write the flag as 1 or 0, IsGray reads it back, and GetSel
 * and DrawItem go by its answer. OnPaint fills in a DRAWITEMSTRUCT for each visible row and passes
 * it to DrawItem. The class hides the base GetItemData and SetItemData, so code here must name
 * CListBox explicitly to reach the word.
 */
#include "winframework/controls/GrayListBox.h"

#include "platform/window/CDC.h"
#include "platform/window/SystemServices.h"
#include "winframework/dialogs/MessageBoxes.h"

namespace {
constexpr UINT kOdaSelect = 0x2;
constexpr UINT kOdaFocus = 0x4;
}  // namespace

BEGIN_MESSAGE_MAP(GrayListBox, CListBox)
  ON_WM_PAINT()
END_MESSAGE_MAP()

int GrayListBox::AddString(const char* text, bool grey) {
  const int index = CListBox::AddString(text);
  // A negative index means that the base class added nothing; it goes back to the caller and no
  // flag is written.
  if (index >= 0) CListBox::SetItemData(index, grey ? 1 : 0);
  return index;
}

int GrayListBox::InsertString(int index, const char* text, bool grey) {
  const int at = CListBox::InsertString(index, text);
  if (at >= 0) CListBox::SetItemData(at, grey ? 1 : 0);
  return at;
}

bool GrayListBox::IsGray(int index) const {
  if (index < 0) return true;
  return CListBox::GetItemData(index) != 0;
}

void GrayListBox::SetGray(int index, bool grey) {
  CListBox::SetItemData(index, grey ? 1 : 0);
  Invalidate();
}

int GrayListBox::GetSel(int index) const {
  if (index < 0 || IsGray(index)) return 0;
  return CListBox::GetSel(index);
}

DWORD_PTR GrayListBox::GetItemData(int) const {
  OvMessageBox("Internal error. Can not use GetItemData for GrayListBox objects.", MB_ICONERROR);
  return 0;
}

int GrayListBox::SetItemData(int, DWORD_PTR) {
  OvMessageBox("Internal error. Can not use SetItemData for GrayListBox objects.", MB_ICONERROR);
  return 0;
}

void GrayListBox::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
  int y = client.top;
  // The last row may be cut off: a client area 40 pixels high gets rows at 0, 16 and 32.
  for (int i = GetTopIndex(); i < GetCount() && y < client.bottom; ++i, y += kItemHeight) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    // The base GetSel is called because this class's own one gives 0 for grey items, which would
    // leave m_greySelectable without effect.
    if (CListBox::GetSel(i) > 0) dis.itemState |= ODS_SELECTED;
    if (!IsWindowEnabled()) dis.itemState |= ODS_DISABLED;
    if (GetFocus() == this && GetCurSel() == i) dis.itemState |= ODS_FOCUS;
    dis.hwndItem = m_hWnd;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = CRect(client.left, y, client.right, y + kItemHeight);
    DrawItem(&dis);
  }
}

void GrayListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (dc == nullptr) return;
  const int index = static_cast<int>(dis->itemID);
  // An itemID of -1 (no item) counts as grey before IsGray is asked, and then no text is drawn.
  const bool grey = index < 0 || IsGray(index);
  CRect rect(dis->rcItem);
  if (index >= 0 && index < GetCount() && (dis->itemAction & (ODA_DRAWENTIRE | kOdaSelect))) {
    const bool disabled = !IsWindowEnabled();
    COLORREF text = grey ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_WINDOWTEXT);
    if (disabled) text = RGB(128, 128, 128);
    COLORREF back = GetSysColor(COLOR_WINDOW);
    if ((dis->itemState & ODS_SELECTED) && !disabled && (!grey || m_greySelectable)) {
      text = GetSysColor(COLOR_HIGHLIGHTTEXT);
      back = GetSysColor(COLOR_HIGHLIGHT);
    }
    const COLORREF oldText = dc->SetTextColor(text), oldBack = dc->SetBkColor(back);
    CString label;
    GetText(index, label);
    const int fontHeight = dc->GetTextExtent(CString("Xg")).cy;
    // A font 13 high in a 16-pixel row starts 1 pixel down; one taller than the row starts at its
    // top.
    const int offset = (rect.Height() - fontHeight) / 2;
    dc->ExtTextOut(rect.left, rect.top + (offset >= 1 ? offset : 0), ETO_OPAQUE, &rect, label, nullptr);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);
  }
  if (dis->itemAction & kOdaFocus || (dis->itemState & ODS_FOCUS)) dc->DrawFocusRect(&rect);
}
