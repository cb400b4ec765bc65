// Merging of imported components or of another dataset into a dataset.
//
// Every check that can refuse a merge runs before the merge is announced,
// so that a refused merge neither runs the listeners' pre-operations nor
// leaves new descriptors or half-added columns behind.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/dataset/DataSetMergeRecord.h"
#include "dataset/dataset/DataSetStrings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "utilities/Exception.h"
#include "utilities/identifiers/GetUniqueID.h"
#include "utilities/registry/SyncClass.h"

namespace {

// The first character of a name, whole even when it takes several bytes.
std::string FirstCharacter(const CString& name) {
  const std::string text = name.GetString();
  if (text.empty()) return text;
  std::size_t n = 1;
  while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
  return text.substr(0, n);
}

// The name a merged row or column takes when it cannot keep its own
// identity: the first character of the other dataset's name, an underscore
// and its own primary ID. The list makes it unique when it is added.
CString MergedName(const CString& otherName, const char* primaryID) {
  std::string name = FirstCharacter(otherName);
  name += '_';
  name += primaryID != nullptr ? primaryID : "";
  return CString(name.c_str());
}

// The identifiers of a descriptor with its primary ID replaced.
std::vector<CString> RenamedIDs(const VarObsInfo* info, const CString& primaryID) {
  std::vector<CString> ids(1, primaryID);
  if (info != nullptr)
    for (int n = 2; n <= info->GetNumIDs(); ++n) ids.push_back(CString(info->GetUserID(n)));
  return ids;
}

bool ContainsID(const NCIntegralVector<unsigned long, 0>& ids, unsigned long id) {
  return ids.Find(id, Unsorted, 1, -1) >= 1;
}

// Forgets the merge record however the merge ends.
class MergeRecordScope {
public:
  MergeRecordScope(const DataSetMergeRecord*& slot, const DataSetMergeRecord& record) : m_slot(slot) {
    m_slot = &record;
  }
  ~MergeRecordScope() { m_slot = nullptr; }
  MergeRecordScope(const MergeRecordScope&) = delete;
  MergeRecordScope& operator=(const MergeRecordScope&) = delete;

private:
  const DataSetMergeRecord*& m_slot;
};

}  // namespace

void NCDataSet::Merge(DatasetComponents* components) {
  if (components == nullptr || components->data == nullptr || components->variables == nullptr ||
      components->observations == nullptr)
    throw InvalidArgument(CString("The components to merge have no values, variables or observations."));
  if (m_project == nullptr) throw InvalidOperationException(CString("A dataset without project cannot merge."));
  const NCDataMatrix<float>& data = *components->data;
  const std::vector<VariableInfo*>& newVariables = *components->variables;
  const std::vector<ObservationInfo*>& names = *components->observations;
  const int count = static_cast<int>(newVariables.size());
  // One value row per observation name and one column per descriptor.
  if (data.SizeRows() != static_cast<int>(names.size()) || (count > 0 && data.SizeColumns() != count))
    throw InvalidArgument(CString("The components' values do not match their variables and observations."));
  for (const VariableInfo* info : newVariables)
    if (info == nullptr) throw InvalidArgument(CString("The components hold an empty variable descriptor."));

  NCObservations* observations = m_project->GetObservations();
  NCVariables* variables = m_project->GetVariables();
  boost::shared_ptr<InfosByUserID> observationIndex = observations->GetInfosByUserID(1);
  bool common = false;
  for (const ObservationInfo* name : names)
    if (name != nullptr && observationIndex != nullptr && observationIndex->GetInfo(name->GetUserID(1)) != nullptr) {
      common = true;
      break;
    }
  if (!common) throw Exception(CString("The dataset could not be merged since there are no common observations."));

  DataSetMergeRecord record;
  record.dataSetNumber = m_number;
  record.dataSetName = m_name;
  record.sourceName = components->name;
  record.project = m_project;
  record.variablesAdded = true;
  MergeRecordScope scope(m_mergeRecord, record);
  Values();
  SyncClass sync(DataSetText(10135));
  if (!Announce(sync, Merged, m_number)) throw Exception(CString("Synchronize aborted"));

  // The descriptors join the project's list; a name in use gets "_1",
  // "_2", ... and the renamed variable an identity of its own.
  boost::shared_ptr<InfosByUserID> variableIndex = variables->GetInfosByUserID(1);
  NCIntegralVector<unsigned long, 0> ids;
  for (VariableInfo* info : newVariables) {
    if (variableIndex != nullptr && variableIndex->GetInfo(info->GetUserID(1)) != nullptr) {
      info->SetUserID(VarObs::GetUniquePrimaryID(info->GetUserID(1), variableIndex.get()), 1, nullptr);
      info->SetUniqueID(::GetUniqueID());
    }
    ids.push_back(variables->Add(info, variableIndex.get())->GetUniqueID());
  }
  delete components->variables;
  components->variables = nullptr;

  const int first = SizeVariables() + 1;
  AddVariables(&ids, -1, false);
  m_batchListStale = true;

  MakeSortednessKnown();
  for (int r = 1; r <= static_cast<int>(names.size()); ++r) {
    const ObservationInfo* name = names[static_cast<std::size_t>(r - 1)];
    if (name == nullptr || observationIndex == nullptr) continue;
    const int row = FindRow(observationIndex->GetUniqueID(name->GetUserID(1)));
    if (row == 0) continue;
    for (int j = 1; j <= count; ++j) WritableValues()(row, first + j - 1, data[r][j]);
  }

  m_changed = true;
  if (!m_temporary) m_project->SaveDataSet(this);
  sync.SyncDone();
}

void NCDataSet::Merge(const NCDataSet* other, bool addObservations, bool keepIDs) {
  if (other == nullptr) throw InvalidArgument(CString("There is no dataset to merge."));
  if (m_project == nullptr) throw InvalidOperationException(CString("A dataset without project cannot merge."));
  // Copies: the other dataset may be this one.
  const NCIntegralVector<unsigned long, 0> otherVariableIDs(*other->m_variableIDs);
  const NCIntegralVector<unsigned long, 0> otherObservationIDs(*other->m_observationIDs);
  if (addObservations) {
    bool common = false;
    for (int c = 1; c <= m_variableIDs->Size() && !common; ++c)
      common = ContainsID(otherVariableIDs, (*m_variableIDs)[c]);
    if (!common) throw Exception(CString(DataSetText(10136)));
  } else if (other->SizeObservations() != SizeObservations() ||
             other->Values().SizeRows() != Values().SizeRows()) {
    throw Exception(CString(DataSetText(10138)));
  }

  DataSetMergeRecord record;
  record.dataSetNumber = m_number;
  record.dataSetName = m_name;
  record.sourceName = other->GetName();
  record.project = m_project;
  record.variablesAdded = !addObservations;
  MergeRecordScope scope(m_mergeRecord, record);
  // Both tables are read back before anything is announced.
  other->Values();
  Values();
  SyncClass sync(DataSetText(10135));
  if (!Announce(sync, Merged, m_number)) throw Exception(CString("Synchronize aborted"));

  const NCDataMatrix<float> source(other->Values());
  const CString otherName = other->GetName();
  const bool sameProject = other->m_project == m_project;

  if (addObservations) {
    // The batch lists as they stand before the rows arrive.
    std::unique_ptr<BatchInfoVector> otherBatches;
    std::unique_ptr<NCStringVector> otherConditions;
    if (const BatchInfoVector* list = other->GetBatchInfoVector()) {
      otherBatches.reset(new BatchInfoVector(*list));
      otherConditions.reset(other->GetNewBCVariableNames());
    }
    const BatchInfoVector* ownBatches = GetBatchInfoVector();
    m_batchListStale = true;

    NCObservations* observations = m_project->GetObservations();
    const VarObs& observationList = *observations;
    boost::shared_ptr<InfosByUserID> index = observations->GetInfosByUserID(1);
    NCIntegralVector<unsigned long, 0> ids;
    for (int k = 1; k <= otherObservationIDs.Size(); ++k) {
      const ObservationInfo* otherInfo = other->GetObservationInfo(k);
      unsigned long id = otherObservationIDs[k];
      if (keepIDs) {
        // A row of another project brings its descriptor along.
        if (!sameProject && observationList[id] == nullptr && otherInfo != nullptr)
          id = observations->Add(new ObservationInfo(*otherInfo), index.get())->GetUniqueID();
      } else {
        ObservationInfo* info =
            new ObservationInfo(RenamedIDs(otherInfo, MergedName(otherName, otherInfo ? otherInfo->GetUserID(1) : "")));
        if (otherInfo != nullptr) {
          info->SetBatch(otherInfo->GetBatch());
          info->SetDefaultClass(otherInfo->GetDefaultClass());
        }
        id = observations->Add(info, index.get())->GetUniqueID();
      }
      ids.push_back(id);
    }

    const int first = SizeObservations() + 1;
    const int count = ids.Size();
    AddObservations(&ids, -1, false);

    // Row by row, so that a large table is written in storage order.
    std::vector<std::pair<int, int>> common;  // (this column, other column)
    for (int c = 1; c <= m_variableIDs->Size(); ++c) {
      const int j = otherVariableIDs.Find((*m_variableIDs)[c], Unsorted, 1, -1);
      if (j >= 1 && j <= source.SizeColumns()) common.emplace_back(c, j);
    }
    for (int k = 1; k <= count && k <= source.SizeRows(); ++k)
      for (const auto& [c, j] : common) WritableValues()(first + k - 1, c, source[k][j]);

    if (ownBatches != nullptr && otherBatches) {
      // The other batches' conditions are put in the order of this list's
      // conditions, by name; a condition the other list lacks is missing.
      std::unique_ptr<NCStringVector> conditions(GetNewBCVariableNames());
      BatchInfoVector merged(*ownBatches);
      const int n = conditions ? conditions->Size() : 0;
      for (const OvPointer<BatchInfo>& batch : *otherBatches) {
        if (batch.Get() == nullptr) continue;
        BatchInfo* copy = new BatchInfo(*batch);
        const NCDataVector<float>* values = batch->GetBatchConditionValues();
        NCDataVector<float> arranged(n);
        for (int i = 1; i <= n; ++i) {
          const int from = otherConditions ? otherConditions->FindString((*conditions)[i].GetString(), false, 1) : 0;
          arranged(i, from >= 1 && from <= values->Size() ? (*values)[from] : NCMisVal<float>);
        }
        copy->SetBatchConditionValues(&arranged);
        merged.push_back(copy);
      }
      SetBatchInfoVector(&merged);
      // The rows are new: the list is rebuilt from them when next asked
      // for, taking the conditions of each batch from the merged list.
      m_batchListStale = true;
    }
  } else {
    m_batchListStale = true;
    NCVariables* variables = m_project->GetVariables();
    boost::shared_ptr<InfosByUserID> index = variables->GetInfosByUserID(1);
    NCIntegralVector<unsigned long, 0> ids;
    for (int j = 1; j <= otherVariableIDs.Size(); ++j) {
      const VariableInfo* otherInfo = other->GetVariableInfo(j, -1);
      unsigned long id = otherVariableIDs[j];
      if (!ContainsID(*m_variableIDs, id)) {
        // A column of another project brings its descriptor along.
        if (!sameProject && (*variables)[id] == nullptr && otherInfo != nullptr)
          id = variables->Add(otherInfo->Clone(), index.get())->GetUniqueID();
      } else {
        const std::vector<CString> names =
            RenamedIDs(otherInfo, MergedName(otherName, otherInfo ? otherInfo->GetUserID(1) : ""));
        const CString recipe = otherInfo != nullptr ? otherInfo->GetRecipe() : CString();
        VariableInfo* info = nullptr;
        if (otherInfo != nullptr && otherInfo->IsQualitative()) {
          const NCStringVector* settings = static_cast<const QualitativeVariableInfo*>(otherInfo)->GetSettings();
          const NCStringVector none;
          info = new QualitativeVariableInfo(names, settings != nullptr ? settings : &none, VariableInfo::Ordinary,
                                             recipe);
        } else {
          info = new QuantitativeVariableInfo(names, VariableInfo::Ordinary, recipe, -1, -1, NCMisVal<float>);
        }
        id = variables->Add(info, index.get())->GetUniqueID();
      }
      ids.push_back(id);
    }

    const int count = ids.Size();
    const int first = SizeVariables() + 1;
    AddVariables(&ids, -1, false);

    const int rows = std::min(Values().SizeRows(), source.SizeRows());
    const int columns = std::min(count, source.SizeColumns());
    for (int k = 1; k <= rows; ++k)
      for (int j = 1; j <= columns; ++j) WritableValues()(k, first + j - 1, source[k][j]);
  }

  m_changed = true;
  if (!m_temporary) m_project->SaveDataSet(this);
  sync.SyncDone();
}
