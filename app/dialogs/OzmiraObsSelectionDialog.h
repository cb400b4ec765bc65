#pragma once
// The "Advanced Specify Groups" dialog: named groups over the identifier
// values (or substrings) of the grouping column chosen in the group
// specification dialog. Identifiers are moved into groups by hand or
// claimed by wildcard patterns; the order of the groups is their priority
// (an identifier belongs to the first group that claims it). Identifiers
// left over form groups of their own or one default group. OK writes the
// result into the group specification dialog's target setting.
//
// Every identifier of the table stands exactly once: ungrouped, as a member
// of a group, or under a pattern. The dialog keeps that tree itself and
// rebuilds both reports from it after every change.
#include <vector>

#include "app/dialogs/ObsSelectionRecords.h"
#include "app/dialogs/OzmiraVariableSelection.h"
#include "platform/toolkit/ResizeDialog.h"

class CDC;

class OzmiraObsSelectionDialog : public CXTPResizeDialog {
public:
  static constexpr UINT kTemplateId = 115;
  static constexpr UINT kObservationsId = 1067;
  static constexpr UINT kPatternId = 1097;
  static constexpr UINT kAddId = 1118;
  static constexpr UINT kMoveToGroupId = 1119;
  static constexpr UINT kMoveToNewGroupId = 1123;
  static constexpr UINT kRemoveId = 1120;
  static constexpr UINT kGroupsId = 1024;
  static constexpr UINT kIncId = 1121;
  static constexpr UINT kDecId = 1122;
  static constexpr const char* kPlacementSection = "WindowPos\\AdvancedSpecifyGroupsDialog";
  static constexpr const char* kNewGroupText = "New Group...";
  // The clipboard format both reports drag and drop with.
  static constexpr const char* kDragFormat = "ObsSelectionNewGroupItem";

  OzmiraObsSelectionDialog(OzmiraVariableSelection& owner, const OzmiraVariableSelection::IdentifierTable& identifiers);

  CXTPReportControl& GetObservationsReport() { return m_observationsReport; }
  CXTPReportControl& GetGroupsReport() { return m_groupsReport; }
  const CString& GetDefaultGroupName() const { return m_defaultGroupName; }
  int GetRemainingChoice() const { return m_remainingChoice; }

  // What the reports' drag and drop hands over: copies of the dragged
  // records, and for the Groups report the row under the drop point (null
  // below the last row).
  void OnDropOnObservations(const std::vector<const ButtonRecord*>& dropped);
  void OnDropOnGroups(const std::vector<const ButtonRecord*>& dropped, CXTPReportRow* target);
  // Selects the top-level row of the Groups report under point (client
  // coordinates of the report), as the drag passes over it.
  void OnDragOverGroups(CPoint point);

  // Draws the footer's choice for the remaining observations.
  void DrawRemainingChoice(CDC* dc, const CRect& rect);

  // Keys of the pattern edit and the Groups report, presses on the footer.
  BOOL PreTranslateMessage(void* message) override;

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAdd();
  void OnMoveToGroup();
  void OnMoveToNewGroup();
  void OnRemoveFromGroup();
  void OnMoveGroupUp();
  void OnMoveGroupDown();
  void OnGroupsValueChanged(NMHDR* header, LRESULT* result);
  // The reports' drag and drop notifications.
  void OnObservationsDrop(NMHDR* header, LRESULT* result);
  void OnGroupsDrop(NMHDR* header, LRESULT* result);
  void OnGroupsDragOver(NMHDR* header, LRESULT* result);
  // The name question; empty when cancelled.
  virtual CString AskNewGroupName();
  DECLARE_MESSAGE_MAP()

private:
  struct Node {
    CString name;
    int size = 0;
    int type = kUngroupedRecord;
    std::vector<Node> children;
  };
  // Where a record of the reports stands in the tree.
  struct Place {
    bool groups = false;
    int top = -1, child = -1, grandchild = -1;
  };

  void FillReports();
  void Repopulate();
  int TopLevelOf(CXTPReportRow* row) const;
  int FirstSelectedGroupRow() const;
  CString EnsureTargetGroup(int& top);
  bool AddPattern(const CString& text, int group, int position);
  void RemovePattern(int group, int child);
  void RemoveGroup(int group);
  void RecountSizes(bool reapply);
  void MoveUngroupedTo(int group, const std::vector<int>& ungrouped);
  bool PatternExists(const CString& pattern) const;
  bool FindSource(const ButtonRecord& copy, Place& place) const;
  Node* NodeAt(const Place& place);
  void MakeNewGroupRow(int top, const CString& name);

  OzmiraVariableSelection& m_owner;
  OzmiraVariableSelection::IdentifierTable m_identifiers;
  CString m_defaultGroupName;
  int m_remainingChoice = 0;
  std::vector<Node> m_ungrouped;
  std::vector<Node> m_groups;  // the last one is the "New Group..." row
  std::vector<std::pair<const CXTPReportRecord*, Place>> m_places;
  CXTPReportControl m_observationsReport;
  CXTPReportControl m_groupsReport;
  bool m_repopulating = false;
};
