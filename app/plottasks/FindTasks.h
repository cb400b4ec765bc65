// The docked "Find" pane as a window: one task-panel group per find group
// (FindPaneGroups), each expanded group with its condition form
// (FindPaneTaskItemDialog), and the search (FindSearch) that marks what the complete
// conditions find a moment after the last change. Observation mode looks
// at the observation ID columns and the variables' values; the groups'
// captions show their conditions when collapsed.
#pragma once

#include <memory>

#include <boost/signals2/connection.hpp>
#include <vector>

#include "app/core/controls/OvXtpTaskPanel.h"
#include "app/taskpane/find/FindConditionEditor.h"
#include "app/taskpane/find/FindPaneGroups.h"
#include "app/taskpane/find/FindSearch.h"
#include "app/plottasks/FindItemComboBox.h"
#include "app/plottasks/FindPaneTaskItemDialog.h"
#include "platform/toolkit/ToolkitControls.h"
#include "platform/window/BasicControls.h"

class CView;
class ProjectFindSource;

class FindTasks : public OvXtpTaskPanel {
public:
  FindTasks();
  ~FindTasks() override;

  // The search window and the default groups. Call once after creation.
  BOOL CreateItems();
  // The controls of expanded group g (null when it has none).
  VarObsIdComboBox* GetFieldCombo(int g);
  CComboBox* GetOperatorCombo(int g);
  // The value box, whose click opens the popup of the field's values.
  FindItemComboBox* GetValueBox(int g);
  // The second operator, its "and"/"or" buttons and its value box.
  CComboBox* GetOperator2Combo(int g);
  CButton* GetAndButton(int g);
  CButton* GetOrButton(int g);
  FindItemComboBox* GetValue2Box(int g);
  // The pane's own buttons below the groups, by their control ids.
  enum : UINT { TwoGroupsBoxId = 1188, AutoFindBoxId = 1189, FindNowId = 1190, ResetId = 1191 };
  CButton* GetPaneButton(UINT id);
  // A click at point (client coordinates) on the caption of group g: the
  // remove sign of a group that is not the last removes it, elsewhere the
  // group opens or closes.
  void ClickGroupCaption(int g, CPoint point);
  // The remove sign's box on a group caption.
  static CRect RemoveSignBox(const CRect& caption);
  // The sign a panel group's caption carries: the remove sign for a find
  // group that is not the last (outside two-group mode), else the opening
  // sign; none for a group that is not a find group.
  XTPTaskPanelCaptionSign CaptionSignOf(const CXTPTaskPanelGroup* group) const;
  void SetTwoGroups(bool on);
  void SetAutoFind(bool on);
  // The pane's look: both push buttons in the toolkit's button theme 7,
  // the panel's theme (its group-caption signs and colours) with its
  // metrics refreshed. Run at creation and by the main frame after every
  // change of the application's theme, which would otherwise leave the
  // pane as the theme before it drew it.
  void ApplyTheme();
  static constexpr int kButtonTheme = 7;
  // "Find now" searches even when the conditions did not change.
  void FindNow();
  // The default groups again; the marks stay.
  void Reset();
  // The title the docking pane shows for the mode.
  CString GetPaneTitle() const;
  FindPaneGroups& GetGroups() { return m_groups; }
  FindSearch& GetSearch() { return m_search; }
  // Lays the groups out again from the group list.
  void Rebuild();
  // 1 observation mode, 2 variable mode: a new mode starts from the
  // default groups.
  void SetFindMode(int mode);
  int GetFindMode() const { return m_search.FindMode; }
  // Observation plots switch to observation mode, variable plots to
  // variable mode.
  void FollowView(CView* view);

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnClick(CXTPTaskPanelGroupItem* item) override;
  // A group opened or closed on the screen's own caption: the groups
  // follow once the caption's handler is done (a rebuild makes the
  // captions anew).
  void OnGroupExpanded(CXTPTaskPanelGroup* group) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  using GroupControls = FindPaneTaskItemDialog;
  void ConditionEdited(int g);
  // A value typed in a group without a field finds nothing: the message
  // bar says what is missing, and goes back to "Ready" once nothing is.
  void TellWhatIsMissing();
  GroupControls* ControlsOf(int g);
  // The second operator's controls after the editor changed the condition.
  static void ShowSecondOperator(GroupControls& c);
  static void FillOperators(GroupControls& c, bool isText);
  // The value boxes' popups offer the values of the condition's field.
  void PointValueBoxes(GroupControls& c);
  // A value box's text changed (typed or picked from its popup).
  void ValueBoxChanged();
  void PlacePaneButtons();
  // The height of a check box's caption broken to the box's width.
  static int CheckBoxTextHeight(CButton& box, int width);
  void ShowPaneTitle();
  int GroupOfControl(HWND control, int* part) const;

  FindPaneGroups m_groups;
  FindSearch m_search;
  std::vector<std::unique_ptr<GroupControls>> m_controls;
  std::unique_ptr<ProjectFindSource> m_source;
  bool m_created = false;
  bool m_rebuilding = false;
  bool m_toldMissingField = false;
  CButton m_twoGroupsBox, m_autoFindBox;
  CXTPButton m_findNowButton, m_resetButton;
  boost::signals2::scoped_connection m_viewConnection;
};
