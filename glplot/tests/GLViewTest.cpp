/*
 * Drives a whole plot view without a screen: painting, bitmaps, picking, input bindings, saved
 * state, printing, vector export, the dialog control, animation and spinning. Most tests open a
 * view of a small known scene, act on it through messages, events or direct calls, and then look
 * at the picture, the camera or a file written to a folder of the test's own. A headless driver
 * supplies the clock, dialogs and message boxes, so timers fire only when a test moves the clock
 * on. Painting clears the view's invalid flag, and a test that expects a redraw paints first.
 */
#include "glplot/camera/Camera.h"
#include "glplot/camera/KeyFrameInterpolator.h"
#include "glplot/camera/KeyFrameSignals.h"
#include "glplot/draw/GLContext.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/view/GLView.h"
#include "glplot/view/GLViewControl.h"
#include "glplot/view/GLViewSignals.h"

#include "glplot/tests/ViewTestSupport.h"

#include "platform/testing/ToolOutput.h"
#include "platform/window/CDialog.h"
#include "platform/window/Clipboard.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/PrintPreview.h"
#include "platform/window/PrinterDC.h"
#include "platform/window/headless/Driver.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <unistd.h>

using namespace OvPlot;
namespace fs = std::filesystem;

namespace {

// Colours are 0xRRGGBB here, both when set on a context and when read from a picture.
constexpr unsigned kRed = 0xFF0000;

// A red square of half size 0.5 about the origin, facing the camera, on the
// view's white background; or, for the overflow test, many tiny triangles.
class SceneView : public GLView {
public:
  // Makes DrawToGLContext emit 800000 triangles in place of the square. Draw ignores it, so
  // painting the window stays cheap.
  bool heavy = false;
  bool coverAll = false;  // a backdrop over the whole viewport
  bool dottedLine = false;  // one dotted line, 3 wide, then a solid one
  std::string label;  // drawn at (10, 30) in window pixels
  // The number of calls to MouseClickEvent, by which a press and release at one pixel is told from
  // a drag.
  int clicks = 0;
  // A plot too large to draw within the spinning period: each picture
  // moves the test clock on by this much; the ends of the pictures.
  std::uint64_t paintCostMs = 0;
  // Filled only while paintCostMs is not zero. Each entry is the clock's time after the cost of
  // that picture was added.
  std::vector<std::uint64_t> paintEnds;
  // The square in blue from a display list made at the first paint, as the
  // plots keep their symbols.
  bool listed = false;
  // Zero until the first paint with listed set. The number means something only in the context
  // that was current then, which is what the bitmap test relies on.
  GLuint list = 0;
  // Names 7, 8, 9 under the centre: 7 far, 8 and 9 at one nearer depth.
  void DrawWithNames() override {
    // Without culling the quads are hit whichever way they face the camera.
    glDisable(GL_CULL_FACE);
    const struct {
      int name;
      float z;
    } quads[] = {{7, -0.5f}, {8, 0.5f}, {9, 0.5f}};
    for (const auto& q : quads) {
      glLoadName(GLuint(q.name));
      glPushName(GLuint(q.name));
      glBegin(GL_QUADS);
      glVertex3f(-0.2f, -0.2f, q.z);
      glVertex3f(0.2f, -0.2f, q.z);
      glVertex3f(0.2f, 0.2f, q.z);
      glVertex3f(-0.2f, 0.2f, q.z);
      glEnd();
      glPopName();
    }
  }
  // The drawing for the window. It pretends to be slow by moving the test clock, then draws either
  // the listed blue square alone or the red square with an optional label.
  void Draw() override {
    if (paintCostMs != 0) {
      // The cast gives null when the running clock is not the test clock; then no time is added,
      // but the end of the picture is still recorded.
      auto* clock = dynamic_cast<ui::test::TestClock*>(&ui::Context::Get().GetClock());
      if (clock != nullptr) clock->Set(clock->NowMs() + paintCostMs);
      paintEnds.push_back(ui::Context::Get().GetClock().NowMs());
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    if (listed) {
      if (list == 0) {
        list = glGenLists(1);
        // GL_COMPILE records without drawing, so the first paint also needs the glCallList below.
        glNewList(list, GL_COMPILE);
        glColor3f(0, 0, 1);
        glRectf(-0.5f, -0.5f, 0.5f, 0.5f);
        glEndList();
      }
      glCallList(list);
      return;
    }
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex3f(-0.5f, -0.5f, 0);
    glVertex3f(0.5f, -0.5f, 0);
    glVertex3f(0.5f, 0.5f, 0);
    glVertex3f(-0.5f, 0.5f, 0);
    glEnd();
    if (!label.empty()) {
      glColor3f(0, 0, 0);
      DrawTextA(10, 30, label);
    }
  }
  // The drawing for a context, used by the exports. It alone looks at coverAll, dottedLine and
  // heavy, and Draw shows none of them.
  void DrawToGLContext(GLContext& ctx) override {
    ctx.Disable(GL_LIGHTING);
    ctx.Disable(GL_CULL_FACE);
    if (coverAll) {
      ctx.SetColor(0x0000FF);
      // At z = -0.5 the backdrop lies behind the square at z = 0, and 50 units each way reach far
      // beyond the viewport.
      ctx.DrawQuad(Vector3D(-50, -50, -0.5f), Vector3D(50, -50, -0.5f), Vector3D(50, 50, -0.5f),
                   Vector3D(-50, 50, -0.5f));
    }
    if (dottedLine) {
      ctx.SetColor(0x000000);
      ctx.SetLineWidth(3.0f);
      ctx.SetLineStipple(LineStyleEnum::Dotted);
      ctx.DrawLine(-0.8f, 0.8f, 0, 0.8f, 0.8f, 0);
      // Width and stipple are set back before the second line, so one file holds both a dotted
      // wide line and a solid thin one.
      ctx.SetLineStipple(LineStyleEnum::Solid);
      ctx.SetLineWidth(1.0f);
      ctx.DrawLine(-0.8f, -0.8f, 0, 0.8f, -0.8f, 0);
      // Returning here keeps the square out of the file with the lines.
      return;
    }
    ctx.SetColor(kRed);
    if (!heavy) {
      ctx.DrawQuad(Vector3D(-0.5f, -0.5f, 0), Vector3D(0.5f, -0.5f, 0), Vector3D(0.5f, 0.5f, 0),
                   Vector3D(-0.5f, 0.5f, 0));
      return;
    }
    // About 23 feedback entries a triangle: more than the largest buffer.
    glBegin(GL_TRIANGLES);
    // The triangles form a grid of 1000 columns and 800 rows over the square: i = 1500 is column
    // 500 of row 1, at x = 0 and y = -0.49875. At about 23 entries each they need some 18.4
    // million, while the last buffer tried has 16777216.
    for (int i = 0; i < 800000; ++i) {
      const float x = -0.5f + float(i % 1000) / 1000.0f, y = -0.5f + float(i / 1000) / 800.0f;
      glVertex3f(x, y, 0);
      glVertex3f(x + 0.001f, y, 0);
      glVertex3f(x, y + 0.001f, 0);
    }
    glEnd();
  }
  // Replaces the base handler without calling it, so that a click is merely counted.
  bool MouseClickEvent(OvMouseEvent*) override {
    ++clicks;
    return true;
  }
  using GLView::CreateBitmap;
  using GLView::SetPathKey;
  using GLView::SetShortcut;
  using GLView::SetMouseBinding;
  using GLView::SetWheelBinding;
  using GLView::SetHandlerKeyboardModifiers;
};

// Reads in binary so that compressed files arrive unchanged. A file that cannot be opened gives an
// empty string, which then fails the caller's searches.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Puts the 14-byte file header in front of the 40-byte bitmap header, so the pixels begin at 54.
// For 400 x 250 pixels of 3 bytes the file size is 54 + 300000 = 300054. The fields are written
// one at a time because a struct of them would have padding after "BM". They go out in the
// machine's byte order, which must be little-endian to match the format.
void WriteBmp(const fs::path& p, const BITMAPINFOHEADER& h, const void* bits) {
  std::ofstream out(p, std::ios::binary);
  const std::uint32_t fileSize = 14 + 40 + h.biSizeImage, offset = 54, reserved = 0;
  out.write("BM", 2);
  out.write(reinterpret_cast<const char*>(&fileSize), 4);
  out.write(reinterpret_cast<const char*>(&reserved), 4);
  out.write(reinterpret_cast<const char*>(&offset), 4);
  out.write(reinterpret_cast<const char*>(&h), 40);
  out.write(static_cast<const char*>(bits), h.biSizeImage);
}

class GLViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    UseOffScreenGL();
    {
      // The probe lives in a block of its own, so its context is gone before a test opens its
      // view.
      CurrentBitmapGL probe(8, 8);
      if (!probe.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
    }
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/ozglviewXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    // The error code form does not throw, so a folder that cannot be removed does not fail the
    // test.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // A view window of the size, painted once unless told otherwise.
  void Open(SceneView& view, int width, int height, bool paint = true) {
    // The ASSERT macros return without a value, which is why this helper is void and reports
    // failure only through the test framework.
    ASSERT_TRUE(view.CreateEx(0, "", "", WS_CHILD, CRect(0, 0, width, height), nullptr, 1));
    if (!paint) return;
    // SendMessage returns after the paint is done. The view gets its working OpenGL context during
    // this first paint, so IsUpdateGLOK can be asked only now.
    view.SendMessage(WM_PAINT);
    ASSERT_TRUE(view.IsUpdateGLOK()) << "no off-screen GL: " << OvGL::LastError();
  }
  // Declared in the fixture, so each test starts with a fresh clock and no message boxes from the
  // test before.
  ui::test::Driver driver_;
  fs::path folder_;
};

}  // namespace

// ---- bitmaps and the z-buffer texture ----------------------------------------------

TEST_F(GLViewTest, BitmapOfTheClientAreaIsABottomUpDibWithTheSceneInIt) {
  SceneView view;
  Open(view, 403, 250, false);
  EXPECT_EQ(view.CreateBitmap(), nullptr);  // never painted
  view.SendMessage(WM_PAINT);
  ASSERT_TRUE(view.IsUpdateGLOK()) << "no off-screen GL: " << OvGL::LastError();
  std::unique_ptr<CBitmap> bitmap = view.CreateBitmap();
  ASSERT_NE(bitmap, nullptr);
  const BITMAPINFOHEADER& h = bitmap->GetDibInfo()->bmiHeader;
  EXPECT_EQ(h.biSize, 40u);
  // With a multiple of 4 pixels a row is 400 * 3 = 1200 bytes, itself a multiple of 4, so the rows
  // need no padding and the image size is simply width * height * 3.
  EXPECT_EQ(h.biWidth, 400);  // 403 rounded down to a multiple of 4
  EXPECT_EQ(h.biHeight, 250);  // positive: bottom up
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biCompression, DWORD(BI_RGB));
  EXPECT_EQ(h.biSizeImage, 400u * 250u * 3u);
  EXPECT_EQ(h.biXPelsPerMeter, 2834);
  EXPECT_EQ(h.biYPelsPerMeter, 2834);
  // The view is ready again afterwards and still draws.
  EXPECT_TRUE(view.IsUpdateGLOK());

  const fs::path bmp = folder_ / "view.bmp";
  // A separate decoder reads the file, which checks the row order and the blue-green-red byte
  // order without using the view's own code. Two opposite corners must be white and the middle
  // red.
  WriteBmp(bmp, h, bitmap->GetDibBits());
  const std::string out = OzToolOutput(
      "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + bmp.string() +
      "'); print(im.size, im.getpixel((0, 0)), im.getpixel((399, 249)), im.getpixel((200, 125)))\" 2>&1");
  EXPECT_EQ(out, "(400, 250) (255, 255, 255) (255, 255, 255) (255, 0, 0)\n");
}

// The bitmap is drawn by the view's own context, so what the scene keeps in
// that context (display lists of its symbols, glyphs) is in the picture, at
// the client size and at another one (a printed page); the window draws
// on as before.
TEST_F(GLViewTest, BitmapsHoldWhatTheViewKeepsInItsOwnContext) {
  SceneView view;
  view.listed = true;
  Open(view, 200, 100);
  // A list must exist before the bitmap is made; otherwise the scene would create one on the spot
  // and the check would say nothing about sharing a context.
  ASSERT_NE(view.list, 0u);
  std::unique_ptr<CBitmap> bitmap = view.CreateBitmap();
  ASSERT_NE(bitmap, nullptr);
  OvGLDib dib(200, 100);
  // The copy takes as many bytes as the destination holds, so both must have the same layout. The
  // width 200 is already a multiple of 4 and is not reduced.
  std::memcpy(dib.bits.data(), bitmap->GetDibBits(), dib.bits.size());
  EXPECT_EQ(dib.Pixel(100, 50), 0x0000FFu);
  EXPECT_EQ(dib.Pixel(2, 2), 0xFFFFFFu);
  EXPECT_TRUE(view.IsUpdateGLOK());
  // Painting again shows that making the bitmap left the window's own size and picture as they
  // were.
  view.SendMessage(WM_PAINT);
  const OvGLDib* shown = view.ShownPicture();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width, 200);
  EXPECT_EQ(shown->Pixel(100, 50), 0x0000FFu);
}

TEST_F(GLViewTest, ViewTooNarrowForOneBitmapColumnGivesNoBitmap) {
  SceneView view;
  // A width of 3 rounds down to 0 columns, and the view answers with null instead of an empty
  // bitmap.
  Open(view, 3, 50);
  EXPECT_EQ(view.CreateBitmap(), nullptr);
}

TEST_F(GLViewTest, ZBufferTextureIsThePowerOfTwoAboveTheClientSize) {
  SceneView view;
  Open(view, 300, 100);
  view.SetZBufferIsDisplayed(true);  // draws at once, copying the depth buffer
  // 300 goes up to 512 and 100 to 128. The picture fills just part of the texture, up to 300 / 512
  // = 0.5859375 across and 100 / 128 = 0.78125 up.
  EXPECT_EQ(view.BufferTextureWidth(), 512);
  EXPECT_EQ(view.BufferTextureHeight(), 128);
  EXPECT_FLOAT_EQ(view.BufferTextureMaxU(), 0.5859375f);
  EXPECT_FLOAT_EQ(view.BufferTextureMaxV(), 0.78125f);
  SceneView narrow;
  Open(narrow, 10, 10);
  narrow.SetZBufferIsDisplayed(true);
  // A small view gets a small texture: 10 goes up to 16, so there is no larger lower limit.
  EXPECT_EQ(narrow.BufferTextureWidth(), 16);
}

TEST_F(GLViewTest, CopyPutsTheBitmapOnTheClipboardAsDib) {
  SceneView view;
  Open(view, 403, 250);
  view.OnEditCopy();
  ASSERT_TRUE(OpenClipboard(view.m_hWnd));
  HANDLE block = GetClipboardData(CF_DIB);
  ASSERT_NE(block, nullptr);
  // A CF_DIB block is the header followed at once by the pixels, without the file header: 40 +
  // 300000 bytes. The block may be larger than asked on some systems, but here the size is exact.
  EXPECT_EQ(GlobalSize(block), 40u + 400u * 250u * 3u);
  const auto* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(block));
  EXPECT_EQ(h->biWidth, 400);
  EXPECT_EQ(h->biXPelsPerMeter, 2834);
  // The clipboard owns the block, so the test unlocks it and does not free it. The header pointer
  // must not be used after this.
  GlobalUnlock(block);
  CloseClipboard();
}

TEST_F(GLViewTest, ColoursReadBeforeTheFirstPaintAreResetByInitGL) {
  SceneView view;
  // Both colours differ from the ones expected below, so a value that survived the first paint
  // would be noticed.
  view.SetForegroundColor(0x123456);
  view.SetBackgroundColor(0x654321);
  Open(view, 50, 50);
  EXPECT_EQ(view.GetForegroundColor(), 0xB4B4B4u);
  EXPECT_EQ(view.GetBackgroundColor(), 0xFFFFFFu);
}

// ---- picking ------------------------------------------------------------------------

TEST_F(GLViewTest, PickingTakesTheNearestHitAndTheFirstOfEqualDepths) {
  SceneView view;
  Open(view, 400, 300);
  // Records: name count, minimum depth, maximum depth, name.
  const std::uint32_t records[] = {1, 500, 900, 7, 1, 200, 900, 8, 1, 200, 900, 9};
  // Three hits of four words each. The smallest minimum depth is 200, shared by names 8 and 9, and
  // a later equal depth does not replace an earlier one, so 8 wins over 9.
  std::memcpy(view.SelectBuffer(), records, sizeof records);
  view.SetSelection(3);
  EXPECT_EQ(view.SelectedName(), 8);
  // glRenderMode reports overflow as a negative count. The selection is then cleared, and the
  // buffer keeps its size.
  view.SetSelection(-1);  // an overflowing buffer
  EXPECT_EQ(view.SelectedName(), -1);
  EXPECT_EQ(view.SelectBufferSize(), 4000);

  // The same through OpenGL's selection mode at the centre pixel.
  view.Select(OvPointF(200, 150));
  EXPECT_EQ(view.SelectedName(), 8);
  // The previous pick found 8, so this also shows that a miss clears the old selection.
  view.Select(OvPointF(5, 5));  // nothing there
  EXPECT_EQ(view.SelectedName(), -1);
}

TEST_F(GLViewTest, SelectionColourIsThirtyPercentGrey) {
  SceneView view;
  // 30 percent of 255 is 76.5, cut to 76, which is 0x4C in each channel.
  EXPECT_EQ(view.GetSelectionColor(), 0x4C4C4Cu);
}

// ---- bindings and events --------------------------------------------------------------

TEST_F(GLViewTest, DefaultBindingsTable) {
  SceneView view;
  using B = GLView::MouseBinding;
  // Each button is one bit, so buttons and modifiers can be joined with | into a single key of the
  // map.
  const int L = 1, R = 2, M = 4;
  const std::map<int, B> mouse = {
      {L, {GLView::MouseHandlerCamera, MouseActionRotate, true}},
      {M, {GLView::MouseHandlerCamera, MouseActionZoom, true}},
      {R, {GLView::MouseHandlerCamera, MouseActionTranslate, true}},
      {L | M, {GLView::MouseHandlerCamera, MouseActionRotateInScreen, true}},
      {R | M, {GLView::MouseHandlerCamera, MouseActionTranslateInScreen, true}},
      {ControlModifier | L, {GLView::MouseHandlerFrame, MouseActionRotate, true}},
      {ControlModifier | M, {GLView::MouseHandlerFrame, MouseActionZoom, true}},
      {ControlModifier | R, {GLView::MouseHandlerCamera, MouseActionZoom, true}},
      {ControlModifier | L | M, {GLView::MouseHandlerFrame, MouseActionRotateInScreen, true}},
      {ControlModifier | R | M, {GLView::MouseHandlerFrame, MouseActionTranslateInScreen, true}},
      {ShiftModifier | M, {GLView::MouseHandlerCamera, MouseActionZoomOnRegion, true}},
  };
  // Whole maps are compared, so a binding too many fails as well as one that is missing or
  // different.
  EXPECT_EQ(view.MouseBindings(), mouse);
  const std::map<int, B> wheel = {{NoModifier, {GLView::MouseHandlerCamera, MouseActionZoom, true}},
                                  {ControlModifier, {GLView::MouseHandlerFrame, MouseActionZoom, true}}};
  EXPECT_EQ(view.WheelBindings(), wheel);
  using K = GLView::ClickKey;
  // A key holds the modifiers, the button, whether it is a double click, and a second button,
  // which is NoButton when the click involves one button only.
  const std::map<K, ClickAction> clicks = {
      {{ShiftModifier, L, false, OvMouseEvent::NoButton}, ClickActionSelect},
      {{ShiftModifier, L, true, OvMouseEvent::NoButton}, ClickActionAlignCamera},
      {{0, M, true, OvMouseEvent::NoButton}, ClickActionShowEntireScene},
      {{0, R, true, OvMouseEvent::NoButton}, ClickActionCenterScene},
      {{ControlModifier, L, true, OvMouseEvent::NoButton}, ClickActionAlignFrame},
      {{ControlModifier, R, true, OvMouseEvent::NoButton}, ClickActionCenterFrame},
      {{0, L, true, OvMouseEvent::RightButton}, ClickActionRevolveAroundPixel},
      {{0, R, true, OvMouseEvent::LeftButton}, ClickActionRevolveAroundCenter},
      {{0, L, true, OvMouseEvent::MidButton}, ClickActionZoomOnPixel},
      {{0, R, true, OvMouseEvent::MidButton}, ClickActionZoomToFit},
  };
  EXPECT_EQ(view.ClickBindings(), clicks);
  EXPECT_EQ(view.KeyboardBindings().at(GLView::KeyboardActionEnableText), 0x0200003F);
  EXPECT_EQ(view.KeyboardBindings().at(GLView::KeyboardActionFullScreen), 0x09000004);
  // An action without a default shortcut has no entry at all, so it is counted here; at() would
  // throw.
  EXPECT_EQ(view.KeyboardBindings().count(GLView::KeyboardActionCameraMode), 0u);
  EXPECT_EQ(view.KeyboardDescriptions().at(GLView::KeyboardActionDrawGrid), "Toggles the display of the XY grid");
  EXPECT_EQ(view.PathKeys().at(Key::F1), 1);
  // The function keys have consecutive codes, so F1 + 11 is F12 and plays path 12.
  EXPECT_EQ(view.PathKeys().at(Key::F1 + 11), 12);
}

TEST_F(GLViewTest, RefusedBindingsChangeNothing) {
  SceneView view;
  // These are copies, not references, so they keep the state from before the calls below.
  const auto mouse = view.MouseBindings();
  const auto clicks = view.ClickBindings();
  const auto wheel = view.WheelBindings();
  // A manipulated frame cannot roll. The key is one that is bound by default, so accepting the
  // call would change the map.
  view.SetMouseBinding(int(ControlModifier) | OvMouseEvent::LeftButton, GLView::MouseHandlerFrame, MouseActionRoll);
  view.SetMouseBinding(ShiftModifier, GLView::MouseHandlerCamera, MouseActionRotate);  // no button
  view.SetMouseBinding(ShiftModifier, ClickActionSelect);
  // A second held button is accepted only together with a double click.
  view.SetMouseBinding(OvMouseEvent::LeftButton, ClickActionSelect, false, OvMouseEvent::RightButton);
  // The wheel can neither make a frame fly nor rotate the camera. Both calls name the plain wheel,
  // which is bound to the camera's zoom and has to stay so.
  view.SetWheelBinding(NoModifier, GLView::MouseHandlerFrame, MouseActionFlyForward);
  view.SetWheelBinding(NoModifier, GLView::MouseHandlerCamera, MouseActionRotate);
  EXPECT_EQ(view.MouseBindings(), mouse);
  EXPECT_EQ(view.ClickBindings(), clicks);
  EXPECT_EQ(view.WheelBindings(), wheel);
  // The camera may roll.
  view.SetMouseBinding(int(ControlModifier) | OvMouseEvent::LeftButton, GLView::MouseHandlerCamera, MouseActionRoll);
  EXPECT_EQ(view.MouseBindings().at(int(ControlModifier) | OvMouseEvent::LeftButton).action, MouseActionRoll);
}

TEST_F(GLViewTest, CameraModeToggledTwiceMovesTheAlignClickToThePlainLeftButton) {
  SceneView view;
  // The first toggle leaves the default revolve mode for flying and exchanges mouse and wheel
  // bindings; the second one exchanges them back.
  view.ToggleCameraMode();
  EXPECT_EQ(view.MouseBindings().at(OvMouseEvent::MidButton).action, MouseActionTurn);
  EXPECT_EQ(view.WheelBindings().at(NoModifier).action, MouseActionFlyForward);
  view.ToggleCameraMode();
  EXPECT_TRUE(view.CameraIsInRevolveMode());
  EXPECT_EQ(view.MouseBindings().at(OvMouseEvent::LeftButton).action, MouseActionRotate);
  // Members not set here keep their defaults: no modifier and no second button. The default table
  // has no entry for this key, so two toggles do not lead back to exactly the starting table.
  GLView::ClickKey leftDouble;
  leftDouble.button = OvMouseEvent::LeftButton;
  leftDouble.doubleClick = true;
  EXPECT_EQ(view.ClickBindings().at(leftDouble), ClickActionAlignCamera);
  EXPECT_EQ(view.WheelBindings().at(NoModifier).action, MouseActionZoom);
}

TEST_F(GLViewTest, HandlerModifiersMoveTheCameraBindingsToAlt) {
  SceneView view;
  view.SetHandlerKeyboardModifiers(GLView::MouseHandlerCamera, AltModifier);
  const auto& m = view.MouseBindings();
  const int L = OvMouseEvent::LeftButton, M = OvMouseEvent::MidButton, R = OvMouseEvent::RightButton;
  // The plain key must be gone, not just copied to the new one.
  EXPECT_EQ(m.count(L), 0u);
  EXPECT_EQ(m.at(AltModifier | L).action, MouseActionRotate);
  EXPECT_EQ(m.at(AltModifier | M).action, MouseActionZoom);
  EXPECT_EQ(m.at(AltModifier | R).action, MouseActionZoom);  // the moved Control+Right replaces the translation
  // Zoom on region stays on Shift and is not moved with the rest of the camera's bindings.
  EXPECT_EQ(m.at(ShiftModifier | M).action, MouseActionZoomOnRegion);
  // Bindings of the other handler keep their modifier.
  EXPECT_EQ(m.at(ControlModifier | L).handler, GLView::MouseHandlerFrame);
  EXPECT_EQ(view.WheelBindings().at(AltModifier).handler, GLView::MouseHandlerCamera);
  // Double clicks follow the camera to Alt, both the plain right one and the left one that had
  // Shift. The middle one, which shows the entire scene, remains without a modifier.
  GLView::ClickKey key;
  key.doubleClick = true;
  key.button = R;
  key.modifiers = AltModifier;
  EXPECT_EQ(view.ClickBindings().at(key), ClickActionCenterScene);
  key.button = L;
  EXPECT_EQ(view.ClickBindings().at(key), ClickActionAlignCamera);
  key.button = M;
  key.modifiers = 0;
  EXPECT_EQ(view.ClickBindings().at(key), ClickActionShowEntireScene);
}

TEST_F(GLViewTest, EventsAsATable) {
  // Each row: the events sent, and what must follow.
  enum Check { Rotates, Zooms, SelectsWithoutCameraAction, NoClick, Click };
  // A row with a delta is a turn of the wheel. The others are a press, a move by dx and half of dx
  // downwards, and a release; check picks the assertion.
  const struct {
    const char* name;
    int button, modifiers, dx, delta;
    Check check;
  } rows[] = {
      {"left drag rotates", OvMouseEvent::LeftButton, NoModifier, 20, 0, Rotates},
      {"wheel zooms", 0, NoModifier, 0, 120, Zooms},
      {"shift+left selects at once", OvMouseEvent::LeftButton, ShiftModifier, 0, 0, SelectsWithoutCameraAction},
      {"one pixel apart is no click", OvMouseEvent::RightButton, ControlModifier, 1, 0, NoClick},
      {"same pixel is a click", OvMouseEvent::RightButton, ControlModifier, 0, 0, Click},
  };
  for (const auto& row : rows) {
    // Each row gets its own view, so the clicks and camera moves of one row cannot reach the next.
    SceneView view;
    Open(view, 400, 300);
    int selections = 0;
    view.Signals().PointSelected.connect([&](const OvMouseEvent*) { ++selections; });
    Camera* camera = view.GetCamera();
    // The pose is copied before the events, because the camera object itself is changed by them.
    const Quaternion orientation = camera->Orientation();
    const Vector3D position = camera->Position();
    if (row.delta) {
      OvWheelEvent w(200, 150, 0, row.modifiers, row.delta, view.m_hWnd);
      EXPECT_TRUE(view.WheelEvent(&w)) << row.name;
    } else {
      OvMouseEvent press(200, 150, row.button, row.modifiers, -1, view.m_hWnd);
      view.MousePressEvent(&press);
      // Asked between press and release, since the release ends the manipulation.
      const bool manipulated = camera->GetFrame()->IsManipulated();
      OvMouseEvent move(200 + row.dx, 150 + row.dx / 2, row.button, row.modifiers, -1, view.m_hWnd);
      // With dx = 0 no move is sent and the release falls on the pressed pixel. With dx = 1 it
      // falls on (201, 150), which is enough to make it no click.
      if (row.dx) view.MouseMoveEvent(&move);
      view.MouseReleaseEvent(&move);
      if (row.check == Rotates) {
        EXPECT_TRUE(manipulated) << row.name;
      }
      if (row.check == SelectsWithoutCameraAction) {
        EXPECT_FALSE(manipulated) << row.name;
      }
    }
    switch (row.check) {
      case Rotates:
        // The product of two unit quaternions is 1 or -1 when they are the same rotation, hence
        // the absolute value; anything clearly below 1 is a real turn.
        EXPECT_LT(std::fabs(Quaternion::Dot(orientation, camera->Orientation())), 0.99999) << row.name;
        EXPECT_FALSE(camera->GetFrame()->IsManipulated()) << row.name;
        break;
      case Zooms:
        // Zooming in is judged by the distance to the scene's centre, not by the direction of the
        // movement.
        EXPECT_LT((camera->Position() - camera->SceneCenter()).Norm(), (position - camera->SceneCenter()).Norm())
            << row.name;
        break;
      case SelectsWithoutCameraAction:
        EXPECT_EQ(selections, 1) << row.name;
        // Name 8 is the first of the two nearest quads at the centre, so the pick went through
        // DrawWithNames.
        EXPECT_EQ(view.SelectedName(), 8) << row.name;
        EXPECT_EQ(camera->Position(), position) << row.name;
        break;
      case NoClick:
        EXPECT_EQ(view.clicks, 0) << row.name;
        break;
      case Click:
        EXPECT_EQ(view.clicks, 1) << row.name;
        break;
    }
  }
}

TEST_F(GLViewTest, WindowMessagesBecomeEvents) {
  SceneView view;
  Open(view, 400, 300);
  int selections = 0;
  view.Signals().PointSelected.connect([&](const OvMouseEvent* e) {
    ++selections;
    EXPECT_EQ(e->x, 200);
    EXPECT_EQ(e->y, 150);
    EXPECT_EQ(e->modifiers, ShiftModifier);
  });
  // A mouse message carries y in the high word and x in the low one: (150 << 16) | 200 = 9830600.
  const LPARAM at = (150 << 16) | 200;
  view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at);
  // The flags of a button-up message tell what is still held, so Shift is there but the left
  // button is not.
  view.SendMessage(WM_LBUTTONUP, MK_SHIFT, at);
  EXPECT_EQ(selections, 1);
  EXPECT_EQ(GLView::TranslateKey(0x70), Key::F1);
  EXPECT_EQ(GLView::TranslateKey(0x6C), 76);  // the key-pad separator
  EXPECT_EQ(GLView::TranslateKey('5'), 32);   // main keyboard digits
  EXPECT_EQ(GLView::TranslateKey(0x65), '5');  // key-pad 5
}

TEST_F(GLViewTest, PathKeyPlaysTheChosenPath) {
  SceneView view;
  Open(view, 400, 300);
  view.SetPathKey(0x01000030, 5);
  // The key was bound to path 1 by default; the new path takes its place.
  EXPECT_EQ(view.PathKeys().at(Key::F1), 5);
  Camera* camera = view.GetCamera();
  camera->AddKeyFrameToPath(5);
  // The second key frame must differ from the first, so that there is a way between them to play.
  camera->SetPosition(camera->Position() + Vector3D(1, 0, 0));
  camera->AddKeyFrameToPath(5);
  OvKeyEvent f1(NoModifier, Key::F1);
  EXPECT_TRUE(view.KeyPressEvent(&f1));
  ASSERT_NE(camera->GetKeyFrameInterpolator(5), nullptr);
  EXPECT_TRUE(camera->GetKeyFrameInterpolator(5)->InterpolationIsStarted());
  EXPECT_EQ(view.PreviousPathIndex(), 5);
  camera->GetKeyFrameInterpolator(5)->StopInterpolation();
  // A negative key removes the binding. The same press is then reported as not handled.
  view.SetPathKey(-0x01000030, 0);
  EXPECT_EQ(view.PathKeys().count(Key::F1), 0u);
  EXPECT_FALSE(view.KeyPressEvent(&f1));
}

TEST_F(GLViewTest, KeyboardActionsToggleTheSwitches) {
  SceneView view;
  Open(view, 100, 100);
  std::vector<bool> grid;
  view.Signals().GridIsDrawnChanged.connect([&](bool on) { grid.push_back(on); });
  OvKeyEvent g(NoModifier, 'G');
  EXPECT_TRUE(view.KeyPressEvent(&g));
  EXPECT_TRUE(view.GridIsDrawn());
  // The list holds the argument of each signal, so this also shows that there was just one.
  EXPECT_EQ(grid, std::vector<bool>{true});
  // A key code of 0 must not match the actions that have no shortcut.
  OvKeyEvent none(NoModifier, 0);
  EXPECT_FALSE(view.KeyPressEvent(&none));
  // Moving the camera left by ten fly steps along its own x axis.
  ManipulatedCameraFrame* frame = view.GetCamera()->GetFrame();
  frame->SetFlySpeed(0.5f);
  // The camera's own left is turned into scene coordinates before the move, so the expected
  // direction does not depend on where the camera looks.
  const Vector3D before = frame->Position(), axis = frame->InverseTransformOf(Vector3D(-1, 0, 0));
  view.SetShortcut(GLView::KeyboardActionMoveCameraLeft, 'L');
  OvKeyEvent l(NoModifier, 'L');
  EXPECT_TRUE(view.KeyPressEvent(&l));
  const Vector3D moved = frame->Position() - before;
  // The product with the unit axis is the distance moved to the left: 10 steps of 0.5 make 5.
  EXPECT_NEAR(moved * axis, 5.0f, 1e-4);
}

// ---- camera and saved state ------------------------------------------------------------

TEST_F(GLViewTest, SavedStateOfAFlyingViewSwitchesANewViewToFly) {
  SceneView flying;
  Open(flying, 200, 200, false);
  ASSERT_TRUE(flying.CameraIsInRevolveMode());
  flying.ToggleCameraMode();
  ASSERT_FALSE(flying.CameraIsInRevolveMode());
  ConfigObj doc;
  ConfigNode node = doc.AddNode("View");
  flying.SaveToConfig(node);
  EXPECT_EQ(node.GetAttribute("version"), "1.0");
  EXPECT_EQ(node.GetChild("State").GetAttribute("cameraMode"), "fly");
  EXPECT_TRUE(node.GetChild("Display").HasAttribute("gridIsDrawn"));
  EXPECT_TRUE(node.GetChild("Camera").IsValid());
  // A child is written for the manipulated frame only when the view has one. A missing child gives
  // a node that is not valid instead of an error.
  EXPECT_FALSE(node.GetChild("ManipulatedFrame").IsValid());

  SceneView fresh;
  // This view has no window, so loading a state does not depend on one. The bindings must switch
  // along with the mode.
  fresh.InitFromConfig(node);
  EXPECT_FALSE(fresh.CameraIsInRevolveMode());
  EXPECT_EQ(fresh.MouseBindings().at(OvMouseEvent::LeftButton).action, MouseActionFlyForward);

  // "revolve" read into a flying view leaves it flying.
  ConfigObj revolveDoc;
  ConfigNode revolve = revolveDoc.AddNode("View");
  GetOrAddChild(revolve, "State").SetAttribute("cameraMode", "revolve");
  fresh.InitFromConfig(revolve);
  EXPECT_FALSE(fresh.CameraIsInRevolveMode());
}

TEST_F(GLViewTest, CameraFrameAndManipulatedFrameEachRedrawTheView) {
  SceneView view;
  Open(view, 200, 200);
  ManipulatedFrame object;
  view.SetManipulatedFrame(&object);
  // A drag of the object and then of the camera: both invalidate the window.
  ASSERT_FALSE(view.IsInvalid());
  OvMouseEvent press(100, 100, OvMouseEvent::LeftButton, ControlModifier, -1, view.m_hWnd);
  // The drag is sent to the frame itself, so the action is set by hand; with events sent to the
  // view its binding would have done this.
  object.StartAction(MouseActionTranslate, true);
  object.MousePressEvent(&press, view.GetCamera());
  OvMouseEvent move(110, 100, OvMouseEvent::LeftButton, ControlModifier, -1, view.m_hWnd);
  object.MouseMoveEvent(&move, view.GetCamera());
  object.MouseReleaseEvent(&move, view.GetCamera());
  EXPECT_TRUE(view.IsInvalid());
  // Paints the object's change away, so that the next check depends on the camera's frame alone.
  view.SendMessage(WM_PAINT);
  ASSERT_FALSE(view.IsInvalid());
  ManipulatedCameraFrame* cf = view.GetCamera()->GetFrame();
  cf->StartAction(MouseActionTranslate, true);
  cf->MousePressEvent(&press, view.GetCamera());
  cf->MouseMoveEvent(&move, view.GetCamera());
  cf->MouseReleaseEvent(&move, view.GetCamera());
  EXPECT_TRUE(view.IsInvalid());
  // The object is declared after the view and is destroyed before it, so the view has to let go of
  // it first.
  view.SetManipulatedFrame(nullptr);
}

TEST_F(GLViewTest, EditingTheCameraRestoresTheCoefficientOfTheLastSwitchOn) {
  SceneView view;
  const float original = view.GetCamera()->ZClippingCoefficient();
  view.SetCameraIsEdited(true);
  EXPECT_FLOAT_EQ(view.GetCamera()->ZClippingCoefficient(), 5.0f);
  // The second switch-on stores the value in force at that moment, which is already 5. Switching
  // off then brings back 5 and not the original.
  view.SetCameraIsEdited(true);
  view.SetCameraIsEdited(false);
  EXPECT_FLOAT_EQ(view.GetCamera()->ZClippingCoefficient(), 5.0f);
  view.GetCamera()->SetZClippingCoefficient(original);
  SceneView other;
  // Null is refused and the view keeps the camera it had.
  other.SetCamera(nullptr);
  EXPECT_NE(other.GetCamera(), nullptr);
}

TEST_F(GLViewTest, AGivenCameraTakesTheSceneAndRedrawsTheView) {
  SceneView view;
  view.GetCamera()->SetSceneRadius(7.0f);
  view.GetCamera()->SetSceneCenter(Vector3D(1, 2, 3));
  Camera* original = view.GetCamera();
  // Before the window exists the new camera keeps its own screen size.
  auto* early = new Camera;
  early->SetScreenWidthAndHeight(50, 40);
  early->SetZClippingCoefficient(2.5f);
  view.SetCamera(early);
  EXPECT_EQ(view.GetCamera(), early);
  // The radius and centre come from the replaced camera, so the scene still fits the view after
  // the exchange.
  EXPECT_FLOAT_EQ(early->SceneRadius(), 7.0f);
  EXPECT_FLOAT_EQ(early->SceneCenter().y, 2.0f);
  EXPECT_EQ(early->ScreenWidth(), 50);
  EXPECT_EQ(early->ScreenHeight(), 40);
  // One round of editing shows that the stored coefficient is the new camera's 2.5 and not the old
  // camera's.
  view.SetCameraIsEdited(true);
  view.SetCameraIsEdited(false);
  EXPECT_FLOAT_EQ(early->ZClippingCoefficient(), 2.5f);
  delete original;  // the view keeps only the camera it holds

  Open(view, 200, 150);
  // Now a window exists, so this camera gets its size, 200 x 150. It is still in the view at the
  // end and is therefore not deleted here.
  auto* late = new Camera;
  view.SetCamera(late);
  EXPECT_EQ(late->ScreenWidth(), 200);
  EXPECT_EQ(late->ScreenHeight(), 150);
  delete early;
  view.SendMessage(WM_PAINT);
  ASSERT_FALSE(view.IsInvalid());
  OvMouseEvent press(100, 100, OvMouseEvent::LeftButton, ControlModifier, -1, view.m_hWnd);
  OvMouseEvent move(110, 100, OvMouseEvent::LeftButton, ControlModifier, -1, view.m_hWnd);
  ManipulatedCameraFrame* frame = late->GetFrame();
  // Shows that the new camera's frame was connected to the view: a drag on it has to invalidate
  // the window.
  frame->StartAction(MouseActionTranslate, true);
  frame->MousePressEvent(&press, late);
  frame->MouseMoveEvent(&move, late);
  frame->MouseReleaseEvent(&move, late);
  EXPECT_TRUE(view.IsInvalid());
}

// ---- printing --------------------------------------------------------------------------

TEST_F(GLViewTest, PrintOnA4At600DpiHoldsOneImageAtThePrinterResolution) {
  if (!OzHaveTool("pdfimages")) GTEST_SKIP() << "poppler-utils is not installed";
  ui::PrinterDescription a4;
  a4.name = "PDF";
  a4.port = (folder_ / "out.pdf").string();
  a4.dpi = 600;
  a4.marginMm = 3.4;  // a printable width of 4801 pixels
  ui::SetPrinters({a4});
  SceneView view;
  Open(view, 400, 300);
  unsigned dpiDuring = 0;
  int widthDuring = 0;
  // The resolution and width are changed only while the page is drawn, so they are noted from the
  // signal sent during drawing.
  view.Signals().DrawNeeded.connect([&] {
    dpiDuring = FTHandler::Instance()->DefaultResolution();
    widthDuring = view.GetCamera()->ScreenWidth();
  });
  // The dialog is modal, so its answer is scripted before printing starts. If no choice is
  // possible it is cancelled, and the call still returns.
  driver_.ScriptCommonDialog<CPrintDialog>([](CPrintDialog& d) {
    if (!d.Choose({})) d.EndDialog(IDCANCEL);
  });
  view.OnFilePrint();
  // The printers are a global list. It is set back before the first assertion that could leave the
  // test.
  ui::SetPrinters({ui::PrinterDescription{}});
  const fs::path pdf = folder_ / "out.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(dpiDuring, 600u);
  // 4801 is rounded down to the multiple of 4 below it. At the view's ratio of 400 to 300 the
  // height is then 4800 * 3 / 4 = 3600.
  EXPECT_EQ(widthDuring, 4800);
  EXPECT_EQ(FTHandler::Instance()->DefaultResolution(), 96u);
  EXPECT_EQ(view.GetCamera()->ScreenWidth(), 400);
  const std::string list = OzToolOutput("pdfimages -list '" + pdf.string() + "'");
  // Finds a row of the table that belongs to page 1 and captures the image's width and height.
  std::regex row("\\n +1 +[0-9]+ +image +([0-9]+) +([0-9]+) ");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(list, m, row)) << list;
  EXPECT_EQ(m[1].str(), "4800");
  EXPECT_EQ(m[2].str(), "3600");
  // Two image rows in succession for page 1 would mean that the page was put together from strips.
  EXPECT_FALSE(std::regex_search(list, std::regex("\\n +1 +[0-9]+ +image[^\\n]*\\n +1 +[0-9]+ +image"))) << list;
}

// The preview shows the page the printer would print, at the preview's own
// scale: the red scene in the middle of a white page, fonts made at the
// printer's resolution while it is drawn.
TEST_F(GLViewTest, PrintPreviewDrawsTheSceneOnThePageAtThePreviewsScale) {
  ui::PrinterDescription a4;
  a4.name = "PDF";
  a4.port = (folder_ / "preview.pdf").string();
  a4.dpi = 600;
  ui::SetPrinters({a4});
  SceneView view;
  Open(view, 400, 300);
  unsigned dpiDuring = 0;
  view.Signals().DrawNeeded.connect([&] { dpiDuring = FTHandler::Instance()->DefaultResolution(); });
  view.OnFilePrintPreview();
  ui::SetPrinters({ui::PrinterDescription{}});
  // Opening the preview hands back no pointer, so the window is found through the class.
  CPrintPreviewWnd* preview = CPrintPreviewWnd::Active();
  ASSERT_NE(preview, nullptr);
  ASSERT_EQ(preview->GetPageCount(), 1);
  const ui::PreviewPage& page = preview->GetPage(0);
  ASSERT_GT(page.Width(), 0);
  EXPECT_EQ(dpiDuring, 600u);
  EXPECT_EQ(FTHandler::Instance()->DefaultResolution(), 96u) << "the screen's resolution comes back";
  // The scene fills the page's width at the view's aspect ratio, centred.
  int red = 0, left = page.Width(), right = -1, top = page.Height(), bottom = -1;
  // The box starts inside out, left at the page's width and right at -1, so the first red pixel
  // sets all four sides.
  for (int y = 0; y < page.Height(); ++y)
    for (int x = 0; x < page.Width(); ++x) {
      const COLORREF c = page.Pixel(x, y);
      // The limits leave room for colours that scaling has blended a little at the edges.
      if (GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60) {
        ++red;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
  ASSERT_GT(red, 0) << "not a white page";
  EXPECT_NEAR((left + right) / 2.0, page.Width() / 2.0, page.Width() * 0.05);
  EXPECT_NEAR((top + bottom) / 2.0, page.Height() / 2.0, page.Height() * 0.05);
  // Closed by the test, since the preview stays open after the call that showed it.
  preview->DestroyWindow();
}

// ---- vector export -----------------------------------------------------------------------

TEST_F(GLViewTest, EpsBoundingBoxIsTheViewport) {
  SceneView view;
  Open(view, 400, 250);
  const fs::path eps = folder_ / "scene.eps";
  ASSERT_TRUE(view.SaveAsEPS(eps.string()));
  const std::string text = ReadFile(eps);
  EXPECT_NE(text.find("%!PS-Adobe"), std::string::npos);
  // One pixel of the view becomes one unit of the page, so a 400 x 250 view gives exactly this
  // box.
  EXPECT_NE(text.find("%%BoundingBox: 0 0 400 250"), std::string::npos) << text.substr(0, 400);
  // A single entry means that the first buffer was large enough and the scene was drawn for export
  // once.
  EXPECT_EQ(view.LastExportBufferSizes(), std::vector<int>{8388608});
  EXPECT_TRUE(driver_.MessageBoxes().empty());
  // The checks on the file's text stand above this line, so they are made even where ghostscript
  // is absent.
  if (!OzHaveTool("gs")) GTEST_SKIP() << "ghostscript is not installed";
  // What ghostscript finds painted (white does not count): the red square,
  // centred on the page, and with a backdrop the whole viewport.
  auto painted = [&](const fs::path& file, int box[4]) {
    // The bbox device writes its result to the error stream, so both streams are read.
    const std::string out = OzToolOutputAndErrors("gs -q -dBATCH -dNOPAUSE -sDEVICE=bbox '" + file.string() + "'");
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("%%BoundingBox: (-?[0-9]+) (-?[0-9]+) (-?[0-9]+) (-?[0-9]+)")))
      return false;
    // The first match is the whole line, so the four numbers are in m[1] to m[4].
    for (int i = 0; i < 4; ++i) box[i] = std::stoi(m[i + 1]);
    return true;
  };
  int box[4];
  ASSERT_TRUE(painted(eps, box));
  // The middle of a 400 x 250 page is (200, 125). One unit of tolerance covers the rounding of the
  // box to whole numbers.
  EXPECT_NEAR((box[0] + box[2]) / 2.0, 200, 1);
  EXPECT_NEAR((box[1] + box[3]) / 2.0, 125, 1);
  EXPECT_GT(box[2] - box[0], 50);
  view.coverAll = true;
  const fs::path full = folder_ / "full.eps";
  ASSERT_TRUE(view.SaveAsEPS(full.string()));
  // The declared box is the same with the backdrop as with the small square, so it comes from the
  // viewport and not from what is drawn.
  EXPECT_NE(ReadFile(full).find("%%BoundingBox: 0 0 400 250"), std::string::npos);
  ASSERT_TRUE(painted(full, box));
  EXPECT_NEAR(box[0], 0, 1);
  EXPECT_NEAR(box[1], 0, 1);
  EXPECT_NEAR(box[2], 400, 1);
  EXPECT_NEAR(box[3], 250, 1);
}

TEST_F(GLViewTest, SvgRendersWithTheSceneWhereTheBitmapHasIt) {
  if (!OzHaveTool("rsvg-convert")) GTEST_SKIP() << "librsvg2-bin is not installed";
  SceneView view;
  Open(view, 400, 250);
  const fs::path svg = folder_ / "scene.svg", png = folder_ / "scene.png", bmp = folder_ / "scene.bmp";
  ASSERT_TRUE(view.SaveAsSVG(svg.string()));
  EXPECT_NE(ReadFile(svg).find("<svg"), std::string::npos);
  // Rendered at the view's size, so that its pixels can be compared one to one with the bitmap.
  // The width 400 is a multiple of 4 and is not reduced there.
  OzToolOutput("rsvg-convert -w 400 -h 250 -o '" + png.string() + "' '" + svg.string() + "'");
  ASSERT_TRUE(fs::exists(png));
  std::unique_ptr<CBitmap> bitmap = view.CreateBitmap();
  ASSERT_NE(bitmap, nullptr);
  WriteBmp(bmp, bitmap->GetDibInfo()->bmiHeader, bitmap->GetDibBits());
  // The box of the red pixels in each picture.
  const std::string script =
      "from PIL import Image\n"
      "def box(p):\n"
      "  im = Image.open(p).convert('RGB')\n"
      "  red = [(x, y) for x in range(im.width) for y in range(im.height)\n"
      "         if (lambda c: c[0] > 200 and c[1] < 80 and c[2] < 80)(im.getpixel((x, y)))]\n"
      "  xs = [x for x, _ in red]; ys = [y for _, y in red]\n"
      "  return (min(xs), min(ys), max(xs), max(ys)) if red else None\n"
      "a = box('" + png.string() + "'); b = box('" + bmp.string() + "')\n"
      "print('ok' if a and b and all(abs(i - j) <= 2 for i, j in zip(a, b)) else (a, b))\n";
  const fs::path py = folder_ / "compare.py";
  // The unnamed stream is destroyed at the end of this statement, so the script is complete on
  // disk before Python starts. A file also avoids quoting the script for the shell.
  std::ofstream(py) << script;
  // The boxes may differ by 2 pixels, as the two are rasterised by different programs. On a larger
  // difference the script prints both boxes, and they appear in the failure.
  EXPECT_EQ(OzToolOutputAndErrors("/usr/bin/python3 '" + py.string() + "'"), "ok\n");
}

TEST_F(GLViewTest, CompressedSvgIsGzip) {
  SceneView view;
  Open(view, 200, 100);
  const fs::path svgz = folder_ / "scene.svgz";
  ASSERT_TRUE(view.SaveAsSVG(svgz.string(), true));
  const std::string bytes = ReadFile(svgz);
  ASSERT_GE(bytes.size(), 2u);
  // A gzip file begins with the bytes 1F 8B.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x1F);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x8B);
  // Unpacking the whole file and finding the closing tag shows that the stream was finished, not
  // cut off.
  const std::string plain = OzToolOutput("gzip -d -c < '" + svgz.string() + "'");
  EXPECT_NE(plain.find("<svg"), std::string::npos);
  EXPECT_NE(plain.find("</svg>"), std::string::npos);
}

TEST_F(GLViewTest, UnwritablePathFailsWithOneMessage) {
  SceneView view;
  Open(view, 200, 100);
  // The folder "missing" is not created, so opening the file fails whatever rights the user has.
  const std::string path = (folder_ / "missing" / "scene.eps").string();
  EXPECT_FALSE(view.SaveAsEPS(path));
  // The user is told once; the failed export must not be reported again by a second attempt.
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].text, "Failed to open file");
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(GLViewTest, OverflowRetriesWithLargerBuffersThenGivesUp) {
  SceneView view;
  Open(view, 400, 300);
  view.heavy = true;
  const fs::path eps = folder_ / "heavy.eps";
  EXPECT_FALSE(view.SaveAsEPS(eps.string()));
  // The buffer starts at 8388608 and grows by 4194304 for each new try. After the third overflow
  // the export gives up.
  EXPECT_EQ(view.LastExportBufferSizes(), (std::vector<int>{8388608, 12582912, 16777216}));
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].text,
            "Too many details to display plot in EPS. Please use a bitmap, jpg or png format instead.");
  // A failed export must not leave a partly written file behind.
  EXPECT_FALSE(fs::exists(eps));
}

// ---- the dialog control --------------------------------------------------------------------

TEST_F(GLViewTest, ControlTakesThePlaceholdersPlaceAndDrawsAtOnce) {
  CWnd dialog;
  ASSERT_TRUE(dialog.CreateEx(0, "", "Dialog", WS_CHILD, CRect(0, 0, 400, 300), nullptr, 0));
  CWnd placeholder;
  ASSERT_TRUE(placeholder.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(10, 20, 210, 120), &dialog, 1234));
  GLViewControl control;
  // There is no child with this number, so creation fails, and the same control can still be used
  // for the next call.
  EXPECT_FALSE(control.CreateFromStatic(999, &dialog));
  ASSERT_TRUE(control.CreateFromStatic(1234, &dialog));
  EXPECT_EQ(control.GetDlgCtrlID(), 1234);
  // The control takes over the number and the rectangle of the placeholder. Its size is 210 - 10
  // by 120 - 20, the 200 x 100 of the picture checked below.
  EXPECT_EQ(control.GetRectInParent(), CRect(10, 20, 210, 120));
  // Looking up the number must now find the control, so the placeholder no longer answers to it.
  EXPECT_EQ(dialog.GetDlgItem(1234), &control);
  EXPECT_EQ(control.GetStyle() & WS_TABSTOP, WS_TABSTOP);
  EXPECT_EQ(control.SendMessage(0x0087), 0x80);  // WM_GETDLGCODE: wants characters
  ASSERT_TRUE(control.IsUpdateGLOK());
  const OvGLDib* shown = control.ShownPicture();
  ASSERT_NE(shown, nullptr);  // the first frame was drawn
  EXPECT_EQ(shown->width, 200);
  EXPECT_EQ(shown->height, 100);
  EXPECT_EQ(shown->Pixel(0, 0), 0xFFFFFFu);
  control.DestroyWindow();
  dialog.DestroyWindow();
}

TEST_F(GLViewTest, ExportedLinesCarryTheirWidthAndStipple) {
  SceneView view;
  Open(view, 200, 200);
  view.dottedLine = true;
  const fs::path svg = folder_ / "lines.svg";
  // The export draws the scene again by itself, so no paint is needed after dottedLine was set.
  ASSERT_TRUE(view.SaveAsSVG(svg.string()));
  const std::string text = ReadFile(svg);
  std::smatch m;
  // gl2ps writes each line as an SVG line element with its width, and a
  // dash array for a stippled one.
  EXPECT_TRUE(std::regex_search(text, std::regex("stroke-width=\"3\"[^>]*stroke-dasharray|stroke-dasharray[^>]*stroke-width=\"3\"")))
      << text;
  // A line of width 1 shows that the width was set back and the 3 did not carry over to the second
  // line.
  EXPECT_TRUE(std::regex_search(text, std::regex("stroke-width=\"1\""))) << text;
}

TEST_F(GLViewTest, AnimationTicksOnTheWindowTimerAndResizeFollowsTheWindow) {
  SceneView view;
  view.StartAnimation();  // no window yet: nothing to stop later either
  view.StopAnimation();
  EXPECT_TRUE(view.AnimationIsStarted());
  SceneView animated;
  Open(animated, 200, 100);
  int steps = 0;
  animated.Signals().AnimateNeeded.connect([&] { ++steps; });
  animated.SetAnimationPeriod(40);
  animated.StartAnimation();
  // 120 ms at a period of 40 give three ticks, at 40, 80 and 120.
  driver_.AdvanceClock(120);
  EXPECT_EQ(steps, 3);
  animated.StopAnimation();
  // The same time again without a tick shows that the timer is gone.
  driver_.AdvanceClock(120);
  EXPECT_EQ(steps, 3);
  animated.MoveWindow(0, 0, 300, 150);
  EXPECT_EQ(animated.GetCamera()->ScreenWidth(), 300);
  EXPECT_EQ(animated.GetCamera()->ScreenHeight(), 150);
  // A width of 0 has no usable aspect ratio, so the whole call is ignored, including the height of
  // 80.
  animated.ResizeGL(0, 80);  // an empty size changes nothing
  EXPECT_EQ(animated.GetCamera()->ScreenHeight(), 150);
}

TEST_F(GLViewTest, UnboundWheelAndDoubleClick) {
  SceneView view;
  Open(view, 200, 100);
  const Vector3D position = view.GetCamera()->Position();
  OvWheelEvent shifted(100, 50, 0, ShiftModifier, 120, view.m_hWnd);
  // An unbound wheel turn still counts as handled, although the camera does not move.
  EXPECT_TRUE(view.WheelEvent(&shifted));
  EXPECT_EQ(view.GetCamera()->Position(), position);
  OvMouseEvent twice(100, 50, OvMouseEvent::LeftButton, NoModifier, -1, view.m_hWnd);
  // The plain left double click has no binding by default and is reported as not handled; the
  // middle one below has one.
  EXPECT_FALSE(view.MouseDoubleClickEvent(&twice));
  OvMouseEvent middle(100, 50, OvMouseEvent::MidButton, NoModifier, -1, view.m_hWnd);
  EXPECT_TRUE(view.MouseDoubleClickEvent(&middle));  // shows the entire scene
}

TEST_F(GLViewTest, OnScreenWindowsComeFromTheInstalledFactory) {
  // A stand-in for the toolkit's GL canvas: no native context, so the
  // provider renders off screen for it, at its own size.
  struct Canvas : OvGLNativeWindow {
    // Only the client size is supplied. It matches the size of the view opened below, so the
    // picture must be 64 x 32.
    int ClientWidth() const override { return 64; }
    int ClientHeight() const override { return 32; }
  };
  int asked = 0;
  GLView::SetNativeWindowFactory([&](CWnd&) {
    ++asked;
    return std::make_unique<Canvas>();
  });
  SceneView view;
  Open(view, 64, 32);
  // The factory is shared by all views and refers to a local counter, so it is removed before the
  // checks and before that counter goes.
  GLView::SetNativeWindowFactory(nullptr);
  // One call for one window: the canvas is kept and not asked for again at each paint.
  EXPECT_EQ(asked, 1);
  ASSERT_NE(view.ShownPicture(), nullptr);
  EXPECT_EQ(view.ShownPicture()->width, 64);
  EXPECT_EQ(view.ShownPicture()->Pixel(32, 16), kRed);
}

TEST_F(GLViewTest, FastRotationKeepsTheCameraSpinningOnTheViewsTimer) {
  SceneView view;
  Open(view, 200, 200);
  ManipulatedCameraFrame* frame = view.GetCamera()->GetFrame();
  frame->SetSpinningSensitivity(0.0f);  // every release is fast enough
  OvMouseEvent press(100, 100, OvMouseEvent::LeftButton, NoModifier, -1, view.m_hWnd);
  view.MousePressEvent(&press);
  OvMouseEvent move(120, 100, OvMouseEvent::LeftButton, NoModifier, -1, view.m_hWnd);
  view.MouseMoveEvent(&move);
  view.MouseReleaseEvent(&move);
  ASSERT_TRUE(frame->IsSpinning());
  const Quaternion released = view.GetCamera()->Orientation();
  // The drag left the view invalid. Painting it now makes the later check depend on the spin
  // alone.
  view.SendMessage(WM_PAINT);
  ASSERT_FALSE(view.IsInvalid());
  driver_.AdvanceClock(60000);  // more than any spinning interval
  EXPECT_LT(std::fabs(Quaternion::Dot(released, view.GetCamera()->Orientation())), 0.999999);
  EXPECT_TRUE(view.IsInvalid());  // each step redraws the view
  frame->StopSpinning();
  // A new rotation stops the spinning too.
  frame->SetSpinningSensitivity(1e9f);
  view.MousePressEvent(&press);
  // With a sensitivity of 1e9 no release is fast enough, so the same drag now ends without a spin.
  view.MouseMoveEvent(&move);
  view.MouseReleaseEvent(&move);
  EXPECT_FALSE(frame->IsSpinning());
}

namespace {

// Takes the commands posted to it, as the main frame takes the ribbon's.
class CommandTarget : public CWnd {
public:
  std::function<void()> onCommand;
  BOOL OnCommand(WPARAM, LPARAM) override {
    // The handler is optional, and calling an empty std::function would throw.
    if (onCommand) onCommand();
    return TRUE;
  }
};

// The screen's loop as the toolkit runs it: a picture waiting to be painted
// is painted; else the loop waits for the next timer, fires it and delivers
// what was posted. Runs until done() or no timer is left (then false), at
// most turns rounds.
bool RunScreenLoop(ui::test::Driver& driver, GLView& view, const std::function<bool()>& done, int turns) {
  // The condition is tested before each round and once more after the last, so a result reached in
  // the final round still counts.
  for (int turn = 0; turn < turns; ++turn) {
    if (done()) return true;
    // Painting goes before timers. After it the loop starts over, because the paint itself may
    // have met the condition or made another paint necessary.
    if (view.IsInvalid()) {
      view.SendMessage(WM_PAINT);
      driver.Idle();
      continue;
    }
    std::uint64_t due = 0;
    // With nothing to paint and no timer left nothing more can happen, so waiting for the
    // remaining rounds would be pointless.
    if (!ui::Context::Get().NextDue(due)) return done();
    // A slow paint moves the clock past timers that are due: with due at 1000 and now at 6000 the
    // unsigned difference would wrap to a huge number. Advancing by 0 fires the late timer
    // instead.
    driver.AdvanceClock(due > driver.Now() ? due - driver.Now() : 0);
  }
  return done();
}

}  // namespace

TEST_F(GLViewTest, ASpinSlowerToDrawThanItsPeriodStepsOncePerPictureAndLeavesTimeBetween) {
  SceneView view;
  Open(view, 200, 200);
  // Far more than the time between the two last moves of any flick.
  view.paintCostMs = 5000;
  ManipulatedCameraFrame* frame = view.GetCamera()->GetFrame();
  frame->SetSpinningSensitivity(0.0f);  // every release is fast enough
  std::vector<std::uint64_t> steps;
  // The connection ends with its scope. It is declared after steps, so it is cut before the list
  // it writes to is destroyed.
  boost::signals2::scoped_connection spun = frame->Signals().Spun.connect([&] { steps.push_back(driver_.Now()); });
  driver_.PressMouse(view, CPoint(100, 100));
  // Six moves of 10 pixels end at x = 160, where the button is released, so the speed is that of
  // the last moves.
  for (int move = 1; move <= 6; ++move) driver_.DragMouse(view, CPoint(100 + 10 * move, 100));
  driver_.ReleaseMouse(view, CPoint(160, 100));
  ASSERT_TRUE(frame->IsSpinning());
  // Drops the pictures painted during the drag; only those of the spin are matched with steps.
  view.paintEnds.clear();
  ASSERT_TRUE(RunScreenLoop(driver_, view, [&] { return steps.size() >= 6; }, 200));
  ASSERT_GE(view.paintEnds.size(), 5u);
  for (std::size_t i = 1; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    // One picture between two steps, and after it at least as long as it took.
    std::vector<std::uint64_t> drawn;
    // The interval leaves out the earlier step and includes the later one, so each picture belongs
    // to one pair of steps.
    std::copy_if(view.paintEnds.begin(), view.paintEnds.end(), std::back_inserter(drawn),
                 [&](std::uint64_t end) { return end > steps[i - 1] && end <= steps[i]; });
    ASSERT_EQ(drawn.size(), 1u);
    // If a step comes at 1000, its picture ends at 6000 and the next step may not come before
    // 11000. The pause leaves room for the user's input.
    EXPECT_GE(steps[i], drawn[0] + view.paintCostMs);
  }
  // A view that is not drawn does not spin on unseen.
  const std::size_t before = steps.size();
  // The loop ended right after a step, whose picture is still waiting to be painted. A full minute
  // on the clock must not bring another step until that is done.
  driver_.AdvanceClock(60000);
  EXPECT_EQ(steps.size(), before + (view.IsInvalid() ? 0 : 1));
  EXPECT_TRUE(frame->IsSpinning());
  view.SendMessage(WM_PAINT);
  driver_.Idle();
  driver_.AdvanceClock(view.paintCostMs);
  EXPECT_GT(steps.size(), before);  // drawn again, it spins on
  frame->StopSpinning();
}

TEST_F(GLViewTest, WhatTheUserDoesElsewhereRunsBeforeTheNextStepOfASlowSpinAndStopsIt) {
  enum class Act { PostedCommand, KeyElsewhere, ClickElsewhere };
  // Each act is tried with a view, a window and a spin of its own, since each one ends the spin.
  for (const Act act : {Act::PostedCommand, Act::KeyElsewhere, Act::ClickElsewhere}) {
    SCOPED_TRACE("act " + std::to_string(int(act)));
    SceneView view;
    Open(view, 200, 200);
    view.paintCostMs = 5000;
    CommandTarget other;
    ASSERT_TRUE(other.CreateEx(0, "", "", WS_CHILD, CRect(0, 0, 50, 50), nullptr, 2));
    ManipulatedCameraFrame* frame = view.GetCamera()->GetFrame();
    frame->SetSpinningSensitivity(0.0f);
    // -1 means "not yet": the loop below waits for stepsAtCommand to reach 0 or more.
    int steps = 0, stepsAtAct = -1, stepsAtCommand = -1;
    bool spinningAtCommand = true;
    // Both values are taken inside the command, because later the spin might have stopped for
    // another reason.
    other.onCommand = [&] {
      stepsAtCommand = steps;
      spinningAtCommand = frame->IsSpinning();
    };
    boost::signals2::scoped_connection spun = frame->Signals().Spun.connect([&] {
      ++steps;
      // The command is posted from a step, as a click on the ribbon that
      // the toolkit hands on while the plot turns.
      if (steps == 2 && act == Act::PostedCommand) {
        stepsAtAct = steps;
        // Posted, not sent: the command waits in the queue while the step finishes, and the loop
        // has to deliver it before the next timer.
        other.PostMessage(WM_COMMAND, 40123, 0);
      }
    });
    driver_.PressMouse(view, CPoint(100, 100));
    for (int move = 1; move <= 6; ++move) driver_.DragMouse(view, CPoint(100 + 10 * move, 100));
    driver_.ReleaseMouse(view, CPoint(160, 100));
    ASSERT_TRUE(frame->IsSpinning());
    if (act == Act::PostedCommand) {
      ASSERT_TRUE(RunScreenLoop(driver_, view, [&] { return stepsAtCommand >= 0; }, 200))
          << "the command posted while the plot spins did not run; steps: " << steps;
      // Equal counts mean that the command did not have to wait for a further step.
      EXPECT_EQ(stepsAtCommand, stepsAtAct);  // before the next step
      EXPECT_FALSE(spinningAtCommand);
    } else {
      // Two steps first, so that the input meets a spin that is really running and not one just
      // released.
      ASSERT_TRUE(RunScreenLoop(driver_, view, [&] { return steps >= 2; }, 200));
      stepsAtAct = steps;
      if (act == Act::KeyElsewhere) driver_.KeyDown(other, 'A');
      else driver_.PressMouse(other, CPoint(10, 10)), driver_.ReleaseMouse(other, CPoint(10, 10));
      EXPECT_FALSE(frame->IsSpinning());
    }
    // The condition is never true, so this runs 20 rounds or until no timer is left. The result is
    // of no interest; the rounds only give a surviving spin the chance to step.
    RunScreenLoop(driver_, view, [] { return false; }, 20);
    driver_.AdvanceClock(60000);
    EXPECT_FALSE(frame->IsSpinning());
    EXPECT_EQ(steps, stepsAtAct);  // no step after it
  }
}

TEST_F(GLViewTest, PathsMadeFromTheKeyboardRedrawTheViewWhileTheyPlay) {
  SceneView view;
  Open(view, 200, 200);
  Camera* camera = view.GetCamera();
  camera->AddKeyFrameToPath(1);  // a path that existed before
  // Alt with a path key adds the current camera position to that path, and F1 + 1 is the key of
  // path 2.
  OvKeyEvent altF2(AltModifier, Key::F1 + 1);
  EXPECT_TRUE(view.KeyPressEvent(&altF2));
  KeyFrameInterpolator* path2 = camera->GetKeyFrameInterpolator(2);
  ASSERT_NE(path2, nullptr);
  EXPECT_EQ(path2->NumberOfKeyFrames(), 1);
  EXPECT_EQ(view.PreviousPathIndex(), 2);
  // Both paths redraw the view, not only the last one connected.
  for (int index : {1, 2}) {
    // Each path starts from a painted view, so the flag set by the first cannot pass for the
    // second.
    view.SendMessage(WM_PAINT);
    ASSERT_FALSE(view.IsInvalid());
    // The signal is sent by hand, which checks the connection without a timer or a real path to
    // play.
    camera->GetKeyFrameInterpolator(index)->Signals().Interpolated();
    EXPECT_TRUE(view.IsInvalid()) << index;
  }
}

TEST_F(GLViewTest, TextIsDrawnInWindowPixelsFromTheTopLeft) {
  SceneView view;
  Open(view, 400, 250);
  view.label = "Hello";
  // Draws at once; the picture from opening the view was made before the label was set.
  view.UpdateWindowGL();
  const OvGLDib* shown = view.ShownPicture();
  ASSERT_NE(shown, nullptr);
  int top = 1000, bottom = -1, left = 1000;
  for (int y = 0; y < shown->height; ++y)
    for (int x = 0; x < shown->width; ++x) {
      // Rows of the picture count from the bottom, so the flip makes y count from the top as the
      // label's position does.
      const std::uint32_t c = shown->Pixel(x, shown->height - 1 - y);
      // All three channels must be dark, which leaves out the white background and the red square.
      if (((c >> 16) & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100 && (c & 0xFF) < 100) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
      }
    }
  ASSERT_GE(bottom, 0) << "no text drawn";
  EXPECT_GE(left, 10);
  EXPECT_LT(left, 14);
  // "Hello" has no letters below the baseline, so nothing may reach more than a pixel beyond y =
  // 30.
  EXPECT_LE(bottom, 31);  // on the baseline at y 30
  EXPECT_GT(top, 10);     // a 10-point line
}

TEST_F(GLViewTest, GridIsDrawnAfterTheSceneAndTheAxisSwitchOnlySignals) {
  SceneView view;
  Open(view, 200, 200);
  auto marked = [&] {
    // The picture is asked for on each call, as a redraw may have replaced the earlier one.
    const OvGLDib* shown = view.ShownPicture();
    int n = 0;
    for (int y = 0; y < shown->height; ++y)
      for (int x = 0; x < 20; ++x) n += shown->Pixel(x, y) != 0xFFFFFFu;  // a strip left of the square
    return n;
  };
  EXPECT_EQ(marked(), 0);
  int axisSignals = 0;
  view.Signals().AxisIsDrawnChanged.connect([&](bool) { ++axisSignals; });
  view.SetAxisIsDrawn(true);
  // The switch tells its listeners once, for code elsewhere that draws the axis.
  EXPECT_EQ(axisSignals, 1);
  EXPECT_EQ(marked(), 0);  // the view draws no axis of its own
  view.SetGridIsDrawn(true);
  // Counted straight after the switch with no paint message between, so switching the grid on must
  // redraw at once.
  EXPECT_GT(marked(), 0);
}
