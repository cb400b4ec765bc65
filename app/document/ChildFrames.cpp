#include "app/document/ChildFrames.h"

#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/shell/PlainMainFrame.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDocTemplate.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "utilities/Exception.h"
#include "utilities/system/OvSystemInfo.h"

CFrameWnd* OpenChildFrame(const OzDataSeries* dataSeries, CRuntimeClass* viewClass, OzmiraDoc* document,
                          const char* title, OzmiraListInterface* listInterface, const OzViewOptions*) {
  if (dataSeries != nullptr || listInterface != nullptr) return nullptr;
  if (viewClass == nullptr || document == nullptr) return nullptr;
  if (dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()) == nullptr) return nullptr;
  try {
    auto* frame = new PlainChildFrame;
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    context.m_pCurrentDoc = document;
    context.m_pNewDocTemplate = document->GetDocTemplate();
    if (!frame->LoadFrame(kOzmiraDocResource, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
      if (frame->m_hWnd != nullptr) frame->DestroyWindow();
      else delete frame;
      return nullptr;
    }
    frame->SetWindowText(title ? title : "");
    frame->InitialUpdateFrame(document, TRUE);
    return frame;
  } catch (const Exception& e) {
    OvMessageBox(nullptr, e.Why(), OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
  }
  return nullptr;
}

CFrameWnd* OpenDataSeriesFrame(CRuntimeClass*, OzmiraDoc*, const OzDataSeries*) { return nullptr; }

CFrameWnd* OpenPlotFrame(OzmiraDoc*, PlotInfo*, const char*) { return nullptr; }
