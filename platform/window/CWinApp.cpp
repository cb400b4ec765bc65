#include "platform/window/CWinApp.h"

#include "platform/window/CFrameWnd.h"
#include "platform/window/CWnd.h"

namespace {
CWinApp* g_currentApp = nullptr;
}  // namespace

CWinApp::CWinApp(LPCTSTR appName) : m_pszAppName(appName) { g_currentApp = this; }

CWinApp::~CWinApp() {
  if (g_currentApp == this) g_currentApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

BOOL CWinApp::OnIdle(LONG count) {
  if (count != 0 || m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr) return FALSE;
  m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  if (m_pMainWnd->m_hWnd != nullptr) m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  return FALSE;
}

CWinApp* AfxGetApp() { return g_currentApp; }

CWnd* AfxGetMainWnd() { return g_currentApp ? g_currentApp->m_pMainWnd : nullptr; }
