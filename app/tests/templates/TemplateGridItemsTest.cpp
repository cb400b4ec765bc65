// The template settings grid's own items: a column list and its selection
// dialog, and a terminology term split into its forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/Lingo.h"
#include "app/templates/TemplateGridItems.h"
#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "platform/toolkit/PropertyGrid.h"
#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/headless/Driver.h"

namespace {

// "Gone" is among the chosen names but not among the offered ones. It stays in the text until the
// dialog is accepted, then drops out because the result is built from the dialog's rows.
TEST(TemplateGridItemsTest, AColumnListShowsItsNamesAndTakesTheDialogsOrder) {
  ui::test::Driver driver;
  PropertyGridItemColumns item("Y Variables", {"Y1", "Y2", "Y3", "X1"}, {"Y2", "Y1", "Gone", "Y3"});
  EXPECT_EQ(item.GetValue(), CString("Y2, Y1, Gone and Y3")) << "the text shows them until the dialog ran";
  std::vector<bool> preChecked;
  bool okWithNothing = true;
  // The script has to be set before OnInplaceButtonDown, which opens the dialog. The lambda then
  // acts as the user, and the values it captures are checked after the dialog has closed.
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
    for (int i = 0; i < list.GetItemCount(); ++i) preChecked.push_back(list.GetCheck(i) != FALSE);
    // A click toggles a row. Rows 0 to 2 start checked and row 3 does not, so these three clicks
    // leave the list with no check at all.
    for (int i = 0; i < 3; ++i) driver.ClickListCheckBox(list, i);  // nothing left
    okWithNothing = d.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
    // Row 2 is checked before row 0, yet the selection comes out as Y1, Y3: the order follows the
    // rows, not the clicks.
    driver.ClickListCheckBox(list, 2);
    driver.ClickListCheckBox(list, 0);
    driver.Click(d, IDOK);
  });
  CXTPPropertyGridInplaceButton dots(100, &item);
  item.OnInplaceButtonDown(&dots);
  EXPECT_EQ(preChecked, (std::vector<bool>{true, true, true, false}));
  EXPECT_FALSE(okWithNothing) << "Y variables need one";
  EXPECT_EQ(item.GetSelection(), (std::vector<CString>{"Y1", "Y3"}));
  EXPECT_EQ(item.GetValue(), CString("Y1 and Y3"));

  // "Exclude" may end empty; Cancel changes nothing.
  PropertyGridItemColumns exclude("Exclude", {"A", "B"}, {"B"});
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) { driver.Click(d, IDCANCEL); });
  exclude.OnInplaceButtonDown(&dots);
  EXPECT_EQ(exclude.GetValue(), CString("B"));
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) {
    // Row 1 is "B", the one checked name, so this click empties the selection before OK.
    driver.ClickListCheckBox(ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList), 1);
    driver.Click(d, IDOK);
  });
  exclude.OnInplaceButtonDown(&dots);
  EXPECT_TRUE(exclude.GetSelection().empty());
  EXPECT_TRUE(exclude.GetValue().IsEmpty());
}

TEST(TemplateGridItemsTest, ATerminologyValueIsTrimmedSplitAndMadeTheProgramsTerm) {
  LingoTerm before;
  // The term is shared by the whole program and the item changes it, so the earlier one is held
  // here and put back at the end.
  GetLingoTerm("$(Observation)", before);
  CXTPPropertyGridItem category("Terminology");
  auto* item = static_cast<PropertyGridItemLingo*>(category.AddChildItem(
      new PropertyGridItemLingo("Alias for 'Observations'", "$(Observation)", "observation;observations", false)));
  // The children come in a fixed order, which the indexes below rely on: singular, plural,
  // keep-case flag.
  ASSERT_EQ(item->GetChilds().size(), 3u);
  EXPECT_EQ(item->GetChilds()[0]->GetValue(), CString("observation"));
  EXPECT_EQ(item->GetChilds()[1]->GetValue(), CString("observations"));

  // Blanks are trimmed around both forms, not just at the ends of the whole text: " obs ; samples
  // " becomes "obs" and "samples".
  item->OnValueChanged(" obs ; samples ");
  EXPECT_EQ(item->GetValue(), CString("obs;samples"));
  EXPECT_EQ(item->GetSingular(), CString("obs"));
  EXPECT_EQ(item->GetPlural(), CString("samples"));
  EXPECT_EQ(item->GetChilds()[0]->GetValue(), CString("obs"));
  LingoTerm now;
  GetLingoTerm("$(Observation)", now);
  EXPECT_EQ(now.text, CString("obs;samples"));

  // A child composes the parent's value; the keep-case child sets the flag.
  item->GetChilds()[1]->OnValueChanged("runs");
  // Just the plural half is replaced: "obs;samples" turns into "obs;runs".
  EXPECT_EQ(item->GetValue(), CString("obs;runs"));
  item->GetChilds()[2]->OnValueChanged("True");
  EXPECT_TRUE(item->GetKeepCase());
  GetLingoTerm("$(Observation)", now);
  EXPECT_TRUE(now.keepCase);

  // Without ";" the whole text is both forms.
  PropertyGridItemLingo single("Alias", "$(Batch)", "batch", false);
  EXPECT_EQ(single.GetSingular(), CString("batch"));
  EXPECT_EQ(single.GetPlural(), CString("batch"));
  SetLingoTerm("$(Observation)", before.text, before.keepCase);
}

}  // namespace
