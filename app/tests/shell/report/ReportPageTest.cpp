// The report page of the open project in the main window: the report
// generator finds it as its web view, its messages go over it, and an edit
// of the user's marks the project as changed.
#include <gtest/gtest.h>

#include <string>

#include "app/core/CurrentDocument.h"
#include "app/document/OzmiraDoc.h"
#include "app/report/ReportView.h"
#include "app/tests/shell/plotviews/PlotWindowFixture.h"
#include "platform/win/MessageBox.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/ReportPaths.h"

namespace {

struct ReportPageBox {
  CWnd* parent = nullptr;
  std::string caption;
  UINT type = 0;
  int calls = 0;
};
ReportPageBox g_reportPageBox;

int RecordReportPageBox(CWnd* parent, const char*, const char* caption, UINT type) {
  g_reportPageBox.parent = parent;
  g_reportPageBox.caption = caption ? caption : "";
  g_reportPageBox.type = type;
  ++g_reportPageBox.calls;
  return IDOK;
}

class ReportPageTest : public plotwindowtest::PlotWindowTest {
protected:
  void SetUp() override {
    PlotWindowTest::SetUp();
    previous = OvSetMessageBoxHandler(&RecordReportPageBox);
    g_reportPageBox = ReportPageBox{};
  }
  void TearDown() override {
    OvSetMessageBoxHandler(previous);
    PlotWindowTest::TearDown();
  }
  OvMessageBoxHandler previous = nullptr;
};

TEST_F(ReportPageTest, TheReportPageIsTheWebViewAndItsMessagesGoOverIt) {
  EXPECT_EQ(GenerateReportUtilities::GetWebView(nullptr), nullptr) << "no report page yet";
  auto* report = dynamic_cast<ReportView*>(ShowReportPage());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(GenerateReportUtilities::GetWebView(nullptr), report) << "the view inside the report window's tabs";

  // A plain message gets the warning icon; one with its own icon keeps it.
  const struct {
    UINT type, shown;
  } cases[] = {{MB_OK, MB_OK | MB_ICONWARNING},
               {MB_YESNO, MB_YESNO | MB_ICONWARNING},
               {MB_OKCANCEL, MB_OKCANCEL | MB_ICONWARNING},
               {MB_OK | MB_ICONERROR, MB_OK | MB_ICONERROR},
               {MB_YESNO | MB_ICONQUESTION, MB_YESNO | MB_ICONQUESTION}};
  for (const auto& c : cases) {
    const int before = g_reportPageBox.calls;
    ReportPaths::ReportMessageBox("The report could not be filled.", c.type);
    ASSERT_EQ(g_reportPageBox.calls, before + 1) << c.type;
    EXPECT_EQ(g_reportPageBox.parent, report) << c.type;
    EXPECT_EQ(g_reportPageBox.caption, "Generate Report") << c.type;
    EXPECT_EQ(g_reportPageBox.type, c.shown) << c.type;
  }
}

TEST_F(ReportPageTest, AnEditOfTheUsersMarksTheProjectChanged) {
  auto* report = dynamic_cast<ReportView*>(ShowReportPage());
  ASSERT_NE(report, nullptr);
  OzmiraDoc* document = GetCurrentDocument(false);
  ASSERT_NE(document, nullptr);
  document->SetModifiedFlag(FALSE);
  report->PageEdited();
  EXPECT_TRUE(document->CDocument::IsModified());
}

}  // namespace
