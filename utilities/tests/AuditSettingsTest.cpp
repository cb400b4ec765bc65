// Audit-trail settings: defaults, the keys they are kept under, what Save
// leaves out, ownership of the section and the quiet end of a failed load.
#include <gtest/gtest.h>

#include <memory>

#include "utilities/Exception.h"
#include "utilities/audit/AuditTrailSettings.h"
#include "utilities/config/XMLSection.h"
#include "utilities/tests/ConfigTestSupport.h"

using configtest::MapSection;

namespace {

// Counts its deletions and can fail on one key.
class WatchedSection : public MapSection {
public:
  // The counter belongs to the test and must outlive the section, because the destructor writes
  // through the pointer. With no failing key given, the section behaves as a plain MapSection.
  explicit WatchedSection(int* deletions, const char* failingKey = nullptr)
      : m_deletions(deletions), m_failingKey(failingKey) {}
  ~WatchedSection() override { ++*m_deletions; }
  using MapSection::ReadKey;
  bool ReadKey(const char* key, CString& value) const override {
    // The throw comes before the lookup, so a key can fail without being stored. Wrapping the name
    // in std::string compares the characters instead of the two pointers.
    if (m_failingKey && std::string(key) == m_failingKey) throw Exception(CString("store unavailable"));
    return MapSection::ReadKey(key, value);
  }

private:
  int* m_deletions;
  const char* m_failingKey;
};

}  // namespace

TEST(AuditSettings, DefaultsWithoutASection) {
  AuditTrailSettings settings(nullptr);
  EXPECT_FALSE(settings.GetLogEvents());
  EXPECT_FALSE(settings.GetStrictLogEvents());
  EXPECT_FALSE(settings.GetPromptForExtendedUserInfo());
  EXPECT_FALSE(settings.GetLockedUI());
  EXPECT_EQ(settings.GetExtendedUserInfo(), "");
  // With no section behind the settings, Save and Load must still be callable, and the Load must
  // not reset the level 2 just set in memory.
  settings.SetLogEvents(2);
  settings.Save();
  settings.Load();
  EXPECT_TRUE(settings.GetStrictLogEvents());
}

TEST(AuditSettings, LogEventsLevels) {
  struct Case {
    const char* stored;
    bool on;
    bool strict;
  };
  // "1" and "3" are on without being strict, "2" is on and strict, and "0" and "-1" are off. So
  // strictness belongs to the value 2 and does not extend to higher numbers.
  const Case cases[] = {{"2", true, true}, {"1", true, false}, {"0", false, false},
                        {"-1", false, false}, {"3", true, false}};
  for (const Case& c : cases) {
    XMLSection doc;
    auto* root = doc.CreateSubSection("AuditTrail");
    root->WriteKey("LogEvents", c.stored);
    AuditTrailSettings settings(root);
    EXPECT_EQ(settings.GetLogEvents(), c.on) << c.stored;
    EXPECT_EQ(settings.GetStrictLogEvents(), c.strict) << c.stored;
  }
}

TEST(AuditSettings, LoadsEveryKeyAndKeepsDefaultsForMissingOnes) {
  auto* section = new MapSection;
  // The keys are filled in before the settings are constructed, because the constructor already
  // loads them.
  section->keys = {{"LogEvents", "1"}, {"PromptForExtendedUserInfo", "1"}, {"LockedUI", "1"},
                   {"ExtendedUserInfo", "Lab 4, night shift"}};
  AuditTrailSettings full(section);
  EXPECT_TRUE(full.GetLogEvents());
  EXPECT_TRUE(full.GetPromptForExtendedUserInfo());
  EXPECT_TRUE(full.GetLockedUI());
  EXPECT_EQ(full.GetExtendedUserInfo(), "Lab 4, night shift");

  AuditTrailSettings empty(new MapSection);
  EXPECT_FALSE(empty.GetLogEvents());
  EXPECT_FALSE(empty.GetLockedUI());
  EXPECT_EQ(empty.GetExtendedUserInfo(), "");
}

TEST(AuditSettings, SaveWritesThreeKeysAndNeverTheUserInfo) {
  XMLSection doc;
  std::unique_ptr<ConfigurationSection> view(doc.CreateSubSection("AuditTrail"));
  view->WriteKey("ExtendedUserInfo", "kept");
  // Copy gives the settings a section object of their own to delete, while view stays with the
  // test. Both reach the same stored element, which is how view can read what Save wrote.
  AuditTrailSettings settings(view->Copy());
  settings.SetLogEvents(2);
  settings.SetPromptForExtendedUserInfo(true);
  settings.SetLockedUI(false);
  settings.SetExtendedUserInfo(CString("not written"));
  settings.Save();
  CString text;
  EXPECT_TRUE(view->ReadKey("LogEvents", text));
  EXPECT_EQ(text, "2");
  EXPECT_TRUE(view->ReadKey("PromptForExtendedUserInfo", text));
  EXPECT_EQ(text, "1");
  EXPECT_TRUE(view->ReadKey("LockedUI", text));
  EXPECT_EQ(text, "0");
  EXPECT_TRUE(view->ReadKey("ExtendedUserInfo", text));
  EXPECT_EQ(text, "kept");

  // The settings own this section, so the raw pointer may be used just as long as `other` lives.
  MapSection* fresh = new MapSection;
  AuditTrailSettings other(fresh);
  other.Save();
  EXPECT_EQ(fresh->keys.size(), 3u);
  EXPECT_EQ(fresh->keys.count("ExtendedUserInfo"), 0u);
}

TEST(AuditSettings, OwnsItsSection) {
  int deletions = 0;
  {
    auto* first = new WatchedSection(&deletions);
    AuditTrailSettings settings(first);
    // The key is added after the constructor has loaded, so LockedUI can become true just through
    // the second load, started by handing over the same section.
    first->keys["LockedUI"] = "1";
    // The same section again: kept, and read anew.
    settings.SetConfigurationSection(first);
    EXPECT_EQ(deletions, 0);
    EXPECT_TRUE(settings.GetLockedUI());
    auto* second = new WatchedSection(&deletions);
    second->keys["LogEvents"] = "1";
    settings.SetConfigurationSection(second);
    // Replacing the section deletes the first one, so `first` is dangling from here on.
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(settings.GetLogEvents());
    // Keys the new section lacks keep their values.
    EXPECT_TRUE(settings.GetLockedUI());
  }
  // Leaving the block destroys the settings and with them the second section: one deletion from
  // the replacement plus one from the destructor makes 2.
  EXPECT_EQ(deletions, 2);
}

TEST(AuditSettings, AFailingSectionEndsTheLoadQuietly) {
  int deletions = 0;
  auto* section = new WatchedSection(&deletions, "LockedUI");
  // ExtendedUserInfo is stored but stays empty in the settings, because the load ends at LockedUI
  // and does not go on to it. The two values read before the failure are kept.
  section->keys = {{"LogEvents", "1"}, {"PromptForExtendedUserInfo", "1"}, {"ExtendedUserInfo", "x"}};
  std::unique_ptr<AuditTrailSettings> settings;
  ASSERT_NO_THROW(settings.reset(new AuditTrailSettings(section)));
  EXPECT_TRUE(settings->GetLogEvents());
  EXPECT_TRUE(settings->GetPromptForExtendedUserInfo());
  EXPECT_FALSE(settings->GetLockedUI());
  EXPECT_EQ(settings->GetExtendedUserInfo(), "");
}
