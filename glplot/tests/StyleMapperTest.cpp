#include "glplot/plots/Plot3DData.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/OvLegend.h"
#include "glplot/styles/StyleToStyleMapper.h"
#include "glplot/styles/SymbolStyle.h"
#include "glplot/tools/MarkingDataHandler.h"

#include <gtest/gtest.h>

#include <vector>

using namespace OvPlot;

namespace {

// Series A (rows 0..2) and B (rows 3..4) under a series mapper.
struct Fixture {
  Fixture() : data(new Series3DData), mapper(new SeriesToStyleMapper) {
    data->AddSeries("A");
    data->AddSeries("B");
    data->SetNumPoints(0, 3);
    data->SetNumPoints(1, 2);
    data->GetStyleIndex(0)->SetTitle("A");
    data->GetStyleIndex(0)->SetColor(0x00FF00);
    mapper->SetData(data);
    mapper->SetStyles(data);
  }
  boost::shared_ptr<Series3DData> data;
  boost::shared_ptr<SeriesToStyleMapper> mapper;
};

}  // namespace

TEST(DataToStyleMapper, MarkingColoursGrowWithOrange) {
  SeriesToStyleMapper m;
  EXPECT_EQ(m.NumberOfMarkingColors(), 1u);
  EXPECT_EQ(m.GetMarkedColor(0), 0xFFA500u);
  // An unknown group answers Orange and adds one entry, not five.
  EXPECT_EQ(m.GetMarkedColor(5), 0xFFA500u);
  EXPECT_EQ(m.NumberOfMarkingColors(), 2u);
  m.SetMarkedColor(2, 0x0000FF);
  EXPECT_EQ(m.NumberOfMarkingColors(), 3u);
  // A group further past the end pads with Orange, so every group below it
  // keeps a colour.
  m.SetMarkedColor(5, 0x00FF00);
  EXPECT_EQ(m.NumberOfMarkingColors(), 6u);
  EXPECT_EQ(m.GetMarkedColor(4), 0xFFA500u);
  EXPECT_EQ(m.GetMarkedColor(5), 0x00FF00u);
}

TEST(DataToStyleMapper, StyleTypeOfARow) {
  Fixture f;
  auto h = f.mapper->GetMarkingHandler();
  h->MarkValues(MarkingDataHandler::MarkNew, {1, 2});
  h->MarkValues(MarkingDataHandler::MarkNew, {3});
  h->HighlightPoints({2, 4});
  struct Case {
    unsigned row;
    int type, marked;
  };
  const Case cases[] = {{0, 1, -1}, {1, 2, 1}, {2, 6, 1}, {3, 2, 0}, {4, 5, -1}};
  for (const Case& c : cases) {
    int marked = 99;
    EXPECT_EQ(int(f.mapper->GetStyleType(c.row, marked)), c.type) << c.row;
    EXPECT_EQ(marked, c.marked) << c.row;
  }
}

TEST(DataToStyleMapper, SpecialStylesAreSharedOrMadeAndForgottenOnRemoval) {
  Fixture f;
  const unsigned first = f.mapper->AddSpecialStyles({0, 1});
  EXPECT_EQ(first, 2u);
  EXPECT_EQ(f.data->GetStyleIndex(2)->GetTitle(), "A : Marked ");
  EXPECT_EQ(f.data->GetStyleIndex(2)->GetColor(), 0x00FF00u);
  // Rows joining an existing special style share it.
  EXPECT_EQ(f.mapper->AddSpecialStyles({1, 2}), first);
  EXPECT_EQ(f.mapper->GetStyle(2), f.data->GetStyleIndex(2));
  // Unstyled rows of the same default style get the next free title.
  EXPECT_EQ(f.mapper->AddSpecialStyles({0 + 3, 4}), 3u);
  const unsigned mixed = f.mapper->AddSpecialStyles({0, 3});
  EXPECT_EQ(mixed, 4u);
  EXPECT_EQ(f.data->GetStyleIndex(4)->GetTitle(), "A : Marked [1]");
  EXPECT_EQ(f.mapper->GetStyle(3), f.data->GetStyleIndex(4));
  // The series colour stays what the row shows unless a special style says otherwise.
  f.data->GetStyleIndex(4)->SetColor(0x123456);
  EXPECT_EQ(f.mapper->GetObjectColor(3), 0x123456u);
  EXPECT_EQ(f.mapper->GetDefaultStyle(3), f.data->GetStyleIndex(1));
  f.data->Plot3DStyles::erase(4);
  EXPECT_EQ(f.mapper->GetStyle(3), f.data->GetStyleIndex(1));
  EXPECT_EQ(f.mapper->GetStyle(0), f.data->GetStyleIndex(0));
}

TEST(DataToStyleMapper, SettingsRoundTrip) {
  SeriesToStyleMapper m;
  m.SetMarkedColor(1, 0x112233);
  m.GetHighlightStyle()->SetColor(0x445566);
  ConfigObj a;
  ConfigNode n = a.AddNode("StyleMapper");
  m.SaveToConfig(n);
  EXPECT_EQ(n.GetIntAttribute("MarkedColor0"), 0xFFA500);
  EXPECT_EQ(n.GetIntAttribute("MarkedColor1"), 0x112233);
  SeriesToStyleMapper r;
  r.InitFromConfig(n);
  EXPECT_EQ(r.NumberOfMarkingColors(), 2u);
  EXPECT_EQ(r.GetMarkedColor(1), 0x112233u);
  EXPECT_EQ(r.GetHighlightStyle()->GetColor(), 0x445566u);
  // A gap in the numbering ends the reading.
  ConfigObj b;
  ConfigNode g = b.AddNode("StyleMapper");
  g.SetIntAttribute("MarkedColor0", 0x010101);
  g.SetIntAttribute("MarkedColor2", 0x020202);
  SeriesToStyleMapper gap;
  gap.InitFromConfig(g);
  EXPECT_EQ(gap.NumberOfMarkingColors(), 1u);
  EXPECT_EQ(gap.GetMarkedColor(0), 0x010101u);
}

TEST(SeriesToStyleMapper, LegendListsTheSeriesByName) {
  Fixture f;
  f.data->SetSeriesName(1, "Beta");
  auto legend = boost::shared_ptr<OvLegend>(new OvLegend);
  legend->SetLegendTitle("old");
  legend->AddLegendItem(OvLegend::ItemPtr(new OvLegendTextItem("stale")));
  f.mapper->SetLegend(legend);
  ASSERT_EQ(legend->size(), 2u);
  EXPECT_EQ(legend->GetLegendTitle(), "");
  EXPECT_EQ(static_cast<OvLegendTextItem&>(*legend->GetItem(0)).GetText(), "A");
  EXPECT_EQ(static_cast<OvLegendTextItem&>(*legend->GetItem(1)).GetText(), "Beta");
}
