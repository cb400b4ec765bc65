// The docked "Settings" pane as a window: a task panel whose groups show
// the rows that the pane's content (PlotTaskPane) builds for the active
// plot, 3D plot or list, with the lists and check boxes of the rows hosted
// as child windows. The main frame creates it the first time its docking
// pane needs a window.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "app/core/controls/OvXtpTaskPanel.h"
#include "app/plottasks/CheckListCombos.h"
#include "app/plottasks/PlotSettingCombos.h"
#include "app/taskpane/settings/PlotTaskPane.h"
#include "app/taskpane/settings/SecondaryIDNameValidator.h"
#include "platform/window/BasicControls.h"

class OzmiraListInterface;
class PredictionsetListInterface;
class DescriptiveStatisticsListInterface;

class PlotTasks : public OvXtpTaskPanel {
public:
  PlotTasks();
  ~PlotTasks() override;

  // The four groups and every list and check box, then the empty state.
  // Call once, right after the window was created.
  BOOL CreateItems();
  PlotTaskPane& GetContent() { return *m_content; }
  void UpdateFromActiveView();

  // The lists and boxes, by the content's row ids (null for other ids).
  CWnd* GetRowControl(int id);
  CButton* GetCheckBox(int id);

  AxisComboBox m_axisCombo;
  ComponentComboBox m_xComponentCombo, m_yComponentCombo, m_zComponentCombo, m_t2ToComponentCombo;
  VariableComboBox m_yVariableCombo;
  VariableXComboBox m_xVariablesCombo;
  LabelComboBox m_labelCombo;
  ColorByComboBox m_colorByCombo;
  PredictionsetComboBox m_dataSourceCombo;
  SinglePredictionsetComboBox m_singleDataSourceCombo;
  BatchComboBox m_batchCombo;
  PhaseComboBox m_phaseCombo;
  MultiObservationCombo m_observationsCombo;
  MultiVariableCombo m_variablesCombo;
  ClassComboBox m_classCombo;

  // The item handlers.
  void OnShowErrorBars();
  void OnShowModelStatistics();
  void OnAligned();
  void OnShowLegend();
  void OnSelectDefault();
  // The reference spectra dialog over the first request's observations;
  // OK makes the checked ones the reference.
  void OnSelectReferenceSpectrum();
  // The prediction-set list's column-group boxes, apply and tasks.
  void OnColumnGroupBox(int id);
  void OnApply();
  void OnInsertObservation();
  // Asks first; No leaves the list as it is.
  void OnDeleteObservations();
  // The label configuration dialog for the series' label limits.
  void OnConfigureLabels();
  // The name dialogs of a new observation-name column (true) or variable
  // name row (false); asker gives the name ("" for Cancel) and lets a test
  // answer in place of the dialog.
  typedef std::function<CString(const char* title, const char* prompt, SecondaryIDNameValidator& validator)> NameAsker;
  void OnAddIdName(bool observationColumn);
  // "Add variable" of a dataset list: a name no variable has, placed after
  // the last column of the first selection region (or the list's default
  // place when nothing is selected).
  void OnAddVariable();
  NameAsker AskName;
  // The report's S-plot related plots and lists show the marked variables.
  void OnUpdateReportPlaceholders();
  // A dataset or prediction-set list switches between its project and the
  // connected one (the unfiltered data, the other level of a batch
  // project); a failure is told and the list stays as it was.
  void OnSwitchListProject();
  // A plot switches its requests to or from the unfiltered data (false) or
  // the other level of a batch project (true); a connected project that
  // cannot be opened is told in a task dialog and the plot stays as it was.
  void OnSwitchSeriesProject(bool otherLevel);
  // The active list when it is a prediction-set list; the content of the
  // active list window.
  PredictionsetListInterface* GetPredictionList();
  DescriptiveStatisticsListInterface* GetStatisticsList();
  // The statistics list's variable-name and statistic boxes.
  void OnStatisticsBox(int id);
  OzmiraListInterface* GetActiveList();

protected:
  void OnClick(CXTPTaskPanelGroupItem* item) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  void PlaceRows();
  void FillRowControl(int id, OzDataSeries* series, int componentLimit);

  std::unique_ptr<PlotTaskPane> m_content;
  std::map<int, std::unique_ptr<CButton>> m_checkBoxes;
  bool m_created = false;
};
