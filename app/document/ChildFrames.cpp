/*
 * Opens a document's MDI child windows and puts a list, a plot or a stored description into the
 * view of each. The openers share one path: MakeDocumentChildFrame creates the frame together with
 * its view, the content goes to the pane AFX_IDW_PANE_FIRST, and InitialUpdateFrame comes last.
 * When the view refuses the content, the frame is destroyed and null is returned; an Exception is
 * shown in a message box and ends in null too. The function pointers set by the Install functions
 * are shared by all calls, so they have to be in place before a window is opened.
 */
#include "app/document/ChildFrames.h"

#include <memory>

#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDocTemplate.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "plot/info/PlotInfo.h"
#include "utilities/Exception.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

CFrameWnd* (*gMakeChildFrame)() = nullptr;
bool (*gAttachList)(CWnd*, OzmiraListInterface*, const char*) = nullptr;
CRuntimeClass* gPlotViewClass = nullptr;
bool (*gShowPlot)(CWnd*, CFrameWnd*, std::unique_ptr<PlotInfo>&, const char*) = nullptr;

// A list on its way to its view; deleted when it does not get there.
class ListOnTheWay {
public:
  explicit ListOnTheWay(OzmiraListInterface* list) : m_list(list) {}
  ~ListOnTheWay() {
    // A null pane makes the attacher delete the list. After a successful AttachTo m_list is null,
    // so the destructor leaves the view's list alone; after a refusal it is still set and the list
    // is deleted here.
    if (m_list != nullptr && gAttachList != nullptr) gAttachList(nullptr, m_list, nullptr);
  }
  // A copy would delete the same list a second time.
  ListOnTheWay(const ListOnTheWay&) = delete;
  ListOnTheWay& operator=(const ListOnTheWay&) = delete;
  explicit operator bool() const { return m_list != nullptr; }
  bool AttachTo(CWnd* pane, const char* title) {
    if (gAttachList == nullptr || !gAttachList(pane, m_list, title)) return false;
    m_list = nullptr;
    return true;
  }

private:
  OzmiraListInterface* m_list;
};

CFrameWnd* MakeDocumentChildFrame(CRuntimeClass* viewClass, OzmiraDoc* document);
void ShowFrameError(const Exception& e);

}  // namespace

void InstallChildFrameMaker(CFrameWnd* (*make)()) { gMakeChildFrame = make; }

void InstallListViewAttacher(bool (*attach)(CWnd* pane, OzmiraListInterface* list, const char* title)) {
  gAttachList = attach;
}

void InstallPlotViewMaker(CRuntimeClass* viewClass, bool (*show)(CWnd* pane, CFrameWnd* frame,
                                                                 std::unique_ptr<PlotInfo>& info, const char* title)) {
  gPlotViewClass = viewClass;
  gShowPlot = show;
}

CFrameWnd* OpenChildFrame(const OzDataSeries* dataSeries, CRuntimeClass* viewClass, OzmiraDoc* document,
                          const char* title, OzmiraListInterface* listInterface, const OzViewOptions*) {
  // A list passes to its view; without one it goes here.
  ListOnTheWay list(listInterface);
  // The list is already held at this point, so this return deletes it as well.
  if (dataSeries != nullptr) return nullptr;
  try {
    CFrameWnd* frame = MakeDocumentChildFrame(viewClass, document);
    if (frame == nullptr) return nullptr;
    if (list && !list.AttachTo(frame->GetDlgItem(AFX_IDW_PANE_FIRST), title)) {
      frame->DestroyWindow();
      return nullptr;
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
  // The cast gives null for a missing main window as well as for one that is no MDI frame.
  if (dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()) == nullptr || gMakeChildFrame == nullptr) return nullptr;
  CFrameWnd* frame = gMakeChildFrame();
  CCreateContext context;
  context.m_pNewViewClass = viewClass;
  context.m_pCurrentDoc = document;
  context.m_pNewDocTemplate = document->GetDocTemplate();
  if (!frame->LoadFrame(kOzmiraDocResource, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
    // A frame that has its window deletes itself when that window is destroyed; only one that
    // never got a window is deleted directly.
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
  // Held from the start, so that an early return deletes the description until gShowPlot has moved
  // it out.
  std::unique_ptr<PlotInfo> info(plotInfo);
  if (!info) return nullptr;
  CFrameWnd* frame = nullptr;
  try {
    if (gShowPlot == nullptr) return nullptr;
    frame = MakeDocumentChildFrame(gPlotViewClass, document);
    if (frame == nullptr) return nullptr;
    // The view owns the description from here on, also when its plot fails.
    if (!gShowPlot(frame->GetDlgItem(AFX_IDW_PANE_FIRST), frame, info, title)) {
      frame->DestroyWindow();
      return nullptr;
    }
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
    // Null when the pane is missing or its view is no data-series holder; both end in destroying
    // the frame.
    auto* holder = dynamic_cast<OzDataSeriesHolder*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    if (holder == nullptr || !holder->ReadXML(section)) {
      frame->DestroyWindow();
      return nullptr;
    }
    // The title is asked for after ReadXML, so that it can reflect the section just read.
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
