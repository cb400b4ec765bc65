#pragma once
// The owner-drawn worksheet window: it keeps no table of its own but asks
// its data interface for sizes, texts and definitions of what fits into the
// window, and draws header buttons and cells through reusable field objects.
// Scrolling by less than a page moves pixels and fetches only what comes
// into view.
#include <memory>
#include <utility>
#include <vector>

#include "platform/window/CDocument.h"
#include "platform/window/CWnd.h"
#include "worksheet/editing/VWS_ControlAccess.h"
#include "worksheet/printing/VWS_VWSPrintOutAccess.h"
#include "worksheet/interface/BaseWorksheetInterface.h"
#include "worksheet/window/ButtonArray.h"
#include "worksheet/window/Selections.h"
#include "worksheet/window/WorksheetField.h"

class CBrush;
class CScrollBar;
class FlyByWindow;
namespace ui {
struct PreviewPage;
}
class VWSComboBox;
class VWSMoveableEditField;

class VirtualWorksheet : public CView,
                         public WorksheetWindowLink,
                         public VWS_SupportClassAccess,
                         public VWS_ControlAccess,
                         public VWS_VWSPrintOutAccess {
  DECLARE_DYNCREATE(VirtualWorksheet)

public:
  VirtualWorksheet();
  VirtualWorksheet(CWnd* parent, BaseWorksheetInterface* sheet);
  ~VirtualWorksheet() override;

  // Gives a window made without an interface (a document template's view)
  // its interface.
  void CreateInterface(CWnd* frame, BaseWorksheetInterface* sheet);
  // Puts a worksheet window for sheet in place of the dialog's control
  // controlId, in its rectangle and with its id; false when there is no
  // such control or the window cannot be made.
  static bool CreateFromStatic(UINT controlId, BaseWorksheetInterface* sheet, CWnd* dialog);

  // The view's printing cycle (print preview).
  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  void OnFilePrintPreview() { CView::OnFilePrintPreview(); }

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
  bool CheckCursorKeys(UINT key) override;

  // ---- editing in place ----
  void ControlGotFocus(int controlId, CWnd* previous) override;
  // Tells the interface GotFocus unless previous is this window or one of its children.
  void WeGotFocus(CWnd* previous);
  void OnSetFocus(CWnd* previous);
  void OnKillFocus(CWnd* next);
  void CheckLostFocus(CWnd* next) override;
  UINT GetDlgCode() override;
  void ControlGotEditPaste() override;
  void ControlGotEditCopy() override;
  void ControlGotEditCut() override;
  // Commits an open edit when it can and always closes the editors.
  void FinishInput();
  // Commits an open edit; false (editor left open) when it was refused.
  bool IsValid();
  bool IsEditing() const { return m_editing; }
  VWSMoveableEditField* GetEditField() const { return m_edit.get(); }
  VWSComboBox* GetComboBox() const { return m_combo.get(); }
  // Opens the edit field on the active cell with text.
  void ShowMoveableEditField(const char* text, bool arrowKeysToEdit = false);

  // ---- clipboard ----
  void EditCopy() override;
  void EditPaste() override;
  void EditClear() override;
  bool EditPasteEnable() override;
  void GetPasteBlockSize(int& rows, int& columns);
  // rows: line feeds in text; columns: 1 + tabs before the first one.
  static void MeasurePasteBlock(const char* text, int& rows, int& columns);
  // Pastes text over region 1, copied across and down as often as the
  // block fits; false when nothing was pasted (refused commit, empty text,
  // or the interface refused a cell).
  bool PasteString(const char* text);

  // ---- commands ----
  void OnEditCopy();
  void OnFileSaveAs();
  void OnFilePrint();
  void OnPopupCommandEnable(CCmdUI* cmd);
  void OnUpdateAlwaysEnabled(CCmdUI* cmd);
  void OnPopupCommandHandler(UINT id);
  bool Print(bool showDialog) override;
  // Print preview: the pages drawn at screen resolution through the
  // printer's layout; shown in a preview window when show is set.
  int PrintPreview(bool show, std::vector<ui::PreviewPage>* pages = nullptr);

  // ---- printing (the print job's calls) ----
  void BeginPrint(bool selectionOnly, int fromPage, int toPage) override;
  void GetPrintDialogInfo(CRect& page, unsigned short& minPage, unsigned short& maxPage, unsigned short& fromPage,
                          unsigned short& toPage, HDC dc) override;
  bool HasMoreToPrint(int page) override;
  void PrintPage(int page, HDC dc, CRect* pageRect) override;
  int GetPrintPageCount() const { return m_print.pageCount; }
  int GetSelectionPageCount() const { return m_print.selectionPageCount; }
  // Where page n (from 1) starts, (column, row).
  CPoint GetPageStart(int page, bool selection) const;
  CWnd* GetLinkWindow() override { return this; }
  CMenu* SetPopupMenu(CMenu* menu) override { return std::exchange(m_popupMenu, menu); }
  CMenu* GetPopupMenu() const override { return m_popupMenu; }
  // The text of the tip last shown (empty before one).
  CString GetShownTip() const;
  void SetHoverPoint(CPoint point) { m_hoverPoint = point; }

  // ---- mouse ----
  // Client point to cell coordinates (negative codes: -1 right of the
  // window, -2 at its left edge, -3 below, -4 at its top edge); true when
  // both are non-negative.
  bool ClientToCellCoordinates(CPoint client, CPoint* cell) const;
  bool ClientToWorksheetCoordinates(CPoint client, CPoint* sheet) const;
  bool IsResizeArmed() const { return m_armed; }
  bool IsResizeTracking() const { return m_tracking; }
  bool IsSelecting() const { return m_selecting; }
  // The resource cursor shown (22000 to 22003), 0 for the arrow.
  int GetCursorId() const { return m_cursorId; }
  // One step of a running selection drag, as its timer makes it.
  void SelectionDragStep();
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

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
  void OnChar(UINT key, UINT repeat, UINT flags);
  // Alt+Down drops down the header menu of the active cell's column (of
  // the row when whole rows are selected), as a click on its arrow does.
  void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
  void OnContextMenu(CWnd* window, CPoint point);
  void OnTimer(UINT_PTR id);
  void EvCBNSelChange();
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  DECLARE_MESSAGE_MAP()

public:
  // VWS_SupportClassAccess: cell coordinates to the interface.
  int GetColWidth(int cellColumn) override;
  CString GetData(int cellColumn, int cellRow) override;
  int GetRowHeight(int cellRow) override;
  const FieldDef* GetFieldDef(int cellColumn, int cellRow) override;

private:
  CString GetWorksheetData(int column, int row);
  bool EditHasChanged();
  bool ResetControls(bool commit, bool force);
  void PlaceComboBox();
  bool GrowAtEnd(int dx, int dy);
  void TrackSelection(CPoint& point, UINT flags);
  void DragSelectionTo(CPoint point);
  void EndSelectionDrag();
  bool HandleButtonMenus(UINT flags, CPoint point);
  void BeginTrackResize();
  void EndTrackResize(CPoint& point);
  void ShowCursorId(int id);
  LRESULT OnSetCursorMessage(WPARAM, LPARAM where);
  HBRUSH OnCtlColorEdit(HDC dc, HWND control);
  LRESULT OnCtlColorEditMessage(WPARAM dc, LPARAM control) {
    return reinterpret_cast<LRESULT>(OnCtlColorEdit(reinterpret_cast<HDC>(dc), reinterpret_cast<HWND>(control)));
  }
  void PrintTheCell(HDC dc, int column, int row, const CRect& rect);
  int CountPages(const CRect& page, HDC dc, std::vector<CPoint>* starts);
  CPoint ToSheet(CPoint cell) const;
  void ShrinkAtEnd(int dx, int dy);
  WorksheetField* FieldAt(CPoint point);
  void SetCaretInEdit();
  // Region 1 after expansion.
  void PrimaryRange(int& c1, int& c2, int& r1, int& r2) const;

  void InitWorksheet();
  void Layout();
  // Widens the row headers to their largest number (and the drop-down
  // arrow of headers with menus); true when it widened them.
  bool FitRowHeaders();
  bool m_fittingRowHeaders = false;
  void SetScrollBars(int width, int height);
  void ScrollRows(int newTop);
  void ScrollColumns(int newLeft);
  void VerticalScroll(UINT code, int trackPos);
  int VisibleScrollableRows() const;
  int VisibleScrollableColumns() const;
  void DrawActiveCell();
  void DrawActiveMark();
  void FollowActiveCellWithTheEditField();
  void DrawSelection();
  bool PrivateSetActiveCell(int column, int row, bool notify, bool select);
  void MoveActive(int dx, int dy);
  void ExtendSelection(int dx, int dy);
  void MoveActiveToPrimarySelection();
  int PageRows(bool down) const;
  int PageColumns(bool right) const;

  BaseWorksheetInterface* m_interface = nullptr;
  bool m_notReady = true;
  // A cell asked to be scrolled into view before the first layout; shown
  // once the window is laid out (-1: none).
  CPoint m_visibleOnLayout{-1, -1};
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
  std::unique_ptr<VWSMoveableEditField> m_edit;
  std::unique_ptr<VWSComboBox> m_combo;
  bool m_editing = false;
  CMenu* m_popupMenu = nullptr;
  CPoint m_hoverPoint{-1, -1};
  std::unique_ptr<FlyByWindow> m_flyBy;
  // The edit field's ground: the active cell's colour, made again only
  // when that changes.
  std::unique_ptr<CBrush> m_editBrush;
  COLORREF m_editBrushColour = 0;
  // Resizing with the mouse.
  bool m_armed = false;
  bool m_tracking = false;
  int m_resizeDirection = 0;  // 1 columns, -1 rows
  int m_resizeCol = 0, m_resizeRow = 0;
  CRect m_resizeButton;
  int m_cursorId = 0;
  // A running selection drag.
  bool m_selecting = false;
  int m_dragRegion = 1;
  bool m_dragNewRegion = false;
  CPoint m_dragAnchor;
  CPoint m_dragCorner;
  SelectionData m_dragStartRegion;
  int m_dragStartCount = 1;
  struct PrintData {
    int startColumn = 1, startRow = 1;
    int lastColumn = 0, lastRow = 0;
    int fromPage = 0, toPage = 0;
    int pageCount = 0, selectionPageCount = 0;
    std::vector<CPoint> pageStarts, selectionPageStarts;
    bool printThisPage = false;
    bool done = false;
    bool selectionOnly = false;
  } m_print;
  WorksheetButtonPens m_printPens;
};
