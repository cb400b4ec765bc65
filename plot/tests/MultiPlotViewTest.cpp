// The multi-plot view over a grid: the grid fills the client area, the
// mouse reaches the tools with the plot under it and the grid, subplot
// zoom and its navigation, the maximised plot area, the grid's picture
// through Save As, and the zoom adaptor over a single plot.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <cstdlib>

#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/window/CDC.h"
#include "platform/testing/CursorPictures.h"
#include "platform/testing/ToolOutput.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/InputDelivery.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/SystemServices.h"
#include "platform/window/PrinterDC.h"
#include "platform/window/UiContext.h"
#include "plot/chart/ChartModel.h"
#include "plot/factory/PlotControl.h"
#include "platform/window/CWinApp.h"
#include "platform/window/Clipboard.h"
#include "platform/window/headless/Driver.h"
#include "plot/factory/PlotFactory.h"
#include "plot/factory/PlotTool.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tests/PlotToolsTestSupport.h"
#include "plot/tests/PlotWindowTestSupport.h"
#include "plot/tools/FreeMarkAreaPlotTool.h"
#include "plot/tools/MarkAreaPlotTool.h"
#include "plot/tools/ScreenReaderTool.h"
#include "plot/tools/ZoomTools.h"
#include "plot/views/MultiPlotView.h"
#include "plot/views/PlotSettingsHandler.h"
#include "platform/window/CDocument.h"
#include "plot/window/CopyClipboardDialog.h"
#include "plot/window/PlotMDIChildWnd.h"
#include "utilities/Exception.h"

namespace {

// Gives each test an MDI main window that the application object points to, so that frames made by
// the plot factory appear as its children. The tests open a grid with Open, turn data coordinates
// into view points with InView, and send mouse input through the driver to the view rather than to
// the plot windows.
class MultiPlotViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    plottest::RegisterPlotWindowResources();
    // The dialog switch, the copy format and the copy type are static and outlive a test, so they
    // are set here again; otherwise a copy test would change what a later test starts with.
    BasePlotView::sbHideDialog = false;
    MultiPlotView::GetCopyFormat() = CopyFormat();
    MultiPlotView::CopyType() = 1;
    ASSERT_TRUE(m_main.Create(nullptr, "Main", WS_VISIBLE, CRect(0, 0, 1024, 768)));
    m_app.m_pMainWnd = &m_main;
  }
  void TearDown() override {
    // The tool control is shared by the tests as well. Going back to the base tool comes first,
    // while the plots that the current tool may have drawn on still have their windows.
    PlotToolControl::Instance()->ChangeState(PlotTool::Instance());
    for (CMDIChildWnd* child : m_main.GetMDIChildren()) child->DestroyWindow();
    m_main.DestroyWindow();
    m_app.m_pMainWnd = nullptr;
    BasePlotView::sbHideDialog = false;
  }
  // A frame with a grid of n plots in one row.
  MultiPlotView* Open(unsigned n) {
    // GridLayout takes columns before rows, and GetPlot(column, row) counts both from 1, so the
    // plots of this grid are GetPlot(1, 1) to GetPlot(n, 1).
    auto* grid = new GridLayout(n, 1);
    for (unsigned i = 0; i < n; ++i) grid->AddPlot(new plottest::GridPointsInfo);
    EXPECT_TRUE(GetPlotFactory()->CreateMultiPlotFrame("Grid", grid, 0));
    auto* child = dynamic_cast<PlotMDIChildWnd*>(m_main.MDIGetActive());
    // An ASSERT cannot be used in a function that returns a value, so a failure is recorded here
    // and null is returned; callers have to check the result with their own ASSERT_NE.
    EXPECT_NE(child, nullptr);
    return child ? dynamic_cast<MultiPlotView*>(child->GetChild()) : nullptr;
  }
  // The factory's sub-plot bar, made on the main window when it is not yet.
  void MakeSubplotBar(OvSubplotBar*& bar) {
    bar = GetPlotFactory()->GetSubplotBar();
    // The bar object belongs to the factory and can come from an earlier test that destroyed its
    // window, so the window handle decides whether it has to be created, not the pointer.
    if (!bar->GetSafeHwnd()) {
      ASSERT_TRUE(bar->Create(&m_main, 0x40002800, 12696));
    }
  }
  // The plot's window rectangle goes through screen coordinates into the view's client
  // coordinates, so it can be compared directly with the client area and with what CalcSize
  // returns.
  static CRect ChartRect(PlotInfo* info, CWnd& view) {
    CRect r;
    CWnd::FromHandle(info->GetPlot()->GetPlotWnd())->GetWindowRect(&r);
    view.ScreenToClient(&r);
    return r;
  }
  static Plot2D* Plot2DOf(PlotInfo* info) { return dynamic_cast<Plot2D*>(info->GetPlot()); }
  // Data coordinates become a pixel in the plot's own window, then a screen point, then a point in
  // the view. The last two steps matter for every plot whose window does not start at the view's
  // origin.
  CPoint InView(MultiPlotView& view, PlotInfo* info, double x, double y) {
    CPoint p;
    EXPECT_TRUE(Plot2DOf(info)->GetPixel(x, y, p));
    CWnd::FromHandle(info->GetPlot()->GetPlotWnd())->ClientToScreen(&p);
    view.ScreenToClient(&p);
    return p;
  }

  ui::test::Driver m_driver;
  CWinApp m_app;
  CMDIFrameWnd m_main;
  plottest::TempDir m_dir;
};

}  // namespace

// The pointer is chosen before the move reaches the view: the zoom's
// picture shows over the plot area of the plot under the mouse, even the
// first time the mouse comes to that plot, and the arrow between plots.
TEST_F(MultiPlotViewTest, TheZoomPointerShowsOverThePlotAreaOfThePlotUnderTheMouse) {
  // Registers a picture for the zoom cursor with a side of 3, so the side of the shown cursor
  // tells the cases apart: 3 over a plot area, 0 where no such picture is shown.
  OzRegisterCursorPicture(12165, 3);
  MultiPlotView* view = Open(2);
  ASSERT_NE(view, nullptr);
  view->SetWindowPos(nullptr, 0, 0, 800, 400, SWP_NOMOVE | SWP_NOZORDER);
  GridLayout* grid = view->GetGridLayout();
  PlotToolControl::Instance()->ChangeState(ZoomXYTool::Instance());
  PlotInfo* first = grid->GetPlot(1, 1);
  PlotInfo* second = grid->GetPlot(2, 1);
  // The mouse starts on the first plot and makes it the active one, so the first case below really
  // is the first visit to the second plot.
  m_driver.MoveMouse(*view, InView(*view, first, 45, 45));
  ASSERT_EQ(grid->GetActivePlot(), first);
  struct Case {
    const char* what;
    CPoint at;
    int side;
  };
  CRect chart = ChartRect(second, *view);
  const Case cases[] = {
      {"the second plot's area, first time there", InView(*view, second, 45, 45), 3},
      {"the second plot's corner, outside its area", CPoint(chart.left + 2, chart.top + 2), 0},
      {"the first plot's area again", InView(*view, first, 45, 45), 3},
  };
  for (const Case& c : cases) {
    // The wait cursor is put up before each move. If the move set no cursor at all, it would stay
    // and the arrow check would fail, instead of passing on what the previous case left behind.
    SetCursor(LoadStandardCursor(IDC_WAIT));
    m_driver.MoveMouse(*view, c.at);
    EXPECT_EQ(OzShownCursorSide(), c.side) << c.what;
    if (c.side == 0) {
      EXPECT_EQ(CursorId(GetCursor()), IDC_ARROW) << c.what;
    }
  }
}

TEST_F(MultiPlotViewTest, TheGridFillsTheViewAndTheMouseReachesThePlotUnderIt) {
  MultiPlotView* view = Open(3);
  ASSERT_NE(view, nullptr);
  GridLayout* grid = view->GetGridLayout();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->GetParent(), view);
  // The cells split the area CalcSize leaves: left-over pixels go to the
  // first columns.
  view->SetWindowPos(nullptr, 0, 0, 302, 200, SWP_NOMOVE | SWP_NOZORDER);
  CRect client;
  view->GetClientRect(&client);
  const CRect area = grid->CalcSize(client);
  // An area 302 pixels wide would give a base of 100 and 2 extra pixels, so the columns would be
  // 101, 101 and 100 wide.
  const int base = area.Width() / 3, extra = area.Width() % 3;
  for (unsigned c = 1; c <= 3; ++c) {
    const CRect cell = ChartRect(grid->GetPlot(c, 1), *view);
    EXPECT_EQ(cell.Width(), base + (static_cast<int>(c) <= extra ? 1 : 0)) << c;
    EXPECT_EQ(cell.top, area.top);
    EXPECT_EQ(cell.bottom, area.bottom);
  }
  EXPECT_FALSE(view->GetScrollBars().IsHorizontalShown()) << "three plots, none zoomed: no scroll bars";

  // The wheel over the second plot zooms that plot only, in its own data
  // coordinates (1.25 .. 96.25 of 0 .. 100 on each axis, around the point).
  view->SetWindowPos(nullptr, 0, 0, 900, 400, SWP_NOMOVE | SWP_NOZORDER);
  PlotToolControl::Instance()->ChangeState(ZoomXYTool::Instance());
  PlotInfo* second = grid->GetPlot(2, 1);
  const CPoint at = InView(*view, second, 50, 50);
  m_driver.MoveMouse(*view, at);
  EXPECT_EQ(grid->GetActivePlot(), second);
  // WM_MOUSEWHEEL carries the mouse position in screen coordinates, while WM_XBUTTONUP further
  // down carries client coordinates; hence the converted point here and the plain one there. The
  // 120 in the high word is one notch of the wheel.
  CPoint screen = at;
  view->ClientToScreen(&screen);
  view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(screen.x, screen.y));
  EXPECT_TRUE(Plot2DOf(second)->IsZoomed());
  EXPECT_FALSE(Plot2DOf(grid->GetPlot(1, 1))->IsZoomed());
  EXPECT_FALSE(Plot2DOf(grid->GetPlot(3, 1))->IsZoomed());
  EXPECT_TRUE(grid->IsZoomed());
  view->OnZoomOut();
  EXPECT_FALSE(Plot2DOf(second)->IsZoomed()) << "zoom out takes back the grid's last step";
  // The mouse's back button takes it back as well.
  view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(screen.x, screen.y));
  ASSERT_TRUE(Plot2DOf(second)->IsZoomed());
  // The result is 1 when the back button was used for a zoom out. The same message once more
  // returns 0, since the grid has no step left to take back.
  EXPECT_EQ(view->SendMessage(WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON1), MAKELPARAM(at.x, at.y)), 1);
  EXPECT_FALSE(Plot2DOf(second)->IsZoomed());
  EXPECT_EQ(view->SendMessage(WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON1), MAKELPARAM(at.x, at.y)), 0);
}

// A repaint of a grid plot's chart in the middle of a drag wipes the
// dragged area (tinted, or inverted on a 16-bit screen); once the chart says
// it repainted, the view has the tool draw it again, so that it keeps
// showing and the next move takes off what is on the screen.
TEST_F(MultiPlotViewTest, AnAreaDraggedOnAGridPlotKeepsShowingAfterItsChartRepaints) {
  MultiPlotView* view = Open(2);
  ASSERT_NE(view, nullptr);
  view->SetWindowPos(nullptr, 0, 0, 800, 400, SWP_NOMOVE | SWP_NOZORDER);
  PlotInfo* first = view->GetGridLayout()->GetPlot(1, 1);
  const HWND chart = first->GetPlot()->GetPlotWnd();
  MarkAreaPlotTool* tool = MarkAreaPlotTool::Instance();
  PlotToolControl::Instance()->ChangeState(tool);
  for (const int bits : {16, 32}) {
    SCOPED_TRACE(bits == 16 ? "inverted" : "tinted");
    ui::SetScreenBitsPerPixel(bits);
    // Paints the chart window afresh and makes that the picture on the screen, without anything a
    // tool had drawn over it. The surface made here is released here.
    const auto repaint = [chart] {
      cairo_surface_t* fresh = ui::PaintWindowPicture(*CWnd::FromHandle(chart));
      ui::KeepShownPicture(chart, fresh);
      cairo_surface_destroy(fresh);
    };
    repaint();
    m_driver.PressMouse(*view, InView(*view, first, 20, 70));
    m_driver.Idle();
    m_driver.DragMouse(*view, InView(*view, first, 60, 30));
    ASSERT_TRUE(tool->IsDragMode());
    CRect r;
    ASSERT_TRUE(tool->GetMarkedRect(r));
    // Two pixels are watched: one in the middle of the top edge and one in the centre of the area.
    // The edge pixel decides for the inverted drawing at 16 bits, the centre pixel for the tint at
    // 32 bits.
    const CPoint inside((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const COLORREF dragged = ui::GetShownPixel(chart, inside.x, r.top);
    const COLORREF tinted = ui::GetShownPixel(chart, inside.x, inside.y);
    repaint();
    const bool shows = bits == 16 ? ui::GetShownPixel(chart, inside.x, r.top) == dragged
                                  : ui::GetShownPixel(chart, inside.x, inside.y) == tinted;
    // This is the control for the checks below: the repaint must really have wiped the area, or
    // the pixels would match afterwards even if the view did nothing.
    ASSERT_FALSE(shows) << "the repaint left the dragged area on the chart";
    // The repaint lambda changes the picture without telling the view, so the test sends the
    // chart's notification itself, with the chart's window handle in the WPARAM.
    view->SendMessage(XRT_NOTIFY_REPAINTED, reinterpret_cast<WPARAM>(chart), 0);
    // Both colours have to be exactly those from before the repaint, so drawing nothing fails
    // here, and so does a tint laid on with a different strength.
    EXPECT_EQ(dragged, ui::GetShownPixel(chart, inside.x, r.top));
    EXPECT_EQ(tinted, ui::GetShownPixel(chart, inside.x, inside.y));
    m_driver.ReleaseMouse(*view, InView(*view, first, 60, 30));
    EXPECT_FALSE(tool->IsDragMode());
  }
  ui::SetScreenBitsPerPixel(32);
}

TEST_F(MultiPlotViewTest, SubplotZoomStepsThroughThePlotsAndZoomOutEndsIt) {
  MultiPlotView* view = Open(3);
  ASSERT_NE(view, nullptr);
  GridLayout* grid = view->GetGridLayout();
  PlotInfo* first = grid->GetPlot(1, 1);
  PlotInfo* second = grid->GetPlot(2, 1);
  PlotInfo* third = grid->GetPlot(3, 1);
  // The first and the last plot have no neighbour on their outer side. The lookup gives null
  // there, and the left and right commands below must then keep the current plot.
  EXPECT_EQ(grid->GetLeftPlot(first), nullptr);
  EXPECT_EQ(grid->GetRightPlot(third), nullptr);
  grid->ZoomPlot(GridLayout::SubPlotZoom, first);
  ASSERT_EQ(grid->GetZoomedPlot(), first);
  CRect client;
  view->GetClientRect(&client);
  EXPECT_EQ(ChartRect(first, *view), grid->CalcSize(client)) << "the zoomed plot fills the grid's area";
  view->OnSubplotLeft();
  EXPECT_EQ(grid->GetZoomedPlot(), first) << "no plot before the first";
  view->OnSubplotRight();
  EXPECT_EQ(grid->GetZoomedPlot(), second);
  view->OnSubplotRight();
  EXPECT_EQ(grid->GetZoomedPlot(), third);
  view->OnSubplotRight();
  EXPECT_EQ(grid->GetZoomedPlot(), third);
  view->OnSubplotLeft();
  EXPECT_EQ(grid->GetZoomedPlot(), second);
  // By now the enlarged plot has changed three times, from first to second, to third and back to
  // second. If each change had been stored as a step, one zoom out would return to another
  // enlarged plot.
  view->OnZoomOut();
  EXPECT_FALSE(grid->IsSubplotZoomed()) << "switching plots added no steps: one zoom out ends it";
  EXPECT_FALSE(grid->IsZoomed());
  // A cell of three is about a third of the client width, so less than half shows that the plot is
  // back in its cell and not merely flagged as no longer zoomed.
  EXPECT_LT(ChartRect(second, *view).Width(), client.Width() / 2);
}

TEST_F(MultiPlotViewTest, MaximisingHidesTheBandsAndRestoringBringsThemBack) {
  MultiPlotView* view = Open(2);
  ASSERT_NE(view, nullptr);
  GridLayout* grid = view->GetGridLayout();
  grid->SetHeader("Header");
  // The footer is hidden beforehand so that the bands differ. A restore that simply switched all
  // of them on would pass for the header but fail for the footer.
  grid->SetIsFooterVisible(false);
  view->OnMaximisePlotArea();
  EXPECT_TRUE(view->IsMaximised());
  EXPECT_FALSE(grid->IsHeaderVisible());
  EXPECT_FALSE(grid->IsCopyrightNoticeVisible());
  EXPECT_TRUE(grid->GetPlot(1, 1)->GetPlot()->IsMaximizedPlotArea());
  CRect client;
  view->GetClientRect(&client);
  EXPECT_EQ(ChartRect(grid->GetPlot(1, 1), *view).top, client.top) << "no header band left";
  // The same command works both ways: called on a maximised view it restores the bands and the
  // plots.
  view->OnMaximisePlotArea();
  EXPECT_FALSE(view->IsMaximised());
  EXPECT_TRUE(grid->IsHeaderVisible());
  EXPECT_TRUE(grid->IsCopyrightNoticeVisible());
  EXPECT_FALSE(grid->IsFooterVisible()) << "each band gets its own state back";
  EXPECT_FALSE(grid->GetPlot(1, 1)->GetPlot()->IsMaximizedPlotArea());
}

TEST_F(MultiPlotViewTest, SaveAsWritesTheGridAtTheViewsSize) {
  MultiPlotView* view = Open(2);
  ASSERT_NE(view, nullptr);
  CRect client;
  view->GetClientRect(&client);
  const std::string path = m_dir.File("grid.png");
  // Both dialogs run inside SaveAs, so their answers are scripted before the call. The size dialog
  // is accepted unchanged, which is why the picture is expected to have the size of the client
  // area.
  m_driver.ScriptModal(CopyClipboardDialog::IDD_SIZE_ONLY, [&](CDialog& d) { m_driver.Click(d, IDOK); });
  m_driver.ScriptFileDialog({CString(path.c_str())});
  ASSERT_TRUE(view->SaveAs());
  const plottest::Pixels png = plottest::ReadPngPixels(path);
  EXPECT_EQ(png.width, client.Width());
  EXPECT_EQ(png.height, client.Height());
  // The size dialog needs its script again for the second call. An empty list of files stands for
  // cancelling the file dialog, and SaveAs must report that as false.
  m_driver.ScriptModal(CopyClipboardDialog::IDD_SIZE_ONLY, [&](CDialog& d) { m_driver.Click(d, IDOK); });
  m_driver.ScriptFileDialog({});
  EXPECT_FALSE(view->SaveAs()) << "a cancelled file dialog saves nothing";
}

TEST_F(MultiPlotViewTest, TheZoomAdaptorServesTheOnlyOrTheZoomedPlot) {
  MultiPlotView* one = Open(1);
  ASSERT_NE(one, nullptr);
  GridLayoutZoomable single;
  single.SetGridLayout(one->GetGridLayout());
  EXPECT_TRUE(single.IsValid()) << "a grid of one plot";
  float lo = 0, hi = 0;
  single.GetRange(1, lo, hi);
  EXPECT_FLOAT_EQ(lo, 0);
  EXPECT_FLOAT_EQ(hi, 100);
  // The first pair is the range of axis 0 and the second that of axis 1, so reading axis 0 back
  // gives 10 to 20. Values different from the 0 to 100 read before show that the zoom reached the
  // plot.
  single.SetZoomRange(10, 20, 30, 40);
  single.GetRange(0, lo, hi);
  EXPECT_FLOAT_EQ(lo, 10);
  EXPECT_FLOAT_EQ(hi, 20);

  MultiPlotView* two = Open(2);
  ASSERT_NE(two, nullptr);
  GridLayoutZoomable pair;
  pair.SetGridLayout(two->GetGridLayout());
  EXPECT_FALSE(pair.IsValid()) << "two plots, none zoomed";
  // Enlarging one subplot makes the choice unambiguous. The adaptor was given its grid before
  // this, so it has to look at the grid's present state when asked, not at the state when it was
  // set.
  two->GetGridLayout()->ZoomPlot(GridLayout::SubPlotZoom, two->GetGridLayout()->GetPlot(2, 1));
  EXPECT_TRUE(pair.IsValid());
  EXPECT_EQ(pair.Plot(), Plot2DOf(two->GetGridLayout()->GetPlot(2, 1)));
}

TEST_F(MultiPlotViewTest, PrintingPutsTheWholeGridOnOnePage) {
  if (!OzHaveTool("pdfinfo") || !OzHaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
  MultiPlotView* view = Open(2);
  ASSERT_NE(view, nullptr);
  view->GetGridLayout()->SetHeader("Grid header");
  view->GetGridLayout()->SetFooter("Grid footer");
  ui::PrinterDescription pdf;
  pdf.name = "PDF";
  // The port of this printer is a file path, so the print job ends up as a PDF that the tools
  // below can read.
  pdf.port = m_dir.File("grid.pdf");
  ui::SetPrinters({pdf});
  m_driver.ScriptModal(CopyClipboardDialog::IDD_SIZE_ONLY, [&](CDialog& d) { m_driver.Click(d, IDOK); });
  m_driver.ScriptCommonDialog<CPrintDialog>([](CPrintDialog& d) {
    // If the default choice is refused, the dialog is cancelled. That lets the modal call return,
    // and the test fails at Print instead of waiting for an answer.
    if (!d.Choose({})) d.EndDialog(IDCANCEL);
  });
  EXPECT_TRUE(view->Print());
  ui::SetPrinters({ui::PrinterDescription{}});
  ASSERT_TRUE(std::filesystem::exists(pdf.port));
  const std::string info = OzToolOutput("pdfinfo '" + pdf.port + "'");
  // The line break in the pattern ends the number, so 10 or 12 pages do not match as 1.
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
  const std::string text = OzToolOutput("pdftotext -raw '" + pdf.port + "' -");
  EXPECT_NE(text.find("Grid header"), std::string::npos) << text;
  EXPECT_NE(text.find("Grid footer"), std::string::npos) << text;
  std::istringstream words(text);
  // Whole words are counted, not substrings, so the 10 inside 100 does not count as a label 10.
  std::multiset<std::string> seen;
  for (std::string word; words >> word;) seen.insert(word);
  // Two plots with two axes each make four axes labelled 0, 10, up to 100, so each number must
  // occur at least four times. Fewer would mean that a plot or an axis is missing from the page.
  for (int n = 0; n <= 100; n += 10) EXPECT_GE(seen.count(std::to_string(n)), 4u) << n << "\n" << text;
}

TEST_F(MultiPlotViewTest, TheSubplotBarShowsWhileOneOfSeveralPlotsFillsTheView) {
  OvSubplotBar* bar = nullptr;
  ASSERT_NO_FATAL_FAILURE(MakeSubplotBar(bar));
  MultiPlotView* view = Open(2);
  ASSERT_NE(view, nullptr);
  GridLayout* grid = view->GetGridLayout();
  // The bar starts hidden, so that its being visible after the zoom is the work of the zoom and
  // not of its creation.
  m_main.ShowControlBar(bar, FALSE, FALSE);
  grid->ZoomPlot(GridLayout::SubPlotZoom, grid->GetPlot(1, 1));
  EXPECT_TRUE(bar->IsWindowVisible());
  grid->ZoomOut();
  EXPECT_FALSE(bar->IsWindowVisible());
  bar->DestroyWindow();
}

TEST_F(MultiPlotViewTest, CopyingTheActiveSubplotZoomsToItForTheCopyOnly) {
  MultiPlotView* view = Open(2);
  ASSERT_NE(view, nullptr);
  GridLayout* grid = view->GetGridLayout();
  CRect before;
  view->GetClientRect(&before);
  // The size dialog is off for the session: the stored choice is used.
  BasePlotView::sbHideDialog = true;
  // GetCopyFormat returns a reference to the stored format, so these assignments are what Copy
  // reads when no dialog is shown. A size of 640 × 480 is set explicitly to compare with the
  // copied picture.
  CopyFormat& format = MultiPlotView::GetCopyFormat();
  format.format = 0;
  format.width = 640;
  format.height = 480;
  MultiPlotView::CopyType() = 0;  // only the active subplot; none is active: cell (1, 1)
  ASSERT_TRUE(view->Copy());
  MultiPlotView::CopyType() = 1;
  EXPECT_FALSE(grid->IsSubplotZoomed()) << "the subplot zoom ends with the copy";
  EXPECT_FALSE(grid->IsZoomed());
  CRect after;
  view->GetClientRect(&after);
  EXPECT_EQ(after, before) << "the view gets its size back";
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE png = GetClipboardData(RegisterClipboardFormat("PNG"));
  ASSERT_NE(png, nullptr);
  const std::string path = m_dir.File("copied.png");
  {
    std::ofstream out(path, std::ios::binary);
    // The data is copied out while the clipboard is open, because the handle belongs to the
    // clipboard; it is locked and unlocked here but not freed. The enclosing block closes the
    // stream, so the file is complete before it is read back.
    out.write(static_cast<const char*>(GlobalLock(png)), static_cast<std::streamsize>(GlobalSize(png)));
    GlobalUnlock(png);
  }
  CloseClipboard();
  const plottest::Pixels copied = plottest::ReadPngPixels(path);
  EXPECT_EQ(copied.width, 640);
  EXPECT_EQ(copied.height, 480);
}

TEST_F(MultiPlotViewTest, CommandStatesFollowTheGridAndTheActivePlot) {
  MultiPlotView* view = Open(2);
  ASSERT_NE(view, nullptr);
  GridLayout* grid = view->GetGridLayout();
  // Records what an update handler sets. A command whose handler never calls Enable reads as
  // disabled, and a check of -1 means SetCheck was not called, which differs from the 0 of an
  // unchecked item.
  struct State : CCmdUI {
    void Enable(BOOL on = TRUE) override { enabled = on != FALSE; }
    void SetCheck(int check = 1) override { checked = check; }
    bool enabled = false;
    int checked = -1;
  };
  // The state is asked through OnCmdMsg, the way a menu or toolbar does it, so the routing of the
  // command to its handler is tested along with the answer.
  auto state = [&](UINT id) {
    State ui;
    ui.m_nID = id;
    view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui;
  };
  EXPECT_FALSE(state(12667).enabled) << "nothing to zoom out";
  EXPECT_FALSE(state(12701).enabled) << "no subplot zoomed";
  grid->ZoomPlot(GridLayout::SubPlotZoom, grid->GetPlot(1, 1));
  EXPECT_TRUE(state(12667).enabled);
  EXPECT_TRUE(state(12701).enabled) << "a plot follows the zoomed one";
  EXPECT_FALSE(state(12704).enabled) << "none before it";
  // The same id with CN_COMMAND runs the command. The second plot is the last of the two, so the
  // command must be disabled right after.
  view->OnCmdMsg(12701, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(grid->GetZoomedPlot(), grid->GetPlot(2, 1));
  EXPECT_FALSE(state(12701).enabled);
  EXPECT_EQ(state(12708).checked, 0);
  // Mark modes ask the active plot: none yet, then the plot under the mouse.
  EXPECT_FALSE(state(12697).enabled);
  grid->SetActivePlot(grid->GetPlot(2, 1));
  EXPECT_TRUE(state(12697).enabled);
}

namespace {

// The configuration commands in a temporary $XDG_CONFIG_HOME.
class MultiPlotSettingsTest : public MultiPlotViewTest {
protected:
  void SetUp() override {
    // The old value is copied into a string because a later setenv may invalidate the pointer from
    // getenv. The flag keeps a variable that was set but empty apart from one that was not set at
    // all.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) m_old = old, m_hadOld = true;
    ::setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
    // The base set-up runs after the variable has changed, so any settings looked up from there on
    // come from the temporary folder.
    MultiPlotViewTest::SetUp();
  }
  void TearDown() override {
    // The windows are closed while the variable still points to the temporary folder; the user's
    // own value returns after that.
    MultiPlotViewTest::TearDown();
    if (m_hadOld)
      ::setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }
  plottest::TempDir m_config;
  std::string m_old;
  bool m_hadOld = false;
};

// The class supports dynamic creation so that RUNTIME_CLASS can hand it to the factory's document
// templates.
class MultiPlotDocument : public CDocument {
  DECLARE_DYNCREATE(MultiPlotDocument)
};
IMPLEMENT_DYNCREATE(MultiPlotDocument, CDocument)

}  // namespace

TEST_F(MultiPlotSettingsTest, SwitchingConfigurationsLoadsTheBandsAndLaysTheGridOutAgain) {
  MultiPlotView* view = Open(2);
  ASSERT_NE(view, nullptr);
  GridLayout* grid = view->GetGridLayout();
  grid->SetHeader("Header");
  grid->SetIsHeaderVisible(true);
  grid->SetHeaderAdjustment(0);
  grid->SetActivePlot(grid->GetPlot(1, 1));
  view->SendMessage(WM_COMMAND, 12673, 0);  // save as default plot settings
  // The grid now gets the opposite state and is saved under a second name. It stays in that state,
  // so the switch to the default below has to change both the visibility and the adjustment to
  // pass.
  grid->SetIsHeaderVisible(false);
  grid->SetHeaderAdjustment(2);
  grid->SavePlotSettings("NoHeader", true);

  view->OnPlotviewSwitchplotsettingsDefault();
  EXPECT_TRUE(grid->IsHeaderVisible());
  EXPECT_EQ(grid->GetHeaderAdjustment(), 0);
  const int withHeader = ChartRect(grid->GetPlot(1, 1), *view).top;
  EXPECT_GT(withHeader, 0) << "the header band lies above the cells";

  view->SwitchPlotSettings("NoHeader");
  EXPECT_FALSE(grid->IsHeaderVisible());
  EXPECT_EQ(grid->GetHeaderAdjustment(), 2);
  EXPECT_EQ(ChartRect(grid->GetPlot(1, 1), *view).top, 0) << "the cells took the header's room";
  std::vector<std::string> recent;
  // The configuration switched to last is expected at the front of the recent list.
  PlotSettingsHandler::GetRecentConfigs(recent);
  ASSERT_FALSE(recent.empty());
  EXPECT_EQ(recent.front(), "NoHeader");

  view->OnPlotviewSwitchplotsettingsDefault();
  EXPECT_TRUE(grid->IsHeaderVisible());
  EXPECT_EQ(ChartRect(grid->GetPlot(1, 1), *view).top, withHeader);
}

TEST_F(MultiPlotSettingsTest, TheMultiPlotTemplateOpensAViewOverTheGrid) {
  PlotFactory* factory = GetPlotFactory();
  factory->RegisterDocTemplates(RUNTIME_CLASS(MultiPlotDocument));
  // The document is a local object that the frame refers to, so the frame is destroyed at the end
  // of the test, before the document goes out of scope.
  MultiPlotDocument document;
  document.SetTitle("project.otp");
  auto* grid = new GridLayout(2, 1);
  grid->AddPlot(new plottest::GridPointsInfo);
  grid->AddPlot(new plottest::GridPointsInfo);
  CFrameWnd* frame = factory->OpenMultiPlotView("Scores and loadings", &document, grid);
  ASSERT_NE(frame, nullptr);
  auto* view = dynamic_cast<MultiPlotView*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetGridLayout(), grid);
  EXPECT_EQ(grid->GetParent(), view) << "the plots were created in the view";
  CString text;
  frame->GetWindowText(text);
  EXPECT_EQ(text, CString("Scores and loadings"));
  // The grid passed here is not deleted by the test, even though no frame comes back: the call
  // takes it over on failure too.
  EXPECT_EQ(factory->OpenMultiPlotView("None", &document, nullptr, new GridLayout(1, 1), 0), nullptr)
      << "no template: no frame, and the grid is not leaked";
  frame->DestroyWindow();
}

namespace {

// A grid of the application's kind that offers a properties display which
// cannot be built.
class BrokenPropertiesGrid : public GridLayout {
public:
  BrokenPropertiesGrid() : GridLayout(1, 1) {}
  bool HasProperties() const override { return offered; }
  void ShowProperties(CWnd*) override { throw Exception(CString("the sheet is missing")); }
  // A plain flag lets one grid play both parts, with and without properties, while its window
  // stays open.
  bool offered = true;
};

}  // namespace

TEST_F(MultiPlotViewTest, PropertiesThatCannotBeShownAreExplainedAndCloseTheWindow) {
  auto* grid = new BrokenPropertiesGrid;
  grid->AddPlot(new plottest::GridPointsInfo);
  ASSERT_TRUE(GetPlotFactory()->CreateMultiPlotFrame("Grid", grid, 0));
  auto* child = dynamic_cast<PlotMDIChildWnd*>(m_main.MDIGetActive());
  ASSERT_NE(child, nullptr);
  auto* view = dynamic_cast<MultiPlotView*>(child->GetChild());
  ASSERT_NE(view, nullptr);
  struct State : CCmdUI {
    void Enable(BOOL on = TRUE) override { enabled = on != FALSE; }
    bool enabled = false;
  };
  auto enabled = [&] {
    State ui;
    ui.m_nID = 21505;
    view->OnCmdMsg(21505, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui.enabled;
  };
  EXPECT_TRUE(enabled());
  grid->offered = false;
  EXPECT_FALSE(enabled()) << "a grid without properties";
  grid->offered = true;

  // The command counts as handled although the display failed: the exception must not leave
  // OnCmdMsg, and its text follows as the second detail after the sentence with the window's
  // title.
  const std::vector<std::string> said =
      plottest::DetailsShownWhile([&] { EXPECT_TRUE(view->OnCmdMsg(21505, CN_COMMAND, nullptr, nullptr)); });
  // The title is read before the idle step below, after which the frame no longer exists.
  CString title;
  child->GetWindowText(title);
  EXPECT_EQ(said, (std::vector<std::string>{"The " + std::string(static_cast<const char*>(title)) +
                                                " can not be displayed.",
                                            "the sheet is missing"}));
  // Idle processing runs first, so a close that the command has merely queued is carried out
  // before the children are counted.
  m_driver.Idle();
  EXPECT_TRUE(m_main.GetMDIChildren().empty()) << "the frame that could not show them is closed";
}

// The sub-plot tool of the grid's toolbar: the plot under the mouse shows
// its border (the one it left hides its own), and a click enlarges that
// plot to the grid's whole area; leaving the tool hides the border.
TEST_F(MultiPlotViewTest, TheSubplotToolFramesThePlotUnderTheMouseAndAClickEnlargesIt) {
  MultiPlotView* view = Open(3);
  ASSERT_NE(view, nullptr);
  view->SetWindowPos(nullptr, 0, 0, 900, 400, SWP_NOMOVE | SWP_NOZORDER);
  GridLayout* grid = view->GetGridLayout();
  PlotInfo* first = grid->GetPlot(1, 1);
  PlotInfo* second = grid->GetPlot(2, 1);
  // Border type 0 is a chart without a border, so any other type counts as framed.
  const auto bordered = [](PlotInfo* info) { return Plot2DOf(info)->GetChart()->GetBorder().GetBorderType() != 0; };
  ASSERT_EQ(OvPlot::GetToolInstance("ZoomSubPlotTool"), ZoomSubPlotTool::Instance()) << "the tool of button 12664";
  PlotToolControl::Instance()->ChangeState(ZoomSubPlotTool::Instance());
  m_driver.MoveMouse(*view, InView(*view, first, 50, 50));
  EXPECT_TRUE(bordered(first));
  m_driver.MoveMouse(*view, InView(*view, second, 50, 50));
  EXPECT_TRUE(bordered(second));
  EXPECT_FALSE(bordered(first)) << "the plot the mouse left keeps its border";
  // Press and release at the same point make a click without a drag.
  m_driver.PressMouse(*view, InView(*view, second, 50, 50));
  m_driver.ReleaseMouse(*view, InView(*view, second, 50, 50));
  EXPECT_EQ(grid->GetZoomedPlot(), second);
  EXPECT_FALSE(bordered(second)) << "the enlarged plot shows no border";
  view->OnZoomOut();
  EXPECT_FALSE(grid->IsSubplotZoomed());
  // The mouse first frames a plot again, so the change of tool that follows has a border to
  // remove.
  m_driver.MoveMouse(*view, InView(*view, first, 50, 50));
  PlotToolControl::Instance()->ChangeState(PlotTool::Instance());
  EXPECT_FALSE(bordered(first)) << "leaving the tool left a border";
}

// With one sub-plot of a 2 × 2 grid filling the view, the arrow keys step
// along the row and on to the next or previous row at its ends; past the
// last cell and before the first nothing changes.
TEST_F(MultiPlotViewTest, ArrowKeysStepTheEnlargedSubplotThroughTheRows) {
  auto* grid = new GridLayout(2, 2);
  for (int i = 0; i < 4; ++i) grid->AddPlot(new plottest::GridPointsInfo);
  ASSERT_TRUE(GetPlotFactory()->CreateMultiPlotFrame("Grid", grid, 0));
  auto* child = dynamic_cast<PlotMDIChildWnd*>(m_main.MDIGetActive());
  ASSERT_NE(child, nullptr);
  auto* view = dynamic_cast<MultiPlotView*>(child->GetChild());
  ASSERT_NE(view, nullptr);
  PlotToolControl::Instance()->ChangeState(FreeMarkAreaPlotTool::Instance());
  grid->ZoomPlot(GridLayout::SubPlotZoom, grid->GetPlot(1, 1));
  struct Step {
    UINT key;
    unsigned column, row;
  };
  // Each step starts from where the last one ended. From (1, 1) left does nothing, right goes to
  // (2, 1), then wraps to (1, 2) and on to (2, 2), where another right does nothing; left then
  // goes back to (1, 2) and wraps up to (2, 1).
  const Step steps[] = {{VK_LEFT, 1, 1}, {VK_RIGHT, 2, 1}, {VK_RIGHT, 1, 2}, {VK_RIGHT, 2, 2},
                        {VK_RIGHT, 2, 2}, {VK_LEFT, 1, 2}, {VK_LEFT, 2, 1}};
  for (const Step& s : steps) {
    view->SendMessage(WM_KEYDOWN, s.key, 0);
    EXPECT_EQ(grid->GetZoomedPlot(), grid->GetPlot(s.column, s.row)) << "after a key, at " << s.column << "," << s.row;
  }
}

// The screen reader in a grid: the crosshair and, once the mouse rests,
// the coordinate label show on the plot under the mouse only, or, in a
// linked grid, on every plot at the same pixel; a change of tool takes
// them off every plot.
TEST_F(MultiPlotViewTest, TheScreenReaderShowsOnEveryPlotOfALinkedGridAtTheSamePixel) {
  // Both markers have to be visible, so a crosshair with one line missing counts as not shown.
  const auto crosshair = [](PlotInfo* info) {
    Chart2DArea& area = Plot2DOf(info)->GetChart()->GetChart2DArea();
    return area.GetMarker(false)->IsVisible() && area.GetMarker(true)->IsVisible();
  };
  const auto label = [](PlotInfo* info) { return Plot2DOf(info)->HasLabel(ScreenReaderTool::kLabelName); };
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "linked" : "not linked");
    MultiPlotView* view = Open(2);
    ASSERT_NE(view, nullptr);
    view->SetWindowPos(nullptr, 0, 0, 900, 400, SWP_NOMOVE | SWP_NOZORDER);
    GridLayout* grid = view->GetGridLayout();
    if (linked) grid->LinkPlots();
    PlotInfo* first = grid->GetPlot(1, 1);
    PlotInfo* second = grid->GetPlot(2, 1);
    PlotToolControl::Instance()->ChangeState(ScreenReaderTool::Instance());
    m_driver.MoveMouse(*view, InView(*view, first, 40, 60));
    EXPECT_TRUE(crosshair(first));
    EXPECT_EQ(crosshair(second), linked);
    // The driver's clock is moved on by the rest time instead of waiting for it, which sets off
    // the label without slowing the test.
    m_driver.AdvanceClock(ScreenReaderTool::kRestMs);
    EXPECT_TRUE(label(first));
    EXPECT_EQ(label(second), linked);
    PlotToolControl::Instance()->ChangeState(PlotTool::Instance());
    for (PlotInfo* info : {first, second}) {
      EXPECT_FALSE(crosshair(info));
      EXPECT_FALSE(label(info));
    }
    // The frame is closed at the end of each pass, so the linked pass starts without the grid of
    // the first one.
    view->GetParent()->DestroyWindow();
  }
}

// The sub-plot bar of an enlarged sub-plot goes when another window becomes
// the active one and comes back with the grid's window.
TEST_F(MultiPlotViewTest, TheSubplotBarFollowsTheActivationOfTheGridsWindow) {
  OvSubplotBar* bar = nullptr;
  ASSERT_NO_FATAL_FAILURE(MakeSubplotBar(bar));
  MultiPlotView* view = Open(2);
  ASSERT_NE(view, nullptr);
  // The grid's frame is remembered now, because opening the second window below makes that one
  // active.
  auto* gridFrame = dynamic_cast<CMDIChildWnd*>(m_main.MDIGetActive());
  GridLayout* grid = view->GetGridLayout();
  grid->ZoomPlot(GridLayout::SubPlotZoom, grid->GetPlot(1, 1));
  ASSERT_TRUE(bar->IsWindowVisible());
  ASSERT_NE(Open(1), nullptr);
  EXPECT_NE(m_main.MDIGetActive(), gridFrame);
  EXPECT_FALSE(bar->IsWindowVisible()) << "the bar stayed over another window";
  m_main.MDIActivate(gridFrame);
  EXPECT_TRUE(bar->IsWindowVisible());
  bar->DestroyWindow();
}

namespace {
// The cursor hook is a plain function and cannot capture a local list, so it reaches the test's
// list through this pointer. While it is null, cursor changes are ignored.
std::vector<int>* gShownCursors = nullptr;
void RecordCursor(int id) {
  if (gShownCursors) gShownCursors->push_back(id);
}
}  // namespace

// A plot window opening shows the wait cursor, and the cursor from before
// after; a grid's own frame opens without it.
TEST_F(MultiPlotViewTest, APlotWindowOpensUnderTheWaitCursor) {
  std::vector<int> shown;
  gShownCursors = &shown;
  ui::SetCursorShower(&RecordCursor);
  ::SetCursor(::LoadStandardCursor(IDC_ARROW));
  // The arrow set just before has been recorded too. With the list cleared, an arrow at its end
  // can come only from the opening putting the old cursor back.
  shown.clear();
  ASSERT_TRUE(GetPlotFactory()->CreatePlotFrame("Single", new plottest::GridPointsInfo, 0));
  EXPECT_NE(std::find(shown.begin(), shown.end(), IDC_WAIT), shown.end()) << "no wait cursor";
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), IDC_ARROW) << "the cursor from before does not come back";
  shown.clear();
  ASSERT_NE(Open(2), nullptr);
  EXPECT_EQ(std::find(shown.begin(), shown.end(), IDC_WAIT), shown.end()) << "the grid's frame showed it";
  ui::SetCursorShower(nullptr);
  gShownCursors = nullptr;
}
