/*
 * Keeps the state of one plot or list in memory and answers questions about it: which requests it
 * shows, which project item a plotted point stands for, and what colouring, labels, sorting, error
 * bars or 3D view apply. Requests sit in Groups, and most rules look at group 0, whose first
 * series decides the kind of plot by its name. The data sources in Predictions drive the label
 * lists, which UpdateLabelSelections and ResetLabelSelections fill and IsPointInSelection reads
 * through GetProjectIndex. Project and model are fetched from the current document at every call
 * rather than stored, so answers follow the active model.
 */
#include "app/dataseries/OzDataSeries.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/document/OzmiraDoc.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "app/projectdata/OzProjectData.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/dataset/NCDataSet.h"
#include "model/projection/ProjectionModel.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"

namespace {

// A null request stays null, so an axis that was absent is still absent in the copy and keeps
// meaning the point number.
std::shared_ptr<OzProjectData> CloneOf(const std::shared_ptr<OzProjectData>& request) {
  return request ? std::shared_ptr<OzProjectData>(request->Clone()) : nullptr;
}

bool NamedNum(const OzProjectData* request) { return request != nullptr && request->GetName() == "Num"; }
// A missing axis and an explicit "Num" request both mean the point number, and most axis tests
// here treat them alike. IsLinePlot is stricter and uses NamedNum, which is false for null.
bool AbsentOrNum(const OzProjectData* request) { return request == nullptr || NamedNum(request); }
// Null matches no name, so callers can pass the result of GetSeries(0, 0) without testing it
// first.
bool NameIs(const OzProjectData* request, std::initializer_list<const char*> names) {
  if (request == nullptr) return false;
  const CString name = request->GetName();
  for (const char* candidate : names)
    if (name == candidate) return true;
  return false;
}

}  // namespace

DataSeriesGroup::DataSeriesGroup(const DataSeriesGroup& other)
    : Visible(other.Visible), XAxisSeries(CloneOf(other.XAxisSeries)), Axis3DSeries(CloneOf(other.Axis3DSeries)) {
  // The requests are cloned because they are changed in place, for example when ConvertTo3DScatter
  // swaps components; sharing them would change the other plot too.
  for (const auto& series : other.Series) Series.push_back(CloneOf(series));
}

DataSeriesGroup& DataSeriesGroup::operator=(const DataSeriesGroup& other) {
  if (this == &other) return *this;
  // The clones are made before anything in this group changes, so an exception while cloning
  // leaves it as it was. The old requests end up in the temporary and are released with it.
  DataSeriesGroup copy(other);
  Series.swap(copy.Series);
  Visible.swap(copy.Visible);
  XAxisSeries.swap(copy.XAxisSeries);
  Axis3DSeries.swap(copy.Axis3DSeries);
  return *this;
}

DataSeriesGroup::~DataSeriesGroup() = default;

// A new series starts with the workset, source 0, as its one data source. The view kind is stored
// twice, the second time as the kind from before a histogram.
OzDataSeries::OzDataSeries(int viewKind, void* owner)
    : Predictions{0}, ViewType(viewKind), ViewTypeBeforeHistogram(viewKind),
      Configuration(std::make_unique<TemplateConfiguration>()), Owner(owner) {
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  // Without a document the default configuration and label choices stay in place.
  if (document == nullptr) return;
  *Configuration = document->GetTemplateConfiguration();
  // A new plot cuts its labels as the document does (the report's label
  // dialog sets these). The column stays the program's default: that reads
  // the document's column whenever it is asked, so a later pick in the
  // report's label control still reaches the plot.
  const auto choice = [](const LabelSettings& s) { return LabelChoice{s.startCharacter, s.maximumLength, -1}; };
  VariableLabelChoice = choice(document->GetVariableLabelSettings());
  ObservationLabelChoice = choice(document->GetObservationLabelSettings());
}

// The copy gets its own requests and its own configuration, but no owner: whoever makes the copy
// must not expect GetOwner to lead back to the original's view. A member added to the class must
// be added to this list as well, or copies silently fall back to its default.
OzDataSeries::OzDataSeries(const OzDataSeries& other)
    : Groups(other.Groups), Predictions(other.Predictions), ShowCUSUM(other.ShowCUSUM), ShowLimits(other.ShowLimits),
      ShowErrorBars(other.ShowErrorBars), SortData(other.SortData), SortBy(other.SortBy),
      CalculateHistogram(other.CalculateHistogram), MakeNormalProbabilityPlot(other.MakeNormalProbabilityPlot),
      VariableLabelChoice(other.VariableLabelChoice), ObservationLabelChoice(other.ObservationLabelChoice),
      Legend(other.Legend), ViewType(other.ViewType), ViewTypeBeforeHistogram(other.ViewTypeBeforeHistogram),
      SortOrder(other.SortOrder), SelectedVariables(other.SelectedVariables),
      SelectedObservations(other.SelectedObservations), SelectedVariableLabels(other.SelectedVariableLabels),
      SelectedObservationLabels(other.SelectedObservationLabels), ColorBy(other.ColorBy),
      ReverseXAxis(other.ReverseXAxis), Configuration(std::make_unique<TemplateConfiguration>(*other.Configuration)),
      Owner(nullptr) {}

OzDataSeries::~OzDataSeries() = default;

OzmiraProject* OzDataSeries::SeriesProject() const {
  // Without a first series the flag passed is false, the same as for a series not tied to the
  // connected project.
  const OzProjectData* first = GetSeries(0, 0);
  return GetCurrentProject(first != nullptr && first->mbConnectedProject);
}

int OzDataSeries::GetModelNumber() const {
  OzmiraProject* project = SeriesProject();
  return project != nullptr ? project->GetActiveModelNumber() : 0;
}

// Index 0 and up picks a series of group 0, -1 its X axis and -2 its 3D axis. The result is -1 for
// any other index, for a missing request and for one that does not use a first component.
int OzDataSeries::GetComponent(int index) const {
  const OzProjectData* request = index >= 0 ? GetSeries(0, index)
                                 : index == -1 ? GetXAxisSeries(0)
                                 : index == -2 ? GetAxis3DSeries(0)
                                               : nullptr;
  if (request == nullptr || !(request->miRequiredSettings & OzProjectData::UsesComponent1)) return -1;
  return request->miComponent1;
}

bool OzDataSeries::GetModelName(CString& out) const {
  // The two data set vectors are named after the data set rather than a model; with model 3
  // active, other series give "M3". An empty series also takes the model form, since NameIs is
  // false for null.
  const OzProjectData* first = GetSeries(0, 0);
  if (NameIs(first, {"ObsDS", "VarDS"}))
    out = "DS1";
  else
    out.Format("M%d", GetModelNumber());
  return true;
}

void OzDataSeries::GetLongTitle(CString& out) const {
  // Cleared first, so that every early return leaves an empty title. The parts come in the order X
  // axis, 3D axis, value series: a "p" series on component 3 with no X axis and a 3D axis on
  // component 2 gives "Loadings Num vs. Comp[2] vs. Comp[3]" before finishing, if ResolveComponent
  // returns those numbers unchanged.
  out = "";
  if (GetSeriesCount(0) != 1) return;
  const OzProjectData* first = GetSeries(0, 0);
  // The loadings of a 3D loadings plot are p, or w*c for a model with Y:
  // either names the three components as the scores do.
  if (!NameIs(first, {"t", "p", "WStarC"})) return;
  const OzProjectData* x = GetXAxisSeries(0);
  const OzProjectData* z = GetAxis3DSeries(0);
  // Both axes are needed for this form; a missing one is shown as the
  // point number.
  out.Format("%s ", first->GetName() == "t" ? "Scores" : "Loadings");
  if (AbsentOrNum(x))
    out += "Num vs. ";
  else
    out.AppendFormat("Comp[%d] vs. ", x->ResolveComponent(x->miComponent1));
  // Every part is followed by "vs. " alike, and the title ends with the
  // value series' component, as the 2D plots' titles do.
  if (AbsentOrNum(z))
    out += "Num vs. ";
  else
    out.AppendFormat("Comp[%d] vs. ", z->ResolveComponent(z->miComponent1));
  out.AppendFormat("Comp[%d]", first->ResolveComponent(first->miComponent1));
  // Finished as every title is: colour-by, data sources, level and filter notes.
  out = FinishTitle(out);
}

// The axis titles belong to the plot views' title rules; the series gives
// the short names of what the axes show until those exist.
void OzDataSeries::GetXAxisTitle(CString& out) const {
  const OzProjectData* x = GetXAxisSeries(0);
  out = x != nullptr ? x->GetName() : CString("Num");
}

void OzDataSeries::GetYAxisTitle(CString& out) const {
  const OzProjectData* first = GetSeries(0, 0);
  out = first != nullptr ? first->GetName() : CString();
}

void OzDataSeries::GetValueSeriesName(CString& out, int group, int index) const {
  // A 3D axis takes precedence over the series, and index then has no effect.
  const OzProjectData* request = GetAxis3DSeries(group);
  if (request == nullptr) request = GetSeries(group, index);
  out = request != nullptr ? request->GetName() : CString();
}

// The CUSUM rows need the trend names of the limit lines; until they are
// known no series offers them.
void OzDataSeries::AddSeries(OzProjectData* series, int group) {
  if (group < 0) return;
  // Adding to group 2 of an empty series also creates empty groups 0 and 1. DataSeriesGroup
  // declares its own copy constructor and so has no move constructor: when the vector reallocates,
  // the requests are cloned and the old ones destroyed. Pointers obtained earlier from GetSeries
  // or the axis getters must therefore be fetched again after a group is added.
  if (static_cast<int>(Groups.size()) <= group) Groups.resize(group + 1);
  Groups[group].Series.emplace_back(series);
  // Visible runs parallel to Series, entry for entry, so both must grow and be cleared together.
  Groups[group].Visible.push_back(1);
}

void OzDataSeries::ClearGroup(int group) {
  if (group < 0 || group >= GetGroupCount()) return;
  Groups[group].Series.clear();
  Groups[group].Visible.clear();
}

void OzDataSeries::SetXAxisSeries(int group, OzProjectData* series) {
  if (group < 0) return;
  if (static_cast<int>(Groups.size()) <= group) Groups.resize(group + 1);
  // The previous axis request is released here; passing null returns the axis to the point number.
  Groups[group].XAxisSeries.reset(series);
}

void OzDataSeries::SetAxis3DSeries(OzProjectData* series) {
  // The 3D axis belongs to group 0, which is created if there is none yet.
  if (Groups.empty()) Groups.resize(1);
  Groups[0].Axis3DSeries.reset(series);
}

OzProjectData* OzDataSeries::GetSeries(int group, int index) const {
  // Out-of-range positions give null instead of failing, which lets the predicates probe group 0
  // of an empty series. The pointer stays owned by the group.
  if (group < 0 || group >= GetGroupCount()) return nullptr;
  const auto& series = Groups[group].Series;
  if (index < 0 || index >= static_cast<int>(series.size())) return nullptr;
  return series[index].get();
}

OzProjectData* OzDataSeries::GetXAxisSeries(int group) const {
  return group >= 0 && group < GetGroupCount() ? Groups[group].XAxisSeries.get() : nullptr;
}

OzProjectData* OzDataSeries::GetAxis3DSeries(int group) const {
  return group >= 0 && group < GetGroupCount() ? Groups[group].Axis3DSeries.get() : nullptr;
}

int OzDataSeries::GetSeriesCount(int group) const {
  return group >= 0 && group < GetGroupCount() ? static_cast<int>(Groups[group].Series.size()) : 0;
}

bool OzDataSeries::HasSeries() const { return GetSeriesCount(0) > 0; }

bool OzDataSeries::IsSeriesVisible(int index) const {
  if (Groups.empty() || index < 0 || index >= static_cast<int>(Groups[0].Visible.size())) return false;
  // State 2, a failed computation, counts as visible here; 0 alone means hidden. SetSeriesVisible
  // overwrites a 2 with 1 or 0.
  return Groups[0].Visible[index] != 0;
}

void OzDataSeries::SetSeriesVisible(int index, bool visible) {
  if (Groups.empty() || index < 0 || index >= static_cast<int>(Groups[0].Visible.size())) return;
  Groups[0].Visible[index] = visible ? 1 : 0;
}

void OzDataSeries::KeepFirstGroup() {
  if (Groups.size() > 1) Groups.resize(1);
}

void OzDataSeries::KeepOnlyGroup(int group) {
  if (group < 0 || group >= GetGroupCount()) return;
  // The group is taken out before Groups is cleared, since clearing destroys the original. As the
  // type has no move constructor this makes clones, so earlier request pointers into the group
  // become invalid.
  DataSeriesGroup kept = std::move(Groups[group]);
  Groups.clear();
  Groups.push_back(std::move(kept));
}

bool OzDataSeries::HasSeriesOfKind(int kind) const {
  // The first series of a group stands for the whole group; later series are not examined.
  for (const DataSeriesGroup& group : Groups)
    if (!group.Series.empty() && group.Series.front()->miKind == kind) return true;
  return false;
}

void OzDataSeries::SetPredictions(const std::list<int>& predictions) {
  Predictions = predictions;
  // An empty list falls back to the workset, so after this call there is at least one source to
  // loop over.
  if (Predictions.empty()) Predictions.push_back(0);
}

bool OzDataSeries::RemovePredictionSets(const std::list<int>& removed) {
  std::vector<int> entries(Predictions.begin(), Predictions.end());
  // Numbers are taken from the back, so the list must be ascending: removing a higher set first
  // leaves the lower numbers valid. With sources 0, 1, 2, 3 and sets 1 and 3 removed, 3 goes first
  // and leaves 0, 1, 2; then 1 goes and 2 becomes 1, leaving 0, 1. Taking 1 first would turn 3
  // into 2 before it could be matched.
  for (auto number = removed.rbegin(); number != removed.rend(); ++number) {
    std::vector<int> next;
    for (int entry : entries) {
      if (entry == *number) continue;
      next.push_back(entry > *number ? entry - 1 : entry);
    }
    entries.swap(next);
  }
  Predictions.assign(entries.begin(), entries.end());
  return Predictions.size() > 1;
}

// The list replaces any earlier one for that source. Its order matters, because GetProjectIndex
// reads entry n as the item behind point n.
void OzDataSeries::SetSelection(int source, bool variables, const std::list<int>& numbers) {
  (variables ? SelectedVariables : SelectedObservations)[source] = numbers;
}

// Translates a 1-based plotted point into a project number in three steps whose order matters:
// sort order, then the saved selection, then for variables the shift to the model's numbering.
// With sort order 3, 1, 2 and selection 5, 8, 9, point 1 becomes 3 and then 9; for a Y variable in
// a model with 4 X terms it ends as 13. A point outside the sort order or selection gives -1.
int OzDataSeries::GetProjectIndex(int point, int source, int group, bool variables) const {
  if (SortOrder.Size() > 0) {
    if (point < 1 || point > SortOrder.Size()) return -1;
    point = SortOrder[point];
  }
  const SourceLists& lists = variables ? SelectedVariables : SelectedObservations;
  const auto found = lists.find(source);
  if (found != lists.end()) {
    if (point < 1 || point > static_cast<int>(found->second.size())) return -1;
    point = *std::next(found->second.begin(), point - 1);
  }
  // Observation numbers need no further step; the rest applies to variables.
  if (!variables) return point;
  const OzProjectData* first = GetSeries(group, 0);
  if (first == nullptr) return point;
  OzmiraProject* project = SeriesProject();
  std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  if (first->meVectorType == VECT_Y_VAR) {
    // Y variables are numbered after all X terms of the model, so they are shifted by the X count.
    // Without a model the number stays unshifted.
    if (model) point += CountTerms(model->GetXVariables());
  } else if (first->GetName() == "VarAvg" && static_cast<int>(first->mIndexes1.size()) >= point && point >= 1) {
    point = first->mIndexes1[point - 1];
  } else if (NameIs(first, {"XObs", "XObsPS"}) && model) {
    // The first number returned for the term is used; if there is none, the point stays as it is.
    const std::vector<int> sources = model->GetXTermNames(point, true);
    if (!sources.empty()) point = sources.front();
  }
  return point;
}

// labelColumn is both input and output: it holds the column in use on entry and is replaced by the
// column whose list contains the point. It is left alone when the result is false.
bool OzDataSeries::IsPointInSelection(int point, int source, int group, bool variables, int& labelColumn) const {
  const LabelLists& labels = variables ? SelectedVariableLabels : SelectedObservationLabels;
  bool anyList = false;
  for (const auto& column : labels)
    for (const auto& list : column.second)
      if (!list.second.empty()) anyList = true;
  // With no saved list at all, every point is labelled as long as a column above 0 is in use.
  if (!anyList) return labelColumn > 0;
  const int index = GetProjectIndex(point, source, group, variables);
  // The map is ordered by column, so if a point were listed under several columns the lowest one
  // from 1 up would win.
  for (const auto& column : labels) {
    if (column.first < 1) continue;
    const auto list = column.second.find(source);
    if (list == column.second.end()) continue;
    if (std::find(list->second.begin(), list->second.end(), index) != list->second.end()) {
      labelColumn = column.first;
      return true;
    }
  }
  return false;
}

void OzDataSeries::UpdateLabelSelections(bool variables) {
  // Kind 2 is required for variables and kind 1 for observations; a plot without such a leading
  // series keeps its lists untouched.
  if (!HasSeriesOfKind(variables ? 2 : 1)) return;
  OzmiraProject* project = GetCurrentProject(false);
  if (project == nullptr) return;
  // The flag is inverted because GetLabelColumn asks for observations, not variables. It reads the
  // column just picked, so the choice must be stored before this method is called.
  const int column = GetLabelColumn(!variables);
  SelectedItems& marks = project->GetMarkedItems();
  const int model = GetModelNumber();
  std::shared_ptr<OzmiraModel> active = project->GetActiveModel();
  const int variableCount =
      active ? CountTerms(active->GetXVariables()) + CountTerms(active->GetYVariables()) : 0;
  LabelLists& labels = variables ? SelectedVariableLabels : SelectedObservationLabels;
  const auto fill = [&](int source) {
    std::list<int>& list = labels[column][source];
    list.clear();
    const int n = variables ? variableCount : ObservationCount(source);
    for (int i = 1; i <= n; ++i) list.push_back(i);
  };
  // Takes the marked items out of every column's list for the source before adding them to the
  // picked column, so a marked item is listed under one column alone. With 1, 2, 3, 4 under column
  // 1, column 2 picked and 2, 3 marked, column 1 keeps 1, 4 and column 2 gets 2, 3.
  const auto move = [&](int source, const std::set<int>& marked) {
    for (auto& entry : labels) {
      auto list = entry.second.find(source);
      if (list == entry.second.end()) continue;
      list->second.remove_if([&](int item) { return marked.count(item) > 0; });
    }
    std::list<int>& target = labels[column][source];
    target.insert(target.end(), marked.begin(), marked.end());
    // Sorting has to come first, since unique drops adjacent duplicates only.
    target.sort();
    target.unique();
  };
  bool anyObservations = false;
  for (const auto& perModel : marks.PrimaryMarks)
    for (const auto& perSource : perModel.second)
      if (!perSource.second.empty()) anyObservations = true;
  bool anyVariables = false;
  for (const auto& perModel : marks.MarkedVariables)
    if (!perModel.second.empty()) anyVariables = true;
  // With nothing marked in any model, the picked column applies to every item and earlier per-item
  // choices are dropped.
  if (!anyObservations && !anyVariables) {
    labels.clear();
    // For observations and column 0 the lists stay empty, which makes IsPointInSelection go by the
    // column it is given.
    if (!variables && column == 0) return;
    for (int source : Predictions) fill(source);
    return;
  }
  const auto modelMarks = marks.PrimaryMarks.find(model);
  bool modelHasObservations = false;
  if (modelMarks != marks.PrimaryMarks.end())
    for (const auto& perSource : modelMarks->second)
      if (!perSource.second.empty()) modelHasObservations = true;
  if (!variables) {
    if (modelMarks == marks.PrimaryMarks.end()) return;
    // The sources come from the marks themselves here, not from Predictions, so lists are also
    // kept for sources not currently shown.
    for (const auto& perSource : modelMarks->second)
      if (!perSource.second.empty()) move(perSource.first, perSource.second);
    return;
  }
  const auto found = marks.MarkedVariables.find(model);
  const std::set<int> marked = found != marks.MarkedVariables.end() ? found->second : std::set<int>();
  if (modelHasObservations) {
    for (int source : Predictions) move(source, marked);
  } else if (!HasSeriesOfKind(1) || anyObservations) {
    labels.clear();
    for (int source : Predictions) fill(source);
  } else {
    for (int source : Predictions) labels[column][source].sort();
  }
}

bool OzDataSeries::IsLinePlot() const {
  bool answer = ViewType == Line || (ShowCUSUM && (ViewType == Default || ViewType == NotSet));
  if (ViewType != Default || Groups.empty()) return answer;
  // For the default view, each group must have an explicit "Num" X axis and the points must not be
  // coloured; an absent axis is not enough.
  for (const DataSeriesGroup& group : Groups)
    if (!NamedNum(group.XAxisSeries.get()) || IsColoredBy()) return false;
  return true;
}

bool OzDataSeries::IsColorByApplicable() const {
  if (ViewType == Column || ViewType == List || !HasSeries()) return false;
  const OzProjectData* first = GetSeries(0, 0);
  if (std::strstr(first->GetName(), "Batch") != nullptr) return false;
  // The points of a histogram are no longer single observations, so there is nothing to colour one
  // by one.
  if (CalculateHistogram && IsSingleVectorPlot()) return false;
  if (CanShowCUSUM() && ShowCUSUM) return false;
  if (MakeNormalProbabilityPlot) return false;
  // Colouring needs a series of kind 1; "XObs" is admitted by name whatever its kind.
  return first->miKind == 1 || first->GetName() == "XObs";
}

int OzDataSeries::GetColorBy() const {
  // The plot's own setting wins over the template and is returned even where colouring does not
  // apply. IsColoredBy therefore tests both conditions, and callers that need to know whether
  // colours are shown should ask it.
  if (ColorBy != 0) return ColorBy;
  if (!IsColorByApplicable()) return -1;
  const int type = Configuration->colorBy.type;
  if (type == 0) return -1;
  if (type != 4) return Configuration->colorBy.index;
  OzmiraProject* project = GetCurrentProject(false);
  if (project == nullptr) return -1;
  // The number just past all variables and observation identifier columns: with 10 variables and 3
  // identifier columns it is 14. It shifts when either count changes, so it is computed afresh on
  // each call.
  return project->GetNumVariables() + static_cast<int>(project->GetObservationIDLabels().size()) + 1;
}

bool OzDataSeries::IsColoredBy() const { return IsColorByApplicable() && GetColorBy() > 0; }

int OzDataSeries::GetLabelColumn(bool observations) const {
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  const OzProjectData* first = GetSeries(0, 0);
  OzmiraProject* project = GetCurrentProject(first != nullptr && first->mbConnectedProject);
  // Unlike the neighbouring methods, which return a neutral value, this one throws without a
  // project; callers must have checked for one or handle the exception.
  if (project == nullptr) throw Exception(CString());
  if (observations) {
    const int column = ObservationLabelChoice.Column;
    // The upper bound is inclusive because 0 is a valid choice in addition to columns 1 to the
    // count. The stored -1, or a column beyond the current identifiers, falls through to the
    // document's default.
    if (column >= 0 && column <= static_cast<int>(project->GetObservationIDLabels().size())) return column;
    return OzmiraDoc::GetObservationLabelIndex(document);
  }
  const int column = VariableLabelChoice.Column;
  if (column >= 0 && column <= static_cast<int>(project->GetVariableIDLabels().size())) return column;
  // Profile plots show variables along the X axis, so the document's X axis label comes before its
  // general variable label; -1 means it is not set.
  if (IsVariableProfilePlot() && document != nullptr && document->GetXAxisLabel() != -1)
    return document->GetXAxisLabel();
  return OzmiraDoc::GetVariableLabelIndex(document);
}

bool OzDataSeries::UsesDefaultLabel(bool observations) const {
  OzmiraProject* project = GetCurrentProject(false);
  const int count = project == nullptr ? 0
                    : observations    ? static_cast<int>(project->GetObservationIDLabels().size())
                                      : static_cast<int>(project->GetVariableIDLabels().size());
  const int column = observations ? ObservationLabelChoice.Column : VariableLabelChoice.Column;
  // The same range test as in GetLabelColumn, so a stored column that no longer exists counts as
  // the default. The two must be changed together.
  if (column >= 0 && column <= count) return false;
  if (!observations && IsVariableProfilePlot()) return false;
  return true;
}

int OzDataSeries::ObservationCount(int source) const {
  OzmiraProject* project = GetCurrentProject(false);
  if (project == nullptr || project->GetProject() == nullptr) return 0;
  if (source == 0) {
    std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
    return model ? model->GetNumObservations() : 0;
  }
  NCProject* nc = project->GetProject();
  // Source n is first translated into the project's data set number; a result of 0 or less means
  // there is no such set and gives a count of 0.
  const int number = nc->GetDataSetNumber(source);
  NCDataSet* dataSet = number > 0 ? nc->GetDataSet(number) : nullptr;
  if (dataSet == nullptr) return 0;
  const int count = dataSet->SizeObservations();
  // The use of the data set is given back once its size has been read, so dataSet must not be
  // touched after this line.
  dataSet->DecrementUseCount();
  return count;
}

void OzDataSeries::ResetLabelSelections(bool observations) {
  LabelLists& labels = observations ? SelectedObservationLabels : SelectedVariableLabels;
  labels.clear();
  // A column picked for this plot leaves the lists empty, and IsPointInSelection then answers from
  // the column alone. For the default label, the loop below lists all items of every source under
  // the default column.
  if (!UsesDefaultLabel(observations)) return;
  const int column = GetLabelColumn(observations);
  OzmiraProject* project = GetCurrentProject(false);
  std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  for (int source : Predictions) {
    int n = 0;
    if (observations)
      n = ObservationCount(source);
    else if (model)
      n = CountTerms(model->GetXVariables()) + CountTerms(model->GetYVariables());
    std::list<int>& list = labels[column][source];
    list.clear();
    for (int i = 1; i <= n; ++i) list.push_back(i);
  }
}

bool OzDataSeries::IsSingleVectorPlot() const {
  if (GetGroupCount() != 1 || GetSeriesCount(0) != 1) return false;
  // The series can be dereferenced because the count was checked first. A request that still needs
  // a single index does not count as one vector.
  return !GetSeries(0, 0)->NeedsSingleIndex() && AbsentOrNum(GetXAxisSeries(0)) && GetAxis3DSeries(0) == nullptr;
}

bool OzDataSeries::IsPlottedAgainstNum() const {
  // Looser than IsSingleVectorPlot: several series and groups are allowed, and the axes of group 0
  // alone are examined.
  return HasSeries() && AbsentOrNum(GetXAxisSeries(0)) && GetAxis3DSeries(0) == nullptr;
}

bool OzDataSeries::IsVariableProfilePlot() const {
  if (GetGroupCount() != 1 || !HasSeries()) return false;
  if (!AbsentOrNum(GetXAxisSeries(0)) || GetAxis3DSeries(0) != nullptr) return false;
  return NameIs(GetSeries(0, 0), {"ContScores", "ContDModX", "CoeffCS", "p", "XObs", "ObsDS"});
}

bool OzDataSeries::IsObservedVsPredictedPlot() const {
  if (GetGroupCount() != 1 || GetSeriesCount(0) != 1) return false;
  const OzProjectData* x = GetXAxisSeries(0);
  if (x == nullptr || GetAxis3DSeries(0) != nullptr) return false;
  const CString y = GetSeries(0, 0)->GetName(), xName = x->GetName();
  // Either vector may be on either axis.
  return (y == "YPred" && xName == "YVar") || (y == "YVar" && xName == "YPred");
}

bool OzDataSeries::CanSortData() const {
  if (!HasSeries() || (IsSingleVectorPlot() && CalculateHistogram)) return false;
  const CString first = GetSeries(0, 0)->GetName();
  // R2V/Q2V plots show one value per variable and component in fixed order.
  if (std::strncmp(first, "R2V", 3) == 0 || std::strncmp(first, "Q2V", 3) == 0 || first == "YVarRes") return false;
  const OzProjectData* x = GetXAxisSeries(0);
  // Columns and lists accept an X axis of kind 0 as well as none, and may have several groups. The
  // other views below need one group plotted against the point number, and a 3D scatter also needs
  // "Num" as its 3D axis if it has one.
  if (ViewType == Column || ViewType == List) return x == nullptr || x->miKind == 0;
  if (GetGroupCount() != 1) return false;
  if (x != nullptr && !NamedNum(x)) return false;
  const OzProjectData* z = GetAxis3DSeries(0);
  if (ViewType == Scatter3D && z != nullptr) return NamedNum(z);
  return true;
}

bool OzDataSeries::CanShowErrorBars() const {
  return IsSingleVectorPlot() && !CalculateHistogram && ViewType != List &&
         HasConfidenceIntervals(GetSeries(0, 0)->GetName());
}

std::unique_ptr<ProjectData> OzDataSeries::GetErrorBars(const ProjectData& groupData) const {
  if (!IsSingleVectorPlot()) return nullptr;
  const OzProjectData* first = GetSeries(0, 0);
  const CString name = first->GetName();
  if (!HasConfidenceIntervals(name)) return nullptr;
  // The limits are a result vector of their own, named by adding "CI": "VIP" asks for "VIPCI". An
  // unknown name gives null and so no bars.
  std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create((std::string(static_cast<const char*>(name)) + "CI").c_str()));
  if (!request) return nullptr;
  // The settings must be copied before the values are computed, so that the limits belong to the
  // same component and model as the plotted series.
  request->CopySettings(*first);
  std::unique_ptr<ProjectData> values = request->GetData();
  // Reduced to the columns of the group's table, so that items left out of the plot get no bars.
  return values ? values->UseOnly(groupData.GetColumnIDs()) : nullptr;
}

bool OzDataSeries::CanViewAs3DScatter() const {
  const OzProjectData* first = GetSeries(0, 0);
  const OzProjectData* x = GetXAxisSeries(0);
  if (first == nullptr || x == nullptr || x->GetName() != first->GetName()) return false;
  const std::uint32_t r = first->miRequiredSettings;
  // Each pair demands the first bit without the second. ConvertTo3DScatter repeats the test and
  // varies miComponent1 for 0x001 and miIndex1 for 0x010, so the two methods must agree.
  return ((r & 0x001) && !(r & 0x002)) || ((r & 0x010) && !(r & 0x020));
}

bool OzDataSeries::ConvertTo3DScatter() {
  // Set before any check, so a false result leaves a flat scatter. A true result adds the 3D axis
  // but does not set the view to Scatter3D; that is up to the caller.
  ViewType = Scatter;
  OzProjectData* y = GetSeries(0, 0);
  OzProjectData* x = GetXAxisSeries(0);
  if (y == nullptr || x == nullptr || x->GetName() != y->GetName()) return false;
  const std::uint32_t r = y->miRequiredSettings;
  std::unique_ptr<OzProjectData> third;
  const auto num = [&]() {
    std::unique_ptr<OzProjectData> made(OzProjectDataRegistry::Instance().Create("Num"));
    if (made) made->mbConnectedProject = y->mbConnectedProject;
    return made;
  };
  if ((r & 0x001) && !(r & 0x002)) {
    OzmiraProject* project = SeriesProject();
    std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
    // Looks for the lowest component that neither axis uses: axes on 2 and 3 give 1, on 1 and 3
    // give 2. Axes on 1 and 2 give 3 if the model has more than two components; otherwise 0 stays
    // and the point number becomes the third axis.
    int component = 0;
    if (y->miComponent1 != 1 && x->miComponent1 != 1)
      component = 1;
    else if (y->miComponent1 != 2 && x->miComponent1 != 2)
      component = 2;
    else if (model && model->GetNumComponents() > 2)
      component = 3;
    if (component > 0) {
      third.reset(y->Clone());
      third->miComponent1 = component;
    } else {
      third = num();
    }
  } else if ((r & 0x010) && !(r & 0x020)) {
    third.reset(y->Clone());
    // The same choice among 1, 2 and 3 for an index, but without knowing whether that index
    // exists.
    third->miIndex1 = (y->miIndex1 != 1 && x->miIndex1 != 1) ? 1 : (y->miIndex1 != 2 && x->miIndex1 != 2) ? 2 : 3;
    std::unique_ptr<ProjectData> trial;
    // Computing the values is the test of whether the chosen index exists. An exception or an
    // empty result switches to the point number, so the exception is deliberately not passed on.
    try {
      trial = third->GetData();
    } catch (const Exception&) {
    }
    if (!trial) third = num();
  } else {
    return false;
  }
  if (!third) return false;
  // Group 0 exists at this point, so nothing is resized and y stays valid for the swap below. The
  // axis receives its own clone, while third is released on return.
  SetAxis3DSeries(third->Clone());
  OzProjectData* z = GetAxis3DSeries(0);
  // Keeps the lower component on the value series: with y on 3, x on 1 and the third axis on 2, y
  // becomes 2 and the third axis 3. A "Num" axis has no component to compare, and an index clone
  // has the same component as y, so neither is swapped.
  if (!NamedNum(z) && y->miComponent1 > z->miComponent1) std::swap(y->miComponent1, z->miComponent1);
  return true;
}

int CountTerms(const std::vector<std::vector<CString>>& names) {
  // The first row is enough, as it holds one name per term; an empty table counts as 0.
  return names.empty() ? 0 : static_cast<int>(names.front().size());
}

CString ApplyLabelLimit(const CString& label, const LabelChoice& limit) {
  if (limit.LimitStart == 1 && limit.LimitLength == -1) return label;
  const std::string text(static_cast<const char*>(label));
  // A label too short to reach the start position is shown from its beginning instead of
  // vanishing. With start 3 and length 2, "ABCDEF" gives "CD" while "AB" stays "AB". This also
  // keeps the offset below within the text, as substr throws for a start beyond the end.
  if (static_cast<int>(text.size()) < limit.LimitStart)
    return CString(limit.LimitLength < 0 ? text.c_str() : text.substr(0, limit.LimitLength).c_str());
  const std::size_t start = static_cast<std::size_t>(std::max(limit.LimitStart, 1) - 1);
  return CString(limit.LimitLength < 0 ? text.substr(start).c_str()
                                       : text.substr(start, static_cast<std::size_t>(limit.LimitLength)).c_str());
}

CString GetYVariableName(OzmiraModel& model, int n) {
  const auto& names = model.GetYVariables();
  // n is 1-based within the Y block, not the shifted number GetProjectIndex returns. Out of range
  // gives an empty name.
  if (n < 1 || n > CountTerms(names)) return CString();
  return names.front()[n - 1];
}

CString GetPredictionSetVectorName(const CString& name) {
  const std::string text(static_cast<const char*>(name));
  // A name that already carries "PS" after its first character is returned unchanged, so applying
  // this twice does no harm: "t" becomes "tPS" and stays so.
  if (text.size() > 1 && text.find("PS", 1) != std::string::npos) return name;
  // For these two the marker goes before "cv", so they must be handled ahead of the general suffix
  // at the end.
  if (text == "YPredcv") return "YPredPScv";
  if (text == "tcv") return "tPScv";
  if (text == "RMSEE" || text == "RMSEP") return "RMSEP";
  if (text == "DModX") return "DModXPS+";
  if (text == "ObsDS") return "ObsDS";
  return CString((text + "PS").c_str());
}

bool HasConfidenceIntervals(const CString& name) {
  // GetErrorBars adds "CI" to these names, so a name added here needs a registered request of that
  // form to show bars.
  return name == "VIP" || name == "CoeffCS" || name == "p" || name == "WStar" || name == "WStarC";
}

const char* ViewKindName(int kind) {
  // The order must match the values of OzDataSeries::ViewKind, since the kind is used directly as
  // the index. Values outside 0 to 7 give "NotSet".
  static const char* const names[] = {"Scatter", "Line", "Default", "Column", "List", "Scatter3D", "Scatter2D",
                                      "NotSet"};
  return kind >= 0 && kind <= 7 ? names[kind] : "NotSet";
}
