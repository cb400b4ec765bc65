#pragma once
// Frequency histogram of one series: bins of a rounded width chosen from the
// range and the number of values (at least the smallest gap between
// distinct values), with the count, the centre and the member values of
// every bin. Missing values (-99) are left out.
#include <set>
#include <vector>

#include "numeric/containers/NCDataVector.h"

class FrequencyHistogram {
public:
  struct HistogramInfo {
    NCDataVector<float> counts;          // values per bin
    NCDataVector<float> centres;         // bin centres in the units of the input
    std::vector<std::set<int>> members;  // per bin (0-based), 1-based input indices
  };

  FrequencyHistogram() = default;
  FrequencyHistogram(const FrequencyHistogram&) = default;
  FrequencyHistogram& operator=(const FrequencyHistogram&) { return *this; }

  void CreateHistogram(const NCDataVector<float>& values, HistogramInfo& info) const;
  double binwidth(double low, double high, const NCDataVector<float>& values) const;
  // The 0-based bin of x; last < 0 counts the bins needed for the maximum.
  int bindex(double x, double low, double width, int last) const;
};
