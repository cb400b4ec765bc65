#pragma once
// The wx peers of the common dialogs, dropped files and tray icons: the
// open and save dialogs (wxFileDialog, or wxDirDialog for a dialog that
// picks a folder), the folder browser (wxDirDialog), colour
// (wxColourDialog), font (wxFontDialog) and print (wxPrintDialog) dialogs
// answer their models;
// windows that take drops get a wxFileDropTarget; tray icons are
// wxTaskBarIcons where the desktop has a tray. No toolkit header here.
#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/CString.h"

class CFileDialog;
class CWnd;
typedef struct _GtkWidget GtkWidget;

namespace ui::wx {

// Runs now the file chooser's own pending timers that act on its file
// list (the name entry's change, the folder's first show), so that none is
// left to fire after the chooser is taken down: a chooser kept alive past
// its destruction (a folder still loading on a busy machine) would run
// them on a file list that is gone (a burst of Gtk-CRITICAL lines).
// chooser is a file chooser dialog or a widget holding the chooser.
void FinishFileChooserTimers(GtkWidget* chooser);

// The texts the dialog gave its accept and cancel buttons (IDOK, IDCANCEL;
// "Select" for the folder picker) replace the chooser dialog's own; "&"
// marks the mnemonic as on the model's buttons.
void ApplyFileDialogButtonTexts(const CFileDialog& dialog, GtkWidget* chooser);

// Return in a file chooser dialog's location entry accepts the path typed
// there however soon it follows the last keystroke: the Open button's
// sensitivity, which the chooser updates from a timer after typing, is
// brought up to date first. The handler's id (0: none made).
unsigned long SettleTypedLocationOnReturn(GtkWidget* dialog);

// A save chooser's name follows the type picked: when the filter changes,
// a name whose extension is one of the filters' own takes the new filter's
// first extension ("iris.mht" becomes "iris.htm" under "*.htm;*.html");
// a name without an extension takes the filter's first; one with an
// extension no filter offers (typed by the user) stays. extensions holds each filter's extensions in the order the
// filters were added, without the dot. The handler's id (0: none made),
// for the caller to disconnect it.
unsigned long FollowFilterWithExtension(GtkWidget* chooser, const std::vector<std::vector<std::string>>& extensions);
// The extensions of one filter's patterns ("*.htm;*.html": "htm", "html");
// "*" and patterns without a plain extension give none.
std::vector<std::string> FilterExtensions(const CString& patterns);

// A file dialog's filter ("description", "*.a;*.b" pairs) as the toolkit's
// wildcard: "description|*.a;*.b|...". GTK matches a pattern against the
// whole name, so "*.*" (every file where the filter was written) becomes
// "*"; pairs without a pattern are left out.
std::string FileDialogWildcard(const std::vector<std::pair<CString, CString>>& filter);


// Runs modal when it is one of the common dialogs; false otherwise (the
// caller runs its nested loop then).
bool RunCommonDialog(CWnd& modal);
// Installs and removes the drop-target hook and the tray peer.
void InstallShellPeers();
void UninstallShellPeers();

}  // namespace ui::wx
