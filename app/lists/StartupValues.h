#pragma once
// Fixed values the program's global objects take at start-up and that
// several subsystems compare against: the page and settings file
// extensions of application packages, the label of the generic template
// and the automation's default name of its action group.
#include <vector>

#include "platform/classlib/CString.h"

// "htm", "html", "oztemplate", "mht", "mhtml".
const std::vector<CString>& TemplatePageExtensions();
// Compared without regard to case; the extension without its dot.
bool IsTemplatePageExtension(const char* extension);
// "xml", without regard to case.
bool IsSettingsFileExtension(const char* extension);
// "[ Generic Template ]".
const char* GenericTemplateLabel();
// What the automation shows while its action-group name is empty.
const char* DefaultActionGroupName();
