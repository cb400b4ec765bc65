// The label list of the settings pane: which label columns a series can
// show, which entry stands for the series' current labels, and what a
// chosen entry sets. A list with both kinds of series carries two header
// entries that choose nothing.
#pragma once

#include <vector>

#include "platform/classlib/CString.h"

struct LabelComboModel {
  bool FitPlotOfClassModel = false;  // R2/Q2 per variable of a class model
  bool ObservationWise = false;
  bool VariableWise = false;
  std::vector<CString> ObservationIdNames;  // O
  std::vector<CString> VariableIdNames;     // V

  std::vector<CString> GetItems() const;
  // The entry of the effective observation and variable label columns.
  int GetSelection(int observationColumn, int variableColumn) const;

  struct Choice {
    bool Changes = false;
    bool Observation = false;  // else the variable labels
    int Column = 0;            // 0: no labels
  };
  Choice Choose(int position) const;
};
