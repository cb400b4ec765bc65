/*
 * Narrows lists of candidate numbers by testing the value that belongs to each one.
 * FindMatchingItems and FindTwoGroups start from the full list of numbers, and ApplyFindArguments
 * then fetches one list of values for a condition and passes it to the text or number filter.
 * FindByConjunction runs that filter once or twice, depending on how the two operators are joined.
 * The lists stay ascending throughout, which the set difference in FindTwoGroups needs.
 */
#include "app/taskpane/find/FindMatching.h"

#include <algorithm>
#include <iterator>
#include <numeric>

#include "utilities/strings/OvString.h"

namespace {

const float kFindMissing = -99.0f;

// Survivors keep their order, so an ascending list stays ascending. The list is replaced only
// after the last test, so keep never sees a half-filtered one.
template <class Keep>
void FindKeepIf(std::vector<int>& candidates, Keep keep) {
  std::vector<int> kept;
  kept.reserve(candidates.size());
  for (int c : candidates)
    if (keep(c)) kept.push_back(c);
  candidates.swap(kept);
}

// Candidate 1 reads values[0]. A number outside the list gives an empty text, so a list shorter
// than the candidates is no error.
CString FindTextOf(const std::vector<CString>& values, int candidate) {
  if (candidate < 1 || candidate > static_cast<int>(values.size())) return CString();
  return values[candidate - 1];
}

float FindNumberOf(const std::vector<float>& values, int candidate) {
  if (candidate < 1 || candidate > static_cast<int>(values.size())) return kFindMissing;
  return values[candidate - 1];
}

CString FindLower(CString text) {
  text.MakeLower();
  return text;
}

// Sorting the joined lists puts equal numbers side by side, where unique can drop them: 2, 5 and
// 3, 5 give 2, 3, 5.
std::vector<int> FindUnion(const std::vector<int>& a, const std::vector<int>& b) {
  std::vector<int> all(a);
  all.insert(all.end(), b.begin(), b.end());
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

std::vector<int> FindAllNumbers(int n) {
  // A negative count becomes an empty list; converted to a vector size it would turn into a huge
  // number.
  std::vector<int> all(std::max(n, 0));
  std::iota(all.begin(), all.end(), 1);
  return all;
}

template <class Values, class Filter>
void FindByConjunction(const FindArguments& a, const Values& values, std::vector<int>& candidates, Filter filter) {
  switch (a.Conjunction) {
    case FindConjunctionAnd:
      filter(candidates, values, a.Operator1, a.Value1);
      filter(candidates, values, a.Operator2, a.Value2);
      break;
    case FindConjunctionOr: {
      // Both filters start from the same incoming candidates, so "or" brings back nothing that an
      // earlier condition removed.
      std::vector<int> first(candidates), second(candidates);
      filter(first, values, a.Operator1, a.Value1);
      filter(second, values, a.Operator2, a.Value2);
      candidates = FindUnion(first, second);
      break;
    }
    default:
      filter(candidates, values, a.Operator1, a.Value1);
  }
}

}  // namespace

void FilterTextsByOperator(std::vector<int>& candidates, const std::vector<CString>& values, int op,
                           const CString& value) {
  switch (op) {
    case FindOpEqual:
      FindKeepIf(candidates, [&](int c) { return FindTextOf(values, c).CompareNoCase(value) == 0; });
      return;
    case FindOpNotEqual:
      FindKeepIf(candidates, [&](int c) { return FindTextOf(values, c).CompareNoCase(value) != 0; });
      return;
    case FindOpBeginsWith:
      FindKeepIf(candidates, [&](int c) {
        CString t = FindTextOf(values, c);
        return t.GetLength() >= value.GetLength() && t.Left(value.GetLength()).CompareNoCase(value) == 0;
      });
      return;
    case FindOpEndsWith:
      FindKeepIf(candidates, [&](int c) {
        CString t = FindTextOf(values, c);
        return t.GetLength() >= value.GetLength() && t.Right(value.GetLength()).CompareNoCase(value) == 0;
      });
      return;
    case FindOpContains:
    case FindOpNotContains: {
      // Find tells upper from lower case, so both sides are lowered, the searched part once for
      // the whole list.
      const CString part = FindLower(value);
      const bool want = op == FindOpContains;
      FindKeepIf(candidates, [&](int c) { return (FindLower(FindTextOf(values, c)).Find(part) >= 0) == want; });
      return;
    }
    case FindOpMissing:
      FindKeepIf(candidates, [&](int c) { return FindTextOf(values, c).IsEmpty(); });
      return;
    case FindOpNotMissing:
      FindKeepIf(candidates, [&](int c) { return !FindTextOf(values, c).IsEmpty(); });
      return;
    case FindOpGreater:
    case FindOpGreaterEqual:
    case FindOpLess:
    case FindOpLessEqual: {
      // Turns a comparison result, negative, zero or positive, into the answer for the operator,
      // so that numbers and texts share one rule.
      auto holds = [op](int order) {
        switch (op) {
          case FindOpGreater: return order > 0;
          case FindOpGreaterEqual: return order >= 0;
          case FindOpLess: return order < 0;
          default: return order <= 0;
        }
      };
      float v = 0;
      // A value that reads as the missing-value code is compared as the
      // text typed: it names no bound here.
      if (OvString::ToFloat(value, v) && v != kFindMissing) {
        // With a numeric bound the texts compare as numbers, and those that are none drop out. For
        // "greater" than 9 the text 10 stays, while compared as text it would sort before 9 and
        // go.
        FindKeepIf(candidates, [&](int c) {
          float x = 0;
          if (!OvString::ToFloat(FindTextOf(values, c), x)) return false;
          return holds(x < v ? -1 : (x > v ? 1 : 0));
        });
      } else {
        FindKeepIf(candidates, [&](int c) { return holds(FindTextOf(values, c).CompareNoCase(value)); });
      }
      return;
    }
    default:
      return;  // no filtering
  }
}

void FilterNumbersByOperator(std::vector<int>& candidates, const std::vector<float>& values, int op,
                             const CString& value) {
  float v = kFindMissing;
  // Text that is no number makes v the missing code, so "equal" then keeps the candidates without
  // a value.
  if (!OvString::ToFloat(value, v)) v = kFindMissing;
  auto x = [&](int c) { return FindNumberOf(values, c); };
  switch (op) {
    case FindOpEqual: FindKeepIf(candidates, [&](int c) { return x(c) == v; }); return;
    case FindOpNotEqual: FindKeepIf(candidates, [&](int c) { return x(c) != v; }); return;
    case FindOpGreater: FindKeepIf(candidates, [&](int c) { return x(c) != kFindMissing && x(c) > v; }); return;
    case FindOpGreaterEqual:
      FindKeepIf(candidates, [&](int c) { return x(c) != kFindMissing && x(c) >= v; });
      return;
    // Missing values are stored as -99, so without the first test they would pass as less than 5.
    case FindOpLess: FindKeepIf(candidates, [&](int c) { return x(c) != kFindMissing && x(c) < v; }); return;
    case FindOpLessEqual:
      FindKeepIf(candidates, [&](int c) { return x(c) != kFindMissing && x(c) <= v; });
      return;
    case FindOpMissing: FindKeepIf(candidates, [&](int c) { return x(c) == kFindMissing; }); return;
    case FindOpNotMissing: FindKeepIf(candidates, [&](int c) { return x(c) != kFindMissing; }); return;
    default: return;  // text operators do not filter numbers
  }
}

void FilterTexts(const FindArguments& condition, const std::vector<CString>& values, std::vector<int>& candidates) {
  FindByConjunction(condition, values, candidates, FilterTextsByOperator);
}

void FilterNumbers(const FindArguments& condition, const std::vector<float>& values, std::vector<int>& candidates) {
  FindByConjunction(condition, values, candidates, FilterNumbersByOperator);
}

// FieldKind picks the list and FieldIndex the column, row or item to read. Row texts go through
// the text filter even when they hold numbers; its ordering operators still compare those by value
// when the bound is a number. An unknown kind leaves the candidates as they are.
void ApplyFindArguments(const FindArguments& condition, FindValueSource& source, std::vector<int>& candidates) {
  switch (condition.FieldKind) {
    case FindVariableIdRow: FilterTexts(condition, source.GetVariableIds(condition.FieldIndex), candidates); break;
    case FindObservationIdColumn:
      FilterTexts(condition, source.GetObservationIds(condition.FieldIndex), candidates);
      break;
    case FindVariableValues:
      if (condition.IsText)
        FilterTexts(condition, source.GetQualitativeValues(condition.FieldIndex), candidates);
      else
        FilterNumbers(condition, source.GetVariableValues(condition.FieldIndex), candidates);
      break;
    case FindObservationValues:
      FilterTexts(condition, source.GetObservationRowTexts(condition.FieldIndex), candidates);
      break;
    default: break;
  }
}

std::vector<int> FindMatchingItems(const std::vector<FindArguments>& conditions, FindValueSource& source,
                                   bool observations) {
  std::vector<int> candidates =
      FindAllNumbers(observations ? source.GetNumObservations() : source.GetNumVariables());
  for (const FindArguments& condition : conditions) {
    // Nothing can come back once the list is empty, so the remaining value lists are not fetched.
    if (candidates.empty()) break;
    const int kind = condition.FieldKind;
    const bool ofMode = observations ? (kind == FindObservationIdColumn || kind == FindVariableValues)
                                     : (kind == FindVariableIdRow || kind == FindObservationValues);
    if (!ofMode) break;
    ApplyFindArguments(condition, source, candidates);
  }
  return candidates;
}

void FindTwoGroups(const std::vector<FindArguments>& conditions, FindValueSource& source, std::vector<int>& group1,
                   std::vector<int>& group2) {
  group1.clear();
  group2.clear();
  if (conditions.size() != 2) return;
  group1 = FindAllNumbers(source.GetNumObservations());
  // Each group is filtered from the full list, not from the other's result.
  group2 = group1;
  ApplyFindArguments(conditions[0], source, group1);
  ApplyFindArguments(conditions[1], source, group2);
  std::vector<int> rest;
  // set_difference needs both lists ascending. With 1, 2, 3 and 3, 4 group 1 becomes 1, 2 and
  // group 2 stays 3, 4.
  std::set_difference(group1.begin(), group1.end(), group2.begin(), group2.end(), std::back_inserter(rest));
  group1.swap(rest);
}
