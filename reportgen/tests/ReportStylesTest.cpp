// The styles-and-formatting sheet: fonts written into the working copy's
// rules, the CSS page's text, the user's default style sheet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "platform/window/headless/Driver.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/ReportPaths.h"
#include "reportgen/editor/StylesAndFormatting.h"
#include "reportgen/tests/ReportTestSupport.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using reporttest::ReadBytes;
using reporttest::TempFolder;

class ReportStylesTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
    setenv("TMPDIR", temp.path.c_str(), 1);
    previous = UserComm::SetUserComm(&comm);
    report = ParseHtmlDocument("<html><head></head><body><p>x</p></body></html>");
    // Starts the report with the helper's default rules, so the sheet under test has the grouped
    // "td, th" rule to work beside.
    report->SetStyleSheetText(HtmlWideFromUtf8(helper.GetDefaultStyleSheet().GetString()));
  }
  void TearDown() override { UserComm::SetUserComm(previous); }
  std::string ReportCssText() {
    std::wstring css;
    report->GetStyleSheetText(css);
    return HtmlUtf8FromWide(css);
  }
  std::string FirstRule(const std::string& css, const char* selector) {
    for (const ReportCss::Rule& rule : ReportCss::Parse(css))
      if (rule.selector == selector) return rule.declarations;
    return "<none>";
  }

  ui::test::Driver driver{false};
  TempFolder temp;
  ScriptedUserComm comm;
  UserComm* previous = nullptr;
  GenerateReportHelper helper;
  std::unique_ptr<HtmlDocument> report;
};

// The name is matched without regard to case; a name with no entry, such as "Heading 5", and an
// empty one leave the selection at 0.
TEST_F(ReportStylesTest, TheInitialFormatSelectsItsEntryAndOthersStayAtNormal) {
  struct Case {
    const char* format;
    int entry;
  } cases[] = {{"Heading 2", 2}, {"heading 2", 2}, {"Heading 5", 0}, {"", 0}, {"Table Cells", 5}};
  for (const Case& c : cases) {
    GenerateReportStylesAndFormattingSheet sheet(report.get(), &helper, nullptr);
    // Has to be set before Begin, after which the selection is already made.
    sheet.initialFormat = c.format;
    sheet.Begin();
    EXPECT_EQ(sheet.Styles().GetSelection(), c.entry) << c.format;
  }
}

TEST_F(ReportStylesTest, BoldItalicTwelvePointRedForTableCellsGoesIntoTheFirstTdRule) {
  GenerateReportStylesAndFormattingSheet sheet(report.get(), &helper, nullptr);
  sheet.Begin();
  sheet.Styles().SetSelection(5);
  // The answer is scripted first because OnFormatFont opens the dialog and returns when it has
  // closed.
  driver.ScriptCommonDialog<CFontDialog>([](CFontDialog& dialog) {
    LOGFONT font{};
    std::strcpy(font.lfFaceName, "DejaVu Sans");
    font.lfWeight = 700;
    font.lfItalic = 1;
    // The size is in tenths of a point: 120 becomes "font-size: 12pt". Likewise RGB(255, 0, 0)
    // becomes "#ff0000" and the weight 700 "bold".
    EXPECT_TRUE(dialog.ChooseFont(font, 120, RGB(255, 0, 0)));
  });
  sheet.Styles().OnFormatFont();
  const std::string td = FirstRule(sheet.Styles().GetCss(), "td");
  for (const char* expected :
       {"font-family: DejaVu Sans", "color: #ff0000", "font-size: 12pt", "font-style: italic", "font-weight: bold"})
    EXPECT_NE(td.find(expected), std::string::npos) << expected << " in " << td;
  // The grouped rule stays one rule, untouched.
  EXPECT_EQ(FirstRule(sheet.Styles().GetCss(), "td, th"), FirstRule(ReportCssText(), "td, th"));
  // Only OK writes the working copy into the report.
  EXPECT_EQ(FirstRule(ReportCssText(), "td"), "<none>");
  // Until here the report has no plain "td" rule; the font went into a new rule of the working
  // copy, beside the group.
  sheet.Apply();
  EXPECT_NE(FirstRule(ReportCssText(), "td").find("#ff0000"), std::string::npos);
}

TEST_F(ReportStylesTest, ReadingAFontTakesTheLaterRulesAndLeavesPixelSizesAlone) {
  report->SetStyleSheetText(L"h1 { font-size: 16pt; color: rgb(1, 2, 3) }\nh1 { font-size: 13pt; font-weight: bold }\n"
                            L"h2 { font-size: 20px; font-family: Arial, sans-serif }");
  GenerateReportStylesAndFormattingSheet sheet(report.get(), &helper, nullptr);
  sheet.Begin();
  LOGFONT font;
  COLORREF colour;
  // Asked for as "H1" although the rules say "h1": selectors are matched without regard to case.
  sheet.Styles().ReadFont("H1", font, colour);
  // 13 * 96 / 72 is 17.33, cut to 17; the minus sign marks a character height in a LOGFONT. The
  // 16pt of the earlier rule is overridden.
  EXPECT_EQ(font.lfHeight, -17);  // 13 points at 96 pixels an inch
  EXPECT_EQ(font.lfWeight, 700);
  // The later h1 rule sets no colour, so the one from the earlier rule stays in force.
  EXPECT_EQ(colour, RGB(1, 2, 3));
  sheet.Styles().ReadFont("h2", font, colour);
  // The same LOGFONT held -17 from the call before, so 0 shows that ReadFont writes the height
  // even where it cannot use the size given in pixels.
  EXPECT_EQ(font.lfHeight, 0);
  EXPECT_STREQ(font.lfFaceName, "Arial, sans-serif");
}

TEST_F(ReportStylesTest, TheCssPagesTextIsWhatTheReportKeeps) {
  GenerateReportStylesAndFormattingSheet sheet(report.get(), &helper, nullptr);
  sheet.Begin();
  sheet.SelectPage(1);
  // The page shows its rules with Windows line breaks, the opening brace on a line of its own.
  EXPECT_NE(std::string(sheet.Css().GetText().GetString()).find("body\r\n{"), std::string::npos);
  sheet.Css().SetText("p { color: #123456 }");
  // Leaving the CSS page hands its text to the styles page; Apply then writes that same text into
  // the report unchanged.
  sheet.SelectPage(0);
  EXPECT_EQ(sheet.Styles().GetCss(), "p { color: #123456 }");
  sheet.Apply();
  EXPECT_EQ(ReportCssText(), "p { color: #123456 }");
}

TEST_F(ReportStylesTest, SaveAsDefaultWritesTheUsersSheetAndRestoreDeletesIt) {
  report->SetStyleSheetText(L"h3 { color: #00ff00 }");
  GenerateReportStylesAndFormattingSheet sheet(report.get(), &helper, nullptr);
  sheet.Begin();
  sheet.Styles().OnSaveAsDefault();
  EXPECT_FALSE(sheet.Styles().SaveAsDefaultEnabled());
  const std::string path = GenerateReportUtilities::GetCustomCssFilePath().GetString();
  // The file starts with the three bytes of the UTF-8 byte order mark, followed by the rules as
  // they are.
  EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBFh3 { color: #00ff00 }");
  sheet.Styles().OnRestore();
  // The saved sheet is read before the file goes.
  EXPECT_EQ(sheet.Styles().GetCss(), "h3 { color: #00ff00 }");
  EXPECT_FALSE(ReportPaths::FileExists(path.c_str()));
  EXPECT_FALSE(sheet.Styles().RestoreEnabled());
  EXPECT_TRUE(sheet.Styles().IsModified());
  // With the user's file gone the helper gives a default sheet with the grouped "td, th" rule
  // again, which the saved h3 sheet did not have.
  EXPECT_NE(std::string(helper.GetDefaultStyleSheet().GetString()).find("td, th"), std::string::npos);
}

}  // namespace
