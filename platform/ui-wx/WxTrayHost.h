#pragma once
// The desktop's tray as the notification-area model sees it: whether a
// tray host holds the screen's system-tray selection, where its window
// lies, and the moment a host goes away or a new one starts (a panel
// restarted), which the model turns into the icons' re-adding.
namespace ui::wx {

void InstallTrayHostWatch();
void UninstallTrayHostWatch();

}  // namespace ui::wx
