#pragma once
// The list the active window shows, and the project the active view works
// on as the views tell it.
class CFrameWnd;
class OzmiraListInterface;
class OzmiraListView;
class OzmiraProject;

// The list shown by the active view of GetActiveChildFrame(frame): an
// OzmiraListView's, or any worksheet's whose content is a list; else null.
OzmiraListInterface* GetActiveListInterface(CFrameWnd* frame);
// The active view of the active child frame when it is a list window.
OzmiraListView* GetActiveListView();
// A view with a data series works on the project of its first request
// (the secondary one for a request of the connected project); otherwise the
// list of the main window's active child tells, whatever frame was given;
// otherwise the main project.
OzmiraProject* ProjectOfActiveView(CFrameWnd* frame);
