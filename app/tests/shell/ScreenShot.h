#pragma once
// A screenshot (import) of one window or of the whole screen, its pixels as
// 0xRRGGBB, with the measures the program's screen tests take of it: runs
// of caption ink along a band, and the box of the pixels of one colour.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace screentest {

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

class WindowShot {
public:
  // window: an X window id or "root". The picture stays at path when keep
  // is set (a test's artefact), else it is removed once read; crop: import's
  // arguments that cut a part out of the picture.
  bool Take(const std::string& window, const std::string& path, bool keep = false,
            const std::string& crop = std::string()) {
    if (std::system(("import -window " + window + " " + crop + " '" + path + "' 2>/dev/null").c_str()) != 0)
      return false;
    const bool ok = Load(path);
    if (!keep) std::filesystem::remove(path);
    return ok;
  }
  // The pixels of a PNG file (a shot, or a picture the program wrote).
  bool Load(const std::string& path) {
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    const bool ok = cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS;
    if (ok) {
      width = cairo_image_surface_get_width(picture);
      height = cairo_image_surface_get_height(picture);
      const int stride = cairo_image_surface_get_stride(picture);
      const unsigned char* data = cairo_image_surface_get_data(picture);
      pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          pixels[static_cast<std::size_t>(y * width + x)] =
              reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
    }
    cairo_surface_destroy(picture);
    return ok;
  }
  std::uint32_t At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<std::size_t>(y * width + x)] : 0xFFFFFF;
  }
  // How many pixels differ from other's; -1 when the two differ in size.
  long ChangedPixels(const WindowShot& other) const {
    if (width != other.width || height != other.height) return -1;
    long changed = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) changed += pixels[i] != other.pixels[i];
    return changed;
  }
  static int Sum(std::uint32_t p) { return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)); }
  // Runs of columns with caption ink (dark pixels) in the band [top,
  // bottom); a gap of at least minGap columns without ink ends a run.
  std::vector<std::pair<int, int>> InkRuns(int top, int bottom, int minGap, int left = 0, int right = -1) const {
    if (right < 0) right = width;
    return Runs(left, right - 1, minGap, [&](int x) {
      for (int y = top; y < bottom; ++y)
        if (Sum(At(x, y)) < 300) return true;
      return false;
    });
  }
  // Runs of rows holding a pixel other than background inside box (the
  // lines of a page's text); a gap of at least minGap rows ends a run.
  std::vector<std::pair<int, int>> LineRuns(const Box& box, std::uint32_t background, int minGap) const {
    return Runs(box.top, box.bottom, minGap, [&](int y) {
      for (int x = box.left; x <= box.right; ++x)
        if (At(x, y) != background) return true;
      return false;
    });
  }
  // Runs of rows with caption ink (dark pixels) inside box: the lines of
  // text and pictures of a bar; a gap of at least minGap rows ends a run.
  std::vector<std::pair<int, int>> InkLines(const Box& box, int minGap) const {
    return Runs(box.top, box.bottom, minGap, [&](int y) {
      for (int x = box.left; x <= box.right; ++x)
        if (Sum(At(x, y)) < 300) return true;
      return false;
    });
  }
  // The pixels inside box in a colour far from grey (a picture's, not a
  // bar's or a caption's).
  int ColouredPixels(const Box& box) const {
    int count = 0;
    for (int y = box.top; y <= box.bottom; ++y)
      for (int x = box.left; x <= box.right; ++x) {
        const std::uint32_t p = At(x, y);
        const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF), b = static_cast<int>(p & 0xFF);
        count += std::max({r, g, b}) - std::min({r, g, b}) >= 60;
      }
    return count;
  }
  // The box of the largest area of colour inside within: the rows and
  // columns in which at least half the pixels have it.
  Box MostlyOf(std::uint32_t colour, const Box& within) const {
    Box box;
    box.left = within.right + 1;
    box.top = within.bottom + 1;
    for (int y = within.top; y <= within.bottom; ++y) {
      int count = 0;
      for (int x = within.left; x <= within.right; ++x) count += At(x, y) == colour;
      if (2 * count < within.Width()) continue;
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
    for (int x = within.left; x <= within.right; ++x) {
      int count = 0;
      for (int y = within.top; y <= within.bottom; ++y) count += At(x, y) == colour;
      if (2 * count < within.Height()) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
    }
    return box;
  }
  // The share of pixels of colour inside box.
  double ShareOf(std::uint32_t colour, const Box& box) const {
    if (box.Width() <= 0 || box.Height() <= 0) return 0.0;
    long count = 0;
    for (int y = box.top; y <= box.bottom; ++y)
      for (int x = box.left; x <= box.right; ++x) count += At(x, y) == colour;
    return static_cast<double>(count) / (static_cast<double>(box.Width()) * box.Height());
  }

  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;

private:
  // The runs of positions first..last where inked holds.
  template <typename Inked>
  static std::vector<std::pair<int, int>> Runs(int first, int last, int minGap, const Inked& inked) {
    std::vector<std::pair<int, int>> runs;
    int gap = minGap;
    for (int i = first; i <= last; ++i) {
      if (!inked(i)) {
        ++gap;
        continue;
      }
      if (gap >= minGap || runs.empty())
        runs.emplace_back(i, i);
      else
        runs.back().second = i;
      gap = 0;
    }
    return runs;
  }
};

}  // namespace screentest
