#include "plot/window/PlotMDIChildWnd.h"

#include "platform/window/CDocument.h"
#include "platform/window/ControlBars.h"
#include "plot/views/MultiPlotView.h"

namespace {
// Children are not painted over by the frame.
constexpr DWORD kClipChildren = 0x02000000;
}  // namespace

IMPLEMENT_DYNCREATE(PlotMDIChildWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(PlotMDIChildWnd, CMDIChildWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_MESSAGE(WM_MOVE, &PlotMDIChildWnd::OnMove)
ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

PlotMDIChildWnd::PlotMDIChildWnd(CWnd* window) : m_child(window) {}

void PlotMDIChildWnd::SetWindowTitle(const char* text) {
  m_title = text;
  if (GetSafeHwnd()) SetWindowText(m_title);
}

int PlotMDIChildWnd::OnCreate(void* createStruct) {
  if (CMDIChildWnd::OnCreate(createStruct) == -1) return -1;
  if (m_child) {
    CRect client;
    GetClientRect(&client);
    // Visible from the start: a hidden child would stay hidden when the frame is shown.
    if (!m_child->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | kClipChildren, client, this, AFX_IDW_PANE_FIRST))
      return -1;
  }
  if (m_title.IsEmpty()) GetWindowText(m_title);
  EnableDocking(CBRS_ALIGN_ANY);
  return 0;
}

void PlotMDIChildWnd::OnClose() {
  // A plot window holds no document of its own to save.
  m_closing = true;
  DestroyWindow();
}

void PlotMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  if (m_title.IsEmpty()) GetWindowText(m_title);
  if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(addToTitle);
  if (m_title.IsEmpty())
    CMDIChildWnd::OnUpdateFrameTitle(addToTitle);
  else if (addToTitle)
    SetWindowText(m_title);
}

void PlotMDIChildWnd::OnSize(UINT type, int cx, int cy) {
  CMDIChildWnd::OnSize(type, cx, cy);
  if ((type == SIZE_RESTORED || type == 2 /* SIZE_MAXIMIZED */) && m_child && m_child->GetSafeHwnd()) {
    CRect client;
    GetClientRect(&client);
    m_child->MoveWindow(&client, TRUE);
  }
}

LRESULT PlotMDIChildWnd::OnMove(WPARAM, LPARAM) {
  const LRESULT result = Default();
  // The floating sub-plot bar follows the frame of an enlarged sub-plot.
  if (auto* multi = dynamic_cast<MultiPlotView*>(GetActiveView()); multi && !m_closing) multi->UpdateSubplotBar(true);
  return result;
}

void PlotMDIChildWnd::OnMDIActivate(BOOL activate, CWnd*, CWnd*) {
  Default();
  // The sub-plot bar belongs to the active grid window only.
  if (auto* multi = dynamic_cast<MultiPlotView*>(GetActiveView())) multi->UpdateSubplotBar(activate != FALSE);
}

bool PlotMDIChildWnd::ReplaceView(CWnd* window) {
  CRect client;
  GetClientRect(&client);
  UINT id = AFX_IDW_PANE_FIRST;
  if (m_child) {
    if (m_child->GetSafeHwnd()) m_child->DestroyWindow();
  } else if (CView* active = GetActiveView()) {
    id = active->GetDlgCtrlID();
    SetActiveView(nullptr, FALSE);
    active->DestroyWindow();
  }
  m_child = window;
  if (!window || !window->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | kClipChildren, client, this, id))
    return false;
  SetActiveView(dynamic_cast<CView*>(window), TRUE);
  return true;
}
