#pragma once
// Hierarchical settings: a cursor on one section of a tree of named sections
// with text keys, and typed helpers that keep booleans, numbers and lists as
// text. The tree belongs to the implementation (XML document, INI file, ...).
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"

class ConfigurationSection;
typedef OvPointer<ConfigurationSection, StandardDeleter<ConfigurationSection>> ConfigurationSectionPtr;
typedef std::vector<ConfigurationSectionPtr> ConfigurationSectionVector;

class ConfigurationSection {
public:
  ConfigurationSection() = default;
  ConfigurationSection(const ConfigurationSection&) {}
  ConfigurationSection& operator=(const ConfigurationSection&) { return *this; }
  virtual ~ConfigurationSection();

  // Every operation returning a ConfigurationSection* (or the vector of
  // GetAllSubSections) hands a new object to the caller, who deletes it.
  virtual ConfigurationSection* Copy() const = 0;
  virtual void ChangeSection(const char* name) = 0;
  virtual bool ChangeSubSection(const char* name, int index) = 0;
  virtual bool ChangeSubSection(const char* name) = 0;
  virtual ConfigurationSection* CopyAndChangeSection(const char* name) const;
  virtual ConfigurationSection* CopyAndChangeSubSection(const char* name, int index);
  virtual ConfigurationSection* CopyAndChangeSubSection(const char* name) const;
  virtual ConfigurationSection* CreateSubSection(const char* name, int index) const = 0;
  virtual ConfigurationSection* CreateSubSection(const char* name) const = 0;
  virtual ConfigurationSectionVector* GetAllSubSections(const char* name) const;
  virtual int NumSubSections(const char* name) const;
  virtual bool SupportsSubSections() const = 0;
  virtual bool DeleteKey(const char* key) = 0;
  virtual bool DeleteSection() = 0;
  virtual bool Flush() const = 0;
  virtual bool IsEmpty() const = 0;
  virtual bool HasSection(const char* name, int index) const = 0;
  virtual bool HasKey(const char* key) const = 0;
  virtual bool ReadBool(const char* key, bool& value) const;
  virtual bool ReadBoolVector(const char* key, std::vector<bool>& values) const;
  virtual bool ReadFloat(const char* key, float& value) const;
  virtual bool ReadFloatVector(const char* key, std::vector<float>& values) const;
  // values[1] .. values[n]; values[0] is never touched.
  virtual int ReadFloatVector(const char* key, float* values, int n) const;
  virtual bool ReadDouble(const char* key, double& value) const;
  virtual int ReadDoubleVector(const char* key, double* values, int n) const;
  virtual bool ReadInt(const char* key, int& value) const;
  virtual bool ReadIntVector(const char* key, std::vector<int>& values) const;
  virtual bool ReadLong(const char* key, long& value) const;
  // At most size characters and a terminating zero: buffer holds size + 1.
  virtual bool ReadKey(const char* key, char* buffer, unsigned int size) const;
  virtual bool ReadKey(const char* key, std::string& value) const;
  virtual bool ReadKey(const char* key, CString& value) const = 0;
  virtual int ReadStringVector(const char* key, std::vector<CString>& values, char separator) const;
  virtual bool WriteBool(const char* key, bool value);
  virtual void WriteBoolVector(const char* key, const std::vector<bool>& values);
  virtual bool WriteFloat(const char* key, double value);
  // values[1] .. values[n].
  virtual void WriteDoubleVector(const char* key, const double* values, unsigned int n);
  virtual void WriteFloatVector(const char* key, const std::vector<float>& values);
  virtual void WriteFloatVector(const char* key, const float* values, unsigned int n);
  virtual bool WriteInt(const char* key, int value);
  virtual void WriteIntVector(const char* key, const std::vector<int>& values);
  virtual bool WriteLong(const char* key, long value);
  virtual bool WriteStringVector(const char* key, const std::vector<CString>& values, char separator);
  virtual bool WriteKey(const char* key, const std::string& value);
  virtual bool WriteKey(const char* key, const char* value) = 0;
  virtual bool WriteToSection(ConfigurationSection* target) const = 0;
};

namespace ConfigurationSectionUtilities {

// A new object on the section at the "/"-separated path below section,
// creating every missing level; null for a store without sub-sections.
ConfigurationSection* CreateSubSection(const ConfigurationSection* section, const char* path);
// Whether every level of path can be entered with the same index.
bool HasSubSection(const ConfigurationSection* section, const char* path, int index);
bool WriteStringVector(ConfigurationSection* section, const char* key, const std::vector<std::string>& values,
                       char separator);
int ReadStringVector(const ConfigurationSection* section, const char* key, std::vector<std::string>& values,
                     char separator);

}  // namespace ConfigurationSectionUtilities
