// The entries of a component combo box: numbers from the model's component
// counts, predictive and orthogonal components named apart, and the "Last
// component" entry where the vector allows it.
#pragma once

#include <vector>

#include "platform/classlib/CString.h"

struct ComponentModelFacts {
  int Components = 0;         // all components (O2PLS: predictive + both orthogonal counts)
  int Predictive = 0;
  int XSideOrthogonal = 0;
  int YSideOrthogonal = 0;
  int TypeCode = 255;         // 80 to 95: class model; low four bits 8: O2PLS
};

struct ComponentItem {
  CString Text;
  int Data = 0;               // the component number; -1 "Last component"
};

struct ComponentItems {
  std::vector<ComponentItem> Items;
  int First = 1;              // the number of item 0
  int DefaultIndex = 0;       // "Last component" when listed, else the last item
  // The item a request's component selects: -1 the default, v item v - First
  // (-1 when out of the list).
  int IndexOf(int component) const;
};

// limit: -1 for none, else the highest number listed (the smallest
// component count of the checked phases).
ComponentItems BuildComponentItems(const ComponentModelFacts& model, bool allowZero, bool allowLast,
                                   bool allowOrthogonal, int limit);
