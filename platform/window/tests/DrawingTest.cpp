// The drawing the window classes do beyond lines and text: blits and
// stretches, raster and mixing operations, mapping modes, clipped text,
// edges and frame controls, regions, alpha blending and device-independent
// bitmaps of every depth. Expected pixels come from the rules, worked by
// hand in each case, never from an earlier run.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"

namespace {

// A memory context over a bitmap filled with one colour.
struct Canvas {
  CBitmap bitmap;
  CDC dc;
  Canvas(int w, int h, COLORREF fill = RGB(255, 255, 255)) {
    bitmap.CreateBitmap(w, h, 1, 32, nullptr);
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, fill);
  }
  COLORREF At(int x, int y) {
    // Device pixels whatever the mapping.
    dc.SaveDC();
    dc.SetMapMode(MM_TEXT);
    dc.SetViewportOrg(0, 0);
    dc.SetWindowOrg(0, 0);
    const COLORREF c = dc.GetPixel(x, y);
    dc.RestoreDC(-1);
    return c;
  }
  // Every pixel different from its neighbours, so a stray write shows.
  void FillPattern() {
    const CSize s = bitmap.GetBitmapDimension();
    for (int y = 0; y < s.cy; ++y)
      for (int x = 0; x < s.cx; ++x) dc.SetPixel(x, y, Pattern(x, y));
  }
  static COLORREF Pattern(int x, int y) { return RGB((x * 7 + 3) & 0xFF, (y * 11 + 5) & 0xFF, (x * y + 17) & 0xFF); }
};

class DrawingTest : public ::testing::Test {
protected:
  ui::test::Driver driver;
};

TEST_F(DrawingTest, StretchBltTakesTheSourcePixelUnderEachDestinationCentre) {
  Canvas src(2, 2);
  const COLORREF a = RGB(255, 0, 0), b = RGB(0, 255, 0), c = RGB(0, 0, 255), d = RGB(255, 255, 0);
  src.dc.SetPixel(0, 0, a);
  src.dc.SetPixel(1, 0, b);
  src.dc.SetPixel(0, 1, c);
  src.dc.SetPixel(1, 1, d);
  Canvas dst(6, 6, RGB(9, 9, 9));
  ASSERT_TRUE(dst.dc.StretchBlt(1, 1, 4, 4, &src.dc, 0, 0, 2, 2, SRCCOPY));
  // Destination column x takes source column floor((x + 0.5) * 2 / 4):
  // 0, 0, 1, 1; rows alike.
  const COLORREF expected[4][4] = {{a, a, b, b}, {a, a, b, b}, {c, c, d, d}, {c, c, d, d}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.At(1 + x, 1 + y), expected[y][x]) << x << "," << y;
  // The frame around the target is untouched.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(dst.At(i, 0), RGB(9, 9, 9));
    EXPECT_EQ(dst.At(i, 5), RGB(9, 9, 9));
    EXPECT_EQ(dst.At(0, i), RGB(9, 9, 9));
    EXPECT_EQ(dst.At(5, i), RGB(9, 9, 9));
  }
}

TEST_F(DrawingTest, StretchBltOfUnevenRatiosAndMirrors) {
  Canvas src(3, 1);
  const COLORREF p[3] = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0)};
  for (int x = 0; x < 3; ++x) src.dc.SetPixel(x, 0, p[x]);
  struct Case {
    int width;
    int columns[5];
  } cases[] = {
      // floor((x + 0.5) * 3 / 5) = 0, 0, 1, 2, 2
      {5, {0, 0, 1, 2, 2}},
      // a negative destination width mirrors: column x takes 4 - x's source
      {-5, {2, 2, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    Canvas dst(5, 1);
    const int x = c.width < 0 ? 5 : 0;
    ASSERT_TRUE(dst.dc.StretchBlt(x, 0, c.width, 1, &src.dc, 0, 0, 3, 1, SRCCOPY));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dst.At(i, 0), p[c.columns[i]]) << c.width << " column " << i;
  }
  // Shrinking 3 to 2: floor(0.5 * 1.5) = 0, floor(1.5 * 1.5) = 2.
  Canvas dst(2, 1);
  dst.dc.StretchBlt(0, 0, 2, 1, &src.dc, 0, 0, 3, 1, SRCCOPY);
  EXPECT_EQ(dst.At(0, 0), p[0]);
  EXPECT_EQ(dst.At(1, 0), p[2]);
}

TEST_F(DrawingTest, ExtTextOutClippedLeavesEveryPixelOutsideTheRectangle) {
  Canvas canvas(80, 40);
  canvas.FillPattern();
  CFont font;
  font.CreateFont(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  canvas.dc.SelectObject(&font);
  canvas.dc.SetTextColor(RGB(0, 0, 0));
  canvas.dc.SetBkColor(RGB(255, 255, 255));
  const CRect clip(20, 10, 50, 25);
  // The text starts left of and above the rectangle and runs past it.
  ASSERT_TRUE(canvas.dc.ExtTextOut(5, 2, ETO_CLIPPED | ETO_OPAQUE, &clip, CString("WWWWWW")));
  int changedInside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) {
      if (clip.PtInRect(CPoint(x, y)))
        changedInside += canvas.At(x, y) != Canvas::Pattern(x, y);
      else
        ASSERT_EQ(canvas.At(x, y), Canvas::Pattern(x, y)) << x << "," << y;
    }
  EXPECT_EQ(changedInside, clip.Width() * clip.Height()) << "the opaque fill covers the whole rectangle";

  // Without ETO_CLIPPED the same text reaches outside: the check above can fail.
  Canvas loose(80, 40);
  loose.FillPattern();
  loose.dc.SelectObject(&font);
  loose.dc.SetBkMode(TRANSPARENT);
  loose.dc.ExtTextOut(5, 2, 0, &clip, CString("WWWWWW"));
  int outside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x)
      if (!clip.PtInRect(CPoint(x, y)) && loose.At(x, y) != Canvas::Pattern(x, y)) ++outside;
  EXPECT_GT(outside, 0);
}

TEST_F(DrawingTest, ExtTextOutOpaqueFillsTheRectangleWithTheBackground) {
  Canvas canvas(60, 30, RGB(0, 0, 0));
  canvas.dc.SetBkColor(RGB(1, 2, 3));
  canvas.dc.SetBkMode(TRANSPARENT);
  const CRect r(5, 5, 55, 25);
  canvas.dc.ExtTextOut(10, 8, ETO_OPAQUE, &r, CString("."));
  // Corners of the rectangle, far from the glyph, have the background colour.
  EXPECT_EQ(canvas.At(5, 5), RGB(1, 2, 3));
  EXPECT_EQ(canvas.At(54, 24), RGB(1, 2, 3));
  EXPECT_EQ(canvas.At(4, 5), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(55, 24), RGB(0, 0, 0));
}

TEST_F(DrawingTest, TextMetricsAgreeWithMeasuredText) {
  Canvas canvas(10, 10);
  CFont small, large;
  small.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  large.CreateFont(-22, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  TEXTMETRIC s{}, l{};
  canvas.dc.SelectObject(&small);
  ASSERT_TRUE(canvas.dc.GetTextMetrics(&s));
  EXPECT_EQ(s.tmHeight, canvas.dc.GetTextExtent("Xg").cy);
  EXPECT_EQ(s.tmAscent + s.tmDescent, s.tmHeight);
  EXPECT_GT(s.tmAscent, s.tmDescent);
  EXPECT_GE(s.tmHeight, 11);
  EXPECT_EQ(s.tmAveCharWidth, canvas.dc.GetTextExtent("x").cx);
  EXPECT_GE(s.tmMaxCharWidth, canvas.dc.GetTextExtent("W").cx);
  int widths[3] = {};
  ASSERT_TRUE(canvas.dc.GetCharWidth('a', 'c', widths));
  EXPECT_EQ(widths[0], canvas.dc.GetTextExtent("a").cx);
  EXPECT_EQ(widths[1], canvas.dc.GetTextExtent("b").cx);
  EXPECT_EQ(widths[2], canvas.dc.GetTextExtent("c").cx);
  EXPECT_FALSE(canvas.dc.GetCharWidth('c', 'a', widths));
  canvas.dc.SelectObject(&large);
  ASSERT_TRUE(canvas.dc.GetTextMetrics(&l));
  EXPECT_GT(l.tmHeight, s.tmHeight);
  EXPECT_GT(l.tmAveCharWidth, s.tmAveCharWidth);
}

// A font of a family the machine has draws in that family: a monospaced
// one gives "iiii" the width of "MMMM", a proportional one does not. The
// families are whatever the machine's font list holds; the names of the
// dialogs' templates, which it does not hold, fall back to one face.
TEST_F(DrawingTest, AFontOfAnInstalledFamilyDrawsInThatFamily) {
  PangoFontFamily** list = nullptr;
  int count = 0;
  pango_font_map_list_families(pango_cairo_font_map_get_default(), &list, &count);
  std::string mono, proportional;
  for (int i = 0; i < count; ++i) {
    const std::string name = pango_font_family_get_name(list[i]);
    std::string& slot = pango_font_family_is_monospace(list[i]) ? mono : proportional;
    // The fallback face itself proves nothing.
    if (slot.empty() && name != "Liberation Sans" && name.find("Emoji") == std::string::npos) slot = name;
  }
  g_free(list);
  if (mono.empty() || proportional.empty())
    GTEST_SKIP() << "the machine's fonts lack a monospaced or a proportional family besides Liberation Sans";
  Canvas canvas(200, 40);
  struct Case {
    std::string family;
    bool monospaced;
  };
  for (const Case& c : {Case{mono, true}, Case{proportional, false}}) {
    SCOPED_TRACE(c.family);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(150, c.family.c_str()));
    EXPECT_EQ(font.GetRenderFace(), CString(c.family.c_str()));
    CFont* previous = canvas.dc.SelectObject(&font);
    const int narrow = canvas.dc.GetTextExtent("iiii").cx, wide = canvas.dc.GetTextExtent("MMMM").cx;
    canvas.dc.SelectObject(previous);
    EXPECT_GT(narrow, 0);
    if (c.monospaced)
      EXPECT_EQ(narrow, wide);
    else
      EXPECT_LT(narrow, wide);
  }
  CFont dialog;
  dialog.CreatePointFont(80, "MS Shell Dlg");
  EXPECT_EQ(dialog.GetRenderFace(), CString("Liberation Sans"));
}

TEST_F(DrawingTest, MappingModesConvertBothWays) {
  Canvas canvas(200, 200);
  CDC& dc = canvas.dc;
  struct Case {
    const char* what;
    POINT logical;
    POINT device;
  };
  // 0.1 mm units at 96 pixels per inch, y upwards: 254 units = 96 pixels.
  dc.SetMapMode(MM_LOMETRIC);
  for (const Case& c : {Case{"lometric", {254, -254}, {96, 96}}, Case{"lometric half", {127, 0}, {48, 0}}}) {
    POINT p = c.logical;
    dc.LPtoDP(&p);
    EXPECT_EQ(p.x, c.device.x) << c.what;
    EXPECT_EQ(p.y, c.device.y) << c.what;
    dc.DPtoLP(&p);
    EXPECT_EQ(p.x, c.logical.x) << c.what;
    EXPECT_EQ(p.y, c.logical.y) << c.what;
  }
  // Extents cannot be set in a fixed mode.
  EXPECT_EQ(dc.SetWindowExt(1, 1), CSize(254, 254));
  EXPECT_EQ(dc.GetWindowExt(), CSize(254, 254));

  // device = (logical - window origin) * viewport / window + viewport origin
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(100, 100);
  dc.SetViewportExt(200, -50);
  dc.SetWindowOrg(10, 20);
  dc.SetViewportOrg(5, 100);
  POINT p{60, 40};
  dc.LPtoDP(&p);
  EXPECT_EQ(p.x, (60 - 10) * 2 + 5);
  EXPECT_EQ(p.y, (40 - 20) * -50 / 100 + 100);
  CSize size(30, 40);
  dc.LPtoDP(&size);
  EXPECT_EQ(size, CSize(60, 20));

  // Drawing follows the mapping: logical (10, 20)-(20, 40) is device
  // x 5..25, y 100 down to 90.
  const int saved = dc.SaveDC();
  dc.FillSolidRect(CRect(10, 20, 20, 40), RGB(200, 0, 0));
  dc.RestoreDC(saved);
  EXPECT_EQ(canvas.At(5, 90), RGB(200, 0, 0));
  EXPECT_EQ(canvas.At(24, 99), RGB(200, 0, 0));
  EXPECT_EQ(canvas.At(4, 95), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(25, 95), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(10, 89), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(10, 100), RGB(255, 255, 255));

  // A saved state brings its mapping back; MM_TEXT is one to one again.
  const int before = dc.SaveDC();
  dc.SetMapMode(MM_LOMETRIC);
  dc.RestoreDC(before);
  EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
  EXPECT_EQ(dc.GetViewportExt(), CSize(200, -50));
  dc.SetMapMode(MM_TEXT);
  dc.SetWindowOrg(0, 0);
  dc.SetViewportOrg(0, 0);
  p = POINT{7, 9};
  dc.LPtoDP(&p);
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, 9);
  dc.FillSolidRect(CRect(0, 0, 2, 2), RGB(0, 0, 200));
  EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 200));
  EXPECT_EQ(canvas.At(2, 2), RGB(255, 255, 255));
}

TEST_F(DrawingTest, PatBltOperationsOnKnownPixels) {
  const COLORREF start = RGB(0x12, 0x34, 0x56), brushColor = RGB(0xF0, 0x0F, 0x55);
  struct Case {
    DWORD rop;
    COLORREF expected;
  } cases[] = {
      {PATCOPY, brushColor},
      {PATINVERT, RGB(0x12 ^ 0xF0, 0x34 ^ 0x0F, 0x56 ^ 0x55)},
      {DSTINVERT, RGB(0xFF - 0x12, 0xFF - 0x34, 0xFF - 0x56)},
      {BLACKNESS, RGB(0, 0, 0)},
      {WHITENESS, RGB(255, 255, 255)},
  };
  for (const Case& c : cases) {
    Canvas canvas(8, 8, start);
    CBrush brush(brushColor);
    canvas.dc.SelectObject(&brush);
    ASSERT_TRUE(canvas.dc.PatBlt(2, 2, 4, 3, c.rop)) << c.rop;
    EXPECT_EQ(canvas.At(2, 2), c.expected) << c.rop;
    EXPECT_EQ(canvas.At(5, 4), c.expected) << c.rop;
    EXPECT_EQ(canvas.At(6, 4), start) << c.rop;
    EXPECT_EQ(canvas.At(5, 5), start) << c.rop;
    EXPECT_EQ(canvas.At(1, 2), start) << c.rop;
  }
}

TEST_F(DrawingTest, InvertingDrawsTwiceToRestore) {
  Canvas canvas(30, 30);
  canvas.FillPattern();
  // R2_NOT with a hollow brush: the outline's pixels are inverted once.
  canvas.dc.SetROP2(R2_NOT);
  canvas.dc.SelectStockObject(NULL_BRUSH);
  canvas.dc.Rectangle(5, 5, 20, 15);
  auto inverted = [](COLORREF c) { return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); };
  EXPECT_EQ(canvas.At(5, 5), inverted(Canvas::Pattern(5, 5)));
  EXPECT_EQ(canvas.At(19, 14), inverted(Canvas::Pattern(19, 14)));
  EXPECT_EQ(canvas.At(12, 5), inverted(Canvas::Pattern(12, 5)));
  EXPECT_EQ(canvas.At(10, 10), Canvas::Pattern(10, 10)) << "inside the outline";
  EXPECT_EQ(canvas.At(20, 15), Canvas::Pattern(20, 15)) << "the rectangle excludes its right and bottom";
  // With a brush too, pen and brush together invert once.
  CBrush brush(RGB(1, 2, 3));
  canvas.dc.SelectObject(&brush);
  canvas.dc.Rectangle(22, 22, 28, 28);
  EXPECT_EQ(canvas.At(22, 22), inverted(Canvas::Pattern(22, 22)));
  EXPECT_EQ(canvas.At(25, 25), inverted(Canvas::Pattern(25, 25)));
  canvas.dc.Rectangle(22, 22, 28, 28);
  canvas.dc.SelectStockObject(NULL_BRUSH);
  canvas.dc.Rectangle(5, 5, 20, 15);
  canvas.dc.SetROP2(R2_COPYPEN);
  const CRect r(3, 3, 9, 9);
  canvas.dc.InvertRect(&r);
  EXPECT_EQ(canvas.At(3, 3), inverted(Canvas::Pattern(3, 3)));
  canvas.dc.InvertRect(&r);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(canvas.At(x, y), Canvas::Pattern(x, y)) << x << "," << y;
}

TEST_F(DrawingTest, DrawEdgeRingsInTheSystemColours) {
  Canvas canvas(12, 12, RGB(1, 1, 1));
  CRect r(1, 1, 11, 11);
  ASSERT_TRUE(canvas.dc.DrawEdge(&r, EDGE_RAISED, BF_RECT | BF_ADJUST));
  EXPECT_EQ(r, CRect(3, 3, 9, 9));
  EXPECT_EQ(canvas.At(1, 1), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(canvas.At(9, 1), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(canvas.At(10, 1), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(canvas.At(10, 10), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(canvas.At(2, 2), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(canvas.At(9, 9), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(canvas.At(5, 5), RGB(1, 1, 1)) << "no BF_MIDDLE";
  EXPECT_EQ(canvas.At(0, 0), RGB(1, 1, 1));
  EXPECT_EQ(canvas.dc.GetBkColor(), RGB(1, 1, 1)) << "the background colour is the caller's";

  Canvas sunken(6, 6, RGB(1, 1, 1));
  CRect s(0, 0, 6, 6);
  sunken.dc.DrawEdge(&s, BDR_SUNKENOUTER, BF_RECT | BF_MIDDLE);
  EXPECT_EQ(s, CRect(0, 0, 6, 6)) << "no BF_ADJUST";
  EXPECT_EQ(sunken.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(sunken.At(5, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(sunken.At(3, 3), GetSysColor(COLOR_BTNFACE));
}

TEST_F(DrawingTest, FlatScrollArrowIsDrawnPixelByPixel) {
  Canvas canvas(17, 17, RGB(1, 1, 1));
  CRect r(0, 0, 17, 17);
  ASSERT_TRUE(canvas.dc.DrawFrameControl(&r, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_FLAT));
  // Frame of the shadow colour, face inside; the arrow: n = (17 + 2) / 4 = 4
  // rows from y = 8 - 2 = 6, row i spanning x = 8 - (3 - i) .. 8 + (3 - i).
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 17; ++x) {
      COLORREF expected = GetSysColor(COLOR_BTNFACE);
      if (x == 0 || y == 0 || x == 16 || y == 16) expected = GetSysColor(COLOR_BTNSHADOW);
      const int i = y - 6;
      if (i >= 0 && i < 4 && std::abs(x - 8) <= 3 - i) expected = GetSysColor(COLOR_BTNTEXT);
      ASSERT_EQ(canvas.At(x, y), expected) << x << "," << y;
    }
  // An up arrow's widest row is at the bottom; a pushed button is sunken.
  Canvas up(17, 17, RGB(1, 1, 1));
  up.dc.DrawFrameControl(&r, DFC_SCROLL, DFCS_SCROLLUP | DFCS_PUSHED);
  EXPECT_EQ(up.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
  // The sunken edge takes two pixels a side, pushing moves the box one
  // pixel right and down: box (3, 3)-(16, 16), centre (9, 9), side 13, so
  // n = 3 rows, the widest (x 7..11) at y = 9 + 1, the tip at (9, 8).
  const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
  EXPECT_EQ(up.At(7, 10), ink);
  EXPECT_EQ(up.At(11, 10), ink);
  EXPECT_NE(up.At(6, 10), ink);
  EXPECT_NE(up.At(12, 10), ink);
  EXPECT_EQ(up.At(8, 9), ink);
  EXPECT_NE(up.At(7, 9), ink);
  EXPECT_EQ(up.At(9, 8), ink);
  EXPECT_NE(up.At(8, 8), ink);
  EXPECT_NE(up.At(9, 7), ink);
  // Check box, checked: a white well with a dark tick.
  Canvas check(13, 13, RGB(1, 1, 1));
  CRect c(0, 0, 13, 13);
  check.dc.DrawFrameControl(&c, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_FLAT);
  EXPECT_EQ(check.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(check.At(2, 2), GetSysColor(COLOR_WINDOW));
  int tick = 0;
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) tick += check.At(x, y) == GetSysColor(COLOR_WINDOWTEXT);
  EXPECT_GT(tick, 8);
}

TEST_F(DrawingTest, RegionsCombineAndHitTest) {
  CRgn a, b;
  a.CreateRectRgn(0, 0, 10, 10);
  b.CreateRectRgn(5, 5, 15, 15);
  struct Case {
    int mode;
    int kind;
    CRect box;
    bool in[4];  // (2, 2), (7, 7), (12, 12), (12, 2)
  } cases[] = {
      {RGN_AND, SIMPLEREGION, CRect(5, 5, 10, 10), {false, true, false, false}},
      {RGN_OR, COMPLEXREGION, CRect(0, 0, 15, 15), {true, true, true, false}},
      {RGN_DIFF, COMPLEXREGION, CRect(0, 0, 10, 10), {true, false, false, false}},
      {RGN_XOR, COMPLEXREGION, CRect(0, 0, 15, 15), {true, false, true, false}},
      {RGN_COPY, SIMPLEREGION, CRect(0, 0, 10, 10), {true, true, false, false}},
  };
  const POINT probes[4] = {{2, 2}, {7, 7}, {12, 12}, {12, 2}};
  for (const Case& c : cases) {
    CRgn r;
    r.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(r.CombineRgn(&a, &b, c.mode), c.kind) << c.mode;
    CRect box;
    r.GetRgnBox(&box);
    EXPECT_EQ(box, c.box) << c.mode;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.PtInRegion(probes[i]) != FALSE, c.in[i]) << c.mode << " probe " << i;
  }
  // Edges: the right and bottom are outside.
  EXPECT_TRUE(a.PtInRegion(9, 9));
  EXPECT_FALSE(a.PtInRegion(10, 9));
  EXPECT_FALSE(a.PtInRegion(9, 10));
  // A region combined with itself, and an empty one.
  EXPECT_EQ(a.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(a.PtInRegion(12, 12));
  CRgn empty;
  empty.CreateRectRgn(0, 0, 10, 10);
  EXPECT_EQ(empty.CombineRgn(&empty, &empty, RGN_DIFF), NULLREGION);
  EXPECT_EQ(empty.CombineRgn(&empty, nullptr, RGN_OR), RGN_ERROR);
  // A triangle: pixels whose centres lie inside x + y < 10.
  CRgn tri;
  const POINT corners[3] = {{0, 0}, {10, 0}, {0, 10}};
  ASSERT_TRUE(tri.CreatePolygonRgn(corners, 3, ALTERNATE));
  EXPECT_TRUE(tri.PtInRegion(0, 0));
  EXPECT_TRUE(tri.PtInRegion(8, 0));
  EXPECT_TRUE(tri.PtInRegion(4, 4));
  EXPECT_FALSE(tri.PtInRegion(5, 5));
  EXPECT_FALSE(tri.PtInRegion(10, 0));
}

TEST_F(DrawingTest, SelectedClipRegionKeepsDrawingInside) {
  Canvas canvas(20, 20);
  CRgn a, b, both;
  a.CreateRectRgn(2, 2, 6, 6);
  b.CreateRectRgn(10, 10, 14, 12);
  both.CreateRectRgn(0, 0, 0, 0);
  both.CombineRgn(&a, &b, RGN_OR);
  // Device units: the viewport origin does not move the region.
  canvas.dc.SetViewportOrg(3, 3);
  EXPECT_EQ(canvas.dc.SelectClipRgn(&both), COMPLEXREGION);
  canvas.dc.FillSolidRect(-3, -3, 20, 20, RGB(0, 0, 0));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(canvas.At(x, y), both.PtInRegion(x, y) ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x << "," << y;
  // Null removes the clip again.
  canvas.dc.SelectClipRgn(nullptr);
  canvas.dc.FillSolidRect(-3, -3, 20, 20, RGB(7, 7, 7));
  EXPECT_EQ(canvas.At(19, 19), RGB(7, 7, 7));
  // Filling a region paints exactly its pixels.
  Canvas filled(20, 20);
  CBrush brush(RGB(0, 99, 0));
  filled.dc.FillRgn(&both, &brush);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(filled.At(x, y), both.PtInRegion(x, y) ? RGB(0, 99, 0) : RGB(255, 255, 255)) << x << "," << y;
}

TEST_F(DrawingTest, AlphaBlendWithConstantAlpha) {
  Canvas src(2, 1);
  src.dc.SetPixel(0, 0, RGB(0, 0, 0));
  src.dc.SetPixel(1, 0, RGB(255, 255, 255));
  Canvas dst(4, 1, RGB(200, 0, 100));
  const BLENDFUNCTION half{AC_SRC_OVER, 0, 127, 0};
  ASSERT_TRUE(dst.dc.AlphaBlend(0, 0, 2, 1, &src.dc, 0, 0, 2, 1, half));
  // (s * 127 + d * 128 + 127) / 255, truncated.
  auto mix = [](int s, int d) { return (s * 127 + d * 128 + 127) / 255; };
  EXPECT_EQ(dst.At(0, 0), RGB(mix(0, 200), mix(0, 0), mix(0, 100)));
  EXPECT_EQ(dst.At(1, 0), RGB(mix(255, 200), mix(255, 0), mix(255, 100)));
  EXPECT_EQ(dst.At(0, 0), RGB(100, 0, 50));
  EXPECT_EQ(dst.At(2, 0), RGB(200, 0, 100));
  EXPECT_FALSE(dst.dc.AlphaBlend(0, 0, 2, 1, &src.dc, 1, 0, 2, 1, half)) << "source outside its bitmap";
}

// ---- device-independent bitmaps ----

struct DibCase {
  WORD bits;
  DWORD compression;
  bool topDown;
};

std::string Name(const DibCase& c) {
  return std::to_string(c.bits) + (c.compression == BI_BITFIELDS ? " bitfields" : "") +
         (c.topDown ? " top-down" : " bottom-up");
}

// A DIB header with its masks or colour table: the palette's entries for
// indexed depths (a CPalette of distinct colours), 5-6-5 for bit fields.
std::vector<BYTE> MakeInfo(const DibCase& c, int width, int height, CPalette& palette) {
  const int colors = c.bits <= 8 ? 1 << c.bits : 0;
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + (c.compression == BI_BITFIELDS ? 12 : 0) + colors * 4, 0);
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  h->biSize = sizeof(BITMAPINFOHEADER);
  h->biWidth = width;
  h->biHeight = c.topDown ? -height : height;
  h->biPlanes = 1;
  h->biBitCount = c.bits;
  h->biCompression = c.compression;
  if (c.compression == BI_BITFIELDS) {
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), masks, 12);
  }
  if (colors > 0) {
    std::vector<BYTE> lp(sizeof(LOGPALETTE) + colors * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(lp.data());
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<WORD>(colors);
    for (int i = 0; i < colors; ++i) {
      const int v = colors == 1 ? 0 : i * 255 / (colors - 1);
      log->palPalEntry[i] = {static_cast<BYTE>(v), static_cast<BYTE>(255 - v), static_cast<BYTE>((i * 7) & 0xFF), 0};
    }
    palette.CreatePalette(log);
    std::vector<PALETTEENTRY> entries(colors);
    EXPECT_EQ(palette.GetPaletteEntries(0, colors, entries.data()), static_cast<UINT>(colors));
    auto* quads = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < colors; ++i) quads[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  }
  return info;
}

// The value of pixel x of scan line s, as the stored format has it.
DWORD PatternValue(const DibCase& c, int x, int s) {
  switch (c.bits) {
    case 1:
    case 4:
    case 8: return static_cast<DWORD>(x * 3 + s * 5) % (1u << c.bits);
    case 16:
      return c.compression == BI_BITFIELDS ? (((x * 7 + s) & 31) << 11) | (((x * 5 + s * 3) & 63) << 5) | ((s * 11) & 31)
                                           : (((x * 7 + s) & 31) << 10) | (((x * 5) & 31) << 5) | ((s * 11) & 31);
    default: return (static_cast<DWORD>(x + s) << 16) | (static_cast<DWORD>(s * 13 & 0xFF) << 8) | ((x * 9) & 0xFF);
  }
}

void PutValue(BYTE* row, const DibCase& c, int x, DWORD v) {
  switch (c.bits) {
    case 1:
    case 4:
    case 8: {
      const unsigned pos = static_cast<unsigned>(x) * c.bits;
      row[pos / 8] |= static_cast<BYTE>(v << (8 - c.bits - pos % 8));
      break;
    }
    case 16: row[x * 2] = static_cast<BYTE>(v), row[x * 2 + 1] = static_cast<BYTE>(v >> 8); break;
    case 24: row[x * 3] = static_cast<BYTE>(v), row[x * 3 + 1] = static_cast<BYTE>(v >> 8), row[x * 3 + 2] = static_cast<BYTE>(v >> 16); break;
    default: std::memcpy(row + x * 4, &v, 4);
  }
}

// The colour a stored value shows, by the rules of its format.
COLORREF ColorOf(const DibCase& c, const std::vector<BYTE>& info, DWORD v) {
  auto widen = [](DWORD value, int bits) {
    return bits == 5 ? (value << 3) | (value >> 2) : (value << 2) | (value >> 4);
  };
  if (c.bits <= 8) {
    const auto* quads = reinterpret_cast<const RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
    return RGB(quads[v].rgbRed, quads[v].rgbGreen, quads[v].rgbBlue);
  }
  if (c.bits == 16 && c.compression == BI_BITFIELDS)
    return RGB(widen(v >> 11, 5), widen((v >> 5) & 63, 6), widen(v & 31, 5));
  if (c.bits == 16) return RGB(widen((v >> 10) & 31, 5), widen((v >> 5) & 31, 5), widen(v & 31, 5));
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

const DibCase kDibCases[] = {
    {1, BI_RGB, false},  {1, BI_RGB, true},  {4, BI_RGB, false},  {4, BI_RGB, true},
    {8, BI_RGB, false},  {8, BI_RGB, true},  {16, BI_RGB, false}, {16, BI_RGB, true},
    {16, BI_BITFIELDS, false}, {24, BI_RGB, false}, {24, BI_RGB, true}, {32, BI_RGB, false},
    {32, BI_RGB, true},
};

TEST_F(DrawingTest, DibSectionsOfEveryDepthShowTheirBitsAndTakeDrawing) {
  constexpr int W = 13, H = 7;  // odd sizes: rows need padding
  for (const DibCase& c : kDibCases) {
    SCOPED_TRACE(Name(c));
    CPalette palette;
    std::vector<BYTE> info = MakeInfo(c, W, H, palette);
    CBitmap section;
    void* bits = nullptr;
    ASSERT_TRUE(section.CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits));
    ASSERT_NE(bits, nullptr);
    const DWORD rowBytes = DibRowBytes(W, c.bits);
    auto* base = static_cast<BYTE*>(bits);
    for (int s = 0; s < H; ++s)
      for (int x = 0; x < W; ++x) PutValue(base + s * rowBytes, c, x, PatternValue(c, x, s));
    const std::vector<BYTE> written(base, base + rowBytes * H);

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&section);
    // Scan line s is picture row s top down, H - 1 - s bottom up.
    for (int s = 0; s < H; ++s) {
      const int y = c.topDown ? s : H - 1 - s;
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(dc.GetPixel(x, y), ColorOf(c, info, PatternValue(c, x, s))) << x << "," << y;
    }
    // GetDIBits in the section's own layout gives its bits back.
    std::vector<BYTE> header = info;
    std::vector<BYTE> fetched(rowBytes * H, 0);
    ASSERT_EQ(GetDIBits(dc.GetSafeHdc(), section, 0, H, fetched.data(), reinterpret_cast<BITMAPINFO*>(header.data()),
                        DIB_RGB_COLORS),
              H);
    EXPECT_EQ(fetched, written);

    // Drawing reaches the bits at GdiFlush: a rectangle in the colour of
    // value v is stored as v.
    const DWORD v = PatternValue(c, 1, 2);
    const COLORREF colour = ColorOf(c, info, v);
    dc.FillSolidRect(0, 0, 3, 2, colour);
    GdiFlush();
    for (int y = 0; y < 2; ++y) {
      const int s = c.topDown ? y : H - 1 - y;
      std::vector<BYTE> row(rowBytes, 0);
      for (int x = 0; x < 3; ++x) PutValue(row.data(), c, x, v);
      for (int x = 3; x < W; ++x) PutValue(row.data(), c, x, PatternValue(c, x, s));
      EXPECT_TRUE(std::memcmp(base + s * rowBytes, row.data(), rowBytes) == 0) << "scan line " << s;
    }
    dc.DeleteDC();
  }
}

TEST_F(DrawingTest, SetDIBitsAndStretchDIBitsReadEveryDepth) {
  constexpr int W = 5, H = 3;
  for (const DibCase& c : kDibCases) {
    SCOPED_TRACE(Name(c));
    CPalette palette;
    std::vector<BYTE> info = MakeInfo(c, W, H, palette);
    const DWORD rowBytes = DibRowBytes(W, c.bits);
    std::vector<BYTE> bits(rowBytes * H, 0);
    for (int s = 0; s < H; ++s)
      for (int x = 0; x < W; ++x) PutValue(bits.data() + s * rowBytes, c, x, PatternValue(c, x, s));
    const auto* bi = reinterpret_cast<const BITMAPINFO*>(info.data());

    Canvas target(W, H);
    ASSERT_EQ(SetDIBits(nullptr, target.bitmap, 0, H, bits.data(), bi, DIB_RGB_COLORS), H);
    Canvas stretched(2 * W, 2 * H);
    ASSERT_EQ(StretchDIBits(stretched.dc.GetSafeHdc(), 0, 0, 2 * W, 2 * H, 0, 0, W, H, bits.data(), bi,
                            DIB_RGB_COLORS, SRCCOPY),
              H);
    for (int s = 0; s < H; ++s) {
      const int y = c.topDown ? s : H - 1 - s;
      for (int x = 0; x < W; ++x) {
        const COLORREF expected = ColorOf(c, info, PatternValue(c, x, s));
        ASSERT_EQ(target.At(x, y), expected) << x << "," << y;
        ASSERT_EQ(stretched.At(2 * x + 1, 2 * y), expected) << x << "," << y;
      }
    }
  }
}

TEST_F(DrawingTest, GetDIBitsHeaderOnlyAndBadLayouts) {
  Canvas canvas(10, 4);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  ASSERT_EQ(GetDIBits(canvas.dc.GetSafeHdc(), canvas.bitmap, 0, 4, nullptr, &info, DIB_RGB_COLORS), 1);
  EXPECT_EQ(info.bmiHeader.biWidth, 10);
  EXPECT_EQ(info.bmiHeader.biHeight, 4);
  EXPECT_EQ(info.bmiHeader.biBitCount, 32);
  EXPECT_EQ(info.bmiHeader.biSizeImage, 160u);
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biSizeImage = 0;
  EXPECT_EQ(GetDIBits(canvas.dc.GetSafeHdc(), canvas.bitmap, 0, 4, nullptr, &info, DIB_RGB_COLORS), 4);
  EXPECT_EQ(info.bmiHeader.biSizeImage, DibRowBytes(10, 24) * 4);
  // Compressed and odd depths are refused, not misread.
  BITMAPINFO bad = info;
  bad.bmiHeader.biCompression = BI_RLE8;
  bad.bmiHeader.biBitCount = 8;
  std::vector<BYTE> sink(4096);
  CBitmap section;
  EXPECT_FALSE(section.CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, nullptr));
  bad.bmiHeader.biCompression = BI_RGB;
  bad.bmiHeader.biBitCount = 7;
  EXPECT_FALSE(section.CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, nullptr));
  EXPECT_EQ(SetDIBits(nullptr, canvas.bitmap, 0, 4, sink.data(), &bad, DIB_RGB_COLORS), 0);
  EXPECT_EQ(DibBitsOffset(bad.bmiHeader), 40u + 128u * 4u);
}

}  // namespace

namespace {

TEST_F(DrawingTest, WildPolygonIsBounded) {
  // A polygon reaching far outside costs rows of the 16-bit range only.
  CRgn wild;
  const POINT corners[3] = {{0, -2000000000}, {10, 2000000000}, {-10, 0}};
  ASSERT_TRUE(wild.CreatePolygonRgn(corners, 3, ALTERNATE));
  EXPECT_TRUE(wild.PtInRegion(0, 0));
}

// ---- inverted feedback on what a window shows ----

// Paints its left half black and its right half white.
class HalfWindow : public CWnd {
public:
  void OnPaint() {
    CPaintDC dc(this);
    dc.FillSolidRect(0, 0, 40, 60, RGB(0, 0, 0));
    dc.FillSolidRect(40, 0, 40, 60, RGB(255, 255, 255));
    ++paints;
  }
  int paints = 0;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HalfWindow, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

COLORREF ShownPixel(HWND window, int x, int y) { return ui::GetShownPixel(window, x, y); }

TEST_F(DrawingTest, ClientContextsInvertWhatTheWindowShowsAndTwiceRestores) {
  HalfWindow w;
  ASSERT_TRUE(w.Create(nullptr, "half", WS_VISIBLE, CRect(0, 0, 80, 60), nullptr, 7));
  EXPECT_EQ(ui::GetShownPicture(w.GetSafeHwnd()), nullptr);
  auto feedback = [&] {
    CClientDC dc(&w);
    const int old = dc.SetROP2(R2_NOT);
    dc.MoveTo(10, 5);
    dc.LineTo(70, 5);  // across both halves
    dc.SetROP2(old);
    const CRect box(30, 20, 50, 30);
    dc.InvertRect(&box);
  };
  // Before the window was painted nothing is shown: the context draws on
  // a scratch picture and the model is not painted for it (it may be made
  // inside a handler).
  feedback();
  EXPECT_EQ(w.paints, 0);
  EXPECT_EQ(ui::GetShownPicture(w.GetSafeHwnd()), nullptr);
  driver.Idle();  // the screen paints it
  ASSERT_NE(ui::GetShownPicture(w.GetSafeHwnd()), nullptr);
  EXPECT_EQ(w.paints, 1);
  driver.ClearPeerLog();
  feedback();
  const HWND h = w.GetSafeHwnd();
  const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  EXPECT_EQ(ShownPixel(h, 20, 5), white);
  EXPECT_EQ(ShownPixel(h, 60, 5), black);
  EXPECT_EQ(ShownPixel(h, 10, 5), white) << "the line holds its first point";
  EXPECT_EQ(ShownPixel(h, 69, 5), black);
  EXPECT_EQ(ShownPixel(h, 70, 5), white) << "and stops short of its last";
  EXPECT_EQ(ShownPixel(h, 35, 25), white);
  EXPECT_EQ(ShownPixel(h, 45, 25), black);
  EXPECT_EQ(ShownPixel(h, 20, 40), black) << "untouched";
  EXPECT_EQ(ShownPixel(h, 60, 40), white);
  EXPECT_EQ(driver.PeerLog(), (std::vector<std::string>{"Window 7 overlay"}));
  // Drawn again on what is shown (not on a fresh painting): all back.
  feedback();
  EXPECT_EQ(w.paints, 1);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_EQ(ShownPixel(h, x, y), x < 40 ? black : white) << x << "," << y;
  // A change of the model drops what was shown; the next context starts
  // from a new painting.
  feedback();
  w.Invalidate();
  EXPECT_EQ(ui::GetShownPicture(h), nullptr);
  driver.Idle();
  EXPECT_EQ(w.paints, 2);
  feedback();
  EXPECT_EQ(ShownPixel(h, 20, 5), white);
  w.DestroyWindow();
  EXPECT_EQ(ui::GetShownPicture(h), nullptr);
}

// ---- a child painted as a widget of its own ----

// Erases its client area red, as a view with a ground of its own does.
class RedGroundPanel : public CWnd {
public:
  BOOL OnEraseBkgnd(CDC* dc) {
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, RGB(200, 0, 0));
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RedGroundPanel, CWnd)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// The face colour set for a test, the default one after it.
struct ThemeFace {
  explicit ThemeFace(COLORREF face) { Set(face); }
  ~ThemeFace() { Set(RGB(240, 240, 240)); }
  static void Set(COLORREF face) {
    const int element = COLOR_BTNFACE;
    SetSysColors(1, &element, &face);
  }
};

COLORREF PicturePixel(cairo_surface_t* picture, int x, int y) {
  cairo_surface_flush(picture);
  const unsigned char* row = cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture);
  std::uint32_t p;
  std::memcpy(&p, row + x * 4, 4);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// A toolkit shows each control as a widget of its own, painted alone: what
// a control leaves unpainted must show the ground of the window it stands
// on (the theme's face on a dialog), not a white of its own.
TEST_F(DrawingTest, AChildPaintedAloneShowsItsParentsGroundWhereItPaintsNothing) {
  const COLORREF face = RGB(246, 245, 244), red = RGB(200, 0, 0), white = RGB(255, 255, 255);
  ThemeFace theme(face);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), face);
  CWnd dialog;
  ASSERT_TRUE(dialog.Create(nullptr, "Details", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 1));
  CWnd plain;
  ASSERT_TRUE(plain.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 100, 150, 190), &dialog, 2));
  RedGroundPanel painted;
  ASSERT_TRUE(painted.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(150, 100, 290, 190), &dialog, 3));
  CStatic onDialog, onPlain, onRed;
  ASSERT_TRUE(onDialog.Create("The file could not be opened.", WS_CHILD | WS_VISIBLE, CRect(10, 10, 290, 40), &dialog));
  ASSERT_TRUE(onPlain.Create("Label", WS_CHILD | WS_VISIBLE, CRect(5, 5, 130, 40), &plain));
  ASSERT_TRUE(onRed.Create("Label", WS_CHILD | WS_VISIBLE, CRect(5, 5, 130, 40), &painted));
  CEdit readOnly, editable;
  ASSERT_TRUE(readOnly.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(10, 45, 150, 95), &dialog, 4));
  ASSERT_TRUE(editable.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(150, 45, 290, 95), &dialog, 5));
  struct Case {
    const char* what;
    CWnd* window;
    CPoint at;  // inside the window, away from its text and border
    COLORREF ground;
  };
  const Case cases[] = {
      {"a label on the dialog", &onDialog, CPoint(270, 25), face},
      {"a label on a child that erases nothing", &onPlain, CPoint(120, 30), face},
      {"a label on a child with a ground of its own", &onRed, CPoint(120, 30), red},
      {"a read-only box, on the face as the dialog", &readOnly, CPoint(130, 40), face},
      {"an editable box, on the window colour", &editable, CPoint(130, 40), white},
  };
  for (const Case& c : cases) {
    cairo_surface_t* picture = ui::PaintWindowPicture(*c.window);
    EXPECT_EQ(PicturePixel(picture, c.at.x, c.at.y), c.ground) << c.what;
    cairo_surface_destroy(picture);
  }
  dialog.DestroyWindow();
}

// An edit box keeps its text inside its margins: the columns of ink of a
// text longer than the box lie between the left and the right margin.
TEST(EditMarginsTest, TheTextStaysInsideTheMargins) {
  ui::test::Driver driver;
  CWnd dialog;
  ASSERT_TRUE(dialog.Create(nullptr, "Margins", WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 1));
  struct Case {
    int left, right;  // 0: the control's own
  };
  for (const Case c : {Case{0, 0}, Case{4, 8}, Case{12, 20}}) {
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, CRect(10, 10, 130, 34), &dialog, 4));
    if (c.left != 0) edit.SetMargins(static_cast<UINT>(c.left), static_cast<UINT>(c.right));
    const int left = LOWORD(edit.GetMargins()), right = HIWORD(edit.GetMargins());
    EXPECT_EQ(left, c.left != 0 ? c.left : 3);
    EXPECT_EQ(right, c.right != 0 ? c.right : 3);
    edit.SetWindowText("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    cairo_surface_t* picture = ui::PaintWindowPicture(edit);
    const COLORREF ground = PicturePixel(picture, 1, 1);
    int first = -1, last = -1;
    for (int x = 1; x < 119; ++x)
      for (int y = 2; y < 22; ++y)
        if (PicturePixel(picture, x, y) != ground) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    cairo_surface_destroy(picture);
    SCOPED_TRACE(left);
    EXPECT_GE(first, left);
    EXPECT_LE(first, left + 3);
    EXPECT_LT(last, 120 - right);
    EXPECT_GE(last, 120 - right - 4);
    edit.DestroyWindow();
  }
  dialog.DestroyWindow();
}

// A parent that gives its edit controls a ground of their own when asked.
class TintingParent : public CWnd {
public:
  LRESULT OnCtlColorEdit(WPARAM, LPARAM control) {
    asked = reinterpret_cast<HWND>(control);
    return answer ? reinterpret_cast<LRESULT>(static_cast<HBRUSH>(brush)) : 0;
  }
  CBrush brush{RGB(250, 240, 120)};
  bool answer = true;
  HWND asked = nullptr;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TintingParent, CWnd)
  ON_MESSAGE(WM_CTLCOLOREDIT, &TintingParent::OnCtlColorEdit)
END_MESSAGE_MAP()

TEST(EditColoursTest, AnEditIsFilledWithTheBrushItsParentAnswers) {
  ui::test::Driver driver;
  TintingParent parent;
  ASSERT_TRUE(parent.Create(nullptr, "Tint", WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 1));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 130, 34), &parent, 4));
  for (const bool answer : {true, false}) {
    parent.answer = answer;
    cairo_surface_t* picture = ui::PaintWindowPicture(edit);
    EXPECT_EQ(PicturePixel(picture, 60, 12), answer ? RGB(250, 240, 120) : GetSysColor(COLOR_WINDOW)) << answer;
    cairo_surface_destroy(picture);
    EXPECT_EQ(parent.asked, edit.GetSafeHwnd());
  }
  edit.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
