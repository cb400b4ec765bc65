#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/dataseries/PlotSections.h"
#include "app/projectdata/OzProjectData.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"

namespace {

using dataseriestest::Vector;

class SectionsHolder : public OzDataSeriesHolder {
public:
  void SetDataSeries(OzDataSeries* next) override { series.reset(next); }
  OzDataSeries* GetDataSeries() override { return series.get(); }
  void Refresh() override {}
  void Close() override {}
  bool SaveToPlaceholder(PlaceholderItem*) override { return true; }
  void SetReportState(int) override {}
  int GetReportState() override { return 0; }
  void SetTitle(const char* text) override { title = text; }
  void GetTitle(CString& text) override { text = title; }
  std::unique_ptr<OzDataSeries> series;
  CString title;
};

class PlotSectionsTest : public linnerudtest::LinnerudProjectTest {
protected:
  std::string Caption(OzDataSeries& series, int section, int& id) {
    PlotSectionContext context;
    context.Series = &series;
    CString caption;
    GetSectionCaption(context, caption, section, id);
    return static_cast<const char*>(caption);
  }
};

TEST_F(PlotSectionsTest, SPlotViewOffersNoComponentsButItsAxisChoices) {
  SectionsHolder holder;
  auto* series = new OzDataSeries(OzDataSeries::Scatter, nullptr);
  series->AddSeries(Vector("PCorr", 1), 0);
  series->SetXAxisSeries(0, Vector("p", 1));
  holder.SetDataSeries(series);
  holder.SetTitle("S-Plot");
  PlotSectionContext context{&holder, series};
  EXPECT_FALSE(IsXSectionEnabled(context));
  EXPECT_FALSE(IsYSectionEnabled(context));
  EXPECT_FALSE(IsZSectionEnabled(context));
  EXPECT_FALSE(HasXComponentChoice(context));
  EXPECT_EQ(GetSPlotXChoices(context),
            (std::list<SectionChoice>{{"CoeffCS", -1}, {"WStar", 1}, {"p", 1}}));
  holder.SetTitle("Scores");
  PlotSectionContext other{&holder, series};
  EXPECT_TRUE(HasXComponentChoice(other));
  EXPECT_EQ(std::string(GetXAxisCaption(other)), "X-Axis: select component:");
}

TEST_F(PlotSectionsTest, SectionsFollowTheSeries) {
  int id = 0;
  OzDataSeries t2(OzDataSeries::Line, nullptr);
  OzProjectData* range = Vector("T2Range", 1);
  range->miComponent2 = 2;
  t2.AddSeries(range, 0);
  EXPECT_EQ(Caption(t2, 1, id), "T2 Range 'from' component:");
  EXPECT_EQ(id, 1);
  EXPECT_EQ(Caption(t2, 2, id), "T2 Range 'to' component:");
  EXPECT_EQ(id, 2);

  OzDataSeries trend(OzDataSeries::Line, nullptr);
  OzProjectData* y = Vector("YVar");
  y->miIndex1 = 1;
  trend.AddSeries(y, 0);
  trend.SetXAxisSeries(0, OzProjectDataRegistry::Instance().Create("Num"));
  Caption(trend, 3, id);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(Caption(trend, 4, id), "Select variables:");
  trend.CalculateHistogram = true;
  Caption(trend, 4, id);
  EXPECT_EQ(id, 0);

  OzDataSeries observed(OzDataSeries::Scatter, nullptr);
  OzProjectData* y2 = Vector("YVar");
  y2->miIndex1 = 1;
  observed.AddSeries(y2, 0);
  observed.SetXAxisSeries(0, Vector("YPred", 2));
  EXPECT_EQ(Caption(observed, 3, id), "Select Y-Variable:");

  OzDataSeries scores(OzDataSeries::Scatter, nullptr);
  scores.AddSeries(Vector("t", 1), 0);
  EXPECT_EQ(Caption(scores, 7, id), "Label:");
  // Two prediction sets: the scores have their prediction-set form.
  EXPECT_EQ(Caption(scores, 9, id), "Select data source:");
  EXPECT_EQ(id, 9);
  scores.ViewType = OzDataSeries::List;
  Caption(scores, 7, id);
  EXPECT_EQ(id, 0);
  for (int unused : {5, 10, 20}) {
    Caption(scores, unused, id);
    EXPECT_EQ(id, 0) << unused;
  }
}

}  // namespace
