#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "fileimport/ImportHelper.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"
#include "worksheet/miniimport/MiniImportInterface.h"
#include "worksheet/tests/WorksheetPaint.h"
#include "worksheet/window/VirtualWorksheet.h"

namespace {

std::string MiniTempPath(const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/ws-mini-" + std::to_string(::getpid()) + "-" + name;
}

bool ReadCsv(OvMiniImport::Interface& sheet, const std::string& text) {
  const std::string path = MiniTempPath("in.csv");
  {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  ImportHelper helper;
  helper.SetVerboseMode(false, false);
  const std::string files = path + std::string(1, '\0') + std::string(1, '\0');
  int fileType = 1;  // detect from the file
  ImportHelper::ReadErrors error = ImportHelper::NoError;
  bool ok = helper.CheckFilesBeforeRead(files.c_str(), fileType, nullptr, error, false) &&
            helper.ReadSpreadsheetFile(files.c_str(), fileType, sheet.GetSpreadSheetData(), nullptr, nullptr, true);
  std::remove(path.c_str());
  return ok;
}

std::string MiniAt(OvMiniImport::Interface& s, int c, int r) { return static_cast<const char*>(s.GetData(c, r)); }

class RecordingCmdUI : public CCmdUI {
public:
  void Enable(BOOL on) override { enabled = on != FALSE; }
  void SetText(LPCTSTR text) override { this->text = text ? text : ""; }
  bool enabled = false;
  std::string text;
};

class MiniImportWindowTest : public ::testing::Test {
protected:
  void Open(int cols, int rows) {
    sheet.SetSize(cols, rows);
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 650, 450), nullptr, 0));
    ASSERT_TRUE(window.CreateWorksheet(&parent, &sheet, CRect(0, 0, 600, 400), 1));
    PaintWorksheetOnce(window);
  }
  void Select(int c1, int r1, int c2, int r2) {
    const CPoint from(c1, r1), to(c2, r2);
    window.SetSelection(&from, &to, 1);
  }

  ui::test::Driver driver;
  CWnd parent;
  OvMiniImport::Interface sheet;
  VirtualWorksheet window;
};

}  // namespace

TEST(MiniImportInterface, TheRowsDeliveredByDownSizing) {
  OvMiniImport::Interface sheet;
  sheet.SetNumHeaderRows(2);
  sheet.SetDataRowInterval(10);
  std::vector<int> delivered;
  for (int r = sheet.GetNextRow(0); r > 0 && r <= 25; r = sheet.GetNextRow(r)) delivered.push_back(r);
  EXPECT_EQ(delivered, (std::vector<int>{1, 2, 12, 22}));
  EXPECT_EQ(sheet.GetDownSizedRow(22), 4);
  EXPECT_EQ(sheet.GetDownSizedRow(13), -1);
  sheet.SetDataRowInterval(0);
  EXPECT_EQ(sheet.GetNextRow(2), -1);
  EXPECT_EQ(sheet.GetNextRow(-1), -1);
}

TEST(MiniImportInterface, ADownSizedCsvReadThroughTheImportLibrary) {
  OvMiniImport::Interface sheet;
  sheet.SetNumHeaderRows(2);
  sheet.SetDataRowInterval(10);
  std::string csv = "name,value\nunit,kg\n";
  for (int r = 3; r <= 25; ++r) csv += "obs" + std::to_string(r) + "," + (r == 12 ? "-99" : std::to_string(r)) + "\n";
  ASSERT_TRUE(ReadCsv(sheet, csv));
  EXPECT_EQ(sheet.GetRows(), 4);
  EXPECT_EQ(sheet.GetNumberOfRows(), 25);
  EXPECT_EQ(MiniAt(sheet, 1, 1), "name");
  EXPECT_EQ(MiniAt(sheet, 1, 2), "unit");
  EXPECT_EQ(MiniAt(sheet, 1, 3), "obs12");
  EXPECT_EQ(MiniAt(sheet, 1, 4), "obs22");
  EXPECT_EQ(MiniAt(sheet, 2, 4), "22");
  // A -99 in the file stays a number.
  EXPECT_FLOAT_EQ(sheet.GetFloatData(2, 3), -99.0001f);
  EXPECT_FALSE(sheet.IsMisVal(2, 3));
  EXPECT_TRUE(sheet.IsFloat(2, 3));
  EXPECT_FALSE(sheet.IsDirty()) << "reading records nothing";
  EXPECT_EQ(sheet.GetUndoBuffer().GetNumUndosInStack(), 0);
}

TEST(MiniImportInterface, WithoutDownSizingEveryRowIsStoredWhereItIs) {
  OvMiniImport::Interface sheet;
  ASSERT_TRUE(ReadCsv(sheet, "a,b\n1,\n2,3\n"));
  EXPECT_EQ(sheet.GetRows(), 3);
  EXPECT_EQ(sheet.GetNumberOfRows(), 3);
  EXPECT_TRUE(sheet.IsMisVal(2, 2)) << "an empty cell is missing";
  EXPECT_STREQ(sheet.GetStringData(2, 2), "");
  EXPECT_TRUE(sheet.IsString(1, 1));
}

TEST(MiniImportInterface, OnlyHeaderRowsWithIntervalZero) {
  OvMiniImport::Interface sheet;
  sheet.SetNumHeaderRows(3);
  sheet.SetDataRowInterval(0);
  ASSERT_TRUE(ReadCsv(sheet, "a,b\n"));
  EXPECT_EQ(sheet.GetRows(), 1);
}

TEST(MiniImportInterface, ATypedMinus99IsRefused) {
  ui::test::Driver driver;
  OvMiniImport::Interface sheet;
  sheet.SetSize(2, 2);
  EXPECT_FALSE(sheet.UserChangedData(1, 1, "-99"));
  EXPECT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_TRUE(sheet.UserChangedData(1, 1, "5"));
  EXPECT_TRUE(sheet.IsDirty());
  EXPECT_EQ(sheet.GetUndoBuffer().GetLastUndoType(), "Edit cell");
}

TEST_F(MiniImportWindowTest, ShiftRightAndDelShiftLeft) {
  Open(5, 3);
  for (int c = 1; c <= 5; ++c) sheet.SetCellValue(c, 2, std::to_string(c).c_str());
  for (int c = 1; c <= 5; ++c) sheet.SetCellValue(c, 1, ("a" + std::to_string(c)).c_str());
  Select(2, 2, 3, 2);
  sheet.OnShiftRight();
  ASSERT_EQ(sheet.GetCols(), 7);
  const char* row2[] = {"1", "", "", "2", "3", "4", "5"};
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(MiniAt(sheet, c, 2), row2[c - 1]) << c;
  EXPECT_EQ(MiniAt(sheet, 5, 1), "a5");
  EXPECT_EQ(MiniAt(sheet, 6, 1), "");
  EXPECT_EQ(MiniAt(sheet, 7, 1), "");
  // One undo entry reverses the whole shift.
  EXPECT_EQ(sheet.GetUndoBuffer().GetLastUndoType(), "Shift");
  sheet.OnEditUndo();
  ASSERT_EQ(sheet.GetCols(), 5);
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(MiniAt(sheet, c, 2), std::to_string(c)) << c;

  Select(2, 2, 3, 2);
  sheet.OnDelLeft();
  EXPECT_EQ(sheet.GetCols(), 5);
  const char* left[] = {"1", "4", "5", "", ""};
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(MiniAt(sheet, c, 2), left[c - 1]) << c;
}

TEST_F(MiniImportWindowTest, TransposeIsUndoneAndTheMenuSaysSo) {
  Open(3, 2);
  sheet.SetCellValue(3, 1, "x");
  sheet.GetUndoBuffer().Clear();
  int resized = 0;
  sheet.SetUserResizeCallBack([&](int, int, OvMiniImport::Interface::ResizeAction action) {
    if (action == OvMiniImport::Interface::Transposed) ++resized;
  });
  sheet.OnTranspose();
  EXPECT_EQ(sheet.GetCols(), 2);
  EXPECT_EQ(sheet.GetRows(), 3);
  EXPECT_EQ(MiniAt(sheet, 1, 3), "x");
  EXPECT_EQ(resized, 1);
  RecordingCmdUI cmd;
  sheet.OnUpdateEditUndo(&cmd);
  EXPECT_TRUE(cmd.enabled);
  EXPECT_EQ(cmd.text, "Undo Transpose\tCtrl+Z");
  sheet.OnEditUndo();
  EXPECT_EQ(sheet.GetCols(), 3);
  EXPECT_EQ(MiniAt(sheet, 3, 1), "x");
  sheet.OnUpdateEditUndo(&cmd);
  EXPECT_FALSE(cmd.enabled);
  EXPECT_EQ(cmd.text, "Undo");
  EXPECT_TRUE(sheet.GetUndoBuffer().IsEnabled()) << "recording is back on after the transposition";
}

TEST_F(MiniImportWindowTest, DeletingEveryColumnIsRefusedAndRowsAreUndone) {
  Open(3, 5);
  for (int r = 1; r <= 5; ++r) sheet.SetCellValue(2, r, std::to_string(r).c_str());
  Select(1, 1, 3, 1);
  sheet.OnDelCols();
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes().back().text, "The entire spreadsheet can not be deleted.");
  EXPECT_EQ(sheet.GetCols(), 3);
  const CPoint from(0, 3), to(0, 4);
  window.SetSelection(&from, &to, 1);
  sheet.OnDelRows();
  EXPECT_EQ(sheet.GetRows(), 3);
  EXPECT_EQ(MiniAt(sheet, 2, 3), "5");
  sheet.OnEditUndo();
  EXPECT_EQ(sheet.GetRows(), 5);
  EXPECT_EQ(MiniAt(sheet, 2, 3), "3");
  EXPECT_EQ(MiniAt(sheet, 2, 4), "4");
}

TEST_F(MiniImportWindowTest, ClearingWholeColumnsAsksFirst) {
  Open(3, 3);
  sheet.SetCellValue(1, 1, "1");
  Select(1, 1, 1, 1);
  sheet.OnEditClear();
  EXPECT_TRUE(driver.MessageBoxes().empty());
  EXPECT_EQ(MiniAt(sheet, 1, 1), "");
  sheet.SetCellValue(2, 1, "2");
  const CPoint from(2, 0), to(2, 0);
  window.SetSelection(&from, &to, 1);
  driver.AnswerMessageBox(IDNO);
  sheet.OnEditClear();
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "Are you sure that you want to clear the selected cells?");
  EXPECT_EQ(MiniAt(sheet, 2, 1), "2");
}
