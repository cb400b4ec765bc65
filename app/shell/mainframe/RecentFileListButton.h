#pragma once
// The application menu's recent-file list: the "Recent Files" item stands
// for the program's recent projects. Each time the menu opens it puts one
// entry per file in use after itself (commands 57616 to 57631, the class
// library's recent-file commands, captioned "&1 name" with the list's
// short display name and the full path as tooltip) and hides itself; with
// an empty list nothing shows.
#include "app/shell/mainframe/PopupFillingButton.h"

class RecentFileListButton : public PopupFillingButton {
  DECLARE_DYNCREATE(RecentFileListButton)

protected:
  void RemoveEntries() override;
  bool HasContent() const override;
  void AddEntries() override;
};
