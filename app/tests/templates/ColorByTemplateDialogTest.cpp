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

using Dialog = ColorByTemplateDialog;

bool Checked(CDialog& d, UINT id) { return d.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
bool Enabled(CDialog& d, UINT id) { return d.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }
std::string Text(CDialog& d, UINT id) {
  CString text;
  d.GetDlgItemText(static_cast<int>(id), text);
  return text.GetString();
}

std::vector<std::string> Entries(CDialog& d) {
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

ColorBySettings Record(int type, const char* value) {
  ColorBySettings s;
  s.type = type;
  s.value = value;
  s.index = 7;
  return s;
}

TEST(ColorByTemplateDialogTest, OpensOnTheRecordsChoiceWithOnlyItsFieldEnabled) {
  const std::vector<CString> columns = {"Primary ID", "Site", "pH"};
  struct Case {
    ColorBySettings record;
    UINT checked;  // 0: none
    bool listEnabled, textEnabled;
    const char* listText;
    const char* customText;
  } cases[] = {
      {Record(ColorBySettings::NoColor, ""), Dialog::kNoColorId, false, false, "Site", ""},
      {Record(ColorBySettings::Default, ""), Dialog::kDefaultId, false, false, "Site", ""},
      {Record(ColorBySettings::ByColumn, "pH"), Dialog::kByColumnId, true, false, "pH", ""},
      // A column the dataset does not have stays as the box's text.
      {Record(ColorBySettings::ByColumn, "Batch"), Dialog::kByColumnId, true, false, "Batch", ""},
      {Record(ColorBySettings::Custom, "ph*, temp"), Dialog::kCustomId, false, true, "ph*, temp", "ph*, temp"},
      {Record(ColorBySettings::Class, ""), 0, true, true, "Site", ""},
  };
  for (const Case& c : cases) {
    ui::test::Driver driver;
    ColorBySettings record = c.record;
    std::vector<std::string> entries;
    driver.ScriptModal(Dialog::kTemplateId, [&](CDialog& d) {
      for (UINT id : {Dialog::kDefaultId, Dialog::kByColumnId, Dialog::kCustomId, Dialog::kNoColorId})
        EXPECT_EQ(Checked(d, id), id == c.checked) << c.record.type << ": button " << id;
      if (c.checked != 0) {
        EXPECT_EQ(Enabled(d, Dialog::kColumnListId), c.listEnabled) << c.record.type;
        EXPECT_EQ(Enabled(d, Dialog::kCustomTextId), c.textEnabled) << c.record.type;
      }
      EXPECT_EQ(Text(d, Dialog::kColumnListId), c.listText) << c.record.type;
      EXPECT_EQ(Text(d, Dialog::kCustomTextId), c.customText) << c.record.type;
      entries = Entries(d);
      driver.Click(d, IDCANCEL);
    });
    Dialog dialog(columns, record);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(record == c.record) << "Cancel keeps the record";
    EXPECT_EQ(entries, (std::vector<std::string>{"Site", "pH"})) << "the primary identifier is not offered";
  }
}

TEST(ColorByTemplateDialogTest, WithoutColumnsByColumnIsOfferedAsDefault) {
  ui::test::Driver driver;
  ColorBySettings record = Record(ColorBySettings::ByColumn, "Site");
  bool byColumnEnabled = true, defaultChecked = false;
  driver.ScriptModal(Dialog::kTemplateId, [&](CDialog& d) {
    byColumnEnabled = Enabled(d, Dialog::kByColumnId);
    defaultChecked = Checked(d, Dialog::kDefaultId);
    driver.Click(d, IDOK);
  });
  Dialog dialog({"PRIMARY id"}, record);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(byColumnEnabled);
  EXPECT_TRUE(defaultChecked);
  EXPECT_EQ(record.type, ColorBySettings::Default);
  EXPECT_TRUE(record.value.IsEmpty());
}

TEST(ColorByTemplateDialogTest, OkTakesTheCheckedChoiceAndItsTrimmedText) {
  struct Case {
    UINT button;
    int listEntry;  // -1: type listText instead
    const char* listText;
    const char* customText;
    int type;
    const char* value;
  } cases[] = {
      {Dialog::kByColumnId, 1, "", "", ColorBySettings::ByColumn, "pH"},
      {Dialog::kByColumnId, -1, "  Batch ", "", ColorBySettings::ByColumn, "Batch"},
      {Dialog::kByColumnId, -1, "   ", "", ColorBySettings::Default, ""},
      {Dialog::kCustomId, 0, "", "  ph*, temp  ", ColorBySettings::Custom, "ph*, temp"},
      {Dialog::kCustomId, 0, "", "", ColorBySettings::Default, ""},
      {Dialog::kDefaultId, 1, "", "ignored", ColorBySettings::Default, ""},
      {Dialog::kNoColorId, 1, "", "ignored", ColorBySettings::NoColor, ""},
  };
  for (const Case& c : cases) {
    ui::test::Driver driver;
    ColorBySettings record = Record(ColorBySettings::Default, "");
    bool listEnabled = false, textEnabled = false;
    driver.ScriptModal(Dialog::kTemplateId, [&](CDialog& d) {
      // The other fields are filled first: only the checked choice's text counts.
      driver.Click(d, Dialog::kCustomId);
      driver.ReplaceText(d, Dialog::kCustomTextId, c.customText);
      driver.Click(d, Dialog::kByColumnId);
      if (c.listEntry >= 0) driver.ChooseComboEntry(d, Dialog::kColumnListId, c.listEntry);
      else d.SetDlgItemText(static_cast<int>(Dialog::kColumnListId), c.listText);  // typed into the box
      driver.Click(d, c.button);
      listEnabled = Enabled(d, Dialog::kColumnListId);
      textEnabled = Enabled(d, Dialog::kCustomTextId);
      driver.Click(d, IDOK);
    });
    Dialog dialog({"Site", "pH"}, record);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(listEnabled, c.button == Dialog::kByColumnId) << c.button;
    EXPECT_EQ(textEnabled, c.button == Dialog::kCustomId) << c.button;
    EXPECT_EQ(record.type, c.type) << c.button << " '" << c.listText << "' '" << c.customText << "'";
    EXPECT_EQ(std::string(record.value.GetString()), c.value) << c.button;
    EXPECT_EQ(record.index, 0);
  }
}

}  // namespace
