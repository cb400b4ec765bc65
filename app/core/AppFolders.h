#pragma once
// The program's own folders: its application-data folder, its templates
// folder, and its private temporary folder.
#include "platform/classlib/CString.h"

// "$XDG_DATA_HOME/Ozmira" (XDG_DATA_HOME defaults to ~/.local/share),
// created when missing.
CString GetApplicationDataFolder();

// "$XDG_DATA_HOME/Ozmira/Templates", where the user keeps templates and
// application packages, as it is named: not created.
CString ProgramTemplatesFolderPath();

// That folder plus "/", created when missing. When something else of that
// name is there or it cannot be made, "Internal Error: Unable to create the
// templates folder." is shown and "" returned.
CString GetProgramTemplatesFolder();

// "$TMPDIR/<registry key>/<profile name>/" (else the system's temporary
// folder; a profile name "Ozmira\1.0" gives a level per part), each level
// created with mode 0700. Other users share the
// temporary folder, so a level that is a link, is not a folder or belongs
// to another user is refused and a fresh private folder
// "<key>-<profile>-XXXXXX/" is made instead (one per run). When not even
// that can be made, the system's temporary folder itself. Throws Exception
// "Could not get system temp path." when the system has no temporary folder.
CString GetProgramTempFolder(const char* registryKey, const char* profileName);
// At the end of a run: the levels of that folder that are empty go, the
// deepest first, and the fresh folder of this run when one was made; a level
// that still holds something (another run's files) stays, with the levels
// above it.
void RemoveEmptyProgramTempFolder(const char* registryKey, const char* profileName);
