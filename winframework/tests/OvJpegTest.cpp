// JPEG decoding into bitmaps, compared with what djpeg decodes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/testing/ToolOutput.h"
#include "platform/window/GdiObjects.h"
#include "winframework/images/OvJpeg.h"

namespace ovjpegtest {

// The bitmap's pixels as 0x00RRGGBB, top row first.
std::vector<unsigned> Pixels(HBITMAP bitmap, int width, int height) {
  // One unsigned per pixel is enough: at 32 bits a row takes width * 4 bytes and needs no padding,
  // so the buffer holds exactly width * height values.
  std::vector<unsigned> pixels(static_cast<std::size_t>(width) * height);
  BITMAPINFO info{};
  // The negative height asks for the rows from the top down. With a positive one the bottom row
  // would come first and the comparison with djpeg's output would be upside down.
  info.bmiHeader = BITMAPINFOHEADER{40, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDIBits(dc.GetSafeHdc(), bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS), height);
  return pixels;
}

const std::string kFile = std::string(OZ_TEST_DATA_DIR) + "/gradient.jpg";

TEST(OvJpeg, DecodesToThePixelsDjpegGives) {
  if (OzToolOutput("command -v djpeg").empty()) GTEST_SKIP() << "djpeg is not installed";
  std::ifstream file(kFile, std::ios::binary);
  OvJpeg jpeg(file);
  EXPECT_STREQ(jpeg.GetErrorMessage(), "");
  ASSERT_NE(jpeg.GetBitMap(), nullptr);
  ASSERT_EQ(jpeg.GetWidth(), 13);
  ASSERT_EQ(jpeg.GetHeight(), 7);
  // The PPM header is 9 checked characters and a rest that is not parsed. The pixels are found
  // from the end instead: 13 * 7 * 3 = 273 bytes, three for each pixel.
  const std::string ppm = OzToolOutput("djpeg -pnm " + kFile);
  ASSERT_EQ(ppm.substr(0, 9), "P6\n13 7\n2");
  const std::size_t data = ppm.size() - 13 * 7 * 3;
  const std::vector<unsigned> pixels = Pixels(jpeg.GetBitMap(), 13, 7);
  for (int i = 0; i < 13 * 7; ++i) {
    for (int c = 0; c < 3; ++c) {
      const int expected = static_cast<unsigned char>(ppm[data + i * 3 + c]);
      // Channel 0 is red, shifted down by 16, channel 1 green by 8 and channel 2 blue by 0, which
      // is the byte order of the PPM data.
      const int got = (pixels[i] >> (16 - 8 * c)) & 0xFF;
      EXPECT_NEAR(got, expected, 1) << "pixel " << i << " channel " << c;
    }
  }
  // A copy has a bitmap handle of its own with equal pixels, so the two objects do not share one
  // handle.
  OvJpeg copy(jpeg);
  EXPECT_NE(copy.GetBitMap(), jpeg.GetBitMap());
  EXPECT_EQ(Pixels(copy.GetBitMap(), 13, 7), pixels);
}

TEST(OvJpeg, TruncatedAndBadInput) {
  std::ifstream file(kFile, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Cut in the middle of the scan data (after the start-of-scan marker).
  const std::size_t scan = bytes.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  // Half of the bytes from the marker on are kept. The headers before it are whole, so the size is
  // known and a bitmap still comes out, together with an error message.
  std::istringstream truncated(bytes.substr(0, scan + (bytes.size() - scan) / 2));
  OvJpeg partial(truncated);
  EXPECT_NE(partial.GetBitMap(), nullptr);
  EXPECT_NE(std::string(partial.GetErrorMessage()).find("Premature end of JPEG file"), std::string::npos)
      << partial.GetErrorMessage();

  std::istringstream garbage("not a jpeg at all");
  OvJpeg bad(garbage);
  EXPECT_EQ(bad.GetBitMap(), nullptr);
  EXPECT_NE(std::string(bad.GetErrorMessage()).find("Not a JPEG file"), std::string::npos) << bad.GetErrorMessage();

  OvJpeg missing(54321u);
  EXPECT_EQ(missing.GetBitMap(), nullptr);
  EXPECT_STREQ(missing.GetErrorMessage(), "OvJpeg: Resource could not be found!");
  // Five pixels of three bytes make 15 bytes, rounded up to the next multiple of four.
  EXPECT_EQ(OvJpeg::RowStride(5), 16);
}

}  // namespace ovjpegtest
