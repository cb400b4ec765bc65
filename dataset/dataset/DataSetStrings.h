#pragma once
// The dataset's announcement and question texts by identifier, for the
// dataset's own sources. The default texts are registered in
// DataSetStrings.cpp and beside the code that asks them; the program's
// resource table may replace any of them.
#include "utilities/strings/LanguageString.h"

inline const char* DataSetText(unsigned id) { return LanguageString::Get(id); }
