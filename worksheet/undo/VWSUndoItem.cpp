/*
 * The constructors read the old state from the sheet and the Undo methods write it back, so an
 * item has to be made before the sheet changes. The add and delete base constructors clip the
 * range against the current sheet size and leave -1 in it when there is nothing to reverse; the
 * derived Undo methods test for that and do nothing. Added ranges are taken away again, deleted
 * ones are inserted and refilled from the saved texts.
 */
#include "worksheet/model/WorksheetTexts.h"
#include "worksheet/undo/VWSUndoItem.h"

#include <algorithm>

#include "worksheet/interface/BaseWorksheetInterface.h"

namespace {


// A counted text ("Add %i Rows"); the count goes in without a length limit.
CString Counted(unsigned id, const char* fallback, int n) {
  CString pattern = LoadWorksheetText(id, fallback);
  CString number;
  number.Format("%d", n);
  pattern.Replace("%i", number);
  pattern.Replace("%d", number);
  return pattern;
}

}  // namespace

VWSCellUndo::VWSCellUndo(BaseWorksheetInterface* sheet, int col, int row)
    : m_text(sheet->GetData(col, row)), m_col(col), m_row(row) {}

CString VWSCellUndo::GetUndoType() const { return LoadWorksheetText(22044, "Edit cell"); }

void VWSCellUndo::Undo(BaseWorksheetInterface* sheet) { sheet->SetCellValue(m_col, m_row, m_text); }

void VWSBlockUndo::Undo(BaseWorksheetInterface* sheet) {
  // ResetOff and ResetOn bracket the whole run, so every path through the loop has to reach the
  // closing call.
  sheet->ResetOff();
  while (!m_items.empty()) {
    // The item leaves the list before it runs and the local pointer keeps it alive. The block is
    // empty afterwards, so a second Undo changes nothing.
    std::shared_ptr<VWSUndoItem> item = m_items.front();
    m_items.pop_front();
    item->Undo(sheet);
  }
  sheet->ResetOn();
}

VWSAddUndo::VWSAddUndo(int first, int n, int size) {
  if (n > 0) {
    // The start is clipped to the place just behind the last row or column: first 20 in a sheet of
    // 8 becomes 9.
    m_first = std::min(first, size + 1);
    m_count = n;
  } else {
    m_first = first;
    m_count = -1;
  }
}

VWSAddRowUndo::VWSAddRowUndo(BaseWorksheetInterface* sheet, int first, int n) : VWSAddUndo(first, n, sheet->GetRows()) {
  m_type = n == 1 ? LoadWorksheetText(22036, "Add Row") : Counted(22037, "Add %i Rows", n);
}

void VWSAddRowUndo::Undo(BaseWorksheetInterface* sheet) {
  if (m_first > 0 && m_count > 0) sheet->DeleteRow(m_first, m_count);
}

VWSAddColumnUndo::VWSAddColumnUndo(BaseWorksheetInterface* sheet, int first, int n)
    : VWSAddUndo(first, n, sheet->GetCols()) {
  m_type = m_count == 1 ? LoadWorksheetText(22038, "Add Column") : Counted(22039, "Add %i Columns", n);
}

void VWSAddColumnUndo::Undo(BaseWorksheetInterface* sheet) {
  if (m_first > 0 && m_count > 0) sheet->DeleteColumn(m_first, m_count);
}

VWSDeleteUndo::VWSDeleteUndo(int first, int n, int size) {
  if (first >= 1 && first <= size) {
    m_first = first;
    // Only what exists is counted: first 8 and n 5 in a sheet of 10 give min(5, 3) = 3.
    m_count = std::min(n, size - first + 1);
  }
  // Deleting everything cannot be undone by re-inserting.
  if (m_count == size) m_first = m_count = -1;
}

VWSDeleteColumnUndo::VWSDeleteColumnUndo(BaseWorksheetInterface* sheet, int first, int n)
    : VWSDeleteUndo(first, n, sheet->GetCols()), m_rows(sheet->GetRows()) {
  m_type = m_count > 1 ? Counted(22041, "Delete %i Columns", n) : LoadWorksheetText(22040, "Delete Column");
  if (m_first < 1) return;
  m_texts.reserve(static_cast<std::size_t>(m_count) * static_cast<std::size_t>(std::max(m_rows, 0)));
  // Saved column by column; Undo has to walk in the same order, since the texts carry no
  // coordinates. With 4 rows, the top text of the second column is at index 4.
  for (int c = m_first; c < m_first + m_count; ++c)
    for (int r = 1; r <= m_rows; ++r) m_texts.push_back(sheet->GetData(c, r));
}

void VWSDeleteColumnUndo::Undo(BaseWorksheetInterface* sheet) {
  if (m_first < 1 || m_count < 1) return;
  // The columns must exist again before their texts can be set.
  sheet->AddColumn(m_first, m_count);
  std::size_t i = 0;
  for (int c = m_first; c < m_first + m_count; ++c)
    for (int r = 1; r <= m_rows; ++r) sheet->SetCellValue(c, r, m_texts[i++]);
}

VWSDeleteRowUndo::VWSDeleteRowUndo(BaseWorksheetInterface* sheet, int first, int n)
    : VWSDeleteUndo(first, n, sheet->GetRows()), m_cols(sheet->GetCols()) {
  m_type = n > 1 ? Counted(22043, "Delete %i Rows", n) : LoadWorksheetText(22042, "Delete Row");
  if (m_first < 1) return;
  m_texts.reserve(static_cast<std::size_t>(m_count) * static_cast<std::size_t>(std::max(m_cols, 0)));
  // Saved row by row, matching the loops in Undo.
  for (int r = m_first; r < m_first + m_count; ++r)
    for (int c = 1; c <= m_cols; ++c) m_texts.push_back(sheet->GetData(c, r));
}

void VWSDeleteRowUndo::Undo(BaseWorksheetInterface* sheet) {
  if (m_first < 1 || m_count < 1) return;
  sheet->AddRow(m_first, m_count);
  std::size_t i = 0;
  for (int r = m_first; r < m_first + m_count; ++r)
    for (int c = 1; c <= m_cols; ++c) sheet->SetCellValue(c, r, m_texts[i++]);
}
