#pragma once
// Display texts of the chart model's enumerations, for combo boxes and the
// stored settings. Each table lists (value, text) in display order; texts
// are language strings looked up at call time, except the time units. The
// functions of the other enumerations are declared with them in
// plot/chart/ChartEnums.h.
#include "plot/chart/ChartEnums.h"

struct TimeUnitEnum {
  // "SECONDS" ... "YEARS" at positions 0 to 6.
  static const char* GetString(int position);
  static const char* ToString(int value);
  // Case-sensitive; 0 when nothing matches.
  static int FromString(const char* text);
};
