// The project object's data accessors and their caches: names, ID labels,
// values and categories of the primary dataset, grouping columns, and the
// column editing that makes the caches stale.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "app/project/ObservationGroups.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectConfiguration.h"
#include "app/project/ProjectUtilities.h"
#include "app/project/SpreadsheetLayout.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "project/core/NCProject.h"
#include "spectral/SpectralModel.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/strings/OvString.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// Orders texts by ovstrnumbercmp. Two texts that compare as equal here count as one value, in
// CountValues as a shared map key and in HasTwoValues as no difference, so both must keep using
// this same ordering to agree.
struct NaturalLess {
  bool operator()(const CString& a, const CString& b) const { return OvString::ovstrnumbercmp(a, b) < 0; }
};

// Whether the texts hold two values that CountValues counts apart.
bool HasTwoValues(const std::vector<CString>& texts) {
  // Comparing with the first text is enough: if no text sorts before or after it, all of them are
  // one value. An empty list never enters the loop, so front() is not called on it and the answer
  // is false.
  const NaturalLess less;
  for (const CString& text : texts)
    if (less(text, texts.front()) || less(texts.front(), text)) return true;
  return false;
}

// Gives the distinct values in NaturalLess order with their number of occurrences. The texts A, B,
// A give two pairs, with counts 2 and 1. Where spellings compare as equal, the pair keeps the
// spelling met first, because a map does not replace an existing key.
std::vector<std::pair<CString, int>> CountValues(const std::vector<CString>& texts) {
  std::map<CString, int, NaturalLess> counts;
  for (const CString& text : texts) ++counts[text];
  return std::vector<std::pair<CString, int>>(counts.begin(), counts.end());
}

const VarObsInfo* InfoOf(const NCVariables* variables, unsigned long id) {
  return variables ? static_cast<const VarObsInfo*>((*variables)[id]) : nullptr;
}

// A number as the numeric-ID test reads it; false for anything else.
bool ReadNumber(const CString& text, double& value) {
  const char* begin = text.GetString();
  char* end = nullptr;
  value = OvString::ovstrtod(begin, &end);
  // Blanks and tabs after the number are accepted, so the text has to end right after them to
  // count as read in full.
  if (end != begin) {
    while (*end == ' ' || *end == '\t') ++end;
    if (*end == '\0') return true;
  }
  // Second try, as a plain decimal integer, for a text the first reading did not consume to its
  // end. No trailing blank is allowed here: strtol stops at the a of 12a, so that text is refused.
  // When false is returned, value may still have been overwritten and must not be used.
  const long integer = std::strtol(begin, &end, 10);
  if (end != begin && *end == '\0') {
    value = static_cast<double>(integer);
    return true;
  }
  return false;
}

}  // namespace

// Fetches dataset 1 on first need and keeps it in primaryDataSet, so later calls return the same
// object. Without a project the result is null, and a caller has to test for that.
NCDataSet* OzmiraProject::GetPrimaryDataSet() {
  if (!primaryDataSet.Get() && project.Get()) primaryDataSet = DataSetPtr(project->GetDataSet(1));
  return primaryDataSet.Get();
}

// A dataset with unsaved changes stays held, since dropping it here could lose them. Otherwise the
// next GetPrimaryDataSet call fetches it again.
void OzmiraProject::ReleasePrimaryDataSet() {
  if (primaryDataSet.Get() && !primaryDataSet->IsDirty()) primaryDataSet = DataSetPtr();
}

int OzmiraProject::GetNumObservations() {
  int rows = 0, columns = 0;
  // While the dataset is not held, the project is asked for its shape, which spares fetching it
  // for a count. Once it is held, its own ID list is counted instead.
  if (!primaryDataSet.Get() && project.Get() && project->GetDataSetShape(1, rows, columns)) return rows;
  NCDataSet* dataSet = GetPrimaryDataSet();
  return dataSet && dataSet->GetObsIDs() ? dataSet->GetObsIDs()->Size() : 0;
}

int OzmiraProject::GetNumVariables() {
  int rows = 0, columns = 0;
  if (!primaryDataSet.Get() && project.Get() && project->GetDataSetShape(1, rows, columns)) return columns;
  NCDataSet* dataSet = GetPrimaryDataSet();
  return dataSet && dataSet->GetVarIDs() ? dataSet->GetVarIDs()->Size() : 0;
}

int OzmiraProject::GetNumBatches() {
  NCDataSet* dataSet = GetPrimaryDataSet();
  const BatchInfoVector* batches = dataSet ? dataSet->GetBatchInfoVector() : nullptr;
  return batches ? batches->size() : 0;
}

// The outer index is the ID column and the inner one the row, both from 0, while the project's
// lists count from 1: the second ID of the third observation is at [1][2]. The reference is to the
// cache itself, so its content goes when ResetObservationCaches runs.
const OzmiraProject::NameRows& OzmiraProject::GetObservationNames() {
  if (!observationNames.empty()) return observationNames;
  NCDataSet* dataSet = GetPrimaryDataSet();
  if (!dataSet || !project.Get()) return observationNames;
  const NCObservations* observations = project->GetObservations();
  const int columns = observations->GetNumVarObsIDs();
  observationNames.assign(columns, std::vector<CString>());
  const NCIntegralVector<unsigned long, 0>* ids = dataSet->GetObsIDs();
  for (int i = 1; ids && i <= ids->Size(); ++i) {
    const VarObsInfo* info = (*observations)[(*ids)[i]];
    // An observation without a description still adds an empty text to each column, which keeps
    // the inner index in step with the dataset's rows.
    for (int c = 1; c <= columns; ++c) observationNames[c - 1].push_back(info ? info->GetUserID(c) : "");
  }
  return observationNames;
}

// Room for IDs read without the dataset. PrimaryIDs may return pointers into this object, so the
// caller declares it and must keep it alive for as long as it uses them.
struct OzmiraProject::StoredIDs {
  NCIntegralVector<unsigned long, 0> observations;
  NCIntegralVector<unsigned long, 0> variables;
};

std::pair<const NCIntegralVector<unsigned long, 0>*, const NCIntegralVector<unsigned long, 0>*>
OzmiraProject::PrimaryIDs(StoredIDs& stored) {
  // A dataset already in memory comes first, so columns changed there are seen. Next come the IDs
  // the project can give separately, and fetching the dataset is the last resort. The pair is
  // observations first, variables second, and both are null when there is no dataset.
  if (primaryDataSet.Get()) return {primaryDataSet->GetObsIDs(), primaryDataSet->GetVarIDs()};
  if (project.Get() && project->GetDataSetIDs(1, stored.observations, stored.variables))
    return {&stored.observations, &stored.variables};
  if (NCDataSet* dataSet = GetPrimaryDataSet()) return {dataSet->GetObsIDs(), dataSet->GetVarIDs()};
  return {nullptr, nullptr};
}

const OzmiraProject::NameRows& OzmiraProject::GetVariableNames() {
  if (!variableNames.empty()) return variableNames;
  if (!project.Get()) return variableNames;
  // The names need the dataset's variable IDs alone: a dataset that is not
  // in memory is not read whole for them (a list of a million observations'
  // dataset would hold its table through the report for twenty names).
  StoredIDs stored;
  const NCIntegralVector<unsigned long, 0>* ids = PrimaryIDs(stored).second;
  if (!ids) return variableNames;
  const NCVariables* variables = project->GetVariables();
  const int rows = variables->GetNumVarObsIDs();
  variableNames.assign(rows, std::vector<CString>());
  for (int i = 1; i <= ids->Size(); ++i) {
    const VarObsInfo* info = InfoOf(variables, (*ids)[i]);
    for (int r = 1; r <= rows; ++r) variableNames[r - 1].push_back(info ? info->GetUserID(r) : "");
  }
  return variableNames;
}

// Returns the first ID row, the one used as the variables' names. The static empty list exists
// because the method returns a reference, which needs something lasting to refer to when there are
// no rows.
const std::vector<CString>& OzmiraProject::GetVariableNameList() {
  static const std::vector<CString> none;
  const NameRows& rows = GetVariableNames();
  return rows.empty() ? none : rows.front();
}

const std::vector<CString>& OzmiraProject::GetObservationIDLabels() {
  if (observationIDLabels.empty() && project.Get()) {
    const NCObservations* observations = project->GetObservations();
    for (int i = 1; i <= observations->GetNumVarObsIDs(); ++i)
      observationIDLabels.push_back(observations->GetIDLabel(i, false));
  }
  return observationIDLabels;
}

const std::vector<CString>& OzmiraProject::GetVariableIDLabels() {
  if (variableIDLabels.empty() && project.Get()) {
    const NCVariables* variables = project->GetVariables();
    for (int i = 1; i <= variables->GetNumVarObsIDs(); ++i) variableIDLabels.push_back(variables->GetIDLabel(i, false));
  }
  return variableIDLabels;
}

int OzmiraProject::GetNumObservationIDLabels() { return static_cast<int>(GetObservationIDLabels().size()); }

int OzmiraProject::GetNumVariableIDLabels() { return static_cast<int>(GetVariableIDLabels().size()); }

// The result counts from 1, as the project's ID columns do, and is -1 when nothing matches. Letter
// case is ignored and a null name is looked up as an empty text. Subtract 1 before using the
// result as an index into the label list.
int OzmiraProject::FindObservationIDLabel(const char* name) {
  const std::vector<CString>& labels = GetObservationIDLabels();
  for (size_t i = 0; i < labels.size(); ++i)
    if (labels[i].CompareNoCase(name ? name : "") == 0) return static_cast<int>(i) + 1;
  return -1;
}

// The names stand in the order of the primary dataset's variable IDs, so the position found,
// counted from 1, is also the column number that GetVariableValues takes.
int OzmiraProject::FindVariable(const char* name) {
  const std::vector<CString>& names = GetVariableNameList();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i].CompareNoCase(name ? name : "") == 0) return static_cast<int>(i) + 1;
  return -1;
}

std::vector<float> OzmiraProject::GetVariableValues(int column) {
  std::vector<float> values;
  NCDataSet* dataSet = GetPrimaryDataSet();
  const NCDataMatrix<float>* data = dataSet ? dataSet->GetData() : nullptr;
  // Columns count from 1. A column out of range, or a missing dataset, gives an empty list rather
  // than an error, so callers must not assume one value per observation.
  if (!data || column < 1 || column > data->SizeColumns()) return values;
  for (int r = 1; r <= data->SizeRows(); ++r) values.push_back((*data)[r][column]);
  return values;
}

std::vector<CString> OzmiraProject::GetObservationTexts(int row) {
  std::vector<CString> texts;
  NCDataSet* dataSet = GetPrimaryDataSet();
  const NCDataMatrix<float>* data = dataSet ? dataSet->GetData() : nullptr;
  if (!data || row < 1 || row > data->SizeRows()) return texts;
  for (int c = 1; c <= data->SizeColumns(); ++c) texts.push_back(dataSet->GetStrValue(row, c, -1));
  return texts;
}

const std::vector<CString>& OzmiraProject::GetQualitativeVariableNames(std::vector<int>* positions) {
  // Names and numbers are filled and cleared together, so entry i of one belongs to entry i of the
  // other. The numbers are dataset columns from 1: if just the second and fifth columns are
  // qualitative, positions holds 2 and 5.
  if (qualitativeNames.empty() || qualitativeNumbers.empty()) {
    // The columns' descriptions say which are qualitative: a dataset not
    // read yet gives its column ids from its record, without its values
    // (a report's count of them must not load the whole table).
    StoredIDs stored;
    const NCIntegralVector<unsigned long, 0>* ids = PrimaryIDs(stored).second;
    const NCVariables* variables = project.Get() ? project->GetVariables() : nullptr;
    for (int i = 1; ids && variables && i <= ids->Size(); ++i)
      if (auto* info = dynamic_cast<const QualitativeVariableInfo*>((*variables)[(*ids)[i]])) {
        qualitativeNames.push_back(info->GetUserID(1));
        qualitativeNumbers.push_back(i);
      }
  }
  if (positions) *positions = qualitativeNumbers;
  return qualitativeNames;
}

// The matrix holds setting numbers, which are turned into their names here, with -99 standing for
// a missing value and giving an empty text. A valid column that is not qualitative gives an empty
// text per row, so the length still matches the rows.
std::vector<CString> OzmiraProject::GetQualitativeValues(int column) {
  const std::vector<float> values = GetVariableValues(column);
  NCDataSet* dataSet = GetPrimaryDataSet();
  const QualitativeVariableInfo* info = nullptr;
  if (dataSet && dataSet->GetVarIDs() && column >= 1 && column <= dataSet->GetVarIDs()->Size())
    info = dynamic_cast<const QualitativeVariableInfo*>((*project->GetVariables())[(*dataSet->GetVarIDs())[column]]);
  std::vector<CString> texts;
  for (float value : values)
    texts.push_back(info && value != -99.0f ? CString(info->GetSettingName(static_cast<int>(value))) : CString());
  return texts;
}

std::vector<CString> OzmiraProject::GetQualitativeCategories(int n, bool byColumn) {
  std::vector<CString> categories;
  NCDataSet* dataSet = GetPrimaryDataSet();
  if (!dataSet || !dataSet->GetVarIDs()) return categories;
  // n has two meanings. With byColumn it is the dataset column; otherwise it counts the
  // qualitative columns alone. If those are columns 2 and 5, n = 2 means column 2 in the first
  // case and column 5 in the second.
  int column = n;
  if (!byColumn) {
    std::vector<int> positions;
    GetQualitativeVariableNames(&positions);
    if (n < 1 || n > static_cast<int>(positions.size())) return categories;
    column = positions[n - 1];
  }
  if (column < 1 || column > dataSet->GetVarIDs()->Size()) return categories;
  auto* info = dynamic_cast<const QualitativeVariableInfo*>((*project->GetVariables())[(*dataSet->GetVarIDs())[column]]);
  if (!info) return categories;
  for (int k = 1; k <= info->SizeSettings(); ++k) categories.push_back(info->GetSettingName(k));
  return categories;
}

// Writes text into the missing cells of a qualitative column and returns true when at least one
// cell was set. The name has to match exactly here, unlike in FindVariable, which ignores case.
bool OzmiraProject::FillMissingQualitativeValues(const char* name, const char* text) {
  std::vector<int> positions;
  const std::vector<CString> names = GetQualitativeVariableNames(&positions);
  const auto at = std::find(names.begin(), names.end(), CString(name != nullptr ? name : ""));
  if (at == names.end() || text == nullptr || *text == '\0') return false;
  const int column = positions[static_cast<size_t>(at - names.begin())];
  NCDataSet* dataSet = GetPrimaryDataSet();
  NCVariables* variables = project.Get() != nullptr ? project->GetVariables() : nullptr;
  if (dataSet == nullptr || variables == nullptr || dataSet->GetVarIDs() == nullptr || column < 1 ||
      column > dataSet->GetVarIDs()->Size())
    return false;
  auto* info = dynamic_cast<QualitativeVariableInfo*>((*variables)[(*dataSet->GetVarIDs())[column]]);
  if (info == nullptr) return false;
  const std::vector<float> values = GetVariableValues(column);
  // This test comes before the settings are touched, so a column with nothing missing does not
  // gain a setting that no cell uses.
  if (std::find(values.begin(), values.end(), -99.0f) == values.end()) return false;
  // Settings count from 1, which leaves 0 free to mean not found. With settings A and B, the text
  // B gives level 2, while C is appended and gives level 3.
  int level = 0;
  for (int k = 1; k <= info->SizeSettings() && level == 0; ++k)
    if (std::strcmp(info->GetSettingName(k), text) == 0) level = k;
  if (level == 0) {
    info->AppendSetting(text);
    level = info->SizeSettings();
    variables->SetIsDirty(true);
  }
  bool filled = false;
  // SetValue stands to the left of the || on purpose: it must run for each missing cell. With
  // filled first, the short circuit would stop writing after the first success.
  for (size_t r = 0; r < values.size(); ++r)
    if (values[r] == -99.0f)
      filled = dataSet->SetValue(static_cast<int>(r) + 1, column, static_cast<float>(level), false, false) || filled;
  if (!filled) return false;
  if (NCObservations* observations = project->GetObservations()) observations->SetIsDirty(true);
  dataSet->Save();
  // The values behind the grouping columns have changed, so their counts must be made again from
  // the filled column.
  ResetQualitativeCache();
  ResetObservationCaches();
  return true;
}

bool OzmiraProject::IsNumericVariableID(int row) {
  if (row < 1 || row > GetNumVariableIDLabels()) return false;
  // One flag per variable ID row: -1 is not yet tested, 0 is not numeric, 1 is numeric. The flags
  // describe the cached names, which is why ResetIDLabelCaches clears both together.
  if (numericIDFlags.empty()) numericIDFlags.assign(GetNumVariableIDLabels(), -1);
  if (numericIDFlags[row - 1] >= 0) return numericIDFlags[row - 1] == 1;
  const NameRows& names = GetVariableNames();
  std::vector<double> numbers;
  bool numeric = row <= static_cast<int>(names.size());
  if (numeric) {
    const std::vector<CString>& ids = names[row - 1];
    // At most the first 100 IDs are looked at. Empty ones are skipped but still use up a place,
    // and the first text that is not a number ends the test.
    const size_t count = std::min<size_t>(100, ids.size());
    for (size_t i = 0; i < count && numeric; ++i) {
      if (ids[i].IsEmpty()) continue;
      double value = 0;
      numeric = ReadNumber(ids[i], value);
      if (numeric) numbers.push_back(value);
    }
  }
  // A row of nothing but empty IDs passes the loop without a failure, so the list of numbers must
  // also be non-empty before the spacing is judged.
  numeric = numeric && !numbers.empty() && IsEvenlySpaced(numbers);
  numericIDFlags[row - 1] = numeric ? 1 : 0;
  return numeric;
}

// Call this when variables or their IDs change. The active model is told as well, so that its term
// caches are dropped along with the names here.
void OzmiraProject::ResetIDLabelCaches() {
  variableNames.clear();
  variableIDLabels.clear();
  numericIDFlags.clear();
  if (activeModel) activeModel->ClearTermCaches();
}

// The grouping columns are made of the observation IDs and the qualitative
// values, so they go with either.
void OzmiraProject::ResetObservationCaches() {
  observationNames.clear();
  observationIDLabels.clear();
  groupingColumns.clear();
}

void OzmiraProject::ResetQualitativeCache() {
  qualitativeNames.clear();
  qualitativeNumbers.clear();
  groupingColumns.clear();
}

const std::map<CString, GroupingColumn>& OzmiraProject::GetGroupingColumns() {
  if (!groupingColumns.empty() || !project.Get()) return groupingColumns;
  NCDataSet* dataSet = GetPrimaryDataSet();
  if (!dataSet) return groupingColumns;
  const NameRows& observationTexts = GetObservationNames();
  const std::vector<CString>& labels = GetObservationIDLabels();
  for (size_t i = 0; i < labels.size() && i < observationTexts.size(); ++i) {
    // Observation IDs are entered first and keep their name: a variable further down that is
    // called the same is skipped.
    if (groupingColumns.count(labels[i])) continue;
    std::vector<std::pair<CString, int>> values = CountValues(observationTexts[i]);
    // A column with a single value would put all observations into one group, so at least two
    // distinct values are required. An empty text counts as a value too.
    if (values.size() >= 2) groupingColumns[labels[i]] = GroupingColumn{GroupingColumn::ObservationID, values};
  }
  // The kinds below depend on the terms of the active model at the time the map is built. With no
  // active model both term lists are null, and the variables get the Other kinds.
  const ProjectionModel* model = activeModel ? activeModel->GetModel() : nullptr;
  const ColumnTerms* x = model ? model->GetXTerms() : nullptr;
  const ColumnTerms* y = model ? model->GetYTerms() : nullptr;
  const NCVariables* variables = project->GetVariables();
  const NCIntegralVector<unsigned long, 0>* ids = dataSet->GetVarIDs();
  for (int i = 1; ids && i <= ids->Size(); ++i) {
    const unsigned long id = (*ids)[i];
    const VariableInfo* info = (*variables)[id];
    if (!info) continue;
    const CString name = static_cast<const VarObsInfo*>(info)->GetUserID(1);
    if (groupingColumns.count(name)) continue;
    const bool isX = x && x->FindFirst(id) > 0;
    const bool isY = y && y->FindFirst(id) > 0;
    if (dynamic_cast<const QualitativeVariableInfo*>(info)) {
      std::vector<CString> texts = GetQualitativeValues(i);
      std::vector<std::pair<CString, int>> values = CountValues(texts);
      if (values.size() < 2) continue;
      // X is tested before Y, so a variable found in both term lists is given the X kind.
      const int kind = !isX && !isY ? GroupingColumn::OtherQualitative
                       : isX        ? GroupingColumn::XQualitative
                                    : GroupingColumn::YQualitative;
      groupingColumns[name] = GroupingColumn{kind, values};
    } else if (dynamic_cast<const DateTimeVariableInfo*>(info)) {
      // Dates and numbers are listed without counted values, hence the empty list. A date used by
      // the model gets the same kind whether it is an X or a Y term.
      groupingColumns[name] =
          GroupingColumn{!isX && !isY ? GroupingColumn::OtherQuantitative : GroupingColumn::DateTimeTerm, {}};
    } else if (dynamic_cast<const QuantitativeVariableInfo*>(info)) {
      const int kind = !isX && !isY ? GroupingColumn::OtherQuantitative
                       : isX        ? GroupingColumn::XQuantitative
                                    : GroupingColumn::YQuantitative;
      groupingColumns[name] = GroupingColumn{kind, {}};
    }
  }
  return groupingColumns;
}

// Finds the names that GetGroupingColumns would have as keys, without counting values or filling
// its cache. The two methods apply the same rules separately, so a change to which columns qualify
// must be made in both.
std::set<CString> OzmiraProject::GetGroupingColumnNames() {
  std::set<CString> names;
  if (!groupingColumns.empty() || !project.Get()) {
    for (const auto& [name, column] : GetGroupingColumns()) names.insert(name);
    return names;
  }
  // The rows' and columns' IDs alone: only a qualitative variable's values
  // are read (GetQualitativeValues), not the whole table for every check.
  StoredIDs stored;
  const auto [obsIDs, ids] = PrimaryIDs(stored);
  if (!obsIDs || !ids) return names;
  const std::vector<CString>& labels = GetObservationIDLabels();
  const NCObservations* observations = project->GetObservations();
  const NaturalLess less;
  for (size_t i = 0; i < labels.size() && static_cast<int>(i) < observations->GetNumVarObsIDs(); ++i) {
    if (names.count(labels[i])) continue;
    const int column = static_cast<int>(i) + 1;
    // Two distinct values are all that matters, so each text is compared with the first one and
    // the scan ends at the first difference: for A, A, B it stops at the third observation.
    bool first = true, two = false;
    CString seen;
    for (int k = 1; obsIDs && k <= obsIDs->Size() && !two; ++k) {
      const VarObsInfo* info = (*observations)[(*obsIDs)[k]];
      // A missing description reads as an empty text, as it does in GetObservationNames, so both
      // methods see the same values.
      const CString text = info ? CString(info->GetUserID(column)) : CString("");
      if (first) {
        seen = text;
        first = false;
      } else {
        two = less(text, seen) || less(seen, text);
      }
    }
    if (two) names.insert(labels[i]);
  }
  const NCVariables* variables = project->GetVariables();
  for (int i = 1; i <= ids->Size(); ++i) {
    const VariableInfo* info = (*variables)[(*ids)[i]];
    if (!info) continue;
    const CString name = static_cast<const VarObsInfo*>(info)->GetUserID(1);
    if (names.count(name)) continue;
    if (dynamic_cast<const QualitativeVariableInfo*>(info)) {
      const std::vector<CString> texts = GetQualitativeValues(i);
      if (!texts.empty() && HasTwoValues(texts)) names.insert(name);
    } else if (dynamic_cast<const DateTimeVariableInfo*>(info) || dynamic_cast<const QuantitativeVariableInfo*>(info)) {
      names.insert(name);
    }
  }
  return names;
}

// The order of these steps decides the result. A plain assignment replaces an earlier mark, while
// emplace leaves it alone: a name that is both an observation ID label and a qualitative variable
// ends with 4, and 1 goes just to names not marked before.
std::map<CString, int> OzmiraProject::GetUsedNames() {
  std::map<CString, int> used;
  for (const CString& label : GetObservationIDLabels()) used[label] = 256;
  for (const CString& name : GetQualitativeVariableNames()) used[name] = 4;
  for (const CString& name : GetVariableNameList()) used.emplace(name, 1);
  if (activeModel && activeModel->oplsdaVariableRead && !activeModel->oplsdaGenerated &&
      !activeModel->oplsdaVariable.IsEmpty()) {
    used[activeModel->oplsdaVariable] = 256;
    // Erased last, after all marks are set, so the grouping column is absent from the result even
    // if a loop above entered it.
    used.erase(activeModel->groupBy.column);
  }
  return used;
}

CString OzmiraProject::MakeUniqueColumnName(const char* name) {
  const std::vector<CString> labels = GetObservationIDLabels();
  const std::vector<CString> variables = GetVariableNameList();
  // The leading :: selects the free function instead of calling this method again. The lambda
  // tells it which candidates are taken, by exact comparison with both observation ID labels and
  // variable names.
  return ::MakeUniqueColumnName(name ? name : "", [&](const CString& candidate) {
    return std::find(labels.begin(), labels.end(), candidate) != labels.end() ||
           std::find(variables.begin(), variables.end(), candidate) != variables.end();
  });
}

std::vector<int> OzmiraProject::GetModelsUsingColumn(const char* name) {
  std::vector<int> models;
  if (!project.Get()) return models;
  const VariableInfo* variable = nullptr;
  if (auto index = project->GetVariables()->GetInfosByUserID(1))
    variable = dynamic_cast<const VariableInfo*>(index->GetInfo(name ? name : ""));
  for (int i = 1; i <= project->GetNumModels(); ++i) {
    const int number = project->GetModelNumber(i);
    // A variable is recognised by its unique ID among the model's variables, a test that does not
    // depend on its name. Any other name is treated as an observation ID column, which models
    // refer to by name in their stored settings.
    if (variable) {
      OzmiraModel::ModelPtr model(project->GetModel(number));
      if (!model.Get()) continue;
      const NCIntegralVector<unsigned long, 0> all = model->GetAllVariables();
      for (int k = 1; k <= all.Size(); ++k)
        if (all[k] == variable->GetUniqueID()) {
          models.push_back(number);
          // One match is enough, and leaving the loop here keeps the model number from being
          // listed twice.
          break;
        }
    } else {
      // The class columns stored beside the model, and the grouping column
      // of the template it was made with: the program's own discriminant
      // models keep their groups only there.
      StoredModelSettings stored;
      TemplateConfiguration configuration;
      if (!LoadProjectConfiguration(project.Get(), number, stored, configuration)) continue;
      // An unset column in the settings is empty and must not count as a use, hence the test
      // before the comparison.
      const auto names = [name](const CString& column) { return !column.IsEmpty() && column.CompareNoCase(name) == 0; };
      if (names(stored.plsdaVariable) || names(stored.oplsdaVariable) || names(configuration.groupBy.column))
        models.push_back(number);
    }
  }
  return models;
}

int OzmiraProject::SetObservationIDColumn(int set, const char* label, const std::vector<CString>& texts) {
  DataSetPtr dataSet(project->GetDataSet(project->GetDataSetNumber(set)));
  if (!dataSet.Get()) return -1;
  int index = FindObservationIDLabel(label);
  NCObservations* observations = project->GetObservations();
  if (index < 1) {
    project->AddSecondaryObservationID(label);
    // A label that was not found is added to the project, and the new column is taken to be the
    // last one, so its index equals the new number of ID columns.
    index = observations->GetNumVarObsIDs();
  }
  ResetObservationCaches();
  const NCIntegralVector<unsigned long, 0>* ids = dataSet->GetObsIDs();
  // The shorter of the two lists sets the limit: with 10 observations and 8 texts, the last two
  // observations are left untouched.
  const int count = ids ? std::min<int>(ids->Size(), static_cast<int>(texts.size())) : 0;
  for (int k = 1; k <= count; ++k)
    if (VarObsInfo* info = (*observations)[(*ids)[k]]) info->SetUserID(texts[k - 1], index, observations);
  // The grouping columns went with the observation caches above and are
  // counted again, this column with them, when next asked for.
  observations->SetIsDirty(true);
  project->SetIsDirty(true);
  return index;
}

bool OzmiraProject::RemoveColumn(const char* name, const char* replacement, bool removeReplacement) {
  NCDataSet* dataSet = GetPrimaryDataSet();
  NCVariables* variables = project->GetVariables();
  const VarObsInfo* variable = nullptr;
  if (auto index = variables->GetInfosByUserID(1)) variable = index->GetInfo(name ? name : "");
  bool removed = false;
  if (variable && dataSet) {
    const NCIntegralVector<unsigned long, 0>* ids = dataSet->GetVarIDs();
    int column = -1;
    for (int i = 1; ids && i <= ids->Size(); ++i)
      if ((*ids)[i] == variable->GetUniqueID()) column = i;
    // A variable that some model uses is left in place, in the datasets and in the project's list.
    if (column > 0 && GetModelsUsingColumn(name).empty()) {
      // The ID is copied because it is still needed for the other datasets and for the final
      // Delete, which takes the variable out of the project's list after the datasets have dropped
      // their columns.
      const unsigned long id = variable->GetUniqueID();
      NCIntegralVector<int, -99> columns;
      columns.push_back(column);
      dataSet->RemoveVariable(&columns, false, true);
      for (int n = 2; n <= project->GetNumDataSets(); ++n) {
        DataSetPtr other(project->GetDataSet(project->GetDataSetNumber(n)));
        if (!other.Get() || !other->GetVarIDs()) continue;
        for (int i = 1; i <= other->GetVarIDs()->Size(); ++i)
          if ((*other->GetVarIDs())[i] == id) {
            NCIntegralVector<int, -99> one;
            one.push_back(i);
            other->RemoveVariable(&one, false, true);
            other->Save();
            break;
          }
      }
      variables->Delete(id);
      removed = true;
    }
  } else if (!variable) {
    // The name is no variable, so it is looked up among the observation IDs.
    const int label = FindObservationIDLabel(name);
    if (label > 0) {
      project->RemoveSecondaryObservationID(GetObservationIDLabels()[label - 1]);
      removed = true;
    }
  }
  // The labels were cached by the lookup above and are now out of date. With ID, Class and Group,
  // removing Class moves Group from 3 to 2, and the search for the replacement below has to find
  // the new position.
  ResetObservationCaches();
  if (removed && replacement && *replacement && GetModelsUsingColumn(replacement).empty()) {
    const int label = FindObservationIDLabel(replacement);
    if (label > 0) {
      if (removeReplacement) {
        project->RemoveSecondaryObservationID(GetObservationIDLabels()[label - 1]);
      } else {
        // The replacement column takes over the removed column's name and keeps its own values.
        project->GetObservations()->SetIDLabel(label, name);
        project->GetObservations()->SetIsDirty(true);
      }
    } else if (auto index = variables->GetInfosByUserID(1)) {
      if (const VarObsInfo* other = index->GetInfo(replacement))
        if (VarObsInfo* info = (*variables)[other->GetUniqueID()]) info->SetUserID(name, 1, variables);
    }
  }
  // Cleared a second time because the search for the replacement has filled the label cache again,
  // before the renaming or removal that followed.
  ResetObservationCaches();
  ResetIDLabelCaches();
  ResetQualitativeCache();
  groupingColumns.clear();
  if (dataSet) dataSet->Save();
  return true;
}

// With a null batchLevelAsked nobody is asked and true is passed on to the project. Otherwise the
// user may decline, which returns false before anything has been changed.
bool OzmiraProject::DeleteModel(int model, bool* batchLevelAsked) {
  bool asked = true;
  if (batchLevelAsked != nullptr) {
    if (!project->ConfirmDeleteModel(model, *batchLevelAsked)) return false;
    asked = *batchLevelAsked;
  }
  // Another model is made active first, so the one being deleted is no longer in use as the active
  // model when it goes.
  if (activeModel && activeModel->GetModelNumber() == model) ActivateModelOtherThan(model);
  DeleteModelReport(model, project.Get());
  const bool deleted = project->DeleteModel(model, asked);
  project->SetIsDirty(true);
  return deleted;
}

std::vector<int> OzmiraProject::GetBatchIndexes(int model, int datasetNumber) {
  // Resolved before the key is built, so a request for model 0 and one for the active model's own
  // number share a cache entry.
  if (model < 1) model = GetActiveModelNumber();
  // The dataset number fills the upper 16 bits and the model number the lower 16: dataset 2 with
  // model 3 gives 2 * 65536 + 3 = 131075. Model numbers must fit in 16 bits for the keys to stay
  // distinct.
  const std::uint32_t key = (static_cast<std::uint32_t>(datasetNumber) << 16) | (static_cast<std::uint32_t>(model) & 0xFFFF);
  if (const auto found = batchIndexes.find(key); found != batchIndexes.end()) return found->second;
  std::vector<int> result;
  NCIntegralVector<unsigned long, 0> observations;
  const BatchInfoVector* batches = nullptr;
  // Declared outside the branches because batches may point into this dataset and is still read
  // after them.
  DataSetPtr other;
  // For the primary dataset the indexes follow the observations of the model, and for another
  // dataset they follow that dataset's own observations.
  if (datasetNumber <= 1) {
    NCDataSet* dataSet = GetPrimaryDataSet();
    batches = dataSet ? dataSet->GetBatchInfoVector() : nullptr;
    OzmiraModel::ModelPtr held(project->GetModel(model));
    if (held.Get() && held->GetObsIDs()) observations = *held->GetObsIDs();
  } else {
    other = DataSetPtr(project->GetDataSet(datasetNumber));
    if (other.Get()) {
      batches = other->GetBatchInfoVector();
      if (other->GetObsIDs()) observations = *other->GetObsIDs();
    }
  }
  if (batches) {
    const NCIntegralVector<int, -99> indexes = BatchUtilities::GetBatchIndexes(project.Get(), &observations, batches);
    for (int i = 1; i <= indexes.Size(); ++i) result.push_back(indexes[i]);
  }
  // An empty result is stored as well, so it is not worked out again until the cache is cleared.
  batchIndexes[key] = result;
  return result;
}

void OzmiraProject::StripFilterPrefix(std::vector<CString>& names) const {
  for (CString& name : names) StripFilterPrefix(name);
}

void OzmiraProject::StripFilterPrefix(CString& name) const {
  if (!project.Get()) return;
  NCProjectBase::StreamTypes type = static_cast<NCProjectBase::StreamTypes>(NCProject::AnySpectralModelStream);
  SpectralModel* model = project->GetSpectralModel(type);
  if (!model) return;
  // The prefix is copied out before the use count is given back, since the model should not be
  // touched after that.
  const CString prefix = model->GetTransformedVariablePreefix(0);
  model->DecrementUseCount();
  // The prefix is removed once, and just from the front: with the prefix F_, the name F_x1 becomes
  // x1, while x1 stays as it is.
  if (!prefix.IsEmpty() && name.Left(prefix.GetLength()) == prefix) name = name.Mid(prefix.GetLength());
}

