/*
 * Drives the plot tools with synthetic mouse, wheel and key events and checks the resulting axis
 * ranges, marking calls and drag states. The 2D tests share a fixture with a real Plot2D on an
 * off-screen GL bitmap, a stub plot item and a recording marking handler; the 3D tests need only a
 * camera and a plot. The controls and many of the tools are singletons that outlive a test, so
 * drags must be ended and the active tool put back for the next one. Mouse positions are whole
 * pixels, so expected ranges are mostly computed from the data value under the rounded pixel.
 */
#include "glplot/axes/GLAxis2D.h"
#include "glplot/camera/Camera.h"
#include "glplot/context/OpenGLContext.h"
#include "glplot/events/OvEvents.h"
#include "glplot/plots/Plot2D.h"
#include "glplot/plots/Plot2DData.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/plots/Plot3DData.h"
#include "glplot/styles/OvMultiLineLabel.h"
#include "glplot/tools/MarkingDataHandler.h"
#include "glplot/tools/PlotToolControl.h"
#include "glplot/tools/PlotTools.h"

#include "glplot/tests/ViewTestSupport.h"
#include "platform/window/SystemServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace OvPlot;

namespace {

// Stub item with a fixed range of 0 to 10 on both axes, so the tests need no data. It ignores the
// rectangles it is queried with, which means a result of point 3 proves that a query was made, not
// that the right area was asked for.
class FixedRangeItem : public PlotItem {
public:
  void InitGLContext(GLContext&) override {}
  void DrawToGLContext(GLContext&, const OvRectF&, const boost::shared_ptr<GLAxis2D>&,
                       const boost::shared_ptr<Plot2DLabels>&) override {}
  void InitFromConfig(const ConfigNode&) override {}
  void SaveToConfig(ConfigNode&) override {}
  std::vector<Interval> GetBoundingRange() override { return {Interval(0, 10), Interval(0, 10)}; }
  // Every point query finds point 3.
  void GetPoints(const OvRectF&, const OvRectF&, const boost::shared_ptr<GLAxis2D>&,
                 std::vector<unsigned>& out) const override {
    out.push_back(3);
  }
};

// Replaces MarkValues without calling the base, so nothing is really marked and
// MarkedPointsChanged does not fire. The tests look at the arguments a tool passes, in call order.
class RecordingHandler : public MarkingDataHandler {
public:
  void MarkValues(MarkType type, const std::vector<unsigned>& points) override {
    calls.push_back({type, points});
  }
  struct Call {
    MarkType type;
    std::vector<unsigned> points;
  };
  std::vector<Call> calls;
};

class ToolsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A skip here returns from SetUp with plot_ still null. GoogleTest then leaves out the test
    // body but still runs TearDown, which therefore must not touch the plot.
    if (!gl_.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
    glViewport(0, 0, 400, 300);
    plot_.reset(new Plot2D);
    plot_->GetHeaderLabel()->SetVisible(false);
    plot_->GetFooterLabel()->SetVisible(false);
    plot_->SetDefaultContext(boost::shared_ptr<GLContext>(new OpenGLContext));
    plot_->SetDefaultRect(OvRectF(0, 0, 400, 300));
    plot_->SetPlotItem(boost::shared_ptr<PlotItem>(new FixedRangeItem));
    handler_.reset(new RecordingHandler);
    plot_->SetMarkingHandler(handler_);
    // Both axes get a known range before the area is read, so one data unit is a tenth of the plot
    // area in either direction.
    X().SetRange(0, 10, false);
    Y().SetRange(0, 10, false);
    plot_->GetPlotAreaRect(area_);
    // The control is shared by the whole process; start with no 2D tool so that a test sees only
    // the tool it activates itself.
    control().Change2DState(nullptr);
  }
  // Select2DTool is also what the control's constructor installs, so tests without this fixture
  // find the initial state again.
  void TearDown() override { control().Change2DState(&Select2DTool::Instance()); }
  PlotToolControl& control() { return PlotToolControl::Instance(); }
  AxisScale& X() { return plot_->GetAxis()->GetAxis(0); }
  AxisScale& Y() { return plot_->GetAxis()->GetAxis(1); }
  // Rounding moves the point by up to half a pixel, so converting the result back does not give
  // exactly x and y.
  OvPoint PixelOf(float x, float y) {
    float px, py;
    plot_->GetAxis()->GetPixel(area_, OvPointF(x, y), px, py);
    return OvPoint{int(std::lround(px)), int(std::lround(py))};
  }
  // The data value under the pixel nearest to x = v (pixels are whole).
  float XAt(const OvPoint& p) {
    float x, y;
    plot_->GetAxis()->GetCoord(area_, OvPointF(float(p.x), float(p.y)), x, y);
    return x;
  }
  // Sends the shortest complete drag: one press, one move and one release, all of which the active
  // tool must accept. The ASSERT leaves only this helper when the press is refused; the calling
  // test goes on.
  void Drag(const OvPoint& from, const OvPoint& to, int modifiers = 0) {
    OvMouseEvent press(from.x, from.y, OvMouseEvent::LeftButton, modifiers);
    OvMouseEvent move(to.x, to.y, OvMouseEvent::LeftButton, modifiers);
    OvMouseEvent release(to.x, to.y, OvMouseEvent::LeftButton, modifiers);
    ASSERT_TRUE(control().MousePressEvent(plot_, &press));
    EXPECT_TRUE(control().MouseMoveEvent(plot_, &move));
    EXPECT_TRUE(control().MouseReleaseEvent(plot_, &release));
  }

  // Declared first so that it is constructed before the plot and destroyed after it: the plot
  // holds an OpenGLContext, and members are destroyed in reverse order.
  CurrentBitmapGL gl_{400, 300};
  boost::shared_ptr<Plot2D> plot_;
  boost::shared_ptr<RecordingHandler> handler_;
  OvRectF area_;
};

}  // namespace

TEST_F(ToolsTest, WheelZoomsAroundTheCursorAndBackRestores) {
  control().Change2DState(&Zoom2DTool::Instance());
  struct Case {
    float at;
    int delta;
  };
  // The cursor in the middle, at both ends of the axis, and one notch in the other direction,
  // which zooms out.
  for (const Case& c : {Case{5, 120}, Case{0, 120}, Case{10, 120}, Case{5, -120}}) {
    X().SetRange(0, 10, false);
    Y().SetRange(0, 10, false);
    const OvPoint p = PixelOf(c.at, 5);
    const float x = XAt(p);  // the value under the whole pixel
    OvWheelEvent wheel(p.x, p.y, 0, 0, c.delta);
    EXPECT_TRUE(control().WheelEvent(plot_, &wheel));
    // One notch of 120 gives 0.9, one of -120 gives 1.1. The distances from the cursor to both
    // ends are scaled by it, so the value under the cursor stays put: at 0 the range becomes 0 to
    // 9, at 10 it becomes 1 to 10, and zooming out at 5 gives -0.5 to 10.5.
    const float f = 1 - c.delta / 120.0f * 0.1f;
    EXPECT_NEAR(X().GetMin(), x - x * f, 1e-4) << c.at << " " << c.delta;
    EXPECT_NEAR(X().GetMax(), x + (10 - x) * f, 1e-4) << c.at << " " << c.delta;
    // Leave the zoomed state so that the next case does not start on top of this one.
    plot_->GetAxis()->ZoomBack();
  }
  // Exactly at 5 the step gives [0.5, 9.5]; two steps go back in one.
  X().SetRange(0, 10, false);
  Y().SetRange(0, 10, false);
  const OvPoint mid = PixelOf(5, 5);
  // Half a pixel is 5 / width data units, so this tolerance holds for a plot area at least 167
  // pixels wide. The looser 0.01 checks below build on the cursor being this close to 5.
  ASSERT_NEAR(XAt(mid), 5.0f, 0.03f);
  OvWheelEvent wheel(mid.x, mid.y, 0, 0, 120);
  control().WheelEvent(plot_, &wheel);
  EXPECT_NEAR(X().GetMin(), 0.5f, 0.01f);
  EXPECT_NEAR(X().GetMax(), 9.5f, 0.01f);
  control().WheelEvent(plot_, &wheel);
  // The last argument tells the two extra buttons apart. Going back happens on the release, so no
  // press is sent.
  OvMouseEvent back(mid.x, mid.y, OvMouseEvent::XButton, 0, 1);
  control().MouseReleaseEvent(plot_, &back);
  // Compared exactly, since going back must bring the stored range and not one recomputed by
  // zooming out. Landing at 0 instead of 0.5 shows that both wheel steps were undone together.
  EXPECT_EQ(X().GetMin(), 0.0f);
  EXPECT_EQ(X().GetMax(), 10.0f);
  // The second extra button does not go back.
  control().WheelEvent(plot_, &wheel);
  OvMouseEvent forward(mid.x, mid.y, OvMouseEvent::XButton, 0, 2);
  control().MouseReleaseEvent(plot_, &forward);
  EXPECT_TRUE(plot_->GetAxis()->IsZoomed());
}

TEST_F(ToolsTest, SmallRectanglesZoomOnlyByAxis) {
  const OvPoint from = PixelOf(2, 8);
  // Only 5 pixels wide but 100 high: too narrow for the tool that zooms both axes, yet enough for
  // the x tool below.
  const OvPoint to{from.x + 5, from.y + 100};
  control().Change2DState(&Zoom2DTool::Instance());
  // The tool still handles all three events of the drag; it only declines to zoom at the end.
  Drag(from, to);
  EXPECT_EQ(X().GetMin(), 0.0f);
  EXPECT_EQ(X().GetMax(), 10.0f);
  EXPECT_FALSE(plot_->GetAxis()->IsZoomed());

  control().Change2DState(&ZoomX2DTool::Instance());
  // Read before the drag, because the zoom changes which value lies under a pixel.
  const float fromX = XAt(from), toX = XAt(to);
  Drag(from, to);
  EXPECT_NEAR(X().GetMin(), fromX, 1e-4);
  EXPECT_NEAR(X().GetMax(), toX, 1e-4);
  EXPECT_EQ(Y().GetMin(), 0.0f);
  EXPECT_EQ(Y().GetMax(), 10.0f);
  // The pixels of the next rectangle are meant for the full range of 0 to 10.
  plot_->GetAxis()->ZoomBack();

  // A rectangle large enough zooms both axes to its corners.
  control().Change2DState(&Zoom2DTool::Instance());
  // Pixel rows grow downwards while y values grow upwards, so a is the top left corner with y near
  // 8 and b the bottom right one with y near 3. That is why the expected y minimum comes from b
  // and the maximum from a.
  const OvPoint a = PixelOf(2, 8), b = PixelOf(6, 3);
  float x1, y1, x2, y2;
  plot_->GetAxis()->GetCoord(area_, OvPointF(float(a.x), float(a.y)), x1, y1);
  plot_->GetAxis()->GetCoord(area_, OvPointF(float(b.x), float(b.y)), x2, y2);
  Drag(a, b);
  EXPECT_NEAR(X().GetMin(), x1, 1e-4);
  EXPECT_NEAR(X().GetMax(), x2, 1e-4);
  EXPECT_NEAR(Y().GetMin(), y2, 1e-4);
  EXPECT_NEAR(Y().GetMax(), y1, 1e-4);
}

TEST_F(ToolsTest, ModifiersChooseHowSelectionsCombine) {
  control().Change2DState(&Select2DTool::Instance());
  struct Case {
    int modifiers;
    MarkingDataHandler::MarkType type;
  };
  // Control wins over Shift: both together toggle, they do not intersect.
  const Case cases[] = {{0, MarkingDataHandler::MarkNew},
                        {ShiftModifier, MarkingDataHandler::MarkIntersect},
                        {ControlModifier, MarkingDataHandler::MarkToggle},
                        {ControlModifier | ShiftModifier, MarkingDataHandler::MarkToggle}};
  for (const Case& c : cases) {
    handler_->calls.clear();
    Drag(PixelOf(2, 8), PixelOf(6, 3), c.modifiers);
    // A whole drag reports once. A call during the move as well would make this 2, and with a real
    // handler a toggle would undo itself.
    ASSERT_EQ(handler_->calls.size(), 1u) << c.modifiers;
    EXPECT_EQ(handler_->calls[0].type, c.type) << c.modifiers;
    EXPECT_EQ(handler_->calls[0].points, std::vector<unsigned>{3});
  }
  // A click on empty space still starts a new marking, of nothing.
  handler_->calls.clear();
  const OvPoint p = PixelOf(5, 5);
  OvMouseEvent click(p.x, p.y, OvMouseEvent::LeftButton, 0);
  EXPECT_TRUE(control().MousePressEvent(plot_, &click));
  // The stub reports point 3 for any rectangle, so the empty list expected below shows that a
  // click is not handled as a selection rectangle of size zero.
  EXPECT_TRUE(control().MouseReleaseEvent(plot_, &click));
  ASSERT_EQ(handler_->calls.size(), 1u);
  EXPECT_EQ(handler_->calls[0].type, MarkingDataHandler::MarkNew);
  EXPECT_TRUE(handler_->calls[0].points.empty());
  // Presses outside the plot area or with the right button start nothing.
  OvMouseEvent outside(2, 2, OvMouseEvent::LeftButton, 0);
  EXPECT_FALSE(control().MousePressEvent(plot_, &outside));
  OvMouseEvent right(p.x, p.y, OvMouseEvent::RightButton, 0);
  EXPECT_FALSE(control().MousePressEvent(plot_, &right));
}

TEST_F(ToolsTest, EscapeOrSettingTheToolAgainEndsADrag) {
  Select2DTool& tool = Select2DTool::Instance();
  control().Change2DState(&tool);
  const OvPoint p = PixelOf(5, 5);
  OvMouseEvent press(p.x, p.y, OvMouseEvent::LeftButton, 0);
  OvKeyEvent escape(0, Key::Escape);
  // Without a drag the key is not consumed and stays available to the caller.
  EXPECT_FALSE(control().KeyPressEvent(plot_, &escape));  // no drag yet
  ASSERT_TRUE(control().MousePressEvent(plot_, &press));
  EXPECT_TRUE(tool.IsDragMode());
  EXPECT_TRUE(control().KeyPressEvent(plot_, &escape));
  EXPECT_FALSE(tool.IsDragMode());
  // Cancelling must also let go of the plot, or the shared tool would stay tied to it after the
  // drag.
  EXPECT_FALSE(tool.GetConnectedPlot());

  ASSERT_TRUE(control().MousePressEvent(plot_, &press));
  // Change2DState has no shortcut for the tool already active: it deactivates and activates it
  // again, and the deactivation ends the drag.
  control().Change2DState(&tool);
  EXPECT_FALSE(tool.IsDragMode());
  // The release that follows is no longer the tool's.
  EXPECT_FALSE(control().MouseReleaseEvent(plot_, &press));
  // Neither of the two abandoned drags may have marked anything.
  EXPECT_TRUE(handler_->calls.empty());
}

TEST_F(ToolsTest, AreasFollowTheMarkMode) {
  // A local tool, driven directly and not through the control, so its mark mode can change without
  // affecting the shared instances.
  MarkAreaPlot2DTool tool(MarkAreaPlot2DTool::XMark);
  const OvPoint a = PixelOf(2, 6), b = PixelOf(6, 4);
  OvMouseEvent press(a.x, a.y, OvMouseEvent::LeftButton, 0);
  OvMouseEvent move(b.x, b.y, OvMouseEvent::LeftButton, 0);
  ASSERT_TRUE(tool.MousePressEvent(plot_, &press));
  tool.MouseMoveEvent(plot_, &move);
  OvRectF area;
  // In x mode the area takes its horizontal extent from the drag and its vertical extent from the
  // plot area, so the selection is a full-height band.
  tool.GetSelectionArea(plot_->GetContext(), area);
  EXPECT_EQ(area.Left(), float(a.x));
  EXPECT_EQ(area.Width(), float(b.x - a.x));
  EXPECT_EQ(area.Top(), area_.Top());
  EXPECT_EQ(area.Height(), area_.Height());
  // The mode is switched in the middle of the drag. The same two corners now give a full-width
  // band, which shows that the area is worked out on request from the current mode.
  tool.SetMarkMode(MarkAreaPlot2DTool::YMark);
  tool.GetSelectionArea(plot_->GetContext(), area);
  EXPECT_EQ(area.Left(), area_.Left());
  EXPECT_EQ(area.Top(), float(std::min(a.y, b.y)));
  EXPECT_EQ(area.Height(), float(std::abs(b.y - a.y)));
  // Another plot's events leave the drag alone.
  boost::shared_ptr<Plot2D> other(new Plot2D);
  EXPECT_FALSE(tool.MouseMoveEvent(other, &press));
  // Leaving the plot ends the drag, and true says that there was one to end.
  EXPECT_TRUE(tool.MouseLeaveEvent());
  EXPECT_FALSE(tool.IsDragMode());
}

namespace {

// Counts the activation hooks only; the mouse handlers are those of PlotTool.
class CountingTool : public PlotTool {
public:
  void ActivateTool() override { ++activated; }
  void DeactivateTool() override { ++deactivated; }
  int activated = 0, deactivated = 0;
};

}  // namespace

TEST(PlotToolControl, SwitchingToolsCallsActivation) {
  PlotToolControl& control = PlotToolControl::Instance();
  CountingTool tool;
  control.ChangeState(&tool);
  // Setting the 3D tool that is already active does nothing, hence one activation and no
  // deactivation. The 2D counterpart behaves differently and restarts the tool.
  control.ChangeState(&tool);
  EXPECT_EQ(tool.activated, 1);
  EXPECT_EQ(tool.deactivated, 0);
  // The control keeps a raw pointer, so the tool on the stack has to be taken out before the test
  // returns.
  control.ChangeState(nullptr);
  EXPECT_EQ(tool.deactivated, 1);
  OvMouseEvent e(1, 1, 1, 0);
  // With no active tool there is nobody to pass the event to, so a null plot is enough here.
  EXPECT_FALSE(control.MousePressEvent(Plot3DPtr(), &e));
  EXPECT_FALSE(control.MouseLeaveEvent());
  control.ActivateTool();  // nothing active: nothing happens
  control.SetDefaultTool();
  EXPECT_EQ(control.GetActiveTool(), &SelectTool::Instance());
}

TEST(PlotToolControl, ThreeDMarkAreaDrag) {
  // Declared before the plot, which is given its address, so that it is destroyed after the plot.
  Camera camera;
  camera.SetScreenWidthAndHeight(200, 200);
  auto plot = boost::shared_ptr<Plot3D>(new Plot3D(&camera));
  MarkAreaPlotTool& tool = MarkAreaPlotTool::Instance();
  OvMouseEvent right(10, 10, OvMouseEvent::RightButton, 0);
  EXPECT_FALSE(tool.MousePressEvent(plot, &right));
  OvMouseEvent press(10, 10, OvMouseEvent::LeftButton, 0);
  ASSERT_TRUE(tool.MousePressEvent(plot, &press));
  EXPECT_FALSE(tool.MousePressEvent(plot, &press));  // a second press during the drag
  // The drag listens to the plot's Drawn signal. A count of 1 after two presses shows that the
  // refused press did not connect a second time.
  EXPECT_EQ(plot->Drawn.num_slots(), 1u);
  // Released where pressed: the view's click, and no connection left.
  EXPECT_FALSE(tool.MouseReleaseEvent(plot, &press));
  EXPECT_EQ(plot->Drawn.num_slots(), 0u);
  EXPECT_FALSE(tool.GetConnectedPlot());
  // A select tool hands every 3D event back.
  EXPECT_FALSE(SelectTool::Instance().MousePressEvent(plot, &press));
}

TEST(SelectToolSwitcher, ToolsByName) {
  SelectToolSwitcher& s = SelectToolSwitcher::Instance();
  PlotToolControl& control = PlotToolControl::Instance();
  // An unknown name is refused and leaves the active tool alone.
  EXPECT_FALSE(s.ActivateTool("OldSelectTool"));
  EXPECT_TRUE(s.ActivateTool("SelectXTool"));
  EXPECT_TRUE(s.IsXMarkActive());
  EXPECT_TRUE(s.ActivateTool("SelectTool"));
  EXPECT_EQ(s.GetCurrentName(), "SelectTool");
  // SelectTool and SelectXYTool are two names for the same tool, so the block mark counts as
  // active under either.
  EXPECT_TRUE(s.IsBlockMarkActive());
  s.ActivateYMark();
  EXPECT_TRUE(s.IsYMarkActive());
  EXPECT_TRUE(s.IsSelectToolActive());
  control.Change2DState(&Zoom2DTool::Instance());
  EXPECT_FALSE(s.IsSelectToolActive());
  // Changing the tool through the control does not touch the switcher's remembered name, which is
  // still SelectYTool from ActivateYMark, so that tool comes back.
  s.ActivateDefaultTool();
  EXPECT_TRUE(s.IsYMarkActive());
  s.ActivateNomark();
  control.Change2DState(&Zoom2DTool::Instance());
  // After ActivateNomark there is no select tool to return to, so the zoom tool stays active.
  s.ActivateDefaultTool();
  EXPECT_EQ(control.GetActive2DTool(), &Zoom2DTool::Instance());
  // A name registered twice resolves to the first registration.
  s.AddSelectTool("SelectXTool", &Select2DTool::MarkYInstance());
  s.ActivateTool("SelectXTool");
  EXPECT_TRUE(s.IsXMarkActive());
  // Ends with Select2DTool active, the control's initial 2D tool.
  s.ActivateBlockMark();
}

TEST(SelectionColor, IsTheHighlightColourAsRGB) {
  // A COLORREF keeps red in the lowest byte, while the expected value has it in the highest of
  // three. Red 0, green 120, blue 215 is 0x00D77800 as a COLORREF and 0x0078D7 here.
  const COLORREF c = ::GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(SelectionColor(), (unsigned(GetRValue(c)) << 16) | (unsigned(GetGValue(c)) << 8) | GetBValue(c));
}

namespace {

// Has two rows: (5, 1, 2) and (-99, 3, 2). The -99 plays the missing x value, so only the first
// row counts for x while both count for y.
class OnePoint : public Plot3DData {
public:
  Plot3DData* copy() const override { return new OnePoint; }
  unsigned size() const override { return 2; }
  float GetXVal(unsigned i) const override { return i == 0 ? 5.0f : -99.0f; }
  float GetYVal(unsigned i) const override { return i == 0 ? 1.0f : 3.0f; }
  float GetZVal(unsigned) const override { return 2.0f; }
  std::string GetValueTitle(unsigned) override { return ""; }
  bool HasAnyLabels() const override { return false; }
  bool HasLabel(unsigned) const override { return false; }
  std::string GetLabel(unsigned) override { return ""; }
};

}  // namespace

TEST(ZoomTool, ZoomsToThePickedPoints) {
  Camera camera;
  camera.SetScreenWidthAndHeight(200, 200);
  auto plot = boost::shared_ptr<Plot3D>(new Plot3D(&camera));
  plot->SetData(boost::shared_ptr<Plot3DData>(new OnePoint));
  ZoomTool& tool = ZoomTool::Instance();
  const float before = plot->GetAxis()->GetAxis(0).GetMax();
  // Outside a drag there is no plot to zoom.
  tool.OnMarkedValuesUpdated({0});
  EXPECT_EQ(plot->GetAxis()->GetAxis(0).GetMax(), before);
  OvMouseEvent press(10, 10, OvMouseEvent::LeftButton, 0);
  // The press connects the tool to the plot; the zoom calls below act on that plot.
  ASSERT_TRUE(tool.MousePressEvent(plot, &press));
  // A rectangle under a pixel high is ignored.
  tool.ReleasedMarkedArea(OvRectF(10, 10, 40, 0.5f));
  EXPECT_FALSE(plot->GetAxis()->IsZoomed());
  // For x the second row drops out and leaves the single value 5, so the margin is 4 % of 0.1, or
  // 0.004, on either side. For y the range becomes 0.92 to 3.08.
  tool.OnMarkedValuesUpdated({0, 1});
  const AxisScale& x = plot->GetAxis()->GetAxis(0);
  EXPECT_NEAR(x.GetMin(), 4.996f, 1e-5);  // one point: a span of 0.1, widened by 4 %
  EXPECT_NEAR(x.GetMax(), 5.004f, 1e-5);
  const AxisScale& y = plot->GetAxis()->GetAxis(1);
  EXPECT_NEAR(y.GetMin(), 1 - 0.08f, 1e-5);  // 1 and 3 widened by 4 % of 2 on each side
  EXPECT_NEAR(y.GetMax(), 3 + 0.08f, 1e-5);
  // The tool is shared, so the drag is ended here to keep this plot from staying connected in
  // later tests.
  tool.CancelDrag();
  plot->GetAxis()->ZoomBack();
  EXPECT_FALSE(plot->GetAxis()->IsZoomed());
}

// A dimension that none of the picked points has keeps its range instead of
// zooming to the missing value.
TEST(ZoomTool, MissingCoordinatesKeepTheirRange) {
  Camera camera;
  camera.SetScreenWidthAndHeight(200, 200);
  auto plot = boost::shared_ptr<Plot3D>(new Plot3D(&camera));
  plot->SetData(boost::shared_ptr<Plot3DData>(new OnePoint));
  ZoomTool& tool = ZoomTool::Instance();
  OvMouseEvent press(10, 10, OvMouseEvent::LeftButton, 0);
  ASSERT_TRUE(tool.MousePressEvent(plot, &press));
  const float lo = plot->GetAxis()->GetAxis(0).GetMin(), hi = plot->GetAxis()->GetAxis(0).GetMax();
  // Row 1 alone offers no x value, so there is nothing to build an x range from.
  tool.OnMarkedValuesUpdated({1});
  EXPECT_EQ(plot->GetAxis()->GetAxis(0).GetMin(), lo);
  EXPECT_EQ(plot->GetAxis()->GetAxis(0).GetMax(), hi);
  tool.CancelDrag();
}

TEST_F(ToolsTest, DoubleClickZoomsInAndCursorsAreTheTools) {
  control().Change2DState(&ZoomY2DTool::Instance());
  const OvPoint p = PixelOf(5, 5);
  float x, y;
  plot_->GetAxis()->GetCoord(area_, OvPointF(float(p.x), float(p.y)), x, y);
  OvMouseEvent twice(p.x, p.y, OvMouseEvent::RightButton, 0);  // any button
  EXPECT_TRUE(control().MouseDoubleClickEvent(plot_, &twice));
  EXPECT_EQ(X().GetMin(), 0.0f);  // the y tool leaves x alone
  // A double click works like one wheel notch inwards, with the factor 0.9: at y = 5 the range
  // becomes 0.5 to 9.5.
  EXPECT_NEAR(Y().GetMin(), y - y * 0.9f, 1e-4);
  EXPECT_NEAR(Y().GetMax(), y + (10 - y) * 0.9f, 1e-4);
  // The tool sets the cursor itself, loaded or not.
  EXPECT_TRUE(control().SetCursor(plot_, p));
  control().Change2DState(&Select2DTool::Instance());
  // False leaves the choice of cursor to the caller.
  EXPECT_FALSE(control().SetCursor(plot_, p));
}
