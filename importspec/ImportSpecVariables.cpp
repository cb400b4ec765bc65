// The entry of the dataset-components build and its first step: variable
// identifiers and descriptors.
#include <algorithm>
#include <memory>
#include <set>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/project/NCProjectBase.h"
#include "fileimport/SpreadsheetData.h"
#include "importspec/ImportSpec.h"
#include "importspec/ImportSpecException.h"
#include "importspec/ImportSpecTexts.h"
#include "numeric/containers/NCStringVector.h"
#include "spectral/SpectralModel.h"
#include "spectral/WCTSModel.h"
#include "spectral/WDSModel.h"
#include "utilities/Exception.h"
#include "utilities/strings/OvString.h"
#include "utilities/validation/NordveFilterValidator.h"

using importspectexts::Fill;
// Most bool callbacks of the handler are asked only when a check has failed. A false answer ends
// in an exception. After a true answer the build goes on or the current step starts over,
// depending on the call.
typedef GenerateDatasetComponentsErrorHandler Handler;

namespace {

// Built on first use and shared by all builds that pass no handler, so state kept in it would
// carry over from one build to the next.
Handler& DefaultHandler() {
  static Handler handler;
  return handler;
}

// Null covers both a project without an index and a name whose entry is not a variable. Callers
// read it as "new to the project".
const VariableInfo* ProjectVariable(const boost::shared_ptr<InfosByUserID>& index, const CString& name) {
  if (!index) return nullptr;
  return dynamic_cast<const VariableInfo*>(index->GetInfo(name));
}

// The words stand in the order of the enum values, so 2 gives "Day", while -1 or 6 gives "Not
// set". A change to the enum has to be repeated here.
const char* TimeUnitWord(DateTimeVariableInfo::eTimeAccuracy accuracy) {
  static const char* const kWords[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};
  const int k = static_cast<int>(accuracy);
  return k >= 0 && k <= 5 ? kWords[k] : "Not set";
}

// In a set ordered by this, texts that the comparison finds equal count as one, and the first one
// inserted stays.
struct NumericLess {
  bool operator()(const CString& a, const CString& b) const { return OvString::ovstrnumbericmp(a, b) < 0; }
};

}  // namespace

// Roles that are missing altogether are settled first, then the identifier steps repeat until all
// of them accept the sheet, and only then is the data read. The caller owns the returned
// components.
DatasetComponents* ImportSpec::GetDatasetComponents(WriteSpreadSheetData& sheet, bool batchProject,
                                                    const NCProjectBase* project, const char* missingValueText,
                                                    Handler* handler) {
  // The steps below call the handler without testing it, so it must be set before the first check.
  if (handler == nullptr) handler = &DefaultHandler();
  if (missingValueText == nullptr) missingValueText = "";
  const bool upperLevel = project != nullptr && project->IsUpperLevel();

  if (batchProject && GetFirstCol(BatchID) < 1 && !handler->NoBatchIdentifier(*this, sheet))
    throw ImportSpecException("No batch identifier has been specified.", 0);
  if (batchProject && project != nullptr && project->GetBatchImportSettings() != nullptr &&
      project->GetBatchImportSettings()->HasPhases() && GetFirstCol(PhaseID) < 1 &&
      !handler->NoPhaseIdentifier(*this, sheet))
    throw ImportSpecException("No phase identifier has been specified.", 1);
  if (GetFirstRow(PrimaryVarID) < 1 && !handler->NoPrimaryVariableIdentifier(*this, sheet))
    throw ImportSpecException("No primary variable identifier has been specified", 2);
  if (GetFirstCol(PrimaryObsID) < 1 && !handler->NoPrimaryObservationIdentifier(*this, sheet))
    throw ImportSpecException("No primary observation identifier has been specified", 3);
  // Qualitative columns alone are enough, but a data row is needed in either case. The handler has
  // no say here.
  if (GetFirstRow(Data) < 1 || (GetFirstCol(Data) < 1 && GetFirstCol(Qualitative) < 1))
    throw Exception("No X-variables have been included.");

  // Holds the components until the release at the end, so an exception from any step frees them.
  std::unique_ptr<DatasetComponents> components;
  for (;;) {
    // Every pass starts from fresh components: nothing of an abandoned one
    // survives.
    components.reset(new DatasetComponents());
    components->batchImportSettings = new BatchImportSettings();
    // Only the variable step repeats here, on the same components. That works because it stores
    // its result as its last act, so a pass that returns false has left them unchanged.
    while (!GetVariableIDs(components.get(), sheet, project, handler, upperLevel)) {
    }
    // A false return from either of the next two steps goes back to the top, so the variables are
    // read again as well.
    if (!GetObservationIDs(components.get(), sheet, project, handler)) continue;
    if (!DoBatchSanityCheckAndSetBatchAndPhaseInfo(components.get(), sheet, project, handler, missingValueText))
      continue;
    break;
  }
  if (GetFirstCol(BatchID) < 1 && GetFirstCol(PhaseID) > 0) SetObservationClasses(components.get(), missingValueText);
  // Stays outside the loop so that the matrix is read once, after the identifiers are settled.
  GetDataMatrix(components.get(), sheet, handler, missingValueText, upperLevel);
  SetBatchDefaultInclusions(components.get(), project);
  GetIDNames(components.get(), sheet, project);
  return components.release();
}

// Ok means the validator took the text. Changed means that an empty secondary identifier was let
// through or that the handler dealt with the text. Every other outcome throws.
Handler::RetEnum ImportSpec::CheckValidIdentifier(CString& id, MaxStringValidator& validator, int column, int row,
                                                  WriteSpreadSheetData& sheet, Handler::IDType kind,
                                                  Handler* handler, IdentifierCallback callback, int index) {
  // The range test relies on PrimaryVariable being the first and Phase the last of the accepted
  // kinds in the enum.
  if (kind < Handler::PrimaryVariable || kind > Handler::Phase) throw Exception("Invalid Row/Col Type.");
  if (validator.IsValid(id)) return Handler::Ok;
  if (id.IsEmpty() && (kind == Handler::SecondaryVariable || kind == Handler::SecondaryObservation))
    return Handler::Changed;
  if (handler != nullptr && (handler->*callback)(*this, sheet, column, row, id, validator, index, kind))
    return Handler::Changed;
  // An empty identifier has its own message, as the general one would quote nothing between its
  // marks.
  if (id.IsEmpty())
    throw ImportSpecException(Fill("At least one %s identifier is missing.", {Handler::KindWord(kind)}), 5);
  throw ImportSpecException(
      Fill("The %s identifier '%s' is invalid.\nIdentifiers may not contain '%s', non printable characters and "
           "more than %i characters",
           {Handler::KindWord(kind), id.str(), validator.GetIllegalChars(),
            importspectexts::Number(static_cast<int>(validator.GetMaxLength()))}),
      5);
}

// Gathers the distinct non-empty texts that a column has in its data rows, in the order of
// NumericLess. Cells "High", "", "Low", "High" give two settings. The caller owns the vector,
// which is empty if no data row has text.
NCStringVector* ImportSpec::GetQualSettings(WriteSpreadSheetData& sheet, int column) {
  std::set<CString, NumericLess> settings;
  // The sheet and the specification can differ in size, so the smaller count keeps the row valid
  // for both.
  const int rows = std::min(sheet.GetNumberOfRows(), SizeRows());
  for (int row = std::max(1, GetFirstRow(Data)); row <= rows; ++row) {
    // Rows with other roles may lie between data rows, and their texts must not become settings.
    if (GetRowType(row) != Data) continue;
    const CString text = sheet.GetStringData(column, row);
    if (!text.IsEmpty()) settings.insert(text);
  }
  NCStringVector* result = new NCStringVector();
  for (const CString& text : settings) result->push_back(text);
  return result;
}

// Builds one descriptor for each column that holds a variable, then compares the whole set with
// the project's first dataset. True means the descriptors are stored in the components. False asks
// the caller to run the step again from the start, since the handler may have altered what was
// already read.
bool ImportSpec::GetVariableIDs(DatasetComponents* components, WriteSpreadSheetData& sheet,
                                const NCProjectBase* project, Handler* handler, bool upperLevel) {
  const int primaryRow = GetFirstRow(PrimaryVarID);
  const int secondaryCount = SizeRows(SecondaryVarID);
  const NCVariables* projectVariables = project != nullptr ? project->GetVariables() : nullptr;
  // Only a dataset that exists sets the count: a project whose only
  // variable is the constant every project has has none yet.
  const unsigned long ownVariables =
      projectVariables == nullptr ? 0
                                  : projectVariables->GetNumberOfVarObs() -
                                        ((*projectVariables)[projectVariables->GetConstantInfoID()] != nullptr ? 1 : 0);
  // The project's count includes the primary identifier, hence the + 1: variables with 3
  // identifiers need 2 secondary rows here. With no project variables ownVariables is 0, which
  // also keeps the null pointer from being used.
  if (ownVariables > 0 && projectVariables->GetNumVarObsIDs() != secondaryCount + 1) {
    if (!handler->SecondaryVariableIDCountDiffers(*this, sheet, projectVariables->GetNumVarObsIDs() - 1,
                                                  secondaryCount))
      throw ImportSpecException("The number of secondary variable identifiers differs from the primary dataset.", 6);
    return false;
  }
  const bool hasBatch = GetFirstCol(BatchID) > 0;
  boost::shared_ptr<InfosByUserID> index;
  if (projectVariables != nullptr) index = projectVariables->GetInfosByUserID(1);

  // Descriptors stay with the step until it ends well.
  struct Owned {
    // The list owns raw pointers, so each early return or exception below frees the descriptors
    // made so far.
    std::vector<VariableInfo*> list;
    ~Owned() {
      for (VariableInfo* info : list) delete info;
    }
  } created;
  // Names must be unique without regard to case: "Temp" and "TEMP" clash.
  std::set<CString, importspectexts::LessNoCase> names;
  NCVariableNameValidator validator;
  const int columns = std::min(sheet.GetNumberOfColumns(), SizeCols());
  for (int column = 1; column <= columns; ++column) {
    const RowColType role = GetColType(column);
    // These comparisons depend on the order of the role enum. Observation, batch and phase
    // identifier columns give no descriptor, and batch conditions give one only in an upper-level
    // project.
    if (role > YBatchCondition || (role >= PrimaryObsID && role <= PhaseID) ||
        (IsBatchCondition(role) && !upperLevel))
      continue;
    if (role == Excluded) {
      const CString name = primaryRow > 0 ? CString(sheet.GetStringData(column, primaryRow)) : CString();
      AddEvent("Excluded column", Fill("Excluded column: '%s'", {name.str()}), nullptr);
      continue;
    }
    CString name = primaryRow > 0 ? CString(sheet.GetStringData(column, primaryRow)) : CString();
    // Counts descriptors, not columns: if two exist when column 5 is reached, the index is 3.
    // Skipped and excluded columns do not advance it.
    const int variableIndex = static_cast<int>(created.list.size()) + 1;
    CheckValidIdentifier(name, validator, column, primaryRow, sheet, Handler::PrimaryVariable, handler,
                         &Handler::InvalidVariableIdentifier, variableIndex);
    // An answer other than Abort or Restart tests the name again, so the loop is left only with a
    // name not yet taken.
    while (names.count(name) != 0) {
      const Handler::RetEnum answer = handler->DuplicatePrimaryVariableID(*this, sheet, column, primaryRow, name);
      if (answer == Handler::Abort) throw ImportSpecException("Primary variable identifiers are not unique", 4);
      if (answer == Handler::Restart) return false;
    }
    names.insert(name);

    const VariableInfo* known = ProjectVariable(index, name);
    VariableInfo* info = nullptr;
    if (role == Qualitative || role == YQualitative || role == QualBatchCondition || role == YQualBatchCondition) {
      std::unique_ptr<NCStringVector> settings;
      // Has to come before the settings are taken, because the cast below is valid only for a
      // qualitative project variable.
      if (known != nullptr && !known->IsQualitative()) {
        if (handler->VariableKindConflict(*this, sheet, column, primaryRow, "quantitative", "qualitative"))
          return false;
        throw ImportSpecException(
            Fill("The variable '%s' is a %s variable but the project already contains a variable with the same "
                 "name that is %s.",
                 {name.str(), "qualitative", "quantitative"}),
            7);
      }
      // A variable known to the project keeps the project's list of settings. The sheet is
      // searched only for a new one.
      if (known != nullptr) settings.reset(new NCStringVector(*static_cast<const QualitativeVariableInfo*>(known)->GetSettings()));
      else settings.reset(GetQualSettings(sheet, column));
      info = new QualitativeVariableInfo(name, settings.get(), CString());
    } else if (role == YDateTime || role == DateTime || role == Time) {
      // A column without an entry in the map keeps the default values of DateTimeInfo.
      DateTimeInfo dt;
      auto found = m_dateTimeInfos.find(column);
      if (found != m_dateTimeInfos.end()) dt = found->second;
      info = new DateTimeVariableInfo(name, dt.parseType, dt.format, dt.displayFormat, dt.referenceTime,
                                      dt.timeAccuracy);
      const char* typeText = role == YDateTime ? "Y Date/Time Variable"
                             : role == DateTime ? "Date/Time Variable"
                                                : "Time Variable";
      AddEvent(Fill("Defined %s", {typeText}),
               Fill("Column %d (%s) has been set to %s. Parse format: %s. Time unit: %s",
                    {importspectexts::Number(column), name.str(), typeText, dt.format.str(),
                     TimeUnitWord(dt.timeAccuracy)}),
               nullptr);
    } else {
      info = new QuantitativeVariableInfo(name, CString(), -1, -1, VariableInfo::Ordinary);
    }
    // Handed to the owning list before the identifier and conflict checks, which can throw or
    // return early.
    created.list.push_back(info);

    const int secondaryStart = GetFirstRow(SecondaryVarID);
    for (int row = secondaryStart; row > 0; row = GetNextRow(SecondaryVarID, row)) {
      CString id;
      if (upperLevel) {
        // Upper-level identifiers are fixed texts and the sheet is not read for them. The "$" form
        // is used when the descriptor already holds three identifiers.
        id = info->GetNumIDs() == 3 ? "$Batch Condition" : "Batch Condition";
      } else {
        id = sheet.GetStringData(column, row);
        // An empty cell skips the check but is still added below, so each descriptor gets one
        // identifier per secondary row and positions agree between variables.
        if (!id.IsEmpty())
          CheckValidIdentifier(id, validator, column, row, sheet, Handler::SecondaryVariable, handler,
                               &Handler::InvalidVariableIdentifier, variableIndex);
      }
      info->AddID(id);
    }

    if (known != nullptr) {
      // Taking over the project's ID is what lets the comparison with the primary dataset
      // recognise the variable.
      info->SetUniqueID(known->GetUniqueID());
      CString projectKind, newKind;
      // An empty projectKind means no conflict. A qualitative column against a quantitative
      // project variable was settled earlier, so the mixed case left here is the reverse one.
      if (known->GetVariableType() == VariableInfo::BatchCondition) {
        projectKind = "a batch condition";
        newKind = "normal";
      } else if (known->IsQualitative() != info->IsQualitative()) {
        projectKind = known->IsQualitative() ? "qualitative" : "quantitative";
        newKind = info->IsQualitative() ? "qualitative" : "quantitative";
      }
      if (!projectKind.IsEmpty()) {
        if (handler->VariableKindConflict(*this, sheet, column, primaryRow, projectKind, newKind)) return false;
        throw ImportSpecException(
            Fill("The variable '%s' is a %s variable but the project already contains a variable with the same "
                 "name that is %s.",
                 {name.str(), newKind.str(), projectKind.str()}),
            7);
      }
    }

    // X is the default. A DateTime column is left out of X when the sheet has no batch column and
    // included when it has one.
    VariableInfo::EVariableBlock block = VariableInfo::XIncluded;
    if (role == YQualitative || role == YVariable || role == YDateTime || role == Time || role == Maturity ||
        role == YQualBatchCondition || role == YBatchCondition)
      block = VariableInfo::YIncluded;
    else if (role == DateTime && !hasBatch)
      block = VariableInfo::XExcluded;
    info->SetVariableBlock(block);
  }

  // Works out which variable IDs the table ought to bring and reports differences both ways. If 2,
  // 3 and 4 are expected and the table has 2, 3 and 9, then 9 is not in the primary dataset and 4
  // is not in the table.
  if (project != nullptr) {
    std::set<unsigned long> expected;
    const NCDataSet* primary = project->GetDataSet(1);
    if (primary != nullptr) {
      if (const NCIntegralVector<unsigned long, 0>* ids = primary->GetVarIDs())
        for (int k = 1; k <= ids->Size(); ++k) expected.insert((*ids)[k]);
      primary->DecrementUseCount();
    }
    NCProjectBase::StreamTypes type = NCProjectBase::AnySpectralModelStream;
    if (const SpectralModel* filter = project->GetSpectralModel(type)) {
      // The project hands out a use of its filter; it goes back even when
      // reading the lists throws.
      const std::unique_ptr<const SpectralModel, void (*)(const SpectralModel*)> release(
          filter, [](const SpectralModel* held) { held->DecrementUseCount(); });
      // For other filters the transformed variables give way to the original ones, which are what
      // the table is expected to hold. Erasing comes first, so an ID found in both lists stays
      // expected.
      if (dynamic_cast<const WCTSModel*>(filter) == nullptr && dynamic_cast<const WDTSModel*>(filter) == nullptr) {
        if (const SpectralModel::IDVector* transformed = filter->GetVarVec())
          for (int k = 1; k <= transformed->Size(); ++k) expected.erase((*transformed)[k]);
        if (const SpectralModel::IDVector* original = filter->GetOriginalVarVec())
          for (int k = 1; k <= original->Size(); ++k) expected.insert((*original)[k]);
      }
    }
    // Variables with a recipe are not expected from the table. Erasing invalidates the iterator,
    // so the loop goes on from the one erase returns.
    for (auto it = expected.begin(); it != expected.end();) {
      const VariableInfo* variable = projectVariables != nullptr ? (*projectVariables)[*it] : nullptr;
      CString recipe = variable != nullptr ? variable->GetRecipe() : CString();
      recipe.Trim();
      if (!recipe.IsEmpty()) it = expected.erase(it);
      else ++it;
    }
    std::vector<CString> notInPrimary, notInTable;
    for (const VariableInfo* info : created.list) {
      // The erase both tests and marks: 0 means the ID was not expected, and whatever remains
      // afterwards is missing from the table.
      if (expected.erase(info->GetUniqueID()) == 0) notInPrimary.push_back(info->GetUserID(1));
    }
    for (unsigned long id : expected) {
      const VariableInfo* variable = projectVariables != nullptr ? (*projectVariables)[id] : nullptr;
      if (variable == nullptr) continue;
      const CString name = variable->GetUserID(1);
      // Names starting with "$" are not reported as missing.
      if (!name.IsEmpty() && name[0] == '$') continue;
      notInTable.push_back(name);
    }
    // Unlike the earlier conflicts, a true answer accepts the differences and the step goes on
    // without a restart.
    if ((!notInPrimary.empty() || !notInTable.empty()) &&
        !handler->VariablesDoNotMatchPrimary(notInPrimary, notInTable, static_cast<int>(created.list.size())))
      throw ImportSpecException("The variables does not match the primary dataset.", 19);
  }

  components->DeleteVariables();
  // Copies the pointers, so the list must be cleared next or its destructor would delete
  // descriptors that the components now own.
  components->variables = new std::vector<VariableInfo*>(created.list);
  created.list.clear();
  return true;
}
