/*
 * Checks how an OpenGL pixel format is chosen for a request, and how formats are described and set
 * on a surface. RequestOf turns table rows into descriptors, which ChooseFormat matches against
 * the formats offered for a window or a bitmap. Format numbers count from 1, and 0 stands for no
 * format. The remaining tests use small bitmap surfaces and the packed form of a bitmap.
 */
#include <gtest/gtest.h>

#include "platform/gl/GLContext.h"
#include "platform/gl/PixelFormat.h"

namespace {

// One request and the format number expected for it. The last four members default to values the
// chooser accepts, so only rows that test one of them spell it out. The rows are filled by
// position, so a new member belongs at the end, with a default.
struct ChooserCase {
  const char* what;
  OvGLSurfaceKind kind;
  std::uint32_t flags;
  int colour, alpha, accum, depth, stencil;
  int expected;
  std::uint16_t size = 40;
  std::uint16_t version = 1;
  std::uint8_t pixelType = PFD_TYPE_RGBA;
  std::int8_t layer = PFD_MAIN_PLANE;
};

// Fields without a table column keep what EmptyDescriptor gave them. The bit counts are narrowed
// to bytes, so a table value has to lie between 0 and 255.
PIXELFORMATDESCRIPTOR RequestOf(const ChooserCase& c) {
  PIXELFORMATDESCRIPTOR wanted = OvGL::EmptyDescriptor();
  wanted.nSize = c.size;
  wanted.nVersion = c.version;
  wanted.dwFlags = c.flags;
  wanted.iPixelType = c.pixelType;
  wanted.iLayerType = c.layer;
  wanted.cColorBits = static_cast<std::uint8_t>(c.colour);
  wanted.cAlphaBits = static_cast<std::uint8_t>(c.alpha);
  wanted.cAccumBits = static_cast<std::uint8_t>(c.accum);
  wanted.cDepthBits = static_cast<std::uint8_t>(c.depth);
  wanted.cStencilBits = static_cast<std::uint8_t>(c.stencil);
  return wanted;
}

constexpr OvGLSurfaceKind kWindowKind = OvGLSurfaceKind::Window;
constexpr OvGLSurfaceKind kBitmapKind = OvGLSurfaceKind::Bitmap;

// Window formats: 1 double-buffered depth 24 stencil 8, 2 double-buffered
// depth 16, 3 single-buffered depth 24 stencil 8. Bitmap formats: 1 depth 24
// stencil 8, 2 depth 16.
const ChooserCase kChooserCases[] = {
    {"a view's window request (accumulation and depth 32 nowhere to be had)", kWindowKind, 0x80000025, 32, 0, 64, 32, 8, 1},
    {"a memory bitmap request", kBitmapKind, 0x80000068, 24, 0, 64, 32, 8, 1},
    {"a bitmap request on a window offers nothing", kWindowKind, 0x80000068, 24, 0, 64, 32, 8, 0},
    {"a window request on a bitmap offers nothing", kBitmapKind, 0x80000025, 32, 0, 64, 32, 8, 0},
    {"single buffering asked for", kWindowKind, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL, 32, 0, 0, 24, 8, 3},
    {"the closest fit wins", kWindowKind, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, 32, 0, 0, 16, 0, 2},
    {"double buffering either way: the first of equals",
     kWindowKind, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER_DONTCARE, 32, 8, 0, 24, 8, 1},
    {"depth of no interest",
     kWindowKind, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_DEPTH_DONTCARE, 32, 0, 0, 32, 0, 2},
    {"a stencil buffer is worth more than a closer depth",
     kBitmapKind, PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_SUPPORT_GDI, 24, 0, 0, 16, 8, 1},
    {"stereo insisted on", kWindowKind, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_STEREO, 32, 0, 0, 24, 8, 0},
    {"stereo welcome but not needed",
     kWindowKind, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_STEREO | PFD_STEREO_DONTCARE,
     32, 0, 0, 24, 8, 1},
    {"colour-index pixels", kWindowKind, 0x80000025, 8, 0, 0, 16, 0, 0, 40, 1, PFD_TYPE_COLORINDEX},
    {"an overlay plane", kWindowKind, 0x80000025, 32, 0, 0, 24, 8, 0, 40, 1, PFD_TYPE_RGBA, 1},
    {"a descriptor of size 0", kWindowKind, 0x80000025, 32, 0, 0, 24, 8, 0, 0},
    {"a descriptor of version 2", kWindowKind, 0x80000025, 32, 0, 0, 24, 8, 0, 40, 2},
};

// The trace puts the row's description into a failure message, and EXPECT_EQ lets the rows after a
// failed one still run.
TEST(PixelFormatChooser, TableOfRequestsAndResults) {
  for (const ChooserCase& c : kChooserCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OvGL::ChooseFormat(OvGL::OfferedFormats(c.kind), RequestOf(c)), c.expected);
  }
}

// The same request gets format 1 in the table, so the 0 comes from the empty list alone.
TEST(PixelFormatChooser, NothingOfferedChoosesNothing) {
  EXPECT_EQ(OvGL::ChooseFormat({}, RequestOf(kChooserCases[0])), 0);
}

// An offered format used as the request must win over its neighbours: the one at position i comes
// back as i + 1. A new format that ties with an earlier one would show up here.
TEST(PixelFormatChooser, EveryOfferedFormatIsChosenForItsOwnDescription) {
  for (OvGLSurfaceKind kind : {kWindowKind, kBitmapKind}) {
    const auto& formats = OvGL::OfferedFormats(kind);
    for (std::size_t i = 0; i < formats.size(); ++i)
      EXPECT_EQ(OvGL::ChooseFormat(formats, formats[i]), static_cast<int>(i) + 1);
  }
}

// The result is the number of formats, 2 for a bitmap, even when the index is out of range;
// without a surface it is 0.
TEST(PixelFormatSurface, DescribeCountsAndCopiesFormats) {
  OvGLBitmapSurface bitmap(8, 8);
  PIXELFORMATDESCRIPTOR described{};
  EXPECT_EQ(OvGL::DescribePixelFormat(&bitmap, 1, sizeof described, &described), 2);
  EXPECT_EQ(described.nSize, 40);
  EXPECT_EQ(described.dwFlags & PFD_DRAW_TO_BITMAP, PFD_DRAW_TO_BITMAP);
  EXPECT_EQ(described.cColorBits, 24);
  EXPECT_EQ(described.cDepthBits, 24);

  // Zeroed first, so that an nSize still 0 after the call shows that nothing was written.
  PIXELFORMATDESCRIPTOR untouched{};
  EXPECT_EQ(OvGL::DescribePixelFormat(&bitmap, 3, sizeof untouched, &untouched), 2);
  EXPECT_EQ(untouched.nSize, 0) << "an index past the formats copies nothing";
  EXPECT_EQ(OvGL::DescribePixelFormat(nullptr, 1, sizeof untouched, &untouched), 0);
}

// The steps build on each other: the refused indices 0 and 3 must leave the surface unset for the
// call with 2 to succeed. From then on even the offered index 1 is refused, and the format stays
// 2.
TEST(PixelFormatSurface, FormatIsSetOnceAndOnlyToOfferedIndices) {
  OvGLBitmapSurface bitmap(8, 8);
  EXPECT_EQ(OvGL::GetPixelFormat(&bitmap), 0);
  EXPECT_FALSE(OvGL::SetPixelFormat(&bitmap, 0, nullptr));
  EXPECT_FALSE(OvGL::SetPixelFormat(&bitmap, 3, nullptr));
  EXPECT_TRUE(OvGL::SetPixelFormat(&bitmap, 2, nullptr));
  EXPECT_EQ(OvGL::GetPixelFormat(&bitmap), 2);
  EXPECT_FALSE(OvGL::SetPixelFormat(&bitmap, 1, nullptr));
  EXPECT_EQ(OvGL::LastError(), "the surface already has a pixel format");
  EXPECT_EQ(OvGL::GetPixelFormat(&bitmap), 2);
}

TEST(PixelFormatSurface, BitmapPacksAsBottomUpDeviceIndependentBitmap) {
  OvGLDib dib(5, 2);  // 15 bytes a row, padded to 16
  ASSERT_EQ(dib.Stride(), 16);
  dib.bits[0] = 0x30;  // blue, green, red of the bottom-left pixel
  dib.bits[1] = 0x20;
  dib.bits[2] = 0x10;
  EXPECT_EQ(dib.Pixel(0, 0), 0x102030u);
  // Column 5 would start at byte 15, which is the row's padding, so the limit has to come from the
  // width and not from the stride.
  EXPECT_EQ(dib.Pixel(5, 0), 0u) << "outside the bitmap";
  const std::vector<std::uint8_t> packed = dib.Packed();
  // A 40-byte header and two rows of 16 bytes. Header numbers are stored low byte first, so one
  // byte is enough to check the small ones.
  ASSERT_EQ(packed.size(), 40u + 32u);
  EXPECT_EQ(packed[0], 40);
  EXPECT_EQ(packed[4], 5);
  EXPECT_EQ(packed[8], 2) << "a positive height: rows from the bottom";
  EXPECT_EQ(packed[14], 24);
  EXPECT_EQ(packed[20], 32) << "image size";
  // 72 / 0.0254 is 2834.6 pixels per metre, cut to 2834, or 11 * 256 + 18, hence the two bytes.
  EXPECT_EQ(packed[24] | (packed[25] << 8), 2834) << "72 dots per inch";
  EXPECT_EQ(packed[40], 0x30);
}

}  // namespace
