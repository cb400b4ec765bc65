#pragma once
// Small pieces that live with the templates and serve the rest of the
// program: the validator of a template title the user saves, the relative
// comparison of two floating-point numbers, and the text entry of a stream
// directory.
#include <iosfwd>
#include <vector>

#include "platform/classlib/CString.h"
#include "utilities/validation/NordveFilterValidator.h"

class InputStreamDirectory;
class NCDataSet;
class OzmiraProject;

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

// The groups of a grouping column (an observation identifier column or a
// variable of the primary dataset): names, and for every observation its
// group (1-based position in names, 0 for none). With three or more groups
// those without a name are dropped and the rest renumbered.
bool ResolveGroupsFromColumn(OzmiraProject& project, const char* column, std::vector<CString>& names,
                             std::vector<int>& numbers);
// The values of the dataset variable named column (first identifier, any
// case) as categories in order of first appearance: numbers per observation
// (0 for a missing value), names per category. False without the variable.
bool GetColumnCategories(std::vector<int>& numbers, const NCDataSet& dataSet, const char* column,
                         std::vector<CString>& names);
