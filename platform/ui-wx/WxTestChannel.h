#pragma once
// A channel the screen tests talk to the running program through, opened
// only when OZMIRA_TEST_CHANNEL names a folder: the test writes one request
// to FOLDER/request (made under another name and renamed), the program
// takes it on its loop, also while a modal dialog runs, and writes its
// answer to FOLDER/answer the same way. Requests:
//   command ID      posts the command to the main window; answers "dialog"
//                   once a modal dialog has come up for it, else "done"
//                   when its handler has returned
//   dialogs         the shown dialogs' window trees, one window a line
//   windows         every shown top-level window's tree alike (the main
//                   frame with its panes and views)
//   toplevels       the toolkit's shown top-level windows, one "top" line
//                   (tab, title) each
//   choosers        the toolkit's shown file choosers, one "chooser" line
//                   each: (tabs between) the title, whether the location
//                   entry is shown (0/1) and its text, whether the search
//                   entry is shown and its text, the type of the widget
//                   that has the keyboard focus and the folder it shows
//   grids           the property grids shown, as their widgets show them
//                   (ToolkitGridOnScreen)
//   post HANDLE ID  posts the command to the window of that handle (a
//                   page's own command) and answers "posted" at once, so
//                   that the channel answers while the command's work runs
//   pick HANDLE N   presses the mouse on item N of a tree control (its
//                   items depth first), on tab N of a property sheet or
//                   a tab control, or chooses entry N of a combo box as
//                   its list does
//   pages           the pages of the program's HTML views: a "page" line
//                   (tab, the view's handle, 0/1 whether it is shown, its
//                   address) and an "html" line (tab, the page's HTML on
//                   one line) each
//   ribbon          what the shown ribbons show: a "page" line (tab,
//                   index, 0/1 whether it is the active page, its label)
//                   per page, and a "hovered" line (tab, the button's id,
//                   the tip its bar shows) for a button under the pointer
// A line of "dialogs" holds, separated by tabs: "win", the depth, the
// model's handle, its control id, its widget kind, whether the model and
// the widget show it (0/1), the widget's screen rectangle (x, y, width,
// height), the number of its tree items or tabs, its text, whether it is
// a dialog held modal (0/1; its children 0), whether the widget shows a
// label (0/1) and the label it shows (without its mnemonic); a tree's
// items follow it as "item" lines, a sheet's or a tab control's tabs as
// "tab" lines (index, text) and a combo box's entries as "entry" lines
// (index, text). Windows of
// the toolkit that have no model (a common dialog) are "native" lines:
// their screen rectangle, whether they are modal and their title.
// Private to the backend.

namespace ui::wx {

void StartTestChannel();
void StopTestChannel();
// The modal runner counts the dialogs it runs, for the channel's answers.
void EnterModal();
void LeaveModal();

}  // namespace ui::wx
