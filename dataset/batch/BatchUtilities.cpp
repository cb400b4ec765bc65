/*
 * Answers questions about batches and phases from the arguments alone, without reaching a project
 * and without shared state. One function judges maturity batch by batch, one searches an
 * observation list for the next change of identifier, and the rest filter and look up names in
 * batch and phase lists. Null entries in those lists are skipped, and a null list gives an empty
 * or not-found result. Name matching differs: GetPhaseNames and FindPhaseIndex ignore case,
 * FindPhase and FindBatch do not, so swapping one lookup for another can change what is found.
 */
#include "dataset/batch/BatchUtilities.h"

#include <algorithm>

#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/VarObsInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/VarObs.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "utilities/Exception.h"

namespace BatchUtilities {

// Lengths 3 and 2 over maturity 1, 2, 3, 0, 5 give a first sum of 1 + 0 = 1 and a last sum of 3 +
// 5 = 8, hence true. With null input or no usable batch both sums stay 0, and the answer is true
// as well.
bool IsAscending(const NCDataVector<float>* maturity, const NCIntegralVector<int, -99>* batchLengths) {
  float firstSum = 0.0f;
  float lastSum = 0.0f;
  if (maturity != nullptr && batchLengths != nullptr) {
    const int size = maturity->Size();
    int begin = 1;
    for (int b = 1; b <= batchLengths->Size() && begin <= size; ++b) {
      const int length = (*batchLengths)[b];
      if (length <= 0) continue;
      // Cut to the vector, as the lengths may add up to more rows than there are values.
      const int last = std::min(size, begin + length - 1);
      int first = begin;
      while (first <= last && IsNCMisVal((*maturity)[first])) ++first;
      int end = last;
      while (end > first && IsNCMisVal((*maturity)[end])) --end;
      // A batch needs present values at two different positions; with one or none it adds to
      // neither sum.
      if (first < end) {
        firstSum += (*maturity)[first];
        lastSum += (*maturity)[end];
      }
      // Moves on from the untrimmed end, so missing values at the end of a batch do not shift the
      // start of the next.
      begin = last + 1;
    }
  }
  return firstSum <= lastSum;
}

namespace {

const VarObsInfo* RowInfo(const VarObs* list, const NCIntegralVector<unsigned long, 0>* observations, int row) {
  return (*list)[(*observations)[row]];
}

}  // namespace

int FindNextBatchOrPhase(const VarObs* list, const NCIntegralVector<unsigned long, 0>* observations, int start,
                         bool alsoSecond, int secondIDNumber, int keyIDNumber) {
  // Tested before the lists, so a start below 1 yields 1 even when they are null. A caller can
  // start at 0 and pass each result back in, but must stop at -1, which would begin again at 1.
  if (start <= 0) return 1;
  if (list == nullptr || observations == nullptr) return -1;
  const int size = observations->Size();
  if (size == 0 || start > size) return -1;
  const VarObsInfo* startInfo = RowInfo(list, observations, start);
  if (startInfo == nullptr) return -1;
  const CString key = startInfo->GetUserID(keyIDNumber);
  const CString second = alsoSecond ? CString(startInfo->GetUserID(secondIDNumber)) : CString();
  if (start == size) return -1;

  auto sameGroup = [&](const VarObsInfo* info) {
    if (key.Compare(info->GetUserID(keyIDNumber)) != 0) return false;
    return !alsoSecond || second.Compare(info->GetUserID(secondIDNumber)) == 0;
  };
  // With contiguous groups, a last row in the start group means that nothing follows it. Past this
  // test the group ends before the last row, unless that row has no descriptor.
  const VarObsInfo* lastInfo = RowInfo(list, observations, size);
  if (lastInfo != nullptr && sameGroup(lastInfo)) return -1;

  auto inside = [&](int row) {
    const VarObsInfo* info = RowInfo(list, observations, row);
    if (info == nullptr) throw Exception(CString("Observation ID is NULL."));
    return sameGroup(info);
  };

  // Galloping search: steps grow while the probes stay in the group, then
  // halve around the first row outside it. The row bounds keep a list whose
  // groups are not contiguous from leading the walk off the list.
  int row = start + 1;
  int step = 32;
  bool growing = true;
  // With 100 rows, start 1 and a group of 40 rows, the probes are 2, 66, 34, 50, 42, 38, 40 and
  // 41; row 41 is outside and row 40 inside, so 41 is returned.
  for (;;) {
    const bool in = inside(row);
    if (growing) {
      if (in)
        step *= 2;
      else
        growing = false;
    }
    if (!growing) {
      // An outside row is the answer only if the row before it is inside. That row is at least
      // start, because row never falls below start + 1.
      if (!in && inside(row - 1)) return row;
      step = std::max(1, step / 2);
    }
    if (in) {
      // The stride would pass the end, so growth stops and the step becomes half the smallest
      // power of two that covers the remaining rows. At row 66 of 100, 34 remain, power becomes 64
      // and the step 32, so row 98 comes next.
      if (row + step > size) {
        growing = false;
        const int remaining = size - row;
        int power = 1;
        while (power < remaining) power *= 2;
        step = std::max(1, power / 2);
      }
      row = std::min(size, row + step);
    } else {
      row = std::max(start + 1, row - step);
    }
  }
}

NCStringVector* GetBatchNames(const BatchInfoVector* batches, bool includedOnly) {
  auto* names = new NCStringVector;
  if (batches == nullptr) return names;
  names->reserve(batches->size());
  for (const OvPointer<BatchInfo>& batch : *batches) {
    if (batch.Get() == nullptr || (includedOnly && !batch->IsIncluded())) continue;
    names->push_back(batch->GetBatchName());
  }
  return names;
}

NCStringVector* GetPhaseNames(const PhaseList* phases, bool includedOnly) {
  auto* names = new NCStringVector;
  if (phases == nullptr) return names;
  for (const OvPointer<ClassInfo>& phase : *phases) {
    if (phase.Get() == nullptr || (includedOnly && !phase->IsIncluded())) continue;
    const CString name = phase->GetPhaseName();
    // FindString counts from 1, so 0 means not yet listed; the first spelling met is the one kept.
    if (names->FindString(name.GetString(), false, 1) == 0) names->push_back(name);
  }
  return names;
}

int FindPhaseIndex(const PhaseList* phases, const char* name) {
  if (phases == nullptr || name == nullptr) return -1;
  for (std::size_t i = 0; i < phases->size(); ++i) {
    const ClassInfo* phase = (*phases)[i].Get();
    if (phase != nullptr && phase->GetPhaseName().CompareNoCase(name) == 0) return static_cast<int>(i);
  }
  return -1;
}

const ClassInfo* FindPhase(const PhaseList* phases, const char* name, bool byOriginalName) {
  if (phases == nullptr || name == nullptr) return nullptr;
  for (const OvPointer<ClassInfo>& phase : *phases) {
    if (phase.Get() == nullptr) continue;
    const CString text = byOriginalName ? phase->GetOriginalName() : phase->GetPhaseName();
    if (text.Compare(name) == 0) return phase.Get();
  }
  return nullptr;
}

ClassInfo* FindPhase(PhaseList* phases, const char* name, bool byOriginalName) {
  // The cast to a const list selects the other overload; without it this function would call
  // itself. Const can come off the result because the caller passed a non-const list.
  return const_cast<ClassInfo*>(FindPhase(static_cast<const PhaseList*>(phases), name, byOriginalName));
}

const BatchInfo* FindBatch(const BatchInfoVector* batches, const char* name) {
  if (batches == nullptr || name == nullptr) return nullptr;
  for (const OvPointer<BatchInfo>& batch : *batches)
    if (batch.Get() != nullptr && batch->GetBatchName().Compare(name) == 0) return batch.Get();
  return nullptr;
}

BatchInfo* FindBatch(BatchInfoVector* batches, const char* name) {
  return const_cast<BatchInfo*>(FindBatch(static_cast<const BatchInfoVector*>(batches), name));
}

NCStringVector GetDefaultVarClasses(const PhaseList* phases, const VariableInfo* variable) {
  NCStringVector names;
  if (phases == nullptr || variable == nullptr) return names;
  const unsigned long id = variable->GetUniqueID();
  for (const OvPointer<ClassInfo>& phase : *phases) {
    if (phase.Get() == nullptr || !phase->IsIncluded() || !phase->IsIncluded(id)) continue;
    if (variable->IsY()) {
      const unsigned long y = phase->GetYVariableID();
      // A phase with no Y variable set accepts the variable, and one with a Y variable accepts
      // only that one: if it is 7, the Y variable with ID 9 is skipped. Variables that are not Y
      // bypass this test.
      if (y != NCNoUniqueID && y != id) continue;
    }
    const CString name = phase->GetPhaseName();
    if (names.FindString(name.GetString(), false, 1) == 0) names.push_back(name);
  }
  return names;
}

}  // namespace BatchUtilities
