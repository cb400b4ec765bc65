// The phase trimming of a stored model's workset applied by the project to
// rows of data, as predictions and batch plots use it.
#include <gtest/gtest.h>

#include "dataset/dataset/NCDataSet.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/TrimPhasSpecs.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::ProjectHold;

// Each test starts from a new project whose dataset 1 has six observations and two variables, and
// stores a PCA model on it through SaveModel. The trim under test is then applied to separate rows
// built by Rows, not to the stored dataset, so the expected numbers follow from Rows alone.
class NCProjectTrimTest : public ::testing::Test {
protected:
  void SetUp() override {
    project = CreatedProject(source);
    ASSERT_TRUE(project.Get() != nullptr);
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 6; ++i) {
      ids.push_back({CString(("o" + std::to_string(i)).c_str())});
      // The second column runs 1, 4, 4, 1, 0, 1, so neither variable is constant and they are not
      // proportional.
      values.push_back({static_cast<float>(i), static_cast<float>(i * i % 5)});
    }
    auto parts = projecttest::Parts("Data", {{"A", {}}, {"B", {}}}, ids, values);
    DataSetHold created(project->CreateDataset(parts.get(), false));
    ASSERT_TRUE(created.Get() != nullptr);
  }

  // Stores a default PCA workset of dataset 1, trimmed by trim in phase 0
  // when trim is given; the model's number.
  int SaveModel(const TrimPhasSpecs* trim) {
    // Relies on SetUp having created one dataset, which is fetched here as number 1.
    DataSetHold dataSet(project->GetDataSet(1));
    WorksetSpec* spec = new WorksetSpec(dataSet.Get(), nullptr);
    spec->MakeDefaultWorkset(true);
    spec->SetModelNumber(-1);
    if (trim != nullptr) {
      EXPECT_TRUE(spec->TrimPhase(0, trim, false));
    }
    OvPointer<PSData> data;
    PSPipe* pipe = spec->GetPipe(&data, 0, ModelTypeE::PCA_X, true, true, false);
    EXPECT_NE(pipe, nullptr);
    // The null test comes first, so a missing pipe skips the save and ends in the return value 0.
    bool saved = pipe != nullptr && project->SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr,
                                                         ModelTypeE::PCA_X, false, 0);
    // Read after the save, since the number was set to -1 before it, and before the spec's use
    // count is dropped.
    const int number = spec->GetModelNumber();
    if (pipe != nullptr) pipe->DecrementUseCount();
    spec->DecrementUseCount();
    // Callers assert a result above 0, so 0 reports a failed save.
    return saved ? number : 0;
  }

  void Rows(NCIntegralVector<unsigned long, 0>& ids, NCIntegralVector<unsigned long, 0>& variables,
            NCDataMatrix<float>& data) {
    // Indices start at 1. Row 3, for example, has id 103 and values 3 and 30, so a kept row can be
    // recognised by its id and both values.
    data = NCDataMatrix<float>(6, 2, 0.0f);
    for (int i = 1; i <= 6; ++i) {
      ids.push_back(100 + i);
      data(i, 1, static_cast<float>(i));
      data(i, 2, static_cast<float>(10 * i));
    }
    variables.push_back(7);
    variables.push_back(8);
  }

  // Declared before project, so it is destroyed after the project that was created on it.
  MemoryStreamSource source;
  ProjectHold project;
};

TEST_F(NCProjectTrimTest, TheFirstRowsOfTheTrimmedPhaseGo) {
  const TrimPhasSpecs trim(TrimPhasSpecs::TrimBeginning, 2, 0, TrimPhasSpecs::Less, -99.0f, -99.0f, 0, 1);
  const int model = SaveModel(&trim);
  ASSERT_GT(model, 0);
  EXPECT_TRUE(project->IsPhaseTrimmed(0, model));
  EXPECT_FALSE(project->IsPhaseTrimmed(1, model));

  NCIntegralVector<unsigned long, 0> ids, variables;
  NCDataMatrix<float> data;
  Rows(ids, variables, data);
  // Ids and data are changed in place and must lose the same rows to stay aligned.
  project->TrimPhase(0, model, ids, variables, data);
  ASSERT_EQ(ids.Size(), 4);
  ASSERT_EQ(data.SizeRows(), 4);
  for (int i = 1; i <= 4; ++i) {
    // With two leading rows gone, i = 1 is the former row 3: id 103, values 3 and 30.
    EXPECT_EQ(ids[i], 102u + i);
    EXPECT_EQ(data[i][1], static_cast<float>(i + 2));
    EXPECT_EQ(data[i][2], static_cast<float>(10 * (i + 2)));
  }
}

TEST_F(NCProjectTrimTest, NoWorksetOrNoTrimLeavesTheRows) {
  const int model = SaveModel(nullptr);
  ASSERT_GT(model, 0);
  // The untrimmed model is joined by 0 and 99, numbers under which this test stored no workset.
  // All three must leave the rows alone without raising an error.
  for (int number : {model, 0, 99}) {
    EXPECT_FALSE(project->IsPhaseTrimmed(0, number)) << number;
    NCIntegralVector<unsigned long, 0> ids, variables;
    NCDataMatrix<float> data;
    Rows(ids, variables, data);
    project->TrimPhase(0, number, ids, variables, data);
    EXPECT_EQ(ids.Size(), 6) << number;
    EXPECT_EQ(data.SizeRows(), 6) << number;
  }
}

}  // namespace
