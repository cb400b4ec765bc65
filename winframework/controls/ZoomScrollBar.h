#pragma once
// Scroll bars of a zoomed view: their thumbs stand for the visible part of
// each axis's full (ideal) range, and either end of a thumb can be dragged
// to make the visible range larger or smaller (scroll codes 9 and 10).
// Axis 0 is x (the horizontal bar), axis 1 is y (the vertical bar); -99 is
// a missing range end.
#include "platform/window/BasicControls.h"
#include "platform/window/SystemServices.h"

// What the scroll bars see of a zoomable view's axes.
class Zoomable {
public:
  Zoomable() = default;
  Zoomable(const Zoomable&) = default;
  Zoomable& operator=(const Zoomable&) = default;
  virtual ~Zoomable() = default;
  virtual void GetRange(int axis, float& min, float& max) = 0;
  virtual void GetIdealRange(int axis, float& min, float& max) = 0;
  virtual bool IsReversed(int axis) = 0;
  virtual bool IsValid() = 0;
  virtual void SetPlotSize(int x, int y, int width, int height) = 0;
  virtual void SetZoomRange(float xmin, float xmax, float ymin, float ymax) = 0;
};

// Scroll codes of a thumb-edge drag.
constexpr UINT SB_ZOOMSTART = 9;
constexpr UINT SB_ZOOMEND = 10;

class CZoomScrollBar : public CScrollBar {
  DECLARE_DYNAMIC(CZoomScrollBar)

public:
  enum ESelected { Nothing = 0, ThumbStart = 1, ThumbEnd = 2 };
  CZoomScrollBar();

  void OnScroll(UINT code, int pos);
  bool Update(double fullMin, double visMin, double visMax, double fullMax, bool reversed, bool redraw);
  bool Changed() const { return m_changed; }
  static bool Compare(SCROLLINFO& a, SCROLLINFO& b);
  int GetDragMode() const { return m_dragMode; }
  bool IsVertical() const { return (GetStyle() & SBS_VERT) != 0; }

protected:
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
  void OnPaint();
  DECLARE_MESSAGE_MAP()

private:
  // Records the thumb's extent and the pointer's place along the bar; false
  // when the bar is too short for edge handling.
  bool HitTest(CPoint point);
  // The thumb's extent along the track and the pixels per scroll unit.
  bool MeasureThumb(int& start, int& end, double& scale) const;
  ESelected OnEdge() const;
  void RecordChange();
  // Tells the parent where the dragged thumb end now is (scroll code 9 or 10).
  void SendEdgePosition();
  // What a plain scroll bar does with a press and a drag of its thumb; a
  // held press on an arrow or the track repeats its step.
  void PlainPress(CPoint point);
  // The step a press at point makes (kOnThumb: the thumb is under it).
  UINT PlainCodeAt(CPoint point);
  void OnTimer(UINT_PTR id);

  int m_mousePos = 0;
  int m_thumbStart = 0;
  int m_thumbEnd = 0;
  double m_scale = 1.0;
  HCURSOR m_vertCursor;
  HCURSOR m_horzCursor;
  int m_dragMode = 0;
  bool m_changed = true;
  SCROLLINFO m_last{};
  bool m_trackingThumb = false;
  static constexpr UINT kOnThumb = 0xFFFF;
  static constexpr UINT_PTR kRepeatTimer = 1;
  static constexpr UINT kRepeatDelayMs = 400;
  static constexpr UINT kRepeatIntervalMs = 50;
  bool m_repeating = false;  // a held press on an arrow or the track
  UINT m_repeatCode = 0;     // the step it repeats
  CPoint m_heldPoint;
  int m_trackOffset = 0;
};

class ZoomScrollBarViewer {
public:
  static constexpr UINT kHorizontalId = 101;
  static constexpr UINT kVerticalId = 102;
  static constexpr UINT kSizeBoxId = 59936;

  explicit ZoomScrollBarViewer(Zoomable* zoomable);
  ZoomScrollBarViewer();
  virtual ~ZoomScrollBarViewer();
  ZoomScrollBarViewer(const ZoomScrollBarViewer&) = delete;
  ZoomScrollBarViewer& operator=(const ZoomScrollBarViewer&) = delete;

  void ConnectZoomable(Zoomable* zoomable);
  void EnableScrollBars(bool horizontal, bool vertical);
  int OnCreateScrollBars(CWnd* parent);
  void UpdateScrollBars(bool resizeOnly, const CRect& clientRect);
  void HScroll(UINT code, UINT pos, CScrollBar* bar);
  void VScroll(UINT code, UINT pos, CScrollBar* bar);
  void HideScrollBars();

  CZoomScrollBar& HorizontalBar() { return *m_horizontal; }
  CZoomScrollBar& VerticalBar() { return *m_vertical; }
  CScrollBar& SizeBox() { return m_sizeBox; }
  bool IsHorizontalShown() const { return m_horizontalShown != 0; }
  bool IsVerticalShown() const { return m_verticalShown != 0; }

  // -1, 0 or 1: a against b with the relative tolerance of the zoom test.
  static int CompareRelative(double a, double b);

private:
  void Scroll(int axis, UINT code, UINT pos, CScrollBar* bar);

  bool m_enableHorizontal = true;
  bool m_enableVertical = true;
  int m_horizontalShown = 0;
  int m_verticalShown = 0;
  CZoomScrollBar* m_horizontal;
  CZoomScrollBar* m_vertical;
  Zoomable* m_zoomable = nullptr;
  CScrollBar m_sizeBox;
};
