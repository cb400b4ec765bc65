/*
 * Folds series one at a time into a record that starts unclassified, takes the kind of the first
 * series that has one, and usually turns to Mixed when a later series disagrees. The X-axis series
 * is folded before the listed ones, and the fold depends on that order in a few branches. The
 * batch flag is gathered separately and does not influence the kind.
 */
#include "project/seriesselection/DataSeriesChecker.h"

#include "project/core/NCProject.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriestypes/ProjectVector.h"

namespace DataSeriesUtilities {
namespace {
namespace stepkinds {

using Checker = DataSeriesChecker;

// Components of one kind, as long as the record holds nothing else.
void MergeComponent(Checker::VectorTypeStruct& result, int type) {
  // A component type noted while the record was still unclassified is replaced here, not compared.
  // Two series of the same type keep Components; a second type gives Mixed.
  if (result.kind == Checker::NotClassified ||
      (result.kind == Checker::Components && (result.componentType == 0 || result.componentType == type))) {
    result.kind = Checker::Components;
    result.componentType = type;
  } else {
    result.kind = Checker::Mixed;
  }
}

// Items of one kind, as long as the record holds nothing else.
void MergeKind(Checker::VectorTypeStruct& result, int kind) {
  // Mixed is sticky here: it equals none of the kinds passed in, so merging another kind leaves it
  // Mixed.
  result.kind = result.kind == Checker::NotClassified || result.kind == kind ? kind : Checker::Mixed;
}

}  // namespace stepkinds
}  // namespace

void DataSeriesChecker::GetDataSeriesType(const SelectDataSeriesData* selection, VectorTypeStruct& result) const {
  // The batch flag is deliberately not reset, so a caller can gather it over several calls.
  result.kind = NotClassified;
  result.componentType = 0;
  if (selection == nullptr) return;
  const NCProject* project = selection->GetProject();
  if ((checkType & XAxisSeries) != 0) GetProjectDataType(project, selection->GetXAxis(), result);
  if ((checkType & ListedSeries) != 0)
    for (int p = 1; p <= selection->NumberOfSeries(); ++p) GetProjectDataType(project, selection->GetSeries(p), result);
}

void DataSeriesChecker::GetProjectDataType(const NCProject* project, const ProjectVectorData& data,
                                           VectorTypeStruct& result) const {
  const ProjectVector* type = data.GetProjectVector();
  if (type == nullptr) return;
  // Done before the classification, because component series return early below and would
  // otherwise miss the flag.
  if (type->UseBatchIx() ||
      (type->GetType() == ProjectVector::VariablesAndScores && project != nullptr && project->IsBatchProject()))
    result.batch = true;

  const int componentType = type->GetComponentType();
  if (type->HasOneComponent() && !type->ComponentSensitive) {
    stepkinds::MergeComponent(result, componentType);
    // Filter components are stepped together with the item the series shows.
    if (componentType != ProjectVector::OSCComponent) return;
  }

  // A filter component series arrives with Components or Mixed already recorded, so an X variable
  // number, for example, turns the record into Mixed.
  switch (type->GetNumberType()) {
    case ProjectVector::ItemNumber:
      if (type->GetType() == ProjectVector::VariablesAndScores)
        stepkinds::MergeKind(result, DataSetVariables);
      else if (type->GetType() == ProjectVector::ObservationsAndLoadings)
        stepkinds::MergeKind(result, DataSetObservations);
      else
        result.kind = Mixed;
      break;
    case ProjectVector::XVariable:
    case ProjectVector::LagTermAndY:
    case ProjectVector::XVariableInBatch:
      stepkinds::MergeKind(result, XVariables);
      break;
    case ProjectVector::YVariable:
      stepkinds::MergeKind(result, YVariables);
      break;
    case ProjectVector::YVariableInBatch:
      // A batch's Y variable joins whatever else is there.
      if (result.kind == NotClassified) result.kind = YVariables;
      break;
    default:
      // A Y variable contribution replaces whatever kind was recorded, even Mixed, instead of
      // merging with it.
      if (data.IsYVarContribution()) {
        result.kind = YVariables;
      } else if (type->HasOneComponent()) {
        // A component sensitive type leaves the kind alone and only notes its component type, the
        // first one noted being kept.
        if (!type->ComponentSensitive)
          stepkinds::MergeComponent(result, componentType);
        else if (result.componentType == 0)
          result.componentType = componentType;
      }
      break;
  }
}

}  // namespace DataSeriesUtilities
