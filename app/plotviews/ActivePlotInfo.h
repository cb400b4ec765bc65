#pragma once
// The program's plot description behind the active window.
class CFrameWnd;
class OzmiraPlotInfo;

// The description of the active view of GetActiveChildFrame(frame) when
// that view is a plot layer's plot view holding one of the program's 2D
// plot descriptions; null otherwise.
OzmiraPlotInfo* GetActivePlotInfo(CFrameWnd* frame);
