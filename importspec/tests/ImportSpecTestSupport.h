/*
 * Builds small import cases for tests: MakeSheet turns rows of strings into a sheet, MakeSpec lays
 * a specification of the same size over it, and ScriptedHandler stands in as the error handler.
 * Each override of the handler first adds a line of text to calls and then takes its answer from
 * the matching std::function if one is set. A test can therefore check both the outcome and which
 * questions were asked, in what order.
 */
#pragma once
// Tables in memory and a configurable repairing handler for the tests of
// the import specification.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fileimport/MemorySpreadsheetData.h"
#include "importspec/GenerateDatasetComponentsErrorHandler.h"
#include "importspec/ImportSpec.h"
#include "numeric/containers/NCStringVector.h"

namespace importspectest {

typedef std::vector<std::vector<std::string>> Cells;  // by row, then column

// The sheet is as wide as the longest row, so rows may differ in length: rows of 3, 1 and 2 cells
// give 3 columns and 3 rows. No rows at all give a sheet of size 0 by 0.
inline std::unique_ptr<MemorySpreadsheetData> MakeSheet(const Cells& rows) {
  std::size_t columns = 0;
  for (const auto& row : rows) columns = std::max(columns, row.size());
  auto sheet = std::make_unique<MemorySpreadsheetData>(static_cast<int>(columns), static_cast<int>(rows.size()));
  // Cells are counted from 0 here and from 1 in the sheet, so rows[0][2] goes to column 3, row 1.
  // Empty strings are not written, which leaves such a cell in the same state as one past the end
  // of a short row.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].empty()) sheet->Set(static_cast<int>(c + 1), static_cast<int>(r + 1), rows[r][c].c_str());
  return sheet;
}

// A specification over the sheet: the names in row 1, the observation
// names in column 1, then the given column roles from column 2 on.
inline ImportSpec MakeSpec(MemorySpreadsheetData& sheet, const std::vector<ImportSpec::RowColType>& roles = {}) {
  // ImportSpec takes the rows first, while MemorySpreadsheetData in MakeSheet takes the columns
  // first. Both are plain integers, so the compiler does not catch a swap.
  ImportSpec spec(sheet.GetNumberOfRows(), sheet.GetNumberOfColumns());
  spec.SetRow(1, ImportSpec::PrimaryVarID, false);
  spec.SetCol(1, ImportSpec::PrimaryObsID, false, false);
  // roles[0] belongs to column 2, so three roles fill columns 2 to 4 and the sheet needs at least
  // 4 columns. Columns past the last role keep what the constructor and the SetRow and SetCol
  // calls above gave them.
  for (std::size_t k = 0; k < roles.size(); ++k) spec.SetCol(static_cast<int>(k + 2), roles[k], false, false);
  return spec;
}

// Answers as told; every answer not told is the base class's.
class ScriptedHandler : public GenerateDatasetComponentsErrorHandler {
public:
  // The specification, the sheet and the identifier arrive by reference, so a function can repair
  // them in place before it returns its answer. An empty function means that none is set.
  std::function<RetEnum(ImportSpec&, WriteSpreadSheetData&, int, int, CString&)> duplicateVariable;
  std::function<RetEnum(ImportSpec&, WriteSpreadSheetData&, int, int, CString&)> duplicateObservation;
  std::function<bool(CString&)> invalidObservation;
  std::function<int(NCStringVector*)> choosePhaseOrder;
  std::function<bool(const std::vector<CString>&, const std::vector<CString>&, int)> variablesDoNotMatch;
  std::function<bool(CString, CString)> newSetting;
  std::function<bool(CString&)> notANumber;
  std::function<bool()> conflictingPhaseOrder;
  std::function<RetEnum(const char*)> batchNotConsecutive;
  // One entry for each call, in call order: the method's name, then its main arguments separated
  // by spaces. Tests compare these texts, so a change of format breaks them.
  std::vector<std::string> calls;

  // The call is recorded before the function runs, so the text shows the identifier as it arrived,
  // not as the answer may have changed it.
  RetEnum DuplicatePrimaryVariableID(ImportSpec& spec, WriteSpreadSheetData& sheet, int column, int row,
                                     CString& id) override {
    calls.push_back("DuplicatePrimaryVariableID " + id.str());
    return duplicateVariable ? duplicateVariable(spec, sheet, column, row, id)
                             : GenerateDatasetComponentsErrorHandler::DuplicatePrimaryVariableID(spec, sheet, column, row, id);
  }
  RetEnum DuplicatePrimaryObservationID(ImportSpec& spec, WriteSpreadSheetData& sheet, int column, int row,
                                        CString& id) override {
    calls.push_back("DuplicatePrimaryObservationID " + id.str());
    return duplicateObservation ? duplicateObservation(spec, sheet, column, row, id)
                                : GenerateDatasetComponentsErrorHandler::DuplicatePrimaryObservationID(spec, sheet, column, row, id);
  }
  // A set function sees the identifier alone; the validator, index and kind go to the base class
  // only.
  bool InvalidObservationIdentifier(ImportSpec& spec, WriteSpreadSheetData& sheet, int column, int row, CString& id,
                                    MaxStringValidator& validator, int index, IDType kind) override {
    calls.push_back("InvalidObservationIdentifier " + id.str());
    return invalidObservation ? invalidObservation(id)
                              : GenerateDatasetComponentsErrorHandler::InvalidObservationIdentifier(
                                    spec, sheet, column, row, id, validator, index, kind);
  }
  // The candidates are recorded in the order given: A and B give "ChoosePhaseOrder A B". The
  // pointer is dereferenced for this text, so it must not be null even when a function is set.
  int ChoosePhaseOrder(ImportSpec& spec, NCStringVector* candidates) override {
    std::string text = "ChoosePhaseOrder";
    for (const CString& c : *candidates) text += " " + c.str();
    calls.push_back(text);
    return choosePhaseOrder ? choosePhaseOrder(candidates)
                            : GenerateDatasetComponentsErrorHandler::ChoosePhaseOrder(spec, candidates);
  }
  // Names missing in the primary are marked with + and names missing in the table with -, so X and
  // Y give "VariablesDoNotMatchPrimary +X -Y". Without a function the answer is a plain true; the
  // base class is not asked.
  bool VariablesDoNotMatchPrimary(const std::vector<CString>& notInPrimary, const std::vector<CString>& notInTable,
                                  int count) override {
    std::string text = "VariablesDoNotMatchPrimary";
    for (const CString& c : notInPrimary) text += " +" + c.str();
    for (const CString& c : notInTable) text += " -" + c.str();
    calls.push_back(text);
    return variablesDoNotMatch ? variablesDoNotMatch(notInPrimary, notInTable, count) : true;
  }
  // Accepts the setting with true when no function is set, again without asking the base class.
  bool NewQualitativeSetting(CString variable, CString setting) override {
    calls.push_back("NewQualitativeSetting " + variable.str() + " " + setting.str());
    return newSetting ? newSetting(variable, setting) : true;
  }
  bool NotANumber(WriteSpreadSheetData& sheet, int column, int row, CString& text) override {
    calls.push_back("NotANumber " + text.str());
    return notANumber ? notANumber(text) : GenerateDatasetComponentsErrorHandler::NotANumber(sheet, column, row, text);
  }
  bool ConflictingPhaseOrder(ImportSpec& spec) override {
    calls.push_back("ConflictingPhaseOrder");
    return conflictingPhaseOrder ? conflictingPhaseOrder() : GenerateDatasetComponentsErrorHandler::ConflictingPhaseOrder(spec);
  }
  // The batch name is appended to a std::string, so it must be a valid C string, never null.
  RetEnum BatchNotConsecutive(ImportSpec& spec, WriteSpreadSheetData& sheet, const char* batch) override {
    calls.push_back(std::string("BatchNotConsecutive ") + batch);
    return batchNotConsecutive ? batchNotConsecutive(batch)
                               : GenerateDatasetComponentsErrorHandler::BatchNotConsecutive(spec, sheet, batch);
  }
};

}  // namespace importspectest
