// The default report of every kind of model, each project made by the
// create-project page from the example table (the batch model from its
// own project file): every numeric placeholder of the page holds the value
// of the model's record, within its range, and no page holds a missing
// value or an unset number.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/dialogs/OzmiraVariableSelection.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/projectcreation/CreateProjectView.h"
#include "app/report/OzmiraReportHelper.h"
#include "app/templates/TemplateNames.h"
#include "app/tests/projectcreation/GroupQuestion.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "app/tests/projectdata/BatchPLSProject.h"
#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "model/info/ModelInfo.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/headless/Driver.h"
#include "project/core/NCProject.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/PlaceholderItem.h"

namespace {

namespace fs = std::filesystem;

const std::string kSourceRoot = fs::path(OZ_TEST_DATA_DIR).parent_path().parent_path().parent_path().string();
const std::string kIrisTable = kSourceRoot + "/examples/iris.csv";

// The filled placeholders of a page: id and contents, in page order.
std::vector<std::pair<std::string, std::string>> Placeholders(const std::string& html) {
  std::vector<std::pair<std::string, std::string>> found;
  const std::regex span("<span class=\"OvUpdatedPlaceholder\" placeholderid=\"([^\"]+)\"[^>]*>(.*?)</span>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), span); it != std::sregex_iterator(); ++it)
    found.emplace_back((*it)[1], (*it)[2]);
  return found;
}

// The number of a "93%" text; false for any other text.
bool PercentOf(const std::string& text, double& value) {
  static const std::regex percent("(-?[0-9]+)%");
  std::smatch m;
  if (!std::regex_match(text, m, percent)) return false;
  value = std::atof(m[1].str().c_str());
  return true;
}

// What the model's record holds, and what the page must show for it.
struct Record {
  int type = 0;
  int components = 0;  // all of them, orthogonal ones included
  double r2x = -99, r2y = -99, q2 = -99;
  int observations = 0, xVariables = 0, yVariables = 0, classes = 0, batches = 0;
};

Record ReadRecord(OzmiraProject& project) {
  Record record;
  std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
  std::unique_ptr<ModelInfo> info(project.GetProject()->GetModelInfo(model->GetModelNumber()));
  record.type = model->GetModelType(false);
  const int a = info->SizeComponents();
  record.components = info->SizePredictiveComponents() + info->SizeXSideOrthogonalComponents() +
                      info->SizeYSideOrthogonalComponents();
  record.r2x = info->GetR2XCum(a);
  record.r2y = info->GetR2YCum(a);
  record.q2 = a >= 1 && a <= info->q2Cum.Size() ? info->q2Cum[a] : -99;
  record.observations = info->numObservations;
  record.xVariables = model->GetNumXVariables();
  record.yVariables = info->numYColumns;
  record.batches = model->GetNumBatches();
  if (record.type >= 80 && record.type <= 95) record.classes = static_cast<int>(model->GetClasses(false).size());
  return record;
}

// The page's placeholders against the record: counts equal, fits and
// predictive abilities truncated percentages of the record's values (at
// most 100 %), the noise level its rounded percentage (at least 0 %), and
// no text a missing value or an unset number became.
void ExpectPageHoldsTheRecord(const std::string& html, const Record& record, OzmiraProject& project) {
  const bool hasY = (record.type & 0xF) == 2 || (record.type & 0xF) == 4 || (record.type & 0xF) == 8;
  const bool yFit = record.type == 2 || record.type == 4 || record.type == 82;
  const auto placeholders = Placeholders(html);
  ASSERT_FALSE(placeholders.empty()) << html;
  const std::map<std::string, int> counts = {
      {"ModelNumComponents", record.components},
      {"ModelNumObservations", record.observations},
      {"ModelNumXVariables", record.xVariables},
      {"DatasetNumObservations", project.GetNumObservations()},
      {"NumGroups", record.classes},
      {"ModelNumExcludedObservations", project.GetNumObservations() - record.observations},
      {"DatasetNumBatches", project.GetNumBatches()},
      {"ModelNumBatches", record.batches},
      {"ModelNumExcludedBatches", project.GetNumBatches() - record.batches},
  };
  int checked = 0;
  for (const auto& [id, text] : placeholders) {
    SCOPED_TRACE(id + " = " + text);
    if (const auto count = counts.find(id); count != counts.end()) {
      EXPECT_EQ(text, std::to_string(count->second));
      ++checked;
      continue;
    }
    double shown = 0;
    const auto expectTruncated = [&](double value) {
      ASSERT_TRUE(PercentOf(text, shown));
      EXPECT_GE(value, -1.0);
      EXPECT_LE(value, 1.0);
      EXPECT_LE(shown, 100.0);
      EXPECT_LE(shown, value * 100.0 + 1e-3);
      EXPECT_GT(shown, value * 100.0 - 1.0);
      ++checked;
    };
    if (id == "R2XCum") expectTruncated(record.r2x);
    // The fit over Y and the predictive ability: only a model with Y has
    // them to show.
    if (id == "R2YCum" || id == "Q2Cum") {
      if (!hasY) {
        EXPECT_EQ(text, OzmiraReportHelper::kNotAvailable);
        ++checked;
      } else {
        expectTruncated(id == "R2YCum" ? record.r2y : std::max(0.0, record.q2));
      }
    }
    if (id == "NoiseLevel") {
      ASSERT_TRUE(PercentOf(text, shown));
      const double r = yFit ? record.r2y : record.r2x;
      const double noise = (1.0 - std::sqrt(std::max(record.q2, 0.1) * r)) * 100.0;
      EXPECT_GE(shown, 0.0);
      EXPECT_NEAR(shown, noise, 0.5 + 1e-3);
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
  // Every quality value, whether the default page shows it or not.
  const auto value = [](const char* id) {
    PlaceholderItem item(id, "", id, "");
    return std::string(OzmiraReportHelper::Instance()->OnUpdatePlaceholder(item).GetString());
  };
  const auto truncated = [](double fraction) { return std::to_string(static_cast<int>(fraction * 100.0)) + "%"; };
  EXPECT_EQ(value("R2XCum"), truncated(record.r2x));
  EXPECT_EQ(value("R2YCum"), hasY ? truncated(record.r2y) : std::string(OzmiraReportHelper::kNotAvailable));
  // A model that was not cross-validated keeps no predictive ability: its
  // missing value shows as not available, in the noise level too.
  const bool q2Missing = record.q2 == -99;
  EXPECT_EQ(value("Q2Cum"), hasY && !q2Missing ? truncated(std::max(0.0, record.q2))
                                              : std::string(OzmiraReportHelper::kNotAvailable));
  const double r = yFit ? record.r2y : record.r2x;
  EXPECT_EQ(value("NoiseLevel"),
            q2Missing ? std::string(OzmiraReportHelper::kNotAvailable)
                      : std::to_string(static_cast<int>((1.0 - std::sqrt(std::max(record.q2, 0.1) * r)) * 100.0 + 0.5)) +
                            "%");
  for (const char* marker : {"-99", "-9900", "2147483648", "nan", "inf%"}) {
    for (const auto& [id, text] : placeholders)
      EXPECT_EQ(text.find(marker), std::string::npos) << id << " = " << text;
  }
  EXPECT_EQ(html.find("-2147483648"), std::string::npos);
  EXPECT_EQ(html.find("class=\"OvPlaceholder\""), std::string::npos) << "every placeholder is filled";
}

// The default report page of the current project's model, filled.
std::string DefaultReport(OzmiraProject& project) {
  std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
  const int type = model->GetModelType(false);
  const int id = type < 2 || type > 88 ? 147 : GetDefaultTemplateResourceId(model->IsBatchModel(), type);
  return GenerateReportUtilities::UpdateTemplate(std::to_string(id).c_str(), OzmiraReportHelper::Instance())
      .GetString();
}

// The "Noise level per response" rows: name and range.
std::map<std::string, double> NoiseRanges(const std::string& html) {
  std::map<std::string, double> ranges;
  const std::regex row("<tr>\\s*<td class=.ovtdc.>([^<]+)</td>\\s*<td class=.ovtdc. style=.text-align: right.>([^<]+)</td>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator(); ++it)
    ranges[(*it)[1]] = std::atof((*it)[2].str().c_str());
  return ranges;
}

// Largest minus smallest value of each column of a CSV file, by header.
std::map<std::string, double> ColumnRanges(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> names;
  {
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) names.push_back(cell);
  }
  std::map<std::string, std::pair<double, double>> bounds;
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    std::string cell;
    for (size_t k = 0; k < names.size() && std::getline(cells, cell, ','); ++k) {
      char* end = nullptr;
      const double v = std::strtod(cell.c_str(), &end);
      if (end == cell.c_str()) continue;
      auto [at, fresh] = bounds.emplace(names[k], std::make_pair(v, v));
      at->second.first = std::max(at->second.first, v);
      at->second.second = std::min(at->second.second, v);
    }
  }
  std::map<std::string, double> ranges;
  for (const auto& [name, b] : bounds) ranges[name] = b.first - b.second;
  return ranges;
}

class DefaultReportValuesTest : public projectobjecttest::ProjectFolderTest {
public:
  void TearDown() override {
    Close();
    ProjectFolderTest::TearDown();
  }

  void Close() {
    if (!open) return;
    InstallCurrentObjectHooks(folderHooks);
    project.Close();
    open = false;
  }

  // The Y question answered with these columns.
  void AnswerY(std::vector<std::string> names) {
    driver.ScriptModal(GuiDialogIds::kSelectItems, [this, names](CDialog& d) {
      auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
      for (int i = 0; i < list.GetItemCount(); ++i)
        for (const std::string& name : names)
          if (name == list.GetItemText(i, 0).GetString()) driver.ClickListCheckBox(list, i);
      driver.Click(d, IDOK);
    });
  }
  // The group question answered with this column.
  void AnswerGroups(const char* column) { projectcreationtest::AnswerGroupQuestion(driver, column); }

  // The page's project of the data file after the objective's click,
  // opened as the current project.
  void MakeWithThePage(const std::string& data, const char* objective, const char* name) {
    CreateProjectView page{nullptr};
    ASSERT_TRUE(page.LoadPage());
    ASSERT_TRUE(page.LoadInputFiles({CString(data.c_str())}, -1, 0));
    ASSERT_TRUE(page.FireElementEvent(objective, "click"));
    ASSERT_EQ(page.m_selectedObjective, objective);
    page.SetElementValue("DestinationFolderEdit", folder.c_str());
    page.SetElementValue("ProjectNameEdit", name);
    ASSERT_TRUE(page.OnCreateProject()) << (projectobjecttest::MessageBoxTexts().empty()
                                                ? std::string()
                                                : std::string(projectobjecttest::MessageBoxTexts().back()));
    ASSERT_TRUE(project.Open(page.GetCreatedProjectPath()));
    open = true;
    folderHooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    CurrentObjectHooks hooks = folderHooks;
    hooks.getCurrentProject = [this](bool secondary) { return secondary ? nullptr : (open ? &project : nullptr); };
    InstallCurrentObjectHooks(hooks);
  }

  ui::test::Driver driver;
  OzmiraProject project{false};
  bool open = false;
  CurrentObjectHooks folderHooks;
};

TEST_F(DefaultReportValuesTest, EveryObjectivesReportHoldsItsModelsValues) {
  // The versicolor and virginica flowers alone: two classes.
  const std::string two = PathOf("two.csv");
  {
    std::ifstream in(kIrisTable);
    std::ofstream out(two);
    std::string line;
    std::getline(in, line);
    out << line << "\n";
    while (std::getline(in, line))
      if (line.find(",setosa") == std::string::npos) out << line << "\n";
  }
  const struct {
    const char* name;
    std::string data;
    const char* objective;
    std::function<void(DefaultReportValuesTest&)> answer;
    int type;
    std::vector<std::string> responses;  // rows of the noise level table
  } cases[] = {
      {"pca", kIrisTable, "ObjectivePCA", [](DefaultReportValuesTest&) {}, 17, {}},
      {"pls", kIrisTable, "ObjectivePLS", [](DefaultReportValuesTest& t) { t.AnswerY({"Petal.Length", "Petal.Width"}); },
       2, {"Petal.Length", "Petal.Width"}},
      // One response with OPLS: the two-block (OPLS/O2PLS) engine, type 8,
      // with predictive and orthogonal components; the program opens no
      // O2PLS model of several responses.
      {"opls", kIrisTable, "ObjectivePLS", [](DefaultReportValuesTest& t) { t.AnswerY({"Petal.Width"}); }, 8,
       {"Petal.Width"}},
      {"plsda", kIrisTable, "ObjectivePLSDA", [](DefaultReportValuesTest& t) { t.AnswerGroups("Species"); }, 82, {}},
      {"oplsda", two, "ObjectivePLSDA", [](DefaultReportValuesTest& t) { t.AnswerGroups("Species"); }, 88, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.answer(*this);
    ASSERT_NO_FATAL_FAILURE(MakeWithThePage(c.data, c.objective, c.name));
    const Record record = ReadRecord(project);
    EXPECT_EQ(record.type, c.type);
    const std::string html = DefaultReport(project);
    ASSERT_NO_FATAL_FAILURE(ExpectPageHoldsTheRecord(html, record, project));

    // The range of each response is that of its column in the file.
    const std::map<std::string, double> data = ColumnRanges(c.data);
    const std::map<std::string, double> shown = NoiseRanges(html);
    for (const std::string& response : c.responses) {
      ASSERT_TRUE(shown.count(response)) << response << html;
      EXPECT_NEAR(shown.at(response), data.at(response), 1e-5) << response;
      EXPECT_GT(shown.at(response), 0.0);
    }
    Close();
  }
}

class BatchDefaultReportTest : public linnerudtest::BatchPLSProjectTest {
protected:
  ui::test::Driver driver;
};

TEST_F(BatchDefaultReportTest, TheBatchReportHoldsItsModelsValues) {
  const std::string html = DefaultReport(project);
  const Record record = ReadRecord(project);
  ASSERT_NO_FATAL_FAILURE(ExpectPageHoldsTheRecord(html, record, project));
  // The phase table's row: the model's components and its R2X(cum).
  const std::regex row("<strong>[^<]+</strong></td><td class=.ovtdc2. style=.text-align: right.>([0-9]+)</td><td "
                       "class=.ovtdc2. style=.text-align: right.>([^<]+)</td>");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(html, m, row)) << html;
  EXPECT_EQ(m[1].str(), std::to_string(record.components));
  char r2x[32];
  std::snprintf(r2x, sizeof r2x, "%.4g", record.r2x);
  EXPECT_EQ(m[2].str(), r2x);
  EXPECT_LE(std::atof(r2x), 1.0);
}

}  // namespace
