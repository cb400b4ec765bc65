// The report page's placeholders of S-plot related lists and plots: the
// first of each kind in document order is found, refilled by the report
// helper from the placeholder given, and takes the marks in place of the
// S-plot's default selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/report/ReportPlaceholderSearch.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/PlaceholderItem.h"
#include "reportgen/PlaceholderUtilities.h"

namespace {

// A list filtered by the S-plot's selection, a plot of the variable
// averages, and their neighbours that are neither.
const char kFilteredList[] =
    "<List Type='General'><Filter ApplyFilter='S-Plot'/><Group><Series Name='PCorr' Component1='1'/>"
    "</Group></List>";
// Carries the same filter as the list above but is a plot, so a search for filtered placeholders
// has to accept both element kinds.
const char kFilteredPlot[] =
    "<Plot><Filter ApplyFilter='S-Plot'/><Group><Series Name='MoC'/></Group></Plot>";
// Has no filter at all; the VarAvg series is what marks it.
const char kAveragesPlot[] = "<Plot Title='Averages'><Group><Series Name='VarAvg'/></Group></Plot>";
// Has neither the filter nor a VarAvg series. It stands first on several pages as the neighbour
// that a search must pass over.
const char kScoresPlot[] = "<Plot><Group><Series Name='t'/></Group></Plot>";

// Builds the markup with the same ToHTML the report code offers, so the searches run on its real
// output. The contents are the visible text, which the tests later look for to tell which
// placeholder was refilled.
std::string PlaceholderSpan(const char* data, const char* contents) {
  PlaceholderItem item("Favourite", "", "OvFavourite", data);
  const std::wstring html = PlaceholderUtilities::ToHTML(item, HtmlWideFromUtf8(contents).c_str(), true);
  return HtmlUtf8FromWide(html);
}

// Each span gets a div of its own in the order given, so the order of the vector is the document
// order. A page that does not parse is reported here and returned as null, which is why callers
// assert on it before use.
std::unique_ptr<HtmlDocument> ReportPage(const std::vector<std::string>& spans) {
  std::string html = "<html><head><title>Report</title></head><body><p>Summary <span>plain</span></p>";
  for (const std::string& s : spans) html += "<div>" + s + "</div>";
  html += "</body></html>";
  std::string error;
  std::unique_ptr<HtmlDocument> page = ParseHtmlDocument(html, &error);
  EXPECT_TRUE(page) << error;
  return page;
}

// Gives the attribute after parsing, with the escapes undone, so it can be compared directly with
// the constants above.
std::string DataOf(const HtmlElement& element) {
  std::wstring data;
  element.GetAttribute(L"data", data);
  return HtmlUtf8FromWide(data);
}

// Records what the report generator is asked, in order.
class RecordingReportHelper : public GenerateReportHelper {
public:
  // Logs the item's data, which shows which definition was asked for, and returns the same table
  // whatever the item is. The word "filled" in it marks a refilled placeholder on the page.
  CString OnUpdatePlaceholder(const PlaceholderItem& item) override {
    calls.push_back(std::string("update ") + item.GetData().GetString());
    return "<table><tr><td>filled</td></tr></table>";
  }
  bool OnStartUpdate() override {
    calls.push_back("start");
    return true;
  }
  void OnEndUpdate() override { calls.push_back("end"); }
  std::vector<std::string> calls;
};

TEST(ReportPlaceholderSearchTest, TheFirstPlaceholderOfEachKindIsFound) {
  std::unique_ptr<HtmlDocument> page =
      ReportPage({PlaceholderSpan(kScoresPlot, "scores"), PlaceholderSpan(kAveragesPlot, "averages"),
                  PlaceholderSpan(kFilteredPlot, "moc"), PlaceholderSpan(kFilteredList, "table")});
  ASSERT_TRUE(page);
  std::shared_ptr<HtmlElement> element;
  // Scores and averages come first on this page and are skipped; of the two filtered ones the
  // third div wins over the fourth.
  ASSERT_EQ(FindFilteredSeriesPlaceholder(page.get(), element), kPlaceholderFound);
  ASSERT_TRUE(element);
  EXPECT_EQ(DataOf(*element), kFilteredPlot) << "document order: the plot comes before the list";
  ASSERT_EQ(FindVarAvgPlaceholder(page.get(), element), kPlaceholderFound);
  EXPECT_EQ(DataOf(*element), kAveragesPlot);
  EXPECT_TRUE(HasSPlotRelatedPlaceholder(page.get()));

  // A page without them: S_FALSE, and the element given is left as it was.
  std::unique_ptr<HtmlDocument> plain = ReportPage({PlaceholderSpan(kScoresPlot, "scores")});
  ASSERT_TRUE(plain);
  // A copy of the pointer, so the comparison below checks that element still refers to the very
  // same object after both failed searches.
  const std::shared_ptr<HtmlElement> kept = element;
  EXPECT_EQ(FindFilteredSeriesPlaceholder(plain.get(), element), kPlaceholderNotFound);
  EXPECT_EQ(FindVarAvgPlaceholder(plain.get(), element), kPlaceholderNotFound);
  EXPECT_EQ(element, kept);
  EXPECT_FALSE(HasSPlotRelatedPlaceholder(plain.get()));
  // A null document counts as a page without placeholders.
  EXPECT_EQ(FindVarAvgPlaceholder(nullptr, element), kPlaceholderNotFound);
}

TEST(ReportPlaceholderSearchTest, ReplacingRefillsOnlyThatPlaceholder) {
  std::unique_ptr<HtmlDocument> page =
      ReportPage({PlaceholderSpan(kScoresPlot, "scores"), PlaceholderSpan(kFilteredList, "old table"),
                  PlaceholderSpan(kFilteredPlot, "moc")});
  ASSERT_TRUE(page);
  RecordingReportHelper helper;
  PlaceholderItem replacement("Favourite", "", "OvFavourite", kFilteredList);
  // The search comes before the helper is involved: with nothing to replace, not even "start" is
  // logged.
  EXPECT_FALSE(ReplaceVarAvgPlaceholder(page.get(), replacement, &helper)) << "the page has no averages";
  EXPECT_TRUE(helper.calls.empty());
  const std::string before = page->Serialize();
  EXPECT_FALSE(ReplaceFilteredSeriesPlaceholder(page.get(), replacement, nullptr));
  EXPECT_EQ(page->Serialize(), before) << "without a report generator nothing changes";

  ASSERT_TRUE(ReplaceFilteredSeriesPlaceholder(page.get(), replacement, &helper));
  // One refill is one start, one update and one end, and the update carries the data of the
  // replacement.
  EXPECT_EQ(helper.calls, (std::vector<std::string>{"start", std::string("update ") + kFilteredList, "end"}));
  const std::string after = page->Serialize();
  EXPECT_EQ(after.find("old table"), std::string::npos) << after;
  EXPECT_NE(after.find("filled"), std::string::npos);
  EXPECT_NE(after.find("scores"), std::string::npos);
  EXPECT_NE(after.find("moc"), std::string::npos) << "only the first filtered placeholder is replaced";
  // The refilled element is still the page's placeholder and reads back.
  std::shared_ptr<HtmlElement> element;
  ASSERT_EQ(FindFilteredSeriesPlaceholder(page.get(), element), kPlaceholderFound);
  EXPECT_EQ(DataOf(*element), kFilteredList);
  // The refill changes the class name, and the search just above still found the element, so both
  // class names must count as placeholders.
  EXPECT_EQ(element->ClassName(), L"OvUpdatedPlaceholder");
}

TEST(ReportPlaceholderSearchTest, TheReportUpdateShowsTheMarksInBothKinds) {
  std::unique_ptr<HtmlDocument> page = ReportPage(
      {PlaceholderSpan(kFilteredList, "table"), PlaceholderSpan(kAveragesPlot, "averages"),
       PlaceholderSpan(kFilteredPlot, "moc")});
  ASSERT_TRUE(page);
  RecordingReportHelper helper;
  // Three placeholders qualify, yet the result is 2: the first filtered one and the first averages
  // plot.
  EXPECT_EQ(UpdateSPlotRelatedPlaceholders(page.get(), &helper), 2);
  // Two rounds of start, update and end make six calls, so the updates stand at index 1 and 4.
  ASSERT_EQ(helper.calls.size(), 6u);
  EXPECT_EQ(helper.calls[1],
            "update <List Type='General'><Filter ApplyFilter='selection'/><Group><Series Name='PCorr' "
            "Component1='1'/></Group></List>");
  // Without a filter there is nothing to switch to the selection, so the averages plot is asked
  // for with its data unchanged.
  EXPECT_EQ(helper.calls[4], std::string("update ") + kAveragesPlot);
  std::shared_ptr<HtmlElement> element;
  ASSERT_EQ(FindFilteredSeriesPlaceholder(page.get(), element), kPlaceholderFound);
  EXPECT_NE(DataOf(*element).find("ApplyFilter='selection'"), std::string::npos) << "stored with the page";
  // The second filtered placeholder keeps the S-plot's own selection.
  EXPECT_NE(page->Serialize().find("moc"), std::string::npos);

  std::unique_ptr<HtmlDocument> plain = ReportPage({PlaceholderSpan(kScoresPlot, "scores")});
  EXPECT_EQ(UpdateSPlotRelatedPlaceholders(plain.get(), &helper), 0);
  // Still the six calls from the first page: a page with no match does not reach the helper.
  EXPECT_EQ(helper.calls.size(), 6u);
}

}  // namespace
