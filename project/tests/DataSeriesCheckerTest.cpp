// What the series of a selection step through: components of one kind,
// X or Y variables, dataset variables or observations, or a mix; and
// whether they show batches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/core/NCProject.h"
#include "project/seriesselection/DataSeriesChecker.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/ProjectOnDiskFixture.h"
#include "project/tests/SelectionTestSupport.h"

namespace dataseriescheckertest {

using Checker = DataSeriesUtilities::DataSeriesChecker;
using Data = ProjectVectorData;
using Selection = SelectDataSeriesData;
using selectiontest::FirstType;

// Looks a type up by name and vector type together, through the selection helper's FirstType.
// Callers check the result for null before relying on it.
const ProjectVector* Prototype(const char* id, ProjectVector::VectorTypeEnum vectorType) {
  return FirstType([&](const ProjectVector& type) {
    // Building a std::string makes this compare characters; id alone is a plain pointer.
    return std::string(type.GetName()) == id && type.GetType() == vectorType;
  });
}

// The check is EXPECT_NE because gtest's ASSERT macros return without a value and so do not
// compile in a function that returns Data.
Data Of(const ProjectVector* type) {
  EXPECT_NE(type, nullptr);
  Data data;
  data.SetProjectVector(type);
  return data;
}

Data Of(const char* id, ProjectVector::VectorTypeEnum vectorType = ProjectVector::VariablesAndScores) {
  const ProjectVector* type = Prototype(id, vectorType);
  // Puts the id into the failure text, which the overload called next cannot do because it sees
  // just the pointer.
  EXPECT_NE(type, nullptr) << id;
  return Of(type);
}

// A series whose single component stands for a number of components.
const ProjectVector* Cumulative(int componentType) {
  // NoNumber is what separates these types from score series such as t: in the cases below they
  // pass on a component type but leave the kind NotClassified.
  return FirstType([componentType](const ProjectVector& type) {
    return type.ComponentSensitive && type.GetComponentType() == componentType && type.UseModel() &&
           type.GetNumberType() == ProjectVector::NoNumber;
  });
}

// The record after classifying the listed series of a selection.
Checker::VectorTypeStruct Classify(NCProject* project, const std::vector<Data>& series,
                                   Checker checker = Checker(), const Data* xAxis = nullptr,
                                   const Data* yAxis = nullptr, bool batchBefore = false) {
  // The project may be null: the first two tests classify without one, and the batch test passes a
  // real one.
  Selection selection(project, Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed);
  if (xAxis != nullptr) selection.SetXAxis(*xAxis);
  if (yAxis != nullptr) selection.SetYAxis(*yAxis);
  for (const Data& data : series) EXPECT_TRUE(selection.AddSeries(data, false));
  Checker::VectorTypeStruct result;
  result.kind = Checker::Mixed;  // started afresh by the checker
  // Another stale value, like the kind above. The "nothing" case expects 0 back, so it would fail
  // if the checker kept what it was handed.
  result.componentType = 8;
  // Unlike the other two fields, batch is also an input: a true passed in has to survive, as the
  // "already set" case below checks.
  result.batch = batchBefore;
  checker.GetDataSeriesType(&selection, result);
  return result;
}

TEST(DataSeriesCheckerTest, WhatTheSeriesStepThrough) {
  const ProjectVector* distance = Cumulative(ProjectVector::Predictive);
  ASSERT_NE(distance, nullptr);
  const ProjectVector* osc = FirstType([](const ProjectVector& type) {
    return type.GetComponentType() == ProjectVector::OSCComponent && type.GetNumberType() == ProjectVector::NoNumber;
  });
  ASSERT_NE(osc, nullptr);
  const ProjectVector* batchYVariable = FirstType(
      [](const ProjectVector& type) { return type.GetNumberType() == ProjectVector::YVariableInBatch; });
  ASSERT_NE(batchYVariable, nullptr);
  // This and pContribution start from the same type; the weight type set next is the sole
  // difference, and it turns NotClassified into YVariables.
  Data yContribution = Of("ContSc", ProjectVector::ObservationsAndLoadings);
  yContribution.weightType = Data::CoeffCS;
  const Data pContribution = Of("ContSc", ProjectVector::ObservationsAndLoadings);

  const Data t = Of("t"), to = Of("to"), xVar = Of("XVar"), yVar = Of("YVar");
  const Data varDS = Of("VarDS"), obsDS = Of("ObsDS", ProjectVector::ObservationsAndLoadings);
  struct Case {
    std::string what;
    std::vector<Data> series;
    int kind;
    int componentType;
  };
  // The series are folded in from left to right, so order matters. For "t to", t sets Components
  // with Predictive, then to brings a different component type: the kind becomes Mixed and
  // Predictive stays. For "distance to", the first series leaves the kind open, so to sets
  // Components and replaces Predictive with XSideOrthogonal. "XVar t" is Mixed with component type
  // 0, since t came after the kind was set.
  const std::vector<Case> cases = {
      {"nothing", {}, Checker::NotClassified, 0},
      {"t t", {t, t}, Checker::Components, ProjectVector::Predictive},
      {"t t XVar", {t, t, xVar}, Checker::Mixed, ProjectVector::Predictive},
      {"to", {to}, Checker::Components, ProjectVector::XSideOrthogonal},
      {"t to", {t, to}, Checker::Mixed, ProjectVector::Predictive},
      {"XVar XVar", {xVar, xVar}, Checker::XVariables, 0},
      {"XVar t", {xVar, t}, Checker::Mixed, 0},
      {"YVar", {yVar}, Checker::YVariables, 0},
      {"YVar XVar", {yVar, xVar}, Checker::Mixed, 0},
      {"VarDS", {varDS}, Checker::DataSetVariables, 0},
      {"ObsDS", {obsDS}, Checker::DataSetObservations, 0},
      {"VarDS ObsDS", {varDS, obsDS}, Checker::Mixed, 0},
      // A series whose component counts components only names the kind.
      {"distance", {Of(distance)}, Checker::NotClassified, ProjectVector::Predictive},
      {"distance t", {Of(distance), t}, Checker::Components, ProjectVector::Predictive},
      {"distance to", {Of(distance), to}, Checker::Components, ProjectVector::XSideOrthogonal},
      {"distance XVar", {Of(distance), xVar}, Checker::XVariables, ProjectVector::Predictive},
      // A batch's Y variable only sets an empty record.
      {"batch Y", {Of(batchYVariable)}, Checker::YVariables, 0},
      {"XVar batch Y", {xVar, Of(batchYVariable)}, Checker::XVariables, 0},
      {"t batch Y", {t, Of(batchYVariable)}, Checker::Components, ProjectVector::Predictive},
      // A contribution to a Y variable steps through Y variables whatever
      // came before.
      {"XVar Y contribution", {xVar, yContribution}, Checker::YVariables, 0},
      {"p contribution", {pContribution}, Checker::NotClassified, 0},
      {"filter components", {Of(osc)}, Checker::Components, ProjectVector::OSCComponent},
      {"filter components t", {Of(osc), t}, Checker::Mixed, ProjectVector::OSCComponent}};
  for (const Case& c : cases) {
    // With no project, the batch flag can come from the series types alone, which is what the loop
    // below recomputes.
    const Checker::VectorTypeStruct result = Classify(nullptr, c.series);
    EXPECT_EQ(result.kind, c.kind) << c.what;
    EXPECT_EQ(result.componentType, c.componentType) << c.what;
    bool batches = false;
    // The expected flag is derived from the types instead of being listed in the table: one series
    // with UseBatchIx is enough, and an empty list gives false.
    for (const Data& data : c.series) batches = batches || data.GetProjectVector()->UseBatchIx();
    EXPECT_EQ(result.batch, batches) << c.what;
  }
}

TEST(DataSeriesCheckerTest, WhichSeriesAreClassified) {
  const Data t = Of("t"), xVar = Of("XVar"), yVar = Of("YVar");
  struct Case {
    std::string what;
    Checker checker;
    int kind;
  };
  // The X axis holds an X variable, the Y axis a Y variable, the list
  // scores; the selection's mode uses no axis.
  const std::vector<Case> cases = {
      {"default", Checker(), Checker::Components},
      {"the list", Checker(Checker::ListedSeries), Checker::Components},
      {"the X axis", Checker(Checker::XAxisSeries), Checker::XVariables},
      {"both", Checker(Checker::XAxisAndListedSeries), Checker::Mixed}};
  for (const Case& c : cases) {
    // The three places hold three different kinds, so the resulting kind tells which of them were
    // read. Reading the X axis and the list together meets XVar and t, hence Mixed.
    EXPECT_EQ(Classify(nullptr, {t}, c.checker, &xVar, &yVar).kind, c.kind) << c.what;
  }
  // Assigned checkers classify alike.
  Checker assigned;
  // The target starts as a default checker, which would give Components here; XVariables below
  // shows that the check type came across with the assignment.
  assigned = Checker(Checker::XAxisSeries);
  EXPECT_EQ(assigned.GetCheckType(), Checker::XAxisSeries);
  EXPECT_EQ(Classify(nullptr, {t}, assigned, &xVar, &yVar).kind, Checker::XVariables);
  // The Y axis never is.
  EXPECT_EQ(Classify(nullptr, {}, Checker(Checker::XAxisAndListedSeries), nullptr, &yVar).kind,
            Checker::NotClassified);
  // A null selection is accepted: the kind reads NotClassified afterwards and a batch flag set
  // beforehand stays true.
  Checker::VectorTypeStruct untouched;
  untouched.batch = true;
  Checker().GetDataSeriesType(nullptr, untouched);
  EXPECT_EQ(untouched.kind, Checker::NotClassified);
  EXPECT_TRUE(untouched.batch);
}

class DataSeriesCheckerBatchTest : public projecttest::BatchModelFixture {};

TEST_F(DataSeriesCheckerBatchTest, BatchSeriesAndSeriesAlongBatchObservations) {
  // Excluding VariablesAndScores gives a series whose own type shows batches, so its case expects
  // true even in a plain project.
  const ProjectVector* batchSeries = FirstType([](const ProjectVector& type) {
    return type.UseBatchIx() && type.GetType() != ProjectVector::VariablesAndScores;
  });
  ASSERT_NE(batchSeries, nullptr);
  const Data obsDS = Of("ObsDS", ProjectVector::ObservationsAndLoadings);
  const Data varDS = Of("VarDS");
  struct Case {
    std::string what;
    bool batchProject;
    std::vector<Data> series;
    bool before;
    bool expected;
  };
  // Rows for the plain project must come first: the loop can turn the fixture's project into a
  // batch project but has no step back, and the assertion on IsBatchProject would stop the test.
  const std::vector<Case> cases = {
      {"observations of a plain project", false, {obsDS}, false, false},
      {"variables of a plain project", false, {varDS}, false, false},
      {"a batch series", false, {Of(batchSeries)}, false, true},
      {"already set", false, {obsDS}, true, true},
      {"variables of a batch project", true, {varDS}, false, true},
      {"observations of a batch project", true, {obsDS}, false, false}};
  for (const Case& c : cases) {
    // Builds once, at the first batch row; the next row finds the batch project in place. The
    // macro is needed because a fatal failure inside Build returns from Build alone and the test
    // would carry on.
    if (c.batchProject && !project->IsBatchProject()) {
      ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
    }
    ASSERT_EQ(project->IsBatchProject(), c.batchProject) << c.what;
    EXPECT_EQ(Classify(project.Get(), c.series, Checker(), nullptr, nullptr, c.before).batch, c.expected) << c.what;
  }
  // A series folded in on its own.
  Checker::VectorTypeStruct one;
  // Relies on the loop having left a batch project behind: VarDS does not set the flag in a plain
  // one. No selection is involved, so the new record goes straight to the checker.
  Checker().GetProjectDataType(project.Get(), varDS, one);
  EXPECT_TRUE(one.batch);
  EXPECT_EQ(one.kind, Checker::DataSetVariables);
}

}  // namespace dataseriescheckertest
