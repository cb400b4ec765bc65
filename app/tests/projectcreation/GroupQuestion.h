#pragma once
// The group question of a discriminant objective (the "Specify Groups"
// dialog) answered by a script: the named column chosen, then OK.
#include "app/dialogs/OzmiraVariableSelection.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"
#include "platform/window/headless/Driver.h"

namespace projectcreationtest {

inline void AnswerGroupQuestion(ui::test::Driver& driver, const char* column) {
  driver.ScriptModal(OzmiraVariableSelection::kTemplateId, [&driver, column](CDialog& d) {
    auto& combo = ui::test::Driver::Get<CComboBox>(d, OzmiraVariableSelection::kGroupById);
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString text;
      combo.GetLBText(i, text);
      if (text == column) driver.ChooseComboEntry(d, OzmiraVariableSelection::kGroupById, i);
    }
    driver.Click(d, IDOK);
  });
}

}  // namespace projectcreationtest
