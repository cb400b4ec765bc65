#include "app/document/ChildFrames.h"

#include <memory>

#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/lists/OzmiraListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/shell/PlainMainFrame.h"
#include "app/shell/childframe/OzmiraChildFrame.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDocTemplate.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "utilities/Exception.h"
#include "utilities/system/OvSystemInfo.h"

namespace {
CFrameWnd* MakeDocumentChildFrame(CRuntimeClass* viewClass, OzmiraDoc* document);
void ShowFrameError(const Exception& e);
}  // namespace

CFrameWnd* OpenChildFrame(const OzDataSeries* dataSeries, CRuntimeClass* viewClass, OzmiraDoc* document,
                          const char* title, OzmiraListInterface* listInterface, const OzViewOptions*) {
  // A list passes to its view; without one it goes here.
  std::unique_ptr<OzmiraListInterface> list(listInterface);
  if (dataSeries != nullptr) return nullptr;
  try {
    CFrameWnd* frame = MakeDocumentChildFrame(viewClass, document);
    if (frame == nullptr) return nullptr;
    if (list) {
      auto* view = dynamic_cast<OzmiraListView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
      if (view == nullptr) {
        frame->DestroyWindow();
        return nullptr;
      }
      view->AttachList(list.release());
      view->SetTitle(title);
    }
    frame->SetWindowText(title ? title : "");
    frame->InitialUpdateFrame(document, TRUE);
    return frame;
  } catch (const Exception& e) {
    ShowFrameError(e);
  }
  return nullptr;
}

CFrameWnd* OpenDataSeriesFrame(CRuntimeClass*, OzmiraDoc*, const OzDataSeries*) { return nullptr; }

namespace {

// A child frame with a view of viewClass, not yet shown or updated; null
// without an MDI main window or when the frame cannot be made.
CFrameWnd* MakeDocumentChildFrame(CRuntimeClass* viewClass, OzmiraDoc* document) {
  if (viewClass == nullptr || document == nullptr) return nullptr;
  if (dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()) == nullptr) return nullptr;
  auto* frame = new OzmiraChildFrame;
  CCreateContext context;
  context.m_pNewViewClass = viewClass;
  context.m_pCurrentDoc = document;
  context.m_pNewDocTemplate = document->GetDocTemplate();
  if (!frame->LoadFrame(kOzmiraDocResource, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
    if (frame->m_hWnd != nullptr) frame->DestroyWindow();
    else delete frame;
    return nullptr;
  }
  return frame;
}

void ShowFrameError(const Exception& e) {
  OvMessageBox(nullptr, e.Why(), OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
}

}  // namespace

CFrameWnd* OpenPlotFrame(OzmiraDoc* document, PlotInfo* plotInfo, const char* title) {
  std::unique_ptr<PlotInfo> info(plotInfo);
  if (!info) return nullptr;
  CFrameWnd* frame = nullptr;
  try {
    frame = MakeDocumentChildFrame(RUNTIME_CLASS(OzmiraPlotView), document);
    auto* view = frame != nullptr ? dynamic_cast<OzmiraPlotView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST)) : nullptr;
    if (view == nullptr) {
      if (frame != nullptr) frame->DestroyWindow();
      return nullptr;
    }
    view->SetTitle(title);
    frame->SetWindowText(title ? title : "");
    // The view owns the description from here on, also when its plot fails.
    view->CreatePlot(info.release(), CRect());
    frame->InitialUpdateFrame(document, TRUE);
    return frame;
  } catch (const Exception& e) {
    ShowFrameError(e);
  }
  return nullptr;
}

CFrameWnd* OpenChildFrameFromSection(CRuntimeClass* viewClass, OzmiraDoc* document, ConfigurationSection& section) {
  try {
    CFrameWnd* frame = MakeDocumentChildFrame(viewClass, document);
    if (frame == nullptr) return nullptr;
    auto* holder = dynamic_cast<OzDataSeriesHolder*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    if (holder == nullptr || !holder->ReadXML(section)) {
      frame->DestroyWindow();
      return nullptr;
    }
    CString title;
    holder->GetTitle(title);
    frame->SetWindowText(title);
    frame->InitialUpdateFrame(document, TRUE);
    return frame;
  } catch (const Exception& e) {
    ShowFrameError(e);
  }
  return nullptr;
}
