#include "app/taskpane/settings/PlotTaskPane.h"

#include <string>

#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/PlotSections.h"
#include "app/lists/DatasetListInterface.h"
#include "app/lists/DescriptiveStatisticsListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/lists/PredictionsetListInterface.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/project/FilteredProjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "app/plottasks/SeriesChoices.h"
#include "app/core/CurrentDocument.h"
#include "app/core/Lingo.h"
#include "app/report/ReportPlaceholderSearch.h"
#include "app/report/ReportView.h"
#include "app/document/OzmiraDoc.h"
#include "app/templates/ProjectSettings.h"
#include "app/taskpane/CustomActions.h"
#include "utilities/files/OvPath.h"
#include "platform/window/CDocument.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"

namespace {

bool PaneUsesComponent(const OzProjectData* request) {
  return request && (request->miRequiredSettings & OzProjectData::UsesComponent1);
}

// A request that takes one component, not a pair: the only kind a single
// component combo can set.
bool PaneUsesOneComponent(const OzProjectData* request) {
  return PaneUsesComponent(request) && !(request->miRequiredSettings & OzProjectData::UsesComponent2);
}


// The custom actions of observation plots are those of scores plots, of
// variable plots those of loadings plots.
const char* PaneActionKind(const OzDataSeries& series) {
  if (series.HasSeriesOfKind(1)) return "ScoresPlot";
  if (series.HasSeriesOfKind(2)) return "LoadingsPlot";
  return nullptr;
}

bool PaneAnyDataSeriesWindow() {
  auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  if (!main) return false;
  for (CMDIChildWnd* child : main->GetMDIChildren())
    if (dynamic_cast<OzDataSeriesHolder*>(child->GetDlgItem(AFX_IDW_PANE_FIRST))) return true;
  return false;
}

}  // namespace

HtmlDocument* FindReportDocument(OzmiraDoc* document) {
  if (document == nullptr) return nullptr;
  POSITION position = document->GetFirstViewPosition();
  while (position != nullptr)
    if (auto* report = dynamic_cast<ReportView*>(document->GetNextView(position))) return report->GetHtmlDocument();
  return nullptr;
}

PlotTaskPane::PlotTaskPane() {
  ApplicationSignals& hub = ApplicationSignals::Instance();
  // The window the pane was built for may have closed since: these
  // rebuild for the active window.
  markingConnection_ = hub.MarkingChanged.connect([this](OzDataSeriesHolder*) { UpdateFromActiveView(); });
  datasetConnection_ = hub.DatasetEdited.connect([this] { UpdateFromActiveView(); });
  // The terms of the list boxes' captions follow the model.
  modelConnection_ = hub.ModelChanged.connect([this] { UpdateFromActiveView(); });
  seriesConnection_ = hub.DataSeriesChanged.connect([this](OzDataSeriesHolder* h) { OnDataSeriesChanged(h); });
  viewConnection_ = hub.ViewActivated.connect([this](CView* view) { OnViewActivated(view); });
  ShowNoSettings();
}

PlotTaskPane::~PlotTaskPane() = default;

int PlotTaskColumnGroupOfBox(int id) {
  switch (id) {
    case PlotTaskPrimaryObservationNames: return 0;
    case PlotTaskSecondaryObservationNames: return 1;
    case PlotTaskXVariables: return 3;
    case PlotTaskYVariables: return 5;
    case PlotTaskPredictedYVariables: return 6;
    case PlotTaskClassification: return 7;
    case PlotTaskWavelengthCorrelation: return 9;
    default: return -1;
  }
}

const char* PlotTaskStatisticOfBox(int id) {
  switch (id) {
    case PlotTaskPValues: return "pValues";
    case PlotTaskAverage: return "VarAvg";
    case PlotTaskStdDev: return "StdDev";
    case PlotTaskNonMissingCount: return "N";
    default: return nullptr;
  }
}

void PlotTaskPane::Add(int group, int kind, int id, const char* caption, bool enabled) {
  PlotTaskRow row;
  row.Enabled = enabled;
  row.Group = group;
  row.Kind = kind;
  row.Id = id;
  row.Caption = caption;
  rows_.push_back(row);
}

std::vector<PlotTaskRow> PlotTaskPane::GetRows(int group) const {
  std::vector<PlotTaskRow> rows;
  for (const PlotTaskRow& r : rows_)
    if (r.Group == group) rows.push_back(r);
  return rows;
}

void PlotTaskPane::ShowNoSettings() {
  rows_.clear();
  holder_ = nullptr;
  Add(PlotTaskSettingsGroup, PlotTaskText, 0, "There are no settings to change.");
  if (Rebuilt) Rebuilt();
}

void PlotTaskPane::UpdateFromActiveView() { Update(dynamic_cast<OzDataSeriesHolder*>(GetActiveView())); }

void PlotTaskPane::OnDataSeriesChanged(OzDataSeriesHolder* holder) {
  // A model change refreshes every open window, those behind the front one
  // too: the pane keeps the settings of the window the user looks at.
  CView* active = GetActiveView();
  if (holder != nullptr && active != nullptr && dynamic_cast<OzDataSeriesHolder*>(active) != holder) return;
  Update(holder);
}

void PlotTaskPane::OnViewActivated(CView* view) {
  if (view) {
    Update(dynamic_cast<OzDataSeriesHolder*>(view));
    return;
  }
  // A view was deactivated: keep the pane while another data-series window
  // is left, so that switching windows does not flicker it empty.
  if (!PaneAnyDataSeriesWindow()) ShowNoSettings();
}

void PlotTaskPane::Update(OzDataSeriesHolder* holder) {
  if (Updating) return;
  if (!GetCurrentProject(false)) {
    ShowNoSettings();
    return;
  }
  OzDataSeries* series = holder ? holder->GetDataSeries() : nullptr;
  if (!series || !series->GetSeries(0, 0)) {
    // A list window without a series (a prediction-set list) has settings
    // of its own.
    auto* view = dynamic_cast<OzmiraListView*>(holder);
    OzmiraListInterface* content = view ? view->GetListInterface() : nullptr;
    auto* predictions = dynamic_cast<PredictionsetListInterface*>(content);
    auto* dataset = dynamic_cast<DatasetListInterface*>(content);
    if (!predictions && !dataset) {
      ShowNoSettings();
      return;
    }
    rows_.clear();
    holder_ = holder;
    ++builds_;
    if (predictions)
      BuildPredictionListRows(*predictions);
    else
      BuildDatasetListRows(*dataset);
    if (Rebuilt) Rebuilt();
    return;
  }
  rows_.clear();
  holder_ = holder;
  ++builds_;
  BuildSettingsGroup(holder, *series);
  if (auto* view = dynamic_cast<OzmiraListView*>(holder))
    if (auto* statistics = dynamic_cast<DescriptiveStatisticsListInterface*>(view->GetListInterface()))
      BuildStatisticsListRows(*statistics);
  BuildTasksGroup(*series);
  BuildActionsGroup(*series);
  if (Rebuilt) Rebuilt();
}

void PlotTaskPane::BuildSettingsGroup(OzDataSeriesHolder* holder, OzDataSeries& series) {
  CString title;
  holder->GetTitle(title);
  // An S-plot compares two fixed vectors: its components are not the
  // user's to change.
  const bool components = title.Compare("S-Plot") != 0;
  const OzProjectData* first = series.GetSeries(0, 0);
  if (components && PaneUsesComponent(series.GetXAxisSeries(0))) {
    Add(PlotTaskSettingsGroup, PlotTaskText, 0, "X-Axis: select component:");
    Add(PlotTaskSettingsGroup, PlotTaskCombo, PlotTaskXComponentCombo, "");
  }
  // The 3D plot draws its third-axis series up the Y axis and its value
  // series along Z (its axis titles say so): there each caption names the
  // axis its combo moves, so the rows read X, Y, Z.
  const bool plot3D = series.GetAxis3DSeries(0) != nullptr && dynamic_cast<OzmiraListView*>(holder) == nullptr;
  if (components && PaneUsesOneComponent(series.GetAxis3DSeries(0))) {
    Add(PlotTaskSettingsGroup, PlotTaskText, 0, plot3D ? "Y-Axis: select component:" : "Z-Axis: select component:");
    Add(PlotTaskSettingsGroup, PlotTaskCombo, PlotTaskZComponentCombo, "");
  }
  const CString name = first->GetName();
  // A T2 range spans two components: the first combo sets where it starts,
  // the second where it ends.
  const bool t2Range = name == "T2Range" || name == "BatchT2Range";
  if (components && PaneUsesComponent(first)) {
    Add(PlotTaskSettingsGroup, PlotTaskText, 0,
        t2Range ? "T2 Range 'from' component:" : plot3D ? "Z-Axis: select component:" : "Y-Axis: select component:");
    Add(PlotTaskSettingsGroup, PlotTaskCombo, PlotTaskYComponentCombo, "");
  }
  if (components && t2Range) {
    Add(PlotTaskSettingsGroup, PlotTaskText, 0, "T2 Range 'to' component:");
    Add(PlotTaskSettingsGroup, PlotTaskCombo, PlotTaskT2ToComponentCombo, "");
  }
  // Coefficients and Y residuals are drawn for one Y variable at a time, as
  // is an observed-against-predicted plot.
  // The kind (and caption) the series' settings give the row of index.
  auto sectionKind = [&](int index, CString& caption) {
    PlotSectionContext rowContext;
    rowContext.Holder = holder;
    rowContext.Series = &series;
    int kind = 0;
    GetSectionCaption(rowContext, caption, index, kind);
    return kind;
  };
  CString yVariableCaption;
  if (name == "YVar" || name == "YPred" || sectionKind(3, yVariableCaption) == 3) {
    Add(PlotTaskSettingsGroup, PlotTaskText, 0, "Select Y-Variable:");
    Add(PlotTaskSettingsGroup, PlotTaskCombo, PlotTaskYVariableCombo, "");
  }
  // A 3D plot has no variable list: its third axis already names what it shows.
  if ((name == "XVar" || name == "BatchVIP") && series.GetAxis3DSeries(0) == nullptr) {
    Add(PlotTaskSettingsGroup, PlotTaskText, 0, "Select variables:");
    Add(PlotTaskSettingsGroup, PlotTaskCombo, PlotTaskVariablesCombo, "");
  }
  if (name == "XObs") {
    Add(PlotTaskSettingsGroup, PlotTaskText, 0, ExpandLingo("Select $(Observation;pl):"));
    Add(PlotTaskSettingsGroup, PlotTaskCombo, PlotTaskObservationsCombo, "");
  }
  // A batch series names its phase in Indexes2 and its batches in Indexes1.
  if (!first->mIndexes2.empty() && (first->miRequiredSettings & OzProjectData::UsesIndexes2)) {
    if (!first->mIndexes1.empty() && first->mIndexes1.front() > 0) {
      Add(PlotTaskSettingsGroup, PlotTaskText, 0, "Select batches");
      Add(PlotTaskSettingsGroup, PlotTaskCombo, PlotTaskBatchCombo, "");
      Add(PlotTaskSettingsGroup, PlotTaskCheck, PlotTaskAligned, "Aligned");
    }
    Add(PlotTaskSettingsGroup, PlotTaskText, 0, "Select phases");
    Add(PlotTaskSettingsGroup, PlotTaskCombo, PlotTaskPhaseCombo, "");
  }
  // A batch variable's trajectories show one X variable, chosen here.
  if (name == "BatchVariable") {
    Add(PlotTaskSettingsGroup, PlotTaskText, 0, "Select X-variables:");
    Add(PlotTaskSettingsGroup, PlotTaskCombo, PlotTaskXVariablesCombo, "");
  }
  if (OffersXAxisChoices(series)) {
    Add(PlotTaskSettingsGroup, PlotTaskText, 0, "X-Axis:");
    Add(PlotTaskSettingsGroup, PlotTaskCombo, PlotTaskAxisCombo, "");
  }
  // Labels only for a plot of observations or variables by their names:
  // not for aligned batch trajectories (the batches are the series), a
  // histogram, the variables' averages or a list.
  CString labelCaption;
  if (sectionKind(7, labelCaption) == 7) {
    Add(PlotTaskSettingsGroup, PlotTaskText, 0, labelCaption);
    Add(PlotTaskSettingsGroup, PlotTaskCombo, PlotTaskLabelCombo, "");
    Add(PlotTaskSettingsGroup, PlotTaskLink, PlotTaskConfigureLink, "(Configure)");
  }
  if (series.IsColorByApplicable()) {
    Add(PlotTaskSettingsGroup, PlotTaskText, 0, "Color by:");
    Add(PlotTaskSettingsGroup, PlotTaskCombo, PlotTaskColorByCombo, "");
  }
  // Several data sources at once (9) or one at a time (10: a 3D plot, a
  // column plot, observation values or aligned batches); none without
  // prediction sets.
  PlotSectionContext context;
  context.Holder = holder;
  context.Series = &series;
  CString sourceCaption;
  int sourceKind = 0;
  GetSectionCaption(context, sourceCaption, 9, sourceKind);
  if (sourceKind == 9 || sourceKind == 10) {
    Add(PlotTaskSettingsGroup, PlotTaskText, 0, sourceCaption);
    Add(PlotTaskSettingsGroup, PlotTaskCombo, sourceKind == 10 ? PlotTaskSingleDataSourceCombo : PlotTaskDataSourceCombo,
        "");
  }
  if (series.ViewType != OzDataSeries::List && series.CanShowErrorBars())
    Add(PlotTaskSettingsGroup, PlotTaskCheck, PlotTaskShowErrorBars, "Show error bars");
  // Trend lines and T2 ranges draw their control limits; the box turns them off and on.
  {
    CString unused;
    int kind = 0;
    GetSectionCaption(context, unused, 13, kind);
    if (kind == 13) Add(PlotTaskSettingsGroup, PlotTaskCheck, PlotTaskShowModelStatistics, "Show model statistics");
  }
  // The filtered and unfiltered data of a spectral project, the two levels
  // of a batch project: the other level's link only when its file exists.
  for (int section : {14, 15, 17, 18}) {
    CString unused;
    int kind = 0;
    GetSectionCaption(context, unused, section, kind);
    if (kind == 14 || kind == 15) {
      Add(PlotTaskSettingsGroup, PlotTaskButton, PlotTaskViewFilteredData,
          kind == 14 ? "View unfiltered data" : "View filtered data");
    } else if (kind == 17 || kind == 18) {
      const bool upper = kind == 18;
      Add(PlotTaskSettingsGroup, PlotTaskLink, PlotTaskViewOtherLevel, upper ? "View observation level" : "View batch level",
          FileExist(GetLinkedProjectPath(upper)) != 0);
    }
  }
  if (first->GetName() == "WaveCorr")
    Add(PlotTaskSettingsGroup, PlotTaskLink, PlotTaskReferenceSpectrum, "Select reference spectrum");
  if (series.ViewType != OzDataSeries::List)
    Add(PlotTaskSettingsGroup, PlotTaskCheck, PlotTaskShowLegend, "Show legend");
}

void PlotTaskPane::BuildTasksGroup(OzDataSeries& series) {
  // An S-plot series (PCorr against CoeffCS, WStar or p) can go back to its
  // default marks.
  if (!OffersXAxisChoices(series)) return;
  Add(PlotTaskTasksGroup, PlotTaskLink, PlotTaskSelectDefault, "Select default");
  // With variables marked, the report's S-plot related plots and lists can
  // show the marks in place of the default selection.
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  if (project == nullptr || !project->GetMarkedItems().HasMarkedVariables()) return;
  if (!HasSPlotRelatedPlaceholder(FindReportDocument(GetCurrentDocument(false)))) return;
  Add(PlotTaskTasksGroup, PlotTaskLink, PlotTaskUpdateReport, "Update S-Plot related plots and lists in the report");
  rows_.back().Image = kPlotTaskReportImage;
}

void PlotTaskPane::BuildConnectedProjectRow(OzmiraListInterface& list) {
  OzmiraProject* project = GetCurrentProject(false);
  if (project == nullptr) return;
  if (project->IsBatchProject()) {
    Add(PlotTaskSettingsGroup, PlotTaskLink, PlotTaskViewOtherLevel,
        list.GetProjectSource() ? "View observation level" : "View batch level");
  } else if (project->HasConnectedProject(nullptr) && GetSpectralFilterKind(project) != kFilterNone) {
    Add(PlotTaskSettingsGroup, PlotTaskButton, PlotTaskViewFilteredData,
        list.GetProjectSource() ? "View filtered data" : "View unfiltered data");
  }
}

void PlotTaskPane::BuildActionsGroup(OzDataSeries& series) {
  CustomActionRegistry& registry = CustomActionRegistry::Instance();
  actionsCaption_ = registry.GetGroupName().c_str();
  const char* kind = PaneActionKind(series);
  if (!kind) return;
  for (const CustomAction& action : registry.GetActions(kind)) {
    // Text after a line break is the link's tooltip.
    const std::string caption = action.Text.substr(0, action.Text.find('\n'));
    Add(PlotTaskActionsGroup, PlotTaskLink, PlotTaskFirstAction + action.Id, caption.c_str());
  }
}

void PlotTaskPane::BuildStatisticsListRows(DescriptiveStatisticsListInterface&) {
  OzmiraProject* project = GetCurrentProject(false);
  std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
  const int type = model && model->GetModel() ? model->GetModelType() : 255;
  const int components = model && model->GetModel() ? model->GetNumComponents() : -1;
  const bool discriminant = type >= 80 && type <= 95;
  if (discriminant) {
    Add(PlotTaskSettingsGroup, PlotTaskText, 0, "Select classes:");
    Add(PlotTaskSettingsGroup, PlotTaskCombo, PlotTaskClassCombo, "");
  }
  Add(PlotTaskSettingsGroup, PlotTaskText, 0, "Show/hide:");
  Add(PlotTaskSettingsGroup, PlotTaskCheck, PlotTaskPrimaryVariableNames, "Primary variable names");
  if (project->GetVariableIDLabels().size() > 1)
    Add(PlotTaskSettingsGroup, PlotTaskCheck, PlotTaskSecondaryVariableNames, "Secondary variable names");
  // The p-values compare the classes of a discriminant model.
  if (discriminant)
    Add(PlotTaskSettingsGroup, PlotTaskCheck, PlotTaskPValues, "p (pairwise p-values from ANOVA)", components > 0);
  Add(PlotTaskSettingsGroup, PlotTaskCheck, PlotTaskAverage, "Average");
  Add(PlotTaskSettingsGroup, PlotTaskCheck, PlotTaskStdDev, "Std. Dev");
  Add(PlotTaskSettingsGroup, PlotTaskCheck, PlotTaskNonMissingCount, "N (Number of non-missing elements)");
}

void PlotTaskPane::BuildPredictionListRows(PredictionsetListInterface& list) {
  BuildConnectedProjectRow(list);
  OzmiraProject* project = GetCurrentProject(false);
  std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
  const int type = model && model->GetModel() ? model->GetModelType() : 255;
  const int components = model && model->GetModel() ? model->GetNumComponents() : -1;
  const bool discriminant = type >= 80 && type <= 95;
  const int base = type & 0xF;
  Add(PlotTaskSettingsGroup, PlotTaskText, 0, "Show/hide:");
  Add(PlotTaskSettingsGroup, PlotTaskCheck, PlotTaskPrimaryObservationNames, "Primary observation names");
  if (project->GetNumObservationIDLabels() > 1)
    Add(PlotTaskSettingsGroup, PlotTaskCheck, PlotTaskSecondaryObservationNames, "Secondary observation names");
  if (project->HasSpectralFilter())
    Add(PlotTaskSettingsGroup, PlotTaskCheck, PlotTaskWavelengthCorrelation, "Wavelength correlation");
  if (type != 255 && !discriminant && (base == 2 || base == 4 || base == 8)) {
    const CString y = ExpandLingo("$(YVariable;Pl)");
    Add(PlotTaskSettingsGroup, PlotTaskCheck, PlotTaskYVariables, y);
    Add(PlotTaskSettingsGroup, PlotTaskCheck, PlotTaskPredictedYVariables, CString("Predicted ") + y, components > 0);
  }
  if (discriminant) Add(PlotTaskSettingsGroup, PlotTaskCheck, PlotTaskClassification, "Classification", components > 0);
  Add(PlotTaskSettingsGroup, PlotTaskCheck, PlotTaskXVariables, ExpandLingo("$(XVariable;Pl)"));

  if (!list.IsReadOnly()) {
    Add(PlotTaskTasksGroup, PlotTaskLink, PlotTaskRenamePredictionSet, "Rename predictionset");
    Add(PlotTaskTasksGroup, PlotTaskLink, PlotTaskInsertObservation, "Insert observation");
    Add(PlotTaskTasksGroup, PlotTaskLink, PlotTaskDeleteObservations, "Delete observations");
  }
  Add(PlotTaskTasksGroup, PlotTaskLink, PlotTaskAddObservationNameColumn, "Add observation name column");
  Add(PlotTaskTasksGroup, PlotTaskLink, PlotTaskAddVariableNameRow, "Add variable name row");

  if (list.IsModified()) {
    Add(PlotTaskApplyGroup, PlotTaskText, 0, "The predictionset is modified. Click 'Apply' to save the changes.");
    Add(PlotTaskApplyGroup, PlotTaskButton, PlotTaskApply, "Apply");
  }
}

void PlotTaskPane::BuildDatasetListRows(DatasetListInterface& list) {
  BuildConnectedProjectRow(list);
  Add(PlotTaskTasksGroup, PlotTaskLink, PlotTaskAddObservationNameColumn, "Add observation name column");
  Add(PlotTaskTasksGroup, PlotTaskLink, PlotTaskAddVariableNameRow, "Add variable name row");
  Add(PlotTaskTasksGroup, PlotTaskLink, PlotTaskAddVariable, "Add variable");
  if (list.IsModified()) {
    Add(PlotTaskApplyGroup, PlotTaskText, 0, "The dataset is modified. Click 'Apply' to save the changes.");
    Add(PlotTaskApplyGroup, PlotTaskButton, PlotTaskApply, "Apply");
  }
  if (GetRows(PlotTaskSettingsGroup).empty())
    Add(PlotTaskSettingsGroup, PlotTaskText, 0, "There are no settings to change.", false);
}

bool PlotTaskPane::Click(int id) {
  if (id < PlotTaskFirstAction) return false;
  for (const PlotTaskRow& r : rows_)
    if (r.Group == PlotTaskActionsGroup && r.Id == id) return CustomActionRegistry::Instance().Click(id - PlotTaskFirstAction);
  return false;
}
