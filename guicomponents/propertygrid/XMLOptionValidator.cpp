#include "guicomponents/propertygrid/XMLOptionValidator.h"

#include "guicomponents/propertygrid/PropertyItems.h"
#include "utilities/config/ConfigurationSection.h"

XMLOptionValidator::~XMLOptionValidator() = default;

bool XMLOptionNumberValidator::ReadLimits(ConfigurationSection* validator) {
  if (validator == nullptr) return false;
  m_hasMin = validator->ReadInt("Min", m_min);
  m_hasMax = validator->ReadInt("Max", m_max);
  return m_hasMin || m_hasMax;
}

bool XMLOptionNumberValidator::IsValid(PropertyItem* item) {
  auto* number = dynamic_cast<PropertyItemNumber*>(item);
  if (number == nullptr) return false;
  int value = 0;
  number->GetData(value);
  return (!m_hasMin || value >= m_min) && (!m_hasMax || value <= m_max);
}

CString XMLOptionNumberValidator::GetErrorText(PropertyItem* item) {
  CString text;
  if (IsValid(item)) return text;
  if (m_hasMin && m_hasMax) text.Format("The value should be between %d and %d.", m_min, m_max);
  else if (m_hasMin) text.Format("The value should be greater than %d.", m_min);
  else text.Format("The value should be lower than %d.", m_max);
  return text;
}

bool XMLOptionFloatValidator::ReadLimits(ConfigurationSection* validator) {
  if (validator == nullptr) return false;
  m_hasMin = validator->ReadFloat("Min", m_min);
  m_hasMax = validator->ReadFloat("Max", m_max);
  return m_hasMin || m_hasMax;
}

bool XMLOptionFloatValidator::IsValid(PropertyItem* item) {
  auto* number = dynamic_cast<PropertyItemFloat*>(item);
  if (number == nullptr) return false;
  float value = 0.0f;
  number->GetData(value);
  // A value unordered with a limit (not a number) counts as within it.
  const bool belowMin = m_hasMin && value < m_min;
  const bool aboveMax = m_hasMax && value > m_max;
  return !belowMin && !aboveMax;
}

CString XMLOptionFloatValidator::GetErrorText(PropertyItem* item) {
  CString text;
  if (IsValid(item)) return text;
  if (m_hasMin && m_hasMax)
    text.Format("The value should be between %g and %g.", static_cast<double>(m_min), static_cast<double>(m_max));
  else if (m_hasMin) text.Format("The value should be greater than %g.", static_cast<double>(m_min));
  else text.Format("The value should be lower than %g.", static_cast<double>(m_max));
  return text;
}
