// Projects the program makes without a window from examples/iris.csv and a
// template: the scaling the template names in either form (the older
// "Scale" attribute, the newer "Scaling" element) is the one the model is
// fitted with and the one its report and summary name; the report's quality
// values follow the placeholder table (a model without Y shows no R2Y and no
// Q2) and equal numpy's (reference/report_values.py); and the classes a
// group-by column gives follow the group-by's rules, for the model and for a
// prediction set's observations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/lists/ColumnModels.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/tests/core/ProgramFolderTest.h"

namespace template_road_test {
namespace {

namespace fs = std::filesystem;
using namespace programrunner;

const std::string kSource = fs::path(OZ_TEST_DATA_DIR).parent_path().parent_path().parent_path().string();
const std::string kIris = kSource + "/examples/iris.csv";

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A template: the model settings' attributes and children, and a page that
// shows the quality values and the scaling.
std::string Template(const std::string& attributes, const std::string& variables, const std::string& children) {
  std::string page =
      "<html><head><title>t</title><!--NOCRYPT<Configuration Version=\"1\"><TemplateSettings Description=\"\" "
      "Application=\"\" IsGeneric=\"0\"/><ProjectSettings><ModelSettings UseOPLS=\"0\" "
      "AutoFitMaxNumComponents=\"-1\"" +
      attributes + "><Variables " + variables + "/>" + children +
      "</ModelSettings></ProjectSettings></Configuration>--></head><body>\n";
  for (const char* id : {"ModelNumComponents", "R2XCum", "R2YCum", "Q2Cum", "NoiseLevel", "Scaling"})
    page += std::string("<p><span class=\"OvPlaceholder\" placeholderid=\"") + id + "\"></span></p>\n";
  return page + "</body></html>\n";
}

// What a filled placeholder holds.
std::string ValueOf(const std::string& html, const std::string& id) {
  const std::regex filled("<span class=\"OvUpdatedPlaceholder\" placeholderid=\"" + id + "\"[^>]*>(.*?)</span>");
  std::smatch match;
  return std::regex_search(html, match, filled) ? match[1].str() : std::string("(missing)");
}

// A "name: value" line of the summary.
std::string SummaryLine(const std::string& summary, const std::string& name) {
  const std::size_t at = summary.find("\n" + name + ": ");
  if (at == std::string::npos) return "(missing)";
  const std::size_t start = at + name.size() + 3;
  return summary.substr(start, summary.find('\n', start) - start);
}

// The reference values of one kind, by component.
std::map<int, double> ReferenceValues(const std::string& kind) {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/report_values_reference.txt");
  std::map<int, double> values;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string tag;
    int a = 0;
    double v = 0;
    if (words >> tag >> a >> v && tag == kind) values[a] = v;
  }
  return values;
}

std::string Percent(double fraction) { return std::to_string(static_cast<int>(fraction * 100.0)) + "%"; }

// The Species column of the table, flower by flower.
std::vector<std::string> Species() {
  std::ifstream in(kIris);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> species;
  while (std::getline(in, line)) species.push_back(line.substr(line.rfind(',') + 1));
  return species;
}

class TemplateRoadTest : public ProgramFolderTest {
protected:
  TemplateRoadTest() : ProgramFolderTest("oztemplateroad") {}
  RunResult Ozmira(const std::vector<std::string>& arguments) { return Run(OZ_OZMIRA_PROGRAM, arguments); }
};

constexpr const char* kParetoElement =
    "<Scaling><Default BaseScale=\"2\" CenterType=\"2\" Modifier=\"1\" Offset=\"-99\" BlockScale=\"0\" "
    "BlockNo=\"0\"/></Scaling>";

TEST_F(TemplateRoadTest, ParetoInEitherFormIsTheModelsScalingAndTheReportFollowsThePlaceholderTable) {
  const struct {
    const char* name;
    std::string attributes, children, responses;
    const char* type;
  } cases[] = {
      {"pca, Scale attribute", " Scale=\"Pareto\"", "", "", "PCA-X"},
      {"pca, Scaling element", "", kParetoElement, "", "PCA-X"},
      {"pls, Scale attribute", " Scale=\"Pareto\"", "", "Petal.Width", "PLS"},
      {"pls, Scaling element", "", kParetoElement, "Petal.Width", "PLS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool hasY = !c.responses.empty();
    WriteFile(folder + "/pareto.oztemplate",
              Template(c.attributes, "Qualitative=\"Species\" ID=\"Flower\" YVariables=\"" + c.responses +
                                         "\" Excluded=\"\"",
                       c.children));
    const RunResult made = Ozmira(
        {"/i", kIris, "/o", "out/pareto.otp", "/a", "pareto.oztemplate", "/r", "out/pareto.html", "/Y", "/hide"});
    ASSERT_EQ(made.status, 0) << made.err;
    const RunResult summary = Run(OZ_PROJECT_SUMMARY_TOOL, {"out/pareto.otp"});
    ASSERT_EQ(summary.status, 0) << summary.err;
    const std::string& s = summary.out;
    EXPECT_EQ(SummaryLine(s, "model").substr(3), c.type) << s;
    // Fitted with Pareto (the X terms), named Pareto by its stored settings.
    EXPECT_EQ(SummaryLine(s, "X scaling"), "Par") << s;
    EXPECT_EQ(SummaryLine(s, "scaling"), "Pareto") << s;

    const std::string html = ReadAll(folder + "/out/pareto.html");
    ASSERT_FALSE(html.empty());
    EXPECT_EQ(ValueOf(html, "Scaling"), "Pareto");
    const int a = std::atoi(SummaryLine(s, "components").c_str());
    ASSERT_GE(a, 1) << s;
    EXPECT_EQ(ValueOf(html, "ModelNumComponents"), std::to_string(a));
    const double r2x = std::stod(SummaryLine(s, "R2X(cum)"));
    const double q2 = std::stod(SummaryLine(s, "Q2(cum)"));
    // numpy's fit of the Pareto-scaled measurements at the model's size.
    const std::map<int, double> r2xReference = ReferenceValues(hasY ? "iris_pareto_pls_r2x" : "iris_pareto_pca_r2x");
    ASSERT_TRUE(r2xReference.count(a)) << a;
    EXPECT_NEAR(r2x, r2xReference.at(a), 2e-4);
    EXPECT_EQ(ValueOf(html, "R2XCum"), Percent(r2x));
    double r = r2x;
    if (hasY) {
      const double r2y = std::stod(SummaryLine(s, "R2Y(cum)"));
      const std::map<int, double> r2yReference = ReferenceValues("iris_pareto_pls_r2y");
      ASSERT_TRUE(r2yReference.count(a)) << a;
      EXPECT_NEAR(r2y, r2yReference.at(a), 2e-4);
      EXPECT_EQ(ValueOf(html, "R2YCum"), Percent(r2y));
      EXPECT_EQ(ValueOf(html, "Q2Cum"), Percent(std::max(0.0, q2)));
      r = r2y;
    } else {
      EXPECT_EQ(ValueOf(html, "R2YCum"), "<strong>N/A</strong>");
      EXPECT_EQ(ValueOf(html, "Q2Cum"), "<strong>N/A</strong>");
    }
    // The noise level reads the cross-validated value of every type.
    const double noise = (1.0 - std::sqrt(std::max(q2, 0.1) * r)) * 100.0 + 0.5;
    EXPECT_EQ(ValueOf(html, "NoiseLevel"), std::to_string(static_cast<int>(noise)) + "%");
  }
}

// The group-by's rules make the classes, from the Species texts: plain, the
// first letter, a named group with a pattern, a default group. A prediction
// set's observations get the model's classes by the same rules, and a text
// that makes no class of the model is in none.
TEST_F(TemplateRoadTest, AGroupByColumnsRulesMakeTheClasses) {
  const std::vector<std::string> species = Species();
  ASSERT_EQ(species.size(), 150u);
  const struct {
    const char* name;
    std::string groupBy;
    std::function<std::string(const std::string&)> rule;
  } cases[] = {
      {"plain", "<GroupBy PrimaryID=\"Species\" StartPos=\"0\" Length=\"-1\"/>",
       [](const std::string& text) { return text; }},
      {"first letter", "<GroupBy PrimaryID=\"Species\" StartPos=\"0\" Length=\"1\"/>",
       [](const std::string& text) { return text.substr(0, 1); }},
      {"pattern v*",
       "<GroupBy PrimaryID=\"Species\" StartPos=\"0\" Length=\"-1\"><Group Name=\"VV\"><Match Expression=\"v*\"/>"
       "</Group></GroupBy>",
       [](const std::string& text) { return text[0] == 'v' ? std::string("VV") : text; }},
      {"default group",
       "<GroupBy PrimaryID=\"Species\" StartPos=\"0\" Length=\"-1\"><Group Name=\"Small\"><Match "
       "Expression=\"setosa\"/></Group><Default Name=\"Large\"/></GroupBy>",
       [](const std::string& text) { return text == "setosa" ? std::string("Small") : std::string("Large"); }},
  };
  // A prediction set of four flowers, the last of a species the table lacks:
  // in no class, but for a default group, which takes it.
  const std::vector<std::string> newSpecies = {"setosa", "versicolor", "virginica", "hybrid"};
  {
    std::string text = "Flower,Sepal.Length,Sepal.Width,Petal.Length,Petal.Width,Species\n";
    for (std::size_t i = 0; i < newSpecies.size(); ++i)
      text += "p" + std::to_string(i + 1) + ",5." + std::to_string(i) + ",3.1,2." + std::to_string(i) + ",0.8," +
              newSpecies[i] + "\n";
    WriteFile(folder + "/new.csv", text);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The classes in order of first appearance, with their sizes.
    std::vector<std::string> names;
    std::map<std::string, int> sizes;
    for (const std::string& text : species) {
      const std::string group = c.rule(text);
      if (!sizes.count(group)) names.push_back(group);
      ++sizes[group];
    }
    std::string expected;
    for (const std::string& name : names)
      expected += std::string(expected.empty() ? " " : ", ") + name + " " + std::to_string(sizes[name]);
    WriteFile(folder + "/groups.oztemplate",
              Template("", "Qualitative=\"Species\" ID=\"Flower\" YVariables=\"\" Excluded=\"\"", c.groupBy));
    const RunResult made = Ozmira({"/i", kIris, "/o", "out/groups.otp", "/a", "groups.oztemplate", "/Y", "/hide"});
    ASSERT_EQ(made.status, 0) << made.err;
    ASSERT_EQ(Ozmira({"/u", "out/groups.otp", "/p", "new.csv", "/hide"}).status, 0);
    const RunResult summary = Run(OZ_PROJECT_SUMMARY_TOOL, {"out/groups.otp"});
    ASSERT_EQ(summary.status, 0) << summary.err;
    EXPECT_EQ(SummaryLine(summary.out, "model"), "M1 PLS-DA") << summary.out;
    EXPECT_EQ(SummaryLine(summary.out, "classes"), expected.substr(1)) << summary.out;

    OzmiraProject project(false);
    ASSERT_TRUE(project.Open((folder + "/out/groups.otp").c_str()));
    std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
    ASSERT_TRUE(model);
    const std::vector<CString> classes = model->GetClasses(false);
    ASSERT_EQ(classes.size(), names.size());
    std::vector<int> wanted;
    for (const std::string& text : newSpecies) {
      const auto at = std::find(names.begin(), names.end(), c.rule(text));
      wanted.push_back(at == names.end() ? 0 : static_cast<int>(at - names.begin()) + 1);
    }
    EXPECT_EQ(DataSourceObservationClasses(project, *model, 2, classes), wanted);
    project.Close();
  }
}

}  // namespace
}  // namespace template_road_test
