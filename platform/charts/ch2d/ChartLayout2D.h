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
  // Where the legend sits: 1 east, 2 west, 16 north, 32 south, combined for
  // the corners (north or south along the side); 0 and 256 east.
  int legendAnchor = 1;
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

// The decimals that numbers spaced by step need to tell each other apart:
// 0.5 one, 0.25 two, 2.5 one, 1e-3 three, whole steps none (at most three
// beyond the step's first digit, and at most 12).
int StepPrecision(double step);

// Pixel of a value on an axis running along the plot's width (horizontal)
// or height (vertical, values growing upwards); fractional.
double ValueToPixel(const Layout& layout, const AxisScale& scale, bool horizontal, double value);
double PixelToValue(const Layout& layout, const AxisScale& scale, bool horizontal, double pixel);

// The tick values of a scale, min to max by step.
std::vector<double> TickValues(const AxisScale& scale);

// Chart types of a chart group (control values of 20736 / 20737).
enum ChartTypeCode { kChartPlot = 1, kChartBar = 2, kChartCandle = 4, kChartHiLo = 6, kChartBubble = 7 };

// A rectangle in fractional pixels.
struct PixelRect {
  double left = 0, top = 0, right = 0, bottom = 0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
};

// Bar overlap as stored: the wrappers write an overlap below 100 as
// overlap + 100, so a stored value of 100 or more means value - 100; the
// result is a percentage of the bar width, clamped to -100 .. 100.
double BarOverlapPercent(int stored);

// The x spacing of a chart's points in data units: the smallest positive
// gap between sorted x values, 1 with fewer than two distinct values.
double PointSpacing(std::vector<double> xs);

// Clustered bars: the cluster of point x is clusterWidth percent of the
// point spacing wide, centred on x. Its `sets` bars share it, each of width
// b = cluster / (sets - (sets - 1) * overlap / 100); bar i starts at
// clusterLeft + i * b * (1 - overlap / 100). A bar runs from the pixel of
// its value to the pixel of its base (the axis origin, clamped into the
// axis range).
PixelRect BarRect(const Layout& layout, const AxisScale& xs, const AxisScale& ys, double x, double value,
                  double base, double spacing, int clusterWidth, double overlapPercent, int set, int sets);

// The base of bars on an axis: the origin clamped into the shown range.
double BarBase(const AxisScale& ys, double origin);

// Candle boxes (chart type 4), four sets per series: set 1 the high, set 2
// the low end of the line through the point, sets 3 and 4 the two ends of
// the box; the box is as wide as one bar of a one-set cluster.
struct CandleParts {
  double x = 0;             // pixel of the line
  double lineTop = 0, lineBottom = 0;
  PixelRect box;
};
CandleParts CandleGeometry(const Layout& layout, const AxisScale& xs, const AxisScale& ys, double x,
                           const double values[4], double spacing, int clusterWidth);

// High-low items (chart type 6), four sets per series: sets 1 and 3 the
// upper ends, 2 and 4 the lower ends. A vertical line joins the ends of
// sets 2 and 1; sets 3 and 4 get whiskers, horizontal strokes
// kWhiskerHalfWidth pixels either side of the line.
constexpr double kWhiskerHalfWidth = 4;
struct HiLoParts {
  double x = 0;
  double lineTop = 0, lineBottom = 0;  // pixels of sets 1 and 2
  double upperWhisker = 0, lowerWhisker = 0;  // pixels of sets 3 and 4
};
HiLoParts HiLoGeometry(const Layout& layout, const AxisScale& xs, const AxisScale& ys, double x,
                       const double values[4]);

// Bubbles (chart type 7), two sets per series: the values, then the sizes.
// The largest size of the group is drawn maxSize pixels across; bubble type
// 1 makes areas proportional to sizes (diameter = maxSize * sqrt(size /
// largest)), type 2 diameters; no bubble is drawn smaller than minSize. A
// size that is not positive gives no bubble (0).
double BubbleDiameter(double size, double largest, double minSize, double maxSize, int bubbleType);

// Where a text area (chart label) stands. The attach pixel (ax, ay) is
// moved by the offset in the anchor's direction (16 north, 32 south, 1
// east, 2 west, combined; 0 centre); 256, the automatic anchor, puts the
// text offset pixels right of the point with its middle offset pixels
// above it. Lines are 1.4 font pixels high; the box is at least minWidth
// wide and 0.6 font pixels per character of the longest line plus 6, at
// least minHeight high, and starts 3 pixels left of the text (its frame's
// overhang). East-anchored text is left-aligned from the moved point,
// west right-aligned up to it, else centred; north sits above, south
// below, else its middle on it.
struct LabelPlacementInput {
  double ax = 0, ay = 0;
  int offset = 0;
  int anchor = 256;
  int lines = 1;
  int longestLine = 0;  // characters
  int fontPixels = 12;
  int minWidth = 0, minHeight = 0;
  int measuredWidth = 0;  // pixels of the longest line as drawn; 0: unknown
};
struct LabelPlacement {
  double anchorX = 0, anchorY = 0;  // the attach pixel
  PixelRect box;
  double textX = 0;      // alignment point of every line
  double firstLineY = 0;  // middle of the first line
  double lineHeight = 0;
  int align = 1;  // 1 left, 0 centre, -1 right
  double leaderX = 0, leaderY = 0;  // where a connecting line ends
};
LabelPlacement PlaceLabel(const LabelPlacementInput& in);

// Moves a placed label by whole pixels so that its box lies inside bounds
// (the plot rectangle): a label at a point near an edge reads in full
// instead of running out of the chart. A box larger than bounds keeps its
// left or top edge on theirs. The attach point stays where it is.
void KeepLabelInside(LabelPlacement& place, const LayoutBox& bounds);

// A label beside its point, inside bounds: one that would run out of
// bounds on its side of the point goes to the other side (mirrored about
// the attach point: east text becomes west text, north south) where that
// fits better, and is then kept inside. Shifting it inside alone would lay
// it over its own point near the edge.
LabelPlacement PlaceLabelInside(const LabelPlacementInput& in, const LayoutBox& bounds);

// Which of the axis texts in order along the axis are drawn: a text is
// left out where it would overlap the last one drawn (centres and
// extents in pixels along the axis, gap the room kept between two).
std::vector<bool> ThinAxisTexts(const std::vector<double>& centres, const std::vector<double>& extents, double gap);

// The rectangle a label reports: the whole pixels its box touches.
LayoutBox LabelRect(const PixelRect& box);

// Legend entry i (from 0, group 1's series first, then group 2's): one
// line of the legend band, below its 4-pixel top padding.
LayoutBox LegendEntryBox(const Layout& layout, int index);
// The entry under a pixel, -1 for none.
int LegendEntryAt(const Layout& layout, int entries, int px, int py);

// Distance from a pixel to a rectangle, 0 inside; along x only when
// alongX is set.
double DistanceToRect(const PixelRect& rect, double px, double py, bool alongX);

}  // namespace ovch
