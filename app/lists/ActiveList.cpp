/*
 * Tells which list or project the active child window works on, by testing what its view can be
 * cast to. The lookups start from ViewOf and pass null through each cast, so a missing frame, view
 * or worksheet ends in a null list.
 */
#include "app/lists/ActiveList.h"

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/lists/OzmiraListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/projectdata/OzProjectData.h"
#include "platform/window/CFrameWnd.h"
#include "worksheet/window/VirtualWorksheet.h"

namespace {

// A child frame's active view, else the view of its first pane.
CView* ViewOf(CFrameWnd* child) {
  if (child == nullptr) return nullptr;
  CView* view = child->GetActiveView();
  return view != nullptr ? view : GetFirstPaneView(child);
}

}  // namespace

OzmiraListInterface* GetActiveListInterface(CFrameWnd* frame) {
  auto* sheet = dynamic_cast<VirtualWorksheet*>(ViewOf(GetActiveChildFrame(frame)));
  return sheet != nullptr ? dynamic_cast<OzmiraListInterface*>(sheet->GetInterface()) : nullptr;
}

OzmiraListView* GetActiveListView() { return dynamic_cast<OzmiraListView*>(ViewOf(GetActiveChildFrame(nullptr))); }

OzmiraProject* ProjectOfActiveView(CFrameWnd* frame) {
  if (auto* holder = dynamic_cast<OzDataSeriesHolder*>(ViewOf(GetActiveChildFrame(frame)))) {
    // A series settles the answer here, and a missing first request then means the main project. A
    // holder without a series falls through to the list lookup below.
    if (OzDataSeries* series = holder->GetDataSeries()) {
      const OzProjectData* first = series->GetSeries(0, 0);
      return GetCurrentProject(first != nullptr && first->mbConnectedProject);
    }
  }
  const OzmiraListInterface* list = GetActiveListInterface(nullptr);
  return GetCurrentProject(list != nullptr && list->GetProjectSource());
}
