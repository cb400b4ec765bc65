/*
 * Follows the active child frame to its view and that view's plot description, giving null as soon
 * as a step fails.
 */
#include "app/plotviews/ActivePlotInfo.h"

#include "app/core/CurrentDocument.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "platform/window/CFrameWnd.h"
#include "plot/window/PlotView.h"

OzmiraPlotInfo* GetActivePlotInfo(CFrameWnd* frame) {
  CFrameWnd* child = GetActiveChildFrame(frame);
  if (child == nullptr) return nullptr;
  CView* view = child->GetActiveView();
  // With no active view set, the frame's first pane stands in for it.
  if (view == nullptr) view = GetFirstPaneView(child);
  auto* plot = dynamic_cast<PlotView*>(view);
  return plot != nullptr ? dynamic_cast<OzmiraPlotInfo*>(plot->GetPlotInfo()) : nullptr;
}
