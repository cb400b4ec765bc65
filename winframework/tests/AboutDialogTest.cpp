/*
 * Opens the about box and the maker's box under a headless driver and checks their texts, colours
 * and painted pixels. A test builds the driver, calls App(), hands the driver a script for a
 * dialog template and then calls DoModal, which runs the script while the box is open. The two
 * picture tests first register a PNG made with cairo as a bitmap resource, so they know which
 * colour to expect. They paint the open window into a cairo surface and read single pixels back
 * from it.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <regex>
#include <string>

#include "platform/win/ModuleResources.h"
#include "platform/window/CDC.h"
#include "platform/window/headless/Driver.h"
#include "winframework/about/AboutDialog.h"
#include "winframework/drawing/StandardFont.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace {

class AboutDialogTest : public wftest::FrameworkWorld {
protected:
  // The box's fonts go while the window layer that made them still lives.
  void TearDown() override {
    StandardFont::UnloadFonts();
    FrameworkWorld::TearDown();
  }
};

TEST_F(AboutDialogTest, DefaultsAreTheApplicationAndItsBitmap) {
  ui::test::Driver driver;
  App();
  // A null product and a bitmap id of 0xFFFFFFFF ask for the defaults: the title becomes the
  // application's name and the picture becomes bitmap 13024.
  AboutDialog dialog(nullptr, nullptr, 0xFFFFFFFFu);
  EXPECT_EQ(dialog.GetBitmapId(), 13024u);
  CString caption, title, version;
  // The script copies the texts out because the controls exist only while the box is open; they
  // are compared after DoModal has returned.
  driver.ScriptModal(AboutDialog::kTemplateId, [&](CDialog& d) {
    d.GetWindowText(caption);
    d.GetDlgItemText(13085, title);
    d.GetDlgItemText(13335, version);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(title, CString(wftest::kAppName));
  EXPECT_EQ(caption, CString("About ") + wftest::kAppName);
  // rfind with position 0 can match only at the start, so a result of 0 means that the text begins
  // with "Version ".
  EXPECT_EQ(std::string(static_cast<const char*>(version)).rfind("Version ", 0), 0u);
  // The library's build date, which need not be the day this test was
  // compiled: a build can pass midnight, and the cache keeps objects.
  EXPECT_TRUE(std::regex_search(std::string(static_cast<const char*>(version)),
                                std::regex(", (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 0-9][0-9] [0-9]{4}$")))
      << version;
}

TEST_F(AboutDialogTest, TitleColoursAndTheMakersBox) {
  EXPECT_EQ(AboutDialog::TitleColor("Tarvo-K+"), static_cast<long>(RGB(65, 44, 104)));
  EXPECT_EQ(AboutDialog::TitleColor("Tarvo-K"), static_cast<long>(RGB(85, 39, 101)));
  // The name must match exactly. One trailing blank is enough to get -1, the answer for a product
  // without a colour of its own.
  EXPECT_EQ(AboutDialog::TitleColor("Tarvo-K "), -1);
  ui::test::Driver driver;
  App();
  AboutDialog dialog(nullptr, "Product", 7);
  bool makerShown = false;
  // Both scripts are handed over before DoModal. The click on 13000 happens inside the about box's
  // script and opens the second box, so that box's script must already be waiting by then.
  driver.ScriptModal(AboutNordveDialog::kTemplateId, [&](CDialog&) { makerShown = true; });
  driver.ScriptModal(AboutDialog::kTemplateId, [&](CDialog& d) {
    driver.Click(d, 13000);
    driver.Click(d, IDOK);
  });
  dialog.DoModal();
  EXPECT_TRUE(makerShown);
}

// A PNG of one colour, as a bitmap resource holds it.
std::string SolidPng(int width, int height, COLORREF colour) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  // Cairo takes channels from 0 to 1, so each byte is divided by 255.0; 200 becomes about 0.784
  // and is stored as 200 again.
  cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string bytes;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* out, const unsigned char* data, unsigned int length) {
        // Cairo delivers the PNG in pieces, so each piece is appended. The out pointer is the
        // address of bytes, passed as the last argument of the call.
        static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  cairo_surface_destroy(surface);
  return bytes;
}

// Reads one pixel of a 32-bit image surface as a COLORREF. Cairo keeps red in bits 16 to 23 and
// blue in the lowest byte, while a COLORREF has red lowest, so the channels are taken apart and
// put together again: 0x00C81E1E gives RGB(200, 30, 30). The position must lie inside the surface,
// as nothing here checks it.
COLORREF PixelOf(cairo_surface_t* picture, int x, int y) {
  // Cairo may still hold pending drawing; the flush must come before the pixel memory is read
  // directly.
  cairo_surface_flush(picture);
  std::uint32_t p;
  // Rows are stride bytes apart, which can be more than four times the width. The memcpy reads the
  // four bytes without aliasing trouble.
  std::memcpy(&p, cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture) + x * 4, 4);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// What the box looks like: white all over, the picture at its own size
// (centred above the acknowledgement), and a product's title in its colour.
TEST_F(AboutDialogTest, TheBoxIsWhiteWithItsPictureAndTheTitlesColour) {
  // The resource entry below points into these bytes and does not hold a copy, so the string and
  // the table are static and outlive the test body.
  static const std::string png = SolidPng(24, 16, RGB(200, 30, 30));
  static const OvResource resources[] = {{RT_BITMAP, 13998, nullptr, png.data(), png.size()}};
  OvRegisterResources(nullptr, resources, std::size(resources));
  ui::test::Driver driver;
  App();
  struct Case {
    const char* product;
    COLORREF title;
  } cases[] = {{"Tarvo-K+", RGB(65, 44, 104)}, {"Tarvo-K", RGB(85, 39, 101)}, {"Other", RGB(0, 0, 0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    AboutDialog dialog(nullptr, c.product, 13998);
    driver.ScriptModal(AboutDialog::kTemplateId, [&](CDialog& d) {
      CWnd* picture = d.GetDlgItem(13069);
      CWnd* title = d.GetDlgItem(13085);
      CWnd* acknowledgement = d.GetDlgItem(13353);
      // A failed ASSERT returns from this script only, not from the test around it.
      ASSERT_TRUE(picture && title && acknowledgement);
      const CRect p = picture->GetRectInParent(), a = acknowledgement->GetRectInParent();
      EXPECT_EQ(p.Size(), CSize(24, 16));
      // The acknowledgement's left edge serves as the margin, and 16 is the picture's height. With
      // a top of 200 and a left of 10 the picture would start at (200 - 20 - 16) / 2 = 82.
      EXPECT_EQ(p.top, (a.top - 2 * a.left - 16) / 2);
      cairo_surface_t* shot = ui::PaintWindowPicture(d);
      // Half of 24 by 16 is 12 by 8, so this is the picture's middle; the next sample lies just
      // past its right edge.
      EXPECT_EQ(PixelOf(shot, p.left + 12, p.top + 8), RGB(200, 30, 30));
      EXPECT_EQ(PixelOf(shot, p.right + 2, p.top + 8), RGB(255, 255, 255)) << "the dialog's ground";
      const CRect acknowledgementGround(a.right - 3, a.bottom - 3, a.right - 1, a.bottom - 1);
      EXPECT_EQ(PixelOf(shot, acknowledgementGround.left, acknowledgementGround.top), RGB(255, 255, 255));
      const CRect warning = d.GetDlgItem(13047)->GetRectInParent();
      EXPECT_EQ(PixelOf(shot, warning.left + 1, warning.bottom - 2), RGB(255, 255, 255)) << "the read-only warning";
      // The title's darkest ink is of the product's colour (or black): the
      // letters' edges are blended with the white ground.
      const CRect t = title->GetRectInParent();
      // The search starts at white, so a title without ink stays white and fails for all three
      // products.
      COLORREF darkest = RGB(255, 255, 255);
      // The sum of the channels serves as brightness: RGB(65, 44, 104) weighs 213 and white weighs
      // 765.
      const auto weight = [](COLORREF p) { return GetRValue(p) + GetGValue(p) + GetBValue(p); };
      for (int y = t.top; y < t.bottom; ++y)
        for (int x = t.left; x < t.right; ++x)
          if (const COLORREF pixel = PixelOf(shot, x, y); weight(pixel) < weight(darkest)) darkest = pixel;
      // Each channel may differ by up to 12, so a red of 65 accepts 53 to 77.
      const auto near = [](int a, int b) { return a - b <= 12 && b - a <= 12; };
      EXPECT_TRUE(near(GetRValue(darkest), GetRValue(c.title)) && near(GetGValue(darkest), GetGValue(c.title)) &&
                  near(GetBValue(darkest), GetBValue(c.title)))
          << std::hex << darkest;
      // The painted surface belongs to the script, which releases it before the click ends the
      // box.
      cairo_surface_destroy(shot);
      driver.Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
  }
}

// The maker's box is its picture (bitmap 13378), which covers the whole
// box, with the two links and "Close" over it.
TEST_F(AboutDialogTest, TheMakersBoxIsItsPictureWithTheLinksOverIt) {
  static const std::string png = SolidPng(500, 283, RGB(30, 120, 200));
  static const OvResource resources[] = {{RT_BITMAP, AboutNordveDialog::kPictureId, nullptr, png.data(), png.size()}};
  OvRegisterResources(nullptr, resources, std::size(resources));
  ui::test::Driver driver;
  App();
  AboutNordveDialog box(nullptr);
  driver.ScriptModal(AboutNordveDialog::kTemplateId, [&](CDialog& d) {
    CWnd* picture = d.GetDlgItem(13376);
    ASSERT_NE(picture, nullptr);
    CRect client;
    d.GetClientRect(&client);
    const CRect p = picture->GetRectInParent();
    EXPECT_EQ(p.TopLeft(), CPoint(0, 0));
    // The picture may be larger than the client area but not smaller, or the dialog's ground would
    // show at an edge.
    EXPECT_GE(p.Width(), client.Width());
    EXPECT_GE(p.Height(), client.Height());
    cairo_surface_t* shot = ui::PaintWindowPicture(d);
    EXPECT_EQ(PixelOf(shot, client.Width() / 2, 5), RGB(30, 120, 200)) << "the picture at the top";
    EXPECT_EQ(PixelOf(shot, client.Width() - 5, client.Height() - 5), RGB(30, 120, 200)) << "and at the far corner";
    // The links are drawn over it: some ink of another colour in each.
    for (UINT id : {13078u, 13086u, 13375u}) {
      const CRect link = d.GetDlgItem(static_cast<int>(id))->GetRectInParent();
      bool ink = false;
      // Both loops also test ink, so the search ends at the first pixel that differs from the
      // picture's colour.
      for (int y = link.top; y < link.bottom && !ink; ++y)
        for (int x = link.left; x < link.right && !ink; ++x) ink = PixelOf(shot, x, y) != RGB(30, 120, 200);
      EXPECT_TRUE(ink) << id << " is hidden under the picture";
    }
    cairo_surface_destroy(shot);
    // The script closes the box itself; the result of DoModal is not looked at here.
    d.EndDialog(IDCANCEL);
  });
  box.DoModal();
}

}  // namespace
