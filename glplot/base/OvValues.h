#pragma once
// Value-range helpers of the plot engine.

#include <chrono>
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

// The clock of the keyboard's double-press test. It runs with the wall
// clock: the C library's processor clock stands still while the program
// waits for the next key, so any two presses would count as one double press.
using ClockStamp = std::chrono::steady_clock::time_point;
inline ClockStamp ClockNow() { return std::chrono::steady_clock::now(); }
// Seconds since `stamp` (a value of ClockNow()).
double ElapsedClockSeconds(ClockStamp stamp);

}  // namespace OvPlot
