// Many copies of one symbol drawn into an image surface: the symbol is drawn
// once per sub-pixel position into a small stamp and the stamps are blended
// into the surface's pixels, so that a series of a million points costs a
// million small blends instead of a million Cairo paths.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

typedef struct _cairo cairo_t;

namespace ovch {

class SymbolStamps {
public:
  // Draws one symbol centred at (x, y) in the coordinates of cr.
  using DrawOne = std::function<void(cairo_t* cr, double x, double y)>;
  // extent: how far from its centre the symbol reaches, in pixels.
  SymbolStamps(DrawOne draw, double extent);
  ~SymbolStamps();
  SymbolStamps(const SymbolStamps&) = delete;
  SymbolStamps& operator=(const SymbolStamps&) = delete;

  // Whether cr can take stamps: an image surface of 32-bit pixels, drawn
  // with the OVER operator at whole-pixel offsets without scaling, clipped
  // to whole-pixel rectangles. Otherwise the caller draws one by one.
  bool Begin(cairo_t* cr);
  // One symbol centred at (x, y) in the coordinates of cr; after Begin.
  void Stamp(double x, double y);
  // Symbols centred at point(0) .. point(count - 1) (false: none there), the
  // same pixels as Stamp for each in turn: a long series is blended by bands
  // of rows side by side, each pixel still taking the symbols in their order.
  void StampAll(std::size_t count, const std::function<bool(std::size_t, double& x, double& y)>& point);
  // Hands the pixels back to Cairo.
  void End();

  // Sub-pixel positions per pixel in each direction.
  static constexpr int kSteps = 16;

private:
  struct Clip {
    int left, top, right, bottom;  // device pixels, right and bottom exclusive
  };
  // One symbol at one sub-pixel position: its pixels, and per row the
  // columns [first, last) that hold any.
  struct Pixels {
    std::vector<unsigned> argb;
    std::vector<std::pair<int, int>> spans;
  };
  const Pixels& StampAt(int fx, int fy);
  // Where the symbol at (x, y) goes: its stamp's top left pixel and its
  // sub-pixel position; false when it is far outside any surface.
  bool Place(double x, double y, long& left, long& top, int& fx, int& fy) const;
  // Whether the stamp at left, top touches a clip.
  bool Touches(long left, long top) const;
  // Blends the stamp's rows [from, to) of the surface.
  void Blend(const Pixels& stamp, long left, long top, long from, long to);

  DrawOne m_draw;
  int m_half;  // the stamp's centre pixel; the stamp is 2 * m_half + 1 wide
  std::vector<Pixels> m_stamps;
  std::vector<bool> m_made;
  cairo_t* m_cr = nullptr;
  unsigned char* m_pixels = nullptr;
  int m_stride = 0;
  double m_dx = 0, m_dy = 0;
  std::vector<Clip> m_clips;
};

}  // namespace ovch
