#include "glplot/context/GL2PSContext.h"

#include "glplot/context/GLHelpers.h"

#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"

#include <GL/gl.h>
#include <gl2ps.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <mutex>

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

void GL2PSContext::ExportText(const std::string& text) {
  const auto& font = CurrentFont();
  if (!font) return;
  const std::string ps = PostScriptName(*font);
  if (ps.empty()) return;
  gl2psText(text.c_str(), ps.c_str(), GLshort(font->GetFaceSize()));
}

void GL2PSContext::Render(const std::string& text) {
  const auto& font = CurrentFont();
  if (!font) return;
  if (font->Is3D())
    OpenGLContext::Render(text);
  else
    ExportText(text);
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

}  // namespace OvPlot
