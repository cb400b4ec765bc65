/*
 * Fills the combo boxes of the plot settings from the active plot's data series and writes the
 * user's choice back into it. A Fill turns redrawing off, empties the list, adds what the project
 * or model offers and selects what the series now holds. A selection change arrives through
 * RoutePlotSettingNotify; its handler looks up the active view's series afresh, changes it and
 * refreshes the view through UpdateSeriesView. In many places the first request of group 0 decides
 * which project and which items apply.
 */
#include "app/plottasks/PlotSettingCombos.h"

#include <memory>

#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "app/core/CurrentDocument.h"
#include "app/document/OzmiraDoc.h"
#include "app/taskpane/settings/ColorByChoices.h"
#include "app/taskpane/settings/ComponentItems.h"
#include "app/taskpane/settings/LabelChoices.h"
#include "app/templates/TemplateConfiguration.h"
#include "utilities/Exception.h"
#include "app/taskpane/settings/PlotTaskPane.h"
#include "model/info/ModelInfo.h"
#include "platform/window/CDocument.h"
#include "project/core/NCProject.h"

namespace {

// A series without requests counts as not connected and gets GetCurrentProject(false).
OzmiraProject* ProjectOfFirstRequest(const OzDataSeries& series) {
  const OzProjectData* first = series.GetSeries(0, 0);
  return GetCurrentProject(first != nullptr && first->mbConnectedProject);
}

// The component counts of the active model of project; false without one.
bool ReadComponentFacts(OzmiraProject* project, ComponentModelFacts& facts) {
  if (project == nullptr || project->GetProject() == nullptr) return false;
  std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
  if (!model || model->GetModel() == nullptr) return false;
  // The info object is owned here and freed on every way out.
  std::unique_ptr<ModelInfo> info(project->GetProject()->GetModelInfo(model->GetModelNumber()));
  if (!info) return false;
  // The facts are written only after all checks have passed, so a false result leaves them as the
  // caller set them.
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

// Takes only the first row of names, and gives an empty list when there are no rows.
std::vector<CString> YVariableNames(OzmiraModel& model) {
  const OzmiraModel::NameRows& rows = model.GetYVariables();
  return rows.empty() ? std::vector<CString>() : rows.front();
}

// Selects item, enables the list only with more than one item.
void FinishFill(CComboBox& combo, int item, bool setEnabled = true) {
  combo.SetCurSel(item);
  if (setEnabled) combo.EnableWindow(combo.GetCount() > 1);
  // Ends the SetRedraw(FALSE) at the start of the Fill methods; without it the box would stay
  // frozen. Turning redrawing on does not repaint by itself, hence the Invalidate.
  combo.SetRedraw(TRUE);
  if (combo.GetSafeHwnd() != nullptr) combo.Invalidate(FALSE);
}

// Item data hold numbers that may be negative (-1 "Last component",
// -1 "None").
int ComboItemNumber(const CComboBox& combo, int item) {
  // The numbers were stored by way of unsigned, so -1 lies there as 0xFFFFFFFF. Cutting back to 32
  // bits and casting to int gives -1 again, also where DWORD_PTR has 64 bits.
  return static_cast<int>(static_cast<unsigned>(combo.GetItemData(item)));
}

// Both ends count. The range is 0x50 to 0x5F in hexadecimal, so these types differ only in their
// low four bits.
bool IsClassModelType(int type) { return type >= 80 && type <= 95; }

// The per-variable fit pair (R2 and Q2 cumulated per variable) of a
// series' first group.
bool ShowsVariableFitPair(const OzDataSeries& series) {
  // R2 and Q2 must both be present for the same side: R2VXCum with Q2VXCum is a pair, R2VXCum with
  // Q2VYCum is not.
  bool r2x = false, q2x = false, r2y = false, q2y = false;
  for (int i = 0; i < series.GetSeriesCount(0); ++i) {
    const CString name = series.GetSeries(0, i)->GetName();
    r2x |= name == "R2VXCum";
    q2x |= name == "Q2VXCum";
    r2y |= name == "R2VYCum";
    q2y |= name == "Q2VYCum";
  }
  return (r2x && q2x) || (r2y && q2y);
}

// LabelComboBox builds this model both when it fills the list and when an item is chosen, so the
// chosen index can be turned back into a label column. A change here affects both directions.
LabelComboModel LabelModelOf(const OzDataSeries& series, OzmiraProject& project) {
  LabelComboModel model;
  std::shared_ptr<OzmiraModel> active = project.GetActiveModel();
  model.FitPlotOfClassModel = ShowsVariableFitPair(series) && active && IsClassModelType(active->GetModelType());
  model.ObservationWise = series.HasSeriesOfKind(1);
  model.VariableWise = series.HasSeriesOfKind(2);
  model.ObservationIdNames = project.GetObservationIDLabels();
  model.VariableIdNames = project.GetVariableIDLabels();
  return model;
}

// Without an active model the Y names stay empty and ClassModel keeps its default; without a
// document the same holds for HideXVariables.
ColorByListInput ColorByInputOf(const OzDataSeries& series, OzmiraProject& project) {
  ColorByListInput input;
  input.ObservationIdLabels = project.GetObservationIDLabels();
  input.VariableNames = project.GetVariableNameList();
  std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
  if (model) {
    input.YVariableNames = YVariableNames(*model);
    input.ClassModel = IsClassModelType(model->GetModelType());
  }
  if (OzmiraDoc* document = GetOrCreateCurrentDocument())
    input.HideXVariables = document->GetTemplateConfiguration().hideXVariables;
  const OzProjectData* first = series.GetSeries(0, 0);
  input.ObservationRequest = first != nullptr && first->GetName() == "XObs";
  return input;
}

// The chosen item and the active view's series; false when either is
// missing.
bool FindChoiceTarget(const CComboBox& combo, int& item, OzDataSeries*& series, OzDataSeriesHolder*& holder) {
  item = combo.GetCurSel();
  // With nothing selected the index is negative, and series and holder keep the null values the
  // callers gave them.
  if (item < 0) return false;
  holder = FindActiveSeriesHolder(&series);
  return holder != nullptr;
}

}  // namespace

// A non-null result means that the active view is a series holder and that it has a series, so
// callers need to test only the holder. seriesOut may be null, and is set to null on failure.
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
  // The guard is made before the refresh and destroyed when the function is left, so it covers the
  // whole of Refresh, even if that throws.
  PlotTasksUpdateGuard guard(pane);
  holder.Refresh();
}

// A control notification carries its code in the high word of wParam. True tells the caller that
// the message was dealt with; other messages and codes give false.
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
  // The items follow the order of m_choices, because OnSelChange uses the item's position as index
  // into it. If the x axis is not among the choices, selected stays -1 and the box shows no
  // selection.
  for (size_t i = 0; series != nullptr && i < m_choices.size(); ++i) {
    AddString(AxisChoiceText(m_choices[i].Name));
    if (x != nullptr && x->GetName() == m_choices[i].Name) selected = static_cast<int>(i);
  }
  FinishFill(*this, selected);
}

void AxisComboBox::OnSelChange() {
  int item = -1;
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = nullptr;
  // The size test keeps an item beyond m_choices from being used as an index.
  if (!FindChoiceTarget(*this, item, series, holder) || item >= static_cast<int>(m_choices.size())) return;
  // The view is refreshed only when ApplyAxisChoice returns true.
  if (ApplyAxisChoice(*series, m_choices[item])) UpdateSeriesView(*holder, Pane);
}

// ---------------------------------------------------------------- components

void ComponentComboBox::Fill(OzDataSeries* series, int limit) {
  SetRedraw(FALSE);
  ResetContent();
  const OzProjectData* first = series != nullptr ? series->GetSeries(0, 0) : nullptr;
  ComponentModelFacts facts;
  OzmiraProject* project = nullptr;
  // BatchVIP takes GetCurrentProject(true) whatever the request's own flag says; other names
  // follow the flag.
  if (first != nullptr)
    project = first->GetName() == "BatchVIP" ? GetCurrentProject(true) : ProjectOfFirstRequest(*series);
  // Without a request or model facts the box is left empty, with no selection and disabled.
  if (first == nullptr || !ReadComponentFacts(project, facts)) {
    FinishFill(*this, -1);
    return;
  }
  const CString name = first->GetName();
  // Stays true only if the first request of every group has DModX in its name; a single group with
  // another name, or with no request, clears it.
  bool zero = true;
  for (int g = 0; g < series->GetGroupCount(); ++g) {
    const OzProjectData* r = series->GetSeries(g, 0);
    if (r == nullptr || r->GetName().Find("DModX") < 0) zero = false;
  }
  // Scores, loadings and correlation pairs get no last-component item. NameIn compares whole
  // names, so a longer name that merely contains a "t" is not excluded.
  const bool last = !NameIn(name, {"t", "u", "p", "WStar", "WStarC"}) && !IsCorrelationPair(*series);
  // Find matches anywhere in the name, so every name containing DModX or T2Range is ruled out
  // here, not just the exact ones.
  const bool orthogonal = !NameIn(name, {"VIP", "CoeffCS", "YVar", "YPred", "u"}) && name.Find("DModX") < 0 &&
                          name.Find("T2Range") < 0;
  const ComponentItems items = BuildComponentItems(facts, zero, last, orthogonal, limit);
  for (const ComponentItem& item : items.Items) {
    const int index = AddString(item.Text);
    // The detour through unsigned keeps a negative number from being sign-extended to 64 bits;
    // ComboItemNumber reverses it.
    SetItemData(index, static_cast<DWORD_PTR>(static_cast<unsigned>(item.Data)));
  }
  // The component is read with the same m_mode that OnSelChange writes with, so the box shows the
  // value it changes.
  FinishFill(*this, items.IndexOf(GetComponentOfMode(*series, m_mode)));
}

void ComponentComboBox::OnSelChange() {
  int item = -1;
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = nullptr;
  if (!FindChoiceTarget(*this, item, series, holder)) return;
  // The number stored with the item is passed on, not its position in the list, which depends on
  // the items BuildComponentItems put before it.
  ApplyComponentChoice(*series, m_mode, ComboItemNumber(*this, item));
  UpdateSeriesView(*holder, nullptr);
  // Puts the focus back on the box after the refresh, so the keyboard can go on stepping through
  // the components.
  if (GetSafeHwnd() != nullptr) SetFocus();
}

// ---------------------------------------------------------------- variables

void VariableComboBox::Fill(OzDataSeries* series) {
  SetRedraw(FALSE);
  ResetContent();
  const OzProjectData* first = series != nullptr ? series->GetSeries(0, 0) : nullptr;
  int selected = -1;
  // A request that does not use index 1 has no variable to choose: the list stays empty and
  // FinishFill disables it.
  if (first != nullptr && (first->miRequiredSettings & OzProjectData::UsesIndex1)) {
    OzmiraProject* project = first->GetName() == "BatchVIP" ? GetCurrentProject(true) : ProjectOfFirstRequest(*series);
    std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
    if (model) {
      for (const CString& name : YVariableNames(*model)) AddString(name);
      // miIndex1 counts from 1 and the list from 0: index 3 selects item 2 if there are at least
      // three names, otherwise nothing. Index 0 gives -1, which is also no selection.
      selected = first->miIndex1 - 1 < GetCount() ? first->miIndex1 - 1 : -1;
    }
  }
  FinishFill(*this, selected);
}

void VariableComboBox::OnSelChange() {
  int item = -1;
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = nullptr;
  if (!FindChoiceTarget(*this, item, series, holder)) return;
  // The new index goes to the requests of group 0 that use it and to the x axis request, so both
  // axes stay on the same variable. Item 2 is stored as index 3.
  for (int i = 0; i < series->GetSeriesCount(0); ++i) {
    OzProjectData* r = series->GetSeries(0, i);
    if (r->miRequiredSettings & OzProjectData::UsesIndex1) r->miIndex1 = item + 1;
  }
  if (OzProjectData* x = series->GetXAxisSeries(0); x != nullptr && (x->miRequiredSettings & OzProjectData::UsesIndex1))
    x->miIndex1 = item + 1;
  UpdateSeriesView(*holder, nullptr);
}

void VariableXComboBox::Fill(OzDataSeries* series) {
  SetRedraw(FALSE);
  ResetContent();
  const OzProjectData* first = series != nullptr ? series->GetSeries(0, 0) : nullptr;
  int selected = -1;
  OzmiraProject* project = first != nullptr ? ProjectOfFirstRequest(*series) : nullptr;
  // project is null whenever first is, so once there is a model, first can be used without a
  // check.
  if (std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr) {
    for (const CString& name : model->GetXVariableNames()) AddString(name);
    selected = first->miIndex1 - 1 < GetCount() ? first->miIndex1 - 1 : -1;
  }
  // The false leaves the box's enabled state alone, however many names there are.
  FinishFill(*this, selected, false);
}

void VariableXComboBox::OnSelChange() {
  int item = -1;
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = nullptr;
  if (!FindChoiceTarget(*this, item, series, holder)) return;
  // The index goes to every request of every group, whatever its miRequiredSettings say.
  for (int g = 0; g < series->GetGroupCount(); ++g)
    for (int i = 0; i < series->GetSeriesCount(g); ++i) series->GetSeries(g, i)->miIndex1 = item + 1;
  UpdateSeriesView(*holder, nullptr);
}

// ---------------------------------------------------------------- one data source

void SinglePredictionsetComboBox::Fill(OzDataSeries* series) {
  SetRedraw(FALSE);
  ResetContent();
  OzmiraProject* project = GetCurrentProject(false);
  int selected = -1;
  if (series != nullptr && project != nullptr) {
    // Item 0 is dataset 1, and the loop makes item i dataset i + 1.
    AddString(project->GetDataSetName(1, false));
    for (int set = 2; set <= project->GetNumPredictionSets(); ++set) AddString(project->GetDataSetName(set, false));
    const int p = series->Predictions.empty() ? 0 : series->Predictions.front();
    // An empty list or a 0 selects item 0; otherwise dataset 3 selects item 2. A number past the
    // end of the list selects nothing.
    selected = p <= 0 ? 0 : p - 1;
    if (selected >= GetCount()) selected = -1;
  }
  FinishFill(*this, selected, false);
}

void SinglePredictionsetComboBox::OnSelChange() {
  int item = -1;
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = nullptr;
  if (!FindChoiceTarget(*this, item, series, holder)) return;
  // The reverse of Fill: item 0 is stored as 0, not as 1, while item 2 is stored as 3.
  series->SetPredictions({item == 0 ? 0 : item + 1});
  // Observation numbers differ between datasets.
  if (OzProjectData* first = series->GetSeries(0, 0); first != nullptr && first->GetName() == "XObs")
    first->mIndexes1.clear();
  UpdateSeriesView(*holder, nullptr);
}

// ---------------------------------------------------------------- labels

void LabelComboBox::Fill(OzDataSeries* series) {
  // While this is set, OnSelChange returns at once, so filling the list cannot change the series.
  m_filling = true;
  SetRedraw(FALSE);
  ResetContent();
  OzmiraProject* project = series != nullptr ? ProjectOfFirstRequest(*series) : nullptr;
  int selected = -1;
  if (project != nullptr) {
    const LabelComboModel model = LabelModelOf(*series, *project);
    for (const CString& item : model.GetItems()) AddString(item);
    // Catching the exception here selects the first item and lets the lines below run; otherwise
    // redrawing would stay off and m_filling set.
    try {
      selected = model.GetSelection(series->GetLabelColumn(true), series->GetLabelColumn(false));
    } catch (const Exception&) {
      selected = 0;
    }
  }
  SetCurSel(selected);
  // This box is enabled even with one item or none, which is why FinishFill is not used.
  EnableWindow(TRUE);
  SetRedraw(TRUE);
  m_filling = false;
}

void LabelComboBox::OnSelChange() {
  if (m_filling) return;
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  OzmiraProject* project = series != nullptr ? ProjectOfFirstRequest(*series) : nullptr;
  if (holder == nullptr || project == nullptr || GetCurSel() < 0) return;
  const LabelComboModel model = LabelModelOf(*series, *project);
  // The choice belongs either to the observation or to the variable labels, and only that column
  // is written; the other keeps its value.
  const LabelComboModel::Choice choice = model.Choose(GetCurSel());
  if (!choice.Changes) return;
  (choice.Observation ? series->ObservationLabelChoice : series->VariableLabelChoice).Column = choice.Column;
  // The marks follow the labels the user now reads them by.
  series->UpdateLabelSelections(!choice.Observation);
  UpdateSeriesView(*holder, Pane);
}

// ---------------------------------------------------------------- colour by

void ColorByComboBox::Fill(OzDataSeries* series) {
  SetRedraw(FALSE);
  ResetContent();
  const OzProjectData* first = series != nullptr ? series->GetSeries(0, 0) : nullptr;
  OzmiraProject* project = first != nullptr ? ProjectOfFirstRequest(*series) : nullptr;
  // This way out skips FinishFill, so it must turn redrawing on itself.
  if (project == nullptr) {
    EnableWindow(FALSE);
    SetRedraw(TRUE);
    return;
  }
  const ColorByListInput input = ColorByInputOf(*series, *project);
  const std::vector<ColorByItem> items = BuildColorByItems(input);
  for (const ColorByItem& item : items) AddItem(item.Text, static_cast<DWORD_PTR>(static_cast<unsigned>(item.Data)));
  // The document's number and value take part in the selection along with the series' own ColorBy;
  // without a document they stay 0 and empty.
  int documentNumber = 0;
  CString documentValue;
  if (OzmiraDoc* document = GetOrCreateCurrentDocument()) {
    documentNumber = document->GetTemplateConfiguration().colorBy.index;
    documentValue = document->GetTemplateConfiguration().colorBy.value;
  }
  FinishFill(*this, SelectColorByItem(items, input, series->ColorBy, documentNumber, documentValue));
}

void ColorByComboBox::OnSelChange() {
  int item = -1;
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = nullptr;
  if (!FindChoiceTarget(*this, item, series, holder)) return;
  // ColorBy holds the item's stored number, which may be -1 for "None", not its position in the
  // list.
  series->ColorBy = ComboItemNumber(*this, item);
  UpdateSeriesView(*holder, Pane);
}
