// The docked "Find" pane as a window: one task-panel group per find group
// (FindPaneGroups), each expanded group with its field list, operator list
// and value box, and the search (FindSearch) that marks what the complete
// conditions find a moment after the last change. Observation mode looks
// at the observation ID columns and the variables' values; the groups'
// captions show their conditions when collapsed.
#pragma once

#include <memory>

#include <boost/signals2/connection.hpp>
#include <vector>

#include "app/shell/controls/OvXtpTaskPanel.h"
#include "app/taskpane/find/FindConditionEditor.h"
#include "app/taskpane/find/FindPaneGroups.h"
#include "app/taskpane/find/FindSearch.h"
#include "platform/window/BasicControls.h"

class CView;
class ProjectFindSource;

class FindTasks : public OvXtpTaskPanel {
public:
  FindTasks();
  ~FindTasks() override;

  // The search window and the default groups. Call once after creation.
  BOOL CreateItems();
  // The fields offered: {name, kind, 1-based index, is text}.
  struct Field {
    CString Name;
    int Kind = 0;
    int Index = 0;
    bool IsText = false;
  };
  std::vector<Field> GetFields() const;

  // The controls of expanded group g (null when it has none).
  CComboBox* GetFieldCombo(int g);
  CComboBox* GetOperatorCombo(int g);
  CEdit* GetValueEdit(int g);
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

private:
  struct GroupControls {
    CComboBox Field;
    CComboBox Operator;
    CEdit Value;
    FindConditionEditor Editor;
    std::vector<int> OperatorCodes;
  };
  void ConditionEdited(int g);
  int GroupOfControl(HWND control, int* part) const;

  FindPaneGroups m_groups;
  FindSearch m_search;
  std::vector<std::unique_ptr<GroupControls>> m_controls;
  std::unique_ptr<ProjectFindSource> m_source;
  bool m_created = false;
  bool m_rebuilding = false;
  boost::signals2::scoped_connection m_viewConnection;
};
