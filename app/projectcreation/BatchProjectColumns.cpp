/*
 * Marks the batch and phase columns in the sheet's column types and mirrors their names into the
 * template's batch import settings, so both arguments of the main function are changed together.
 * That function tries its sources in a fixed order and stops at the first that applies: column
 * types already set, then the locator, then detection by name for batch templates. Column numbers
 * are 1-based throughout, and a result below 1 means no such column.
 */
#include "app/projectcreation/BatchProjectColumns.h"

#include "app/projectcreation/BatchPhaseColumnLocator.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateNames.h"
#include "importspec/ImportSpec.h"
#include "utilities/Exception.h"
#include "utilities/files/OvPath.h"

namespace {

bool HasHeader(const OzmiraSpreadSheet& sheet, const char* name) {
  for (int c = 1; c <= sheet.ColumnCount(); ++c)
    if (sheet.GetVariableName(c).CompareNoCase(name) == 0) return true;
  return false;
}

void SetColumnType(OzmiraSpreadSheet& sheet, int column, int type) {
  // The type list can be shorter than the sheet is wide, so it is first filled up with
  // ContinuousX; otherwise the write below could land past its end. Column 3 is stored at index 2.
  if (static_cast<int>(sheet.mColumnTypes.size()) < sheet.ColumnCount())
    sheet.mColumnTypes.resize(static_cast<std::size_t>(sheet.ColumnCount()), ContinuousX);
  sheet.mColumnTypes[static_cast<std::size_t>(column - 1)] = type;
}

// The batch and phase columns as `ImportSpec`'s automatic
// detection finds them by their names.
void FindColumnsByName(OzmiraSpreadSheet& sheet, int& batch, int& phase) {
  ImportSpec spec(sheet.RowCount(), sheet.ColumnCount());
  spec.AutoFormat(sheet, true, nullptr, 1, 1);
  batch = spec.GetFirstCol(ImportSpec::BatchID);
  phase = spec.GetFirstCol(ImportSpec::PhaseID);
}

}  // namespace

int FindColumnOfType(const OzmiraSpreadSheet& sheet, int type) {
  for (int c = 1; c <= sheet.ColumnCount(); ++c)
    if (sheet.GetColumnType(c) == type) return c;
  return -1;
}

bool IsBatchTemplate(const TemplateConfiguration& configuration) {
  // Either the file title or the configuration's own name is enough; an empty one is skipped.
  for (const CString& name : {OvGetFileTitle(configuration.path), configuration.name}) {
    bool batch = false;
    int type = 0;
    if (!name.IsEmpty() && GetModelTypeFromTemplateName(name, batch, type) && batch) return true;
  }
  return false;
}

bool MarkBatchProjectColumns(OzmiraSpreadSheet& sheet, TemplateConfiguration& configuration) {
  TemplateBatchImportSettings& stored = configuration.batchImportSettings;
  const int marked = FindColumnOfType(sheet, BatchID);
  if (marked > 0) {
    // The user's marking stands; the template remembers it for the
    // project's prediction sets.
    const int phase = FindColumnOfType(sheet, PhaseID);
    // Start from blank settings, so that a phase column remembered earlier does not linger when
    // this table marks none.
    stored = TemplateBatchImportSettings();
    stored.batchColumn = sheet.GetVariableName(marked);
    if (phase > 0) stored.phaseColumn = sheet.GetVariableName(phase);
    return true;
  }
  const bool named = !stored.batchColumn.IsEmpty();
  if (named || HasHeader(sheet, "$BatchID")) {
    // Phases are looked for only where the template or a header names them.
    const bool phases = named ? !stored.phaseColumn.IsEmpty() : HasHeader(sheet, "$PhaseID");
    // The locator looks for phases from a count of 2 upward, so 2 and 0 serve as yes and no here.
    // A template that names only a batch column gives 0, even if the table has a "$PhaseID"
    // header. No asker is set, so an unresolved table makes Locate return false instead of opening
    // a question.
    BatchPhaseColumnLocator locator(phases ? 2 : 0, sheet);
    if (!locator.Locate(configuration)) {
      CString text;
      if (named)
        text.Format("The batch identifier column '%s' of the template is not in the data.",
                    stored.batchColumn.GetString());
      else
        text = "The phase identifier column '$PhaseID' is not in the data.";
      throw Exception(text);
    }
    if (locator.NeedsSplit()) locator.SplitCombinedColumn();
    locator.StoreInTemplate(configuration);
    return true;
  }
  // Up to here neither the sheet nor the settings have been changed, so an ordinary project goes
  // on with both as they came.
  if (!IsBatchTemplate(configuration)) return false;
  int batch = -1, phase = -1;
  FindColumnsByName(sheet, batch, phase);
  if (batch < 1)
    throw Exception("No batch identifier has been specified. Name the batch column $BatchID, or name it in the "
                    "template's batch import settings.");
  SetColumnType(sheet, batch, BatchID);
  stored = TemplateBatchImportSettings();
  stored.batchColumn = sheet.GetVariableName(batch);
  if (phase > 0) {
    SetColumnType(sheet, phase, PhaseID);
    stored.phaseColumn = sheet.GetVariableName(phase);
  }
  return true;
}
