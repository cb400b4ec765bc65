#pragma once
// The MDI child frame of OpenGL plot views: an optional window title of its
// own, and the settings dialog kept in step with the active view when
// frames are activated (MDIActivate serves any child frame).
#include "platform/classlib/CString.h"
#include "platform/window/CFrameWnd.h"

namespace OvPlot {

class GLPlotMDIChildWnd : public CMDIChildWnd {
  DECLARE_DYNCREATE(GLPlotMDIChildWnd)

public:
  GLPlotMDIChildWnd() = default;
  void SetWindowTitle(const char* title) { m_title = title ? title : ""; }
  const CString& GetWindowTitle() const { return m_title; }
  void OnUpdateFrameTitle(BOOL addToTitle) override;
  void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);
  static void MDIActivate(CMDIChildWnd* frame, BOOL activate, CWnd* activated, CWnd* deactivated);

protected:
  DECLARE_MESSAGE_MAP()

private:
  CString m_title;
};

}  // namespace OvPlot
