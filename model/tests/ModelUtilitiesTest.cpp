// Related models of a project found from their records (groups, source
// models, PLS trees) and the variables a model needs, in a real project file.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "model/info/ModelInfo.h"
#include "model/tests/ModelProjectSupport.h"
#include "model/tests/ReferenceModelSupport.h"
#include "model/utilities/ModelUtilities.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTypeE.h"

namespace {

using modeltest::ModelFileProject;

// A live model over given X terms, found by the project as it finds any
// live model.
class TermsModel : public modeltest::ReferenceModel {
public:
  // Takes a copy of the given terms, so the caller's ColumnTerms may go out of scope. The terms
  // are set before IAmCreated is called, so anything that call sets off already sees them.
  TermsModel(int number, ModelProject* owner, const ColumnTerms& terms)
      : ReferenceModel(number, owner, nullptr) {
    xTerms = std::make_unique<ColumnTerms>(terms);
    IAmCreated();
  }
};

// Builds a term of a single variable. A lag of 0 is passed as a null lag list rather than as a
// list holding 0, so the term counts as unlagged.
ColumnTerm UtilityTerm(unsigned long id, int lag = 0) {
  const NCIntegralVector<unsigned long, 0> mothers(1, id);
  const NCIntegralVector<int, -99> lags(1, lag);
  return ColumnTerm(mothers, lag != 0 ? &lags : nullptr, nullptr);
}

// Copies into a std::vector so that the checks can compare against brace lists; unlike the set
// comparisons, these also check the order.
std::vector<int> ModelNumbersOf(const NCIntegralVector<int, -99>& list) {
  return std::vector<int>(list.begin(), list.end());
}

// Each test queues records with Record, writes them with Store and then asks ModelUtilities about
// the project. Tests that need a model's terms also put TermsModel objects in live, because a
// stored record here carries no terms.
class ModelUtilitiesTest : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  void SetUp() override {
    ASSERT_TRUE(CreateProjectFile("oz-model-utilities", "project.otp"));
    Open();
  }
  // The order matters: the live models were constructed with a pointer to the project, so they are
  // released first. The project goes next, while its file source is still attached, and the file
  // is removed last.
  void TearDown() override {
    for (TermsModel* m : live) m->DecrementUseCount();
    project.reset();
    files.SetSource(nullptr);
    RemoveProjectFile();
  }
  void Open() {
    ASSERT_TRUE(OpenSource());
    files.SetSource(source.get());
    project = std::make_unique<ModelFileProject>(files);
    project->InitModels();
  }
  // Drops the project and detaches the source before closing the file, then builds a new project
  // from it. What the test sees afterwards comes from the stored records, not from objects left in
  // memory.
  void Reopen() {
    project.reset();
    files.SetSource(nullptr);
    ASSERT_EQ(CloseSourceKeepingChanges(), "");
    Open();
  }
  // Queues a PLS record that the caller may change through the returned reference. Each record is
  // its own heap object, so the reference survives later growth of the vector, but it dangles once
  // Store has cleared the list.
  ModelInfo& Record(int number) {
    records.push_back(std::make_unique<ModelInfo>());
    records.back()->modelNumber = number;
    records.back()->modelType = ModelTypeE::PLSModel;
    return *records.back();
  }
  // Writes the queued records and has the project set up its models again. The queue is emptied,
  // so a second Store in the same test writes only the records added since and leaves the earlier
  // ones in the project.
  void Store() {
    for (const auto& r : records) project->SaveModelInfo(r.get(), ModelChangeInfo::SilentUpdate);
    records.clear();
    project->InitModels();
  }
  // Models that build on the given one, directly or through others. The utility adds to the set it
  // is handed, so the helper starts from an empty one.
  std::set<int> Dependants(int model) const {
    std::set<int> out;
    ModelUtilities::GetModelDependencies(project.get(), model, out);
    return out;
  }
  // The opposite direction: the models the given one builds on.
  std::set<int> Sources(int model) const {
    std::set<int> out;
    ModelUtilities::GetReverseModelDependencies(project.get(), model, out);
    return out;
  }

  // Declared before the project, which is constructed over it, so it is destroyed after the
  // project.
  FileProject files;
  std::unique_ptr<ModelFileProject> project;
  std::vector<std::unique_ptr<ModelInfo>> records;
  // Raw pointers, on each of which the fixture holds one use count; TearDown gives it up.
  std::vector<TermsModel*> live;
};

}  // namespace

// The chain is 1, 2, 3, with 4 on its own. Model 3 names only model 2, so its presence among the
// dependants of 1 shows that the search goes on through 2.
TEST_F(ModelUtilitiesTest, DependenciesFollowTheSourceModels) {
  Record(1);
  Record(2).sourceModels.push_back(1);
  Record(3).sourceModels.push_back(2);
  Record(4);
  Store();
  EXPECT_EQ(Dependants(1), (std::set<int>{2, 3}));
  EXPECT_EQ(Dependants(4), std::set<int>{});
  EXPECT_EQ(Sources(3), (std::set<int>{1, 2}));
  EXPECT_EQ(Sources(1), std::set<int>{});
  // What the caller already holds stays.
  std::set<int> held{9};
  ModelUtilities::GetModelDependencies(project.get(), 2, held);
  EXPECT_EQ(held, (std::set<int>{3, 9}));
}

// Model 2 builds on 1, 3 on 2 and 1 on 3. A search from 1 finds 2, then 3, then arrives back at 1;
// it must stop there and leave the starting model out of its own result.
TEST_F(ModelUtilitiesTest, ACycleInStoredSourceModelsEnds) {
  Record(1).sourceModels.push_back(3);
  Record(2).sourceModels.push_back(1);
  Record(3).sourceModels.push_back(2);
  Store();
  Reopen();
  EXPECT_EQ(Dependants(1), (std::set<int>{2, 3}));
  EXPECT_EQ(Sources(3), (std::set<int>{1, 2}));
  // A model that names itself as its source.
  Record(5).sourceModels.push_back(5);
  Store();
  EXPECT_EQ(Dependants(5), std::set<int>{});
}

// Model 1 has children 2 and 3, and 4 hangs below 2, so a full search from 1 goes two levels down.
TEST_F(ModelUtilitiesTest, PLSTreeDescendantsWithinTheWorksetGroup) {
  auto node = [this](int number, int parent, int workset) {
    ModelInfo& r = Record(number);
    r.worksetID = workset;
    r.plsTreeProperties.SetParentModel(parent);
  };
  node(1, 0, 7);
  node(2, 1, 7);
  node(3, 1, 7);
  node(4, 2, 7);
  node(5, 1, 8);  // another workset: not a candidate
  Store();
  std::set<int> out;
  ModelUtilities::GetPLSTreeDependencies(project.get(), 1, out, nullptr);
  EXPECT_EQ(out, (std::set<int>{2, 3, 4}));
  out.clear();
  // A candidate list holding just model 3. It limits the result, so 2 and 4 drop out although they
  // descend from 1.
  const NCIntegralVector<int, -99> candidates(1, 3);
  ModelUtilities::GetPLSTreeDependencies(project.get(), 1, out, &candidates);
  EXPECT_EQ(out, std::set<int>{3});
}

// Workset 5 holds the plain model 1 and the class models 2, 3 and 6, which share class mother 4;
// of these only 3 is not a batch model. Model 7 sits alone in workset 9 and must not turn up.
TEST_F(ModelUtilitiesTest, MatchingModelsByKind) {
  auto model = [this](int number, int type, int workset, int mother, bool batch) {
    ModelInfo& r = Record(number);
    r.modelType = type;
    r.worksetID = workset;
    r.classMother = mother;
    r.batchModel = batch;
  };
  model(1, ModelTypeE::PLSModel, 5, 0, false);
  model(2, ModelTypeE::PCA_Class, 5, 4, true);
  model(3, ModelTypeE::PCA_Class, 5, 4, false);
  model(6, ModelTypeE::PCA_Class, 5, 4, true);
  model(7, ModelTypeE::PLSModel, 9, 0, false);
  Store();
  using M = ModelUtilities::MatchingModelE;
  struct Case {
    int model;
    bool include;
    M kind;
    std::vector<int> expected;
  };
  // Model 1 is no class model, so ClassModels gives it at most itself. Model 3 is not a batch
  // model, so BatchClassModels gives only 3 and not 2 and 6. A negative number names a class
  // mother: -4 finds the three models whose mother is 4, and -8 finds none. Model 11 does not
  // exist, and asking to include it does not add it.
  const Case cases[] = {
      {1, true, M::ClassModels, {1}},
      {1, false, M::ClassModels, {}},
      {1, false, M::WorksetGroup, {2, 3, 6}},
      {3, true, M::ClassModels, {2, 3, 6}},
      {3, false, M::GroupOperations, {2, 6}},
      {2, true, M::BatchClassModels, {2, 6}},
      {3, true, M::BatchClassModels, {3}},
      {-4, false, M::ClassModels, {2, 3, 6}},
      {-8, true, M::WorksetGroup, {}},
      {11, true, M::WorksetGroup, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    EXPECT_EQ(ModelNumbersOf(ModelUtilities::FindMatchingModels(project.get(), c.model, c.include, c.kind)), c.expected);
  }
  // Models 2 and 6 are the batch models in the class group of model 3, and the first of them is
  // returned. A result of -1 means no model was found.
  EXPECT_EQ(ModelUtilities::FindMatchingBatchModel(project.get(), 0, 3), 2);
  EXPECT_EQ(ModelUtilities::FindMatchingBatchModel(project.get(), 2, 3), -1);
}

TEST_F(ModelUtilitiesTest, BatchLevelSourceModels) {
  auto model = [this](int number, std::vector<unsigned long> projects, const char* path) {
    ModelInfo& r = Record(number);
    r.modelType = ModelTypeE::PCA_Class;
    r.worksetID = 3;
    r.batchModel = true;
    r.name = CString(("M" + std::to_string(number)).c_str());
    for (unsigned long id : projects) {
      // Identifiers and paths are parallel lists, so each identifier gets a path entry even when
      // the path repeats.
      r.batchLevelProjectIDs.push_back(id);
      r.batchLevelProjectPaths.push_back(CString(path));
    }
  };
  model(1, {}, "");
  model(2, {77}, "/data/Level.otp");
  model(3, {77, 78}, "/data/level.OTP");
  Store();
  // The last argument is the number of source models expected. Models 2 and 3 both list project
  // 77, so 2 succeeds, while 3 below throws.
  EXPECT_EQ(ModelNumbersOf(ModelUtilities::GetBatchLevelSourceModels(project.get(), 77, 2)), (std::vector<int>{2, 3}));
  try {
    ModelUtilities::GetBatchLevelSourceModels(project.get(), 77, 3);
    ADD_FAILURE() << "no error";
  } catch (const NCError& e) {
    EXPECT_STREQ(e.Why(), "The source model(s) of the batch level project is no longer valid");
  }
  EXPECT_THROW(ModelUtilities::GetBatchLevelSourceModels(project.get(), 99, 1), NCError);
  // Without a name the first holder is taken. A name must match in case as well, so "M3" finds
  // model 3 and "m3" throws, whereas paths are compared without regard to case.
  EXPECT_EQ(ModelUtilities::GetBatchLevelSourceModel(project.get(), 77, nullptr), 2);
  EXPECT_EQ(ModelUtilities::GetBatchLevelSourceModel(project.get(), 77, "M3"), 3);
  EXPECT_THROW(ModelUtilities::GetBatchLevelSourceModel(project.get(), 77, "m3"), NCError);

  // No batch identifier: no paths. With one, each path once (case aside),
  // with its first holder.
  EXPECT_EQ(ModelUtilities::GetBatchLevelProjectPaths(project.get(), nullptr, nullptr), nullptr);
  files.observations.SetBatchID(1);
  NCIntegralVector<unsigned long, 0> ids;
  NCIntegralVector<int, -99> holders;
  // The caller owns the returned vector, hence the unique_ptr.
  std::unique_ptr<NCStringVector> paths(ModelUtilities::GetBatchLevelProjectPaths(project.get(), &ids, &holders));
  ASSERT_NE(paths, nullptr);
  ASSERT_EQ(paths->Size(), 1);
  EXPECT_STREQ((*paths)[1].GetString(), "/data/Level.otp");
  // Project 78 is missing because its path differs from that of 77 only in case and so counts as
  // already listed.
  EXPECT_EQ(ids, (NCIntegralVector<unsigned long, 0>(1, 77)));
  EXPECT_EQ(ModelNumbersOf(holders), std::vector<int>{2});
}

TEST_F(ModelUtilitiesTest, RequiredVariablesAndTheirLags) {
  const unsigned long temp = datasettest::AddVariable(files, "Temp");
  const unsigned long rel = datasettest::AddVariable(files, "$Temp [Rel]");
  const unsigned long smo = datasettest::AddVariable(files, "$Temp [Smo]");
  const unsigned long lower = datasettest::AddVariable(files, "$Temp [relative]");
  const unsigned long orphan = datasettest::AddVariable(files, "$Pres [Rel]");
  const unsigned long other = datasettest::AddVariable(files, "Flow");
  // Outside a batch project nothing is resolved.
  EXPECT_EQ(ModelUtilities::ResolveDerivedBatchVariable(project.get(), rel), rel);
  files.observations.SetBatchID(1);
  struct Case {
    unsigned long id, expected;
  };
  // Only the exact endings [Rel] and [Smo] resolve, and only when the variable they derive from
  // exists: "[relative]" is left alone, and "$Pres [Rel]" stays itself because there is no Pres.
  for (const Case& c : {Case{rel, temp}, Case{smo, temp}, Case{lower, lower}, Case{orphan, orphan}, Case{other, other}})
    EXPECT_EQ(ModelUtilities::ResolveDerivedBatchVariable(project.get(), c.id), c.expected) << c.id;

  // Model 2 takes results of model 1; Temp is lagged by 2 in model 1 and by
  // 2 and 3 in model 2.
  Record(1);
  Record(2).sourceModels.push_back(1);
  Record(3);
  Store();
  ColumnTerms first, second, squared;
  // This lag is given on the derived variable and must come out as a lag of 2 on Temp.
  first.AppendTerm(UtilityTerm(rel, 2));
  first.AppendTerm(UtilityTerm(other));
  second.AppendTerm(UtilityTerm(temp, 2));
  second.AppendTerm(UtilityTerm(temp, 3));
  NCIntegralVector<unsigned long, 0> twice(1, other);
  twice.push_back(other);
  squared.AppendTerm(ColumnTerm(twice, nullptr, nullptr));
  squared.AppendTerm(UtilityTerm(other, 1));
  squared.AppendTerm(UtilityTerm(other));
  live = {new TermsModel(1, project.get(), first), new TermsModel(2, project.get(), second),
          new TermsModel(3, project.get(), squared)};

  std::set<unsigned long> variables;
  std::map<unsigned long, NCIntegralVector<int, -99>> lags;
  // Flow occurs only in model 1, so finding it shows that the source model's terms are collected
  // too.
  EXPECT_TRUE(ModelUtilities::GetRequiredVariables(project.get(), 2, variables, lags));
  EXPECT_EQ(variables, (std::set<unsigned long>{temp, other}));
  // Flow is used unlagged and gets no entry. The size is asserted first because lags[temp] would
  // insert an empty entry if Temp were missing.
  ASSERT_EQ(lags.size(), 1u);
  EXPECT_EQ(ModelNumbersOf(lags[temp]), (std::vector<int>{2, 3}));

  // The outer form lists them in the dataset's order, with their lags.
  NCIntegralVector<unsigned long, 0> columns, rows;
  // The columns run against the order in which the variables were added, so the expected Flow,
  // Temp can only come from the dataset. The unneeded column between them must be skipped.
  for (unsigned long id : {other, lower, temp}) columns.push_back(id);
  rows.push_back(datasettest::AddObservation(files, "O1"));
  NCDataMatrix<float> values(1, 3, 1.0f);
  NCDataSet* dataSet = new NCDataSet(&files, "Data", 1, &values, &rows, &columns, "", nullptr, nullptr, false);
  files.dataSets[1] = dataSet;
  NCIntegralVector<unsigned long, 0> quantitative, qualitative;
  ModelUtilities::LagList quantitativeLags, qualitativeLags;
  EXPECT_TRUE(ModelUtilities::GetRequiredVariables(project.get(), 2, false, quantitative, qualitative, quantitativeLags,
                                                   qualitativeLags, false));
  NCIntegralVector<unsigned long, 0> expected(1, other);
  expected.push_back(temp);
  EXPECT_EQ(quantitative, expected);
  EXPECT_EQ(qualitative.Size(), 0);
  ASSERT_EQ(quantitativeLags.size(), 1u);
  EXPECT_EQ(quantitativeLags[0].first, temp);
  EXPECT_EQ(ModelNumbersOf(quantitativeLags[0].second), (std::vector<int>{2, 3}));
  EXPECT_TRUE(qualitativeLags.empty());
  // The entry is taken out of the map before the use count is given up, so files keeps no pointer
  // to a dataset that may be gone.
  files.dataSets.erase(1);
  dataSet->DecrementUseCount();

  // The plain term is found past the squared and the lagged one.
  EXPECT_EQ(ModelUtilities::GetModelIndexFromVariableID(project.get(), 3, other, false), 3);
  EXPECT_EQ(ModelUtilities::GetModelIndexFromVariableID(project.get(), 3, temp, false), -1);
}
