#pragma once
// Batch projects for the tests: observations that name their batch in
// identifier column 2 (and their phase in column 3 when they have one), and
// a batch list for a dataset built from its rows.
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/lists/NCObservations.h"
#include "numeric/containers/NCDataVector.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace projecttest {

// One measured row of a batch project.
struct BatchRow {
  const char* name;
  const char* batch;
  const char* phase;  // null: the project has no phase column
};

// Makes project a batch project (batch names in identifier column 2, phase
// names in column 3 when the rows have phases) and creates a dataset of the
// rows over the variables, values row + column / 10.
inline DataSetHold CreateBatchDataSet(NCProject& project, const char* name, const std::vector<BatchRow>& rows,
                                      const std::vector<const char*>& variables) {
  const bool phases = !rows.empty() && rows.front().phase != nullptr;
  BatchImportSettings settings(*project.GetBatchImportSettings());
  settings.SetBatchID(2);
  if (phases) settings.SetPhaseID(3);
  project.SetBatchImportSettings(&settings);
  project.GetObservations()->SetBatchID(2);
  if (phases) project.GetObservations()->SetPhaseID(3);
  std::vector<Column> columns;
  for (const char* variable : variables) columns.push_back({variable, {}});
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<CString> rowIDs{CString(rows[r].name), CString(rows[r].batch)};
    if (phases) rowIDs.emplace_back(rows[r].phase != nullptr ? rows[r].phase : "");
    ids.push_back(rowIDs);
    std::vector<float> row;
    for (std::size_t c = 0; c < variables.size(); ++c) row.push_back(static_cast<float>(r + 1) + (c + 1) / 10.0f);
    values.push_back(row);
  }
  auto parts = Parts(name, columns, ids, values);
  return DataSetHold(project.CreateDataset(parts.get(), false));
}

// A batch named name of count rows with the given batch-condition values.
inline BatchInfo* MakeBatch(const char* name, int count, const std::vector<float>& conditions) {
  auto* batch = new BatchInfo(name);
  batch->SetNumObs(count);
  NCDataVector<float> values(static_cast<int>(conditions.size()), -99.0f);
  for (std::size_t k = 0; k < conditions.size(); ++k) values(static_cast<int>(k) + 1, conditions[k]);
  batch->SetBatchConditionValues(&values);
  return batch;
}

// A batch named by name, its number of rows and its value of the batch
// condition Lot.
struct LotBatch {
  const char* name;
  int rows;
  float lot;
};

// Gives the dataset a batch list of the batches with the one batch
// condition Lot, a new variable of the project; the variable's ID.
inline unsigned long SetLotBatches(NCProject& project, NCDataSet& dataSet, const std::vector<LotBatch>& list) {
  auto* lot = new QuantitativeVariableInfo(CString("Lot"), CString(), -1, -1, VariableInfo::BatchCondition);
  const unsigned long lotID = project.GetVariables()->Add(lot, nullptr)->GetUniqueID();
  BatchInfoVector batches;
  for (const LotBatch& batch : list) batches.push_back(MakeBatch(batch.name, batch.rows, {batch.lot}));
  batches.SetBCVariableIDs(NCIntegralVector<unsigned long, 0>(1, lotID));
  dataSet.SetBatchInfoVector(&batches);
  return lotID;
}

// Makes the variables at positions 3 and 4 of the dataset's list its
// batch-condition variables, with batches B1 (6 rows; 1, 10), B2 (7; 2, 20) and B3 (5; 3, 30).
inline void SetThreeConditionBatches(NCDataSet& dataSet) {
  const NCIntegralVector<unsigned long, 0>& variables = *dataSet.GetVarIDs();
  BatchInfoVector batches;
  NCIntegralVector<unsigned long, 0> conditionIDs;
  conditionIDs.push_back(variables[3]);
  conditionIDs.push_back(variables[4]);
  batches.SetBCVariableIDs(conditionIDs);
  batches.push_back(MakeBatch("B1", 6, {1, 10}));
  batches.push_back(MakeBatch("B2", 7, {2, 20}));
  batches.push_back(MakeBatch("B3", 5, {3, 30}));
  dataSet.SetBatchInfoVector(&batches);
}

// The batch-condition values of the named batch of a list; empty when the
// list has no such batch.
inline std::vector<float> ConditionValues(const BatchInfoVector& list, const char* name) {
  std::vector<float> values;
  OvPointer<BatchInfo> batch = list.GetBatchInfo(CString(name));
  if (batch.Get() == nullptr) return values;
  for (float value : *batch->GetBatchConditionValues()) values.push_back(value);
  return values;
}

// The batch project of the reference script seriesmatrix_batches.py: one
// dataset of batches B1, B2, ... with the given maturity per observation
// (a response, "Maturity") and X1 = 2m + 0.3b + 0.05 (i % 3),
// X2 = (m - 2.5)^2 + 0.2b, X3 = (7i % 5) + 0.1m over observations o1, o2, ...,
// and its batch workset saved as a new PLS model with the maturity left as
// imported unless yTreatment says otherwise. The model's number; 0 when it could not be made.
// shift[b - 1], when given, is added to every X of batch b (an outlier);
// yTreatment, the BatchYVarTreatment bits of the maturity.
inline int SaveBatchPLSWorkset(NCProject& project, const std::vector<std::vector<float>>& maturity,
                               const std::vector<float>& shift = {}, int yTreatment = 0) {
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  int i = 0;
  for (int b = 1; b <= static_cast<int>(maturity.size()); ++b)
    for (float m : maturity[static_cast<std::size_t>(b - 1)]) {
      ++i;
      ids.push_back({CString(("o" + std::to_string(i)).c_str()), CString(("B" + std::to_string(b)).c_str())});
      const double md = m;
      const double d = static_cast<std::size_t>(b) <= shift.size() ? shift[static_cast<std::size_t>(b - 1)] : 0.0;
      values.push_back({m, static_cast<float>(2 * md + 0.3 * b + 0.05 * (i % 3) + d),
                        static_cast<float>((md - 2.5) * (md - 2.5) + 0.2 * b + d),
                        static_cast<float>((7 * i) % 5 + 0.1 * md + d)});
    }
  auto parts = Parts("Batches", {{"Maturity", {}}, {"X1", {}}, {"X2", {}}, {"X3", {}}}, ids, values);
  (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
  parts->batchImportSettings = new BatchImportSettings();
  parts->batchImportSettings->SetBatchID(2);
  DataSetHold dataSet(project.CreateDataset(parts.get(), false));
  if (dataSet.Get() == nullptr || !project.IsBatchProject()) return 0;
  // The batch list makes the dataset's worksets batch worksets.
  BatchInfoVector batches;
  for (std::size_t b = 0; b < maturity.size(); ++b) {
    auto* batch = new BatchInfo(("B" + std::to_string(b + 1)).c_str());
    batch->SetNumObs(static_cast<int>(maturity[b].size()));
    batch->SetIncluded(true);
    batches.push_back(batch);
  }
  dataSet->SetBatchInfoVector(&batches);

  WorksetSpec* spec = new WorksetSpec(dataSet.Get(), nullptr);
  spec->MakeDefaultWorkset(true);
  // By default the maturity as imported: no smoothing, shifting or normalising.
  const BatchYVarTreatment treatment(yTreatment);
  spec->SetBatchYVarTreatment((*dataSet->GetVarIDs())[1], &treatment);
  spec->SetModelNumber(-1);
  OvPointer<PSData> data;
  PSPipe* pipe = spec->GetPipe(&data, 0, ModelTypeE::PLSModel, true, true, false);
  const bool saved = pipe != nullptr && project.SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr,
                                                            ModelTypeE::PLSModel, true, 0);
  const int number = spec->GetModelNumber();
  if (pipe != nullptr) pipe->DecrementUseCount();
  spec->DecrementUseCount();
  return saved ? number : 0;
}

}  // namespace projecttest
