// The single-plot view's commands: copy at a chosen size (the size dialog
// keeps the aspect ratio), save as picture through the file dialog, print
// to a one-page PDF fitted on the page, and the settings selector.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "platform/classlib/CCmdUI.h"
#include "platform/testing/ToolOutput.h"
#include "platform/window/CDialog.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/Clipboard.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/PrinterDC.h"
#include "platform/window/headless/Driver.h"
#include "plot/chart/xrt3d/XrtChart3D.h"
#include "plot/chart/xrt3d/XrtChart3DLabel.h"
#include "plot/factory/PlotFactory.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/plots/Plot3D.h"
#include "plot/plots/PlotTrigContour.h"
#include "plot/tools/TextTool.h"
#include "plot/tools/ZoomTools.h"
#include "utilities/Exception.h"
#include "winframework/dialogs/OvInputDialog.h"
#include "winframework/resources/FrameworkResources.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tests/PlotWindowTestSupport.h"
#include "plot/window/CopyClipboardDialog.h"
#include "plot/window/PlotMDIChildWnd.h"
#include "plot/window/PlotView.h"

namespace {

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be = [&](size_t at) {
    return static_cast<int>((static_cast<uint8_t>(bytes[at]) << 24) | (static_cast<uint8_t>(bytes[at + 1]) << 16) |
                            (static_cast<uint8_t>(bytes[at + 2]) << 8) | static_cast<uint8_t>(bytes[at + 3]));
  };
  return {be(16), be(20)};
}

class PlotViewCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    plottest::RegisterPlotWindowResources();
    BasePlotView::sbHideDialog = false;
    PlotView::GetCopyFormat() = CopyFormat();
    ASSERT_TRUE(m_main.Create(nullptr, "Main", WS_VISIBLE, CRect(0, 0, 1024, 768)));
    m_app.m_pMainWnd = &m_main;
    ASSERT_TRUE(GetPlotFactory()->CreatePlotFrame("Scores", new plottest::ScoresInfo, 0));
    m_child = dynamic_cast<PlotMDIChildWnd*>(m_main.MDIGetActive());
    ASSERT_NE(m_child, nullptr);
    m_view = dynamic_cast<PlotView*>(m_child->GetChild());
    ASSERT_NE(m_view, nullptr);
  }
  void TearDown() override {
    for (CMDIChildWnd* child : m_main.GetMDIChildren()) child->DestroyWindow();
    m_main.DestroyWindow();
    m_app.m_pMainWnd = nullptr;
    BasePlotView::sbHideDialog = false;
  }

  ui::test::Driver m_driver;
  CWinApp m_app;
  CMDIFrameWnd m_main;
  PlotMDIChildWnd* m_child = nullptr;
  PlotView* m_view = nullptr;
  plottest::TempDir m_dir;
};

TEST_F(PlotViewCommandsTest, ACopyAtAChosenSizeKeepsTheAspectRatioAndPutsAPngOfThatSizeOnTheClipboard) {
  int heightShown = 0;
  m_driver.ScriptModal(CopyClipboardDialog::IDD, [&](CDialog& d) {
    m_driver.ChooseComboEntry(d, 12090, 0);  // Bitmap
    m_driver.ReplaceText(d, 12118, "800");
    m_driver.ReplaceText(d, 12119, "600");
    m_driver.Click(d, 12037);  // keep 4:3 from here on
    m_driver.ReplaceText(d, 12118, "1001");
    CString height;
    d.GetDlgItemText(12119, height);
    heightShown = std::atoi(height);
    m_driver.Click(d, IDOK);
  });
  ASSERT_TRUE(m_view->CopyWithSize());
  EXPECT_EQ(heightShown, 750) << "1001 x 3 / 4, truncated";
  const CopyFormat& format = PlotView::GetCopyFormat();
  EXPECT_EQ(format.format, 0);
  EXPECT_EQ(format.sizeChoice, 0) << "typing a size chooses Custom";
  EXPECT_EQ(format.width, 1001);
  EXPECT_EQ(format.height, 750);

  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE png = GetClipboardData(RegisterClipboardFormat("PNG"));
  ASSERT_NE(png, nullptr);
  const std::string bytes(static_cast<const char*>(GlobalLock(png)), GlobalSize(png));
  GlobalUnlock(png);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  // The same picture under the name Linux programs paste.
  HANDLE linuxPng = GetClipboardData(RegisterClipboardFormat("image/png"));
  ASSERT_NE(linuxPng, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(linuxPng)), GlobalSize(linuxPng)), bytes);
  GlobalUnlock(linuxPng);
  CloseClipboard();
  EXPECT_EQ(PngSize(bytes), std::make_pair(1001, 750));

  CRect after;
  m_view->GetWindowRect(&after);
  EXPECT_EQ(after.Width(), 600) << "the view is back at its own size";

  // With the dialog hidden for the session the last choice is used again.
  BasePlotView::sbHideDialog = true;
  ASSERT_TRUE(m_view->CopyWithSize());
  EXPECT_TRUE(m_driver.UnscriptedModals().empty());
}

TEST_F(PlotViewCommandsTest, TheSizeDialogStartsFromTheRecordAndACancelCopiesNothing) {
  CopyFormat record;
  record.format = 7;  // out of range: the enhanced metafile entry
  record.sizeChoice = 2;
  m_driver.ScriptModal(CopyClipboardDialog::IDD, [&](CDialog& d) {
    auto& formats = ui::test::Driver::Get<CComboBox>(d, 12090);
    CString text;
    formats.GetLBText(formats.GetCurSel(), text);
    EXPECT_EQ(text, CString("Enhanced Metafile"));
    CString width;
    d.GetDlgItemText(12118, width);
    EXPECT_EQ(width, CString("800"));
    m_driver.ReplaceText(d, 12118, "640");  // matches a preset, still Custom
    auto& sizes = ui::test::Driver::Get<CComboBox>(d, 12094);
    EXPECT_EQ(sizes.GetCurSel(), 0);
    m_driver.Click(d, IDCANCEL);
  });
  CopyClipboardDialog dialog(record, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(record.sizeChoice, 2) << "Cancel leaves the record alone";

  m_driver.ScriptModal(CopyClipboardDialog::IDD, [&](CDialog& d) { m_driver.Click(d, IDCANCEL); });
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_FALSE(m_view->CopyWithSize());
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  CloseClipboard();
}

TEST_F(PlotViewCommandsTest, SaveAsWritesThePictureTheChosenNameAsks) {
  m_child->SetWindowTitle("Scores: t1/t2");
  const std::string path = m_dir.File("scores.png");
  m_driver.ScriptModal(CopyClipboardDialog::IDD_SIZE_ONLY, [&](CDialog& d) {
    CString title;
    d.GetWindowText(title);
    EXPECT_EQ(title, CString("Save Format"));
    m_driver.Click(d, IDOK);  // original size
  });
  m_driver.ScriptFileDialog({CString(path.c_str())});
  EXPECT_TRUE(m_view->SaveAs());
  ASSERT_TRUE(std::filesystem::exists(path));
  const plottest::Pixels png = plottest::ReadPngPixels(path);
  EXPECT_EQ(png.width, 600);
  EXPECT_EQ(png.height, 400);
  EXPECT_EQ(plottest::BlobCentres(png, 0xC80000).size(), 5u);

  m_driver.ScriptModal(CopyClipboardDialog::IDD_SIZE_ONLY, [&](CDialog& d) { m_driver.Click(d, IDOK); });
  m_driver.ScriptFileDialog({});
  EXPECT_FALSE(m_view->SaveAs()) << "a cancelled file dialog saves nothing";
}

// A zoomed plot shows its scroll bars inside the view, and the plot has
// the room they leave: the sizes the dialog offers and the pictures made
// are the plot's, not the view's with the scroll bars' room in them.
TEST_F(PlotViewCommandsTest, AZoomedPlotsPicturesAreTheSizeTheDialogShowsAndAsks) {
  auto* plot = dynamic_cast<Plot2D*>(m_view->GetPlot());
  ASSERT_NE(plot, nullptr);
  Plot2DImp* imp = plot->GetImp2D();
  const double xLow = imp->GetXMin(), xHigh = imp->GetXMax();
  const double yLow = imp->GetYMin(), yHigh = imp->GetYMax();
  imp->ZoomScale(xLow, (xLow + xHigh) / 2, yLow, (yLow + yHigh) / 2);
  ASSERT_TRUE(plot->IsZoomed());
  CRect client, before;
  m_view->GetClientRect(&client);
  plot->GetPlotRect(before);
  ASSERT_LT(before.Width(), client.Width()) << "the vertical scroll bar takes room";
  ASSERT_LT(before.Height(), client.Height()) << "the horizontal scroll bar takes room";
  auto clipboardPng = [] {
    std::string bytes;
    if (!OpenClipboard(nullptr)) return bytes;
    if (HANDLE png = GetClipboardData(RegisterClipboardFormat("PNG"))) {
      bytes.assign(static_cast<const char*>(GlobalLock(png)), GlobalSize(png));
      GlobalUnlock(png);
    }
    CloseClipboard();
    return bytes;
  };

  struct Case {
    const char* what;
    const char* width;  // typed into the dialog; null keeps the original size
    const char* height;
  };
  const Case cases[] = {{"a custom size", "640", "480"}, {"the original size", nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CString offeredWidth, offeredHeight;
    m_driver.ScriptModal(CopyClipboardDialog::IDD, [&](CDialog& d) {
      m_driver.ChooseComboEntry(d, 12090, 0);  // Bitmap
      if (c.width == nullptr) m_driver.ChooseComboEntry(d, 12094, 4);
      d.GetDlgItemText(12118, offeredWidth);
      d.GetDlgItemText(12119, offeredHeight);
      if (c.width != nullptr) {
        m_driver.ReplaceText(d, 12118, c.width);
        m_driver.ReplaceText(d, 12119, c.height);
      }
      m_driver.Click(d, IDOK);
    });
    ASSERT_TRUE(m_view->CopyWithSize());
    const std::pair<int, int> asked = c.width != nullptr ? std::make_pair(std::atoi(c.width), std::atoi(c.height))
                                                         : std::make_pair(before.Width(), before.Height());
    if (c.width == nullptr) {
      EXPECT_EQ(std::make_pair(std::atoi(offeredWidth), std::atoi(offeredHeight)), asked) << "the plot's own size";
    }
    EXPECT_EQ(PngSize(clipboardPng()), asked);
    CRect after;
    plot->GetPlotRect(after);
    EXPECT_EQ(after.Size(), before.Size()) << "the plot is back at its own size";
  }

  const std::string path = m_dir.File("zoomed.png");
  CString offeredWidth, offeredHeight;
  m_driver.ScriptModal(CopyClipboardDialog::IDD_SIZE_ONLY, [&](CDialog& d) {
    m_driver.ChooseComboEntry(d, 12094, 4);
    d.GetDlgItemText(12118, offeredWidth);
    d.GetDlgItemText(12119, offeredHeight);
    m_driver.Click(d, IDOK);
  });
  m_driver.ScriptFileDialog({CString(path.c_str())});
  ASSERT_TRUE(m_view->SaveAs());
  EXPECT_EQ(std::make_pair(std::atoi(offeredWidth), std::atoi(offeredHeight)),
            std::make_pair(before.Width(), before.Height()));
  const plottest::Pixels png = plottest::ReadPngPixels(path);
  EXPECT_EQ(std::make_pair(png.width, png.height), std::make_pair(before.Width(), before.Height()));
  CRect after;
  plot->GetPlotRect(after);
  EXPECT_EQ(after.Size(), before.Size());
}

TEST_F(PlotViewCommandsTest, APrintIsOnePdfPageWithThePlotFittedInsideThePage) {
  if (!OzHaveTool("pdfinfo") || !OzHaveTool("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  ui::PrinterDescription pdf;
  pdf.name = "PDF";
  pdf.port = m_dir.File("plot.pdf");
  pdf.dpi = 150;
  ui::SetPrinters({pdf});
  m_driver.ScriptModal(CopyClipboardDialog::IDD_SIZE_ONLY, [&](CDialog& d) {
    m_driver.ReplaceText(d, 12118, "400");
    m_driver.ReplaceText(d, 12119, "300");
    m_driver.Click(d, IDOK);
  });
  m_driver.ScriptCommonDialog<CPrintDialog>([](CPrintDialog& d) {
    if (!d.Choose({})) d.EndDialog(IDCANCEL);
  });
  m_view->GetPlotInfo();
  EXPECT_TRUE(m_view->Print());
  ui::SetPrinters({ui::PrinterDescription{}});
  ASSERT_TRUE(std::filesystem::exists(pdf.port));
  const std::string info = OzToolOutput("pdfinfo '" + pdf.port + "'");
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;

  // The page at the printer's resolution: the plot lies inside the
  // rectangle the view base fits a 400 x 300 client onto.
  const std::string base = m_dir.File("page");
  std::system(("pdftoppm -r 150 -png -singlefile '" + pdf.port + "' '" + base + "'").c_str());
  const plottest::Pixels page = plottest::ReadPngPixels(base + ".png");
  ASSERT_GT(page.width, 0);
  const CRect fitted = BasePlotView::FittedPageRect(400, 300, page.width, page.height);
  EXPECT_EQ(fitted.left, 0);
  EXPECT_EQ(fitted.Width(), page.width);
  EXPECT_EQ(fitted.top, (page.height - page.width * 300 / 400) / 2);
  int left = page.width, top = page.height, right = -1, bottom = -1, symbols = 0;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      const uint32_t p = page.At(x, y);
      if (p == 0xFFFFFF) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      if (((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60) ++symbols;
    }
  ASSERT_GE(right, 0) << "something was printed";
  EXPECT_GE(left, fitted.left);
  EXPECT_GE(top, fitted.top - 1);
  EXPECT_LE(right, fitted.right);
  EXPECT_LE(bottom, fitted.bottom + 1);
  EXPECT_GT(bottom - top, fitted.Height() / 2) << "the plot fills the fitted height, not a corner of it";
  EXPECT_GT(symbols, 0) << "the red symbols are on the page";
}

// The print dialog comes up over the plot as the window shows it (the view
// was hidden and sized for the page while the dialog ran, so the window
// behind it stood empty); after a print or a cancel the view is shown at
// its own size again.
TEST_F(PlotViewCommandsTest, ThePrintDialogComesUpOverThePlotAsTheWindowShowsIt) {
  ui::PrinterDescription pdf;
  pdf.name = "PDF";
  pdf.port = m_dir.File("shown.pdf");
  ui::SetPrinters({pdf});
  CRect before;
  m_view->GetClientRect(&before);
  ASSERT_NE(before.Size(), CSize(400, 300));
  for (const bool print : {true, false}) {
    m_driver.ScriptModal(CopyClipboardDialog::IDD_SIZE_ONLY, [&](CDialog& d) {
      m_driver.ReplaceText(d, 12118, "400");
      m_driver.ReplaceText(d, 12119, "300");
      m_driver.Click(d, IDOK);
    });
    bool shownUnderDialog = false;
    CRect underDialog;
    m_driver.ScriptCommonDialog<CPrintDialog>([&](CPrintDialog& d) {
      shownUnderDialog = m_view->IsWindowVisible() != FALSE;
      m_view->GetClientRect(&underDialog);
      if (!print || !d.Choose({})) d.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(m_view->Print());
    EXPECT_TRUE(shownUnderDialog) << (print ? "print" : "cancel");
    EXPECT_EQ(underDialog.Size(), before.Size()) << (print ? "print" : "cancel");
    CRect after;
    m_view->GetClientRect(&after);
    EXPECT_TRUE(m_view->IsWindowVisible()) << (print ? "print" : "cancel");
    EXPECT_EQ(after.Size(), before.Size()) << (print ? "print" : "cancel");
  }
  EXPECT_TRUE(std::filesystem::exists(pdf.port)) << "the print went ahead";
  ui::SetPrinters({ui::PrinterDescription{}});
}

// The state a tool bar button or menu item takes from the view.
struct CommandState : CCmdUI {
  void Enable(BOOL on = TRUE) override { enabled = on != FALSE; }
  void SetCheck(int check = 1) override { checked = check; }
  bool enabled = false;
  int checked = -1;
};

TEST_F(PlotViewCommandsTest, TheRegressionLineTogglesAndItsButtonShowsItsState) {
  auto state = [&](UINT id) {
    CommandState ui;
    ui.m_nID = id;
    m_view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui;
  };
  auto* plot = dynamic_cast<Plot2D*>(m_view->GetPlot());
  ASSERT_NE(plot, nullptr);
  Plot2DImp* imp = plot->GetImp2D();
  ASSERT_FALSE(imp->IsRegressionLineVisible());
  EXPECT_TRUE(state(12652).enabled);
  EXPECT_EQ(state(12652).checked, 0);

  EXPECT_TRUE(m_view->OnCmdMsg(12652, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(imp->IsRegressionLineVisible());
  EXPECT_EQ(state(12652).checked, 1);
  EXPECT_GT(imp->GetRegressionLineSet(), 0) << "the line is a set of its own";

  m_view->OnCmdMsg(12652, CN_COMMAND, nullptr, nullptr);
  EXPECT_FALSE(imp->IsRegressionLineVisible());
  EXPECT_EQ(state(12652).checked, 0);

  // Error bars and a fitted line do not go together.
  imp->SetYErr(1, 1, 0.5f, 0.5f);
  EXPECT_FALSE(plot->IsRegressionLineAvailable());
  EXPECT_FALSE(state(12652).enabled);
  m_view->OnCmdMsg(12652, CN_COMMAND, nullptr, nullptr);
  EXPECT_FALSE(imp->IsRegressionLineVisible());
  imp->RemoveYErr();
  EXPECT_TRUE(state(12652).enabled);

  EXPECT_FALSE(state(12659).enabled) << "a 2D plot does not rotate";
}

// The five mark modes of the Select drop-down: the one chosen becomes the
// marking tool and shows checked alone; "No Mark" (12699) hands the mouse to
// the select tool base, with which alarm zones are moved and deleted.
TEST_F(PlotViewCommandsTest, EachMarkModeCommandActivatesItsToolAndShowsCheckedAlone) {
  ASSERT_TRUE(GetPlotFactory()->InitializeTools(nullptr, nullptr));
  auto state = [&](UINT id) {
    CommandState ui;
    ui.m_nID = id;
    m_view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui;
  };
  struct Mode {
    UINT command;
    const char* tool;
  };
  const Mode modes[] = {{12695, "SelectTool"},
                        {12696, "SelectXYTool"},
                        {12697, "SelectXTool"},
                        {12698, "SelectYTool"},
                        {12699, "OldSelectTool"}};
  for (const Mode& chosen : modes) {
    SCOPED_TRACE(chosen.tool);
    EXPECT_TRUE(m_view->OnCmdMsg(chosen.command, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(GetPlotFactory()->GetActiveToolName(), CString(chosen.tool));
    for (const Mode& other : modes) {
      const CommandState ui = state(other.command);
      EXPECT_TRUE(ui.enabled) << other.command << " on a scatter plot";
      EXPECT_EQ(ui.checked, other.command == chosen.command ? 1 : 0) << other.command;
    }
  }
  // Another tool leaves the mark modes' checks alone.
  EXPECT_TRUE(m_view->OnCmdMsg(12663, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(state(12699).checked, -1);
}

// A scores plot whose properties sheet can no longer be built.
class BrokenPropertiesScoresInfo : public plottest::ScoresInfo {
public:
  bool HasProperties() const override { return true; }
  void ShowProperties(CWnd*) override { throw Exception(CString("the model behind the plot was removed")); }
};

TEST_F(PlotViewCommandsTest, PropertiesThatCannotBeShownAreExplainedAndTheirPlotIsClosed) {
  ASSERT_TRUE(GetPlotFactory()->CreatePlotFrame("Broken", new BrokenPropertiesScoresInfo, 0));
  auto* child = dynamic_cast<PlotMDIChildWnd*>(m_main.MDIGetActive());
  ASSERT_NE(child, nullptr);
  auto* view = dynamic_cast<PlotView*>(child->GetChild());
  ASSERT_NE(view, nullptr);
  CommandState ui;
  ui.m_nID = 21505;
  view->OnCmdMsg(21505, CN_UPDATE_COMMAND_UI, &ui, nullptr);
  EXPECT_TRUE(ui.enabled);

  const std::vector<std::string> said =
      plottest::DetailsShownWhile([&] { EXPECT_TRUE(view->OnCmdMsg(21505, CN_COMMAND, nullptr, nullptr)); });
  EXPECT_EQ(said, (std::vector<std::string>{"The plot is no longer valid and will be closed.",
                                            "the model behind the plot was removed"}));
  m_driver.Idle();
  const auto children = m_main.GetMDIChildren();
  EXPECT_EQ(std::count(children.begin(), children.end(), child), 0) << "the broken plot's frame is closed";
  EXPECT_EQ(children.size(), 1u) << "the other plot stays";
}

// A surface (z = column + row on a 5 x 5 mesh) or a mixture contour plot,
// made by the plot factory as the program's descriptions make them.
class FactorySurfaceInfo : public PlotInfo {
public:
  explicit FactorySurfaceInfo(bool mixture) : m_mixture(mixture) {}
  Plot* CreatePlot(CWnd* parent, const CRect& rect, UINT id) override {
    Plot3D* plot = m_mixture ? GetPlotFactory()->CreatePlotTrigContour(parent, rect, id, WS_VISIBLE)
                             : GetPlotFactory()->CreatePlot3D(parent, rect, id, WS_VISIBLE);
    if (plot == nullptr) return nullptr;
    SetPlot(plot);
    if (!m_mixture) {
      plot->SetMeshSize(5, 5);
      for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 5; ++r) plot->SetZVal(c, r, c + r);
    }
    return plot;
  }
  void UpdatePlot() override {}

private:
  bool m_mixture;
};

// The plot drawn once at its window's size: the control maps data to pixels
// and has its plot area as it drew.
void DrawAtItsSize(Plot3D* plot) {
  plot->SetUpdatePlot(false, false);
  plot->SetUpdatePlot(true, true);
  cairo_surface_destroy(ui::PaintWindowPicture(*CWnd::FromHandle(plot->GetPlotWnd())));
}

// A surface (or mixture contour) plot made through the plot factory, active
// in main: its frame, view and 3D plot.
void OpenFactorySurface(CMDIFrameWnd& main, const char* title, bool mixture, PlotMDIChildWnd*& child, PlotView*& view,
                        Plot3D*& plot) {
  ASSERT_TRUE(GetPlotFactory()->CreatePlotFrame(title, new FactorySurfaceInfo(mixture), 0));
  child = dynamic_cast<PlotMDIChildWnd*>(main.MDIGetActive());
  ASSERT_NE(child, nullptr);
  view = dynamic_cast<PlotView*>(child->GetChild());
  ASSERT_NE(view, nullptr);
  plot = dynamic_cast<Plot3D*>(view->GetPlot());
  ASSERT_NE(plot, nullptr);
}

// A surface in a 420 × 300 view, drawn once at that size.
void OpenDrawnSurface(CMDIFrameWnd& main, PlotView*& view, Plot3D*& plot) {
  PlotMDIChildWnd* child = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenFactorySurface(main, "Surface", false, child, view, plot));
  view->MoveWindow(0, 0, 420, 300);
  DrawAtItsSize(plot);
}

TEST_F(PlotViewCommandsTest, ASurfaceAndAMixtureContourPlotOpenThroughTheFactoryAndOnlyTheTurnableOneRotates) {
  auto stateOf = [](PlotView* view, UINT id) {
    CommandState ui;
    ui.m_nID = id;
    view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui;
  };
  struct Case {
    bool mixture;
    const char* title;
  };
  for (const Case& c : {Case{false, "Response surface"}, Case{true, "Mixture contour"}}) {
    SCOPED_TRACE(c.title);
    PlotMDIChildWnd* child = nullptr;
    PlotView* view = nullptr;
    Plot3D* plot = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenFactorySurface(m_main, c.title, c.mixture, child, view, plot));
    EXPECT_EQ(dynamic_cast<PlotTrigContour*>(plot) != nullptr, c.mixture);
    EXPECT_FALSE(stateOf(view, 12652).enabled) << "no regression line on a 3D plot";
    // The mixture plot is a contour seen from above; a surface turns until
    // it is contoured.
    const bool turns = !plot->IsContoured();
    EXPECT_EQ(stateOf(view, 12659).enabled, turns);
    if (!c.mixture) {
      EXPECT_TRUE(turns);
      ASSERT_TRUE(GetPlotFactory()->InitializeTools(nullptr, nullptr));
      view->OnCmdMsg(12659, CN_COMMAND, nullptr, nullptr);
      EXPECT_EQ(stateOf(view, 12659).checked, 1) << "the rotate tool is the active one";
      plot->SetContoured(true);
      EXPECT_FALSE(stateOf(view, 12659).enabled);
    }
    child->DestroyWindow();
  }
}

// A surface, turned or seen from above, in its view: the chart follows the
// view's size, a zoom shows the scroll bars over the original ranges, a
// move of a bar shifts the x range and leaves z alone, and zooming out
// hides the bars again.
TEST_F(PlotViewCommandsTest, AZoomed3DPlotShowsItsScrollBarsAndItsChartFollowsTheView) {
  for (const bool contoured : {false, true}) {
    SCOPED_TRACE(contoured ? "seen from above" : "turned");
    PlotMDIChildWnd* child = nullptr;
    PlotView* view = nullptr;
    Plot3D* plot = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenFactorySurface(m_main, "Surface", false, child, view, plot));
    if (contoured) plot->SetContoured(true);
    CWnd* chart = CWnd::FromHandle(plot->GetPlotWnd());
    ASSERT_NE(chart, nullptr);
    view->MoveWindow(0, 0, 420, 300);
    CRect shown;
    chart->GetWindowRect(&shown);
    view->ScreenToClient(&shown);
    EXPECT_EQ(shown, CRect(0, 0, 420, 300)) << "the chart fills the resized view";
    EXPECT_FALSE(view->GetScrollBars().IsHorizontalShown());

    plot->SetXScale(0, 10, -99);
    plot->SetYScale(0, 20, -99);
    plot->SetZScale(-1, 1, -99);
    EXPECT_FALSE(view->GetScrollBars().IsHorizontalShown()) << "new scales, but nothing zoomed";
    plot->ZoomScale(2.5, 7.5, 0, 20, -99, -99);
    ASSERT_TRUE(plot->IsZoomed());
    EXPECT_TRUE(view->GetScrollBars().IsHorizontalShown()) << "x shows half its original range";
    EXPECT_FALSE(view->GetScrollBars().IsVerticalShown()) << "y shows all of it";
    chart->GetWindowRect(&shown);
    view->ScreenToClient(&shown);
    EXPECT_EQ(shown.bottom, 300 - GetSystemMetrics(SM_CYVSCROLL)) << "the chart makes room for the bar";

    // A page to the right moves the shown half of the x range towards its
    // end and keeps its width.
    view->SendMessage(WM_HSCROLL, SB_PAGERIGHT,
                      reinterpret_cast<LPARAM>(view->GetScrollBars().HorizontalBar().GetSafeHwnd()));
    EXPECT_GT(plot->GetXMin(), 2.5);
    EXPECT_LE(plot->GetXMax(), 10.0 + 1e-4);
    EXPECT_NEAR(plot->GetXMax() - plot->GetXMin(), 5.0, 0.1) << "the width, to the bar's steps";
    EXPECT_DOUBLE_EQ(plot->GetYMin(), 0);
    EXPECT_DOUBLE_EQ(plot->GetYMax(), 20);
    EXPECT_DOUBLE_EQ(plot->GetZMin(), -1) << "z is left alone";
    EXPECT_DOUBLE_EQ(plot->GetZMax(), 1);

    view->SendMessage(WM_COMMAND, 12667, 0);  // zoom out
    EXPECT_FALSE(plot->IsZoomed());
    EXPECT_FALSE(view->GetScrollBars().IsHorizontalShown());
    child->DestroyWindow();
  }
}

// The text tool on a surface: seen from above (contoured) a click on the
// data asks for the label, proposing the height there, and fixes it to the
// coordinates; turned in space the surface keeps the mouse for turning, and
// a click in its plot area asks nothing and adds nothing.
TEST_F(PlotViewCommandsTest, TheTextToolAsksForA3DLabelAtTheDataAndLeavesATurnedSurfaceAlone) {
  PlotMDIChildWnd* child = nullptr;
  PlotView* view = nullptr;
  Plot3D* plot = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenFactorySurface(m_main, "Response surface", false, child, view, plot));
  auto* info = const_cast<PlotInfo*>(view->GetPlotInfo());
  auto& labels = dynamic_cast<XrtChart3DLabels&>(plot->Imp()->Chart3D()->GetChart3DLabels());
  const int before = labels.GetNumLabels();
  plot->SetUpdatePlot(false, false);
  plot->SetUpdatePlot(true, true);
  CPoint node;
  ASSERT_TRUE(plot->GetPixel(3, 3, 6, node));
  double x = 0, y = 0, z = 0;

  // Turned: nothing asked, although the data is under the mouse.
  ASSERT_FALSE(plot->IsContoured());
  ASSERT_TRUE(plot->GetCoord(node, x, y, z));
  EXPECT_FALSE(TextTool::Instance()->MouseDown(info, 1, 0, node, nullptr));
  EXPECT_TRUE(m_driver.UnscriptedModals().empty());
  EXPECT_EQ(labels.GetNumLabels(), before);

  plot->SetContoured(true);
  plot->SetUpdatePlot(false, false);
  plot->SetUpdatePlot(true, true);
  ASSERT_TRUE(plot->GetPixel(3, 3, 6, node));
  ASSERT_TRUE(plot->GetCoord(node, x, y, z));
  CString proposed;
  m_driver.ScriptModal(OvFrameworkIds::kInputDialog, [&](CDialog& d) {
    d.GetDlgItemText(OvInputDialog::kEditId, proposed);
    m_driver.ReplaceText(d, OvInputDialog::kEditId, "Peak");
    m_driver.Click(d, IDOK);
  });
  EXPECT_FALSE(TextTool::Instance()->MouseDown(info, 1, 0, node, nullptr));
  CString height;
  height.Format("%g", z);
  EXPECT_STREQ(proposed, height) << "the height under the mouse is proposed";
  ASSERT_EQ(labels.GetNumLabels(), before + 1);
  Chart3DLabel label;
  ASSERT_GT(labels.Find("User Defined 1", &label), 0);
  EXPECT_EQ(label.Get3DImp()->GetText(), CString("Peak"));
  EXPECT_EQ(label.Get3DImp()->GetAttachType(), 1) << "fixed to data coordinates";
  double lx = 0, ly = 0, lz = 0;
  label.Get3DImp()->GetAttachCoord3D(&lx, &ly, &lz);
  EXPECT_DOUBLE_EQ(lz, z);
  child->DestroyWindow();
}

// The values under the mouse on a surface, as the status bar and the screen
// reader show them: the height alone in the brief form, every coordinate in
// the full one, named "X", "Y", "Z" while the axes have no titles; nothing
// beside the surface.
TEST_F(PlotViewCommandsTest, TheValuesUnderTheMouseOfASurfaceNameItsCoordinates) {
  PlotMDIChildWnd* child = nullptr;
  PlotView* view = nullptr;
  Plot3D* plot = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenFactorySurface(m_main, "Response surface", false, child, view, plot));
  plot->SetUpdatePlot(false, false);
  plot->SetUpdatePlot(true, true);
  CPoint node;
  ASSERT_TRUE(plot->GetPixel(3, 3, 6, node));
  double x = 0, y = 0, z = 0;
  ASSERT_TRUE(plot->GetCoord(node, x, y, z));
  const PlotInfo* info = view->GetPlotInfo();
  CString brief, full, expectedBrief, expectedFull;
  ASSERT_TRUE(info->GetValue(node, &brief, true));
  ASSERT_TRUE(info->GetValue(node, &full, false));
  expectedBrief.Format("Z = %.3g", z);
  expectedFull.Format("[X = %.3g] [Y = %.3g] [Z = %.3g]", x, y, z);
  EXPECT_STREQ(brief, expectedBrief);
  EXPECT_STREQ(full, expectedFull);
  EXPECT_TRUE(info->GetValue(node, nullptr, true)) << "a null buffer only asks";
  CString none = "old";
  EXPECT_FALSE(info->GetValue(CPoint(1, 1), &none, true)) << "the corner of the window holds no data";
  EXPECT_TRUE(none.IsEmpty());
  // The tip's text of the point tells the plot's listeners of its data.
  struct TipListener : PlotInfoListener {
    mutable int told = 0;
    void UpdateInfoLabelData(const InfoLabelFormatter::InfoLabelData*) const override { ++told; }
  } listener;
  auto* shared = const_cast<PlotInfo*>(info);
  listener.Connect(shared);
  shared->Format(static_cast<const Plot3D*>(plot), node);
  EXPECT_EQ(listener.told, 1);
  listener.Disconnect(false);
  child->DestroyWindow();
}

TEST(PlotViewPageFitTest, APageRelativelyTallerThanTheViewCentresItVertically) {
  // 400 x 300 on 4000 x 6000: scaled by 10, 1500 above and below.
  EXPECT_EQ(BasePlotView::FittedPageRect(400, 300, 4000, 6000), CRect(0, 1500, 4000, 4500));
  // A wide page: the height fills and the width is centred.
  EXPECT_EQ(BasePlotView::FittedPageRect(400, 300, 8000, 3000), CRect(2000, 0, 6000, 3000));
  EXPECT_TRUE(BasePlotView::FittedPageRect(0, 300, 8000, 3000).IsRectEmpty());
}

}  // namespace

namespace {

TEST(CopyMultiPlotDialogTest, TheSubplotChoiceAndTheSessionFlagComeBackOnOk) {
  ui::test::Driver driver;
  plottest::RegisterPlotWindowResources();
  CopyFormat format;
  format.originalWidth = 640;
  format.originalHeight = 480;
  int copyAll = 1;
  unsigned char dontShow = 0;
  driver.ScriptModal(CopyMultiPlotDialog::IDD_MULTI, [&](CDialog& d) {
    EXPECT_TRUE(d.IsDlgButtonChecked(12143));
    EXPECT_FALSE(d.IsDlgButtonChecked(12144));
    driver.Click(d, 12144);
    driver.Click(d, 12074);
    driver.Click(d, IDOK);
  });
  CopyMultiPlotDialog dialog(&copyAll, &dontShow, format, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(copyAll, 0) << "only the active subplot";
  EXPECT_EQ(dontShow, 1);
  EXPECT_EQ(format.width, 640) << "the original size was shown and taken";

  driver.ScriptModal(CopyMultiPlotDialog::IDD_MULTI, [&](CDialog& d) {
    EXPECT_TRUE(d.IsDlgButtonChecked(12144)) << "starts from the caller's flag";
    EXPECT_TRUE(d.IsDlgButtonChecked(12074));
    driver.Click(d, IDCANCEL);
  });
  CopyMultiPlotDialog again(&copyAll, &dontShow, format, nullptr);
  EXPECT_EQ(again.DoModal(), IDCANCEL);
  EXPECT_EQ(copyAll, 0);
}

}  // namespace

// The zoom tools on a surface in its view: a wheel notch of the x-band
// tool shrinks x by 5 % around the data point under the mouse and leaves y
// and z; seen from above, the rectangle tool zooms x and y to the dragged
// rectangle's corners, each axis from the smaller to the larger value.
TEST_F(PlotViewCommandsTest, TheZoomToolsZoomASurfaceAroundTheMouseAndToADraggedRectangle) {
  PlotView* view = nullptr;
  Plot3D* plot = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenDrawnSurface(m_main, view, plot));
  CRect a;
  plot->GetPlotAreaRect(a);
  // The pixel of the surface's middle mesh point (3, 3), whose z is 6.
  CPoint at;
  double px = 0, py = 0, pz = 0;
  ASSERT_TRUE(plot->GetPixel(3, 3, 6, at));
  ASSERT_TRUE(plot->GetCoord(at, px, py, pz)) << "no surface under the mesh point's pixel";
  const double x0 = plot->GetXMin(), x1 = plot->GetXMax(), y0 = plot->GetYMin(), y1 = plot->GetYMax();
  const double z0 = plot->GetZMin(), z1 = plot->GetZMax();
  PlotToolControl::Instance()->ChangeState(ZoomXTool::Instance());
  CPoint screen = at;
  view->ClientToScreen(&screen);
  view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(screen.x, screen.y));
  ASSERT_TRUE(plot->IsZoomed());
  const double f = (px - x0) / (x1 - x0), h = 0.1 * 0.5 * (x1 - x0);
  EXPECT_NEAR(plot->GetXMin(), x0 + f * h, 1e-4);
  EXPECT_NEAR(plot->GetXMax(), x1 - (1 - f) * h, 1e-4);
  EXPECT_DOUBLE_EQ(plot->GetYMin(), y0);
  EXPECT_DOUBLE_EQ(plot->GetYMax(), y1);
  EXPECT_DOUBLE_EQ(plot->GetZMin(), z0);
  EXPECT_DOUBLE_EQ(plot->GetZMax(), z1);
  plot->ZoomOut();

  plot->SetContoured(true);
  DrawAtItsSize(plot);
  // Seen from above: the pixels of the mesh points (2, 4) and (4, 2).
  CPoint from, to;
  ASSERT_TRUE(plot->GetPixel(2, 4, 6, from));
  ASSERT_TRUE(plot->GetPixel(4, 2, 6, to));
  double ax, ay, az, bx, by, bz;
  ASSERT_TRUE(plot->GetCoord(from, ax, ay, az));
  ASSERT_TRUE(plot->GetCoord(to, bx, by, bz));
  PlotToolControl::Instance()->ChangeState(ZoomXYTool::Instance());
  m_driver.PressMouse(*view, from);
  m_driver.DragMouse(*view, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
  m_driver.DragMouse(*view, to);
  m_driver.ReleaseMouse(*view, to);
  ASSERT_TRUE(plot->IsZoomed());
  EXPECT_NEAR(plot->GetXMin(), std::min(ax, bx), 1e-4);
  EXPECT_NEAR(plot->GetXMax(), std::max(ax, bx), 1e-4);
  EXPECT_NEAR(plot->GetYMin(), std::min(ay, by), 1e-4);
  EXPECT_NEAR(plot->GetYMax(), std::max(ay, by), 1e-4);
  PlotToolControl::Instance()->ChangeState(PlotTool::Instance());
}

// Over the plot area of a surface the tool tip is the plot information's
// text of the point under the mouse; outside the area there is none.
TEST_F(PlotViewCommandsTest, TheToolTipOfASurfaceIsItsInformationAtThePointer) {
  PlotView* view = nullptr;
  Plot3D* plot = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenDrawnSurface(m_main, view, plot));
  PlotToolControl::Instance()->ChangeState(ZoomXYTool::Instance());
  CRect a;
  plot->GetPlotAreaRect(a);
  CString text;
  EXPECT_TRUE(PlotToolControl::Instance()->TooltipNotify(view->GetPlotInfo(), a.CenterPoint(), text));
  EXPECT_EQ(text, view->GetPlotInfo()->Format(plot, a.CenterPoint()));
  EXPECT_FALSE(PlotToolControl::Instance()->TooltipNotify(view->GetPlotInfo(), CPoint(a.right + 5, a.bottom + 5), text));
  PlotToolControl::Instance()->ChangeState(PlotTool::Instance());
}
