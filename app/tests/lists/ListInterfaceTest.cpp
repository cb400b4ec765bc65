/*
 * Exercises the text storage of the base list through a minimal subclass: cells are edited, blank
 * rows and columns removed, and the type written to settings. The list never gets a window, so the
 * selection calls at the end must do nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lists/OzmiraListInterface.h"
#include "utilities/config/XMLSection.h"

namespace {

// The base list as it is: kept texts, observations in rows below one
// header row, variables in the columns from 2.
class PlainList : public OzmiraListInterface {
public:
  CString GetListType() const override { return "Plain"; }
  int GetPredictionSet() override { return 0; }
  bool ObservationsInRows() override { return true; }
  int ColumnOfVariable(int number) override { return number + 1; }
  int RowOfObservation(int number) override { return number + 1; }
  bool IsObservationRow(int row) override { return row > 1; }
  bool IsVariableColumn(int column) override { return column > 1; }
  // Undoes RowOfObservation: observation 1 is in row 2, and row 2 gives 1.
  int ObservationOfRow(int position) override { return position - 1; }
  std::vector<int> ColumnsOfVariable(int position) override { return {position - 1}; }
};

// A semicolon follows every cell, so empty cells still count: "d;;;;" is a row of four.
std::vector<std::string> Rows(OzmiraListInterface& list) {
  std::vector<std::string> rows;
  for (int r = 1; r <= list.GetRows(); ++r) {
    std::string row;
    for (int c = 1; c <= list.GetCols(); ++c) row += std::string(list.GetData(c, r)) + ";";
    rows.push_back(row);
  }
  return rows;
}

TEST(ListInterfaceTest, EditsAreTrimmedAndBlankRowsAndColumnsGo) {
  PlainList list;
  EXPECT_TRUE(list.GetAutoDestruct());
  EXPECT_TRUE(list.IsMultiSelect());
  EXPECT_TRUE(list.IsCommandTarget());
  list.SetAutoDestruct(false);
  // Four columns by five rows; the edits below leave rows 2 and 4 and columns 2 and 4 blank.
  list.SetSize(4, 5);
  EXPECT_TRUE(list.UserChangedData(1, 1, "  a b \t"));
  list.UserChangedData(3, 1, "c");
  list.UserChangedData(1, 3, "d");
  list.UserChangedData(3, 5, "e");
  EXPECT_EQ(std::string(list.GetData(1, 1)), "a b");
  list.DeleteBlankRows();
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"a b;;c;;", "d;;;;", ";;e;;"}));
  // Column 2 goes although it lies between filled ones, so "c" moves up beside "a b".
  list.DeleteBlankColumns();
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"a b;c;", "d;;", ";e;"}));

  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("List"));
  list.WriteSettings(*section);
  CString type;
  ASSERT_TRUE(section->ReadKey("Type", type));
  EXPECT_EQ(type, "Plain");
  // Without a window there is no selection to lock or mark from.
  list.OnLockRows();
  EXPECT_EQ(list.GetLockedRows(), 0);
  EXPECT_FALSE(IsWholeRowSelection(list));
  EXPECT_FALSE(IsWholeColumnSelection(list));
}

}  // namespace
