// The colour-by list of the settings pane and the report tab: "Default",
// the secondary observation ID columns, the variables and "None", with the
// colour-by numbers of the series (0 default, 1 to k-1 ID columns, k + i
// variable i, -1 none).
#pragma once

#include <vector>

#include "platform/classlib/CString.h"

struct ColorByItem {
  CString Text;
  int Data = 0;
};

struct ColorByListInput {
  std::vector<CString> ObservationIdLabels;  // k entries, the primary first
  std::vector<CString> VariableNames;        // the primary-ID variable name list
  std::vector<CString> YVariableNames;       // the model's Y variables
  bool HideXVariables = false;               // the template hides X variables
  bool ClassModel = false;
  bool ObservationRequest = false;           // the first request is "XObs"
};

std::vector<ColorByItem> BuildColorByItems(const ColorByListInput& input);
// The item of colour-by number c; for c = 0 the document's setting decides
// (its number when above 0, else the item named by its value text, else
// "None"). -1 when no item has the number.
int SelectColorByItem(const std::vector<ColorByItem>& items, const ColorByListInput& input, int c,
                      int documentNumber, const char* documentValue);
