#pragma once
// Plain enhanced metafiles (EMF, no EMF+ records) through libEMF, so that
// other programs can read the pictures the GDI+ layer records. libEMF
// brings its own Windows names (SelectObject, DeleteDC ...), which the
// window layer defines as well: it is linked into this library alone, its
// names kept inside, and only this class is seen from outside. Coordinates
// are pixels of a 96 dpi picture, y downwards.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ozemf {

struct EmfPoint {
  double x = 0, y = 0;
};

class EmfWriter {
public:
  EmfWriter();
  ~EmfWriter();
  EmfWriter(const EmfWriter&) = delete;
  EmfWriter& operator=(const EmfWriter&) = delete;

  // Starts the file at path for a picture of width x height pixels; false
  // (and nothing open) when it cannot be made.
  bool Open(const std::string& path, int width, int height);
  bool IsOpen() const;
  // A line through the points (closed: back to the first), colour ARGB,
  // width in pixels, dash 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot.
  void Polyline(const std::vector<EmfPoint>& points, std::uint32_t argb, double width, int dash, bool closed);
  // The polygon filled in colour (winding or alternate fill). hatch -1 is a
  // solid fill; 0 to 5 the six hatch patterns of GDI drawn in colour over
  // background.
  void FillPolygon(const std::vector<EmfPoint>& points, std::uint32_t argb, bool winding, int hatch = -1,
                   std::uint32_t background = 0xFFFFFFFFu);
  // UTF-8 text whose top left corner is (x, y), turned counter-clockwise
  // by angle degrees about it; the em height in pixels.
  void Text(const std::string& utf8, double x, double y, double angle, const std::string& face, double emPixels,
            bool bold, bool italic, bool underline, bool strikeout, std::uint32_t argb);
  // Ends the file; false when it could not be written completely (the
  // file is then removed).
  bool Close();

private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace ozemf
