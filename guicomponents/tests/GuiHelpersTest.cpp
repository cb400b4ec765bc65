// GUI helpers, the kit menu's texts and the browse and multi buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "guicomponents/BrowseButtons.h"
#include "guicomponents/BrowseCtrl.h"
#include "guicomponents/CCJMenu.h"
#include "guicomponents/GuiData.h"
#include "guicomponents/GuiUtilities.h"
#include "guicomponents/MemDC.h"
#include "platform/classlib/CMenu.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/FolderBrowseDialog.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"

namespace {

// Three kinds of command for the tests below: 100 has a command handler and no update handler, 102
// has both, and 101 appears in no entry of the map. Adding an entry here changes what the tests
// expect of those ids.
class Commands : public CWnd {
public:
  void OnHandled() { ++handled; }
  int handled = 0;
  // Disables the item whatever the command map says, so 102 is refused although it has a command
  // handler.
  void OnUpdateChecked(CCmdUI* ui) { ui->Enable(FALSE); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Commands, CWnd)
  ON_COMMAND(100, &Commands::OnHandled)
  ON_COMMAND(102, &Commands::OnHandled)
  ON_UPDATE_COMMAND_UI(102, &Commands::OnUpdateChecked)
END_MESSAGE_MAP()

TEST(GuiHelpersTest, EnablerAsksTheMainWindowsHandlers) {
  // Declared first, so it is destroyed last, after the application object and the windows made
  // under it.
  ui::test::Driver driver;
  CWinApp app("GuiHelpersApp");
  Commands main;
  main.Create(nullptr, "main", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
  app.m_pMainWnd = &main;
  GUI::Enabler enabler;
  struct Case { unsigned id; bool enabled; };
  // 100 is enabled because a command handler is enough when nothing updates it. 101 has no
  // handler, 102 is turned off by its update handler, and 0 and 0xFFFF, the ends of the 16-bit
  // range, match no entry.
  for (Case c : {Case{100, true}, Case{101, false}, Case{102, false}, Case{0, false}, Case{0xFFFF, false}})
    EXPECT_EQ(enabler.IsEnable(c.id), c.enabled) << c.id;
  GUI::Enabler copy = enabler;
  EXPECT_FALSE(copy.IsEnable(0));
  // The window is destroyed before the application object, as it was declared later, so the
  // pointer is cleared while both still exist.
  app.m_pMainWnd = nullptr;
}

TEST(GuiHelpersTest, ContextMenusFromTheKeyboardOpenAtTheClientCorner) {
  ui::test::Driver driver;
  CWnd parent;
  parent.Create(nullptr, "p", WS_POPUP, CRect(100, 50, 300, 250), nullptr, 0);
  CWnd control;
  control.Create(nullptr, "c", WS_CHILD | WS_VISIBLE, CRect(10, 20, 60, 40), &parent, 5);
  CPoint corner(0, 0);
  control.ClientToScreen(&corner);
  // (-1, -1) is the position WM_CONTEXTMENU carries when the keyboard asked for the menu. The
  // control's client corner is (100 + 10, 50 + 20) = (110, 70) on the screen, so the menu opens at
  // (115, 75). A real position, as in the next check, passes through unchanged.
  EXPECT_EQ(GUI::ContextMenuPoint(&control, CPoint(-1, -1)), CPoint(corner.x + 5, corner.y + 5));
  EXPECT_EQ(GUI::ContextMenuPoint(&control, CPoint(7, 8)), CPoint(7, 8));
  // Inside a window that is no frame the commands stay with the control.
  EXPECT_EQ(GUI::ContextMenuTarget(&control, true, nullptr), &control);
  // A window given as the last argument takes the commands in place of the control.
  EXPECT_EQ(GUI::ContextMenuTarget(&control, true, &parent), &parent);
}

TEST(GuiHelpersTest, ContextMenuRunsTheUpdatePassAndReturnsTheChoice) {
  ui::test::Driver driver;
  Commands window;
  window.Create(nullptr, "w", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
  CCJMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 100, "&Copy");
  menu.AppendMenu(MF_STRING, 101, "&Paste");
  // The choice has to be scripted before the menu is shown, because the call that shows it returns
  // only after the menu has closed.
  driver.ChoosePopupCommand(100);
  EXPECT_TRUE(GUI::DisplayContextMenu(&window, CPoint(-1, -1), &menu, false, nullptr));
  driver.Idle();  // the command is posted
  EXPECT_EQ(window.handled, 1);
  ASSERT_EQ(driver.PopupMenus().size(), 1u);
  // Without an update handler or a command handler, Paste was left as it was.
  EXPECT_EQ(driver.PopupMenus()[0].size(), 2u);
}

TEST(GuiHelpersTest, NoMdiFrameMeansNoChildren) {
  ui::test::Driver driver;
  std::vector<CMDIChildWnd*> windows;
  EXPECT_EQ(GUIUtilities::GetMDIChildWnds(&windows, false), 0);
  // A null list is accepted, and the count is still returned.
  EXPECT_EQ(GUIUtilities::GetMDIChildWnds(nullptr, true), 0);
  EXPECT_TRUE(windows.empty());
}

TEST(GuiHelpersTest, PromptPartsAndMnemonics) {
  struct Case { const char* text; const char* first; const char* second; };
  // The text is split at its first newline only, so "a\nb\nc" gives "a" and "b\nc". Without a
  // newline both parts are the whole text, which makes "plain" its own second part.
  for (Case c : {Case{"Open a file\nOpen", "Open a file", "Open"}, Case{"a\nb\nc", "a", "b\nc"},
                 Case{"plain", "plain", "plain"}, Case{"", "", ""}}) {
    EXPECT_STREQ(PromptPart(c.text, false), c.first);
    EXPECT_STREQ(PromptPart(c.text, true), c.second);
  }
  // A doubled ampersand stands for one literal ampersand and survives as "&", while a single one
  // only marks the mnemonic and is dropped.
  EXPECT_STREQ(StripMnemonics("&Save && Close"), "Save & Close");
  EXPECT_STREQ(StripMnemonics("E&xit"), "Exit");
}

TEST(GuiHelpersTest, GuiDataHoldsTheSystemColours) {
  EXPECT_EQ(guiData.clrBtnFace, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(guiData.clrHighlight, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(guiData.cxVScroll, GetSystemMetrics(SM_CXVSCROLL));
  GUI_AUX_DATA copy = guiData;
  EXPECT_EQ(copy.clrWindowText, guiData.clrWindowText);
}

TEST(GuiHelpersTest, MemoryContextCopiesItsPictureOnDestruction) {
  ui::test::Driver driver;
  CDC target;
  CBitmap bitmap;
  ASSERT_TRUE(target.CreateCompatibleDC(nullptr));
  bitmap.CreateCompatibleBitmap(&target, 40, 30);
  // The bitmap gives the target its 40 by 30 pixels; a new memory context has no picture of that
  // size to draw on or read back.
  target.SelectObject(&bitmap);
  target.FillSolidRect(CRect(0, 0, 40, 30), RGB(0, 0, 0));
  // This must follow the fill above, since FillSolidRect sets the context's background colour
  // itself and would leave it black.
  target.SetBkColor(RGB(10, 200, 10));
  {
    // The inner block exists for its closing brace: the destructor is what copies the picture to
    // the target, so the checks inside and after the block see the state before and after the
    // copy.
    CMemDC memory(&target, CRect(0, 0, 40, 30));
    memory.FillSolidRect(CRect(5, 5, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(target.GetPixel(6, 6), RGB(0, 0, 0));  // nothing on the target yet
  }
  EXPECT_EQ(target.GetPixel(6, 6), RGB(255, 0, 0));
  // (20, 20) lies outside the red square, which covers 5 to 9 both ways. It was black before, so
  // the new colour shows that the whole rectangle was filled with the target's background colour
  // and copied.
  EXPECT_EQ(target.GetPixel(20, 20), RGB(10, 200, 10));  // the rectangle filled with the background
}

// ---------------------------------------------------------------- buttons

class Page : public CWnd {
public:
  // Records what the buttons send and then passes each message on, so the default handling still
  // takes place.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_OV_BROWSE_NOTIFY) notified.push_back(reinterpret_cast<HWND>(wParam));
    if (message == WM_INITMENUPOPUP && onMenu) onMenu();
    // A menu command has a zero lParam, while a control's notification carries its window handle
    // there. The click on a button is therefore not counted, only the command chosen from its
    // menu.
    if (message == WM_COMMAND && lParam == 0) commands.push_back(static_cast<UINT>(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<HWND> notified;
  std::vector<UINT> commands;
  std::function<void()> onMenu;  // while a popup menu is up
};

// Gives each test a visible page with one edit, the buddy, 200 pixels wide. The driver is the
// first member, so it outlives both windows, and the buttons local to a test are gone before the
// page and the edit.
class ButtonsTest : public ::testing::Test {
protected:
  void SetUp() override {
    page.Create(nullptr, "page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200), nullptr, 0);
    buddy.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 31), &page, 1000);
  }
  ui::test::Driver driver;
  Page page;
  CEdit buddy;
};

TEST_F(ButtonsTest, BrowseButtonTakesTheBuddysRightEnd) {
  OvBrowseButton button;
  ASSERT_EQ(button.Create(&buddy, BROWSE_NOTIFY), 1);
  // The button takes 18 pixels at the right end and leaves a gap of 5: 210 - 18 = 192 is its left
  // side and 192 - 5 = 187 the edit's new right side. Top and bottom stay the same.
  EXPECT_EQ(buddy.GetRectInParent(), CRect(10, 10, 187, 31));
  EXPECT_EQ(button.GetRectInParent(), CRect(192, 10, 210, 31));
  EXPECT_EQ(button.GetDlgCtrlID(), 32767);
  CString text;
  button.GetWindowText(text);
  EXPECT_STREQ(text, "...");
  OvBrowseButton second;
  CEdit other;
  other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 210, 61), &page, 1001);
  ASSERT_EQ(second.Create(&other, BROWSE_FOLDER), 1);
  // Ids are given downwards from 32767, so a second button on the same page does not clash with
  // the first.
  EXPECT_EQ(second.GetDlgCtrlID(), 32766);
  OvBrowseButton bad;
  // A type outside the enumeration makes Create return 0, where success returns 1.
  EXPECT_EQ(bad.Create(&other, static_cast<BROWSE_TYPE>(9)), 0);
}

// The menu kind's caption is the symbol font's arrow (character 56): it
// is drawn as an arrow, never as the digit its text is, which is all a
// desktop without that font would show.
TEST_F(ButtonsTest, MenuKindDrawsAnArrowNotItsDigit) {
  struct Case {
    BROWSE_TYPE type;
    const char* text;
    bool arrow;
  };
  for (const Case& c : {Case{BROWSE_MENU, "8", true}, Case{BROWSE_FILE, "...", false}}) {
    SCOPED_TRACE(c.text);
    CEdit field;
    field.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 210, 61), &page, 1002);
    OvBrowseButton button;
    ASSERT_EQ(button.Create(&field, c.type, 0, 0), 1);
    CString text;
    button.GetWindowText(text);
    EXPECT_STREQ(text, c.text);
    // Declared before the context that is given its address, so it is still there when the context
    // is destroyed.
    ui::DcRecording recording;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SetRecording(&recording);
    button.PaintTree(dc);
    std::string calls;
    for (const auto& call : recording.calls) calls += call + "\n";
    // The arrow is a polygon of three points. The next check looks for the digit with its quotes,
    // so an 8 in a coordinate does not count as drawn text.
    EXPECT_EQ(calls.find("Polygon 3") != std::string::npos, c.arrow) << calls;
    EXPECT_EQ(calls.find("\"8\"") != std::string::npos, false) << calls;
    button.DestroyWindow();
    field.DestroyWindow();
  }
}

// The menu kind is drawn pushed while its menu is up and released when
// the menu closes, by a choice or by Escape (nothing chosen).
TEST_F(ButtonsTest, MenuKindIsPushedWhileItsMenuIsUp) {
  // MF_END marks the last item of a level: "Insert" is the only item of the bar and "Date" the
  // only item of its popup. Both tables are static, so they outlive the test that registers them.
  static const OvMenuTemplateItem menu[] = {{MF_POPUP | MF_END, 0, "Insert"}, {MF_STRING | MF_END, 0x7101, "Date"}};
  static const OvResource resources[] = {{RT_MENU, 0x7100, nullptr, menu, sizeof menu}};
  OvRegisterResources(nullptr, resources, std::size(resources));
  OvBrowseButton button;
  ASSERT_EQ(button.Create(&buddy, BROWSE_MENU, 0x7100, 0), 1);
  CRect client;
  button.GetClientRect(&client);
  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  dc.SelectObject(&bitmap);
  // Paints the button afresh and reads one pixel near its lower left corner, away from the middle,
  // so that the colour is the face's.
  auto face = [&] {
    button.PaintTree(dc);
    return dc.GetPixel(3, client.Height() - 3);
  };
  const COLORREF released = face();
  EXPECT_EQ(button.GetState() & BST_PUSHED, 0u);
  // The number of commands is a running total: choosing 0x7101 brings it to 1, and closing the
  // menu without a choice leaves it at 1.
  struct Case { UINT chosen; std::size_t commands; };
  for (const Case c : {Case{0x7101, 1}, Case{0, 1}}) {
    SCOPED_TRACE(c.chosen);
    // Both start with the values of a released button, so the checks fail if the menu never comes
    // up and the callback never runs.
    UINT stateShown = 0;
    COLORREF faceShown = released;
    // Runs from the page's WM_INITMENUPOPUP, in the middle of the click below, which is the only
    // time the pushed state can be seen.
    page.onMenu = [&] {
      stateShown = button.GetState();
      faceShown = face();
    };
    driver.ChoosePopupCommand(c.chosen);
    driver.Click(page, button.GetDlgCtrlID());
    EXPECT_NE(stateShown & BST_PUSHED, 0u) << "not pushed while the menu was up";
    EXPECT_NE(faceShown, released);
    EXPECT_EQ(faceShown, CButton::PushedFaceColour());
    EXPECT_EQ(button.GetState() & BST_PUSHED, 0u) << "still pushed after the menu closed";
    EXPECT_EQ(face(), released);
    EXPECT_EQ(page.commands.size(), c.commands);
  }
  // The callback refers to locals of the loop that no longer exist, and the page lives longer than
  // this test's body.
  page.onMenu = nullptr;
}

TEST_F(ButtonsTest, NotifyKindSendsItsMessageWithTheBuddy) {
  OvBrowseButton button;
  ASSERT_EQ(button.Create(&buddy, BROWSE_NOTIFY), 1);
  driver.Click(page, button.GetDlgCtrlID());
  ASSERT_EQ(page.notified.size(), 1u);
  EXPECT_EQ(page.notified[0], buddy.GetSafeHwnd());
  // Fixes the message's number, so a change of the constant shows up here.
  EXPECT_EQ(WM_OV_BROWSE_NOTIFY, 33468u);
}

TEST_F(ButtonsTest, FolderKindFillsTheBuddyOrLeavesItOnCancel) {
  OvBrowseButton button;
  ASSERT_EQ(button.Create(&buddy, BROWSE_FOLDER), 1);
  buddy.SetWindowText("not a folder");
  // An empty path plays the user cancelling the dialog.
  driver.ScriptFolderDialog("");
  driver.Click(page, button.GetDlgCtrlID());
  CString text;
  buddy.GetWindowText(text);
  EXPECT_STREQ(text, "not a folder");
  const std::string folder = std::filesystem::temp_directory_path().string();
  driver.ScriptFolderDialog(folder.c_str());
  driver.Click(page, button.GetDlgCtrlID());
  buddy.GetWindowText(text);
  EXPECT_EQ(std::string(text.GetString()), folder);
}

// A browse control makes its button when its edit is made or subclassed,
// and the button follows the edit's enabled and shown states.
TEST_F(ButtonsTest, BrowseControlMakesItsButtonAndItFollowsTheEdit) {
  OvBrowseCtrl<CEdit> created;
  // These are the settings before any window exists: the notify kind and -1 for no resource.
  EXPECT_EQ(created.GetBrowseType(), BROWSE_NOTIFY);
  EXPECT_EQ(created.GetResourceID(), -1);
  ASSERT_TRUE(created.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 210, 61), &page, 1001));
  OvBrowseButton& button = created.GetBrowseButton();
  ASSERT_NE(button.GetSafeHwnd(), nullptr);
  EXPECT_EQ(button.GetBuddyWnd(), &created);
  EXPECT_EQ(button.GetBrowseType(), BROWSE_NOTIFY);
  // Creating the control already narrows the edit itself, from 210 to 187 on the right, as for a
  // button made by hand.
  EXPECT_EQ(created.GetRectInParent(), CRect(10, 40, 187, 61));
  driver.Click(page, button.GetDlgCtrlID());
  ASSERT_EQ(page.notified.size(), 1u);
  EXPECT_EQ(page.notified[0], created.GetSafeHwnd());

  created.EnableWindow(FALSE);
  EXPECT_FALSE(button.IsWindowEnabled());
  created.EnableWindow(TRUE);
  EXPECT_TRUE(button.IsWindowEnabled());
  created.ShowWindow(SW_HIDE);
  EXPECT_FALSE(button.IsWindowVisible());
  created.ShowWindow(SW_SHOW);
  EXPECT_TRUE(button.IsWindowVisible());

  // An edit of a dialog template gets its button when it is subclassed.
  CEdit placed;
  placed.Create(WS_CHILD | WS_VISIBLE, CRect(10, 70, 210, 91), &page, 1002);
  OvBrowseCtrl<CEdit> subclassed;
  // The type is set first because the button is made during the subclassing, with the type known
  // by then.
  subclassed.SetBrowseType(BROWSE_FOLDER);
  ASSERT_TRUE(subclassed.SubclassDlgItem(1002, &page));
  EXPECT_EQ(subclassed.GetBrowseButton().GetBrowseType(), BROWSE_FOLDER);
  EXPECT_EQ(subclassed.GetBrowseButton().GetBuddyWnd(), &subclassed);
}

// The file kind opens the open dialog on "*.*" with the "All Files" filter
// and the dialog flags; the folder kind titles its browser "Select Folder".
// Each text can be set directly or by string id.
TEST_F(ButtonsTest, BrowseControlGivesItsDialogsTheirSettings) {
  OvBrowseCtrl<CEdit> file;
  file.SetBrowseType(BROWSE_FILE);
  ASSERT_TRUE(file.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 210, 61), &page, 1001));
  CString name;
  std::vector<std::pair<CString, CString>> filter;
  DWORD flags = 0;
  // The callback runs when the dialog opens during the click, and copies out the settings the
  // checks need afterwards.
  driver.ScriptCommonDialog<CFileDialog>([&](CFileDialog& dialog) {
    name = dialog.GetInitialFileName();
    filter = dialog.GetFilterEntries();
    flags = dialog.GetOFN().Flags;
  });
  driver.Click(page, file.GetBrowseButton().GetDlgCtrlID());
  EXPECT_STREQ(name, "*.*");
  ASSERT_EQ(filter.size(), 1u);
  EXPECT_STREQ(filter[0].first, "All Files (*.*)");
  EXPECT_STREQ(filter[0].second, "*.*");
  // The mask leaves out other flags the dialog may set for itself.
  EXPECT_EQ(flags & (OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY),
            DWORD{OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY});

  // The button already exists here, so the second click shows that the settings are read when the
  // dialog is opened. The text holds pairs of name and pattern split by bars and ends with two,
  // which makes one entry with the pattern "*.csv".
  file.SetFilter("Tables (*.csv)|*.csv||");
  file.SetDefaultFileName("data.csv");
  driver.ScriptCommonDialog<CFileDialog>([&](CFileDialog& dialog) {
    name = dialog.GetInitialFileName();
    filter = dialog.GetFilterEntries();
  });
  driver.Click(page, file.GetBrowseButton().GetDlgCtrlID());
  EXPECT_STREQ(name, "data.csv");
  ASSERT_EQ(filter.size(), 1u);
  EXPECT_STREQ(filter[0].second, "*.csv");

  OvBrowseCtrl<CEdit> folder;
  folder.SetBrowseType(BROWSE_FOLDER);
  ASSERT_TRUE(folder.Create(WS_CHILD | WS_VISIBLE, CRect(10, 70, 210, 91), &page, 1002));
  CString title;
  driver.ScriptCommonDialog<CFolderBrowseDialog>([&](CFolderBrowseDialog& dialog) { title = dialog.GetTitle(); });
  driver.Click(page, folder.GetBrowseButton().GetDlgCtrlID());
  EXPECT_STREQ(title, "Select Folder");
  // The filter's string id serves as a title here because its text differs from the default title,
  // and it arrives whole, with its bars.
  folder.SetFolderTitle(OvBrowseCtrlTexts::kFilter);
  driver.ScriptCommonDialog<CFolderBrowseDialog>([&](CFolderBrowseDialog& dialog) { title = dialog.GetTitle(); });
  driver.Click(page, folder.GetBrowseButton().GetDlgCtrlID());
  EXPECT_STREQ(title, "All Files (*.*)|*.*||") << "a text loaded by its id";
}

TEST_F(ButtonsTest, MultiButtonFollowsItsMenu) {
  OvMultiButton button;
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 50, 110, 74), &page, 7));
  CCJMenu one;
  one.CreatePopupMenu();
  one.AppendMenu(MF_STRING, 200, "&Run");
  // The button takes over the id of its current command, so 7 from its creation becomes 200.
  button.SetMenu(&one);
  EXPECT_TRUE(button.IsSingleCommand());
  EXPECT_EQ(button.GetCommand(), 200u);
  EXPECT_EQ(button.GetDlgCtrlID(), 200);

  CCJMenu two;
  two.CreatePopupMenu();
  two.AppendMenu(MF_SEPARATOR);
  two.AppendMenu(MF_STRING, 301, "Save && &Close");
  two.AppendMenu(MF_STRING, 302, "&Print");
  button.SetMenu(&two);  // lacks 200: the first command
  EXPECT_FALSE(button.IsSingleCommand());
  // The separator at the top is skipped when the first command is looked for.
  EXPECT_EQ(button.GetCommand(), 301u);
  EXPECT_STREQ(button.GetText(), "Save & Close");

  // Drawn once so the arrow has its place; a press there opens the menu.
  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, 100, 24);
  dc.SelectObject(&bitmap);
  DRAWITEMSTRUCT dis{};
  dis.hDC = dc.GetSafeHdc();
  dis.rcItem = CRect(0, 0, 100, 24);
  button.DrawItem(&dis);
  const CRect arrow = button.GetArrowRect();
  // The arrow is 20 pixels wide inside an edge of 2: from 100 - 2 - 20 = 78 to 98 across and from
  // 2 to 22 down. Its centre, pressed below, is (88, 12).
  EXPECT_EQ(arrow, CRect(100 - 2 - 20, 2, 98, 22));
  driver.ChoosePopupCommand(302);
  button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(arrow.CenterPoint().x, arrow.CenterPoint().y));
  EXPECT_EQ(button.GetCommand(), 302u);
  EXPECT_STREQ(button.GetText(), "Print");
  // The choice becomes the button's current command and is also sent to the page, exactly once.
  EXPECT_EQ(page.commands, std::vector<UINT>{302});
}

}  // namespace
