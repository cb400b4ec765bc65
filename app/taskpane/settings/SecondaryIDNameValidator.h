// The name of a new observation-name column, variable-name row or variable:
// at most 1023 characters, no "$", and none of the names already in use.
#pragma once

#include <vector>

#include "utilities/validation/NordveFilterValidator.h"

class SecondaryIDNameValidator : public MaxStringValidator {
public:
  // names: the names in use, owned by the caller; title: the error title.
  SecondaryIDNameValidator(const std::vector<CString>& names, const char* title);
  ~SecondaryIDNameValidator() override;
  bool IsValid(const char* text) override;

private:
  const std::vector<CString>& names_;
};
