#include "glplot/fonts/OvFont.h"

#include "glplot/fonts/BitmapTextBatch.h"
#include "glplot/fonts/FTHandler.h"

#include <FTGL/ftgl.h>
#include <GL/gl.h>

#include <algorithm>

namespace OvPlot {

OvFTFont::OvFTFont(const FontInfo& info, FTFont* font, const GLContext* context, unsigned resolution)
    : info_(info), font_(font), context_(context), resolution_(resolution) {}

OvFTFont::~OvFTFont() = default;

void OvFTFont::ResetGlyphs() {
  unlisted_.reset();
  if (batch_) batch_->Forget();
  // Setting the size again makes FTGL start a new glyph list.
  const unsigned size = font_->FaceSize();
  font_->FaceSize(size + 1, 72);
  font_->FaceSize(size, 72);
}

OvFont* OvFTFont::Clone() const { return FTHandler::Instance()->GetFont(info_, context_, resolution_); }

OvFont* OvFTFont::CloneWithInfo(const FontInfo& info) const {
  return FTHandler::Instance()->GetFont(info, context_, resolution_);
}

// The size of the description, in points; FTGL holds it as pixels.
unsigned OvFTFont::GetFaceSize() const { return unsigned(std::max(info_.size, 1)); }

void OvFTFont::SaveBitmapState() {
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPushAttrib(GL_ENABLE_BIT);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glDisable(GL_BLEND);
}

void OvFTFont::RestoreBitmapState() {
  glPopAttrib();
  glPopClientAttrib();
}

// Between BeginRender and EndRender the texts of a bitmap font are gathered
// and drawn together at the end (see BitmapTextBatch); only FTGL fonts of
// this program's making hand out glyphs that can be gathered.
void OvFTFont::BeginRender() {
  rendering_ = true;
  if (info_.type != Bitmap) return;
  SaveBitmapState();
  GLint mode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  gathering_ = mode == GL_RENDER && dynamic_cast<BatchableBitmapFont*>(font_.get()) != nullptr;
  if (gathering_ && !batch_) batch_ = std::make_unique<BitmapTextBatch>();
}

void OvFTFont::EndRender() {
  if (gathering_) batch_->Draw();
  gathering_ = false;
  if (rendering_ && info_.type == Bitmap) RestoreBitmapState();
  rendering_ = false;
}

void OvFTFont::FlushRender() {
  if (gathering_) batch_->Draw();
}

// Mesa's software renderers crash on FTGL's polygon glyphs while the render
// mode is GL_SELECT (double-clicking a 3D axis title picked the plot's parts
// that way). A picking pass needs only the place a text covers, so there the
// glyphs of the filled kinds give way to their bounding box, which also makes
// the gaps between letters count as the text.
namespace {

bool RenderPickingBox(FTFont& font, FTFontType type, const std::string& text) {
  if (type != Polygonal && type != ExtrudePolygon) return false;
  GLint mode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  if (mode != GL_SELECT) return false;
  const FTBBox box = font.BBox(text.c_str());
  const float x0 = box.Lower().Xf(), y0 = box.Lower().Yf(), x1 = box.Upper().Xf(), y1 = box.Upper().Yf();
  const float z = box.Upper().Zf();
  glBegin(GL_QUADS);
  glVertex3f(x0, y0, z);
  glVertex3f(x1, y0, z);
  glVertex3f(x1, y1, z);
  glVertex3f(x0, y1, z);
  glEnd();
  return true;
}

}  // namespace

// Glyphs drawn as shapes (outlines, polygons, extruded polygons) are kept
// in display lists. Mesa's software renderers end the process when such a
// list is made or called in feedback mode (the vector export draws the
// scene that way) or selection mode, so in those modes the glyphs come from
// a font of their own that draws each glyph's shapes afresh.
FTFont& OvFTFont::GlyphsForRenderMode() {
  if (info_.type != Outline && info_.type != Polygonal && info_.type != ExtrudePolygon) return *font_;
  GLint mode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  if (mode == GL_RENDER) return *font_;
  if (!unlisted_) unlisted_.reset(FTHandler::Instance()->MakeGlyphFont(info_, resolution_, false));
  return unlisted_ ? *unlisted_ : *font_;
}

void OvFTFont::Render(const std::string& text) {
  if (RenderPickingBox(*font_, info_.type, text)) return;
  if (gathering_) {
    batch_->Add(*font_, text);
    return;
  }
  if (rendering_ || info_.type != Bitmap) {
    GlyphsForRenderMode().Render(text.c_str());
    return;
  }
  SaveBitmapState();
  font_->Render(text.c_str());
  RestoreBitmapState();
}

void OvFTFont::ExportText(const std::string&) {
  // The vector export writes text through its own context; nothing to emit here.
}

float OvFTFont::GetTextHeight(const std::string& text) {
  FTBBox box = font_->BBox(text.c_str());
  return box.Upper().Yf() - box.Lower().Yf();
}

float OvFTFont::GetTextAdvance(const std::string& text) { return font_->Advance(text.c_str()); }

void OvFTFont::GetTextSize(const std::string& text, float& width, float& height) {
  FTBBox box = font_->BBox(text.c_str());
  width = box.Upper().Xf() - box.Lower().Xf();
  height = box.Upper().Yf() - box.Lower().Yf();
}

}  // namespace OvPlot
