#pragma once
// The program's current objects, asked for each time they are needed: the
// one document and its projects, the active model, the active child frame
// and view, and the pages of the main window. Every function tolerates an
// empty program (no document, no project, no window) and then answers null
// or does nothing; none throws. User-interface thread only.
//
// The project code reaches the same answers through the hooks of
// app/core/CurrentObjects.h, which the shell fills (app/shell/
// ShellObjectHooks.h). The document's own questions (its project objects,
// the active model, the linked project) are in app/document/
// DocumentProjects.h.
#include <functional>

#include "platform/classlib/CString.h"

class CDocument;
class CFrameWnd;
class CView;
class CWnd;
class OzmiraDoc;
class OzmiraProject;

// The document of the first document template; without one null, or with
// create a new document made by the template (no file opened, no
// OnNewDocument).
OzmiraDoc* GetCurrentDocument(bool create);
OzmiraDoc* GetOrCreateCurrentDocument();
// The program's document class tells which documents are its own (app/
// document installs it when the program loads); until then no document is.
void InstallDocumentRecogniser(OzmiraDoc* (*recognise)(CDocument* document));

// frame when given, else the main window's active MDI child; null when
// there is none.
CFrameWnd* GetActiveChildFrame(CFrameWnd* frame);
// The active view of the main window's active MDI child, or null.
CView* GetActiveView();
// The view in a child frame's first pane; null when there is none.
CView* GetFirstPaneView(const CWnd* child);
// The project the active view works on: a plot or list of the secondary
// project (the raw data of a filtered project, the other level of a batch
// project) works on that one. The views install how they tell (app/lists/
// ActiveList.h); until then, and without a project of their own, the main
// project.
OzmiraProject* GetProjectOfActiveView(CFrameWnd* frame);
// Null restores the main project's answer.
void InstallProjectOfActiveView(OzmiraProject* (*resolve)(CFrameWnd* frame));

// The main window's pages. They need the main window's page views, so a run
// without them (no window, or before those views exist) shows nothing and
// gets null.
CView* ShowWelcomePage();
CView* ShowCreateProjectPage();
CView* ShowReportPage();
// Refreshes the report view of the document (none: nothing happens): the
// page takes the present values of the model (or is made again from its
// template when regenerate), text when given is what its wait popup says,
// then the document's other views are updated.
void UpdateReport(bool regenerate, const char* text);
// The report room installs how the document's report page takes the
// present values: it fills the shown page again and answers the view it
// filled, or null when it filled none (no page yet, or regenerate, which
// the view does by loading its page afresh on the document's update).
// Without one, or with a null answer, every view of the document is
// updated.
void InstallReportPageUpdater(CView* (*update)(bool regenerate, const char* text));
// Closes the frames of the result windows (plots unless keepPlots, and
// prediction-set lists).
void CloseResultWindows(bool keepPlots);
// The views that know which windows show results install the closer at
// start-up; without one nothing is closed.
void SetResultWindowCloser(std::function<void(bool keepPlots)> closer);
// Closes the frames of every window that shows the project (its plots, 2D
// and 3D, and its lists of any kind), before the project goes: such a window
// reads the project whenever it is laid out or drawn. With force, a window
// whose own question kept it open is destroyed all the same.
void CloseProjectWindows(bool force);
// Installed like the result window closer.
void SetProjectWindowCloser(std::function<void(bool force)> closer);
