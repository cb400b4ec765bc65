/*
 * Tests whether a selection can be shown with another fitted model, moves it there, and gives its
 * series a new model record after a refit. Checks and updates are functors handed from series to
 * series; an update works on a copy of a series, which goes back through the selection's setters.
 * CanSwitchModel only answers, and SwitchModel does not ask it, so a caller that needs the answer
 * calls it first. SwitchModel works on a copy of the whole selection and hands it over at the end,
 * whereas ModelComponentsUpdated edits the given selection as it goes.
 */
#include "project/seriesselection/ModelSwitcher.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "model/info/ModelInfo.h"
#include "numeric/containers/BoolVector.h"
#include "platform/classlib/CString.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/AvailabilityChecks.h"
#include "project/seriesselection/CheckBatchContribProject.h"
#include "project/seriesselection/DataSeriesUtilities.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/SeriesClassification.h"
#include "project/seriesselection/SwitchModelUpdate.h"
#include "project/seriesselection/SwitchingSupport.h"
#include "project/seriesselection/TransformationData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestypes/ProjectVector.h"

namespace DataSeriesUtilities {
namespace switching {
namespace {

// The axes in use and the listed series, each updated on a copy and stored
// back when the update asks for it.
bool UpdateAxesAndSeries(SelectDataSeriesData& selection, const ModelSwitcher::UpdateProjectData& update) {
  bool stored = false;
  if (UsesXAxis(selection)) {
    ProjectVectorData copy(selection.GetXAxis());
    if (update(copy)) {
      selection.SetXAxis(copy);
      stored = true;
    }
  }
  if (UsesYAxis(selection)) {
    ProjectVectorData copy(selection.GetYAxis());
    if (update(copy)) {
      selection.SetYAxis(copy);
      stored = true;
    }
  }
  // Series positions are 1-based. The copy is stored back at the position it was read from, so the
  // order of the list stays the same.
  for (int p = 1; p <= selection.NumberOfSeries(); ++p) {
    ProjectVectorData copy(selection.GetSeries(p));
    if (update(copy)) {
      selection.SetSeries(p, copy);
      stored = true;
    }
  }
  return stored;
}

// Passes every series to the availability check and remembers whether one
// of them exists for the target only under another prototype of its id.
class RecordingVectorCheck : public ModelSwitcher::CheckProjectData {
public:
  explicit RecordingVectorCheck(const CheckIfVectorIsAvailable& check) : check(check) {}
  bool operator()(const ProjectVectorData& data) const override {
    const bool available = check(data);
    // The flag is read after each call and accumulated, so one replaced series is enough. CheckAll
    // stops at the first refusal, but CanSwitchModel then answers false without looking at the
    // flag.
    replaced = replaced || check.WasReplaced();
    return available;
  }
  bool AnyReplaced() const { return replaced; }

private:
  // Borrowed: the wrapped check has to outlive this object, as it does in CanSwitchModel, where it
  // is declared first.
  const CheckIfVectorIsAvailable& check;
  // Mutable because the call operator is const in the base class, yet has to remember what it saw.
  mutable bool replaced = false;
};

// A model series of a model record, not of a dataset.
bool IsModelSeriesOf(const ProjectVectorData& data, int model) {
  // The type is tested before its data type bits are read, and the model record before the model
  // number, so a series lacking either is simply not a match.
  const ProjectVector* type = data.GetProjectVector();
  return type != nullptr && (type->GetDataType() & ProjectVector::Model) != 0 && data.GetModelInfo() != nullptr &&
         data.GetModelNumber() == model;
}

// Whether the series shows a component the refitted model no longer has.
bool ShowsLostComponent(const ProjectVectorData& data, const ModelInfo& refitted) {
  // The type is used without a null test, so callers first make sure of it through
  // IsModelSeriesOf.
  const ProjectVector* type = data.GetProjectVector();
  for (const int kind : {ProjectVector::Predictive, ProjectVector::XSideOrthogonal, ProjectVector::YSideOrthogonal}) {
    // The component type is a bit set, so one series can be measured against the counts of several
    // kinds.
    if ((type->GetComponentType() & kind) == 0) continue;
    const int count = ComponentCount(kind, refitted);
    // With 2 components left, a series showing component 3 is lost and one showing component 2
    // stays.
    if (data.GetComponent(kind, false) > count || type->GetFirstComponent() > count) return true;
  }
  const int numberType = type->GetNumberType();
  if (numberType == ProjectVector::ComponentRange || numberType == ProjectVector::ComponentRangeInBatch) {
    // A range carries two numbers, each with its own component kind, so each is compared with the
    // count of its kind. With 3 components left, a range of 1 and 4 passes at position 1 and is
    // lost at position 2. A number still at its default names no component and is passed over.
    for (const int position : {1, 2}) {
      const ProjectVectorData::Number value = position == 1 ? data.number : data.numberID2;
      const int kind = type->GetDoubleCompComponentType(position);
      if (kind != ProjectVector::Predictive && kind != ProjectVector::XSideOrthogonal &&
          kind != ProjectVector::YSideOrthogonal)
        continue;
      if (value != ProjectVectorData::DefaultNumber &&
          value > static_cast<ProjectVectorData::Number>(ComponentCount(kind, refitted)))
        return true;
    }
  }
  if (type->IsContribution()) {
    // The listed components of a contribution are compared with the total number of components,
    // not with the count of one kind. An empty list loses nothing.
    const int count = refitted.SizeComponents();
    if (std::any_of(data.componentList.begin(), data.componentList.end(), [count](int a) { return a > count; }))
      return true;
  }
  return false;
}

}  // namespace
}  // namespace switching

// A selection without axes, series or cross vector passes, because nothing refuses.
bool ModelSwitcher::CheckAll(const SelectDataSeriesData& selection, const CheckProjectData& check) {
  if (switching::UsesXAxis(selection) && !check(selection.GetXAxis())) return false;
  if (switching::UsesYAxis(selection) && !check(selection.GetYAxis())) return false;
  for (int p = 1; p <= selection.NumberOfSeries(); ++p)
    if (!check(selection.GetSeries(p))) return false;
  // The cross vector takes part only under cross-correlation; the vectors of the subtracting
  // transformations are not visited here.
  const TransformationData& transformation = selection.GetTransformationData();
  if (transformation.GetTransformationType() == TransformationData::CrossCorrelation &&
      !check(transformation.GetCrossVector()))
    return false;
  return true;
}

bool ModelSwitcher::UpdateAll(SelectDataSeriesData& selection, const UpdateProjectData& update) {
  bool stored = switching::UpdateAxesAndSeries(selection, update);
  if (selection.GetTransformationData().GetTransformationType() == TransformationData::CrossCorrelation) {
    // The cross vector lives inside the transformation, so the whole transformation is copied,
    // changed and stored back.
    TransformationData copy(selection.GetTransformationData());
    if (update(copy.GetCrossVector())) {
      selection.SetTransformationData(copy);
      stored = true;
    }
  }
  return stored;
}

bool ModelSwitcher::CanSwitchModel(int model) const {
  if (selection == nullptr) return false;
  NCProject* project = selection->GetProject();
  if (project == nullptr || !project->IsModelFitted(model)) return false;

  // This check runs first because its result decides which selection the later checks look at.
  const CheckIfVectorIsAvailable vectors(project, model);
  const switching::RecordingVectorCheck recording(vectors);
  if (!CheckAll(*selection, recording)) return false;
  // The remaining checks look at the series as the target would have them.
  std::unique_ptr<SelectDataSeriesData> resolved;
  const SelectDataSeriesData* subject = selection;
  if (recording.AnyReplaced()) {
    const ProjectVectorData::ModelInfoPtr target(project->GetModelInfo(model));
    // The copy is updated and then read through subject; resolved owns it until the checks below
    // are done, and the borrowed selection is not touched.
    resolved.reset(selection->Copy());
    UpdateAll(*resolved, UpdateProjectVector(target.Get()));
    subject = resolved.get();
  }

  // Each check goes over the whole selection before the next one starts, and the first refusal
  // ends the chain.
  return CheckAll(*subject, CheckIfComponentIsAvailable(project, model)) &&
         CheckAll(*subject, CheckIfDoubleCompAvailable(project, model)) &&
         CheckAll(*subject, CheckIfXVarIsAvailable(project, model)) &&
         CheckAll(*subject, CheckIfYVarIsAvailable(project, model)) &&
         CheckAll(*subject, CheckIfObsIsAvailable(project, model)) &&
         CheckAll(*subject, CheckIfBatchIsAvailable(project, model)) &&
         CheckAll(*subject, CheckIfContribVectorIsAvailable(project, model)) &&
         CheckAll(*subject, CheckBatchContribProject(project, model));
}

SelectDataSeriesData* ModelSwitcher::SwitchModel(int model, bool inPlace) {
  if (selection == nullptr) return nullptr;
  NCProject* project = selection->GetProject();
  if (project == nullptr || !project->IsModelFitted(model)) return nullptr;
  // The caller's selection is replaced only once the switch succeeded.
  std::unique_ptr<SelectDataSeriesData> work(selection->Copy());

  // The choice is remembered in one of two ways: by batch when batches are selected, otherwise by
  // the columns left out. The columns are therefore examined only when there are no batches.
  std::vector<CString> batches;
  selection->GetSelectedBatches(batches);
  bool someUnchosen = false;
  if (batches.empty()) {
    const BoolVector& chosen = selection->GetSelectObjects();
    for (int i = 1; i <= chosen.Size() && !someUnchosen; ++i) someUnchosen = !chosen[i];
  }

  const ProjectVectorData::ModelInfoPtr target(project->GetModelInfo(model));
  const SwitchModelUpdate update(project, target, false);
  // The transformation is left out here, since its vectors are moved below by a step that also
  // gives them the target's model record.
  switching::UpdateAxesAndSeries(*work, update);

  TransformationData transformation(work->GetTransformationData());
  const int transformationType = transformation.GetTransformationType();
  auto moveVector = [&](ProjectVectorData& vector) {
    if (!update(vector)) return false;
    // A vector without a model record stays without one; only an existing record is exchanged for
    // the target's.
    if (vector.GetModelInfo() != nullptr) vector.SetModelInfoPtr(target);
    return true;
  };
  if (transformationType == TransformationData::CrossCorrelation) {
    if (moveVector(transformation.GetCrossVector())) work->SetTransformationData(transformation);
  } else if (transformationType == TransformationData::SubtractVector ||
             transformationType == TransformationData::SubtractAndDivideVector) {
    // Both vectors sit in the same transformation copy, which is stored once after they have been
    // moved, whether or not either of them changed.
    moveVector(transformation.GetSubtractVector());
    if (transformationType == TransformationData::SubtractAndDivideVector) moveVector(transformation.GetDivideVector());
    work->SetTransformationData(transformation);
  }

  work->SetModel(model);

  if (batches.empty() && someUnchosen) {
    const ColumnIDs* columns = work->GetColumnIDs();
    // Throwing here leaves the borrowed selection alone, as only the copy has been changed so far.
    if (columns == nullptr) throw NCError("The model could not be changed");
    const ColumnIDs* before = selection->GetColumnIDs();
    if (before != nullptr) {
      // The columns left out are carried over rather than the chosen ones, so a column that only
      // the target has starts out chosen.
      BoolVector inverted(selection->GetSelectObjects());
      for (int i = 1; i <= inverted.Size(); ++i) inverted(i) = !inverted[i];
      const std::unique_ptr<ColumnIDs> unchosen = GetSelectedColumnIDs(*before, inverted);
      ColumnIDs::Positions unchosenRest, kept;
      // Identical or disjoint columns keep the choice the copy has.
      if (unchosen && unchosen->Difference(*columns, unchosenRest, kept)) {
        // Everything starts unchosen and the kept positions, which count in the target's columns,
        // are switched on. With three target columns and positions 1 and 3 kept, the choice
        // becomes true, false, true.
        BoolVector choice(columns->Size(), false);
        for (const int position : kept)
          if (position >= 1 && position <= choice.Size()) choice(position) = true;
        work->SetSelectObjects(choice);
      }
    }
  }

  // SelectBatches also makes the selection in the copy, so it stands last and runs only when there
  // are columns that are not aligned. Finding some of the batches is enough; the switch fails only
  // when nothing was selected.
  if (!batches.empty() && work->GetColumnIDs() != nullptr &&
      work->GetColumnIDs()->GetNameSource() != ColumnIDs::AlignedSource &&
      work->SelectBatches(batches) == SelectDataSeriesData::NothingSelected)
    return nullptr;

  if (!inPlace) return work.release();
  // The borrowed object takes over the result and keeps its address, so pointers to it remain
  // usable; the working copy goes at the return.
  switching::AdoptSwitched(*selection, *work);
  return selection;
}

DataSeriesChange ModelComponentsUpdated(const ModelInfo& refitted, SelectDataSeriesData* selection) {
  if (selection == nullptr) return DataSeriesUnchanged;
  const int model = refitted.modelNumber;
  // The record is built from a copy of the refitted model, so the series do not depend on the
  // caller's object.
  const ProjectVectorData::ModelInfoPtr record(new ModelInfo(refitted));
  // Series that name a dataset are left alone; only those with dataset 0 belong to the refit.
  auto concerned = [model](const ProjectVectorData& data) {
    return switching::IsModelSeriesOf(data, model) && data.GetDataSet() == 0;
  };
  int result = DataSeriesUnchanged;
  for (const bool xAxis : {true, false}) {
    if (xAxis ? !switching::UsesXAxis(*selection) : !switching::UsesYAxis(*selection)) continue;
    const ProjectVectorData& axis = xAxis ? selection->GetXAxis() : selection->GetYAxis();
    if (!concerned(axis)) continue;
    // An axis cannot be dropped like a listed series, so a lost component ends the work here. If
    // it is the Y axis that fails, the X axis may already carry the new record.
    if (switching::ShowsLostComponent(axis, refitted)) return DataSeriesRemoved;
    ProjectVectorData copy(axis);
    copy.SetModelInfoPtr(record);
    if (xAxis)
      selection->SetXAxis(copy);
    else
      selection->SetYAxis(copy);
    result = std::max(result, static_cast<int>(DataSeriesUpdated));
  }
  // The position advances only past a series that stays. When series 2 of 3 is removed, the former
  // third is now at 2 and is examined next.
  for (int p = 1; p <= selection->NumberOfSeries();) {
    const ProjectVectorData& data = selection->GetSeries(p);
    if (!concerned(data)) {
      ++p;
      continue;
    }
    if (switching::ShowsLostComponent(data, refitted)) {
      selection->RemoveSeries(p);
      result = DataSeriesRemoved;
      continue;
    }
    ProjectVectorData copy(data);
    copy.SetModelInfoPtr(record);
    selection->SetSeries(p, copy);
    // The larger value wins, so an update after a removal still reports the removal: the maximum
    // of 2 and 1 is 2.
    result = std::max(result, static_cast<int>(DataSeriesUpdated));
    ++p;
  }
  // A selection with no series left, or none to begin with, counts as removed even when the axes
  // were only updated.
  if (selection->NumberOfSeries() == 0) return DataSeriesRemoved;
  return static_cast<DataSeriesChange>(result);
}

int IsMultipleModels(const std::vector<SelectionHold>& selections) {
  bool seen = false;
  int reference = 0;
  for (const SelectionHold& held : selections) {
    if (held.Get() == nullptr) continue;
    const int model = held->GetSeriesModel();
    // Selections ahead of the first positive model number do not count; that number becomes the
    // reference for those that follow. Models 0, 3, 3 give 0, and 3, 5 gives 1. Null holds are
    // skipped.
    if (!seen) {
      if (model > 0) {
        seen = true;
        reference = model;
      }
      continue;
    }
    if (model != reference) return 1;
  }
  return 0;
}

bool ContainsModel(const SelectDataSeriesData* selection, int model) {
  // Without a selection there is nothing to find. Only the axes in use and the list are searched,
  // not the vectors of a transformation.
  if (selection == nullptr) return false;
  if (switching::UsesXAxis(*selection) && switching::IsModelSeriesOf(selection->GetXAxis(), model)) return true;
  if (switching::UsesYAxis(*selection) && switching::IsModelSeriesOf(selection->GetYAxis(), model)) return true;
  for (int p = 1; p <= selection->NumberOfSeries(); ++p)
    if (switching::IsModelSeriesOf(selection->GetSeries(p), model)) return true;
  return false;
}

bool CanChangePredSet(const SelectDataSeriesData* selection) {
  // With no selection or no predicted vectors nothing depends on the prediction set, so the change
  // is allowed. Aligned vectors are refused next, before any series is checked.
  if (selection == nullptr || !selection->HasPredictedVectors()) return true;
  if (selection->GetVectorType() == ProjectVector::AlignedVectors) return false;
  return ModelSwitcher::CheckAll(*selection, CheckIfPredSetChangeIsAvailable(selection->GetProject()));
}

}  // namespace DataSeriesUtilities
