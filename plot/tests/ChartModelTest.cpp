// What the interfaces of the chart model do themselves: the LOGFONT
// conversions, Labels::SetLabels, and the wrappers that own and clone one
// implementation.
#include <gtest/gtest.h>

#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChartParts.h"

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
  std::memset(&lf, 0x7F, sizeof lf);
  font.GetLogFont(&lf);
  EXPECT_EQ(std::string(lf.lfFaceName), std::string(31, 'N'));
  char buffer[Font::FaceNameSize + 8];
  std::memset(buffer, 'x', sizeof buffer);
  font.GetName(buffer);
  EXPECT_EQ(std::string(buffer), std::string(31, 'N'));
  EXPECT_EQ(buffer[32], 'x');  // nothing written past the 32-byte field
}
