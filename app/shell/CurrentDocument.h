#pragma once
// The program's current objects, asked for each time they are needed: the
// one document and its projects, the active model, the active child frame
// and view, and the pages of the main window. Every function tolerates an
// empty program (no document, no project, no window) and then answers null
// or does nothing; none throws. User-interface thread only.
//
// The project code reaches the same answers through the hooks of
// app/project/CurrentObjects.h, which InstallShellObjectHooks fills.
#include <functional>

#include "platform/classlib/CString.h"

class CFrameWnd;
class CView;
class NCProject;
class OzmiraDoc;
class OzmiraModel;
class OzmiraProject;

// The document of the first document template; without one null, or with
// create a new document made by the template (no file opened, no
// OnNewDocument).
OzmiraDoc* GetCurrentDocument(bool create);
OzmiraDoc* GetOrCreateCurrentDocument();
// The active model of GetCurrentProject(secondary); null without a project.
OzmiraModel* GetCurrentModelData(bool secondary);
// The project object of the document whose NCProject is project: the main
// one, else the secondary one; null otherwise.
OzmiraProject* FindProjectObject(const NCProject* project);
// The linked batch project's path (see the document): empty without a
// document or project.
CString GetDocumentLinkedProjectPath(bool observationLevel);

// frame when given, else the main window's active MDI child; null when
// there is none.
CFrameWnd* GetActiveChildFrame(CFrameWnd* frame);
// The active view of the main window's active MDI child, or null.
CView* GetActiveView();
// The project the active view works on; the main project until the plot and
// list views exist.
OzmiraProject* GetProjectOfActiveView(CFrameWnd* frame);

// The main window's pages. They need the main window's page views, so a run
// without them (no window, or before those views exist) shows nothing and
// gets null.
CView* ShowWelcomePage();
CView* ShowCreateProjectPage();
CView* ShowReportPage();
// Refreshes the report view of the document (none: nothing happens).
void UpdateReport(bool regenerate, const char* text);
// Closes the frames of the result windows (plots unless keepPlots, and
// prediction-set lists).
void CloseResultWindows(bool keepPlots);
// The views that know which windows show results install the closer at
// start-up; without one nothing is closed.
void SetResultWindowCloser(std::function<void(bool keepPlots)> closer);

// Gives the project code (app/project/CurrentObjects.h) the document's
// projects, the message bar, the report, the program's temporary folder,
// the linked project path, the document title and the task dialog.
void InstallShellObjectHooks();
void UninstallShellObjectHooks();
