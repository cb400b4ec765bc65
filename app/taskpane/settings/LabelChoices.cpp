/*
 * Keeps three views of one label list in step: its entries, the position for the current label
 * columns, and the setting a chosen position stands for. The layout depends on the same flags in
 * each, so a change to the order of entries must be made in all three methods.
 */
#include "app/taskpane/settings/LabelChoices.h"

std::vector<CString> LabelComboModel::GetItems() const {
  std::vector<CString> items;
  if (FitPlotOfClassModel) return {"None", "Primary ID"};
  if (VariableWise && ObservationWise) {
    items.push_back("[ Observation Labels ]");
    items.push_back("None");
    items.insert(items.end(), ObservationIdNames.begin(), ObservationIdNames.end());
    items.push_back("[ Variable Labels ]");
    items.push_back("None");
    items.insert(items.end(), VariableIdNames.begin(), VariableIdNames.end());
  } else if (VariableWise) {
    items.push_back("None");
    items.insert(items.end(), VariableIdNames.begin(), VariableIdNames.end());
  } else if (ObservationWise) {
    items.push_back("None");
    items.insert(items.end(), ObservationIdNames.begin(), ObservationIdNames.end());
  }
  return items;
}

int LabelComboModel::GetSelection(int oc, int vc) const {
  const int o = static_cast<int>(ObservationIdNames.size());
  const int v = static_cast<int>(VariableIdNames.size());
  if (FitPlotOfClassModel) return vc > 0 ? 1 : 0;
  if (!ObservationWise) return VariableWise && vc > 0 && vc <= v ? vc : 0;
  if (VariableWise) {
    // Observation labels win when both columns are set. With 2 observation names, column 2 is at
    // position 3, after the header and "None".
    if (oc > 0 && oc <= o) return oc + 1;
    // Skips the observation names, two headers and two "None" entries: with 2 observation names,
    // variable row 1 is at 1 + 2 + 3 = 6.
    if (vc > 0 && vc <= v) return vc + o + 3;
    return 0;
  }
  return oc > 0 && oc <= o ? oc : 0;
}

LabelComboModel::Choice LabelComboModel::Choose(int c) const {
  Choice choice;
  const int o = static_cast<int>(ObservationIdNames.size());
  // A negative position means nothing was chosen, and the result keeps Changes false.
  if (c < 0) return choice;
  choice.Changes = true;
  if (FitPlotOfClassModel) {
    choice.Observation = ObservationWise;
    choice.Column = c;
  } else if (!ObservationWise) {
    choice.Column = c;
  } else if (VariableWise) {
    // With 2 observation names the headers are at 0 and 4. Returning a fresh Choice drops the
    // Changes flag set above.
    if (c == 0 || c == o + 2) return Choice();  // a header
    if (c < o + 2) {
      choice.Observation = true;
      choice.Column = c - 1;
    } else {
      // The reverse of GetSelection: position 6 gives 6 - 2 - 3 = 1, and position 5, the second
      // "None", gives 0.
      choice.Column = c - o - 3;
    }
  } else {
    choice.Observation = true;
    choice.Column = c;
  }
  return choice;
}
