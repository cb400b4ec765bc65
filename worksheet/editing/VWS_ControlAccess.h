#pragma once
// What the in-place editors ask of the worksheet window they sit on.
#include "platform/window/WinDefs.h"

class CWnd;

class VWS_ControlAccess {
public:
  virtual ~VWS_ControlAccess() = default;
  // True when the window handled the key (the editor then does nothing).
  virtual bool CheckCursorKeys(UINT key) = 0;
  virtual void ControlGotFocus(int controlId, CWnd* previous) = 0;
  virtual void CheckLostFocus(CWnd* next) = 0;
  virtual UINT GetDlgCode() = 0;
  virtual void ControlGotEditPaste() = 0;
  virtual void ControlGotEditCopy() = 0;
  virtual void ControlGotEditCut() = 0;
};
