/*
 * Translates the typed columns and rows of a spreadsheet into an ImportSpec and has dataset
 * components built from it. BuildDatasetComponents passes this object along as the error handler,
 * so the handler methods below repair the sheet and the specification together, asking through
 * mQuestions where a choice is needed. Both hold the same rows and columns, numbered from 1, and a
 * change to one has to be mirrored in the other. A handler's result tells the build how to go on,
 * and a cancelled identifier repair leaves by exception.
 */
#include "app/projectcreation/OzImportSpec.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/core/HeadlessMode.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "dataset/batch/BatchImportSettings.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/project/NCProjectBase.h"
#include "importspec/ImportSpec.h"
#include "importspec/ImportSpecException.h"
#include "platform/classlib/AppModule.h"
#include "platform/win/MessageBox.h"
#include "utilities/Exception.h"
#include "utilities/validation/NordveFilterValidator.h"
#include "winframework/dialogs/OvInputDialog.h"
#include "winframework/dialogs/QuestionDialogs.h"

namespace {

constexpr int kMaxNameLength = 1024;

class DialogImportQuestions : public ImportQuestions {
public:
  bool AskYesNo(const char* text) override {
    return OvMessageBox(nullptr, text, OvGetAppName(), MB_YESNO | MB_ICONQUESTION) == IDYES;
  }
  YesToAllAnswer AskYesYesToAllCancel(const char* text) override {
    YesYesToAllCancelDialog dialog(nullptr);
    const INT_PTR answer = dialog.NewDoModal(text, "Ozmira", nullptr);
    if (answer != IDOK) return AnswerCancel;
    return dialog.YesToAllClicked() ? AnswerYesToAll : AnswerYes;
  }
  bool AskName(const char* title, const char* prompt, const char* label, CString& name) override {
    // The validator lives on the stack and is handed to the dialog by address, so it is declared
    // first and outlives it. The caller's name is written only after OK.
    NCObservationNameValidator validator(label);
    CString entered = name;
    OvInputDialog dialog(title, prompt, label, entered, kMaxNameLength, &validator);
    if (dialog.DoModal() != IDOK) return false;
    name = entered;
    return true;
  }
  void Tell(const char* text) override { OvMessageBox(nullptr, text, OvGetAppName(), MB_OK | MB_ICONINFORMATION); }
  bool AnswersByDefault() const override { return AreHeadlessAnswersInstalled(); }
};

bool IsBlank(const CString& text) {
  // An empty text counts as blank. The cast matters because isspace is undefined for negative char
  // values, which letters outside ASCII can have.
  for (int i = 0; i < text.GetLength(); ++i)
    if (!std::isspace(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

CString Formatted(const char* format, auto... values) {
  CString text;
  text.Format(format, values...);
  return text;
}

}  // namespace

ImportQuestions& GetDialogImportQuestions() {
  // One shared object, made on first use and kept until the program ends, so an OzImportSpec can
  // hold its address without owning it.
  static DialogImportQuestions questions;
  return questions;
}

OzImportSpec::OzImportSpec(OzmiraSpreadSheet* sheet, NCProjectBase* project, ImportQuestions* questions)
    : mSheet(sheet), mProject(project), mQuestions(questions != nullptr ? questions : &GetDialogImportQuestions()) {}

OzImportSpec::~OzImportSpec() = default;

int OzImportSpec::ConvertColumnType(int type) {
  switch (type) {
    case ContinuousX:
    // An excluded continuous column still imports as data. The specification does not carry the
    // exclusion, so BuildDatasetComponents reads the sheet's type again afterwards.
    case ContinuousExcluded: return ImportSpec::Data;
    case ContinuousY: return ImportSpec::YVariable;
    case CategoricalX:
    case CategoricalExcluded:
    case CategoricalGroup: return ImportSpec::Qualitative;
    case PrimaryObsID: return ImportSpec::PrimaryObsID;
    case SecondaryObsID:
    case ObsIDGroup: return ImportSpec::SecondaryObsID;
    case BatchID: return ImportSpec::BatchID;
    case PhaseID: return ImportSpec::PhaseID;
    default: return ImportSpec::Excluded;
  }
}

int OzImportSpec::ConvertRowType(int type) {
  switch (type) {
    case PrimaryVarID: return ImportSpec::PrimaryVarID;
    case DataRow: return ImportSpec::Data;
    case SecondaryVarID: return ImportSpec::SecondaryVarID;
    default: return ImportSpec::Excluded;
  }
}

int OzImportSpec::HeaderRow() const {
  const int row = mSheet->GetPrimaryVariableRow();
  // Without a name row, row 1 stands in. Callers that write must check for a real name row first,
  // since row 1 may then hold data.
  return row > 0 ? row : 1;
}

std::unique_ptr<DatasetComponents> OzImportSpec::BuildDatasetComponents(const char* notAvailableText, bool batchData,
                                                                        bool keepDefaultIdNames) {
  int firstDataColumn = 0, firstDataRow = 0;
  // Zero means that no data cell was found and switches off the naming of secondary identifiers
  // below. The position is taken before a column is added on the right.
  if (!mSheet->GetFirstDataCell(&firstDataColumn, &firstDataRow)) firstDataColumn = 0;
  const int columns = mSheet->ColumnCount();
  const int rows = mSheet->RowCount();
  // The sheet's type lists may be shorter than its cells; a missing type is
  // no role at all.
  if (static_cast<int>(mSheet->mColumnTypes.size()) < columns) mSheet->mColumnTypes.resize(columns, NotSet);
  if (static_cast<int>(mSheet->mRowTypes.size()) < rows) mSheet->mRowTypes.resize(rows, ExcludedRow);

  bool found = false;
  // Only the first primary identifier column has its values made unique; the search stops there.
  for (int c = 1; c <= columns && !found; ++c) {
    if (mSheet->GetColumnType(c) != PrimaryObsID) continue;
    mSheet->MakeColumnValuesUnique(c);
    found = true;
  }
  // With no primary column, a secondary one headed "Primary ID" is promoted.
  // ApplyTemplateRolesToColumns gives columns of that name the secondary type, so this brings the
  // role back.
  if (!found && mSheet->GetPrimaryVariableRow() > 0) {
    const int header = mSheet->GetPrimaryVariableRow();
    for (int c = 1; c <= columns && !found; ++c) {
      if (mSheet->GetColumnType(c) != SecondaryObsID) continue;
      if (mSheet->GetStringValue(c, header).CompareNoCase("Primary ID") != 0) continue;
      mSheet->MakeColumnValuesUnique(c);
      mSheet->mColumnTypes[c - 1] = PrimaryObsID;
      found = true;
    }
  }

  // Without a primary column the specification gets one more than the sheet has so far. With 5
  // columns, column 6 becomes the primary identifier, and its entry in mColumnTypes has index 5.
  // An empty sheet still gets one row.
  mImportSpec = std::make_unique<ImportSpec>(std::max(rows, 1), columns + (found ? 0 : 1));
  for (int c = 1; c <= columns; ++c)
    mImportSpec->SetCol(c, static_cast<ImportSpec::RowColType>(ConvertColumnType(mSheet->GetColumnType(c))), false,
                        false);
  if (!found) mImportSpec->SetCol(columns + 1, ImportSpec::PrimaryObsID, false, false);
  for (int r = 1; r <= rows; ++r)
    mImportSpec->SetRow(r, static_cast<ImportSpec::RowColType>(ConvertRowType(mSheet->GetRowType(r))), false);

  if (!found) {
    // The sheet now catches up with the specification. The type list is resized only if inserting
    // the column did not lengthen it, and the type is set before the identifiers are generated.
    mSheet->InsertColumns(columns + 1, 1);
    if (static_cast<int>(mSheet->mColumnTypes.size()) <= columns) mSheet->mColumnTypes.resize(columns + 1, NotSet);
    mSheet->mColumnTypes[columns] = PrimaryObsID;
    mImportSpec->GeneratePrimaryObsIDs(*mSheet, columns + 1, mProject);
    // The column's name goes into the header row; a table without one has
    // an observation in row 1, whose number the name must not replace.
    if (mSheet->GetPrimaryVariableRow() > 0) mSheet->Set(columns + 1, HeaderRow(), "Primary ID");
  }

  std::unique_ptr<DatasetComponents> components(
      mImportSpec->GetDatasetComponents(*mSheet, batchData, mProject, notAvailableText, this));

  if (!keepDefaultIdNames && components && components->observationIDLabels != nullptr && firstDataColumn > 0) {
    // Asked for after the build, because a handler may have inserted a row on top and moved the
    // names.
    const int header = HeaderRow();
    // The batch and phase identifiers take the kinds after the primary one;
    // the secondary names follow them.
    std::size_t kind = 0;
    if (const BatchImportSettings* batches = components->batchImportSettings) {
      // The kind is a position in the label list, where 0 is the primary identifier. With batch
      // identifier 2 and phase identifier 3 it starts at 2, so the first secondary name goes to
      // position 3. With neither it starts at 0 and the first name goes to position 1.
      kind = static_cast<std::size_t>(std::max(0, std::max(batches->GetBatchID(), batches->GetPhaseID()) - 1));
    }
    for (int c = 1; c < firstDataColumn; ++c) {
      const int type = mSheet->GetColumnType(c);
      if (type != SecondaryObsID && type != ObsIDGroup) continue;
      ++kind;
      // More secondary columns than labels are possible when a handler has excluded some from the
      // specification; the surplus names are dropped.
      if (kind >= components->observationIDLabels->size()) break;
      (*components->observationIDLabels)[kind] = mSheet->GetStringValue(c, header).GetString();
    }
  }

  // The variables come in column order from the columns that the import
  // specification makes variables of, so count those (not every column of
  // the variable mask: a column converted to excluded yields no variable).
  if (components && components->variables != nullptr) {
    // This counter must advance in step with the variables that were built. If the second of three
    // variable columns was converted to excluded, the third belongs to index 1. Counting it
    // wrongly would switch off a neighbour.
    std::size_t variable = 0;
    const int total = std::min<int>(mSheet->ColumnCount(), mImportSpec->SizeCols());
    for (int c = 1; c <= total; ++c) {
      const int type = mSheet->GetColumnType(c);
      if ((type & AllVariableColumnsMask) == 0) continue;
      if (!ImportSpec::IsVariable(mImportSpec->GetColType(c), false)) continue;
      if (variable >= components->variables->size()) break;
      if ((type & NotInModelColumnsMask) != 0) (*components->variables)[variable]->SetIncluded(false);
      ++variable;
    }
  }
  return components;
}

// Adds a row of names at the top of both sheet and specification, which moves every existing row
// down by one. Row numbers a caller took before this call are stale afterwards. A value of -1 for
// oldPrimaryRow means there are no old headings to carry over.
void OzImportSpec::AddGeneratedVariableIdRow(int oldPrimaryRow, bool secondary) {
  mSheet->InsertRows(1, 1);
  if (!mSheet->mRowTypes.empty()) mSheet->mRowTypes[0] = secondary ? SecondaryVarID : PrimaryVarID;
  if (secondary) {
    mImportSpec->AddRow(1, 1, ImportSpec::SecondaryVarID, true);
  } else {
    mImportSpec->AddRow(1, 1, ImportSpec::PrimaryVarID, true);
    // The headings of secondary identifier columns are copied from the old name row, now one
    // lower: old row 1 is read at row 2. Numeric headings are copied as cell values, the others as
    // text.
    if (oldPrimaryRow > 0) {
      for (int c = 1; c <= mImportSpec->SizeCols() && c <= mSheet->ColumnCount(); ++c) {
        if (mImportSpec->GetColType(c) != ImportSpec::SecondaryObsID) continue;
        if (mSheet->IsFloat(c, oldPrimaryRow + 1))
          mSheet->Set(c, 1, mSheet->GetCellValue(c, oldPrimaryRow + 1));
        else
          mSheet->Set(c, 1, mSheet->GetStringValue(c, oldPrimaryRow + 1).GetString());
      }
    }
  }
  mImportSpec->GeneratePrimaryVarIDs(*mSheet, 1, secondary);
}

bool OzImportSpec::SecondaryVariableIDCountDiffers(ImportSpec& spec, WriteSpreadSheetData&, int primaryCount,
                                                   int newCount) {
  if (newCount < primaryCount) {
    // Too few name rows are filled up with generated ones: with 3 in the primary dataset and 1
    // here, two are added.
    for (int n = newCount; n < primaryCount; ++n) AddGeneratedVariableIdRow(-1, true);
    return true;
  }
  const CString text = Formatted(
      "The number of secondary variable names differs from the primary dataset. The primary dataset has %d but "
      "there is %d in the new. Do you want to exclude the last %d?",
      primaryCount, newCount, newCount - primaryCount);
  if (!mQuestions->AskYesNo(text)) return false;
  int seen = 0;
  bool excluded = false;
  for (int r = spec.GetFirstRow(ImportSpec::SecondaryVarID); r > 0;) {
    // The next row is fetched before this one changes type, since the walk goes by type. With 1 in
    // the primary dataset and 3 here, the second and third are excluded.
    const int next = spec.GetNextRow(ImportSpec::SecondaryVarID, r);
    if (++seen > primaryCount) {
      spec.SetRow(r, ImportSpec::Excluded, false);
      excluded = true;
    }
    r = next;
  }
  // The count is checked again: with nothing excluded it would differ again.
  return excluded;
}

bool OzImportSpec::BatchExistsInProject(ImportSpec& spec, WriteSpreadSheetData&, const char*) {
  const int column = spec.GetFirstCol(ImportSpec::BatchID);
  if (column <= 0 || mProject == nullptr || mProject->GetObservations() == nullptr) return false;
  const NCObservations* observations = mProject->GetObservations();
  // The project's observations by batch identifier.
  const auto index = observations->GetInfosByUserID(observations->GetBatchID());
  // A missing index counts as nothing taken.
  auto taken = [&index](const CString& name) { return index && index->GetInfo(name) != nullptr; };
  constexpr long kMostTries = 100000000;
  CString previous, renamed;
  bool first = true;
  for (int r = spec.GetFirstRow(ImportSpec::Data); r > 0; r = spec.GetNextRow(ImportSpec::Data, r)) {
    const CString name = mSheet->GetStringValue(column, r);
    // Neighbouring rows with the same batch name, whatever its case, share one new name, so the
    // suffix is searched for only when the name changes. If B1_2 is taken in the project, all rows
    // of B1 become B1_3. A batch that returns further down gets the same name again, as the search
    // depends only on its name and the index.
    if (first || name.CompareNoCase(previous) != 0) {
      long n = 2;
      for (; n <= kMostTries; ++n) {
        renamed = Formatted("%s_%ld", name.GetString(), n);
        if (!taken(renamed)) break;
      }
      if (n > kMostTries) return false;
    }
    first = false;
    previous = name;
    mSheet->Set(column, r, renamed.GetString());
  }
  return true;
}

bool OzImportSpec::VariablesDoNotMatchPrimary(const std::vector<CString>& notInPrimary,
                                              const std::vector<CString>& notInTable, int tableVariableCount) {
  // The message appears only when not a single variable of the table is in the primary dataset. A
  // partial match passes silently, and the import goes on either way.
  if ((!notInPrimary.empty() || !notInTable.empty()) && static_cast<int>(notInPrimary.size()) == tableVariableCount)
    mQuestions->Tell("No variables in this dataset exists in the primary dataset.");
  return true;
}

GenerateDatasetComponentsErrorHandler::RetEnum OzImportSpec::SecondaryObservationIDCountDiffers(
    ImportSpec& spec, WriteSpreadSheetData&, int primaryCount, int newCount) {
  // Fewer identifiers than in the primary dataset are accepted as they are; unlike variable names,
  // none are generated.
  if (newCount < primaryCount) return Ok;
  const CString text = Formatted(
      "The number of secondary observation identifiers differs from the primary dataset. The primary dataset has "
      "%d but there is %d in the new. Do you want to exclude the last %d?",
      primaryCount, newCount, newCount - primaryCount);
  if (!mQuestions->AskYesNo(text)) return Abort;
  // The primary count includes the batch and phase identifiers, so their columns are taken off
  // first. With 3 in the primary dataset, one batch and one phase column, one secondary column is
  // kept and the rest are excluded.
  const int keep = primaryCount - spec.SizeCols(ImportSpec::BatchID) - spec.SizeCols(ImportSpec::PhaseID);
  int seen = 0;
  bool excluded = false;
  for (int c = spec.GetFirstCol(ImportSpec::SecondaryObsID); c > 0;) {
    const int next = spec.GetNextCol(ImportSpec::SecondaryObsID, c);
    if (++seen > keep) {
      spec.SetCol(c, ImportSpec::Excluded, false, false);
      excluded = true;
    }
    c = next;
  }
  // The build starts again and counts again: with nothing excluded (the
  // batch and phase columns alone are too many) it would only ask again.
  return excluded ? Restart : Abort;
}

bool OzImportSpec::NotANumber(WriteSpreadSheetData&, int, int, CString& text) {
  // The text goes back empty through the reference, and nobody is asked.
  text.Empty();
  return true;
}

// A conflict of kinds cannot be settled here: the user is told and the result is false.
bool OzImportSpec::VariableKindConflict(ImportSpec&, WriteSpreadSheetData& sheet, int column, int row,
                                        CString projectKind, CString newKind) {
  const CString text =
      Formatted("The variable '%s' is a %s variable but the project\nalready contains a variable with the same name "
                "that is %s.",
                sheet.GetStringData(column, row), newKind.GetString(), projectKind.GetString());
  mQuestions->Tell(text);
  return false;
}

bool OzImportSpec::NoPrimaryVariableIdentifier(ImportSpec& spec, WriteSpreadSheetData&) {
  AddGeneratedVariableIdRow(-1, false);
  // Success is read from the specification itself, by looking for the row just added.
  return spec.GetFirstRow(ImportSpec::PrimaryVarID) > 0;
}

GenerateDatasetComponentsErrorHandler::RetEnum OzImportSpec::DuplicatePrimaryVariableID(ImportSpec& spec,
                                                                                         WriteSpreadSheetData&,
                                                                                         int column, int row,
                                                                                         CString& id) {
  // The proposed name is cut to 1023 characters, the longest RepairIdentifier lets through.
  CString name = id.Left(kMaxNameLength - 1);
  const CString prompt = Formatted(
      "The primary variable names must be unique. Two or more variables are called %s. Please enter a new name.",
      id.GetString());
  if (mQuestions->AskName("Duplicate Variable Names", prompt, "Variable Name", name)) {
    // The proposal is the duplicate itself: taken by default it settles
    // nothing, and the question would be asked again for ever.
    if (mQuestions->AnswersByDefault() && name.CompareNoCase(id) == 0)
      throw ImportSpecException(
          Formatted("The primary variable names must be unique. Two or more variables are called %s.", id.GetString()),
          4);
    // The new name goes both to the caller's id and to the sheet, so a restarted build reads the
    // same name.
    id = name;
    mSheet->Set(column, row, id.GetString());
    return Changed;
  }
  if (!mQuestions->AskYesNo("Do you want to generate primary variable names automatically?")) return Abort;
  // The old names are demoted to secondary ones and so stay in the table. This has to happen
  // before the new row is inserted, because primaryRow is one too low from then on. The changed
  // rows are also why the build is told to restart.
  const int primaryRow = spec.GetFirstRow(ImportSpec::PrimaryVarID);
  if (primaryRow > 0) {
    spec.SetRow(primaryRow, ImportSpec::SecondaryVarID, false);
    if (primaryRow <= static_cast<int>(mSheet->mRowTypes.size())) mSheet->mRowTypes[primaryRow - 1] = SecondaryVarID;
  }
  AddGeneratedVariableIdRow(primaryRow, false);
  return Restart;
}

bool OzImportSpec::InvalidVariableIdentifier(ImportSpec&, WriteSpreadSheetData&, int column, int row, CString& id,
                                             MaxStringValidator& validator, int index, IDType kind) {
  return RepairIdentifier(column, row, id, validator, index, kind);
}

bool OzImportSpec::InvalidObservationIdentifier(ImportSpec&, WriteSpreadSheetData&, int column, int row,
                                                CString& id, MaxStringValidator& validator, int index, IDType kind) {
  return RepairIdentifier(column, row, id, validator, index, kind);
}

// Brings an identifier into a form the import accepts: a blank one gets a default, a long one is
// cut, and one with characters the validator rejects is cleaned. Each change goes to both id and
// the sheet.
bool OzImportSpec::RepairIdentifier(int column, int row, CString& id, MaxStringValidator& validator, int index,
                                    IDType kind) {
  const char* noun = nullptr;
  const char* label = nullptr;
  const char* pattern = nullptr;
  switch (kind) {
    case PrimaryObservation:
    case SecondaryObservation: noun = "observation", label = "The observation name", pattern = "#"; break;
    case Batch: noun = "observation", label = "The Batch ID", pattern = "B"; break;
    case Phase: noun = "observation", label = "The Phase ID", pattern = "P"; break;
    case PrimaryVariable:
    case SecondaryVariable: noun = "variable", label = "The variable name", pattern = "Variable_#"; break;
    default: throw Exception("Invalid Row/Col Type.");
  }
  int offset = 0;
  // Default observation numbers continue after those of the project: with 20 there, the third new
  // one becomes 23. The comparison relies on the order of the IDType values, with the observation
  // kinds from PrimaryObservation upwards.
  if (kind >= PrimaryObservation && mProject != nullptr && mProject->GetObservations() != nullptr)
    offset = static_cast<int>(mProject->GetObservations()->GetNumberOfVarObs());
  const bool secondary = kind == SecondaryVariable || kind == SecondaryObservation;

  auto askYesToAll = [this](const CString& text) {
    // The answer is kept in a member, so one "yes to all" covers missing and overlong names alike,
    // in later calls too. Cancelling throws before the identifier is touched.
    if (mYesToAll) return;
    switch (mQuestions->AskYesYesToAllCancel(text)) {
      case ImportQuestions::AnswerCancel: throw CancelException("");
      case ImportQuestions::AnswerYesToAll: mYesToAll = true; break;
      default: break;
    }
  };
  auto generate = [&]() {
    askYesToAll(Formatted("%s in column %d is missing. Do you want to generate a default name?", label, index));
    CString name = pattern;
    // The batch and phase patterns contain no "#", so their defaults carry no number: each missing
    // batch is called B and each missing phase P.
    name.Replace("#", Formatted("%d", offset + index));
    id = name;
    mSheet->Set(column, row, id.GetString());
  };

  // Blank secondary identifiers are allowed and stay blank; a primary, batch or phase identifier
  // needs a text.
  if (IsBlank(id) && !secondary) {
    generate();
  } else if (id.GetLength() >= kMaxNameLength) {
    askYesToAll(Formatted("%s %d is too long, %ss must be shorter than %d characters. Do you want %s to truncate it?",
                          label, index, noun, kMaxNameLength, OvGetAppName().GetString()));
    id = id.Left(kMaxNameLength - 1);
    mSheet->Set(column, row, id.GetString());
  } else if (!validator.IsValid(id)) {
    id = id.Left(kMaxNameLength - 1);
    id.Remove('$');
    mSheet->Set(column, row, id.GetString());
    // Removing the dollar signs can leave nothing: "$$" becomes empty, and a default is then
    // generated as for a missing name.
    if (IsBlank(id) && !secondary) generate();
  }
  return true;
}

bool OzImportSpec::ObservationExistsInProject(ImportSpec&, WriteSpreadSheetData&, int column, int row,
                                              CString& id) {
  // The name is kept: an observation measured again joins the one the
  // project has.
  mSheet->Set(column, row, id.GetString());
  return true;
}
