/*
 * Checks how a plot view's holder reacts to events of the application and the project: it
 * refreshes, renumbers its sources or closes. TestHolder replaces the view with counters, so a
 * test raises a signal or changes the project and then reads how often Refresh and Close ran.
 * Where closing must reach a window, a child view posts to a ClosingFrame, and the count there
 * changes only after the driver has run its idle step. The last tests cover the state a holder
 * writes to and reads from XML, and the mutual links between connected plots.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/ApplicationSignals.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "project/core/NCProject.h"
#include "project/tests/ProjectTestSupport.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWnd.h"
#include "platform/window/headless/Driver.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"

namespace {

using dataseriestest::Vector;
using linnerudtest::LinnerudProjectTest;

// A frame that counts the close messages it receives.
class ClosingFrame : public CFrameWnd {
public:
  int closes = 0;
  void OnClose() { ++closes; }
  DECLARE_MESSAGE_MAP()
};

// OnClose is reached through this map; without the entry the close message would not be counted.
BEGIN_MESSAGE_MAP(ClosingFrame, CFrameWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

// A view as the holder sees it: the calls are counted; Close posts the
// close message to the frame when the view lies in one.
class TestHolder : public OzDataSeriesHolder {
public:
  // Takes ownership of the series but only borrows the window, which must outlive the holder's
  // last Close. A null series models a view with nothing loaded; a null window makes Close merely
  // count.
  explicit TestHolder(OzDataSeries* series = nullptr, CWnd* view = nullptr) : series(series), view(view) {}
  void SetDataSeries(OzDataSeries* next) override { series.reset(next); }
  OzDataSeries* GetDataSeries() override { return series.get(); }
  void Refresh() override {
    // Counted before the throw, so a refresh that fails still shows up in the count.
    ++refreshes;
    if (failRefresh) throw Exception("The plot cannot be drawn.");
  }
  void Close() override {
    ++closes;
    // Sampled while Close runs, because the tests can look at the holder only after the whole
    // notification has ended.
    blockedWhenClosed = IsPredictionSetNoticeBlocked();
    if (view != nullptr) PostCloseToFrame(*view);
  }
  bool SaveToPlaceholder(PlaceholderItem*) override { return true; }
  void SetReportState(int state) override { reportState = state; }
  int GetReportState() override { return reportState; }
  void SetTitle(const char* text) override { title = text; }
  void GetTitle(CString& text) override { text = title; }

  std::unique_ptr<OzDataSeries> series;
  CWnd* view;
  CString title;
  int reportState = 0;
  int refreshes = 0;
  int closes = 0;
  bool failRefresh = false;
  bool blockedWhenClosed = false;
};

// Returns a new series that the caller must own; TestHolder takes it. In the list 0 is the workset
// and higher numbers are prediction sets.
OzDataSeries* SeriesOver(std::list<int> sources) {
  auto* series = new OzDataSeries(OzDataSeries::Scatter, nullptr);
  series->AddSeries(Vector("t", 1), 0);
  series->SetPredictions(sources);
  return series;
}

class DataSeriesHolderTest : public LinnerudProjectTest {};

TEST_F(DataSeriesHolderTest, ModelChangeRefreshesAndAFailingRefreshClosesTheFrame) {
  ui::test::Driver driver;
  ClosingFrame frame;
  ASSERT_TRUE(frame.Create(nullptr, "Plot"));
  CWnd view;
  // The view must be a child of the frame, since the close message is posted from the view to the
  // frame it lies in.
  ASSERT_TRUE(view.Create(nullptr, "View", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &frame, 1));
  TestHolder good(SeriesOver({0})), bad(SeriesOver({0}), &view);
  bad.failRefresh = true;
  // The exception from bad's Refresh must not escape this call: it ends in a Close of that holder,
  // while good is refreshed normally.
  ApplicationSignals::Instance().ModelChanged();
  EXPECT_EQ(good.refreshes, 1);
  EXPECT_EQ(good.closes, 0);
  EXPECT_EQ(bad.refreshes, 1);
  EXPECT_EQ(bad.closes, 1);
  EXPECT_EQ(frame.closes, 0);  // posted, not sent
  // Delivers the posted message. Until then the frame has received nothing, so the count goes from
  // 0 to 1 here.
  driver.Idle();
  EXPECT_EQ(frame.closes, 1);
  view.DestroyWindow();
  frame.DestroyWindow();
}

TEST_F(DataSeriesHolderTest, DeletedPredictionSetsRenumberOrClose) {
  TestHolder several(SeriesOver({0, 2, 3})), single(SeriesOver({0}));
  project.RemovePredictionSets({"Set2"});
  // Set 2 drops out and set 3 moves down to number 2, so {0, 2, 3} becomes {0, 2}.
  EXPECT_EQ(several.series->Predictions, (std::list<int>{0, 2}));
  EXPECT_EQ(several.refreshes, 1);
  EXPECT_EQ(several.closes, 0);
  // A view with a single source closes, even though that source is the workset and not the deleted
  // set.
  EXPECT_EQ(single.closes, 1);
  EXPECT_TRUE(single.blockedWhenClosed);
  // The closing view hears of no further deletion.
  project.RemovePredictionSets({"Set3"});
  EXPECT_EQ(single.closes, 1);
  EXPECT_EQ(several.closes, 1);  // {0, 2} lost set 2: one source left
}

// The views follow the active model. Deleted in the project layer (as a
// cascade from a model whose results it used deletes it), the active model
// moves to the first model left that the program opens (model 2, an O2PLS
// model of three Y variables, is not one) and the views show that one;
// with none left they close. A refused deletion and a view without a
// series stay as they were.
TEST_F(DataSeriesHolderTest, DeletingTheModelShownMovesTheViewsOnOrClosesThem) {
  NCProject* layer = project.GetProject();
  ASSERT_NE(layer, nullptr);
  {
    // The hold lives in its own block so that it ends before models are deleted below.
    projecttest::DataSetHold dataSet(layer->GetDataSet(1));
    ASSERT_NE(dataSet.Get(), nullptr);
    // The new model gets number 3. It is fitted so that the views have a model to move to when
    // model 1 goes.
    ASSERT_EQ(projecttest::SaveDefaultWorkset(*layer, dataSet.Get(), ModelTypeE::PLSModel), 3);
    ASSERT_NO_FATAL_FAILURE(linnerudtest::FitComponents(*layer, 3, 2));
  }
  ASSERT_EQ(project.GetActiveModelNumber(), 1);
  ui::test::Driver driver;
  ClosingFrame frame;
  ASSERT_TRUE(frame.Create(nullptr, "Plot"));
  CWnd view;
  ASSERT_TRUE(view.Create(nullptr, "View", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &frame, 1));
  // Three kinds of view: one inside a frame, one without a window, and one without a series, which
  // model deletions must leave alone.
  TestHolder scores(SeriesOver({0}), &view), list(SeriesOver({0, 2})), dataset;
  std::vector<int> heard;
  // Declared after heard, so the connection is cut before the vector its callback writes to is
  // destroyed.
  boost::signals2::scoped_connection connection = project.ConnectModelDeleted([&](int model) { heard.push_back(model); });
  bool asked = true;
  {
    // Limited to this block so that the same deletion can succeed once the refusing listener is
    // gone.
    projecttest::ProjectListener refuser(ProjectModels::ModelAboutToBeDeleted);
    refuser.refuse = true;
    EXPECT_FALSE(layer->DeleteModel(1, asked));
  }
  EXPECT_EQ(layer->GetNumModels(), 3);
  EXPECT_TRUE(heard.empty());
  // The counters never go down, so a sum of zero proves that none of the four moved.
  EXPECT_EQ(scores.refreshes + scores.closes + list.refreshes + list.closes, 0);

  ASSERT_TRUE(layer->DeleteModel(1, asked));
  EXPECT_EQ(heard, (std::vector<int>{1}));
  // Model numbers do not shift after a deletion: model 3 stays 3, and the later calls still use 3
  // and 2.
  EXPECT_EQ(project.GetActiveModelNumber(), 3);
  for (TestHolder* holder : {&scores, &list}) {
    EXPECT_EQ(holder->refreshes, 1);
    EXPECT_EQ(holder->closes, 0);
  }

  ASSERT_TRUE(layer->DeleteModel(3, asked));
  EXPECT_EQ(heard, (std::vector<int>{1, 3}));
  // Model 2 is left in the project, but it is no model the views can move to, so they close.
  EXPECT_EQ(layer->GetNumModels(), 1);
  EXPECT_EQ(scores.closes, 1);
  EXPECT_EQ(list.closes, 1);
  EXPECT_EQ(dataset.closes, 0);
  EXPECT_EQ(scores.refreshes, 1) << "nothing to show, no refresh";
  driver.Idle();
  // Both views closed, but only scores has a window, so the frame gets one message.
  EXPECT_EQ(frame.closes, 1);
  // A later deletion does not reach the closing views again.
  ASSERT_TRUE(layer->DeleteModel(2, asked));
  EXPECT_EQ(scores.closes, 1);
  view.DestroyWindow();
  frame.DestroyWindow();
}

TEST_F(DataSeriesHolderTest, ClosingTheProjectClosesEveryHolder) {
  TestHolder first(SeriesOver({0})), second;
  // Tells the fixture that the project is no longer open, because the test closes it itself.
  open = false;
  project.Close();
  EXPECT_EQ(first.closes, 1);
  // Unlike a deleted model, closing the project also closes a view without a series.
  EXPECT_EQ(second.closes, 1);
}

TEST_F(DataSeriesHolderTest, ADestroyedHolderIsNeverCalled) {
  // Compared as a difference, because other objects may already be connected. Each holder adds one
  // slot when it is built and gives it back when it is destroyed.
  const std::size_t before = ApplicationSignals::Instance().ModelChanged.num_slots();
  auto gone = std::make_unique<TestHolder>(SeriesOver({0, 2}));
  TestHolder kept(SeriesOver({0}));
  EXPECT_EQ(ApplicationSignals::Instance().ModelChanged.num_slots(), before + 2);
  gone.reset();
  EXPECT_EQ(ApplicationSignals::Instance().ModelChanged.num_slots(), before + 1);
  // Under AddressSanitizer a call into the destroyed holder would be reported.
  ApplicationSignals::Instance().ModelChanged();
  project.RemovePredictionSets({"Set2"});
  // The one refresh comes from the signal; removing the set closes this single-source view instead
  // of refreshing it.
  EXPECT_EQ(kept.refreshes, 1);
}

TEST_F(DataSeriesHolderTest, TitleAndIdentifierInXML) {
  TestHolder holder;
  holder.title = "Ann’s 'best' plot";
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  holder.WriteXML(*section);
  CString key;
  ASSERT_TRUE(section->ReadKey("Title", key));
  // The straight quotes are stored as character references inside the value itself, while the
  // typographic apostrophe is kept as it is.
  EXPECT_EQ(std::string(key), "Ann’s &#39;best&#39; plot");
  long first = 0, second = 0;
  ASSERT_TRUE(section->ReadLong("PlotUniqueID", first));
  // Writing a view that has no number of its own puts a fresh number into the section without
  // keeping it, so a second write gives a different one.
  EXPECT_EQ(holder.GetUniqueID(), 0);
  holder.WriteXML(*section);
  section->ReadLong("PlotUniqueID", second);
  EXPECT_NE(first, second);

  TestHolder reader;
  EXPECT_TRUE(reader.ReadXML(*section));
  EXPECT_EQ(std::string(reader.title), "Ann’s 'best' plot");
  EXPECT_EQ(reader.GetUniqueID(), second);
  // Read back, the view writes the number it was stored with.
  reader.WriteXML(*section);
  long third = 0;
  section->ReadLong("PlotUniqueID", third);
  EXPECT_EQ(third, second);

  // An older form with Caption instead of Title and no number. The XML parser turns &amp;#39; into
  // &#39;, and the holder then turns that into an apostrophe. With no number to read, the reader
  // keeps its 17.
  std::unique_ptr<XMLSection> old(XMLSection::CreateXMLSectionFromString("<Plot Caption=\"It&amp;#39;s old\"/>"));
  ASSERT_TRUE(old && old->ChangeSubSection("Plot"));
  reader.SetUniqueID(17);
  EXPECT_TRUE(reader.ReadXML(*old));
  EXPECT_EQ(std::string(reader.title), "It's old");
  EXPECT_EQ(reader.GetUniqueID(), 17);
}

TEST_F(DataSeriesHolderTest, ConnectedPlotsStayMutual) {
  auto first = std::make_unique<TestHolder>();
  auto second = std::make_unique<TestHolder>();
  auto third = std::make_unique<TestHolder>();
  OzDataSeriesHolder::LinkConnectedPlot(*first, *second);
  OzDataSeriesHolder::LinkConnectedPlot(*first, *third);
  // A source has one connected plot, so linking the third one releases the second, and its back
  // link is cleared too.
  EXPECT_EQ(second->GetConnectedSource(), nullptr);
  EXPECT_EQ(first->GetConnectedPlot(), third.get());
  third.reset();
  // A destroyed plot clears the pointer its source holds, which would otherwise dangle.
  EXPECT_EQ(first->GetConnectedPlot(), nullptr);

  auto plot = std::make_unique<TestHolder>();
  OzDataSeriesHolder::LinkConnectedPlot(*first, *plot);
  plot->SetUniqueID(5);
  plot->title = "Scores";
  plot->reportState = 1;
  auto list = std::make_unique<TestHolder>();
  // The link must move to the copy along with number, title and report state. If first still
  // pointed to plot, destroying plot would leave it without a connected plot.
  OzDataSeriesHolder::CopyHolderState(*plot, *list);
  plot.reset();
  EXPECT_EQ(first->GetConnectedPlot(), list.get());
  EXPECT_EQ(list->GetConnectedSource(), first.get());
  EXPECT_EQ(list->GetUniqueID(), 5);
  EXPECT_EQ(std::string(list->title), "Scores");
  EXPECT_EQ(list->reportState, 1);
  first.reset();
  EXPECT_EQ(list->GetConnectedSource(), nullptr);
}

}  // namespace
