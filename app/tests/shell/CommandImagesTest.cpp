// The ribbon's image strips: each strip holds exactly its slots at its icon
// size, every command of the strip tables gets its icon at that size and no
// other, empty slots give no icon, and the copied icons are their sources.
#include <gtest/gtest.h>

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
    {192, 8, 16, 16},    {188, 16, 32, 32},   {196, 14, 32, 32},  {32839, 12, 16, 16},  {32841, 14, 16, 16},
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
  ASSERT_TRUE(commandimages::LoadCommandImages(images));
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
  ASSERT_TRUE(commandimages::LoadCommandImages(images));
  EXPECT_EQ(images.GetImage(33000, 32, true)->GetPixels(), images.GetImage(57601, 32, true)->GetPixels());
  EXPECT_EQ(images.GetImage(33082, 32, true)->GetPixels(), images.GetImage(33038, 32, true)->GetPixels());
  // Neighbouring commands are told apart by their pictures.
  EXPECT_NE(images.GetImage(57600, 32, true)->GetPixels(), images.GetImage(57636, 32, true)->GetPixels());
}

}  // namespace
