#pragma once
// Pictures of the chart interiors: PNG (libpng), JPEG (libjpeg) and BMP
// files read into 32-bit pixels, and drawn into a box centred, stretched or
// tiled. A file that cannot be read (missing, damaged, of no known kind, or
// declaring more than kMaxImagePixels pixels) gives no picture.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace ovch {

struct LayoutBox;

constexpr std::size_t kMaxImagePixels = 64u * 1024u * 1024u;
constexpr int kMaxImageSide = 32768;

struct ChartImage {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // premultiplied, row by row (Cairo's ARGB32)
};

// Decoders of bytes; null when the bytes are not a readable picture.
std::unique_ptr<ChartImage> DecodeBmp(const unsigned char* data, std::size_t size);
std::unique_ptr<ChartImage> DecodePng(const unsigned char* data, std::size_t size);
std::unique_ptr<ChartImage> DecodeJpeg(const unsigned char* data, std::size_t size);
// The file's kind from its first bytes.
std::unique_ptr<ChartImage> ReadImageFile(const std::string& path);

// Image layouts (control values): 1 centred at its own size, 2 stretched
// over the box, 3 tiled from the box's top left corner; the other values
// draw centred.
constexpr int kImageCentre = 1;
constexpr int kImageStretch = 2;
constexpr int kImageTile = 3;

// Draws the picture into the box, clipped to it.
void DrawImage(cairo_t* cr, const ChartImage& image, const LayoutBox& box, int layout);

}  // namespace ovch
