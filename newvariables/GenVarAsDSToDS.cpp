/*
 * Connects two numberings: recipes refer to variables by their position in the source, while the
 * data sits in the target's columns. The constructor builds the map by matching identifiers, and
 * GetVar translates through it. SaveVariable extends it, so a later recipe can use the column an
 * earlier one produced.
 */
#include "newvariables/GenVarAsDSToDS.h"

#include "dataset/dataset/NCDataSet.h"

namespace {

const NCProjectBase* ProjectOfDriver(const NCDataSet* source, NCDataSet* target) {
  if (source != nullptr) return source->GetProject();
  return target != nullptr ? target->GetProject() : nullptr;
}

}  // namespace

GenVarAsDSToDS::GenVarAsDSToDS(const NCDataSet* source, NCDataSet* target)
    : GenVarAsDS(ProjectOfDriver(source, target), source != nullptr ? source->GetNumber() : 1),
      target(target),
      targetSource(target) {
  // Slot 0 is padding that lets the 1-based indices be used directly.
  targetIndex.assign(static_cast<std::size_t>(variableIds.Size()) + 1, -1);
  const NCIntegralVector<unsigned long, 0>* ids = target->GetVarIDs();
  for (int t = 1; ids != nullptr && t <= ids->Size(); ++t) {
    const int index = IndexOfID((*ids)[t]);
    if (index > 0) targetIndex[static_cast<std::size_t>(index)] = t;
  }
}

GenVarMatrixStruct* GenVarAsDSToDS::GetVar(const std::set<int>& indices, int dataSetNumber) const {
  // An explicit dataset number bypasses the map, and the indices are passed on as they are.
  if (dataSetNumber >= 0) return targetSource.GetVar(indices, dataSetNumber);
  std::set<int> translated;
  for (int index : indices) {
    const int t = index >= 1 && static_cast<std::size_t>(index) < targetIndex.size()
                      ? targetIndex[static_cast<std::size_t>(index)]
                      : -1;
    // One variable absent from the target fails the whole request.
    if (t < 1) return nullptr;
    translated.insert(t);
  }
  return targetSource.GetVar(translated, dataSetNumber);
}

bool GenVarAsDSToDS::SaveVariable(const float* values, int count, unsigned long id) {
  const int before = target->SizeVariables();
  NCIntegralVector<unsigned long, 0> ids;
  ids.push_back(id);
  target->AddVariables(&ids, -1, true);
  // A vetoed addition leaves the dataset as it was: nothing is written.
  const NCIntegralVector<unsigned long, 0>* now = target->GetVarIDs();
  // Requires exactly one more column with id in last place, because the loop below writes to the
  // last column.
  if (target->SizeVariables() != before + 1 || now == nullptr || (*now)[now->Size()] != id) return false;
  const int column = target->SizeVariables();
  for (int r = 1; r <= count && r <= target->SizeObservations(); ++r) target->SetValue(r, column, values[r - 1], false, false);
  const int index = IndexOfID(id);
  if (index > 0) targetIndex[static_cast<std::size_t>(index)] = column;
  return true;
}
