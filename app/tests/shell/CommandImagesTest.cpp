// The ribbon's image strips: each strip holds exactly its slots at its icon
// size, every command of the strip tables gets its icon at that size and no
// other, empty slots give no icon, and the copied icons are their sources.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/mainframe/CommandImages.h"
#include "platform/toolkit/commandbars/XTPImageManager.h"

namespace {

// The strips' slot counts and icon sizes, from the frame's image table.
struct StripSize {
  UINT strip;
  int slots, width, height;
};
const StripSize kStripSizes[] = {
    {29096, 18, 16, 15}, {29100, 10, 16, 15}, {195, 31, 16, 16},  {194, 19, 16, 16},    {103, 26, 16, 16},
    {186, 48, 32, 32},   {190, 17, 32, 32},   {189, 37, 32, 32},  {193, 37, 16, 16},    {187, 8, 32, 32},
    {192, 8, 16, 16},    {188, 16, 32, 32},   {196, 16, 32, 32},  {32839, 12, 16, 16},  {32841, 14, 16, 16},
    {191, 2, 100, 130},  {212, 10, 16, 16},   {213, 10, 32, 32},  {9427, 1, 16, 16},
};

TEST(CommandImages, EachStripHoldsItsSlotsAtItsIconSize) {
  for (const StripSize& s : kStripSizes) {
    CXTPGraphicBitmapPng picture;
    ASSERT_TRUE(picture.LoadFromResource(nullptr, s.strip)) << "strip " << s.strip;
    EXPECT_EQ(picture.GetSize().cx, s.slots * s.width) << "strip " << s.strip;
    EXPECT_EQ(picture.GetSize().cy, s.height) << "strip " << s.strip;
  }
}

// Whether an icon shows something: some pixel is not clear.
bool HasInk(const CXTPImageManagerIcon& icon) {
  for (std::uint32_t p : icon.GetPixels())
    if ((p >> 24) != 0) return true;
  return false;
}

TEST(CommandImages, CommandsGetTheirIconsInTheSizesOfTheirStrips) {
  CXTPImageManager images;
  ASSERT_TRUE(commandimages::LoadCommandImages(images, {}));
  struct Expected {
    UINT id;
    std::vector<int> widths;
  };
  // First and last commands of each strip, commands of two strips, and
  // the report editor's toolbar buttons.
  const Expected table[] = {
      {57600, {16, 32}}, {57632, {16}},      {57636, {16, 32}}, {33028, {16, 32}}, {9155, {16}},
      {32794, {16}},     {33093, {32}},      {33063, {32}},     {32891, {16, 32}}, {33084, {16, 32}},
      {32830, {16, 32}}, {32825, {16, 32}},  {32786, {32}},     {33091, {32}},     {32865, {32}},
      {33106, {32}},     {29003, {16}},      {29195, {16}},     {132, {100}},      {57696, {16, 100}},
      {12653, {16, 32}}, {12667, {16, 32}},  {29213, {16}},     {29337, {16}},     {29383, {16, 32}},
      {33000, {32}},     {33082, {32}},      {9427, {16}},
  };
  for (const Expected& e : table) {
    EXPECT_EQ(images.GetWidths(e.id), e.widths) << "command " << e.id;
    for (int width : e.widths) {
      CXTPImageManagerIcon* icon = images.GetImage(e.id, width, true);
      ASSERT_NE(icon, nullptr) << e.id;
      EXPECT_TRUE(HasInk(*icon)) << "command " << e.id << " at " << width;
    }
  }
  // The 16 by 15 toolbar icons keep their height.
  EXPECT_EQ(images.GetImage(29213, 16, true)->GetHeight(), 15);
  EXPECT_EQ(images.GetImage(132, 100, true)->GetHeight(), 130);
  // Empty slots name no command.
  EXPECT_FALSE(images.Lookup(0));
}

TEST(CommandImages, CopiedIconsAreTheirSourcesPictures) {
  CXTPImageManager images;
  ASSERT_TRUE(commandimages::LoadCommandImages(images, {}));
  EXPECT_EQ(images.GetImage(33000, 32, true)->GetPixels(), images.GetImage(57601, 32, true)->GetPixels());
  EXPECT_EQ(images.GetImage(33082, 32, true)->GetPixels(), images.GetImage(33038, 32, true)->GetPixels());
  // Neighbouring commands are told apart by their pictures.
  EXPECT_NE(images.GetImage(57600, 32, true)->GetPixels(), images.GetImage(57636, 32, true)->GetPixels());
}

// A theme folder of the icon theme's layout, made by the test: square
// pictures of one colour.
class ThemeFolder {
public:
  ThemeFolder() {
    char pattern[] = "/tmp/oz-theme-XXXXXX";
    root = mkdtemp(pattern);
  }
  ~ThemeFolder() { std::filesystem::remove_all(root); }
  void Add(const std::string& context, const std::string& name, int sizeFolder, int size, std::uint32_t argb) const {
    const std::string folder = root + "/" + std::to_string(sizeFolder) + "x" + std::to_string(sizeFolder) + "/" + context;
    std::filesystem::create_directories(folder);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0, (argb & 255) / 255.0,
                          (argb >> 24) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, (folder + "/" + name + ".png").c_str());
    cairo_surface_destroy(surface);
  }
  std::string root;
};

bool AllPixels(const CXTPImageManagerIcon* icon, std::uint32_t argb) {
  if (icon == nullptr || icon->GetPixels().empty()) return false;
  for (std::uint32_t p : icon->GetPixels())
    if (p != argb) return false;
  return true;
}

// The theme's pictures replace the drawn ones of the commands its table
// names, at both sizes, found in any of its kinds' folders and in the
// first folder that has them; a picture of the wrong size, a command the
// table leaves out and a missing theme keep the drawn pictures.
TEST(CommandImages, TheIconThemePicturesTheEverydayCommandsAndTheDrawnOnesStayWithoutIt) {
  ThemeFolder first, second;
  first.Add("actions", "edit-cut", 16, 16, 0xFF00C000);
  first.Add("actions", "edit-cut", 32, 32, 0xFF0000C0);
  second.Add("actions", "edit-cut", 16, 16, 0xFFC00000);   // hidden by the first folder's
  second.Add("status", "folder-open", 32, 32, 0xFF808000);  // another kind's folder
  first.Add("actions", "edit-copy", 16, 20, 0xFF00C000);    // not 16 pixels
  first.Add("actions", "scores", 32, 32, 0xFF00C000);       // no command's name

  CXTPImageManager drawn, themed;
  ASSERT_TRUE(commandimages::LoadCommandImages(drawn, {}));
  ASSERT_TRUE(commandimages::LoadCommandImages(themed, {first.root, second.root, first.root + "/missing"}));
  ASSERT_STREQ(commandimages::ThemeIconName(57635), "edit-cut");
  EXPECT_TRUE(AllPixels(themed.GetImage(57635, 16, true), 0xFF00C000));
  EXPECT_TRUE(AllPixels(themed.GetImage(57635, 32, true), 0xFF0000C0));
  // Templates folder: the theme's folder picture, not Open's.
  EXPECT_TRUE(AllPixels(themed.GetImage(33000, 32, true), 0xFF808000));
  // Copy's 16-pixel picture is the drawn one; so are Scores' pictures.
  EXPECT_EQ(themed.GetImage(57634, 16, true)->GetPixels(), drawn.GetImage(57634, 16, true)->GetPixels());
  EXPECT_EQ(commandimages::ThemeIconName(32891), nullptr);
  EXPECT_EQ(themed.GetImage(32891, 32, true)->GetPixels(), drawn.GetImage(32891, 32, true)->GetPixels());

  // No theme anywhere: every command keeps its drawn picture.
  CXTPImageManager none;
  ASSERT_TRUE(commandimages::LoadCommandImages(none, {first.root + "/missing"}));
  for (UINT id : {57635u, 57634u, 33000u, 32891u})
    EXPECT_EQ(none.GetImage(id, 32)->GetPixels(), drawn.GetImage(id, 32)->GetPixels()) << id;
}

// The data directories give the theme's folders in lookup order.
TEST(CommandImages, TheThemeIsLookedUpInTheDataDirectories) {
  const char* oldHome = std::getenv("XDG_DATA_HOME");
  const char* oldDirs = std::getenv("XDG_DATA_DIRS");
  const std::string savedHome = oldHome ? oldHome : "", savedDirs = oldDirs ? oldDirs : "";
  setenv("XDG_DATA_HOME", "/home/u/.local/share", 1);
  setenv("XDG_DATA_DIRS", "/opt/share::/usr/share", 1);
  EXPECT_EQ(commandimages::ThemeFolders(), (std::vector<std::string>{"/home/u/.local/share/icons/Tango",
                                                                      "/opt/share/icons/Tango", "/usr/share/icons/Tango"}));
  unsetenv("XDG_DATA_DIRS");
  EXPECT_EQ(commandimages::ThemeFolders().back(), "/usr/share/icons/Tango");
  if (oldHome) setenv("XDG_DATA_HOME", savedHome.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  if (oldDirs) setenv("XDG_DATA_DIRS", savedDirs.c_str(), 1); else unsetenv("XDG_DATA_DIRS");
}

}  // namespace
