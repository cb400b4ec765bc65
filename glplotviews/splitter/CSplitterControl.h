#pragma once
// A thin bar between dialog controls. Dragging it moves the bar and resizes
// or moves the controls registered on either side, never making a resized
// control narrower than the minimum size; every window it moves is
// reported through ChildMoved so that the owner's layout can follow.
#include <vector>

#include <boost/signals2/signal.hpp>

#include "platform/window/CWnd.h"

class CSplitterControl : public CWnd {
public:
  enum Side { NearSide = 1, FarSide = 2 };

  CSplitterControl();
  ~CSplitterControl() override;

  // Takes the place and id of the parent's control id. False when there
  // is no such control or the bar cannot be created.
  BOOL Create(UINT id, CWnd* parent);
  BOOL AddWindow(HWND window, int side, BOOL resize, BOOL enabled);
  BOOL AddWindow(UINT controlId, int side, BOOL resize, BOOL enabled);
  // sides: bit 1 near side, bit 2 far side.
  void MoveBy(int distance, unsigned sides, BOOL moveBar);

  int GetPosition() const;
  int GetMinimum() const { return m_min; }
  int GetMaximum() const { return m_max; }
  BOOL IsHorizontal() const { return m_horizontal; }
  bool IsDragging() const { return m_dragging; }
  void RecalcRange();

  BOOL m_liveMoving = TRUE;
  BOOL m_paintEdge = FALSE;
  BOOL m_dragFrame = FALSE;
  int m_minNear = 6;
  int m_minFar = 6;

  boost::signals2::signal<void(HWND)> ChildMoved;

protected:
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  LRESULT OnSetCursor(WPARAM, LPARAM);
  // A raised edge (m_paintEdge); during a drag (m_dragFrame) the bar in a
  // halftone that marks it while it moves.
  void DrawDefault(CDC& dc) override;
  DECLARE_MESSAGE_MAP()

private:
  struct Entry {
    HWND window;
    int side;
    int mode;  // 0 registered only, 1 resized, 2 moved
  };
  CRect ParentRectOf(HWND window) const;
  void UpdateRange(HWND window, int side, int pos);
  void ResizeBy(HWND window, int side, int amount);
  void OffsetBy(HWND window, int amount);
  void ClampPoint(CPoint point);
  int Along(const CPoint& p) const { return m_horizontal ? p.y : p.x; }

  CWnd* m_parent = nullptr;
  std::vector<Entry> m_windows;
  BOOL m_horizontal = FALSE;
  bool m_dragging = false;
  bool m_moving = false;
  int m_min = 0, m_max = 0;
  int m_start = 0, m_grab = 0, m_current = 0, m_moved = 0;
};
