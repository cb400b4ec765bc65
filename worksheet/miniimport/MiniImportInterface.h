/*
 * Keeps the imported table editable and reachable from both sides. Readers and writers work on the
 * nested sheet-data wrapper, which passes their calls on to the interface's virtual functions,
 * while the command handlers and the overridden row and column operations serve the user's edits.
 * Two callbacks link the table to its host: one supplies the field definition of a cell, the other
 * is told which rows or columns were resized. The header row count and the data row interval
 * together decide whether the table counts as down-sized.
 */
#pragma once
// The worksheet interface behind the small import page: a table read from a
// file (down-sized to the header rows and every n-th data row) or typed and
// pasted, held in float-string cells, corrected by the user with every
// change recorded in the undo buffer.
#include <functional>
#include <memory>

#include "fileimport/SpreadsheetData.h"
#include "worksheet/floatstring/FloatStringInterface.h"
#include "worksheet/undo/VWSUndoBuffer.h"
#include "worksheet/undo/VWSUndoItem.h"

class CCmdUI;

namespace OvMiniImport {

class Interface : public FloatStringInterface {
public:
  enum ResizeAction { RowsAdded = 0, ColumnsAdded = 1, RowsDeleted = 2, ColumnsDeleted = 3, Transposed = 4 };
  enum Dir { Right = 0, Left = 1, Down = 2, Up = 3 };
  using FieldDefCallback = std::function<const FieldDef*(int, int, int&)>;
  using ResizeCallback = std::function<void(int, int, ResizeAction)>;

  // The sheet data a reader fills and a writer reads.
  class SpreadSheetDataWrapper : public SpreadsheetData {
  public:
    // Stores a plain pointer and takes no ownership, so the owner has to live at least as long as
    // the wrapper.
    explicit SpreadSheetDataWrapper(Interface* owner) : m_owner(owner) {}
    using SpreadsheetData::Set;
    // Goes through the owner's virtual Set, so a derived interface that overrides it also sees the
    // cells a reader delivers.
    void Set(int col, int row, const char* text) override { m_owner->Set(col, row, text); }
    void Set(int col, int row, float value) override { m_owner->Set(col, row, value); }
    int GetNextRow(int row) override { return m_owner->GetNextRow(row); }
    void SetDataSize(int columns, int rows) override { m_owner->SetDataSize(columns, rows); }
    float GetFloatData(int col, int row) override { return m_owner->GetFloatData(col, row); }
    const char* GetStringData(int col, int row) override { return m_owner->GetStringData(col, row); }
    // Leaves both outputs untouched, so a caller must test the result before reading them.
    bool GetFirstDataCell(int*, int*) const override { return false; }
    bool IsFloat(int col, int row) override { return m_owner->IsFloat(col, row); }
    bool IsMisVal(int col, int row) override { return m_owner->IsMisVal(col, row); }
    bool IsString(int col, int row) override { return m_owner->IsString(col, row); }
    int GetNumberOfColumns() override { return m_owner->GetNumberOfColumns(); }
    int GetNumberOfRows() override { return m_owner->GetNumberOfRows(); }

  private:
    Interface* m_owner;
  };

  Interface();
  ~Interface() override;

  // Points to a member of this object: the caller must not delete it, nor use it after the
  // interface is gone.
  SpreadsheetData* GetSpreadSheetData() { return &m_sheetData; }
  VWSUndoBuffer& GetUndoBuffer() { return m_undo; }
  bool IsDirty() const { return m_dirty; }

  // A negative count is stored as 0, so the value read back can differ from the one passed in.
  void SetNumHeaderRows(int rows) { m_headerRows = rows < 0 ? 0 : rows; }
  int GetNumHeaderRows() const { return m_headerRows; }
  // Negative values become 0, but 0 itself is kept, so code that divides by the interval has to
  // treat that case apart.
  void SetDataRowInterval(int interval) { m_interval = interval < 0 ? 0 : interval; }
  int GetDataRowInterval() const { return m_interval; }
  // A plain flag, like the two after it: setting it moves no rows and starts no reading.
  void SetDownSizingUpdated(bool on) { m_downSizingUpdated = on; }
  bool GetDownSizingUpdated() const { return m_downSizingUpdated; }
  void SetHasBeenDownSized(bool on) { m_hasBeenDownSized = on; }
  bool GetHasBeenDownSized() const { return m_hasBeenDownSized; }
  void SetFileHasBeenDragAndDroped(bool on) { m_dragAndDropped = on; }
  bool GetFileHasBeenDragAndDroped() const { return m_dragAndDropped; }
  // Passing nullptr takes the callback away. An empty std::function throws std::bad_function_call
  // when called, so it has to be tested first. The same holds for the resize callback.
  void SetGetFieldDefCallbak(FieldDefCallback callback) { m_fieldDefCallback = std::move(callback); }
  void SetUserResizeCallBack(ResizeCallback callback) { m_resizeCallback = std::move(callback); }

  // The sink and source of readers and writers.
  virtual const char* GetStringData(int column, int row);
  virtual void Set(int column, int row, const char* text);
  virtual void Set(int column, int row, float value);
  virtual void SetDataSize(int columns, int rows);
  virtual bool IsInt64(int column, int row);
  virtual bool IsFloat(int column, int row);
  virtual bool IsMisVal(int column, int row);
  virtual bool IsString(int column, int row);
  virtual float GetFloatData(int column, int row);
  virtual int GetNumberOfColumns();
  virtual int GetNumberOfRows();
  virtual int GetNextRow(int row) const;
  // The sheet row a file row is stored in; -1 when it is not stored.
  int GetDownSizedRow(int row) const;
  // One header row with interval 1 is the one setting that counts as full size. Two header rows
  // with interval 1 already give true, and so does interval 0.
  bool IsDownSizing() const { return !(m_headerRows == 1 && m_interval == 1); }

  // Recorded changes.
  void AddColumn(int first, int count) override;
  void AddRow(int first, int count) override;
  void DeleteColumn(int first, int count) override;
  void DeleteRow(int first, int count) override;
  void Transpose() override;

  // The commands a host binds.
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void OnEditClear();
  void OnEditUndo();
  void OnTranspose();
  void OnDelCols();
  void OnDelRows();
  // The four handlers differ just in the direction they pass, so a change to shifting belongs in
  // ShiftCommand and not here.
  void OnShiftRight() { ShiftCommand(Right); }
  void OnShiftLeft() { ShiftCommand(Left); }
  void OnShiftDown() { ShiftCommand(Down); }
  void OnShiftUp() { ShiftCommand(Up); }
  void OnDelRight() { DelShiftCommand(Right); }
  void OnDelLeft() { DelShiftCommand(Left); }
  void OnDelDown() { DelShiftCommand(Down); }
  void OnDelUp() { DelShiftCommand(Up); }
  void OnUpdateEditUndo(CCmdUI* cmd);
  void OnUpdateDelCols(CCmdUI* cmd);
  void OnUpdateDelRows(CCmdUI* cmd);
  void OnUpdateDelShift(CCmdUI* cmd);

  // The editing operations (public so that a host can call them).
  virtual void EditClear();
  virtual void Shift(Dir direction);
  virtual void DelShift(Dir direction);

protected:
  void UpdateValue(int column, int row, const char* text) override;
  const FieldDef* GetDynamicFieldDef(int column, int row, int& x) const override;

private:
  bool RefuseMultipleSelections();
  void ShiftCommand(Dir direction);
  void DelShiftCommand(Dir direction);
  void Resized(int first, int count, ResizeAction action);
  void ReportProgress(int column, int row);
  CWnd* MessageOwner();

  FieldDefCallback m_fieldDefCallback;
  ResizeCallback m_resizeCallback;
  VWSUndoBuffer m_undo{10};
  // Constructed while the interface is itself still being built. This works because the wrapper's
  // constructor stores the pointer and calls nothing through it.
  SpreadSheetDataWrapper m_sheetData{this};
  bool m_dirty = false;
  int m_lastProgress = 0;
  // Together with an interval of 1 this default makes IsDownSizing false until a host asks for
  // something else.
  int m_headerRows = 1;
  int m_interval = 1;
  int m_fullRows = -1;
  bool m_downSizingUpdated = false;
  bool m_hasBeenDownSized = false;
  bool m_dragAndDropped = false;
  CString m_stringBuffer;
};

// Undoes a transposition by transposing again.
class TransposeUndo : public VWSUndoItem {
public:
  CString GetUndoType() const override { return "Transpose"; }
  // Needs no saved cells or sizes, because a transposition is its own inverse: a 5 x 3 table
  // becomes 3 x 5, and transposing that gives the 5 x 3 table back.
  void Undo(BaseWorksheetInterface* sheet) override;
};

}  // namespace OvMiniImport
