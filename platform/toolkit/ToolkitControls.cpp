/*
 * Stores the sort arrow and icon settings of two controls and paints a push button with a picture
 * beside its text. GetIconRect decides whether and where the picture goes, and DrawDefault follows
 * it, handing over to the base button when there is none.
 */
#include "platform/toolkit/ToolkitControls.h"

#include "platform/toolkit/commandbars/XTPImageManager.h"
#include "platform/window/CDC.h"

void CXTPListCtrl::SetSortImage(int column, BOOL ascending) {
  m_sortColumn = column;
  m_ascending = ascending != FALSE;
  // Before the window exists the values are only stored.
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CXTPButton::SetIcon(CSize size, UINT commandId) {
  m_iconSize = size;
  m_iconCommand = commandId;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// An 80 by 26 button with a 16 by 16 picture gives top 5, and left 6 with text or 32 without.
CRect CXTPButton::GetIconRect() const {
  if (m_iconCommand == 0 || XTPImageManager()->GetImage(m_iconCommand, m_iconSize.cx) == nullptr) return CRect(0, 0, 0, 0);
  CRect r;
  GetClientRect(&r);
  CString text;
  GetWindowText(text);
  const int top = r.top + (r.Height() - m_iconSize.cy) / 2;
  const int left = text.IsEmpty() ? r.left + (r.Width() - m_iconSize.cx) / 2 : r.left + 6;
  return CRect(left, top, left + m_iconSize.cx, top + m_iconSize.cy);
}

void CXTPButton::DrawDefault(CDC& dc) {
  const CRect icon = GetIconRect();
  const UINT type = GetButtonStyle();
  // An empty rectangle also means the image manager has no picture, so past this test GetImage
  // below can be used without a null check.
  if (icon.IsRectEmpty() || (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON)) {
    CButton::DrawDefault(dc);
    return;
  }
  // The push button's face and frame as the base draws them, the picture,
  // then the text centred in what is right of the picture.
  CRect r;
  GetClientRect(&r);
  const bool enabled = IsWindowEnabled() != FALSE;
  dc.FillSolidRect(&r, RGB(240, 240, 240));
  dc.Draw3dRect(&r, type == BS_DEFPUSHBUTTON ? RGB(0, 120, 215) : RGB(160, 160, 160), RGB(160, 160, 160));
  XTPImageManager()->GetImage(m_iconCommand, m_iconSize.cx)->Draw(&dc, icon.TopLeft(), m_iconSize, enabled ? FALSE : TRUE);
  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) return;
  // With the picture at 6 to 22 on an 80 pixel button, the text is centred between 24 and 78.
  CRect t(icon.right + 2, r.top, r.right - 2, r.bottom);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(enabled ? RGB(0, 0, 0) : RGB(109, 109, 109));
  dc.DrawText(RemoveMnemonicMarks(text), &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
