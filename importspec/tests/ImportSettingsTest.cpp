// The conditional-delete entries of ImportInfo and the per-user import
// settings.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "importspec/ImportInfo.h"
#include "importspec/SImpSettings.h"
#include "utilities/config/XMLSection.h"

namespace {

// The caller keeps ownership of the document, because ImportInfo below is given only the raw
// pointer. A failed ChangeSubSection marks the test as failed but still returns the document.
std::unique_ptr<XMLSection> EmptySection() {
  std::unique_ptr<XMLSection> doc(XMLSection::CreateXMLSectionFromString("<ImportInfo/>"));
  EXPECT_TRUE(doc->ChangeSubSection("ImportInfo"));
  return doc;
}

}  // namespace

TEST(ImportInfo, EntriesAreNumberedReadAndRemoved) {
  ImportInfo info;
  // With no section set, the count is 0 and a read returns false.
  EXPECT_EQ(info.GetNumConditionalDeleteEntries(), 0);
  CString item, condition;
  int value = 7;
  std::vector<CString> batches{"keep"};
  EXPECT_FALSE(info.ReadConditionalDeleteSection(1, item, condition, value, batches));
  info.WriteConditionalDeleteSection("a", "b", 1, nullptr);  // no section: nothing happens
  EXPECT_EQ(ImportInfo::GetSectionName(), std::string("ImportInfo"));
  EXPECT_EQ(ImportInfo::GetSubSectionName(ImportInfo::ConditionalDeleteRows), std::string("ConditionalDeleteRows"));
  EXPECT_EQ(ImportInfo::GetSubSectionName(static_cast<ImportInfo::ESection>(1)), std::string());

  auto section = EmptySection();
  info.SetSection(section.get());
  const std::vector<CString> two{"B1", "B2"};
  info.WriteConditionalDeleteSection("Temp", "<", 1, nullptr);
  info.WriteConditionalDeleteSection("Pressure", ">", 2, &two);
  info.WriteConditionalDeleteSection("Flow", "=", 3, nullptr);
  EXPECT_EQ(info.GetNumConditionalDeleteEntries(), 3);

  // Index -1 reads the last entry, here number 3 of three, which is Flow.
  ASSERT_TRUE(info.ReadConditionalDeleteSection(-1, item, condition, value, batches));
  EXPECT_EQ(item.str(), "Flow");
  EXPECT_EQ(condition.str(), "=");
  EXPECT_EQ(value, 3);
  EXPECT_EQ(batches, std::vector<CString>{"keep"});  // no "Batches" key: left as it was
  ASSERT_TRUE(info.ReadConditionalDeleteSection(2, item, condition, value, batches));
  EXPECT_EQ(batches, two);

  // Removing an entry moves the later ones down: Pressure was number 2 and is read back as number
  // 1, so a number held from before a removal may point at another entry.
  info.RemoveConditionalDeleteEntry(1);
  EXPECT_EQ(info.GetNumConditionalDeleteEntries(), 2);
  ASSERT_TRUE(info.ReadConditionalDeleteSection(1, item, condition, value, batches));
  EXPECT_EQ(item.str(), "Pressure");
  info.RemoveLastConditionalDeleteEntry();
  EXPECT_EQ(info.GetNumConditionalDeleteEntries(), 1);

  // A read past the end clears item and condition and sets value to 0, so the caller's earlier
  // values don't survive it.
  EXPECT_FALSE(info.ReadConditionalDeleteSection(5, item, condition, value, batches));
  EXPECT_TRUE(item.IsEmpty());
  EXPECT_TRUE(condition.IsEmpty());
  EXPECT_EQ(value, 0);

  // Copies hold their own section.
  ImportInfo copy;
  // The entry added to the copy raises its count from 1 to 2. The count is still 2 after info
  // gives up its section, so the copy doesn't depend on it.
  copy = info;
  copy.WriteConditionalDeleteSection("X", "<", 1, nullptr);
  // The caller owns the section that GetSection returns, so it is put in a unique_ptr at once.
  std::unique_ptr<ConfigurationSection> held(copy.GetSection());
  ASSERT_NE(held, nullptr);
  info.SetSection(nullptr);
  EXPECT_EQ(info.GetSection(), nullptr);
  EXPECT_EQ(copy.GetNumConditionalDeleteEntries(), 2);
}

TEST(SImpSettings, DefaultsAndStoredValues) {
  // mkdtemp replaces the X characters in place, so this must be a writable array; afterwards it
  // holds the path of the new directory.
  char pattern[] = "/tmp/oz-simp-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const char* previous = std::getenv("XDG_CONFIG_HOME");
  // The value is copied because setenv may invalidate the pointer from getenv. The pointer is
  // later only compared with null, which tells a variable that was unset from one that was empty.
  const std::string saved = previous != nullptr ? previous : "";
  ::setenv("XDG_CONFIG_HOME", pattern, 1);

  // The defaults have to be read before any setter runs, while the fresh directory holds no stored
  // values.
  EXPECT_EQ(SImpSettings::GetLastProjectType(), 0);
  EXPECT_EQ(SImpSettings::GetShowButtonState(), 1);
  EXPECT_EQ(SImpSettings::GetIDFormat(SImpSettings::PrimaryVarIDFormat).str(), "Var_$NUM");
  EXPECT_EQ(SImpSettings::GetIDFormat(SImpSettings::PrimaryObsIDFormat).str(), "Obs_$NUM");
  EXPECT_EQ(SImpSettings::GetIDFormat(SImpSettings::BatchIDFormat).str(), "$ID_$NUM");
  EXPECT_EQ(SImpSettings::GetIDFormat(static_cast<SImpSettings::EIDType>(3)).str(), "");
  EXPECT_EQ(SImpSettings::GetConditionalDeleteDefaultValue(), 3);

  SImpSettings::SetShowButtonState(false);
  SImpSettings::SetLastProjectType(2);
  SImpSettings::SetIDFormat(SImpSettings::BatchIDFormat, "Run_$NUM");
  // Type 7 has no format of its own; the write must leave the batch format just stored untouched.
  SImpSettings::SetIDFormat(static_cast<SImpSettings::EIDType>(7), "ignored");
  SImpSettings::SetConditionalDeleteDefaultValue(5);
  EXPECT_EQ(SImpSettings::GetShowButtonState(), 0);
  EXPECT_EQ(SImpSettings::GetLastProjectType(), 2);
  EXPECT_EQ(SImpSettings::GetIDFormat(SImpSettings::BatchIDFormat).str(), "Run_$NUM");
  EXPECT_EQ(SImpSettings::GetConditionalDeleteDefaultValue(), 5);

  if (previous != nullptr) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
  // The error_code overload doesn't throw, so a failed cleanup can't fail the test.
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
}
