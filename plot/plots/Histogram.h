#pragma once
// A frequency histogram of a list of numbers shown in a 2D plot.
#include <vector>

class Plot2D;

namespace OvPlot {

// The classes of a histogram in the values' units: class k (from 0) runs
// from start + k * width to start + (k + 1) * width.
struct HistogramClasses {
  double start = 0;
  double width = 1;
  std::vector<int> counts;  // one entry per class
  double Midpoint(int k) const { return start + width * (k + 0.5); }
};

// Reads values[1..count] (-99 missing; values[0] is not read) and works out
// the classes. The missing values among values[1..count] are moved behind
// the others. No valid value, or only equal ones, gives one class of width
// 1 centred on the value (on 0 without values).
HistogramClasses ComputeHistogram(double* values, int count);

// ComputeHistogram, then fills plot with one series of class midpoints and
// counts and sets the axis numbers and scales to match.
void MakeHistogram(Plot2D* plot, double* values, int count);

}  // namespace OvPlot
