/*
 * Passes requests about the current project, report, message bar and dialogs to one shared table
 * of hooks, so that callers need not know the windows behind them. Each function tests its own
 * hook at every call, so a partly filled table works. Without the hook it answers null, false or
 * an empty value, does nothing, or writes the dialog's text to stderr.
 */
#include "app/core/CurrentObjects.h"

#include <cstdio>

#include "platform/win/MessageBox.h"
#include "streams/source/CompoundFileStreamSource.h"

namespace {

CurrentObjectHooks& CurrentObjectHookTable() {
  static CurrentObjectHooks hooks;
  return hooks;
}

}  // namespace

// The whole table is replaced, not merged: a hook left empty in the new one is off even if the old
// one had it. The former table is returned by value, so a caller can put it back by installing it
// again.
CurrentObjectHooks InstallCurrentObjectHooks(const CurrentObjectHooks& hooks) {
  CurrentObjectHooks previous = CurrentObjectHookTable();
  CurrentObjectHookTable() = hooks;
  return previous;
}

OzmiraProject* GetCurrentProject(bool secondary) {
  return CurrentObjectHookTable().getCurrentProject ? CurrentObjectHookTable().getCurrentProject(secondary) : nullptr;
}

void SetMessageBarText(const char* text) {
  // The hook receives an empty string instead of null.
  if (CurrentObjectHookTable().setMessageBarText) CurrentObjectHookTable().setMessageBarText(text ? text : "");
}

void ResetMessageBarText() {
  if (CurrentObjectHookTable().resetMessageBarText) CurrentObjectHookTable().resetMessageBarText();
}

void UpdateReport() {
  if (CurrentObjectHookTable().updateReport) CurrentObjectHookTable().updateReport();
}

void CloseModelResultWindows(bool keepPlots) {
  if (CurrentObjectHookTable().closeResultWindows) CurrentObjectHookTable().closeResultWindows(keepPlots);
}

// Without a hook the answer is the base folder for the user's temporary files, not an empty string
// as in the getters below.
CString GetProjectTempFolder() {
  if (CurrentObjectHookTable().getProjectTempFolder) return CurrentObjectHookTable().getProjectTempFolder();
  return CompoundFileStreamSource::GetUserTempBaseFolder();
}

CString GetLinkedProjectPath(bool upperLevel) {
  return CurrentObjectHookTable().getLinkedProjectPath ? CurrentObjectHookTable().getLinkedProjectPath(upperLevel) : CString();
}

CString GetDocumentTitle() { return CurrentObjectHookTable().getDocumentTitle ? CurrentObjectHookTable().getDocumentTitle() : CString(); }

std::vector<CString> GetConnectedProjectFiles() {
  return CurrentObjectHookTable().getConnectedProjectFiles ? CurrentObjectHookTable().getConnectedProjectFiles() : std::vector<CString>();
}

bool AskProjectPassword(const char* text, const char* caption, CString& password) {
  // Cleared before anything is asked, so a cancelled prompt without a hook cannot leave the
  // caller's earlier text looking like an answer.
  password.Empty();
  if (CurrentObjectHookTable().askProjectPassword) return CurrentObjectHookTable().askProjectPassword(text ? text : "", caption ? caption : "", password);
  // Without a window nobody can type a password: the prompt is cancelled.
  std::fprintf(stderr, "%s: %s [Cancel]\n", caption ? caption : "", text ? text : "");
  return false;
}

// Without a hook the default button counts as pressed, so a request's defaultButton must be a
// choice that may be taken with nobody present.
int ShowTaskDialog(const TaskDialogRequest& request) {
  if (CurrentObjectHookTable().showTaskDialog) return CurrentObjectHookTable().showTaskDialog(request);
  std::fprintf(stderr, "%s: %s\n", request.caption.GetString(), request.mainInstruction.GetString());
  if (!request.content.IsEmpty()) std::fprintf(stderr, "  %s\n", request.content.GetString());
  if (!request.expandedInformation.IsEmpty()) std::fprintf(stderr, "  %s\n", request.expandedInformation.GetString());
  return request.defaultButton;
}
