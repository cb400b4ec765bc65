// Batches, phases, the common phase order, batch conditions and the default
// inclusions of a new batch project.
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/project/NCProjectBase.h"
#include "fileimport/SpreadsheetData.h"
#include "importspec/ImportSpec.h"
#include "importspec/ImportSpecException.h"
#include "importspec/ImportSpecTexts.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "utilities/Exception.h"

using importspectexts::Fill;
using importspectexts::LessNoCase;
typedef GenerateDatasetComponentsErrorHandler Handler;

namespace {

// An empty text counts as blank too. The cast is needed because isspace is undefined for negative
// char values, which letters outside ASCII can have.
bool IsBlankCell(const CString& text) {
  for (int k = 0; k < text.GetLength(); ++k)
    if (!std::isspace(static_cast<unsigned char>(text[k]))) return false;
  return true;
}

}  // namespace

// Cuts the observations into runs of equal batch names, cuts each batch into phases, derives the
// common phase order, checks the names against the project and reads the batch conditions. Returns
// true when done or when there is no batch identifier. False means the handler accepted a problem
// instead of ending the import; the components are then unchanged, since each such return comes
// before SetBatchConditions.
bool ImportSpec::DoBatchSanityCheckAndSetBatchAndPhaseInfo(DatasetComponents* components,
                                                           WriteSpreadSheetData& sheet, const NCProjectBase* project,
                                                           Handler* handler, const char* missingValueText) {
  const BatchImportSettings* settings = components->batchImportSettings;
  // Identifier positions count from 1, so -1 stands for no settings and anything below 1 for no
  // batch identifier.
  const int batchPos = settings != nullptr ? settings->GetBatchID() : -1;
  if (batchPos < 1) return true;
  const int phasePos = settings->GetPhaseID();
  const std::vector<ObservationInfo*>& observations = *components->observations;
  const int count = static_cast<int>(observations.size());

  std::unique_ptr<BatchInfoVector> batches(new BatchInfoVector());
  std::vector<int> firstObservation;  // 0-based, per batch
  // Holds every batch name met so far. A name that is in it but differs from the previous one has
  // come back after a gap, as in A, A, B, A.
  std::set<CString, LessNoCase> seen;
  CString previous;
  for (int o = 0; o < count; ++o) {
    const CString name = observations[static_cast<std::size_t>(o)]->GetUserID(batchPos);
    // The test on o lets the first observation open a batch even if its name is empty and so equal
    // to the still empty previous name.
    if (o > 0 && importspectexts::EqualNoCase(name, previous)) continue;
    if (seen.count(name) != 0) {
      if (handler->BatchNotConsecutive(*this, sheet, name) == Handler::Abort)
        throw ImportSpecException(
            Fill("Some of the observations in the batch '%s' are not consecutive. All observations in a batch must "
                 "be consecutive and all batches must have a unique ID.",
                 {name.str()}),
            14);
      return false;
    }
    // A batch's size is known only when the next one starts: with 100 observations and starts at 0
    // and 40, the first gets 40 here and the last gets 60 after the loop.
    if (!firstObservation.empty())
      (*batches)[batches->size() - 1]->SetNumObs(o - firstObservation.back());
    seen.insert(name);
    batches->push_back(new BatchInfo(name));
    firstObservation.push_back(o);
    previous = name;
  }
  if (!firstObservation.empty()) (*batches)[batches->size() - 1]->SetNumObs(count - firstObservation.back());

  std::unique_ptr<PhaseList> defaultPhases;
  if (phasePos >= 1) {
    for (int b = 0; b < batches->size(); ++b) {
      const int begin = firstObservation[static_cast<std::size_t>(b)];
      // The batch covers the observations from begin up to, but not including, end; the last batch
      // ends at count.
      const int end = b + 1 < batches->size() ? firstObservation[static_cast<std::size_t>(b + 1)] : count;
      auto* list = new PhaseList();
      std::set<CString, LessNoCase> phasesSeen;
      CString previousPhase;
      int phaseStart = begin;
      for (int o = begin; o < end; ++o) {
        const CString phase = observations[static_cast<std::size_t>(o)]->GetUserID(phasePos);
        // Comparing with begin, not 0, makes every batch open its own first phase, even when the
        // batch before ended in a phase of the same name.
        if (o > begin && importspectexts::EqualNoCase(phase, previousPhase)) continue;
        if (phasesSeen.count(phase) != 0) {
          // The list has not been given to the batch yet and both ways out leave the method, so it
          // is freed by hand first.
          delete list;
          const CString batchName = (*batches)[b]->GetBatchName();
          // This handler answers with a bool: true leaves with false, and false ends in the
          // exception.
          if (handler->PhaseNotConsecutive(*this, sheet, phase, batchName)) return false;
          throw ImportSpecException(
              Fill("Some of the observations in the phase '%s' are not consecutive in batch '%s'. All observations "
                   "in a phase must be consecutive within every batch and all phases must have a unique ID.",
                   {phase.str(), batchName.str()}),
              15);
        }
        if (!list->empty()) list->back()->SetNumObs(o - phaseStart);
        phasesSeen.insert(phase);
        list->push_back(OvPointer<ClassInfo>(new ClassInfo(phase)));
        phaseStart = o;
        previousPhase = phase;
      }
      if (!list->empty()) list->back()->SetNumObs(end - phaseStart);
      (*batches)[b]->SetClassVectorPtr(list);
    }
    // An order already set in the project spares the question to the handler when several phases
    // could come next.
    const PhaseList* projectDefaults = nullptr;
    if (project != nullptr && project->GetBatchImportSettings() != nullptr)
      projectDefaults = project->GetBatchImportSettings()->GetDefaultClassInfoVector(true);
    defaultPhases.reset(BuildDefaultPhaseInfo(batches.get(), handler, projectDefaults));
  }

  // A batch name must be new to the project as well; the lookup uses the same identifier position
  // as the sheet's batches.
  if (project != nullptr && project->GetObservations() != nullptr) {
    boost::shared_ptr<InfosByUserID> index = project->GetObservations()->GetInfosByUserID(batchPos);
    for (const auto& batch : *batches) {
      const CString name = batch->GetBatchName();
      if (index && index->GetInfo(name) != nullptr) {
        if (handler->BatchExistsInProject(*this, sheet, name)) return false;
        throw ImportSpecException(Fill("The Batch %s already exist in another dataset.", {name.str()}), 16);
      }
    }
  }

  // The batches still belong to the unique_ptr here, so an exception from the conditions frees
  // them.
  SetBatchConditions(components, batches.get(), sheet, handler, missingValueText, project);

  // The old objects are replaced only after the last step that can fail. Without a phase
  // identifier defaultPhases is empty and phases becomes null.
  delete components->batchInfo;
  components->batchInfo = batches.release();
  delete components->phases;
  components->phases = defaultPhases.release();
  return true;
}

// Merges the phase orders of all batches into one list, built from its end: a phase that nothing
// left has to follow is put in front of the result and struck from the other phases' followers.
// Batches A B C and A C give A:{B,C}, B:{C}, C:{}, so C is taken first, then B, then A. The caller
// owns the returned list.
ImportSpec::PhaseList* ImportSpec::BuildDefaultPhaseInfo(BatchInfoVector* batches, Handler* handler,
                                                         const PhaseList* defaults) {
  std::unique_ptr<NCStringVector> defaultNames;
  if (defaults != nullptr) defaultNames.reset(BatchUtilities::GetPhaseNames(defaults, true));
  // Whether defaultNames is set decides later if the handler is asked, so given defaults without
  // names still need an empty vector.
  if (!defaultNames && defaults != nullptr) defaultNames.reset(new NCStringVector());

  // Each phase with the phases that follow it in some batch.
  std::map<CString, NCStringVector, LessNoCase> followers;
  for (const auto& batch : *batches) {
    const PhaseList* phases = batch->GetClassVector();
    if (phases == nullptr) continue;
    for (std::size_t j = 0; j < phases->size(); ++j) {
      // The lookup creates the entry even for a batch's last phase. That empty entry is what makes
      // the phase a candidate and brings it into the result.
      NCStringVector& after = followers[(*phases)[j]->GetPhaseName()];
      for (std::size_t k = j + 1; k < phases->size(); ++k) {
        const CString name = (*phases)[k]->GetPhaseName();
        if (after.FindString(name, false, 1) < 1) after.push_back(name);
      }
    }
  }

  std::unique_ptr<PhaseList> result(new PhaseList());
  bool conflictAccepted = false;
  // Each turn removes exactly one phase, so the loop ends after as many turns as there are
  // distinct phases.
  while (!followers.empty()) {
    NCStringVector candidates;
    for (const auto& entry : followers)
      if (entry.second.Size() == 0) candidates.push_back(entry.first);
    // Several phases are free to come last, and the batches do not say which.
    if (candidates.Size() >= 2) {
      if (defaultNames) {
        // The defaults are struck out from the front, so the one latest in the default order
        // remains, which is right for a list filled from its end: with defaults A, B, C and
        // candidates B and C, B is struck and C is placed. Candidates unknown to the defaults are
        // not struck; if several remain, the first is kept.
        for (int i = 1; i <= defaultNames->Size() && candidates.Size() >= 2; ++i) {
          const int at = candidates.FindString((*defaultNames)[i], false, 1);
          if (at >= 1) candidates.RemoveStrings(at, 1);
        }
        if (candidates.Size() >= 2) candidates.RemoveStrings(2, candidates.Size() - 1);
      } else {
        const int chosen = handler->ChoosePhaseOrder(*this, &candidates);
        if (chosen < 1 || chosen > candidates.Size())
          throw ImportSpecException("Unable to determine the phase order.", 18);
        // Copied before Clear, which empties the vector it comes from.
        const CString keep = candidates[chosen];
        candidates.Clear();
        candidates.push_back(keep);
      }
    }
    // Every phase left still has a follower, so the orders form a circle, as with batches A B and
    // B A. The handler is asked about this once per call; after its consent later circles are
    // broken without asking.
    if (candidates.Size() == 0) {
      if (!conflictAccepted) {
        if (!handler->ConflictingPhaseOrder(*this))
          throw ImportSpecException(
              "Conflicting phase order, the phases have to be in the same order in every batch.", 17);
        conflictAccepted = true;
      }
      const CString* fewest = nullptr;
      int least = 0;
      // The phase with the fewest followers goes last, and on a tie the first in name order. For A
      // B and B A that places A last and gives B A.
      for (const auto& entry : followers)
        if (fewest == nullptr || entry.second.Size() < least) {
          fewest = &entry.first;
          least = entry.second.Size();
        }
      candidates.push_back(*fewest);
    }
    const CString name = candidates[1];
    result->insert(result->begin(), OvPointer<ClassInfo>(new ClassInfo(name)));
    followers.erase(name);
    // Without this the phases before it would keep a follower and never become candidates.
    for (auto& entry : followers)
      while (entry.second.RemoveString(name, false) > 0) {
      }
  }
  return result.release();
}

// Makes one variable for each batch condition column, then gives each batch one value per
// condition, read from the first data row of that batch. Earlier condition variables and their IDs
// are removed first, even when the sheet has no condition column.
void ImportSpec::SetBatchConditions(DatasetComponents* components, BatchInfoVector* batches,
                                    WriteSpreadSheetData& sheet, Handler* handler, const char* missingValueText,
                                    const NCProjectBase* project) {
  components->DeleteBatchConditionVariables();
  batches->SetBCVariableIDs(NCIntegralVector<unsigned long, 0>());
  if (GetNextBCColumn(0) < 1) return;

  const NCVariables* projectVariables = project != nullptr ? project->GetVariables() : nullptr;
  boost::shared_ptr<InfosByUserID> index;
  if (projectVariables != nullptr) index = projectVariables->GetInfosByUserID(1);
  const int primaryRow = GetFirstRow(PrimaryVarID);
  // Names of the ordinary variables, compared without case; a condition may not share one of them.
  std::set<CString, LessNoCase> variableNames;
  if (components->variables != nullptr)
    for (const VariableInfo* info : *components->variables) variableNames.insert(info->GetUserID(1));
  // A new name has to be written back to the sheet. If the sheet is not of the writable type, a
  // missing or duplicate name throws without asking the handler.
  ReadSpreadSheetData* writable = dynamic_cast<ReadSpreadSheetData*>(&sheet);

  auto* conditions = new std::vector<VariableInfo*>();
  // Handed over while still empty, so that variables made before a later exception stay reachable
  // through the components.
  components->batchConditionVariables = conditions;
  NCIntegralVector<unsigned long, 0> conditionIDs;
  std::vector<int> conditionColumns;
  for (int c = GetNextBCColumn(0); c > 0; c = GetNextBCColumn(c)) {
    const RowColType role = GetColType(c);
    CString name = primaryRow > 0 ? CString(sheet.GetStringData(c, primaryRow)) : CString();
    if (name.IsEmpty()) {
      const CString missing = Fill("The batch condition name in column %d is missing", {importspectexts::Number(c)});
      if (writable == nullptr ||
          !handler->MissingBatchConditionName(*this, sheet, c, primaryRow, static_cast<int>(conditions->size()) + 1,
                                              name))
        throw ImportSpecException(missing, 20);
      if (primaryRow > 0) writable->Set(c, primaryRow, name.GetString());
    }
    if (variableNames.count(name) != 0) {
      // The message is put together before the handler is asked, as it can replace name and the
      // text must show the duplicated one.
      const CString duplicated = Fill("The batch condition name %s is duplicated.", {name.str()});
      if (writable == nullptr || !handler->DuplicateBatchConditionName(*this, sheet, c, primaryRow, name))
        throw ImportSpecException(duplicated, 20);
      if (primaryRow > 0) writable->Set(c, primaryRow, name.GetString());
    }
    // The primary name comes first, followed by one entry for each secondary names row.
    std::vector<CString> ids{name};
    for (int r = GetFirstRow(SecondaryVarID); r > 0; r = GetNextRow(SecondaryVarID, r))
      ids.push_back(sheet.GetStringData(c, r));
    const bool qualitative = role == QualBatchCondition || role == YQualBatchCondition;
    VariableInfo* info = nullptr;
    if (qualitative)
      info = new QualitativeVariableInfo(ids, nullptr, VariableInfo::BatchCondition, CString());
    else
      info = new QuantitativeVariableInfo(ids, VariableInfo::BatchCondition, CString(), -1, -1, -99.0f);
    info->SetVariableBlock(role == YQualBatchCondition || role == YBatchCondition ? VariableInfo::YIncluded
                                                                                  : VariableInfo::XIncluded);
    conditions->push_back(info);
    const VariableInfo* known = index ? dynamic_cast<const VariableInfo*>(index->GetInfo(name)) : nullptr;
    if (known != nullptr) {
      // A condition the project already knows by name takes over its ID, so both stand for the
      // same variable.
      info->SetUniqueID(known->GetUniqueID());
      CString projectKind, newKind;
      // Sharing an ID requires the same kind: both qualitative or both quantitative, and the known
      // one a batch condition too. The handler is only told of a conflict; the exception follows
      // in any case.
      if (known->IsQualitative() != qualitative) {
        newKind = qualitative ? "qualitative batch condition" : "quantitative batch condition";
        projectKind = known->IsQualitative() ? "qualitative" : "quantitative";
      } else if (known->GetVariableType() != VariableInfo::BatchCondition) {
        newKind = "batch condition";
        projectKind = "a normal variable";
      }
      if (!projectKind.IsEmpty()) {
        handler->VariableKindConflict(*this, sheet, c, primaryRow, projectKind, newKind);
        throw ImportSpecException(
            Fill("The variable '%s' is a %s variable but the project already contains a variable with the same "
                 "name that is %s.",
                 {name.str(), newKind.str(), projectKind.str()}),
            7);
      }
    }
    conditionIDs.push_back(info->GetUniqueID());
    // Runs in step with conditions and conditionIDs: entry k of each belongs to the same
    // condition, which the value loop below relies on.
    conditionColumns.push_back(c);
    AddEvent("Created batch condition",
             Fill("Created batch condition from variable '%s' (column = %d)", {name.str(), importspectexts::Number(c)}),
             nullptr);
  }
  batches->SetBCVariableIDs(conditionIDs);

  const int batchCol = GetFirstCol(BatchID);
  const int lastRow = std::min(sheet.GetNumberOfRows(), SizeRows());
  // Batches are in the order of the observations, so each search goes on from the row where the
  // last batch was found instead of from the top.
  int searchFrom = GetFirstRow(Data);
  for (const auto& batch : *batches) {
    const CString batchName = batch->GetBatchName();
    int found = -1;
    for (int r = searchFrom; r > 0 && r <= lastRow; r = GetNextRow(Data, r))
      if (importspectexts::EqualNoCase(sheet.GetStringData(batchCol, r), batchName)) {
        found = r;
        break;
      }
    if (found < 1) throw Exception(Fill("Batch %s was not found for the batch conditions.", {batchName.str()}));
    searchFrom = found;
    NCDataVector<float> values(static_cast<int>(conditionColumns.size()));
    for (std::size_t k = 0; k < conditionColumns.size(); ++k) {
      const int c = conditionColumns[k];
      const RowColType role = GetColType(c);
      float value = -99.0f;
      if (role == BatchCondition || role == YBatchCondition) {
        // ParseFloat returns false when the handler has dealt with a text that is no number; the
        // cell is then read again. The loop ends with a value or with the exception ParseFloat
        // throws when the handler declines.
        while (!ParseFloat(sheet, c, found, handler, missingValueText, value)) {
        }
      } else {
        const CString text = sheet.GetStringData(c, found);
        // A blank cell or one that equals the missing value text exactly, case included, becomes
        // -99 and adds no setting.
        if (IsBlankCell(text) || (missingValueText != nullptr && *missingValueText != '\0' &&
                                  text.str() == missingValueText)) {
          value = -99.0f;
        } else {
          auto* qualitative = static_cast<QualitativeVariableInfo*>((*conditions)[k]);
          const NCStringVector* settings = qualitative->GetSettings();
          // A text met for the first time is added as a setting before Encode, so that it has a
          // code. Settings thus grow in the order of the batches.
          if (settings == nullptr || settings->FindString(text, false, 1) < 1) qualitative->AppendSetting(text);
          value = qualitative->Encode(text);
        }
      }
      values(static_cast<int>(k) + 1, value);
    }
    batch->SetBatchConditionValues(&values);
  }
}

// Decides for a new project which variables each default phase includes and which Y variable it
// gets. With an existing project nothing is changed. It needs the data matrix and the batches, so
// it has to run after both are set.
void ImportSpec::SetBatchDefaultInclusions(DatasetComponents* components, const NCProjectBase* project) {
  if (project != nullptr) return;
  const BatchImportSettings* settings = components->batchImportSettings;
  if (settings == nullptr || settings->GetBatchID() < 1 || components->variables == nullptr ||
      components->data == nullptr || components->batchInfo == nullptr)
    return;
  PhaseList* defaults = components->phases;
  const NCDataMatrix<float>& data = *components->data;
  const int variableCount = static_cast<int>(components->variables->size());
  for (int v = 1; v <= variableCount; ++v) {
    const VariableInfo* variable = (*components->variables)[static_cast<std::size_t>(v - 1)];
    const bool isY = variable->IsY();
    bool full = false;
    if (defaults != nullptr) {
      int missing = 0;
      for (int o = 1; o <= data.SizeRows(); ++o)
        if (data[o][v] == -99.0f) ++missing;
      // An X variable without missing values keeps its inclusions. A Y variable, or one with gaps,
      // is first taken out of all phases and comes back below only where a value is found; one
      // with no value at all stays out.
      if (isY || missing > 0) {
        for (auto& phase : *defaults) phase->SetIncluded(variable->GetUniqueID(), false);
        full = missing == data.SizeRows();
      }
    }
    // Data rows follow the order of batches and phases, so the sizes add up to the position: after
    // a phase of 10 observations, one of 15 covers rows 11 to 25.
    int offset = 0;
    for (const auto& batch : *components->batchInfo) {
      const PhaseList* phases = batch->GetClassVector();
      if (phases == nullptr) continue;
      for (const auto& phase : *phases) {
        const int b = phase->GetNumObs();
        ClassInfo* d = BatchUtilities::FindPhase(defaults, phase->GetPhaseName(), false);
        // Skips phases already settled by an earlier batch; a Y variable is still looked at while
        // the phase has no Y.
        if (d != nullptr && (!d->IsIncluded(variable->GetUniqueID()) || (d->GetYVariableID() == NCNoUniqueID && isY))) {
          // A phase takes one Y variable, the first in column order with a value there. If Y1 and
          // Y2 both have values in a phase, Y1 is set and Y2 stays excluded. X variables are not
          // limited this way.
          if (!full && (d->GetYVariableID() == NCNoUniqueID || variable->IsX()) && b > 0) {
            // One value in any batch is enough to include the variable in the phase, so the search
            // stops at the first.
            for (int o = offset + 1; o <= offset + b && o <= data.SizeRows(); ++o)
              if (data[o][v] != -99.0f) {
                d->SetIncluded(variable->GetUniqueID(), true);
                if (isY) d->SetYVariableID(variable->GetUniqueID());
                break;
              }
          }
        }
        offset += b;
      }
    }
  }
}
