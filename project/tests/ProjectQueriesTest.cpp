// Small questions about a project: runs of equal identifier names, special
// variables at the ends of a column range, model titles, classes and the
// fitted or unfitted models.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataset/components/DatasetComponents.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "model/info/ModelInfo.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/utilities/ProjectQueries.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::ProjectHold;

// Makes column identifiers with a single row of names and no project behind them, enough for the
// questions about runs.
ColumnIDs NameRow(const std::vector<std::string>& names) {
  std::vector<CString> texts;
  for (const std::string& n : names) texts.emplace_back(n.c_str());
  return ColumnIDs(NCStringVector(texts), "Batch", nullptr, ColumnIDs::StringSource, 0);
}

// Asks about identifier row 1 and copies the result into a plain vector, so that it can be
// compared and printed. A last of -1 means up to the final column.
std::vector<int> Beginnings(const ColumnIDs& ids, int first, int last) {
  const NCIntegralVector<int, -99> found = ProjectUtilities::GetIDBeginnings(ids, 1, first, last);
  return std::vector<int>(found.begin(), found.end());
}

// Runs of the given lengths named R1, R2, ...
std::vector<std::string> Runs(const std::vector<int>& lengths) {
  std::vector<std::string> names;
  // Neighbouring runs get different names, so two never melt into one: lengths {2, 1} give R1, R1,
  // R2.
  for (std::size_t r = 0; r < lengths.size(); ++r)
    for (int i = 0; i < lengths[r]; ++i) names.push_back("R" + std::to_string(r + 1));
  return names;
}

TEST(ProjectQueries, IdentifierRunBeginnings) {
  const ColumnIDs row = NameRow({"P", "P", "P", "Q", "Q", "R"});
  EXPECT_EQ(Beginnings(row, 1, -1), (std::vector<int>{1, 4, 6}));
  // A range that begins inside a run counts its own first column as a beginning, hence 2 rather
  // than 1.
  EXPECT_EQ(Beginnings(row, 2, -1), (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(Beginnings(row, 1, 5), (std::vector<int>{1, 4}));
  // Columns count from 1; a first column of 0 gives an empty result rather than being moved to 1.
  EXPECT_EQ(Beginnings(row, 0, -1), std::vector<int>{});
  EXPECT_EQ(Beginnings(NameRow({}), 1, -1), std::vector<int>{});
  EXPECT_EQ(Beginnings(NameRow({"p", "P", "P"}), 1, -1), (std::vector<int>{1, 2}));  // case counts

  // Column 4 starts the run of Q, which fills the range up to 5. The R in column 6 lies outside,
  // so there is no next one.
  EXPECT_EQ(ProjectUtilities::FindNextID(row, 4, 1, 1, 5), -1);
  // Starting before the first column, the next identifier is the first column itself.
  EXPECT_EQ(ProjectUtilities::FindNextID(row, 0, 1, 1, -1), 1);
  EXPECT_EQ(ProjectUtilities::FindNextID(row, 6, 1, 1, -1), -1);
  EXPECT_EQ(ProjectUtilities::FindNextID(NameRow({}), 1, 1, 1, -1), -1);
}

// The lengths lie on, just below and just above powers of two, mixed with runs of one column, so a
// search that moves in growing steps is tried where it could overshoot a short run or stop a
// column early.
TEST(ProjectQueries, LongRunsAreFoundPastTheGallopSteps) {
  const std::vector<std::vector<int>> patterns = {
      {1, 1, 1, 1},   {31, 1, 32},    {32, 33, 1},    {63, 64, 65, 2},   {100, 50, 1},
      {1, 200, 3},    {129, 257, 7},  {1000, 1, 999}, {2, 513, 1, 1024}, {64, 64, 64, 64},
  };
  for (const std::vector<int>& lengths : patterns) {
    SCOPED_TRACE(::testing::PrintToString(lengths));
    std::vector<int> expected;
    int at = 1;
    for (int length : lengths) {
      // Each run begins where the one before it ended: {31, 1, 32} gives 1, 32 and 33.
      expected.push_back(at);
      at += length;
    }
    EXPECT_EQ(Beginnings(NameRow(Runs(lengths)), 1, -1), expected);
  }
}

// A project whose dataset 1 has one variable of each listed type.
ProjectHold ProjectWithVariableTypes(MemoryStreamSource& source, const std::vector<int>& types,
                                     NCIntegralVector<unsigned long, 0>& variableIDs) {
  // The source belongs to the caller and has to outlive the returned project. If the project can't
  // be made, the empty hold is returned for the caller to check.
  ProjectHold project = CreatedProject(source);
  if (project.Get() == nullptr) return project;
  auto parts = std::make_unique<DatasetComponents>();
  parts->name = "Typed";
  parts->variables = new std::vector<VariableInfo*>;
  for (std::size_t i = 0; i < types.size(); ++i)
    parts->variables->push_back(new QuantitativeVariableInfo(CString(("v" + std::to_string(i + 1)).c_str()),
                                                             CString(), -1, -1,
                                                             static_cast<VariableInfo::EVariableType>(types[i])));
  parts->observations = new std::vector<ObservationInfo*>;
  for (int r = 1; r <= 3; ++r)
    parts->observations->push_back(new ObservationInfo(std::vector<CString>{CString(("o" + std::to_string(r)).c_str())}));
  parts->data = new NCDataMatrix<float>(3, static_cast<int>(types.size()), 1.0f);
  DataSetHold dataSet(project->CreateDataset(parts.get(), false));
  // Taken from the dataset, whose identifiers are the ones the project ended up with. If no
  // dataset was made the vector stays as it was, and the caller's size check fails.
  if (dataSet.Get() != nullptr) variableIDs = *dataSet->GetVarIDs();
  return project;
}

// Special covers both groups tested at the end of the loop: types 1 to 3 and 6 to 13, and the
// hierarchical types 14 to 19. Types 0, 4 and 5 belong to neither and stop the skipping.
TEST(ProjectQueries, SpecialVariablesAtTheEndsAreSkipped) {
  struct Case {
    std::vector<int> types;
    int first, last;
    int expectedFirst, expectedLast;
    bool nonSpecial;
  };
  // In {1, 0, 0, 14} the 1 is skipped from the front and the 14 from the back, leaving 2 to 3; a
  // last of -1 is first turned into 4. In {6, 13, 19, 0} only column 4 remains. With {2, 3, 16}
  // every column is special, and the range still ends as 3 to 3, not empty, so
  // HasNonSpecialVariables is needed to tell that case from a real remainder.
  const Case cases[] = {
      {{1, 0, 0, 14}, 1, 4, 2, 3, true},
      {{1, 0, 0, 14}, 1, -1, 2, 3, true},
      {{0, 4, 5, 0}, 1, 4, 1, 4, true},
      {{6, 13, 19, 0}, 1, 4, 4, 4, true},
      {{2, 3, 16}, 1, 3, 3, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.types));
    // Declared before the project so that it is destroyed after it.
    MemoryStreamSource source;
    NCIntegralVector<unsigned long, 0> ids;
    ProjectHold project = ProjectWithVariableTypes(source, c.types, ids);
    ASSERT_NE(project.Get(), nullptr);
    ASSERT_EQ(ids.Size(), static_cast<int>(c.types.size()));
    const ColumnIDs columns(ColumnIDs::VarDSSource, ids, project.Get(), 0);
    int first = c.first;
    int last = c.last;
    // Changes first and last in place, so the copies are passed and the case keeps its own
    // numbers.
    ProjectUtilities::SkipSpecialVariables(columns, first, last);
    EXPECT_EQ(first, c.expectedFirst);
    EXPECT_EQ(last, c.expectedLast);
    EXPECT_EQ(ProjectUtilities::HasNonSpecialVariables(columns), c.nonSpecial);
    for (int i = 1; i <= ids.Size(); ++i) {
      const VariableInfo* info = (*project->GetVariables())[ids[i]];
      ASSERT_NE(info, nullptr);
      const int type = c.types[i - 1];
      EXPECT_EQ(ProjectUtilities::IsSpecialULVariable(*info), type == 1 || type == 2 || type == 3 ||
                                                                    (type >= 6 && type <= 13));
      EXPECT_EQ(ProjectUtilities::IsHierarchicalVariable(*info), type >= 14 && type <= 19);
    }
  }
}

// A project file with dataset 1 and unfitted PCA worksets as models 1 .. 3.
class ProjectQueriesModelTest : public projecttest::ProjectInFileTest {
protected:
  ProjectQueriesModelTest() : ProjectInFileTest("oz-project-queries", "Queries.otp") {}
  void SetUp() override {
    // The base makes the project that the rest of this method uses. A fatal failure in there
    // returns only from the base method, so it has to be caught here to stop.
    ASSERT_NO_FATAL_FAILURE(ProjectInFileTest::SetUp());
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 8; ++i) {
      ids.push_back({CString(("o" + std::to_string(i)).c_str())});
      values.push_back({static_cast<float>(i), static_cast<float>(i * i % 7), static_cast<float>((i * 5) % 11)});
    }
    auto parts = projecttest::Parts("Data", {{"A", {}}, {"B", {}}, {"C", {}}}, ids, values);
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    for (int n = 1; n <= 3; ++n)
      ASSERT_NE(projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PCA_X, -n), 0) << n;
  }

  // Edits a record the way the project expects: fetch it, change it, hand it back. Without
  // SaveModelInfo the change would stay in the local record and the queries wouldn't see it.
  void ChangeRecord(int model, const std::function<void(ModelInfo&)>& change) {
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(model));
    ASSERT_NE(info, nullptr);
    change(*info);
    project->SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
  }
};

TEST_F(ProjectQueriesModelTest, UnfittedModels) {
  // With nothing fitted the answer is 0, which is no model's number.
  EXPECT_EQ(ProjectUtilities::GetFirstFittedModel(*project), 0);
  EXPECT_EQ(ProjectUtilities::GetLastFittedModel(*project), 0);
  EXPECT_EQ(ProjectUtilities::GetSecondLastFittedModel(*project), 0);
  project->SetActiveModel(2, false);
  // Model 1 is unfitted too; the active model 2 is preferred over the lower number.
  EXPECT_EQ(ProjectUtilities::GetFirstUnfittedModel(*project), 2);
  EXPECT_EQ(project->GetActiveModel(), 2);
  EXPECT_FALSE(ProjectUtilities::CheckIfProjectHasLags(*project));
  // One model with lags is enough, even if it is the last one.
  ChangeRecord(3, [](ModelInfo& info) { info.xHasLags = true; });
  EXPECT_TRUE(ProjectUtilities::CheckIfProjectHasLags(*project));
  EXPECT_FALSE(ProjectUtilities::IsOSCProject(*project));
}

TEST_F(ProjectQueriesModelTest, TitleNamesProjectModelTypeAndDescription) {
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(1));
  ASSERT_NE(info, nullptr);
  // The title without a description: project name, a dot, the model's name, and its type in
  // brackets.
  const std::string base =
      std::string(project->GetName().GetString()) + "." + info->name.GetString() + " (" +
      info->GetModelType().GetString() + ")";
  EXPECT_FALSE(info->GetModelType().IsEmpty());
  // Exactly "Untitled" counts as having no description and is left out of the title. The
  // lower-case spelling below is a description like others and is appended after a comma.
  ChangeRecord(1, [](ModelInfo& record) { record.description = "Untitled"; });
  EXPECT_EQ(std::string(ProjectUtilities::GetModelTitle(*project, 1).GetString()), base);
  ChangeRecord(1, [](ModelInfo& record) { record.description = "untitled"; });
  EXPECT_EQ(std::string(ProjectUtilities::GetModelTitle(*project, 1).GetString()), base + ", untitled");
}

TEST_F(ProjectQueriesModelTest, ClassesAndTermNames) {
  // No classes give a null pointer, not an empty vector, so callers have to test for it.
  EXPECT_EQ(ProjectUtilities::GetClasses(*project, 1), nullptr);
  ChangeRecord(1, [](ModelInfo& info) {
    info.observationClasses.Clear();
    // Class 0 is left out, the repeated 2 is given once, and the rest comes in ascending order:
    // {2, 0, 1, 2} becomes {1, 2}.
    for (int c : {2, 0, 1, 2}) info.observationClasses.push_back(c);
  });
  std::unique_ptr<NCIntegralVector<int, -99>> classes = ProjectUtilities::GetClasses(*project, 1);
  ASSERT_NE(classes, nullptr);
  EXPECT_EQ(std::vector<int>(classes->begin(), classes->end()), (std::vector<int>{1, 2}));

  // Terms count from 1 in the order of the columns, so B is 2 and C is 3. Names are matched with
  // their case, and an unknown one such as "c" gives -1.
  EXPECT_EQ(ProjectUtilities::GetXTermName(*project, 1, 2), CString("B"));
  EXPECT_EQ(ProjectUtilities::GetXTermIndex(*project, 1, "C"), 3);
  EXPECT_EQ(ProjectUtilities::GetXTermIndex(*project, 1, "c"), -1);
}

}  // namespace
