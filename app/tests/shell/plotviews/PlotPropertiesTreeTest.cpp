// The plot property dialogs' element tree shows the program's background
// picture (bitmap 12003) behind its items, tiled from the tree's corner.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/tests/WindowPicture.h"
#include "plot/pages/PropertiesDialog.h"
#include "plot/tests/pages/PageTestSupport.h"

namespace {

// The frame alone, with one item and no pages.
class TreeOnlyDialog : public PropertiesDialog {
public:
  explicit TreeOnlyDialog(PlotInfo* info) : PropertiesDialog(info, nullptr) {}
  BOOL CanApply() override { return FALSE; }
  BOOL CanApplyToAll() override { return FALSE; }

protected:
  // The base call comes first because GetTree() is filled right after it; the single item leaves
  // the lower part of the tree showing only background.
  BOOL OnInitDialog() override {
    PropertiesDialog::OnInitDialog();
    GetTree().InsertItem("Plot");
    LayoutSheets();
    return TRUE;
  }
};

class PlotPropertiesTreeTest : public pagetest::PageFixture {};

TEST_F(PlotPropertiesTreeTest, TheElementTreeShowsTheProgramsBackgroundPicture) {
  CBitmap picture;
  ASSERT_TRUE(picture.LoadBitmap(12003u)) << "the program holds no bitmap 12003";
  const CSize size = picture.GetBitmapDimension();
  ASSERT_GT(size.cx, 0);
  ASSERT_GT(size.cy, 0);
  CDC pictureDc;
  // GetPixel reads the bitmap only while it is selected into a memory DC, so it stays selected
  // until the dialog has closed.
  pictureDc.CreateCompatibleDC(nullptr);
  CBitmap* old = pictureDc.SelectObject(&picture);

  TreeOnlyDialog dialog(&Single());
  // Registered before DoModal, which blocks until the dialog closes; the lambda holds references
  // to locals, so these must outlive that call.
  m_driver.ScriptModal(PlotPageIds::kPropertiesDialog, [&](CDialog& shown) {
    OvPlotTreeCtrl& tree = dialog.GetTree();
    EXPECT_TRUE(tree.HasBkImage());
    EXPECT_EQ(tree.GetBkImageSize(), size);
    // Below the one item the tree shows the picture, repeated.
    CRect client;
    tree.GetClientRect(&client);
    windowtest::WindowPicture shot(tree);
    CDC& dc = shot.dc;
    // The screen shows the window's picture as the window layer paints it.
    cairo_surface_t* screen = ui::PaintWindowPicture(tree);
    ASSERT_NE(screen, nullptr);
    // Cairo may still hold pending drawing, so flush before reading the pixel memory directly.
    cairo_surface_flush(screen);
    // The stride counts bytes, so the row offset is added before the cast to 32-bit pixels. Red
    // sits in bits 16 to 23 here but in the low byte of a COLORREF: 0x112233 becomes RGB(0x11,
    // 0x22, 0x33).
    const auto shownPixel = [&](int x, int y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(screen) +
                                                               static_cast<std::ptrdiff_t>(y) *
                                                                   cairo_image_surface_get_stride(screen));
      const std::uint32_t p = row[x];
      return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    };
    int compared = 0;
    for (int y = client.Height() - 20; y < client.Height() - 2; y += 3)
      for (int x = 2; x < client.Width() - 2; x += 7, ++compared) {
        // The remainder wraps to the tile: with a picture 64 wide, x = 72 is compared with column
        // 8.
        const COLORREF expected = pictureDc.GetPixel(x % size.cx, y % size.cy);
        ASSERT_EQ(dc.GetPixel(x, y), expected) << x << ", " << y;
        ASSERT_EQ(shownPixel(x, y), expected) << "shown at " << x << ", " << y;
      }
    cairo_surface_destroy(screen);
    // Keeps a tiny client area from passing with hardly any pixels compared; six sampled rows need
    // at least two columns.
    EXPECT_GT(compared, 10);
    m_driver.Click(shown, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  pictureDc.SelectObject(old);
}

}  // namespace
