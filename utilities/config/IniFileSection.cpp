#include "utilities/config/IniFileSection.h"

#include <cstring>
#include <vector>

#include "platform/win/PrivateProfile.h"

namespace {

// The default the reads pass in: a key holding exactly this text counts as
// missing.
const char kMissing[] = "!42!";

// A name list read in one pass over the file; like the platform's
// zero-separated lists, it ends at the first empty name.
std::vector<CString> ReadList(const char* section, const CString& file) {
  std::vector<CString> names;
  for (const std::string& name : GetPrivateProfileNames(section, file.GetString())) {
    if (name.empty()) break;
    names.emplace_back(name.c_str(), static_cast<int>(name.size()));
  }
  return names;
}

}  // namespace

IniFileSection::IniFileSection(const char* iniFile, const char* section) : m_iniFile(iniFile), m_section(section) {}

IniFileSection::IniFileSection(const IniFileSection& other)
    : ConfigurationSection(other), m_iniFile(other.m_iniFile), m_section(other.m_section) {}

IniFileSection& IniFileSection::operator=(const IniFileSection& other) {
  m_iniFile = other.m_iniFile;
  m_section = other.m_section;
  return *this;
}

IniFileSection::~IniFileSection() { WritePrivateProfileString(nullptr, nullptr, nullptr, m_iniFile.GetString()); }

ConfigurationSection* IniFileSection::Copy() const { return new IniFileSection(*this); }

void IniFileSection::ChangeIniFile(const char* path) { m_iniFile = path; }

void IniFileSection::ChangeSection(const char* name) { m_section = name; }

bool IniFileSection::ChangeSubSection(const char*, int) { return false; }

bool IniFileSection::ChangeSubSection(const char*) { return false; }

ConfigurationSection* IniFileSection::CreateSubSection(const char*, int) const { return nullptr; }

ConfigurationSection* IniFileSection::CreateSubSection(const char*) const { return nullptr; }

bool IniFileSection::WriteToSection(ConfigurationSection*) const { return false; }

bool IniFileSection::WriteKey(const char* key, const char* value) {
  if (!key) return false;
  return WritePrivateProfileString(m_section.GetString(), key, value ? value : "", m_iniFile.GetString()) != FALSE;
}

bool IniFileSection::DeleteKey(const char* key) {
  if (!key) return false;
  return WritePrivateProfileString(m_section.GetString(), key, nullptr, m_iniFile.GetString()) != FALSE;
}

bool IniFileSection::DeleteSection() {
  return WritePrivateProfileString(m_section.GetString(), nullptr, nullptr, m_iniFile.GetString()) != FALSE;
}

bool IniFileSection::Flush() const {
  return WritePrivateProfileString(nullptr, nullptr, nullptr, m_iniFile.GetString()) != FALSE;
}

bool IniFileSection::IsEmpty() const { return GetKeyNames().empty(); }

bool IniFileSection::HasSection(const char* name, int) const {
  char buffer[64];
  const char* section = name ? name : m_section.GetString();
  return GetPrivateProfileString(section, nullptr, "", buffer, sizeof buffer, m_iniFile.GetString()) > 0;
}

bool IniFileSection::HasKey(const char* key) const {
  if (!key) return false;
  char buffer[6];
  GetPrivateProfileString(m_section.GetString(), key, kMissing, buffer, sizeof buffer, m_iniFile.GetString());
  return std::strcmp(buffer, kMissing) != 0;
}

bool IniFileSection::ReadKey(const char* key, CString& value) const {
  if (!key) return false;
  // The whole value in one reading of the file, however long it is.
  std::string text;
  if (!GetPrivateProfileValue(m_section.GetString(), key, text, m_iniFile.GetString())) return false;
  if (text.compare(0, std::string::npos, kMissing) == 0) return false;
  value = CString(text.data(), static_cast<int>(text.size()));
  return true;
}

bool IniFileSection::ReadKey(const char* key, char* buffer, unsigned int size) const {
  return ConfigurationSection::ReadKey(key, buffer, size);
}

std::vector<CString> IniFileSection::GetSectionNames() const { return ReadList(nullptr, m_iniFile); }

std::vector<CString> IniFileSection::GetKeyNames() const { return ReadList(m_section.GetString(), m_iniFile); }
