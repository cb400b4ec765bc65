/*
 * Turns a request into a modal task dialog: one function copies the request's texts, buttons and
 * default into a dialog, the other creates a dialog on the main window, has it filled, runs it and
 * returns the button chosen.
 */
#include "app/core/feedback/OzmiraTaskDialog.h"

#include "platform/toolkit/TaskDialog.h"
#include "platform/window/CWinApp.h"
#include "platform/window/WinDefs.h"

void PrepareOzmiraTaskDialog(CXTPTaskDialog& dialog, const TaskDialogRequest& request) {
  dialog.SetWindowTitle(request.caption);
  dialog.SetMainInstruction(request.mainInstruction);
  dialog.SetContent(request.content);
  if (!request.expandedInformation.IsEmpty()) {
    dialog.SetExpandedInformation(request.expandedInformation);
    dialog.SetCollapsedControlText("More Information");
    dialog.SetExpandedControlText("Hide");
  }
  int common = 0;
  bool question = false;
  for (int button : request.buttons) {
    switch (button) {
      case IDOK: common |= TDCBF_OK_BUTTON; break;
      case IDCANCEL: common |= TDCBF_CANCEL_BUTTON; break;
      case IDYES: common |= TDCBF_YES_BUTTON; question = true; break;
      case IDNO: common |= TDCBF_NO_BUTTON; question = true; break;
      case IDRETRY: common |= TDCBF_RETRY_BUTTON; break;
      default: break;
    }
  }
  // IDs outside the switch add no flag, so a request with no known button still gets OK and can be
  // closed. IDYES or IDNO anywhere in the list picks the question icon: {IDYES, IDNO, IDCANCEL}
  // gives three flags and that icon.
  dialog.SetCommonButtons(common != 0 ? common : TDCBF_OK_BUTTON);
  dialog.SetMainIcon(question ? TD_QUESTION_ICON : TD_ERROR_ICON);
  dialog.SetDefaultButton(request.defaultButton);
}

int ShowOzmiraTaskDialog(const TaskDialogRequest& request) {
  CXTPTaskDialog dialog(AfxGetMainWnd());
  PrepareOzmiraTaskDialog(dialog, request);
  dialog.DoModal();
  return dialog.GetSelectedButtonId();
}
