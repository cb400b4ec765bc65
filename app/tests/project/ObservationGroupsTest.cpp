/*
 * Checks how one group name per observation becomes a group number, counted from 1 with 0 for
 * none, and how a free column name is found.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/project/ObservationGroups.h"

namespace {

typedef std::vector<CString> Names;

TEST(ObservationGroupsTest, GroupsInOrderOfFirstAppearance) {
  Names names;
  std::vector<int> groups;
  NumberObservationGroups({"B", "A", "B", ""}, names, groups);
  EXPECT_EQ((std::vector<int>{1, 2, 1, 0}), groups);
  EXPECT_EQ((Names{"B", "A"}), names);
}

TEST(ObservationGroupsTest, PresetNamesAcceptNoOthers) {
  Names names{"A", "B"};
  // The old 7 is gone from the result, so the numbers are replaced and not appended.
  std::vector<int> groups{7};
  NumberObservationGroups({"B", "C", "A", ""}, names, groups);
  EXPECT_EQ((std::vector<int>{2, 0, 1, 0}), groups);
  EXPECT_EQ((Names{"A", "B"}), names);
}

TEST(ObservationGroupsTest, UniqueColumnNames) {
  std::set<CString> taken{"Group", "Group_1", "group_2"};
  const auto isTaken = [&taken](const CString& name) { return taken.count(name) > 0; };
  EXPECT_EQ(CString("Other"), MakeUniqueColumnName("Other", isTaken));
  EXPECT_EQ(CString("Group_2"), MakeUniqueColumnName("Group", isTaken));  // compared with case
  // With Group_1 free again the lowest number wins, even though Group_2 is free too.
  taken.erase("Group_1");
  EXPECT_EQ(CString("Group_1"), MakeUniqueColumnName("Group", isTaken));
}

}  // namespace
