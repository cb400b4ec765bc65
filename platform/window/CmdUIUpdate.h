#pragma once
// The command-update object of a control during the idle pass: what the
// update handler chooses lands on the control itself.
#include "platform/classlib/CCmdUI.h"

class CWnd;

namespace ui {

class ControlCmdUI : public CCmdUI {
public:
  explicit ControlCmdUI(CWnd& control);
  void Enable(BOOL on = TRUE) override;
  void SetCheck(int check = 1) override;
  void SetRadio(BOOL on = TRUE) override;
  void SetText(LPCTSTR text) override;

  CWnd* m_pOther;
};

}  // namespace ui
