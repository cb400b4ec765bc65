/*
 * Keeps two scroll bars in step with the visible range of a zoomed view, in both directions. When
 * the view changes, UpdateScrollBars reads its ranges, decides which bars are needed, sets their
 * thumbs through Update and gives the plot the area left over. When the user drags a thumb end,
 * the bar reports a scroll code to its parent; once a code reaches HScroll or VScroll, the viewer
 * lets the bar apply it with OnScroll and turns the thumb back into a zoom range. Mouse handling
 * rests on members that HitTest records, so HitTest has to run before OnEdge.
 */
#include "winframework/controls/ZoomScrollBar.h"

#include <algorithm>
#include <cmath>

#include "platform/window/CDC.h"
#include "platform/window/SystemServices.h"

namespace {

// The platform's numbers of the message and styles the class library
// headers here do not name.
constexpr UINT kWmSetCursor = 0x0020;
constexpr DWORD kSbsBottomAlign = 0x0004;
constexpr DWORD kSbsRightAlign = 0x0004;
constexpr DWORD kSbsSizeBox = 0x0008;
constexpr DWORD kSbsSizeBoxBottomRightAlign = 0x0004;
constexpr DWORD kSbsSizeGrip = 0x0010;
constexpr float kMissing = -99.0f;

// Nearest integer, halves away from zero.
int Round(double value) { return static_cast<int>(std::lround(value)); }

SCROLLINFO ReadInfo(const CScrollBar& bar) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  bar.GetScrollInfo(&info, SIF_ALL);
  return info;
}

}  // namespace

IMPLEMENT_DYNAMIC(CZoomScrollBar, CWnd)

BEGIN_MESSAGE_MAP(CZoomScrollBar, CScrollBar)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(kWmSetCursor, &CZoomScrollBar::OnSetCursor)
  ON_WM_PAINT()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CZoomScrollBar::CZoomScrollBar()
    : m_vertCursor(LoadStandardCursor(IDC_SIZENS)), m_horzCursor(LoadStandardCursor(IDC_SIZEWE)) {}

// True means that the two differ, not that they match.
bool CZoomScrollBar::Compare(SCROLLINFO& a, SCROLLINFO& b) {
  return a.cbSize != b.cbSize || a.fMask != b.fMask || a.nMin != b.nMin || a.nMax != b.nMax ||
         a.nPage != b.nPage || a.nPos != b.nPos || a.nTrackPos != b.nTrackPos;
}

// Compares the bar with its state at the last call. The remembered state starts zeroed, with a
// cbSize of 0, so the first call finds a change. Update calls this too; otherwise a later OnScroll
// that moves nothing would still report the viewer's own update as a change.
void CZoomScrollBar::RecordChange() {
  SCROLLINFO now = ReadInfo(*this);
  m_changed = Compare(now, m_last);
  if (m_changed) m_last = now;
}

void CZoomScrollBar::OnScroll(UINT code, int pos) {
  SCROLLINFO info = ReadInfo(*this);
  const int page = static_cast<int>(info.nPage);
  switch (code) {
    case SB_LINEUP: info.nPos -= 1; break;
    case SB_LINEDOWN: info.nPos += 1; break;
    case SB_PAGEUP: info.nPos -= page; break;
    case SB_PAGEDOWN: info.nPos += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: info.nPos = pos; break;
    case SB_TOP: info.nPos = info.nMin; break;
    // The last position is the one whose page ends on nMax: a range of 0 to 150 with page 46 gives
    // 105.
    case SB_BOTTOM: info.nPos = info.nMax - page + 1; break;
    case SB_ZOOMSTART: {
      // The far end stays put while position and page trade units. Position 30 with page 46 ends
      // at 75; dragging the start to 40 gives page 36, which still ends at 75. Capping at that end
      // keeps the page at 1 or more.
      const int end = info.nPos + page - 1;
      const int next = std::min(std::max(pos, info.nMin), end);
      info.nPage = static_cast<UINT>(info.nPos + page - next);
      info.nPos = next;
      break;
    }
    case SB_ZOOMEND:
      // Here pos is one past the last unit of the page, so position 30 and pos 60 give page 30.
      info.nPage = static_cast<UINT>(std::clamp(pos - info.nPos, 1, std::max(info.nMax - info.nPos + 1, 1)));
      break;
    default: break;
  }
  // Follows the switch because the highest position depends on the new page. The max with nMin
  // keeps the clamp's bounds in order when the page is larger than the range.
  info.nPos = std::clamp(info.nPos, info.nMin, std::max(info.nMin, info.nMax - static_cast<int>(info.nPage) + 1));
  info.fMask = SIF_ALL;
  SetScrollInfo(&info, code != SB_THUMBTRACK);
  RecordChange();
}

// Maps the visible part of the full range onto scroll units. With a bar range of 0 to 150 (151
// units), a full range of 0 to 10 and 2 to 5 visible, position is Round(30.2) = 30 and the end
// Round(75.5) = 76, so page is 46. Both ends are rounded by themselves and the page is their
// difference, so each lands on its nearest unit.
bool CZoomScrollBar::Update(double fullMin, double visMin, double visMax, double fullMax, bool reversed, bool redraw) {
  SCROLLINFO info = ReadInfo(*this);
  const double range = info.nMax - info.nMin + 1;
  const double full = fullMax - fullMin;
  int position = info.nMin, page = 1;
  if (full != 0) {
    position = std::clamp(info.nMin + Round(range * (visMin - fullMin) / full), info.nMin, info.nMax);
    page = info.nMin + Round(range * (visMax - fullMin) / full) - position;
  }
  page = std::clamp(page, 1, std::max(info.nMax - position + 1, 1));
  // Screen y grows downwards while a normal y axis grows upwards.
  if (IsVertical() != reversed) position = info.nMax - page - position + 1;
  info.nPos = position;
  info.nPage = static_cast<UINT>(page);
  info.fMask = SIF_ALL;
  SetScrollInfo(&info, redraw);
  RecordChange();
  return true;
}

// Counts pixels from the end of the first arrow and changes no member. A bar no longer than four
// arrow lengths returns false with the outputs unset. For example, a length of 336 with arrows of
// 17 leaves a track of 302; 151 units make scale 2, and position 30 with page 46 gives start 60
// and end 151.
bool CZoomScrollBar::MeasureThumb(int& start, int& end, double& scale) const {
  CRect client;
  GetClientRect(&client);
  const SCROLLINFO info = ReadInfo(*this);
  const int t = GetSystemMetrics(IsVertical() ? SM_CYVTHUMB : SM_CXHTHUMB);
  const int length = IsVertical() ? client.Height() : client.Width();
  if (length - 4 * t <= 0) return false;
  const double track = length - 2 * t;
  const double range = info.nMax - info.nMin + 1;
  scale = track / range;
  start = std::min(Round((info.nPos - info.nMin) * scale), length - t - 8);
  // The ends stay at least 8 pixels apart, so the grab zones in OnEdge, up to start + 3 and from
  // end - 3, cannot overlap.
  end = std::max(Round((info.nPos - info.nMin + static_cast<int>(info.nPage)) * scale) - 1, start + 8);
  return true;
}

// m_mousePos has the same origin as the thumb's ends, so it is negative over the first arrow. On
// false the members keep their earlier values.
bool CZoomScrollBar::HitTest(CPoint point) {
  if (!MeasureThumb(m_thumbStart, m_thumbEnd, m_scale)) return false;
  const int t = GetSystemMetrics(IsVertical() ? SM_CYVTHUMB : SM_CXHTHUMB);
  m_mousePos = (IsVertical() ? point.y : point.x) - t;
  return true;
}

// Judges by the values HitTest last recorded, not by the live pointer.
CZoomScrollBar::ESelected CZoomScrollBar::OnEdge() const {
  if (m_mousePos >= m_thumbStart - 1 && m_mousePos <= m_thumbStart + 3) return ThumbStart;
  if (m_mousePos >= m_thumbEnd - 3 && m_mousePos <= m_thumbEnd + 1) return ThumbEnd;
  return Nothing;
}

void CZoomScrollBar::OnLButtonDown(UINT flags, CPoint point) {
  (void)flags;
  SetCapture();
  // HitTest stands first because OnEdge reads what it records. On a bar too short for a thumb
  // m_dragMode stays 0 and the press is a plain one.
  if (HitTest(point) && m_dragMode == 0) m_dragMode = OnEdge();
  if (m_dragMode != 0) return;
  PlainPress(point);
}

UINT CZoomScrollBar::PlainCodeAt(CPoint point) {
  CRect client;
  GetClientRect(&client);
  const int t = GetSystemMetrics(IsVertical() ? SM_CYVTHUMB : SM_CXHTHUMB);
  const int along = IsVertical() ? point.y : point.x;
  const int length = IsVertical() ? client.Height() : client.Width();
  // HitTest measures the thumb afresh, so a repeated press sees where the last step has moved it.
  // On a bar too short for a thumb the two halves act as the arrows.
  if (!HitTest(point)) return along < length / 2 ? SB_LINEUP : SB_LINEDOWN;
  if (along < t) return SB_LINEUP;
  if (along >= length - t) return SB_LINEDOWN;
  if (m_mousePos < m_thumbStart) return SB_PAGEUP;
  if (m_mousePos > m_thumbEnd) return SB_PAGEDOWN;
  return kOnThumb;
}

// The second press of a quick pair is a press like the first: two quick
// clicks on an arrow step twice.
void CZoomScrollBar::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void CZoomScrollBar::PlainPress(CPoint point) {
  // Arrows step by a line, the track pages, the thumb follows the mouse.
  const UINT code = PlainCodeAt(point);
  if (code == kOnThumb) {
    m_trackingThumb = true;
    // Remembers where the thumb was gripped, so that its start does not jump to the pointer on the
    // first move.
    m_trackOffset = m_mousePos - m_thumbStart;
    return;
  }
  Scroll(code);
  // A held button goes on stepping, after the desktop's usual pause.
  m_repeating = true;
  m_repeatCode = code;
  m_heldPoint = point;
  SetTimer(kRepeatTimer, kRepeatDelayMs);
}

// The first tick comes after the long delay; setting the same timer id again then shortens it to
// the repeat interval. While the held point calls for another step the timer keeps running without
// scrolling, so the steps resume if the pointer comes back.
void CZoomScrollBar::OnTimer(UINT_PTR id) {
  if (id != kRepeatTimer) return;
  if (!m_repeating) {
    KillTimer(kRepeatTimer);
    return;
  }
  // A page step goes on only while the thumb has not reached the pointer,
  // an arrow's only while the pointer stays on it.
  if (PlainCodeAt(m_heldPoint) == m_repeatCode) Scroll(m_repeatCode);
  SetTimer(kRepeatTimer, kRepeatIntervalMs);
}

void CZoomScrollBar::OnMouseMove(UINT flags, CPoint point) {
  if (HitTest(point)) {
    // A move without the left button means the drag ended without OnLButtonUp clearing it.
    if ((flags & MK_LBUTTON) == 0) m_dragMode = 0;
    if (m_dragMode != 0) {
      SendEdgePosition();
      // The system sends no cursor message while the mouse is captured, so the bar sends itself
      // one.
      SendMessage(kWmSetCursor, reinterpret_cast<WPARAM>(m_hWnd), 0);
      return;
    }
    if (m_repeating) m_heldPoint = point;
    if (m_trackingThumb && (flags & MK_LBUTTON)) {
      const SCROLLINFO info = ReadInfo(*this);
      // With the thumb gripped 10 pixels in, the pointer at 90 and scale 2, the new position is
      // (90 - 10) / 2 = 40 above nMin.
      Scroll(SB_THUMBTRACK, Round((m_mousePos - m_trackOffset) / m_scale) + info.nMin);
    }
  }
}

// Only reports the drag; the bar changes when OnScroll is called with the code. The two agree in
// their rounding: with scale 2 and nMin 0, a thumb end at pixel 151 gives Round(75.5) = 76, and
// from position 30 OnScroll makes that page 46 again. The value travels in the 16-bit high word of
// wParam.
void CZoomScrollBar::SendEdgePosition() {
  const SCROLLINFO info = ReadInfo(*this);
  const int value = Round(m_mousePos / m_scale) + info.nMin;
  if (CWnd* parent = GetParent())
    parent->SendMessage(IsVertical() ? WM_VSCROLL : WM_HSCROLL,
                        MAKEWPARAM(static_cast<WORD>(m_dragMode == ThumbStart ? SB_ZOOMSTART : SB_ZOOMEND),
                                   static_cast<WORD>(value)),
                        reinterpret_cast<LPARAM>(m_hWnd));
}

void CZoomScrollBar::OnLButtonUp(UINT flags, CPoint point) {
  (void)flags;
  ReleaseCapture();
  if (m_dragMode != 0) {
    // The edge ends where the button came up: the desktop folds a quick
    // drag's moves together, and the last of them may not have come.
    if (HitTest(point)) SendEdgePosition();
    // Cleared after the send, because SendEdgePosition picks its code from m_dragMode.
    m_dragMode = 0;
    return;
  }
  if (m_repeating) {
    KillTimer(kRepeatTimer);
    m_repeating = false;
    Scroll(SB_ENDSCROLL);
  }
  if (m_trackingThumb) {
    m_trackingThumb = false;
    if (HitTest(point)) {
      const SCROLLINFO info = ReadInfo(*this);
      Scroll(SB_THUMBPOSITION, Round((m_mousePos - m_trackOffset) / m_scale) + info.nMin);
    }
    Scroll(SB_ENDSCROLL);
  }
  m_dragMode = 0;
}

// A drag in progress keeps the sizing shape even when the pointer has run ahead of the thumb's
// end. TRUE tells the system that the shape is set.
LRESULT CZoomScrollBar::OnSetCursor(WPARAM, LPARAM) {
  if (OnEdge() != Nothing || m_dragMode != 0) {
    SetCursor(IsVertical() ? m_vertCursor : m_horzCursor);
    return TRUE;
  }
  return Default();
}

void CZoomScrollBar::OnPaint() {
  CDC* dc = GetPaintTarget();
  if (dc == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const bool vertical = IsVertical();
  const int t = GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
  dc->FillSolidRect(&client, GetSysColor(COLOR_SCROLLBAR));
  CRect first(client), last(client);
  if (vertical) {
    first.bottom = first.top + t;
    last.top = last.bottom - t;
  } else {
    first.right = first.left + t;
    last.left = last.right - t;
  }
  const UINT inactive = IsWindowEnabled() ? 0 : DFCS_INACTIVE;
  dc->DrawFrameControl(&first, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
  dc->DrawFrameControl(&last, DFC_SCROLL, (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
  // Painting leaves the pointer's recorded place alone: the pointer shape
  // over a thumb end is chosen from it after a repaint too.
  int start = 0, end = 0;
  double scale = 1.0;
  if (!MeasureThumb(start, end, scale)) return;
  CRect thumb(client);
  if (vertical) {
    // The thumb's ends count from the first arrow, hence the added t; end is the last pixel inside
    // the thumb while a rectangle's bottom is exclusive, hence the 1.
    thumb.top = client.top + t + start;
    thumb.bottom = client.top + t + end + 1;
  } else {
    thumb.left = client.left + t + start;
    thumb.right = client.left + t + end + 1;
  }
  dc->FillSolidRect(&thumb, GetSysColor(COLOR_BTNFACE));
  dc->Draw3dRect(&thumb, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

// ---- the viewer ----

ZoomScrollBarViewer::ZoomScrollBarViewer(Zoomable* zoomable)
    : m_horizontal(new CZoomScrollBar), m_vertical(new CZoomScrollBar), m_zoomable(zoomable) {}

ZoomScrollBarViewer::ZoomScrollBarViewer() : ZoomScrollBarViewer(nullptr) {}

ZoomScrollBarViewer::~ZoomScrollBarViewer() {
  if (m_sizeBox.GetSafeHwnd()) m_sizeBox.DestroyWindow();
  delete m_zoomable;
  delete m_vertical;
  delete m_horizontal;
}

// The viewer owns the Zoomable and deletes it here or in its destructor, so it must come from new
// and have no other owner. Connecting the same object again keeps it; null disconnects, after
// which UpdateScrollBars and Scroll do nothing.
void ZoomScrollBarViewer::ConnectZoomable(Zoomable* zoomable) {
  if (zoomable != m_zoomable) delete m_zoomable;
  m_zoomable = zoomable;
}

void ZoomScrollBarViewer::EnableScrollBars(bool horizontal, bool vertical) {
  m_enableHorizontal = horizontal;
  m_enableVertical = vertical;
}

// Returns 0 or -1 in the way of OnCreate. The bars start hidden with empty rectangles until
// UpdateScrollBars places and shows them.
int ZoomScrollBarViewer::OnCreateScrollBars(CWnd* parent) {
  const CRect none(0, 0, 0, 0);
  if (!m_horizontal->Create(WS_CHILD | kSbsBottomAlign, none, parent, kHorizontalId)) return -1;
  m_horizontal->SetScrollRange(0, 150, FALSE);
  if (!m_vertical->Create(WS_CHILD | SBS_VERT | kSbsRightAlign, none, parent, kVerticalId)) return -1;
  m_vertical->SetScrollRange(0, 150, FALSE);
  if (!m_sizeBox.Create(WS_CHILD | WS_VISIBLE | WS_DISABLED | kSbsSizeBox | kSbsSizeBoxBottomRightAlign | kSbsSizeGrip,
                        none, parent, kSizeBoxId))
    return -1;
  return 0;
}

int ZoomScrollBarViewer::CompareRelative(double a, double b) {
  int exponent = 0;
  std::frexp(std::fabs(a) > std::fabs(b) ? a : b, &exponent);
  const double delta = 0.0005 * std::ldexp(1.0, exponent);
  if (a - b > delta) return 1;
  if (a - b < -delta) return -1;
  return 0;
}

// With resizeOnly the bars keep their visibility and are only laid out anew; otherwise visibility
// is worked out from the ranges, and layout runs only if it changed.
void ZoomScrollBarViewer::UpdateScrollBars(bool resizeOnly, const CRect& clientRect) {
  if (m_zoomable == nullptr || !m_zoomable->IsValid()) return;
  if (!m_enableHorizontal && !m_enableVertical) {
    if (resizeOnly)
      m_zoomable->SetPlotSize(clientRect.left, clientRect.top, clientRect.Width(), clientRect.Height());
    return;
  }
  const int oldHorizontal = m_horizontalShown, oldVertical = m_verticalShown;
  bool layout = resizeOnly;
  if (!resizeOnly) {
    int* shown[2] = {&m_horizontalShown, &m_verticalShown};
    const bool enabled[2] = {m_enableHorizontal, m_enableVertical};
    CZoomScrollBar* bars[2] = {m_horizontal, m_vertical};
    for (int axis = 0; axis < 2; ++axis) {
      float visMin = 0, visMax = 0, idealMin = 0, idealMax = 0;
      m_zoomable->GetRange(axis, visMin, visMax);
      m_zoomable->GetIdealRange(axis, idealMin, idealMax);
      bool zoomed = false;
      if (enabled[axis]) {
        // An ideal range of next to no width would vanish within the tolerance of its own values,
        // so there the differences are compared with 0 instead.
        if (CompareRelative(idealMin, idealMax) == 0)
          zoomed = CompareRelative(visMin - idealMin, 0) > 0 || CompareRelative(visMax - idealMax, 0) < 0;
        else
          zoomed = CompareRelative(visMin, idealMin) > 0 || CompareRelative(visMax, idealMax) < 0;
      }
      *shown[axis] = zoomed ? 1 : 0;
      if (zoomed && bars[axis]->GetSafeHwnd())
        bars[axis]->Update(idealMin, visMin, visMax, idealMax, m_zoomable->IsReversed(axis), true);
    }
    layout = m_horizontalShown != oldHorizontal || m_verticalShown != oldVertical;
  }
  if (layout) {
    // In a client area of 400 by 300 with both bars shown and 17 pixels thick, right is 383 and
    // bottom 283: the plot gets 383 by 283 and the size box the corner.
    const int w = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CYVSCROLL);
    const int right = m_verticalShown ? clientRect.right - w : clientRect.right;
    const int bottom = m_horizontalShown ? clientRect.bottom - h : clientRect.bottom;
    if (m_horizontal->GetSafeHwnd()) m_horizontal->MoveWindow(0, bottom, right, h);
    if (m_vertical->GetSafeHwnd()) m_vertical->MoveWindow(right, 0, w, bottom);
    if (m_horizontalShown && m_verticalShown && m_sizeBox.GetSafeHwnd()) m_sizeBox.MoveWindow(right, bottom, w, h);
    if (right > 0 && bottom > 0)
      m_zoomable->SetPlotSize(clientRect.left, clientRect.top, right - clientRect.left, bottom - clientRect.top);
  }
  if (m_horizontalShown != oldHorizontal && m_horizontal->GetSafeHwnd())
    m_horizontal->ShowWindow(m_horizontalShown ? SW_SHOW : SW_HIDE);
  if (m_verticalShown != oldVertical && m_vertical->GetSafeHwnd())
    m_vertical->ShowWindow(m_verticalShown ? SW_SHOW : SW_HIDE);
  if (m_sizeBox.GetSafeHwnd()) m_sizeBox.ShowWindow(m_horizontalShown && m_verticalShown ? SW_SHOW : SW_HIDE);
}

// Clearing the flags makes Scroll ignore further messages, and lets the next full update see a
// change and lay out again if a bar is needed.
void ZoomScrollBarViewer::HideScrollBars() {
  m_horizontalShown = m_verticalShown = 0;
  if (m_horizontal->GetSafeHwnd()) m_horizontal->ShowWindow(SW_HIDE);
  if (m_vertical->GetSafeHwnd()) m_vertical->ShowWindow(SW_HIDE);
  if (m_sizeBox.GetSafeHwnd()) m_sizeBox.ShowWindow(SW_HIDE);
}

void ZoomScrollBarViewer::HScroll(UINT code, UINT pos, CScrollBar* bar) { Scroll(0, code, pos, bar); }
void ZoomScrollBarViewer::VScroll(UINT code, UINT pos, CScrollBar* bar) { Scroll(1, code, pos, bar); }

// Does the reverse of Update. The bar must apply the code first, because Changed and the new range
// are read from its state. The other axis's range is fetched only to be handed back, since
// SetZoomRange takes both axes.
void ZoomScrollBarViewer::Scroll(int axis, UINT code, UINT pos, CScrollBar* bar) {
  if (m_zoomable == nullptr || !(axis == 0 ? m_horizontalShown : m_verticalShown)) return;
  auto* zoom = dynamic_cast<CZoomScrollBar*>(bar);
  if (zoom == nullptr) return;
  zoom->OnScroll(code, static_cast<int>(pos));
  if (!zoom->Changed()) return;
  float idealMin = 0, idealMax = 0, otherMin = 0, otherMax = 0;
  m_zoomable->GetIdealRange(axis, idealMin, idealMax);
  m_zoomable->GetRange(1 - axis, otherMin, otherMax);
  if (idealMin == kMissing || idealMax == kMissing) return;
  SCROLLINFO info = ReadInfo(*zoom);
  int position = info.nPos;
  const int page = static_cast<int>(info.nPage);
  // The mirroring of Update undoes itself: with nMax 150 and page 46, position 30 becomes 75 there
  // and 75 becomes 30 here.
  if (zoom->IsVertical() != m_zoomable->IsReversed(axis)) position = info.nMax - page - position + 1;
  const double range = info.nMax - info.nMin + 1;
  const double full = static_cast<double>(idealMax) - idealMin;
  const double lo = std::min(idealMin, idealMax), hi = std::max(idealMin, idealMax);
  // With an ideal range of 0 to 10, position 30 and page 46 give about 1.99 to 5.03. The bounds
  // are lo and hi because an ideal range may run downwards, and clamp needs them in order.
  const float newMin = static_cast<float>(std::clamp(idealMin + full * (position - info.nMin) / range, lo, hi));
  const float newMax = static_cast<float>(std::clamp(idealMin + full * (position + page - info.nMin) / range, lo, hi));
  if (axis == 0) m_zoomable->SetZoomRange(newMin, newMax, otherMin, otherMax);
  else m_zoomable->SetZoomRange(otherMin, otherMax, newMin, newMax);
}
