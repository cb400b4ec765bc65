// The list control's model: columns, items, selection, check bits, sorting,
// and the notifications each change sends, as the parent logs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/CImageList.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "platform/window/UiContext.h"
#include "platform/window/headless/Driver.h"

namespace {

// ListParent logs just the notifications carrying this id. Second lists in a test take kIdList +
// 1, so what they send stays out of the log. The number also shows up as the leading 500 in the
// offers that ListEditInPlace expects.
constexpr UINT kIdList = 500;

// A code without a case becomes "other" instead of being dropped, so an unexpected notification
// still breaks an exact comparison of the log.
const char* ListNotifyName(UINT code) {
  switch (code) {
    case LVN_ITEMCHANGING: return "changing";
    case LVN_ITEMCHANGED: return "changed";
    case LVN_INSERTITEM: return "insert";
    case LVN_DELETEITEM: return "delete";
    case LVN_DELETEALLITEMS: return "deleteall";
    case LVN_COLUMNCLICK: return "columnclick";
    case LVN_KEYDOWN: return "keydown";
    case LVN_ITEMACTIVATE: return "activate";
    case NM_CLICK: return "click";
    case NM_DBLCLK: return "dblclk";
    default: return "other";
  }
}

// Logs every notification of the list; refuses changes of a chosen item.
class ListParent : public CWnd {
public:
  // One line per notification, in order of arrival. Tests compare it whole, so setup that notifies
  // has to be cleared out first, as Fill does.
  std::vector<std::string> log;
  // Row whose LVN_ITEMCHANGING is answered with TRUE, which vetoes the change; -1 matches no row.
  int refuseItem = -1;
  // Answer to LVN_DELETEALLITEMS. TRUE suppresses the LVN_DELETEITEM that would otherwise follow
  // for each row.
  BOOL deleteAllAnswer = FALSE;

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->idFrom != kIdList) return CWnd::OnNotify(wParam, lParam, result);
    // The cast happens before the code is known. LVN_KEYDOWN carries a different structure without
    // iItem, which is why the last branch below leaves that code out and logs its bare name.
    auto* nm = reinterpret_cast<NMLISTVIEW*>(lParam);
    std::string line = ListNotifyName(hdr->code);
    if (hdr->code == LVN_ITEMCHANGING || hdr->code == LVN_ITEMCHANGED) {
      char states[64];
      // Old and new state in hex: " 1 0000>0002" is row 1 gaining LVIS_SELECTED. 0001 is
      // LVIS_FOCUSED, and the top digit is the state image, 1 for an unchecked box and 2 for a
      // checked one.
      std::snprintf(states, sizeof states, " %d %04X>%04X", nm->iItem, nm->uOldState, nm->uNewState);
      line += (nm->uChanged & LVIF_STATE) ? states : " " + std::to_string(nm->iItem) + " text";
      // The veto is tied to the "changing" code because LVN_ITEMCHANGED reports a change already
      // made. A refused change therefore leaves a "refused" line with no "changed" line after it.
      if (hdr->code == LVN_ITEMCHANGING && nm->iItem == refuseItem) {
        *result = TRUE;
        line += " refused";
      }
    } else if (hdr->code == LVN_COLUMNCLICK) {
      line += " " + std::to_string(nm->iSubItem);
    } else if (hdr->code == LVN_DELETEALLITEMS) {
      *result = deleteAllAnswer;
    } else if (hdr->code != LVN_KEYDOWN) {
      line += " " + std::to_string(nm->iItem);
    }
    log.push_back(line);
    return TRUE;
  }
};

// Gives each test a report list with two columns, 100 and 80 pixels wide; the header test depends
// on these widths. The driver is declared first, so it is constructed before the windows and
// destroyed after them.
class ListCtrlTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, kIdList));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "Value", LVCFMT_RIGHT, 80);
  }
  // Appends rows and stores each value twice: as the text of column 1 and as the item data, which
  // is what SortItems hands to its comparison and what FindItem searches by LVFI_PARAM. The log is
  // cleared last, so a test sees nothing of the filling.
  void Fill(const std::vector<std::pair<const char*, int>>& rows) {
    for (const auto& [name, value] : rows) {
      const int i = list.InsertItem(list.GetItemCount(), name);
      list.SetItemText(i, 1, std::to_string(value).c_str());
      list.SetItemData(i, static_cast<DWORD_PTR>(value));
    }
    parent.log.clear();
  }
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemText(i, column).str());
    return out;
  }

  ui::test::Driver driver;
  ListParent parent;
  CListCtrl list;
};

// Compares item data and returns a negative, zero or positive order. The third argument is
// whatever the caller gave SortItems. Negating the order turns -1 into 1 but leaves 0 as 0, so
// rows with equal data compare equal in both directions.
int CALLBACK_ByData(LPARAM a, LPARAM b, LPARAM descending) {
  const int order = a < b ? -1 : a > b ? 1 : 0;
  return descending ? -order : order;
}

TEST_F(ListCtrlTest, SortingMovesWholeRowsAndKeepsEqualRowsInOrder) {
  Fill({{"d", 4}, {"b", 2}, {"a2", 1}, {"c", 3}, {"a1", 1}});
  list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  ASSERT_TRUE(list.SortItems(&CALLBACK_ByData, 0));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"a2", "a1", "b", "c", "d"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "1", "2", "3", "4"}));
  // The selection moved with its row.
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 3);
  // Descending is not the ascending result reversed: a2 and a1 both hold 1 and compare equal, so
  // a2 stays ahead of a1 while the other rows turn round.
  ASSERT_TRUE(list.SortItems(&CALLBACK_ByData, 1));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"d", "c", "b", "a2", "a1"}));
  // SortItemsEx compares by position before the sort: here by name text.
  struct ByName {
    // Here a and b are row positions, not item data, and the list itself arrives through the third
    // argument. With the rows standing as d, c, b, a2, a1, the call for positions 3 and 4 compares
    // "a2" with "a1". It reads the texts in the middle of the sort, so the list must not move rows
    // until the comparing is done.
    static int Compare(LPARAM a, LPARAM b, LPARAM self) {
      auto* l = reinterpret_cast<CListCtrl*>(self);
      return l->GetItemText(static_cast<int>(a), 0).Compare(l->GetItemText(static_cast<int>(b), 0));
    }
  };
  ASSERT_TRUE(list.SortItemsEx(&ByName::Compare, reinterpret_cast<DWORD_PTR>(&list)));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"a1", "a2", "b", "c", "d"}));
  // A null comparison is turned down with FALSE.
  EXPECT_FALSE(list.SortItems(nullptr, 0));
}

TEST_F(ListCtrlTest, CheckBitsLiveInTheStateImageAndNotify) {
  Fill({{"a", 1}, {"b", 2}});
  // The check state is the state image index held in bits 12 to 15 of the item state:
  // INDEXTOSTATEIMAGEMASK(1) is 0x1000, unchecked, and index 2 gives 0x2000, checked. The log
  // further down shows these as 1000 and 2000.
  list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  // Turning check boxes on gave existing items the unchecked image.
  EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
  EXPECT_FALSE(list.GetCheck(0));
  list.InsertItem(2, "c");
  EXPECT_EQ(list.GetItemState(2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
  parent.log.clear();

  list.SetCheck(1, TRUE);
  EXPECT_TRUE(list.GetCheck(1));
  EXPECT_EQ(list.GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
  // A click on the box toggles the check without selecting or focusing the row: the log has
  // 1000>2000 for row 0, with the low bits still clear.
  driver.ClickListCheckBox(list, 0);
  EXPECT_TRUE(list.GetCheck(0));
  // Space toggles the focused item's box.
  driver.ClickListItem(list, 2);
  driver.KeyDown(list, VK_SPACE);
  EXPECT_TRUE(list.GetCheck(2));
  // Row 2 can be followed through its state: 1000 unchecked, 1002 selected, 1003 focused as well,
  // 2003 checked. Selection and focus arrive as two separate pairs of notifications, both before
  // "click 2". Space is reported as "keydown" before it acts, and toggling the box leaves the
  // selected and focused bits alone.
  EXPECT_EQ(parent.log, (std::vector<std::string>{
                            "changing 1 1000>2000", "changed 1 1000>2000",  // SetCheck
                            "changing 0 1000>2000", "changed 0 1000>2000",  // box click
                            "click 0",
                            "changing 2 1000>1002", "changed 2 1000>1002",  // row click selects
                            "changing 2 1002>1003", "changed 2 1002>1003",  // and focuses
                            "click 2",
                            "keydown",
                            "changing 2 1003>2003", "changed 2 1003>2003",  // space
                        }));
}

// Space in a check list without a current row acts on the first row,
// which becomes current; without check boxes Space does nothing.
TEST_F(ListCtrlTest, SpaceWithoutACurrentRowChecksTheFirstRow) {
  // Both passes share the fixture's list, so the second fills its rows while check boxes are still
  // on and then turns them off. The rows are deleted at the end of a pass so that the next one
  // starts with no focused row.
  for (const bool checks : {true, false}) {
    SCOPED_TRACE(checks ? "check list" : "plain list");
    Fill({{"a", 1}, {"b", 2}});
    list.SetExtendedStyle(checks ? LVS_EX_CHECKBOXES : 0);
    ASSERT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), -1);
    driver.KeyDown(list, VK_SPACE);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), checks ? 0 : -1);
    EXPECT_EQ(list.GetCheck(0) != FALSE, checks);
    EXPECT_FALSE(list.GetCheck(1));
    // In the check list the first Space made row 0 current and checked it, so this one clears it
    // again. In the plain list nothing was checked to begin with, and the same expectation holds.
    driver.KeyDown(list, VK_SPACE);
    EXPECT_FALSE(list.GetCheck(0));
    list.DeleteAllItems();
  }
}

TEST_F(ListCtrlTest, ParentCanRefuseAChangeAndTheModelStaysAsItWas) {
  Fill({{"a", 1}, {"b", 2}});
  parent.refuseItem = 1;
  // The veto reaches the caller as a FALSE return. The setter has to ask the parent before it
  // touches the model, otherwise the count and the text checked below would already have changed.
  EXPECT_FALSE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(list.GetSelectedCount(), 0u);
  EXPECT_FALSE(list.SetItemText(1, 0, "x"));
  EXPECT_EQ(list.GetItemText(1, 0), CString("b"));
  // Row 0 is not the refused one, so its change passes and logs both "changing" and "changed".
  EXPECT_TRUE(list.SetItemText(0, 1, "9"));
  EXPECT_EQ(parent.log, (std::vector<std::string>{"changing 1 0000>0002 refused", "changing 1 text refused",
                                                  "changing 0 text", "changed 0 text"}));
}

TEST_F(ListCtrlTest, SelectionByClicksWithControlAndShift) {
  Fill({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
  driver.ClickListItem(list, 1);
  driver.ClickListItem(list, 3, 1, MK_SHIFT);
  EXPECT_EQ(list.GetSelectedCount(), 3u);
  // Shift extended the selection to rows 1 to 3. Control then toggles row 2 out of it but still
  // moves the focus there, so the focused row ends up unselected.
  driver.ClickListItem(list, 2, 0, MK_CONTROL);
  std::vector<int> selected;
  // GetNextSelectedItem returns the row at pos and moves pos on, setting it to null after the last
  // one. That is why the loop has no step of its own.
  for (POSITION pos = list.GetFirstSelectedItemPosition(); pos != nullptr;) selected.push_back(list.GetNextSelectedItem(pos));
  EXPECT_EQ(selected, (std::vector<int>{1, 3}));
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 2);

  CListCtrl single;
  ASSERT_TRUE(single.Create(WS_CHILD | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 100, 100), &parent, kIdList + 1));
  single.InsertItem(0, "x");
  single.InsertItem(1, "y");
  single.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  // Under LVS_SINGLESEL, selecting row 1 takes the selection away from row 0, even when done by
  // call and not by mouse.
  single.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(single.GetSelectedCount(), 1u);
  EXPECT_EQ(single.GetNextItem(-1, LVNI_SELECTED), 1);
}

// Shift with the arrow keys, Home and End widens the selection from the row
// last chosen without Shift, as Shift+click does; without Shift a key
// selects the one row it reaches; a single-selection list ignores Shift.
TEST_F(ListCtrlTest, ShiftWithTheArrowKeysWidensTheSelectionFromItsAnchor) {
  auto selectedRows = [](CListCtrl& of) {
    std::vector<int> rows;
    for (POSITION pos = of.GetFirstSelectedItemPosition(); pos != nullptr;) rows.push_back(of.GetNextSelectedItem(pos));
    return rows;
  };
  Fill({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}});
  driver.ClickListItem(list, 1);
  struct Step {
    UINT key;
    UINT modifiers;
    std::vector<int> selected;
    int focused;
  };
  // The steps run on from one another, starting with row 1 as the anchor from the click. Each
  // Shift step rebuilds the range from that anchor: Home gives 0 to 1, and End then gives 1 to 4,
  // dropping row 0. The plain Up from row 4 selects row 3 and makes it the new anchor, so the last
  // Shift+Up yields 2 to 3.
  const Step steps[] = {
      {VK_DOWN, ui::test::Driver::kShift, {1, 2}, 2},   {VK_DOWN, ui::test::Driver::kShift, {1, 2, 3}, 3},
      {VK_UP, ui::test::Driver::kShift, {1, 2}, 2},     {VK_HOME, ui::test::Driver::kShift, {0, 1}, 0},
      {VK_END, ui::test::Driver::kShift, {1, 2, 3, 4}, 4}, {VK_UP, 0, {3}, 3},
      {VK_UP, ui::test::Driver::kShift, {2, 3}, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << "key " << step.key << (step.modifiers != 0 ? " with Shift" : ""));
    driver.PressKey(list, step.key, step.modifiers);
    EXPECT_EQ(selectedRows(list), step.selected);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), step.focused);
  }

  CListCtrl single;
  ASSERT_TRUE(single.Create(WS_CHILD | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 100, 100), &parent, kIdList + 1));
  for (const char* name : {"x", "y", "z"}) single.InsertItem(single.GetItemCount(), name);
  driver.ClickListItem(single, 0);
  driver.PressKey(single, VK_DOWN, ui::test::Driver::kShift);
  EXPECT_EQ(selectedRows(single), std::vector<int>{1});
}

TEST_F(ListCtrlTest, InsertDeleteAndHeaderClickNotify) {
  Fill({{"a", 1}});
  list.InsertItem(0, "z");
  driver.ClickHeader(list, 1);
  // Inserting "z" at 0 pushed "a" down to row 1, so this acts on "a". The double click first does
  // all a single click does, selecting, focusing and reporting "click 1", and then adds "dblclk 1"
  // and "activate 1".
  driver.DoubleClickListItem(list, 1);
  list.DeleteItem(0);
  list.InsertItem(1, "y");
  list.DeleteAllItems();
  // The previous DeleteAllItems was answered FALSE and logged "deleteall" followed by "delete 0"
  // and "delete 1". With TRUE the log ends at "deleteall", yet the row is still removed, as the
  // zero count shows.
  parent.deleteAllAnswer = TRUE;
  list.InsertItem(0, "w");
  list.DeleteAllItems();
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(parent.log,
            (std::vector<std::string>{"insert 0", "columnclick 1", "changing 1 0000>0002", "changed 1 0000>0002",
                                      "changing 1 0002>0003", "changed 1 0002>0003", "click 1",
                                      "dblclk 1", "activate 1", "delete 0", "insert 1", "deleteall", "delete 0",
                                      "delete 1", "insert 0", "deleteall"}));
}

// What the hand does on the header strip: a press and release on one column
// is its click (released elsewhere, none); a press on a divider drags the
// width of the column left of it.
TEST_F(ListCtrlTest, TheMouseOnTheHeaderClicksAndDragsDividers) {
  Fill({{"a", 1}});
  CHeaderCtrl& header = *list.GetHeaderCtrl();
  // Column 0 spans x from 0 to 99 and column 1 from 100 to 179, so 40 and 130 fall well inside
  // them, away from the dividers. The press alone just marks the column; the notification waits
  // for the release.
  driver.PressMouse(header, CPoint(40, 10));
  EXPECT_EQ(header.GetPressedItem(), 0);
  EXPECT_TRUE(parent.log.empty());
  driver.ReleaseMouse(header, CPoint(40, 10));
  EXPECT_EQ(header.GetPressedItem(), -1);
  EXPECT_EQ(parent.log, std::vector<std::string>{"columnclick 0"});
  driver.PressMouse(header, CPoint(130, 10));
  EXPECT_EQ(header.GetPressedItem(), 1);
  driver.DragMouse(header, CPoint(40, 10));
  EXPECT_EQ(header.GetPressedItem(), -1);  // no longer over the pressed one
  driver.ReleaseMouse(header, CPoint(40, 10));
  EXPECT_EQ(parent.log, std::vector<std::string>{"columnclick 0"});
  // The divider between the columns, at x = 100, is reached a pixel off.
  driver.PressMouse(header, CPoint(101, 10));
  // The width changes by the distance moved since the press: 100 + (131 - 101) = 130, so the
  // divider does not jump by the pixel it was missed by.
  driver.DragMouse(header, CPoint(131, 10));
  EXPECT_EQ(list.GetColumnWidth(0), 130);
  // By the same sum this would be 100 + (-50 - 101) = -51; the width stops at 0 instead. Column 1
  // keeps its 80 pixels throughout, and releasing a divider is not logged as a column click.
  driver.DragMouse(header, CPoint(-50, 10));
  EXPECT_EQ(list.GetColumnWidth(0), 0);
  driver.ReleaseMouse(header, CPoint(-50, 10));
  EXPECT_EQ(list.GetColumnWidth(1), 80);
  EXPECT_EQ(header.GetPressedItem(), -1);
  EXPECT_EQ(parent.log, std::vector<std::string>{"columnclick 0"});
  // A column dragged to no width is widened again from its divider.
  EXPECT_EQ(header.HitTestDivider(1), 0);
}

TEST_F(ListCtrlTest, ColumnsTextsAndBoundedCopies) {
  Fill({{"alpha", 1}});
  EXPECT_EQ(list.GetColumnCount(), 2);
  EXPECT_EQ(list.GetColumnWidth(1), 80);
  char small[4];
  LVITEM item{};
  item.mask = LVIF_TEXT;
  item.iItem = 0;
  item.pszText = small;
  // cchTextMax counts the terminating null, so four bytes take three characters of "alpha" and the
  // null.
  item.cchTextMax = sizeof small;
  ASSERT_TRUE(list.GetItem(&item));
  EXPECT_STREQ(small, "alp");
  // A column inserted in the middle shifts the texts of existing rows along with their columns:
  // the "1" moves from column 1 to 2, leaving an empty text at 1. Deleting the new column moves it
  // back.
  list.InsertColumn(1, "Middle", LVCFMT_LEFT, 50);
  EXPECT_EQ(list.GetItemText(0, 1), CString(""));
  EXPECT_EQ(list.GetItemText(0, 2), CString("1"));
  EXPECT_TRUE(list.DeleteColumn(1));
  EXPECT_EQ(list.GetItemText(0, 1), CString("1"));
  // Writing to a column or row that does not exist fails with FALSE, while reading a row out of
  // range yields an empty string.
  EXPECT_FALSE(list.SetItemText(0, 5, "no such column"));
  EXPECT_FALSE(list.SetItemText(7, 0, "no such row"));
  EXPECT_EQ(list.GetItemText(-1, 0), CString(""));
  LVFINDINFO find{};
  find.flags = LVFI_PARAM;
  find.lParam = 1;
  EXPECT_EQ(list.FindItem(&find), 0);
}

// A widget that draws the rows itself, in a font of its own: ten pixels a
// character.
class TenPixelRowsPeer : public ui::Peer {
public:
  void OnChange(CWnd&, ui::Change) override {}
  // A fixed width per character makes the expected column width plain arithmetic: "abcdef" is 60
  // pixels.
  int TextWidth(const char* text) const override { return 10 * static_cast<int>(std::strlen(text)); }
};

// Columns sized to their texts measure the rows in the font they are shown
// in: the widget's own where it draws them, else the model's; the header
// stays the model's drawing.
TEST(ListColumnAutoSize, RowsAreMeasuredInTheFontTheyAreShownIn) {
  ui::test::Driver driver;
  struct Case {
    const char* what;
    bool widgetDrawsRows;
    int width;
  };
  const Case cases[] = {
      {"rows only, drawn by the widget", true, LVSCW_AUTOSIZE},
      {"rows and header, rows drawn by the widget", true, LVSCW_AUTOSIZE_USEHEADER},
      {"rows only, the model's drawing", false, LVSCW_AUTOSIZE},
      {"rows and header, the model's drawing", false, LVSCW_AUTOSIZE_USEHEADER},
  };
  const char* const header = "A rather long column heading";
  const char* const rows[] = {"ab", "abcdef", "abc"};
  for (const Case& c : cases) {
    const bool widget = c.widgetDrawsRows;
    // The factory must be in place before the windows are created. It captures the flag by value
    // because the context keeps the function after this pass's variables are gone. Returning null
    // for other kinds of widget, or for the list when widget is false, leaves the drawing to the
    // model.
    ui::Context::Get().SetPeerFactory([widget](CWnd&, ui::WidgetKind kind) -> std::unique_ptr<ui::Peer> {
      if (widget && kind == ui::WidgetKind::ListCtrl) return std::make_unique<TenPixelRowsPeer>();
      return nullptr;
    });
    ListParent parent;
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, kIdList));
    list.InsertColumn(0, header, LVCFMT_LEFT, 40);
    for (const char* row : rows) list.InsertItem(list.GetItemCount(), row);
    // The LVSCW constants are special negative values passed in place of a width; they replace the
    // 40 pixels given at the insertion.
    ASSERT_TRUE(list.SetColumnWidth(0, c.width));
    CDC model;
    // The longest row decides, plus a margin of 12. For the widget that is 10 * 6 + 12 = 72, while
    // the model's case measures the same text through a fresh device context.
    int expected = widget ? 10 * 6 + 12 : static_cast<int>(model.GetTextExtent("abcdef").cx) + 12;
    // With the header included, the wider of the two counts. The heading is measured by the model
    // even when the widget measures the rows, so one column can be sized from two fonts.
    if (c.width == LVSCW_AUTOSIZE_USEHEADER)
      expected = std::max(expected, static_cast<int>(model.GetTextExtent(header).cx) + 12);
    EXPECT_EQ(list.GetColumnWidth(0), expected) << c.what;
    parent.DestroyWindow();
  }
}

// A widget that draws the rows itself, each as tall as its font makes it.
class TallRowsPeer : public ui::Peer {
public:
  explicit TallRowsPeer(int height) : height_(height) {}
  void OnChange(CWnd&, ui::Change) override {}
  // Reports the height given at construction, so a case can pick rows taller or shorter than the
  // model's own.
  int RowHeight() const override { return height_; }

private:
  int height_;
};

// The rows' rectangles, hit tests and pages are in rows of the height the
// widget draws where it draws them (a toolkit list's font may make them 23
// pixels where the model's own are 17): a press at the middle of row N on
// the screen selects row N, and the last row scrolled into view is where
// the widget shows it, whatever the height.
TEST(ListRowHeight, RowsAreAsTallAsTheWidgetDrawsThem) {
  ui::test::Driver driver;
  struct Case {
    const char* what;
    int widgetHeight;  // -1: the rows are the model's drawing
    int expected;
  };
  const Case cases[] = {
      {"the model's own rows", -1, CListCtrl::kRowHeight},
      {"a widget's taller rows", CListCtrl::kRowHeight + 6, CListCtrl::kRowHeight + 6},
      {"a widget's shorter rows", CListCtrl::kRowHeight - 4, CListCtrl::kRowHeight - 4},
  };
  for (const Case& c : cases) {
    const int widgetHeight = c.widgetHeight;
    // A height of -1 makes the factory return null, which is the case of the model's own rows. The
    // height is captured by value, since the stored function outlives this pass of the loop.
    ui::Context::Get().SetPeerFactory([widgetHeight](CWnd&, ui::WidgetKind kind) -> std::unique_ptr<ui::Peer> {
      if (widgetHeight > 0 && kind == ui::WidgetKind::ListCtrl) return std::make_unique<TallRowsPeer>(widgetHeight);
      return nullptr;
    });
    ListParent parent;
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 200, 220), &parent, kIdList));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    for (int i = 0; i < 40; ++i) list.InsertItem(i, ("row " + std::to_string(i)).c_str());
    ASSERT_EQ(list.GetRowHeight(), c.expected) << c.what;
    CRect client;
    list.GetClientRect(&client);
    CRect first;
    ASSERT_TRUE(list.GetItemRect(0, &first, LVIR_BOUNDS));
    // The top of row 0 is the height of the header strip, so the sums below need no constant for
    // it.
    const int header = first.top;
    EXPECT_EQ(first.Height(), c.expected) << c.what;
    // Integer division: a row that is cut off at the bottom does not count towards the page.
    const int page = (client.Height() - header) / c.expected;
    EXPECT_EQ(list.GetCountPerPage(), page) << c.what;
    // Rows away from the top expose a wrong height, as the error grows with the row. If rows drawn
    // 23 pixels tall were hit-tested as 17, the middle of row 3 would lie 3 * 23 + 11 = 80 pixels
    // below the header and give 80 / 17 = 4.
    for (int row : {1, 3, page - 1}) {
      const CPoint middle(40, header + row * c.expected + c.expected / 2);
      EXPECT_EQ(list.HitTest(middle), row) << c.what << ", row " << row;
      driver.PressMouse(list, middle);
      driver.ReleaseMouse(list, middle);
      EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), row) << c.what << ", click on row " << row;
    }
    // The last row brought into view stands at the bottom of the page.
    ASSERT_TRUE(list.EnsureVisible(39, FALSE));
    // The last row takes the last of the page's slots, so the top is 40 - page: with ten rows to a
    // page it would be row 30, and row 39 would sit in slot 9.
    EXPECT_EQ(list.GetTopIndex(), 40 - page) << c.what;
    CRect last;
    ASSERT_TRUE(list.GetItemRect(39, &last, LVIR_BOUNDS));
    EXPECT_EQ(last.top, header + (page - 1) * c.expected) << c.what;
    // A scroll by one page of pixels moves the top by one page of rows.
    ASSERT_TRUE(list.Scroll(CSize(0, -page * c.expected)));
    EXPECT_EQ(list.GetTopIndex(), 40 - 2 * page) << c.what;
    parent.DestroyWindow();
  }
}

}  // namespace

namespace {

// Colours rows through reflected custom draw, as a list that paints
// disabled rows grey does.
class ColouredList : public CListCtrl {
protected:
  // Custom draw comes in stages. Unless CDDS_PREPAINT is answered with CDRF_NOTIFYITEMDRAW, the
  // per-item stage never comes. In that stage dwItemSpec is the row: row 1 gets its own text
  // colour, and row 2 is left undrawn through CDRF_SKIPDEFAULT.
  void OnCustomDraw(NMHDR* hdr, LRESULT* result) {
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
      *result = CDRF_NOTIFYITEMDRAW;
    } else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      if (cd->nmcd.dwItemSpec == 1) cd->clrText = RGB(1, 2, 3);
      *result = cd->nmcd.dwItemSpec == 2 ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT;
    }
  }
  DECLARE_MESSAGE_MAP()
};

// The notification is addressed to the parent. The reflect entry lets the list handle it itself,
// which is why a plain CWnd serves as the parent in the test.
BEGIN_MESSAGE_MAP(ColouredList, CListCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &ColouredList::OnCustomDraw)
END_MESSAGE_MAP()

TEST(ListCtrlDrawTest, CustomDrawColoursOrSkipsItemsAndImagesAreDrawn) {
  ui::test::Driver driver;
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 200, 120), nullptr, 0));
  ColouredList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 120), &parent, kIdList));
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
  for (const char* name : {"plain", "coloured", "skipped"}) list.InsertItem(list.GetItemCount(), name);

  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 1, 1));
  CBitmap swatch;
  ASSERT_TRUE(swatch.CreateBitmap(16, 16, 1, 32, nullptr));
  CDC fill;
  fill.CreateCompatibleDC(nullptr);
  fill.SelectObject(&swatch);
  fill.FillSolidRect(0, 0, 16, 16, RGB(0, 200, 0));
  // Deleting the context lets go of the swatch before the image list reads it, as a bitmap should
  // not be in use by a context at that point. CLR_NONE then adds it without a mask colour, so all
  // its green pixels stay visible.
  fill.DeleteDC();
  EXPECT_EQ(images.Add(&swatch, CLR_NONE), 0);
  EXPECT_EQ(images.GetImageCount(), 1);
  EXPECT_EQ(list.SetImageList(&images, LVSIL_SMALL), nullptr);

  CBitmap target;
  ASSERT_TRUE(target.CreateBitmap(200, 120, 1, 32, nullptr));
  // The drawing is checked in two ways: the recording keeps the calls as text, for the colours and
  // strings, and the target bitmap keeps the pixels, for the image.
  ui::DcRecording recording;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&target);
  dc.SetRecording(&recording);
  list.PaintTree(dc);
  std::string all;
  for (const auto& call : recording.calls) all += call + "\n";
  // RGB(1, 2, 3) is recorded as #010203. The newline in the pattern requires a text draw directly
  // after the colour is set, so setting the colour without using it would not pass.
  EXPECT_NE(all.find("SetTextColor #010203\nDrawText"), std::string::npos);
  EXPECT_NE(all.find("\"plain\""), std::string::npos);
  EXPECT_EQ(all.find("\"skipped\""), std::string::npos);
  // The small image of row 0 sits at the row's left edge.
  CRect row;
  list.GetItemRect(0, &row, LVIR_BOUNDS);
  EXPECT_EQ(dc.GetPixel(row.left + 8, row.top + row.Height() / 2), RGB(0, 200, 0));
}

// ---- drag selection by timer and editing in place ----

// A list that selects the rows the mouse is dragged over, polling the
// button and the cursor on a timer as the application's list does, and
// scrolling by a row while the mouse is below the rows.
class DragSelectList : public CListCtrl {
public:
  bool dragging = false;
  // Row under the press, the fixed end of the dragged range; -1 when the press hit no row, and the
  // timer then selects nothing.
  int anchor = -1;
  // Key flags of the press. The drag starts at a later move, and Ctrl counts if it was held at the
  // press.
  UINT pressFlags = 0;
  // Rows already selected when a Ctrl drag starts; they stay selected whatever range the drag
  // covers. Empty for a drag without Ctrl.
  std::vector<int> snapshot;

  void OnLButtonDown(UINT flags, CPoint point) {
    pressFlags = flags;
    anchor = HitTest(point);
    Default();
  }
  // The first move with the button down starts the drag by taking the capture and setting the
  // timer. Later moves during the drag are swallowed, so the list's own handling cannot interfere
  // with the selection made in OnTimer. Moves without a drag or a button go to the default
  // handling.
  void OnMouseMove(UINT flags, CPoint point) {
    if ((flags & MK_LBUTTON) == 0 || dragging) {
      if (!dragging) Default();
      return;
    }
    SetCapture();
    dragging = true;
    snapshot.clear();
    if (pressFlags & MK_CONTROL)
      for (int i = GetNextItem(-1, LVNI_SELECTED); i != -1; i = GetNextItem(i, LVNI_SELECTED)) snapshot.push_back(i);
    SetTimer(1, 50, nullptr);
    (void)point;
  }
  void OnTimer(UINT_PTR id) {
    if (id != 1) {
      Default();
      return;
    }
    // GetAsyncKeyState is negative while the button is down, so zero or more means it was
    // released, and this tick ends the drag. An empty list ends it too, which also guarantees that
    // row 0 exists for GetItemRect below.
    if (GetItemCount() == 0 || GetAsyncKeyState(VK_LBUTTON) >= 0) {
      ReleaseCapture();
      KillTimer(1);
      dragging = false;
      return;
    }
    CPoint p;
    GetCursorPos(&p);
    ScreenToClient(&p);
    CRect client;
    GetClientRect(&client);
    CRect row;
    GetItemRect(0, &row, LVIR_BOUNDS);
    // A fixed x of 1 makes the height of the cursor alone decide the row, so moving sideways out
    // of the list does not stop the selecting.
    int target = HitTest(CPoint(1, p.y));
    if (p.y >= client.bottom) {
      // The scroll comes first because the target is taken from the new top row. With eight rows a
      // page and the top moving from 0 to 1, the target is 1 + 8 = 9. The min keeps it on the last
      // row once the end is reached.
      Scroll(CSize(0, row.Height()));
      target = std::min(GetTopIndex() + GetCountPerPage(), GetItemCount() - 1);
    }
    if (target < 0 || anchor < 0) return;
    const int lo = std::min(anchor, target), hi = std::max(anchor, target);
    for (int i = 0; i < GetItemCount(); ++i) {
      const bool keep = std::find(snapshot.begin(), snapshot.end(), i) != snapshot.end();
      // The condition groups as (in range or kept) ? selected : 0. Setting the state of all rows,
      // not just the covered ones, is what deselects rows again when the mouse moves back towards
      // the anchor.
      SetItemState(i, (i >= lo && i <= hi) || keep ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DragSelectList, CListCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
END_MESSAGE_MAP()

std::vector<int> Selected(CListCtrl& list) {
  std::vector<int> out;
  for (int i = list.GetNextItem(-1, LVNI_SELECTED); i != -1; i = list.GetNextItem(i, LVNI_SELECTED)) out.push_back(i);
  return out;
}

class ListDragTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 0));
    // Without a column header row 0 starts at y = 0, which RowPoint relies on. The list is created
    // with no height because the row height is not known until a row can be measured; MoveWindow
    // then makes it exactly eight rows tall.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, CRect(0, 0, 200, 0), &parent, kIdList));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    for (int i = 0; i < 30; ++i) list.InsertItem(i, ("row " + std::to_string(i)).c_str());
    CRect r;
    list.GetItemRect(0, &r, LVIR_BOUNDS);
    rowHeight = r.Height();
    list.MoveWindow(0, 0, 200, 8 * rowHeight);  // eight rows a page
  }
  // Middle of a row in client coordinates, relative to the current top row, so it stays right
  // after scrolling.
  CPoint RowPoint(int row) const { return CPoint(20, (row - list.GetTopIndex()) * rowHeight + rowHeight / 2); }

  ui::test::Driver driver;
  ListParent parent;
  DragSelectList list;
  int rowHeight = 0;
};

TEST_F(ListDragTest, TheTimerSelectsWhatTheDragCoversUntilTheButtonIsReleased) {
  driver.PressMouse(list, RowPoint(2));
  driver.DragMouse(list, RowPoint(5));
  EXPECT_TRUE(list.dragging);
  EXPECT_EQ(CWnd::GetCapture(), &list);
  // The drag itself changes no selection; that waits for the first tick of the 50 ms timer.
  driver.AdvanceClock(50);
  EXPECT_EQ(Selected(list), (std::vector<int>{2, 3, 4, 5}));
  // The mouse goes on below the rows: every tick scrolls a row further.
  driver.DragMouse(list, CPoint(20, 8 * rowHeight + 30));
  driver.AdvanceClock(50);
  EXPECT_EQ(list.GetTopIndex(), 1);
  // On this second tick the top goes to 2 and the target is 2 + 8 = 10, so with the anchor at row
  // 2 the selection runs from 2 to 10.
  driver.AdvanceClock(50);
  EXPECT_EQ(list.GetTopIndex(), 2);
  EXPECT_EQ(Selected(list).front(), 2);
  EXPECT_EQ(Selected(list).back(), 10);
  // The release is noticed at the next tick, which ends the drag.
  driver.ReleaseMouse(list, CPoint(20, 8 * rowHeight + 30));
  driver.AdvanceClock(50);
  EXPECT_FALSE(list.dragging);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  const int top = list.GetTopIndex();
  // Ten timer periods pass while the mouse is still below the rows, so a timer left running would
  // scroll further.
  driver.AdvanceClock(500);
  EXPECT_EQ(list.GetTopIndex(), top) << "the timer is gone";
}

TEST_F(ListDragTest, WithCtrlHeldAtThePressTheDragKeepsTheOldSelection) {
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  driver.PressMouse(list, RowPoint(4), MK_CONTROL);
  // Row 0 is in the snapshot and lies outside the dragged range of 4 to 6, so it shows that the
  // old selection is kept.
  driver.DragMouse(list, RowPoint(6));
  driver.AdvanceClock(50);
  driver.ReleaseMouse(list, RowPoint(6));
  driver.AdvanceClock(50);
  EXPECT_EQ(Selected(list), (std::vector<int>{0, 4, 5, 6}));
  // Without Ctrl the old selection goes.
  driver.PressMouse(list, RowPoint(1));
  driver.DragMouse(list, RowPoint(2));
  driver.AdvanceClock(50);
  driver.ReleaseMouse(list, RowPoint(2));
  driver.AdvanceClock(50);
  EXPECT_EQ(Selected(list), (std::vector<int>{1, 2}));
}

// An editor over one cell, as the application's lists make them: on losing
// the focus it offers its text to the list's parent and goes, deleting
// itself with its window's last message.
class CellEditor : public CEdit {
public:
  // The editor holds a reference to the list and a pointer to the caller's counter; both must
  // outlive it, since the destructor still writes to the counter.
  CellEditor(CListCtrl& list, int row, int column, int* deletions)
      : m_list(list), m_row(row), m_column(column), m_deletions(deletions) {}
  ~CellEditor() override { ++*m_deletions; }
  bool escaped = false;

  // The text is read and offered while the window still exists. The message goes to the list's
  // parent with the list's id in wParam but the editor's own id in idFrom. The cell is written
  // only if the answer is TRUE.
  void OnKillFocus(CWnd* newWnd) {
    Default();
    CString text;
    GetWindowText(text);
    NMLVDISPINFO info{};
    info.hdr.hwndFrom = m_list.GetSafeHwnd();
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = LVN_ENDLABELEDITA;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = m_row;
    info.item.iSubItem = m_column;
    // A null text tells the parent that the edit was cancelled. SetItemText below uses the local
    // text instead, so a parent that answers TRUE to a cancelled edit still gets the typed text
    // stored.
    info.item.pszText = escaped ? nullptr : const_cast<LPTSTR>(text.GetString());
    info.item.cchTextMax = escaped ? 0 : text.GetLength();
    if (m_list.GetParent()->SendMessage(WM_NOTIFY, static_cast<WPARAM>(m_list.GetDlgCtrlID()),
                                        reinterpret_cast<LPARAM>(&info)) == TRUE)
      m_list.SetItemText(m_row, m_column, text);
    // This must come last: destroying the window leads to OnNcDestroy, which deletes the object,
    // so no member may be touched afterwards.
    DestroyWindow();
    (void)newWnd;
  }
  // The base class finishes with the window first, since nothing of the object may be used after
  // the delete. An editor must therefore be created with new and never live on the stack.
  void OnNcDestroy() {
    CEdit::OnNcDestroy();
    delete this;
  }
  DECLARE_MESSAGE_MAP()

private:
  CListCtrl& m_list;
  int m_row, m_column;
  int* m_deletions;
};

BEGIN_MESSAGE_MAP(CellEditor, CEdit)
  ON_WM_KILLFOCUS()
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

// Takes an edited text only when told to, and logs what it was offered.
class EditParent : public CWnd {
public:
  BOOL accept = TRUE;
  std::vector<std::string> offers;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
    if (info->hdr.code != LVN_ENDLABELEDIT) return CWnd::OnNotify(wParam, lParam, result);
    // An offer reads as list id, editor id, row and column, and text: "500 1022 0,1 42". A
    // cancelled edit shows "(none)" for its null text.
    offers.push_back(std::to_string(wParam) + " " + std::to_string(info->hdr.idFrom) + " " +
                     std::to_string(info->item.iItem) + "," + std::to_string(info->item.iSubItem) + " " +
                     (info->item.pszText ? info->item.pszText : "(none)"));
    *result = accept;
    return TRUE;
  }
};

TEST(ListEditInPlace, TheEditorOffersItsTextOnLosingTheFocusAndDeletesItself) {
  ui::test::Driver driver;
  EditParent parent;
  ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 300), &parent, kIdList));
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
  list.InsertColumn(1, "Value", LVCFMT_RIGHT, 100);
  list.InsertItem(0, "a");
  list.SetItemText(0, 1, "1");
  int deletions = 0;

  // The rounds share one cell, so a refusal shows as the earlier text remaining: 43 is refused and
  // 42 stays, and later 45 is refused and 44 stays.
  struct Case {
    BOOL accept;
    bool escape;
    const char* typed;
    const char* cell;
    const char* offer;
  } cases[] = {
      {TRUE, false, "42", "42", "500 1022 0,1 42"},
      {FALSE, false, "43", "42", "500 1022 0,1 43"},
      {TRUE, true, "44", "44", "500 1022 0,1 (none)"},  // a parent may still take it
      {FALSE, true, "45", "44", "500 1022 0,1 (none)"},
  };
  int round = 0;
  for (const Case& c : cases) {
    parent.accept = c.accept;
    CRect cell;
    list.GetSubItemRect(0, 1, LVIR_BOUNDS, cell);
    auto* editor = new CellEditor(list, 0, 1, &deletions);
    ASSERT_TRUE(editor->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_RIGHT, cell, &list, 1022));
    editor->SetFocus();
    driver.ReplaceText(list, 1022, c.typed);
    editor->escaped = c.escape;
    // The whole chain runs inside this call: the editor loses the focus, offers its text, may
    // write the cell, destroys its window and deletes itself. The editor pointer is dangling from
    // here on, so the checks use the counter, the list and the parent.
    list.SetFocus();  // the edit ends
    ++round;
    EXPECT_EQ(deletions, round) << c.typed;
    EXPECT_EQ(list.GetDlgItem(1022), nullptr);
    EXPECT_EQ(list.GetItemText(0, 1), c.cell);
    ASSERT_EQ(parent.offers.size(), static_cast<std::size_t>(round));
    EXPECT_EQ(parent.offers.back(), c.offer);
  }
  // A framework-made window without a handler still loses its model.
  CEdit plain;
  ASSERT_TRUE(plain.Create(WS_CHILD, CRect(0, 0, 10, 10), &list, 1023));
  // This control lives on the stack and has no handler that deletes it. Destroying the window must
  // detach the object, leaving a null handle, and take the child out of the list.
  EXPECT_TRUE(plain.DestroyWindow());
  EXPECT_EQ(plain.GetSafeHwnd(), nullptr);
  EXPECT_EQ(list.GetDlgItem(1023), nullptr);
}

// ---- the drag image on screen ----

class DragLog : public ui::DragImageView {
public:
  std::vector<std::string> calls;
  std::vector<std::uint32_t> lastPixels;
  void Show(const std::vector<std::uint32_t>& argb, CSize size, CPoint at) override {
    calls.push_back("show " + std::to_string(size.cx) + "x" + std::to_string(size.cy) + " at " +
                    std::to_string(at.x) + "," + std::to_string(at.y));
    lastPixels = argb;
  }
  void Hide() override { calls.push_back("hide"); }
};

TEST(ImageListDrag, TheViewShowsTheImageAtItsScreenPointWhileTheDragIsShown) {
  ui::test::Driver driver;
  CWnd window;
  ASSERT_TRUE(window.Create(nullptr, "w", WS_VISIBLE, CRect(100, 50, 300, 250), nullptr, 0));
  CImageList images;
  ASSERT_TRUE(images.Create(4, 2, ILC_COLOR24 | ILC_MASK, 1, 1));
  CBitmap strip;
  ASSERT_TRUE(strip.CreateBitmap(4, 2, 1, 32, nullptr));
  {
    CDC fill;
    fill.CreateCompatibleDC(nullptr);
    fill.SelectObject(&strip);
    fill.FillSolidRect(0, 0, 4, 2, RGB(255, 0, 0));
    fill.SetPixel(0, 0, RGB(0, 255, 0));  // the mask colour: transparent
  }
  ASSERT_EQ(images.Add(&strip, RGB(0, 255, 0)), 0);
  // Pixels are ARGB, row by row from the top left. The pixel in the mask colour becomes 0, fully
  // transparent, and the other seven are opaque red, 0xFFFF0000. An index past the last image
  // gives an empty vector.
  EXPECT_EQ(images.GetImagePixels(0),
            (std::vector<std::uint32_t>{0, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u,
                                        0xFFFF0000u, 0xFFFF0000u}));
  EXPECT_TRUE(images.GetImagePixels(1).empty());

  DragLog log;
  // The view is registered as a plain pointer to a local object, so it is taken back at the end of
  // the test, before log is destroyed.
  ui::SetDragImageView(&log);
  // The point (1, 1) is the spot of the image held under the cursor; it is subtracted from each
  // drag position before the image is shown.
  ASSERT_TRUE(images.BeginDrag(0, CPoint(1, 1)));
  EXPECT_TRUE(log.calls.empty()) << "nothing shows before the drag enters";
  // DragEnter and DragMove take points relative to the window, while the view gets screen points.
  // The origin is asked from the window instead of assumed to be its 100, 50 corner.
  CPoint origin(0, 0);
  window.ClientToScreen(&origin);
  CImageList::DragEnter(&window, CPoint(10, 20));
  CImageList::DragMove(CPoint(30, 40));
  CImageList::DragShowNolock(FALSE);
  // Showing again repeats the last position, 29,39 from the origin, so hiding does not forget
  // where the drag is.
  CImageList::DragShowNolock(TRUE);
  CImageList::DragLeave(&window);
  CImageList::DragEnter(nullptr, CPoint(500, 400));  // over the whole screen
  CImageList::EndDrag();
  auto at = [&](int x, int y) { return std::to_string(origin.x + x) + "," + std::to_string(origin.y + y); };
  // With the hot spot taken off, 10,20 becomes 9,19 and 30,40 becomes 29,39 from the window's
  // origin. With a null window the point is already in screen coordinates, so 500,400 becomes
  // 499,399. Leaving and ending the drag each hide the image once.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"show 4x2 at " + at(9, 19), "show 4x2 at " + at(29, 39), "hide",
                                                 "show 4x2 at " + at(29, 39), "hide", "show 4x2 at 499,399",
                                                 "hide"}));
  EXPECT_EQ(log.lastPixels, images.GetImagePixels(0));
  ui::SetDragImageView(nullptr);
}

}  // namespace
