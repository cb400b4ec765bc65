/*
 * Turns BMP, PNG and JPEG bytes into premultiplied 32-bit pixels and paints such a picture into a
 * box with Cairo. ReadImageFile loads a whole file and picks the decoder by its first bytes. The
 * decoders test the declared size with SizeAllowed before they allocate pixels, then fill a
 * picture from MakeImage through Pack; a refusal comes back as a null pointer. DrawImage lends the
 * finished pixels to Cairo without copying them, so the picture must outlive the call.
 */
#include "platform/charts/common/ChartImage.h"

#include <cairo.h>
#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/charts/ch2d/ChartLayout2D.h"

namespace ovch {

namespace {

// The sides are tested first, so the product stays within 2^30. 8192 x 8192 is exactly the pixel
// limit and passes; 32768 x 32768 passes the side tests but fails on the product.
bool SizeAllowed(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) <= kMaxImagePixels;
}

// Expects a size that SizeAllowed has accepted. The pixels start transparent and the decoders
// overwrite them all.
std::unique_ptr<ChartImage> MakeImage(int width, int height) {
  auto image = std::make_unique<ChartImage>();
  image->width = width;
  image->height = height;
  image->argb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return image;
}

// Cairo's ARGB32 wants colours already multiplied by alpha: r = 200 with a = 128 is stored as 200
// * 128 / 255 = 100. The channels must be at most 255, or they would spill into their neighbours.
uint32_t Pack(unsigned r, unsigned g, unsigned b, unsigned a = 255) {
  if (a != 255) {
    r = r * a / 255;
    g = g * a / 255;
    b = b * a / 255;
  }
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Reads up to four bytes, least significant first, whatever the host's byte order: 36 04 gives
// 0x0436. The caller checks that the bytes exist.
uint32_t Little(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// The value of a masked channel scaled to 0 .. 255.
unsigned Channel(uint32_t pixel, uint32_t mask) {
  // Without a set bit the shift loop below would never find its end; an absent channel counts as
  // 0.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  // For the mask 0x7C00 the shift is 10 and max is 31, so a field of 16 becomes 16 * 255 / 31 =
  // 131. A mask of all 32 bits needs the 64-bit product.
  const uint64_t max = mask >> shift;
  return static_cast<unsigned>(static_cast<uint64_t>((pixel & mask) >> shift) * 255u / max);
}

}  // namespace

std::unique_ptr<ChartImage> DecodeBmp(const unsigned char* data, std::size_t size) {
  // 26 bytes are the 14-byte file header and the smallest, 12-byte picture header, which covers
  // the fixed reads of that old form.
  if (!data || size < 26 || data[0] != 'B' || data[1] != 'M') return nullptr;
  const uint32_t pixelOffset = Little(data + 10, 4);
  const uint32_t headerSize = Little(data + 14, 4);
  // The sum is made in 64 bits so that a huge header size cannot wrap round and pass.
  if (headerSize < 12 || 14ull + headerSize > size) return nullptr;
  long long width = 0, height = 0;
  unsigned bits = 0, compression = 0, colours = 0;
  uint32_t masks[4] = {0, 0, 0, 0};
  if (headerSize == 12) {
    width = Little(data + 18, 2);
    height = static_cast<int16_t>(Little(data + 20, 2));
    bits = Little(data + 24, 2);
  } else {
    // From 40 bytes on, the check above already covers the reads up to offset 49.
    if (headerSize < 40) return nullptr;
    width = static_cast<int32_t>(Little(data + 18, 4));
    height = static_cast<int32_t>(Little(data + 22, 4));
    bits = Little(data + 28, 2);
    compression = Little(data + 30, 4);
    colours = Little(data + 46, 4);
  }
  // A negative height means that the top row is stored first. It is negated in 64 bits, where even
  // -2^31 has a positive counterpart for SizeAllowed to refuse.
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (!SizeAllowed(width, height)) return nullptr;
  // Uncompressed pictures only, and bit fields for 16 and 32 bits.
  if (compression == 3 && (bits == 16 || bits == 32)) {
    // The masks follow the 40-byte header, inside the larger headers.
    const size_t at = 14 + 40;
    // With a 40-byte header the masks lie behind it, outside the range checked so far.
    if (at + 12 > size) return nullptr;
    masks[0] = Little(data + at, 4);
    masks[1] = Little(data + at + 4, 4);
    masks[2] = Little(data + at + 8, 4);
    // Only headers of 56 bytes or more hold an alpha mask; otherwise it stays 0 and the pixels are
    // opaque.
    if (headerSize >= 56 && at + 16 <= size) masks[3] = Little(data + at + 12, 4);
  } else if (compression != 0) {
    return nullptr;
  } else if (bits == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  } else if (bits == 32) {
    masks[0] = 0x00FF0000;
    masks[1] = 0x0000FF00;
    masks[2] = 0x000000FF;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return nullptr;

  // Palette for 1, 4 and 8 bits: after the header (and any masks), 4 bytes
  // per entry (3 in the old 12-byte header).
  std::vector<uint32_t> palette;
  if (bits <= 8) {
    const size_t entry = headerSize == 12 ? 3 : 4;
    // A colour count of 0 stands for the full palette, 16 entries at 4 bits.
    size_t count = colours ? colours : (1u << bits);
    if (count > 256) return nullptr;
    const size_t start = 14 + headerSize;
    if (start + count * entry > size) return nullptr;
    for (size_t i = 0; i < count; ++i) {
      const unsigned char* p = data + start + i * entry;
      palette.push_back(Pack(p[2], p[1], p[0]));
    }
  }
  // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, giving (120 + 31) / 32 * 4 = 16
  // bytes.
  const unsigned long long stride = ((static_cast<unsigned long long>(width) * bits + 31) / 32) * 4;
  // The offset is tested first so that the subtraction cannot wrap. After this check the pixel
  // loop reads inside the data without further tests.
  if (pixelOffset > size || stride * static_cast<unsigned long long>(height) > size - pixelOffset) return nullptr;

  auto image = MakeImage(static_cast<int>(width), static_cast<int>(height));
  for (long long row = 0; row < height; ++row) {
    const unsigned char* line = data + pixelOffset + stride * static_cast<unsigned long long>(row);
    const long long y = topDown ? row : height - 1 - row;
    uint32_t* out = image->argb.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (long long x = 0; x < width; ++x) {
      uint32_t colour = 0xFF000000u;
      if (bits <= 8) {
        const unsigned long long bit = static_cast<unsigned long long>(x) * bits;
        // The leftmost pixel sits in the highest bits: at 4 bits x = 0 shifts by 4 and x = 1 by 0.
        // An index beyond a shortened palette gives opaque black.
        const unsigned index = (line[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        colour = index < palette.size() ? palette[index] : 0xFF000000u;
      } else if (bits == 24) {
        const unsigned char* p = line + x * 3;
        colour = Pack(p[2], p[1], p[0]);
      } else {
        const uint32_t v = Little(line + x * (bits / 8), static_cast<int>(bits / 8));
        const unsigned a = masks[3] ? Channel(v, masks[3]) : 255;
        colour = Pack(Channel(v, masks[0]), Channel(v, masks[1]), Channel(v, masks[2]), a);
      }
      out[x] = colour;
    }
  }
  return image;
}

std::unique_ptr<ChartImage> DecodePng(const unsigned char* data, std::size_t size) {
  if (!data || size < 8) return nullptr;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) return nullptr;
  if (!SizeAllowed(png.width, png.height)) {
    png_image_free(&png);
    return nullptr;
  }
  // The format must be set before PNG_IMAGE_SIZE, which computes the buffer from it, here four
  // bytes a pixel.
  png.format = PNG_FORMAT_BGRA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(png));
  // A row stride of 0 means rows without gaps, which the plain i * 4 indexing below relies on. The
  // alpha comes unmultiplied, so Pack multiplies it in.
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return nullptr;
  }
  auto image = MakeImage(static_cast<int>(png.width), static_cast<int>(png.height));
  for (size_t i = 0; i < image->argb.size(); ++i) {
    const unsigned char* p = pixels.data() + i * 4;
    image->argb[i] = Pack(p[2], p[1], p[0], p[3]);
  }
  png_image_free(&png);
  return image;
}

namespace {
// libjpeg hands back only a pointer to the manager, which JpegError casts to the whole struct; the
// manager must therefore remain the first member.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};
// libjpeg requires that an error handler does not return, and its standard one ends the process.
// This one jumps back into DecodeJpeg.
void JpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }
void JpegMessage(j_common_ptr) {}
}  // namespace

std::unique_ptr<ChartImage> DecodeJpeg(const unsigned char* data, std::size_t size) {
  if (!data || size < 4) return nullptr;
  jpeg_decompress_struct info{};
  JpegFailure failure{};
  // jpeg_std_error fills in the whole manager, so the two handlers are replaced after it.
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = &JpegError;
  failure.manager.output_message = &JpegMessage;
  // Everything the jump can skip lives outside this frame's automatic objects
  // with destructors: the image is built only after the last jump point.
  std::vector<unsigned char>* lines = new std::vector<unsigned char>();
  // The first pass returns 0 and goes on; an error in a later libjpeg call lands here again with
  // 1. The jump target must be set before the first call that can fail.
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&info);
    delete lines;
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (!SizeAllowed(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    delete lines;
    return nullptr;
  }
  // Reading the header chooses a default output colour space, so this comes after it and before
  // the start. Grey pictures thus also give three bytes a pixel.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const size_t width = info.output_width, height = info.output_height;
  if (info.output_components != 3 || !SizeAllowed(static_cast<long long>(width), static_cast<long long>(height))) {
    jpeg_destroy_decompress(&info);
    delete lines;
    return nullptr;
  }
  lines->assign(width * height * 3, 0);
  while (info.output_scanline < info.output_height) {
    // libjpeg advances output_scanline as it delivers rows, so the target row is worked out anew
    // from it.
    JSAMPROW row = lines->data() + static_cast<size_t>(info.output_scanline) * width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  auto image = MakeImage(static_cast<int>(width), static_cast<int>(height));
  for (size_t i = 0; i < image->argb.size(); ++i)
    image->argb[i] = Pack((*lines)[i * 3], (*lines)[i * 3 + 1], (*lines)[i * 3 + 2]);
  delete lines;
  return image;
}

std::unique_ptr<ChartImage> ReadImageFile(const std::string& path) {
  if (path.empty()) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  in.seekg(0, std::ios::end);
  // A failed tellg gives -1, which is refused together with empty files.
  const std::streamoff length = in.tellg();
  // A picture file larger than any allowed picture could be is refused unread.
  if (length <= 0 || static_cast<unsigned long long>(length) > kMaxImagePixels * 4ull + 4096) return nullptr;
  in.seekg(0);
  std::vector<unsigned char> bytes(static_cast<size_t>(length));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) return nullptr;
  // The contents decide, not the file's extension. The length tests come first because the
  // signature tests read that many bytes.
  if (bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0) return DecodePng(bytes.data(), bytes.size());
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return DecodeJpeg(bytes.data(), bytes.size());
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes.data(), bytes.size());
  return nullptr;
}

void DrawImage(cairo_t* cr, const ChartImage& image, const LayoutBox& box, int layout) {
  if (!cr || image.width <= 0 || image.height <= 0 || box.Width() <= 0 || box.Height() <= 0) return;
  // The surface only borrows the pixels. It serves as a source and is not drawn on, which is why
  // the const can be cast away.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.argb.data())), CAIRO_FORMAT_ARGB32, image.width,
      image.height, image.width * 4);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return;
  }
  cairo_save(cr);
  // cairo_paint fills the whole clip, so without this the tiles, the padded edges or a larger
  // centred picture would cover the surroundings.
  cairo_rectangle(cr, box.left, box.top, box.Width(), box.Height());
  cairo_clip(cr);
  if (layout == kImageStretch) {
    cairo_translate(cr, box.left, box.top);
    cairo_scale(cr, static_cast<double>(box.Width()) / image.width, static_cast<double>(box.Height()) / image.height);
    cairo_set_source_surface(cr, surface, 0, 0);
    // The edges keep their colour instead of fading into the box.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
  } else if (layout == kImageTile) {
    cairo_set_source_surface(cr, surface, box.left, box.top);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_paint(cr);
  } else {
    // Rounding to whole units avoids blurring: a width of 50 in a box of 101 starts at 25.5, drawn
    // at 26 from a box at 0. A larger picture gets a negative offset and shows its middle.
    const double x = box.left + (box.Width() - image.width) / 2.0, y = box.top + (box.Height() - image.height) / 2.0;
    cairo_set_source_surface(cr, surface, std::round(x), std::round(y));
    cairo_paint(cr);
  }
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

}  // namespace ovch
