#pragma once
// A font of the plot engine as the drawing contexts hold it, and its FTGL
// implementation.

#include "glplot/fonts/FontInfo.h"

#include <memory>
#include <string>

class FTFont;

namespace OvPlot {

class BitmapTextBatch;
class GLContext;  // the drawing interface the font was made for

class OvFont {
public:
  virtual ~OvFont() = default;
  virtual const GLContext* GetContext() const = 0;
  virtual void ResetGlyphs() = 0;
  virtual OvFont* Clone() const = 0;
  virtual OvFont* CloneWithInfo(const FontInfo& info) const = 0;
  virtual std::string GetName() const = 0;
  virtual FontStyle GetStyle() const = 0;
  virtual const FontInfo& GetFontInfo() const = 0;
  virtual FTFontType GetFontType() const = 0;
  virtual bool Is3D() const = 0;
  virtual unsigned GetFaceSize() const = 0;
  virtual unsigned GetResolution() const = 0;
  virtual void BeginRender() {}
  virtual void EndRender() {}
  // Draws what a render begun so far holds back, before other drawing.
  virtual void FlushRender() {}
  virtual void Render(const std::string& text) = 0;
  virtual void ExportText(const std::string& text) = 0;
  virtual float GetTextHeight(const std::string& text) = 0;
  virtual float GetTextAdvance(const std::string& text) = 0;
  virtual void GetTextSize(const std::string& text, float& width, float& height) = 0;
};

class OvFTFont : public OvFont {
public:
  // Made by FTHandler only; takes the FTGL font.
  OvFTFont(const FontInfo& info, FTFont* font, const GLContext* context, unsigned resolution);
  ~OvFTFont() override;
  OvFTFont(const OvFTFont&) = delete;
  OvFTFont& operator=(const OvFTFont&) = delete;

  const GLContext* GetContext() const override { return context_; }
  void ResetGlyphs() override;
  OvFont* Clone() const override;
  OvFont* CloneWithInfo(const FontInfo& info) const override;
  std::string GetName() const override { return info_.name; }
  FontStyle GetStyle() const override { return info_.style; }
  const FontInfo& GetFontInfo() const override { return info_; }
  FTFontType GetFontType() const override { return info_.type; }
  bool Is3D() const override { return !FontInfo::Is2DFont(info_.type); }
  unsigned GetFaceSize() const override;
  unsigned GetResolution() const override { return resolution_; }
  void BeginRender() override;
  void EndRender() override;
  void FlushRender() override;
  void Render(const std::string& text) override;
  void ExportText(const std::string& text) override;
  float GetTextHeight(const std::string& text) override;
  float GetTextAdvance(const std::string& text) override;
  void GetTextSize(const std::string& text, float& width, float& height) override;

private:
  void SaveBitmapState();
  void RestoreBitmapState();
  FTFont& GlyphsForRenderMode();

  FontInfo info_;
  std::unique_ptr<FTFont> font_;
  // The same glyphs without display lists, made when first needed (see
  // GlyphsForRenderMode).
  std::unique_ptr<FTFont> unlisted_;
  const GLContext* context_;
  bool rendering_ = false;
  // Bitmap texts gathered between BeginRender and EndRender.
  std::unique_ptr<BitmapTextBatch> batch_;
  bool gathering_ = false;
  unsigned resolution_;
};

}  // namespace OvPlot
