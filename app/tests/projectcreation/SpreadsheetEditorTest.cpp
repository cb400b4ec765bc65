// The spreadsheet editor of the create-project page on a detached page,
// and the renaming of a prediction set's tab, headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/lists/DatasetListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/lists/PredictionsetListInterface.h"
#include "app/projectcreation/CreateDatasetView.h"
#include "app/projectcreation/CreateProjectView.h"
#include "app/projectcreation/InPlaceEdit.h"
#include "app/projectcreation/ObjectiveSelection.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "platform/toolkit/docking/TabClientWnd.h"
#include "platform/toolkit/docking/TabControl.h"
#include "platform/window/CDC.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/Clipboard.h"
#include "platform/window/UiContext.h"
#include "platform/window/WinDefs.h"
#include "platform/window/headless/Driver.h"
#include "worksheet/editing/VWSMoveableEditField.h"
#include "worksheet/window/ButtonArray.h"
#include "worksheet/window/VirtualWorksheet.h"
#include "worksheet/window/WorksheetField.h"

namespace {

namespace fs = std::filesystem;

// A page with the five-row table "Name, a, b, c" in slot 0 (c the Y of a
// saved PLS template), and the editor opened on slot 0.
class SpreadsheetEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ozeditor-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    ASSERT_TRUE(page.LoadPage());
    ASSERT_TRUE(frame.Create(nullptr, "Dataset"));
  }
  void TearDown() override {
    editor.reset();
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
    fs::remove_all(folder);
  }
  void LoadTable() {
    std::string text = "Name,a,b,c\n";
    for (int r = 1; r <= 5; ++r)
      text += "o" + std::to_string(r) + "," + std::to_string(r * 1.5 + r % 3) + "," + std::to_string(r % 2) + "," +
              std::to_string(10 - r) + "\n";
    const std::string path = folder + "/five.csv";
    std::ofstream(path) << text;
    ASSERT_TRUE(page.LoadInputFiles({CString(path.c_str())}, -1, 0));
    page.m_templateConfig.SetYVariables({"c"});
    page.m_templateConfig.path = (folder + "/saved.oztemplate").c_str();
    ApplyTemplateRolesToColumns(page.m_templateConfig, page.m_inputs[0].sheet.get());
    page.RefreshImportSummary(0);
    // One Y column: a relationships objective.
    ASSERT_NE(page.m_templateConfig.GetObjectiveName(), "PCA");
  }
  void OpenEditor() {
    editor = std::make_unique<CreateDatasetView>();
    ASSERT_TRUE(editor->Create(nullptr, "Dataset", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &frame,
                               AFX_IDW_PANE_FIRST));
    editor->SetInput(page.m_inputs[0], &page);
    editor->OnInitialUpdate();
    worksheet = dynamic_cast<VirtualWorksheet*>(editor->GetDlgItem(static_cast<int>(CreateDatasetView::kPlaceholderId)));
    ASSERT_NE(worksheet, nullptr) << "the worksheet takes the placeholder's place";
  }
  // The first paint lays the cells and buttons out, as on screen; look
  // then reads the painted picture.
  void PaintWorksheet(const std::function<void(CDC&)>& look = {}) {
    CRect client;
    worksheet->GetClientRect(&client);
    CBitmap bitmap;
    bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    worksheet->Paint(dc, client);
    if (look) look(dc);
  }
  void SelectColumn(int column) {
    CPoint from(column, 0), to(column, 0);
    worksheet->SetSelection(&from, &to, 1);
  }
  std::string Summary() { return page.GetElementHtml("ImportSummary").GetString(); }

  ui::test::Driver driver;
  std::string folder;
  CreateProjectView page{nullptr};
  CFrameWnd frame;
  std::unique_ptr<CreateDatasetView> editor;
  VirtualWorksheet* worksheet = nullptr;
};

// The editor is set up in a window already as large as its frame: its
// worksheet fills it then and follows it as it is resized.
TEST_F(SpreadsheetEditorTest, TheWorksheetFillsTheEditorAndFollowsItsSize) {
  ASSERT_NO_FATAL_FAILURE(LoadTable());
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  CRect client, sheet;
  editor->GetClientRect(&client);
  worksheet->GetWindowRect(&sheet);
  editor->ScreenToClient(&sheet);
  EXPECT_EQ(sheet, client);
  editor->MoveWindow(0, 0, 900, 700);
  editor->GetClientRect(&client);
  worksheet->GetWindowRect(&sheet);
  editor->ScreenToClient(&sheet);
  EXPECT_EQ(sheet, client);
}

TEST_F(SpreadsheetEditorTest, DoneRederivesTheRolesThePageShows) {
  ASSERT_NO_FATAL_FAILURE(LoadTable());
  EXPECT_EQ(Summary().find("categorical"), std::string::npos) << Summary();
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  // The editor works on a copy.
  SelectColumn(3);
  editor->GetContent().SetColumnKind(CategoricalX);
  EXPECT_EQ(page.m_inputs[0].sheet->GetColumnType(3), ContinuousX);
  EXPECT_TRUE(editor->GetContent().IsModified());

  ASSERT_TRUE(editor->OnDone());
  EXPECT_FALSE(editor->GetContent().IsModified());
  EXPECT_EQ(page.m_inputs[0].sheet->GetColumnType(3), CategoricalX);
  EXPECT_EQ(page.m_templateConfig.GetQualitativeVariables(), (std::vector<CString>{"b"}));
  EXPECT_EQ(page.m_templateConfig.GetYVariables(), (std::vector<CString>{"c"}));
  // The objective stayed: so did the template.
  EXPECT_EQ(page.m_templateConfig.path, CString((folder + "/saved.oztemplate").c_str()));
  EXPECT_NE(Summary().find("including 1 column with categorical data (b)"), std::string::npos) << Summary();
}

TEST_F(SpreadsheetEditorTest, RemovingEveryYColumnChangesTheObjectiveAndResetsTheTemplate) {
  ASSERT_NO_FATAL_FAILURE(LoadTable());
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  SelectColumn(4);
  editor->GetContent().SetColumnKind(ContinuousX);
  ASSERT_TRUE(editor->OnDone());
  EXPECT_TRUE(page.m_templateConfig.path.IsEmpty());
  EXPECT_TRUE(page.m_templateConfig.GetYVariables().empty());
  EXPECT_EQ(page.m_inputs[0].sheet->GetColumnType(4), ContinuousX);
  EXPECT_EQ(page.m_templateConfig.GetObjectiveName(), "PCA");
}

TEST_F(SpreadsheetEditorTest, TypedDataFillAnEmptySlotOnDone) {
  ASSERT_EQ(page.CountLoadedInputs(), 0);
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  EXPECT_TRUE(editor->GetContent().IsUnformatted());
  ASSERT_TRUE(editor->OpenClipboard());
  EmptyClipboard();
  const char text[] = "Name\tA\tB\tC\r\no1\t1.5\t2.25\t3.5\r\no2\t4.5\t5.5\t7.25\r\no3\t2.5\t9.5\t1.5\r\no4\t6.5\t1.25\t3.5\r\n";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  std::memcpy(GlobalLock(block), text, sizeof text);
  GlobalUnlock(block);
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  worksheet->SetActiveCell(1, 1);
  CPoint cell(1, 1);
  worksheet->SetSelection(&cell, &cell, 1);
  editor->GetContent().OnEditPasteList();
  ASSERT_TRUE(editor->OnDone());
  ASSERT_EQ(page.CountLoadedInputs(), 1);
  EXPECT_EQ(page.m_inputs[0].sheet->ColumnCount(), 4);
  EXPECT_EQ(page.m_inputs[0].sheet->RowCount(), 5);
  EXPECT_EQ(std::string(page.m_inputs[0].sheet->GetStringValue(1, 5).GetString()), "o4");
  // The page shows the summary of the new data.
  EXPECT_TRUE(page.IsElementShown("ImportSummary"));
  EXPECT_NE(Summary().find("1 row with variable names (A, B and C)"), std::string::npos) << Summary();
}

// Data typed cell by cell into the empty sheet of the "spreadsheet" link
// reach the page as pasted data do: the sheet cut to the typed cells, the
// first row the variable names and the first column the observation names
// (the names row was lost and the first observations became the names).
// Auto Format formats typed data the same way in the editor.
TEST_F(SpreadsheetEditorTest, TypedDataReachThePageWithTheirNamesRow) {
  const char* const table[6][3] = {{"Name", "x", "y"}, {"a", "1.5", "10"}, {"b", "2.5", "8"},
                                   {"c", "3", "7.5"},   {"d", "4.25", "5"}, {"e", "6", "2"}};
  for (const bool autoFormat : {false, true}) {
    SCOPED_TRACE(autoFormat ? "Auto Format, then Done" : "Done");
    page.ResetInputs();
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    PaintWorksheet();
    DatasetListInterface& content = editor->GetContent();
    ASSERT_TRUE(content.IsUnformatted());
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 3; ++c) {
        worksheet->SetActiveCell(c + 1, r + 1);
        for (const char* ch = table[r][c]; *ch != 0; ++ch)
          (ch == table[r][c] ? static_cast<CWnd*>(worksheet) : static_cast<CWnd*>(worksheet->GetEditField()))
              ->SendMessage(WM_CHAR, static_cast<unsigned char>(*ch), 0);
        worksheet->GetEditField()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
      }
    if (autoFormat) {
      EXPECT_TRUE(editor->OnCmdMsg(DatasetListInterface::kAutoFormat, CN_COMMAND, nullptr, nullptr));
      EXPECT_FALSE(content.IsUnformatted()) << "Auto Format shows the kinds it found";
      EXPECT_EQ(content.GetSheet().ColumnCount(), 3);
      EXPECT_EQ(content.GetSheet().GetRowType(1), PrimaryVarID);
    }
    ASSERT_TRUE(editor->OnDone());
    ASSERT_EQ(page.CountLoadedInputs(), 1);
    const OzmiraSpreadSheet& sheet = *page.m_inputs[0].sheet;
    EXPECT_EQ(sheet.ColumnCount(), 3);
    EXPECT_EQ(sheet.RowCount(), 6);
    EXPECT_EQ(sheet.GetRowType(1), PrimaryVarID);
    EXPECT_EQ(sheet.CountRowsOfType(DataRow), 5);
    EXPECT_NE(Summary().find("1 row with variable names (x and y)"), std::string::npos) << Summary();
    EXPECT_NE(Summary().find("1 column with observation names (Name)"), std::string::npos) << Summary();
    editor.reset();
  }
}

// The editing keys work in the editor's worksheet as its menu does: Ctrl+V
// pastes a block from a text editor into an empty sheet, Ctrl+A and Ctrl+C
// put the sheet on the clipboard, Delete clears the selected cell.
TEST_F(SpreadsheetEditorTest, TheEditingKeysPasteCopyAndClear) {
  using D = ui::test::Driver;
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  ui::Clipboard& clipboard = ui::Context::Get().GetClipboard();
  clipboard.Clear();
  clipboard.SetData("Text", "Name\tA\tB\no1\t1.5\t2.25\no2\t4.5\t5.5\no3\t2.5\t9.5\n");
  worksheet->SetActiveCell(1, 1);
  CPoint cell(1, 1);
  worksheet->SetSelection(&cell, &cell, 1);
  EXPECT_TRUE(driver.PressKey(*worksheet, 'V', D::kCtrl));
  OzmiraSpreadSheet& sheet = editor->GetContent().GetSheet();
  ASSERT_EQ(sheet.ColumnCount(), 3);
  ASSERT_EQ(sheet.RowCount(), 4);
  EXPECT_EQ(std::string(sheet.GetStringValue(2, 3).GetString()), "4.5");

  clipboard.Clear();
  EXPECT_TRUE(driver.PressKey(*worksheet, 'A', D::kCtrl));
  EXPECT_TRUE(driver.PressKey(*worksheet, 'C', D::kCtrl));
  std::string copied;
  ASSERT_TRUE(clipboard.GetData("Text", copied));
  EXPECT_NE(copied.find("o2"), std::string::npos) << copied;
  EXPECT_NE(copied.find("9.5"), std::string::npos) << copied;

  CPoint value(3, 4);
  worksheet->SetActiveCell(3, 4);
  worksheet->SetSelection(&value, &value, 1);
  EXPECT_TRUE(driver.PressKey(*worksheet, VK_DELETE));
  EXPECT_TRUE(sheet.GetStringValue(3, 4).IsEmpty());
  EXPECT_EQ(std::string(sheet.GetStringValue(2, 4).GetString()), "2.5");
  // A key that is no editing key goes on to the worksheet.
  EXPECT_FALSE(driver.PressKey(*worksheet, VK_DOWN));
}

// The arrow of a column or row button opens that button's menu ("Column"
// or "Row"), for the column or row alone; a pick from it sets its kind.
TEST_F(SpreadsheetEditorTest, TheArrowOfAColumnOrRowButtonOpensItsMenu) {
  ASSERT_NO_FATAL_FAILURE(LoadTable());
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  PaintWorksheet();
  const struct {
    const char* what;
    bool column;
    int index;
    std::vector<UINT> items;
    UINT pick;
  } cases[] = {
      {"column b", true, 3,
       {DatasetListInterface::kObservationName, DatasetListInterface::kContinuousData,
        DatasetListInterface::kCategoricalData, DatasetListInterface::kBatchIdColumn,
        DatasetListInterface::kPhaseIdColumn, 0, DatasetListInterface::kExcludeColumn},
       DatasetListInterface::kCategoricalData},
      {"row o2", false, 3,
       {DatasetListInterface::kPrimaryVariableName, DatasetListInterface::kSecondaryVariableName, 0,
        DatasetListInterface::kExcludeRow, DatasetListInterface::kIncludeRow},
       DatasetListInterface::kExcludeRow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ButtonArray& buttons = c.column ? worksheet->ColumnButtons() : worksheet->RowButtons();
    ASSERT_GE(buttons.GetCapacity(), c.index);
    WorksheetButton* button = buttons.GetButton(c.index);
    ASSERT_NE(button, nullptr);
    const CPoint arrow(button->GetX() + button->GetWidth() - 8, button->GetY() + button->GetHeight() / 2);
    const std::size_t before = driver.PopupMenus().size();
    driver.ChoosePopupCommand(c.pick);
    worksheet->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(arrow.x, arrow.y));
    worksheet->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(arrow.x, arrow.y));
    driver.Idle();
    ASSERT_EQ(driver.PopupMenus().size(), before + 1) << "no menu at the arrow";
    const std::vector<std::string>& items = driver.PopupMenus().back();
    ASSERT_EQ(items.size(), c.items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (c.items[i] == 0)
        EXPECT_EQ(items[i], "-");
      else
        EXPECT_EQ(items[i].substr(items[i].find('#')), "#" + std::to_string(c.items[i])) << items[i];
    }
  }
  const OzmiraSpreadSheet& sheet = editor->GetContent().GetSheet();
  EXPECT_EQ(sheet.GetColumnType(3), CategoricalX);
  EXPECT_EQ(sheet.GetColumnType(2), ContinuousX);
  EXPECT_EQ(sheet.GetRowType(3), ExcludedRow);
  EXPECT_EQ(sheet.GetRowType(2), DataRow);
}

// A column marked as the batch or phase identifier shows a tint of its
// own, which neither the observation names' yellow, nor data, nor the
// worksheet's selection (over data or over the marked column) takes: the
// colours painted into a cell of each kind differ clearly, both ways.
TEST_F(SpreadsheetEditorTest, BatchAndPhaseColumnsShowTintsTheSelectionNeverTakes) {
  ASSERT_NO_FATAL_FAILURE(LoadTable());
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  PaintWorksheet();
  DatasetListInterface& content = editor->GetContent();
  SelectColumn(3);
  ASSERT_TRUE(editor->OnCmdMsg(DatasetListInterface::kBatchIdColumn, CN_COMMAND, nullptr, nullptr));
  SelectColumn(4);
  ASSERT_TRUE(editor->OnCmdMsg(DatasetListInterface::kPhaseIdColumn, CN_COMMAND, nullptr, nullptr));
  ASSERT_EQ(content.GetSheet().GetColumnType(3), BatchID);
  ASSERT_EQ(content.GetSheet().GetColumnType(4), PhaseID);
  // The colour painted inside the sheet's cell (column, row), away from
  // its text and grid lines; a selected cell must not be the active one,
  // which the selection leaves unshaded.
  const auto painted = [&](int column, int row, bool selected) {
    COLORREF colour = 0;
    PaintWorksheet([&](CDC& dc) {
      WorksheetCell* cell =
          worksheet->Cells().GetCell(worksheet->WorksheetToCellCol(column), worksheet->WorksheetToCellRow(row));
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->IsSelected(), selected) << column << "," << row;
      if (selected) {
        EXPECT_FALSE(cell->IsActive()) << column << "," << row;
      }
      colour = dc.GetPixel(cell->GetX() + 1, cell->GetY() + 1);
    });
    return colour;
  };
  struct Seen {
    const char* what;
    COLORREF colour;
  };
  std::vector<Seen> seen;
  for (int row : {1, 4}) {
    SelectColumn(2);
    seen.push_back({"observation name", painted(1, row, false)});
    seen.push_back({"selected data", painted(2, row, true)});
    seen.push_back({"batch", painted(3, row, false)});
    seen.push_back({"phase", painted(4, row, false)});
    CPoint from(3, 0), to(4, 0);
    worksheet->SetSelection(&from, &to, 1);
    seen.push_back({"data", painted(2, row, false)});
    seen.push_back({"selected batch", painted(3, row, true)});
    seen.push_back({"selected phase", painted(4, row, true)});
    // Each pair of kinds apart by a clear step in red, green and blue
    // together; the caption row's kinds and the data rows' apart among
    // themselves.
    const std::size_t first = seen.size() - 7;
    for (std::size_t i = first; i < seen.size(); ++i)
      for (std::size_t j = i + 1; j < seen.size(); ++j) {
        int distance = 0;
        for (int shift : {0, 8, 16})
          distance += std::abs(static_cast<int>(seen[i].colour >> shift & 0xFF) -
                               static_cast<int>(seen[j].colour >> shift & 0xFF));
        EXPECT_GE(distance, 40) << "row " << row << ": " << seen[i].what << " " << std::hex << seen[i].colour << " and "
                                << seen[j].what << " " << seen[j].colour;
      }
  }
}

TEST_F(SpreadsheetEditorTest, ClosingAChangedEditorAsksAndOnlyYesSaves) {
  ASSERT_NO_FATAL_FAILURE(LoadTable());
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  SelectColumn(3);
  editor->GetContent().SetColumnKind(ExcludedColumn);
  driver.AnswerMessageBox(IDCANCEL);
  editor->OnCloseEditor();
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes().back().text, "The dataset has been changed. Do you want to save the changes?");
  EXPECT_TRUE(editor->GetContent().IsModified());
  driver.AnswerMessageBox(IDNO);
  editor->OnCloseEditor();
  EXPECT_FALSE(editor->GetContent().IsModified());
  EXPECT_EQ(page.m_inputs[0].sheet->GetColumnType(3), ContinuousX);
  // The commands of the list reach the content through the view.
  SelectColumn(2);
  EXPECT_TRUE(editor->OnCmdMsg(DatasetListInterface::kCategoricalData, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(editor->GetContent().GetSheet().GetColumnType(2), CategoricalX);
}

// Ctrl+Z takes back the editor's changes one user action at a time,
// newest first: a typed cell, a row marked excluded, a pasted block (one
// step however many cells) and a cleared cell; an action that changed
// nothing (a deletion answered No) is no step. With nothing left to take
// back the key does nothing.
TEST_F(SpreadsheetEditorTest, CtrlZTakesBackEachChangeNewestFirst) {
  using D = ui::test::Driver;
  ASSERT_NO_FATAL_FAILURE(LoadTable());
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  PaintWorksheet();
  DatasetListInterface& content = editor->GetContent();
  const OzmiraSpreadSheet& sheet = content.GetSheet();
  const std::string typedBefore = sheet.GetStringValue(2, 2).GetString();
  const std::string pastedBefore = sheet.GetStringValue(3, 5).GetString();
  const std::string clearedBefore = sheet.GetStringValue(4, 6).GetString();
  EXPECT_FALSE(content.CanUndo());

  worksheet->SetActiveCell(2, 2);
  worksheet->SendMessage(WM_CHAR, '7', 0);
  ASSERT_TRUE(worksheet->IsEditing());
  worksheet->GetEditField()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_EQ(std::string(sheet.GetStringValue(2, 2).GetString()), "7");

  CPoint rowFrom(0, 3), rowTo(0, 3);
  worksheet->SetSelection(&rowFrom, &rowTo, 1);
  content.SetRowKind(ExcludedRow);
  ASSERT_EQ(sheet.GetRowType(3), ExcludedRow);

  ui::Clipboard& clipboard = ui::Context::Get().GetClipboard();
  clipboard.Clear();
  clipboard.SetData("Text", "100\t200\n300\t400\n");
  CPoint paste(3, 5);
  worksheet->SetActiveCell(3, 5);
  worksheet->SetSelection(&paste, &paste, 1);
  EXPECT_TRUE(driver.PressKey(*worksheet, 'V', D::kCtrl));
  ASSERT_EQ(std::string(sheet.GetStringValue(3, 5).GetString()), "100");
  ASSERT_EQ(std::string(sheet.GetStringValue(4, 6).GetString()), "400");

  CPoint clear(4, 6);
  worksheet->SetActiveCell(4, 6);
  worksheet->SetSelection(&clear, &clear, 1);
  EXPECT_TRUE(driver.PressKey(*worksheet, VK_DELETE));
  ASSERT_TRUE(sheet.GetStringValue(4, 6).IsEmpty());

  driver.AnswerMessageBox(IDNO);
  CPoint column(2, 0);
  worksheet->SetSelection(&column, &column, 1);
  EXPECT_TRUE(editor->OnCmdMsg(DatasetListInterface::kDeleteColumn, CN_COMMAND, nullptr, nullptr));
  ASSERT_EQ(sheet.ColumnCount(), 4);

  EXPECT_TRUE(driver.PressKey(*worksheet, 'Z', D::kCtrl));
  EXPECT_EQ(std::string(sheet.GetStringValue(4, 6).GetString()), "400") << "the clear comes back first";
  EXPECT_EQ(std::string(sheet.GetStringValue(3, 5).GetString()), "100");
  EXPECT_TRUE(driver.PressKey(*worksheet, 'Z', D::kCtrl));
  EXPECT_EQ(std::string(sheet.GetStringValue(3, 5).GetString()), pastedBefore) << "the paste is one step";
  EXPECT_EQ(std::string(sheet.GetStringValue(4, 6).GetString()), clearedBefore);
  EXPECT_EQ(sheet.GetRowType(3), ExcludedRow);
  EXPECT_TRUE(driver.PressKey(*worksheet, VK_BACK, D::kAlt));
  EXPECT_EQ(sheet.GetRowType(3), DataRow);
  EXPECT_EQ(std::string(sheet.GetStringValue(2, 2).GetString()), "7");
  EXPECT_TRUE(driver.PressKey(*worksheet, 'Z', D::kCtrl));
  EXPECT_EQ(std::string(sheet.GetStringValue(2, 2).GetString()), typedBefore);
  EXPECT_FALSE(content.CanUndo());
  EXPECT_TRUE(driver.PressKey(*worksheet, 'Z', D::kCtrl));
  EXPECT_EQ(std::string(sheet.GetStringValue(2, 2).GetString()), typedBefore);
  EXPECT_EQ(content.GetCols(), sheet.ColumnCount());
  EXPECT_EQ(content.GetRows(), sheet.RowCount());
  // The taken-back sheet is what Done gives the page.
  EXPECT_TRUE(content.IsModified());
}

TEST_F(SpreadsheetEditorTest, ARightClickOnTheWorksheetShowsItsContextMenu) {
  ASSERT_NO_FATAL_FAILURE(LoadTable());
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  MSG up;
  up.message = WM_RBUTTONUP;
  up.hwnd = worksheet->GetSafeHwnd();
  EXPECT_TRUE(editor->PreTranslateMessage(&up));
  ASSERT_EQ(driver.PopupMenus().size(), 1u);
  const std::vector<std::string>& items = driver.PopupMenus().back();
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[0].substr(items[0].find('#')), "#57635");
  EXPECT_EQ(items[3], "-");
  EXPECT_EQ(items[5], "-");
  EXPECT_EQ(items[7].substr(items[7].find('#')), "#57607");
  // Elsewhere nothing shows.
  up.hwnd = frame.GetSafeHwnd();
  editor->PreTranslateMessage(&up);
  EXPECT_EQ(driver.PopupMenus().size(), 1u);
}

TEST(InPlaceEditName, TrailingMarksAndBlanksGo) {
  EXPECT_EQ(InPlaceEdit::CleanName("PS1 *"), "PS1");
  EXPECT_EQ(InPlaceEdit::CleanName("  New set ** "), "New set");
  EXPECT_EQ(InPlaceEdit::CleanName(" * "), "");
  EXPECT_EQ(InPlaceEdit::CleanName("a*b"), "a*b");
}

// The tab of prediction set 2's list in a tabbed main window.
class TabRenameTest : public linnerudtest::LinnerudProjectTest {
protected:
  void SetUp() override {
    LinnerudProjectTest::SetUp();
    if (HasFatalFailure()) return;
    driver = std::make_unique<ui::test::Driver>();
    ASSERT_TRUE(frame.Create(nullptr, "Ozmira", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
    ASSERT_TRUE(tabs.Attach(&frame));
    ASSERT_TRUE(child.Create(nullptr, "Set2", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &frame));
    view = new OzmiraListView;
    list = new PredictionsetListInterface(false);
    ASSERT_TRUE(view->CreateWorksheet(&child, list, CRect(0, 0, 400, 300), AFX_IDW_PANE_FIRST));
    list->Fill(2);
    driver->Idle();
    ASSERT_EQ(tabs.GetItemCount(), 1);
  }
  void TearDown() override {
    delete view;
    if (child.GetSafeHwnd()) child.DestroyWindow();
    tabs.Detach();
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
    driver.reset();
    LinnerudProjectTest::TearDown();
  }
  // Types the name into a new tab editor and ends it with the key.
  void Rename(const char* name, UINT key) {
    CXTPTabManagerItem* item = tabs.GetItem(0);
    item->SetCaption("Set2 *");
    InPlaceEdit* edit = InPlaceEdit::StartTabRename(nullptr, &tabs);
    ASSERT_NE(edit, nullptr);
    CString shown;
    edit->GetWindowText(shown);
    EXPECT_EQ(shown, "Set2 *");
    edit->SetWindowText(name);
    // The edit ends and deletes itself.
    driver->KeyDown(*edit, key);
  }

  std::unique_ptr<ui::test::Driver> driver;
  CMDIFrameWnd frame;
  CXTPTabClientWnd tabs;
  CMDIChildWnd child;
  OzmiraListView* view = nullptr;
  PredictionsetListInterface* list = nullptr;
};

TEST_F(TabRenameTest, EscapeKeepsTheTypedNameWithoutTheChangedMark) {
  ASSERT_NO_FATAL_FAILURE(Rename("PS1 *", VK_ESCAPE));
  EXPECT_EQ(list->GetCaption(), "PS1");
  EXPECT_EQ(tabs.GetItem(0)->GetCaption(), "PS1");
  CString title;
  view->GetTitle(title);
  EXPECT_EQ(title, "PS1");
  EXPECT_EQ(project.GetDataSetName(2, false), "PS1");
  // Enter ends it the same way; an empty name changes nothing.
  ASSERT_NO_FATAL_FAILURE(Rename(" * ", VK_RETURN));
  EXPECT_EQ(list->GetCaption(), "PS1");
  EXPECT_EQ(project.GetDataSetName(2, false), "PS1");
}

TEST_F(TabRenameTest, ANameTheProjectHasKeepsTheOldOne) {
  ASSERT_NO_FATAL_FAILURE(Rename("Set3", VK_TAB));
  EXPECT_EQ(list->GetCaption(), "Set2");
  EXPECT_EQ(tabs.GetItem(0)->GetCaption(), "Set2");
  EXPECT_EQ(project.GetDataSetName(2, false), "Set2");
}

}  // namespace
