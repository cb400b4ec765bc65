// GDI+ over Cairo: drawings saved through the encoders and checked with
// ImageMagick, pixels at hand-computed places, transforms, bitmaps.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/gdiplus/Gdiplus.h"
#include "platform/testing/ToolOutput.h"
#include "platform/window/CDC.h"
#include "platform/window/Clipboard.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;
using namespace Gdiplus;

// Widens byte by byte without decoding UTF-8, which suits the ASCII paths built in these tests.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The result points into codecs, so the caller must keep that vector alive and unchanged while
// using it. Gives nullptr when a query fails or no encoder has the type.
const CLSID* EncoderFor(const wchar_t* mime, std::vector<ImageCodecInfo>& codecs) {
  UINT count = 0, size = 0;
  // The first call tells how many entries there are, so that the vector can be sized before the
  // second one fills it.
  if (GetImageEncodersSize(&count, &size) != Ok) return nullptr;
  codecs.resize(count);
  if (GetImageEncoders(count, size, codecs.data()) != Ok) return nullptr;
  for (const ImageCodecInfo& c : codecs)
    if (std::wcscmp(c.MimeType, mime) == 0) return &c.Clsid;
  return nullptr;
}

// Gives each test its own temporary folder and one start-up token.
class GdiplusTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/ozgdipXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_folder = pattern;
    GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&m_token, &input, nullptr), Ok);
  }
  void TearDown() override {
    GdiplusShutdown(m_token);
    std::error_code ignored;
    // The error_code overload reports a failed removal there instead of throwing out of TearDown.
    fs::remove_all(m_folder, ignored);
  }
  fs::path m_folder;
  // Stays 0 if SetUp stops early. GoogleTest still runs TearDown then, and GdiplusShutdown ignores
  // a 0.
  ULONG_PTR m_token = 0;
};

// 120 x 80: a red rectangle (10, 10)-(50, 40), an anti-aliased blue line
// from (60, 10) to (110, 60), and a black-to-white gradient across
// (0, 60)-(120, 80).
void DrawScene(Bitmap& bitmap) {
  // Destroyed on return, so drawing has ended before the caller reads or saves the bitmap.
  Graphics g(&bitmap);
  g.Clear(Color(255, 255, 255));
  SolidBrush red(Color(255, 0, 0));
  // The last two arguments are width and height: columns 10 to 49 and rows 10 to 39 turn red.
  g.FillRectangle(&red, 10.0f, 10.0f, 40.0f, 30.0f);
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  Pen blue(Color(0, 0, 255), 3.0f);
  g.DrawLine(&blue, 60.0f, 10.0f, 110.0f, 60.0f);
  // Both points have y = 0, so the colour changes along x alone and the strip at y = 60 gets the
  // same ramp.
  LinearGradientBrush gradient(PointF(0, 0), PointF(120, 0), Color(0, 0, 0), Color(255, 255, 255));
  g.FillRectangle(&gradient, 0.0f, 60.0f, 120.0f, 20.0f);
}

// An outside program reads the files back, so a mistake shared by this library's encoder and
// decoder cannot hide.
TEST_F(GdiplusTest, DrawingSavedAsJpegAndPngReadsBackInImageMagick) {
  if (!OzHaveTool("identify") || !OzHaveTool("convert")) GTEST_SKIP() << "imagemagick is not installed";
  Bitmap bitmap(120, 80, PixelFormat32bppARGB);
  ASSERT_EQ(bitmap.GetLastStatus(), Ok);
  DrawScene(bitmap);
  std::vector<ImageCodecInfo> codecs;
  const CLSID* jpeg = EncoderFor(L"image/jpeg", codecs);
  ASSERT_NE(jpeg, nullptr);
  EncoderParameters parameters;
  ULONG quality = 75;
  parameters.Count = 1;
  // The parameter holds the address of quality, which must stay alive until Save returns.
  parameters.Parameter[0] = {EncoderQuality, 1, EncoderParameterValueTypeLong, &quality};
  const std::string jpegPath = (m_folder / "scene.jpg").string();
  ASSERT_EQ(bitmap.Save(Wide(jpegPath).c_str(), jpeg, &parameters), Ok);
  const std::string jpegInfo = OzToolOutput("identify -verbose '" + jpegPath + "'");
  EXPECT_NE(jpegInfo.find("Geometry: 120x80+0+0"), std::string::npos) << jpegInfo;
  EXPECT_NE(jpegInfo.find("Quality: 75"), std::string::npos) << jpegInfo;
  EXPECT_NE(jpegInfo.find("Format: JPEG"), std::string::npos);

  // Refills the same vector; the jpeg pointer into it is no longer needed.
  const CLSID* png = EncoderFor(L"image/png", codecs);
  ASSERT_NE(png, nullptr);
  const std::string pngPath = (m_folder / "scene.png").string();
  ASSERT_EQ(bitmap.Save(Wide(pngPath).c_str(), png), Ok);
  const std::string pngInfo = OzToolOutput("identify -verbose '" + pngPath + "'");
  EXPECT_NE(pngInfo.find("Geometry: 120x80+0+0"), std::string::npos) << pngInfo;
  EXPECT_NE(pngInfo.find("Format: PNG"), std::string::npos);

  // Crops the PNG to one pixel and returns its channels as text such as "255,0,0". The PNG is used
  // because it is lossless, so exact comparisons hold.
  auto pixel = [&](int x, int y) {
    return OzToolOutput("convert '" + pngPath + "' -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' -crop 1x1+" +
                   std::to_string(x) + "+" + std::to_string(y) + " info:");
  };
  // Inside and outside the rectangle.
  EXPECT_EQ(pixel(30, 25), "255,0,0");
  // This and the next check take the first and last red pixels: 10 + 40 = 50 is already outside.
  EXPECT_EQ(pixel(10, 10), "255,0,0");
  EXPECT_EQ(pixel(49, 39), "255,0,0");
  EXPECT_EQ(pixel(50, 25), "255,255,255");
  EXPECT_EQ(pixel(5, 5), "255,255,255");
  // On the line's middle (85, 35) it is blue; next to it the edge is
  // blended (anti-aliasing), neither white nor full blue.
  EXPECT_EQ(pixel(85, 35), "0,0,255");
  // This pixel's centre is 3 / sqrt(2), about 2.12, from the line's middle. The pen reaches 1.5
  // and the pixel's nearest corner is about 1.41 away, so a small part of it is covered.
  const std::string edge = pixel(86, 33);
  EXPECT_NE(edge, "0,0,255");
  EXPECT_NE(edge, "255,255,255");
  // The gradient's value at pixel x is 255 * (x + 0.5) / 120, give or take
  // one step.
  for (int x : {0, 30, 60, 119}) {
    // The half takes the value at the pixel's centre: x = 30 gives 255 * 30.5 / 120 = 64.8, cut to
    // 64.
    const int expected = static_cast<int>(255.0 * (x + 0.5) / 120);
    const std::string got = pixel(x, 70);
    // atoi stops at the first comma, so this is the red channel, which is enough for a grey ramp.
    const int value = std::atoi(got.c_str());
    EXPECT_NEAR(value, expected, 1) << x << ": " << got;
  }
}

TEST_F(GdiplusTest, QualityParameterIsChecked) {
  Bitmap bitmap(8, 8);
  std::vector<ImageCodecInfo> codecs;
  const CLSID* jpeg = EncoderFor(L"image/jpeg", codecs);
  ASSERT_NE(jpeg, nullptr);
  EncoderParameters parameters;
  // One above the top of the 0 to 100 quality scale.
  ULONG quality = 101;
  parameters.Count = 1;
  parameters.Parameter[0] = {EncoderQuality, 1, EncoderParameterValueTypeLong, &quality};
  const std::string path = (m_folder / "bad.jpg").string();
  EXPECT_EQ(bitmap.Save(Wide(path).c_str(), jpeg, &parameters), InvalidParameter);
  // The refusal must come before the file is created, or an empty file would be left behind.
  EXPECT_FALSE(fs::exists(path));
  // A well-formed identifier that belongs to no encoder. The test requires a failure but leaves
  // open which status it is.
  const CLSID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_NE(bitmap.Save(Wide(path).c_str(), &unknown), Ok);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(GdiplusTest, PicturesRoundTripThroughEveryEncoder) {
  Bitmap bitmap(120, 80);
  DrawScene(bitmap);
  std::vector<ImageCodecInfo> codecs;
  for (const wchar_t* mime : {L"image/bmp", L"image/png", L"image/jpeg"}) {
    const CLSID* encoder = EncoderFor(mime, codecs);
    ASSERT_NE(encoder, nullptr);
    // mime[6] is the first letter after "image/", so b, p and j tell the three types apart.
    const std::wstring path = Wide((m_folder / "round").string()) + (mime[6] == 'b' ? L".bmp" : mime[6] == 'p' ? L".png" : L".jpg");
    ASSERT_EQ(bitmap.Save(path.c_str(), encoder), Ok);
    Bitmap back(path.c_str());
    ASSERT_EQ(back.GetLastStatus(), Ok);
    EXPECT_EQ(back.GetWidth(), 120u);
    EXPECT_EQ(back.GetHeight(), 80u);
    Color c;
    // The 16 x 16 block around this pixel, 16 to 31 each way, lies wholly inside the red
    // rectangle, so JPEG loss from the rectangle's edges stays out of it.
    ASSERT_EQ(back.GetPixel(30, 25, &c), Ok);
    // JPEG is lossy and may shift the colour a little; BMP and PNG must return it exactly.
    const int tolerance = mime[6] == 'j' ? 8 : 0;
    EXPECT_NEAR(c.GetR(), 255, tolerance);
    EXPECT_NEAR(c.GetG(), 0, tolerance);
    EXPECT_NEAR(c.GetB(), 0, tolerance);
  }
  Bitmap missing(Wide((m_folder / "none.png").string()).c_str());
  EXPECT_EQ(missing.GetLastStatus(), FileNotFound);
  // Begins with the BMP signature, so a look at the first two bytes would accept it and the rest
  // has to be examined.
  const char junk[] = "BM\x10\x00\x00\x00 not really a bitmap";
  // Even for bad data an object is returned, and its status carries the error. sizeof counts the
  // closing zero byte too.
  std::unique_ptr<Bitmap> bad(Bitmap::FromMemory(junk, sizeof junk));
  EXPECT_EQ(bad->GetLastStatus(), UnknownImageFormat);
}

TEST_F(GdiplusTest, TransformsContainersAndClipPlaceTheDrawing) {
  Bitmap bitmap(100, 100);
  {
    // The block ends g before the pixels are read below.
    Graphics g(&bitmap);
    g.Clear(Color(255, 255, 255));
    SolidBrush green(Color(0, 255, 0));
    const GraphicsContainer c = g.BeginContainer();
    g.TranslateTransform(50, 50);
    g.ScaleTransform(2, 2);
    g.FillRectangle(&green, 0.0f, 0.0f, 10.0f, 10.0f);  // lands on (50, 50)-(70, 70)
    Matrix m;
    g.GetTransform(&m);
    // The scale was prepended, so it leaves the offset alone; appended, it would have doubled it
    // to 100.
    EXPECT_FLOAT_EQ(m.OffsetX(), 50);
    g.EndContainer(c);
    // EndContainer must bring back the transform in force at BeginContainer, here the identity.
    g.GetTransform(&m);
    EXPECT_TRUE(m.IsIdentity());
    g.SetClip(RectF(0, 0, 10, 100));
    SolidBrush black(Color(0, 0, 0));
    g.FillRectangle(&black, 0.0f, 0.0f, 40.0f, 10.0f);  // only x < 10 shows
    g.ResetClip();
    g.RotateTransform(90);  // (x, y) -> (-y, x)
    g.TranslateTransform(0, -100, MatrixOrderAppend);
  }
  Color c;
  // The four samples sit on both sides of two edges: (60, 60) and (49, 60) for the green square
  // that starts at x = 50, (5, 5) and (15, 5) for the clip that ends at x = 10.
  bitmap.GetPixel(60, 60, &c);
  EXPECT_EQ(c.GetValue(), 0xFF00FF00u);
  bitmap.GetPixel(49, 60, &c);
  EXPECT_EQ(c.GetValue(), 0xFFFFFFFFu);
  bitmap.GetPixel(5, 5, &c);
  EXPECT_EQ(c.GetValue(), 0xFF000000u);
  bitmap.GetPixel(15, 5, &c);
  EXPECT_EQ(c.GetValue(), 0xFFFFFFFFu);
}

TEST_F(GdiplusTest, LockBitsRotateFlipAndGdiBitmaps) {
  // Three pixels take 9 bytes, which is not a multiple of 4, so each row needs padding and a wrong
  // stride would show.
  Bitmap bitmap(3, 2, PixelFormat24bppRGB);
  bitmap.SetPixel(0, 0, Color(255, 10, 20, 30));
  // Opposite corners get different colours, so that the later turn and flip can be followed.
  bitmap.SetPixel(2, 1, Color(255, 200, 100, 50));
  BitmapData data;
  const Rect all(0, 0, 3, 2);
  ASSERT_EQ(bitmap.LockBits(&all, ImageLockModeRead | ImageLockModeWrite, PixelFormat24bppRGB, &data), Ok);
  EXPECT_EQ(data.Stride, 12);  // 3 pixels of 3 bytes, rounded up to 4
  auto* bytes = static_cast<BYTE*>(data.Scan0);
  EXPECT_EQ(bytes[0], 30);  // B, G, R
  EXPECT_EQ(bytes[2], 10);
  // Row 1 starts at 12, pixel 2 is 6 bytes further, and red is the third byte of a pixel.
  EXPECT_EQ(bytes[12 + 6 + 2], 200);
  bytes[3] = 255;  // pixel (1, 0) becomes blue
  // A second lock is refused while the first one is held.
  EXPECT_EQ(bitmap.LockBits(&all, ImageLockModeRead, PixelFormat24bppRGB, &data), WrongState);
  ASSERT_EQ(bitmap.UnlockBits(&data), Ok);
  Color c;
  bitmap.GetPixel(1, 0, &c);
  // The write through Scan0 has reached the bitmap after UnlockBits. Alpha reads as 255 because
  // this format stores none.
  EXPECT_EQ(c.GetValue(), 0xFF0000FFu);
  // Starts on the last pixel but runs to (4, 3), past the 3 x 2 picture; a partial overlap is
  // refused, not trimmed.
  const Rect outside(2, 1, 2, 2);
  EXPECT_EQ(bitmap.LockBits(&outside, ImageLockModeRead, PixelFormat24bppRGB, &data), InvalidParameter);

  // A quarter turn clockwise: (x, y) of the old picture goes to (h-1-y, x).
  ASSERT_EQ(bitmap.RotateFlip(Rotate90FlipNone), Ok);
  EXPECT_EQ(bitmap.GetWidth(), 2u);
  EXPECT_EQ(bitmap.GetHeight(), 3u);
  // With h = 2 the old (0, 0) goes to (1, 0), and below the old (2, 1) goes to (0, 2).
  bitmap.GetPixel(1, 0, &c);
  EXPECT_EQ(c.GetValue(), Color(255, 10, 20, 30).GetValue());
  bitmap.GetPixel(0, 2, &c);
  EXPECT_EQ(c.GetValue(), Color(255, 200, 100, 50).GetValue());
  // Mirrors the new width of 2, so the pixel at (1, 0) moves to (0, 0).
  ASSERT_EQ(bitmap.RotateFlip(RotateNoneFlipX), Ok);
  bitmap.GetPixel(0, 0, &c);
  EXPECT_EQ(c.GetValue(), Color(255, 10, 20, 30).GetValue());

  ui::test::Driver driver;
  HBITMAP handle = nullptr;
  ASSERT_EQ(bitmap.GetHBITMAP(Color(255, 255, 255), &handle), Ok);
  std::unique_ptr<Bitmap> back(Bitmap::FromHBITMAP(handle, nullptr));
  ASSERT_EQ(back->GetLastStatus(), Ok);
  back->GetPixel(0, 0, &c);
  EXPECT_EQ(c.GetValue(), Color(255, 10, 20, 30).GetValue());
  // The handle from GetHBITMAP belongs to the caller, and wrapping it with FromHBITMAP does not
  // change that.
  DeleteObject(handle);
}

TEST_F(GdiplusTest, StringsAreDrawnAndMeasuredAtTheTargetResolution) {
  Bitmap bitmap(200, 60);
  Graphics g(&bitmap);
  g.Clear(Color(255, 255, 255));
  const FontFamily family(L"Arial");
  // Arial is replaced by Liberation Sans, so the measurements below are those of that font.
  EXPECT_EQ(family.Name(), "Liberation Sans");
  const Font font(&family, 18.0f, FontStyleBold, UnitPixel);
  RectF box;
  // A length of -1 means that the string runs to its terminating zero.
  ASSERT_EQ(g.MeasureString(L"Xj", -1, &font, PointF(0, 0), &box), Ok);
  // The box covers a whole line, ascent and descent, so it is taller than the 18-pixel font size.
  EXPECT_GT(box.Height, 18.0f);
  EXPECT_LT(box.Height, 26.0f);
  SolidBrush black(Color(0, 0, 0));
  ASSERT_EQ(g.DrawString(L"Hello", -1, &font, PointF(10, 10), &black), Ok);
  // g is still alive, so pending drawing is flushed before the pixels are read.
  g.Flush();
  int dark = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      Color c;
      bitmap.GetPixel(x, y, &c);
      // Counts pixels darker than half, which leaves out faint anti-aliased fringes that may stray
      // past the bounds.
      if (c.GetR() < 128) {
        ++dark;
        EXPECT_GE(x, 10);
        EXPECT_GE(y, 10);
        EXPECT_LT(y, 10 + 26);
      }
    }
  // Without this an empty drawing would pass, since the bounds above are tested on dark pixels
  // alone.
  EXPECT_GT(dark, 50);
  // Points at 96 per inch: 12 points are 16 pixels.
  const Font points(&family, 12.0f);
  // A point is 1/72 inch: 12 * 96 / 72 = 16.
  EXPECT_DOUBLE_EQ(points.PixelSize(96), 16.0);
  // The cast selects the constructor that takes a family; Font can also be made from a name, which
  // a bare nullptr could match too.
  const Font none(static_cast<const FontFamily*>(nullptr), 12.0f);
  EXPECT_EQ(g.DrawString(L"x", -1, &none, PointF(0, 0), &black), InvalidParameter);
}

TEST_F(GdiplusTest, MetafilesAreRecordedAsSvg) {
  if (!OzHaveTool("rsvg-convert")) GTEST_SKIP() << "librsvg2-bin is not installed";
  const fs::path svg = m_folder / "plot.svg";
  {
    // Declared before g, so it is destroyed after it; the file is looked for once both are gone.
    Metafile metafile(Wide(svg.string()).c_str(), nullptr, RectF(0, 0, 40, 30), MetafileFrameUnitPixel);
    ASSERT_EQ(metafile.GetLastStatus(), Ok);
    Graphics g(&metafile);
    SolidBrush red(Color(255, 0, 0));
    g.FillRectangle(&red, 0.0f, 0.0f, 20.0f, 30.0f);
  }
  ASSERT_TRUE(fs::exists(svg));
  const std::string png = (m_folder / "plot.png").string();
  ASSERT_EQ(std::system(("rsvg-convert -o '" + png + "' '" + svg.string() + "'").c_str()), 0);
  Bitmap rendered(Wide(png).c_str());
  ASSERT_EQ(rendered.GetLastStatus(), Ok);
  EXPECT_EQ(rendered.GetWidth(), 40u);
  Color c;
  // The fill covers the left half, x below 20. The point at x = 30 was not drawn on and must stay
  // transparent, not white.
  rendered.GetPixel(10, 15, &c);
  EXPECT_EQ(c.GetValue(), 0xFFFF0000u);
  rendered.GetPixel(30, 15, &c);
  EXPECT_EQ(c.GetA(), 0);
}

// A ".emf" name gives a real enhanced metafile that other programs read:
// lines, fills and texts, also turned by the world transform.
TEST_F(GdiplusTest, EmfMetafilesHoldTheDrawingAsPlainEmfRecords) {
  // The upper-case ending checks that the format is chosen without regard to case.
  const std::string emf = (m_folder / "Plot.EMF").string();
  {
    Metafile metafile(Wide(emf).c_str(), nullptr, RectF(0, 0, 200, 100), MetafileFrameUnitPixel);
    ASSERT_EQ(metafile.GetLastStatus(), Ok);
    {
      // The inner block ends g before Finish is called, so the recording is complete by then.
      Graphics g(&metafile);
      g.Clear(Color(255, 255, 255));
      SolidBrush red(Color(255, 0, 0));
      g.FillRectangle(&red, 10.0f, 10.0f, 50.0f, 30.0f);
      HatchBrush grid(HatchStyleSmallGrid, Color(0, 0, 255), Color(255, 255, 255));
      g.FillEllipse(&grid, 100.0f, 10.0f, 40.0f, 40.0f);
      Pen pen(Color(0, 128, 0), 2);
      pen.SetDashStyle(DashStyleDot);
      g.DrawLine(&pen, 0.0f, 90.0f, 200.0f, 90.0f);
      Font font(L"Arial", 10);
      SolidBrush black(Color(0, 0, 0));
      g.DrawString(L"Axis 0.5", -1, &font, PointF(20, 50), &black);
      g.TranslateTransform(150, 80);
      // With y pointing down, -90 degrees sends the text's direction from (1, 0) to (0, -1), so it
      // runs upwards from (150, 80).
      g.RotateTransform(-90);
      g.DrawString(L"Turned", -1, &font, PointF(0, 0), &black);
    }
    EXPECT_EQ(metafile.Finish(), Ok);
  }
  std::FILE* f = std::fopen(emf.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // 48 bytes reach past the signature, which an EMF header keeps at offset 40. The record type is
  // little-endian, so its value 1 is in the first byte.
  unsigned char header[48] = {};
  const std::size_t got = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  ASSERT_EQ(got, sizeof header);
  EXPECT_EQ(header[0], 1);  // EMR_HEADER
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(header) + 40, 4), " EMF");
  // The name must select one format: no SVG may appear beside the EMF.
  EXPECT_FALSE(fs::exists(m_folder / "Plot.svg"));
  // Placed after the header checks, so those run even where the converter is not installed.
  if (!OzHaveTool("emf2svg-conv")) GTEST_SKIP() << "emf2svg is not installed";
  const std::string svg = (m_folder / "plot-from-emf.svg").string();
  ASSERT_EQ(std::system(("emf2svg-conv -i '" + emf + "' -o '" + svg + "'").c_str()), 0);
  const std::string text = OzToolOutput("cat '" + svg + "'");
  EXPECT_NE(text.find("Axis 0.5"), std::string::npos);
  EXPECT_NE(text.find("Turned"), std::string::npos);
  EXPECT_NE(text.find("#FF0000"), std::string::npos);
}

TEST_F(GdiplusTest, AnEmfThatCannotBeWrittenSaysSo) {
  // The parent folder does not exist, so the file cannot be opened. Both the constructor's status
  // and Finish must report it.
  const std::string emf = (m_folder / "no-such-folder" / "plot.emf").string();
  Metafile metafile(Wide(emf).c_str(), nullptr, RectF(0, 0, 20, 20), MetafileFrameUnitPixel);
  EXPECT_NE(metafile.GetLastStatus(), Ok);
  EXPECT_NE(metafile.Finish(), Ok);
  EXPECT_FALSE(fs::exists(emf));
}

TEST_F(GdiplusTest, MetafileInMemoryGoesOnTheClipboardAsSvg) {
  ui::test::Driver driver;
  // Has no file name, so the drawing is kept in memory until a handle is asked for.
  Metafile metafile(nullptr, RectF(0, 0, 30, 20), MetafileFrameUnitPixel);
  {
    Graphics g(&metafile);
    SolidBrush blue(Color(0, 0, 255));
    g.FillRectangle(&blue, 0.0f, 0.0f, 10.0f, 10.0f);
  }
  HENHMETAFILE handle = metafile.GetHENHMETAFILE();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(metafile.GetHENHMETAFILE(), nullptr);  // spent
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  // On success the clipboard takes over the handle, so the test does not delete it.
  ASSERT_EQ(SetClipboardData(CF_ENHMETAFILE, handle), handle);
  HANDLE back = GetClipboardData(CF_ENHMETAFILE);
  ASSERT_NE(back, nullptr);
  // The length comes from GlobalSize, not from a terminating zero, and the text is copied before
  // the block is unlocked.
  const std::string svg(static_cast<const char*>(GlobalLock(back)), GlobalSize(back));
  GlobalUnlock(back);
  CloseClipboard();
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("width=\"30px\""), std::string::npos) << svg.substr(0, 300);
  HENHMETAFILE own = nullptr;
  {
    Metafile other(nullptr);
    // The handle is used after its metafile is gone, which shows that it belongs to the caller,
    // who must delete it.
    own = other.GetHENHMETAFILE();
  }
  EXPECT_TRUE(DeleteEnhMetaFile(own));
}

TEST_F(GdiplusTest, GraphicsOnADeviceContextLeavesItsStateAlone) {
  ui::test::Driver driver;
  CBitmap target;
  ASSERT_TRUE(target.CreateBitmap(50, 50, 1, 32, nullptr));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&target);
  // A nonzero origin shows whether Graphics adds its own transform to the context's: 5 + 10 = 15.
  dc.SetViewportOrg(5, 5);
  {
    Graphics g(dc.GetSafeHdc());
    ASSERT_EQ(g.GetLastStatus(), Ok);
    g.TranslateTransform(10, 10);
    SolidBrush white(Color(255, 255, 255));
    g.FillRectangle(&white, 0.0f, 0.0f, 5.0f, 5.0f);  // device (15, 15)-(20, 20)
  }
  // Logical (12, 12) is device (17, 17), inside the square.
  EXPECT_EQ(dc.GetPixel(12, 12), RGB(255, 255, 255));
  // Logical (8, 8) is device (13, 13), just before the square, and (0, 0) is device (5, 5).
  EXPECT_EQ(dc.GetPixel(8, 8), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 0));
  dc.FillSolidRect(0, 0, 1, 1, RGB(1, 2, 3));  // the context's own origin still holds
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(1, 2, 3));
  // The one token is the fixture's: Graphics takes none of its own, and tests run earlier in this
  // process have returned theirs.
  EXPECT_EQ(GdiplusStartedCount(), 1);
}

// The members the GDI+ 2D plot view calls: the hatch tiles (their share of
// foreground), the clip query, the device context of a graphics, a font's
// family and a bitmap made for a graphics.
TEST_F(GdiplusTest, HatchTilesClipsDeviceContextsAndFamilies) {
  // on is the number of foreground pixels among the 64 of an 8 x 8 tile, so 50 percent is 32. The
  // straight cross has 8 + 8 - 1 = 15 because its lines share a pixel; the diagonals share none
  // and give 16. The last entry casts a number with no pattern here and expects an empty tile.
  const struct {
    HatchStyle style;
    int on;
  } tiles[] = {{HatchStyleHorizontal, 8},       {HatchStyleVertical, 8},           {HatchStyleForwardDiagonal, 8},
               {HatchStyleBackwardDiagonal, 8}, {HatchStyleCross, 15},             {HatchStyleDiagonalCross, 16},
               {HatchStyle05Percent, 2},        {HatchStyle25Percent, 16},         {HatchStyle50Percent, 32},
               {HatchStyle75Percent, 48},       {HatchStyleLightDownwardDiagonal, 16}, {HatchStyleLightUpwardDiagonal, 16},
               {HatchStyleWideUpwardDiagonal, 24}, {HatchStyleNarrowVertical, 32}, {HatchStyleNarrowHorizontal, 32},
               {HatchStyleSmallGrid, 28},       {static_cast<HatchStyle>(7), 0}};
  for (const auto& t : tiles) {
    // One byte for each row and one bit for each pixel; counting the bits makes the check
    // independent of where the pattern starts.
    BYTE rows[8];
    HatchPattern(t.style, rows);
    int on = 0;
    for (BYTE r : rows)
      for (int b = 0; b < 8; ++b) on += (r >> b) & 1;
    EXPECT_EQ(on, t.on) << t.style;
  }
  HatchBrush brush(HatchStyleSmallGrid, Color(1, 2, 3), Color(4, 5, 6));
  Color fore, back;
  brush.GetForegroundColor(&fore);
  brush.GetBackgroundColor(&back);
  EXPECT_EQ(fore.GetValue(), Color(1, 2, 3).GetValue());
  EXPECT_EQ(back.GetValue(), Color(4, 5, 6).GetValue());

  Bitmap bitmap(20, 10, PixelFormat32bppARGB);
  Graphics g(&bitmap);
  EXPECT_FALSE(g.IsClipEmpty());
  // An empty clip rectangle shuts out all drawing, which must be told apart from having no clip at
  // all.
  g.SetClip(RectF(0, 0, 0, 0));
  EXPECT_TRUE(g.IsClipEmpty());
  g.ResetClip();
  EXPECT_FALSE(g.IsClipEmpty());
  EXPECT_EQ(g.GetHDC(), nullptr);  // a bitmap has no device context
  EXPECT_EQ(g.Flush(FlushIntentionFlush), Ok);
  // Made for g without naming a format, it must come out as 32-bit ARGB.
  Bitmap made(7, 5, &g);
  EXPECT_EQ(made.GetWidth(), 7u);
  EXPECT_EQ(made.GetPixelFormat(), PixelFormat32bppARGB);

  ui::test::Driver driver;
  CBitmap target;
  ASSERT_TRUE(target.CreateBitmap(10, 10, 1, 32, nullptr));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&target);
  Graphics onDc(dc.GetSafeHdc());
  // The graphics must hand back the very context it was made on, not a copy.
  EXPECT_EQ(onDc.GetHDC(), dc.GetSafeHdc());

  Font font(L"Arial", 12, FontStyleBold);
  FontFamily family;
  ASSERT_EQ(font.GetFamily(&family), Ok);
  // 32 characters is LF_FACESIZE, the Windows limit for a face name with its terminating zero.
  WCHAR name[32];
  family.GetFamilyName(name);
  EXPECT_EQ(WideToUtf8(name), "Liberation Sans");
}

}  // namespace
