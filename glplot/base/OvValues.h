#pragma once
// Value-range helpers of the plot engine.

#include <ctime>
#include <utility>
#include <vector>

namespace OvPlot {

inline constexpr float kMissingValue = -99.0f;

// Minimum and maximum over the elements that are neither NaN nor -99;
// (-99, -99) when there is none.
std::pair<float, float> GetValidMinMax(const std::vector<float>& values);

// The engine's invalid value: a quiet NaN, returned by indexed lookups out of range.
double InvalidValue();
bool IsInvalid(double v);

// Seconds of processor clock since `stamp` (a value of std::clock()).
double ElapsedClockSeconds(std::clock_t stamp);

}  // namespace OvPlot
