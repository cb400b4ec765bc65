#pragma once
// The straight lines, ellipses and the corner label a plot draws when its
// limits are on: critical T2 and DModX, average and standard-deviation
// lines of a trend, CUSUM action limits and dead band, the confidence
// ellipse of a scores plot and the lines a template configures for a pair
// of axes. Computed by OzDataSeries (LimitLines.cpp) from the landed model
// statistics, so that one F distribution serves the whole program.
#include "platform/classlib/CString.h"

struct LimitLine {
  float Value = -99.0f;  // in plot units
  CString Name;          // drawn at the line
  CString Key;           // lines of one kind share it ("DeadBand")
  int LineWidth = 1;
  bool OnYAxis = true;   // true: horizontal, at Value on the Y axis
  int Color = 0;         // 0x00BBGGRR
};

struct LimitEllipse {
  double CenterX = 0.0;
  double CenterY = 0.0;
  double RadiusX = 0.0;
  double RadiusY = 0.0;
  CString Name;
};

// "t", "tPS" and the raw-data names below.
bool IsTrendSeriesName(const CString& name);
// "XVar", "XVarPS", "YVar", "YVarPS", "YPred", "YPredPS".
bool IsRawDataSeriesName(const CString& name);
