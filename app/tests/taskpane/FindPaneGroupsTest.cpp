/*
 * Checks how the find pane's condition groups grow, shrink and caption themselves, with no window
 * involved. Each test writes conditions straight into Groups, then calls ExpandGroup or
 * SetTwoGroupMode and compares the captions that result. One FindPaneGroups object carries through
 * a whole test, so every step starts from the state the step before it left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/taskpane/find/FindPaneGroups.h"

namespace {

// The suffix puts the open state into the compared text: "And... [-]" is a collapsed group,
// "And..." an open one.
std::vector<std::string> GroupCaptions(const FindPaneGroups& groups) {
  std::vector<std::string> captions;
  for (const auto& g : groups.Groups) captions.push_back(std::string(g.Caption) + (g.Expanded ? "" : " [-]"));
  return captions;
}

// A complete condition; a collapsed group words it as "Primary ID begins with A".
FindArguments BeginsWithA() {
  FindArguments a;
  a.FieldKind = FindObservationIdColumn;
  a.FieldIndex = 1;
  a.FieldName = "Primary ID";
  a.IsText = true;
  a.Operator1 = FindOpBeginsWith;
  a.Value1 = "A";
  return a;
}

TEST(FindPaneGroupsTest, GroupsGrowAndShowTheirConditionsWhenCollapsed) {
  FindPaneGroups groups;
  EXPECT_EQ(GroupCaptions(groups), (std::vector<std::string>{"Find", "And... [-]"}));
  groups.Groups[0].Condition = BeginsWithA();
  groups.ExpandGroup(0, false, false);
  EXPECT_EQ(GroupCaptions(groups), (std::vector<std::string>{"Find Primary ID begins with A [-]", "And... [-]"}));
  // Opening the last group leaves a new collapsed one behind it.
  groups.ExpandGroup(1, true, false);
  EXPECT_EQ(GroupCaptions(groups), (std::vector<std::string>{"Find Primary ID begins with A [-]", "And...",
                                                             "And... [-]"}));
  groups.Groups[1].Condition = BeginsWithA();
  groups.Groups[1].Condition.FieldName = "Site";
  groups.ExpandGroup(1, false, false);
  EXPECT_EQ(groups.Groups[1].Caption.GetString(), std::string("And where Site begins with A"));
  // The last group has no remove sign; the first has.
  EXPECT_FALSE(groups.ExpandGroup(2, true, true));
  // The refused removal still opened group 2. As that was the last group, a new collapsed one
  // followed it, taking the count from three to four.
  EXPECT_EQ(groups.Groups.size(), 4u);
  EXPECT_TRUE(groups.ExpandGroup(0, true, true));
  EXPECT_EQ(groups.Groups.size(), 3u);
  // The Site group has moved up to index 0, so its caption now starts with "Find" instead of "And
  // where".
  EXPECT_EQ(groups.Groups[0].Caption.GetString(), std::string("Find Site begins with A"));
  // There is one condition per group, so groups that were never filled in are returned as well.
  EXPECT_EQ(groups.GetConditions().size(), 3u);
}

TEST(FindPaneGroupsTest, TwoGroupModeKeepsExactlyTwoGroups) {
  FindPaneGroups groups;
  groups.ExpandGroup(1, true, false);
  ASSERT_EQ(groups.Groups.size(), 3u);
  groups.Groups[0].Condition = BeginsWithA();
  groups.SetTwoGroupMode(true);
  // Both groups stand open. Group 1 already holds a condition, but a caption shows it only while
  // the group is collapsed.
  EXPECT_EQ(GroupCaptions(groups), (std::vector<std::string>{"Group 1: find...", "Group 2: find..."}));
  groups.ExpandGroup(0, false, false);
  EXPECT_EQ(groups.Groups[0].Caption.GetString(), std::string("Group 1: Primary ID begins with A"));
  // No remove signs in two-group mode.
  EXPECT_FALSE(groups.ExpandGroup(0, true, true));
  EXPECT_EQ(groups.Groups.size(), 2u);
  // Back to one marking: the open, incomplete last group closes.
  groups.SetTwoGroupMode(false);
  EXPECT_EQ(GroupCaptions(groups), (std::vector<std::string>{"Find", "And... [-]"}));
  groups.SetTwoGroupMode(true);
  groups.Groups[1].Condition = BeginsWithA();
  groups.SetTwoGroupMode(false);
  // A complete last group stays open and a fresh "And..." follows it.
  EXPECT_EQ(GroupCaptions(groups), (std::vector<std::string>{"Find", "And...", "And... [-]"}));
  // Whatever was open or filled in before, this returns to the two groups a new object starts
  // with.
  groups.BuildDefaultGroups();
  EXPECT_EQ(GroupCaptions(groups), (std::vector<std::string>{"Find", "And... [-]"}));
}

}  // namespace
