// The handles of chart labels and alarm zones and the label functors: a
// handle owns one implementation, copies clone it, and the operations reach
// the implementation as they are.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart2D.h"
#include "plot/chart/DummyChartParts.h"
#include "plot/plots/LabelFunctors.h"
#include "plot/tests/Plot2DTestSupport.h"

namespace {

// Counts its live objects, so the tests see what a handle deletes.
class CountedLabel : public DummyChartLabelImp {
public:
  // Both constructors and the destructor move the count, so a clone that is not deleted, or an
  // implementation deleted twice, leaves it off 0 at the end.
  CountedLabel() { ++alive; }
  CountedLabel(const CountedLabel& other) : DummyChartLabelImp(other) { ++alive; }
  ~CountedLabel() override { --alive; }
  // Without this override a handle's copy would not be a CountedLabel and would escape the count.
  CountedLabel* Clone() const override { return new CountedLabel(*this); }
  static int alive;
};
int CountedLabel::alive = 0;

}  // namespace

TEST(ChartHandles, LabelHandlesOwnOneImplementationEach) {
  { Chart2DLabel empty; EXPECT_EQ(empty.Get2DImp(), nullptr); }
  {
    Chart2DLabel a(new CountedLabel);
    Chart2DLabel b(new CountedLabel);
    EXPECT_EQ(CountedLabel::alive, 2);
    b = a;
    EXPECT_EQ(CountedLabel::alive, 2) << "the old implementation went, a clone came";
    EXPECT_NE(a.Get2DImp(), b.Get2DImp());
    // These values are set through the handle and read back partly from the implementation, partly
    // through the handle, so both paths must reach the same object.
    b.SetAnchor(7);
    b.SetOffset(4);
    b.SetAdjust(2);
    b.SetConnected(true);
    b.AttachToPixel(11, 12);
    EXPECT_EQ(b.Get2DImp()->GetAnchor(), 7);
    EXPECT_EQ(b.GetOffset(), 4);
    EXPECT_EQ(b.GetAdjust(), 2);
    EXPECT_TRUE(b.IsConnected());
    int x = 0, y = 0;
    b.GetAttachPixel(&x, &y);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 12);
    EXPECT_EQ(b.GetAttachMethod(), 0);
    a.CopyFrom(b);
    EXPECT_EQ(a.GetAnchor(), 7) << "the look";
  }
  // Read after the inner scope closes, since the handles delete their implementations at its end.
  EXPECT_EQ(CountedLabel::alive, 0);
}

// y grows upwards here: top 10 with height 2 gives a minimum of 8, while left 1 with width 4 gives
// a maximum of 5.
TEST(ChartHandles, AlarmZoneLocationAsLeftWidthTopHeight) {
  AlarmZone zone(new DummyAlarmZoneImp);
  zone.SetLeft(1);
  zone.SetWidth(4);
  zone.SetTop(10);
  zone.SetHeight(2);
  EXPECT_DOUBLE_EQ(zone.GetXMin(), 1);
  EXPECT_DOUBLE_EQ(zone.GetXMax(), 5);
  EXPECT_DOUBLE_EQ(zone.GetYMin(), 8);
  EXPECT_DOUBLE_EQ(zone.GetYMax(), 10);
  zone.SetLeft(3);
  EXPECT_DOUBLE_EQ(zone.GetWidth(), 4) << "moving keeps the size";
  zone.SetTop(20);
  EXPECT_DOUBLE_EQ(zone.GetHeight(), 2);
  EXPECT_TRUE(zone.IsMovable()) << "an in-memory zone may always be moved";
}

TEST(LabelFunctors, FontColourPositionsAndPixels) {
  std::vector<Chart2DLabel> labels;
  // The positions count from 1, so the first and fourth names give {1, 4}; the third contains the
  // prefix but does not begin with it.
  for (const char* name : {"User Defined 1", "l1,1", "My User Defined", "User Defined 2"}) {
    labels.emplace_back(new DummyChartLabelImp);
    labels.back().SetName(name);
  }
  std::vector<int> positions;
  FindUserAddedLabelsFunctor find(positions, "User Defined");
  for (auto& label : labels) find(label);
  EXPECT_EQ(positions, (std::vector<int>{1, 4})) << "the prefix must open the name";

  LOGFONT font{};
  font.lfHeight = -14;
  std::strcpy(font.lfFaceName, "Courier New");
  SetLabelDefaultFontFunctor apply(font, RGB(1, 2, 3));
  apply(labels[1]);
  EXPECT_EQ(labels[1].GetFont().GetName(), CString("Courier New"));
  EXPECT_EQ(labels[1].GetInterior().GetForegroundColor(), RGB(1, 2, 3));
}

namespace {
// A label laid out at (100, 50)-(160, 70).
class PlacedLabel : public DummyChartLabelImp {
public:
  // Fixed coordinates let the finder be tested without drawing a chart.
  RECT* GetRect(RECT* out) override {
    *out = RECT{100, 50, 160, 70};
    return out;
  }
  PlacedLabel* Clone() const override { return new PlacedLabel(*this); }
};
}  // namespace

TEST(LabelFunctors, PixelFinderHitsTheLabelRectangle) {
  struct Case {
    // Left and top edges belong to the label, right and bottom do not: 100 and 50 hit, 160 and 70
    // miss, 159 and 69 are the last pixels inside.
    int x, y;
    bool hit;
  } cases[] = {{100, 50, true}, {159, 69, true}, {130, 60, true}, {160, 60, false}, {99, 60, false}, {130, 70, false}};
  Chart2DLabel label(new PlacedLabel);
  for (const Case& c : cases) {
    PixelChartLabelFinder finder(CPoint(c.x, c.y));
    EXPECT_EQ(finder(label), c.hit) << c.x << "," << c.y;
  }
}
