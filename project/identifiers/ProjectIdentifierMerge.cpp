/*
 * Merges the observation, variable and batch condition descriptions of an incoming dataset into
 * the project's lists and works out which unique ID each position ends up with. Unless the IDs are
 * already given, descriptions are matched on their first user identifier. A matching observation
 * is still added, under a new identifier, while a matching variable gives way to the existing one
 * and its qualitative codes are translated to that one's settings. The methods take over the
 * description pointers they process, emptying the slots as they go. A variable whose kind differs
 * from its namesake's stops the merge with a message and a false result.
 */
#include "project/identifiers/ProjectIdentifierMerge.h"

#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "project/streams/ProjectStreamNames.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/usercomm/UserComm.h"

namespace {

// Marks a cell without a value; codes that match no existing setting are turned into it as well.
constexpr float kMergeMissing = -99.0f;

// No dataset stream yet and no model: the first dataset decides the blocks
// of variables it shares with none.
bool ProjectHasNoDataYet(NCProjectBase& project) {
  // A single model is enough to answer no; a project without a data source counts as empty.
  // Otherwise one stream name made of the dataset prefix and a number settles it.
  if (project.GetNumModels() != 0) return false;
  OvStreamSource* source = project.GetDataSource();
  if (source == nullptr) return true;
  const char* prefix = ProjectStreamNames::StreamNames[NCProjectBase::DataSetStream];
  for (const char* name = source->GetFirstStreamName(); name != nullptr; name = source->GetNextStreamName())
    if (ProjectStreamNames::NumberAfterPrefix(name, prefix) >= 0) return false;
  return true;
}

// What a variable merge changed in the project's list, so that an aborted
// merge leaves the list as it was.
struct VariableMergeUndo {
  std::vector<unsigned long> added;
  // Each variable with the block it had just before the merge changed it.
  std::vector<std::pair<VariableInfo*, VariableInfo::EVariableBlock>> blocks;

  // Blocks are restored last to first because two columns can match the same variable. If it went
  // from block A to B and then to C, the records are A, B; going backwards sets B and then A, the
  // block it started with.
  void Undo(NCVariables& variables) const {
    for (unsigned long id : added) variables.Delete(id);
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) it->first->SetVariableBlock(it->second);
  }
};

void TellVariableKindClash(const VariableInfo& incoming) {
  CString text(LanguageString::Get(10052));
  text += incoming.GetUserID(1);
  text += LanguageString::Get(10053);
  if (UserComm* comm = UserComm::GetUserComm()) comm->FatalError(text, LanguageString::Get(10054));
}

// Frees the descriptions not yet reached, beginning at from. Earlier slots are skipped because
// their pointers have already been taken over.
void DeleteMergeRest(std::vector<VariableInfo*>& incoming, std::size_t from) {
  for (std::size_t rest = from; rest < incoming.size(); ++rest) {
    delete incoming[rest];
    incoming[rest] = nullptr;
  }
  incoming.clear();
}

// The setting a stored code names, truncated as codes are, or 0 when it
// names none of count settings. An imported text that is no setting is
// coded as the largest float, which no int can hold: the range is checked
// before the code is truncated.
int SettingOfCode(float code, int count) {
  // Written as a negation so that a NaN code also gives 0. With count 3, code 3.7 passes and
  // becomes 3, while 0.9 and 4.0 give 0.
  if (!(code >= 1.0f) || code >= static_cast<float>(count) + 1.0f) return 0;
  return static_cast<int>(code);
}

// Column i's codes of the new settings become the existing settings' codes.
void RecodeQualitativeColumn(const QualitativeVariableInfo& incoming, const QualitativeVariableInfo& existing,
                             NCDataMatrix<float>* data, int column) {
  // Indexed by the new 1-based code, so entry 0 is unused; -1 means no existing setting has that
  // name. New settings "red", "blue" against existing "Blue", "Red" give map[1] = 2 and map[2] =
  // 1, so a stored 1 is rewritten as 2.
  std::vector<int> map(static_cast<std::size_t>(incoming.SizeSettings()) + 1, -1);
  for (int j = 1; j <= incoming.SizeSettings(); ++j)
    for (int k = 1; k <= existing.SizeSettings(); ++k)
      if (CString(incoming.GetSettingName(j)).CompareNoCase(existing.GetSettingName(k)) == 0) {
        map[static_cast<std::size_t>(j)] = k;
        break;
      }
  if (data == nullptr || column > data->SizeColumns()) return;
  for (int r = 1; r <= data->SizeRows(); ++r) {
    const float code = (*data)[r][column];
    if (code == kMergeMissing) continue;
    // Existing settings are not extended here: a code whose setting the existing variable lacks
    // becomes missing.
    const int j = SettingOfCode(code, incoming.SizeSettings());
    const int mapped = j >= 1 ? map[static_cast<std::size_t>(j)] : -1;
    (*data)(r, column, mapped >= 1 ? static_cast<float>(mapped) : kMergeMissing);
  }
}

}  // namespace

// Adds every incoming description to the list and writes the resulting unique IDs to ids, by
// 1-based position. Positions beyond the size of ids are added but not reported.
void ProjectIdentifierMerge::AddObservationIDs(NCProjectBase& project, DatasetComponents& parts,
                                               NCIntegralVector<unsigned long, 0>& ids) {
  NCObservations* observations = project.GetObservations();
  if (parts.observations != nullptr) {
    std::vector<ObservationInfo*>& incoming = *parts.observations;
    boost::shared_ptr<InfosByUserID> index;
    // Without this index, when the IDs are given, no identifier counts as taken and Add receives a
    // null index.
    if (!parts.observationIDsGiven) index = observations->GetInfosByUserID(1);
    for (std::size_t i = 0; i < incoming.size(); ++i) {
      ObservationInfo* info = incoming[i];
      incoming[i] = nullptr;
      const bool taken = index && index->GetInfo(info->GetUserID(1)) != nullptr;
      // The list gives a description whose identifier it holds already a
      // new one: the dataset refers to what the list holds.
      const unsigned long id = observations->Add(info, taken ? index.get() : nullptr)->GetUniqueID();
      if (static_cast<int>(i) + 1 <= ids.Size()) ids(static_cast<int>(i) + 1) = id;
    }
    incoming.clear();
  }
  if (parts.observationIDLabels != nullptr) observations->Set_ID_Labels(parts.observationIDLabels);
}

// Returns false on a kind clash. By then ids and the data matrix may already hold the results of
// earlier columns; the undo covers the project's list alone.
bool ProjectIdentifierMerge::AddVariableIDs(NCProjectBase& project, DatasetComponents& parts,
                                            NCIntegralVector<unsigned long, 0>& ids) {
  NCVariables* variables = project.GetVariables();
  if (parts.variables != nullptr) {
    std::vector<VariableInfo*>& incoming = *parts.variables;
    // With given IDs the descriptions serve only to supply their unique IDs and are then deleted;
    // nothing is matched, added or recoded.
    if (parts.variableIDsGiven) {
      for (std::size_t i = 0; i < incoming.size(); ++i) {
        if (static_cast<int>(i) + 1 <= ids.Size()) ids(static_cast<int>(i) + 1) = incoming[i]->GetUniqueID();
        delete incoming[i];
        incoming[i] = nullptr;
      }
    } else {
      boost::shared_ptr<InfosByUserID> index = variables->GetInfosByUserID(1);
      const bool noDataYet = ProjectHasNoDataYet(project);
      VariableMergeUndo undo;
      for (std::size_t i = 0; i < incoming.size(); ++i) {
        // Owns the description for this pass, so a matched or clashing one is freed on leaving it;
        // only Add gets it through release.
        std::unique_ptr<VariableInfo> info(incoming[i]);
        incoming[i] = nullptr;
        const int column = static_cast<int>(i) + 1;
        const VarObsInfo* found = index->GetInfo(info->GetUserID(1));
        if (found == nullptr) {
          const unsigned long id = variables->Add(info.release(), nullptr)->GetUniqueID();
          if (column <= ids.Size()) ids(column) = id;
          undo.added.push_back(id);
          continue;
        }
        // Compares the dynamic types. The static casts to the qualitative type below rely on both
        // being the same class.
        if (typeid(*found) != typeid(*info)) {
          TellVariableKindClash(*info);
          DeleteMergeRest(incoming, i + 1);
          // The variables added by the columns before the clash go again.
          undo.Undo(*variables);
          return false;
        }
        VariableInfo* existing = static_cast<VariableInfo*>((*variables)[found->GetUniqueID()]);
        if (info->IsQualitative())
          RecodeQualitativeColumn(static_cast<const QualitativeVariableInfo&>(*info),
                                  static_cast<const QualitativeVariableInfo&>(*existing), parts.data, column);
        if (column <= ids.Size()) ids(column) = existing->GetUniqueID();
        // In a project that already has a dataset or a model, the existing variable keeps its
        // block.
        if (noDataYet) {
          undo.blocks.emplace_back(existing, existing->GetVariableBlock());
          existing->SetVariableBlock(info->GetVariableBlock());
        }
      }
    }
    incoming.clear();
  }
  if (parts.variableIDLabels != nullptr) variables->Set_ID_Labels(parts.variableIDLabels);
  return true;
}

// Works in two phases: existing variables are matched first, and new ones join the list only after
// every position has passed the kind check.
bool ProjectIdentifierMerge::AddBatchConditionIDs(NCProjectBase& project, DatasetComponents& parts) {
  if (parts.batchInfo == nullptr || parts.batchConditionVariables == nullptr) return true;
  std::vector<VariableInfo*>& incoming = *parts.batchConditionVariables;
  const NCIntegralVector<unsigned long, 0>& stored = parts.batchInfo->GetBCVariableIDs();
  // Sized for the longer of the two. With 5 stored IDs and 3 descriptions, positions 1 to 3 are
  // overwritten below and 4 and 5 keep their stored IDs.
  const int count = std::max(stored.Size(), static_cast<int>(incoming.size()));
  NCIntegralVector<unsigned long, 0> ids(count, 0);
  for (int i = 1; i <= stored.Size(); ++i) ids(i) = stored[i];

  NCVariables* variables = project.GetVariables();
  // The new descriptions with the positions whose IDs they give.
  std::vector<std::pair<int, std::unique_ptr<VariableInfo>>> kept;
  if (parts.variableIDsGiven) {
    for (std::size_t i = 0; i < incoming.size(); ++i) {
      ids(static_cast<int>(i) + 1) = incoming[i]->GetUniqueID();
      delete incoming[i];
      incoming[i] = nullptr;
    }
  } else {
    boost::shared_ptr<InfosByUserID> index = variables->GetInfosByUserID(1);
    for (std::size_t i = 0; i < incoming.size(); ++i) {
      std::unique_ptr<VariableInfo> info(incoming[i]);
      incoming[i] = nullptr;
      const int position = static_cast<int>(i) + 1;
      const VarObsInfo* found = index->GetInfo(info->GetUserID(1));
      if (found == nullptr) {
        // Held back rather than added, so a clash at a later position returns false with no new
        // variable in the list.
        kept.emplace_back(position, std::move(info));
        continue;
      }
      if (typeid(*found) != typeid(*info)) {
        TellVariableKindClash(*info);
        DeleteMergeRest(incoming, i + 1);
        return false;
      }
      VariableInfo* existing = static_cast<VariableInfo*>((*variables)[found->GetUniqueID()]);
      if (info->IsQualitative()) {
        const auto& newSettings = static_cast<const QualitativeVariableInfo&>(*info);
        auto& oldSettings = static_cast<QualitativeVariableInfo&>(*existing);
        std::vector<int> map(static_cast<std::size_t>(newSettings.SizeSettings()) + 1, -1);
        for (int j = 1; j <= newSettings.SizeSettings(); ++j) {
          for (int k = 1; k <= oldSettings.SizeSettings(); ++k)
            if (CString(newSettings.GetSettingName(j)).CompareNoCase(oldSettings.GetSettingName(k)) == 0) {
              map[static_cast<std::size_t>(j)] = k;
              break;
            }
          // Unlike dataset columns, batch conditions extend the existing variable. With existing
          // "A", "B" and new "b", "C", "b" maps to 2 and "C" is appended as 3. A setting with an
          // empty name that matches nothing is not appended, and its codes become missing.
          if (map[static_cast<std::size_t>(j)] < 1 && *newSettings.GetSettingName(j) != '\0') {
            oldSettings.AppendSetting(newSettings.GetSettingName(j));
            variables->SetIsDirty(true);
            map[static_cast<std::size_t>(j)] = oldSettings.SizeSettings();
          }
        }
        for (auto& batch : *parts.batchInfo) {
          if (batch.Get() == nullptr) continue;
          NCDataVector<float> values(*batch->GetBatchConditionValues());
          // A batch may hold fewer values than there are conditions; it then has nothing to recode
          // at this position.
          if (position > values.Size()) continue;
          const float code = values[position];
          if (code == kMergeMissing) continue;
          const int j = SettingOfCode(code, newSettings.SizeSettings());
          const int mapped = j >= 1 ? map[static_cast<std::size_t>(j)] : -1;
          values(position, mapped >= 1 ? static_cast<float>(mapped) : kMergeMissing);
          batch->SetBatchConditionValues(&values);
        }
      }
      ids(position) = existing->GetUniqueID();
    }
  }
  // No clash can occur any more, so the held descriptions go into the list and fill the positions
  // left open above.
  for (auto& [position, info] : kept) ids(position) = variables->Add(info.release(), nullptr)->GetUniqueID();
  parts.batchInfo->SetBCVariableIDs(ids);
  incoming.clear();
  return true;
}
