#pragma once
// The report generator's own toolbox: its message box, path pieces, unique
// names, folder creation, escaping a path for an address and the test for
// block-level HTML. Paths are accepted with "/" or "\" and returned with "/".
#include "platform/classlib/CString.h"
#include "platform/classlib/WinTypes.h"

namespace ReportPaths {

// A message of the report generator through the calling thread's user
// communication (a box on screen, standard error without one), captioned
// "Generate Report". The button the type's default gives back.
int ReportMessageBox(const char* text, UINT type);
// The text of the last message ReportMessageBox showed in this process
// (empty before the first): what a caller that ends on a failure tells as
// its reason.
CString LastReportMessage();
void ClearLastReportMessage();

// The number as text, or missingText for the missing value -99.
CString NumberToText(unsigned int number, const char* format, const char* missingText);

CString CombinePath(const char* folder, const char* name);
// The folder part; "/" for an entry of the root, empty without a "/".
CString GetParentFolder(const char* path);
CString GetFileNamePart(const char* path);
// The file name without extension; with extension given, only that one
// (in any letter case) is cut.
CString GetFileTitlePart(const char* path, const char* extension = nullptr);
CString GetFileExtension(const char* path);
// Both name one existing folder, however they are written.
bool IsSameFolder(const char* a, const char* b);
// Something (a symbolic link included) is at the path.
bool FileExists(const char* path);
// The path itself, else its title with 2, 3 ... 999 (and the extension) in
// its folder (the temporary folder for a bare name), the first at which
// nothing exists; empty when all are taken.
CString MakeUniqueFileName(const char* path);
// Makes the folder with its missing parents; true when it exists after.
bool CreateFolderPath(const char* path);
// "\" to "/", letters, digits, ".", "/", ":", "_" and bytes of multi-byte
// letters kept, everything else as "%hh" (lower-case hex).
CString EscapeURLPath(const char* path);
// The text holds one of the plain block tags ("<p>", "<table>" ...).
bool ContainsBlockElement(const char* html);

}  // namespace ReportPaths
