#pragma once
// Where the user's templates and applications live, and the program's own
// temporary folder. The templates folder is "$XDG_DATA_HOME/Ozmira/Templates"
// (XDG_DATA_HOME defaults to ~/.local/share) unless the program or a test
// names another one.
#include "platform/classlib/CString.h"

// The templates folder, created when missing; empty (after a message) when
// it cannot be created.
CString GetTemplatesFolder();
// Overrides the templates folder for the rest of the run; empty restores the
// default location.
void SetTemplatesFolder(const char* folder);
// The program's temporary folder ("Ozmira" below the system's), created when
// missing.
CString GetTempFolder();
