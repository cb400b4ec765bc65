/*
 * Blends cached pictures of a symbol straight into the pixels of a Cairo image surface. Begin
 * checks that the target can be written this way and takes its pixel pointer, offsets and clip
 * rectangles. Stamp and StampAll round each centre to a sixteenth of a pixel, draw the stamp for
 * that position on first use and blend it inside the clips. End gives the surface back to Cairo
 * but keeps the stamps for a later Begin. Without a successful Begin the stamping calls do
 * nothing.
 */
#include "platform/charts/ch2d/SymbolStamps.h"

#include <cairo.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace ovch {

namespace {

bool IsWhole(double v) { return v == std::floor(v) && std::fabs(v) < 1e7; }

// Premultiplied src OVER dst as the compositing of Cairo's image surfaces
// does it: each channel of dst times (255 - alpha of src) / 255, rounded,
// plus src's, saturated; two channels at a time.
inline uint32_t Over(uint32_t src, uint32_t dst) {
  constexpr uint32_t kMask = 0x00FF00FF, kPlusOne = 0x10000100;
  const uint32_t rest = 255 - (src >> 24);
  // Adding 128 and folding the high byte back in divides by 255 with rounding and no division. For
  // a channel of 200 under alpha 128, 200 * 127 + 128 = 25528, plus 99 is 25627, and shifted down
  // by 8 that gives 100.
  auto times = [rest](uint32_t pair) {
    uint32_t t = pair * rest + 0x00800080;
    return ((t + ((t >> 8) & kMask)) >> 8) & kMask;
  };
  // A sum above 255 carries into the bit above its channel; kPlusOne less that carry fills the
  // channel with ones. 200 + 100 gives 0x100 - 1 = 0xFF, while without a carry the leftover bit
  // falls outside the mask.
  auto plus = [](uint32_t a, uint32_t b) {
    uint32_t t = a + b;
    t |= kPlusOne - ((t >> 8) & kMask);
    return t & kMask;
  };
  const uint32_t low = plus(times(dst & kMask), src & kMask);
  const uint32_t high = plus(times((dst >> 8) & kMask), (src >> 8) & kMask);
  return low | (high << 8);
}

}  // namespace

// The extra pixel leaves room for the shift of up to 15/16 within the centre pixel. An extent of
// 3.2 gives m_half 5 and a stamp 11 pixels wide.
SymbolStamps::SymbolStamps(DrawOne draw, double extent)
    : m_draw(std::move(draw)),
      m_half(static_cast<int>(std::ceil(std::max(0.0, extent))) + 1),
      m_stamps(kSteps * kSteps),
      m_made(kSteps * kSteps, false) {}

SymbolStamps::~SymbolStamps() { End(); }

// The context is kept without a reference, so it must stay alive until End, which still asks it
// for its target.
bool SymbolStamps::Begin(cairo_t* cr) {
  End();
  if (cr == nullptr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return false;
  cairo_surface_t* target = cairo_get_target(cr);
  // Inside a pushed group Cairo draws to the group's surface; pixels written to the target would
  // then bypass the group.
  if (cairo_get_group_target(cr) != target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  const cairo_format_t format = cairo_image_surface_get_format(target);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
  if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) return false;
  double sx = 1, sy = 1;
  cairo_surface_get_device_scale(target, &sx, &sy);
  if (sx != 1 || sy != 1) return false;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  double ox = 0, oy = 0;
  cairo_surface_get_device_offset(target, &ox, &oy);
  if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || !IsWhole(m.x0 + ox) || !IsWhole(m.y0 + oy)) return false;
  m_dx = m.x0 + ox;
  m_dy = m.y0 + oy;

  const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
  // A clip that is not made of rectangles comes back with an error status, which makes Begin
  // refuse.
  cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
  bool whole = list->status == CAIRO_STATUS_SUCCESS;
  std::vector<Clip> clips;
  for (int i = 0; whole && i < list->num_rectangles; ++i) {
    const cairo_rectangle_t& r = list->rectangles[i];
    // The rectangles are in user space, which is device space moved by
    // whole pixels here.
    const double left = r.x + m.x0, top = r.y + m.y0;
    if (!IsWhole(left) || !IsWhole(top) || !IsWhole(r.width) || !IsWhole(r.height)) {
      whole = false;
      break;
    }
    Clip c{static_cast<int>(left + ox), static_cast<int>(top + oy), 0, 0};
    // The right and bottom edges are computed before left and top are clamped: a clip at -5 that
    // is 20 wide must end at 15, not at 20.
    c.right = std::min(width, c.left + static_cast<int>(r.width));
    c.bottom = std::min(height, c.top + static_cast<int>(r.height));
    c.left = std::max(0, c.left);
    c.top = std::max(0, c.top);
    if (c.left < c.right && c.top < c.bottom) clips.push_back(c);
  }
  cairo_rectangle_list_destroy(list);
  if (!whole) return false;

  // Drawing that Cairo still holds back must reach the pixels before they are read and blended
  // over.
  cairo_surface_flush(target);
  m_pixels = cairo_image_surface_get_data(target);
  if (m_pixels == nullptr) return false;
  m_stride = cairo_image_surface_get_stride(target);
  m_clips = std::move(clips);
  m_cr = cr;
  return true;
}

// The vector of stamps never changes size after construction, so the returned reference stays
// valid while other stamps are made.
const SymbolStamps::Pixels& SymbolStamps::StampAt(int fx, int fy) {
  const int index = fy * kSteps + fx;
  Pixels& stamp = m_stamps[static_cast<size_t>(index)];
  if (m_made[static_cast<size_t>(index)]) return stamp;
  m_made[static_cast<size_t>(index)] = true;
  const int side = 2 * m_half + 1;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
  cairo_t* cr = cairo_create(surface);
  if (m_cr) cairo_set_antialias(cr, cairo_get_antialias(m_cr));
  m_draw(cr, m_half + static_cast<double>(fx) / kSteps, m_half + static_cast<double>(fy) / kSteps);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  stamp.argb.assign(static_cast<size_t>(side) * side, 0u);
  stamp.spans.assign(static_cast<size_t>(side), {0, 0});
  // When the surface could not be made, data is null and the empty spans remain, so the stamp
  // blends nothing.
  for (int y = 0; data && y < side; ++y) {
    unsigned* row = &stamp.argb[static_cast<size_t>(y) * side];
    std::memcpy(row, data + static_cast<size_t>(y) * stride, static_cast<size_t>(side) * 4);
    int first = 0, last = side;
    while (first < last && row[first] == 0) ++first;
    while (last > first && row[last - 1] == 0) --last;
    stamp.spans[static_cast<size_t>(y)] = {first, last};
  }
  cairo_surface_destroy(surface);
  return stamp;
}

bool SymbolStamps::Place(double x, double y, long& left, long& top, int& fx, int& fy) const {
  const double px = (x + m_dx) * kSteps, py = (y + m_dy) * kSteps;
  // Far outside any surface (or not a number): nothing to draw.
  if (!(std::fabs(px) < 1e8 && std::fabs(py) < 1e8)) return false;
  const long qx = static_cast<long>(std::floor(px + 0.5)), qy = static_cast<long>(std::floor(py + 0.5));
  // Division rounding down, also for negative positions, keeps fx within 0 .. 15. A centre at
  // -0.25 gives qx = -4, ix = -1 and fx = 12, which is -1 + 12/16.
  const long ix = qx >= 0 ? qx / kSteps : -((-qx + kSteps - 1) / kSteps);
  const long iy = qy >= 0 ? qy / kSteps : -((-qy + kSteps - 1) / kSteps);
  left = ix - m_half;
  top = iy - m_half;
  fx = static_cast<int>(qx - ix * kSteps);
  fy = static_cast<int>(qy - iy * kSteps);
  return true;
}

bool SymbolStamps::Touches(long left, long top) const {
  const int side = 2 * m_half + 1;
  for (const Clip& c : m_clips)
    if (left < c.right && left + side > c.left && top < c.bottom && top + side > c.top) return true;
  return false;
}

void SymbolStamps::Blend(const Pixels& stamp, long left, long top, long from, long to) {
  const int side = 2 * m_half + 1;
  for (const Clip& c : m_clips) {
    const long y0 = std::max<long>({top, c.top, from}), y1 = std::min<long>({top + side, c.bottom, to});
    if (left >= c.right || left + side <= c.left || y0 >= y1) continue;
    for (long row = y0; row < y1; ++row) {
      const std::pair<int, int> span = stamp.spans[static_cast<size_t>(row - top)];
      const long x0 = std::max<long>(left + span.first, c.left), x1 = std::min<long>(left + span.second, c.right);
      if (x0 >= x1) continue;
      const unsigned* source = stamp.argb.data() + (row - top) * side + (x0 - left);
      auto* target = reinterpret_cast<uint32_t*>(m_pixels + row * m_stride) + x0;
      for (long n = x1 - x0; n > 0; --n, ++source, ++target) {
        const uint32_t s = *source;
        // Opaque pixels are copied and blank ones skipped; Over would give the same result more
        // slowly.
        if ((s >> 24) == 255) *target = s;
        else if (s != 0) *target = Over(s, *target);
      }
    }
  }
}

void SymbolStamps::Stamp(double x, double y) {
  if (m_cr == nullptr) return;
  long left = 0, top = 0;
  int fx = 0, fy = 0;
  if (!Place(x, y, left, top, fx, fy) || !Touches(left, top)) return;
  Blend(StampAt(fx, fy), left, top, std::numeric_limits<long>::min(), std::numeric_limits<long>::max());
}

void SymbolStamps::StampAll(std::size_t count, const std::function<bool(std::size_t, double&, double&)>& point) {
  if (m_cr == nullptr || m_clips.empty()) return;
  // The stamps are drawn by Cairo here, before the bands share them.
  struct Placed {
    long left, top;
    const Pixels* stamp;
  };
  std::vector<Placed> placed;
  placed.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    double x = 0, y = 0;
    long left = 0, top = 0;
    int fx = 0, fy = 0;
    if (!point(i, x, y) || !Place(x, y, left, top, fx, fy) || !Touches(left, top)) continue;
    placed.push_back({left, top, &StampAt(fx, fy)});
  }
  long first = m_clips.front().top, last = m_clips.front().bottom;
  for (const Clip& c : m_clips) {
    first = std::min<long>(first, c.top);
    last = std::max<long>(last, c.bottom);
  }
  // A band takes every symbol that reaches into its rows; a few thousand
  // symbols are not worth a thread.
  constexpr std::size_t kSymbolsPerBand = 20000;
  constexpr long kRowsPerBand = 16;
  cpu_set_t mine;
  const long processors = sched_getaffinity(0, sizeof mine, &mine) == 0
                              ? std::max(1, CPU_COUNT(&mine))
                              : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  // 50000 symbols over 600 rows on 8 processors give 2 bands: the symbol count allows 2, the rows
  // 37, and the fixed limit is 4.
  const long bands = std::max(1L, std::min({processors, 4L, static_cast<long>(placed.size() / kSymbolsPerBand),
                                            (last - first) / kRowsPerBand}));
  auto blendBand = [&](long band) {
    // Each band ends where the next begins, so no two threads write the same row and the blending
    // needs no lock.
    const long from = first + (last - first) * band / bands, to = first + (last - first) * (band + 1) / bands;
    for (const Placed& p : placed) Blend(*p.stamp, p.left, p.top, from, to);
  };
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(bands));
  long started = 1;
  try {
    for (; started < bands; ++started) helpers.emplace_back(blendBand, started);
  } catch (const std::system_error&) {
    // Without another thread the bands left are blended here.
  }
  for (long left = started; left < bands; ++left) blendBand(left);
  blendBand(0);
  // The helpers use this call's local variables by reference, so they must finish before it
  // returns.
  for (std::thread& helper : helpers) helper.join();
}

void SymbolStamps::End() {
  if (m_cr == nullptr) return;
  cairo_surface_mark_dirty(cairo_get_target(m_cr));
  m_cr = nullptr;
  m_pixels = nullptr;
  m_clips.clear();
}

}  // namespace ovch
