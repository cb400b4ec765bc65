/*
 * Turns bitmap text into textured quads that one GL call draws, placed on the pixels Mesa's
 * glBitmap would use. Add runs the font with the thread's gathering pointer set, so a glyph's
 * Render notes itself and its pen position instead of drawing; the glyphs are then packed into an
 * atlas and queued as corners, texels and colours. Draw uploads the atlas, draws the queue and
 * empties it, but keeps the atlas for later text.
 */
#include "glplot/fonts/BitmapTextBatch.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace OvPlot {

namespace {

// The glyphs a font's Render hands out while a batch gathers them.
thread_local std::vector<BitmapTextBatch::Gathered>* gathering = nullptr;

// Mesa places a bitmap at floor(raster position + this), as SGI's GL did.
constexpr float kBitmapEpsilon = 0.0001f;

}  // namespace

BatchableBitmapGlyph::BatchableBitmapGlyph(FT_GlyphSlot slot)
    : FTGlyph(slot), advance_(slot ? slot->advance.x / 64.0f : 0.0f, slot ? slot->advance.y / 64.0f : 0.0f) {
  // A glyph that fails here or has no bitmap, such as a space, keeps rows_ empty but already has
  // its advance, so the pen still moves past it.
  if (!slot || FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0 || slot->format != ft_glyph_format_bitmap) return;
  const FT_Bitmap& bitmap = slot->bitmap;
  const int w = int(bitmap.width), h = int(bitmap.rows), pitch = bitmap.pitch;
  if (w <= 0 || h <= 0 || pitch <= 0) return;
  width = w;
  height = h;
  pitch_ = pitch;
  // FreeType's rows run downwards, glBitmap's upwards.
  rows_.resize(std::size_t(pitch) * std::size_t(h));
  for (int y = 0; y < h; ++y)
    std::memcpy(&rows_[std::size_t(h - 1 - y) * std::size_t(pitch)], bitmap.buffer + std::size_t(y) * std::size_t(pitch),
                std::size_t(pitch));
  pixels.resize(std::size_t(w) * std::size_t(h));
  // The leftmost pixel is the highest bit: x = 10 reads byte 1 with mask 0x20. The alpha texture
  // needs a whole byte per pixel.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
          (rows_[std::size_t(y) * std::size_t(pitch) + std::size_t(x / 8)] & (0x80 >> (x % 8))) ? 255 : 0;
  left = float(slot->bitmap_left);
  // With 12 rows and a bitmap_top of 9, down is 3: the lower edge lies three pixels below the
  // baseline.
  down = float(h - slot->bitmap_top);
}

const FTPoint& BatchableBitmapGlyph::Render(const FTPoint& pen, int) {
  if (rows_.empty()) return advance_;
  if (gathering) {
    gathering->push_back({this, pen.Xf(), pen.Yf()});
    return advance_;
  }
  const float dx = pen.Xf() + left, dy = pen.Yf() - down;
  // An empty glBitmap only shifts the raster position and, unlike glRasterPos, cannot make it
  // invalid, even beyond the window edge. The matching call below moves it back, because pen
  // positions count from the start of the text.
  glBitmap(0, 0, 0.0f, 0.0f, dx, dy, nullptr);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch_ * 8);
  glBitmap(width, height, 0.0f, 0.0f, 0.0f, 0.0f, rows_.data());
  glBitmap(0, 0, 0.0f, 0.0f, -dx, -dy, nullptr);
  return advance_;
}

const BitmapTextBatch::Place& BitmapTextBatch::PlaceOf(const BatchableBitmapGlyph& glyph) {
  auto it = places_.find(&glyph);
  if (it != places_.end()) return it->second;
  // Glyphs fill a shelf from left to right, and the next shelf starts below the tallest of them.
  // Add has already turned away glyphs wider than the atlas, which would run past the row here.
  if (shelfX_ + glyph.width > kAtlasWidth) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  Place place{shelfX_, shelfY_};
  shelfX_ += glyph.width;
  shelfHeight_ = std::max(shelfHeight_, glyph.height);
  // Rows double from at least 16: shelfY_ 12 and a height of 10 need 22 rows and get 32. The width
  // is fixed, so resizing keeps packed rows in place, and queued texels stay right because Draw
  // scales them by the final height.
  int rows = std::max(atlasHeight_, 16);
  while (rows < shelfY_ + glyph.height) rows *= 2;
  if (rows != atlasHeight_) {
    atlasHeight_ = rows;
    atlas_.resize(std::size_t(kAtlasWidth) * std::size_t(rows), 0);
  }
  for (int y = 0; y < glyph.height; ++y)
    std::memcpy(&atlas_[std::size_t(place.v + y) * kAtlasWidth + std::size_t(place.u)],
                &glyph.pixels[std::size_t(y) * std::size_t(glyph.width)], std::size_t(glyph.width));
  return places_.emplace(&glyph, place).first->second;
}

void BitmapTextBatch::Add(FTFont& font, const std::string& text) {
  GLboolean valid = GL_FALSE;
  glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
  if (!valid) return;
  GLfloat raster[4], colour[4];
  glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
  // GL fixes this colour when the raster position is set, so it can differ from the current colour
  // at this point.
  glGetFloatv(GL_CURRENT_RASTER_COLOR, colour);
  std::vector<Gathered>& glyphs = glyphs_;
  glyphs.clear();
  gathering = &glyphs;
  font.Render(text.c_str());
  // Has to be reset before the fallback below, whose Render would otherwise gather again instead
  // of drawing.
  gathering = nullptr;
  for (const Gathered& g : glyphs)
    if (g.glyph->width > kAtlasWidth) {
      // A glyph wider than the atlas (a giant size): the text goes by
      // glBitmap, after what came before it.
      Draw();
      font.Render(text.c_str());
      return;
    }
  unsigned char rgba[4];
  for (int k = 0; k < 4; ++k) rgba[k] = (unsigned char)std::lround(std::min(std::max(colour[k], 0.0f), 1.0f) * 255.0f);
  // The raster position moves as FTGL's glBitmap calls move it: to the
  // glyph's corner, and back by the same amount, in floats.
  float x = raster[0], y = raster[1];
  for (const Gathered& g : glyphs) {
    const BatchableBitmapGlyph& glyph = *g.glyph;
    const float dx = g.penX + glyph.left, dy = g.penY - glyph.down;
    x += dx;
    y += dy;
    // For x = 9.99995 the sum is 10.00005, so the glyph starts in column 10, not 9.
    const float x0 = std::floor(x + kBitmapEpsilon), y0 = std::floor(y + kBitmapEpsilon);
    const float x1 = x0 + float(glyph.width), y1 = y0 + float(glyph.height);
    x += -dx;
    y += -dy;
    const Place& at = PlaceOf(glyph);
    const std::int16_t u0 = std::int16_t(at.u), v0 = std::int16_t(at.v), u1 = std::int16_t(at.u + glyph.width),
                       v1 = std::int16_t(at.v + glyph.height);
    corners_.insert(corners_.end(), {x0, y0, raster[2], x1, y0, raster[2], x1, y1, raster[2], x0, y1, raster[2]});
    texels_.insert(texels_.end(), {u0, v0, u1, v0, u1, v1, u0, v1});
    // One copy per corner keeps the arrays in step: a glyph adds 12 floats, 8 shorts and 16 colour
    // bytes.
    for (int k = 0; k < 4; ++k) colours_.insert(colours_.end(), rgba, rgba + 4);
  }
}

void BitmapTextBatch::Draw() {
  if (corners_.empty()) return;
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // A texture of this draw only: the batch may serve more than one context.
  GLuint texture = 0;
  glGenTextures(1, &texture);
  // The attribute stack restores the matrix mode but not the matrices, which is why those are
  // pushed and popped separately below.
  glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT | GL_VIEWPORT_BIT |
               GL_TRANSFORM_BIT);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT | GL_CLIENT_PIXEL_STORE_BIT);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, kAtlasWidth, atlasHeight_, 0, GL_ALPHA, GL_UNSIGNED_BYTE, atlas_.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  for (GLenum off : {GL_LIGHTING, GL_CULL_FACE, GL_BLEND, GL_POLYGON_STIPPLE, GL_POLYGON_SMOOTH, GL_POLYGON_OFFSET_FILL,
                     GL_TEXTURE_1D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
    glDisable(off);
  glEnable(GL_TEXTURE_2D);
  // Only the set bits make fragments, as with glBitmap.
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDepthRange(0.0, 1.0);
  // Window pixels and the raster position's window depth straight through.
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glScalef(1.0f / float(kAtlasWidth), 1.0f / float(atlasHeight_), 1.0f);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // With near 0 and far -1, a z of 0.25 becomes -0.5 after projection and 0.25 again through the
  // depth range above.
  glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], 0.0, -1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // An array the caller left enabled would be read from its old pointer during glDrawArrays.
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_EDGE_FLAG_ARRAY);
  glDisableClientState(GL_INDEX_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, corners_.data());
  glTexCoordPointer(2, GL_SHORT, 0, texels_.data());
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours_.data());
  glDrawArrays(GL_QUADS, 0, GLsizei(corners_.size() / 3));
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();
  glDeleteTextures(1, &texture);
  corners_.clear();
  texels_.clear();
  colours_.clear();
}

// Glyphs are looked up by address, so this has to run before a destroyed glyph's address can be
// reused. Call it with nothing queued, since queued texels point into the atlas dropped here.
void BitmapTextBatch::Forget() {
  places_.clear();
  atlas_.clear();
  atlasHeight_ = shelfX_ = shelfY_ = shelfHeight_ = 0;
}

}  // namespace OvPlot
