// Identifiers of a project opened by another run. Each run's counter
// starts from the clock, so a run started a moment after the one that made
// a project (the counter set back to where that run began, as here) would
// hand out identifiers the project already holds: the new observations of
// a prediction set would then be named as dataset observations and
// predicted with the workset's correction. Opening a project moves the
// counter past what it holds, and every road that adds observations or
// variables to an existing project gives them identifiers of their own.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "model/projection/OnionModel.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "project/predset/NCPredSet.h"
#include "project/predset/PredSetManipulator.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/tests/PrintSeriesToolSupport.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ReferenceData.h"
#include "utilities/identifiers/GetUniqueID.h"

namespace {

using projecttest::DataSetHold;
using IDs = NCIntegralVector<unsigned long, 0>;

// Where the counter of the run that made the project began.
constexpr DWORD kMadeAt = 4000000;
// The counter of a run started long after.
constexpr DWORD kMuchLater = 900000000;

// New samples of the small table's columns A..D and a column the project
// has never seen.
std::unique_ptr<DatasetComponents> NewSamples() {
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int i = 1; i <= 4; ++i) {
    ids.push_back({CString(("new" + std::to_string(i)).c_str())});
    values.push_back({static_cast<float>(i) + 0.5f, static_cast<float>((i * 3) % 7), static_cast<float>(i * 2),
                      static_cast<float>(i % 2), static_cast<float>(i)});
  }
  return projecttest::Parts("New samples", {{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}, {"Harvest", {}}}, ids,
                            values);
}

// What a road added: the identifiers it refers to that are new, with the
// names they must carry.
struct Added {
  std::vector<std::pair<unsigned long, std::string>> observations, variables;
};

std::vector<std::string> ObservationNames(const NCProject& project, const IDs& ids) {
  std::vector<std::string> names;
  for (int i = 1; i <= ids.Size(); ++i) names.push_back((*project.GetObservations())[ids[i]]->GetUserID(1));
  return names;
}

class StoredIdentifiersTest : public projecttest::ProjectInFileTest {
protected:
  StoredIdentifiersTest() : ProjectInFileTest("oz-stored-ids", "Made a moment ago.otp", false) {}

  void SetUp() override {
    // The run that makes the project.
    SetNextUniqueID(kMadeAt);
    ASSERT_NO_FATAL_FAILURE(ProjectInFileTest::SetUp());
    auto parts = projecttest::SmallTableParts();
    DataSetHold primary(project->CreateDataset(parts.get(), false));
    ASSERT_NE(primary.Get(), nullptr);
    model = projecttest::SaveDefaultWorkset(*project, primary.Get(), ModelTypeE::PCA_X);
    ASSERT_GT(model, 0);
    ProjectionModel* fitted = project->GetModel(model);
    ASSERT_NE(fitted, nullptr);
    auto* onion = dynamic_cast<OnionModel*>(fitted);
    for (int a = 1; onion != nullptr && a <= 2; ++a) ASSERT_TRUE(onion->NextComponent(nullptr, true, false)) << a;
    project->ComponentsChanged(model);
    fitted->DecrementUseCount();
    primary = DataSetHold();
    ASSERT_TRUE(project->Save());
    CloseProject();
    ASSERT_EQ(CloseSourceKeepingChanges(), "");
  }

  // Opens the saved project in a "run" whose counter starts at start, and
  // notes every identifier the project holds.
  void OpenAt(DWORD start) {
    SetNextUniqueID(start);
    ASSERT_TRUE(OpenSource());
    project = projecttest::OpenedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
    held.clear();
    for (auto it = project->GetObservations()->begin(); it != project->GetObservations()->end(); ++it)
      held.insert(it->first);
    for (auto it = project->GetVariables()->begin(); it != project->GetVariables()->end(); ++it)
      held.insert(it->first);
    held.insert(project->GetProjectID());
  }

  // Closes the project and forgets what the run changed in its file.
  void CloseDiscarding() {
    CloseProject();
    source->Close(CompoundFileStreamSource::DiscardChanges, false);
    source.reset();
  }

  // The new samples as a data set of their own, as the program imports a
  // prediction set; its number.
  int ImportAsDataSet() {
    auto parts = NewSamples();
    DataSetHold set(project->CreateDataset(parts.get(), false));
    EXPECT_NE(set.Get(), nullptr);
    return set.Get() != nullptr ? set->GetNumber() : 0;
  }

  // Observation names and normalised distances of components 0..2 of the
  // model for the data set at that position.
  std::pair<std::vector<std::string>, NCDataMatrix<float>> NamesAndDModXPS(int position) {
    const NCPredictions* predictions = project->GetDataSetPredictions(model, position, true);
    EXPECT_NE(predictions, nullptr);
    if (predictions == nullptr) return {};
    const std::vector<std::string> names = ObservationNames(*project, *predictions->GetObsIDs());
    const GetProjectDataMatrix matrices(project.Get(), predictions, false);
    const std::list<int> components{0, 1, 2};
    return {names, *matrices.GetDModXPSMatrix(model, &components, TriState::Yes, TriState::No)};
  }

  int model = 0;
  std::set<unsigned long> held;
};

TEST_F(StoredIdentifiersTest, APredictionSetImportedAMomentLaterIsTheSameAsOneImportedMuchLater) {
  std::pair<std::vector<std::string>, NCDataMatrix<float>> moment, later;
  IDs momentObservations, momentVariables;
  {
    ASSERT_NO_FATAL_FAILURE(OpenAt(kMadeAt));
    const int number = ImportAsDataSet();
    ASSERT_GT(number, 1);
    DataSetHold set(project->GetDataSet(number));
    momentObservations = *set->GetObservationIDs();
    momentVariables = set->GetVariableIDs(-1);
    for (int i = 1; i <= momentObservations.Size(); ++i)
      EXPECT_EQ(held.count(momentObservations[i]), 0u) << "observation " << i << " has an identifier of its own";
    DataSetHold primary(project->GetDataSet(1));
    const IDs known = primary->GetVariableIDs(-1);
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(momentVariables[j], known[j]) << "column " << j << " is the dataset's";
    EXPECT_EQ(held.count(momentVariables[5]), 0u) << "the new column has an identifier of its own";
    EXPECT_STREQ((*project->GetVariables())[momentVariables[5]]->GetUserID(1), "Harvest");
    set = DataSetHold();
    primary = DataSetHold();
    moment = NamesAndDModXPS(2);
    CloseDiscarding();
  }
  {
    ASSERT_NO_FATAL_FAILURE(OpenAt(kMuchLater));
    ASSERT_GT(ImportAsDataSet(), 1);
    later = NamesAndDModXPS(2);
    CloseDiscarding();
  }
  const std::vector<std::string> expected{"new1", "new2", "new3", "new4"};
  EXPECT_EQ(moment.first, expected);
  EXPECT_EQ(later.first, expected);
  projecttest::ExpectMatrixNear(moment.second, later.second, 1e-6, false, "DModXPS a moment and much later");
}

// Every road that adds observations or variables to a project opened by
// a run whose counter starts where the making run's did.
TEST_F(StoredIdentifiersTest, RoadsThatAddToAnOpenedProjectGiveNewIdentifiers) {
  const struct {
    const char* road;
    std::function<Added(NCProject&)> run;
  } roads[] = {
      {"a prediction set as a data set of its own",
       [](NCProject& project) {
         auto parts = NewSamples();
         DataSetHold set(project.CreateDataset(parts.get(), false));
         Added added;
         if (set.Get() == nullptr) return added;
         const IDs& observations = *set->GetObservationIDs();
         for (int i = 1; i <= observations.Size(); ++i)
           added.observations.emplace_back(observations[i], "new" + std::to_string(i));
         added.variables.emplace_back(set->GetVariableIDs(-1)[5], "Harvest");
         return added;
       }},
      {"the project's prediction set",
       [](NCProject& project) {
         auto parts = NewSamples();
         PredSetManipulator editor(&project, nullptr);
         editor.GetPredSet()->CreateFromDatasetComponents(parts.get());
         editor.Save();
         OvPointer<NCPredSet, MemberFuncDeleter<NCPredSet>> set(project.GetPredSet());
         Added added;
         const IDs& observations = *set->GetObsIDs();
         for (int i = 1; i <= observations.Size(); ++i)
           added.observations.emplace_back(observations[i], "new" + std::to_string(i));
         added.variables.emplace_back((*set->GetVarIDs())[5], "Harvest");
         return added;
       }},
      {"a merge of new variables into the dataset",
       [](NCProject& project) {
         DataSetHold primary(project.GetDataSet(1));
         auto parts = projecttest::SimpleParts("Merged", {"Harvest", "Region"}, {"o1", "o2", "o3"});
         primary->Merge(parts.get());
         const IDs variables = primary->GetVariableIDs(-1);
         Added added;
         added.variables.emplace_back(variables[variables.Size() - 1], "Harvest");
         added.variables.emplace_back(variables[variables.Size()], "Region");
         return added;
       }},
      {"new variables of the dataset",
       [](NCProject& project) {
         DataSetHold primary(project.GetDataSet(1));
         primary->AddVariables(2, "Extra", false, true);
         const IDs variables = primary->GetVariableIDs(-1);
         Added added;
         for (int j = variables.Size() - 1; j <= variables.Size(); ++j)
           added.variables.emplace_back(variables[j], (*project.GetVariables())[variables[j]]->GetUserID(1));
         return added;
       }},
      {"new observations of the dataset",
       [](NCProject& project) {
         DataSetHold primary(project.GetDataSet(1));
         primary->AddObservations(2);
         const IDs& observations = *primary->GetObservationIDs();
         Added added;
         for (int i = observations.Size() - 1; i <= observations.Size(); ++i)
           added.observations.emplace_back(observations[i],
                                           (*project.GetObservations())[observations[i]]->GetUserID(1));
         return added;
       }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    ASSERT_NO_FATAL_FAILURE(OpenAt(kMadeAt));
    const std::size_t observationsBefore = project->GetObservations()->GetNumberOfVarObs();
    const std::size_t variablesBefore = project->GetVariables()->GetNumberOfVarObs();
    const Added added = road.run(*project);
    EXPECT_FALSE(added.observations.empty() && added.variables.empty()) << "the road added something";
    std::set<unsigned long> fresh;
    for (const auto& [id, name] : added.observations) {
      EXPECT_EQ(held.count(id), 0u) << name << " has an identifier the project held";
      EXPECT_TRUE(fresh.insert(id).second) << name << " shares its identifier";
      EXPECT_STREQ((*project->GetObservations())[id]->GetUserID(1), name.c_str());
    }
    for (const auto& [id, name] : added.variables) {
      EXPECT_EQ(held.count(id), 0u) << name << " has an identifier the project held";
      EXPECT_TRUE(fresh.insert(id).second) << name << " shares its identifier";
      ASSERT_NE((*project->GetVariables())[id], nullptr) << name;
      EXPECT_STREQ((*project->GetVariables())[id]->GetUserID(1), name.c_str());
    }
    // Nothing the project held was replaced.
    EXPECT_EQ(project->GetObservations()->GetNumberOfVarObs(), observationsBefore + added.observations.size());
    EXPECT_EQ(project->GetVariables()->GetNumberOfVarObs(), variablesBefore + added.variables.size());
    CloseDiscarding();
  }
}

// The developer tool prints the prediction-set series of the data set it is
// given, not the project's own set (which, never made, is the dataset's).
TEST_F(StoredIdentifiersTest, TheToolPrintsTheSeriesOfTheDataSetItIsGiven) {
  ASSERT_NO_FATAL_FAILURE(OpenAt(kMuchLater));
  ASSERT_EQ(ImportAsDataSet(), 2);
  const auto [names, distances] = NamesAndDModXPS(2);
  ASSERT_TRUE(project->Save());
  CloseProject();
  ASSERT_EQ(CloseSourceKeepingChanges(), "");

  const std::string number = std::to_string(model);
  const projecttest::ToolRun run = projecttest::RunPrintSeries({"--set", "2", path, "DModXPSNorm", number, "0,1,2"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const projecttest::PrintedSeries shown = projecttest::ParsePrinted(run.output);
  EXPECT_EQ(shown.columns, names);
  projecttest::ExpectMatrixNear(shown.values, distances, 1e-6, false, "as the project computes them");
  const projecttest::ToolRun own = projecttest::RunPrintSeries({path, "DModXPSNorm", number, "0,1,2"});
  ASSERT_EQ(own.status, 0) << own.errors;
  EXPECT_EQ(projecttest::ParsePrinted(own.output).columns.size(), 12u) << "the dataset's observations";

  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string errors;
  } refused[] = {
      {{"--set", "3", path, "DModXPSNorm", number}, 1, "ozprintseries: the project has no data set 3\n"},
      {{"--set", "2", path, "T", number},
       2,
       "ozprintseries: --set applies to the prediction-set series only, not to T\n"},
      {{"--set", "0", path, "DModXPS", number}, 2, ""},
  };
  for (const auto& c : refused) {
    const projecttest::ToolRun refusal = projecttest::RunPrintSeries(c.arguments);
    EXPECT_EQ(refusal.status, c.status) << c.arguments[1] << " " << c.arguments[3];
    if (!c.errors.empty()) {
      EXPECT_EQ(refusal.errors, c.errors);
    }
    EXPECT_EQ(refusal.output, "");
  }
}

}  // namespace
