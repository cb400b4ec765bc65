// The edit fields: numeric typing, the hint text, selection reports to the
// parent, the timed edit's single trigger after the pause, and the
// find-and-select rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/window/CListCtrl.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"
#include "winframework/controls/OvEdit.h"
#include "winframework/tests/ControlsTestSupport.h"

namespace {

// A parent that logs the selection reports it receives.
class SelectionParent : public CWnd {
public:
  std::vector<std::pair<int, int>> reports;  // (start, end)
  LRESULT OnSelection(WPARAM, LPARAM lParam) {
    reports.emplace_back(HIWORD(lParam), LOWORD(lParam));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelectionParent, CWnd)
  ON_MESSAGE(WM_OVEDIT_SELCHANGE, &SelectionParent::OnSelection)
END_MESSAGE_MAP()

class EditTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
  }
  void TearDown() override { parent.DestroyWindow(); }
  std::string Text(CWnd& w) {
    CString t;
    w.GetWindowText(t);
    return std::string(t);
  }
  ui::test::Driver driver;
  SelectionParent parent;
};

TEST_F(EditTest, NumericModeTakesDigitsAndALeadingMinus) {
  OvEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 30));
  edit.SetNumeric(1, 1);
  driver.Type(parent, 30, "1a2.");
  EXPECT_EQ(Text(edit), "12");
  edit.SetSel(2, 2);
  edit.SendMessage(WM_CHAR, '-', 1);
  EXPECT_EQ(Text(edit), "12") << "a minus after the start is refused";
  edit.SetSel(0, 0);
  edit.SendMessage(WM_CHAR, '-', 1);
  EXPECT_EQ(Text(edit), "-12");
  edit.SetSel(3, 3);
  edit.SendMessage(WM_CHAR, VK_BACK, 1);
  EXPECT_EQ(Text(edit), "-1");
  edit.SendMessage(WM_CHAR, 0x16, 1);  // Ctrl+V
  EXPECT_EQ(Text(edit), "-1");
  // The field's own paste and cut keys are refused too: clipboard letters
  // never reach a numeric field.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(block), "x9y", 4);
  GlobalUnlock(block);
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  edit.SetSel(0, -1);
  ui::SetKeyDown(VK_CONTROL, true);
  driver.KeyDown(edit, 'V');
  driver.KeyDown(edit, 'X');
  ui::SetKeyDown(VK_CONTROL, false);
  EXPECT_EQ(Text(edit), "-1");
  EXPECT_EQ(ctltest::ClipboardBytes(CF_TEXT), "x9y");
  // Outside numeric mode the same keys paste as usual.
  edit.SetNumeric(0, 1);
  edit.SetSel(0, -1);
  ui::SetKeyDown(VK_CONTROL, true);
  driver.KeyDown(edit, 'V');
  ui::SetKeyDown(VK_CONTROL, false);
  EXPECT_EQ(Text(edit), "x9y");
  edit.SetWindowText("-1");
  edit.SetNumeric(1, 1);
  // Without negatives the minus never goes in.
  edit.SetNumeric(1, 0);
  edit.SetSel(0, -1);
  edit.SendMessage(WM_CHAR, '-', 1);
  EXPECT_EQ(Text(edit), "-1");
}

TEST_F(EditTest, TheHintShowsInGreyItalicsWhileEmptyAndUnfocused) {
  OvEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 30));
  CEdit other;
  ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 50), &parent, 31));
  edit.SetHintText("Search");
  EXPECT_TRUE(edit.IsHintShown());
  EXPECT_EQ(Text(edit), "Search");
  const std::string calls = ctltest::Picture(edit).Calls();
  char grey[16];
  const COLORREF g = GetSysColor(COLOR_GRAYTEXT);
  std::snprintf(grey, sizeof grey, "#%02X%02X%02X", GetRValue(g), GetGValue(g), GetBValue(g));
  EXPECT_NE(calls.find(std::string("SetTextColor ") + grey), std::string::npos) << calls;
  LOGFONT font{};
  ASSERT_NE(edit.GetShownFont().GetLogFont(&font), 0);
  EXPECT_TRUE(font.lfItalic);
  edit.SetFocus();
  EXPECT_EQ(Text(edit), "");
  EXPECT_FALSE(edit.IsHintShown());
  edit.GetShownFont().GetLogFont(&font);
  EXPECT_FALSE(font.lfItalic);
  other.SetFocus();
  EXPECT_EQ(Text(edit), "Search");
  EXPECT_TRUE(edit.IsHintShown());
  // Typed text stays when the focus goes.
  driver.Type(parent, 30, "abc");
  other.SetFocus();
  EXPECT_EQ(Text(edit), "abc");
  EXPECT_FALSE(edit.IsHintShown());
}

// A read-only field (a sample whose part the user picks) reached by Tab
// shows where it is: its selection highlighted, or its caret, on its own
// ground; unfocused, neither.
TEST_F(EditTest, AFocusedReadOnlyFieldShowsItsSelectionOnItsOwnGround) {
  OvEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_READONLY, CRect(0, 0, 120, 20), &parent, 30));
  edit.SetBackgroundColor(RGB(250, 240, 230));
  edit.SetWindowText("versicolor");
  const auto painted = [&] { return ctltest::Picture(edit).Calls(); };
  EXPECT_NE(painted().find("FillSolidRect 0,0,120,20 #FAF0E6"), std::string::npos) << painted();
  EXPECT_EQ(painted().find("#0078D7"), std::string::npos) << "highlight without the focus";
  edit.SetFocus();
  edit.SetSel(0, 4);
  const std::string selected = painted();
  EXPECT_NE(selected.find("#0078D7"), std::string::npos) << selected;
  EXPECT_NE(selected.find("\"vers\""), std::string::npos) << selected;
  edit.SetSel(2, 2);
  // The caret: a one-pixel bar in the text colour.
  const std::string caret = painted();
  EXPECT_EQ(caret.find("#0078D7"), std::string::npos) << caret;
  EXPECT_NE(caret.find("FillSolidRect"), caret.rfind("FillSolidRect")) << caret;
}

TEST_F(EditTest, TheParentHearsOfEachSelectionChangeOnce) {
  OvEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 30));
  edit.SetWindowText("abcdef");
  driver.PressMouse(edit, CPoint(5, 5));
  edit.SetSel(0, 2);  // what the field's own mouse selection does
  driver.DragMouse(edit, CPoint(10, 5));
  driver.DragMouse(edit, CPoint(12, 5));
  edit.SetSel(0, 4);
  driver.DragMouse(edit, CPoint(20, 5));
  driver.ReleaseMouse(edit, CPoint(20, 5));
  driver.Idle();
  EXPECT_EQ(parent.reports, (std::vector<std::pair<int, int>>{{0, 2}, {0, 4}}));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  // A key that moves the caret reports where it went; a double click
  // always reports.
  edit.SetSel(3, 3);
  driver.KeyDown(edit, VK_RIGHT);
  edit.SendMessage(WM_LBUTTONDBLCLK, 0, 0);
  driver.Idle();
  ASSERT_EQ(parent.reports.size(), 4u);
  EXPECT_EQ(parent.reports[2], std::make_pair(4, 4));
  EXPECT_EQ(parent.reports[3], std::make_pair(4, 4));
}

class Owner : public TimedEditParent {
public:
  std::vector<std::string> seen;
  void OnEditTriggered(TimedEditBox* box) override {
    CString t;
    box->GetWindowText(t);
    seen.emplace_back(t);
  }
};

TEST_F(EditTest, TheTimedEditTriggersOnceAfterThePause) {
  Owner owner;
  TimedEditBox box(500, &owner);
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 32));
  driver.Type(parent, 32, "a");
  driver.AdvanceClock(300);
  driver.Type(parent, 32, "b");
  driver.AdvanceClock(300);
  driver.Type(parent, 32, "c");
  driver.AdvanceClock(499);
  EXPECT_TRUE(owner.seen.empty());
  driver.AdvanceClock(1);
  EXPECT_EQ(owner.seen, std::vector<std::string>{"abc"});
  driver.AdvanceClock(5000);
  EXPECT_EQ(owner.seen.size(), 1u);
  // Text set by the program never reaches the owner.
  box.SetText("set");
  driver.AdvanceClock(5000);
  EXPECT_EQ(owner.seen.size(), 1u);
  // Delays: the constructor keeps at least 100, the setter takes any.
  TimedEditBox quick(20, &owner);
  EXPECT_EQ(quick.GetDelayTime(), 100);
  quick.SetDelayTime(20);
  EXPECT_EQ(quick.GetDelayTime(), 20);
}

class FindTest : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 100, 200, 180), &parent, 40));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    const char* names[] = {"Abc", "ab", "cab", "xyz", "AB", "q1", "q2", "q3", "q4", "abz"};
    for (int i = 0; i < 10; ++i) list.InsertItem(i, names[i]);
  }
  std::vector<int> Selected() {
    std::vector<int> out;
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i != -1; i = list.GetNextItem(i, LVNI_SELECTED)) out.push_back(i);
    return out;
  }
  CListCtrl list;
};

TEST_F(FindTest, TheRulesSelectTheMatchingItems) {
  struct Case {
    OvFindAndSelectEdit::HowToFind rule;
    const char* text;
    std::vector<int> selected;
  } cases[] = {
      {OvFindAndSelectEdit::BeginsWith, "ab", {0, 1, 4, 9}},
      {OvFindAndSelectEdit::BeginsWith, "a?c", {0}},
      {OvFindAndSelectEdit::Contains, "AB", {0, 1, 2, 4, 9}},
      {OvFindAndSelectEdit::Automatic, "*b", {1, 2, 4}},
      {OvFindAndSelectEdit::Automatic, "yz", {3}},
      {OvFindAndSelectEdit::Exact, "ab", {1, 4}},
      {OvFindAndSelectEdit::Exact, "zzz", {}},
  };
  for (const Case& c : cases) {
    OvFindAndSelectEdit find(500, &list, c.rule);
    find.EditTriggered(c.text);
    EXPECT_EQ(Selected(), c.selected) << c.text;
  }
}

TEST_F(FindTest, LimitsApplyToTheValueVector) {
  const float values[] = {0, 5.0f, 3.0f, 4.0f, 7.0f, 0, 0, 0, 0, 0, 0};
  OvFindAndSelectEdit find(500, &list, true);
  find.SetVector(values);
  find.EditTriggered(">4");
  EXPECT_EQ(Selected(), (std::vector<int>{0, 3}));
  find.EditTriggered(">=3;<5");
  EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
}

TEST_F(FindTest, SelectionModeAddsAndDoesNotScroll) {
  OvFindAndSelectEdit find(500, &list, OvFindAndSelectEdit::Exact);
  ASSERT_TRUE(find.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 41));
  find.EditTriggered("q4");
  EXPECT_EQ(list.GetTopIndex(), 8) << "the first match scrolls to the top";
  list.EnsureVisible(0, FALSE);
  find.SetSelectionMode(true);
  find.EditTriggered("xyz");
  EXPECT_EQ(Selected(), (std::vector<int>{3, 8}));
  EXPECT_EQ(list.GetTopIndex(), 0);
  // Typing searches once, after the pause.
  find.SetSelectionMode(false);
  driver.Type(parent, 41, "q");
  driver.Type(parent, 41, "3");
  EXPECT_EQ(Selected(), (std::vector<int>{3, 8}));
  driver.AdvanceClock(500);
  EXPECT_EQ(Selected(), std::vector<int>{7});
}

}  // namespace
