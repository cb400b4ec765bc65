// Tables written by other programs, each case in every format its writer
// can hold, made into projects by the program itself (ozmira /i ... /hide)
// and read back from the project file: the observations, their
// identifiers, the variables' names and every value must be the writer's.
// app/tests/reference/make_import_road_fixtures.py wrote the files and the
// tables expected of them (data/import_roads/CASE.expected).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/project/ImportRoadsSupport.h"
#include "app/tests/core/ProgramFolderTest.h"
#include "utilities/datetime/DateTimeFormat.h"

namespace {

using importroads::Compare;
using importroads::ExpectedTable;
using importroads::ReadExpected;

class ImportRoadsTest : public ProgramFolderTest {
protected:
  ImportRoadsTest() : ProgramFolderTest("import-roads") {}

  void SetUp() override {
    ProgramFolderTest::SetUp();
    importroads::WriteAnyTemplate(folder + "/any.oztemplate");
  }

  // Makes a project of file and compares its dataset with the expected
  // table; label names the case in every failure.
  void Check(const std::string& file, const ExpectedTable& expected, const std::string& label) {
    const std::string project = folder + "/out/" + std::filesystem::path(file).filename().string() + ".otp";
    const programrunner::RunResult made = MakeProject(file, project);
    ASSERT_EQ(0, made.status) << label << "\n" << made.err;
    Compare(project, made.err, expected, label);
  }

  programrunner::RunResult MakeProject(const std::string& file, const std::string& project) {
    return Run(OZ_OZMIRA_PROGRAM, {"/i", file, "/o", project, "/a", folder + "/any.oztemplate", "/hide"});
  }

};

// Every format that a program other than ours writes, per case; a case is
// written in the formats that can hold it (MAT: numbers only, level 4
// without names; netCDF: the template's named measurements; JCAMP-DX: six
// spectra of one compound file, whose x values the reader puts in a row of
// their own, taken for the variables' second identifiers).
TEST_F(ImportRoadsTest, TablesWrittenByOtherProgramsComeBackCellForCell) {
  const std::string data = std::string(OZ_TEST_DATA_DIR) + "/import_roads/";
  const char* const cases[] = {"two_columns",      "two_numbers_wide", "axis_row",       "texts_and_gaps",
                               "large_ids",        "repeated_first",   "named_measurements", "no_header_random",
                               "no_header_iris",   "no_header_iris_rounded", "spectra",
                               // headers with cells left empty, and the rows and columns left out
                               "empty_header_narrow", "empty_header_even_first", "empty_header_wide",
                               "empty_header_five", "merged_header", "merged_header_last", "title_row", "remarks",
                               "rows_without_numbers", "long_row"};
  const char* const formats[] = {".csv",           ".tsv",           ".dif",           ".openpyxl.xlsx",
                                 ".xlsxwriter.xlsx", ".ssconvert.xlsx", ".ssconvert.xls", ".biff7.ssconvert.xls",
                                 ".mat5.mat",      ".mat4.mat",      ".netcdf4.nc",    ".jcamp.jdx"};
  for (const char* name : cases) {
    const ExpectedTable expected = ReadExpected(data + name + ".expected");
    ASSERT_GT(expected.observations, 0) << name;
    for (const char* format : formats) {
      const std::string file = data + name + format;
      if (!std::filesystem::exists(file)) continue;
      Check(file, expected, std::string(name) + format);
    }
  }
}

// The date text a program of the build shows for a spreadsheet day number,
// under the user's locale it inherits from the test (the classic one when
// that is not installed), as the program takes it.
std::string DateOfAProgram(double serial) {
  std::locale user = std::locale::classic();
  try {
    user = std::locale("");
  } catch (const std::runtime_error&) {
  }
  return IEEEDate_2_string(serial, user).GetString();
}

// The table's "@date SERIAL YEAR" cells as the program shows them; each
// must hold its year in four digits.
void ShowDatesAsTheProgramDoes(ExpectedTable& expected, const std::string& label) {
  for (std::vector<std::string>& row : expected.rows)
    for (std::string& cell : row) {
      if (cell.rfind("@date ", 0) != 0) continue;
      std::istringstream in(cell.substr(6));
      double serial = 0;
      std::string year;
      in >> serial >> year;
      cell = DateOfAProgram(serial);
      EXPECT_NE(std::string::npos, cell.find(year)) << label << ": " << cell;
    }
}

// The "told" lines of a case: what the run must say on stderr.
std::vector<std::string> ReadTold(const std::string& path) {
  std::vector<std::string> told;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("told\t", 0) == 0) told.push_back(line.substr(5));
  return told;
}

// Dates in the built-in formats and in the writers' own, numbers in formats
// whose letters are literal text, dates as texts, formulas with and without
// computed values, and a header in Latin-1: every cell comes back, and what
// the file lacks is told.
TEST_F(ImportRoadsTest, DatesNumberFormatsFormulasAndEncodingsComeBackOrAreTold) {
  const std::string data = std::string(OZ_TEST_DATA_DIR) + "/import_roads/";
  const char* const cases[] = {"dates_default",   "dates_iso_day",        "dates_builtin_14", "dates_builtin_22",
                               "dates_locale_section", "dates_1904", "numbers_fixed",  "numbers_grouped",  "numbers_quoted_d",
                               "numbers_red",     "dates_as_texts",       "formulas_without_values",
                               "formulas_uncalculated", "formulas_computed", "latin1_header"};
  const char* const formats[] = {".csv", ".tsv", ".openpyxl.xlsx", ".xlsxwriter.xlsx", ".ssconvert.xlsx", ".ssconvert.xls"};
  for (const char* name : cases) {
    ExpectedTable expected = ReadExpected(data + name + ".expected");
    ASSERT_GT(expected.observations, 0) << name;
    ShowDatesAsTheProgramDoes(expected, name);
    const std::vector<std::string> told = ReadTold(data + name + ".expected");
    int files = 0;
    for (const char* format : formats) {
      const std::string file = data + name + format;
      if (!std::filesystem::exists(file)) continue;
      ++files;
      const std::string label = std::string(name) + format;
      const std::string project = folder + "/out/" + label + ".otp";
      const programrunner::RunResult made = MakeProject(file, project);
      ASSERT_EQ(0, made.status) << label << "\n" << made.err;
      for (const std::string& line : told) EXPECT_NE(std::string::npos, made.err.find(line)) << label << "\n" << made.err;
      if (told.empty()) {
        EXPECT_EQ(std::string::npos, made.err.find("Warning")) << label << "\n" << made.err;
      }
      Compare(project, made.err, expected, label);
    }
    EXPECT_GT(files, 0) << name;
  }
}

// A table given as a named pipe is read through one open: a second open
// would wait for a writer that has gone.
TEST_F(ImportRoadsTest, ATableGivenAsANamedPipeIsReadThroughOneOpen) {
  const std::string data = std::string(OZ_TEST_DATA_DIR) + "/import_roads/";
  std::ifstream source(data + "two_columns.csv", std::ios::binary);
  const std::string table((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  const std::string pipe = folder + "/table.csv";
  ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
  // The writer's open waits for the program's; it writes the table once.
  std::thread writer([&] {
    const int fd = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    for (std::size_t at = 0; at < table.size();) {
      const ssize_t n = ::write(fd, table.data() + at, table.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::close(fd);
  });
  const std::string project = folder + "/out/pipe.otp";
  const programrunner::RunResult made = MakeProject(pipe, project);
  // A program that never opened the pipe leaves the writer waiting in its
  // open: a reader of the test's own lets it go (the table stays unread).
  const int release = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  writer.join();
  if (release >= 0) ::close(release);
  ASSERT_EQ(0, made.status) << made.err;
  Compare(project, made.err, ReadExpected(data + "two_columns.expected"), "two_columns.csv through a pipe");
}

// A prediction set from a file with a row and a column of remarks: the
// run that adds it tells both left out, as the run that made the project.
TEST_F(ImportRoadsTest, APredictionSetTellsTheRowsAndColumnsItLeavesOut) {
  const std::string data = std::string(OZ_TEST_DATA_DIR) + "/import_roads/";
  const ExpectedTable expected = ReadExpected(data + "remarks.expected");
  ASSERT_EQ(2u, expected.told.size());
  const std::string project = folder + "/out/remarks.otp";
  const programrunner::RunResult made = MakeProject(data + "remarks.csv", project);
  ASSERT_EQ(0, made.status) << made.err;
  const programrunner::RunResult added = Run(OZ_OZMIRA_PROGRAM, {"/u", project, "/p", data + "remarks.csv", "/hide"});
  ASSERT_EQ(0, added.status) << added.err;
  for (const std::string& line : expected.told) EXPECT_NE(std::string::npos, added.err.find(line)) << added.err;
}

}  // namespace
