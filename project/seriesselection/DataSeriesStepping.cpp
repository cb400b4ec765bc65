#include "project/seriesselection/DataSeriesStepping.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCVariables.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCIntegralVector.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "project/predset/PredSetManipulator.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/ProjectVectorDataDetail.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/SelectionDetail.h"
#include "project/seriesselection/TransformationData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/utilities/ProjectQueries.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace DataSeriesUtilities {

namespace {

using ModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;
using DataSetHold = OvPointer<const NCDataSet, MemberFuncDeleter<const NCDataSet>>;
using PredictionsHold = OvPointer<const NCPredictions, MemberFuncDeleter<const NCPredictions>>;
using Numbers = NCIntegralVector<unsigned long, 0>;
using Number = ProjectVectorData::Number;

// A step on one target: true when out holds a changed copy of in.
using Step = std::function<bool(const ProjectVectorData& in, ProjectVectorData& out)>;

// Steps the chosen targets in the order X axis, Y axis, listed series and
// stores back only those that moved.
void StepTargets(SelectDataSeriesData& selection, bool xAxis, bool yAxis, bool series, const Step& step) {
  if (xAxis) {
    ProjectVectorData out(selection.GetXAxis());
    if (step(selection.GetXAxis(), out)) selection.SetXAxis(out);
  }
  if (yAxis) {
    ProjectVectorData out(selection.GetYAxis());
    if (step(selection.GetYAxis(), out)) selection.SetYAxis(out);
  }
  if (series) {
    for (int i = 1; i <= selection.NumberOfSeries(); ++i) {
      ProjectVectorData out(selection.GetSeries(i));
      if (step(selection.GetSeries(i), out)) selection.SetSeries(i, out);
    }
  }
}

// The model a model series comes from; empty for a series without one.
ModelHold ModelOf(const NCProject& project, const ProjectVectorData& data) {
  return pvdetail::LoadModel(project, data.GetModelNumber());
}

// Term names are cached inside the term, so each is copied out at once.
std::string TermName(const ColumnTerm& term, const NCProject& project) {
  const char* name = term.GetName(project.GetVariables(), 1);
  return name != nullptr ? std::string(name) : std::string();
}

// The position among terms, searched from `from` towards `to` (either
// direction, both inclusive), of the first term named name; 0 when none.
int FindTermByName(const ColumnTerms& terms, const std::string& name, std::int64_t from, std::int64_t to,
                   const NCProject& project) {
  const int step = from <= to ? 1 : -1;
  for (std::int64_t i = from; step > 0 ? i <= to : i >= to; i += step)
    if (i >= 1 && i <= terms.Size() && TermName(terms[static_cast<int>(i)], project) == name)
      return static_cast<int>(i);
  return 0;
}

// The value a term step moves along, with the model's terms it counts.
struct TermValue {
  std::int64_t current = 0;
  const ColumnTerms* terms = nullptr;
};

// The next (direction 1) or previous (-1) term position from value:
// without a restriction the neighbour, with one the term named by the
// restriction column beside the one naming the current term. 0 when the
// value does not move.
std::int64_t NeighbourTerm(const NCProject& project, const TermValue& value, const ColumnIDs* restriction,
                           int direction) {
  const ColumnTerms& terms = *value.terms;
  // A stored number the model does not have names no term to step from.
  if (value.current < 1 || value.current > terms.Size()) return 0;
  if (restriction == nullptr) {
    const std::int64_t next = value.current + direction;
    return next >= 1 && next <= terms.Size() ? next : 0;
  }
  const std::unique_ptr<ColumnTerms> columns = restriction->GetColumnTerms();
  if (!columns) return 0;
  const std::string name = TermName(terms[static_cast<int>(value.current)], project);
  const int at = FindTermByName(*columns, name, 1, columns->Size(), project);
  if (at == 0) return 0;
  const int beside = at + direction;
  if (beside < 1 || beside > columns->Size()) return 0;
  const std::string wanted = TermName((*columns)[beside], project);
  const std::int64_t end = direction > 0 ? terms.Size() : 1;
  return FindTermByName(terms, wanted, value.current, end, project);
}

// A term step on the series' X term (direction 1 next, -1 previous).
bool StepXTerm(NCProject* project, const ProjectVectorData& in, ProjectVectorData& out,
               const ColumnIDs* restriction, int position, int direction) {
  if (project == nullptr || !seriesdetail::CountsXTerms(in)) return false;
  if (restriction != nullptr && position >= 1) {
    // The restriction column beside the given position names the term.
    const int beside = position + direction;
    // A deleted model has no term to step to; asking the project would tell
    // the user that it does not exist.
    if (beside < 1 || beside > restriction->Size() || in.GetModelNumber() <= 0 ||
        project->GetModelIndex(in.GetModelNumber()) < 0)
      return false;
    const CString name = restriction->GetName(beside, 1);
    const int index = ProjectUtilities::GetXTermIndex(*project, in.GetModelNumber(), name);
    // A name the model lacks would store -1, the default term: no step.
    if (index < 1) return false;
    out = in;
    out.SetNumber(static_cast<Number>(index));
    return true;
  }
  const ModelHold model = ModelOf(*project, in);
  if (model.Get() == nullptr || model->GetXTerms() == nullptr) return false;
  // A lag series counts the unlagged mothers of the model's lagged terms,
  // in both directions, so that its number names the same term.
  std::unique_ptr<ColumnTerms> mothers;
  TermValue value;
  value.terms = model->GetXTerms();
  if (in.GetProjectVector()->GetType() == ProjectVector::FLag) {
    mothers = value.terms->GetLaggedColumnTermMothers();
    if (!mothers) return false;
    value.terms = mothers.get();
  }
  value.current = in.GetNumber(project);
  const std::int64_t next = NeighbourTerm(*project, value, restriction, direction);
  if (next == 0) return false;
  out = in;
  out.SetNumber(static_cast<Number>(next));
  return true;
}

// A term step on the series' Y term, or on the Y variable of a
// contribution series.
bool StepYTerm(NCProject* project, const ProjectVectorData& in, ProjectVectorData& out,
               const ColumnIDs* restriction, int direction) {
  if (project == nullptr) return false;
  const int numberType = seriesdetail::NumberTypeOf(in);
  const bool number = numberType == ProjectVector::YVariableInBatch || numberType == ProjectVector::YVariable;
  if (!number && !in.IsYVarContribution()) return false;
  const ModelHold model = ModelOf(*project, in);
  TermValue value;
  value.terms = seriesdetail::YTermsOf(model.Get());
  if (value.terms == nullptr) return false;
  value.current = number ? static_cast<std::int64_t>(in.GetNumber(project)) : in.GetYVar(project);
  const std::int64_t next = NeighbourTerm(*project, value, restriction, direction);
  if (next == 0) return false;
  out = in;
  if (number)
    out.SetNumber(static_cast<Number>(next));
  else
    out.SetYVar(static_cast<int>(next));
  return true;
}

// The item numbers of the data a series of number type 1 runs over, in
// their order; false when there are none to step through.
bool ItemNumbers(NCProject& project, const ProjectVectorData& in, bool variables, Numbers& ids) {
  const ProjectVector* type = in.GetProjectVector();
  const int dataType = type->GetDataType();
  if ((dataType & ProjectVector::DataSet) != 0) {
    const DataSetHold dataSet(static_cast<const NCProject&>(project).GetDataSet(in.GetDataSet()));
    if (dataSet.Get() == nullptr) return false;
    const Numbers* numbers = variables ? dataSet->GetVarIDs() : dataSet->GetObsIDs();
    if (numbers == nullptr) return false;
    ids = *numbers;
    return true;
  }
  if ((dataType & ProjectVector::PredictionSet) != 0) {
    const std::unique_ptr<PredSetManipulator> editor(project.GetPredSetManipulator(false));
    const NCPredSet* set = editor ? editor->GetPredSet() : nullptr;
    if (set == nullptr) return false;
    const Numbers* numbers = variables ? set->GetVarIDs() : set->GetObsIDs();
    if (numbers == nullptr) return false;
    ids = *numbers;
    return true;
  }
  if (variables) return false;
  const int model = in.GetModelNumber();
  // A deleted model has nothing to step through; the project would tell
  // the user it does not exist when asked for its predictions.
  if (model <= 0 || project.GetModelIndex(model) < 0) return false;
  if (type->GetObsPredType() == ProjectVector::Predicted) {
    const PredictionsHold predictions(static_cast<const NCProject&>(project).GetPredictions(model, true));
    if (predictions.Get() == nullptr || predictions->GetObsIDs() == nullptr) return false;
    ids = *predictions->GetObsIDs();
    return true;
  }
  const ModelHold held(pvdetail::LoadModel(project, model));
  if (held.Get() == nullptr || held->GetObsIDs() == nullptr) return false;
  ids = *held->GetObsIDs();
  return true;
}

// Steps the stored number (not resolved: a default number is no item of
// the list) to its neighbour among the data's numbers.
bool StepItem(NCProject* project, const ProjectVectorData& in, ProjectVectorData& out, bool variables,
              int direction) {
  if (project == nullptr || seriesdetail::NumberTypeOf(in) != ProjectVector::ItemNumber) return false;
  Numbers ids;
  if (!ItemNumbers(*project, in, variables, ids)) return false;
  const unsigned long stored = in.GetNumber(nullptr);
  int at = 0;
  for (int i = 1; i <= ids.Size() && at == 0; ++i)
    if (ids[i] == stored) at = i;
  if (at == 0) return false;
  const int beside = at + direction;
  if (beside < 1 || beside > ids.Size()) return false;
  out = in;
  out.SetNumber(static_cast<Number>(ids[beside]));
  return true;
}

// The reference series of a subtracting transformation follow the
// component step: the subtracted series, and for a division the divisor
// too, which moves only together with the subtracted one.
template <typename ComponentStep>
void StepTransformation(SelectDataSeriesData& selection, const ComponentStep& step) {
  TransformationData transformation(selection.GetTransformationData());
  const TransformationData::TransformationType type = transformation.GetTransformationType();
  if (type != TransformationData::SubtractVector && type != TransformationData::SubtractAndDivideVector) return;
  if (!step(transformation.GetSubtractVector())) return;
  if (type == TransformationData::SubtractAndDivideVector && !step(transformation.GetDivideVector())) return;
  selection.SetTransformationData(transformation);
}

}  // namespace

// ---------------------------------------------------------------- components

SelectNextComponent::SelectNextComponent(ProjectVector::ComponentType type, bool onXAxis, int maximum)
    : type(type), onXAxis(onXAxis), maximum(maximum) {}

bool SelectNextComponent::NextComponent(const NCProject* project, ProjectVectorData& series) const {
  const ProjectVector* seriesType = series.GetProjectVector();
  if (seriesType == nullptr || (type & seriesType->GetComponentType()) == 0) return false;
  const int max = maximum == -1 ? series.GetMaxComponents(project, type) : maximum;
  const int current = series.GetComponent(type, true);
  if (current < max) {
    series.SetComponent(type, current + 1);
    return true;
  }
  // Past the last component comes "the last component" (-1), which a
  // series already stored as -1 has: it then does not change.
  if (current == max && type != ProjectVector::OSCComponent && series.GetComponent(type, false) != -1) {
    series.SetComponent(-1);
    return true;
  }
  return false;
}

void SelectNextComponent::operator()(SelectDataSeriesData* selection) const {
  if (selection == nullptr) return;
  const NCProject* project = selection->GetProject();
  const auto step = [&](ProjectVectorData& data) { return NextComponent(project, data); };
  StepTargets(*selection, onXAxis, false, !onXAxis, [&](const ProjectVectorData&, ProjectVectorData& out) {
    return step(out);
  });
  StepTransformation(*selection, step);
}

SelectPrevComponent::SelectPrevComponent(ProjectVector::ComponentType type, bool onXAxis, int minimum, int maximum)
    : type(type), onXAxis(onXAxis), minimum(minimum), maximum(maximum) {}

bool SelectPrevComponent::PrevComponent(const NCProject* project, ProjectVectorData& series) const {
  const ProjectVector* seriesType = series.GetProjectVector();
  if (seriesType == nullptr || (type & seriesType->GetComponentType()) == 0) return false;
  const int min = minimum == -1 ? seriesType->GetFirstComponent() : minimum;
  const int stored = series.GetComponent(type, false);
  if (stored > min) {
    series.SetComponent(series.GetComponent(type, true) - 1);
    return true;
  }
  if (stored == -1) {
    series.SetComponent(type, maximum == -1 ? series.GetMaxComponents(project, type) : maximum);
    return true;
  }
  return false;
}

void SelectPrevComponent::operator()(SelectDataSeriesData* selection) const {
  if (selection == nullptr) return;
  const NCProject* project = selection->GetProject();
  const auto step = [&](ProjectVectorData& data) { return PrevComponent(project, data); };
  StepTargets(*selection, onXAxis, false, !onXAxis, [&](const ProjectVectorData&, ProjectVectorData& out) {
    return step(out);
  });
  StepTransformation(*selection, step);
}

// ---------------------------------------------------------------- X terms

SelectNextXVar::SelectNextXVar(CheckType check, const ColumnIDs* restriction, int position)
    : check(check), restriction(restriction), position(position) {}

bool SelectNextXVar::SelectNext(NCProject* project, const ProjectVectorData& in, ProjectVectorData& out) const {
  return StepXTerm(project, in, out, restriction, position, 1);
}

void SelectNextXVar::operator()(SelectDataSeriesData* selection) const {
  if (selection == nullptr) return;
  NCProject* project = selection->GetProject();
  StepTargets(*selection, (check & CheckXAxis) != 0, (check & CheckYAxis) != 0, (check & CheckSeries) != 0,
              [&](const ProjectVectorData& in, ProjectVectorData& out) { return SelectNext(project, in, out); });
}

SelectPrevXVar::SelectPrevXVar(CheckType check, const ColumnIDs* restriction, int position)
    : check(check), restriction(restriction), position(position) {}

bool SelectPrevXVar::SelectPrev(NCProject* project, const ProjectVectorData& in, ProjectVectorData& out) const {
  return StepXTerm(project, in, out, restriction, position, -1);
}

void SelectPrevXVar::operator()(SelectDataSeriesData* selection) const {
  if (selection == nullptr) return;
  NCProject* project = selection->GetProject();
  // The Y axis steps back as it steps forward.
  StepTargets(*selection, (check & CheckXAxis) != 0, (check & CheckYAxis) != 0, (check & CheckSeries) != 0,
              [&](const ProjectVectorData& in, ProjectVectorData& out) { return SelectPrev(project, in, out); });
}

// ---------------------------------------------------------------- Y terms

SelectNextYVar::SelectNextYVar(CheckType check, const ColumnIDs* restriction)
    : check(check), restriction(restriction) {}

bool SelectNextYVar::SelectNext(NCProject* project, const ProjectVectorData& in, ProjectVectorData& out) const {
  return StepYTerm(project, in, out, restriction, 1);
}

void SelectNextYVar::operator()(SelectDataSeriesData* selection) const {
  if (selection == nullptr) return;
  NCProject* project = selection->GetProject();
  StepTargets(*selection, (check & CheckXAxis) != 0, false, (check & CheckSeries) != 0,
              [&](const ProjectVectorData& in, ProjectVectorData& out) { return SelectNext(project, in, out); });
}

SelectPrevYVar::SelectPrevYVar(CheckType check, const ColumnIDs* restriction)
    : check(check), restriction(restriction) {}

bool SelectPrevYVar::SelectPrev(NCProject* project, const ProjectVectorData& in, ProjectVectorData& out) const {
  return StepYTerm(project, in, out, restriction, -1);
}

void SelectPrevYVar::operator()(SelectDataSeriesData* selection) const {
  if (selection == nullptr) return;
  NCProject* project = selection->GetProject();
  StepTargets(*selection, (check & CheckXAxis) != 0, false, (check & CheckSeries) != 0,
              [&](const ProjectVectorData& in, ProjectVectorData& out) { return SelectPrev(project, in, out); });
}

// ---------------------------------------------------------------- variables and observations

bool SelectNextVariable::SelectNext(NCProject* project, const ProjectVectorData& in, ProjectVectorData& out) const {
  return StepItem(project, in, out, true, 1);
}

void SelectNextVariable::operator()(SelectDataSeriesData* selection) const {
  if (selection == nullptr) return;
  NCProject* project = selection->GetProject();
  StepTargets(*selection, onXAxis, false, !onXAxis,
              [&](const ProjectVectorData& in, ProjectVectorData& out) { return SelectNext(project, in, out); });
}

bool SelectPrevVariable::SelectPrev(NCProject* project, const ProjectVectorData& in, ProjectVectorData& out) const {
  return StepItem(project, in, out, true, -1);
}

void SelectPrevVariable::operator()(SelectDataSeriesData* selection) const {
  if (selection == nullptr) return;
  NCProject* project = selection->GetProject();
  StepTargets(*selection, onXAxis, false, !onXAxis,
              [&](const ProjectVectorData& in, ProjectVectorData& out) { return SelectPrev(project, in, out); });
}

bool SelectNextObservation::SelectNext(NCProject* project, const ProjectVectorData& in,
                                       ProjectVectorData& out) const {
  return StepItem(project, in, out, false, 1);
}

void SelectNextObservation::operator()(SelectDataSeriesData* selection) const {
  if (selection == nullptr) return;
  NCProject* project = selection->GetProject();
  StepTargets(*selection, onXAxis, false, !onXAxis,
              [&](const ProjectVectorData& in, ProjectVectorData& out) { return SelectNext(project, in, out); });
}

bool SelectPrevObservation::SelectPrev(NCProject* project, const ProjectVectorData& in,
                                       ProjectVectorData& out) const {
  return StepItem(project, in, out, false, -1);
}

void SelectPrevObservation::operator()(SelectDataSeriesData* selection) const {
  if (selection == nullptr) return;
  NCProject* project = selection->GetProject();
  StepTargets(*selection, onXAxis, false, !onXAxis,
              [&](const ProjectVectorData& in, ProjectVectorData& out) { return SelectPrev(project, in, out); });
}

}  // namespace DataSeriesUtilities
