#pragma once
// Reading and writing single numbered properties of the 2D chart control,
// typed as the control's property table types them: reals travel as double
// and come back as float, yes/no values read true only for 1, records come
// back as the control's own address.
#include <cstdint>

#include "platform/charts/ch2d/Xrt2d.h"

namespace xrt {

inline int GetInt(int chart, int id) {
  int value = 0;
  XrtGetValues(chart, id, &value, 0);
  return value;
}
inline bool GetBool(int chart, int id) { return GetInt(chart, id) == 1; }
inline double GetReal(int chart, int id) {
  float value = 0;
  XrtGetValues(chart, id, &value, 0);
  return value;
}
inline const char* GetText(int chart, int id) {
  const char* value = nullptr;
  XrtGetValues(chart, id, &value, 0);
  return value;
}
inline const void* GetRecord(int chart, int id) {
  const void* value = nullptr;
  XrtGetValues(chart, id, &value, 0);
  return value;
}
inline void SetInt(int chart, int id, int value) { XrtSetValues(chart, id, value, 0); }
inline void SetReal(int chart, int id, double value) { XrtSetValues(chart, id, value, 0); }
inline void SetText(int chart, int id, const char* text) { XrtSetValues(chart, id, text, 0); }
inline void SetRecord(int chart, int id, const void* record) { XrtSetValues(chart, id, record, 0); }

// A value looked up in a two-column table, with the fallbacks for values
// the table lacks.
struct EnumPair {
  int model, control;
};
template <int N>
int ToControl(const EnumPair (&table)[N], int model, int fallback) {
  for (const EnumPair& p : table)
    if (p.model == model) return p.control;
  return fallback;
}
template <int N>
int ToModel(const EnumPair (&table)[N], int control, int fallback) {
  for (const EnumPair& p : table)
    if (p.control == control) return p.model;
  return fallback;
}

// Chart types: model 1..7 against the control's values. The chart control
// draws candles as 4, high-low items as 6 and bubbles as 7 (its
// ChartTypeCode), the plots' own numbers: a high-low group (error bars,
// whiskers) sent as 7 came out as a row of bubbles.
inline constexpr EnumPair kChartTypes[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}};

}  // namespace xrt
