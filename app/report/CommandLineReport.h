#pragma once
// Writing the open project's report from a template without a screen: the
// "/r" step of the command line. The request is checked before anything is
// written, so that a bad template or report path leaves nothing behind.
#include "platform/classlib/CString.h"

// The report path with a folder: a bare name goes beside projectPath.
CString PlaceReportPath(const char* reportPath, const char* projectPath);

// False with the reason in errorText when the template is not an HTML page
// or the report cannot be written at reportPath (a missing or unwritable
// folder, an existing report that cannot be removed). Writes nothing.
bool CheckReportRequest(const char* templatePath, const char* reportPath, CString& errorText);

// Fills a copy of the template from the open project and saves it as the
// report, its pictures in "<title>_files" beside it; the pictures an earlier
// report of that name showed there are removed first, so the folder holds
// the pictures the page shows. A report named ".mht" or ".mhtml" is a web
// archive holding its pictures. The run works in a folder of its own inside
// the program's private temporary folder and removes it before it returns.
// False with the reason in errorText; then no report (and none of the run's
// pictures) is left at the path.
bool WriteReportFromTemplate(const char* templatePath, const char* reportPath, CString& errorText);
