/*
 * Converts packed DIBs to PNG files, and PNG files or in-memory PNG data to packed DIBs, through
 * libpng. Writing checks the header into a Layout, prepares the row pointers, and only then opens
 * the output and starts libpng. Reading decodes into a Decoded with rows top first, then allocates
 * one block and lays out header, masks, colour table and bottom-up rows in it. libpng errors leave
 * by a long jump that ends in a result code, with the text kept in the job's message. The job owns
 * a DIB it has read until TakeDib hands it over, and the Simple functions wrap jobs behind
 * size-checked request structures.
 */
#include "winframework/images/DibPng.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/window/Clipboard.h"
#include "platform/window/GdiObjects.h"

namespace DibPng {

// Returns string literals, so the caller neither frees nor keeps a copy of the text. Write and
// Finish use it only when no more specific message has been stored.
const char* ResultMessage(int result) {
  switch (result) {
    case Success:
      return "";
    case IncompatibleVersion:
      return "Incompatible library version";
    case NoMemory:
      return "Unable to allocate memory";
    case Unsupported:
      return "Invalid or unsupported image";
    case LibpngError:
      return "libpng reported an error";
    case InvalidBmp:
      return "Invalid BMP image";
    case InvalidPng:
      return "Invalid PNG image";
    case ReadFailed:
      return "Unable to read file";
    case WriteFailed:
      return "Unable to write file";
    default:
      return "Unknown error";
  }
}

namespace {

std::string Format(const char* format, long a, long b = 0) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// Assembles the value byte by byte, so it needs no alignment and does not depend on the host's
// byte order: 28 00 00 00 (hex) gives 40. The top byte is widened to unsigned first, because
// shifting it as an int could reach the sign bit.
std::uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The geometry of the DIB once its header has been read and checked.
struct Layout {
  long width = 0;
  // Positive once ReadLayout succeeds; the row order is carried by bottomUp alone.
  long height = 0;
  bool bottomUp = true;
  int bits = 0;
  std::uint32_t compression = 0;
  long xppm = 0, yppm = 0;
  std::size_t headerBytes = 0;
  // 4 bytes for blue, green, red and a filler; 3 for the core header, whose entries have no
  // filler.
  std::size_t entryBytes = 4;
  std::size_t colours = 0;
  std::size_t tableOffset = 0;  // header + masks
  std::size_t rowBytes = 0;
  // Has a meaning only for 16-bit images: true for 5-6-5 words, false for 5-5-5.
  bool rgb565 = false;
};

// Run-length rows decoded into one index per pixel, storage order. Data past
// the end of the block, or pixels outside the image, are dropped.
std::vector<unsigned char> DecodeRle(const unsigned char* data, std::size_t size, const Layout& l) {
  // Starts with every pixel at index 0, so pixels skipped by a delta, a short row or an early end
  // keep that index.
  std::vector<unsigned char> out(static_cast<std::size_t>(l.width) * l.height, 0);
  long x = 0, y = 0;
  std::size_t i = 0;
  auto put = [&](unsigned v) {
    // x advances even when the pixel is dropped, so a run that overshoots the row is consumed
    // without wrapping into the next one.
    if (x >= 0 && x < l.width && y >= 0 && y < l.height) out[static_cast<std::size_t>(y) * l.width + x] = v;
    ++x;
  };
  const bool four = l.bits == 4;
  while (i + 1 < size && y < l.height) {
    unsigned n = data[i], b = data[i + 1];
    i += 2;
    if (n > 0) {
      // Encoded run. With 4 bits the two nibbles of b alternate, high one first: n = 3 and b =
      // 0x5A give 5, 10, 5.
      for (unsigned k = 0; k < n; ++k) put(four ? ((k & 1) ? (b & 15) : (b >> 4)) : b);
    } else if (b == 0) {
      // A zero count makes the second byte an escape: 0 ends the row, 1 ends the picture, 2 moves
      // the position right and on by the next two bytes, and 3 or more announces that many literal
      // pixels.
      x = 0;
      ++y;
    } else if (b == 1) {
      break;
    } else if (b == 2) {
      if (i + 1 >= size) break;
      x += data[i];
      y += data[i + 1];
      i += 2;
    } else {
      // Literal pixels are padded to an even number of bytes. Five 4-bit pixels take (5 + 1) / 2 =
      // 3 bytes, and i then moves on by 4.
      const std::size_t bytes = four ? (b + 1) / 2 : b;
      if (i + bytes > size) break;
      for (unsigned k = 0; k < b; ++k) put(four ? ((k & 1) ? (data[i + k / 2] & 15) : (data[i + k / 2] >> 4)) : data[i + k]);
      i += bytes + (bytes & 1);
    }
  }
  return out;
}

// Reached through libpng's error pointer. It points at the job's message, so the text outlives
// both the libpng structures and the jump.
struct PngState {
  std::string* message;
};

// libpng requires that an error handler does not return, hence the jump to the setjmp in Write or
// Decode. The text is cut to fit the local buffer, and being non-empty it is kept in preference to
// the general message for the result.
void OnError(png_structp png, png_const_charp text) {
  auto* state = static_cast<PngState*>(png_get_error_ptr(png));
  char line[100];
  std::snprintf(line, sizeof line, "[libpng] %s", text ? text : "");
  *state->message = line;
  png_longjmp(png, 1);
}

// Replaces libpng's default handler, which would print warnings to stderr; a warning changes
// neither the result nor the message.
void OnWarning(png_structp, png_const_charp) {}

// Fills l from the header and proves the sizes against the block. A dibSize or pixelSize of 0
// means the caller gave none, and the matching checks are skipped. Several failures return only a
// code; Write then supplies the message.
int ReadLayout(WriteJob& job, Layout& l) {
  const auto* h = reinterpret_cast<const unsigned char*>(job.header);
  if (job.dibSize != 0 && job.dibSize < 4) return InvalidBmp;
  const std::uint32_t size = Le32(h);
  if (job.dibSize != 0 && job.dibSize < size) return InvalidBmp;
  if (size == 12) {
    const auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(job.header);
    l.width = core->bcWidth;
    l.height = core->bcHeight;
    l.bits = core->bcBitCount;
    // The core header has no fields for compression, resolution or colours used, so those keep the
    // Layout defaults.
    l.entryBytes = 3;
  } else if (size >= 40) {
    l.width = job.header->biWidth;
    l.height = job.header->biHeight;
    // A negative height marks rows stored top first; -20 becomes height 20 with bottomUp false.
    if (l.height < 0) {
      l.bottomUp = false;
      l.height = -static_cast<long>(l.height);
    }
    l.bits = job.header->biBitCount;
    l.compression = job.header->biCompression;
    l.xppm = job.header->biXPelsPerMeter;
    l.yppm = job.header->biYPelsPerMeter;
  } else {
    job.message = Format("Unexpected BMP header size (%d)", static_cast<long>(size));
    return InvalidBmp;
  }
  l.headerBytes = size;
  // Besides refusing empty images, these limits bound the products computed below from width and
  // height.
  if (l.width < 1 || l.width > 1000000 || l.height < 1 || l.height > 1000000) {
    job.message = Format("Unreasonable image dimensions (%dx%d)", l.width, l.height);
    return InvalidBmp;
  }
  switch (l.compression) {
    case BI_RGB:
      if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 16 && l.bits != 24 && l.bits != 32) {
        job.message = Format("Unsupported bit depth (%d)", l.bits);
        return Unsupported;
      }
      break;
    case BI_RLE8:
      // Run-length data is accepted only with its own depth and rows stored bottom up.
      if (l.bits != 8 || !l.bottomUp) return Unsupported;
      break;
    case BI_RLE4:
      if (l.bits != 4 || !l.bottomUp) return Unsupported;
      break;
    case BI_BITFIELDS:
      if (l.bits != 16 && l.bits != 32) return Unsupported;
      break;
    default:
      job.message = "Unsupported compression scheme";
      return Unsupported;
  }
  // Rounds the row up to whole 32-bit units. Ten pixels of 24 bits are 240 bits: (240 + 31) / 32 =
  // 8 units, or 32 bytes, of which 30 hold pixels.
  l.rowBytes = ((static_cast<std::size_t>(l.bits) * l.width + 31) / 32) * 4;
  // An explicit count wins at any depth, since even a true-colour DIB may carry a table that has
  // to be stepped over to reach the rows. Without one, 4 bits means 16 entries and 16 bits or more
  // means none.
  if (size >= 40 && job.header->biClrUsed != 0) {
    l.colours = job.header->biClrUsed;
  } else if (l.bits < 16) {
    l.colours = std::size_t(1) << l.bits;
  }
  // A PNG palette holds at most 256 entries; a larger count is a damaged header.
  if (l.colours > 256) return InvalidBmp;
  // Only the 40-byte header has its masks outside it, which puts the table at 52; a larger header
  // already counts them in its size.
  l.tableOffset = size + ((l.compression == BI_BITFIELDS && size == 40) ? 12 : 0);
  const std::size_t tableEnd = l.tableOffset + l.colours * l.entryBytes;
  const std::size_t image = l.rowBytes * static_cast<std::size_t>(l.height);
  // The length of run-length data does not follow from the dimensions, so it is left out of the
  // checks on the image size; DecodeRle stops at the size Write passes it.
  const bool rle = l.compression == BI_RLE8 || l.compression == BI_RLE4;
  if (job.dibSize != 0 && job.dibSize < tableEnd) return InvalidBmp;
  if (job.pixels) {
    if (job.pixelSize != 0 && !rle && job.pixelSize < image) return InvalidBmp;
  } else if (job.dibSize != 0 && !rle && job.dibSize < tableEnd + image) {
    return InvalidBmp;
  }
  if (l.compression == BI_BITFIELDS) {
    // The masks follow a 40-byte header; larger headers hold them at the same offset.
    if (job.dibSize != 0 && job.dibSize < 52) return InvalidBmp;
    // Only channel orders that the row conversion in Write can handle are accepted: 5-5-5 or 5-6-5
    // for 16 bits, and blue, green, red, then a fourth byte for 32 bits.
    const std::uint32_t red = Le32(h + 40), g = Le32(h + 44), b = Le32(h + 48);
    if (l.bits == 16) {
      if (red == 0x7C00 && g == 0x3E0 && b == 0x1F) {
        l.rgb565 = false;
      } else if (red == 0xF800 && g == 0x7E0 && b == 0x1F) {
        l.rgb565 = true;
      } else {
        return Unsupported;
      }
    } else if (red != 0xFF0000 || g != 0xFF00 || b != 0xFF) {
      return Unsupported;
    }
  }
  return Success;
}

}  // namespace

// Returns a result code and leaves the matching text in job.message. The DIB and any separate
// pixel block must stay valid until it returns, because some rows are handed to libpng without a
// copy.
int Write(WriteJob& job) {
  job.message.clear();
  int result = Success;
  if (job.outputPath.empty()) {
    job.message = "Output filename not set";
    return UnknownError;
  }
  if (!job.header) {
    job.message = "Input DIB not set";
    return UnknownError;
  }
  Layout l;
  result = ReadLayout(job, l);
  if (result != Success) {
    if (job.message.empty()) job.message = ResultMessage(result);
    return result;
  }
  const auto* base = reinterpret_cast<const unsigned char*>(job.header);
  const unsigned char* table = base + l.tableOffset;
  const unsigned char* bits =
      job.pixels ? static_cast<const unsigned char*>(job.pixels) : table + l.colours * l.entryBytes;
  // The fourth byte is written only when the job asks for it; otherwise a 32-bit DIB is reduced to
  // three channels below.
  const bool alpha = job.alpha && l.bits == 32;
  // Palette images keep their 1, 4 or 8 bits per index; all others get 8 bits per channel.
  const int depth = l.bits <= 8 ? l.bits : 8;
  const int colourType = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : (l.bits <= 8 ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB);

  // Every row is made ready before libpng runs, so nothing but libpng's own
  // structures lives across its error jump.
  std::vector<unsigned char> converted;
  std::vector<png_bytep> rows(static_cast<std::size_t>(l.height));
  const std::size_t h = static_cast<std::size_t>(l.height), w = static_cast<std::size_t>(l.width);
  // Maps a PNG row, counted from the top, to its place in the DIB: with 3 bottom-up rows, PNG row
  // 0 is stored row 2.
  auto storageRow = [&](std::size_t pngRow) { return l.bottomUp ? h - 1 - pngRow : pngRow; };
  if (l.compression == BI_RLE8 || l.compression == BI_RLE4) {
    // Starts from the size in the header and cuts it to what the caller said is there. Compression
    // is nonzero only for headers of 40 bytes or more, so the field exists. The subtraction cannot
    // wrap, as ReadLayout has checked that a known dibSize reaches the end of the table.
    std::size_t size = job.header->biSizeImage;
    if (job.pixels && job.pixelSize != 0 && job.pixelSize < size) size = job.pixelSize;
    const std::size_t before = static_cast<std::size_t>(bits - base);
    if (!job.pixels && job.dibSize != 0 && job.dibSize - before < size) size = job.dibSize - before;
    const std::vector<unsigned char> index = DecodeRle(bits, size, l);
    converted.assign(l.rowBytes * h, 0);
    for (std::size_t y = 0; y < h; ++y) {
      unsigned char* out = &converted[y * l.rowBytes];
      const unsigned char* in = &index[storageRow(y) * w];
      for (std::size_t x = 0; x < w; ++x) {
        if (l.bits == 8) {
          out[x] = in[x];
        } else {
          // Packs two indices per byte, left pixel in the high nibble: 5 then 10 gives 0x5A. The
          // OR relies on converted having been filled with zeros.
          out[x / 2] |= (x & 1) ? (in[x] & 15) : (in[x] << 4);
        }
      }
      rows[y] = out;
    }
  } else if (l.bits == 16 || (l.bits == 32 && !alpha)) {
    converted.resize(w * 3 * h);
    for (std::size_t y = 0; y < h; ++y) {
      const unsigned char* in = bits + storageRow(y) * l.rowBytes;
      unsigned char* out = &converted[y * w * 3];
      for (std::size_t x = 0; x < w; ++x, out += 3) {
        if (l.bits == 32) {
          // Copies blue, green and red and drops the fourth byte; the order is put right by
          // png_set_bgr.
          std::memcpy(out, in + x * 4, 3);
          continue;
        }
        const unsigned word = in[x * 2] | (in[x * 2 + 1] << 8);
        unsigned r, g, b = word & 31;
        if (l.rgb565) {
          r = (word >> 11) & 31;
          g = (word >> 5) & 63;
          // Repeating the top bits in the low ones stretches a channel over the full range:
          // six-bit 63 becomes 252 | 3 = 255, and five-bit 16 becomes 128 | 4 = 132. A plain shift
          // would leave white at 252 or 248.
          out[1] = static_cast<unsigned char>((g << 2) | (g >> 4));
        } else {
          r = (word >> 10) & 31;
          g = (word >> 5) & 31;
          out[1] = static_cast<unsigned char>((g << 3) | (g >> 2));
        }
        out[0] = static_cast<unsigned char>((b << 3) | (b >> 2));
        out[2] = static_cast<unsigned char>((r << 3) | (r >> 2));
      }
      rows[y] = &converted[y * w * 3];
    }
  } else {
    // Palette, 24-bit and alpha rows already have a layout libpng takes, so the pointers go
    // straight into the DIB. Row padding is harmless because libpng reads only the bytes the width
    // calls for.
    for (std::size_t y = 0; y < h; ++y) rows[y] = const_cast<unsigned char*>(bits + storageRow(y) * l.rowBytes);
  }
  std::vector<png_color> palette;
  // A palette image may not have more entries than its depth can index, so a 4-bit DIB with 200
  // colours passes on the first 16. For true colour the table becomes a suggested palette of up to
  // 256.
  const std::size_t paletteMax = colourType == PNG_COLOR_TYPE_PALETTE ? (std::size_t(1) << depth) : 256;
  for (std::size_t i = 0; i < l.colours && i < paletteMax; ++i) {
    const unsigned char* e = table + i * l.entryBytes;
    // DIB entries are stored blue first while png_color is red first, so the order is reversed
    // here; png_set_bgr affects pixels, not the palette.
    palette.push_back(png_color{e[2], e[1], e[0]});
  }

  // Opened only after the header and rows are ready, so a rejected DIB leaves a file already at
  // this path untouched.
  std::FILE* file = std::fopen(job.outputPath.c_str(), "wb");
  if (!file) {
    job.message = ResultMessage(WriteFailed);
    return WriteFailed;
  }
  PngState state{&job.message};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(png ? &png : nullptr, nullptr);
    std::fclose(file);
    std::remove(job.outputPath.c_str());
    job.message = ResultMessage(NoMemory);
    return NoMemory;
  }
  // Volatile because it is changed after setjmp and read after a possible jump back; an ordinary
  // local would have an indeterminate value then.
  volatile int outcome = Success;
  if (setjmp(png_jmpbuf(png))) {
    outcome = LibpngError;
  } else {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), depth, colourType,
                 job.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (job.gammaLabel) {
      // The narrow window around 1/2.2 catches values such as 0.45455. The sRGB mark is added only
      // for them, and the gamma value is written either way.
      if (job.fileGamma > 0.454539 && job.fileGamma < 0.454551) png_set_sRGB(png, info, PNG_sRGB_INTENT_RELATIVE);
      png_set_gAMA(png, info, job.fileGamma);
    }
    // Records that the 8-bit channels were widened from 5 or 6 bits, so a reader can recover the
    // original precision.
    if (l.bits == 16) {
      png_color_8 sig{};
      sig.red = 5;
      sig.green = l.rgb565 ? 6 : 5;
      sig.blue = 5;
      png_set_sBIT(png, info, &sig);
    }
    if (l.xppm > 0 && l.yppm > 0)
      png_set_pHYs(png, info, static_cast<png_uint_32>(l.xppm), static_cast<png_uint_32>(l.yppm), PNG_RESOLUTION_METER);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    // Has to follow png_write_info and precede the image. Rows above 8 bits are blue first,
    // whereas PNG stores red first.
    if (l.bits > 8) png_set_bgr(png);
    png_write_image(png, rows.data());
    // Set after png_write_info, so the text chunk is written by png_write_end, behind the image
    // data.
    if (!job.software.empty()) {
      png_text text{};
      text.compression = PNG_TEXT_COMPRESSION_NONE;
      text.key = const_cast<char*>("Software");
      text.text = const_cast<char*>(job.software.c_str());
      png_set_text(png, info, &text, 1);
    }
    png_write_end(png, info);
  }
  // Reached both normally and after a jump, so the libpng structures are freed once on either
  // path.
  png_destroy_write_struct(&png, &info);
  result = outcome;
  // The writer's own result counts: a disk that fills up fails the save.
  if (std::fflush(file) != 0 || std::ferror(file)) result = result == Success ? WriteFailed : result;
  // Closing may still report a failed write, so it can turn a success into WriteFailed, but it
  // does not replace an earlier error. Any failure then removes the partial file.
  if (std::fclose(file) != 0 && result == Success) result = WriteFailed;
  if (result != Success) std::remove(job.outputPath.c_str());
  if (job.message.empty()) job.message = ResultMessage(result);
  return result;
}

// ---------------------------------------------------------------- reading

void* AllocateGlobal(std::size_t bytes, void*) { return GlobalAlloc(GPTR, bytes); }
void ReleaseGlobal(void* block, void*) {
  if (block != nullptr) GlobalFree(block);
}
// Linux processes have one heap: the heap argument only says which pair.
void* AllocateFromHeap(std::size_t bytes, void*) { return std::calloc(1, bytes); }
void ReleaseToHeap(void* block, void*) { std::free(block); }

namespace {
void ReleaseDib(ReadJob& job);
}  // namespace

// Frees a DIB that was read and not taken; after TakeDib there is nothing left to free.
ReadJob::~ReadJob() { ReleaseDib(*this); }

// Passes ownership to the caller, who must free the block by the means matching the job's
// allocator. The job's pixels pointer is not cleared and still points into that block.
unsigned char* ReadJob::TakeDib() {
  unsigned char* taken = dib;
  dib = nullptr;
  return taken;
}

namespace {

struct MemorySource {
  const unsigned char* data;
  long long size;  // < 0: unknown
  std::size_t position;
};

void ReadMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  // A negative size turns the check off. Otherwise a request past the end raises a libpng error,
  // which jumps out before anything is copied.
  if (source->size >= 0 && source->position + length > static_cast<unsigned long long>(source->size))
    png_error(png, "read error: unexpected end of file");
  std::memcpy(out, source->data + source->position, length);
  source->position += length;
}

// A channel of a colour corrected for the screen; none when the product of
// the two gammas is within 0.05 of 1.
unsigned char Corrected(unsigned char c, double screenGamma, double fileGamma) {
  // A nonpositive product means no usable gamma and would break the division below. With a screen
  // gamma of 2.2, a file gamma of 0.45455 gives about 1 and leaves c alone, while a file gamma of
  // 1.0 turns 64 into 136.
  const double product = screenGamma * fileGamma;
  if (product <= 0 || std::fabs(product - 1.0) < 0.05) return c;
  return static_cast<unsigned char>(std::lround(255.0 * std::pow(c / 255.0, 1.0 / product)));
}

// What libpng read, before the DIB is laid out.
struct Decoded {
  png_uint_32 width = 0, height = 0;
  // These describe the file itself, taken before any transformation; a 16-bit image keeps depth 16
  // here although its rows arrive with 8 bits.
  int depth = 0, colourType = 0, interlace = 0, channels = 0;
  // Measured after the transformations, so it is the stride of image and not that of the file's
  // rows.
  std::size_t rowBytes = 0;
  std::vector<png_color> palette;
  std::vector<unsigned char> image;  // rows top first, as libpng gives them
  PngDetails details;
  png_color background{};
  bool hasBackground = false;
};

// Reads the PNG into decoded; the result code. Everything that lives across
// libpng's error jump is made before it.
int Decode(ReadJob& job, std::FILE* file, MemorySource* memory, Decoded& d) {
  PngState state{&job.message};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
    return NoMemory;
  }
  std::vector<png_bytep> rows;
  volatile int outcome = Success;
  if (setjmp(png_jmpbuf(png))) {
    outcome = LibpngError;
  } else {
    if (file != nullptr)
      png_init_io(png, file);
    else
      png_set_read_fn(png, memory, ReadMemory);
    png_read_info(png, info);
    png_get_IHDR(png, info, &d.width, &d.height, &d.depth, &d.colourType, &d.interlace, nullptr, nullptr);
    d.channels = png_get_channels(png, info);
    const int type = d.colourType;
    if (type != PNG_COLOR_TYPE_GRAY && type != PNG_COLOR_TYPE_GRAY_ALPHA && type != PNG_COLOR_TYPE_PALETTE &&
        type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_RGB_ALPHA) {
      outcome = InvalidPng;
    } else {
      int intent = 0;
      double gamma = 0;
      // The sRGB mark takes precedence over a stored gamma value and stands for a gamma of
      // 0.45455.
      if (png_get_sRGB(png, info, &intent)) {
        d.details.fileGamma = 0.45455;
        d.details.hasFileGamma = true;
      } else if (png_get_gAMA(png, info, &gamma)) {
        d.details.fileGamma = gamma;
        d.details.hasFileGamma = true;
      }
      png_colorp palette = nullptr;
      int entries = 0;
      if (type == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &palette, &entries))
        d.palette.assign(palette, palette + entries);
      png_color_16p background = nullptr;
      if (png_get_bKGD(png, info, &background)) {
        // Background samples use the file's depth, so 16-bit ones are reduced to their high byte.
        // Grey below 8 bits is scaled to 0..255 instead: at 2 bits, level 2 becomes 2 * 255 / 3 =
        // 170.
        const int shift = d.depth == 16 ? 8 : 0;
        if (type == PNG_COLOR_TYPE_PALETTE) {
          // An index outside the palette is ignored and the image counts as having no background.
          if (background->index < d.palette.size()) {
            d.background = d.palette[background->index];
            d.hasBackground = true;
          }
        } else if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) {
          const unsigned levels = d.depth >= 8 ? 255u : (1u << d.depth) - 1;
          const unsigned grey = d.depth >= 8 ? (background->gray >> shift) & 255 : background->gray * 255 / levels;
          d.background = png_color{static_cast<png_byte>(grey), static_cast<png_byte>(grey), static_cast<png_byte>(grey)};
          d.hasBackground = true;
        } else {
          d.background = png_color{static_cast<png_byte>(background->red >> shift),
                                   static_cast<png_byte>(background->green >> shift),
                                   static_cast<png_byte>(background->blue >> shift)};
          d.hasBackground = true;
        }
      }
      png_uint_32 x = 0, y = 0;
      int unit = 0;
      if (png_get_pHYs(png, info, &x, &y, &unit)) {
        d.details.densityX = x;
        d.details.densityY = y;
        d.details.densityUnit = unit;
      }
      // The transformations must be requested before png_read_update_info, which makes the row
      // size below include them. Afterwards indexed and grey rows have one byte per pixel, RGB
      // three and both alpha types four, as Read expects.
      if (d.depth == 16) png_set_strip_16(png);
      if (d.depth < 8) png_set_packing(png);  // one byte per pixel, packed again into the DIB
      if (type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
      if (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA || type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_bgr(png);
        // Only direct-colour pixels are corrected by libpng. Palette and grey images keep their
        // indices, and Read corrects their colour table instead, so no pixel is corrected twice.
        const double product = job.screenGamma * d.details.fileGamma;
        if (job.gammaCorrection && product > 0 && std::fabs(product - 1.0) >= 0.05)
          png_set_gamma(png, job.screenGamma, d.details.fileGamma);
      }
      if (d.interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
      png_read_update_info(png, info);
      d.rowBytes = png_get_rowbytes(png, info);
      d.image.resize(d.rowBytes * d.height);
      rows.resize(d.height);
      // Pointers into image are taken only after its resize, since a later one could move the
      // storage.
      for (png_uint_32 r = 0; r < d.height; ++r) rows[r] = &d.image[r * d.rowBytes];
      png_read_image(png, rows.data());
      png_read_end(png, nullptr);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return outcome;
}

}  // namespace

namespace {

void ReleaseDib(ReadJob& job) {
  // Clears the pointer after releasing, so a second call does nothing. Without an allocator the
  // block came from calloc in Read and goes back through free.
  if (job.dib == nullptr) return;
  if (job.release != nullptr)
    job.release(job.dib, job.allocationUser);
  else if (job.allocate == nullptr)
    std::free(job.dib);
  job.dib = nullptr;
}

int Finish(ReadJob& job, int result) {
  if (job.message.empty()) job.message = ResultMessage(result);
  return result;
}

}  // namespace

// A job may be read again: the previous DIB is released first, and pointers into it become
// invalid. A path takes precedence over a memory block. On failure the job holds no DIB and its
// sizes are 0.
int Read(ReadJob& job) {
  job.message.clear();
  ReleaseDib(job);
  job.dibSize = job.headerSize = job.pixelSize = 0;
  job.pixels = nullptr;
  if (job.inputPath.empty() && job.memory == nullptr) {
    job.message = "Input filename not set";
    return UnknownError;
  }
  Decoded d;
  int result = Success;
  if (!job.inputPath.empty()) {
    std::FILE* file = std::fopen(job.inputPath.c_str(), "rb");
    if (file == nullptr) return Finish(job, ReadFailed);
    result = Decode(job, file, nullptr, d);
    std::fclose(file);
  } else {
    MemorySource memory{static_cast<const unsigned char*>(job.memory), job.memorySize, 0};
    result = Decode(job, nullptr, &memory, d);
  }
  if (result != Success) return Finish(job, result);

  // The details report the file and not the DIB: a 16-bit RGB image shows 3 * 16 = 48 bits per
  // pixel while its DIB has 24.
  job.details = d.details;
  job.details.colourType = d.colourType;
  job.details.bitDepth = d.depth;
  job.details.channels = d.channels;
  job.details.bitsPerPixel = d.channels * d.depth;
  job.details.interlace = d.interlace;
  job.hasBackground = d.hasBackground;
  job.backgroundRed = d.background.red;
  job.backgroundGreen = d.background.green;
  job.backgroundBlue = d.background.blue;

  const bool correct = job.gammaCorrection;
  // Serves the colour table and the background, which libpng's own correction in Decode does not
  // cover.
  auto correct3 = [&](png_color c) {
    if (!correct) return c;
    const double gamma = d.details.fileGamma;
    return png_color{Corrected(c.red, job.screenGamma, gamma), Corrected(c.green, job.screenGamma, gamma),
                     Corrected(c.blue, job.screenGamma, gamma)};
  };
  // The DIB's layout: palette images and grey images of up to 8 bits (2
  // bits widened to 4) index a colour table; RGB is 24 bits; RGBA is 32
  // bits with masks when the alpha is kept, else 24 bits composited.
  const bool indexed = d.colourType == PNG_COLOR_TYPE_PALETTE || d.colourType == PNG_COLOR_TYPE_GRAY;
  const bool alphaImage = d.colourType == PNG_COLOR_TYPE_RGB_ALPHA || d.colourType == PNG_COLOR_TYPE_GRAY_ALPHA;
  const bool keepAlpha = alphaImage && job.keepAlpha;
  // Matches the stripping done in Decode, where 16-bit samples have been cut to 8.
  const int sourceDepth = d.depth == 16 ? 8 : d.depth;
  const int bits = indexed ? (sourceDepth == 2 ? 4 : sourceDepth) : keepAlpha ? 32 : 24;
  std::vector<png_color> table;
  if (d.colourType == PNG_COLOR_TYPE_PALETTE) {
    table = d.palette;
  } else if (d.colourType == PNG_COLOR_TYPE_GRAY) {
    const unsigned levels = 1u << sourceDepth;
    for (unsigned i = 0; i < levels; ++i) {
      // Spreads the grey levels evenly from black to white; 2 bits give 0, 85, 170 and 255. Such
      // an image is stored with 4-bit indices but keeps a table of four entries.
      const auto level = static_cast<png_byte>(i * 255 / (levels - 1));
      table.push_back(png_color{level, level, level});
    }
  }
  for (png_color& c : table) c = correct3(c);
  // Used for compositing unless replaced: the file's own background comes first when wanted and
  // present, then the custom colour, and this fixed one is the last resort.
  png_color background{255, 128, 0};
  if (job.useFileBackground && d.hasBackground)
    background = d.background;
  else if (job.useCustomBackground)
    background = png_color{job.customRed, job.customGreen, job.customBlue};
  background = correct3(background);

  const std::size_t w = d.width, h = d.height;
  const std::size_t rowSize = (static_cast<std::size_t>(bits) * w + 31) / 32 * 4;
  // The 52 bytes are the 40-byte header plus three 4-byte masks.
  const std::size_t headerBytes = keepAlpha ? 52 : 40;
  job.paletteEntries = static_cast<int>(table.size());
  job.headerSize = headerBytes + table.size() * 4;
  job.pixelSize = rowSize * h;
  job.dibSize = job.headerSize + job.pixelSize;
  // The block must arrive zeroed, as the allocators in this file provide: 1-bit and 4-bit pixels
  // are ORed in, and row padding, filler bytes and some header fields are never written.
  unsigned char* dib = job.allocate != nullptr ? static_cast<unsigned char*>(job.allocate(job.dibSize, job.allocationUser))
                                               : static_cast<unsigned char*>(std::calloc(1, job.dibSize));
  if (dib == nullptr) {
    job.dibSize = job.headerSize = job.pixelSize = 0;
    return Finish(job, NoMemory);
  }
  job.dib = dib;
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib);
  // Stays 40 even with masks, which then follow the header as separate data; ReadLayout finds them
  // at the same place.
  header->biSize = 40;
  header->biWidth = static_cast<LONG>(w);
  header->biHeight = static_cast<LONG>(h);
  header->biPlanes = 1;
  header->biBitCount = static_cast<WORD>(bits);
  header->biCompression = keepAlpha ? BI_BITFIELDS : BI_RGB;
  header->biSizeImage = static_cast<DWORD>(job.pixelSize);
  // DIB resolution is in pixels per metre, so a density without that unit, which is only an aspect
  // ratio, is left out.
  if (d.details.densityUnit == PNG_RESOLUTION_METER) {
    header->biXPelsPerMeter = static_cast<LONG>(d.details.densityX);
    header->biYPelsPerMeter = static_cast<LONG>(d.details.densityY);
  }
  header->biClrUsed = static_cast<DWORD>(table.size());
  if (keepAlpha) {
    const std::uint32_t masks[3] = {0xFF0000, 0xFF00, 0xFF};
    std::memcpy(dib + 40, masks, sizeof masks);
  }
  unsigned char* entry = dib + headerBytes;
  for (const png_color& c : table) {
    entry[0] = c.blue;
    entry[1] = c.green;
    entry[2] = c.red;
    entry += 4;
  }
  job.pixels = dib + job.headerSize;
  for (std::size_t y = 0; y < h; ++y) {
    const unsigned char* in = &d.image[y * d.rowBytes];
    unsigned char* out = job.pixels + (h - 1 - y) * rowSize;  // bottom-up
    for (std::size_t x = 0; x < w; ++x) {
      if (indexed) {
        // The source has one index per byte, which is packed again with the leftmost pixel in the
        // highest bits: at 1 bit, pixel 0 goes to bit 7 and pixel 7 to bit 0.
        const unsigned index = in[x];
        if (bits == 8)
          out[x] = static_cast<unsigned char>(index);
        else if (bits == 4)
          out[x / 2] |= static_cast<unsigned char>((x & 1) ? (index & 15) : (index << 4));
        else
          out[x / 8] |= static_cast<unsigned char>((index & 1) << (7 - x % 8));
      } else if (!alphaImage) {
        std::memcpy(out + x * 3, in + x * 3, 3);
      } else if (keepAlpha) {
        std::memcpy(out + x * 4, in + x * 4, 4);
      } else {
        // Blends each channel over the background in blue, green, red order, with 127 added to
        // round. Alpha 255 gives the pixel unchanged and 0 the background; value 200 at alpha 128
        // over 0 gives 25727 / 255 = 100.
        const unsigned char* p = in + x * 4;
        const unsigned a = p[3];
        const unsigned char under[3] = {background.blue, background.green, background.red};
        for (int k = 0; k < 3; ++k)
          out[x * 3 + k] = static_cast<unsigned char>((p[k] * a + under[k] * (255 - a) + 127) / 255);
      }
    }
  }
  return Finish(job, Success);
}

// Maps the flag bits to a ReadJob: 1 prefers the file's background, 2 sets a custom one, 4
// corrects for a screen gamma of 2.2, 8 selects the heap allocator and 16 keeps alpha. Only the
// result code is reported; the job's message is dropped.
int ReadSimple(ReadRequest& request) {
  if (request.size < kReadRequestBaseSize) return IncompatibleVersion;
  ReadJob job;
  if (request.inputPath != nullptr) job.inputPath = request.inputPath;
  job.useFileBackground = (request.flags & 1) != 0;
  if (request.flags & 2) {
    job.useCustomBackground = true;
    job.customRed = request.red;
    job.customGreen = request.green;
    job.customBlue = request.blue;
  }
  if (request.flags & 4) {
    job.gammaCorrection = true;
    job.screenGamma = 2.2;
  }
  if (request.flags & 8) {
    job.allocate = AllocateFromHeap;
    job.release = ReleaseToHeap;
    job.allocationUser = request.heap;
  } else {
    job.allocate = AllocateGlobal;
    job.release = ReleaseGlobal;
  }
  job.keepAlpha = (request.flags & 16) != 0;
  const int result = Read(job);
  request.dibSize = job.dibSize;
  request.pixels = job.pixels;
  request.pixelSize = job.pixelSize;
  request.headerSize = job.headerSize;
  request.paletteEntries = job.paletteEntries;
  // Must be taken before job goes out of scope, or its destructor would free the block that
  // request.pixels points into. After a failed read this is null.
  request.dib = job.TakeDib();
  // A caller with the shorter base structure has no room for the details, so they are copied only
  // when its declared size covers them.
  if (request.size >= sizeof(ReadRequest)) request.details = job.details;
  return result;
}

// Needs the same flags as the ReadSimple call that made the block, since bit 8 decides which
// release function matches.
void ReleaseSimple(unsigned char* dib, unsigned flags, void* heap) {
  if (flags & 8)
    ReleaseToHeap(dib, heap);
  else
    ReleaseGlobal(dib, nullptr);
}


// Unlike ReadSimple it demands the exact structure size. Flag 1 asks for interlacing, 2 leaves out
// the gamma label and 16 writes the alpha channel.
int WriteSimple(const WriteRequest& request) {
  if (request.size != sizeof(WriteRequest)) return IncompatibleVersion;
  WriteJob job;
  if (request.outputPath) job.outputPath = request.outputPath;
  job.header = request.header;
  job.dibSize = request.dibSize;
  job.pixels = request.pixels;
  job.pixelSize = request.pixelSize;
  job.interlace = (request.flags & 1) != 0;
  if (request.flags & 2) {
    job.gammaLabel = false;
    job.fileGamma = 0;
  }
  job.alpha = (request.flags & 16) != 0;
  if (request.software) job.software = request.software;
  const int result = Write(job);
  // The caller's buffer must hold at least 100 characters; longer text is cut at 99. It is not
  // touched when the structure size is refused.
  if (request.message) {
    std::strncpy(request.message, job.message.c_str(), 99);
    request.message[99] = 0;
  }
  return result;
}

}  // namespace DibPng
