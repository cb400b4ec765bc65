/*
 * Passes requests for the current project, the message bar, project paths and dialogs on to one
 * shared table of hooks. Each function tests its own hook and falls back to a neutral result or to
 * stderr when it is unset, so code that calls them also runs without a window.
 */
#include "app/project/CurrentObjects.h"

#include <cstdio>

#include "platform/win/MessageBox.h"
#include "streams/source/CompoundFileStreamSource.h"

namespace {

// Built on the first call, so the table is ready even for a caller that runs during static
// initialisation.
CurrentObjectHooks& Hooks() {
  static CurrentObjectHooks hooks;
  return hooks;
}

}  // namespace

// The table is replaced whole, not merged: a hook left unset in the new one is unset afterwards.
// The returned copy lets the caller put the former hooks back.
CurrentObjectHooks InstallCurrentObjectHooks(const CurrentObjectHooks& hooks) {
  CurrentObjectHooks previous = Hooks();
  Hooks() = hooks;
  return previous;
}

OzmiraProject* GetCurrentProject(bool secondary) {
  return Hooks().getCurrentProject ? Hooks().getCurrentProject(secondary) : nullptr;
}

void SetMessageBarText(const char* text) {
  if (Hooks().setMessageBarText) Hooks().setMessageBarText(text ? text : "");
}

void ResetMessageBarText() {
  if (Hooks().resetMessageBarText) Hooks().resetMessageBarText();
}

void UpdateReport() {
  if (Hooks().updateReport) Hooks().updateReport();
}

CString GetProjectTempFolder() {
  if (Hooks().getProjectTempFolder) return Hooks().getProjectTempFolder();
  return CompoundFileStreamSource::GetUserTempBaseFolder();
}

CString GetLinkedProjectPath(bool upperLevel) {
  return Hooks().getLinkedProjectPath ? Hooks().getLinkedProjectPath(upperLevel) : CString();
}

CString GetDocumentTitle() { return Hooks().getDocumentTitle ? Hooks().getDocumentTitle() : CString(); }

std::vector<CString> GetConnectedProjectFiles() {
  return Hooks().getConnectedProjectFiles ? Hooks().getConnectedProjectFiles() : std::vector<CString>();
}

bool AskProjectPassword(const char* text, const char* caption, CString& password) {
  // Emptied before anything else, so a cancelled prompt cannot leave an earlier password with the
  // caller.
  password.Empty();
  if (Hooks().askProjectPassword) return Hooks().askProjectPassword(text ? text : "", caption ? caption : "", password);
  // Without a window nobody can type a password: the prompt is cancelled.
  std::fprintf(stderr, "%s: %s [Cancel]\n", caption ? caption : "", text ? text : "");
  return false;
}

int ShowTaskDialog(const TaskDialogRequest& request) {
  if (Hooks().showTaskDialog) return Hooks().showTaskDialog(request);
  std::fprintf(stderr, "%s: %s\n", request.caption.GetString(), request.mainInstruction.GetString());
  if (!request.content.IsEmpty()) std::fprintf(stderr, "  %s\n", request.content.GetString());
  if (!request.expandedInformation.IsEmpty()) std::fprintf(stderr, "  %s\n", request.expandedInformation.GetString());
  // Without a window the default button counts as pressed, so it decides how an unattended run
  // goes on.
  return request.defaultButton;
}
