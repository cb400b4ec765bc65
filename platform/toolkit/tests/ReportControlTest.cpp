/*
 * Drives CXTPReportControl through a headless driver and checks sorting, selection, editing, tree
 * rows, footer painting and drag and drop. The item classes below supply the comparisons that
 * sorting calls, and a paint manager replaces row height and caption drawing for one kind of item.
 * In the fixture tests records are added first, and Populate then builds the rows that the checks
 * read, so a change to records or sort column shows after the next Populate or header click. The
 * drag test builds three reports under one parent window, which stores each drag notification for
 * later comparison.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/toolkit/ReportControl.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"

namespace {

// Digits compare by value, as the program's text items do.
int NumberAwareCompare(const std::string& a, const std::string& b) {
  // Walks both strings in step, with i and j kept apart because equal numbers may have digit runs
  // of different length: "obs 07" and "obs 7" use two digits against one and still match.
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      // strtol stops at the first character that is not a digit, so x and y are the whole runs
      // starting at i and j. For "obs 9" and "obs 10" the four leading characters match, then 9 <
      // 10 gives -1, where a plain character comparison would put '1' before '9'.
      const long x = std::strtol(a.c_str() + i, nullptr, 10), y = std::strtol(b.c_str() + j, nullptr, 10);
      if (x != y) return x < y ? -1 : 1;
      while (i < a.size() && std::isdigit(static_cast<unsigned char>(a[i]))) ++i;
      while (j < b.size() && std::isdigit(static_cast<unsigned char>(b[j]))) ++j;
      // Both runs are already consumed, so the single-character step below must be skipped; it
      // would compare or step past the characters after the numbers.
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
    ++i, ++j;
  }
  // Gives 1 when only a has text left, -1 when only b has, and 0 when both ended together, so a
  // prefix sorts before the longer string.
  return (i < a.size()) - (j < b.size());
}

class NumberText : public CXTPReportRecordItemText {
public:
  using CXTPReportRecordItemText::CXTPReportRecordItemText;
  // Sorting reaches NumberAwareCompare through this override; both captions are taken for the same
  // column so that like is compared with like.
  int Compare(CXTPReportColumn* column, CXTPReportRecordItem* other) override {
    return NumberAwareCompare(GetCaption(column).str(), other->GetCaption(column).str());
  }
};

// A comparison that is no ordering at all: the stand-in must still give
// back every record once.
class Chaotic : public CXTPReportRecordItemText {
public:
  using CXTPReportRecordItemText::CXTPReportRecordItemText;
  // Ignores both items and cycles through 0, 1, -1 as calls goes 1, 2, 3, so the same pair can get
  // a different answer each time it is asked.
  int Compare(CXTPReportColumn*, CXTPReportRecordItem*) override { return (++calls % 3) - 1; }
  // Shared by all instances, so the cycle advances with every comparison whichever item is asked.
  static int calls;
};
int Chaotic::calls = 0;

// A two-way choice drawn as radio buttons by the paint manager below.
class RadioGroup : public CXTPReportRecordItem {
public:
  // The choice is the zero-based index of the marked option, matched against i in DrawItemCaption.
  explicit RadioGroup(int choice) : choice(choice) {}
  int Compare(CXTPReportColumn*, CXTPReportRecordItem* other) override {
    // The cast is unchecked: the other item has to be a RadioGroup too, so a column sorted by this
    // comparison must not mix item kinds.
    return choice - static_cast<RadioGroup*>(other)->choice;
  }
  int choice;
};

class RadioPaintManager : public CXTPReportPaintManager {
public:
  int GetRowHeight(CDC* dc, CXTPReportRow* row) override {
    // The first item alone decides the height. dynamic_cast yields null for any other item type,
    // and such rows keep the base class height.
    return dynamic_cast<RadioGroup*>(row->GetRecord()->GetItem(0)) ? 49 : CXTPReportPaintManager::GetRowHeight(dc, row);
  }
  void DrawItemCaption(CDC* dc, CXTPReportRow* row, CXTPReportRecordItem* item, CXTPReportColumn* column,
                       CRect rect) override {
    auto* radio = dynamic_cast<RadioGroup*>(item);
    // Items that are not radio groups fall through to the normal drawing, so ordinary rows look
    // the same under this manager.
    if (radio == nullptr) return CXTPReportPaintManager::DrawItemCaption(dc, row, item, column, rect);
    for (int i = 0; i < 2; ++i) {
      // Each option gets an 18 pixel line, 22 pixels below the previous one: offsets 4 to 22 for
      // the first and 26 to 44 for the second, which fits the 49 pixels GetRowHeight returns.
      CRect r(rect.left + 4, rect.top + 4 + 22 * i, rect.right, rect.top + 22 + 22 * i);
      dc->DrawText(std::string(radio->choice == i ? "(*) " : "( ) ") + (i == 0 ? "Separate Groups" : "One Group"), &r,
                   0);
    }
  }
};

class ReportControlTest : public ::testing::Test {
protected:
  // The report fills its host, and the 300 pixel width comes back in the footer rectangle expected
  // further down.
  void SetUp() override {
    host.CreateEx(0, "Host", "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 0);
    report.Create(WS_VISIBLE, CRect(0, 0, 300, 400), &host, 1024);
    report.AddColumn(new CXTPReportColumn(0, "Group", 45));
    report.AddColumn(new CXTPReportColumn(1, "Size", 10));
  }
  // Appends a record with the name in column 0 and the number in column 1. It doesn't populate, so
  // a test can add many records and build the rows once.
  CXTPReportRecord* Add(const std::string& name, double size) {
    auto* record = new CXTPReportRecord;
    record->AddItem(new NumberText(name.c_str()));
    record->AddItem(new CXTPReportRecordItemNumber(size));
    return report.AddRecord(record);
  }
  // Members are destroyed in reverse order, so the report goes before its parent window and the
  // driver outlives both. Keep this declaration order.
  ui::test::Driver driver;
  CWnd host;
  CXTPReportControl report;
};

TEST_F(ReportControlTest, ThousandRecordsSortStablyByNumberAwareText) {
  // 1,000 records with 50 distinct keys "obs 1" .. "obs 50"; the size
  // column holds the insertion position.
  for (int i = 0; i < 1000; ++i) Add("obs " + std::to_string((i * 37) % 50 + 1), i);
  report.Populate();
  ASSERT_TRUE(report.ClickHeader(0));
  ASSERT_EQ(report.GetRowCount(), 1000);
  for (int i = 1; i < 1000; ++i) {
    CXTPReportRecord* a = report.GetRow(i - 1)->GetRecord();
    CXTPReportRecord* b = report.GetRow(i)->GetRecord();
    const int c = NumberAwareCompare(a->GetItem(0)->GetCaption(nullptr).str(), b->GetItem(0)->GetCaption(nullptr).str());
    ASSERT_LE(c, 0) << i;
    // Equal keys must keep rising insertion positions, which is what makes the sort stable; the
    // strict comparison also catches a record that appears twice in a row.
    if (c == 0) {
      ASSERT_LT(static_cast<CXTPReportRecordItemNumber*>(a->GetItem(1))->GetValue(),
                static_cast<CXTPReportRecordItemNumber*>(b->GetItem(1))->GetValue())
          << i;
    }
  }
  // "obs 9" before "obs 10": numbers by value.
  EXPECT_EQ(report.GetRow(0)->GetRecord()->GetItem(0)->GetCaption(nullptr), CString("obs 1"));
  // With 20 records to a key, key k starts at row 20 * (k - 1), so 9 starts at row 160 and 10 at
  // row 180.
  EXPECT_EQ(report.GetRow(20 * 8)->GetRecord()->GetItem(0)->GetCaption(nullptr), CString("obs 9"));
  EXPECT_EQ(report.GetRow(20 * 9)->GetRecord()->GetItem(0)->GetCaption(nullptr), CString("obs 10"));
  // A second click sorts decreasing; equal keys still keep their order.
  ASSERT_TRUE(report.ClickHeader(0));
  EXPECT_EQ(report.GetRow(0)->GetRecord()->GetItem(0)->GetCaption(nullptr), CString("obs 50"));
  // Rows 0 and 1 both hold key 50. Reversing the increasing result would put the later insertion
  // first, so this tells a stable decreasing sort from a mere reversal.
  EXPECT_LT(static_cast<CXTPReportRecordItemNumber*>(report.GetRow(0)->GetRecord()->GetItem(1))->GetValue(),
            static_cast<CXTPReportRecordItemNumber*>(report.GetRow(1)->GetRecord()->GetItem(1))->GetValue());
}

TEST_F(ReportControlTest, BrokenComparisonStillKeepsEveryRecordOnce) {
  std::vector<CXTPReportRecord*> records;
  for (int i = 0; i < 257; ++i) {
    auto* record = new CXTPReportRecord;
    // One item is enough here, since only column 0 is sorted; the caption plays no part in
    // Chaotic's comparison.
    record->AddItem(new Chaotic("x"));
    records.push_back(report.AddRecord(record));
  }
  // Sets the sort column directly instead of clicking the header, so the sorting happens as part
  // of Populate.
  report.GetColumns()->SetSortColumn(report.GetColumns()->GetAt(0), TRUE);
  report.Populate();
  ASSERT_EQ(report.GetRowCount(), 257);
  std::vector<CXTPReportRecord*> seen;
  for (int i = 0; i < 257; ++i) seen.push_back(report.GetRow(i)->GetRecord());
  // The row order is unpredictable, so both lists are ordered by pointer before comparing. A lost
  // record or one returned twice then shows up as a difference, even though the count is right.
  std::sort(seen.begin(), seen.end());
  std::sort(records.begin(), records.end());
  EXPECT_EQ(seen, records);
}

TEST_F(ReportControlTest, RadioChoiceSelectionAndFocusSurviveResorting) {
  report.SetPaintManager(new RadioPaintManager);
  // Added in the order b, a so that sorting has to swap the two rows.
  Add("b", 2);
  Add("a", 1);
  auto* footer = new CXTPReportRecord;
  // AddItem hands back the item it was given, and the pointer is kept to read the choice after the
  // sort.
  auto* radio = static_cast<RadioGroup*>(footer->AddItem(new RadioGroup(1)));
  footer->AddItem(new CXTPReportRecordItemText(""));
  report.GetFooterRecords()->Add(footer);
  report.ShowFooterRows(TRUE);
  report.Populate();
  // Nothing is sorted yet, so row 0 is the first record added. The record is remembered because
  // row positions change with sorting.
  CXTPReportRecord* b = report.GetRow(0)->GetRecord();
  report.ClickRow(report.GetRow(0));
  ASSERT_TRUE(report.ClickHeader(0));
  EXPECT_EQ(report.GetRow(1)->GetRecord(), b);
  // Selection and focus must follow the record from row 0 to row 1 and not stay with the row
  // index.
  EXPECT_TRUE(report.GetRow(1)->IsSelected());
  EXPECT_TRUE(report.GetRow(1)->IsFocused());
  EXPECT_EQ(radio->choice, 1);
  ASSERT_EQ(report.GetFooterRows().size(), 1u);
  CXTPReportRow* footerRow = report.GetFooterRows()[0];
  // The header strip, two standard rows, then the footer at 49 pixels.
  EXPECT_EQ(footerRow->GetRect(), CRect(0, 20 + 2 * 18, 300, 20 + 2 * 18 + 49));
  ui::DcRecording recording;
  CBitmap bitmap;
  // Painting goes to a memory bitmap of the report's size, and the recording has to be attached
  // before PaintTree to receive its drawing calls.
  bitmap.CreateBitmap(300, 400, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  dc.SetRecording(&recording);
  report.PaintTree(dc);
  dc.DeleteDC();
  bool drawn = false;
  for (const std::string& call : recording.calls)
    if (call.find("\"(*) One Group\"") != std::string::npos) drawn = call.find(",82,") != std::string::npos;
  EXPECT_TRUE(drawn);  // second option: footer top 56 + 4 + 22
}

TEST_F(ReportControlTest, CheckboxesConstraintsAndEditing) {
  CXTPReportRecord* r = Add("a", 1);
  r->GetItem(0)->HasCheckbox(TRUE);
  CXTPReportRecordItemEditOptions* options = r->GetItem(1)->GetEditOptions(nullptr);
  // The entry pairs the text the user sees with a numeric value; -1 goes through the unsigned
  // DWORD_PTR, hence the cast.
  options->GetConstraints()->AddConstraint("Last component", static_cast<DWORD_PTR>(-1));
  options->GetConstraints()->AddConstraint("1", 1);
  // Limits typed text to the listed entries, which is why EditItem refuses "7" below even after
  // editing is allowed.
  options->m_bConstraintEdit = TRUE;
  report.Populate();
  CXTPReportRow* row = report.GetRow(0);
  EXPECT_FALSE(report.ChooseConstraint(row, 1, 0));  // editing not allowed yet
  report.AllowEdit(TRUE);
  EXPECT_TRUE(report.ChooseConstraint(row, 1, 0));
  // The cell started as the number 1, yet choosing an entry makes it show that entry's text.
  EXPECT_EQ(r->GetItem(1)->GetCaption(nullptr), CString("Last component"));
  // Only indexes 0 and 1 exist, so 5 is refused rather than clamped.
  EXPECT_FALSE(report.ChooseConstraint(row, 1, 5));
  EXPECT_FALSE(report.EditItem(row, 1, "7"));  // not one of the entries
  EXPECT_TRUE(report.ClickCheckbox(row, 0));
  EXPECT_TRUE(r->GetItem(0)->IsChecked());
  // The record's own flag overrides the report's AllowEdit. Item 0 has no constraints, so both
  // refusals below can only come from this flag.
  r->SetEditable(FALSE);
  EXPECT_FALSE(report.ClickCheckbox(row, 0));
  EXPECT_FALSE(report.EditItem(row, 0, "z"));
}

TEST_F(ReportControlTest, ChildrenShowAsTreeAndHeaderRecordsStayOutOfSorting) {
  CXTPReportRecord* group = Add("Group 2", 0);
  auto* child = new CXTPReportRecord;
  child->AddItem(new NumberText("member"));
  group->AddChild(child);
  Add("Group 1", 0);
  auto* header = new CXTPReportRecord;
  header->AddItem(new NumberText("zzz"));
  report.GetHeaderRecords()->Add(header);
  // Sorting applies to the top level: "Group 1" moves ahead of "Group 2", and the child stays
  // directly under its parent.
  report.GetColumns()->SetSortColumn(report.GetColumns()->GetAt(0), TRUE);
  report.Populate();
  // Two groups and one child; the header record is counted in GetHeaderRows instead.
  ASSERT_EQ(report.GetRowCount(), 3);
  EXPECT_EQ(report.GetRow(0)->GetRecord()->GetItem(0)->GetCaption(nullptr), CString("Group 1"));
  EXPECT_EQ(report.GetRow(2)->GetRecord(), child);
  EXPECT_EQ(report.GetRow(2)->GetTreeDepth(), 1);
  EXPECT_EQ(report.GetHeaderRows().size(), 1u);
  // Collapsing hides the child only once Populate rebuilds the rows, leaving the two groups.
  group->SetExpanded(FALSE);
  report.Populate();
  EXPECT_EQ(report.GetRowCount(), 2);
}



// The parent of reports that exchange records by drag and drop: what each
// drag notification carried.
class DropHost : public CWnd {
public:
  // A copy of one notification. The record list is copied by value so that it stays readable after
  // the notification's own structure is gone.
  struct Heard {
    UINT code = 0;
    UINT_PTR from = 0;
    std::vector<CXTPReportRecord*> records;
    CXTPReportRow* target = nullptr;
    CXTPReportRecord* targetRecord = nullptr;
    CPoint point;
  };
  std::vector<Heard> heard;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // Both drag codes share one structure, so lParam may be read as XTP_NM_REPORTDRAGDROP only
      // after this check.
      if (header->code == XTP_NM_REPORT_DROP || header->code == XTP_NM_REPORT_DRAGOVER) {
        auto* drop = reinterpret_cast<XTP_NM_REPORTDRAGDROP*>(lParam);
        heard.push_back({header->code, header->idFrom, *drop->pRecords, drop->pTargetRow, drop->pTargetRecord, drop->pt});
        // Answers the notification itself with a nonzero result; all other messages go on to CWnd.
        return -1;
      }
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(ReportDragDropTest, ADragCarriesTheRowsSelectedWhenItBeganToTheReportItDropsOn) {
  ui::test::Driver driver;
  DropHost host;
  host.CreateEx(0, "Host", "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0);
  CXTPReportControl left, right, other;
  // The ids 1, 2 and 3 come back as idFrom and tell which report sent a notification.
  left.Create(WS_VISIBLE, CRect(0, 0, 200, 400), &host, 1);
  right.Create(WS_VISIBLE, CRect(200, 0, 400, 400), &host, 2);
  other.Create(WS_VISIBLE, CRect(400, 0, 600, 400), &host, 3);
  std::vector<CXTPReportRecord*> records;
  for (CXTPReportControl* report : {&left, &right, &other}) {
    report->AddColumn(new CXTPReportColumn(0, "Name", 45));
    for (const char* name : {"a", "b", "c"}) {
      auto* record = new CXTPReportRecord;
      record->AddItem(new CXTPReportRecordItemText(name));
      report->AddRecord(record);
      // Only the source report's records are needed later, to compare with what the drags carried.
      if (report == &left) records.push_back(record);
    }
    report->Populate();
  }
  left.EnableDragDrop("Items", xtpReportAllowDrag | xtpReportAllowDrop);
  right.EnableDragDrop("Items", xtpReportAllowDrop);
  other.EnableDragDrop("Other", xtpReportAllowDrag | xtpReportAllowDrop);

  // Nothing selected, or a report that only takes drops: no drag.
  EXPECT_FALSE(left.BeginDragRecords());
  // A row is selected here, so the refusal that follows comes from the missing xtpReportAllowDrag
  // and not from an empty selection.
  right.SelectRow(right.GetRow(0), false);
  EXPECT_FALSE(right.BeginDragRecords());

  left.SelectRow(left.GetRow(0), false);
  // The second argument extends the selection instead of replacing it, giving rows 0 and 2 with a
  // gap between them.
  left.SelectRow(left.GetRow(2), true);
  ASSERT_TRUE(left.BeginDragRecords());
  const CPoint overB = right.GetItemRect(right.GetRow(1), 0).CenterPoint();
  EXPECT_EQ(right.GetRow(1), right.HitTestRow(overB));
  right.DragRecordsOver(left, overB);
  // A parent that selects rows as the drag passes changes nothing the
  // drag carries.
  left.ClearSelection();
  EXPECT_TRUE(right.DropRecords(left, right.GetRow(1), overB));
  ASSERT_EQ(2u, host.heard.size());
  const std::vector<CXTPReportRecord*> carried{records[0], records[2]};
  EXPECT_EQ(XTP_NM_REPORT_DRAGOVER, host.heard[0].code);
  // The sender is the report under the pointer, id 2, not the one the drag started from.
  EXPECT_EQ(2u, host.heard[0].from);
  EXPECT_EQ(carried, host.heard[0].records);
  EXPECT_EQ(right.GetRow(1), host.heard[0].target);
  EXPECT_EQ(XTP_NM_REPORT_DROP, host.heard[1].code);
  EXPECT_EQ(carried, host.heard[1].records);
  EXPECT_EQ(right.GetRow(1)->GetRecord(), host.heard[1].targetRecord);
  EXPECT_EQ(overB, host.heard[1].point);

  // The drop ended the drag; another format takes nothing; below the last
  // row the target is none.
  EXPECT_FALSE(right.DropRecords(left, nullptr, CPoint(1, 399)));
  left.SelectRow(left.GetRow(1), false);
  ASSERT_TRUE(left.BeginDragRecords());
  EXPECT_FALSE(other.DropRecords(left, nullptr, CPoint(1, 399)));
  ASSERT_TRUE(left.BeginDragRecords());
  EXPECT_EQ(nullptr, right.HitTestRow(CPoint(1, 399)));
  EXPECT_TRUE(right.DropRecords(left, nullptr, CPoint(1, 399)));
  // Two notifications came from the first drag and one from the accepted drop just above, so the
  // refused drops told the parent nothing.
  ASSERT_EQ(3u, host.heard.size());
  EXPECT_EQ(nullptr, host.heard[2].target);
  EXPECT_EQ(std::vector<CXTPReportRecord*>{records[1]}, host.heard[2].records);
  // Clearing the report drops what a drag held of it.
  ASSERT_TRUE(left.BeginDragRecords());
  // The drag holds plain record pointers, so it must be emptied together with the records it
  // refers to.
  left.ResetContent();
  EXPECT_TRUE(left.GetDragRecords().empty());
  EXPECT_FALSE(right.DropRecords(left, nullptr, CPoint(1, 399)));
}

}  // namespace
