/*
 * Drives an undo buffer of depth 10 against a sheet of 3 columns and 5 rows. Each change is
 * announced to the buffer first and made on the sheet afterwards; Undo then has to bring the
 * earlier texts and sizes back. The tests go through the depth limit, nested blocks, row and
 * column entries, the ways to stop recording, item ownership and the low memory question.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/window/headless/Driver.h"
#include "worksheet/floatstring/FloatStringInterface.h"
#include "worksheet/undo/VWSUndoBuffer.h"
#include "worksheet/undo/VWSUndoItem.h"

namespace {

class UndoTest : public ::testing::Test {
protected:
  void SetUp() override {
    sheet.SetSize(3, 5);
    // Each text names its cell, column 2 and row 4 holding "t24", so a shifted row or column shows
    // up in a comparison.
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 5; ++r) sheet.SetCellValue(c, r, (std::string("t") + std::to_string(c * 10 + r)).c_str());
  }
  std::string At(int c, int r) { return static_cast<const char*>(sheet.GetData(c, r)); }
  void Edit(int c, int r, const char* text) {
    // The entry has to be made while the sheet still holds the old text; pushed after the change,
    // it would find only the new one.
    buffer.PushUpdateValue(&sheet, c, r);
    sheet.SetCellValue(c, r, text);
  }

  ui::test::Driver driver;
  FloatStringInterface sheet;
  VWSUndoBuffer buffer{10};
};

// Plenty and Low lie on either side of the share of 0.1 below which the buffer asks: 0.5 stays
// silent, 0.05 brings the question.
bool Plenty(double& share) {
  share = 0.5;
  return true;
}
bool Low(double& share) {
  share = 0.05;
  return true;
}

class CountingItem : public VWSUndoItem {
public:
  // The count lives in the test, so it can still be read after the buffer has released the item.
  explicit CountingItem(int* undone) : m_undone(undone) {}
  CString GetUndoType() const override { return "Count"; }
  void Undo(BaseWorksheetInterface*) override { ++*m_undone; }

private:
  int* m_undone;
};

}  // namespace

TEST_F(UndoTest, TheEleventhEntryDropsTheFirst) {
  // The first entry restores "t11" and the entry of edit i restores i - 1. The eleventh push drops
  // the first, so ten undos end at "0".
  for (int i = 0; i < 11; ++i) Edit(1, 1, std::to_string(i).c_str());
  EXPECT_EQ(buffer.GetNumUndosInStack(), 10);
  for (int i = 0; i < 10; ++i) buffer.Undo(&sheet);
  EXPECT_EQ(buffer.GetNumUndosInStack(), 0);
  EXPECT_EQ(At(1, 1), "0") << "the oldest entry (back to t11) was dropped";
  // Undo on an empty stack changes nothing.
  buffer.Undo(&sheet);
  EXPECT_EQ(At(1, 1), "0");
}

TEST_F(UndoTest, ABlockIsOneEntryUndoneNewestFirst) {
  buffer.StartBlockUndo("Paste");
  Edit(1, 1, "a");
  // The same cell is edited twice, so the order matters: newest first gives "a" and then "t11",
  // while oldest first would end at "a".
  Edit(1, 1, "b");
  // An inner start only raises the nesting depth; the entry keeps the outer name.
  buffer.StartBlockUndo("inner");
  Edit(2, 2, "c");
  buffer.EndBlockUndo();
  EXPECT_EQ(buffer.GetNumUndosInStack(), 0) << "only the outermost end pushes";
  buffer.EndBlockUndo();
  ASSERT_EQ(buffer.GetNumUndosInStack(), 1);
  EXPECT_EQ(buffer.GetLastUndoType(), "Paste");
  buffer.Undo(&sheet);
  EXPECT_EQ(At(1, 1), "t11");
  EXPECT_EQ(At(2, 2), "t22");
}

TEST_F(UndoTest, ClearInsideABlockStopsRecordingUntilItsEnd) {
  buffer.StartBlockUndo("Shift");
  Edit(1, 1, "a");
  // The open block goes with the stack, and "b" is not recorded either, so the end finds nothing
  // to push.
  buffer.Clear();
  Edit(1, 2, "b");
  buffer.EndBlockUndo();
  EXPECT_EQ(buffer.GetNumUndosInStack(), 0);
  Edit(1, 3, "c");
  EXPECT_EQ(buffer.GetNumUndosInStack(), 1);
  EXPECT_EQ(buffer.GetLastUndoType(), "Edit cell");
}

TEST_F(UndoTest, DeletingRowsThreeAndFourUndoesInEveryColumn) {
  buffer.PushDeleteRow(&sheet, 3, 2);
  EXPECT_EQ(buffer.GetLastUndoType(), "Delete 2 Rows");
  sheet.DeleteRow(3, 2);
  ASSERT_EQ(sheet.GetRows(), 3);
  // Rows 3 and 4 are gone, so the old row 5 has moved up to row 3.
  EXPECT_EQ(At(1, 3), "t15");
  buffer.Undo(&sheet);
  ASSERT_EQ(sheet.GetRows(), 5);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(At(c, r), "t" + std::to_string(c * 10 + r)) << c << "," << r;
}

TEST_F(UndoTest, ColumnsAddedAndDeletedAreUndone) {
  buffer.PushDeleteColumn(&sheet, 2, 1);
  EXPECT_EQ(buffer.GetLastUndoType(), "Delete Column");
  sheet.DeleteColumn(2, 1);
  buffer.Undo(&sheet);
  ASSERT_EQ(sheet.GetCols(), 3);
  EXPECT_EQ(At(2, 4), "t24");
  buffer.PushAddColumn(&sheet, 2, 2);
  EXPECT_EQ(buffer.GetLastUndoType(), "Add 2 Columns");
  sheet.AddColumn(2, 2);
  buffer.Undo(&sheet);
  ASSERT_EQ(sheet.GetCols(), 3);
  EXPECT_EQ(At(3, 1), "t31");
  // The entry is given row 9, past the end, while the row really goes in at 6; the undo still has
  // to return to five rows.
  buffer.PushAddRow(&sheet, 9, 1);
  EXPECT_EQ(buffer.GetLastUndoType(), "Add Row");
  sheet.AddRow(6, 1);
  buffer.Undo(&sheet);
  EXPECT_EQ(sheet.GetRows(), 5);
}

TEST_F(UndoTest, DeleteTextsAndTheWholeSheet) {
  struct Case {
    bool rows;
    int first, n;
    const char* text;
  } cases[] = {
      {true, 4, 3, "Delete 3 Rows"},     // 2 really deleted: the plural with 3
      {true, 2, 1, "Delete Row"},
      {false, 3, 2, "Delete Column"},    // only one column really goes
      {false, 1, 2, "Delete 2 Columns"},
  };
  // Nothing is deleted here, only the entry names are compared; the entries are cleared before one
  // could be undone on the unchanged sheet.
  for (const Case& c : cases) {
    if (c.rows) buffer.PushDeleteRow(&sheet, c.first, c.n);
    else buffer.PushDeleteColumn(&sheet, c.first, c.n);
    EXPECT_EQ(buffer.GetLastUndoType(), c.text);
  }
  buffer.Clear();
  // The entry covers all five rows but the sheet loses four, so the single row left shows that the
  // undo added none.
  buffer.PushDeleteRow(&sheet, 1, 5);
  sheet.DeleteRow(1, 4);
  buffer.Undo(&sheet);
  EXPECT_EQ(sheet.GetRows(), 1) << "a delete of every row undoes nothing";
}

TEST_F(UndoTest, OffSuspendAndDisabling) {
  buffer.UndoSuspend();
  Edit(1, 1, "a");
  EXPECT_EQ(buffer.GetNumUndosInStack(), 0);
  buffer.UndoOn();
  Edit(1, 1, "b");
  EXPECT_EQ(buffer.GetNumUndosInStack(), 1);
  // Disablings are counted: two of them need two enablings, so "c" is lost and "d" is recorded.
  buffer.SetState(false);
  buffer.SetState(false);
  buffer.SetState(true);
  Edit(1, 1, "c");
  EXPECT_EQ(buffer.GetNumUndosInStack(), 1) << "still disabled once";
  buffer.SetState(true);
  Edit(1, 1, "d");
  EXPECT_EQ(buffer.GetNumUndosInStack(), 2);
  // Unlike UndoSuspend, which keeps the entries, UndoOff empties the stack.
  buffer.UndoOff();
  EXPECT_EQ(buffer.GetNumUndosInStack(), 0);
}

TEST_F(UndoTest, AnUnbalancedEnablingCannotDisableUndoForGood) {
  buffer.SetState(true);
  buffer.SetState(true);
  EXPECT_EQ(buffer.GetDisableCount(), 0);
  buffer.SetState(false);
  Edit(1, 1, "a");
  EXPECT_EQ(buffer.GetNumUndosInStack(), 0);
  buffer.SetState(true);
  EXPECT_TRUE(buffer.IsEnabled());
  Edit(1, 1, "b");
  EXPECT_EQ(buffer.GetNumUndosInStack(), 1);
}

TEST_F(UndoTest, ItemsMadeByTheCallerAndUndoingIsNotRecorded) {
  int undone = 0;
  auto* item = new CountingItem(&undone);
  // Once the push returns true the buffer owns the item, so the test must not delete it.
  ASSERT_TRUE(buffer.PushUndoItem(item));
  EXPECT_EQ(buffer.GetLastUndoType(), "Count");
  buffer.Undo(&sheet);
  EXPECT_EQ(undone, 1);
  buffer.UndoSuspend();
  // This item is on the stack frame: a buffer that took it in spite of refusing would delete an
  // object that was never allocated.
  CountingItem kept(&undone);
  EXPECT_FALSE(buffer.PushUndoItem(&kept)) << "not taken: the caller keeps it";
}

TEST_F(UndoTest, LowMemoryAtABlockStartOffersToSwitchUndoOff) {
  VWSUndoBuffer::SetMemoryStatusFunction(&Plenty);
  buffer.StartBlockUndo("a");
  buffer.EndBlockUndo();
  EXPECT_TRUE(driver.MessageBoxes().empty());
  VWSUndoBuffer::SetMemoryStatusFunction(&Low);
  // The answer has to be waiting before the block starts, because the question comes up inside
  // StartBlockUndo.
  driver.AnswerMessageBox(IDYES);
  buffer.StartBlockUndo("b");
  buffer.EndBlockUndo();
  // The function is shared by all buffers, so it is reset before the first check that could leave
  // the test early.
  VWSUndoBuffer::SetMemoryStatusFunction(nullptr);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "The system is runing low on memory. Do you want to turn 'Undo' off?");
  EXPECT_TRUE(buffer.IsOff());
  EXPECT_EQ(buffer.GetNumUndosInStack(), 0);
}

TEST_F(UndoTest, FreeMemoryEmptiesTheBufferAndNewBuffersTakeTheDefault) {
  Edit(1, 1, "a");
  buffer.FreeMemoryNow();
  EXPECT_EQ(buffer.GetNumUndosInStack(), 0);
  VWSUndoBuffer::DefaultUndoOff();
  VWSUndoBuffer off;
  // The default is read only when a buffer is constructed, so it can be put back at once; "off"
  // keeps its state, and buffers of later tests are not affected.
  VWSUndoBuffer::DefaultUndoOn();
  EXPECT_TRUE(off.IsOff());
  EXPECT_TRUE(VWSUndoBuffer(3).IsClass(0) == VWSUndoBuffer::GetClassID());
}
