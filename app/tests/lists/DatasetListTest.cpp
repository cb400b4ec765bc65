#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/core/ApplicationSignals.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/project/SelectedItems.h"
#include "app/lists/DatasetListInterface.h"
#include "app/lists/PredictionsetListInterface.h"
#include "app/projectdata/OzProjectData.h"
#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"
#include "app/lists/ListCellFormats.h"
#include "app/lists/ListFactory.h"
#include "app/lists/OzmiraListView.h"
#include "app/tests/project/ModelTestSupport.h"
#include "app/project/OzmiraModel.h"
#include "app/project/ProjectUtilities.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "platform/classlib/CCmdUI.h"
#include "project/core/NCProject.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/Clipboard.h"
#include "platform/window/WinDefs.h"
#include "platform/win/Resources.h"
#include "platform/window/headless/Driver.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"
#include "worksheet/model/FieldDef.h"

namespace {

// The format sheet of the create-dataset page in a list window.
class DatasetFormatTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(frame.Create(nullptr, "Format"));
    view = new OzmiraListView;
    list = new DatasetListInterface(false, false);
    ASSERT_TRUE(view->CreateWorksheet(&frame, list, CRect(0, 0, 600, 400), 1));
  }
  void TearDown() override {
    delete view;
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
  }

  // A sheet of rows x columns with "r<row>c<col>" texts, every row data and
  // every column continuous.
  void Load(int columns, int rows) {
    auto* sheet = new OzmiraSpreadSheet;
    sheet->SetDataSize(columns, rows);
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= columns; ++c) sheet->SetCellText(c, r, ("r" + std::to_string(r) + "c" + std::to_string(c)).c_str());
    sheet->mRowTypes.assign(static_cast<std::size_t>(rows), DataRow);
    sheet->mColumnTypes.assign(static_cast<std::size_t>(columns), ContinuousX);
    list->SetSheet(sheet);
  }
  void Select(int n, CPoint from, CPoint to) { view->SetSelection(&from, &to, n); }
  void WholeRows(int n, int first, int last) { Select(n, CPoint(0, first), CPoint(0, last)); }
  void WholeColumns(int n, int first, int last) { Select(n, CPoint(first, 0), CPoint(last, 0)); }
  void PutOnClipboard(const char* text) {
    ASSERT_TRUE(view->OpenClipboard());
    EmptyClipboard();
    const std::size_t n = std::strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(block), text, n);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
  }
  // The first cell text of every row, top down.
  std::vector<std::string> FirstColumn() {
    std::vector<std::string> out;
    for (int r = 1; r <= list->GetRows(); ++r) out.emplace_back(list->GetData(1, r));
    return out;
  }
  std::vector<int> RowKinds() {
    std::vector<int> out;
    for (int r = 1; r <= list->GetSheet().RowCount(); ++r) out.push_back(list->GetSheet().GetRowType(r));
    return out;
  }
  std::vector<int> ColumnKinds() {
    std::vector<int> out;
    for (int c = 1; c <= list->GetSheet().ColumnCount(); ++c) out.push_back(list->GetSheet().GetColumnType(c));
    return out;
  }
  FieldDef::FieldType TypeOf(int col, int row) { return list->GetFieldDef(col, row, true)->GetType(); }

  ui::test::Driver driver;
  CFrameWnd frame;
  OzmiraListView* view = nullptr;
  DatasetListInterface* list = nullptr;
};

TEST_F(DatasetFormatTest, BlankSheetTakesAPastedBlockAndClassifiesIt) {
  ASSERT_TRUE(list->IsUnformatted());
  EXPECT_EQ(list->GetCols(), 20);
  EXPECT_EQ(list->GetRows(), 50);
  // Everything is editable text until the sheet is classified.
  EXPECT_EQ(TypeOf(3, 7), FieldDef::TextField);

  PutOnClipboard("Name\tA\tB\tC\r\nobs1\t1\t2.5\t3\r\nobs2\t4\t5\t6\r\n");
  view->SetActiveCell(2, 3);
  Select(1, CPoint(2, 3), CPoint(2, 3));
  list->OnEditPasteList();

  EXPECT_FALSE(list->IsUnformatted());
  ASSERT_EQ(list->GetCols(), 4);
  ASSERT_EQ(list->GetRows(), 3);
  EXPECT_EQ(FirstColumn(), (std::vector<std::string>{"Name", "obs1", "obs2"}));
  EXPECT_EQ(std::string(list->GetData(3, 2)), "2.5");
  EXPECT_EQ(RowKinds(), (std::vector<int>{PrimaryVarID, DataRow, DataRow}));
  // The first column holds the names of the observations.
  EXPECT_EQ(ColumnKinds(), (std::vector<int>{SecondaryObsID, ContinuousX, ContinuousX, ContinuousX}));
  EXPECT_TRUE(list->IsModified());

  // Pasting into the classified sheet keeps the kinds.
  PutOnClipboard("7\t8\r\n");
  view->SetActiveCell(2, 2);
  Select(1, CPoint(2, 2), CPoint(2, 2));
  list->OnEditPasteList();
  EXPECT_EQ(std::string(list->GetData(3, 2)), "8");
  EXPECT_EQ(RowKinds(), (std::vector<int>{PrimaryVarID, DataRow, DataRow}));
  EXPECT_EQ(ColumnKinds(), (std::vector<int>{SecondaryObsID, ContinuousX, ContinuousX, ContinuousX}));
}

TEST_F(DatasetFormatTest, DeletingRowsInAnyRegionOrderRemovesExactlyTheSelectedRows) {
  Load(3, 9);
  WholeRows(1, 2, 3);
  WholeRows(2, 7, 7);
  WholeRows(3, 3, 5);
  driver.AnswerMessageBox(IDYES);
  list->OnDeleteRows();
  EXPECT_EQ(FirstColumn(), (std::vector<std::string>{"r1c1", "r6c1", "r8c1", "r9c1"}));
  EXPECT_EQ(list->GetSheet().RowCount(), 4);
  EXPECT_EQ(RowKinds().size(), 4u);

  // No keeps everything.
  WholeRows(1, 1, 2);
  driver.AnswerMessageBox(IDNO);
  list->OnDeleteRows();
  EXPECT_EQ(list->GetRows(), 4);
}

TEST_F(DatasetFormatTest, DeletingEveryRowOrColumnLeavesOne) {
  Load(4, 5);
  WholeRows(1, 1, 5);
  driver.AnswerMessageBox(IDYES);
  list->OnDeleteRows();
  // The last selected row stays.
  EXPECT_EQ(FirstColumn(), (std::vector<std::string>{"r5c1"}));

  WholeColumns(1, 1, 2);
  WholeColumns(2, 2, 4);
  driver.AnswerMessageBox(IDYES);
  list->OnDeleteColumns();
  ASSERT_EQ(list->GetCols(), 1);
  EXPECT_EQ(std::string(list->GetData(1, 1)), "r5c4");
  EXPECT_EQ(ColumnKinds().size(), 1u);
}

TEST_F(DatasetFormatTest, KindsFollowTheRowAndColumnCommands) {
  Load(5, 6);
  WholeRows(1, 1, 1);
  list->OnPrimaryVariableNames();
  WholeRows(1, 3, 3);
  // The second primary row makes the first an excluded row.
  list->OnPrimaryVariableNames();
  EXPECT_EQ(RowKinds(), (std::vector<int>{ExcludedRow, DataRow, PrimaryVarID, DataRow, DataRow, DataRow}));

  WholeRows(1, 4, 4);
  list->SetRowKind(SecondaryVarID);
  WholeColumns(1, 1, 1);
  WholeColumns(2, 3, 4);
  list->SetColumnKind(SecondaryObsID);
  EXPECT_EQ(ColumnKinds(), (std::vector<int>{256, 1, 256, 256, 1}));
  EXPECT_EQ(list->IdColumnCount(), 3);
  EXPECT_EQ(list->IdRowCount(), 2);

  // The update rules: column commands need more than whole rows, the
  // primary-name command one row.
  CCmdUI ui;
  WholeRows(1, 2, 3);
  list->OnUpdateColumnCommand(&ui);
  EXPECT_EQ(ui.GetEnabledState(), 0);
  list->OnUpdatePrimaryVariableNames(&ui);
  EXPECT_EQ(ui.GetEnabledState(), 0);
  WholeRows(1, 2, 2);
  list->OnUpdatePrimaryVariableNames(&ui);
  EXPECT_EQ(ui.GetEnabledState(), 1);
  WholeColumns(1, 2, 2);
  list->OnUpdateRowCommand(&ui);
  EXPECT_EQ(ui.GetEnabledState(), 0);

  list->OnClearFormatting();
  EXPECT_EQ(RowKinds(), std::vector<int>(6, DataRow));
  EXPECT_EQ(ColumnKinds(), std::vector<int>(5, ContinuousX));
}

// The delete commands of the format menu say what they do before the line
// feed of their texts and give their short names after it.
TEST(DatasetFormatCommandTexts, TheDeleteCommandsDescribeThemselves) {
  const struct {
    unsigned id;
    const char* description;
    const char* name;
  } commands[] = {{DatasetListInterface::kDeleteColumn, "Delete columns from the spreadsheet. ", "Delete Column"},
                  {DatasetListInterface::kDeleteRow, "Delete rows from the spreadsheet. ", "Delete Row"}};
  for (const auto& c : commands) {
    const char* text = OvFindStringResource(c.id);
    ASSERT_NE(text, nullptr) << c.id;
    const std::string whole(text);
    const std::size_t feed = whole.find('\n');
    ASSERT_NE(feed, std::string::npos) << c.id;
    EXPECT_EQ(whole.substr(0, feed), c.description) << c.id;
    EXPECT_EQ(whole.substr(feed + 1), c.name) << c.id;
  }
}

// The arrow at the right end of a header button drops down the list's
// "Column" menu for a column and its "Row" menu for a row; the header's
// line is selected first, and the command picked acts on it. A click on
// the rest of the button opens nothing.
TEST_F(DatasetFormatTest, AHeaderButtonsArrowDropsDownItsColumnOrRowMenu) {
  Load(4, 5);
  {  // the first paint lays the window out
    CBitmap bitmap;
    bitmap.CreateBitmap(600, 400, 1, 32, nullptr);
    CDC paint;
    paint.CreateCompatibleDC(nullptr);
    paint.SelectObject(&bitmap);
    view->Paint(paint, CRect(0, 0, 600, 400));
  }
  // Client rectangle of the header button of sheet column c (row 0) or of
  // sheet row r (column 0).
  auto button = [&](int c, int r) {
    int left = 0, top = 0;
    for (int i = 0; i < c; ++i) left += list->GetColWidth(i);
    for (int i = 0; i < r; ++i) top += list->GetRowHeight(i);
    return CRect(left, top, left + list->GetColWidth(c), top + list->GetRowHeight(r));
  };
  const std::vector<std::string> columnMenu = {
      "Observation name#32865", "Continuous data#32919", "Categorical data#32916", "Batch ID#32953",
      "Phase ID#32954",         "-",                     "Exclude column#32811"};
  const std::vector<std::string> rowMenu = {"Variable Name (Primary)#33017", "Variable Name (Secondary)#32935", "-",
                                            "Exclude Row#32812", "Include Row#32848"};
  struct Case {
    const char* what;
    int column, row;
    bool onArrow;
    UINT pick;
    std::vector<std::string> menu;
    std::vector<int> columns, rows;
  };
  const std::vector<int> continuous(4, ContinuousX), data(5, DataRow);
  const Case cases[] = {
      {"column 3's arrow", 3, 0, true, DatasetListInterface::kCategoricalData, columnMenu,
       {ContinuousX, ContinuousX, CategoricalX, ContinuousX}, data},
      {"column 2 beside its arrow", 2, 0, false, 0, {}, continuous, data},
      {"row 4's arrow", 0, 4, true, DatasetListInterface::kExcludeRow, rowMenu, continuous,
       {DataRow, DataRow, DataRow, ExcludedRow, DataRow}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list->OnClearFormatting();
    const std::size_t shown = driver.PopupMenus().size();
    const CRect r = button(c.column, c.row);
    const CPoint at(c.onArrow ? r.right - 6 : r.left + 4, (r.top + r.bottom) / 2);
    if (c.pick != 0) driver.ChoosePopupCommand(c.pick);
    driver.PressMouse(*view, at);
    driver.ReleaseMouse(*view, at);
    ASSERT_EQ(driver.PopupMenus().size(), shown + (c.onArrow ? 1 : 0));
    if (c.onArrow) {
      std::vector<std::string> items = driver.PopupMenus().back();
      for (std::string& item : items) item = item.substr(0, item.find(' ', item.find('#')));
      EXPECT_EQ(items, c.menu);
    }
    EXPECT_EQ(ColumnKinds(), c.columns);
    EXPECT_EQ(RowKinds(), c.rows);
  }
  // From the keyboard: Alt+Down drops down the active cell's column menu,
  // or the row's when whole rows are selected.
  list->OnClearFormatting();
  view->SetActiveCell(2, 3);
  Select(1, CPoint(2, 3), CPoint(2, 3));
  driver.ChoosePopupCommand(DatasetListInterface::kExcludeColumn);
  driver.PressKey(*view, VK_DOWN, ui::test::Driver::kAlt);
  ASSERT_FALSE(driver.PopupMenus().empty());
  EXPECT_EQ(driver.PopupMenus().back().size(), columnMenu.size());
  EXPECT_EQ(ColumnKinds(), (std::vector<int>{ContinuousX, ExcludedColumn, ContinuousX, ContinuousX}));
  view->SetActiveCell(1, 2);
  WholeRows(1, 2, 2);
  driver.ChoosePopupCommand(DatasetListInterface::kExcludeRow);
  driver.PressKey(*view, VK_DOWN, ui::test::Driver::kAlt);
  EXPECT_EQ(driver.PopupMenus().back().size(), rowMenu.size());
  EXPECT_EQ(RowKinds(), (std::vector<int>{DataRow, ExcludedRow, DataRow, DataRow, DataRow}));
  driver.ChoosePopupCommand(0);
}

TEST_F(DatasetFormatTest, CellFormatsFollowTheKinds) {
  auto* sheet = new OzmiraSpreadSheet;
  sheet->SetDataSize(4, 3);
  sheet->SetCellText(1, 1, "Id");
  sheet->SetCellText(2, 1, "X");
  sheet->SetCellText(3, 1, "Q");
  sheet->SetCellText(4, 1, "Off");
  sheet->SetCellText(1, 2, "a");
  sheet->SetCellValue(2, 2, 1.5f);
  sheet->SetCellText(3, 2, "red");
  sheet->SetCellValue(2, 3, -99.0f);
  sheet->mRowTypes = {PrimaryVarID, DataRow, DataRow};
  sheet->mColumnTypes = {PrimaryObsID, ContinuousX, CategoricalX, ExcludedColumn};
  list->SetSheet(sheet);
  // A missing value shows as an empty cell.
  EXPECT_EQ(std::string(list->GetData(2, 3)), "");
  struct Case {
    int col, row;
    unsigned long color;
  } cases[] = {
      {1, 1, GetListCellFormat(13).GetColor()}, {2, 1, GetListCellFormat(2).GetColor()},
      {3, 1, GetListCellFormat(6).GetColor()},  {1, 2, GetListCellFormat(11).GetColor()},
      {2, 2, GetListCellFormat(24).GetColor()}, {3, 2, GetListCellFormat(8).GetColor()},
      {2, 3, GetListCellFormat(0).GetColor()},  {4, 2, GetListCellFormat(1).GetColor()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(list->GetFieldColor(c.col, c.row), c.color) << c.col << "," << c.row;
  // On the format sheet identifiers and names stay editable, qualitative
  // values do too; the excluded column keeps its text.
  EXPECT_EQ(TypeOf(1, 2), FieldDef::TextField);
  EXPECT_EQ(TypeOf(1, 1), FieldDef::TextField);
}

TEST_F(DatasetFormatTest, EmptyRowsAndColumnsGoButRealValuesStay) {
  auto* sheet = new OzmiraSpreadSheet;
  sheet->SetDataSize(4, 3);
  sheet->SetCellText(1, 1, "a");
  sheet->SetCellText(2, 1, "N/A");
  sheet->SetCellValue(3, 1, -99.0f);
  sheet->SetCellText(4, 1, "b");
  for (int c = 1; c <= 4; ++c) sheet->SetCellValue(c, 2, -99.0f);
  sheet->SetCellText(1, 3, "c");
  sheet->SetCellText(4, 3, "d");
  sheet->mRowTypes = {DataRow, DataRow, DataRow};
  sheet->mColumnTypes = {1, 1, 1, 1};
  list->SetSheet(sheet);
  list->RemoveEmptyRowsAndColumns();
  // Row 2 held only missing values; column 2 only "N/A" and blanks.
  ASSERT_EQ(list->GetRows(), 2);
  ASSERT_EQ(list->GetCols(), 3);
  EXPECT_EQ(std::string(list->GetData(1, 2)), "c");
  EXPECT_EQ(std::string(list->GetData(3, 1)), "b");
  EXPECT_FLOAT_EQ(list->GetSheet().GetCellValue(2, 1), -99.0001f);
}

TEST_F(DatasetFormatTest, NewVariablesNeedANewNameAndGoAfterEachOther) {
  auto* sheet = new OzmiraSpreadSheet;
  sheet->SetDataSize(3, 2);
  sheet->SetCellText(1, 1, "Id");
  sheet->SetCellText(2, 1, "Names");
  sheet->SetCellText(3, 1, "X");
  sheet->mRowTypes = {PrimaryVarID, DataRow};
  sheet->mColumnTypes = {PrimaryObsID, SecondaryObsID, ContinuousX};
  list->SetSheet(sheet);
  driver.AnswerMessageBox(IDOK);
  list->AddNewVariable("x", 3);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text,
            "An observation name column or a variable with the name 'x' already exists in the dataset.");
  list->AddNewVariable("names", 1);
  EXPECT_EQ(list->GetCols(), 3);
  // The first goes after the identifiers, the next after the last column.
  list->AddNewVariable("New1", 1);
  list->AddNewVariable("New2", 1);
  ASSERT_EQ(list->GetCols(), 5);
  EXPECT_EQ(std::string(list->GetData(3, 1)), "New1");
  EXPECT_EQ(std::string(list->GetData(5, 1)), "New2");
  EXPECT_EQ(ColumnKinds(), (std::vector<int>{PrimaryObsID, SecondaryObsID, AddedVariable, ContinuousX, AddedVariable}));
}

TEST_F(DatasetFormatTest, TransposeSwapsTheSheet) {
  Load(2, 3);
  list->OnTranspose();
  ASSERT_EQ(list->GetCols(), 3);
  ASSERT_EQ(list->GetRows(), 2);
  EXPECT_EQ(std::string(list->GetData(3, 2)), "r3c2");
  EXPECT_EQ(RowKinds().size(), 2u);
  EXPECT_EQ(ColumnKinds().size(), 3u);
}

// The project's primary dataset in the list.
class DatasetProjectTest : public linnerudtest::LinnerudProjectTest {};

TEST_F(DatasetProjectTest, ShowsIdentifiersValuesAndRolesAndIsRebuiltFromSettings) {
  ui::test::Driver driver;
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("List"));
  section->WriteKey("Type", "Dataset");
  std::unique_ptr<OzmiraListInterface> built;
  try {
    built.reset(CreateListFromSettings(*section));
  } catch (const Exception& e) {
    FAIL() << e.Why();
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  auto* list = dynamic_cast<DatasetListInterface*>(built.get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetListType(), "Dataset");
  ASSERT_EQ(list->GetCols(), 7);
  ASSERT_EQ(list->GetRows(), 21);
  EXPECT_EQ(std::string(list->GetData(2, 1)), "Chins");
  EXPECT_EQ(std::string(list->GetData(1, 2)), "m1");
  const std::map<std::string, linnerudtest::Rows> reference = linnerudtest::Reference();
  EXPECT_EQ(std::string(list->GetData(2, 21)), std::string(FormatNumber7(reference.at("LINNERUD_X")[19][0])));
  EXPECT_EQ(list->GetSheet().GetColumnType(1), PrimaryObsID);
  EXPECT_EQ(list->GetSheet().GetColumnType(2), ContinuousX);
  EXPECT_EQ(list->GetSheet().GetColumnType(5), ContinuousY);
  // The model uses every observation.
  for (int r = 2; r <= 21; ++r) EXPECT_EQ(list->GetSheet().GetRowType(r), DataRow) << r;
  EXPECT_TRUE(list->IsObservationRow(2));
  EXPECT_FALSE(list->IsObservationRow(1));
  EXPECT_TRUE(list->IsVariableColumn(5));
  EXPECT_FALSE(list->IsVariableColumn(1));

  // Shown, not edited: the edit is refused and nothing changes.
  EXPECT_FALSE(list->UserChangedData(2, 2, "12345"));
  EXPECT_NE(std::string(list->GetData(2, 2)), "12345");
  EXPECT_FALSE(list->IsModified());
  EXPECT_TRUE(list->CanClose());

  XMLSection again;
  std::unique_ptr<ConfigurationSection> written(again.CreateSubSection("List"));
  list->WriteSettings(*written);
  CString type;
  ASSERT_TRUE(written->ReadKey("Type", type));
  EXPECT_EQ(type, "Dataset");
}

// The project's dataset in a list window, for the edits that need the
// worksheet's selection.
class DatasetProjectEditTest : public linnerudtest::LinnerudProjectTest {
protected:
  void SetUp() override {
    LinnerudProjectTest::SetUp();
    if (HasFatalFailure()) return;
    // After the fixture's own message-box recorder, so that the driver
    // answers.
    driver = std::make_unique<ui::test::Driver>();
    OpenList();
  }
  void TearDown() override {
    CloseList();
    driver.reset();
    LinnerudProjectTest::TearDown();
  }
  // A new identifier column "Team", A for the first ten observations and B
  // for the others, from which the active model is built again as classes.
  void GroupTheModelByATeamColumn() {
    list->AddObservationIdColumn("Team");
    for (int i = 1; i <= 20; ++i) ASSERT_TRUE(list->UserChangedData(2, 1 + i, i <= 10 ? "A" : "B")) << i;
    list->Store();
    {
      std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
      ASSERT_TRUE(model);
      ASSERT_TRUE(modeltest::RebuildGroupedBy(*model, "Team", 82));
    }
  }

  void OpenList() {
    ASSERT_TRUE(frame.Create(nullptr, "Dataset"));
    view = new OzmiraListView;
    list = new DatasetListInterface(true, false);
    ASSERT_TRUE(view->CreateWorksheet(&frame, list, CRect(0, 0, 600, 400), 1));
    list->Fill();
  }
  void CloseList() {
    delete view;
    view = nullptr;
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
  }
  // Saves the project, opens it again and shows its dataset anew.
  void Reopen() {
    CloseList();
    ASSERT_TRUE(project.Save());
    open = false;
    project.Close();
    ASSERT_TRUE(project.Open(path.c_str()));
    open = true;
    OpenList();
  }
  void Select(CPoint from, CPoint to) { view->SetSelection(&from, &to, 1); }
  std::vector<std::string> Row(int row) {
    std::vector<std::string> out;
    for (int c = 1; c <= list->GetCols(); ++c) out.emplace_back(list->GetData(c, row));
    return out;
  }

  std::unique_ptr<ui::test::Driver> driver;
  CFrameWnd frame;
  OzmiraListView* view = nullptr;
  DatasetListInterface* list = nullptr;
};

TEST_F(DatasetProjectEditTest, IdentifierColumnsAndRowsAreStoredInTheProject) {
  list->AddObservationIdColumn("Team");
  list->AddVariableIdRow("Unit");
  ASSERT_EQ(list->IdColumnCount(), 2);
  ASSERT_EQ(list->IdRowCount(), 2);
  // Row 1 is the captions, row 2 the new variable identifiers.
  for (int i = 1; i <= 20; ++i) ASSERT_TRUE(list->UserChangedData(2, 2 + i, i % 2 ? "odd" : "even")) << i;
  ASSERT_TRUE(list->UserChangedData(3, 2, "count"));
  ASSERT_TRUE(list->UserChangedData(6, 2, "cm"));
  // A caption another column has is refused; so are the stored values.
  EXPECT_FALSE(list->UserChangedData(2, 1, "chins"));
  EXPECT_FALSE(list->UserChangedData(3, 3, "1"));
  EXPECT_TRUE(list->IsModified());
  list->Store();
  EXPECT_FALSE(list->IsModified());

  ASSERT_NO_FATAL_FAILURE(Reopen());
  EXPECT_EQ(project.GetObservationIDLabels().size(), 2u);
  EXPECT_EQ(project.GetObservationIDLabels()[1], "Team");
  EXPECT_EQ(project.GetVariableIDLabels().size(), 2u);
  EXPECT_EQ(project.GetVariableIDLabels()[1], "Unit");
  ASSERT_EQ(list->GetCols(), 8);
  EXPECT_EQ(std::string(list->GetData(2, 1)), "Team");
  EXPECT_EQ(std::string(list->GetData(1, 2)), "Unit");
  EXPECT_EQ(std::string(list->GetData(2, 3)), "odd");
  EXPECT_EQ(std::string(list->GetData(2, 4)), "even");
  EXPECT_EQ(std::string(list->GetData(3, 2)), "count");
  EXPECT_EQ(std::string(list->GetData(6, 2)), "cm");
  EXPECT_EQ(std::string(list->GetData(4, 2)), "");
}

TEST_F(DatasetProjectEditTest, DeleteRemovesSecondaryIdentifiersButNeverThePrimaryOnes) {
  list->AddObservationIdColumn("Team");
  list->AddVariableIdRow("Unit");
  list->Store();
  ASSERT_NO_FATAL_FAILURE(Reopen());
  ASSERT_EQ(list->GetCols(), 8);
  ASSERT_EQ(list->GetRows(), 22);

  // Only column 1, only row 1: nothing goes.
  Select(CPoint(1, 0), CPoint(1, 0));
  list->OnEditClear();
  Select(CPoint(0, 1), CPoint(0, 1));
  list->OnEditClear();
  EXPECT_EQ(list->GetCols(), 8);
  EXPECT_EQ(list->GetRows(), 22);
  EXPECT_FALSE(list->IsModified());

  // Columns 1 .. 2 as cells of the identifier area: the secondary goes.
  Select(CPoint(1, 3), CPoint(2, 5));
  list->OnEditClear();
  EXPECT_EQ(list->GetCols(), 7);
  EXPECT_EQ(list->IdColumnCount(), 1);
  // Rows 1 .. 2 as whole rows: the identifier row goes.
  Select(CPoint(0, 1), CPoint(0, 2));
  list->OnEditClear();
  EXPECT_EQ(list->GetRows(), 21);
  EXPECT_EQ(list->IdRowCount(), 1);
  EXPECT_EQ(std::string(list->GetData(2, 1)), "Chins");
  list->Store();

  ASSERT_NO_FATAL_FAILURE(Reopen());
  EXPECT_EQ(project.GetObservationIDLabels().size(), 1u);
  EXPECT_EQ(project.GetVariableIDLabels().size(), 1u);
  EXPECT_EQ(list->GetCols(), 7);
  EXPECT_EQ(list->GetRows(), 21);
}

TEST_F(DatasetProjectEditTest, ANewVariableGetsItsValuesAndMissingCellsAreMissing) {
  list->AddNewVariable("Chins", 4);
  ASSERT_FALSE(driver->MessageBoxes().empty());
  EXPECT_EQ(driver->MessageBoxes().back().text,
            "An observation name column or a variable with the name 'Chins' already exists in the dataset.");
  EXPECT_EQ(list->GetCols(), 7);
  // After the third variable (column 4).
  list->AddNewVariable("Effort", 4);
  ASSERT_EQ(list->GetCols(), 8);
  EXPECT_EQ(std::string(list->GetData(5, 1)), "Effort");
  for (int i = 1; i <= 19; ++i) ASSERT_TRUE(list->UserChangedData(5, 1 + i, std::to_string(i * 0.5).c_str())) << i;
  // The last observation has no value.
  list->Store();
  EXPECT_EQ(list->GetSheet().GetColumnType(5), ContinuousExcluded);

  ASSERT_NO_FATAL_FAILURE(Reopen());
  const int column = project.FindVariable("Effort");
  ASSERT_EQ(column, 4);
  const std::vector<float> values = project.GetVariableValues(column);
  ASSERT_EQ(values.size(), 20u);
  EXPECT_FLOAT_EQ(values[0], 0.5f);
  EXPECT_FLOAT_EQ(values[18], 9.5f);
  EXPECT_FLOAT_EQ(values[19], -99.0f);
  EXPECT_EQ(std::string(list->GetData(5, 1)), "Effort");
  EXPECT_EQ(std::string(list->GetData(6, 1)), "Weight");
  EXPECT_EQ(std::string(list->GetData(5, 21)), "");
}

// A table with a qualitative column (Site, after A): a variable added in
// front of it, its values typed and stored, shows them when the list is
// filled again from the project, and Site still shows its categories.
class DatasetQualitativeEditTest : public DatasetProjectEditTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    path = PathOf("sites.otp");
    ASSERT_NO_FATAL_FAILURE(MakeProjectFile(path, nullptr, true, projecttest::SitesTableParts()));
    ASSERT_TRUE(project.Open(path.c_str()));
    open = true;
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    hooks.getCurrentProject = [this](bool secondary) { return secondary ? nullptr : (open ? &project : nullptr); };
    InstallCurrentObjectHooks(hooks);
    driver = std::make_unique<ui::test::Driver>();
    OpenList();
  }
};

TEST_F(DatasetQualitativeEditTest, ANewVariableBeforeAQualitativeOneShowsItsValuesAfterTheStore) {
  ASSERT_EQ(std::string(list->GetData(3, 1)), "Site");
  ASSERT_EQ(std::string(list->GetData(3, 2)), "south");
  list->AddNewVariable("Dose", 2);
  ASSERT_EQ(std::string(list->GetData(3, 1)), "Dose");
  for (int i = 1; i <= 10; ++i) ASSERT_TRUE(list->UserChangedData(3, 1 + i, std::to_string(i % 3 == 0 ? 6 : i % 3).c_str()));
  list->Store();
  // Filled again from the project, as the list is after its store.
  list->Fill();
  EXPECT_EQ(Row(1), (std::vector<std::string>{"Primary ID", "A", "Dose", "Site", "B", "C"}));
  EXPECT_EQ(std::string(list->GetData(3, 2)), "1");
  EXPECT_EQ(std::string(list->GetData(3, 3)), "2");
  EXPECT_EQ(std::string(list->GetData(3, 4)), "6");
  EXPECT_EQ(std::string(list->GetData(4, 2)), "south");
  EXPECT_EQ(std::string(list->GetData(4, 3)), "north");
  ASSERT_NO_FATAL_FAILURE(Reopen());
  EXPECT_EQ(std::string(list->GetData(3, 4)), "6");
  EXPECT_EQ(std::string(list->GetData(4, 3)), "north");
}

TEST_F(DatasetProjectEditTest, ClosingAChangedListAsksAndYesStores) {
  list->AddObservationIdColumn("Team");
  ASSERT_TRUE(list->UserChangedData(2, 2, "A"));
  driver->AnswerMessageBox(IDCANCEL);
  EXPECT_FALSE(list->CanClose());
  EXPECT_TRUE(list->IsModified());
  driver->AnswerMessageBox(IDYES);
  EXPECT_TRUE(list->CanClose());
  EXPECT_FALSE(list->IsModified());
  ASSERT_NO_FATAL_FAILURE(Reopen());
  EXPECT_EQ(std::string(list->GetData(2, 2)), "A");
}

// The identifier column that the active model takes its classes from:
// changing it asks first and, on Yes, builds the model again from the new
// groups; deleting it is refused.
TEST_F(DatasetProjectEditTest, EditingTheObjectivesIdentifierColumnRebuildsTheModelFromItsNewGroups) {
  ASSERT_NO_FATAL_FAILURE(GroupTheModelByATeamColumn());
  const auto countOfClass = [this](const char* name) {
    std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
    const std::vector<CString> names = model->GetClasses(false);
    int count = 0;
    for (int c : model->GetObservationClasses())
      count += c >= 1 && c <= static_cast<int>(names.size()) && names[c - 1] == name;
    return count;
  };
  ASSERT_EQ(countOfClass("B"), 10);
  CloseList();
  OpenList();
  ASSERT_EQ(list->GetSheet().GetColumnType(2), 1024) << "the objective's column";
  const int modelBefore = project.GetActiveModel()->GetModelNumber();
  const int modelsBefore = project.GetProject()->GetNumModels();

  // No keeps the model and the edit.
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(list->UserChangedData(2, 1 + i, "B"));
  const std::size_t asked = driver->MessageBoxes().size();
  driver->AnswerMessageBox(IDNO);
  list->Store();
  ASSERT_EQ(driver->MessageBoxes().size(), asked + 1);
  EXPECT_NE(driver->MessageBoxes().back().text.find("used to generate groups"), std::string::npos);
  EXPECT_TRUE(list->IsModified());
  EXPECT_EQ(countOfClass("B"), 10);

  // Yes stores the column and makes the model of the new groups.
  driver->AnswerMessageBox(IDYES);
  list->Store();
  EXPECT_FALSE(list->IsModified());
  EXPECT_EQ(countOfClass("B"), 15);
  EXPECT_NE(project.GetActiveModel()->GetModelNumber(), modelBefore);
  EXPECT_EQ(project.GetProject()->GetNumModels(), modelsBefore) << "the old model went with its rebuild";

  // The column itself cannot go.
  Select(CPoint(2, 0), CPoint(2, 0));
  list->OnEditClear();
  ASSERT_EQ(list->IdColumnCount(), 1);
  list->Store();
  EXPECT_NE(driver->MessageBoxes().back().text.find("cannot be deleted"), std::string::npos);
  EXPECT_TRUE(list->IsModified());
}

// The identifier column the model takes its classes from cannot go from a
// prediction set either: Apply refuses and stores nothing.
TEST_F(DatasetProjectEditTest, APredictionSetKeepsTheObjectivesIdentifierColumn) {
  ASSERT_NO_FATAL_FAILURE(GroupTheModelByATeamColumn());
  PredictionsetListInterface set(false);
  set.SetAutoDestruct(false);
  set.Fill(2);
  ASSERT_EQ(set.IdColumnCount(), 2);
  ASSERT_EQ(std::string(set.GetData(2, 1)), "Team");
  set.DeleteIdColumns({2});
  ASSERT_EQ(set.IdColumnCount(), 1);
  EXPECT_TRUE(set.IsModified());
  const std::size_t asked = driver->MessageBoxes().size();
  EXPECT_FALSE(set.Apply());
  ASSERT_EQ(driver->MessageBoxes().size(), asked + 1);
  EXPECT_EQ(driver->MessageBoxes().back().text,
            "The column 'Team' is used to create the model for the current objective and cannot be deleted.");
  EXPECT_TRUE(set.IsModified());
  ASSERT_EQ(project.GetObservationIDLabels().size(), 2u) << "nothing was stored";
  EXPECT_EQ(project.GetObservationIDLabels()[1], "Team");
}

TEST_F(DatasetProjectEditTest, SeriesOfSelectedColumnsOrOfEveryObservation) {
  // Whole columns 2 and 5: the dataset's variables 1 and 4.
  CPoint from(2, 0), to(2, 0);
  view->SetSelection(&from, &to, 1);
  CPoint from2(5, 0), to2(5, 0);
  view->SetSelection(&from2, &to2, 2);
  std::unique_ptr<OzDataSeries> series(list->CreateDataSeries(true));
  ASSERT_TRUE(series);
  ASSERT_EQ(series->GetSeriesCount(0), 2);
  EXPECT_EQ(series->GetSeries(0, 0)->GetName(), "VarDS");
  EXPECT_EQ(series->GetSeries(0, 0)->mIndexes1, (std::vector<int>{1}));
  EXPECT_EQ(series->GetSeries(0, 1)->mIndexes1, (std::vector<int>{4}));

  // Without a selection the user chooses; observations are every row.
  CPoint cell(3, 4);
  view->SetSelection(&cell, &cell, 1);
  driver->ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) {
    driver->ClickListItem(ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList), 1);
    driver->Click(d, IDOK);
  });
  series.reset(list->CreateDataSeries(false));
  ASSERT_TRUE(series);
  ASSERT_EQ(series->GetSeriesCount(0), 1);
  EXPECT_EQ(series->GetSeries(0, 0)->GetName(), "ObsDS");
  EXPECT_EQ(series->GetSeries(0, 0)->mIndexes1.size(), 20u);
  EXPECT_EQ(series->GetSeries(0, 0)->miPredictionSet, 1);
  driver->ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) { driver->Click(d, IDCANCEL); });
  EXPECT_EQ(list->CreateDataSeries(false), nullptr);
}

TEST(DatasetListWithoutProject, FillingWithoutAProjectIsRefused) {
  ui::test::Driver driver;
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("List"));
  section->WriteKey("Type", "Dataset");
  try {
    delete CreateListFromSettings(*section);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.Why()), "No connected project found.");
  }
}

// The dataset list opened as the program opens it: filled first, then put
// in a window too small for all rows, which then paints for the first time.
class DatasetListMarksTest : public linnerudtest::LinnerudProjectTest {
protected:
  void Open() {
    ASSERT_TRUE(frame.Create(nullptr, "Dataset"));
    view = new OzmiraListView;
    list = new DatasetListInterface(true, false);
    list->Fill();
    ASSERT_TRUE(view->CreateWorksheet(&frame, list, CRect(0, 0, 400, 120), 1));
    ASSERT_TRUE(driver.RenderPng(*view, ::testing::TempDir() + "/dataset-marks.png"));
  }
  void TearDown() override {
    delete view;
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
    LinnerudProjectTest::TearDown();
  }
  SelectedItems& Store() { return project.GetMarkedItems(); }
  void MarkObservations(const SelectedItems::Marks& observations) {
    int model = 0;
    Store().SetMarkedObservations(0, observations, model);
    ApplicationSignals::Instance().MarkingChanged(nullptr);
  }
  SelectedItems::Marks Marked() {
    int model = 0;
    return Store().GetMarkedObservations(0, model);
  }
  // The rows the list shows marked (row 1 holds the names, observation n
  // is row n + 1).
  std::set<int> MarkedRows() {
    std::set<int> rows;
    for (int row = 1; row <= list->GetRows(); ++row)
      if (list->IsRowMarked(row)) rows.insert(row);
    return rows;
  }

  ui::test::Driver driver;
  CFrameWnd frame;
  OzmiraListView* view = nullptr;
  DatasetListInterface* list = nullptr;
};

TEST_F(DatasetListMarksTest, OpeningTheListShowsTheMarksAndKeepsThem) {
  int model = 0;
  Store().SetMarkedObservations(0, {12, 15}, model);
  ASSERT_NO_FATAL_FAILURE(Open());
  // The window's first active cell is no selection of the user's.
  EXPECT_EQ(Marked(), (SelectedItems::Marks{12, 15}));
  EXPECT_EQ(MarkedRows(), (std::set<int>{13, 16}));
  // The first marked row scrolled into view below the locked name row.
  EXPECT_GT(view->GetTopRow(), 1);
  EXPECT_LE(view->GetTopRow(), 13);
  EXPECT_EQ(view->GetActiveCell(), CPoint(1, 1));
}

TEST_F(DatasetListMarksTest, MarksMadeLaterReachTheOpenListAndSurviveARefill) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_TRUE(MarkedRows().empty());
  // The user's own choice of a cell elsewhere first.
  view->SetActiveCell(3, 6);
  MarkObservations({3, 18});
  EXPECT_EQ(MarkedRows(), (std::set<int>{4, 19}));
  EXPECT_EQ(view->GetActiveCell(), CPoint(3, 6));
  // The list fills itself anew (the project's observations changed): the
  // marks stay the program's and stay shown.
  list->Refill();
  EXPECT_EQ(Marked(), (SelectedItems::Marks{3, 18}));
  EXPECT_EQ(MarkedRows(), (std::set<int>{4, 19}));
  // A user's selection of whole rows still becomes the marks.
  CPoint from(0, 7), to(0, 8);
  view->SetSelection(&from, &to, 1);
  EXPECT_EQ(Marked(), (SelectedItems::Marks{6, 7}));
  MarkObservations({});
  EXPECT_TRUE(MarkedRows().empty());
}

}  // namespace
