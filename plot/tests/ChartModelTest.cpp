// What the interfaces of the chart model do themselves: the LOGFONT
// conversions, Labels::SetLabels, and the wrappers that own and clone one
// implementation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart2D.h"

// At 96 dots per inch 10 points are 10 * 96 / 72 = 13.33 pixels, kept as -13. Going back, 13 * 72
// / 96 = 9.75 must be rounded to 10, since cutting it off would give 9.
TEST(ChartModelFont, LogFontAtNinetySixDotsPerInchRoundTrips) {
  DummyFont font;
  font.SetSize(10);
  font.SetName("Arial");
  font.SetWeight(700);
  font.SetItalic(true);
  font.SetCharSet(1);
  LOGFONT lf;
  font.GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -13);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 0);
  EXPECT_EQ(lf.lfCharSet, 1);
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  DummyFont back;
  back.SetLogFont(lf);
  EXPECT_EQ(back.GetSize(), 10);
  EXPECT_EQ(back.GetWeight(), 700);
  EXPECT_TRUE(back.IsItalic());
  EXPECT_EQ(back.GetName(), "Arial");
}

TEST(ChartModelFont, LongFaceNamesAreCutToTheField) {
  DummyFont font;
  const std::string longName(80, 'N');
  font.SetName(longName.c_str());
  LOGFONT lf;
  // Filled with non-zero bytes, so that a missing terminator in the face name would show as extra
  // characters.
  std::memset(&lf, 0x7F, sizeof lf);
  font.GetLogFont(&lf);
  // The field holds 32 characters with the terminator, which leaves 31 for the name.
  EXPECT_EQ(std::string(lf.lfFaceName), std::string(31, 'N'));
  // Eight spare bytes behind the field catch an overrun.
  char buffer[Font::FaceNameSize + 8];
  std::memset(buffer, 'x', sizeof buffer);
  font.GetName(buffer);
  EXPECT_EQ(std::string(buffer), std::string(31, 'N'));
  EXPECT_EQ(buffer[32], 'x');  // nothing written past the 32-byte field
}

namespace {
// Counts live implementations, so that copies are seen to own their own.
class CountedFormat : public DummyValueFormat {
public:
  static int live;
  CountedFormat() { ++live; }
  CountedFormat(const CountedFormat& other) : DummyValueFormat(other) { ++live; }
  ~CountedFormat() override { --live; }
  CountedFormat* Clone() const override { return new CountedFormat(*this); }
};
int CountedFormat::live = 0;
}  // namespace

TEST(ChartModelWrappers, CopiesOwnTheirImplementation) {
  {
    ValueFormat a(new CountedFormat);
    {
      // The inner scope ends b's life before the outer check, so the count of 1 shows that b
      // deleted its own clone and left a's alone.
      ValueFormat b(a);
      EXPECT_NE(a.GetImp(), b.GetImp());
      EXPECT_EQ(CountedFormat::live, 2);
    }
    EXPECT_EQ(CountedFormat::live, 1);
    ValueFormat::ValueFormatImp* before = a.GetImp();
    // Self-assignment must keep the implementation: deleting it before cloning would read freed
    // memory.
    a = a;
    EXPECT_EQ(a.GetImp(), before);
  }
  EXPECT_EQ(CountedFormat::live, 0);

  Chart2DLabel label(new DummyChartLabelImp);
  Chart2DLabel copy(label);
  EXPECT_NE(copy.Get2DImp(), label.Get2DImp());
  // Written through the copy; the original still reads its initial 3, so the two do not share an
  // offset.
  copy.Get2DImp()->SetOffset(40);
  EXPECT_EQ(label.Get2DImp()->GetOffset(), 3);
  Chart2DLabel::Chart2DLabelImp* own = label.Get2DImp();
  label = label;
  EXPECT_EQ(label.Get2DImp(), own);
}

TEST(ChartModelWrappers, ValueFormatCopiesTheRaisedExponentOnlyFromScientific) {
  ValueFormat target(new DummyValueFormat);
  ValueFormat source(new DummyValueFormat);
  // Set while the format type is still the initial one, so the first copy must skip it but take
  // the decimals; with type 6 the second copy takes it too.
  source.SetRaisedExponent(1);
  source.SetDecimals(4);
  target.CopyFrom(source);
  EXPECT_EQ(target.GetDecimals(), 4);
  EXPECT_EQ(target.GetRaisedExponent(), 0);
  source.SetFormatType(6);
  target.CopyFrom(source);
  EXPECT_EQ(target.GetRaisedExponent(), 1);
  // Assignment onto a format with an implementation copies values the same way.
  ValueFormat::ValueFormatImp* kept = target.GetImp();
  target = source;
  EXPECT_EQ(target.GetImp(), kept);
}

TEST(ChartModelWrappers, AlarmZoneStyleOnlyCopyKeepsNameAndLimits) {
  AlarmZone source(new DummyAlarmZoneImp);
  source.SetName("source");
  source.SetXMax(9.0);
  source.SetFillColor(0x55);
  source.GetFont().SetSize(12);
  AlarmZone target(new DummyAlarmZoneImp);
  target.SetName("target");
  target.SetXMax(1.0);
  // With true the look travels (fill colour, font size) while name and x limit stay; with false
  // the name and limit come along as well.
  target.CopyFrom(source, true);
  EXPECT_EQ(target.GetName(), "target");
  EXPECT_EQ(target.GetXMax(), 1.0);
  EXPECT_EQ(target.GetFillColor(), 0x55u);
  EXPECT_EQ(target.GetFont().GetSize(), 12);
  target.CopyFrom(source, false);
  EXPECT_EQ(target.GetName(), "source");
  EXPECT_EQ(target.GetXMax(), 9.0);
}

TEST(ChartModelWrappers, TimeScaleCopy) {
  TimeScale source(new DummyTimeScale);
  source.SetTimeBase(86400);
  source.SetTimeFormat("%d");
  source.SetAutoFormat(true);
  source.SetTimeUnit(TimeUnit::DAYS);
  source.SetTimeStep(7);
  TimeScale target(new DummyTimeScale);
  target.CopyFrom(source);
  EXPECT_EQ(target.GetTimeBase(), 86400);
  EXPECT_EQ(target.GetTimeFormat(), "%d");
  EXPECT_TRUE(target.IsAutoFormat());
  EXPECT_EQ(target.GetTimeUnit(), 3);
  EXPECT_EQ(target.GetTimeStep(), 7);
  // The in-memory scale stores its settings but does not convert with them: both directions give 0
  // even with a base of 86400.
  EXPECT_EQ(target.GetImp()->ValueToTime(5.0), 0);
  EXPECT_EQ(target.GetImp()->TimeToValue(5), 0.0);
}
