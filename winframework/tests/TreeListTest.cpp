// The tree-list control: column records, rows by position, header-click
// sorting with its number and priority rules (10,000 names included), the
// text and HTML exports and the copy of the selected rows, horizontal
// scrolling, and what reaches the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"
#include "winframework/controls/tree/OvTreeListCtrl.h"
#include "winframework/tests/ControlsTestSupport.h"

namespace {

constexpr UINT kIdList = 900;

class NotifyLog : public CWnd {
public:
  std::vector<std::pair<UINT_PTR, UINT>> got;  // (id, code)
  int doubleClicks = 0;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr) got.emplace_back(wParam, hdr->code);
    if (result) *result = 0;
    return TRUE;
  }
};

struct TreeListFixture : ::testing::Test {
  ui::test::Driver driver;
  NotifyLog parent;
  OvTreeListCtrl list;

  void Make(bool sort = true, int width = 300) {
    ASSERT_TRUE(parent.Create(nullptr, "dialog", WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0));
    if (sort) list.EnableSort(true);
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 200), &parent, kIdList));
  }
  OvTreeCtrlEx& Tree() { return list.GetTreeCtrl(); }
  std::vector<std::string> TopTexts(int column = 0) {
    std::vector<std::string> out;
    for (HTREEITEM r = list.GetRootItem(); r != nullptr; r = list.GetNextSiblingItem(r))
      out.push_back(list.GetItemText(r, column).GetString());
    return out;
  }
  void ClickHeader(int column) {
    Tree().GetHeader().ClickItem(column);
    driver.Idle();
  }
};

// ---- records ----

TEST(TreeListItemData, ColumnsSplitAtTheSeparatorButNotInsideUtf8) {
  TreeListItemData record;
  record.SetText(0, "Köln");  // "ö" is C3 B6
  record.SetText(3, "x");
  EXPECT_EQ(record.texts.size(), 4u);
  EXPECT_EQ(std::string(record.GetText(0).GetString()), "Köln");
  EXPECT_TRUE(record.GetText(1).IsEmpty());
  EXPECT_TRUE(record.GetText(2).IsEmpty());
  EXPECT_EQ(std::string(record.GetText(3).GetString()), "x");
  EXPECT_TRUE(record.GetText(9).IsEmpty());
  // A lone 0xB6 splits the text into two columns; the others stay.
  record.SetText(1, "a\xB6" "b");
  EXPECT_EQ(std::string(record.GetText(1).GetString()), "a");
  EXPECT_EQ(std::string(record.GetText(2).GetString()), "b");
  EXPECT_TRUE(record.GetText(3).IsEmpty());
  EXPECT_EQ(std::string(record.GetText(4).GetString()), "x");
  EXPECT_EQ(TreeListItemData::Split(record.Joined()), record.texts);
  // A broken sequence: the lone byte after a lead byte without its
  // continuation splits.
  EXPECT_EQ(TreeListItemData::Split("\xC3" "A\xB6" "B").size(), 2u);
  EXPECT_EQ(TreeListItemData::Split("\xE2\x82\xB6").size(), 1u);  // inside a three-byte character
}

// ---- rows ----

TEST_F(TreeListFixture, RowsByPositionCountsAndTheChildrenFlag) {
  Make(false);
  list.InsertColumn(0, "A", 0, 100);
  HTREEITEM a = list.InsertItem("a"), b = list.InsertItem("b");
  HTREEITEM c = list.InsertItem(0, "c", TVI_ROOT);  // 0 appends
  list.InsertItem(1, "x", TVI_ROOT);               // after row 1: the third place
  EXPECT_EQ(TopTexts(), (std::vector<std::string>{"a", "b", "x", "c"}));
  HTREEITEM child = list.InsertItem("child", a);
  EXPECT_EQ(Tree().GetRecord(a)->hasChildren, 1);
  EXPECT_EQ(list.GetItem(1), b);
  EXPECT_EQ(list.GetItem(c), 3);
  EXPECT_EQ(list.GetItem(child), 4);  // not a top-level row: the row count
  EXPECT_EQ(list.GetItem(9), nullptr);
  EXPECT_EQ(list.GetItemCount(), 5);
  EXPECT_EQ(Tree().CopyItem(a, b, TVI_LAST), nullptr);  // has children
  EXPECT_EQ(Tree().MoveItem(a, b, TVI_LAST), nullptr);
  EXPECT_EQ(list.GetItemCount(), 5);
  HTREEITEM moved = Tree().MoveItem(child, b, TVI_LAST);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(std::string(list.GetItemText(moved, 0).GetString()), "child");
  EXPECT_EQ(Tree().GetRecord(a)->hasChildren, 0);  // the move took its only child
  EXPECT_EQ(Tree().GetRecord(b)->hasChildren, 1);
  HTREEITEM copy = Tree().CopyItem(moved, c, TVI_LAST);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(Tree().GetRecord(copy), Tree().GetRecord(moved));
  EXPECT_EQ(list.GetItemCount(), 6);
  list.DeleteItem(copy);
  EXPECT_EQ(Tree().GetRecord(c)->hasChildren, 0);  // the last child went
  // A branch copied by the base tree (as a drop does) gets records of its
  // own: deleting one copy leaves the other readable.
  HTREEITEM branch = Tree().CopyBranch(b, TVI_ROOT, TVI_LAST);
  ASSERT_NE(branch, nullptr);
  EXPECT_NE(Tree().GetRecord(branch), Tree().GetRecord(b));
  EXPECT_EQ(std::string(list.GetItemText(list.GetChildItem(branch), 0).GetString()), "child");
  list.DeleteItem(b);
  EXPECT_EQ(std::string(list.GetItemText(branch, 0).GetString()), "b");
  EXPECT_EQ(list.GetItemCount(), 5);
  b = branch;
  Tree().SetItemData(b, 7);
  EXPECT_EQ(Tree().FindParentItem("b", 0, nullptr, 0), b);
  EXPECT_EQ(Tree().FindParentItem("b", 0, nullptr, 8), nullptr);
  EXPECT_EQ(Tree().FindParentItem("child", 0, nullptr, 0), nullptr);  // one level only
  list.DeleteAllItems();
  EXPECT_EQ(list.GetItemCount(), 0);
}

// ---- sorting ----

TEST_F(TreeListFixture, HeaderClicksSortByNumbersPriorityAndParentsFirst) {
  Make();
  list.InsertColumn(0, "Name", 0, 120);
  for (const char* name : {"Item 2", "Item 10", "item 1"}) list.InsertItem(name);
  ClickHeader(0);
  EXPECT_EQ(TopTexts(), (std::vector<std::string>{"item 1", "Item 2", "Item 10"}));
  EXPECT_TRUE(list.IsSortAscending());
  ClickHeader(0);
  EXPECT_FALSE(list.IsSortAscending());
  EXPECT_EQ(TopTexts(), (std::vector<std::string>{"Item 10", "Item 2", "item 1"}));
  EXPECT_EQ(Tree().GetHeader().GetSortColumn(), 0);

  list.DeleteAllItems();
  HTREEITEM low = list.InsertItem("a"), high = list.InsertItem("z"), parentRow = list.InsertItem("m");
  list.InsertItem("kid", parentRow);
  list.SetItemPriority(high, 1001);
  for (bool ascending : {true, false}) {
    Tree().SortItems(0, ascending, nullptr);
    EXPECT_EQ(TopTexts(), (std::vector<std::string>{"m", "z", "a"})) << ascending;
  }
  (void)low;

  struct Case {
    std::vector<std::string> in, out;
  } cases[] = {
      {{"B2", "A10"}, {"A10", "B2"}},             // prefixes differ: by text
      {{"abc5", "abc"}, {"abc", "abc5"}},         // an empty number counts 0
      {{"x007", "x7", "x10"}, {"x007", "x7", "x10"}},  // equal numbers: by text
      {{"n99999999999999999999", "n5"}, {"n5", "n99999999999999999999"}},  // past a long
  };
  for (const Case& k : cases) {
    list.DeleteAllItems();
    for (const std::string& s : k.in) list.InsertItem(s.c_str());
    Tree().SortItems(0, true, nullptr);
    EXPECT_EQ(TopTexts(), k.out);
  }
}

TEST_F(TreeListFixture, SortChildrenKeepsTheTopLevelOrder) {
  Make();
  list.SetSortType(OvTreeListCtrl::SortChildren);
  list.InsertColumn(0, "Name", 0, 120);
  HTREEITEM b = list.InsertItem("b"), a = list.InsertItem("a");
  list.InsertItem("b2", b);
  list.InsertItem("b1", b);
  list.InsertItem("a9", a);
  list.InsertItem("a1", a);
  ClickHeader(0);
  EXPECT_EQ(TopTexts(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(std::string(list.GetItemText(list.GetChildItem(b), 0).GetString()), "b1");
  EXPECT_EQ(std::string(list.GetItemText(list.GetChildItem(a), 0).GetString()), "a1");
}

TEST_F(TreeListFixture, TenThousandRandomNamesSortTheSameTwice) {
  Make();
  list.InsertColumn(0, "Name", 0, 120);
  std::mt19937 random(20261219);
  const char* prefixes[] = {"Item ", "item ", "ITEM ", "A", "a", "b", "", "Z-", "x"};
  struct Row {
    std::string name;
    int priority;
  };
  std::vector<Row> rows;
  for (int i = 0; i < 10000; ++i) {
    std::string name = prefixes[random() % 9];
    if (random() % 4 != 0) name += std::to_string(random() % (random() % 2 ? 20 : 100000));
    if (random() % 3 == 0) name += static_cast<char>('a' + random() % 26);
    if (random() % 50 == 0) name += "123456789012345678901234567890";
    rows.push_back({name, random() % 100 == 0 ? 1000 + static_cast<int>(random() % 3) : 1000});
  }
  // The comparison is not transitive ("A9" < "A16" < "a28332z" < "A9"), so
  // the order is only ever a function of the rows and their positions:
  // the same rows in the same order sort the same way every time.
  auto sortOnce = [&] {
    list.SetRedraw(FALSE);
    list.DeleteAllItems();
    for (const Row& row : rows) list.SetItemPriority(list.InsertItem(row.name.c_str()), row.priority);
    list.SetRedraw(TRUE);
    Tree().SortItems(0, true, nullptr);
    return TopTexts();
  };
  const std::vector<std::string> first = sortOnce();
  EXPECT_EQ(sortOnce(), first);
  std::vector<std::string> sortedIn, sortedOut = first;
  for (const Row& row : rows) sortedIn.push_back(row.name);
  std::sort(sortedIn.begin(), sortedIn.end());
  std::sort(sortedOut.begin(), sortedOut.end());
  EXPECT_EQ(sortedOut, sortedIn);  // every row is still there, once
  // Priorities still lead: no row of a lower priority before a higher one.
  int lastPriority = 1 << 20;
  bool ordered = true;
  for (HTREEITEM r = list.GetRootItem(); r != nullptr; r = list.GetNextSiblingItem(r)) {
    ordered = ordered && Tree().GetItemPriority(r) <= lastPriority;
    lastPriority = Tree().GetItemPriority(r);
  }
  EXPECT_TRUE(ordered);
  // Descending gives another order.
  Tree().SortItems(0, false, nullptr);
  EXPECT_NE(TopTexts(), first);
}

// ---- copies ----

struct ExportFixture : TreeListFixture {
  HTREEITEM top = nullptr, child = nullptr;
  void SetUp() override {
    Make(false);
    list.InsertColumn(0, "A", 0, 80);
    list.InsertColumn(1, "B", 0, 80);
    top = list.InsertItem("1");
    list.SetItemText(top, 1, "2");
    child = list.InsertItem("3", top);
    list.SetItemText(child, 1, "4");
  }
};

TEST_F(ExportFixture, TheWholeListAsTextAndAsHtml) {
  EXPECT_EQ(std::string(list.GetTextClipString().GetString()), "A\tB\r\n1\t2\r\n3\t4");
  EXPECT_EQ(std::string(list.ToHTML(nullptr).GetString()),
            "<table><thead><tr><th>A</th><th>B</th></tr></thead><tbody><tr><td>1</td><td>2</td></tr>"
            "<tr><td>&nbsp;3</td><td>&nbsp;4</td></tr></tbody></table>");
  EXPECT_EQ(std::string(list.ToHTML("Cap").GetString()).substr(0, 29), "<table><caption>Cap</caption>");
  // Empty cells at the end go from the text; in the middle they stay.
  list.SetItemText(child, 1, "");
  list.SetItemText(top, 0, "");
  EXPECT_EQ(std::string(list.GetTextClipString().GetString()), "A\tB\r\n\t2\r\n3");
  HGLOBAL block = list.MakeClipString();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(block))), "A\tB\r\n\t2\r\n3");
  GlobalUnlock(block);
  GlobalFree(block);
}

TEST_F(ExportFixture, CtrlCCopiesTheSelectedRowsAsTextAndHtml) {
  list.EnableMultiSelect(true);
  OvTreeCtrlEx& tree = Tree();
  ui::SetKeyDown(VK_CONTROL, true);
  tree.SendMessage(WM_KEYDOWN, 'C', 1);
  ui::SetKeyDown(VK_CONTROL, false);
  EXPECT_EQ(ctltest::ClipboardBytes(CF_TEXT), "\r\n");
  const UINT html = RegisterClipboardFormat("HTML Format");
  EXPECT_NE(ctltest::ClipboardBytes(html).find("<table><tbody></tbody></table>"), std::string::npos);

  list.SetItemState(top, TVIS_SELECTED, TVIS_SELECTED);
  list.SetItemState(child, TVIS_SELECTED, TVIS_SELECTED);
  ui::SetKeyDown(VK_CONTROL, true);
  tree.SendMessage(WM_KEYDOWN, 'C', 1);
  ui::SetKeyDown(VK_CONTROL, false);
  EXPECT_EQ(ctltest::ClipboardBytes(CF_TEXT), "\r\n\r\n1\t2\r\n3\t4");
  EXPECT_NE(ctltest::ClipboardBytes(html).find(
                "<table><tbody><tr><td>1</td><td>2</td></tr><tr><td>3</td><td>4</td></tr></tbody></table>"),
            std::string::npos);
  // The process's clipboard keeps its blocks until it is emptied.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

TEST_F(ExportFixture, FloatCellsShowTheMissingText) {
  list.SetItemFloat(top, 1, 2.5f, "-");
  EXPECT_EQ(std::string(list.GetItemText(top, 1).GetString()), "2.5");
  list.SetItemFloat(top, 1, -99.0f, "-");
  EXPECT_EQ(std::string(list.GetItemText(top, 1).GetString()), "-");
  EXPECT_EQ(OvTreeListCtrl::StretchWidth(250, 100), 300);
  EXPECT_EQ(OvTreeListCtrl::StretchWidth(250, 0), 0);
}

// ---- scrolling and notifications ----

TEST_F(TreeListFixture, WideColumnsScrollInStepsOfSix) {
  Make(false);
  list.InsertColumn(0, "A", 0, 100);
  list.InsertColumn(1, "B", 0, 100);
  list.ResetScrollBar();
  EXPECT_FALSE(list.GetScrollBar().IsWindowVisible());
  EXPECT_FALSE(list.HorizontalScrollVisible());
  list.InsertColumn(2, "C", 2, 300);
  list.ResetScrollBar();
  EXPECT_TRUE(list.GetScrollBar().IsWindowVisible());
  EXPECT_TRUE(list.HorizontalScrollVisible());
  CScrollBar& bar = list.GetScrollBar();
  list.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), reinterpret_cast<LPARAM>(bar.m_hWnd));
  EXPECT_EQ(bar.GetScrollPos(), 6);
  EXPECT_EQ(Tree().GetHorizontalOffset(), -6);
  EXPECT_EQ(Tree().GetHeader().GetRectInParent().left, -6);
  list.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 13), reinterpret_cast<LPARAM>(bar.m_hWnd));
  EXPECT_EQ(bar.GetScrollPos(), 18);
  list.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), reinterpret_cast<LPARAM>(bar.m_hWnd));
  EXPECT_EQ(bar.GetScrollPos(), 12);
  list.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), reinterpret_cast<LPARAM>(bar.m_hWnd));
  EXPECT_EQ(bar.GetScrollPos(), 0);
  EXPECT_EQ(Tree().GetHorizontalOffset(), 0);
}

TEST_F(TreeListFixture, TheDialogHearsTheTreeButNotADividerDoubleClick) {
  Make(false);
  list.InsertColumn(0, "A", 0, 100);
  HTREEITEM a = list.InsertItem("a");
  list.EnableMultiSelect(true);
  CRect r;
  Tree().GetItemRect(a, &r, TRUE);
  parent.got.clear();
  driver.PressMouse(Tree(), CPoint(r.left + 2, r.top + 3));
  driver.ReleaseMouse(Tree(), CPoint(r.left + 2, r.top + 3));
  EXPECT_NE(std::find(parent.got.begin(), parent.got.end(), std::make_pair(UINT_PTR{373}, TVN_SELCHANGED)),
            parent.got.end());
  EXPECT_EQ(list.GetSelectedItemCount(), 1);
  EXPECT_EQ(list.GetSelIndex(), 0);
  parent.got.clear();
  NMHEADER nm{};
  nm.hdr.hwndFrom = Tree().GetHeader().m_hWnd;
  nm.hdr.idFrom = OvTreeListCtrl::kHeaderId;
  nm.hdr.code = HDN_DIVIDERDBLCLICK;
  list.SendMessage(WM_NOTIFY, OvTreeListCtrl::kHeaderId, reinterpret_cast<LPARAM>(&nm));
  EXPECT_TRUE(parent.got.empty());
  nm.hdr.code = HDN_BEGINTRACK;
  list.SendMessage(WM_NOTIFY, OvTreeListCtrl::kHeaderId, reinterpret_cast<LPARAM>(&nm));
  ASSERT_EQ(parent.got.size(), 1u);
  EXPECT_EQ(parent.got[0].first, 370u);
}

TEST_F(TreeListFixture, RowsPaintTheirColumnTexts) {
  Make(false);
  list.InsertColumn(0, "A", 0, 100);
  list.InsertColumn(1, "B", 1, 100);
  HTREEITEM a = list.InsertItem("left");
  list.SetItemText(a, 1, "right");
  list.SetItemColor(a, RGB(255, 0, 0));
  ctltest::Picture picture(Tree());
  CRect row;
  Tree().GetItemRect(a, &row, FALSE);
  auto redIn = [&](int x0, int x1) {
    int n = 0;
    for (int y = row.top; y < row.bottom; ++y)
      for (int x = x0; x < x1; ++x) {
        const COLORREF p = picture.At(x, y);
        n += GetRValue(p) > 180 && GetGValue(p) < 90 && GetBValue(p) < 90;
      }
    return n;
  };
  EXPECT_GT(redIn(0, 100), 5);
  EXPECT_GT(redIn(150, 195), 5);  // right-aligned in column 1
  EXPECT_EQ(redIn(100, 140), 0);
  // Selected, the row is filled with the highlight colour across all
  // columns and keeps its own text colour.
  list.SetItemState(a, TVIS_SELECTED, TVIS_SELECTED);
  ctltest::Picture selected(Tree());
  EXPECT_EQ(selected.At(120, row.top + 2), GetSysColor(COLOR_HIGHLIGHT));
  int red = 0;
  for (int y = row.top; y < row.bottom; ++y)
    for (int x = 150; x < 195; ++x) {
      const COLORREF p = selected.At(x, y);
      red += GetRValue(p) > 180 && GetGValue(p) < 90 && GetBValue(p) < 90;
    }
  EXPECT_GT(red, 5);
}

// Where each cell's text is drawn: 7 pixels in from a left-aligned column's
// edge and ended 6 before its right edge, one pixel further for right
// alignment, centred as asked; the rows below a group row draw their first
// column right-aligned from the group's own left.
TEST_F(TreeListFixture, CellTextsKeepTheirMarginsAndGroupRowsAlignRight) {
  Make(false, 400);
  list.InsertColumn(0, "Name", 0, 120);
  list.InsertColumn(1, "Right", 1, 100);
  list.InsertColumn(2, "Centre", 2, 90);
  HTREEITEM plain = list.InsertItem("plain");
  list.SetItemText(plain, 1, "r1");
  list.SetItemText(plain, 2, "c1");
  HTREEITEM group = list.InsertItem("group");
  HTREEITEM member = Tree().InsertItem("member", group, TVI_LAST);
  list.SetItemGroup(group, true);
  CRect plainLabel, groupLabel;
  Tree().GetItemRect(plain, &plainLabel, TRUE);
  Tree().GetItemRect(group, &groupLabel, TRUE);
  const std::string calls = ctltest::Picture(Tree()).Calls();
  auto row = [&](HTREEITEM item) {
    CRect r;
    Tree().GetItemRect(item, &r, FALSE);
    return r;
  };
  constexpr UINT kAlways = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
  struct Case {
    const char* text;
    CRect rect;
    UINT format;
  };
  const int plainLeft = std::min<int>(plainLabel.left, 120), groupLeft = groupLabel.left;
  const Case cases[] = {
      {"plain", CRect(plainLeft - 2 + 7, row(plain).top, 120 - 6, row(plain).bottom), kAlways | DT_LEFT},
      {"r1", CRect(120, row(plain).top, 120 + 100 - 6 + 1, row(plain).bottom), kAlways | DT_RIGHT},
      {"c1", CRect(220, row(plain).top, 220 + 90 - 6, row(plain).bottom), kAlways | DT_CENTER},
      {"group", CRect(groupLeft - 2, row(group).top, 120 - 6 + 1, row(group).bottom), kAlways | DT_RIGHT},
      {"member", CRect(groupLeft - 2, row(member).top, 120 - 6 + 1, row(member).bottom), kAlways | DT_RIGHT},
  };
  for (const Case& c : cases) {
    const std::string call = "DrawText " + std::to_string(c.rect.left) + "," + std::to_string(c.rect.top) + "," +
                             std::to_string(c.rect.right) + "," + std::to_string(c.rect.bottom) + " " +
                             std::to_string(c.format) + " \"" + c.text + "\"";
    EXPECT_NE(calls.find(call), std::string::npos) << call << "\nin\n" << calls;
  }
}

// A bold row is drawn in the bold copy of the tree's font, also when the
// dialog gave the tree none (the desktop's control font is taken then), and
// the next row in the plain one again.
TEST_F(TreeListFixture, BoldRowsAreBoldWithOrWithoutAFontFromTheDialog) {
  for (const bool dialogFont : {false, true}) {
    SCOPED_TRACE(dialogFont ? "the dialog's font" : "no font from the dialog");
    NotifyLog owner;
    OvTreeListCtrl tree;
    ASSERT_TRUE(owner.Create(nullptr, "dialog", WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0));
    if (dialogFont) owner.SetFont(static_cast<CFont*>(CGdiObject::Stock(DEFAULT_GUI_FONT)));
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &owner, kIdList));
    tree.InsertColumn(0, "A", 0, 200);
    tree.InsertItem("first");
    tree.SetItemBold(tree.InsertItem("second"), true);
    tree.InsertItem("third");
    // The weight of the font chosen last before each row's text.
    std::map<std::string, bool> boldText;
    bool bold = false;
    std::istringstream calls(ctltest::Picture(tree.GetTreeCtrl()).Calls());
    for (std::string call; std::getline(calls, call);) {
      if (call.rfind("SelectFont ", 0) == 0) bold = call.size() > 5 && call.compare(call.size() - 5, 5, " bold") == 0;
      const std::size_t quote = call.find('"');
      if (call.rfind("DrawText ", 0) == 0 && quote != std::string::npos && call[quote + 1] != '"')
        boldText[call.substr(quote + 1, call.size() - quote - 2)] = bold;
    }
    EXPECT_EQ(boldText, (std::map<std::string, bool>{{"first", false}, {"second", true}, {"third", false}}));
  }
}

TEST_F(TreeListFixture, TheSortMarkShowsOnlyWhileSortingAndNarrowColumnsHideText) {
  Make(true);
  list.InsertColumn(0, "Name", 0, 120);
  list.InsertColumn(1, "Wide text", 0, 20);
  CNewHeaderCtrl& header = Tree().GetHeader();
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  CRect item, client;
  header.GetItemRect(0, &item);
  header.GetClientRect(&client);
  auto count = [&](int x0, int x1, auto test) {
    ctltest::Picture picture(header);
    int n = 0;
    // Inside the border.
    for (int y = 1; y < client.bottom - 1; ++y)
      for (int x = x0; x < x1; ++x) n += test(picture.At(x, y));
    return n;
  };
  auto isShadow = [&](COLORREF p) { return p == shadow; };
  auto isText = [](COLORREF p) { return GetRValue(p) < 60 && GetGValue(p) < 60 && GetBValue(p) < 60; };
  // The mark sits in the last three margins of the sort column.
  EXPECT_GT(count(item.right - 18, item.right - 6, isShadow), 3);
  EXPECT_GT(count(item.left, item.right - 18, isText), 3);
  header.m_sortable = false;
  header.Invalidate();
  EXPECT_EQ(count(item.right - 18, item.right - 6, isShadow), 0);
  // Sorting by a column of 20 pixels leaves no room for its text.
  header.m_sortable = true;
  header.SetSortImage(1, false);
  CRect narrow;
  header.GetItemRect(1, &narrow);
  EXPECT_EQ(count(narrow.left + 2, narrow.right - 2, isText), 0);
  EXPECT_GT(count(item.left, item.right - 18, isText), 3);
}

// The header under the hand: a press and release sorts by that column, the
// held item is drawn pressed only while sorting, and a divider double-click
// goes no further than the control.
TEST_F(TreeListFixture, TheMouseOnTheHeaderPressesSortsAndLeavesDividersAlone) {
  Make(true);
  list.InsertColumn(0, "Name", 0, 120);
  list.InsertColumn(1, "Value", 0, 80);
  for (const char* name : {"b", "c", "a"}) list.InsertItem(name);
  CNewHeaderCtrl& header = Tree().GetHeader();
  // The pixels of the first column.
  auto calls = [&] {
    ctltest::Picture picture(header);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 120; ++x) pixels.push_back(picture.At(x, y));
    return pixels;
  };
  const std::vector<COLORREF> released = calls();
  driver.PressMouse(header, CPoint(40, 8));
  EXPECT_EQ(header.GetPressedItem(), 0);
  EXPECT_NE(calls(), released);  // the text moves down and right
  driver.ReleaseMouse(header, CPoint(40, 8));
  EXPECT_EQ(TopTexts(), (std::vector<std::string>{"a", "b", "c"}));
  driver.PressMouse(header, CPoint(40, 8));
  driver.ReleaseMouse(header, CPoint(40, 8));
  EXPECT_EQ(TopTexts(), (std::vector<std::string>{"c", "b", "a"}));
  driver.PressMouse(header, CPoint(120, 8));
  driver.ReleaseMouse(header, CPoint(120, 8));
  parent.got.clear();
  header.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(120, 8));
  driver.Idle();
  EXPECT_EQ(Tree().GetColumnWidth(0), 120);
  EXPECT_TRUE(parent.got.empty());
  // A divider dragged: the dialog hears the tracking start, the width follows.
  parent.got.clear();
  driver.PressMouse(header, CPoint(120, 8));
  driver.DragMouse(header, CPoint(150, 8));
  driver.ReleaseMouse(header, CPoint(150, 8));
  EXPECT_EQ(Tree().GetColumnWidth(0), 150);
  EXPECT_EQ(Tree().GetColumnsWidth(), 230);
  ASSERT_FALSE(parent.got.empty());
  EXPECT_EQ(parent.got[0].first, 370u);
  header.m_sortable = false;
  const std::vector<COLORREF> still = calls();
  driver.PressMouse(header, CPoint(40, 8));
  EXPECT_EQ(calls(), still);  // not sorting: a pressed item does not move
  driver.ReleaseMouse(header, CPoint(40, 8));
}

// A double-click folds a row only inside the tree's own column; the dialog
// hears it wherever it lands.
TEST_F(TreeListFixture, ADoubleClickOnAValueColumnLeavesTheRowFolded) {
  Make(false);
  list.InsertColumn(0, "Name", 0, 100);
  list.InsertColumn(1, "Value", 0, 100);
  HTREEITEM top = list.InsertItem("top");
  Tree().InsertItem("child", top, TVI_LAST);
  CRect row;
  Tree().GetItemRect(top, &row, FALSE);
  const int y = row.top + row.Height() / 2;
  auto expanded = [&] { return Tree().GetItemState(top, TVIS_EXPANDED) != 0; };
  Tree().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(150, y));
  EXPECT_FALSE(expanded());
  Tree().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(60, y));
  EXPECT_TRUE(expanded());
}

TEST_F(TreeListFixture, AutoSizeSharesAWidthChangeOverTheColumns) {
  Make(false);
  list.InsertColumn(0, "A", 0, 100);
  list.InsertColumn(1, "B", 0, 100);
  list.InsertColumn(2, "C", 0, 60);
  list.EnableColumnAutoSize(true);
  auto widths = [&] {
    return std::vector<int>{Tree().GetColumnWidth(0), Tree().GetColumnWidth(1), Tree().GetColumnWidth(2)};
  };
  driver.Resize(list, 305, 200);  // under 10 pixels: nothing
  EXPECT_EQ(widths(), (std::vector<int>{100, 100, 60}));
  // 50 pixels less: each column gives its share of what is left, the last
  // one takes the rest.
  driver.Resize(list, 250, 200);
  EXPECT_EQ(widths(), (std::vector<int>{81, 81, 48}));
  EXPECT_EQ(Tree().GetColumnsWidth(), 210);
  list.EnableColumnAutoSize(false);
  driver.Resize(list, 400, 200);
  EXPECT_EQ(widths(), (std::vector<int>{81, 81, 48}));
}

}  // namespace
