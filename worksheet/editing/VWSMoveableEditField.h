#pragma once
// The edit field that moves onto the active cell while the user types a
// value. It gives navigation keys to the worksheet first, so that Enter,
// Tab and the arrows commit the edit and move on.
#include "platform/classlib/CString.h"
#include "platform/window/BasicControls.h"

class VWS_ControlAccess;

class VWSMoveableEditField : public CEdit {
public:
  VWSMoveableEditField(VWS_ControlAccess* access, int controlId, const char* text);
  ~VWSMoveableEditField() override;

  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
  // Set: the navigation keys move the caret inside the field instead.
  void IgnoreArrowKeys(bool on) { m_arrowKeysToEdit = on; }
  bool ArrowKeysToEdit() const { return m_arrowKeysToEdit; }

  BOOL PreTranslateMessage(void* msg) override;
  void OnChar(UINT key, UINT repeat, UINT flags);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnSetFocus(CWnd* previous);
  void OnKillFocus(CWnd* next);
  UINT OnGetDlgCode();
  void OnEditPaste();

protected:
  DECLARE_MESSAGE_MAP()

private:
  VWS_ControlAccess* m_access;
  int m_controlId;
  CString m_initialText;
  bool m_arrowKeysToEdit = false;
};
