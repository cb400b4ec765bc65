/*
 * Turns a total size in pixels into the range, page and visibility of the window's two scroll
 * bars, and turns scroll messages back into a position. The bars themselves hold the position, so
 * no member has to be kept in step with them. New sizes and window resizes both end in UpdateBars,
 * while both scroll handlers share Scroll, which moves the bar and repaints. The form view builds
 * a template's controls and passes the template's size on as the total.
 */
#include "platform/window/CScrollView.h"

#include <algorithm>
#include <cstdlib>

#include "platform/window/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/DialogTemplate.h"

// ---- CScrollView ----

BEGIN_MESSAGE_MAP(CScrollView, CView)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CScrollView::SetScrollSizes(int, SIZE total, const SIZE& page, const SIZE& line) {
  m_total = CSize(std::max<LONG>(total.cx, 0), std::max<LONG>(total.cy, 0));
  // Zero or negative steps are derived: a total height of 2000 gives a page of 200 and a line of
  // 20.
  m_page = CSize(page.cx > 0 ? page.cx : m_total.cx / 10, page.cy > 0 ? page.cy : m_total.cy / 10);
  m_line = CSize(line.cx > 0 ? line.cx : std::max<LONG>(1, m_page.cx / 10),
                 line.cy > 0 ? line.cy : std::max<LONG>(1, m_page.cy / 10));
  UpdateBars();
}

CPoint CScrollView::GetScrollPosition() const { return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)); }

void CScrollView::ScrollToPosition(POINT position) {
  SetScrollPos(SB_HORZ, position.x);
  SetScrollPos(SB_VERT, position.y);
  Invalidate();
}

void CScrollView::UpdateBars() {
  // Sizes set before the window exists are kept in the members, and a later OnSize applies them.
  if (m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // A bar shows only while the total is larger than the window; the
  // visible part is the window's size.
  const LONG extent[2] = {m_total.cx, m_total.cy};
  const int view[2] = {client.Width(), client.Height()};
  const int bars[2] = {SB_HORZ, SB_VERT};
  for (int i = 0; i < 2; ++i) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    // nMax is inclusive: 1000 pixels in a 300 pixel window give nMax 999 and page 300, so the last
    // position is 700.
    si.nMax = extent[i] > view[i] ? extent[i] - 1 : 0;
    si.nPage = extent[i] > view[i] ? static_cast<UINT>(view[i]) : 0;
    SetScrollInfo(bars[i], &si);
    ShowScrollBar(bars[i], extent[i] > view[i]);
  }
}

void CScrollView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  UpdateBars();
}

void CScrollView::Scroll(int bar, UINT code, UINT pos) {
  const bool horz = bar == SB_HORZ;
  const int line = horz ? m_line.cx : m_line.cy;
  const int page = horz ? m_page.cx : m_page.cy;
  int p = GetScrollPos(bar);
  switch (code) {
    case SB_LINEUP: p -= line; break;
    case SB_LINEDOWN: p += line; break;
    case SB_PAGEUP: p -= page; break;
    case SB_PAGEDOWN: p += page; break;
    case SB_TOP: p = 0; break;
    case SB_BOTTOM: p = GetScrollLimit(bar); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: p = static_cast<int>(pos); break;
    // Other codes, such as SB_ENDSCROLL, neither move nor repaint.
    default: return;
  }
  // A step may overshoot either end. The inner max keeps the upper bound from falling below 0,
  // which std::clamp requires.
  SetScrollPos(bar, std::clamp(p, 0, std::max(0, GetScrollLimit(bar))));
  Invalidate();
}

void CScrollView::OnHScroll(UINT code, UINT pos, CScrollBar*) { Scroll(SB_HORZ, code, pos); }
void CScrollView::OnVScroll(UINT code, UINT pos, CScrollBar*) { Scroll(SB_VERT, code, pos); }

// ---- CFormView ----

CFormView::CFormView(UINT templateId) : m_templateId(templateId) {}

CFormView::CFormView(LPCTSTR templateName) {
  // "#120" gives 120; a name without '#' leaves the id 0.
  if (templateName != nullptr && templateName[0] == '#') m_templateId = static_cast<UINT>(std::atoi(templateName + 1));
}

BOOL CFormView::Create(LPCTSTR, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*) {
  // Checked first so that an unknown template leaves no window behind.
  if (ui::DialogTemplates::Find(m_templateId) == nullptr) return FALSE;
  if (!CreateModel(0, windowName, (style & ~WS_POPUP) | WS_CHILD, rect, parent, id)) return FALSE;
  return CreateFormControls();
}

BOOL CFormView::CreateFormControls() {
  const ui::DialogTemplate* t = ui::DialogTemplates::Find(m_templateId);
  if (t == nullptr) return FALSE;
  CDialog::CreateTemplateControls(*this, *t);
  // Template sizes are in dialog units, but scroll totals are in pixels.
  const CRect size = ui::DialogUnitsToPixels(t->rect);
  SetScrollSizes(MM_TEXT, size.Size());
  return TRUE;
}

void CFormView::OnInitialUpdate() {
  UpdateData(FALSE);
  CView::OnInitialUpdate();
}
