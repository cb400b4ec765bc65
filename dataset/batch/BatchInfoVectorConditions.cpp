// Batch conditions as variables of the project: their texts, their names
// and the conversion of conditions kept by name in the old layout.
#include <memory>
#include <vector>

#include "dataset/batch/BatchInfoVector.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/descriptors/VarObsInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/MissingValue.h"

// The number n indexes both the batch's values and the variable IDs, and the two may differ in
// length, so it is checked against both.
CString BatchInfoVector::GetBCStringValue(const CString& batchName, int n, const NCVariables& variables) const {
  const OvPointer<BatchInfo> batch = GetBatchInfo(batchName);
  if (batch.Get() == nullptr) return CString();
  const NCDataVector<float>& values = *batch->GetBatchConditionValues();
  if (n < 1 || n > values.Size() || n > m_bcVariableIDs.Size()) return CString();
  const VariableInfo* variable = variables[m_bcVariableIDs[n]];
  if (variable == nullptr) return CString();
  return variable->Decode(values[n]);
}

// A missing variable still adds an empty name, so name n keeps belonging to ID n.
NCStringVector* BatchInfoVector::GetNewBCVariableNames(const NCVariables& variables) const {
  auto* names = new NCStringVector;
  names->reserve(m_bcVariableIDs.Size());
  for (int i = 1; i <= m_bcVariableIDs.Size(); ++i) {
    const VariableInfo* variable = variables[m_bcVariableIDs[i]];
    names->push_back(variable != nullptr ? CString(variable->GetUserID(1)) : CString());
  }
  return names;
}

// Makes one project variable per condition and appends its ID, so that condition i ends at ID
// position i. Given names take precedence over the stored ones and count as quantitative.
bool BatchInfoVector::UpdateBCIDsVectorFormat(NCProjectBase* project, const NCStringVector* names) {
  // Existing IDs mean that the conditions already are variables; going on would add them to the
  // project again.
  if (m_bcVariableIDs.Size() > 0) return true;
  if (project == nullptr || project->GetVariables() == nullptr) return false;
  NCVariables& variables = *project->GetVariables();
  const boost::shared_ptr<InfosByUserID> index = variables.GetInfosByUserID(1);

  const NCStringVector conditions = names != nullptr ? *names : m_oldConditionNames;
  std::vector<BatchInfo::BatchConditionType> types;
  if (names == nullptr) types = m_oldConditionTypes;
  // Missing types are filled up as quantitative and surplus ones cut, which keeps types[i - 1] in
  // range below.
  types.resize(static_cast<std::size_t>(conditions.Size()), BatchInfo::QuantitativeCondition);

  // Counts qualitative conditions apart from i, since the batches keep texts for these alone. With
  // the types quantitative, qualitative, qualitative, condition 3 reads text 2.
  int qualitative = 0;
  for (int i = 1; i <= conditions.Size(); ++i) {
    const BatchInfo::BatchConditionType type = types[static_cast<std::size_t>(i - 1)];
    // The vector has a place for each ID column and at least one, so ids[0] exists. The
    // condition's name becomes the primary ID.
    std::vector<CString> ids(static_cast<std::size_t>(std::max(1, variables.GetNumVarObsIDs())));
    ids[0] = conditions[i];
    std::unique_ptr<VariableInfo> descriptor;
    if (type == BatchInfo::QualitativeCondition) {
      ++qualitative;
      // Every batch must carry the text before any code is placed, so that a
      // failure leaves no batch with a value that has no variable.
      for (const OvPointer<BatchInfo>& batch : m_batches)
        if (batch.Get() != nullptr && batch->GetBatchConditionQualitativeValues()->Size() < qualitative)
          return false;
      // Levels are numbered from 1 in the order in which the batches first show them: low, high,
      // low give the codes 1, 2, 1. The descriptor below receives the same list, so its order must
      // not change in between.
      NCStringVector levels;
      for (OvPointer<BatchInfo>& batch : m_batches) {
        if (batch.Get() == nullptr) continue;
        const CString& text = (*batch->GetBatchConditionQualitativeValues())[qualitative];
        float code = NCMisVal<float>;
        // A blank text is no level: the variable would drop it from its levels.
        if (!IsBlankText(text.GetString())) {
          int position = levels.FindString(text.GetString(), false, 1);
          if (position == 0) {
            levels.push_back(text);
            position = levels.Size();
          }
          code = static_cast<float>(position);
        }
        // Value n belongs to batch-condition variable n: the code goes to the
        // position of this condition.
        NCDataVector<float> values = *batch->GetBatchConditionValues();
        // The old values hold the quantitative conditions only, so the code is inserted and not
        // assigned. Values 5 and 7 of conditions 1 and 3 become 5, code, 7 when i is 2. This
        // relies on i rising, with the earlier positions already filled.
        values.InsertValues(i, 1, code);
        batch->SetBatchConditionValues(&values);
      }
      descriptor = std::make_unique<QualitativeVariableInfo>(ids, &levels, VariableInfo::BatchCondition, CString());
    } else {
      descriptor = std::make_unique<QuantitativeVariableInfo>(ids, VariableInfo::Ordinary, CString(), -1, -1,
                                                              NCMisVal<float>);
    }
    descriptor->SetUnit(CString());
    // Set for both kinds, because the quantitative descriptor is constructed as Ordinary.
    descriptor->SetVariableType(VariableInfo::BatchCondition);
    if (type == BatchInfo::QuantitativeYCondition) descriptor->SetVariableBlock(VariableInfo::YIncluded);
    // Ownership passes to the list through release, and the ID is taken from the descriptor that
    // Add returns.
    m_bcVariableIDs.push_back(variables.Add(descriptor.release(), index.get())->GetUniqueID());
  }
  // The old conditions are dropped only after all of them have become variables.
  m_oldConditionNames.Clear();
  m_oldConditionTypes.clear();
  return true;
}
