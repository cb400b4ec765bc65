#include "glplot/plots/Plot3DData.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/OvLegend.h"
#include "glplot/styles/StyleToStyleMapper.h"
#include "glplot/styles/SymbolStyle.h"
#include "glplot/tools/MarkingDataHandler.h"

#include "glplot/tests/ViewTestSupport.h"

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

namespace {

class FixedSizes : public DataToSizeMapper {
public:
  float GetSize(unsigned row) const override { return row == 1 ? -99.0f : 2.0f; }
};

// The display list that draws a row now.
unsigned ListOf(const DataToStyleMapper& m, unsigned row) {
  return static_cast<const GLCachedObject&>(m.GetGLObject(row)).DisplayList();
}

}  // namespace

TEST(SeriesToStyleMapper, CachedLooksFollowTheirStyles) {
  CurrentBitmapGL gl(32, 32);
  if (!gl.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
  Fixture f;
  // Rows of one series in one state share one list.
  const unsigned a0 = ListOf(*f.mapper, 0);
  EXPECT_NE(a0, 0u);
  EXPECT_EQ(ListOf(*f.mapper, 2), a0);
  const unsigned b0 = ListOf(*f.mapper, 3);
  EXPECT_NE(b0, a0);
  // A marked row gets a list of its own.
  f.mapper->GetMarkingHandler()->MarkValues(MarkingDataHandler::MarkNew, {2});
  EXPECT_NE(ListOf(*f.mapper, 2), a0);
  EXPECT_EQ(ListOf(*f.mapper, 0), a0);
  // Changing series A's style drops only A's looks.
  auto cached = [&f](unsigned row) {
    return f.mapper->GetStylesHolder(row).GetCachedObject(DataToStyleMapper::Normal, -1, true, 1.0f).IsCached();
  };
  EXPECT_TRUE(cached(0));
  EXPECT_TRUE(cached(3));
  f.data->GetStyleIndex(0)->SetColor(0x0000FF);
  EXPECT_FALSE(cached(0));
  EXPECT_TRUE(cached(3));
  EXPECT_EQ(ListOf(*f.mapper, 3), b0);
  // Clearing marked and highlighted looks keeps the normal ones.
  f.mapper->ClearStyles(DataToStyleMapper::Marked | DataToStyleMapper::Highlighted);
  EXPECT_TRUE(cached(3));
  // An invisible style gives an invisible object with an empty list.
  f.data->GetStyleIndex(1)->SetVisible(false);
  EXPECT_FALSE(f.mapper->GetGLObject(4).IsVisible());
  EXPECT_NE(ListOf(*f.mapper, 4), 0u);
  // A mapped size of -99 hides the row whatever its style.
  f.mapper->ClearStyles(7);
  f.mapper->SetSizeMapper(boost::shared_ptr<DataToSizeMapper>(new FixedSizes));
  EXPECT_FALSE(f.mapper->GetGLObject(1).IsVisible());
  EXPECT_TRUE(f.mapper->GetGLObject(0).IsVisible());
  // The series mapper draws the series style even for a row with a special style.
  f.mapper->SetSizeMapper(boost::shared_ptr<DataToSizeMapper>());
  const unsigned special = f.mapper->AddSpecialStyles({0});
  f.data->GetStyleIndex(special)->SetColor(0xFF00FF);
  EXPECT_EQ(f.mapper->GetObjectColor(0), 0xFF00FFu);
  EXPECT_EQ(ListOf(*f.mapper, 0), ListOf(*f.mapper, 1));
}
