#pragma once
// Settings kept in an INI file: one level of named sections with text keys,
// no sub-sections. Nothing of the file is held in the object.
#include <vector>

#include "utilities/config/ConfigurationSection.h"

class IniFileSection : public ConfigurationSection {
public:
  IniFileSection(const char* iniFile, const char* section);
  IniFileSection(const IniFileSection& other);
  IniFileSection& operator=(const IniFileSection& other);
  ~IniFileSection() override;

  const CString& IniFile() const { return m_iniFile; }
  const CString& GetIniFile() { return m_iniFile; }
  const CString& CurrentSection() const { return m_section; }

  ConfigurationSection* Copy() const override;
  void ChangeSection(const char* name) override;
  bool ChangeSubSection(const char* name, int index) override;
  bool ChangeSubSection(const char* name) override;
  ConfigurationSection* CreateSubSection(const char* name, int index) const override;
  ConfigurationSection* CreateSubSection(const char* name) const override;
  bool SupportsSubSections() const override { return false; }
  bool DeleteKey(const char* key) override;
  bool DeleteSection() override;
  bool Flush() const override;
  // True when the section holds no keys.
  bool IsEmpty() const override;
  // The section name (null: the current one) exists with at least one key;
  // the index is not used.
  bool HasSection(const char* name, int index) const override;
  bool HasKey(const char* key) const override;
  bool ReadKey(const char* key, char* buffer, unsigned int size) const override;
  bool ReadKey(const char* key, CString& value) const override;
  using ConfigurationSection::ReadKey;
  bool WriteKey(const char* key, const char* value) override;
  using ConfigurationSection::WriteKey;
  bool WriteToSection(ConfigurationSection* target) const override;

  virtual void ChangeIniFile(const char* path);
  virtual std::vector<CString> GetSectionNames() const;
  virtual std::vector<CString> GetKeyNames() const;

private:
  CString m_iniFile;
  CString m_section;
};
