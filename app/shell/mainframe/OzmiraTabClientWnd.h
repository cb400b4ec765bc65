#pragma once
// The main window's tabbed workspace: only plot, list and 3D plot windows
// get a tab (the report, welcome and creation pages have none), lists show
// in the first predefined colour, and a middle click on a tab closes its
// window.
#include "platform/toolkit/docking/TabClientWnd.h"

class CView;

class OzmiraTabClientWnd : public CXTPTabClientWnd {
public:
  COLORREF GetItemColor(const CXTPTabManagerItem* item) const override;
  CXTPTabManagerItem* AddItem(CWnd* child) override;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The view in a child frame's first pane; null when there is none.
CView* GetFirstPaneView(const CWnd* child);
