// The DIB export: PNG through the converter (checked with pngcheck and PIL),
// the bitmap file layout and JPEG (checked with djpeg).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/CFile.h"
#include "platform/testing/ToolOutput.h"
#include "platform/window/Clipboard.h"
#include "platform/window/GdiObjects.h"
#include "winframework/images/DibImages.h"
#include "winframework/images/DibPng.h"

namespace imagetest {

namespace fs = std::filesystem;

// python3 running one of the scripts kept beside the test data, whatever
// folder the tests are started from.
std::string PythonReference(const char* script) {
  // The quotes keep a folder with spaces as one shell argument, and the trailing space lets
  // callers append the script's arguments directly.
  return "/usr/bin/python3 '" + std::string(OZ_TEST_DATA_DIR) + "/../reference/" + script + "' ";
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A packed DIB in a fixed global block: header, masks, colour table, rows.
struct DibSpec {
  // A negative height makes a top-down DIB, as the bitmap format defines it; MakeDib uses its
  // absolute value for the sizes.
  long width = 3;
  long height = 2;
  int bits = 24;
  DWORD compression = BI_RGB;
  DWORD colours = 0;  // biClrUsed
  std::vector<DWORD> masks;
  std::vector<unsigned char> rle;  // the compressed rows, when run-length
  long xppm = 0, yppm = 0;
  DibSpec(long w = 3, long h = 2, int b = 24, DWORD c = BI_RGB, DWORD used = 0, std::vector<DWORD> m = {},
          long density = 0)
      : width(w), height(h), bits(b), compression(c), colours(used), masks(std::move(m)), xppm(density),
        yppm(density) {}
};

// Builds the block the export functions take. The fill callback is called once for each row in
// storage order, so with a positive height y 0 is the bottom row of the picture. The caller owns
// the block and releases it with GlobalFree.
HGLOBAL MakeDib(const DibSpec& spec, const std::function<void(unsigned char* row, long y)>& fill = {}) {
  // Without an explicit count, depths up to 8 bits get the full table, for example 256 entries at
  // 8 bits; deeper formats get none.
  const DWORD entries = spec.colours ? spec.colours : (spec.bits <= 8 ? (1u << spec.bits) : 0);
  const long height = spec.height < 0 ? -spec.height : spec.height;
  // Rows are padded to a multiple of four bytes: three pixels of 24 bits take 9 bytes and are
  // stored as 12.
  const DWORD rowSize = DIBRowSize(spec.width, spec.bits);
  const std::size_t image = spec.rle.empty() ? std::size_t(rowSize) * height : spec.rle.size();
  // For the default 3 by 2 picture of 24 bits this gives 40 + 2 * 12 = 64 bytes.
  const std::size_t size = 40 + spec.masks.size() * 4 + entries * 4 + image;
  // GPTR zeroes the block. The row padding, the header fields not set below and the channels a
  // fill leaves out rely on that.
  HGLOBAL block = GlobalAlloc(GPTR, size);
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
  header->biSize = 40;
  header->biWidth = spec.width;
  header->biHeight = spec.height;
  header->biPlanes = 1;
  header->biBitCount = static_cast<WORD>(spec.bits);
  header->biCompression = spec.compression;
  // Zero is allowed for uncompressed rows, whose size follows from the dimensions; run-length data
  // needs its real size.
  header->biSizeImage = spec.rle.empty() ? 0 : static_cast<DWORD>(spec.rle.size());
  header->biClrUsed = spec.colours;
  header->biXPelsPerMeter = spec.xppm;
  header->biYPelsPerMeter = spec.yppm;
  auto* p = reinterpret_cast<unsigned char*>(header + 1);
  for (DWORD mask : spec.masks) {
    std::memcpy(p, &mask, 4);
    p += 4;
  }
  // The products wrap at 256, but the factors are odd, so within a full table no value repeats in
  // a channel. Entry 1 is blue 13, green 91, red 42. The fourth byte stays zero.
  for (DWORD i = 0; i < entries; ++i, p += 4) {
    p[0] = static_cast<unsigned char>(i * 13);  // blue
    p[1] = static_cast<unsigned char>(i * 91);  // green
    p[2] = static_cast<unsigned char>(i * 37 + 5);  // red
  }
  if (!spec.rle.empty()) {
    std::memcpy(p, spec.rle.data(), spec.rle.size());
  } else {
    for (long y = 0; y < height; ++y)
      if (fill) fill(p + y * rowSize, y);
  }
  GlobalUnlock(block);
  return block;
}

class ImageExport : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/ozimagesXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { fs::remove_all(m_dir); }
  std::string Path(const std::string& name) const { return m_dir + "/" + name; }
  std::string m_dir;
};

// One layout to export, with the PNG chunks that must show up in the listing of pngcheck.
struct PngCase {
  const char* name;
  DibSpec spec;
  std::function<void(unsigned char*, long)> fill;
  std::vector<const char*> chunks;
};

// A pattern that differs in every pixel of each row, so a swapped row or
// channel shows.
void Pattern(unsigned char* row, long y, int bits, long width) {
  // The padding bytes are filled as well, so a writer that took them for pixels would produce a
  // picture that differs.
  const DWORD bytes = DIBRowSize(width, bits);
  for (DWORD i = 0; i < bytes; ++i) row[i] = static_cast<unsigned char>(i * 29 + y * 71 + 3);
}

TEST_F(ImageExport, PngOfEveryLayoutPassesPngcheckAndMatchesTheBmp) {
  if (!OzHaveTool("pngcheck")) GTEST_SKIP() << "pngcheck is not installed";
  const long w = 5;
  // Binds depth and width, because MakeDib passes its callback only the row and its number.
  auto fill = [](int bits, long width) {
    return [bits, width](unsigned char* row, long y) { Pattern(row, y, bits, width); };
  };
  // In the stream below, 2, 5 repeats index 5 twice and 0, 3 introduces three literal indexes,
  // followed by a zero that pads them to an even length. 0, 0 ends a row and 0, 1 ends the bitmap.
  DibSpec rle8;
  rle8.width = 5;
  rle8.bits = 8;
  rle8.compression = BI_RLE8;
  // Row 0: two pixels of 5, three absolute pixels; row 1: five of 7
  // (absolute runs are 3 pixels or more: 0, 2 is a move).
  rle8.rle = {2, 5, 0, 3, 1, 2, 3, 0, 0, 0, 5, 7, 0, 0, 0, 1};
  DibSpec rle4;
  rle4.width = 6;  // an even absolute run: PIL reads odd 4-bit runs a byte short
  rle4.bits = 4;
  rle4.compression = BI_RLE4;
  // Each pixel is half a byte. 2, 0x12 gives the pixels 1 and 2, and 0, 4 introduces the literal
  // pixels 3, 4, 5 and 6 in two bytes, which need no padding. 6, 0x56 alternates 5 and 6 for the
  // whole second row.
  rle4.rle = {2, 0x12, 0, 4, 0x34, 0x56, 0, 0, 6, 0x56, 0, 0, 0, 1};
  // Palette layouts must produce PLTE and 16-bit ones sBIT. Only the 24-bit case carries a
  // density, 3780 pixels per metre, and expects pHYs for it.
  std::vector<PngCase> cases = {
      {"1-bit", DibSpec{w, 3, 1}, fill(1, w), {"PLTE", "sRGB", "gAMA"}},
      {"4-bit", DibSpec{w, 3, 4}, fill(4, w), {"PLTE", "sRGB", "gAMA"}},
      {"8-bit", DibSpec{w, 3, 8}, fill(8, w), {"PLTE", "sRGB", "gAMA"}},
      {"555", DibSpec{w, 3, 16}, fill(16, w), {"sBIT", "sRGB", "gAMA"}},
      {"565", DibSpec{w, 3, 16, BI_BITFIELDS, 0, {0xF800, 0x7E0, 0x1F}}, fill(16, w), {"sBIT", "sRGB"}},
      {"24-bit", DibSpec{w, 3, 24, BI_RGB, 0, {}, 3780}, fill(24, w), {"pHYs", "sRGB", "gAMA"}},
      {"32-bit", DibSpec{w, 3, 32}, fill(32, w), {"sRGB", "gAMA"}},
      {"top-down 24-bit", DibSpec{w, -3, 24}, fill(24, w), {"sRGB"}},
      {"RLE8", rle8, {}, {"PLTE", "sRGB"}},
      {"RLE4", rle4, {}, {"PLTE", "sRGB"}},
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    HGLOBAL dib = MakeDib(c.spec, c.fill);
    const std::string png = Path("out.png"), bmp = Path("out.bmp");
    ASSERT_EQ(SaveDIBAsPNG(dib, png.c_str()), 1);
    // The same block is written as a bitmap file too, which serves as the reference the PNG pixels
    // are compared with.
    ASSERT_EQ(WriteDIB(bmp.c_str(), dib), 1);
    const std::string check = OzToolOutputAndErrors("pngcheck -v " + png);
    EXPECT_NE(check.find("No errors detected"), std::string::npos) << check;
    for (const char* chunk : c.chunks) EXPECT_NE(check.find(std::string("chunk ") + chunk), std::string::npos) << chunk;
    // Channels of 5 or 6 bits have to be widened to 8, where two programs may round differently by
    // one step.
    const std::string tolerance = c.spec.bits == 16 ? " 1" : "";
    const std::string compared = OzToolOutputAndErrors(PythonReference("png_matches_bmp.py") + png + " " + bmp + tolerance);
    EXPECT_EQ(compared.substr(0, 4), "same") << compared;
    GlobalFree(dib);
  }
}

TEST_F(ImageExport, PngSignificantBitsAndPaletteSizes) {
  if (!OzHaveTool("pngcheck")) GTEST_SKIP() << "pngcheck is not installed";
  // Only the first of the two pixels is set; the other stays black from the zeroed block. The
  // masks have 5, 6 and 5 bits, and those counts are what sBIT must report.
  HGLOBAL dib = MakeDib(DibSpec{2, 1, 16, BI_BITFIELDS, 0, {0xF800, 0x7E0, 0x1F}},
                        [](unsigned char* row, long) { row[0] = row[1] = 0xFF; });
  const std::string png = Path("565.png");
  ASSERT_EQ(SaveDIBAsPNG(dib, png.c_str()), 1);
  const std::string check = OzToolOutputAndErrors("pngcheck -vv " + png);
  EXPECT_NE(check.find("red = 5 = 0x05, green = 6 = 0x06, blue = 5 = 0x05"), std::string::npos) << check;
  // 0xFFFF is white.
  EXPECT_NE(OzToolOutputAndErrors(PythonReference("image_pixels.py") + png).find("255,255,255"), std::string::npos);
  GlobalFree(dib);

  // Only the indexes 0 and 1 are used, yet all 256 entries must be written, 3 bytes each, which
  // makes 768. The offset 0x42 is 66: 8 bytes of signature, 25 of IHDR, 13 of sRGB, 16 of gAMA and
  // the 4 length bytes of PLTE.
  dib = MakeDib(DibSpec{4, 2, 8}, [](unsigned char* row, long y) { std::memset(row, int(y), 4); });
  ASSERT_EQ(SaveDIBAsPNG(dib, png.c_str()), 1);
  EXPECT_NE(OzToolOutputAndErrors("pngcheck -v " + png).find("PLTE at offset 0x00042, length 768: 256 palette entries"), std::string::npos)
      << OzToolOutputAndErrors("pngcheck -v " + png);
  GlobalFree(dib);
}

TEST_F(ImageExport, PngWriterRefusesDamagedHeadersWithItsCodes) {
  // Each case spoils a sound header in one respect and names the code and message expected for it.
  struct Case {
    const char* name;
    std::function<void(BITMAPINFOHEADER&)> damage;
    int result;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"header size 20", [](BITMAPINFOHEADER& h) { h.biSize = 20; }, DibPng::InvalidBmp,
       "Unexpected BMP header size (20)"},
      {"2000000 wide", [](BITMAPINFOHEADER& h) { h.biWidth = 2000000, h.biHeight = 1; }, DibPng::InvalidBmp,
       "Unreasonable image dimensions (2000000x1)"},
      {"depth 7", [](BITMAPINFOHEADER& h) { h.biBitCount = 7; }, DibPng::Unsupported, "Unsupported bit depth (7)"},
      {"compression 9", [](BITMAPINFOHEADER& h) { h.biCompression = 9; }, DibPng::Unsupported,
       "Unsupported compression scheme"},
      {"rows past the block", [](BITMAPINFOHEADER& h) { h.biHeight = 400; }, DibPng::InvalidBmp, "Invalid BMP image"},
      {"colour count past the block", [](BITMAPINFOHEADER& h) { h.biClrUsed = 200; }, DibPng::InvalidBmp,
       "Invalid BMP image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The block has 64 bytes, 24 of them rows. A height of 400 would need 4800 bytes of rows and
    // 200 colours 800 bytes of table, so both reach past its end.
    HGLOBAL dib = MakeDib(DibSpec{3, 2, 24}, [](unsigned char* row, long) { std::memset(row, 9, 9); });
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    c.damage(*header);
    DibPng::WriteJob job;
    job.outputPath = Path("bad.png");
    job.header = header;
    // The size of the block is what lets the writer recognise rows or colours that lie beyond it.
    job.dibSize = GlobalSize(dib);
    EXPECT_EQ(DibPng::Write(job), c.result);
    EXPECT_EQ(job.message, c.message);
    // A refused picture must not leave an empty or partial file behind.
    EXPECT_FALSE(fs::exists(Path("bad.png")));
    // The simpler entry point reduces all these codes to 0.
    EXPECT_EQ(SaveDIBAsPNG(header, GlobalSize(dib), Path("bad.png").c_str()), 0);
    GlobalUnlock(dib);
    GlobalFree(dib);
  }
}

TEST_F(ImageExport, PngWriterReportsAMissingFolderAndCheckedRequests) {
  HGLOBAL dib = MakeDib(DibSpec{3, 2, 24}, [](unsigned char* row, long) { std::memset(row, 1, 9); });
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  DibPng::WriteJob job;
  job.outputPath = Path("missing/out.png");
  job.header = header;
  EXPECT_EQ(DibPng::Write(job), DibPng::WriteFailed);
  EXPECT_EQ(job.message, "Unable to write file");
  EXPECT_EQ(SaveDIBAsPNG(dib, Path("missing/out.png").c_str()), 0);

  // Starts non-empty so that the check after the successful write proves the message was cleared.
  char message[100] = "x";
  const std::string out = Path("r.png");
  // The first field is the size of the record, by which the callee recognises the layout it was
  // given. 35 does not fit, so the call is refused before a file is created; the real size is set
  // for the second attempt.
  DibPng::WriteRequest request{35, 0, out.c_str(), header, 0, nullptr, 0, nullptr, message};
  EXPECT_EQ(DibPng::WriteSimple(request), DibPng::IncompatibleVersion);
  EXPECT_FALSE(fs::exists(Path("r.png")));
  request.size = sizeof request;
  request.software = "ozmira";
  EXPECT_EQ(DibPng::WriteSimple(request), DibPng::Success);
  EXPECT_STREQ(message, "");
  // The keyword can be searched for in the raw bytes because a PNG text chunk stores it
  // uncompressed.
  EXPECT_NE(ReadFile(Path("r.png")).find("Software"), std::string::npos);
  GlobalUnlock(dib);
  GlobalFree(dib);
}

TEST_F(ImageExport, BmpOfThreeByTwoIs78BytesWithItsPixels) {
  // Bottom row (stored first) blue, green, red; top row white, black, grey.
  HGLOBAL dib = MakeDib(DibSpec{3, 2, 24}, [](unsigned char* row, long y) {
    // Pixels are stored blue, green, red, so 255, 0, 0 is blue.
    const unsigned char bottom[9] = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    const unsigned char top[9] = {255, 255, 255, 0, 0, 0, 128, 128, 128};
    std::memcpy(row, y == 0 ? bottom : top, 9);
  });
  const std::string path = Path("small.bmp");
  {
    // The inner block closes the file before it is read back below.
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    ASSERT_EQ(SaveDIB(dib, file), 1);
  }
  const std::string bytes = ReadFile(path);
  // 14 bytes of file header, 40 of info header and two rows of 12.
  ASSERT_EQ(bytes.size(), 78u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  std::uint32_t offset, image;
  std::memcpy(&offset, bytes.data() + 10, 4);
  // This is biSizeImage, 20 bytes into the info header. MakeDib left it 0, so the 24 was filled in
  // by SaveDIB.
  std::memcpy(&image, bytes.data() + 14 + 20, 4);
  EXPECT_EQ(offset, 54u);
  EXPECT_EQ(image, 24u);
  // The script prints the size and then the rows from the top, so the row stored last comes first
  // here.
  EXPECT_EQ(OzToolOutputAndErrors(PythonReference("image_pixels.py") + path),
            "3 2\n255,255,255 0,0,0 128,128,128\n0,0,255 0,255,0 255,0,0\n");
  GlobalFree(dib);

  // A core header is not written.
  HGLOBAL core = GlobalAlloc(GPTR, 12 + 8);
  static_cast<BITMAPCOREHEADER*>(GlobalLock(core))->bcSize = 12;
  CFile file(Path("core.bmp").c_str(), CFile::modeCreate | CFile::modeWrite);
  EXPECT_EQ(SaveDIB(core, file), 0);
  // Not even the file header may be written before the refusal.
  EXPECT_EQ(file.GetLength(), 0u);
  GlobalFree(core);
}

TEST_F(ImageExport, WriteDibOffsets) {
  HGLOBAL dib8 = MakeDib(DibSpec{4, 2, 8}, [](unsigned char* row, long) { std::memset(row, 2, 4); });
  HGLOBAL dib32 = MakeDib(DibSpec{4, 2, 32}, [](unsigned char* row, long) { std::memset(row, 2, 16); });
  // The pixels begin after 14 + 40 bytes, which is 54. At 8 bits the table of 256 entries of 4
  // bytes lies in between and makes it 1078.
  for (auto [dib, expected] : {std::pair<HGLOBAL, std::uint32_t>{dib8, 1078u}, {dib32, 54u}}) {
    ASSERT_EQ(WriteDIB(Path("w.bmp").c_str(), dib), 1);
    const std::string bytes = ReadFile(Path("w.bmp"));
    std::uint32_t offset, size;
    std::memcpy(&offset, bytes.data() + 10, 4);
    std::memcpy(&size, bytes.data() + 2, 4);
    EXPECT_EQ(offset, expected);
    // The size field of the file counts the block plus the file header of 14 bytes.
    EXPECT_EQ(size, GlobalSize(dib) + 14);
    GlobalFree(dib);
  }
  EXPECT_EQ(WriteDIB(Path("w.bmp").c_str(), nullptr), 0);
}

TEST_F(ImageExport, JpegAtQuality80DecodesTopRowFirst) {
  if (!OzHaveTool("djpeg")) GTEST_SKIP() << "djpeg is not installed";
  // 16 × 16: the top 8 rows red, the bottom 8 blue (blocks of 8 keep the
  // colours clean through the compression).
  DibSpec spec{16, 16, 24, BI_RGB, 0, {}, 3780};
  HGLOBAL dib = MakeDib(spec, [](unsigned char* row, long y) {
    for (int x = 0; x < 16; ++x) {
      row[x * 3 + 0] = y < 8 ? 255 : 0;  // blue in the bottom half (stored first)
      row[x * 3 + 2] = y < 8 ? 0 : 255;
    }
  });
  const std::string jpg = Path("out.jpg");
  ASSERT_EQ(SaveDIBAsJPEG(dib, jpg.c_str()), 1);
  const std::string bytes = ReadFile(jpg);
  // JFIF density: 3780 pixels per metre are 37 dots per centimetre.
  ASSERT_GT(bytes.size(), 18u);
  // In a JFIF header byte 13 is the density unit, where 2 means dots per centimetre, and the two
  // bytes after it hold the horizontal density with the high byte first. 3780 / 100 is 37.8, cut
  // to 37.
  EXPECT_EQ(bytes[13], 2);
  EXPECT_EQ((static_cast<unsigned char>(bytes[14]) << 8) | static_cast<unsigned char>(bytes[15]), 37);
  const std::string ppm = OzToolOutputAndErrors("djpeg -pnm " + jpg);
  ASSERT_EQ(ppm.substr(0, 10), "P6\n16 16\n2");
  // The pixels are the last 768 bytes of the output, so the length of the text header before them
  // does not matter.
  const std::size_t data = ppm.size() - 16 * 16 * 3;
  auto pixel = [&](int x, int y, int c) { return static_cast<unsigned char>(ppm[data + (y * 16 + x) * 3 + c]); };
  // The compression loses detail, so the samples are taken away from the border between the
  // colours and compared with limits instead of exact values.
  EXPECT_GT(pixel(4, 2, 0), 240);  // top red
  EXPECT_LT(pixel(4, 2, 2), 15);
  EXPECT_GT(pixel(4, 13, 2), 240);  // bottom blue
  EXPECT_LT(pixel(4, 13, 0), 15);
  EXPECT_EQ(SaveDIBAsJPEG(dib, Path("missing/out.jpg").c_str()), 0);
  GlobalFree(dib);
}

TEST_F(ImageExport, JpegSixteenBitChannelsScaleBy255Over31) {
  if (!OzHaveTool("djpeg")) GTEST_SKIP() << "djpeg is not installed";
  // Red bits 11111 and 10000 side by side in blocks of 8.
  HGLOBAL dib = MakeDib(DibSpec{16, 8, 16}, [](unsigned char* row, long) {
    for (int x = 0; x < 16; ++x) {
      // In the 555 layout red is the top five bits below the unused one: 0x7C00 is red 31 and
      // 0x4000 is red 16. The low byte is stored first.
      const unsigned word = x < 8 ? 0x7C00 : 0x4000;
      row[x * 2] = word & 0xFF;
      row[x * 2 + 1] = word >> 8;
    }
  });
  ASSERT_EQ(SaveDIBAsJPEG(dib, Path("16.jpg").c_str()), 1);
  const std::string ppm = OzToolOutputAndErrors("djpeg -pnm " + Path("16.jpg"));
  const std::size_t data = ppm.size() - 16 * 8 * 3;
  EXPECT_NEAR(static_cast<unsigned char>(ppm[data + (3 * 16 + 3) * 3]), 255, 3);
  // 16 * 255 / 31 is about 131.6. The sample is red at column 12 of row 3, well inside the
  // right-hand block.
  EXPECT_NEAR(static_cast<unsigned char>(ppm[data + (3 * 16 + 12) * 3]), 131, 3);
  GlobalFree(dib);
}

TEST_F(ImageExport, BitmapToDibRefusesBitFieldsAndReadsThePicture) {
  CBitmap bitmap;
  // The values read as 0xRRGGBB with the top row first, so the picture starts with red, green and
  // blue.
  const std::uint32_t pixels[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
  ASSERT_TRUE(bitmap.CreateBitmap(3, 2, 1, 32, pixels));
  EXPECT_EQ(DDBToDIB(bitmap, BI_BITFIELDS, nullptr), nullptr);
  HDIB dib = DDBToDIB(bitmap, BI_RGB, nullptr);
  ASSERT_NE(dib, nullptr);
  const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
  EXPECT_EQ(header->biWidth, 3);
  EXPECT_EQ(header->biHeight, 2);
  GlobalUnlock(dib);
  ASSERT_EQ(WriteDIB(Path("ddb.bmp").c_str(), dib), 1);
  EXPECT_EQ(OzToolOutputAndErrors(PythonReference("image_pixels.py") + Path("ddb.bmp")),
            "3 2\n255,0,0 0,255,0 0,0,255\n255,255,255 0,0,0 128,128,128\n");
  GlobalFree(dib);
}

// ---------------------------------------------------------------- reading PNG

// The files of tests/data/png, written byte by byte by
// reference/make_png_fixtures.py.
std::string PngFixture(const char* name) { return std::string(OZ_TEST_DATA_DIR) + "/png/" + name; }

// The bytes of DIB row y (storage order: the image's bottom row first).
std::vector<unsigned char> DibRow(const DibPng::ReadJob& job, long y, std::size_t bytes) {
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(job.dib);
  // Rows are found by their padded size, while the caller asks only for the bytes that carry
  // pixels.
  const std::size_t rowSize = DIBRowSize(header->biWidth, header->biBitCount);
  const unsigned char* row = job.pixels + static_cast<std::size_t>(y) * rowSize;
  return std::vector<unsigned char>(row, row + bytes);
}

using Bytes = std::vector<unsigned char>;

TEST_F(ImageExport, PngReaderLaysOutEveryColourTypeAsADib) {
  // Rows and table entries are given as stored, blue first. In the grey case 0x32, 0x10 are the
  // pixels 3, 2, 1, 0, two to a byte. The header size includes the table: four entries make 40 +
  // 16 = 56, three make 52. An empty topRow means that row is not compared.
  struct Case {
    const char* file;
    int bits, colourType, bitDepth, channels, entries;
    std::size_t headerSize;
    Bytes table;                 // the colour table, 4 bytes an entry
    Bytes bottomRow, topRow;     // DIB rows 0 and 1 (the top row last)
  };
  const Case cases[] = {
      // 2-bit grey widened to 4 bits with a grey ramp of four levels.
      {"grey2.png", 4, 0, 2, 1, 4, 56, {0, 0, 0, 0, 85, 85, 85, 0, 170, 170, 170, 0, 255, 255, 255, 0},
       {0x32, 0x10}, {0x01, 0x20}},
      {"palette8.png", 8, 3, 8, 1, 3, 52, {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}, {2, 0}, {0, 1}},
      {"rgb8.png", 24, 2, 8, 3, 0, 40, {}, {90, 80, 70, 128, 128, 128}, {30, 20, 10, 60, 50, 40}},
      // Alpha composited over the default background (255, 128, 0).
      {"rgba8.png", 24, 6, 8, 4, 0, 40, {}, {50, 100, 200, 0, 128, 255}, {}},
      // 16-bit channels keep their high bytes.
      {"rgb16.png", 24, 2, 16, 3, 0, 40, {}, {0x9A, 0x56, 0x12}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    DibPng::ReadJob job;
    job.inputPath = PngFixture(c.file);
    ASSERT_EQ(DibPng::Read(job), DibPng::Success) << job.message;
    EXPECT_EQ(job.message, "");
    ASSERT_NE(job.dib, nullptr);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(job.dib);
    EXPECT_EQ(header->biSize, 40u);
    EXPECT_GT(header->biHeight, 0) << "bottom-up";
    EXPECT_EQ(header->biPlanes, 1);
    EXPECT_EQ(header->biBitCount, c.bits);
    EXPECT_EQ(header->biCompression, DWORD{BI_RGB});
    EXPECT_EQ(header->biClrUsed, static_cast<DWORD>(c.entries));
    EXPECT_EQ(header->biSizeImage, job.pixelSize);
    EXPECT_EQ(job.pixelSize, DIBRowSize(header->biWidth, c.bits) * static_cast<std::size_t>(header->biHeight));
    EXPECT_EQ(job.headerSize, c.headerSize);
    EXPECT_EQ(job.dibSize, job.headerSize + job.pixelSize);
    EXPECT_EQ(job.pixels, job.dib + job.headerSize);
    EXPECT_EQ(job.details.colourType, c.colourType);
    EXPECT_EQ(job.details.bitDepth, c.bitDepth);
    EXPECT_EQ(job.details.channels, c.channels);
    // The details describe the file and not the DIB: rgb16.png has 3 * 16 = 48 bits per pixel,
    // while its DIB has 24.
    EXPECT_EQ(job.details.bitsPerPixel, c.channels * c.bitDepth);
    EXPECT_EQ(job.paletteEntries, c.entries);
    EXPECT_EQ(Bytes(job.dib + 40, job.dib + 40 + c.table.size()), c.table);
    EXPECT_EQ(DibRow(job, 0, c.bottomRow.size()), c.bottomRow);
    if (!c.topRow.empty()) {
      EXPECT_EQ(DibRow(job, 1, c.topRow.size()), c.topRow);
    }
  }
}

TEST_F(ImageExport, PngReaderReportsDensityGammaAndBackground) {
  DibPng::ReadJob grey;
  grey.inputPath = PngFixture("grey2.png");
  ASSERT_EQ(DibPng::Read(grey), DibPng::Success);
  // 2835 pixels per metre are 72 per inch; unit 1 is the metre.
  EXPECT_EQ(grey.details.densityX, 2835u);
  EXPECT_EQ(grey.details.densityY, 2835u);
  EXPECT_EQ(grey.details.densityUnit, 1);
  EXPECT_EQ(reinterpret_cast<const BITMAPINFOHEADER*>(grey.dib)->biXPelsPerMeter, 2835);
  EXPECT_FALSE(grey.details.hasFileGamma);
  EXPECT_DOUBLE_EQ(grey.details.fileGamma, 0.45455) << "a file without gamma reads as sRGB's";

  DibPng::ReadJob srgb;
  srgb.inputPath = PngFixture("rgb16.png");
  ASSERT_EQ(DibPng::Read(srgb), DibPng::Success);
  EXPECT_TRUE(srgb.details.hasFileGamma);
  EXPECT_DOUBLE_EQ(srgb.details.fileGamma, 0.45455);
  EXPECT_EQ(srgb.details.densityX, 1u) << "no physical size: 1, 1, 0";
  EXPECT_EQ(srgb.details.densityUnit, 0);

  DibPng::ReadJob palette;
  palette.inputPath = PngFixture("palette8.png");
  ASSERT_EQ(DibPng::Read(palette), DibPng::Success);
  ASSERT_TRUE(palette.hasBackground);
  EXPECT_EQ(Bytes({palette.backgroundRed, palette.backgroundGreen, palette.backgroundBlue}), Bytes({0, 255, 0}));

  // Alpha over the file's background, over a colour of the caller's, or kept.
  struct Case {
    // The opaque left pixel is the same in all cases, and clearPixel is what the transparent one
    // beside it becomes. With both backgrounds enabled the file's white wins over the custom
    // colour. The custom 1, 2, 3 appears as 3, 2, 1 because blue is stored first.
    bool fileBackground, custom, keep;
    Bytes clearPixel;
  };
  for (const Case& c : {Case{true, true, false, {255, 255, 255}}, Case{false, true, false, {3, 2, 1}},
                        Case{false, false, true, {0, 0, 0, 0}}}) {
    DibPng::ReadJob job;
    job.inputPath = PngFixture("rgba8.png");
    job.useFileBackground = c.fileBackground;
    job.useCustomBackground = c.custom;
    job.customRed = 1, job.customGreen = 2, job.customBlue = 3;
    job.keepAlpha = c.keep;
    ASSERT_EQ(DibPng::Read(job), DibPng::Success);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(job.dib);
    const std::size_t pixel = c.keep ? 4 : 3;
    Bytes expected = c.keep ? Bytes{50, 100, 200, 255} : Bytes{50, 100, 200};
    expected.insert(expected.end(), c.clearPixel.begin(), c.clearPixel.end());
    EXPECT_EQ(DibRow(job, 0, pixel * 2), expected);
    if (c.keep) {
      EXPECT_EQ(header->biBitCount, 32);
      EXPECT_EQ(header->biCompression, DWORD{BI_BITFIELDS});
      // 40 bytes of header and three masks of 4 bytes. The masks cover red, green and blue only;
      // the alpha sits in the remaining top byte.
      EXPECT_EQ(job.headerSize, 52u);
      std::uint32_t masks[3];
      std::memcpy(masks, job.dib + 40, sizeof masks);
      EXPECT_EQ(masks[0], 0xFF0000u);
      EXPECT_EQ(masks[1], 0xFF00u);
      EXPECT_EQ(masks[2], 0xFFu);
    }
  }

  // Gamma correction for a screen gamma of 2.2 of a file of gamma 1.0:
  // 128 becomes 255 (128 / 255)^(1 / 2.2).
  DibPng::ReadJob corrected;
  corrected.inputPath = PngFixture("rgb8.png");
  corrected.gammaCorrection = true;
  ASSERT_EQ(DibPng::Read(corrected), DibPng::Success);
  EXPECT_DOUBLE_EQ(corrected.details.fileGamma, 1.0);
  const Bytes grey128 = DibRow(corrected, 0, 6);
  // Starts at 3 because the first three bytes belong to the left pixel; the grey one is the
  // second. 255 * (128 / 255)^(1 / 2.2) is about 186.
  for (std::size_t k = 3; k < 6; ++k) EXPECT_NEAR(grey128[k], 186, 1) << k;
}

TEST_F(ImageExport, PngReaderRefusesWhatItCannotReadWithItsCodes) {
  const std::string good = ReadFile(PngFixture("rgb8.png"));
  const std::string text = "not a picture at all, only words";
  struct Case {
    const char* name;
    std::string path;
    const std::string* memory;
    // Used only together with memory. The cut block passes 40 of the bytes of a good file, which
    // ends the data in the middle of the picture.
    long long size;
    int result;
    const char* message;
  };
  const Case cases[] = {
      {"nothing to read", "", nullptr, -1, DibPng::UnknownError, "Input filename not set"},
      {"missing file", Path("absent.png"), nullptr, -1, DibPng::ReadFailed, "Unable to read file"},
      {"cut block", "", &good, 40, DibPng::LibpngError, "[libpng] read error: unexpected end of file"},
      {"no PNG", "", &text, static_cast<long long>(text.size()), DibPng::LibpngError, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibPng::ReadJob job;
    job.inputPath = c.path;
    if (c.memory != nullptr) {
      job.memory = c.memory->data();
      job.memorySize = c.size;
    }
    EXPECT_EQ(DibPng::Read(job), c.result);
    // A failed read must leave no DIB for the caller to handle.
    EXPECT_EQ(job.dib, nullptr);
    // Without an expected message only the prefix is checked, which leaves the wording of libpng
    // itself open.
    if (c.message != nullptr)
      EXPECT_EQ(job.message, c.message);
    else
      EXPECT_EQ(job.message.rfind("[libpng] ", 0), 0u) << job.message;
  }
  // The whole block reads as the file does.
  DibPng::ReadJob whole;
  whole.memory = good.data();
  whole.memorySize = static_cast<long long>(good.size());
  ASSERT_EQ(DibPng::Read(whole), DibPng::Success);
  // The top row of the picture is DIB row 1, since the bottom row is stored first.
  EXPECT_EQ(DibRow(whole, 1, 3), Bytes({30, 20, 10}));
}

TEST_F(ImageExport, PngSimpleReadEntryChecksItsRecordAndHandsOverTheDib) {
  DibPng::ReadRequest request{};
  const std::string path = PngFixture("rgba8.png");
  request.inputPath = path.c_str();
  // Too small for any record the reader knows, so it is refused before the file is read.
  request.size = 8;
  EXPECT_EQ(DibPng::ReadSimple(request), DibPng::IncompatibleVersion);
  EXPECT_EQ(request.dib, nullptr);

  // A base record gets the DIB but none of the image details.
  request.size = static_cast<unsigned>(DibPng::kReadRequestBaseSize);
  // A marker value: with the base size the details lie outside the record the caller declared, so
  // the reader must leave them untouched.
  request.details.colourType = -5;
  request.flags = 2;  // the custom background
  request.red = 9, request.green = 8, request.blue = 7;
  ASSERT_EQ(DibPng::ReadSimple(request), DibPng::Success);
  ASSERT_NE(request.dib, nullptr);
  EXPECT_EQ(request.details.colourType, -5);
  EXPECT_EQ(request.pixels, request.dib + request.headerSize);
  // The second pixel is fully transparent and shows the custom colour, stored as blue 7, green 8,
  // red 9.
  EXPECT_EQ(Bytes(request.pixels + 3, request.pixels + 6), Bytes({7, 8, 9}));
  EXPECT_EQ(GlobalSize(request.dib), request.dibSize) << "global memory by default";
  // Released with the flags of the read, because they tell which kind of memory the DIB came from.
  DibPng::ReleaseSimple(request.dib, request.flags, nullptr);

  // Clears the released pointer, the flags and the colour before the record is used again, this
  // time with its full size so that the details are filled in.
  request = DibPng::ReadRequest{};
  request.size = sizeof request;
  request.inputPath = path.c_str();
  request.flags = 8 | 16;  // memory of the process heap, the alpha kept
  ASSERT_EQ(DibPng::ReadSimple(request), DibPng::Success);
  ASSERT_NE(request.dib, nullptr);
  EXPECT_EQ(reinterpret_cast<const BITMAPINFOHEADER*>(request.dib)->biBitCount, 32);
  EXPECT_EQ(request.details.colourType, 6);
  EXPECT_EQ(request.details.bitDepth, 8);
  EXPECT_EQ(request.details.bitsPerPixel, 32);
  EXPECT_EQ(request.details.interlace, 0);
  EXPECT_FALSE(request.details.hasFileGamma);
  EXPECT_FALSE(request.details.HasDensity());
  // Memory from a heap needs that heap to be freed, so the handle kept in the record is passed
  // along with the flags.
  DibPng::ReleaseSimple(request.dib, request.flags, request.heap);
}

}  // namespace imagetest
