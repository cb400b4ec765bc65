#pragma once
// Templates and applications come into the user's templates folder by
// copying: one file the user opened, or a chosen set through the Import
// Templates dialog, which also takes HTML pages (stored as templates, UTF-16
// and UTF-32 pages converted to UTF-8) and single-file web archives
// (unpacked into "<title>.oztemplate" and "<title>_files", nothing written
// outside the templates folder).
#include <vector>

#include "app/templates/ImportTemplatesDlg.h"
#include "platform/classlib/CString.h"

// 0 copied, 1 the copy failed, 2 nothing to do (no templates folder, or the
// file is the one in the folder), 3 the user declined to replace.
int ImportTemplateFile(const char* path, bool isApplication);

// One record per file, in order, as the dialog shows them.
std::vector<TemplateImportItem> MakeTemplateImportItems(const std::vector<CString>& files, const char* folder);
// Imports one selected record; false when it failed.
bool ImportTemplateItem(const TemplateImportItem& item, const char* folder);
// The Import Templates dialog over files, then the copies and one summary
// message.
void ImportTemplateFiles(const std::vector<CString>& files);
