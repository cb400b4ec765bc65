// One rest of the pointer on a scores plot of many points, as the program's
// main frame holds the plot: the move (the idle pass that follows it), the
// tool tip's hit test, and the idle pass after the tip came. The idle pass
// lays the MDI tabs and the docking panes out (the settings pane shown
// beside the plot, full of labels) and the screen then paints what changed:
// the driver paints every window that shows a picture and was told to draw
// again. The counter "pictures drawn per rest" says how often the pane's
// container, the tab strip and the status bar were drawn again for a rest
// that moved none of them (0 is right; the idle pass once drew the pane and
// the strip again after every event).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/docking/DockingPaneManager.h"
#include "platform/toolkit/docking/StatusBar.h"
#include "platform/toolkit/docking/TabClientWnd.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/ShownPictureSerial.h"
#include "platform/window/headless/Driver.h"
#include "plot/factory/PlotFactory.h"
#include "plot/factory/PlotTool.h"
#include "plot/info/PlotInfo.h"
#include "plot/plots/Plot2D.h"
#include "plot/tests/ScoresCloudSupport.h"
#include "plot/tools/FreeMarkAreaPlotTool.h"
#include "plot/window/PlotMDIChildWnd.h"
#include "plot/window/PlotView.h"

namespace {

constexpr UINT kSettingsPane = 184;

// The main frame's parts that take part in every idle pass: status bar,
// docking panes at the right (the settings pane's content made when it is
// first shown, as the program's frame makes it), MDI tabs.
class RestFrame : public CMDIFrameWnd {
public:
  CXTPStatusBar statusBar;
  CXTPDockingPaneManager panes;
  CXTPTabClientWnd tabs;
  CWnd settings;
  std::vector<std::unique_ptr<CStatic>> labels;

  bool Build() {
    if (!Create(nullptr, "Ozmira", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1280, 1000))) return false;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    if (!statusBar.Create(this, WS_CHILD | WS_VISIBLE, 59393) || !statusBar.SetIndicators(indicators, 4)) return false;
    statusBar.SetMinHeight(22);
    if (!panes.InstallDockingPanes(this)) return false;
    panes.SetTheme(10);
    CXTPDockingPane* pane = panes.CreatePane(kSettingsPane, CRect(0, 0, 260, 120), xtpPaneDockRight);
    if (pane == nullptr) return false;
    pane->SetTitle("Settings");
    panes.ClosePane(kSettingsPane);
    if (!tabs.Attach(this, TRUE)) return false;
    return true;
  }

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == XTPWM_DOCKINGPANE_NOTIFY && wParam == XTP_DPN_SHOWWINDOW) {
      auto* pane = reinterpret_cast<CXTPDockingPane*>(lParam);
      if (pane->IsValid()) return TRUE;
      if (settings.GetSafeHwnd() == nullptr) {
        if (!settings.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kSettingsPane)) return FALSE;
        for (int i = 0; i < 30; ++i) {
          labels.push_back(std::make_unique<CStatic>());
          labels.back()->Create(("Setting number " + std::to_string(i + 1)).c_str(), WS_CHILD | WS_VISIBLE,
                                CRect(8, 8 + 22 * i, 240, 28 + 22 * i), &settings);
        }
      }
      pane->Attach(&settings);
      return TRUE;
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
  }
};

class PlotAtRest {
public:
  explicit PlotAtRest(int points) {
    if (!m_main.Build()) return;
    m_app.m_pMainWnd = &m_main;
    m_info = new plottest::ScoresCloudInfo(points);
    if (!GetPlotFactory()->CreatePlotFrame("Scores", m_info, 0)) return;
    auto* child = dynamic_cast<PlotMDIChildWnd*>(m_main.MDIGetActive());
    m_view = child ? dynamic_cast<PlotView*>(child->GetChild()) : nullptr;
    m_plot = dynamic_cast<Plot2D*>(m_info->GetPlot());
    m_main.panes.ShowPane(kSettingsPane);
    m_driver.Idle();
    // Shown as a screen shows them: each wants a picture, which the next
    // pass draws and keeps.
    CXTPDockingPaneTabbedContainer* container = m_main.panes.FindPane(kSettingsPane)->GetContainer();
    m_shown = {container->GetSafeHwnd(), m_main.tabs.GetSafeHwnd(), m_main.statusBar.GetSafeHwnd()};
    for (HWND h : m_shown) ui::KeepShownPicture(h, nullptr);
    m_driver.Idle();
  }
  ~PlotAtRest() { plottest::ClosePlotFrames(m_app, m_main); }
  bool Ready() const { return m_view != nullptr && m_plot != nullptr && m_main.settings.GetSafeHwnd() != nullptr; }

  CPoint Pixel(double x, double y) {
    CPoint p;
    m_plot->GetPixel(x, y, p);
    return p;
  }
  // The move (with its idle pass), the cursor, the tip's hit test and the
  // idle pass after the tip came; the tip's text length.
  int Rest(CPoint at) {
    m_driver.MoveMouse(*m_view, at);
    PlotToolControl::Instance()->SetCursor(m_info, CWnd::FromHandle(m_plot->GetPlotWnd()));
    CString text;
    PlotToolControl::Instance()->TooltipNotify(m_info, at, text);
    m_driver.Idle();
    return text.GetLength();
  }
  // Each drawing of a shown picture gives it a new serial.
  int Drawn(const std::vector<unsigned>& before) const {
    int drawn = 0;
    for (std::size_t i = 0; i < m_shown.size(); ++i) drawn += ui::ShownPictureSerial(m_shown[i]) != before[i] ? 1 : 0;
    return drawn;
  }
  // The idle pass alone, with the screen's painting of what it changed.
  void Idle() { m_driver.Idle(); }
  std::vector<unsigned> ShownSerials() const {
    std::vector<unsigned> serials;
    for (HWND h : m_shown) serials.push_back(ui::ShownPictureSerial(h));
    return serials;
  }

private:
  ui::test::Driver m_driver;
  CWinApp m_app;
  RestFrame m_main;
  plottest::ScoresCloudInfo* m_info = nullptr;
  PlotView* m_view = nullptr;
  Plot2D* m_plot = nullptr;
  std::vector<HWND> m_shown;
};

void BM_RestOnTheScoresPlot(benchmark::State& state) {
  PlotAtRest window(static_cast<int>(state.range(0)));
  if (!window.Ready()) {
    state.SkipWithError("no plot window");
    return;
  }
  PlotToolControl::Instance()->ChangeState(FreeMarkAreaPlotTool::MarkXYInstance());
  const CPoint middle = window.Pixel(0.05, 0.05);
  int i = 0, tip = 0, drawn = 0;
  for (auto _ : state) {
    const std::vector<unsigned> before = window.ShownSerials();
    // A few pixels each time, across the densest part, as a hand rests.
    tip += window.Rest(CPoint(middle.x + (i % 20) - 10, middle.y + (i % 7) - 3));
    drawn += window.Drawn(before);
    ++i;
  }
  benchmark::DoNotOptimize(tip);
  state.counters["pictures drawn per rest"] = static_cast<double>(drawn) / static_cast<double>(std::max(i, 1));
}

// The idle pass that follows every event, without the move and the tip.
void BM_IdlePassBesideTheScoresPlot(benchmark::State& state) {
  PlotAtRest window(static_cast<int>(state.range(0)));
  if (!window.Ready()) {
    state.SkipWithError("no plot window");
    return;
  }
  int passes = 0, drawn = 0;
  for (auto _ : state) {
    const std::vector<unsigned> before = window.ShownSerials();
    window.Idle();
    drawn += window.Drawn(before);
    ++passes;
  }
  state.counters["pictures drawn per pass"] = static_cast<double>(drawn) / static_cast<double>(std::max(passes, 1));
}

}  // namespace

BENCHMARK(BM_RestOnTheScoresPlot)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdlePassBesideTheScoresPlot)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
