// "Exclude and Refit" on the model tests' project: the marked observations
// leave the model, which is fitted again and checked against numpy; a
// refusal leaves the model as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/modeledits/ModelEdits.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "app/projectdata/OzProjectData.h"
#include "app/tests/project/ModelTestSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "platform/win/MessageBox.h"
#include "project/seriestables/ProjectData.h"

namespace {

// Runs the command on plots built in code, with the platform's message box replaced by a function
// that records the text and gives a prepared answer. A test builds a fitted model, sets marks
// where it needs them, calls ExcludeAndRefitMarks and then looks at three things: the recorded
// boxes, the active model and the marks. The recorded texts and the answer live outside the
// fixture, since the handler is a plain function without access to it, so SetUp resets both before
// a test body runs.
std::vector<std::string> excludeBoxes;
int excludeAnswer = IDYES;
int RecordExcludeBox(CWnd*, const char* text, const char*, UINT) {
  excludeBoxes.emplace_back(text);
  return excludeAnswer;
}

// Hands back a raw pointer: a test that reads the data itself wraps it in a unique_ptr, while the
// plots pass it straight to the series. The result of Create is used unchecked, so name must be
// one the registry knows.
OzProjectData* ExcludeRequest(const char* name, int component) {
  OzProjectData* request = OzProjectDataRegistry::Instance().Create(name);
  request->miComponent1 = component;
  return request;
}

class ExcludeAndRefitTest : public modeltest::ProjectFixture {
protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    // The earlier handler is kept so that TearDown can put it back; otherwise later tests in the
    // same program would still answer through RecordExcludeBox.
    previousBox = OvSetMessageBoxHandler(&RecordExcludeBox);
    excludeBoxes.clear();
    // One test switches the answer to IDNO, and the variable outlives that test.
    excludeAnswer = IDYES;
  }
  void TearDown() override {
    OvSetMessageBoxHandler(previousBox);
    ProjectFixture::TearDown();
  }
  // A scores plot t[1] vs t[2] of the work set.
  static std::unique_ptr<OzDataSeries> ScoresPlot() {
    auto series = std::make_unique<OzDataSeries>(OzDataSeries::Scatter, nullptr);
    series->SetXAxisSeries(0, ExcludeRequest("t", 1));
    series->AddSeries(ExcludeRequest("t", 2), 0);
    series->SetPredictions({0});
    return series;
  }
  OvMessageBoxHandler previousBox = nullptr;
};

TEST_F(ExcludeAndRefitTest, TwoMarkedObservationsLeaveTheModelWhichIsFittedAgain) {
  // A failed ASSERT inside Build only returns from Build; the wrapper makes it end this test too,
  // before a missing model is used.
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  ASSERT_EQ(Active()->GetNumObservations(), 16);
  SelectedItems& marks = program->GetMarkedItems();
  int model = 0;
  marks.SetMarkedObservations(0, {3, 8}, model);
  std::unique_ptr<OzDataSeries> series = ScoresPlot();
  // The selection is the plot's own and differs from the marks: 1 and 2 are selected but not
  // marked, 3 is both, 8 is only marked. It has to be empty after the refit.
  series->SetSelection(0, false, {1, 2, 3});

  ExcludeAndRefitMarks(series.get(), false);

  ASSERT_EQ(excludeBoxes, std::vector<std::string>{
                              "Are you sure you want to exclude the marked points and refit the model?"});
  // The active model is asked for again after the command, and two marked observations out of 16
  // leave 14.
  const std::shared_ptr<OzmiraModel> active = Active();
  ASSERT_TRUE(active);
  EXPECT_EQ(active->GetNumObservations(), 14);
  EXPECT_FALSE(marks.HasAnyMarkedObservations());
  EXPECT_TRUE(series->SelectedObservations.empty()) << "the plot shows every observation of the new model";

  // The scores of the refitted model are those of a PCA of the other rows.
  const std::map<std::string, linnerudtest::Rows> reference = [] {
    std::map<std::string, linnerudtest::Rows> out;
    std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/exclude_refit_pca_reference.txt");
    std::string name;
    int rows = 0, columns = 0;
    // Each matrix in the file is a name, its row and column counts, then its values row by row.
    // Reading stops at the first header that can't be read, so a file that doesn't open gives an
    // empty map and reference.at("T") below throws, which fails the test.
    while (in >> name >> rows >> columns) {
      linnerudtest::Rows& m = out[name];
      m.assign(rows, std::vector<double>(columns, 0.0));
      for (auto& row : m)
        for (double& v : row) in >> v;
    }
    return out;
  }();
  const linnerudtest::Rows& t = reference.at("T");
  const int components = active->GetNumComponents();
  ASSERT_GE(components, 1);
  // The refit may end with a single component, so at most two are compared and one is enough.
  // Components count from 1 and the reference rows from 0: a = 1 is checked against t[0].
  for (int a = 1; a <= std::min(components, 2); ++a) {
    std::unique_ptr<OzProjectData> scores(ExcludeRequest("t", a));
    std::unique_ptr<ProjectData> table = scores->GetData();
    ASSERT_TRUE(table);
    // The sign of a principal component is arbitrary, so a row with all its signs turned still
    // matches.
    linnerudtest::ExpectRowsUpToSign(*table, {t[static_cast<size_t>(a - 1)]}, "t" + std::to_string(a), 1e-3);
  }
}

TEST_F(ExcludeAndRefitTest, RedAndBlueMarksAskAboutBothAndNoLeavesTheModel) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  SelectedItems& marks = program->GetMarkedItems();
  int model = 0;
  marks.SetMarkedObservations(0, {3, 8}, model);
  // Observation 3 stays in the first group and 8 moves to the second, so both groups hold a mark
  // and the question gets its longer wording.
  marks.MoveObservationToSecondary(0, 8, model);
  excludeAnswer = IDNO;
  std::unique_ptr<OzDataSeries> series = ScoresPlot();
  ExcludeAndRefitMarks(series.get(), false);
  ASSERT_EQ(excludeBoxes, std::vector<std::string>{"Are you sure you want to exclude all marked points (both groups "
                                                   "of marks) and refit the model?"});
  // The number of the first model and all 16 observations show that no refit took place.
  EXPECT_EQ(Active()->GetModelNumber(), 1);
  EXPECT_EQ(Active()->GetNumObservations(), 16);
  EXPECT_TRUE(marks.HasMarkedObservations(0)) << "No keeps the marks";
}

TEST_F(ExcludeAndRefitTest, EveryYVariableMarkedIsRefusedAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PLSModel, 2, modeltest::EAsY); }));
  SelectedItems& marks = program->GetMarkedItems();
  marks.SetMarkedVariables({2, 5});  // B and E, the only Y variable
  auto loadings = std::make_unique<OzDataSeries>(OzDataSeries::Scatter, nullptr);
  loadings->SetXAxisSeries(0, ExcludeRequest("WStar", 1));
  loadings->AddSeries(ExcludeRequest("WStar", 2), 0);

  ExcludeAndRefitMarks(loadings.get(), false);

  // The prepared answer is Yes, so a confirmation asked before the refusal would show up here as a
  // second box.
  ASSERT_EQ(excludeBoxes.size(), 1u);
  EXPECT_EQ(excludeBoxes[0],
            "The 'Exclude and Refit' command does not allow all responses to be excluded since it would change the "
            "objective. If you want to change the objective use the Change Model dialog.");
  EXPECT_EQ(Active()->GetModelNumber(), 1);
  EXPECT_EQ(Active()->GetNumObservations(), 16);
  EXPECT_TRUE(marks.HasMarkedVariables()) << "a refusal keeps the marks";
}

TEST_F(ExcludeAndRefitTest, MarkedXVariableLeavesTheRefittedModel) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PLSModel, 2, modeltest::EAsY); }));
  program->GetMarkedItems().SetMarkedVariables({2});
  auto loadings = std::make_unique<OzDataSeries>(OzDataSeries::Column, nullptr);
  // Only the series on the Y axis is about variables here; the X axis is a plain "Num" request.
  loadings->SetXAxisSeries(0, ExcludeRequest("Num", 0));
  loadings->AddSeries(ExcludeRequest("WStar", 1), 0);
  ExcludeAndRefitMarks(loadings.get(), false);
  ASSERT_EQ(excludeBoxes, std::vector<std::string>{
                              "Are you sure you want to exclude the marked points and refit the model?"});
  const std::shared_ptr<OzmiraModel> active = Active();
  ASSERT_TRUE(active);
  // front() on an empty vector is undefined, so this has to stop the test first.
  ASSERT_FALSE(active->GetXVariables().empty());
  const std::vector<CString>& names = active->GetXVariables().front();
  // Variable 2 is B, counted from 1, and E is the response, which leaves A, C and D on the X side.
  EXPECT_EQ(names, (std::vector<CString>{"A", "C", "D"}));
  EXPECT_FALSE(program->GetMarkedItems().HasMarkedVariables());
}

TEST_F(ExcludeAndRefitTest, APlotOfNeitherObservationsNorVariablesSaysSo) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  auto fit = std::make_unique<OzDataSeries>(OzDataSeries::Column, nullptr);
  // The X axis is the same "Num" request as in the column plot of loadings, which is accepted, so
  // it is the R2X series that makes the command refuse. Nothing is marked, and the one box
  // expected is the refusal, without a question.
  fit->SetXAxisSeries(0, ExcludeRequest("Num", 0));
  fit->AddSeries(ExcludeRequest("R2X", 1), 0);
  ExcludeAndRefitMarks(fit.get(), false);
  EXPECT_EQ(excludeBoxes, std::vector<std::string>{"This operation is not available in this plot."});
}

}  // namespace
