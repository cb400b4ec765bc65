/*
 * Checks how the group-by gallery turns columns of values and counts into entries, and which entry
 * it selects. Fill applies the grouping settings, leaves out columns that are no use for grouping,
 * builds each entry's texts and picks a selection; SelectEntry then changes that selection. The
 * shown text and selected column name follow from it, so they are read after those calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/taskpane/galleries/GroupByGallery.h"
#include "app/templates/ModelSettings.h"
#include "utilities/strings/OvString.h"

namespace {

std::string GalleryText(const CString& text) { return text.GetString(); }

TEST(GroupByGalleryTest, EntriesCaptionsSummariesAndDetails) {
  GroupBySettings setting;
  setting.column = "nothing offered";
  // B's two values fall into one group once only the first letter counts.
  setting.length = 1;
  const GroupByGallery::Columns columns = {
      {"Primary ID", {{"o1", 1}, {"o2", 1}}},
      {"A", {{"A1", 2}, {"A2", 1}, {"B1", 1}, {"C", 1}}},
      {"B", {{"x1", 3}, {"x2", 2}}},
      {"Single", {{"s", 5}}},
  };
  GroupByGallery gallery;
  gallery.Fill(columns, setting);
  // "Primary ID" and "Single" are left out. B stays, although its values x1 and x2 merge into one
  // group under the one-letter setting.
  ASSERT_EQ(gallery.GetEntries().size(), 2u);
  const GroupByGalleryEntry& a = gallery.GetEntries()[0];
  EXPECT_EQ(GalleryText(a.GetCaption()), "A\n(contains 3 groups)");
  EXPECT_EQ(GalleryText(a.Summary), "A, B, C");
  // Counts add up when values merge: A1 with 2 and A2 with 1 make 3 items for 'A'.
  EXPECT_EQ(GalleryText(a.Details), "'A' contains 3 items\n'B' contains 1 item\n'C' contains 1 item");
  const GroupByGalleryEntry& b = gallery.GetEntries()[1];
  EXPECT_EQ(b.Groups, 1);
  EXPECT_TRUE(b.Summary.IsEmpty());
  // The setting's column is not offered: the fewest groups above one.
  EXPECT_EQ(GalleryText(gallery.GetSelectedColumnName()), "A");
  EXPECT_EQ(GalleryText(gallery.GetShownText()), "A  (3 groups)");
  gallery.SelectEntry(1);
  // With a single group, B is shown by its bare name, without a group count.
  EXPECT_EQ(GalleryText(gallery.GetShownText()), "B");
  // The setting's own column, case ignored.
  setting.column = "b";
  gallery.Fill(columns, setting);
  EXPECT_EQ(gallery.GetSelectedEntry(), 1);
  gallery.SelectEntry(7);
  // An index past the last entry leaves no column selected, so the name is empty.
  EXPECT_TRUE(gallery.GetSelectedColumnName().IsEmpty());
  EXPECT_EQ(GroupByGallery::ItemId(1), 1026);
}

TEST(GroupByGalleryTest, ManyGroupsAreCutAndEmptyNamesShown) {
  GroupByGallery::Values values;
  for (int i = 0; i < 25; ++i) values.push_back({OvString::Format("G%02d", i), 1});
  values.push_back({"", 2});
  GroupByGallery gallery;
  gallery.Fill({{"Many", values}}, GroupBySettings());
  const GroupByGalleryEntry& e = gallery.GetEntries().at(0);
  EXPECT_EQ(e.Groups, 26);
  const std::string details = GalleryText(e.Details);
  // The empty name sorts first; 20 lines, then "...".
  EXPECT_EQ(details.rfind("'<empty>' contains 2 items\n'G00' contains 1 item\n", 0), 0u);
  size_t lines = 0;
  for (char c : details) lines += c == '\n';
  // Nineteen line breaks separate the 20 lines and one more comes before the dots.
  EXPECT_EQ(lines, 20u);
  EXPECT_EQ(details.substr(details.size() - 4), "\n...");
  // The summary passes over the empty name, although that sorts first in the details, and stops
  // after four names.
  EXPECT_EQ(GalleryText(e.Summary), "G00, G01, G02, G03, ...");
}

}  // namespace
