// Message maps: reflection of control notifications, routing to the
// parent's map, and the idle command-update pass.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/classlib/CCmdUI.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/headless/Driver.h"

namespace {

// Drives list, edit, button and application messages through message maps and compares the strings
// that the handlers record with the expected routing. Two control classes handle their own
// notifications by reflection, and the parent window logs what its map receives. The fixture
// creates the parent first and then the two lists as its children, so a notification can go from
// control to parent. Whole logs are compared, so creating and filling the windows must leave no
// entry behind.
constexpr UINT kIdReflectingList = 100;
constexpr UINT kIdPassingList = 101;
constexpr UINT kIdApply = 200;
constexpr UINT kIdRemove = 201;
constexpr UINT kIdNoHandler = 202;
constexpr UINT kIdEdit = 300;

// A list that takes NM_CLICK itself and looks at LVN_ITEMCHANGED but lets
// the parent see it too.
class ReflectingList : public CListCtrl {
public:
  std::vector<std::string> seen;

protected:
  void OnClickReflect(NMHDR*, LRESULT*) { seen.push_back("click"); }
  BOOL OnItemChangedReflect(NMHDR* hdr, LRESULT*) {
    // LVN_ITEMCHANGED carries an NMLISTVIEW whose first member is the NMHDR, which is what makes
    // this cast valid.
    seen.push_back("changed " + std::to_string(reinterpret_cast<NMLISTVIEW*>(hdr)->iItem));
    // For an _EX entry the result decides the routing: FALSE sends the notification on to the
    // parent's map, TRUE would end it here.
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingList, CListCtrl)
  ON_NOTIFY_REFLECT(NM_CLICK, &ReflectingList::OnClickReflect)
  ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGED, &ReflectingList::OnItemChangedReflect)
END_MESSAGE_MAP()

class ReflectingEdit : public CEdit {
public:
  int changes = 0;

protected:
  BOOL OnChangeReflect() {
    ++changes;
    return FALSE;  // the parent hears of it too
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingEdit, CEdit)
  ON_CONTROL_REFLECT_EX(EN_CHANGE, &ReflectingEdit::OnChangeReflect)
END_MESSAGE_MAP()

class ParentWindow : public CWnd {
public:
  std::vector<std::string> log;
  // Read by OnUpdateRemove during an update pass, so changing it has no effect on the button until
  // UpdateDialogControls runs again.
  bool removeAvailable = false;

protected:
  // One handler serves both lists; idFrom tells them apart, giving "click from 100" or "click from
  // 101".
  void OnListClick(NMHDR* hdr, LRESULT*) { log.push_back("click from " + std::to_string(hdr->idFrom)); }
  void OnListChanged(NMHDR* hdr, LRESULT*) {
    log.push_back("changed from " + std::to_string(hdr->idFrom) + " item " +
                  std::to_string(reinterpret_cast<NMLISTVIEW*>(hdr)->iItem));
  }
  void OnApply() { log.push_back("apply"); }
  void OnRemove() { log.push_back("remove"); }
  void OnUpdateRemove(CCmdUI* cmdUI) { cmdUI->Enable(removeAvailable); }
  void OnEditChange() { log.push_back("edit change"); }
  // The result goes back to the caller of SendMessage; for a posted message nobody receives it.
  LRESULT OnAppMessage(WPARAM w, LPARAM l) {
    log.push_back("app " + std::to_string(w) + " " + std::to_string(l));
    return 42;
  }
  DECLARE_MESSAGE_MAP()
};

// LVN_ITEMCHANGED is mapped for list 100 but not for 101, so selection changes in the passing list
// leave no trace in the log.
BEGIN_MESSAGE_MAP(ParentWindow, CWnd)
  ON_NOTIFY(NM_CLICK, kIdReflectingList, &ParentWindow::OnListClick)
  ON_NOTIFY(NM_CLICK, kIdPassingList, &ParentWindow::OnListClick)
  ON_NOTIFY(LVN_ITEMCHANGED, kIdReflectingList, &ParentWindow::OnListChanged)
  ON_BN_CLICKED(kIdApply, &ParentWindow::OnApply)
  ON_COMMAND(kIdRemove, &ParentWindow::OnRemove)
  ON_UPDATE_COMMAND_UI(kIdRemove, &ParentWindow::OnUpdateRemove)
  ON_EN_CHANGE(kIdEdit, &ParentWindow::OnEditChange)
  ON_MESSAGE(WM_APP + 1, &ParentWindow::OnAppMessage)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(reflecting.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 100), &parent, kIdReflectingList));
    ASSERT_TRUE(passing.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 100, 200, 200), &parent, kIdPassingList));
    // The cast gives both initializers the type CListCtrl*; without it the element type of the
    // braced list could not be deduced.
    for (CListCtrl* list : {static_cast<CListCtrl*>(&reflecting), &passing}) {
      list->InsertColumn(0, "Name", LVCFMT_LEFT, 100);
      list->InsertItem(0, "a");
      list->InsertItem(1, "b");
    }
  }

  // Declared before the windows, so it is constructed first and destroyed after them.
  ui::test::Driver driver;
  ParentWindow parent;
  ReflectingList reflecting;
  CListCtrl passing;
};

TEST_F(MessageMapTest, ReflectedNotificationsStopAtTheControlOrPassToTheParent) {
  driver.ClickListItem(reflecting, 1);
  // NM_CLICK was taken by the control's plain reflect entry; the selection
  // change went through the _EX entry and then on to the parent's map.
  EXPECT_EQ(reflecting.seen, (std::vector<std::string>{"changed 1", "changed 1", "click"}));
  EXPECT_EQ(parent.log, (std::vector<std::string>{"changed from 100 item 1", "changed from 100 item 1"}));

  parent.log.clear();
  // This list has no reflect entry, so its click goes straight to the parent. Its item changes
  // find no entry there, which leaves one line in the log.
  driver.ClickListItem(passing, 0);
  EXPECT_EQ(parent.log, (std::vector<std::string>{"click from 101"}));
}

TEST_F(MessageMapTest, ControlCommandsReflectThenReachTheParent) {
  ReflectingEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 200, 100, 220), &parent, kIdEdit));
  CButton apply;
  ASSERT_TRUE(apply.Create("Apply", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 10, 10), &parent, kIdApply));
  // Two characters make two EN_CHANGE notifications, and each is counted by the edit before the
  // parent logs it.
  driver.Type(parent, kIdEdit, "xy");
  driver.Click(parent, kIdApply);
  EXPECT_EQ(edit.changes, 2);
  EXPECT_EQ(parent.log, (std::vector<std::string>{"edit change", "edit change", "apply"}));
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, CString("xy"));
}

TEST_F(MessageMapTest, IdlePassDisablesACommandItsHandlerSaysIsUnavailable) {
  CButton remove, orphan;
  ASSERT_TRUE(remove.Create("Remove", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, kIdRemove));
  ASSERT_TRUE(orphan.Create("Orphan", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, kIdNoHandler));

  // FALSE leaves controls without a handler alone, so the pass disables Remove and does not touch
  // Orphan.
  parent.UpdateDialogControls(&parent, FALSE);
  EXPECT_FALSE(remove.IsWindowEnabled());
  EXPECT_TRUE(orphan.IsWindowEnabled());
  // A disabled button does not run its command.
  driver.Click(parent, kIdRemove);
  EXPECT_TRUE(parent.log.empty());

  parent.removeAvailable = true;
  // The pass has to follow the change of the flag and precede the click, since it is what enables
  // the button again.
  parent.UpdateDialogControls(&parent, TRUE);
  EXPECT_TRUE(remove.IsWindowEnabled());
  // With disable-if-no-handler, a push button without any handler goes grey.
  EXPECT_FALSE(orphan.IsWindowEnabled());
  driver.Click(parent, kIdRemove);
  EXPECT_EQ(parent.log, (std::vector<std::string>{"remove"}));
}

TEST_F(MessageMapTest, MenuAndAcceleratorCommandsReachTheCommandHandler) {
  // A menu sends code 0, an accelerator code 1; neither comes from a control,
  // so both are plain commands to the handler map.
  for (WPARAM code : {0u, 1u}) {
    parent.log.clear();
    // The code sits in the high word: code 1 with id 201 gives 65536 + 201 = 65737. The zero
    // LPARAM says that no control sent it.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(kIdRemove, code), 0);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"remove"})) << "code " << code;
  }
}

TEST_F(MessageMapTest, RawMessagesAndPostedMessages) {
  EXPECT_EQ(parent.SendMessage(WM_APP + 1, 3, 4), 42);
  parent.PostMessage(WM_APP + 1, 5, 6);
  // The sent message has run already, while the posted one waits in the queue until Idle.
  EXPECT_EQ(parent.log.size(), 1u);
  driver.Idle();
  EXPECT_EQ(parent.log, (std::vector<std::string>{"app 3 4", "app 5 6"}));
  // A message posted to a window that is gone is dropped.
  parent.PostMessage(WM_APP + 1, 7, 8);
  // Destroyed while the message is still queued, so the following Idle has no window to deliver it
  // to and the log stays at two entries.
  parent.DestroyWindow();
  driver.Idle();
  EXPECT_EQ(parent.log.size(), 2u);
}

TEST_F(MessageMapTest, HandleTableFollowsCreationSubclassingAndDestruction) {
  // Kept in a local because the lookup after DestroyWindow needs the old handle value.
  const HWND handle = passing.m_hWnd;
  EXPECT_EQ(CWnd::FromHandle(handle), &passing);
  EXPECT_EQ(parent.GetDlgItem(kIdPassingList), &passing);
  EXPECT_EQ(passing.GetParent(), &parent);
  passing.DestroyWindow();
  EXPECT_EQ(CWnd::FromHandle(handle), nullptr);
  EXPECT_EQ(parent.GetDlgItem(kIdPassingList), nullptr);
  // Destroying the parent takes the children's windows with it.
  const HWND listHandle = reflecting.m_hWnd;
  parent.DestroyWindow();
  EXPECT_EQ(reflecting.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandle(listHandle), nullptr);
}

TEST(WindowThreadTest, CallsFromAnotherThreadAreRefused) {
  ui::test::Driver driver;
  CWnd window;
  ASSERT_TRUE(window.Create(nullptr, "w", 0, CRect(0, 0, 10, 10), nullptr, 0));
  bool refused = false;
  std::thread other([&] {
    try {
      // The exception is caught inside the thread, since one that left the thread function would
      // terminate the process.
      window.SendMessage(WM_APP);
    } catch (const std::logic_error&) {
      refused = true;
    }
  });
  // Joining before the flag is read lets a plain bool carry the result from the other thread.
  other.join();
  EXPECT_TRUE(refused);
}

}  // namespace
