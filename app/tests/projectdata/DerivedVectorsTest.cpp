/*
 * Exercises the requests that compute their table from other vectors or from several observations,
 * and the contribution requests. A request is made by name from the registry, its public index,
 * component and weight fields are set, and GetData turns them into a table read with 1-based rows
 * and columns. The requests find their data through the current project, which the fixtures
 * install as a hook after writing and opening a project file. GetData may also write back to the
 * request, for instance a lowered index, so several tests look at the fields again after the call.
 * The last test needs no project and feeds batch pairs directly to AppendBatchPoints.
 */
#include <gtest/gtest.h>

#include <bit>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/ContributionVectors.h"
#include "app/projectdata/OzProjectData.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/config/XMLSection.h"
#include "utilities/Exception.h"
#include "model/reconstruction/WeightTypeE.h"
#include "project/accessors/GetProjectData.h"

namespace {

using linnerudtest::LinnerudProjectTest;
using projectobjecttest::RaisedText;

// Create hands over a new object as a raw pointer, and the unique_ptr takes ownership of it. A
// name the registry does not know gives an empty pointer.
std::unique_ptr<OzProjectData> MakeDerived(const char* name) {
  return std::unique_ptr<OzProjectData>(OzProjectDataRegistry::Instance().Create(name));
}

class DerivedVectorsTest : public LinnerudProjectTest {};

// Num can be made and named but yields no table: GetData returns null, and does so without raising
// an error even when there is no current project.
TEST_F(DerivedVectorsTest, PointNumbersAndResiduals) {
  std::unique_ptr<OzProjectData> num = MakeDerived("Num");
  ASSERT_TRUE(num);
  EXPECT_FALSE(num->GetData());
  // The hook installed by the fixture reads this flag, so clearing it first makes the current
  // project null before the project is closed. It also keeps TearDown from closing the project a
  // second time.
  open = false;
  project.Close();
  EXPECT_FALSE(num->GetData());
}

// With miIndex1 left at 0 the request covers the three Y variables, one row each over the 20
// observations, and still reports that it needs a single index.
TEST_F(DerivedVectorsTest, YResidualsTakeAnExistingYTerm) {
  std::unique_ptr<OzProjectData> residuals = MakeDerived("YVarRes");
  EXPECT_TRUE(residuals->NeedsSingleIndex());
  std::unique_ptr<ProjectData> all = residuals->GetData();
  ASSERT_TRUE(all);
  EXPECT_EQ(all->SizeRows(), 3);
  EXPECT_EQ(all->SizeColumns(), 20);
  // 7 lies beyond the three Y variables. GetData lowers it to 3 and stores that in the request, so
  // the one row returned must equal row 3 of the full table.
  residuals->miIndex1 = 7;
  std::unique_ptr<ProjectData> last = residuals->GetData();
  EXPECT_EQ(residuals->miIndex1, 3);
  ASSERT_TRUE(last);
  ASSERT_EQ(last->SizeRows(), 1);
  for (int j = 1; j <= 20; ++j) EXPECT_FLOAT_EQ(last->GetData(1, j), all->GetData(3, j)) << j;
}

// There is no reference value here, so the test asks only that the errors after two components are
// strictly positive. The check on the column count keeps an empty table from passing.
TEST_F(DerivedVectorsTest, ErrorsOfEstimationAreThoseOfThePLSModel) {
  std::unique_ptr<OzProjectData> rmsee = MakeDerived("RMSEE");
  rmsee->miComponent1 = 2;
  std::unique_ptr<ProjectData> errors = rmsee->GetData();
  ASSERT_TRUE(errors);
  EXPECT_GE(errors->SizeColumns(), 1);
  for (int j = 1; j <= errors->SizeColumns(); ++j) EXPECT_GT(errors->GetData(1, j), 0.0f);
}

TEST_F(DerivedVectorsTest, AverageProfileOfListedObservations) {
  const auto reference = linnerudtest::Reference();
  const auto& x = reference.at("LINNERUD_X");
  const auto& y = reference.at("LINNERUD_Y");
  std::unique_ptr<OzProjectData> average = MakeDerived("XObsAvg");
  // -1 stands for all observations. GetData replaces it in the request by the numbers 1 to 20,
  // which the size and last entry below confirm.
  average->mIndexes1 = {-1};
  std::unique_ptr<ProjectData> all = average->GetData();
  ASSERT_TRUE(all);
  EXPECT_EQ(average->mIndexes1.size(), 20u);
  EXPECT_EQ(average->mIndexes1.back(), 20);
  ASSERT_EQ(all->SizeColumns(), 6);
  EXPECT_EQ(std::string(all->GetRowName(1, 1)), "XObsAvg");
  for (int k = 0; k < 6; ++k) {
    double sum = 0.0;
    // The columns follow the dataset: three exercises, then three measurements. For k = 4 the sum
    // reads y[i][1], the Waist column, and is compared with table column 5.
    for (int i = 0; i < 20; ++i) sum += k < 3 ? x[i][k] : y[i][k - 3];
    EXPECT_NEAR(all->GetData(1, k + 1), sum / 20, 1e-3) << k;
  }
  // The average of one observation is that observation itself. Number 4 counts from 1, so it is
  // row 3 of the reference matrix.
  average->mIndexes1 = {4};
  std::unique_ptr<ProjectData> one = average->GetData();
  ASSERT_TRUE(one);
  EXPECT_FLOAT_EQ(one->GetData(1, 1), static_cast<float>(x[3][0]));
  // A row listed twice counts twice.
  average->mIndexes1 = {1, 2, 2};
  std::unique_ptr<ProjectData> weighted = average->GetData();
  EXPECT_NEAR(weighted->GetData(1, 1), (x[0][0] + 2 * x[1][0]) / 3, 1e-4);
  // A list as long as the table is still the listed rows: twenty entries
  // that repeat the first row and leave out the second average those, not
  // every row of the table.
  average->mIndexes1 = {1, 1};
  // Two entries for observation 1 and eighteen for 3 to 20 make a list of 20, the same length as
  // the table. An implementation that took the length as a sign of "all rows" would fail here.
  for (int r = 3; r <= 20; ++r) average->mIndexes1.push_back(r);
  std::unique_ptr<ProjectData> listed = average->GetData();
  ASSERT_TRUE(listed);
  // Observation 1 counts twice, and the loop starts at index 2, which is observation 3, so
  // observation 2 is left out.
  double listedSum = 2 * x[0][0];
  for (int i = 2; i < 20; ++i) listedSum += x[i][0];
  EXPECT_NEAR(listed->GetData(1, 1), listedSum / 20, 1e-3);
  // The two means differ by (x[0][0] - x[1][0]) / 20. Without this check the comparison above
  // would prove nothing if the first two observations had equal values.
  EXPECT_GT(std::abs(listed->GetData(1, 1) - all->GetData(1, 1)), 1e-3) << "differs from the mean of all rows";
  // One valid number does not save the list: 21 is one past the last observation and the whole
  // request is refused. The text is compared in full, and it lacks the "is" found in the message
  // of other requests.
  average->mIndexes1 = {1, 21};
  EXPECT_EQ(RaisedText([&] { average->GetData(); }), "Observation index out of range.");
}

// The table has one column for each entry of mIndexes2, named by the observation's identifier.
// Observation 5 stands in both lists, so column 1 correlates a profile with itself and gives 1,
// while column 2 for observation 6 must stay below 1.
TEST_F(DerivedVectorsTest, ProfileOfAMultipleOfTheReferenceCorrelatesOne) {
  std::unique_ptr<OzProjectData> corr = MakeDerived("WaveCorr");
  corr->mIndexes1 = {5};
  corr->mIndexes2 = {5, 6};
  std::unique_ptr<ProjectData> table = corr->GetData();
  ASSERT_TRUE(table);
  EXPECT_EQ(std::string(table->GetRowName(1, 1)), "Wavelength Correlation");
  ASSERT_EQ(table->SizeColumns(), 2);
  EXPECT_NEAR(table->GetData(1, 1), 1.0, 1e-6);
  EXPECT_LT(table->GetData(1, 2), 1.0f);
  EXPECT_EQ(std::string(table->GetColumnName(1, 1)), "m5");
  std::unique_ptr<OzProjectData> ps = MakeDerived("WaveCorrPS");
  ps->mIndexes1 = corr->mIndexes1;
  ps->mIndexes2 = corr->mIndexes2;
  std::unique_ptr<ProjectData> same = ps->GetData();
  ASSERT_TRUE(same);
  // Exact equality is meant: with the same lists and no prediction set chosen, both requests must
  // arrive at the same number, not merely a close one.
  EXPECT_EQ(same->GetData(1, 2), table->GetData(1, 2));
  corr->mIndexes2 = {0};
  EXPECT_EQ(RaisedText([&] { corr->GetData(); }), "Observation index out of range.");
}

// Num has no data of its own, yet a plot can name it as its X axis. Reading the plot back must
// therefore recreate the request from its saved name.
TEST_F(DerivedVectorsTest, ASeriesAgainstTheSavedPointNumberReadsBack) {
  OzDataSeries series(OzDataSeries::Line, nullptr);
  OzProjectData* t = OzProjectDataRegistry::Instance().Create("t");
  t->miComponent1 = 1;
  series.AddSeries(t, 0);
  series.SetXAxisSeries(0, OzProjectDataRegistry::Instance().Create("Num"));
  XMLSection document;
  {
    std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
    series.WriteXML(*section);
  }
  CString text;
  document.Flush(text, false, true);
  std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(text));
  ASSERT_TRUE(xml);
  // The series was written into the sub-section Plot, so the reader has to stand in that
  // sub-section before ReadXML looks for its keys.
  ASSERT_TRUE(xml->ChangeSubSection("Plot"));
  OzDataSeries back(OzDataSeries::Default, nullptr);
  EXPECT_TRUE(back.ReadXML(*xml));
  ASSERT_NE(back.GetXAxisSeries(0), nullptr);
  EXPECT_EQ(back.GetXAxisSeries(0)->GetName(), CString("Num"));
}

// A dataset whose first two variables are not X: Weight, Waist, Chins,
// Situps, Jumps, Pulse, with Weight, Waist and Pulse as Y of a PLS model.
class ReorderedProjectTest : public projectobjecttest::ProjectFolderTest {
protected:
  // The base SetUp runs first because the path and folder come from that class. An ASSERT leaves
  // only the function it stands in, so ASSERT_NO_FATAL_FAILURE is what stops SetUp when MakeFile
  // has failed.
  void SetUp() override {
    ProjectFolderTest::SetUp();
    path = PathOf("reordered.otp");
    ASSERT_NO_FATAL_FAILURE(MakeFile());
    bool opened = false;
    // An error raised by Open is caught as text, so that the assertion below can print the cause
    // instead of only reporting that the project did not open.
    const std::string failure = RaisedText([&] { opened = project.Open(path.c_str()); });
    ASSERT_TRUE(opened) << failure;
    // The first call puts in empty hooks and hands back a set. Only getCurrentProject is replaced
    // in it before it is installed again; a request for the secondary project gets null.
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    hooks.getCurrentProject = [this](bool secondary) { return secondary ? nullptr : &project; };
    InstallCurrentObjectHooks(hooks);
  }
  void TearDown() override {
    project.Close();
    ProjectFolderTest::TearDown();
  }
  // Writes 20 observations with a PLS model as model 1. An ASSERT inside the lambda ends only the
  // lambda, and WriteProjectFile then sees the fatal failure and returns before saving.
  void MakeFile() {
    linnerudtest::WriteProjectFile(path, folder, [&](NCProject& nc) {
      const auto reference = linnerudtest::Reference();
      const auto& x = reference.at("LINNERUD_X");
      const auto& y = reference.at("LINNERUD_Y");
      std::vector<std::vector<CString>> ids;
      std::vector<std::vector<float>> values;
      for (int i = 0; i < 20; ++i) {
        ids.push_back({CString(("m" + std::to_string(i + 1)).c_str())});
        // Values must follow the order of the names given to Parts below: two measurements, three
        // exercises, then the last measurement.
        values.push_back({static_cast<float>(y[i][0]), static_cast<float>(y[i][1]), static_cast<float>(x[i][0]),
                          static_cast<float>(x[i][1]), static_cast<float>(x[i][2]), static_cast<float>(y[i][2])});
      }
      auto parts = projecttest::Parts(
          "Reordered", {{"Weight", {}}, {"Waist", {}}, {"Chins", {}}, {"Situps", {}}, {"Jumps", {}}, {"Pulse", {}}},
          ids, values);
      // Zero-based positions: 0, 1 and 5 are Weight, Waist and Pulse. The blocks have to be set
      // before CreateDataset, which receives these parts.
      for (int k : {0, 1, 5}) (*parts->variables)[k]->SetVariableBlock(VariableInfo::YIncluded);
      projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
      ASSERT_NE(dataSet.Get(), nullptr);
      ASSERT_EQ(projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::PLSModel), 1);
      ProjectionModel* model = nc.GetModel(1);
      ASSERT_NE(model, nullptr);
      auto* onion = dynamic_cast<OnionModel*>(model);
      ASSERT_NE(onion, nullptr);
      for (int a = 1; a <= 2; ++a) ASSERT_TRUE(onion->NextComponent(nullptr, true, false)) << a;
      // The components were added on the model itself, so the project is told afterwards. The use
      // count taken by GetModel is then given back.
      nc.ComponentsChanged(1);
      model->DecrementUseCount();
      nc.SetActiveModel(1, false);
    });
  }
  std::string path;
  OzmiraProject project;
};

// The model's first X variable is Chins, but the dataset's first column is Weight. Pairing the two
// by position would correlate unrelated variables and miss the reference values.
TEST_F(ReorderedProjectTest, ProfileCorrelationPairsVariablesByIdentifier) {
  std::vector<double> expected;
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/profile_correlation_reference.txt");
  // Reading stops at the first thing that is not a number. A file that cannot be opened leaves the
  // vector empty, which the size check below reports.
  for (double v; in >> v;) expected.push_back(v);
  ASSERT_EQ(expected.size(), 20u);
  std::unique_ptr<OzProjectData> corr = MakeDerived("WaveCorr");
  std::unique_ptr<ProjectData> table = corr->GetData();
  ASSERT_TRUE(table);
  ASSERT_EQ(table->SizeColumns(), 20);
  for (int j = 1; j <= 20; ++j) EXPECT_NEAR(table->GetData(1, j), expected[j - 1], 1e-5) << j;
  // The request keeps "all" as it was given.
  EXPECT_TRUE(corr->mIndexes2.empty());
}

}  // namespace

namespace {

class ContributionVectorTest : public linnerudtest::LinnerudProjectTest {};

// The expected tables are fetched straight from the accessor, and the request must choose the same
// call from its type and component list. "w*" with {1, 2} goes to the multi-weight call, "None"
// with {1, 2} uses component 1 alone, and "p" with {-1} uses the last component, 2.
TEST_F(ContributionVectorTest, WeightAndComponentsChooseTheAccessor) {
  std::unique_ptr<OzProjectData> cont(OzProjectDataRegistry::Instance().Create("ContScores"));
  ASSERT_TRUE(cont);
  EXPECT_EQ(cont->miRequiredSettings, 0xA74u);
  cont->mIndexes2 = {1, 2};
  GetProjectData data(project.GetProject(), nullptr);
  const GetProjectData::List reference, observations{1, 2}, both{1, 2};
  struct Case {
    const char* type;
    std::vector<int> components;
    GetProjectData::Table expected;
  };
  Case cases[] = {
      {"w*", {1, 2},
       data.GetContributionScoresMultiWeight(1, reference, observations, WeightTypeE::GetWeightType("w*"), &both,
                                             TriState::No)},
      {"None", {1, 2},
       data.GetContributionScoresSingleWeight(1, reference, observations, WeightTypeE::GetWeightType("None"), 1, 0,
                                              TriState::No)},
      {"p", {-1},
       data.GetContributionScoresSingleWeight(1, reference, observations, WeightTypeE::GetWeightType("p"), 2, 0,
                                              TriState::No)},
  };
  for (Case& c : cases) {
    ASSERT_TRUE(c.expected) << c.type;
    cont->mType = c.type;
    cont->mComponents = c.components;
    std::unique_ptr<ProjectData> table = cont->GetData();
    ASSERT_TRUE(table) << c.type;
    ASSERT_EQ(table->SizeColumns(), c.expected->SizeColumns()) << c.type;
    ASSERT_EQ(table->SizeRows(), c.expected->SizeRows()) << c.type;
    for (int j = 1; j <= table->SizeColumns(); ++j) EXPECT_FLOAT_EQ(table->GetData(1, j), c.expected->GetData(1, j));
  }
  // Component 5 does not exist in a model of two, so it is dropped from the list. Nothing remains,
  // and the request raises an error instead of falling back to another component.
  cont->mComponents = {5};
  EXPECT_EQ(projectobjecttest::RaisedText([&] { cont->GetData(); }), "No valid components");
}

// A request without a list of components, as the automation makes it,
// takes the two single components; with neither, the unweighted
// contribution of component 0.
TEST_F(ContributionVectorTest, WithoutAListTheSingleComponentsChoose) {
  GetProjectData data(project.GetProject(), nullptr);
  const GetProjectData::List reference, observations{2}, both{1, 2};
  struct Case {
    const char* type;
    int component1, component2;
    GetProjectData::Table expected;
  };
  Case cases[] = {
      {"p", 2, 0,
       data.GetContributionScoresSingleWeight(1, reference, observations, WeightTypeE::GetWeightType("p"), 2, 0,
                                              TriState::No)},
      {"w*", 1, 2,
       data.GetContributionScoresMultiWeight(1, reference, observations, WeightTypeE::GetWeightType("w*"), &both,
                                             TriState::No)},
      {"", 0, 0,
       data.GetContributionScoresSingleWeight(1, reference, observations, WeightTypeE::GetWeightType("None"), 0, 0,
                                              TriState::No)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_TRUE(c.expected);
    // A new request for each case leaves mComponents empty, which is the condition under test. An
    // empty mType gives the same result as "None".
    std::unique_ptr<OzProjectData> cont(OzProjectDataRegistry::Instance().Create("ContScores"));
    ASSERT_TRUE(cont);
    cont->mIndexes2 = {2};
    cont->mType = c.type;
    cont->miComponent1 = c.component1;
    cont->miComponent2 = c.component2;
    std::unique_ptr<ProjectData> table = cont->GetData();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->SizeColumns(), c.expected->SizeColumns());
    for (int j = 1; j <= table->SizeColumns(); ++j) EXPECT_FLOAT_EQ(table->GetData(1, j), c.expected->GetData(1, j));
  }
}

// The prediction set "Set2" holds observations 1..5 of the workset, so
// its contributions are those of the same workset observations.
TEST_F(ContributionVectorTest, PredictionSetContributionsAgreeWithTheWorksetOnes) {
  // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
  // returns one.
  auto make = [](const char* name) {
    std::unique_ptr<OzProjectData> r(OzProjectDataRegistry::Instance().Create(name));
    EXPECT_TRUE(r) << name;
    return r;
  };
  // The tolerance has an absolute and a relative part: 1e-4 near zero, and about 0.0051 for a
  // value of 50.
  auto expectSame = [](ProjectData* a, ProjectData* b, const char* what) {
    ASSERT_TRUE(a && b) << what;
    ASSERT_EQ(a->SizeColumns(), b->SizeColumns()) << what;
    for (int j = 1; j <= a->SizeColumns(); ++j)
      EXPECT_NEAR(a->GetData(1, j), b->GetData(1, j), 1e-4 * (1.0 + std::fabs(b->GetData(1, j)))) << what << j;
  };
  auto dmodx = make("ContDModX");
  auto dmodxPS = make("ContDModXPS");
  for (OzProjectData* r : {dmodx.get(), dmodxPS.get()}) {
    r->mType = "None";
    r->miComponent1 = -1;
    r->mIndexes1 = {3};
  }
  // Set2 was built from observations 5 * 2 - 9 = 1 to 5 * 2 - 5 = 5, so its observation 3 is the
  // workset's observation 3.
  dmodxPS->miPredictionSet = 2;
  // The raw pointers stay valid during the call because the temporary tables live until the end of
  // the full expression.
  expectSame(dmodxPS->GetData().get(), dmodx->GetData().get(), "DModX");

  auto scores = make("ContScores");
  auto scoresPS = make("ContScoresPS");
  for (OzProjectData* r : {scores.get(), scoresPS.get()}) {
    r->mType = "p";
    r->mComponents = {1};
    // The score contributions take their observations from mIndexes2, unlike the DModX requests
    // above, which take them from mIndexes1.
    r->mIndexes2 = {4};
  }
  scoresPS->miPredictionSet = 2;
  expectSame(scoresPS->GetData().get(), scores->GetData().get(), "scores");
}

TEST_F(ContributionVectorTest, RangeErrorsComeBeforeAnyComputation) {
  std::unique_ptr<OzProjectData> dmodx(OzProjectDataRegistry::Instance().Create("ContDModX"));
  dmodx->mType = "None";
  dmodx->mIndexes1 = {21};  // the workset has 20 observations
  EXPECT_EQ(projectobjecttest::RaisedText([&] { dmodx->GetData(); }), "Observation index is out of range.");
  std::unique_ptr<OzProjectData> ps(OzProjectDataRegistry::Instance().Create("ContDModXPS"));
  ps->mType = "None";
  ps->mIndexes1 = {1};
  ps->miPredictionSet = 0;
  EXPECT_EQ(projectobjecttest::RaisedText([&] { ps->GetData(); }), "Predictionset index is out of range.");
  // Even as a batch plot request with an odd number of entries in mIndexes2, the prediction set is
  // checked first and the message stays the same.
  ps->mbFromBatchPlot = true;
  ps->mIndexes2 = {1, 2, 3};
  EXPECT_EQ(projectobjecttest::RaisedText([&] { ps->GetData(); }), "Predictionset index is out of range.");
  // A project without batches has no batch plot.
  ps->miPredictionSet = 2;
  ps->mIndexes1 = {1, 0};
  EXPECT_EQ(projectobjecttest::RaisedText([&] { ps->GetData(); }), "The project has no batches.");
}

// A list of pairs holds a batch number counted from 1 and a time whose float bits are stored in an
// int. The pair starting with 2 thus names B2 and restores 0.25 exactly, so the times are compared
// without tolerance. The optional reference list gets the same times with empty batch names.
TEST(BatchPointsTest, PairsNameBatchesAndCarryTheirTimes) {
  BatchInfoVector batches;
  for (const char* name : {"B1", "B2", "B3", "B4", "B5"}) batches.push_back(new BatchInfo(name));
  const float t1 = 0.25f, t2 = 7.5f;
  const std::vector<int> pairs{2, std::bit_cast<int>(t1), 5, std::bit_cast<int>(t2)};
  contributions::BatchPoints points, reference;
  contributions::AppendBatchPoints(batches, pairs, points, &reference);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(std::string(points[0].first), "B2");
  EXPECT_EQ(points[0].second, t1);
  EXPECT_EQ(std::string(points[1].first), "B5");
  EXPECT_EQ(points[1].second, t2);
  ASSERT_EQ(reference.size(), 2u);
  EXPECT_TRUE(reference[0].first.IsEmpty());
  EXPECT_EQ(reference[1].second, t2);
  // 6 is past the five batches, 0 is below the first, and a lone 1 has no time to go with it. The
  // three raise the same message.
  for (const std::vector<int>& bad : {std::vector<int>{6, 0}, std::vector<int>{0, 0}, std::vector<int>{1}}) {
    contributions::BatchPoints more;
    EXPECT_EQ(projectobjecttest::RaisedText([&] { contributions::AppendBatchPoints(batches, bad, more, nullptr); }),
              "Batch index is out of range.");
  }
}

}  // namespace
