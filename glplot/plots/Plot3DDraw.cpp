// The drawing side of the 3D plot: GL state, the order of cube, symbols,
// labels, regions and the 2D overlays, pick passes and window-to-data
// conversion.
#include "glplot/plots/Plot3D.h"

#include "glplot/axes/GLAxis3D.h"
#include "glplot/base/OvGeometry.h"
#include "glplot/base/OvRGB.h"
#include "glplot/camera/Camera.h"
#include "glplot/context/ClipVolume.h"
#include "glplot/context/GLHelpers.h"
#include "glplot/draw/GLContext.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/plots/GLCube3D.h"
#include "glplot/plots/Plot3DData.h"
#include "glplot/plots/Plot3DLabels.h"
#include "glplot/plots/Plot3DRegion.h"
#include "glplot/styles/DataToStyleMapper.h"
#include "glplot/styles/OvLabel.h"
#include "glplot/styles/OvLegend.h"
#include "glplot/styles/OvMultiLineLabel.h"
#include "glplot/styles/Plot3DStyles.h"
#include "glplot/styles/SymbolStyle.h"

#include <GL/gl.h>

namespace OvPlot {

namespace {

// Data values to cube coordinates by the axes' current ranges; a value is
// inside when it lies within its range, bounds included.
struct CubeMapping {
  // Takes the ranges as they are now, so a mapping serves one pass and must be built again after
  // an axis changes. For a range 0..10 on a cube side -1..1 the scale is 2 / 10 = 0.2.
  explicit CubeMapping(const GLAxis3D& axes) {
    const float c[6] = {axes.xmin, axes.xmax, axes.ymin, axes.ymax, axes.zmin, axes.zmax};
    for (int k = 0; k < 3; ++k) {
      min[k] = axes.GetAxis(k).GetMin();
      max[k] = axes.GetAxis(k).GetMax();
      cmin[k] = c[2 * k];
      cmax[k] = c[2 * k + 1];
      const float span = max[k] - min[k];
      // A range of zero width would divide by zero; with scale 0 its one value lands on the cube's
      // lower bound.
      scale[k] = span != 0.0f ? (cmax[k] - cmin[k]) / span : 0.0f;
    }
  }
  // Converts in place, also for a point outside, so the caller's data values are gone afterwards.
  // With range 0..10 and side -1..1, 2.5 becomes 2.5 * 0.2 - 1 = -0.5.
  bool Transform(float& x, float& y, float& z) const {
    float* v[3] = {&x, &y, &z};
    bool inside = true;
    for (int k = 0; k < 3; ++k) {
      // Written as a negated test so that NaN, which fails both comparisons, counts as outside.
      if (!(*v[k] >= min[k] && *v[k] <= max[k])) inside = false;
      *v[k] = (*v[k] - min[k]) * scale[k] + cmin[k];
    }
    return inside;
  }
  float min[3], max[3], cmin[3], cmax[3], scale[3];
};

// On true, x, y and z hold cube coordinates. On false they may be raw data values or converted
// ones and must not be used.
bool Drawable(const Plot3DData& data, const CubeMapping& map, unsigned i, float& x, float& y, float& z) {
  return data.GetValue(i, x, y, z) && map.Transform(x, y, z);
}

// Gives the sides as plain ints, the form the drop line methods take.
std::vector<int> BackSides(const GLCube3D& cube) {
  std::vector<CubeEdges::CubeSide> sides;
  cube.GetBackSides(sides);
  return std::vector<int>(sides.begin(), sides.end());
}

// The end point of a drop line on one wall.
void WallPoint(const GLAxis3D& a, int side, float& x, float& y, float& z) {
  // Replaces the one coordinate that is fixed on that wall, so the line meets the wall at a right
  // angle. An unknown side leaves the point as it is and the line has no length.
  switch (side) {
    case CubeEdges::YMaxSide: y = a.ymax; break;
    case CubeEdges::YMinSide: y = a.ymin; break;
    case CubeEdges::ZMaxSide: z = a.zmax; break;
    case CubeEdges::ZMinSide: z = a.zmin; break;
    case CubeEdges::XMinSide: x = a.xmin; break;
    case CubeEdges::XMaxSide: x = a.xmax; break;
    default: break;
  }
}

// A region box in cube coordinates: its centre and its scale factors.
struct RegionBox {
  float c[3], s[3];
};

}  // namespace

// Needs a current GL context, since it sets GL state directly.
void Plot3D::Init() const {
  glShadeModel(GL_SMOOTH);
  // Blending is what makes alpha colours and the smoothed line edges set up below show as
  // intended.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Symbols and regions are drawn under scaled matrices; rescaling brings normals back to unit
  // length after a uniform scale, so the lighting keeps its strength.
  glEnable(GL_RESCALE_NORMAL);
  glEnable(GL_CULL_FACE);
  // With LEQUAL, something drawn later at the same depth still shows.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LINE_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glEnableClientState(GL_VERTEX_ARRAY);
  // Stays enabled for later drawing, so code that draws arrays without normals must switch it off
  // for itself, as DrawDataAsDots does.
  glEnableClientState(GL_NORMAL_ARRAY);
  InitLight();
  cube_->SetAxis(axes_);
  if (labels_ && data_ && data_->HasAnyLabels()) labels_->Init();
  legend_->Init();
  header_->Init();
  footer_->Init();
}

// The counterpart of Init for drawing through a context: the GL state calls are replaced by the
// context's own Init, while the plot's parts are prepared the same way.
void Plot3D::InitGLContext(GLContext& context) const {
  context.Init();
  cube_->SetAxis(axes_);
  if (labels_ && data_ && data_->HasAnyLabels()) labels_->Init();
  legend_->Init();
  header_->Init();
  footer_->Init();
}

void Plot3D::DrawOverlays() const {
  // Must live to the end of the function: header, footer and legend are all placed in window
  // coordinates while it is in scope.
  ScreenCoordinatesGuard window;
  const OvRectF area(0, 0, float(camera_->ScreenWidth()), float(camera_->ScreenHeight()));
  Vector3D pos(0, 0, 0);
  header_->GetScreenPos(pos, area, header_->GetDistance());
  header_->Draw(pos, 1.0f);
  footer_->GetScreenPos(pos, area, footer_->GetDistance());
  footer_->Draw(pos, 1.0f);
  // The legend comes last because its area depends on where the header lies.
  legend_->GetScreenPos(pos, LegendArea(area), legend_->GetDistance());
  legend_->Draw(pos, 1.0f, camera_);
}

namespace {
// The window, or its part below the header where the legend's box would
// meet the header's.
OvRectF AreaClearOfHeader(const OvRectF& window, const OvRectF& header, const OvRectF& legend) {
  // The boxes overlap only if they do so both across and down. The comparisons are strict, so
  // boxes that merely share an edge do not meet.
  const bool meet = header.Left() < legend.Right() && legend.Left() < header.Right() && header.Top() < legend.Bottom() &&
                    legend.Top() < header.Bottom();
  if (!meet) return window;
  OvRectF below = window;
  // Only the top moves. In a window 600 high with a header ending at 40, the legend gets 40..600.
  below.SetTop(header.Bottom());
  return below;
}
}  // namespace

// Both boxes are measured against the full window first; the caller then places the legend again
// inside the area returned. A hidden or empty header, or a hidden legend, leaves the whole window.
OvRectF Plot3D::LegendArea(const OvRectF& window) const {
  if (!header_ || !header_->IsVisible() || header_->empty() || !legend_->IsLegendVisible()) return window;
  OvRectF header, legend;
  header_->GetRect(header, window);
  legend_->GetRect(legend, window);
  return AreaClearOfHeader(window, header, legend);
}

// The same decision as the other form, but with the boxes measured through the context, whose text
// sizes can differ from the screen's.
OvRectF Plot3D::LegendArea(GLContext& context, const OvRectF& window) const {
  if (!header_ || !header_->IsVisible() || header_->empty() || !legend_->IsLegendVisible()) return window;
  OvRectF header, legend;
  header_->GetRect(context, header, window);
  legend_->GetRect(context, legend, window);
  return AreaClearOfHeader(window, header, legend);
}

void Plot3D::Draw() const {
  // A full frame ends the life of the gathered dots, so the next fast frame collects them anew.
  DropDots();
  cube_->Draw(data_->GetTitles().get());
  DrawData();
  DrawLabels();
  DrawRegions();
  DrawOverlays();
  // Sent last, when the overlays are already drawn.
  Drawn();
}

void Plot3D::FastDraw() const {
  // Exactly 10,000 points still get the full frame; 10,001 get the dots.
  if (!data_ || data_->size() <= kFastDrawPoints) {
    Draw();
    return;
  }
  cube_->Draw(data_->GetTitles().get());
  DrawDataAsDots();
  DrawRegions();
  DrawOverlays();
  Drawn();
}

// One dot a point in its symbol's colour, all in one draw: a symbol a point
// costs the software renderer a draw of its own with its lighting (about
// 0.4 s a frame for 100,000 points), the dots a few milliseconds.
void Plot3D::DrawDataAsDots() const {
  std::vector<float>& vertices = dots_.vertices;
  std::vector<unsigned char>& colours = dots_.colours;
  // Gathering is the costly part and is skipped while the dots are kept. Whatever changes a
  // point's place, colour or visibility must therefore call DropDots, or the old picture is drawn
  // again.
  if (!dots_.kept) {
    const CubeMapping map(*axes_);
    const unsigned n = data_->size();
    mapper_->ClearStyles(7);
    styles_->ClearStyleCache();
    vertices.clear();
    colours.clear();
    vertices.reserve(std::size_t(n) * 3);
    colours.reserve(std::size_t(n) * 3);
    for (unsigned i = 0; i < n; ++i) {
      const GLObject& obj = mapper_->GetGLObject(i);
      float x, y, z;
      // A skipped point adds to neither list, so vertices and colours stay in step, three entries
      // a point in both.
      if (!obj.IsVisible() || !Drawable(*data_, map, i, x, y, z)) continue;
      vertices.insert(vertices.end(), {x, y, z});
      const unsigned c = mapper_->GetObjectColor(i);
      // The colour is packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
      // 0xFF8000 gives 255, 128, 0.
      colours.insert(colours.end(), {(unsigned char)(c >> 16), (unsigned char)(c >> 8), (unsigned char)c});
    }
    // Set even if no point was drawable, so that an empty result is not gathered again on the next
    // frame.
    dots_.kept = true;
  }
  if (vertices.empty()) return;
  // The server and client states are saved separately and must be popped in pairs; otherwise
  // lighting and the normal array would stay off for the regions drawn next.
  glPushAttrib(GL_ENABLE_BIT | GL_POINT_BIT | GL_LIGHTING_BIT);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_POINT_SMOOTH);
  glPointSize(3.0f);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  // Init left this array on. No normals are supplied here, and GL would read them through whatever
  // pointer was set before.
  glDisableClientState(GL_NORMAL_ARRAY);
  // GL keeps just the addresses and reads the vectors in glDrawArrays, so they must not be resized
  // in between.
  glVertexPointer(3, GL_FLOAT, 0, vertices.data());
  glColorPointer(3, GL_UNSIGNED_BYTE, 0, colours.data());
  glDrawArrays(GL_POINTS, 0, GLsizei(vertices.size() / 3));
  glPopClientAttrib();
  glPopAttrib();
}

// Follows the order of Draw, but neither drops the dots nor sends Drawn.
void Plot3D::DrawToGLContext(GLContext& context) const {
  cube_->DrawToGLContext(context, data_->GetTitles().get());
  DrawDataToGLContext(context);
  DrawLabelsToGLContext(context);
  DrawRegionsToGLContext(context);
  // From here to the matching Stop, positions are window positions; everything in cube coordinates
  // has to be drawn before it.
  context.StartScreenCoordinatesSystem(-1, -1, false);
  const OvRectF area(0, 0, float(camera_->ScreenWidth()), float(camera_->ScreenHeight()));
  Vector3D pos(0, 0, 0);
  header_->GetScreenPos(pos, area, header_->GetDistance());
  header_->DrawToGLContext(context, pos, 1.0f);
  footer_->GetScreenPos(pos, area, footer_->GetDistance());
  footer_->DrawToGLContext(context, pos, 1.0f);
  legend_->GetScreenPos(pos, LegendArea(context, area), legend_->GetDistance());
  legend_->DrawToGLContext(context, pos, 1.0f);
  context.StopScreenCoordinatesSystem();
}

void Plot3D::DrawData() const {
  const CubeMapping map(*axes_);
  // The back walls depend on the view and not on the point, so they are found once for the whole
  // pass.
  const std::vector<int> sides = BackSides(*cube_);
  const unsigned n = data_->size();
  mapper_->ClearStyles(7);
  styles_->ClearStyleCache();
  for (unsigned i = 0; i < n; ++i) {
    const GLObject& obj = mapper_->GetGLObject(i);
    float x, y, z;
    if (!obj.IsVisible() || !Drawable(*data_, map, i, x, y, z)) continue;
    glPushMatrix();
    glTranslatef(x, y, z);
    obj.Draw();
    glPopMatrix();
    int marked = -1;
    // The style type is a set of bits, so a point can be highlighted along with other states. The
    // lines are drawn after glPopMatrix because their ends are cube coordinates, not offsets from
    // the symbol.
    if (mapper_->GetStyleType(i, marked) & DataToStyleMapper::Highlighted) DrawDropLines(x, y, z, sides);
  }
}

void Plot3D::DrawDataToGLContext(GLContext& context) const {
  const CubeMapping map(*axes_);
  const std::vector<int> sides = BackSides(*cube_);
  const unsigned n = data_->size();
  for (unsigned i = 0; i < n; ++i) {
    const GLObject& obj = mapper_->GetGLObject(i);
    float x, y, z;
    if (!obj.IsVisible() || !Drawable(*data_, map, i, x, y, z)) continue;
    context.PushMatrix();
    context.Translate(x, y, z);
    obj.DrawToGLContext(context);
    context.PopMatrix();
    int marked = -1;
    if (mapper_->GetStyleType(i, marked) & DataToStyleMapper::Highlighted)
      DrawDropLinesToGLContext(context, x, y, z, sides);
  }
}

void Plot3D::DrawDropLines(float x, float y, float z, const std::vector<int>& sides) const {
  glSetColor(OvRGB::GetRGB(OvRGB::Black), 1.0f);
  glLineWidth(1.0f);
  glBegin(GL_LINES);
  for (int side : sides) {
    float ex = x, ey = y, ez = z;
    WallPoint(*axes_, side, ex, ey, ez);
    glVertex3f(x, y, z);
    glVertex3f(ex, ey, ez);
  }
  glEnd();
}

void Plot3D::DrawDropLinesToGLContext(GLContext& context, float x, float y, float z,
                                      const std::vector<int>& sides) const {
  context.SetColor(OvRGB::GetRGB(OvRGB::Black), 1.0f);
  context.SetLineWidth(1.0f);
  // Entry 0 is the symbol's own place, shared by all lines, followed by one wall point a line.
  // Three sides give four points and the pairs 0-1, 0-2 and 0-3.
  float points[7][3] = {{x, y, z}};
  unsigned pairs[6][2];
  int k = 0;
  for (int side : sides) {
    // The arrays hold six lines, one for each side of a cube; this stops a longer list from
    // running past them.
    if (k == 6) break;
    float ex = x, ey = y, ez = z;
    WallPoint(*axes_, side, ex, ey, ez);
    points[k + 1][0] = ex;
    points[k + 1][1] = ey;
    points[k + 1][2] = ez;
    pairs[k][0] = 0;
    pairs[k][1] = unsigned(k + 1);
    ++k;
  }
  // Converts the points in place, so it has to come before DrawLines and only once.
  context.LPtoDP(points, k + 1);
  context.DrawLines(points, pairs, k);
}

void Plot3D::DrawLabels() const {
  if (!labels_ || !data_->HasAnyLabels()) return;
  const CubeMapping map(*axes_);
  const unsigned n = data_->size();
  const OvLabel* current = nullptr;
  for (unsigned i = 0; i < n; ++i) {
    float x, y, z;
    if (!data_->HasLabel(i) || !Drawable(*data_, map, i, x, y, z)) continue;
    const OvLabel* style = labels_->GetLabelStylePointer(i);
    // Begin and end bracket a run of labels that share a style. Styles A, A, B give one pair of
    // calls for A and one for B, so labels with alternating styles cost more.
    if (style != current) {
      if (current) current->EndRender();
      style->BeginRender();
      current = style;
    }
    // Set for each label and not once a run, because points that share a label style can differ in
    // colour.
    if (style->GetColor() == 0xFFFFFFFF) glSetColor(mapper_->GetObjectColor(i), 1.0f);
    style->Render(data_->GetLabel(i), Vector3D(x, y, z), fontScale_, camera_);
  }
  // The loop closes a run only when the style changes, so the last one is closed here. Without any
  // drawn label there is nothing to close.
  if (current) current->EndRender();
}

void Plot3D::DrawLabelsToGLContext(GLContext& context) const {
  if (!labels_ || !data_->HasAnyLabels()) return;
  const CubeMapping map(*axes_);
  const unsigned n = data_->size();
  // The labels draw in their own styles' fonts, as on screen, not in the
  // font the context was left with (the axis numbers'); a style's font is
  // made for the context once for its run of labels.
  const OvLabel* current = nullptr;
  for (unsigned i = 0; i < n; ++i) {
    float x, y, z;
    if (!data_->HasLabel(i) || !Drawable(*data_, map, i, x, y, z)) continue;
    const OvLabel* style = labels_->GetLabelStylePointer(i);
    if (style != current) {
      // Popping before the next push keeps one label font at a time on the context's stack, so the
      // single pop after the loop restores the font found at the start.
      if (current) context.PopFont();
      context.PushFont(style->GetFont());
      current = style;
    }
    // A label without a colour of its own is drawn in its point's colour, as
    // on screen: under a colouring by value or category that is not the
    // colour of the point's style.
    if (style->GetColor() == 0xFFFFFFFF) context.SetColor(mapper_->GetObjectColor(i), 1.0f);
    style->RenderToGLContext(context, data_->GetLabel(i), Vector3D(x, y, z), fontScale_, camera_);
  }
  if (current) context.PopFont();
}

void Plot3D::DrawDataWithNames() const {
  const CubeMapping map(*axes_);
  mapper_->ClearStyles(7);
  styles_->ClearStyleCache();
  // Under the pick matrix only the symbols that reach the pick region can
  // be hit. The others are left out: GL's selection mode over every symbol
  // of a large plot is slow, and Mesa's software renderer kept tens of
  // megabytes after each such pass, so a plot's tips grew the program.
  const ClipVolume volume;
  const unsigned n = data_->size();
  // glLoadName is an error on an empty name stack, so one entry is pushed for the loop to
  // overwrite.
  glPushName(0);
  for (unsigned i = 0; i < n; ++i) {
    float x, y, z;
    if (!Drawable(*data_, map, i, x, y, z)) continue;
    const GLObject& symbol = mapper_->GetGLObject(i);
    const float reach = symbol.PickReach();
    // A negative reach means the extent is not known, and such a symbol is drawn without the test.
    if (reach >= 0.0f && !volume.MayReach(x, y, z, reach)) continue;
    // The name is the point's index in the data, not a count of symbols drawn, so skipped points
    // do not shift the others.
    glLoadName(i);
    glPushMatrix();
    glTranslatef(x, y, z);
    symbol.DrawForPicking();
    glPopMatrix();
  }
  glPopName();
}

// Sets aside one name a point, labelled or not, so a hit's name minus first is the point index.
// With first = 100 and 50 points the names are 100..149 and 150 is returned for the next group;
// without labels first comes back unchanged. The caller must have a name on the stack already.
unsigned Plot3D::DrawLabelsWithNames(unsigned first) const {
  if (!labels_ || !data_->HasAnyLabels()) return first;
  const CubeMapping map(*axes_);
  const unsigned n = data_->size();
  for (unsigned i = 0; i < n; ++i) {
    glLoadName(first + i);
    float x, y, z;
    if (!data_->HasLabel(i) || !Drawable(*data_, map, i, x, y, z)) continue;
    const OvLabel* style = labels_->GetLabelStylePointer(i);
    auto font = style->GetFont();
    // Bitmap and pixmap texts are raster images: selection cannot see them.
    if (!font || FontInfo::Is2DFont(font->GetFontType())) continue;
    style->Render(data_->GetLabel(i), Vector3D(x, y, z), fontScale_, camera_);
  }
  return first + n;
}

// ---- regions

namespace {

// Calls draw for every region, also for one that is hidden, incomplete or centred outside the
// ranges; then ok is false and the box must not be read. Pick passes rely on this to keep names in
// step with region numbers.
template <class Draw>
void ForEachRegion(const Plot3DRegion& regions, const Plot3DStyles& styles, const GLAxis3D& axes, Draw draw) {
  const CubeMapping map(axes);
  const float h[3] = {(axes.xmax - axes.xmin) / 2, (axes.ymax - axes.ymin) / 2, (axes.zmax - axes.zmin) / 2};
  for (unsigned n = 0; n < regions.size(); ++n) {
    const boost::shared_ptr<SymbolStyle> style = styles.GetStyleIndex(n);
    RegionBox b;
    float size[3];
    const bool ok = style->IsVisible() &&
                    regions.GetRegion(n, b.c[0], b.c[1], b.c[2], size[0], size[1], size[2]) &&
                    map.Transform(b.c[0], b.c[1], b.c[2]);
    if (ok)
      for (int k = 0; k < 3; ++k) b.s[k] = size[k] / (map.max[k] - map.min[k]) * h[k];
    draw(n, ok, b, *style);
  }
}

}  // namespace

void Plot3D::DrawRegions() const {
  if (!regions_ || !regionStyles_ || regions_->empty()) return;
  const GLAxis3D& a = *axes_;
  ForEachRegion(*regions_, *regionStyles_, a, [&a](unsigned, bool ok, const RegionBox& b, const SymbolStyle& style) {
    if (!ok) return;
    // ForEachRegion has tested the centre alone; here the whole box must fit. On a side -1..1, a
    // centre at 0.8 with scale 0.4 reaches 1.2 and the region is left out.
    const bool inside = a.xmin <= b.c[0] - b.s[0] && a.xmax >= b.c[0] + b.s[0] && a.ymin <= b.c[1] - b.s[1] &&
                        a.ymax >= b.c[1] + b.s[1] && a.zmin <= b.c[2] - b.s[2] && a.zmax >= b.c[2] + b.s[2];
    if (!inside) return;
    glPushMatrix();
    glTranslatef(b.c[0], b.c[1], b.c[2]);
    glScalef(b.s[0], b.s[1], b.s[2]);
    style.DrawToCache();
    glPopMatrix();
  });
}

void Plot3D::DrawRegionsToGLContext(GLContext& context) const {
  if (!regions_ || !regionStyles_ || regions_->empty()) return;
  ForEachRegion(*regions_, *regionStyles_, *axes_,
                [&context](unsigned, bool ok, const RegionBox& b, const SymbolStyle& style) {
                  if (!ok) return;
                  context.PushMatrix();
                  context.Translate(b.c[0], b.c[1], b.c[2]);
                  context.Scale(b.s[0], b.s[1], b.s[2]);
                  style.DrawToGLContext(context);
                  context.PopMatrix();
                });
}

// Numbers the regions as DrawLabelsWithNames numbers points and returns the first free name. It
// too needs a name on the stack.
unsigned Plot3D::DrawRegionsWithNames(unsigned first) const {
  if (!regions_ || !regionStyles_ || regions_->empty()) return first;
  ForEachRegion(*regions_, *regionStyles_, *axes_,
                [first](unsigned n, bool ok, const RegionBox& b, const SymbolStyle& style) {
                  // Loaded before the ok test, though a region that is not drawn can give no hit
                  // under its name.
                  glLoadName(first + n);
                  if (!ok) return;
                  glPushMatrix();
                  glTranslatef(b.c[0], b.c[1], b.c[2]);
                  glScalef(b.s[0], b.s[1], b.s[2]);
                  style.DrawToCache();
                  glPopMatrix();
                });
  return first + regions_->size();
}

// ---- window to data

bool Plot3D::GetCoord(const OvPoint& point, float& x, float& y, float& z, bool clampToRange) const {
  // Window depth 0 is the near plane, so the result is a point on that plane and not on a symbol
  // under the mouse.
  const Vector3D p = camera_->UnprojectedCoordinatesOf(Vector3D(float(point.x), float(point.y), 0.0f));
  const CubeMapping map(*axes_);
  const float c[3] = {p.x, p.y, p.z};
  float out[3];
  bool inside = true;
  for (int k = 0; k < 3; ++k) {
    // Each axis is judged by itself: one coordinate can be clamped or set to -99 while the others
    // hold real values. Clamping does not change the answer, which is still false.
    if (c[k] < map.cmin[k]) {
      out[k] = clampToRange ? map.min[k] : -99.0f;
      inside = false;
    } else if (c[k] <= map.cmax[k]) {
      const float span = map.cmax[k] - map.cmin[k];
      // The reverse of CubeMapping::Transform: -0.5 on a side -1..1 with range 0..10 gives 0 + 0.5
      // * (10 / 2) = 2.5. A cube side of no width gives the range's minimum.
      out[k] = map.min[k] + (c[k] - map.cmin[k]) * (span != 0 ? (map.max[k] - map.min[k]) / span : 0.0f);
    } else {
      out[k] = clampToRange ? map.max[k] : -99.0f;
      inside = false;
    }
  }
  x = out[0];
  y = out[1];
  z = out[2];
  return inside;
}

}  // namespace OvPlot
