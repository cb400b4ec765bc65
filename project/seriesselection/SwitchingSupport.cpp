/*
 * Looks things up for moving series from one model to another: component counts, the matching term
 * in another list, batch names, and a value comparison. Positions count from 1 throughout, and a
 * failed look-up gives -1 or an empty result instead of throwing here. The two batch look-ups on
 * the prediction set hold it just for the call and hand back containers of their own.
 */
#include "project/seriesselection/SwitchingSupport.h"

#include <cmath>
#include <memory>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchUtilities.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/predictions/NCPredictions.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriestypes/ProjectVector.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace DataSeriesUtilities {
namespace switching {
namespace {

using PredSetHold = OvPointer<const NCPredSet, MemberFuncDeleter<const NCPredSet>>;

}  // namespace

int ComponentCount(int kind, const ModelInfo& info) {
  if (kind == ProjectVector::Predictive) return info.SizeComponents();
  return ProjectVector::SelectMaxComponents(kind, info);
}

int FindTerm(const ColumnTerms* from, const ColumnTerms* to, ProjectVectorData::Number number) {
  // The range is tested in Number's own type, before the cast to int below, so the cast sees just
  // positions from 1 to the list's size.
  if (from == nullptr || to == nullptr || number < 1 || number > static_cast<ProjectVectorData::Number>(from->Size()))
    return -1;
  return to->Find((*from)[static_cast<int>(number)]);
}

NCStringVector PredictionSetBatchNames(const NCProject& project) {
  const PredSetHold set(project.GetPredSet());
  if (set.Get() == nullptr || set->GetBatchInfoVector() == nullptr) return NCStringVector();
  const std::unique_ptr<NCStringVector> names(BatchUtilities::GetBatchNames(set->GetBatchInfoVector(), true));
  return names ? *names : NCStringVector();
}

NCIntegralVector<int, -99> PredictionBatchPositions(const NCProject& project, const NCPredictions& predictions) {
  const PredSetHold set(project.GetPredSet());
  if (set.Get() == nullptr || set->GetBatchInfoVector() == nullptr) return NCIntegralVector<int, -99>();
  return BatchUtilities::GetBatchIndexes(&project, predictions.GetObsIDs(), set->GetBatchInfoVector());
}

CString NameAt(const NCStringVector& names, int position) {
  return position >= 1 && position <= names.Size() ? names[position] : CString();
}

std::vector<CString> ProjectBatchNames(const NCProject& project, const NCBatchModel& model) {
  std::vector<CString> known;
  const BatchImportSettings* settings = project.GetBatchImportSettings();
  if (settings == nullptr || settings->GetBatchNames() == nullptr) return known;
  // A position outside the name list still adds an entry, an empty one, so the result stays
  // parallel to the model's batches.
  for (const int position : model.GetBatchIndexes()) known.push_back(NameAt(*settings->GetBatchNames(), position));
  return known;
}

bool UsesXAxis(const SelectDataSeriesData& selection) {
  return (selection.GetMode() & SelectDataSeriesData::AxisX) != 0;
}

bool UsesYAxis(const SelectDataSeriesData& selection) {
  return (selection.GetMode() & SelectDataSeriesData::AxisY) != 0;
}

void AdoptSwitched(SelectDataSeriesData& selection, const SelectDataSeriesData& switched) {
  // Read before the assignment and put back after it, so the flag in the switched copy has no say.
  // The update comes last, when the new contents are in place.
  const bool tell = selection.IsUpdateSelectObjects();
  selection = switched;
  selection.SetUpdateSelectObjects(tell);
  if (tell) selection.UpdateProjectData();
}

bool SameValue(double a, double b) {
  const double larger = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
  if (larger == 0.0) return true;
  int exponent = 0;
  std::frexp(larger, &exponent);
  // frexp gives larger = m * 2^exponent with m from 0.5 up to 1, so the tolerance is two float
  // steps at that size. For 100 the exponent is 7 and the tolerance 2^-16, about 0.000015.
  return std::fabs(a - b) <= std::ldexp(1.0, exponent - 23);
}

}  // namespace switching
}  // namespace DataSeriesUtilities
