// The GDI+ 2D plot view in a headless window: keys and mouse through the
// driver to the tool control, painting and its cache, the settings-file
// messages, tips, pictures (EMF, PNG, JPEG, BMP), clipboard copies and
// printing. Picture sizes and scales are computed from the layout rules.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "glplot/axes/AxisScale.h"
#include "glplot/axes/GLAxis2D.h"
#include "glplot/base/Interval.h"
#include "glplot/events/OvEvents.h"
#include "glplot/plots/Plot2D.h"
#include "glplot/plots/Plot2DData.h"
#include "glplot/plots/Plot2DLabels.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/InfoLabelFormatter.h"
#include "glplot/styles/OvLabel2D.h"
#include "glplot/styles/OvMultiLineLabel.h"
#include "glplot/tools/MarkingDataHandler.h"
#include "glplot/tools/PlotToolControl.h"
#include "glplot/tools/PlotTools.h"
#include "glplotviews/config/ConfigHandler.h"
#include "glplotviews/dialog/OvSettingsDialog.h"
#include "glplotviews/gdi2d/GDI2DView.h"
#include "glplotviews/gdi2d/GDIGLContext.h"
#include "glplotviews/handlers/Plot2DPropertiesHandler.h"
#include "glplotviews/labels/Label2DStyleSettings.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "glplotviews/pictures/CopyToClipboardDialog.h"
#include "glplotviews/pictures/PictureFormats.h"
#include "glplotviews/view/GLPlot3DView.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/testing/CursorPictures.h"
#include "platform/testing/ToolOutput.h"
#include "platform/window/CDC.h"
#include "platform/window/Clipboard.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/BasicControls.h"
#include "platform/window/DropFiles.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/PrinterDC.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"

using namespace OvPlot;
namespace fs = std::filesystem;

namespace {

// An item over fixed ranges that finds point 0 anywhere.
class GdiViewItem : public PlotItem {
public:
  void InitGLContext(GLContext&) override {}
  // Covers left + 10 to left + 30 and the same span down from the top of the plot area. The pixel
  // tests rely on this: 20 pixels in is red, while 5 or 35 pixels in is not.
  void DrawToGLContext(GLContext& c, const OvRectF& area, const boost::shared_ptr<GLAxis2D>&,
                       const boost::shared_ptr<Plot2DLabels>&) override {
    c.SetColor(0xFF0000, 1.0f);
    c.SetPolygonMode(SymbolDrawStyleEnum::SymbolDrawStyle(0));
    c.DrawRectangle(OvRectF(area.Left() + 10, area.Top() + 10, 20, 20));
  }
  void InitFromConfig(const ConfigNode&) override {}
  void SaveToConfig(ConfigNode&) override {}
  // The same ranges that GdiViewPlot puts on the axes, so the item's own bounds and the axis
  // settings agree.
  std::vector<Interval> GetBoundingRange() override { return {Interval(0, 10), Interval(0, 100)}; }
  void GetPoints(const OvRectF&, const OvRectF&, const boost::shared_ptr<GLAxis2D>&,
                 std::vector<unsigned>& out) const override {
    // The answer ignores both rectangles, so a tip test gets a point to describe without first
    // placing the mouse over one.
    out = {0};
  }
};

class GdiViewLongInfo : public InfoLabelFormatter {
public:
  // 2000 characters is well beyond the 1024 a tip may hold, so a cut has to happen for the tip
  // test to pass.
  std::string FormatIndexVector(const Plot2D&, const std::vector<unsigned>&) override { return std::string(2000, 'p'); }
};

// Records the keys and presses the active 2D tool gets.
class GdiViewRecorder : public Plot2DTool {
public:
  // Returning true reports the key as taken. Key and modifiers are pushed together, so the same
  // index in both vectors belongs to one key press.
  bool KeyPressEvent(Plot2DPtr, OvKeyEvent* e) override {
    keys.push_back(e->key);
    modifiers.push_back(e->modifiers);
    return true;
  }
  // Returns false after recording, so the press is logged here but still counts as not taken by
  // the tool.
  bool MousePressEvent(Plot2DPtr, OvMouseEvent* e) override {
    presses.push_back(e->button);
    return false;
  }
  std::vector<int> keys, modifiers, presses;
};

// Builds the plot the tests share. The ranges are fixed at 0 to 10 and 0 to 100, which makes the
// axis numbers and pixel positions predictable, and the header text is what the metafile and print
// tests search for in their output.
boost::shared_ptr<Plot2D> GdiViewPlot() {
  boost::shared_ptr<Plot2D> plot(new Plot2D);
  plot->SetPlotItem(boost::shared_ptr<PlotItem>(new GdiViewItem));
  plot->GetAxis()->GetAxis(0).SetRange(0, 10, false);
  plot->GetAxis()->GetAxis(1).SetRange(0, 100, false);
  plot->SetHeader("Scores of the plot");
  return plot;
}

// The clipboard open for reading while it lives.
struct ClipboardReader {
  // A constructor cannot use the ASSERT macros, so a failed open is recorded and the test goes on.
  // A test that copies a second time must let its reader go first, because the view opens the
  // clipboard itself to copy.
  ClipboardReader() { EXPECT_TRUE(OpenClipboard(nullptr)); }
  ~ClipboardReader() { CloseClipboard(); }
};

// The driver is declared first, so it is constructed before the plot and the view and destroyed
// after them; the headless window layer is there for as long as a window needs it.
struct GdiViewFixture : ::testing::Test {
  void SetUp() override {
    plot = GdiViewPlot();
    view = std::make_unique<GDI2DView>(plot);
    // The width of 403 is deliberately not divisible by four: the bitmap copy has to bring it down
    // to 400, while the other picture formats keep 403.
    ASSERT_TRUE(view->CreateEx(0, "", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 403, 300), nullptr, 1));
    char pattern[] = "/tmp/gdi2d-view-XXXXXX";
    // mkdtemp writes the final name into its argument, which is why the pattern is a writable
    // array and the folder is taken from it only after the call.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
    // The copy options and the dialog flag are static and shared by all 2D views, so a test that
    // chose JPEG or 800 by 600 would otherwise pass its choice on to the next one.
    GDI2DView::CopyOptions() = CopyPictureOptions();
    GDI2DView::ShowCopyDialog() = true;
  }
  void TearDown() override {
    // The dialog function is static as well, so it is put back to the standard one here whatever a
    // test installed.
    GDI2DView::SetCopyDialog(&CopyToClipboardDialog::Run);
    // The window goes before the C++ object that handles its messages.
    view->DestroyWindow();
    view.reset();
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    fs::remove_all(folder, ignored);
    // The tool control is a single shared instance holding a plain pointer, so no tool may stay
    // active from one test to the next.
    PlotToolControl::Instance().Change2DState(nullptr);
  }
  // Reads in binary mode so that no byte is translated. A file that cannot be opened gives an
  // empty string, which then fails the comparison or size check in the caller.
  std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  ui::test::Driver driver;
  boost::shared_ptr<Plot2D> plot;
  std::unique_ptr<GDI2DView> view;
  fs::path folder;
};

}  // namespace

TEST(GdiViewKeys, VirtualKeysBecomeEngineKeyCodes) {
  // The mapping is not one to one: 53, 110 and 186 all give 32, and 8, 18 and 19 share one code,
  // so a key cannot be recovered from its result. The pairs at the ends of a run check a constant
  // offset: 96 to 48 and 105 to 57 both subtract 48, so 101 gives 53; 112 to 135 is 23 steps, as
  // is 0x30 to 0x47.
  const struct {
    UINT vk;
    int key;
  } table[] = {{53, 32},          {101, 53},         {96, 48},          {105, 57},   {65, 65},
               {90, 90},          {8, 0x01000003},   {18, 0x01000003},  {19, 0x01000003},
               {9, 0x01000001},   {12, 0x0100000B},  {13, 0x01000004},  {16, 0x01000020},
               {17, 0x01000021},  {20, 0x01000024},  {27, 0x01000000},  {33, 0x01000016},
               {34, 0x01000017},  {35, 0x01000011},  {36, 0x01000010},  {37, 0x01000012},
               {40, 0x01000015},  {42, 0x01000009},  {45, 0x01000006},  {46, 0x01000007},
               {47, 0x01000058},  {106, 42},         {107, 43},         {108, 76},
               {109, 45},         {111, 47},         {112, 0x01000030}, {135, 0x01000047},
               {110, 32},         {186, 32}};
  for (const auto& row : table) EXPECT_EQ(GDI2DView::TranslateKey(row.vk), row.key) << row.vk;
}

TEST_F(GdiViewFixture, KeysReachTheActiveToolThroughTheDriver) {
  GdiViewRecorder tool;
  // The control keeps only the address of this local recorder, so it has to be cleared before the
  // test body ends.
  PlotToolControl::Instance().Change2DState(&tool);
  driver.KeyDown(*view, 53);
  driver.KeyDown(*view, 101);
  // This sets the state of the key without sending a key message, so Shift and Control show up as
  // modifiers of the next key and not as entries of their own.
  ui::SetKeyDown(VK_SHIFT, true);
  driver.KeyDown(*view, 65);
  ui::SetKeyDown(VK_CONTROL, true);
  driver.KeyDown(*view, 65);
  ui::SetKeyDown(VK_SHIFT, false);
  ui::SetKeyDown(VK_CONTROL, false);
  // Four KeyDown calls give four records. The size is asserted, not just expected, because the
  // lines below index the vectors.
  ASSERT_EQ(tool.keys.size(), 4u);
  EXPECT_EQ(tool.keys[0], 32);
  EXPECT_EQ(tool.keys[1], 53);
  EXPECT_EQ(tool.modifiers[0], 0);
  EXPECT_EQ(tool.modifiers[2], 0x02000000);
  // The modifiers are bits that add up: with Shift alone the value is 0x02000000, and Control adds
  // 0x04000000, giving 0x06000000.
  EXPECT_EQ(tool.modifiers[3], 0x06000000);
  driver.PressMouse(*view, CPoint(50, 60));
  driver.ReleaseMouse(*view, CPoint(50, 60));
  // The recorder overrides the press but not the release, so one click leaves exactly one entry.
  ASSERT_EQ(tool.presses.size(), 1u);
  EXPECT_EQ(tool.presses[0], 1);
  // The recorder dies at the end of this body, before TearDown runs, so the control must let go of
  // it here.
  PlotToolControl::Instance().Change2DState(nullptr);
}

TEST_F(GdiViewFixture, ARightDoubleClickNoToolTakesOpensNothing) {
  // The event goes straight to the view instead of through the driver, because the return value is
  // what is checked: false means that neither a tool nor the view took it. A left double click in
  // the same situation returns true.
  OvMouseEvent e(50, 60, OvMouseEvent::RightButton, 0, -1, view->GetSafeHwnd());
  EXPECT_FALSE(view->MouseDoubleClickEvent(&e));
}

TEST_F(GdiViewFixture, PaintingRendersOnceUntilSomethingChanges) {
  EXPECT_FALSE(view->HasPictureCache());
  // Drawing without a device context still renders into the off-screen bitmap, which is all this
  // test needs.
  view->OnDraw(nullptr);
  ASSERT_TRUE(view->HasPictureCache());
  ASSERT_NE(view->GetOffScreenBitmap(), nullptr);
  EXPECT_EQ(view->GetOffScreenBitmap()->GetWidth(), 403u);
  Gdiplus::Bitmap* first = view->GetOffScreenBitmap();
  view->OnDraw(nullptr);
  EXPECT_EQ(view->GetOffScreenBitmap(), first);  // from the cache
  plot->RedrawNeeded();
  // The picture is dropped as soon as the plot asks for a redraw, not at the next painting, so the
  // view must be listening to its plot.
  EXPECT_FALSE(view->HasPictureCache());
  // To nothing and back: drawn again at the new size.
  view->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  view->OnDraw(nullptr);
  // With a client area of 0 by 0 there is nothing to render into, so painting leaves the cache
  // empty instead of making an empty bitmap.
  EXPECT_FALSE(view->HasPictureCache());
  view->SetWindowPos(nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  view->OnDraw(nullptr);
  ASSERT_TRUE(view->HasPictureCache());
  EXPECT_EQ(view->GetOffScreenBitmap()->GetWidth(), 200u);
  EXPECT_EQ(view->GetOffScreenBitmap()->GetHeight(), 150u);
  // The background is the clear colour, the item's square red.
  Gdiplus::Color c;
  // Pixel (1, 1) lies outside the plot's frame, so it shows the clear colour: opaque white, 0xFF
  // in alpha and in each of the three colours.
  view->GetOffScreenBitmap()->GetPixel(1, 1, &c);
  EXPECT_EQ(c.GetValue(), 0xFFFFFFFFu);
}

// What the window shows is what its painting draws (the picture a screen
// or the headless driver takes of the window), not only the view's bitmap.
TEST_F(GdiViewFixture, TheWindowsPictureShowsThePlot) {
  // The returned surface belongs to the test, which destroys it at the end.
  cairo_surface_t* shown = ui::PaintWindowPicture(*view);
  ASSERT_NE(shown, nullptr);
  OvRectF client, area;
  view->GetClientOvRect(client);
  // The area is measured with the view's own context, since the room left for the plot depends on
  // the text sizes that context gives.
  plot->GetPlotAreaRect(*view->GetContext(), client, area);
  // The samples below are taken relative to the plot area, so an area squeezed to almost nothing
  // would make them meaningless.
  ASSERT_GT(area.Width(), 40.0f);
  // Cairo requires a flush before its pixels are read directly. Rows are a stride apart, which may
  // be more than four bytes times the width, and the mask drops the top byte so that only the
  // colour is compared.
  auto pixel = [shown](int x, int y) {
    cairo_surface_flush(shown);
    const unsigned char* row = cairo_image_surface_get_data(shown) + y * cairo_image_surface_get_stride(shown);
    std::uint32_t p;
    std::memcpy(&p, row + x * 4, 4);
    return p & 0xFFFFFFu;
  };
  // The item's red square, 10 pixels into the plot area, 20 wide.
  EXPECT_EQ(pixel(int(area.Left()) + 20, int(area.Top()) + 20), 0xFF0000u);
  // Outside the plot's frame the clear colour.
  EXPECT_EQ(pixel(2, 2), 0xFFFFFFu);
  cairo_surface_destroy(shown);
}

// An item with one symbol, at the data point (4, 30).
class GdiViewPointItem : public GdiViewItem {
public:
  // Centres a 6 by 6 square on the pixel the axis gives for the point. Cutting that position to
  // whole pixels moves a sample by less than one pixel, so it still falls inside the square.
  void DrawToGLContext(GLContext& c, const OvRectF& area, const boost::shared_ptr<GLAxis2D>& axis,
                       const boost::shared_ptr<Plot2DLabels>&) override {
    float x = 0, y = 0;
    axis->GetPixel(area, OvPointF(4, 30), x, y);
    c.SetColor(0xFF0000, 1.0f);
    c.SetPolygonMode(SymbolDrawStyleEnum::SymbolDrawStyle(0));
    c.DrawRectangle(OvRectF(x - 3, y - 3, 6, 6));
  }
};

// Zoomed, the window shows its scroll bars: the plot is drawn in the room
// they leave, where the tools map the mouse to the data.
TEST_F(GdiViewFixture, AZoomedPlotIsDrawnWhereTheToolsFindIt) {
  plot->SetPlotItem(boost::shared_ptr<PlotItem>(new GdiViewPointItem));
  // The ranges are set again after the item is exchanged, so that the zoom below starts from the
  // known 0 to 10 and 0 to 100.
  plot->GetAxis()->GetAxis(0).SetRange(0, 10, false);
  plot->GetAxis()->GetAxis(1).SetRange(0, 100, false);
  // The point (4, 30) is the middle of both zoomed ranges, 2 to 6 and 10 to 50, so its symbol lies
  // well away from the edges of the plot.
  plot->GetAxis()->ZoomScale({Interval(2, 6), Interval(10, 50)}, true);
  OvRectF client, place;
  view->GetClientOvRect(client);
  place = plot->GetDefaultRect();
  // Both bars must take up room, otherwise the plot would fill the client area and a mismatch
  // between drawing and mouse mapping could not show.
  ASSERT_LT(place.Width(), client.Width()) << "no vertical bar";
  ASSERT_LT(place.Height(), client.Height()) << "no horizontal bar";
  cairo_surface_t* shown = ui::PaintWindowPicture(*view);
  ASSERT_NE(shown, nullptr);
  OvRectF area;
  // This overload takes neither a context nor a client rectangle: the plot answers from its own
  // layout, which must agree with what was just painted.
  plot->GetPlotAreaRect(area);
  float x = 0, y = 0;
  ASSERT_TRUE(plot->GetAxis()->GetPixel(area, OvPointF(4, 30), x, y));
  cairo_surface_flush(shown);
  const unsigned char* row = cairo_image_surface_get_data(shown) + int(y) * cairo_image_surface_get_stride(shown);
  std::uint32_t p;
  std::memcpy(&p, row + int(x) * 4, 4);
  EXPECT_EQ(p & 0xFFFFFFu, 0xFF0000u) << "at " << x << "," << y;
  // The data under that pixel is the point's.
  float dx = 0, dy = 0;
  // Runs the mapping backwards from the pixel to the data. The tolerances are the same share of
  // each zoomed range: 0.01 of 4 and 0.1 of 40 are both a quarter of a percent.
  ASSERT_TRUE(plot->GetCoord(OvPointF(x, y), dx, dy));
  EXPECT_NEAR(dx, 4.0f, 0.01f);
  EXPECT_NEAR(dy, 30.0f, 0.1f);
  cairo_surface_destroy(shown);
}

// While a rectangle is dragged the window shows it over the plot, and the
// plain plot again once the button is up.
TEST_F(GdiViewFixture, TheDraggedRectangleIsShownUntilTheRelease) {
  PlotToolControl::Instance().Change2DState(&Select2DTool::Instance());
  // The size message is sent by hand with the window's own size, so the view has been told its
  // size before the first picture is taken.
  view->SendMessage(WM_SIZE, 0, MAKELPARAM(403, 300));
  cairo_surface_t* first = ui::PaintWindowPicture(*view);
  // This picture is the starting point for the window: the later GetShownPixel calls read what the
  // window shows at that moment, including what the drag adds. The test's own reference can be
  // dropped right after.
  ui::KeepShownPicture(view->GetSafeHwnd(), first);
  cairo_surface_destroy(first);
  OvRectF client, area;
  view->GetClientOvRect(client);
  plot->GetPlotAreaRect(*view->GetContext(), client, area);
  const CPoint from(int(area.Left()) + 60, int(area.Top()) + 40), to(int(area.Left()) + 140, int(area.Top()) + 100);
  // The centre of the dragged rectangle: halfway between 60 and 140 is 100, and between 40 and 100
  // is 70. It is also clear of the item's red square, which ends 30 pixels in.
  const CPoint inside(int(area.Left()) + 100, int(area.Top()) + 70);
  // The point must be plain white beforehand, or the comparisons during and after the drag would
  // prove nothing.
  ASSERT_EQ(ui::GetShownPixel(view->GetSafeHwnd(), inside.x, inside.y), RGB(255, 255, 255));
  driver.PressMouse(*view, from);
  driver.DragMouse(*view, to);
  const COLORREF during = ui::GetShownPixel(view->GetSafeHwnd(), inside.x, inside.y);
  EXPECT_NE(during, RGB(255, 255, 255));
  // A pixel that cannot be read is not white either, so the check above alone would accept a
  // failed read as a visible rectangle.
  EXPECT_NE(during, CLR_INVALID);
  driver.ReleaseMouse(*view, to);
  // The window must be restored by the release itself: no painting is asked for between the
  // release and this read.
  EXPECT_EQ(ui::GetShownPixel(view->GetSafeHwnd(), inside.x, inside.y), RGB(255, 255, 255));
}

// The mouse's move asks the view for the pointer: the zoom tools show
// theirs over the plot area, the arrow stays over the axes and titles, and a
// tool without a pointer of its own leaves the arrow.
TEST_F(GdiViewFixture, TheZoomToolsShowTheirPointersOverThePlotAreaOnly) {
  OzRegisterCursorPicture(6001, 3);
  OzRegisterCursorPicture(6002, 5);
  view->SendMessage(WM_SIZE, 0, MAKELPARAM(403, 300));
  // Painted once so that the plot has a layout before its area is asked for; the picture itself is
  // not needed.
  cairo_surface_destroy(ui::PaintWindowPicture(*view));
  OvRectF area;
  plot->GetPlotAreaRect(area);
  ASSERT_GT(area.Width(), 40.0f);
  const CPoint inside(int(area.Left() + area.Width() / 2), int(area.Top() + area.Height() / 2));
  // Twelve pixels left of the plot area is over the y axis, and eight pixels above it is over the
  // header; both points are still inside the window.
  const CPoint overAxis(int(area.Left()) - 12, inside.y);
  const CPoint overTitle(inside.x, int(area.Top()) - 8);
  struct Case {
    const char* what;
    Plot2DTool* tool;
    CPoint at;
    // A case expects either a stock pointer or a registered picture. The other value is 0: a
    // picture has no stock id, and a stock pointer has no picture side.
    int stock, side;
  };
  const Case cases[] = {
      {"rectangle zoom inside", &Zoom2DTool::Instance(), inside, 0, 3},
      {"rectangle zoom over the y axis", &Zoom2DTool::Instance(), overAxis, IDC_ARROW, 0},
      {"rectangle zoom over the header", &Zoom2DTool::Instance(), overTitle, IDC_ARROW, 0},
      {"x zoom inside", &ZoomX2DTool::Instance(), inside, 0, 5},
      {"y zoom inside", &ZoomY2DTool::Instance(), inside, 0, 5},
      {"selection inside", &Select2DTool::Instance(), inside, IDC_ARROW, 0},
      {"no tool", nullptr, inside, IDC_ARROW, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlotToolControl::Instance().Change2DState(c.tool);
    // Several cases in a row expect the arrow. Starting each one from the wait pointer makes sure
    // the mouse move set the pointer, and that it is not left over from the case before.
    SetCursor(LoadStandardCursor(IDC_WAIT));
    driver.MoveMouse(*view, c.at);
    EXPECT_EQ(CursorId(GetCursor()), c.stock);
    EXPECT_EQ(OzShownCursorSide(), c.side);
  }
}

TEST_F(GdiViewFixture, ZoomBackIsOfferedWhileTheAxesAreZoomed) {
  CCmdUI ui;
  view->OnUpdateZoomBack(&ui);
  EXPECT_FALSE(ui.GetEnabledState());
  // Zooms both axes to 1 to 2, well inside their full ranges. A single step back must then leave
  // the axes unzoomed altogether.
  plot->GetAxis()->ZoomScale({Interval(1, 2), Interval(1, 2)}, true);
  view->OnUpdateZoomBack(&ui);
  EXPECT_TRUE(ui.GetEnabledState());
  view->OnZoomBack();
  EXPECT_FALSE(plot->GetAxis()->IsZoomed());
}

// Which tool command shows checked for the active 2D tool.
TEST_F(GdiViewFixture, ToolCommandsAreCheckedForTheirTool) {
  // Each row names a command that activates a tool and the update handlers that must then show a
  // check mark. Handlers left out of a row are expected to be unchecked.
  struct Row {
    void (GDI2DView::*activate)();
    std::vector<void (GDI2DView::*)(CCmdUI*)> checked;
  };
  using V = GDI2DView;
  // Every row is run against this whole list, so a command that stays checked for the wrong tool
  // is caught too. A new tool command needs an entry here to be covered.
  const std::vector<void (GDI2DView::*)(CCmdUI*)> all = {
      &V::OnUpdateZoomScale, &V::OnUpdateZoomXYScale, &V::OnUpdateZoomXScale, &V::OnUpdateZoomYScale,
      &V::OnUpdateScreenReader, &V::OnUpdateMarkmodeXYMark, &V::OnUpdateMarkmodeXmark, &V::OnUpdateMarkmodeYmark};
  // OnUpdateZoomScale is checked in all three zoom rows, so it stands for zooming in general,
  // while the XY, X and Y commands tell the kinds apart. Turning the tool off leaves all eight
  // unchecked.
  const Row rows[] = {
      {&V::OnZoomScale, {&V::OnUpdateZoomScale, &V::OnUpdateZoomXYScale}},
      {&V::OnZoomXScale, {&V::OnUpdateZoomScale, &V::OnUpdateZoomXScale}},
      {&V::OnZoomYScale, {&V::OnUpdateZoomScale, &V::OnUpdateZoomYScale}},
      {&V::OnScreenReader, {&V::OnUpdateScreenReader}},
      {&V::OnMarkmodeXYMark, {&V::OnUpdateMarkmodeXYMark}},
      {&V::OnMarkmodeXmark, {&V::OnUpdateMarkmodeXmark}},
      {&V::OnMarkmodeYmark, {&V::OnUpdateMarkmodeYmark}},
      {&V::OnNoTool, {}},
  };
  int row = 0;
  for (const Row& r : rows) {
    (view.get()->*r.activate)();
    for (auto update : all) {
      // A fresh object for each handler, so that a check mark set by one cannot be read as the
      // result of the next.
      CCmdUI ui;
      (view.get()->*update)(&ui);
      const bool expected = std::find(r.checked.begin(), r.checked.end(), update) != r.checked.end();
      EXPECT_EQ(ui.GetCheckState() != 0, expected) << "row " << row;
    }
    ++row;
  }
}

// A left double click that no tool takes opens the settings at the node
// of the plot part under the mouse.
TEST(GdiViewSettings, ADoubleClickOpensTheSettingsOfThePartClicked) {
  ui::test::Driver driver;
  class Handler : public Plot2DViewHandler {
  public:
    using Plot2DViewHandler::Plot2DViewHandler;
    // The method is const, so the list it records into is mutable. Handing the area back unchanged
    // makes the area's name the node the dialog is asked to open.
    std::string GetAreaHandlerString(const std::string& area) const override {
      areas.push_back(area);
      return area;
    }
    // Only counts the calls: one double click should fill the dialog exactly once.
    void AddProperties(OvSettingsDialog*) override { ++adds; }
    mutable std::vector<std::string> areas;
    int adds = 0;
  };
  boost::shared_ptr<Plot2D> plot = GdiViewPlot();
  boost::shared_ptr<Handler> handler(new Handler(plot));
  // The view is built from a handler instead of a plot, so the test can watch which questions the
  // view asks it.
  GDI2DView view(handler);
  ASSERT_TRUE(view.CreateEx(0, "", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 403, 300), nullptr, 1));
  // Drawn before the click, so that the plot has been laid out when the view asks which part lies
  // under the mouse.
  view.OnDraw(nullptr);
  // The header sits in the bottom left corner (see the layout of Plot2D).
  OvRectF client;
  view.GetClientOvRect(client);
  OvMouseEvent e(60, 265, OvMouseEvent::LeftButton, 0, -1, view.GetSafeHwnd());
  EXPECT_TRUE(view.MouseDoubleClickEvent(&e));
  ASSERT_EQ(handler->areas.size(), 1u);
  // The name is checked against the plot's own answer for the same point, and then against the
  // literal name, so a moved header is not mistaken for a wrong lookup in the view.
  EXPECT_EQ(handler->areas[0], plot->GetArea(client, OvPoint(60, 265)));
  EXPECT_EQ(handler->areas[0], "Header");
  EXPECT_EQ(handler->adds, 1);
  OvSettingsDialog* dialog = OvSettingsDialog::Instance();
  EXPECT_TRUE(dialog->IsWindowVisible());
  // The dialog is a shared instance that outlives this view, so it must forget the handler and be
  // hidden before the view goes.
  dialog->ClearPropertiesHandler();
  dialog->ShowWindow(SW_HIDE);
  view.DestroyWindow();
}

// The view of a plot edits it through the 2D root handler: the plot
// settings command toggles the settings dialog on the handler's tree, and
// applied settings draw the plot again.
TEST(GdiViewSettings, AViewOfAPlotEditsItThroughThePlotsRootHandler) {
  ui::test::Driver driver;
  GDI2DFrame frame(GdiViewPlot());
  ASSERT_TRUE(frame.CreateEx(0, "", "Plot", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 240), nullptr, 0));
  GDI2DView& view = *frame.GetView();
  // The view was given only a plot, so this handler is one it made itself. The cast gives null for
  // any other kind, and the test stops there.
  auto* root = dynamic_cast<Plot2DPropertiesHandler*>(view.GetHandler().get());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(view.GetPreferredActiveHandler(), "Axis");
  // Sent as a menu or toolbar would send it, so the command routing is tested along with the
  // handler. The same command is sent again below and must close the dialog.
  view.SendMessage(WM_COMMAND, 15124, 0);
  OvSettingsDialog* dialog = OvSettingsDialog::Instance();
  ASSERT_TRUE(dialog->IsWindowVisible());
  for (const char* node : {"Axis", "Header", "Footer"})
    EXPECT_STREQ(dialog->GetHandlerNode(root->GetSettingsHandler(node)), node);
  view.OnDraw(nullptr);
  ASSERT_TRUE(view.HasPictureCache());
  // Applying settings goes through the root handler, which must make the view drop its picture.
  // Without that, the window would go on showing the old settings from the cache.
  root->Update();
  EXPECT_FALSE(view.HasPictureCache());
  view.SendMessage(WM_COMMAND, 15124, 0);
  EXPECT_FALSE(dialog->IsWindowVisible());
  dialog->ClearPropertiesHandler();
  frame.DestroyWindow();
}

TEST(GdiViewFrame, TheFrameMakesItsViewAsAChild) {
  // Declared before the frame, so the driver is still there when the frame is destroyed.
  ui::test::Driver driver;
  boost::shared_ptr<Plot2D> plot = GdiViewPlot();
  GDI2DFrame frame(plot);
  ASSERT_TRUE(frame.CreateEx(0, "", "Plot", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 240), nullptr, 0));
  ASSERT_NE(frame.GetView(), nullptr);
  EXPECT_EQ(frame.GetView()->GetDlgCtrlID(), 59648);
  // The view must be both a child window of the frame and its active view: the parent link places
  // it, and the active view is the one the frame works with.
  EXPECT_EQ(frame.GetView()->GetParent(), &frame);
  EXPECT_EQ(frame.GetActiveView(), frame.GetView());
  EXPECT_EQ(frame.GetView()->GetPlot(), plot);
  // Without the settings dialog shown, activation changes nothing.
  GDI2DFrame::MDIActivate(&frame, TRUE, &frame, nullptr);
  frame.DestroyWindow();
}

// While the settings dialog is shown it follows the active plot frame.
TEST(GdiViewFrame, TheSettingsDialogFollowsTheActiveFrame) {
  ui::test::Driver driver;
  // Declared before the two child frames, so the main frame is destroyed after them.
  CMDIFrameWnd main;
  ASSERT_TRUE(main.Create(nullptr, "Main"));
  GDI2DFrame first(GdiViewPlot()), second(GdiViewPlot());
  ASSERT_TRUE(first.Create(nullptr, "First", WS_VISIBLE, CRect(0, 0, 300, 200), &main));
  ASSERT_TRUE(second.Create(nullptr, "Second", WS_VISIBLE, CRect(0, 0, 300, 200), &main));
  ASSERT_NE(first.GetView(), nullptr);
  OvSettingsDialog* dialog = OvSettingsDialog::Instance();
  // The dialog starts on the second frame's view, so activating the first frame is a real change
  // of plot; the dialog must stay open through it.
  dialog->ShowDialog(second.GetView(), "");
  ASSERT_TRUE(dialog->IsWindowVisible());
  main.MDIActivate(&first);
  EXPECT_TRUE(dialog->IsWindowVisible());
  // Done while both frames still exist, so the shared dialog is not left with the handler of a
  // destroyed view.
  dialog->ClearPropertiesHandler();
  dialog->ShowWindow(SW_HIDE);
  first.DestroyWindow();
  second.DestroyWindow();
}

TEST_F(GdiViewFixture, SettingsFileProblemsAreReported) {
  // No settings handler has been set yet, so this call gives the first of the message boxes
  // counted below.
  view->LoadPlotSettings();
  class RootlessFile : public PlotSettingsFile {
  public:
    // Loading succeeds but the document is empty, which gets past the load step to the check of
    // the root. Saving always fails, which gives the third message.
    bool Load() override { return true; }
    bool Save() override { return false; }
    std::string GetFile() const override { return "/x/glplotconfig.xml"; }
    ConfigNode GetRootNode() override { return doc->RootNode(); }
    boost::shared_ptr<ConfigObj> GetConfig() override { return doc; }
    boost::shared_ptr<ConfigObj> doc{new ConfigObj};
  };
  // The test keeps its own pointer to the file, so it can add the root to the same document later
  // on.
  auto file = boost::shared_ptr<RootlessFile>(new RootlessFile);
  view->SetConfigHandler(file);
  view->LoadPlotSettings();
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "No plot settings to load.");
  EXPECT_EQ(driver.MessageBoxes()[1].text,
            "The plot settings file is not formatted correctly.\nPlot settings is not loaded");
  // With a root the plot is saved into it; a failed save names the file.
  ConfigNode root = file->doc->AddNode("PlotSettings");
  view->OnSavePlotSettings();
  ASSERT_EQ(driver.MessageBoxes().size(), 3u);
  EXPECT_EQ(driver.MessageBoxes()[2].text, "Failed to save to plot settings at: /x/glplotconfig.xml");
  // The plot is written into the document before the file is saved, so its node is there even
  // though the save failed.
  EXPECT_TRUE(root.HasChild("Plot"));
}

TEST_F(GdiViewFixture, TipsAreCutTo1024Characters) {
  plot->SetInfoLabelFormatter(boost::shared_ptr<InfoLabelFormatter>(new GdiViewLongInfo));
  NMTTDISPINFO info{};
  // Tool 1 is the one the view answers for; the same request for tool 2 below must return FALSE.
  info.hdr.idFrom = 1;
  info.hdr.code = TTN_NEEDTEXT;
  LRESULT result = 1;
  EXPECT_TRUE(view->OnToolTipNotify(0, &info.hdr, &result));
  ASSERT_NE(info.lpszText, nullptr);
  // The 1024 characters do not count the terminating zero, so the buffer behind the text must hold
  // at least 1025.
  EXPECT_EQ(std::strlen(info.lpszText), 1024u);
  info.hdr.idFrom = 2;
  EXPECT_FALSE(view->OnToolTipNotify(0, &info.hdr, &result));
}

TEST_F(GdiViewFixture, PicturesByExtension) {
  // The upper-case extension is intended: the format is chosen without regard to case.
  const std::string png = (folder / "plot.PNG").string();
  ASSERT_TRUE(view->SavePlot(png));
  // The eight bytes of the PNG signature. The length is given explicitly, so the comparison covers
  // exactly the bytes that substr returns.
  EXPECT_EQ(Bytes(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const std::string jpg = (folder / "plot.jpg").string();
  ASSERT_TRUE(view->SavePlot(jpg));
  EXPECT_EQ(Bytes(jpg).substr(0, 2), "\xFF\xD8");
  const std::string bmp = (folder / "plot.bmp").string();
  ASSERT_TRUE(view->SavePlot(bmp));
  EXPECT_EQ(Bytes(bmp).substr(0, 2), "BM");
  // Widening the path one character at a time works because the temporary path is plain ASCII.
  Gdiplus::Bitmap back(std::wstring(png.begin(), png.end()).c_str());
  EXPECT_EQ(back.GetWidth(), 403u);
  EXPECT_EQ(back.GetHeight(), 300u);
  // The item's square lies 10 pixels inside the plot area's top left
  // corner, as the plot lays its area out in the picture's rectangle.
  Gdiplus::Bitmap probe(403, 300, Gdiplus::PixelFormat32bppARGB);
  // The contexts are static so that they outlive the test. The plot remembers fonts by a context's
  // address, and a later context at a reused address would be given fonts that belong to a dead
  // one.
  static std::vector<std::unique_ptr<GDIGLContext>> kept;
  kept.push_back(std::make_unique<GDIGLContext>(boost::shared_ptr<Gdiplus::Graphics>(new Gdiplus::Graphics(&probe))));
  OvRectF area;
  plot->GetPlotAreaRect(*kept.back(), OvRectF(0, 0, 403, 300), area);
  // The context lives on, but the probe bitmap does not, so the graphics drawing on it must be
  // released now.
  kept.back()->SetGraphics(nullptr);
  Gdiplus::Color c;
  // The square runs from 10 to 30 in both directions, so (20, 20) is inside it, (35, 20) is to its
  // right and (20, 5) is above it.
  back.GetPixel(int(area.Left()) + 20, int(area.Top()) + 20, &c);
  EXPECT_EQ(c.GetValue(), 0xFFFF0000u);
  back.GetPixel(int(area.Left()) + 35, int(area.Top()) + 20, &c);
  EXPECT_NE(c.GetValue(), 0xFFFF0000u);
  back.GetPixel(int(area.Left()) + 20, int(area.Top()) + 5, &c);
  EXPECT_NE(c.GetValue(), 0xFFFF0000u);
  // An extension outside the list is refused, and no file is left behind. That includes "jpeg"
  // spelled out: only "jpg" is accepted.
  EXPECT_FALSE(view->SavePlot((folder / "plot.gif").string()));
  EXPECT_FALSE(view->SavePlot((folder / "plot.jpeg").string()));
  EXPECT_FALSE(fs::exists(folder / "plot.gif"));
  // A folder that does not exist is tried for a bitmap format and for the metafile, and both must
  // report the failure.
  EXPECT_FALSE(view->SavePlot((folder / "missing" / "plot.png").string()));
  EXPECT_FALSE(view->SavePlot((folder / "missing" / "plot.emf").string()));
}

TEST_F(GdiViewFixture, EmfPicturesHoldThePlotsTexts) {
  // The name ends in ".png" but contains ".emf", and the result must be a metafile, as the header
  // checks below confirm.
  const std::string emf = (folder / "plot.emf.png").string();
  ASSERT_TRUE(view->SavePlot(emf));
  // If this variable names a folder, copies of both pictures are left there to look at; otherwise
  // nothing outside the temporary folder is written.
  if (const char* keep = std::getenv("OZ_GDI2D_KEEP")) {
    view->SavePlot(std::string(keep) + "/view.png");
    fs::copy_file(emf, std::string(keep) + "/view.emf", fs::copy_options::overwrite_existing);
  }
  const std::string bytes = Bytes(emf);
  // The shortest metafile header is 88 bytes, so this also makes the fixed offsets read below
  // valid.
  ASSERT_GT(bytes.size(), 88u);
  EXPECT_EQ(bytes[0], 1);  // EMR_HEADER
  // The signature follows the record type and size, 4 bytes each, and two rectangles of 16 bytes:
  // 4 + 4 + 16 + 16 = 40.
  EXPECT_EQ(bytes.substr(40, 4), " EMF");
  // Skipped only at this point, so the header checks above still run where the converter is not
  // installed.
  if (!OzHaveTool("emf2svg-conv")) GTEST_SKIP() << "emf2svg is not installed";
  const std::string svg = (folder / "plot.svg").string();
  ASSERT_EQ(std::system(("emf2svg-conv -i '" + emf + "' -o '" + svg + "'").c_str()), 0);
  const std::string text = Bytes(svg);
  EXPECT_NE(text.find("Scores of the plot"), std::string::npos);
  // Every number of both axes (the engine writes none at the far ends).
  for (int x = 0; x < 10; ++x) EXPECT_NE(text.find("CDATA[" + std::to_string(x) + "]"), std::string::npos) << x;
  // The closing bracket makes the match exact, so "1" is not found inside "10". The y axis is
  // checked from 10 to 90; its 0 could not be told from the x axis's 0 by a text search.
  for (int y = 10; y < 100; y += 10) EXPECT_NE(text.find("CDATA[" + std::to_string(y) + "]"), std::string::npos) << y;
}

TEST_F(GdiViewFixture, ABitmapCopyIsABottomUpDibOfAWidthDivisibleByFour) {
  ASSERT_TRUE(view->CopyPlotToClipboard(OvPictureFormatEnum::BMP));
  ClipboardReader reader;
  ASSERT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  HANDLE block = GetClipboardData(CF_DIB);
  ASSERT_NE(block, nullptr);
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
  BITMAPINFOHEADER h;
  std::memcpy(&h, bytes, sizeof h);
  EXPECT_EQ(h.biSize, 40u);
  // 403 is rounded down to 400. At three bytes a pixel a row then takes 1200 bytes, which is
  // already a multiple of four, so the rows need no padding.
  EXPECT_EQ(h.biWidth, 400);
  EXPECT_EQ(h.biHeight, 300);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biCompression, 0u);
  EXPECT_EQ(h.biSizeImage, 400u * 300u * 3u);
  // 96 dots per inch is 96 / 0.0254 = 3779.5 dots per metre, cut to a whole number.
  EXPECT_EQ(h.biXPelsPerMeter, 3779);
  EXPECT_EQ(h.biYPelsPerMeter, 3779);
  // Header and pixels only: a 24 bit picture has no colour table in between.
  ASSERT_EQ(GlobalSize(block), 40u + 400u * 300u * 3u);
  // The rows are the picture's rows from the last to the first.
  Gdiplus::Bitmap expected(400, 300, Gdiplus::PixelFormat24bppRGB);
  {
    boost::shared_ptr<Gdiplus::Graphics> g(new Gdiplus::Graphics(&expected));
    // These settings must match the ones the copy is rendered with, because smoothed edges and
    // text would otherwise differ in some pixels and the rows could not be compared byte for byte.
    g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    g->SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    g->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
    // Kept: the plot keeps fonts made for it by its address.
    static std::vector<std::unique_ptr<GDIGLContext>> kept;
    kept.push_back(std::make_unique<GDIGLContext>(g));
    // Drawn at the full 403 pixels into a bitmap 400 wide, so the last three columns are clipped
    // off and the plot is not squeezed.
    view->DrawGL(*kept.back(), OvRectF(0, 0, 403, 300));
    kept.back()->SetGraphics(nullptr);
  }
  Gdiplus::BitmapData data{};
  const Gdiplus::Rect all(0, 0, 400, 300);
  ASSERT_EQ(expected.LockBits(&all, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat24bppRGB, &data), Gdiplus::Ok);
  int differing = 0;
  // Counts differing rows. Picture row 0 is the last one in the block, at 40 + 299 * 1200 =
  // 358840, and row 299 follows the header directly. The stride is used as a signed value because
  // GDI+ allows it to be negative.
  for (int y = 0; y < 300; ++y)
    differing += std::memcmp(bytes + 40 + std::size_t(299 - y) * 1200,
                             static_cast<const unsigned char*>(data.Scan0) + std::ptrdiff_t(y) * data.Stride, 1200) != 0;
  expected.UnlockBits(&data);
  // The pointer from GlobalLock is used up to the last comparison, so the block is unlocked only
  // after the loop.
  GlobalUnlock(block);
  EXPECT_EQ(differing, 0);
}

TEST_F(GdiViewFixture, AViewThreePixelsWideCopiesOnlyTheHeader) {
  // A width of 3 rounds down to 0, so no pixel data remains: the copy still succeeds and holds
  // just the 40 byte header.
  view->SetWindowPos(nullptr, 0, 0, 3, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(view->OnEditCopyBMP());
  ClipboardReader reader;
  HANDLE block = GetClipboardData(CF_DIB);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 40u);
  BITMAPINFOHEADER h;
  std::memcpy(&h, GlobalLock(block), sizeof h);
  GlobalUnlock(block);
  EXPECT_EQ(h.biWidth, 0);
}

TEST_F(GdiViewFixture, PictureCopiesGoOnTheClipboardAsFiles) {
  ASSERT_TRUE(view->CopyPlotToClipboard(OvPictureFormatEnum::PNG));
  // Held by pointer, so the clipboard can be closed before the test copies again.
  auto reader = std::make_unique<ClipboardReader>();
  HANDLE block = GetClipboardData(CF_HDROP);
  ASSERT_NE(block, nullptr);
  const char* bytes = static_cast<const char*>(GlobalLock(block));
  DROPFILES header;
  std::memcpy(&header, bytes, sizeof header);
  // pFiles is the offset of the first file name from the start of the block; the name ends at its
  // zero byte.
  const std::string path = bytes + header.pFiles;
  GlobalUnlock(block);
  EXPECT_EQ(fs::path(path).filename(), "copypicture.png");
  EXPECT_EQ(Bytes(path).substr(1, 3), "PNG");
  // The folder is the user's own.
  struct stat st;
  ASSERT_EQ(::stat(fs::path(path).parent_path().c_str(), &st), 0);
  // The mask covers all rights of the group and of others, so none of them may be set on the
  // folder.
  EXPECT_EQ(st.st_mode & 077, 0u);
  // Nothing the view cannot write reaches the clipboard.
  EmptyClipboard();
  // Emptying needs the clipboard open, so it comes first; the reader is then closed so that the
  // next copy could open it.
  reader.reset();
  EXPECT_FALSE(view->CopyPlotToClipboard(OvPictureFormatEnum::EPS));
  ClipboardReader again;
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
}

TEST_F(GdiViewFixture, ACopyOfAnotherSizeRendersAtThatSizeAndRestoresTheWindow) {
  CopyPictureOptions& options = GDI2DView::CopyOptions();
  options.SetFormat(OvPictureFormatEnum::BMP);
  options.SetCustomSize(800, 600);
  // Without the dialog the copy goes ahead with the stored options as they are.
  GDI2DView::ShowCopyDialog() = false;
  view->OnEditCopy();
  auto reader = std::make_unique<ClipboardReader>();
  BITMAPINFOHEADER h;
  std::memcpy(&h, GlobalLock(GetClipboardData(CF_DIB)), sizeof h);
  // 800 is divisible by four, so unlike the window's own width it is kept in full.
  EXPECT_EQ(h.biWidth, 800);
  EXPECT_EQ(h.biHeight, 600);
  CRect client;
  // The window must be back at its own size and still visible, whatever was done to it to render
  // at 800 by 600.
  view->GetClientRect(&client);
  EXPECT_EQ(client.Width(), 403);
  EXPECT_EQ(client.Height(), 300);
  EXPECT_TRUE(view->IsWindowVisible());
  // The copy records the window's size in the options, which is what the dialog can offer as the
  // original size.
  EXPECT_EQ(options.GetOriginalWidth(), 403);
  EXPECT_EQ(options.GetOriginalHeight(), 300);
  // A dialog that is cancelled copies nothing.
  EmptyClipboard();
  reader.reset();
  GDI2DView::ShowCopyDialog() = true;
  // The script has to be in place before the copy starts, because the dialog is modal and
  // OnEditCopy returns only once it has closed.
  driver.ScriptModal(CopyToClipboardDialog::kTemplateId, [&](CDialog& d) { driver.Click(d, IDCANCEL); });
  view->OnEditCopy();
  ClipboardReader again;
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
}

// The copy dialog offers the 2D view's four formats; a JPEG copy has the
// size chosen, as the other formats have, and "Do not show this message
// again" is kept for the 2D views only.
TEST_F(GdiViewFixture, TheCopyDialogChoosesTheFormatAndIsNotShownAgainWhenAsked) {
  std::vector<std::string> offered;
  // Runs inside OnEditCopy while the dialog is open. It lists the formats before choosing one, and
  // the list checked afterwards confirms that entry 2 is JPEG.
  driver.ScriptModal(CopyToClipboardDialog::kTemplateId, [&](CDialog& d) {
    auto& formats = ui::test::Driver::Get<CComboBox>(d, CopyToClipboardDialog::kFormatId);
    for (int i = 0; i < formats.GetCount(); ++i) {
      CString text;
      formats.GetLBText(i, text);
      offered.push_back(text.GetString());
    }
    CString width;
    d.GetDlgItemText(CopyToClipboardDialog::kWidthId, width);
    EXPECT_STREQ(width, "403");  // the original size, the initial choice
    driver.ChooseComboEntry(d, CopyToClipboardDialog::kFormatId, 2);  // JPEG
    driver.ChooseComboEntry(d, CopyToClipboardDialog::kSizeId, 2);    // 800x600
    driver.Click(d, CopyToClipboardDialog::kDoNotShowId);
    driver.Click(d, IDOK);
  });
  view->OnEditCopy();
  EXPECT_EQ(offered, (std::vector<std::string>{"Bitmap (BMP)", "EMF (EMF)", "JPEG", "PNG"}));
  EXPECT_EQ(GDI2DView::CopyOptions().GetFormat(), OvPictureFormatEnum::JPEG);
  EXPECT_EQ(GDI2DView::CopyOptions().GetWidth(), 800);
  EXPECT_FALSE(GDI2DView::ShowCopyDialog());
  // The 3D view keeps a flag of its own, which must not change when the 2D view's flag does.
  EXPECT_TRUE(GLPlot3DView::ShowCopyDialog());
  std::string path;
  {
    ClipboardReader reader;
    HANDLE block = GetClipboardData(CF_HDROP);
    ASSERT_NE(block, nullptr);
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    DROPFILES header;
    std::memcpy(&header, bytes, sizeof header);
    path = bytes + header.pFiles;
    GlobalUnlock(block);
    // Emptied so that the file list found at the end can only come from the second copy. The
    // closing brace then closes the clipboard, so that copy can open it.
    EmptyClipboard();
  }
  EXPECT_EQ(fs::path(path).filename(), "copypicture.jpg");
  const std::string jpeg = Bytes(path);
  ASSERT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
  // The frame header (SOF0) holds the height and width chosen.
  const std::size_t frame = jpeg.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  // Converted to unsigned because a plain char may be negative for bytes from 0x80 up, which would
  // spoil the sums below.
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(jpeg[frame + at]); };
  // After the marker come a two byte length and one byte of precision, so the height starts at 5
  // and the width at 7, high byte first: 2 * 256 + 88 = 600 and 3 * 256 + 32 = 800.
  EXPECT_EQ(byte(5) * 256 + byte(6), 600);
  EXPECT_EQ(byte(7) * 256 + byte(8), 800);
  // The view is back at its own size.
  CRect client;
  view->GetClientRect(&client);
  EXPECT_EQ(client.Width(), 403);
  EXPECT_EQ(client.Height(), 300);
  // Not asked again: a PNG copy at the stored size, with no dialog scripted.
  GDI2DView::CopyOptions().SetFormat(OvPictureFormatEnum::PNG);
  view->OnEditCopy();
  ClipboardReader reader;
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
  EXPECT_TRUE(driver.MessageBoxes().empty());
  // Had the dialog been opened without a script it would be listed here, so an empty list shows
  // that it stayed closed.
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

// Save As proposes the frame's title, offers Bitmap, EMF, Jpeg and PNG and
// writes the chosen file.
TEST_F(GdiViewFixture, SaveAsOffersTheFourPictureFormatsUnderTheFramesTitle) {
  // A second view on the fixture's plot, this time inside a frame, because the proposed name comes
  // from the frame's title.
  GDI2DFrame frame(plot);
  ASSERT_TRUE(frame.CreateEx(0, "", "Scores t1/t2: 3", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 240), nullptr, 0));
  ASSERT_NE(frame.GetView(), nullptr);
  const std::string target = (folder / "scores.png").string();
  std::vector<std::pair<CString, CString>> filter;
  CString initial, title, extension;
  // Copies the values out while the dialog is open, then chooses the target; the checks wait until
  // the dialog has closed.
  driver.ScriptCommonDialog<CFileDialog>([&](CFileDialog& d) {
    filter = d.GetFilterEntries();
    initial = d.GetInitialFileName();
    title = d.GetOFN().lpstrTitle;
    extension = d.GetOFN().lpstrDefExt;
    d.ChooseFiles({CString(target.c_str())});
  });
  frame.GetView()->OnSavePlotAs();
  ASSERT_EQ(filter.size(), 4u);
  EXPECT_STREQ(filter[0].second, "*.bmp");
  EXPECT_STREQ(filter[1].second, "*.emf");
  EXPECT_STREQ(filter[2].second, "*.jpg");
  EXPECT_STREQ(filter[3].second, "*.png");
  // The slash and the colon each become a space, and the space after the colon stays, which gives
  // two spaces before the 3. The dialog's title keeps the text unchanged.
  EXPECT_STREQ(initial, "Scores t1 t2  3");
  EXPECT_STREQ(title, "Save Scores t1/t2: 3 As");
  EXPECT_STREQ(extension, "bmp");
  // The default extension is bmp, but the chosen name ends in .png, and the extension of the
  // chosen name decides the format.
  EXPECT_EQ(Bytes(target).substr(1, 3), "PNG");
  // A name the view cannot write is reported.
  driver.ScriptCommonDialog<CFileDialog>(
      [&](CFileDialog& d) { d.ChooseFiles({CString((folder / "scores.gif").string().c_str())}); });
  frame.GetView()->OnSavePlotAs();
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_NE(driver.MessageBoxes()[0].text.find("scores.gif"), std::string::npos);
  // Cancelled: nothing written, nothing said.
  driver.ScriptFileDialog({});
  frame.GetView()->OnSavePlotAs();
  // Still the one message from the refused name: cancelling must not add another.
  EXPECT_EQ(driver.MessageBoxes().size(), 1u);
  frame.DestroyWindow();
}

// The per-user settings file: the view loads its plot settings from it and
// saves them back into it.
TEST_F(GdiViewFixture, ThePerUserSettingsFileLoadsAndSavesThePlotSettings) {
  // Points the per-user folder into the temporary one, so the settings of whoever runs the tests
  // are neither read nor changed. It is set before the handler is made.
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  ConfigHandler::SetDefaultFile((folder / "program" / ConfigHandler::kFileName).string());
  const fs::path user = folder / "config" / "ozmira" / ConfigHandler::kFileName;
  fs::create_directories(user.parent_path());
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the view loads it.
  std::ofstream(user) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PlotSettings />";
  boost::shared_ptr<ConfigHandler> handler(new ConfigHandler);
  view->SetConfigHandler(handler);
  ASSERT_NE(view->GetConfigHandler(), nullptr);
  EXPECT_EQ(view->GetConfigHandler()->GetFile(), user.string());
  view->LoadPlotSettings();
  EXPECT_TRUE(driver.MessageBoxes().empty());
  view->OnSavePlotSettings();
  EXPECT_TRUE(driver.MessageBoxes().empty());
  // The handler's document is the view's: a second load reads the saved file.
  ASSERT_TRUE(handler->Load());
  EXPECT_TRUE(handler->GetRootNode()->HasChild("Plot"));
  // A file of another root is reported and loads nothing.
  std::ofstream(user) << "<Other />";
  // The file is well formed but has another root, so the same message appears as for a document
  // without a root.
  view->LoadPlotSettings();
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text,
            "The plot settings file is not formatted correctly.\nPlot settings is not loaded");
  view->SetConfigHandler(boost::shared_ptr<ConfigHandler>());
  EXPECT_EQ(view->GetConfigHandler(), nullptr);
  // The default file and the environment variable belong to the whole process, so both are put
  // back for the tests that follow.
  ConfigHandler::SetDefaultFile(std::string());
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(GdiViewFixture, AMetafileCopyIsOnTheClipboard) {
  ASSERT_TRUE(view->OnEditCopyEMF());
  ClipboardReader reader;
  HANDLE block = GetClipboardData(CF_ENHMETAFILE);
  ASSERT_NE(block, nullptr);
  // On this platform layer the metafile block holds SVG text. Its length is taken from the block's
  // size, so the text need not end in a zero.
  const std::string svg(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
  GlobalUnlock(block);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
}

// A preview for a 600 dpi printer on a 96 dpi screen scales lengths by
// 600 / 96 and makes fonts at 600 dpi.
TEST_F(GdiViewFixture, PrintPreviewAtSixHundredDpiScalesBySixPointTwoFive) {
  ui::PrinterDescription printer;
  printer.name = "PDF";
  printer.dpi = 600;
  printer.port = (folder / "preview.pdf").string();
  ui::SetPrinters({printer});
  float scale = 0;
  int resolution = 0;
  // The signal hands over the context being drawn to, which is how the test sees the preview's
  // scale. The connection is scoped because the lambda refers to local variables and must not
  // outlive them.
  boost::signals2::scoped_connection drawn = plot->Drawn.connect([&](GLContext& c) {
    scale = c.LPtoDP(1.0f);
    if (auto* gdi = dynamic_cast<GDIGLContext*>(&c)) resolution = gdi->GetFontResolution();
  });
  view->OnFilePrintPreview();
  // One logical unit becomes 600 / 96 = 6.25 device dots.
  EXPECT_FLOAT_EQ(scale, 6.25f);
  EXPECT_EQ(resolution, 600);
  // The printer list is shared as well, so the printer is removed once it is no longer needed.
  ui::SetPrinters({});
}

TEST_F(GdiViewFixture, APrintedPageCarriesTheAxisNumbers) {
  if (!OzHaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
  ui::PrinterDescription printer;
  printer.name = "PDF";
  printer.dpi = 300;
  printer.port = (folder / "printed.pdf").string();
  ui::SetPrinters({printer});
  // Accepts the print dialog with its default choice; it has to be scripted before the command is
  // sent, because the dialog is modal.
  driver.ScriptCommonDialog<CPrintDialog>([](CPrintDialog& d) { d.Choose(CPrintDialog::Choice()); });
  view->SendMessage(WM_COMMAND, 57607, 0);
  ui::SetPrinters({});
  ASSERT_TRUE(fs::exists(folder / "printed.pdf"));
  const std::string pdf = (folder / "printed.pdf").string();
  const std::string info = OzToolOutput("pdfinfo '" + pdf + "'");
  // The line end after the 1 keeps 10 or more pages from matching.
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\\n"))) << info;
  const std::string text = OzToolOutput("pdftotext '" + pdf + "' -");
  EXPECT_NE(text.find("Scores of the plot"), std::string::npos) << text;
  // Each number must stand between white space or the ends of the text, so the 5 is not found
  // inside the 50, nor the 9 inside the 90.
  for (const char* number : {"90", "50", "10", "9", "5"})
    EXPECT_TRUE(std::regex_search(text, std::regex(std::string("(^|\\s)") + number + "(\\s|$)"))) << number << "\n" << text;
}

namespace {

// Every point's default label style is style 0.
class GdiViewOneStyleLabels : public Plot2DLabels {
public:
  // Both overrides answer from the label set's own style 0, so the set must hold at least one
  // style before they are called. Points without a special style all share it.
  const LabelPtr& GetDefaultLabelStyle(unsigned) const override { return GetLabelStyleIndex(0); }
  OvLabel2D* GetDefaultLabelStylePointer(unsigned) const override { return GetLabelStyleIndex(0).get(); }
};

}  // namespace

// The newest marks get a label style of their own; older marks and a plot
// without marks leave the labels as they are.
TEST_F(GdiViewFixture, MarkedPointsGetALabelStyleOfTheirOwn) {
  auto labels = boost::shared_ptr<GdiViewOneStyleLabels>(new GdiViewOneStyleLabels);
  // One style to start with, the style 0 that every point falls back on.
  labels->SetNumLabels(1);
  auto marking = boost::shared_ptr<MarkingDataHandler>(new MarkingDataHandler);
  plot->SetLabels(labels);
  plot->SetMarkingHandler(marking);
  // Without any marks the call must add nothing, so the count stays at one.
  view->AddSpecialMarkedLabels();
  EXPECT_EQ(labels->SizeLabels(), 1u);

  marking->MarkValues(MarkingDataHandler::MarkNew, {1, 3});
  view->AddSpecialMarkedLabels();
  ASSERT_EQ(labels->SizeLabels(), 2u);
  // Points 1 and 3 were marked and share the added style at index 1, while point 2 between them
  // keeps style 0: the style goes to the marked points, not to the range they span.
  EXPECT_EQ(labels->GetLabelStyle(1), labels->GetLabelStyleIndex(1));
  EXPECT_EQ(labels->GetLabelStyle(3), labels->GetLabelStyleIndex(1));
  EXPECT_EQ(labels->GetLabelStyle(2), labels->GetLabelStyleIndex(0));
  // The same marks again keep their style.
  view->AddSpecialMarkedLabels();
  // Calling again with unchanged marks must not add a third style, so repeated calls do not make
  // the set grow.
  EXPECT_EQ(labels->SizeLabels(), 2u);
}

// With the label set in place when the view is made, the root handler has a
// "Labels" node: the style made for the marked points opens on its own page.
TEST(GdiViewSettings, TheLabelStyleOfMarkedPointsOpensOnItsPage) {
  ui::test::Driver driver;
  boost::shared_ptr<Plot2D> plot = GdiViewPlot();
  auto labels = boost::shared_ptr<GdiViewOneStyleLabels>(new GdiViewOneStyleLabels);
  labels->SetNumLabels(1);
  auto marking = boost::shared_ptr<MarkingDataHandler>(new MarkingDataHandler);
  // Set before the view is made, because the view's root handler gets its "Labels" node from the
  // label set the plot has at that moment.
  plot->SetLabels(labels);
  plot->SetMarkingHandler(marking);
  GDI2DView view(plot);
  ASSERT_TRUE(view.CreateEx(0, "", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 240), nullptr, 1));
  auto* root = dynamic_cast<Plot2DPropertiesHandler*>(view.GetHandler().get());
  ASSERT_NE(root, nullptr);
  auto handler = std::dynamic_pointer_cast<Label2DStyleParentHandler>(root->GetSettingsHandler("Labels"));
  ASSERT_TRUE(handler);
  // One child for the single style the set starts with; the second appears only once the marks
  // have been handled.
  EXPECT_EQ(handler->NumSettingsHandlers(), 1u);

  marking->MarkValues(MarkingDataHandler::MarkNew, {1, 3});
  view.AddSpecialMarkedLabels();
  ASSERT_EQ(labels->SizeLabels(), 2u);
  // The new style must reach the handler that already exists, as a new child node, and not only
  // the label set.
  ASSERT_EQ(handler->NumSettingsHandlers(), 2u);
  OvSettingsDialog* dialog = OvSettingsDialog::Instance();
  // The test never opens the dialog itself: AddSpecialMarkedLabels does it when it makes the new
  // style.
  EXPECT_TRUE(dialog->IsWindowVisible());
  Label2DStylePage* page = GetLabel2DStylePage();
  EXPECT_EQ(dialog->GetSheet().GetActivePage(), page);
  ASSERT_EQ(page->GetLabels().size(), 1u);
  // The page edits the handler's working style at index 1, the one just added, and no other.
  EXPECT_EQ(page->GetLabels()[0], handler->GetWorkingStyles()[1]);
  auto& tree = dialog->GetTree();
  std::vector<std::string> selected;
  // Walks the tree and collects all selected items, so the comparison below also fails if a second
  // node is still selected. The names count from one, so the style at index 1 is "Label 2".
  for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextItem(item))
    if (tree.GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) selected.emplace_back(tree.GetItemText(item));
  EXPECT_EQ(selected, std::vector<std::string>{"Label 2"});
  // Clears and hides the shared dialog while the view and its handler still exist.
  dialog->ClearPropertiesHandler();
  dialog->ShowWindow(SW_HIDE);
  view.DestroyWindow();
}
