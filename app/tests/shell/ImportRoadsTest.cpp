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
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/project/OzmiraProject.h"
#include "app/tests/core/ProgramFolderTest.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "numeric/containers/NCDataMatrix.h"
#include "project/core/NCProject.h"

namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

// The table a case's file must give (see the script for the lines).
struct ExpectedTable {
  int observations = 0, variables = 0;
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> axes;
  // Per observation: primary identifier, secondary identifiers, values.
  std::vector<std::vector<std::string>> rows;
  int secondaryIds = 0;
};

ExpectedTable ReadExpected(const std::string& path) {
  ExpectedTable table;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f = SplitTabs(line);
    if (f.empty()) continue;
    const std::string kind = f.front();
    f.erase(f.begin());
    if (kind == "observations") table.observations = std::atoi(f.at(0).c_str());
    if (kind == "variables") table.variables = std::atoi(f.at(0).c_str());
    if (kind == "name") table.names = f;
    if (kind == "axis") table.axes.push_back(f);
    if (kind == "obs") table.rows.push_back(f);
  }
  if (!table.rows.empty()) table.secondaryIds = static_cast<int>(table.rows.front().size()) - 1 - table.variables;
  return table;
}

bool ReadsAsNumber(const std::string& text, double& number) {
  if (text.empty()) return false;
  char* end = nullptr;
  number = std::strtod(text.c_str(), &end);
  return end != nullptr && *end == '\0';
}

class ImportRoadsTest : public ProgramFolderTest {
protected:
  ImportRoadsTest() : ProgramFolderTest("import-roads") {}

  void SetUp() override {
    ProgramFolderTest::SetUp();
    // A template of no variables of its own: every column is the file's.
    std::ofstream(folder + "/any.oztemplate")
        << "<html><head><title>any</title><!--NOCRYPT<Configuration Version=\"1\"><TemplateSettings "
           "Description=\"\" Application=\"\" IsGeneric=\"1\"/><ProjectSettings><ModelSettings UseOPLS=\"0\" "
           "AutoFitMaxNumComponents=\"-1\"><Variables Qualitative=\"\" ID=\"\" YVariables=\"\" "
           "Excluded=\"\"/></ModelSettings></ProjectSettings></Configuration>--></head><body></body></html>\n";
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

  // The dataset of the project file against the table; err is what the
  // run wrote to stderr.
  void Compare(const std::string& project, const std::string& err, const ExpectedTable& expected,
               const std::string& label) {
    // A row taken for variable identifiers is never taken unseen.
    EXPECT_EQ(!expected.axes.empty(), err.find("taken as secondary variable identifiers") != std::string::npos)
        << label << "\n" << err;

    const ProjectAccessScope reading(ProjectAccess::Reading);
    OzmiraProject opened(false);
    ASSERT_TRUE(opened.Open(project.c_str())) << label;
    NCDataSet* data = opened.GetProject()->GetDataSet(1);
    ASSERT_NE(nullptr, data) << label;
    ASSERT_EQ(expected.observations, data->SizeObservations()) << label;
    ASSERT_EQ(expected.variables, data->SizeVariables()) << label;
    for (int k = 1; k <= expected.variables; ++k) {
      EXPECT_EQ(expected.names[k - 1], std::string(data->GetVariableID(k, 1))) << label << " variable " << k;
      for (std::size_t a = 0; a < expected.axes.size(); ++a)
        EXPECT_EQ(expected.axes[a][k - 1], std::string(data->GetVariableID(k, 2 + static_cast<int>(a))))
            << label << " axis " << a + 1 << " of variable " << k;
    }
    const NCDataMatrix<float>& values = *data->GetData();
    for (int i = 1; i <= expected.observations; ++i) {
      const std::vector<std::string>& row = expected.rows[static_cast<std::size_t>(i - 1)];
      const std::string where = label + " observation " + std::to_string(i);
      EXPECT_EQ(row[0], std::string(data->GetObservationID(i, 1))) << where << " primary identifier";
      for (int s = 1; s <= expected.secondaryIds; ++s)
        EXPECT_EQ(row[static_cast<std::size_t>(s)], std::string(data->GetObservationID(i, 1 + s)))
            << where << " identifier " << 1 + s;
      for (int k = 1; k <= expected.variables; ++k) {
        const std::string& cell = row[static_cast<std::size_t>(expected.secondaryIds + k)];
        double number = 0;
        const float value = values[i][k];
        if (cell.empty()) {
          EXPECT_EQ(-99.0f, value) << where << " variable " << k << " is missing";
        } else if (ReadsAsNumber(cell, number) && !data->GetVariableInfo(k, -1)->IsQualitative()) {
          EXPECT_EQ(static_cast<float>(number), value) << where << " variable " << k;
        } else {
          EXPECT_EQ(cell, std::string(data->GetStrValue(i, k, -1).GetString())) << where << " variable " << k;
        }
      }
    }
    opened.Close();
  }
};

// Every format that a program other than ours writes, per case; a case is
// written in the formats that can hold it (MAT: numbers only, level 4
// without names).
TEST_F(ImportRoadsTest, TablesWrittenByOtherProgramsComeBackCellForCell) {
  const std::string data = std::string(OZ_TEST_DATA_DIR) + "/import_roads/";
  const char* const cases[] = {"two_columns",      "two_numbers_wide",  "axis_row",         "texts_and_gaps",
                               "large_ids",        "repeated_first",    "no_header_random", "no_header_iris",
                               "no_header_iris_rounded"};
  const char* const formats[] = {".csv",           ".tsv",          ".dif",     ".openpyxl.xlsx",
                                 ".xlsxwriter.xlsx", ".ssconvert.xls", ".mat5.mat", ".mat4.mat"};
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

}  // namespace
