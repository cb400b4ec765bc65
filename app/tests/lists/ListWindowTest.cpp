/*
 * Runs a general list of two score vectors inside a real list window and checks what passes
 * between the list, its view and the project. The fixture builds frame, view and list for each
 * test; a test then sets a selection through the view, calls a command or SyncMarks on the list,
 * and reads back rows, stored marks or signals. Marks travel both ways: raising MarkingChanged
 * brings the stored marks into the rows, and SyncMarks(true) writes the selected rows to the
 * store. Saving, reading back, refreshing, closing and the popup menu go through the view.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/core/ApplicationSignals.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/lists/OzmiraGeneralListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/project/SelectedItems.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/lists/ListTestSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/headless/Driver.h"
#include "reportgen/PlaceholderItem.h"
#include "utilities/config/XMLSection.h"
#include "worksheet/window/Selections.h"

namespace {

using dataseriestest::Vector;
using listtest::ScoresSeries;

// These two ids also stand as plain numbers in the popup test's expected list, so they have to
// change together.
constexpr UINT kLockRow = 32850;
constexpr UINT kLockColumn = 32849;

// A frame that counts the close messages it receives.
class ListClosingFrame : public CFrameWnd {
public:
  // Counts handled messages, so a test can tell a posted close from one that has already arrived.
  int closes = 0;
  // Does not call the base handler, so a close is only counted and the frame is still there for
  // TearDown.
  void OnClose() { ++closes; }
  DECLARE_MESSAGE_MAP()
};

// OnClose is not virtual here; without this map entry the message would never reach the counter.
BEGIN_MESSAGE_MAP(ListClosingFrame, CFrameWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()


// A list of the model's scores t1, t2 in a list window: header row 1, then
// observation n in row n + 1; column 1 the identifiers.
class ListWindowTest : public linnerudtest::LinnerudProjectTest {
protected:
  void SetUp() override {
    LinnerudProjectTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so its failure has to
    // be asked for before building on the project.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(frame.Create(nullptr, "List"));
    view = new OzmiraListView;
    list = new OzmiraGeneralListInterface(ScoresSeries());
    // The view takes the frame as its parent, so the frame is created first. The list goes to the
    // view here, and TearDown deletes the view only.
    ASSERT_TRUE(view->CreateWorksheet(&frame, list, CRect(0, 0, 400, 300), 1));
  }
  void TearDown() override {
    // Takes things down in reverse order: view, frame, project. After a SetUp that stopped early
    // the view is still null, which delete accepts, and the handle test skips a frame that was
    // never created.
    delete view;
    view = nullptr;
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
    LinnerudProjectTest::TearDown();
  }

  // Whole rows (col 0), whole columns (row 0) or a block.
  void Select(int n, CPoint from, CPoint to) { view->SetSelection(&from, &to, n); }
  // CPoint is (column, row), and a 0 in either place stands for the whole line. The tests pass
  // region number 0 where the new region is to replace the selection, and 1, 2, 3 where regions
  // add up.
  void WholeRows(int n, int first, int last) { Select(n, CPoint(0, first), CPoint(0, last)); }
  void WholeColumns(int n, int first, int last) { Select(n, CPoint(first, 0), CPoint(last, 0)); }

  // What the command-bar control of a lock command shows.
  std::string ControlText(UINT id) {
    CXTPControlButton* control = new CXTPControlButton;
    // If an updater leaves the control alone, this text comes back and the comparison shows it.
    control->SetCaption("(unset)");
    CXTPControlCmdUI ui(*control);
    ui.m_nID = id;
    if (id == kLockRow) list->OnUpdateLockRows(&ui);
    else list->OnUpdateLockColumns(&ui);
    // The text is copied before the control is released. A hidden control reports "(hidden)"
    // whatever its caption is.
    const std::string text = control->IsVisible() ? std::string(control->GetCaption()) : std::string("(hidden)");
    control->InternalRelease();
    return text;
  }

  SelectedItems& Store() { return project.GetMarkedItems(); }
  std::set<int> MarkedObservations() {
    int model = 0;
    return Store().GetMarkedObservations(0, model);
  }

  // Declared before the frame, so it is constructed earlier and destroyed later than the frame.
  ui::test::Driver driver;
  ListClosingFrame frame;
  OzmiraListView* view = nullptr;
  OzmiraGeneralListInterface* list = nullptr;
};

TEST_F(ListWindowTest, LockCommandsFollowTheSelection) {
  // Starts from no locks at all, so the counts below come from the commands alone.
  list->SetLockedRows(0);
  list->SetLockedCols(0);
  WholeRows(1, 1, 3);
  EXPECT_EQ(ControlText(kLockRow), "Lock the first 3 rows");
  EXPECT_EQ(ControlText(kLockColumn), "(hidden)");
  list->OnLockRows();
  EXPECT_EQ(list->GetLockedRows(), 3);
  EXPECT_EQ(ControlText(kLockRow), "Unlock rows");
  // The same command toggles: with the three rows locked it takes the count back to 0.
  list->OnLockRows();
  EXPECT_EQ(list->GetLockedRows(), 0);

  WholeRows(1, 1, 1);
  EXPECT_EQ(ControlText(kLockRow), "Lock row");
  list->OnLockRows();
  EXPECT_EQ(ControlText(kLockRow), "Unlock row");

  // Two regions only unlock.
  WholeRows(1, 1, 2);
  WholeRows(2, 5, 6);
  ASSERT_EQ(view->SizeSelectionRegions(), 2);
  EXPECT_EQ(ControlText(kLockRow), "(hidden)");
  // Row 1 is still locked from the step before. With two regions the command takes the count from
  // 1 to 0 and not to 2 or 6.
  list->OnLockRows();
  EXPECT_EQ(list->GetLockedRows(), 0);

  Select(0, CPoint(2, 2), CPoint(3, 3));
  EXPECT_EQ(ControlText(kLockRow), "Unlock row");
  EXPECT_EQ(ControlText(kLockColumn), "Unlock columns");

  WholeColumns(0, 1, 2);
  EXPECT_EQ(ControlText(kLockRow), "(hidden)");
  // The caption counts from column 1 to the end of the selection, and the row command disappears
  // while whole columns are selected.
  EXPECT_EQ(ControlText(kLockColumn), "Lock the first 2 columns");
  list->OnLockColumns();
  EXPECT_EQ(list->GetLockedCols(), 2);
  EXPECT_EQ(ControlText(kLockColumn), "Unlock columns");

  // A plain menu item keeps its own text.
  CCmdUI menu;
  menu.m_nID = kLockRow;
  list->OnUpdateLockRows(&menu);
  EXPECT_TRUE(menu.GetText().IsEmpty());
}

TEST_F(ListWindowTest, MarksFromElsewhereAreShownWithoutMovingTheActiveCell) {
  view->SetActiveCell(3, 2);
  // Read back rather than assumed, so the later comparison is with what the view really made
  // active.
  const CPoint active = view->GetActiveCell();
  int model = 0;
  Store().SetMarkedObservations(0, {12, 15}, model);
  // Setting the marks in the store and announcing them are separate steps here. The null holder
  // names no view as the source.
  ApplicationSignals::Instance().MarkingChanged(nullptr);
  // Observations 12 and 15 sit one row lower because of the header: rows 13 and 16. The loop also
  // proves that no other row is marked.
  for (int row = 1; row <= list->GetRows(); ++row)
    EXPECT_EQ(list->IsRowMarked(row), row == 13 || row == 16) << row;
  EXPECT_EQ(view->GetActiveCell(), active);
  // The window may scroll to the first marked row but not past it.
  EXPECT_LE(view->GetTopRow(), 13);
}

TEST_F(ListWindowTest, SelectedRowsBecomeTheMarksAndAreAnnounced) {
  std::vector<OzDataSeriesHolder*> announced;
  // The slot writes to the vector above. Declared after it, the connection is cut before the
  // vector is destroyed.
  boost::signals2::scoped_connection listening =
      ApplicationSignals::Instance().MarkingChanged.connect([&](OzDataSeriesHolder* h) { announced.push_back(h); });
  WholeRows(1, 2, 3);
  WholeRows(2, 8, 8);
  // Drops whatever the selecting itself announced, so the single entry expected below belongs to
  // SyncMarks.
  announced.clear();
  list->SyncMarks(true);
  // Rows 2, 3 and 8 less the header row give observations 1, 2 and 7.
  EXPECT_EQ(MarkedObservations(), (std::set<int>{1, 2, 7}));
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced.front(), static_cast<OzDataSeriesHolder*>(view));
  EXPECT_TRUE(list->IsRowMarked(8));
  EXPECT_FALSE(list->IsRowMarked(4));

  // A block among whole rows: the marks take its rows, the selected rows
  // and columns of the list are none.
  Select(3, CPoint(2, 10), CPoint(3, 11));
  list->SyncMarks(true);
  EXPECT_EQ(MarkedObservations(), (std::set<int>{1, 2, 7, 9, 10}));
  std::set<int> rows, columns;
  // One block is enough to empty both sets, although rows 2, 3 and 8 are still selected as whole
  // rows.
  GetSelectedRowsAndColumns(rows, columns, *list);
  EXPECT_TRUE(rows.empty());
  EXPECT_TRUE(columns.empty());
}

TEST_F(ListWindowTest, CreateFromSelectionKeepsTheSelectedObservations) {
  WholeRows(0, 3, 4);
  std::set<int> rows, columns;
  GetSelectedRowsAndColumns(rows, columns, *list);
  EXPECT_EQ(rows, (std::set<int>{3, 4}));
  EXPECT_TRUE(IsWholeRowSelection(*list));
  EXPECT_FALSE(IsWholeColumnSelection(*list));
  std::unique_ptr<OzDataSeries> selected(list->CreateDataSeries(true));
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->SelectedObservations[0], (std::list<int>{2, 3}));
  // The series passes to the new list, so the unique_ptr has to let go of it.
  OzmiraGeneralListInterface part(selected.release());
  ASSERT_EQ(part.GetRows(), 3);
  EXPECT_EQ(std::string(part.GetData(1, 2)), "m2");
  // Row 3 of the part is observation 3, which the full list shows in row 4.
  EXPECT_EQ(std::string(part.GetData(2, 3)), std::string(list->GetData(2, 4)));

  // Only whole columns: a copy without a selection.
  WholeColumns(0, 2, 3);
  EXPECT_TRUE(IsWholeColumnSelection(*list));
  EXPECT_FALSE(IsWholeRowSelection(*list));
  std::unique_ptr<OzDataSeries> copy(list->CreateDataSeries(true));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->SelectedObservations.empty());
}

TEST_F(ListWindowTest, TheViewAsDataSeriesHolder) {
  CString title;
  list->SetCaption("Scores list");
  view->GetTitle(title);
  EXPECT_EQ(title, "Scores list");
  // The title holds both kinds of quote. The saved data may contain no double quote, yet the title
  // has to come back unchanged after reading.
  view->SetTitle("It's \"mine\"");
  view->GetTitle(title);
  EXPECT_EQ(title, "It's \"mine\"");
  EXPECT_EQ(view->GetDataSeries(), list->GetDataSeries());

  PlaceholderItem item("List", "", "Old", "old data");
  ASSERT_TRUE(view->SaveToPlaceholder(&item));
  const std::string data = static_cast<const char*>(item.GetData());
  EXPECT_TRUE(item.GetPlaceholderID().IsEmpty());
  EXPECT_EQ(data.find('"'), std::string::npos) << data;
  EXPECT_NE(data.find("Type='List'"), std::string::npos) << data;
  EXPECT_NE(data.find("PlotUniqueID="), std::string::npos) << data;

  // Read back into another view: the same cells and title.
  std::unique_ptr<XMLSection> section(XMLSection::CreateXMLSectionFromString(data.c_str()));
  ASSERT_NE(section, nullptr);
  // The section has to stand on "List" before ReadXML is given it.
  ASSERT_TRUE(section->ChangeSubSection("List"));
  OzmiraListView other;
  // Created without a list: ReadXML has to build the right kind from the settings.
  ASSERT_TRUE(other.CreateWorksheet(&frame, nullptr, CRect(0, 0, 100, 100), 2));
  ASSERT_TRUE(other.ReadXML(*section));
  auto* read = dynamic_cast<OzmiraGeneralListInterface*>(other.GetListInterface());
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetRows(), list->GetRows());
  for (int r = 1; r <= list->GetRows(); ++r)
    for (int c = 1; c <= list->GetCols(); ++c)
      EXPECT_EQ(std::string(read->GetData(c, r)), std::string(list->GetData(c, r))) << c << "," << r;
  other.GetTitle(title);
  EXPECT_EQ(title, "It's \"mine\"");
  EXPECT_EQ(other.GetUniqueID(), view->GetUniqueID() != 0 ? view->GetUniqueID() : other.GetUniqueID());

  // Settings of no list kind attach nothing.
  std::unique_ptr<XMLSection> bad(XMLSection::CreateXMLSectionFromString("<List Type='Chart'/>"));
  ASSERT_TRUE(bad->ChangeSubSection("List"));
  OzmiraListView empty;
  EXPECT_FALSE(empty.ReadXML(*bad));
  EXPECT_EQ(empty.GetInterface(), nullptr);
}

TEST_F(ListWindowTest, RefreshRefillsAndCloseIsPosted) {
  std::vector<OzDataSeriesHolder*> active;
  boost::signals2::scoped_connection listening =
      ApplicationSignals::Instance().DataSeriesChanged.connect([&](OzDataSeriesHolder* h) { active.push_back(h); });
  // Twenty observations and the header row.
  ASSERT_EQ(list->GetRows(), 21);
  list->GetDataSeries()->SetSelection(0, false, {4, 9});
  // The new selection is made on the series; Refresh refills the rows from it. Header plus
  // observations 4 and 9 give three rows, and the view is announced exactly once.
  view->Refresh();
  ASSERT_EQ(list->GetRows(), 3);
  EXPECT_EQ(std::string(list->GetData(1, 3)), "m9");
  EXPECT_EQ(active, std::vector<OzDataSeriesHolder*>{view});
  view->Close();
  EXPECT_EQ(frame.closes, 0);
  // Close only posts the message. It reaches the frame when the driver runs the waiting messages.
  driver.Idle();
  EXPECT_EQ(frame.closes, 1);
}

}  // namespace

namespace {

// Loadings: variables in rows, so marked variables mark rows and selected
// rows become marked variables.
TEST_F(ListWindowTest, AVariableWiseListMarksVariables) {
  auto* series = new OzDataSeries(OzDataSeries::List, nullptr);
  series->AddSeries(Vector("p", 1), 0);
  auto* loadings = new OzmiraGeneralListInterface(series);
  OzmiraListView other;
  ASSERT_TRUE(other.CreateWorksheet(&frame, loadings, CRect(0, 0, 200, 200), 3));
  EXPECT_FALSE(loadings->ObservationsInRows());
  ASSERT_EQ(loadings->GetRows(), 4);
  EXPECT_EQ(std::string(loadings->GetData(1, 3)), "Situps");
  // 0 says that the row stands for no observation.
  EXPECT_EQ(loadings->ObservationOfRow(3), 0);
  EXPECT_EQ(loadings->ColumnsOfVariable(3), std::vector<int>{2});

  Store().SetMarkedVariables({3});
  ApplicationSignals::Instance().MarkingChanged(nullptr);
  // Variable 3 is in row 4, below the header.
  EXPECT_TRUE(loadings->IsRowMarked(4));
  EXPECT_FALSE(loadings->IsRowMarked(3));

  CPoint from(0, 2), to(0, 3);
  other.SetSelection(&from, &to, 0);
  loadings->SyncMarks(true);
  int model = 0;
  // Rows 2 and 3 are variables 1 and 2. The earlier mark on variable 3 is replaced, not added to.
  EXPECT_EQ(Store().GetMarkedVariables(model), (std::set<int>{1, 2}));
}

}  // namespace

#include "platform/classlib/CMenu.h"

namespace {

struct ShownPopup {
  std::vector<UINT> ids;
  int x = 0, y = 0;
  int count = 0;
};
// Global because the popup handler is a plain function pointer and cannot carry a capture.
ShownPopup g_shownPopup;

// Stands in for showing the menu: it notes position and item ids during the call and returns 0, so
// no command is chosen.
int RecordPopup(CMenu* menu, UINT, int x, int y, CWnd*) {
  ++g_shownPopup.count;
  g_shownPopup.x = x;
  g_shownPopup.y = y;
  g_shownPopup.ids.clear();
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) g_shownPopup.ids.push_back(menu->GetMenuItemID(i));
  return 0;
}

TEST_F(ListWindowTest, ARightButtonReleaseShowsTheListPopup) {
  // The record outlives a test, so it is emptied before use.
  g_shownPopup = ShownPopup();
  const OvPopupMenuHandler previous = OvSetPopupMenuHandler(&RecordPopup);
  MSG up;
  up.hwnd = view->GetSafeHwnd();
  up.message = WM_RBUTTONUP;
  up.pt = {120, 80};
  EXPECT_TRUE(view->PreTranslateMessage(&up));
  MSG down = up;
  down.message = WM_RBUTTONDOWN;
  EXPECT_FALSE(view->PreTranslateMessage(&down));
  // Put back before the first ASSERT, which could leave the test early with the recording handler
  // still installed.
  OvSetPopupMenuHandler(previous);
  ASSERT_EQ(g_shownPopup.count, 1);
  EXPECT_EQ(g_shownPopup.x, 120);
  EXPECT_EQ(g_shownPopup.y, 80);
  // Separators are 0.
  EXPECT_EQ(g_shownPopup.ids, (std::vector<UINT>{57635, 57634, 57637, 57632, 0, 57642, 0, 32990, 33076, 0, 199, 0,
                                                  32849, 32850, 0, 57604, 57607}));
}

}  // namespace
