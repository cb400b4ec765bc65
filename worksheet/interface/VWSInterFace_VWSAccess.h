/*
 * Separates the window from the class that holds the data: the window needs only these pure
 * virtual functions, and a concrete interface has to define each of them. Some report events such
 * as a changed selection, others ask for labels, sizes or combo box contents. BeginPage and
 * EndPage take the page rectangle by pointer, so an implementation can change it for the caller.
 */
#pragma once
// The table of callbacks the worksheet window calls on its data interface.
#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

class CComboBox;
class CRect;
class SelectionData;
class VirtualWorksheet;

class VWSInterFace_VWSAccess {
public:
  // Lets an implementation be deleted through this base.
  virtual ~VWSInterFace_VWSAccess() = default;
  virtual void ActiveCellChanged(int col, int row) = 0;
  virtual void BeginPage(CRect* rect, HDC dc, int page, bool last) = 0;
  virtual void EndPage(CRect* rect, HDC dc, int page, bool last) = 0;
  virtual void FillComboBox(int col, int row, CComboBox* box) = 0;
  virtual CString GetHorizontalScrollLabel(int n) = 0;
  virtual int GetFirstPrintRow() = 0;
  virtual int GetFirstPrintCol() = 0;
  virtual long GetTotalWidth() = 0;
  virtual long GetTotalHeight() = 0;
  virtual CString GetVerticalScrollLabel(int n) = 0;
  virtual void GotFocus() = 0;
  virtual void SelectionAdded(const SelectionData* selection) = 0;
  virtual void SelectionChanged(const SelectionData* selection) = 0;
  virtual void SelectionsRemoved() = 0;
  virtual bool UserChangedData(int col, int row, const char* text) = 0;
  virtual void WorksheetClosed() = 0;
  virtual void SetupWorksheet(VirtualWorksheet* worksheet) = 0;
  virtual bool GetToolTipText(int col, int row, CString& text) = 0;
};
