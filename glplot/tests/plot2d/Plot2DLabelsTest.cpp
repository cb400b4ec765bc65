#include "glplot/plots/Plot2D.h"
#include "glplot/plots/Plot2DLabels.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/OvLabel2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace OvPlot;

namespace {

// Every point's default style is style 0.
class OneStyle2DLabels : public Plot2DLabels {
public:
  const LabelPtr& GetDefaultLabelStyle(unsigned) const override { return GetLabelStyleIndex(0); }
  OvLabel2D* GetDefaultLabelStylePointer(unsigned) const override { return GetLabelStyleIndex(0).get(); }
};

std::vector<std::string> ChildNamesOf(const ConfigNode& n) {
  std::vector<std::string> out;
  for (auto it = n.BeginNodes(); it != n.EndNodes(); ++it) out.push_back(it->GetName());
  return out;
}

}  // namespace

// The 2D labels share the 3D labels' rules (tested there); what differs is
// their element, the defaults of a new style and that the font is not read
// back.
TEST(Plot2DLabels, OwnElementDefaultsAndAFontThatIsWrittenButNotReadBack) {
  OneStyle2DLabels labels;
  EXPECT_EQ(labels.GetConfigNodeName(), "DefaultLabel2DStyles");
  labels.SetNumLabels(2);
  EXPECT_EQ(labels.GetLabelStyleIndex(1)->GetAttachPoint(), AttachEnum::Left);
  EXPECT_EQ(labels.GetLabelStyleIndex(1)->GetFontInfo().size, labels.GetDefaultLabelFont().size);
  EXPECT_EQ(labels.GetTitle(1), "DefaultLabelStyle");

  FontInfo big = labels.GetDefaultLabelFont();
  big.size = 31;
  labels.SetDefaultLabelFont(big);
  ConfigObj doc;
  ConfigNode plot = doc.AddNode("Plot2DLabels");
  labels.SaveToConfig(plot);
  const ConfigNode own = plot.GetChild("DefaultLabel2DStyles");
  EXPECT_EQ(ChildNamesOf(own), (std::vector<std::string>{"DefaultLabelFont", "DefaultLabelStyle"}));

  OneStyle2DLabels read;
  read.SetConfigNode(plot);
  EXPECT_EQ(read.GetDefaultLabelFont().size, 14);
}

// The marked points of a 2D plot get a style of their own, a copy of their
// default, that is not written to the settings.
TEST(Plot2DLabels, MarkedPointsTakeACopyOfTheirDefaultStyleThatIsNotSaved) {
  OneStyle2DLabels labels;
  labels.SetNumLabels(1);
  const unsigned s = labels.AddSpecialLabels({2, 5});
  EXPECT_EQ(s, 1u);
  EXPECT_EQ(labels.GetLabelStyle(5), labels.GetLabelStyleIndex(1));
  EXPECT_EQ(labels.GetLabelStyle(3), labels.GetLabelStyleIndex(0));
  EXPECT_NE(labels.GetLabelStyleIndex(1), labels.GetLabelStyleIndex(0));
  ConfigObj doc;
  ConfigNode plot = doc.AddNode("Plot2DLabels");
  labels.SaveToConfig(plot);
  EXPECT_EQ(ChildNamesOf(plot.GetChild("DefaultLabel2DStyles")),
            (std::vector<std::string>{"DefaultLabelFont", "DefaultLabelStyle"}));
}

// The plot gives its labels the "Plot2DLabels" element of its settings,
// whichever of the two comes first, and writes them between the item and
// the legend.
TEST(Plot2DLabels, ThePlotHandsItsLabelsTheirElementAndSavesThem) {
  auto stored = boost::shared_ptr<ConfigObj>(new ConfigObj);
  {
    ConfigNode p = stored->AddNode("PlotSettings").AddChild("Plot").AddChild("Plot2DLabels").AddChild("DefaultLabel2DStyles");
    OvLabel2D top;
    top.SetAttachPoint(AttachEnum::Top);
    ConfigNode n = p.AddChild("DefaultLabelStyle");
    top.SaveToConfig(n);
  }
  for (bool labelsFirst : {true, false}) {
    SCOPED_TRACE(labelsFirst ? "labels first" : "settings first");
    Plot2D plot;
    auto labels = boost::shared_ptr<OneStyle2DLabels>(new OneStyle2DLabels);
    if (labelsFirst) plot.SetLabels(labels);
    ASSERT_TRUE(plot.SetConfig(stored));
    if (!labelsFirst) plot.SetLabels(labels);
    EXPECT_EQ(labels->AddLabel(std::string())->GetAttachPoint(), AttachEnum::Top);
  }
  Plot2D plot;
  plot.SetLabels(boost::shared_ptr<OneStyle2DLabels>(new OneStyle2DLabels));
  ConfigObj doc;
  ConfigNode root = doc.AddNode("Plot");
  plot.SaveToConfig(root);
  EXPECT_EQ(ChildNamesOf(root), (std::vector<std::string>{"Axis2D", "Header", "Footer", "Plot2DLabels", "Legend"}));
}
