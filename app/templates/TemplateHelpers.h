#pragma once
// Small pieces that live with the templates and serve the rest of the
// program: the validator of a template title the user saves, the relative
// comparison of two floating-point numbers, and the text entry of a stream
// directory.
#include <iosfwd>

#include "platform/classlib/CString.h"
#include "utilities/validation/NordveFilterValidator.h"

class InputStreamDirectory;

// Refuses empty titles, the characters ~ * ? \ = [ ] $ and the beginnings of
// the objective markers ("_pca", "_pls", "_opls") in any case.
class TemplateNameValidator : public NordveFilterValidator {
public:
  TemplateNameValidator();
  bool IsValid(const char* name) override;
  const char* GetErrorMessage() const override;

private:
  bool phraseFailed = false;
};

// 1 when a exceeds b, -1 when it falls short, 0 when both agree within
// epsilon relative to the larger of the two.
int CompareWithTolerance(double a, double b, double epsilon);

// Entry 1 of the directory as one binary string; throws OvStreamError.
bool ReadStringFromStreamDirectory(InputStreamDirectory& directory, CString& text);
bool ReadStringFromStream(std::istream& stream, CString& text);
