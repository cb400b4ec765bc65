/*
 * Checks how Plot3D saves and loads its settings and how it reacts when its data, titles or mapper
 * change. Most tests start from a fully equipped plot and change either the plot or the objects
 * attached to it, then read the result back through the plot. The settings tests compare element
 * names or whole document text, so a change in the order of the written elements makes them fail.
 */
#include "glplot/axes/Axis.h"
#include "glplot/axes/PlotTitles.h"
#include "glplot/camera/Camera.h"
#include "glplot/fonts/FontInfo.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/plots/Plot3DData.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/OvLegend.h"
#include "glplot/styles/OvMultiLineLabel.h"
#include "glplot/styles/StyleToStyleMapper.h"
#include "glplot/styles/SymbolStyle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace OvPlot;

namespace {


// A plot with all its optional parts. One Series3DData object serves as data, styles and labels at
// once, so a change made through it can reach the plot in each of these roles; the region styles
// are a separate object. The camera is declared before the plot, which is built on its address, so
// it is destroyed after the plot.
struct FullPlot {
  FullPlot() : data(new Series3DData), mapper(new SeriesToStyleMapper), regions(new Series3DData) {
    camera.SetScreenWidthAndHeight(300, 300);
    plot.reset(new Plot3D(&camera));
    data->AddSeries("A");
    data->SetNumPoints(0, 2);
    mapper->SetData(data);
    plot->SetData(data);
    plot->SetStyles(data);
    plot->SetDataToStyleMapper(mapper);
    plot->SetLabels(data);
    plot->SetRegionStyles(regions);
  }
  Camera camera;
  boost::shared_ptr<Plot3D> plot;
  boost::shared_ptr<Series3DData> data;
  boost::shared_ptr<SeriesToStyleMapper> mapper;
  boost::shared_ptr<Series3DData> regions;
};

// Names in document order with repeats kept, so a comparison also catches misplaced or doubled
// elements.
std::vector<std::string> Children(const ConfigNode& n) {
  std::vector<std::string> out;
  for (auto it = n.BeginNodes(); it != n.EndNodes(); ++it) out.push_back(it->GetName());
  return out;
}

}  // namespace

TEST(Plot3DSettings, ChildrenInOrderAndOnlyForPartsThatAreSet) {
  FullPlot f;
  ConfigObj doc;
  ConfigNode n = doc.AddNode("Plot");
  f.plot->SaveToConfig(n);
  EXPECT_EQ(Children(n), (std::vector<std::string>{"Cube3D", "Axis", "Plot3DStyles", "Plot3DLabels", "StyleMapper",
                                                   "Header", "Footer", "Legend", "RegionStyles"}));
  Camera camera;
  Plot3D bare(&camera);
  ConfigObj doc2;
  ConfigNode m = doc2.AddNode("Plot");
  // With no data, styles, labels, mapper or region styles set, four of the nine elements are
  // missing rather than written empty.
  bare.SaveToConfig(m);
  EXPECT_EQ(Children(m), (std::vector<std::string>{"Cube3D", "Axis", "Header", "Footer", "Legend"}));
}

TEST(Plot3DSettings, ADocumentWithAnotherRootIsRefused) {
  FullPlot f;
  auto other = boost::shared_ptr<ConfigObj>(new ConfigObj);
  other->AddNode("Settings");
  EXPECT_FALSE(f.plot->SetConfig(other));
  EXPECT_FALSE(f.plot->SetConfig(boost::shared_ptr<ConfigObj>()));
  // A refused document must not have been filled with the plot's settings.
  EXPECT_EQ(other->ToString().find("Plot3DStyles"), std::string::npos);
  auto empty = boost::shared_ptr<ConfigObj>(new ConfigObj);
  // An empty document is accepted, and the plot writes its parts into it straight away.
  EXPECT_TRUE(f.plot->SetConfig(empty));
  const ConfigNode plot = empty->RootNode().GetChild("Plot");
  ASSERT_TRUE(plot.IsValid());
  for (const char* part : {"Plot3DStyles", "RegionStyles", "Plot3DLabels", "Legend"})
    EXPECT_TRUE(plot.HasChild(part)) << part;
}

TEST(Plot3DSettings, SaveLoadSaveIsStableAndKeepsTheLabelFont) {
  FullPlot f;
  f.plot->GetHeaderLabel()->SetLineDistance(9);
  f.plot->GetLegend()->SetItemDistance(6);
  f.mapper->SetMarkedColor(1, 0x00FF00);
  FontInfo font = f.data->GetDefaultLabelFont();
  font.size = 22;
  font.name = "Courier New";
  f.data->SetDefaultLabelFont(font);
  auto doc = boost::shared_ptr<ConfigObj>(new ConfigObj);
  ConfigNode plot = GetPlotConfigNode(doc);
  f.plot->SaveToConfig(plot);
  const std::string first = doc->ToString();

  FullPlot g;
  auto loaded = boost::shared_ptr<ConfigObj>(new ConfigObj);
  ASSERT_TRUE(loaded->Parse(first));
  // Attaching the document must not overwrite the loaded values, because InitFromConfig reads them
  // from it afterwards.
  ASSERT_TRUE(g.plot->SetConfig(loaded));
  g.plot->InitFromConfig(GetPlotConfigNode(loaded));
  EXPECT_EQ(g.data->GetDefaultLabelFont().size, 22);
  EXPECT_EQ(g.data->GetDefaultLabelFont().name, "Courier New");
  // Exact comparison works because 9 and 6 have exact float values.
  EXPECT_EQ(g.plot->GetHeaderLabel()->GetLineDistance(), 9.0f);
  EXPECT_EQ(g.plot->GetLegend()->GetItemDistance(), 6.0f);
  EXPECT_EQ(g.mapper->GetMarkedColor(1), 0x00FF00u);
  auto again = boost::shared_ptr<ConfigObj>(new ConfigObj);
  ConfigNode plot2 = GetPlotConfigNode(again);
  g.plot->SaveToConfig(plot2);
  // Equal text also covers settings that the checks above do not name.
  EXPECT_EQ(again->ToString(), first);
}

TEST(Plot3D, TitlesFollowTheDataUntilSetExplicitly) {
  FullPlot f;
  auto titles = f.data->GetSeriesTitles();
  titles->SetHeader("From data");
  EXPECT_EQ(f.plot->GetHeader(), "From data");
  EXPECT_EQ(f.plot->GetHeaderLabel()->GetText(), "From data");
  f.plot->SetHeader("Mine");
  titles->SetHeader("Changed");
  EXPECT_EQ(f.plot->GetHeader(), "Mine");
  // Setting the header pinned only the header; the footer still follows the data.
  titles->SetFooter("Foot");
  EXPECT_EQ(f.plot->GetFooter(), "Foot");
  // A notified change of the label (a settings page) also pins the footer.
  f.plot->GetFooterLabel()->SetText("Typed", true);
  titles->SetFooter("Again");
  EXPECT_EQ(f.plot->GetFooter(), "Typed");
  titles->SetAxisTitle(1, "t[2]");
  EXPECT_EQ(f.plot->GetAxisTitle(1), "t[2]");
}

TEST(Plot3D, ANewMapperKeepsTheMarkingColoursAndHighlightStyle) {
  FullPlot f;
  f.mapper->SetMarkedColor(1, 0x0000FF);
  f.mapper->GetHighlightStyle()->SetColor(0x00FFFF);
  auto next = boost::shared_ptr<SeriesToStyleMapper>(new SeriesToStyleMapper);
  next->SetData(f.data);
  boost::shared_ptr<DataToStyleMapper> heard;
  f.plot->StyleMapperChanged.connect([&](boost::shared_ptr<DataToStyleMapper> m) { heard = m; });
  f.plot->SetDataToStyleMapper(next);
  EXPECT_EQ(heard, next);
  EXPECT_EQ(next->GetMarkedColor(1), 0x0000FFu);
  EXPECT_EQ(next->GetHighlightStyle()->GetColor(), 0x00FFFFu);
  // The test never gives the new mapper any styles; it takes them from the plot when it is
  // installed.
  EXPECT_EQ(next->GetStyles(), f.plot->GetStyles());
}

TEST(Plot3D, DataRangeRescalesTheAxes) {
  FullPlot f;
  f.data->SetValue(0, 0, 0, 0, 0);
  // The arguments are series, point, x, y, z, so x runs from 0 to 10; the axis may round its
  // maximum up, hence the check for at least 10.
  f.data->SetValue(0, 1, 10, 1, 1);
  const float auto10 = f.plot->GetAxis()->GetAxis(0).GetMax();
  EXPECT_GE(auto10, 10.0f);
  f.plot->GetAxis()->SetAutoScale(false);
  auto other = boost::shared_ptr<Series3DData>(new Series3DData);
  other->AddSeries("x");
  other->SetNumPoints(0, 1);
  other->SetValue(0, 0, 100, 1, 1);
  f.plot->SetData(other);
  // With automatic scaling off, attaching data that reaches x = 100 leaves the maximum exactly as
  // it was.
  EXPECT_EQ(f.plot->GetAxis()->GetAxis(0).GetMax(), auto10);
  // A later range change still reaches the axes.
  other->SetValue(0, 0, 50, 1, 1);
  // Automatic scaling is still off here, so the flag holds back the rescaling in SetData but not
  // the one that follows a changed value.
  EXPECT_GE(f.plot->GetAxis()->GetAxis(0).GetMax(), 50.0f);
}
