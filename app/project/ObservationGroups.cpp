/*
 * Sorts a dataset's observations into numbered groups by the text in one column, which is either
 * an observation identifier column or a qualitative variable. The column's cells are read first,
 * one per observation, then turned into group names by the group-by settings, and those names are
 * finally numbered from 1, with 0 for no group. The list of names runs both ways: names passed in
 * fix the numbering, while an empty list is filled with the names used. When a lookup returns
 * false, names and groups are left as the caller passed them.
 */
#include "app/project/ObservationGroups.h"

#include <algorithm>
#include <map>
#include <memory>

#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/templates/ModelSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VarObsInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "project/core/NCProject.h"

// Without preset names, groups are numbered in order of first appearance: B, empty, A, B gives
// groups 1, 0, 2, 1 and names B, A. With preset names A, B the same input gives 2, 0, 1, 2, and a
// name outside the preset list gets 0 instead of a new number.
void NumberObservationGroups(const std::vector<CString>& groupNames, std::vector<CString>& names,
                             std::vector<int>& groups) {
  std::map<CString, int> numbers;
  const bool preset = !names.empty();
  // emplace keeps the first entry, so a name preset twice is numbered by its earlier position.
  for (size_t k = 0; k < names.size(); ++k) numbers.emplace(names[k], static_cast<int>(k) + 1);
  groups.assign(groupNames.size(), 0);
  std::vector<CString> found;
  for (size_t d = 0; d < groupNames.size(); ++d) {
    const CString& name = groupNames[d];
    if (name.IsEmpty()) continue;
    const auto it = numbers.find(name);
    if (it != numbers.end()) {
      groups[d] = it->second;
    } else if (!preset) {
      found.push_back(name);
      groups[d] = static_cast<int>(found.size());
      numbers.emplace(name, groups[d]);
    }
  }
  if (!preset) names = found;
}

// Tries the plain name, then suffixes from _1 upwards: with Group and Group_1 taken the result is
// Group_2. The loop ends only when taken returns false for a candidate.
CString MakeUniqueColumnName(const CString& name, const std::function<bool(const CString&)>& taken) {
  if (!taken(name)) return name;
  for (int k = 1;; ++k) {
    CString candidate;
    candidate.Format("%s_%d", name.GetString(), k);
    if (!taken(candidate)) return candidate;
  }
}

namespace {

// The dataset of the data source and its observation numbers; null when
// the source or its observations are missing.
NCDataSet* SourceOf(OzmiraProject& project, int set) {
  // Callers may dereference GetObsIDs of a non-null result without checking it again.
  NCDataSet* dataSet = project.GetDataSet(set);
  return dataSet != nullptr && dataSet->GetObsIDs() != nullptr ? dataSet : nullptr;
}

// The group names of the cells and their numbers: a prediction set with no
// preset names is numbered by the active model's classes.
void NumberCells(OzmiraProject& project, int set, const GroupBySettings& groupBy, const std::vector<CString>& cells,
                 std::vector<CString>& names, std::vector<int>& groups) {
  // The model's classes then act as preset names, so a group the model does not have gets 0. If
  // there is no active model, or it has no classes, names stays empty and the set is numbered by
  // its own groups.
  if (set > 1 && names.empty())
    if (const std::shared_ptr<OzmiraModel> model = project.GetActiveModel()) names = model->GetClasses(false);
  std::vector<CString> groupNames;
  groupNames.reserve(cells.size());
  for (const CString& cell : cells) groupNames.push_back(groupBy.GetGroupName(cell));
  NumberObservationGroups(groupNames, names, groups);
}

}  // namespace

bool ObservationIDLabelExists(OzmiraProject& project, const CString& name) {
  return !name.IsEmpty() && project.FindObservationIDLabel(name) > 0;
}

bool VariableNameExists(OzmiraProject& project, const CString& name) {
  return !name.IsEmpty() && project.FindVariable(name) > 0;
}

bool ComputeGroupsForColumn(OzmiraProject& project, int set, const GroupBySettings& groupBy,
                            std::vector<CString>& names, std::vector<int>& groups) {
  // An identifier column takes precedence over a variable of the same name, and a failure there
  // does not fall back to the variable.
  if (ObservationIDLabelExists(project, groupBy.column))
    return GroupsFromObservationIDColumn(project, set, groupBy, names, groups);
  if (VariableNameExists(project, groupBy.column)) return GroupsFromVariable(project, set, groupBy, names, groups);
  return false;
}

// The cells of the identifier column the group-by names, one for every
// observation of the dataset; false when there is no such column.
bool ObservationIDCells(OzmiraProject& project, const NCDataSet* dataSet, const GroupBySettings& groupBy,
                        std::vector<CString>& cells) {
  // Cells are appended, so the caller must pass an empty vector.
  const int label = project.FindObservationIDLabel(groupBy.column);
  NCProject* nc = project.GetProject();
  if (label < 1 || nc == nullptr || dataSet == nullptr || dataSet->GetObsIDs() == nullptr) return false;
  const NCIntegralVector<unsigned long, 0>& obsIds = *dataSet->GetObsIDs();
  const NCObservations* observations = nc->GetObservations();
  // An observation without info or text still adds an empty cell, which keeps cell i - 1 matched
  // to observation i.
  for (int i = 1; i <= obsIds.Size(); ++i) {
    const VarObsInfo* info = observations != nullptr ? (*observations)[obsIds[i]] : nullptr;
    const char* text = info != nullptr ? info->GetUserID(label) : nullptr;
    cells.emplace_back(text != nullptr ? text : "");
  }
  return true;
}

bool GroupsFromObservationIDColumn(OzmiraProject& project, int set, const GroupBySettings& groupBy,
                                   std::vector<CString>& names, std::vector<int>& groups) {
  std::vector<CString> cells;
  if (!ObservationIDCells(project, SourceOf(project, set), groupBy, cells)) return false;
  NumberCells(project, set, groupBy, cells, names, groups);
  return true;
}

bool GroupsFromObservationIDColumn(OzmiraProject& project, const NCDataSet& dataSet, const GroupBySettings& groupBy,
                                   std::vector<CString>& names, std::vector<int>& groups) {
  std::vector<CString> cells;
  if (!ObservationIDCells(project, &dataSet, groupBy, cells)) return false;
  // Passing 1 keeps NumberCells from taking the active model's classes as names.
  NumberCells(project, 1, groupBy, cells, names, groups);
  return true;
}

bool GroupsFromVariable(OzmiraProject& project, int set, const GroupBySettings& groupBy, std::vector<CString>& names,
                        std::vector<int>& groups) {
  NCProject* nc = project.GetProject();
  NCDataSet* dataSet = SourceOf(project, set);
  if (nc == nullptr || dataSet == nullptr || groupBy.column.IsEmpty()) return false;
  const NCVariables* variables = nc->GetVariables();
  auto byName = variables != nullptr ? variables->GetInfosByUserID(1) : nullptr;
  // Classes are named, never measured: a quantitative column has none.
  const auto* variable = byName ? dynamic_cast<const QualitativeVariableInfo*>(byName->GetInfo(groupBy.column)) : nullptr;
  if (variable == nullptr) return false;
  const NCIntegralVector<unsigned long, 0>* varIds = dataSet->GetVarIDs();
  // Positions are 1-based, so 0 means not found; it also keeps the loop running until the first
  // match.
  int position = 0;
  for (int j = 1; varIds != nullptr && j <= varIds->Size() && position == 0; ++j)
    if ((*varIds)[j] == variable->GetUniqueID()) position = j;
  const NCDataMatrix<float>* data = dataSet->GetData();
  if (position == 0 || data == nullptr) return false;
  // The smaller count keeps the row index inside the matrix, and groups gets one entry per row
  // read.
  const int rows = std::min(dataSet->GetObsIDs()->Size(), data->SizeRows());
  std::vector<CString> cells;
  for (int i = 1; i <= rows; ++i) {
    const float value = (*data)[i][position];
    // A value of -99 is not decoded but still adds an empty cell, so later rows keep their places.
    cells.push_back(value == -99.0f ? CString() : variable->Decode(value));
  }
  // The names follow the groups found; preset names stay as given.
  NumberCells(project, set, groupBy, cells, names, groups);
  return true;
}
