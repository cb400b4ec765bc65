/*
 * Keeps the operators, the conjunction and the two radio flags of one find condition in step as
 * the user edits it. Each handler writes straight into Condition, and a conjunction is set only
 * while there is a second operator. ChooseField resets through the two operator setters, so their
 * clearing rules hold there too.
 */
#include "app/taskpane/find/FindConditionEditor.h"

namespace {

// FindOpNone counts as needing a value, so the second box stays open for typing before a second
// operator exists, which SetValue2 relies on.
bool EditorNeedsValue(int op) { return op != FindOpMissing && op != FindOpNotMissing; }

}  // namespace

void FindConditionEditor::ChooseField(const char* name, int kind, int index, bool isText) {
  Condition.FieldName = name;
  Condition.FieldKind = kind;
  Condition.FieldIndex = index;
  Condition.IsText = isText;
  Condition.Value1 = CString();
  Condition.Value2 = CString();
  ChooseOperator1(GetDefaultOperator(isText, kind));
  ChooseOperator2(FindOpNone);
}

void FindConditionEditor::ChooseOperator1(int op) { Condition.Operator1 = op; }

void FindConditionEditor::ChooseOperator2(int op) {
  Condition.Operator2 = op;
  if (op != FindOpNone) {
    if (AndChecked) {
      Condition.Conjunction = FindConjunctionAnd;
    } else {
      Condition.Conjunction = FindConjunctionOr;
      OrChecked = true;
    }
  } else {
    Condition.Conjunction = FindConjunctionNone;
    Condition.Value2 = CString();
    AndChecked = OrChecked = false;
  }
}

void FindConditionEditor::ClickAnd() {
  // Without a second operator the conjunction has to stay none.
  if (Condition.Conjunction == FindConjunctionAnd || Condition.Operator2 == FindOpNone) return;
  Condition.Conjunction = FindConjunctionAnd;
  AndChecked = true;
  OrChecked = false;
}

void FindConditionEditor::ClickOr() {
  if (Condition.Conjunction == FindConjunctionOr || Condition.Operator2 == FindOpNone) return;
  Condition.Conjunction = FindConjunctionOr;
  OrChecked = true;
  AndChecked = false;
}

void FindConditionEditor::SetValue1(const char* text) { Condition.Value1 = text; }

void FindConditionEditor::SetValue2(const char* text) {
  Condition.Value2 = text;
  // Trimmed only for the test: a value of blanks asks for no second operator, while Value2 keeps
  // the text as typed.
  CString trimmed = Condition.Value2;
  trimmed.TrimLeft();
  trimmed.TrimRight();
  if (Condition.Operator2 == FindOpNone && Condition.Conjunction == FindConjunctionNone &&
      Condition.Operator1 != FindOpNone && !trimmed.IsEmpty()) {
    Condition.Conjunction = FindConjunctionOr;
    Condition.Operator2 = MirrorOperator(Condition.Operator1);
    OrChecked = true;
    AndChecked = false;
  }
}

bool FindConditionEditor::IsValue1Enabled() const { return EditorNeedsValue(Condition.Operator1); }
bool FindConditionEditor::IsValue2Enabled() const { return EditorNeedsValue(Condition.Operator2); }
