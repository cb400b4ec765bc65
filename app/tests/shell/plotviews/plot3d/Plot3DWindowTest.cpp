// The 3D plot window drawn off screen: the scores plot of the iris PCA with
// its Hotelling T2 ellipsoid as a PNG picture (the report's road), the
// report's 3D placeholders, and the window opened from a series.
#include <gtest/gtest.h>

#include <set>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/plotviews/plot3d/OzmiraPlot3DView.h"
#include "app/plotviews/plot3d/Plot3DWindows.h"
#include "app/plotviews/plot3d/ProjectDataPlot3DRegion.h"
#include "app/report/OzmiraReportHelper.h"
#include "app/tests/core/FileSizeLimit.h"
#include "app/tests/shell/plotviews/PlotWindowFixture.h"
#include "app/tests/plotviews/plot3d/Plot3DTestSupport.h"
#include "glplot/axes/Axis.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/tools/PlotToolControl.h"
#include "glplot/tools/PlotTools.h"
#include "glplotviews/dialog/OvSettingsDialog.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/window/CImageList.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/GdiObjects.h"
#include "plot/tests/PlotWindowTestSupport.h"
#include "reportgen/PlaceholderItem.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"

namespace {

using plot3dtest::IrisPcaTest;

// Orange, as the ellipsoid's colour looks lit and half transparent over
// white: the hue of 0xFFA500 (38.8 degrees) and a clear saturation.
bool IsRegionOrange(uint32_t rgb) {
  const double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  if (high < 120 || high - low < 0.25 * high || high != r) return false;
  const double hue = 60.0 * (g - b) / (high - low);
  return hue > 30.0 && hue < 48.0;
}

// Orange pixels in the middle third of the picture (the legend stands in
// the top right corner).
int CentralOrangePixels(const plottest::Pixels& p) {
  int n = 0;
  for (int y = p.height / 3; y < 2 * p.height / 3; ++y)
    for (int x = p.width / 3; x < 2 * p.width / 3; ++x)
      if (IsRegionOrange(p.At(x, y))) ++n;
  return n;
}

class Plot3DWindowTest : public IrisPcaTest {
protected:
  void SetUp() override {
    IrisPcaTest::SetUp();
    if (HasFatalFailure()) return;
    // The pictures start from the shipped plot settings, not from whatever a
    // user's own settings file holds.
    if (const char* own = std::getenv("XDG_CONFIG_HOME")) savedConfigHome_ = own;
    hadConfigHome_ = std::getenv("XDG_CONFIG_HOME") != nullptr;
    ::setenv("XDG_CONFIG_HOME", PathOf("config").c_str(), 1);
    CurrentBitmapGL probe(8, 8);
    if (!probe.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
  }
  void TearDown() override {
    if (hadConfigHome_)
      ::setenv("XDG_CONFIG_HOME", savedConfigHome_.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    IrisPcaTest::TearDown();
  }
  std::string savedConfigHome_;
  bool hadConfigHome_ = false;

  // The placeholder text a view of series writes, parsed back as a report
  // reads it.
  static std::string PlaceholderOf(OzDataSeries* series) {
    OzmiraPlot3DView view;
    view.CreatePlot3D(Data(series));
    view.SetTitle("Scores 3D");
    PlaceholderItem item("OvFavourite", "", "OvFavourite", "");
    EXPECT_TRUE(view.SaveToPlaceholder(&item));
    return item.GetData().GetString();
  }

  plottest::Pixels Picture(OzDataSeries* series, const std::string& name) {
    const std::string text = PlaceholderOf(series);
    EXPECT_EQ(text.find('"'), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    std::unique_ptr<XMLSection> document(
        XMLSection::CreateXMLSectionFromString(OzmiraPlotView::RestorePlaceholderText(text.c_str())));
    EXPECT_NE(document, nullptr) << text;
    if (!document) return plottest::Pixels();
    std::unique_ptr<ConfigurationSection> element(document->CreateSubSection("Plot3D", 1));
    EXPECT_NE(element, nullptr) << text;
    if (!element) return plottest::Pixels();
    const std::string path = PathOf(name);
    CString error;
    EXPECT_TRUE(SaveStoredPlot3DPicture(*element, path.c_str(), 480, 400, &error)) << error.GetString();
    if (const char* keep = std::getenv("OZ_PLOT3D_PICTURES"))
      std::filesystem::copy_file(path, std::string(keep) + "/" + name,
                                 std::filesystem::copy_options::overwrite_existing);
    return plottest::ReadPngPixels(path);
  }
};

TEST_F(Plot3DWindowTest, TheScoresPlotPictureShowsTheOrangeEllipsoid) {
  const plottest::Pixels scores = Picture(Scores(1, 2, 3), "scores.png");
  ASSERT_EQ(scores.width, 480);
  ASSERT_EQ(scores.height, 400);
  EXPECT_GT(CentralOrangePixels(scores), 400);
  // Against the point number there is no ellipsoid, and no orange.
  const plottest::Pixels plain = Picture(Scores(0, 2, 3), "plain.png");
  ASSERT_EQ(plain.width, 480);
  EXPECT_EQ(CentralOrangePixels(plain), 0);
}

TEST_F(Plot3DWindowTest, StoredDescriptionsThatDoNotReadGiveNoPicture) {
  XMLSection document;
  std::unique_ptr<ConfigurationSection> element(document.CreateSubSection("Plot3D"));
  element->WriteKey("Title", "Nothing");
  CString error;
  EXPECT_FALSE(SaveStoredPlot3DPicture(*element, PathOf("none.png").c_str(), 300, 200, &error));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(PathOf("none.png")));
}

TEST_F(Plot3DWindowTest, TheReportsThreeDPlaceholderGetsItsPicture) {
  const std::string text = PlaceholderOf(Scores(1, 2, 3));
  PlaceholderItem item("OvFavourite", "", "OvFavourite", text.c_str());
  const std::string html = OzmiraReportHelper::Instance()->OnUpdatePlaceholder(item).GetString();
  EXPECT_NE(html, std::string(OzmiraReportHelper::kPlotFailure));
  const std::size_t src = html.find("src='");
  ASSERT_NE(src, std::string::npos) << html;
  const std::string path = html.substr(src + 5, html.find('\'', src + 5) - src - 5);
  ASSERT_TRUE(std::filesystem::exists(path)) << html;
  EXPECT_GT(CentralOrangePixels(plottest::ReadPngPixels(path)), 100);
}

// A report written without anyone to see it refuses a page whose 3D plot
// has no picture, naming the picture and why; a report on the screen
// shows the plot's failure in its place instead.
TEST_F(Plot3DWindowTest, AThreeDPictureThatCannotBeWrittenSaysWhichAndWhy) {
  const std::string text = PlaceholderOf(Scores(1, 2, 3));
  PlaceholderItem item("OvFavourite", "", "OvFavourite", text.c_str());
  OzmiraReportHelper* helper = OzmiraReportHelper::Instance();
  for (const bool refuse : {true, false}) {
    SCOPED_TRACE(refuse ? "unattended" : "on the screen");
    helper->SetRefuseUnwrittenPictures(refuse);
    std::string html, why;
    {
      FileSizeLimit limit(2048);
      ASSERT_TRUE(limit.IsSet());
      try {
        html = helper->OnUpdatePlaceholder(item).GetString();
      } catch (const Exception& e) {
        why = e.Why().GetString();
      }
    }
    helper->SetRefuseUnwrittenPictures(false);
    if (refuse) {
      EXPECT_EQ(why.rfind("The 3D plot picture /", 0), 0u) << why << html;
      EXPECT_NE(why.find(std::string(".png could not be written: ") + std::strerror(EFBIG) + "."), std::string::npos)
          << why;
    } else {
      EXPECT_EQ(why, "");
      EXPECT_EQ(html, std::string(OzmiraReportHelper::kPlotFailure));
    }
  }
}

TEST_F(Plot3DWindowTest, TheStoredDescriptionReadsBackIntoAView) {
  XMLSection document;
  std::unique_ptr<ConfigurationSection> element(document.CreateSubSection("Plot3D"));
  {
    OzmiraPlot3DView view;
    view.CreatePlot3D(Data(Scores(1, 2, 3)));
    view.SetTitle("It's 3D");
    view.WriteXML(*element);
  }
  OzmiraPlot3DView read;
  ASSERT_TRUE(read.ReadXML(*element));
  CString title;
  read.GetTitle(title);
  EXPECT_EQ(std::string(title.GetString()), "It's 3D");
  ASSERT_NE(read.GetDataSeries(), nullptr);
  EXPECT_EQ(read.GetDataSeries()->ViewType, OzDataSeries::Scatter3D);
  EXPECT_EQ(read.GetRegion()->size(), 1u);
  EXPECT_EQ(read.GetData()->size(), 150u);

  // A description without its series makes no plot.
  XMLSection empty;
  std::unique_ptr<ConfigurationSection> bare(empty.CreateSubSection("Plot3D"));
  bare->WriteKey("Title", "Nothing");
  OzmiraPlot3DView none;
  EXPECT_FALSE(none.ReadXML(*bare));
  EXPECT_FALSE(none.GetPlot());
}

// ---- the window in the main frame --------------------------------------------------

class Plot3DFrameTest : public plotwindowtest::PlotWindowTest {
protected:
  std::vector<OzmiraPlot3DView*> Views() const { return ViewsOf<OzmiraPlot3DView>(); }
  // The scores t[1], t[2] and t[1] again shown as a 3D plot "Scores 3D".
  void ShowScores3D() {
    auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
    for (int a = 1; a <= 2; ++a) series->AddSeries(dataseriestest::Vector("t", a), 0);
    series->AddSeries(dataseriestest::Vector("t", 1), 0);
    series->SetPredictions({0});
    ShowDataSeriesAs(series, "Scores 3D", OzDataSeries::Scatter3D);
  }
};

TEST_F(Plot3DFrameTest, AThreeDRequestOpensThe3DWindowAndAFailedRefreshClosesIt) {
  ShowScores3D();
  ASSERT_EQ(Views().size(), 1u);
  OzmiraPlot3DView* view = Views().front();
  EXPECT_EQ(FrameTitle(*view), "Scores 3D");
  ASSERT_NE(view->GetDataSeries(), nullptr);
  EXPECT_EQ(view->GetDataSeries()->ViewType, OzDataSeries::Scatter3D);
  EXPECT_EQ(view->GetProjectData()->SizeColumns(), 20);
  // The context menu asks the main frame for its mini tool bar; the window
  // stays as it is either way.
  view->SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(20, 20));
  ASSERT_EQ(Views().size(), 1u);

  // A series that yields nothing any more closes the window and says so.
  view->GetDataSeries()->ClearGroup(0);
  view->GetDataSeries()->AddSeries(dataseriestest::Span(1, 5, true), 0);
  projectobjecttest::MessageBoxTexts().clear();
  view->Refresh();
  EXPECT_TRUE(Views().empty());
  EXPECT_EQ(projectobjecttest::MessageBoxTexts(),
            std::vector<std::string>{"Unable to create data.\nThe plot has been closed."});
}

// What an update handler tells the ribbon's or the mini tool bar's button.
struct Plot3DToolCommandState : CCmdUI {
  void Enable(BOOL on = TRUE) override { enabled = on != FALSE; }
  void SetCheck(int check = 1) override { checked = check; }
  bool enabled = false;
  int checked = -1;
};

// The plots' tool commands reach the 3D window: Select, Zoom and Zoom's XY
// entry choose the 3D plot's own tools and show which one is on; Zoom Out
// steps back through the axes' zoom history and stays off while nothing is
// zoomed. The x-only and y-only zooms are the 2D plots' and stay off.
TEST_F(Plot3DFrameTest, TheToolCommandsChooseThe3DToolsAndZoomOutStepsBack) {
  ShowScores3D();
  ASSERT_EQ(Views().size(), 1u);
  OzmiraPlot3DView* view = Views().front();
  OvPlot::PlotToolControl& control = OvPlot::PlotToolControl::Instance();
  auto state = [view](UINT id) {
    Plot3DToolCommandState ui;
    ui.m_nID = id;
    view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui;
  };
  auto command = [view](UINT id) { return view->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE; };
  constexpr UINT kSelect = 12653, kZoom = 12666, kZoomXY = 12661, kZoomX = 12660, kZoomY = 12662, kZoomOut = 12667;

  ASSERT_TRUE(command(kSelect));
  EXPECT_EQ(control.GetActiveTool(), &OvPlot::SelectTool::Instance());
  EXPECT_TRUE(state(kSelect).enabled);
  EXPECT_EQ(state(kSelect).checked, 1);
  EXPECT_TRUE(state(kZoom).enabled);
  EXPECT_EQ(state(kZoom).checked, 0);
  for (const UINT zoom : {kZoom, kZoomXY}) {
    SCOPED_TRACE(zoom);
    ASSERT_TRUE(command(zoom));
    EXPECT_EQ(control.GetActiveTool(), &OvPlot::ZoomTool::Instance());
    EXPECT_EQ(state(kZoom).checked, 1);
    EXPECT_EQ(state(kZoomXY).checked, 1);
    EXPECT_EQ(state(kSelect).checked, 0);
    ASSERT_TRUE(command(kSelect));
  }
  EXPECT_FALSE(state(kZoomX).enabled);
  EXPECT_FALSE(state(kZoomY).enabled);

  const boost::shared_ptr<OvPlot::Axis> axis = view->GetPlot()->GetAxis();
  EXPECT_FALSE(state(kZoomOut).enabled) << "nothing is zoomed yet";
  const float lo = axis->GetAxis(0).GetMin(), hi = axis->GetAxis(0).GetMax();
  axis->ZoomScale({OvPlot::Interval(lo + 1, hi - 1), OvPlot::Interval(-99, -99), OvPlot::Interval(-99, -99)}, true);
  ASSERT_TRUE(axis->IsZoomed());
  EXPECT_TRUE(state(kZoomOut).enabled);
  EXPECT_TRUE(command(kZoomOut));
  EXPECT_FALSE(axis->IsZoomed());
  EXPECT_FLOAT_EQ(axis->GetAxis(0).GetMin(), lo);
  EXPECT_FLOAT_EQ(axis->GetAxis(0).GetMax(), hi);
  EXPECT_FALSE(state(kZoomOut).enabled);
  EXPECT_EQ(control.GetActiveTool(), &OvPlot::SelectTool::Instance()) << "the tool is left as the plots start";
}

// The OpenGL plots' settings dialog edits the plot of the active window: a
// 2D plot coming to the front empties it, the 3D plot coming back fills it
// again, and closing the 3D window leaves no tree of a plot that is gone,
// whether another window takes the front or none is left.
TEST_F(Plot3DFrameTest, TheSettingsDialogFollowsTheActiveWindowAndLetsGoOfAClosedPlot) {
  OvSettingsDialog* dialog = OvSettingsDialog::Instance();
  auto openLine = [this] {
    auto* line = new OzDataSeries(OzDataSeries::Line, nullptr);
    line->AddSeries(dataseriestest::Vector("t", 1), 0);
    line->SetPredictions({0});
    ShowDataSeries(line, "Scores line", true);
    return PlotViews().empty() ? nullptr : PlotViews().back()->GetParent();
  };
  for (const bool alone : {false, true}) {
    SCOPED_TRACE(alone ? "the 3D window alone" : "beside a line plot");
    ShowScores3D();
    ASSERT_EQ(Views().size(), 1u);
    OzmiraPlot3DView* view = Views().front();
    auto* frame = dynamic_cast<CMDIChildWnd*>(view->GetParent());
    ASSERT_NE(frame, nullptr);
    view->OnPlotSettings();
    ASSERT_TRUE(dialog->GetSafeHwnd() != nullptr && dialog->IsWindowVisible());
    const size_t handlers = dialog->HandlerCount();
    ASSERT_GT(handlers, 0u);
    if (!alone) {
      CWnd* lineFrame = openLine();
      ASSERT_NE(lineFrame, nullptr);
      ASSERT_EQ(main->MDIGetActive(), lineFrame);
      EXPECT_EQ(dialog->HandlerCount(), 0u) << "a 2D plot has no settings tree of its own";
      EXPECT_TRUE(dialog->IsWindowVisible());
      main->MDIActivate(frame);
      EXPECT_EQ(dialog->HandlerCount(), handlers) << "the 3D plot in front again";
    }
    ASSERT_EQ(main->MDIGetActive(), frame);
    frame->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_TRUE(Views().empty());
    EXPECT_EQ(dialog->HandlerCount(), 0u) << "the dialog still holds the closed plot's settings";
    dialog->OnCancel();
    for (CMDIChildWnd* child : main->GetMDIChildren()) child->DestroyWindow();
  }
}

// Every part of the 3D plot stands in the settings tree with a picture of
// its own, drawn from the program's bitmaps; closing the dialog lets go of
// them and keeps the common one.
TEST_F(Plot3DFrameTest, TheSettingsTreeShowsEachPartsOwnPicture) {
  for (const char* part : {"Cube", "Axis", "Header", "Footer", "Legend", "Symbols", "Regions", "Labels", "Colors"}) {
    CBitmap picture;
    EXPECT_TRUE(picture.LoadBitmap(OvSettingsDialog::PlotPartPicture(part))) << part;
    EXPECT_EQ(picture.GetBitmapDimension(), CSize(16, 16)) << part;
  }
  OvSettingsDialog* dialog = OvSettingsDialog::Instance();
  ShowScores3D();
  ASSERT_EQ(Views().size(), 1u);
  Views().front()->OnPlotSettings();
  ASSERT_TRUE(dialog->GetSafeHwnd() != nullptr && dialog->IsWindowVisible());
  CTreeCtrl& tree = dialog->GetTree();
  ASSERT_EQ(tree.GetImageList(TVSIL_NORMAL), &dialog->GetPictures());
  std::set<int> pictures;
  int nodes = 0;
  for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextSiblingItem(i), ++nodes) {
    const CString text = tree.GetItemText(i);
    ASSERT_NE(OvSettingsDialog::PlotPartPicture(text), 0u) << text.GetString();
    int image = -1, selected = -1;
    ASSERT_TRUE(tree.GetItemImage(i, image, selected));
    EXPECT_GE(image, 1) << text.GetString();
    pictures.insert(image);
  }
  EXPECT_GE(nodes, 6);
  EXPECT_EQ(static_cast<int>(pictures.size()), nodes);
  EXPECT_EQ(dialog->GetPictures().GetImageCount(), nodes + 1);
  dialog->OnCancel();
  EXPECT_EQ(dialog->GetPictures().GetImageCount(), 1);
  for (CMDIChildWnd* child : main->GetMDIChildren()) child->DestroyWindow();
}

}  // namespace
