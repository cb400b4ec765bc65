#include "app/plottasks/FindTasks.h"

#include <algorithm>

#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/OzDataSeriesHolder.h"
#include "app/project/ApplicationSignals.h"
#include "app/project/CurrentObjects.h"
#include "app/project/OzmiraProject.h"
#include "app/shell/CurrentDocument.h"
#include "app/taskpane/find/ProjectFindSource.h"
#include "platform/window/CDocument.h"

namespace {

// The group items of the pane: captions carry the group's position.
constexpr UINT kFindGroupId = 1035;
constexpr UINT kFindControlId = 1028;
constexpr int kFieldPart = 0, kOperatorPart = 1, kValuePart = 2;

}  // namespace

FindTasks::FindTasks() {
  m_search.CollectConditions = [this] { return m_groups.GetConditions(); };
  m_search.GetSource = [this]() -> FindValueSource* {
    OzmiraProject* project = GetProjectOfActiveView(nullptr);
    if (project == nullptr) return nullptr;
    m_source = std::make_unique<ProjectFindSource>(*project);
    return m_source.get();
  };
  m_search.GetMarks = []() -> SelectedItems* {
    OzmiraProject* project = GetProjectOfActiveView(nullptr);
    return project != nullptr ? &project->GetMarkedItems() : nullptr;
  };
  m_search.ResetGroups = [this] {
    m_groups.BuildDefaultGroups();
    Rebuild();
  };
  m_viewConnection = ApplicationSignals::Instance().ViewActivated.connect([this](CView* view) { FollowView(view); });
}

FindTasks::~FindTasks() { m_viewConnection.disconnect(); }

BOOL FindTasks::CreateItems() {
  if (GetSafeHwnd() == nullptr) return FALSE;
  if (!m_search.CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), this, 0)) return FALSE;
  m_created = true;
  Rebuild();
  return TRUE;
}

std::vector<FindTasks::Field> FindTasks::GetFields() const {
  std::vector<Field> fields;
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  if (project == nullptr) return fields;
  if (m_search.FindMode == FindSearch::ObservationMode) {
    const std::vector<CString>& labels = project->GetObservationIDLabels();
    for (size_t c = 0; c < labels.size(); ++c)
      fields.push_back({labels[c], FindObservationIdColumn, static_cast<int>(c) + 1, true});
    std::vector<int> qualitative;
    project->GetQualitativeVariableNames(&qualitative);
    const std::vector<CString>& names = project->GetVariableNameList();
    for (size_t v = 0; v < names.size(); ++v) {
      const int index = static_cast<int>(v) + 1;
      const bool text = std::find(qualitative.begin(), qualitative.end(), index) != qualitative.end();
      fields.push_back({names[v], FindVariableValues, index, text});
    }
  } else {
    const std::vector<CString>& labels = project->GetVariableIDLabels();
    for (size_t r = 0; r < labels.size(); ++r)
      fields.push_back({labels[r], FindVariableIdRow, static_cast<int>(r) + 1, true});
    const OzmiraProject::NameRows& observations = project->GetObservationNames();
    for (size_t o = 0; !observations.empty() && o < observations[0].size(); ++o)
      fields.push_back({observations[0][o], FindObservationValues, static_cast<int>(o) + 1, false});
  }
  return fields;
}

CComboBox* FindTasks::GetFieldCombo(int g) {
  return g >= 0 && g < static_cast<int>(m_controls.size()) && m_controls[g] ? &m_controls[g]->Field : nullptr;
}

CComboBox* FindTasks::GetOperatorCombo(int g) {
  return g >= 0 && g < static_cast<int>(m_controls.size()) && m_controls[g] ? &m_controls[g]->Operator : nullptr;
}

CEdit* FindTasks::GetValueEdit(int g) {
  return g >= 0 && g < static_cast<int>(m_controls.size()) && m_controls[g] ? &m_controls[g]->Value : nullptr;
}

void FindTasks::SetFindMode(int mode) {
  if (mode == m_search.FindMode) return;
  m_search.FindMode = mode;
  m_search.LastArguments.clear();
  if (mode != FindSearch::ObservationMode) m_groups.SetTwoGroupMode(false);
  m_groups.BuildDefaultGroups();
  Rebuild();
}

void FindTasks::FollowView(CView* view) {
  auto* holder = dynamic_cast<OzDataSeriesHolder*>(view);
  OzDataSeries* series = holder != nullptr ? holder->GetDataSeries() : nullptr;
  if (series == nullptr) return;
  const bool observations = series->HasSeriesOfKind(1), variables = series->HasSeriesOfKind(2);
  if (m_search.FindMode == FindSearch::VariableMode && !variables && observations)
    SetFindMode(FindSearch::ObservationMode);
  else if (m_search.FindMode == FindSearch::ObservationMode && !observations && variables)
    SetFindMode(FindSearch::VariableMode);
}

void FindTasks::Rebuild() {
  if (!m_created) return;
  m_rebuilding = true;
  RemoveAllGroups();
  m_controls.clear();
  const std::vector<Field> fields = GetFields();
  for (size_t g = 0; g < m_groups.Groups.size(); ++g) {
    FindPaneGroups::Group& group = m_groups.Groups[g];
    CXTPTaskPanelGroup* panelGroup = AddGroup(kFindGroupId);
    panelGroup->SetCaption(group.Caption);
    panelGroup->SetItemData(g);
    panelGroup->SetExpandable(TRUE);
    panelGroup->SetExpanded(group.Expanded ? TRUE : FALSE);
    auto controls = std::make_unique<GroupControls>();
    controls->Editor.Condition = group.Condition;
    const DWORD list = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST;
    controls->Field.Create(list, CRect(0, 0, 200, 200), this, kFindControlId);
    controls->Operator.Create(list, CRect(0, 0, 200, 200), this, kFindControlId);
    controls->Value.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 200, 22), this, kFindControlId);
    int selected = -1;
    for (size_t f = 0; f < fields.size(); ++f) {
      controls->Field.AddString(fields[f].Name);
      if (fields[f].Kind == group.Condition.FieldKind && fields[f].Index == group.Condition.FieldIndex)
        selected = static_cast<int>(f);
    }
    controls->Field.SetCurSel(selected);
    for (const FindOperatorItem& op : GetOperatorItems(group.Condition.IsText, false)) {
      const int item = controls->Operator.AddString(op.Text);
      controls->OperatorCodes.push_back(op.Code);
      if (op.Code == group.Condition.Operator1) controls->Operator.SetCurSel(item);
    }
    controls->Value.SetWindowText(group.Condition.Value1);
    controls->Value.EnableWindow(controls->Editor.IsValue1Enabled() ? TRUE : FALSE);
    if (group.Expanded) {
      panelGroup->AddControlItem(controls->Field.GetSafeHwnd());
      panelGroup->AddControlItem(controls->Operator.GetSafeHwnd());
      panelGroup->AddControlItem(controls->Value.GetSafeHwnd());
    } else {
      for (CWnd* w : std::initializer_list<CWnd*>{&controls->Field, &controls->Operator, &controls->Value})
        w->ShowWindow(SW_HIDE);
    }
    m_controls.push_back(std::move(controls));
  }
  Reposition();
  m_rebuilding = false;
}

int FindTasks::GroupOfControl(HWND control, int* part) const {
  for (size_t g = 0; g < m_controls.size(); ++g) {
    const GroupControls& c = *m_controls[g];
    const HWND parts[] = {c.Field.GetSafeHwnd(), c.Operator.GetSafeHwnd(), c.Value.GetSafeHwnd()};
    for (int p = 0; p < 3; ++p)
      if (parts[p] == control) {
        *part = p;
        return static_cast<int>(g);
      }
  }
  return -1;
}

BOOL FindTasks::OnCommand(WPARAM wParam, LPARAM lParam) {
  int part = -1;
  const int g = lParam != 0 ? GroupOfControl(reinterpret_cast<HWND>(lParam), &part) : -1;
  if (g < 0 || m_rebuilding) return OvXtpTaskPanel::OnCommand(wParam, lParam);
  GroupControls& c = *m_controls[g];
  const UINT code = HIWORD(wParam);
  if (part == kFieldPart && code == CBN_SELCHANGE) {
    const std::vector<Field> fields = GetFields();
    const int item = c.Field.GetCurSel();
    if (item < 0 || item >= static_cast<int>(fields.size())) return TRUE;
    const Field& f = fields[item];
    c.Editor.ChooseField(f.Name, f.Kind, f.Index, f.IsText);
    // The operators of a text field differ from those of a number.
    c.Operator.ResetContent();
    c.OperatorCodes.clear();
    for (const FindOperatorItem& op : GetOperatorItems(f.IsText, false)) {
      const int index = c.Operator.AddString(op.Text);
      c.OperatorCodes.push_back(op.Code);
      if (op.Code == c.Editor.Condition.Operator1) c.Operator.SetCurSel(index);
    }
    c.Value.SetWindowText("");
  } else if (part == kOperatorPart && code == CBN_SELCHANGE) {
    const int item = c.Operator.GetCurSel();
    if (item < 0 || item >= static_cast<int>(c.OperatorCodes.size())) return TRUE;
    c.Editor.ChooseOperator1(c.OperatorCodes[item]);
  } else if (part == kValuePart && code == EN_CHANGE) {
    CString text;
    c.Value.GetWindowText(text);
    c.Editor.SetValue1(text);
  } else {
    return TRUE;
  }
  c.Value.EnableWindow(c.Editor.IsValue1Enabled() ? TRUE : FALSE);
  ConditionEdited(g);
  return TRUE;
}

void FindTasks::ConditionEdited(int g) {
  if (g < 0 || g >= static_cast<int>(m_groups.Groups.size())) return;
  m_groups.Groups[g].Condition = m_controls[g]->Editor.Condition;
  if (m_search.AutoFind) m_search.ConditionChanged();
}

void FindTasks::OnClick(CXTPTaskPanelGroupItem* item) { OvXtpTaskPanel::OnClick(item); }
