// The named plot settings of a grid in a temporary $XDG_CONFIG_HOME: the
// header and footer bands and the plots' styles go into one configuration
// and come back from it; the multi-plot view switches configurations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/CWnd.h"
#include "plot/grid/GridLayout.h"
#include "plot/views/PlotSettingsHandler.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tests/PlotToolsTestSupport.h"
#include "plot/tests/PlotWindowTestSupport.h"

namespace {

// Each test gets a configuration folder of its own, so the named configurations of one test are
// not seen by the next, and the user's own settings stay out of play.
class GridSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The old value is copied because the pointer from getenv may no longer hold after setenv. The
    // flag tells a variable that was not set from one that was set to an empty text.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) m_old = old, m_hadOld = true;
    ::setenv("XDG_CONFIG_HOME", m_dir.Path().c_str(), 1);
    ASSERT_TRUE(m_parent.Create(nullptr, "Grid", WS_VISIBLE, CRect(0, 0, 640, 300), nullptr, 0));
    // The grid is made here and not as a plain member, since a member would be constructed before
    // the variable points to the temporary folder.
    grid = std::make_unique<GridLayout>(2, 1);
    grid->AddPlot(new plottest::GridPointsInfo);
    grid->AddPlot(new plottest::GridPointsInfo);
    m_parent.GetClientRect(&client);
    grid->CreatePlots(&m_parent, client);
    grid->SetSize(client);
  }
  void TearDown() override {
    // The grid goes first, while the variable still names the temporary folder and the parent
    // window still exists.
    grid.reset();
    if (m_hadOld)
      ::setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }

  ui::test::Driver m_driver;
  plottest::TempDir m_dir;
  std::string m_old;
  bool m_hadOld = false;
  CWnd m_parent;
  CRect client;
  std::unique_ptr<GridLayout> grid;
};

}  // namespace

namespace {

// A snapshot of the header and footer properties that a configuration carries. A property added
// here also has to be added to Read, Write and ExpectSame, or the tests pass over it silently.
struct Bands {
  LOGFONT header, footer;
  COLORREF headerBack, headerText, footerBack, footerText;
  int headerAdjust, footerAdjust;
  bool headerVisible, footerVisible;
};

// The values are matched to the members of Bands by position alone. Two colours in the wrong order
// would still compile, so the getters must follow the declaration order.
Bands Read(const GridLayout& g) {
  return Bands{g.GetHeaderFont(),           g.GetFooterFont(),        g.GetHeaderBackgroundColor(),
               g.GetHeaderTextColor(),      g.GetFooterBackgroundColor(), g.GetFooterTextColor(),
               g.GetHeaderAdjustment(),     g.GetFooterAdjustment(),  g.IsHeaderVisible(),
               g.IsFooterVisible()};
}

void Write(GridLayout& g, const Bands& b) {
  g.SetHeaderFont(b.header);
  g.SetFooterFont(b.footer);
  g.SetHeaderBackgroundColor(b.headerBack);
  g.SetHeaderTextColor(b.headerText);
  g.SetFooterBackgroundColor(b.footerBack);
  g.SetFooterTextColor(b.footerText);
  g.SetHeaderAdjustment(b.headerAdjust);
  g.SetFooterAdjustment(b.footerAdjust);
  g.SetIsHeaderVisible(b.headerVisible);
  g.SetIsFooterVisible(b.footerVisible);
}

// The fonts are compared field by field: bytes behind the end of a face name, or fields that are
// not stored, could differ without the font being another one. The label in the trace tells which
// of several comparisons failed.
void ExpectSame(const Bands& got, const Bands& want, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_STREQ(got.header.lfFaceName, want.header.lfFaceName);
  EXPECT_EQ(got.header.lfHeight, want.header.lfHeight);
  EXPECT_EQ(got.header.lfWeight, want.header.lfWeight);
  EXPECT_STREQ(got.footer.lfFaceName, want.footer.lfFaceName);
  EXPECT_EQ(got.footer.lfHeight, want.footer.lfHeight);
  EXPECT_EQ(got.headerBack, want.headerBack);
  EXPECT_EQ(got.headerText, want.headerText);
  EXPECT_EQ(got.footerBack, want.footerBack);
  EXPECT_EQ(got.footerText, want.footerText);
  EXPECT_EQ(got.headerAdjust, want.headerAdjust);
  EXPECT_EQ(got.footerAdjust, want.footerAdjust);
  EXPECT_EQ(got.headerVisible, want.headerVisible);
  EXPECT_EQ(got.footerVisible, want.footerVisible);
}

// Starts from an existing snapshot, so font fields that are not set here keep values the grid
// itself supplied.
Bands Changed(const Bands& from) {
  Bands b = from;
  std::strcpy(b.header.lfFaceName, "Courier New");
  b.header.lfHeight = -24;  // 18 points: stored fonts keep whole points
  b.header.lfWeight = 700;
  std::strcpy(b.footer.lfFaceName, "Times New Roman");
  // At the 96 dots per inch that make 24 pixels 18 points, 11 pixels are 8.25 points. Kept as 8
  // whole points they come back as 10.67 pixels, which rounds to 11 again.
  b.footer.lfHeight = -11;
  // A COLORREF is laid out as 0x00BBGGRR, so this is red 0x99, green 0x66 and blue 0x33. The four
  // colours differ from each other, so a mix-up between header and footer shows.
  b.headerBack = 0x00336699;
  b.headerText = 0x00FFFF00;
  b.footerBack = 0x00102030;
  b.footerText = 0x000000FF;
  // Header and footer get different adjustments for the same reason.
  b.headerAdjust = 1;
  b.footerAdjust = 2;
  b.headerVisible = false;
  b.footerVisible = false;
  return b;
}

}  // namespace

TEST_F(GridSettingsTest, AFreshProfileLeavesTheGridItsOwnBands) {
  // Nothing stored yet: loading must not hand the grid a faceless font.
  const Bands before = Read(*grid);
  // Makes sure that the snapshot is worth comparing with: if the face were empty from the start,
  // the comparison at the end would prove nothing.
  EXPECT_STRNE(before.header.lfFaceName, "");
  grid->LoadGridPlotSettings();
  // The empty name stands for the default configuration. Loading it reports success even though
  // nothing has been saved.
  EXPECT_TRUE(grid->LoadPlotSettings(""));
  ExpectSame(Read(*grid), before, "after loading an empty default configuration");
}

TEST_F(GridSettingsTest, TheBandsComeBackFromTheConfigurationTheyWereSavedIn) {
  const Bands builtIn = Read(*grid);
  const Bands mine = Changed(builtIn);
  Write(*grid, mine);
  // The save has an active plot to take styles from here. Saving without one is tested separately
  // below.
  grid->SetActivePlot(grid->GetPlot(1, 1));
  grid->SavePlotSettings("Mine", true);

  // A second grid over its own handler, as a new window would have.
  GridLayout other(1, 1);
  other.AddPlot(new plottest::GridPointsInfo);
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "Other", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  CRect r;
  parent.GetClientRect(&r);
  other.CreatePlots(&parent, r);
  // Besides giving a known start, this shows that saving under "Mine" did not touch the default
  // configuration.
  ExpectSame(Read(other), builtIn, "a new grid starts from the default configuration");
  EXPECT_TRUE(other.LoadPlotSettings("Mine"));
  ExpectSame(Read(other), mine, "the named configuration");
}

TEST_F(GridSettingsTest, SavingAsDefaultAfterANamedConfigurationWritesTheDefaultOne) {
  // The shared handler still points at "Mine" after the first save; the
  // default save must not overwrite that configuration.
  const Bands builtIn = Read(*grid);
  const Bands mine = Changed(builtIn);
  Write(*grid, mine);
  grid->SetActivePlot(grid->GetPlot(1, 1));
  grid->SavePlotSettings("Mine", true);
  // The second set differs clearly from the first: header adjustment 2 against 1, footer text
  // green against red, and the built-in fonts and visibility. Whichever configuration is loaded,
  // the comparison can tell which one it was.
  Bands defaults = builtIn;
  defaults.headerAdjust = 2;
  defaults.footerText = 0x0000FF00;
  Write(*grid, defaults);
  grid->SavePlotSettings("", true);

  // The grid holds the default values at this point, so a load that did nothing would fail the
  // comparison. The load after it has to switch back in the same way.
  EXPECT_TRUE(grid->LoadPlotSettings("Mine"));
  ExpectSame(Read(*grid), mine, "the named configuration is unchanged");
  EXPECT_TRUE(grid->LoadDefaultPlotSettings());
  ExpectSame(Read(*grid), defaults, "the default configuration got the second save");
}

TEST_F(GridSettingsTest, WithoutAnActivePlotTheBandsStillGoUnderTheChosenName) {
  const Bands mine = Changed(Read(*grid));
  Write(*grid, mine);
  // No plot has been made active in this test, so there are no plot styles to go with the bands.
  grid->SavePlotSettings("BandsOnly", true);
  Write(*grid, Changed(mine));  // anything else
  // This call takes no name: it reads from the configuration the handler currently points to,
  // which the save has set to "BandsOnly".
  grid->LoadGridPlotSettings();
  ExpectSame(Read(*grid), mine, "the handler reads the configuration just written");
  std::vector<std::string> names;
  grid->GetPlotSettingsHandler()->GetConfigNames(names);
  EXPECT_NE(std::find(names.begin(), names.end(), "BandsOnly"), names.end());
}

TEST_F(GridSettingsTest, EveryPlotOfTheGridTreeSharesTheGridsHandler) {
  // Plots placed either way, before and after the grid has a window, and
  // those of a sub-grid all save into and load from the grid's handler.
  auto* sub = new GridLayout(1, 2);
  sub->AddPlot(new plottest::GridPointsInfo);
  GridLayout top(2, 2);
  top.AddPlot(new plottest::GridPointsInfo);
  // The first plot took cell (1, 1) and the sub-grid takes the next free one, (2, 1), so column 1
  // of row 2 is still free for the plot that is added later.
  top.AddGridLayout(sub);
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "Tree", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  CRect r;
  parent.GetClientRect(&r);
  top.CreatePlots(&parent, r);
  // These two plots arrive when the windows already exist, which is a different path from plots
  // that are waiting when CreatePlots runs.
  ASSERT_TRUE(top.AddPlot(1, 2, new plottest::GridPointsInfo));
  ASSERT_TRUE(sub->AddPlot(1, 2, new plottest::GridPointsInfo));
  auto shared = top.GetPlotSettingsHandler();
  ASSERT_TRUE(shared);
  EXPECT_EQ(sub->GetPlotSettingsHandler(), shared);
  struct Case {
    PlotInfo* plot;
    const char* where;
  } cases[] = {{top.GetPlot(1, 1), "top, added before the window"},
               {top.GetPlot(1, 2), "top, added in a cell after the window"},
               {sub->GetPlot(1, 1), "sub-grid, before the window"},
               {sub->GetPlot(1, 2), "sub-grid, in a cell after the window"}};
  for (const Case& c : cases) {
    ASSERT_NE(c.plot, nullptr) << c.where;
    // Pointers are compared, so each plot must use the very same handler object and not one with
    // equal contents.
    EXPECT_EQ(c.plot->GetPlotSettingsHandler(nullptr), shared) << c.where;
  }
  auto replaced = std::make_shared<PlotSettingsHandler>();
  // A replacement given to the top grid has to reach plots and sub-grids that are already in
  // place, not just those added afterwards.
  top.SetPlotSettingsHandler(replaced);
  EXPECT_EQ(sub->GetPlotSettingsHandler(), replaced);
  for (const Case& c : cases) EXPECT_EQ(c.plot->GetPlotSettingsHandler(nullptr), replaced) << c.where;
}

TEST_F(GridSettingsTest, LoadingAConfigurationLeavesThePlotsTitlesAndLegendsAsTheGridHadThem) {
  // Saved with header and legend shown and the footer hidden; the grid then
  // turns all three round, and a load must keep the grid's choice.
  Plot* saved = grid->GetPlot(1, 1)->GetPlot();
  saved->ShowHeader(true);
  saved->ShowFooter(false);
  saved->SetLegend(LegendShown);
  grid->SetActivePlot(grid->GetPlot(1, 1));
  grid->SavePlotSettings("Looks", true);
  for (unsigned c = 1; c <= 2; ++c) {
    Plot* plot = grid->GetPlot(c, 1)->GetPlot();
    plot->ShowHeader(false);
    plot->ShowFooter(true);
    plot->SetLegend(LegendHidden);
  }
  EXPECT_TRUE(grid->LoadPlotSettings("Looks"));
  for (unsigned c = 1; c <= 2; ++c) {
    SCOPED_TRACE(c);
    Plot* plot = grid->GetPlot(c, 1)->GetPlot();
    EXPECT_FALSE(plot->IsHeaderVisible());
    EXPECT_TRUE(plot->IsFooterVisible());
    // The stored setting and the legend's actual state are asked separately, because a load could
    // restore one and leave the other behind.
    EXPECT_EQ(plot->GetLegendVisibility(), LegendHidden);
    EXPECT_FALSE(plot->IsLegendVisible());
    EXPECT_TRUE(plot->IsUpdate()) << "redrawing is on again";
  }
}
