#pragma once
// The application object: the main window, the last stop of command
// routing, and the idle pass that updates the command state of the main
// window's menus and descendants.
#include "platform/classlib/CString.h"
#include "platform/window/CCmdTarget.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  // One idle pass; returns whether more idle work is wanted.
  virtual BOOL OnIdle(LONG count);

  CWnd* m_pMainWnd = nullptr;
  CString m_pszAppName;
};

// The application object of the process (the last one constructed).
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
