// The plot area alone: what maximising hides and moves, and that restoring
// brings back exactly the state before the last maximising.
#include <gtest/gtest.h>

#include "plot/chart/ChartModel.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/Plot2DTestSupport.h"

namespace {

// Takes snapshots of how a chart looks, so that a test can compare the states before and after
// maximising with a single ==. The fixture's Now() reads visibility, margins and default flags
// through the chart model, and the tests drive the plot through MaximizePlotArea and
// RestoreMaximizePlotArea. A snapshot holds copies, so it stays as it was while the plot changes.
// The order of calls matters: a restore goes back to what the latest maximising saved, and one
// with nothing saved leaves the look as it is.
struct Look {
  bool header, footer, legend, xTitle, yTitle;
  RECT margins;
  bool marginDefault[4];
  bool locationDefault[4];
  bool operator==(const Look& o) const {
    for (int i = 0; i < 4; ++i)
      if (marginDefault[i] != o.marginDefault[i] || locationDefault[i] != o.locationDefault[i]) return false;
    return header == o.header && footer == o.footer && legend == o.legend && xTitle == o.xTitle && yTitle == o.yTitle &&
           margins.left == o.margins.left && margins.top == o.margins.top && margins.right == o.margins.right &&
           margins.bottom == o.margins.bottom;
  }
};

class MaxPlot : public plottest::PlotWindow {
protected:
  Chart& C() { return *m_plot->GetChart(); }
  Look Now() {
    Look look{};
    look.header = C().GetHeader().IsVisible();
    look.footer = C().GetFooter().IsVisible();
    look.legend = C().GetLegend().IsVisible();
    look.xTitle = C().GetChart2DArea().GetAxis(1).IsTitleVisible();
    look.yTitle = C().GetChart2DArea().GetAxis(2).IsTitleVisible();
    // The flags come in the order left, right, top, bottom, unlike the fields of RECT, so index 1
    // is right and index 2 is top.
    bool* m = look.marginDefault;
    C().GetChart2DArea().GetMargins(&look.margins, &m[0], &m[1], &m[2], &m[3]);
    // The rectangle is read and dropped. A Look compares only whether each layout value is the
    // default, not its pixels.
    RECT location{};
    bool* l = look.locationDefault;
    C().GetLayout(&location, &l[0], &l[1], &l[2], &l[3]);
    return look;
  }
};

}  // namespace

TEST_F(MaxPlot, MaximisingShowsThePlotAreaAlone) {
  // Shown first, so that finding the legend hidden below says something about maximising.
  C().GetLegend().SetVisible(true);
  m_plot->MaximizePlotArea();
  EXPECT_TRUE(m_plot->IsMaximizedPlotArea());
  const Look look = Now();
  EXPECT_FALSE(look.header);
  EXPECT_FALSE(look.footer);
  EXPECT_FALSE(look.legend);
  EXPECT_FALSE(look.xTitle);
  EXPECT_FALSE(look.yTitle);
  EXPECT_EQ(look.margins.top, 5);
  EXPECT_EQ(look.margins.right, 5);
  EXPECT_FALSE(look.marginDefault[1]) << "right fixed";
  EXPECT_FALSE(look.marginDefault[2]) << "top fixed";
  EXPECT_TRUE(look.marginDefault[0]) << "left default";
  EXPECT_TRUE(look.marginDefault[3]) << "bottom default";
  RECT location{};
  // Each flag starts as the opposite of what is expected, so a call that left one untouched would
  // fail the checks.
  bool dx = true, dy = true, dw = false, dh = false;
  C().GetLayout(&location, &dx, &dy, &dw, &dh);
  EXPECT_EQ(location.left, 0);
  EXPECT_EQ(location.top, 0);
  EXPECT_FALSE(dx);
  EXPECT_FALSE(dy);
  EXPECT_TRUE(dw);
  EXPECT_TRUE(dh);
  // The plot rectangle now starts 5 pixels below the top of the window and
  // ends 5 pixels from its right edge.
  RECT plot{}, window{};
  C().GetChart2DArea().GetPlotAreaRect(&plot);
  C().GetRect(&window);
  EXPECT_EQ(plot.top, 5);
  EXPECT_EQ(plot.right, (window.right - window.left) - 5);
}

TEST_F(MaxPlot, RestoringBringsBackTheStateBeforeTheLastMaximising) {
  const Look start = Now();
  m_plot->RestoreMaximizePlotArea();
  EXPECT_TRUE(Now() == start) << "nothing saved, nothing changed";

  C().GetHeader().SetVisible(false);
  const Look before = Now();
  m_plot->MaximizePlotArea();
  m_plot->RestoreMaximizePlotArea();
  EXPECT_FALSE(m_plot->IsMaximizedPlotArea());
  EXPECT_TRUE(Now() == before);
  EXPECT_FALSE(C().GetHeader().IsVisible()) << "hidden before, hidden after";
  EXPECT_TRUE(C().GetFooter().IsVisible());

  m_plot->MaximizePlotArea();
  const Look first = Now();
  // The plot is already maximised here, so this call saves a look with the footer hidden, and one
  // restore cannot bring the footer back.
  m_plot->MaximizePlotArea();
  m_plot->RestoreMaximizePlotArea();
  EXPECT_TRUE(Now() == first) << "the second call replaced what the first saved";
  EXPECT_FALSE(C().GetFooter().IsVisible());
}
