/*
 * Runs the base class's check with the limits set in the constructor, then compares the text byte
 * for byte with the names in use, so names that differ only in case count as different.
 */
#include "app/taskpane/settings/SecondaryIDNameValidator.h"

#include <cstring>

// The list is kept by reference and must outlive the validator.
SecondaryIDNameValidator::SecondaryIDNameValidator(const std::vector<CString>& names, const char* title)
    : MaxStringValidator(title), names_(names) {
  SetIllegalChars("$");
  maxLength = 1023;
  subject = "Names";
}

SecondaryIDNameValidator::~SecondaryIDNameValidator() = default;

bool SecondaryIDNameValidator::IsValid(const char* text) {
  if (!MaxStringValidator::IsValid(text)) return false;
  for (const CString& name : names_)
    if (std::strcmp(name, text ? text : "") == 0) {
      std::strncpy(errorMessage, "The name already exist.", kErrorMessageSize - 1);
      errorMessage[kErrorMessageSize - 1] = 0;
      return false;
    }
  return true;
}
