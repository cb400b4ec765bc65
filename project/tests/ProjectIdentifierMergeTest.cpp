/*
 * Checks how the descriptions held by a DatasetComponents are merged into the lists of a
 * MemoryProject: observations, variables and batch-condition variables. The tests build parts with
 * small helpers, run one merge call, and then look at the identifiers handed on, at the project's
 * lists and at the emptied vectors of the parts. Qualitative values are followed as well, since
 * they are codes counted from 1 into a variable's settings and must change when the project's
 * variable lists the settings in another order. Where a merge is expected to abort, a
 * ScriptedUserComm is put in place beforehand and its entries give the message.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/VarObs.h"
#include "dataset/testing/MemoryProject.h"
#include "dataset/testing/UserCommScope.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "project/identifiers/ProjectIdentifierMerge.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using MergeIDs = NCIntegralVector<unsigned long, 0>;

// The order of settings fixes their codes, counted from 1: {"low", "High"} makes 1 mean low and 2
// mean High. The result is a bare new pointer, to be handed at once to a project list or to a
// vector of the parts.
QualitativeVariableInfo* QualitativeVariable(const char* name, const std::vector<CString>& settings) {
  NCStringVector levels(settings);
  return new QualitativeVariableInfo(CString(name), &levels, CString());
}

// A variable made here is in the block XIncluded until a test sets another, which the tests on
// blocks rely on.
QuantitativeVariableInfo* QuantitativeVariable(const char* name) {
  return new QuantitativeVariableInfo(CString(name), CString(), -1, -1, VariableInfo::Ordinary);
}

// Fills only the observations, each with a single name. Names may repeat those already in a
// project, which is what the renaming test needs.
std::unique_ptr<DatasetComponents> ObservationParts(const std::vector<const char*>& names) {
  auto parts = std::make_unique<DatasetComponents>();
  parts->observations = new std::vector<ObservationInfo*>;
  for (const char* name : names) parts->observations->push_back(new ObservationInfo(CString(name)));
  return parts;
}

std::vector<std::string> PrimaryObservationIDs(MemoryProject& project, const MergeIDs& ids) {
  std::vector<std::string> names;
  for (int i = 1; i <= ids.Size(); ++i) {
    const VarObsInfo* info = (*project.GetObservations())[ids[i]];
    names.push_back(info != nullptr ? info->GetUserID(1) : "<none>");
  }
  return names;
}

// The rounds share one project, so each meets the names left by those before it. A1 is free in the
// first round, becomes A1_1 in the second and A1_2 in the third. In the last round
// observationIDsGiven is set, and A1 is kept as it came although the name is taken.
TEST(ProjectIdentifierMerge, TakenObservationIDsAreMadeUnique) {
  MemoryProject project;
  const struct {
    bool checked;
    const char* expected;
  } rounds[] = {{false, "A1"}, {false, "A1_1"}, {false, "A1_2"}, {true, "A1"}};
  for (const auto& round : rounds) {
    auto parts = ObservationParts({"A1", "B7"});
    parts->observationIDsGiven = round.checked;
    MergeIDs ids(2, 0);
    ProjectIdentifierMerge::AddObservationIDs(project, *parts, ids);
    // The descriptions leave the parts when they join the project's list, so the two never hold
    // the same pointers afterwards.
    EXPECT_TRUE(parts->observations->empty());
    EXPECT_EQ(PrimaryObservationIDs(project, ids)[0], round.expected);
  }
  // Four rounds of two observations make eight entries: even the checked round adds its own A1
  // instead of reusing the one already there.
  EXPECT_EQ(project.GetObservations()->GetNumberOfVarObs(), 8u);
}

// A column that comes with its own settings has to be rewritten in the codes of the project's
// variable of the same name. Settings are matched without regard to case, and here each incoming
// one has a partner, in another position.
TEST(ProjectIdentifierMerge, QualitativeColumnIsRecodedToTheExistingSettings) {
  MemoryProject project;
  // The identifier is taken from what Add returns rather than from the new description, because
  // the list may give a description another identifier on joining.
  const unsigned long existingID =
      project.variables.Add(QualitativeVariable("Level", {"high", "medium", "LOW"}), nullptr)->GetUniqueID();
  auto parts = std::make_unique<DatasetComponents>();
  parts->variables = new std::vector<VariableInfo*>{QuantitativeVariable("Temp"),
                                                    QualitativeVariable("Level", {"low", "High"})};
  // Two valid codes, one past the two incoming settings, the value -99, and a code with a
  // fraction.
  const float codes[] = {1.0f, 2.0f, 3.0f, -99.0f, 2.9f};
  parts->data = new NCDataMatrix<float>(5, 2, 0.0f);
  // The matrix counts rows and columns from 1 and the array from 0. Column 2 belongs to Level, the
  // second variable; column 1 stays 0 for Temp.
  for (int r = 1; r <= 5; ++r) (*parts->data)(r, 2, codes[r - 1]);
  MergeIDs ids(2, 0);
  ASSERT_TRUE(ProjectIdentifierMerge::AddVariableIDs(project, *parts, ids));
  EXPECT_TRUE(parts->variables->empty());
  EXPECT_EQ(ids[2], existingID);
  EXPECT_NE(ids[1], existingID);
  ASSERT_NE(project.variables[ids[1]], nullptr);
  // Row by row: 1 is low, which is LOW, code 3; 2 is High, which is high, code 1; 3 names no
  // incoming setting and becomes -99; -99 stays; 2.9 is cut to 2 and so becomes 1.
  const float expected[] = {3.0f, 1.0f, -99.0f, -99.0f, 1.0f};
  for (int r = 1; r <= 5; ++r) EXPECT_FLOAT_EQ((*parts->data)[r][2], expected[r - 1]) << "row " << r;
  // The existing variable keeps its settings.
  const auto* level = static_cast<const QualitativeVariableInfo*>(project.variables[existingID]);
  // Still three: low and High found their partners, so nothing was appended, and medium stays
  // although the incoming column lacks it.
  EXPECT_EQ(level->SizeSettings(), 3);
}

// The same merge runs with and without a dataset in the project. The variable is found by name
// both times, and only the fate of its block differs.
TEST(ProjectIdentifierMerge, FirstDatasetDecidesTheBlockOfKnownVariables) {
  for (bool hasDataSet : {false, true}) {
    MemoryProject project;
    // The presence of this stream is what makes the project count as having a dataset; its content
    // is no real dataset.
    if (hasDataSet) project.source.Streams()["ncdataset1"] = "x";
    const unsigned long id = project.variables.Add(QuantitativeVariable("Yield"), nullptr)->GetUniqueID();
    auto parts = std::make_unique<DatasetComponents>();
    VariableInfo* incoming = QuantitativeVariable("Yield");
    incoming->SetVariableBlock(VariableInfo::YIncluded);
    parts->variables = new std::vector<VariableInfo*>{incoming};
    MergeIDs ids(1, 0);
    ASSERT_TRUE(ProjectIdentifierMerge::AddVariableIDs(project, *parts, ids));
    EXPECT_EQ(ids[1], id);
    // Without an earlier dataset the incoming YIncluded replaces the block of the known variable.
    // With one, the variable keeps XIncluded, so a later import can't change it.
    EXPECT_EQ(static_cast<const VariableInfo*>(project.variables[id])->GetVariableBlock(),
              hasDataSet ? VariableInfo::XIncluded : VariableInfo::YIncluded);
  }
}

// With variableIDsGiven set, the merge hands on the identifier the description carries and adds
// nothing to the list, without matching by name.
TEST(ProjectIdentifierMerge, KnownVariablesKeepTheirIDs) {
  MemoryProject project;
  const unsigned long before = project.variables.GetNumberOfVarObs();
  auto parts = std::make_unique<DatasetComponents>();
  VariableInfo* known = QuantitativeVariable("X");
  // Read before the merge, since the description must not be used through this pointer once the
  // merge has taken it.
  const unsigned long id = known->GetUniqueID();
  parts->variables = new std::vector<VariableInfo*>{known};
  parts->variableIDsGiven = true;
  MergeIDs ids(1, 0);
  ASSERT_TRUE(ProjectIdentifierMerge::AddVariableIDs(project, *parts, ids));
  EXPECT_EQ(ids[1], id);
  EXPECT_EQ(project.variables.GetNumberOfVarObs(), before);
}

// The order of the four variables matters. Temp is new and Yield is known, and both come before
// the clash on pH, so there is an addition and a block change to undo; Flow comes after it.
TEST(ProjectIdentifierMerge, VariableOfAnotherKindAbortsAndUndoesTheMerge) {
  MemoryProject project;
  const unsigned long phID = project.variables.Add(QualitativeVariable("pH", {"acid", "base"}), nullptr)->GetUniqueID();
  const unsigned long yieldID = project.variables.Add(QuantitativeVariable("Yield"), nullptr)->GetUniqueID();
  VariableInfo* yieldAsY = QuantitativeVariable("Yield");
  // The project has no dataset yet, so this block would be taken over by the known Yield if the
  // merge went through.
  yieldAsY->SetVariableBlock(VariableInfo::YIncluded);
  // Counted after the setup has added its variables, so that a difference later can only come from
  // the merge.
  const unsigned long before = project.variables.GetNumberOfVarObs();
  auto* comm = new ScriptedUserComm();
  datasettest::UserCommScope scope(comm);
  auto parts = std::make_unique<DatasetComponents>();
  parts->variables = new std::vector<VariableInfo*>{QuantitativeVariable("Temp"), yieldAsY, QuantitativeVariable("pH"),
                                                    QuantitativeVariable("Flow")};
  MergeIDs ids(4, 0);
  EXPECT_FALSE(ProjectIdentifierMerge::AddVariableIDs(project, *parts, ids));
  // The parts are emptied on failure too, so a caller must not expect to find the descriptions
  // there for another try.
  EXPECT_TRUE(parts->variables->empty());
  ASSERT_EQ(comm->GetEntries().size(), 1u);
  EXPECT_EQ(comm->GetEntries()[0].kind, ScriptedUserComm::Entry::Fatal);
  EXPECT_EQ(comm->GetEntries()[0].text,
            CString("There already exists a variable named\n'pH'\nin this project that is of a different type.\n"
                    "Dataset creation was aborted."));
  EXPECT_EQ(comm->GetEntries()[0].caption, CString("Creating dataset"));
  // Temp, added before the clash, is gone again, and Yield keeps its block.
  EXPECT_EQ(project.variables.GetNumberOfVarObs(), before);
  EXPECT_EQ(static_cast<const VariableInfo*>(project.variables[yieldID])->GetVariableBlock(), VariableInfo::XIncluded);
  ASSERT_NE(project.variables[phID], nullptr);
  // The project's pH is still the qualitative one; the incoming variable did not take its place.
  EXPECT_TRUE(static_cast<const VariableInfo*>(project.variables[phID])->IsQualitative());
}

// A batch whose conditions have these codes.
BatchInfo* ConditionCodesBatch(const char* name, const std::vector<float>& codes) {
  auto* batch = new BatchInfo(name);
  NCDataVector<float> values(static_cast<int>(codes.size()), 0.0f);
  // Shifts from the vector's count from 0 to the container's count from 1, so codes[0] is the
  // value of the first condition.
  for (std::size_t i = 0; i < codes.size(); ++i) values(static_cast<int>(i) + 1, codes[i]);
  batch->SetBatchConditionValues(&values);
  return batch;
}

// Unlike a clash of kinds, a setting the project's variable lacks is no reason to abort: it is
// appended behind the existing ones, so codes already in use keep their meaning.
TEST(ProjectIdentifierMerge, QualitativeBatchConditionAddsMissingSettings) {
  MemoryProject project;
  const unsigned long existingID = project.variables.Add(QualitativeVariable("Grade", {"B"}), nullptr)->GetUniqueID();
  // Adding Grade may have set the flag; it is cleared here so that IsDirty further down speaks for
  // the merge alone.
  project.variables.SetIsDirty(false);
  const unsigned long before = project.variables.GetNumberOfVarObs();
  auto parts = std::make_unique<DatasetComponents>();
  VariableInfo* feed = QuantitativeVariable("Feed");
  const unsigned long feedID = feed->GetUniqueID();
  parts->batchConditionVariables = new std::vector<VariableInfo*>{feed, QualitativeVariable("Grade", {"a", "b"})};
  parts->batchInfo = new BatchInfoVector();
  parts->batchInfo->push_back(ConditionCodesBatch("B1", {5.0f, 1.0f}));
  parts->batchInfo->push_back(ConditionCodesBatch("B2", {6.0f, 2.0f}));
  parts->batchInfo->push_back(ConditionCodesBatch("B3", {7.0f, -99.0f}));
  // A value far beyond the range of int. Converting it to an integer code would be undefined in
  // C++, so it has to be ruled out before any conversion.
  parts->batchInfo->push_back(ConditionCodesBatch("B4", {8.0f, std::numeric_limits<float>::max()}));
  ASSERT_TRUE(ProjectIdentifierMerge::AddBatchConditionIDs(project, *parts));

  EXPECT_TRUE(parts->batchConditionVariables->empty());
  const auto* grade = static_cast<const QualitativeVariableInfo*>(project.variables[existingID]);
  ASSERT_EQ(grade->SizeSettings(), 2);
  EXPECT_STREQ(grade->GetSettingName(1), "B");
  EXPECT_STREQ(grade->GetSettingName(2), "a");
  EXPECT_TRUE(project.variables.IsDirty());
  // Only Feed is new; Grade was found by name.
  EXPECT_EQ(project.variables.GetNumberOfVarObs(), before + 1);
  ASSERT_NE(project.variables[feedID], nullptr);
  // The identifiers stand in the order of the condition variables, which is also the order of the
  // values in each batch.
  const NCIntegralVector<unsigned long, 0>& ids = parts->batchInfo->GetBCVariableIDs();
  ASSERT_EQ(ids.Size(), 2);
  EXPECT_EQ(ids[1], feedID);
  EXPECT_EQ(ids[2], existingID);
  // Feed's values pass unchanged. For Grade, 1 is a, appended as 2; 2 is b, which matches B, code
  // 1; -99 stays, and the oversized value becomes -99.
  const float expected[][2] = {{5.0f, 2.0f}, {6.0f, 1.0f}, {7.0f, -99.0f}, {8.0f, -99.0f}};
  int b = 0;
  for (const auto& batch : *parts->batchInfo) {
    const NCDataVector<float>& values = *batch->GetBatchConditionValues();
    EXPECT_FLOAT_EQ(values[1], expected[b][0]);
    EXPECT_FLOAT_EQ(values[2], expected[b][1]);
    ++b;
  }
}

// The clash is the other way round here: the project's Grade is quantitative and the incoming one
// qualitative. Feed comes first and is new, yet it must not be left in the list.
TEST(ProjectIdentifierMerge, BatchConditionOfAnotherKindAbortsWithoutAdding) {
  MemoryProject project;
  project.variables.Add(QuantitativeVariable("Grade"), nullptr);
  const unsigned long before = project.variables.GetNumberOfVarObs();
  auto* comm = new ScriptedUserComm();
  datasettest::UserCommScope scope(comm);
  auto parts = std::make_unique<DatasetComponents>();
  parts->batchConditionVariables =
      new std::vector<VariableInfo*>{QuantitativeVariable("Feed"), QualitativeVariable("Grade", {"a"})};
  parts->batchInfo = new BatchInfoVector();
  EXPECT_FALSE(ProjectIdentifierMerge::AddBatchConditionIDs(project, *parts));
  ASSERT_EQ(comm->GetEntries().size(), 1u);
  EXPECT_EQ(comm->GetEntries()[0].caption, CString("Creating dataset"));
  EXPECT_EQ(project.variables.GetNumberOfVarObs(), before);
  EXPECT_TRUE(parts->batchConditionVariables->empty());
}

// A new description may carry an identifier the project's list already
// holds (made by a run whose identifiers started below the project's): the
// list gives it another, and the merge hands on the one the list gave, so
// the entry names the new description, not the one already there.
TEST(ProjectIdentifierMerge, IDsAreThoseTheListGaveADescriptionWhoseIDWasTaken) {
  // One row for each way into the merge, so the loop below can put the same questions to all
  // three.
  const struct {
    const char* road;
    // Merges a description named "New" carrying identifier taken; gives
    // the identifier handed on for it.
    std::function<unsigned long(MemoryProject&, unsigned long taken)> merge;
    bool observations;  // the list the description joins
  } roads[] = {
      {"observations",
       [](MemoryProject& project, unsigned long taken) {
         auto parts = ObservationParts({"New"});
         (*parts->observations)[0]->SetUniqueID(taken);
         MergeIDs ids(1, 0);
         ProjectIdentifierMerge::AddObservationIDs(project, *parts, ids);
         return ids[1];
       },
       true},
      {"variables",
       [](MemoryProject& project, unsigned long taken) {
         auto parts = std::make_unique<DatasetComponents>();
         parts->variables = new std::vector<VariableInfo*>{QuantitativeVariable("New")};
         (*parts->variables)[0]->SetUniqueID(taken);
         MergeIDs ids(1, 0);
         EXPECT_TRUE(ProjectIdentifierMerge::AddVariableIDs(project, *parts, ids));
         return ids[1];
       },
       false},
      {"batch-condition variables",
       [](MemoryProject& project, unsigned long taken) {
         auto parts = std::make_unique<DatasetComponents>();
         parts->batchConditionVariables = new std::vector<VariableInfo*>{QuantitativeVariable("New")};
         (*parts->batchConditionVariables)[0]->SetUniqueID(taken);
         // This merge has no identifier argument; it hands the identifiers on through the batch
         // information, which therefore has to exist before the call.
         parts->batchInfo = new BatchInfoVector();
         parts->batchInfo->push_back(ConditionCodesBatch("B1", {5.0f}));
         EXPECT_TRUE(ProjectIdentifierMerge::AddBatchConditionIDs(project, *parts));
         return parts->batchInfo->GetBCVariableIDs()[1];
       },
       false},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    MemoryProject project;
    // Both lists get an entry named "Old" whichever row runs; the row then decides whose
    // identifier the new description carries.
    const unsigned long heldObservation =
        project.GetObservations()->Add(new ObservationInfo(CString("Old")), nullptr)->GetUniqueID();
    const unsigned long heldVariable = project.variables.Add(QuantitativeVariable("Old"), nullptr)->GetUniqueID();
    const unsigned long taken = road.observations ? heldObservation : heldVariable;
    const unsigned long id = road.merge(project, taken);
    EXPECT_NE(id, taken);
    // The cast gives both branches the common base type, so either list can be asked in the same
    // way.
    const VarObs& list = road.observations ? static_cast<const VarObs&>(*project.GetObservations()) : project.variables;
    // Had the merge handed on the carried identifier, this lookup would find "Old" instead of
    // "New".
    const VarObsInfo* named = list[id];
    ASSERT_NE(named, nullptr) << "the list holds the identifier handed on";
    EXPECT_STREQ(named->GetUserID(1), "New");
    ASSERT_NE(list[taken], nullptr);
    EXPECT_STREQ(list[taken]->GetUserID(1), "Old") << "the description there stays";
  }
}

}  // namespace
