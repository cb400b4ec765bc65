// Chart utilities over any chart: series records, the data-point label
// test and functors, contour levels and colours, time texts and rotations.
#include <gtest/gtest.h>

#include "plot/tests/PlotTestSupport.h"
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <tuple>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "plot/chart/ChartUtilities.h"
#include "plot/chart/DummyChart.h"

using plottest::DataFile;

namespace {

// Sets TZ for one test and puts the old value back.
class ZoneScope {
public:
  // TZ belongs to the whole process, so a test that left it changed would shift later time tests.
  // The old text is copied, because the pointer from getenv may not survive setenv, and tzset
  // makes the C library read the new zone.
  explicit ZoneScope(const char* zone) {
    const char* old = std::getenv("TZ");
    m_had = old != nullptr;
    if (old) m_old = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ZoneScope() {
    // An unset TZ and an empty one mean different things to the C library, so the variable is
    // removed again if it was not there.
    if (m_had)
      ::setenv("TZ", m_old.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

private:
  bool m_had = false;
  std::string m_old;
};

// Attachment and name are given separately so that a test can make them disagree.
Chart2DLabel DataLabel(int set, int point, const char* name) {
  Chart2DLabel label(new DummyChartLabelImp);
  label.Get2DImp()->AttachDataIndex(set, point, 1);
  label.SetName(name);
  return label;
}

}  // namespace

// Chart type 2 decides by itself; for type 1 the line of the series' own style decides. Series 1
// is asked before any styles are set up and counts as NoLine; series 2 changes from WithLine to
// NoLine once its line is hidden.
TEST(SeriesData, TypeOfAGroup) {
  DummyChartGroup group;
  group.SetChartType(2);
  EXPECT_EQ(ChartUtilities::GetSeriesDataType(group, 1), SeriesData::GroupType2);
  group.SetChartType(1);
  EXPECT_EQ(ChartUtilities::GetSeriesDataType(group, 1), SeriesData::NoLine);
  group.SetNumChartStyles(2);
  EXPECT_EQ(ChartUtilities::GetSeriesDataType(group, 2), SeriesData::WithLine);
  group.GetChartStyle(2).GetLine().SetVisible(false);
  EXPECT_EQ(ChartUtilities::GetSeriesDataType(group, 2), SeriesData::NoLine);
}

TEST(SeriesData, SetWritesOnlyThePartsOfItsType) {
  SeriesData data;
  // The values all differ, so a part that lands in the wrong field is noticed.
  data.shape = 9;
  data.size = 12;
  data.symbolColor = 0x11;
  data.lineColor = 0x22;
  data.lineWidth = 3;
  data.fillColor = 0x33;
  data.fillPattern = 4;
  DummyChartStyle withLine;
  ChartUtilities::SetSeriesData(withLine, data, SeriesData::WithLine);
  EXPECT_EQ(withLine.GetSymbolShape(), 2);  // untouched
  EXPECT_EQ(withLine.GetFillColor(), 0x33u);
  EXPECT_EQ(withLine.GetFillStyle(), 4);
  DummyChartStyle all;
  ChartUtilities::SetSeriesData(all, data, SeriesData::GroupType2);
  EXPECT_EQ(all.GetSymbolShape(), 9);
  EXPECT_EQ(all.GetLine().GetWidth(), 3);
  EXPECT_EQ(all.GetFillStyle(), 4);

  SeriesData out;
  // A marker value: WithLine must leave the pattern alone. The same type takes mainColor from the
  // line, 0x22, whereas GroupType2 takes it from the fill, 0x33.
  out.fillPattern = 77;
  ChartUtilities::GetSeriesData(all, out, SeriesData::WithLine);
  EXPECT_EQ(out.mainColor, 0x22u);
  EXPECT_EQ(out.fillPattern, 77);  // left as it was
  ChartUtilities::GetSeriesData(all, out, SeriesData::GroupType2);
  EXPECT_EQ(out.mainColor, 0x33u);
}

// The second label sits on set 2, point 1, but its name says set 1, point 2. The third has a
// fitting name and numbers but hangs on a pixel, not on a data point.
TEST(IsYLabel, NameMustMatchTheDataPointAndAttachment) {
  ChartUtilities::IsYLabel isY;
  EXPECT_TRUE(isY(DataLabel(2, 5, "l2,5")));
  EXPECT_FALSE(isY(DataLabel(2, 1, "l1,2")));
  Chart2DLabel pixel(new DummyChartLabelImp);
  pixel.Get2DImp()->AttachPixel(2, 5);
  pixel.SetName("l2,5");
  EXPECT_FALSE(isY(pixel));
}

TEST(SeriesLabelFunctors, FirstLabelOfEachSeriesAndBack) {
  DummyChartLabels labels;
  for (const char* name : {"l1,1", "l1,2", "l2,1", "l5,1"}) labels.AddLabel(name, false);
  // Attach the stored labels in place, offset 10 x set + point.
  struct Attach : ChartLabelFunctor {
    void operator()(BaseChartLabel& label) override {
      auto* imp = dynamic_cast<Chart2DLabel&>(label).Get2DImp();
      int set = 0, point = 0;
      std::sscanf(label.GetName(), "l%d,%d", &set, &point);
      imp->AttachDataIndex(set, point, 1);
      // Gives each label a traceable offset: l1,2 gets 12 and l2,1 gets 21.
      imp->SetOffset(set * 10 + point);
    }
  } attach;
  labels.ForEach(attach);

  std::vector<Chart2DLabel> series;
  // Element 0 stands for series 1, so three elements cover series 1 to 3 and l5,1 falls outside.
  for (int i = 0; i < 3; ++i) series.emplace_back(new DummyChartLabelImp);
  ChartUtilities::GetSeriesLabelFunctor get(series);
  labels.ForEach(get);
  EXPECT_EQ(series[0].Get2DImp()->GetOffset(), 11);  // the first label of series 1 only
  EXPECT_EQ(series[1].Get2DImp()->GetOffset(), 21);
  EXPECT_EQ(series[2].Get2DImp()->GetOffset(), 3);  // no label of series 3; series 5 is beyond

  series[0].Get2DImp()->SetOffset(99);
  series[0].Get2DImp()->GetFont().SetSize(40);
  // The way back: the 99 set for series 1 must reach l1,2, whose offset was 12 until now.
  ChartUtilities::UpdateSeriesLabelFunctor update(series);
  labels.ForEach(update);
  Chart2DLabel second;
  labels.FindLabel("l1,2", &second);
  EXPECT_EQ(second.Get2DImp()->GetOffset(), 99);
  EXPECT_EQ(second.Get2DImp()->GetFont().GetSize(), 0);  // the font is not copied

  DummyChartGroup group;
  // Two styles cover series 1 and 2; series 5 has none, so its label must keep the colour it had,
  // -1.
  group.SetNumChartStyles(2);
  group.GetChartStyle(2).SetSymbolColor(0x4455);
  ChartUtilities::SymbolSeriesColorFunctor colour(group);
  labels.ForEach(colour);
  Chart2DLabel ofSeries2;
  labels.FindLabel("l2,1", &ofSeries2);
  EXPECT_EQ(ofSeries2.Get2DImp()->GetInterior().GetForegroundColor(), 0x4455u);
  Chart2DLabel ofSeries5;
  labels.FindLabel("l5,1", &ofSeries5);
  EXPECT_EQ(ofSeries5.Get2DImp()->GetInterior().GetForegroundColor(), static_cast<COLORREF>(-1));
}

namespace {
struct LevelCase {
  double minimum, maximum;
  int count;
  std::vector<double> levels;
  int styles;
};
}  // namespace

TEST(ContourLevels, AutomaticStepsAndColours) {
  // With n levels the step starts as the range over n - 1: 100 / 5 = 20 in the first case. The
  // second begins at 0.004, yet its levels come out as 0, 0.5 and 1. The expected style count is
  // one above the level count.
  const std::vector<LevelCase> cases = {
      {0.0, 100.0, 6, {0, 20, 40, 60, 80, 100}, 7},
      {0.004, 1.004, 3, {0.0, 0.5, 1.0}, 4},
      {0.0, 370.0, 2, {0, 400}, 3},         // a step of 370 is rounded to one digit
      {5.0, 5.0, 3, {5.0, 6.0, 7.0}, 4},    // no range: a step of 1, levels stay finite
  };
  for (const LevelCase& c : cases) {
    Dummy3DContour contour;
    contour.SetNumLevels(c.count);
    std::vector<COLORREF> colours;
    for (int i = 0; i < c.count; ++i) colours.push_back(static_cast<COLORREF>(0x100 + i));
    contour.SetLevelsAndColors(colours, c.minimum, c.maximum, -99);
    // Fatal on a mismatch, as the loop below asks for as many levels as are expected.
    ASSERT_EQ(contour.GetNumLevels(), static_cast<int>(c.levels.size())) << c.minimum << " " << c.maximum;
    for (std::size_t i = 0; i < c.levels.size(); ++i) {
      EXPECT_TRUE(std::isfinite(contour.GetLevel(static_cast<int>(i) + 1)));
      EXPECT_NEAR(contour.GetLevel(static_cast<int>(i) + 1), c.levels[i], 1e-12) << i;
    }
    ContourStyles& styles = contour.GetContourStyles();
    ASSERT_EQ(styles.GetNumStyles(), c.styles);
    // The last colour serves the last two styles.
    EXPECT_EQ(styles.GetStyle(c.styles).GetColor(), colours.back());
    EXPECT_EQ(styles.GetStyle(c.styles - 1).GetColor(), colours.back());
  }
}

TEST(ContourLevels, FewerColoursThanLevelsReadsNoFurther) {
  Dummy3DContour contour;
  contour.SetNumLevels(8);
  // Two colours on the heap: reading past them shows under AddressSanitizer.
  const std::vector<COLORREF> colours = {0xAA, 0xBB};
  contour.SetLevelsAndColors(colours, 0.0, 7.0, -99);
  ASSERT_EQ(contour.GetContourStyles().GetNumStyles(), 9);
  EXPECT_EQ(contour.GetContourStyles().GetStyle(9).GetColor(), 0xBBu);
  contour.SetNumLevels(3);
  // An empty list has no last colour to repeat; style 1 then reads 0.
  contour.SetLevelsAndColors({}, 0.0, 1.0, -99);
  EXPECT_EQ(contour.GetContourStyles().GetStyle(1).GetColor(), 0u);
}

TEST(ContourLevels, CopyLevelsTakesStylesAndLevels) {
  Dummy3DContour source;
  source.SetNumLevels(3);
  source.SetLevelsAndColors({1, 2, 3}, 0.0, 2.0, -99);
  source.GetContourStyles().GetStyle(2).GetLine().SetWidth(5);
  Dummy3DContour copy;
  copy.CopyLevels(source);
  EXPECT_EQ(copy.GetNumLevels(), 3);
  EXPECT_EQ(copy.GetLevel(3), source.GetLevel(3));
  EXPECT_EQ(copy.GetContourStyles().GetNumStyles(), 4);
  EXPECT_EQ(copy.GetContourStyles().GetStyle(2).GetLine().GetWidth(), 5);
}

TEST(TimeScaleFormat, NegativeTimesInTwoZones) {
  std::ifstream in(DataFile("local_hours.txt"));
  ASSERT_TRUE(in) << "fixture missing";
  std::map<std::string, std::string> hours;
  std::string zone, hour;
  while (in >> zone >> hour) hours[zone] = hour;
  // Without entries the loop below would check nothing and pass.
  ASSERT_EQ(hours.size(), 2u);
  TimeScale scale(new DummyTimeScale);
  scale.SetTimeFormat("%H");
  for (const auto& [name, expected] : hours) {
    ZoneScope tz(name.c_str());
    // A negative time is formatted from its size with a minus in front, so -3600 and 3600 share
    // one hour text; the zone decides what that hour is.
    EXPECT_EQ(std::string(scale.FormatTime(-3600)), "-" + expected) << name;
    EXPECT_EQ(std::string(scale.FormatTime(3600)), expected) << name;
  }
}

TEST(TimeScaleFormat, TextsThatDoNotFitGiveTheEmptyText) {
  ZoneScope tz("UTC");
  TimeScale scale(new DummyTimeScale);
  // 511 characters still come back whole; one more gives the empty text, not a shortened one.
  const std::string fits(511, 'x');
  scale.SetTimeFormat(fits.c_str());
  EXPECT_EQ(scale.FormatTime(0).GetLength(), 511);
  const std::string tooLong(512, 'x');
  scale.SetTimeFormat(tooLong.c_str());
  EXPECT_EQ(scale.FormatTime(0), "");
  // The format itself is short enough; its expansion to 520 characters is what exceeds the limit.
  scale.SetTimeFormat("%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y"
                      "%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y"
                      "%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y");
  EXPECT_EQ(scale.FormatTime(0), "");  // 130 years of four digits
}

// Unknown input is met differently in each direction: an unlisted text becomes None, while an
// unlisted number gives a null pointer, which callers must test before use.
TEST(RotationEnum, TextsAndValues) {
  EXPECT_EQ(RotationEnum::FromString("90"), RotationEnum::Rotate90);
  EXPECT_EQ(RotationEnum::FromString("45"), RotationEnum::None);
  EXPECT_EQ(RotationEnum::ToString(static_cast<RotationEnum::TextRotation>(7)), nullptr);
  EXPECT_STREQ(RotationEnum::ToString(RotationEnum::Rotate270), "270");
  EXPECT_STREQ(RotationEnum::GetString(0), "None");
}
