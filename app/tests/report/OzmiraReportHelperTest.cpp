// The report helper on a PLS model of the linnerud data (three Y
// variables) with extra prediction sets: plot pictures (single and looped),
// favourites that cannot be read, conditional sections over prediction
// sets and Y variables, and the noise-level and percentage texts against
// numbers computed with numpy (reference/report_values.py).
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/project/OzmiraModel.h"
#include "app/report/OzmiraReportHelper.h"
#include "app/tests/projectdata/BatchPLSProject.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "model/batch/NCBatchModel.h"
#include "app/core/CurrentObjects.h"
#include "dataset/batch/BatchLevelInfo.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "model/project/ModelChangeInfo.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/PlaceholderItem.h"

namespace {

using linnerudtest::LinnerudParts;

std::vector<std::string> ReferenceLines(const std::string& kind) {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/report_values_reference.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(kind + " ", 0) == 0) lines.push_back(line.substr(kind.size() + 1));
  return lines;
}

TEST(ReportTexts, NoiseLevelAndPercentagesMatchTheIndependentFormula) {
  const std::vector<std::string> cases = ReferenceLines("noise");
  ASSERT_FALSE(cases.empty());
  for (const std::string& line : cases) {
    std::istringstream in(line);
    double r = 0, q = 0;
    std::string expected;
    in >> r >> q >> expected;
    EXPECT_EQ(std::string(FormatNoiseLevel(2, r, q).GetString()), expected) << line;
  }
  EXPECT_EQ(std::string(FormatNoiseLevel(0, 0.81, 0.5).GetString()), "<strong>N/A</strong>");
  // Truncated, not rounded.
  EXPECT_EQ(std::string(FormatReportPercent(0.999).GetString()), "99%");
  EXPECT_EQ(std::string(FormatReportPercent(0.958).GetString()), "95%");
}

TEST(ReportTexts, PercentagesOfStoredFractions) {
  const struct {
    double fraction;
    PercentRounding rounding;
    const char* text;
  } cases[] = {
      {0.93785, PercentRounding::Truncate, "93%"},
      // A float's 0.94 is a hair below it: still 94 per cent.
      {static_cast<double>(0.94f), PercentRounding::Truncate, "94%"},
      {static_cast<double>(0.29f), PercentRounding::Truncate, "29%"},
      {1.0, PercentRounding::Truncate, "100%"},
      {0.0, PercentRounding::Truncate, "0%"},
      {-0.057, PercentRounding::Truncate, "-5%"},
      {0.0349, PercentRounding::Round, "3%"},
      {0.035, PercentRounding::Round, "4%"},
      // No value: the text for one that does not exist, never the marker.
      {-99.0, PercentRounding::Truncate, "<strong>N/A</strong>"},
      {std::nan(""), PercentRounding::Truncate, "<strong>N/A</strong>"},
      {1.0 / 0.0, PercentRounding::Round, "<strong>N/A</strong>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string(FormatReportPercent(c.fraction, c.rounding).GetString()), c.text) << c.fraction;
  // A missing fit or predictive ability has no noise level.
  EXPECT_EQ(std::string(FormatNoiseLevel(1, -99.0, 0.5).GetString()), "<strong>N/A</strong>");
  EXPECT_EQ(std::string(FormatNoiseLevel(1, 0.8, -99.0).GetString()), "<strong>N/A</strong>");
}

TEST(ReportTexts, PredictionSetIsTheWholeNumberAfterTheEqualsSign) {
  const struct {
    const char* properties;
    int set;
  } cases[] = {{"Predictions=2", 2}, {"Predictions=12", 12}, {"Predictions=104", 104},
               {"Predictions=", -1}, {"", -1},                {"Predictions=x", -1}};
  for (const auto& c : cases) EXPECT_EQ(PredictionSetOfProperties(c.properties), c.set) << c.properties;
}

// Rows 1 to 5 of linnerud; rows 4 and 5 with many chin-ups, few sit-ups
// and many jumps, far off the plane the model spans.
std::unique_ptr<DatasetComponents> OutlierParts() {
  const auto reference = linnerudtest::Reference();
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int i = 1; i <= 5; ++i) {
    ids.push_back({CString(("o" + std::to_string(i)).c_str())});
    std::vector<float> row;
    for (double v : reference.at("LINNERUD_X")[i - 1]) row.push_back(static_cast<float>(v));
    for (double v : reference.at("LINNERUD_Y")[i - 1]) row.push_back(static_cast<float>(v));
    if (i >= 4) {
      row[0] = 40.0f;
      row[1] = 5.0f;
      row[2] = 400.0f;
    }
    values.push_back(row);
  }
  auto parts = projecttest::Parts(
      "Outliers", {{"Chins", {}}, {"Situps", {}}, {"Jumps", {}}, {"Weight", {}}, {"Waist", {}}, {"Pulse", {}}}, ids,
      values);
  for (int k = 3; k < 6; ++k) (*parts->variables)[k]->SetVariableBlock(VariableInfo::YIncluded);
  return parts;
}

// Linnerud with, after its two sets, an "Outliers" set (position 4) of three
// training rows and two rows whose exercises contradict each other, and
// sets up to position 12, whose last set has three observations.
class ReportHelperTest : public linnerudtest::WrittenProjectTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWritten("linnerud.otp", [this](NCProject& nc) { Fill(nc); }));
    helper = OzmiraReportHelper::Instance();
  }

  void AddSet(NCProject& nc, std::unique_ptr<DatasetComponents> parts) {
    projecttest::DataSetHold created(nc.CreateDataset(parts.get(), false));
    ASSERT_NE(created.Get(), nullptr);
  }

  void Fill(NCProject& nc) {
    auto parts = LinnerudParts("Linnerud", 1, 20);
    projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    ASSERT_EQ(projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::PLSModel), 1);
    {
      ProjectionModel* model = nc.GetModel(1);
      ASSERT_NE(model, nullptr);
      auto* onion = dynamic_cast<OnionModel*>(model);
      ASSERT_NE(onion, nullptr);
      for (int a = 1; a <= 2; ++a) ASSERT_TRUE(onion->NextComponent(nullptr, true, false)) << a;
      nc.ComponentsChanged(1);
      model->DecrementUseCount();
    }
    for (int n = 2; n <= 3; ++n) AddSet(nc, LinnerudParts(("Set" + std::to_string(n)).c_str(), 5 * n - 9, 5 * n - 5));
    AddSet(nc, OutlierParts());
    for (int n = 5; n <= 12; ++n)
      AddSet(nc, LinnerudParts(("Set" + std::to_string(n)).c_str(), 1, n == 12 ? 3 : 5));
    nc.SetActiveModel(1, false);
  }

  std::string Update(const char* id, const char* data, EPlaceholderType type = Standard,
                     const char* contents = "", const char* properties = "") {
    PlaceholderItem item(id, "", id, data);
    item.SetType(type);
    item.SetContents(contents);
    item.SetProperties(properties);
    return helper->OnUpdatePlaceholder(item).GetString();
  }

  static std::vector<std::string> Images(const std::string& html) {
    std::vector<std::string> paths;
    const std::regex img("<img src='([^']*)'[^>]*/></img>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), img); it != std::sregex_iterator(); ++it)
      paths.push_back((*it)[1]);
    return paths;
  }

  ui::test::Driver driver;
  OzmiraReportHelper* helper = nullptr;
};

TEST_F(ReportHelperTest, TheOutlierFixtureHasTwoOfFiveBeyondTheCriticalDistance) {
  // Two copies, numbered with the observations' own places in the set.
  const std::string html = Update("", "[DModXPS+] > [DCrit]", Conditional, "<p>iObs/iObs1</p>", "Predictions=4");
  EXPECT_EQ(html, "<p>4/3</p><p>5/4</p>");
  // Marks side by side, each read whole.
  EXPECT_EQ(Update("", "[DModXPS+] > [DCrit]", Conditional, "iObsiObs1-iObs1iObs ", "Predictions=4"),
            "43-34 54-45 ");
}

TEST_F(ReportHelperTest, ConditionalSectionsRepeatOverTheChosenSetOrTheResponses) {
  const struct {
    const char* condition;
    const char* properties;
    const char* expected;
  } cases[] = {
      // Set 12 has three observations: the section runs over those, not
      // over set 2 (the last digit) nor over dataset 1's twenty.
      {"[DModXPS+] > -1", "Predictions=12", "[1][2][3]"},
      {"[DModXPS+] > -1", "Predictions=2", "[1][2][3][4][5]"},
      // An index beyond the set stands for its last observation; once.
      {"[DModXPS+(7)] > -1", "Predictions=4", "[5]"},
      // Repeated per observation, the text takes the observation of the
      // last distance term: a fixed one after the repeated one holds it.
      {"[DModXPS+] > -1 && [DModXPS+(1)] > -1", "Predictions=12", "[2][2][2]"},
      {"[DModXPS+(1)] > -1 && [DModXPS+] > -1", "Predictions=12", "[1][2][3]"},
      // Per Y variable: no distance sets the observation.
      {"[NumYVariables] > 1", "", "[1][1][1]"},
      {"[NumYVariables] > 3", "", ""},
      {"[NumYVariables] >", "", ""},
      // A set the project does not have: the section cannot be computed.
      {"[DModXPS+] > -1", "Predictions=99", "<strong>N/A</strong>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Update("", c.condition, Conditional, "[iObs]", c.properties), c.expected)
        << c.condition << " " << c.properties;
}

// Linnerud's twenty rows over and over, a little apart each time: a set of
// 40,000 observations.
std::unique_ptr<DatasetComponents> LongParts() {
  const auto reference = linnerudtest::Reference();
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int i = 0; i < 40000; ++i) {
    ids.push_back({CString(("l" + std::to_string(i + 1)).c_str())});
    std::vector<float> row;
    for (double v : reference.at("LINNERUD_X")[i % 20]) row.push_back(static_cast<float>(v + (i % 7) * 0.25));
    for (double v : reference.at("LINNERUD_Y")[i % 20]) row.push_back(static_cast<float>(v));
    values.push_back(row);
  }
  auto parts = projecttest::Parts(
      "Long", {{"Chins", {}}, {"Situps", {}}, {"Jumps", {}}, {"Weight", {}}, {"Waist", {}}, {"Pulse", {}}}, ids, values);
  for (int k = 3; k < 6; ++k) (*parts->variables)[k]->SetVariableBlock(VariableInfo::YIncluded);
  return parts;
}

// The fixture's sets and the long one at position 13.
class LongSetReportHelperTest : public ReportHelperTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWritten("linnerud.otp", [this](NCProject& nc) {
      Fill(nc);
      AddSet(nc, LongParts());
    }));
    helper = OzmiraReportHelper::Instance();
  }
};

TEST_F(LongSetReportHelperTest, ALongSetsSectionHoldsEveryObservationInItsOrder) {
  // The observations are evaluated by runs, each with its own copy of the
  // condition: every copy of the text, in the set's order, with the
  // distances of its own observation or of the fixed one.
  std::string every, fixed;
  for (int i = 1; i <= 40000; ++i) every += "[" + std::to_string(i) + "]";
  for (int i = 1; i <= 40000; ++i) fixed += "[2]";
  EXPECT_TRUE(Update("", "[DModXPS+] > -1", Conditional, "[iObs]", "Predictions=13") == every);
  EXPECT_TRUE(Update("", "[DModXPS+] > -1 && [DModXPS+(1)] > -1", Conditional, "[iObs]", "Predictions=13") == fixed);
  EXPECT_EQ(Update("", "[DModXPS+] < -1", Conditional, "[iObs]", "Predictions=13"), "");
}

TEST_F(ReportHelperTest, LoopOverTheResponsesGivesOnePicturePerResponse) {
  const std::string html = Update(
      "OvFavourite",
      "<Plot PlotUniqueID='4' LoopOver='YVariables'> <Group> <Series Name='t' component1='2'/> "
      "<XAxisSeries Name='t' component1='1'/> </Group></Plot>");
  const std::vector<std::string> images = Images(html);
  ASSERT_EQ(images.size(), 3u) << html;
  EXPECT_EQ(std::set<std::string>(images.begin(), images.end()).size(), 3u);
  for (const std::string& path : images) {
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(helper->GetFilesDir().GetString()));
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << path;
  }
  // Without a loop: one picture.
  EXPECT_EQ(Images(Update("OvFavourite", "<Plot PlotUniqueID='4'> <Group> <Series Name='t' component1='1'/> "
                                         "</Group></Plot>"))
                .size(),
            1u);
}

TEST_F(ReportHelperTest, FavouritesThatCannotBeReadGiveTheirFixedTexts) {
  EXPECT_EQ(Update("OvFavourite", "<Plot PlotUniqueID='4'><Group>"), "");
  EXPECT_EQ(Update("OvFavourite", "<Table/>"), "");
  EXPECT_EQ(Update("OvFavourite", "<Plot PlotUniqueID='4'> <Group> <Series Name='NoSuchVector' component1='1'/> "
                                  "</Group></Plot>"),
            OzmiraReportHelper::kPlotFailure);
  EXPECT_EQ(Update("OvFavourite", "<Plot3D PlotUniqueID='4'/>"), OzmiraReportHelper::kPlotFailure);

  PlaceholderItem item("", "", "OvFavourite", "<Table/>");
  EXPECT_EQ(std::string(helper->OnResetPlaceholder(item).GetString()), "Plot Placeholder");
  item.SetData("<Plot Type='Scores plot'/>");
  EXPECT_EQ(std::string(helper->OnResetPlaceholder(item).GetString()), "Scores plot");
}

TEST_F(ReportHelperTest, OneBadPlaceholderLeavesTheRestOfThePageFilled) {
  const std::string page = PathOf("page.htm");
  std::ofstream(page) << "<html><body><p>Observations: <span class=\"OvPlaceholder\" "
                         "placeholderid=\"DatasetNumObservations\"></span></p><div><span class=\"OvPlaceholder\" "
                         "data=\"<Plot PlotUniqueID='4'> <Group> <Series Name='NoSuchVector' component1='1'/> "
                         "</Group></Plot>\"></span></div><p>Responses: <span class=\"OvPlaceholder\" "
                         "placeholderid=\"ModelYVariableNames\"></span> (<span class=\"OvPlaceholder\" "
                         "placeholderid=\"ModelNumYVariables\"></span>)</p></body></html>";
  const std::string html = GenerateReportUtilities::UpdateTemplate(page.c_str(), helper).GetString();
  EXPECT_NE(html.find("Observations: <span class=\"OvUpdatedPlaceholder\" placeholderid=\"DatasetNumObservations\" "
                      "atomicselection=\"true\">20</span>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("The plot could not be opened"), std::string::npos) << html;
  EXPECT_NE(html.find(">Weight, Waist, Pulse</span> (<span"), std::string::npos) << html;
  EXPECT_NE(html.find(">3</span>)"), std::string::npos) << html;
  EXPECT_EQ(html.find("class=\"OvPlaceholder\""), std::string::npos) << html;
}

// The Report tab's check list sets the project's active prediction sets;
// a plot of the page that stores no sets of its own (the shipped
// templates' scores and distance plots) shows the workset and those sets:
// checking a set changes the page's picture, unchecking it gives the
// workset's picture again.
TEST_F(ReportHelperTest, APlotOfThePageFollowsTheActivePredictionSets) {
  const std::string page = PathOf("sets.htm");
  std::ofstream(page) << "<html><body><div><span class=\"OvPlaceholder\" data=\"<Plot PlotUniqueID='4'><Group>"
                         "<Series Name='t' component1='2'/><XAxisSeries Name='t' component1='1'/></Group></Plot>\">"
                         "</span></div></body></html>";
  auto generate = [&](const std::vector<int>& sets) {
    project.SetActivePredictionSets(sets);
    const std::string html = GenerateReportUtilities::UpdateTemplate(page.c_str(), helper).GetString();
    // The page names its picture by a file URL.
    const std::regex img("<img src=\"([^\"]*)\"");
    std::smatch found;
    if (!std::regex_search(html, found, img)) return std::string();
    std::string path;
    const std::string url = found[1];
    for (std::size_t i = 0; i < url.size(); ++i) {
      if (url[i] == '%' && i + 2 < url.size()) {
        path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        path += url[i];
      }
    }
    std::ifstream in(path, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The picture's pixels above its footer: the footer names the time the
    // picture was drawn, which moves on between two pictures of one plot.
    cairo_surface_t* image = OvDecodePng(png.data(), png.size());
    if (image == nullptr) return std::string();
    const int stride = cairo_image_surface_get_stride(image);
    const int rows = std::max(0, cairo_image_surface_get_height(image) - 24);
    const auto* pixels = reinterpret_cast<const char*>(cairo_image_surface_get_data(image));
    std::string plot(pixels, pixels + static_cast<std::size_t>(stride) * rows);
    cairo_surface_destroy(image);
    return plot;
  };
  const std::string workset = generate({0});
  const std::string withSet2 = generate({0, 2});
  const std::string again = generate({0});
  ASSERT_FALSE(workset.empty());
  ASSERT_FALSE(withSet2.empty());
  EXPECT_TRUE(withSet2 != workset) << "the scores picture shows the workset alone";
  EXPECT_TRUE(again == workset) << "unchecked, the set stays in the picture";
}

TEST_F(ReportHelperTest, NamedValuesOfAPLSModel) {
  const struct {
    const char* id;
    const char* expected;
  } cases[] = {{"ModelNumComponents", "2"}, {"ModelNumYVariables", "3"}, {"ModelNumXVariables", "3"},
               {"ModelType", "PLS"},        {"NumGroups", "0"},          {"GroupNames", ""},
               {"DatasetNumObservations", "20"}, {"DatasetNumMissingValues", "0"}};
  for (const auto& c : cases) EXPECT_EQ(Update(c.id, ""), c.expected) << c.id;
  EXPECT_TRUE(std::regex_match(Update("R2YCum", ""), std::regex("[0-9]{1,2}%")));
  // Terminology ids expand to the current words.
  const std::string words = Update("$(YVariable;pl)", "");
  EXPECT_FALSE(words.empty());
  EXPECT_EQ(words.find("$("), std::string::npos) << words;
  EXPECT_EQ(Update("AnalysisHeader", "").rfind("Investigating Relationships between ", 0), 0u);
  // The values of the prediction value cell come from the chosen set's own
  // observations; an index past the end stands for the last one.
  const std::string last = Update("PredictionValueDModXPS+", "-1", Standard, "", "Predictions=4");
  const std::string fifth = Update("PredictionValueDModXPS+", "4", Standard, "", "Predictions=4");
  EXPECT_EQ(last, fifth);
  EXPECT_NE(last, Update("PredictionValueDModXPS+", "0", Standard, "", "Predictions=4"));
  // A sub-template is the body of its page; one the model has no use for
  // is empty.
  PlaceholderItem header("", "", "Header", "");
  header.SetType(Template);
  EXPECT_NE(std::string(helper->InsertSubTemplate(header).GetString()).find("placeholderid=\"AnalysisHeader\""),
            std::string::npos);
  PlaceholderItem splot("", "", "SPlotSection", "");
  splot.SetType(Template);
  EXPECT_EQ(std::string(helper->InsertSubTemplate(splot).GetString()), "");
}

// A model made with an OPLS-DA class column counts the dataset without
// that column, which the model added itself.
TEST_F(ReportHelperTest, TheDatasetsVariablesLeaveOutTheClassColumnOfAnOPLSDAModel) {
  std::shared_ptr<OzmiraModel> active = project.GetActiveModel();
  ASSERT_TRUE(active);
  const std::string all = Update("DatasetNumVariables", "");
  ASSERT_EQ(all, std::to_string(project.GetNumVariables()));
  active->oplsdaVariableRead = true;
  const std::string withoutClass = Update("DatasetNumVariables", "");
  active->oplsdaVariableRead = false;
  EXPECT_EQ(withoutClass, std::to_string(project.GetNumVariables() - 1));
}

TEST_F(ReportHelperTest, TheBuiltInPagesOfAPLSModelFillCompletely) {
  // 145 (OPLS) is the PLS page as a sub-template: both give the same report.
  for (const char* id : {"148", "145"}) {
    const std::string html = GenerateReportUtilities::UpdateTemplate(id, helper).GetString();
    EXPECT_EQ(html.find("class=\"OvPlaceholder\""), std::string::npos) << id << html;
    EXPECT_NE(html.find("Investigating Relationships between "), std::string::npos) << id;
    EXPECT_NE(html.find(">R2Y(cum)<"), std::string::npos) << id;
    EXPECT_NE(html.find("<td class=\"ovtdc\">Weight</td>"), std::string::npos) << id << " noise level table";
    EXPECT_EQ(html.find("The plot could not be opened"), std::string::npos) << id;
    const std::regex img("<img src=\"([^\"]+)\"");
    int pictures = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), img); it != std::sregex_iterator(); ++it) {
      // The page's serialiser writes a picture address with its spaces escaped.
      std::string path = (*it)[1].str();
      for (std::size_t at; (at = path.find("%20")) != std::string::npos;) path.replace(at, 3, " ");
      EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
      ++pictures;
    }
    EXPECT_EQ(pictures, 3) << id;
    // The pictures' headers are those of the plot windows the page's plots
    // are (the variable importance and the distance to the model against
    // the point number, as their windows draw them), not the row names of
    // a plot against nothing.
    const std::regex alt("<img [^>]*alt=\"([^\"]*)\"");
    std::vector<std::string> headers;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), alt); it != std::sregex_iterator(); ++it)
      headers.push_back((*it)[1].str());
    EXPECT_EQ(headers, (std::vector<std::string>{"Scores Comp[1] vs. Comp[2]", "Variable Importance",
                                                 "Distance to Model"}))
        << id;
  }
  // Without a spectral filter the pre-processing lines that ask for one
  // are empty.
  EXPECT_EQ(Update("PreprocessingSettings", ""), "");
  EXPECT_EQ(Update("Preprocessing", "IsPreprocessed"), "");
  EXPECT_EQ(Update("ModelExcludedObservations", ""), "");
}

}  // namespace

namespace {

// Three batches of one phase and its batch PLS model of two components.
class BatchReportTest : public linnerudtest::BatchPLSProjectTest {
protected:
  std::string Update(const char* id) {
    PlaceholderItem item(id, "", id, "");
    return OzmiraReportHelper::Instance()->OnUpdatePlaceholder(item).GetString();
  }
  ui::test::Driver driver;
};

TEST_F(BatchReportTest, TheSummaryTablesListThePhaseModelsAndSayThereIsNoBatchLevel) {
  const std::string phases = Update("ObservationLevelSummary");
  ASSERT_EQ(phases.rfind("<table class='ovtable'", 0), 0u) << phases;
  // One data row: the phase's model with its 2 components, 18 observations
  // and 3 X variables, then the file row.
  std::unique_ptr<ModelInfo> info(project.GetProject()->GetModelInfo(model));
  ASSERT_TRUE(info);
  char r2x[32];
  std::snprintf(r2x, sizeof r2x, "%.4g", static_cast<double>(info->GetR2XCum(2)));
  const std::regex row("<tr><td class='ovtdc2'><strong>[^<]+</strong></td><td class='ovtdc2' style='text-align: "
                       "right'>2</td><td class='ovtdc2' style='text-align: right'>" +
                       std::string(r2x) +
                       "</td><td class='ovtdc2' style='text-align: right'>18</td><td class='ovtdc2' "
                       "style='text-align: right'>3</td><td class='ovtdc2'>[^<]*</td></tr>");
  EXPECT_TRUE(std::regex_search(phases, row)) << phases;
  EXPECT_NE(phases.find("<em>File: " + std::string(project.GetFilePath().GetString()) + "</em>"), std::string::npos);
  EXPECT_EQ(phases.substr(phases.size() - 8), "</table>");

  const std::string batchLevel = Update("BatchLevelSummary");
  EXPECT_NE(batchLevel.find("<em>Not using a batch level project.</em>"), std::string::npos) << batchLevel;
  EXPECT_EQ(batchLevel.find("$("), std::string::npos) << "the header's words are expanded";
}

// "BatchLevelType": what the active model recorded when it made the
// connected batch-level project, in a fixed order; nothing when there is no
// connected project or the model made another one.
TEST_F(BatchReportTest, TheBatchLevelTypeNamesThePartsTheConnectedProjectWasMadeOf) {
  EXPECT_EQ(Update("BatchLevelType"), "") << "no connected project";
  const CurrentObjectHooks previous = InstallCurrentObjectHooks(CurrentObjectHooks());
  CurrentObjectHooks hooks = previous;
  // The project stands in for its own batch level: only its number counts.
  hooks.getCurrentProject = [this](bool) { return &project; };
  InstallCurrentObjectHooks(hooks);
  NCProject& nc = *project.GetProject();
  const struct {
    std::vector<BatchLevelComponent::EType> parts;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{BatchLevelComponent::Scores}, "scores"},
      {{BatchLevelComponent::Summary, BatchLevelComponent::Scores}, "scores and summary"},
      {{BatchLevelComponent::Summary, BatchLevelComponent::RawData, BatchLevelComponent::Duration,
        BatchLevelComponent::Scores},
       "scores, raw data and summary"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<ModelInfo> info(nc.GetModelInfo(nc.GetActiveModel()));
    ASSERT_TRUE(info);
    // Another batch level made of scores comes first in the record.
    info->batchLevelProjectIDs.clear();
    info->batchLevelCreationInfos.clear();
    info->batchLevelProjectIDs.push_back(nc.GetProjectID() + 1);
    info->batchLevelCreationInfos.emplace_back();
    info->batchLevelCreationInfos.back().push_back(BatchLevelComponent(BatchLevelComponent::Scores, 1));
    info->batchLevelProjectIDs.push_back(nc.GetProjectID());
    info->batchLevelCreationInfos.emplace_back();
    for (BatchLevelComponent::EType part : c.parts)
      info->batchLevelCreationInfos.back().push_back(BatchLevelComponent(part, 1));
    nc.SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
    EXPECT_EQ(Update("BatchLevelType"), c.text) << c.text;
  }
  InstallCurrentObjectHooks(previous);
}

// "DatasetNumPhases": the phases of the dataset of a batch project. A
// batch-level project opened as the connected one answers as a batch
// project as well, but the phases of its dataset are none of batches: it
// counts none.
TEST_F(BatchReportTest, ThePhasesOfTheDatasetCountOnlyInABatchProjectThatIsNoBatchLevel) {
  const std::string upperPath = PathOf("level.otp");
  ASSERT_NO_FATAL_FAILURE(linnerudtest::WriteProjectFile(upperPath, folder, [](NCProject& nc) {
    std::vector<std::vector<CString>> rows;
    std::vector<std::vector<float>> values;
    for (int b = 1; b <= 6; ++b) {
      rows.push_back({CString(("B" + std::to_string(b)).c_str())});
      values.push_back({static_cast<float>(b), static_cast<float>(b * b % 5), static_cast<float>(7 - b % 3)});
    }
    auto parts = projecttest::Parts("Batch level", {{"v1", {}}, {"v2", {}}, {"v3", {}}}, rows, values);
    projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    const int pca = projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::PCA_X);
    ASSERT_GT(pca, 0);
    ASSERT_NO_FATAL_FAILURE(linnerudtest::FitComponents(nc, pca, 1));
    nc.SetActiveModel(pca, false);
    nc.SetConnectedProjectPathAndID(7u, "batches.otp", 1);
  }));
  OzmiraProject upper(true);
  ASSERT_EQ(projectobjecttest::RaisedText([&] { ASSERT_TRUE(upper.Open(upperPath.c_str())); }), "(no error)");
  ASSERT_TRUE(upper.GetProject()->IsUpperLevel());
  ASSERT_TRUE(upper.IsBatchProject()) << "a batch level opened as the connected project";

  std::vector<OvPointer<ClassInfo>> phases;
  for (const char* name : {"P1", "P2"}) phases.push_back(OvPointer<ClassInfo>(new ClassInfo(name)));
  const CurrentObjectHooks previous = InstallCurrentObjectHooks(CurrentObjectHooks());
  const struct {
    const char* name;
    OzmiraProject* shown;
    const char* phases;
  } cases[] = {
      {"batch project", &project, "2"},
      {"batch-level project", &upper, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NCDataSet* primary = c.shown->GetPrimaryDataSet();
    ASSERT_NE(primary, nullptr);
    primary->SetPhaseInfoVector(&phases);
    CurrentObjectHooks hooks = previous;
    OzmiraProject* shown = c.shown;
    hooks.getCurrentProject = [shown](bool) { return shown; };
    InstallCurrentObjectHooks(hooks);
    EXPECT_EQ(Update("DatasetNumPhases"), c.phases);
  }
  InstallCurrentObjectHooks(previous);
  upper.Close();
}

}  // namespace
