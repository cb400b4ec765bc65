#pragma once
// The parts of a template configuration taken from what the user has
// built: the variable roles of an imported sheet, the scaling and the
// transforms of a model's workset and the generated variables of a model;
// and three small text helpers of the template settings.
#include <map>
#include <vector>

#include "platform/classlib/CString.h"

template <class T, T missing>
class NCIntegralVector;
class NCProjectBase;
class OzmiraSpreadSheet;
class TemplateConfiguration;
class WorksetSpec;
struct GeneratedVariablesSettings;
struct ScalingSettings;
struct TransformSettings;

// The ID, Y, qualitative and excluded lists (and the group-by column) from
// the column types of the sheet's header; nothing without a header row.
void ReadVariableRolesFromSheet(const OzmiraSpreadSheet& sheet, TemplateConfiguration& configuration);
// The most common scaling becomes the default (a tie goes to the larger
// scale type); terms scaled otherwise become individual scalings.
void ReadWorksetScaling(const WorksetSpec* spec, ScalingSettings& settings);
// The most common transform becomes the default; terms transformed
// otherwise become individual transforms.
void ReadWorksetTransforms(const WorksetSpec* spec, TransformSettings& settings);
// The recipes (expanded to variable names), names and source variables of
// the generated variables model modelNumber uses. Cleared first; left empty
// when the project has no such model. A recipe that refers outside dataset
// 1 raises InvalidArgument.
void ReadGeneratedVariables(int modelNumber, NCProjectBase* project, GeneratedVariablesSettings& settings);
// The same for the given variables (unique IDs, in variable order).
void ReadGeneratedVariablesOf(const NCIntegralVector<unsigned long, 0>& usedVariables, const NCProjectBase* project,
                              GeneratedVariablesSettings& settings);

// "v1+v12*2" with v1 -> A and v12 -> B reads "A + B * 2".
CString FormatRecipeForDisplay(const std::map<CString, CString>& names, const CString& recipe);
// Deletes the first occurrence of part, compared ignoring case.
void RemoveSubstringNoCase(CString& text, const char* part);
// The trimmed pieces between commas, empty ones kept; "" gives one piece.
std::vector<CString> SplitCommaList(const char* text);
