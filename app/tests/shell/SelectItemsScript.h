#pragma once
// The item selection dialog of a command, scripted to check every item it
// offers and to close with OK; the texts offered are kept for the test.
#include <string>
#include <vector>

#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/headless/Driver.h"

inline void ScriptCheckingEveryItem(ui::test::Driver& driver, std::vector<std::string>& offered) {
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&driver, &offered](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
    for (int i = 0; i < list.GetItemCount(); ++i) {
      offered.push_back(list.GetItemText(i, 0).GetString());
      if (list.GetCheck(i) == FALSE) driver.ClickListCheckBox(list, i);
    }
    driver.Click(d, IDOK);
  });
}
