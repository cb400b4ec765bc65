// One condition of the find pane: a field, one or two operators with their
// values and the conjunction between them, with the texts that summarise it.
#pragma once

#include <vector>

#include "platform/classlib/CString.h"

// Which identifiers or values a condition looks at.
enum FindFieldKind {
  FindVariableIdRow = 1,       // texts of one variable ID row (variable mode)
  FindObservationIdColumn = 2, // texts of one observation ID column (observation mode)
  FindVariableValues = 4,      // values of one variable per observation
  FindObservationValues = 8,   // values of one observation over the variables
};

enum FindOperator {
  FindOpNone = 0,
  FindOpEqual = 1,
  FindOpGreater = 2,
  FindOpGreaterEqual = 3,
  FindOpLess = 4,
  FindOpLessEqual = 5,
  FindOpNotEqual = 6,
  FindOpBeginsWith = 7,
  FindOpEndsWith = 8,
  FindOpContains = 9,
  FindOpNotContains = 10,
  FindOpMissing = 11,
  FindOpNotMissing = 12,
};

enum FindConjunction { FindConjunctionNone = 0, FindConjunctionAnd = 1, FindConjunctionOr = 2 };

// The symbol of an operator in summaries ("" for none or an unknown code).
const char* GetOperatorSymbol(int op);
// "and", "or" or "".
const char* GetConjunctionText(int conjunction);
// The operator list of a field: {text, code} in list order. The second list
// starts with the empty item (code 0).
struct FindOperatorItem {
  const char* Text;
  int Code;
};
std::vector<FindOperatorItem> GetOperatorItems(bool isText, bool secondList);
// The operator a freshly chosen field starts with.
int GetDefaultOperator(bool isText, int kind);
// The operator of the second value when the user types one without choosing
// it: the other tail of a range (>= a gives <= b).
int MirrorOperator(int op);

struct FindArguments {
  bool IsText = false;
  int FieldIndex = -1;  // 1-based within its kind
  CString FieldName;
  int FieldKind = FindVariableIdRow;
  int Conjunction = FindConjunctionNone;
  int Operator1 = FindOpNone;
  CString Value1;
  int Operator2 = FindOpNone;
  CString Value2;

  // A field, a first operator and its value; with a conjunction also the
  // second operator and its value. A value that is not a number does not
  // complete a condition on a numeric field: it would otherwise be read as
  // the missing-value code and find every missing value.
  bool IsComplete() const;
  // "Temperature >= 80 or < 20"; empty when not complete.
  CString GetSummary() const;
  // True when the conditions search the same thing: the field name is not
  // compared, the values are compared case-sensitively.
  bool SameSearch(const FindArguments& other) const;
};

bool SameSearches(const std::vector<FindArguments>& a, const std::vector<FindArguments>& b);
