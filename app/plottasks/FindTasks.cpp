/*
 * Runs the find pane: it shows one condition form per group, keeps the conditions and starts
 * searches with them. Notifications from the forms reach OnCommand or WindowProc, which change the
 * form's editor, refresh the dependent controls and copy the condition into m_groups through
 * ConditionEdited. The search reads the conditions back from m_groups, so an edit counts only
 * after that copy. Whatever changes the groups themselves calls Rebuild, which throws the forms
 * away and makes them again from m_groups. Group g of the panel, of m_groups and of m_controls
 * must therefore be the same group.
 */
#include "app/plottasks/FindTasks.h"

#include "app/plottasks/FindPaneTheme.h"

#include <algorithm>

#include "app/core/MainWindow.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraProject.h"
#include "app/core/CurrentDocument.h"
#include "app/core/Lingo.h"
#include "platform/toolkit/docking/DockingPaneManager.h"
#include "platform/window/CWinApp.h"
#include "app/taskpane/find/ProjectFindSource.h"
#include "platform/window/CDocument.h"
#include "platform/window/CDC.h"

namespace {

// The group items of the pane: captions carry the group's position.
constexpr UINT kFindGroupId = 1035;
constexpr UINT kFindControlId = 1028;
// These numbers are the positions in the parts array of GroupOfControl, and OnCommand chooses its
// branch by them. A new control needs its place in both.
constexpr int kFieldPart = 0, kOperatorPart = 1, kValuePart = 2, kOperator2Part = 3, kAndPart = 4, kOrPart = 5,
              kValue2Part = 6;
constexpr int kFindPaneButtonHeight = 24;
constexpr UINT kFindNowImage = 57636, kResetImage = 57632;
// Posted to the pane with a group's position: its caption was clicked.
constexpr UINT kFindGroupToggledMessage = 1225;
constexpr const char* kFindNeedsFieldText = "Find: choose a field under \"where:\" to search for the value";

}  // namespace

FindTasks::FindTasks() {
  m_search.CollectConditions = [this] { return m_groups.GetConditions(); };
  // Makes a new source at each call, so that it follows the project of the active view. The one
  // handed out before is destroyed then: a caller must not keep the pointer across another call.
  // Null without a project.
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
  // The default groups have to stand in m_groups before Rebuild, which makes the forms from them.
  m_search.ResetGroups = [this] {
    m_groups.BuildDefaultGroups();
    Rebuild();
  };
  m_viewConnection = ApplicationSignals::Instance().ViewActivated.connect([this](CView* view) { FollowView(view); });
}

// The connected handler holds this pane's pointer, so it must be gone before the pane is, or the
// next activated view would call into a destroyed object.
FindTasks::~FindTasks() { m_viewConnection.disconnect(); }

// Makes the hidden search window first, then the theme and the four buttons. It fails when the
// pane has no window yet, or when the search window cannot be made.
BOOL FindTasks::CreateItems() {
  if (GetSafeHwnd() == nullptr) return FALSE;
  if (!m_search.CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), this, 0)) return FALSE;
  // The panel's own look, with the groups' remove signs.
  SetCustomTheme(new FindPaneTheme(*this));
  // A caption longer than the pane is wide goes on to a second line.
  const DWORD box = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_MULTILINE;
  const CRect size(0, 0, 200, kFindPaneButtonHeight);
  m_twoGroupsBox.Create("Use Find to create two selection groups", box, size, this, TwoGroupsBoxId);
  m_autoFindBox.Create("Automatically find items", box, size, this, AutoFindBoxId);
  m_findNowButton.Create("Find now", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, size, this, FindNowId);
  m_resetButton.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, size, this, ResetId);
  // The standard find and clear commands' pictures.
  m_findNowButton.SetIcon(CSize(16, 16), kFindNowImage);
  m_resetButton.SetIcon(CSize(16, 16), kResetImage);
  // The boxes start from the search's own flags, which hold the setting; the check marks only show
  // it.
  m_twoGroupsBox.SetCheck(m_search.TwoGroups ? 1 : 0);
  m_autoFindBox.SetCheck(m_search.AutoFind ? 1 : 0);
  // Set once the buttons exist and before ApplyTheme: Rebuild does nothing while this is false, so
  // the first groups would not appear if it came later.
  m_created = true;
  ApplyTheme();
  ShowPaneTitle();
  return TRUE;
}

void FindTasks::ApplyTheme() {
  m_findNowButton.SetTheme(kButtonTheme);
  m_resetButton.SetTheme(kButtonTheme);
  // A theme set on the panel since (the standard one of every task panel)
  // would take the groups' remove signs away.
  if (GetCurrentTheme() != xtpTaskPanelThemeCustom) SetCustomTheme(new FindPaneTheme(*this));
  // The metrics are renewed before the rebuild, so that the groups are laid out with the new ones.
  if (CXTPTaskPanelPaintManager* paint = GetPaintManager()) paint->RefreshMetrics();
  if (m_created) Rebuild();
  for (CWnd* button : {static_cast<CWnd*>(&m_findNowButton), static_cast<CWnd*>(&m_resetButton)})
    if (button->GetSafeHwnd() != nullptr) button->Invalidate();
  if (GetSafeHwnd() != nullptr) Invalidate();
}

CButton* FindTasks::GetPaneButton(UINT id) {
  switch (id) {
    case TwoGroupsBoxId: return &m_twoGroupsBox;
    case AutoFindBoxId: return &m_autoFindBox;
    case FindNowId: return &m_findNowButton;
    case ResetId: return &m_resetButton;
    default: return nullptr;
  }
}

// Stacks the pane's own buttons under the groups, from 4 pixels below their end. It has to run
// after each layout of the groups, since it starts from the height they take.
void FindTasks::PlacePaneButtons() {
  if (m_twoGroupsBox.GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // The room the groups are laid out in: what the screen keeps for itself
  // at the right (its scroll bar) holds no button either.
  client.right = GetLayoutRight();
  int top = GetClientHeight() + 4;
  for (CButton* button : {&m_twoGroupsBox, &m_autoFindBox}) {
    // The check boxes take the pane's width, and a second line when their
    // caption needs it.
    const CRect width(client.left + 6, top, client.right - 6, top + kFindPaneButtonHeight);
    // A one-line caption keeps the usual 24 pixels; text 26 pixels high gives max(24, 32) = 32,
    // and the next button moves down with it.
    const int height = std::max(kFindPaneButtonHeight, CheckBoxTextHeight(*button, width.Width()) + 6);
    button->MoveWindow(CRect(width.left, top, width.right, top + height));
    top += height + 2;
  }
  // Find now and reset share a row. With a right edge at 200 and the left one at 0, find now runs
  // from 6 to 164 and reset from 170 to 194.
  m_findNowButton.MoveWindow(CRect(client.left + 6, top, client.right - 36, top + kFindPaneButtonHeight));
  top += kFindPaneButtonHeight + 2;
  // Takes back the step just made, which gives the top of the find now button again.
  const int row = top - kFindPaneButtonHeight - 2;
  m_resetButton.MoveWindow(CRect(client.right - 30, row, client.right - 6, row + kFindPaneButtonHeight));
  // Two selection groups are made of observations only.
  m_twoGroupsBox.EnableWindow(m_search.FindMode == FindSearch::ObservationMode ? TRUE : FALSE);
}

// Measures how high the caption gets when it is wrapped at the box's width. DT_CALCRECT only sizes
// the rectangle and draws nothing, and the width is kept at 1 or more for a pane narrower than the
// check mark.
int FindTasks::CheckBoxTextHeight(CButton& box, int width) {
  CString text;
  box.GetWindowText(text);
  CClientDC dc(&box);
  // Right of the 13-pixel box and its gap, as the check box draws it.
  CRect measure(0, 0, std::max(1, width - 17), 0);
  dc.DrawText(text, &measure, DT_LEFT | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
  return measure.Height();
}

CString FindTasks::GetPaneTitle() const {
  return m_search.FindMode == FindSearch::ObservationMode ? ExpandLingo("Find $(Observation;Pl)")
                                                          : CString("Find Variables");
}

// The docking pane is looked up by this window's control id, so the two must be equal. The title
// changes with the find mode while the tab keeps its short caption. Without a main window or a
// docking pane nothing is shown.
void FindTasks::ShowPaneTitle() {
  OzmiraMainWindow* frame = GetOzmiraMainWindow();
  if (frame == nullptr || GetSafeHwnd() == nullptr) return;
  if (CXTPDockingPane* pane = frame->GetDockingPaneManager().FindPane(static_cast<UINT>(GetDlgCtrlID()))) {
    pane->SetTitle(GetPaneTitle());
    pane->SetTabCaption("Find");
  }
}

// The one place that says where the remove sign is, for the drawing as well as for the click. A
// caption from 0 to 24 with its right edge at 200 gives a box from 177 to 194 across and from 4 to
// 20 down.
CRect FindTasks::RemoveSignBox(const CRect& caption) {
  const int middle = (caption.top + caption.bottom) / 2;
  return CRect(caption.right - 23, middle - 8, caption.right - 6, middle + 8);
}

// Finds the group's position in the panel, because m_groups knows its groups by position alone. A
// null group, one with another id or one not in the panel has no sign.
XTPTaskPanelCaptionSign FindTasks::CaptionSignOf(const CXTPTaskPanelGroup* group) const {
  if (group == nullptr || group->GetID() != kFindGroupId) return xtpTaskCaptionSignNone;
  for (int g = 0; g < GetGroupCount(); ++g)
    if (GetAt(g) == group)
      return m_groups.CarriesRemoveSign(g) ? xtpTaskCaptionSignRemove : xtpTaskCaptionSignExpand;
  return xtpTaskCaptionSignNone;
}

// A click anywhere on the caption asks for the opposite of the group's present state, and
// ExpandGroup also learns whether the sign was hit. When it returns true the search is told of a
// removed group, but only while automatic find is on.
void FindTasks::ClickGroupCaption(int g, CPoint point) {
  if (g < 0 || g >= static_cast<int>(m_groups.Groups.size()) || g >= GetGroupCount()) return;
  const bool onRemoveSign = RemoveSignBox(GetAt(g)->GetCaptionRect()).PtInRect(point) != FALSE;
  const bool expand = !m_groups.Groups[g].Expanded;
  if (m_groups.ExpandGroup(g, expand, onRemoveSign) && m_search.AutoFind) m_search.GroupRemoved();
  // Groups may have come, gone or changed state, so the forms are made anew in any case.
  Rebuild();
}

// Switching it on is refused while variables are searched: the request becomes off, and the check
// mark is set back to match. The groups are changed before RunFind, which would otherwise work
// with the old ones.
void FindTasks::SetTwoGroups(bool on) {
  if (on && m_search.FindMode != FindSearch::ObservationMode) on = false;
  m_search.TwoGroups = on;
  m_groups.SetTwoGroupMode(on);
  if (m_twoGroupsBox.GetSafeHwnd() != nullptr) m_twoGroupsBox.SetCheck(on ? 1 : 0);
  Rebuild();
  m_search.RunFind(true);
}

void FindTasks::SetAutoFind(bool on) {
  m_search.AutoFind = on;
  if (m_autoFindBox.GetSafeHwnd() != nullptr) m_autoFindBox.SetCheck(on ? 1 : 0);
  // Switching it on searches with the conditions as they stand.
  if (on) m_search.ConditionChanged();
}

void FindTasks::FindNow() {
  TellWhatIsMissing();
  m_search.RunFind(true);
}

// Puts the default groups back without starting a search. The message is looked at again
// afterwards, as the value it complained about may be gone.
void FindTasks::Reset() {
  m_groups.BuildDefaultGroups();
  Rebuild();
  TellWhatIsMissing();
}

LRESULT FindTasks::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kFindValueChangedMessage) {
    // Rebuild writes texts into boxes whose groups are not all in place yet; changes reported
    // meanwhile are not the user's and are dropped.
    if (!m_rebuilding) ValueBoxChanged();
    return 0;
  }
  if (message == kFindGroupToggledMessage) {
    const int g = static_cast<int>(wParam);
    // The message was posted, so the groups may have changed before it arrived; a position that no
    // longer exists is ignored.
    if (g >= 0 && g < static_cast<int>(m_groups.Groups.size())) {
      if (m_groups.ExpandGroup(g, !m_groups.Groups[g].Expanded, false) && m_search.AutoFind) m_search.GroupRemoved();
      Rebuild();
    }
    return 0;
  }
  // A new width (the dock's, or the room the screen leaves) lays the
  // buttons below the groups out again in it.
  if (message == WM_SIZE) {
    // The base class lays out the groups first, because the buttons are placed by the height that
    // results.
    const LRESULT result = OvXtpTaskPanel::WindowProc(message, wParam, lParam);
    // During a rebuild the buttons wait, since Rebuild places them itself at its end.
    if (m_created && !m_rebuilding) PlacePaneButtons();
    return result;
  }
  if (message == WM_LBUTTONUP) {
    // The coordinates are signed 16-bit numbers: 0xFFFF is -1, a point just left of or above the
    // pane, and not 65535.
    const CPoint point(static_cast<short>(lParam & 0xFFFF), static_cast<short>((lParam >> 16) & 0xFFFF));
    for (int g = 0; g < GetGroupCount(); ++g)
      if (GetAt(g)->IsVisible() && GetAt(g)->GetCaptionRect().PtInRect(point)) {
        // The loop must end here: the click may have rebuilt the panel, and its groups are then
        // other objects. The base class does not get this click.
        ClickGroupCaption(g, point);
        return 0;
      }
  }
  return OvXtpTaskPanel::WindowProc(message, wParam, lParam);
}

// Null for a position without a form. The getters below pass that null on, so their callers have
// to test for it.
FindTasks::GroupControls* FindTasks::ControlsOf(int g) {
  return g >= 0 && g < static_cast<int>(m_controls.size()) ? m_controls[g].get() : nullptr;
}

VarObsIdComboBox* FindTasks::GetFieldCombo(int g) {
  GroupControls* c = ControlsOf(g);
  return c != nullptr ? &c->Field : nullptr;
}

CComboBox* FindTasks::GetOperatorCombo(int g) {
  GroupControls* c = ControlsOf(g);
  return c != nullptr ? &c->Operator : nullptr;
}

FindItemComboBox* FindTasks::GetValueBox(int g) {
  GroupControls* c = ControlsOf(g);
  return c != nullptr ? &c->Value : nullptr;
}

CComboBox* FindTasks::GetOperator2Combo(int g) {
  GroupControls* c = ControlsOf(g);
  return c != nullptr ? &c->Operator2 : nullptr;
}

CButton* FindTasks::GetAndButton(int g) {
  GroupControls* c = ControlsOf(g);
  return c != nullptr ? &c->And : nullptr;
}

CButton* FindTasks::GetOrButton(int g) {
  GroupControls* c = ControlsOf(g);
  return c != nullptr ? &c->Or : nullptr;
}

FindItemComboBox* FindTasks::GetValue2Box(int g) {
  GroupControls* c = ControlsOf(g);
  return c != nullptr ? &c->Value2 : nullptr;
}

// Fills both operator lists for the field's type. The codes are stored in the order the items are
// added, because OnCommand uses the selected item's number as the index into them. The editor's
// condition must be set before, as the first operator is selected from it; the second is selected
// by ShowSecondOperator.
void FindTasks::FillOperators(GroupControls& c, bool isText) {
  c.Operator.ResetContent();
  c.OperatorCodes.clear();
  for (const FindOperatorItem& op : GetOperatorItems(isText, false)) {
    const int item = c.Operator.AddString(op.Text);
    c.OperatorCodes.push_back(op.Code);
    if (op.Code == c.Editor.Condition.Operator1) c.Operator.SetCurSel(item);
  }
  c.Operator2.ResetContent();
  c.Operator2Codes.clear();
  for (const FindOperatorItem& op : GetOperatorItems(isText, true)) {
    c.Operator2.AddString(op.Text);
    c.Operator2Codes.push_back(op.Code);
  }
}

// Brings the controls in line with the editor after any change: the second operator, "and"/"or",
// the second value and which boxes can be used. It needs Operator2Codes, so it comes after
// FillOperators.
void FindTasks::ShowSecondOperator(GroupControls& c) {
  const FindArguments& condition = c.Editor.Condition;
  // Stays -1, which shows an empty selection, when the second operator is not in the list.
  int selected = -1;
  for (size_t i = 0; i < c.Operator2Codes.size(); ++i)
    if (c.Operator2Codes[i] == condition.Operator2) selected = static_cast<int>(i);
  c.Operator2.SetCurSel(selected);
  const bool second = condition.Operator2 != FindOpNone;
  c.And.SetCheck(c.Editor.AndChecked ? 1 : 0);
  c.Or.SetCheck(c.Editor.OrChecked ? 1 : 0);
  c.And.EnableWindow(second ? TRUE : FALSE);
  c.Or.EnableWindow(second ? TRUE : FALSE);
  CString shown;
  c.Value2.GetWindowText(shown);
  // The text is written only when it differs: setting the same text again would send the caret
  // back to the start while the user is typing in the box.
  if (shown != condition.Value2) c.Value2.SetWindowText(condition.Value2);
  c.Value.EnableWindow(c.Editor.IsValue1Enabled() ? TRUE : FALSE);
  c.Value2.EnableWindow(c.Editor.IsValue2Enabled() ? TRUE : FALSE);
}

// Changes between searching observations and searching variables. The old conditions name fields
// the other mode does not offer, so the groups start from their defaults; asking for the present
// mode leaves them untouched.
void FindTasks::SetFindMode(int mode) {
  if (mode == m_search.FindMode) return;
  m_search.FindMode = mode;
  m_search.LastArguments.clear();
  if (mode != FindSearch::ObservationMode) {
    // Two-group mode is left before the default groups are built, so that they are built for a
    // single selection.
    m_groups.SetTwoGroupMode(false);
    m_search.TwoGroups = false;
    if (m_twoGroupsBox.GetSafeHwnd() != nullptr) m_twoGroupsBox.SetCheck(0);
  }
  m_groups.BuildDefaultGroups();
  Rebuild();
  ShowPaneTitle();
}

// Follows the activated view to the only kind of data it has. A view with both kinds, with neither
// or without a data series leaves the mode, and with it the conditions typed so far, as it is.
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

// Makes the panel's groups and their forms again from m_groups. What a form holds and m_groups
// does not is lost here.
void FindTasks::Rebuild() {
  if (!m_created) return;
  // While this is set, OnCommand, WindowProc's value messages and its button layout hold back, so
  // that filling the controls does not count as editing.
  m_rebuilding = true;
  // The panel's items go first, since they hold the windows of the forms that the next line
  // destroys.
  RemoveAllGroups();
  m_controls.clear();
  // Observations are found by their ID columns and the variables' values,
  // variables by their ID rows and the observations' values.
  const int fieldKinds = m_search.FindMode == FindSearch::ObservationMode
                             ? FindObservationIdColumn | FindVariableValues
                             : FindVariableIdRow | FindObservationValues;
  for (size_t g = 0; g < m_groups.Groups.size(); ++g) {
    FindPaneGroups::Group& group = m_groups.Groups[g];
    // The groups share one id, by which CaptionSignOf knows a find group; they are told apart by
    // position.
    CXTPTaskPanelGroup* panelGroup = AddGroup(kFindGroupId);
    panelGroup->SetCaption(group.Caption);
    panelGroup->SetItemData(g);
    panelGroup->SetExpandable(TRUE);
    panelGroup->SetExpanded(group.Expanded ? TRUE : FALSE);
    auto controls = std::make_unique<GroupControls>(fieldKinds);
    // Set before anything is filled: the calls below read the condition from the editor, not from
    // the group.
    controls->Editor.Condition = group.Condition;
    if (!controls->CreateInPanel(this)) {
      // Kept, so that the forms stay at their groups' positions.
      m_controls.push_back(std::move(controls));
      continue;
    }
    controls->Editor.AndChecked = group.Condition.Conjunction == FindConjunctionAnd;
    controls->Editor.OrChecked = group.Condition.Conjunction == FindConjunctionOr;
    controls->Field.SetCurSel(controls->Field.GetFieldPosition(group.Condition.FieldKind, group.Condition.FieldIndex));
    FillOperators(*controls, group.Condition.IsText);
    controls->Value.SetWindowText(group.Condition.Value1);
    ShowSecondOperator(*controls);
    PointValueBoxes(*controls);
    // A collapsed group gets a form too, but hidden and outside the panel, so that the positions
    // in m_controls still match the groups.
    if (group.Expanded) {
      CXTPTaskPanelGroupItem* item = panelGroup->AddControlItem(controls->GetSafeHwnd());
      item->SetID(kFindControlId);
      controls->hostItem = item;
    } else {
      controls->ShowWindow(SW_HIDE);
    }
    m_controls.push_back(std::move(controls));
  }
  Reposition();
  // Comes after Reposition, which settles the groups the buttons are placed under.
  PlacePaneButtons();
  m_rebuilding = false;
}

// Tells which group and which part a control belongs to by its window handle, because the control
// ids repeat from form to form. The handle must not be null: a form that could not be created has
// null handles too and would match. Without a match the result is -1 and part is left alone.
int FindTasks::GroupOfControl(HWND control, int* part) const {
  for (size_t g = 0; g < m_controls.size(); ++g) {
    const GroupControls& c = *m_controls[g];
    const HWND parts[] = {c.Field.GetSafeHwnd(), c.Operator.GetSafeHwnd(), c.Value.GetSafeHwnd(),
                          c.Operator2.GetSafeHwnd(), c.And.GetSafeHwnd(), c.Or.GetSafeHwnd(),
                          c.Value2.GetSafeHwnd()};
    for (int p = 0; p < 7; ++p)
      if (parts[p] == control) {
        *part = p;
        return static_cast<int>(g);
      }
  }
  return -1;
}

// Takes the notifications of the pane's own buttons and of the forms. A form's change goes first
// to the editor, then to the controls that depend on it, and last to m_groups. Messages without a
// control, and those sent during a rebuild, go to the base class.
BOOL FindTasks::OnCommand(WPARAM wParam, LPARAM lParam) {
  int part = -1;
  const int g = lParam != 0 ? GroupOfControl(reinterpret_cast<HWND>(lParam), &part) : -1;
  if (g < 0 && lParam != 0 && !m_rebuilding && HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      // The new state comes from the search's flag and not from the check mark, which the box has
      // already turned over by itself.
      case TwoGroupsBoxId: SetTwoGroups(!m_search.TwoGroups); return TRUE;
      case AutoFindBoxId: SetAutoFind(!m_search.AutoFind); return TRUE;
      case FindNowId: FindNow(); return TRUE;
      case ResetId: Reset(); return TRUE;
      default: break;
    }
  }
  if (g < 0 || m_rebuilding) return OvXtpTaskPanel::OnCommand(wParam, lParam);
  GroupControls& c = *m_controls[g];
  const UINT code = HIWORD(wParam);
  if (part == kFieldPart && code == CBN_SELCHANGE) {
    int kind = 0;
    const int index = c.Field.GetSelectedField(kind);
    // Nothing is chosen in the list, so the condition stays as it is.
    if (index < 0 || kind == 0) return TRUE;
    CString name;
    c.Field.GetLBText(c.Field.GetCurSel(), name);
    // Identifiers are texts; a variable is a text when it is qualitative.
    bool isText = kind == FindVariableIdRow || kind == FindObservationIdColumn;
    if (kind == FindVariableValues)
      if (OzmiraProject* project = GetProjectOfActiveView(nullptr)) {
        const std::vector<CString>& qualitative = project->GetQualitativeVariableNames();
        isText = std::find(qualitative.begin(), qualitative.end(), name) != qualitative.end();
      }
    // A value typed before any field was chosen was meant for this one;
    // the values of another field are not.
    const bool firstField = c.Editor.Condition.FieldName.IsEmpty();
    const CString typed = c.Editor.Condition.Value1;
    // The editor gets the field's number counted from one: index 0 in the list goes in as 1.
    c.Editor.ChooseField(name, kind, index + 1, isText);
    if (firstField) c.Editor.SetValue1(typed);
    // The operators of a text field differ from those of a number.
    FillOperators(c, isText);
    // The first value is written here because ShowSecondOperator below writes only the second.
    c.Value.SetWindowText(c.Editor.Condition.Value1);
  } else if (part == kOperatorPart && code == CBN_SELCHANGE) {
    const int item = c.Operator.GetCurSel();
    if (item < 0 || item >= static_cast<int>(c.OperatorCodes.size())) return TRUE;
    c.Editor.ChooseOperator1(c.OperatorCodes[item]);
  } else if (part == kValuePart && (code == EN_CHANGE || code == CBN_EDITCHANGE)) {
    CString text;
    c.Value.GetWindowText(text);
    c.Editor.SetValue1(text);
  } else if (part == kOperator2Part && code == CBN_SELCHANGE) {
    const int item = c.Operator2.GetCurSel();
    if (item < 0 || item >= static_cast<int>(c.Operator2Codes.size())) return TRUE;
    c.Editor.ChooseOperator2(c.Operator2Codes[item]);
  } else if (part == kAndPart && code == BN_CLICKED) {
    c.Editor.ClickAnd();
  } else if (part == kOrPart && code == BN_CLICKED) {
    c.Editor.ClickOr();
  } else if (part == kValue2Part && (code == EN_CHANGE || code == CBN_EDITCHANGE)) {
    CString text;
    c.Value2.GetWindowText(text);
    c.Editor.SetValue2(text);
  } else {
    // Other notifications, such as a list opening or a focus change, end here without touching the
    // condition or starting a search.
    return TRUE;
  }
  // The editor may have set the second operator itself (a second value
  // typed without one).
  ShowSecondOperator(c);
  PointValueBoxes(c);
  ConditionEdited(g);
  return TRUE;
}

// Tells both value boxes which field and operator their popups are for. Boxes that already match
// are skipped, since SetField makes the popup be built anew. The qualitative flag needs no
// comparison of its own: it follows from the text flag and the field kind, which are both
// compared.
void FindTasks::PointValueBoxes(GroupControls& c) {
  const FindArguments& condition = c.Editor.Condition;
  // A text field among the variables' values is a qualitative variable.
  const bool qualitative = condition.IsText && condition.FieldKind == FindVariableValues;
  for (FindItemComboBox* box : {&c.Value, &c.Value2}) {
    const int op = box == &c.Value ? condition.Operator1 : condition.Operator2;
    if (box->FieldIndex == condition.FieldIndex && box->FieldKind == condition.FieldKind && box->Operator == op &&
        box->IsText == condition.IsText)
      continue;
    box->SetField(condition.IsText, qualitative, condition.FieldIndex, condition.FieldKind, op);
    // The box gets a way to ask for the source and not the source itself, which is replaced at
    // each request and may belong to another project by then.
    box->SetSource([this]() -> FindValueSource* { return m_search.GetSource ? m_search.GetSource() : nullptr; });
  }
}

void FindTasks::ValueBoxChanged() {
  // The boxes share one control id: the one whose text differs from its
  // condition is the one that changed.
  for (size_t g = 0; g < m_controls.size(); ++g) {
    GroupControls& c = *m_controls[g];
    // Both texts are read before anything is written, because ShowSecondOperator may overwrite the
    // second box.
    CString first, second;
    c.Value.GetWindowText(first);
    c.Value2.GetWindowText(second);
    if (first == c.Editor.Condition.Value1 && second == c.Editor.Condition.Value2) continue;
    if (first != c.Editor.Condition.Value1) c.Editor.SetValue1(first);
    if (second != c.Editor.Condition.Value2) c.Editor.SetValue2(second);
    ShowSecondOperator(c);
    PointValueBoxes(c);
    ConditionEdited(static_cast<int>(g));
  }
}

// Copies the editor's condition into m_groups, where the search collects it and from where Rebuild
// restores it. The copy must come before the two calls below, which both work from m_groups.
// Checking g against the groups is enough for m_controls too, as Rebuild keeps one form for each
// group.
void FindTasks::ConditionEdited(int g) {
  if (g < 0 || g >= static_cast<int>(m_groups.Groups.size())) return;
  m_groups.Groups[g].Condition = m_controls[g]->Editor.Condition;
  TellWhatIsMissing();
  if (m_search.AutoFind) m_search.ConditionChanged();
}

// Shows a hint while any group has a value but no field. A 5 typed with no field chosen brings it
// up, and choosing the field takes it away again.
void FindTasks::TellWhatIsMissing() {
  bool missing = false;
  for (const FindPaneGroups::Group& group : m_groups.Groups) {
    const FindArguments& a = group.Condition;
    if (a.FieldName.IsEmpty() && (!a.Value1.IsEmpty() || !a.Value2.IsEmpty())) missing = true;
  }
  if (missing) {
    SetMessageBarText(kFindNeedsFieldText);
  } else if (m_toldMissingField) {
    // The text is reset only if this pane put the hint there, so that a message from elsewhere in
    // the program stays.
    ResetMessageBarText();
  }
  m_toldMissingField = missing;
}

void FindTasks::OnClick(CXTPTaskPanelGroupItem* item) { OvXtpTaskPanel::OnClick(item); }

// Posts the group's position and does not act at once: the change ends in Rebuild, which removes
// the groups, and the panel is still busy with this one during the call.
void FindTasks::OnGroupExpanded(CXTPTaskPanelGroup* group) {
  for (int g = 0; g < GetGroupCount(); ++g)
    if (GetAt(g) == group) PostMessage(kFindGroupToggledMessage, static_cast<WPARAM>(g), 0);
}
