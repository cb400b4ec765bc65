#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guicomponents/favourites/FavouriteItem.h"
#include "guicomponents/favourites/FavouritesManager.h"
#include "platform/window/headless/Driver.h"
#include "utilities/Exception.h"
#include "winframework/dialogs/DetailsDialog.h"

namespace {

// A favourite whose opening is scripted: it succeeds, or throws.
class ScriptedFavourite : public FavouriteItem {
public:
  ScriptedFavourite(const char* name, bool throws, int* opened) : FavouriteItem(name), m_throws(throws), m_opened(opened) {}
  FavouriteItem* Copy() const override { return new ScriptedFavourite(*this); }
  CString GetType() const override { return "Scripted"; }
  CFrameWnd* Open() override {
    if (m_throws) throw Exception("The document is locked.");
    ++*m_opened;
    return nullptr;
  }

private:
  bool m_throws;
  int* m_opened;
};

struct Shown {
  std::string message;
  std::string details;
};

class FavouritesOpenTest : public ::testing::Test {
protected:
  void SetUp() override {
    MuteDetailsDialog::Instance()->Mute(true);
    connection = MuteDetailsDialog::Instance()->Connect(
        [this](const char* message, const char* details, const char*) { shown.push_back({message, details}); });
  }
  void TearDown() override {
    MuteDetailsDialog::Instance()->Disconnect(connection);
    MuteDetailsDialog::Instance()->Mute(false);
  }
  ui::test::Driver driver{false};
  FavouritesManager manager;
  std::vector<Shown> shown;
  int connection = 0;
  int opened = 0;
};

TEST_F(FavouritesOpenTest, TwoOfThreeFailingIsReportedOnceWithTwoLines) {
  std::vector<FavouriteItem*> items = {new FavouriteFileItem("Gone", "/no/such/file.ozp"),
                                       new ScriptedFavourite("Fine", false, &opened),
                                       new ScriptedFavourite("Locked", true, &opened)};
  manager.Open(&items);
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, "Not all favorites could be opened.");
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
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].message, "The selected favorite could not be opened.");
  EXPECT_EQ(shown[0].details, "Gone: Not available.");
  EXPECT_EQ(shown[1].message, "The selected favorites could not be opened.");
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(manager.GetLastMessage().IsEmpty());
}

TEST_F(FavouritesOpenTest, AnInvalidEntryIsNumbered) {
  std::vector<FavouriteItem*> items = {new ScriptedFavourite("Fine", false, &opened), nullptr};
  manager.Open(&items);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].details, "'Open Favorites' was cancelled. The item number 2 became invalid.\r\n");
}

TEST(FavouritesManagerTest, KeysAndDefaults) {
  EXPECT_STREQ(FavouritesManager::GetRootSectionKey(), "Favourites");
  EXPECT_STREQ(FavouritesManager::GetFavouriteItemSectionKey(), "FavouriteItem");
  FavouritesManager manager;
  int id = 5;
  FavouriteFileItem item("f", "/f");
  EXPECT_TRUE(manager.OnAddToFavourites(&item, id));
  EXPECT_EQ(id, -1);
  EXPECT_EQ(manager.GetFavouritesTree(), nullptr);
}

}  // namespace
