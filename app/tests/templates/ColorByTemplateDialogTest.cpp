// The template's colour-by dialog, scripted: which choice and fields it
// opens with for each kind of record, what OK makes of each choice and
// text, and that Cancel leaves the record alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/templates/ColorByTemplateDialog.h"
#include "app/templates/DisplaySettings.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"
#include "platform/window/headless/Driver.h"

namespace {

using ColorByDialog = ColorByTemplateDialog;

bool ColorByChecked(CDialog& d, UINT id) { return d.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
// The control is used without a null check, so the id must be one the dialog really has.
bool ColorByEnabled(CDialog& d, UINT id) { return d.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }
std::string ColorByText(CDialog& d, UINT id) {
  CString text;
  d.GetDlgItemText(static_cast<int>(id), text);
  return text.GetString();
}

// Gives an empty list when the control is no combo box, so the comparison in the test fails
// instead of the program ending on a null pointer.
std::vector<std::string> ColorByEntries(CDialog& d) {
  std::vector<std::string> texts;
  auto* box = dynamic_cast<CComboBox*>(d.GetDlgItem(static_cast<int>(ColorByTemplateDialog::kColumnListId)));
  if (box == nullptr) return texts;
  for (int i = 0; i < box->GetCount(); ++i) {
    CString text;
    box->GetLBText(i, text);
    texts.push_back(text.GetString());
  }
  return texts;
}

ColorBySettings ColorByRecord(int type, const char* value) {
  ColorBySettings s;
  s.type = type;
  s.value = value;
  // 7 is a leftover on purpose: the OK test expects 0 afterwards, so an index that was not reset
  // shows up.
  s.index = 7;
  return s;
}

// Each case opens the dialog on one record, notes what it shows and cancels. Without a column of
// its own the list shows the first offered one, Site. A custom text such as "ph*, temp" appears in
// the list's text as well as in its own field.
TEST(ColorByTemplateDialogTest, OpensOnTheRecordsChoiceWithOnlyItsFieldEnabled) {
  const std::vector<CString> columns = {"Primary ID", "Site", "pH"};
  struct Case {
    ColorBySettings record;
    UINT checked;  // 0: none
    bool listEnabled, textEnabled;
    const char* listText;
    const char* customText;
  } cases[] = {
      {ColorByRecord(ColorBySettings::NoColor, ""), ColorByDialog::kNoColorId, false, false, "Site", ""},
      {ColorByRecord(ColorBySettings::Default, ""), ColorByDialog::kDefaultId, false, false, "Site", ""},
      {ColorByRecord(ColorBySettings::ByColumn, "pH"), ColorByDialog::kByColumnId, true, false, "pH", ""},
      // A column the dataset does not have stays as the box's text.
      {ColorByRecord(ColorBySettings::ByColumn, "Batch"), ColorByDialog::kByColumnId, true, false, "Batch", ""},
      {ColorByRecord(ColorBySettings::Custom, "ph*, temp"), ColorByDialog::kCustomId, false, true, "ph*, temp", "ph*, temp"},
      {ColorByRecord(ColorBySettings::Class, ""), 0, true, true, "Site", ""},
  };
  for (const Case& c : cases) {
    ui::test::Driver driver;
    // The dialog works on this copy, so it can be compared with the untouched case after Cancel.
    ColorBySettings record = c.record;
    std::vector<std::string> entries;
    // The script has to be in place before DoModal, which runs it while the dialog is open. It
    // ends with a click that closes the dialog and lets DoModal return.
    driver.ScriptModal(ColorByDialog::kTemplateId, [&](CDialog& d) {
      for (UINT id : {ColorByDialog::kDefaultId, ColorByDialog::kByColumnId, ColorByDialog::kCustomId, ColorByDialog::kNoColorId})
        EXPECT_EQ(ColorByChecked(d, id), id == c.checked) << c.record.type << ": button " << id;
      // A Class record matches none of the four buttons, so the enabled states are compared only
      // where a button is checked.
      if (c.checked != 0) {
        EXPECT_EQ(ColorByEnabled(d, ColorByDialog::kColumnListId), c.listEnabled) << c.record.type;
        EXPECT_EQ(ColorByEnabled(d, ColorByDialog::kCustomTextId), c.textEnabled) << c.record.type;
      }
      EXPECT_EQ(ColorByText(d, ColorByDialog::kColumnListId), c.listText) << c.record.type;
      EXPECT_EQ(ColorByText(d, ColorByDialog::kCustomTextId), c.customText) << c.record.type;
      entries = ColorByEntries(d);
      driver.Click(d, IDCANCEL);
    });
    ColorByDialog dialog(columns, record);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(record == c.record) << "Cancel keeps the record";
    EXPECT_EQ(entries, (std::vector<std::string>{"Site", "pH"})) << "the primary identifier is not offered";
  }
}

// The only column given is the primary identifier, in other letter case, so none is left to offer.
// A record by column "Site" then opens as Default, and OK writes Default with an empty value over
// it.
TEST(ColorByTemplateDialogTest, WithoutColumnsByColumnIsOfferedAsDefault) {
  ui::test::Driver driver;
  ColorBySettings record = ColorByRecord(ColorBySettings::ByColumn, "Site");
  // Both start as the opposite of what is expected, so a script that did not run would fail the
  // test.
  bool byColumnEnabled = true, defaultChecked = false;
  driver.ScriptModal(ColorByDialog::kTemplateId, [&](CDialog& d) {
    byColumnEnabled = ColorByEnabled(d, ColorByDialog::kByColumnId);
    defaultChecked = ColorByChecked(d, ColorByDialog::kDefaultId);
    driver.Click(d, IDOK);
  });
  ColorByDialog dialog({"PRIMARY id"}, record);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(byColumnEnabled);
  EXPECT_TRUE(defaultChecked);
  EXPECT_EQ(record.type, ColorBySettings::Default);
  EXPECT_TRUE(record.value.IsEmpty());
}

TEST(ColorByTemplateDialogTest, OkTakesTheCheckedChoiceAndItsTrimmedText) {
  struct Case {
    UINT button;
    // An index into the offered columns, with Site at 0 and pH at 1. Typed text may name a column
    // that is not offered, but if only spaces are left the choice falls back to Default.
    int listEntry;  // -1: type listText instead
    const char* listText;
    const char* customText;
    int type;
    const char* value;
  } cases[] = {
      {ColorByDialog::kByColumnId, 1, "", "", ColorBySettings::ByColumn, "pH"},
      {ColorByDialog::kByColumnId, -1, "  Batch ", "", ColorBySettings::ByColumn, "Batch"},
      {ColorByDialog::kByColumnId, -1, "   ", "", ColorBySettings::Default, ""},
      {ColorByDialog::kCustomId, 0, "", "  ph*, temp  ", ColorBySettings::Custom, "ph*, temp"},
      {ColorByDialog::kCustomId, 0, "", "", ColorBySettings::Default, ""},
      {ColorByDialog::kDefaultId, 1, "", "ignored", ColorBySettings::Default, ""},
      {ColorByDialog::kNoColorId, 1, "", "ignored", ColorBySettings::NoColor, ""},
  };
  for (const Case& c : cases) {
    ui::test::Driver driver;
    ColorBySettings record = ColorByRecord(ColorBySettings::Default, "");
    bool listEnabled = false, textEnabled = false;
    driver.ScriptModal(ColorByDialog::kTemplateId, [&](CDialog& d) {
      // The other fields are filled first: only the checked choice's text counts.
      driver.Click(d, ColorByDialog::kCustomId);
      // Each field is filled right after its own button is clicked, because it is enabled only
      // while that button is checked.
      driver.ReplaceText(d, ColorByDialog::kCustomTextId, c.customText);
      driver.Click(d, ColorByDialog::kByColumnId);
      if (c.listEntry >= 0) driver.ChooseComboEntry(d, ColorByDialog::kColumnListId, c.listEntry);
      else d.SetDlgItemText(static_cast<int>(ColorByDialog::kColumnListId), c.listText);  // typed into the box
      // The last click decides. With the Default button, entry 1 and the text "ignored" are both
      // in the fields, and the record still ends with an empty value.
      driver.Click(d, c.button);
      // Read before OK is clicked, while the controls still exist.
      listEnabled = ColorByEnabled(d, ColorByDialog::kColumnListId);
      textEnabled = ColorByEnabled(d, ColorByDialog::kCustomTextId);
      driver.Click(d, IDOK);
    });
    ColorByDialog dialog({"Site", "pH"}, record);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(listEnabled, c.button == ColorByDialog::kByColumnId) << c.button;
    EXPECT_EQ(textEnabled, c.button == ColorByDialog::kCustomId) << c.button;
    EXPECT_EQ(record.type, c.type) << c.button << " '" << c.listText << "' '" << c.customText << "'";
    EXPECT_EQ(std::string(record.value.GetString()), c.value) << c.button;
    // OK clears the old position, 7 in this record, since it belonged to an earlier choice.
    // Resolve works the index out again from the value.
    EXPECT_EQ(record.index, 0);
  }
}

}  // namespace
