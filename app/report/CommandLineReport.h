#pragma once
// Writing the open project's report from a template without a screen: the
// "/r" step of the command line. The request is checked before anything is
// written, so that a bad template or report path leaves nothing behind.
#include <vector>

#include "platform/classlib/CString.h"

// The report path with a folder: a bare name goes beside projectPath.
CString PlaceReportPath(const char* reportPath, const char* projectPath);

// False with the reason in errorText when the template is not an HTML page
// or the report cannot be written at reportPath (a missing or unwritable
// folder, a folder of that name). Writes nothing.
// The run's other files (its data, template, project, prediction sets),
// when given, are refused as the report's place: the page would replace them.
bool CheckReportRequest(const char* templatePath, const char* reportPath, CString& errorText,
                        const std::vector<CString>& runFiles = {});

// Fills a copy of the template from the open project and saves it as the
// report, its pictures in "<title>_files" beside it. An earlier report of
// that name stays whole until the new page takes its place in one rename;
// then the pictures it showed and the new page does not show go, so the
// folder holds the pictures the page shows. A report named ".mht" or
// ".mhtml" is a web archive holding its pictures, also renamed into place.
// The run works in a folder of its own inside the program's private
// temporary folder and removes it before it returns. False with the reason
// in errorText; then an earlier report and its pictures are as they were,
// and none of the run's files is left beside them.
// A failure of the report's writing told as the report's: "The report
// <path> could not be written." first, then why (a temporary file the run
// made is no name the user knows); why as it is when it already names the
// report first.
CString ReportWriteFailure(const char* reportPath, const CString& why);

// The name with which a report run's working folder begins in the
// program's temporary folder (followed by the process id).
inline constexpr const char* kReportFolderPrefix = "report-";

bool WriteReportFromTemplate(const char* templatePath, const char* reportPath, CString& errorText);
