/*
 * Holds the rules for one search condition: which operators a field offers, when the condition is
 * complete and how it reads as text. Operators travel as FindOperator codes, and the tables here
 * turn them into list items and symbols. IsComplete is the gate for GetSummary, and both ask the
 * same helper whether an operator takes a value.
 */
#include "app/taskpane/find/FindArguments.h"

#include "utilities/strings/OvString.h"

namespace {

bool FindArgsNeedsNoValue(int op) { return op == FindOpMissing || op == FindOpNotMissing; }

// A numeric field compares numbers: its value must read as one.
bool FindArgsValueUsable(const FindArguments& a, int op, const CString& value) {
  // Must come before the test for an empty value, since "is missing" is complete without one.
  if (FindArgsNeedsNoValue(op)) return true;
  if (value.IsEmpty()) return false;
  // From here on only numeric variable values are left: "80" passes, "abc" does not.
  if (a.IsText || a.FieldKind != FindVariableValues) return true;
  float number = 0;
  return OvString::ToFloat(value, number);
}

}  // namespace

const char* GetOperatorSymbol(int op) {
  switch (op) {
    case FindOpEqual: return "=";
    case FindOpGreater: return ">";
    case FindOpGreaterEqual: return ">=";
    case FindOpLess: return "<";
    case FindOpLessEqual: return "<=";
    case FindOpNotEqual: return "!=";
    case FindOpBeginsWith: return "begins with";
    case FindOpEndsWith: return "ends with";
    case FindOpContains: return "contains";
    case FindOpNotContains: return "does not contain";
    case FindOpMissing: return "is missing";
    case FindOpNotMissing: return "is not missing";
    default: return "";
  }
}

const char* GetConjunctionText(int conjunction) {
  if (conjunction == FindConjunctionAnd) return "and";
  if (conjunction == FindConjunctionOr) return "or";
  return "";
}

// The lists are not in code order: the third text item is "begins with", code 7, and the empty
// item moves all others down by one. A selection must therefore be translated through Code, not
// through its position.
std::vector<FindOperatorItem> GetOperatorItems(bool isText, bool secondList) {
  std::vector<FindOperatorItem> items;
  if (secondList) items.push_back({"", FindOpNone});
  if (isText) {
    const FindOperatorItem text[] = {{"is equal to", 1},     {"is not equal to", 6},
                                     {"begins with", 7},     {"ends with", 8},
                                     {"contains", 9},        {"does not contain", 10},
                                     {"is greater than", 2}, {"is greater than or equal to", 3},
                                     {"is less than", 4},    {"is less than or equal to", 5},
                                     {"is missing", 11},     {"is not missing", 12}};
    items.insert(items.end(), std::begin(text), std::end(text));
  } else {
    // The four operators that match parts of a text, codes 7 to 10, are not offered for numbers.
    const FindOperatorItem numeric[] = {{"is equal to", 1},          {"is not equal to", 6},
                                        {"is greater than", 2},      {"is greater than or equal to", 3},
                                        {"is less than", 4},         {"is less than or equal to", 5},
                                        {"is missing value", 11},    {"is not missing value", 12}};
    items.insert(items.end(), std::begin(numeric), std::end(numeric));
  }
  return items;
}

int GetDefaultOperator(bool isText, int kind) {
  // Tested before isText, so identifier fields start with "begins with" in either case.
  if (kind == FindVariableIdRow || kind == FindObservationIdColumn) return FindOpBeginsWith;
  if (isText) return FindOpEqual;
  if (kind == FindVariableValues || kind == FindObservationValues) return FindOpGreaterEqual;
  return FindOpEqual;
}

// Swaps 2 with 4 and 3 with 5, so applying it twice gives the first operator back. Operators
// without a direction, such as "=" or "contains", are returned unchanged.
int MirrorOperator(int op) {
  switch (op) {
    case FindOpGreater: return FindOpLess;
    case FindOpGreaterEqual: return FindOpLessEqual;
    case FindOpLess: return FindOpGreater;
    case FindOpLessEqual: return FindOpGreaterEqual;
    default: return op;
  }
}

bool FindArguments::IsComplete() const {
  if (FieldName.IsEmpty() || Operator1 == FindOpNone) return false;
  if (!FindArgsValueUsable(*this, Operator1, Value1)) return false;
  // Without a conjunction the second operator and value are not examined, so values left in them
  // do not make the condition incomplete.
  if (Conjunction != FindConjunctionNone) {
    if (Operator2 == FindOpNone) return false;
    if (!FindArgsValueUsable(*this, Operator2, Value2)) return false;
  }
  return true;
}

// An operator that needs no value adds only its symbol, even if a value is still stored.
// "Temperature" with code 11, the conjunction "or", code 4 and "20" gives "Temperature is missing
// or < 20".
CString FindArguments::GetSummary() const {
  CString summary;
  if (!IsComplete()) return summary;
  summary = FieldName;
  summary += " ";
  summary += GetOperatorSymbol(Operator1);
  if (!FindArgsNeedsNoValue(Operator1)) {
    summary += " ";
    summary += Value1;
  }
  if (Conjunction != FindConjunctionNone && Operator2 != FindOpNone &&
      (!Value2.IsEmpty() || FindArgsNeedsNoValue(Operator2))) {
    summary += " ";
    summary += GetConjunctionText(Conjunction);
    summary += " ";
    summary += GetOperatorSymbol(Operator2);
    if (!FindArgsNeedsNoValue(Operator2)) {
      summary += " ";
      summary += Value2;
    }
  }
  return summary;
}

// The second operator and value count even without a conjunction, so two conditions that differ
// only there are not the same.
bool FindArguments::SameSearch(const FindArguments& o) const {
  return IsText == o.IsText && FieldIndex == o.FieldIndex && FieldKind == o.FieldKind &&
         Operator1 == o.Operator1 && Operator2 == o.Operator2 && Conjunction == o.Conjunction &&
         Value1.Compare(o.Value1) == 0 && Value2.Compare(o.Value2) == 0;
}

// Compares position by position: the same conditions in another order are different, and two empty
// lists are the same.
bool SameSearches(const std::vector<FindArguments>& a, const std::vector<FindArguments>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!a[i].SameSearch(b[i])) return false;
  return true;
}
