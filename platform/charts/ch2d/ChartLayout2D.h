#pragma once
// The pure geometry of a 2D chart: where the chart area, the plot rectangle
// and the header, footer and legend bands lie for a window size and the
// chart's placement settings, the axis ranges, and the conversions between
// pixels and data values. No drawing and no control state: the renderer,
// XrtMap/XrtUnmap/XrtPick and the tests all use the same numbers.
#include <vector>

namespace ovch {

struct LayoutBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct AxisScale {
  double min = 0, max = 1;
  double step = 0.2;  // between annotated numbers
  int precision = 1;  // decimals of the numbers
  bool logarithmic = false;
  bool reversed = false;
};

// A placement the caller fixed, or automatic.
struct Placement {
  bool automatic = true;
  int value = 0;
};

struct LayoutInput {
  int width = 0, height = 0;  // window client size
  Placement areaX, areaY, areaWidth, areaHeight;
  Placement marginLeft, marginRight, marginTop, marginBottom;
  int headerLines = 0, footerLines = 0;
  int legendEntries = 0;  // a legend band only when shown and non-empty
  bool legendShown = true;
  bool y2Shown = false;
};

struct Layout {
  LayoutBox window, area, plot, header, footer, legend;
  int marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
};

// Fixed sizes of automatic placement, in pixels, so layouts do not depend on
// font metrics.
constexpr int kLayoutLineHeight = 18;
constexpr int kLayoutLegendWidth = 110;
constexpr int kAutoMarginLeft = 64;
constexpr int kAutoMarginRight = 20;
constexpr int kAutoMarginRightY2 = 64;
constexpr int kAutoMarginTop = 12;
constexpr int kAutoMarginBottom = 48;

Layout ComputeLayout(const LayoutInput& input);

// A rounded range that holds dataMin .. dataMax with 4 to 10 steps.
AxisScale NiceScale(double dataMin, double dataMax);

// Pixel of a value on an axis running along the plot's width (horizontal)
// or height (vertical, values growing upwards); fractional.
double ValueToPixel(const Layout& layout, const AxisScale& scale, bool horizontal, double value);
double PixelToValue(const Layout& layout, const AxisScale& scale, bool horizontal, double pixel);

// The tick values of a scale, min to max by step.
std::vector<double> TickValues(const AxisScale& scale);

}  // namespace ovch
