/*
 * Adds, removes and auto-fits components through OzmiraModelUtilities and checks the count each
 * call returns. The projects come from ProjectFixture, and a counter on the ModelChanged signal
 * shows which changes reach the views. Two kinds of question can stop a change: one goes through
 * the message box handler, the other through UserComm, and the tests script the answers to both.
 * The number of models left afterwards tells what an answer deleted.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/ApplicationSignals.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/tests/project/ModelTestSupport.h"
#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "platform/win/MessageBox.h"
#include "utilities/Exception.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "utilities/usercomm/UserComm.h"

namespace {

class OzmiraModelUtilitiesTest : public modeltest::ProjectFixture {
protected:
  void SetUp() override {
    modeltest::ProjectFixture::SetUp();
    // Connected before a test builds its project, so signals sent while it opens may be counted;
    // the tests set the counter to zero before they measure.
    connection = ApplicationSignals::Instance().ModelChanged.connect([this] { ++modelChanged; });
  }
  void TearDown() override {
    // The signal outlives the fixture, so the counter is disconnected before the project closes,
    // and the handler is cleared so that no later test meets Answer.
    connection.disconnect();
    OvSetMessageBoxHandler(nullptr);
    modeltest::ProjectFixture::TearDown();
  }

  int modelChanged = 0;
  boost::signals2::scoped_connection connection;
};

TEST_F(OzmiraModelUtilitiesTest, AutoFitToTheCountTheModelHasChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  ProjectionModel* model = Active()->GetModel();
  ASSERT_NE(nullptr, model);
  ASSERT_EQ(2, OzmiraModelUtilities::GetComponents(model));
  modelChanged = 0;
  EXPECT_EQ(2, OzmiraModelUtilities::AutoFit(2, model));
  EXPECT_EQ(0, modelChanged);

  // The same model refitted does tell the views.
  EXPECT_EQ(3, OzmiraModelUtilities::FitNextComponent(model));
  EXPECT_EQ(1, modelChanged);
  // Adding and deleting each send one signal, which takes the counter from 1 to 2.
  EXPECT_EQ(2, OzmiraModelUtilities::DeleteComponent(model));
  EXPECT_EQ(2, modelChanged);
  EXPECT_EQ(3, OzmiraModelUtilities::AutoFit(3, model));  // grows back to the maximum
  EXPECT_EQ(2, OzmiraModelUtilities::AutoFit(1, model));  // cut back, then two at least
  EXPECT_TRUE(OzmiraModelUtilities::CanDeleteComponent(model));
}

TEST_F(OzmiraModelUtilitiesTest, ModelThatIsNotActiveRefitsSilently) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    b.AddModel(ModelTypeE::PCA_X, 2);
    b.AddModel(ModelTypeE::PCA_X, 0);
  }));
  ASSERT_EQ(1, Active()->GetModelNumber());
  modeltest::ModelPtr other = Model(2);
  ASSERT_NE(nullptr, other.Get());
  EXPECT_TRUE(OzmiraModelUtilities::CanAutoFit(other.Get()));  // not fitted yet
  modelChanged = 0;
  EXPECT_EQ(2, OzmiraModelUtilities::FitTwoComponents(other.Get()));
  // Only a change to the active model is announced, and that is model 1 here.
  EXPECT_EQ(0, modelChanged);
  // The two queries accept null and say no, while the calls that change a model raise an error for
  // it.
  EXPECT_FALSE(OzmiraModelUtilities::CanAutoFit(nullptr));
  EXPECT_FALSE(OzmiraModelUtilities::CanDeleteComponent(nullptr));
}

TEST_F(OzmiraModelUtilitiesTest, O2plsModelGrowsByOrthogonalComponents) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    b.AddModel(ModelTypeE::PCA_X, 2);
    b.AddModel(ModelTypeE::O2PLSModel, 0, modeltest::EAsY);
  }));
  modeltest::ModelPtr model = Model(2);
  // The number of orthogonal components is read from the concrete class, because GetComponents
  // gives only the total.
  auto* o2pls = dynamic_cast<NCO2PLSModel*>(model.Get());
  ASSERT_NE(nullptr, o2pls);
  EXPECT_EQ(1, OzmiraModelUtilities::FitNextComponent(model.Get()));  // one predictive component
  EXPECT_EQ(0, o2pls->GetXSideOrthogonalComponents());
  // Without orthogonal components nothing is deleted.
  EXPECT_EQ(1, OzmiraModelUtilities::DeleteComponent(model.Get()));
  EXPECT_FALSE(OzmiraModelUtilities::CanDeleteComponent(model.Get()));
  // The total is the predictive component plus the orthogonal ones: 1 + 1 = 2. Deleting takes the
  // orthogonal one away again and leaves 1.
  EXPECT_EQ(2, OzmiraModelUtilities::FitNextComponent(model.Get()));
  EXPECT_EQ(1, o2pls->GetXSideOrthogonalComponents());
  EXPECT_TRUE(OzmiraModelUtilities::CanDeleteComponent(model.Get()));
  EXPECT_EQ(1, OzmiraModelUtilities::DeleteComponent(model.Get()));
  EXPECT_EQ(0, o2pls->GetXSideOrthogonalComponents());
  EXPECT_EQ(2, OzmiraModelUtilities::FitTwoComponents(model.Get()));
}

TEST_F(OzmiraModelUtilitiesTest, NullModelIsAnInternalError) {
  const struct {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"AutoFit", [] { OzmiraModelUtilities::AutoFit(2, nullptr); }},
      {"FitTwoComponents", [] { OzmiraModelUtilities::FitTwoComponents(nullptr); }},
      {"FitNextComponent", [] { OzmiraModelUtilities::FitNextComponent(nullptr); }},
      {"DeleteComponent", [] { OzmiraModelUtilities::DeleteComponent(nullptr); }},
  };
  for (const auto& c : cases) {
    // This text stays if the call raises nothing, so a missing exception shows up as a failed
    // comparison.
    std::string text = "(none)";
    try {
      c.call();
    } catch (const Exception& e) {
      text = e.Why().GetString();
    }
    EXPECT_EQ(std::string("Internal Error in OzmiraModelUtilities::") + c.name + ": invalid arguments.", text);
  }
  EXPECT_TRUE(OzmiraModelUtilities::IsMissingValue(-99.0f));
  // Lying below the marker is not enough: -99.5 is an ordinary value.
  EXPECT_FALSE(OzmiraModelUtilities::IsMissingValue(-99.5f));
}

// The message box's answer and what it was asked.
int gAnswer = IDNO;
std::vector<std::string> gQuestions;
// The handler is a plain function without captures, so its answer and its log are globals. They
// keep their values between tests, and each test sets what it relies on.
int Answer(CWnd*, const char* text, const char*, UINT) {
  gQuestions.push_back(text);
  return gAnswer;
}

TEST_F(OzmiraModelUtilitiesTest, DependentModelsAreDeletedOnlyWhenTheUserAgrees) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    b.AddModel(ModelTypeE::PCA_X, 2);
    b.AddModel(ModelTypeE::PCA_X, 2);
    b.AddModel(ModelTypeE::PCA_X, 2);
    // Models 2 and 3 use the results that model 1 exports.
    std::unique_ptr<ModelInfo> base(b.project.GetModelInfo(1));
    // The link is stored on both sides: model 1 is marked as a base, and models 2 and 3 name it as
    // their source.
    base->hierarchicalBaseType = 1;
    b.project.SaveModelInfo(base.get(), ModelChangeInfo::SilentUpdate);
    for (int n : {2, 3}) {
      std::unique_ptr<ModelInfo> info(b.project.GetModelInfo(n));
      info->sourceModels.push_back(1);
      b.project.SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
    }
  }));
  OvSetMessageBoxHandler(Answer);
  gQuestions.clear();
  gAnswer = IDNO;
  modeltest::ModelPtr model = Model(1);
  const int before = OzmiraModelUtilities::GetComponents(model.Get());
  EXPECT_FALSE(OzmiraModelUtilities::ConfirmDependentModels(model.Get()));
  EXPECT_EQ(before, OzmiraModelUtilities::AutoFit(before + 1, model.Get()));  // declined: unchanged
  // One question came from the direct call and one from inside AutoFit, which asks before it
  // changes the model.
  ASSERT_EQ(2u, gQuestions.size());
  EXPECT_EQ(
      "The following models use results from model 1: 2 and 3.\n\nThese models will be deleted if model 1 is "
      "changed. Do you want to continue?",
      gQuestions[0]);
  EXPECT_EQ(3, Project()->GetNumModels());

  gAnswer = IDYES;
  EXPECT_TRUE(OzmiraModelUtilities::ConfirmDependentModels(model.Get()));
  // The yes deletes models 2 and 3 at once, so 1 of 3 is left.
  EXPECT_EQ(1, Project()->GetNumModels());
  // Nothing depends on it any more: no question.
  gQuestions.clear();
  EXPECT_TRUE(OzmiraModelUtilities::ConfirmDependentModels(model.Get()));
  EXPECT_TRUE(gQuestions.empty());
}

// A PLS model with batch-level projects and models built on its results:
// the batch-level question comes first, so that a no to it deletes none of
// the dependent models (they went, and then the no kept the model as it was).
TEST_F(OzmiraModelUtilitiesTest, ANoToTheBatchLevelQuestionDeletesNoDependentModel) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    b.AddModel(ModelTypeE::PLSModel, 2, modeltest::EAsY);
    b.AddModel(ModelTypeE::PCA_X, 2);
    std::unique_ptr<ModelInfo> base(b.project.GetModelInfo(1));
    base->hierarchicalBaseType = 1;
    base->batchLevelProjectIDs.push_back(77u);
    base->batchLevelProjectPaths.push_back("Level.otp");
    b.project.SaveModelInfo(base.get(), ModelChangeInfo::SilentUpdate);
    std::unique_ptr<ModelInfo> dependant(b.project.GetModelInfo(2));
    dependant->sourceModels.push_back(1);
    b.project.SaveModelInfo(dependant.get(), ModelChangeInfo::SilentUpdate);
  }));
  OvSetMessageBoxHandler(Answer);
  // A yes makes a wrong order visible: if this question were asked, model 2 would be deleted and
  // the count below would drop to 1.
  gAnswer = IDYES;  // the dependent models' question, were it asked
  modeltest::ModelPtr model = Model(1);
  struct Case {
    const char* change;
    std::function<int(ProjectionModel*)> apply;
  };
  // Each refused change must leave two components and two models, which is why the three cases can
  // share one project.
  for (const Case& c : {Case{"add", OzmiraModelUtilities::FitNextComponent},
                        Case{"remove", OzmiraModelUtilities::DeleteComponent},
                        Case{"fit to 4", [](ProjectionModel* m) { return OzmiraModelUtilities::AutoFit(4, m); }}}) {
    gQuestions.clear();
    auto* scripted = new ScriptedUserComm{UserComm::AnswerNo};
    UserComm* previous = UserComm::SetUserComm(scripted);
    EXPECT_EQ(2, c.apply(model.Get())) << c.change;
    EXPECT_EQ(1u, scripted->QuestionsAsked()) << c.change;
    // SetUserComm returns the object it replaces. Putting the previous one back therefore hands
    // over the scripted one, which is deleted here after its count has been read.
    delete UserComm::SetUserComm(previous);
    EXPECT_TRUE(gQuestions.empty()) << c.change << ": " << (gQuestions.empty() ? "" : gQuestions[0]);
    EXPECT_EQ(2, Project()->GetNumModels()) << c.change;
  }
}

TEST_F(OzmiraModelUtilitiesTest, PhaseModelsOfAProjectWithoutPhases) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  // Without phases the model number passed in comes back, whatever phase is asked for.
  EXPECT_EQ(1, OzmiraModelUtilities::FindModelForPhase(3, Project(), 1));
  // The minimum over no phases is INT_MAX, so taking the smaller of it and a real count gives the
  // real count.
  EXPECT_EQ(INT_MAX, OzmiraModelUtilities::GetMinComponentsOverPhases({}, Project(), 1));
  std::unique_ptr<ModelInfo> info(Project()->GetModelInfo(1));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->SizeComponents(), OzmiraModelUtilities::GetTotalComponents(*info));
}

}  // namespace
