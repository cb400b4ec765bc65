#pragma once
// How the project code reaches the program around it: the open document's
// projects, the message bar, the report, the temporary folder, the password
// prompt and task dialogs. The program installs the real answers once its
// document and main window exist; until then (tests, a run without a
// program around the project object) every accessor gives the empty
// answer: no document, nothing shown, password prompts cancelled, task
// dialogs answered with their default on standard error.
#include <functional>
#include <vector>

#include "platform/classlib/CString.h"

class OzmiraProject;

// A question or message with buttons; Buttons are answer codes (IDOK,
// IDCANCEL, IDYES, IDNO of platform/win/MessageBox.h).
struct TaskDialogRequest {
  CString caption;
  CString mainInstruction;
  CString content;
  CString expandedInformation;
  std::vector<int> buttons;
  int defaultButton = 1;  // IDOK
};

struct CurrentObjectHooks {
  // The main (secondary false) or secondary project of the document; null
  // when there is none.
  std::function<OzmiraProject*(bool secondary)> getCurrentProject;
  std::function<void(const char* text)> setMessageBarText;
  std::function<void()> resetMessageBarText;
  std::function<void()> updateReport;
  // The parent folder of the projects' unpack folders.
  std::function<CString()> getProjectTempFolder;
  // The path of the linked project (other level of a batch project).
  std::function<CString(bool upperLevel)> getLinkedProjectPath;
  // The project files connected to the open document's project.
  std::function<std::vector<CString>()> getConnectedProjectFiles;
  // The title of the open document.
  std::function<CString()> getDocumentTitle;
  // False for Cancel; password receives the typed text.
  std::function<bool(const char* text, const char* caption, CString& password)> askProjectPassword;
  // The button pressed.
  std::function<int(const TaskDialogRequest& request)> showTaskDialog;
  // Closes the windows that show results of the model about to change:
  // prediction-set lists and, unless keepPlots, plots.
  std::function<void(bool keepPlots)> closeResultWindows;
};

// Installs hooks (empty members keep the empty answers); returns the old set.
CurrentObjectHooks InstallCurrentObjectHooks(const CurrentObjectHooks& hooks);

OzmiraProject* GetCurrentProject(bool secondary = false);
void SetMessageBarText(const char* text);
void ResetMessageBarText();
void UpdateReport();
// Without a program: the per-user folder under TMPDIR
// (CompoundFileStreamSource::GetUserTempBaseFolder).
CString GetProjectTempFolder();
CString GetLinkedProjectPath(bool upperLevel);
CString GetDocumentTitle();
std::vector<CString> GetConnectedProjectFiles();
// The one prompt for a project password; without a program it answers Cancel.
bool AskProjectPassword(const char* text, const char* caption, CString& password);
// The one task dialog of the project code; without a program the default
// button, with the texts written to standard error.
int ShowTaskDialog(const TaskDialogRequest& request);
// Without a program there are no windows to close.
void CloseModelResultWindows(bool keepPlots);
