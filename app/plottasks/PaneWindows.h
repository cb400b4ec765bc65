// The windows of the main frame's Settings and Find panes, made the first
// time their docking panes are shown: created as children of the main
// frame with the pane's id, owned by the main frame through shared
// pointers.
#pragma once

#include <memory>

class CWnd;
class FindTasks;
class PlotTasks;

std::shared_ptr<PlotTasks> CreatePlotTasksPane(CWnd& mainFrame, unsigned id);
std::shared_ptr<FindTasks> CreateFindTasksPane(CWnd& mainFrame, unsigned id);
CWnd* AsWindow(PlotTasks& pane);
CWnd* AsWindow(FindTasks& pane);
