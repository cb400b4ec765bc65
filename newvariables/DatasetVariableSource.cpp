/*
 * Answers questions about the variables, observations and phases of one dataset, and copies chosen
 * variables into a newly made matrix, a qualitative variable spread over one column per setting.
 * The methods read the dataset held in dataSet; only the matrix can be filled from another dataset
 * of the same project, picked by number. Without a project the phase starts are empty and the
 * batch question is answered with false.
 */
#include "newvariables/DatasetVariableSource.h"

#include <algorithm>
#include <memory>
#include <string>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "newvariables/GenVarMatrix.h"
#include "numeric/containers/NCDataMatrix.h"

namespace {

// Releases a dataset handed out by a project.
struct DataSetUseRelease {
  void operator()(const NCDataSet* d) const {
    if (d != nullptr) d->DecrementUseCount();
  }
};

const QualitativeVariableInfo* QualitativeInfoOf(const NCDataSet* d, int column) {
  // Null for a column that isn't qualitative, which the callers take as one plain column of
  // values.
  return dynamic_cast<const QualitativeVariableInfo*>(d->GetVariableInfo(column, -1));
}

}  // namespace

int DatasetVariableSource::GetObservationPhase(int obs) const {
  const ObservationInfo* info = dataSet->GetObservationInfo(obs);
  return info != nullptr ? info->GetDefaultClass() : 0;
}

NCIntegralVector<int, -99> DatasetVariableSource::GetPhaseInfo(int& phaseCount) const {
  phaseCount = 0;
  const NCProjectBase* project = dataSet->GetProject();
  if (project == nullptr || !project->IsBatchProject()) return NCIntegralVector<int, -99>();
  const BatchImportSettings* settings = project->GetBatchImportSettings();
  if (settings == nullptr) return NCIntegralVector<int, -99>();
  // The list handed back is owned here, and its copy is returned. The count is set even when there
  // is no list, whereas the early returns leave it 0.
  std::unique_ptr<NCIntegralVector<int, -99>> starts(
      settings->GetPhaseBeginnings(project->GetObservations(), dataSet->GetObservationIDs()));
  phaseCount = static_cast<int>(project->GetClassNames().size());
  return starts ? *starts : NCIntegralVector<int, -99>();
}

GenVarMatrixStruct* DatasetVariableSource::GetVar(const std::set<int>& indices, int dataSetNumber) const {
  const NCDataSet* d = dataSet;
  std::unique_ptr<const NCDataSet, DataSetUseRelease> held;
  if (dataSetNumber > 0) {
    const NCProjectBase* project = dataSet->GetProject();
    if (project == nullptr) return nullptr;
    // Only a dataset fetched by number is released, on whichever return follows; for 0 or less the
    // source's own dataset is used and its use count left alone.
    held.reset(project->GetDataSet(dataSetNumber));
    d = held.get();
    if (d == nullptr) return nullptr;
  }
  // The set is ordered, so its first and last members bound the rest: {2, 5, 9} on 8 variables
  // gives null because of the 9.
  if (indices.empty() || *indices.begin() < 1 || *indices.rbegin() > d->SizeVariables()) return nullptr;
  int columns = 0;
  for (int index : indices) {
    const QualitativeVariableInfo* q = QualitativeInfoOf(d, index);
    // With variable 2 quantitative and 5 qualitative with three settings, {2, 5} needs 1 + 3 = 4
    // columns: v2, v5_1, v5_2, v5_3. A qualitative variable without settings still takes one.
    columns += q != nullptr ? std::max(1, q->SizeSettings()) : 1;
  }
  const NCDataMatrix<float> values = d->GetDataMatrix(-1);
  const int rows = d->SizeObservations();
  GenVarMatrixStruct* m = NewGenVarMatrix(rows, columns);
  int c = 1;
  for (int index : indices) {
    const QualitativeVariableInfo* q = QualitativeInfoOf(d, index);
    if (q == nullptr) {
      SetGenVarColumnName(m, c, "v" + std::to_string(index));
      for (int r = 1; r <= rows && r <= values.SizeRows(); ++r) m->columns[c][r] = values[r][index];
      ++c;
      continue;
    }
    // Must be the same width as in the count above, or c would run past the columns allocated.
    const int settings = std::max(1, q->SizeSettings());
    for (int k = 1; k <= settings; ++k, ++c) {
      SetGenVarColumnName(m, c, "v" + std::to_string(index) + "_" + std::to_string(k));
      for (int r = 1; r <= rows && r <= values.SizeRows(); ++r)
        m->columns[c][r] = QualitativeVariableInfo::Expand(values[r][index], k);
    }
  }
  return m;
}

unsigned long DatasetVariableSource::GetVariableID(int index) const {
  // 0 stands for no ID: no list, or an index outside 1 to its size.
  const NCIntegralVector<unsigned long, 0>* ids = dataSet->GetVarIDs();
  return ids != nullptr && index >= 1 && index <= ids->Size() ? (*ids)[index] : 0;
}

const NCIntegralVector<unsigned long, 0>* DatasetVariableSource::GetObservationIDs() const {
  return dataSet->GetObservationIDs();
}

const NCProjectBase* DatasetVariableSource::GetProject() const { return dataSet->GetProject(); }

bool DatasetVariableSource::IsBatchProject() const {
  const NCProjectBase* project = dataSet->GetProject();
  return project != nullptr && project->IsBatchProject();
}

int DatasetVariableSource::SizeSettings(int index) const {
  if (index < 1 || index > dataSet->SizeVariables()) return 1;
  const QualitativeVariableInfo* q = QualitativeInfoOf(dataSet, index);
  return q != nullptr ? q->SizeSettings() : 1;
}

int DatasetVariableSource::SizeTargetValues() const { return dataSet->SizeObservations(); }

int DatasetVariableSource::SizeVariables() const { return dataSet->SizeVariables(); }
