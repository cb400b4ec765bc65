// The registry section: typed values, sub-sections, deletion and the
// constructor's errors, over a private registry store.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/Registry.h"
#include "utilities/Exception.h"
#include "winframework/services/RegistrySection.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace registrytest {

using wftest::FrameworkWorld;

class RegistrySectionTest : public FrameworkWorld {
protected:
  // Asks for the type only, without a buffer for the data. A missing value gives 99, which is none
  // of the types expected here.
  DWORD TypeOf(HKEY key, const char* name) {
    DWORD type = 0, size = 0;
    return RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS ? type : 99;
  }
  // Only opens the key and never creates it, so the check itself does not alter the store.
  bool KeyExists(const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
};

TEST_F(RegistrySectionTest, MissingKeyThrowsUnlessCreated) {
  try {
    RegistrySection section(HKEY_CURRENT_USER, "Software\\Oz\\Missing", KEY_READ, false);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.Why(), "Registry Key not found.");
  }
  { RegistrySection created(HKEY_CURRENT_USER, "Software\\Oz\\Made", KEY_READ | KEY_WRITE, true); }
  // The key outlives the section object that created it.
  EXPECT_TRUE(KeyExists("Software\\Oz\\Made"));
}

TEST_F(RegistrySectionTest, ValuesKeepTheirTypes) {
  RegistrySection s(HKEY_CURRENT_USER, "Software\\Oz\\Audit", KEY_READ | KEY_WRITE, true);
  // Pairs each write with the registry type it should leave behind. Only WriteInt stores a number;
  // booleans and longs are stored as text.
  struct Case {
    const char* name;
    std::function<bool()> write;
    DWORD type;
  };
  const std::vector<Case> cases = {
      {"LogEvents", [&] { return s.WriteInt("LogEvents", 1); }, REG_DWORD},
      {"LockedUI", [&] { return s.WriteBool("LockedUI", true); }, REG_SZ},
      {"Count", [&] { return s.WriteLong("Count", 123456789L); }, REG_SZ},
      {"Text", [&] { return s.WriteKey("Text", "hello"); }, REG_SZ},
      {"AsText", [&] { return s.WriteKey("AsText", "1"); }, REG_SZ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.write());
    EXPECT_EQ(TypeOf(s.GetKey(), c.name), c.type);
  }
  int i = 0;
  EXPECT_TRUE(s.ReadInt("LogEvents", i));
  EXPECT_EQ(i, 1);
  i = 7;
  // A failed read leaves the caller's variable alone, so i keeps the 7 through both calls.
  EXPECT_FALSE(s.ReadInt("AsText", i));  // text is not an int
  EXPECT_FALSE(s.ReadInt("Missing", i));
  EXPECT_EQ(i, 7);
  bool b = false;
  EXPECT_TRUE(s.ReadBool("LockedUI", b));
  EXPECT_TRUE(b);
  long l = 0;
  EXPECT_TRUE(s.ReadLong("Count", l));
  EXPECT_EQ(l, 123456789L);
  CString text = "unchanged";
  EXPECT_TRUE(s.ReadKey("Text", text));
  EXPECT_STREQ(text, "hello");
  EXPECT_TRUE(s.ReadKey("LogEvents", text));  // the stored type plays no part
  EXPECT_EQ(text.GetLength(), 1);
  text = "unchanged";
  EXPECT_FALSE(s.ReadKey("Missing", text));
  EXPECT_STREQ(text, "unchanged");
  // The stored text keeps its terminating zero.
  DWORD type = 0, size = 0;
  RegQueryValueEx(s.GetKey(), "Text", nullptr, &type, nullptr, &size);
  // Five letters and the terminating zero.
  EXPECT_EQ(size, 6u);
  EXPECT_TRUE(s.HasKey("Text"));
  EXPECT_TRUE(s.DeleteKey("Text"));
  EXPECT_FALSE(s.HasKey("Text"));
  // Deleting a value that is no longer there reports false.
  EXPECT_FALSE(s.DeleteKey("Text"));
  EXPECT_FALSE(s.IsEmpty());
}

TEST_F(RegistrySectionTest, SubSectionsAreIndexedKeys) {
  RegistrySection s(HKEY_CURRENT_USER, "Software\\Oz\\Root", KEY_READ | KEY_WRITE, true);
  EXPECT_TRUE(s.GetSectionNames().empty());
  EXPECT_TRUE(s.IsEmpty());
  // The caller owns the returned section. The key name is made of the name, a space and the index:
  // "Monitor 3".
  std::unique_ptr<ConfigurationSection> sub(s.CreateSubSection("Monitor", 3));
  ASSERT_TRUE(sub);
  EXPECT_TRUE(KeyExists("Software\\Oz\\Root\\Monitor 3"));
  EXPECT_TRUE(s.HasSection("Monitor 3", 0));
  EXPECT_FALSE(s.HasSection("Monitor 4", 0));
  // The temporary pointer deletes the section object at once; the key stays in the store.
  std::unique_ptr<ConfigurationSection>(s.CreateSubSection("Monitor", 10));
  std::unique_ptr<ConfigurationSection>(s.CreateSubSection("Alpha"));
  // Names come sorted with their numbers compared as numbers. Plain text order would put "Monitor
  // 10" before "Monitor 3", and the order of creation would put "Alpha" last.
  const std::vector<CString> names = s.GetSectionNames();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_STREQ(names[0], "Alpha");
  EXPECT_STREQ(names[1], "Monitor 3");
  EXPECT_STREQ(names[2], "Monitor 10");
  // Two Monitor keys exist, yet these two calls give null and -1 for a registry section, so
  // callers have to use GetSectionNames.
  EXPECT_EQ(s.GetAllSubSections("Monitor"), nullptr);
  EXPECT_EQ(s.NumSubSections("Monitor"), -1);

  // Changing to a missing sub-section fails, creates nothing and leaves the section where it was.
  EXPECT_FALSE(s.ChangeSubSection("Nothing"));
  EXPECT_STREQ(s.GetPath(), "Software\\Oz\\Root");
  EXPECT_FALSE(KeyExists("Software\\Oz\\Root\\Nothing"));
  EXPECT_TRUE(s.ChangeSubSection("Monitor", 3));
  EXPECT_STREQ(s.GetPath(), "Software\\Oz\\Root\\Monitor 3");
  // ChangeSection replaces the last part of the path instead of adding to it, and it creates the
  // missing key.
  s.ChangeSection("Sibling");
  EXPECT_STREQ(s.GetPath(), "Software\\Oz\\Root\\Sibling");
  EXPECT_TRUE(KeyExists("Software\\Oz\\Root\\Sibling"));

  // The copy writes to the same key, so the original reads the value at once.
  std::unique_ptr<ConfigurationSection> copy(s.Copy());
  copy->WriteKey("Shared", "yes");
  CString text;
  EXPECT_TRUE(s.ReadKey("Shared", text));
  EXPECT_STREQ(text, "yes");
}

TEST_F(RegistrySectionTest, DeleteSectionRemovesEverythingBelow) {
  {
    // Creates the keys in between as well. The block closes both sections before the tree is
    // deleted.
    RegistrySection s(HKEY_CURRENT_USER, "Software\\Oz\\Tree\\A\\B\\C", KEY_READ | KEY_WRITE, true);
    s.WriteInt("x", 1);
    RegistrySection t(HKEY_CURRENT_USER, "Software\\Oz\\Tree\\A\\D", KEY_READ | KEY_WRITE, true);
    t.WriteKey("y", "2");
  }
  RegistrySection tree(HKEY_CURRENT_USER, "Software\\Oz\\Tree", KEY_READ | KEY_WRITE, false);
  // Removes the key itself with its values and all levels below, but not its parent.
  EXPECT_TRUE(tree.DeleteSection());
  EXPECT_FALSE(KeyExists("Software\\Oz\\Tree"));
  EXPECT_TRUE(KeyExists("Software\\Oz"));
}

TEST_F(RegistrySectionTest, MachineKeyIsReadOnly) {
  // Seed the machine-wide value as an administrator would.
  OvRegistryStore::SetFolder(m_root + "/registry", true);
  {
    RegistrySection admin(HKEY_LOCAL_MACHINE, "Software\\Oz\\Audit", KEY_WRITE | KEY_READ, true);
    admin.WriteInt("LogEvents", 2);
  }
  // From here on the machine-wide keys can no longer be written, while the seeded value remains.
  OvRegistryStore::SetFolder(m_root + "/registry", false);
  RegistrySection reader(HKEY_LOCAL_MACHINE, "Software\\Oz\\Audit", KEY_READ, false);
  int value = 0;
  EXPECT_TRUE(reader.ReadInt("LogEvents", value));
  EXPECT_EQ(value, 2);
  // Writing reports false and does not throw; only the constructor throws.
  EXPECT_FALSE(reader.WriteInt("LogEvents", 3));
  try {
    RegistrySection writer(HKEY_LOCAL_MACHINE, "Software\\Oz\\Other", KEY_WRITE, true);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    // The text differs from that of a missing key, so callers can tell the two failures apart.
    EXPECT_STREQ(e.Why(), "Registry Key couldn't be created.");
  }
}

TEST_F(RegistrySectionTest, ACopyStandsOnTheSameKeyUnderAPathOfItsOwn) {
  RegistrySection s(HKEY_CURRENT_USER, "Software\\Oz\\Copies", KEY_READ | KEY_WRITE, true);
  std::unique_ptr<ConfigurationSection>(s.CreateSubSection("Monitor", 3));
  std::unique_ptr<ConfigurationSection> copy(s.Copy());
  // Copy returns the base type; the cast also checks that the copy is again a registry section.
  auto* section = dynamic_cast<RegistrySection*>(copy.get());
  ASSERT_NE(section, nullptr);
  EXPECT_STREQ(section->GetPath(), "");
  // A copy's path starts empty: a sub-section is named without a leading
  // backslash, and the original's key and path stay as they were.
  EXPECT_TRUE(section->ChangeSubSection("Monitor", 3));
  EXPECT_STREQ(section->GetPath(), "Monitor 3");
  section->WriteInt("Left", 40);
  EXPECT_STREQ(s.GetPath(), "Software\\Oz\\Copies");
  // Opened by the full path, independent of the copy, to show that the value landed below the
  // original's key.
  RegistrySection check(HKEY_CURRENT_USER, "Software\\Oz\\Copies\\Monitor 3", KEY_READ, false);
  int value = 0;
  EXPECT_TRUE(check.ReadInt("Left", value));
  EXPECT_EQ(value, 40);
  EXPECT_FALSE(section->ChangeSubSection(""));
  // A refused change keeps the path reached before.
  EXPECT_STREQ(section->GetPath(), "Monitor 3");
  EXPECT_FALSE(s.WriteToSection(section));
}

}  // namespace registrytest
