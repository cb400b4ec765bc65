#pragma once
// The wx peers of the common dialogs, dropped files and tray icons: the
// folder browser (wxDirDialog), colour (wxColourDialog), font
// (wxFontDialog) and print (wxPrintDialog) dialogs answer their models;
// windows that take drops get a wxFileDropTarget; tray icons are
// wxTaskBarIcons where the desktop has a tray. No toolkit header here.
class CWnd;

namespace ui::wx {

// Runs modal when it is one of the common dialogs; false otherwise (the
// caller runs its nested loop then).
bool RunCommonDialog(CWnd& modal);
// Installs and removes the drop-target hook and the tray peer.
void InstallShellPeers();
void UninstallShellPeers();

}  // namespace ui::wx
