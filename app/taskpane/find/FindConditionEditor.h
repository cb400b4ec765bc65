// What the condition editor of a find group does with its condition when
// the user picks a field, an operator, "and"/"or" or types a value; the
// dialog's controls show the result and notify the pane after each step.
#pragma once

#include "app/taskpane/find/FindArguments.h"

class FindConditionEditor {
public:
  // The field chosen in the field list: its operators start at the field's
  // default, the second operator at none, both values empty.
  void ChooseField(const char* name, int kind, int index, bool isText);
  void ChooseOperator1(int op);
  // A second operator follows the radio buttons, "or" when none is
  // checked; none clears the second value and both buttons.
  void ChooseOperator2(int op);
  void ClickAnd();
  void ClickOr();
  // A typed or picked value. A second value typed without a second
  // operator asks for the other tail: "or" and the mirrored operator.
  void SetValue1(const char* text);
  void SetValue2(const char* text);

  // The first and second value boxes are enabled unless their operator
  // needs no value.
  bool IsValue1Enabled() const;
  bool IsValue2Enabled() const;

  FindArguments Condition;
  bool AndChecked = false;
  bool OrChecked = false;
};
