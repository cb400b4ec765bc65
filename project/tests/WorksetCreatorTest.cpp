// Saving worksets as models through the workset creator, and completing,
// copying and changing class-model groups, in a project file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/UserCommScope.h"
#include "model/info/ModelInfo.h"
#include "project/models/ModelGroupUtilities.h"
#include "project/models/WorksetCreator.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/OvPointer.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/pipes/ScaleStruct.h"
#include "workset/spec/WSSpecDiff.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::ProjectHold;
using WorksetHold = WorksetCreator::WorksetHold;
using ConstWorksetHold = WorksetCreator::ConstWorksetHold;

// Fixture holding one dataset in a project file. The tests build a WorksetSpec on that dataset,
// save it through WorksetCreator or straight through the project, and read the outcome back with
// Models, Grouped and Record. In a class group the mother workset has a negative number, its class
// models have positive ones, and all of them carry the same workset identifier, which is how a
// group is looked up.
class WorksetCreatorTest : public projecttest::ProjectInFileTest {
protected:
  WorksetCreatorTest() : ProjectInFileTest("oz-workset-creator", "Creator.otp") {}
  void SetUp() override {
    // A fatal assertion in the base SetUp returns from that function alone, so the wrapper is
    // needed to stop here too; otherwise the lines below would go on without a project.
    ASSERT_NO_FATAL_FAILURE(ProjectInFileTest::SetUp());
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    // The four columns follow different formulas so that no two of them are the same: observation
    // o5 gets A=5, B=25%7=4, C=25%11=3 and D=2+5=7.
    for (int i = 1; i <= 12; ++i) {
      ids.push_back({CString(("o" + std::to_string(i)).c_str())});
      values.push_back({static_cast<float>(i), static_cast<float>(i * i % 7), static_cast<float>((i * 5) % 11),
                        static_cast<float>(i % 3 + i)});
    }
    auto parts = projecttest::Parts("Data", {{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, ids, values);
    dataSet = DataSetHold(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
  }
  // Lets go of the fixture's own hold on the dataset before the base class closes the project, so
  // that the dataset is not still held from here at that point. Keep this order.
  void CloseProject() override {
    dataSet = DataSetHold();
    ProjectInFileTest::CloseProject();
  }

  // Each call gives a fresh, unsaved workset over the shared dataset, so a test can change its
  // copy without touching another one.
  WorksetHold DefaultWorkset() const {
    WorksetHold spec(new WorksetSpec(dataSet.Get(), nullptr));
    spec->MakeDefaultWorkset(true);
    return spec;
  }

  // Observations 1-4, 5-8, 9-12 in classes 1, 2, 3 (only the first count
  // classes named; the rest fall into the last named one).
  static void GiveClasses(WorksetSpec& spec, const std::vector<CString>& names) {
    NCIntegralVector<int, -99> classes;
    const int count = static_cast<int>(names.size());
    // With two names the count caps the class at 2: indexes 0-3 give class 1, 4-7 give class 2,
    // and 8-11 would give 3 but are cut to 2, so the second class has eight observations. The
    // names must not be empty, or every observation would get class 0.
    for (int i = 0; i < 12; ++i) classes.push_back(std::min(i / 4 + 1, count));
    spec.SetClasses(&classes);
    spec.SetClassNames(names);
  }

  // Plain PCA models 1 .. count.
  void AddPlainModels(int count) {
    for (int n = 1; n <= count; ++n) {
      WorksetHold spec = DefaultWorkset();
      spec->SetModelNumber(-n);
      OvPointer<PSData> data;
      PSPipe* pipe = spec->GetPipe(&data, 0, ModelTypeE::PCA_X, true, true, false);
      ASSERT_NE(pipe, nullptr);
      ASSERT_TRUE(project->SaveWorkSet(spec.Get(), pipe, data.Get(), 0, nullptr, nullptr, ModelTypeE::PCA_X, false, 0));
      // The use count that came with the pipe is given back by hand, after the save that still
      // needs the pipe; unlike data, it is a plain pointer that nothing releases at the end of the
      // scope.
      pipe->DecrementUseCount();
    }
  }

  // Makes one model depend on another by adding to the sourceModels of its stored record. No
  // results are really used; the entry alone is enough for the creator to ask before the source
  // model is edited.
  void UsesResultsOf(int model, int source) {
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(model));
    ASSERT_TRUE(info);
    info->sourceModels.push_back(source);
    project->SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
  }

  // Numbers of the ordinary and class models in project order, positions counted from 1. Mothers
  // do not show up here: a project with mother -1 and one class model gives {1}. Use Grouped to
  // see mothers.
  std::vector<int> Models() const {
    std::vector<int> numbers;
    for (int i = 1; i <= project->GetNumModels(); ++i) numbers.push_back(project->GetModelNumber(i));
    return numbers;
  }

  // Each mother followed by its class models, for example {-1, 1, 2, -2, 3, 4} for two groups. The
  // project returns null when it has no groups, which becomes an empty vector here.
  std::vector<int> Grouped() const {
    const NCIntegralVector<int, -99>* grouped = project->GetGroupedModels();
    return grouped != nullptr ? std::vector<int>(grouped->begin(), grouped->end()) : std::vector<int>();
  }

  // The caller owns the returned record. Mothers have records too, reached by their negative
  // number.
  std::unique_ptr<ModelInfo> Record(int number) const { return std::unique_ptr<ModelInfo>(project->GetModelInfo(number)); }

  // A class group made by the creator from a workset with the named
  // classes: mother -1 and one model per class.
  void MakeGroup(const std::vector<CString>& names) {
    WorksetHold spec = DefaultWorkset();
    GiveClasses(*spec, names);
    // Class 0 asks for a model of every class, where a positive number picks a single one, and
    // InvalidType leaves the model type to the creator.
    WorksetCreator creator(spec, ConstWorksetHold(), *project, WorksetCreator::NewWorkset, 0,
                           ModelTypeE::InvalidType);
    ASSERT_TRUE(creator.Execute());
  }

  DataSetHold dataSet;
};

// The Y variable decides the type: neither the workset nor the creator is told PLS_Class, yet both
// class models get it. The workset passed in becomes the mother itself and is renumbered to -1.
TEST_F(WorksetCreatorTest, ATwoClassWorksetWithYBecomesAPLSClassMother) {
  WorksetHold spec = DefaultWorkset();
  ASSERT_GT(spec->SetBlock(4, BlockE::YBlock), 0);
  GiveClasses(*spec, {"a", "b"});
  WorksetCreator creator(spec, ConstWorksetHold(), *project, WorksetCreator::NewWorkset, 0, ModelTypeE::InvalidType);
  ASSERT_TRUE(creator.Execute());

  EXPECT_TRUE(spec->GetIsMotherWorkset());
  EXPECT_EQ(spec->GetModelNumber(), -1);
  EXPECT_EQ(Grouped(), (std::vector<int>{-1, 1, 2}));
  for (int number : {1, 2}) {
    std::unique_ptr<ModelInfo> info = Record(number);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->modelType, ModelTypeE::PLS_Class);
    EXPECT_EQ(info->classOrPhase, number);
    // Compared without its sign, so the test holds whether the record keeps the mother as 1 or as
    // -1.
    EXPECT_EQ(std::abs(info->classMother), 1);
  }
  // The first class model becomes the active one, and the group as a whole counts as selected.
  EXPECT_EQ(project->GetActiveModel(), 1);
  EXPECT_TRUE(project->IsModelGroupSelected());
}

// Same workset as in the test before, but the creator gets class 1 instead of 0. That yields one
// model with a positive number, no mother and no selected group, though the type is still
// PLS_Class.
TEST_F(WorksetCreatorTest, WithOneClassOnlyTheWorksetIsAnOrdinaryClassModel) {
  WorksetHold spec = DefaultWorkset();
  ASSERT_GT(spec->SetBlock(4, BlockE::YBlock), 0);
  GiveClasses(*spec, {"a", "b"});
  WorksetCreator creator(spec, ConstWorksetHold(), *project, WorksetCreator::NewWorkset, 1, ModelTypeE::InvalidType);
  ASSERT_TRUE(creator.Execute());
  EXPECT_FALSE(spec->GetIsMotherWorkset());
  EXPECT_EQ(spec->GetModelNumber(), 1);
  std::unique_ptr<ModelInfo> info = Record(1);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->modelType, ModelTypeE::PLS_Class);
  EXPECT_EQ(project->GetActiveModel(), 1);
  EXPECT_FALSE(project->IsModelGroupSelected());
}

// Both unfitted models go before the new one is numbered, so number 1 is free again and the result
// is {1} rather than {1, 2, 3}.
TEST_F(WorksetCreatorTest, ANewWorksetTakesNoClassesAsPCAAndRemovesUnfittedModels) {
  AddPlainModels(2);
  WorksetHold spec = DefaultWorkset();
  WorksetCreator creator(spec, ConstWorksetHold(), *project, WorksetCreator::NewWorkset, 0, ModelTypeE::InvalidType);
  ASSERT_TRUE(creator.Execute());
  EXPECT_EQ(Models(), (std::vector<int>{1}));
  EXPECT_EQ(Record(1)->modelType, ModelTypeE::PCA_X);
  EXPECT_EQ(project->GetActiveModel(), 1);
}

// Editing model 3 asks about the models using its results.
TEST_F(WorksetCreatorTest, EditingAModelOthersDependOnAsksFirst) {
  struct Case {
    std::vector<int> dependants;
    const char* details;
  };
  const Case cases[] = {
      {{5}, "Model 5 is dependent on the model you are editing.\nIf you continue it will be deleted."},
      {{5, 7}, "Model 5 and 7 are dependent on the model you are editing.\nIf you continue they will be deleted."},
      {{5, 7, 9},
       "Model 5, 7 and 9 are dependent on the model you are editing.\nIf you continue they will be deleted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.details);
    // The framework has already run SetUp once for this test. Each case needs a project whose nine
    // models start at 1, so the project is torn down and built again.
    TearDown();
    SetUp();
    AddPlainModels(9);
    for (int dependant : c.dependants) UsesResultsOf(dependant, 3);
    const std::vector<int> before = Models();
    // Cancel must come first: it has to leave all nine models in place, so that Yes then starts
    // from the same state in the same project.
    for (int answer : {int(UserComm::AnswerCancel), int(UserComm::AnswerYes)}) {
      ConstWorksetHold old(project->GetWSSpec(3));
      ASSERT_NE(old.Get(), nullptr);
      // The copy is left unchanged, so the question depends on the models that use the results and
      // not on what was edited.
      WorksetHold edited(new WorksetSpec(*old.Get()));
      WorksetCreator creator(edited, old, *project, WorksetCreator::EditWorkset, 0, ModelTypeE::InvalidType);
      auto* user = new ScriptedUserComm{answer};
      datasettest::UserCommScope scope(user);
      EXPECT_EQ(creator.Execute(), answer == UserComm::AnswerYes);
      ASSERT_GE(user->GetEntries().size(), 1u);
      const ScriptedUserComm::Entry& asked = user->GetEntries()[0];
      EXPECT_EQ(asked.kind, ScriptedUserComm::Entry::YesCancel);
      EXPECT_EQ(asked.text, CString("Do you want to continue?"));
      EXPECT_EQ(asked.details, CString(c.details));
      EXPECT_EQ(asked.caption, CString("Save Workset"));
      if (answer != UserComm::AnswerYes) {
        EXPECT_EQ(Models(), before);
        continue;
      }
      EXPECT_EQ(user->QuestionsAsked(), 1u);
      // What should remain after Yes: for dependants 5 and 7 that is 1, 2, 3, 4, 6, 8 and 9. The
      // edited model keeps its number, and the other unfitted models stay, unlike when a new
      // workset is saved.
      std::vector<int> left;
      for (int number : before)
        if (std::find(c.dependants.begin(), c.dependants.end(), number) == c.dependants.end())
          left.push_back(number);
      EXPECT_EQ(Models(), left);
      EXPECT_EQ(project->GetActiveModel(), 3);
    }
  }
}

// The mother is saved alone first, then a model for the middle class, which leaves classes 1 and 3
// to be filled in. Numbers follow the order of creation and not the class: model 1 has class 2,
// model 2 has class 1 and model 3 has class 3.
TEST_F(WorksetCreatorTest, AGroupGainsTheModelsOfItsMissingClasses) {
  WorksetHold mother = DefaultWorkset();
  GiveClasses(*mother, {"a", "b", "c"});
  mother->SetIsMotherWorkset(true);
  mother->SetModelNumber(1);
  ASSERT_TRUE(
      project->SaveWorkSet(mother.Get(), nullptr, nullptr, 0, nullptr, nullptr, ModelTypeE::InvalidType, true, 0));
  ASSERT_EQ(mother->GetModelNumber(), -1);

  // Copying the mother makes this a member of her group; the lookup by her workset identifier
  // further down finds this model along with the added ones.
  WorksetHold second(new WorksetSpec(*mother.Get()));
  second->SetIsMotherWorkset(false);
  second->SetClass(2);
  second->SetModelNumber(1);
  OvPointer<PSData> data;
  PSPipe* pipe = second->GetPipe(&data, 2, ModelTypeE::PCA_Class, true, true, false);
  ASSERT_NE(pipe, nullptr);
  ASSERT_TRUE(project->SaveWorkSet(second.Get(), pipe, data.Get(), 0, nullptr, nullptr, ModelTypeE::PCA_Class, true, 0));
  pipe->DecrementUseCount();
  ASSERT_EQ(Models(), (std::vector<int>{1}));

  std::unique_ptr<ModelInfo> motherInfo = Record(-1);
  ASSERT_TRUE(motherInfo);
  ProjectUtilities::CreateRemainingGroupModels(mother.Get(), motherInfo.get(), *project, ModelTypeE::InvalidType,
                                               true);
  EXPECT_EQ(Models(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Record(2)->classOrPhase, 1);
  EXPECT_EQ(Record(3)->classOrPhase, 3);
  EXPECT_EQ(Record(2)->modelType, ModelTypeE::PCA_Class) << "no Y: PCA class models";
  // The first model that was added becomes active, not the one that was already there.
  EXPECT_EQ(project->GetActiveModel(), 2);
  std::vector<int> group;
  EXPECT_TRUE(ProjectUtilities::GetModelGroupNumbers(*project, mother->GetWSID(), group));
  EXPECT_EQ(group, (std::vector<int>{1, 2, 3}));
  // An unknown identifier also empties the vector, which still holds {1, 2, 3} from the call
  // above.
  EXPECT_FALSE(ProjectUtilities::GetModelGroupNumbers(*project, 12345u, group));
  EXPECT_TRUE(group.empty());
}

// The scale is changed in a copy of model 1's workset, and the difference between the two is then
// applied to the whole group. Both models must take it while keeping their numbers, classes and
// shared identifier.
TEST_F(WorksetCreatorTest, AGroupTakesOverAChangeOfOneWorkset) {
  MakeGroup({"a", "b"});
  ASSERT_EQ(Grouped(), (std::vector<int>{-1, 1, 2}));
  ConstWorksetHold old(project->GetWSSpec(1));
  ASSERT_NE(old.Get(), nullptr);
  WorksetHold edited(new WorksetSpec(*old.Get()));
  const ScaleStruct pareto(ScaleE::Pareto, CenterTypeE::Centered, 1.0f, 0, 0, -99.0f);
  ASSERT_TRUE(edited->SetScale(1, &pareto));
  WSSpecDiff difference(old.Get(), edited.Get());
  // Read before old is let go on the next line, since the hold is empty from then on.
  const unsigned long worksetID = old->GetWSID();
  old = ConstWorksetHold();

  std::list<int> changed;
  project->ApplyDiffToModelGroup(worksetID, &difference, &changed, ModelTypeE::InvalidType);
  EXPECT_EQ(changed, (std::list<int>{1, 2}));
  EXPECT_EQ(Models(), (std::vector<int>{1, 2}));
  for (int number : {1, 2}) {
    ConstWorksetHold target(project->GetWSSpec(number));
    ASSERT_NE(target.Get(), nullptr);
    ASSERT_NE(target->GetScale(1), nullptr);
    EXPECT_EQ(*target->GetScale(1), pareto) << number;
    EXPECT_EQ(target->GetWSID(), worksetID);
    EXPECT_EQ(Record(number)->classOrPhase, number);
  }
  // The edited model's stored workset is the edited workset.
  std::ostringstream expected(std::ios::binary);
  // Writes the workset through its stream base to get the bytes to compare with the project's
  // stream. Both buffers are binary so that no line ends are translated.
  expected << *static_cast<const UStreamBase*>(edited.Get());
  std::unique_ptr<std::istream> in(source->GetIStream("ncwsspec1"));
  ASSERT_TRUE(in);
  std::ostringstream stored(std::ios::binary);
  stored << in->rdbuf();
  EXPECT_EQ(stored.str(), expected.str());
}

// Here the change goes through the creator and starts from the mother. She is checked along with
// models 1 and 2, because she must take the new scale as well.
TEST_F(WorksetCreatorTest, EditingAMotherWorksetChangesEveryModelOfItsGroup) {
  MakeGroup({"a", "b"});
  ConstWorksetHold old(project->GetWSSpec(-1));
  ASSERT_NE(old.Get(), nullptr);
  WorksetHold edited(new WorksetSpec(*old.Get()));
  const ScaleStruct pareto(ScaleE::Pareto, CenterTypeE::Centered, 1.0f, 0, 0, -99.0f);
  ASSERT_TRUE(edited->SetScale(2, &pareto));
  WorksetCreator creator(edited, old, *project, WorksetCreator::EditWorkset, 0, ModelTypeE::InvalidType);
  old = ConstWorksetHold();
  ASSERT_TRUE(creator.Execute());
  EXPECT_EQ(Grouped(), (std::vector<int>{-1, 1, 2}));
  for (int number : {-1, 1, 2}) {
    ConstWorksetHold target(project->GetWSSpec(number));
    ASSERT_NE(target.Get(), nullptr);
    ASSERT_NE(target->GetScale(2), nullptr);
    EXPECT_EQ(*target->GetScale(2), pareto) << number;
  }
  EXPECT_EQ(project->GetActiveModel(), 1);
  EXPECT_TRUE(project->IsModelGroupSelected());
}

TEST_F(WorksetCreatorTest, RenamingAClassRebuildsTheGroup) {
  MakeGroup({"a", "b"});
  ConstWorksetHold mother(project->GetWSSpec(-1));
  ASSERT_NE(mother.Get(), nullptr);
  WorksetHold edited(new WorksetSpec(*mother.Get()));
  edited->SetClassNames({"a", "z"});
  WSSpecDiff difference(mother.Get(), edited.Get());
  const unsigned long worksetID = mother->GetWSID();
  mother = ConstWorksetHold();

  std::list<int> changed;
  project->ApplyDiffToModelGroup(worksetID, &difference, &changed, ModelTypeE::InvalidType);
  EXPECT_EQ(changed, (std::list<int>{1, 2})) << "the old models went; their numbers are free again";
  std::vector<int> group;
  // The rebuilt group is still found under the identifier of the old one.
  ASSERT_TRUE(ProjectUtilities::GetModelGroupNumbers(*project, worksetID, group));
  EXPECT_EQ(group, (std::vector<int>{1, 2}));
  std::unique_ptr<ModelInfo> info = Record(2);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->GetClassPhaseName(2), CString("z"));
}

TEST_F(WorksetCreatorTest, CopyingAGroupMakesANewGroupAfterTheHighestModel) {
  MakeGroup({"a", "b"});
  std::unique_ptr<ModelInfo> first = Record(1);
  ASSERT_TRUE(first);
  // Narrowed to 32 unsigned bits before widening, so a negative value is not sign-extended where
  // unsigned long has 64 bits: -1 becomes 4294967295. Within this test the name source means this
  // identifier and hides the fixture's member.
  const unsigned long source = static_cast<std::uint32_t>(first->worksetID);
  std::list<int> made;
  // NoIdentifier makes the copy a group of its own: it gets a new identifier shared by models 3
  // and 4, and its own mother -2.
  ASSERT_TRUE(project->CopyModelGroup(source, NCProject::NoIdentifier, &made, nullptr, ModelTypeE::InvalidType));
  EXPECT_EQ(made, (std::list<int>{3, 4}));
  std::unique_ptr<ModelInfo> copy = Record(3);
  ASSERT_TRUE(copy);
  EXPECT_NE(static_cast<std::uint32_t>(copy->worksetID), static_cast<std::uint32_t>(source));
  EXPECT_EQ(static_cast<std::uint32_t>(Record(4)->worksetID), static_cast<std::uint32_t>(copy->worksetID));
  EXPECT_EQ(Grouped(), (std::vector<int>{-1, 1, 2, -2, 3, 4}));

  // An identifier no group carries copies nothing.
  EXPECT_FALSE(project->CopyModelGroup(12345u, NCProject::NoIdentifier, nullptr, nullptr, ModelTypeE::InvalidType));
}

TEST_F(WorksetCreatorTest, DeletingAGroupTakesItsModelsAndMother) {
  MakeGroup({"a", "b", "c"});
  ASSERT_EQ(Grouped(), (std::vector<int>{-1, 1, 2, 3}));
  bool asked = false;
  // The last class model of a group takes the mother along.
  ASSERT_TRUE(project->DeleteModel(1, asked));
  ASSERT_TRUE(project->DeleteModel(2, asked));
  EXPECT_EQ(Grouped(), (std::vector<int>{-1, 3}));
  ASSERT_TRUE(project->DeleteModel(3, asked));
  // With the last group gone the project returns null and not an empty list, so callers must check
  // the pointer before reading it.
  EXPECT_EQ(project->GetGroupedModels(), nullptr);
  EXPECT_FALSE(source->StreamExists("ncwsspec-1"));

  // The freed numbers are used again, so the second group is also -1, 1, 2. This time a single
  // deletion of the mother's number removes the whole group.
  MakeGroup({"a", "b"});
  ASSERT_EQ(Grouped(), (std::vector<int>{-1, 1, 2}));
  EXPECT_TRUE(project->DeleteModel(-1, asked));
  EXPECT_EQ(project->GetGroupedModels(), nullptr);
  EXPECT_FALSE(source->StreamExists("ncmodelinfo-1"));
}

}  // namespace

namespace {

// Ends as a new workset saved through the creator does, but the call needs nothing except the
// project and builds the workset itself.
TEST_F(WorksetCreatorTest, TheDefaultWorksetReplacesUnfittedModels) {
  AddPlainModels(2);
  ProjectUtilities::CreateDefaultWorkset(*project);
  EXPECT_EQ(Models(), (std::vector<int>{1}));
  EXPECT_EQ(Record(1)->modelType, ModelTypeE::PCA_X);
  EXPECT_EQ(project->GetActiveModel(), 1);
}

TEST_F(WorksetCreatorTest, TargetsForRefittingAModel) {
  AddPlainModels(2);
  // Starts as the opposite of the expected answer, which proves that the call sets it.
  bool isClass = true;
  EXPECT_EQ(ProjectUtilities::GetUnfittedTargetModelNumber(*project, 1, isClass), 1);
  EXPECT_FALSE(isClass);
  EXPECT_EQ(ProjectUtilities::GetUnfittedTargetModelNumber(*project, 2, isClass), 1)
      << "an unfitted model of no class with a lower index";

  std::unique_ptr<ModelInfo> info;
  // With true the model's own workset is returned, number 2, although the unfitted target found
  // for the same model above is 1. The record handed back belongs to that same workset.
  WorksetCreator::ConstWorksetHold own = ProjectUtilities::GetTargetSpec(*project, 2, true, isClass, &info);
  ASSERT_NE(own.Get(), nullptr);
  EXPECT_EQ(own->GetModelNumber(), 2);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->modelNumber, 2);
}

// For a member of a group, both the workset and the record come from the mother, so the number is
// -1 and not the 2 that was asked for.
TEST_F(WorksetCreatorTest, TheOwnWorksetOfAClassModelIsItsGroupsMother) {
  MakeGroup({"a", "b"});
  bool isClass = false;
  std::unique_ptr<ModelInfo> info;
  WorksetCreator::ConstWorksetHold mother = ProjectUtilities::GetTargetSpec(*project, 2, true, isClass, &info);
  EXPECT_TRUE(isClass);
  ASSERT_NE(mother.Get(), nullptr);
  EXPECT_TRUE(mother->GetIsMotherWorkset());
  EXPECT_EQ(mother->GetModelNumber(), -1);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->modelNumber, -1);
}

}  // namespace
