// Pictures and point fonts on a printer's PDF page: a copied bitmap goes
// down as an image of its own size, and a point font is as tall on paper
// as on the screen.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/window/CDC.h"
#include "platform/testing/ToolOutput.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/PrinterDC.h"

namespace printerpicture {

TEST(PrinterPicture, StretchedBitmapIsAnImageOnThePdfPage) {
  if (OzToolOutputAndErrors("command -v pdfimages").find('/') == std::string::npos) GTEST_SKIP() << "no poppler-utils";
  char pattern[] = "/tmp/ozprinterpictureXXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  ui::PrinterDescription pdf;
  pdf.port = dir + "/out.pdf";
  pdf.dpi = 600;
  CPrinterDC dc(pdf);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(100, "Liberation Sans", &dc));
  LOGFONT lf{};
  font.GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -83);  // 10 points at 600 dpi
  CFont screenFont;
  screenFont.CreatePointFont(100, "Liberation Sans");
  screenFont.GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -13);

  const std::uint32_t pixels[4] = {0xFF0000, 0x0000FF, 0x00FF00, 0xFFFFFF};
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(2, 2, 1, 32, pixels));
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  CBitmap* old = memory.SelectObject(&bitmap);
  ASSERT_GT(dc.StartDoc("picture"), 0);
  ASSERT_GT(dc.StartPage(), 0);
  // 2 × 2 pixels over 600 × 600 dots: one inch square.
  EXPECT_TRUE(dc.StretchBlt(600, 600, 600, 600, &memory, 0, 0, 2, 2, SRCCOPY));
  ASSERT_GT(dc.EndPage(), 0);
  ASSERT_GT(dc.EndDoc(), 0);
  memory.SelectObject(old);
  const std::string list = OzToolOutputAndErrors("pdfimages -list " + pdf.port);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(list, m, std::regex(R"(\n\s*1\s+0\s+image\s+2\s+2\s+\S+\s+\d+\s+\d+\s+\S+\s+\S+\s+\d+\s+\d+\s+(\d+)\s+(\d+))")))
      << list;
  EXPECT_EQ(m[1], "2");  // 2 pixels per inch
  EXPECT_EQ(m[2], "2");
  std::filesystem::remove_all(dir);
}

}  // namespace printerpicture
