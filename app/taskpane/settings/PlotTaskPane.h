// The content of the docked "Settings" pane for the active plot, 3D plot or
// list: its settings rows, tasks and the automation clients' custom actions.
// It follows the active window through the signal hub and rebuilds on every
// change of the active view, its series or the marks; while a control of
// the pane applies a choice (the updating flag) it stays as it is.
#pragma once

#include <functional>
#include <vector>

#include <boost/signals2/connection.hpp>

#include "platform/classlib/CString.h"

class CView;
class OzDataSeries;
class OzDataSeriesHolder;
class DatasetListInterface;
class DescriptiveStatisticsListInterface;
class OzmiraListInterface;
class OzmiraDoc;
class HtmlDocument;
class PredictionsetListInterface;

// Groups of the pane by their ids.
enum PlotTaskPaneGroup {
  PlotTaskSettingsGroup = 32963,
  PlotTaskTasksGroup = 32964,
  PlotTaskApplyGroup = 1125,
  PlotTaskActionsGroup = 1114,
};

enum PlotTaskRowKind { PlotTaskText, PlotTaskLink, PlotTaskCombo, PlotTaskCheck, PlotTaskButton };

// Ids of the controls that are no resource items: the combo boxes.
enum PlotTaskComboId {
  PlotTaskXComponentCombo = -10,
  PlotTaskZComponentCombo = -11,
  PlotTaskYComponentCombo = -12,
  PlotTaskColorByCombo = -13,
  PlotTaskLabelCombo = -14,
  PlotTaskDataSourceCombo = -15,
  PlotTaskAxisCombo = -16,
  PlotTaskObservationsCombo = -17,
  PlotTaskVariablesCombo = -18,
  PlotTaskBatchCombo = -19,
  PlotTaskPhaseCombo = -20,
  PlotTaskYVariableCombo = -21,
  PlotTaskSingleDataSourceCombo = -22,
  PlotTaskClassCombo = -23,
  PlotTaskT2ToComponentCombo = -24,
  PlotTaskXVariablesCombo = -25,
};

enum PlotTaskItemId {
  PlotTaskConfigureLink = 1037,
  PlotTaskShowErrorBars = 1038,
  PlotTaskShowModelStatistics = 1039,
  PlotTaskAligned = 1045,
  PlotTaskRenamePredictionSet = 1053,
  PlotTaskInsertObservation = 1054,
  PlotTaskDeleteObservations = 1055,
  PlotTaskAddVariableNameRow = 1056,
  PlotTaskAddObservationNameColumn = 1057,
  PlotTaskPrimaryObservationNames = 1059,
  PlotTaskSecondaryObservationNames = 1060,
  PlotTaskXVariables = 1061,
  PlotTaskYVariables = 1062,
  PlotTaskPredictedYVariables = 1063,
  PlotTaskClassification = 1064,
  PlotTaskWavelengthCorrelation = 1067,
  PlotTaskPrimaryVariableNames = 1065,
  PlotTaskSecondaryVariableNames = 1066,
  PlotTaskPValues = 1070,
  PlotTaskAverage = 1071,
  PlotTaskStdDev = 1072,
  PlotTaskNonMissingCount = 1073,
  PlotTaskApply = 1068,
  PlotTaskShowLegend = 1046,
  PlotTaskSelectDefault = 1040,
  PlotTaskReferenceSpectrum = 1043,
  PlotTaskUpdateReport = 1041,
  PlotTaskViewFilteredData = 1042,
  PlotTaskViewOtherLevel = 1044,
  PlotTaskAddVariable = 1058,
  PlotTaskFirstAction = 1074,  // + the action's message number
};

struct PlotTaskRow {
  int Group = PlotTaskSettingsGroup;
  int Kind = PlotTaskText;
  int Id = 0;
  CString Caption;
  bool Enabled = true;
  int Image = -1;  // of the pane's image list; -1 none
};

// The image of the report-update link in the pane's image list.
constexpr int kPlotTaskReportImage = 21;

// The column group of the prediction-set list that a check box of the pane
// shows or hides; -1 for other ids.
int PlotTaskColumnGroupOfBox(int id);
// The statistic column of the statistics list that a check box of the pane
// shows or hides ("pValues", "VarAvg", "StdDev", "N"); null for other ids.
const char* PlotTaskStatisticOfBox(int id);

// The HTML page of the document's report view; null without one.
HtmlDocument* FindReportDocument(OzmiraDoc* document);

class PlotTaskPane {
public:
  PlotTaskPane();
  ~PlotTaskPane();
  PlotTaskPane(const PlotTaskPane&) = delete;
  PlotTaskPane& operator=(const PlotTaskPane&) = delete;

  // Rebuilds every group for holder (null: no data-series window).
  void Update(OzDataSeriesHolder* holder);
  void ShowNoSettings();
  // Update for the active view of the active child frame (null: none).
  void UpdateFromActiveView();
  const std::vector<PlotTaskRow>& GetRows() const { return rows_; }
  // The rows of one group in order.
  std::vector<PlotTaskRow> GetRows(int group) const;
  const CString& GetActionsCaption() const { return actionsCaption_; }
  // The holder the pane was built for; null in the empty state.
  OzDataSeriesHolder* GetHolder() const { return holder_; }
  // A click on an item: custom actions fire their client's Clicked(id);
  // false for other items (they go to the main window as commands).
  bool Click(int id);
  int GetBuildCount() const { return builds_; }

  // Set by the pane's controls while they apply a choice.
  bool Updating = false;
  // Called after every rebuild (and the empty state): the pane's window
  // places its items and fills its lists from the rows.
  std::function<void()> Rebuilt;

private:
  void OnViewActivated(CView* view);
  void OnDataSeriesChanged(OzDataSeriesHolder* holder);
  void BuildSettingsGroup(OzDataSeriesHolder* holder, OzDataSeries& series);
  void BuildTasksGroup(OzDataSeries& series);
  void BuildActionsGroup(OzDataSeries& series);
  // A prediction-set list without a series: its column groups, its tasks
  // and the apply block of its edits.
  void BuildPredictionListRows(PredictionsetListInterface& list);
  // A dataset list: its identifier tasks and the apply block of its edits.
  void BuildDatasetListRows(DatasetListInterface& list);
  // A statistics list: its variable-name rows and statistic columns.
  void BuildStatisticsListRows(DescriptiveStatisticsListInterface& list);
  // A dataset or prediction-set list: the switch to the other level of a
  // batch project or between the filtered and unfiltered data.
  void BuildConnectedProjectRow(OzmiraListInterface& list);
  void Add(int group, int kind, int id, const char* caption, bool enabled = true);

  std::vector<PlotTaskRow> rows_;
  CString actionsCaption_;
  OzDataSeriesHolder* holder_ = nullptr;
  int builds_ = 0;
  boost::signals2::scoped_connection viewConnection_, seriesConnection_, markingConnection_, datasetConnection_,
      modelConnection_;
};

// Sets the pane's updating flag for as long as it lives.
class PlotTasksUpdateGuard {
public:
  explicit PlotTasksUpdateGuard(PlotTaskPane* pane) : pane_(pane), was_(pane ? pane->Updating : false) {
    if (pane_) pane_->Updating = true;
  }
  ~PlotTasksUpdateGuard() {
    if (pane_) pane_->Updating = was_;
  }
  PlotTasksUpdateGuard(const PlotTasksUpdateGuard&) = delete;
  PlotTasksUpdateGuard& operator=(const PlotTasksUpdateGuard&) = delete;

private:
  PlotTaskPane* pane_;
  bool was_;
};
