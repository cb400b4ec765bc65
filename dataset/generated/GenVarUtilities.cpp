/*
 * Finds variable references in recipe text and follows them through the dataset. NextReference is
 * the one scanner, and ReferenceNumbers and Expander both step through a recipe by restarting it
 * at the end of the last match. Expander replaces references to generated variables recursively,
 * so what remains in an expanded recipe refers to variables without a recipe. The source and map
 * functions expand first and scan the result, relying on the expansion to have rejected positions
 * outside ids.
 */
#include "dataset/generated/GenVarUtilities.h"

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "utilities/Exception.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One reference: where its v stands, one past its last digit, and its
// number (saturated at INT_MAX, which no variable list reaches).
struct Reference {
  std::size_t begin = 0;
  std::size_t end = 0;
  int number = 0;
};

// The next reference at or after from; false when there is none.
bool NextReference(const std::string& text, std::size_t from, Reference& found) {
  // In "v3+conv2*v12" this finds 3 at [0, 2) and 12 at [9, 12); the v of "conv2" follows a letter
  // and is passed over. The bound i + 1 keeps the look at the next character inside the text.
  for (std::size_t i = from; i + 1 < text.size(); ++i) {
    if (text[i] != 'v' || !IsDigit(text[i + 1])) continue;
    if (i > 0 && IsLetter(text[i - 1])) continue;
    std::size_t j = i + 1;
    long long value = 0;
    for (; j < text.size() && IsDigit(text[j]); ++j) {
      value = value * 10 + (text[j] - '0');
      // Clamping at each digit keeps the next multiplication by ten within long long, however many
      // digits follow.
      if (value > INT_MAX) value = INT_MAX;
    }
    found.begin = i;
    found.end = j;
    found.number = static_cast<int>(value);
    return true;
  }
  return false;
}

std::vector<int> ReferenceNumbers(const std::string& text) {
  std::vector<int> numbers;
  Reference reference;
  for (std::size_t at = 0; NextReference(text, at, reference); at = reference.end) numbers.push_back(reference.number);
  return numbers;
}

// Serves one expansion: m_open is shared by all levels of the recursion and is not cleaned up when
// an exception leaves it, so ExpandRecipe makes a new Expander for each call.
class Expander {
public:
  static constexpr std::size_t kMaxExpandedLength = std::size_t{1} << 20;

  Expander(const NCIntegralVector<unsigned long, 0>* ids, const NCVariables* variables)
      : m_ids(ids), m_variables(variables) {}

  std::string Expand(const std::string& recipe) {
    std::string out;
    out.reserve(recipe.size());
    std::size_t copied = 0;
    Reference reference;
    for (std::size_t at = 0; NextReference(recipe, at, reference); at = reference.end) {
      // Copies the text between references unchanged; copied marks how far the recipe has been
      // taken over. With v3 defined as "v1+v2", "2*v3" becomes "2*(v1+v2)", where the parentheses
      // preserve the order of evaluation.
      out.append(recipe, copied, reference.begin - copied);
      copied = reference.end;
      const std::string inner = RecipeAt(reference.number);
      if (inner.empty()) {
        out.append(recipe, reference.begin, reference.end - reference.begin);
        continue;
      }
      // The positions whose recipes are being expanded: meeting one again
      // means the recipes refer to themselves and would never end.
      if (!m_open.insert(reference.number).second) {
        CString message;
        message.Format("The recipe of variable v%d refers to itself, directly or through other recipes.",
                       reference.number);
        throw InvalidArgument(message);
      }
      out += '(';
      out += Expand(inner);
      out += ')';
      // Only the chain currently being expanded counts as open. Without this line "v3+v3" would be
      // refused as a cycle at its second reference.
      m_open.erase(reference.number);
      // Recipes that use each other several times grow the text
      // exponentially with their depth: a stored project could make it
      // exhaust the memory.
      if (out.size() > kMaxExpandedLength) throw InvalidArgument(CString("The expanded recipe is too long."));
    }
    out.append(recipe, copied, std::string::npos);
    return out;
  }

private:
  std::string RecipeAt(int position) const {
    // Positions count from 1, and the test comes before the lookup of variables, so a bad position
    // is refused even when variables is null. Null ids count as a dataset of 0 variables.
    if (m_ids == nullptr || position < 1 || position > m_ids->Size()) {
      CString message;
      message.Format("A recipe refers to variable v%d, but the dataset has %d variables.", position,
                     m_ids != nullptr ? m_ids->Size() : 0);
      throw InvalidArgument(message);
    }
    if (m_variables == nullptr) return std::string();
    // Goes from position to unique ID to descriptor. An ID without a descriptor gives the empty
    // text, which Expand treats like a measured variable and leaves as written.
    const VariableInfo* info = (*m_variables)[(*m_ids)[position]];
    return info != nullptr ? info->GetRecipe().str() : std::string();
  }

  // Both pointers are borrowed and must stay valid during the expansion.
  const NCIntegralVector<unsigned long, 0>* m_ids;
  const NCVariables* m_variables;
  std::set<int> m_open;
};

}  // namespace

namespace GenVarUtilities {

NCIntegralVector<int, -99>* GetIndexInDatasetForRecipe(CString recipe) {
  const std::vector<int> numbers = ReferenceNumbers(recipe.str());
  if (numbers.empty()) return nullptr;
  auto* result = new NCIntegralVector<int, -99>;
  result->reserve(static_cast<int>(numbers.size()));
  for (int number : numbers) result->push_back(number);
  return result;
}

CString ExpandRecipe(CString recipe, const NCIntegralVector<unsigned long, 0>* ids, const NCVariables* variables) {
  if (recipe.IsEmpty()) return recipe;
  return CString(Expander(ids, variables).Expand(recipe.str()));
}

NCIntegralVector<unsigned long, 0>* GetSourceOfGeneratedVariable(unsigned long id,
                                                                  const NCIntegralVector<unsigned long, 0>* ids,
                                                                  const NCVariables* variables) {
  if (id == NCNoUniqueID) return nullptr;
  const VariableInfo* info = variables != nullptr ? (*variables)[id] : nullptr;
  // An ID that is not found, or a null list, is answered like a measured variable: a vector
  // holding just that ID.
  if (info == nullptr || info->GetRecipe().IsEmpty()) return new NCIntegralVector<unsigned long, 0>(1, id);
  // Expanding checks every reference against ids.
  const std::vector<int> numbers = ReferenceNumbers(ExpandRecipe(info->GetRecipe(), ids, variables).str());
  if (numbers.empty()) return nullptr;
  auto* sources = new NCIntegralVector<unsigned long, 0>;
  std::set<unsigned long> seen;
  for (int number : numbers) {
    const unsigned long source = (*ids)[number];
    // The set filters repeats while the vector keeps the order: references v2, v1, v2 give the IDs
    // of v2 and then v1.
    if (seen.insert(source).second) sources->push_back(source);
  }
  return sources;
}

std::map<CString, unsigned long> GetParsedRecipeAndOriginalVariable(CString recipe,
                                                                    const NCIntegralVector<unsigned long, 0>* ids,
                                                                    const NCVariables* variables) {
  std::map<CString, unsigned long> result;
  for (int number : ReferenceNumbers(ExpandRecipe(recipe, ids, variables).str())) {
    CString key;
    // The key is built from the number, not copied from the text, so "v07" and "v7" share the key
    // "v7". A repeated reference just stores the same ID again.
    key.Format("v%d", number);
    result[key] = (*ids)[number];
  }
  return result;
}

}  // namespace GenVarUtilities
