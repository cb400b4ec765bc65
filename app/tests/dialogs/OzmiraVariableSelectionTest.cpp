/*
 * Checks the dialog that chooses a grouping column and a substring of its values, together with
 * the combo box and gallery that list the columns. Dialog tests pass a pointer to a
 * GroupBySettings and a column map, script the modal run and then look at the caller's setting,
 * which changes on OK and stays as it was on Cancel. The driver is created before the dialog in
 * each of them, and scripts are registered before DoModal. The last two tests fill a combo box
 * directly, without a dialog.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/dialogs/OzmiraVariableSelection.h"
#include "app/project/OzmiraProject.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPControlGallery.h"
#include "platform/window/BasicControls.h"
#include "utilities/strings/OvString.h"
#include "platform/window/headless/Driver.h"

namespace variableselectiontest {

typedef OzmiraVariableSelection Dialog;

// Builds the columns most tests share. The number beside a value counts its observations: Sample's
// AB values add up to 2 + 1 = 3 and its CD values to 3 + 1 = 4, the same counts as Site has. Tests
// that cut Sample to two characters rely on this match.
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

// The id must belong to a control of d, because the pointer is used without a check.
bool Enabled(CWnd& d, UINT id) { return d.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }

// Selects in the sample value the way the field's own mouse drag does.
void DragInSample(ui::test::Driver& driver, CDialog& d, int start, int end) {
  // The selection is set between press and move, since a press in an edit field places the caret
  // and drops an earlier selection. Positions count from 0 and the end is excluded, so 0 and 2
  // cover two characters. Idle lets pending updates run before the caller reads the other fields.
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
    // "CD-100" has six characters, and a new setting has start 0 and length -1, which takes in the
    // whole value.
    EXPECT_EQ(6, e);
    DragInSample(driver, d, 0, 2);
    EXPECT_EQ(CString("0"), Text(d, Dialog::kStartId));
    EXPECT_EQ(CString("2"), Text(d, Dialog::kLengthId));
    // The dialog's working setting follows the drag at once; the caller's setting is checked after
    // OK.
    EXPECT_EQ(2, dialog.GetWorking().length);
    EXPECT_TRUE(Enabled(d, IDOK)) << "AB and CD are two groups";
    // A selection that reaches the end of the sample is stored as -1, the rest of the value, and
    // not as its four characters. Values of another length are then taken to their own end as
    // well.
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
    // A negative length other than -1 is corrected to -1 in the field itself. The selection from 0
    // to 2 covers both characters of "-1", so the next key typed replaces them.
    driver.ReplaceText(d, Dialog::kLengthId, "-5");
    EXPECT_EQ(CString("-1"), Text(d, Dialog::kLengthId));
    int s = 0, e = 0;
    driver.Get<CEdit>(d, Dialog::kLengthId).GetSel(s, e);
    EXPECT_EQ(0, s);
    EXPECT_EQ(2, e) << "the corrected length is selected";
    EXPECT_EQ(-1, dialog.GetLength());
    // From position 2 every value starts with "-": one group.
    driver.ReplaceText(d, Dialog::kStartId, "2");
    // With start 2 and length 1, "AB-01" and "CD-100" both give "-". Grouping needs at least two
    // groups, so OK and the advanced button are both disabled.
    driver.ReplaceText(d, Dialog::kLengthId, "1");
    EXPECT_FALSE(Enabled(d, IDOK));
    EXPECT_FALSE(Enabled(d, Dialog::kAdvancedId));
    // An unfinished length keeps OK disabled too.
    driver.ReplaceText(d, Dialog::kStartId, "0");
    // A lone "-" is what the field holds halfway through typing -1, so it is not yet a length.
    driver.ReplaceText(d, Dialog::kLengthId, "-");
    EXPECT_FALSE(Enabled(d, IDOK));
    // Start 0 and length 2 give AB and CD again, and OK comes back without reopening the dialog.
    driver.ReplaceText(d, Dialog::kLengthId, "2");
    EXPECT_TRUE(Enabled(d, IDOK));
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  EXPECT_EQ(0, setting.start) << "Cancel leaves the caller's setting";
  EXPECT_EQ(-1, setting.length);
}

// Named groups are patterns over the cut values, so they lose their meaning when the substring
// changes: with start 1, "AB-01" becomes "B-01", which "AB*" no longer fits. Both the groups and
// the default group are then dropped, while an OK without a change must return a setting equal to
// the one passed in.
TEST(OzmiraVariableSelectionTest, NamedGroupsSurviveOnlyAnUnchangedDialog) {
  const auto columns = Columns();
  GroupBySettings named;
  named.column = "Sample";
  named.groups = {{"First", {"AB*"}}, {"Second", {"CD*"}}};
  named.defaultGroup = "Rest";
  for (bool changeStart : {false, true}) {
    ui::test::Driver driver;
    // Each pass works on a fresh copy, because OK writes into the setting the dialog was given.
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

// A stored length of 0 would select nothing, so it is read as -1. With start 3 the selection in
// "CD-100" runs from 3 to 6 and covers "100".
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
  // The first two rows have the same kind, so it is the name "Primary ID" that excludes a column
  // there. In the Colour rows the name stays the same and the kind decides.
  const Case cases[] = {{"Primary ID", 256, false}, {"Batch", 256, true}, {"Colour", 4, true},
                        {"Colour", 64, true},       {"Colour", 512, true}, {"Colour", 1024, true},
                        {"Colour", 8, false},       {"Weight", 1, false}};
  for (const Case& c : cases) {
    std::map<CString, GroupingColumn> columns;
    // Two different values in each column, so a refusal cannot come from having a single group.
    columns[c.name] = GroupingColumn{c.kind, {{"a", 1}, {"b", 1}}};
    EXPECT_EQ(c.groups, HasGroupingColumn(columns)) << c.name << " " << c.kind;
  }
  // No script is registered here. DoModal must return IDCANCEL by itself after one message box,
  // and the empty list of unscripted modals shows that the dialog did not open.
  ui::test::Driver driver;
  std::map<CString, GroupingColumn> columns;
  columns["Primary ID"] = GroupingColumn{256, {{"a", 1}, {"b", 1}}};
  GroupBySettings setting;
  Dialog dialog(&setting, columns);
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  EXPECT_TRUE(driver.UnscriptedModals().empty()) << "the dialog is never shown";
  ASSERT_EQ(1u, driver.MessageBoxes().size());
}

// The gallery of a box: its one control.
CXTPControlGallery* GalleryOf(GroupByComboBox& box) {
  CXTPPopupBar* popup = box.GetGalleryPopup();
  // Null stands for a missing popup, for more or fewer controls than one and, through the cast,
  // for a control of another type, so callers assert on the result before using it.
  if (popup == nullptr || popup->GetControls()->GetCount() != 1) return nullptr;
  return dynamic_cast<CXTPControlGallery*>(popup->GetControls()->GetAt(0));
}

// The closed box keeps a single string in its own list, apart from the entries of the gallery.
// With any other count the result is empty, and a comparison with an expected text fails.
CString ClosedText(GroupByComboBox& box) {
  CString text;
  if (box.GetCount() == 1) box.GetLBText(0, text);
  return text;
}

TEST(OzmiraVariableSelectionTest, TheComboListsGroupCountsAndPicksTheFewestAboveOne) {
  ui::test::Driver driver;
  auto columns = Columns();
  // Adds a column of three groups and one of a single group. Site with 2 must win over Many with 3
  // and Sample with 4, while One has fewer groups than the two needed to be listed.
  columns["Many"] = GroupingColumn{GroupingColumn::OtherQualitative, {{"x", 1}, {"y", 1}, {"z", 1}}};
  columns["One"] = GroupingColumn{GroupingColumn::OtherQualitative, {{"x", 4}}};
  GroupBySettings setting;  // no column: the fewest groups above one
  Dialog dialog(&setting, columns);
  driver.ScriptModal(Dialog::kTemplateId, [&](CDialog& d) {
    auto& box = driver.Get<GroupByComboBox>(d, Dialog::kGroupById);
    ASSERT_EQ(3, box.GetEntryCount()) << "neither the primary identifier nor a column of one value is listed";
    // Closed, the box shows the chosen column and its number of groups.
    EXPECT_EQ(1, box.GetCount());
    EXPECT_EQ(CString("Site  (2 groups)"), ClosedText(box));
    EXPECT_EQ(CString("Site"), box.GetSelectedColumn()) << "two groups, before Sample's four";
    EXPECT_EQ(2, box.GetSelectedGroupCount());

    // A press opens the gallery: one item per column, its caption on two
    // lines, its tip the observations of each group.
    CXTPControlGallery* gallery = GalleryOf(box);
    ASSERT_NE(gallery, nullptr);
    ASSERT_EQ(3, gallery->GetItemCount());
    // Items follow the order of the column names, which the map keeps sorted: Many, Sample, Site.
    // The indexes used below depend on it.
    EXPECT_EQ(CString("Many\n(contains 3 groups)"), gallery->GetItem(0)->GetCaption());
    EXPECT_EQ(CString("Sample\n(contains 4 groups)"), gallery->GetItem(1)->GetCaption());
    EXPECT_EQ(CString("Site\n(contains 2 groups)"), gallery->GetItem(2)->GetCaption());
    EXPECT_EQ(1025, gallery->GetItem(0)->GetID());
    // The tip names each value with its observations, with "item" for a count of 1 and "items" for
    // the others.
    EXPECT_EQ(CString("'AB' contains 3 items\n'CD' contains 4 items"), gallery->GetItem(2)->GetToolTip());
    EXPECT_EQ(CString("'x' contains 1 item\n'y' contains 1 item\n'z' contains 1 item"), gallery->GetItem(0)->GetToolTip());
    EXPECT_EQ(3 * 22, gallery->GetHeight()) << "22 pixels an item, under the cap of 200";
    CRect shown;
    box.GetWindowRect(&shown);
    EXPECT_EQ(shown.Width() - 2, gallery->GetWidth());
    // The gallery pointer fetched earlier is used again after this press, so the press has to show
    // the existing popup and not build another.
    box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    EXPECT_FALSE(driver.PopupMenus().empty()) << "a press shows the popup";

    // Picking Sample in the gallery tells the dialog.
    ASSERT_TRUE(gallery->ChooseEntry(1));
    EXPECT_EQ(CString("Sample"), dialog.GetSelectedColumn());
    EXPECT_EQ(CString("Sample  (4 groups)"), ClosedText(box));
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
  // The columns are a temporary that is gone after this statement, so the counts and tips read
  // below must come from what the box has kept.
  box.Fill(Columns(), setting);
  // Sample and Site remain, since the primary identifier is left out. Cutting Site to two
  // characters would not change its values.
  ASSERT_EQ(2, box.GetEntryCount());
  EXPECT_EQ(CString("Sample"), box.GetSelectedColumn());
  EXPECT_EQ(2, box.GetSelectedGroupCount());
  EXPECT_EQ(CString("'AB' contains 3 items\n'CD' contains 4 items"), box.GetEntryTip(box.GetSelectedEntry()));
  EXPECT_EQ(CString("Sample  (2 groups)"), ClosedText(box));
  CXTPControlGallery* gallery = GalleryOf(box);
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(CString("Sample\n(contains 2 groups)"), gallery->GetItem(0)->GetCaption());
}

// A column of one named group shows its name alone; a long list scrolls
// inside 200 pixels; more than 20 groups end their tip with "...".
TEST(OzmiraVariableSelectionTest, TheGalleryCapsItsHeightAndItsTips) {
  std::map<CString, GroupingColumn> columns;
  GroupingColumn wide{GroupingColumn::OtherQualitative, {}};
  for (int i = 0; i < 25; ++i) wide.values.push_back({OvString::Format("g%02d", i), 1});
  columns["Wide"] = wide;
  // Nine columns, C0 to C8, join Wide. They sort before it, which puts Wide at index 9 of the ten
  // items.
  for (int i = 0; i < 9; ++i)
    columns[OvString::Format("C%d", i)] = GroupingColumn{GroupingColumn::OtherQualitative, {{"p", 1}, {"q", 1}}};
  GroupBySettings setting;
  setting.column = "Wide";
  GroupByComboBox box;
  box.Fill(columns, setting);
  EXPECT_EQ(CString("Wide  (25 groups)"), ClosedText(box));
  CXTPControlGallery* gallery = GalleryOf(box);
  ASSERT_NE(gallery, nullptr);
  ASSERT_EQ(10, gallery->GetItemCount());
  // Ten items would need 10 * 22 = 220 pixels, 20 more than the cap.
  EXPECT_EQ(200, gallery->GetHeight()) << "10 items of 22 pixels, capped";
  const CString tip = gallery->GetItem(9)->GetToolTip();
  // The first 20 groups each end with a line break and "..." follows as the last line, so 5 of the
  // 25 groups are not named.
  EXPECT_EQ(20, std::count(tip.GetString(), tip.GetString() + tip.GetLength(), '\n')) << tip.GetString();
  EXPECT_TRUE(tip.Right(3) == "...") << tip.GetString();

  // Values cut to their first letter fall into one group: no summary, and
  // the closed box shows the name alone.
  std::map<CString, GroupingColumn> same;
  same["Lot"] = GroupingColumn{GroupingColumn::OtherQualitative, {{"x1", 1}, {"x2", 1}}};
  GroupBySettings cut;
  // Lot has two values and is still listed as the setting's column, although the cut turns both
  // "x1" and "x2" into "x".
  cut.column = "Lot";
  cut.length = 1;
  GroupByComboBox one;
  one.Fill(same, cut);
  EXPECT_EQ(CString("Lot"), ClosedText(one));
}

}  // namespace variableselectiontest
