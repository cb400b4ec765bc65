// The data labels page by itself: what two series with different label
// placements show, that one choice reaches both series' point labels, and
// that free labels are never touched.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "plot/chart/DummyChart.h"
#include "plot/pages/DataLabelsPage.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/pages/SymbolStylePages.h"
#include "plot/views/NamedColors.h"
#include "guicomponents/ColourPickerXP.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/pages/PageTestSupport.h"

namespace datalabelstest {

using namespace PlotAreaPageIds;

// Two series of two points, each point with its data label; series 1's
// labels north and shown, series 2's east and hidden; one free label.
class TwoSeriesInfo : public pagetest::PointsInfo {
public:
  // Builds the plot in two stages: the data first, with updates off, then the labels through the
  // 2D implementation. The points are x = r and y = s + r, so series 1 runs through (1,2) and
  // (2,3), series 2 through (1,3) and (2,4).
  Plot* CreatePlot(CWnd* parent, const CRect& rect, UINT id) override {
    Plot2D* plot = GetPlotFactory()->CreatePlot2D(parent, rect, id, WS_VISIBLE);
    SetPlot(plot);
    plot->SetUpdatePlot(false, false);
    plot->SetValuesAsVector(1);
    plot->SetNumSeries(2);
    for (int s = 1; s <= 2; ++s) {
      plot->SetNumRows(s, 2);
      for (int r = 1; r <= 2; ++r) {
        plot->SetXVal(s, r, r);
        plot->SetYVal(s, r, s + r);
      }
    }
    plot->SetUpdatePlot(true, true);
    Plot2DImp& imp = *plot->GetImp2D();
    // Point labels go by the name l<series>,<row>, such as "l2,1" for the first point of series 2;
    // the loop below and the tests look them up that way.
    for (int s = 1; s <= 2; ++s)
      for (int r = 1; r <= 2; ++r) imp.SetYLabel(s, r, "v", s == 1 ? AnchorEnum::North : AnchorEnum::East);
    imp.AddLabel(1.0, 2.0, "free", "Note", 0);
    ChartLabels& labels = plot->GetChart()->GetChartLabels();
    for (int r = 1; r <= 2; ++r) {
      Chart2DLabel label;
      CString name;
      name.Format("l2,%d", r);
      // FindLabel returns more than 0 when the name exists. The label it fills in stands for the
      // chart's own one, so hiding it here is what a later lookup sees.
      if (labels.FindLabel(name, &label) > 0) label.SetVisible(false);
    }
    Chart2DLabel note;
    // West is an anchor neither series has and no test chooses, so a free label caught by an apply
    // would show up as changed.
    if (labels.FindLabel("Note", &note) > 0) note.SetAnchor(AnchorEnum::West);
    return plot;
  }
};

// What a label lookup found. A missing label keeps -1 and false, so a check for "hidden" alone
// would pass for it; check the anchor as well.
struct Seen {
  int anchor = -1;
  bool visible = false;
};

Seen LabelOf(Chart& chart, const char* name) {
  Chart2DLabel label;
  Seen s;
  if (chart.GetChartLabels().FindLabel(name, &label) > 0) {
    s.anchor = label.GetAnchor();
    s.visible = label.IsVisible();
  }
  return s;
}

class DataLabelsPageTest : public pagetest::PageFixture {
protected:
  // The two-series plot and a working copy of its chart.
  struct Plotted {
    // Pages hold pointers to both charts, so a test declares its Plotted before its pages and it
    // outlives them.
    TwoSeriesInfo info;
    DummyChart work;
    Chart& chart() { return *info.ChartOf(); }
  };
  // An ASSERT leaves only the function it stands in, so callers wrap this call in
  // ASSERT_NO_FATAL_FAILURE to stop the test too.
  void MakePlot(Plotted& plotted) {
    ASSERT_NE(plotted.info.CreatePlot(&m_parent, CRect(0, 0, 400, 300), 1), nullptr);
    // Copied once the plot is complete, so the working chart starts with the same series and
    // labels.
    plotted.work.CopyFrom(plotted.chart(), false);
  }
  // Shows the page in a modal sheet and runs the script on it. The script is handed over before
  // DoModal, which returns once Cancel is clicked; a script that wants its edits in the chart
  // calls OnApply itself.
  void Run(CPropertyPage& page, std::function<void(CPropertyPage&)> script) {
    PlotSettingsPropertySheet sheet("Series");
    sheet.AddPage(&page);
    m_driver.ScriptSheet([&](CPropertySheet& s) {
      script(*s.GetActivePage());
      m_driver.Click(s, IDCANCEL);
    });
    sheet.DoModal();
  }
};

TEST_F(DataLabelsPageTest, TwoSeriesShowWhatTheyShareAndOneChoiceReachesBothSeriesLabels) {
  Plotted plotted;
  ASSERT_NO_FATAL_FAILURE(MakePlot(plotted));
  Chart& chart = plotted.chart();
  DummyChart& work = plotted.work;
  ASSERT_EQ(LabelOf(chart, "l2,1").anchor, AnchorEnum::East) << "fixture";
  DataLabelsPage page(&chart, &work, nullptr);
  ASSERT_EQ(page.GetTemplates().size(), 2u) << "one template per series";
  EXPECT_EQ(page.GetTemplates()[0].GetAnchor(), AnchorEnum::North) << "taken from the series' point labels";
  EXPECT_EQ(page.GetTemplates()[1].GetAnchor(), AnchorEnum::East);
  // Series numbers count from 1, while the templates above count from 0: series 2 is
  // GetTemplates()[1].
  page.SetSeries({1, 2});
  Run(page, [&](CPropertyPage& p) {
    auto& anchor = ui::test::Driver::Get<CComboBox>(p, kDataLabelAnchor);
    EXPECT_EQ(anchor.GetCurSel(), -1) << "anchors differ";
    EXPECT_EQ(anchor.GetCount(), 11);
    // Series 1's labels are shown and series 2's hidden, so the box can be neither checked nor
    // unchecked.
    EXPECT_EQ(ui::test::Driver::Get<CButton>(p, kDataLabelShow).GetCheck(), BST_INDETERMINATE);
    EXPECT_FALSE(page.IsChanged());
    // The anchor's enum value doubles as its entry index in the combo box.
    m_driver.ChooseComboEntry(p, kDataLabelAnchor, AnchorEnum::North);
    m_driver.Click(p, kDataLabelShow);
    EXPECT_EQ(ui::test::Driver::Get<CButton>(p, kDataLabelShow).GetCheck(), BST_UNCHECKED)
        << "an indeterminate box unchecks";
    EXPECT_TRUE(page.IsChanged());
    page.OnApply();
  });
  // Read from the plot's chart after the sheet has closed. Series 2 had to move from East to North
  // and series 1 had to become hidden, so each series proves one of the two edits.
  for (const char* name : {"l1,1", "l1,2", "l2,1", "l2,2"}) {
    EXPECT_EQ(LabelOf(chart, name).anchor, AnchorEnum::North) << name;
    EXPECT_FALSE(LabelOf(chart, name).visible) << name;
  }
  EXPECT_EQ(LabelOf(chart, "Note").anchor, AnchorEnum::West) << "a free label is not a series'";
  EXPECT_TRUE(LabelOf(chart, "Note").visible);
}

TEST_F(DataLabelsPageTest, WithTheSymbolColourTheTextColourPickerIsOff) {
  Plotted plotted;
  ASSERT_NO_FATAL_FAILURE(MakePlot(plotted));
  Chart& chart = plotted.chart();
  DummyChart& work = plotted.work;
  // Set in the working copy only and before the page is built, so finding this colour in the
  // template shows that the page takes it from the working chart.
  work.GetChartGroup(1).GetChartStyle(1).SetSymbolColor(RGB(10, 20, 30));
  DataLabelsPage page(&chart, &work, nullptr);
  Run(page, [&](CPropertyPage& p) {
    EXPECT_TRUE(p.GetDlgItem(kDataLabelColour)->IsWindowEnabled());
    m_driver.Click(p, kDataLabelSymbolColour);
    EXPECT_FALSE(p.GetDlgItem(kDataLabelColour)->IsWindowEnabled());
    // The click reaches the working chart at once; the plot's own chart is checked after OnApply.
    EXPECT_TRUE(work.GetChartLabels().GetUseSymbolColor());
    EXPECT_EQ(page.GetTemplates()[0].GetInterior().GetForegroundColor(), RGB(10, 20, 30));
    page.OnApply();
  });
  EXPECT_TRUE(chart.GetChartLabels().GetUseSymbolColor());
}

// With the labels in their series' symbol colour, a colour picked on the
// data labels page is the series' symbol colour: the symbol page of the
// same sheet shows it (and its name) when it comes to the front again,
// and stays unchanged by the showing.
TEST_F(DataLabelsPageTest, ASymbolColourPickedForTheLabelsShowsOnTheSymbolPage) {
  Plotted plotted;
  ASSERT_NO_FATAL_FAILURE(MakePlot(plotted));
  Chart& chart = plotted.chart();
  DummyChart& work = plotted.work;
  const COLORREF red = RGB(255, 0, 0);
  ASSERT_NE(OvPlot::GetColorName(red), nullptr) << "a colour of the named table";
  ASSERT_NE(work.GetChartGroup(1).GetChartStyle(1).GetSymbolColor(), red) << "fixture";
  // Both pages edit the same working chart, and that is the way the colour gets from one page to
  // the other.
  SymbolStylePage symbols(chart.GetChartGroup(1), work.GetChartGroup(1), nullptr, nullptr, chart.GetChartLabels(),
                          &work.GetChartLabels());
  DataLabelsPage labels(&chart, &work, nullptr);
  PlotSettingsPropertySheet sheet("Series");
  sheet.AddPage(&symbols);
  sheet.AddPage(&labels);
  m_driver.ScriptSheet([&](CPropertySheet& s) {
    m_driver.SelectPage(s, 1);
    CPropertyPage& p = *s.GetActivePage();
    m_driver.Click(p, kDataLabelSymbolColour);
    ui::test::Driver::Get<CColourPickerXP>(p, kDataLabelColour).SetColor(red);
    // SetColor is a call from code, so the message that reports a user's pick is sent by hand,
    // with the colour and the picker's control id.
    p.SendMessage(CPN_SELENDOK, red, kDataLabelColour);
    EXPECT_EQ(work.GetChartGroup(1).GetChartStyle(1).GetSymbolColor(), red);
    // Nothing has been applied by now: the symbol page has to read the colour from the working
    // chart as it is activated.
    m_driver.SelectPage(s, 0);
    auto& picker = ui::test::Driver::Get<CColourPickerXP>(*s.GetActivePage(), kSymbolColour);
    EXPECT_EQ(picker.GetColor(), red);
    CString text;
    picker.GetWindowText(text);
    EXPECT_EQ(text, CString(OvPlot::GetColorName(red)));
    EXPECT_FALSE(symbols.IsChanged()) << "showing the page is no edit";
    m_driver.Click(s, IDCANCEL);
  });
  sheet.DoModal();
}

}  // namespace datalabelstest
