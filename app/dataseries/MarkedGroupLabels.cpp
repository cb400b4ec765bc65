// The names that the marked sets of a plot have as groups: the values of an
// identifier column that the sets coincide with, for Group Differences.
#include <algorithm>
#include <set>
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/project/OzmiraProject.h"

namespace {

// The sorted distinct texts of column `texts` over the observations of
// `marked`, when exactly the observations with those texts are marked;
// false otherwise (or when an observation is out of the column).
bool WholeValuesOf(const std::vector<CString>& texts, const std::vector<int>& marked, std::vector<CString>& out) {
  std::set<CString> values;
  std::set<int> members;
  for (int o : marked) {
    if (o < 1 || o > static_cast<int>(texts.size())) return false;
    values.insert(texts[static_cast<size_t>(o - 1)]);
    members.insert(o);
  }
  if (values.empty()) return false;
  for (size_t i = 0; i < texts.size(); ++i)
    if (values.count(texts[i]) != 0 && members.count(static_cast<int>(i) + 1) == 0) return false;
  out.assign(values.begin(), values.end());
  return true;
}

std::vector<CString> PrimaryIDsOf(const std::vector<CString>& primary, const std::vector<int>& marked) {
  std::set<CString> values;
  for (int o : marked)
    if (o >= 1 && o <= static_cast<int>(primary.size())) values.insert(primary[static_cast<size_t>(o - 1)]);
  return std::vector<CString>(values.begin(), values.end());
}

}  // namespace

bool OzDataSeries::GetMarkedGroupLabels(const std::vector<int>& red, const std::vector<int>& blue,
                                        std::vector<CString>& redLabels, std::vector<CString>& blueLabels,
                                        CString& column) const {
  redLabels.clear();
  blueLabels.clear();
  column.Empty();
  OzmiraProject* project = SeriesProject();
  if (project == nullptr) return false;
  const OzmiraProject::NameRows& names = project->GetObservationNames();
  const std::vector<CString>& idLabels = project->GetObservationIDLabels();
  if (names.empty()) return false;
  // Identifier columns counted from 1; the primary one (1) names single
  // observations, never a group.
  const int ids = static_cast<int>(std::min(names.size(), idLabels.size()));
  int chosen = 0;
  const int colorBy = GetColorBy();
  if (colorBy >= 1 && colorBy + 1 <= ids) chosen = colorBy + 1;
  if (chosen == 0) {
    const int label = GetLabelColumn(true);
    if (label > 1 && label <= ids) chosen = label;
  }
  const std::vector<CString>& primary = names.front();
  const auto labelsOf = [&](const std::vector<int>& marked, std::vector<CString>& out) {
    if (chosen > 0 && WholeValuesOf(names[static_cast<size_t>(chosen - 1)], marked, out)) return true;
    out = PrimaryIDsOf(primary, marked);
    return false;
  };
  labelsOf(red, redLabels);
  const bool blueWhole = labelsOf(blue, blueLabels);
  if (chosen > 0 && (blueWhole || blue.empty())) column = idLabels[static_cast<size_t>(chosen - 1)];
  return true;
}
