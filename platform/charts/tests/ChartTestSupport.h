#pragma once
// Shared pieces of the chart control tests: a temporary folder and reading
// a PNG back into pixels.
#include <cairo.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/charts/ch2d/Xrt2d.h"

namespace charttest {

class ChartTempDir {
public:
  ChartTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/oz-charts-XXXXXX";
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    m_path = pattern;
  }
  ~ChartTempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
  std::string m_path;
};

// A PNG's pixels as 0x00RRGGBB, row by row; empty when it cannot be read.
struct PngPixels {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

inline PngPixels ReadPng(const std::string& path) {
  PngPixels out;
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    out.width = cairo_image_surface_get_width(image);
    out.height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        out.rgb.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFFu);
  }
  cairo_surface_destroy(image);
  return out;
}

// COLORREF (0x00BBGGRR) as 0x00RRGGBB.
inline uint32_t RgbOf(uint32_t colorRef) {
  return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

// The place and size a chart reports for one of its text areas.
struct LabelRect {
  int x = -1, y = -1, width = -1, height = -1;
};

inline LabelRect ReportedRect(int label) {
  LabelRect r;
  EXPECT_EQ(XrtTextAreaGetValues(label, 2828, &r.x, 2829, &r.y, 1551, &r.width, 1552, &r.height, 0), 1);
  return r;
}

}  // namespace charttest
