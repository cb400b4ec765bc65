#pragma once
// The base of every dialog of the system: a resizable dialog with a help
// topic and a Help button that works without further code, command
// updating of its controls while it is modal, dialog-unit conversion, and
// the exception net (winframework/errors/ExceptionNet.h) around its window
// procedure.
#include "platform/window/ResizableLayout.h"
#include "winframework/errors/ExceptionNet.h"

class CCmdUI;

class OvDialog : public CResizableDialog {
public:
  OvDialog();
  OvDialog(LPCTSTR templateName, CWnd* parent, unsigned int helpTopic);
  OvDialog(UINT templateId, CWnd* parent, unsigned int helpTopic);

  virtual void OnHelp();
  virtual void OnUpdateHelp(CCmdUI* cmdUI);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  void ShowMaximiseButton();
  unsigned int GetHelpTopic() const { return m_helpTopic; }
  void SetHelpTopic(unsigned int topic) { m_helpTopic = topic; }
  int GetExceptionsHandled() const { return m_exceptionsHandled; }
  void SetExceptionsHandled(int mask) { m_exceptionsHandled = mask; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  static bool HasHelpTopic(unsigned int topic) { return topic != 0 && topic != 0xFFFFFFFFu; }

protected:
  int FromDlgX(int units) const;
  int FromDlgY(int units) const;
  void OnHelpCommand() { OnHelp(); }
  DECLARE_MESSAGE_MAP()

private:
  int m_exceptionsHandled;
  unsigned int m_helpTopic = 0;
};
