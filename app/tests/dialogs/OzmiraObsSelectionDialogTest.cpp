/*
 * Drives the dialog that sorts identifiers into groups by pattern, by drag and drop or by moving
 * them, and checks both its reports and the settings it writes. Most tests go through RunAdvanced,
 * which opens the dialog from the group specification dialog, as its settings and identifier table
 * come from there. Helpers read the reports back as lists of names. Answers to name questions are
 * queued in the driver before the action that raises the question, because that action doesn't
 * return until the question is closed. OK writes the groups to the settings in their displayed
 * order; Cancel leaves the settings alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "app/dialogs/OzmiraObsSelectionDialog.h"
#include "app/dialogs/OzmiraVariableSelection.h"
#include "app/project/OzmiraProject.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"
#include "winframework/dialogs/OvInputDialog.h"
#include "winframework/resources/FrameworkResources.h"

namespace obsselectiontest {

typedef OzmiraObsSelectionDialog Obs;

// Maps each identifier to its number of observations, 1 + 2 + 1 + 3 + 1 + 1 = 9 in total. The
// values share the digits 1 and 2 so that patterns such as *1* and *12* compete for the same
// identifiers.
std::map<CString, GroupingColumn> Columns() {
  std::map<CString, GroupingColumn> columns;
  columns["Sample"] = GroupingColumn{GroupingColumn::ObservationID,
                                     {{"1", 1}, {"10", 2}, {"12", 1}, {"2", 3}, {"21", 1}, {"3", 1}}};
  return columns;
}

// Records of another type are skipped, so the result can be shorter than the input.
std::vector<CString> Names(const std::vector<CXTPReportRecord*>& records) {
  std::vector<CString> names;
  for (CXTPReportRecord* record : records)
    if (auto* button = dynamic_cast<ButtonRecord*>(record)) names.push_back(button->GetName());
  return names;
}

// Top-level names of the Groups report, "New Group..." included.
std::vector<CString> Groups(Obs& dialog) {
  std::vector<CString> names;
  CXTPReportRecords* records = dialog.GetGroupsReport().GetRecords();
  for (int i = 0; i < records->GetCount(); ++i)
    names.push_back(static_cast<ButtonRecord*>(records->GetAt(i))->GetName());
  return names;
}

// Looks at top-level records alone and includes the "New Group..." entry. The result is null when
// no group has that name, and the comparison is exact.
ButtonRecord* Group(Obs& dialog, const char* name) {
  CXTPReportRecords* records = dialog.GetGroupsReport().GetRecords();
  for (int i = 0; i < records->GetCount(); ++i) {
    auto* record = static_cast<ButtonRecord*>(records->GetAt(i));
    if (record->GetName() == name) return record;
  }
  return nullptr;
}

// The names under group's pattern (or the group's own children when the
// pattern is null).
std::vector<CString> Under(Obs& dialog, const char* group, const char* pattern) {
  // An unknown group or pattern gives an empty list, the same as a pattern that claims no
  // identifiers.
  ButtonRecord* record = Group(dialog, group);
  if (!record) return {};
  if (!pattern) return Names(record->GetChilds());
  for (CXTPReportRecord* child : record->GetChilds())
    if (static_cast<ButtonRecord*>(child)->GetName() == pattern) return Names(child->GetChilds());
  return {};
}

// Walks the rows and not the records, so the names come in the order the report displays them.
std::vector<CString> Ungrouped(Obs& dialog) {
  std::vector<CString> names;
  CXTPReportControl& report = dialog.GetObservationsReport();
  for (int i = 0; i < report.GetRowCount(); ++i)
    names.push_back(static_cast<ButtonRecord*>(report.GetRow(i)->GetRecord())->GetName());
  return names;
}

// The failed assertion leaves just this helper; the calling script goes on with its old selection.
void SelectGroup(Obs& dialog, const char* name) {
  CXTPReportControl& report = dialog.GetGroupsReport();
  CXTPReportRow* row = report.FindRow(Group(dialog, name));
  ASSERT_NE(row, nullptr) << name;
  report.ClickRow(row);
}

// Queues the answer to one name question. Several calls in a row answer successive questions in
// the order of the calls, which is how tests script a refused name followed by a valid one. The
// text is read when the question opens, so the pointer has to stay valid until then, as string
// literals do.
void AnswerName(ui::test::Driver& driver, const char* name) {
  driver.ScriptModal(OvFrameworkIds::kInputDialog, [&driver, name](CDialog& d) {
    driver.ReplaceText(d, OvInputDialog::kEditId, name);
    driver.Click(d, IDOK);
  });
}

void CancelName(ui::test::Driver& driver) {
  driver.ScriptModal(OvFrameworkIds::kInputDialog, [&driver](CDialog& d) { driver.Click(d, IDCANCEL); });
}

// Opens the advanced dialog through the group specification dialog on
// setting and runs script in it; the result of the specification dialog.
INT_PTR RunAdvanced(ui::test::Driver& driver, GroupBySettings& setting, const std::function<void(Obs&)>& script) {
  // Declared before the dialog that is built from it, so it outlives that dialog.
  const auto columns = Columns();
  OzmiraVariableSelection selection(&setting, columns);
  driver.ScriptModal(OzmiraVariableSelection::kTemplateId, [&](CDialog& d) {
    // Registered before the click on the advanced button, because the click opens the inner dialog
    // and returns after it has closed. The cast to a reference throws if a different dialog
    // appears under this template.
    driver.ScriptModal(Obs::kTemplateId, [&](CDialog& advanced) { script(dynamic_cast<Obs&>(advanced)); });
    driver.Click(d, OzmiraVariableSelection::kAdvancedId);
    // OK in the advanced dialog has already ended this one; after Cancel it is still open and has
    // to be closed here.
    if (!d.IsEnded()) driver.Click(d, IDCANCEL);
  });
  return selection.DoModal();
}

// Both patterns match 12, so the order of the groups decides who gets it: with A first, *1* takes
// 1, 10, 12 and 21 and nothing is left for *12*.
GroupBySettings TwoPatterns() {
  GroupBySettings setting;
  setting.column = "Sample";
  setting.groups = {{"A", {"*1*"}}, {"B", {"*12*"}}};
  return setting;
}

// An identifier belongs to the first group with a matching pattern. Moving B ahead of A hands it
// 12, and A keeps 1, 10 and 21.
TEST(OzmiraObsSelectionDialogTest, TheOrderOfTheGroupsIsTheirPriority) {
  ui::test::Driver driver;
  GroupBySettings setting = TwoPatterns();
  const INT_PTR result = RunAdvanced(driver, setting, [&](Obs& dialog) {
    EXPECT_EQ((std::vector<CString>{"A", "B", "New Group..."}), Groups(dialog));
    EXPECT_EQ((std::vector<CString>{"1", "10", "12", "21"}), Under(dialog, "A", "*1*"));
    EXPECT_TRUE(Under(dialog, "B", "*12*").empty());
    EXPECT_EQ((std::vector<CString>{"2", "3"}), Ungrouped(dialog)) << "in natural order";
    SelectGroup(dialog, "B");
    driver.Click(dialog, Obs::kIncId);
    EXPECT_EQ((std::vector<CString>{"B", "A", "New Group..."}), Groups(dialog));
    EXPECT_EQ((std::vector<CString>{"12"}), Under(dialog, "B", "*12*"));
    EXPECT_EQ((std::vector<CString>{"1", "10", "21"}), Under(dialog, "A", "*1*"));
    // Size counts observations and not identifiers: 12 stands for a single one, while A adds up 1
    // for "1", 2 for "10" and 1 for "21".
    EXPECT_EQ(1, Group(dialog, "B")->GetSize());
    EXPECT_EQ(4, Group(dialog, "A")->GetSize()) << "1 + 2 + 1 observations";
    driver.Click(dialog, IDOK);
  });
  EXPECT_EQ(IDOK, result) << "the specification dialog closes with the advanced one";
  // The new order is what gets stored, since it carries the priority; the "New Group..." entry is
  // not written.
  ASSERT_EQ(2u, setting.groups.size());
  EXPECT_EQ(CString("B"), setting.groups[0].name);
  EXPECT_EQ((std::vector<CString>{"*12*"}), setting.groups[0].matches);
  EXPECT_EQ(CString("A"), setting.groups[1].name);
  EXPECT_TRUE(setting.defaultGroup.IsEmpty());
}

// Text without a star is wrapped, so "3" becomes "*3*", while "2*" has a star and is kept as
// typed. A new pattern goes to the front of its group.
TEST(OzmiraObsSelectionDialogTest, PatternsAreWrappedInStarsAndNeverDuplicated) {
  ui::test::Driver driver;
  GroupBySettings setting = TwoPatterns();
  RunAdvanced(driver, setting, [&](Obs& dialog) {
    SelectGroup(dialog, "B");
    driver.ReplaceText(dialog, Obs::kPatternId, "3");
    driver.Click(dialog, Obs::kAddId);
    EXPECT_EQ((std::vector<CString>{"*3*", "*12*"}), Under(dialog, "B", nullptr));
    EXPECT_EQ((std::vector<CString>{"3"}), Under(dialog, "B", "*3*"));
    driver.ReplaceText(dialog, Obs::kPatternId, "2?");
    driver.Click(dialog, Obs::kAddId);
    EXPECT_EQ(CString("*2?*"), Under(dialog, "B", nullptr).front()) << "a question mark alone still wraps";
    driver.ReplaceText(dialog, Obs::kPatternId, "2*");
    driver.Click(dialog, Obs::kAddId);
    EXPECT_EQ(CString("2*"), Under(dialog, "B", nullptr).front());
    // The same pattern again, in another group: nothing, and the group made
    // for it goes again.
    SelectGroup(dialog, "New Group...");
    AnswerName(driver, "C");
    driver.ReplaceText(dialog, Obs::kPatternId, "*1*");
    driver.Click(dialog, Obs::kAddId);
    EXPECT_EQ((std::vector<CString>{"A", "B", "New Group..."}), Groups(dialog));
    driver.Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(TwoPatterns(), setting) << "Cancel writes nothing";
}

TEST(OzmiraObsSelectionDialogTest, DroppedIdentifiersMoveTogether) {
  ui::test::Driver driver;
  GroupBySettings setting = TwoPatterns();
  RunAdvanced(driver, setting, [&](Obs& dialog) {
    // These records are made here and belong to no report, so the dialog has to go by the name and
    // kind they carry and not by their identity.
    const ButtonRecord two("2", 3, kUngroupedRecord), three("3", 1, kUngroupedRecord);
    CXTPReportRow* target = dialog.GetGroupsReport().FindRow(Group(dialog, "B"));
    dialog.OnDropOnGroups({&two, &three}, target);
    // Dropped identifiers line up behind the existing pattern, unlike typed patterns, which go to
    // the front.
    EXPECT_EQ((std::vector<CString>{"*12*", "2", "3"}), Under(dialog, "B", nullptr));
    EXPECT_TRUE(Ungrouped(dialog).empty());
    // "2" brings 3 observations and "3" brings 1; *12* adds nothing because A comes first and
    // holds 12.
    EXPECT_EQ(4, Group(dialog, "B")->GetSize());
    // Dropped back, a member leaves its group; a pattern dropped on another
    // group moves there.
    const ButtonRecord member("2", 3, kMemberRecord), pattern("*12*", 0, kPatternRecord);
    dialog.OnDropOnObservations({&member});
    EXPECT_EQ((std::vector<CString>{"2"}), Ungrouped(dialog));
    dialog.OnDropOnGroups({&pattern}, dialog.GetGroupsReport().FindRow(Group(dialog, "A")));
    EXPECT_EQ((std::vector<CString>{"*12*", "*1*"}), Under(dialog, "A", nullptr));
    // A drop on "New Group..." whose name question is cancelled changes nothing.
    CancelName(driver);
    const ButtonRecord again("2", 3, kUngroupedRecord);
    dialog.OnDropOnGroups({&again}, dialog.GetGroupsReport().FindRow(Group(dialog, "New Group...")));
    EXPECT_EQ((std::vector<CString>{"2"}), Ungrouped(dialog));
    EXPECT_EQ((std::vector<CString>{"A", "B", "New Group..."}), Groups(dialog));
    driver.Click(dialog, IDOK);
  });
  ASSERT_EQ(2u, setting.groups.size());
  // The moved pattern stands in front of A's own one, and B is left with the identifier that was
  // neither dragged back nor moved.
  EXPECT_EQ((std::vector<CString>{"*12*", "*1*"}), setting.groups[0].matches);
  EXPECT_EQ((std::vector<CString>{"3"}), setting.groups[1].matches) << "members are stored as plain texts";
}

// The same moves made through the reports' own drag and drop, as the
// mouse makes them: the selected rows are dragged, the Groups report
// selects the group the drag passes over, and the drop lands on a row.
TEST(OzmiraObsSelectionDialogTest, RowsDraggedBetweenTheReportsMoveWhatTheyStandFor) {
  ui::test::Driver driver;
  GroupBySettings setting = TwoPatterns();
  RunAdvanced(driver, setting, [&](Obs& dialog) {
    CXTPReportControl& observations = dialog.GetObservationsReport();
    CXTPReportControl& groups = dialog.GetGroupsReport();
    ASSERT_EQ((std::vector<CString>{"2", "3"}), Ungrouped(dialog));
    observations.ClickRow(observations.GetRow(0));
    // The control key adds the second row to the selection, so both identifiers travel in one
    // drag.
    observations.ClickRow(observations.GetRow(1), MK_CONTROL);
    ASSERT_TRUE(observations.BeginDragRecords());
    CXTPReportRow* pattern = groups.FindRow(Group(dialog, "A")->GetChilds().front());
    ASSERT_NE(pattern, nullptr);
    // The point lies on A's pattern row, yet the selection is expected on A itself, because a drag
    // aims at a whole group.
    groups.DragRecordsOver(observations, groups.GetItemRect(pattern, 0).CenterPoint());
    ASSERT_EQ(1u, groups.GetSelectedRows().size());
    // The cast gives both sides the same pointer type, so the comparison is about the record
    // itself.
    EXPECT_EQ(static_cast<CXTPReportRecord*>(Group(dialog, "A")), groups.GetSelectedRows().front()->GetRecord());
    CXTPReportRow* b = groups.FindRow(Group(dialog, "B"));
    EXPECT_TRUE(groups.DropRecords(observations, b, groups.GetItemRect(b, 0).CenterPoint()));
    EXPECT_EQ((std::vector<CString>{"*12*", "2", "3"}), Under(dialog, "B", nullptr));
    EXPECT_TRUE(Ungrouped(dialog).empty());
    EXPECT_EQ(4, Group(dialog, "B")->GetSize());
    // A member dragged back to the observations leaves its group.
    CXTPReportRow* member = groups.FindRow(Group(dialog, "B")->GetChilds()[1]);
    ASSERT_NE(member, nullptr);
    groups.ClickRow(member);
    ASSERT_TRUE(groups.BeginDragRecords());
    // No target row is needed here: a member dropped on the observations becomes ungrouped
    // wherever it lands.
    EXPECT_TRUE(observations.DropRecords(groups, nullptr, CPoint(1, 1)));
    EXPECT_EQ((std::vector<CString>{"2"}), Ungrouped(dialog));
    EXPECT_EQ((std::vector<CString>{"*12*", "3"}), Under(dialog, "B", nullptr));
    driver.Click(dialog, IDCANCEL);
  });
}

TEST(OzmiraObsSelectionDialogTest, NewGroupsAskForValidNames) {
  ui::test::Driver driver;
  GroupBySettings setting;
  setting.column = "Sample";
  RunAdvanced(driver, setting, [&](Obs& dialog) {
    dialog.GetObservationsReport().ClickRow(dialog.GetObservationsReport().GetRow(0));
    // Blank text and the name of the "New Group..." entry are each refused with a message, and the
    // question comes back until the third answer is accepted.
    AnswerName(driver, "  ");
    AnswerName(driver, "New Group...");
    AnswerName(driver, "Low");
    driver.Click(dialog, Obs::kMoveToNewGroupId);
    EXPECT_EQ((std::vector<CString>{"Low", "New Group..."}), Groups(dialog));
    EXPECT_EQ((std::vector<CString>{"1"}), Under(dialog, "Low", nullptr));
    dialog.GetObservationsReport().ClickRow(dialog.GetObservationsReport().GetRow(0));
    // Low is taken by now, so this answer raises the third message; cancelling the repeated
    // question leaves the groups as they were.
    AnswerName(driver, "Low");
    CancelName(driver);
    driver.Click(dialog, Obs::kMoveToNewGroupId);
    EXPECT_EQ((std::vector<CString>{"Low", "New Group..."}), Groups(dialog));
    // Enter in the pattern edit adds to "New Group..." each time.
    SelectGroup(dialog, "New Group...");
    CWnd* edit = dialog.GetDlgItem(static_cast<int>(Obs::kPatternId));
    MSG enter;
    enter.hwnd = edit->GetSafeHwnd();
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    for (const char* name : {"Twos", "Threes"}) {
      AnswerName(driver, name);
      // Both names begin with T, so the second letter decides: Twos types 2 and Threes types 3.
      edit->SetWindowText(name[0] == 'T' && name[1] == 'w' ? "2" : "3");
      // A true result means the key was handled here and doesn't go on to press the default
      // button. "New Group..." stays selected afterwards, so the second pass asks for a name
      // again.
      EXPECT_TRUE(dialog.PreTranslateMessage(&enter));
    }
    EXPECT_EQ((std::vector<CString>{"Low", "Twos", "Threes", "New Group..."}), Groups(dialog));
    CString left;
    edit->GetWindowText(left);
    EXPECT_TRUE(left.IsEmpty());
    driver.Click(dialog, IDOK);
  });
  std::vector<std::string> texts;
  for (const auto& box : driver.MessageBoxes()) texts.push_back(box.text);
  EXPECT_EQ((std::vector<std::string>{"Invalid group name", "Invalid group name",
                                      "A group name with the same name already exists. Please provide another name."}),
            texts);
  ASSERT_EQ(3u, setting.groups.size());
  // Index 1 is Twos, after Low; its typed 2 was wrapped like text added with the button.
  EXPECT_EQ((std::vector<CString>{"*2*"}), setting.groups[1].matches);
}

TEST(OzmiraObsSelectionDialogTest, TheRemainingObservationsGoToOneGroupOrTheirOwn) {
  struct Case {
    int line;
    int x;
    const char* name;  // answer of the name question, null for none
    const char* stored;
  };
  const Case cases[] = {{2, 10, nullptr, "Default"}, {2, 100, "Rest", "Rest"}, {1, 10, nullptr, ""}};
  for (const Case& c : cases) {
    ui::test::Driver driver;
    GroupBySettings setting = TwoPatterns();
    setting.defaultGroup = "Old";
    RunAdvanced(driver, setting, [&](Obs& dialog) {
      // The setting holds the default group "Old", so the dialog opens with the one-group choice.
      EXPECT_EQ(1, dialog.GetRemainingChoice());
      if (c.name) AnswerName(driver, c.name);
      CXTPReportControl& report = dialog.GetGroupsReport();
      ASSERT_FALSE(report.GetFooterRows().empty());
      const CRect rect = report.GetItemRect(report.GetFooterRows().front(), 0);
      MSG press;
      press.hwnd = report.GetSafeHwnd();
      press.message = WM_LBUTTONDOWN;
      const int x = rect.left + c.x, y = rect.top + 16 * c.line + 4;
      // Mouse messages carry y in the high 16 bits and x in the low 16, so x is masked to keep it
      // out of y's half.
      press.lParam = static_cast<LPARAM>((y << 16) | (x & 0xFFFF));
      if (c.line == 2 && !c.name) {
        // "One Group" without asking keeps the old name; clear it first.
        CancelName(driver);
        MSG rename = press;
        rename.lParam = static_cast<LPARAM>((y << 16) | ((rect.left + 100) & 0xFFFF));
        // Cancelling the name question empties the name, so the press on the choice that follows
        // has to supply "Default".
        EXPECT_TRUE(dialog.PreTranslateMessage(&rename));
        EXPECT_TRUE(dialog.GetDefaultGroupName().IsEmpty());
      }
      EXPECT_TRUE(dialog.PreTranslateMessage(&press));
      driver.Click(dialog, IDOK);
    });
    EXPECT_EQ(CString(c.stored), setting.defaultGroup) << c.line << " " << c.x;
  }
}

// The edit call reports true even when the name is refused, so the tests read the group names back
// to see the outcome.
TEST(OzmiraObsSelectionDialogTest, NamesEditedInPlaceStayUnique) {
  ui::test::Driver driver;
  GroupBySettings setting = TwoPatterns();
  RunAdvanced(driver, setting, [&](Obs& dialog) {
    CXTPReportControl& report = dialog.GetGroupsReport();
    EXPECT_TRUE(report.EditItem(report.FindRow(Group(dialog, "B")), 0, "a"));
    EXPECT_EQ((std::vector<CString>{"A", "B", "New Group..."}), Groups(dialog)) << "case is ignored";
    // Editing the "New Group..." entry creates a group ahead of it, and the entry itself stays
    // last.
    EXPECT_TRUE(report.EditItem(report.FindRow(Group(dialog, "New Group...")), 0, "C"));
    EXPECT_EQ((std::vector<CString>{"A", "B", "C", "New Group..."}), Groups(dialog));
    // Renaming B's pattern to one that claims more re-applies the patterns.
    CXTPReportRecord* pattern = Group(dialog, "B")->GetChilds().front();
    EXPECT_TRUE(report.EditItem(report.FindRow(pattern), 0, "*2*"));
    EXPECT_EQ((std::vector<CString>{"2"}), Under(dialog, "B", "*2*")) << "12 and 21 stay with A, before B";
    driver.Click(dialog, IDCANCEL);
  });
}

// With start 0 and length 1, identifiers are cut to their first character and their counts are
// merged: 1, 10 and 12 give "1" with 1 + 2 + 1 = 4, and 2 and 21 give "2" with 3 + 1 = 4. The
// dialogs are scripted by hand here because the test needs the specification dialog itself, before
// and after the advanced one.
TEST(OzmiraObsSelectionDialogTest, TheTableUsesTheSubstringAndCancelReturnsToTheSpecification) {
  ui::test::Driver driver;
  const auto columns = Columns();
  GroupBySettings setting;
  setting.column = "Sample";
  setting.start = 0;
  setting.length = 1;
  OzmiraVariableSelection selection(&setting, columns);
  // Shows that the inner script ran; without it, the checks inside that script could be skipped
  // unnoticed.
  bool advancedRan = false;
  driver.ScriptModal(OzmiraVariableSelection::kTemplateId, [&](CDialog& d) {
    const auto table = selection.BuildIdentifierTable();
    EXPECT_EQ((OzmiraVariableSelection::IdentifierTable{{"1", 4}, {"2", 4}, {"3", 1}}), table);
    driver.ScriptModal(Obs::kTemplateId, [&](CDialog& advanced) {
      advancedRan = true;
      EXPECT_EQ((std::vector<CString>{"1", "2", "3"}), Ungrouped(dynamic_cast<Obs&>(advanced)));
      driver.Click(advanced, IDCANCEL);
    });
    driver.Click(d, OzmiraVariableSelection::kAdvancedId);
    EXPECT_FALSE(d.IsEnded()) << "Cancel of the advanced dialog returns here";
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, selection.DoModal());
  EXPECT_TRUE(advancedRan);
  EXPECT_EQ(1, setting.length);
}

TEST(OzmiraObsSelectionDialogTest, DraggingOverAMemberAimsAtItsGroupAndEscapeOnlyEmptiesThePattern) {
  ui::test::Driver driver;
  GroupBySettings setting = TwoPatterns();
  const INT_PTR result = RunAdvanced(driver, setting, [&](Obs& dialog) {
    CXTPReportControl& report = dialog.GetGroupsReport();
    CXTPReportRecord* pattern = Group(dialog, "A")->GetChilds().front();
    // The first child of A's pattern is the identifier "1", two levels below the group that should
    // end up selected.
    CXTPReportRow* row = report.FindRow(pattern->GetChilds().front());
    ASSERT_NE(row, nullptr);
    dialog.OnDragOverGroups(report.GetItemRect(row, 0).CenterPoint());
    ASSERT_EQ(1u, report.GetSelectedRows().size());
    EXPECT_EQ(static_cast<CXTPReportRecord*>(Group(dialog, "A")), report.GetSelectedRows().front()->GetRecord());
    CWnd* edit = dialog.GetDlgItem(static_cast<int>(Obs::kPatternId));
    edit->SetWindowText("abc");
    MSG escape;
    escape.hwnd = edit->GetSafeHwnd();
    escape.message = WM_KEYDOWN;
    escape.wParam = VK_ESCAPE;
    // Escape in the pattern edit is consumed while it clears the text; passed on, it would cancel
    // the dialog and lose the user's grouping.
    EXPECT_TRUE(dialog.PreTranslateMessage(&escape));
    CString left;
    edit->GetWindowText(left);
    EXPECT_TRUE(left.IsEmpty());
    EXPECT_FALSE(dialog.IsEnded());
    driver.Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, result);
}

// The placement goes through the application's profile, so an application object with a registry
// key has to exist before the first dialog opens. The folders object is created ahead of it and is
// destroyed after it.
TEST(OzmiraObsSelectionDialogTest, ItsPlacementIsKeptInTheProfile) {
  ScopedShellFolders folders;
  CWinApp app("Ozmira");
  app.SetRegistryKey("OzmiraTest");
  ui::test::Driver driver;
  GroupBySettings setting = TwoPatterns();
  RunAdvanced(driver, setting, [&](Obs& dialog) {
    driver.Resize(dialog, 900, 600);
    // Cancel is enough to store the placement, although it discards changes to the groups.
    driver.Click(dialog, IDCANCEL);
  });
  const CString stored = app.GetProfileString(Obs::kPlacementSection, "WindowRect", "");
  EXPECT_FALSE(stored.IsEmpty());
  int l = 0, t = 0, r = 0, b = 0;
  // The rectangle is stored as left, top, right and bottom separated by commas, so the width is
  // the third number minus the first.
  ASSERT_EQ(4, std::sscanf(stored.GetString(), "%d,%d,%d,%d", &l, &t, &r, &b)) << stored.GetString();
  EXPECT_EQ(900, r - l);
  RunAdvanced(driver, setting, [&](Obs& dialog) {
    CRect rect;
    dialog.GetWindowRect(&rect);
    EXPECT_EQ(900, rect.Width()) << "the next dialog opens where the last one was";
    driver.Click(dialog, IDCANCEL);
  });
}

}  // namespace obsselectiontest
