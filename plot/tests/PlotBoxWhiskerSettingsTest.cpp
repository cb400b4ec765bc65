// Saving and loading the look of a box-and-whisker plot: the styles of both
// groups travel in the "BoxWhisker" sub-section.
#include <gtest/gtest.h>

#include <memory>

#include "plot/chart/ChartModel.h"
#include "plot/plots/PlotBoxWhisker.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/config/XMLSection.h"

namespace {

// Each test works on a plot with three rows, built on a parent window of its own. The parent is
// declared before the plot and so outlives it when the fixture is destroyed.
class BoxSettings : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
    m_plot = std::make_unique<PlotBoxWhisker>(&m_parent, CRect(0, 0, 600, 400), 1, WS_VISIBLE);
    m_plot->SetNumRows(1, 3);
  }
  ChartStyle& Style(int group, int n) { return m_plot->GetChart()->GetChartGroup(group).GetChartStyle(n); }
  ui::test::Driver m_driver;
  CWnd m_parent;
  std::unique_ptr<PlotBoxWhisker> m_plot;
  plottest::TempDir m_dir;
};

}  // namespace

TEST_F(BoxSettings, GroupStylesRoundTripThroughBoxWhisker) {
  XMLSection document(m_dir.File("box.xml").c_str());
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  Style(1, 1).SetFillColor(RGB(10, 20, 30));
  Style(2, 1).GetLine().SetColor(RGB(40, 50, 60));
  EXPECT_TRUE(m_plot->SavePlotSettings(section.get(), false));
  // Written after the save, so this 1 is what the load finds under the key, whatever the save put
  // there.
  section->WriteInt("AlwaysRecalcScale", 1);
  EXPECT_TRUE(section->HasSection("BoxWhisker", 1));
  // Both colours and the scaling flag are changed away from the expected values. The checks below
  // can then be met only by what the load brings back.
  Style(1, 1).SetFillColor(RGB(1, 1, 1));
  Style(2, 1).GetLine().SetColor(RGB(2, 2, 2));
  m_plot->SetAlwaysRecalcScale(false);
  ASSERT_TRUE(m_plot->LoadPlotSettings(section.get()));
  EXPECT_EQ(Style(1, 1).GetFillColor(), RGB(10, 20, 30));
  EXPECT_EQ(Style(2, 1).GetLine().GetColor(), RGB(40, 50, 60));
  EXPECT_TRUE(m_plot->IsAlwaysRecalcScale());
}

TEST_F(BoxSettings, WithoutBoxWhiskerTheGroupStylesStay) {
  XMLSection document(m_dir.File("plain.xml").c_str());
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  // A 2 rather than a 0: a loader that took any non-zero number as true would leave the flag on.
  // The flag is set to true beforehand, so the false at the end has to come from the load.
  section->WriteInt("AlwaysRecalcScale", 2);
  Style(2, 1).GetLine().SetColor(RGB(7, 8, 9));
  m_plot->SetAlwaysRecalcScale(true);
  ASSERT_TRUE(m_plot->LoadPlotSettings(section.get()));
  EXPECT_EQ(Style(2, 1).GetLine().GetColor(), RGB(7, 8, 9));
  EXPECT_FALSE(m_plot->IsAlwaysRecalcScale()) << "only a stored 1 turns it on";
}
