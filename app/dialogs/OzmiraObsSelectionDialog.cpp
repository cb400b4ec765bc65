/*
 * Lets the user sort observation identifiers into named groups, by hand or by wildcard patterns,
 * and writes the result to the owner's target settings on OK. The working state is a tree:
 * m_ungrouped holds the free identifiers, m_groups the groups with their members and patterns, and
 * the identifiers a pattern matched sit below it. Handlers change the tree, call RecountSizes and
 * then Repopulate, which rebuilds both reports and the record-to-place table m_places. Places
 * found in that table hold only until the tree changes. The order of the groups is their priority
 * when patterns compete for an identifier.
 */
#include "app/dialogs/OzmiraObsSelectionDialog.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include "app/core/HeadlessMode.h"
#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/GdiObjects.h"
#include "utilities/strings/OvString.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/dialogs/OvInputDialog.h"

namespace {

typedef OzmiraObsSelectionDialog ObsDialog;

// The reports are no template controls: they take these rectangles.
const CRect kObservationsRect(7, 7, 160, 180);
const CRect kGroupsRect(205, 7, 358, 180);

// Called at load and again by the constructor; the second call finds the template and returns. The
// two reports are absent from the control list because OnInitDialog creates them.
void RegisterObsSelectionTemplate() {
  if (ui::DialogTemplates::Find(ObsDialog::kTemplateId) != nullptr) return;
  using ui::WidgetKind;
  ui::DialogTemplate t;
  t.id = ObsDialog::kTemplateId;
  t.caption = "Advanced Specify Groups";
  t.rect = CRect(0, 0, 365, 210);
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  t.controls = {
      {WidgetKind::Edit, ObsDialog::kPatternId, "", CRect(7, 186, 120, 198), child | ES_AUTOHSCROLL},
      {WidgetKind::Button, ObsDialog::kAddId, "Add", CRect(124, 185, 160, 199), child},
      {WidgetKind::Button, ObsDialog::kMoveToGroupId, ">>", CRect(166, 40, 199, 54), child},
      {WidgetKind::Button, ObsDialog::kMoveToNewGroupId, ">>*", CRect(166, 58, 199, 72), child},
      {WidgetKind::Button, ObsDialog::kRemoveId, "<<", CRect(166, 76, 199, 90), child},
      {WidgetKind::Button, ObsDialog::kIncId, "Inc", CRect(166, 110, 199, 124), child},
      {WidgetKind::Button, ObsDialog::kDecId, "Dec", CRect(166, 128, 199, 142), child},
      {WidgetKind::Static, 1187, "", CRect(7, 181, 358, 182), WS_CHILD | WS_VISIBLE},
      {WidgetKind::Button, IDOK, "OK", CRect(254, 189, 304, 203), child | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(308, 189, 358, 203), child},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterObsSelectionTemplate);

// Text without an asterisk matches anywhere in a name: "A1" becomes "*A1*", while "A*" stays as it
// is and matches only at the start.
CString ObsAsPattern(const CString& text) {
  if (text.Find('*') >= 0) return text;
  CString pattern;
  pattern.Format("*%s*", text.GetString());
  return pattern;
}

bool ObsMatches(const CString& pattern, const CString& name) { return OvString::WildCardCompare(pattern, name, false); }

void ObsWarn(CWnd* parent, const char* text) {
  OvMessageBox(parent, text, OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONWARNING);
}

}  // namespace

BEGIN_MESSAGE_MAP(OzmiraObsSelectionDialog, CXTPResizeDialog)
  ON_BN_CLICKED(OzmiraObsSelectionDialog::kAddId, &OzmiraObsSelectionDialog::OnAdd)
  ON_BN_CLICKED(OzmiraObsSelectionDialog::kMoveToGroupId, &OzmiraObsSelectionDialog::OnMoveToGroup)
  ON_BN_CLICKED(OzmiraObsSelectionDialog::kMoveToNewGroupId, &OzmiraObsSelectionDialog::OnMoveToNewGroup)
  ON_BN_CLICKED(OzmiraObsSelectionDialog::kRemoveId, &OzmiraObsSelectionDialog::OnRemoveFromGroup)
  ON_BN_CLICKED(OzmiraObsSelectionDialog::kIncId, &OzmiraObsSelectionDialog::OnMoveGroupUp)
  ON_BN_CLICKED(OzmiraObsSelectionDialog::kDecId, &OzmiraObsSelectionDialog::OnMoveGroupDown)
  ON_NOTIFY(XTP_NM_REPORT_VALUECHANGED, OzmiraObsSelectionDialog::kGroupsId,
            &OzmiraObsSelectionDialog::OnGroupsValueChanged)
  ON_NOTIFY(XTP_NM_REPORT_DROP, OzmiraObsSelectionDialog::kObservationsId,
            &OzmiraObsSelectionDialog::OnObservationsDrop)
  ON_NOTIFY(XTP_NM_REPORT_DROP, OzmiraObsSelectionDialog::kGroupsId, &OzmiraObsSelectionDialog::OnGroupsDrop)
  ON_NOTIFY(XTP_NM_REPORT_DRAGOVER, OzmiraObsSelectionDialog::kGroupsId, &OzmiraObsSelectionDialog::OnGroupsDragOver)
END_MESSAGE_MAP()

OzmiraObsSelectionDialog::OzmiraObsSelectionDialog(OzmiraVariableSelection& owner,
                                                   const OzmiraVariableSelection::IdentifierTable& identifiers)
    : CXTPResizeDialog((RegisterObsSelectionTemplate(), kTemplateId), &owner),
      m_owner(owner),
      m_identifiers(identifiers),
      m_defaultGroupName(owner.GetTarget()->defaultGroup) {}

// The reports must exist before SetResize names their ids, and the anchors must be set before the
// saved placement is loaded. Filling comes last, as it needs the columns, the paint managers and
// the remaining choice.
BOOL OzmiraObsSelectionDialog::OnInitDialog() {
  CXTPResizeDialog::OnInitDialog();
  auto setUp = [this](CXTPReportControl& report, UINT id, const CRect& units, const char* first) {
    // The rectangle is in dialog units, like the template's, and has to be converted to pixels
    // before the window is created.
    CRect rect = units;
    MapDialogRect(&rect);
    report.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, this, id);
    report.AddColumn(new CXTPReportColumn(0, first, 45, TRUE, -1, TRUE));
    report.AddColumn(new CXTPReportColumn(1, "Size", 10, TRUE, -1, TRUE));
  };
  setUp(m_observationsReport, kObservationsId, kObservationsRect, "Ungrouped Observations");
  setUp(m_groupsReport, kGroupsId, kGroupsRect, "Group");
  for (CXTPReportControl* report : {&m_observationsReport, &m_groupsReport})
    report->EnableDragDrop(kDragFormat, xtpReportAllowDrag | xtpReportAllowDrop);
  m_observationsReport.GetColumns()->SetSortColumn(m_observationsReport.GetColumns()->GetAt(0), TRUE);
  m_observationsReport.AllowEdit(FALSE);
  auto* observationsPaint = new CXTPReportPaintManager;
  observationsPaint->SetColumnStyle(4);
  m_observationsReport.SetPaintManager(observationsPaint);
  m_groupsReport.GetColumns()->GetAt(0)->SetTreeColumn(TRUE);
  m_groupsReport.GetColumns()->GetAt(1)->m_bAllowEdit = FALSE;
  m_groupsReport.AllowEdit(TRUE);
  m_groupsReport.SetPaintManager(new CXTPCustomDrawReportPaintManager(this));
  m_groupsReport.ShowFooterRows(TRUE);
  // An empty default group name stands for "Separate Groups", any other name for "One Group". OnOK
  // writes the same convention back.
  m_remainingChoice = m_defaultGroupName.IsEmpty() ? 0 : 1;

  // The left report grows to half of the added width and the right one starts at the moving
  // centre, so both share the space and the buttons between them follow.
  SetResize(kObservationsId, SZ_TOP_LEFT, XTP_RESIZEPOINT(0.5f, 1));
  SetResize(kGroupsId, SZ_TOP_CENTER, SZ_BOTTOM_RIGHT);
  for (UINT id : {kMoveToGroupId, kMoveToNewGroupId, kRemoveId, kIncId, kDecId})
    SetResize(id, SZ_TOP_CENTER, SZ_TOP_CENTER);
  SetResize(kPatternId, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
  SetResize(kAddId, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
  SetResize(1187, SZ_BOTTOM_LEFT, SZ_BOTTOM_RIGHT);
  SetResize(IDOK, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
  SetResize(IDCANCEL, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
  AutoLoadPlacement(kPlacementSection);
  FillReports();
  return TRUE;
}

// Builds the tree from the saved settings. Every identifier a group takes is removed from the
// working table, so an earlier group wins and what is left at the end is ungrouped. With A1 (size
// 3), A2 (2) and B1 (4), and a group holding "A1" and "A*", A1 becomes a member, A2 goes below the
// pattern, the group's size is 5 and B1 stays ungrouped.
void OzmiraObsSelectionDialog::FillReports() {
  std::vector<std::pair<CString, int>> table = m_identifiers;
  std::stable_sort(table.begin(), table.end(),
                   [](const auto& a, const auto& b) { return OvString::ovstrnumbercmp(a.first, b.first) < 0; });
  m_groups.clear();
  m_ungrouped.clear();
  for (const GroupBySettings::Group& group : m_owner.GetTarget()->groups) {
    if (group.name.IsEmpty()) continue;
    Node node{group.name, 0, kGroupRecord, {}};
    for (const CString& expression : group.matches) {
      // An expression equal to an identifier still in the table names a member; it is tried as a
      // pattern only when no such identifier is found.
      auto held = std::find_if(table.begin(), table.end(), [&](const auto& entry) {
        return OvString::ovstrnumbercmp(entry.first, expression) == 0;
      });
      if (held != table.end()) {
        node.children.push_back(Node{held->first, held->second, kMemberRecord, {}});
        table.erase(held);
        continue;
      }
      // The node keeps the expression as it was saved, while the matching uses the form with
      // asterisks.
      Node pattern{expression, 0, kPatternRecord, {}};
      const CString matching = ObsAsPattern(expression);
      for (auto it = table.begin(); it != table.end();) {
        if (ObsMatches(matching, it->first)) {
          pattern.children.push_back(Node{it->first, it->second, kMatchedRecord, {}});
          pattern.size += it->second;
          // Erasing gives the iterator of the next entry, so the loop advances by itself only when
          // nothing was erased.
          it = table.erase(it);
        } else {
          ++it;
        }
      }
      node.children.push_back(pattern);
    }
    for (const Node& c : node.children) node.size += c.size;
    m_groups.push_back(node);
  }
  // The "New Group..." row is kept last in m_groups. EnsureTargetGroup, OnMoveToNewGroup and
  // FindSource find it by that position.
  m_groups.push_back(Node{kNewGroupText, 0, kNewGroupRecord, {}});
  for (const auto& entry : table) m_ungrouped.push_back(Node{entry.first, entry.second, kUngroupedRecord, {}});
  Repopulate();
}

// Both reports from the tree; the selection follows the records' names.
void OzmiraObsSelectionDialog::Repopulate() {
  // Rows are remembered by type and name because the records themselves are deleted by the
  // rebuild. An ungrouped A1 that has become a member is therefore not selected again: its type
  // and its report have changed.
  auto selectedNames = [](CXTPReportControl& report) {
    std::vector<std::pair<int, CString>> names;
    for (CXTPReportRow* row : report.GetSelectedRows())
      if (auto* record = dynamic_cast<ButtonRecord*>(row->GetRecord()))
        names.emplace_back(record->GetType(), record->GetName());
    return names;
  };
  const auto observationSelection = selectedNames(m_observationsReport);
  const auto groupSelection = selectedNames(m_groupsReport);
  // While this is set, OnGroupsValueChanged ignores notifications, so that the rebuild is not
  // taken for an edit by the user.
  m_repopulating = true;
  // The table holds pointers to records, so it has to be emptied together with the reports and
  // refilled as the new records are added.
  m_places.clear();
  m_observationsReport.ResetContent();
  m_groupsReport.ResetContent();
  for (std::size_t i = 0; i < m_ungrouped.size(); ++i) {
    const Node& node = m_ungrouped[i];
    CXTPReportRecord* record = m_observationsReport.AddRecord(new ButtonRecord(node.name, node.size, node.type));
    // An index of -1 means that the place ends above that level: a group has neither child nor
    // grandchild, a member or pattern has no grandchild.
    m_places.push_back({record, Place{false, static_cast<int>(i), -1, -1}});
  }
  for (std::size_t g = 0; g < m_groups.size(); ++g) {
    const Node& group = m_groups[g];
    CXTPReportRecord* top = m_groupsReport.AddRecord(new ButtonRecord(group.name, group.size, group.type));
    m_places.push_back({top, Place{true, static_cast<int>(g), -1, -1}});
    for (std::size_t c = 0; c < group.children.size(); ++c) {
      const Node& child = group.children[c];
      CXTPReportRecord* middle = top->AddChild(new ButtonRecord(child.name, child.size, child.type));
      m_places.push_back({middle, Place{true, static_cast<int>(g), static_cast<int>(c), -1}});
      for (std::size_t m = 0; m < child.children.size(); ++m) {
        const Node& leaf = child.children[m];
        CXTPReportRecord* low = middle->AddChild(new ButtonRecord(leaf.name, leaf.size, leaf.type));
        m_places.push_back(
            {low, Place{true, static_cast<int>(g), static_cast<int>(c), static_cast<int>(m)}});
      }
    }
  }
  CXTPReportRecords* footer = m_groupsReport.GetFooterRecords();
  // The footer record is created once; later rebuilds only give it the current choice.
  if (footer->GetCount() == 0) {
    auto* record = new CXTPReportRecord;
    record->AddItem(new CMessageRecordItemRadioGroup(2, m_remainingChoice));
    record->AddItem(new CXTPReportRecordItemText(""));
    record->SetEditable(FALSE);
    footer->Add(record);
  } else if (auto* radio = dynamic_cast<CMessageRecordItemRadioGroup*>(footer->GetAt(0)->GetItem(0))) {
    radio->SetSelected(m_remainingChoice);
  }
  // Rows come from the records when the report is populated, so the selection, which goes by rows,
  // can be restored only afterwards.
  m_observationsReport.Populate();
  m_groupsReport.Populate();
  auto reselect = [](CXTPReportControl& report, const std::vector<std::pair<int, CString>>& names) {
    for (int i = 0; i < report.GetRowCount(); ++i)
      if (auto* record = dynamic_cast<ButtonRecord*>(report.GetRow(i)->GetRecord()))
        if (std::find(names.begin(), names.end(), std::make_pair(record->GetType(), record->GetName())) !=
            names.end())
          report.SelectRow(report.GetRow(i), true);
  };
  reselect(m_observationsReport, observationSelection);
  reselect(m_groupsReport, groupSelection);
  m_repopulating = false;
}

// Gives null for an index outside the tree. The pointer leads into a vector and is invalid as soon
// as a node is added to or erased from that vector or one above it.
OzmiraObsSelectionDialog::Node* OzmiraObsSelectionDialog::NodeAt(const Place& place) {
  if (!place.groups) {
    if (place.top < 0 || place.top >= static_cast<int>(m_ungrouped.size())) return nullptr;
    return &m_ungrouped[static_cast<std::size_t>(place.top)];
  }
  if (place.top < 0 || place.top >= static_cast<int>(m_groups.size())) return nullptr;
  Node* node = &m_groups[static_cast<std::size_t>(place.top)];
  if (place.child < 0) return node;
  if (place.child >= static_cast<int>(node->children.size())) return nullptr;
  node = &node->children[static_cast<std::size_t>(place.child)];
  if (place.grandchild < 0) return node;
  if (place.grandchild >= static_cast<int>(node->children.size())) return nullptr;
  return &node->children[static_cast<std::size_t>(place.grandchild)];
}

// A row at any depth gives the index of the group it belongs to. No row, or a record that is not
// in the groups tree such as the footer's, gives -1.
int OzmiraObsSelectionDialog::TopLevelOf(CXTPReportRow* row) const {
  if (row == nullptr) return -1;
  for (const auto& entry : m_places)
    if (entry.first == row->GetRecord() && entry.second.groups) return entry.second.top;
  return -1;
}

int OzmiraObsSelectionDialog::FirstSelectedGroupRow() const {
  const auto selected = m_groupsReport.GetSelectedRows();
  return selected.empty() ? -1 : TopLevelOf(selected.front());
}

// Asks until a usable name is given. An empty result means that the question was cancelled, and
// callers then leave the tree unchanged.
CString OzmiraObsSelectionDialog::AskNewGroupName() {
  for (;;) {
    CString name;
    OvInputDialog input(this, "New Group", "Enter a name for the new group:", "", name);
    if (input.DoModal() != IDOK) return CString();
    CString trimmed = name;
    trimmed.Trim();
    // Without a window the same default would come back each time: a
    // refused name ends the question as Cancel does.
    if (trimmed.IsEmpty() || trimmed == kNewGroupText) {
      ObsWarn(this, "Invalid group name");
      if (AreHeadlessAnswersInstalled()) return CString();
      continue;
    }
    const bool taken = std::any_of(m_groups.begin(), m_groups.end(), [&](const Node& g) { return g.name == name; });
    if (taken) {
      ObsWarn(this, "A group name with the same name already exists. Please provide another name.");
      if (AreHeadlessAnswersInstalled()) return CString();
      continue;
    }
    return name;
  }
}

// Turns the "New Group..." row into the group in place, so top stays the group's index, and
// appends a fresh last row. The row is changed before the append, because growing the vector may
// move it and invalidate the reference.
void OzmiraObsSelectionDialog::MakeNewGroupRow(int top, const CString& name) {
  Node& row = m_groups[static_cast<std::size_t>(top)];
  row.name = name;
  row.type = kGroupRecord;
  m_groups.push_back(Node{kNewGroupText, 0, kNewGroupRecord, {}});
}

// top: the top-level row of the selected record, -1 for none (the "New
// Group..." row); on return the group's index.
CString OzmiraObsSelectionDialog::EnsureTargetGroup(int& top) {
  // Without a valid selection the last row is used, which leads to the question for a name. With
  // two groups, top goes from -1 to 2; once a name is given, 2 is the new group and the "New
  // Group..." row moves to 3.
  if (top < 0 || top >= static_cast<int>(m_groups.size())) top = static_cast<int>(m_groups.size()) - 1;
  const Node& row = m_groups[static_cast<std::size_t>(top)];
  if (row.type == kGroupRecord) return row.name;
  if (row.type != kNewGroupRecord) return CString();
  const CString name = AskNewGroupName();
  if (!name.IsEmpty()) MakeNewGroupRow(top, name);
  return name;
}

// Compares with the members as well as the patterns of every group, ignoring case.
bool OzmiraObsSelectionDialog::PatternExists(const CString& pattern) const {
  for (const Node& group : m_groups)
    for (const Node& child : group.children)
      if (child.name.CompareNoCase(pattern) == 0) return true;
  return false;
}

// Puts the pattern into the group and gathers the identifiers it matches below it. It returns
// false for an index outside the groups or a pattern that exists already. Sizes are not brought up
// to date here, so the caller has to run RecountSizes afterwards.
bool OzmiraObsSelectionDialog::AddPattern(const CString& text, int group, int position) {
  if (group < 0 || group >= static_cast<int>(m_groups.size())) return false;
  const CString pattern = ObsAsPattern(text);
  if (PatternExists(pattern)) {
    // A group without children is removed when its pattern is refused, so a group just named for
    // this pattern does not stay behind empty. Group indexes the caller holds may no longer be
    // valid after a refusal.
    if (m_groups[static_cast<std::size_t>(group)].children.empty() &&
        m_groups[static_cast<std::size_t>(group)].type == kGroupRecord)
      m_groups.erase(m_groups.begin() + group);
    return false;
  }
  std::vector<Node> claimed;
  // Moves the matching nodes of one type out of a list, turning them into matched records. It
  // doesn't descend into children, so the matches of patterns need a call of their own.
  auto claim = [&](std::vector<Node>& from, int type) {
    for (auto it = from.begin(); it != from.end();) {
      if (it->type == type && ObsMatches(pattern, it->name)) {
        claimed.push_back(Node{it->name, it->size, kMatchedRecord, {}});
        it = from.erase(it);
      } else {
        ++it;
      }
    }
  };
  // Free identifiers and the group's own members are claimed; what other patterns of the same
  // group have matched stays with them.
  claim(m_ungrouped, kUngroupedRecord);
  claim(m_groups[static_cast<std::size_t>(group)].children, kMemberRecord);
  // Groups after this one give up what the pattern claims; those before
  // it keep theirs: the order of the groups is their priority.
  for (std::size_t g = static_cast<std::size_t>(group) + 1; g < m_groups.size(); ++g) {
    claim(m_groups[g].children, kMemberRecord);
    for (Node& child : m_groups[g].children)
      if (child.type == kPatternRecord) claim(child.children, kMatchedRecord);
  }
  // Whatever order they were collected in, a pattern lists its
  // identifiers as the Observations report does.
  std::stable_sort(claimed.begin(), claimed.end(),
                   [](const Node& a, const Node& b) { return OvString::ovstrnumbercmp(a.name, b.name) < 0; });
  Node node{pattern, 0, kPatternRecord, claimed};
  std::vector<Node>& children = m_groups[static_cast<std::size_t>(group)].children;
  // A negative position means the front, and one past the end is cut back: 5 in a group with two
  // children inserts at 2.
  const int at = position < 0 ? 0 : std::min(position, static_cast<int>(children.size()));
  children.insert(children.begin() + at, node);
  return true;
}

// Frees everything the pattern had matched, then erases it. The indexes must be valid and the
// child must be a pattern. The erase comes last because the loop reads through a reference to the
// node.
void OzmiraObsSelectionDialog::RemovePattern(int group, int child) {
  std::vector<Node>& children = m_groups[static_cast<std::size_t>(group)].children;
  Node& pattern = children[static_cast<std::size_t>(child)];
  for (auto it = pattern.children.rbegin(); it != pattern.children.rend(); ++it)
    m_ungrouped.push_back(Node{it->name, it->size, kUngroupedRecord, {}});
  children.erase(children.begin() + child);
}

// Frees all identifiers of the group and removes it. The "New Group..." row is refused, which
// keeps it in the tree.
void OzmiraObsSelectionDialog::RemoveGroup(int group) {
  if (group < 0 || group >= static_cast<int>(m_groups.size())) return;
  if (m_groups[static_cast<std::size_t>(group)].type != kGroupRecord) return;
  std::vector<Node>& children = m_groups[static_cast<std::size_t>(group)].children;
  // Going backwards keeps the indexes still to come valid, as each step erases the child at c.
  for (int c = static_cast<int>(children.size()) - 1; c >= 0; --c) {
    if (children[static_cast<std::size_t>(c)].type == kPatternRecord) {
      RemovePattern(group, c);
    } else {
      const Node& member = children[static_cast<std::size_t>(c)];
      m_ungrouped.push_back(Node{member.name, member.size, kUngroupedRecord, {}});
      children.erase(children.begin() + c);
    }
  }
  m_groups.erase(m_groups.begin() + group);
}

// With reapply, each pattern is taken out and added again in group order, so earlier groups claim
// first. Say Y with "*1*" has been moved above X with "*A*", which holds A1 and A2: adding "*1*"
// again takes A1 from X, and "*A*" then gets back only A2. Without reapply only the sums are
// renewed.
void OzmiraObsSelectionDialog::RecountSizes(bool reapply) {
  if (reapply) {
    bool refused = false;
    for (std::size_t g = 0; g < m_groups.size() && !refused; ++g)
      for (std::size_t c = 0; c < m_groups[g].children.size(); ++c) {
        if (m_groups[g].children[c].type != kPatternRecord) continue;
        // The name is copied because RemovePattern destroys the node it comes from. A name without
        // an asterisk returns in its wrapped form.
        const CString name = m_groups[g].children[c].name;
        RemovePattern(static_cast<int>(g), static_cast<int>(c));
        // A refusal may have erased the whole group, after which g and c no longer point at what
        // the loops expect, so both loops end.
        if (!AddPattern(name, static_cast<int>(g), static_cast<int>(c))) {
          refused = true;
          break;
        }
      }
  }
  // Sums go from the bottom up: a pattern's size is that of its matches, a group's that of its
  // children. Members keep the size they came with.
  for (Node& group : m_groups) {
    group.size = 0;
    for (Node& child : group.children) {
      if (child.type == kPatternRecord) {
        child.size = 0;
        for (const Node& leaf : child.children) child.size += leaf.size;
      }
      group.size += child.size;
    }
  }
}

// Takes the highest index first, so that erasing one row doesn't shift those still to move: for 1
// and 3, row 3 goes first and row 1 keeps its index. Each index may be given only once, since a
// repeat would take the row that moved up.
void OzmiraObsSelectionDialog::MoveUngroupedTo(int group, const std::vector<int>& ungrouped) {
  std::vector<int> order = ungrouped;
  std::sort(order.rbegin(), order.rend());
  for (int index : order) {
    if (index < 0 || index >= static_cast<int>(m_ungrouped.size())) continue;
    Node node = m_ungrouped[static_cast<std::size_t>(index)];
    node.type = kMemberRecord;
    m_groups[static_cast<std::size_t>(group)].children.push_back(node);
    m_ungrouped.erase(m_ungrouped.begin() + index);
  }
}

namespace {
// Translates selected rows into indexes of m_ungrouped through the record pointers, so it has to
// run before the tree or the report changes.
std::vector<int> SelectedUngrouped(const CXTPReportControl& report,
                                   const std::vector<std::pair<const CXTPReportRecord*, int>>& places) {
  std::vector<int> out;
  for (CXTPReportRow* row : report.GetSelectedRows())
    for (const auto& entry : places)
      if (entry.first == row->GetRecord()) out.push_back(entry.second);
  return out;
}
}  // namespace

void OzmiraObsSelectionDialog::OnAdd() {
  CString text;
  GetDlgItemText(static_cast<int>(kPatternId), text);
  text.Trim();
  if (text.IsEmpty()) return;
  int top = FirstSelectedGroupRow();
  // An empty name means that the user cancelled or the row can't take a pattern.
  if (EnsureTargetGroup(top).IsEmpty()) return;
  AddPattern(text, top, -1);
  RecountSizes(false);
  Repopulate();
}

void OzmiraObsSelectionDialog::OnMoveToGroup() {
  int top = FirstSelectedGroupRow();
  if (EnsureTargetGroup(top).IsEmpty()) return;
  // EnsureTargetGroup may have added a group, but it leaves m_ungrouped alone, so the ungrouped
  // places recorded at the last rebuild still hold.
  std::vector<std::pair<const CXTPReportRecord*, int>> places;
  for (const auto& entry : m_places)
    if (!entry.second.groups) places.emplace_back(entry.first, entry.second.top);
  MoveUngroupedTo(top, SelectedUngrouped(m_observationsReport, places));
  RecountSizes(false);
  Repopulate();
}

// Unlike OnMoveToGroup, this asks for a new group whatever is selected in the Groups report.
void OzmiraObsSelectionDialog::OnMoveToNewGroup() {
  if (m_groups.empty() || m_groups.back().type != kNewGroupRecord) return;
  const CString name = AskNewGroupName();
  if (name.IsEmpty()) return;
  const int top = static_cast<int>(m_groups.size()) - 1;
  std::vector<std::pair<const CXTPReportRecord*, int>> places;
  for (const auto& entry : m_places)
    if (!entry.second.groups) places.emplace_back(entry.first, entry.second.top);
  const std::vector<int> selected = SelectedUngrouped(m_observationsReport, places);
  MakeNewGroupRow(top, name);
  MoveUngroupedTo(top, selected);
  RecountSizes(false);
  Repopulate();
}

void OzmiraObsSelectionDialog::OnRemoveFromGroup() {
  std::vector<Place> places;
  for (CXTPReportRow* row : m_groupsReport.GetSelectedRows())
    for (const auto& entry : m_places)
      if (entry.first == row->GetRecord()) places.push_back(entry.second);
  // From the last, so that earlier places stay valid.
  std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
    // A group has child -1 and so comes after its own selected children. Places (1, -1) and (1, 0)
    // are handled as (1, 0), then (1, -1): the member is freed first, then the rest of the group.
    return std::tie(a.top, a.child, a.grandchild) > std::tie(b.top, b.child, b.grandchild);
  });
  for (const Place& place : places) {
    // Matched identifiers and the "New Group..." row fall through all branches: an identifier
    // leaves a pattern only with the pattern itself.
    const Node* node = NodeAt(place);
    if (!node) continue;
    if (node->type == kGroupRecord) {
      RemoveGroup(place.top);
    } else if (node->type == kMemberRecord) {
      // The identifier is copied to the free ones before the erase, which invalidates node.
      m_ungrouped.push_back(Node{node->name, node->size, kUngroupedRecord, {}});
      auto& children = m_groups[static_cast<std::size_t>(place.top)].children;
      children.erase(children.begin() + place.child);
    } else if (node->type == kPatternRecord) {
      RemovePattern(place.top, place.child);
    }
  }
  RecountSizes(false);
  Repopulate();
}

// Moving a group changes its priority, so the patterns are applied again. The selection stays on
// the group because Repopulate restores it by name, which lets the button be pressed repeatedly.
void OzmiraObsSelectionDialog::OnMoveGroupUp() {
  const int top = FirstSelectedGroupRow();
  if (top < 0 || m_groups[static_cast<std::size_t>(top)].type != kGroupRecord) return;
  if (top > 0) std::swap(m_groups[static_cast<std::size_t>(top)], m_groups[static_cast<std::size_t>(top) - 1]);
  RecountSizes(true);
  Repopulate();
}

void OzmiraObsSelectionDialog::OnMoveGroupDown() {
  const int top = FirstSelectedGroupRow();
  if (top < 0 || m_groups[static_cast<std::size_t>(top)].type != kGroupRecord) return;
  // The neighbour below must be a group too; swapping with the "New Group..." row would take it
  // from its last position.
  if (top + 1 < static_cast<int>(m_groups.size()) &&
      m_groups[static_cast<std::size_t>(top) + 1].type == kGroupRecord)
    std::swap(m_groups[static_cast<std::size_t>(top)], m_groups[static_cast<std::size_t>(top) + 1]);
  RecountSizes(true);
  Repopulate();
}

// Dragged records arrive as copies, whose addresses are not in m_places, so the node is looked up
// by type and name. The search reads the present tree and therefore also works after earlier
// records of the same drop have moved.
bool OzmiraObsSelectionDialog::FindSource(const ButtonRecord& copy, Place& place) const {
  const CString& name = copy.GetName();
  switch (copy.GetType()) {
    case kUngroupedRecord:
      for (std::size_t i = 0; i < m_ungrouped.size(); ++i)
        if (m_ungrouped[i].name == name) {
          place = Place{false, static_cast<int>(i), -1, -1};
          return true;
        }
      return false;
    case kNewGroupRecord:
      if (m_groups.empty()) return false;
      place = Place{true, static_cast<int>(m_groups.size()) - 1, -1, -1};
      return true;
    case kGroupRecord:
      for (std::size_t g = 0; g < m_groups.size(); ++g)
        if (m_groups[g].name == name) {
          place = Place{true, static_cast<int>(g), -1, -1};
          return true;
        }
      return false;
    case kMemberRecord:
    case kPatternRecord:
      for (std::size_t g = 0; g < m_groups.size(); ++g)
        for (std::size_t c = 0; c < m_groups[g].children.size(); ++c)
          if (m_groups[g].children[c].name == name) {
            place = Place{true, static_cast<int>(g), static_cast<int>(c), -1};
            return true;
          }
      return false;
    case kMatchedRecord:
      for (std::size_t g = 0; g < m_groups.size(); ++g)
        for (std::size_t c = 0; c < m_groups[g].children.size(); ++c)
          for (std::size_t m = 0; m < m_groups[g].children[c].children.size(); ++m)
            if (m_groups[g].children[c].children[m].name == name) {
              place = Place{true, static_cast<int>(g), static_cast<int>(c), static_cast<int>(m)};
              return true;
            }
      return false;
    default:
      return false;
  }
}

void OzmiraObsSelectionDialog::OnDropOnObservations(const std::vector<const ButtonRecord*>& dropped) {
  for (const ButtonRecord* copy : dropped) {
    Place place;
    const int type = copy ? copy->GetType() : 0;
    if (type != kGroupRecord && type != kMemberRecord && type != kPatternRecord) return;
    // A record may have lost its node earlier in the same drop: a member dragged along with its
    // group is no longer found once the group has been removed.
    if (!FindSource(*copy, place)) continue;
    if (type == kGroupRecord) {
      RemoveGroup(place.top);
    } else if (type == kMemberRecord) {
      const Node* node = NodeAt(place);
      m_ungrouped.push_back(Node{node->name, node->size, kUngroupedRecord, {}});
      auto& children = m_groups[static_cast<std::size_t>(place.top)].children;
      children.erase(children.begin() + place.child);
    } else {
      RemovePattern(place.top, place.child);
    }
  }
  // Freed identifiers are offered to the remaining patterns again. A member A1 dropped here ends
  // up below "*A*" if a group still has that pattern.
  RecountSizes(true);
  Repopulate();
}

void OzmiraObsSelectionDialog::OnDropOnGroups(const std::vector<const ButtonRecord*>& dropped,
                                              CXTPReportRow* target) {
  int top = TopLevelOf(target);
  // A drop outside the groups or on the "New Group..." row asks for a name and uses the group made
  // from it.
  if (top < 0 || m_groups[static_cast<std::size_t>(top)].type == kNewGroupRecord) {
    if (EnsureTargetGroup(top).IsEmpty()) return;
  }
  if (m_groups[static_cast<std::size_t>(top)].type != kGroupRecord) return;
  // The target is remembered by name and looked up before each use, because moving groups changes
  // the indexes.
  CString targetName = m_groups[static_cast<std::size_t>(top)].name;
  auto targetIndex = [&]() {
    for (std::size_t g = 0; g < m_groups.size(); ++g)
      if (m_groups[g].type == kGroupRecord && m_groups[g].name == targetName) return static_cast<int>(g);
    return -1;
  };
  for (const ButtonRecord* copy : dropped) {
    const int type = copy ? copy->GetType() : 0;
    Place place;
    if (type == kUngroupedRecord || type == kMemberRecord) {
      if (!FindSource(*copy, place)) continue;
      // A full copy is needed, as the node is erased from its old list before it is added to the
      // target.
      Node node = *NodeAt(place);
      node.type = kMemberRecord;
      if (place.groups) {
        auto& children = m_groups[static_cast<std::size_t>(place.top)].children;
        children.erase(children.begin() + place.child);
      } else {
        m_ungrouped.erase(m_ungrouped.begin() + place.top);
      }
      const int to = targetIndex();
      if (to >= 0) m_groups[static_cast<std::size_t>(to)].children.push_back(node);
    } else if (type == kGroupRecord) {
      if (!FindSource(*copy, place)) continue;
      const int to = targetIndex();
      if (to < 0 || to == place.top) continue;
      // The group takes the index the target had before the move. With A, B and C, dropping A on C
      // gives B, C, A, and dropping C on A gives C, A, B.
      Node moved = m_groups[static_cast<std::size_t>(place.top)];
      m_groups.erase(m_groups.begin() + place.top);
      m_groups.insert(m_groups.begin() + to, moved);
    } else if (type == kPatternRecord) {
      if (!FindSource(*copy, place)) continue;
      // Copied for the same reason as in RecountSizes: removing the pattern destroys the node that
      // holds the name.
      const CString name = m_groups[static_cast<std::size_t>(place.top)].children[static_cast<std::size_t>(place.child)].name;
      RemovePattern(place.top, place.child);
      AddPattern(name, targetIndex(), -1);
      break;
    } else {
      return;
    }
  }
  RecountSizes(true);
  Repopulate();
}

namespace {

// Copies of the dropped records: the handlers repopulate the reports, which
// deletes the records the drag carried.
struct DroppedCopies {
  // The plain pointers in records refer to the copies in owned and are valid as long as this
  // object lives. Records of other classes are skipped, and a drop without records gives an empty
  // list.
  explicit DroppedCopies(const XTP_NM_REPORTDRAGDROP& drop) {
    if (drop.pRecords == nullptr) return;
    for (CXTPReportRecord* record : *drop.pRecords)
      if (auto* button = dynamic_cast<const ButtonRecord*>(record)) owned.push_back(std::make_unique<ButtonRecord>(*button));
    for (const auto& copy : owned) records.push_back(copy.get());
  }
  std::vector<std::unique_ptr<ButtonRecord>> owned;
  std::vector<const ButtonRecord*> records;
};

}  // namespace

void OzmiraObsSelectionDialog::OnObservationsDrop(NMHDR* header, LRESULT* result) {
  // The dialog moves what the copies stand for; the report adds nothing.
  if (result) *result = -1;
  if (header == nullptr) return;
  const DroppedCopies dropped(*reinterpret_cast<XTP_NM_REPORTDRAGDROP*>(header));
  OnDropOnObservations(dropped.records);
}

void OzmiraObsSelectionDialog::OnGroupsDrop(NMHDR* header, LRESULT* result) {
  if (result) *result = -1;
  if (header == nullptr) return;
  auto* drop = reinterpret_cast<XTP_NM_REPORTDRAGDROP*>(header);
  const DroppedCopies dropped(*drop);
  // The target row belongs to the report, so OnDropOnGroups turns it into an index first, before
  // any rebuild.
  OnDropOnGroups(dropped.records, drop->pTargetRow);
}

void OzmiraObsSelectionDialog::OnGroupsDragOver(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  if (header != nullptr) OnDragOverGroups(reinterpret_cast<XTP_NM_REPORTDRAGDROP*>(header)->pt);
}

// Selects the top-level row of the group under the pointer, even over a member or a match, to show
// which group would receive the drop. Only the height of the point counts.
void OzmiraObsSelectionDialog::OnDragOverGroups(CPoint point) {
  for (int i = 0; i < m_groupsReport.GetRowCount(); ++i) {
    CXTPReportRow* row = m_groupsReport.GetRow(i);
    CRect rect = m_groupsReport.GetItemRect(row, 0);
    // The lower edge is excluded, so a point on the border of two rows belongs to the lower one.
    if (point.y < rect.top || point.y >= rect.bottom) continue;
    const int top = TopLevelOf(row);
    if (top < 0) return;
    for (int k = 0; k < m_groupsReport.GetRowCount(); ++k)
      if (TopLevelOf(m_groupsReport.GetRow(k)) == top && m_groupsReport.GetRow(k)->GetTreeDepth() == 0) {
        m_groupsReport.ClearSelection();
        m_groupsReport.SelectRow(m_groupsReport.GetRow(k), false);
      }
    return;
  }
}

// Takes a name edited in place into the tree, or refuses it by rebuilding the report from the
// unchanged tree. Members and matched identifiers can't be renamed.
void OzmiraObsSelectionDialog::OnGroupsValueChanged(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  if (m_repopulating) return;
  auto* notify = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(header);
  if (!notify || !notify->pRow || !notify->pItem) return;
  Place place;
  bool found = false;
  for (const auto& entry : m_places)
    if (entry.first == notify->pRow->GetRecord()) {
      place = entry.second;
      found = true;
    }
  Node* node = found ? NodeAt(place) : nullptr;
  if (node == nullptr) return;
  CString text = notify->pItem->GetCaption(notify->pColumn);
  bool accept = !text.IsEmpty();
  if (accept && (node->type == kGroupRecord || node->type == kNewGroupRecord)) {
    // Group names must differ by more than case. The "New Group..." row takes part in the
    // comparison, so another group can't take its text.
    for (std::size_t g = 0; g < m_groups.size() && accept; ++g)
      if (static_cast<int>(g) != place.top && m_groups[g].name.CompareNoCase(text) == 0) accept = false;
    if (accept && node->type == kNewGroupRecord) {
      node->type = kGroupRecord;
      m_groups.push_back(Node{kNewGroupText, 0, kNewGroupRecord, {}});
      // Appending the new last row may move the vector's storage, so the pointer is fetched again
      // before the name is written.
      node = NodeAt(place);
    }
  } else if (accept && node->type == kPatternRecord) {
    // A pattern must differ from every other child of every group, members included; its own place
    // is left out of the comparison.
    for (std::size_t g = 0; g < m_groups.size() && accept; ++g)
      for (std::size_t c = 0; c < m_groups[g].children.size() && accept; ++c)
        if (!(static_cast<int>(g) == place.top && static_cast<int>(c) == place.child) &&
            m_groups[g].children[c].name.CompareNoCase(text) == 0)
          accept = false;
  } else if (node->type != kPatternRecord && node->type != kGroupRecord && node->type != kNewGroupRecord) {
    accept = false;
  }
  if (accept) {
    node->name = text;
    // A renamed pattern matches other identifiers, and the ones it no longer covers must be freed,
    // hence the full reapplication.
    RecountSizes(true);
  }
  // A refused name comes back from the tree, which still has the old one.
  Repopulate();
}

// Draws three lines of 16 pixels: the prompt, option 0 and option 1. PreTranslateMessage divides
// the click position by the same 16, and the row height of 49 has to hold all three, so these
// numbers change together.
void OzmiraObsSelectionDialog::DrawRemainingChoice(CDC* dc, const CRect& rect) {
  if (dc == nullptr) return;
  const int x = rect.left + 5;
  dc->TextOut(x, rect.top, "Remaining obs will be grouped in:");
  auto radio = [&](int y, bool on) {
    dc->Ellipse(x, y + 2, x + 12, y + 14);
    if (on) dc->Ellipse(x + 3, y + 5, x + 9, y + 11);
  };
  radio(rect.top + 16, m_remainingChoice == 0);
  dc->TextOut(x + 20, rect.top + 16, "Separate Groups");
  radio(rect.top + 32, m_remainingChoice == 1);
  CString one;
  // An unnamed default group is shown with the hint to click; OnOK saves it as "Default", which
  // gives the same hint when the dialog is opened again.
  if (m_defaultGroupName.IsEmpty() || m_defaultGroupName == "Default")
    one = "One Group (click to rename)";
  else
    one.Format("One Group (%s)", m_defaultGroupName.GetString());
  dc->TextOut(x + 20, rect.top + 32, one);
}

// Sees messages before the dialog's own key handling. In the pattern field, Enter adds the pattern
// instead of pressing the default OK button, and Escape clears the field instead of closing the
// dialog.
BOOL OzmiraObsSelectionDialog::PreTranslateMessage(void* raw) {
  MSG* message = static_cast<MSG*>(raw);
  if (message == nullptr) return FALSE;
  CWnd* pattern = GetDlgItem(static_cast<int>(kPatternId));
  if (message->message == WM_KEYDOWN && pattern && message->hwnd == pattern->GetSafeHwnd()) {
    if (message->wParam == VK_RETURN) {
      const int rows = static_cast<int>(m_groups.size());
      // Has to be noted before OnAdd, which can turn the last row into a group and append another.
      const bool lastSelected = rows > 0 && FirstSelectedGroupRow() == rows - 1;
      OnAdd();
      pattern->SetWindowText("");
      if (lastSelected) {
        // Selects the "New Group..." row again, the last one at depth 0, so that the next pattern
        // typed starts another group.
        for (int i = m_groupsReport.GetRowCount() - 1; i >= 0; --i)
          if (m_groupsReport.GetRow(i)->GetTreeDepth() == 0) {
            m_groupsReport.ClearSelection();
            m_groupsReport.SelectRow(m_groupsReport.GetRow(i), false);
            break;
          }
      }
      return TRUE;
    }
    if (message->wParam == VK_ESCAPE) {
      pattern->SetWindowText("");
      return TRUE;
    }
  }
  if (message->message == WM_KEYDOWN && message->hwnd == m_groupsReport.GetSafeHwnd() &&
      message->wParam == VK_DOWN) {
    // The Down key is swallowed on the "New Group..." row, so the selection doesn't move on from
    // there.
    const int top = FirstSelectedGroupRow();
    if (top >= 0 && m_groups[static_cast<std::size_t>(top)].type == kNewGroupRecord) return TRUE;
  }
  if ((message->message == WM_LBUTTONDOWN || message->message == WM_RBUTTONDOWN) &&
      message->hwnd == m_groupsReport.GetSafeHwnd() && !m_groupsReport.GetFooterRows().empty()) {
    // The low word is x and the high word y, both signed: 0xFFFF means -1, not 65535.
    const CPoint point(static_cast<short>(message->lParam & 0xFFFF),
                       static_cast<short>((message->lParam >> 16) & 0xFFFF));
    const CRect rect = m_groupsReport.GetItemRect(m_groupsReport.GetFooterRows().front(), 0);
    if (rect.PtInRect(point)) {
      const int line = (point.y - rect.top) / 16;
      if (line == 1) m_remainingChoice = 0;
      if (line == 2) {
        m_remainingChoice = 1;
        // A click near the circle only chooses the option; from 81 pixels on it also asks for the
        // group's name. Cancelling that question leaves the name empty.
        if (point.x >= rect.left + 81) m_defaultGroupName = AskNewGroupName();
      }
      Repopulate();
      m_groupsReport.Invalidate(FALSE);
      return TRUE;
    }
  }
  return CXTPResizeDialog::PreTranslateMessage(raw);
}

// Replaces the target's settings with the tree, in group order, since that order decides the
// priority when FillReports reads them again. Members and patterns are both saved by name in one
// list; matched identifiers are not saved, as they follow from the patterns.
void OzmiraObsSelectionDialog::OnOK() {
  GroupBySettings* target = m_owner.GetTarget();
  target->column = m_owner.GetSelectedColumn();
  target->groups.clear();
  target->start = m_owner.GetStart();
  target->length = m_owner.GetLength();
  for (const Node& group : m_groups) {
    // Leaves out the "New Group..." row, which is no real group.
    if (group.type != kGroupRecord) continue;
    GroupBySettings::Group out;
    out.name = group.name;
    for (const Node& child : group.children) out.matches.push_back(child.name);
    target->groups.push_back(out);
  }
  if (m_remainingChoice == 1)
    target->defaultGroup = m_defaultGroupName.IsEmpty() ? CString("Default") : m_defaultGroupName;
  else
    target->defaultGroup.Empty();
  EndDialog(IDOK);
}
