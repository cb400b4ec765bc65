/*
 * Runs a caller's drawing function on a Cairo surface and turns the result into a picture file or
 * a list of pixels. PDF and SVG go through WriteVector, where the function draws on the file's own
 * surface. The other formats first become one ARGB32 image in DrawImage, which an encoder then
 * reads. BMP and EMF share DibRows and PutDibHeader and are put together in memory before
 * WriteBytesTo writes them in one go.
 */
#include "platform/charts/common/ChartPicture.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace ovch {

// Red is the lowest byte: 0x00FF8000 gives red 0, green 128 / 255 = 0.5 and blue 1.
void SetSourceColorRef(cairo_t* cr, unsigned colorRef) {
  cairo_set_source_rgb(cr, (colorRef & 0xFF) / 255.0, ((colorRef >> 8) & 0xFF) / 255.0, ((colorRef >> 16) & 0xFF) / 255.0);
}

namespace {
// Lets SurfacePtr drop its reference on every way out, also for a surface that Cairo returned in
// an error state.
struct SurfaceCloser {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceCloser>;

// The result of fclose is lost here, so code that needs it must release the pointer and close the
// file itself, as WriteBytesTo does.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// The white ground makes the pixels opaque under ordinary drawing, so premultiplied and plain
// colours agree and the encoders can leave out alpha. Null when the surface cannot be made.
SurfacePtr DrawImage(int width, int height, const std::function<void(cairo_t*)>& draw) {
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_t* cr = cairo_create(surface.get());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  draw(cr);
  cairo_destroy(cr);
  // Cairo asks for a flush before the pixel memory is read directly, as PixelAt does.
  cairo_surface_flush(surface.get());
  return surface;
}

// Rows are found by the stride in bytes, which Cairo chooses. The pixel is read as one native
// 32-bit number, so the shifts in the callers hold for any byte order. There is no range check on
// x and y.
uint32_t PixelAt(cairo_surface_t* image, int x, int y) {
  const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

bool WriteJpeg(cairo_surface_t* image, const std::string& path, int quality) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file.get());
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  // jpeg_set_defaults derives its settings from the input colour space, so these fields must be
  // filled in before it.
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // Out of range values are clamped, 0 to 1 and 250 to 100. TRUE keeps the quantisation tables
  // within baseline JPEG.
  jpeg_set_quality(&info, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> line(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t p = PixelAt(image, x, y);
      // The cast keeps the low 8 bits, so the shift by 16 leaves red alone and alpha falls away.
      line[static_cast<size_t>(x) * 3] = static_cast<unsigned char>(p >> 16);
      line[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>(p >> 8);
      line[static_cast<size_t>(x) * 3 + 2] = static_cast<unsigned char>(p);
    }
    JSAMPROW row = line.data();
    jpeg_write_scanlines(&info, &row, 1);
  }
  // The last buffered bytes reach the stream here, so the error flag is looked at only afterwards.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::ferror(file.get()) == 0;
}

// Shifts rather than copies, so the file does not depend on the host's byte order: 0x0436 in 2
// bytes is 36 04.
void PutLittleEndian(std::vector<unsigned char>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The image's rows as a 24-bit device-independent bitmap's: bottom row
// first, blue, green, red, each row padded to four bytes.
std::vector<unsigned char> DibRows(cairo_surface_t* image) {
  const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
  // Rounds up to a multiple of four: 5 pixels need 15 bytes, (15 + 3) & ~3 = 16, so one zero is
  // appended to the row.
  const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  std::vector<unsigned char> out;
  out.reserve(static_cast<size_t>(stride) * static_cast<size_t>(height));
  for (int y = height - 1; y >= 0; --y) {
    size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      uint32_t p = PixelAt(image, x, y);
      out.push_back(static_cast<unsigned char>(p));
      out.push_back(static_cast<unsigned char>(p >> 8));
      out.push_back(static_cast<unsigned char>(p >> 16));
    }
    while (out.size() - start < stride) out.push_back(0);
  }
  return out;
}

// The 40-byte header of a 24-bit, uncompressed, bottom-up bitmap.
void PutDibHeader(std::vector<unsigned char>& out, int width, int height, uint32_t pixelBytes, uint32_t pixelsPerMetre) {
  PutLittleEndian(out, 40, 4);
  PutLittleEndian(out, static_cast<uint32_t>(width), 4);
  // A positive height declares the bottom row first, which must agree with the order DibRows
  // produces.
  PutLittleEndian(out, static_cast<uint32_t>(height), 4);
  PutLittleEndian(out, 1, 2);
  PutLittleEndian(out, 24, 2);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, pixelBytes, 4);
  PutLittleEndian(out, pixelsPerMetre, 4);
  PutLittleEndian(out, pixelsPerMetre, 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 0, 4);
}

// Pictures are written at the screen's 96 pixels per inch.
constexpr int kPictureDpi = 96;
// 96 pixels per 0.0254 m are 3779.5, rounded up.
constexpr uint32_t kPicturePixelsPerMetre = 3780;

// The file is released and closed by hand because buffered data may fail only at fclose. The close
// stands first in the condition, so it happens after a short write too.
bool WriteBytesTo(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  return std::fclose(file.release()) == 0 && written;
}

// 54 is the 14-byte file header plus the 40-byte bitmap header, and so the offset of the pixels. A
// 2 x 2 picture has rows of 8 bytes, hence 16 pixel bytes and a file of 70.
bool WriteBmp(cairo_surface_t* image, const std::string& path) {
  const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
  const std::vector<unsigned char> rows = DibRows(image);
  const auto pixelBytes = static_cast<uint32_t>(rows.size());
  std::vector<unsigned char> out;
  out.reserve(54 + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  PutLittleEndian(out, 54 + pixelBytes, 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 54, 4);
  PutDibHeader(out, width, height, pixelBytes, kPicturePixelsPerMetre);
  out.insert(out.end(), rows.begin(), rows.end());
  return WriteBytesTo(path, out);
}

// Metafile rectangles include their right and bottom edges, so the callers pass the size less one.
void PutRect(std::vector<unsigned char>& out, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  for (int32_t v : {left, top, right, bottom}) PutLittleEndian(out, static_cast<uint32_t>(v), 4);
}

// An enhanced metafile of three records: its header, the picture as one
// stretched device-independent bitmap, and the end. Its frame is the
// picture's size at 96 pixels per inch in hundredths of a millimetre; the
// reference device is a 20-inch square at the same resolution, so that
// readers scale device units to the same size.
bool WriteEmf(cairo_surface_t* image, const std::string& path) {
  const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
  const std::vector<unsigned char> rows = DibRows(image);
  const auto pixelBytes = static_cast<uint32_t>(rows.size());
  constexpr uint32_t kHeaderSize = 108, kBitmapFixedSize = 80, kDibHeaderSize = 40, kEofSize = 20;
  // Record sizes must be multiples of four; the padded rows of DibRows see to that.
  const uint32_t bitmapSize = kBitmapFixedSize + kDibHeaderSize + pixelBytes;
  const uint32_t total = kHeaderSize + bitmapSize + kEofSize;
  // Adding half the divisor rounds to the nearest: 100 pixels give (254000 + 48) / 96 = 2646, or
  // 26.46 mm.
  const auto hundredthsOfMm = [](int pixels) {
    return static_cast<int32_t>((static_cast<int64_t>(pixels) * 2540 + kPictureDpi / 2) / kPictureDpi);
  };
  // 20 inches are 1920 pixels and 20 * 25.4 = 508 mm. The two must change together, as readers
  // take the resolution from their ratio.
  constexpr int32_t kReferencePixels = 20 * kPictureDpi, kReferenceMm = 508;
  std::vector<unsigned char> out;
  out.reserve(total);
  // EMR_HEADER
  PutLittleEndian(out, 1, 4);
  PutLittleEndian(out, kHeaderSize, 4);
  PutRect(out, 0, 0, width - 1, height - 1);
  PutRect(out, 0, 0, hundredthsOfMm(width) - 1, hundredthsOfMm(height) - 1);
  PutLittleEndian(out, 0x464D4520u, 4);  // " EMF"
  PutLittleEndian(out, 0x00010000u, 4);
  PutLittleEndian(out, total, 4);
  PutLittleEndian(out, 3, 4);  // records
  PutLittleEndian(out, 1, 2);  // handles: the reserved one only
  PutLittleEndian(out, 0, 2);
  PutLittleEndian(out, 0, 4);  // no description
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 0, 4);  // no palette
  PutLittleEndian(out, kReferencePixels, 4);
  PutLittleEndian(out, kReferencePixels, 4);
  PutLittleEndian(out, kReferenceMm, 4);
  PutLittleEndian(out, kReferenceMm, 4);
  PutLittleEndian(out, 0, 4);  // no pixel format
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 0, 4);  // not OpenGL
  // The device size once more, in micrometres.
  PutLittleEndian(out, kReferenceMm * 1000, 4);
  PutLittleEndian(out, kReferenceMm * 1000, 4);
  // EMR_STRETCHDIBITS: the whole bitmap to (0, 0) at its own size, copied.
  PutLittleEndian(out, 81, 4);
  PutLittleEndian(out, bitmapSize, 4);
  PutRect(out, 0, 0, width - 1, height - 1);
  // Destination and source corners, then the source size; the destination size follows only after
  // the raster operation.
  for (int32_t v : {0, 0, 0, 0, width, height}) PutLittleEndian(out, static_cast<uint32_t>(v), 4);
  // Offsets count from the start of the record: the bitmap header at 80, the pixels at 80 + 40 =
  // 120.
  PutLittleEndian(out, kBitmapFixedSize, 4);
  PutLittleEndian(out, kDibHeaderSize, 4);
  PutLittleEndian(out, kBitmapFixedSize + kDibHeaderSize, 4);
  PutLittleEndian(out, pixelBytes, 4);
  PutLittleEndian(out, 0, 4);             // DIB_RGB_COLORS
  PutLittleEndian(out, 0x00CC0020u, 4);   // SRCCOPY
  PutLittleEndian(out, static_cast<uint32_t>(width), 4);
  PutLittleEndian(out, static_cast<uint32_t>(height), 4);
  PutDibHeader(out, width, height, pixelBytes, kPicturePixelsPerMetre);
  out.insert(out.end(), rows.begin(), rows.end());
  // EMR_EOF
  PutLittleEndian(out, 14, 4);
  PutLittleEndian(out, kEofSize, 4);
  // No palette entries, their offset, and the record's size repeated as its last field.
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 16, 4);
  PutLittleEndian(out, kEofSize, 4);
  if (!WriteBytesTo(path, out)) {
    // A half-written metafile is not left behind.
    std::remove(path.c_str());
    return false;
  }
  return true;
}

bool WriteVector(const std::string& path, PictureFormat format, int width, int height,
                 const std::function<void(cairo_t*)>& draw) {
  SurfacePtr surface(format == PictureFormat::Pdf ? cairo_pdf_surface_create(path.c_str(), width, height)
                                                  : cairo_svg_surface_create(path.c_str(), width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  cairo_t* cr = cairo_create(surface.get());
  draw(cr);
  cairo_show_page(cr);
  // The context's status has to be read before the context is destroyed.
  bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  // Finishing writes out the rest of the file, so a write error may show in the surface's status
  // only after this.
  cairo_surface_finish(surface.get());
  return ok && cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
}
}  // namespace

// Refuses an empty size or path before a file is created. jpegQuality counts for Jpeg alone.
bool WritePicture(const std::string& path, PictureFormat format, int width, int height,
                  const std::function<void(cairo_t*)>& draw, int jpegQuality) {
  if (width <= 0 || height <= 0 || path.empty()) return false;
  if (format == PictureFormat::Pdf || format == PictureFormat::Svg) return WriteVector(path, format, width, height, draw);
  SurfacePtr image = DrawImage(width, height, draw);
  if (!image) return false;
  switch (format) {
  case PictureFormat::Png: return cairo_surface_write_to_png(image.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
  case PictureFormat::Jpeg: return WriteJpeg(image.get(), path, jpegQuality);
  case PictureFormat::Bmp: return WriteBmp(image.get(), path);
  case PictureFormat::Emf: return WriteEmf(image.get(), path);
  default: return false;
  }
}

// Pixel (x, y) is at index y * width + x, from the top row down. An empty list means an empty size
// or a failed surface.
std::vector<unsigned> RenderPixels(int width, int height, const std::function<void(cairo_t*)>& draw) {
  std::vector<unsigned> pixels;
  if (width <= 0 || height <= 0) return pixels;
  SurfacePtr image = DrawImage(width, height, draw);
  if (!image) return pixels;
  pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(PixelAt(image.get(), x, y) & 0xFFFFFFu);
  return pixels;
}

}  // namespace ovch
