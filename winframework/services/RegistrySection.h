#pragma once
// A settings section over one open registry key: the key's named values are
// the section's keys, its sub-keys the sub-sections ("%s %d" for indexed
// ones). Texts are REG_SZ, WriteInt/ReadInt a REG_DWORD; every other typed
// value is text through WriteKey/ReadKey, so an int stored as text does not
// read as an int.
#include <vector>

#include "platform/classlib/CString.h"
#include "utilities/config/ConfigurationSection.h"

struct OvRegKeyHandle;
typedef OvRegKeyHandle* HKEY;

class RegistrySection : public ConfigurationSection {
public:
  // Opens path below root with access; a missing key is created when
  // create is set. Raises Exception "Registry Key not found." or
  // "Registry Key couldn't be created.". The root is never closed here.
  RegistrySection(HKEY root, const char* path, unsigned long access, bool create);
  ~RegistrySection() override;
  RegistrySection(const RegistrySection&) = delete;
  RegistrySection& operator=(const RegistrySection&) = delete;

  // A second handle on the same key (its root is this section's key, so it
  // must not outlive this section).
  ConfigurationSection* Copy() const override;
  void ChangeSection(const char* name) override;
  bool ChangeSubSection(const char* name, int index) override;
  bool ChangeSubSection(const char* name) override;
  ConfigurationSection* CreateSubSection(const char* name, int index) const override;
  ConfigurationSection* CreateSubSection(const char* name) const override;
  bool SupportsSubSections() const override { return true; }
  bool DeleteKey(const char* name) override;
  // The key with everything below it; the section is left on a deleted key.
  bool DeleteSection() override;
  bool Flush() const override { return true; }
  // True when the key holds no value (sub-keys do not count), as the XML
  // section answers for an element without content.
  bool IsEmpty() const override;
  bool HasSection(const char* name, int index) const override;
  bool HasKey(const char* name) const override;
  bool ReadInt(const char* name, int& value) const override;
  using ConfigurationSection::ReadKey;
  bool ReadKey(const char* name, CString& value) const override;
  bool WriteInt(const char* name, int value) override;
  using ConfigurationSection::WriteKey;
  bool WriteKey(const char* name, const char* value) override;
  bool WriteToSection(ConfigurationSection*) const override { return false; }

  // The direct sub-keys' names in the registry's order.
  std::vector<CString> GetSectionNames() const;
  const CString& GetPath() const { return m_path; }
  HKEY GetKey() const { return m_key; }

private:
  HKEY m_root;
  HKEY m_key = nullptr;
  unsigned long m_access;
  CString m_path;
};

// The indexed sub-section name "%s %d".
CString IndexedSectionName(const char* name, int index);
