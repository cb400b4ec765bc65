// The builder's transformations of series tables: correlations over lags,
// power spectra, wavelet coefficients and multi-resolution rows, EWMA,
// histograms and differences from reference series, compared with numpy
// and scipy (reference/series_transformations.py) where values are made, and
// with the layout (columns, row names, axis rows) a plot relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "numeric/containers/BoolVector.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/CreateProjectData.h"
#include "project/seriesselection/ProjectDataBuilder.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/TransformationData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/ProjectDataBuilderTestAccess.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "project/tests/SelectionTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"

namespace seriestransformationstest {

using ProjectDataUtilities::ProjectDataBuilder;
using Access = ProjectDataUtilities::ProjectDataBuilderTestAccess;
using Table = std::unique_ptr<ProjectData>;

// The file is read once, at the first call, and the matrices live until the program ends, so the
// returned reference stays valid. An unknown name marks the test as failed but does not stop it;
// the caller then gets an empty matrix.
const NCDataMatrix<float>& Reference(const char* name) {
  static const std::map<std::string, NCDataMatrix<float>> all =
      projecttest::ReadReferenceMatrices(projecttest::TestDataFile("series_transformations.txt"));
  static const NCDataMatrix<float> none;
  const auto found = all.find(name);
  EXPECT_NE(found, all.end()) << name;
  return found != all.end() ? found->second : none;
}

NCStringVector Texts(const std::vector<std::string>& texts) {
  std::vector<CString> strings;
  for (const std::string& t : texts) strings.emplace_back(t.c_str());
  return NCStringVector(strings);
}

// A table over columns "c1", "c2", ... named by the given row names.
Table MakeTable(const std::vector<std::string>& names, const NCDataMatrix<float>& values) {
  std::vector<std::string> columns;
  for (int j = 1; j <= values.SizeColumns(); ++j) columns.push_back("c" + std::to_string(j));
  return std::make_unique<ProjectData>(RowIDs(Texts(names), nullptr, nullptr),
                                       ColumnIDs(Texts(columns), "Items", nullptr, ColumnIDs::StringSource, 1),
                                       values);
}

// Both ends are included and count from 1: Rows(m, 1, 2) gives the first two rows.
NCDataMatrix<float> Rows(const NCDataMatrix<float>& m, int first, int last) { return m.GetRowSubMatrix(first, last); }

// Each cell is its row times its column, so row 2 of a 2 by 6 table reads 2, 4, 6, 8, 10, 12.
NCDataMatrix<float> Counting(int rows, int columns) {
  NCDataMatrix<float> m(rows, columns, 0.0f);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) m(i, j, static_cast<float>(j * i));
  return m;
}

// Rows count from 1 but the result from 0: the name of row 1 is at index 0.
std::vector<std::string> RowNames(const ProjectData& table) {
  std::vector<std::string> names;
  for (int r = 1; r <= table.SizeRows(); ++r) names.push_back(table.GetRowName(r, 1).GetString());
  return names;
}

std::vector<std::string> ColumnNames(const ColumnIDs& columns) {
  std::vector<std::string> names;
  for (int j = 1; j <= columns.Size(); ++j) names.push_back(columns.GetName(j, 1).GetString());
  return names;
}

using selectiontest::Row;

// The ASSERT on the size leaves only this helper, before any cell is read out of range; the
// calling test goes on with its next line.
void ExpectRowNear(const ProjectData& table, int row, const NCDataVector<float>& expected, double tolerance,
                   const char* what) {
  ASSERT_EQ(table.SizeColumns(), expected.Size()) << what;
  for (int j = 1; j <= expected.Size(); ++j) {
    // The tolerance is absolute up to a magnitude of 1 and relative above it. With 1e-3, an
    // expected 0.2 may be off by 0.001 and an expected -30 by 0.03.
    const double scale = std::max(1.0, std::fabs(static_cast<double>(expected[j])));
    EXPECT_NEAR(table.GetData(row, j), expected[j], tolerance * scale) << what << " column " << j;
  }
}

TransformationData Transformation(TransformationData::TransformationType type) {
  TransformationData t;
  t.SetTransformationType(type);
  return t;
}

// Built at the first call and shared by the tests in this file. A test that reads results left
// behind in the builder makes one of its own.
const ProjectDataBuilder& Builder() {
  static const ProjectDataBuilder builder(nullptr);
  return builder;
}

TEST(SeriesTransformationsTest, AutoCorrelationCutsTheLagsToTheColumnsAndMatchesNumpy) {
  const Table table = MakeTable({"one", "two"}, Rows(Reference("SERIES"), 1, 2));
  TransformationData t = Transformation(TransformationData::AutoCorrelation);
  t.SetDetrendMode(FFT::DetrendMean);
  // More lags than the 40 columns of the series, so the count is cut to 40; with lag 0 that makes
  // the 41 columns expected below.
  t.SetNumLags(50);
  // The second argument tells whether row 1 is an axis row. Here it is false, so both rows are
  // transformed.
  const Table result = Access::Transform(Builder(), false, table.get(), t, false);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(RowNames(*result), (std::vector<std::string>{"AutoCorrelation(one)", "AutoCorrelation(two)"}));
  EXPECT_EQ(result->GetNameSource(), ColumnIDs::LagSource);
  ASSERT_EQ(result->SizeColumns(), 41);
  for (int r = 1; r <= 2; ++r) ExpectRowNear(*result, r, Reference("AUTO")[r], 1e-4, "auto-correlation");
  // TransformColumns works out the new columns from the old column IDs alone, without any values,
  // and must agree with what Transform really produces.
  EXPECT_TRUE(Access::TransformColumns(Builder(), table->GetColumnIDs(), t, false)
                  .IsEqualColumnIDs(result->GetColumnIDs()));

  // Ten lags over six columns use six; the axis row is replaced by the lags.
  const Table small = MakeTable({"Num", "x"}, Counting(2, 6));
  t.SetNumLags(10);
  const Table withAxis = Access::Transform(Builder(), true, small.get(), t, false);
  ASSERT_NE(withAxis, nullptr);
  EXPECT_EQ(RowNames(*withAxis), (std::vector<std::string>{"Lag", "AutoCorrelation(x)"}));
  // Lags 0 to 6 make seven columns, one more than the table had.
  EXPECT_EQ(Row(*withAxis, 1), (std::vector<float>{0, 1, 2, 3, 4, 5, 6}));
  // Column 1 is lag 0, where a series is compared with itself, so the correlation is 1.
  EXPECT_NEAR(withAxis->GetData(2, 1), 1.0f, 1e-5);
}

TEST(SeriesTransformationsTest, PowerSpectrumHalvesItsSegmentToTheColumnsAndMatchesWelch) {
  const Table table = MakeTable({"one", "two", "flat"}, Reference("SERIES"));
  TransformationData t = Transformation(TransformationData::PowerSpectrum);
  t.SetDetrendMode(FFT::DetrendMean);
  // Too long for 40 columns: the segment is halved once, from 64 to 32, and then fits.
  t.SetSegmentSize(64);
  t.SetOverlap(true);
  t.SetWindowType(FFT::WindowHann);
  t.SetScalingMode(FFT::ScalingUnbiased);
  t.SetSamplingFrequency(4);
  t.SetAmplitudeInDecibel(true);
  const Table result = Access::Transform(Builder(), false, table.get(), t, false);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(RowNames(*result), (std::vector<std::string>{"PowerSpectrum(one) (dB)", "PowerSpectrum(two) (dB)",
                                                         "PowerSpectrum(flat) (dB)"}));
  // Segments of 32 values: 17 frequencies, steps of 4 / 32 Hz.
  ASSERT_EQ(result->SizeColumns(), 17);
  // Index 1 is the second column, one step above zero.
  EXPECT_EQ(ColumnNames(result->GetColumnIDs())[1], "0.125");
  // The last of the 17 columns is step 16, and 16 * 0.125 = 2, half the sampling frequency.
  EXPECT_EQ(ColumnNames(result->GetColumnIDs())[16], "2");
  EXPECT_EQ(std::string(result->GetColumnIDName(1, false).GetString()), "Frequency (Hz)");
  // The reference is compared for the first two rows only; the flat third row has its own check
  // below.
  for (int r = 1; r <= 2; ++r) ExpectRowNear(*result, r, Reference("SPEC")[r], 1e-3, "spectrum in dB");
  // A flat series has no power: its logarithm is missing.
  EXPECT_EQ(Row(*result, 3), std::vector<float>(17, -99.0f));
  EXPECT_TRUE(Access::TransformColumns(Builder(), table->GetColumnIDs(), t, false)
                  .IsEqualColumnIDs(result->GetColumnIDs()));

  // Without a sampling frequency the axis counts frequencies by one.
  t.SetSamplingFrequency(0);
  t.SetAmplitudeInDecibel(false);
  // Row 1, the series "one", now counts as the axis: its values are replaced by the frequencies,
  // and the first spectrum is that of "two".
  const Table withAxis = Access::Transform(Builder(), true, table.get(), t, false);
  ASSERT_NE(withAxis, nullptr);
  EXPECT_EQ(RowNames(*withAxis)[0], "Frequency");
  EXPECT_EQ(RowNames(*withAxis)[1], "PowerSpectrum(two)");
  // Column 17 holds 16 because the count starts at 0.
  EXPECT_FLOAT_EQ(withAxis->GetData(1, 17), 16.0f);
  // The reference is in decibels, so it is turned back into power by 10^(dB / 10); -20 dB, for
  // example, is 0.01. The tolerance is a thousandth of the expected value, as powers can be very
  // small. Row 2 is the series "two" in both tables, and the spectrum itself does not depend on
  // the sampling frequency.
  for (int j = 1; j <= 17; ++j)
    EXPECT_NEAR(withAxis->GetData(2, j), std::pow(10.0, Reference("SPEC")[2][j] / 10.0),
                1e-3 * std::pow(10.0, Reference("SPEC")[2][j] / 10.0));

  // Ten columns leave a segment below 16: no spectrum and no columns.
  const Table tooShort = MakeTable({"x"}, Counting(1, 10));
  // Halving 64 to fit 10 columns passes 32 and 16 and ends at 8. Transform answers with a null
  // table, not with an error.
  EXPECT_EQ(Access::Transform(Builder(), false, tooShort.get(), t, false), nullptr);
  EXPECT_EQ(Access::TransformColumns(Builder(), tooShort->GetColumnIDs(), t, false).Size(), 0);
}

TEST(SeriesTransformationsTest, EWMAOverSubgroupsMatchesNumpyAndRefusesTooLargeSubgroups) {
  const Table table = MakeTable({"one"}, Rows(Reference("SERIES"), 1, 1));
  TransformationData t = Transformation(TransformationData::EWMA);
  // 40 values in subgroups of 4 give the 10 columns checked below.
  t.SetSampleSize(4);
  t.SetTarget(0.5);
  t.SetStdDev(1.0);
  t.SetLambda(0.3);
  const Table result = Access::Transform(Builder(), false, table.get(), t, false);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(RowNames(*result), std::vector<std::string>{"EWMA(one)"});
  ASSERT_EQ(result->SizeColumns(), 10);
  EXPECT_EQ(ColumnNames(result->GetColumnIDs())[0], "Subgroup 1");
  EXPECT_EQ(ColumnNames(result->GetColumnIDs())[9], "Subgroup 10");
  ExpectRowNear(*result, 1, Reference("EWMA")[1], 1e-5, "EWMA");
  ASSERT_NE(result->GetOriginalColumnGroups(), nullptr);
  // The groups are indexed from 0 but hold column numbers from 1: index 2 is the third subgroup,
  // columns 9 to 12.
  EXPECT_EQ((*result->GetOriginalColumnGroups())[2], (std::set<int>{9, 10, 11, 12}));
  EXPECT_TRUE(Access::TransformColumns(Builder(), table->GetColumnIDs(), t, false)
                  .IsEqualColumnIDs(result->GetColumnIDs()));

  // Half the length must reach the subgroup size.
  t.SetSampleSize(3);
  // Half of five columns is less than 3, so the subgroups are refused.
  const Table five = MakeTable({"x"}, Counting(1, 5));
  try {
    Access::Transform(Builder(), false, five.get(), t, false);
    // Reached only when Transform returns without throwing, which would otherwise let the test
    // pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const NCError& e) {
    EXPECT_STREQ(e.Why().GetString(),
                 "Control chart could not be calculated. The subgroup size must be smaller than half the number of "
                 "observations.");
  }
  // Half of six columns is exactly 3, which is accepted and leaves two subgroups.
  const Table six = MakeTable({"Num", "x"}, Counting(2, 6));
  const Table withAxis = Access::Transform(Builder(), true, six.get(), t, false);
  ASSERT_NE(withAxis, nullptr);
  EXPECT_EQ(RowNames(*withAxis), (std::vector<std::string>{"Subgroups", "EWMA(x)"}));
  // The axis row is replaced by the subgroup numbers, counted from 1.
  EXPECT_EQ(Row(*withAxis, 1), (std::vector<float>{1, 2}));
}

TEST(SeriesTransformationsTest, HistogramCountsMatchNumpyAndRememberTheirColumns) {
  const Table table = MakeTable({"one", "two"}, Rows(Reference("SERIES"), 1, 2));
  const TransformationData t = Transformation(TransformationData::Histogram);
  // Called on the builder directly, not through Transform. Only one series is counted: without an
  // axis row that is the first, and "two" does not appear in the result.
  const Table result = Builder().ToHistogramProjectData(false, table.get(), t);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(RowNames(*result), std::vector<std::string>{"Histogram of one"});
  EXPECT_EQ(result->GetNameSource(), ColumnIDs::FloatSource);
  const NCDataMatrix<float>& edges = Reference("HIST_EDGES");
  const NCDataMatrix<float>& counts = Reference("HIST");
  // The bins are those numpy counted over: centres halfway between the edges.
  ASSERT_EQ(result->SizeColumns(), counts.SizeColumns());
  // The bin centres are carried only by the column names here, so they are read back from text as
  // numbers.
  const std::vector<std::string> centres = ColumnNames(result->GetColumnIDs());
  for (int j = 1; j <= counts.SizeColumns(); ++j) {
    EXPECT_NEAR(std::stod(centres[j - 1]), (edges[1][j] + edges[1][j + 1]) / 2, 1e-5) << j;
    EXPECT_EQ(result->GetData(1, j), counts[1][j]) << j;
    // Each bin keeps the set of original columns that fell into it, and the set's size must equal
    // the bin's count. Groups are indexed from 0, bins from 1.
    EXPECT_EQ(static_cast<float>((*result->GetOriginalColumnGroups())[j - 1].size()), counts[1][j]) << j;
  }
  EXPECT_TRUE(result->HasOriginalColumnIDs());

  // With an axis the second row is counted and the bins make the axis row.
  const Table withAxis = Builder().ToHistogramProjectData(true, table.get(), t);
  ASSERT_NE(withAxis, nullptr);
  EXPECT_EQ(RowNames(*withAxis), (std::vector<std::string>{"Bins", "Histogram of two"}));
  // Neighbouring centres must be equally far apart, so each distance is compared with the first
  // one.
  for (int j = 2; j <= withAxis->SizeColumns(); ++j)
    EXPECT_NEAR(withAxis->GetData(1, j) - withAxis->GetData(1, j - 1), withAxis->GetData(1, 2) - withAxis->GetData(1, 1),
                1e-5);

  // One bin: the axis row holds its centre.
  const Table flat = MakeTable({"Num", "flat"}, NCDataMatrix<float>(2, 5, 3.0f));
  // All five values are the same, so they share a single bin with a count of 5.
  const Table oneBin = Builder().ToHistogramProjectData(true, flat.get(), t);
  ASSERT_NE(oneBin, nullptr);
  ASSERT_EQ(oneBin->SizeColumns(), 1);
  EXPECT_EQ(oneBin->GetData(2, 1), 5.0f);
  // The axis value is compared with the column's own name, so the test does not fix where the
  // single bin has its centre.
  EXPECT_NEAR(oneBin->GetData(1, 1), std::stod(ColumnNames(oneBin->GetColumnIDs())[0]), 1e-5);
}

TEST(SeriesTransformationsTest, WaveletRowsAddUpToTheReconstructionOfAllCoefficients) {
  NCDataMatrix<float> values = Rows(Reference("SERIES"), 1, 1);
  // Uses 32 columns, a power of two, so that no padding is needed and the number of levels is 5,
  // as 2^5 = 32.
  values.Resize(1, 32);
  const Table table = MakeTable({"one"}, values);
  TransformationData t = Transformation(TransformationData::WaveletCoefficients);
  WaveletOptions options;
  // With a trend or mean taken out, the reconstruction could not equal the input series as is
  // checked below.
  options.SetDetrend(Wavelet::DetrendNone);
  t.SetWaveletOptions(options);

  const Table coefficients = Access::Transform(Builder(), false, table.get(), t, false);
  ASSERT_NE(coefficients, nullptr);
  EXPECT_EQ(RowNames(*coefficients), std::vector<std::string>{"Wavelet Coefficient(one)"});
  ASSERT_EQ(coefficients->SizeColumns(), 32);
  EXPECT_EQ(ColumnNames(coefficients->GetColumnIDs())[31], "WC_32");

  t.SetTransformationType(TransformationData::WaveletStructure);
  // A builder of its own, because the energies are read from the builder after the call; the
  // shared one could hold those of another test.
  const ProjectDataBuilder builder(nullptr);
  // Without a choice of levels there are only the energies.
  EXPECT_EQ(Access::Transform(builder, false, table.get(), t, false), nullptr);
  // Must come after Transform: the call that gave no table still worked out the energies, and
  // their number tells how many levels can be chosen.
  ASSERT_NE(builder.GetWCEnergy(), nullptr);
  const int levels = builder.GetWCEnergy()->Size();
  ASSERT_EQ(levels, 5);

  // The selection has one entry per level, counted from 1. Levels 1 and 3 are chosen and 2 is left
  // out on purpose, to see where its detail goes.
  BoolVector chosen(levels, false);
  chosen(1) = true;
  chosen(3) = true;
  t.SetWCEnergySelection(chosen);
  const Table result = Access::Transform(builder, false, table.get(), t, false);
  ASSERT_NE(result, nullptr);
  // The full reconstruction and the energies come first, then an approximation and a detail row
  // for each chosen level. The checks below use these positions: row 3 is A1, 4 is D1, 5 is A3 and
  // 6 is D3.
  EXPECT_EQ(RowNames(*result), (std::vector<std::string>{"A0", "SS (%)", "A1", "D1", "A3", "D3"}));
  ASSERT_EQ(result->SizeColumns(), 32);
  double energy = 0.0;
  // The energy row is as wide as the series, but only its first five columns, one per level, are
  // summed; they are percentages of the total.
  for (int i = 1; i <= levels; ++i) energy += result->GetData(2, i);
  EXPECT_NEAR(energy, 100.0, 1e-3);
  for (int j = 1; j <= 32; ++j) {
    const double a0 = result->GetData(1, j);
    EXPECT_NEAR(a0, values[1][j], 1e-4) << j;  // all coefficients give the series back
    // A1 + D1 = A0: the detail of level 1 is what its approximation lacks.
    EXPECT_NEAR(result->GetData(3, j) + result->GetData(4, j), a0, 1e-4) << j;
    // A3 + D3 + D1 = A0, and with the line above A3 + D3 = A1. D3 therefore covers the whole step
    // from A1 to A3, including the detail of level 2, which was not chosen.
    EXPECT_NEAR(result->GetData(5, j) + result->GetData(6, j) + result->GetData(4, j), a0, 1e-4) << j;
  }

  // An axis row is neither transformed nor counted in the energies.
  NCDataMatrix<float> withNum(2, 32, 0.0f);
  // Row 1 gets the numbers 1 to 32 and row 2 the same series as before, so any influence of the
  // axis row would change the results.
  for (int j = 1; j <= 32; ++j) {
    withNum(1, j, static_cast<float>(j));
    withNum(2, j, values[1][j]);
  }
  const Table numbered = MakeTable({"Num", "one"}, withNum);
  const Table axisResult = Access::Transform(builder, true, numbered.get(), t, false);
  ASSERT_NE(axisResult, nullptr);
  // The axis row does not appear in this layout; row 1 is still A0.
  EXPECT_EQ(RowNames(*axisResult), RowNames(*result));
  // Compared without a tolerance: the same series with the same settings must give identical
  // values.
  for (int r = 1; r <= result->SizeRows(); ++r) EXPECT_EQ(Row(*axisResult, r), Row(*result, r)) << r;

  // Padding takes the coefficients to the next power of two.
  options.SetUsePadding(true);
  t.SetWaveletOptions(options);
  t.SetTransformationType(TransformationData::WaveletCoefficients);
  // All 40 columns are used this time. The first series merely plays the part of the axis row, and
  // only the second is transformed.
  const Table padded = MakeTable({"Num", "one"}, Rows(Reference("SERIES"), 1, 2));
  const Table paddedResult = Access::Transform(Builder(), true, padded.get(), t, false);
  ASSERT_NE(paddedResult, nullptr);
  // 64 is the smallest power of two that holds 40 columns.
  EXPECT_EQ(paddedResult->SizeColumns(), 64);
  // Unlike the lags or frequencies of the other types, the axis row keeps its name here.
  EXPECT_EQ(RowNames(*paddedResult), (std::vector<std::string>{"Num", "Wavelet Coefficient(one)"}));
}

TEST(SeriesTransformationsTest, TypesThatKeepTheColumnsLeaveThemAndNoTransformationGivesNoTable) {
  const Table table = MakeTable({"x"}, Counting(1, 8));
  for (const auto type : {TransformationData::NoTransformation, TransformationData::SubtractVector,
                          TransformationData::SubtractAndDivideVector}) {
    // No reference series is set, as the columns must stay the same with or without one.
    const TransformationData t = Transformation(type);
    EXPECT_TRUE(Access::TransformColumns(Builder(), table->GetColumnIDs(), t, false)
                    .IsEqualColumnIDs(table->GetColumnIDs()))
        << type;
  }
  // A null table means that nothing was transformed; it is not reported as an error.
  EXPECT_EQ(Access::Transform(Builder(), false, table.get(), Transformation(TransformationData::NoTransformation),
                                                  false),
            nullptr);
  // No reference series: the table stays as it is.
  EXPECT_EQ(Access::Transform(Builder(), false, table.get(), Transformation(TransformationData::SubtractVector),
                                                  false),
            nullptr);
}

// Reference series need a project: the dataset variables of the models'
// table.
class SeriesTransformationsProjectTest : public projecttest::SeriesModelsFixture {
protected:
  void SetUp() override {
    SeriesModelsFixture::SetUp();
    // A fatal failure in the base class leaves only its own SetUp, so it must be checked before
    // project is used.
    if (HasFatalFailure()) return;
    const projecttest::DataSetHold dataSet(project->GetDataSet(1));
    ASSERT_NE(dataSet.Get(), nullptr);
    // Copied into the fixture because the hold on the dataset ends with this method, while the
    // tests need the IDs later.
    variables = dataSet->GetVariableIDs(-1);
  }

  // The dataset variable of that position (Y, A, B, C, D).
  ProjectVectorData Variable(int position) const {
    ProjectVectorData data;
    const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
    const auto found = registry->Find("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, nullptr);
    EXPECT_NE(found, registry->end());
    // A method that returns a value cannot use ASSERT, so the failed EXPECT is followed by a
    // return that avoids reading the end iterator.
    if (found == registry->end()) return data;
    data.SetProjectVector(*found);
    data.SetDataSet(1);
    // Positions count from 1: 2 is A, 4 is C and 5 is D.
    data.SetNumber(variables[position]);
    return data;
  }

  // Writes the series as text and lets CreateProjectData resolve it again, so the table comes from
  // the project and carries its observation columns.
  Table Fetch(const ProjectVectorData& series) const {
    return ProjectDataUtilities::CreateProjectData(project.Get())
        .GetProjectData(series.ToStdString(project.Get()), ProjectVector::VariablesAndScores);
  }

  NCIntegralVector<unsigned long, 0> variables;
};

TEST_F(SeriesTransformationsProjectTest, CrossCorrelationWithAReferenceSeriesMatchesNumpy) {
  const Table a = Fetch(Variable(2));
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->SizeColumns(), 15);
  // Makes sure that the fetched series is A before it is used as input.
  ASSERT_EQ(a->GetData(1, 7), 7.0f);  // A = i
  TransformationData t = Transformation(TransformationData::CrossCorrelation);
  t.SetCrossVector(Variable(4));
  t.SetNumLags(5);
  const Table result = Access::Transform(Builder(), false, a.get(), t, false);
  ASSERT_NE(result, nullptr);
  // The lags run to both sides, from -5 to 5, which makes 11 columns; the auto-correlation starts
  // at 0 instead.
  EXPECT_EQ(result->SizeColumns(), 11);
  EXPECT_EQ(result->GetNameSource(), ColumnIDs::LagSource);
  // rfind from position 0 tests only the start of the name, as the rest depends on how the two
  // series are named.
  EXPECT_EQ(std::string(result->GetRowName(1, 1).GetString()).rfind("CrossCorrelation(", 0), 0u);
  ExpectRowNear(*result, 1, Reference("CROSS")[1], 1e-4, "cross-correlation");

  // A reference series without data on the table's columns cannot be used.
  const Table lags = MakeTable({"x"}, Counting(1, 15));
  try {
    // This table also has 15 columns, so it is not the length that fails. Its columns are plain
    // strings and not the observations on which the reference has its values.
    Access::Transform(Builder(), false, lags.get(), t, false);
    ADD_FAILURE() << "no error";
  } catch (const ProjectDataBuilder::ProjectDataBuilderError& e) {
    const std::string message = e.Why().GetString();
    EXPECT_NE(message.find(" can not be used for cross correlation with current data."), std::string::npos)
        << message;
  }
}

TEST_F(SeriesTransformationsProjectTest, SubtractionAndDivisionByReferenceSeries) {
  const Table a = Fetch(Variable(2));
  ASSERT_NE(a, nullptr);
  TransformationData t = Transformation(TransformationData::SubtractVector);
  t.SetCrossVector(Variable(4));
  const Table difference = Access::Transform(Builder(), false, a.get(), t, false);
  ASSERT_NE(difference, nullptr);
  // Subtraction changes the values but keeps the row names.
  EXPECT_EQ(RowNames(*difference), RowNames(*a));
  ExpectRowNear(*difference, 1, Reference("SUBDIV")[1], 1e-6, "A - C");

  // D is 0 for every third observation: there the difference is divided by 1.
  t.SetTransformationType(TransformationData::SubtractAndDivideVector);
  // The divisor is set through the returned reference; C remains as the series to subtract.
  t.GetDivideVector() = Variable(5);
  const Table quotient = Access::Transform(Builder(), false, a.get(), t, false);
  ASSERT_NE(quotient, nullptr);
  ExpectRowNear(*quotient, 1, Reference("SUBDIV")[2], 1e-6, "(A - C) / D");

  // A missing cell stays missing; with an axis row that row is kept.
  NCDataMatrix<float> values = a->GetMatrix();
  // Changes a copy of the matrix, so the table a stays complete for the last check.
  values(1, 4, -99.0f);
  // Built with the column IDs of a, because the reference series are matched by observation; the
  // columns of MakeTable would not fit them.
  const Table withGap = std::make_unique<ProjectData>(a->GetRowIDs(), a->GetColumnIDs(), values);
  const Table gapResult = Access::Transform(Builder(), false, withGap.get(), t, false);
  ASSERT_NE(gapResult, nullptr);
  EXPECT_EQ(gapResult->GetData(1, 4), -99.0f);
  // The gap must not spread: the next column is transformed as before.
  EXPECT_NEAR(gapResult->GetData(1, 5), Reference("SUBDIV")[2][5], 1e-6);
  // The table's only row now counts as the axis, so nothing is left to transform and the values
  // must come back unchanged, the gap included.
  const Table axisKept = Access::Transform(Builder(), true, withGap.get(), t, false);
  ASSERT_NE(axisKept, nullptr);
  EXPECT_EQ(Row(*axisKept, 1), Row(*withGap, 1));

  // A divisor series that is not there leaves the table untransformed.
  t.GetDivideVector() = ProjectVectorData();
  // C is still set, yet the subtraction alone is not carried out either.
  EXPECT_EQ(Access::Transform(Builder(), false, a.get(), t, false), nullptr);
}

// Observations of a batch model less a reference along the aligned
// maturity: each observation takes the reference at its own maturity.
class SeriesTransformationsBatchTest : public projecttest::BatchModelFixture {
protected:
  void SetUp() override {
    BatchModelFixture::SetUp();
    if (HasFatalFailure()) return;
    // Build can fail fatally inside, which by itself would not stop this method; the macro ends
    // SetUp in that case.
    ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  }

  ProjectVectorData ModelSeries(const char* id, ProjectVector::VectorTypeEnum vectorType) const {
    ProjectVectorData data;
    // Set before the lookup below, which needs the model to find its series.
    data.SetModelInfoPtr(ProjectVectorData::ModelInfoPtr(project->GetModelInfo(number)));
    const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
    const auto found = registry->Find(id, vectorType, ProjectVector::Model, data.GetModelInfoPtr().Get());
    // On a failed lookup the test is marked as failed and the data is returned without a series.
    EXPECT_NE(found, registry->end()) << id;
    if (found != registry->end()) data.SetProjectVector(*found);
    data.SetPredComponent(1);
    data.SetNumber(1);
    return data;
  }

  // The vector type should be the one the series was made with in ModelSeries, as it is in the
  // calls below.
  Table Fetch(const ProjectVectorData& series, ProjectVector::VectorTypeEnum vectorType) const {
    return ProjectDataUtilities::CreateProjectData(project.Get()).GetProjectData(series.ToStdString(project.Get()),
                                                                                 vectorType);
  }
};

TEST_F(SeriesTransformationsBatchTest, AnAlignedReferenceIsTakenAtEachObservationsMaturity) {
  const Table scores = Fetch(ModelSeries("t", ProjectVector::VariablesAndScores), ProjectVector::VariablesAndScores);
  ASSERT_NE(scores, nullptr);
  // Confirms that the two tables really have different kinds of columns, observations here and
  // aligned points in the reference; otherwise the test would not reach the matching by maturity.
  ASSERT_EQ(scores->GetNameSource(), ColumnIDs::ObsDSSource);
  ProjectVectorData aligned = ModelSeries("t", ProjectVector::AlignedVectors);
  // The same object is fetched here and later set as the series to subtract, so the values read
  // for comparison belong to the same batch index.
  aligned.batchIndex = 1;
  const Table reference = Fetch(aligned, ProjectVector::AlignedVectors);
  ASSERT_NE(reference, nullptr);
  ASSERT_EQ(reference->GetNameSource(), ColumnIDs::AlignedSource);
  // Gives the maturity of each aligned point: its column k belongs to column k of the reference.
  const Table positions = Fetch(ModelSeries("Time/Maturity", ProjectVector::AlignedVectors), ProjectVector::AlignedVectors);
  // Gives each observation's own maturity; the size check below lets its column j stand for column
  // j of the scores.
  const Table maturity = Fetch(ModelSeries("YVar", ProjectVector::VariablesAndScores), ProjectVector::VariablesAndScores);
  ASSERT_NE(positions, nullptr);
  ASSERT_NE(maturity, nullptr);
  ASSERT_EQ(maturity->SizeColumns(), scores->SizeColumns());

  TransformationData t = Transformation(TransformationData::SubtractVector);
  t.SetCrossVector(aligned);
  const Table result = Access::Transform(Builder(), false, scores.get(), t, false);
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->SizeColumns(), scores->SizeColumns());
  // The smallest and largest reference values limit what any interpolation between neighbouring
  // points can give.
  float low = reference->GetData(1, 1), high = low;
  for (int k = 1; k <= reference->SizeColumns(); ++k) {
    low = std::min(low, reference->GetData(1, k));
    high = std::max(high, reference->GetData(1, k));
  }
  // Counts the observations whose maturity falls exactly on an aligned point.
  int exact = 0;
  for (int j = 1; j <= scores->SizeColumns(); ++j) {
    const float x = maturity->GetData(1, j);
    // Recovers the reference value the builder used: a score of 2.5 with a result of 1.0 means
    // that 1.5 was subtracted.
    const double subtracted = scores->GetData(1, j) - result->GetData(1, j);
    // Between two aligned points the reference lies between their values.
    EXPECT_GE(subtracted, std::min(0.0f, low) - 1e-4) << j;
    // The limits are widened to take in 0, so an observation from which nothing was subtracted
    // passes too. With values from 0.4 to 1.2, the range is 0 to 1.2, plus the tolerance.
    EXPECT_LE(subtracted, std::max(0.0f, high) + 1e-4) << j;
    for (int k = 1; k <= positions->SizeColumns(); ++k)
      if (positions->GetData(1, k) == x) {
        // On an aligned point there is nothing to interpolate, so the value must be that point's
        // own and not just lie within the limits.
        EXPECT_NEAR(subtracted, reference->GetData(1, k), 1e-5) << j;
        ++exact;
        break;
      }
  }
  // Without a single exact match the stricter check above would never have run, and the test would
  // pass on the limits alone.
  EXPECT_GT(exact, 0);
}

}  // namespace seriestransformationstest
