/*
 * Checks which contribution plot OpenContributionPlot chooses from the series shown and the items
 * marked in the project. The fixture installs openers that make no plot but record a word in
 * opened, or throw when failing is set. Message boxes go to a recording handler in the same way.
 * Both replacements live outside the fixture object, so SetUp keeps the previous ones and TearDown
 * puts them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dataseries/ContributionPlots.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "platform/win/MessageBox.h"
#include "utilities/Exception.h"

namespace {

using dataseriestest::Vector;

std::vector<std::string> boxes;
// The handler is a plain function pointer and cannot capture the fixture, which is why boxes
// stands at namespace scope. Returning IDOK answers the box at once, without waiting for a user.
int RecordBox(CWnd*, const char* text, const char*, UINT) {
  boxes.emplace_back(text);
  return IDOK;
}

class ContributionPlotsTest : public linnerudtest::LinnerudProjectTest {
protected:
  void SetUp() override {
    LinnerudProjectTest::SetUp();
    ContributionPlotOpeners openers;
    openers.dmodxContribution = [this](OzDataSeries*, OzDataSeriesHolder*) { return Opened("dmodx"); };
    openers.observationLines = [this](OzDataSeries*, OzDataSeriesHolder*) { return Opened("lines"); };
    openers.scoreContribution = [this](OzDataSeries*, bool average, OzDataSeriesHolder*, bool connected) {
      return Opened(std::string("scores") + (average ? " average" : "") + (connected ? " connected" : ""));
    };
    openers.variableTrend = [this](OzDataSeries*, OzDataSeriesHolder*) { return Opened("trend"); };
    // The openers capture this, so they must not stay installed once the fixture is gone.
    previous = InstallContributionPlotOpeners(openers);
    previousBox = OvSetMessageBoxHandler(&RecordBox);
    // The list outlives a single test, so texts of an earlier one have to be removed.
    boxes.clear();
  }
  void TearDown() override {
    InstallContributionPlotOpeners(previous);
    OvSetMessageBoxHandler(previousBox);
    LinnerudProjectTest::TearDown();
  }
  bool Opened(const std::string& what) {
    // Throws before recording, so a failed opening leaves no entry in opened.
    if (failing) throw Exception("The plot cannot be made for this model.");
    opened.push_back(what);
    return true;
  }
  std::vector<std::string> opened;
  bool failing = false;
  ContributionPlotOpeners previous;
  OvMessageBoxHandler previousBox = nullptr;
};

TEST_F(ContributionPlotsTest, ThePlotFollowsTheSeriesAndTheMarks) {
  int model = 0;
  SelectedItems& marks = project.GetMarkedItems();
  struct Case {
    const char* what;
    const char* vector;
    std::list<int> sources;
    int markedSource;  // -1: no observation marked
    bool markVariable;
    bool answer;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {"DModX, nothing marked", "DModX", {0}, -1, false, true, {"dmodx"}},
      {"scores, marks in the prediction set", "t", {0, 2}, 2, false, true, {"scores average"}},
      {"scores, nothing marked", "t", {0, 2}, -1, false, false, {}},
      {"scores, marks elsewhere only", "t", {0}, 2, false, false, {}},
      {"loadings, marked variables", "p", {0}, -1, true, true, {"trend"}},
      {"results without kind", "R2X", {0}, 0, true, false, {}},
  };
  for (const Case& c : cases) {
    // Marks belong to the project, not to the series, and would otherwise carry over from the case
    // before.
    marks.ClearAll();
    if (c.markedSource >= 0) marks.SetMarkedObservations(c.markedSource, {1, 2}, model);
    if (c.markVariable) marks.SetMarkedVariables({1});
    OzDataSeries series(OzDataSeries::Scatter, nullptr);
    series.AddSeries(Vector(c.vector, 1), 0);
    // Marks count only in a source the series shows: observations marked in source 2 open the
    // average score plot with {0, 2} but nothing with {0}.
    series.SetPredictions(c.sources);
    opened.clear();
    EXPECT_EQ(OpenContributionPlot(&series, true, nullptr), c.answer) << c.what;
    EXPECT_EQ(opened, c.opened) << c.what;
  }
  // Even the cases answered with false stay silent; no message box is raised for them.
  EXPECT_TRUE(boxes.empty());

  // Contributions of the connected project's level with marked bars: alone
  // they resolve to that level's score contributions; shown beside scores
  // with no observation marked, the marked variables' trend opens.
  marks.ClearAll();
  marks.SetMarkedVariables({1});
  auto connected = [] {
    OzProjectData* contributions = Vector("ContScores", 1);
    contributions->mbConnectedProject = true;
    return contributions;
  };
  OzDataSeries alone(OzDataSeries::Scatter, nullptr);
  alone.AddSeries(connected(), 0);
  ASSERT_FALSE(alone.HasSeriesOfKind(1));
  opened.clear();
  EXPECT_TRUE(OpenContributionPlot(&alone, false, nullptr));
  EXPECT_EQ(opened, std::vector<std::string>{"scores connected"});
  OzDataSeries both(OzDataSeries::Scatter, nullptr);
  both.AddSeries(connected(), 0);
  both.AddSeries(Vector("t", 1), 1);
  // The scores add kind 1, which the contributions alone did not have, and this changes the choice
  // from score contributions to the trend.
  ASSERT_TRUE(both.HasSeriesOfKind(1));
  ASSERT_TRUE(both.HasSeriesOfKind(2));
  opened.clear();
  EXPECT_TRUE(OpenContributionPlot(&both, false, nullptr));
  EXPECT_EQ(opened, std::vector<std::string>{"trend"});
}

TEST_F(ContributionPlotsTest, AnErrorIsShownOnceAndCountsAsHandled) {
  failing = true;
  OzDataSeries series(OzDataSeries::Line, nullptr);
  series.AddSeries(Vector("DModX", 1), 0);
  // True although no plot opened: the error was already shown, so the caller has nothing left to
  // report. Comparing the whole list also proves that there was exactly one box.
  EXPECT_TRUE(OpenContributionPlot(&series, false, nullptr));
  EXPECT_EQ(boxes, std::vector<std::string>{"The plot cannot be made for this model."});
}

}  // namespace
