// Phase-specific scaling and frozen weights of a workset, the frozen weight
// the data checks give a term without variance in one class, and the
// workset's own exclusion container.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/UserCommScope.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ExcludeStruct.h"
#include "workset/spec/ExcludeValuesContainer.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"
#include "workset/tests/WorksetTestSupport.h"

namespace {

struct ReleasePhaseWorkset {
  void operator()(WorksetSpec* w) const {
    if (w != nullptr) w->DecrementUseCount();
  }
};
typedef std::unique_ptr<WorksetSpec, ReleasePhaseWorkset> PhaseWorksetHolder;

struct ReleasePhasePipe {
  void operator()(PSPipe* p) const {
    if (p != nullptr) p->DecrementUseCount();
  }
};
typedef std::unique_ptr<PSPipe, ReleasePhasePipe> PhasePipeHolder;

// Variables V1.. over the rows of a table; the last one a Y variable when
// asked; each row's class when given; a batch project (one batch, the
// classes its phases "P1", "P2", ...) when asked.
struct PhaseProject {
  MemoryProject project;
  BatchImportSettings settings;
  NCIntegralVector<unsigned long, 0> variables, observations;
  datasettest::DataSetHolder dataSet;

  PhaseProject(const std::vector<std::vector<float>>& rows, bool lastIsY, const std::vector<int>& classes,
               bool batchProject) {
    const NCDataMatrix<float> values = worksettest::Matrix(rows);
    for (int c = 1; c <= values.SizeColumns(); ++c)
      variables.push_back(datasettest::AddVariable(project, ("V" + std::to_string(c)).c_str()));
    if (lastIsY) project.variables[variables[values.SizeColumns()]]->SetVariableBlock(VariableInfo::YIncluded);
    for (int r = 1; r <= values.SizeRows(); ++r) {
      std::vector<CString> ids{CString(("O" + std::to_string(r)).c_str())};
      if (batchProject) {
        ids.push_back(CString("b1"));
        ids.push_back(CString(("P" + std::to_string(classes[r - 1])).c_str()));
      }
      auto* info = new ObservationInfo(ids);
      if (!classes.empty()) info->SetDefaultClass(classes[r - 1]);
      project.observations.Add(info, nullptr);
      observations.push_back(info->GetUniqueID());
    }
    if (batchProject) {
      project.observations.SetBatchID(2);
      project.observations.SetPhaseID(3);
      settings.SetBatchID(2);
      settings.SetPhaseID(3);
      project.batchImportSettings = &settings;
      project.classNames = {CString("P1"), CString("P2")};
    }
    dataSet.reset(new NCDataSet(&project, "Data", 1, &values, &observations, &variables, "", nullptr, nullptr, false));
  }
  PhaseWorksetHolder Default(const NCWSOptions* options = nullptr) {
    PhaseWorksetHolder w(new WorksetSpec(dataSet.get(), options));
    w->MakeDefaultWorkset(true);
    return w;
  }
};

double SampleStdDev(const std::vector<float>& v) {
  double mean = 0;
  for (float x : v) mean += x;
  mean /= static_cast<double>(v.size());
  double ss = 0;
  for (float x : v) ss += (x - mean) * (x - mean);
  return std::sqrt(ss / static_cast<double>(v.size() - 1));
}

}  // namespace

TEST(PhaseScalingTest, FrozenWeightsAndCentresBecomeScalings) {
  PhaseProject p({{1, 2}, {3, 4}, {5, 7}}, false, {}, false);
  struct Case {
    double weight, center;
    bool percent, inverse;
    int base, centreType;
    float modifier, offset;
  };
  const Case cases[] = {
      {2, 5, false, false, ScaleE::Frozen, CenterTypeE::FrozenCenter, 2.0f, 5.0f},
      {2, 5, false, true, ScaleE::Frozen, CenterTypeE::FrozenCenter, 0.5f, 5.0f},
      {-4, -99, false, false, ScaleE::Frozen, CenterTypeE::Centered, 4.0f, -99.0f},
      {1, -99, false, false, ScaleE::NoScaling, CenterTypeE::Centered, 1.0f, -99.0f},
      {1, 3, false, true, ScaleE::Frozen, CenterTypeE::FrozenCenter, 1.0f, 3.0f},
      {-99, 0, true, false, ScaleE::UnitVariance, CenterTypeE::FrozenCenter, 1.0f, 0.0f},
      {0, 0, false, false, ScaleE::UnitVariance, CenterTypeE::NotCentered, 1.0f, 0.0f},
      {-3, 7, true, false, ScaleE::PercentOfCenter, CenterTypeE::FrozenCenter, 3.0f, 7.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.weight << " " << c.center << " " << c.percent << c.inverse);
    PhaseWorksetHolder w = p.Default();
    std::map<PhaseAndVarID, WeightAndCenter> table;
    table[PhaseAndVarID(CString(), p.variables[2])] = WeightAndCenter{c.weight, c.center};
    w->SetFrozenWeightsAndCenter(table, c.percent, c.inverse);
    // An entry for every phase goes to the block; the variable is not
    // phase-scaled.
    const ScaleStruct* s = w->GetScale(2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetBaseScale(), c.base);
    EXPECT_EQ(s->GetCenterType(), c.centreType);
    EXPECT_FLOAT_EQ(s->GetModifier(), c.modifier);
    EXPECT_FLOAT_EQ(s->GetOffset(), c.offset);
    EXPECT_FALSE(w->HasPhaseSpecificScaling(2));
    EXPECT_TRUE(w->GetPhaseAndVarIDToScaleStructMap().empty());
  }
}

TEST(PhaseScalingTest, ScalingOfATermInAPhase) {
  PhaseProject p({{1, 2}, {3, 4}, {5, 7}, {2, 2}}, false, {}, false);
  PhaseWorksetHolder w = p.Default();
  const ScaleStruct* ordinary = w->GetScale(1);
  // Without phase entries the phase changes nothing.
  EXPECT_EQ(w->GetScale(1, "P1"), ordinary);
  EXPECT_EQ(w->GetScale(0, "P1"), nullptr);

  std::map<PhaseAndVarID, WeightAndCenter> table;
  table[PhaseAndVarID(CString("P1"), p.variables[1])] = WeightAndCenter{2.0, 5.0};
  w->SetFrozenWeightsAndCenter(table, false, false);
  EXPECT_TRUE(w->HasPhaseSpecificScaling(1));
  EXPECT_FALSE(w->HasPhaseSpecificScaling(2));
  EXPECT_FALSE(w->HasPhaseSpecificScaling(0));
  // Phase names match without case; another phase gets unit variance.
  const ScaleStruct* inP1 = w->GetScale(1, "p1");
  ASSERT_NE(inP1, nullptr);
  EXPECT_EQ(inP1->GetBaseScale(), ScaleE::Frozen);
  EXPECT_FLOAT_EQ(inP1->GetModifier(), 2.0f);
  const ScaleStruct* inP2 = w->GetScale(1, "P2");
  ASSERT_NE(inP2, nullptr);
  EXPECT_EQ(*inP2, ScaleStruct(ScaleE::UnitVariance, CenterTypeE::Centered, 1.0f, 0, 0, -99.0f));
  // The block holds the default of a phase-scaled variable until a phase
  // is prepared.
  ASSERT_NE(w->GetScale(1), nullptr);
  EXPECT_EQ(w->GetScale(1)->GetBaseScale(), ScaleE::UnitVariance);

  // A lagged copy of the variable is never phase-scaled.
  NCIntegralVector<unsigned long, 0> mothers;
  mothers.push_back(p.variables[1]);
  const NCIntegralVector<int, -99> lag = worksettest::Ints({1});
  const int lagged = w->AddTerm(new ModelTerm(&mothers, &lag, p.project.GetVariables()), BlockE::XBlock);
  ASSERT_GT(lagged, 0);
  EXPECT_FALSE(w->HasPhaseSpecificScaling(lagged));
  EXPECT_EQ(w->GetScale(lagged, "P1"), w->GetScale(lagged));

  // Taking over a table leaves the argument empty.
  WorksetSpec::PhaseScaleMap other;
  other[PhaseAndVarID(CString("P2"), p.variables[2])] = ScaleStruct(ScaleE::Pareto, 2, 1.0f, 0, 0, -99.0f);
  other[PhaseAndVarID(CString(), p.variables[1])] = ScaleStruct();
  w->SetPhaseAndVarIDToScaleStructMap(other);
  EXPECT_TRUE(other.empty());
  EXPECT_EQ(w->GetPhaseScaledVariables(), (std::set<unsigned long>{p.variables[2]}));
  EXPECT_EQ(w->GetPhaseAndVarIDToScaleStructMap().size(), 2u);

  // Setting the ordinary scaling drops the variable's phase entries.
  const ScaleStruct pareto(ScaleE::Pareto, CenterTypeE::Centered, 1.0f, 0, 0, -99.0f);
  EXPECT_TRUE(w->SetScale(2, &pareto));
  EXPECT_FALSE(w->HasPhaseSpecificScaling(2));
  EXPECT_EQ(w->GetPhaseAndVarIDToScaleStructMap().size(), 1u);
  EXPECT_TRUE(w->GetPhaseScaledVariables().empty());
}

TEST(PhaseScalingTest, PipeOfAPhaseUsesItsScaling) {
  // One batch with phases 1 and 2; V1 frozen with weight 2 and no centre
  // in phase P1, unit variance elsewhere.
  const std::vector<std::vector<float>> rows = {{1, 5}, {2, 3}, {4, 8}, {3, 1}, {7, 2}, {5, 9}, {6, 4}};
  PhaseProject p(rows, false, {1, 1, 1, 1, 2, 2, 2}, true);
  PhaseWorksetHolder w = p.Default();
  ASSERT_EQ(w->GetUsedObsClassNums(), (std::set<int>{1, 2}));
  std::map<PhaseAndVarID, WeightAndCenter> table;
  table[PhaseAndVarID(CString("P1"), p.variables[1])] = WeightAndCenter{2.0, 0.0};
  w->SetFrozenWeightsAndCenter(table, false, false);
  datasettest::UserCommScope scope(new ScriptedUserComm());

  OvPointer<PSData> data;
  PhasePipeHolder pipe(w->GetPipe(&data, 1, ModelTypeE::PCA_Class, true, true, false));
  ASSERT_NE(pipe, nullptr);
  const NCDataMatrix<float>& x = data->GetXData()->values;
  ASSERT_EQ(x.SizeRows(), 4);
  for (int r = 1; r <= 4; ++r) EXPECT_FLOAT_EQ(x[r][1], 2.0f * rows[r - 1][0]) << r;

  OvPointer<PSData> second;
  PhasePipeHolder other(w->GetPipe(&second, 2, ModelTypeE::PCA_Class, true, true, false));
  ASSERT_NE(other, nullptr);
  const NCDataMatrix<float>& y = second->GetXData()->values;
  ASSERT_EQ(y.SizeRows(), 3);
  EXPECT_NEAR(y.GetColumnMean(1), 0.0, 1e-6);
  EXPECT_NEAR(y.GetColumnStdDev(1, -1), 1.0, 1e-5);
}

TEST(PhaseScalingTest, ChecksFreezeATermWithoutVarianceInItsClass) {
  // V2 is constant in class 1 and varies over the workset; V3 is Y.
  const std::vector<std::vector<float>> rows = {{1, 3, 2}, {4, 3, 5}, {2, 3, 1}, {6, 3, 7}, {3, 3, 4},
                                                {5, 8, 2}, {2, 1, 9}, {7, 6, 3}, {1, 2, 5}, {4, 9, 6}};
  std::vector<float> v2;
  for (const auto& row : rows) v2.push_back(row[1]);
  const double wholeWeight = 1.0 / SampleStdDev(v2);
  PhaseProject p(rows, true, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}, false);
  NCWSOptions options;
  options.minValuesOffMedian = 0;
  for (bool update : {false, true}) {
    SCOPED_TRACE(update);
    PhaseWorksetHolder w = p.Default(&options);
    const ScaleStruct before = *w->GetScale(2);
    auto* user = new ScriptedUserComm();
    datasettest::UserCommScope scope(user);
    WorksetSpec::CheckMisValContext context;
    OvPointer<PSData> data;
    PhasePipeHolder pipe(w->GetPipeAndCheckMisVal(&data, &context, 1, ModelTypeE::PLS_Class, true, true, update,
                                                  false, nullptr));
    ASSERT_NE(pipe, nullptr);
    EXPECT_TRUE(context.changed);
    EXPECT_EQ(user->QuestionsAsked(), 0u);
    ASSERT_FALSE(user->GetEntries().empty());
    EXPECT_EQ(user->GetEntries()[0].kind, ScriptedUserComm::Entry::Inform);
    EXPECT_EQ(std::string(user->GetEntries()[0].text.GetString()),
              "The following terms have no variance in class 1. The weight has been set to\nthe weight of the terms "
              "for the entire workset.\nV2\n");
    // The term stays, at its weight over the whole workset, centred on its
    // class value.
    const BlockData& x = *data->GetXData();
    ASSERT_EQ(x.values.SizeColumns(), 2);
    for (int r = 1; r <= x.values.SizeRows(); ++r) EXPECT_NEAR(x.values[r][2], 0.0, 1e-6);
    const ScaleStruct* now = w->GetScale(2);
    ASSERT_NE(now, nullptr);
    if (!update) {
      EXPECT_EQ(*now, before);  // the mother workset keeps its scaling
    } else {
      EXPECT_EQ(now->GetBaseScale(), ScaleE::Frozen);
      EXPECT_NEAR(now->GetModifier(), wholeWeight, 1e-5);
      EXPECT_FLOAT_EQ(now->GetOffset(), 3.0f);
    }
  }
}

// The checks of a class workset's pipe for class 1, with a user who answers
// the one question, about V2 having no variance there, by excluding it;
// `then` looks at what the user was told and at the pipe's data.
static void CheckClassOneExcludingV2(WorksetSpec& w,
                                     const std::function<void(const ScriptedUserComm&, PSData&)>& then) {
  auto* user = new ScriptedUserComm({1});
  datasettest::UserCommScope scope(user);
  WorksetSpec::CheckMisValContext context;
  OvPointer<PSData> data;
  PhasePipeHolder pipe(
      w.GetPipeAndCheckMisVal(&data, &context, 1, ModelTypeE::PLS_Class, true, true, false, false, nullptr));
  ASSERT_NE(pipe, nullptr);
  ASSERT_EQ(user->QuestionsAsked(), 1u);
  EXPECT_STREQ(user->GetEntries()[0].details, "The term 'V2' has zero or close to zero variance in class 1.");
  then(*user, *data);
}

TEST(PhaseScalingTest, ChecksAskAboutATermWithoutVarianceAnywhere) {
  // V2 is constant over the whole workset: there is no weight to freeze it
  // at, so the user is asked; the excluded term leaves the class model but,
  // without updating, stays in the workset.
  const std::vector<std::vector<float>> rows = {{1, 3, 2}, {4, 3, 5}, {2, 3, 1}, {6, 3, 7}, {3, 3, 4},
                                                {5, 3, 2}, {2, 3, 9}, {7, 3, 3}, {1, 3, 5}, {4, 3, 6}};
  PhaseProject p(rows, true, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}, false);
  NCWSOptions options;
  options.minValuesOffMedian = 0;
  PhaseWorksetHolder w = p.Default(&options);
  CheckClassOneExcludingV2(*w, [&](const ScriptedUserComm& user, PSData& data) {
    EXPECT_EQ(user.GetEntries().back().kind, ScriptedUserComm::Entry::Inform);
    EXPECT_EQ(user.GetEntries().back().messageId, 983629u);
    EXPECT_EQ(data.GetXData()->values.SizeColumns(), 1);
    EXPECT_EQ(w->SizeX(), 2);
  });
}

TEST(PhaseScalingTest, ChecksOfASingleClassWorksetActOnTheWorksetItself) {
  // Every observation in class 1: a class model of one class is not one of
  // several, so a term without variance is asked about rather than frozen,
  // and its exclusion removes it from the workset itself, with no note that
  // the mother workset keeps it.
  const std::vector<std::vector<float>> rows = {{1, 3, 2}, {4, 3, 5}, {2, 3, 1}, {6, 3, 7}, {3, 3, 4}, {5, 3, 2}};
  PhaseProject p(rows, true, {1, 1, 1, 1, 1, 1}, false);
  NCWSOptions options;
  options.minValuesOffMedian = 0;
  PhaseWorksetHolder w = p.Default(&options);
  ASSERT_EQ(w->SizeX(), 2);
  CheckClassOneExcludingV2(*w, [&](const ScriptedUserComm& user, PSData& data) {
    for (const ScriptedUserComm::Entry& e : user.GetEntries()) EXPECT_NE(e.messageId, 983629u);
    EXPECT_EQ(data.GetXData()->values.SizeColumns(), 1);
    EXPECT_EQ(w->SizeX(), 1);
  });
}

TEST(PhaseScalingTest, ExclusionContainerIsReplacedByACopy) {
  PhaseProject p({{1, 2}, {3, 4}}, false, {}, false);
  PhaseWorksetHolder w = p.Default();
  PhaseWorksetHolder copy(new WorksetSpec(*w));
  ASSERT_NE(w->GetExcludeValuesContainer(), nullptr);
  ExcludeValuesContainer replacement;
  copy->SetExcludeValuesContainer(&replacement);
  EXPECT_NE(copy->GetExcludeValuesContainer(), &replacement);
  EXPECT_NE(copy->GetExcludeValuesContainer(), w->GetExcludeValuesContainer());
  EXPECT_EQ(w->GetSharedCount(), 1);
  copy->SetExcludeValuesContainer(nullptr);
  ASSERT_NE(copy->GetExcludeValuesContainer(), nullptr);
  EXPECT_EQ(copy->GetExcludeValuesContainer()->Size(), 0);
}

// A workset given its own container back keeps its exclusions.
TEST(PhaseScalingTest, OwnExclusionContainerSetAgainKeepsItsExclusions) {
  PhaseProject p({{1, 2}, {3, 4}}, false, {}, false);
  PhaseWorksetHolder w = p.Default();
  ExcludeValuesContainer one;
  const ExcludeStruct limit(worksettest::Term({p.variables[1]}), 0.5f, 100.0f, 0, 0, -99.0f, -99.0f,
                            ExcludeStruct::Absolute, ExcludeStruct::Absolute, ExcludeStruct::Off, ExcludeStruct::Off,
                            nullptr, 3, -1, -1);
  one.AppendExcludedValues(&limit);
  w->SetExcludeValuesContainer(&one);
  w->SetExcludeValuesContainer(w->GetExcludeValuesContainer());
  ASSERT_NE(w->GetExcludeValuesContainer(), nullptr);
  ASSERT_EQ(w->GetExcludeValuesContainer()->Size(), 1);
  EXPECT_TRUE(*(*w->GetExcludeValuesContainer())[1] == limit);
}
