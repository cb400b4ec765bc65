// The two series dialogs, scripted on the linnerud project (PLS model 1 of
// 20 observations, two prediction sets): "Add and/or Remove Series" and
// "Select Reference Spectrum".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/dialogs/AddAndRemoveSeriesDlg.h"
#include "app/dialogs/ReferenceSpectraDlg.h"
#include "app/projectdata/OzProjectData.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "platform/window/CDialog.h"
#include "platform/window/headless/Driver.h"

namespace {

// A holder that keeps the series under edit and counts the calls to Refresh, which is how the
// tests tell an applied dialog from a refused or cancelled one. The remaining overrides return
// fixed answers or do nothing.
class SeriesDialogHolder : public OzDataSeriesHolder {
public:
  // Takes ownership of next and deletes the series held before, so a pointer taken earlier from
  // GetDataSeries does not survive this call.
  void SetDataSeries(OzDataSeries* next) override { series.reset(next); }
  OzDataSeries* GetDataSeries() override { return series.get(); }
  void Refresh() override { ++refreshes; }
  void Close() override {}
  bool SaveToPlaceholder(PlaceholderItem*) override { return true; }
  void SetReportState(int) override {}
  int GetReportState() override { return 0; }
  void SetTitle(const char*) override {}
  void GetTitle(CString& text) override { text = "DModX"; }
  std::unique_ptr<OzDataSeries> series;
  int refreshes = 0;
};

// Builds a request by its registry name and hands it to the caller, who owns it until it is passed
// to a series. The name must be registered, because the result is used without a null check. A
// component of -1 is what the dialog stores for "Last component".
OzProjectData* SeriesDialogRequest(const char* name, int component) {
  OzProjectData* request = OzProjectDataRegistry::Instance().Create(name);
  request->miComponent1 = component;
  return request;
}

// The index of the type choice name in the row's series-name cell; -1 none.
int ChoiceOf(CXTPReportRow* row, const char* name) {
  // Item 1 of a record is the series name and item 2 the component. The index found here is the
  // one that ChooseConstraint takes.
  CXTPReportRecordItem* item = row->GetRecord()->GetItem(1);
  return item->GetEditOptions(nullptr)->GetConstraints()->FindConstraint(name);
}

// Reads the captions from top to bottom, header rows first and marked with "H ", so that one
// comparison covers both the X axis and the series. The new-series row has no caption and gives an
// empty string: a plot of DModX against Num reads {"H Num", "DModX", ""}.
std::vector<std::string> ReportRowNames(CXTPReportControl& report) {
  std::vector<std::string> names;
  for (CXTPReportRow* row : report.GetHeaderRows())
    names.push_back(std::string("H ") + row->GetRecord()->GetItem(1)->GetCaption(nullptr).GetString());
  for (int i = 0; i < report.GetRowCount(); ++i)
    names.push_back(report.GetRow(i)->GetRecord()->GetItem(1)->GetCaption(nullptr).GetString());
  return names;
}

// Starts each test with one group: Num on the X axis and one DModX series of the last component,
// shown for the work set. Tests that need more add it to holder.series before they construct the
// dialog.
class SeriesDialogsTest : public linnerudtest::LinnerudProjectTest {
protected:
  void SetUp() override {
    LinnerudProjectTest::SetUp();
    // A failed ASSERT in the base set-up returns from that function alone, so without this check
    // the code below would run on a project that did not open.
    if (HasFatalFailure()) return;
    holder.series = std::make_unique<OzDataSeries>(OzDataSeries::Line, &holder);
    holder.series->SetXAxisSeries(0, SeriesDialogRequest("Num", 0));
    holder.series->AddSeries(SeriesDialogRequest("DModX", -1), 0);
    // Selects dataset 0, the work set, and no prediction set. The refusal of DModXPS+ in the first
    // test depends on this.
    holder.series->SetPredictions({0});
    // The first look at the active model tells the views that it changed.
    project.GetActiveModel();
    // Set-up itself may refresh the holder. Counting from zero here means that a later count
    // belongs to the dialog.
    holder.refreshes = 0;
    // After the project's set-up, so that the driver answers the boxes.
    driverHolder = std::make_unique<ui::test::Driver>();
  }
  // Undoes SetUp in reverse: the driver was made after the project's set-up, so it goes before the
  // project's tear-down.
  void TearDown() override {
    driverHolder.reset();
    LinnerudProjectTest::TearDown();
  }
  // Held by pointer because a plain member would be constructed before SetUp runs, which is too
  // early for it to take over the message boxes.
  std::unique_ptr<ui::test::Driver> driverHolder;
  SeriesDialogHolder holder;
};

TEST_F(SeriesDialogsTest, APredictionSetSeriesOnTheWorkSetIsRefusedAndTheDialogStaysOpen) {
  ui::test::Driver& driver = *driverHolder;
  // The rows and the window exist only while the dialog runs, so the script copies what it sees
  // into these locals and the test body checks them after DoModal.
  bool stayedOpen = false;
  std::vector<std::string> shown;
  // The script has to be registered before DoModal, which runs it. A failed ASSERT inside leaves
  // the lambda and not the test body.
  driver.ScriptModal(AddAndRemoveSeriesDlg::kTemplateId, [&](CDialog& d) {
    auto& dialog = dynamic_cast<AddAndRemoveSeriesDlg&>(d);
    CXTPReportControl& report = dialog.GetReport();
    shown = ReportRowNames(report);
    // The DModX row and the empty new-series row; the X-axis row is a header row and is not
    // counted.
    ASSERT_EQ(report.GetRowCount(), 2);
    EXPECT_FALSE(dialog.GetSources().IsWindowEnabled() == FALSE) << "three datasets: the box is enabled";
    CXTPReportRow* dmodx = report.GetRow(0);
    const int choice = ChoiceOf(dmodx, "DModXPS+");
    ASSERT_GE(choice, 0) << "DModXPS+ is offered beside DModX";
    ASSERT_TRUE(report.ChooseConstraint(dmodx, 1, choice));
    EXPECT_TRUE(dialog.IsModified());
    EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
    driver.Click(d, IDOK);
    // Must be read between the two clicks: a refused OK leaves the window handle in place, while
    // Cancel closes the dialog and makes DoModal return IDCANCEL.
    stayedOpen = d.GetSafeHwnd() != nullptr;
    driver.Click(d, IDCANCEL);
  });
  AddAndRemoveSeriesDlg dialog(&holder, &project);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(shown, (std::vector<std::string>{"H Num", "DModX", ""}));
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text,
            "The series DModXPS+ is only available for prediction sets. Please unselect the original dataset if you "
            "want this series.");
  EXPECT_TRUE(stayedOpen);
  // Nothing of the series changed.
  EXPECT_EQ(holder.series->GetSeries(0, 0)->GetName(), "DModX");
  // A refused OK must not reach the holder, not even as a refresh with unchanged series.
  EXPECT_EQ(holder.refreshes, 0);
}

TEST_F(SeriesDialogsTest, AChosenSeriesIsAppendedAndTheViewAppliesTheSeries) {
  ui::test::Driver& driver = *driverHolder;
  driver.ScriptModal(AddAndRemoveSeriesDlg::kTemplateId, [&](CDialog& d) {
    auto& dialog = dynamic_cast<AddAndRemoveSeriesDlg&>(d);
    CXTPReportControl& report = dialog.GetReport();
    // The last row is the empty new-series row. Choosing a series there turns it into an ordinary
    // row and puts a fresh empty one below, so the count goes from 2 to 3 and the added series
    // stays at index 1.
    CXTPReportRow* added = report.GetRow(report.GetRowCount() - 1);
    const int choice = ChoiceOf(added, "DModX");
    ASSERT_GE(choice, 0);
    ASSERT_TRUE(report.ChooseConstraint(added, 1, choice));
    EXPECT_EQ(report.GetRowCount(), 3) << "a new empty row follows";
    // Component: "Last component" is the last choice.
    added = report.GetRow(1);
    // The choices of the component cell are looked up after the series is chosen, on the row
    // fetched again by its index.
    const int last =
        added->GetRecord()->GetItem(2)->GetEditOptions(nullptr)->GetConstraints()->FindConstraint("Last component");
    ASSERT_GE(last, 0);
    ASSERT_TRUE(report.ChooseConstraint(added, 2, last));
    EXPECT_EQ(added->GetRecord()->GetItem(2)->GetCaption(nullptr), "Last component");
    driver.Click(d, IDOK);
  });
  AddAndRemoveSeriesDlg dialog(&holder, &project);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(driver.MessageBoxes().empty());
  // The new series is appended: the original DModX keeps index 0 and the added one gets index 1 in
  // the same group.
  ASSERT_EQ(holder.series->GetSeriesCount(0), 2);
  EXPECT_EQ(holder.series->GetXAxisSeries(0)->GetName(), "Num");
  EXPECT_EQ(holder.series->GetSeries(0, 1)->GetName(), "DModX");
  EXPECT_EQ(holder.series->GetSeries(0, 1)->miComponent1, -1);
  // One OK gives one refresh, however many cells were changed.
  EXPECT_EQ(holder.refreshes, 1);
}

TEST_F(SeriesDialogsTest, ARowWithoutASeriesIsRefusedAndTheSeriesKeepsItsGroup) {
  ui::test::Driver& driver = *driverHolder;
  driver.ScriptModal(AddAndRemoveSeriesDlg::kTemplateId, [&](CDialog& d) {
    auto& dialog = dynamic_cast<AddAndRemoveSeriesDlg&>(d);
    CXTPReportControl& report = dialog.GetReport();
    // A component chosen in the new-series row makes it an ordinary row
    // without a vector.
    CXTPReportRow* added = report.GetRow(report.GetRowCount() - 1);
    // Sets the component and leaves the series name empty. The row now counts as a series row, so
    // OK has to refuse it, whereas the untouched new-series row at the end is ignored.
    ASSERT_TRUE(report.ChooseConstraint(added, 2, 0));
    ASSERT_EQ(report.GetRowCount(), 3);
    driver.Click(d, IDOK);
    driver.Click(d, IDCANCEL);
  });
  AddAndRemoveSeriesDlg dialog(&holder, &project);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "Choose a series for every row, or delete the rows that have none.");
  ASSERT_EQ(holder.series->GetSeriesCount(0), 1) << "nothing lost";
  EXPECT_EQ(holder.series->GetSeries(0, 0)->GetName(), "DModX");
  EXPECT_EQ(holder.series->GetXAxisSeries(0)->GetName(), "Num");
}

// The Delete key pressed in the list removes the selected series rows, as
// "&Delete" does; the header (X-axis) row and the new-series row stay.
TEST_F(SeriesDialogsTest, TheDeleteKeyInTheListRemovesTheSelectedSeries) {
  ui::test::Driver& driver = *driverHolder;
  // Both rows read "DModX", so captions cannot show which one was deleted. The component can: the
  // first has -1 and this one has 1.
  holder.series->AddSeries(SeriesDialogRequest("DModX", 1), 0);
  std::vector<std::string> before, afterOtherKey, after, afterHeader;
  driver.ScriptModal(AddAndRemoveSeriesDlg::kTemplateId, [&](CDialog& d) {
    auto& dialog = dynamic_cast<AddAndRemoveSeriesDlg&>(d);
    CXTPReportControl& report = dialog.GetReport();
    before = ReportRowNames(report);
    ASSERT_EQ(report.GetRowCount(), 3);
    report.ClickRow(report.GetRow(0));
    // Another key on the same selected row must change neither the rows nor the modified flag;
    // this shows that the deletion below comes from the Delete key.
    driver.PressKey(report, VK_SPACE);
    afterOtherKey = ReportRowNames(report);
    EXPECT_FALSE(dialog.IsModified());
    driver.PressKey(report, VK_DELETE);
    after = ReportRowNames(report);
    EXPECT_TRUE(dialog.IsModified());
    report.ClickRow(report.GetHeaderRows().front());
    // The control key adds this row to the selection made by the click before, so Delete meets the
    // header row and the new-series row together and must leave both.
    report.ClickRow(report.GetRow(report.GetRowCount() - 1), MK_CONTROL);
    driver.PressKey(report, VK_DELETE);
    afterHeader = ReportRowNames(report);
    driver.Click(d, IDOK);
  });
  AddAndRemoveSeriesDlg dialog(&holder, &project);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(before, (std::vector<std::string>{"H Num", "DModX", "DModX", ""}));
  EXPECT_EQ(afterOtherKey, before);
  EXPECT_EQ(after, (std::vector<std::string>{"H Num", "DModX", ""}));
  EXPECT_EQ(afterHeader, after);
  ASSERT_EQ(holder.series->GetSeriesCount(0), 1);
  EXPECT_EQ(holder.series->GetSeries(0, 0)->miComponent1, 1) << "the first DModX row went";
  EXPECT_EQ(holder.series->GetXAxisSeries(0)->GetName(), "Num");
}

TEST_F(SeriesDialogsTest, TwoGroupsShowNoRowsAndOnlyCancel) {
  ui::test::Driver& driver = *driverHolder;
  // A second group, at index 1. With two groups the dialog lists nothing, not even the new-series
  // row, and OK and Delete are disabled.
  holder.series->SetXAxisSeries(1, SeriesDialogRequest("Num", 0));
  holder.series->AddSeries(SeriesDialogRequest("DModX", -1), 1);
  driver.ScriptModal(AddAndRemoveSeriesDlg::kTemplateId, [&](CDialog& d) {
    auto& dialog = dynamic_cast<AddAndRemoveSeriesDlg&>(d);
    EXPECT_EQ(dialog.GetReport().GetRowCount(), 0);
    EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(AddAndRemoveSeriesDlg::kDeleteId)->IsWindowEnabled());
    driver.Click(d, IDCANCEL);
  });
  AddAndRemoveSeriesDlg dialog(&holder, &project);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(SeriesDialogsTest, AnEmptyReferenceListChecksEveryObservation) {
  ui::test::Driver& driver = *driverHolder;
  std::vector<std::string> first;
  driver.ScriptModal(ReferenceSpectraDlg::kTemplateId, [&](CDialog& d) {
    auto& dialog = dynamic_cast<ReferenceSpectraDlg&>(d);
    CXTPReportControl& report = dialog.GetReport();
    EXPECT_EQ(report.GetRowCount(), 20);
    // Item 0 of a record carries the check box and item 1 the identifier.
    for (int i = 0; i < report.GetRowCount(); ++i)
      EXPECT_TRUE(report.GetRow(i)->GetRecord()->GetItem(0)->IsChecked()) << i;
    first.push_back(report.GetRow(0)->GetRecord()->GetItem(1)->GetCaption(nullptr).GetString());
    driver.Click(d, IDOK);
  });
  // An empty list stands for all observations, and OK returns them written out as the numbers 1 to
  // 20, not as an empty list.
  ReferenceSpectraDlg dialog({});
  ASSERT_EQ(dialog.DoModal(), IDOK);
  std::vector<int> all;
  for (int i = 1; i <= 20; ++i) all.push_back(i);
  EXPECT_EQ(dialog.GetReferenceIndexes(), all);
  EXPECT_EQ(first, std::vector<std::string>{"m1"});
}

TEST_F(SeriesDialogsTest, SelectionCommandsActOnEachRowsOwnObservationAfterSorting) {
  ui::test::Driver& driver = *driverHolder;
  driver.ScriptModal(ReferenceSpectraDlg::kTemplateId, [&](CDialog& d) {
    auto& dialog = dynamic_cast<ReferenceSpectraDlg&>(d);
    CXTPReportControl& report = dialog.GetReport();
    // Unchecked before the sort: only m2, m10 and m11 are checked.
    EXPECT_EQ(report.GetRow(1)->GetRecord()->GetItem(1)->GetCaption(nullptr), "m2");
    // Sorted by the identifier: m1, m2, ..., m9, m10, ... (digits by value).
    ASSERT_TRUE(report.ClickHeader(1));
    // A plain text order would put m10 directly after m1, at row 1.
    EXPECT_EQ(report.GetRow(9)->GetRecord()->GetItem(1)->GetCaption(nullptr), "m10");
    ASSERT_TRUE(report.ClickHeader(1));  // descending: m20 first
    EXPECT_EQ(report.GetRow(0)->GetRecord()->GetItem(1)->GetCaption(nullptr), "m20");
    // Sorting and selecting are separate from the check marks: the command below works on the
    // selected rows and adds to what is already checked.
    report.ClearSelection();
    report.SelectRow(report.GetRow(0), true);  // m20
    report.SelectRow(report.GetRow(2), true);  // m18
    EXPECT_EQ(dialog.ContextMenuCommands(), (std::vector<UINT>{1028, 1029, 0, 1025, 1026, 1027}));
    // Rows 0 and 2 now show observations 20 and 18. A command that took row positions for
    // observations would check 1 and 3 instead.
    d.SendMessage(WM_COMMAND, ReferenceSpectraDlg::kSelectMarked, 0);
    d.SendMessage(WM_COMMAND, IDOK, 0);
  });
  ReferenceSpectraDlg dialog({2, 10, 11});
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // The result is in observation order, although the list was sorted descending when OK came.
  EXPECT_EQ(dialog.GetReferenceIndexes(), (std::vector<int>{2, 10, 11, 18, 20}));
}

TEST_F(SeriesDialogsTest, CancelLeavesTheListAsGiven) {
  ui::test::Driver& driver = *driverHolder;
  driver.ScriptModal(ReferenceSpectraDlg::kTemplateId, [&](CDialog& d) {
    // Clears the check marks in the open dialog, so the {3} expected below shows that they reach
    // the returned list through OK and not through Cancel.
    d.SendMessage(WM_COMMAND, ReferenceSpectraDlg::kUnselectAll, 0);
    driver.Click(d, IDCANCEL);
  });
  ReferenceSpectraDlg dialog({3});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetReferenceIndexes(), std::vector<int>{3});
}

}  // namespace
