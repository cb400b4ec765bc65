/*
 * Links an MDI child frame with the worksheet interface shown in it; each holds a pointer to the
 * other. Closing runs from OnClose, which asks the interface, through the default handling to
 * OnDestroy, which tells the interface that its frame is gone. CreateWorksheetView takes another
 * way, placing an interface in the view of a document template's frame.
 */
#include "worksheet/hosting/VirtualWorksheetWindow.h"

#include "platform/window/CDocTemplate.h"
#include "platform/window/CDocument.h"
#include "platform/window/ImageResources.h"
#include "worksheet/hosting/VirtualWorksheetInterface.h"
#include "worksheet/window/VirtualWorksheet.h"

IMPLEMENT_DYNCREATE(VirtualWorksheetWindow, CMDIChildWnd)

BEGIN_MESSAGE_MAP(VirtualWorksheetWindow, CMDIChildWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

VirtualWorksheetWindow::VirtualWorksheetWindow() : VirtualWorksheetWindow(nullptr) {}

VirtualWorksheetWindow::VirtualWorksheetWindow(VirtualWorksheetInterface* sheet) : m_interface(sheet) {
  // The frame goes with its window.
  m_autoDelete = true;
}

VirtualWorksheetWindow::~VirtualWorksheetWindow() {
  // Reached with an interface only when OnDestroy has not run, as for a frame deleted before its
  // window was made.
  if (m_interface) VirtualWorksheetInterface::FrameClosed(m_interface, this);
  m_interface = nullptr;
}

void VirtualWorksheetWindow::SetWorksheetInterface(VirtualWorksheetInterface* sheet) {
  m_interface = sheet;
  if (sheet) sheet->SetWorksheetWindow(this);
}

int VirtualWorksheetWindow::OnCreate(void* createStruct) {
  if (CWnd::OnCreate(createStruct) == -1) return -1;
  // A worksheet given before the frame's window existed gets its own window now, filling the
  // client area; -1 makes the creation fail.
  if (m_worksheet != nullptr && m_worksheet->GetSafeHwnd() == nullptr) {
    CRect client;
    GetClientRect(&client);
    if (!m_worksheet->Create(nullptr, "", WS_CHILD | WS_VISIBLE | 0x02000000 | WS_VSCROLL | WS_HSCROLL, client,
                             this, AFX_IDW_PANE_FIRST))
      return -1;
  }
  return 0;
}

void VirtualWorksheetWindow::OnUpdateFrameTitle(BOOL addToTitle) {
  CMDIChildWnd::OnUpdateFrameTitle(addToTitle);
  // Replaces the title the base class has just set, so the interface's caption stays.
  if (m_interface != nullptr) SetWindowText(m_interface->GetCaption());
}

void VirtualWorksheetWindow::OnClose() {
  // Without an interface, or when it refuses, the frame stays.
  if (m_interface == nullptr || !m_interface->CanClose()) return;
  Default();
}

void VirtualWorksheetWindow::OnDestroy() {
  VirtualWorksheetInterface* sheet = m_interface;
  // Cleared first because FrameClosed may delete the interface, and the destructor would otherwise
  // use the dead pointer.
  m_interface = nullptr;
  if (sheet) VirtualWorksheetInterface::FrameClosed(sheet, this);
  Default();
}

BOOL VirtualWorksheetWindow::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
  // The interface gets a command first; the frame's own routing sees only what it leaves
  // unhandled.
  if (m_interface != nullptr && m_interface->IsCommandTarget() && m_interface->OnCmdMsg(id, code, extra, info))
    return TRUE;
  return CMDIChildWnd::OnCmdMsg(id, code, extra, info);
}

CFrameWnd* CreateWorksheetView(CDocTemplate* docTemplate, CDocument* document, BaseWorksheetInterface* sheet,
                               UINT iconId, int showCommand) {
  if (docTemplate == nullptr) return nullptr;
  CFrameWnd* frame = docTemplate->CreateNewFrame(document, nullptr);
  if (frame == nullptr) return nullptr;
  if (sheet == nullptr || sheet->GetCols() == 0 || sheet->GetRows() == 0) {
    // An empty sheet is deleted here, so the caller must not use it after this; the two returns
    // above leave it untouched.
    delete sheet;
    frame->DestroyWindow();  // the frame deletes itself
    return nullptr;
  }
  // From here the sheet's life is tied to its worksheet window.
  sheet->SetAutoDestruct(true);
  // Must come before GetActiveView, as the initial update is what makes the frame's view the
  // active one.
  docTemplate->InitialUpdateFrame(frame, document, FALSE);
  auto* view = dynamic_cast<VirtualWorksheet*>(frame->GetActiveView());
  if (view == nullptr) return nullptr;
  view->CreateInterface(frame, sheet);
  frame->ShowWindow(showCommand);
  frame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (iconId != 0) {
    if (HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(iconId)))
      if (auto* own = dynamic_cast<VirtualWorksheetWindow*>(frame)) own->SetFrameIcon(icon, true);
  }
  return frame;
}
