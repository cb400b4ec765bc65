#include "glplot/axes/GLAxis2D.h"
#include "glplot/axes/PlotTitles.h"
#include "glplot/base/OvGeometry.h"
#include "glplot/context/GL2PSContext.h"
#include "glplot/context/OpenGLContext.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/plots/Plot2D.h"
#include "glplot/plots/Plot2DData.h"
#include "glplot/plots/PlotPartEnum.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/OvLegend.h"
#include "glplot/styles/OvMultiLineLabel.h"

#include "glplot/tests/ViewTestSupport.h"

#include <GL/gl.h>
#include <gl2ps.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

using namespace OvPlot;

namespace {

// Used for the bitmap, the viewport and the plot rectangles alike, so one layout unit is one pixel
// of the picture.
constexpr int kW = 400, kH = 300;

// A legend entry that gives the same size for either orientation, for a context or a font, and
// draws nothing; the legend's extent then follows from the chosen numbers and its own spacing.
class SizedItem : public OvLegend::OvLegendItem {
public:
  SizedItem(float w, float h) : w_(w), h_(h) {}
  OvLegendItem* Copy() const override { return new SizedItem(*this); }
  void GetSize(const GLContext&, OvLegend::Orientation, float& w, float& h) const override { w = w_, h = h_; }
  void GetSize(OvFont&, OvLegend::Orientation, float& w, float& h) const override { w = w_, h = h_; }
  void Draw(OvLegend::Orientation, const OvRectF&, const OvLegend&, const Camera*) const override {}
  void DrawToGLContext(GLContext&, OvLegend::Orientation, const OvRectF&, const OvLegend&) const override {}
  void InitFromConfig(const ConfigNode&) override {}
  void SaveToConfig(ConfigNode&) const override {}

private:
  float w_, h_;
};

// Data with texts for the X dimension alone: Labels(5) names c0 to c4 at positions 1 to 5, and
// dimension 1 reports no labels.
class Labels : public Plot2DData {
public:
  explicit Labels(unsigned n) : n_(n) {}
  unsigned size() const override { return n_; }
  bool HasAnyAxisLabels(int d) const override { return d == 0; }
  std::string GetAxisLabel(int, unsigned i) override { return "c" + std::to_string(i); }
  float GetLabelPosition(int, unsigned i) const override { return float(i + 1); }

private:
  unsigned n_;
};

// An item over fixed ranges that reports the plot area it was given.
class RangeItem : public PlotItem {
public:
  void InitGLContext(GLContext&) override {}
  void DrawToGLContext(GLContext&, const OvRectF& area, const boost::shared_ptr<GLAxis2D>&,
                       const boost::shared_ptr<Plot2DLabels>&) override {
    drawnArea = area;
  }
  void InitFromConfig(const ConfigNode&) override {}
  void SaveToConfig(ConfigNode&) override {}
  std::vector<Interval> GetBoundingRange() override { return {Interval(0, 10), Interval(0, 10)}; }
  OvRectF drawnArea;
};

// Must write a number just as the axis does, since the result is measured and searched for. The
// classic locale fixes the decimal point and prevents digit grouping; the stream's default
// precision gives six significant digits.
std::string Number(float v) {
  std::ostringstream o;
  o.imbue(std::locale::classic());
  o << v;
  return o.str();
}

// Members are built in order, so the bitmap exists before the context object and outlives it.
class Plot2DTest : public ::testing::Test {
protected:
  void SetUp() override {
    // GTEST_SKIP leaves SetUp here, so no GL call is made without a context, and the test body
    // does not run.
    if (!gl_.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
    glViewport(0, 0, kW, kH);
  }
  // The texts of the major ticks a dimension writes (the last one gives way
  // to the arrow).
  std::vector<std::string> TickTexts(const GLAxis2D& axis, int d) {
    std::vector<std::string> out;
    const std::vector<float>& major = axis.GetAxis(d).GetScaleDivision().MajorTicks();
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list. Ticks 0, 2,
    // 4, 6, 8, 10 would give the five texts 0 to 8.
    for (size_t i = 0; i + 1 < major.size(); ++i) out.push_back(Number(major[i]));
    return out;
  }
  CurrentBitmapGL gl_{kW, kH};
  OpenGLContext ctx_;  // no paint device: lengths stay as given
};

}  // namespace

TEST_F(Plot2DTest, PlotAreaFollowsTheTextsOfTheAxes) {
  GLAxis2D axis;
  axis.GetAxis(0).SetRange(0, 10, false);
  axis.GetAxis(1).SetRange(-5, 5, false);
  boost::shared_ptr<OvFont> font = axis.GetAnnotationFont(ctx_);
  ASSERT_TRUE(font);
  // The margins below hold for fonts that are not 2D ones; bands with a pixmap font are covered by
  // a test of their own.
  ASSERT_FALSE(FontInfo::Is2DFont(font->GetFontType()));
  const OvRectF outer(10, 20, 300, 200);
  float yw = 0, yh = 0, xh = 0;
  for (const std::string& t : TickTexts(axis, 1)) {
    float w, h;
    font->GetTextSize(t, w, h);
    yw = std::max(yw, w);
  }
  for (const std::string& t : TickTexts(axis, 0)) {
    float w, h;
    font->GetTextSize(t, w, h);
    xh = std::max(xh, h);
  }
  const std::vector<float>& yMajor = axis.GetAxis(1).GetScaleDivision().MajorTicks();
  float lw, lh;
  font->GetTextSize(Number(yMajor.back()), lw, lh);
  (void)yh;
  // The left margin is the gap of 5 to the axis line, 0.05 and the widest Y text, but at least
  // half the width of the first X text, which is centred on the left edge.
  const float left = std::max(5 + 0.05f + yw, font->GetTextAdvance("0") / 2);
  const float bottom = outer.Bottom() - (0.05f + xh + 5);
  // Y grows downward, so the factor (outer.Top() - bottom) is negative. A last tick at 5 gives
  // bottom + 10 * (outer.Top() - bottom) / 10, which is outer.Top().
  const float lastY = bottom + (yMajor.back() - -5) * (outer.Top() - bottom) / 10;
  const float top = std::min(outer.Top(), lastY - lh / 2);
  OvRectF P;
  axis.GetPlotAreaRect(ctx_, outer, P);
  EXPECT_NEAR(P.Left(), outer.Left() + left, 1e-3);
  EXPECT_NEAR(P.Right(), outer.Right(), 1e-3);  // arrows: the last text is not drawn
  EXPECT_NEAR(P.Bottom(), bottom, 1e-3);
  EXPECT_NEAR(P.Top(), top, 1e-3);

  // Hidden arrows pull the right edge in by half the last text and leave the top.
  axis.ShowAxisArrows(false);
  OvRectF Q;
  axis.GetPlotAreaRect(ctx_, outer, Q);
  const std::vector<float>& xMajor = axis.GetAxis(0).GetScaleDivision().MajorTicks();
  EXPECT_NEAR(Q.Right(), outer.Right() - font->GetTextAdvance(Number(xMajor.back())) / 2, 1e-3);
  EXPECT_NEAR(Q.Top(), outer.Top(), 1e-3);

  // A Y title at position 0 widens the left margin; an X title at position 1
  // narrows the area from the right and adds nothing below.
  axis.ShowAxisArrows(true);
  axis.GetAxis(1).SetTitle("Yield");
  axis.GetAxis(0).SetTitle("Time");
  axis.GetAxisSettings(1).SetAxisTitlePosition(0);
  axis.GetAxisSettings(0).SetAxisTitlePosition(1);
  OvRectF T;
  axis.GetPlotAreaRect(ctx_, outer, T);
  float tw, th;
  font->GetTextSize("Time", tw, th);
  // P was measured with arrows and without titles, so the differences to it are the room taken by
  // the titles alone.
  EXPECT_NEAR(T.Left(), P.Left() + font->GetTextHeight("Yield") + 0.05f, 1e-3);
  EXPECT_NEAR(T.Right(), P.Right() - th - 0.05f, 1e-3);
  EXPECT_NEAR(T.Bottom(), P.Bottom(), 1e-3);
}

namespace OvPlot {
struct GLAxis2DTestAccess {
  static OvRectF MinMax(const GLAxis2D& axis, GLContext& c, const OvRectF& outer) {
    float xMin, xMax, yMin, yMax;
    axis.GetAxisMinMaxCoords(c, outer, xMin, xMax, yMin, yMax);
    // yMax belongs to the upper end of the axis and so is the smaller pixel coordinate; taken as
    // the top, it gives a positive height.
    return OvRectF(xMin, yMax, xMax - xMin, yMin - yMax);
  }
};
}  // namespace OvPlot

// The axis extremes are the plot area's edges; a Y title at a position the
// layout does not name stands above the axis there, while the plot area
// leaves no distance under it.
TEST_F(Plot2DTest, AxisExtremesAreThePlotAreaEdges) {
  GLAxis2D axis;
  axis.GetAxis(0).SetRange(0, 10, false);
  axis.GetAxis(1).SetRange(-5, 5, false);
  axis.GetAxis(0).SetTitle("Time");
  axis.GetAxis(1).SetTitle("Yield");
  axis.ShowAxisArrows(false);  // the top is then the title's, not the last text's
  const OvRectF outer(10, 20, 300, 200);
  struct Case {
    int yTitlePosition;
    float extraTop;
  };
  // Since y grows downward, a positive extraTop puts the end of the axis below the top edge of the
  // plot area.
  for (const Case& k : {Case{0, 0}, Case{1, 0}, Case{2, axis.GetAnnotationDistance()}}) {
    SCOPED_TRACE(k.yTitlePosition);
    axis.GetAxisSettings(1).SetAxisTitlePosition(k.yTitlePosition);
    OvRectF P;
    axis.GetPlotAreaRect(ctx_, outer, P);
    const OvRectF M = GLAxis2DTestAccess::MinMax(axis, ctx_, outer);
    EXPECT_NEAR(M.Left(), P.Left(), 1e-3);
    EXPECT_NEAR(M.Right(), P.Right(), 1e-3);
    EXPECT_NEAR(M.Bottom(), P.Bottom(), 1e-3);
    EXPECT_NEAR(M.Top(), P.Top() + k.extraTop, 1e-3);
  }
}

TEST_F(Plot2DTest, CoordinatesAndPixelsAreInverse) {
  GLAxis2D axis;
  axis.GetAxis(0).SetRange(2, 12, false);
  axis.GetAxis(1).SetRange(-1, 1, false);
  // Spans x 50 to 250 and y 40 to 140. The smallest Y value belongs to the bottom edge, so (2, -1)
  // lands on (50, 140).
  const OvRectF P(50, 40, 200, 100);
  float x, y;
  ASSERT_TRUE(axis.GetPixel(P, OvPointF(2, -1), x, y));
  EXPECT_FLOAT_EQ(x, 50);
  EXPECT_FLOAT_EQ(y, 140);
  ASSERT_TRUE(axis.GetPixel(P, OvPointF(12, 1), x, y));
  EXPECT_FLOAT_EQ(x, 250);
  EXPECT_FLOAT_EQ(y, 40);
  ASSERT_TRUE(axis.GetCoord(P, OvPointF(100, 65), x, y));
  // Pixel 100 lies 50 of 200 units into a scale of length 10: 2 + 2.5 = 4.5. Pixel 65 lies 75 of
  // 100 units above the bottom: -1 + 1.5 = 0.5.
  EXPECT_FLOAT_EQ(x, 2 + 50 * 10 / 200.0f);
  EXPECT_FLOAT_EQ(y, -1 + (65 - 140) * 2 / -100.0f);
  // Outside the area gives values outside the scale; an empty area none.
  ASSERT_TRUE(axis.GetCoord(P, OvPointF(0, 0), x, y));
  // Pixel (0, 0) is left of and above the area: x is 2 - 2.5 = -0.5 and y is -1 + 2.8 = 1.8.
  // Nothing is clamped to the scale.
  EXPECT_LT(x, 2);
  EXPECT_GT(y, 1);
  // The width is a divisor in the mapping, so a width of 0 has no answer and the call returns
  // false.
  EXPECT_FALSE(axis.GetCoord(OvRectF(50, 40, 0, 100), OvPointF(50, 50), x, y));
}

TEST(GLAxis2D, CategoryScaleAndTitles) {
  GLAxis2D axis;
  axis.SetPlotData(boost::shared_ptr<Plot2DData>(new Labels(5)));
  axis.SetLabelScale(0);
  // The labels stand at 1 to 5, and the scale reaches 0.16 beyond the first and the last. With a
  // step of 1 there is one tick per label.
  EXPECT_NEAR(axis.GetAxis(0).GetMin(), 0.84f, 1e-5);
  EXPECT_NEAR(axis.GetAxis(0).GetMax(), 5.16f, 1e-5);
  EXPECT_EQ(axis.GetAxis(0).GetStepSize(), 1.0f);
  const float before = axis.GetAxis(1).GetMax();
  axis.SetLabelScale(1);  // Y has no labels: unchanged
  EXPECT_EQ(axis.GetAxis(1).GetMax(), before);

  auto titles = boost::shared_ptr<VectorTitles>(new VectorTitles(2));
  titles->SetAxisTitle(1, "from titles");
  axis.SetTitles(titles);
  EXPECT_TRUE(axis.HasAxisTitle(1));
  axis.GetAxis(1).SetTitleVisible(false);
  // HasAxisTitle asks whether a title is to be shown, so hiding it gives false, while GetAxisTitle
  // still returns the text.
  EXPECT_FALSE(axis.HasAxisTitle(1));
  EXPECT_EQ(axis.GetAxisTitle(1), "from titles");
  // A title set on the axis itself takes precedence over the shared titles object.
  axis.GetAxis(1).SetTitle("own");
  EXPECT_EQ(axis.GetAxisTitle(1), "own");
}

TEST(GLAxis2D, SettingsRoundTrip) {
  GLAxis2D axis;
  axis.SetAxisArrowsWidth(8);
  axis.SetPlotAreaDistance(7);
  axis.GetAxisSettings(1).SetGridLineColor(0x123456);
  ConfigObj doc;
  ConfigNode root = doc.AddNode("Axis2D");
  axis.SaveToConfig(root);
  // Each dimension has its own child element; the one for dimension 0 is written although just
  // dimension 1 was changed.
  EXPECT_TRUE(root.HasChild("Settings0"));
  GLAxis2D read;
  read.InitFromConfig(root);
  EXPECT_EQ(read.GetAxisArrowsWidth(), 8.0f);
  EXPECT_EQ(read.GetPlotAreaDistance(), 7.0f);
  // The length was not set on either axis, so this also shows that changing the width leaves it
  // alone.
  EXPECT_EQ(read.GetAxisArrowsLength(), 14.0f);
  EXPECT_EQ(read.GetAxisSettings(1).GetGridLineColor(), 0x123456u);
}

// The legend takes room on the side where it costs less.
TEST_F(Plot2DTest, LegendInACornerTakesOneSide) {
  struct Case {
    float itemW, itemH;
    bool onTop;
  };
  // A wide legend goes on top and a tall one to the right. The square case goes right too, because
  // the top is taken only when the height is strictly smaller than the width.
  const Case cases[] = {{60, 8, true}, {8, 60, false}, {20, 20, false}};
  for (const Case& c : cases) {
    Plot2D plot;
    plot.GetHeaderLabel()->SetVisible(false);
    plot.GetFooterLabel()->SetVisible(false);
    // Without a distance between them, the two items of half height add up to exactly itemH.
    plot.GetLegend()->SetItemDistance(0);
    plot.GetLegend()->AddLegendItem(OvLegend::ItemPtr(new SizedItem(c.itemW, c.itemH / 2)));
    plot.GetLegend()->AddLegendItem(OvLegend::ItemPtr(new SizedItem(c.itemW, c.itemH / 2)));
    ASSERT_TRUE(plot.GetLegend()->IsLegendVisible());
    const OvRectF rect(0, 0, kW, kH);
    OvRectF legend;
    plot.GetLegend()->GetRect(ctx_, legend, OvRectF(20, 20, kW - 40, kH - 40));
    OvRectF A;
    plot.GetAxisRect(ctx_, rect, A);
    const bool top = legend.Height() < legend.Width();
    EXPECT_EQ(top, c.onTop) << legend.Width() << "x" << legend.Height();
    // The axis area starts 20 units inside the plot. The legend then takes its height plus 5 from
    // the top or its width plus 5 from the right, and the left and bottom edges stay where they
    // are.
    EXPECT_NEAR(A.Top(), 20 + (top ? 5 + legend.Height() : 0), 1e-3);
    EXPECT_NEAR(A.Right(), kW - 20 - (top ? 0 : 5 + legend.Width()), 1e-3);
    EXPECT_NEAR(A.Left(), 20, 1e-3);
    EXPECT_NEAR(A.Bottom(), kH - 20, 1e-3);
  }
}

TEST_F(Plot2DTest, QueriesGoThroughThePlotArea) {
  Plot2D plot;
  plot.GetHeaderLabel()->SetVisible(false);
  plot.GetFooterLabel()->SetVisible(false);
  // Hidden labels are still hit-tested where they are attached: keep them
  // away from the lower-left corner tested below.
  plot.GetHeaderLabel()->SetAttachPoint(AttachEnum::Top);
  plot.GetFooterLabel()->SetAttachPoint(AttachEnum::Top);
  // The calls below that pass neither context nor rectangle rely on these two defaults.
  plot.SetDefaultContext(boost::shared_ptr<GLContext>(new OpenGLContext));
  plot.SetDefaultRect(OvRectF(0, 0, kW, kH));
  // Starts with an entry so that clearing the list would be noticed as well as adding to it.
  std::vector<unsigned> points{7};
  plot.GetPoints(OvRectF(0, 0, kW, kH), OvPointF(100, 100), points);
  EXPECT_EQ(points, std::vector<unsigned>{7});  // no item: untouched
  EXPECT_FALSE(plot.HasDefaultAction());
  EXPECT_FALSE(plot.DefaultAction(OvRectF(0, 0, kW, kH), OvPointF(100, 100)));

  auto item = boost::shared_ptr<RangeItem>(new RangeItem);
  plot.SetPlotItem(item);
  // The item's ranges reach the axis, which scales around them.
  const float lo = plot.GetAxis()->GetAxis(0).GetMin();
  EXPECT_LT(lo, 0.0f);
  EXPECT_GT(plot.GetAxis()->GetAxis(1).GetMax(), 10.0f);

  OvRectF P;
  plot.GetPlotAreaRect(P);
  OvRectF A, Q;
  plot.GetAxisRect(plot.GetContext(), plot.GetDefaultRect(), A);
  plot.GetAxis()->GetPlotAreaRect(plot.GetContext(), A, Q);
  // Compared exactly: the short query has to give the same rectangle as finding the axis area
  // first and the plot area inside it.
  EXPECT_EQ(P.Left(), Q.Left());
  EXPECT_EQ(P.Top(), Q.Top());
  float x, y;
  // The lower-left corner of the plot area must map to the minimum of both scales.
  ASSERT_TRUE(plot.GetCoord(OvPointF(P.Left(), P.Bottom()), x, y));
  EXPECT_NEAR(x, lo, 1e-4);
  EXPECT_NEAR(y, plot.GetAxis()->GetAxis(1).GetMin(), 1e-4);

  // Part names are probed from the inside out: the plot area has none, the strips left of and
  // below it belong to the axes, and the corner where the strips meet belongs to neither.
  EXPECT_EQ(plot.GetArea(plot.GetDefaultRect(), OvPoint{int(P.Left()) + 30, int(P.Top()) + 30}), "Nothing");
  EXPECT_EQ(plot.GetArea(plot.GetDefaultRect(), OvPoint{int(A.Left()) + 2, int(P.Center().y)}), "Axis Y");
  EXPECT_EQ(plot.GetArea(plot.GetDefaultRect(), OvPoint{int(P.Center().x), int(A.Bottom()) - 2}), "Axis X");
  EXPECT_EQ(plot.GetArea(plot.GetDefaultRect(), OvPoint{int(A.Left()) + 1, int(A.Bottom()) - 1}), "Nothing");
  EXPECT_EQ(plot.GetArea(plot.GetDefaultRect(), OvPoint{-5, -5}), "Nothing");

  int drawn = 0;
  plot.Drawn.connect([&](GLContext&) { ++drawn; });
  plot.DrawToGLContext(plot.GetContext(), plot.GetDefaultRect());
  EXPECT_EQ(drawn, 1);
  // The item must be given the same area that the query reports, or hits and drawing would drift
  // apart.
  EXPECT_EQ(item->drawnArea.Left(), P.Left());
  EXPECT_EQ(item->drawnArea.Height(), P.Height());

  int redraws = 0;
  plot.RedrawNeeded.connect([&] { ++redraws; });
  // Fires the item's own signal; the plot has to pass it on to its listeners.
  item->RedrawNeeded();
  EXPECT_EQ(redraws, 1);
}

TEST_F(Plot2DTest, HeaderKeepsAnExplicitText) {
  Plot2D plot;
  auto titles = boost::shared_ptr<VectorTitles>(new VectorTitles(2));
  titles->SetHeader("titles header");
  titles->SetFooter("titles footer");
  // Set before the titles object arrives. SetTitles keeps this text and fills in the footer, which
  // has none of its own.
  plot.SetHeader("mine");
  plot.SetTitles(titles);
  EXPECT_EQ(plot.GetHeader(), "mine");
  EXPECT_EQ(plot.GetFooter(), "titles footer");
  EXPECT_EQ(plot.GetFooterLabel()->GetText(), "titles footer");
  // Changed after SetTitles, yet the plot returns it, so axis titles are looked up when asked for
  // and not copied once.
  titles->SetAxisTitle(0, "t0");
  EXPECT_EQ(plot.GetAxisTitle(0), "t0");
}

TEST(Plot2D, Settings) {
  Plot2D plot;
  auto wrong = boost::shared_ptr<ConfigObj>(new ConfigObj);
  wrong->AddNode("Other");
  // A document without the element the plot looks for is refused with false.
  EXPECT_FALSE(plot.SetConfig(wrong));
  ConfigObj doc;
  ConfigNode root = doc.AddNode("Plot");
  plot.GetAxis()->SetPlotAreaDistance(9);
  plot.SaveToConfig(root);
  std::vector<std::string> names;
  for (auto it = root.BeginNodes(); it != root.EndNodes(); ++it) names.push_back(it->GetName());
  // No labels were set on this plot, so there is no Plot2DLabels element between Footer and
  // Legend.
  EXPECT_EQ(names, (std::vector<std::string>{"Axis2D", "Header", "Footer", "Legend"}));
  Plot2D read;
  read.InitFromConfig(root);
  EXPECT_EQ(read.GetAxis()->GetPlotAreaDistance(), 9.0f);
}

// The picture: grid lines at the tick positions the layout gives, in the grid colour.
TEST_F(Plot2DTest, PictureShowsGridAndAxesWhereTheLayoutPutsThem) {
  Plot2D plot;
  plot.GetHeaderLabel()->SetVisible(false);
  plot.GetFooterLabel()->SetVisible(false);
  auto item = boost::shared_ptr<RangeItem>(new RangeItem);
  plot.SetPlotItem(item);
  GLAxis2D& axis = *plot.GetAxis();
  // Set after SetPlotItem, which scales the axes around the item's ranges. The tick positions
  // computed below need a scale of exactly 0 to 10.
  axis.GetAxis(0).SetRange(0, 10, false);
  axis.GetAxis(1).SetRange(0, 10, false);
  axis.SetTickRotation(DirectionTypeEnum::Out);
  axis.SetMinorTicksVisible(false);
  const OvRectF rect(0, 0, kW, kH);
  // The white background is what the pixels beside the grid lines are compared with.
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ctx_.Init2DGL();
  glDisable(GL_CULL_FACE);
  ctx_.StartScreenCoordinatesSystem(-1, -1, false);
  plot.DrawToGLContext(ctx_, rect);
  ctx_.StopScreenCoordinatesSystem();
  const OvGLDib picture = gl_.Picture();
  // The layout counts rows from the top and the picture from the bottom, so y = 0 reads row 299.
  auto at = [&](int x, int y) { return picture.Pixel(x, kH - 1 - y); };
  OvRectF P;
  plot.GetPlotAreaRect(ctx_, rect, P);
  const float PAD = 5;
  // The axis lines do not touch the plot area: they run 5 units below its bottom edge and 5 to the
  // left of its left edge.
  const float axisY = P.Bottom() + PAD, axisX = P.Left() - PAD;
  const std::vector<float>& major = axis.GetAxis(0).GetScaleDivision().MajorTicks();
  ASSERT_GE(major.size(), 3u);
  // A vertical grid line at each inner X tick, in the middle of the area.
  const int midY = int(P.Top() + P.Height() * 0.37f);
  // The first and last ticks are left out, as they can lie on the edges of the area.
  for (size_t i = 1; i + 1 < major.size(); ++i) {
    const float p = P.Left() + (major[i] - 0) * P.Width() / 10;
    bool found = false;
    // A line at a fractional position may be drawn on a neighbouring pixel, so one pixel to either
    // side is accepted.
    for (int dx = -1; dx <= 1; ++dx) found |= at(int(std::floor(p)) + dx, midY) == 0xD3D3D3u;
    EXPECT_TRUE(found) << "grid at x " << p;
    // Three pixels further on the background must show, which tells a thin line from a filled
    // surface.
    EXPECT_EQ(at(int(std::floor(p)) + 3, midY) & 0xFFFFFF, 0xFFFFFFu);
  }
  // The axis lines are black where the layout puts them.
  auto dark = [&](int x, int y) { return (at(x, y) & 0xFF) < 100; };
  bool xLine = false, yLine = false;
  for (int d = -1; d <= 1; ++d) {
    // The probes stand 7 pixels off the centre, which is value 5 and may carry a tick that would
    // pass for the line.
    xLine |= dark(int(P.Center().x) + 7, int(std::floor(axisY)) + d);
    yLine |= dark(int(std::floor(axisX)) + d, int(P.Center().y) + 7);
  }
  EXPECT_TRUE(xLine);
  EXPECT_TRUE(yLine);
}

namespace {

// Returns the text of a PDF file by running pdftotext, with "-" sending its output to the pipe. A
// tool that is not installed gives an empty string, as does a pipe that cannot be opened.
std::string PdfText(const std::string& pdf) {
  const std::string command = "pdftotext -q '" + pdf + "' - 2>/dev/null";
  // pclose as the deleter ends the process on every way out; unique_ptr does not call it for a
  // null pipe.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  if (!pipe) return text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) text.append(buffer, n);
  return text;
}

}  // namespace

// Horizontal (pixmap) annotation texts reach the vector export as text.
TEST_F(Plot2DTest, VectorExportListsEveryTickText) {
  Plot2D plot;
  plot.GetHeaderLabel()->SetVisible(false);
  plot.GetFooterLabel()->SetVisible(false);
  GLAxis2D& axis = *plot.GetAxis();
  FontInfo f = axis.GetFontInfo();
  f.type = Pixmap;
  axis.SetFontInfo(f);
  axis.GetAxis(0).SetRange(0, 10, false);
  // Y texts stay between -4 and 4, so none can be taken for a last X tick above 4, whose text must
  // be absent at the end.
  axis.GetAxis(1).SetRange(-4, 4, false);
  axis.GetAxis(0).SetTitle("Time");
  // The process id keeps test processes running at the same time from writing to the same file.
  const std::string pdf = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/plot2d-" +
                          std::to_string(::getpid()) + ".pdf";
  GL2PSContext ctx;
  GLint state = GL2PS_OVERFLOW;
  // gl2ps reports an overflow when its feedback buffer is too small, and the whole page must then
  // be drawn again. Starting as overflow enters the loop; the sizes tried are 2^20, 2^22, 2^24 and
  // 2^26.
  for (GLint size = 1 << 20; state == GL2PS_OVERFLOW && size <= (1 << 26); size *= 4) {
    // Opened anew for every try, which drops whatever an overflowing one has written.
    FILE* out = std::fopen(pdf.c_str(), "wb");
    ASSERT_TRUE(out);
    state = gl2psBeginPage("plot", "ozmira", nullptr, GL2PS_PDF, GL2PS_SIMPLE_SORT,
                           GL2PS_DRAW_BACKGROUND | GL2PS_USE_CURRENT_VIEWPORT, GL_RGBA, 0, nullptr, 0, 0, 0, size, out,
                           pdf.c_str());
    if (state == GL2PS_SUCCESS) {
      ctx.Init2DGL();
      ctx.StartScreenCoordinatesSystem(-1, -1, false);
      plot.DrawToGLContext(ctx, OvRectF(0, 0, kW, kH));
      ctx.StopScreenCoordinatesSystem();
      // The result of ending the page decides whether the loop tries again with a larger buffer.
      state = gl2psEndPage();
    }
    // Closing flushes the stream, so pdftotext later finds the whole file.
    std::fclose(out);
  }
  ASSERT_EQ(state, GL2PS_SUCCESS);
  const std::string text = PdfText(pdf);
  // Removed once the text is read, before the skip can leave the test.
  std::remove(pdf.c_str());
  if (text.empty()) GTEST_SKIP() << "pdftotext is not available";
  std::vector<std::string> words;
  std::istringstream in(text);
  // Split at white space so that whole words are compared; in the raw text a search for 1 would
  // also succeed inside 10.
  for (std::string w; in >> w;) words.push_back(w);
  // Guards the loop below, which would pass without checking anything if there were no ticks.
  ASSERT_GE(TickTexts(axis, 0).size(), 3u);
  auto has = [&](const std::string& t) { return std::find(words.begin(), words.end(), t) != words.end(); };
  for (int d = 0; d < 2; ++d)
    for (const std::string& t : TickTexts(axis, d)) EXPECT_TRUE(has(t)) << "tick text " << t << " in\n" << text;
  EXPECT_TRUE(has("Time"));
  // The last tick gives way to the arrow.
  EXPECT_FALSE(has(Number(axis.GetAxis(0).GetScaleDivision().MajorTicks().back())));
}

// With a pixmap font the bands are measured without title positions.
TEST_F(Plot2DTest, BitmapFontAxisBands) {
  GLAxis2D axis;
  FontInfo f = axis.GetFontInfo();
  f.type = Pixmap;
  axis.SetFontInfo(f);
  axis.GetAxis(0).SetRange(0, 10, false);
  axis.GetAxis(1).SetRange(0, 10, false);
  boost::shared_ptr<OvFont> font = axis.GetAnnotationFont(ctx_);
  ASSERT_TRUE(font);
  float xh = 0, yw = 0;
  for (const std::string& t : TickTexts(axis, 0)) {
    float w, h;
    font->GetTextSize(t, w, h);
    xh = std::max(xh, h);
  }
  for (const std::string& t : TickTexts(axis, 1)) {
    float w, h;
    font->GetTextSize(t, w, h);
    yw = std::max(yw, w);
  }
  const OvRectF outer(0, 0, 300, 200);
  // The bands are the widest Y text and the tallest X text plus 0.05 each, with no gap or title
  // added.
  const float Ly = yw + 0.05f, Bx = xh + 0.05f;
  struct Case {
    OvPoint p;
    int part;
  };
  // The first two points lie in the middle of their band, the X band being counted up from the
  // bottom edge at 200. The third is inside the plot area, which is not part of an axis.
  const Case cases[] = {
      {{int(Ly / 2), 100}, PlotPartEnum::AxisY},
      {{150, int(200 - Bx / 2)}, PlotPartEnum::AxisX},
      {{150, 100}, PlotPartEnum::Nothing},
      {{1, 199}, PlotPartEnum::Nothing},  // below the Y band, left of the X band
  };
  for (const Case& c : cases) EXPECT_EQ(axis.GetAxisArea(ctx_, outer, c.p), c.part) << c.p.x << "," << c.p.y;
}
