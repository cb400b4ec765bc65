// The clipboard functions over ui::Clipboard and the global memory blocks
// they carry: text in both encodings, registered formats, bitmaps as DIBs
// of every depth read back byte for byte, and the calls made out of turn.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <cstring>
#include <string>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/Clipboard.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/UiContext.h"
#include "platform/window/headless/Driver.h"

namespace {

// Each test gets a fresh fixture: a driver, whose clipboard is memory, and two top-level windows
// that contend for it. The tests make global memory blocks with Block, hand them to
// SetClipboardData, and compare what GetClipboardData returns as whole byte vectors through Bytes.
// A block that was accepted belongs to the clipboard and is not freed here; a refused one is still
// the test's own.
class ClipboardTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(window.Create(nullptr, "owner", WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    ASSERT_TRUE(other.Create(nullptr, "other", WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
  }
  // Closes what a failed ASSERT may have left open when it ended the test early. After a test that
  // closed the clipboard itself the call just returns FALSE, so the result is ignored.
  void TearDown() override { CloseClipboard(); }

  // Returns a handle the caller owns until SetClipboardData accepts it. With GHND the block is
  // movable, so its bytes are reached through GlobalLock and not through the handle.
  HGLOBAL Block(const void* data, std::size_t size, UINT flags = GHND) {
    HGLOBAL h = GlobalAlloc(flags, size);
    void* p = GlobalLock(h);
    std::memcpy(p, data, size);
    GlobalUnlock(h);
    return h;
  }
  // The header of an uncompressed DIB.
  static BITMAPINFOHEADER DibHeader(LONG width, LONG height, WORD bits) {
    // The zeroed fields carry meaning: biClrUsed 0 stands for the full colour table of the depth,
    // 256 entries at 8 bits. Passing a negative height gives a top-down DIB.
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biCompression = BI_RGB;
    return h;
  }
  // Copies the whole block as GlobalSize reports it, terminators and row padding included, so the
  // result stays valid after the clipboard is emptied or closed.
  std::vector<BYTE> Bytes(HANDLE h) {
    const auto* p = static_cast<const BYTE*>(GlobalLock(h));
    std::vector<BYTE> out(p, p + GlobalSize(h));
    GlobalUnlock(h);
    return out;
  }

  // Declared before the windows so that it is constructed first and destroyed last; the windows
  // live entirely within the driver's lifetime.
  ui::test::Driver driver;
  CWnd window, other;
};

TEST_F(ClipboardTest, GlobalBlocksFixedAndMovable) {
  HGLOBAL fixed = GlobalAlloc(GPTR, 16);
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(GlobalLock(fixed), fixed) << "a fixed block's handle is its address";
  EXPECT_EQ(GlobalSize(fixed), 16u);
  const auto* zero = static_cast<const BYTE*>(fixed);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(zero[i], 0);
  GlobalUnlock(fixed);

  HGLOBAL movable = GlobalAlloc(GHND, 4);
  auto* p = static_cast<BYTE*>(GlobalLock(movable));
  ASSERT_NE(p, nullptr);
  // The handle of a movable block is not its address, so casting it to a pointer instead of
  // locking it would read the wrong memory.
  EXPECT_NE(static_cast<void*>(p), movable);
  std::memcpy(p, "abcd", 4);
  GlobalUnlock(movable);
  // GMEM_ZEROINIT clears just the added part: the four letters stay and bytes 4 to 7 become zero.
  HGLOBAL grown = GlobalReAlloc(movable, 8, GMEM_ZEROINIT);
  EXPECT_EQ(grown, movable) << "a movable block keeps its handle";
  EXPECT_EQ(Bytes(grown), (std::vector<BYTE>{'a', 'b', 'c', 'd', 0, 0, 0, 0}));
  // A fixed block's handle is its address, so growing it may yield another handle. From here on
  // fixedGrown is used and freed, and fixed is not touched again.
  HGLOBAL fixedGrown = GlobalReAlloc(fixed, 4096, GMEM_ZEROINIT);
  ASSERT_NE(fixedGrown, nullptr);
  EXPECT_EQ(GlobalSize(fixedGrown), 4096u);

  // GlobalFree returns null on success and the handle itself on failure, which is how the refusals
  // below are told apart.
  EXPECT_EQ(GlobalFree(grown), nullptr);
  EXPECT_EQ(GlobalFree(fixedGrown), nullptr);
  // A freed or made-up handle is refused, not freed twice.
  EXPECT_EQ(GlobalFree(grown), grown);
  // The address of a local variable serves as a handle that GlobalAlloc did not give out. Lock and
  // size report it as null and 0.
  int local = 0;
  EXPECT_EQ(GlobalFree(&local), &local);
  EXPECT_EQ(GlobalLock(&local), nullptr);
  EXPECT_EQ(GlobalSize(&local), 0u);
}

TEST_F(ClipboardTest, TextInBothEncodings) {
  ASSERT_TRUE(OpenClipboard(window));
  EXPECT_FALSE(OpenClipboard(other)) << "open by another window";
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), window.GetSafeHwnd());
  // The literal is split before the e because e is a hex digit and would otherwise be read as part
  // of the \x9F escape.
  const char text[] = "Gr\xC3\xBC\xC3\x9F" "e\r\n1\t2";
  // sizeof counts the terminator, so the block holds 13 bytes for 12 bytes of text.
  HGLOBAL block = Block(text, sizeof text);
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  std::string onClipboard;
  // Reads past the Win32 calls, straight from the clipboard they are built on. The text is held
  // there without its terminator.
  ASSERT_TRUE(ui::Context::Get().GetClipboard().GetData("Text", onClipboard));
  EXPECT_EQ(onClipboard, std::string(text));

  // The handle stays the clipboard's: it is locked and unlocked here but not freed.
  HANDLE back = GetClipboardData(CF_TEXT);
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(back)), text);
  GlobalUnlock(back);
  // The same text as UTF-16: G r ü ß e \r \n 1 \t 2 and the terminator.
  HANDLE wide = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(wide, nullptr);
  const std::vector<BYTE> units = Bytes(wide);
  // Ten characters and the terminator make 11 units, 22 bytes, low byte first. The two UTF-8 bytes
  // C3 BC become the single unit 00FC, stored as FC 00.
  const std::vector<BYTE> expected = {'G', 0, 'r', 0, 0xFC, 0, 0xDF, 0, 'e', 0, '\r', 0, '\n', 0,
                                      '1', 0, '\t', 0, '2', 0, 0, 0};
  EXPECT_EQ(units, expected);

  // UTF-16 in, with a pair of surrogates: UTF-8 out.
  ASSERT_TRUE(EmptyClipboard());
  // The units D83D and DE00 combine as 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, which is F0 9F 98
  // 80 in UTF-8. Converting each half alone would give two invalid sequences instead.
  const BYTE note[] = {'A', 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0};  // "A" U+1F600
  SetClipboardData(CF_UNICODETEXT, Block(note, sizeof note));
  HANDLE narrow = GetClipboardData(CF_TEXT);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(narrow)), "A\xF0\x9F\x98\x80");
  GlobalUnlock(narrow);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT)) << "asking needs no open clipboard";
}

TEST_F(ClipboardTest, RegisteredFormatsByName) {
  const UINT html = RegisterClipboardFormat("HTML Format");
  EXPECT_GE(html, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("HTML Format"), html);
  EXPECT_EQ(RegisterClipboardFormat("html format"), html) << "names compare without regard to case";
  const UINT csv = RegisterClipboardFormat("Csv");
  EXPECT_NE(csv, html);
  EXPECT_EQ(RegisterClipboardFormat(""), 0u);
  char name[32];
  // The result is the length without the terminator, 11 for this name. Below, a predefined format
  // such as CF_TEXT has no registered name and gives 0.
  EXPECT_EQ(GetClipboardFormatName(html, name, sizeof name), 11);
  EXPECT_STREQ(name, "HTML Format");
  EXPECT_EQ(GetClipboardFormatName(CF_TEXT, name, sizeof name), 0);

  ASSERT_TRUE(window.OpenClipboard());
  EmptyClipboard();
  const char fragment[] = "Version:0.9\r\n<table><tr><td>1</td></tr></table>";
  SetClipboardData(html, Block(fragment, sizeof fragment));
  // Zeros inside and at the end show that the data is not cut like text: stopping at the first
  // zero would leave one byte of the five.
  const BYTE raw[] = {1, 0, 2, 0, 0};
  SetClipboardData(csv, Block(raw, sizeof raw));
  std::string stored;
  ASSERT_TRUE(ui::Context::Get().GetClipboard().GetData("HTML Format", stored));
  EXPECT_EQ(stored, std::string(fragment)) << "text up to its terminator";
  EXPECT_EQ(Bytes(GetClipboardData(csv)), std::vector<BYTE>(raw, raw + sizeof raw)) << "other formats whole";
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(html))), fragment);
  CloseClipboard();
}

TEST_F(ClipboardTest, CallsOutOfTurnFail) {
  const char text[] = "x";
  // One block serves all the refused calls below. Had any of them taken it over, the GlobalFree at
  // the end would not succeed.
  HGLOBAL block = Block(text, sizeof text);
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr) << "not open";
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_FALSE(CloseClipboard());
  ASSERT_TRUE(OpenClipboard(window));
  EXPECT_EQ(SetClipboardData(0x7777, block), nullptr) << "a format that was never registered";
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
  // A DIB whose header names more bits than the block has is refused.
  const BITMAPINFOHEADER h = DibHeader(100, 100, 24);
  // The block holds the 40 header bytes alone, while 100 rows of 100 pixels at 24 bits need 300 *
  // 100 = 30000 bytes more.
  HGLOBAL shortDib = Block(&h, sizeof h);
  EXPECT_EQ(SetClipboardData(CF_DIB, shortDib), nullptr);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  // Refused blocks stay the caller's.
  EXPECT_EQ(GlobalFree(shortDib), nullptr);
  // A null result proves that the handle was still live, so the refused calls neither freed nor
  // kept the block.
  EXPECT_EQ(GlobalFree(block), nullptr);
}

// A DIB section of each depth, both row orders, its palette a CPalette:
// packed into a block with GetDIBits, put on as CF_DIB, read back the same
// bytes, and drawn from again to the same pixels.
TEST_F(ClipboardTest, DibSectionsOfEveryDepthRoundTripByteForByte) {
  struct Case {
    WORD bits;
    bool topDown;
  };
  const Case cases[] = {{1, false}, {1, true}, {4, false}, {4, true}, {8, false}, {8, true},
                        {16, false}, {16, true}, {24, false}, {24, true}, {32, false}, {32, true}};
  // A width of 11 leaves padding in the rows of every depth but 32 bits, as DIB rows end on 4
  // bytes: 33 bytes become 36 at 24 bits, 11 become 12 at 8 bits. The padding is therefore part of
  // the byte comparison.
  constexpr int W = 11, H = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + (c.topDown ? " top-down" : " bottom-up"));
    // 2, 16 or 256 table entries for the palette depths, 0 for the others, whose pixels hold their
    // colour directly.
    const int colors = c.bits <= 8 ? 1 << c.bits : 0;
    // Header and colour table in one buffer, as a packed DIB begins: 40 + 256 * 4 = 1064 bytes at
    // 8 bits, just 40 from 16 bits up.
    std::vector<BYTE> infoBytes(sizeof(BITMAPINFOHEADER) + colors * 4, 0);
    auto* info = reinterpret_cast<BITMAPINFO*>(infoBytes.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = W;
    info->bmiHeader.biHeight = c.topDown ? -H : H;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = c.bits;
    info->bmiHeader.biCompression = BI_RGB;
    CPalette palette;
    if (colors > 0) {
      std::vector<BYTE> lp(sizeof(LOGPALETTE) + colors * sizeof(PALETTEENTRY));
      auto* log = reinterpret_cast<LOGPALETTE*>(lp.data());
      log->palVersion = 0x300;
      log->palNumEntries = static_cast<WORD>(colors);
      // Red climbs from 0 to 255 over the table, in steps of 17 at 16 colours, so no two entries
      // are equal and a colour drawn below matches exactly one index.
      for (int i = 0; i < colors; ++i)
        log->palPalEntry[i] = {static_cast<BYTE>(i * 255 / (colors - 1)), static_cast<BYTE>((i * 5) & 0xFF), 40, 0};
      ASSERT_TRUE(palette.CreatePalette(log));
      for (int i = 0; i < colors; ++i) {
        PALETTEENTRY e;
        palette.GetPaletteEntries(i, 1, &e);
        // The DIB's table stores blue first while a PALETTEENTRY starts with red, so the channels
        // are set by hand rather than copied.
        info->bmiColors[i] = {e.peBlue, e.peGreen, e.peRed, 0};
      }
    }
    CBitmap section;
    // Will point at the section's own pixel memory, which lives as long as the section and is not
    // freed here.
    void* bits = nullptr;
    ASSERT_TRUE(section.CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits));
    // Something drawn on it, so the bits come from drawing, not by hand.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&section);
    dc.SelectPalette(&palette, FALSE);
    dc.RealizePalette();
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        // The first two products stay within a byte, at most 230 and 205. The third reaches 350
        // and is masked, giving 94.
        COLORREF colour = RGB(x * 23, y * 41, (x * y * 7) & 0xFF);
        if (colors > 0) {
          PALETTEENTRY e;
          // Uses exact palette colours, so each pixel has a matching entry. The index reaches 20
          // at most, which wraps at 2 and 16 colours and stays within the table at 256.
          palette.GetPaletteEntries((x + 2 * y) % colors, 1, &e);
          colour = RGB(e.peRed, e.peGreen, e.peBlue);
        } else if (c.bits == 16) {
          // A 16-bit BI_RGB pixel keeps five bits a channel, so the low three are cleared
          // beforehand: 23 becomes 16.
          colour = RGB((x * 23) & 0xF8, (y * 41) & 0xF8, (x * y * 7) & 0xF8);
        }
        dc.SetPixel(x, y, colour);
      }
    // Drawing may still be batched; it has to be finished before the memory behind bits is read
    // directly.
    GdiFlush();
    const DWORD image = DibRowBytes(W, c.bits) * H;

    // The packed DIB: header, colour table, bits.
    const std::size_t size = infoBytes.size() + image;
    HGLOBAL block = GlobalAlloc(GHND, size);
    auto* packed = static_cast<BYTE*>(GlobalLock(block));
    std::memcpy(packed, infoBytes.data(), infoBytes.size());
    // The header in the block tells GetDIBits the depth and, by the sign of its height, the row
    // order. The bits go after the colour table, and the return value is the number of rows
    // copied.
    ASSERT_EQ(GetDIBits(dc.GetSafeHdc(), section, 0, H, packed + infoBytes.size(),
                        reinterpret_cast<BITMAPINFO*>(packed), DIB_RGB_COLORS),
              H);
    EXPECT_EQ(std::memcmp(packed + infoBytes.size(), bits, image), 0) << "the section's bits";
    // Copied now because the block passes to the clipboard below and may not be used afterwards.
    const std::vector<BYTE> original(packed, packed + size);
    GlobalUnlock(block);

    ASSERT_TRUE(OpenClipboard(window));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_EQ(SetClipboardData(CF_DIB, block), block);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));

    // Reading through the second window shows that the data outlasts the session of the window
    // that put it there.
    ASSERT_TRUE(OpenClipboard(other));
    HANDLE back = GetClipboardData(CF_DIB);
    ASSERT_NE(back, nullptr);
    const std::vector<BYTE> read = Bytes(back);
    EXPECT_EQ(read, original);
    // And the read DIB draws the section's picture.
    CBitmap copy;
    // A 32-bit target holds the colours of every depth, so the pixels can be compared as plain RGB
    // values.
    copy.CreateBitmap(W, H, 1, 32, nullptr);
    const auto* readInfo = reinterpret_cast<const BITMAPINFO*>(read.data());
    // readInfo points into read, which must stay alive and unchanged during this call.
    // DibBitsOffset skips the header and the colour table to reach the pixels.
    ASSERT_EQ(SetDIBits(nullptr, copy, 0, H, read.data() + DibBitsOffset(readInfo->bmiHeader), readInfo,
                        DIB_RGB_COLORS),
              H);
    CDC check;
    check.CreateCompatibleDC(nullptr);
    check.SelectObject(&copy);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) ASSERT_EQ(check.GetPixel(x, y), dc.GetPixel(x, y)) << x << "," << y;
    ASSERT_TRUE(CloseClipboard());
    // Takes the section out of the device context before both are destroyed at the end of the
    // round.
    dc.SelectObject(old);
  }
}

TEST_F(ClipboardTest, BitmapGoesOnAsDib) {
  CBitmap bitmap;
  // Each value is 0xRRGGBB, top row first: red, green, blue, then three greys and blues that
  // differ in every byte, so swapped channels or rows would show.
  const std::uint32_t pixels[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x102030, 0x405060, 0x708090};
  ASSERT_TRUE(bitmap.CreateBitmap(3, 2, 1, 32, pixels));
  ASSERT_TRUE(OpenClipboard(window));
  EmptyClipboard();
  EXPECT_NE(SetClipboardData(CF_BITMAP, static_cast<HBITMAP>(bitmap)), nullptr);
  HANDLE dib = GetClipboardData(CF_DIB);
  ASSERT_NE(dib, nullptr);
  const std::vector<BYTE> bytes = Bytes(dib);
  BITMAPINFOHEADER h;
  std::memcpy(&h, bytes.data(), sizeof h);
  EXPECT_EQ(h.biWidth, 3);
  EXPECT_EQ(h.biHeight, 2) << "bottom up";
  EXPECT_EQ(h.biBitCount, 24);
  // Three pixels of 3 bytes are padded from 9 to 12 a row, so the block is 40 + 24 = 64 bytes.
  ASSERT_EQ(bytes.size(), 40u + 2 * 12u);
  // The first stored row is the bottom one: 0x102030 as B G R = 30 20 10.
  EXPECT_EQ(bytes[40], 0x30);
  EXPECT_EQ(bytes[41], 0x20);
  EXPECT_EQ(bytes[42], 0x10);
  // The second row starts after 9 bytes and 3 of padding: red as 00 00 FF.
  EXPECT_EQ(bytes[52], 0x00);
  EXPECT_EQ(bytes[54], 0xFF);
  EXPECT_TRUE(bitmap.GetSafeHandle() != nullptr) << "an owned bitmap stays its owner's";

  // A detached bitmap belongs to the clipboard: it is gone afterwards.
  CBitmap given;
  given.CreateBitmap(2, 2, 1, 32, pixels);
  const HBITMAP handle = given.Detach();
  EXPECT_EQ(given.GetSafeHandle(), nullptr);
  // Detached but still a live bitmap, so the null from the same lookup after SetClipboardData can
  // be laid to the handover.
  ASSERT_NE(CBitmap::FromHandle(handle), nullptr);
  EXPECT_EQ(SetClipboardData(CF_BITMAP, handle), handle);
  EXPECT_EQ(CBitmap::FromHandle(handle), nullptr);
  EXPECT_FALSE(::DeleteObject(handle));
  HANDLE dib2 = GetClipboardData(CF_DIB);
  BITMAPINFOHEADER h2;
  std::memcpy(&h2, GlobalLock(dib2), sizeof h2);
  GlobalUnlock(dib2);
  EXPECT_EQ(h2.biWidth, 2);
  CloseClipboard();
}

// Programs of the desktop take no DIB: a picture also goes on as a BMP file
// and as a PNG file of the same pixels, whether it came as a bitmap or as a
// DIB of either row order; a DIB of a depth PNG is not made from goes on as
// BMP alone.
TEST_F(ClipboardTest, APictureGoesOnAsBmpAndPngFilesBesideTheDib) {
  const UINT bmpFormat = RegisterClipboardFormat("image/bmp"), pngFormat = RegisterClipboardFormat("image/png");
  const std::uint32_t pixels[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x102030, 0x405060, 0x708090};
  // The DIB of the bitmap above in both row orders and at 32 bits.
  const auto dibOf = [&](int height, WORD bits) {
    const BITMAPINFOHEADER h = DibHeader(3, height, bits);
    // 12 bytes at both depths used here: 9 padded to 12 at 24 bits, 3 * 4 at 32.
    const std::size_t row = DibRowBytes(3, bits);
    std::vector<BYTE> dib(sizeof h + row * 2, 0);
    std::memcpy(dib.data(), &h, sizeof h);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        const std::uint32_t p = pixels[y * 3 + x];
        // A positive height stores the bottom row first, hence 1 - y. At 24 bits, pixel x 2 of the
        // top row lands at 40 + 12 * 1 + 2 * 3 = 58 bottom-up and at 46 top-down.
        BYTE* at = dib.data() + sizeof h + row * std::size_t(height < 0 ? y : 1 - y) + std::size_t(x) * (bits / 8);
        at[0] = BYTE(p), at[1] = BYTE(p >> 8), at[2] = BYTE(p >> 16);
      }
    return dib;
  };
  enum class Given { Bitmap, BottomUp, TopDown, Bits32 };
  for (const Given given : {Given::Bitmap, Given::BottomUp, Given::TopDown, Given::Bits32}) {
    SCOPED_TRACE(int(given));
    ASSERT_TRUE(OpenClipboard(window));
    // Clears the formats of the round before, so the files found below were made from this round's
    // picture.
    EmptyClipboard();
    CBitmap bitmap;
    if (given == Given::Bitmap) {
      ASSERT_TRUE(bitmap.CreateBitmap(3, 2, 1, 32, pixels));
      ASSERT_NE(SetClipboardData(CF_BITMAP, static_cast<HBITMAP>(bitmap)), nullptr);
    } else {
      const std::vector<BYTE> dib = dibOf(given == Given::TopDown ? -2 : 2, given == Given::Bits32 ? 32 : 24);
      ASSERT_NE(SetClipboardData(CF_DIB, Block(dib.data(), dib.size())), nullptr);
    }
    // Read back instead of reusing the input, because in the bitmap round the clipboard makes the
    // DIB itself.
    const std::vector<BYTE> dib = Bytes(GetClipboardData(CF_DIB));
    HANDLE bmp = GetClipboardData(bmpFormat);
    ASSERT_NE(bmp, nullptr);
    const std::vector<BYTE> file = Bytes(bmp);
    // A BMP file is a 14-byte file header followed by the DIB: 14 + 64 = 78 bytes in each of the
    // four rounds.
    ASSERT_EQ(file.size(), 14 + dib.size());
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    std::uint32_t fileSize = 0, bitsAt = 0;
    // memcpy because the size field sits at offset 2, which is not aligned for a 32-bit read.
    std::memcpy(&fileSize, file.data() + 2, 4);
    std::memcpy(&bitsAt, file.data() + 10, 4);
    EXPECT_EQ(fileSize, file.size());
    EXPECT_EQ(bitsAt, 14u + 40u);
    EXPECT_TRUE(std::equal(dib.begin(), dib.end(), file.begin() + 14));
    HANDLE png = GetClipboardData(pngFormat);
    ASSERT_NE(png, nullptr);
    const std::vector<BYTE> pngBytes = Bytes(png);
    cairo_surface_t* decoded = OvDecodePng(pngBytes.data(), pngBytes.size());
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(cairo_image_surface_get_width(decoded), 3);
    ASSERT_EQ(cairo_image_surface_get_height(decoded), 2);
    const unsigned char* data = cairo_image_surface_get_data(decoded);
    // Rows are stepped by cairo's own stride, which may be larger than the 12 bytes three pixels
    // take.
    const int stride = cairo_image_surface_get_stride(decoded);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        std::uint32_t p = 0;
        std::memcpy(&p, data + y * stride + x * 4, 4);
        // The top byte is masked off since it is alpha or unused, not colour. Cairo stores the top
        // row first, so y indexes pixels directly for either DIB row order.
        EXPECT_EQ(p & 0xFFFFFF, pixels[y * 3 + x]) << x << "," << y;
      }
    // The decoded surface is the caller's to release, once in each round.
    cairo_surface_destroy(decoded);
    CloseClipboard();
  }
  // A palette picture: BMP, no PNG.
  const BITMAPINFOHEADER h = DibHeader(4, 1, 8);
  // Header, a full table of 256 entries and one row of 4 pixels, which needs no padding: 40 + 1024
  // + 4 = 1068 bytes.
  std::vector<BYTE> paletted(sizeof h + 256 * 4 + 4, 0);
  std::memcpy(paletted.data(), &h, sizeof h);
  ASSERT_TRUE(OpenClipboard(window));
  EmptyClipboard();
  ASSERT_NE(SetClipboardData(CF_DIB, Block(paletted.data(), paletted.size())), nullptr);
  const std::vector<BYTE> file = Bytes(GetClipboardData(bmpFormat));
  ASSERT_EQ(file.size(), 14 + paletted.size());
  std::uint32_t bitsAt = 0;
  std::memcpy(&bitsAt, file.data() + 10, 4);
  // The pixel offset has to count the colour table: 14 + 40 + 1024 = 1078, against 54 for the
  // pictures without one.
  EXPECT_EQ(bitsAt, 14u + 40u + 256u * 4u);
  EXPECT_EQ(GetClipboardData(pngFormat), nullptr);
  // Emptied, none of them is left.
  EmptyClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(bmpFormat));
  EXPECT_FALSE(IsClipboardFormatAvailable(pngFormat));
  CloseClipboard();
}

}  // namespace
