/*
 * Drives FavouritesManager::Open with favourites that succeed, throw, are null or hand back
 * windows, and checks what is reported and what the main window is asked to do. Scripted
 * favourites count their openings through a pointer into the fixture, while the muted details
 * dialog passes its reports to a listener that stores them. The tiling test adds an application
 * object and windows that note what reaches them. Open empties the list it is given, so each call
 * here gets a new vector with new items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guicomponents/favourites/FavouriteItem.h"
#include "guicomponents/favourites/FavouritesManager.h"
#include "guicomponents/favourites/FavouritesTree.h"
#include "guicomponents/workspace/TabbedWorkspace.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"
#include "utilities/Exception.h"
#include "winframework/dialogs/DetailsDialog.h"

namespace {

// A favourite whose opening is scripted: it succeeds, or throws.
class ScriptedFavourite : public FavouriteItem {
public:
  ScriptedFavourite(const char* name, bool throws, int* opened) : FavouriteItem(name), m_throws(throws), m_opened(opened) {}
  // The copy shares the counter pointer, so opening a copy counts just like opening the original.
  FavouriteItem* Copy() const override { return new ScriptedFavourite(*this); }
  CString GetType() const override { return "Scripted"; }
  CFrameWnd* Open() override {
    // Thrown before the counter is touched, so a failed opening leaves the count as it was. The
    // text is what the report shows after the favourite's name.
    if (m_throws) throw Exception("The document is locked.");
    ++*m_opened;
    // Null means that no window came of the opening; it is not a failure, as the tests with "Fine"
    // show.
    return nullptr;
  }

private:
  bool m_throws;
  int* m_opened;
};

// One report as the dialog would have shown it; the listener drops the third argument.
struct Shown {
  std::string message;
  std::string details;
};

class FavouritesOpenTest : public ::testing::Test {
protected:
  void SetUp() override {
    // With the dialog muted, its reports go to the listener connected below and the test does not
    // wait for a user.
    MuteDetailsDialog::Instance()->Mute(true);
    connection = MuteDetailsDialog::Instance()->Connect(
        [this](const char* message, const char* details, const char*) { shown.push_back({message, details}); });
  }
  void TearDown() override {
    // The listener captures this fixture, so it has to be disconnected before the fixture is
    // destroyed; the dialog object is shared and lives on.
    MuteDetailsDialog::Instance()->Disconnect(connection);
    MuteDetailsDialog::Instance()->Mute(false);
  }
  ui::test::Driver driver{false};
  FavouritesManager manager;
  std::vector<Shown> shown;
  int connection = 0;
  int opened = 0;
};

// The failures stand on both sides of the success, so the test also shows that one failure does
// not stop the items after it.
TEST_F(FavouritesOpenTest, TwoOfThreeFailingIsReportedOnceWithTwoLines) {
  std::vector<FavouriteItem*> items = {new FavouriteFileItem("Gone", "/no/such/file.ozp"),
                                       new ScriptedFavourite("Fine", false, &opened),
                                       new ScriptedFavourite("Locked", true, &opened)};
  manager.Open(&items);
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, "Not all favorites could be opened.");
  // The lines follow the order of the list and are joined by CR LF, with none after the last.
  EXPECT_EQ(shown[0].details, "Gone: Not available.\r\nLocked: The document is locked.");
}

TEST_F(FavouritesOpenTest, MessagesByHowManyFailed) {
  std::vector<FavouriteItem*> one = {new FavouriteFileItem("Gone", "/no/such/file.ozp")};
  manager.Open(&one);
  std::vector<FavouriteItem*> all = {new FavouriteFileItem("A", "/no/a"), new FavouriteFileItem("B", "/no/b"),
                                     new FavouriteFileItem("C", "/no/c")};
  manager.Open(&all);
  std::vector<FavouriteItem*> fine = {new ScriptedFavourite("Fine", false, &opened)};
  manager.Open(&fine);
  // Three calls give two reports, since the call in which everything opened reports nothing. The
  // wording depends on whether the list held one item or several.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].message, "The selected favorite could not be opened.");
  EXPECT_EQ(shown[0].details, "Gone: Not available.");
  EXPECT_EQ(shown[1].message, "The selected favorites could not be opened.");
  EXPECT_EQ(opened, 1);
  // The last call succeeded, so no text from the two failing calls may be left behind.
  EXPECT_TRUE(manager.GetLastMessage().IsEmpty());
}

TEST_F(FavouritesOpenTest, AfterTheReportTheFocusIsBackOnTheTree) {
  CWnd parent, other;
  parent.Create(nullptr, "p", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 1);
  other.Create(nullptr, "o", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 10, 10), &parent, 2);
  FavouritesTree tree;
  tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 20, 300, 400), &parent, 16258);
  tree.SetFavouritesManager(&manager);
  // The focus starts on a window other than the tree, so that a change of focus can be seen. The
  // successful opening must leave it there, and only the reported failure moves it to the tree.
  other.SetFocus();
  std::vector<FavouriteItem*> fine = {new ScriptedFavourite("Fine", false, &opened)};
  manager.Open(&fine);
  EXPECT_EQ(CWnd::GetFocus(), &other);
  std::vector<FavouriteItem*> gone = {new FavouriteFileItem("Gone", "/no/such/file.ozp")};
  manager.Open(&gone);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(CWnd::GetFocus(), &tree);
}

TEST_F(FavouritesOpenTest, AnInvalidEntryIsNumbered) {
  std::vector<FavouriteItem*> items = {new ScriptedFavourite("Fine", false, &opened), nullptr};
  manager.Open(&items);
  ASSERT_EQ(shown.size(), 1u);
  // Entries are counted from one, so the null at index 1 is number 2. Unlike the lines for failed
  // favourites, this text ends with CR LF.
  EXPECT_EQ(shown[0].details, "'Open Favorites' was cancelled. The item number 2 became invalid.\r\n");
}

// A document window that notes when it is brought forward.
class NotedFrame : public CFrameWnd {
public:
  NotedFrame(std::vector<std::string>* order, const char* name) : m_order(order), m_name(name) {}
  // Only notes the name and does not call the base class, so the order of activation is all that
  // happens here.
  void ActivateFrame(int) override { m_order->push_back(m_name); }

private:
  std::vector<std::string>* m_order;
  std::string m_name;
};

// A favourite that opens a given window, or runs a command on the main window.
class WindowFavourite : public FavouriteCommandItem {
public:
  // Being a command item, it carries a command number as well as a window. The test uses that
  // number to pose as an arranging command.
  WindowFavourite(const char* name, UINT command, CFrameWnd* frame)
      : FavouriteCommandItem(name, command), m_frame(frame) {}
  // Reports itself as enabled without looking at the command, so the made-up numbers 1 and 2 do
  // not matter.
  bool Enable() override { return true; }
  CFrameWnd* Open() override { return m_frame; }

private:
  CFrameWnd* m_frame;
};

// The main window notes the commands it is sent.
class NotedMain : public CWnd {
public:
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    // The low word of wParam holds the command number; the high word is the notification code.
    commands.push_back(static_cast<UINT>(LOWORD(wParam)));
    return TRUE;
  }
  std::vector<UINT> commands;
};

TEST_F(FavouritesOpenTest, SeveralNewWindowsAreTiledUnlessAFavouriteArrangesThem) {
  CWinApp app("FavouritesOpenApp");
  NotedMain main;
  main.Create(nullptr, "main", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0);
  // The manager's command has to reach a main window, so the application is given the one that
  // takes notes.
  app.m_pMainWnd = &main;
  std::vector<std::string> order;
  NotedFrame first(&order, "first"), second(&order, "second");
  first.Create(nullptr, "first", WS_CHILD, CRect(0, 0, 100, 100), &main);
  second.Create(nullptr, "second", WS_CHILD, CRect(0, 0, 100, 100), &main);
  // One window starts minimized, to show that it is restored before the tiling.
  OvMdiState::Minimize(&first);

  std::vector<FavouriteItem*> two = {new WindowFavourite("A", 1, &first), new WindowFavourite("B", 2, &second)};
  manager.Open(&two);
  // Exactly one command is sent for the two windows, not one for each.
  EXPECT_EQ(main.commands, std::vector<UINT>{57652u});
  EXPECT_FALSE(OvMdiState::IsMinimized(&first));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

  // One window opened: nothing to arrange.
  main.commands.clear();
  std::vector<FavouriteItem*> one = {new WindowFavourite("A", 1, &first)};
  manager.Open(&one);
  EXPECT_TRUE(main.commands.empty());

  // Cascade, tile horizontally and tile vertically each keep their own arrangement.
  for (UINT arrange : {57650u, 57651u, 57652u}) {
    main.commands.clear();
    std::vector<FavouriteItem*> items = {new WindowFavourite("A", 1, &first), new WindowFavourite("B", 2, &second),
                                         new WindowFavourite("Arrange", arrange, nullptr)};
    manager.Open(&items);
    EXPECT_TRUE(main.commands.empty()) << arrange;
  }
  EXPECT_TRUE(shown.empty());
  // The window is destroyed before the application, being declared after it, so the pointer is
  // cleared while both still exist.
  app.m_pMainWnd = nullptr;
}

TEST(FavouritesManagerTest, KeysAndDefaults) {
  EXPECT_STREQ(FavouritesManager::GetRootSectionKey(), "Favourites");
  EXPECT_STREQ(FavouritesManager::GetFavouriteItemSectionKey(), "FavouriteItem");
  FavouritesManager manager;
  // Starts at a value other than the expected one, so the -1 must have been written by the call.
  int id = 5;
  FavouriteFileItem item("f", "/f");
  EXPECT_TRUE(manager.OnAddToFavourites(&item, id));
  EXPECT_EQ(id, -1);
  EXPECT_EQ(manager.GetFavouritesTree(), nullptr);
}

}  // namespace
