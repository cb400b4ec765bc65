#pragma once
// The editor that an OvListCtrl places over one cell: the user types, the
// keyboard moves it from cell to cell like in a spreadsheet, and on losing
// the focus the text goes to the list (AcceptEdit) or is offered to the
// list's parent with LVN_ENDLABELEDIT. It deletes itself after its window's
// last message.
#include "platform/classlib/CString.h"
#include "platform/window/BasicControls.h"

class OvListCtrl;

class CInPlaceEdit : public CEdit {
public:
  static constexpr UINT kEditorId = 1022;
  CInPlaceEdit(OvListCtrl* list, int row, int column, const CString& initial);
  ~CInPlaceEdit() override;
  BOOL PreTranslateMessage(void* msg) override;
  int GetRow() const { return m_row; }
  int GetColumn() const { return m_column; }

protected:
  void OnKillFocus(CWnd* newWnd);
  void OnNcDestroy();
  void OnChar(UINT ch, UINT repeat, UINT flags);
  int OnCreate(void* createStruct);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

private:
  OvListCtrl* m_list;
  int m_row;
  int m_column;
  CString m_initial;
  int m_escaped = 0;
};
