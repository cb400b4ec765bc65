#pragma once
// The kit's tool bar over the window layer's control bars: flat buttons,
// docking at the frame's edges and floating.
#include "platform/window/ControlBars.h"

class CFrameWnd;

class CCJToolBar : public CToolBar {
public:
  CCJToolBar();
  ~CCJToolBar() override;
  // Creates the flat bar as a child of the frame and loads its buttons.
  BOOL CreateFlat(CFrameWnd* frame, UINT id, UINT toolbarResource, DWORD style, DWORD barStyle);
  // Lets the bar dock at the sides given (CBRS_ALIGN_...).
  void EnableDocking(DWORD dockStyle) { CToolBar::EnableDocking(dockStyle); }
  // Floats the bar at the screen point, on its frame.
  void Float(CFrameWnd* frame, CPoint screenPoint, DWORD style);
};
