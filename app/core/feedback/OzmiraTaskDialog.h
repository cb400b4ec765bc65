#pragma once
// The program's task dialog on screen: the main instruction, the content,
// and the expandable information behind "More Information" / "Hide", with
// the buttons the request names (OK when it names none).
#include "app/core/CurrentObjects.h"

class CXTPTaskDialog;

// Sets dialog up for request (what ShowOzmiraTaskDialog shows).
void PrepareOzmiraTaskDialog(CXTPTaskDialog& dialog, const TaskDialogRequest& request);
// Shows the dialog for request modal; the button pressed.
int ShowOzmiraTaskDialog(const TaskDialogRequest& request);
