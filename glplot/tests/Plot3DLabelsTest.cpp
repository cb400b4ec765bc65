/*
 * Checks how Plot3DLabels creates, reads, shares and removes label styles, using a small subclass
 * that fixes the default style of each point. Styles are reached by index or by point: a point
 * shows its special style if it has one, otherwise the subclass's default. Styles are mostly
 * compared as pointers, so equality there means the same object, not merely equal settings.
 */
#include "glplot/plots/Plot3DLabels.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/OvLabel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace OvPlot;

namespace {

// Point p's default style is style p % 2.
class TwoStyleLabels : public Plot3DLabels {
public:
  // Falls back to style 0 or 1, so a test that looks styles up by point first creates at least
  // two; point 9, for example, gives 9 % 2 = 1.
  const LabelPtr& GetDefaultLabelStyle(unsigned point) const override { return GetLabelStyleIndex(point % 2); }
  OvLabel* GetDefaultLabelStylePointer(unsigned point) const override { return GetLabelStyleIndex(point % 2).get(); }
};

std::vector<std::string> ChildNames(const ConfigNode& n) {
  std::vector<std::string> out;
  for (auto it = n.BeginNodes(); it != n.EndNodes(); ++it) out.push_back(it->GetName());
  return out;
}

}  // namespace

TEST(Plot3DLabels, NewStylesTakeTheDefaultsAndOneDefaultElementIsWritten) {
  TwoStyleLabels labels;
  int added = 0;
  labels.LabelAdded.connect([&](Plot3DLabels::LabelPtr) { ++added; });
  labels.SetNumLabels(3);
  EXPECT_EQ(added, 3);
  for (unsigned i = 0; i < 3; ++i) {
    EXPECT_EQ(labels.GetTitle(i), "DefaultLabelStyle");
    EXPECT_EQ(labels.GetLabelStyleIndex(i)->GetAttachPoint(), AttachEnum::Left);
  }
  ConfigObj doc;
  ConfigNode n = doc.AddNode("Plot3DLabels");
  labels.SaveToConfig(n);
  // Three styles exist, yet the exact list allows a single style element, after the font.
  EXPECT_EQ(ChildNames(n.GetChild("DefaultLabelStyles")), (std::vector<std::string>{"DefaultLabelFont", "DefaultLabelStyle"}));
  // Iteration visits the styles in order; empty iterators are equal and throw.
  unsigned k = 0;
  for (auto it = labels.begin(); it != labels.end(); ++it) EXPECT_EQ(*it, labels.GetLabelStyleIndex(k++));
  EXPECT_EQ(k, 3u);
  Plot3DLabels::iterator a, b;
  EXPECT_TRUE(a == b);
  EXPECT_THROW(*a, std::out_of_range);
}

TEST(Plot3DLabels, NamedStylesComeFromTheSettings) {
  ConfigObj doc;
  ConfigNode plot = doc.AddNode("Plot3DLabels");
  ConfigNode own = plot.AddChild("DefaultLabelStyles");
  TwoStyleLabels source;
  source.SetNumLabels(1);
  // Top differs from the default Left, so finding Top later shows that the value came from the
  // settings.
  source.GetLabelStyleIndex(0)->SetAttachPoint(AttachEnum::Top);
  ConfigNode stored = own.AddChild("DefaultLabelStyle");
  source.GetLabelStyleIndex(0)->SaveToConfig(stored);
  TwoStyleLabels labels;
  labels.SetConfigNode(plot);
  // An empty name reads "DefaultLabelStyle" and keeps the empty title.
  auto read = labels.AddLabel(std::string());
  EXPECT_EQ(read->GetAttachPoint(), AttachEnum::Top);
  EXPECT_EQ(labels.GetTitle(0), "");
  // A name the settings lack gives a default style.
  auto missing = labels.AddLabel("Nowhere");
  // Left, not the stored Top: an unknown name does not fall back to the DefaultLabelStyle element.
  EXPECT_EQ(missing->GetAttachPoint(), AttachEnum::Left);
  EXPECT_EQ(labels.GetTitle(1), "DefaultLabelStyle");
}

TEST(Plot3DLabels, SpecialLabelsJoinShareAndFollowRemovals) {
  TwoStyleLabels labels;
  labels.SetNumLabels(2);
  const unsigned s = labels.AddSpecialLabels({4, 7});
  EXPECT_EQ(s, 2u);
  EXPECT_EQ(labels.GetTitle(2), "");
  EXPECT_EQ(labels.GetLabelStyle(7), labels.GetLabelStyleIndex(2));
  EXPECT_EQ(labels.GetLabelStyle(5), labels.GetLabelStyleIndex(1));
  // A copy of point 4's default style, not the same object.
  EXPECT_NE(labels.GetLabelStyleIndex(2), labels.GetLabelStyleIndex(0));
  // Point 4 already has style 2 and point 9 has no special style, so 9 joins it and the count
  // stays at 3.
  EXPECT_EQ(labels.AddSpecialLabels({4, 9}), 2u);
  EXPECT_EQ(labels.SizeLabels(), 3u);
  EXPECT_EQ(labels.AddSpecialLabels({12}), 3u);
  // Points 4 and 12 sit in different special styles, 2 and 3, so the pair gets a new one at index
  // 4.
  EXPECT_EQ(labels.AddSpecialLabels({4, 12}), 4u);
  // Removing style 3 drops nothing that points at 4 but moves it down.
  std::vector<Plot3DLabels::LabelPtr> removed;
  labels.LabelRemoved.connect([&](Plot3DLabels::LabelPtr p) { removed.push_back(p); });
  const auto four = labels.GetLabelStyleIndex(4);
  labels.RemoveLabel(3);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(labels.GetLabelStyle(12), four);
  EXPECT_EQ(labels.GetLabelStyle(9), labels.GetLabelStyleIndex(2));
  // Index 3 is cut off, so point 12 falls back to 12 % 2 = 0, while point 9 keeps style 2.
  labels.SetNumLabels(3);
  EXPECT_EQ(labels.GetLabelStyle(12), labels.GetLabelStyleIndex(0));
  EXPECT_EQ(labels.GetLabelStyle(9), labels.GetLabelStyleIndex(2));
  labels.ClearSpecialLabels();
  EXPECT_EQ(labels.SizeLabels(), 3u);
  EXPECT_EQ(labels.GetLabelStyle(9), labels.GetLabelStyleIndex(1));
  // A copy has its own styles and no special labels.
  labels.AddSpecialLabels({1});
  TwoStyleLabels copy;
  static_cast<Plot3DLabels&>(copy) = labels;
  EXPECT_EQ(copy.SizeLabels(), labels.SizeLabels());
  EXPECT_NE(copy.GetLabelStyleIndex(0), labels.GetLabelStyleIndex(0));
  // In the source, point 1 has a special style; in the copy it is back at 1 % 2 = 1.
  EXPECT_EQ(copy.GetLabelStyle(1), copy.GetLabelStyleIndex(1));
}
