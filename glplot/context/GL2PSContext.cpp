#include "glplot/context/GL2PSContext.h"

#include "glplot/context/GLHelpers.h"
#include "glplot/draw/FlatShape.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"

#include "platform/classlib/MarkupEscape.h"
#include "platform/gl/GLContext.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gl2ps.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace OvPlot {

namespace {

FontInfo WithoutTexture(FontInfo info) {
  // Texture glyphs never reach the feedback buffer; polygons do.
  if (info.type == Texture) info.type = Polygonal;
  return info;
}

const float kCube[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                           {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
const int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
const float kNormals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
const int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

bool InFeedback() {
  GLint mode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  return mode == GL_FEEDBACK;
}

// Numbers of the files, written the same under every locale (the export
// runs under the C locale, and these never take a thousands separator).
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", std::fabs(value) < 0.005 ? 0.0 : value);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string SvgColour(const GLfloat c[4]) {
  char text[48];
  std::snprintf(text, sizeof text, "fill=\"#%02x%02x%02x\"", int(std::lround(c[0] * 255)),
                int(std::lround(c[1] * 255)), int(std::lround(c[2] * 255)));
  std::string s = text;
  if (c[3] < 1.0f) s += " fill-opacity=\"" + Number(c[3]) + "\"";
  return s;
}

std::string PostScriptColour(const GLfloat c[4]) {
  return Number(c[0]) + " " + Number(c[1]) + " " + Number(c[2]) + " setrgbcolor";
}

// A text's content as an element's: spaces kept only where the reader would
// fold them (at its ends, or more than one in a row).
std::string SvgContent(const std::string& escaped) {
  const bool folded = !escaped.empty() && (escaped.front() == ' ' || escaped.back() == ' ' ||
                                           escaped.find("  ") != std::string::npos);
  return std::string(folded ? " xml:space=\"preserve\">" : ">") + escaped + "</text>";
}

std::string PostScriptEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The raster position set at a window point and depth, wherever that lies
// (glWindowPos of OpenGL 1.4); false where the driver has no such call.
bool SetWindowRasterPosition(double x, double y, double depth) {
  using WindowPos = void (*)(GLfloat, GLfloat, GLfloat);
  static const auto windowPos = reinterpret_cast<WindowPos>(OvGL::GetProcAddress("glWindowPos3f"));
  if (!windowPos) return false;
  windowPos(float(x), float(y), float(depth));
  return true;
}

// Where the current matrices put model points in the window (rows upward).
struct WindowMapping {
  WindowMapping() {
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
  }
  bool Map(double x, double y, double z, double& wx, double& wy) const {
    double wz = 0;
    return gluProject(x, y, z, modelView, projection, viewport, &wx, &wy, &wz) == GL_TRUE;
  }
  GLdouble modelView[16], projection[16];
  GLint viewport[4];
};

struct Point2 {
  double x, y;
};

// The convex hull, counter-clockwise (Andrew's monotone chain).
std::vector<Point2> Hull(std::vector<Point2> p) {
  std::sort(p.begin(), p.end(), [](const Point2& a, const Point2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  const auto cross = [](const Point2& o, const Point2& a, const Point2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<Point2> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  h.resize(k - 1);
  return h;
}

// The polygon cut to the viewport's rectangle (Sutherland and Hodgman): a
// page holds nothing past its edges, as the scene's own shapes are clipped.
std::vector<Point2> Clipped(std::vector<Point2> polygon, const GLint viewport[4]) {
  const double bounds[4] = {double(viewport[0]), double(viewport[1]), double(viewport[0] + viewport[2]),
                            double(viewport[1] + viewport[3])};
  for (int edge = 0; edge < 4 && !polygon.empty(); ++edge) {
    const bool isX = edge % 2 == 0, below = edge < 2;
    const double limit = bounds[edge];
    const auto inside = [&](const Point2& p) { return below ? (isX ? p.x : p.y) >= limit : (isX ? p.x : p.y) <= limit; };
    std::vector<Point2> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const Point2& a = polygon[i];
      const Point2& b = polygon[(i + 1) % polygon.size()];
      const bool ina = inside(a), inb = inside(b);
      if (ina) out.push_back(a);
      if (ina != inb) {
        const double va = isX ? a.x : a.y, vb = isX ? b.x : b.y, t = (limit - va) / (vb - va);
        out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
      }
    }
    polygon.swap(out);
  }
  return polygon;
}

// One polygon of window points, as each page kind writes it.
void PolygonElements(const std::vector<Point2>& outline, double pageHeight, const GLfloat colour[4], std::string& svg,
                     std::string& ps) {
  svg = "<polygon " + SvgColour(colour) + " points=\"";
  ps = "gsave " + PostScriptColour(colour) + " newpath";
  for (std::size_t i = 0; i < outline.size(); ++i) {
    svg += (i ? " " : "") + Number(outline[i].x) + "," + Number(pageHeight - outline[i].y);
    ps += " " + Number(outline[i].x) + " " + Number(outline[i].y) + (i ? " lineto" : " moveto");
  }
  svg += "\"/>";
  ps += " closepath fill grestore";
}

// The family name of a font's face, as a picture's reader looks it up.
std::string FamilyName(const OvFont& font) {
  static std::mutex m;
  static std::map<std::string, std::string> cache;
  const std::string file = FTHandler::Instance()->FontFile(font.GetName(), font.GetStyle());
  if (file.empty()) return font.GetName();
  std::lock_guard<std::mutex> lock(m);
  auto it = cache.find(file);
  if (it != cache.end()) return it->second;
  std::string name = font.GetName();
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) == 0) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
      if (face->family_name) name = face->family_name;
      FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
  }
  cache[file] = name;
  return name;
}

}  // namespace

GL2PSContext::~GL2PSContext() = default;

std::string GL2PSContext::PostScriptName(const OvFont& font) {
  static std::mutex m;
  static std::map<std::string, std::string> cache;
  const std::string file = FTHandler::Instance()->FontFile(font.GetName(), font.GetStyle());
  if (file.empty()) return std::string();
  std::lock_guard<std::mutex> lock(m);
  auto it = cache.find(file);
  if (it != cache.end()) return it->second;
  std::string name;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) == 0) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
      if (const char* ps = FT_Get_Postscript_Name(face)) name = ps;
      FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
  }
  cache[file] = name;
  return name;
}

void GL2PSContext::Init() {
  gl2psEnable(GL2PS_BLEND);
  glEnable(GL_BLEND);
  gl2psBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  InitDrawingState();
  // After the drawing state, which shades flat: the feedback buffer gl2ps
  // reads is made with smooth shading, as a vertex that clipping adds to a
  // flat-shaded polygon comes back without a colour of its own.
  glShadeModel(GL_SMOOTH);
  InitLight();
}

void GL2PSContext::Init2DGL() {
  OpenGLContext::Init2DGL();
  gl2psBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GL2PSContext::Enable(unsigned capability) {
  glEnable(capability);
  if (capability == GL_BLEND) gl2psEnable(GL2PS_BLEND);
}

void GL2PSContext::Disable(unsigned capability) {
  glDisable(capability);
  if (capability == GL_BLEND) gl2psDisable(GL2PS_BLEND);
}

void GL2PSContext::SetLineWidth(float width) { gl2psLineWidth(width); }
void GL2PSContext::SetPointSize(float size) { gl2psPointSize(size); }

void GL2PSContext::SetLineStipple(LineStyleEnum::LineStyle style) {
  OpenGLContext::SetLineStipple(style);
  if (style == LineStyleEnum::Solid)
    gl2psDisable(GL2PS_LINE_STIPPLE);
  else
    gl2psEnable(GL2PS_LINE_STIPPLE);
}

void GL2PSContext::DrawLines(float (*vertices)[3], unsigned (*pairs)[2], int pairCount) {
  glBegin(GL_LINES);
  for (int i = 0; i < pairCount; ++i) {
    glVertex3fv(vertices[pairs[i][0]]);
    glVertex3fv(vertices[pairs[i][1]]);
  }
  glEnd();
}

void GL2PSContext::DrawTriangles(float (*vertices)[3], int (*faces)[3], int faceCount) const {
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < faceCount; ++i)
    for (int k = 0; k < 3; ++k) glVertex3fv(vertices[faces[i][k]]);
  glEnd();
}

void GL2PSContext::DrawQuads(float (*vertices)[3], float (*normals)[3], unsigned* indices, unsigned indexCount) {
  glBegin(GL_QUADS);
  for (unsigned i = 0; i + 3 < indexCount; i += 4)
    for (unsigned k = 0; k < 4; ++k) {
      glNormal3fv(normals[indices[i + k]]);
      glVertex3fv(vertices[indices[i + k]]);
    }
  glEnd();
}

void GL2PSContext::DrawCube(float size) {
  glBegin(GL_QUADS);
  for (int f = 0; f < 6; ++f) {
    glNormal3fv(kNormals[f]);
    for (int k = 0; k < 4; ++k) {
      const float* c = kCube[kFaces[f][k]];
      glVertex3f(c[0] * size, c[1] * size, c[2] * size);
    }
  }
  glEnd();
}

void GL2PSContext::DrawWireframeCube(float size) {
  glBegin(GL_LINES);
  for (const auto& e : kEdges)
    for (int k = 0; k < 2; ++k) {
      const float* c = kCube[e[k]];
      glVertex3f(c[0] * size, c[1] * size, c[2] * size);
    }
  glEnd();
}

OvFont* GL2PSContext::CreateFontA(const FontInfo& info) const {
  return FTHandler::Instance()->GetFont(WithoutTexture(info), this, 0);
}

void GL2PSContext::SetFont(const FontInfo& info) {
  SetOvFont(boost::shared_ptr<OvFont>(FTHandler::Instance()->GetFont(WithoutTexture(info), this, 0)));
}

void GL2PSContext::SetFont(const boost::shared_ptr<OvFont>& font) {
  if (!font) return;
  if (font->GetContext() == this && font->GetFontType() != Texture) {
    SetOvFont(font);
    return;
  }
  SetOvFont(boost::shared_ptr<OvFont>(FTHandler::Instance()->GetFont(WithoutTexture(font->GetFontInfo()), this, 0)));
}

float GL2PSContext::EmPixels(const OvFont& font) {
  const unsigned resolution = font.GetResolution() ? font.GetResolution() : FTHandler::Instance()->DefaultResolution();
  return float(std::max(1.0, std::round(double(font.GetFaceSize()) * resolution / 72.0)));
}

float GL2PSContext::PageHeight() {
  // gl2ps turns its own rows over by the viewport it began the page with.
  if (pageHeight_ < 0) {
    GLint v[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, v);
    pageHeight_ = float(v[3]);
  }
  return pageHeight_;
}

bool GL2PSContext::OwnElements() const { return (format_ == GL2PS_SVG || format_ == GL2PS_EPS) && InFeedback(); }

void GL2PSContext::Emit(const std::string& svg, const std::string& postScript) {
  gl2psSpecial(GL2PS_SVG, svg.c_str());
  gl2psSpecial(GL2PS_EPS, postScript.c_str());
}

namespace {

struct TextLook {
  std::string svgFont, postScriptFont;
};

TextLook LookOf(const OvFont& font, float size) {
  TextLook look;
  const std::string family = FamilyName(font);
  look.svgFont = "font-family=\"" + markup::Escaped(family, markup::Quotes::Double) + "\" font-size=\"" + Number(size) + "\"";
  const FontStyle style = font.GetStyle();
  if (style == Bold || style == BoldItalic) look.svgFont += " font-weight=\"bold\"";
  if (style == Italic || style == BoldItalic) look.svgFont += " font-style=\"italic\"";
  std::string ps = GL2PSContext::PostScriptName(font);
  if (ps.empty()) ps = "Helvetica";
  look.postScriptFont = "/" + ps + " findfont " + Number(size) + " scalefont setfont";
  return look;
}

}  // namespace

void GL2PSContext::ExportText(const std::string& text) {
  const auto& font = CurrentFont();
  if (!font || text.empty()) return;
  if (!OwnElements()) {
    const std::string ps = PostScriptName(*font);
    if (!ps.empty()) gl2psText(text.c_str(), ps.c_str(), GLshort(font->GetFaceSize()));
    return;
  }
  GLboolean valid = GL_FALSE;
  glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
  if (!valid) return;
  // The raster colour is lit where lighting is on; a text is drawn in its
  // colour as set, as the window's texts are.
  GLfloat at[4], colour[4];
  glGetFloatv(GL_CURRENT_RASTER_POSITION, at);
  glGetFloatv(glIsEnabled(GL_LIGHTING) ? GL_CURRENT_COLOR : GL_CURRENT_RASTER_COLOR, colour);
  const float size = EmPixels(*font);
  const TextLook look = LookOf(*font, size);
  const std::string x = Number(at[0]);
  Emit("<text x=\"" + x + "\" y=\"" + Number(PageHeight() - at[1]) + "\" " + look.svgFont + " " +
           SvgColour(colour) + SvgContent(markup::Escaped(text)),
       "gsave " + PostScriptColour(colour) + " " + look.postScriptFont + " " + x + " " + Number(at[1]) +
           " moveto (" + PostScriptEscaped(text) + ") show grestore");
}

void GL2PSContext::ExportShapedText(const std::string& text) {
  const auto& font = CurrentFont();
  if (!font || text.empty()) return;
  // The glyphs' pen starts at the origin on the baseline; one model unit
  // along x and y goes where the matrices take it.
  const WindowMapping map;
  double ox, oy, oz, xx, xy, yx, yy;
  if (gluProject(0, 0, 0, map.modelView, map.projection, map.viewport, &ox, &oy, &oz) != GL_TRUE ||
      !map.Map(1, 0, 0, xx, xy) || !map.Map(0, 1, 0, yx, yy))
    return;
  // A text whose start lies off the page still shows its part on it, as in
  // the window: the element is placed at its start's depth wherever that
  // lies across the page, and only a start behind the eye or past the far
  // plane leaves it out.
  if (!(oz >= 0 && oz <= 1)) return;
  if (!SetWindowRasterPosition(ox, oy, oz)) glRasterPos3f(0, 0, 0);
  GLboolean valid = GL_FALSE;
  glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
  if (!valid) return;
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  const double ax = xx - ox, ay = xy - oy, bx = yx - ox, by = yy - oy;
  const float em = EmPixels(*font);
  const double h = PageHeight();
  const std::string escaped = markup::Escaped(text);
  const double scale = std::sqrt(ax * ax + ay * ay);
  // Seen upright and unskewed, as a billboarded text always is, the text is
  // plainly placed and sized; otherwise its frame turns and skews it.
  const bool upright = ax > 0 && std::fabs(ay) < 1e-3 * scale && std::fabs(bx) < 1e-3 * scale &&
                       std::fabs(by - ax) < 1e-3 * scale;
  std::string svg;
  if (upright) {
    const TextLook look = LookOf(*font, float(em * scale));
    svg = "<text x=\"" + Number(ox) + "\" y=\"" + Number(h - oy) + "\" " + look.svgFont + " " + SvgColour(colour) +
          SvgContent(escaped);
  } else {
    // Text space runs right and down; the page's rows run down from the top.
    const TextLook look = LookOf(*font, em);
    char matrix[160];
    std::snprintf(matrix, sizeof matrix, "matrix(%s %s %s %s %s %s)", Number(ax).c_str(), Number(-ay).c_str(),
                  Number(-bx).c_str(), Number(by).c_str(), Number(ox).c_str(), Number(h - oy).c_str());
    svg = "<text transform=\"" + std::string(matrix) + "\" " + look.svgFont + " " + SvgColour(colour) +
          SvgContent(escaped);
  }
  const TextLook look = LookOf(*font, em);
  const std::string ps = "gsave " + PostScriptColour(colour) + " " + Number(ox) + " " + Number(oy) + " translate [" +
                         Number(ax) + " " + Number(ay) + " " + Number(bx) + " " + Number(by) + " 0 0] concat " +
                         look.postScriptFont + " 0 0 moveto (" + PostScriptEscaped(text) + ") show grestore";
  Emit(svg, ps);
}

void GL2PSContext::Render(const std::string& text) {
  const auto& font = CurrentFont();
  if (!font) return;
  if (!font->Is3D())
    ExportText(text);
  else if (OwnElements())
    ExportShapedText(text);
  else
    OpenGLContext::Render(text);
}

void GL2PSContext::DrawString(float x, float y, float z, const std::string& text, float angle) {
  const auto& font = CurrentFont();
  if (!font) return;
  if (font->Is3D()) {
    OpenGLContext::DrawString(x, y, z, text, angle);
    return;
  }
  glRasterPos3f(x, y, z);
  ExportText(text);
}

bool GL2PSContext::DrawFlatShape(const FlatShape& shape) {
  if (!OwnElements()) return false;
  // The element takes the depth of the shape's middle among the scene's.
  Vector3D middle(0, 0, 0);
  for (const Vector3D& p : shape.points) middle = Vector3D(middle.x + p.x, middle.y + p.y, middle.z + p.z);
  if (!shape.points.empty()) {
    const float n = float(shape.points.size());
    middle = Vector3D(middle.x / n, middle.y / n, middle.z / n);
  }
  glRasterPos3f(middle.x, middle.y, middle.z);
  GLboolean valid = GL_FALSE;
  glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
  // A symbol whose middle lies outside the view is left out, as a text is.
  if (!valid) return true;
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  const WindowMapping map;
  const double h = PageHeight();
  if (shape.ballRadius > 0) {
    // The ball's radius across the line of sight, through the projection.
    const GLdouble* m = map.modelView;
    const double scale = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    const GLdouble identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double cx, cy, cz, ex, ey, ez;
    if (gluProject(m[12], m[13], m[14], identity, map.projection, map.viewport, &cx, &cy, &cz) != GL_TRUE ||
        gluProject(m[12], m[13] + shape.ballRadius * scale, m[14], identity, map.projection, map.viewport, &ex, &ey,
                   &ez) != GL_TRUE)
      return true;
    const double r = std::hypot(ex - cx, ey - cy);
    Emit("<circle " + SvgColour(colour) + " cx=\"" + Number(cx) + "\" cy=\"" + Number(h - cy) + "\" r=\"" +
             Number(r) + "\"/>",
         "gsave " + PostScriptColour(colour) + " newpath " + Number(cx) + " " + Number(cy) + " " + Number(r) +
             " 0 360 arc closepath fill grestore");
    return true;
  }
  std::vector<Point2> window;
  window.reserve(shape.points.size());
  for (const Vector3D& p : shape.points) {
    double wx, wy;
    if (map.Map(p.x, p.y, p.z, wx, wy)) window.push_back({wx, wy});
  }
  const std::vector<Point2> outline = Clipped(Hull(window), map.viewport);
  if (outline.size() < 3) return true;
  std::string svg, ps;
  PolygonElements(outline, h, colour, svg, ps);
  Emit(svg, ps);
  return true;
}

bool GL2PSContext::DrawBackdrop(const float (*corners)[3], int count) {
  // Without a way to place it far behind, the polygon is drawn as geometry.
  if (!OwnElements() || count < 3 || !SetWindowRasterPosition(0, 0, 1)) return false;
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  const WindowMapping map;
  std::vector<Point2> window;
  for (int i = 0; i < count; ++i) {
    double wx, wy;
    if (!map.Map(corners[i][0], corners[i][1], corners[i][2], wx, wy)) return true;
    window.push_back({wx, wy});
  }
  const std::vector<Point2> outline = Clipped(window, map.viewport);
  if (outline.size() < 3) return true;
  // At the far end of the depth range the page puts it first, under all
  // else.
  SetWindowRasterPosition(outline[0].x, outline[0].y, 1.0);
  std::string svg, ps;
  PolygonElements(outline, PageHeight(), colour, svg, ps);
  Emit(svg, ps);
  return true;
}

void GL2PSContext::DrawAxis(const Vector3D& lengths, unsigned xColor, bool showX, unsigned yColor, bool showY,
                            unsigned zColor, bool showZ) {
  if (!OwnElements()) {
    OpenGLContext::DrawAxis(lengths, xColor, showX, yColor, showY, zColor, showZ);
    return;
  }
  // Each arrow as its shaft and its head, flat in the arrow's colour: lit,
  // their many faces would each be a shaded piece of the page.
  const auto arrow = [this](float length, unsigned colour, float r, float g, float b) {
    if (colour != 0xFFFFFFFFu)
      SetColor(colour, 1.0f);
    else
      glColor4f(r, g, b, 1.0f);
    const float radius = 0.023f, head = 2.5f * (radius / length) + 0.1f, coef = 4.0f - 5.0f * head;
    FlatShape shaft, tip;
    for (int k = 0; k < 12; ++k) {
      const double a = k * 2.0 * M_PI / 12;
      const float c = float(std::cos(a)), s = float(std::sin(a));
      shaft.points.emplace_back(radius * c, radius * s, 0.0f);
      shaft.points.emplace_back(radius * c, radius * s, length * (1.0f - head / coef));
      tip.points.emplace_back(coef * radius * c, coef * radius * s, length * (1.0f - head));
    }
    tip.points.emplace_back(0.0f, 0.0f, length);
    DrawFlatShape(shaft);
    DrawFlatShape(tip);
  };
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  if (showZ) arrow(lengths.z, zColor, 0.7f, 0.7f, 1.0f);
  if (showX) {
    glPushMatrix();
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    arrow(lengths.x, xColor, 1.0f, 0.7f, 0.7f);
    glPopMatrix();
  }
  if (showY) {
    glPushMatrix();
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    arrow(lengths.y, yColor, 0.7f, 1.0f, 0.7f);
    glPopMatrix();
  }
  glPopAttrib();
}

}  // namespace OvPlot
