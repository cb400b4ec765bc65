#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/ApplicationSignals.h"
#include "app/project/ModelChange.h"
#include "app/project/ProjectConfiguration.h"
#include "app/project/ProjectUtilities.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/tests/project/ModelTestSupport.h"
#include "model/info/ModelInfo.h"
#include "numeric/scaling/TransformE.h"
#include "numeric/scaling/TransformStruct.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"
#include "workset/pipes/ScaleStruct.h"
#include "workset/spec/WorksetSpec.h"

namespace {

TEST(ModelChangeTest, TypeOfTheRebuiltModel) {
  const struct {
    std::vector<int> classes;
    bool hasClassNames, classesOnlyForDA;
    int modelType;
    bool opls;
    int numberOfY;
    int expected;
    bool batchObservationLevel = false;
  } cases[] = {
      {{1, 2, 1, 0}, true, false, 2, true, 0, 88},   // two classes with OPLS
      {{1, 2, 1}, true, false, 2, false, 0, 82},     // two classes without
      {{1, 2, 3, 1}, true, false, 2, true, 0, 82},   // three classes
      {{2, 2, 0}, true, false, 2, true, 0, 17},      // one class
      {{}, false, false, 17, false, 0, 255},         // no Y, no classes: the workset decides
      {{}, false, false, 2, true, 1, 8},             // one Y with OPLS
      {{}, false, false, 2, true, 2, 255},           // two Y with OPLS
      {{1, 2}, true, true, 2, true, 0, 255},         // classes only count for DA models
      {{1, 2}, true, true, 88, true, 0, 88},
      // A batch project's one-Y model is its batch model, OPLS asked or not.
      {{}, false, false, 255, true, 1, 255, true},
      {{1, 2}, true, true, 255, true, 1, 255, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, ModelTypeForChange(c.classes, c.hasClassNames, c.classesOnlyForDA, c.modelType, c.opls,
                                             c.numberOfY, c.batchObservationLevel))
        << c.classes.size() << " classes, type " << c.modelType << ", opls " << c.opls << ", Y " << c.numberOfY
        << ", batch " << c.batchObservationLevel;
}

// ---- Rebuilding the active model of a project file ----------------------------

// One class name per observation o1..o16, cycling through names.
std::vector<CString> Cycling(const std::vector<CString>& names) {
  std::vector<CString> classes;
  for (int i = 0; i < 16; ++i) classes.push_back(names[i % names.size()]);
  return classes;
}

struct ApplyCase {
  const char* name;
  std::function<void(ModelChange&)> edit;
  bool opls;
  int type;
  const char* typeName;
};

class ModelChangeApplyTest : public modeltest::ProjectFixture, public testing::WithParamInterface<ApplyCase> {};

TEST_P(ModelChangeApplyTest, TypeOfTheNewActiveModel) {
  const ApplyCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ASSERT_EQ(1, Active()->GetModelNumber());
  ModelChange change(*Active());
  EXPECT_EQ("The project could not be updated.", change.failureTitle);
  ASSERT_TRUE(change.PrepareWorkset(false, false));
  c.edit(change);
  ASSERT_TRUE(change.Apply(c.opls, 0, false, false, "rebuilt", true));

  const std::shared_ptr<OzmiraModel> active = Active();
  ASSERT_TRUE(active);
  EXPECT_EQ(2, active->GetModelNumber());
  EXPECT_EQ(c.type, active->GetModelType(false));
  EXPECT_EQ(c.typeName, std::string(active->GetModelTypeName()));
  EXPECT_GE(OzmiraModelUtilities::GetComponents(active->GetModel()), 2);
  // The old model is gone with its settings; the new one's are stored.
  EXPECT_EQ(1, Project()->GetNumModels());
  EXPECT_EQ(2, ReadStoredActiveModel(Project()));
  StoredModelSettings stored;
  TemplateConfiguration configuration;
  EXPECT_TRUE(LoadProjectConfiguration(Project(), 2, stored, configuration));
  EXPECT_FALSE(LoadProjectConfiguration(Project(), 1, stored, configuration));
  EXPECT_EQ("rebuilt", active->GetModelDescription());
  EXPECT_TRUE(dialogs.empty());
}

const std::vector<CString> kTwo = {"a", "b"};
const std::vector<CString> kThree = {"a", "b", "c"};

INSTANTIATE_TEST_SUITE_P(
    Types, ModelChangeApplyTest,
    testing::Values(
        ApplyCase{"TwoClassesWithOpls",
                  [](ModelChange& c) { c.ApplyObservationClasses(Cycling(kTwo), kTwo, GroupBySettings()); }, true,
                  88, "OPLS-DA"},
        ApplyCase{"ThreeClasses",
                  [](ModelChange& c) { c.ApplyObservationClasses(Cycling(kThree), kThree, GroupBySettings()); },
                  true, 82, "PLS-DA"},
        ApplyCase{"OneYWithOpls",
                  [](ModelChange& c) {
                    c.RemoveVariables({5});
                    c.AddVariables(1, {5});
                  },
                  true, 8, "OPLS"},
        ApplyCase{"NoYNoClasses", [](ModelChange&) {}, true, 17, "PCA-X"},
        // Classes are named, never measured: the quantitative D gives none,
        // and as the grouping column it is no term of the model.
        ApplyCase{"GroupedByAQuantitativeVariable",
                  [](ModelChange& c) {
                    GroupBySettings groupBy;
                    groupBy.column = "D";
                    c.ApplyGroupBy(groupBy);
                    EXPECT_TRUE(c.GetWorkset()->GetClasses().empty());
                    EXPECT_EQ(4, c.GetWorkset()->SizeTerms());
                    EXPECT_EQ("D", c.GetTemplateSettings().groupBy.column);
                  },
                  true, 17, "PCA-X"}),
    [](const testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

class ModelChangeFailureTest : public modeltest::ProjectFixture {};

TEST_F(ModelChangeFailureTest, FailedApplyRebindsTheOldModelAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ModelChange change(*Active());
  ASSERT_TRUE(change.PrepareWorkset(false, false));
  // Two observations left: no model can be made from them.
  std::vector<int> all;
  for (int i = 1; i <= 14; ++i) all.push_back(i);
  change.ExcludeObservations(all);
  ASSERT_EQ(2, change.GetWorkset()->SizeObservations());

  EXPECT_FALSE(change.Apply(false, 0, false, false, nullptr, false));
  ASSERT_EQ(1u, dialogs.size());
  EXPECT_EQ("The project could not be updated.", dialogs[0].mainInstruction);
  EXPECT_FALSE(dialogs[0].content.IsEmpty());
  ASSERT_TRUE(Active());
  EXPECT_EQ(1, Active()->GetModelNumber());
  EXPECT_NE(nullptr, Active()->GetModel());
  EXPECT_EQ(1, Project()->GetActiveModel());
  modeltest::ModelPtr old = Model(1);
  EXPECT_NE(nullptr, old.Get());

  // Told to pass the failure on: nothing shown, the old model bound again.
  ModelChange again(*Active());
  ASSERT_TRUE(again.PrepareWorkset(false, false));
  again.ExcludeObservations(all);
  bool thrown = false;
  try {
    again.Apply(false, 0, false, false, nullptr, true);
  } catch (const Exception& e) {
    thrown = !e.Why().IsEmpty();
  }
  EXPECT_TRUE(thrown);
  EXPECT_EQ(1u, dialogs.size());
  EXPECT_EQ(1, Active()->GetModelNumber());
}

// No variable left: the data give no model, and the refusal says what may
// cause that.
TEST_F(ModelChangeFailureTest, AModelTheDataCannotGiveIsRefusedWithWhatMayCauseIt) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ModelChange change(*Active());
  ASSERT_TRUE(change.PrepareWorkset(false, false));
  change.RemoveTerms({1, 2, 3, 4, 5});
  EXPECT_FALSE(change.Apply(false, 0, false, false, nullptr, false));
  ASSERT_EQ(1u, dialogs.size());
  EXPECT_EQ("The project could not be updated.", dialogs[0].mainInstruction);
  const std::string content = dialogs[0].content.GetString();
  EXPECT_EQ(0u, content.find("The model could not be created using the data. This problem can be caused by variety "
                             "of issues, including:\n\n* There are less than three included "))
      << content;
  EXPECT_EQ(1, Active()->GetModelNumber());
}

TEST_F(ModelChangeFailureTest, ModelMadeBeforeTheFailureStaysInTheProject) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ModelChange change(*Active());
  ASSERT_TRUE(change.PrepareWorkset(false, false));
  // One variable gives one component at most.
  change.RemoveTerms({2, 3, 4, 5});
  ASSERT_EQ(1, change.GetWorkset()->SizeTerms());
  EXPECT_FALSE(change.Apply(false, 0, false, false, nullptr, false));
  ASSERT_EQ(1u, dialogs.size());
  EXPECT_EQ("The project could not be updated.", dialogs[0].mainInstruction);
  EXPECT_EQ(1, Active()->GetModelNumber());
  EXPECT_EQ(1, Project()->GetActiveModel());
  EXPECT_EQ(2, Project()->GetNumModels()) << std::string(dialogs[0].content);
}

TEST_F(ModelChangeFailureTest, FailureAfterTheSwitchBindsTheProjectsActiveModelAgain) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ModelChange change(*Active());
  ASSERT_TRUE(change.PrepareWorkset(false, false));
  // A view that fails while it hears of the new model.
  bool thrown = false;
  boost::signals2::scoped_connection failing = ApplicationSignals::Instance().ModelChanged.connect([&thrown] {
    if (thrown) return;
    thrown = true;
    throw Exception("The view could not be updated.|The plot of model 2 failed.");
  });
  EXPECT_FALSE(change.Apply(false, 0, false, false, nullptr, false));
  EXPECT_TRUE(thrown);
  ASSERT_EQ(1u, dialogs.size());
  // The text after "|" goes to the expanded area.
  EXPECT_EQ("The view could not be updated.", dialogs[0].content);
  EXPECT_EQ("The plot of model 2 failed.", dialogs[0].expandedInformation);
  ASSERT_TRUE(Active());
  EXPECT_EQ(1, Active()->GetModelNumber());
  EXPECT_EQ(1, Project()->GetActiveModel());
  EXPECT_EQ(2, Project()->GetNumModels());  // the new model stays, the old is not deleted
}

TEST_F(ModelChangeFailureTest, EditsLeaveNoUseOfTheDatasetBehind) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  const OvPointer<const NCDataSet, MemberFuncDeleter<const NCDataSet>> dataSet(
      static_cast<const NCProject*>(Project())->GetDataSet(1));
  ASSERT_NE(nullptr, dataSet.Get());
  const int uses = dataSet->GetUseCount();
  {
    ModelChange change(*Active());
    ASSERT_TRUE(change.PrepareWorkset(false, false));
    change.RemoveVariables({1, 2});
    change.AddVariables(0, {1, 2});
    change.IncludeObservations({-1});
  }
  EXPECT_EQ(uses, dataSet->GetUseCount());
}

TEST_F(ModelChangeFailureTest, WorksetEditsAndKeepingThePreviousModel) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ModelChange change(*Active());
  ASSERT_TRUE(change.PrepareWorkset(false, false));
  WorksetSpec* workset = change.GetWorkset();
  ASSERT_NE(nullptr, workset);
  change.ExcludeObservations({2, 3, 3});
  EXPECT_EQ(14, workset->SizeObservations());
  change.IncludeObservations({3, 2, 3});
  EXPECT_EQ(16, workset->SizeObservations());
  change.ExcludeObservations({16});
  change.IncludeObservations({-1});
  EXPECT_EQ(16, workset->SizeObservations());

  change.RemoveTerms({4, 4, 5});  // each once, from the highest down
  EXPECT_EQ(3, workset->SizeTerms());
  change.AddVariables(1, {5});
  EXPECT_EQ(1, workset->SizeY(-1));
  ScalingSettings pareto;
  pareto.kind = ScalingSettings::Pareto;
  change.ApplyScaling(pareto);
  EXPECT_EQ(2, workset->GetScale(1)->GetBaseScale());
  EXPECT_EQ(1, workset->GetScale(4)->GetBaseScale());  // Y keeps unit variance
  EXPECT_EQ(ScalingSettings::Pareto, change.GetTemplateSettings().scaling.kind);
  change.RemoveYTerms();
  EXPECT_EQ(0, workset->SizeY(-1));

  ASSERT_TRUE(change.Apply(false, 3, false, true, nullptr, true));
  EXPECT_EQ(2, Project()->GetNumModels());  // the previous model kept
  EXPECT_EQ(2, Active()->GetModelNumber());
  const std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(
      ReadProjectConfigurationText(static_cast<NCProjectBase*>(Project()))));
  ASSERT_TRUE(xml);
  ASSERT_TRUE(xml->ChangeSubSection("ModelData"));
  ASSERT_TRUE(xml->ChangeSubSection("M2"));
  int maximum = 0;
  EXPECT_TRUE(xml->ReadInt("AutoFitMaxNumComponents", maximum));
  EXPECT_EQ(3, maximum);
  EXPECT_TRUE(xml->HasSection("Template", 1));
}

TEST_F(ModelChangeFailureTest, FirstModelOfAProject) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  TemplateConfiguration configuration;
  configuration.name = "Overview";
  configuration.autoFitMaxNumComponents = 3;
  ModelChange change(*program, configuration);
  EXPECT_EQ("The project could not be created.", change.failureTitle);
  EXPECT_EQ(255, change.modelType);
  ASSERT_TRUE(change.PrepareWorkset(false, true));
  EXPECT_EQ(0, change.GetWorkset()->SizeTerms());
  change.AddVariables(0, {1, 2, 3, 4});
  ASSERT_TRUE(change.Apply(false, 0, true, false, nullptr, true));
  // Maximum 0: the template's auto-fit maximum.
  EXPECT_EQ(3, OzmiraModelUtilities::GetComponents(Model(2).Get()));
  EXPECT_EQ(2, Project()->GetNumModels());
  EXPECT_EQ(2, Project()->GetActiveModel());
  EXPECT_EQ(2, ReadStoredActiveModel(Project()));
  StoredModelSettings stored;
  TemplateConfiguration read;
  ASSERT_TRUE(LoadProjectConfiguration(Project(), 2, stored, read));
  EXPECT_EQ("Overview", read.GetName());
}

TEST_F(ModelChangeFailureTest, StoredOplsdaVariableMakesAnOplsModelOplsda) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    b.AddModel(ModelTypeE::PCA_X);
    b.AddModel(ModelTypeE::OPLSModel, 2, modeltest::EAsY);
    StoredModelSettings settings;
    settings.oplsdaVariable = "D";
    settings.oplsdaGenerated = true;
    ASSERT_TRUE(SaveProjectConfiguration(b.project.GetDataSource(), 2, 4, settings, TemplateConfiguration()));
  }));
  program->SetActiveModel(2);
  ASSERT_TRUE(Active());
  EXPECT_EQ(4, Active()->GetModelType(true));
  EXPECT_EQ(88, Active()->GetModelType(false));
  EXPECT_EQ("OPLS-DA", std::string(Active()->GetModelTypeName()));
  // A change from it aims at the reported type.
  ModelChange change(*Active());
  EXPECT_EQ(88, change.modelType);
}

// What a user changes in the active model, then saves: the reopened file
// must hold the model the window showed, with its components and scaling,
// and the change must leave the project modified so that closing asks.
struct SavedChangeCase {
  const char* name;
  // Changes the active model of the program; false when it failed.
  std::function<bool(OzmiraProject&)> change;
  int activeModel;      // the model number after the change
  int models;           // models in the project afterwards
  int components;       // of the active model
  int firstTermScale;   // base scale of the first X term
  bool logOfB;          // B carries a log transformation
  int terms;            // terms of the active model's workset
  bool logOfLastTerm;   // the last term (a lagged copy, where one is made) carries a log
};

bool SavedChangeRebuild(OzmiraProject& program, const std::function<void(ModelChange&)>& edit) {
  std::shared_ptr<OzmiraModel> active = program.GetActiveModel();
  if (!active) return false;
  ModelChange change(*active);
  if (!change.PrepareWorkset(true, false)) return false;
  edit(change);
  try {
    return change.Apply(false, 0, false, false, nullptr, true);
  } catch (const Exception& e) {
    ADD_FAILURE() << "the change failed: " << std::string(e.Why());
    return false;
  }
}

// B log-transformed as the individual transformations dialog hands it over,
// and the variable numbered lagged by one.
bool SavedChangeLogOfBAndLag(OzmiraProject& program, int lagged) {
  return SavedChangeRebuild(program, [lagged](ModelChange& change) {
    TransformSettings transform;
    transform.kind = TransformSettings::Individual;
    TransformStruct log;
    log.SetTransform(TransformE::Log);
    log.SetConstant(0, 1.0f);
    log.SetConstant(1, 1.0f);
    transform.variables["B"] = log;
    change.SetLags(lagged, {1});
    change.ApplyTransforms(transform);
  });
}

ProjectionModel* SavedChangeFitted(OzmiraProject& program) {
  std::shared_ptr<OzmiraModel> active = program.GetActiveModel();
  return active ? active->GetModel() : nullptr;
}

class ModelChangeSaveTest : public modeltest::ProjectFixture, public testing::WithParamInterface<SavedChangeCase> {};

TEST_P(ModelChangeSaveTest, SavedFileHoldsTheChangedModel) {
  const SavedChangeCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 3); }));
  ASSERT_FALSE(program->IsModified());
  ASSERT_TRUE(c.change(*program));
  ASSERT_TRUE(Active());
  ASSERT_EQ(c.activeModel, Active()->GetModelNumber());
  ASSERT_EQ(c.components, OzmiraModelUtilities::GetComponents(SavedChangeFitted(*program)));
  EXPECT_TRUE(program->IsModified()) << "closing would not ask to save the change";

  ASSERT_TRUE(program->Save());
  EXPECT_FALSE(program->IsModified());
  ASSERT_TRUE(program->Close());
  program = std::make_unique<OzmiraProject>();
  ASSERT_TRUE(program->Open(path.c_str()));

  EXPECT_EQ(c.models, Project()->GetNumModels());
  ASSERT_TRUE(Active());
  ASSERT_EQ(c.activeModel, Active()->GetModelNumber());
  EXPECT_EQ(c.components, OzmiraModelUtilities::GetComponents(SavedChangeFitted(*program)));
  OzmiraModel::WorksetPtr workset = Active()->GetWorksetSpec();
  ASSERT_NE(nullptr, workset.Get());
  EXPECT_EQ(c.terms, workset->SizeTerms());
  ASSERT_NE(nullptr, workset->GetScale(1));
  EXPECT_EQ(c.firstTermScale, workset->GetScale(1)->GetBaseScale());
  const TransformStruct* transform = workset->GetTransform(2);
  EXPECT_EQ(c.logOfB, transform != nullptr && transform->GetTransform() == TransformE::Log);
  const TransformStruct* last = workset->GetTransform(workset->SizeTerms());
  EXPECT_EQ(c.logOfLastTerm, last != nullptr && last->GetTransform() == TransformE::Log);
  if (c.activeModel != 1) {
    EXPECT_EQ(nullptr, Model(1).Get()) << "the replaced model is still in the file";
  }
}

INSTANTIATE_TEST_SUITE_P(
    UserChanges, ModelChangeSaveTest,
    testing::Values(
        SavedChangeCase{"ParetoScaling",
                        [](OzmiraProject& p) {
                          return SavedChangeRebuild(p, [](ModelChange& change) {
                            ScalingSettings pareto;
                            pareto.kind = ScalingSettings::Pareto;
                            change.ApplyScaling(pareto);
                          });
                        },
                        2, 1, 2, 2, false, 5, false},
        SavedChangeCase{"LogOfBAndLagOfA",
                        [](OzmiraProject& p) { return SavedChangeLogOfBAndLag(p, 1); },
                        2, 1, 2, 1, true, 6, false},
        // The transformed variable lagged too, as the individual
        // transformations dialog hands it over: the copy follows its mother.
        SavedChangeCase{"LogAndLagOfB",
                        [](OzmiraProject& p) { return SavedChangeLogOfBAndLag(p, 2); },
                        2, 1, 2, 1, true, 6, true},
        SavedChangeCase{"AddComponent",
                        [](OzmiraProject& p) {
                          ProjectionModel* fitted = SavedChangeFitted(p);
                          return fitted != nullptr && OzmiraModelUtilities::FitNextComponent(fitted) == 4;
                        },
                        1, 1, 4, 1, false, 5, false},
        SavedChangeCase{"RemoveComponent",
                        [](OzmiraProject& p) {
                          ProjectionModel* fitted = SavedChangeFitted(p);
                          return fitted != nullptr && OzmiraModelUtilities::DeleteComponent(fitted) == 2;
                        },
                        1, 1, 2, 1, false, 5, false}),
    [](const testing::TestParamInfo<SavedChangeCase>& info) { return std::string(info.param.name); });


// Lags added in the window's individual transformations are weighed as the
// variable they copy. B has one outlier in its last row, which a lag shifts
// out of its copy's rows: scaled to their own spread, the copies would
// weigh seven times B. The hand values (Python's statistics.stdev, n - 1):
// B = 3 1 4 1 5 9 2 6 5 3 5 60 has s = 16.3225072, weight 1/s = 0.0612651;
// its first 11 rows (the lag-1 copy) 1/s = 0.4225771, its first 10 (lag 2)
// 1/s = 0.4048882.
std::unique_ptr<DatasetComponents> OutlierAtTheEndParts() {
  const float b[] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 60};
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int i = 1; i <= 12; ++i) {
    ids.push_back({CString(("o" + std::to_string(i)).c_str())});
    values.push_back({static_cast<float>(i), b[i - 1], static_cast<float>((i * 5) % 11)});
  }
  return projecttest::Parts("Data", {{"A", {}}, {"B", {}}, {"C", {}}}, ids, values);
}

TEST_F(ModelChangeFailureTest, ALagAddedInTheWindowTakesTheWeightOfItsVariable) {
  ASSERT_NO_FATAL_FAILURE(
      Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }, OutlierAtTheEndParts));
  {
    ModelChange change(*Active());
    ASSERT_TRUE(change.PrepareWorkset(true, false));
    change.SetLags(2, {1, 2});
    ASSERT_TRUE(change.Apply(false, 0, false, false, nullptr, true));
  }
  ProjectionModel* fitted = Active() ? Active()->GetModel() : nullptr;
  ASSERT_NE(nullptr, fitted);
  const ColumnTerms* terms = fitted->GetXTerms();
  ASSERT_NE(nullptr, terms);
  const NCDataVector<float> weights = fitted->GetXScalingWeights(TriState::No);
  ASSERT_EQ(terms->Size(), weights.Size());
  const unsigned long b = (*terms)[2].GetMotherVariable(1);
  std::map<int, double> byLag;  // the weight of B and of each lagged copy
  for (int i = 1; i <= terms->Size(); ++i)
    if ((*terms)[i].GetMotherVariable(1) == b) byLag[(*terms)[i].GetLag(1)] = weights[i];
  ASSERT_EQ(3u, byLag.size()) << "B and its two lagged copies";
  for (const auto& [lag, weight] : byLag) EXPECT_NEAR(0.0612651, weight, 1e-6) << "lag " << lag;

  // The workset keeps the copies' scaling so: a refit weighs them alike.
  OzmiraModel::WorksetPtr workset = Active()->GetWorksetSpec();
  ASSERT_NE(nullptr, workset.Get());
  int lagged = 0;
  for (int n = 1; n <= workset->SizeTerms(); ++n) {
    if (!workset->GetModelTerm(n)->HasLags()) continue;
    ++lagged;
    ASSERT_NE(nullptr, workset->GetScale(n));
    EXPECT_EQ(ScaleE::Lag, workset->GetScale(n)->GetBaseScale()) << "term " << n;
  }
  EXPECT_EQ(2, lagged);
}

// A refit takes the next free number: the model the user made as M2 comes
// back as M3 when a scaling change refits it, and the user is told so on
// the message bar, naming both. A model kept beside the new one, or a
// project's first model, tells nothing.
TEST_F(ModelChangeFailureTest, ARefitThatRenumbersTheModelSaysSo) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  {
    ModelChange kept(*Active());
    ASSERT_TRUE(kept.PrepareWorkset(false, false));
    ASSERT_TRUE(kept.Apply(false, 0, false, true, "second", true));
    EXPECT_EQ("", std::string(kept.GetReplacementNote())) << "M1 stays beside M2";
  }
  ASSERT_EQ(2, Active()->GetModelNumber());
  EXPECT_TRUE(messageBar.empty() || messageBar.back().find("refitted") == std::string::npos);
  ModelChange refit(*Active());
  ASSERT_TRUE(refit.PrepareWorkset(false, false));
  ScalingSettings pareto;
  pareto.kind = ScalingSettings::Pareto;
  refit.ApplyScaling(pareto);
  ASSERT_TRUE(refit.Apply(false, 0, false, false, nullptr, true));
  ASSERT_EQ(3, Active()->GetModelNumber());
  EXPECT_EQ(2, Project()->GetNumModels()) << "M1 and M3";
  const std::string note = "M2 was refitted as M3; M2 is no longer in the project.";
  EXPECT_EQ(note, std::string(refit.GetReplacementNote()));
  ASSERT_FALSE(messageBar.empty());
  EXPECT_EQ(note, messageBar.back());
}

}  // namespace
