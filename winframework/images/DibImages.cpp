/*
 * Makes, checks and saves device-independent bitmaps held as one global memory block: header,
 * optional colour masks and colour table, then the rows. The BMP and JPEG savers lock the block
 * and rely on DIBCheckedBitsOffset to prove that its parts fit before they read any pixels, while
 * the PNG saver hands header and size on to DibPng. Bitmaps come from DDBToDIB or from
 * CaptureWindowAsDIB, and the caller owns the returned block and frees it with GlobalFree. The
 * savers report 1 for success and 0 for failure.
 */
#include "winframework/images/DibImages.h"

#include <cairo.h>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/classlib/CFile.h"
#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/Clipboard.h"
#include "platform/window/GdiObjects.h"
#include "winframework/images/DibPng.h"

namespace {

const BITMAPINFOHEADER* Info(const void* dib) { return static_cast<const BITMAPINFOHEADER*>(dib); }
// Both header kinds start with their own size, so biSize can be read before the kind is known. The
// old core header has 12 bytes.
bool IsCore(const void* dib) { return Info(dib)->biSize == sizeof(BITMAPCOREHEADER); }
int BitCount(const void* dib) {
  return IsCore(dib) ? static_cast<const BITMAPCOREHEADER*>(dib)->bcBitCount : Info(dib)->biBitCount;
}

// Unlocks the block on every path out.
struct Locked {
  explicit Locked(HGLOBAL block) : block(block), data(block ? GlobalLock(block) : nullptr) {}
  ~Locked() {
    if (data) GlobalUnlock(block);
  }
  HGLOBAL block;
  void* data;
};

}  // namespace

DWORD DIBNumColors(const void* dib) {
  // A count in the header wins at every depth, so even a 24-bit bitmap can carry a colour table
  // that must be skipped to reach the rows.
  if (!IsCore(dib) && Info(dib)->biClrUsed != 0) return Info(dib)->biClrUsed;
  const int bits = BitCount(dib);
  return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
}

// Core headers use 3-byte table entries, later ones 4. A full 8-bit table is thus 768 or 1024
// bytes. Colour masks are not included.
DWORD DIBPaletteSize(const void* dib) { return DIBNumColors(dib) * (IsCore(dib) ? 3 : 4); }

DWORD DIBRowSize(long width, int bitCount) {
  // Rows are padded to whole 32-bit units. Five pixels of 24 bits are 120 bits; (120 + 31) / 32 =
  // 4 units, so 16 bytes. The product is formed in 64 bits so that a large width can't overflow
  // it.
  return static_cast<DWORD>(((static_cast<std::uint64_t>(width < 0 ? -width : width) * bitCount) + 31) / 32 * 4);
}

// Returns where the rows start, or 0 when header, table and image don't fit into size bytes. Zero
// can't be a real offset, because the header alone takes at least 12. An 8-bit bitmap with a
// 40-byte header and a full table gives 40 + 1024 = 1064.
std::size_t DIBCheckedBitsOffset(const void* dib, std::size_t size) {
  if (!dib || size < 4) return 0;
  const DWORD headerSize = Info(dib)->biSize;
  // Nothing past the size field is read until the block is known to hold the whole header.
  if (headerSize != 12 && (headerSize < 40 || size < headerSize)) return 0;
  if (size < headerSize) return 0;
  long width, height;
  int bits;
  DWORD compression = BI_RGB;
  if (headerSize == 12) {
    const auto* core = static_cast<const BITMAPCOREHEADER*>(dib);
    width = core->bcWidth;
    height = core->bcHeight;
    bits = core->bcBitCount;
  } else {
    width = Info(dib)->biWidth;
    // A negative height means that the rows are stored top to bottom; only its amount counts for
    // the size.
    height = Info(dib)->biHeight < 0 ? -static_cast<long>(Info(dib)->biHeight) : Info(dib)->biHeight;
    bits = Info(dib)->biBitCount;
    compression = Info(dib)->biCompression;
  }
  if (width <= 0 || height <= 0 || bits == 0 || bits > 32) return 0;
  const std::uint64_t colours = DIBNumColors(dib);
  if (colours > 65536) return 0;
  std::uint64_t offset = headerSize + colours * (headerSize == 12 ? 3 : 4);
  // With a 40-byte header the three 4-byte masks follow it as separate data; longer headers get no
  // addition here.
  if (compression == BI_BITFIELDS && headerSize == 40) offset += 12;
  std::uint64_t image = static_cast<std::uint64_t>(DIBRowSize(width, bits)) * static_cast<std::uint64_t>(height);
  // The length of run-length coded data doesn't follow from width and height, so the header's own
  // figure is used.
  if (compression == BI_RLE4 || compression == BI_RLE8) image = Info(dib)->biSizeImage;
  if (offset + image > size) return 0;
  return static_cast<std::size_t>(offset);
}

// Copies a device bitmap into a new block in two steps: GetDIBits without a buffer fills in the
// image size, then the grown block receives the rows. Returns null on failure, with the block
// freed.
HDIB DDBToDIB(CBitmap& bitmap, DWORD compression, CPalette* palette) {
  if (compression == BI_BITFIELDS || !bitmap.GetSafeHandle()) return nullptr;
  (void)palette;  // a true-colour screen needs no palette to read the bits
  BITMAP bm{};
  if (!bitmap.GetBitmap(&bm)) return nullptr;
  const int bits = bm.bmPlanes * bm.bmBitsPixel;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = bm.bmWidth;
  header.biHeight = bm.bmHeight;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bits);
  header.biCompression = compression;
  // Up to 8 bits the table has room for every index, such as 16 entries at 4 bits; deeper bitmaps
  // have none.
  const DWORD colours = bits <= 8 ? (1u << bits) : 0;
  const std::size_t table = colours * sizeof(RGBQUAD);
  CDC screenDc;
  screenDc.CreateCompatibleDC(nullptr);
  HDC screen = screenDc.GetSafeHdc();
  HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof header + table);
  HDIB result = nullptr;
  if (block) {
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(block));
    info->bmiHeader = header;
    GetDIBits(screen, static_cast<HBITMAP>(bitmap.GetSafeHandle()), 0, bm.bmHeight, nullptr, info, DIB_RGB_COLORS);
    std::size_t image = info->bmiHeader.biSizeImage;
    // If no size was reported, it is worked out from the row size, with half as much again for
    // compressed data, which can come out larger than the plain rows.
    if (image == 0) {
      image = static_cast<std::size_t>(DIBRowSize(bm.bmWidth, bits)) * bm.bmHeight;
      if (compression != BI_RGB) image = image * 3 / 2;
    }
    GlobalUnlock(block);
    HGLOBAL grown = GlobalReAlloc(block, sizeof header + table + image, GMEM_ZEROINIT);
    // A failed GlobalReAlloc leaves the old block valid, so block is replaced only on success and
    // the release below fits both cases.
    if (grown) {
      block = grown;
      info = static_cast<BITMAPINFO*>(GlobalLock(block));
      info->bmiHeader.biSizeImage = static_cast<DWORD>(image);
      const int lines = GetDIBits(screen, static_cast<HBITMAP>(bitmap.GetSafeHandle()), 0, bm.bmHeight,
                                  reinterpret_cast<BYTE*>(info) + sizeof header + table, info, DIB_RGB_COLORS);
      // info is an address inside the block and must not be used after this unlock.
      GlobalUnlock(block);
      if (lines > 0) result = block;
    }
    if (!result) GlobalFree(block);
  }
  return result;
}

int SaveDIB(HDIB dib, CFile& file) {
  if (!dib) return 0;
  Locked lock(dib);
  if (!lock.data) return 0;
  auto* header = static_cast<BITMAPINFOHEADER*>(lock.data);
  // Only the 40-byte header is accepted, which is why the mask bytes can be added below without
  // looking at the header size.
  if (header->biSize != sizeof(BITMAPINFOHEADER)) return 0;
  const std::size_t available = GlobalSize(dib);
  if (DIBCheckedBitsOffset(header, available) == 0) return 0;
  const DWORD table = DIBPaletteSize(header) + (header->biCompression == BI_BITFIELDS ? 12 : 0);
  DWORD image;
  if (header->biCompression == BI_RLE8 || header->biCompression == BI_RLE4) {
    image = header->biSizeImage;
  } else {
    const long height = header->biHeight < 0 ? -static_cast<long>(header->biHeight) : header->biHeight;
    image = DIBRowSize(header->biWidth, header->biBitCount) * static_cast<DWORD>(height);
    // Written into the caller's block too, so the saved header states the real image size even if
    // the field was 0.
    header->biSizeImage = image;
  }
  // Counts just the parts in use, so spare bytes at the end of the block stay out of the file. A
  // single 24-bit pixel needs 40 + 0 + 4 = 44 bytes, giving a file of 58 with the rows at 54.
  const DWORD dibBytes = header->biSize + table + image;
  unsigned char fileHeader[14] = {'B', 'M'};
  const DWORD fileSize = 14 + dibBytes, offset = 14 + header->biSize + table;
  std::memcpy(fileHeader + 2, &fileSize, 4);
  std::memcpy(fileHeader + 10, &offset, 4);
  file.Write(fileHeader, sizeof fileHeader);
  file.Write(header, dibBytes);
  return 1;
}

// Writes the block exactly as it is, up to its full GlobalSize, and leaves the header untouched.
// Unlike SaveDIB it also takes core headers.
int WriteDIB(const char* path, HGLOBAL dib) {
  if (!dib || !path) return 0;
  Locked lock(dib);
  const std::size_t size = GlobalSize(dib);
  const std::size_t offset = DIBCheckedBitsOffset(lock.data, size);
  if (!lock.data || offset == 0) return 0;
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return 0;
  unsigned char fileHeader[14] = {'B', 'M'};
  const DWORD fileSize = static_cast<DWORD>(size + 14), bitsOffset = static_cast<DWORD>(14 + offset);
  std::memcpy(fileHeader + 2, &fileSize, 4);
  std::memcpy(fileHeader + 10, &bitsOffset, 4);
  bool good = std::fwrite(fileHeader, 1, 14, out) == 14 && std::fwrite(lock.data, 1, size, out) == size;
  // fclose stands first so that the file is closed even after a failed write. It can fail itself
  // when buffered data is flushed, and an incomplete file is then removed.
  good = std::fclose(out) == 0 && good;
  if (!good) std::remove(path);
  return good ? 1 : 0;
}

namespace {

// manager must stay the first member: libjpeg only knows its address, and JpegFail casts that back
// to the whole structure to reach the jump buffer.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

// libjpeg's own handler ends the process; this one jumps back to the saver.
void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1); }

// One image row as red, green, blue bytes from a DIB row.
void ConvertRow(const unsigned char* in, unsigned char* out, long width, int bits, bool rgb565,
                const std::vector<unsigned char>& map) {
  // The step of out sits in the loop header so that the direct colour cases, which leave through
  // continue, advance it as well. Depths up to 8 bits break out of the switch and look their index
  // up in map.
  for (long x = 0; x < width; ++x, out += 3) {
    unsigned index = 0;
    switch (bits) {
      case 1:
        // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted right by 7 - 2 =
        // 5.
        index = (in[x / 8] >> (7 - x % 8)) & 1;
        break;
      case 4:
        index = (x & 1) ? (in[x / 2] & 15) : (in[x / 2] >> 4);
        break;
      case 8:
        index = in[x];
        break;
      case 16: {
        const unsigned word = in[x * 2] | (in[x * 2 + 1] << 8);
        // Green has 6 bits in the 565 layout and 5 in the 555 one. Scaling by the largest value
        // maps the full range, so the word 0x07E0 gives green 63 * 255 / 63 = 255.
        if (rgb565) {
          out[0] = static_cast<unsigned char>(((word >> 11) & 31) * 255 / 31);
          out[1] = static_cast<unsigned char>(((word >> 5) & 63) * 255 / 63);
        } else {
          out[0] = static_cast<unsigned char>(((word >> 10) & 31) * 255 / 31);
          out[1] = static_cast<unsigned char>(((word >> 5) & 31) * 255 / 31);
        }
        out[2] = static_cast<unsigned char>((word & 31) * 255 / 31);
        continue;
      }
      default: {
        const unsigned char* p = in + x * (bits / 8);
        // The DIB stores blue, green, red; the fourth byte of a 32-bit pixel is ignored.
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
        continue;
      }
    }
    if (index * 3 + 2 < map.size()) {
      std::memcpy(out, &map[index * 3], 3);
    } else {
      // An index beyond the colour table becomes black instead of reading past the end of map.
      out[0] = out[1] = out[2] = 0;
    }
  }
}

}  // namespace

// Feeds the bitmap to libjpeg one converted row at a time, so only a single RGB line is needed
// besides the source. Core headers, run-length data and unusual depths are refused before the file
// is opened, which leaves an existing file at path alone.
int SaveDIBAsJPEG(HDIB dib, const char* path) {
  if (!dib || !path) return 0;
  Locked lock(dib);
  const std::size_t offset = DIBCheckedBitsOffset(lock.data, GlobalSize(dib));
  if (!lock.data || offset == 0 || IsCore(lock.data)) return 0;
  const BITMAPINFOHEADER* header = Info(lock.data);
  const int bits = header->biBitCount;
  // Read after the error jump: kept in memory.
  volatile const bool rgb565 = header->biCompression == BI_BITFIELDS && bits == 16 &&
                      reinterpret_cast<const DWORD*>(header + 1)[0] == 0xF800;
  if ((header->biCompression != BI_RGB && header->biCompression != BI_BITFIELDS) ||
      (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return 0;
  volatile const long width = header->biWidth;
  volatile const long height = header->biHeight < 0 ? -static_cast<long>(header->biHeight) : header->biHeight;
  volatile const bool bottomUp = header->biHeight > 0;
  // The colour table starts behind the header and, where present, the separate masks.
  const unsigned char* table = static_cast<const unsigned char*>(lock.data) + header->biSize +
                               (header->biCompression == BI_BITFIELDS && header->biSize == 40 ? 12 : 0);
  std::vector<unsigned char> map;
  for (DWORD i = 0; bits <= 8 && i < DIBNumColors(header); ++i) {
    map.push_back(table[i * 4 + 2]);
    map.push_back(table[i * 4 + 1]);
    map.push_back(table[i * 4]);
  }
  const unsigned char* rows = static_cast<const unsigned char*>(lock.data) + offset;
  const DWORD rowSize = DIBRowSize(width, bits);
  // map and line are built before setjmp on purpose: a longjmp runs no destructors, so objects
  // that own memory must not be created in the part it can leave.
  std::vector<unsigned char> line(static_cast<std::size_t>(width) * 3);

  std::FILE* out = std::fopen(path, "wb");
  if (!out) return 0;
  jpeg_compress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFail;
  // Changed after setjmp and read after a possible jump, which gives a defined value only for a
  // volatile variable.
  volatile bool good = false;
  if (setjmp(error.back) == 0) {
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    if (header->biXPelsPerMeter > 0 && header->biYPelsPerMeter > 0) {
      // Unit 2 is dots per centimetre, hence the division of pixels per metre by 100: 3780 becomes
      // 37.
      info.density_unit = 2;
      info.X_density = static_cast<UINT16>(header->biXPelsPerMeter / 100);
      info.Y_density = static_cast<UINT16>(header->biYPelsPerMeter / 100);
    }
    jpeg_default_colorspace(&info);
    // These settings must follow jpeg_set_defaults, which would overwrite them, and come before
    // jpeg_start_compress, which uses them.
    info.optimize_coding = FALSE;
    jpeg_set_quality(&info, 80, FALSE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      const long y = static_cast<long>(info.next_scanline);
      // JPEG wants the top row first. In a bottom-up bitmap of height 100, output row 0 is
      // therefore stored row 99.
      const unsigned char* in = rows + static_cast<std::size_t>(bottomUp ? height - 1 - y : y) * rowSize;
      ConvertRow(in, line.data(), width, bits, rgb565, map);
      JSAMPROW row = line.data();
      jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    good = true;
  }
  // Reached both after success and after the error jump, so libjpeg's memory is released either
  // way.
  jpeg_destroy_compress(&info);
  // The stream is tested before fclose, because its error state can't be asked for afterwards.
  const bool closed = std::fflush(out) == 0 && !std::ferror(out);
  const bool written = std::fclose(out) == 0 && closed && good;
  if (!written) std::remove(path);
  return written ? 1 : 0;
}

int SaveDIBAsPNG(const BITMAPINFOHEADER* dib, std::size_t size, const char* path) {
  if (!dib || !path) return 0;
  DibPng::WriteJob job;
  job.outputPath = path;
  job.header = dib;
  job.dibSize = size;
  // Every DibPng result other than Success becomes 0, so the particular cause is lost to the
  // caller.
  return DibPng::Write(job) == DibPng::Success ? 1 : 0;
}

int SaveDIBAsPNG(HDIB dib, const char* path) {
  if (!dib) return 0;
  Locked lock(dib);
  if (!lock.data) return 0;
  // The block stays locked until the other overload has returned, since that one works on the raw
  // address.
  return SaveDIBAsPNG(Info(lock.data), GlobalSize(dib), path);
}

// Paints the window into a cairo picture and encodes that as a bottom-up 24-bit DIB. kind must be
// 1 or 2, but both give the same result.
HDIB CaptureWindowAsDIB(CWnd* window, int kind) {
  if (!window || !window->GetSafeHwnd() || (kind != 1 && kind != 2)) return nullptr;
  CRect client;
  window->GetClientRect(&client);
  // An empty client area counts as 1 x 1, so the header never gets a zero dimension.
  const long width = std::max(client.Width(), 1), height = std::max(client.Height(), 1);
  cairo_surface_t* picture = ui::PaintWindowPicture(*window);
  if (!picture) return nullptr;
  // The picture must match the client size exactly, since the block is measured from width and
  // height.
  if (cairo_image_surface_get_width(picture) != width || cairo_image_surface_get_height(picture) != height) {
    cairo_surface_destroy(picture);
    return nullptr;
  }
  const std::size_t image = static_cast<std::size_t>(DIBRowSize(width, 24)) * height;
  // GPTR clears the memory, so header fields not set below are 0, which for biCompression means
  // BI_RGB.
  HGLOBAL block = GlobalAlloc(GPTR, sizeof(BITMAPINFOHEADER) + image);
  if (!block) {
    cairo_surface_destroy(picture);
    return nullptr;
  }
  auto* info = static_cast<BITMAPINFO*>(GlobalLock(block));
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biWidth = width;
  info->bmiHeader.biHeight = height;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = 24;
  info->bmiHeader.biSizeImage = static_cast<DWORD>(image);
  const bool encoded = DibEncodeRows(picture, info, nullptr, reinterpret_cast<BYTE*>(info) + sizeof(BITMAPINFOHEADER),
                                     0, static_cast<UINT>(height));
  GlobalUnlock(block);
  cairo_surface_destroy(picture);
  if (!encoded) {
    GlobalFree(block);
    return nullptr;
  }
  return block;
}

int WriteWindowToDIB(const char* path, CWnd* window) {
  HDIB dib = CaptureWindowAsDIB(window, 1);
  if (!dib) return 0;
  WriteDIB(path, dib);
  // The captured block belongs to this function, and WriteDIB only reads it.
  GlobalFree(dib);
  return 1;
}
