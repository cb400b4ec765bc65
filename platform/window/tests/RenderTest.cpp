// Drawing through the device context: owner-drawn controls rendered to PNG
// without a display, byte for byte the same each time, and the recording
// of the calls a window makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/window/BasicControls.h"
#include "platform/window/StaticStyles.h"
#include "platform/window/SystemServices.h"
#include "platform/window/CDC.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"
#include "utilities/tests/FileTestSupport.h"

namespace {

// Paints controls into memory bitmaps and checks what comes out as pixels, as PNG bytes, as
// recorded calls and as measured text. The fixture builds a 160 x 60 panel holding one owner-drawn
// button, and painting either of them ends in the button's own drawing code. Tests reach that
// paint through the driver, which writes a PNG, or by selecting a bitmap into a device context and
// painting the window tree into it. The last test stands apart from the fixture and paints an
// etched line with a label lying over it.
constexpr UINT kIdSwatch = 600;

// A colour swatch: a filled ellipse, a frame and a bold label.
class SwatchButton : public CButton {
public:
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    CDC* dc = CDC::FromHandle(dis->hDC);
    // On failure this returns from DrawItem before the counter moves, so a missing context also
    // shows up as a low draw count.
    ASSERT_NE(dc, nullptr);
    CRect r(dis->rcItem);
    dc->FillSolidRect(&r, RGB(250, 250, 240));
    CPen pen(PS_SOLID, 2, RGB(20, 40, 160));
    CBrush brush(RGB(200, 60, 40));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Ellipse(r.left + 4, r.top + 4, r.left + 28, r.bottom - 4);
    // The pen and brush are locals, so the previous objects go back before they are destroyed. The
    // recording test expects this order too: brush first, then pen.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    CFont font;
    font.CreateFont(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    CString text;
    GetWindowText(text);
    // The label starts 4 pixels right of the ellipse, which ends at 28.
    CRect t(r.left + 32, r.top, r.right, r.bottom);
    dc->DrawText(text, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc->SelectObject(oldFont);
    ++draws;
  }
  int draws = 0;
};

class RenderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Nothing here may need a display.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ASSERT_TRUE(parent.Create(nullptr, "panel", WS_VISIBLE, CRect(0, 0, 160, 60), nullptr, 0));
    ASSERT_TRUE(swatch.Create("Red ochre", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 150, 50), &parent,
                              kIdSwatch));
  }
  // A test that never asked for a file leaves m_dir empty, and nothing is removed.
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  // The folder is made on the first call and shared by later ones. mkdtemp writes the final name
  // over the X's in place, hence the writable buffer.
  std::string File(const char* name) {
    if (m_dir.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "oz-render-XXXXXX").string();
      if (mkdtemp(pattern.data()) != nullptr) m_dir = pattern;
    }
    return m_dir + "/" + name;
  }
  // Declared before the windows, so it is constructed first and destroyed after them.
  ui::test::Driver driver;
  CWnd parent;
  SwatchButton swatch;
  std::string m_dir;
};

TEST_F(RenderTest, OwnerDrawnControlRendersToIdenticalPngBytesTwice) {
  const std::string first = File("first.png"), second = File("second.png");
  ASSERT_TRUE(driver.RenderPng(parent, first));
  ASSERT_TRUE(driver.RenderPng(parent, second));
  // One draw for each render: creating the button draws nothing, and the second image is painted
  // afresh.
  EXPECT_EQ(swatch.draws, 2);
  const std::string a = filetest::ReadAll(first), b = filetest::ReadAll(second);
  // Keeps two empty files from passing as equal, and makes the signature check below meaningful.
  ASSERT_GT(a.size(), 100u);
  EXPECT_EQ(a.substr(1, 3), "PNG");
  EXPECT_EQ(a, b);
  // The drawing reached the image: the ellipse's fill sits at its centre.
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(160, 60, 1, 32, nullptr));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  parent.PaintTree(dc);
  // The button starts at 10,10 and its ellipse spans 4,4 to 28,36, so the centre is 16,20 in the
  // button and 26,30 in the panel.
  EXPECT_EQ(dc.GetPixel(10 + 16, 30), RGB(200, 60, 40));
  // This is 2,2 inside the button, outside the ellipse's box, so the background shows.
  EXPECT_EQ(dc.GetPixel(12, 12), RGB(250, 250, 240));
}

TEST_F(RenderTest, RecordingLogsTheCallsOfAPaint) {
  ui::DcRecording recording;
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(160, 60, 1, 32, nullptr));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  dc.SetRecording(&recording);
  // Painting the button itself, not the panel, makes the recorded coordinates start at 0,0 instead
  // of 10,10.
  swatch.PaintTree(dc);
  // Colours are logged as red, green, blue: RGB(20, 40, 160) gives #1428A0. The 36 after the text
  // rectangle is DT_VCENTER (4) plus DT_SINGLELINE (32). The white brush, the black pen and the
  // closing font are the context's defaults being put back.
  const std::vector<std::string> expected = {
      "FillSolidRect 0,0,140,40 #FAFAF0", "SelectPen 0 2 #1428A0", "SelectBrush #C83C28", "Ellipse 4,4,28,36",
      "SelectBrush #FFFFFF", "SelectPen 0 1 #000000", "SelectFont Arial -13 bold", "SetBkMode 1", "SetTextColor #000000",
      "DrawText 32,0,140,40 36 \"Red ochre\"", "SelectFont MS Shell Dlg -11"};
  EXPECT_EQ(recording.calls, expected);
}

TEST_F(RenderTest, TextExtentsComeFromTheFixedFonts) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  const CSize empty = dc.GetTextExtent("");
  const CSize one = dc.GetTextExtent("W");
  const CSize two = dc.GetTextExtent("WW");
  EXPECT_EQ(empty.cx, 0);
  EXPECT_GT(one.cx, 0);
  EXPECT_GT(two.cx, one.cx);
  EXPECT_GT(one.cy, 8);
  CFont mono;
  // The size is in tenths of a point, so 100 means 10 points.
  mono.CreatePointFont(100, "Courier New");
  dc.SelectObject(&mono);
  // A fixed-pitch face: every character is as wide as the next.
  EXPECT_EQ(dc.GetTextExtent("iiii").cx, dc.GetTextExtent("WWWW").cx);
  CRect r(0, 0, 40, 0);
  // DT_CALCRECT only measures: the rectangle comes in 40 wide with no height and is given the
  // height of the wrapped lines.
  dc.DrawText("a few words that wrap", &r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_LE(r.Width(), 40);
  EXPECT_GT(r.Height(), one.cy);
}

TEST_F(RenderTest, StandardControlsPaintTheirModel) {
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 160, 60), &parent, 700));
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
  list.InsertItem(0, "first row");
  ui::DcRecording recording;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SetRecording(&recording);
  list.PaintTree(dc);
  // Matches part of an entry, so the test fixes which texts are drawn but not their places or
  // flags.
  auto has = [&](const std::string& piece) {
    for (const auto& call : recording.calls)
      if (call.find(piece) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("\"first row\""));
  EXPECT_TRUE(has("\"Name\""));
}

}  // namespace

namespace {

// A group's rule: an etched line (shadow over light) along the static's
// top, broken where the group's heading label lies over it.
TEST(EtchedRuleTest, TheLineIsEtchedAndLeavesTheHeadingsPlaceClear) {
  ui::test::Driver driver;
  CWnd page;
  ASSERT_TRUE(page.Create(nullptr, "page", WS_VISIBLE, CRect(0, 0, 200, 40), nullptr, 0));
  CStatic rule, heading;
  ASSERT_TRUE(rule.Create("", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, CRect(0, 10, 200, 12), &page, 601));
  ASSERT_TRUE(heading.Create("Border", WS_CHILD | WS_VISIBLE, CRect(10, 4, 60, 18), &page, IDC_STATIC));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(200, 40, 1, 32, nullptr));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  // A colour that neither half of the line uses, so untouched pixels can be recognised.
  dc.FillSolidRect(CRect(0, 0, 200, 40), RGB(1, 2, 3));
  // Only the rule is painted, so the gap must come from its own drawing and not from the heading
  // covering it. Rows 0 and 1 are the rule's two pixel rows.
  rule.PaintTree(dc);
  // The heading covers x from 10 up to but not including 60, so 9 and 60 are the nearest pixels on
  // either side that still carry the line.
  for (int x : {0, 5, 9, 60, 120, 199}) {
    EXPECT_EQ(dc.GetPixel(x, 0), GetSysColor(COLOR_BTNSHADOW)) << x;
    EXPECT_EQ(dc.GetPixel(x, 1), GetSysColor(COLOR_BTNHIGHLIGHT)) << x;
  }
  for (int x : {10, 30, 59}) EXPECT_EQ(dc.GetPixel(x, 0), RGB(1, 2, 3)) << x;
  // No text of its own.
  EXPECT_EQ(dc.GetPixel(100, 3), RGB(1, 2, 3));
}

}  // namespace
