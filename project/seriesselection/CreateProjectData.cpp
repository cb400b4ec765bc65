/*
 * Turns item texts into column identifiers or tables by splitting each text at its first blank,
 * finding the matching prototype in the series type registry and handing it the parameters. The
 * list versions build on the single-item ones: columns are intersected item by item, tables are
 * joined onto the first one obtained. A numbering row needs the columns of the whole list, so it
 * goes through the column intersection before it can join the tables. Looking up columns for one
 * item throws when no type fits, whereas looking up its table gives null.
 */
#include "project/seriesselection/CreateProjectData.h"

#include <cstddef>
#include <utility>

#include "model/info/ModelInfo.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/seriestypes/ProjectVectorHandler.h"

namespace ProjectDataUtilities {

namespace {

constexpr const char* kNoSeriesType = "Internal error in CreateProjectData::GetColumnIDs.";

// An item split at its first blank.
struct SplitItem {
  bool hasBlank = false;
  std::string seriesId;
  std::string parameters;
};

// "t M2,1,0,0" gives the id "t" and the parameters "M2,1,0,0"; later blanks stay in the
// parameters. Without a blank both texts stay empty and only hasBlank tells the caller so.
SplitItem Split(const std::string& item) {
  SplitItem split;
  const std::size_t blank = item.find(' ');
  if (blank == std::string::npos) return split;
  split.hasBlank = true;
  split.seriesId = item.substr(0, blank);
  split.parameters = item.substr(blank + 1);
  return split;
}

// The blank is required: "Num 1" is a numbering item, a bare "Num" is not.
bool IsNumberingItem(const std::string& item) {
  const SplitItem split = Split(item);
  return split.hasBlank && split.seriesId == "Num";
}

// The prototype the registry holds for the item's id and vector type, with
// the data type its first parameter names; null when there is none.
const ProjectVector* FindSeriesType(const NCProject& project, const SplitItem& item,
                                    ProjectVector::VectorTypeEnum vectorType) {
  // Parameters without a comma have an empty first parameter.
  const std::size_t comma = item.parameters.find(',');
  const CString source(comma == std::string::npos ? std::string() : item.parameters.substr(0, comma));
  ProjectVector::DataTypeEnum dataType = ProjectVector::PredictionSet;
  std::unique_ptr<ModelInfo> model;
  // The order of these tests decides ties: a source that names a model is taken as one even if it
  // could also be read as a dataset or as "OSC".
  const int modelNumber = ProjectVector::GetModelNumber(project, source);
  if (modelNumber != -1) {
    dataType = ProjectVector::Model;
    model.reset(project.GetModelInfo(modelNumber));
  } else if (ProjectVector::GetDataSetNumber(project, source) != -1) {
    dataType = ProjectVector::DataSet;
  } else if (source.str() == "OSC") {
    dataType = ProjectVector::SpectralFilter;
  }
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  // The model information is only lent for the search and is freed on return. The prototype found
  // belongs to the registry, so callers must not delete it.
  const auto found = registry->Find(item.seriesId.c_str(), vectorType, dataType, model.get());
  return found == registry->end() ? nullptr : *found;
}

}  // namespace

ColumnIDs CreateProjectData::GetColumnIDs(const char* item, ProjectVector::VectorTypeEnum vectorType) const {
  // A null item becomes an empty text, which has no blank and so ends in empty identifiers, not an
  // exception.
  return GetColumnIDs(std::string(item != nullptr ? item : ""), vectorType);
}

ColumnIDs CreateProjectData::GetColumnIDs(const std::string& item, ProjectVector::VectorTypeEnum vectorType) const {
  const SplitItem split = Split(item);
  if (!split.hasBlank) return ColumnIDs(static_cast<const NCProject*>(nullptr));
  // Without a project no series type can be asked, as for an unknown one.
  const ProjectVector* type = project != nullptr ? FindSeriesType(*project, split, vectorType) : nullptr;
  // This also covers a null project, so the dereference in the next statement is reached only with
  // a project present.
  if (type == nullptr) throw NCError(CString(kNoSeriesType));
  return type->CreateColumnIDsRaw(*project, CString(split.parameters));
}

std::unique_ptr<ProjectData> CreateProjectData::GetProjectData(const char* item,
                                                               ProjectVector::VectorTypeEnum vectorType) const {
  return GetProjectData(std::string(item != nullptr ? item : ""), vectorType);
}

std::unique_ptr<ProjectData> CreateProjectData::GetProjectData(const std::string& item,
                                                               ProjectVector::VectorTypeEnum vectorType) const {
  const SplitItem split = Split(item);
  if (!split.hasBlank || project == nullptr) return nullptr;
  const ProjectVector* type = FindSeriesType(*project, split, vectorType);
  if (type == nullptr) return nullptr;
  return type->CreateVectorRaw(*project, CString(split.parameters));
}

std::unique_ptr<ColumnIDs> CreateProjectData::GetColumnIDs(const std::vector<std::string>& items,
                                                           ProjectVector::VectorTypeEnum vectorType) const {
  // Leading numbering items are passed over because the intersection has to start from real
  // columns; a list of nothing but numbering items ends in null here.
  std::size_t first = 0;
  while (first < items.size() && IsNumberingItem(items[first])) ++first;
  if (first == items.size() || items[first].empty()) return nullptr;
  try {
    auto common = std::make_unique<ColumnIDs>(GetColumnIDs(items[first], vectorType));
    for (std::size_t k = first + 1; k < items.size(); ++k) {
      if (IsNumberingItem(items[k])) continue;
      const ColumnIDs next = GetColumnIDs(items[k], vectorType);
      ColumnIDs::Positions here, there;
      // Fills here with the positions in common that next shares, and the result says whether all,
      // some or none of the columns match.
      switch (common->InterSection(next, here, there, false)) {
        case ColumnIDs::NoInterSection:
          return nullptr;
        case ColumnIDs::PartialInterSection:
          // Reducing comes first, so that batches are merged into the columns that remain. Since
          // common only shrinks, later items are compared with what all earlier ones share.
          common->Reduce(here);
          common->MergeBatches(next);
          break;
        case ColumnIDs::EqualInterSection:
          common->MergeBatches(next);
          break;
      }
    }
    // Identifiers of no column are no common columns (an item without a
    // blank alone, or a series that names nothing).
    if (common->Size() == 0) return nullptr;
    return common;
  } catch (const NCError&) {
    // One item that fits no series type makes the whole list fail, unlike the table version, which
    // merely leaves that item out.
    return nullptr;
  }
}

std::unique_ptr<ProjectData> CreateProjectData::CreateNumProjectData(const std::vector<std::string>& items,
                                                                     ProjectVector::VectorTypeEnum vectorType) const {
  const std::unique_ptr<ColumnIDs> columns = GetColumnIDs(items, vectorType);
  if (!columns) return nullptr;
  const int m = columns->Size();
  NCDataMatrix<float> values(1, m, 0.0f);
  const ColumnIDs::Positions* lags = columns->GetLags();
  // The lags are used only when there is one for each column; otherwise the row falls back to
  // plain numbering.
  const bool byLag = columns->GetNameSource() == ColumnIDs::LagSource && lags != nullptr && lags->Size() == m;
  // Three columns with lags 0, 2 and 5 give the row 0, 2, 5; three columns that are not lags give
  // 1, 2, 3.
  for (int c = 1; c <= m; ++c) values(1, c, static_cast<float>(byLag ? (*lags)[c] : c));
  NCStringVector name;
  name.push_back(CString(byLag ? "Lag" : "Num"));
  return std::make_unique<ProjectData>(RowIDs(name, project, nullptr), *columns, values);
}

std::unique_ptr<ProjectData> CreateProjectData::GetProjectData(const std::vector<std::string>& items,
                                                               ProjectVector::VectorTypeEnum vectorType) const {
  std::unique_ptr<ProjectData> result;
  for (const std::string& item : items) {
    // The numbering row is built from the full list, not just the items before it. If one item
    // fits no series type, the row is dropped while the tables of the other items are still
    // joined.
    std::unique_ptr<ProjectData> table =
        IsNumberingItem(item) ? CreateNumProjectData(items, vectorType) : GetProjectData(item, vectorType);
    if (!table) continue;
    if (!result) {
      result = std::move(table);
      // The number of items is an upper bound for the tables still to be joined, as each item adds
      // one at most.
      result->Reserve(static_cast<int>(items.size()));
      continue;
    }
    // A table without common columns is left out; the join is unchanged.
    result->InterSection(*table);
  }
  return result;
}

}  // namespace ProjectDataUtilities
