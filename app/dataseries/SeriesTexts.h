#pragma once
// The keys under which report plots and lists store their label, colour-by
// and data-source settings (the text operations of a series on result
// column names live in OzDataSeries, SeriesTexts.cpp).
#include <list>
#include <vector>

#include "platform/classlib/CString.h"

// Section and key of one stored setting.
typedef std::vector<CString> SettingKeyPath;

// Setting 0 "VariableLabel", 1 "ObservationLabel", 2 "ColorBy", 3
// "Predictions" ("Source" in lists), 4-7 the label limits; sections "Plot",
// "Plot3D" and, for setting 3, "List". A setting outside 0-7 gives the
// sections without a key.
void GetDataSeriesSettingKeys(std::list<SettingKeyPath>& out, int setting, CString& defaultText);
