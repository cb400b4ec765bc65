// A batch-level project made from the scripted observation-level batch
// project: its rows and columns, saved and reopened, its import log, the
// links of the source models, and creations that fail part-way.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "importspec/batchlevel/CreateBatchLevel.h"
#include "importspec/batchlevel/CreateBatchLevelCallback.h"
#include "importspec/batchlevel/CreateBatchLevelComponents.h"
#include "importspec/tests/BatchLevelTestSupport.h"
#include "model/info/ModelInfo.h"
#include "model/project/ModelChangeInfo.h"
#include "numeric/containers/NCStringVector.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "streams/source/CompoundFileStreamSource.h"
#include "streams/source/PureCompoundFileStreamSource.h"
#include "streams/testing/ForgedFreeList.h"
#include "utilities/locale/Locales.h"

namespace {

using batchleveltest::ColumnNames;
using batchleveltest::ColumnOf;
using batchleveltest::ColumnVariable;
using batchleveltest::kBatches;
using batchleveltest::kComponents;
using batchleveltest::RowNames;
using projecttest::DataSetHold;
using projecttest::ProjectHold;

// Collects the names into a set, so callers need not care about their order. The source keeps the
// position of the walk itself, so two walks over one source must not be interleaved. A source
// without streams gives an empty set.
std::set<std::string> StreamsOf(const OvStreamSource& source) {
  std::set<std::string> names;
  for (const char* name = source.GetFirstStreamName(); name != nullptr; name = source.GetNextStreamName())
    names.insert(name);
  return names;
}

// Adds a target file on disk and a holder for the created project to the scripted
// observation-level project. Create serves tests whose creation must succeed and Failure those
// where it must raise an error; both start from the default recipes and let the test change them
// through prepare. Tests then read the result from level and the links from the source models
// through SourceRecords.
class BatchLevelProjectTest : public batchleveltest::BatchLevelProjectFixture {
protected:
  void SetUp() override {
    // A fatal assertion in a called function returns from that function alone. The wrapper stops
    // this set-up too, so that no target is made for a half-built project.
    ASSERT_NO_FATAL_FAILURE(BatchLevelProjectFixture::SetUp());
    // The source models record this file name as the path of the batch-level project, and several
    // tests look for it.
    ASSERT_TRUE(target.CreateProjectFile("oz-batch-level-target", "Level.otp"));
    ASSERT_TRUE(target.OpenSource());
  }

  void TearDown() override {
    // The created project is let go before the file it was written to is removed, and the
    // observation-level project goes last.
    level = ProjectHold();
    target.RemoveProjectFile();
    BatchLevelProjectFixture::TearDown();
  }

  // Runs a creation over the phase models with their default recipes
  // (changed by prepare); the new project is kept in level.
  void Create(const std::function<void(CreateBatchLevelComponents&)>& prepare = nullptr,
              CreateBatchLevelCallback* callback = nullptr) {
    // The record holds uses of the phase models and gives them back when Create returns, so tests
    // see the created project without it.
    CreateBatchLevelComponents components;
    SelectModels(components, target.source.get());
    components.InitialiseFromModels(true);
    // Runs after the default recipes are set, so a test may extend them or replace them outright.
    if (prepare) prepare(components);
    CreateBatchLevel builder(project.Get(), &components);
    builder.SetCallback(callback);
    level = ProjectHold(builder.Execute(nullptr));
    // This assertion leaves Create but not the test that called it, which is why callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(level.Get(), nullptr);
  }

  // Returns the text of the error raised by the creation. The assignment to level comes after
  // Execute has returned, so level keeps its former value when Execute throws. Unlike in Create,
  // prepare is called without a check, and an empty function would itself throw; a test with
  // nothing to change passes a lambda that does nothing.
  std::string Failure(const std::function<void(CreateBatchLevelComponents&)>& prepare) {
    return Message([&] {
      CreateBatchLevelComponents components;
      SelectModels(components, target.source.get());
      components.InitialiseFromModels(true);
      prepare(components);
      CreateBatchLevel builder(project.Get(), &components);
      level = ProjectHold(builder.Execute(nullptr));
    });
  }

  // Fetches new records on each call, in the order of modelNumbers. The caller owns them, so a set
  // taken before a creation can be compared with one taken after it.
  std::vector<std::unique_ptr<ModelInfo>> SourceRecords() const {
    std::vector<std::unique_ptr<ModelInfo>> records;
    for (int number : modelNumbers) records.emplace_back(project->GetModelInfo(number));
    return records;
  }

  ProjectFileOnDisk target;
  // Declared after target and therefore destroyed before it, which keeps the order right even
  // where TearDown has not emptied the holder.
  ProjectHold level;
};

TEST_F(BatchLevelProjectTest, OneRowPerBatchWithConditionDurationEndPointAndScoresSavedAndReopened) {
  ASSERT_NO_FATAL_FAILURE(Create());
  const unsigned long levelID = level->GetProjectID();
  // Emptied before the file is opened again, so that the checks below read what was saved and not
  // the project still in memory.
  level = ProjectHold();
  level = projecttest::OpenedProject(*target.source);
  ASSERT_NE(level.Get(), nullptr);
  EXPECT_EQ(level->GetProjectID(), levelID);
  EXPECT_TRUE(level->IsUpperLevel());
  EXPECT_EQ(std::string(level->GetConnectedProjectPath().GetString()), "Observations.otp");
  EXPECT_EQ(level->GetNumObservationLevelModels(), 2);

  DataSetHold data(level->GetDataSet(1));
  ASSERT_NE(data.Get(), nullptr);
  EXPECT_EQ(std::string(data->GetName().GetString()), "BatchLevel");
  std::vector<std::string> batches, numbers;
  for (int b = 1; b <= kBatches; ++b) {
    batches.push_back("B" + std::to_string(b));
    numbers.push_back(std::to_string(b));
  }
  EXPECT_EQ(RowNames(*level, *data), batches);
  EXPECT_EQ(RowNames(*level, *data, 2), numbers);

  // Cond, then per phase duration, end point and the scores of components
  // 1 to 3, each over the phase's grid in grid order.
  std::vector<std::string> expected{"Cond"};
  const char* phases[] = {"Heat", "Cool"};
  for (std::size_t p = 0; p < 2; ++p) {
    expected.push_back(std::string("Duration_") + phases[p]);
    expected.push_back(std::string("EndPoint_") + phases[p]);
    // The grid is taken from the model's own aligner, so the expected names follow the fitted
    // models instead of repeating fixed maturities.
    const NCDataVector<float>& grid = *phaseModels[p]->GetBatchAligner()->GetTimeMaturityVector();
    ASSERT_GT(grid.Size(), 1);
    // The component is the outer loop and the grid point the inner one: all points of t[1] come
    // before the first point of t[2].
    for (int c = 1; c <= kComponents; ++c)
      for (float m : grid)
        expected.push_back("t[" + std::to_string(c) + "]_" + phases[p] + "_" +
                           CreateBatchLevel::MaturityText(m).GetString());
  }
  const std::vector<std::string> names = ColumnNames(*level, *data);
  ASSERT_EQ(names, expected);

  const NCDataMatrix<float>& values = *data->GetData();
  ASSERT_EQ(values.SizeRows(), kBatches);
  // Column 1 is Cond, so the first phase starts at 2. A phase takes two columns plus one per
  // component and grid point: with 3 components and, say, 10 points that is 32, and the next phase
  // would start at 34.
  int column = 2;
  for (std::size_t p = 0; p < 2; ++p) {
    const int duration = column, endPoint = column + 1;
    EXPECT_EQ(ColumnVariable(*level, *data, duration)->GetVariableType(), VariableInfo::BatchDuration);
    EXPECT_EQ(ColumnVariable(*level, *data, endPoint)->GetVariableType(), VariableInfo::BatchEndPoint);
    EXPECT_TRUE(ColumnVariable(*level, *data, duration)->IsIncluded());
    for (int b = 1; b <= kBatches; ++b) {
      // The duration of a batch in a phase is its number of rows there, which the script gives
      // separately for the two phases.
      const int count = p == 0 ? batchleveltest::HeatCount(b) : batchleveltest::CoolCount(b);
      EXPECT_EQ(values[b][1], batchleveltest::Condition(b));
      EXPECT_EQ(values[b][duration], static_cast<float>(count)) << b;
      // Rows within a batch are numbered from 0, so the last of count rows is count - 1, and its
      // maturity is the end point.
      EXPECT_FLOAT_EQ(values[b][endPoint], batchleveltest::Maturity(static_cast<int>(p) + 1, b, count - 1)) << b;
    }
    // Steps over duration and end point to the first score column of the phase.
    column += 2;
    const int points = phaseModels[p]->GetBatchAligner()->GetTimeMaturityVector()->Size();
    for (int c = 1; c <= kComponents; ++c) {
      // The expected scores come from the source model, with a row per batch and a column per grid
      // point, so they can be compared cell by cell with the block starting at column.
      const NCDataMatrix<float> scores = AlignedScores(modelNumbers[p], c);
      ASSERT_EQ(scores.SizeRows(), kBatches);
      ASSERT_EQ(scores.SizeColumns(), points);
      for (int j = 1; j <= points; ++j) {
        const VariableInfo* variable = ColumnVariable(*level, *data, column + j - 1);
        EXPECT_EQ(variable->GetVariableType(), VariableInfo::BatchEvolutionScore);
        EXPECT_EQ(variable->GetComponent(), c);
        EXPECT_EQ(std::string(variable->GetUserID(2)), phases[p]);
        // Identifier 2 names the phase and 4 the source. A score has a leading $ in its source,
        // whereas a raw variable has its plain name, as X2 does in the raw value test.
        EXPECT_EQ(std::string(variable->GetUserID(4)), "$t[" + std::to_string(c) + "]");
        for (int b = 1; b <= kBatches; ++b) EXPECT_FLOAT_EQ(values[b][column + j - 1], scores[b][j]) << b << " " << j;
      }
      // Moves on by one component; after the last one, column stands at the duration of the next
      // phase.
      column += points;
    }
  }
  const BatchImportSettings* settings = level->GetBatchImportSettings();
  ASSERT_EQ(settings->GetBLPhaseNames()->Size(), 2);
  EXPECT_EQ(std::string((*settings->GetBLPhaseNames())[1].GetString()), "Heat");
  EXPECT_EQ(std::string((*settings->GetBLPhaseNames())[2].GetString()), "Cool");
}

TEST_F(BatchLevelProjectTest, ADirectTargetWhoseFreeListLiesKeepsItsStreams) {
  // The new project is written in place into a file whose stored free list
  // marks the blocks of its two streams free.
  const std::string file = target.folder + "/Forged.otp";
  ASSERT_TRUE(forgedfreelist::CopyFixtureTo(file));
  {
    // The inner block closes the source before the file is read again below.
    PureCompoundFileStreamSource direct;
    ASSERT_TRUE(direct.Open(file.c_str(), false));
    CreateBatchLevelComponents components;
    SelectModels(components, &direct);
    components.InitialiseFromModels(true);
    CreateBatchLevel builder(project.Get(), &components);
    level = ProjectHold(builder.Execute(nullptr));
    ASSERT_NE(level.Get(), nullptr);
    DataSetHold data(level->GetDataSet(1));
    ASSERT_NE(data.Get(), nullptr);
    EXPECT_EQ(data->GetData()->SizeRows(), kBatches);
    // The dataset is let go before its project, and both before direct. level is a member of the
    // fixture and outlives this block, so it has to be emptied by hand while its source still
    // exists.
    data = DataSetHold();
    level = ProjectHold();
  }
  // Both old streams must come back unchanged; blocks taken from the false free list would have
  // been overwritten by the new project.
  EXPECT_EQ(forgedfreelist::ReadStreamOf(file, "alpha"), forgedfreelist::Alpha());
  EXPECT_EQ(forgedfreelist::ReadStreamOf(file, "beta"), forgedfreelist::Beta());
  PureCompoundFileStreamSource reread;
  ASSERT_TRUE(reread.Open(file.c_str(), true));
  // The file already has three streams, alpha, beta and the free list, so a count above three
  // shows that the new project added some of its own.
  int streams = 0;
  for (const char* name = reread.GetFirstStreamName(); name != nullptr; name = reread.GetNextStreamName()) ++streams;
  EXPECT_GT(streams, 3) << "the new project's streams are in the file beside alpha, beta and the free list";
}

TEST_F(BatchLevelProjectTest, TheImportLogNamesTheSourceAndEachPhaseRecipe) {
  ASSERT_NO_FATAL_FAILURE(Create());
  DataSetHold data(level->GetDataSet(1));
  ASSERT_NE(data.Get(), nullptr);
  const std::string log = data->GetImportLog().GetString();
  // "[YYYY-MM-DD hh:mm:ss]\n\n" comes first.
  ASSERT_GT(log.size(), 23u);
  EXPECT_EQ(log[0], '[');
  // The opening bracket is at 0 and the 19 characters of the time fill 1 to 19. The closing
  // bracket is therefore at 20, the two line ends follow at 21 and 22, and the fixed text starts
  // at 23.
  EXPECT_EQ(log.substr(20, 3), "]\n\n");
  const std::string models = std::to_string(modelNumbers[0]) + " and " + std::to_string(modelNumbers[1]);
  DataSetHold primary(project->GetDataSet(1));
  // Repeats the default recipe by hand, because the text expected for a phase is the log of
  // exactly these components.
  CreateBatchLevelInfo recipe;
  recipe.push_back(BatchLevelComponent(BatchLevelComponent::Duration, -1));
  recipe.push_back(BatchLevelComponent(BatchLevelComponent::EndPoint, -1));
  recipe.push_back(BatchLevelComponent(BatchLevelComponent::Scores, -1));
  // The recipe writes its own text here, so this test checks where that text is placed in the
  // import log and not how it is worded.
  const std::string recipeLog = recipe.GetLog(primary.Get()).GetString();
  // With an empty text the comparison below could succeed without any recipe in the log.
  ASSERT_FALSE(recipeLog.empty());
  // Equal recipes give one phase line that names both models.
  const std::string expected = "Batch level project created from " + path + " using model " + models + ".\n\n" +
                               "The dataset was created using:\n" + "\nPhase: Heat (model " +
                               std::to_string(modelNumbers[0]) + ") and Cool (model " +
                               std::to_string(modelNumbers[1]) + ")\n" + recipeLog + "\n";
  EXPECT_EQ(log.substr(23), expected);
}

TEST_F(BatchLevelProjectTest, APhaseWhoseRecipeAddsNothingSaysSoInTheLog) {
  ASSERT_NO_FATAL_FAILURE(Create([](CreateBatchLevelComponents& components) {
    // Index 1 is the second phase, Cool. Its recipe becomes empty while Heat keeps the default, so
    // one log shows both kinds of phase.
    components.levelInfos[1] = CreateBatchLevelInfo();
  }));
  DataSetHold data(level->GetDataSet(1));
  const std::string log = data->GetImportLog().GetString();
  const std::string cool = "\nPhase: Cool (model " + std::to_string(modelNumbers[1]) + ")\n";
  EXPECT_NE(log.find(cool + "* Nothing was included from this phase\n\n"), std::string::npos) << log;
  // Columns count from 1, so 0 means that no column has this name.
  EXPECT_EQ(ColumnOf(ColumnNames(*level, *data), "Duration_Cool"), 0);
}

// A summary of excluded variables is kept in the recipe but makes no column
// and no descriptor: the phase contributes only what else it asks for.
TEST_F(BatchLevelProjectTest, ASummaryOfExcludedVariablesAddsNoColumn) {
  ASSERT_NO_FATAL_FAILURE(Create([](CreateBatchLevelComponents& components) {
    // The recipe has one component that makes a column beside the one that makes none, so an empty
    // phase cannot pass for the right result.
    CreateBatchLevelInfo cool;
    cool.push_back(BatchLevelComponent(BatchLevelComponent::Duration, 0));
    cool.push_back(BatchLevelComponent(BatchLevelComponent::SummaryExcluded, 255, -1));
    components.levelInfos[1] = cool;
  }));
  DataSetHold data(level->GetDataSet(1));
  const std::vector<std::string> names = ColumnNames(*level, *data);
  std::vector<std::string> cool;
  for (const std::string& name : names)
    if (name.find("_Cool") != std::string::npos) cool.push_back(name);
  EXPECT_EQ(cool, std::vector<std::string>{"Duration_Cool"});
  // The names come from the variable descriptors and the width from the data matrix. A descriptor
  // without a column, or the reverse, would make the two numbers differ.
  EXPECT_EQ(static_cast<int>(names.size()), data->GetData()->SizeColumns());
}

TEST_F(BatchLevelProjectTest, EachSourceModelListsTheProjectOnceAndASecondCreationReplacesTheEntry) {
  ASSERT_NO_FATAL_FAILURE(Create());
  // Kept for the comparison with the second project, since level is emptied before that one is
  // made.
  const unsigned long first = level->GetProjectID();
  for (const auto& record : SourceRecords()) {
    ASSERT_EQ(record->batchLevelProjectPaths.Size(), 1);
    EXPECT_EQ(std::string(record->batchLevelProjectPaths[1].GetString()), "Level.otp");
    ASSERT_EQ(record->batchLevelProjectIDs.Size(), 1);
    EXPECT_EQ(record->batchLevelProjectIDs[1], first);
    ASSERT_EQ(record->batchLevelCreationInfos.size(), 1u);
    // The first creation uses the default recipe with scores and the second a summary. The changed
    // answer below shows that the stored recipe is replaced along with the ID.
    EXPECT_TRUE(record->batchLevelCreationInfos[0].HasScores());
  }
  level = ProjectHold();

  // The same file name in another folder: the entry is replaced.
  ProjectFileOnDisk again;
  ASSERT_TRUE(again.CreateProjectFile("oz-batch-level-again", "Level.otp"));
  ASSERT_TRUE(again.OpenSource());
  {
    CreateBatchLevelComponents components;
    SelectModels(components, again.source.get());
    // The summary default set on the next line replaces whatever recipes this call leaves in the
    // record.
    components.InitialiseFromModels(false);
    components.InitDefaultUpperLevelProject(BatchLevelComponent::Summary, false, 0);
    CreateBatchLevel builder(project.Get(), &components);
    level = ProjectHold(builder.Execute(nullptr));
    ASSERT_NE(level.Get(), nullptr);
  }
  const unsigned long second = level->GetProjectID();
  EXPECT_NE(second, first);
  for (const auto& record : SourceRecords()) {
    // One entry remains although the project ID is new, so the old entry must have been recognised
    // by its file name and not by its ID.
    ASSERT_EQ(record->batchLevelProjectPaths.Size(), 1);
    ASSERT_EQ(record->batchLevelProjectIDs.Size(), 1);
    EXPECT_EQ(record->batchLevelProjectIDs[1], second);
    ASSERT_EQ(record->batchLevelCreationInfos.size(), 1u);
    EXPECT_FALSE(record->batchLevelCreationInfos[0].HasScores());
    EXPECT_NE(record->batchLevelCreationInfos[0].Find(BatchLevelComponent::Summary), nullptr);
  }
  // TearDown takes care of target but knows nothing of this second file, so the project is let go
  // and the file removed here, in that order.
  level = ProjectHold();
  again.RemoveProjectFile();
}

// The observation level's last save can fail after the new project is
// complete: a folder where the project stream's file belongs refuses the
// write whoever runs the test.
TEST_F(BatchLevelProjectTest, AFailedSaveOfTheObservationLevelIsReportedAndKeepsTheNewProject) {
  // Puts together the path of the file that holds the project stream in the temporary folder of
  // the observation-level project.
  const std::string streamFile =
      std::string(CompoundFileStreamSource::GetTempFolderName(base.c_str(), path.c_str()).GetString()) + "/" +
      project->GetStreamName(NCProjectBase::ProjectStream, 0).GetString();
  // Confirms that the path is the file in use. With a wrong path the folder made below would block
  // nothing.
  ASSERT_TRUE(std::filesystem::is_regular_file(streamFile));
  std::filesystem::remove(streamFile);
  ASSERT_TRUE(std::filesystem::create_directory(streamFile));

  EXPECT_EQ(Failure([](CreateBatchLevelComponents&) {}),
            "The batch level project was created, but the observation level project could not be saved.");
  // Unlike the failures further down, this one comes after the new project is complete, so its
  // streams must still be in the target.
  EXPECT_FALSE(StreamsOf(*target.source).empty());

  // Once the write can be made, the link the source models hold is saved.
  std::filesystem::remove(streamFile);
  EXPECT_TRUE(project->Save());
  // The records are read after the save that succeeded: the link was set during the creation and
  // must have survived the failed save.
  for (const auto& record : SourceRecords()) {
    ASSERT_EQ(record->batchLevelProjectPaths.Size(), 1);
    EXPECT_EQ(std::string(record->batchLevelProjectPaths[1].GetString()), "Level.otp");
  }
}

// Switches off the durations.
class NoDurations : public CreateBatchLevelCallback {
public:
  bool FillDuration(int model) override {
    // Keeps the model numbers in the order in which the creation asks, so that the test can check
    // who was asked as well as the effect of the answer.
    asked.push_back(model);
    return false;
  }
  std::vector<int> asked;
};

TEST_F(BatchLevelProjectTest, AColumnSwitchedOffStaysMissingAndIsNotIncluded) {
  NoDurations callback;
  ASSERT_NO_FATAL_FAILURE(Create(nullptr, &callback));
  // Equality with modelNumbers means one question per source model, in the order of the phases.
  EXPECT_EQ(callback.asked, modelNumbers);
  DataSetHold data(level->GetDataSet(1));
  const std::vector<std::string> names = ColumnNames(*level, *data);
  for (const char* name : {"Duration_Heat", "Duration_Cool"}) {
    const int j = ColumnOf(names, name);
    ASSERT_GT(j, 0) << name;
    EXPECT_FALSE(ColumnVariable(*level, *data, j)->IsIncluded()) << name;
    // The column stays in the dataset and all its batches hold -99, the missing value, so the
    // other columns keep their places.
    for (int b = 1; b <= kBatches; ++b) EXPECT_EQ((*data->GetData())[b][j], -99.0f);
  }
  // The callback overrides FillDuration alone, so the end points must still be included.
  EXPECT_TRUE(ColumnVariable(*level, *data, ColumnOf(names, "EndPoint_Heat"))->IsIncluded());
}

TEST_F(BatchLevelProjectTest, ExcludedVariablesAndRawValuesFollowTheGrid) {
  ASSERT_NO_FATAL_FAILURE(Create([](CreateBatchLevelComponents& components) {
    for (CreateBatchLevelInfo& recipe : components.levelInfos) {
      // Starts from an empty recipe, so that no duration, end point or score columns stand between
      // the ones under test.
      recipe = CreateBatchLevelInfo();
      // Index 2 picks the single variable X2. The -1 in the next component stands for all
      // variables that no model uses, which here is just Spare.
      recipe.push_back(BatchLevelComponent(BatchLevelComponent::RawData, 2));
      recipe.push_back(BatchLevelComponent(BatchLevelComponent::RawDataExcluded, -1));
    }
  }));
  DataSetHold data(level->GetDataSet(1));
  const std::vector<std::string> names = ColumnNames(*level, *data);
  std::vector<std::string> expected{"Cond"};
  for (std::size_t p = 0; p < 2; ++p) {
    const std::string phase = p == 0 ? "Heat" : "Cool";
    // Follows the order of the recipe: all grid points of X2 come before those of Spare, and Heat
    // is finished before Cool starts.
    for (const char* variable : {"X2", "Spare"})
      for (float m : *phaseModels[p]->GetBatchAligner()->GetTimeMaturityVector())
        expected.push_back(std::string(variable) + "_" + phase + "_" + CreateBatchLevel::MaturityText(m).GetString());
  }
  EXPECT_EQ(names, expected);
  // The first grid point is each batch's first value.
  const int first = ColumnOf(names, expected[1]);
  const VariableInfo* variable = ColumnVariable(*level, *data, first);
  EXPECT_EQ(variable->GetVariableType(), VariableInfo::ValueAtMaturity);
  EXPECT_EQ(std::string(variable->GetUserID(4)), "X2");
  std::vector<batchleveltest::ScriptedRow> rows = batchleveltest::ScriptedRows();
  for (int b = 1; b <= kBatches; ++b) {
    float x2 = -99.0f;
    // The search stops at the first scripted row of the batch in phase 1; later rows belong to
    // later maturities.
    for (const auto& row : rows)
      if (row.batch == b && row.phase == 1) {
        x2 = row.x2;
        break;
      }
    EXPECT_NEAR((*data->GetData())[b][first], x2, 1e-4) << b;
  }
}

TEST(BatchLevelMaturityText, UsesThePointWhateverTheLocale) {
  // Where the system has a comma locale the run-time library writes a comma
  // in here; the names keep the point.
  const Locales::SetDecimalSeparatorClass comma(Locales::DecComma);
  // The three values cover a plain fraction, two decimals and a negative whole number; the last is
  // written without a point or trailing zeros.
  EXPECT_EQ(std::string(CreateBatchLevel::MaturityText(0.5f).GetString()), "0.5");
  EXPECT_EQ(std::string(CreateBatchLevel::MaturityText(12.25f).GetString()), "12.25");
  EXPECT_EQ(std::string(CreateBatchLevel::MaturityText(-3.0f).GetString()), "-3");
}

// ---------------------------------------------------------------- failures

TEST_F(BatchLevelProjectTest, ARecordWithoutTargetIsRefusedBeforeAnythingIsMade) {
  // The helper selects a valid target first and prepare then takes it away, so the missing target
  // is the one thing wrong with the record.
  EXPECT_EQ(Failure([](CreateBatchLevelComponents& components) { components.targetSource = nullptr; }),
            "Internal Error: unable to create the batch level project.");
  // The target on disk was opened by SetUp but never written, so it must still have no streams.
  EXPECT_TRUE(StreamsOf(*target.source).empty());
}

TEST_F(BatchLevelProjectTest, CreationsThatFailPartWayLeaveNoTargetAndNoSourceModelChanged) {
  // A second dataset of the observation level without batch list.
  {
    std::vector<std::vector<CString>> ids{{CString("n1"), CString("B1"), CString("Heat")}};
    // The dataset has the names of the used variables and a single observation, so apart from its
    // batch list it resembles the primary dataset.
    auto parts = projecttest::Parts("NoBatches", {{"Maturity", {}}, {"X1", {}}, {"X2", {}}, {"X3", {}}}, ids,
                                    {{0.0f, 1.0f, 2.0f, 3.0f}});
    DataSetHold second(project->CreateDataset(parts.get(), false));
    ASSERT_NE(second.Get(), nullptr);
    // The first case asks for dataset 2 by number, so the new dataset has to have exactly that
    // one.
    ASSERT_EQ(second->GetNumber(), 2);
    // Takes the batch list away after the dataset was made, which leads to the message of the
    // first case.
    second->SetBatchInfoVector(nullptr);
  }
  // The second model already links a project of this file name, but its
  // recipe list lacks the entry: the first model must not record anything.
  const auto damage = [this] {
    // Adds an ID and a path but no recipe, which leaves the recipe list one entry short. The
    // damage is done to the second model, so a creation that recorded its link model by model
    // would have changed the first one before noticing.
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(modelNumbers[1]));
    info->batchLevelProjectIDs.push_back(77u);
    info->batchLevelProjectPaths.push_back(CString("Level.otp"));
    project->SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
  };
  struct Case {
    const char* what;
    std::function<void(CreateBatchLevelComponents&)> prepare;
    bool damaged;
    std::string message;
  };
  // The damaged case has to stay last: its change is saved in the project and would spoil any case
  // that followed.
  const std::vector<Case> cases = {
      {"a dataset without batches", [](CreateBatchLevelComponents& c) { c.secondaryDatasets = {2}; }, false,
       "Batch information is missing in the dataset NoBatches."},
      {"a dataset the project lacks", [](CreateBatchLevelComponents& c) { c.secondaryDatasets = {7}; }, false,
       "The observation level project has no dataset 7 to convert."},
      {"a source model without its recipe", [](CreateBatchLevelComponents&) {}, true,
       "This batch model was made by a develop version of this program. You will need to re-create this batch "
       "model to be able to create upper level projects."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.damaged) damage();
    // Taken after the damage, so that the comparison below sees what the creation changed and not
    // what the test did.
    std::vector<std::unique_ptr<ModelInfo>> before = SourceRecords();
    EXPECT_EQ(Failure(c.prepare), c.message);
    EXPECT_EQ(level.Get(), nullptr);
    // The cases share one target, so this also makes sure that the next one starts with an empty
    // file.
    EXPECT_TRUE(StreamsOf(*target.source).empty());
    std::vector<std::unique_ptr<ModelInfo>> after = SourceRecords();
    // Compares the contents of the records, since the two sets are separate objects.
    for (std::size_t m = 0; m < after.size(); ++m) EXPECT_TRUE(*after[m] == *before[m]) << m;
  }
}

}  // namespace

namespace {

TEST_F(BatchLevelProjectTest, ASecondaryDatasetIsPredictedAndAPhaseWithoutDataGetsTheFillValues) {
  // Adds a second dataset with the batches B2, B5 and B7. The first two were used in the fit,
  // while B7 is new and has no rows in the Cool phase.
  ASSERT_NO_FATAL_FAILURE(batchleveltest::AddRun7(*project, conditionID));
  // Every kind of column, so that each is built from predictions too.
  ASSERT_NO_FATAL_FAILURE(Create([](CreateBatchLevelComponents& components) {
    components.secondaryDatasets = {2};
    // These components are added to the default recipe, so duration, end point and scores are
    // built from the second dataset as well.
    for (CreateBatchLevelInfo& recipe : components.levelInfos) {
      recipe.push_back(BatchLevelComponent(BatchLevelComponent::RawData, -1));
      recipe.push_back(BatchLevelComponent(BatchLevelComponent::RawDataExcluded, -1));
      recipe.push_back(BatchLevelComponent(BatchLevelComponent::Summary, 255));
    }
  }));
  DataSetHold primary(level->GetDataSet(1));
  DataSetHold secondary(level->GetDataSet(2));
  ASSERT_NE(secondary.Get(), nullptr);
  EXPECT_EQ(std::string(secondary->GetName().GetString()), "Run7");
  // The project keeps primary identifiers unique: the batch names of dataset
  // 1 are taken already.
  const std::vector<std::string> rows = RowNames(*level, *secondary);
  ASSERT_EQ(rows.size(), 3u);
  // A result of 0 from rfind with start 0 means that the name begins with the text. This allows
  // for whatever the project appended to keep the name unique.
  EXPECT_EQ(rows[0].rfind("B2", 0), 0u) << rows[0];
  EXPECT_EQ(rows[1].rfind("B5", 0), 0u) << rows[1];
  EXPECT_EQ(rows[2].rfind("B7", 0), 0u) << rows[2];
  const std::vector<std::string> names = ColumnNames(*level, *secondary);
  EXPECT_EQ(names, ColumnNames(*level, *primary));
  const std::string log = secondary->GetImportLog().GetString();
  // A log shorter than 23 characters is compared as a whole; substr would throw if asked to start
  // beyond the end.
  EXPECT_EQ(log.substr(log.size() < 23 ? 0 : 23), "Batch level secondary dataset created.");

  const NCDataMatrix<float>& values = *secondary->GetData();
  const NCDataMatrix<float>& fitted = *primary->GetData();
  // Translates a row of the secondary dataset into its batch, which is also its row in the primary
  // one: row 2 holds B5 and is compared with row 5 of fitted.
  const int batchOf[] = {2, 5, 7};
  const NCDataVector<float>& coolGrid = *phaseModels[1]->GetBatchAligner()->GetTimeMaturityVector();
  for (int r = 1; r <= 3; ++r) {
    const int b = batchOf[r - 1];
    EXPECT_EQ(values[r][1], batchleveltest::Condition(b));
    EXPECT_EQ(values[r][ColumnOf(names, "Duration_Heat")], static_cast<float>(batchleveltest::HeatCount(b)));
  }
  // Rows of data the models were fitted on are predicted as fitted.
  for (int r : {1, 2})
    for (std::size_t j = 1; j <= names.size(); ++j)
      EXPECT_NEAR(values[r][static_cast<int>(j)], fitted[batchOf[r - 1]][static_cast<int>(j)], 2e-3)
          << names[j - 1] << " " << batchOf[r - 1];
  // B7 has no "Cool" rows: the grid's length and end, and the average scores.
  EXPECT_EQ(values[3][ColumnOf(names, "Duration_Cool")], static_cast<float>(coolGrid.Size()));
  // The grid counts from 1, so the element at Size() is its last maturity.
  EXPECT_EQ(values[3][ColumnOf(names, "EndPoint_Cool")], coolGrid[coolGrid.Size()]);
  GetProjectData accessor(project.Get(), nullptr);
  // Asks for component 2 of the Cool model; row 1 of the table is read below as the average score
  // at the grid points.
  const GetProjectData::Table average = accessor.GetAlignedTStdDevAndAverage(modelNumbers[1], 2, true, false);
  ASSERT_TRUE(average);
  // Finds the column of t[2] at the first grid point. The other points follow without a gap, so j
  // - 1 is the distance from it.
  const int first = ColumnOf(names, "t[2]_Cool_" + std::string(CreateBatchLevel::MaturityText(coolGrid[1]).GetString()));
  ASSERT_GT(first, 0);
  for (int j = 1; j <= coolGrid.Size(); ++j) EXPECT_FLOAT_EQ(values[3][first + j - 1], average->GetData(1, j)) << j;
}

}  // namespace

namespace {

TEST_F(BatchLevelProjectTest, KeptSecondaryIdentifiersFollowTheSourceVariables) {
  // The new identifier becomes number 2 of the variables in the observation-level project, and is
  // the one that must be carried over.
  project->AddSecondaryVariableID("Unit");
  // Position 1 of the dataset's variables is Maturity, so position 2 is X1; the next line makes
  // sure of it.
  VariableInfo* x1 = (*project->GetVariables())[(*dataSet->GetVarIDs())[2]];
  ASSERT_EQ(std::string(x1->GetUserID(1)), "X1");
  x1->SetUserID(CString("degC"), 2, project->GetVariables());
  ASSERT_NO_FATAL_FAILURE(Create([](CreateBatchLevelComponents& components) {
    // Has to be set before the creation runs; the recipes that follow are cut down to one kind of
    // column to keep the expected list short.
    components.keepSecondaryVariableIDs = true;
    for (CreateBatchLevelInfo& recipe : components.levelInfos) {
      recipe = CreateBatchLevelInfo();
      // With the mask 4 the summary gives one column per variable, the average, as the AVG names
      // below show.
      recipe.push_back(BatchLevelComponent(BatchLevelComponent::Summary, 4));
    }
  }));
  const NCVariables* variables = level->GetVariables();
  // Four identifiers belong to the batch-level project itself, and the fifth is the Unit taken
  // over from the observation level.
  ASSERT_EQ(variables->GetNumVarObsIDs(), 5);
  // The primary identifier keeps the project's own label.
  const char* labels[] = {"Phase", "Maturity", "Source", "Unit"};
  // The labels start with the second identifier, so number k is read from k - 2: number 5 is
  // labels[3], "Unit".
  for (int k = 2; k <= 5; ++k) EXPECT_EQ(std::string(variables->GetIDLabel(k, false).GetString()), labels[k - 2]) << k;
  DataSetHold data(level->GetDataSet(1));
  const std::vector<std::string> names = ColumnNames(*level, *data);
  EXPECT_EQ(names, (std::vector<std::string>{"Cond", "X1_Heat_AVG", "X2_Heat_AVG", "X3_Heat_AVG", "X1_Cool_AVG",
                                             "X2_Cool_AVG", "X3_Cool_AVG"}));
  // Column 1 is Cond, so column 2 is X1_Heat_AVG, the first one made from X1.
  const VariableInfo* average = ColumnVariable(*level, *data, 2);
  ASSERT_EQ(average->GetUserIDs().size(), 5u);
  // A summary has no grid point, so the identifier labelled Maturity holds the kind of summary
  // instead.
  EXPECT_EQ(std::string(average->GetUserID(3)), "AVG");
  EXPECT_EQ(std::string(average->GetUserID(5)), "degC");
}

// Batch B10 has no "Heat" rows: the Heat model does not cover it.
class BatchLevelUncoveredTest : public batchleveltest::BatchLevelProjectFixture {
protected:
  void SetUp() override {
    // Must be set before the base set-up, which builds the project and fits the models from the
    // rows that this filter lets through.
    keepRow = [](const batchleveltest::ScriptedRow& row) { return !(row.batch == 10 && row.phase == 1); };
    ASSERT_NO_FATAL_FAILURE(BatchLevelProjectFixture::SetUp());
  }
  void TearDown() override {
    // Lets the created project go before the base class takes down the observation-level project.
    level = ProjectHold();
    BatchLevelProjectFixture::TearDown();
  }
  MemoryStreamSource target;
  // Declared after the memory target, so it is destroyed first and never outlives the source it
  // was written to.
  ProjectHold level;
};

TEST_F(BatchLevelUncoveredTest, ABatchAModelLacksGetsTheFillValuesOfThatModel) {
  // Makes sure that the filter worked: Heat must lack one batch and Cool none, or the checks below
  // would prove nothing.
  ASSERT_EQ(phaseModels[0]->GetBatchIndexes().Size(), kBatches - 1);
  ASSERT_EQ(phaseModels[1]->GetBatchIndexes().Size(), kBatches);
  {
    CreateBatchLevelComponents components;
    SelectModels(components, &target);
    components.InitialiseFromModels(true);
    CreateBatchLevel builder(project.Get(), &components);
    level = ProjectHold(builder.Execute(nullptr));
    ASSERT_NE(level.Get(), nullptr);
  }
  DataSetHold data(level->GetDataSet(1));
  // The batch still gets a row because Cool covers it; one model without it is not enough to leave
  // it out.
  ASSERT_EQ(data->SizeObservations(), kBatches);
  EXPECT_EQ(RowNames(*level, *data).back(), "B10");
  const std::vector<std::string> names = ColumnNames(*level, *data);
  const NCDataMatrix<float>& values = *data->GetData();
  const NCDataVector<float>& grid = *phaseModels[0]->GetBatchAligner()->GetTimeMaturityVector();
  // The fill values come from the Heat model's grid: its number of points as the duration and, on
  // the next line, its last maturity as the end point.
  EXPECT_EQ(values[kBatches][ColumnOf(names, "Duration_Heat")], static_cast<float>(grid.Size()));
  EXPECT_EQ(values[kBatches][ColumnOf(names, "EndPoint_Heat")], grid[grid.Size()]);
  // Cool does cover B10, so its duration is the batch's own row count and no fill value.
  EXPECT_EQ(values[kBatches][ColumnOf(names, "Duration_Cool")], static_cast<float>(batchleveltest::CoolCount(10)));
  GetProjectData accessor(project.Get(), nullptr);
  // Component 1 of the Heat model: a batch without scores of its own must get the average score at
  // each grid point.
  const GetProjectData::Table average = accessor.GetAlignedTStdDevAndAverage(modelNumbers[0], 1, true, false);
  ASSERT_TRUE(average);
  const int first = ColumnOf(names, "t[1]_Heat_" + std::string(CreateBatchLevel::MaturityText(grid[1]).GetString()));
  ASSERT_GT(first, 0);
  for (int j = 1; j <= grid.Size(); ++j) EXPECT_FLOAT_EQ(values[kBatches][first + j - 1], average->GetData(1, j)) << j;
  // The covered batches keep their own scores.
  const NCDataMatrix<float> scores = AlignedScores(modelNumbers[0], 1);
  // The Heat scores have one row fewer than the dataset. The missing batch is the last one, so
  // rows 1 to 9 still mean the same batches in both and need no shift.
  ASSERT_EQ(scores.SizeRows(), kBatches - 1);
  for (int b = 1; b < kBatches; ++b) EXPECT_FLOAT_EQ(values[b][first], scores[b][1]) << b;
}

}  // namespace
