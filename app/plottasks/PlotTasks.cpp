/*
 * Builds the task panel beside a plot or list window and carries out what the user picks in it.
 * The content object decides which rows apply to the active view and calls back through Rebuilt;
 * PlaceRows then empties the groups and fills them again from those rows, reusing controls that
 * CreateItems made once. Clicks return through OnCommand for boxes and buttons and through OnClick
 * for links. A handler looks up the active series or list afresh, changes it, and then redraws the
 * view or asks the content to update. Controls are hidden between builds, not destroyed, so one
 * that is out of sight can still hold entries from an earlier view.
 */
#include "app/plottasks/PlotTasks.h"

#include <algorithm>
#include <memory>
#include <set>

#include "app/dataseries/OzDataSeries.h"
#include "app/dialogs/ReferenceSpectraDlg.h"
#include "app/document/DocumentProjects.h"
#include "app/plotviews/plot3d/OzmiraPlot3DView.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/styles/OvLegend.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/lists/DatasetListInterface.h"
#include "app/report/OzmiraReportHelper.h"
#include "app/report/ReportPlaceholderSearch.h"
#include "utilities/Exception.h"
#include "utilities/files/OvPath.h"
#include "app/taskpane/settings/ConnectedProjectNotice.h"
#include "app/lists/DescriptiveStatisticsListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/lists/PredictionsetListInterface.h"
#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "app/projectdata/OzProjectData.h"
#include "app/core/CurrentDocument.h"
#include "app/dialogs/LabelConfigurationDialog.h"
#include "app/core/Lingo.h"
#include "app/taskpane/galleries/PlotLabelGallery.h"
#include "platform/win/MessageBox.h"
#include "utilities/system/OvSystemInfo.h"
#include "platform/window/CWinApp.h"
#include "winframework/dialogs/OvInputDialog.h"
#include "worksheet/window/Selections.h"
#include "platform/window/CDocument.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"

namespace {

// The first row of a request's values, one per plotted item; empty when
// the request is missing or its values cannot be computed.
std::vector<float> FirstRowOfRequest(OzProjectData* request) {
  std::vector<float> values;
  if (request == nullptr) return values;
  std::unique_ptr<ProjectData> data = request->GetData();
  if (!data || data->SizeRows() < 1) return values;
  // The request's table counts rows and columns from 1 and the vector from 0, so the value of
  // column 3 ends up in values[2]. Code that pairs two such vectors relies on this shared order.
  for (int j = 1; j <= data->SizeColumns(); ++j) values.push_back(data->GetData(1, j));
  return values;
}

// One button control of the panel: the id serves as window id and as key in m_checkBoxes, and the
// style decides whether it has two states, three states or is a plain push button.
struct PlotTaskCheckBoxSpec {
  int Id;
  DWORD Style;
};

// CreateItems makes one control per entry, and OnCommand handles only ids that have one. A new box
// therefore needs an entry here as well as a case in the handlers. The push buttons share the
// table and the map with the check boxes, so GetCheckBox finds them too.
const PlotTaskCheckBoxSpec kPlotTaskCheckBoxes[] = {
    {PlotTaskShowErrorBars, BS_AUTO3STATE},
    {PlotTaskShowModelStatistics, BS_AUTOCHECKBOX},
    {PlotTaskAligned, BS_AUTOCHECKBOX},
    {PlotTaskShowLegend, BS_AUTOCHECKBOX},
    {PlotTaskPrimaryObservationNames, BS_AUTOCHECKBOX},
    {PlotTaskSecondaryObservationNames, BS_AUTO3STATE},
    {PlotTaskWavelengthCorrelation, BS_AUTOCHECKBOX},
    {PlotTaskXVariables, BS_AUTOCHECKBOX},
    {PlotTaskYVariables, BS_AUTOCHECKBOX},
    {PlotTaskPredictedYVariables, BS_AUTOCHECKBOX},
    {PlotTaskClassification, BS_AUTOCHECKBOX},
    {PlotTaskPrimaryVariableNames, BS_AUTOCHECKBOX},
    {PlotTaskSecondaryVariableNames, BS_AUTOCHECKBOX},
    {PlotTaskPValues, BS_AUTOCHECKBOX},
    {PlotTaskAverage, BS_AUTOCHECKBOX},
    {PlotTaskStdDev, BS_AUTOCHECKBOX},
    {PlotTaskNonMissingCount, BS_AUTOCHECKBOX},
    {PlotTaskApply, BS_PUSHBUTTON},
    {PlotTaskViewFilteredData, BS_PUSHBUTTON},
};

// The input dialog of a new identifier name, checked by the validator.
CString AskIdNameWithDialog(const char* title, const char* prompt, SecondaryIDNameValidator& validator) {
  CString name;
  OvInputDialog dialog(AfxGetMainWnd(), title, prompt, "Name", name, 1024, &validator);
  // Cancelling gives an empty string, which the callers take as the wish to add nothing.
  return dialog.DoModal() == IDOK ? name : CString();
}

// The legend of a 3D plot window's plot; null for other windows.
boost::shared_ptr<OvPlot::OvLegend> LegendOf3DView(OzDataSeriesHolder* holder) {
  // The cast also gives null for a null holder, so callers may pass the content's holder
  // unchecked.
  auto* view = dynamic_cast<OzmiraPlot3DView*>(holder);
  if (view == nullptr || !view->GetPlot()) return nullptr;
  return view->GetPlot()->GetLegend();
}

// Whether the connected project can be opened. When it cannot and the
// project names one, the task dialog tells where it is looked for and the
// answer is false; without a connected project the switch goes on.
bool ConnectedProjectOpens(const char* instruction) {
  CString error;
  try {
    // A missing project and a thrown exception both end below with a text in error; only a project
    // that really opens leaves here.
    if (GetCurrentProject(true) != nullptr) return true;
    error = "No connected project found.";
  } catch (const Exception& e) {
    error = e.Why();
  }
  // Asks for the project that is open now, not the connected one, since it holds the path to
  // report.
  OzmiraProject* project = GetCurrentProject(false);
  CString path;
  if (project == nullptr || !project->HasConnectedProject(&path)) return true;
  TaskDialogRequest request;
  request.caption = OvSystemInfo::GetApplicationName();
  request.mainInstruction = instruction;
  // If the file is there, opening it failed for some other reason, so the error goes into the
  // expandable part. If it is not, the error becomes the main text and the notice about the path
  // becomes the detail.
  if (FileExist(path)) {
    request.expandedInformation = error;
  } else {
    request.content = error;
    request.expandedInformation = MakeConnectedProjectNotice(path);
  }
  request.buttons = {IDCLOSE};
  request.defaultButton = IDCLOSE;
  ShowTaskDialog(request);
  return false;
}

// A component beyond the other project's model moves to its last one (or
// the one before, where a second component follows).
void FitRequestToComponents(OzProjectData* request, bool connected, int components, bool axis) {
  if (request == nullptr) return;
  // Set before the check on the component count, so the request changes project even when its
  // components cannot be fitted.
  request->mbConnectedProject = connected;
  // Without a fitted model there the components stay as they are.
  if (components < 1) return;
  // A request that uses two components must keep them apart, so the first one has to stop one
  // short of the last.
  const bool pair = (request->miRequiredSettings & OzProjectData::UsesComponent2) != 0;
  // With 3 components there, a pair of 5 and 6 becomes 2 and 3, while a single component 5 becomes
  // 3. An axis request for 5 becomes 2, and its second component is left alone. Numbers within the
  // range stay, so 1 and 5 become 1 and 3.
  if (request->miComponent1 > components) request->miComponent1 = axis || pair ? components - 1 : components;
  if (!axis && request->miComponent2 > components) request->miComponent2 = components;
}

}  // namespace

// AskName starts out as the real dialog but can be replaced by any callable with the same
// arguments. The handlers that use it check that it is set and validate its answer themselves.
PlotTasks::PlotTasks() : AskName(&AskIdNameWithDialog), m_content(std::make_unique<PlotTaskPane>()) {
  // The component lists share one class, and the mode tells each which component of the series it
  // edits. The Y list gets no call here because FirstComponent is the default mode.
  m_xComponentCombo.SetMode(ComponentOfXAxis);
  m_zComponentCombo.SetMode(ComponentOf3DAxis);
  m_t2ToComponentCombo.SetMode(SecondComponent);
  // These lists get the pane, so that it can be kept still while their choice redraws the view.
  // The pointer is borrowed; m_content keeps ownership.
  for (PlotSettingComboBase* combo :
       std::initializer_list<PlotSettingComboBase*>{&m_axisCombo, &m_observationsCombo, &m_labelCombo, &m_colorByCombo})
    combo->Pane = m_content.get();
  // The callback captures this, which is why the destructor has to clear it before the content
  // goes.
  m_content->Rebuilt = [this] { PlaceRows(); };
}

PlotTasks::~PlotTasks() {
  // The content's signals go first, so that nothing rebuilds into the
  // controls being destroyed.
  m_content->Rebuilt = nullptr;
  m_content.reset();
}

BOOL PlotTasks::CreateItems() {
  // The child controls need the panel's window as their parent, so nothing is created before it
  // exists.
  if (GetSafeHwnd() == nullptr) return FALSE;
  CXTPTaskPanelGroup* settings = AddGroup(PlotTaskSettingsGroup);
  settings->SetCaption("Settings");
  settings->ShowCaption(FALSE);
  AddGroup(PlotTaskTasksGroup)->SetCaption("Tasks");
  AddGroup(PlotTaskApplyGroup)->SetCaption("Apply changes");
  AddGroup(PlotTaskActionsGroup)->SetCaption(m_content->GetActionsCaption());
  const DWORD visible = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST;
  const DWORD hidden = WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST;
  const CRect box(0, 0, 200, 200);
  m_xComponentCombo.Create(visible, box, this, 0);
  m_yComponentCombo.Create(visible, box, this, 0);
  m_zComponentCombo.Create(visible, box, this, 0);
  m_t2ToComponentCombo.Create(visible, box, this, 0);
  m_yVariableCombo.Create(visible, box, this, 0);
  m_xVariablesCombo.Create(visible, box, this, 0);
  m_axisCombo.Create(visible, box, this, 0);
  m_labelCombo.Create(visible, box, this, 0);
  m_colorByCombo.Create(visible, box, this, 0);
  m_dataSourceCombo.Create(hidden, box, this, static_cast<UINT>(-1));
  // The series always shows at least one data source.
  m_dataSourceCombo.EnableAllClear(false);
  m_singleDataSourceCombo.Create(hidden, box, this, static_cast<UINT>(-1));
  m_batchCombo.Create(hidden, box, this, static_cast<UINT>(-1));
  m_phaseCombo.Create(hidden, box, this, static_cast<UINT>(-1));
  m_variablesCombo.Create(hidden, box, this, static_cast<UINT>(-1));
  m_observationsCombo.Create(hidden, box, this, static_cast<UINT>(-1));
  m_classCombo.Create(hidden, box, this, static_cast<UINT>(-1));
  // The buttons start without a caption; PlaceRows gives them the text of their row. Using the
  // box's own id as control id lets OnCommand recognise the sender.
  for (const PlotTaskCheckBoxSpec& spec : kPlotTaskCheckBoxes) {
    auto button = std::make_unique<CButton>();
    button->Create("", WS_CHILD | WS_VISIBLE | spec.Style, CRect(0, 0, 200, 24), this, static_cast<UINT>(spec.Id));
    m_checkBoxes[spec.Id] = std::move(button);
  }
  // PlaceRows returns at once until this flag is set, so it is set before the content is called,
  // whose Rebuilt callback leads there.
  m_created = true;
  m_content->ShowNoSettings();
  return TRUE;
}

CWnd* PlotTasks::GetRowControl(int id) {
  switch (id) {
    case PlotTaskXComponentCombo: return &m_xComponentCombo;
    case PlotTaskYComponentCombo: return &m_yComponentCombo;
    case PlotTaskZComponentCombo: return &m_zComponentCombo;
    case PlotTaskT2ToComponentCombo: return &m_t2ToComponentCombo;
    case PlotTaskYVariableCombo: return &m_yVariableCombo;
    case PlotTaskXVariablesCombo: return &m_xVariablesCombo;
    case PlotTaskAxisCombo: return &m_axisCombo;
    case PlotTaskLabelCombo: return &m_labelCombo;
    case PlotTaskColorByCombo: return &m_colorByCombo;
    case PlotTaskDataSourceCombo: return &m_dataSourceCombo;
    case PlotTaskSingleDataSourceCombo: return &m_singleDataSourceCombo;
    case PlotTaskBatchCombo: return &m_batchCombo;
    case PlotTaskPhaseCombo: return &m_phaseCombo;
    case PlotTaskVariablesCombo: return &m_variablesCombo;
    case PlotTaskObservationsCombo: return &m_observationsCombo;
    case PlotTaskClassCombo: return &m_classCombo;
    // Ids that are not lists are looked up among the buttons, and an unknown id gives null.
    // Callers must test the result.
    default: return GetCheckBox(id);
  }
}

CButton* PlotTasks::GetCheckBox(int id) {
  auto found = m_checkBoxes.find(id);
  return found != m_checkBoxes.end() ? found->second.get() : nullptr;
}

void PlotTasks::UpdateFromActiveView() { m_content->UpdateFromActiveView(); }

void PlotTasks::FillRowControl(int id, OzDataSeries* series, int limit) {
  // Lists are filled in this switch and buttons after it. An id belongs to one kind only, so a
  // list id finds no button below and the method ends there.
  switch (id) {
    case PlotTaskXComponentCombo: m_xComponentCombo.Fill(series, limit); break;
    case PlotTaskYComponentCombo: m_yComponentCombo.Fill(series, limit); break;
    case PlotTaskZComponentCombo: m_zComponentCombo.Fill(series, limit); break;
    case PlotTaskT2ToComponentCombo: m_t2ToComponentCombo.Fill(series, limit); break;
    case PlotTaskYVariableCombo: m_yVariableCombo.Fill(series); break;
    case PlotTaskXVariablesCombo: m_xVariablesCombo.Fill(series); break;
    case PlotTaskLabelCombo: m_labelCombo.Fill(series); break;
    case PlotTaskColorByCombo: m_colorByCombo.Fill(series); break;
    case PlotTaskAxisCombo:
      // The axis list does not work out its own choices, so they are handed over before Fill.
      // Without a series it gets an empty set, which also drops the choices of the previous view.
      m_axisCombo.SetChoices(series != nullptr ? GetXAxisChoices(*series) : std::vector<AxisChoice>());
      m_axisCombo.Fill(series);
      break;
    case PlotTaskDataSourceCombo: m_dataSourceCombo.Fill(series); break;
    case PlotTaskSingleDataSourceCombo: m_singleDataSourceCombo.Fill(series); break;
    case PlotTaskBatchCombo: m_batchCombo.Fill(series); break;
    case PlotTaskPhaseCombo: m_phaseCombo.Fill(series); break;
    case PlotTaskVariablesCombo: m_variablesCombo.Fill(series); break;
    case PlotTaskObservationsCombo: m_observationsCombo.Fill(series); break;
    case PlotTaskClassCombo: m_classCombo.Fill(); break;
    default: break;
  }
  CButton* box = GetCheckBox(id);
  if (box == nullptr) return;
  // The boxes of a prediction list take their state from the list's columns, not from a series.
  // The return applies even without such a list, and the box then keeps its last state.
  if (const int group = PlotTaskColumnGroupOfBox(id); group >= 0) {
    if (PredictionsetListInterface* list = GetPredictionList()) box->SetCheck(list->IsGroupShown(group) ? 1 : 0);
    return;
  }
  // While a statistics list is active, its boxes show which columns are visible. Other ids fall
  // through to the series part below.
  if (auto* statistics = GetStatisticsList()) {
    if (const char* statistic = PlotTaskStatisticOfBox(id)) {
      box->SetCheck(statistics->IsStatisticShown(statistic) ? 1 : 0);
      return;
    }
    if (id == PlotTaskPrimaryVariableNames || id == PlotTaskSecondaryVariableNames) {
      box->SetCheck(statistics->IsVariableIdShown(id == PlotTaskPrimaryVariableNames ? 1 : 2) ? 1 : 0);
      return;
    }
  }
  if (series == nullptr) return;
  // The first request of the first group stands for the whole series here, so the Aligned box
  // shows that request's state even if others differ.
  const OzProjectData* first = series->GetSeries(0, 0);
  // The stored value is used directly as the box's state: 0, 1 or 2. OnShowErrorBars writes the
  // same numbers back, so the two must stay in step.
  if (id == PlotTaskShowErrorBars) box->SetCheck(series->ShowErrorBars);
  if (id == PlotTaskShowModelStatistics) box->SetCheck(series->ShowLimits ? 1 : 0);
  if (id == PlotTaskAligned) box->SetCheck(first != nullptr && first->mbAligned ? 1 : 0);
  if (id == PlotTaskShowLegend) {
    // A 3D plot keeps its legend's visibility in the plot, not the series.
    if (const boost::shared_ptr<OvPlot::OvLegend> legend = LegendOf3DView(m_content->GetHolder()))
      box->SetCheck(legend->IsLegendVisible() ? 1 : 0);
    else
      box->SetCheck(series->Legend != 1 ? 1 : 0);
  }
}

void PlotTasks::PlaceRows() {
  if (!m_created) return;
  // The component limit comes from the phases checked in the last build.
  int limit = -1;
  // This has to come before the rows are placed, because FillRowControl refills the phase list and
  // the checks read here could change. With no project, an empty list or no checked phase, limit
  // stays -1.
  if (OzmiraProject* project = GetCurrentProject(false); project != nullptr && m_phaseCombo.GetCount() > 0) {
    std::vector<int> phases;
    for (int d : GetCheckedItemData(m_phaseCombo))
      if (d >= 0) phases.push_back(d);
    // Entries with negative item data are not phases and were skipped above, so a list with only
    // those checked sets no limit.
    if (!phases.empty()) {
      const int smallest = OzmiraModelUtilities::GetMinComponentsOverPhases(phases, project->GetProject(),
                                                                           project->GetActiveModelNumber());
      if (smallest != 2147483647) limit = smallest;
    }
  }
  for (int id : std::initializer_list<int>{PlotTaskXComponentCombo, PlotTaskYComponentCombo, PlotTaskZComponentCombo,
                 PlotTaskT2ToComponentCombo, PlotTaskYVariableCombo, PlotTaskXVariablesCombo,
                 PlotTaskAxisCombo, PlotTaskLabelCombo, PlotTaskColorByCombo, PlotTaskDataSourceCombo, PlotTaskSingleDataSourceCombo, PlotTaskBatchCombo,
                 PlotTaskPhaseCombo, PlotTaskVariablesCombo, PlotTaskObservationsCombo, PlotTaskClassCombo, PlotTaskShowErrorBars,
                 PlotTaskShowModelStatistics, PlotTaskAligned, PlotTaskShowLegend})
    if (CWnd* control = GetRowControl(id); control != nullptr && control->GetSafeHwnd() != nullptr)
      control->ShowWindow(SW_HIDE);
  // The list above names only some of the boxes; this loop also hides the others, such as the
  // column and statistics boxes and the push buttons.
  for (auto& box : m_checkBoxes) box.second->ShowWindow(SW_HIDE);
  // Items from the last build are removed first; otherwise every rebuild would add the same rows
  // again.
  for (int g = 0; g < GetGroupCount(); ++g) GetAt(g)->RemoveAllItems();
  OzDataSeriesHolder* holder = m_content->GetHolder();
  OzDataSeries* series = holder != nullptr ? holder->GetDataSeries() : nullptr;
  // Rows go in the order the content gives them, each into the group it names. A row is skipped
  // when its group does not exist or its control has no window.
  for (const PlotTaskRow& row : m_content->GetRows()) {
    CXTPTaskPanelGroup* group = FindGroup(static_cast<UINT>(row.Group));
    if (group == nullptr) continue;
    if (row.Kind == PlotTaskText) {
      AddTaskPanelTextItem(group, row.Caption);
    } else if (row.Kind == PlotTaskLink) {
      CXTPTaskPanelGroupItem* link = AddTaskPanelLinkItem(group, row.Caption, static_cast<UINT>(row.Id), row.Image);
      if (link != nullptr && !row.Enabled) link->SetEnabled(FALSE);
    } else if (CWnd* control = GetRowControl(row.Id); control != nullptr && control->GetSafeHwnd() != nullptr) {
      const bool button = row.Kind == PlotTaskCheck || row.Kind == PlotTaskButton;
      if (button) control->SetWindowText(row.Caption);
      // Caption and contents are set while the control is still hidden, so it appears with its new
      // state.
      FillRowControl(row.Id, series, limit);
      CXTPTaskPanelGroupItem* item = group->AddControlItem(control->GetSafeHwnd());
      // Only check boxes and buttons follow the row's Enabled flag here; lists are left as they
      // are.
      if (button) {
        item->SetControlHeight(24);
        control->EnableWindow(row.Enabled ? TRUE : FALSE);
      }
      control->ShowWindow(SW_SHOW);
    }
  }
  if (CXTPTaskPanelGroup* actions = FindGroup(PlotTaskActionsGroup)) actions->SetCaption(m_content->GetActionsCaption());
  // Groups left without rows are hidden with their captions. The settings group is not in this
  // list, so its visibility is not touched.
  for (UINT id : {PlotTaskTasksGroup, PlotTaskApplyGroup, PlotTaskActionsGroup})
    if (CXTPTaskPanelGroup* group = FindGroup(id)) group->SetVisible(group->GetItemCount() > 0);
  if (CXTPTaskPanelGroup* apply = FindGroup(PlotTaskApplyGroup)) apply->SetSpecialGroup(apply->GetItemCount() > 0);
  Reposition();
}

BOOL PlotTasks::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // BN_CLICKED is zero, so the high word alone does not tell a button from a menu command. A
  // nonzero lParam means that a control sent the message, and the lookup limits it to the panel's
  // own buttons.
  if (lParam != 0 && HIWORD(wParam) == BN_CLICKED && GetCheckBox(id) != nullptr) {
    switch (id) {
      case PlotTaskShowErrorBars: OnShowErrorBars(); break;
      case PlotTaskShowModelStatistics: OnShowModelStatistics(); break;
      case PlotTaskAligned: OnAligned(); break;
      case PlotTaskShowLegend: OnShowLegend(); break;
      case PlotTaskApply: OnApply(); break;
      case PlotTaskViewFilteredData:
        // The same button serves plots and lists. A view with a series switches the requests of
        // that series; any other view is treated as a list.
        if (m_content->GetHolder() != nullptr && m_content->GetHolder()->GetDataSeries() != nullptr)
          OnSwitchSeriesProject(false);
        else
          OnSwitchListProject();
        break;
      case PlotTaskPrimaryVariableNames:
      case PlotTaskSecondaryVariableNames:
      case PlotTaskPValues:
      case PlotTaskAverage:
      case PlotTaskStdDev:
      case PlotTaskNonMissingCount: OnStatisticsBox(id); break;
      // The remaining boxes are taken as column groups. OnColumnGroupBox ignores an id that has no
      // group.
      default: OnColumnGroupBox(id); break;
    }
    return TRUE;
  }
  return OvXtpTaskPanel::OnCommand(wParam, lParam);
}

void PlotTasks::OnShowErrorBars() {
  OzDataSeries* series = nullptr;
  // The holder is null when either the view or its series is missing, so testing it also covers
  // the series. The other handlers rely on the same rule.
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  CButton* box = GetCheckBox(PlotTaskShowErrorBars);
  if (holder == nullptr || box == nullptr) return;
  // Unchecked: none; checked: error bars; indeterminate: automatic.
  series->ShowErrorBars = box->GetCheck();
  // No pane is passed, so the panel is not held still during the redraw, unlike with the lists
  // that carry a Pane.
  UpdateSeriesView(*holder, nullptr);
}

void PlotTasks::OnShowModelStatistics() {
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  CButton* box = GetCheckBox(PlotTaskShowModelStatistics);
  if (holder == nullptr || box == nullptr) return;
  // The automatic check box has already changed by the time its click arrives, so its state is the
  // user's new choice and is not inverted.
  series->ShowLimits = box->GetCheck() != 0;
  UpdateSeriesView(*holder, nullptr);
}

void PlotTasks::OnAligned() {
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  CButton* box = GetCheckBox(PlotTaskAligned);
  if (holder == nullptr || box == nullptr) return;
  std::vector<int> phases;
  // The phase list counts only while it is on show. A hidden one may still have checks from an
  // earlier view, so phase 1 is used instead.
  if (m_phaseCombo.GetSafeHwnd() != nullptr && m_phaseCombo.IsWindowVisible()) {
    for (int d : GetCheckedItemData(m_phaseCombo))
      if (d >= 0) phases.push_back(d);
  } else {
    phases = {1};
  }
  // The view is redrawn only when the helper returns true.
  if (ApplyAlignedChoice(*series, phases, box->GetCheck() != 0)) UpdateSeriesView(*holder, nullptr);
}

void PlotTasks::OnShowLegend() {
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  CButton* box = GetCheckBox(PlotTaskShowLegend);
  if (holder == nullptr || box == nullptr) return;
  // Here the new state is the opposite of what the plot shows, not what the box says, and the box
  // is then set to match. A legend hidden or shown by other means therefore cannot leave the two
  // out of step.
  if (const boost::shared_ptr<OvPlot::OvLegend> legend = LegendOf3DView(holder)) {
    // The user's choice overrides the rule that shows a legend only for a
    // handful of items.
    const bool show = !legend->IsLegendVisible();
    legend->SetUseDefaultVisibility(false);
    legend->SetVisible(show);
    box->SetCheck(show ? 1 : 0);
    if (auto* view = dynamic_cast<OzmiraPlot3DView*>(holder)) view->Invalidate();
    return;
  }
  // Legend mode 1 hides the legend, 2 shows it.
  series->Legend = box->GetCheck() != 0 ? 2 : 1;
  UpdateSeriesView(*holder, nullptr);
}

void PlotTasks::OnSelectDefault() {
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  if (holder == nullptr || project == nullptr || !OffersXAxisChoices(*series)) return;
  // The default marks are worked out from two rows of numbers with one value per plotted item: the
  // X-axis request and the first series request.
  OzProjectData* x = series->GetXAxisSeries(0);
  const std::vector<int> marks =
      SPlotDefaultMarks(FirstRowOfRequest(x), FirstRowOfRequest(series->GetSeries(0, 0)), x->GetName() == "CoeffCS");
  SelectedItems& marked = project->GetMarkedItems();
  // Clearing first makes the default selection replace the user's marks instead of adding to them.
  marked.ClearMarkedVariables();
  for (int j : marks) {
    // Declared inside the loop so that each call starts from 0, whatever the previous call may
    // have left in it.
    int model = 0;
    marked.AddMarkedVariable(j, model);
  }
  // Sent once after all marks are in place, so listeners do not react to a half-built selection.
  ApplicationSignals::Instance().MarkingChanged(holder);
}

void PlotTasks::OnSelectReferenceSpectrum() {
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  OzProjectData* first = series != nullptr ? series->GetSeries(0, 0) : nullptr;
  if (holder == nullptr || first == nullptr) return;
  ReferenceSpectraDlg dialog(first->mIndexes1, AfxGetMainWnd());
  if (dialog.DoModal() != IDOK) return;
  // Written only after OK, so cancelling leaves the request's indexes and the view as they were.
  first->mIndexes1 = dialog.GetReferenceIndexes();
  UpdateSeriesView(*holder, nullptr);
}

void PlotTasks::OnClick(CXTPTaskPanelGroupItem* item) {
  if (item == nullptr) return;
  const int id = static_cast<int>(item->GetID());
  // Ids handled by the panel itself come first, then the content gets its turn, and the base class
  // receives only what neither took.
  if (id == PlotTaskSelectDefault) {
    OnSelectDefault();
    return;
  }
  if (id == PlotTaskReferenceSpectrum) {
    OnSelectReferenceSpectrum();
    return;
  }
  switch (id) {
    case PlotTaskRenamePredictionSet:
      if (PredictionsetListInterface* list = GetPredictionList()) list->Rename();
      // The panel is refreshed after the rename so that its rows are built again from the list's
      // present state.
      m_content->Update(m_content->GetHolder());
      return;
    case PlotTaskInsertObservation: OnInsertObservation(); return;
    case PlotTaskDeleteObservations: OnDeleteObservations(); return;
    case PlotTaskConfigureLink: OnConfigureLabels(); return;
    case PlotTaskAddObservationNameColumn: OnAddIdName(true); return;
    case PlotTaskAddVariableNameRow: OnAddIdName(false); return;
    case PlotTaskAddVariable: OnAddVariable(); return;
    case PlotTaskUpdateReport: OnUpdateReportPlaceholders(); return;
    case PlotTaskViewFilteredData:
    case PlotTaskViewOtherLevel:
      // Both links end here. For a list they do the same thing, while for a series the id decides
      // whether the components are fitted to the other project as well.
      if (m_content->GetHolder() == nullptr || m_content->GetHolder()->GetDataSeries() == nullptr)
        OnSwitchListProject();
      else
        OnSwitchSeriesProject(id == PlotTaskViewOtherLevel);
      return;
    default: break;
  }
  if (m_content->Click(id)) return;
  OvXtpTaskPanel::OnClick(item);
}

OzmiraListInterface* PlotTasks::GetActiveList() {
  // The list is looked up on every call and not stored, since the active view can change between
  // clicks. The two getters below narrow this result, and a null passes through their casts as
  // null.
  auto* view = dynamic_cast<OzmiraListView*>(m_content->GetHolder());
  return view != nullptr ? view->GetListInterface() : nullptr;
}

PredictionsetListInterface* PlotTasks::GetPredictionList() {
  return dynamic_cast<PredictionsetListInterface*>(GetActiveList());
}

DescriptiveStatisticsListInterface* PlotTasks::GetStatisticsList() {
  return dynamic_cast<DescriptiveStatisticsListInterface*>(GetActiveList());
}

void PlotTasks::OnStatisticsBox(int id) {
  DescriptiveStatisticsListInterface* list = GetStatisticsList();
  CButton* box = GetCheckBox(id);
  if (list == nullptr || box == nullptr) return;
  const bool show = box->GetCheck() == 1;
  // Statistics are addressed by name and identifier columns by a flag, true for the primary names.
  // An id that is neither changes nothing.
  if (const char* statistic = PlotTaskStatisticOfBox(id))
    list->ShowStatisticsColumn(statistic, show);
  else if (id == PlotTaskPrimaryVariableNames || id == PlotTaskSecondaryVariableNames)
    list->ShowIdentifierColumns(id == PlotTaskPrimaryVariableNames, show);
}

void PlotTasks::OnColumnGroupBox(int id) {
  PredictionsetListInterface* list = GetPredictionList();
  CButton* box = GetCheckBox(id);
  const int group = PlotTaskColumnGroupOfBox(id);
  if (list == nullptr || box == nullptr || group < 0) return;
  // The secondary names are never left half shown: indeterminate hides them.
  if (box->GetCheck() == 2) box->SetCheck(0);
  // A three-state box goes from checked to indeterminate on the next click. With the reset above,
  // clicks run 0, 1, 0 and the group is simply shown or hidden.
  list->ShowColumnGroup(group, box->GetCheck() == 1);
}

void PlotTasks::OnApply() {
  OzmiraListInterface* list = GetActiveList();
  if (auto* predictions = dynamic_cast<PredictionsetListInterface*>(list)) {
    predictions->Apply();
  } else if (auto* dataset = dynamic_cast<DatasetListInterface*>(list)) {
    // The edits are stored before the signal goes out, so listeners that read the observations
    // again find the new values.
    dataset->Store();
    ApplicationSignals::Instance().ObservationInfoChanged(-1);
  } else {
    return;
  }
  m_content->Update(m_content->GetHolder());
}

void PlotTasks::OnInsertObservation() {
  PredictionsetListInterface* list = GetPredictionList();
  if (list == nullptr || list->IsReadOnly()) return;
  // Used when no rows are selected: a single observation, with 2 as the row passed on.
  int last = 2, count = 1;
  if (const SelectionData* region = list->GetSelection(1)) {
    int first = 0, end = 0;
    region->GetRowSelection(&first, &end);
    // Only the first selected region counts. With rows 4 to 6 selected, last is 6 and count is 3,
    // so as many observations go in as rows are selected.
    if (end >= first && end > 0) {
      last = end;
      count = end - first + 1;
    }
  }
  list->InsertObservations(last, count);
  m_content->Update(m_content->GetHolder());
}

void PlotTasks::OnDeleteObservations() {
  PredictionsetListInterface* list = GetPredictionList();
  if (list == nullptr || list->IsReadOnly()) return;
  // A set, because selected regions may overlap and a row must be listed for deletion only once.
  std::set<int> rows;
  const int header = list->HeaderRowCount();
  for (int region = 1; region <= list->SizeSelectionRegions(); ++region) {
    const SelectionData* selection = list->GetSelection(region);
    if (selection == nullptr) continue;
    int first = 0, last = 0;
    selection->GetRowSelection(&first, &last);
    // A selection of whole columns holds every row.
    if (selection->IsAllRowsSelected()) {
      first = 1;
      last = list->GetRows();
    }
    // Header rows are never deleted. With 2 header rows and rows 1 to 4 selected, only 3 and 4 are
    // collected.
    for (int row = std::max(first, header + 1); row <= last; ++row) rows.insert(row);
  }
  // A selection that holds only header rows ends here, before the user is asked anything.
  if (rows.empty()) return;
  const CString question =
      ExpandLingo("You are about to delete $(Observation;pl) from the predictionset. Do you want to continue?");
  if (OvMessageBox(AfxGetMainWnd(), question, OvSystemInfo::GetApplicationName(), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  list->DeleteRows(rows);
  m_content->Update(m_content->GetHolder());
}

void PlotTasks::OnConfigureLabels() {
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  if (holder == nullptr) return;
  auto toSettings = [](const LabelChoice& c) {
    LabelSettings s;
    s.startCharacter = c.LimitStart;
    s.maximumLength = c.LimitLength;
    s.idColumn = c.Column;
    return s;
  };
  LabelSettings observations = toSettings(series->ObservationLabelChoice);
  LabelSettings variables = toSettings(series->VariableLabelChoice);
  // Copies kept for comparison after the dialog, which edits the two settings it was given.
  const LabelSettings oldObservations = observations, oldVariables = variables;
  LabelConfigurationDialog dialog(observations, variables, AfxGetMainWnd());
  // Each half of the dialog is usable only if the series has requests of that kind: 1 for
  // observations, 2 for variables.
  dialog.m_disableObservations = !series->HasSeriesOfKind(1);
  dialog.m_disableVariables = !series->HasSeriesOfKind(2);
  if (dialog.DoModal() != IDOK) return;
  // OK without a change costs no redraw.
  if (!LabelSettingsDiffer(observations, oldObservations) && !LabelSettingsDiffer(variables, oldVariables)) return;
  // The braces fill LabelChoice by position, in the order start, length, column. Reordering its
  // fields would swap these numbers without an error, so toSettings above and these lines belong
  // together.
  series->ObservationLabelChoice = {observations.startCharacter, observations.maximumLength, observations.idColumn};
  series->VariableLabelChoice = {variables.startCharacter, variables.maximumLength, variables.idColumn};
  UpdateSeriesView(*holder, nullptr);
}

void PlotTasks::OnAddIdName(bool observationColumn) {
  OzmiraListInterface* list = GetActiveList();
  OzmiraProject* project = GetCurrentProject(false);
  if (list == nullptr || project == nullptr || !AskName) return;
  std::vector<CString> used;
  // A new observation name column may clash neither with a variable name nor with an existing
  // observation label, so both lists are joined. A variable name row is checked against the other
  // row labels only.
  if (observationColumn) {
    used = project->GetVariableNameList();
    const std::vector<CString>& labels = project->GetObservationIDLabels();
    used.insert(used.end(), labels.begin(), labels.end());
  } else {
    used = project->GetVariableIDLabels();
  }
  SecondaryIDNameValidator validator(used, observationColumn ? "Invalid Column Name" : "Invalid Row Name");
  const CString name =
      observationColumn
          ? AskName(ExpandLingo("Add $(Observation;sc) Name Column"),
                    ExpandLingo("Enter the name of the new $(Observation;lc) name column"), validator)
          : AskName("Add Variable Name Row", "Enter name of the new variable name row.", validator);
  // The dialog keeps asking until the validator takes the name; an asker
  // that answers otherwise is held to the same rules.
  if (name.IsEmpty() || !validator.IsValid(name)) return;
  if (observationColumn)
    list->AddObservationIdColumn(name);
  else
    list->AddVariableIdRow(name);
  m_content->Update(m_content->GetHolder());
}

void PlotTasks::OnAddVariable() {
  auto* list = dynamic_cast<DatasetListInterface*>(GetActiveList());
  OzmiraProject* project = GetCurrentProject(false);
  if (list == nullptr || project == nullptr || !AskName) return;
  const std::vector<CString> used = project->GetVariableNameList();
  SecondaryIDNameValidator validator(used, "Invalid Variable Name");
  const CString name = AskName("Add Variable", "Enter name of the new variable.", validator);
  if (name.IsEmpty() || !validator.IsValid(name)) return;
  int column = list->GetDefaultVariableColumn();
  if (const SelectionData* region = list->GetSelection(1)) {
    int first = 0, last = 0;
    region->GetColSelection(&first, &last);
    // The end of the first selected region replaces the default column: with columns 3 to 5
    // selected, 5 is passed on. Without a column selection the default stays.
    if (last > 0) column = last;
  }
  list->AddNewVariable(name, column);
  m_content->Update(m_content->GetHolder());
}

void PlotTasks::OnUpdateReportPlaceholders() {
  UpdateSPlotRelatedPlaceholders(FindReportDocument(GetCurrentDocument(false)), OzmiraReportHelper::Instance());
}

void PlotTasks::OnSwitchListProject() {
  OzmiraListInterface* list = GetActiveList();
  if (list == nullptr) return;
  // Remembered so that a failed switch can be undone, even if the list had already changed its
  // source when it threw.
  const bool was = list->GetProjectSource();
  try {
    list->SetProjectSource(!was);
  } catch (const Exception& e) {
    OvMessageBox(AfxGetMainWnd(), e.Why(), OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
    // The list goes back to the data it showed.
    if (list->GetProjectSource() != was) {
      // The user has already been told of the first error, so a second one while going back is
      // dropped. The panel is updated in either case and shows whichever source the list ended up
      // with.
      try {
        list->SetProjectSource(was);
      } catch (const Exception&) {
      }
    }
  }
  m_content->Update(m_content->GetHolder());
}

void PlotTasks::OnSwitchSeriesProject(bool otherLevel) {
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  OzProjectData* first = series != nullptr ? series->GetSeries(0, 0) : nullptr;
  if (holder == nullptr || first == nullptr) return;
  // The first request decides the direction for all, so requests that had come to differ are
  // brought to the same project again.
  const bool target = !first->mbConnectedProject;
  // Only the way to the connected project is tested beforehand; going back needs no such check. A
  // refusal returns before any request has been changed.
  if (target) {
    const char* instruction = "The unfiltered spectrum could not be shown.";
    if (otherLevel) {
      OzmiraProject* current = GetCurrentProject(false);
      const bool upper = current != nullptr && current->GetProject() != nullptr && current->GetProject()->IsUpperLevel();
      instruction = upper ? "The observation level could not be shown." : "The batch level could not be shown.";
    }
    if (!ConnectedProjectOpens(instruction)) return;
  }
  if (otherLevel) {
    // The component count comes from the project being switched to. Without a model it is 0, and
    // FitRequestToComponents then changes the project flag only.
    OzmiraModel* model = GetCurrentModelData(target);
    const int components = model != nullptr ? model->GetNumComponents() : 0;
    // A change of level covers every group and its X and 3D axes, since all must draw on the same
    // model. The other branch flips only the requests of group 0 and leaves their components
    // alone.
    for (int g = 0; g < series->GetGroupCount(); ++g) {
      for (int i = 0; i < series->GetSeriesCount(g); ++i)
        FitRequestToComponents(series->GetSeries(g, i), target, components, false);
      FitRequestToComponents(series->GetXAxisSeries(g), target, components, true);
      FitRequestToComponents(series->GetAxis3DSeries(g), target, components, true);
    }
  } else {
    for (int i = 0; i < series->GetSeriesCount(0); ++i)
      if (OzProjectData* request = series->GetSeries(0, i)) request->mbConnectedProject = target;
  }
  UpdateSeriesView(*holder, nullptr);
  Reposition();
}
