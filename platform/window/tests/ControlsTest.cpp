// Tool tips on the test clock, the date-and-time picker and the spin button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/PickerControls.h"
#include "platform/window/headless/Driver.h"
#include "platform/window/tests/WindowPicture.h"

namespace {

// Answers tool-tip text requests and logs the notifications it gets.
class Owner : public CWnd {
public:
  std::vector<std::string> log;
  std::string answer = "from the owner";
  int refuseSpin = 0;

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    // The base hands the notification back to its control first.
    if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code == TTN_NEEDTEXT) {
      auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
      std::strncpy(info->szText, answer.c_str(), sizeof info->szText - 1);
      log.push_back("needtext " + std::to_string(hdr->idFrom == reinterpret_cast<UINT_PTR>(tool) ? 1 : 0));
    } else if (hdr->code == TTN_SHOW) {
      log.push_back("show");
    } else if (hdr->code == TTN_POP) {
      log.push_back("pop");
    } else if (hdr->code == DTN_DATETIMECHANGE) {
      auto* nm = reinterpret_cast<NMDATETIMECHANGE*>(lParam);
      log.push_back("changed " + std::to_string(nm->st.wHour) + ":" + std::to_string(nm->st.wMinute));
    } else if (hdr->code == UDN_DELTAPOS) {
      auto* nm = reinterpret_cast<NMUPDOWN*>(lParam);
      log.push_back("delta " + std::to_string(nm->iPos) + " " + std::to_string(nm->iDelta));
      *result = refuseSpin;
    }
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VSCROLL) log.push_back("vscroll " + std::to_string(HIWORD(wParam)));
    return CWnd::WindowProc(message, wParam, lParam);
  }
  HWND tool = nullptr;
};

MSG Move(CWnd& window, int x, int y) {
  MSG msg{};
  msg.hwnd = window.GetSafeHwnd();
  msg.message = WM_MOUSEMOVE;
  msg.lParam = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
  return msg;
}

class ToolTipTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(owner.Create(nullptr, "owner", WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0));
    ASSERT_TRUE(button.Create("B", WS_CHILD | WS_VISIBLE, CRect(200, 200, 260, 230), &owner, 42));
    owner.tool = button.GetSafeHwnd();
    ASSERT_TRUE(tip.Create(&owner));
  }
  ui::test::Driver driver;
  Owner owner;
  CButton button;
  CToolTipCtrl tip;
};

TEST_F(ToolTipTest, ARectangleToolShowsAfterTheInitialDelayAndPopsAfterTheAutoPopDelay) {
  const CRect area(10, 10, 50, 50);
  ASSERT_TRUE(tip.AddTool(&owner, "Hello", &area, 7));
  EXPECT_EQ(tip.GetToolCount(), 1);
  MSG outside = Move(owner, 60, 60);
  tip.RelayEvent(&outside);
  driver.AdvanceClock(1000);
  EXPECT_FALSE(tip.IsTipShown());
  MSG inside = Move(owner, 20, 20);
  tip.RelayEvent(&inside);
  driver.AdvanceClock(499);
  EXPECT_FALSE(tip.IsTipShown());
  driver.AdvanceClock(1);
  ASSERT_TRUE(tip.IsTipShown());
  EXPECT_EQ(tip.GetShownText(), "Hello");
  EXPECT_TRUE(tip.IsWindowVisible());
  // Below the pointer, in screen coordinates.
  CRect r;
  tip.GetWindowRect(&r);
  EXPECT_EQ(r.TopLeft(), CPoint(120, 140));
  driver.AdvanceClock(4999);
  EXPECT_TRUE(tip.IsTipShown());
  driver.AdvanceClock(1);
  EXPECT_FALSE(tip.IsTipShown());
  EXPECT_EQ(owner.log, (std::vector<std::string>{"show", "pop"}));
  // New text for the tool.
  tip.UpdateTipText("Changed", &owner, 7);
  CString text;
  tip.GetText(text, &owner, 7);
  EXPECT_EQ(text, "Changed");
}

TEST_F(ToolTipTest, AWindowToolAsksItsParentForTheTextAndAClickHidesIt) {
  ASSERT_TRUE(tip.AddTool(&button));
  MSG move = Move(button, 5, 5);
  tip.RelayEvent(&move);
  driver.AdvanceClock(500);
  ASSERT_TRUE(tip.IsTipShown());
  EXPECT_EQ(tip.GetShownText(), "from the owner");
  EXPECT_EQ(owner.log.front(), "needtext 1");
  MSG click = move;
  click.message = WM_LBUTTONDOWN;
  tip.RelayEvent(&click);
  EXPECT_FALSE(tip.IsTipShown());
  // An empty answer shows no tip.
  owner.answer.clear();
  MSG away = Move(owner, 1, 1);
  tip.RelayEvent(&away);
  tip.RelayEvent(&move);
  driver.AdvanceClock(500);
  EXPECT_FALSE(tip.IsTipShown());
  tip.DelTool(&button);
  EXPECT_EQ(tip.GetToolCount(), 0);
}

TEST_F(ToolTipTest, DelaysWidthAndTitle) {
  tip.SetDelayTime(1000);
  EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 1000);
  EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 10000);
  EXPECT_EQ(tip.GetDelayTime(TTDT_RESHOW), 200);
  tip.SetDelayTime(TTDT_INITIAL, 100);
  tip.SendMessage(TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(300, 0));
  EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 300);
  EXPECT_EQ(tip.SetMaxTipWidth(60), -1);
  EXPECT_TRUE(tip.SetTitle(TTI_WARNING, "Careful"));
  EXPECT_FALSE(tip.SetTitle(9, "no such icon"));
  const CRect area(0, 0, 400, 300);
  tip.AddTool(&owner, "one two three four five six seven", &area, 1);
  MSG move = Move(owner, 5, 5);
  tip.RelayEvent(&move);
  driver.AdvanceClock(100);
  ASSERT_TRUE(tip.IsTipShown());
  EXPECT_GT(tip.GetShownLines().size(), 1u);
  std::string joined;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  for (const CString& line : tip.GetShownLines()) {
    EXPECT_LE(dc.GetTextExtent(line).cx, 60) << line.GetString();
    joined += (joined.empty() ? "" : " ") + std::string(line.GetString());
  }
  EXPECT_EQ(joined, "one two three four five six seven");
  EXPECT_EQ(tip.GetTitle(), "Careful");
  EXPECT_EQ(tip.GetTitleIcon(), TTI_WARNING);
  driver.AdvanceClock(300);
  EXPECT_FALSE(tip.IsTipShown());
}

TEST_F(ToolTipTest, ATrackingTipShowsAtOnceWhereItIsToldAndStays) {
  TOOLINFO info;
  info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  info.hwnd = owner.GetSafeHwnd();
  info.uId = 3;
  info.lpszText = const_cast<LPSTR>("tracking");
  ASSERT_TRUE(tip.AddTool(info));
  tip.SendMessage(TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
  EXPECT_TRUE(tip.IsTipShown());
  EXPECT_EQ(tip.GetShownText(), "tracking");
  tip.SendMessage(TTM_TRACKPOSITION, 0, MAKELPARAM(200, 150));
  CRect r;
  tip.GetWindowRect(&r);
  EXPECT_EQ(r.TopLeft(), CPoint(200, 150));
  driver.AdvanceClock(60000);
  EXPECT_TRUE(tip.IsTipShown());
  // Mouse moves do not touch it.
  MSG move = Move(owner, 5, 5);
  tip.RelayEvent(&move);
  EXPECT_TRUE(tip.IsTipShown());
  tip.SendMessage(TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
  EXPECT_FALSE(tip.IsTipShown());
}

// A view that names a tool of 9 x 9 pixels around each point (one every
// ten pixels), with the point's own text, as the plot views do: one tool
// number for all of them.
class PointTips : public Owner {
public:
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override {
    if (point.x > 100) return -1;
    const std::string text =
        "value at " + std::to_string((point.x + 5) / 10 * 10) + "," + std::to_string((point.y + 5) / 10 * 10);
    info->hwnd = GetSafeHwnd();
    info->uId = 1;
    info->rect = CRect(point.x - 4, point.y - 4, point.x + 5, point.y + 5);
    info->lpszText = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(info->lpszText, text.c_str(), text.size() + 1);
    return 1;
  }
};

TEST(EnableToolTips, TheWindowNamesTheToolUnderTheMouse) {
  ui::test::Driver driver;
  PointTips view;
  ASSERT_TRUE(view.Create(nullptr, "view", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  view.EnableToolTips(TRUE);
  ASSERT_NE(OvGetThreadToolTip(), nullptr);
  driver.MoveMouse(view, CPoint(30, 40));
  driver.AdvanceClock(500);
  EXPECT_EQ(OvGetThreadToolTip()->GetShownText(), "value at 30,40");
  // Within the same tool nothing changes; outside any tool the tip goes.
  driver.MoveMouse(view, CPoint(32, 41));
  EXPECT_EQ(OvGetThreadToolTip()->GetShownText(), "value at 30,40");
  // Straight onto the next point: its own tip after its own rest, not the
  // last point's left up.
  driver.MoveMouse(view, CPoint(60, 40));
  EXPECT_FALSE(OvGetThreadToolTip()->IsTipShown());
  driver.AdvanceClock(500);
  EXPECT_EQ(OvGetThreadToolTip()->GetShownText(), "value at 60,40");
  driver.MoveMouse(view, CPoint(150, 40));
  EXPECT_FALSE(OvGetThreadToolTip()->IsTipShown());
  // The default hit test names the child control under the point.
  Owner plain;
  ASSERT_TRUE(plain.Create(nullptr, "plain", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  CButton child;
  ASSERT_TRUE(child.Create("C", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 40), &plain, 77));
  plain.tool = child.GetSafeHwnd();
  TOOLINFO info;
  EXPECT_EQ(plain.OnToolHitTest(CPoint(20, 20), &info), 77);
  EXPECT_TRUE(info.uFlags & TTF_IDISHWND);
  EXPECT_EQ(info.uId, reinterpret_cast<UINT_PTR>(child.GetSafeHwnd()));
  EXPECT_EQ(plain.OnToolHitTest(CPoint(100, 100), &info), -1);
  plain.EnableToolTips();
  driver.MoveMouse(child, CPoint(5, 5));
  driver.AdvanceClock(500);
  EXPECT_EQ(OvGetThreadToolTip()->GetShownText(), "from the owner");
  EXPECT_EQ(plain.log.front(), "needtext 1");
}

// ---- date and time ----

SYSTEMTIME Time(WORD y, WORD mo, WORD d, WORD h, WORD mi, WORD s) { return SYSTEMTIME{y, mo, 0, d, h, mi, s, 0}; }

// Moves every change by the user onto a five-minute grid, then lets the
// parent see the notification.
class GridPicker : public CDateTimeCtrl {
public:
  BOOL OnChange(NMHDR*, LRESULT* result) {
    SYSTEMTIME t;
    GetTime(&t);
    t.wMinute = static_cast<WORD>((t.wMinute + 4) / 5 * 5 % 60);
    t.wSecond = 0;
    SetTime(&t);
    *result = 0;
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(GridPicker, CDateTimeCtrl)
  ON_NOTIFY_REFLECT_EX(DTN_DATETIMECHANGE, &GridPicker::OnChange)
END_MESSAGE_MAP()

TEST(DateTimeCtrl, ValuesFormatsRangesAndTheChangeNotification) {
  ui::test::Driver driver;
  Owner owner;
  ASSERT_TRUE(owner.Create(nullptr, "owner", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  GridPicker picker;
  ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | DTS_TIMEFORMAT, CRect(0, 0, 100, 20), &owner, 12));
  SYSTEMTIME t = Time(2024, 2, 29, 10, 2, 0);
  ASSERT_TRUE(picker.SetTime(&t));
  CString text;
  picker.GetWindowText(text);
  EXPECT_EQ(text, "10:02:00");
  SYSTEMTIME back{};
  EXPECT_EQ(picker.GetTime(&back), GDT_VALID);
  EXPECT_EQ(back.wDay, 29);
  EXPECT_EQ(back.wDayOfWeek, 4);  // a Thursday
  // Fields out of their ranges are refused; the value stays.
  SYSTEMTIME bad = Time(2023, 2, 29, 10, 0, 0);
  EXPECT_FALSE(picker.SetTime(&bad));
  bad = Time(2024, 1, 1, 24, 0, 0);
  EXPECT_FALSE(picker.SetTime(&bad));
  // No value only with the none box.
  EXPECT_FALSE(picker.SetTime(nullptr));
  // A user change is corrected by the control's own handler first, then
  // reaches the parent with the value the user chose.
  SYSTEMTIME user = Time(2024, 2, 29, 10, 1, 0);
  picker.ChangeByUser(&user);
  picker.GetTime(&back);
  EXPECT_EQ(back.wMinute, 5);
  EXPECT_EQ(owner.log, (std::vector<std::string>{"changed 10:1"}));
  EXPECT_TRUE(picker.SetFormat("d MMM yy h:mm tt"));
  picker.GetWindowText(text);
  EXPECT_EQ(text, "29 Feb 24 10:05 AM");
  // A range keeps values inside it.
  const SYSTEMTIME range[2] = {Time(2024, 1, 1, 0, 0, 0), Time(2024, 12, 31, 23, 59, 59)};
  EXPECT_TRUE(picker.SendMessage(DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)));
  SYSTEMTIME late = Time(2025, 1, 1, 0, 0, 0);
  EXPECT_FALSE(picker.SetTime(&late));
  SYSTEMTIME got[2];
  EXPECT_EQ(picker.GetRange(&got[0], &got[1]), GDTR_MIN | GDTR_MAX);
  EXPECT_EQ(got[1].wMonth, 12);

  CDateTimeCtrl optional;
  ASSERT_TRUE(optional.Create(WS_CHILD | DTS_SHOWNONE, CRect(0, 30, 100, 50), &owner, 13));
  EXPECT_TRUE(optional.SetTime(nullptr));
  EXPECT_EQ(optional.GetTime(&back), GDT_NONE);
  EXPECT_EQ(optional.SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&back)), static_cast<LRESULT>(GDT_NONE));
}

TEST(DateTimeCtrl, ValuesThroughTheClassLibrarysTimes) {
  ui::test::Driver driver;
  Owner owner;
  ASSERT_TRUE(owner.Create(nullptr, "owner", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  CDateTimeCtrl picker;
  ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | DTS_SHOWNONE | DTS_TIMEFORMAT, CRect(0, 0, 100, 20), &owner, 12));
  // A CTime goes in as its local fields and comes back the same second.
  const CTime noon(2024, 2, 29, 12, 30, 15);
  ASSERT_TRUE(picker.SetTime(noon));
  SYSTEMTIME st{};
  ASSERT_EQ(picker.GetTime(&st), GDT_VALID);
  EXPECT_EQ(st.wHour, 12);
  EXPECT_EQ(st.wMinute, 30);
  EXPECT_EQ(st.wDayOfWeek, 4);
  CTime back;
  EXPECT_EQ(picker.GetTime(back), GDT_VALID);
  EXPECT_EQ(back, noon);
  COleDateTime ole;
  EXPECT_TRUE(picker.GetTime(ole));
  EXPECT_EQ(ole.GetDay(), 29);
  EXPECT_EQ(ole.GetSecond(), 15);
  // OLE dates: a valid one is taken, an invalid one refused, a null one
  // clears the value.
  EXPECT_TRUE(picker.SetTime(COleDateTime(1850, 6, 1, 8, 0, 0)));
  EXPECT_EQ(picker.GetTime(back), GDT_ERROR) << "no CTime before 1900";
  EXPECT_TRUE(picker.GetTime(ole));
  EXPECT_EQ(ole.GetYear(), 1850);
  COleDateTime invalid;
  invalid.SetDateTime(2023, 2, 29, 0, 0, 0);
  EXPECT_FALSE(picker.SetTime(invalid));
  EXPECT_EQ(picker.GetTime(ole), TRUE);
  EXPECT_EQ(ole.GetYear(), 1850);
  COleDateTime none;
  none.SetStatus(COleDateTime::null);
  EXPECT_TRUE(picker.SetTime(none));
  EXPECT_EQ(picker.GetTime(&st), GDT_NONE);
  EXPECT_TRUE(picker.GetTime(ole));
  EXPECT_EQ(ole.GetStatus(), COleDateTime::null);
  EXPECT_TRUE(picker.SetTime(&noon));
  EXPECT_TRUE(picker.SetTime(static_cast<const CTime*>(nullptr)));
  EXPECT_EQ(picker.GetTime(back), GDT_NONE);
  // Ranges: both kinds of limit, each reported only where it is set.
  const CTime lo(2024, 1, 1, 0, 0, 0), hi(2024, 12, 31, 23, 59, 59);
  ASSERT_TRUE(picker.SetRange(&lo, nullptr));
  CTime gotLo, gotHi(12345);
  EXPECT_EQ(picker.GetRange(&gotLo, &gotHi), GDTR_MIN);
  EXPECT_EQ(gotLo, lo);
  EXPECT_EQ(gotHi, CTime(12345));
  ASSERT_TRUE(picker.SetRange(&lo, &hi));
  EXPECT_FALSE(picker.SetTime(CTime(2025, 1, 1, 0, 0, 0)));
  COleDateTime oleLo, oleHi;
  EXPECT_EQ(picker.GetRange(&oleLo, &oleHi), GDTR_MIN | GDTR_MAX);
  EXPECT_EQ(oleHi.GetMonth(), 12);
  oleLo.SetStatus(COleDateTime::null);
  ASSERT_TRUE(picker.SetRange(&oleLo, &oleHi));
  EXPECT_EQ(picker.GetRange(&gotLo, &gotHi), GDTR_MAX);
}

TEST(DateTimeFormat, Patterns) {
  const SYSTEMTIME t = Time(2009, 7, 4, 15, 6, 9);
  const struct {
    const char* format;
    const char* text;
  } cases[] = {
      {"yyyy-MM-dd HH:mm:ss", "2009-07-04 15:06:09"},
      {"d.M.yy H:m:s", "4.7.09 15:6:9"},
      {"hh:mm tt", "03:06 PM"},
      {"dddd, MMMM d", "Saturday, July 4"},
      {"'Day' d 'o''clock'", "Day 4 o'clock"},
  };
  for (const auto& c : cases) EXPECT_EQ(OvFormatDateTime(t, c.format), c.text) << c.format;
}

// ---- spin button ----

TEST(SpinButtonCtrl, ArrowsStepThePositionAndTheBuddyShowsIt) {
  ui::test::Driver driver;
  Owner owner;
  ASSERT_TRUE(owner.Create(nullptr, "owner", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &owner, 12124));
  CSpinButtonCtrl spin;
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_AUTOBUDDY, CRect(50, 0, 66, 20), &owner, 12152));
  EXPECT_EQ(spin.GetBuddy(), &edit);
  int lo = 0, hi = 0;
  spin.GetRange32(lo, hi);
  EXPECT_EQ(lo, 100);
  EXPECT_EQ(hi, 0);
  spin.SetRange(0, 10);
  spin.SetPos(3);
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, "3");
  spin.ClickArrow(true);
  EXPECT_EQ(spin.GetPos(), 4);
  EXPECT_EQ(owner.log, (std::vector<std::string>{"delta 3 1", "vscroll 4"}));
  // The parent may refuse a step.
  owner.refuseSpin = 1;
  spin.ClickArrow(true);
  EXPECT_EQ(spin.GetPos(), 4);
  owner.refuseSpin = 0;
  // What the user typed into the buddy counts.
  edit.SetWindowText("10");
  EXPECT_EQ(spin.GetPos(), 10);
  spin.ClickArrow(true);
  EXPECT_EQ(spin.GetPos(), 10);  // no wrap: stays at the end
  spin.ModifyStyle(0, UDS_WRAP);
  spin.ClickArrow(true);
  EXPECT_EQ(spin.GetPos(), 0);
  BOOL error = FALSE;
  edit.SetWindowText("x");
  spin.GetPos32(&error);
  EXPECT_TRUE(error);
  // Large values get thousands separators unless the style says otherwise.
  spin.SetRange32(0, 100000);
  spin.SetPos32(12345);
  edit.GetWindowText(text);
  EXPECT_EQ(text, "12,345");
  EXPECT_EQ(spin.GetPos32(), 12345);
}

}  // namespace

// A caption's "&" marks its mnemonic letter and is not drawn ("&&" draws
// one); an edit's text, and a static made with SS_NOPREFIX, show it as it is.
TEST(ControlCaptions, TheMnemonicMarkIsNotDrawnButAnEditShowsItsText) {
  ui::test::Driver driver;
  CWnd host;
  ASSERT_TRUE(host.Create(nullptr, "Host", WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  enum Kind { Button, Static, Edit };
  struct Case {
    const char* what;
    Kind kind;
    DWORD style;
    const char* marked;
    const char* plain;
    bool same;
  };
  const Case cases[] = {
      {"push button", Button, BS_PUSHBUTTON, "&Apply", "Apply", true},
      {"check box", Button, BS_AUTOCHECKBOX, "&Show", "Show", true},
      {"static", Static, SS_LEFT, "Save &Settings", "Save Settings", true},
      {"static without prefix", Static, SS_NOPREFIX, "&Apply", "Apply", false},
      {"edit", Edit, 0, "&Apply", "Apply", false},
  };
  const std::string folder = ::testing::TempDir();
  auto picture = [&](const Case& c, const char* text, const std::string& name) {
    std::unique_ptr<CWnd> control;
    const CRect r(0, 0, 120, 24);
    const DWORD style = WS_CHILD | WS_VISIBLE | c.style;
    if (c.kind == Button) {
      auto* b = new CButton;
      control.reset(b);
      b->Create(text, style, r, &host, 1);
    } else if (c.kind == Static) {
      auto* t = new CStatic;
      control.reset(t);
      t->Create(text, style, r, &host, 1);
    } else {
      auto* e = new CEdit;
      control.reset(e);
      e->Create(style, r, &host, 1);
      e->SetWindowText(text);
    }
    const std::string path = folder + "/caption-" + name + ".png";
    EXPECT_TRUE(driver.RenderPng(*control, path)) << c.what;
    control->DestroyWindow();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.same, picture(c, c.marked, "marked") == picture(c, c.plain, "plain")) << c.what;
  host.DestroyWindow();
}

// A check box is a square, with a tick when checked and a grey square when
// undecided (a checked box drawn with a filled square read as undecided);
// a radio button a circle with a round dot when chosen, as the desktop
// draws them.
TEST(ControlCaptions, RadioButtonsAreRoundAndCheckBoxesSquare) {
  ui::test::Driver driver;
  CWnd host;
  ASSERT_TRUE(host.Create(nullptr, "Host", WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  struct Case {
    const char* what;
    DWORD style;
    int check;
    int ellipses;  // the box, and the dot of a chosen one
    bool tick, square;
  };
  const Case cases[] = {{"check box", BS_AUTOCHECKBOX, BST_CHECKED, 0, true, false},
                        {"plain check box", BS_CHECKBOX, BST_CHECKED, 0, true, false},
                        {"undecided check box", BS_AUTO3STATE, BST_INDETERMINATE, 0, false, true},
                        {"unchecked check box", BS_AUTOCHECKBOX, BST_UNCHECKED, 0, false, false},
                        {"radio button", BS_AUTORADIOBUTTON, BST_UNCHECKED, 1, false, false},
                        {"chosen radio button", BS_AUTORADIOBUTTON, BST_CHECKED, 2, false, false},
                        {"plain radio button", BS_RADIOBUTTON, BST_CHECKED, 2, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CButton button;
    ASSERT_TRUE(button.Create("and", WS_CHILD | WS_VISIBLE | c.style, CRect(0, 0, 60, 20), &host, 1));
    button.SetCheck(c.check);
    ui::DcRecording recording;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SetRecording(&recording);
    host.PaintTree(dc);
    int ellipses = 0;
    bool tick = false, square = false;
    // The box is 13 pixels square at the left, centred on the 20 rows; a
    // square mark lies 3 pixels inside.
    const std::string mark = "FillSolidRect 3,6,10,13 ";
    for (const auto& call : recording.calls) {
      ellipses += call.rfind("Ellipse ", 0) == 0;
      tick = tick || call == "Polyline 3";
      square = square || call.rfind(mark, 0) == 0;
    }
    EXPECT_EQ(c.ellipses, ellipses);
    EXPECT_EQ(c.tick, tick);
    EXPECT_EQ(c.square, square);
    button.DestroyWindow();
  }
  host.DestroyWindow();
}

// A group box's caption sits on its frame's top edge, which runs through
// the caption's middle and stops short of it on either side (drawn on the
// edge, a caption reads as struck through); the caption lies inside the
// box, its "&" not drawn, cut at the box's right inset when it is longer.
// Without a caption the edge runs the whole width.
TEST(ControlCaptions, AGroupBoxsCaptionBreaksItsFramesTopEdge) {
  ui::test::Driver driver;
  CWnd host;
  ASSERT_TRUE(host.Create(nullptr, "Host", WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 0));
  const COLORREF edgeColour = RGB(160, 160, 160);
  struct Case {
    const char* what;
    const char* caption;
    int width;
  };
  const Case cases[] = {{"a caption", "&Options", 200},
                        {"no caption", "", 200},
                        {"a caption longer than the box", "A caption much longer than its little box", 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CButton box;
    ASSERT_TRUE(box.Create(c.caption, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(0, 0, c.width, 60), &host, 1));
    const CRect caption = box.GetGroupCaptionRect();
    windowtest::WindowPicture picture(box);
    CDC& dc = picture.dc;
    if (c.caption[0] == 0) {
      EXPECT_TRUE(caption.IsRectEmpty());
      int edge = 0;
      while (edge < 20 && dc.GetPixel(c.width / 2, edge) != edgeColour) ++edge;
      ASSERT_LT(edge, 20) << "no top edge";
      for (int x = 0; x < c.width; ++x) EXPECT_EQ(edgeColour, dc.GetPixel(x, edge)) << "x " << x;
      box.DestroyWindow();
      continue;
    }
    ASSERT_FALSE(caption.IsRectEmpty());
    EXPECT_GE(caption.left, 8);
    EXPECT_LE(caption.right, c.width - 8);
    EXPECT_EQ(0, caption.top);
    EXPECT_GE(caption.Height(), 10);
    const int edge = (caption.top + caption.bottom) / 2;
    // The edge left and right of the caption, and down both sides.
    for (int x : {0, 3, static_cast<int>(caption.left) - 4, static_cast<int>(caption.right) + 4, c.width - 1})
      if (x >= 0 && x < c.width && (x < caption.left - 2 || x >= caption.right + 2)) {
        EXPECT_EQ(edgeColour, dc.GetPixel(x, edge)) << "x " << x;
      }
    EXPECT_EQ(edgeColour, dc.GetPixel(0, edge + 20));
    EXPECT_EQ(edgeColour, dc.GetPixel(c.width - 1, edge + 20));
    // Behind the caption the edge is broken: hardly a pixel of its colour
    // along it (a letter's edge may come out in it), and the caption's
    // letters are drawn.
    int onEdge = 0, ink = 0;
    for (int x = caption.left - 2; x < caption.right + 2; ++x) onEdge += dc.GetPixel(x, edge) == edgeColour;
    for (int y = caption.top; y < caption.bottom; ++y)
      for (int x = caption.left; x < caption.right; ++x) {
        const COLORREF p = dc.GetPixel(x, y);
        ink += GetRValue(p) + GetGValue(p) + GetBValue(p) < 200;
      }
    EXPECT_LT(onEdge * 10, caption.Width()) << onEdge << " pixels of the edge's colour behind the caption";
    EXPECT_GT(ink, 10);
    // The mark is not drawn: the caption is as wide as its shown text.
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    const int shown = measure.GetTextExtent(RemoveMnemonicMarks(c.caption)).cx;
    measure.DeleteDC();
    EXPECT_EQ(std::min(shown, c.width - 16), caption.Width());
    box.DestroyWindow();
  }
  host.DestroyWindow();
}

// The keys and clicks a text field answers on the desktop: the caret goes
// where the arrows, Home, End and a click put it, Shift selects from the
// anchor, Delete and Backspace take one character, Ctrl+A selects all, and
// typing then goes there (a field whose caret never moved took every key
// at its start).
TEST(EditKeys, TheCaretMovesSelectsAndEditsAsOnTheDesktop) {
  ui::test::Driver driver;
  CWnd host;
  ASSERT_TRUE(host.Create(nullptr, "Host", WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 0));
  using D = ui::test::Driver;
  struct Step {
    UINT key;
    UINT modifiers;
  };
  struct Case {
    const char* what;
    const char* text;
    std::vector<Step> keys;
    const char* typed;
    const char* result;
  };
  const Case cases[] = {
      {"End then type appends", "2.5", {{VK_END, 0}}, "0", "2.50"},
      {"Ctrl+A then type replaces", "2.5", {{'A', D::kCtrl}}, "3", "3"},
      {"Shift+Home from the end selects all", "2.5", {{VK_END, 0}, {VK_HOME, D::kShift}}, "7", "7"},
      {"Home then Delete", "12.5", {{VK_END, 0}, {VK_HOME, 0}, {VK_DELETE, 0}}, "", "2.5"},
      {"Left twice then Backspace", "123", {{VK_END, 0}, {VK_LEFT, 0}, {VK_LEFT, 0}}, "\b", "23"},
      {"Shift+Left twice selects the last two", "12345", {{VK_END, 0}, {VK_LEFT, D::kShift}, {VK_LEFT, D::kShift}}, "x",
       "123x"},
      {"Right collapses a selection at its end", "abc", {{'A', D::kCtrl}, {VK_RIGHT, 0}}, "d", "abcd"},
      {"Ctrl+Left goes back a word", "one two", {{VK_END, 0}, {VK_LEFT, D::kCtrl}}, "X", "one Xtwo"},
      {"Ctrl+Delete takes a word", "one two", {{VK_HOME, 0}, {VK_DELETE, D::kCtrl}}, "", "two"},
      {"a UTF-8 character moves as one", "a\xc3\xa9", {{VK_END, 0}, {VK_LEFT, 0}}, "b", "ab\xc3\xa9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 110, 30), &host, 7));
    edit.SetWindowText(c.text);
    for (const Step& step : c.keys) driver.PressKey(edit, step.key, step.modifiers);
    driver.Type(host, 7, c.typed);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, c.result);
    edit.DestroyWindow();
  }
  host.DestroyWindow();
}

// Replacing the selection by the text it holds leaves the caret behind it
// with nothing selected, as when the text differs: the next key goes there
// instead of replacing the text.
TEST(EditKeys, ReplacingTheSelectionByTheSameTextLeavesTheCaretBehindIt) {
  ui::test::Driver driver;
  CWnd host;
  ASSERT_TRUE(host.Create(nullptr, "Host", WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 0));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 110, 30), &host, 7));
  edit.SetWindowText("12");
  edit.SetSel(0, 2);
  edit.ReplaceSel("12");
  int start = -1, end = -1;
  edit.GetSel(start, end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 2);
  EXPECT_FALSE(edit.GetModify());
  driver.Type(host, 7, "3");
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, "123");
  edit.DestroyWindow();
  host.DestroyWindow();
}

// A click lands between the characters drawn nearest to it; Shift with a
// click selects from the caret to there; Ctrl+C and Ctrl+V carry the
// selection through the clipboard.
TEST(EditKeys, AClickPlacesTheCaretAndTheClipboardCarriesTheSelection) {
  ui::test::Driver driver;
  CWnd host;
  ASSERT_TRUE(host.Create(nullptr, "Host", WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 0));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 210, 30), &host, 7));
  edit.SetWindowText("2.5");
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  host.PaintTree(dc);
  int start = -1, end = -1;
  // Far right of the text: the caret goes to its end, and typing appends.
  edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(180, 10));
  edit.GetSel(start, end);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 3);
  // Shift+click at the left edge selects from there to the caret.
  edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(1, 10));
  edit.GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 3);
  driver.PressKey(edit, 'C', ui::test::Driver::kCtrl);
  driver.PressKey(edit, VK_END);
  driver.PressKey(edit, 'V', ui::test::Driver::kCtrl);
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, "2.52.5");
  // A focused field shows its caret, a thin bar in the text colour; a
  // selection is a band of the highlight colour.
  auto painted = [&] {
    ui::DcRecording recording;
    CDC shown;
    shown.CreateCompatibleDC(nullptr);
    shown.SetRecording(&recording);
    host.PaintTree(shown);
    std::string calls;
    for (const auto& call : recording.calls) calls += call + "\n";
    return calls;
  };
  edit.SetFocus();
  edit.SetSel(1, 1);
  EXPECT_NE(painted().find("FillSolidRect"), std::string::npos);
  const std::string caret = painted();
  edit.SetSel(0, -1);
  const std::string selection = painted();
  EXPECT_NE(selection.find("#0078D7"), std::string::npos) << selection;
  EXPECT_EQ(caret.find("#0078D7"), std::string::npos) << caret;
  edit.DestroyWindow();
  host.DestroyWindow();
}

// A mouse click on a check box, a radio button or a push button acts on
// the first click wherever the focus was (a push button beside it, a
// field), and the control clicked takes the focus, as on the desktop: the
// keys go on from there. A group box's caption takes neither.
TEST(ControlClicks, TheFirstClickActsAndTakesTheFocusFromAnyControl) {
  ui::test::Driver driver;
  CWnd host;
  ASSERT_TRUE(host.Create(nullptr, "Host", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  CButton role, other;
  CEdit field;
  ASSERT_TRUE(role.Create("Y", tab | BS_PUSHBUTTON, CRect(0, 0, 60, 20), &host, 10));
  ASSERT_TRUE(field.Create(tab, CRect(0, 30, 100, 50), &host, 11));
  struct Case {
    const char* what;
    DWORD style;
    int before, after;  // the check before and after one click
    bool takesFocus;
  };
  const Case cases[] = {{"check box", BS_AUTOCHECKBOX, BST_UNCHECKED, BST_CHECKED, true},
                        {"checked check box", BS_AUTOCHECKBOX, BST_CHECKED, BST_UNCHECKED, true},
                        {"three-state box", BS_AUTO3STATE, BST_UNCHECKED, BST_CHECKED, true},
                        {"radio button", BS_AUTORADIOBUTTON, BST_UNCHECKED, BST_CHECKED, true},
                        {"push button", BS_PUSHBUTTON, BST_UNCHECKED, BST_UNCHECKED, true},
                        {"group box", BS_GROUPBOX, BST_UNCHECKED, BST_UNCHECKED, false}};
  for (CWnd* focusedFirst : std::initializer_list<CWnd*>{&role, &field}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (focusedFirst == &role ? " after the button" : " after the field"));
      CButton box;
      ASSERT_TRUE(box.Create("Create new model", tab | c.style, CRect(0, 60, 160, 80), &host, 12));
      box.SetCheck(c.before);
      focusedFirst->SetFocus();
      ASSERT_EQ(CWnd::GetFocus(), focusedFirst);
      driver.PressMouse(box, CPoint(8, 10));
      driver.ReleaseMouse(box, CPoint(8, 10));
      EXPECT_EQ(box.GetCheck(), c.after);
      EXPECT_EQ(CWnd::GetFocus() == &box, c.takesFocus);
      box.DestroyWindow();
    }
  }
}
