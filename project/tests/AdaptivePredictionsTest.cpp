// Adaptive predictions of a project's model: the pipe that follows the
// prediction set is kept while switched off and on, restarted on request,
// stored and read back with the project file, and never moves the offsets
// of the model's own pipe.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/testing/UserCommScope.h"
#include "model/pls/NCPLSModel.h"
#include "model/predictions/NCPredictions.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/ncutil/NCError.h"
#include "project/options/AdaptiveModelOptions.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/AdaptivePipe.h"
#include "workset/pipes/AutoAdaptivePipe.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using projecttest::DataSetHold;
using projecttest::ProjectHold;

// Comparing the serialized form catches a change in anything the object stores, also in state that
// has no getter.
std::string AdaptiveTestBytes(const UStreamBase& object) {
  std::ostringstream bytes(std::ios::binary);
  bytes << object;
  return bytes.str();
}

// The copy is detached from the live pipe, so a snapshot taken before a prediction keeps its
// values while the pipe's offsets move on.
std::vector<float> AdaptiveTestValues(const NCDataVector<float>& values) {
  return std::vector<float>(values.begin(), values.end());
}

// Records the offset project's data it is asked to make.
struct RecordingOffsetCreator : CreateOffsetProject {
  // Only the number of calls and the sizes are kept, so nothing refers to the arguments after the
  // call has returned.
  void Create(const AdaptiveModelOptions&, const NCDataMatrix<float>& offsets,
              const NCDataVector<float>& offset) override {
    ++calls;
    rows = offsets.SizeRows();
    columns = offset.Size();
  }
  int calls = 0;
  int rows = 0;
  int columns = 0;
};

// Each test gets a project in a file of its own with one fitted model, whose number is kept in
// model. The helpers give back the use counts they take, so a test holds the model or its pipe
// only where it does so itself.
class AdaptivePredictionsTest : public projecttest::ProjectInFileTest {
protected:
  AdaptivePredictionsTest() : ProjectInFileTest("oz-adaptive", "Adaptive.otp") {}
  void SetUp() override {
    // A fatal failure in the base's set-up merely returns from that function; the macro also ends
    // this one, before the project is used.
    ASSERT_NO_FATAL_FAILURE(ProjectInFileTest::SetUp());
    AddFittedPLSModel();
  }

  // Dataset 1 (Y, A, B over twelve observations with a drift in A) and a
  // one-component PLS model of its default workset: model 1.
  void AddFittedPLSModel() {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 12; ++i) {
      ids.push_back({CString(("o" + std::to_string(i)).c_str())});
      const float x = static_cast<float>(i);
      // Observation 1 gets Y = 2 + 1 = 3, A = 1 + 1 = 2 and B = 2; observation 2 gets 6, 4 and 4.
      // A climbs with i while B stays between 0 and 4, so an adapting pipe has a drift to follow,
      // and the remainders keep Y from being an exact multiple of A.
      values.push_back({2.0f * x + static_cast<float>(i % 3), x + static_cast<float>((i * 5) % 4),
                        static_cast<float>((i * 7) % 5)});
    }
    // Y is given its role before the dataset is created from the parts. A and B remain as the two
    // X terms that the tests count on.
    auto parts = projecttest::Parts("Data", {{"Y", {}}, {"A", {}}, {"B", {}}}, ids, values);
    (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    model = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PLSModel);
    ASSERT_GT(model, 0);
    ProjectionModel* loaded = project->GetModel(model);
    ASSERT_NE(loaded, nullptr);
    // The cast to a reference throws if the model is of another type, so a wrong model cannot go
    // on unnoticed as a null pointer.
    ASSERT_TRUE(dynamic_cast<NCPLSModel&>(*loaded).NextComponent(nullptr, true, false));
    loaded->DecrementUseCount();
  }

  // Predicts the prediction set once (which adapts an active pipe).
  void PredictSet() {
    const NCPredictions* predictions = project->GetPredictions(model, false);
    ASSERT_NE(predictions, nullptr);
    predictions->DecrementUseCount();
    // Without dropping the cache, a second call could be answered by the stored predictions and
    // would not run the pipe again.
    project->DumpCachedPredictions(model);
  }

  // An empty text stands for a model without pipe. Two empty texts would compare equal, so a test
  // has to make sure first that the text is not empty.
  std::string RegisteredPipeBytes() const {
    const PSPipe* pipe = project->GetPSPipe(model);
    if (pipe == nullptr) return std::string();
    const std::string bytes = AdaptiveTestBytes(*pipe);
    pipe->DecrementUseCount();
    return bytes;
  }

  // The offsets are asked for the model's own X terms, which makes them comparable, element by
  // element, with those of the adaptive pipe. Either object may be null, so each use count is
  // given back on its own.
  std::vector<float> ModelPipeOffsets() const {
    const PSPipe* pipe = project->GetPSPipe(model);
    const ProjectionModel* loaded = project->GetModel(model);
    std::vector<float> offsets;
    if (pipe != nullptr && loaded != nullptr)
      offsets = AdaptiveTestValues(pipe->GetTermOffsets(loaded->GetXTerms(), BlockE::XBlock));
    if (pipe != nullptr) pipe->DecrementUseCount();
    if (loaded != nullptr) loaded->DecrementUseCount();
    return offsets;
  }

  // The options a model without stored ones starts from: every X term.
  AdaptiveModelOptions Defaults() const {
    std::unique_ptr<AdaptiveModelOptions> options(project->GetAdaptiveModelOptions(model));
    return options ? *options : AdaptiveModelOptions();
  }

  // The streams of a model carry its number: for model 1 the prefix "ncAdaptivePipe" is looked up
  // as "ncAdaptivePipe1".
  bool HasStream(const char* prefix) const {
    return source->StreamExists((std::string(prefix) + std::to_string(model)).c_str());
  }

  int model = 0;
};

TEST_F(AdaptivePredictionsTest, DefaultOptionsAdaptEveryXTermAndNullOptionsStoreNothing) {
  std::unique_ptr<AdaptiveModelOptions> options(project->GetAdaptiveModelOptions(model));
  ASSERT_TRUE(options);
  // The two terms are A and B; Y is a response and is not counted.
  EXPECT_EQ(options->GetSelectedColumnTerms().Size(), 2);
  EXPECT_STREQ(options->ToString().GetString(),
               "The initial lambda value is 0.100000\n"
               "Fixed lambda is used\n"
               "Don't create a new project containing the center vectors\n"
               "There are 2 included variables that will be modified during the predictions");
  // The fixture makes a single model, so this number belongs to none and gives null instead of
  // default options.
  EXPECT_EQ(project->GetAdaptiveModelOptions(model + 5), nullptr);

  project->SetAdaptiveModelOptions(nullptr, model);
  EXPECT_FALSE(HasStream("ncAdaptiveModelOptions"));
  EXPECT_FALSE(project->IsUsingAdaptivePredictions(model));
  EXPECT_EQ(project->GetAdaptivePipe(model), nullptr);
}

// Options are written without a Save of the project, and predictions made under the old options
// must not be handed out again.
TEST_F(AdaptivePredictionsTest, OptionsAreStoredAtOnceAndDropTheCachedPredictions) {
  const NCPredictions* before = project->GetPredictions(model, false);
  ASSERT_NE(before, nullptr);
  // The listener is created after the first prediction and before the options are set, so the one
  // message counted belongs to the setting.
  projecttest::ProjectListener listener(NCProject::PredictionsInvalid);
  AdaptiveModelOptions options;
  options.SetLambda(0.3f);
  project->SetAdaptiveModelOptions(&options, model);
  EXPECT_EQ(listener.messages.size(), 1u);
  EXPECT_TRUE(HasStream("ncAdaptiveModelOptions"));
  // An entry without pipe: options kept, nothing adapts yet.
  EXPECT_FALSE(project->IsUsingAdaptivePredictions(model));
  const NCPredictions* after = project->GetPredictions(model, false);
  // before is still held at this point, so its address cannot have been reused; a different
  // pointer therefore means predictions that were made anew.
  EXPECT_NE(after, before);
  before->DecrementUseCount();
  after->DecrementUseCount();

  // Reopening leaves only what is in the file, so the lambda read next must come from the stream.
  Reopen();
  std::unique_ptr<AdaptiveModelOptions> read(project->GetAdaptiveModelOptions(model));
  ASSERT_TRUE(read);
  EXPECT_FLOAT_EQ(read->GetLambda(), 0.3f);
}

// The pipe is compared by address and by offsets: the same address shows that no second pipe was
// made, the same offsets that its state was not reset.
TEST_F(AdaptivePredictionsTest, SwitchingOnTwiceAndBackAfterOffKeepsOnePipeAndItsState) {
  ASSERT_TRUE(project->AdaptivePredictionsOn(model, false));
  EXPECT_TRUE(project->IsUsingAdaptivePredictions(model));
  AdaptivePipe* pipe = project->GetAdaptivePipe(model);
  ASSERT_NE(pipe, nullptr);
  // The default options use a fixed lambda, which calls for the plain pipe and not the automatic
  // one.
  EXPECT_EQ(dynamic_cast<AutoAdaptivePipe*>(pipe), nullptr);
  EXPECT_FLOAT_EQ(pipe->GetLambda(), 0.1f);
  const std::vector<float> initial = AdaptiveTestValues(pipe->GetOffsets());
  ASSERT_EQ(initial, ModelPipeOffsets());
  ASSERT_EQ(initial.size(), 2u);
  PredictSet();
  const std::vector<float> adapted = AdaptiveTestValues(pipe->GetOffsets());
  // The offsets must have moved here, or the comparison after switching on again would also hold
  // for a pipe that had been restarted.
  ASSERT_NE(adapted, initial);

  ASSERT_TRUE(project->AdaptivePredictionsOn(model, false));
  EXPECT_EQ(project->GetAdaptivePipe(model), pipe);
  EXPECT_EQ(AdaptiveTestValues(pipe->GetOffsets()), adapted);

  // With false the pipe is kept for the next switching on, though the model no longer counts as
  // using it; with true, further down, it is dropped.
  project->AdaptivePredictionsOff(model, false);
  EXPECT_FALSE(project->IsUsingAdaptivePredictions(model));
  EXPECT_EQ(project->GetAdaptivePipe(model), pipe);
  ASSERT_TRUE(project->AdaptivePredictionsOn(model, false));
  EXPECT_TRUE(project->IsUsingAdaptivePredictions(model));
  EXPECT_EQ(project->GetAdaptivePipe(model), pipe);

  project->AdaptivePredictionsOff(model, true);
  EXPECT_FALSE(project->IsUsingAdaptivePredictions(model));
  EXPECT_EQ(project->GetAdaptivePipe(model), nullptr);
}

TEST_F(AdaptivePredictionsTest, TheModelsRegisteredPipeStaysByteIdentical) {
  // Held as a model or a plot would hold it, the registered pipe is the
  // live one that the adaptation starts from.
  const PSPipe* held = project->GetPSPipe(model);
  ASSERT_NE(held, nullptr);
  // A failing ASSERT returns from the test at once; the destructor gives back the use count on
  // that path too.
  struct ReleaseHeld {
    const PSPipe* pipe;
    ~ReleaseHeld() { pipe->DecrementUseCount(); }
  } releaseHeld{held};
  const std::string before = RegisteredPipeBytes();
  ASSERT_FALSE(before.empty());
  const std::string stream = project->GetStreamName(NCProjectBase::PipeStream, model).GetString();
  // Two things are compared later: the registered pipe in memory and the bytes of its stream in
  // the file, as either could change without the other.
  const std::string stored = StreamBytes(stream);
  ASSERT_FALSE(stored.empty());
  const std::vector<float> offsets = ModelPipeOffsets();
  ASSERT_TRUE(project->AdaptivePredictionsOn(model, false));
  PredictSet();
  PredictSet();
  // This proves that the two predictions did adapt something; otherwise the unchanged model pipe
  // below would mean nothing.
  ASSERT_NE(AdaptiveTestValues(project->GetAdaptivePipe(model)->GetOffsets()), offsets);
  EXPECT_EQ(RegisteredPipeBytes(), before);
  EXPECT_EQ(ModelPipeOffsets(), offsets);
  // Saving writes no changed pipe of the model either.
  ASSERT_TRUE(project->Save());
  EXPECT_EQ(StreamBytes(stream), stored);
}

// The offsets are kept per observation, so the twelve observations of the prediction set give
// twelve rows.
TEST_F(AdaptivePredictionsTest, PredictionsCarryTheOffsetsAfterEachObservation) {
  ASSERT_TRUE(project->AdaptivePredictionsOn(model, false));
  const NCPredictions* predictions = project->GetPredictions(model, false);
  ASSERT_NE(predictions, nullptr);
  ASSERT_NE(predictions->GetXOffsets(), nullptr);
  EXPECT_EQ(predictions->GetXOffsets()->SizeRows(), 12);
  predictions->DecrementUseCount();
}

TEST_F(AdaptivePredictionsTest, SavedStateSurvivesReopeningAndRestartDropsIt) {
  AdaptiveModelOptions options = Defaults();
  // 0.25 differs from the default of 0.1, so finding it after reopening shows that it was read and
  // not assumed.
  options.SetLambda(0.25f);
  project->SetAdaptiveModelOptions(&options, model);
  ASSERT_TRUE(project->AdaptivePredictionsOn(model, false));
  EXPECT_FLOAT_EQ(project->GetAdaptivePipe(model)->GetLambda(), 0.25f);
  PredictSet();
  const std::vector<float> adapted = AdaptiveTestValues(project->GetAdaptivePipe(model)->GetOffsets());
  ASSERT_EQ(adapted.size(), 2u);
  // The adapted offsets must differ from the model's, since the last check tells a restart from a
  // restored state by exactly this difference.
  ASSERT_NE(adapted, ModelPipeOffsets());
  ASSERT_TRUE(project->SaveAdaptivePipe(model));
  EXPECT_TRUE(HasStream("ncAdaptivePipe"));

  Reopen();
  // Reopening does not switch the adaptation on by itself; the stored state is taken up when it is
  // switched on again.
  EXPECT_FALSE(project->IsUsingAdaptivePredictions(model));
  ASSERT_TRUE(project->AdaptivePredictionsOn(model, false));
  AdaptivePipe* read = project->GetAdaptivePipe(model);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(AdaptiveTestValues(read->GetOffsets()), adapted);
  EXPECT_FLOAT_EQ(read->GetLambda(), 0.25f);

  // With true as the second argument the adaptation starts over: the stored state is removed and
  // the offsets are those of the model again.
  ASSERT_TRUE(project->AdaptivePredictionsOn(model, true));
  EXPECT_FALSE(HasStream("ncAdaptivePipe"));
  EXPECT_EQ(AdaptiveTestValues(project->GetAdaptivePipe(model)->GetOffsets()), ModelPipeOffsets());
}

// The cast is repeated after reopening because the kind of pipe has to survive storing; a plain
// pipe read back would give null there.
TEST_F(AdaptivePredictionsTest, AutomaticLambdaMakesAnAutoAdaptivePipeThatReadsBackAsOne) {
  AdaptiveModelOptions options = Defaults();
  options.SetAutoAdaptiveLambda(true);
  options.SetAutoAdaptiveIntervall(4);
  options.SetAutoAdaptiveMinLambda(0.05f);
  options.SetAutoAdaptiveMaxLambda(0.6f);
  project->SetAdaptiveModelOptions(&options, model);
  ASSERT_TRUE(project->AdaptivePredictionsOn(model, false));
  auto* pipe = dynamic_cast<AutoAdaptivePipe*>(project->GetAdaptivePipe(model));
  ASSERT_NE(pipe, nullptr);
  // The interval of the options becomes the window length of the pipe.
  EXPECT_EQ(pipe->GetWindowLength(), 4);
  PredictSet();
  ASSERT_TRUE(project->SaveAdaptivePipe(model));

  Reopen();
  ASSERT_TRUE(project->AdaptivePredictionsOn(model, false));
  auto* read = dynamic_cast<AutoAdaptivePipe*>(project->GetAdaptivePipe(model));
  ASSERT_NE(read, nullptr);
  EXPECT_FLOAT_EQ(read->GetHighestLambda(), 0.6f);
}

TEST_F(AdaptivePredictionsTest, TheOffsetProjectCreatorIsAskedOnce) {
  // The creator is declared before the options that point to it, so it is still alive whenever a
  // prediction calls it.
  RecordingOffsetCreator creator;
  AdaptiveModelOptions options = Defaults();
  options.SetCreateOffsetProject(true);
  options.SetOffsetProjectCreator(&creator);
  project->SetAdaptiveModelOptions(&options, model);
  ASSERT_TRUE(project->AdaptivePredictionsOn(model, false));
  PredictSet();
  PredictSet();
  // Two predictions lead to one call. The sizes are those of the data: twelve observations and the
  // two X terms A and B.
  EXPECT_EQ(creator.calls, 1);
  EXPECT_EQ(creator.rows, 12);
  EXPECT_EQ(creator.columns, 2);
  std::unique_ptr<AdaptiveModelOptions> now(project->GetAdaptiveModelOptions(model));
  // The request and the creator are cleared from the project's options once served, which is what
  // keeps the second prediction from asking again.
  EXPECT_FALSE(now->GetCreateOffsetProject());
  EXPECT_EQ(now->GetOffsetProjectCreator(), nullptr);
}

// A missing model and an unreadable state are answered with false, a batch project with an
// exception.
TEST_F(AdaptivePredictionsTest, RefusalsAndFailures) {
  // No such model.
  EXPECT_FALSE(project->AdaptivePredictionsOn(model + 3, false));
  EXPECT_FALSE(project->IsUsingAdaptivePredictions(model + 3));

  // A stored state that cannot be read stays on disk and gives false.
  {
    // The inner block ends the stream's life before the project reads it. The length 9 is passed
    // with the text because it begins with two zero bytes, at which a plain C string would end: 2
    // + 7 letters.
    std::unique_ptr<std::ostream> out(source->GetOStream(("ncAdaptivePipe" + std::to_string(model)).c_str()));
    ASSERT_TRUE(out);
    // A plain pipe's kind, then bytes that are no pipe state.
    *out << std::string("\0\0garbage", 9);
  }
  EXPECT_FALSE(project->AdaptivePredictionsOn(model, false));
  // The failed attempt must not remove the stream; only a restart or the deletion of the model
  // does so in these tests.
  EXPECT_TRUE(HasStream("ncAdaptivePipe"));

  // A batch project refuses.
  project->GetObservations()->SetBatchID(2);
  EXPECT_THROW(project->AdaptivePredictionsOn(model, true), NCError);
  project->GetObservations()->SetBatchID(0);
}

// Both streams are written first, by setting the options and by saving the pipe, so their absence
// at the end is the work of the deletion.
TEST_F(AdaptivePredictionsTest, DeletingTheModelForgetsItsAdaptation) {
  AdaptiveModelOptions options = Defaults();
  project->SetAdaptiveModelOptions(&options, model);
  ASSERT_TRUE(project->AdaptivePredictionsOn(model, false));
  ASSERT_TRUE(project->SaveAdaptivePipe(model));
  auto* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);
  bool asked = false;
  ASSERT_TRUE(project->DeleteModel(model, asked));
  EXPECT_FALSE(project->IsUsingAdaptivePredictions(model));
  EXPECT_EQ(project->GetAdaptivePipe(model), nullptr);
  // The lookup needs only the number kept in the fixture, so it still works when the model itself
  // is gone.
  EXPECT_FALSE(HasStream("ncAdaptiveModelOptions"));
  EXPECT_FALSE(HasStream("ncAdaptivePipe"));
}

}  // namespace
