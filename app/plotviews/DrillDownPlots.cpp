/*
 * Builds the contribution, trend and average plots that start from marked points, and opens them.
 * Each Make function reads the marks of the active view's project, copies them into one or more
 * data requests and puts these into a new series; it returns null when there is nothing to plot
 * and lets an Exception carry the reason when the plot is not possible. The Show functions pass
 * that series to DrillDownOpen, which turns null into "no window". At load time the Show functions
 * are also registered as openers, so contribution plots can be started from elsewhere without
 * calling this code directly.
 */
#include "app/plotviews/DrillDownPlots.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/core/Lingo.h"
#include "app/dataseries/ContributionPlots.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/document/OzmiraDoc.h"
#include "app/plotviews/MarksInView.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "app/projectdata/OzProjectData.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/predictive/PredictiveModel.h"
#include "numeric/containers/NCDataMatrix.h"
#include "model/opls/NCOPLSModel.h"
#include "platform/window/CWnd.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"
#include "workset/spec/ColumnTerm.h"

namespace {

// The result is never null, so callers fill it in without a test. They own it until they pass it
// to a series; code that can still leave early keeps it in a unique_ptr.
OzProjectData* DrillDownRequest(const char* name) {
  OzProjectData* request = OzProjectDataRegistry::Instance().Create(name);
  if (request == nullptr) throw Exception(CString("The series \"") + name + "\" is not known.");
  return request;
}

// Compares whole names with case. A match makes the score contribution refer to a Y variable: it
// sets the request's variable index and its "CoeffCS" type.
bool DrillDownIsYType(const CString& name) {
  static const char* const names[] = {"YVar", "YPred", "YVarPS", "YPredPS", "BatchObsVSTimeMat",
                                      "BatchObsVSTimeMatPS"};
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// The project a series' requests read: the connected project when its
// first vector asks for it.
OzmiraProject* DrillDownBoundProject(const OzProjectData* first) {
  return GetCurrentProject(first != nullptr && first->mbConnectedProject);
}

// A batch-evolution vector of a batch project: its marks belong to phase
// models and travel as (tag, time) pairs.
bool DrillDownIsBatchCase(const OzProjectData* first) {
  if (first == nullptr || (first->miRequiredSettings & OzProjectData::UsesAligned) == 0) return false;
  OzmiraProject* project = DrillDownBoundProject(first);
  NCProject* nc = project != nullptr ? project->GetProject() : nullptr;
  return nc != nullptr && (nc->IsBatchProject() || nc->IsUpperLevel());
}

// Returns -1 without a document, the same value the label choices use for "no column chosen".
int DocumentDefaultLabelColumn(bool observations) {
  OzmiraDoc* document = GetCurrentDocument(false);
  if (document == nullptr) return -1;
  return observations ? document->GetObservationLabelSettings().idColumn
                      : document->GetVariableLabelSettings().idColumn;
}

// A new line, column or default plot against the point number, owned by
// the holder it is opened from.
std::unique_ptr<OzDataSeries> DrillDownSeries(int kind, OzDataSeriesHolder* holder) {
  auto series = std::make_unique<OzDataSeries>(kind, holder);
  series->SetXAxisSeries(0, DrillDownRequest("Num"));
  return series;
}

// Column 1 is a last resort: it is used when neither the series nor the document has chosen a
// column, so a choice made by the user is kept.
void DrillDownDefaultVariableLabels(OzDataSeries& series) {
  if (series.VariableLabelChoice.Column == -1 && DocumentDefaultLabelColumn(false) == -1)
    series.VariableLabelChoice.Column = 1;
}

// Drops zero and negative marks. As the input is a set, the result is ascending and free of
// duplicates: {-1, 0, 3, 7} becomes {3, 7}.
std::vector<int> DrillDownPositive(const std::set<int>& marks) {
  std::vector<int> out;
  for (int m : marks)
    if (m > 0) out.push_back(m);
  return out;
}

// The pointer refers to the project's own marks and is not to be deleted. It is null when the
// active view has no project.
SelectedItems* DrillDownMarks() {
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  return project != nullptr ? &project->GetMarkedItems() : nullptr;
}

// A null series gives a null window, which is how "nothing to plot" reaches the callers. Otherwise
// release() hands the series over to the plot info, so it must not be used here afterwards.
CWnd* DrillDownOpen(std::unique_ptr<OzDataSeries> series, const char* title, OzDataSeriesHolder* holder) {
  if (!series) return nullptr;
  return OpenPlotView(new OzmiraPlotInfo(series.release()), title, holder);
}

// The dataset variable behind column `position` of a variable-wise table:
// the first mother of its term, or the variable itself for a dataset column.
unsigned long DrillDownMotherVariable(const ColumnIDs& columns, int position) {
  if (const ColumnTerm* term = columns.GetColumnTerm(position)) return term->GetMotherVariable(1);
  return columns.GetColumnID(position);
}

// Contributions of a connected batch-level project resolved to the
// observation level: the marked batches (red, else blue) of source t and the
// batch-level variables behind the marked bars, which the aligned request
// turns into the observation-level contributions of each batch at the
// variable's maturity and score. A variable without a maturity in its third
// identifier (a condition, a duration, a phase summary) has no such source.
void DrillDownResolveMarks(const OzDataSeries& series, SelectedItems& marks, int t, OzProjectData& request) {
  // The caller must have checked that this first vector exists. The data is read through a clone,
  // which leaves the source plot's own request alone.
  const OzProjectData* first = series.GetSeries(0, 0);
  std::unique_ptr<OzProjectData> reader(first->Clone());
  const std::unique_ptr<ProjectData> values = reader->GetData();
  // Leaving here keeps both index lists empty, and the caller then makes no plot.
  if (!values) return;
  int model = 0;
  const std::set<int> positions = marks.GetMarkedVariables(model);
  // This refers into values, which must therefore live until the last lookup.
  const ColumnIDs& columns = values->GetColumnIDs();
  // The request holds the variables' unique IDs in int entries, bit for bit.
  std::vector<unsigned long> mothers;
  for (int p : positions)
    if (p >= 1 && p <= columns.Size()) mothers.push_back(DrillDownMotherVariable(columns, p));
  std::vector<int> variables;
  // Going through 32 unsigned bits keeps large IDs intact: 3000000000 is stored as -1294967296 and
  // gives the same ID when cast back the same way.
  for (unsigned long id : mothers) variables.push_back(static_cast<int>(static_cast<std::uint32_t>(id)));
  // The test looks at the first variable. A variable that cannot be looked up, for want of a
  // project or an entry, ends in the same message as one whose identifier is -99.
  if (!mothers.empty()) {
    OzmiraProject* connected = DrillDownBoundProject(first);
    NCProject* nc = connected != nullptr ? connected->GetProject() : nullptr;
    const NCVariables* all = nc != nullptr ? nc->GetVariables() : nullptr;
    const VariableInfo* v = all != nullptr ? (*all)[mothers.front()] : nullptr;
    if (v == nullptr || v->GetUserFloatID(3) == -99.0f)
      throw Exception("Batch level contributions can only be resolved to observation level contribution when the "
                      "source of the variable is a score.");
  }
  model = 0;
  // Blue marks are used only when no positive red mark is left, so the two groups are never mixed.
  request.mIndexes1 = DrillDownPositive(marks.GetMarkedObservations(t, model));
  if (request.mIndexes1.empty()) {
    model = 0;
    request.mIndexes1 = DrillDownPositive(marks.GetSecondaryMarkedObservations(t, model));
  }
  request.mIndexes2 = variables;
}

// The marked points of a batch-evolution plot as the contribution requests
// take them: pairs of the batch line's mark tag and the point's time (the
// bits of a float in an int).
std::vector<int> DrillDownBatchPairs(const OzDataSeries& series, int phaseModel, int tag,
                                     const std::set<int>& marked) {
  // The list always has an even length. Tag 2 with the times 1.5 and 3.0 gives {2, 1069547520, 2,
  // 1077936128}, where the second and fourth entries are the float bits. A negative tag means that
  // no batch line is marked and gives an empty list.
  std::vector<int> pairs;
  if (tag < 0 || marked.empty()) return pairs;
  const OzProjectData* phase = nullptr;
  // Takes the first group whose first vector belongs to the phase model. If no group matches, the
  // vector of group 0 is used, and the times are still looked up for phaseModel.
  for (int g = 0; g < series.GetGroupCount() && phase == nullptr; ++g) {
    const OzProjectData* request = series.GetSeries(g, 0);
    if (request != nullptr && request->miPhaseNumber == phaseModel) phase = request;
  }
  if (phase == nullptr) phase = series.GetSeries(0, 0);
  if (phase == nullptr) return pairs;
  for (float time : BatchMarkTimes(*phase, phaseModel, marked)) {
    pairs.push_back(tag);
    pairs.push_back(std::bit_cast<int>(time));
  }
  return pairs;
}

}  // namespace

// Translates marks into times in one of two ways. In an aligned plot a mark is a column number and
// the time is that column's value; otherwise it is a row of the phase model's Y matrix and the
// time stands in the first Y column. Marks outside the table are skipped, so the result can be
// shorter than the set, and it follows the ascending order of the marks.
std::vector<float> BatchMarkTimes(const OzProjectData& phase, int phaseModel, const std::set<int>& marked) {
  std::vector<float> times;
  if (phase.mbAligned) {
    std::unique_ptr<OzProjectData> reader(phase.Clone());
    const std::unique_ptr<ProjectData> values = reader->GetData();
    if (!values) return times;
    const ColumnIDs& columns = values->GetColumnIDs();
    for (int m : marked)
      if (m >= 1 && m <= values->SizeColumns()) times.push_back(columns.GetFloatValue(m, -1));
  } else {
    OzmiraProject* project = DrillDownBoundProject(&phase);
    NCProject* nc = project != nullptr ? project->GetProject() : nullptr;
    ProjectionModel* model = nc != nullptr ? nc->GetModel(phaseModel) : nullptr;
    // The cast also copes with a null model, so a missing project, a missing model and a model of
    // another type all end with no times.
    auto* predictive = dynamic_cast<PredictiveModel*>(model);
    if (predictive != nullptr) {
      // Rows and columns count from 1, hence the inclusive upper bound and column 1 below.
      const NCDataMatrix<float> y = predictive->GetYVariables(true, true);
      for (int m : marked)
        if (m >= 1 && m <= y.SizeRows() && y.SizeColumns() >= 1) times.push_back(y[m][1]);
    }
    // Gives back the use of the model that GetModel took. It depends on model and not on
    // predictive, so a model of another type is released as well; an early return added above
    // would have to do the same.
    if (model != nullptr) model->DecrementUseCount();
  }
  return times;
}

// Finds the one data source whose marks a plot will use, or -1 when there is none or the user
// cancels. A plot can show several sources with marks, in which case the user is asked; a list has
// just one. Calling this with a series can therefore open a dialog.
int SelectContributionSource(const OzDataSeries* series) {
  SelectedItems* marks = DrillDownMarks();
  if (marks == nullptr) return -1;
  if (series == nullptr) {
    if (!marks->HasAnyMarkedObservations()) return -1;
    const ActiveListKind list = GetActiveListKind();
    const std::string type = list.type;
    if (type == "Dataset") return marks->HasMarkedObservations(0) ? 0 : -1;
    if (type == "PredictionList") return marks->HasMarkedObservations(list.predictionSet) ? list.predictionSet : -1;
    return -1;
  }
  std::vector<int> candidates;
  if (series->HasSeriesOfKind(1)) {
    // Works on a copy, because source 0 is added when the series names no predictions and the
    // series itself must not change.
    std::list<int> sources = series->Predictions;
    if (sources.empty()) sources.push_back(0);
    // Keeps sources that have marks, each once and in the order of the series. For Predictions {0,
    // 2, 2} with marks in source 2 alone, the result is {2} and no dialog is needed; with marks in
    // 0 as well it is {0, 2} and the user must choose.
    for (int source : sources)
      if (marks->HasMarkedObservations(source) &&
          std::find(candidates.begin(), candidates.end(), source) == candidates.end())
        candidates.push_back(source);
  }
  if (candidates.empty()) return -1;
  if (candidates.size() == 1) return candidates.front();
  // Not null here, as the marks above were taken from the same project.
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  std::vector<std::string> names;
  // The names are in the same order as the candidates, so the chosen index fits both lists. The
  // name of source 0 is looked up under 1.
  for (int source : candidates)
    names.emplace_back(static_cast<const char*>(project->GetDataSetName(source == 0 ? 1 : source, false)));
  int chosen = 0;
  if (OvSingleSelectItemDialog("Select Source",
                               "You have selected observations from different trainingset and/or predictionset. All "
                               "observations must belong to the same data source. Select which one to use in your "
                               "contribution plot.",
                               "Available Sources", names, &chosen, false) != IDOK)
    return -1;
  // Guards the index below in case the dialog is confirmed without a valid choice.
  if (chosen < 0 || chosen >= static_cast<int>(candidates.size())) return -1;
  return candidates[static_cast<size_t>(chosen)];
}

// Fills one ContScores request in three steps: the marks, the components and the loading type. The
// marks come from one of three branches: resolved batch-level marks, (tag, time) pairs of a batch
// plot, or plain observation numbers. With towardsAverage the blue marks are ignored in the last
// two, and one index list stays empty.
std::unique_ptr<OzDataSeries> MakeScoreContributionSeries(const OzDataSeries* series, bool towardsAverage,
                                                          OzDataSeriesHolder* holder, bool resolve) {
  if (series == nullptr) return nullptr;
  const OzProjectData* first = series->GetSeries(0, 0);
  if (first == nullptr) return nullptr;
  const int source = SelectContributionSource(series);
  // Resolving does not depend on this source, as it uses the first prediction source of the
  // series; so -1 ends only the other cases.
  if (!resolve && source < 0) return nullptr;
  SelectedItems* marks = DrillDownMarks();
  if (marks == nullptr) return nullptr;
  const bool batch = DrillDownIsBatchCase(first);
  // Batch marks can only be passed on together with their batch's tag, so without one there is
  // nothing to request.
  if (batch && marks->PrimaryMarkTag == -1) return nullptr;

  std::unique_ptr<OzDataSeries> out = DrillDownSeries(OzDataSeries::Default, holder);
  DrillDownDefaultVariableLabels(*out);
  std::unique_ptr<OzProjectData> request(DrillDownRequest("ContScores"));
  const std::list<int> sourcePredictions = series->Predictions.empty() ? std::list<int>{0} : series->Predictions;
  if (resolve) {
    DrillDownResolveMarks(*series, *marks, sourcePredictions.front(), *request);
  } else if (batch) {
    // Batch models are one per phase: the marks are the phase model's.
    const int phase = marks->GetFirstMarkedModel();
    const int r = series->Predictions.empty() ? 0 : series->Predictions.front();
    int model = phase;
    request->mIndexes1 =
        DrillDownBatchPairs(*series, phase, marks->PrimaryMarkTag, marks->GetMarkedObservations(r, model));
    if (!towardsAverage) {
      model = phase;
      request->mIndexes2 = DrillDownBatchPairs(*series, phase, marks->SecondaryMarkTag,
                                               marks->GetSecondaryMarkedObservations(r, model));
    }
    // These two settings belong to the pairs above: they name the phase model and flag that the
    // index lists hold pairs from a batch plot. The flag also affects the choice of mType further
    // down.
    request->miPhaseNumber = phase;
    request->mbFromBatchPlot = true;
  } else {
    int model = 0;
    // The lists are filled the other way round from the batch branch: red marks 3 and 5 with blue
    // mark 8 give mIndexes2 = {3, 5} and mIndexes1 = {8}.
    request->mIndexes2 = DrillDownPositive(marks->GetMarkedObservations(source, model));
    if (!towardsAverage) {
      model = 0;
      request->mIndexes1 = DrillDownPositive(marks->GetSecondaryMarkedObservations(source, model));
    }
  }
  // One filled list is enough, since a comparison with the average has only one group.
  if (request->mIndexes1.empty() && request->mIndexes2.empty()) return nullptr;

  const CString name = first->GetName();
  const bool yType = DrillDownIsYType(name);
  // For Y types the index is at least 1, so an unset -1 becomes 1; the other types always get -1.
  request->miIndex1 = yType ? std::max(first->miIndex1, 1) : -1;
  request->mbAligned = resolve;

  OzmiraProject* bound = DrillDownBoundProject(first);
  const std::shared_ptr<OzmiraModel> active = bound != nullptr ? bound->GetActiveModel() : nullptr;
  ProjectionModel* fitted = active != nullptr ? active->GetModel() : nullptr;
  std::vector<int> components;
  // Tells whether a vector uses its first or second component setting. It accepts null, because a
  // plot may lack an X or third axis vector.
  const auto sets = [](const OzProjectData* r, bool second) {
    return r != nullptr && (r->miRequiredSettings & (second ? OzProjectData::UsesComponent2
                                                           : OzProjectData::UsesComponent1)) != 0;
  };
  // This plot covers a range of components, and all of them are listed. An end of -1 stands for
  // the model's component count: with 4 components, 2 and -1 give 2, 3, 4. The ends may come in
  // either order, hence the swap.
  if (name.CompareNoCase("T2Range") == 0) {
    const int all = OzmiraModelUtilities::GetComponents(fitted);
    int a = first->miComponent1 == -1 ? all : first->miComponent1;
    int b = first->miComponent2 == -1 ? all : first->miComponent2;
    if (a > b) std::swap(a, b);
    for (int c = a; c <= b; ++c) components.push_back(c);
  } else if (!resolve) {
    // Collects the components shown on the axes. A plot of component 2 against component 1 pushes
    // 2 and then 1, and sorting gives {1, 2}. A first vector without a component contributes -1.
    components.push_back(sets(first, false) ? first->miComponent1 : -1);
    const OzProjectData* x = series->GetXAxisSeries(0);
    const OzProjectData* z = series->GetAxis3DSeries(0);
    // The second component comes from the first vector itself if it uses one. Only otherwise is
    // the X axis asked, and not for Y types.
    if (sets(first, true)) components.push_back(first->miComponent2);
    else if (!yType && sets(x, false)) components.push_back(x->miComponent1);
    if (sets(z, false)) components.push_back(z->miComponent1);
    std::sort(components.begin(), components.end());
  }
  request->mComponents = components;
  request->mbConnectedProject = first->mbConnectedProject;

  // Contributions exist for the predictive components only.
  int predictive = -1;
  // The qualified call runs the base class's GetComponents even if the O2PLS model overrides it.
  // For other model types, or no model, predictive stays -1 and nothing is limited.
  if (const auto* o2pls = dynamic_cast<const NCO2PLSModel*>(fitted))
    predictive = o2pls->ProjectionModel::GetComponents();
  else if (const auto* opls = dynamic_cast<const NCOPLSModel*>(fitted)) predictive = opls->SizePredictiveComponents();
  // With one predictive component, the list {1, 2} is refused because of the 2. An entry of -1
  // always passes.
  if (predictive >= 0)
    for (int c : components)
      if (c > predictive) throw Exception("Score contribution plots do not support orthogonal components.");

  if (yType) request->mType = "CoeffCS";
  else {
    // "w*" needs a model with at least one Y variable, and marks that are neither resolved nor
    // from a batch plot. In the remaining cases "p" is used.
    const bool hasY = active != nullptr && !active->GetYVariables().empty() &&
                      !active->GetYVariables().front().empty();
    request->mType = hasY && !resolve && !request->mbFromBatchPlot ? "w*" : "p";
  }
  // From here on the series owns the request and the local pointer is null, so all settings must
  // be made above this line.
  out->AddSeries(request.release(), 0);
  // Resolved contributions keep the sources of the plot they come from.
  if (resolve) out->SetPredictions(sourcePredictions);
  else out->SetPredictions({source});
  return out;
}

// Unlike the score contribution, this uses the red marks alone and a single component, and it has
// no resolved form. Blue marks have no effect.
std::unique_ptr<OzDataSeries> MakeDModXContributionSeries(const OzDataSeries* series, OzDataSeriesHolder* holder) {
  if (series == nullptr) return nullptr;
  const OzProjectData* first = series->GetSeries(0, 0);
  if (first == nullptr) return nullptr;
  const int source = SelectContributionSource(series);
  if (source < 0) return nullptr;
  SelectedItems* marks = DrillDownMarks();
  if (marks == nullptr) return nullptr;
  const bool batch = DrillDownIsBatchCase(first);
  if (batch && marks->PrimaryMarkTag == -1) return nullptr;

  std::unique_ptr<OzDataSeries> out = DrillDownSeries(OzDataSeries::Default, holder);
  DrillDownDefaultVariableLabels(*out);
  // Takes over the label column of the source plot, so that the observations carry the same labels
  // in both.
  if (out->ObservationLabelChoice.Column == -1) {
    try {
      out->ObservationLabelChoice.Column = series->GetLabelColumn(true);
    } catch (const Exception&) {
      // Without a document the program's default label stays.
    }
  }
  std::unique_ptr<OzProjectData> request(DrillDownRequest("ContDModX"));
  if (batch) {
    const int phase = marks->GetFirstMarkedModel();
    int model = phase;
    request->mIndexes1 =
        DrillDownBatchPairs(*series, phase, marks->PrimaryMarkTag, marks->GetMarkedObservations(source, model));
    request->mbFromBatchPlot = true;
    // Marks may exist and still give no pair, for instance when none of them falls inside the
    // phase's table; an empty request must not be opened.
    if (request->mIndexes1.empty()) return nullptr;
  } else {
    int model = 0;
    request->mIndexes1 = DrillDownPositive(marks->GetMarkedObservations(source, model));
  }
  request->miIndex1 = -1;
  request->miComponent1 = first->miComponent1;
  request->mbConnectedProject = first->mbConnectedProject;
  // Must follow the assignment of miComponent1, which it resolves. A component that resolves to 0
  // gets "None".
  request->mType = request->ResolveComponent(request->miComponent1) != 0 ? "RXCum" : "None";
  out->AddSeries(request.release(), 0);
  out->SetPredictions({source});
  return out;
}

// Accepts a null series, in which case the source comes from the active list. One request carries
// all marked observations, whereas the variable trend adds one request per variable.
std::unique_ptr<OzDataSeries> MakeObservationTrendSeries(const OzDataSeries* series, OzDataSeriesHolder* holder) {
  const int source = SelectContributionSource(series);
  if (source < 0) return nullptr;
  SelectedItems* marks = DrillDownMarks();
  if (marks == nullptr) return nullptr;
  std::unique_ptr<OzDataSeries> out = DrillDownSeries(OzDataSeries::Line, holder);
  std::unique_ptr<OzProjectData> request(DrillDownRequest("XObs"));
  int model = 0;
  // The source is set twice, here for the request and below for the series, and the two must
  // agree.
  request->miPredictionSet = source;
  request->mIndexes1 = DrillDownPositive(marks->GetMarkedObservations(source, model));
  out->AddSeries(request.release(), 0);
  out->ColorBy = -1;
  out->SetPredictions({source});
  return out;
}

// Makes a control chart for an aligned plot and an ordinary trend otherwise. The title is written
// only after the marks have been checked, so the caller must give it a value beforehand.
std::unique_ptr<OzDataSeries> MakeVariableTrendSeries(const OzDataSeries* series, OzDataSeriesHolder* holder,
                                                      const char*& title) {
  SelectedItems* marks = DrillDownMarks();
  if (marks == nullptr || !marks->HasMarkedVariables()) return nullptr;
  int model = 0;
  const std::set<int> positions = marks->GetMarkedVariables(model);
  const OzProjectData* first = series != nullptr ? series->GetSeries(0, 0) : nullptr;
  std::list<int> predictions = series != nullptr ? series->Predictions : std::list<int>();
  // Keeps the list from being empty, as both kinds of plot pass it on.
  if (predictions.empty()) predictions.push_back(0);

  if (first != nullptr && first->mbAligned && (first->miRequiredSettings & OzProjectData::UsesAligned) != 0) {
    title = "Variable Trend Control Chart";
    std::unique_ptr<OzDataSeries> out = DrillDownSeries(OzDataSeries::Line, holder);
    // The control chart shows one variable, the one with the lowest marked position.
    const int position = positions.empty() ? 1 : *positions.begin();
    OzmiraProject* project = GetCurrentProject(false);
    const std::shared_ptr<OzmiraModel> active = project != nullptr ? project->GetActiveModel() : nullptr;
    const int phase = active != nullptr ? active->GetPhaseNumber() : 0;
    // Adds two requests for the same variable and phase that differ in mIndexes1. If the source
    // plot's list starts with 4, they hold {4} and {0}; if that list is empty, both hold {0}.
    for (int k = 0; k < 2; ++k) {
      OzProjectData* request = DrillDownRequest("BatchVariable");
      request->miIndex1 = position;
      request->mIndexes2 = {phase};
      request->mIndexes1 = {k == 0 && !first->mIndexes1.empty() ? first->mIndexes1.front() : 0};
      out->AddSeries(request, 0);
    }
    out->SetPredictions(predictions);
    return out;
  }

  title = "Variable Trend";
  // The new requests must read the same project as the plot or list the marks come from, because
  // the positions are counted in that project's active model.
  const bool connected = first != nullptr ? first->mbConnectedProject : GetActiveListKind().connectedProject;
  OzmiraProject* project = GetCurrentProject(connected);
  const std::shared_ptr<OzmiraModel> active = project != nullptr ? project->GetActiveModel() : nullptr;
  const int xCount = active != nullptr ? CountTerms(active->GetXVariables()) : 0;
  std::unique_ptr<OzDataSeries> out = DrillDownSeries(OzDataSeries::Line, holder);
  for (int p : positions) {
    // Positions run through the X variables and on into the Y variables. With 5 X variables,
    // position 5 becomes XVar 5 and position 7 becomes YVar 2.
    const bool x = p <= xCount;
    OzProjectData* request = DrillDownRequest(x ? "XVar" : "YVar");
    request->miIndex1 = x ? p : p - xCount;
    request->mbConnectedProject = connected;
    out->AddSeries(request, 0);
  }
  out->ColorBy = -1;
  out->SetPredictions(predictions);
  return out;
}

std::unique_ptr<OzDataSeries> MakeVariableAverageSeries() {
  SelectedItems* marks = DrillDownMarks();
  if (marks == nullptr || !marks->HasMarkedVariables()) return nullptr;
  int model = 0;
  const std::set<int> positions = marks->GetMarkedVariables(model);
  // The series is made without a holder; ShowVariableAverage passes the active one when it opens
  // the window.
  std::unique_ptr<OzDataSeries> out = DrillDownSeries(OzDataSeries::Column, nullptr);
  std::unique_ptr<OzProjectData> request(DrillDownRequest("VarAvg"));
  request->mIndexes1.assign(positions.begin(), positions.end());
  out->AddSeries(request.release(), 0);
  // Here column 1 is used without asking the document for its default, unlike in the contribution
  // plots.
  if (out->VariableLabelChoice.Column == -1) out->VariableLabelChoice.Column = 1;
  return out;
}

CWnd* ShowScoreContribution(const OzDataSeries* series, bool towardsAverage, OzDataSeriesHolder* holder,
                            bool resolve) {
  return DrillDownOpen(MakeScoreContributionSeries(series, towardsAverage, holder, resolve), "Score Contribution",
                       holder);
}

CWnd* ShowDModXContribution(const OzDataSeries* series, OzDataSeriesHolder* holder) {
  return DrillDownOpen(MakeDModXContributionSeries(series, holder), "DModX Contribution", holder);
}

CWnd* ShowObservationTrend(const OzDataSeries* series, OzDataSeriesHolder* holder) {
  // Kept in a variable so that the text lives until the window has been opened.
  const CString title = ExpandLingo("$(Observation;Pl)");
  return DrillDownOpen(MakeObservationTrendSeries(series, holder), title, holder);
}

CWnd* ShowVariableTrend(const OzDataSeries* series, OzDataSeriesHolder* holder) {
  const char* title = "Variable Trend";
  // Made in a statement of its own because it changes title. Inside the call below, the order in
  // which arguments are evaluated is not fixed, and the old title could be passed.
  std::unique_ptr<OzDataSeries> made = MakeVariableTrendSeries(series, holder, title);
  return DrillDownOpen(std::move(made), title, holder);
}

CWnd* ShowVariableAverage() {
  OzDataSeriesHolder* source = GetActiveDataSeriesHolder();
  return DrillDownOpen(MakeVariableAverageSeries(), "Variable Average", source);
}

// Wraps the Show functions so that they report success as a bool: true means a window was opened,
// false that there was nothing to plot or the user cancelled. Exceptions are not caught here and
// reach whoever calls the opener.
void InstallDrillDownPlots() {
  ContributionPlotOpeners openers;
  openers.dmodxContribution = [](OzDataSeries* s, OzDataSeriesHolder* h) {
    return ShowDModXContribution(s, h) != nullptr;
  };
  openers.observationLines = [](OzDataSeries* s, OzDataSeriesHolder* h) {
    return ShowObservationTrend(s, h) != nullptr;
  };
  openers.scoreContribution = [](OzDataSeries* s, bool average, OzDataSeriesHolder* h, bool resolve) {
    return ShowScoreContribution(s, average, h, resolve) != nullptr;
  };
  openers.variableTrend = [](OzDataSeries* s, OzDataSeriesHolder* h) { return ShowVariableTrend(s, h) != nullptr; };
  InstallContributionPlotOpeners(openers);
}

namespace {
// The dispatcher of the data series knows these plots from load time on.
const bool kDrillDownPlotsInstalled = [] {
  // Runs while global objects are being set up, before the application starts. It must therefore
  // do no more than register the functions; documents and projects are first touched when an
  // opener is called.
  InstallDrillDownPlots();
  return true;
}();
}  // namespace
