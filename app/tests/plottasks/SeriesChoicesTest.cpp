// What the settings pane's lists write into a series: per-phase groups,
// the X-axis choices of an S-plot, component modes, the variable and
// observation lists, and the S-plot's default marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/plottasks/SeriesChoices.h"
#include "app/projectdata/OzProjectData.h"

namespace {

OzProjectData* Request(const char* name, int component1 = 0) {
  OzProjectData* r = OzProjectDataRegistry::Instance().Create(name);
  EXPECT_NE(r, nullptr) << name;
  if (r) r->miComponent1 = component1;
  return r;
}

std::string NameOf(const OzProjectData* r) { return r ? std::string(r->GetName()) : std::string("-"); }

// One line per group: "X:<x axis> name[Indexes1]{Indexes2}c<component1>a<aligned> ...".
std::vector<std::string> Describe(const OzDataSeries& s) {
  std::vector<std::string> out;
  for (int g = 0; g < s.GetGroupCount(); ++g) {
    std::string line = "X:" + NameOf(s.GetXAxisSeries(g));
    for (int i = 0; i < s.GetSeriesCount(g); ++i) {
      const OzProjectData* r = s.GetSeries(g, i);
      line += " " + NameOf(r) + "[";
      for (int v : r->mIndexes1) line += std::to_string(v) + ",";
      line += "]{";
      for (int v : r->mIndexes2) line += std::to_string(v) + ",";
      line += "}c" + std::to_string(r->miComponent1) + "a" + std::to_string(r->mbAligned ? 1 : 0);
    }
    out.push_back(line);
  }
  return out;
}

OzDataSeries BatchSeries(const char* name, int component, bool aligned) {
  OzDataSeries s(OzDataSeries::Line, nullptr);
  OzProjectData* r = Request(name, component);
  r->mIndexes1 = {3, 4};
  r->mIndexes2 = {1};
  r->mbAligned = aligned;
  s.AddSeries(r, 0);
  s.AddSeries(Request(name, component), 1);  // a second group that the rebuild drops
  return s;
}

TEST(SeriesChoicesTest, PhasesGiveOneGroupOrTwoPerPhase) {
  struct Case {
    const char* name;
    int component;
    bool aligned;
    int limit;
    std::vector<std::string> groups;
  } cases[] = {
      // Unaligned: each phase and its aligned twin against "Num"; the limit
      // lowers 3 to 2.
      {"t", 3, false, 2,
       {"X:Num t[3,4,]{2,}c2a0", "X:Num t[0,]{2,}c2a1", "X:Num t[3,4,]{3,}c2a0", "X:Num t[0,]{3,}c2a1"}},
      // A component below the limit stays.
      {"t", 1, false, 2,
       {"X:Num t[3,4,]{2,}c1a0", "X:Num t[0,]{2,}c1a1", "X:Num t[3,4,]{3,}c1a0", "X:Num t[0,]{3,}c1a1"}},
      // Aligned requests keep the phase and its twin in one group.
      {"t", 1, true, -1, {"X:Num t[3,4,]{2,}c1a1 t[0,]{2,}c1a1", "X:Num t[3,4,]{3,}c1a1 t[0,]{3,}c1a1"}},
      // "BatchVIP": every phase one request of group 0.
      {"BatchVIP", 1, false, -1, {"X:Num BatchVIP[3,4,]{2,}c1a0 BatchVIP[3,4,]{3,}c1a0"}},
  };
  for (const Case& c : cases) {
    OzDataSeries s = BatchSeries(c.name, c.component, c.aligned);
    ASSERT_TRUE(ApplyPhaseChoice(s, {2, 3}, c.limit)) << c.name;
    EXPECT_EQ(Describe(s), c.groups) << c.name << " " << c.component;
  }
  OzDataSeries empty(OzDataSeries::Line, nullptr);
  EXPECT_FALSE(ApplyPhaseChoice(empty, {1}, -1));
}

TEST(SeriesChoicesTest, TheAlignedBoxRebuildsThePhases) {
  OzDataSeries s = BatchSeries("t", 1, true);
  ASSERT_TRUE(ApplyAlignedChoice(s, {2, 3}, false));
  EXPECT_EQ(Describe(s), (std::vector<std::string>{"X:Num t[3,4,]{2,}c1a0", "X:Num t[0,]{2,}c1a1",
                                                     "X:Num t[3,4,]{3,}c1a0", "X:Num t[0,]{3,}c1a1"}));
  ASSERT_TRUE(ApplyAlignedChoice(s, {2, 3}, true));
  EXPECT_EQ(Describe(s), (std::vector<std::string>{"X:Num t[3,4,]{2,}c1a1 t[0,]{2,}c1a1",
                                                     "X:Num t[3,4,]{3,}c1a1 t[0,]{3,}c1a1"}));
}

TEST(SeriesChoicesTest, SPlotOffersThreeXAxesAndTakesTheChoice) {
  OzDataSeries s(OzDataSeries::Scatter, nullptr);
  s.AddSeries(Request("PCorr", 1), 0);
  s.SetXAxisSeries(0, Request("CoeffCS", -1));
  const std::vector<AxisChoice> choices = GetXAxisChoices(s);
  ASSERT_EQ(choices.size(), 3u);
  const char* texts[] = {"CoeffCS (X Effects)", "w* (Covariance)", "p (Loadings)"};
  const int numbers[] = {-1, 1, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(std::string(AxisChoiceText(choices[i].Name)), texts[i]);
    EXPECT_EQ(choices[i].Number, numbers[i]);
  }
  EXPECT_EQ(std::string(AxisChoiceText("t")), "t");
  ASSERT_TRUE(ApplyAxisChoice(s, choices[2]));
  const OzProjectData* x = s.GetXAxisSeries(0);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(NameOf(x), "p");
  EXPECT_EQ(x->miIndex1, 1);
  EXPECT_EQ(x->miComponent1, 1);
  EXPECT_TRUE(OffersXAxisChoices(s));

  // Two requests in the first group, or another X axis: no choices.
  s.AddSeries(Request("PCorr", 2), 0);
  EXPECT_TRUE(GetXAxisChoices(s).empty());
  OzDataSeries scores(OzDataSeries::Scatter, nullptr);
  scores.AddSeries(Request("PCorr", 1), 0);
  scores.SetXAxisSeries(0, Request("t", 1));
  EXPECT_FALSE(OffersXAxisChoices(scores));
}

TEST(SeriesChoicesTest, ComponentModesChangeTheirRequests) {
  auto make = [](const char* y, const char* x) {
    auto s = std::make_unique<OzDataSeries>(OzDataSeries::Scatter, nullptr);
    s->AddSeries(Request(y, 1), 0);
    s->AddSeries(Request(y, 1), 0);
    s->SetXAxisSeries(0, Request(x, 1));
    s->AddSeries(Request(y, 1), 1);
    s->SetXAxisSeries(1, Request(x, 1));
    s->SetAxis3DSeries(Request("t", 1));
    return s;
  };
  {
    auto s = make("t", "t");
    ApplyComponentChoice(*s, FirstComponent, 3);
    EXPECT_EQ(s->GetSeries(0, 1)->miComponent1, 3);
    EXPECT_EQ(s->GetSeries(1, 0)->miComponent1, 3);
    EXPECT_EQ(s->GetXAxisSeries(0)->miComponent1, 1);
    ApplyComponentChoice(*s, ComponentOfXAxis, 2);
    EXPECT_EQ(s->GetXAxisSeries(1)->miComponent1, 2);
    EXPECT_EQ(s->GetSeries(0, 0)->miComponent2, 0);
    ApplyComponentChoice(*s, SecondComponent, 4);
    EXPECT_EQ(s->GetSeries(1, 0)->miComponent2, 4);
    ApplyComponentChoice(*s, ComponentOf3DAxis, 5);
    EXPECT_EQ(s->GetAxis3DSeries(0)->miComponent1, 5);
    EXPECT_EQ(GetComponentOfMode(*s, ComponentOf3DAxis), 5);
    EXPECT_EQ(GetComponentOfMode(*s, ComponentOfXAxis), 2);
  }
  {
    // The correlation pair: the TCorr request's second component follows
    // the X axis, and the X axis' second component the Y axis.
    auto s = make("TCorr", "PCorr");
    EXPECT_TRUE(IsCorrelationPair(*s));
    ApplyComponentChoice(*s, ComponentOfXAxis, 2);
    EXPECT_EQ(s->GetSeries(0, 0)->miComponent2, 2);
    EXPECT_EQ(s->GetXAxisSeries(0)->miComponent1, 2);
    ApplyComponentChoice(*s, FirstComponent, 3);
    EXPECT_EQ(s->GetXAxisSeries(0)->miComponent2, 3);
  }
}

TEST(SeriesChoicesTest, VariableListChecksAndRebuildsTheFirstGroup) {
  const VariableListCounts n{3, 2, 2};  // items: X1 X2 X3 Y1 Y2 P1 P2 t1 t2
  OzDataSeries s(OzDataSeries::Line, nullptr);
  OzProjectData* x = Request("XVar");
  x->miIndex1 = 2;
  s.AddSeries(x, 0);
  OzProjectData* pred = Request("YPred");
  pred->miIndex1 = 0;  // every predicted Y
  s.AddSeries(pred, 0);
  s.AddSeries(Request("t", -1), 0);  // the last component
  EXPECT_EQ(GetCheckedVariableItems(s, n, 2), (std::vector<int>{1, 5, 6, 8}));

  ASSERT_TRUE(ApplyVariableChoice(s, {0, 3, 6, 7}, n));
  ASSERT_EQ(s.GetSeriesCount(0), 4);
  EXPECT_EQ(NameOf(s.GetSeries(0, 0)), "XVar");
  EXPECT_EQ(s.GetSeries(0, 0)->miIndex1, 1);
  EXPECT_EQ(NameOf(s.GetSeries(0, 1)), "YVar");
  EXPECT_EQ(s.GetSeries(0, 1)->miIndex1, 1);
  EXPECT_EQ(NameOf(s.GetSeries(0, 2)), "YPred");
  EXPECT_EQ(s.GetSeries(0, 2)->miIndex1, 2);
  EXPECT_EQ(s.GetSeries(0, 2)->miComponent1, -1);
  EXPECT_EQ(NameOf(s.GetSeries(0, 3)), "t");
  EXPECT_EQ(s.GetSeries(0, 3)->miComponent1, 1);

  // Nothing checked keeps what the group showed.
  ASSERT_TRUE(ApplyVariableChoice(s, {}, n));
  ASSERT_EQ(s.GetSeriesCount(0), 1);
  EXPECT_EQ(NameOf(s.GetSeries(0, 0)), "XVar");
}

TEST(SeriesChoicesTest, ObservationListKeepsTheDataSource) {
  OzDataSeries s(OzDataSeries::Line, nullptr);
  OzProjectData* obs = Request("XObs");
  obs->mIndexes1 = {1};
  obs->miPredictionSet = 3;
  obs->mbConnectedProject = true;
  s.AddSeries(obs, 0);
  ASSERT_TRUE(ApplyObservationChoice(s, {2, 5}));
  ASSERT_EQ(s.GetSeriesCount(0), 1);
  const OzProjectData* now = s.GetSeries(0, 0);
  EXPECT_EQ(now->mIndexes1, (std::vector<int>{2, 5}));
  EXPECT_EQ(now->miPredictionSet, 3);
  EXPECT_TRUE(now->mbConnectedProject);
  // "Select none" and nothing else: the request stays.
  ASSERT_TRUE(ApplyObservationChoice(s, {}));
  ASSERT_EQ(s.GetSeriesCount(0), 1);
  EXPECT_EQ(s.GetSeries(0, 0)->mIndexes1, (std::vector<int>{2, 5}));
}

TEST(SeriesChoicesTest, BatchesGoToRequestsThatListBatches) {
  OzDataSeries s(OzDataSeries::Line, nullptr);
  OzProjectData* a = Request("t");
  a->mIndexes1 = {1, 2};
  s.AddSeries(a, 0);
  OzProjectData* twin = Request("t");
  twin->mIndexes1 = {0};  // the aligned twin keeps its marker
  s.AddSeries(twin, 1);
  ApplyBatchChoice(s, {2, 5});
  EXPECT_EQ(s.GetSeries(0, 0)->mIndexes1, (std::vector<int>{2, 5}));
  EXPECT_EQ(s.GetSeries(1, 0)->mIndexes1, (std::vector<int>{0}));
  EXPECT_EQ(IntersectAscending({1, 2, 4, 7}, {2, 3, 4, 8}), (std::vector<int>{2, 4}));
}

TEST(SeriesChoicesTest, SPlotDefaultMarksLieOutsideTwoThirdsOfBothRanges) {
  struct Case {
    std::vector<float> x, y;
    bool coeffCS;
    std::vector<int> marks;
  } cases[] = {
      // All positive: 0.666 of the minimum lies below every value, so only
      // points beyond 0.666 of both maxima are marked.
      {{1, 5, 9, 10}, {1, 9, 2, 10}, false, {4}},
      // Both signs: the far ends of both axes.
      {{-10, -1, 0.5f, 8, 9}, {-9, 5, 0, 1, 10}, false, {1, 5}},
      // "CoeffCS" drops its first value: x pairs from the second on.
      {{100, -10, 1, 10}, {-10, 1, 10}, true, {1, 3}},
      // A missing value is never marked and does not set the range.
      {{-99, 5, 10}, {10, 1, 10}, false, {3}},
      {{}, {}, false, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SPlotDefaultMarks(c.x, c.y, c.coeffCS), c.marks);
  // The scale is the float 0.666, not 2/3: 6.661 lies beyond 0.666 x 10
  // but inside 2/3 x 10.
  EXPECT_EQ(SPlotDefaultMarks({10, 6.661f, 6.659f}, {10, 10, 10}, false), (std::vector<int>{1, 2}));
}

}  // namespace
