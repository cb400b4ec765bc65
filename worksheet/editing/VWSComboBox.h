#pragma once
// The combo box placed over the active combo cell: its list holds the
// cell's choices, and navigation keys go to the worksheet while the list
// is closed.
#include "platform/window/BasicControls.h"

class VWS_ControlAccess;

class VWSComboBox : public CComboBox {
public:
  VWSComboBox(VWS_ControlAccess* access, CWnd* parent, int controlId);

  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnSetFocus(CWnd* previous);
  void OnKillFocus(CWnd* next);
  UINT OnGetDlgCode();
  void OnEditPaste();
  void OnEditCut();
  void OnEditCopy();
  // The list is made as wide as its widest entry.
  BOOL OnCbnDropdown();
  int GetDroppedWidth() const { return m_droppedWidth; }

protected:
  DECLARE_MESSAGE_MAP()

private:
  VWS_ControlAccess* m_access;
  int m_controlId;
  int m_droppedWidth = 0;
};
