#pragma once
// The desktop's applications for the report editor: the user's default
// browser, and the programs registered for "text/html" that "Edit with"
// offers. Programs are started with an argument vector, never through a
// shell.
#include <functional>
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
// Opens the file in the default application for it; a handler set for tests
// (or a host without a desktop) is asked instead.
bool OpenInDefaultBrowser(const CString& path);
void SetOpenHandler(std::function<bool(const CString&)> handler);

}  // namespace ReportDesktop
