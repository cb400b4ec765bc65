// The settings of a PLS-tree node: their defaults and depth mark, the
// "PLSTREE" record and the configuration-section form.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "model/info/PLSTreeProperties.h"
#include "streams/persist/StreamDirectory.h"
#include "streams/persist/UStreamLight.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/config/XMLSection.h"

namespace {

// A "PLSTREE" record with the required entries and, when asked, depth and
// components.
std::string TreeRecord(bool withDepth, bool withComponents) {
  // The entries are written by hand, without WriteObject, so that a record lacking the optional
  // ones can be made. The directory has room for 9 entries, which is just what both flags together
  // give: 0 to 5, then 8, 9 and 10. Without the flags there are seven.
  std::ostringstream out(std::ios::binary);
  UStreamLight::WriteMagicStringAndVersionNumber(out, 1, "PLSTREE");
  OutputStreamDirectory dir(out, 9);
  const float alpha = 0.5f, beta = 0.1f, tSplit = 1.5f, yMin = -2.0f, yMax = 3.0f;
  const std::int32_t parent = 4, minObs = 8, depth = 2, components = 3;
  WriteFourBytes(&alpha, 1, dir.GetOutput(0));
  WriteFourBytes(&beta, 1, dir.GetOutput(1));
  WriteFourBytes(&parent, 1, dir.GetOutput(2));
  WriteFourBytes(&tSplit, 1, dir.GetOutput(3));
  WriteFourBytes(&yMin, 1, dir.GetOutput(4));
  WriteFourBytes(&yMax, 1, dir.GetOutput(5));
  // Entry numbers need not be consecutive: 6 and 7 are left out, and the record still reads.
  WriteFourBytes(&minObs, 1, dir.GetOutput(8));
  if (withDepth) WriteFourBytes(&depth, 1, dir.GetOutput(9));
  if (withComponents) WriteFourBytes(&components, 1, dir.GetOutput(10));
  dir.Close();
  return out.str();
}

bool ReadTree(const std::string& bytes, PLSTreeProperties& tree) {
  // The read goes into the caller's object, so what that object held before matters to the tests
  // below.
  std::istringstream in(bytes, std::ios::binary);
  return tree.ReadObject(in);
}

}  // namespace

TEST(PLSTreePropertiesTest, DefaultsAndTheDepthMark) {
  PLSTreeProperties tree;
  EXPECT_EQ(tree.GetAlpha(), 0.3f);
  EXPECT_EQ(tree.GetBeta(), 0.3f);
  EXPECT_EQ(tree.GetMinNumObservations(), 5);
  EXPECT_EQ(tree.GetParentModel(), 0);
  EXPECT_EQ(tree.GetTSplit(), -99.0f);
  EXPECT_EQ(tree.GetDepth(), 4);
  EXPECT_EQ(tree.GetComponents(), -1);
  // Starting from 0 shows that both -99 values come from the call.
  float yMin = 0, yMax = 0;
  tree.GetYData(yMin, yMax);
  EXPECT_EQ(yMin, -99.0f);
  EXPECT_EQ(yMax, -99.0f);
  EXPECT_STREQ(tree.GetCalcTypeStr(), "PLS-Tree");

  // The mark follows a change of the depth, not the call: -1 leaves it clear, going to 3 sets it,
  // and setting 3 once more after it was cleared does not.
  tree.SetDepth(-1);
  EXPECT_FALSE(tree.IsDepthDirty());
  tree.SetDepth(3);
  EXPECT_TRUE(tree.IsDepthDirty());
  EXPECT_EQ(tree.GetDepth(), 3);
  tree.SetDepthDirty(false);
  tree.SetDepth(3);
  EXPECT_FALSE(tree.IsDepthDirty());
  tree.SetComponents(2);
  EXPECT_EQ(tree.GetComponents(), 2);

  // The third argument is the parent model and the fourth the least number of observations; depth
  // is not among them and keeps its default.
  const PLSTreeProperties node(0.6f, 0.7f, 12, 9);
  EXPECT_EQ(node.GetParentModel(), 12);
  EXPECT_EQ(node.GetMinNumObservations(), 9);
  EXPECT_EQ(node.GetDepth(), 4);
}

TEST(PLSTreePropertiesTest, RecordRoundTripAndOlderRecords) {
  PLSTreeProperties tree(0.25f, 0.75f, 3, 7);
  tree.SetTSplit(0.5f);
  tree.SetYData(-1.0f, 9.0f);
  tree.SetDepth(2);
  tree.SetComponents(4);
  std::ostringstream out(std::ios::binary);
  ASSERT_TRUE(tree.WriteObject(out));
  const std::string bytes = out.str();
  // Two bytes of tag length (7, low byte first), seven letters and two bytes of version make 11.
  // The explicit length is needed because the literal contains zero bytes.
  EXPECT_EQ(bytes.substr(0, 11), std::string("\x07\x00PLSTREE\x01\x00", 11));
  // A capacity of 9 and nine entries.
  EXPECT_EQ(bytes.substr(11, 6), std::string("xA\x09\x00\x09\x00", 6));

  PLSTreeProperties read;
  // Set beforehand, so that finding it clear afterwards proves that reading clears it.
  read.SetDepthDirty(true);
  ASSERT_TRUE(ReadTree(bytes, read));
  EXPECT_EQ(read, tree);
  EXPECT_FALSE(read.IsDepthDirty());
  EXPECT_EQ(read.GetVersionRead(), 1);

  // Without depth and components: not set, fit automatically.
  PLSTreeProperties old = tree;
  // The target starts with depth 2 and components 4, so 4 and -1 afterwards show that absent
  // entries are reset to the defaults, not left alone.
  ASSERT_TRUE(ReadTree(TreeRecord(false, false), old));
  EXPECT_EQ(old.GetAlpha(), 0.5f);
  EXPECT_EQ(old.GetMinNumObservations(), 8);
  EXPECT_EQ(old.GetDepth(), 4);
  EXPECT_EQ(old.GetComponents(), -1);
  ASSERT_TRUE(ReadTree(TreeRecord(true, true), old));
  EXPECT_EQ(old.GetDepth(), 2);
  EXPECT_EQ(old.GetComponents(), 3);

  // Another tag, or a record cut short, does not read.
  std::ostringstream other(std::ios::binary);
  UStreamLight::WriteMagicStringAndVersionNumber(other, 1, "PLSTRE");
  // Dropping the first 11 bytes removes the proper header, leaving the entries behind the wrong
  // tag.
  EXPECT_FALSE(ReadTree(other.str() + TreeRecord(true, true).substr(11), old));
  EXPECT_FALSE(ReadTree(bytes.substr(0, bytes.size() - 6), old));
}

TEST(PLSTreePropertiesTest, ConfigurationSectionForm) {
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Tree"));
  ASSERT_NE(section, nullptr);
  PLSTreeProperties tree(0.5f, 0.25f, 6, 11);
  tree.SetTSplit(2.5f);
  tree.SetYData(1.0f, 4.0f);
  tree.SetDepth(3);
  tree.SetComponents(2);
  tree.WriteToSection(section.get());

  PLSTreeProperties read;
  // Depth 5 differs from both the default 4 and the stored 3, so it sets the mark and must be
  // overwritten for the comparison to hold.
  read.SetDepth(5);
  ASSERT_TRUE(read.IsDepthDirty());
  ASSERT_TRUE(read.ReadFromSection(section.get()));
  EXPECT_EQ(read, tree);
  EXPECT_FALSE(read.IsDepthDirty());

  // A missing key leaves its member as it was.
  std::unique_ptr<XMLSection> text(XMLSection::CreateXMLSectionFromString("<Tree alpha=\"0.125\"/>"));
  ASSERT_NE(text, nullptr);
  // Here the call opens the element already in the text, as the alpha read from it shows.
  std::unique_ptr<ConfigurationSection> partial(text->CreateSubSection("Tree"));
  ASSERT_NE(partial, nullptr);
  PLSTreeProperties kept;
  // A value other than the default -99 tells a member left alone from one reset, unlike the record
  // form, where absent depth and components fall back.
  kept.SetTSplit(7.0f);
  kept.ReadFromSection(partial.get());
  EXPECT_EQ(kept.GetAlpha(), 0.125f);
  EXPECT_EQ(kept.GetTSplit(), 7.0f);
}
