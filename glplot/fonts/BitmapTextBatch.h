#pragma once
// Bitmap-font text gathered and drawn in one go. FTGL draws a bitmap glyph
// with glBitmap; Mesa turns each glBitmap run at its own raster position
// and depth into a draw of its whole bitmap cache, so a plot with a label
// on every point cost the software renderer seconds a frame. Here the
// glyphs of the texts drawn between Begin and Draw are placed exactly where
// glBitmap would put their pixels (the same raster position arithmetic, the
// same depth and colour) and drawn as textured quads of their bits in one
// call: the picture is the one glBitmap gives.

#include <FTGL/ftgl.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace OvPlot {

// FTGL's bitmap glyph, the same bits and placement, that a batch can take
// instead of drawing it with glBitmap.
class BatchableBitmapGlyph : public FTGlyph {
public:
  explicit BatchableBitmapGlyph(FT_GlyphSlot slot);
  const FTPoint& Render(const FTPoint& pen, int renderMode) override;

  // The glyph's bits, one byte a pixel (0 or 255), bottom row first.
  std::vector<unsigned char> pixels;
  int width = 0, height = 0;
  float left = 0, down = 0;  // FTGL's offset of the bitmap from the pen

private:
  std::vector<unsigned char> rows_;  // the rows as glBitmap takes them
  int pitch_ = 0;
  FTPoint advance_;
};

// FTGL's bitmap font with glyphs a batch can gather.
class BatchableBitmapFont : public FTBitmapFont {
public:
  explicit BatchableBitmapFont(const char* path) : FTBitmapFont(path) {}

protected:
  FTGlyph* MakeGlyph(FT_GlyphSlot slot) override { return new BatchableBitmapGlyph(slot); }
};

class BitmapTextBatch {
public:
  // The font's glyphs for text at the current raster position, kept for
  // Draw; nothing when the raster position is not valid, as glBitmap
  // draws nothing then.
  void Add(FTFont& font, const std::string& text);
  // Draws what was added, in the order it was added, and empties the batch.
  void Draw();
  // The font made its glyphs anew: the places kept for the old ones go.
  void Forget();

  // A glyph as the font's Render hands it out while a batch gathers.
  struct Gathered {
    const BatchableBitmapGlyph* glyph;
    float penX, penY;
  };

private:
  struct Place {
    int u = 0, v = 0;
  };
  const Place& PlaceOf(const BatchableBitmapGlyph& glyph);

  // The glyphs' bits side by side in rows of kAtlasWidth texels.
  static constexpr int kAtlasWidth = 512;
  std::vector<unsigned char> atlas_;
  int atlasHeight_ = 0, shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::map<const BatchableBitmapGlyph*, Place> places_;
  std::vector<Gathered> glyphs_;  // the text being added
  // Four corners a glyph: window position and depth, texel, colour.
  std::vector<float> corners_;
  std::vector<std::int16_t> texels_;
  std::vector<unsigned char> colours_;
};

}  // namespace OvPlot
