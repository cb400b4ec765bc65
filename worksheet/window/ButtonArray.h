#pragma once
// The header buttons of one direction and the cells for the part of the
// sheet that fits into the window. Objects are created as the window grows
// and kept (never shrunk), so scrolling and resizing reuse them.
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"
#include "worksheet/window/WorksheetField.h"

class CWnd;
class FieldDef;
class WorksheetButtonPens;

// What the button arrays and the cell matrix ask of their window, in cell
// coordinates.
class VWS_SupportClassAccess {
public:
  virtual ~VWS_SupportClassAccess() = default;
  virtual int GetColWidth(int cellColumn) = 0;
  virtual CString GetData(int cellColumn, int cellRow) = 0;
  virtual int GetRowHeight(int cellRow) = 0;
  virtual const FieldDef* GetFieldDef(int cellColumn, int cellRow) = 0;
};

class ButtonArray {
public:
  enum Direction { Horizontal = 0, Vertical = 1 };

  ButtonArray(VWS_SupportClassAccess* access, CWnd* window, WorksheetButtonPens* pens, Direction direction);

  void Resize(const CRect& client, int startX, int startY);
  void Reset(const CRect& client, int startX, int startY);
  void SetButtonData(int i, const char* text);
  int GetNumButtons() const { return m_count; }
  int GetCapacity() const { return static_cast<int>(m_buttons.size()); }
  WorksheetButton* GetButton(int i) { return m_buttons[static_cast<std::size_t>(i - 1)].get(); }
  void SetButtonDropDownMenu(bool on) { m_menu = on; }
  void DoPendingUpdates(CDC* dc);
  // Header text of button i from the window.
  void FetchText(int i);

private:
  void ResizeArray(const CRect& client, int startX, int startY);
  void MoveButtons(int startX, int startY);

  std::vector<std::unique_ptr<WorksheetButton>> m_buttons;
  int m_count = 0;
  Direction m_direction;
  VWS_SupportClassAccess* m_access;
  CWnd* m_window;
  WorksheetButtonPens* m_pens;
  bool m_menu = false;
};

class CellMatrix {
public:
  CellMatrix(VWS_SupportClassAccess* access, CWnd* window) : m_access(access), m_window(window) {}

  void Resize(ButtonArray& columns, ButtonArray& rows);
  void Reset(ButtonArray& columns, ButtonArray& rows);
  void SetCellProperties();
  void DoPendingUpdates(CDC* dc);
  int GetNumColumns() const { return m_columns; }
  int GetNumRows() const { return m_rows; }
  WorksheetCell* GetCell(int column, int row) {
    return m_cells[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(row - 1)].get();
  }
  // Text and definition of cell (column, row) from the window.
  void Fetch(int column, int row);

private:
  void ResizeMatrix(int columns, int rows);
  void MoveWindows(ButtonArray& columns, ButtonArray& rows);

  VWS_SupportClassAccess* m_access;
  CWnd* m_window;
  int m_columns = 0;
  int m_rows = 0;
  std::vector<std::vector<std::unique_ptr<WorksheetCell>>> m_cells;
};
