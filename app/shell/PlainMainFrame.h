#pragma once
// The program's main window until the ribbon frame lands: an MDI frame
// titled with the application name, with a status bar as its message bar.
// Closing it asks the document to save its changes.
#include "platform/classlib/CString.h"
#include "platform/window/BarControls.h"
#include "platform/window/CFrameWnd.h"

class PlainMainFrame : public CMDIFrameWnd {
  DECLARE_DYNAMIC(PlainMainFrame)

public:
  PlainMainFrame();
  ~PlainMainFrame() override;

  // The frame with its title from string resource idResource, and the
  // status bar showing "Ready".
  BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                 CCreateContext* context = nullptr) override;

  void SetMessageBarText(const char* text);
  CString GetMessageBarText() const;

  void OnClose();

protected:
  DECLARE_MESSAGE_MAP()

private:
  CStatusBar m_statusBar;
};

// The child frame of the program's pages, plots and lists until their own
// child frame lands: an MDI child holding one view.
class PlainChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(PlainChildFrame)

public:
  PlainChildFrame();
  ~PlainChildFrame() override;
};
