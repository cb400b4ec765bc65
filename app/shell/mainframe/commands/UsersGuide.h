#pragma once
// The user's guide the Help command opens: "Ozmira.pdf", printed from the
// guide's HTML pages when the program was built, opened with the desktop's
// viewer; when the PDF is not there, the user is told so and may read the
// HTML pages in the help window instead.
#include "platform/classlib/CString.h"

class CWnd;

// The guide's files for a program in programFolder: the PDF beside the
// program, else in the program's data folder (data folder below the
// install prefix, which the build tree mirrors beside its bin folder); the
// HTML pages ("guide/index.html") in the same two places. Empty for a file
// that is in neither.
struct UsersGuideFiles {
  CString pdf;
  CString html;
};
UsersGuideFiles FindUsersGuide(const CString& programFolder);

// The program's data folder for a program in programFolder (its examples,
// the guide); the folder need not exist.
CString GetProgramDataFolder(const CString& programFolder);

// The Help command for a program in programFolder: the PDF with the
// desktop's viewer; without it (or when no viewer opens it), a message that
// says so and offers the HTML guide in the help window, or that the guide is
// not installed at all.
void OpenUsersGuide(const CString& programFolder, CWnd* owner);

// The guide's section (an anchor of its pages: "fit", "plots", ...) that
// tells of what a dialog captioned caption does; empty when no section
// does, for the guide's first page.
CString GetGuideSectionForDialog(const CString& caption);

// F1 in a dialog: the guide's pages in the help window at the section of
// the dialog captioned caption, where a PDF viewer could only show the
// guide's first page; without the pages, the Help command's guide.
void OpenUsersGuideForDialog(const CString& programFolder, CWnd* owner, const CString& caption);
