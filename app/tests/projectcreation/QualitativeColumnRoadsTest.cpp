// The example's text column (Species, named qualitative by the example
// template) on the roads that make or remake a model of the iris table.
// Read for the command line, the template's qualitative column becomes
// the column that groups the flowers and stays out of the model; with the
// template's roles as the create-project page gives them to its table it
// is a qualitative X variable; a model rebuilt from the template takes
// every variable of the dataset as an X term. A qualitative X variable
// enters a PCA as one 0/1 column per species, never as its category codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/project/SpreadsheetLayout.h"
#include "app/projectcreation/ObjectiveSelection.h"
#include "app/projectcreation/OzImportSpec.h"
#include "app/projectcreation/ProjectCreation.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/tests/core/ProgramFolderTest.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/VariableInfo.h"
#include "platform/window/headless/Driver.h"

namespace {

using programrunner::RunResult;

const std::string kSpeciesTable = ExamplePath("iris.csv");
const std::string kSpeciesTemplate = ExamplePath("iris_overview.oztemplate");

// R2X(cum) of a unit-variance PCA of the iris table after 1 to 4
// components, from the eigenvalues of the correlation matrix of its X
// columns (computed apart from the program): the four measurements alone,
// and with the three 0/1 columns of Species beside them.
const std::vector<double> kMeasurements{0.7296245, 0.9581321, 0.9948213, 1.0};
const std::vector<double> kWithSpecies{0.6220646, 0.8735528, 0.9700709, 0.9932149};

double SpeciesSummaryValue(const std::string& summary, const std::string& name) {
  const std::size_t at = summary.find(name + ": ");
  return at == std::string::npos ? -1.0 : std::strtod(summary.c_str() + at + name.size() + 2, nullptr);
}

class QualitativeColumnRoadsTest : public ProgramFolderTest {
protected:
  QualitativeColumnRoadsTest() : ProgramFolderTest("ozspecies") {}
  void SetUp() override {
    ProgramFolderTest::SetUp();
    bool found = false;
    ASSERT_TRUE(configuration.LoadFromFile(kSpeciesTemplate.c_str(), false, found));
    ASSERT_TRUE(configuration.IsQualitativeVariable("Species"));
  }
  RunResult Ozmira(const std::vector<std::string>& arguments) { return Run(OZ_OZMIRA_PROGRAM, arguments); }
  // The project's model: components and R2X(cum) against the expected
  // cumulative figures of its X block.
  void ExpectModel(const std::string& project, const std::vector<double>& expected, const char* road) {
    const RunResult summary = Run(OZ_PROJECT_SUMMARY_TOOL, {project});
    ASSERT_EQ(summary.status, 0) << road << ": " << summary.err;
    EXPECT_NE(summary.out.find("PCA-X"), std::string::npos) << road << ": " << summary.out;
    const int components = static_cast<int>(SpeciesSummaryValue(summary.out, "components"));
    ASSERT_GE(components, 1) << road << ": " << summary.out;
    ASSERT_LE(components, static_cast<int>(expected.size())) << road << ": " << summary.out;
    EXPECT_NEAR(SpeciesSummaryValue(summary.out, "R2X(cum)"), expected[components - 1], 1e-4) << road << ": " << summary.out;
  }
  // The table read as the command line reads it, with the template.
  std::unique_ptr<OzmiraSpreadSheet> ReadIris() {
    return ReadSpreadsheetFile({CString(kSpeciesTable.c_str())}, configuration, nullptr, nullptr, false, -1);
  }
  static int SpeciesColumnType(const OzmiraSpreadSheet& sheet) {
    for (int c = 1; c <= sheet.ColumnCount(); ++c)
      if (sheet.GetStringValue(c, sheet.GetPrimaryVariableRow()) == "Species") return sheet.GetColumnType(c);
    return -1;
  }
  // Whether the dataset imported from the sheet holds Species as a
  // variable of the first model; "no variable" when it holds none.
  static std::string SpeciesInModel(OzmiraSpreadSheet& sheet) {
    OzImportSpec import(&sheet, nullptr);
    const std::unique_ptr<DatasetComponents> parts = import.BuildDatasetComponents("N/A", false, false);
    if (parts)
      for (const VariableInfo* v : *parts->variables)
        if (v->GetUserID(1) == std::string("Species")) return v->IsIncluded() ? "included" : "left out";
    return "no variable";
  }

  ui::test::Driver driver;
  TemplateConfiguration configuration;
};

TEST_F(QualitativeColumnRoadsTest, ReadWithTheTemplateItGroupsAndWithThePagesRolesItIsAnXVariable) {
  std::unique_ptr<OzmiraSpreadSheet> sheet = ReadIris();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(SpeciesColumnType(*sheet), CategoricalGroup);
  EXPECT_EQ(SpeciesInModel(*sheet), "left out") << "the grouping column is no term of the first model";
  std::unique_ptr<OzmiraSpreadSheet> page = ReadIris();
  ASSERT_TRUE(page);
  ApplyTemplateRolesToColumns(configuration, page.get());
  EXPECT_EQ(SpeciesColumnType(*page), CategoricalX);
  EXPECT_EQ(SpeciesInModel(*page), "included");
}

TEST_F(QualitativeColumnRoadsTest, EachRoadsModelHasTheFiguresOfItsXColumns) {
  // The command line: the four measurements.
  const RunResult made = Ozmira({"/i", kSpeciesTable, "/o", "out/iris.otp", "/a", kSpeciesTemplate, "/Y", "/hide"});
  ASSERT_EQ(made.status, 0) << made.err;
  ASSERT_NO_FATAL_FAILURE(ExpectModel("out/iris.otp", kMeasurements, "/i"));
  // The same template applied to the project: every variable an X term,
  // Species as its three 0/1 columns.
  const RunResult applied = Ozmira({"/u", "out/iris.otp", "/a", kSpeciesTemplate, "/hide"});
  ASSERT_EQ(applied.status, 0) << applied.err;
  ASSERT_NO_FATAL_FAILURE(ExpectModel("out/iris.otp", kWithSpecies, "/u"));
  // The page's table with the template's roles.
  std::unique_ptr<OzmiraSpreadSheet> page = ReadIris();
  ASSERT_TRUE(page);
  ApplyTemplateRolesToColumns(configuration, page.get());
  const std::string path = folder + "/out/page.otp";
  CString written;
  ASSERT_TRUE(CreateProjectFromReadFile(page, path.c_str(), kSpeciesTable.c_str(), true, configuration, &written));
  ASSERT_NO_FATAL_FAILURE(ExpectModel(written.GetString(), kWithSpecies, "page"));
}

}  // namespace
