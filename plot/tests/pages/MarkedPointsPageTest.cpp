// The marked point label page by itself: only labelled points get a working
// copy, a page without labels is disabled, and one anchor choice reaches
// every label of the selection with Apply.
#include <gtest/gtest.h>

#include <functional>

#include "plot/chart/DummyChart.h"
#include "plot/pages/MarkedPointsPage.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/pages/PageTestSupport.h"

namespace markedpointstest {

using namespace PlotAreaPageIds;

// Label indexes run from 1 to GetNumLabels() inclusive, so 0 is not a valid index. The first label
// with the name wins, and -1 means that none has it.
int IndexOf(Chart& chart, const char* name) {
  ChartLabels& labels = chart.GetChartLabels();
  for (int i = 1; i <= labels.GetNumLabels(); ++i) {
    Chart2DLabel label;
    if (labels.GetLabel(i, &label) && label.GetName() == name) return i;
  }
  return -1;
}

// A result above 0 from FindLabel means that the label was found and read. A missing label gives
// -1, so a comparison with a real anchor fails instead of reading an unset label.
int AnchorOf(Chart& chart, const char* name) {
  Chart2DLabel label;
  return chart.GetChartLabels().FindLabel(name, &label) > 0 ? label.GetAnchor() : -1;
}

class MarkedPointsPageTest : public pagetest::PageFixture {
protected:
  // The script is queued before DoModal, which returns only once the click on Cancel has closed
  // the sheet. The page belongs to the caller and has to outlive this call.
  void Run(CPropertyPage& page, std::function<void(CPropertyPage&)> script) {
    PlotSettingsPropertySheet sheet("Marked Values");
    sheet.AddPage(&page);
    m_driver.ScriptSheet([&](CPropertySheet& s) {
      script(*s.GetActivePage());
      m_driver.Click(s, IDCANCEL);
    });
    sheet.DoModal();
  }
};

TEST_F(MarkedPointsPageTest, OnlyLabelledPointsAreEditedAndOneAnchorReachesThemAll) {
  pagetest::PointsInfo& info = Single();
  Chart& chart = *info.ChartOf();
  Plot2DImp& imp = *info.Plot2DOf()->GetImp2D();
  // The two anchors differ on purpose, because the anchor combo can show no selection only for a
  // mixed set.
  imp.SetYLabel(1, 1, "a", AnchorEnum::North);
  imp.SetYLabel(1, 2, "b", AnchorEnum::East);
  const int first = IndexOf(chart, "l1,1"), second = IndexOf(chart, "l1,2");
  ASSERT_GT(first, 0) << "fixture";
  ASSERT_GT(second, 0) << "fixture";
  DummyChart work;
  work.CopyFrom(chart, false);
  MarkedPointsPage page(&chart, &work);
  // The -1 in the middle stands for a point without a label. It is skipped, and the two real
  // indexes are enough for a true result.
  EXPECT_TRUE(page.SetLabels({first, -1, second}));
  EXPECT_EQ(page.NumLabels(), 2u) << "a point without a label has no copy";
  Run(page, [&](CPropertyPage& p) {
    EXPECT_EQ(ui::test::Driver::Get<CComboBox>(p, kDataLabelAnchor).GetCurSel(), -1) << "anchors differ";
    m_driver.ChooseComboEntry(p, kDataLabelAnchor, AnchorEnum::Southeast);
    EXPECT_EQ(AnchorOf(chart, "l1,1"), AnchorEnum::North) << "nothing reaches the plot before Apply";
    page.OnApply();
  });
  EXPECT_EQ(AnchorOf(chart, "l1,1"), AnchorEnum::Southeast);
  EXPECT_EQ(AnchorOf(chart, "l1,2"), AnchorEnum::Southeast);
}

TEST_F(MarkedPointsPageTest, WithoutLabelsEveryControlIsDisabled) {
  pagetest::PointsInfo& info = Single();
  Chart& chart = *info.ChartOf();
  DummyChart work;
  work.CopyFrom(chart, false);
  MarkedPointsPage page(&chart, &work);
  // With nothing but -1 in the list there is no label to edit, so SetLabels reports false, yet the
  // page can still be shown.
  EXPECT_FALSE(page.SetLabels({-1, -1}));
  Run(page, [&](CPropertyPage& p) {
    for (unsigned id : {kDataLabelShow, kDataLabelAnchor, kDataLabelOffset, kDataLabelColour})
      EXPECT_FALSE(p.GetDlgItem(static_cast<int>(id))->IsWindowEnabled()) << id;
  });
}

}  // namespace markedpointstest
