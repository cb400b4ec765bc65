/*
 * Builds a batch project in memory and runs ProjectClassSetup::SetupClasses on it twice, as for a
 * first dataset and then for a later one. The fixture struct hands out observation and variable
 * IDs, the test marks which phases exclude which variables, and the call turns phase names into
 * class numbers and batch names into batch identifiers. Both runs share the same class name list
 * and batch name map, so the second result depends on the first. A separate test covers the
 * lookups between class names and numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/testing/MemoryProject.h"
#include "numeric/containers/NCIntegralVector.h"
#include "project/classes/ProjectClassSetup.h"

namespace {

using ClassSetupIDs = NCIntegralVector<unsigned long, 0>;

// A batch project: observation identifier 2 names the batch, 3 the phase.
struct ClassSetupProject {
  MemoryProject project;
  BatchImportSettings settings;
  std::map<unsigned long, CString> batchNames;

  // The numbers 2 and 3 must be the same in the settings and in the observation collection, and
  // must match the order in which AddObservations lists its identifiers: name, batch, phase. The
  // project keeps a pointer to the settings member, so a copied struct would still refer to the
  // settings of its source.
  ClassSetupProject() {
    settings.SetBatchID(2);
    settings.SetPhaseID(3);
    project.batchImportSettings = &settings;
    project.observations.SetBatchID(2);
    project.observations.SetPhaseID(3);
  }

  // Returns the new IDs in the order of the input, counted from 1. The name uses the counter
  // before it is raised, so {"B1","Fill"} and {"B1","Heat"} become "B1-0" and "B1-1". The counter
  // restarts with each call, so a later call needs other batch names to keep the observation names
  // distinct.
  ClassSetupIDs AddObservations(const std::vector<std::pair<const char*, const char*>>& batchAndPhase) {
    ClassSetupIDs ids(static_cast<int>(batchAndPhase.size()), 0);
    int i = 0;
    for (const auto& [batch, phase] : batchAndPhase) {
      const std::string name = std::string(batch) + "-" + std::to_string(i);
      ids(++i) = project.observations
                     .Add(new ObservationInfo(std::vector<CString>{CString(name.c_str()), CString(batch), CString(phase)}),
                          nullptr)
                     ->GetUniqueID();
    }
    return ids;
  }

  VariableInfo* AddVariable(const char* name, VariableInfo::EVariableBlock block) {
    auto* variable = new QuantitativeVariableInfo(CString(name), CString(), -1, -1, VariableInfo::Ordinary);
    variable->SetVariableBlock(block);
    project.variables.Add(variable, nullptr);
    return variable;
  }

  const ObservationInfo* Observation(unsigned long id) {
    return static_cast<const ObservationInfo*>(project.observations[id]);
  }
};

ProjectClassSetup::PhaseList ClassSetupPhases(const std::vector<const char*>& names) {
  ProjectClassSetup::PhaseList phases;
  for (const char* name : names) phases.emplace_back(new ClassInfo(name));
  return phases;
}

TEST(ProjectClassSetup, PrimaryBatchDatasetGetsClassesBatchesAndYPhases) {
  ClassSetupProject p;
  const ClassSetupIDs observations =
      p.AddObservations({{"B1", "Fill"}, {"B1", "Heat"}, {"B1", "Cool"}, {"B2", "Fill"}, {"B2", "Heat"}, {"B2", "Cool"}});
  VariableInfo* x = p.AddVariable("Temp", VariableInfo::XIncluded);
  VariableInfo* heatOnly = p.AddVariable("Y1", VariableInfo::YIncluded);
  VariableInfo* all = p.AddVariable("Y2", VariableInfo::YIncluded);
  VariableInfo* third = p.AddVariable("Y3", VariableInfo::YIncluded);
  ProjectClassSetup::PhaseList phases = ClassSetupPhases({"Fill", "Heat", "Cool"});
  // Phases are indexed from 0 here but numbered from 1 as classes: excluding Y1 from phases[0] and
  // phases[2] leaves it class 2, and excluding Temp from phases[1] leaves it classes 1 and 3.
  phases[0]->SetIncluded(heatOnly->GetUniqueID(), false);
  phases[2]->SetIncluded(heatOnly->GetUniqueID(), false);
  phases[1]->SetIncluded(x->GetUniqueID(), false);
  ClassSetupIDs variables(4, 0);
  variables(1) = x->GetUniqueID();
  variables(2) = heatOnly->GetUniqueID();
  variables(3) = all->GetUniqueID();
  variables(4) = third->GetUniqueID();

  // A name from before the call has to disappear, since a primary dataset starts the class list
  // afresh.
  std::vector<CString> classNames{CString("Old")};
  ProjectClassSetup::SetupClasses(p.project, classNames, p.batchNames, &phases, observations, &variables);

  EXPECT_EQ(classNames, (std::vector<CString>{CString("Fill"), CString("Heat"), CString("Cool")}));
  const int expectedClass[] = {1, 2, 3, 1, 2, 3};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(p.Observation(observations[i])->GetDefaultClass(), expectedClass[i - 1]);
  // One batch identifier per batch, named by the batch column.
  ASSERT_EQ(p.batchNames.size(), 2u);
  const unsigned long b1 = p.Observation(observations[1])->GetBatch();
  const unsigned long b2 = p.Observation(observations[4])->GetBatch();
  EXPECT_NE(b1, b2);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(p.Observation(observations[i])->GetBatch(), b1);
  for (int i = 4; i <= 6; ++i) EXPECT_EQ(p.Observation(observations[i])->GetBatch(), b2);
  EXPECT_EQ(p.batchNames[b1], CString("B1"));
  EXPECT_EQ(p.batchNames[b2], CString("B2"));

  // A phase takes one Y variable, in the order of the list: Y1 holds class 2, Y2 gets the
  // remaining 1 and 3 although no phase excludes it, and Y3 finds none left and is excluded. Temp
  // is an X, so it shares classes 1 and 3 with Y2.
  EXPECT_EQ(x->GetClasses(), (std::set<int>{1, 3}));
  EXPECT_EQ(heatOnly->GetClasses(), (std::set<int>{2}));
  EXPECT_EQ(all->GetClasses(), (std::set<int>{1, 3}));
  EXPECT_TRUE(all->IsIncluded());
  EXPECT_FALSE(third->IsIncluded());

  // A secondary dataset appends its new phases and leaves the variables.
  const ClassSetupIDs more = p.AddObservations({{"B3", "Heat"}, {"B3", "Dry"}});
  ProjectClassSetup::PhaseList secondaryPhases = ClassSetupPhases({"Heat", "Dry"});
  ProjectClassSetup::SetupClasses(p.project, classNames, p.batchNames, &secondaryPhases, more, nullptr);
  // Heat is found in the list and keeps number 2, while Dry is new and becomes 4. With null for
  // the variables, their classes stay as the first call left them.
  EXPECT_EQ(classNames, (std::vector<CString>{CString("Fill"), CString("Heat"), CString("Cool"), CString("Dry")}));
  EXPECT_EQ(p.Observation(more[1])->GetDefaultClass(), 2);
  EXPECT_EQ(p.Observation(more[2])->GetDefaultClass(), 4);
  EXPECT_EQ(heatOnly->GetClasses(), (std::set<int>{2}));
  EXPECT_EQ(p.batchNames.size(), 3u);
}

TEST(ProjectClassSetup, ClassNamesAndNumbers) {
  const std::vector<CString> names{CString("Fill"), CString("Heat"), CString("Cool")};
  // Names are numbered from 1, so 2 gives "Heat". Zero gives a dash, and a number outside the
  // list, above or below, comes back as its own digits.
  EXPECT_EQ(ProjectClassSetup::GetClassPhaseName(names, 0), CString("-"));
  EXPECT_EQ(ProjectClassSetup::GetClassPhaseName(names, 2), CString("Heat"));
  EXPECT_EQ(ProjectClassSetup::GetClassPhaseName(names, 7), CString("7"));
  EXPECT_EQ(ProjectClassSetup::GetClassPhaseName(names, -2), CString("-2"));
  EXPECT_EQ(ProjectClassSetup::GetClassPhaseNumber(names, CString("Cool")), 3);
  // The comparison is case-sensitive, and a name that is not found gives -1.
  EXPECT_EQ(ProjectClassSetup::GetClassPhaseNumber(names, CString("cool")), -1);
}

}  // namespace
