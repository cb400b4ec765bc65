// A scores plot in an MDI child frame made by the plot factory: the view
// over a PlotInfo of five observations, rendered to PNG with the symbols
// where the scale and layout rules put them (tests/reference/
// make_plotview_reference.py), and a frame title that the updates keep.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"
#include "plot/factory/PlotFactory.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tests/PlotWindowTestSupport.h"
#include "plot/window/PlotMDIChildWnd.h"
#include "plot/window/PlotView.h"

namespace {

class PlotFrameTest : public ::testing::Test {
protected:
  // The application's main window is set before a test opens a plot, because OpenScores passes no
  // parent and looks for the new frame in `m_main`.
  void SetUp() override {
    plottest::RegisterPlotWindowResources();
    ASSERT_TRUE(m_main.Create(nullptr, "Main", WS_VISIBLE, CRect(0, 0, 1024, 768)));
    m_app.m_pMainWnd = &m_main;
  }
  void TearDown() override {
    for (CMDIChildWnd* child : m_main.GetMDIChildren()) child->DestroyWindow();
    m_main.DestroyWindow();
    m_app.m_pMainWnd = nullptr;
  }

  // Opens a scores plot and returns its frame, or null when the factory fails or the active child
  // is of another type. `info` is a plain pointer to an object that goes with the view, so do not
  // use it once the frame is closed.
  PlotMDIChildWnd* OpenScores(const char* title) {
    info = new plottest::ScoresInfo;
    if (!GetPlotFactory()->CreatePlotFrame(title, info, 0)) return nullptr;
    return dynamic_cast<PlotMDIChildWnd*>(m_main.MDIGetActive());
  }

  ui::test::Driver m_driver;
  CWinApp m_app;
  CMDIFrameWnd m_main;
  plottest::ScoresInfo* info = nullptr;
};

TEST_F(PlotFrameTest, TheScoresOfFiveObservationsAppearWhereTheLayoutPutsThem) {
  PlotMDIChildWnd* child = OpenScores("Scores t1/t2");
  ASSERT_NE(child, nullptr);
  auto* view = dynamic_cast<PlotView*>(child->GetChild());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetPlotInfo(), info);
  ASSERT_NE(info->GetPlot(), nullptr);
  EXPECT_EQ(child->GetActiveView(), view);

  const plottest::ScoresFixture fixture = plottest::ReadScoresFixture();
  CRect client;
  view->GetClientRect(&client);
  // The expected symbol positions hold for one window size only, so the size is checked before any
  // pixel is compared.
  ASSERT_EQ(client.Width(), fixture.width);
  ASSERT_EQ(client.Height(), fixture.height);

  plottest::TempDir dir;
  // Setting OZ_KEEP_PNG to a path keeps the picture for inspection; otherwise it is written to the
  // temporary directory.
  const std::string path = std::getenv("OZ_KEEP_PNG") ? std::string(std::getenv("OZ_KEEP_PNG")) : dir.File("child.png");
  ASSERT_TRUE(m_driver.RenderPng(*child, path));
  const plottest::Pixels png = plottest::ReadPngPixels(path);
  ASSERT_EQ(png.width, fixture.width);
  const auto blobs = plottest::BlobCentres(png, 0xC80000);
  // The count comes first, so a stray extra symbol fails the test even when the expected ones are
  // all in place.
  ASSERT_EQ(blobs.size(), fixture.pixels.size()) << "one symbol per observation";
  for (const auto& [px, py] : fixture.pixels) {
    bool found = false;
    // A centre may be off by one pixel in each direction: for an expected x of 100, anything from
    // 99 to 101 matches.
    for (const auto& [bx, by] : blobs) found = found || (std::fabs(bx - px) <= 1.0 && std::fabs(by - py) <= 1.0);
    EXPECT_TRUE(found) << "no symbol at " << px << ", " << py;
  }
}

TEST_F(PlotFrameTest, TheFrameKeepsItsTitleThroughTheViewsUpdates) {
  PlotMDIChildWnd* child = OpenScores("Scores: M1 / t1");
  ASSERT_NE(child, nullptr);
  auto* view = dynamic_cast<PlotView*>(child->GetChild());
  ASSERT_NE(view, nullptr);
  const int before = info->updates;
  view->OnUpdate(nullptr, 0, nullptr);
  EXPECT_EQ(info->updates, before + 1) << "the view's update refills the plot";
  // Title updates are run on the child and on the main window, as either could rewrite the
  // caption.
  child->OnUpdateFrameTitle(TRUE);
  m_main.OnUpdateFrameTitle(TRUE);
  CString text;
  child->GetWindowText(text);
  EXPECT_EQ(text, CString("Scores: M1 / t1"));
  EXPECT_EQ(child->GetWindowTitle(), CString("Scores: M1 / t1"));

  // The new title must survive an update as well, which shows that the update uses the frame's
  // current title and not the one given at creation.
  child->SetWindowTitle("Renamed");
  child->OnUpdateFrameTitle(TRUE);
  child->GetWindowText(text);
  EXPECT_EQ(text, CString("Renamed"));
}

TEST_F(PlotFrameTest, ClosingTheFrameDestroysItWithoutAskingAndTheListenersLetGo) {
  PlotMDIChildWnd* child = OpenScores("Scores");
  ASSERT_NE(child, nullptr);
  PlotInfoListener listener;
  listener.Connect(info);
  ASSERT_TRUE(listener.IsConnected());
  // WM_CLOSE is sent instead of calling DestroyWindow, so the path on which a frame could ask
  // about saving is the one tested. Afterwards `child` and `info` are gone and only the listener
  // may be queried.
  child->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_TRUE(m_main.GetMDIChildren().empty());
  EXPECT_TRUE(m_driver.MessageBoxes().empty()) << "no save prompt";
  EXPECT_FALSE(listener.IsConnected()) << "the plot information went with the view";
}

TEST_F(PlotFrameTest, ResizingTheFrameResizesTheViewButMinimisingDoesNot) {
  PlotMDIChildWnd* child = OpenScores("Scores");
  ASSERT_NE(child, nullptr);
  CWnd* view = child->GetChild();
  child->MoveWindow(0, 0, 500, 300, TRUE);
  // The message gives the client size, and the view must take exactly those 500 by 300 pixels.
  child->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 300));
  CRect rect;
  view->GetClientRect(&rect);
  EXPECT_EQ(rect.Width(), 500);
  EXPECT_EQ(rect.Height(), 300);
  // Minimising reports a size of 0 by 0. Passing it on would shrink the view to nothing, so the
  // width must still be 500.
  child->SendMessage(WM_SIZE, 1 /* SIZE_MINIMIZED */, MAKELPARAM(0, 0));
  view->GetClientRect(&rect);
  EXPECT_EQ(rect.Width(), 500);
}

}  // namespace
