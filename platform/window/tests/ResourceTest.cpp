// Menus, bitmaps, icons, cursors and toolbars loaded from the resources of
// a module.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/classlib/CMenu.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/ImageResources.h"
#include "platform/window/CImageList.h"
#include "platform/window/headless/Driver.h"

namespace {

// PNG bytes of a w × h picture whose pixel (x, y) is colour(x, y).
template <typename Colour>
std::string MakePng(int w, int h, Colour colour) {
  // Filled row by row, so pixel (x, y) sits at index y * w + x.
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = colour(x, y);
      // A COLORREF keeps red in its low byte, while the bitmap's 32-bit pixels have blue there, so
      // the channels are repacked: RGB(40, 80, 255) becomes 0x2850FF.
      pixels.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }
  CBitmap bitmap;
  // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
  // void.
  EXPECT_TRUE(bitmap.CreateBitmap(w, h, 1, 32, pixels.data()));
  char path[] = "/tmp/ozpngXXXXXX";
  // mkstemp is used only to reserve a unique name. The descriptor is closed at once, since
  // WritePng takes the path.
  const int fd = ::mkstemp(path);
  ::close(fd);
  EXPECT_TRUE(bitmap.WritePng(path));
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::filesystem::remove(path);
  return bytes.str();
}

// Red follows x, green follows y and blue alternates, so swapped axes or channels change the
// result. Pixel (3, 2) is RGB(120, 80, 255).
COLORREF Pattern(int x, int y) { return RGB(x * 40, y * 40, (x + y) % 2 ? 255 : 0); }

TEST(ResourceTest, MenusLoadFromTheModuleThatHoldsThem) {
  // The tree is stored flat: MF_POPUP opens a level whose items follow, and MF_END marks the last
  // item of a level. "File 1" closes Recent, "E&xit" closes File and "&About" closes the bar,
  // which gives two top-level items and four under File.
  static const OvMenuTemplateItem menu[] = {
      {MF_POPUP, 0, "&File"},
      {MF_STRING, 0xE101, "&Open..."},
      {MF_SEPARATOR, 0, nullptr},
      {MF_POPUP, 0, "&Recent"},
      {MF_STRING | MF_END, 0xE110, "File 1"},
      {MF_STRING | MF_GRAYED | MF_END, 0xE141, "E&xit"},
      {MF_STRING | MF_END, 0xE140, "&About"},
  };
  // The popup's level has no MF_END before the array runs out, so the template must be refused.
  static const OvMenuTemplateItem broken[] = {{MF_POPUP, 0, "&File"}, {MF_STRING, 1, "never ends"}};
  static const OvResource resources[] = {
      {RT_MENU, 22050, nullptr, menu, sizeof menu},
      {RT_MENU, 22051, nullptr, broken, sizeof broken},
  };
  OvRegisterResources(OvModuleNamed("Ozmiralist"), resources, std::size(resources));

  CMenu loaded;
  ASSERT_TRUE(loaded.LoadMenu(22050));
  ASSERT_EQ(loaded.GetMenuItemCount(), 2);
  CMenu* file = loaded.GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->GetMenuItemCount(), 4);
  EXPECT_EQ(file->GetMenuItemID(0), 0xE101u);
  // The separator counts as a position and reports the command 0, which puts Recent at position 2.
  EXPECT_EQ(file->GetMenuItemID(1), 0u);
  ASSERT_NE(file->GetSubMenu(2), nullptr);
  EXPECT_EQ(file->GetSubMenu(2)->GetMenuItemID(0), 0xE110u);
  EXPECT_NE(file->GetMenuState(0xE141, MF_BYCOMMAND) & MF_GRAYED, 0u);
  // MF_END belongs to the template and must not reach the item's state. In the Win32 headers it
  // has the same value as MF_HILITE, so a leaked bit would read as a highlighted item.
  EXPECT_EQ(file->GetMenuState(0xE141, MF_BYCOMMAND) & MF_END, 0u);
  CString text;
  loaded.GetMenuString(1, text, MF_BYPOSITION);
  EXPECT_EQ(text, "&About");
  EXPECT_FALSE(loaded.LoadMenu(22050));  // the menu exists already

  CMenu refused;
  EXPECT_FALSE(refused.LoadMenu(22051));
  // A failed load leaves no half-built menu behind, so the same object can be tried again with an
  // id that was never registered.
  EXPECT_FALSE(refused.IsCreated());
  EXPECT_FALSE(refused.LoadMenu(22999));
}

TEST(ResourceTest, BitmapsIconsAndCursorsComeFromPngResources) {
  ui::test::Driver driver;
  // The resource table below holds raw pointers into these strings, so they are static and must
  // not be changed once it is built.
  static const std::string picture = MakePng(4, 3, Pattern);
  static const std::string icon = MakePng(2, 2, [](int x, int) { return x == 0 ? RGB(255, 0, 0) : RGB(0, 0, 255); });
  // A cursor is its hot spot as two little-endian 16-bit numbers, here 3 and 1, followed by the
  // PNG. The length 4 is given because the zero bytes would otherwise end the literal early.
  static std::string cursor = std::string("\x03\x00\x01\x00", 4) + icon;
  static const std::string notPng = "BM not a picture";
  static const OvResource resources[] = {
      {RT_BITMAP, 13008, nullptr, picture.data(), picture.size()},
      {RT_BITMAP, 13009, nullptr, notPng.data(), notPng.size()},
      {RT_GROUP_ICON, 128, nullptr, icon.data(), icon.size()},
      {RT_CURSOR, 140, nullptr, cursor.data(), cursor.size()},
  };
  HINSTANCE module = OvModuleNamed("Ozmiragui");
  OvRegisterResources(module, resources, std::size(resources));

  CBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadBitmap(13008));
  EXPECT_EQ(bitmap.GetBitmapDimension(), CSize(4, 3));
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap* old = dc.SelectObject(&bitmap);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dc.GetPixel(x, y), Pattern(x, y)) << x << "," << y;
  dc.SelectObject(old);
  CBitmap bad;
  // This id exists but holds no PNG, while the next was never registered. Both must fail.
  EXPECT_FALSE(bad.LoadBitmap(13009));
  EXPECT_FALSE(bad.LoadBitmap(13010));

  // A width and height of 0 keep the picture's own size. The handle belongs to the caller, and
  // after DeleteObject it no longer maps to a bitmap.
  HANDLE image = LoadImage(module, MAKEINTRESOURCE(13008), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  ASSERT_NE(image, nullptr);
  CBitmap* fromImage = CBitmap::FromHandle(static_cast<HBITMAP>(image));
  ASSERT_NE(fromImage, nullptr);
  EXPECT_EQ(fromImage->GetBitmapDimension(), CSize(4, 3));
  EXPECT_TRUE(DeleteObject(image));
  EXPECT_EQ(CBitmap::FromHandle(static_cast<HBITMAP>(image)), nullptr);
  EXPECT_EQ(LoadImage(module, MAKEINTRESOURCE(13009), IMAGE_BITMAP, 0, 0, 0), nullptr);

  // Icons are shared per module and name; drawing scales them.
  HICON first = LoadIcon(nullptr, MAKEINTRESOURCE(128));
  ASSERT_NE(first, nullptr);
  // The icon was first found without naming a module, yet naming its module gives the same handle,
  // so sharing does not depend on how the lookup was asked.
  EXPECT_EQ(LoadIcon(module, MAKEINTRESOURCE(128)), first);
  SIZE size{};
  ASSERT_TRUE(OvGetIconSize(first, &size));
  EXPECT_EQ(size.cx, 2);
  CBitmap canvas;
  ASSERT_TRUE(canvas.CreateBitmap(8, 4, 1, 32, nullptr));
  old = dc.SelectObject(&canvas);
  // The 2 x 2 icon is stretched to 4 x 4 at x = 2, so each of its pixels covers a 2 x 2 block: red
  // in columns 2 and 3, blue in 4 and 5. Columns 1 and 6 keep the canvas's black.
  ASSERT_TRUE(DrawIconEx(dc.GetSafeHdc(), 2, 0, first, 4, 4, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(dc.GetPixel(1, 1), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(2, 1), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(3, 3), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(4, 0), RGB(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(6, 0), RGB(0, 0, 0));
  dc.SelectObject(old);
  EXPECT_TRUE(DestroyIcon(first));  // shared: stays
  EXPECT_TRUE(OvGetIconSize(first, &size));
  // An icon made from bytes is the caller's own, unlike the shared one above: destroying it really
  // ends the handle, and a second attempt fails.
  HICON own = CreateIconFromPng(icon.data(), icon.size());
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(DestroyIcon(own));
  EXPECT_FALSE(OvGetIconSize(own, &size));
  EXPECT_FALSE(DestroyIcon(own));
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(129)), nullptr);

  HCURSOR resourceCursor = LoadCursor(module, MAKEINTRESOURCE(140));
  ASSERT_NE(resourceCursor, nullptr);
  POINT hot{};
  ASSERT_TRUE(OvGetCursorImage(resourceCursor, &hot, &size));
  // The hot spot is returned as stored, even though x = 3 lies beyond the two-pixel-wide picture.
  EXPECT_EQ(hot.x, 3);
  EXPECT_EQ(hot.y, 1);
  // Only standard cursors carry an id. One loaded from a resource reports 0 and has an image
  // instead, and the arrow below is the reverse.
  EXPECT_EQ(CursorId(resourceCursor), 0);
  // Its pixels as the toolkit takes them: the icon's red column, then blue.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.cx) * size.cy);
  ASSERT_TRUE(OvGetCursorPixels(resourceCursor, pixels.data()));
  // Pixels come as alpha, red, green, blue from the high byte down, so opaque red is 0xFFFF0000.
  // With a width of 2, index 2 is the start of the second row.
  EXPECT_EQ(pixels[0], 0xFFFF0000u);
  EXPECT_EQ(pixels[1], 0xFF0000FFu);
  EXPECT_EQ(pixels[2], 0xFFFF0000u);
  EXPECT_FALSE(OvGetCursorPixels(LoadStandardCursor(IDC_ARROW), pixels.data()));
  HCURSOR arrow = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
  EXPECT_EQ(CursorId(arrow), IDC_ARROW);
  EXPECT_FALSE(OvGetCursorImage(arrow, &hot, &size));
}

TEST(ResourceTest, ToolbarResourcesGiveTheirButtonsOrAreRefused) {
  // Four header words, namely version, button width, button height and item count, then one
  // command per item. The 0 among the commands is an item too and stays in the loaded list.
  static const WORD toolbar[] = {1, 16, 15, 4, 0xE100, 0xE101, 0, 0xE103};
  // The count says 9 but only one command follows, so trusting it would read past the array.
  static const WORD cut[] = {1, 16, 15, 9, 0xE100};
  // Its size and count agree, which leaves the version as the ground for refusing it.
  static const WORD version[] = {2, 16, 15, 0};
  static const OvResource resources[] = {
      {RT_TOOLBAR, 128, nullptr, toolbar, sizeof toolbar},
      {RT_TOOLBAR, 129, nullptr, cut, sizeof cut},
      {RT_TOOLBAR, 130, nullptr, version, sizeof version},
  };
  OvRegisterResources(nullptr, resources, std::size(resources));
  OvToolBarLayout layout;
  HINSTANCE module = nullptr;
  ASSERT_TRUE(OvLoadToolBarResource(MAKEINTRESOURCE(128), layout, &module));
  // The resources were registered under a null module, and the loader reports the program's own
  // instance for them.
  EXPECT_EQ(module, AfxGetInstanceHandle());
  EXPECT_EQ(layout.buttonWidth, 16);
  EXPECT_EQ(layout.buttonHeight, 15);
  EXPECT_EQ(layout.commands, (std::vector<UINT>{0xE100, 0xE101, 0, 0xE103}));
  EXPECT_FALSE(OvLoadToolBarResource(MAKEINTRESOURCE(129), layout));  // claims more items than it holds
  // The layout still held four commands from the first load. A refused load must clear them, or a
  // caller could build the old buttons.
  EXPECT_TRUE(layout.commands.empty());
  EXPECT_FALSE(OvLoadToolBarResource(MAKEINTRESOURCE(130), layout));
  EXPECT_FALSE(OvLoadToolBarResource(MAKEINTRESOURCE(131), layout));
}

}  // namespace

namespace {
// An image of a list as an icon: its pixels, the masked ones transparent.
TEST(ResourceTest, AnImageOfAListBecomesAnIcon) {
  ui::test::Driver driver;
  CImageList list;
  ASSERT_TRUE(list.Create(2, 2, ILC_COLOR24 | ILC_MASK, 0, 1));
  CBitmap strip;
  ASSERT_TRUE(strip.CreateBitmap(4, 2, 1, 32, nullptr));
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap* old = dc.SelectObject(&strip);
  dc.FillSolidRect(0, 0, 4, 2, RGB(255, 0, 255));
  // The strip holds two 2 x 2 images side by side. Column 2 is the left column of the second one,
  // and everything else keeps the mask colour.
  dc.FillSolidRect(2, 0, 1, 2, RGB(0, 128, 0));
  dc.SelectObject(old);
  // Add returns the index of the first new image. The 4-pixel strip gives two, at 0 and 1, so the
  // index 2 asked for next is just past the end.
  ASSERT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
  EXPECT_EQ(list.ExtractIcon(2), nullptr);
  HICON icon = list.ExtractIcon(1);
  ASSERT_NE(icon, nullptr);
  SIZE size{};
  ASSERT_TRUE(OvGetIconSize(icon, &size));
  EXPECT_EQ(size.cx, 2);
  EXPECT_EQ(size.cy, 2);
  CBitmap target;
  ASSERT_TRUE(target.CreateBitmap(2, 2, 1, 32, nullptr));
  old = dc.SelectObject(&target);
  // White is neither the mask colour nor the green, so a pixel that stays white proves the icon is
  // transparent there.
  dc.FillSolidRect(0, 0, 2, 2, RGB(255, 255, 255));
  ASSERT_TRUE(DrawIconEx(dc.GetSafeHdc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 128, 0));
  EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 255, 255));
  dc.SelectObject(old);
  EXPECT_TRUE(DestroyIcon(icon));
  // The extracted icon is the caller's own and not shared, so it can be destroyed only once.
  EXPECT_FALSE(DestroyIcon(icon));
}

// A list that takes one picture at a time, and lets most of them go again
// (a tree rebuilt for every plot window), keeps taking them: each picture
// lands at the next index and draws as it was given.
TEST(ResourceTest, AListTakesPicturesOneByOneAsLongAsItIsUsed) {
  ui::test::Driver driver;
  CImageList list;
  ASSERT_TRUE(list.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 16));
  CBitmap picture;
  // Written as red, green, blue from the high byte down, matching RGB(0x30, 0x60, 0xA0) at the
  // end. No pixel is the black mask colour, so the whole picture is opaque.
  const std::vector<unsigned> bits(16 * 16, 0x3060A0);
  ASSERT_TRUE(picture.CreateBitmap(16, 16, 1, 32, bits.data()));
  ASSERT_EQ(list.Add(&picture, RGB(0, 0, 0)), 0);
  // The list never holds more than 11 pictures, but 200 are added over the rounds. Room that was
  // not reused after removal would therefore have to keep growing far past the step of 16.
  for (int round = 0; round < 20; ++round) {
    for (int i = 1; i <= 10; ++i) ASSERT_EQ(list.Add(&picture, RGB(0, 0, 0)), i) << "round " << round;
    // Removing from the back keeps the remaining indexes valid. Picture 0 stays, so the next round
    // starts at 1 again.
    for (int i = list.GetImageCount() - 1; i >= 1; --i) ASSERT_TRUE(list.Remove(i));
    ASSERT_EQ(list.GetImageCount(), 1);
  }
  ASSERT_EQ(list.Add(&picture, RGB(0, 0, 0)), 1);
  CBitmap target;
  ASSERT_TRUE(target.CreateBitmap(16, 16, 1, 32, nullptr));
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap* old = dc.SelectObject(&target);
  ASSERT_TRUE(list.Draw(&dc, 1, CPoint(0, 0), ILD_TRANSPARENT));
  EXPECT_EQ(dc.GetPixel(8, 8), RGB(0x30, 0x60, 0xA0));
  dc.SelectObject(old);
}
}  // namespace
