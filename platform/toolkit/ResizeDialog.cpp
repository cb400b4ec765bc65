/*
 * Turns anchor points given as fractions of a window's growth into the percentages a resizable
 * layout takes, and hands size limits and the size grip on to the window. The dialog, form view
 * and page each pass themselves to their CXTPResize base as the layout, so both bases act on one
 * window. SetResize reads the flags as it adds an anchor and SetFlag leaves existing anchors
 * alone, so flags must be set first.
 */
#include "platform/toolkit/ResizeDialog.h"

#include <algorithm>
#include <cmath>

namespace {
// A fraction of the growth as the layout's percentage.
CSize Percent(XTP_RESIZEPOINT point) {
  // Clamps before scaling and rounds to the nearest percent: 0.5 gives 50, 0.666 gives 67 and 1.7
  // gives 100.
  auto one = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 100.0f)); };
  return CSize(one(point.x), one(point.y));
}
}  // namespace

BOOL CXTPResize::SetResize(UINT id, XTP_RESIZEPOINT topLeft, XTP_RESIZEPOINT bottomRight) {
  CWnd* wnd = GetResizeWnd();
  CWnd* control = wnd ? wnd->GetDlgItem(static_cast<int>(id)) : nullptr;
  if (control == nullptr) return FALSE;
  return SetResize(control->GetSafeHwnd(), topLeft, bottomRight);
}

BOOL CXTPResize::SetResize(HWND control, XTP_RESIZEPOINT topLeft, XTP_RESIZEPOINT bottomRight) {
  if (control == nullptr) return FALSE;
  CSize tl = Percent(topLeft), br = Percent(bottomRight);
  // A direction the window may not grow in keeps its controls still in it.
  if (m_flags & xtpResizeNoHorizontal) tl.cx = br.cx = 0;
  // Zeroing both corners fixes place and size alike: top-left to bottom-right becomes (0, 0) and
  // (100, 0), so the control only widens.
  if (m_flags & xtpResizeNoVertical) tl.cy = br.cy = 0;
  m_layout.AddAnchor(control, tl, br);
  return TRUE;
}

void CXTPResize::RemoveResize(UINT id) { m_layout.RemoveAnchor(id); }

void CXTPResize::SetMinSize(CSize size) {
  if (m_minMax) m_minMax->SetMinTrackSize(size);
}

void CXTPResize::SetMaxSize(CSize size) {
  if (m_minMax) m_minMax->SetMaxTrackSize(size);
}

void CXTPResize::SetFlag(UINT flags) {
  m_flags = flags;
  // The flags replace the earlier set, so leaving out xtpResizeNoSizeIcon brings the grip back.
  if (m_grip) m_grip->ShowSizeGrip((flags & xtpResizeNoSizeIcon) ? FALSE : TRUE);
  if (m_minMax && (flags & xtpResizeNoMinsize)) m_minMax->ResetMinTrackSize();
}

CXTPResizeDialog::CXTPResizeDialog() : CXTPResize(*this, this, this) {}

CXTPResizeDialog::CXTPResizeDialog(UINT templateId, CWnd* parent, UINT flags)
    : CResizableDialog(templateId, parent), CXTPResize(*this, this, this) {
  if (flags) SetFlag(flags);
}

CXTPResizeFormView::CXTPResizeFormView(UINT templateId, UINT flags)
    : CResizableFormView(templateId), CXTPResize(*this, this, this) {
  if (flags) SetFlag(flags);
}

// With no min-max or grip object, the size limits do nothing on a page; only anchoring works.
CXTPPropertyPage::CXTPPropertyPage(UINT templateId, UINT captionId)
    : CResizablePage(templateId, captionId), CXTPResize(*this, nullptr, nullptr) {}

std::vector<CString> CXTPPropertyPageNavigator::GetEntries(const CPropertySheet& sheet) const {
  std::vector<CString> entries;
  for (int i = 0; i < sheet.GetPageCount(); ++i) {
    CPropertyPage* page = sheet.GetPage(i);
    CString caption;
    // A page without a window yet still adds an empty entry, which keeps entry i matched to page
    // i.
    if (page && page->GetSafeHwnd()) page->GetWindowText(caption);
    entries.push_back(caption);
  }
  return entries;
}

CXTPPropertySheet::CXTPPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage)
    : CResizableSheet(caption, parent, selectPage) {
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

CXTPPropertySheet::CXTPPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CResizableSheet(captionId, parent, selectPage) {
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

CXTPPropertySheet::~CXTPPropertySheet() = default;

void CXTPPropertySheet::SetNavigator(CXTPPropertyPageNavigator* navigator) { m_navigator.reset(navigator); }
