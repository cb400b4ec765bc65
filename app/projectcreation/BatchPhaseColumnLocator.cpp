/*
 * Finds the columns of an imported sheet that hold the batch and phase identifiers, and divides a
 * single column holding both into two. The search tries the names stored in the template, then
 * $BatchID and $PhaseID, then a callback that may choose. Locating comes first, because it fills
 * the column numbers, starts and lengths that splitting and storing read. The prediction set
 * function at the end runs the whole sequence and reports failure by exception. Columns and rows
 * count from 1, while the column type vector counts from 0.
 */
#include "app/projectcreation/BatchPhaseColumnLocator.h"

#include <algorithm>
#include <vector>

#include "app/document/OzmiraDoc.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectConfiguration.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/dataset/NCDataSet.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"

namespace {

// A missing project, data set or phase list counts as no phases.
int PhaseCountOf(OzmiraProject* project) {
  if (project == nullptr) return 0;
  NCDataSet* dataSet = project->GetPrimaryDataSet();
  if (dataSet == nullptr || dataSet->GetPhaseInfoVector() == nullptr) return 0;
  return static_cast<int>(dataSet->GetPhaseInfoVector()->size());
}

}  // namespace

// A negative start counts as 0, and a start past the end gives an empty text. A length that is
// zero, negative or longer than what remains takes the whole rest: "B12_P3" with start 4 and
// length -1 gives "P3", with start 0 and length 3 "B12".
CString CutIdentifierPart(const CString& text, int start, int length) {
  const int size = text.GetLength();
  start = std::max(start, 0);
  if (size < start) return CString();
  const int rest = size - start;
  const int count = length != 0 && length != -1 && length > 0 && length < rest ? length : rest;
  return text.Mid(start, count);
}

// Proposes the parts from the common beginning of two differing identifiers; the column numbers in
// the choice are left alone. "B12P1" and "B12P2" share 4 of 5 characters, so the batch part is
// start 0, length 4 and the phase part start 4, length 1.
void GuessIdParts(const OzmiraSpreadSheet& table, int column, BatchPhaseChoice& choice) {
  const CString sample = table.GetStringValue(column, 2);
  CString other;
  const int rows = table.RowCount();
  // Without a second data row the other text stays empty and all four values become 0, which
  // CutIdentifierPart reads as the whole text for both parts.
  if (rows > 2) {
    other = table.GetStringValue(column, rows);
    for (int r = 3; r <= rows; ++r) {
      const CString text = table.GetStringValue(column, r);
      if (text != sample) {
        other = text;
        break;
      }
    }
  }
  const int m = std::min(sample.GetLength(), other.GetLength());
  int j = 0;
  while (j < m && sample[j] == other[j]) ++j;
  choice.batchStart = 0;
  // With no common beginning both parts cover the full compared length: "A1" and "B1" give start
  // 0, length 2 twice.
  choice.batchLength = j == 0 ? m : j;
  choice.phaseStart = j;
  choice.phaseLength = m - j;
}

BatchPhaseColumnLocator::BatchPhaseColumnLocator(OzmiraProject* project, OzmiraSpreadSheet& table)
    : m_phaseCount(PhaseCountOf(project)), m_table(table) {}

BatchPhaseColumnLocator::BatchPhaseColumnLocator(int phaseCount, OzmiraSpreadSheet& table)
    : m_phaseCount(phaseCount), m_table(table) {}

// On success with separate columns the column types are already set. When one column serves both,
// the types are untouched and SplitCombinedColumn has to follow. False means no usable choice was
// found, and the column types are unchanged.
bool BatchPhaseColumnLocator::Locate(const TemplateConfiguration& settings) {
  const int columns = m_table.ColumnCount();
  std::vector<CString> names;
  for (int c = 1; c <= columns; ++c) names.push_back(m_table.GetVariableName(c));
  const bool phases = PhasesNeeded();
  const TemplateBatchImportSettings& stored = settings.batchImportSettings;

  bool found = false;
  if (!stored.batchColumn.IsEmpty()) {
    batchColumn = phaseColumn = -1;
    for (int c = 1; c <= columns; ++c) {
      const CString& name = names[static_cast<std::size_t>(c - 1)];
      if (batchColumn < 0 && name == stored.batchColumn) {
        batchColumn = c;
        batchStart = stored.batchStart;
        batchLength = stored.batchLength;
      }
      // Tested independently of the batch name, so one column can match both; that is how a
      // combined column is recognised again.
      if (phaseColumn < 0 && !stored.phaseColumn.IsEmpty() && name == stored.phaseColumn) {
        phaseColumn = c;
        phaseStart = stored.phaseStart;
        phaseLength = stored.phaseLength;
      }
    }
    found = batchColumn > 0 && (!phases || phaseColumn > 0);
  }
  if (!found) {
    // A half match, such as a batch column without its required phase column, is dropped, so both
    // columns come from the same source. This pass ignores case, unlike the one over the stored
    // names.
    batchColumn = phaseColumn = -1;
    for (int c = 1; c <= columns; ++c) {
      const CString& name = names[static_cast<std::size_t>(c - 1)];
      if (batchColumn < 0 && name.CompareNoCase("$BatchID") == 0) batchColumn = c;
      if (phases && phaseColumn < 0 && name.CompareNoCase("$PhaseID") == 0) phaseColumn = c;
    }
    found = batchColumn > 0 && (!phases || phaseColumn > 0);
  }
  if (!found) {
    BatchPhaseChoice choice;
    if (!m_asker || !m_asker(m_table, phases, choice)) return false;
    // A choice outside the table is no choice.
    if (choice.batchColumn < 1 || choice.batchColumn > columns) return false;
    if (phases && (choice.phaseColumn < 1 || choice.phaseColumn > columns)) return false;
    batchColumn = choice.batchColumn;
    phaseColumn = phases ? choice.phaseColumn : -1;
    batchStart = choice.batchStart;
    batchLength = choice.batchLength;
    phaseStart = choice.phaseStart;
    phaseLength = choice.phaseLength;
  }
  if (batchColumn == phaseColumn && phases) {
    // The name is kept now because the split deletes this column, and StoreInTemplate needs it
    // afterwards.
    combinedColumnName = names[static_cast<std::size_t>(batchColumn - 1)];
    return true;
  }
  if (static_cast<int>(m_table.mColumnTypes.size()) < columns)
    m_table.mColumnTypes.resize(static_cast<std::size_t>(columns), ContinuousX);
  m_table.mColumnTypes[static_cast<std::size_t>(batchColumn - 1)] = BatchID;
  if (phases && phaseColumn > 0) m_table.mColumnTypes[static_cast<std::size_t>(phaseColumn - 1)] = PhaseID;
  return true;
}

bool BatchPhaseColumnLocator::NeedsSplit() const {
  return batchColumn > 0 && batchColumn == phaseColumn && PhasesNeeded();
}

// Puts the two parts into new columns right of the combined one, then deletes it. With the
// combined column at 3, the parts go to 4 and 5 and end up at 3 and 4. A second call does nothing,
// since the two numbers then differ.
void BatchPhaseColumnLocator::SplitCombinedColumn() {
  if (!NeedsSplit()) return;
  const int c = batchColumn;
  const int columns = m_table.ColumnCount();
  if (static_cast<int>(m_table.mColumnTypes.size()) < columns)
    m_table.mColumnTypes.resize(static_cast<std::size_t>(columns), ContinuousX);
  m_table.InsertColumns(c + 1, 2);
  // The sheet keeps the types in step only when they were; set them here.
  if (static_cast<int>(m_table.mColumnTypes.size()) < m_table.ColumnCount())
    m_table.mColumnTypes.insert(m_table.mColumnTypes.begin() + c, 2, ContinuousX);
  m_table.mColumnTypes[static_cast<std::size_t>(c)] = BatchID;
  m_table.mColumnTypes[static_cast<std::size_t>(c + 1)] = PhaseID;
  for (int r = 1; r <= m_table.RowCount(); ++r) {
    // Rows that are not data, or have no identifier, get no parts.
    if (m_table.IsMissingValue(c, r) || m_table.GetRowType(r) != DataRow) continue;
    const CString text = m_table.GetStringValue(c, r);
    m_table.SetCellText(c + 1, r, CutIdentifierPart(text, batchStart, batchLength));
    m_table.SetCellText(c + 2, r, CutIdentifierPart(text, phaseStart, phaseLength));
  }
  m_table.SetCellText(c + 1, 1, "$BatchID");
  m_table.SetCellText(c + 2, 1, "$PhaseID");
  m_table.DeleteColumns(c, 1);
  batchColumn = c;
  phaseColumn = c + 1;
}

// After a split both names are stored as the original combined name, not $BatchID and $PhaseID, so
// a later table with that column is found and split the same way.
void BatchPhaseColumnLocator::StoreInTemplate(TemplateConfiguration& settings) const {
  TemplateBatchImportSettings& stored = settings.batchImportSettings;
  if (!combinedColumnName.IsEmpty()) {
    stored.batchColumn = stored.phaseColumn = combinedColumnName;
  } else {
    stored.batchColumn = batchColumn > 0 ? m_table.GetVariableName(batchColumn) : CString();
    // Without a phase column there is no phase name to remember.
    stored.phaseColumn = phaseColumn > 0 ? m_table.GetVariableName(phaseColumn) : CString();
  }
  stored.batchStart = batchStart;
  stored.batchLength = batchLength;
  // A phaseStart of -99 is stored as 0, as is the start when there is no phase column.
  stored.phaseStart = phaseColumn > 0 && phaseStart != -99 ? phaseStart : 0;
  stored.phaseLength = phaseColumn > 0 ? phaseLength : -1;
}

// Does nothing unless the project is a batch project below the upper level. Otherwise the table
// leaves with its identifier columns located and split, or an exception is thrown.
void LocatePredictionSetBatchColumns(OzmiraDoc* document, OzmiraProject* project, OzmiraSpreadSheet& table,
                                     BatchPhaseAsker asker) {
  const NCProject* nc = project != nullptr ? project->GetProject() : nullptr;
  if (nc == nullptr || !project->IsBatchProject() || nc->IsUpperLevel()) return;
  TemplateConfiguration settings;
  if (document != nullptr) settings = document->GetTemplateConfiguration();
  if (settings.batchImportSettings.batchColumn.IsEmpty()) {
    // The document follows the template last applied; the project keeps the
    // one its model was made with, which knows how its batches were read.
    StoredModelSettings storedModel;
    TemplateConfiguration stored;
    // If loading fails the stored names stay empty, and Locate goes straight on to $BatchID and
    // $PhaseID.
    if (LoadProjectConfiguration(nc->GetDataSource(), project->GetActiveModelNumber(), storedModel, stored))
      settings.batchImportSettings = stored.batchImportSettings;
  }
  // Must be read before the move below, after which the state of asker is unspecified.
  const bool canAsk = static_cast<bool>(asker);
  BatchPhaseColumnLocator locator(project, table);
  locator.SetAsker(std::move(asker));
  if (!locator.Locate(settings)) {
    // With an asker, failure means that it declined or chose a column outside the table, so the
    // exception carries no text. Without one, the message tells which column name is expected.
    if (canAsk) throw Exception(CString());
    const TemplateBatchImportSettings& stored = settings.batchImportSettings;
    CString text;
    // A project whose batch column is "$BatchID" itself has one name to
    // offer, not two.
    if (stored.batchColumn.IsEmpty() || stored.batchColumn.CompareNoCase("$BatchID") == 0)
      text = "The batch identifier column of the prediction set was not found: name it $BatchID.";
    else
      text.Format("The batch identifier column of the prediction set was not found: name it '%s' as in the project, "
                  "or $BatchID.",
                  stored.batchColumn.GetString());
    throw Exception(text);
  }
  if (locator.NeedsSplit()) locator.SplitCombinedColumn();
  locator.StoreInTemplate(settings);
  if (document != nullptr) {
    // Only the batch import settings are replaced in a fresh copy of the document's configuration.
    // Without a document they are dropped when the function returns.
    TemplateConfiguration updated = document->GetTemplateConfiguration();
    updated.batchImportSettings = settings.batchImportSettings;
    SetDocumentTemplateConfiguration(updated, document);
  }
}
