// Texts of the plot windows: the footer formatter, the enumeration display
// texts, the info label's line lists, label descriptions and name lists.
#include <gtest/gtest.h>

#include <string>

#include "plot/info/InfoLabelFormatter.h"
#include "plot/info/LabelInfo.h"
#include "plot/tests/PlotWindowTestSupport.h"
#include "plot/window/EnumDisplayTexts.h"
#include "plot/window/FooterFormatter.h"
#include "plot/window/PlotWindowHelpers.h"

namespace {

// Each text is padded to the longest one plus a space. With "ccc" the width is 3, so "a" takes
// four characters, as do "bb" and "ccc". The empty text is skipped and leaves no blank column.
TEST(FooterFormatterTest, TextsArePaddedToOneWidthAndWrittenFourToARow) {
  FooterFormatter footer;
  EXPECT_EQ(footer.FormatFooter(), CString(""));
  for (const char* text : {"a", "bb", "", "ccc"}) footer.AddColumn(text);
  EXPECT_EQ(footer.FormatFooter(), CString("a   bb  ccc "));

  FooterFormatter five;
  // Five texts of 10 characters take 11 each. The line break comes straight after the fourth,
  // padding included, and the unfilled last row gets none.
  for (int i = 0; i < 5; ++i) five.AddColumn(CString(std::string(10, static_cast<char>('a' + i))));
  const std::string row = "aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd \r\neeeeeeeeee ";
  EXPECT_EQ(five.FormatFooter(), CString(row));
}

TEST(FooterFormatterTest, WideTextsTakeAColumnAwayOneStepPerCall) {
  FooterFormatter footer;
  footer.AddColumn(CString(std::string(25, 'x')));
  EXPECT_EQ(footer.GetColumnWidth(), 25);
  EXPECT_EQ(footer.GetColumnsPerRow(), 3);
  footer.AddColumn(CString(std::string(25, 'y')));
  EXPECT_EQ(footer.GetColumnsPerRow(), 3) << "the width did not grow";
  footer.Clear();
  // After Clear the width starts again from the new texts: "z" is padded to 1 and not to 25, as
  // the merged "z z " below shows. Only the reduced number of columns survives.
  footer.AddColumn("z");
  EXPECT_EQ(footer.GetColumnsPerRow(), 3) << "Clear keeps the columns per row";
  FooterFormatter copy = footer;
  copy.MergeFormatters(footer);
  EXPECT_EQ(copy.FormatFooter(), CString("z z "));

  FooterFormatter shrinking;
  // Six texts, each wider than the one before, take away a column each, so the count runs from 4
  // down past 0. Adding texts must still work then, and everything stays on one row.
  for (int width = 100; width < 106; ++width) shrinking.AddColumn(CString(std::string(width, 'w')));
  EXPECT_LE(shrinking.GetColumnsPerRow(), 0);
  EXPECT_EQ(shrinking.FormatFooter().Find("\r\n"), -1) << "no row ever fills";
}

TEST(EnumDisplayTextsTest, TextsAndValuesGoBothWaysWithTheTablesDefaults) {
  plottest::RegisterPlotWindowResources();
  EXPECT_STREQ(LineStyleEnum::GetString(0), "Solid");
  EXPECT_STREQ(LineStyleEnum::ToString(5), "Dash Dot");
  EXPECT_EQ(LineStyleEnum::ToString(6), nullptr) << "outside the table: null, not empty";
  EXPECT_EQ(LineStyleEnum::FromString("Dash Dot"), 5);
  // Each table has its own fallback for an unknown text: 9 here, 0 for shapes, 13 for the 3D
  // fonts. A caller cannot tell the fallback from a real match by the number alone.
  EXPECT_EQ(AnchorEnum::FromString("Nowhere"), 9) << "Auto";
  EXPECT_EQ(AnchorEnum::FromString("North"), 1);
  EXPECT_STREQ(AnchorEnum::GetString(9), "Auto");
  EXPECT_EQ(FillPatternEnum::FromString("Fill Cross Hatched"), 10) << "the first of two equal texts";
  EXPECT_EQ(ShapeEnum::FromString("Nothing"), 0);
  EXPECT_STREQ(TimeUnitEnum::GetString(6), "YEARS");
  EXPECT_EQ(TimeUnitEnum::FromString("HOURS"), 2);
  EXPECT_EQ(TimeUnitEnum::FromString("seconds"), 0) << "case matters; 0 only as the default";
  // Two different lower-case names both give 0, so this is the fallback and not a match.
  EXPECT_EQ(TimeUnitEnum::FromString("minutes"), 0);
  EXPECT_EQ(TimeUnitEnum::ToString(7), nullptr);
  EXPECT_STREQ(Font3DTypeEnum::GetString(13), "RomanDuplex");
  EXPECT_EQ(Font3DTypeEnum::FromString("Roman"), 10);
  EXPECT_EQ(Font3DTypeEnum::FromString("Helvetica"), 13) << "RomanDuplex, the stroke fonts' default";
  // A null text takes the same fallback as an unknown one.
  EXPECT_EQ(Font3DTypeEnum::FromString(nullptr), 13);
  EXPECT_EQ(BorderTypeEnum::ToString(10), nullptr);
  EXPECT_EQ(TextAdjustEnum::FromString(nullptr), 0);
}

// Builds the lines p1, p2 and so on with a separator between neighbours, none before the first or
// after the last. The flag passed on marks a line for the brief form: with allBrief false only p1
// carries it, and the separators do not.
InfoLabelFormatter::InfoLabelData Blocks(int blocks, bool allBrief) {
  InfoLabelFormatter::InfoLabelData data;
  for (int b = 0; b < blocks; ++b) {
    if (b > 0) data.AddSeparator(allBrief);
    data.AddData(CString("p" + std::to_string(b + 1)), allBrief || b == 0);
  }
  return data;
}

TEST(InfoLabelDataTest, TheBriefFormShowsTheNearestPointAndStopsAfterFourBlocks) {
  const auto mixed = Blocks(5, false);
  // FormatData(false) asks for the brief form and true for the full one, which has no limit on the
  // number of blocks.
  EXPECT_EQ(mixed.FormatData(false), CString("p1"));
  EXPECT_EQ(mixed.FormatData(true), CString("p1\n\np2\n\np3\n\np4\n\np5"));
  const auto brief = Blocks(5, true);
  // After the fourth block "..." takes the place of the next separator, and p5 is dropped.
  EXPECT_EQ(brief.FormatData(false), CString("p1\n\np2\n\np3\n\np4\n..."));
  // A separator that comes first is the first line, not one of the four.
  InfoLabelFormatter::InfoLabelData leading;
  leading.AddSeparator(true);
  leading.MergeData(Blocks(4, true));
  EXPECT_EQ(leading.FormatData(false), CString("\np1\n\np2\n\np3\n\np4"));
  const CString html = brief.FormatHTMLData(false);
  // In HTML the cut adds a table row for the dots and a line break after the table. The uncut
  // table below ends without that break.
  const std::string tail = "<TR><TD>...</TD></TR></TABLE><BR>";
  ASSERT_GE(html.GetLength(), static_cast<int>(tail.size()));
  EXPECT_EQ(html.Right(static_cast<int>(tail.size())), CString(tail));
  EXPECT_EQ(InfoLabelFormatter::InfoLabelData().FormatHTMLData(true), CString("")) << "no empty table";
  EXPECT_EQ(Blocks(1, true).FormatHTMLData(true),
            CString("<TABLE CELLSPACING='0' CELLPADDING='0' width='100%'><TR><TD noWrap>p1</TD></TR></TABLE>"));

  InfoLabelFormatter formatter;
  formatter.GetInfoLabelData()->MergeData(brief);
  // Merging the lines into themselves must double them once. A loop that read the growing count
  // while it appended would never end.
  formatter.GetInfoLabelData()->MergeData(*formatter.GetInfoLabelData());
  EXPECT_EQ(formatter.GetInfoLabelData()->GetCount(), 2 * brief.GetCount());
  InfoLabelFormatter copy(formatter);
  formatter.GetInfoLabelData()->Clear();
  EXPECT_EQ(copy.GetInfoLabelData()->GetCount(), 2 * brief.GetCount()) << "a copy has lines of its own";
}

TEST(InfoLabelDataTest, HtmlEscapingCoversTheFiveSpecialCharacters) {
  // The ampersand has to be replaced first or in the same pass as the others; otherwise the "&lt;"
  // made from "<" would become "&amp;lt;".
  EXPECT_EQ(OvPlot::EscapeHtml("a&b<c>d\"e'f"), CString("a&amp;b&lt;c&gt;d&quot;e&#39;f"));
}

TEST(LabelInfoTest, EachAttachmentSetsItsOwnFields) {
  LabelInfo label;
  EXPECT_EQ(label.GetAttachType(), LabelInfo::AttachPixel);
  // -99 is what the x coordinate holds until AttachToCoord sets it.
  EXPECT_EQ(label.GetXCoord(), -99);
  label.AttachToCoord(1, 2, 3);
  label.AttachToYLabel(4, 5);
  EXPECT_EQ(label.GetAttachType(), LabelInfo::AttachYLabel);
  EXPECT_EQ(label.GetXCoord(), 1) << "the coordinates stay";
  // Attaching to the mesh sets row and column only. Series 4 and point 5 from the call before
  // stay, which the checks on GetSeries and on the copy's GetPoint rely on.
  label.AttachToMesh(6, 7);
  EXPECT_EQ(label.GetAttachType(), LabelInfo::AttachIndex);
  EXPECT_EQ(label.GetSeries(), 4);
  EXPECT_EQ(label.GetRow(), 6);
  EXPECT_EQ(label.GetColumn(), 7);
  // The background comes first, then the text colour.
  label.SetColors(0x111111, 0x222222);
  EXPECT_EQ(label.GetBackgroundColor(), 0x111111u);
  EXPECT_EQ(label.GetTextColor(), 0x222222u);
  LabelInfo copy = label;
  EXPECT_EQ(copy.GetPoint(), 5);
}

TEST(StringListFormatterTest, NamesAreJoinedAndWrappedAtTheLineLength) {
  OvPlot::StringListFormatter list("Removed: ");
  list.AddString("A");
  list.AddString("B");
  EXPECT_EQ(list.GetFormattedString(), CString("Removed: A, B"));
  OvPlot::StringListFormatter narrow("");
  narrow.SetColumnWidth(10);
  // "alpha, beta" would be 11 characters, one more than the width of 10, and so would "beta,
  // gamma". The comma stays on the old line and the line break replaces the space.
  for (const char* name : {"alpha", "beta", "gamma"}) narrow.AddString(name);
  EXPECT_EQ(narrow.GetFormattedString(), CString("alpha,\r\nbeta,\r\ngamma"));
}

}  // namespace
