// The tabbed report window over the headless document: the source tab shows
// the report's HTML, and edits there come back to the report tab.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/html/HtmlDocument.h"
#include "platform/window/headless/Driver.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/editor/GenerateReportSourceView.h"
#include "reportgen/editor/GenerateReportView.h"
#include "reportgen/editor/TabbedView.h"
#include "reportgen/tests/ReportTestSupport.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using reporttest::ReadBytes;
using reporttest::TempFolder;
using reporttest::WriteBytes;

// Counts the fills, which is how the tests tell a load that fills the placeholders from one that
// leaves them; the id "Alpha" becomes "filled Alpha".
class CountingHelper : public GenerateReportHelper {
public:
  CString OnUpdatePlaceholder(const PlaceholderItem& item) override {
    ++updates;
    return CString("filled ") + item.GetPlaceholderID();
  }
  int updates = 0;
};

class ReportSourceViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The data folder has to be redirected before the views exist: setting up the source view
    // leaves source_view.ini in the application data folder, which must be the test's own.
    setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
    setenv("TMPDIR", temp.path.c_str(), 1);
    previous = UserComm::SetUserComm(&comm);
    frame.CreateEx(0, "Frame", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    ASSERT_TRUE(tabbed.CreateEx(0, "Tabs", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &frame, 1));
    // The tabbed view takes the views over as unique_ptr, so report and source are borrowed
    // pointers and must not be deleted here.
    report = static_cast<GenerateReportView*>(tabbed.AddView(std::make_unique<GenerateReportView>(), "Report", 0));
    source = static_cast<GenerateReportSourceView*>(
        tabbed.AddView(std::make_unique<GenerateReportSourceView>(), "HTML Source", 1));
    ASSERT_TRUE(report && source);
    source->SetReportView(report);
    // The helper has to be in place before Open, whose second argument asks for a fill on loading;
    // that fill is the first one counted.
    report->SetGenerateReportHelper(&helper);
    const std::string path = temp / "report.htm";
    WriteBytes(path,
               "<html><head></head><body><p><span class='OvPlaceholder' placeholderid='Alpha'>[Alpha]</span></p>"
               "</body></html>");
    report->Open(path.c_str(), true);
  }
  // Puts the former UserComm back before the member comm is destroyed, so that no pointer to it
  // stays installed for the next test.
  void TearDown() override { UserComm::SetUserComm(previous); }
  // Asks the view for its document again at each call, because a reload may have replaced the one
  // seen before.
  std::string ReportBody() { return HtmlUtf8FromWide(report->GetHtmlDocument()->Body()->InnerHTML()); }

  // Members are destroyed in reverse order, so the driver outlives the windows, and the tabs go
  // before the frame that is their parent.
  ui::test::Driver driver{false};
  TempFolder temp;
  ScriptedUserComm comm;
  UserComm* previous = nullptr;
  CountingHelper helper;
  CWnd frame;
  CTabbedView tabbed;
  GenerateReportView* report = nullptr;
  GenerateReportSourceView* source = nullptr;
};

// Ids run on from 0xE900 with the tab's index: the view added at index 2 gets 0xE900 + 2 = 0xE902.
// A view that was not added cannot become the active one.
TEST_F(ReportSourceViewTest, TabsAreNumberedFromThePaneIdAndUnknownViewsChangeNothing) {
  CView* third = tabbed.AddView(std::make_unique<CView>(), "Third", 2);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(report->GetDlgCtrlID(), 0xE900);
  EXPECT_EQ(third->GetDlgCtrlID(), 0xE902);
  CView stranger;
  tabbed.SetActiveView(&stranger);
  EXPECT_EQ(tabbed.GetActiveView(), report);
}

// The tab strip stands under the views; the report page takes the keys
// when it is set up and whenever its tab is chosen again.
TEST_F(ReportSourceViewTest, TheTabsStandBelowThePageWhichTakesTheKeysWhenItsTabIsChosen) {
  CXTPTabPaintManager* paint = tabbed.GetTabControl().GetPaintManager();
  EXPECT_EQ(paint->GetPosition(), xtpTabPositionBottom);
  EXPECT_EQ(paint->GetAppearance(), 10);
  EXPECT_EQ(paint->GetLayout(), 0);
  EXPECT_TRUE(paint->IsLunaColorsDisabled());
  CRect page, tabs;
  report->GetWindowRect(&page);
  tabbed.GetTabControl().GetWindowRect(&tabs);
  EXPECT_EQ(page.top, tabs.top);
  // The strip takes its height off the bottom of the page, while both share the same top edge.
  EXPECT_EQ(page.bottom, tabs.bottom - paint->GetStripHeight());

  tabbed.GetTabControl().OvClickTab(1);
  // The keys are first moved to the source view; otherwise the report could have had them all
  // along and the click would prove nothing.
  source->SetFocus();
  ASSERT_EQ(CWnd::GetFocus(), source);
  tabbed.GetTabControl().OvClickTab(0);
  EXPECT_EQ(CWnd::GetFocus(), report);
  source->SetFocus();
  report->OnInitialUpdate();
  EXPECT_EQ(CWnd::GetFocus(), report);
}

TEST_F(ReportSourceViewTest, TypedSourceReloadsTheReportWithoutFillingAndUntypedDoesNot) {
  ASSERT_EQ(helper.updates, 1);
  tabbed.GetTabControl().OvClickTab(1);
  EXPECT_EQ(tabbed.GetActiveView(), source);
  // The source tab shows the page as it stands after the fill, not the text of the file that was
  // opened.
  EXPECT_NE(std::string(source->GetText().GetString()).find("filled Alpha"), std::string::npos);
  EXPECT_FALSE(source->IsModified());
  EXPECT_EQ(source->GetEditCtrl().GetFileExt(), CString(".htm"));

  // Back without typing: the same document, not reloaded.
  HtmlDocument* before = report->GetHtmlDocument();
  tabbed.GetTabControl().OvClickTab(0);
  EXPECT_EQ(report->GetHtmlDocument(), before);

  tabbed.GetTabControl().OvClickTab(1);
  const std::string edited =
      "<html><head></head><body><h1>New</h1><span class='OvPlaceholder' placeholderid='Omega'>[Omega]</span>"
      "</body></html>";
  CXTPSyntaxEditCtrl& edit = source->GetEditCtrl();
  // Replaces the text from 0 to its full length, as typing over everything would, and so marks the
  // source as modified.
  edit.ReplaceText(0, edit.GetTextLength(), edited.c_str());
  EXPECT_TRUE(source->IsModified());
  tabbed.GetTabControl().OvClickTab(0);
  const std::string body = ReportBody();
  EXPECT_NE(body.find("<h1>New</h1>"), std::string::npos) << body;
  EXPECT_NE(body.find("[Omega]"), std::string::npos) << body;
  // The new page holds a placeholder of its own, Omega, yet the count stays at 1: loading typed
  // source must leave "[Omega]" as the user wrote it.
  EXPECT_EQ(helper.updates, 1);
  // The skip was for that one load: the user's next update fills.
  report->UpdateContents();
  EXPECT_EQ(helper.updates, 2);
}

TEST_F(ReportSourceViewTest, TheEditorsFilesAreWrittenOnceAndUserChangesSurvive) {
  const std::string folder = GenerateReportUtilities::GetAppDataDir().GetString();
  const std::string ini = ReadBytes(folder + "source_view.ini");
  EXPECT_EQ(ini, "[Schemes]\r\nHTML=_HTML_ASP.schclass\t; HTML and ASP");
  // 11 bytes for the first line with its line break, 23 up to ".schclass", 1 tab and 14 for the
  // remark make 49: no line break follows the last line.
  EXPECT_EQ(ini.size(), 49u);
  EXPECT_EQ(source->GetEditCtrl().GetConfigFile(), CString((folder + "source_view.ini").c_str()));
  // Stands for a user's change; constructing a second source view must find the file there and
  // leave it alone.
  WriteBytes(folder + "source_view.ini", "[Schemes]\r\n");
  GenerateReportSourceView second;
  EXPECT_EQ(ReadBytes(folder + "source_view.ini"), "[Schemes]\r\n");
}

}  // namespace
