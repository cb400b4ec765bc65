/*
 * Sets up a plain MDI main window whose message text is kept in two places, the frame itself and
 * pane 0 of the status bar. LoadFrame creates the bar, and until then the message text is written
 * to and read from the frame alone. Closing goes through the current document first, which can
 * refuse it.
 */
#include "app/shell/PlainMainFrame.h"

#include "app/core/CurrentDocument.h"
#include "app/document/OzmiraDoc.h"
#include "platform/window/CWinApp.h"
#include "utilities/system/OvSystemInfo.h"

IMPLEMENT_DYNAMIC(PlainMainFrame, CMDIFrameWnd)
IMPLEMENT_DYNCREATE(PlainChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(PlainMainFrame, CMDIFrameWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

// The frame goes with its window: the program keeps no other pointer to it.
PlainMainFrame::PlainMainFrame() { m_autoDelete = true; }
PlainMainFrame::~PlainMainFrame() = default;

BOOL PlainMainFrame::LoadFrame(UINT idResource, DWORD style, CWnd* parent, CCreateContext* context) {
  if (!CMDIFrameWnd::LoadFrame(idResource, style, parent, context)) return FALSE;
  // The title is the program's title of this run ("/n" may have set it).
  CWinApp* app = AfxGetApp();
  // An empty application name counts like a missing application object: both fall back on the
  // system information's name.
  m_strTitle = app != nullptr && !app->m_pszAppName.IsEmpty() ? app->m_pszAppName : OvSystemInfo::GetApplicationName();
  SetWindowText(m_strTitle);
  if (!m_statusBar.Create(this)) return FALSE;
  static const UINT kPanes[] = {0};
  m_statusBar.SetIndicators(kPanes, 1);
  SetMessageBarText("Ready");
  RecalcLayout();
  return TRUE;
}

void PlainMainFrame::SetMessageBarText(const char* text) {
  SetMessageText(text ? text : "");
  // Null text is shown as "", and the pane is touched only once the bar has a window and at least
  // one pane.
  if (m_statusBar.m_hWnd != nullptr && m_statusBar.GetCount() > 0) m_statusBar.SetPaneText(0, text ? text : "");
}

CString PlainMainFrame::GetMessageBarText() const {
  if (m_statusBar.m_hWnd != nullptr && m_statusBar.GetCount() > 0) return m_statusBar.GetPaneText(0);
  return GetMessageText();
}

void PlainMainFrame::OnClose() {
  // With no current document there is nothing to ask, and the frame closes at once.
  if (OzmiraDoc* document = GetCurrentDocument(false); document != nullptr && !document->CanCloseFrame(this)) return;
  CMDIFrameWnd::OnClose();
}

PlainChildFrame::PlainChildFrame() { m_autoDelete = true; }
PlainChildFrame::~PlainChildFrame() = default;
