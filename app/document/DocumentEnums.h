#pragma once
// The text forms of three enumerations that templates and settings files
// store: the view kind of a data series, the project type and the sort
// order. Parsing is case-sensitive and refuses what it does not know,
// leaving its output alone.
// The view kinds (PlotTypeToString, StringToPlotType) live with the
// template's display settings, which store them.
#include "app/templates/DisplaySettings.h"
#include "platform/classlib/CString.h"

// 0 "Basic", 1 "Spectra", 2 "Batch".
CString ProjectTypeToString(int value);
// The names only.
bool StringToProjectType(const char* text, int& value);

// 0 "None", 1 "Ascending", 2 "Descending".
CString SortOrderToString(int value);
// The names, the digits 0 to 2 as text, and "" for None.
bool StringToSortOrder(const char* text, int& value);
