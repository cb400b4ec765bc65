/*
 * Keeps the pane's list of groups and their captions through clicks and mode changes. A caption is
 * stored text computed from position, mode, expansion and condition, so a change to one of these
 * has to set it again; RecaptionAll does that for the whole list after a mode switch. Outside
 * two-group mode, opening the last group adds the next collapsed one.
 */
#include "app/taskpane/find/FindPaneGroups.h"

void FindPaneGroups::AddGroup(bool expanded) {
  Group g;
  g.Expanded = expanded;
  Groups.push_back(g);
  Groups.back().Caption = MakeGroupCaption(static_cast<int>(Groups.size()) - 1, expanded);
}

void FindPaneGroups::RecaptionAll() {
  for (size_t i = 0; i < Groups.size(); ++i) Groups[i].Caption = MakeGroupCaption(static_cast<int>(i), Groups[i].Expanded);
}

void FindPaneGroups::BuildDefaultGroups() {
  Groups.clear();
  AddGroup(true);
  AddGroup(twoGroups_);
}

CString FindPaneGroups::MakeGroupCaption(int index, bool expanded) const {
  const bool first = index == 0;
  CString base = twoGroups_ ? (first ? "Group 1: find..." : "Group 2: find...") : (first ? "Find" : "And...");
  // A position outside the list has no condition to read, so it gets the plain caption.
  if (expanded || index < 0 || index >= static_cast<int>(Groups.size())) return base;
  const FindArguments& condition = Groups[index].Condition;
  if (!condition.IsComplete()) return base;
  CString prefix = twoGroups_ ? (first ? "Group 1: " : "Group 2: ") : (first ? "Find " : "And where ");
  return prefix + condition.GetSummary();
}

bool FindPaneGroups::CarriesRemoveSign(int index) const {
  return !twoGroups_ && index >= 0 && index + 1 < static_cast<int>(Groups.size());
}

bool FindPaneGroups::ExpandGroup(int index, bool expand, bool onRemoveSign) {
  if (index < 0 || index >= static_cast<int>(Groups.size())) return false;
  bool removed = false;
  if (!twoGroups_) {
    const int last = static_cast<int>(Groups.size()) - 1;
    if (CarriesRemoveSign(index) && onRemoveSign) {
      // A removable group has another one after it, so the list is not empty after the erase and
      // Groups[0] exists.
      Groups.erase(Groups.begin() + index);
      removed = true;
      if (index != 0) return true;
      // The new first group takes the first group's caption.
      Groups[0].Caption = MakeGroupCaption(0, Groups[0].Expanded);
      return true;
    }
    if (expand && index == last) AddGroup(false);
  }
  Groups[index].Caption = MakeGroupCaption(index, expand);
  Groups[index].Expanded = expand;
  return removed;
}

void FindPaneGroups::SetTwoGroupMode(bool on) {
  if (on == twoGroups_) return;
  twoGroups_ = on;
  if (on) {
    // Groups from the third on are dropped with their conditions.
    if (Groups.size() > 2) Groups.resize(2);
    while (Groups.size() < 2) AddGroup(true);
    for (Group& g : Groups) g.Expanded = true;
  } else if (!Groups.empty() && Groups.back().Expanded) {
    // Leaving two-group mode has to end with a collapsed last group: a complete condition stays
    // open and gets a new group behind it, an incomplete one is closed.
    if (Groups.back().Condition.IsComplete())
      AddGroup(false);
    else
      Groups.back().Expanded = false;
  }
  RecaptionAll();
}

std::vector<FindArguments> FindPaneGroups::GetConditions() const {
  std::vector<FindArguments> conditions;
  for (const Group& g : Groups) conditions.push_back(g.Condition);
  return conditions;
}
