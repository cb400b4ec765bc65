// PLS trees built in a project file: splitting a fitted model level by
// level into child models, the records that carry the tree, changing the
// depth of a tree, and the tree as a dendrogram.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/UserCommScope.h"
#include "model/info/ModelInfo.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/OnionModel.h"
#include "numeric/cluster/DendroGramNode.h"
#include "platform/ncutil/NCProgress.h"
#include "project/plstrees/PLSTrees.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/Exception.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using DendroGram::DendroGramNode;
using projecttest::DataSetHold;

struct DestroyDendrogram {
  void operator()(DendroGramNode* node) const { node->Destroy(); }
};
using DendrogramHold = std::unique_ptr<DendroGramNode, DestroyDendrogram>;

struct ReleaseTestModel {
  void operator()(const ProjectionModel* model) const { model->DecrementUseCount(); }
};
using ModelHold = std::unique_ptr<ProjectionModel, ReleaseTestModel>;

// Presses Break as soon as the project stores a new model record.
class BreakOnNewModel : public projecttest::ProjectListener {
public:
  BreakOnNewModel() : ProjectListener(ProjectModels::NewModelRecord) {}
  ~BreakOnNewModel() override { NCProgress::ClearBreak(); }
  void CDMessage(int message, ClassID* cls, ConstructDestructMessageWrapper* wrapper) override {
    ProjectListener::CDMessage(message, cls, wrapper);
    if (message == ProjectModels::NewModelRecord) NCProgress::RequestBreak();
  }
};

class PLSTreesTest : public projecttest::ProjectInFileTest {
protected:
  PLSTreesTest() : ProjectInFileTest("oz-pls-trees", "Trees.otp", /*cvWhenFitting=*/true) {}

  void TearDown() override {
    user.reset();
    ProjectInFileTest::TearDown();
  }

  void CloseProject() override {
    dataSet = DataSetHold();
    ProjectInFileTest::CloseProject();
  }

  // n observations along a latent s = 1..n (dataset order), with Y rising
  // with s and four X columns that follow s with a small deterministic
  // wobble; the first column is Y unless withResponse is false. The
  // default workset is stored as a model of the type, fitted with the
  // given number of components; its number.
  int AddRoot(int n, ModelTypeE::CombinedType type, bool withResponse, int components) {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= n; ++i) {
      ids.push_back({CString(("o" + std::to_string(i)).c_str())});
      const float s = static_cast<float>(i);
      const float wobble = 0.3f * static_cast<float>((i * 7) % 5) - 0.6f;
      values.push_back({2.0f * s + 0.5f * static_cast<float>((i * 3) % 4), s + wobble, 0.5f * s - wobble,
                        std::sqrt(s) * 3.0f + 0.2f * static_cast<float>(i % 3), static_cast<float>((i * 5) % 11)});
    }
    auto parts = projecttest::Parts("Data", {{"Y", {}}, {"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, ids, values);
    if (withResponse) (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    dataSet = DataSetHold(project->CreateDataset(parts.get(), false));
    if (dataSet.Get() == nullptr) return 0;
    const int number = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), type);
    if (number <= 0) return 0;
    ModelHold model(project->GetModel(number));
    auto* onion = dynamic_cast<OnionModel*>(model.get());
    if (onion == nullptr) return 0;
    for (int a = 1; a <= components; ++a)
      if (!onion->NextComponent(nullptr, false, false)) return 0;
    return number;
  }

  // A PLS root of n observations fitted with the components and grown into
  // a tree by settings; a scripted user stays in place from here to the
  // end of the test. The root's number, 0 when it could not be made or
  // grown.
  int GrownRoot(int n, int components, const PLSTreeProperties& settings) {
    const int root = AddRoot(n, ModelTypeE::PLSModel, true, components);
    if (root <= 0) return 0;
    if (!user) user = std::make_unique<datasettest::UserCommScope>(new ScriptedUserComm());
    PLSTrees trees(project.Get(), &settings);
    return trees.CreateTreeFromModel(root, false) ? root : 0;
  }

  std::unique_ptr<ModelInfo> Record(int number) const {
    return std::unique_ptr<ModelInfo>(project->GetModelInfo(number));
  }

  std::vector<int> Models() const {
    std::vector<int> numbers;
    for (int i = 1; i <= project->GetNumModels(); ++i) numbers.push_back(project->GetModelNumber(i));
    return numbers;
  }

  // The models whose record names parent, ascending.
  std::vector<int> ChildrenOf(int parent) const {
    std::vector<int> children;
    for (int number : Models()) {
      std::unique_ptr<ModelInfo> info = Record(number);
      if (info && number != parent && info->plsTreeProperties.GetParentModel() == parent) children.push_back(number);
    }
    return children;
  }

  // The models level levels below root.
  std::vector<int> Level(int root, int level) const {
    std::vector<int> current{root};
    for (int k = 0; k < level; ++k) {
      std::vector<int> next;
      for (int model : current)
        for (int child : ChildrenOf(model)) next.push_back(child);
      current = next;
    }
    std::sort(current.begin(), current.end());
    return current;
  }

  std::vector<unsigned long> ObservationIDs(int number) const {
    const NCIntegralVector<unsigned long, 0> ids = project->GetObsIDsForModel(number);
    return std::vector<unsigned long>(ids.begin(), ids.end());
  }

  std::vector<float> FirstScores(int number) const {
    ModelHold model(project->GetModel(number));
    std::vector<float> scores;
    if (!model) return scores;
    const NCDataMatrix<float> t = model->GetT();
    for (int j = 1; j <= t.SizeColumns(); ++j) scores.push_back(t[1][j]);
    return scores;
  }

  static PLSTreeProperties Settings(int depth) {
    PLSTreeProperties settings;
    settings.SetDepth(depth);
    return settings;
  }

  static std::string Failure(PLSTrees& trees, int root, bool continueOnError) {
    try {
      trees.CreateTreeFromModel(root, continueOnError);
    } catch (const Exception& error) {
      return error.Why().GetString();
    }
    return "";
  }

  DataSetHold dataSet;
  std::unique_ptr<datasettest::UserCommScope> user;
};

TEST_F(PLSTreesTest, DepthOneSplitsTheRootAlongItsFirstScore) {
  const int root = GrownRoot(40, 2, Settings(1));
  ASSERT_GT(root, 0);

  const std::vector<int> children = ChildrenOf(root);
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(Models().size(), 3u);
  EXPECT_TRUE(ChildrenOf(children[0]).empty());
  EXPECT_TRUE(ChildrenOf(children[1]).empty());
  EXPECT_EQ(project->GetActiveModel(), root);

  // The root keeps the settings with the cut and the range of Y.
  std::unique_ptr<ModelInfo> rootRecord = Record(root);
  ASSERT_TRUE(rootRecord);
  EXPECT_EQ(rootRecord->plsTreeProperties.GetDepth(), 1);
  EXPECT_EQ(rootRecord->plsTreeProperties.GetParentModel(), 0);
  float yMin = 0, yMax = 0;
  rootRecord->plsTreeProperties.GetYData(yMin, yMax);
  ModelHold rootModel(project->GetModel(root));
  ASSERT_TRUE(rootModel);
  const NCDataMatrix<float> y = rootModel->GetPredictiveModel()->GetYVariables(true, true);
  float low = y[1][1], high = y[1][1];
  for (int i = 1; i <= y.SizeRows(); ++i) {
    low = std::min(low, y[i][1]);
    high = std::max(high, y[i][1]);
  }
  EXPECT_FLOAT_EQ(yMin, low);
  EXPECT_FLOAT_EQ(yMax, high);
  const float cut = rootRecord->plsTreeProperties.GetTSplit();
  ASSERT_NE(cut, -99.0f);

  // The two children share the root's observations out at the cut score:
  // each child's observations lie on one side of it.
  const std::vector<unsigned long> rootIDs = ObservationIDs(root);
  const std::vector<float> rootScores = FirstScores(root);
  ASSERT_EQ(rootIDs.size(), 40u);
  ASSERT_EQ(rootScores.size(), 40u);
  std::set<unsigned long> below, above;
  for (std::size_t k = 0; k < rootIDs.size(); ++k) (rootScores[k] < cut ? below : above).insert(rootIDs[k]);
  std::set<unsigned long> left, right;
  for (unsigned long id : ObservationIDs(children[0])) left.insert(id);
  for (unsigned long id : ObservationIDs(children[1])) right.insert(id);
  EXPECT_EQ(left, below);
  EXPECT_EQ(right, above);
  EXPECT_GE(left.size(), 5u);
  EXPECT_GE(right.size(), 5u);

  for (int child : children) {
    std::unique_ptr<ModelInfo> info = Record(child);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->plsTreeProperties.GetParentModel(), root);
    EXPECT_EQ(info->plsTreeProperties.GetDepth(), 0);
    EXPECT_FALSE(info->plsTreeProperties.IsDepthDirty());
    EXPECT_EQ(info->modelType, ModelTypeE::PLSModel);
    float childMin = 0, childMax = 0;
    info->plsTreeProperties.GetYData(childMin, childMax);
    EXPECT_FLOAT_EQ(childMin, low);
    EXPECT_FLOAT_EQ(childMax, high);
    EXPECT_EQ(info->plsTreeProperties.GetTSplit(), -99.0f);
    EXPECT_TRUE(project->IsModelFitted(child));
  }
}

TEST_F(PLSTreesTest, ChildrenGetTheSettingsNumberOfComponents) {
  PLSTreeProperties settings = Settings(1);
  settings.SetComponents(2);
  const int root = GrownRoot(40, 2, settings);
  ASSERT_GT(root, 0);
  const std::vector<int> children = ChildrenOf(root);
  ASSERT_EQ(children.size(), 2u);
  for (int child : children) {
    std::unique_ptr<ModelInfo> info = Record(child);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->SizeComponents(), 2) << child;
    EXPECT_EQ(info->plsTreeProperties.GetComponents(), 2);
  }
}

TEST_F(PLSTreesTest, ARootWithoutYOrComponentsGivesNoChildren) {
  const int pca = AddRoot(40, ModelTypeE::PCA_X, false, 2);
  ASSERT_GT(pca, 0);
  const PLSTreeProperties settings = Settings(2);
  PLSTrees trees(project.Get(), &settings);
  EXPECT_FALSE(trees.CreateTreeFromModel(pca, false));
  EXPECT_EQ(Models(), std::vector<int>{pca});
  EXPECT_EQ(Record(pca)->plsTreeProperties.GetDepth(), 2);

  // Unfitted: nothing is tried and nothing stored.
  const int unfitted = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PLSModel);
  ASSERT_GT(unfitted, 0);
  EXPECT_FALSE(trees.CreateTreeFromModel(unfitted, false));
  EXPECT_EQ(Record(unfitted)->plsTreeProperties.GetDepth(), 4);
  EXPECT_FALSE(trees.CreateTreeFromModel(99, false));
}

TEST_F(PLSTreesTest, AFailedCutOfTheRootIsPassedOnUnlessToldToContinue) {
  const int root = AddRoot(11, ModelTypeE::PLSModel, true, 1);
  ASSERT_GT(root, 0);
  const PLSTreeProperties settings = Settings(2);
  PLSTrees trees(project.Get(), &settings);
  EXPECT_EQ(Failure(trees, root, false), "The model contains too few observations.");
  EXPECT_EQ(Models(), std::vector<int>{root});
  EXPECT_EQ(Failure(trees, root, true), "");
  EXPECT_FALSE(trees.CreateTreeFromModel(root, true));
  EXPECT_EQ(Models(), std::vector<int>{root});
}

// Twelve observations are cut into halves of at least five; children that
// small are leaves: kept in the project, fitted, never split again.
TEST_F(PLSTreesTest, SmallChildrenAreLeavesThatStayInTheProject) {
  const int root = GrownRoot(12, 1, Settings(3));
  ASSERT_GT(root, 0);
  const std::vector<int> children = ChildrenOf(root);
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(Models().size(), 3u);
  // A cut at position 6 or 7 only.
  const std::size_t leftSize = ObservationIDs(children[0]).size(), rightSize = ObservationIDs(children[1]).size();
  EXPECT_TRUE((leftSize == 5 && rightSize == 7) || (leftSize == 6 && rightSize == 6)) << leftSize << " " << rightSize;
  for (int child : children) {
    EXPECT_TRUE(project->IsModelFitted(child)) << child;
    EXPECT_TRUE(ChildrenOf(child).empty());
    EXPECT_EQ(Record(child)->plsTreeProperties.GetDepth(), 2);
  }
}

TEST_F(PLSTreesTest, ATreeOfDepthThreeCutBackToOneAndGrownAgain) {
  PLSTreeProperties settings = Settings(3);
  const int root = GrownRoot(64, 2, settings);
  ASSERT_GT(root, 0);

  const std::vector<int> first = Level(root, 1), second = Level(root, 2), third = Level(root, 3);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 4u);
  ASSERT_FALSE(third.empty());
  EXPECT_TRUE(Level(root, 4).empty());
  for (int model : first) EXPECT_EQ(Record(model)->plsTreeProperties.GetDepth(), 2);
  for (int model : second) EXPECT_EQ(Record(model)->plsTreeProperties.GetDepth(), 1);
  for (int model : third) EXPECT_EQ(Record(model)->plsTreeProperties.GetDepth(), 0);
  // Children are numbered level by level.
  EXPECT_LT(first.back(), second.front());
  EXPECT_LT(second.back(), third.front());

  // Cut back to depth 1: the two lower levels go, the first stays with no
  // levels below it.
  settings.SetDepth(1);
  PLSTrees shallower(project.Get(), &settings);
  EXPECT_FALSE(shallower.UpdateDept(root));
  EXPECT_EQ(Level(root, 1), first);
  EXPECT_TRUE(Level(root, 2).empty());
  std::vector<int> expected{root};
  expected.insert(expected.end(), first.begin(), first.end());
  EXPECT_EQ(Models(), expected);
  for (int model : first) EXPECT_EQ(Record(model)->plsTreeProperties.GetDepth(), 0);
  EXPECT_EQ(Record(root)->plsTreeProperties.GetDepth(), 1);
  // Same depth again: nothing to do.
  EXPECT_FALSE(shallower.UpdateDept(root));

  // Deeper by one: the leaves are split again.
  settings.SetDepth(2);
  PLSTrees deeper(project.Get(), &settings);
  EXPECT_TRUE(deeper.UpdateDept(root));
  EXPECT_EQ(Level(root, 1), first);
  EXPECT_EQ(Level(root, 2).size(), 4u);
  EXPECT_TRUE(Level(root, 3).empty());
  for (int model : first) EXPECT_EQ(Record(model)->plsTreeProperties.GetDepth(), 1);
  for (int model : Level(root, 2)) EXPECT_EQ(Record(model)->plsTreeProperties.GetDepth(), 0);
}

TEST_F(PLSTreesTest, TheDendrogramOfDepthOneJoinsTheChildrenAtHeightOne) {
  const int root = GrownRoot(40, 2, Settings(1));
  ASSERT_GT(root, 0);
  const std::vector<int> children = ChildrenOf(root);
  ASSERT_EQ(children.size(), 2u);

  // Stored and read again from the file.
  ASSERT_NO_FATAL_FAILURE(Reopen());

  PLSTrees reader(project.Get(), nullptr);
  DendrogramHold dendrogram(reader.GetDendroGram(root));
  ASSERT_TRUE(dendrogram);
  EXPECT_FALSE(dendrogram->IsLeaf());
  EXPECT_FLOAT_EQ(dendrogram->Height(), 1.0f);
  EXPECT_EQ(dendrogram->GetModel(), root);
  EXPECT_EQ(dendrogram->SizeLeafs(), 2);

  // Each leaf holds the positions in the root of its child's observations.
  const std::vector<unsigned long> rootIDs = ObservationIDs(root);
  const DendroGramNode* leaves[2] = {dendrogram->GetLeft(), dendrogram->GetRight()};
  std::set<int> all;
  for (int side = 0; side < 2; ++side) {
    const DendroGramNode* leaf = leaves[side];
    ASSERT_TRUE(leaf->IsLeaf());
    EXPECT_EQ(leaf->GetModel(), children[static_cast<std::size_t>(side)]);
    std::vector<int> expected;
    for (unsigned long id : ObservationIDs(children[static_cast<std::size_t>(side)])) {
      const auto at = std::find(rootIDs.begin(), rootIDs.end(), id);
      ASSERT_NE(at, rootIDs.end());
      expected.push_back(static_cast<int>(at - rootIDs.begin()) + 1);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(*leaf->Items(), expected);
    all.insert(expected.begin(), expected.end());
  }
  EXPECT_EQ(all.size(), 40u);

  // A model that is no tree is a single leaf of all its observations.
  DendrogramHold single(reader.GetDendroGram(children[0]));
  ASSERT_TRUE(single);
  EXPECT_TRUE(single->IsLeaf());
  EXPECT_EQ(single->GetModel(), children[0]);
  EXPECT_EQ(reader.GetDendroGram(99), nullptr);
}

TEST_F(PLSTreesTest, DendrogramHeightsAreTheNodesShareOfTheRoot) {
  const PLSTreeProperties settings = Settings(2);
  const int root = GrownRoot(64, 2, settings);
  ASSERT_GT(root, 0);
  ASSERT_EQ(Level(root, 2).size(), 4u);

  PLSTrees trees(project.Get(), &settings);
  DendrogramHold dendrogram(trees.GetDendroGram(root));
  ASSERT_TRUE(dendrogram);
  EXPECT_EQ(dendrogram->SizeLeafs(), 4);
  std::list<int> items;
  dendrogram->GetLeafs(items);
  EXPECT_EQ(items.size(), 64u);
  EXPECT_EQ(std::set<int>(items.begin(), items.end()).size(), 64u);
  for (const DendroGramNode* node : {dendrogram->GetLeft(), dendrogram->GetRight()}) {
    ASSERT_FALSE(node->IsLeaf());
    std::unique_ptr<ModelInfo> info = Record(node->GetModel());
    ASSERT_TRUE(info);
    EXPECT_FLOAT_EQ(node->Height(), static_cast<float>(info->numObservations) / 64.0f);
    EXPECT_EQ(node->GetLeft()->GetModel(), ChildrenOf(node->GetModel()).front());
    EXPECT_EQ(node->GetRight()->GetModel(), ChildrenOf(node->GetModel()).back());
  }
}

// Break while the first child is made: the split stops there, the child
// stays as a leaf, and the dendrogram shows the rest of the root beside it.
TEST_F(PLSTreesTest, ABreakAfterTheFirstChildKeepsItAloneAndTheDendrogramShowsTheRest) {
  const int root = AddRoot(40, ModelTypeE::PLSModel, true, 2);
  ASSERT_GT(root, 0);
  const PLSTreeProperties settings = Settings(2);
  PLSTrees trees(project.Get(), &settings);
  datasettest::UserCommScope user{new ScriptedUserComm()};
  {
    BreakOnNewModel breaker;
    EXPECT_TRUE(trees.CreateTreeFromModel(root, false));
    EXPECT_EQ(breaker.messages.size(), 1u);
  }
  const std::vector<int> children = ChildrenOf(root);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_TRUE(ChildrenOf(children[0]).empty());
  // Not split: no cut is recorded.
  EXPECT_EQ(Record(root)->plsTreeProperties.GetTSplit(), -99.0f);

  DendrogramHold dendrogram(trees.GetDendroGram(root));
  ASSERT_TRUE(dendrogram);
  ASSERT_FALSE(dendrogram->IsLeaf());
  EXPECT_FLOAT_EQ(dendrogram->Height(), 1.0f);
  EXPECT_EQ(dendrogram->GetLeft()->GetModel(), children[0]);
  EXPECT_EQ(dendrogram->GetRight()->GetModel(), root);
  std::list<int> items;
  dendrogram->GetLeafs(items);
  EXPECT_EQ(items.size(), 40u);
  EXPECT_EQ(std::set<int>(items.begin(), items.end()).size(), 40u);
  EXPECT_EQ(static_cast<std::size_t>(dendrogram->GetLeft()->SizeItems()), ObservationIDs(children[0]).size());
}

}  // namespace
