#pragma once
// The windows of the main frame that show results of the active model:
// prediction-set lists and 2D plots. They are closed when the model is
// replaced, so that none goes on showing the old one.
class CMDIFrameWnd;

// Sends WM_CLOSE to every such child of frame (plots only unless keepPlots);
// a list with edits asks first, as on any close.
void CloseResultWindowsOf(CMDIFrameWnd& frame, bool keepPlots);

// Sends WM_CLOSE to every child of frame that shows a project: 2D and 3D
// plots and lists of every kind. With force, one that stayed open (a list
// whose question was cancelled) is destroyed all the same, as its project
// is going.
void CloseProjectWindowsOf(CMDIFrameWnd& frame, bool force);

// The plot settings of every open 2D and 3D plot of frame read again from
// the settings files (after their defaults were put back), each plot
// redrawn with them.
void ReloadPlotSettingsOfOpenPlots(CMDIFrameWnd& frame);
