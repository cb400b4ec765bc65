#pragma once
// Multi-line texts as the chart controls take them: arrays of line pointers
// ended by a null pointer.
#include <vector>

#include "platform/classlib/CString.h"

class FooterFormatter;

// A split list: 101 places and one owned copy of the text, cut at every CR,
// LF or CR LF; at most 100 lines (further lines are dropped). A null or
// empty text gives a list that holds only the terminator. Free with FreeLines.
char** SplitLines(const char* text);
void FreeLines(char** lines);
// The lines joined with "\r\n"; empty for a null list.
CString JoinLines(const char* const* lines);
CString RepeatText(const CString& text, int count);
// A built list: a placeholder first, then one owned copy of each text and
// the terminator. Free with FreeTextList.
char** MakeTextList(const std::vector<CString>& texts);
void FreeTextList(char** list);
// Appends each text of a built list after its placeholder to the footer's
// columns as it is, empty texts too; a null or empty list adds nothing.
void AddListToFooter(const char* const* list, FooterFormatter& footer);
