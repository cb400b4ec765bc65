#pragma once
// GDI+ pens and brushes over Cairo patterns.
#include "platform/gdiplus/GdiplusTypes.h"

typedef struct _cairo_pattern cairo_pattern_t;
typedef struct _cairo cairo_t;

namespace Gdiplus {

class Brush {
public:
  virtual ~Brush();
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
  virtual Brush* Clone() const = 0;
  Status GetLastStatus() const { return m_status; }
  // The pattern that fills with this brush (the brush keeps it).
  cairo_pattern_t* Pattern() const { return m_pattern; }

protected:
  Brush() = default;
  cairo_pattern_t* m_pattern = nullptr;
  Status m_status = Ok;
};

class SolidBrush : public Brush {
public:
  explicit SolidBrush(const Color& color);
  Brush* Clone() const override { return new SolidBrush(m_color); }
  Status GetColor(Color* color) const;
  Status SetColor(const Color& color);

private:
  Color m_color;
};

// Colours along the line from point1 to point2, repeated beyond (the
// default wrap mode, tile).
class LinearGradientBrush : public Brush {
public:
  LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2);
  LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
  Brush* Clone() const override { return new LinearGradientBrush(m_p1, m_p2, m_c1, m_c2); }
  Status SetWrapMode(WrapMode mode);
  Status GetLinearColors(Color* colors) const;

private:
  void Make();
  PointF m_p1, m_p2;
  Color m_c1, m_c2;
};

// The hatch patterns the plot view fills with: an 8 x 8 tile of the
// foreground on the background, anchored at the origin (HatchPattern).
enum HatchStyle {
  HatchStyleHorizontal = 0,
  HatchStyleVertical = 1,
  HatchStyleForwardDiagonal = 2,
  HatchStyleBackwardDiagonal = 3,
  HatchStyleCross = 4,
  HatchStyleDiagonalCross = 5,
  HatchStyle05Percent = 6,
  HatchStyle25Percent = 9,
  HatchStyle50Percent = 12,
  HatchStyle75Percent = 15,
  HatchStyleLightDownwardDiagonal = 18,
  HatchStyleLightUpwardDiagonal = 19,
  HatchStyleWideUpwardDiagonal = 23,
  HatchStyleNarrowVertical = 26,
  HatchStyleNarrowHorizontal = 27,
  HatchStyleSmallGrid = 48,
};
// The tile of a style: row y of 8 bits, the leftmost pixel in the highest
// bit. Styles not listed above give an empty tile (background only).
void HatchPattern(HatchStyle style, BYTE rows[8]);
class HatchBrush : public Brush {
public:
  HatchBrush(HatchStyle style, const Color& fore, const Color& back = Color());
  Brush* Clone() const override { return new HatchBrush(m_style, m_fore, m_back); }
  HatchStyle GetHatchStyle() const { return m_style; }
  Status GetForegroundColor(Color* color) const;
  Status GetBackgroundColor(Color* color) const;

private:
  HatchStyle m_style;
  Color m_fore, m_back;
};

class Pen {
public:
  explicit Pen(const Color& color, REAL width = 1.0f);
  explicit Pen(const Brush* brush, REAL width = 1.0f);
  ~Pen();
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  Pen* Clone() const;
  Status SetColor(const Color& color);
  Status GetColor(Color* color) const;
  Status SetWidth(REAL width);
  REAL GetWidth() const { return m_width; }
  Status SetDashStyle(DashStyle style);
  DashStyle GetDashStyle() const { return m_dash; }
  Status GetLastStatus() const { return m_status; }
  // Sets cr's source, width and dashes for a stroke.
  void ApplyTo(cairo_t* cr) const;

private:
  Color m_color;
  Brush* m_brush = nullptr;
  REAL m_width;
  DashStyle m_dash = DashStyleSolid;
  Status m_status = Ok;
};

}  // namespace Gdiplus
