// Which report view the report generator's messages and commands belong to.
#include "platform/window/CDocument.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/editor/GenerateReportView.h"
#include "reportgen/editor/TabbedView.h"

namespace GenerateReportUtilities {

GenerateReportView* GetWebView(CFrameWnd* frame) {
  if (frame == nullptr) frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  if (frame == nullptr) return nullptr;
  // An MDI frame's document is its active child's.
  CFrameWnd* active = frame->GetActiveFrame();
  CDocument* document = active != nullptr ? active->GetActiveDocument() : nullptr;
  if (document == nullptr) document = frame->GetActiveDocument();
  if (document == nullptr) return nullptr;
  POSITION position = document->GetFirstViewPosition();
  while (position != nullptr) {
    CView* view = document->GetNextView(position);
    if (auto* report = dynamic_cast<GenerateReportView*>(view)) return report;
    // The report window's host keeps its tabs' views to itself.
    if (auto* tabs = dynamic_cast<CTabbedView*>(view))
      for (std::size_t i = 0; i < tabs->GetViewCount(); ++i)
        if (auto* report = dynamic_cast<GenerateReportView*>(tabs->GetView(i))) return report;
  }
  return nullptr;
}

}  // namespace GenerateReportUtilities
