#pragma once
// What the 2D plot descriptions ask of the main window, installed by the
// program once its main frame exists. Without a main frame (tests, the
// unattended road) there is no workspace mode and a failed plot keeps its
// window.
#include <functional>

struct PlotWindowHooks {
  // The main frame's workspace mode (3: plots and lists); -1 without one.
  std::function<int()> workspaceMode;
};

// Installs hooks and returns those they replace.
PlotWindowHooks InstallPlotWindowHooks(PlotWindowHooks hooks);
int GetMainFrameWorkspaceMode();
