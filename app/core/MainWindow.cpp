/*
 * Finds the main window by dynamic_cast, so a window of another type gives null or false instead
 * of an invalid pointer.
 */
#include "app/core/MainWindow.h"

#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPMDIFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"

OzmiraMainWindow* GetOzmiraMainWindow() { return dynamic_cast<OzmiraMainWindow*>(AfxGetMainWnd()); }

bool ShowContextMenuBars(unsigned miniBarId, unsigned popupId, int x, int y) {
  auto* main = dynamic_cast<CXTPMDIFrameWnd*>(AfxGetMainWnd());
  CXTPCommandBars* bars = main != nullptr ? main->GetCommandBars() : nullptr;
  if (bars == nullptr) return false;
  auto* mini = dynamic_cast<CXTPMiniToolBar*>(bars->GetContextMenus()->FindCommandBar(miniBarId));
  auto* popup = dynamic_cast<CXTPPopupBar*>(bars->GetContextMenus()->FindCommandBar(popupId));
  // The mini tool bar decides whether anything is shown; a popup bar that was not found is passed
  // on as null.
  if (mini == nullptr) return false;
  mini->TrackPopupMenu(popup, 0, x, y);
  return true;
}
