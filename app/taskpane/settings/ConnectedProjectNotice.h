// The expanded text of the task dialog shown when the unfiltered or other
// level project cannot be opened: where the program looks for it, as a
// hyperlink in the dialog's markup.
#pragma once

#include "platform/classlib/CString.h"

// The path is markup-escaped: a file name holding "<", "&" or quotes must
// show as it is and never add markup of its own to the dialog.
CString MakeConnectedProjectNotice(const char* path);
// &, <, >, " and ' as character references.
CString EscapeTaskDialogMarkup(const char* text);
