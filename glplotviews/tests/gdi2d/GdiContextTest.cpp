// The GDI+ drawing context on image surfaces: colour conversion, the hatch
// fills against the table the reference script wrote, the colour, font and
// container stacks, dots, turned text, rectangles and the GDI+ fonts.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "glplot/draw/GLRectangle2D.h"
#include "glplotviews/gdi2d/GDIDrawingState.h"
#include "glplotviews/gdi2d/GDIGLContext.h"
#include "glplotviews/gdi2d/OvGDIFont.h"
#include "platform/gdiplus/Gdiplus.h"

using namespace OvPlot;

namespace {

// A context drawing on a w x h ARGB bitmap.
struct GdiSurface {
  // The context shares ownership of the graphics object, and the tests reach the same object
  // through the member to flush it or to read its settings.
  GdiSurface(int w, int h) : bitmap(w, h, Gdiplus::PixelFormat32bppARGB) {
    graphics.reset(new Gdiplus::Graphics(&bitmap));
    context = std::make_unique<GDIGLContext>(graphics);
  }
  unsigned Pixel(int x, int y) {
    // GDI+ may hold back drawing, so it is flushed before the bitmap is read.
    graphics->Flush();
    Gdiplus::Color c;
    bitmap.GetPixel(x, y, &c);
    return c.GetValue();
  }
  // Pixels differing from background.
  int Inked(unsigned background = 0) {
    // The default background 0 is fully transparent, the state of a bitmap nobody has drawn on.
    // Opaque black is 0xFF000000 and therefore counts as ink.
    int n = 0;
    for (unsigned y = 0; y < bitmap.GetHeight(); ++y)
      for (unsigned x = 0; x < bitmap.GetWidth(); ++x) n += Pixel(int(x), int(y)) != background;
    return n;
  }
  // The order matters: members go in reverse, so the context and the graphics are released before
  // the bitmap they draw on.
  Gdiplus::Bitmap bitmap;
  boost::shared_ptr<Gdiplus::Graphics> graphics;
  std::unique_ptr<GDIGLContext> context;
};

FontInfo GdiFontInfo(int size, FontStyle style = Regular, FTFontType type = Bitmap) {
  FontInfo f;
  f.name = "Arial";
  f.size = size;
  f.style = style;
  f.type = type;
  return f;
}

}  // namespace

TEST(GdiContextTest, EngineColoursBecomeArgb) {
  // The alpha is cut off, not rounded: 0.5 x 255 = 127.5 becomes 127, which is 0x7F.
  EXPECT_EQ(ToArgb(0x123456, 0.5f), 0x7F123456u);
  // The value for no colour becomes opaque black whatever the second argument says.
  EXPECT_EQ(ToArgb(0xFFFFFFFFu, 0.5f), 0xFF000000u);
  EXPECT_EQ(ToArgb(0x00FF00, 1.0f), 0xFF00FF00u);
  // The top byte of an engine colour is ignored; alpha comes from the second argument alone, here
  // 0.
  EXPECT_EQ(ToArgb(0xAB000000u | 0x010203, 0.0f), 0x00010203u);
  GdiSurface s(4, 4);
  s.context->SetColor(0x123456, 0.5f);
  Gdiplus::Color pen;
  // Setting the colour must reach the pen of the drawing state at once, by the same conversion.
  s.context->GetDrawingState().GetPen().GetColor(&pen);
  EXPECT_EQ(pen.GetValue(), 0x7F123456u);
  s.context->SetColor(0xFFFFFFFFu, 0.5f);
  s.context->GetDrawingState().GetPen().GetColor(&pen);
  EXPECT_EQ(pen.GetValue(), 0xFF000000u);
}

TEST(GdiContextTest, DashAndHatchTables) {
  // The index is the line style. Styles 3 and 5 share an entry, and the last two fall back to the
  // entry of style 0, as a negative style does.
  const int dashes[] = {0, 1, 2, 3, 4, 3, 0, 0};
  for (int style = 0; style < 8; ++style) EXPECT_EQ(ToDashStyle(style), dashes[style]) << style;
  EXPECT_EQ(ToDashStyle(-1), 0);
  EXPECT_EQ(ToHatchStyle(10), 48);
  EXPECT_EQ(ToHatchStyle(12), 4);
  // Style 0 and a style beyond the table both give 6.
  EXPECT_EQ(ToHatchStyle(0), 6);
  EXPECT_EQ(ToHatchStyle(99), 6);
}

// Each fill style fills 16 x 16 pixels with its 8 x 8 cell twice in each
// direction, in the colour over the clear colour.
TEST(GdiContextTest, HatchFillsMatchTheReferencePictures) {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/gdi2d_hatch.txt");
  ASSERT_TRUE(in) << "gdi2d_hatch.txt";
  std::string line;
  // The first line of the file holds no fill style and is skipped.
  std::getline(in, line);
  int checked = 0;
  while (std::getline(in, line)) {
    std::istringstream head(line);
    int style = 0;
    std::string name;
    head >> style >> name;
    // A record is a line with number and name, followed by 16 rows of 16 characters, one for each
    // pixel.
    std::vector<std::string> rows(16);
    for (auto& r : rows) std::getline(in, r);
    // A new surface for each style, so that nothing of the previous fill can show through.
    GdiSurface s(16, 16);
    // The clear colour has to be set before Clear, which paints with it.
    s.context->SetClearColor(0xFFFFFF);
    s.context->Clear(0x4000);
    s.context->SetColor(0x0000FF, 1.0f);
    s.context->SetPolygonStipple(FillStyleEnum::FillStyle(style));
    s.context->SetPolygonMode(SymbolDrawStyleEnum::SymbolDrawStyle(0));
    s.context->DrawRectangle(OvRectF(0, 0, 16, 16));
    // A '1' stands for the drawing colour, opaque blue, and anything else for the white clear
    // colour. The first index is the row, so y comes before x. The assertion ends the test at the
    // first wrong pixel instead of reporting up to 256 of them.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(s.Pixel(x, y), rows[y][x] == '1' ? 0xFF0000FFu : 0xFFFFFFFFu)
            << "fill style " << style << " (" << name << ") at " << x << "," << y;
    ++checked;
  }
  // With an empty or shortened file the loop would pass without comparing much, so the number of
  // records is checked too.
  EXPECT_EQ(checked, 16);
}

TEST(GdiContextTest, NoneKeepsTheHatchAndSolidReplacesIt) {
  GdiSurface s(8, 8);
  s.context->SetPolygonStipple(FillStyleEnum::FillStyle(10));
  // Style 0 leaves the earlier hatch in place: the state still holds 48, the hatch of style 10,
  // and not the 6 that the table gives for style 0.
  s.context->SetPolygonStipple(FillStyleEnum::FillStyle(0));
  EXPECT_FALSE(s.context->GetDrawingState().IsSolidFill());
  EXPECT_EQ(s.context->GetDrawingState().GetHatchStyle(), 48);
  s.context->SetPolygonStipple(FillStyleEnum::FillStyle(1));
  EXPECT_TRUE(s.context->GetDrawingState().IsSolidFill());
}

TEST(GdiContextTest, PushingAndPoppingColourAndFontRestoresThem) {
  GdiSurface s(8, 8);
  s.context->SetColor(0x00FF00, 1.0f);
  s.context->PushAttrib(0x1);
  // Red is set between the two pushes, so the green expected at the end can come from the first
  // entry alone. The entries must be taken off in reverse order.
  s.context->SetColor(0xFF0000, 1.0f);
  s.context->PushAttrib(0x8);
  s.context->PopAttrib();
  s.context->PopAttrib();
  EXPECT_EQ(s.context->GetDrawingState().GetColor(), 0xFF00FF00u);
  Gdiplus::Color pen;
  s.context->GetDrawingState().GetPen().GetColor(&pen);
  EXPECT_EQ(pen.GetValue(), 0xFF00FF00u);

  // The first push saves the state of having no font, and the last pop must bring exactly that
  // back.
  EXPECT_FALSE(s.context->HasFont());
  s.context->PushFont(GdiFontInfo(10));
  // Kept in order to check that popping returns the same GDI+ font and not a new one of equal
  // size.
  auto a = s.context->GetDrawingState().GetTextFont();
  s.context->PushFont(GdiFontInfo(20, Bold));
  EXPECT_EQ(s.context->GetFont().GetFaceSize(), 20u);
  s.context->PopFont();
  EXPECT_EQ(s.context->GetFont().GetFaceSize(), 10u);
  EXPECT_EQ(s.context->GetDrawingState().GetTextFont(), a);
  s.context->PopFont();
  EXPECT_FALSE(s.context->HasFont());
  EXPECT_FALSE(s.context->GetDrawingState().GetTextFont());
}

TEST(GdiContextTest, PopsOnAFreshContextChangeNothing) {
  GdiSurface s(8, 8);
  // The stacks are empty here, so each pop must be ignored: there is still no font, and the colour
  // is still the initial opaque black.
  s.context->PopFont();
  s.context->PopAttrib();
  s.context->PopMatrix();
  EXPECT_FALSE(s.context->HasFont());
  EXPECT_EQ(s.context->GetDrawingState().GetColor(), 0xFF000000u);
  // The placeholder font measures nothing.
  float w = 1, h = 1;
  // GetFont gives a usable object even when HasFont is false. The sizes start at 1 to prove that
  // zeros are really written, and the cast is needed because measuring is not a const call.
  const_cast<OvFont&>(s.context->GetFont()).GetTextSize("x", w, h);
  EXPECT_EQ(w, 0.0f);
  EXPECT_EQ(h, 0.0f);
}

TEST(GdiContextTest, DotsOfSizeOneAreOutlinedLargerOnesFilled) {
  GdiSurface one(8, 8);
  one.context->SetColor(0xFF0000, 1.0f);
  one.context->SetPointSize(1.0f);
  float p[1][3] = {{3, 3, 0}};
  one.context->DrawPoints(p, 1);
  EXPECT_GT(one.Inked(), 0);
  // The dot may touch at most a 3 x 3 block; the exact pixels are left open.
  EXPECT_LE(one.Inked(), 9);

  GdiSurface big(8, 8);
  big.context->SetColor(0xFF0000, 1.0f);
  big.context->SetPointSize(4.0f);
  float q[1][3] = {{4, 4, 0}};
  big.context->DrawPoints(q, 1);
  // The square (2, 2, 4, 4): inside red, just outside nothing.
  EXPECT_EQ(big.Pixel(2, 2), 0xFFFF0000u);
  // The dot is centred: 4 less half its size gives 2, and four pixels from there cover 2 to 5. So
  // 5 is inside, while 1 and 6 are outside.
  EXPECT_EQ(big.Pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(big.Pixel(1, 4), 0u);
  EXPECT_EQ(big.Pixel(6, 4), 0u);
}

TEST(GdiContextTest, TextAtNinetyDegreesGoesUpFromItsAnchor) {
  GdiSurface s(100, 100);
  s.context->SetColor(0x000000, 1.0f);
  s.context->SetFont(GdiFontInfo(12));
  s.context->DrawString(50, 80, 0, "Label", 90);
  // The limits start the wrong way round. If no pixel is inked, maxY stays at -1 and the assertion
  // below stops the test before the limits are compared.
  int minY = 100, maxY = -1, minX = 100, maxX = -1;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (s.Pixel(x, y) != 0) minY = std::min(minY, y), maxY = std::max(maxY, y), minX = std::min(minX, x), maxX = std::max(maxX, x);
  ASSERT_GE(maxY, 0);
  EXPECT_LE(maxY, 81);          // nothing below the anchor
  // The y axis points down, so text running up from y = 80 reaches smaller values.
  EXPECT_LT(minY, 60);          // it runs up
  EXPECT_GT(maxY - minY, maxX - minX);  // taller than wide
  EXPECT_GE(minX, 49);          // to the right of the anchor's x (text's top faces left)
}

TEST(GdiContextTest, RectanglesWithoutColourAndBorderDrawNothing) {
  GdiSurface s(20, 20);
  std::unique_ptr<GLRectangle2D> r(s.context->MakeRectangle2D());
  r->SetPosition(OvRectF(2, 2, 10, 10));
  r->SetColor(0xFFFFFFFFu);
  r->SetBorderVisible(true);
  // The border is switched on but has no width, and the fill has no colour, so neither way of
  // drawing may leave a mark.
  r->SetBorderWidth(0);
  r->DrawToGLContext(*s.context);
  r->DrawToCache();
  EXPECT_EQ(s.Inked(), 0);
  r->SetColor(0x00FF00);
  r->SetTransparency(1.0f);
  // No context is passed, yet the result lands on this surface, because the rectangle was made by
  // its context.
  r->DrawToCache();
  EXPECT_EQ(s.Pixel(5, 5), 0xFF00FF00u);
  r->SetSecondaryColor(0xFF0000);
  r->SetHorisontalShading(true);
  r->DrawToCache();
  // From the secondary colour on the left to the colour on the right.
  const unsigned left = s.Pixel(2, 5), right = s.Pixel(11, 5);
  EXPECT_GT((left >> 16) & 0xFF, (right >> 16) & 0xFF);
  EXPECT_LT((left >> 8) & 0xFF, (right >> 8) & 0xFF);
}

TEST(GdiContextTest, FontsDescribeAndMeasureTheirGdiplusFont) {
  GdiSurface s(10, 10);
  // The caller owns the fonts returned by CreateFontA and CloneWithInfo.
  std::unique_ptr<OvFont> f(s.context->CreateFontA(GdiFontInfo(10, Bold)));
  EXPECT_EQ(f->GetStyle(), Bold);
  // The font was asked for as Arial but reports the family it actually got.
  EXPECT_EQ(f->GetName(), "Liberation Sans");
  EXPECT_EQ(f->GetResolution(), 96u);
  std::unique_ptr<OvFont> bigger(f->CloneWithInfo(GdiFontInfo(20)));
  EXPECT_EQ(bigger->GetFaceSize(), 20u);
  EXPECT_EQ(bigger->GetResolution(), f->GetResolution());
  float w = 0, h = 0;
  bigger->GetTextSize("Scores", w, h);
  // Advance and height must agree exactly with the size measured in one call, or text laid out by
  // one would not fit the other.
  EXPECT_EQ(bigger->GetTextAdvance("Scores"), w);
  EXPECT_EQ(bigger->GetTextHeight("Scores"), h);
  float w10 = 0, h10 = 0;
  f->GetTextSize("Scores", w10, h10);
  // Twice the size should give about twice the width. The factor 1.5 leaves room for rounding and
  // for comparing a regular font with a bold one.
  EXPECT_GT(w, w10 * 1.5f);
  // Bold and underlined counts as regular.
  auto underlined = boost::shared_ptr<Gdiplus::Font>(new Gdiplus::Font(L"Arial", 10, Gdiplus::FontStyleBold | Gdiplus::FontStyleUnderline));
  // The font receives plain pointers to the context and its state, so it must not outlive the
  // surface.
  OvGDIFont u(GdiFontInfo(10), underlined, s.context.get(), &s.context->GetDrawingState());
  EXPECT_EQ(u.GetStyle(), Regular);
  // The em size follows the font resolution the context was given.
  s.context->SetFontResolution(600);
  std::unique_ptr<OvGDIFont> print(static_cast<OvGDIFont*>(s.context->CreateFontA(GdiFontInfo(12))));
  // 12 points at 600 dots per inch are 12 x 600 / 72 = 100 pixels.
  EXPECT_FLOAT_EQ(print->GetGdiplusFont()->GetSize(), 100.0f);
  // Setting the graphics clears the font resolution back to -1, even when it is the same graphics.
  // The resolution therefore has to be given after the graphics.
  s.context->SetGraphics(s.graphics);
  EXPECT_EQ(s.context->GetFontResolution(), -1);
}

TEST(GdiContextTest, PixmapAndTextureFontsAreAntialiased) {
  GdiSurface s(10, 10);
  s.context->SetFont(GdiFontInfo(10, Regular, Pixmap));
  EXPECT_EQ(s.graphics->GetTextRenderingHint(), Gdiplus::TextRenderingHintAntiAlias);
  s.context->SetFont(GdiFontInfo(10, Regular, Outline));
  EXPECT_EQ(s.graphics->GetTextRenderingHint(), Gdiplus::TextRenderingHintSystemDefault);
  // The hint is back at its default at this point, so a change made by the push would show.
  s.context->PushFont(GdiFontInfo(10, Regular, Texture));
  // PushFont leaves the hint alone; PopFont sets it from the font it brings back.
  EXPECT_EQ(s.graphics->GetTextRenderingHint(), Gdiplus::TextRenderingHintSystemDefault);
}

TEST(GdiContextTest, ScissorsClipAndReleaseTheDrawing) {
  GdiSurface s(20, 20);
  s.context->SetColor(0xFF0000, 1.0f);
  s.context->SetScissors(OvRectF(0, 0, 10, 20));
  // The rectangle set before takes effect from here on. The fill covers the whole surface, but it
  // may reach just the left half, x from 0 to 9.
  s.context->EnableScissors(true);
  s.context->DrawRectangle(OvRectF(0, 0, 20, 20));
  EXPECT_EQ(s.Pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(s.Pixel(15, 5), 0u);
  s.context->EnableScissors(false);
  // The same fill again now reaches the right half, so the clip was really released and not merely
  // replaced.
  s.context->DrawRectangle(OvRectF(0, 0, 20, 20));
  EXPECT_EQ(s.Pixel(15, 5), 0xFFFF0000u);
}
