// The batch information of a prediction set: the batches of its rows with
// their lengths, phases and batch-condition values, which batch models need
// as a dataset keeps them. Built on demand from the rows; a batch whose
// rows all come from one dataset is taken over from that dataset.
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"

namespace {

constexpr float kPredSetBatchMissing = -99.0f;
const char* const kSinglePhaseName = "Phase";

ClassInfo* NewPredSetPhase(const char* name, int count) {
  auto* phase = new ClassInfo(name);
  phase->SetPhaseName(name);
  phase->SetNumObs(count);
  return phase;
}

}  // namespace

const BatchInfoVector* NCPredSet::GetBatchInfoVector() const {
  if (project == nullptr || !project->IsBatchProject()) return nullptr;
  if (!batchInfoValid) {
    NCPredSet& self = const_cast<NCPredSet&>(*this);
    if (SizeObservations() > 0) self.batchInfo = OvPointer<BatchInfoVector>(CreateBatchInfoVector());
    self.batchInfoValid = true;
  }
  return batchInfo.Get();
}

NCStringVector* NCPredSet::GetNewBCVariableNames() const {
  if (!batchInfoValid) GetBatchInfoVector();
  const BatchInfoVector* batches = batchInfo.Get();
  if (batches == nullptr || project == nullptr) return nullptr;
  return batches->GetNewBCVariableNames(*project->GetVariables());
}

BatchInfoVector& NCPredSet::ValidBatchInfo() {
  if (!batchInfoValid || batchInfo.Get() == nullptr) {
    batchInfo = OvPointer<BatchInfoVector>(CreateBatchInfoVector());
    batchInfoValid = true;
  }
  return *batchInfo;
}

bool NCPredSet::UpdateBatchInfo(BatchInfo* info) { return ValidBatchInfo().UpdateBatchInfo(info); }

void NCPredSet::AppendBatch(const NCIntegralVector<unsigned long, 0>& observationIDs,
                            const NCDataMatrix<float>& values, BatchInfo* info,
                            const NCIntegralVector<int, -99>* columnMap, int source) {
  if (observationIDs.Size() != values.SizeRows())
    throw NCError(CString("The observations and the values of the batch do not match."));
  BatchInfoVector& batches = ValidBatchInfo();
  const int columns = varIDs.Size();
  if (data.SizeColumns() != columns) data.SetSize(SizeObservations(), columns);
  for (int i = 1; i <= values.SizeRows(); ++i) {
    // Without a map the values are taken column for column; a column the
    // values lack stays missing.
    NCDataVector<float> row(columns, kPredSetBatchMissing);
    for (int j = 1; j <= columns; ++j) {
      int from = j;
      if (columnMap != nullptr) from = j <= columnMap->Size() ? (*columnMap)[j] : 0;
      if (from >= 1 && from <= values.SizeColumns()) row(j, values[i][from]);
    }
    data.push_back(row);
  }
  for (unsigned long id : observationIDs) {
    obsIDs.push_back(id);
    dsSources.push_back(source);
  }
  if (info != nullptr) batches.push_back(info);
}

BatchInfoVector* NCPredSet::CreateBatchInfoVector() const {
  auto result = std::make_unique<BatchInfoVector>();
  if (project == nullptr) return result.release();
  const NCObservations* observations = project->GetObservations();
  const int batchColumn = observations->GetBatchID();
  const int phaseColumn = observations->GetPhaseID() >= 1 ? observations->GetPhaseID() : -1;
  std::unique_ptr<NCIntegralVector<int, -99>> starts(
      project->GetBatchImportSettings()->GetBatchBeginnings(observations, &obsIDs));
  if (!starts) return result.release();

  OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>> loaded;
  int loadedNumber = 0;
  std::vector<BatchInfo*> builtAnew;
  const int rows = SizeObservations();
  for (int k = 1; k <= starts->Size(); ++k) {
    const int s = (*starts)[k];
    const int e = k < starts->Size() ? (*starts)[k + 1] : rows + 1;
    if (s < 1 || s > rows || e <= s || e > rows + 1) continue;
    const CString name(GetObservationID(s, batchColumn));

    // Taken over when the rows are the whole batch of one dataset, which
    // knows it by that name; part of a batch would carry a length and
    // phases its rows do not have.
    const int source = dsSources[s];
    bool oneSource = source > 0;
    for (int r = s + 1; r < e && oneSource; ++r) oneSource = dsSources[r] == source;
    if (oneSource) {
      if (loadedNumber != source) {
        loaded = OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>>(project->GetDataSet(source));
        loadedNumber = source;
      }
      const BatchInfoVector* theirs = loaded.Get() != nullptr ? loaded->GetBatchInfoVector() : nullptr;
      const OvPointer<BatchInfo> match = theirs != nullptr ? theirs->GetBatchInfo(name) : OvPointer<BatchInfo>();
      if (match.Get() != nullptr && match->GetNumObs(nullptr, true) == e - s) {
        result->SetBCVariableIDs(theirs->GetBCVariableIDs());
        result->push_back(new BatchInfo(*match));
        continue;
      }
    }

    auto batch = std::make_unique<BatchInfo>(name.GetString());
    batch->SetNumObs(e - s);
    auto phases = std::make_unique<BatchInfo::PhaseList>();
    if (phaseColumn == -1) {
      phases->push_back(OvPointer<ClassInfo>(NewPredSetPhase(kSinglePhaseName, e - s)));
    } else {
      for (int f = s; f < e;) {
        int end = BatchUtilities::FindNextBatchOrPhase(observations, &obsIDs, f, true, phaseColumn, batchColumn);
        if (end == -1 || end > e || end <= f) end = e;
        phases->push_back(OvPointer<ClassInfo>(NewPredSetPhase(GetObservationID(f, phaseColumn), end - f)));
        f = end;
      }
    }
    batch->SetClassVectorPtr(phases.release());
    builtAnew.push_back(batch.get());
    result->push_back(batch.release());
  }

  // A batch built from the set's own rows has no known conditions: each
  // is missing, one per batch-condition variable of the list.
  const NCDataVector<float> unknown(result->GetBCVariableIDs().Size(), kPredSetBatchMissing);
  for (BatchInfo* batch : builtAnew) batch->SetBatchConditionValues(&unknown);
  return result.release();
}
