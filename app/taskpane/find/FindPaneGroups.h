// The groups of the find pane, each holding one condition: a first "Find"
// group and "And..." groups combined with "and", always one collapsed
// "And..." group at the end ready to be opened; or, in two-group mode,
// exactly "Group 1: find..." and "Group 2: find...". A collapsed group with
// a complete condition shows the condition in its caption.
#pragma once

#include <vector>

#include "app/taskpane/find/FindArguments.h"

class FindPaneGroups {
public:
  struct Group {
    FindArguments Condition;
    bool Expanded = true;
    CString Caption;
  };

  FindPaneGroups() { BuildDefaultGroups(); }

  void BuildDefaultGroups();
  CString MakeGroupCaption(int index, bool expanded) const;
  // A click on the caption of group index: onRemoveSign when it hit the
  // group's remove sign (groups other than the last carry one outside
  // two-group mode). True when a group was removed; the automatic search
  // then waits longer (FindSearch::GroupRemoved).
  bool ExpandGroup(int index, bool expand, bool onRemoveSign);
  // Whether group index carries a remove sign: outside two-group mode,
  // every group but the last.
  bool CarriesRemoveSign(int index) const;
  void SetTwoGroupMode(bool on);
  bool IsTwoGroupMode() const { return twoGroups_; }
  // The conditions in group order, complete or not.
  std::vector<FindArguments> GetConditions() const;

  std::vector<Group> Groups;

private:
  void AddGroup(bool expanded);
  void RecaptionAll();
  bool twoGroups_ = false;
};
