#pragma once
// Gives the project code (app/core/CurrentObjects.h) the document's
// projects, the message bar, the report, the program's temporary folder,
// the linked project path, the document title and the task dialog.
void InstallShellObjectHooks();
void UninstallShellObjectHooks();
