#pragma once
// The scripted observation-level batch project of the batch-level tests
// (reference/batchlevel_summaries.py computes the same values): batches
// B1..B10, each running through phase "Heat" and then phase "Cool", one
// batch PLS model per phase with three components, and the batch
// condition "Cond".
//
// Batch b has HeatCount(b) observations in "Heat" and CoolCount(b) in
// "Cool"; its k-th observation of a phase (k from 0) has the maturity
// Maturity(phase, b, k), and the i-th observation of the dataset (i from 1)
// holds X1 = 2m + 0.3b + 0.05 (i % 3) + 4 (phase - 1),
// X2 = (m - 2)^2 + 0.2b + 0.1 phase, X3 = (7i % 5) + 0.1m, and the
// variable Spare = (i % 4) + 0.5b, which is left out of both models.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/descriptors/VarObsInfo.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "importspec/batchlevel/CreateBatchLevelComponents.h"
#include "model/batch/NCBatchModel.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "project/tests/ProjectOnDiskFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace batchleveltest {

inline constexpr int kBatches = 10;
inline constexpr int kComponents = 3;

inline int HeatCount(int b) { return 4 + b % 3; }
inline int CoolCount(int b) { return 3 + b % 2; }
inline float Maturity(int phase, int b, int k) {
  return phase == 1 ? static_cast<float>(k) * (1.0f + 0.05f * static_cast<float>(b))
                    : static_cast<float>(k) * (0.8f + 0.02f * static_cast<float>(b));
}
inline float Condition(int b) { return 10.0f + 1.5f * static_cast<float>(b); }

// One row of the scripted dataset.
struct ScriptedRow {
  int batch;
  int phase;
  float maturity;
  float x1, x2, x3, spare;
};

inline std::vector<ScriptedRow> ScriptedRows() {
  std::vector<ScriptedRow> rows;
  int i = 0;
  for (int b = 1; b <= kBatches; ++b)
    for (int phase = 1; phase <= 2; ++phase) {
      const int count = phase == 1 ? HeatCount(b) : CoolCount(b);
      for (int k = 0; k < count; ++k) {
        ++i;
        const double m = Maturity(phase, b, k);
        rows.push_back({b, phase, static_cast<float>(m),
                        static_cast<float>(2 * m + 0.3 * b + 0.05 * (i % 3) + 4 * (phase - 1)),
                        static_cast<float>((m - 2) * (m - 2) + 0.2 * b + 0.1 * phase),
                        static_cast<float>((7 * i) % 5 + 0.1 * m), static_cast<float>(i % 4 + 0.5 * b)});
      }
    }
  return rows;
}

// The primary identifiers of a dataset's variables, in column order.
inline std::vector<std::string> ColumnNames(const NCProject& project, const NCDataSet& dataSet) {
  std::vector<std::string> names;
  const NCVariables* variables = project.GetVariables();
  for (unsigned long id : *dataSet.GetVarIDs()) {
    const VariableInfo* variable = (*variables)[id];
    names.emplace_back(variable != nullptr && variable->GetUserID(1) != nullptr ? variable->GetUserID(1) : "");
  }
  return names;
}

// The primary identifiers of a dataset's observations, in row order.
inline std::vector<std::string> RowNames(const NCProject& project, const NCDataSet& dataSet, int level = 1) {
  std::vector<std::string> names;
  for (unsigned long id : *dataSet.GetObsIDs()) {
    const VarObsInfo* observation = (*project.GetObservations())[id];
    names.emplace_back(observation != nullptr && observation->GetUserID(level) != nullptr
                           ? observation->GetUserID(level)
                           : "");
  }
  return names;
}

// The column of that name from 1; 0 when there is none.
inline int ColumnOf(const std::vector<std::string>& names, const std::string& name) {
  for (std::size_t j = 0; j < names.size(); ++j)
    if (names[j] == name) return static_cast<int>(j) + 1;
  return 0;
}

// The descriptor of column j (from 1) of a dataset.
inline const VariableInfo* ColumnVariable(const NCProject& project, const NCDataSet& dataSet, int j) {
  return (*project.GetVariables())[(*dataSet.GetVarIDs())[j]];
}

// The observations of the rows are in the rows' phases (classes 1 and 2).
inline void SetPhases(DatasetComponents& parts, const std::vector<ScriptedRow>& rows) {
  for (std::size_t r = 0; r < rows.size() && r < parts.observations->size(); ++r)
    (*parts.observations)[r]->SetDefaultClass(rows[r].phase);
}

// Adds a dataset (named "Run7" unless told) to the observation level: the
// rows of batches B2 and B5 as dataset 1 holds them, and the "Heat" rows of
// B7 only. number, when given, receives its number.
inline void AddRun7(NCProject& project, unsigned long conditionID, const char* name = "Run7", int* number = nullptr) {
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  std::map<int, int> counts;
  std::vector<ScriptedRow> kept;
  int n = 0;
  for (const ScriptedRow& row : ScriptedRows()) {
    if (row.batch != 2 && row.batch != 5 && !(row.batch == 7 && row.phase == 1)) continue;
    kept.push_back(row);
    ids.push_back({CString(("n" + std::to_string(++n)).c_str()), CString(("B" + std::to_string(row.batch)).c_str()),
                   CString(row.phase == 1 ? "Heat" : "Cool")});
    values.push_back({row.maturity, row.x1, row.x2, row.x3, row.spare});
    ++counts[row.batch];
  }
  auto parts = projecttest::Parts(name, {{"Maturity", {}}, {"X1", {}}, {"X2", {}}, {"X3", {}}, {"Spare", {}}}, ids,
                                  values);
  SetPhases(*parts, kept);
  projecttest::DataSetHold added(project.CreateDataset(parts.get(), false));
  ASSERT_NE(added.Get(), nullptr);
  if (number != nullptr) *number = added->GetNumber();
  BatchInfoVector batches;
  for (const auto& [b, count] : counts) {
    auto* batch = new BatchInfo(("B" + std::to_string(b)).c_str());
    batch->SetNumObs(count);
    batch->SetIncluded(true);
    NCDataVector<float> condition(1, Condition(b));
    batch->SetBatchConditionValues(&condition);
    batches.push_back(batch);
  }
  batches.SetBCVariableIDs(NCIntegralVector<unsigned long, 0>(1, conditionID));
  added->SetBatchInfoVector(&batches);
}

class BatchLevelProjectFixture : public projecttest::ProjectOnDiskFixture {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CreateProjectOnDisk("oz-batch-level", "Observations.otp"));
    ASSERT_NO_FATAL_FAILURE(BuildObservationLevel());
  }

  void TearDown() override {
    for (NCBatchModel* model : phaseModels)
      if (model != nullptr) model->DecrementUseCount();
    phaseModels.clear();
    baseWorkset = OvPointer<WorksetSpec, MemberFuncDeleter<WorksetSpec>>();
    dataSet = projecttest::DataSetHold();
    RemoveProjectOnDisk();
  }

  // A dataset of the scripted rows, its batch list with the condition, and
  // one fitted batch model per phase.
  void BuildObservationLevel() {
    std::vector<ScriptedRow> rows = ScriptedRows();
    if (keepRow) rows.erase(std::remove_if(rows.begin(), rows.end(), [this](const ScriptedRow& row) { return !keepRow(row); }),
                            rows.end());
    BatchImportSettings settings(*project->GetBatchImportSettings());
    settings.SetBatchID(2);
    settings.SetPhaseID(3);
    project->SetBatchImportSettings(&settings);
    project->GetObservations()->SetBatchID(2);
    project->GetObservations()->SetPhaseID(3);
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    std::vector<int> counts(kBatches + 1, 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const ScriptedRow& row = rows[r];
      ids.push_back({CString(("o" + std::to_string(r + 1)).c_str()),
                     CString(("B" + std::to_string(row.batch)).c_str()), CString(row.phase == 1 ? "Heat" : "Cool")});
      values.push_back({row.maturity, row.x1, row.x2, row.x3, row.spare});
      ++counts[static_cast<std::size_t>(row.batch)];
    }
    auto parts = projecttest::Parts("Batches", {{"Maturity", {}}, {"X1", {}}, {"X2", {}}, {"X3", {}}, {"Spare", {}}},
                                    ids, values);
    (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    (*parts->variables)[4]->SetVariableBlock(VariableInfo::XExcluded);
    SetPhases(*parts, rows);
    dataSet = projecttest::DataSetHold(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    ASSERT_TRUE(project->IsBatchProject());

    auto* condition = new QuantitativeVariableInfo(CString("Cond"), CString(), -1, -1, VariableInfo::BatchCondition);
    conditionID = project->GetVariables()->Add(condition, nullptr)->GetUniqueID();
    BatchInfoVector batches;
    for (int b = 1; b <= kBatches; ++b) {
      auto* batch = new BatchInfo(("B" + std::to_string(b)).c_str());
      batch->SetNumObs(counts[static_cast<std::size_t>(b)]);
      batch->SetIncluded(true);
      NCDataVector<float> conditionValues(1, Condition(b));
      batch->SetBatchConditionValues(&conditionValues);
      batches.push_back(batch);
    }
    batches.SetBCVariableIDs(NCIntegralVector<unsigned long, 0>(1, conditionID));
    dataSet->SetBatchInfoVector(&batches);

    NCIntegralVector<int, -99> classes;
    for (const ScriptedRow& row : rows) classes.push_back(row.phase);
    for (int phase = 1; phase <= 2; ++phase) {
      const int number = SavePhaseModel(classes, phase);
      ASSERT_GT(number, 0) << phase;
      ProjectionModel* loaded = project->GetModel(number);
      ASSERT_NE(loaded, nullptr);
      auto* model = dynamic_cast<NCBatchModel*>(loaded);
      if (model == nullptr) loaded->DecrementUseCount();
      ASSERT_NE(model, nullptr) << phase;
      phaseModels.push_back(model);
      for (int a = 1; a <= kComponents; ++a) ASSERT_TRUE(model->NextComponent(nullptr, true, true)) << a;
      project->ComponentsChanged(number);
      modelNumbers.push_back(number);
    }
    ASSERT_TRUE(project->Save());
  }

  // The phase models share one workset, as the models of a phase group do.
  int SavePhaseModel(const NCIntegralVector<int, -99>& classes, int phase) {
    if (baseWorkset.Get() == nullptr) {
      baseWorkset.Reset(new WorksetSpec(dataSet.Get(), nullptr));
      baseWorkset->MakeDefaultWorkset(true);
      const BatchYVarTreatment untreated(0);
      baseWorkset->SetBatchYVarTreatment((*dataSet->GetVarIDs())[1], &untreated);
      baseWorkset->SetClasses(&classes);
      baseWorkset->SetClassNames({CString("Heat"), CString("Cool")});
    }
    WorksetSpec* spec = new WorksetSpec(*baseWorkset.Get());
    spec->SetClass(phase);
    spec->SetModelNumber(-1);
    OvPointer<PSData> data;
    PSPipe* pipe = spec->GetPipe(&data, phase, ModelTypeE::PLS_Class, true, true, false);
    const bool saved = pipe != nullptr && project->SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr,
                                                               ModelTypeE::PLS_Class, true, 0);
    const int number = spec->GetModelNumber();
    if (pipe != nullptr) pipe->DecrementUseCount();
    spec->DecrementUseCount();
    return saved ? number : 0;
  }

  // The aligned scores of component c of model n: one row per batch.
  NCDataMatrix<float> AlignedScores(int n, int c) const {
    GetProjectData accessor(project.Get(), nullptr);
    const GetProjectData::Table table = accessor.GetAlignedT(n, c, nullptr);
    return table ? table->GetMatrix() : NCDataMatrix<float>();
  }

  // Fills the record with the phase models (one use each) and the target.
  void SelectModels(CreateBatchLevelComponents& components, OvStreamSource* target) const {
    for (NCBatchModel* model : phaseModels) {
      model->IncrementUseCount();
      components.models.push_back(model);
    }
    components.targetSource = target;
    components.datasetName = "BatchLevel";
  }

  // Set before SetUp: the scripted rows the observation level keeps.
  std::function<bool(const ScriptedRow&)> keepRow;
  projecttest::DataSetHold dataSet;
  OvPointer<WorksetSpec, MemberFuncDeleter<WorksetSpec>> baseWorkset;
  unsigned long conditionID = 0;
  std::vector<NCBatchModel*> phaseModels;
  std::vector<int> modelNumbers;
};

}  // namespace batchleveltest
