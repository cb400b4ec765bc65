/*
 * Exercises loading and saving of project settings against streams held in memory. Each test loads
 * a section from a MemoryStreamSource and passes it to Save, and the tests whose save succeeds
 * then inspect either the raw stored document or the result of a second Load. The source carries
 * the data from one step to the next, so what is checked after Save has gone through the stream.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "dataset/testing/MemoryStreamSource.h"
#include "project/settings/ProjectSettings.h"
#include "utilities/config/XMLSection.h"

namespace {

// The document a source's settings stream holds, parsed again.
std::unique_ptr<XMLSection> StoredSettingsDocument(const MemoryStreamSource& source) {
  auto found = source.Streams().find(ProjectSettings::StreamName());
  if (found == source.Streams().end()) return nullptr;
  std::istringstream in(found->second);
  return std::make_unique<XMLSection>(in, false);
}

TEST(ProjectSettings, SourceWithoutSettingsGetsAnEmptyRoot) {
  MemoryStreamSource source;
  std::unique_ptr<ConfigurationSection> settings(ProjectSettings::Load(source));
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(ProjectSettings::Save(*settings, source));
  auto stored = StoredSettingsDocument(source);
  ASSERT_NE(stored, nullptr);
  // CreateSubSection adds an element that is not there yet, so HasSection has to be asked first;
  // asked afterwards it would find the root that the test itself had made.
  EXPECT_TRUE(stored->HasSection("ProjectSettings", -1));
  std::unique_ptr<ConfigurationSection> root(stored->CreateSubSection("ProjectSettings"));
  EXPECT_EQ(root->NumSubSections("ImportInfo"), 0);
}

TEST(ProjectSettings, OldImportInfoRootMovesUnderTheNewRoot) {
  MemoryStreamSource source;
  source.Streams()["ProjectSettings"] =
      "<?xml version=\"1.0\"?><ImportInfo File=\"a.csv\"><Sheet Name=\"s1\" Rows=\"4\"/></ImportInfo>";
  std::unique_ptr<ConfigurationSection> settings(ProjectSettings::Load(source));
  ASSERT_TRUE(ProjectSettings::Save(*settings, source));

  auto stored = StoredSettingsDocument(source);
  ASSERT_NE(stored, nullptr);
  EXPECT_FALSE(stored->HasSection("ImportInfo", -1));
  ASSERT_TRUE(stored->HasSection("ProjectSettings", -1));
  std::unique_ptr<ConfigurationSection> root(stored->CreateSubSection("ProjectSettings"));
  ASSERT_EQ(root->NumSubSections("ImportInfo"), 1);
  std::unique_ptr<ConfigurationSection> importInfo(root->CreateSubSection("ImportInfo"));
  CString file;
  ASSERT_TRUE(importInfo->ReadKey("File", file));
  EXPECT_EQ(file, CString("a.csv"));
  ASSERT_EQ(importInfo->NumSubSections("Sheet"), 1);
  std::unique_ptr<ConfigurationSection> sheet(importInfo->CreateSubSection("Sheet"));
  int rows = 0;
  EXPECT_TRUE(sheet->ReadInt("Rows", rows));
  EXPECT_EQ(rows, 4);
}

// Both sections are opened by name on settings without such an element: the first call creates it
// and the second finds it, so the count stays 1. A value written through one is visible through
// the other before any save.
TEST(ProjectSettings, SectionsOnOneDocumentShareTheirElement) {
  MemoryStreamSource source;
  std::unique_ptr<ConfigurationSection> settings(ProjectSettings::Load(source));
  std::unique_ptr<ConfigurationSection> first(settings->CreateSubSection("DefaultSelection"));
  std::unique_ptr<ConfigurationSection> second(settings->CreateSubSection("DefaultSelection"));
  EXPECT_EQ(settings->NumSubSections("DefaultSelection"), 1);
  first->WriteKey("XTerm", "1;2");
  CString value;
  ASSERT_TRUE(second->ReadKey("XTerm", value));
  EXPECT_EQ(value, CString("1;2"));

  ASSERT_TRUE(ProjectSettings::Save(*settings, source));
  std::unique_ptr<ConfigurationSection> reloaded(ProjectSettings::Load(source));
  std::unique_ptr<ConfigurationSection> selection(reloaded->CreateSubSection("DefaultSelection"));
  ASSERT_TRUE(selection->ReadKey("XTerm", value));
  EXPECT_EQ(value, CString("1;2"));
}

TEST(ProjectSettings, SavingFailsOnAReadOnlySource) {
  MemoryStreamSource source;
  std::unique_ptr<ConfigurationSection> settings(ProjectSettings::Load(source));
  // The source becomes read-only after the load, so a false result can only come from saving.
  source.SetReadOnly(true);
  EXPECT_FALSE(ProjectSettings::Save(*settings, source));
}

}  // namespace
