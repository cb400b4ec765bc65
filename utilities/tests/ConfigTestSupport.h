/*
 * Gives settings tests a throw-away folder on disk and a section held in a map. The folder lives
 * exactly as long as its TempDir object, so files written with WriteAll must be used before that
 * object goes out of scope. MapSection overrides only raw text access and refuses sub-sections;
 * typed reads and writes reach the map through its ReadKey and WriteKey. Tests can set or inspect
 * the stored text directly in the public map.
 */
#pragma once
// Shared pieces of the settings tests: a temporary folder per test and a
// flat in-memory section that exercises the typed helpers of the base class.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "utilities/config/ConfigurationSection.h"
#include "utilities/tests/FileTestSupport.h"

namespace configtest {

class TempDir {
public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. The six X are the part that mkdtemp replaces in place to
    // make the name unique, which is why pattern is a modifiable string.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/oz-config-XXXXXX";
    // ADD_FAILURE is used because the fatal ASSERT macros return from the function and cannot be
    // used in a constructor.
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    m_path = pattern;
  }
  ~TempDir() {
    // With an error_code the removal does not report file system errors by throwing, which would
    // end the process from inside a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  std::string File(const std::string& name) const { return m_path + "/" + name; }
  const std::string& Path() const { return m_path; }

private:
  std::string m_path;
};

using filetest::ReadAll;

inline void WriteAll(const std::string& path, const std::string& text) {
  // Binary mode keeps line ends exactly as given, and opening the file this way discards its
  // earlier content.
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Keys only, no sub-sections: every typed operation is the base one.
class MapSection : public ConfigurationSection {
public:
  std::map<std::string, std::string> keys;

  // The caller owns the copy. Its map is separate, so later writes to one section do not show in
  // the other.
  ConfigurationSection* Copy() const override { return new MapSection(*this); }
  void ChangeSection(const char*) override {}
  bool ChangeSubSection(const char*, int) override { return false; }
  bool ChangeSubSection(const char*) override { return false; }
  ConfigurationSection* CreateSubSection(const char*, int) const override { return nullptr; }
  ConfigurationSection* CreateSubSection(const char*) const override { return nullptr; }
  bool SupportsSubSections() const override { return false; }
  bool DeleteKey(const char* key) override { return keys.erase(key) > 0; }
  bool DeleteSection() override { return false; }
  bool Flush() const override { return true; }
  bool IsEmpty() const override { return keys.empty(); }
  bool HasSection(const char*, int) const override { return false; }
  bool HasKey(const char* key) const override { return keys.count(key) > 0; }
  using ConfigurationSection::ReadKey;
  // Leaves value untouched when the key is missing; the tests of kept defaults rely on this.
  bool ReadKey(const char* key, CString& value) const override {
    auto found = keys.find(key);
    if (found == keys.end()) return false;
    value = found->second;
    return true;
  }
  using ConfigurationSection::WriteKey;
  bool WriteKey(const char* key, const char* value) override {
    // Replaces an existing text or adds the key. The value must not be null, since a std::string
    // is assigned from it.
    keys[key] = value;
    return true;
  }
  bool WriteToSection(ConfigurationSection*) const override { return false; }
};

}  // namespace configtest
