// The 3D plot window's data, colouring, marking and Hotelling ellipsoid over
// a PCA model of the iris measurements.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/ColorObservationData.h"
#include "app/dataseries/ContributionPlots.h"
#include "app/plotviews/plot3d/DataSeriesPlot3DData.h"
#include "app/plotviews/plot3d/Oz3DMarkingHandler.h"
#include "app/plotviews/plot3d/OzmiraPlot3DView.h"
#include "app/plotviews/plot3d/Plot3DColoring.h"
#include "app/plotviews/plot3d/Plot3DTitles.h"
#include "app/plotviews/plot3d/ProjectDataPlot3DRegion.h"
#include "app/core/ApplicationSignals.h"
#include "app/projectdata/OzProjectData.h"
#include "app/project/OzmiraProject.h"
#include "glplot/styles/InfoLabelFormatter.h"
#include "app/project/SelectedItems.h"
#include "app/tests/plotviews/HolderWithoutSeries.h"
#include "app/tests/plotviews/plot3d/Plot3DTestSupport.h"
#include "glplot/axes/PlotTitles.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/styles/SymbolStyle.h"
#include "glplot/styles/OvLegend.h"
#include "platform/window/SystemServices.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"

namespace {

using plot3dtest::Gap;
using plot3dtest::IrisPcaTest;

class Plot3DDataTest : public IrisPcaTest {
protected:
  // Two Z rows over observations 1..10 (the first missing observation
  // `missing`), third axis and X axis the same span.
  OzDataSeries* TwoRows(int missing) {
    // The Z series go in first, so they become table rows 1 and 2; the third axis becomes row 3
    // and the X axis row 4. The tests read the table by these row numbers. The request is returned
    // as a raw pointer, which Data() puts into a shared pointer.
    auto* series = new OzDataSeries(OzDataSeries::Scatter3D, nullptr);
    series->AddSeries(Gap(1, 10, missing), 0);
    series->AddSeries(dataseriestest::Span(1, 10), 0);
    series->SetAxis3DSeries(dataseriestest::Span(1, 10));
    series->SetXAxisSeries(0, dataseriestest::Span(1, 10));
    series->SetPredictions({0});
    return series;
  }

  // Opening the project or making a plot may raise the signal too, so a test that counts sets this
  // to 0 just before the calls it measures.
  int markingChanges = 0;
  // Declared after the counter, so it is destroyed first and the slot can't run on a counter that
  // is gone.
  boost::signals2::scoped_connection counting = ApplicationSignals::Instance().MarkingChanged.connect(
      [this](OzDataSeriesHolder*) { ++markingChanges; });
};

TEST_F(Plot3DDataTest, FourRowsOfTenColumnsGiveTwentyPointsInTwoStyles) {
  auto data = Data(TwoRows(4));
  ProjectData* table = data->GetProjectData();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->SizeRows(), 4);
  ASSERT_EQ(table->SizeColumns(), 10);
  EXPECT_EQ(data->GetDataSeries()->ViewType, OzDataSeries::Scatter3D);
  // Two Z rows times ten columns. A missing Z value still takes a point number, so the gap at
  // observation 4 doesn't shift the points behind it.
  EXPECT_EQ(data->size(), 20u);
  data->UpdateStyles();
  EXPECT_EQ(data->OvPlot::Plot3DStyles::size(), 2u);
  // Point 10 is the first point of the second series: column 1, row 2.
  EXPECT_EQ(data->GetZVal(10), table->GetData(2, 1));
  // Point 13 is 10 + 3: the second series, column 4. Both series share row 4 for X and row 3 for
  // Y, and only their Z rows differ.
  EXPECT_EQ(data->GetXVal(13), table->GetData(4, 4));
  EXPECT_EQ(data->GetYVal(13), table->GetData(3, 4));
  EXPECT_EQ(data->GetValueTitle(10), std::string(table->GetRowName(2, 1).GetString()));
  float x = 0, y = 0, z = 0;
  // Point 3 is column 4 of the first series. GetValue returns false there but still writes z, as
  // the missing value -99. Point 13 is the same column in the second series, which has no gap.
  EXPECT_FALSE(data->GetValue(3, x, y, z)) << "observation 4 misses its Z value";
  EXPECT_EQ(z, -99.0f);
  EXPECT_TRUE(data->GetValue(13, x, y, z));
  EXPECT_EQ(x, 4.0f);
  // The Z range joins the rows, missing values left out.
  const std::vector<OvPlot::Interval> range = data->GetBoundingRange();
  // The intervals are indexed as the axes, 0 for X and 2 for Z. Were the gap's -99 taken as a
  // number, the Z minimum would be -99 and not 1.
  ASSERT_EQ(range.size(), 3u);
  EXPECT_EQ(range[0].min, 1.0f);
  EXPECT_EQ(range[0].max, 10.0f);
  EXPECT_EQ(range[2].min, 1.0f);
  EXPECT_EQ(range[2].max, 10.0f);

  // Fewer Z series cut the styles back; more add them.
  OzDataSeries* series = data->GetDataSeries();
  series->ClearGroup(0);
  series->AddSeries(dataseriestest::Span(1, 10), 0);
  // The changed request shows in the data only after Refresh, and UpdateStyles then fits the
  // styles to the new row count. With one Z row left there are 1 x 10 points, and one of the two
  // styles goes.
  data->Refresh();
  data->UpdateStyles();
  EXPECT_EQ(data->size(), 10u);
  EXPECT_EQ(data->OvPlot::Plot3DStyles::size(), 1u);
}

TEST_F(Plot3DDataTest, ASeriesWithoutATableGivesTheDataError) {
  // With neither a series nor an axis the request has nothing to make a table from, so the
  // constructor itself throws. Data() has already put the request into a shared pointer by then,
  // which frees it during unwinding.
  auto* series = new OzDataSeries(OzDataSeries::Scatter3D, nullptr);
  series->SetPredictions({0});
  try {
    Data(series);
    // FAIL returns from the test, so a constructor that doesn't throw is reported here and the
    // catch block is never entered.
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.Why().GetString()), "Unable to create data.");
  }
}

TEST_F(Plot3DDataTest, TitlesNameTheAxesAfterTheirRows) {
  auto data = Data(Scores(1, 2, 3));
  ProjectData* table = data->GetProjectData();
  // A single Z series gives three rows: t[3] for Z, t[2] for the third axis and t[1] for X. Row 3
  // therefore names axis 0 and row 1 names axis 2. With one point for each flower there are 150.
  ASSERT_EQ(table->SizeRows(), 3);
  EXPECT_EQ(data->size(), 150u);
  const boost::shared_ptr<OvPlot::PlotTitles> titles = data->GetTitles();
  ASSERT_TRUE(titles);
  EXPECT_EQ(titles->GetAxisTitle(0), std::string(data->VectorName(3).GetString()));
  EXPECT_EQ(titles->GetAxisTitle(2), std::string(data->VectorName(1).GetString()));
  EXPECT_NE(titles->GetAxisTitle(0).find("t[1]"), std::string::npos) << titles->GetAxisTitle(0);
  EXPECT_NE(titles->GetAxisTitle(1).find("t[2]"), std::string::npos) << titles->GetAxisTitle(1);
  EXPECT_NE(titles->GetAxisTitle(2).find("t[3]"), std::string::npos) << titles->GetAxisTitle(2);
  // Only 0 to 2 are axes; any title asked for beyond them must come back empty, not fail.
  EXPECT_EQ(titles->GetAxisTitle(3), "");
  EXPECT_EQ(titles->GetHeader(), "Scores Comp[1] vs. Comp[2] vs. Comp[3]");
}

// One blank after every "vs.", none and no dot after the last component,
// whichever axis shows the point number.
TEST_F(Plot3DDataTest, LongTitlesSeparateTheirPartsAlike) {
  struct Case {
    int x;
    const char* third;  // the third axis' series
    const char* title;
  };
  // The parts are printed in the order X, third axis, Z. Since Z is component 2 and the third axis
  // component 3, the first case reads 1, 3, 2 and would show a swap of the last two.
  for (const Case& c : {Case{1, "t", "Scores Comp[1] vs. Comp[3] vs. Comp[2]"},
                        Case{0, "t", "Scores Num vs. Comp[3] vs. Comp[2]"},
                        Case{1, "Num", "Scores Comp[1] vs. Num vs. Comp[2]"}}) {
    // The request can live on the stack because GetLongTitle is asked of it directly; no plot data
    // takes it over.
    OzDataSeries series(OzDataSeries::Scatter3D, nullptr);
    series.AddSeries(dataseriestest::Vector("t", 2), 0);
    // With x = 0 the X axis stays unset. The axis then shows the point number, and the title says
    // "Num" in its place.
    if (c.x > 0) series.SetXAxisSeries(0, dataseriestest::Vector("t", c.x));
    OzProjectData* third = dataseriestest::Vector(c.third, 3);
    // Stops the case here if no request could be made for the name, before the pointer is handed
    // to the series.
    ASSERT_NE(third, nullptr) << c.third;
    series.SetAxis3DSeries(third);
    series.SetPredictions({0});
    CString title;
    series.GetLongTitle(title);
    EXPECT_EQ(std::string(title.GetString()), c.title);
    // The long title is finished as the 2D titles are: a second data source
    // adds its line.
    series.SetPredictions({0, 2});
    series.GetLongTitle(title);
    const std::string finished = title.GetString();
    // rfind with position 0 can match only at the start, so this checks the beginning of the text.
    // The old title must be kept unchanged, followed by a line break and the list; the names in
    // the list are left open.
    EXPECT_EQ(finished.rfind(std::string(c.title) + "\nData sources: ", 0), 0u) << finished;
  }
}

// A 3D loadings plot of a model with Y shows w*c: its title names the three
// components by the axes they are drawn on (X, then Y, the third axis' series,
// then Z, the values), as the scores' and p's titles do.
TEST_F(Plot3DDataTest, ALoadings3DTitleNamesTheComponentsOfEachAxis) {
  for (const char* name : {"p", "WStarC"}) {
    SCOPED_TRACE(name);
    OzDataSeries series(OzDataSeries::Scatter3D, nullptr);
    series.AddSeries(dataseriestest::Vector(name, 2), 0);
    series.SetXAxisSeries(0, dataseriestest::Vector(name, 1));
    series.SetAxis3DSeries(dataseriestest::Vector(name, 3));
    series.SetPredictions({0});
    CString title;
    series.GetLongTitle(title);
    // Both names give the same sentence: the title says "Loadings" whichever loading vector is
    // drawn, and only the components tell the axes apart.
    EXPECT_EQ(std::string(title.GetString()), "Loadings Comp[1] vs. Comp[3] vs. Comp[2]");
  }
}

TEST_F(Plot3DDataTest, WindowsColoursBecomeEngineColours) {
  // Windows keeps red in the lowest byte, the engine in the highest of its three, so the outer
  // bytes change places and green stays. 0x123456 has red 56, green 34 and blue 12 and becomes
  // 0x563412.
  EXPECT_EQ(EngineColor(0x000000FFul), 0xFF0000u);
  EXPECT_EQ(EngineColor(0x0000FF00ul), 0x00FF00u);
  EXPECT_EQ(EngineColor(0x00FF0000ul), 0x0000FFu);
  EXPECT_EQ(EngineColor(0x00123456ul), 0x563412u);
  // A value with its top byte set is no plain RGB colour. Both such inputs map to 0xFFFFFFFF and
  // not to a colour made from their lower bytes, which would be black for the first.
  EXPECT_EQ(EngineColor(0xFF000000ul), 0xFFFFFFFFu);
  EXPECT_EQ(EngineColor(0xFFFFFFFFul), 0xFFFFFFFFu);
  // The highlight comes from the window layer's system colours.
  auto data = Data(Scores(1, 2, 3));
  ProjectDataStyleMapper mapper(data);
  EXPECT_EQ(mapper.GetHighlightColor(), EngineColor(GetSysColor(COLOR_HIGHLIGHT)));
  // The number is in the engine's order: GetSysColor has to return 0xD77800 for it. The line above
  // would hold for any system colour, this one pins the value.
  EXPECT_EQ(mapper.GetHighlightColor(), 0x0078D7u);
}

TEST_F(Plot3DDataTest, WithoutColourByEverySeriesHasItsStyleAndLegendItem) {
  OzmiraPlot3DView view;
  view.CreatePlot3D(Data(TwoRows(0)));
  // The cast gives null for a mapper of another type, so the assertion also proves which mapper
  // the view chose for a request without colouring.
  auto mapper = boost::dynamic_pointer_cast<ProjectDataStyleMapper>(view.GetPlot()->GetDataToStyleMapper());
  ASSERT_TRUE(mapper);
  // The two pointers must be the same object. With a handler of its own the mapper would not see
  // the marks made through the view.
  EXPECT_EQ(mapper->GetMarkingHandler(), view.GetMarkingHandler());
  const boost::shared_ptr<OvPlot::OvLegend> legend = view.GetPlot()->GetLegend();
  EXPECT_EQ(legend->size(), 2u);
  // Rows 1 and 2 draw with styles 0 and 1.
  EXPECT_EQ(mapper->GetDefaultStyle(3), view.GetData()->GetStyleIndex(0));
  EXPECT_EQ(mapper->GetDefaultStyle(13), view.GetData()->GetStyleIndex(1));
  EXPECT_EQ(view.GetRegion()->size(), 0u) << "not a scores plot";
}

// ---- marking ---------------------------------------------------------------------

TEST_F(Plot3DDataTest, ANewMarkingReplacesAndOtherTypesToggleWithOneSignalEach) {
  OzmiraPlot3DView view;
  view.CreatePlot3D(Data(Scores(1, 2, 3)));
  boost::shared_ptr<Oz3DMarkingHandler> marker = view.GetMarkingHandler();
  SelectedItems& store = project.GetMarkedItems();
  // Reads the project's store afresh on each call. The test can then compare the store, which
  // holds observation numbers, with the plot's handler, which holds point numbers.
  const auto marks = [&] {
    int model = 0;
    return store.GetMarkedObservations(0, model);
  };
  // Creating the plot may have raised signals, so the count starts here.
  markingChanges = 0;
  // Points count from 0 and observations from 1, so points 0 and 1 become observations 1 and 2.
  marker->MarkValues(OvPlot::MarkingDataHandler::MarkNew, {0, 1});
  EXPECT_EQ(markingChanges, 1);
  EXPECT_EQ(marks(), (SelectedItems::Marks{1, 2}));
  // The plot follows through the signal.
  EXPECT_TRUE(marker->IsMarked(0));
  EXPECT_TRUE(marker->IsMarked(1));

  // Each point is switched on its own: observation 2 was marked and drops out, observation 3 was
  // not and joins, so {1, 2} becomes {1, 3}. The signal still comes once for the whole set, not
  // once for each point.
  marker->MarkValues(OvPlot::MarkingDataHandler::MarkToggle, {1, 2});
  EXPECT_EQ(markingChanges, 2);
  EXPECT_EQ(marks(), (SelectedItems::Marks{1, 3}));
  EXPECT_FALSE(marker->IsMarked(1));
  EXPECT_TRUE(marker->IsMarked(2));

  // A new marking replaces the marks; the old ones become secondary.
  marker->MarkValues(OvPlot::MarkingDataHandler::MarkNew, {9});
  EXPECT_EQ(markingChanges, 3);
  EXPECT_EQ(marks(), (SelectedItems::Marks{10}));
  int model = 0;
  // The secondary marks are the full set from before the new marking, {1, 3}, and not the {1, 2}
  // of the first call.
  EXPECT_EQ(store.GetSecondaryMarkedObservations(0, model), (SelectedItems::Marks{1, 3}));
  std::vector<unsigned> shown;
  // Only point 9 is listed, so observations that have become secondary don't count as marked
  // points of the plot.
  marker->GetMarkedPoints(-1, shown);
  EXPECT_EQ(shown, std::vector<unsigned>{9});
}

TEST_F(Plot3DDataTest, MarksOfAnyViewReachThePlotAndClearingTellsTheOthers) {
  OzmiraPlot3DView view;
  view.CreatePlot3D(Data(Scores(1, 2, 3)));
  boost::shared_ptr<Oz3DMarkingHandler> marker = view.GetMarkingHandler();
  SelectedItems& store = project.GetMarkedItems();
  int model = 0;
  // The store is written directly, past the plot's handler. The plot can learn of it only through
  // the signal raised next, whose null argument names no sending view.
  store.SetMarkedObservations(0, {5, 150}, model);
  ApplicationSignals::Instance().MarkingChanged(nullptr);
  std::vector<unsigned> shown;
  marker->GetMarkedPoints(-1, shown);
  // Observations 5 and 150 are points 4 and 149, the latter being the last flower.
  EXPECT_EQ(shown, (std::vector<unsigned>{4, 149}));

  // A view without a series of its own (the dataset list) changes the
  // store's observation marks.
  {
    plotviewstest::HolderWithoutSeries list;
    // The old marks are cleared first, so that observation 7 stands alone and the plot must give
    // up points 4 and 149 as well as take point 6.
    store.ClearMarkedObservations();
    store.SetMarkedObservations(0, {7}, model);
    ApplicationSignals::Instance().MarkingChanged(&list);
    std::vector<unsigned> listed;
    marker->GetMarkedPoints(-1, listed);
    EXPECT_EQ(listed, (std::vector<unsigned>{6}));
    // Puts the two marks back for the next step. The test raises no signal here, so the second
    // plot below has to read them from the store when it is made.
    store.SetMarkedObservations(0, {5, 150}, model);
  }

  // A plot made while marks exist shows them at once.
  OzmiraPlot3DView second;
  second.CreatePlot3D(Data(Scores(1, 2, 3)));
  EXPECT_TRUE(second.GetMarkingHandler()->IsMarked(149));

  markingChanges = 0;
  // Clearing through one view empties the shared store and raises a single signal. The second plot
  // was not touched itself and loses its marks through that signal.
  marker->ClearMarkedPoints(-1);
  EXPECT_FALSE(store.HasAnyMarkedObservations());
  EXPECT_EQ(markingChanges, 1) << "the other views drop their stale marks";
  EXPECT_FALSE(second.GetMarkingHandler()->HasMarked());
}

// ---- the Hotelling T2 ellipsoid ---------------------------------------------------

TEST_F(Plot3DDataTest, TheEllipsoidOfAScoresPlotHasTheT2HalfAxesOfScipysF) {
  const auto reference = plot3dtest::EllipsoidReference();
  // Six numbers are three pairs. The check comes before the indexing below, which goes up to
  // half[5].
  ASSERT_EQ(reference.at("HALF").size(), 6u);
  OzmiraPlot3DView view;
  view.CreatePlot3D(Data(Scores(1, 2, 3)));
  const boost::shared_ptr<ProjectDataPlot3DRegion> region = view.GetRegion();
  ASSERT_EQ(region->size(), 1u);
  EXPECT_EQ(region->GetTitle(0), "Ellipse: Hotelling T2 (0.95)");
  float x = 0, y = 0, z = 0, sx = 0, sy = 0, sz = 0;
  // GetRegion fills in the centre and the full extent along each axis, so the extents are halved
  // before they are compared. Index 1 is past the only region and returns false.
  ASSERT_TRUE(region->GetRegion(0, x, y, z, sx, sy, sz));
  EXPECT_FALSE(region->GetRegion(1, x, y, z, sx, sy, sz));
  // HALF lines hold (component, half axis) pairs; X t[1], Y t[2], Z t[3].
  const std::vector<double>& half = reference.at("HALF");
  // The half axes are the second number of each pair, hence the odd indexes 1, 3 and 5. The plot
  // computes in float, so the comparison allows 1e-4.
  EXPECT_NEAR(sx / 2, half[1], 1e-4);
  EXPECT_NEAR(sy / 2, half[3], 1e-4);
  EXPECT_NEAR(sz / 2, half[5], 1e-4);
  EXPECT_NEAR(x, 0.0, 1e-4);
  EXPECT_NEAR(y, 0.0, 1e-4);
  EXPECT_NEAR(z, 0.0, 1e-4);
  // One region style named "Ellipse", orange, titled like the region.
  ASSERT_EQ(region->OvPlot::Plot3DStyles::size(), 1u);
  EXPECT_EQ(region->GetEntryName(0), "Ellipse");
  EXPECT_EQ(region->GetStyleIndex(0)->GetColor(), 0xFFA500u);
  EXPECT_EQ(region->GetStyleIndex(0)->GetTitle(), "Ellipse: Hotelling T2 (0.95)");
  // Updating must be repeatable, because a view can update many times; a style added on each call
  // would fill the legend with copies.
  region->UpdateRegionStyles();
  EXPECT_EQ(region->OvPlot::Plot3DStyles::size(), 1u) << "a second update adds no style";

  // Against the point number the plot is no scores plot: no region, no style.
  view.GetDataSeries()->Groups[0].XAxisSeries.reset();
  view.Update();
  EXPECT_EQ(region->size(), 0u);
  EXPECT_FALSE(region->GetRegion(0, x, y, z, sx, sy, sz));
  EXPECT_EQ(region->OvPlot::Plot3DStyles::size(), 0u);
}

TEST_F(Plot3DDataTest, OnlyThreeRowsOfOneScoreKindMakeAnEllipsoid) {
  const NCProject* nc = project.GetProject();
  // Builds a table by hand with the given row names and columns numbered from 1. Every value is
  // 1.0, as the cases differ only in names and column count.
  const auto table = [nc](const std::vector<const char*>& names, int columns) {
    NCStringVector rows;
    for (const char* n : names) rows.push_back(CString(n));
    ColumnIDs::Numbers numbers;
    for (int j = 1; j <= columns; ++j) numbers.push_back(static_cast<unsigned long>(j));
    return ProjectData(RowIDs(rows, nc, nullptr), ColumnIDs(ColumnIDs::ObsDSSource, numbers, nc, 0),
                       NCDataMatrix<float>(static_cast<int>(names.size()), columns, 1.0f));
  };
  // The rows stand in the table's order Z, third axis, X. The kind is 1 when all three are t, 2
  // when all three are tPS, and 0 when no ellipsoid may be drawn: mixed kinds, a point number
  // axis, or only two columns.
  struct Case {
    std::vector<const char*> rows;
    int columns;
    int kind;
  } cases[] = {
      {{"M1.t[3]", "M1.t[2]", "M1.t[1]"}, 5, 1},
      {{"M1.tPS[3]", "M1.tPS[2]", "M1.tPS[1]"}, 5, 2},
      {{"M1.t[3]", "M1.tPS[2]", "M1.t[1]"}, 5, 0},
      {{"M1.tPS[3]", "M1.t[2]", "M1.tPS[1]"}, 5, 0},
      {{"M1.t[3]", "M1.t[2]", "Num"}, 5, 0},
      {{"M1.t[3]", "M1.t[2]", "M1.t[1]"}, 2, 0},
  };
  for (const Case& c : cases) {
    ProjectData t = table(c.rows, c.columns);
    EXPECT_EQ(ProjectDataPlot3DRegion::GetEllipseKind(t), c.kind) << c.rows[0] << " " << c.rows[1] << " " << c.columns;
    // The region is given a plain pointer, so the test owns the request. Both the table and the
    // request are declared before the region and outlive it.
    std::unique_ptr<OzDataSeries> series(Scores(1, 2, 3));
    ProjectDataPlot3DRegion region(&t, series.get());
    EXPECT_EQ(region.size(), c.kind != 0 ? 1u : 0u);
    if (c.kind == 2) {
      // Only the kind 2 title is checked here; the one for plain t is covered by the test of the
      // half axes.
      EXPECT_EQ(region.GetTitle(0), "Ellipse: Hotelling T2PS (0.95)");
    }
  }
}

TEST_F(Plot3DDataTest, ALevelOutsideZeroToOneDrawsNoEllipsoid) {
  // The DecrementUseCount at the end of the test belongs to this call.
  ProjectionModel* model = project.GetProject()->GetModel(1);
  ASSERT_NE(model, nullptr);
  // The limits themselves are refused too: the F distribution's quantile is 0 at level 0 and
  // infinite at level 1, so neither gives an ellipsoid. 1.5 is no probability at all.
  for (float level : {0.0f, 1.0f, 1.5f}) {
    // Copies the current options and changes the one field, so that writing them back leaves the
    // other settings alone.
    NCModelOptions options = *model->GetModelOptions();
    options.probabilityLevel = level;
    model->SetModelOptions(&options);
    // -99 is the missing value, returned in place of a half axis that can't be computed.
    EXPECT_EQ(ProjectDataPlot3DRegion::HotellingHalfAxis(*model, 1), -99.0f) << level;
    OzmiraPlot3DView view;
    // The plot is made anew for each level, after the options are set, so its region is built with
    // that level.
    view.CreatePlot3D(Data(Scores(1, 2, 3)));
    EXPECT_EQ(view.GetRegion()->size(), 0u) << level;
    float x, y, z, sx, sy, sz;
    EXPECT_FALSE(view.GetRegion()->GetRegion(0, x, y, z, sx, sy, sz)) << level;
  }
  model->DecrementUseCount();
}

// ---- colouring of a loadings plot -------------------------------------------------

class Loadings3DTest : public linnerudtest::WrittenProjectTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    // Chins, Situps, Jumps and Weight as X, Waist and Pulse as Y.
    ASSERT_NO_FATAL_FAILURE(OpenWritten("linnerud4x2.otp", [](NCProject& nc) {
      // Index 3, counted from 0, is Weight. It has to join the X block before the dataset is
      // created from these parts, which gives four X and two Y variables.
      auto parts = linnerudtest::LinnerudParts("Linnerud", 1, 20);
      (*parts->variables)[3]->SetVariableBlock(VariableInfo::XIncluded);
      projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
      ASSERT_NE(dataSet.Get(), nullptr);
      // The 1 returned is the model's number, which the fit and the activation below use. The
      // model must exist before it can be fitted.
      ASSERT_EQ(projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::PLSModel), 1);
      ASSERT_NO_FATAL_FAILURE(linnerudtest::FitComponents(nc, 1, 2));
      nc.SetActiveModel(1, false);
    }));
  }
};

TEST_F(Loadings3DTest, FourXAndTwoYVariablesGiveTheirTwoCategories) {
  auto* series = new OzDataSeries(OzDataSeries::Scatter3D, nullptr);
  // The model has only two components, so Z and X both show the first. That does no harm, as the
  // categories follow the variables' blocks and not the plotted values.
  series->AddSeries(dataseriestest::Vector("WStarC", 1), 0);
  series->SetAxis3DSeries(dataseriestest::Vector("WStarC", 2));
  series->SetXAxisSeries(0, dataseriestest::Vector("WStarC", 1));
  series->SetPredictions({0});
  OzmiraPlot3DView view;
  // The Data() helper belongs to the iris fixture, which this class doesn't derive from, so the
  // request is wrapped by hand. The shared pointer takes it over.
  view.CreatePlot3D(boost::shared_ptr<DataSeriesPlot3DData>(new DataSeriesPlot3DData(std::shared_ptr<OzDataSeries>(series))));
  ASSERT_EQ(view.GetProjectData()->SizeColumns(), 6);
  auto mapper = boost::dynamic_pointer_cast<IntervalCategoriesMapper>(view.GetPlot()->GetDataToStyleMapper());
  // A null here means that the view chose another mapper than the one for categories.
  ASSERT_TRUE(mapper);
  boost::shared_ptr<OvPlot::DataCategorizer> categorizer = mapper->GetCategorizer();
  std::vector<unsigned> categories;
  for (unsigned row = 0; row < 6; ++row) categories.push_back(categorizer->GetCategory(row));
  // The columns hold the X variables first and then the Y variables, so points 0 to 3 fall in
  // category 0 and points 4 and 5 in category 1. The record's counts, 4 and 2, must agree.
  EXPECT_EQ(categories, (std::vector<unsigned>{0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(mapper->GetRecord().counts, (std::vector<int>{4, 2}));
  ASSERT_EQ(categorizer->NumberOfCategories(), 2u);
  // An object with no settings of its own supplies the default colours. The two categories take
  // the two ends of its ramp.
  const ColorObservationData defaults(nullptr);
  EXPECT_EQ(categorizer->GetCategoryColor(0), EngineColor(defaults.GetBeginColor()));
  EXPECT_EQ(categorizer->GetCategoryColor(1), EngineColor(defaults.GetEndColor()));
  // Every point shares the first symbol; the legend names the two blocks.
  EXPECT_EQ(mapper->GetStyleIndex(5), 0u);
  EXPECT_EQ(view.GetPlot()->GetLegend()->size(), 2u);
  // The wording is left open; the names only have to differ, or the two legend lines could not be
  // told apart.
  EXPECT_NE(categorizer->GetCategoryName(0), categorizer->GetCategoryName(1));
}

// ---- colouring by values and by classes, tooltips -------------------------------

TEST_F(Plot3DDataTest, AQuantitativeColourByColoursAlongTheRamp) {
  OzDataSeries* series = Scores(1, 2, 3);
  // The first variable after the observation identifiers: Sepal.Length.
  series->ColorBy = project.GetNumObservationIDLabels();
  OzmiraPlot3DView view;
  // The request already carries its colouring here. Creating the plot picks both the ramp mapper
  // and the matching titles from it.
  view.CreatePlot3D(Data(series));
  auto ramp = boost::dynamic_pointer_cast<OvPlot::ColorByDataStyleMapper>(view.GetPlot()->GetDataToStyleMapper());
  ASSERT_TRUE(ramp);
  EXPECT_TRUE(boost::dynamic_pointer_cast<ContinousColoringPlot3DTitles>(view.GetData()->GetTitles()));
  EXPECT_EQ(ramp->GetBeginColor(), EngineColor(view.GetColoring()->GetBeginColor()));
  EXPECT_EQ(ramp->GetEndColor(), EngineColor(view.GetColoring()->GetEndColor()));
  const boost::shared_ptr<OvPlot::ColorData> values = ramp->GetColorData();
  ASSERT_TRUE(values);
  EXPECT_EQ(values->SizeColorData(), 150u);
  EXPECT_FLOAT_EQ(values->GetColorValue(0), 5.1f);
  EXPECT_FLOAT_EQ(values->GetColorValue(149), 5.9f);
  EXPECT_FALSE(values->HasMissing());
  float low = 0, high = 0;
  values->GetMinMaxValue(low, high);
  // The limits are the smallest and largest value over all 150 flowers, not the first and last,
  // which are 5.1 and 5.9.
  EXPECT_FLOAT_EQ(low, 4.3f);
  EXPECT_FLOAT_EQ(high, 7.9f);
  // Model 1 is the active one, so its prefix is left out of the name.
  EXPECT_EQ(values->GetColorName().find("M1."), std::string::npos);
}

TEST_F(Plot3DDataTest, ClassCategoriesComeFromTheRecordAndTheColouring) {
  auto data = Data(TwoRows(0));
  ColorObservationData coloring(nullptr);
  ASSERT_TRUE(coloring.SetCustomCategories("Classes", {"a", "b", "c"}));
  ASSERT_EQ(coloring.GetNumberOfCategories(), 3);
  ColorByClasses record;
  record.ClassNames = {"a", "b", "c"};
  // One entry for each table column, not for each point: ten entries serve the twenty points of
  // two series. Classes 0 and 1 alternate, five columns each, and class 2 gets none, as the counts
  // say.
  record.PointClasses = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
  record.ClassCounts = {5, 5, 0};
  // The mapper is built directly, without a view. The colouring and the data are declared before
  // it and so outlive it.
  ProjectDataCategoriesMapper mapper(record, &coloring, data->GetProjectData(), data->GetDataSeries());
  boost::shared_ptr<OvPlot::DataCategorizer> classes = mapper.GetCategorizer();
  EXPECT_EQ(classes->NumberOfCategories(), 3u);
  // Point 3 is column 4 and reads entry 3, which is class 1. Point 13 is 13 - 10 = 3 in the second
  // series and reads the same entry.
  EXPECT_EQ(classes->GetCategory(3), 1u);
  EXPECT_EQ(classes->GetCategory(13), 1u) << "the second series reads the same columns";
  EXPECT_EQ(classes->GetCategoryName(1), "b");
  EXPECT_EQ(classes->GetCategoryColor(1), EngineColor(coloring.Categories()[1].colour));
  EXPECT_FALSE(classes->HasDataValues(2)) << "a class without points stays out of the legend";
  // The class decides the colour and the series the style: points 3 and 13 share class 1 but have
  // styles 0 and 1.
  EXPECT_EQ(mapper.GetStyleIndex(3), 0u);
  EXPECT_EQ(mapper.GetStyleIndex(13), 1u);
}

TEST_F(Plot3DDataTest, ATooltipListsThePointsIdentifiersAndValues) {
  OzmiraPlot3DView view;
  view.CreatePlot3D(Data(Scores(1, 2, 3)));
  auto formatter = view.GetInfoLabelFormatter();
  ASSERT_TRUE(formatter);
  // Emptied first, so that the entries read below belong to this one point.
  formatter->Clear();
  // Point 4 is observation 5, hence the " : 5" expected in the first line.
  formatter->AddInfoLabelData(*view.GetPlot(), 4, true, false);
  const auto& lines = formatter->GetInfoLabelData()->Entries();
  ProjectData* table = view.GetProjectData();
  // There is at least one line for each identifier column, and these come before the engine's own
  // lines. The check also makes sure that the first entry can be read.
  ASSERT_GE(lines.size(), static_cast<std::size_t>(table->SizeColumnAliases()));
  const std::string first = std::string(table->GetColumnIDName(1, false).GetString()) + " : 5";
  EXPECT_EQ(lines[0].first, first);
  bool series = false;
  for (const auto& line : lines) series = series || line.first.find("t[3]") != std::string::npos;
  EXPECT_TRUE(series) << "the engine's lines follow";
}

TEST_F(Plot3DDataTest, ATooltipEndsWithTheColouringValueOnlyWhenColouredByAVariable) {
  struct Case {
    const char* name;
    bool byVariable;
  };
  const Case cases[] = {
      {"coloured by Sepal.Length", true},
      {"not coloured", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OzDataSeries* series = Scores(1, 2, 3);
    if (c.byVariable) series->ColorBy = project.GetNumObservationIDLabels();
    OzmiraPlot3DView view;
    view.CreatePlot3D(Data(series));
    auto formatter = view.GetInfoLabelFormatter();
    ASSERT_TRUE(formatter);
    const std::string tip = formatter->FormatIndexVector(*view.GetPlot(), {0u});
    // Takes the text behind the last line break. Without any break rfind returns npos, and adding
    // 1 wraps it to 0, so the whole tip is taken.
    const std::string last = tip.substr(tip.rfind('\n') + 1);
    auto ramp = boost::dynamic_pointer_cast<OvPlot::ColorByDataStyleMapper>(view.GetPlot()->GetDataToStyleMapper());
    if (c.byVariable) {
      // The first flower's Sepal.Length, under the colouring's own name.
      ASSERT_TRUE(ramp && ramp->GetColorData());
      const std::string name = ramp->GetColorData()->GetColorName();
      EXPECT_NE(name.find("Sepal.Length"), std::string::npos) << name;
      // The name is taken from the mapper, so the tip must use exactly the colouring's own name,
      // whatever surrounds "Sepal.Length" in it.
      EXPECT_EQ(last, "Colored by: " + name + " with value: 5.1") << tip;
    } else {
      // Searches the whole tip and not just its last line, so a colouring line at any place would
      // fail.
      EXPECT_EQ(tip.find("Colored by"), std::string::npos) << tip;
    }
  }
}

TEST_F(Plot3DDataTest, ActivationIsAnnouncedAndDeactivationWithNull) {
  OzmiraPlot3DView view;
  std::vector<CView*> seen;
  // The slot writes to a local vector, so the connection is declared after it and ends before it.
  boost::signals2::scoped_connection watch =
      ApplicationSignals::Instance().ViewActivated.connect([&seen](CView* v) { seen.push_back(v); });
  view.OnActivateView(TRUE, &view, nullptr);
  // On deactivation the listeners get null, not the view that loses the activation, so that nobody
  // goes on treating it as the active one.
  view.OnActivateView(FALSE, nullptr, &view);
  EXPECT_EQ(seen, (std::vector<CView*>{&view, nullptr}));
}

TEST_F(Plot3DDataTest, PointLabelsComeFromTheChosenIdentifierColumn) {
  OzDataSeries* series = Scores(1, 2, 3);
  series->ObservationLabelChoice.Column = 1;
  auto data = Data(series);
  EXPECT_TRUE(data->HasAnyLabels());
  EXPECT_TRUE(data->HasLabel(4));
  // Point 4 is observation 5, and identifier column 1 holds its number.
  EXPECT_EQ(data->GetLabel(4), "5");
  // The data shares the request object, so a changed choice counts at once, without a refresh.
  // Column 0 means no labels.
  series->ObservationLabelChoice.Column = 0;
  EXPECT_FALSE(data->HasAnyLabels());
  EXPECT_EQ(data->GetLabel(4), "");
}

TEST_F(Plot3DDataTest, ColourValuesFollowTheColumnsAndLoseTheActiveModelsPrefix) {
  const NCProject* nc = project.GetProject();
  // Makes a table of one row with a column for each observation given, holding first + j in column
  // j. With first = 0 the value is the column's own number, so a result shows which column it was
  // read from.
  const auto table = [nc](const char* name, const std::vector<unsigned long>& observations, float first) {
    NCStringVector rows;
    rows.push_back(CString(name));
    ColumnIDs::Numbers numbers;
    for (unsigned long o : observations) numbers.push_back(o);
    NCDataMatrix<float> values(1, static_cast<int>(observations.size()), 0.0f);
    for (int j = 1; j <= values.SizeColumns(); ++j) values(1, j, first + j);
    return std::make_unique<ProjectData>(RowIDs(rows, nc, nullptr), ColumnIDs(ColumnIDs::ObsDSSource, numbers, nc, 0),
                                         values);
  };
  auto data = Data(TwoRows(0));
  ProjectData* plotted = data->GetProjectData();
  std::vector<unsigned long> ids;
  // The identifiers are taken from the plotted table itself, as the two tables are matched by
  // identifier and not by position.
  for (int j = 1; j <= plotted->SizeColumns(); ++j) ids.push_back(plotted->GetColumnID(j));
  // Every plotted item has its colour value, in the colour table's order.
  std::vector<unsigned long> reversed(ids.rbegin(), ids.rend());
  ProjectDataColorData all(plotted, table("M1.Petal.Width", reversed, 0.0f));
  EXPECT_EQ(all.GetColorName(), "Petal.Width");
  // In the reversed table observation 1 stands in the last column, so point 0 gets 10. Point 19 is
  // column 10 of the second series; observation 10 stands in the first column and gives 1.
  // Matching by position would swap the two.
  EXPECT_EQ(all.GetColorValue(0), 10.0f);
  EXPECT_EQ(all.GetColorValue(19), 1.0f);
  EXPECT_FALSE(all.HasMissing());
  // Items without a value are missing; another model's prefix stays.
  ProjectDataColorData some(plotted, table("M2.Petal.Width", std::vector<unsigned long>(ids.begin(), ids.begin() + 3), 0.0f));
  EXPECT_EQ(some.GetColorName(), "M2.Petal.Width");
  // Only the first three observations have a value: point 2 is the third and gets 3, point 3 has
  // none and gets the missing value.
  EXPECT_EQ(some.GetColorValue(2), 3.0f);
  EXPECT_EQ(some.GetColorValue(3), -99.0f);
  EXPECT_TRUE(some.HasMissing());
}

TEST_F(Plot3DDataTest, ADoubleClickNoToolTakesOpensTheContributionOfTheMarks) {
  OzmiraPlot3DView view;
  view.CreatePlot3D(Data(Scores(1, 2, 3)));
  int opened = 0;
  bool average = false;
  ContributionPlotOpeners openers;
  // Stands in for the opening of a contribution plot and notes how it was called. It refers to
  // locals of this test, so it must not stay installed afterwards.
  openers.scoreContribution = [&](OzDataSeries*, bool towardsAverage, OzDataSeriesHolder* source, bool) {
    ++opened;
    average = towardsAverage;
    EXPECT_EQ(source, &view);
    return true;
  };
  // Returns the openers installed until now; the last line puts them back for the tests that
  // follow.
  ContributionPlotOpeners old = InstallContributionPlotOpeners(openers);
  view.GetMarkingHandler()->MarkValues(OvPlot::MarkingDataHandler::MarkNew, {0, 1});
  // A double click the view binds to a camera action stays the camera's.
  for (const auto& [key, action] : view.ClickBindings()) {
    // Keeps the bindings for a double click with no other button held. Each of them must be
    // handled by the view without opening a contribution plot.
    if (!key.doubleClick || key.buttonsBefore != OvPlot::OvMouseEvent::NoButton) continue;
    OvPlot::OvMouseEvent bound(10, 10, key.button, key.modifiers);
    EXPECT_TRUE(view.MouseDoubleClickEvent(&bound));
  }
  EXPECT_EQ(opened, 0);
  // The left button's default action opens the settings of the part under
  // the mouse; a right double click is left to the window.
  OvPlot::OvMouseEvent free(10, 10, OvPlot::OvMouseEvent::RightButton,
                            OvPlot::ShiftModifier | OvPlot::ControlModifier | OvPlot::AltModifier);
  // No camera action takes the right button with all three modifiers, so the click falls through
  // to the contribution of the two marked points. It opens once, towards the average, with this
  // view as its source.
  EXPECT_TRUE(view.MouseDoubleClickEvent(&free));
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(average);
  InstallContributionPlotOpeners(old);
}

TEST_F(Plot3DDataTest, MarkedObservationsReachTheLinkedViewsFirstRequest) {
  OzmiraPlot3DView source;
  source.CreatePlot3D(Data(Scores(1, 2, 3)));
  OzmiraPlot3DView linked;
  linked.CreatePlot3D(Data(Scores(1, 2, 3)));
  // The link runs from the first view to the second: marks made in the source change the linked
  // view's request.
  OzDataSeriesHolder::LinkConnectedPlot(source, linked);
  std::vector<OzDataSeriesHolder*> refreshed;
  boost::signals2::scoped_connection watch = ApplicationSignals::Instance().DataSeriesChanged.connect(
      [&refreshed](OzDataSeriesHolder* h) { refreshed.push_back(h); });
  source.GetMarkingHandler()->MarkValues(OvPlot::MarkingDataHandler::MarkNew, {2, 0});
  // Points 2 and 0 become observations 3 and 1 and arrive in ascending order, not in the order
  // they were marked. They land in the first series of the first group.
  EXPECT_EQ(linked.GetDataSeries()->GetSeries(0, 0)->mIndexes1, (std::vector<int>{1, 3}));
  // Only the linked view is announced as changed, and just once, since the source's own request
  // stays as it was.
  EXPECT_EQ(refreshed, std::vector<OzDataSeriesHolder*>{&linked});
  EXPECT_TRUE(linked.GetMarkingHandler()->IsMarked(2)) << "the linked view shows the marks too";
}

}  // namespace
