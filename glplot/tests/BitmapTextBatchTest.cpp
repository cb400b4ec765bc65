// Bitmap-font texts drawn together (between a font's BeginRender and
// EndRender, as the 3D plot draws its point labels) or one by one give the
// picture FTGL's own bitmap font gives with glBitmap: the same pixels,
// behind and in front of what is already drawn, at any fraction of a pixel.
#include <gtest/gtest.h>

#include <FTGL/ftgl.h>
#include <GL/gl.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "glplot/context/GLHelpers.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/tests/ViewTestSupport.h"

using namespace OvPlot;

namespace {

bool HaveLiberationSans() {
  for (const char* p : {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                        "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"})
    if (std::filesystem::exists(p)) return true;
  return false;
}

struct Text {
  std::string text;
  float x, y, z;  // window pixels from the top left; depth -1 (near) to 1
  unsigned colour;
};

// Labels at whole pixels, at fractions of them and at a hair's breadth
// below the next pixel, in front of the grey block, behind it, at its very
// depth, over one another, partly or wholly outside the window, with
// kerned pairs and spaces.
const std::vector<Text> kTexts = {
    {"O1", 10.0f, 20.0f, 0.5f, 0xC00000},          {"O12", 10.25f, 40.5f, -0.5f, 0x0000C0},
    {"AVAWAY To", 33.5f, 60.75f, 0.0f, 0x008000},   {"99999", 61.99995f, 30.49995f, 0.3f, 0x804000},
    {"99999", 62.3f, 31.2f, 0.2f, 0x000000},         {"Wg yÄ", 120.7f, 75.3f, -0.2f, 0x800080},
    {"edge", 185.6f, 90.1f, 0.1f, 0x008080},         {"gone", -50.0f, 50.0f, 0.0f, 0xFF0000},
    {"1234567890", 5.125f, 95.875f, 0.75f, 0x404040}, {"x", 199.5f, 0.5f, 0.0f, 0x00C000},
};

// The grey block over the left half at depth 0, then the texts, each at its
// raster position, drawn by draw.
template <class DrawText>
OvGLDib Draw(CurrentBitmapGL& gl, DrawText draw) {
  glClearColor(1, 1, 1, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_LIGHTING);
  StartScreenCoordinatesSystem(-1, -1, false);
  glColor3ub(128, 128, 128);
  glBegin(GL_QUADS);
  glVertex3f(0, 0, 0);
  glVertex3f(0, 120, 0);
  glVertex3f(100, 120, 0);
  glVertex3f(100, 0, 0);
  glEnd();
  draw();
  StopScreenCoordinatesSystem();
  return gl.Picture();
}

void EachText(const std::function<void(const std::string&)>& render) {
  for (const Text& t : kTexts) {
    glSetColor(t.colour, 1.0f);
    glRasterPos3f(t.x, t.y, t.z);
    render(t.text);
  }
}

TEST(BitmapTextBatch, TextsDrawnTogetherGiveThePixelsOfFtglsBitmapFont) {
  if (!HaveLiberationSans()) GTEST_SKIP() << "fonts-liberation not installed";
  CurrentBitmapGL gl(200, 120);
  if (!gl.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
  for (int size : {9, 14, 31}) {
    SCOPED_TRACE("size " + std::to_string(size));
    FontInfo info;
    info.name = "Arial";
    info.size = size;
    info.type = Bitmap;
    std::unique_ptr<OvFont> font(FTHandler::Instance()->GetFont(info, nullptr));
    ASSERT_NE(font, nullptr);
    // FTGL's own bitmap font of the same file and size, drawn as the plot
    // drew its labels before: one glBitmap run a glyph.
    FTBitmapFont ftgl(FTHandler::Instance()->FontFile(info.name, info.style).c_str());
    ASSERT_EQ(ftgl.Error(), 0);
    ASSERT_TRUE(ftgl.FaceSize(unsigned(std::lround(size * double(font->GetResolution()) / 72.0)), 72));
    const OvGLDib single = Draw(gl, [&] {
      glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
      glPushAttrib(GL_ENABLE_BIT);
      glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glDisable(GL_BLEND);
      EachText([&](const std::string& text) { ftgl.Render(text.c_str()); });
      glPopAttrib();
      glPopClientAttrib();
    });
    const OvGLDib alone = Draw(gl, [&] { EachText([&](const std::string& text) { font->Render(text); }); });
    const OvGLDib together = Draw(gl, [&] {
      font->BeginRender();
      EachText([&](const std::string& text) { font->Render(text); });
      font->EndRender();
    });
    ASSERT_EQ(single.width, together.width);
    ASSERT_EQ(single.height, together.height);
    int text = 0;
    for (int y = 0; y < single.height; ++y)
      for (int x = 0; x < single.width; ++x)
        if (single.Pixel(x, y) != 0xFFFFFF && single.Pixel(x, y) != 0x808080) ++text;
    EXPECT_GT(text, 100) << "the texts drew next to nothing";
    for (const auto& [name, picture] : {std::pair<const char*, const OvGLDib*>{"one by one", &alone},
                                        std::pair<const char*, const OvGLDib*>{"together", &together}}) {
      int differ = 0, firstX = -1, firstY = -1;
      for (int y = 0; y < single.height; ++y)
        for (int x = 0; x < single.width; ++x)
          if (single.Pixel(x, y) != picture->Pixel(x, y) && differ++ == 0) {
            firstX = x;
            firstY = y;
          }
      EXPECT_EQ(differ, 0) << name << ": first difference at column " << firstX << ", row " << firstY
                           << " from the bottom: " << std::hex << single.Pixel(firstX, firstY) << " by FTGL, "
                           << picture->Pixel(firstX, firstY) << " " << name;
    }
  }
}

}  // namespace
