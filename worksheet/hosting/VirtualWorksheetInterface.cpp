/*
 * Runs the life of the frame that shows an interface's worksheet: Show makes or reuses it, Hide
 * destroys it, and FrameClosed is called by the frame when it goes by itself. m_frame ties these
 * together. It is cleared before a frame is destroyed or deleted here, so that the notice coming
 * back from the frame no longer matches and is ignored.
 */
#include "worksheet/hosting/VirtualWorksheetInterface.h"

#include "platform/win/MessageBox.h"
#include "platform/window/CWinApp.h"
#include "platform/window/ImageResources.h"
#include "worksheet/hosting/VirtualWorksheetWindow.h"
#include "worksheet/interface/WorksheetCommands.h"
#include "worksheet/model/WorksheetTexts.h"
#include "worksheet/window/VirtualWorksheet.h"

namespace {
HICON LoadFrameIcon(unsigned id) {
  return id == static_cast<unsigned>(-1) ? nullptr : LoadIcon(nullptr, MAKEINTRESOURCE(id));
}
}  // namespace

VirtualWorksheetInterface::VirtualWorksheetInterface(const char* caption) : BaseWorksheetInterface(caption) {}

VirtualWorksheetInterface::~VirtualWorksheetInterface() {
  // The frame may outlive the interface; with its pointer cleared it will not call FrameClosed on
  // a deleted object.
  if (auto* frame = dynamic_cast<VirtualWorksheetWindow*>(m_frame)) frame->SetWorksheetInterface(nullptr);
  m_frame = nullptr;
}

void VirtualWorksheetInterface::SetCaption(const char* caption) {
  BaseWorksheetInterface::SetCaption(caption);
  if (m_frame && m_frame->GetSafeHwnd()) m_frame->SetWindowText(GetCaption());
}

void VirtualWorksheetInterface::SetCaption(unsigned stringId) {
  CString text;
  text.LoadString(stringId);
  SetCaption(static_cast<const char*>(text));
}

void VirtualWorksheetInterface::MenuSelected(unsigned id) {
  WorksheetWindowLink* window = GetWindowLink();
  // Without a worksheet window the command is dropped, also for the base class.
  if (window == nullptr) return;
  if (id == ID_EDIT_COPY) {
    window->EditCopy();
    return;
  }
  BaseWorksheetInterface::MenuSelected(id);
}

void VirtualWorksheetInterface::SetIcon(unsigned id) {
  // The id is kept even when there is no frame yet; Show applies it later.
  m_iconId = id;
  if (auto* frame = dynamic_cast<VirtualWorksheetWindow*>(m_frame)) frame->SetFrameIcon(LoadFrameIcon(id), true);
}

void VirtualWorksheetInterface::SetIconSmall(unsigned id) {
  m_iconSmallId = id;
  if (auto* frame = dynamic_cast<VirtualWorksheetWindow*>(m_frame)) frame->SetFrameIcon(LoadFrameIcon(id), false);
}

void VirtualWorksheetInterface::Show(CMDIChildWnd* frame) {
  if (GetCols() == 0 || GetRows() == 0) {
    OvMessageBox(nullptr, LoadWorksheetText(22033, "Nothing to show in BaseWorksheetInterface."), nullptr, MB_OK);
    return;
  }
  // Only one frame is held at a time, so a different one replaces it; the same frame, or null,
  // just shows the held one again.
  if (frame != nullptr && m_frame != nullptr && frame != m_frame) Hide();
  if (m_frame != nullptr) {
    m_frame->ShowWindow(SW_SHOW);
    m_frame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return;
  }
  VirtualWorksheetWindow* own = nullptr;
  if (frame == nullptr) frame = own = new VirtualWorksheetWindow(this);
  m_frame = frame;
  if (frame->GetSafeHwnd() == nullptr) {
    CFrameWnd* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!frame->Create(nullptr, GetCaption(), 0x40CF0000, CRect(0, 0, 640, 480), main)) {
      // Cleared before the delete, since the frame's destructor calls FrameClosed, which could
      // otherwise delete this interface in the middle of Show. For a caller's frame, own is null
      // and nothing is deleted.
      m_frame = nullptr;
      delete own;
      return;
    }
  }
  WorksheetWindowLink* link = ShowSpreadsheet(frame);
  auto* worksheet = dynamic_cast<VirtualWorksheet*>(link);
  auto* worksheetFrame = dynamic_cast<VirtualWorksheetWindow*>(frame);
  if (worksheetFrame) worksheetFrame->SetWorksheet(worksheet);
  if (worksheet) frame->SetActiveView(worksheet);
  frame->SetWindowText(GetCaption());
  frame->ShowWindow(SW_SHOW);
  frame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Icons are set only on a frame that has neither, so one chosen earlier is not overwritten.
  if (worksheetFrame && !worksheetFrame->GetFrameIcon(true) && !worksheetFrame->GetFrameIcon(false)) {
    worksheetFrame->SetFrameIcon(LoadFrameIcon(m_iconId), true);
    worksheetFrame->SetFrameIcon(LoadFrameIcon(m_iconSmallId), false);
  }
}

void VirtualWorksheetInterface::Hide() {
  if (m_frame == nullptr) return;
  const bool autoDestruct = GetAutoDestruct();
  // Turned off while the window goes, so that its end does not take the interface along; the old
  // setting is put back last.
  SetAutoDestruct(false);
  CMDIChildWnd* frame = m_frame;
  m_frame = nullptr;
  ReleaseOwnedWindow();
  if (frame->GetSafeHwnd()) frame->DestroyWindow();
  SetAutoDestruct(autoDestruct);
}

void VirtualWorksheetInterface::FrameClosed(VirtualWorksheetInterface* sheet, CMDIChildWnd* frame) {
  if (sheet == nullptr || sheet->m_frame != frame) return;
  sheet->m_frame = nullptr;
  sheet->ReleaseOwnedWindow();
  // The interface may be gone after this line, so callers must not use their pointer again.
  if (sheet->GetAutoDestruct() && !sheet->IsDestructing()) delete sheet;
}
