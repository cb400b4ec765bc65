/*
 * Checks the holders of axis titles, headers and footers, and the mapping between plot parts and
 * their names. A counter connected to TitlesChanged shows which setters notify. Copies are probed
 * by changing the source after Copy(), which tells copied text from shared children.
 */
#include "glplot/axes/PlotTitles.h"
#include "glplot/plots/PlotPartEnum.h"

#include <gtest/gtest.h>

#include <memory>

using namespace OvPlot;

TEST(VectorTitles, LabelsAndSignals) {
  VectorTitles t(3);
  EXPECT_EQ(t.GetHeader(), "");
  EXPECT_EQ(t.GetAxisTitle(2), "");
  EXPECT_FALSE(t.HasAxisLabels(2));
  EXPECT_FALSE(t.HasAxisLabels(3));
  EXPECT_FALSE(t.HasAxisLabels(-1));
  int changed = 0;
  t.TitlesChanged.connect([&] { ++changed; });
  t.SetAxisLabels(1, {"a", "b"});
  t.SetAxisTitle(0, "x");
  EXPECT_EQ(changed, 0);
  EXPECT_TRUE(t.HasAxisLabels(1));
  EXPECT_EQ(t.SizeAxisLabels(1), 2);
  EXPECT_EQ(t.GetAxisLabel(1, 1), "b");
  t.SetHeader("H");
  EXPECT_EQ(changed, 1);

  // The caller owns what Copy() returns, so it goes straight into a unique_ptr.
  std::unique_ptr<PlotTitles> copy(t.Copy());
  copy->TitlesChanged();  // the copy's own signal: nobody listens
  EXPECT_EQ(changed, 1);
  t.SetHeader("changed");
  EXPECT_EQ(copy->GetHeader(), "H");
  EXPECT_EQ(copy->GetAxisTitle(0), "x");
}

TEST(CompoundPlotTitles, JoinsTheChildrenTexts) {
  auto a = boost::shared_ptr<VectorTitles>(new VectorTitles(1));
  auto e = boost::shared_ptr<VectorTitles>(new VectorTitles(1));
  auto b = boost::shared_ptr<VectorTitles>(new VectorTitles(1));
  a->SetHeader("A");
  b->SetHeader("B");
  a->SetFooter("A");
  b->SetFooter("B");
  a->SetAxisTitle(0, "t1");
  b->SetAxisTitle(0, "t2");
  CompoundPlotTitles c;
  EXPECT_EQ(c.GetHeader(), "");
  EXPECT_EQ(c.GetAxisTitle(0), "");
  c.AddPlotTitles(a);
  // The child e has no texts at all and must add neither text nor separator: the header is "A\nB",
  // not "A\n\nB".
  c.AddPlotTitles(e);
  c.AddPlotTitles(b);
  EXPECT_EQ(c.GetHeader(), "A\nB");
  EXPECT_EQ(c.GetFooter(), "A\nB");
  EXPECT_EQ(c.GetAxisTitle(0), "t1, t2");
  // A header that already starts with a line break gets no second one, while a footer is joined as
  // it is and ends up with two.
  b->SetHeader("\nB");
  EXPECT_EQ(c.GetHeader(), "A\nB");
  b->SetFooter("\nB");
  EXPECT_EQ(c.GetFooter(), "A\n\nB");

  // Copying a compound shares its children, so a header set on a afterwards shows through the
  // copy.
  std::unique_ptr<PlotTitles> copy(c.Copy());
  a->SetHeader("Z");
  EXPECT_EQ(copy->GetHeader(), "Z\nB");
}

TEST(PlotPartEnum, NamesAndFallbacks) {
  EXPECT_EQ(PlotPartEnum::FromString("Axis X"), PlotPartEnum::AxisX);
  EXPECT_EQ(PlotPartEnum::FromString("axis x"), PlotPartEnum::Nothing);
  EXPECT_EQ(PlotPartEnum::FromString(""), PlotPartEnum::Nothing);
  EXPECT_STREQ(PlotPartEnum::ToString(PlotPartEnum::Symbols), "Symbols");
  EXPECT_EQ(PlotPartEnum::ToString(PlotPartEnum::Part(12)), nullptr);
  // Parts 0 to 11 survive the round trip; 12 is the first value past them and yields a null name.
  for (int i = 0; i <= 11; ++i)
    EXPECT_EQ(PlotPartEnum::FromString(PlotPartEnum::ToString(PlotPartEnum::Part(i))), i);
}
