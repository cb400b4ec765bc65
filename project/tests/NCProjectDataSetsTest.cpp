// The datasets of a project: creating them from imported parts (names,
// identifiers, classes, local centring), numbering, temporary datasets,
// deleting, saving and reading them back, and collecting unused
// descriptions.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/centring/AVGLocalCenteringInfo.h"
#include "dataset/centring/LocalCenteringInfo.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/dataset/NCDataSetInfo.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/testing/UserCommScope.h"
#include "model/info/ModelInfo.h"
#include "project/centring/ImportLocalCentering.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/Exception.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using projecttest::Column;
using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::OpenedProject;
using projecttest::Parts;
using projecttest::ProjectHold;
using projecttest::ProjectListener;
using projecttest::SimpleParts;

// Gives each test a newly created project over an in-memory stream source. The tests act through
// the project's methods and then look into the source's stream map, so they can tell what was
// stored from what is only held in memory.
class ProjectDataSetTest : public ::testing::Test {
protected:
  void SetUp() override {
    project = CreatedProject(source);
    ASSERT_NE(project.Get(), nullptr);
  }

  // Creates a dataset from parts and keeps it loaded; its number, or -1.
  int Create(std::unique_ptr<DatasetComponents> parts, bool temporary = false) {
    // The parts are lent, not given: the unique_ptr still owns them after the call and frees them
    // when Create returns, whether or not a dataset came out of it.
    DataSetHold dataSet(project->CreateDataset(parts.get(), temporary));
    if (dataSet.Get() == nullptr) return -1;
    return dataSet->GetNumber();
  }

  // Rows and columns count from 1. A dataset that cannot be loaded gives an empty vector, so the
  // caller's comparison fails instead of a null pointer being followed.
  std::vector<float> ColumnValues(int number, int column) {
    DataSetHold dataSet(project->GetDataSet(number));
    std::vector<float> values;
    if (dataSet.Get() == nullptr) return values;
    const NCDataMatrix<float> data = dataSet->GetDataMatrix(-1);
    for (int r = 1; r <= data.SizeRows(); ++r) values.push_back(data[r][column]);
    return values;
  }

  // Reads identifier column 1, the observation's own name; the batch tests put batch and phase in
  // columns 2 and 3.
  std::vector<std::string> ObservationNames(int number) {
    DataSetHold dataSet(project->GetDataSet(number));
    std::vector<std::string> names;
    if (dataSet.Get() == nullptr) return names;
    for (int r = 1; r <= dataSet->SizeObservations(); ++r) names.push_back(dataSet->GetObservationID(r, 1));
    return names;
  }

  // Must stay declared before the project. Members are destroyed in reverse order, so the project
  // goes first and its source outlives it.
  MemoryStreamSource source;
  ProjectHold project;
};

TEST_F(ProjectDataSetTest, NamesAndObservationIDsAreMadeUnique) {
  ProjectListener listener(NCProject::DataSetAdded);
  // The same parts three times over. Dataset names get a bare counter (Data, Data1, Data2), while
  // observation names get one after an underscore (A1, A1_1, A1_2).
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Create(SimpleParts("Data", {"X"}, {"A1", "B2"})), k + 1);
  EXPECT_EQ(project->GetDataSetNames(), (std::vector<CString>{CString("Data"), CString("Data1"), CString("Data2")}));
  EXPECT_EQ(project->GetDataSetName(2), CString("Data1"));
  // Three datasets exist, so asking for a fourth name must throw rather than return an empty name.
  EXPECT_THROW(project->GetDataSetName(4), InvalidArgument);
  EXPECT_EQ(ObservationNames(1), (std::vector<std::string>{"A1", "B2"}));
  EXPECT_EQ(ObservationNames(2), (std::vector<std::string>{"A1_1", "B2_1"}));
  EXPECT_EQ(ObservationNames(3), (std::vector<std::string>{"A1_2", "B2_2"}));
  EXPECT_EQ(listener.messages.size(), 3u);
  EXPECT_EQ(project->GetNumDataSets(), 3);
  // Every dataset was saved with its summary as it was created.
  for (const char* stream : {"ncdataset1", "ncdsinfo1", "ncdataset3", "ncdsinfo3"})
    EXPECT_TRUE(source.StreamExists(stream)) << stream;
  std::unique_ptr<NCDataSetInfo> info(project->GetDataSetInfo(3));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->name, CString("Data2"));
  EXPECT_EQ(info->observations, 2);
}

// The log comes with the parts, so the dataset is stored once, log and all,
// and nothing is left for the next save to write again.
TEST_F(ProjectDataSetTest, ImportLogIsStoredWithTheNewDataset) {
  // Both passes create a dataset in the same project, so the second one gets another number. That
  // is why the number is read back below and not assumed.
  for (const char* log : {"", "[today]\n\nThis dataset was made from data.csv"}) {
    SCOPED_TRACE(log);
    std::unique_ptr<DatasetComponents> parts = SimpleParts("Data", {"X"}, {"A1", "B2"});
    parts->importLog = log;
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    // Must be checked before anything else saves: a clean dataset at this point shows that the log
    // went out with the creating write.
    EXPECT_FALSE(dataSet->IsDirty());
    const int number = dataSet->GetNumber();
    const std::string stored = source.Streams()["ncdataset" + std::to_string(number)];
    // Searching for an empty text succeeds in any string, so the search says something only when
    // there is a log.
    if (*log) {
      EXPECT_NE(stored.find(log), std::string::npos);
    }
    EXPECT_EQ(dataSet->GetImportLog(), CString(log));
  }
}

TEST_F(ProjectDataSetTest, QualitativeColumnTakesTheProjectsSettings) {
  // This first dataset settles the project's numbering of the settings: high is 1, medium is 2,
  // LOW is 3.
  ASSERT_EQ(Create(Parts("Data", {{"Level", {"high", "medium", "LOW"}}}, {{"o1"}}, {{2.0f}})), 1);
  // An imported text that is no setting arrives as the largest float; it
  // has no setting in the project either.
  ASSERT_EQ(Create(Parts("More", {{"Level", {"low", "High"}}}, {{"p1"}, {"p2"}, {"p3"}, {"p4"}, {"p5"}},
                         {{1.0f}, {2.0f}, {3.0f}, {NCNotAValue}, {-NCNotAValue}})),
            2);
  // The import numbered its own settings low = 1 and High = 2. Matched without regard to case, 1
  // becomes the project's 3 and 2 becomes its 1. The import has no third setting, so 3 becomes
  // -99, as do the largest float and its negative.
  EXPECT_EQ(ColumnValues(2, 1), (std::vector<float>{3.0f, 1.0f, -99.0f, -99.0f, -99.0f}));
  // Level and the list's own constant variable.
  EXPECT_EQ(project->GetVariables()->GetNumberOfVarObs(), 2u);
}

TEST_F(ProjectDataSetTest, VariableOfAnotherKindAbortsTheDataset) {
  ASSERT_EQ(Create(Parts("Data", {{"Temp", {}}, {"pH", {"acid", "base"}}}, {{"o1"}}, {{1.0f, 1.0f}})), 1);
  // Saving first gives a stored variable list to compare with, byte for byte, after the failed
  // creation.
  ASSERT_TRUE(project->Save());
  const std::string storedVariables = source.Streams()["ncvariables"];
  const unsigned long variablesBefore = project->GetVariables()->GetNumberOfVarObs();
  // The raw pointer is kept to read the recorded messages while the scope is in force; the test
  // does not delete the object itself.
  auto* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);
  // Flow is new and comes before the clashing pH. The unchanged variable count below therefore
  // also proves that Flow did not stay behind when pH stopped the creation.
  EXPECT_EQ(Create(Parts("Data", {{"Flow", {}}, {"pH", {}}}, {{"o2"}}, {{1.0f, 7.0f}})), -1);
  ASSERT_FALSE(user->GetEntries().empty());
  EXPECT_EQ(user->GetEntries()[0].text,
            CString("There already exists a variable named\n'pH'\nin this project that is of a different "
                    "type.\nDataset creation was aborted."));
  EXPECT_EQ(user->GetEntries()[0].caption, CString("Creating dataset"));
  EXPECT_EQ(project->GetVariables()->GetNumberOfVarObs(), variablesBefore);
  EXPECT_EQ(project->GetDataSetNames(), (std::vector<CString>{CString("Data")}));
  EXPECT_FALSE(source.StreamExists("ncdataset2"));
  // A second save must write the same variable list, so no trace of the aborted dataset may linger
  // in memory and reach the stream later.
  ASSERT_TRUE(project->Save());
  EXPECT_EQ(source.Streams()["ncvariables"], storedVariables);
}

TEST_F(ProjectDataSetTest, NumbersCountStoredAndTemporaryDatasets) {
  ASSERT_EQ(Create(SimpleParts("Data", {"X"}, {"a"})), 1);
  ASSERT_EQ(Create(SimpleParts("Data", {"X"}, {"b"})), 2);
  // Copying a stored dataset to number 5 leaves a gap at 3 and 4. The next number must be one past
  // the highest, 6, and not the first gap.
  source.Streams()["ncdataset5"] = source.Streams()["ncdataset2"];
  // Remembered because a temporary dataset adds descriptions that are not to be stored; creating
  // one must leave both dirty flags as they are.
  const bool variablesChanged = project->GetVariables()->IsDirty();
  const bool observationsChanged = project->GetObservations()->IsDirty();
  // The unnamed parts live until the end of this whole statement, so the pointer from get() is
  // valid throughout the CreateDataset call.
  DataSetHold temporary(project->CreateDataset(SimpleParts("Scratch", {"X"}, {"c"}).get(), true));
  ASSERT_NE(temporary.Get(), nullptr);
  EXPECT_EQ(temporary->GetNumber(), 6);
  EXPECT_TRUE(temporary->IsTemporary());
  EXPECT_EQ(project->GetVariables()->IsDirty(), variablesChanged);
  EXPECT_EQ(project->GetObservations()->IsDirty(), observationsChanged);
  // The argument is a position, not a number. The datasets are 1, 2, 5 and 6, so position 3 gives
  // 5, position 4 gives the temporary 6, and position 5 is past the end. Without temporaries the
  // list already ends at position 3.
  EXPECT_EQ(project->GetDataSetNumber(3), 5);
  EXPECT_EQ(project->GetDataSetNumber(4), 6);
  EXPECT_EQ(project->GetDataSetNumber(5), -1);
  EXPECT_EQ(project->GetDataSetNumberNoTemps(4), -1);
  // Number 6 has no stream, yet it is taken by the temporary dataset, so the free name is one
  // beyond it.
  EXPECT_EQ(project->GetFirstFreeDataSetStreamName(), CString("ncdataset7"));
  // A temporary dataset is never written.
  EXPECT_TRUE(project->SaveDataSet(temporary.Get()));
  EXPECT_FALSE(source.StreamExists("ncdataset6"));
  std::unique_ptr<NCDataSetInfo> info(project->GetDataSetInfo(6));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->name, CString("Scratch"));

  project->DeleteAllTemporaryDataSets();
  EXPECT_EQ(project->GetDataSetNumber(4), -1);
  // The hold keeps the object alive after the project has dropped it, which makes it possible to
  // see that its link to the project was cleared.
  EXPECT_EQ(temporary->GetProject(), nullptr);
}

TEST_F(ProjectDataSetTest, FirstFreeNameLooksBeyondTemporaryDatasets) {
  // These entries go straight into the stream map. Their names alone occupy the numbers, so the
  // temporary dataset becomes 5, after the highest, and does not fill the gap at 2.
  for (const char* stream : {"ncdataset1", "ncdataset3", "ncdataset4"}) source.Streams()[stream] = "";
  DataSetHold temporary(project->CreateDataset(SimpleParts("Scratch", {"X"}, {"c"}).get(), true));
  ASSERT_NE(temporary.Get(), nullptr);
  EXPECT_EQ(temporary->GetNumber(), 5);
  // Now the highest stored number is 3, and counting streams alone would offer 4. The temporary
  // dataset still holds 5, so the answer has to be 6.
  source.Streams().erase("ncdataset4");
  EXPECT_EQ(project->GetFirstFreeDataSetStreamName(), CString("ncdataset6"));
}

TEST_F(ProjectDataSetTest, ModelsWithoutDatasetKeepNumberOneFree) {
  {
    // Builds the stream of a model numbered 1 by hand, since the project has no dataset from which
    // a model could be made.
    ModelInfo info;
    info.modelNumber = 1;
    info.modelType = 1;
    std::ostringstream bytes(std::ios::binary);
    bytes << info;
    source.Streams()["ncmodelinfo1"] = bytes.str();
  }
  // The old project is let go first. In the next line alone, the new project would be opened on
  // the same source before the assignment released the old one.
  project = ProjectHold();
  project = OpenedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  ASSERT_EQ(project->GetNumModels(), 1);
  // With a model present and no datasets, number 1 is passed over. The name list keeps a place for
  // it, so an empty name stands before Later.
  EXPECT_EQ(Create(SimpleParts("Later", {"X"}, {"a"})), 2);
  EXPECT_EQ(project->GetDataSetNames(), (std::vector<CString>{CString(), CString("Later")}));
}

// Batch parts: observation column 2 names the batch, 3 the phase.
std::unique_ptr<DatasetComponents> BatchParts(const char* name, const std::vector<Column>& columns,
                                              const std::vector<std::vector<const char*>>& rows,
                                              const std::vector<const char*>& phases) {
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  int k = 0;
  for (const auto& row : rows) {
    // Each row gets three identifiers: a running name such as Run1, then its batch, then its
    // phase. The batch and phase settings below must match this order.
    ids.push_back({CString((std::string(name) + std::to_string(++k)).c_str()), CString(row[0]), CString(row[1])});
    // Every value in row k is k. Tests that depend on the values overwrite them afterwards.
    values.emplace_back(columns.size(), static_cast<float>(k));
  }
  auto parts = Parts(name, columns, ids, values);
  parts->batchImportSettings = new BatchImportSettings();
  parts->batchImportSettings->SetBatchID(2);
  parts->batchImportSettings->SetPhaseID(3);
  // The order of this list matters: in a new project it decides the class numbers, the first phase
  // becoming class 1.
  parts->phases = new DatasetComponents::PhaseList;
  for (const char* phase : phases) parts->phases->emplace_back(new ClassInfo(phase));
  return parts;
}

TEST_F(ProjectDataSetTest, BatchDatasetsSetUpClassesBatchesAndYPhases) {
  auto parts = BatchParts("Run", {{"Temp", {}}, {"Y1", {}}, {"Y2", {}}, {"Y3", {}}},
                          {{"B1", "Fill"}, {"B1", "Heat"}, {"B1", "Cool"}, {"B2", "Fill"}, {"B2", "Heat"}},
                          {"Fill", "Heat", "Cool"});
  // The unique identifiers have to be collected now, because the parts are moved away on creation.
  // Index 0 is Temp and 1 to 3 are Y1 to Y3.
  std::vector<unsigned long> ids;
  for (VariableInfo* variable : *parts->variables) ids.push_back(variable->GetUniqueID());
  // All three Y variables start as included. Y1 is then taken out of the first and third phase,
  // Fill and Cool, which leaves it Heat alone.
  for (int i = 1; i <= 3; ++i) (*parts->variables)[i]->SetVariableBlock(VariableInfo::YIncluded);
  (*parts->phases)[0]->SetIncluded(ids[1], false);
  (*parts->phases)[2]->SetIncluded(ids[1], false);
  ASSERT_EQ(Create(std::move(parts)), 1);
  EXPECT_TRUE(project->IsBatchProject());
  EXPECT_TRUE(project->HasPhases());
  EXPECT_EQ(project->GetClassNames(), (std::vector<CString>{CString("Fill"), CString("Heat"), CString("Cool")}));
  EXPECT_EQ(project->GetNumberOfPhases(), 3);
  EXPECT_EQ(project->GetClassPhaseNumber(CString("Cool")), 3);
  EXPECT_EQ(project->GetBatchNames().size(), 2u);
  std::set<CString> batchNames;
  // Only the names are compared, as a set, so the test does not depend on the keys or the order
  // the project gives its batches.
  for (const auto& entry : project->GetBatchNames()) batchNames.insert(entry.second);
  EXPECT_EQ(batchNames, (std::set<CString>{CString("B1"), CString("B2")}));

  // A reference to the project's own list, not a copy, so the check after the second dataset sees
  // any change that dataset made.
  const NCVariables& variables = *project->GetVariables();
  // Each phase ends up with one Y. Y1 has Heat, class 2; Y2 takes what is left, Fill and Cool,
  // classes 1 and 3; for Y3 no phase remains, so it is excluded.
  EXPECT_EQ(variables[ids[1]]->GetClasses(), (std::set<int>{2}));
  EXPECT_EQ(variables[ids[2]]->GetClasses(), (std::set<int>{1, 3}));
  EXPECT_FALSE(variables[ids[3]]->IsIncluded());

  DataSetHold primary(project->GetDataSet(1));
  ASSERT_NE(primary.Get(), nullptr);
  const NCObservations& observations = *project->GetObservations();
  // The class of each row follows its phase, not its batch: Fill, Heat, Cool, Fill, Heat give 1,
  // 2, 3, 1, 2.
  const int expectedClass[] = {1, 2, 3, 1, 2};
  for (int r = 1; r <= 5; ++r)
    EXPECT_EQ(observations[(*primary->GetObservationIDs())[r]]->GetDefaultClass(), expectedClass[r - 1]);

  // Heat is listed first here but keeps its class number 2 from the first dataset. Dry is the one
  // new phase and is appended as class 4, and B3 becomes the third batch.
  ASSERT_EQ(Create(BatchParts("Late", {{"Temp", {}}}, {{"B3", "Heat"}, {"B3", "Dry"}}, {"Heat", "Dry"})), 2);
  EXPECT_EQ(project->GetClassNames(),
            (std::vector<CString>{CString("Fill"), CString("Heat"), CString("Cool"), CString("Dry")}));
  EXPECT_EQ(variables[ids[1]]->GetClasses(), (std::set<int>{2}));
  EXPECT_EQ(project->GetBatchNames().size(), 3u);

  // The classes and batches are kept in the project's stream.
  ASSERT_TRUE(project->Save());
  // Opened while the first project is still held, so that the two can be compared directly.
  ProjectHold reopened = OpenedProject(source);
  ASSERT_NE(reopened.Get(), nullptr);
  EXPECT_EQ(reopened->GetClassNames(), project->GetClassNames());
  EXPECT_EQ(reopened->GetBatchNames(), project->GetBatchNames());
  EXPECT_EQ(reopened->GetBatchImportSettings()->GetPhaseID(), 3);
}

TEST_F(ProjectDataSetTest, PhasesOfPlainAndOfUnphasedBatchProjects) {
  ASSERT_EQ(Create(SimpleParts("Data", {"X"}, {"A1", "B2"})), 1);
  EXPECT_FALSE(project->IsBatchProject());
  // A project without batches answers -1, which differs from the 1 of a batch project that has no
  // phases.
  EXPECT_EQ(project->GetNumberOfPhases(), -1);
}

TEST_F(ProjectDataSetTest, ABatchProjectWithoutPhaseNamesHasOnePhase) {
  auto parts = BatchParts("Run", {{"Temp", {}}}, {{"B1", ""}, {"B2", ""}}, {});
  // Phase identifier 0 says that no identifier column names the phase, although BatchParts still
  // fills a third column.
  parts->batchImportSettings->SetPhaseID(0);
  ASSERT_EQ(Create(std::move(parts)), 1);
  ASSERT_TRUE(project->IsBatchProject());
  EXPECT_TRUE(project->GetClassNames().empty());
  EXPECT_EQ(project->GetNumberOfPhases(), 1);
  // Class 0 is shown as a dash. A class number without a name is shown as the number itself, so
  // callers get a printable text in both cases.
  EXPECT_EQ(project->GetClassPhaseName(0), CString("-"));
  EXPECT_EQ(project->GetClassPhaseName(2), CString("2"));
}

TEST_F(ProjectDataSetTest, LocalCentringIsSubtractedAndItsAveragesServeLaterBatches) {
  auto primary = BatchParts("Run", {{"Temp", {}}}, {{"B1", "Fill"}, {"B2", "Fill"}, {"B2", "Heat"}}, {"Fill", "Heat"});
  const float primaryValues[] = {11.0f, 17.0f, 60.0f};
  // Replaces the row numbers that BatchParts filled in with values that lie near the centres added
  // below.
  for (int r = 1; r <= 3; ++r) (*primary->data)(r, 1, primaryValues[r - 1]);
  primary->localCentering = new LocalCenteringInfo(-1, true);
  primary->localCentering->AddData("B1", "Fill", "Temp", 10.0f);
  primary->localCentering->AddData("B2", "Fill", "Temp", 14.0f);
  primary->localCentering->AddData("B2", "Heat", "Temp", 50.0f);
  ASSERT_EQ(Create(std::move(primary)), 1);
  // Each value less the centre of its batch, phase and variable.
  EXPECT_EQ(ColumnValues(1, 1), (std::vector<float>{1.0f, 3.0f, 10.0f}));
  ASSERT_TRUE(source.StreamExists("ncLocalCenteringInfo1"));

  // Batch B3 is not in the table: the averages of its phases serve it.
  auto secondary = BatchParts("Late", {{"Temp", {}}}, {{"B3", "Fill"}, {"B3", "Heat"}}, {"Fill", "Heat"});
  (*secondary->data)(1, 1, 20.0f);
  (*secondary->data)(2, 1, 49.0f);
  ASSERT_EQ(Create(std::move(secondary)), 2);
  // Fill was centred at 10 for B1 and 14 for B2, so its average is 12 and 20 becomes 8. Heat has
  // the single centre 50, so 49 becomes -1.
  EXPECT_EQ(ColumnValues(2, 1), (std::vector<float>{20.0f - 12.0f, 49.0f - 50.0f}));
}

// A project file that takes every stream but the local-centring averages,
// as a disk that fills up just before the last stream of a new dataset.
class CentringAveragesRefusingSource : public MemoryStreamSource {
public:
  std::ostream* GetOStream(const char* name) const override {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test and covers the averages of any dataset number. A null stream tells the caller that it
    // cannot be written.
    if (std::string(name).rfind("ncLocalCenteringInfo", 0) == 0) return nullptr;
    return MemoryStreamSource::GetOStream(name);
  }
};

// Stands outside the fixture, whose project is always built on a plain memory source; this one
// needs the refusing source from the start.
TEST(ProjectDataSetCentring, AveragesThatCannotBeStoredAreReported) {
  // Declared before the project for the same reason as in the fixture: it must be destroyed after
  // it.
  CentringAveragesRefusingSource refusing;
  ProjectHold project = CreatedProject(refusing);
  ASSERT_NE(project.Get(), nullptr);
  auto primary = BatchParts("Run", {{"Temp", {}}}, {{"B1", "Fill"}, {"B2", "Fill"}}, {"Fill"});
  (*primary->data)(1, 1, 11.0f);
  (*primary->data)(2, 1, 17.0f);
  primary->localCentering = new LocalCenteringInfo(-1, true);
  primary->localCentering->AddData("B1", "Fill", "Temp", 10.0f);
  primary->localCentering->AddData("B2", "Fill", "Temp", 14.0f);
  auto* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);
  DataSetHold dataSet(project->CreateDataset(primary.get(), false));
  // The centred dataset stands; only the averages are missing, and the user is told.
  ASSERT_NE(dataSet.Get(), nullptr);
  EXPECT_EQ(dataSet->GetNumber(), 1);
  EXPECT_FALSE(refusing.StreamExists("ncLocalCenteringInfo1"));
  // Exactly one message: the dataset itself was stored, so no second complaint about saving it may
  // appear.
  ASSERT_EQ(user->GetEntries().size(), 1u);
  EXPECT_EQ(user->GetEntries()[0].text, CString("The local centering info could not be saved."));
  EXPECT_EQ(user->GetEntries()[0].caption, CString("Creating dataset"));
}

TEST_F(ProjectDataSetTest, FailedCentringCreatesNoDataset) {
  // An ordinary dataset comes first, so that the checks at the end can show it untouched and
  // number 2 still unused.
  ASSERT_EQ(Create(SimpleParts("Data", {"Temp"}, {"a"})), 1);
  auto parts = BatchParts("Run", {{"Temp", {}}}, {{"B1", "Fill"}}, {"Fill"});
  parts->localCentering = new LocalCenteringInfo(-1, true);
  parts->localCentering->AddData("B1", "Fill", "Temp", 10.0f);
  // Values that do not match their observations cannot be centred.
  delete parts->data;
  // Three rows of values against a single observation. The old matrix is deleted first because the
  // pointer is overwritten here and would otherwise be lost.
  parts->data = new NCDataMatrix<float>(3, 1, 5.0f);
  auto* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);
  EXPECT_EQ(Create(std::move(parts)), -1);
  EXPECT_EQ(user->GetEntries().size(), 1u);
  EXPECT_EQ(project->GetDataSetNames(), (std::vector<CString>{CString("Data")}));
  EXPECT_FALSE(source.StreamExists("ncdataset2"));
  EXPECT_EQ(project->GetNumDataSets(), 1);
}

TEST_F(ProjectDataSetTest, FailedSaveCreatesNoDataset) {
  ASSERT_EQ(Create(SimpleParts("Data", {"Temp"}, {"a"})), 1);
  // Switched on after the first dataset is stored, so that only the second one meets the failure.
  source.SetReadOnly(true);
  auto* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);
  EXPECT_EQ(Create(SimpleParts("More", {"Temp"}, {"b"})), -1);
  ASSERT_EQ(user->GetEntries().size(), 1u);
  EXPECT_EQ(user->GetEntries()[0].text, CString("Could not save the new dataset."));
  EXPECT_EQ(project->GetDataSetNames(), (std::vector<CString>{CString("Data")}));
  // The list in memory must agree with the source: a dataset that could not be written may not
  // keep its place or its number.
  EXPECT_EQ(project->GetDataSetNumber(2), -1);
}

TEST_F(ProjectDataSetTest, DeletedDatasetLeavesTheOthersAsTheyWere) {
  ASSERT_EQ(Create(SimpleParts("First", {"X", "Y"}, {"a", "b"})), 1);
  ASSERT_EQ(Create(SimpleParts("Second", {"X", "Y"}, {"c", "d", "e"})), 2);
  ASSERT_EQ(Create(SimpleParts("Third", {"X"}, {"f"})), 3);
  // Taken before any deletion; after two deletions, a save and a reopening, this dataset must
  // still have the same bytes.
  const std::string secondBytes = source.Streams()["ncdataset2"];
  const unsigned long observationsBefore = project->GetObservations()->GetNumberOfVarObs();

  // A listener may refuse.
  {
    // The inner block limits the refusing listener's life, so the same deletion can go through
    // once the block has ended.
    ProjectListener refusing(NCProject::DataSetAboutToBeDeleted);
    refusing.refuse = true;
    project->DeleteDataSet(3, false);
    EXPECT_EQ(refusing.values, (std::vector<std::int32_t>{3}));
    EXPECT_TRUE(source.StreamExists("ncdataset3"));
  }
  const bool observationsChanged = project->GetObservations()->IsDirty();
  // With false, the observation used by this dataset alone goes too, so the count drops by one.
  // The list's dirty flag must stay as it was.
  project->DeleteDataSet(3, false);
  EXPECT_FALSE(source.StreamExists("ncdataset3"));
  EXPECT_FALSE(source.StreamExists("ncdsinfo3"));
  EXPECT_EQ(project->GetDataSetNames(), (std::vector<CString>{CString("First"), CString("Second")}));
  EXPECT_EQ(project->GetObservations()->GetNumberOfVarObs(), observationsBefore - 1);
  EXPECT_EQ(project->GetObservations()->IsDirty(), observationsChanged);
  // With true, the observations stay: a and b belonged to this dataset, yet the count does not
  // fall again.
  project->DeleteDataSet(1, true);
  // Deleting the last dataset shortened the list, but deleting number 1 leaves an empty name in
  // its place, and Second keeps number 2.
  EXPECT_EQ(project->GetDataSetNames(), (std::vector<CString>{CString(), CString("Second")}));
  EXPECT_EQ(project->GetObservations()->GetNumberOfVarObs(), observationsBefore - 1);
  EXPECT_EQ(project->GetNumDataSets(), 1);
  ASSERT_TRUE(project->Save());
  project = ProjectHold();

  ProjectHold reopened = OpenedProject(source);
  ASSERT_NE(reopened.Get(), nullptr);
  EXPECT_EQ(reopened->GetDataSetNames(), (std::vector<CString>{CString(), CString("Second")}));
  // Position 1 now holds dataset number 2, since positions skip the missing number while the name
  // list does not.
  EXPECT_EQ(reopened->GetDataSetNumber(1), 2);
  EXPECT_EQ(source.Streams()["ncdataset2"], secondBytes);
  DataSetHold second(reopened->GetDataSet(2));
  ASSERT_NE(second.Get(), nullptr);
  EXPECT_EQ(second->SizeObservations(), 3);
  EXPECT_STREQ(second->GetObservationID(3, 1), "e");
  EXPECT_EQ(reopened->GetDataSet(1), nullptr);
}

TEST_F(ProjectDataSetTest, DamagedDatasetStaysOnDisk) {
  ASSERT_EQ(Create(SimpleParts("First", {"X"}, {"a"})), 1);
  ASSERT_EQ(Create(SimpleParts("Second", {"X"}, {"b", "c"})), 2);
  // A reference into the stream map, so the resize cuts the stored dataset itself. The copy taken
  // afterwards is what the later comparison needs.
  std::string& bytes = source.Streams()["ncdataset2"];
  bytes.resize(bytes.size() / 2);
  const std::string damaged = bytes;
  project = ProjectHold();

  ProjectHold reopened = OpenedProject(source);
  ASSERT_NE(reopened.Get(), nullptr);
  EXPECT_EQ(reopened->GetDataSet(2), nullptr);
  // The unreadable dataset is still listed by name. Dropping it from the list would hide from the
  // user that it exists.
  EXPECT_EQ(reopened->GetDataSetNames(), (std::vector<CString>{CString("First"), CString("Second")}));
  ASSERT_TRUE(reopened->Save());
  // Saving the project must not overwrite or remove a stream that it failed to read, as the bytes
  // may still be of use.
  EXPECT_EQ(source.Streams()["ncdataset2"], damaged);
  DataSetHold first(reopened->GetDataSet(1));
  EXPECT_NE(first.Get(), nullptr);
}

TEST_F(ProjectDataSetTest, LoadedDatasetIsSharedAndKeptByTheCacheAndTheLock) {
  ASSERT_EQ(Create(SimpleParts("First", {"X"}, {"a"})), 1);
  ASSERT_EQ(Create(SimpleParts("Second", {"X"}, {"b"})), 2);
  project = ProjectHold();
  project = OpenedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  // Raw pointers are used here so that the test can count the uses itself. Every successful
  // GetDataSet adds one use, which the caller must give back with DecrementUseCount.
  NCDataSet* once = project->GetDataSet(2);
  NCDataSet* twice = project->GetDataSet(2);
  ASSERT_NE(once, nullptr);
  EXPECT_EQ(once, twice);
  EXPECT_EQ(once->GetUseCount(), 2);
  twice->DecrementUseCount();
  {
    ModelAndDatsetMemoryLock lock(*project);
    // Asking for a dataset that does not exist must give null under the lock as well, and must not
    // disturb the next request.
    EXPECT_EQ(project->GetDataSet(7), nullptr);
    NCDataSet* locked = project->GetDataSet(2);
    // Three uses: the one still held through once, the one just returned, and one that the lock
    // keeps until it ends.
    EXPECT_EQ(locked->GetUseCount(), 3);
    locked->DecrementUseCount();
  }
  EXPECT_EQ(once->GetUseCount(), 1);
  once->DecrementUseCount();

  // The primary dataset stays loaded while the cache state is on.
  NCDataSet* primary = project->GetDataSet(1);
  ASSERT_NE(primary, nullptr);
  // One use belongs to the caller and one to the project. For dataset 2 above, two requests gave
  // just two uses, so the project added none of its own.
  EXPECT_EQ(primary->GetUseCount(), 2);
  primary->DecrementUseCount();
}

TEST_F(ProjectDataSetTest, ClosedProjectLeavesNoDatasetPointingToIt) {
  DataSetHold kept(project->CreateDataset(SimpleParts("First", {"X"}, {"a"}).get(), false));
  ASSERT_NE(kept.Get(), nullptr);
  DataSetHold temporary(project->CreateDataset(SimpleParts("Scratch", {"X"}, {"b"}).get(), true));
  ASSERT_NE(temporary.Get(), nullptr);
  ASSERT_TRUE(project->Save());
  // Leaves an unsaved change in the project, so that it is closed while dirty and not merely just
  // after a save.
  project->AddSecondaryObservationID("Lot");
  EXPECT_TRUE(project->IsDirty());
  project = ProjectHold();
  // Both datasets outlive the project through their holds. Their project pointers must be null by
  // then, or later calls would follow a pointer to a destroyed project.
  EXPECT_EQ(kept->GetProject(), nullptr);
  EXPECT_EQ(temporary->GetProject(), nullptr);
}

TEST_F(ProjectDataSetTest, TransposedPrimaryDatasetSwapsVariablesAndObservations) {
  auto parts = SimpleParts("Data", {"X", "Y"}, {"a", "b", "c"});
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c) (*parts->data)(r, c, static_cast<float>(10 * r + c));
  ASSERT_EQ(Create(std::move(parts)), 1);
  // A second dataset with the same variables. It no longer fits once variables and observations
  // have changed places, and transposing removes it.
  ASSERT_EQ(Create(SimpleParts("More", {"X", "Y"}, {"d"})), 2);
  ProjectListener listener(NCProject::PrimaryDataSetTransposed);
  project->TransposePrimaryDataSet();
  EXPECT_EQ(listener.messages.size(), 1u);
  EXPECT_EQ(project->GetDataSetNumber(2), -1);
  DataSetHold primary(project->GetDataSet(1));
  ASSERT_NE(primary.Get(), nullptr);
  ASSERT_EQ(primary->SizeVariables(-1), 3);
  ASSERT_EQ(primary->SizeObservations(), 2);
  EXPECT_STREQ(primary->GetObservationID(2, 1), "Y");
  EXPECT_STREQ(primary->GetVariableID(3, 1), "c");
  const NCDataMatrix<float> values = primary->GetDataMatrix(-1);
  // The value at row r, column c was at row c, column r before, where it was set to 10 * c + r.
  // For example, row 2, column 3 holds 32, formerly observation c of variable Y.
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(values[r][c], static_cast<float>(10 * c + r)) << r << "," << c;
  // X and Y are the observations now; a to d, including the one from the removed dataset, are gone
  // from the list.
  EXPECT_EQ(project->GetObservations()->GetNumberOfVarObs(), 2u);
  primary = DataSetHold();
  ASSERT_TRUE(project->Save());

  ProjectHold reopened = OpenedProject(source);
  ASSERT_NE(reopened.Get(), nullptr);
  DataSetHold stored(reopened->GetDataSet(1));
  ASSERT_NE(stored.Get(), nullptr);
  EXPECT_EQ(stored->SizeVariables(-1), 3);
  EXPECT_STREQ(stored->GetVariableID(1, 1), "a");
}

TEST_F(ProjectDataSetTest, UnusedDescriptionsAreCollected) {
  ASSERT_EQ(Create(SimpleParts("First", {"X", "Y"}, {"a", "b"})), 1);
  // The temporary dataset has no stream, so its descriptions survive only if the collection also
  // looks at datasets held in memory.
  DataSetHold temporary(project->CreateDataset(SimpleParts("Scratch", {"Z"}, {"t"}).get(), true));
  ASSERT_NE(temporary.Get(), nullptr);
  // A few spare descriptions are not worth collecting.
  NCObservations& observations = *project->GetObservations();
  // These observations belong to no dataset, which is what makes them unused.
  for (int k = 0; k < 10; ++k) observations.Add(new ObservationInfo(CString("spare")), nullptr);
  const unsigned long withFewSpare = observations.GetNumberOfVarObs();
  ASSERT_TRUE(project->Save());
  const std::string storedObservations = source.Streams()["ncobservations"];
  project->GarbageColectVarObsIDs();
  EXPECT_EQ(observations.GetNumberOfVarObs(), withFewSpare);
  EXPECT_EQ(source.Streams()["ncobservations"], storedObservations);

  // Together with the first ten there are now 1010 unused descriptions, enough for the collection
  // to act where ten were not.
  for (int k = 0; k < 1000; ++k) observations.Add(new ObservationInfo(CString("spare")), nullptr);
  project->GarbageColectVarObsIDs();
  // The stored dataset's two and the temporary one's observation remain.
  EXPECT_EQ(observations.GetNumberOfVarObs(), 3u);
  // X, Y and Z, and the constant variable that every list keeps.
  EXPECT_EQ(project->GetVariables()->GetNumberOfVarObs(), 4u);
  EXPECT_NE((*project->GetVariables())[NCConstantUniqueID], nullptr);
  // No save comes between the collection and this check, so the collection itself must have
  // written the shortened list.
  EXPECT_NE(source.Streams()["ncobservations"], storedObservations);
}

}  // namespace
