/*
 * Builds the two task panes through one shared template, so both go through the same sequence of
 * window, owner and items.
 */
#include "app/plottasks/PaneWindows.h"

#include "app/plottasks/FindTasks.h"
#include "app/plottasks/PlotTasks.h"

namespace {

// The window layer draws children over their parent itself: no clipping styles.
constexpr DWORD kTaskPaneStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

template <class Pane>
std::shared_ptr<Pane> CreateTaskPaneWindow(CWnd& mainFrame, unsigned id) {
  auto pane = std::make_shared<Pane>();
  if (!pane->Create(kTaskPaneStyle, CRect(0, 0, 240, 400), &mainFrame, id)) return nullptr;
  pane->SetOwner(&mainFrame);
  // CreateItems comes last because the items need the pane's window; if it fails, returning null
  // drops the only shared pointer and destroys the pane.
  if (!pane->CreateItems()) return nullptr;
  return pane;
}

}  // namespace

std::shared_ptr<PlotTasks> CreatePlotTasksPane(CWnd& mainFrame, unsigned id) {
  return CreateTaskPaneWindow<PlotTasks>(mainFrame, id);
}

std::shared_ptr<FindTasks> CreateFindTasksPane(CWnd& mainFrame, unsigned id) {
  return CreateTaskPaneWindow<FindTasks>(mainFrame, id);
}

CWnd* AsWindow(PlotTasks& pane) { return &pane; }
CWnd* AsWindow(FindTasks& pane) { return &pane; }
