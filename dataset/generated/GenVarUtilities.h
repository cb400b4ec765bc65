#pragma once
// Reading the variable references of generated-variable recipes. A
// reference is a lower-case v that starts the recipe or follows a character
// that is not a letter, immediately followed by decimal digits: the
// 1-based position of a variable in the dataset's variable list (ids, whose
// element i is the unique ID of variable i). A v after a letter (as inside
// a function name) or without digits is no reference.
//
// Functions that follow references into the variable list refuse, with
// InvalidArgument, a reference to a position outside ids, a recipe that
// refers to itself directly or through other recipes, and an expansion
// longer than 1 MiB (recipes that use each other many times over).
#include <map>

#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"

class NCVariables;

namespace GenVarUtilities {

// The positions the recipe refers to, in order, repeats kept; null when it
// refers to none. A new vector owned by the caller.
NCIntegralVector<int, -99>* GetIndexInDatasetForRecipe(CString recipe);
// The recipe with every reference to a generated variable replaced by that
// variable's recipe in parentheses, to any depth.
CString ExpandRecipe(CString recipe, const NCIntegralVector<unsigned long, 0>* ids, const NCVariables* variables);
// The variables the variable is computed from, each once in order of first
// use: itself when it is measured; null for the no-ID value or a recipe
// that uses no variable. A new vector owned by the caller.
NCIntegralVector<unsigned long, 0>* GetSourceOfGeneratedVariable(unsigned long id,
                                                                  const NCIntegralVector<unsigned long, 0>* ids,
                                                                  const NCVariables* variables);
// From each reference of the expanded recipe, written "v<position>", to
// the unique ID of the variable it names.
std::map<CString, unsigned long> GetParsedRecipeAndOriginalVariable(CString recipe,
                                                                    const NCIntegralVector<unsigned long, 0>* ids,
                                                                    const NCVariables* variables);

}  // namespace GenVarUtilities
