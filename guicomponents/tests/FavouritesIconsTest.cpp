// The manager's icons: which image of the favourites strip each kind shows,
// one handle per image, and the tree adding each image once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "guicomponents/favourites/FavouriteItem.h"
#include "guicomponents/favourites/FavouritesManager.h"
#include "guicomponents/favourites/FavouritesTree.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/ImageResources.h"
#include "platform/window/headless/Driver.h"

namespace favouritesiconstest {

// The strip's image k is filled with grey level 20 * k + 10 (image 0 too).
std::string StripPng() {
  // Pixels are pushed row by row, so x has to be the inner loop; that order is what lets
  // CreateBitmap read them as 144 by 16.
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 9 * 16; ++x) {
      // Integer division turns the column into the image number: x = 37 gives image 2 and level
      // 50. The last image, 8, gets 170, so the level still fits in one colour byte.
      const std::uint32_t level = 20u * static_cast<std::uint32_t>(x / 16) + 10u;
      pixels.push_back((level << 16) | (level << 8) | level);
    }
  CBitmap bitmap;
  EXPECT_TRUE(bitmap.CreateBitmap(9 * 16, 16, 1, 32, pixels.data()));
  // This has to be a writable array, because mkstemp replaces the six X characters in place. The
  // descriptor it returns is closed at once, as the bitmap is written by name.
  char path[] = "/tmp/ozfavstripXXXXXX";
  const int fd = ::mkstemp(path);
  ::close(fd);
  EXPECT_TRUE(bitmap.WritePng(path));
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::filesystem::remove(path);
  return bytes.str();
}

// The grey level of an icon's middle pixel, -1 for no icon.
int LevelOf(HICON icon) {
  // Image() yields 10 or more for every index used here, so -1 makes a missing icon fail the
  // comparison instead of passing for a dark image.
  if (icon == nullptr) return -1;
  CBitmap target;
  EXPECT_TRUE(target.CreateBitmap(16, 16, 1, 32, nullptr));
  CDC dc;
  EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap* old = dc.SelectObject(&target);
  DrawIconEx(dc.GetSafeHdc(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
  // One channel is enough, since the strip uses the same value for red, green and blue.
  const int level = GetRValue(dc.GetPixel(8, 8));
  // The target bitmap must leave the device context before either of them is destroyed.
  dc.SelectObject(old);
  return level;
}
int Image(int k) { return 20 * k + 10; }

class FavouritesIconsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Both statics outlive SetUp, which matters because the table holds a bare pointer into the
    // string's bytes. The strip is also built just once for all tests of the fixture.
    static const std::string strip = StripPng();
    static const OvResource table[] = {{RT_BITMAP, FavouritesManager::kIconBitmap, nullptr, strip.data(), strip.size()}};
    OvRegisterResources(nullptr, table, 1);
  }
  // Declared before the manager, so the driver exists first and goes last.
  ui::test::Driver driver{false};
  FavouritesManager manager;
};

TEST_F(FavouritesIconsTest, EachKindShowsItsImage) {
  struct Case {
    const char* what;
    FavouriteItem* item;
    int normal, expanded;
  };
  FavouriteFolderItem folder("f", "");
  FavouriteFolderItem asItem("i", "");
  asItem.SetTreatAsItem(true);
  FavouriteCommandItem command("c", 47777);
  FavouriteFileItem file("x", "/no/such.ozp");
  SeparatorItem separator;
  // The numbers are strip indexes. The folder's 1 and 2 mean grey 30 when closed and 50 when open;
  // treated as an item, it shows image 5 in both states.
  const Case cases[] = {
      {"none", nullptr, 0, 0},          {"folder", &folder, 1, 2},  {"folder as item", &asItem, 5, 5},
      {"command", &command, 7, 7},      {"file", &file, 8, 8},      {"not global", &separator, 3, 3},
  };
  for (const Case& c : cases) {
    HICON normal = nullptr, expanded = nullptr;
    manager.GetIcon(c.item, normal, expanded);
    EXPECT_EQ(LevelOf(normal), Image(c.normal)) << c.what;
    EXPECT_EQ(LevelOf(expanded), Image(c.expanded)) << c.what;
  }
  // One handle per image: asking again gives the same icons.
  HICON first = nullptr, again = nullptr, unused = nullptr;
  manager.GetIcon(&folder, first, unused);
  manager.GetIcon(&folder, again, unused);
  EXPECT_EQ(first, again);
}

TEST_F(FavouritesIconsTest, TheTreeAddsEachImageOnce) {
  CWnd parent;
  parent.Create(nullptr, "p", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 1);
  FavouritesTree tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &parent, 16258));
  tree.SetFavouritesManager(&manager);
  ASSERT_TRUE(tree.GetIconList().IsCreated());
  HTREEITEM a = tree.AddToFavourites(new FavouriteCommandItem("a", 47777));
  tree.AddToFavourites(new FavouriteCommandItem("b", 47778));
  tree.AddToFavourites(new FavouriteFolderItem("f", ""));
  // Command (7), folder closed and open (1, 2).
  EXPECT_EQ(tree.GetIconList().GetImageCount(), 3);
  // These start at -1 so that the 0 checked below must come from the tree. The command's strip
  // image is 7, but its index in the tree's own list is 0 because it was added first.
  int image = -1, selected = -1;
  ASSERT_TRUE(tree.GetItemImage(a, image, selected));
  EXPECT_EQ(image, 0);
  EXPECT_EQ(tree.GetIconList().GetImageSize(), CSize(16, 16));
}

}  // namespace favouritesiconstest
