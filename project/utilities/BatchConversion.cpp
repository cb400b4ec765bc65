/*
 * Translates between observation positions, batch numbers and batch names for a project. The batch
 * beginnings are looked up in the project's batch import settings for a given list of observation
 * identifiers, and both the converter and the two selection functions build on them. The converter
 * keeps a use of a model or of its predictions for as long as it lives, because the identifier
 * list it reads is reached through that object. Contribution labels and maturity grid points are
 * computed by separate functions that need no converter. Positions and batch numbers are 1-based
 * throughout.
 */
#include "project/utilities/BatchConversion.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/batch/BatchAlignment.h"
#include "model/batch/NCBatchModel.h"
#include "model/pls/NCPLSPredictions.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ColumnIDs.h"
#include "utilities/strings/OvString.h"

namespace ProjectUtilities {
namespace {

// The caller owns the result. Null means that there is no identifier list or that the project has
// no observations; callers treat it as having no batches.
std::unique_ptr<NCIntegralVector<int, -99>> BeginningsOf(const NCProject& project,
                                                         const NCIntegralVector<unsigned long, 0>* ids) {
  if (ids == nullptr || project.GetObservations() == nullptr) return nullptr;
  return std::unique_ptr<NCIntegralVector<int, -99>>(
      project.GetBatchImportSettings()->GetBatchBeginnings(project.GetObservations(), ids));
}

// Positions [first, end] of batch k among size columns.
std::pair<int, int> BatchRange(const NCIntegralVector<int, -99>& beginnings, int k, int size) {
  // The last batch has no next beginning, so it runs to the end of the list. With beginnings 1, 5,
  // 9 and size 12, batch 2 is 5 to 8 and batch 3 is 9 to 12.
  const int end = k < beginnings.Size() ? beginnings[k + 1] - 1 : size;
  return {beginnings[k], end};
}

int BatchIdentifier(const NCProject& project) {
  return project.GetObservations() != nullptr ? project.GetObservations()->GetBatchID() : 0;
}

bool SelectsBatchObservations(const NCProject& project, const ColumnIDs& ids, const std::list<int>& selection) {
  return project.IsBatchProject() && !selection.empty() && ids.GetNameSource() == ColumnIDs::ObsDSSource;
}

// Case-insensitively sorted, the first spelling met kept.
void InsertBatchName(NCStringVector& names, const CString& name) {
  // Position 0 is taken to mean that the name belongs after all present ones. Otherwise the name
  // at the position found is either the same one in some spelling, which is kept, or the one to
  // insert before.
  const int at = names.SortedStringPos(name.GetString(), true, false);
  if (at == 0) {
    names.push_back(name);
    return;
  }
  if (names[at].CompareNoCase(name.GetString()) == 0) return;
  names.InsertStrings(at, 1, name);
}

CString ValueText(float value) { return OvString::ToString(static_cast<double>(value), "%g", "--"); }

// The part of one group of points in a contribution label.
CString GroupPart(const std::vector<BatchPoint>& points, bool isFirst, bool otherIsLarge) {
  // Up to three points are written out with their values; from four on the values are dropped for
  // the word "Group". Four points of batch B1 give "B1:Group", and four points of different
  // batches give just "Group".
  if (points.empty()) return CString();
  // Only the first group shows "Avg" for a point without a batch name; in the second group the
  // name stays empty.
  const auto nameOf = [isFirst](const CString& name) { return isFirst && name.IsEmpty() ? CString("Avg") : name; };
  CString part;
  if (points.size() >= 4) {
    bool oneName = true;
    for (const BatchPoint& point : points) oneName = oneName && point.first == points.front().first;
    if (oneName) {
      part.Format("%s:Group", nameOf(points.front().first).GetString());
    } else {
      part = "Group";
      // The number is needed only when the other group is large too, as both could then read
      // "Group".
      if (otherIsLarge) part += isFirst ? " 1" : " 2";
    }
    return part;
  }
  const bool braces = points.size() > 1;
  if (braces) part += "{";
  CString piece;
  piece.Format("%s:%s", nameOf(points.front().first).GetString(), ValueText(points.front().second).GetString());
  part += piece;
  for (std::size_t i = 1; i < points.size(); ++i) {
    // Neighbouring points of one batch share its name: (B1, 5), (B1, 6), (B2, 7) becomes "{B1:5:6;
    // B2:7}". Only the point just before is compared, so points of a batch that are not adjacent
    // repeat the name.
    if (points[i].first == points[i - 1].first)
      piece.Format(":%s", ValueText(points[i].second).GetString());
    else
      piece.Format("; %s:%s", nameOf(points[i].first).GetString(), ValueText(points[i].second).GetString());
    part += piece;
  }
  if (braces) part += "}";
  return part;
}

// Equal within float precision at the magnitude of the larger value.
bool SameMaturity(float a, float b) {
  int exponent = 0;
  // The exponent scales the tolerance to the values. For 10 it is 4, as 10 is 0.625 * 2^4, which
  // allows a difference of 2^-23 * 16, about 1.9e-6. Two zeros give exponent 0 and compare equal.
  std::frexp(std::max(std::fabs(static_cast<double>(a)), std::fabs(static_cast<double>(b))), &exponent);
  return std::fabs(static_cast<double>(a) - b) <= std::ldexp(1.1920928955078125e-7, exponent);
}

// The grid point value falls on: the first point not before it in the
// grid's direction, or the point before that when it is nearer (or as
// near); false beyond the grid.
bool MaturityGridPoint(const NCDataVector<float>& grid, bool ascending, float value, float& point) {
  for (int i = 1; i <= grid.Size(); ++i) {
    const float p = grid[i];
    // Skips the points that lie before the value in the grid's direction. The equality test comes
    // first so that a point differing only by rounding is not passed over.
    if (!SameMaturity(p, value) && (ascending ? p < value : p > value)) continue;
    // A value before the first point has no previous neighbour and takes the first point, so only
    // a value past the last point fails.
    if (SameMaturity(p, value) || i == 1) {
      point = p;
    } else {
      // On the grid 0, 10, 20 the value 16 goes to 20, while 15 is equally near to both and stays
      // with 10 because the comparison is strict.
      const float previous = grid[i - 1];
      point = std::fabs(static_cast<double>(value) - p) < std::fabs(static_cast<double>(value) - previous) ? p
                                                                                                            : previous;
    }
    return true;
  }
  return false;
}

// Inserts point in ascending order unless an equal one is there.
void InsertMaturityPoint(std::vector<float>& points, float point) {
  // The search compares exactly, so a point equal within precision may sit on either side of the
  // insertion place; both neighbours are checked.
  const auto at = std::lower_bound(points.begin(), points.end(), point);
  if (at != points.end() && SameMaturity(*at, point)) return;
  if (at != points.begin() && SameMaturity(*(at - 1), point)) return;
  points.insert(at, point);
}

// Deleter for a model obtained from the project: it gives back one use instead of destroying the
// object. A unique_ptr does not call it for null.
struct ReleaseConvertedModel {
  void operator()(const ProjectionModel* model) const { model->DecrementUseCount(); }
};

}  // namespace

// ------------------------------------------------------------- converter

BatchConverter::BatchConverter(const NCProject& project, int model, bool usePredictions)
    : project(&project), usePredictions(usePredictions) {
  // Exactly one of the two sources is asked for, and the other pointer stays null. A missing model
  // is no error here: the identifiers stay null and the converter has no batches.
  if (usePredictions) {
    predictions = project.GetPredictions(model, true);
    if (predictions == nullptr) throw NCError(CString("Predictions could not be calculated."));
    observationIDs = predictions->GetObsIDs();
  } else {
    this->model = project.GetModel(model);
    if (this->model != nullptr) observationIDs = this->model->GetObsIDs();
  }
  beginnings = BeginningsOf(project, observationIDs);
}

// Gives back the use obtained in the constructor. Copying is disabled, since a copy would give
// back the same use again.
BatchConverter::~BatchConverter() {
  beginnings.reset();
  if (predictions != nullptr) predictions->DecrementUseCount();
  if (model != nullptr) model->DecrementUseCount();
}

// Goes from the batch number to the position of its first observation, from there to the
// observation identifier, and then to the name stored under the project's batch identifier. The
// range check also covers null beginnings, as the size is then 0. Any step that fails gives an
// empty name.
CString BatchConverter::BatchName(int k) const {
  if (k < 1 || k > SizeBatches() || observationIDs == nullptr) return CString();
  const int position = (*beginnings)[k];
  if (position < 1 || position > observationIDs->Size()) return CString();
  const ObservationInfo* info = (*project->GetObservations())[(*observationIDs)[position]];
  if (info == nullptr) return CString();
  const char* name = info->GetUserID(BatchIdentifier(*project));
  return CString(name != nullptr ? name : "");
}

// An empty name matches a batch whose name cannot be determined, since that one is reported as
// empty too.
bool BatchConverter::HasBatch(const CString& name) const {
  for (int k = 1; k <= SizeBatches(); ++k)
    if (BatchName(k) == name) return true;
  return false;
}

// Each number yields one entry, empty if need be, so the names stay parallel to the numbers.
void BatchConverter::FromIndexToBatch(const std::vector<int>& numbers, std::vector<CString>& names) const {
  names.clear();
  names.reserve(numbers.size());
  for (int k : numbers) names.push_back(BatchName(k));
}

// The result can be shorter than the names, so its entries cannot be matched to them by place. The
// map is built once to avoid walking the batches again for each name.
void BatchConverter::FromBatchToIndex(const std::vector<CString>& names, std::vector<int>& numbers) const {
  numbers.clear();
  std::map<CString, int> byName;
  for (int k = 1; k <= SizeBatches(); ++k) byName[BatchName(k)] = k;
  for (const CString& name : names) {
    const auto found = byName.find(name);
    if (found != byName.end()) numbers.push_back(found->second);
  }
}

// ------------------------------------------------------------ selections

bool SelectWholeBatch(const NCProject& project, const ColumnIDs& ids, std::list<int>& selection) {
  if (!SelectsBatchObservations(project, ids, selection)) return false;
  const int batchID = BatchIdentifier(project);
  std::set<CString> wanted;
  // The names must be collected before the selection is cleared and rebuilt below.
  for (int position : selection) wanted.insert(ids.GetName(position, batchID));
  const std::unique_ptr<ColumnIDs::Numbers> all = ids.GetColumnIDs();
  const std::unique_ptr<NCIntegralVector<int, -99>> beginnings = BeginningsOf(project, all.get());
  // From here on the old selection is gone; a false result after this point leaves it empty.
  selection.clear();
  if (beginnings == nullptr) return false;
  bool appended = false;
  // There is no early exit, so all batches bearing a wanted name are added, in batch order and not
  // in the order of the selection.
  for (int k = 1; k <= beginnings->Size(); ++k) {
    const auto [from, to] = BatchRange(*beginnings, k, ids.Size());
    if (wanted.count(ids.GetName(from, batchID)) == 0) continue;
    for (int position = from; position <= to; ++position) selection.push_back(position);
    appended = true;
  }
  return appended;
}

CString SelectAllInOneBatch(const NCProject& project, const ColumnIDs& ids, std::list<int>& selection) {
  if (!SelectsBatchObservations(project, ids, selection)) return CString();
  const int batchID = BatchIdentifier(project);
  const CString name = ids.GetName(selection.front(), batchID);
  // A single deviating name ends the function before the selection is touched.
  for (int position : selection)
    if (ids.GetName(position, batchID) != name) return CString();
  const std::unique_ptr<ColumnIDs::Numbers> all = ids.GetColumnIDs();
  const std::unique_ptr<NCIntegralVector<int, -99>> beginnings = BeginningsOf(project, all.get());
  // The common name is still returned when the beginnings are unknown, and the selection then
  // stays as it was.
  if (beginnings == nullptr) return name;
  for (int k = 1; k <= beginnings->Size(); ++k) {
    const auto [from, to] = BatchRange(*beginnings, k, ids.Size());
    if (ids.GetName(from, batchID) != name) continue;
    selection.clear();
    for (int position = from; position <= to; ++position) selection.push_back(position);
    // Unlike SelectWholeBatch, this takes only the first batch with the name.
    break;
  }
  return name;
}

std::unique_ptr<ColumnIDs> CreateBatchStrColumnIDs(const ColumnIDs* ids, const std::list<int>* selection) {
  if (ids == nullptr || ids->Size() == 0) return nullptr;
  std::list<int> positions;
  // Null selects all columns, whereas an empty list selects none and leads to a result without
  // names.
  if (selection != nullptr) {
    positions = *selection;
  } else {
    for (int i = 1; i <= ids->Size(); ++i) positions.push_back(i);
  }
  NCStringVector names;
  switch (ids->GetNameSource()) {
    case ColumnIDs::ObsDSSource: {
      const int batchID = ids->GetProject() != nullptr ? BatchIdentifier(*ids->GetProject()) : 0;
      for (int position : positions) InsertBatchName(names, ids->GetName(position, batchID));
      break;
    }
    // An aligned column can belong to several batches, and each of them contributes its name.
    case ColumnIDs::AlignedSource:
      for (int position : positions)
        for (const CString& name : ids->GetBatches(position)) InsertBatchName(names, name);
      break;
    // These columns are batch names already, so they are copied as a whole and the selection is
    // not applied.
    case ColumnIDs::BatchStrSource:
      return std::make_unique<ColumnIDs>(*ids);
    default:
      return nullptr;
  }
  return std::make_unique<ColumnIDs>(names, "Batches", ids->GetProject(), ColumnIDs::BatchStrSource,
                                     ids->GetModelNumber());
}

CString AddContributionBatchPoints(const NCProject& /*project*/, int /*model*/, const std::vector<BatchPoint>& first,
                                   const std::vector<BatchPoint>& second) {
  CString label("(");
  // The second group is written first, so the label reads as second minus first. Each call is told
  // whether the other group is large: two groups of five points from mixed batches give "(Group 2
  // - Group 1)".
  label += GroupPart(second, false, first.size() >= 4);
  if (!first.empty() && !second.empty()) label += " - ";
  label += GroupPart(first, true, second.size() >= 4);
  label += ")";
  return label;
}

// ------------------------------------------------------- aligned maturity

std::vector<float> AlignedMaturityPoints(const NCDataVector<float>& grid, bool ascending,
                                         const NCDataVector<float>& maturity,
                                         const NCIntegralVector<unsigned long, 0>& maturityIDs,
                                         const NCIntegralVector<unsigned long, 0>& ids) {
  std::vector<float> points;
  if (grid.Size() == 0) return points;
  for (int j = 1; j <= ids.Size(); ++j) {
    // Position 0 stands for not found. The search stops at the first match, so of repeated
    // identifiers the earliest counts.
    int position = 0;
    for (int i = 1; i <= maturityIDs.Size() && position == 0; ++i)
      if (maturityIDs[i] == ids[j]) position = i;
    if (position == 0 || position > maturity.Size()) continue;
    // Without the finiteness test a NaN would compare false in every direction and end up on the
    // first grid point.
    const float value = maturity[position];
    // A missing maturity lies nowhere on the grid.
    if (IsNCMisVal(value) || !std::isfinite(value)) continue;
    // The fallback to the last grid point depends on the order of the identifiers. On the grid 0,
    // 10, 20 the values 25 and then 4 give 0 and 20, while 4 and then 25 give only 0.
    float point = 0;
    if (MaturityGridPoint(grid, ascending, value, point))
      InsertMaturityPoint(points, point);
    else if (points.empty())
      points.push_back(grid[grid.Size()]);
  }
  return points;
}

std::vector<float> GetAlignedMaturity(const NCProject& project, int model, const NCIntegralVector<unsigned long, 0>& ids,
                                      const NCPredictions* predictions) {
  // Held until the function returns, because the aligner and its grid are reached through this
  // model. A missing model also fails the cast below and gives an empty result.
  const std::unique_ptr<const ProjectionModel, ReleaseConvertedModel> loaded(project.GetModel(model));
  const auto* batch = dynamic_cast<const NCBatchModel*>(loaded.get());
  if (batch == nullptr) return {};
  const BatchAligner* aligner = batch->GetBatchAligner();
  const NCDataVector<float>* grid = aligner != nullptr ? aligner->GetTimeMaturityVector() : nullptr;
  if (grid == nullptr) return {};
  if (predictions == nullptr)
    return AlignedMaturityPoints(*grid, aligner->IsAscending(), batch->GetBatchYVarTreatedValues(), *batch->GetObsIDs(),
                                 ids);
  const auto* pls = dynamic_cast<const NCPLSPredictions*>(predictions);
  if (pls == nullptr || pls->GetObsIDs() == nullptr) return {};
  // The grid is still the model's; the predictions' own aligner, if there is one, only decides the
  // direction in which it is walked.
  const BatchAligner* own = pls->GetBatchAligner();
  return AlignedMaturityPoints(*grid, own != nullptr ? own->IsAscending() : aligner->IsAscending(),
                               pls->GetBatchYValues(), *pls->GetObsIDs(), ids);
}

}  // namespace ProjectUtilities
