// Drawing of a 2D chart on Cairo, text through Pango: backgrounds, header and
// footer, alarm zones, grid lines, axes with ticks and numbers, the series
// (lines and symbols, hole values left out), text areas and the legend.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/charts/ch2d/Chart2DControl.h"
#include "platform/charts/ch2d/ChartAnnotation2D.h"
#include "platform/charts/ch2d/SymbolStamps.h"
#include "platform/charts/common/ChartFill.h"
#include "platform/charts/common/ChartImage.h"
#include "platform/charts/common/ChartPicture.h"
#include "platform/window/GdiObjects.h"

namespace ovch {

namespace {

enum class TextAlign { Left, Center, Right };

// The Pango face and size of a font record (a LOGFONT); faces resolve to
// the Liberation fonts as everywhere in the window layer.
struct ChartTextFont {
  std::string face = "Liberation Sans";
  int pixels = 12;
  bool bold = false;
  bool italic = false;
};

ChartTextFont FontOfRecord(const unsigned char* record) {
  ChartTextFont font;
  if (!record) return font;
  CFont description;
  std::memcpy(&description.m_logFont, record, sizeof(LOGFONT));
  description.m_logFont.lfFaceName[sizeof description.m_logFont.lfFaceName - 1] = '\0';
  font.face = static_cast<const char*>(description.GetRenderFace());
  const int height = description.m_logFont.lfHeight;
  if (height != 0) font.pixels = std::clamp(height < 0 ? -height : height * 4 / 5, 4, 200);
  font.bold = description.m_logFont.lfWeight >= 600;
  font.italic = description.m_logFont.lfItalic != 0;
  return font;
}

// A Pango layout of text in a chart font, unhinted so that its extents are
// the same on every surface; the caller releases it.
PangoLayout* ChartTextLayout(cairo_t* cr, const std::string& text, const ChartTextFont& font) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  cairo_font_options_destroy(options);
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, font.face.c_str());
  pango_font_description_set_absolute_size(description, font.pixels * PANGO_SCALE);
  pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  return layout;
}

bool operator==(const ChartTextFont& a, const ChartTextFont& b) {
  return a.pixels == b.pixels && a.bold == b.bold && a.italic == b.italic && a.face == b.face;
}

// Layouts on one cairo context, one per font, each given text after text: a
// layout is made with its font options and font description once per font,
// not once for every label of a chart with thousands of them. A layout given
// a text is laid out as a new one with that text would be.
class FontLayouts {
public:
  explicit FontLayouts(cairo_t* cr) : m_cr(cr) {}
  ~FontLayouts() { Clear(); }
  FontLayouts(const FontLayouts&) = delete;
  FontLayouts& operator=(const FontLayouts&) = delete;

  PangoLayout* Of(const std::string& text, const ChartTextFont& font) {
    PangoLayout* layout = nullptr;
    for (const auto& [own, made] : m_layouts)
      if (own == font) {
        layout = made;
        break;
      }
    if (!layout) {
      // Fonts come from the labels' records, each of which may differ:
      // keep a handful, not one for every font ever seen.
      if (m_layouts.size() >= 16) Clear();
      layout = ChartTextLayout(m_cr, std::string(), font);
      m_layouts.emplace_back(font, layout);
    }
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    return layout;
  }

private:
  void Clear() {
    for (const auto& entry : m_layouts) g_object_unref(entry.second);
    m_layouts.clear();
  }
  cairo_t* m_cr;
  std::vector<std::pair<ChartTextFont, PangoLayout*>> m_layouts;
};

// Texts are measured on a surface of their own, one pixel, untransformed,
// kept by each thread that measures.
class TextMeasure {
public:
  TextMeasure()
      : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)), m_cr(cairo_create(m_surface)),
        m_layouts(m_cr) {}
  ~TextMeasure() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
  }
  std::pair<int, int> Size(const std::string& text, const ChartTextFont& font) {
    int w = 0, h = 0;
    pango_layout_get_pixel_size(m_layouts.Of(text, font), &w, &h);
    return {w, h};
  }
  PangoLayout* Layout(const std::string& text, const ChartTextFont& font) { return m_layouts.Of(text, font); }
  cairo_t* Context() const { return m_cr; }

private:
  cairo_surface_t* m_surface;
  cairo_t* m_cr;
  FontLayouts m_layouts;
};

TextMeasure& Measurer() {
  thread_local TextMeasure measure;
  return measure;
}

// Width and height in pixels of text as DrawChartText draws it.
std::pair<int, int> ChartTextSize(const std::string& text, const ChartTextFont& font) {
  if (text.empty()) return {0, 0};
  return Measurer().Size(text, font);
}

// A laid-out text; (x, y) is the anchor point of the alignment, vertically
// the middle of the text block. angle in degrees, counterclockwise.
void ShowChartText(cairo_t* cr, PangoLayout* layout, double x, double y, TextAlign align, unsigned color,
                   double angle = 0) {
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  if (angle != 0) cairo_rotate(cr, -angle * M_PI / 180);
  double dx = align == TextAlign::Left ? 0 : align == TextAlign::Center ? -w / 2.0 : -w;
  cairo_move_to(cr, dx, -h / 2.0);
  SetSourceColorRef(cr, color);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
}

// Text in a chart font, placed as ShowChartText places it.
void DrawChartText(cairo_t* cr, const std::string& text, double x, double y, TextAlign align, unsigned color,
                   const ChartTextFont& font, double angle = 0) {
  if (text.empty()) return;
  PangoLayout* layout = ChartTextLayout(cr, text, font);
  ShowChartText(cr, layout, x, y, align, color, angle);
  g_object_unref(layout);
}

}  // namespace

// A label's lines laid out once, as glyphs at their places in each line's
// layout: a repaint draws them without laying out every text again (with a
// label on each of 100,000 points, laying out was half a paint). Kept for
// the values and the picture's kind (its scale and font options) they were
// laid out for.
struct LabelGlyphs2D {
  struct Run {
    PangoFont* font = nullptr;
    size_t first = 0, count = 0;
  };
  struct Line {
    int width = 0, height = 0;  // pixels, as the layout's size
    std::vector<Run> runs;
  };
  uint64_t revision = UINT64_MAX;
  double matrix[4] = {0, 0, 0, 0};
  unsigned long options = 0;
  // Fonts belong to the font map of the thread that laid the text out.
  std::thread::id thread;
  std::vector<Line> lines;
  std::vector<PangoGlyphInfo> glyphs;  // offsets hold the run's place and the baseline

  LabelGlyphs2D() = default;
  LabelGlyphs2D(const LabelGlyphs2D&) = delete;
  LabelGlyphs2D& operator=(const LabelGlyphs2D&) = delete;
  ~LabelGlyphs2D() { Clear(); }
  void Mark(uint64_t made, const double (&m)[4], unsigned long o) {
    revision = made;
    std::copy(std::begin(m), std::end(m), std::begin(matrix));
    options = o;
    thread = std::this_thread::get_id();
  }
  bool Fits(uint64_t made, const double (&m)[4], unsigned long o) const {
    return revision == made && options == o && std::equal(std::begin(m), std::end(m), std::begin(matrix)) &&
           thread == std::this_thread::get_id();
  }
  void Clear() {
    for (const Line& line : lines)
      for (const Run& run : line.runs) g_object_unref(run.font);
    lines.clear();
    glyphs.clear();
  }
};

namespace {

// What a picture's text looks like beyond the layouts' own settings: the
// scale of its matrix and its surface's font options.
struct PictureKind {
  double matrix[4];
  unsigned long options;
};

PictureKind KindOf(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_surface_get_font_options(cairo_get_target(cr), options);
  const PictureKind kind{{m.xx, m.yx, m.xy, m.yy}, cairo_font_options_hash(options)};
  cairo_font_options_destroy(options);
  return kind;
}

// The runs of a laid-out line of text with every glyph's place in the
// layout folded into its offsets, so that each glyph lands where drawing the
// layout puts it.
void KeepLaidOutLine(PangoLayout* layout, LabelGlyphs2D& out) {
  LabelGlyphs2D::Line line;
  pango_layout_get_pixel_size(layout, &line.width, &line.height);
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
    if (!run) continue;
    PangoRectangle logical;
    pango_layout_iter_get_run_extents(iter, nullptr, &logical);
    const int baseline = pango_layout_iter_get_baseline(iter);
    LabelGlyphs2D::Run kept;
    kept.font = PANGO_FONT(g_object_ref(run->item->analysis.font));
    kept.first = out.glyphs.size();
    kept.count = static_cast<size_t>(run->glyphs->num_glyphs);
    // The renderer advances each glyph by the widths before it; the run's
    // place in the line and the line's baseline go into every glyph's
    // offsets, where drawing the layout adds them to the run's start.
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
      PangoGlyphInfo info = run->glyphs->glyphs[i];
      info.geometry.x_offset += logical.x;
      info.geometry.y_offset += baseline;
      out.glyphs.push_back(info);
    }
    line.runs.push_back(kept);
  } while (pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  out.lines.push_back(std::move(line));
}

// Draws a kept line as ShowChartText draws its layout.
void ShowLaidOutLine(cairo_t* cr, const LabelGlyphs2D& laid, const LabelGlyphs2D::Line& line, PangoGlyphString* scratch,
                     double x, double y, TextAlign align, unsigned color) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  const double dx = align == TextAlign::Left ? 0 : align == TextAlign::Center ? -line.width / 2.0 : -line.width;
  SetSourceColorRef(cr, color);
  for (const LabelGlyphs2D::Run& run : line.runs) {
    pango_glyph_string_set_size(scratch, static_cast<int>(run.count));
    for (size_t i = 0; i < run.count; ++i) {
      scratch->glyphs[i] = laid.glyphs[run.first + i];
      scratch->log_clusters[i] = 0;
    }
    cairo_move_to(cr, dx, -line.height / 2.0);
    pango_cairo_show_glyph_string(cr, run.font, scratch);
  }
  cairo_restore(cr);
}

void SetDash(cairo_t* cr, int pattern, double width) {
  double w = std::max(1.0, width);
  switch (pattern) {
  case 3: { double d[] = {8 * w, 4 * w}; cairo_set_dash(cr, d, 2, 0); break; }
  case 4: { double d[] = {1 * w, 3 * w}; cairo_set_dash(cr, d, 2, 0); break; }
  case 5: { double d[] = {4 * w, 4 * w}; cairo_set_dash(cr, d, 2, 0); break; }
  case 6: { double d[] = {8 * w, 3 * w, 3 * w, 3 * w}; cairo_set_dash(cr, d, 4, 0); break; }
  case 7: { double d[] = {6 * w, 3 * w, 1 * w, 3 * w}; cairo_set_dash(cr, d, 4, 0); break; }
  default: cairo_set_dash(cr, nullptr, 0, 0); break;
  }
}

bool LineDrawn(int pattern) { return pattern >= 2 && pattern <= 7; }

void PolygonPath(cairo_t* cr, const double* xy, int count) {
  cairo_move_to(cr, xy[0], xy[1]);
  for (int i = 1; i < count; ++i) cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
  cairo_close_path(cr);
}

// One symbol of control shape (2 to 16) centred at (x, y).
void DrawSymbol(cairo_t* cr, int shape, double x, double y, int size, unsigned color) {
  if (shape < 2 || shape > 16 || size <= 0) return;
  const double r = size / 2.0;
  SetSourceColorRef(cr, color);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_new_path(cr);
  switch (shape) {
  case 2: cairo_arc(cr, x, y, std::max(1.5, r / 2), 0, 2 * M_PI); cairo_fill(cr); break;
  case 3: cairo_rectangle(cr, x - r, y - r, 2 * r, 2 * r); cairo_fill(cr); break;
  case 4: { double p[] = {x, y - r, x + r, y + r, x - r, y + r}; PolygonPath(cr, p, 3); cairo_fill(cr); break; }
  case 5: { double p[] = {x, y - r, x + r, y, x, y + r, x - r, y}; PolygonPath(cr, p, 4); cairo_fill(cr); break; }
  case 6:
    for (int i = 0; i < 4; ++i) {
      double a = i * M_PI / 4;
      cairo_move_to(cr, x - r * std::cos(a), y - r * std::sin(a));
      cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_stroke(cr);
    break;
  case 7: cairo_move_to(cr, x, y - r); cairo_line_to(cr, x, y + r); cairo_stroke(cr); break;
  case 8: cairo_move_to(cr, x - r, y); cairo_line_to(cr, x + r, y); cairo_stroke(cr); break;
  case 9:
    cairo_move_to(cr, x, y - r); cairo_line_to(cr, x, y + r);
    cairo_move_to(cr, x - r, y); cairo_line_to(cr, x + r, y);
    cairo_stroke(cr);
    break;
  case 10: cairo_arc(cr, x, y, r - 0.5, 0, 2 * M_PI); cairo_stroke(cr); break;
  case 11: cairo_rectangle(cr, x - r + 0.5, y - r + 0.5, 2 * r - 1, 2 * r - 1); cairo_stroke(cr); break;
  case 12: { double p[] = {x - r, y - r, x + r, y - r, x, y + r}; PolygonPath(cr, p, 3); cairo_fill(cr); break; }
  case 13:
    cairo_move_to(cr, x - r, y - r); cairo_line_to(cr, x + r, y + r);
    cairo_move_to(cr, x - r, y + r); cairo_line_to(cr, x + r, y - r);
    cairo_stroke(cr);
    break;
  case 14: { double p[] = {x, y - r, x + r, y + r, x - r, y + r}; PolygonPath(cr, p, 3); cairo_stroke(cr); break; }
  case 15: { double p[] = {x, y - r, x + r, y, x, y + r, x - r, y}; PolygonPath(cr, p, 4); cairo_stroke(cr); break; }
  case 16: { double p[] = {x - r, y - r, x + r, y - r, x, y + r}; PolygonPath(cr, p, 3); cairo_stroke(cr); break; }
  default: break;
  }
}

void FillBox(cairo_t* cr, const LayoutBox& box, unsigned color) {
  if (box.Width() <= 0 || box.Height() <= 0) return;
  SetSourceColorRef(cr, color);
  cairo_rectangle(cr, box.left, box.top, box.Width(), box.Height());
  cairo_fill(cr);
}

void DrawLines(cairo_t* cr, const std::vector<std::string>& lines, const LayoutBox& box, int adjust, unsigned color,
               const ChartTextFont& font) {
  if (box.Height() <= 0) return;
  TextAlign align = adjust == 1 ? TextAlign::Left : adjust == 2 ? TextAlign::Right : TextAlign::Center;
  double x = align == TextAlign::Left ? box.left + 4 : align == TextAlign::Right ? box.right - 4 : (box.left + box.right) / 2.0;
  double y = box.top + 2 + kLayoutLineHeight / 2.0;
  for (const std::string& line : lines) {
    DrawChartText(cr, line, x, y, align, color, font);
    y += kLayoutLineHeight;
  }
}

struct PointXY {
  double x, y;
  bool hole;
};

std::vector<PointXY> SeriesPixels(const XrtDataObject& data, size_t set, const Layout& L, const AxisScale& xs,
                                  const AxisScale& ys) {
  std::vector<PointXY> out;
  const std::vector<float>& xv = data.type == 1 ? data.x[0] : data.x[set];
  for (size_t p = 0; p < data.y[set].size(); ++p) {
    double x = p < xv.size() ? xv[p] : static_cast<double>(p);
    double y = data.y[set][p];
    bool hole = x == data.hole || y == data.hole || !std::isfinite(x) || !std::isfinite(y);
    out.push_back({hole ? 0 : ValueToPixel(L, xs, true, x), hole ? 0 : ValueToPixel(L, ys, false, y), hole});
  }
  return out;
}

bool IsHole(const XrtDataObject& data, double value) { return value == data.hole || !std::isfinite(value); }

void OutlinePath(cairo_t* cr, unsigned colour) {
  SetSourceColorRef(cr, colour);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

}  // namespace

int FontPixelsOfRecord(const unsigned char* record) { return FontOfRecord(record).pixels; }

int TextWidthOfRecord(const unsigned char* record, const std::string& text) {
  return ChartTextSize(text, FontOfRecord(record)).first;
}

const TextArea2D::Measured& MeasuredText(const TextArea2D& area, bool width) {
  TextArea2D::Measured& m = area.measured;
  const PropertyStore& t = *area.values;
  if (m.revision != t.Revision()) {
    m.shown = t.GetInt(283) != 0;
    m.method = t.GetInt(21248);
    m.group = t.GetInt(17922) == 2 ? 2 : 1;
    m.set = t.GetInt(2315);
    m.point = t.GetInt(2316);
    m.pixelX = t.GetInt(2830);
    m.pixelY = t.GetInt(2831);
    m.valueX = t.GetReal(1821);
    m.valueY = t.GetReal(1822);
    m.offset = t.GetInt(2317);
    m.anchor = t.GetInt(16897);
    m.connected = t.GetInt(282) != 0;
    m.bordered = t.GetInt(17669) != 0;
    m.foreground = t.GetInt(525);
    m.background = t.GetInt(524);
    m.borderWidth = t.GetInt(1553);
    m.pictureLayout = t.GetInt(22022);
    m.lines = t.GetLines(3334);
    const ChartTextFont font = FontOfRecord(t.GetRecord(2052));
    m.face = font.face;
    m.pixels = font.pixels;
    m.bold = font.bold;
    m.italic = font.italic;
    m.longestLine = 0;
    for (const std::string& line : m.lines) m.longestLine = std::max(m.longestLine, static_cast<int>(line.size()));
    m.revision = t.Revision();
  }
  if (width && m.widthRevision != m.revision) {
    // The layouts that measure the lines give their glyphs too: a picture
    // of the measuring kind (untransformed, on an image) draws them without
    // laying the texts out a second time.
    const ChartTextFont font{m.face, m.pixels, m.bold, m.italic};
    TextMeasure& measure = Measurer();
    if (!area.glyphs) area.glyphs = std::make_shared<LabelGlyphs2D>();
    LabelGlyphs2D& laid = *area.glyphs;
    laid.Clear();
    m.width = 0;
    for (const std::string& line : m.lines) {
      if (line.empty()) {
        laid.lines.emplace_back();
        continue;
      }
      KeepLaidOutLine(measure.Layout(line, font), laid);
      m.width = std::max(m.width, laid.lines.back().width);
    }
    const PictureKind kind = KindOf(measure.Context());
    laid.Mark(m.revision, kind.matrix, kind.options);
    m.widthRevision = m.revision;
  }
  return m;
}

void Chart2DControl::DrawSeries(cairo_t* cr, const ChartGeometry2D& g, int group) {
  const XrtDataObject* data = Data(group);
  if (!data) return;
  const Layout& L = g.layout;
  const AxisScale& ys = ScaleOfGroup(g, group);
  const bool outlines = m_values.GetInt(281) != 0;
  const unsigned outlineColour = static_cast<unsigned>(m_values.GetInt(523));
  auto hidden = [&](size_t s) { return s < data->display.size() && data->display[s] == 2; };
  const size_t sets = data->y.size();
  const PointLooks2D looks = PointLooksOf(group);

  switch (ChartType(group)) {
  case kChartBar: {
    const BarSetup2D setup = BarSetup(g, group);
    // Bars narrower than a pixel that follow one another in one pixel
    // column with the same look are drawn as the one bar they cover there:
    // a million observations are some hundreds of rectangles and outlines,
    // not a million strokes. Wider bars are drawn one by one as before.
    struct Pending {
      bool held = false;
      double left = 0, top = 0, right = 0, bottom = 0, column = 0;
      XrtDataStyle look{};
    } pending;
    const auto draw = [&](double left, double top, double right, double bottom, const XrtDataStyle& look) {
      cairo_new_path(cr);
      cairo_rectangle(cr, left, top, right - left, bottom - top);
      FillPathPreserve(cr, look.fpat, look.color, 0, false);
      if (outlines) OutlinePath(cr, outlineColour);
      cairo_new_path(cr);
    };
    const auto flush = [&] {
      if (pending.held) draw(pending.left, pending.top, pending.right, pending.bottom, pending.look);
      pending.held = false;
    };
    for (size_t s = 0; s < sets; ++s)
      for (size_t p = 0; p < data->y[s].size(); ++p) {
        PixelRect r;
        if (!BarOf(g, setup, group, static_cast<int>(s), static_cast<int>(p), &r)) continue;
        const XrtDataStyle look = LookOf(looks, static_cast<int>(s), static_cast<int>(p));
        const double left = r.left, right = r.left + r.Width(), top = r.top, bottom = r.top + r.Height();
        const double column = std::floor(left);
        const bool thin = right - left < 1.0 && std::floor(right) <= column + 1.0;
        if (pending.held && thin && column == pending.column && look.color == pending.look.color &&
            look.fpat == pending.look.fpat) {
          pending.left = std::min(pending.left, left);
          pending.right = std::max(pending.right, right);
          pending.top = std::min(pending.top, top);
          pending.bottom = std::max(pending.bottom, bottom);
          continue;
        }
        flush();
        if (thin) {
          pending = {true, left, top, right, bottom, column, look};
          continue;
        }
        draw(left, top, right, bottom, look);
      }
    flush();
    return;
  }
  case kChartCandle:
  case kChartHiLo: {
    const bool candle = ChartType(group) == kChartCandle;
    const double spacing = candle ? BarSetup(g, group).spacing : 1;
    // The area's three switches: a candle's line from its low to its high
    // end (277), a high-low item's ticks at its third (275) and its fourth
    // value (276).
    const bool candleLine = m_values.GetInt(277) != 0, upperTick = m_values.GetInt(275) != 0,
               lowerTick = m_values.GetInt(276) != 0;
    for (size_t first = 0; first + 4 <= sets; first += 4) {
      if (hidden(first)) continue;
      for (size_t p = 0; p < data->y[first].size(); ++p) {
        const double x = XOf(*data, first, p);
        double values[4];
        bool hole = IsHole(*data, x);
        for (size_t k = 0; k < 4; ++k) {
          values[k] = p < data->y[first + k].size() ? data->y[first + k][p] : data->hole;
          hole = hole || IsHole(*data, values[k]);
        }
        if (hole) continue;
        const XrtDataStyle look = LookOf(looks, static_cast<int>(first), static_cast<int>(p));
        SetSourceColorRef(cr, look.color);
        cairo_set_line_width(cr, std::max(1, look.width));
        SetDash(cr, LineDrawn(look.lpat) ? look.lpat : 2, look.width);
        if (candle) {
          const CandleParts c = CandleGeometry(L, g.x, ys, x, values, spacing, m_values.GetInt(2311));
          if (candleLine) {
            cairo_move_to(cr, c.x, c.lineTop);
            cairo_line_to(cr, c.x, c.lineBottom);
            cairo_stroke(cr);
          }
          cairo_rectangle(cr, c.box.left, c.box.top, c.box.Width(), c.box.Height());
          if (!FillPathPreserve(cr, look.fpat, look.color, 0, false)) {
            // An unfilled box still hides the line behind it.
            SetSourceColorRef(cr, static_cast<unsigned>(m_values.GetInt(522)));
            cairo_fill_preserve(cr);
          }
          OutlinePath(cr, look.color);
        } else {
          const HiLoParts h = HiLoGeometry(L, g.x, ys, x, values);
          cairo_move_to(cr, h.x, h.lineTop);
          cairo_line_to(cr, h.x, h.lineBottom);
          for (const auto& [at, shown] : {std::pair{h.upperWhisker, upperTick}, std::pair{h.lowerWhisker, lowerTick}}) {
            if (!shown) continue;
            cairo_move_to(cr, h.x - kWhiskerHalfWidth, at);
            cairo_line_to(cr, h.x + kWhiskerHalfWidth, at);
          }
          cairo_stroke(cr);
        }
      }
    }
    cairo_set_dash(cr, nullptr, 0, 0);
    return;
  }
  case kChartBubble: {
    double largest = 0;
    for (size_t s = 1; s < sets; s += 2)
      for (float size : data->y[s])
        if (!IsHole(*data, size)) largest = std::max(largest, static_cast<double>(size));
    const double minSize = m_values.GetReal(1826), maxSize = m_values.GetReal(1827);
    const int bubbleType = m_values.GetInt(22272);
    for (size_t s = 0; s + 2 <= sets; s += 2) {
      if (hidden(s)) continue;
      for (size_t p = 0; p < data->y[s].size(); ++p) {
        const double x = XOf(*data, s, p), y = data->y[s][p];
        const double size = p < data->y[s + 1].size() ? data->y[s + 1][p] : data->hole;
        if (IsHole(*data, x) || IsHole(*data, y) || IsHole(*data, size)) continue;
        const double d = BubbleDiameter(size, largest, minSize, maxSize, bubbleType);
        if (d <= 0) continue;
        const XrtDataStyle look = LookOf(looks, static_cast<int>(s), static_cast<int>(p));
        cairo_new_path(cr);
        cairo_arc(cr, ValueToPixel(L, g.x, true, x), ValueToPixel(L, ys, false, y), d / 2, 0, 2 * M_PI);
        FillPathPreserve(cr, look.fpat, look.color, 0, false);
        if (outlines) OutlinePath(cr, outlineColour);
        cairo_new_path(cr);
      }
    }
    return;
  }
  default: break;
  }

  // Plots: lines first, symbols over them; a hole breaks the line.
  for (size_t s = 0; s < sets; ++s) {
    if (hidden(s)) continue;
    const XrtDataStyle* own = ExistingStyle(group, static_cast<int>(s));
    XrtDataStyle style = own ? *own : DefaultDataStyle(static_cast<int>(s));
    std::vector<PointXY> pixels = SeriesPixels(*data, s, L, g.x, ys);
    if (LineDrawn(style.lpat)) {
      SetSourceColorRef(cr, style.color);
      cairo_set_line_width(cr, std::max(1, style.width));
      SetDash(cr, style.lpat, style.width);
      bool open = false;
      for (const PointXY& p : pixels) {
        if (p.hole) {
          open = false;
          continue;
        }
        if (open) cairo_line_to(cr, p.x, p.y);
        else cairo_move_to(cr, p.x, p.y);
        open = true;
      }
      cairo_stroke(cr);
    }
    // The points that look as their series does are stamped: one symbol
    // drawn per sub-pixel position, copied to every point. Points with a
    // look of their own (marked ones) are drawn one by one over them, so a
    // marking of some points leaves the rest of a large series stamped.
    if (style.point >= 2 && style.point <= 16 && style.psize > 0) {
      const int set = static_cast<int>(s);
      const bool ownLooks = looks.sets.count(set) != 0;
      // Which points have a look of their own, by index: the stamping asks
      // for every point (a million), the looks are a map by (set, point).
      std::vector<unsigned char> own(ownLooks ? pixels.size() : 0, 0);
      if (ownLooks)
        for (auto it = looks.FirstOfSet(set); it != looks.looks.end() && it->first.first == set; ++it)
          if (it->first.second >= 0 && static_cast<std::size_t>(it->first.second) < own.size())
            own[static_cast<std::size_t>(it->first.second)] = 1;
      auto hasOwnLook = [&own](std::size_t p) { return p < own.size() && own[p] != 0; };
      SymbolStamps stamps([&style](cairo_t* c, double x, double y) {
        DrawSymbol(c, style.point, x, y, style.psize, style.pcolor);
      }, style.psize / 2.0 + 1);
      if (stamps.Begin(cr)) {
        stamps.StampAll(pixels.size(), [&pixels, &hasOwnLook](std::size_t i, double& x, double& y) {
          x = pixels[i].x;
          y = pixels[i].y;
          return !pixels[i].hole && !hasOwnLook(i);
        });
        stamps.End();
        if (ownLooks) {
          const auto first = looks.FirstOfSet(set);
          for (auto it = first; it != looks.looks.end() && it->first.first == set; ++it) {
            const size_t p = static_cast<size_t>(it->first.second);
            if (p >= pixels.size() || pixels[p].hole) continue;
            const XrtDataStyle& look = it->second;
            DrawSymbol(cr, look.point, pixels[p].x, pixels[p].y, look.psize, look.pcolor);
          }
        }
        continue;
      }
    }
    for (size_t p = 0; p < pixels.size(); ++p) {
      if (pixels[p].hole) continue;
      const XrtDataStyle look = LookOf(looks, static_cast<int>(s), static_cast<int>(p));
      DrawSymbol(cr, look.point, pixels[p].x, pixels[p].y, look.psize, look.pcolor);
    }
  }
}

std::vector<std::pair<double, std::string>> Chart2DControl::AxisMarks(const ChartGeometry2D& g, int axis) const {
  const PropertyStore& v = m_values;
  const AxisScale& scale = axis == 0 ? g.x : axis == 1 ? g.y : g.y2;
  // Annotation method (control values): 2 value labels, 3 times,
  // 1 point labels at the points of the first set, 0 (and any other) values.
  std::vector<std::pair<double, std::string>> marks;
  const int method = v.GetInt(17152 + axis);
  auto inRange = [&](double value) {
    double lo = std::min(scale.min, scale.max), hi = std::max(scale.min, scale.max);
    return value >= lo - 1e-9 * (hi - lo) && value <= hi + 1e-9 * (hi - lo);
  };
  if (method == 2) {
    for (const auto& [value, text] : m_valueLabels[axis])
      if (inRange(value)) marks.emplace_back(value, text);
  } else if (method == 3) {
    const double unit = v.GetInt(20480);
    for (double t : AxisTicks(scale))
      marks.emplace_back(t, FormatAxisTime(XrtValueToTime(m_handle, t), v.GetText(3076), static_cast<int>(unit)));
  } else if (method == 1 && axis == 0) {
    const XrtDataObject* data = Data(1);
    const std::vector<std::string> names = v.GetLines(3330);
    for (size_t p = 0; data && !data->y.empty() && p < names.size() && p < data->y[0].size(); ++p) {
      double x = p < data->x[0].size() ? data->x[0][p] : static_cast<double>(p);
      if (x != data->hole && inRange(x)) marks.emplace_back(x, names[p]);
    }
  } else {
    const std::string format = v.GetText(3078 + axis);
    for (double t : AxisTicks(scale)) marks.emplace_back(t, FormatAxisNumber(t, scale.precision, format));
  }
  return marks;
}

void Chart2DControl::Draw(cairo_t* cr, int width, int height) {
  if (!cr) return;
  SetSize(width, height);
  ChartGeometry2D g = Geometry();
  const Layout& L = g.layout;
  const PropertyStore& v = m_values;
  cairo_save(cr);
  // Interiors: background colour, then the picture in its layout.
  struct Interior {
    const LayoutBox& box;
    int colour, image, layout;
  };
  const Interior interiors[] = {{L.window, 512, 4096, 22016}, {L.area, 514, 4099, 22017},
                                {L.header, 516, 4100, 22018}, {L.footer, 518, 4098, 22019},
                                {L.plot, 522, 4097, 22021}};
  // An interior of the same colour as the one it lies in is not painted
  // again when that one shows a picture, so the picture shows through.
  bool pictureBelow = false;
  int colourBelow = -1;
  for (const Interior& in : interiors) {
    if (in.box.Width() <= 0 || in.box.Height() <= 0) continue;
    const int colour = v.GetInt(in.colour);
    const bool band = in.colour == 516 || in.colour == 518;
    // Header and footer take their colour only where it differs from the
    // chart's, so the default white bands stay invisible over any chart
    // background.
    const bool same = band ? colour == 0xFFFFFF || colour == v.GetInt(512) : pictureBelow && colour == colourBelow;
    if (!same) FillBox(cr, in.box, static_cast<unsigned>(colour));
    const ChartImage* image = Image(in.image);
    if (image) DrawImage(cr, *image, in.box, v.GetInt(in.layout));
    if (!band) {
      pictureBelow = pictureBelow && same ? true : image != nullptr;
      colourBelow = colour;
    }
  }
  DrawLines(cr, v.GetLines(3332), L.header, v.GetInt(16384), static_cast<unsigned>(v.GetInt(517)),
            FontOfRecord(v.GetRecord(2049)));
  DrawLines(cr, v.GetLines(3333), L.footer, v.GetInt(16385), static_cast<unsigned>(v.GetInt(519)),
            FontOfRecord(v.GetRecord(2050)));
  const ChartTextFont axisFont = FontOfRecord(v.GetRecord(2048));

  const unsigned axisColor = static_cast<unsigned>(v.GetInt(515));
  const bool y2Shown = v.GetInt(260) != 0;

  // Plot contents are clipped to the plot rectangle.
  cairo_save(cr);
  cairo_rectangle(cr, L.plot.left, L.plot.top, L.plot.Width(), L.plot.Height());
  cairo_clip(cr);
  for (const auto& zone : m_zones) {
    const XrtAlarmZone& z = zone->record;
    if (!z.visible) continue;
    double x0 = ValueToPixel(L, g.x, true, z.left), x1 = ValueToPixel(L, g.x, true, z.left + z.width);
    double y0 = ValueToPixel(L, g.y, false, z.top), y1 = ValueToPixel(L, g.y, false, z.top - z.height);
    cairo_rectangle(cr, std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0));
    FillPathPreserve(cr, z.fill_pattern, z.fill_color, 0, false);
    SetSourceColorRef(cr, z.line_color);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // Grid lines at the ticks, when the grid-line record draws a line.
  for (int k = 0; k < 2; ++k) {
    const unsigned char* raw = v.GetRecord(1026 + k);
    if (!raw) continue;
    XrtDataStyle line{};
    std::memcpy(&line, raw, sizeof line);
    if (!LineDrawn(line.lpat)) continue;
    SetSourceColorRef(cr, line.color);
    cairo_set_line_width(cr, std::max(1, line.width));
    SetDash(cr, line.lpat, line.width);
    for (double t : AxisTicks(k == 0 ? g.x : g.y)) {
      if (k == 0) {
        double px = std::round(ValueToPixel(L, g.x, true, t)) + 0.5;
        cairo_move_to(cr, px, L.plot.top);
        cairo_line_to(cr, px, L.plot.bottom);
      } else {
        double py = std::round(ValueToPixel(L, g.y, false, t)) + 0.5;
        cairo_move_to(cr, L.plot.left, py);
        cairo_line_to(cr, L.plot.right, py);
      }
    }
    cairo_stroke(cr);
  }
  for (int group = 1; group <= 2; ++group) DrawSeries(cr, g, group);
  cairo_restore(cr);

  // Markers: a vertical line at an x value or at a data point, a horizontal
  // one at a y value, in their line records' look.
  for (int which = 0; which < 2; ++which) {
    if (!v.GetInt(263 + which)) continue;
    const unsigned char* raw = v.GetRecord(1029 + which);
    XrtDataStyle line{};
    if (raw) std::memcpy(&line, raw, sizeof line);
    if (!LineDrawn(line.lpat)) continue;
    double at = 0;
    if (which == 0) {
      double value = v.GetReal(1807);
      if (v.GetInt(20992) == 1) {
        XrtPickResult where{};
        if (!Unpick(1, v.GetInt(2308), v.GetInt(2309), &where)) continue;
        at = where.pix_x + 0.5;
      } else {
        at = std::round(ValueToPixel(L, g.x, true, value)) + 0.5;
      }
    } else {
      at = std::round(ValueToPixel(L, g.y, false, v.GetReal(1808))) + 0.5;
    }
    SetSourceColorRef(cr, line.color);
    cairo_set_line_width(cr, std::max(1, line.width));
    SetDash(cr, line.lpat, line.width);
    if (which == 0) {
      cairo_move_to(cr, at, L.plot.top);
      cairo_line_to(cr, at, L.plot.bottom);
    } else {
      cairo_move_to(cr, L.plot.left, at);
      cairo_line_to(cr, L.plot.right, at);
    }
    cairo_stroke(cr);
  }

  // Axes: the frame or the two axis lines, ticks and annotation.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_width(cr, 1);
  SetSourceColorRef(cr, axisColor);
  if (v.GetInt(265)) {
    cairo_rectangle(cr, L.plot.left + 0.5, L.plot.top + 0.5, L.plot.Width(), L.plot.Height());
    cairo_stroke(cr);
  }
  struct AxisDraw {
    int k;
    bool horizontal;
    const AxisScale* scale;
    double at;
    int side;  // +1 numbers below/right, -1 left
  };
  const AxisDraw axes[] = {{0, true, &g.x, L.plot.bottom + 0.5, +1},
                           {1, false, &g.y, L.plot.left + 0.5, -1},
                           {2, false, &g.y2, L.plot.right + 0.5, +1}};
  for (const AxisDraw& a : axes) {
    if (!v.GetInt(258 + a.k) || (a.k == 2 && !y2Shown)) continue;
    SetSourceColorRef(cr, axisColor);
    if (a.horizontal) {
      cairo_move_to(cr, L.plot.left, a.at);
      cairo_line_to(cr, L.plot.right, a.at);
    } else {
      cairo_move_to(cr, a.at, L.plot.top);
      cairo_line_to(cr, a.at, L.plot.bottom);
    }
    cairo_stroke(cr);
    const std::vector<std::pair<double, std::string>> marks = AxisMarks(g, a.k);
    // Every mark gets its tick; a text that would run into the one before
    // it is left out, and the outer texts stay inside the chart.
    std::vector<double> centres, extents;
    std::vector<int> widths;
    for (const auto& [value, text] : marks) {
      const std::pair<int, int> size = ChartTextSize(text, axisFont);
      widths.push_back(size.first);
      centres.push_back(std::round(ValueToPixel(L, *a.scale, a.horizontal, value)) + 0.5);
      extents.push_back(a.horizontal ? size.first : size.second);
    }
    const std::vector<bool> shown = ThinAxisTexts(centres, extents, a.horizontal ? 4 : 0);
    for (size_t m = 0; m < marks.size(); ++m) {
      const std::string& text = marks[m].second;
      const double p = centres[m];
      SetSourceColorRef(cr, axisColor);
      if (a.horizontal) {
        cairo_move_to(cr, p, a.at);
        cairo_line_to(cr, p, a.at + 5);
        cairo_stroke(cr);
        if (!shown[m]) continue;
        const double half = widths[m] / 2.0;
        const double centre = std::clamp(p, L.window.left + half, std::max(L.window.left + half, L.window.right - half));
        DrawChartText(cr, text, centre, a.at + 14, TextAlign::Center, axisColor, axisFont);
      } else {
        cairo_move_to(cr, a.at, p);
        cairo_line_to(cr, a.at + 5 * a.side, p);
        cairo_stroke(cr);
        if (!shown[m]) continue;
        DrawChartText(cr, text, a.at + 8 * a.side, p, a.side < 0 ? TextAlign::Right : TextAlign::Left, axisColor,
                      axisFont);
      }
    }
    std::string title = v.GetText(3072 + a.k);
    if (a.horizontal)
      DrawChartText(cr, title, (L.plot.left + L.plot.right) / 2.0, L.plot.bottom + 34, TextAlign::Center, axisColor,
                    axisFont);
    else
      DrawChartText(cr, title, a.side < 0 ? L.area.left + 10 : std::min<double>(L.area.right - 10, a.at + 54),
                    (L.plot.top + L.plot.bottom) / 2.0, TextAlign::Center, axisColor, axisFont, 90);
  }

  // Text areas (chart labels), in creation order. Their layouts are made on
  // this context, untransformed as here, once per font.
  FontLayouts labelLayouts(cr);
  // A picture that keeps the text beside its glyphs (PDF) gets the layouts
  // themselves; any other draws the glyphs kept from the last paint.
  const bool keepGlyphs = !cairo_surface_has_show_text_glyphs(cairo_get_target(cr));
  const PictureKind kind = KindOf(cr);
  PangoGlyphString* scratch = pango_glyph_string_new();
  for (int handle : m_textAreas) {
    const TextArea2D* area = FindTextArea2D(handle);
    if (!area || !MeasuredText(*area).shown) continue;
    const PropertyStore& t = *area->values;
    LabelPlacement place;
    if (!PlaceTextArea(g, *area, &place)) continue;
    const TextArea2D::Measured& measured = MeasuredText(*area);
    const int offset = measured.offset;
    const ChartTextFont font{measured.face, measured.pixels, measured.bold, measured.italic};
    const double lineHeight = place.lineHeight;
    const double ax = place.anchorX, ay = place.anchorY, lx = place.textX, width = place.box.Width();
    const double tx = place.box.left + 3;
    double ty = place.box.top;
    const TextAlign align = place.align > 0 ? TextAlign::Left : place.align < 0 ? TextAlign::Right : TextAlign::Center;
    const unsigned fg = static_cast<unsigned>(measured.foreground);
    if (measured.connected && offset != 0) {
      SetSourceColorRef(cr, fg);
      cairo_move_to(cr, ax, ay);
      cairo_line_to(cr, place.leaderX, place.leaderY);
      cairo_stroke(cr);
    }
    // A bordered label gets its background and a frame around the text; a
    // label's picture fills the same box, under the text.
    if (measured.bordered) {
      cairo_rectangle(cr, tx - 3, ty, width, place.box.Height());
      SetSourceColorRef(cr, static_cast<unsigned>(measured.background));
      cairo_fill(cr);
    }
    if (area->image) {
      const LayoutBox box{static_cast<int>(std::lround(tx - 3)), static_cast<int>(std::lround(ty)),
                          static_cast<int>(std::lround(tx - 3 + width)), static_cast<int>(std::lround(place.box.bottom))};
      DrawImage(cr, *area->image, box, measured.pictureLayout);
    }
    if (measured.bordered) {
      cairo_rectangle(cr, tx - 3, ty, width, place.box.Height());
      SetSourceColorRef(cr, fg);
      cairo_set_line_width(cr, std::max(1, measured.borderWidth));
      cairo_stroke(cr);
    }
    if (!keepGlyphs) {
      for (const std::string& line : measured.lines) {
        if (!line.empty()) ShowChartText(cr, labelLayouts.Of(line, font), lx, ty + lineHeight / 2.0, align, fg);
        ty += lineHeight;
      }
      continue;
    }
    if (!area->glyphs) area->glyphs = std::make_shared<LabelGlyphs2D>();
    LabelGlyphs2D& laid = *area->glyphs;
    if (!laid.Fits(t.Revision(), kind.matrix, kind.options)) {
      laid.Clear();
      for (const std::string& line : measured.lines) {
        if (line.empty())
          laid.lines.emplace_back();
        else
          KeepLaidOutLine(labelLayouts.Of(line, font), laid);
      }
      laid.Mark(t.Revision(), kind.matrix, kind.options);
    }
    for (size_t k = 0; k < laid.lines.size() && k < measured.lines.size(); ++k) {
      if (!measured.lines[k].empty())
        ShowLaidOutLine(cr, laid, laid.lines[k], scratch, lx, ty + lineHeight / 2.0, align, fg);
      ty += lineHeight;
    }
  }
  pango_glyph_string_free(scratch);

  // Legend: one entry per shown series.
  if (L.legend.Width() > 0) {
    SetSourceColorRef(cr, static_cast<unsigned>(v.GetInt(520)));
    cairo_rectangle(cr, L.legend.left, L.legend.top, L.legend.Width(), L.legend.Height());
    cairo_fill(cr);
    if (const ChartImage* image = Image(4101)) DrawImage(cr, *image, L.legend, v.GetInt(22020));
    cairo_rectangle(cr, L.legend.left, L.legend.top, L.legend.Width(), L.legend.Height());
    SetSourceColorRef(cr, static_cast<unsigned>(v.GetInt(521)));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    double y = L.legend.top + 4 + kLayoutLineHeight / 2.0;
    const ChartTextFont legendFont = FontOfRecord(v.GetRecord(2051));
    for (const LegendEntry& entry : LegendEntries()) {
      // A series' first set gives its look; filled chart types show a
      // swatch in the fill pattern, plots their symbol.
      const int group = entry.group;
      const int first = entry.series * SetsPerSeries(group);
      const XrtDataStyle* own = ExistingStyle(group, first);
      XrtDataStyle style = own ? *own : DefaultDataStyle(first);
      if (ChartType(group) == kChartPlot || ChartType(group) == kChartHiLo) {
        // A plot's series is known by its line as much as by its symbol:
        // lines without symbols (trajectories, averages, limits) would show
        // nothing at all.
        if (ChartType(group) == kChartPlot && LineDrawn(style.lpat)) {
          const int lineWidth = std::max(1, std::min(style.width, 3));
          // On whole pixel rows: an odd width is centred on a pixel's middle.
          const double lineY = std::round(y) + (lineWidth % 2 == 1 ? 0.5 : 0.0);
          SetSourceColorRef(cr, style.color);
          cairo_set_line_width(cr, lineWidth);
          SetDash(cr, style.lpat, style.width);
          cairo_move_to(cr, L.legend.left + 3, lineY);
          cairo_line_to(cr, L.legend.left + 17, lineY);
          cairo_stroke(cr);
          cairo_set_dash(cr, nullptr, 0, 0);
        }
        DrawSymbol(cr, style.point, L.legend.left + 10, y, std::min(style.psize, 10), style.pcolor);
      } else {
        cairo_rectangle(cr, L.legend.left + 5, std::round(y) - 5, 10, 10);
        FillPathPreserve(cr, style.fpat, style.color, 0, false);
        SetSourceColorRef(cr, static_cast<unsigned>(v.GetInt(521)));
        cairo_stroke(cr);
      }
      DrawChartText(cr, entry.name, L.legend.left + 20, y, TextAlign::Left, static_cast<unsigned>(v.GetInt(521)),
                    legendFont);
      y += kLayoutLineHeight;
    }
  }
  cairo_restore(cr);
}

}  // namespace ovch
