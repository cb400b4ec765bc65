// Files whose stated extent is far larger than the cells they hold: an xlsx
// whose one cell is at the sheet's last column and row, xlsb and xls
// dimension records and a Lotus range that claim the whole sheet, a DIF
// header that claims 16384 by 1048576, a text file of 49 kB (written here)
// that spans 16384 by 16384. Each is read as the import reads it (size, then
// cells) in a child process whose address space may grow by no more than
// 100 MB: an allocation of the claimed rectangle fails there, whatever the
// machine's speed. The other files are made by
// reference/make_far_cell_fixtures.py.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "fileimport/DIFFile.h"
#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/SpreadsheetOpenOptions.h"
#include "fileimport/TextFile.h"
#include "fileimport/excel/Excel2007File.h"
#include "fileimport/excel/ExcelFile.h"
#include "fileimport/lotus/LotusFile.h"
#include "fileimport/tests/ExcelTestSupport.h"
#include "fileimport/tests/ImportTestSupport.h"
#include "platform/testing/BoundedChild.h"

namespace {

using importtest::DataPath;

constexpr long kHeadroom = 100L << 20;


struct FarCase {
  const char* file;
  std::function<std::unique_ptr<SpreadsheetFile>()> reader;
  bool textOptions;  // the text reader's tab delimiter
  int columns, rows;  // the extent the read leaves
  int column, row;    // the far cell
  const char* text;
  std::size_t stored;  // the cells held
};

// What the import does with a reader, in the child: size, table, cells.
// The outcome as one line for the parent.
std::string ReadFar(const FarCase& c) {
  std::unique_ptr<SpreadsheetFile> reader = c.reader();
  exceltest::StoredOptions excelOptions;
  OvImportOpenOptions* textOptions = c.textOptions ? TextFile::GetImportOptions("\t", false) : nullptr;
  OvImportOpenOptions* options = textOptions != nullptr ? textOptions : excelOptions.Get();
  const std::string file(c.file);
  const int opened = reader->Open(true, (file.front() == '/' ? file : DataPath("far/" + file)).c_str(), options);
  if (textOptions != nullptr) SpreadsheetOpenOptions::DeleteOpenOptions(textOptions);
  if (opened != 0) return "open " + std::to_string(opened);
  const int rows = reader->GetNumRows();
  const int columns = reader->GetNumCols();
  if (rows < 1 || columns < 1) return "size " + std::to_string(columns) + "x" + std::to_string(rows);
  MemorySpreadsheetData table;
  table.SetDataSize(columns, rows);
  const int status = reader->Read(&table);
  reader->Close();
  if (status != 0) return "read " + std::to_string(status);
  return std::to_string(table.GetNumberOfColumns()) + "x" + std::to_string(table.GetNumberOfRows()) + " " +
         table.Text(c.column, c.row) + " in " + std::to_string(table.StoredCells());
}

// Runs ReadFar in a child limited to the headroom above what it has mapped.
std::string ReadFarInBoundedChild(const FarCase& c) {
  return boundedchild::RunWithinHeadroom(kHeadroom, [&] { return ReadFar(c); });
}

std::string Expected(const FarCase& c) {
  return std::to_string(c.columns) + "x" + std::to_string(c.rows) + " " + c.text + " in " + std::to_string(c.stored);
}

// 49 kB of tabs and line breaks that span 16384 columns and 16384 rows: 8
// in the last column of the first line, 9 in the last column of the last.
std::string FarText() {
  return std::string(16383, '\t') + "8\n" + std::string(16382, '\n') + std::string(16383, '\t') + "9\n";
}

TEST(FarCell, FilesClaimingAHugeExtentAreReadWithinAHundredMegabytes) {
  exceltest::SheetDialogUi ui;
  const importtest::TempFolder folder;
  const std::string text = folder.Write("far_columns.txt", FarText());
  const auto xlsx = [] { return std::unique_ptr<SpreadsheetFile>(new Excel2007File); };
  const FarCase cases[] = {
      {"far_cell.xlsx", xlsx, false, 16384, 1048576, 16384, 1048576, "42.5", 1},
      {"far_dimension.xlsb", xlsx, false, 16384, 1048576, 2, 2, "7", 1},
      {"far_dimension.xls", [] { return std::unique_ptr<SpreadsheetFile>(new ExcelFile); }, false, 16384, 65535, 1, 1,
       "3.25", 1},
      {"far_range.wk1", [] { return std::unique_ptr<SpreadsheetFile>(new LotusFile); }, false, 32768, 32768, 1, 1,
       "1.25", 1},
      // The header's counts are not the table's: the records are.
      {"far_header.dif", [] { return std::unique_ptr<SpreadsheetFile>(new DIFFile); }, false, 1, 1, 1, 1, "5", 1},
      {text.c_str(), [] { return std::unique_ptr<SpreadsheetFile>(new TextFile); }, true, 16384, 16384, 16384,
       16384, "9", 2},
  };
  for (const FarCase& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(ReadFarInBoundedChild(c), Expected(c));
  }
}

// The bound holds what it should: a table of the claimed rectangle, as the
// table was kept before, does not fit in the child.
TEST(FarCell, TheBoundRefusesADenseRectangleOfTheClaimedExtent) {
  const std::string answer = boundedchild::RunWithinHeadroom(kHeadroom, [] {
    // One row of the sheet's width for each of a thousandth of its rows.
    std::vector<std::vector<std::string>> rows(1048576 / 1000, std::vector<std::string>(16384));
    return std::string(rows.empty() ? "empty" : "held");
  });
  EXPECT_EQ(answer, "out of memory") << "a thousandth of the rectangle already exceeds the bound";
}

// The cells tool reads as the import does and walks what it read under the
// bound the program's import keeps: a rectangle far emptier than any table
// is refused with the program's words, a small one is printed cell by cell.
TEST(FarCell, TheCellsToolRefusesWhatTheProgramRefusesAndPrintsTheRest) {
  const importtest::TempFolder folder;
  const struct {
    const char* file;
    int status;
    std::string output, errors;
  } cases[] = {
      {"far_cell.xlsx", 1, "",
       ": The file claims a table of 16384 columns and 1048576 rows, 17179869184 cells, but gives only 1 of them a "
       "value; a table of that extent cannot be held in memory.\n"},
      {"far_dimension.xlsb", 0, "2\t2\t7\n", ""},
      {"far_range.wk1", 0, "1\t1\t1.25\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = DataPath(std::string("far/") + c.file);
    const std::string errors = folder.Write("errors.txt", "");
    const std::string command = "'" OZ_IMPORT_CELLS_TOOL "' '" + file + "' 2>'" + errors + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (std::size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, read);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_EQ(output, c.output);
    std::ifstream written(errors);
    const std::string told((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(told, c.errors.empty() ? "" : file + c.errors);
  }
}

}  // namespace
