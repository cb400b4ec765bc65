// The stepping keys of a plot or list: the next or previous batch, item
// (component, term, variable or observation) or model of a selection.
#include <memory>
#include <vector>

#include "numeric/containers/BoolVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/BatchStepping.h"
#include "project/seriesselection/DataSeriesChecker.h"
#include "project/seriesselection/DataSeriesStepping.h"
#include "project/seriesselection/DataSeriesUtilities.h"
#include "project/seriesselection/ModelSwitcher.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/SwitchingSupport.h"
#include "project/seriesselection/TransformationData.h"

namespace DataSeriesUtilities {
namespace switching {
namespace {

using Selection = SelectDataSeriesData;

// What a step may change, to tell afterwards whether it did. The Y
// variable of a contribution is not part of a series' equality.
struct Snapshot {
  // Holds copies, not references: the steps change the selection in place, and references would
  // compare it with itself.
  explicit Snapshot(const Selection& selection)
      : xAxis(selection.GetXAxis()),
        yAxis(selection.GetYAxis()),
        transformation(selection.GetTransformationData()),
        chosen(selection.GetSelectObjects()),
        currentModel(selection.GetCurrentModel()) {
    for (int p = 1; p <= selection.NumberOfSeries(); ++p) series.push_back(selection.GetSeries(p));
  }

  // Without the yVar test, a step that moves only a contribution's Y variable would be reported as
  // no change.
  static bool Same(const ProjectVectorData& a, const ProjectVectorData& b) { return a == b && a.yVar == b.yVar; }

  bool operator==(const Snapshot& other) const {
    // The sizes must match before the loop below, which indexes both lists with one counter.
    if (!Same(xAxis, other.xAxis) || !Same(yAxis, other.yAxis) || series.size() != other.series.size()) return false;
    for (std::size_t i = 0; i < series.size(); ++i)
      if (!Same(series[i], other.series[i])) return false;
    return transformation == other.transformation && chosen == other.chosen && currentModel == other.currentModel;
  }

  ProjectVectorData xAxis;
  ProjectVectorData yAxis;
  std::vector<ProjectVectorData> series;
  TransformationData transformation;
  BoolVector chosen;
  int currentModel;
};

// Batches are stepped only in a batch project, for two vector types, and only while no
// transformation is set.
bool BatchStepApplies(const Selection& selection) {
  const NCProject* project = selection.GetProject();
  const ProjectVector::VectorTypeEnum vectorType = selection.GetVectorType();
  return project != nullptr && project->IsBatchProject() &&
         (vectorType == ProjectVector::VariablesAndScores || vectorType == ProjectVector::AlignedVectors) &&
         selection.GetTransformationData().GetTransformationType() == TransformationData::NoTransformation;
}

// Every target steps its term when all series agree on one term and the X
// axis shows it too; otherwise only the listed series.
CheckType TermTargets(const Selection& selection, bool yTerms) {
  bool sameNumber = false, sameSource = false;
  const bool selected = yTerms ? HasYVariablesSelected(&selection, sameNumber, sameSource, true)
                               : HasXVariablesSelected(&selection, sameNumber, sameSource, true);
  // The mask is 1 | 4 = 5 when the X axis moves along and 4 otherwise; the Y axis bit is not set
  // here. sameSource is filled by the calls but has no influence.
  return UsesXAxis(selection) && selected && sameNumber ? CheckXAxis | CheckSeries : CheckSeries;
}

// One step of what the selection's series (or its X axis) step through.
void StepItem(Selection* selection, bool next, bool onXAxis) {
  // The series that are classified and the targets that are stepped must be the same, so onXAxis
  // chooses both here and in the calls below.
  const DataSeriesChecker checker(onXAxis ? DataSeriesChecker::XAxisSeries : DataSeriesChecker::ListedSeries);
  DataSeriesChecker::VectorTypeStruct kind;
  checker.GetDataSeriesType(selection, kind);
  switch (kind.kind) {
    case DataSeriesChecker::NotClassified:
    case DataSeriesChecker::Components: {
      // An unclassified selection shares this path, and a zero component type means there is
      // nothing to step.
      if (kind.componentType == 0) return;
      const auto type = static_cast<ProjectVector::ComponentType>(kind.componentType);
      // A bound of -1 takes the limits from each series. At component 3 of 3 a next step stores
      // -1, "the last component", except for an OSC component, which stays at 3.
      if (next)
        SelectNextComponent(type, onXAxis, -1)(selection);
      else
        SelectPrevComponent(type, onXAxis, -1, -1)(selection);
      return;
    }
    case DataSeriesChecker::XVariables: {
      const CheckType check = onXAxis ? CheckXAxis : TermTargets(*selection, false);
      // Without a restriction the position argument is not consulted; the step goes to the
      // adjacent term of the series' own model.
      if (next)
        SelectNextXVar(check, nullptr, -1)(selection);
      else
        SelectPrevXVar(check, nullptr, -1)(selection);
      return;
    }
    case DataSeriesChecker::DataSetVariables:
      // Moves along the data's list of numbers, not by adding one: with the numbers 4, 7, 9 a next
      // step from 7 stores 9, and another leaves it there.
      if (next)
        SelectNextVariable(onXAxis)(selection);
      else
        SelectPrevVariable(onXAxis)(selection);
      return;
    case DataSeriesChecker::DataSetObservations:
      if (next)
        SelectNextObservation(onXAxis)(selection);
      else
        SelectPrevObservation(onXAxis)(selection);
      return;
    case DataSeriesChecker::YVariables: {
      const CheckType check = onXAxis ? CheckXAxis : TermTargets(*selection, true);
      if (next)
        SelectNextYVar(check, nullptr)(selection);
      else
        SelectPrevYVar(check, nullptr)(selection);
      return;
    }
    default:
      // Series that step through different things do not step.
      return;
  }
}

// The batch or the X axis' item, whichever applies first.
void StepBatchOrItem(Selection* selection, bool next, bool batchFirst) {
  const bool batch = BatchStepApplies(*selection);
  const bool item = UsesXAxis(*selection);
  // batchFirst matters only when both kinds apply. If only one applies, that one is stepped
  // whatever the flag says, and if neither does, nothing happens.
  if (batch && (batchFirst || !item)) {
    if (next)
      SelectNextBatch()(selection);
    else
      SelectPrevBatch()(selection);
  } else if (item) {
    StepItem(selection, next, true);
  }
}

// The neighbouring model in the project's list; 0 when there is none.
int NeighbourModel(const NCProject& project, int current, bool next) {
  // Neighbours go by list position, since model numbers need not be consecutive. In a list 1, 4, 6
  // the next after 4 is 6, and the previous of 1 is 0. A current model that is not in the list
  // also gives 0.
  const int count = project.GetNumModels();
  for (int position = 1; position <= count; ++position) {
    if (project.GetModelNumber(position) != current) continue;
    const int neighbour = next ? position + 1 : position - 1;
    return neighbour >= 1 && neighbour <= count ? project.GetModelNumber(neighbour) : 0;
  }
  return 0;
}

// Having no current model or no neighbour is a quiet no-op, so a step at either end of the list
// does nothing. An error is raised only when a neighbour exists but cannot be switched to.
void StepModel(Selection* selection, bool next) {
  const NCProject* project = selection->GetProject();
  const int current = selection->GetCurrentModel();
  if (project == nullptr || current <= 0 || project->GetNumModels() == 0) return;
  const int neighbour = NeighbourModel(*project, current, next);
  if (neighbour <= 0) return;
  ModelSwitcher switcher(selection);
  std::unique_ptr<Selection> switched;
  // The switched selection is a separate object owned here. A refused switch and a null result
  // both leave the pointer empty and end in the same error, so AdoptSwitched runs only with a real
  // result.
  if (switcher.CanSwitchModel(neighbour)) switched.reset(switcher.SwitchModel(neighbour, false));
  if (!switched) throw NCError(next ? "Could not change to the next model" : "Could not change to the previous model");
  AdoptSwitched(*selection, *switched);
}

}  // namespace
}  // namespace switching

// The bits of what may be combined; they are handled in the fixed order below, each step working
// on the result of the one before. An error from a model step reaches the caller with the earlier
// steps already applied.
bool DataSeriesSwitcher(SelectDataSeriesData* selection, int what, bool batchFirst) {
  if (selection == nullptr) return false;
  const switching::Snapshot before(*selection);
  if ((what & SwitchNext) != 0) switching::StepBatchOrItem(selection, true, batchFirst);
  if ((what & SwitchPrevious) != 0) switching::StepBatchOrItem(selection, false, batchFirst);
  // The item bits step the listed series, while the X axis is stepped through the two bits above.
  if ((what & SwitchNextItem) != 0) switching::StepItem(selection, true, false);
  if ((what & SwitchPrevItem) != 0) switching::StepItem(selection, false, false);
  if ((what & SwitchNextModel) != 0) switching::StepModel(selection, true);
  if ((what & SwitchPrevModel) != 0) switching::StepModel(selection, false);
  // Compares end state with start state, so steps that cancel out, such as component 1 to 2 and
  // back to 1, return false.
  return !(switching::Snapshot(*selection) == before);
}

}  // namespace DataSeriesUtilities
