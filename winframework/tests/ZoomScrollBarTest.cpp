// Zoom scroll bars: which bars a zoom shows, scroll requests and thumb-end
// drags turned into visible ranges (normal and reversed axes, the page
// limits, a missing ideal range), and the drag itself with the mouse.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"
#include "winframework/controls/ZoomScrollBar.h"
#include "winframework/tests/ControlsTestSupport.h"

namespace {

struct Axis {
  float visMin, visMax, idealMin, idealMax;
  bool reversed;
};

// A view's axes as the bars see them; it logs what it is told.
class FakeZoom : public Zoomable {
public:
  Axis axes[2] = {{0, 151, 0, 151, false}, {0, 151, 0, 151, false}};
  bool valid = true;
  std::vector<std::string> log;
  CRect plot;
  std::function<void()> onZoom;
  void GetRange(int axis, float& min, float& max) override {
    min = axes[axis].visMin;
    max = axes[axis].visMax;
  }
  void GetIdealRange(int axis, float& min, float& max) override {
    min = axes[axis].idealMin;
    max = axes[axis].idealMax;
  }
  bool IsReversed(int axis) override { return axes[axis].reversed; }
  bool IsValid() override { return valid; }
  void SetPlotSize(int x, int y, int width, int height) override { plot = CRect(x, y, x + width, y + height); }
  void SetZoomRange(float xmin, float xmax, float ymin, float ymax) override {
    char text[96];
    std::snprintf(text, sizeof text, "%g %g %g %g", xmin, xmax, ymin, ymax);
    log.emplace_back(text);
    axes[0].visMin = xmin;
    axes[0].visMax = xmax;
    axes[1].visMin = ymin;
    axes[1].visMax = ymax;
    if (onZoom) onZoom();
  }
};

// A view that owns the viewer and forwards its scrolling, as the plot
// views do.
class ZoomView : public CWnd {
public:
  ZoomView() : zoom(new FakeZoom), viewer(zoom) {}
  FakeZoom* zoom;  // owned by the viewer
  ZoomScrollBarViewer viewer;
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar) { viewer.HScroll(code, pos, bar); }
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) { viewer.VScroll(code, pos, bar); }
  CRect Client() const {
    CRect r;
    GetClientRect(&r);
    return r;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ZoomView, CWnd)
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

class ZoomTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(view.Create(nullptr, "view", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_EQ(view.viewer.OnCreateScrollBars(&view), 0);
  }
  void Zoom(int axis, float lo, float hi) {
    view.zoom->axes[axis].visMin = lo;
    view.zoom->axes[axis].visMax = hi;
    view.viewer.UpdateScrollBars(false, view.Client());
  }
  // The horizontal bar's geometry: pixels per unit of its 151 along the
  // track, which starts after the left arrow.
  struct Track {
    CZoomScrollBar& bar;
    CRect client;
    int t;
    double scale;
    int y;
    int Pixel(double unit) const { return t + static_cast<int>(std::lround(unit * scale)); }
  };
  Track HorizontalTrack() {
    CZoomScrollBar& bar = view.viewer.HorizontalBar();
    CRect client;
    bar.GetClientRect(&client);
    const int t = GetSystemMetrics(SM_CXHTHUMB);
    return Track{bar, client, t, static_cast<double>(client.Width() - 2 * t) / 151, client.Height() / 2};
  }
  ui::test::Driver driver;
  ZoomView view;
};

TEST_F(ZoomTest, BarsShowOnlyForZoomedAxes) {
  const int w = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CYVSCROLL);
  view.viewer.UpdateScrollBars(true, view.Client());
  EXPECT_EQ(view.zoom->plot, CRect(0, 0, 400, 300));
  view.viewer.UpdateScrollBars(false, view.Client());
  EXPECT_FALSE(view.viewer.HorizontalBar().IsWindowVisible());
  EXPECT_FALSE(view.viewer.VerticalBar().IsWindowVisible());
  Zoom(0, 30, 60);
  EXPECT_TRUE(view.viewer.HorizontalBar().IsWindowVisible());
  EXPECT_FALSE(view.viewer.VerticalBar().IsWindowVisible());
  EXPECT_FALSE(view.viewer.SizeBox().IsWindowVisible());
  EXPECT_EQ(view.viewer.HorizontalBar().GetRectInParent(), CRect(0, 300 - h, 400, 300));
  EXPECT_EQ(view.zoom->plot, CRect(0, 0, 400, 300 - h));
  Zoom(1, 10, 20);
  EXPECT_TRUE(view.viewer.VerticalBar().IsWindowVisible());
  EXPECT_TRUE(view.viewer.SizeBox().IsWindowVisible());
  EXPECT_EQ(view.viewer.VerticalBar().GetRectInParent(), CRect(400 - w, 0, 400, 300 - h));
  EXPECT_EQ(view.viewer.SizeBox().GetRectInParent(), CRect(400 - w, 300 - h, 400, 300));
  EXPECT_EQ(view.zoom->plot, CRect(0, 0, 400 - w, 300 - h));
  // Within the tolerance the whole range counts as not zoomed.
  Zoom(0, 0, 150.95f);
  Zoom(1, 0, 151);
  EXPECT_FALSE(view.viewer.IsHorizontalShown());
  EXPECT_FALSE(view.viewer.SizeBox().IsWindowVisible());
}

TEST_F(ZoomTest, WithBothBarsDisabledTheViewGetsEverything) {
  view.viewer.EnableScrollBars(false, false);
  view.viewer.UpdateScrollBars(true, view.Client());
  EXPECT_EQ(view.zoom->plot, CRect(0, 0, 400, 300));
  Zoom(0, 30, 60);
  EXPECT_FALSE(view.viewer.IsHorizontalShown());
  EXPECT_FALSE(view.viewer.HorizontalBar().IsWindowVisible());
}

TEST_F(ZoomTest, ScrollRequestsBecomeVisibleRanges) {
  // The bar's range is 0..150 (151 units); with an ideal range of 0..151 a
  // unit is one axis unit, so the expected ranges follow from the position
  // and page rules directly.
  struct Case {
    const char* what;
    Axis x;
    UINT code;
    UINT pos;
    const char* range;  // the new x range, or "" when nothing changes
  } cases[] = {
      {"the right thumb end dragged right widens and keeps the left end", {30, 60, 0, 151, false}, SB_ZOOMEND, 90,
       "30 90"},
      {"the left thumb end dragged left keeps the right end", {30, 60, 0, 151, false}, SB_ZOOMSTART, 10, "10 60"},
      {"the left end cannot pass the right end", {30, 60, 0, 151, false}, SB_ZOOMSTART, 100, "59 60"},
      {"a page never drops below 1", {30, 60, 0, 151, false}, SB_ZOOMEND, 20, "30 31"},
      {"a page never passes the range's end", {30, 60, 0, 151, false}, SB_ZOOMEND, 500, "30 151"},
      {"the right arrow moves up the axis", {30, 60, 0, 151, false}, SB_LINEDOWN, 0, "31 61"},
      {"on a reversed axis the right arrow moves towards smaller values", {30, 60, 0, 151, true}, SB_LINEDOWN, 0,
       "29 59"},
      {"paging moves by the page", {30, 60, 0, 151, false}, SB_PAGEDOWN, 0, "60 90"},
      {"a missing ideal range changes nothing", {30, 60, -99, 151, false}, SB_LINEDOWN, 0, ""},
      {"a reversed thumb read back unchanged changes nothing", {30, 60, 0, 151, true}, SB_THUMBPOSITION, 91, ""},
  };
  for (const Case& c : cases) {
    view.zoom->axes[0] = c.x;
    view.zoom->axes[0].idealMin = 0;  // shown first with a defined range
    view.viewer.HideScrollBars();
    view.viewer.UpdateScrollBars(false, view.Client());
    ASSERT_TRUE(view.viewer.IsHorizontalShown()) << c.what;
    view.zoom->axes[0].idealMin = c.x.idealMin;
    view.zoom->log.clear();
    view.viewer.HorizontalBar().Scroll(c.code, static_cast<int>(c.pos));
    if (*c.range == '\0') {
      EXPECT_TRUE(view.zoom->log.empty()) << c.what;
    } else {
      ASSERT_EQ(view.zoom->log.size(), 1u) << c.what;
      EXPECT_EQ(view.zoom->log[0], std::string(c.range) + " 0 151") << c.what;
    }
  }
}

TEST_F(ZoomTest, TheVerticalBarStandsTheYAxisOnItsHead) {
  Zoom(1, 121, 151);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  view.viewer.VerticalBar().GetScrollInfo(&info);
  EXPECT_EQ(info.nPos, 0) << "the top of the track is the top of the y range";
  EXPECT_EQ(info.nPage, 30u);
  view.viewer.VerticalBar().Scroll(SB_LINEDOWN);
  ASSERT_EQ(view.zoom->log.size(), 1u);
  EXPECT_EQ(view.zoom->log[0], "0 151 120 150");
}

TEST_F(ZoomTest, RequestsFromHiddenOrOtherBarsChangeNothing) {
  CScrollBar plain;
  ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 17), &view, 7));
  Zoom(0, 30, 60);
  plain.Scroll(SB_LINEDOWN);
  EXPECT_TRUE(view.zoom->log.empty());
  view.viewer.HideScrollBars();
  view.viewer.HorizontalBar().Scroll(SB_LINEDOWN);
  EXPECT_TRUE(view.zoom->log.empty());
}

TEST_F(ZoomTest, DraggingTheRightThumbEndWithTheMouse) {
  Zoom(0, 30, 60);
  const Track track = HorizontalTrack();
  CZoomScrollBar& bar = track.bar;
  const int t = track.t, y = track.y;
  const double scale = track.scale;
  const int thumbEnd = track.Pixel(30 + 30) - t - 1;
  driver.PressMouse(bar, CPoint(thumbEnd + t, y));
  EXPECT_EQ(bar.GetDragMode(), CZoomScrollBar::ThumbEnd);
  const int target = thumbEnd + t + 40;
  driver.DragMouse(bar, CPoint(target, y));
  driver.ReleaseMouse(bar, CPoint(target, y));
  EXPECT_EQ(bar.GetDragMode(), 0);
  ASSERT_FALSE(view.zoom->log.empty());
  const int value = static_cast<int>(std::lround((target - t) / scale));
  EXPECT_EQ(view.zoom->log.back(), std::to_string(30) + " " + std::to_string(value) + " 0 151");
  EXPECT_GT(value, 60);
}

// As on screen: the pointer rests on the thumb's right end before the
// press (the resize pointer shows, also after a repaint), and the drag comes
// in several moves, the view updating its bars after each new range as the
// plot views do; the end stops where the button came up.
TEST_F(ZoomTest, TheThumbEndShowsTheResizePointerAndFollowsADragOfManyMoves) {
  Zoom(0, 30, 60);
  view.zoom->onZoom = [this] { view.viewer.UpdateScrollBars(false, view.Client()); };
  const Track track = HorizontalTrack();
  CZoomScrollBar& bar = track.bar;
  const int t = track.t, y = track.y;
  const double scale = track.scale;
  const int thumbEnd = track.Pixel(30 + 30) - t - 1;
  // The bar is painted between the two moves (on screen it is, as the
  // pointer enters it).
  driver.MoveMouse(bar, CPoint(thumbEnd + t - 1, y));
  ctltest::Picture painted(bar);
  driver.MoveMouse(bar, CPoint(thumbEnd + t - 1, y + 1));
  EXPECT_EQ(::GetCursor(), LoadStandardCursor(IDC_SIZEWE));
  driver.PressMouse(bar, CPoint(thumbEnd + t - 1, y));
  ASSERT_EQ(bar.GetDragMode(), CZoomScrollBar::ThumbEnd);
  for (int k = 1; k <= 4; ++k) {
    driver.DragMouse(bar, CPoint(thumbEnd + t - 1 + 10 * k, y));
    ctltest::Picture repainted(bar);
  }
  // The button comes up further on than the last move that came: the end
  // goes to where it came up.
  driver.ReleaseMouse(bar, CPoint(thumbEnd + t - 1 + 50, y));
  const int value = static_cast<int>(std::lround((thumbEnd - 1 + 50) / scale));
  ASSERT_FALSE(view.zoom->log.empty());
  EXPECT_EQ(view.zoom->log.back(), "30 " + std::to_string(value) + " 0 151");
}

// A press held on an arrow or on the track goes on stepping after a pause,
// as a plain scroll bar does: an arrow while the pointer stays on it, the
// track until the thumb reaches the pointer; the button's release ends it.
TEST_F(ZoomTest, AHeldArrowOrTrackRepeatsItsStep) {
  struct Case {
    const char* what;
    int pressAt;  // units of the bar's range, -1: the right arrow
    int moveTo;   // where the pointer goes after the first repeat, -2: stays
    std::vector<int> positions;  // after the press, the pause, then each interval
  };
  const Case cases[] = {
      {"the right arrow", -1, -2, {31, 31, 32, 33, 34}},
      {"the right arrow, left for the track", -1, 100, {31, 31, 32, 32, 32}},
      {"the track right of the thumb", 140, -2, {60, 60, 90, 120, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Zoom(0, 30, 60);
    const Track track = HorizontalTrack();
    CZoomScrollBar& bar = track.bar;
    const int y = track.y;
    auto pixel = [&](int unit) { return unit < 0 ? track.client.right - track.t / 2 : track.Pixel(unit); };
    std::vector<int> seen;
    driver.PressMouse(bar, CPoint(pixel(c.pressAt), y));
    seen.push_back(bar.GetScrollPos());
    driver.AdvanceClock(399);
    seen.push_back(bar.GetScrollPos());
    driver.AdvanceClock(1);
    seen.push_back(bar.GetScrollPos());
    if (c.moveTo != -2) driver.DragMouse(bar, CPoint(pixel(c.moveTo), y));
    for (int k = 0; k < 2; ++k) {
      driver.AdvanceClock(50);
      seen.push_back(bar.GetScrollPos());
    }
    EXPECT_EQ(seen, c.positions);
    driver.ReleaseMouse(bar, CPoint(pixel(c.moveTo != -2 ? c.moveTo : c.pressAt), y));
    const int released = bar.GetScrollPos();
    driver.AdvanceClock(500);
    EXPECT_EQ(bar.GetScrollPos(), released) << "stepping on after the release";
  }
}

// Two quick clicks on an arrow are two steps: the desktop tells the second
// press as a double click.
TEST_F(ZoomTest, TwoQuickClicksOnAnArrowStepTwice) {
  Zoom(0, 30, 60);
  const Track track = HorizontalTrack();
  CZoomScrollBar& bar = track.bar;
  const CPoint arrow(track.client.right - track.t / 2, track.y);
  driver.PressMouse(bar, arrow);
  driver.ReleaseMouse(bar, arrow);
  bar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(arrow.x, arrow.y));
  driver.ReleaseMouse(bar, arrow);
  EXPECT_EQ(bar.GetScrollPos(), 32);
}

TEST(ZoomCompare, RelativeToleranceByTheLargerMagnitude) {
  EXPECT_EQ(ZoomScrollBarViewer::CompareRelative(1000.0, 1000.4), 0);
  EXPECT_EQ(ZoomScrollBarViewer::CompareRelative(1000.0, 1001.5), -1);
  EXPECT_EQ(ZoomScrollBarViewer::CompareRelative(0.001, 0.0), 1);
  EXPECT_EQ(ZoomScrollBarViewer::CompareRelative(0.0, 0.0), 0);
}

}  // namespace
