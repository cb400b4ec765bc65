// The series selection: its defaults, the list of series with its limit and
// notifications, the column cache built from the selected series, copies,
// the settings changes listeners hear of, the pointer that dies with its
// selection, and the queries over the kinds of series a selection holds.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/info/ModelInfo.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/CreateProjectData.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/SelectDataSeriesListener.h"
#include "project/seriesselection/SelectDataSeriesPointer.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/ProjectOnDiskFixture.h"
#include "project/tests/SelectionTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"

namespace selectdataseriestest {

using Selection = SelectDataSeriesData;
using Data = ProjectVectorData;
using Log = std::vector<std::string>;
using projecttest::RaisedText;

using selectiontest::Prototype;

// A series of a type that needs no model record.
Data Typed(const ProjectVector* type, int dataSet = 0) {
  // A fatal ASSERT cannot be used in a function that returns a value, so a missing type is
  // recorded as a failure and the series is still returned, without a type.
  EXPECT_NE(type, nullptr);
  Data data;
  data.SetProjectVector(type);
  data.SetDataSet(dataSet);
  return data;
}

// The tests use the dataset number as a mark to recognise a series by after insertions and
// removals.
Data DataSetSeries(int dataSet) {
  return Typed(Prototype("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, nullptr), dataSet);
}
Data PredictedSeries() {
  return Typed(Prototype("VarPS", ProjectVector::VariablesAndScores, ProjectVector::PredictionSet, nullptr));
}
Data NumSeries() { return Typed(ProjectVectorHandler::Instance()->GetNumVector(1)); }

// A selection that keeps no columns (vector type none), so that its series
// need no project.
Selection Detached(int maximum = -1, Selection::Mode mode = Selection::Normal) {
  // A maximum of -1 sets no limit. Callers vary only the limit and the mode, the mode deciding
  // which axes count.
  return Selection(nullptr, mode, ProjectVector::None, maximum, ProjectVector::Observed);
}

// Writes every notification it hears, prefixed by its name.
class Recorder : public SelectDataSeriesListener {
public:
  // The log is held by reference so that several recorders can write into one list and the order
  // among them can be read from it. The log must outlive the recorder, and the tests declare
  // recorders before the selection they listen to, so the selection goes first.
  Recorder(std::string name, Log& log) : name(std::move(name)), log(log) {}
  void OnChangedVectorType(ProjectVector::VectorTypeEnum type) override {
    // Enum values are written as their numbers, so an expected entry such as "r:type3" changes if
    // the enumerators are renumbered.
    log.push_back(name + ":type" + std::to_string(type));
  }
  void OnChangedProjectData() override { log.push_back(name + ":data"); }
  void OnAddSeries(const ProjectVectorData&) override { log.push_back(name + ":add"); }
  void OnTransformationTypeChanged(TransformationData::TransformationType type) override {
    log.push_back(name + ":transform" + std::to_string(type));
  }
  void OnWaveletOptionsChanged(const WaveletOptions&) override { log.push_back(name + ":wavelets"); }
  void OnControlChartTypeChanged(ControlChartData::ControlChartType chart, ControlChart::ControlType control) override {
    // Chart and control type are split by a slash, which lets a test match the chart alone by its
    // prefix.
    log.push_back(name + ":chart" + std::to_string(chart) + "/" + std::to_string(control));
  }

private:
  std::string name;
  Log& log;
};

// Returns the first member of each limit and records a failure for a limit whose flag is off, so a
// comparison of the numbers covers the flags too.
std::vector<float> Multipliers(const Selection& selection) {
  std::vector<float> values;
  for (const auto& limit : selection.GetSDLimitsVec()) {
    EXPECT_TRUE(limit.second);
    values.push_back(limit.first);
  }
  return values;
}

Selection::SortInfo Sorting(int type, int index) {
  Selection::SortInfo info;
  info.sortOrder = Selection::Ascending;
  info.sortType = type;
  info.sortIndex = index;
  return info;
}

std::vector<int> SortTypes(const Selection& selection) {
  std::vector<int> types;
  // Sortings are counted from 0, unlike the series of a selection, which are counted from 1.
  for (int i = 0; i < selection.NumberOfSortings(); ++i) {
    Selection::SortInfo info;
    selection.GetSorting(i, info);
    types.push_back(info.sortType);
  }
  return types;
}

// Copies the flags, counted from 1, into a standard vector that the test macros can compare and
// print.
std::vector<bool> Flags(const BoolVector& flags) {
  std::vector<bool> values;
  for (int i = 1; i <= flags.Size(); ++i) values.push_back(flags[i]);
  return values;
}

TEST(SelectDataSeriesDataTest, DefaultsWithoutProject) {
  // The mode uses both axes, but without a project they are given no type. The same mode on a
  // project fills them with numbering series, which a later test checks.
  const Selection selection(nullptr, Selection::AxisXY, ProjectVector::VariablesAndScores, 4,
                            ProjectVector::Predicted);
  EXPECT_EQ(selection.GetMode(), Selection::AxisXY);
  EXPECT_EQ(selection.GetVectorType(), ProjectVector::VariablesAndScores);
  EXPECT_EQ(selection.MaximumNumberOfSeries(), 4);
  EXPECT_EQ(selection.GetDisplayObsPredType(), ProjectVector::Predicted);
  EXPECT_EQ(selection.GetProject(), nullptr);
  EXPECT_EQ(selection.NumberOfSeries(), 0);
  EXPECT_EQ(selection.GetXAxis().GetProjectVector(), nullptr);
  EXPECT_EQ(selection.GetYAxis().GetProjectVector(), nullptr);
  EXPECT_TRUE(selection.GetSDLimitsVec().empty());
  EXPECT_EQ(selection.GetScoreLoadingType(), ProjectVector::ALL);
  EXPECT_EQ(selection.GetScaleType(), Selection::NoScale);
  EXPECT_TRUE(selection.SupportsTransformation());
  EXPECT_EQ(selection.GetTransformationData().GetTransformationType(), TransformationData::NoTransformation);
  EXPECT_EQ(selection.GetControlChartData().GetControlChartType(), ControlChartData::NoChart);
  EXPECT_FALSE(selection.IsDisplayDataInverted());
  EXPECT_EQ(selection.GetNumberFormatA(), "%g");
  EXPECT_EQ(selection.GetExtraOptions().value, -1.0f);
  EXPECT_FALSE(selection.UseConfidenceInterval());
  EXPECT_TRUE(selection.GetRawHeader().IsEmpty());
  EXPECT_FALSE(selection.UseFormattedDefault());
  EXPECT_EQ(selection.NumberOfSortings(), 0);
  // Started at 0 to show that the call writes all three: it returns 0 and still sets each of them
  // to -99.
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(selection.GetAxisAspectRatio(x, y, z), 0);
  EXPECT_EQ(x, -99.0);
  EXPECT_EQ(y, -99.0);
  EXPECT_EQ(z, -99.0);
  EXPECT_TRUE(selection.UseDefaultSelectObjects());
  EXPECT_TRUE(selection.IsLimitsVisible());
  EXPECT_FALSE(selection.IsUpdateSelectObjects());
  EXPECT_EQ(selection.NumSelectObjects(), 0);
  // Nothing to build columns from.
  EXPECT_EQ(selection.GetColumnIDs(), nullptr);
}

TEST(SelectDataSeriesDataTest, NameTablesMatchExactly) {
  struct ScaleRow {
    const char* text;
    Selection::ScaleType type;
  };
  // Matching is by the whole text: a trailing blank, a lower-case letter or an empty text falls
  // back to NoScale instead of raising an error.
  for (const ScaleRow& row : {ScaleRow{"Scale 0-1", Selection::Scale01}, ScaleRow{"Scale -1-1", Selection::ScaleMinus11},
                              ScaleRow{"Scale 0-1 ", Selection::NoScale}, ScaleRow{"scale 0-1", Selection::NoScale},
                              ScaleRow{"None", Selection::NoScale}, ScaleRow{"", Selection::NoScale}})
    EXPECT_EQ(Selection::FromStringToScaleType(row.text), row.type) << "'" << row.text << "'";
  EXPECT_EQ(Selection::FromStringToScaleType(nullptr), Selection::NoScale);
  EXPECT_STREQ(Selection::FromScaleTypeToString(Selection::Scale01), "Scale 0-1");
  EXPECT_STREQ(Selection::FromScaleTypeToString(Selection::ScaleMinus11), "Scale -1-1");
  EXPECT_STREQ(Selection::FromScaleTypeToString(Selection::NoScale), "None");
  // A value outside the enumeration is named like NoScale.
  EXPECT_STREQ(Selection::FromScaleTypeToString(static_cast<Selection::ScaleType>(7)), "None");

  struct SortRow {
    const char* text;
    Selection::SortOrder order;
  };
  // Checked in both directions, so that a text written out is read back as the same order.
  for (const SortRow& row : {SortRow{"No Sort", Selection::NoSort}, SortRow{"Ascending", Selection::Ascending},
                             SortRow{"Descending", Selection::Descending}}) {
    EXPECT_EQ(Selection::ToSortOrder(row.text), row.order);
    EXPECT_STREQ(Selection::FromSortOrder(row.order), row.text);
  }
  EXPECT_EQ(Selection::ToSortOrder("ascending"), Selection::NoSort);
  EXPECT_EQ(Selection::ToSortOrder("Descending "), Selection::NoSort);
  // Unlike the scale types, an unknown sort order is named by the empty text and not by the name
  // of the default.
  EXPECT_STREQ(Selection::FromSortOrder(static_cast<Selection::SortOrder>(3)), "");
}

TEST(SelectDataSeriesDataTest, SeriesListLimitsAndNotifications) {
  Log log;
  Recorder recorder("r", log);
  Selection selection = Detached(2);
  selection.AddListener(&recorder);
  // With this flag on, changes other than additions are announced too, which the log entries
  // "r:data" below rely on.
  selection.SetUpdateSelectObjects(true);

  EXPECT_TRUE(selection.AddSeries(DataSetSeries(1), true));
  EXPECT_TRUE(selection.AddSeries(DataSetSeries(2), false));
  // Full: refused without a word.
  EXPECT_FALSE(selection.AddSeries(DataSetSeries(3), true));
  EXPECT_EQ(selection.NumberOfSeries(), 2);
  EXPECT_EQ(log, (Log{"r:add", "r:add"}));

  // Insertion ignores the limit; adding stays refused beyond it.
  log.clear();
  // The new series goes in front, making the datasets 3, 1, 2: three series under a limit of two.
  // Listeners hear of the addition first and then of the changed data.
  selection.InsertSeries(1, DataSetSeries(3));
  EXPECT_EQ(log, (Log{"r:add", "r:data"}));
  EXPECT_EQ(selection.GetSeries(1).GetDataSet(), 3);
  EXPECT_EQ(selection.GetSeries(2).GetDataSet(), 1);
  EXPECT_FALSE(selection.AddSeries(DataSetSeries(4), true));
  EXPECT_EQ(selection.NumberOfSeries(), 3);

  // Bad positions change nothing.
  log.clear();
  // The three sortings have types 0, 2 and 1. Adding them is silent, as the empty log below shows,
  // and the removal further down tells them apart.
  selection.AddSorting(Sorting(0, 1));
  selection.AddSorting(Sorting(2, 1));
  selection.AddSorting(Sorting(1, 2));
  // With three series the valid positions are 1 to 3, so 0 and 4 lie just outside. Removal answers
  // false for them, whereas reading, setting and inserting at a bad position raise an error.
  EXPECT_FALSE(selection.RemoveSeries(0));
  EXPECT_FALSE(selection.RemoveSeries(4));
  EXPECT_EQ(selection.NumberOfSeries(), 3);
  EXPECT_EQ(SortTypes(selection), (std::vector<int>{0, 2, 1}));
  EXPECT_TRUE(log.empty());
  EXPECT_NE(RaisedText([&] { selection.GetSeries(0); }), "(no error)");
  EXPECT_NE(RaisedText([&] { selection.GetSeries(4); }), "(no error)");
  EXPECT_NE(RaisedText([&] { selection.SetSeries(4, DataSetSeries(1)); }), "(no error)");
  EXPECT_NE(RaisedText([&] { selection.InsertSeries(5, DataSetSeries(1)); }), "(no error)");
  EXPECT_NE(RaisedText([&] {
              Selection::SortInfo info;
              selection.GetSorting(2, info);
              // Three sortings have the indices 0 to 2, so 3 is the first one out of range.
              selection.GetSorting(3, info);
            }),
            "(no error)");
  EXPECT_EQ(selection.NumberOfSeries(), 3);

  // Removing drops the sortings by series values, keeps the others.
  EXPECT_TRUE(selection.RemoveSeries(2));
  // Of the types 0, 2 and 1 only 2 stays. The datasets are now 3 and 2, so the series at position
  // 2 is the one of dataset 2.
  EXPECT_EQ(SortTypes(selection), (std::vector<int>{2}));
  EXPECT_EQ(log, (Log{"r:data"}));
  EXPECT_EQ(selection.GetSeries(2).GetDataSet(), 2);

  // Lowering the limit keeps the first series.
  log.clear();
  // Cuts the list from datasets 3, 2 to 3 alone and announces it once. Raising the limit
  // afterwards drops no series and is silent.
  selection.SetMaximumNumberOfSeries(1);
  EXPECT_EQ(selection.NumberOfSeries(), 1);
  EXPECT_EQ(selection.GetSeries(1).GetDataSet(), 3);
  EXPECT_EQ(selection.MaximumNumberOfSeries(), 1);
  EXPECT_EQ(log, (Log{"r:data"}));
  log.clear();
  selection.SetMaximumNumberOfSeries(5);
  EXPECT_TRUE(log.empty());

  // Without the update flag only additions are announced.
  selection.SetUpdateSelectObjects(false);
  selection.SetMaximumNumberOfSeries(-1);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(selection.AddSeries(DataSetSeries(1), true));
  selection.SetSeries(1, DataSetSeries(2));
  selection.SetXAxis(DataSetSeries(2));
  selection.RemoveSeries(1);
  selection.SetVectorType(ProjectVector::FLag);
  selection.Clear();
  // Six copies of one entry: the six additions. The five changes after them, from SetSeries to
  // Clear, left no trace because the flag was off.
  EXPECT_EQ(log, Log(6, "r:add"));
  EXPECT_EQ(selection.NumberOfSeries(), 0);
  // The sorting of type 2, which outlived the removal above, is gone by now as well.
  EXPECT_EQ(selection.NumberOfSortings(), 0);

  // With it, each change is told once; an unchanged vector type is not.
  log.clear();
  selection.SetUpdateSelectObjects(true);
  // FLag was already set while the flag was off, so this call changes nothing and is not
  // announced. Only the change to FComponent gives "r:type3"; the axis and Clear give one "r:data"
  // each.
  selection.SetVectorType(ProjectVector::FLag);
  selection.SetVectorType(ProjectVector::FComponent);
  selection.SetYAxis(DataSetSeries(2));
  selection.Clear();
  EXPECT_EQ(log, (Log{"r:type3", "r:data", "r:data"}));
}

TEST(SelectDataSeriesDataTest, NegativeLimitMeansNoLimit) {
  Selection selection = Detached(2);
  selection.AddSeries(DataSetSeries(1), true);
  selection.AddSeries(DataSetSeries(1), true);
  // Any value below 0 here means no limit and is read back as -1, not as -5. The series already
  // present stay.
  selection.SetMaximumNumberOfSeries(-5);
  EXPECT_EQ(selection.NumberOfSeries(), 2);
  EXPECT_EQ(selection.MaximumNumberOfSeries(), -1);
  EXPECT_TRUE(selection.AddSeries(DataSetSeries(1), true));
  // Zero is a real limit, not the absence of one: it empties the list and refuses the next series.
  selection.SetMaximumNumberOfSeries(0);
  EXPECT_EQ(selection.NumberOfSeries(), 0);
  EXPECT_FALSE(selection.AddSeries(DataSetSeries(1), true));
}

TEST(SelectDataSeriesDataTest, SeriesWithoutTypeIsRefusedBeforeItIsAdded) {
  Log log;
  Recorder recorder("r", log);
  // This selection has a vector type, unlike those from Detached, so its series count as a source
  // of columns even though there is no project.
  Selection selection(nullptr, Selection::Normal, ProjectVector::VariablesAndScores, -1, ProjectVector::Observed);
  selection.AddListener(&recorder);
  // A default series has no type. The error must come before the list or the listeners are
  // touched, which the count and the empty log below confirm for both adding and inserting.
  EXPECT_EQ(RaisedText([&] { selection.AddSeries(Data(), true); }), "Unknown vector type in project data");
  EXPECT_EQ(RaisedText([&] { selection.InsertSeries(1, Data()); }), "Unknown vector type in project data");
  EXPECT_EQ(selection.NumberOfSeries(), 0);
  EXPECT_TRUE(log.empty());
  // Numbering series give no columns and need no project.
  EXPECT_TRUE(selection.AddSeries(NumSeries(), true));
  EXPECT_EQ(selection.GetColumnIDs(), nullptr);
}

TEST(SelectDataSeriesDataTest, SettingsChangesThatListenersHear) {
  Log log;
  Recorder recorder("r", log);
  Selection selection = Detached();
  selection.AddListener(&recorder);

  TransformationData ewma;
  ewma.SetTransformationType(TransformationData::EWMA);
  ewma.SetSampleSize(3);
  selection.SetTransformationData(ewma);
  EXPECT_EQ(log, (Log{"r:transform8"}));
  // Another sample size matters for EWMA only.
  log.clear();
  // The type stays EWMA and only the size goes from 3 to 4, yet the notification is the same as
  // for a change of type.
  ewma.SetSampleSize(4);
  selection.SetTransformationData(ewma);
  EXPECT_EQ(log, (Log{"r:transform8"}));
  TransformationData histogram;
  histogram.SetTransformationType(TransformationData::Histogram);
  histogram.SetSampleSize(2);
  log.clear();
  selection.SetTransformationData(histogram);
  // From 2 to 5 for a histogram: the new size is stored but not announced, so the log holds only
  // the entry from the change of type.
  histogram.SetSampleSize(5);
  selection.SetTransformationData(histogram);
  EXPECT_EQ(log, (Log{"r:transform9"}));
  EXPECT_EQ(selection.GetTransformationData().GetSampleSize(), 5);
  // Wavelet options are told apart from the type.
  log.clear();
  // Taken from the histogram already set, so that the wavelet order is the one thing that differs
  // and the type notification must stay out of the log.
  WaveletOptions wavelets = histogram.GetWaveletOptions();
  wavelets.SetWaveletOrder(wavelets.GetWaveletOrder() + 2);
  histogram.SetWaveletOptions(wavelets);
  selection.SetTransformationData(histogram);
  EXPECT_EQ(log, (Log{"r:wavelets"}));
  log.clear();
  selection.SetTransformationData(histogram);
  EXPECT_TRUE(log.empty());

  // Control charts: the chart type, the Shewhart control type and whether
  // the subgroups are single values.
  ControlChartData chart;
  chart.SetControlChartType(ControlChartData::EWMA);
  selection.SetControlChartData(chart);
  ASSERT_EQ(log.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix.
  // The control type after the slash is left open.
  EXPECT_EQ(log[0].rfind("r:chart2/", 0), 0u) << log[0];
  log.clear();
  // Crosses the line between single values and real subgroups whichever side the default is on: 1
  // becomes 2, and a larger size becomes 1. That crossing is announced.
  chart.SetSubgroupSize(chart.GetSubgroupSize() == 1 ? 2 : 1);
  selection.SetControlChartData(chart);
  EXPECT_EQ(log.size(), 1u);
  log.clear();
  // Stays on the same side of that line: 1 remains 1, and 2 becomes 5. No notification may follow,
  // and none follows a new lambda either, though its value is kept.
  chart.SetSubgroupSize(chart.GetSubgroupSize() == 1 ? 1 : chart.GetSubgroupSize() + 3);
  selection.SetControlChartData(chart);
  EXPECT_TRUE(log.empty());
  chart.SetLambda(0.3);
  selection.SetControlChartData(chart);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(selection.GetControlChartData().GetLambda(), 0.3);
}

TEST(SelectDataSeriesDataTest, CopiesAndAssignment) {
  Log log;
  Recorder original("original", log);
  Recorder target("target", log);
  // The mode uses the X axis only, which decides at the end of the test which axis counts in
  // comparisons.
  Selection source = Detached(3, Selection::AxisX);
  source.AddListener(&original);
  source.SetUpdateSelectObjects(true);
  source.AddSeries(DataSetSeries(1), true);
  source.AddSeries(DataSetSeries(2), true);
  source.SetRawHeader("Header", true);
  source.SetScaleType(Selection::Scale01);
  source.AddSorting(Sorting(2, 1));
  // The getter returns a reference on a selection that is not const, so the format is set by
  // assigning to it.
  source.GetNumberFormatA() = "%.3f";
  source.SetSDLimitsVec({{-1.5f, false}});
  source.SetXAxis(DataSetSeries(2));
  TransformationData lags;
  lags.SetTransformationType(TransformationData::AutoCorrelation);
  lags.SetMaxLags(12);
  lags.SetNumLags(5);
  source.SetTransformationData(lags);

  Selection copy(source);
  EXPECT_TRUE(copy.IsDataEqual(source));
  // IsDataEqual leaves the header out while operator== includes it, so a copy holds equal data and
  // is still not equal to its source.
  EXPECT_FALSE(copy == source);  // the raw header is not copied
  EXPECT_TRUE(copy.GetRawHeader().IsEmpty());
  // The update flag starts off in a copy although the source has it on, so whoever wants
  // notifications from the copy must turn it on again.
  EXPECT_FALSE(copy.IsUpdateSelectObjects());
  EXPECT_TRUE(copy.UseFormattedDefault());
  EXPECT_EQ(copy.GetNumberFormatA(), "%.3f");
  EXPECT_EQ(copy.NumberOfSortings(), 1);
  EXPECT_EQ(copy.GetSDLimitsVec().size(), 1u);
  EXPECT_EQ(copy.GetTransformationData().GetMaxLags(), 12);
  EXPECT_EQ(copy.GetTransformationData().GetNumLags(), 5);
  // The copy is told nothing to the source's listeners.
  log.clear();
  // Turned on so that the removal below would be heard if the source's listener had been copied
  // along with the data.
  copy.SetUpdateSelectObjects(true);
  copy.AddSeries(DataSetSeries(3), true);
  copy.RemoveSeries(1);
  EXPECT_TRUE(log.empty());
  // Changing the copy leaves the source alone.
  EXPECT_EQ(source.NumberOfSeries(), 2);
  source.GetNumberFormatA() = "%e";
  EXPECT_EQ(copy.GetNumberFormatA(), "%.3f");

  // Copy() returns a raw pointer that the caller owns, hence the smart pointer.
  const std::unique_ptr<Selection> heap(source.Copy());
  EXPECT_TRUE(heap->IsDataEqual(source));

  Selection assigned = Detached();
  assigned.AddListener(&target);
  assigned.SetRawHeader("Mine", false);
  assigned.SetUpdateSelectObjects(true);
  // Assignment replaces the data but leaves the target its own header and its own listener. The
  // update flag ends up off, although it was on in both selections.
  assigned = source;
  EXPECT_TRUE(assigned.IsDataEqual(source));
  EXPECT_EQ(assigned.GetRawHeader(), CString("Mine"));
  EXPECT_FALSE(assigned.IsUpdateSelectObjects());
  EXPECT_EQ(assigned.GetTransformationData().GetMaxLags(), 12);
  // With the header texts equal, operator== holds, even though the second argument differs from
  // the one given to the source.
  assigned.SetRawHeader("Header", false);
  EXPECT_TRUE(assigned == source);
  log.clear();
  // There is room under the limit of 3, since the source brought two series. Only the target's own
  // recorder hears of it; the source's listener was not taken over.
  assigned.AddSeries(DataSetSeries(1), true);
  EXPECT_EQ(log, (Log{"target:add"}));

  // Equality: settings that operator== weighs but IsDataEqual does not.
  assigned.RemoveSeries(3);
  // The third series has been removed again. The checks below each change one setting, and they
  // mean something only if the two start out equal.
  ASSERT_TRUE(assigned == source);
  assigned.SetDisplayDataInverted(true);
  EXPECT_FALSE(assigned == source);
  EXPECT_TRUE(assigned.IsDataEqual(source));
  assigned.SetDisplayDataInverted(false);
  assigned.UseConfidenceInterval() = true;
  EXPECT_FALSE(assigned == source);
  assigned.UseConfidenceInterval() = false;
  // The transformation, sortings and limits play no part.
  assigned.ClearSorting();
  // The sortings are already cleared here, the limits follow, and then the transformation goes
  // back to its default; one comparison after all three shows that none of them counts.
  assigned.SetLimits(false);
  assigned.SetTransformationData(TransformationData());
  EXPECT_TRUE(assigned == source);
  // Series and the axis in use do.
  assigned.SetSeries(2, DataSetSeries(1));
  EXPECT_FALSE(assigned.IsDataEqual(source));
  // Puts series 2 back, so that the next difference can come from the X axis alone.
  assigned.SetSeries(2, DataSetSeries(2));
  assigned.SetXAxis(DataSetSeries(1));
  EXPECT_FALSE(assigned.IsDataEqual(source));
  // An axis that is not in use does not.
  assigned.SetXAxis(DataSetSeries(2));
  assigned.SetYAxis(DataSetSeries(3));
  EXPECT_TRUE(assigned.IsDataEqual(source));
}

TEST(SelectDataSeriesDataTest, PointerBecomesNullWhenItsSelectionDies) {
  auto selection = std::make_unique<Selection>(Detached());
  SelectDataSeriesPointer pointer(selection.get());
  // A copied pointer follows the selection on its own account: after the reset below, both the
  // original and the copy must read null.
  SelectDataSeriesPointer copy(pointer);
  SelectDataSeriesPointer assigned;
  assigned = pointer;
  EXPECT_EQ(pointer.Get(), selection.get());
  EXPECT_EQ(copy->NumberOfSeries(), 0);
  EXPECT_EQ(static_cast<Selection*>(assigned), selection.get());
  const SelectDataSeriesPointer& constant = pointer;
  EXPECT_EQ(constant.Get(), selection.get());
  SelectDataSeriesPointer& self = pointer;
  // Self-assignment must not detach the pointer. It still has to turn null later, when the
  // selection dies.
  pointer = self;
  EXPECT_EQ(pointer.Get(), selection.get());

  Selection other = Detached();
  // Assigning another selection must end the tie to the first one. That shows after the reset,
  // when this pointer still gives the other selection while the rest give null. Locals are
  // destroyed in reverse order, so at the end of the test the other selection also dies before
  // this pointer.
  assigned = &other;
  EXPECT_EQ(assigned.Get(), &other);
  EXPECT_EQ(assigned.GetSubject(), &other);

  {
    SelectDataSeriesPointer shortLived(selection.get());
  }  // leaves the selection's list as it dies
  // The selection goes while two pointers still watch it, and the one from the inner block is
  // already gone. Had that one stayed on the list, this would reach a destroyed object.
  selection.reset();
  EXPECT_EQ(pointer.Get(), nullptr);
  EXPECT_EQ(copy.Get(), nullptr);
  EXPECT_EQ(assigned.Get(), &other);
}

TEST(SelectDataSeriesDataTest, ListenersAreToldInTheOrderAdded) {
  Log log;
  Recorder a("a", log), b("b", log), c("c", log);
  Selection selection = Detached();
  selection.AddListener(&a);
  selection.AddListener(&b);
  selection.AddListener(&c);
  // Adding the same listener again neither makes it hear twice nor moves it to the back.
  selection.AddListener(&a);
  selection.AddSeries(DataSetSeries(1), true);
  EXPECT_EQ(log, (Log{"a:add", "b:add", "c:add"}));
}

TEST(SelectDataSeriesDataTest, OriginalDatasetAndObservedOrPredicted) {
  const ProjectVector* timeType = nullptr;
  // The type is found by its registered name among all types; if the name is absent, the pointer
  // stays null and Typed records the failure.
  for (const ProjectVector* type : *ProjectVectorHandler::Instance())
    if (std::strcmp(type->GetName(), "Time/Maturity") == 0) timeType = type;
  const Data time = Typed(timeType);
  const Data predicted = PredictedSeries();
  struct Case {
    const char* what;
    std::vector<Data> series;
    int originalDataset;
    ProjectVector::ObsOrPredType obsPred;
    bool hasPredicted;
  };
  // The original dataset is -2 when nothing but numbering is present, -1 when there are predicted
  // series alone, and 0 when sources are mixed. A single shared dataset gives its own number, with
  // 0 read as 1: datasets 0 and 1 together count as the primary one and give 1. Numbering series
  // between others are skipped.
  const std::vector<Case> cases = {
      {"empty", {}, -2, ProjectVector::ObsAndPred, false},
      {"numbering only", {NumSeries(), NumSeries()}, -2, ProjectVector::ObsAndPred, false},
      {"predicted only", {predicted, predicted}, -1, ProjectVector::Predicted, true},
      {"datasets 2 and 3", {DataSetSeries(2), DataSetSeries(3)}, 0, ProjectVector::Observed, false},
      {"dataset 2 twice", {DataSetSeries(2), NumSeries(), DataSetSeries(2)}, 2, ProjectVector::Observed, false},
      {"primary", {DataSetSeries(0), DataSetSeries(1)}, 1, ProjectVector::Observed, false},
      {"primary then predicted", {DataSetSeries(1), predicted}, 0, ProjectVector::ObsAndPred, true},
      {"predicted then dataset 2", {predicted, DataSetSeries(2)}, 0, ProjectVector::ObsAndPred, true},
      // The time axis is no observed series, though it is model data.
      {"time and predicted", {time, predicted}, 0, ProjectVector::Predicted, true},
      {"time alone", {time}, 1, ProjectVector::ObsAndPred, false},
  };
  for (const Case& c : cases) {
    Selection selection = Detached();
    for (const Data& data : c.series) selection.AddSeries(data, true);
    EXPECT_EQ(selection.GetOriginalDataset(), c.originalDataset) << c.what;
    EXPECT_EQ(selection.GetObsPredType(), c.obsPred) << c.what;
    // In this mode no axis is in use, so the query over the series alone must agree with the one
    // that includes the axes.
    EXPECT_EQ(selection.GetSeriesObsPredType(), c.obsPred) << c.what;
    EXPECT_EQ(selection.HasPredictedVectors(), c.hasPredicted) << c.what;
  }

  // Axes count only when the mode uses them.
  Selection axes = Detached(-1, Selection::AxisX);
  // With the X axis in use, its predicted series mixes with the observed series of dataset 2,
  // giving 0 and ObsAndPred. The query over the series alone still says Observed.
  axes.SetXAxis(PredictedSeries());
  axes.SetYAxis(DataSetSeries(2));
  axes.AddSeries(DataSetSeries(2), true);
  EXPECT_EQ(axes.GetOriginalDataset(), 0);
  EXPECT_EQ(axes.GetObsPredType(), ProjectVector::ObsAndPred);
  EXPECT_EQ(axes.GetSeriesObsPredType(), ProjectVector::Observed);
  EXPECT_TRUE(axes.HasPredictedVectors());
  // Switching the mode drops the predicted X axis from the count and brings in the Y axis, which
  // shares dataset 2 with the series. Nothing about the series themselves has changed.
  axes.SetMode(Selection::AxisY);
  EXPECT_EQ(axes.GetOriginalDataset(), 2);
  EXPECT_EQ(axes.GetCurrentDataSet(), 2);
  EXPECT_FALSE(axes.HasPredictedVectors());
}

TEST(SelectDataSeriesDataTest, KindsOfSeriesAndDataSources) {
  // Two contribution types and a plain type from the registry.
  const ProjectVector* firstContribution = nullptr;
  const ProjectVector* otherContribution = nullptr;
  for (const ProjectVector* type : *ProjectVectorHandler::Instance()) {
    // Type 0 stands for no contribution, and numbering types are left out, so the search ends with
    // two types of differing, non-zero contribution kinds.
    if (type->ContributionType == 0 || type->IsNumVector()) continue;
    if (firstContribution == nullptr)
      firstContribution = type;
    else if (otherContribution == nullptr && type->ContributionType != firstContribution->ContributionType)
      otherContribution = type;
  }
  ASSERT_NE(firstContribution, nullptr);
  ASSERT_NE(otherContribution, nullptr);

  Selection contributions = Detached(-1, Selection::AxisX);
  contributions.SetXAxis(NumSeries());
  // A selection with no contribution series at all answers false, not true by default.
  EXPECT_FALSE(contributions.HasOneTypeOfContribTypes());
  EXPECT_TRUE(contributions.HasOnlyNumVectors());
  contributions.AddSeries(Typed(firstContribution), true);
  // A series that is no contribution does not disturb the answer: one contribution kind beside it
  // still gives true, as does a second series of that same kind.
  contributions.AddSeries(DataSetSeries(1), true);
  EXPECT_FALSE(contributions.HasOnlyNumVectors());
  EXPECT_TRUE(contributions.HasOneTypeOfContribTypes());
  contributions.AddSeries(Typed(firstContribution), true);
  EXPECT_TRUE(contributions.HasOneTypeOfContribTypes());
  contributions.AddSeries(Typed(otherContribution), true);
  EXPECT_FALSE(contributions.HasOneTypeOfContribTypes());

  // Data sources: the first non-empty name is the reference.
  Selection sources = Detached(-1, Selection::AxisX);
  // The numbering axis has no data source name, so it neither becomes the reference nor breaks the
  // equality of the two series of dataset 2.
  sources.SetXAxis(NumSeries());
  sources.AddSeries(DataSetSeries(2), true);
  sources.AddSeries(DataSetSeries(2), true);
  // The starting text reveals whether the argument was written: it becomes "DS2" when the sources
  // agree and stays as it was when they do not.
  CString name = "untouched";
  EXPECT_TRUE(sources.HasEqualDataSource(name));
  EXPECT_EQ(name, CString("DS2"));
  sources.AddSeries(DataSetSeries(3), true);
  name = "untouched";
  EXPECT_FALSE(sources.HasEqualDataSource(name));
  EXPECT_EQ(name, CString("untouched"));
  EXPECT_EQ(sources.GetCurrentDataSet(), -1);

  // With no series and no axis in use the answer is true, since there is nothing that is not
  // numbering.
  EXPECT_TRUE(Detached().HasOnlyNumVectors());
  Selection unset = Detached(-1, Selection::AxisX);
  EXPECT_FALSE(unset.HasOnlyNumVectors());  // an axis in use without a type

  // Window titles name the dataset of dataset series.
  Selection titled = Detached();
  CString title = "Plot";
  titled.AddToWindowTitle(title);
  EXPECT_EQ(title, CString("Plot"));
  titled.AddSeries(DataSetSeries(2), true);
  titled.AddToWindowTitle(title);
  EXPECT_EQ(title, CString("Plot [DS2]"));
  title = "Plot";
  // A predicted series beside the one of dataset 2 leaves no single dataset to name, so the title
  // gets no addition.
  titled.AddSeries(PredictedSeries(), true);
  titled.AddToWindowTitle(title);
  EXPECT_EQ(title, CString("Plot"));
}

// ---------------------------------------------------------------- on a project

class SelectDataSeriesProjectTest : public projecttest::SeriesModelsFixture {
protected:
  Data::ModelInfoPtr Record(int model) const { return Data::ModelInfoPtr(project->GetModelInfo(model)); }

  // The type is looked up with the model's own record, because one id can stand for different
  // types on different models, as "tcv" does. A missing type is recorded as a failure but does not
  // stop the test here.
  Data ModelSeries(const char* id, int model, int component = 1) const {
    const Data::ModelInfoPtr info = Record(model);
    Data data;
    data.SetModelInfoPtr(info);
    data.SetProjectVector(Prototype(id, ProjectVector::VariablesAndScores, ProjectVector::Model, info.Get()));
    EXPECT_NE(data.GetProjectVector(), nullptr) << id;
    data.SetComponent(component);
    return data;
  }

  // Unlike Detached, this gives the selection a project and a vector type, so the series added to
  // it build columns.
  Selection ScoreSelection(Selection::Mode mode = Selection::Normal) {
    return Selection(project.Get(), mode, ProjectVector::VariablesAndScores, -1, ProjectVector::Observed);
  }

  int Observations(int model) const { return Record(model)->numObservations; }
};

TEST_F(SelectDataSeriesProjectTest, ConstructionFillsTheAxesWithNumbering) {
  const Selection plain = ScoreSelection();
  // The default limits appear only with a project; the selection built without one starts with
  // none.
  EXPECT_EQ(Multipliers(plain), (std::vector<float>{-3, -2, 0, 2, 3}));
  EXPECT_EQ(plain.GetXAxis().GetProjectVector(), nullptr);

  const Selection axes = ScoreSelection(Selection::AxisXY);
  EXPECT_EQ(Multipliers(axes), (std::vector<float>{-3, -2, 0, 2, 3}));
  // The numbering type is chosen by the vector type of the selection, so the axes count the same
  // kind of items as the series.
  const ProjectVector* numbering = ProjectVectorHandler::Instance()->GetNumVector(ProjectVector::VariablesAndScores);
  EXPECT_EQ(axes.GetXAxis().GetProjectVector(), numbering);
  EXPECT_EQ(axes.GetYAxis().GetProjectVector(), numbering);
  EXPECT_TRUE(axes.HasOnlyNumVectors());
  // Numbering gives no columns of its own.
  EXPECT_EQ(axes.GetColumnIDs(), nullptr);
  EXPECT_EQ(axes.GetCurrentModel(), -1);
}

TEST_F(SelectDataSeriesProjectTest, ColumnsAreTheSeriesCommonColumns) {
  Selection selection = ScoreSelection(Selection::AxisX);
  EXPECT_TRUE(selection.AddSeries(ModelSeries("t", plsNumber, 1), true));
  const int n = Observations(plsNumber);
  // More than four observations make the later checks meaningful: n / 4 is then at least 1, and
  // the positions 1 and 3 picked further down exist.
  ASSERT_GT(n, 4);
  // Built as the series entered: one shown flag per observation.
  ASSERT_NE(selection.GetColumnIDs(), nullptr);
  EXPECT_EQ(selection.GetColumnIDs()->Size(), n);
  EXPECT_EQ(Flags(selection.GetSelectObjects()), std::vector<bool>(static_cast<std::size_t>(n), true));
  EXPECT_EQ(selection.NumSelectObjects(), n);

  // The same columns again keep the user's choice of columns, also after
  // a rebuild that finds the same columns.
  BoolVector chosen(n, true);
  // One column is hidden, so a count of n - 1 later means that the choice survived, and n would
  // mean it was reset.
  chosen(2) = false;
  selection.SetSelectObjects(chosen);
  EXPECT_TRUE(selection.AddSeries(ModelSeries("t", plsNumber, 2), true));
  EXPECT_EQ(selection.NumSelectObjects(), n - 1);
  EXPECT_TRUE(selection.RemoveSeries(1));
  EXPECT_EQ(selection.GetSelectObjects().Size(), n);
  EXPECT_EQ(selection.NumSelectObjects(), n - 1);
  // A rebuild sets the lag range from the columns.
  EXPECT_EQ(selection.GetTransformationData().GetMaxLags(), n);
  // Whole-number division: 10 observations would give 10 as the largest lag and 2 lags.
  EXPECT_EQ(selection.GetTransformationData().GetNumLags(), n / 4);
  EXPECT_TRUE(selection.GetTransformationData().IsNumLagsInitialised());

  // The items the columns are built from: the axis, then each series.
  std::vector<std::string> items;
  selection.ToStdVectorString(items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], selection.GetXAxis().ToStdString(project.Get()));
  EXPECT_EQ(items[1], selection.GetSeries(1).ToStdString(project.Get()));
  // Builds the columns from the same items without the selection, as an independent measure of
  // what the selection keeps.
  const auto expected = ProjectDataUtilities::CreateProjectData(project.Get()).GetColumnIDs(items, ProjectVector::VariablesAndScores);
  ASSERT_NE(expected, nullptr);
  EXPECT_TRUE(selection.GetColumnIDs()->HasSameColumnsInOrder(*expected));

  // Handing in other columns replaces them and shows them all.
  const ColumnIDs fewer = [&] {
    // Works on a copy and keeps positions 1 and 3, so the result has two columns whatever the
    // number of observations.
    ColumnIDs columns(*expected);
    ColumnIDs::Positions keep;
    keep.push_back(1);
    keep.push_back(3);
    columns.Reduce(keep);
    return columns;
  }();
  selection.SetColumnIDs(&fewer);
  EXPECT_EQ(selection.GetColumnIDs()->Size(), 2);
  // The earlier hidden column is forgotten: the old flags belonged to other columns, so both new
  // ones are shown.
  EXPECT_EQ(selection.NumSelectObjects(), 2);
  // Lags once set stay.
  EXPECT_EQ(selection.GetTransformationData().GetMaxLags(), n);

  // Clearing empties the series, the axis' type and the columns.
  selection.Clear();
  EXPECT_EQ(selection.NumberOfSeries(), 0);
  EXPECT_EQ(selection.GetXAxis().GetProjectVector(), nullptr);
  EXPECT_EQ(selection.GetColumnIDs(), nullptr);
  // Passing null is allowed and, unlike the shorter set of columns before, does reset the lags, to
  // 0.
  selection.SetColumnIDs(nullptr);
  EXPECT_EQ(selection.GetTransformationData().GetMaxLags(), 0);
  EXPECT_EQ(selection.GetTransformationData().GetNumLags(), 0);
}

TEST_F(SelectDataSeriesProjectTest, SeriesWithOtherColumnsNarrowTheColumns) {
  // The models were fitted on datasets of their own: their scores share
  // no observation.
  const Data pls = ModelSeries("t", plsNumber, 1);
  const Data pca = ModelSeries("t", pcaNumber, 1);
  const auto columnsOf = [&](const Data& data) {
    return ProjectDataUtilities::CreateProjectData(project.Get()).GetColumnIDs(data.ToStdString(project.Get()),
                                                                             ProjectVector::VariablesAndScores);
  };
  ColumnIDs::Positions mine, theirs;
  // The rest of the test rests on this premise, so it stops here if the two models do share
  // observations.
  ASSERT_EQ(columnsOf(pls).InterSection(columnsOf(pca), mine, theirs, false), ColumnIDs::NoInterSection);

  // Without merging, the columns stay those of the first series.
  Selection kept = ScoreSelection();
  kept.AddSeries(pls, true);
  // The second argument decides whether the new series may narrow the columns at once. With false
  // they are left alone, but only until the next rebuild.
  kept.AddSeries(pca, false);
  EXPECT_EQ(kept.NumSelectObjects(), Observations(plsNumber));
  // Merged, nothing is left to show.
  Selection merged = ScoreSelection();
  merged.AddSeries(pls, true);
  merged.AddSeries(pca, true);
  EXPECT_EQ(merged.NumSelectObjects(), 0);
  // A rebuild finds no common columns either.
  kept.SetIsDirty();
  // Asking for the columns runs the pending rebuild. It goes over all the series, so the false
  // given when the second one was added no longer protects the columns.
  EXPECT_EQ(kept.GetColumnIDs(), nullptr);
  EXPECT_EQ(kept.GetTransformationData().GetMaxLags(), 0);
  // Removing the stranger brings the columns back, all shown.
  EXPECT_TRUE(kept.RemoveSeries(2));
  ASSERT_NE(kept.GetColumnIDs(), nullptr);
  EXPECT_EQ(kept.NumSelectObjects(), Observations(plsNumber));
}

TEST_F(SelectDataSeriesProjectTest, CopiesKeepTheirColumns) {
  Selection selection = ScoreSelection();
  selection.AddSeries(ModelSeries("t", plsNumber, 1), true);
  // A copy of the flags is changed and handed back, with the first column hidden, so the copied
  // selection has a choice of its own to preserve.
  BoolVector chosen(selection.GetSelectObjects());
  chosen(1) = false;
  selection.SetSelectObjects(chosen);
  const Selection copy(selection);
  ASSERT_NE(copy.GetColumnIDs(), nullptr);
  // The columns are equal but held in a separate object, so changing or destroying one selection
  // cannot affect the columns of the other.
  EXPECT_NE(copy.GetColumnIDs(), selection.GetColumnIDs());
  EXPECT_TRUE(copy.GetColumnIDs()->HasSameColumnsInOrder(*selection.GetColumnIDs()));
  EXPECT_EQ(Flags(copy.GetSelectObjects()), Flags(selection.GetSelectObjects()));
  EXPECT_TRUE(copy == selection);
}

TEST_F(SelectDataSeriesProjectTest, JoinableSeriesOfOneItemNumberBecomeOneItem) {
  // Without a vector type no columns are built, so variables and scores, which have no columns in
  // common, can stand in one list.
  Selection selection(project.Get(), Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed);
  Data variable = ModelSeries("XVar", plsNumber);
  ASSERT_EQ(variable.GetProjectVector()->GetNumberType(), ProjectVector::XVariable);
  for (unsigned number : {4u, 5u, 7u}) {
    // The same series object is reused with another number each time. The numbers 4, 5 and 7 all
    // appear in the item below, so the selection must hold its own copies.
    variable.SetNumber(number);
    selection.AddSeries(variable, true);
  }
  selection.AddSeries(ModelSeries("t", plsNumber, 1), true);
  variable.SetNumber(2);
  selection.AddSeries(variable, true);

  std::vector<std::string> items;
  selection.ToStdVectorString(items);
  // Five series make three items. Variables 4, 5 and 7 stand next to each other and join; the
  // score ends the run, so variable 2 after it becomes an item of its own despite having the same
  // type.
  ASSERT_EQ(items.size(), 3u);
  Data pattern = selection.GetSeries(1);
  // With the number reset, the series' text has none of its own, and the joined numbers can be
  // appended to it to form the expected item.
  pattern.SetNumber(Data::DefaultNumber);
  EXPECT_EQ(items[0], pattern.ToStdString(nullptr) + ",4,5,7");
  EXPECT_EQ(items[1], selection.GetSeries(4).ToStdString(project.Get()));
  // A run of one is the series' own item.
  EXPECT_EQ(items[2], selection.GetSeries(5).ToStdString(project.Get()));
}

TEST_F(SelectDataSeriesProjectTest, ModelOfTheSelection) {
  Log log;
  Recorder recorder("r", log);
  Selection selection = ScoreSelection(Selection::AxisX);
  selection.AddListener(&recorder);
  selection.SetUpdateSelectObjects(true);
  selection.AddSeries(ModelSeries("t", plsNumber, 1), true);
  selection.AddSeries(ModelSeries("t", plsNumber, 2), true);
  EXPECT_EQ(selection.GetCurrentModel(), plsNumber);
  EXPECT_EQ(selection.GetSeriesModel(), plsNumber);
  EXPECT_EQ(selection.GetCurrentDataSet(), 0);
  EXPECT_TRUE(selection.HasEqualVectors());

  CString title = "Scores";
  selection.AddToWindowTitle(title);
  EXPECT_EQ(std::string(title), "Scores [" + std::string(Record(plsNumber)->name) + "]");

  // Retargeting goes through the series setters.
  log.clear();
  // Moves the two series and the numbering axis to the other model, which makes three changes and
  // hence three entries in the log.
  selection.SetModel(pcaNumber);
  EXPECT_EQ(selection.GetCurrentModel(), pcaNumber);
  EXPECT_EQ(selection.GetSeries(1).GetModelNumber(), pcaNumber);
  EXPECT_EQ(selection.GetSeries(2).GetModelNumber(), pcaNumber);
  // The numbering axis follows the model too.
  EXPECT_EQ(selection.GetXAxis().GetModelNumber(), pcaNumber);
  EXPECT_EQ(log, (Log{"r:data", "r:data", "r:data"}));
  log.clear();
  selection.SetModel(pcaNumber);
  EXPECT_TRUE(log.empty());
  // The error comes before anything is moved, so the series still belong to the PCA model
  // afterwards.
  EXPECT_EQ(RaisedText([&] { selection.SetModel(999); }), "Model 999 does not exist.");
  EXPECT_EQ(selection.GetSeries(1).GetModelNumber(), pcaNumber);

  // Series of two models have no common model.
  selection.AddSeries(ModelSeries("t", plsNumber, 1), true);
  EXPECT_EQ(selection.GetCurrentModel(), -1);
  EXPECT_EQ(selection.GetSeriesModel(), -1);
  EXPECT_FALSE(selection.HasEqualVectors());
  // A dataset series has no model and keeps its dataset.
  selection.RemoveSeries(3);
  Data values = DataSetSeries(1);
  // Added without merging, as a series of a different kind. It has no model, which is enough to
  // leave the selection without a common one.
  selection.AddSeries(values, false);
  EXPECT_EQ(selection.GetCurrentModel(), -1);
  // Only series that belong to a model are moved; the dataset series keeps its dataset and still
  // has no model record.
  selection.SetModel(plsNumber);
  EXPECT_EQ(selection.GetSeries(3).GetDataSet(), 1);
  EXPECT_EQ(selection.GetSeries(3).GetModelInfo(), nullptr);
  EXPECT_EQ(selection.GetSeries(1).GetModelNumber(), plsNumber);
}

TEST_F(SelectDataSeriesProjectTest, SetProjectFillsBothAxes) {
  // Normal mode uses neither axis, and the constructor leaves them untyped in that mode. Setting a
  // project later fills both all the same.
  Selection selection(nullptr, Selection::Normal, ProjectVector::VariablesAndScores, -1, ProjectVector::Observed);
  selection.SetProject(project.Get());
  EXPECT_EQ(selection.GetProject(), project.Get());
  EXPECT_NE(selection.GetXAxis().GetProjectVector(), nullptr);
  EXPECT_NE(selection.GetYAxis().GetProjectVector(), nullptr);
  // The project can be taken away again by passing null.
  selection.SetProject(nullptr);
  EXPECT_EQ(selection.GetProject(), nullptr);
}

}  // namespace selectdataseriestest
