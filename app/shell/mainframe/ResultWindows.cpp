/*
 * Each function walks the frame's MDI children, takes the window in the child's first pane and
 * decides by its dynamic type what to do. The two closing functions collect their targets before
 * they send WM_CLOSE, while the reloading one acts during the walk, as it closes no child.
 */
#include "app/shell/mainframe/ResultWindows.h"

#include <vector>

#include "app/lists/OzmiraListView.h"
#include "app/lists/PredictionsetListInterface.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/plotviews/plot3d/OzmiraPlot3DView.h"
#include "platform/window/CFrameWnd.h"

void CloseResultWindowsOf(CMDIFrameWnd& frame, bool keepPlots) {
  // Collected first: a close takes the child out of the list being walked.
  std::vector<CMDIChildWnd*> closing;
  for (CMDIChildWnd* child : frame.GetMDIChildren()) {
    CWnd* pane = child->GetDlgItem(AFX_IDW_PANE_FIRST);
    auto* list = dynamic_cast<OzmiraListView*>(pane);
    // With no list in the pane, list is null and the interface is not asked for.
    const bool predictionSetList =
        list != nullptr && dynamic_cast<PredictionsetListInterface*>(list->GetListInterface()) != nullptr;
    // A prediction-set list is closed whatever keepPlots says; lists with another interface stay.
    if (predictionSetList || (!keepPlots && dynamic_cast<OzmiraPlotView*>(pane) != nullptr)) closing.push_back(child);
  }
  for (CMDIChildWnd* child : closing) child->SendMessage(WM_CLOSE);
}

void CloseProjectWindowsOf(CMDIFrameWnd& frame, bool force) {
  std::vector<HWND> closing;
  for (CMDIChildWnd* child : frame.GetMDIChildren()) {
    CWnd* pane = child->GetDlgItem(AFX_IDW_PANE_FIRST);
    if (dynamic_cast<OzmiraPlotView*>(pane) != nullptr || dynamic_cast<OzmiraPlot3DView*>(pane) != nullptr ||
        dynamic_cast<OzmiraListView*>(pane) != nullptr)
      closing.push_back(child->GetSafeHwnd());
  }
  // By handle: a close may take other windows with it.
  for (HWND handle : closing)
    if (CWnd* child = CWnd::FromHandle(handle)) child->SendMessage(WM_CLOSE);
  if (!force) return;
  // A child that refused WM_CLOSE is found again by its handle; DestroyWindow does not pass
  // through WM_CLOSE, so no question can stop it.
  for (HWND handle : closing)
    if (CWnd* child = CWnd::FromHandle(handle)) child->DestroyWindow();
}

void ReloadPlotSettingsOfOpenPlots(CMDIFrameWnd& frame) {
  for (CMDIChildWnd* child : frame.GetMDIChildren()) {
    CWnd* pane = child->GetDlgItem(AFX_IDW_PANE_FIRST);
    if (auto* plot = dynamic_cast<OzmiraPlotView*>(pane)) {
      // A plot without an info object is neither reloaded nor redrawn.
      if (OzmiraPlotInfo* info = plot->GetPlotInfo()) {
        // The default settings ("" names them), as a new plot of its kind has.
        info->LoadPlotSettings("");
        plot->Refresh();
      }
    } else if (auto* plot3D = dynamic_cast<OzmiraPlot3DView*>(pane)) {
      plot3D->LoadPlotSettings();
      plot3D->Refresh();
    }
  }
}
