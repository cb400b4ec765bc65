#pragma once
// The data side of a worksheet: the table's size, widths and heights, cell
// definitions at four levels, texts kept beside the data, caption, print
// settings and flags. The window asks it for everything it shows and offers
// it every change; subclasses supply the shown texts (GetData/UpdateValue).
// Without a window attached every setter only changes state, so a table can
// be prepared fully before it is shown.
#include <memory>
#include <vector>

#include "platform/win/Module.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/CCmdTarget.h"
#include "worksheet/interface/VWSInterFace_VWSAccess.h"
#include "worksheet/model/DimensionArray.h"
#include "worksheet/model/FieldArray.h"
#include "worksheet/model/FieldDef.h"
#include "worksheet/model/VWSIDataMatrix.h"

class AttributeSetter;
class CCmdUI;
class CMenu;
class CPoint;
class CWnd;

// The window side a data interface talks to; the worksheet control
// implements it. Kept as a narrow seam so that the interface can be used and
// tested without a window.
class WorksheetWindowLink {
public:
  virtual ~WorksheetWindowLink() = default;
  virtual bool IsCreated() const = 0;
  virtual void ResetOff() = 0;
  virtual void ResetOn() = 0;
  virtual void ResetWorksheet() = 0;
  virtual void UpdateCell(int col, int row) = 0;
  virtual void InterfaceDestroyed() = 0;
  virtual CPoint GetActiveCell() const = 0;
  virtual void SetActiveCell(int col, int row) = 0;
  virtual void MakeVisible(int col, int row) = 0;
  virtual const SelectionData* GetSelection(int region) const = 0;
  virtual int SizeSelectionRegions() const = 0;
  virtual void SetSelection(const CPoint* from, const CPoint* to, int region) = 0;
  // The editing and output commands; a link without them does nothing.
  virtual void EditCopy() {}
  virtual void EditPaste() {}
  virtual void EditClear() {}
  virtual bool EditPasteEnable() { return false; }
  virtual bool Print(bool /*showDialog*/) { return false; }
  // The window itself, for message boxes and measuring; may be null.
  virtual CWnd* GetLinkWindow() { return nullptr; }
  // The menu a right click shows (null: none); returns the one before.
  virtual CMenu* SetPopupMenu(CMenu* /*menu*/) { return nullptr; }
  virtual CMenu* GetPopupMenu() const { return nullptr; }
};

class BaseWorksheetInterface : public CCmdTarget, public VWSInterFace_VWSAccess {
public:
  explicit BaseWorksheetInterface(const char* caption = nullptr);
  ~BaseWorksheetInterface() override;
  BaseWorksheetInterface(const BaseWorksheetInterface&) = delete;
  BaseWorksheetInterface& operator=(const BaseWorksheetInterface&) = delete;

  bool IsDestructing() const { return m_destructing; }
  bool GetAutoDestruct() const { return m_autoDestruct; }
  void SetAutoDestruct(bool on) { m_autoDestruct = on; }

  // ---- window link ----
  // Creates a worksheet window filling parent's client area when none is
  // attached (the interface then owns it); the attached window otherwise.
  virtual WorksheetWindowLink* ShowSpreadsheet(CWnd* parent);
  // A window attached is handed the popup menu loaded already.
  void AttachWindow(WorksheetWindowLink* window);
  WorksheetWindowLink* GetWindowLink() const { return m_window; }
  // Lets the window this interface made go (its frame or page closed): the
  // window forgets the interface first, so nothing calls back while it goes.
  void ReleaseOwnedWindow();
  void ResetOff();
  void ResetOn();
  // Without a window: (1, 1) and false.
  bool GetActiveCell(CPoint* cell) const;
  void SetActiveCell(int col, int row);
  void MakeVisible(int col, int row);
  // Region n from 1; null without a window.
  const SelectionData* GetSelection(int region) const;
  int SizeSelectionRegions() const;
  void SetSelection(const CPoint* from, const CPoint* to, int region);

  // ---- structure ----
  int GetCols() const { return m_cols; }
  int GetRows() const { return m_rows; }
  virtual void SetSize(int cols, int rows);
  virtual void AddColumn(int first, int n);
  virtual void AddRow(int first, int n);
  virtual void DeleteColumn(int first, int n);
  virtual void DeleteRow(int first, int n);
  virtual void ClearSpreadsheet();
  void PresetDataSize(int cols, int rows) { m_keptData.PresetSize(cols, rows); }

  int GetColWidth(int col) const;
  int GetRowHeight(int row) const;
  void SetColumnWidth(int col, int width);
  void SetRowHeight(int row, int height);
  void SetDefaultColumnWidth(int width);
  void SetDefaultRowHeight(int height);
  int GetDefaultColumnWidth() const { return m_colWidths->GetDefaultSize(); }
  int GetDefaultRowHeight() const { return m_rowHeights->GetDefaultSize(); }
  int GetMaxColWidth() const { return m_colWidths->GetMaxSize(); }
  int GetMaxRowHeight() const { return m_rowHeights->GetMaxSize(); }
  void SetLockedRows(int rows);
  void SetLockedCols(int cols);
  int GetLockedRows() const { return m_lockedRows; }
  int GetLockedCols() const { return m_lockedCols; }

  // ---- cell values ----
  virtual CString GetData(int col, int row) = 0;
  void SetCellValue(int col, int row, const char* text);
  void UserSetCellValue(int col, int row, const char* text);
  virtual bool IsBlankRow(int row, int first = -1, int last = -1);
  virtual bool IsBlankColumn(int col, int first = -1, int last = -1);
  virtual bool GetFirstDataCell(int* col, int* row) const;
  virtual bool IsModified() { return false; }
  virtual bool CanClose() { return true; }

  // ---- cell definitions ----
  // Cell, then row, then column, then default; a dynamic definition is
  // resolved through GetDynamicFieldDef when dynamic is set (the result then
  // lives until the next dynamic resolution).
  const FieldDef* GetFieldDef(int col, int row, bool dynamic) const;
  unsigned long GetFieldColor(int col, int row) const;
  unsigned long GetFieldTextColor(int col, int row) const;
  const ComboSettings* GetComboSettings(int col, int row) const;
  const FieldDef* GetDefaultFieldDef() const { return &m_defaultDef; }

  void SetFieldType(int col, int row, FieldDef::FieldType type);
  void SetFieldFont(int col, int row, StandardFont::FontType font);
  void SetFieldAdjustment(int col, int row, FieldDef::Adjustments adjustment);
  void SetFieldColor(int col, int row, unsigned long color);
  void SetFieldTextColor(int col, int row, unsigned long color);
  void SetFieldHorizontalLineStyle(int col, int row, StandardPen::PenStyle style);
  void SetFieldVerticalLineStyle(int col, int row, StandardPen::PenStyle style);
  void SetFieldMarked(int col, int row, bool marked);
  void SetFieldComboSettings(int col, int row, const ComboSettings* combo);
  void AddFieldComboSetting(int col, int row, const char* text);
  void ReserveFieldComboSettings(int col, int row, int count, int length);
  void ClearFieldComboSetting(int col, int row);
  void ResetFieldToDefaults(int col, int row);

  void SetColumnType(int col, FieldDef::FieldType type);
  void SetColumnFont(int col, StandardFont::FontType font);
  void SetColumnAdjustment(int col, FieldDef::Adjustments adjustment);
  void SetColumnColor(int col, unsigned long color);
  void SetColumnTextColor(int col, unsigned long color);
  void SetColumnHorizontalLineStyle(int col, StandardPen::PenStyle style);
  void SetColumnVerticalLineStyle(int col, StandardPen::PenStyle style);
  void SetColumnMarked(int col, bool marked);
  void SetColumnComboSettings(int col, const ComboSettings* combo);
  void AddColumnComboSetting(int col, const char* text);
  void ClearColumnComboSetting(int col);
  bool IsColumnMarked(int col) const;

  void SetRowType(int row, FieldDef::FieldType type);
  void SetRowFont(int row, StandardFont::FontType font);
  void SetRowAdjustment(int row, FieldDef::Adjustments adjustment);
  void SetRowColor(int row, unsigned long color);
  void SetRowTextColor(int row, unsigned long color);
  void SetRowHorizontalLineStyle(int row, StandardPen::PenStyle style);
  void SetRowVerticalLineStyle(int row, StandardPen::PenStyle style);
  void SetRowMarked(int row, bool marked);
  void AddRowComboSetting(int row, const char* text);
  void ClearRowComboSetting(int row);
  bool IsRowMarked(int row) const;

  void SetDefaultType(FieldDef::FieldType type);
  void SetDefaultFont(StandardFont::FontType font);
  void SetDefaultAdjustment(FieldDef::Adjustments adjustment);
  void SetDefaultColor(unsigned long color);
  void SetDefaultTextColor(unsigned long color);
  void SetDefaultHorizontalLineStyle(StandardPen::PenStyle style);
  void SetDefaultVerticalLineStyle(StandardPen::PenStyle style);
  void SetDefaultMarked(bool marked);
  void SetDefaultAttributes(const FieldDef* def);
  void ScrollRowAttributes(int first, int last, int n);

  // ---- caption, print settings, flags ----
  virtual CString GetCaption() const { return m_caption; }
  virtual void SetCaption(const char* caption) { m_caption = caption ? caption : ""; }
  void SetPrintHeader(const char* header) { m_printHeader = header ? header : ""; m_hasPrintHeader = header != nullptr; }
  CString GetPrintHeader() const { return m_hasPrintHeader ? m_printHeader : CString(); }
  void SetPrintFooter(const char* footer, bool pageNumbers);
  CString GetPrintFooter() const { return m_printFooter; }
  bool GetFooterPageNumbers() const { return m_footerPageNumbers; }
  void SetPrintInBlackAndWhite(bool on) { m_printBlackAndWhite = on; }
  bool PrintInBlackAndWhite() const { return m_printBlackAndWhite; }
  void SetPrintButtons(bool on) { m_printButtons = on; }
  bool PrintButtons() const { return m_printButtons; }

  void SetMultiSelect(bool on) { m_multiSelect = on; }
  bool IsMultiSelect() const { return m_multiSelect; }
  void SetIsCommandTarget(bool on) { m_commandTarget = on; }
  bool IsCommandTarget() const { return m_commandTarget; }
  void SetToolTipState(bool on) { m_toolTips = on; }
  bool HasToolTips() const { return m_toolTips; }
  void SetAutoNumberButtons(bool on) { m_autoNumberButtons = on; }
  bool AutoNumberButtons() const { return m_autoNumberButtons; }
  void EnableWorksheetButtonDropDownMenu(bool on) { m_buttonDropDownMenus = on; }
  bool GetEnableWorksheetButtonDropDownMenu() const { return m_buttonDropDownMenus; }
  void SetDlgCode(unsigned code) { m_dlgCode = code; }
  unsigned GetDlgCode() const { return m_dlgCode; }
  void SetEnableAutomaticResize(bool enable, bool useEmptyRow);
  bool GetEnableAutomaticResize() const { return m_autoResize; }
  bool GetUseEmptyRow() const { return m_useEmptyRow; }
  void SetEnableAutomaticColumnResize(bool enable, bool useEmptyColumn);
  bool GetEnableAutomaticColumnResize() const { return m_autoColumnResize; }
  bool GetUseEmptyColumn() const { return m_useEmptyColumn; }
  bool GetIsZoomed() const { return m_zoomed; }

  // ---- commands ----
  // The menu commands a list offers (copy, cut, paste, print, save as);
  // without a window each is a silent no-op.
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void OnFilePrint();
  void OnFileSaveAs();
  void OnUpdateEditCopy(CCmdUI* cmd);
  void OnUpdateEditCut(CCmdUI* cmd);
  void OnUpdateEditPaste(CCmdUI* cmd);
  void OnUpdateFilePrint(CCmdUI* cmd);
  void OnUpdateFileSaveAs(CCmdUI* cmd);
  // Popup commands the window forwards; the base does nothing and enables
  // everything.
  virtual void MenuSelected(unsigned id);
  virtual bool EnableMenu(unsigned id);
  // The right button with no popup menu set.
  virtual void RButtonDown(CPoint point);
  // The popup menu the window shows on a right click (first submenu of the
  // menu resource), and who receives its commands (null: the window). The
  // menu is loaded from module (null: the program's) and handed to the
  // window attached now or later; id 0 with no module takes the menu away.
  void SetPopupMenu(HINSTANCE module, unsigned menuId, CCmdTarget* owner);
  CMenu* GetPopupMenu() const { return m_popupMenu.get(); }
  unsigned GetPopupMenuId() const { return m_popupMenuId; }
  HINSTANCE GetPopupMenuModule() const { return m_popupMenuModule; }
  CCmdTarget* GetPopupMenuOwner() const { return m_popupMenuOwner; }
  // The menu a header button drops down (null: none).
  virtual CMenu* GetWorksheetButtonDropDownMenu(int col, int row);
  // The caption made into a file name: characters a file name cannot hold
  // become blanks, surrounding blanks are trimmed.
  static CString ProposedFileName(const CString& caption);

  // ---- clipboard texts ----
  // The cells' texts, tab between cells, CR LF after every row, then a
  // zero; a movable global block the caller owns. Null (after a message)
  // when the range is too large or the memory cannot be had.
  HGLOBAL MakeClipString(int firstCol, int lastCol, int firstRow, int lastRow);
  virtual HGLOBAL MakeHTMLClipString(int firstCol, int lastCol, int firstRow, int lastRow);

  // ---- column sizing and zoom ----
  int GetTextWidth(int col, int row, HDC dc) const;
  int GetMaxTextColWidth(int col, int lastRow) const;
  // The rows GetMaxTextColWidth measures: 0 to 10, then about 40 more.
  static std::vector<int> SampledRows(int lastRow, int rows);
  void AutoFormatColumn(int col, int minWidth, int lastRow);
  void AutoFormatColumns(int firstCol, int lastCol, int minWidth, int lastRow);
  void ZoomToMiniature(bool zoom, bool redraw);

  // ---- callbacks of the window ----
  void ActiveCellChanged(int, int) override {}
  // The page margins and the header (BeginPage) and footer (EndPage).
  void BeginPage(CRect* rect, HDC dc, int page, bool print) override;
  void EndPage(CRect* rect, HDC dc, int page, bool print) override;
  // The footer line of a page.
  CString MakeFooterText(int page) const;
  void FillComboBox(int col, int row, CComboBox* box) override;
  CString GetHorizontalScrollLabel(int n) override;
  int GetFirstPrintRow() override { return m_printButtons ? 0 : 1; }
  int GetFirstPrintCol() override { return m_printButtons ? 0 : 1; }
  long GetTotalWidth() override { return m_totalWidth; }
  long GetTotalHeight() override { return m_totalHeight; }
  CString GetVerticalScrollLabel(int n) override;
  void GotFocus() override {}
  void SelectionAdded(const SelectionData*) override {}
  void SelectionChanged(const SelectionData*) override {}
  void SelectionsRemoved() override {}
  void WorksheetClosed() override { m_window = nullptr; }
  void SetupWorksheet(VirtualWorksheet* worksheet) override { m_worksheet = worksheet; }
  bool GetToolTipText(int, int, CString&) override { return false; }
  VirtualWorksheet* GetWorksheet() const { return m_worksheet; }

protected:
  virtual void UpdateValue(int col, int row, const char* text) = 0;
  virtual const FieldDef* GetDynamicFieldDef(int col, int row, int& flags) const;
  void KeepData(int col, int row, const char* text) { m_keptData.SetData(col, row, text); }
  const char* GetKeptData(int col, int row) const { return m_keptData.GetData(col, row); }
  void ResetWorksheetWindow();
  void RedrawCell(int col, int row);

  bool HasCreatedWindow() const { return m_window != nullptr && m_window->IsCreated(); }

  DECLARE_MESSAGE_MAP()

private:
  void RecomputeTotalWidth();
  void RecomputeTotalHeight();
  void SetAttributeForColumn(int col, const AttributeSetter& setter);
  void SetAttributeForRow(int row, const AttributeSetter& setter);
  void SetAttributeForAll(const AttributeSetter& setter);
  FieldDef* ColumnDefOrNew(int col);
  FieldDef* RowDefOrNew(int row);

  bool m_multiSelect = false;
  bool m_autoDestruct = false;
  bool m_autoNumberButtons = true;
  bool m_toolTips = true;
  std::unique_ptr<DimensionArray> m_colWidths;
  std::unique_ptr<DimensionArray> m_rowHeights;
  FieldMatrix m_cellDefs;
  FieldArray m_rowDefs;
  FieldArray m_colDefs;
  FieldDef m_defaultDef;
  int m_cols = 0;
  int m_rows = 0;
  int m_lockedRows = 0;
  int m_lockedCols = 0;
  long m_totalWidth = 0;
  long m_totalHeight = 0;
  unsigned m_dlgCode = 0x85;
  VirtualWorksheet* m_worksheet = nullptr;
  WorksheetWindowLink* m_window = nullptr;
  VWSIDataMatrix m_keptData;
  bool m_destructing = false;
  bool m_printBlackAndWhite = false;
  bool m_printButtons = false;
  bool m_commandTarget = false;
  CString m_caption;
  CString m_printHeader;
  bool m_hasPrintHeader = false;
  CString m_printFooter;
  bool m_footerPageNumbers = true;
  bool m_autoResize = false;
  bool m_useEmptyRow = false;
  bool m_autoColumnResize = false;
  bool m_useEmptyColumn = false;
  bool m_zoomed = false;
  bool m_buttonDropDownMenus = false;
  // The sizes set aside while zoomed to miniature.
  std::unique_ptr<DimensionArray> m_savedColWidths;
  std::unique_ptr<DimensionArray> m_savedRowHeights;
  unsigned m_popupMenuId = 0;
  HINSTANCE m_popupMenuModule = nullptr;
  CCmdTarget* m_popupMenuOwner = nullptr;
  std::unique_ptr<CMenu> m_popupMenu;
  // A window made by ShowSpreadsheet.
  std::unique_ptr<WorksheetWindowLink> m_ownedWindow;
};
