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
#include "dataset/lists/NCObservations.h"
#include "numeric/containers/NCDataVector.h"
#include "project/tests/ProjectTestSupport.h"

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

// The batch-condition values of the named batch of a list; empty when the
// list has no such batch.
inline std::vector<float> ConditionValues(const BatchInfoVector& list, const char* name) {
  std::vector<float> values;
  OvPointer<BatchInfo> batch = list.GetBatchInfo(CString(name));
  if (batch.Get() == nullptr) return values;
  for (float value : *batch->GetBatchConditionValues()) values.push_back(value);
  return values;
}

}  // namespace projecttest
