// Whether a selection names items of its project (an observation, a
// variable, a term) or only defaults, so that it can be carried to another
// project; making it so; the identifier its items are titled by; and
// whether it shows exactly one batch (and phase) of a batch project.
#include <array>
#include <cstdint>
#include <memory>

#include "dataset/lists/NCObservations.h"
#include "model/info/ModelInfo.h"
#include "project/core/NCProject.h"
#include "project/options/NCProjectOptions.h"
#include "project/seriesselection/DataSeriesUtilities.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/SelectionCounting.h"
#include "project/seriesselection/SelectionDetail.h"
#include "project/seriesselection/SeriesClassification.h"
#include "project/seriestables/ColumnIDs.h"

// The helpers have a namespace of their own, apart from other files'
// helpers when a build joins source files.
namespace {
namespace independence {

using Data = ProjectVectorData;

// The items a selection names, by kind: X terms, Y terms, dataset
// variables, prediction-set observations, other observations.
enum Slot : int { XTermSlot = 0, YTermSlot = 1, VariableSlot = 2, PredictedObservationSlot = 3, ObservationSlot = 4 };

class ItemSlots {
public:
  void Feed(Slot slot, ProjectVector::Number number, bool ownNumber) {
    Entry& entry = entries[static_cast<std::size_t>(slot)];
    const std::int64_t value = static_cast<std::int32_t>(number);
    if (!entry.set) {
      entry.set = true;
      entry.value = value;
    } else if (entry.value != value) {
      entry.value = -1;
    }
    if (!ownNumber) entry.isDefault = true;
  }

  bool AnyDisagrees() const {
    for (const Entry& entry : entries)
      if (entry.set && entry.value == -1) return true;
    return false;
  }

  // Some slot names a particular item that is not the default.
  bool NamesParticularItem() const {
    for (const Entry& entry : entries)
      if (entry.set && entry.value != 0 && entry.value != -1 && !entry.isDefault) return true;
    return false;
  }

private:
  struct Entry {
    bool set = false;
    std::int64_t value = 0;
    bool isDefault = false;
  };
  std::array<Entry, 5> entries;
};

bool HasNumberOfItsOwn(ProjectVector::Number number) { return number != ProjectVector::AllNumbers; }

void FeedSlots(const Data& data, const NCProject* project, ItemSlots& slots) {
  const ProjectVector* type = data.GetProjectVector();
  if (type == nullptr) return;
  const bool own = HasNumberOfItsOwn(data.GetNumber(nullptr));
  switch (type->GetNumberType()) {
    case ProjectVector::XVariable:
    case ProjectVector::XVariableInBatch:
      slots.Feed(XTermSlot, data.GetNumber(project), own);
      break;
    case ProjectVector::LagTermAndY:
      slots.Feed(XTermSlot, data.GetNumber(project), own);
      slots.Feed(YTermSlot, data.GetNumberID2(project, true), HasNumberOfItsOwn(data.GetNumberID2(nullptr, false)));
      break;
    case ProjectVector::YVariable:
    case ProjectVector::YVariableInBatch:
    case ProjectVector::YVariableAndPhase:
      slots.Feed(YTermSlot, data.GetNumber(project), own);
      break;
    case ProjectVector::ItemNumber:
      if (type->GetType() == ProjectVector::VariablesAndScores)
        slots.Feed(VariableSlot, data.GetNumber(project), own);
      else if (type->GetType() == ProjectVector::ObservationsAndLoadings)
        slots.Feed(type->GetObsPredType() == ProjectVector::Predicted ? PredictedObservationSlot : ObservationSlot,
                   data.GetNumber(project), own);
      break;
    default:
      break;
  }
}

bool NamesAnItem(const Data& data) {
  const ProjectVector* type = data.GetProjectVector();
  return type != nullptr && seriesdetail::NamesItemByNumber(type->GetNumberType());
}

// The same series naming the default item instead of its own.
Data WithDefaultItem(const Data& data) {
  Data copy(data);
  copy.SetNumber(ProjectVectorData::DefaultNumber);
  // The second number of a lagged coefficient is its Y term: left as it
  // was, the series would still name an item of this project.
  if (data.GetProjectVector()->GetNumberType() == ProjectVector::LagTermAndY)
    copy.SetNumberID2(ProjectVectorData::DefaultNumber);
  return copy;
}


}  // namespace independence
}  // namespace

int SelectDataSeriesData::GetPreferredTitleID() const {
  if (preferredTitleID != -1) return preferredTitleID;
  switch (DataSeriesUtilities::GetVectorArgumentType(*this)) {
    case DataSeriesUtilities::NoArgument:
      return 1;
    case DataSeriesUtilities::ObservationArgument:
      return project != nullptr ? project->GetProjectOptions()->observationLabelID : -1;
    case DataSeriesUtilities::VariableArgument:
      return project != nullptr ? project->GetProjectOptions()->variableLabelID : -1;
    default:
      return -1;
  }
}

namespace {
namespace independence {

// What the two operations below find out alike: whether the series come
// from one source and agree on their items, and whether they name one.
struct IndependenceSurvey {
  bool severalSources = false;
  bool disagree = false;
  bool namesParticularItem = false;
  bool contribution = false;
};

IndependenceSurvey Survey(const SelectDataSeriesData& selection) {
  IndependenceSurvey survey;
  DataSeriesUtilities::CountCurrentDataSources sources;
  ItemSlots slots;
  const NCProject* project = selection.GetProject();
  const auto visit = [&](const Data& data) {
    sources(data);
    FeedSlots(data, project, slots);
    if (data.GetProjectVector() != nullptr && data.GetProjectVector()->IsContribution()) survey.contribution = true;
  };
  if ((selection.GetMode() & SelectDataSeriesData::AxisX) != 0) visit(selection.GetXAxis());
  if ((selection.GetMode() & SelectDataSeriesData::AxisY) != 0) visit(selection.GetYAxis());
  for (int p = 1; p <= selection.NumberOfSeries(); ++p) visit(selection.GetSeries(p));
  survey.severalSources = sources.HasSeveralSources();
  survey.disagree = slots.AnyDisagrees();
  survey.namesParticularItem = slots.NamesParticularItem();
  return survey;
}

}  // namespace independence
}  // namespace

bool SelectDataSeriesData::MakeProjectIndependent() {
  using namespace independence;
  const IndependenceSurvey survey = Survey(*this);
  if (survey.severalSources || survey.disagree) return false;
  // The items shown now become the project's defaults, so that the
  // selection keeps showing them here.
  if (survey.namesParticularItem) DataSeriesUtilities::SelectedNumbers(this).UpdateDefaultSelectedItems();
  if (UsesXAxis() && NamesAnItem(xAxis)) SetXAxis(WithDefaultItem(xAxis));
  if (UsesYAxis() && NamesAnItem(yAxis)) SetYAxis(WithDefaultItem(yAxis));
  for (int p = 1; p <= NumberOfSeries(); ++p)
    if (NamesAnItem(GetSeries(p))) SetSeries(p, WithDefaultItem(GetSeries(p)));
  return true;
}

SelectDataSeriesData::DataSeriesGlobalType SelectDataSeriesData::IsProjectIndependent() const {
  using namespace independence;
  const IndependenceSurvey survey = Survey(*this);
  if (survey.severalSources || survey.disagree || survey.contribution) return ProjectDependent;
  CString batch, phase;
  if (HasSingleBatchAndPhase(batch, phase)) return ProjectDependent;
  return survey.namesParticularItem ? CanBeMadeIndependent : ProjectIndependent;
}

bool SelectDataSeriesData::HasSingleBatchAndPhase(CString& batch, CString& phase) const {
  if (project == nullptr || vectorType != ProjectVector::VariablesAndScores) return false;
  const NCObservations* observations = project->GetObservations();
  if (observations == nullptr) return false;
  const int batchIndex = observations->GetBatchID();
  if (batchIndex <= 0) return false;
  const ColumnIDs* columns = GetColumnIDs();
  if (columns == nullptr || columns->GetNameSource() != ColumnIDs::ObsDSSource) return false;

  const int phaseIndex = observations->GetPhaseID();
  bool phases = phaseIndex > 0;
  if (phases && columns->GetModelNumber() > 0) {
    const NCProject* owner = columns->GetProject() != nullptr ? columns->GetProject() : project;
    const std::unique_ptr<ModelInfo> info(owner->GetModelInfo(columns->GetModelNumber()));
    if (!info || !info->batchModel) return false;
    if (info->classOrPhase <= 0) phases = false;
  }

  const int n = columns->Size();
  // A column beyond the flags is not selected.
  const auto selected = [this, n](int i) { return i >= 1 && i <= n && i <= selectObjects.Size() && selectObjects[i]; };
  int first = 1;
  while (first <= n && !selected(first)) ++first;
  if (first > n) return true;

  const CString runBatch = columns->GetName(first, batchIndex);
  const CString runPhase = phases ? columns->GetName(first, phaseIndex) : CString();
  const auto sameGroup = [&](int i) {
    return columns->GetName(i, batchIndex) == runBatch && (!phases || columns->GetName(i, phaseIndex) == runPhase);
  };
  int next = first + 1;
  for (; next <= n && selected(next); ++next)
    if (!sameGroup(next)) return false;
  // The run must be the whole batch (or phase): the columns on either side
  // belong elsewhere, also when the run ends at the last column.
  if (next <= n && sameGroup(next)) return false;
  if (first > 1 && sameGroup(first - 1)) return false;
  for (int i = next + 1; i <= n; ++i)
    if (selected(i)) return false;
  batch = runBatch;
  phase = runPhase;
  return true;
}
