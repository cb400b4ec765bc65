/*
 * Turns mouse drags on the bar into moves of itself and of the windows registered beside it.
 * Create sets the direction and the initial range, and AddWindow narrows that range for a resized
 * window. A press records the start and the grip; ClampPoint then limits the mouse, and MoveBy
 * gets the distance not yet covered, on every move with m_liveMoving or else only on release. The
 * range is in the parent's client coordinates, while m_start and m_current are in screen
 * coordinates.
 */
#include "glplotviews/splitter/CSplitterControl.h"

#include "platform/window/CCmdTarget.h"
#include "platform/window/CDC.h"
#include "platform/window/InputDelivery.h"
#include "platform/window/SystemServices.h"

BEGIN_MESSAGE_MAP(CSplitterControl, CWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(WM_SETCURSOR, &CSplitterControl::OnSetCursor)
END_MESSAGE_MAP()

CSplitterControl::CSplitterControl() = default;
CSplitterControl::~CSplitterControl() = default;

LRESULT CSplitterControl::OnSetCursor(WPARAM, LPARAM) {
  ::SetCursor(LoadStandardCursor(m_horizontal ? IDC_SIZENS : IDC_SIZEWE));
  // Answered as chosen: the bar's class has no pointer of its own, so the
  // dialog behind it must not put the arrow back.
  return TRUE;
}

void CSplitterControl::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  if (m_dragging && m_dragFrame) {
    // The desktop draws no inverted frame over the screen: the bar, which
    // moves with the mouse, carries the halftone itself.
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int y = client.top; y < client.bottom; ++y)
      for (int x = client.left; x < client.right; ++x) dc.FillSolidRect(x, y, 1, 1, (x + y) % 2 ? dark : light);
    return;
  }
  if (m_paintEdge) dc.Draw3dRect(&client, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

// The placeholder is destroyed before the bar is created, so the id never names two children at
// once. A bar at least as wide as high counts as horizontal and travels up and down: 200 by 4
// does, 4 by 200 travels sideways.
BOOL CSplitterControl::Create(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  CWnd* placeholder = parent->GetDlgItem(static_cast<int>(id));
  if (!placeholder) return FALSE;
  CRect r;
  placeholder->GetWindowRect(&r);
  parent->ScreenToClient(&r);
  placeholder->DestroyWindow();
  m_parent = parent;
  if (!CWnd::Create(nullptr, "CSplitterControl", 0x56010000, r, parent, id)) return FALSE;
  m_horizontal = r.Width() >= r.Height();
  RecalcRange();
  return TRUE;
}

CRect CSplitterControl::ParentRectOf(HWND window) const {
  CRect r;
  CWnd* w = CWnd::FromHandle(window);
  if (!w || !m_parent) return r;
  w->GetWindowRect(&r);
  m_parent->ScreenToClient(&r);
  return r;
}

int CSplitterControl::GetPosition() const {
  CRect r = ParentRectOf(GetSafeHwnd());
  return m_horizontal ? r.top : r.left;
}

void CSplitterControl::RecalcRange() {
  // m_moving is set while MoveBy works through its windows; a range computed from a ChildMoved
  // callback at that point would mix old and new rectangles.
  if (m_moving || !m_parent) return;
  CRect client;
  m_parent->GetClientRect(&client);
  m_min = m_horizontal ? client.top : client.left;
  m_max = m_horizontal ? client.bottom : client.right;
  const int pos = GetPosition();
  for (const Entry& e : m_windows)
    if (e.mode == 1) UpdateRange(e.window, e.side, pos);
}

// Narrows the range so the pane keeps its minimum size. With the bar at 120, a minimum of 6 and a
// near pane from 20 to 120, the lower limit becomes 120 - (100 - 6) = 26, where the pane is 6
// wide. Limits only tighten here; RecalcRange first resets them to the parent's client area.
void CSplitterControl::UpdateRange(HWND window, int side, int pos) {
  CRect r = ParentRectOf(window);
  const int nearEdge = m_horizontal ? r.top : r.left;
  const int farEdge = m_horizontal ? r.bottom : r.right;
  if (side == NearSide) {
    int candidate = pos - (farEdge - nearEdge - m_minNear);
    if (candidate > m_min) m_min = candidate;
  } else {
    int candidate = pos + (farEdge - nearEdge - m_minFar);
    if (candidate < m_max) m_max = candidate;
  }
}

BOOL CSplitterControl::AddWindow(HWND window, int side, BOOL resize, BOOL enabled) {
  Entry e{window, side, resize ? 1 : 2};
  if (!enabled) e.mode = 0;
  m_windows.push_back(e);
  if (e.mode == 1) UpdateRange(window, side, GetPosition());
  return TRUE;
}

BOOL CSplitterControl::AddWindow(UINT controlId, int side, BOOL resize, BOOL enabled) {
  CWnd* w = m_parent ? m_parent->GetDlgItem(static_cast<int>(controlId)) : nullptr;
  if (!w) return FALSE;
  return AddWindow(w->GetSafeHwnd(), side, resize, enabled);
}

void CSplitterControl::ResizeBy(HWND window, int side, int amount) {
  CRect r = ParentRectOf(window);
  if (side == NearSide) {
    (m_horizontal ? r.bottom : r.right) += amount;
  } else {
    (m_horizontal ? r.top : r.left) += amount;
  }
  CWnd::FromHandle(window)->MoveWindow(&r, FALSE);
  ChildMoved(window);
}

void CSplitterControl::OffsetBy(HWND window, int amount) {
  CRect r = ParentRectOf(window);
  if (m_horizontal)
    r.OffsetRect(0, amount);
  else
    r.OffsetRect(amount, 0);
  CWnd::FromHandle(window)->MoveWindow(&r, FALSE);
  ChildMoved(window);
}

// The distance is taken as given, positive meaning down or right; the drag handlers clamp it
// beforehand. Windows move without repainting, so the parent is invalidated once at the end.
void CSplitterControl::MoveBy(int distance, unsigned sides, BOOL moveBar) {
  if (distance == 0) return;
  m_moving = true;
  if (moveBar) OffsetBy(GetSafeHwnd(), distance);
  for (const Entry& e : m_windows) {
    if (!(sides & unsigned(e.side))) continue;
    if (e.mode == 1) ResizeBy(e.window, e.side, distance);
    else if (e.mode == 2) OffsetBy(e.window, distance);
  }
  if (m_parent) m_parent->Invalidate(FALSE);
  m_moving = false;
}

// The limits apply to the bar's leading edge, hence m_grab is added: gripped 3 pixels in, with a
// range of 26 to 214, the mouse counts from 29 to 217. An empty range leaves m_current alone, so
// the bar stays put.
void CSplitterControl::ClampPoint(CPoint point) {
  if (m_min == m_max) return;
  ClientToScreen(&point);
  m_parent->ScreenToClient(&point);
  int& along = m_horizontal ? point.y : point.x;
  if (along < m_min + m_grab) along = m_min + m_grab;
  if (along > m_max + m_grab) along = m_max + m_grab;
  m_parent->ClientToScreen(&point);
  m_current = Along(point);
}

void CSplitterControl::OnLButtonDown(UINT, CPoint point) {
  if (m_dragging) return;
  m_dragging = true;
  SetCapture();
  CRect r;
  GetWindowRect(&r);
  m_start = Along(point) + (m_horizontal ? r.top : r.left);
  m_current = m_start;
  m_grab = Along(point);
  m_moved = 0;
  if (m_dragFrame) Invalidate(FALSE);
}

void CSplitterControl::OnMouseMove(UINT, CPoint point) {
  if (!m_dragging) return;
  ClampPoint(point);
  if (m_liveMoving) {
    // m_moved holds what was already covered: pressed at 300 and now at 315 after a first step of
    // 10, the bar moves 5 more.
    MoveBy(m_current - m_start - m_moved, 3, TRUE);
    m_moved = m_current - m_start;
  }
}

void CSplitterControl::OnLButtonUp(UINT, CPoint point) {
  if (!m_dragging) return;
  m_dragging = false;
  ReleaseCapture();
  if (m_dragFrame) Invalidate(FALSE);
  ClampPoint(point);
  MoveBy(m_current - m_start - m_moved, 3, TRUE);
  m_moved = m_current - m_start;
}
