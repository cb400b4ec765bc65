// The example's text column (Species, named qualitative by the example
// template) on the roads that make or remake a model of the iris table.
// Read for the command line, the template's qualitative column becomes
// the column that groups the flowers and stays out of the model; with the
// template's roles as the create-project page gives them to its table it
// is a qualitative X variable; a model rebuilt from the template takes
// every variable of the dataset as an X term. A qualitative X variable
// enters a PCA as one 0/1 column per species, never as its category codes,
// and counts as one X variable wherever a count is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/OzmiraVariableSelection.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SpreadsheetLayout.h"
#include "app/projectcreation/CreateProjectView.h"
#include "app/projectcreation/ObjectiveSelection.h"
#include "app/projectcreation/OzImportSpec.h"
#include "app/projectcreation/ProjectCreation.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/tests/ReferenceRows.h"
#include "app/tests/TwoClassTable.h"
#include "app/tests/core/ProgramFolderTest.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/VariableInfo.h"
#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "workset/spec/ColumnTerms.h"
#include "project/core/NCProject.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"
#include "platform/window/headless/Driver.h"

namespace {

using programrunner::RunResult;

const std::string kSpeciesTable = ExamplePath("iris.csv");
const std::string kSpeciesTemplate = ExamplePath("iris_overview.oztemplate");

// R2X(cum) of a unit-variance PCA of the iris table after 1 to 4
// components, from the singular values of its scaled X columns
// (tests/reference/iris_pca_r2x.py): the four measurements alone, and with
// the three 0/1 columns of Species beside them.
std::vector<double> IrisR2X(const char* choice) {
  const std::map<std::string, referencerows::Rows> rows =
      referencerows::ReadNamedRows(std::string(OZ_TEST_DATA_DIR) + "/iris_pca_r2x_reference.txt");
  const auto found = rows.find(choice);
  return found == rows.end() || found->second.empty() ? std::vector<double>() : found->second.front();
}
const std::vector<double> kMeasurements = IrisR2X("MEASUREMENTS");
const std::vector<double> kWithSpecies = IrisR2X("WITHSPECIES");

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

// The overview objective of the create page on the shipped table: the
// page's summary, the model it makes and that model's report all count
// Species once among the X variables (it read "5 X variables" on the page
// and "X variables 7" in the report, the three 0/1 columns counted apart),
// and the model's fit is that of the measurements with the species'
// columns beside them.
TEST_F(QualitativeColumnRoadsTest, TheOverviewObjectiveCountsSpeciesOnceOnThePageInTheModelAndInTheReport) {
  ASSERT_EQ(kWithSpecies.size(), 4u) << "the reference file";
  CreateProjectView page(nullptr);
  ASSERT_TRUE(page.LoadPage());
  ASSERT_TRUE(page.LoadInputFiles({CString(kSpeciesTable.c_str())}, -1, 0));
  ASSERT_TRUE(page.FireElementEvent("ObjectivePCA", "click"));
  const std::string summary = page.GetElementHtml("ObjectiveSummary").GetString();
  EXPECT_NE(summary.find("5 X variables"), std::string::npos) << summary;
  EXPECT_NE(summary.find("objective = <strong>PCA</strong>"), std::string::npos) << summary;
  page.SetElementValue("DestinationFolderEdit", (folder + "/out").c_str());
  page.SetElementValue("ProjectNameEdit", "overview");
  ASSERT_TRUE(page.OnCreateProject()) << (driver.MessageBoxes().empty() ? "" : driver.MessageBoxes().back().text);
  const std::string path = folder + "/out/overview.otp";
  {
    OzmiraProject project(false);
    ASSERT_TRUE(project.Open(path.c_str()));
    std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetNumXVariables(), 5) << "four measurements and Species";
    ASSERT_NE(model->GetModel(), nullptr);
    ASSERT_NE(model->GetModel()->GetXTerms(), nullptr);
    EXPECT_EQ(model->GetModel()->GetXTerms()->Size(), 7) << "Species as three 0/1 columns";
    const int components = OzmiraModelUtilities::GetComponents(model->GetModel());
    ASSERT_GE(components, 1);
    ASSERT_LE(components, 4);
    const std::unique_ptr<ModelInfo> info(project.GetProject()->GetModelInfo(model->GetModelNumber()));
    ASSERT_NE(info, nullptr);
    EXPECT_NEAR(info->GetR2XCum(components), kWithSpecies[static_cast<std::size_t>(components) - 1], 1e-4);
    project.Close();
  }
  // The model's report as the program writes it.
  const RunResult report = Ozmira({"/u", path, "/r", "out/overview.html", "/hide"});
  ASSERT_EQ(report.status, 0) << report.err;
  std::ifstream in(folder + "/out/overview.html", std::ios::binary);
  const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The number of a summary row: the first digits after its label.
  const auto row = [&html](const std::string& label) {
    const std::size_t at = html.find(">" + label + "<");
    if (at == std::string::npos) return std::string("no row");
    const std::size_t digits = html.find_first_of("0123456789", at + label.size() + 2);
    if (digits == std::string::npos) return std::string("no number");
    return html.substr(digits, html.find_first_not_of("0123456789", digits) - digits);
  };
  EXPECT_EQ(row("X variables"), "5");
  EXPECT_EQ(row("Qualitative variables"), "1");
}

// The group objective on the same table: Species groups the flowers and
// is no X variable, on the page (4 X variables, grouped by Species) and in
// the discriminant model, whose X are the four measurements.
TEST_F(QualitativeColumnRoadsTest, TheGroupObjectiveLeavesSpeciesOutOfXOnThePageAndInTheModel) {
  CreateProjectView page(nullptr);
  ASSERT_TRUE(page.LoadPage());
  ASSERT_TRUE(page.LoadInputFiles({CString(kSpeciesTable.c_str())}, -1, 0));
  driver.ScriptModal(OzmiraVariableSelection::kTemplateId, [&](CDialog& d) {
    auto& combo = ui::test::Driver::Get<CComboBox>(d, OzmiraVariableSelection::kGroupById);
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString text;
      combo.GetLBText(i, text);
      if (text == "Species") driver.ChooseComboEntry(d, OzmiraVariableSelection::kGroupById, i);
    }
    driver.Click(d, IDOK);
  });
  ASSERT_TRUE(page.FireElementEvent("ObjectivePLSDA", "click"));
  const std::string summary = page.GetElementHtml("ObjectiveSummary").GetString();
  EXPECT_NE(summary.find("4 X variables"), std::string::npos) << summary;
  EXPECT_NE(summary.find("group by <strong>Species"), std::string::npos) << summary;
  page.SetElementValue("DestinationFolderEdit", (folder + "/out").c_str());
  page.SetElementValue("ProjectNameEdit", "groups");
  ASSERT_TRUE(page.OnCreateProject()) << (driver.MessageBoxes().empty() ? "" : driver.MessageBoxes().back().text);
  OzmiraProject project(false);
  ASSERT_TRUE(project.Open((folder + "/out/groups.otp").c_str()));
  std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
  ASSERT_NE(model, nullptr);
  const int type = model->GetModelType(false);
  EXPECT_TRUE(type >= 80 && type <= 95) << type;
  // The objective the page names is the model made: three species.
  const std::string made = model->GetModelTypeName().GetString();
  EXPECT_NE(summary.find("objective = <strong>" + made + "</strong>"), std::string::npos) << made << ": " << summary;
  EXPECT_EQ(model->GetNumXVariables(), 4);
  const std::vector<CString>& names = model->GetXVariableNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), CString("Species")), 0);
  project.Close();
}

// The X count of the page's summary, "N X variables": -1 when none is told.
int QualitativeSummaryXCount(const std::string& summary) {
  const std::size_t at = summary.find(" X variable");
  if (at == std::string::npos) return -1;
  const std::size_t digits = summary.find_last_not_of("0123456789", at - 1);
  return std::atoi(summary.c_str() + (digits == std::string::npos ? 0 : digits + 1));
}

// The text of a row of the summary table of a report written with /r.
std::string QualitativeReportRow(const std::string& html, const std::string& label) {
  const std::size_t at = html.find(">" + label + "<");
  if (at == std::string::npos) return "no row";
  const std::size_t cell = html.find("<td", at + label.size());
  if (cell == std::string::npos) return "no cell";
  std::string text;
  bool inTag = false;
  for (std::size_t i = html.find('>', cell) + 1; i < html.size() && html.compare(i, 4, "</td") != 0; ++i) {
    if (html[i] == '<') inTag = true;
    else if (html[i] == '>') inTag = false;
    else if (!inTag) text += html[i];
  }
  return text;
}

// The group objective on a table of eight measurements and a class
// column of two classes gives an OPLS-DA model (the page says so), whose
// report names the groups after the class column, as the report of the
// PLS-DA model made from it by Change Model does; the class variable of
// an OPLS-DA model is its class coded 1, which named them "A (A, B)".
TEST_F(QualitativeColumnRoadsTest, TheFirstReportOfTwoGroupsNamesThemAfterTheClassColumn) {
  const std::string table = folder + "/two.csv";
  WriteTwoClassTable(table);
  CreateProjectView page(nullptr);
  ASSERT_TRUE(page.LoadPage());
  ASSERT_TRUE(page.LoadInputFiles({CString(table.c_str())}, -1, 0));
  driver.ScriptModal(OzmiraVariableSelection::kTemplateId, [&](CDialog& d) { driver.Click(d, IDOK); });
  ASSERT_TRUE(page.FireElementEvent("ObjectivePLSDA", "click"));
  const std::string summary = page.GetElementHtml("ObjectiveSummary").GetString();
  EXPECT_EQ(QualitativeSummaryXCount(summary), 8) << summary;
  EXPECT_NE(summary.find("objective = <strong>OPLS-DA</strong>"), std::string::npos) << summary;
  page.SetElementValue("DestinationFolderEdit", (folder + "/out").c_str());
  page.SetElementValue("ProjectNameEdit", "two");
  ASSERT_TRUE(page.OnCreateProject()) << (driver.MessageBoxes().empty() ? "" : driver.MessageBoxes().back().text);
  const std::string path = folder + "/out/two.otp";
  {
    OzmiraProject project(false);
    ASSERT_TRUE(project.Open(path.c_str()));
    std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetModelTypeName(), "OPLS-DA");
    EXPECT_EQ(model->GetNumXVariables(), 8);
    project.Close();
  }
  const RunResult report = Ozmira({"/u", path, "/r", "out/two.html", "/hide"});
  ASSERT_EQ(report.status, 0) << report.err;
  std::ifstream in(folder + "/out/two.html", std::ios::binary);
  const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(QualitativeReportRow(html, "Group names"), "Class (A, B)");
  EXPECT_EQ(QualitativeReportRow(html, "X variables"), "8");
}

}  // namespace
