// Interior pictures: the PNG, JPEG and BMP readers (a damaged file gives
// no picture, never a crash) and the centred, stretched and tiled layouts.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/charts/ch2d/Chart2DControl.h"
#include "platform/charts/ch2d/ChartLayout2D.h"
#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/charts/common/ChartImage.h"
#include "platform/charts/common/ChartPicture.h"
#include "platform/charts/tests/ChartTestSupport.h"

namespace {

using charttest::ChartTempDir;
using Bytes = std::vector<unsigned char>;

// Writes the lowest byte first, as BMP fields are stored: 0x00FF0000 in 4 bytes becomes 00 00 FF
// 00. At most 4 bytes may be asked for, since a shift by 32 is undefined for this type.
void Put(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A BMP of width x height with the given bits per pixel; pixel (x, y) is
// colour(x, y) (0x00RRGGBB), through a palette of the colours for 1 to 8
// bits. Bottom-up unless topDown.
template <typename Colour>
Bytes MakeBmp(int width, int height, int bits, bool topDown, const std::vector<uint32_t>& palette, Colour colour) {
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, which round up to
  // 4 words or 16 bytes; 5 pixels of 1 bit still take 4 bytes.
  const uint32_t stride = ((static_cast<uint32_t>(width) * bits + 31) / 32) * 4;
  const uint32_t paletteBytes = bits <= 8 ? static_cast<uint32_t>(palette.size()) * 4 : 0;
  const uint32_t masks = bits == 32 ? 12 : 0;
  // The file header has 14 bytes and the info header 40. The pixels start after these and whatever
  // follows them: at 66 with the three masks of 32 bits, at 62 with a palette of two colours.
  const uint32_t offset = 54 + masks + paletteBytes;
  Bytes out = {'B', 'M'};
  Put(out, offset + stride * height, 4);
  Put(out, 0, 4);
  Put(out, offset, 4);
  Put(out, 40, 4);
  Put(out, static_cast<uint32_t>(width), 4);
  // A negative height marks rows stored from the top down; the cast keeps its two's complement
  // bits.
  Put(out, static_cast<uint32_t>(topDown ? -height : height), 4);
  Put(out, 1, 2);
  Put(out, static_cast<uint32_t>(bits), 2);
  // Compression 3 announces the colour masks written after the header; 0 means plain uncompressed
  // pixels.
  Put(out, bits == 32 ? 3 : 0, 4);
  Put(out, stride * height, 4);
  Put(out, 2835, 4);
  Put(out, 2835, 4);
  Put(out, bits <= 8 ? static_cast<uint32_t>(palette.size()) : 0, 4);
  Put(out, 0, 4);
  if (bits == 32) {
    Put(out, 0x00FF0000, 4);
    Put(out, 0x0000FF00, 4);
    Put(out, 0x000000FF, 4);
  }
  if (bits <= 8)
    for (uint32_t c : palette) Put(out, c, 4);
  for (int row = 0; row < height; ++row) {
    // Turns the stored row into the picture's row: with height 3 and bottom-up order, the first
    // row written is y = 2.
    const int y = topDown ? row : height - 1 - row;
    Bytes line(stride, 0);
    for (int x = 0; x < width; ++x) {
      const uint32_t c = colour(x, y);
      if (bits <= 8) {
        // The colour must be in the palette, because the search otherwise ends at an index one
        // past its last entry.
        uint32_t index = 0;
        while (index < palette.size() && palette[index] != c) ++index;
        const int bit = x * bits;
        // The leftmost pixel takes the highest bits of a byte. At 4 bits, x = 1 starts at bit 4
        // and is shifted by 8 - 4 - 4 = 0, into the low half; at 1 bit, x = 2 is shifted by 5.
        line[static_cast<size_t>(bit / 8)] |= static_cast<unsigned char>(index << (8 - bits - bit % 8));
      } else if (bits == 24) {
        // Stored as blue, green, red, the reverse of how 0x00RRGGBB reads.
        line[static_cast<size_t>(x) * 3] = static_cast<unsigned char>(c);
        line[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>(c >> 8);
        line[static_cast<size_t>(x) * 3 + 2] = static_cast<unsigned char>(c >> 16);
      } else {
        for (int k = 0; k < 4; ++k) line[static_cast<size_t>(x) * 4 + k] = static_cast<unsigned char>(c >> (8 * k));
      }
    }
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

// Gives only the two colours of the palettes used below, so it fits the indexed depths too: blue
// at (0, 0), red at (1, 0).
uint32_t Checker(int x, int y) { return (x + y) % 2 ? 0x00FF0000u : 0x000000FFu; }

TEST(ChartImageBmp, EveryDepthAndRowOrderReads) {
  const std::vector<uint32_t> palette = {0x000000FF, 0x00FF0000};
  const struct {
    int bits;
    bool topDown;
  } cases[] = {{1, false}, {4, false}, {8, true}, {24, false}, {24, true}, {32, false}};
  for (const auto& c : cases) {
    // An odd width leaves rows that need padding: 5 pixels are 15 bytes at 24 bits, stored as 16,
    // and only part of one byte at 1 bit.
    const Bytes bmp = MakeBmp(5, 3, c.bits, c.topDown, palette, Checker);
    auto image = ovch::DecodeBmp(bmp.data(), bmp.size());
    ASSERT_TRUE(image) << c.bits << " bits";
    ASSERT_EQ(image->width, 5);
    ASSERT_EQ(image->height, 3);
    // The files hold no alpha, so the reader must supply it: each pixel is expected fully opaque,
    // with 0xFF on top.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(image->argb[static_cast<size_t>(y) * 5 + static_cast<size_t>(x)], 0xFF000000u | Checker(x, y))
            << c.bits << " bits at " << x << "," << y;
  }
}

TEST(ChartImageBmp, DamagedFilesGiveNoPictureAndNoCrash) {
  const std::vector<uint32_t> palette = {0x000000FF, 0x00FF0000};
  for (int bits : {1, 8, 24, 32}) {
    const Bytes bmp = MakeBmp(7, 5, bits, false, palette, Checker);
    // Even one missing byte at the end must be refused, so the cuts run from an empty file to one
    // byte short of the whole.
    for (size_t cut = 0; cut < bmp.size(); ++cut)
      EXPECT_FALSE(ovch::DecodeBmp(bmp.data(), cut)) << bits << " bits cut at " << cut;
    // Every single byte of the headers set to extremes: the reader answers
    // or refuses, within the bytes it was given.
    for (size_t at = 0; at < 54 + 12 + 8 && at < bmp.size(); ++at)
      for (unsigned char value : {0x00, 0x7F, 0x80, 0xFF}) {
        // A fresh copy for each try, so that exactly one byte is damaged at a time.
        Bytes damaged = bmp;
        damaged[at] = value;
        auto image = ovch::DecodeBmp(damaged.data(), damaged.size());
        if (image) {
          // A damaged header may still describe a readable picture. Then the pixel count must
          // agree with the size reported, whatever the header claimed.
          EXPECT_EQ(image->argb.size(), static_cast<size_t>(image->width) * image->height);
        }
      }
  }
  // A header declaring a picture larger than allowed.
  Bytes huge = MakeBmp(2, 2, 24, false, {}, Checker);
  // Bytes 18 to 21 hold the width, lowest byte first, so this declares 0x0FFFFFFF, or 268435455
  // pixels.
  huge[18] = huge[19] = huge[20] = 0xFF;
  huge[21] = 0x0F;
  EXPECT_FALSE(ovch::DecodeBmp(huge.data(), huge.size()));
}

// The checksum PNG chunks carry, computed bit by bit. It is needed to give an altered header a
// matching CRC.
uint32_t Crc32(const unsigned char* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied only after a 1 bit is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// The stream closes on return, so the file is complete before a caller hands its path to the
// chart.
void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty result, not an error, so callers check the size
// before indexing.
Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A picture of one colour in the three formats.
std::string SolidPicture(const ChartTempDir& dir, const std::string& name, ovch::PictureFormat format, int w, int h,
                         double r, double g, double b) {
  // The path is returned even if writing fails: EXPECT records the failure and goes on, whereas
  // ASSERT cannot be used in a function that returns a value.
  const std::string path = dir.File(name);
  EXPECT_TRUE(ovch::WritePicture(path, format, w, h, [&](cairo_t* cr) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
  }));
  return path;
}

// 400 x 300, plot (50, 20) - (370, 260) as in the chart-type tests.
class PictureChart : public ::testing::Test {
protected:
  void SetUp() override {
    chart = XrtCreateWindow("", 0, 0, 400, 300, nullptr, nullptr);
    // The last four pairs are the margins that give the plot area: left 50, right 30 (400 - 30 =
    // 370), top 20 and bottom 40 (300 - 40 = 260).
    XrtSetValues(chart, 257, 0, 258, 0, 259, 0, 265, 0, 2825, 50, 2826, 30, 2827, 20, 2824, 40, 0);
  }
  void TearDown() override { XrtDestroy(chart); }
  std::vector<unsigned> Render() {
    return ovch::RenderPixels(400, 300, [&](cairo_t* cr) { ovch::FindChart2D(chart)->Draw(cr, 400, 300); });
  }
  // Pixels lie row by row, 400 to a row, so (60, 30) is index 12060. The coordinates must be
  // inside the picture.
  static unsigned At(const std::vector<unsigned>& p, int x, int y) { return p[static_cast<size_t>(y) * 400 + x]; }
  int chart = 0;
  ChartTempDir dir;
};

// Compares red, green and blue separately and ignores the top byte. The channels become signed
// before subtracting, since an unsigned difference below zero would wrap to a huge number.
bool Near(unsigned a, unsigned b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

TEST_F(PictureChart, PngJpegAndBmpStretchOverThePlotArea) {
  const struct {
    const char* name;
    ovch::PictureFormat format;
    // Largest difference allowed per channel: JPEG is lossy, while the other two must give the
    // colour back exactly.
    int tolerance;
  } cases[] = {{"p.png", ovch::PictureFormat::Png, 0},
               {"p.jpg", ovch::PictureFormat::Jpeg, 6},
               {"p.bmp", ovch::PictureFormat::Bmp, 0}};
  for (const auto& c : cases) {
    const std::string path = SolidPicture(dir, c.name, c.format, 6, 4, 0, 0.5, 1);
    ASSERT_EQ(XrtSetValues(chart, 4097, path.c_str(), 22021, ovch::kImageStretch, 0), 1) << c.name;
    std::vector<unsigned> pixels = Render();
    // Two points 10 pixels inside opposite corners of the plot area: a 6 x 4 picture reaches both
    // only if it is stretched.
    EXPECT_TRUE(Near(At(pixels, 60, 30), 0x0080FF, c.tolerance)) << c.name << std::hex << " " << At(pixels, 60, 30);
    EXPECT_TRUE(Near(At(pixels, 360, 250), 0x0080FF, c.tolerance)) << c.name;
    EXPECT_EQ(At(pixels, 20, 150), 0xFFFFFFu) << "outside the plot area";
  }
  // An empty name takes the picture away.
  ASSERT_EQ(XrtSetValues(chart, 4097, "", 0), 1);
  EXPECT_EQ(At(Render(), 200, 140), 0xFFFFFFu);
}

TEST_F(PictureChart, CentredAndTiledLayouts) {
  const std::string red = SolidPicture(dir, "red.png", ovch::PictureFormat::Png, 10, 10, 1, 0, 0);
  ASSERT_EQ(XrtSetValues(chart, 4096, red.c_str(), 22016, ovch::kImageCentre, 0), 1);
  std::vector<unsigned> centred = Render();
  // The window is 400 x 300: the picture covers 195..204 x 145..154.
  EXPECT_EQ(At(centred, 195, 145), 0xFF0000u);
  EXPECT_EQ(At(centred, 204, 154), 0xFF0000u);
  // One pixel past the right edge, then one before the left: (400 - 10) / 2 = 195 is the first
  // column covered.
  EXPECT_EQ(At(centred, 205, 150), 0xFFFFFFu);
  EXPECT_EQ(At(centred, 194, 150), 0xFFFFFFu);

  // A 4 x 4 checker of 2-pixel squares tiled from the legend-less chart's
  // plot area corner (50, 20).
  const std::string tile = dir.File("tile.png");
  ASSERT_TRUE(ovch::WritePicture(tile, ovch::PictureFormat::Png, 4, 4, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_rectangle(cr, 0, 0, 2, 2);
    cairo_rectangle(cr, 2, 2, 2, 2);
    cairo_fill(cr);
  }));
  ASSERT_EQ(XrtSetValues(chart, 4096, "", 4097, tile.c_str(), 22021, ovch::kImageTile, 0), 1);
  std::vector<unsigned> tiled = Render();
  for (int y = 20; y < 60; ++y)
    for (int x = 50; x < 90; ++x) {
      // Green where both coordinates fall in the same half of the tile: (50, 20) and (52, 22) are
      // green, (52, 20) is blue.
      const bool green = ((x - 50) % 4 < 2) == ((y - 20) % 4 < 2);
      ASSERT_EQ(At(tiled, x, y), green ? 0x00FF00u : 0x0000FFu) << x << "," << y;
    }
}

TEST_F(PictureChart, TextAreaPictureFillsTheLabelBox) {
  const std::string red = SolidPicture(dir, "label.png", ovch::PictureFormat::Png, 3, 3, 1, 0, 0);
  const int label = XrtTextAreaCreate(chart);
  ASSERT_NE(label, 0);
  const char* lines[] = {"x", nullptr};
  // Anchored at pixel (200, 150), 100 wide: one 12-pixel line is 16.8
  // high, so the box is (197, 141.6) - (297, 158.4).
  ASSERT_EQ(XrtTextAreaSetValues(label, 3334, lines, 2830, 200, 2831, 150, 1551, 100, 17669, 1, 4102, red.c_str(), 22022,
                                 ovch::kImageStretch, 0),
            1);
  std::vector<unsigned> pixels = Render();
  EXPECT_EQ(At(pixels, 280, 150), 0xFF0000u);
  EXPECT_EQ(At(pixels, 280, 165), 0xFFFFFFu) << "below the box";
  // The refused value still has an effect: the call answers 0 and the earlier red picture is gone
  // from the label.
  EXPECT_EQ(XrtTextAreaSetValues(label, 4102, dir.File("none.png").c_str(), 0), 0);
  EXPECT_EQ(At(Render(), 280, 150), 0xFFFFFFu) << "an unreadable picture leaves the label plain";
}

TEST_F(PictureChart, AnchoredLabelsSitOnTheirSideOfTheOffsetPoint) {
  // A 100-wide bordered label of one 12-pixel line (16.8 high) attached at
  // pixel (200, 150) with offset 10. The anchor moves the point by the
  // offset and puts the box on that side: east from the point, west up to
  // it (3 px frame overhang), else centred; north above, south below, else
  // centred on it.
  const struct {
    // A sum of side bits: 1 east, 2 west, 16 north, 32 south, so 33 is south-east and 18
    // north-west.
    int anchor;
    // East: 200 + 10 - 3 = 207. West: 200 - 10 + 3 - 100 = 93. North: 150 - 10 - 16.8 = 123.2.
    // South: 150 + 10 = 160. Centred: 200 - 50 = 150 and 150 - 8.4 = 141.6.
    double left, top;  // of the box (100 x 16.8)
  } cases[] = {
      {1, 207, 141.6},   // east
      {2, 93, 141.6},    // west
      {16, 150, 123.2},  // north
      {32, 150, 160},    // south
      {33, 207, 160},    // south-east
      {18, 93, 123.2},   // north-west
      {0, 150, 141.6},   // centre
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.anchor);
    const int label = XrtTextAreaCreate(chart);
    const char* lines[] = {"x", nullptr};
    // The label's colour is given with red in the lowest byte, so 0x0000FF appears as 0xFF0000 in
    // the rendered pixels.
    ASSERT_EQ(XrtTextAreaSetValues(label, 3334, lines, 2830, 200, 2831, 150, 1551, 100, 17669, 1, 524, 0x0000FF, 2317, 10,
                                   16897, c.anchor, 0),
              1);
    std::vector<unsigned> pixels = Render();
    const bool east = (c.anchor & 1) != 0;
    // Inside, away from the text and the frame.
    const int insideX = static_cast<int>(east ? c.left + 90 : c.left + 10);
    const int middleY = static_cast<int>(c.top + 8.4);
    EXPECT_EQ(At(pixels, insideX, middleY), 0xFF0000u) << "inside the box";
    EXPECT_EQ(At(pixels, static_cast<int>(c.left) - 3, middleY), 0xFFFFFFu) << "left of the box";
    EXPECT_EQ(At(pixels, static_cast<int>(c.left + 100) + 3, middleY), 0xFFFFFFu) << "right of the box";
    EXPECT_EQ(At(pixels, insideX, static_cast<int>(c.top) - 3), 0xFFFFFFu) << "above the box";
    EXPECT_EQ(At(pixels, insideX, static_cast<int>(c.top + 16.8) + 3), 0xFFFFFFu) << "below the box";
    // A label left behind would spoil later cases: the east box spans x 207 to 307 and would
    // colour (253, 150), which the centred case expects to be white.
    XrtTextAreaDestroy(label);
  }
}

TEST_F(PictureChart, UnreadablePicturesAnswerZeroAndTheChartStillDraws) {
  // A BMP cut short.
  const std::string whole = SolidPicture(dir, "whole.bmp", ovch::PictureFormat::Bmp, 20, 20, 1, 0, 0);
  Bytes bytes = ReadBytes(whole);
  // The header still declares 20 x 20 pixels, but the data ends before the last rows.
  bytes.resize(bytes.size() / 2);
  const std::string truncated = dir.File("truncated.bmp");
  WriteBytes(truncated, bytes);
  // A PNG whose header declares 100000 x 100000 pixels (its CRC mended).
  const std::string small = SolidPicture(dir, "small.png", ovch::PictureFormat::Png, 2, 2, 1, 0, 0);
  Bytes png = ReadBytes(small);
  // 8 bytes of signature and the 25 of the header chunk: length, type, 13 bytes of data and CRC.
  // The edits below reach index 32.
  ASSERT_GT(png.size(), 33u);
  for (int k = 0; k < 2; ++k) {
    const uint32_t side = 100000;
    // Width is at byte 16 and height at 20, highest byte first: 100000 is written as 00 01 86 A0.
    for (int i = 0; i < 4; ++i) png[16 + 4 * k + i] = static_cast<unsigned char>(side >> (24 - 8 * i));
  }
  // The CRC covers the chunk's type and data, 4 + 13 = 17 bytes from byte 12, and is stored at 29.
  // With the old CRC the file could be refused for its checksum before its size was looked at.
  const uint32_t crc = Crc32(png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
  const std::string huge = dir.File("huge.png");
  WriteBytes(huge, png);

  for (const std::string& path : {truncated, huge, dir.File("missing.png"), whole + ".txt"}) {
    // The last path is a text file written when its turn comes; missing.png is not created at all.
    if (path == whole + ".txt") WriteBytes(path, Bytes{'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(XrtSetValues(chart, 4097, path.c_str(), 22021, ovch::kImageStretch, 0), 0) << path;
    // No picture may remain set after the refusal, neither a partly read one nor that of the
    // previous path.
    EXPECT_EQ(ovch::FindChart2D(chart)->Image(4097), nullptr);
    EXPECT_EQ(At(Render(), 200, 140), 0xFFFFFFu) << "a plain interior";
    EXPECT_EQ(XrtDrawToFile(chart, dir.File("still.png").c_str(), XRT_FORMAT_PNG), 1);
  }
}

}  // namespace
