// The 2D plot window: its holder operations, commands, keys, tooltips and
// the report placeholder text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/connection.hpp>

#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/ContributionPlots.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/core/ApplicationSignals.h"
#include "app/projectdata/OzProjectData.h"
#include "app/core/UserSettings.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/shell/plotviews/PlotWindowFixture.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/Markup.h"
#include "platform/toolkit/commandbars/XTPToolTipContext.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/CCmdTarget.h"
#include "plot/factory/PlotFactory.h"
#include "plot/factory/SelectToolSwitcher.h"
#include "plot/plots/Plot2D.h"
#include "plot/chart/ChartModel.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/window/PlotSettingsSelectorDialog.h"
#include "reportgen/PlaceholderItem.h"
#include "utilities/config/XMLSection.h"

namespace {

using dataseriestest::Vector;
using plotwindowtest::PlotWindowTest;

constexpr UINT kViewKeyUp = 0x26, kViewKeyDown = 0x28, kViewKeyRight = 0x27;

class OzmiraPlotViewTest : public PlotWindowTest {
protected:
  // A scores plot with the pointer resting on its first point, its tip up.
  void RestOnTheFirstScore(OzmiraPlotView*& view, Plot2D*& plot, CToolTipCtrl*& tip, CPoint& at) {
    view = Open(Scores());
    ASSERT_NE(view, nullptr);
    SelectToolSwitcher::Instance()->ActivateDefaultTool();
    plot = dynamic_cast<Plot2D*>(view->GetPlot());
    ASSERT_NE(plot, nullptr);
    tip = OvGetThreadToolTip();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(plot->GetPixel(plot->GetXVal(1, 1), plot->GetYVal(1, 1), at));
    driver.MoveMouse(*view, at);
    driver.AdvanceClock(1000);
    ASSERT_TRUE(tip->IsTipShown());
  }
  // A window over series; the view of its frame.
  OzmiraPlotView* Open(OzDataSeries* series, const char* title = "Plot") {
    return dynamic_cast<OzmiraPlotView*>(OpenPlotView(new OzmiraPlotInfo(series), title, nullptr));
  }
  static OzDataSeries* Scores() {
    auto* series = new OzDataSeries(OzDataSeries::Scatter, nullptr);
    series->AddSeries(Vector("t", 2), 0);
    series->SetXAxisSeries(0, Vector("t", 1));
    series->SetPredictions({0});
    return series;
  }
  static OzDataSeries* LineOf(OzProjectData* request) {
    auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
    series->AddSeries(request, 0);
    series->SetPredictions({0});
    return series;
  }
  static void Command(CWnd& view, UINT id) { view.SendMessage(WM_COMMAND, id, 0); }
  static CCmdUI Update(OzmiraPlotView& view, UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    view.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui;
  }
  // "XVar 3", "XObs 1,2", "t 2" ... of group 0.
  static std::vector<std::string> Requests(OzmiraPlotView& view) {
    std::vector<std::string> out;
    const OzDataSeries* series = view.GetDataSeries();
    for (int i = 0; series != nullptr && i < series->GetSeriesCount(0); ++i) {
      const OzProjectData& r = *series->GetSeries(0, i);
      std::string text = r.GetName().GetString();
      if (text == "XObs" || text == "ObsDS") {
        text += " {";
        for (size_t k = 0; k < r.mIndexes1.size(); ++k) text += (k ? "," : "") + std::to_string(r.mIndexes1[k]);
        text += "}";
      } else if (text == "t") {
        text += " " + std::to_string(r.miComponent1);
      } else if (text == "YPred") {
        text += " " + std::to_string(r.miIndex1) + " c" + std::to_string(r.miComponent1);
      } else {
        text += " " + std::to_string(r.miIndex1);
      }
      out.push_back(text);
    }
    return out;
  }
};

TEST_F(OzmiraPlotViewTest, UpAndDownStepThroughObservationsAndVariables) {
  auto observations = [](std::vector<int> numbers, const char* name) {
    OzProjectData* request = Vector(name);
    request->mIndexes1 = numbers;
    return request;
  };
  auto variable = [](const char* name, int index) {
    OzProjectData* request = Vector(name);
    request->miIndex1 = index;
    return request;
  };
  struct Case {
    const char* what;
    std::function<OzProjectData*()> make;
    UINT key;
    std::vector<std::string> after;
  };
  // Model 1: 3 X and 3 Y variables, 2 components, 20 observations.
  const std::vector<Case> cases = {
      {"Up at observation 1 drops the numbers", [&] { return observations({1}, "XObs"); }, kViewKeyUp, {"XObs {}"}},
      {"Down without numbers shows observation 1", [&] { return observations({}, "XObs"); }, kViewKeyDown, {"XObs {1}"}},
      {"Down moves every observation on", [&] { return observations({3, 7}, "XObs"); }, kViewKeyDown, {"XObs {4,8}"}},
      {"Up moves every observation back", [&] { return observations({3, 7}, "XObs"); }, kViewKeyUp, {"XObs {2,6}"}},
      {"Down at the last observation stays", [&] { return observations({20}, "XObs"); }, kViewKeyDown, {"XObs {20}"}},
      {"another key turns raw data into XObs", [&] { return observations({5}, "ObsDS"); }, kViewKeyRight, {"XObs {5}"}},
      {"Down from the last X variable is Y variable 1", [&] { return variable("XVar", 3); }, kViewKeyDown, {"YVar 1"}},
      {"Up at X variable 1 keeps the plot", [&] { return variable("XVar", 1); }, kViewKeyUp, {"XVar 1"}},
      {"Down from the last Y variable is its prediction", [&] { return variable("YVar", 3); }, kViewKeyDown,
       {"YPred 1 c-1"}},
      {"Down from the last prediction is score 1",
       [&] {
         OzProjectData* r = variable("YPred", 3);
         r->miComponent1 = -1;
         return r;
       },
       kViewKeyDown, {"t 1"}},
      {"Down at the last score stays", [&] { return Vector("t", 2); }, kViewKeyDown, {"t 2"}},
      {"Up from score 1 is the last prediction", [&] { return Vector("t", 1); }, kViewKeyUp, {"YPred 3 c-1"}},
  };
  for (const Case& c : cases) {
    OzmiraPlotView* view = Open(LineOf(c.make()));
    ASSERT_NE(view, nullptr) << c.what;
    int changes = 0;
    boost::signals2::scoped_connection counting =
        ApplicationSignals::Instance().DataSeriesChanged.connect([&](OzDataSeriesHolder* h) {
          EXPECT_EQ(h, view);
          ++changes;
        });
    view->SendMessage(WM_KEYDOWN, c.key, 0);
    EXPECT_EQ(Requests(*view), c.after) << c.what;
    EXPECT_EQ(changes, 1) << c.what;
    view->GetParent()->DestroyWindow();
  }
  // A scatter of two vectors is no single-vector plot: keys leave it.
  OzmiraPlotView* scatter = Open(Scores());
  ASSERT_NE(scatter, nullptr);
  scatter->SendMessage(WM_KEYDOWN, kViewKeyDown, 0);
  EXPECT_EQ(Requests(*scatter), std::vector<std::string>{"t 2"});
  EXPECT_EQ(scatter->GetDataSeries()->GetXAxisSeries(0)->miComponent1, 1);
}

TEST_F(OzmiraPlotViewTest, TheLegendToggleIsKeptInTheSeries) {
  OzmiraPlotView* view = Open(Scores());
  ASSERT_NE(view, nullptr);
  Plot* plot = view->GetPlot();
  ASSERT_NE(plot, nullptr);
  const bool shownFirst = plot->IsLegendVisible();
  EXPECT_EQ(Update(*view, OzmiraPlotView::kToggleLegend).GetCheckState(), shownFirst ? 1 : 0);
  Command(*view, OzmiraPlotView::kToggleLegend);
  EXPECT_EQ(plot->IsLegendVisible(), !shownFirst);
  EXPECT_EQ(view->GetDataSeries()->Legend, shownFirst ? 1 : 2);
  Command(*view, OzmiraPlotView::kToggleLegend);
  EXPECT_EQ(plot->IsLegendVisible(), shownFirst);
  EXPECT_EQ(view->GetDataSeries()->Legend, shownFirst ? 2 : 1);
  EXPECT_EQ(Update(*view, OzmiraPlotView::kToggleLegend).GetCheckState(), shownFirst ? 1 : 0);
  // A refill keeps the user's choice.
  view->Refresh();
  EXPECT_EQ(plot->IsLegendVisible(), shownFirst);
}

TEST_F(OzmiraPlotViewTest, TheMarkCommandsSaveTheDefaultToolThatSelectItemsActivates) {
  OzmiraPlotView* view = Open(Scores());
  ASSERT_NE(view, nullptr);
  struct Case {
    UINT command;
    const char* stored;
    bool freeMark;
  };
  for (const Case& c : {Case{OzmiraPlotView::kFreeMark, "SelectTool", true},
                        Case{OzmiraPlotView::kBlockMark, "SelectXYTool", false}}) {
    Command(*view, c.command);
    CString tool;
    UserSettings::Instance().GetDefaultTool(tool);
    EXPECT_EQ(std::string(tool), c.stored);
    // Another tool in between; Select items comes back to the saved one.
    Command(*view, OzmiraPlotView::kZoom);
    EXPECT_EQ(Update(*view, OzmiraPlotView::kSelectItems).GetCheckState(), 0) << c.stored;
    Command(*view, OzmiraPlotView::kSelectItems);
    EXPECT_EQ(SelectToolSwitcher::Instance()->IsFreemarkToolActive(), c.freeMark) << c.stored;
    EXPECT_EQ(SelectToolSwitcher::Instance()->IsBlockMarkActive(), !c.freeMark) << c.stored;
    EXPECT_EQ(Update(*view, OzmiraPlotView::kSelectItems).GetCheckState(), 1) << c.stored;
  }
}

TEST_F(OzmiraPlotViewTest, TheZoomToolFollowsTheXAxisAndSurvivesADoubleClick) {
  struct Case {
    bool againstNum;
    const char* tool;
  };
  for (const Case& c : {Case{false, "ZoomXYTool"}, Case{true, "ZoomXTool"}}) {
    OzDataSeries* series = c.againstNum ? LineOf(Vector("DModX", -1)) : Scores();
    if (c.againstNum) series->ViewType = OzDataSeries::Column;
    OzmiraPlotView* view = Open(series);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Update(*view, OzmiraPlotView::kZoom).GetEnabledState(), 1);
    Command(*view, OzmiraPlotView::kZoom);
    EXPECT_EQ(std::string(GetPlotFactory()->GetActiveToolName()), c.tool);
    EXPECT_EQ(Update(*view, OzmiraPlotView::kZoom).GetCheckState(), 1);
    view->GetParent()->DestroyWindow();
  }
  // A double-click in zoom mode reaches the plot's default action (a DModX
  // plot opens its contribution plot), and the zoom tool stays active.
  int opened = 0;
  ContributionPlotOpeners openers;
  openers.dmodxContribution = [&opened](OzDataSeries*, OzDataSeriesHolder*) { return ++opened, true; };
  ContributionPlotOpeners old = InstallContributionPlotOpeners(openers);
  OzDataSeries* series = LineOf(Vector("DModX", -1));
  series->ViewType = OzDataSeries::Column;
  OzmiraPlotView* view = Open(series);
  ASSERT_NE(view, nullptr);
  // The zoom command, like the tool buttons, toggles an active zoom off.
  Command(*view, OzmiraPlotView::kZoom);
  EXPECT_EQ(std::string(GetPlotFactory()->GetActiveToolName()), "SelectTool");
  Command(*view, OzmiraPlotView::kZoom);
  ASSERT_EQ(std::string(GetPlotFactory()->GetActiveToolName()), "ZoomXTool");
  CRect client;
  view->GetClientRect(&client);
  view->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(client.Width() / 2, client.Height() / 2));
  InstallContributionPlotOpeners(old);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(std::string(GetPlotFactory()->GetActiveToolName()), "ZoomXTool");
}

TEST_F(OzmiraPlotViewTest, TheViewIsAHolderOfItsDescriptionsSeries) {
  OzmiraPlotView* view = Open(Scores(), "Scores");
  ASSERT_NE(view, nullptr);
  OzmiraPlotInfo* info = view->GetPlotInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(view->GetDataSeries(), info->GetDataSeries());
  CString title;
  view->GetTitle(title);
  EXPECT_EQ(std::string(title), "Scores");
  EXPECT_EQ(view->GetReportState(), 0);
  view->SetReportState(2);
  EXPECT_EQ(view->GetReportState(), 2);
  // The tooltip context uses markup and the extra style bit.
  ASSERT_NE(view->GetToolTipContext(), nullptr);
  EXPECT_EQ(view->GetToolTipContext()->GetStyle(), xtpToolTipMarkup);
  EXPECT_EQ(view->GetToolTipContext()->GetToolTipStyle() & 0x4000u, 0x4000u);
  // Nothing under an empty corner: no tooltip.
  EXPECT_EQ(view->OnToolHitTest(CPoint(1, 1), nullptr), -1);

  // Activation is announced with the view, deactivation with null.
  std::vector<CView*> activated;
  boost::signals2::scoped_connection watching =
      ApplicationSignals::Instance().ViewActivated.connect([&](CView* v) { activated.push_back(v); });
  view->OnActivateView(TRUE, view, nullptr);
  view->OnActivateView(FALSE, nullptr, view);
  EXPECT_EQ(activated, (std::vector<CView*>{view, nullptr}));

  // A new series replaces the old one; closing closes the frame.
  OzDataSeries* other = LineOf(Vector("t", 1));
  view->SetDataSeries(other);
  EXPECT_EQ(view->GetDataSeries(), other);
  view->Refresh();
  EXPECT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  view->Close();
  EXPECT_TRUE(PlotViews().empty());
}

TEST_F(OzmiraPlotViewTest, ATooltipOverAPointIsMarkupAroundThePoint) {
  OzmiraPlotView* view = Open(Scores());
  ASSERT_NE(view, nullptr);
  SelectToolSwitcher::Instance()->ActivateDefaultTool();
  auto* plot = dynamic_cast<Plot2D*>(view->GetPlot());
  ASSERT_NE(plot, nullptr);
  CPoint pixel;
  ASSERT_TRUE(plot->GetPixel(plot->GetXVal(1, 1), plot->GetYVal(1, 1), pixel));
  TOOLINFO tool;
  const INT_PTR hit = view->OnToolHitTest(pixel, &tool);
  ASSERT_NE(hit, -1);
  EXPECT_EQ(hit, view->GetDlgCtrlID());
  EXPECT_EQ(tool.hwnd, view->GetSafeHwnd());
  EXPECT_EQ(CRect(tool.rect), CRect(pixel.x - 4, pixel.y - 4, pixel.x + 4, pixel.y + 4));
  ASSERT_NE(tool.lpszText, nullptr);
  const std::string text = tool.lpszText;
  std::free(tool.lpszText);
  EXPECT_EQ(text.rfind("<StackPanel", 0), 0u) << text;
  // The toolkit's markup reads it.
  CXTPMarkupContext markup;
  EXPECT_NE(markup.Parse(CString(text.c_str())), nullptr) << markup.GetLastError().GetString();
}

// The look of a scores plot, property by property: everything its
// settings would store (as the stored text), and what its description
// decides over the loaded styles: each series' line and symbols and the
// zero lines' look.
std::string LookOf(Plot2D& plot) {
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  if (!section) return "no section";
  plot.SaveLookAside(*section);
  CString stored;
  if (auto* xml = dynamic_cast<XMLSection*>(section.get())) xml->Flush(stored, true, false);
  std::string look = stored.GetString();
  Chart* chart = plot.GetChart();
  for (int s = 1; s <= plot.GetNSeries(); ++s) {
    ChartStyle& style = chart->GetChartGroup(1).GetChartStyle(s);
    look += "\nseries " + std::to_string(s) + ": line " + (style.GetLine().IsVisible() ? "shown" : "hidden") +
            ", symbols " + (style.IsSymbolVisible() ? "shown" : "hidden") + " colour " +
            std::to_string(style.GetSymbolColor()) + " shape " + std::to_string(style.GetSymbolShape());
  }
  for (int axis : {1, 2}) {
    const int series = plot.GetImp2D()->GetZeroLineSeries(axis);
    if (series == 0) continue;
    Line& line = chart->GetChartGroup(2).GetChartStyle(series).GetLine();
    look += "\nzero line " + std::to_string(axis) + ": colour " + std::to_string(line.GetColor()) + " pattern " +
            std::to_string(line.GetPattern()) + (line.IsVisible() ? " shown" : " hidden");
  }
  look += std::string("\npoint labels in the series' colour: ") +
          (chart->GetChartLabels().GetUseSymbolColor() ? "yes" : "no");
  const CString header = chart->GetHeader().GetText();
  look += "\nheader " + std::string(header.GetString()) + (chart->GetHeader().GetFont().IsBold() ? " bold" : "");
  return look;
}

// Switching to a look saved from the plot unchanged gives the plot back as
// it was, and switching to Default gives the built-in look back even when
// the default configuration sets nothing, as the shipped one does.
TEST_F(OzmiraPlotViewTest, ASavedLookSwitchedToAndDefaultGiveThePlotBackAsItWas) {
  plottest::TempDir settings;
  std::string oldConfig;
  if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfig = old;
  ::setenv("XDG_CONFIG_HOME", settings.Path().c_str(), 1);
  struct Restore {
    std::string old;
    ~Restore() { old.empty() ? ::unsetenv("XDG_CONFIG_HOME") : ::setenv("XDG_CONFIG_HOME", old.c_str(), 1); }
  } restore{oldConfig};
  OzmiraPlotView* view = Open(Scores());
  ASSERT_NE(view, nullptr);
  auto* plot = dynamic_cast<Plot2D*>(view->GetPlot());
  ASSERT_NE(plot, nullptr);
  ASSERT_GT(plot->GetNSeries(), 0);
  const std::string builtIn = LookOf(*plot);
  ASSERT_NE(builtIn.find("line hidden, symbols shown"), std::string::npos) << builtIn;

  auto saveAs = [&](const char* name) {
    driver.ScriptModal(PlotSettingsSelectorDialog::IDD, [&](CDialog& d) {
      driver.ReplaceText(d, 12768, name);
      driver.Click(d, IDOK);
    });
    Command(*view, PlotSettingsSelectorDialog::kSaveSettingsAsCommand);
  };
  // The selector lists Default, then the saved names in order.
  auto switchTo = [&](int entry) {
    driver.ScriptModal(PlotSettingsSelectorDialog::IDD, [&](CDialog& d) {
      driver.ClickListBoxEntry(ui::test::Driver::Get<CListBox>(d, 12770), entry);
      driver.Click(d, IDOK);
    });
    Command(*view, PlotSettingsSelectorDialog::kSwitchSettingsCommand);
  };
  saveAs("Look A");
  switchTo(1);
  EXPECT_EQ(view->GetPlotInfo()->GetConfigName(), "Look A");
  EXPECT_EQ(LookOf(*plot), builtIn);

  // An increment set on the axes' format page belongs to no look: the
  // switch to a look, or to Default, spaces the numbers by itself again.
  Axis& x = plot->GetChart()->GetChartArea().GetAxis(1);
  for (int entry : {1, 0}) {
    x.SetNumberSpacing(0.5);
    x.SetTickSpacing(0.5);
    ASSERT_FALSE(x.IsDefaultNumberSpacing());
    switchTo(entry);
    EXPECT_TRUE(x.IsDefaultNumberSpacing()) << "entry " << entry;
    EXPECT_TRUE(x.IsTickDefault()) << "entry " << entry;
  }
  switchTo(1);

  // A look with a bold header of its own, saved and left for Default.
  plot->GetChart()->GetHeader().GetFont().SetBold(true);
  saveAs("Look B");
  switchTo(2);
  ASSERT_NE(LookOf(*plot), builtIn);
  switchTo(0);
  EXPECT_EQ(view->GetPlotInfo()->GetConfigName(), "");
  EXPECT_EQ(LookOf(*plot), builtIn);
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

// A tip goes when the pointer leaves the plot for a place outside it (on a
// screen it can leave every window of the program at once); a move into
// the plot's own chart keeps it.
TEST_F(OzmiraPlotViewTest, TheTipGoesWhenThePointerLeavesThePlot) {
  OzmiraPlotView* view = nullptr;
  Plot2D* plot = nullptr;
  CToolTipCtrl* tip = nullptr;
  CPoint at;
  ASSERT_NO_FATAL_FAILURE(RestOnTheFirstScore(view, plot, tip, at));
  CRect area;
  view->GetWindowRect(&area);
  OvToolTipPointerLeft(view, area.CenterPoint());
  EXPECT_TRUE(tip->IsTipShown()) << "the pointer is still over the plot";
  OvToolTipPointerLeft(view, CPoint(area.right + 40, area.bottom + 40));
  EXPECT_FALSE(tip->IsTipShown()) << "the tip stays after the pointer left the plot";
  driver.AdvanceClock(1000);
  EXPECT_FALSE(tip->IsTipShown());
}

// A tip left up, or waiting to show, after the view changed would name the
// points that were under the resting pointer in the view before: a zoom and
// a zoom out hide it, and the next move asks again with the new scales.
TEST_F(OzmiraPlotViewTest, AViewChangeHidesTheTipOfThePointsThatWereUnderThePointer) {
  OzmiraPlotView* view = nullptr;
  Plot2D* plot = nullptr;
  CToolTipCtrl* tip = nullptr;
  CPoint at;
  ASSERT_NO_FATAL_FAILURE(RestOnTheFirstScore(view, plot, tip, at));
  const double x = plot->GetXVal(1, 1), y = plot->GetYVal(1, 1);
  const CString before = tip->GetShownText();
  EXPECT_FALSE(before.IsEmpty());

  // Zoomed away from every point: none is under the pointer any more.
  const double xLow = plot->GetXMin(), xHigh = plot->GetXMax(), yLow = plot->GetYMin(), yHigh = plot->GetYMax();
  const double w = xHigh - xLow, h = yHigh - yLow;
  plot->ZoomScale(xHigh + 10 * w, xHigh + 11 * w, yHigh + 10 * h, yHigh + 11 * h);
  EXPECT_FALSE(tip->IsTipShown()) << "the tip of the view before stays up: " << before.GetString();
  driver.AdvanceClock(1000);
  EXPECT_FALSE(tip->IsTipShown());

  // A tip waiting to show when the view changes does not show either.
  plot->ZoomOut();
  ASSERT_TRUE(plot->GetPixel(x, y, at));
  driver.MoveMouse(*view, CPoint(1, 1));
  driver.MoveMouse(*view, at);
  EXPECT_FALSE(tip->IsTipShown());
  plot->ZoomScale(xHigh + 10 * w, xHigh + 11 * w, yHigh + 10 * h, yHigh + 11 * h);
  driver.AdvanceClock(1000);
  EXPECT_FALSE(tip->IsTipShown()) << tip->GetShownText().GetString();

  // Back to the whole plot, the next move names the first point again.
  plot->ZoomOut();
  EXPECT_FALSE(tip->IsTipShown());
  ASSERT_TRUE(plot->GetPixel(x, y, at));
  driver.MoveMouse(*view, at);
  driver.AdvanceClock(1000);
  ASSERT_TRUE(tip->IsTipShown());
  EXPECT_EQ(tip->GetShownText(), before);
  driver.MoveMouse(*view, CPoint(1, 1));
}

TEST_F(OzmiraPlotViewTest, ThePlaceholderTextParsesBackIntoTheSameDescription) {
  auto* series = Scores();
  series->ShowLimits = true;
  series->Legend = 2;
  OzmiraPlotView* view = Open(series, "Scores");
  ASSERT_NE(view, nullptr);
  view->SetTitle("Bob's \"scores\" & more");
  PlaceholderItem item;
  EXPECT_TRUE(view->SaveToPlaceholder(&item));
  const std::string text = item.GetData().GetString();
  EXPECT_EQ(text.find('"'), std::string::npos);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.rfind("<Plot", 0), 0u) << text;

  const CString restored = OzmiraPlotView::RestorePlaceholderText(item.GetData());
#ifdef OZ_XMLLINT
  const std::string file = PathOf("placeholder.xml");
  std::ofstream(file) << restored.GetString();
  EXPECT_EQ(std::system((std::string(OZ_XMLLINT) + " --noout " + file).c_str()), 0);
#endif
  std::unique_ptr<XMLSection> parsed(XMLSection::CreateXMLSectionFromString(restored));
  ASSERT_NE(parsed, nullptr) << restored.GetString();

  // Read into a second window: the same title and series description.
  std::unique_ptr<XMLSection> root(
      XMLSection::CreateXMLSectionFromString(("<View>" + std::string(restored.GetString()) + "</View>").c_str()));
  ASSERT_TRUE(root != nullptr && root->ChangeSubSection("View"));
  OzDataSeriesHolder* holder = OpenStoredView(root.get());
  auto* reread = dynamic_cast<OzmiraPlotView*>(holder);
  ASSERT_NE(reread, nullptr);
  CString title;
  reread->GetTitle(title);
  EXPECT_EQ(std::string(title), "Bob's \"scores\" & more");
  auto described = [](OzmiraPlotView& v) {
    XMLSection out;
    std::unique_ptr<ConfigurationSection> section(out.CreateSubSection("Plot"));
    v.GetPlotInfo()->SaveToXml(*section);
    CString xml;
    dynamic_cast<XMLSection&>(*section).Flush(xml, true, false);
    return std::string(xml);
  };
  EXPECT_EQ(described(*reread), described(*view));
}

}  // namespace

namespace {

TEST(PlaceholderTextTest, ApostrophesInValuesSurviveTheQuoteSwap) {
  struct Case {
    const char* xml;
    const char* placeholder;
    const char* value;  // of key A after reading back
  };
  const Case cases[] = {
      {"<Plot A=\"plain\"/>", "<Plot A='plain'/>", "plain"},
      {"<Plot A=\"Bob's\"/>", "<Plot A='Bob&apos;s'/>", "Bob's"},
      {"<Plot\n A=\"x\">\n</Plot>", "<Plot A='x'></Plot>", "x"},
  };
  for (const Case& c : cases) {
    const CString text = OzmiraPlotView::ToPlaceholderText(c.xml);
    EXPECT_EQ(std::string(text), c.placeholder) << c.xml;
    std::unique_ptr<XMLSection> back(
        XMLSection::CreateXMLSectionFromString(OzmiraPlotView::RestorePlaceholderText(text)));
    ASSERT_TRUE(back != nullptr && back->ChangeSubSection("Plot")) << c.xml;
    CString value;
    EXPECT_TRUE(back->ReadKey("A", value));
    EXPECT_EQ(std::string(value), c.value) << c.xml;
  }
}

}  // namespace
