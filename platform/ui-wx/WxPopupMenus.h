#pragma once
// Popup menus on screen: the window layer's menus (CMenu::TrackPopupMenu,
// and through it the toolkit's popup bars, the application menu among
// them) are shown as GTK popup menus, their sub-menus as sub-menus; the
// owner updates the items first (WM_INITMENUPOPUP), greyed items cannot be
// chosen, and the choice is returned or sent to the owner as the headless
// driver does. No toolkit header here.
namespace ui::wx {

void InstallPopupMenus();
void UninstallPopupMenus();
// The next popup opened without a place of its own (at 0, 0) opens at this
// point of the screen (a button's lower left corner, say).
void SetNextPopupPlace(int screenX, int screenY);

}  // namespace ui::wx
