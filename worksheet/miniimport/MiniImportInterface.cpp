/*
 * Holds the table of the small import page, from loading to editing. A reader calls SetDataSize
 * first and then Set for each cell; rows dropped by down-sizing and cells outside the size are
 * ignored. Edits go through overrides that record the old state in the undo buffer before they
 * change the sheet, and size changes are also passed to a callback. The command handlers check the
 * selection and group the edits of one action into an undo block.
 */
#include "worksheet/miniimport/MiniImportInterface.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fileimport/ImportProgress.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CMenu.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CWinApp.h"
#include "worksheet/window/VirtualWorksheet.h"

namespace OvMiniImport {

namespace {
// Marks a missing cell and is compared exactly, so a real -99 has to be altered before it is
// stored.
constexpr float kMissing = -99.0f;
constexpr const char* kMultipleSelections = "That command cannot be used on multiple selections.";

// Brackets one user action as one undo entry.
class UndoBlock {
public:
  // The destructor closes the block on each way out, early returns included. Blocks may lie inside
  // each other, as when a shift adds columns.
  UndoBlock(VWSUndoBuffer& buffer, const char* name) : m_buffer(buffer) { m_buffer.StartBlockUndo(name); }
  ~UndoBlock() { m_buffer.EndBlockUndo(); }
  UndoBlock(const UndoBlock&) = delete;
  UndoBlock& operator=(const UndoBlock&) = delete;

private:
  VWSUndoBuffer& m_buffer;
};
}  // namespace

Interface::Interface() : FloatStringInterface(nullptr) {}

// The callbacks are dropped first, so that their targets are not called while the rest is torn
// down.
Interface::~Interface() {
  m_fieldDefCallback = nullptr;
  m_resizeCallback = nullptr;
}

CWnd* Interface::MessageOwner() { return GetWorksheet(); }

// ---- reading ----

int Interface::GetNextRow(int row) const {
  // Gives the next file row worth reading, or -1 for none. With 2 header rows and an interval of
  // 5, the rows are 1, 2, 7, 12: from row 4 the result is 4 + 5 - 2 = 7. An interval of 0 keeps
  // the header rows only.
  if (row < 0) return -1;
  if (row < m_headerRows) return row + 1;
  if (m_interval == 0) return -1;
  return row + m_interval - ((row - m_headerRows) % m_interval);
}

// Maps a file row to its stored row, matching GetNextRow. With 2 header rows and an interval of 5,
// row 7 is stored as row 3 and row 12 as row 4, while row 8 gives -1 and is skipped.
int Interface::GetDownSizedRow(int row) const {
  if (!IsDownSizing() || row <= m_headerRows) return row;
  if (m_interval == 0 || (row - m_headerRows) % m_interval != 0) return -1;
  return m_headerRows + (row - m_headerRows) / m_interval;
}

// Reserves only the rows that will be kept: 100 file rows with 2 header rows and an interval of 5
// give 2 + 98 / 5 = 21.
void Interface::SetDataSize(int columns, int rows) {
  int stored = rows;
  if (IsDownSizing()) {
    m_fullRows = rows;
    if (m_interval == 0) stored = std::min(rows, m_headerRows);
    else if (rows > m_headerRows) stored = m_headerRows + (rows - m_headerRows) / m_interval;
  }
  SetSize(columns, stored);
  // The range counts file rows, not stored ones, because ReportProgress is given file positions.
  if (ImportProgress* progress = m_sheetData.GetProgress()) {
    if (m_sheetData.m_bRowWise) progress->SetRange(1, static_cast<float>(rows));
    else progress->SetRange(1, static_cast<float>(columns));
  }
}

// Runs for each cell but passes on only a changed row or column. It comes before the down-sizing
// test, so skipped rows move the progress too.
void Interface::ReportProgress(int column, int row) {
  const int position = m_sheetData.m_bRowWise ? row : column;
  ImportProgress* progress = m_sheetData.GetProgress();
  if (position != m_lastProgress && progress != nullptr) {
    progress->Set(static_cast<float>(position));
    m_lastProgress = position;
  }
}

// Writes straight into the matrix, so loading leaves no undo entries and does not mark the sheet
// as changed.
void Interface::Set(int column, int row, const char* text) {
  ReportProgress(column, row);
  const int stored = GetDownSizedRow(row);
  if (stored < 1) return;
  FloatStringMatrix& cells = MutableCells();
  // A cell outside the size set before is dropped; the matrix does not grow to take it.
  if (!cells.Contains(column, stored)) return;
  // -99 marks a missing cell: a -99 in the file stays a number.
  if (text != nullptr && std::strcmp(text, "-99") == 0) text = "-99.0001";
  cells.Set(column, stored, text);
}

void Interface::Set(int column, int row, float value) {
  ReportProgress(column, row);
  const int stored = GetDownSizedRow(row);
  if (stored < 1) return;
  FloatStringMatrix& cells = MutableCells();
  if (!cells.Contains(column, stored)) return;
  // Floats near 99 lie less than 0.00001 apart, so this small shift yields a different value that
  // is no longer read as missing.
  if (value == kMissing) value = kMissing - 0.0001f;
  cells.Set(column, stored, value);
}

int Interface::GetNumberOfColumns() { return GetCols(); }

// While down-sizing, this is the row count of the file, which can exceed the stored rows. Loops
// over stored cells need GetRows.
int Interface::GetNumberOfRows() { return m_fullRows >= 0 && IsDownSizing() ? m_fullRows : GetRows(); }

// The pointer refers to a buffer that the next call overwrites, so a caller has to copy the text
// to keep it. A cell outside the matrix reads as empty.
const char* Interface::GetStringData(int column, int row) {
  m_stringBuffer = GetCells().Contains(column, row)
                       ? GetCells().GetStringValue(column, row, EFloatType::Shortest, 6, false)
                       : CString();
  return m_stringBuffer;
}

// A cell outside the matrix gives the same value as a missing one.
float Interface::GetFloatData(int column, int row) {
  return GetCells().Contains(column, row) ? GetCells().GetFloatValue(column, row) : kMissing;
}

bool Interface::IsInt64(int column, int row) { return GetCells().Contains(column, row) && GetCells().IsInt64(column, row); }

bool Interface::IsFloat(int column, int row) {
  return GetCells().Contains(column, row) && GetCells().IsFloat(column, row) &&
         GetCells().GetFloatValue(column, row) != kMissing;
}

// A stored cell answers yes to exactly one of IsFloat, IsMisVal and IsString; a cell outside the
// matrix answers no to all three.
bool Interface::IsMisVal(int column, int row) {
  return GetCells().Contains(column, row) && GetCells().IsFloat(column, row) &&
         GetCells().GetFloatValue(column, row) == kMissing;
}

bool Interface::IsString(int column, int row) {
  return GetCells().Contains(column, row) && !GetCells().IsFloat(column, row);
}

const FieldDef* Interface::GetDynamicFieldDef(int column, int row, int& x) const {
  if (m_fieldDefCallback) return m_fieldDefCallback(column, row, x);
  static const FieldDef defaultDef;
  return &defaultDef;
}

// ---- recorded changes ----

void Interface::UpdateValue(int column, int row, const char* text) {
  // The undo entry is given only the position, so it has to be pushed while the cell still holds
  // its old text.
  m_dirty = true;
  m_undo.PushUpdateValue(this, column, row);
  FloatStringInterface::UpdateValue(column, row, text);
}

void Interface::Resized(int first, int count, ResizeAction action) {
  if (m_resizeCallback) m_resizeCallback(first, count, action);
}

// An empty selection is not refused here; callers test for a null region themselves.
bool Interface::RefuseMultipleSelections() {
  if (SizeSelectionRegions() < 2) return false;
  OvMessageBox(MessageOwner(), kMultipleSelections, nullptr, MB_OK);
  return true;
}

// The undo record comes before the change, and the callback runs after it, when the new size is in
// place but resets are still off. The other row and column changes keep the same order.
void Interface::AddColumn(int first, int count) {
  m_dirty = true;
  UndoBlock block(m_undo, "Add Column(s)");
  m_undo.PushAddColumn(this, first, count);
  ResetOff();
  FloatStringInterface::AddColumn(first, count);
  Resized(first, count, ColumnsAdded);
  ResetOn();
}

void Interface::AddRow(int first, int count) {
  m_dirty = true;
  UndoBlock block(m_undo, "Add Row(s)");
  m_undo.PushAddRow(this, first, count);
  ResetOff();
  FloatStringInterface::AddRow(first, count);
  Resized(first, count, RowsAdded);
  ResetOn();
}

// The refusal comes before anything is marked or recorded, so a refused call leaves no trace in
// the undo buffer.
void Interface::DeleteColumn(int first, int count) {
  if (RefuseMultipleSelections()) return;
  m_dirty = true;
  UndoBlock block(m_undo, "Delete Column(s)");
  m_undo.PushDeleteColumn(this, first, count);
  ResetOff();
  FloatStringInterface::DeleteColumn(first, count);
  Resized(first, count, ColumnsDeleted);
  ResetOn();
}

void Interface::DeleteRow(int first, int count) {
  if (RefuseMultipleSelections()) return;
  m_dirty = true;
  UndoBlock block(m_undo, "Delete Row(s)");
  m_undo.PushDeleteRow(this, first, count);
  ResetOff();
  FloatStringInterface::DeleteRow(first, count);
  Resized(first, count, RowsDeleted);
  ResetOn();
}

// Records nothing itself. OnTranspose pushes the undo item, which lets TransposeUndo call this
// without adding a new entry.
void Interface::Transpose() {
  ResetOff();
  FloatStringInterface::Transpose();
  Resized(-1, -1, Transposed);
  ResetOn();
}

// ---- editing ----

void Interface::EditClear() {
  const SelectionData* region = GetSelection(1);
  if (region == nullptr) return;
  // Asks only when the first region spans all rows or all columns. The question comes before
  // ResetOff, so that answering no leaves no reset switched off.
  if (region->IsAllRowsSelected() || region->IsAllColsSelected()) {
    CString caption = AfxGetApp() ? CString(AfxGetApp()->m_pszAppName) : CString();
    if (OvMessageBox(MessageOwner(), "Are you sure that you want to clear the selected cells?", caption,
                     MB_YESNO | MB_ICONWARNING) != IDYES)
      return;
  }
  ResetOff();
  for (int n = 1; n <= SizeSelectionRegions(); ++n) {
    int c1, c2, r1, r2;
    GetSelection(n)->GetColSelection(&c1, &c2);
    GetSelection(n)->GetRowSelection(&r1, &r2);
    for (int c = c1; c <= c2; ++c)
      for (int r = r1; r <= r2; ++r) SetCellValue(c, r, "");
  }
  ResetOn();
}

// Makes room by adding as many columns or rows as the selection has, then moves cells within the
// selected rows or columns only. For a row a b c d with b and c selected, Right gives a _ _ b c d
// and Left gives a b c _ _ d.
void Interface::Shift(Dir direction) {
  const SelectionData* region = GetSelection(1);
  if (region == nullptr) return;
  int c1, c2, r1, r2;
  region->GetColSelection(&c1, &c2);
  region->GetRowSelection(&r1, &r2);
  const int nc = c2 - c1 + 1, nr = r2 - r1 + 1;
  if (nc < 1 || nr < 1) return;
  // Clearing the source leaves the gap blank where no later move fills it.
  auto move = [this](int fromCol, int fromRow, int toCol, int toRow) {
    const CString text = GetData(fromCol, fromRow);
    UpdateValue(toCol, toRow, text);
    UpdateValue(fromCol, fromRow, "");
  };
  ResetOff();
  switch (direction) {
    case Right:
      AddColumn(GetCols() + 1, nc);
      // Each loop starts at the end where the new blank cells are, so that a cell is moved on
      // before its place is overwritten. Here that is the far right.
      for (int r = r1; r <= r2; ++r)
        for (int c = GetCols(); c >= c2 + 1; --c) move(c - nc, r, c, r);
      break;
    case Left:
      // The new columns go in front and push the old ones along by nc, which is why the source is
      // c + nc and the loop ends at c1 + nc - 1.
      AddColumn(1, nc);
      for (int r = r1; r <= r2; ++r)
        for (int c = 1; c <= c1 + nc - 1; ++c) move(c + nc, r, c, r);
      break;
    case Down:
      AddRow(GetRows() + 1, nr);
      for (int c = c1; c <= c2; ++c)
        for (int r = GetRows(); r >= r2 + 1; --r) move(c, r - nr, c, r);
      break;
    case Up:
      AddRow(1, nr);
      for (int c = c1; c <= c2; ++c)
        for (int r = 1; r <= r1 + nr - 1; ++r) move(c, r + nr, c, r);
      break;
  }
  ResetOn();
}

// Closes the selected area without changing the size of the sheet; cells with no source inside it
// become empty. For a row a b c d with b and c selected, Left gives a d _ _ and Right gives _ _ a
// d.
void Interface::DelShift(Dir direction) {
  const SelectionData* region = GetSelection(1);
  if (region == nullptr) return;
  int c1, c2, r1, r2;
  region->GetColSelection(&c1, &c2);
  region->GetRowSelection(&r1, &r2);
  const int nc = c2 - c1 + 1, nr = r2 - r1 + 1;
  const int cols = GetCols(), rows = GetRows();
  ResetOff();
  auto take = [this](int c, int r, int fromC, int fromR, bool inside) {
    // The value is copied before it is written: the source may be the
    // next target.
    const std::string text = inside ? std::string(static_cast<const char*>(GetData(fromC, fromR))) : std::string();
    UpdateValue(c, r, text.c_str());
  };
  switch (direction) {
    case Right:
      for (int r = r1; r <= r2; ++r)
        for (int c = c2; c >= 1; --c) take(c, r, c - nc, r, c - nc >= 1);
      break;
    case Left:
      for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= cols; ++c) take(c, r, c + nc, r, c + nc <= cols);
      break;
    case Down:
      for (int c = c1; c <= c2; ++c)
        for (int r = r2; r >= 1; --r) take(c, r, c, r - nr, r - nr >= 1);
      break;
    case Up:
      for (int c = c1; c <= c2; ++c)
        for (int r = r1; r <= rows; ++r) take(c, r, c, r + nr, r + nr <= rows);
      break;
  }
  ResetWorksheetWindow();
  ResetOn();
}

// ---- commands ----

void Interface::OnEditCopy() {
  UndoBlock block(m_undo, "Copy");
  if (WorksheetWindowLink* window = GetWindowLink()) window->EditCopy();
}

// If the user declines the question in EditClear, the copy has been made all the same and the
// cells stay.
void Interface::OnEditCut() {
  UndoBlock block(m_undo, "Cut");
  if (WorksheetWindowLink* window = GetWindowLink()) window->EditCopy();
  EditClear();
}

void Interface::OnEditPaste() {
  UndoBlock block(m_undo, "Paste");
  ResetOff();
  if (WorksheetWindowLink* window = GetWindowLink()) window->EditPaste();
  ResetOn();
}

void Interface::OnEditClear() {
  UndoBlock block(m_undo, "Delete");
  EditClear();
}

void Interface::OnEditUndo() { m_undo.Undo(this); }

// Transposing is its own inverse, so one item replaces a record of each cell. The buffer owns the
// item only if the push succeeds. Recording is switched off after the push and back on after the
// change.
void Interface::OnTranspose() {
  UndoBlock block(m_undo, "Transpose");
  auto* item = new TransposeUndo;
  if (!m_undo.PushUndoItem(item)) delete item;
  m_undo.SetState(false);
  Transpose();
  m_undo.SetState(true);
}

// The outer block gathers the added columns or rows and each cell move, so that one undo takes
// back the whole shift.
void Interface::ShiftCommand(Dir direction) {
  if (RefuseMultipleSelections()) return;
  UndoBlock block(m_undo, "Shift");
  Shift(direction);
}

void Interface::DelShiftCommand(Dir direction) {
  if (RefuseMultipleSelections()) return;
  UndoBlock block(m_undo, "Delete");
  DelShift(direction);
}

void Interface::OnDelCols() {
  if (RefuseMultipleSelections()) return;
  const SelectionData* region = GetSelection(1);
  if (region == nullptr) return;
  int c1, c2;
  region->GetColSelection(&c1, &c2);
  // At least one column has to remain. No undo block is opened here, since DeleteColumn opens its
  // own.
  if (c1 <= 1 && c2 >= GetCols()) {
    OvMessageBox(MessageOwner(), "The entire spreadsheet can not be deleted.", "Delete Columns", MB_OK | MB_ICONERROR);
    return;
  }
  DeleteColumn(c1, c2 - c1 + 1);
}

void Interface::OnDelRows() {
  if (RefuseMultipleSelections()) return;
  const SelectionData* region = GetSelection(1);
  if (region == nullptr) return;
  int r1, r2;
  region->GetRowSelection(&r1, &r2);
  if (r1 <= 1 && r2 >= GetRows()) {
    OvMessageBox(MessageOwner(), "The entire spreadsheet can not be deleted.", "Delete Rows", MB_OK | MB_ICONERROR);
    return;
  }
  DeleteRow(r1, r2 - r1 + 1);
}

void Interface::OnUpdateEditUndo(CCmdUI* cmd) {
  if (cmd == nullptr) return;
  if (m_undo.GetNumUndosInStack() != 0) {
    cmd->Enable(TRUE);
    // The tab sets the shortcut in the right-hand column of the menu.
    cmd->SetText(CString("Undo ") + m_undo.GetLastUndoType() + "\tCtrl+Z");
  } else {
    cmd->SetText("Undo");
    cmd->Enable(FALSE);
  }
}

// Applies the same tests as OnDelCols, so the menu item is grey where the command would refuse.
void Interface::OnUpdateDelCols(CCmdUI* cmd) {
  if (cmd == nullptr) return;
  const SelectionData* region = GetSelection(1);
  int c1 = 0, c2 = 0;
  if (region) region->GetColSelection(&c1, &c2);
  cmd->Enable(region != nullptr && SizeSelectionRegions() == 1 && !(c1 <= 1 && c2 >= GetCols()));
}

void Interface::OnUpdateDelRows(CCmdUI* cmd) {
  if (cmd == nullptr) return;
  const SelectionData* region = GetSelection(1);
  int r1 = 0, r2 = 0;
  if (region) region->GetRowSelection(&r1, &r2);
  cmd->Enable(region != nullptr && SizeSelectionRegions() == 1 && !(r1 <= 1 && r2 >= GetRows()));
}

void Interface::OnUpdateDelShift(CCmdUI* cmd) {
  if (cmd == nullptr) return;
  const SelectionData* region = GetSelection(1);
  bool enable = region != nullptr && SizeSelectionRegions() == 1;
  if (enable) {
    int c1, c2, r1, r2;
    region->GetColSelection(&c1, &c2);
    region->GetRowSelection(&r1, &r2);
    // Spanning either the full width or the full height is enough to disable the shift.
    enable = !(c1 <= 1 && c2 >= GetCols()) && !(r1 <= 1 && r2 >= GetRows());
  }
  cmd->Enable(enable);
}

// Calls Transpose and not OnTranspose, which would push a new entry during the undo. A sheet of
// another class is left alone.
void TransposeUndo::Undo(BaseWorksheetInterface* sheet) {
  if (auto* mini = dynamic_cast<Interface*>(sheet)) mini->Transpose();
}

}  // namespace OvMiniImport
