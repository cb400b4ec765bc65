#include "app/plottasks/PlotSettingCombos.h"

#include <memory>

#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/OzDataSeriesHolder.h"
#include "app/project/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "app/shell/CurrentDocument.h"
#include "app/taskpane/settings/ComponentItems.h"
#include "app/taskpane/settings/PlotTaskPane.h"
#include "model/info/ModelInfo.h"
#include "platform/window/CDocument.h"
#include "project/core/NCProject.h"

namespace {

OzmiraProject* ProjectOfFirstRequest(const OzDataSeries& series) {
  const OzProjectData* first = series.GetSeries(0, 0);
  return GetCurrentProject(first != nullptr && first->mbConnectedProject);
}

// The component counts of the active model of project; false without one.
bool ReadComponentFacts(OzmiraProject* project, ComponentModelFacts& facts) {
  if (project == nullptr || project->GetProject() == nullptr) return false;
  std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
  if (!model || model->GetModel() == nullptr) return false;
  std::unique_ptr<ModelInfo> info(project->GetProject()->GetModelInfo(model->GetModelNumber()));
  if (!info) return false;
  facts.Components = OzmiraModelUtilities::GetComponents(model->GetModel());
  facts.Predictive = info->SizePredictiveComponents();
  facts.XSideOrthogonal = info->SizeXSideOrthogonalComponents();
  facts.YSideOrthogonal = info->SizeYSideOrthogonalComponents();
  facts.TypeCode = model->GetModelType();
  return true;
}

bool NameIn(const CString& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

std::vector<CString> YVariableNames(OzmiraModel& model) {
  const OzmiraModel::NameRows& rows = model.GetYVariables();
  return rows.empty() ? std::vector<CString>() : rows.front();
}

// Selects item, enables the list only with more than one item.
void FinishFill(CComboBox& combo, int item, bool setEnabled = true) {
  combo.SetCurSel(item);
  if (setEnabled) combo.EnableWindow(combo.GetCount() > 1);
  combo.SetRedraw(TRUE);
  if (combo.GetSafeHwnd() != nullptr) combo.Invalidate(FALSE);
}

}  // namespace

OzDataSeriesHolder* FindActiveSeriesHolder(OzDataSeries** seriesOut) {
  if (seriesOut) *seriesOut = nullptr;
  auto* holder = dynamic_cast<OzDataSeriesHolder*>(GetActiveView());
  OzDataSeries* series = holder != nullptr ? holder->GetDataSeries() : nullptr;
  if (series == nullptr) return nullptr;
  if (seriesOut) *seriesOut = series;
  return holder;
}

void UpdateSeriesView(OzDataSeriesHolder& holder, PlotTaskPane* pane) {
  if (pane == nullptr) {
    holder.Refresh();
    return;
  }
  PlotTasksUpdateGuard guard(pane);
  holder.Refresh();
}

bool RoutePlotSettingNotify(PlotSettingComboBase& combo, UINT message, WPARAM wParam) {
  if (message != WM_COMMAND) return false;
  const UINT code = HIWORD(wParam);
  if (code == CBN_SELCHANGE) {
    combo.OnSelChange();
    return true;
  }
  if (code == CBN_CLOSEUP) {
    combo.OnCloseUp();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- axis

void AxisComboBox::Fill(OzDataSeries* series) {
  SetRedraw(FALSE);
  ResetContent();
  int selected = -1;
  const OzProjectData* x = series != nullptr ? series->GetXAxisSeries(0) : nullptr;
  for (size_t i = 0; series != nullptr && i < m_choices.size(); ++i) {
    AddString(AxisChoiceText(m_choices[i].Name));
    if (x != nullptr && x->GetName() == m_choices[i].Name) selected = static_cast<int>(i);
  }
  FinishFill(*this, selected);
}

void AxisComboBox::OnSelChange() {
  const int item = GetCurSel();
  if (item < 0 || item >= static_cast<int>(m_choices.size())) return;
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  if (holder == nullptr) return;
  if (ApplyAxisChoice(*series, m_choices[item])) UpdateSeriesView(*holder, Pane);
}

BOOL AxisComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return RoutePlotSettingNotify(*this, message, wParam) ? TRUE
                                                        : CXTPComboBox::OnChildNotify(message, wParam, lParam, result);
}

// ---------------------------------------------------------------- components

void ComponentComboBox::Fill(OzDataSeries* series, int limit) {
  SetRedraw(FALSE);
  ResetContent();
  const OzProjectData* first = series != nullptr ? series->GetSeries(0, 0) : nullptr;
  ComponentModelFacts facts;
  OzmiraProject* project = nullptr;
  if (first != nullptr)
    project = first->GetName() == "BatchVIP" ? GetCurrentProject(true) : ProjectOfFirstRequest(*series);
  if (first == nullptr || !ReadComponentFacts(project, facts)) {
    FinishFill(*this, -1);
    return;
  }
  const CString name = first->GetName();
  bool zero = true;
  for (int g = 0; g < series->GetGroupCount(); ++g) {
    const OzProjectData* r = series->GetSeries(g, 0);
    if (r == nullptr || r->GetName().Find("DModX") < 0) zero = false;
  }
  const bool last = !NameIn(name, {"t", "u", "p", "WStar", "WStarC"}) && !IsCorrelationPair(*series);
  const bool orthogonal = !NameIn(name, {"VIP", "CoeffCS", "YVar", "YPred", "u"}) && name.Find("DModX") < 0 &&
                          name.Find("T2Range") < 0;
  const ComponentItems items = BuildComponentItems(facts, zero, last, orthogonal, limit);
  for (const ComponentItem& item : items.Items) {
    const int index = AddString(item.Text);
    SetItemData(index, static_cast<DWORD_PTR>(static_cast<unsigned>(item.Data)));
  }
  FinishFill(*this, items.IndexOf(GetComponentOfMode(*series, m_mode)));
}

void ComponentComboBox::OnSelChange() {
  const int item = GetCurSel();
  if (item < 0) return;
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  if (holder == nullptr) return;
  ApplyComponentChoice(*series, m_mode, static_cast<int>(static_cast<unsigned>(GetItemData(item))));
  UpdateSeriesView(*holder, nullptr);
  if (GetSafeHwnd() != nullptr) SetFocus();
}

BOOL ComponentComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return RoutePlotSettingNotify(*this, message, wParam) ? TRUE
                                                        : CXTPComboBox::OnChildNotify(message, wParam, lParam, result);
}

// ---------------------------------------------------------------- variables

void VariableComboBox::Fill(OzDataSeries* series) {
  SetRedraw(FALSE);
  ResetContent();
  const OzProjectData* first = series != nullptr ? series->GetSeries(0, 0) : nullptr;
  int selected = -1;
  if (first != nullptr && (first->miRequiredSettings & OzProjectData::UsesIndex1)) {
    OzmiraProject* project = first->GetName() == "BatchVIP" ? GetCurrentProject(true) : ProjectOfFirstRequest(*series);
    std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
    if (model) {
      for (const CString& name : YVariableNames(*model)) AddString(name);
      selected = first->miIndex1 - 1 < GetCount() ? first->miIndex1 - 1 : -1;
    }
  }
  FinishFill(*this, selected);
}

void VariableComboBox::OnSelChange() {
  const int item = GetCurSel();
  if (item < 0) return;
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  if (holder == nullptr) return;
  for (int i = 0; i < series->GetSeriesCount(0); ++i) {
    OzProjectData* r = series->GetSeries(0, i);
    if (r->miRequiredSettings & OzProjectData::UsesIndex1) r->miIndex1 = item + 1;
  }
  if (OzProjectData* x = series->GetXAxisSeries(0); x != nullptr && (x->miRequiredSettings & OzProjectData::UsesIndex1))
    x->miIndex1 = item + 1;
  UpdateSeriesView(*holder, nullptr);
}

BOOL VariableComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return RoutePlotSettingNotify(*this, message, wParam) ? TRUE
                                                        : OvXtpComboBox::OnChildNotify(message, wParam, lParam, result);
}

void VariableXComboBox::Fill(OzDataSeries* series) {
  SetRedraw(FALSE);
  ResetContent();
  const OzProjectData* first = series != nullptr ? series->GetSeries(0, 0) : nullptr;
  int selected = -1;
  OzmiraProject* project = first != nullptr ? ProjectOfFirstRequest(*series) : nullptr;
  if (std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr) {
    for (const CString& name : model->GetXVariableNames()) AddString(name);
    selected = first->miIndex1 - 1 < GetCount() ? first->miIndex1 - 1 : -1;
  }
  FinishFill(*this, selected, false);
}

void VariableXComboBox::OnSelChange() {
  const int item = GetCurSel();
  if (item < 0) return;
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  if (holder == nullptr) return;
  for (int g = 0; g < series->GetGroupCount(); ++g)
    for (int i = 0; i < series->GetSeriesCount(g); ++i) series->GetSeries(g, i)->miIndex1 = item + 1;
  UpdateSeriesView(*holder, nullptr);
}

BOOL VariableXComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return RoutePlotSettingNotify(*this, message, wParam) ? TRUE
                                                        : OvXtpComboBox::OnChildNotify(message, wParam, lParam, result);
}

// ---------------------------------------------------------------- one data source

void SinglePredictionsetComboBox::Fill(OzDataSeries* series) {
  SetRedraw(FALSE);
  ResetContent();
  OzmiraProject* project = GetCurrentProject(false);
  int selected = -1;
  if (series != nullptr && project != nullptr) {
    AddString(project->GetDataSetName(1, false));
    for (int set = 2; set <= project->GetNumPredictionSets(); ++set) AddString(project->GetDataSetName(set, false));
    const int p = series->Predictions.empty() ? 0 : series->Predictions.front();
    selected = p <= 0 ? 0 : p - 1;
    if (selected >= GetCount()) selected = -1;
  }
  FinishFill(*this, selected, false);
}

void SinglePredictionsetComboBox::OnSelChange() {
  const int item = GetCurSel();
  if (item < 0) return;
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  if (holder == nullptr) return;
  series->SetPredictions({item == 0 ? 0 : item + 1});
  // Observation numbers differ between datasets.
  if (OzProjectData* first = series->GetSeries(0, 0); first != nullptr && first->GetName() == "XObs")
    first->mIndexes1.clear();
  UpdateSeriesView(*holder, nullptr);
}

BOOL SinglePredictionsetComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return RoutePlotSettingNotify(*this, message, wParam) ? TRUE
                                                        : CXTPComboBox::OnChildNotify(message, wParam, lParam, result);
}
