#pragma once
// Shared pieces of the property-page tests: a headless parent window, 2D
// plots of a few points held by plot informations, grids of them, and a
// record of the message boxes the pages show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/MessageBox.h"
#include "platform/window/CWnd.h"
#include "platform/window/UiContext.h"
#include "platform/window/headless/Driver.h"
#include "plot/chart/ChartModel.h"
#include "plot/factory/PlotFactory.h"
#include "plot/grid/GridLayout.h"
#include "plot/info/PlotInfo.h"
#include "plot/pages/PlotPageTemplates.h"
#include "plot/chart/ConfigDataChart.h"
#include "plot/chart/DummyChart.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/PlotImp.h"
#include "utilities/config/XMLSection.h"

namespace pagetest {

// A line plot of points (x, y) in one series, or a plot without chart
// objects of its own (points empty).
class PointsInfo : public PlotInfo {
public:
  explicit PointsInfo(std::vector<std::pair<double, double>> points = {{0, 1}, {4, 3}, {8, 2}},
                      CString header = "")
      : m_points(std::move(points)), m_header(std::move(header)) {}
  Plot* CreatePlot(CWnd* parent, const CRect& rect, UINT id) override {
    Plot2D* plot = GetPlotFactory()->CreatePlot2D(parent, rect, id, WS_VISIBLE);
    SetPlot(plot);
    plot->SetUpdatePlot(false, false);
    plot->SetValuesAsVector(1);
    plot->SetNumSeries(1);
    plot->SetNumRows(1, static_cast<int>(m_points.size()));
    for (size_t i = 0; i < m_points.size(); ++i) {
      plot->SetXVal(1, static_cast<int>(i + 1), m_points[i].first);
      plot->SetYVal(1, static_cast<int>(i + 1), m_points[i].second);
    }
    plot->SetUpdatePlot(true, true);
    if (!m_header.IsEmpty()) plot->SetHeader(m_header);
    return plot;
  }
  Plot2D* Plot2DOf() { return dynamic_cast<Plot2D*>(GetPlot()); }
  Chart* ChartOf() { return Plot2DOf() ? Plot2DOf()->GetChart() : nullptr; }
  void SaveDefaultPlotSettings(bool) const override { ++saves; }
  void SavePlotSettings(const char* name, bool) const override {
    ++saves;
    savedName = name ? name : "";
  }
  void OnPlotSettingsChanged() override { ++settingsChanged; }
  std::string GetConfigName() const override { return configName; }

  mutable int saves = 0;
  mutable std::string savedName;
  int settingsChanged = 0;
  std::string configName;

private:
  std::vector<std::pair<double, double>> m_points;
  CString m_header;
};

// A plot drawn by no control whose chart is a 3D null chart: enough for the pages, which reach plots only
// through their charts.
class TestPlot3D : public Plot {
public:
  explicit TestPlot3D(Chart* chart) : Plot(new PlotImp(chart)) {}
};

class Chart3DInfo : public PlotInfo {
public:
  Plot* CreatePlot(CWnd*, const CRect&, UINT) override {
    XMLSection doc;
    std::unique_ptr<ConfigurationSection> root(doc.CreateSubSection("Chart"));
    // A null chart copied from a 3D one is 3D; it keeps ranges, which the
    // configuration values do not.
    auto* chart = new DummyChart;
    chart->CopyFrom(ConfigDataChart(*root, 2), false);
    for (int axis : {1, 2, 3}) {
      chart->GetChart3DArea().GetAxis(axis).SetMin(0);
      chart->GetChart3DArea().GetAxis(axis).SetMax(1);
      chart->GetChart3DArea().GetAxis(axis).SetVisible(true);
    }
    auto* plot = new TestPlot3D(chart);
    SetPlot(plot);
    return plot;
  }
  Chart* ChartOf() { return GetPlot() ? GetPlot()->GetImp()->GetChart() : nullptr; }
};

// What typing into the edit field of a combo box tells its parent.
inline void EditCombo(CWnd& page, int id, const char* text) {
  CWnd* combo = page.GetDlgItem(id);
  ASSERT_NE(combo, nullptr);
  combo->SetWindowText(text);
  page.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), CBN_EDITCHANGE),
                   reinterpret_cast<LPARAM>(combo->m_hWnd));
  ui::Context::Get().RunIdle();
}

class PageFixture : public ::testing::Test {
protected:
  void SetUp() override {
    OvRegisterPlotPageTemplates();
    ASSERT_TRUE(m_parent.Create(nullptr, "Plots", WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
  }
  void TearDown() override {
    m_grid.reset();
    m_single.reset();
  }
  // One plot outside any grid.
  PointsInfo& Single(std::vector<std::pair<double, double>> points = {{0, 1}, {4, 3}, {8, 2}}) {
    m_single = std::make_unique<PointsInfo>(std::move(points));
    EXPECT_NE(m_single->CreatePlot(&m_parent, CRect(0, 0, 400, 300), 1), nullptr);
    return *m_single;
  }
  // A grid of columns x rows plots; headers give the plots' header texts.
  GridLayout& Grid(unsigned columns, unsigned rows, std::vector<CString> headers = {}) {
    m_grid = std::make_unique<GridLayout>(columns, rows);
    for (unsigned i = 0; i < columns * rows; ++i)
      m_grid->AddPlot(new PointsInfo({{0.0 + i, 1}, {4.0 + i, 3}, {8.0 + 2 * i, 2}},
                                     i < headers.size() ? headers[i] : CString()));
    m_grid->CreatePlots(&m_parent, CRect(0, 0, 880, 680));
    return *m_grid;
  }
  PointsInfo& Cell(unsigned column, unsigned row) {
    return *dynamic_cast<PointsInfo*>(m_grid->GetPlot(column, row));
  }
  Axis& AxisOf(PointsInfo& info, int axis) { return info.ChartOf()->GetChartArea().GetAxis(axis); }

  ui::test::Driver m_driver;
  CWnd m_parent;
  std::unique_ptr<PointsInfo> m_single;
  std::unique_ptr<GridLayout> m_grid;
};

}  // namespace pagetest
