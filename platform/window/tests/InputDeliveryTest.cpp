// Native input handed on as the message loop does: a child that lets the
// mouse pass leaves it to its parent, the capture wins over the window
// under the mouse, PreTranslateMessage of a parent may take a message, and
// a right click or a wheel turn nobody takes becomes the context menu or
// the wheel of the parent.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/window/CWnd.h"
#include "platform/window/InputDelivery.h"
#include "platform/window/SystemServices.h"
#include "platform/window/UserActions.h"

namespace {

struct Got {
  UINT message;
  WPARAM wParam;
  CPoint point;
};

// Logs what reaches its procedure; passes the mouse through when asked to,
// takes the messages it is told to take before they are sent.
class InputWnd : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NCHITTEST && passThrough) return HTTRANSPARENT;
    if (message != WM_NCHITTEST && message != WM_PAINT && message != WM_ERASEBKGND)
      got.push_back({message, wParam,
                     CPoint(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                            static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))))});
    return CWnd::WindowProc(message, wParam, lParam);
  }
  BOOL PreTranslateMessage(void* raw) override {
    const auto* msg = static_cast<const MSG*>(raw);
    seenFirst.push_back(msg->message);
    return msg->message == takes ? TRUE : FALSE;
  }
  bool Received(UINT message) const {
    for (const Got& g : got)
      if (g.message == message) return true;
    return false;
  }
  const Got* Last(UINT message) const {
    for (auto it = got.rbegin(); it != got.rend(); ++it)
      if (it->message == message) return &*it;
    return nullptr;
  }
  bool passThrough = false;
  UINT takes = 0;
  std::vector<Got> got;
  std::vector<UINT> seenFirst;
};

class InputDeliveryTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(frame.Create(nullptr, "frame", WS_VISIBLE, CRect(100, 50, 400, 350), nullptr, 0));
    ASSERT_TRUE(view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &frame, 1));
    // A chart drawn over most of the view, 20 pixels in.
    ASSERT_TRUE(chart.Create(nullptr, "chart", WS_CHILD | WS_VISIBLE, CRect(20, 20, 280, 280), &view, 2));
    chart.passThrough = true;
  }
  void TearDown() override {
    if (CWnd::GetCapture() != nullptr) CWnd::ReleaseCapture();
    frame.DestroyWindow();
  }
  InputWnd frame, view, chart;
};

TEST_F(InputDeliveryTest, AChildThatLetsTheMousePassLeavesItToItsParentInTheParentsCoordinates) {
  struct Case {
    UINT message;
    WPARAM keys;
  } cases[] = {{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT}, {WM_LBUTTONUP, 0},
               {WM_LBUTTONDBLCLK, MK_LBUTTON}, {WM_RBUTTONDOWN, MK_RBUTTON}, {WM_MBUTTONDOWN, MK_MBUTTON}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(&view, ui::DeliverMouseInput(chart, c.message, c.keys, CPoint(5, 7)));
    const Got* got = view.Last(c.message);
    ASSERT_NE(nullptr, got);
    EXPECT_EQ(c.keys, got->wParam);
    EXPECT_EQ(CPoint(25, 27), got->point);
    EXPECT_FALSE(chart.Received(c.message));
    // The pointer is where the hand is, in screen pixels.
    POINT cursor;
    ::GetCursorPos(&cursor);
    EXPECT_EQ(CPoint(125, 77), CPoint(cursor));
  }
}

TEST_F(InputDeliveryTest, AChildThatTakesTheMouseKeepsIt) {
  chart.passThrough = false;
  EXPECT_EQ(&chart, ui::DeliverMouseInput(chart, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(5, 7)));
  ASSERT_TRUE(chart.Received(WM_LBUTTONDOWN));
  EXPECT_EQ(CPoint(5, 7), chart.Last(WM_LBUTTONDOWN)->point);
  EXPECT_FALSE(view.Received(WM_LBUTTONDOWN));
}

TEST_F(InputDeliveryTest, TheWindowHoldingTheCaptureGetsTheMouseWhereverItArrives) {
  chart.passThrough = false;
  chart.SetCapture();
  // Dragged out over the frame's corner: the chart still follows it.
  EXPECT_EQ(&chart, ui::DeliverMouseInput(frame, WM_MOUSEMOVE, MK_LBUTTON, CPoint(2, 3)));
  ASSERT_TRUE(chart.Received(WM_MOUSEMOVE));
  EXPECT_EQ(CPoint(-18, -17), chart.Last(WM_MOUSEMOVE)->point);
  EXPECT_FALSE(frame.Received(WM_MOUSEMOVE));
}

TEST_F(InputDeliveryTest, TheWheelCarriesScreenPointsAndAChildWithoutUseForItPassesItUp) {
  chart.passThrough = false;
  const WPARAM notch = MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(-120)));
  EXPECT_EQ(&chart, ui::DeliverMouseInput(chart, WM_MOUSEWHEEL, notch, CPoint(5, 7)));
  for (const InputWnd* w : {&chart, &view, &frame}) {
    const Got* got = w->Last(WM_MOUSEWHEEL);
    ASSERT_NE(nullptr, got) << w->GetDlgCtrlID();
    EXPECT_EQ(-120, static_cast<short>(HIWORD(got->wParam)));
    EXPECT_EQ(CPoint(125, 77), got->point);
  }
}

TEST_F(InputDeliveryTest, AnUntakenRightClickAsksForTheContextMenuOfTheParentAtTheScreenPoint) {
  ui::DeliverMouseInput(chart, WM_RBUTTONDOWN, MK_RBUTTON, CPoint(5, 7));
  ui::DeliverMouseInput(chart, WM_RBUTTONUP, 0, CPoint(5, 7));
  const Got* menu = view.Last(WM_CONTEXTMENU);
  ASSERT_NE(nullptr, menu);
  EXPECT_EQ(reinterpret_cast<WPARAM>(view.GetSafeHwnd()), menu->wParam);
  EXPECT_EQ(CPoint(125, 77), menu->point);
  // The view has no menu of its own either: its frame is asked next.
  EXPECT_TRUE(frame.Received(WM_CONTEXTMENU));
}

// A frame the desktop decorates shows its client area below its title bar
// and inside its border: what it holds has its screen places there, while
// the frame's own place (the one saved and restored) and every size and
// layout stay as they were.
TEST_F(InputDeliveryTest, AFramesClientOffsetMovesTheScreenPointsOfWhatItHoldsOnly) {
  frame.OvSetClientOffset(CPoint(1, 20));
  struct Case {
    const CWnd* window;
    CPoint corner;  // of its window rectangle on the screen
    CPoint origin;  // its client area's top-left corner on the screen
  } cases[] = {
      {&frame, CPoint(100, 50), CPoint(101, 70)},
      {&view, CPoint(101, 70), CPoint(101, 70)},
      {&chart, CPoint(121, 90), CPoint(121, 90)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window->GetDlgCtrlID());
    CRect r;
    c.window->GetWindowRect(&r);
    EXPECT_EQ(c.corner, CPoint(r.left, r.top));
    CPoint origin(0, 0);
    c.window->ClientToScreen(&origin);
    EXPECT_EQ(c.origin, origin);
    c.window->ScreenToClient(&origin);
    EXPECT_EQ(CPoint(0, 0), origin);
    CRect box(3, 4, 13, 24);
    c.window->ClientToScreen(&box);
    EXPECT_EQ(CRect(c.origin.x + 3, c.origin.y + 4, c.origin.x + 13, c.origin.y + 24), box);
    c.window->ScreenToClient(&box);
    EXPECT_EQ(CRect(3, 4, 13, 24), box);
  }
  CRect client;
  frame.GetClientRect(&client);
  EXPECT_EQ(CRect(0, 0, 300, 300), client);
  EXPECT_EQ(CRect(100, 50, 400, 350), frame.GetRectInParent());
  // A right click nobody takes asks for the menu at the point the screen
  // shows it.
  ui::DeliverMouseInput(chart, WM_RBUTTONDOWN, MK_RBUTTON, CPoint(5, 7));
  ui::DeliverMouseInput(chart, WM_RBUTTONUP, 0, CPoint(5, 7));
  const Got* menu = view.Last(WM_CONTEXTMENU);
  ASSERT_NE(nullptr, menu);
  EXPECT_EQ(CPoint(126, 97), menu->point);
}

TEST_F(InputDeliveryTest, PreTranslateMessageOfAParentSeesTheMessageFirstAndMayTakeIt) {
  frame.takes = WM_RBUTTONUP;
  EXPECT_EQ(nullptr, ui::DeliverMouseInput(chart, WM_RBUTTONUP, 0, CPoint(5, 7)));
  EXPECT_FALSE(view.Received(WM_RBUTTONUP));
  EXPECT_EQ(std::vector<UINT>{WM_RBUTTONUP}, view.seenFirst);
  EXPECT_EQ(std::vector<UINT>{WM_RBUTTONUP}, frame.seenFirst);

  // Keys go the same way, to the window they are for.
  view.takes = WM_KEYDOWN;
  EXPECT_FALSE(ui::DeliverKeyInput(view, WM_KEYDOWN, VK_ESCAPE, 1));
  EXPECT_FALSE(view.Received(WM_KEYDOWN));
  EXPECT_TRUE(ui::DeliverKeyInput(view, WM_KEYUP, VK_ESCAPE, 1));
  EXPECT_TRUE(view.Received(WM_KEYUP));
}

// A context menu the keyboard asks for (the menu key, Shift+F10) comes
// with the point (-1, -1): it opens just inside the window's client
// corner on the screen, not at the screen's corner; a mouse point stays.
TEST_F(InputDeliveryTest, TheKeyboardsContextMenuOpensInsideTheWindowsCorner) {
  CPoint origin(0, 0);
  chart.ClientToScreen(&origin);
  ASSERT_NE(origin, CPoint(0, 0)) << "the chart lies away from the screen's corner";
  struct Case {
    const char* what;
    CPoint asked, opens;
  } cases[] = {{"the keyboard's point", CPoint(-1, -1), CPoint(origin.x + 5, origin.y + 5)},
               {"a mouse point", CPoint(321, 123), CPoint(321, 123)},
               {"a point with one coordinate -1", CPoint(-1, 40), CPoint(-1, 40)}};
  for (const Case& c : cases) EXPECT_EQ(ui::ContextMenuPoint(chart, c.asked), c.opens) << c.what;
}

}  // namespace

// What the user asks for, wherever, is told before it is handled: presses
// and keys on their way in, and commands without a control (menus,
// accelerators, the ribbon, posted ones); moves, releases and a control's
// notes are not the user asking for anything.
TEST_F(InputDeliveryTest, PressesKeysAndCommandsAreToldToTheListenersBeforeTheyAreHandled) {
  int heard = 0;
  std::size_t receivedWhenHeard = 0;
  auto listener = std::make_unique<ui::UserActionListener>([&] {
    ++heard;
    receivedWhenHeard = view.got.size();
  });
  struct Case {
    UINT message;
    bool told;
  } mouse[] = {{WM_LBUTTONDOWN, true}, {WM_RBUTTONDOWN, true}, {WM_MBUTTONDOWN, true},
               {WM_XBUTTONDOWN, true}, {WM_LBUTTONDBLCLK, true}, {WM_MOUSEMOVE, false},
               {WM_LBUTTONUP, false},  {WM_MOUSEWHEEL, false}};
  for (const Case& c : mouse) {
    SCOPED_TRACE(c.message);
    heard = 0;
    const std::size_t before = view.got.size();
    ui::DeliverMouseInput(chart, c.message, 0, CPoint(5, 7));
    EXPECT_EQ(heard, c.told ? 1 : 0);
    if (c.told) {
      EXPECT_EQ(receivedWhenHeard, before);  // before the window had it
    }
  }
  const Case keys[] = {{WM_KEYDOWN, true}, {WM_SYSKEYDOWN, true}, {WM_KEYUP, false}, {WM_CHAR, false}};
  for (const Case& c : keys) {
    SCOPED_TRACE(c.message);
    heard = 0;
    ui::DeliverKeyInput(view, c.message, 'A', 1);
    EXPECT_EQ(heard, c.told ? 1 : 0);
  }
  heard = 0;
  frame.SendMessage(WM_COMMAND, MAKEWPARAM(40001, 0), 0);
  EXPECT_EQ(heard, 1);
  frame.SendMessage(WM_COMMAND, MAKEWPARAM(1, 0x0300), reinterpret_cast<LPARAM>(view.GetSafeHwnd()));
  EXPECT_EQ(heard, 1);  // a control's note
  // A listener gone hears nothing; one that ends another while hearing
  // leaves it unheard.
  listener.reset();
  frame.SendMessage(WM_COMMAND, MAKEWPARAM(40001, 0), 0);
  EXPECT_EQ(heard, 1);
  std::unique_ptr<ui::UserActionListener> second;
  int secondHeard = 0;
  auto first = std::make_unique<ui::UserActionListener>([&] { second.reset(); });
  second = std::make_unique<ui::UserActionListener>([&] { ++secondHeard; });
  ui::NoteUserAction();
  EXPECT_EQ(secondHeard, 0);
}
