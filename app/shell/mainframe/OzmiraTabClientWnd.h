#pragma once
// The main window's tabbed workspace: only plot, list and 3D plot windows
// get a tab (the report, welcome and creation pages have none); a list's
// tab shows its title with " *" while it has unsaved changes and the first
// predefined colour; a plot's tab the colour of the kind of its first
// series; a middle click on a tab closes its window; the tab of a
// prediction-set list can be renamed in place.
#include "platform/toolkit/docking/TabClientWnd.h"

class OzmiraTabClientWnd : public CXTPTabClientWnd {
public:
  CString GetItemText(CWnd* child) const override;
  COLORREF GetItemColor(const CXTPTabManagerItem* item) const override;
  CXTPTabManagerItem* AddItem(CWnd* child) override;
  // Renaming is offered for the active window's prediction-set list only
  // (never for the training set's).
  void EditTabCaption(CXTPTabManagerItem* item) override;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
