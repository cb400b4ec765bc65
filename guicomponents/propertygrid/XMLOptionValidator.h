#pragma once
// Range checks of the options of an XML options page, read from the
// "Validator" element of an option.
#include "platform/classlib/CString.h"

class ConfigurationSection;
class PropertyItem;

class XMLOptionValidator {
public:
  explicit XMLOptionValidator(const char* typeName) : m_typeName(typeName) {}
  virtual ~XMLOptionValidator();
  virtual bool ReadLimits(ConfigurationSection* validator) = 0;
  virtual bool IsValid(PropertyItem* item) = 0;
  virtual CString GetErrorText(PropertyItem* item) = 0;
  const CString& GetTypeName() const { return m_typeName; }

private:
  CString m_typeName;
};

class XMLOptionNumberValidator : public XMLOptionValidator {
public:
  XMLOptionNumberValidator() : XMLOptionValidator("Number") {}
  bool ReadLimits(ConfigurationSection* validator) override;
  bool IsValid(PropertyItem* item) override;
  CString GetErrorText(PropertyItem* item) override;

private:
  bool m_hasMin = false;
  bool m_hasMax = false;
  int m_min = 0;
  int m_max = 0;
};

class XMLOptionFloatValidator : public XMLOptionValidator {
public:
  XMLOptionFloatValidator() : XMLOptionValidator("Float") {}
  bool ReadLimits(ConfigurationSection* validator) override;
  bool IsValid(PropertyItem* item) override;
  CString GetErrorText(PropertyItem* item) override;

private:
  bool m_hasMin = false;
  bool m_hasMax = false;
  float m_min = 0.0f;
  float m_max = 0.0f;
};
