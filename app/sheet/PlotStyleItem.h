#pragma once
// One item of a plot's colouring: a category, a colour band or a named
// series style, kept in a list by the plot colouring.
#include "platform/classlib/CString.h"

class PlotStyleItem {
public:
  enum Kind { Ordinary = 0, Missing = 1, OutsideAbove = 2, OutsideBelow = 3 };

  PlotStyleItem() = default;

  int kind = 0;
  int styleValue = 1;  // taken from the plot's series style data
  double lowerBound = 0.0;  // of a colour band
  double upperBound = 0.0;
  int reserved1 = 0;
  int reserved2 = 0;
  int position = 0;  // the item's place when the colouring numbers its items (a qualitative value's number)
  int reserved4 = 0;
  int reserved5 = 0;
  CString label;  // category text, e.g. a class name
  unsigned long colour = 0;  // COLORREF
  CString name;  // "BeginColor", "EndColor", "Secondary 2", ...
  bool flag = false;
};
