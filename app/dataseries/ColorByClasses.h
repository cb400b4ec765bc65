#pragma once
// The colour classes of a plot's points: the class names, the class of
// every plotted point (in plotted order) and the number of points per
// class, made by OzDataSeries::CalculateColorBy from the series' colour-by
// choice (ColorByClasses.cpp).
#include <vector>

#include "platform/classlib/CString.h"

class PlotStyleItem;

struct ColorByClasses {
  std::vector<CString> ClassNames;
  std::vector<int> PointClasses;  // 0-based class of each plotted point
  std::vector<int> ClassCounts;
  bool IsRange = false;  // value ranges of a quantitative variable: a graded scale

  void Clear() {
    ClassNames.clear();
    PointClasses.clear();
    ClassCounts.clear();
    IsRange = false;
  }
};

// The classes with their colours (0xRRGGBB, -1 not set), as the 3D style
// mappers take them.
struct IntervalClasses {
  std::vector<CString> ClassNames;
  std::vector<int> PointClasses;
  std::vector<int> ClassCounts;
  std::vector<int> Colors;
};

// Category values are floats from datasets: two values are one category
// within 2^-23 of the binary magnitude of the larger (CompareWithTolerance).
constexpr double kColorCategoryTolerance = 1.0 / (1 << 23);
// The class names of value-range categories: "Outside Above Range",
// "Outside Below Range" and "Missing" for those kinds, "low - high" with
// "%.7g" for a range, "[" before a low text the previous range ends with and
// ")" after a high text the next range starts with (neighbours that hold
// points only).
std::vector<CString> RangeClassNames(const std::vector<PlotStyleItem>& categories, const std::vector<int>& counts);
