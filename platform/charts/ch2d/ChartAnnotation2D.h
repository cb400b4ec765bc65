#pragma once
// Axis annotation of the 2D chart: where the ticks go (decades on a
// logarithmic axis) and how numbers and times are written, from the
// number-format and time-format texts the chart layer sets.
#include <string>
#include <vector>

#include "platform/charts/ch2d/ChartLayout2D.h"

namespace ovch {

// Tick values of a scale: steps of the scale, or on a logarithmic scale
// with a positive range the powers of ten inside it (with 2 and 5 times
// them when the range spans fewer than three decades).
std::vector<double> AxisTicks(const AxisScale& scale);

// A number written by a number-format text: empty gives precision
// decimals; otherwise the positive part of the text decides: "0.00" two
// decimals, "$#,##0" a dollar sign and thousands separators, "0%" a
// percentage, "0.0E+00" (or the raised-exponent form) scientific notation.
std::string FormatAxisNumber(double value, int precision, const std::string& format);

// A time (seconds since 1970, UTC) written by a strftime format; an empty
// format picks one that suits the time unit (1 seconds .. 7 years).
std::string FormatAxisTime(long long seconds, const std::string& format, int timeUnit);

}  // namespace ovch
