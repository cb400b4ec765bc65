#pragma once
// The desktop's applications for the report editor: the programs
// registered for "text/html" that "Edit with" offers (the user's default
// browser is the shell's, ShellExecute's). Programs are started with an
// argument vector, never through a shell.
#include <vector>

#include "platform/classlib/CString.h"

namespace ReportDesktop {

struct HtmlEditor {
  CString name;  // what the desktop shows
  CString id;    // the desktop entry ("editor.desktop")
};

// The applications for "text/html", each display name once, in the
// desktop's order.
std::vector<HtmlEditor> GetHtmlEditors();
// Starts the editor of that desktop entry on the file (one argument).
bool LaunchEditor(const CString& id, const CString& path);

}  // namespace ReportDesktop
