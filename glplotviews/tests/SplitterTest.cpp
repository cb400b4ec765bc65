// The splitter bar between two controls: its range keeps each resized
// control at least 6 pixels wide, a drag moves the bar and both controls
// together, and an empty range stops the bar.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "glplotviews/splitter/CSplitterControl.h"
#include "platform/window/SystemServices.h"
#include "platform/window/WinDefs.h"
#include "platform/window/headless/Driver.h"

namespace {

constexpr UINT kLeft = 701, kRight = 702, kBar = 703, kMoved = 704;

struct SplitterFixture : ::testing::Test {
  ui::test::Driver driver;
  CWnd parent, left, right, bar, moved;
  CSplitterControl splitter;
  int reports = 0;

  void SetUp() override {
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(left.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 210), &parent, kLeft));
    ASSERT_TRUE(bar.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(110, 0, 114, 220), &parent, kBar));
    ASSERT_TRUE(right.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(116, 10, 316, 210), &parent, kRight));
    ASSERT_TRUE(moved.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(330, 10, 340, 20), &parent, kMoved));
    ASSERT_TRUE(splitter.Create(kBar, &parent));
    splitter.ChildMoved.connect([this](HWND) { ++reports; });
  }
  CRect RectOf(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
  }
  // A point at parent x, in the bar's current client coordinates.
  CPoint AtParentX(int x) {
    CPoint p(x, 50);
    parent.ClientToScreen(&p);
    splitter.ScreenToClient(&p);
    return p;
  }
  void Drag(int fromX, std::initializer_list<int> toX) {
    driver.PressMouse(splitter, AtParentX(fromX));
    int last = fromX;
    for (int x : toX) {
      driver.DragMouse(splitter, AtParentX(x));
      last = x;
    }
    driver.ReleaseMouse(splitter, AtParentX(last));
  }
};

// The bar drawn as the settings dialog sets it up: a raised edge, and
// while it is dragged a halftone that marks it; the edge again once the
// button is up.
TEST_F(SplitterFixture, TheBarShowsItsEdgeAndAHalftoneWhileItIsDragged) {
  splitter.m_paintEdge = TRUE;
  splitter.m_dragFrame = TRUE;
  splitter.AddWindow(kLeft, CSplitterControl::NearSide, TRUE, TRUE);
  splitter.AddWindow(kRight, CSplitterControl::FarSide, TRUE, TRUE);
  auto pixels = [this](const char* name, auto check) {
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()) + ".png")).string();
    ASSERT_TRUE(driver.RenderPng(splitter, path));
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    auto at = [image](int x, int y) -> COLORREF {
      const unsigned v = *reinterpret_cast<const unsigned*>(cairo_image_surface_get_data(image) +
                                                             y * cairo_image_surface_get_stride(image) + x * 4);
      return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    };
    check(at, cairo_image_surface_get_width(image));
    cairo_surface_destroy(image);
    std::remove(path.c_str());
  };
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
  ASSERT_NE(light, dark);
  auto edge = [&](auto at, int width) {
    EXPECT_EQ(at(0, 100), light);
    EXPECT_EQ(at(width - 1, 100), dark);
  };
  pixels("splitter-edge", edge);
  driver.PressMouse(splitter, AtParentX(112));
  driver.DragMouse(splitter, AtParentX(140));
  pixels("splitter-drag", [&](auto at, int) {
    EXPECT_EQ(at(0, 100), light);
    EXPECT_EQ(at(1, 100), dark);
    EXPECT_EQ(at(0, 101), dark);
    EXPECT_EQ(at(1, 101), light);
  });
  driver.ReleaseMouse(splitter, AtParentX(140));
  pixels("splitter-after", edge);
}

TEST_F(SplitterFixture, RangeKeepsSixPixelsOnEachSide) {
  EXPECT_FALSE(splitter.IsHorizontal());
  EXPECT_EQ(splitter.GetPosition(), 110);
  splitter.AddWindow(kLeft, CSplitterControl::NearSide, TRUE, TRUE);
  splitter.AddWindow(kRight, CSplitterControl::FarSide, TRUE, TRUE);
  EXPECT_EQ(splitter.GetMinimum() - 110, -94);
  EXPECT_EQ(splitter.GetMaximum() - 110, 194);
  // Moved and disabled windows do not limit the range.
  splitter.AddWindow(kMoved, CSplitterControl::FarSide, FALSE, TRUE);
  EXPECT_EQ(splitter.GetMaximum() - 110, 194);
}

TEST_F(SplitterFixture, DragIsClampedAndMovesBothControls) {
  splitter.AddWindow(kLeft, CSplitterControl::NearSide, TRUE, TRUE);
  splitter.AddWindow(kRight, CSplitterControl::FarSide, TRUE, TRUE);
  splitter.AddWindow(kMoved, CSplitterControl::FarSide, FALSE, TRUE);
  struct Case {
    std::initializer_list<int> path;  // mouse x in the parent; pressed 2 px inside the bar
    int barAt;
  } cases[] = {{{60, 40}, 38}, {{-300}, 16}, {{900}, 304}, {{112}, 110}};
  for (const Case& c : cases) {
    int from = splitter.GetPosition() + 2;
    Drag(from, c.path);
    const int pos = splitter.GetPosition();
    EXPECT_EQ(pos, c.barAt);
    EXPECT_EQ(RectOf(left).right, pos);  // the left control's far edge follows the bar
    EXPECT_EQ(RectOf(left).left, 10);
    EXPECT_EQ(RectOf(right).left, pos + 6);  // and the right one's near edge
    EXPECT_EQ(RectOf(right).right, 316);
    EXPECT_EQ(RectOf(moved).left, 330 + pos - 110);
    EXPECT_FALSE(splitter.IsDragging());
    // Back to the start for the next case.
    Drag(pos + 2, {112});
    ASSERT_EQ(splitter.GetPosition(), 110);
  }
}

TEST_F(SplitterFixture, ReleaseWithoutMovingAndEmptyRangeDoNothing) {
  splitter.AddWindow(kLeft, CSplitterControl::NearSide, TRUE, TRUE);
  splitter.AddWindow(kRight, CSplitterControl::FarSide, TRUE, TRUE);
  Drag(112, {});
  EXPECT_EQ(splitter.GetPosition(), 110);
  EXPECT_EQ(reports, 0);
  splitter.m_minNear = 100;  // the left control may not shrink at all
  splitter.m_minFar = 200;
  splitter.RecalcRange();
  EXPECT_EQ(splitter.GetMinimum(), splitter.GetMaximum());
  Drag(112, {50, 200});
  EXPECT_EQ(splitter.GetPosition(), 110);
  EXPECT_EQ(RectOf(left).right, 110);
}

}  // namespace

// Over the bar the pointer shows the way it moves, whatever the dialog
// behind it would choose; beside it the arrow stays.
TEST_F(SplitterFixture, ThePointerOverTheBarShowsTheWayItMoves) {
  constexpr UINT kWideBar = 705;
  CWnd wide;
  ASSERT_TRUE(wide.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 240, 310, 244), &parent, kWideBar));
  CSplitterControl across;
  ASSERT_TRUE(across.Create(kWideBar, &parent));
  ASSERT_TRUE(across.IsHorizontal());
  struct Case {
    const char* what;
    CWnd* window;
    CPoint at;
    int cursor;
  };
  const Case cases[] = {
      {"the upright bar", &splitter, CPoint(2, 50), IDC_SIZEWE},
      {"the lying bar", &across, CPoint(100, 2), IDC_SIZENS},
      {"the dialog beside them", &parent, CPoint(60, 260), IDC_ARROW},
  };
  for (const Case& c : cases) {
    SetCursor(LoadStandardCursor(IDC_WAIT));
    driver.MoveMouse(*c.window, c.at);
    EXPECT_EQ(CursorId(GetCursor()), c.cursor) << c.what;
  }
  across.DestroyWindow();
}
