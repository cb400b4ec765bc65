#include <gtest/gtest.h>

#include "app/dialogs/OzmiraVariableSelection.h"
#include "app/project/OzmiraProject.h"
#include "platform/window/BasicControls.h"
#include "platform/window/headless/Driver.h"

namespace variableselectiontest {

typedef OzmiraVariableSelection Dialog;

std::map<CString, GroupingColumn> Columns() {
  std::map<CString, GroupingColumn> columns;
  columns["Primary ID"] = GroupingColumn{GroupingColumn::ObservationID, {{"1", 1}, {"2", 1}, {"3", 1}}};
  // Samples named by site (two letters) and a running number.
  columns["Sample"] =
      GroupingColumn{GroupingColumn::ObservationID, {{"AB-01", 2}, {"AB-02", 1}, {"CD-01", 3}, {"CD-100", 1}}};
  columns["Site"] = GroupingColumn{GroupingColumn::OtherQualitative, {{"AB", 3}, {"CD", 4}}};
  return columns;
}

CString Text(CWnd& d, UINT id) {
  CString text;
  d.GetDlgItemText(static_cast<int>(id), text);
  return text;
}

bool Enabled(CWnd& d, UINT id) { return d.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }

// Selects in the sample value the way the field's own mouse drag does.
void DragInSample(ui::test::Driver& driver, CDialog& d, int start, int end) {
  OvEdit& sample = driver.Get<OvEdit>(d, Dialog::kSampleId);
  driver.PressMouse(sample, CPoint(2, 2));
  sample.SetSel(start, end);
  driver.DragMouse(sample, CPoint(20, 2));
  driver.ReleaseMouse(sample, CPoint(20, 2));
  driver.Idle();
}

TEST(OzmiraVariableSelectionTest, SelectingInTheSampleSetsStartAndLength) {
  ui::test::Driver driver;
  const auto columns = Columns();
  GroupBySettings setting;
  setting.column = "Sample";
  Dialog dialog(&setting, columns);
  driver.ScriptModal(Dialog::kTemplateId, [&](CDialog& d) {
    // The longest value is the sample, wholly selected.
    EXPECT_EQ(CString("CD-100"), Text(d, Dialog::kSampleId));
    int s = 0, e = 0;
    driver.Get<OvEdit>(d, Dialog::kSampleId).GetSel(s, e);
    EXPECT_EQ(0, s);
    EXPECT_EQ(6, e);
    DragInSample(driver, d, 0, 2);
    EXPECT_EQ(CString("0"), Text(d, Dialog::kStartId));
    EXPECT_EQ(CString("2"), Text(d, Dialog::kLengthId));
    EXPECT_EQ(2, dialog.GetWorking().length);
    EXPECT_TRUE(Enabled(d, IDOK)) << "AB and CD are two groups";
    DragInSample(driver, d, 2, 6);
    EXPECT_EQ(CString("2"), Text(d, Dialog::kStartId));
    EXPECT_EQ(CString("-1"), Text(d, Dialog::kLengthId));
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(CString("Sample"), setting.column);
  EXPECT_EQ(2, setting.start);
  EXPECT_EQ(-1, setting.length);
}

TEST(OzmiraVariableSelectionTest, TypedLengthsAndSubstringsThatGiveOneGroup) {
  ui::test::Driver driver;
  const auto columns = Columns();
  GroupBySettings setting;
  setting.column = "Sample";
  Dialog dialog(&setting, columns);
  driver.ScriptModal(Dialog::kTemplateId, [&](CDialog& d) {
    driver.ReplaceText(d, Dialog::kLengthId, "-5");
    EXPECT_EQ(CString("-1"), Text(d, Dialog::kLengthId));
    int s = 0, e = 0;
    driver.Get<CEdit>(d, Dialog::kLengthId).GetSel(s, e);
    EXPECT_EQ(0, s);
    EXPECT_EQ(2, e) << "the corrected length is selected";
    EXPECT_EQ(-1, dialog.GetLength());
    // From position 2 every value starts with "-": one group.
    driver.ReplaceText(d, Dialog::kStartId, "2");
    driver.ReplaceText(d, Dialog::kLengthId, "1");
    EXPECT_FALSE(Enabled(d, IDOK));
    EXPECT_FALSE(Enabled(d, Dialog::kAdvancedId));
    // An unfinished length keeps OK disabled too.
    driver.ReplaceText(d, Dialog::kStartId, "0");
    driver.ReplaceText(d, Dialog::kLengthId, "-");
    EXPECT_FALSE(Enabled(d, IDOK));
    driver.ReplaceText(d, Dialog::kLengthId, "2");
    EXPECT_TRUE(Enabled(d, IDOK));
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  EXPECT_EQ(0, setting.start) << "Cancel leaves the caller's setting";
  EXPECT_EQ(-1, setting.length);
}

TEST(OzmiraVariableSelectionTest, NamedGroupsSurviveOnlyAnUnchangedDialog) {
  const auto columns = Columns();
  GroupBySettings named;
  named.column = "Sample";
  named.groups = {{"First", {"AB*"}}, {"Second", {"CD*"}}};
  named.defaultGroup = "Rest";
  for (bool changeStart : {false, true}) {
    ui::test::Driver driver;
    GroupBySettings setting = named;
    Dialog dialog(&setting, columns);
    driver.ScriptModal(Dialog::kTemplateId, [&](CDialog& d) {
      if (changeStart) driver.ReplaceText(d, Dialog::kStartId, "1");
      driver.Click(d, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    if (changeStart) {
      EXPECT_TRUE(setting.groups.empty());
      EXPECT_TRUE(setting.defaultGroup.IsEmpty());
      EXPECT_EQ(1, setting.start);
    } else {
      EXPECT_EQ(named, setting);
    }
  }
}

TEST(OzmiraVariableSelectionTest, AStoredLengthOfZeroOpensAsTheRestOfTheValue) {
  ui::test::Driver driver;
  const auto columns = Columns();
  GroupBySettings setting;
  setting.column = "Sample";
  setting.start = 3;
  setting.length = 0;
  Dialog dialog(&setting, columns);
  driver.ScriptModal(Dialog::kTemplateId, [&](CDialog& d) {
    EXPECT_EQ(CString("-1"), Text(d, Dialog::kLengthId));
    int s = 0, e = 0;
    driver.Get<OvEdit>(d, Dialog::kSampleId).GetSel(s, e);
    EXPECT_EQ(3, s);
    EXPECT_EQ(6, e);
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

TEST(OzmiraVariableSelectionTest, ColumnsThatCanGroup) {
  struct Case {
    const char* name;
    int kind;
    bool groups;
  };
  const Case cases[] = {{"Primary ID", 256, false}, {"Batch", 256, true}, {"Colour", 4, true},
                        {"Colour", 64, true},       {"Colour", 512, true}, {"Colour", 1024, true},
                        {"Colour", 8, false},       {"Weight", 1, false}};
  for (const Case& c : cases) {
    std::map<CString, GroupingColumn> columns;
    columns[c.name] = GroupingColumn{c.kind, {{"a", 1}, {"b", 1}}};
    EXPECT_EQ(c.groups, HasGroupingColumn(columns)) << c.name << " " << c.kind;
  }
  ui::test::Driver driver;
  std::map<CString, GroupingColumn> columns;
  columns["Primary ID"] = GroupingColumn{256, {{"a", 1}, {"b", 1}}};
  GroupBySettings setting;
  Dialog dialog(&setting, columns);
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  EXPECT_TRUE(driver.UnscriptedModals().empty()) << "the dialog is never shown";
  ASSERT_EQ(1u, driver.MessageBoxes().size());
}

TEST(OzmiraVariableSelectionTest, TheComboListsGroupCountsAndPicksTheFewestAboveOne) {
  ui::test::Driver driver;
  auto columns = Columns();
  columns["Many"] = GroupingColumn{GroupingColumn::OtherQualitative, {{"x", 1}, {"y", 1}, {"z", 1}}};
  columns["One"] = GroupingColumn{GroupingColumn::OtherQualitative, {{"x", 4}}};
  GroupBySettings setting;  // no column: the fewest groups above one
  Dialog dialog(&setting, columns);
  driver.ScriptModal(Dialog::kTemplateId, [&](CDialog& d) {
    auto& box = driver.Get<GroupByComboBox>(d, Dialog::kGroupById);
    ASSERT_EQ(3, box.GetCount()) << "neither the primary identifier nor a column of one value is listed";
    CString first;
    box.GetLBText(0, first);
    EXPECT_EQ(CString("Many\n(contains 3 groups)"), first);
    EXPECT_EQ(CString("Site"), box.GetSelectedColumn()) << "two groups, before Sample's four";
    EXPECT_EQ(2, box.GetSelectedGroupCount());
    EXPECT_EQ(CString("'AB' contains 3 items\n'CD' contains 4 items"), box.GetEntryTip(box.GetCurSel()));
    driver.ChooseComboEntry(d, Dialog::kGroupById, 1);
    EXPECT_EQ(CString("Sample"), dialog.GetSelectedColumn());
    EXPECT_EQ(CString("CD-100"), Text(d, Dialog::kSampleId));
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(CString("Sample"), setting.column);
}

TEST(OzmiraVariableSelectionTest, TheSettingsSubstringGroupsTheValuesOfEachEntry) {
  // Sample's values cut to their first two characters give the sites: two
  // groups whose tips add up the observations of their values.
  GroupBySettings setting;
  setting.column = "Sample";
  setting.length = 2;
  GroupByComboBox box;
  box.Fill(Columns(), setting);
  ASSERT_EQ(2, box.GetCount());
  EXPECT_EQ(CString("Sample"), box.GetSelectedColumn());
  EXPECT_EQ(2, box.GetSelectedGroupCount());
  EXPECT_EQ(CString("'AB' contains 3 items\n'CD' contains 4 items"), box.GetEntryTip(box.GetCurSel()));
  CString caption;
  box.GetLBText(box.GetCurSel(), caption);
  EXPECT_EQ(CString("Sample\n(contains 2 groups)"), caption);
}

}  // namespace variableselectiontest
