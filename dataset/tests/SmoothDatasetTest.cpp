// Smoothing that writes into batch datasets: the phase-by-phase smoothing
// against an independent least-squares computation, the derived variables
// with their names, blocks and records in the batch settings, refused
// column changes, removal of derived variables, the relative time variable
// and the phase lengths the settings remember.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/smoothing/Smooth.h"
#include "dataset/tests/BatchTestSupport.h"
#include "dataset/tests/DataSetTestSupport.h"
#include "platform/ncutil/NCError.h"
#include "utilities/usercomm/ScriptedUserComm.h"

using batchtest::AddRuns;

using datasettest::DataSetHolder;
using datasettest::UserCommScope;

namespace {

// The runs point into the strings of names. Moving a Reference keeps those strings in place, but
// the runs of a copy would still point to the strings of the original.
struct Reference {
  std::vector<batchtest::Run> runs;
  std::vector<std::string> names;  // keeps the batch texts of the runs alive
  std::vector<float> values, smoothed, relative;
};

// Reads up to the first text that is not a number, so an empty line gives an empty vector. Missing
// values stand in the file as ordinary numbers and pass through unchanged.
std::vector<float> Floats(const std::string& line) {
  std::istringstream in(line);
  std::vector<float> v;
  double x;
  while (in >> x) v.push_back(static_cast<float>(x));
  return v;
}

Reference ReadDatasetReference() {
  Reference ref;
  // The file has a comment line, one line of "batch phase count" triples, and then one line each
  // for the raw, smoothed and relative values. If it cannot be opened the vectors stay empty,
  // which the first test catches by its check of ref.values.
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/smoothing/dataset_reference.txt");
  std::string line;
  std::getline(in, line);  // comment
  std::getline(in, line);
  std::istringstream runs(line);
  std::string batch;
  int phase, count;
  std::vector<std::pair<int, int>> shape;
  while (runs >> batch >> phase >> count) {
    ref.names.push_back(batch);
    shape.emplace_back(phase, count);
  }
  // The runs are built in a second pass, when names has its final size. Taking c_str() while names
  // still grows would leave dangling pointers as soon as the vector moves its strings.
  for (std::size_t i = 0; i < shape.size(); ++i)
    ref.runs.push_back({ref.names[i].c_str(), shape[i].first == 1 ? "P1" : "P2", shape[i].second, shape[i].first});
  std::getline(in, line);
  ref.values = Floats(line);
  std::getline(in, line);
  ref.smoothed = Floats(line);
  std::getline(in, line);
  ref.relative = Floats(line);
  return ref;
}

// A batch project (batch identifier column 2, phase column 3, phase number
// as the observation class) with one dataset of the columns given.
struct SmoothingProject {
  MemoryProject project;
  BatchImportSettings settings;
  NCIntegralVector<unsigned long, 0> obsIDs;
  NCIntegralVector<unsigned long, 0> varIDs;

  explicit SmoothingProject(const std::vector<batchtest::Run>& runs) {
    obsIDs = AddRuns(project.observations, runs);
    settings.SetProjectType(BatchImportSettings::ProjectTypeBatch);
    settings.SetBatchID(2);
    settings.SetPhaseID(3);
    // The project holds just a pointer to the settings member, so a copied SmoothingProject would
    // still use the settings of the original.
    project.batchImportSettings = &settings;
  }

  unsigned long AddVariable(const char* name, VariableInfo::EVariableBlock block) {
    const unsigned long id = datasettest::AddVariable(project, name);
    project.variables[id]->SetVariableBlock(block);
    return id;
  }
  // Unlike AddVariable, this also puts the ID into varIDs, so the variable becomes a column of
  // datasets made afterwards. The order of the calls is the order of the columns.
  unsigned long AddColumn(const char* name, VariableInfo::EVariableBlock block) {
    const unsigned long id = AddVariable(name, block);
    varIDs.push_back(id);
    return id;
  }

  // columns[c] holds the values of column c in row order.
  NCDataSet* Make(const std::vector<std::vector<float>>& columns, int number = 1) {
    // The matrix has a row for each observation and a column for each added variable, prefilled
    // with the missing value -99. Columns or rows not given therefore stay missing, and Make({})
    // is enough where the values do not matter. The loop turns the zero-based indices into the
    // matrix's one-based ones.
    NCDataMatrix<float> values(obsIDs.Size(), varIDs.Size(), -99.0f);
    for (std::size_t c = 0; c < columns.size(); ++c)
      for (std::size_t r = 0; r < columns[c].size(); ++r)
        values(static_cast<int>(r) + 1, static_cast<int>(c) + 1, columns[c][r]);
    return new NCDataSet(&project, "Data", number, &values, &obsIDs, &varIDs, "", nullptr, nullptr, false);
  }

  const VariableInfo* Info(unsigned long id) const { return project.variables[id]; }
  // The column is a position in the dataset counted from 1, not a variable ID; the ID is looked up
  // first and then its name in the project.
  const char* Name(const NCDataSet& dataSet, int column) const {
    return project.variables.GetUserID((*dataSet.GetVarIDs())[column], 1);
  }
};

// Vetoes the listed change announcements of datasets (counted from 1 for
// each message number) and lets the others pass.
class SelectiveVeto : public ConstructDestructMessage {
public:
  SelectiveVeto(int message, std::set<int> vetoed) : m_message(message), m_vetoed(std::move(vetoed)) {
    IWantToKnow(NCDataSet::GetClassID(), this, static_cast<unsigned>(message));
  }
  void CDMessage(int message, ClassID*, ConstructDestructMessageWrapper* wrapper) override {
    if (message != m_message || wrapper == nullptr || wrapper->sync == nullptr) return;
    // The counter rises just for announcements of the chosen message that carry a sync object,
    // whether they are vetoed or not. With {2} the first one passes, the second is aborted and the
    // third passes again.
    if (m_vetoed.count(++m_seen) != 0) wrapper->sync->Abort();
  }

private:
  int m_message;
  std::set<int> m_vetoed;
  int m_seen = 0;
};

// The result counts from 0, so row r of the dataset is at index r - 1, as in the vectors the
// expected values come from.
std::vector<float> ColumnValues(const NCDataSet& dataSet, int column) {
  const NCDataVector<float> v = dataSet.GetData()->GetColumn(column);
  return std::vector<float>(v.begin(), v.end());
}

// The tolerance has a fixed and a relative part: about 0.012 for an expected 100. A missing value,
// -99, must thus be met by a missing value. A failed size check leaves this helper but not the
// calling test.
void ExpectNearReference(const std::vector<float>& actual, const std::vector<float>& expected, const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], 2e-3 + 1e-4 * std::fabs(expected[i])) << what << " at row " << i + 1;
}

TEST(SmoothDatasetTest, PhaseSmoothingMatchesTheLeastSquaresReference) {
  const Reference ref = ReadDatasetReference();
  ASSERT_FALSE(ref.values.empty());
  SmoothingProject p(ref.runs);
  const unsigned long y = p.AddColumn("Maturity", VariableInfo::YIncluded);
  DataSetHolder dataSet(p.Make({ref.values}));

  int phases = 0;
  // The three index lists are handed over as owned pointers. The first has the phase number of the
  // observations and sets phases as well; the other two have the rows at which phases and batches
  // begin. The smoothing below needs them from the same obsIDs, or rows and stretches would not
  // match.
  std::unique_ptr<NCIntegralVector<int, -99>> obsPhases(
      p.settings.GetObsPhases(phases, &p.project.observations, p.obsIDs));
  std::unique_ptr<NCIntegralVector<int, -99>> phaseStarts(
      p.settings.GetPhaseBeginnings(&p.project.observations, &p.obsIDs));
  std::unique_ptr<NCIntegralVector<int, -99>> batchStarts(
      p.settings.GetBatchBeginnings(&p.project.observations, &p.obsIDs));
  ASSERT_EQ(phases, 2);
  NCDataVector<float> relative;
  const NCDataVector<float> smoothed = Smooth::SmoothVariableByPhase(
      dataSet->GetData()->GetColumn(1), phases, obsPhases.get(), batchStarts.get(), phaseStarts.get(), &p.settings,
      &p.project.variables, y, &relative, nullptr);
  ExpectNearReference(std::vector<float>(smoothed.begin(), smoothed.end()), ref.smoothed, "smoothed");
  ExpectNearReference(std::vector<float>(relative.begin(), relative.end()), ref.relative, "relative");
  EXPECT_EQ(relative[1], -99.0f);  // the leading gap stays missing
  // The relative form counts from the first known value, here row 2, which becomes 0.
  EXPECT_EQ(relative[2], 0.0f);
}

TEST(SmoothDatasetTest, SmoothedAndRelativeVariablesAreAddedAndRecorded) {
  const Reference ref = ReadDatasetReference();
  SmoothingProject p(ref.runs);
  const unsigned long y = p.AddColumn("Maturity", VariableInfo::YIncluded);
  p.AddColumn("Temp", VariableInfo::XIncluded);
  const unsigned long time = p.AddColumn("$Time", VariableInfo::YIncluded);
  const unsigned long dollar = p.AddColumn("$Other", VariableInfo::YIncluded);
  // The unit is set on the source alone, so finding "h" on the relative variable later shows that
  // it was taken over.
  p.project.variables[y]->SetUnit("h");
  BatchImportSettings::PhaseList phaseList = {OvPointer<ClassInfo>(new ClassInfo("P1")),
                                              OvPointer<ClassInfo>(new ClassInfo("P2"))};
  // Both phases start with the source as their Y, so that the change to the relative variable can
  // be seen after the smoothing.
  for (auto& phase : phaseList) phase->SetYVariableID(y);
  p.settings.SetDefaultClassInfoVector(&phaseList);
  // The four columns have the same values; which of them is treated can thus depend on name and
  // block alone, not on the data.
  DataSetHolder dataSet(p.Make({ref.values, ref.values, ref.values, ref.values}));

  std::vector<CString> created;
  EXPECT_EQ(Smooth::CreateAndInsertSmoothedYs(dataSet.get(), &p.settings, NCNoUniqueID, &created), 2);

  // Only the Y variable whose name does not begin with "$" is treated.
  ASSERT_EQ(dataSet->SizeVariables(), 6);
  EXPECT_STREQ(p.Name(*dataSet, 5), "$Maturity [smoothed]");
  EXPECT_STREQ(p.Name(*dataSet, 6), "$Maturity [Rel.smoothed]");
  ASSERT_EQ(created.size(), 2u);
  EXPECT_EQ(created[0], "$Maturity [smoothed]");
  EXPECT_EQ(created[1], "$Maturity [Rel.smoothed]");
  ExpectNearReference(ColumnValues(*dataSet, 5), ref.smoothed, "smoothed column");
  ExpectNearReference(ColumnValues(*dataSet, 6), ref.relative, "relative column");

  // The new columns follow the four original ones, so they are at positions 5 and 6, the smoothed
  // copy before the relative form.
  const unsigned long smoothedID = (*dataSet->GetVarIDs())[5];
  const unsigned long relativeID = (*dataSet->GetVarIDs())[6];
  // The smoothed copy is kept aside, the relative form replaces the source.
  EXPECT_EQ(p.Info(smoothedID)->GetVariableBlock(), VariableInfo::XExcluded);
  EXPECT_EQ(p.Info(relativeID)->GetVariableBlock(), VariableInfo::XIncluded);
  EXPECT_EQ(p.Info(y)->GetVariableBlock(), VariableInfo::YExcluded);
  EXPECT_EQ(p.Info(relativeID)->GetUnit(), "h");
  EXPECT_EQ(p.Info(time)->GetVariableBlock(), VariableInfo::YIncluded);
  EXPECT_EQ(p.Info(dollar)->GetVariableBlock(), VariableInfo::YIncluded);
  // Only the smoothed copy records its source; the phases now follow the
  // relative form.
  EXPECT_EQ(p.settings.GetSmoothed(y), smoothedID);
  EXPECT_EQ(p.settings.GetSmoothedVariables().size(), 1u);
  for (const auto& phase : phaseList) {
    EXPECT_EQ(phase->GetYVariableID(), relativeID);
    EXPECT_FALSE(phase->IsIncluded(smoothedID));
    EXPECT_FALSE(phase->IsIncluded(y));
  }
  EXPECT_NE(Smooth::FormatSmoothedVarsMessage(created, false).Find("smoothed and made relative"), -1);
}

TEST(SmoothDatasetTest, OneResponseOrNone) {
  const Reference ref = ReadDatasetReference();
  struct Case {
    const char* name;
    int response;  // 1 or 2: that column's variable; 0: an ID not in the dataset
    int result;
    std::vector<const char*> added;
  };
  const std::vector<Case> cases = {
      {"the chosen response", 2, 2, {"$Second [smoothed]", "$Second [Rel.smoothed]"}},
      {"an X variable is not treated", 1, 0, {}},
      {"a response not in the dataset", 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmoothingProject p(ref.runs);
    const unsigned long x = p.AddColumn("First", VariableInfo::XIncluded);
    // The chosen response is an excluded Y, while the included "Third" is not the one asked for. A
    // given response is thus treated whatever its inclusion, and the other Y variables are left
    // alone.
    const unsigned long second = p.AddColumn("Second", VariableInfo::YExcluded);
    p.AddColumn("Third", VariableInfo::YIncluded);
    const unsigned long elsewhere = p.AddVariable("Elsewhere", VariableInfo::YIncluded);
    DataSetHolder dataSet(p.Make({ref.values, ref.values, ref.values}));
    // In the last case the variable is known to the project but is no column of the dataset, so
    // there is nothing to smooth and the result is 0.
    const unsigned long response = c.response == 1 ? x : c.response == 2 ? second : elsewhere;
    EXPECT_EQ(Smooth::CreateAndInsertSmoothedYs(dataSet.get(), &p.settings, response, nullptr), c.result);
    ASSERT_EQ(dataSet->SizeVariables(), 3 + static_cast<int>(c.added.size()));
    for (std::size_t k = 0; k < c.added.size(); ++k) EXPECT_STREQ(p.Name(*dataSet, 4 + static_cast<int>(k)), c.added[k]);
  }
}

TEST(SmoothDatasetTest, ARefusedColumnIsNeitherCountedNorListed) {
  const Reference ref = ReadDatasetReference();
  struct Case {
    const char* name;
    std::set<int> vetoed;  // which column changes (message 32) are refused
    int result;
    std::vector<const char*> listed;
    const char* relativeName;
    bool relativeRecorded;
  };
  // The first change fills the smoothed column, the second the relative one. If the smoothed one
  // is refused, the relative form is named "[Relative]" instead of "[Rel.smoothed]". The returned
  // number and the list are checked apart: with just the relative form refused the call returns 0,
  // although the smoothed name is listed.
  const std::vector<Case> cases = {
      {"smoothed refused", {1}, 1, {"$Maturity [Relative]"}, "$Maturity [Relative]", true},
      {"relative refused", {2}, 0, {"$Maturity [smoothed]"}, "$Maturity [Rel.smoothed]", false},
      {"both refused", {1, 2}, 0, {}, "$Maturity [Relative]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmoothingProject p(ref.runs);
    const unsigned long y = p.AddColumn("Maturity", VariableInfo::YIncluded);
    DataSetHolder dataSet(p.Make({ref.values}));
    std::vector<CString> created;
    {
      // The listener lives in this block alone, so that its count starts at 1 with the smoothing
      // call and it hears nothing of other datasets made in the loop.
      SelectiveVeto veto(NCDataSet::Removed, c.vetoed);
      EXPECT_EQ(Smooth::CreateAndInsertSmoothedYs(dataSet.get(), &p.settings, NCNoUniqueID, &created), c.result);
    }
    ASSERT_EQ(created.size(), c.listed.size());
    for (std::size_t k = 0; k < created.size(); ++k) EXPECT_EQ(created[k], c.listed[k]);
    // The columns were added, a refused one keeps no values.
    ASSERT_EQ(dataSet->SizeVariables(), 3);
    EXPECT_STREQ(p.Name(*dataSet, 3), c.relativeName);
    for (int column : {2, 3}) {
      // Column 2 belongs to change 1 and column 3 to change 2, hence column - 1. Refused means
      // that the number of missing values equals the number of rows; a column that was let through
      // must have at least one known value.
      const bool refused = c.vetoed.count(column - 1) != 0;
      EXPECT_EQ(dataSet->GetData()->GetColumnMisVal(column) == dataSet->SizeObservations(), refused) << column;
    }
    // A refused variable is not put into the settings (its block stays as
    // made); a recorded source is there only when the relative form took
    // it over.
    const unsigned long relativeID = (*dataSet->GetVarIDs())[3];
    EXPECT_EQ(p.settings.GetSourceVar(relativeID, &p.project.variables), c.relativeRecorded ? y : NCNoUniqueID);
    // The source is excluded as soon as a relative form has replaced it, and stays included where
    // change 2 was refused.
    EXPECT_EQ(p.Info(y)->IsIncluded(), c.vetoed.count(2) != 0);
  }
}

TEST(SmoothDatasetTest, RemoveSmoothedVarsTakesExactlyTheDerivedVariables) {
  const Reference ref = ReadDatasetReference();
  SmoothingProject p(ref.runs);
  const unsigned long y = p.AddColumn("Maturity", VariableInfo::YIncluded);
  DataSetHolder dataSet(p.Make({ref.values}));
  ASSERT_EQ(Smooth::CreateAndInsertSmoothedYs(dataSet.get(), &p.settings, NCNoUniqueID, nullptr), 2);
  // Names that only look alike stay.
  dataSet->AddVariables(1, "$Maturity2 [smoothed]", false, false);
  dataSet->AddVariables(1, "$Maturity [", false, false);
  dataSet->AddVariables(1, "Maturity [smoothed]", false, false);
  // The columns are now Maturity, its smoothed and relative forms, "$Maturity2 [smoothed]",
  // "$Maturity [" and "Maturity [smoothed]". The IDs are taken before the removal, because the
  // positions shift afterwards.
  const unsigned long smoothedID = (*dataSet->GetVarIDs())[2];
  const unsigned long relativeID = (*dataSet->GetVarIDs())[3];
  const unsigned long bracketID = (*dataSet->GetVarIDs())[5];
  ASSERT_EQ(dataSet->SizeVariables(), 6);

  {  // the user declines
    ScriptedUserComm* comm = new ScriptedUserComm;
    comm->AddAnswer(3);
    UserCommScope scope(comm);
    // The last argument true makes the call ask first. After a refusal the dataset and the
    // settings must both be as before, so the number of columns and the recorded smoothed variable
    // are checked.
    EXPECT_EQ(Smooth::RemoveSmoothedVars(dataSet.get(), p.Info(y), &p.settings, true).Size(), 0);
    EXPECT_EQ(dataSet->SizeVariables(), 6);
    EXPECT_EQ(p.settings.GetSmoothed(y), smoothedID);
  }
  {  // a listener refuses
    datasettest::DataSetListener veto(true);
    // The removal is refused as a whole: no ID is returned and no column has gone.
    EXPECT_EQ(Smooth::RemoveSmoothedVars(dataSet.get(), p.Info(y), &p.settings, false).Size(), 0);
    EXPECT_EQ(dataSet->SizeVariables(), 6);
  }
  const NCIntegralVector<unsigned long, 0> removed =
      Smooth::RemoveSmoothedVars(dataSet.get(), p.Info(y), &p.settings, false);
  // A derived name begins with "$", the source name and " [". "$Maturity2 [smoothed]" differs at
  // the 2 and "Maturity [smoothed]" lacks the "$", so three of the five added columns go, listed
  // in column order.
  ASSERT_EQ(removed.Size(), 3);
  EXPECT_EQ(removed[1], smoothedID);
  EXPECT_EQ(removed[2], relativeID);
  EXPECT_EQ(removed[3], bracketID);  // "$Maturity [" itself is a derived name
  ASSERT_EQ(dataSet->SizeVariables(), 3);
  EXPECT_STREQ(p.Name(*dataSet, 1), "Maturity");
  EXPECT_STREQ(p.Name(*dataSet, 2), "$Maturity2 [smoothed]");
  EXPECT_STREQ(p.Name(*dataSet, 3), "Maturity [smoothed]");
  EXPECT_FALSE(p.settings.HasSmoothedYs());
  // The variables are still in the project after their columns have gone, so their IDs remain
  // valid, but they no longer count as included.
  EXPECT_FALSE(p.Info(smoothedID)->IsIncluded());
  EXPECT_FALSE(p.Info(relativeID)->IsIncluded());
  // Nothing left to remove.
  EXPECT_EQ(Smooth::RemoveSmoothedVars(dataSet.get(), p.Info(y), &p.settings, false).Size(), 0);
}

TEST(SmoothDatasetTest, AStretchThatDoesNotStartAPhaseAbortsTheSmoothing) {
  // The class numbers change inside one phase text: phase 2 of batch A
  // begins at row 4, which is no phase start.
  SmoothingProject p({{"A", "Heat", 3, 1}, {"A", "Heat", 3, 2}, {"B", "Heat", 6, 1}});
  p.AddColumn("Maturity", VariableInfo::YIncluded);
  DataSetHolder dataSet(p.Make({{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}}));
  try {
    Smooth::CreateAndInsertSmoothedYs(dataSet.get(), &p.settings, NCNoUniqueID, nullptr);
    FAIL() << "no error";
  } catch (const NCError& error) {
    EXPECT_STREQ(error.Why().GetString(), "Unable to find the required phase, smoothing aborted.");
  }
  // The error leaves no half-made column behind; the dataset still has just its source.
  EXPECT_EQ(dataSet->SizeVariables(), 1);
}

TEST(SmoothDatasetTest, TheSettingsRememberPhaseLengths) {
  // Batches without phases: each batch is one stretch of phase 1.
  const std::vector<batchtest::Run> runs = {{"A", "", 40, 0}, {"B", "", 40, 0}};
  // Each batch is a ramp from 0 to 39 with a zigzag of up to 2.4 on top, shifted by one step in
  // the second batch. Row 2 of batch A, for example, has i = 1 and 7 % 5 = 2, so 1 + 2 * 0.6 =
  // 2.2. The unevenness makes different windows give different results.
  std::vector<float> values;
  for (int b = 0; b < 2; ++b)
    for (int i = 0; i < 40; ++i) values.push_back(static_cast<float>(i) + ((i * 7 + b) % 5) * 0.6f);
  const NCDataVector<float> column = [&] {
    NCDataVector<float> v(80);
    for (int i = 1; i <= 80; ++i) v(i, values[i - 1]);
    return v;
  }();

  // Without phases, 0 and a null list are passed and the batch beginnings serve as phase
  // beginnings too. No variable is named, so the values are treated as an ordinary column.
  auto smooth = [&](SmoothingProject& p) {
    std::unique_ptr<NCIntegralVector<int, -99>> starts(p.settings.GetBatchBeginnings(&p.project.observations, &p.obsIDs));
    return Smooth::SmoothVariableByPhase(column, 0, nullptr, starts.get(), starts.get(), &p.settings,
                                         &p.project.variables, NCNoUniqueID, nullptr, nullptr);
  };
  // What the first batch gets with a given window.
  auto expected = [&](int window, bool quadratic) {
    // SmoothSegment counts from 1, so the vector has 41 entries and index 0 is not used. The end
    // values come from both batches, rows 1 to 40 and 41 to 80, even though just the first batch
    // is computed; leaving out the second would change start and stop.
    std::vector<float> y(41);
    for (int i = 1; i <= 40; ++i) y[i] = values[i - 1];
    float start = 0, stop = 0;
    Smooth::GetMedianEndValues({{1, 40}, {41, 80}}, column, start, stop);
    return Smooth::SmoothSegment(y, 40, start, stop, Smooth::GetHatMatrix(window, quadratic));
  };

  {  // no phase column and no list: a new list holds the length
    SmoothingProject p(runs);
    // SmoothingProject has set a phase column; -1 takes it away again, so that the batches count
    // as having no phases.
    p.settings.SetPhaseID(-1);
    const NCDataVector<float> r = smooth(p);
    const BatchImportSettings::PhaseList* list = p.settings.GetDefaultClassInfoVector(false);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0]->GetAverageLength(), 40);
    EXPECT_EQ((*list)[0]->GetPhaseName(), "");
    // The length of 40 goes with a window of 7 and a quadratic fit.
    const std::vector<float> e = expected(7, true);
    for (int i = 1; i <= 40; ++i) EXPECT_NEAR(r[i], e[i], 1e-4) << i;
  }
  {  // a list entry without a length takes it
    SmoothingProject p(runs);
    p.settings.SetPhaseID(-1);
    BatchImportSettings::PhaseList list = {OvPointer<ClassInfo>(new ClassInfo("P1"))};
    p.settings.SetDefaultClassInfoVector(&list);
    smooth(p);
    EXPECT_EQ(list[0]->GetAverageLength(), 40);
  }
  {  // a remembered length chooses the window
    SmoothingProject p(runs);
    p.settings.SetPhaseID(-1);
    BatchImportSettings::PhaseList list = {OvPointer<ClassInfo>(new ClassInfo("P1"))};
    // The stored 12 differs from the real 40 rows and goes with a window of 5 without the
    // quadratic term. The result can match that window just if the stored length is used, and the
    // call must not overwrite it.
    list[0]->SetAverageLength(12);
    p.settings.SetDefaultClassInfoVector(&list);
    const NCDataVector<float> r = smooth(p);
    EXPECT_EQ(list[0]->GetAverageLength(), 12);
    const std::vector<float> e = expected(5, false);
    for (int i = 1; i <= 40; ++i) EXPECT_NEAR(r[i], e[i], 1e-4) << i;
  }
  {  // with a phase column and no list nothing is stored
    SmoothingProject p(runs);
    smooth(p);
    EXPECT_EQ(p.settings.GetDefaultClassInfoVector(false), nullptr);
  }
}

TEST(SmoothDatasetTest, ATimeVariableIsOnlyFilledAndKeptMonotone) {
  // A time variable gets no window fit: its gaps are filled and a step
  // backwards is raised to the minimum step, the rest stays as it came.
  SmoothingProject p({{"A", "P1", 8, 1}});
  // The variable is in the project but not in a dataset; the smoothing gets its ID and finds the
  // time variable by way of it.
  const unsigned long time = p.AddVariable("$TIMEB", VariableInfo::YIncluded);
  const std::vector<float> values = {0, 1, -99, 3, 2.5f, 5, 6, 7};
  NCDataVector<float> column(8);
  for (int i = 1; i <= 8; ++i) column(i, values[i - 1]);
  std::unique_ptr<NCIntegralVector<int, -99>> starts(p.settings.GetPhaseBeginnings(&p.project.observations, &p.obsIDs));
  int phases = 0;
  std::unique_ptr<NCIntegralVector<int, -99>> obsPhases(p.settings.GetObsPhases(phases, &p.project.observations, p.obsIDs));
  const NCDataVector<float> r = Smooth::SmoothVariableByPhase(column, phases, obsPhases.get(), starts.get(),
                                                              starts.get(), nullptr, &p.project.variables, time,
                                                              nullptr, nullptr);
  // The minimum step is the range 7 - 0 over the 8 rows, divided by 50: 0.0175. Row 5 came as 2.5
  // after 3 and becomes 3.0175, and the gap in row 3 becomes 2, midway between 1 and 3.
  const float m = 7.0f / 8.0f / 50.0f;
  const std::vector<float> expected = {0, 1, 2, 3, 3 + m, 5, 6, 7};
  for (int i = 1; i <= 8; ++i) EXPECT_NEAR(r[i], expected[i - 1], 1e-5) << i;
}

TEST(SmoothDatasetTest, ALaterDatasetFollowsTheDirectionOfTheFirst) {
  const std::vector<batchtest::Run> runs = {{"A", "P1", 8, 1}, {"B", "P1", 8, 1}};
  const std::vector<float> rising = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<float> falling(rising.rbegin(), rising.rend());
  // A smoothed column keeps its leading gaps missing: the direction comes
  // from its first and last known values, not from the -99 before them.
  std::vector<float> fallingAfterAGap = falling;
  fallingAfterAGap[0] = -99;
  for (const auto& [what, reference] :
       {std::pair{"falling", falling}, std::pair{"falling after a leading gap", fallingAfterAGap}}) {
    SCOPED_TRACE(what);
    SmoothingProject p(runs);
    const unsigned long y = p.AddColumn("Maturity", VariableInfo::YIncluded);
    p.AddColumn("Made", VariableInfo::XExcluded);
    DataSetHolder first(p.Make({rising, reference}));
    const unsigned long made = (*first->GetVarIDs())[2];
    // Records "Made" as the smoothed form of y, so that the smoothing of a later dataset finds it
    // and reads its direction from the first dataset. The entry in dataSets below is needed for
    // the same lookup.
    p.settings.IncludeNewVar(made, y, &p.project.variables, true, false, false);
    p.project.dataSets[1] = first.get();

    // The first dataset's smoothed column falls: the second falls too,
    // although its own values rise.
    DataSetHolder second(p.Make({rising, rising}, 2));
    ASSERT_EQ(Smooth::CreateAndInsertSmoothedYs(second.get(), &p.settings, y, nullptr), 2);
    // The first dataset is used just during the call; a higher count would mean that a use was not
    // given back.
    EXPECT_EQ(first->GetUseCount(), 1);
    // Column 3 is the new smoothed one, behind Maturity and Made. The loop compares the eight rows
    // of batch A, whose own values rise from 1 to 8.
    const std::vector<float> smoothed = ColumnValues(*second, 3);
    for (int i = 1; i < 8; ++i) EXPECT_LT(smoothed[i], smoothed[i - 1]) << i;

    // Without the first dataset the smoothing stops.
    p.project.dataSets.clear();
    EXPECT_EQ(Smooth::CreateAndInsertSmoothedYs(second.get(), &p.settings, y, nullptr), 0);
    EXPECT_EQ(second->SizeVariables(), 4);
  }
}

TEST(SmoothDatasetTest, RelativeTimeCountsTheObservationsOfEachPhase) {
  const std::vector<batchtest::Run> runs = {{"A", "P1", 3, 1}, {"A", "P2", 2, 2}, {"B", "P1", 2, 1}, {"B", "P2", 1, 2}};
  SmoothingProject p(runs);
  p.AddColumn("Temp", VariableInfo::XIncluded);
  BatchImportSettings::PhaseList list = {OvPointer<ClassInfo>(new ClassInfo("P1")),
                                         OvPointer<ClassInfo>(new ClassInfo("P2"))};
  p.settings.SetDefaultClassInfoVector(&list);
  // No values are given, so Temp is missing throughout; the relative time depends on the runs
  // alone.
  DataSetHolder dataSet(p.Make({}));
  ASSERT_TRUE(Smooth::CreateAndInsert_DollarTime(dataSet.get(), &p.settings));
  ASSERT_EQ(dataSet->SizeVariables(), 2);
  EXPECT_STREQ(p.Name(*dataSet, 2), "$Time");
  const unsigned long time = (*dataSet->GetVarIDs())[2];
  EXPECT_EQ(p.Info(time)->GetRecipe(), "IndexByPhase(0)");
  // The count starts at 0 again with each phase of each batch: 0, 1, 2 and 0, 1 for batch A, then
  // 0, 1 and 0 for batch B.
  EXPECT_EQ(ColumnValues(*dataSet, 2), (std::vector<float>{0, 1, 2, 0, 1, 0, 1, 0}));
  // No other included Y: it is the Y of every phase.
  EXPECT_EQ(p.Info(time)->GetVariableBlock(), VariableInfo::YIncluded);
  for (const auto& phase : list) EXPECT_EQ(phase->GetYVariableID(), time);

  // A second call reuses the column.
  p.project.variables[time]->SetRecipe("");
  ASSERT_TRUE(Smooth::CreateAndInsert_DollarTime(dataSet.get(), &p.settings));
  EXPECT_EQ(dataSet->SizeVariables(), 2);
  EXPECT_EQ(p.Info(time)->GetRecipe(), "");

  // A refused column is a failure and changes nothing else.
  datasettest::DataSetListener veto(true);
  SmoothingProject q(runs);
  DataSetHolder other(q.Make({}));
  EXPECT_FALSE(Smooth::CreateAndInsert_DollarTime(other.get(), &q.settings));
  EXPECT_EQ(other->SizeVariables(), 0);
}

TEST(SmoothDatasetTest, RelativeTimeCoversThePhasesWithoutIncludedY) {
  struct Case {
    const char* name;
    bool otherY;
    std::set<int> otherClasses;  // classes of another included Y
    bool included;
    std::set<int> classes;
  };
  // An empty class set means every phase. The time variable gets the phases left over from 1 to 3:
  // with {1} taken it gets {2, 3}, and with {1, 2, 3} taken none are left and it is excluded. {5}
  // touches no phase of the project, so time covers them all, written as the empty set again.
  const std::vector<Case> cases = {
      {"no other included Y", false, {}, true, {}},
      {"another Y covers every phase", true, {}, false, {}},
      {"another Y covers phase 1", true, {1}, true, {2, 3}},
      {"another Y covers phase 1 to 3", true, {1, 2, 3}, false, {}},
      {"another Y covers no phase of the project", true, {5}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmoothingProject p({{"A", "P1", 2, 1}, {"A", "P2", 2, 2}, {"A", "P3", 2, 3}});
    p.project.classNames = {"P1", "P2", "P3"};
    if (c.otherY) {
      const unsigned long other = p.AddColumn("Other", VariableInfo::YIncluded);
      p.project.variables[other]->SetClasses(c.otherClasses);
    }
    DataSetHolder dataSet(p.Make({}));
    ASSERT_TRUE(Smooth::CreateAndInsert_DollarTime(dataSet.get(), &p.settings));
    // The time column is the last one, at position 1 or 2 depending on whether "Other" was added.
    const VariableInfo* time = p.Info((*dataSet->GetVarIDs())[dataSet->SizeVariables()]);
    // It stays a Y variable even where it is excluded; the cases change its inclusion and its
    // classes, not its kind.
    EXPECT_TRUE(time->IsY());
    EXPECT_EQ(time->IsIncluded(), c.included);
    EXPECT_EQ(time->GetClasses(), c.classes);
  }
}

}  // namespace
