#pragma once
// The owner-drawn worksheet window: it keeps no table of its own but asks
// its data interface for sizes, texts and definitions of what fits into the
// window, and draws header buttons and cells through reusable field objects.
// Scrolling by less than a page moves pixels and fetches only what comes
// into view.
#include <memory>

#include "platform/window/CWnd.h"
#include "worksheet/interface/BaseWorksheetInterface.h"
#include "worksheet/window/ButtonArray.h"
#include "worksheet/window/Selections.h"
#include "worksheet/window/WorksheetField.h"

class CScrollBar;

class VirtualWorksheet : public CWnd, public WorksheetWindowLink, public VWS_SupportClassAccess {
public:
  VirtualWorksheet();
  VirtualWorksheet(CWnd* parent, BaseWorksheetInterface* sheet);
  ~VirtualWorksheet() override;

  // Creates the window as a child of parent and attaches sheet.
  BOOL CreateWorksheet(CWnd* parent, BaseWorksheetInterface* sheet, const CRect& rect, UINT id);
  BaseWorksheetInterface* GetInterface() const { return m_interface; }

  // ---- batching ----
  void NoUpdates();
  void DoUpdates();
  void Reset();
  // WorksheetWindowLink
  bool IsCreated() const override { return GetSafeHwnd() != nullptr; }
  void ResetOff() override;
  void ResetOn() override;
  void ResetWorksheet() override { Reset(); }
  void UpdateCell(int column, int row) override;
  void InterfaceDestroyed() override;

  // ---- coordinates and scrolling ----
  int GetLeftColumn() const { return m_leftColumn; }
  int GetTopRow() const { return m_topRow; }
  int CellToWorksheetCol(int c) const;
  int CellToWorksheetRow(int r) const;
  int WorksheetToCellCol(int c) const;
  int WorksheetToCellRow(int r) const;
  void ScrollHorizontal(int pos);
  void ScrollVertical(int pos);
  bool HorizontalBarShown() const { return m_horizontalBar; }
  bool VerticalBarShown() const { return m_verticalBar; }

  // ---- active cell and selection ----
  CPoint GetActiveCell() const override { return m_active; }
  void SetActiveCell(int column, int row) override;
  // Scrolls so that the sheet cell (column, row) is shown; a negative
  // coordinate is a caller error and throws (nothing is lost).
  void MakeVisible(int column, int row) override;
  const SelectionData* GetSelection(int n) const override { return &m_selections[n]; }
  int SizeSelectionRegions() const override { return m_selections.SizeSelectionRegions(); }
  void SetSelection(const CPoint* from, const CPoint* to, int n) override;
  void OnEditSelectAll();
  // The keyboard table: true when the key was handled.
  bool CheckCursorKeys(UINT key);

  // The fields, for drawing checks.
  ButtonArray& ColumnButtons() { return *m_columnButtons; }
  ButtonArray& RowButtons() { return *m_rowButtons; }
  CellMatrix& Cells() { return *m_cells; }
  WorksheetButton& CornerButton() { return *m_corner; }
  // Paints what intersects update into dc (what WM_PAINT does).
  void Paint(CDC& dc, const CRect& update);

protected:
  int OnCreate(void* createStruct);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

public:
  // VWS_SupportClassAccess: cell coordinates to the interface.
  int GetColWidth(int cellColumn) override;
  CString GetData(int cellColumn, int cellRow) override;
  int GetRowHeight(int cellRow) override;
  const FieldDef* GetFieldDef(int cellColumn, int cellRow) override;

private:
  CString GetWorksheetData(int column, int row);

  void InitWorksheet();
  void Layout();
  void SetScrollBars(int width, int height);
  void ScrollRows(int newTop);
  void ScrollColumns(int newLeft);
  void VerticalScroll(UINT code, int trackPos);
  int VisibleScrollableRows() const;
  int VisibleScrollableColumns() const;
  void DrawActive();
  void DrawSelection();
  bool PrivateSetActiveCell(int column, int row, bool notify, bool select);
  void MoveActive(int dx, int dy);
  void ExtendSelection(int dx, int dy);
  int PageRows(bool down) const;
  int PageColumns(bool right) const;

  BaseWorksheetInterface* m_interface = nullptr;
  bool m_notReady = true;
  bool m_horizontalBar = false;
  bool m_verticalBar = false;
  WorksheetButtonPens m_screenPens;
  std::unique_ptr<ButtonArray> m_columnButtons;
  std::unique_ptr<ButtonArray> m_rowButtons;
  std::unique_ptr<CellMatrix> m_cells;
  std::unique_ptr<WorksheetButton> m_corner;
  int m_noUpdatesCount = 0;
  int m_leftColumn = 1;
  int m_topRow = 1;
  bool m_resetSuspended = false;
  bool m_resetPending = false;
  int m_resetOffCount = 0;
  CPoint m_active{-1, -1};
  CPoint m_drawnActive{-1, -1};
  Selections m_selections;
};
