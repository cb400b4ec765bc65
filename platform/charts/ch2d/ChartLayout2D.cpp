/*
 * Turns chart settings and data ranges into pixel geometry, and pixels back into values.
 * ComputeLayout comes first, since its plot rectangle, together with an AxisScale, drives
 * ValueToPixel and PixelToValue, and through ValueToPixel the bar, candle and hi-lo shapes. Labels
 * take a separate path: PlaceLabel builds the box, PlaceLabelInside mirrors it about its anchor
 * where that helps, and KeepLabelInside shifts what still sticks out. The functions share no
 * state; everything travels in arguments and results.
 */
#include "platform/charts/ch2d/ChartLayout2D.h"

#include <algorithm>
#include <cmath>

namespace ovch {

// The locals top, bottom, left and right are the edges of the space still free. Header, footer and
// legend each cut their strip off in that order, so the legend sits between header and footer, and
// an automatic chart area takes what remains.
Layout ComputeLayout(const LayoutInput& in) {
  Layout out;
  out.window = {0, 0, std::max(0, in.width), std::max(0, in.height)};
  int top = 0, bottom = out.window.bottom, right = out.window.right, left = 0;
  if (in.headerLines > 0) {
    out.header = {0, 0, out.window.right, in.headerLines * kLayoutLineHeight + 4};
    top = out.header.bottom;
  }
  if (in.footerLines > 0) {
    out.footer = {0, bottom - (in.footerLines * kLayoutLineHeight + 4), out.window.right, bottom};
    bottom = out.footer.top;
  }
  if (in.legendShown && in.legendEntries > 0) {
    const int height = in.legendEntries * kLayoutLineHeight + 8;
    const int width = kLayoutLegendWidth - 4;
    // Both 0 and 256 fall back to 1, the right-hand side. The bits combine: 1 right, 2 left, 16
    // top, 32 bottom, so 17 is a column on the right starting at the top.
    const int anchor = in.legendAnchor == 0 || in.legendAnchor == 256 ? 1 : in.legendAnchor;
    const bool north = (anchor & 16) != 0, south = (anchor & 32) != 0;
    if (anchor & 3) {
      // Down one side: at its top or bottom end for a corner, else centred.
      const int y = north ? top + 4 : south ? bottom - 4 - height : (top + bottom) / 2 - height / 2;
      if (anchor & 2) {
        out.legend = {4, y, 4 + width, y + height};
        left = out.legend.right + 4;
      } else {
        out.legend = {right - kLayoutLegendWidth, y, right - 4, y + height};
        right = out.legend.left - 4;
      }
    } else {
      // A band across the top or the bottom, the box centred in it.
      const int x = out.window.right / 2 - width / 2;
      if (north) {
        out.legend = {x, top + 4, x + width, top + 4 + height};
        top = out.legend.bottom + 4;
      } else {
        out.legend = {x, bottom - 4 - height, x + width, bottom - 4};
        bottom = out.legend.top - 4;
      }
    }
  }
  // A fixed position or size is used as given, without regard to the strips taken above; just the
  // automatic ones follow the free space.
  out.area.left = in.areaX.automatic ? left : in.areaX.value;
  out.area.top = in.areaY.automatic ? top : in.areaY.value;
  out.area.right = out.area.left + (in.areaWidth.automatic ? std::max(0, right - out.area.left) : in.areaWidth.value);
  out.area.bottom = out.area.top + (in.areaHeight.automatic ? std::max(0, bottom - out.area.top) : in.areaHeight.value);

  out.marginLeft = in.marginLeft.automatic ? kAutoMarginLeft : in.marginLeft.value;
  out.marginRight = in.marginRight.automatic ? (in.y2Shown ? kAutoMarginRightY2 : kAutoMarginRight) : in.marginRight.value;
  out.marginTop = in.marginTop.automatic ? kAutoMarginTop : in.marginTop.value;
  out.marginBottom = in.marginBottom.automatic ? kAutoMarginBottom : in.marginBottom.value;
  out.plot = {out.area.left + out.marginLeft, out.area.top + out.marginTop, out.area.right - out.marginRight,
              out.area.bottom - out.marginBottom};
  // Margins larger than the area collapse the plot to zero size, so its width and height do not go
  // negative in the pixel mapping.
  if (out.plot.right < out.plot.left) out.plot.right = out.plot.left;
  if (out.plot.bottom < out.plot.top) out.plot.bottom = out.plot.top;
  return out;
}

AxisScale NiceScale(double dataMin, double dataMax) {
  AxisScale scale;
  if (!std::isfinite(dataMin) || !std::isfinite(dataMax) || dataMin > dataMax) return scale;
  // A single value needs some span, or the step would be zero: 50 becomes 45 to 55, and 0 becomes
  // -1 to 1.
  if (dataMin == dataMax) {
    double pad = dataMin == 0 ? 1 : std::fabs(dataMin) * 0.1;
    dataMin -= pad;
    dataMax += pad;
  }
  double span = dataMax - dataMin;
  double raw = span / 5;
  double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double step = magnitude;
  // Takes the first round step that needs at most ten intervals. For 0 to 37, raw is 7.4 and
  // magnitude 1; steps 1, 2 and 2.5 give too many intervals, 5 gives 7.4, and the axis becomes 0
  // to 40.
  for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    step = factor * magnitude;
    if (span / step <= 10) break;
  }
  while (span / step > 10) step *= 2;
  scale.step = step;
  // Bounds move outward to multiples of the step. The 1e-9 stops a bound already on a multiple
  // from gaining an extra step through rounding error.
  scale.min = std::floor(dataMin / step + 1e-9) * step;
  scale.max = std::ceil(dataMax / step - 1e-9) * step;
  if (scale.max <= scale.min) scale.max = scale.min + step;
  scale.precision = StepPrecision(step);
  return scale;
}

int StepPrecision(double step) {
  step = std::fabs(step);
  if (!(step > 0) || !std::isfinite(step)) return 0;
  // Starts at the decimal place of the leading digit and adds places until the step is whole when
  // scaled. For 0.25 it starts at 1, where 2.5 is not whole, and returns 2, where 25 is.
  const int first = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  for (int decimals = first; decimals < std::min(first + 3, 12); ++decimals) {
    const double scaled = step * std::pow(10.0, decimals);
    if (std::fabs(scaled - std::round(scaled)) <= 1e-6 * std::max(1.0, scaled)) return decimals;
  }
  return std::min(first + 3, 12);
}

namespace {
// Position of a value along the axis, 0 at min and 1 at max, swapped when reversed. It is not
// clamped, so values outside the range map outside the plot. Logarithms are taken only when both
// bounds and the value are positive.
double AxisFraction(const AxisScale& scale, double value) {
  double lo = scale.min, hi = scale.max;
  if (scale.logarithmic && lo > 0 && hi > 0 && value > 0) {
    lo = std::log10(lo);
    hi = std::log10(hi);
    value = std::log10(value);
  }
  double f = hi == lo ? 0 : (value - lo) / (hi - lo);
  return scale.reversed ? 1 - f : f;
}
}  // namespace

double ValueToPixel(const Layout& layout, const AxisScale& scale, bool horizontal, double value) {
  double f = AxisFraction(scale, value);
  if (horizontal) return layout.plot.left + f * layout.plot.Width();
  // Pixel rows grow downward, so larger values are measured up from the bottom edge.
  return layout.plot.bottom - f * layout.plot.Height();
}

double PixelToValue(const Layout& layout, const AxisScale& scale, bool horizontal, double pixel) {
  double extent = horizontal ? layout.plot.Width() : layout.plot.Height();
  double f = extent <= 0 ? 0 : (horizontal ? pixel - layout.plot.left : layout.plot.bottom - pixel) / extent;
  // Undoes AxisFraction in the opposite order: first the reversal, then the logarithm. A plot
  // without extent yields fraction 0 before this step.
  if (scale.reversed) f = 1 - f;
  if (scale.logarithmic && scale.min > 0 && scale.max > 0) {
    double lo = std::log10(scale.min), hi = std::log10(scale.max);
    return std::pow(10.0, lo + f * (hi - lo));
  }
  return scale.min + f * (scale.max - scale.min);
}

std::vector<double> TickValues(const AxisScale& scale) {
  std::vector<double> ticks;
  if (!(scale.step > 0) || !(scale.max >= scale.min)) return ticks;
  double first = std::ceil(scale.min / scale.step - 1e-9) * scale.step;
  for (int i = 0; i < 1000; ++i) {
    // Multiplying from the first tick avoids the drift of repeated addition. With min 0.3 and step
    // 0.25 the first tick is 0.5. The loop bound caps the list at 1000 ticks.
    double v = first + i * scale.step;
    if (v > scale.max + scale.step * 1e-9) break;
    // A tick that should be zero can come out as a tiny remainder, so it is snapped to exactly 0.
    ticks.push_back(std::fabs(v) < scale.step * 1e-9 ? 0.0 : v);
  }
  return ticks;
}

}  // namespace ovch

namespace ovch {

double BarOverlapPercent(int stored) {
  // Values from 100 up carry an offset of 100: 150 means 50 percent, while 30 and -40 stand for
  // themselves.
  const double overlap = stored >= 100 ? stored - 100 : stored;
  return std::clamp(overlap, -100.0, 100.0);
}

// Smallest gap between distinct x values, or 1 if there is none. The vector is taken by value
// because it gets sorted. Duplicates give a gap of 0 and are skipped: 3, 1, 1, 2.5 yields 0.5.
double PointSpacing(std::vector<double> xs) {
  std::sort(xs.begin(), xs.end());
  double best = 0;
  for (size_t i = 1; i < xs.size(); ++i) {
    const double gap = xs[i] - xs[i - 1];
    if (gap > 0 && (best == 0 || gap < best)) best = gap;
  }
  return best > 0 ? best : 1;
}

double BarBase(const AxisScale& ys, double origin) {
  const double lo = std::min(ys.min, ys.max), hi = std::max(ys.min, ys.max);
  // std::clamp needs its bounds in order, hence the min and max above. With an axis of 20 to 80,
  // an origin of 0 becomes 20, so bars start at the edge of the plot.
  return std::clamp(origin, lo, hi);
}

namespace {
// Pixel width of a span of data units around x on the horizontal axis.
double SpanPixels(const Layout& layout, const AxisScale& xs, double x, double span) {
  // Measured around x because on a logarithmic axis the same span covers different widths in
  // different places; fabs covers a reversed axis.
  return std::fabs(ValueToPixel(layout, xs, true, x + span / 2) - ValueToPixel(layout, xs, true, x - span / 2));
}
}  // namespace

PixelRect BarRect(const Layout& layout, const AxisScale& xs, const AxisScale& ys, double x, double value,
                  double base, double spacing, int clusterWidth, double overlapPercent, int set, int sets) {
  PixelRect r;
  if (sets < 1) return r;
  const double cluster = SpanPixels(layout, xs, x, spacing) * std::clamp(clusterWidth, 0, 100) / 100.0;
  const double f = std::clamp(overlapPercent, -100.0, 100.0) / 100.0;
  // Neighbouring bars start bar * (1 - f) apart, and this width makes the whole set fill the
  // cluster. With 60 pixels and 3 sets, no overlap gives 20-pixel bars, and 50 percent gives
  // 30-pixel bars starting at 0, 15 and 30. As f is at most 1, the divisor stays at 1 or more.
  const double bar = cluster / (sets - (sets - 1) * f);
  const double clusterLeft = ValueToPixel(layout, xs, true, x) - cluster / 2;
  r.left = clusterLeft + set * bar * (1 - f);
  r.right = r.left + bar;
  const double pv = ValueToPixel(layout, ys, false, value), pb = ValueToPixel(layout, ys, false, base);
  // Sorting the two ends keeps top above bottom for values below the base and for reversed axes.
  r.top = std::min(pv, pb);
  r.bottom = std::max(pv, pb);
  return r;
}

CandleParts CandleGeometry(const Layout& layout, const AxisScale& xs, const AxisScale& ys, double x,
                           const double values[4], double spacing, int clusterWidth) {
  CandleParts c;
  c.x = ValueToPixel(layout, xs, true, x);
  const double high = ValueToPixel(layout, ys, false, values[0]), low = ValueToPixel(layout, ys, false, values[1]);
  c.lineTop = std::min(high, low);
  c.lineBottom = std::max(high, low);
  // Dividing by 200 applies the percentage and halves the width at once: a 40-pixel spacing at 50
  // percent gives 10 pixels on each side of c.x.
  const double half = SpanPixels(layout, xs, x, spacing) * std::clamp(clusterWidth, 0, 100) / 200.0;
  const double a = ValueToPixel(layout, ys, false, values[2]), b = ValueToPixel(layout, ys, false, values[3]);
  c.box = {c.x - half, std::min(a, b), c.x + half, std::max(a, b)};
  return c;
}

// Unlike CandleGeometry, this keeps the order of the four values and does not sort the pixels, so
// on a reversed y axis lineTop can lie below lineBottom.
HiLoParts HiLoGeometry(const Layout& layout, const AxisScale& xs, const AxisScale& ys, double x,
                       const double values[4]) {
  HiLoParts h;
  h.x = ValueToPixel(layout, xs, true, x);
  h.lineTop = ValueToPixel(layout, ys, false, values[0]);
  h.lineBottom = ValueToPixel(layout, ys, false, values[1]);
  h.upperWhisker = ValueToPixel(layout, ys, false, values[2]);
  h.lowerWhisker = ValueToPixel(layout, ys, false, values[3]);
  return h;
}

double BubbleDiameter(double size, double largest, double minSize, double maxSize, int bubbleType) {
  if (!(size > 0) || !(largest > 0) || !std::isfinite(size)) return 0;
  const double ratio = std::min(1.0, size / largest);
  // The square root makes the bubble's area follow the size; type 2 makes the diameter follow it.
  // For size 25 of 100 and a maximum of 40, that is 20 against 10 pixels. The minimum is applied
  // afterwards and so wins over a smaller result.
  const double d = maxSize * (bubbleType == 2 ? ratio : std::sqrt(ratio));
  return std::max(d, minSize);
}

double DistanceToRect(const PixelRect& rect, double px, double py, bool alongX) {
  const double dx = px < rect.left ? rect.left - px : px > rect.right ? px - rect.right : 0;
  if (alongX) return dx;
  const double dy = py < rect.top ? rect.top - py : py > rect.bottom ? py - rect.bottom : 0;
  return std::sqrt(dx * dx + dy * dy);
}

LabelPlacement PlaceLabel(const LabelPlacementInput& in) {
  LabelPlacement out;
  out.anchorX = in.ax;
  out.anchorY = in.ay;
  out.lineHeight = in.fontPixels * 1.4;
  const double block = std::max(0, in.lines) * out.lineHeight;
  const int estimate = static_cast<int>(in.fontPixels * 0.6 * static_cast<double>(std::max(0, in.longestLine)));
  // The 6 is 3 pixels of padding on either side of the text, which is why the box below starts at
  // tx - 3. The wider of the estimated and the measured text counts.
  const double width = std::max(in.minWidth, std::max(estimate, in.measuredWidth) + 6);
  double tx = in.ax + in.offset, ty = in.ay - in.offset - block / 2.0, lx = tx;
  int align = 1;
  // Anchor 256 keeps the defaults: text starting to the right of the point and raised above it.
  // Other anchors are compass bits, where 1 wins over 2 and 32 over 16, and align follows the
  // horizontal side: 1 starts at textX, -1 ends there, 0 is centred on it.
  if (in.anchor != 256) {
    const int east = (in.anchor & 1) ? 1 : (in.anchor & 2) ? -1 : 0;
    const int south = (in.anchor & 32) ? 1 : (in.anchor & 16) ? -1 : 0;
    const double px = in.ax + east * in.offset, py = in.ay + south * in.offset;
    align = east;
    lx = px;
    tx = east > 0 ? px : east < 0 ? px - width + 6 : px - (width - 6) / 2.0;
    ty = south > 0 ? py : south < 0 ? py - block : py - block / 2.0;
  }
  // A minimum height extends the box downward; the text lines and the leader keep their place.
  out.box = {tx - 3, ty, tx - 3 + width, ty + std::max(block, static_cast<double>(in.minHeight))};
  out.textX = lx;
  out.firstLineY = ty + out.lineHeight / 2.0;
  out.align = align;
  out.leaderX = lx;
  out.leaderY = ty + block / 2.0;
  return out;
}

void KeepLabelInside(LabelPlacement& place, const LayoutBox& bounds) {
  if (bounds.Width() <= 0 || bounds.Height() <= 0) return;
  const auto shift = [](double low, double high, double min, double max) {
    // A span too long for the bounds is lined up with the low edge, so its start stays visible.
    // Shifts are whole pixels rounded towards the inside: a high end of 103.4 with a limit of 100
    // moves by -4, not -3.4.
    if (high - low >= max - min || low < min) return std::ceil(min - low);
    if (high > max) return std::floor(max - high);
    return 0.0;
  };
  const double dx = shift(place.box.left, place.box.right, bounds.left, bounds.right);
  const double dy = shift(place.box.top, place.box.bottom, bounds.top, bounds.bottom);
  place.box = {place.box.left + dx, place.box.top + dy, place.box.right + dx, place.box.bottom + dy};
  place.textX += dx;
  place.leaderX += dx;
  place.firstLineY += dy;
  place.leaderY += dy;
}

LabelPlacement PlaceLabelInside(const LabelPlacementInput& in, const LayoutBox& bounds) {
  LabelPlacement place = PlaceLabel(in);
  if (bounds.Width() <= 0 || bounds.Height() <= 0) return place;
  // How far a span runs out of [min, max].
  const auto overrun = [](double low, double high, double min, double max) {
    return std::max(0.0, min - low) + std::max(0.0, high - max);
  };
  const PixelRect box = place.box;
  if (overrun(box.left, box.right, bounds.left, bounds.right) > 0) {
    // Reflects the box about the anchor, x becoming 2 * anchorX - x, and keeps the result only if
    // it sticks out less. With anchor 95 and bounds 0 to 120, a box from 100 to 140 flips to 50 to
    // 90. The alignment flips too, so the text still fits its box.
    const PixelRect mirrored{2 * place.anchorX - box.right, box.top, 2 * place.anchorX - box.left, box.bottom};
    if (overrun(mirrored.left, mirrored.right, bounds.left, bounds.right) <
        overrun(box.left, box.right, bounds.left, bounds.right)) {
      place.box = mirrored;
      place.textX = 2 * place.anchorX - place.textX;
      place.leaderX = 2 * place.anchorX - place.leaderX;
      place.align = -place.align;
    }
  }
  const PixelRect across = place.box;
  if (overrun(across.top, across.bottom, bounds.top, bounds.bottom) > 0) {
    const PixelRect mirrored{across.left, 2 * place.anchorY - across.bottom, across.right, 2 * place.anchorY - across.top};
    if (overrun(mirrored.top, mirrored.bottom, bounds.top, bounds.bottom) <
        overrun(across.top, across.bottom, bounds.top, bounds.bottom)) {
      const double dy = mirrored.top - across.top;
      place.box = mirrored;
      // Lines still run downward after the flip, so the first line moves along with the box top
      // instead of being mirrored like the leader.
      place.firstLineY += dy;
      place.leaderY = 2 * place.anchorY - place.leaderY;
    }
  }
  KeepLabelInside(place, bounds);
  return place;
}

// Goes through the texts in order and keeps each one that clears the last one kept, so earlier
// texts win. With extents of 30 and a gap of 4, centres 0, 20, 40 show the first and third.
// Comparing with just the last one relies on centres that run steadily in one direction. A missing
// extent counts as 0.
std::vector<bool> ThinAxisTexts(const std::vector<double>& centres, const std::vector<double>& extents, double gap) {
  std::vector<bool> shown(centres.size(), false);
  bool any = false;
  double lastLow = 0, lastHigh = 0;
  for (size_t i = 0; i < centres.size(); ++i) {
    const double half = (i < extents.size() ? extents[i] : 0) / 2;
    const double low = centres[i] - half, high = centres[i] + half;
    // Axes may run either way: overlap is tested on the intervals.
    if (any && low < lastHigh + gap && high > lastLow - gap) continue;
    shown[i] = true;
    any = true;
    lastLow = low;
    lastHigh = high;
  }
  return shown;
}

LayoutBox LabelRect(const PixelRect& box) {
  // Rounds outward, so the integer box covers the whole fractional one.
  return {static_cast<int>(std::floor(box.left)), static_cast<int>(std::floor(box.top)),
          static_cast<int>(std::ceil(box.right)), static_cast<int>(std::ceil(box.bottom))};
}

LayoutBox LegendEntryBox(const Layout& layout, int index) {
  // The 4 is the upper half of the 8 pixels ComputeLayout adds to the legend height; LegendEntryAt
  // must use the same offset to find the same rows.
  const int top = layout.legend.top + 4 + index * kLayoutLineHeight;
  return {layout.legend.left, top, layout.legend.right, top + kLayoutLineHeight};
}

int LegendEntryAt(const Layout& layout, int entries, int px, int py) {
  if (layout.legend.Width() <= 0 || px < layout.legend.left || px >= layout.legend.right) return -1;
  const int dy = py - (layout.legend.top + 4);
  // Tested before dividing, because integer division truncates towards zero and a point just above
  // the first row would otherwise count as entry 0.
  if (dy < 0) return -1;
  const int index = dy / kLayoutLineHeight;
  return index < entries ? index : -1;
}

}  // namespace ovch
