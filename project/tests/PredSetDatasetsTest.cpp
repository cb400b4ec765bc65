// A prediction set filled from the parts of an imported table, whose
// descriptions join the project's lists, and a set stored as a new dataset
// with observations named "P_" after its rows.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/testing/UserCommScope.h"
#include "platform/ncutil/NCError.h"
#include "project/predset/NCPredSet.h"
#include "project/predset/PredSetManipulator.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using projecttest::Column;
using projecttest::DataSetHold;
using projecttest::ProjectHold;
using ImportedSetHold = OvPointer<NCPredSet, MemberFuncDeleter<NCPredSet>>;

// The place of a name in the list is the code a data cell uses for it: with {"b", "A"}, 1.0f means
// "b" and 2.0f means "A". A column given an empty list instead is quantitative.
std::vector<CString> ImportedSettings(std::initializer_list<const char*> names) {
  std::vector<CString> settings;
  for (const char* name : names) settings.emplace_back(name);
  return settings;
}

// The tests share the project of the base fixture. AddPrimary comes first in each test, so the
// project already has X, Q and some observations for the imported names to meet.
class PredSetDatasetsTest : public projecttest::ProjectInFileTest {
protected:
  PredSetDatasetsTest() : ProjectInFileTest("oz-predset-datasets", "Imported.otp") {}

  // Dataset 1: X (quantitative) and Q (settings "a", "c") over the named
  // observations, each with the further identifiers given.
  void AddPrimary(const std::vector<std::vector<CString>>& ids) {
    // X counts the rows from 1, while Q has code 1, the setting "a", in every row. Two
    // observations give {1, 1} and {2, 1}.
    std::vector<std::vector<float>> values;
    for (std::size_t i = 0; i < ids.size(); ++i) values.push_back({static_cast<float>(i + 1), 1.0f});
    auto parts = projecttest::Parts("Data", {{"X", {}}, {"Q", ImportedSettings({"a", "c"})}}, ids, values);
    DataSetHold made(project->CreateDataset(parts.get(), false));
    // A failed ASSERT leaves this helper alone; the calling test goes on and fails later on what
    // it misses.
    ASSERT_NE(made.Get(), nullptr);
  }

  ImportedSetHold NewSet() {
    // The set knows the project but gets no dataset, so its variables and rows come from the
    // import that follows. The hold releases it through its member function deleter.
    ImportedSetHold set(new NCPredSet(project.Get(), nullptr));
    return set;
  }

  const QualitativeVariableInfo* ProjectVariable(const char* name) const {
    // The name is looked up among the first identifiers to get the unique ID, which then indexes
    // the project's list. The cast yields null for a variable that is not qualitative, so callers
    // test the result before using it.
    const unsigned long id = project->GetVariables()->GetInfosByUserID(1)->GetUniqueID(name);
    return dynamic_cast<const QualitativeVariableInfo*>((*project->GetVariables())[id]);
  }

  std::vector<std::string> RowNames(const NCDataSet& dataSet, int k) const {
    std::vector<std::string> names;
    // A dataset holds IDs, and the names belong to the project's descriptions. Going through the
    // project's list therefore shows the names the project really stored; k counts identifiers
    // from 1.
    for (unsigned long id : *dataSet.GetObservationIDs())
      names.emplace_back((*project->GetObservations())[id]->GetUserID(k));
    return names;
  }
};

TEST_F(PredSetDatasetsTest, ImportedSettingsJoinTheProjectVariableAndTheCodesFollow) {
  AddPrimary({{CString("o1")}, {CString("o2")}});
  ImportedSetHold set = NewSet();
  // Q stands before X here, the reverse of dataset 1, so column 1 of the set's matrix holds the
  // codes and column 2 the X values.
  auto parts = projecttest::Parts("New", {{"Q", ImportedSettings({"b", "A"})}, {"X", {}}},
                                  {{CString("n1")}, {CString("n2")}, {CString("n3")}},
                                  {{1.0f, 5.0f}, {2.0f, 6.0f}, {-99.0f, 7.0f}});
  set->CreateFromDatasetComponents(parts.get());

  const QualitativeVariableInfo* q = ProjectVariable("Q");
  ASSERT_NE(q, nullptr);
  // "A" is matched to the existing "a" without regard to case, and just "b" is new. It goes to the
  // end as setting 3, so codes 1 and 2 of the stored datasets keep their meaning.
  ASSERT_EQ(q->SizeSettings(), 3);
  EXPECT_STREQ(q->GetSettingName(1), "a");
  EXPECT_STREQ(q->GetSettingName(2), "c");
  EXPECT_STREQ(q->GetSettingName(3), "b");
  ASSERT_EQ(set->SizeVariables(), 2);
  EXPECT_EQ((*set->GetVarIDs())[1], q->GetUniqueID());
  const NCDataMatrix<float>& data = *set->GetData();
  ASSERT_EQ(data.SizeRows(), 3);
  // Codes are translated from the imported list to the project's: 1 was "b" and becomes 3, 2 was
  // "A" and becomes 1. The missing value -99 is no code and passes through unchanged, as do the
  // numbers of X.
  EXPECT_FLOAT_EQ(data[1][1], 3.0f);
  EXPECT_FLOAT_EQ(data[2][1], 1.0f);
  EXPECT_FLOAT_EQ(data[3][1], -99.0f);
  EXPECT_FLOAT_EQ(data[3][2], 7.0f);
  // Source 0 marks rows that belong to no dataset of the project.
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(set->GetDSSource(r), 0) << r;
  EXPECT_TRUE(set->IsDirty());
  // The import empties both lists of the parts, so the caller can't use these descriptions through
  // the parts afterwards.
  EXPECT_TRUE(parts->variables->empty());
  EXPECT_TRUE(parts->observations->empty());
}

TEST_F(PredSetDatasetsTest, KnownObservationsAreNotAddedTwice) {
  AddPrimary({{CString("o1")}, {CString("o2")}});
  const unsigned long o2 = project->GetObservations()->GetInfosByUserID(1)->GetUniqueID("o2");
  const unsigned long before = project->GetObservations()->GetNumberOfVarObs();
  ImportedSetHold set = NewSet();
  // "O2" differs from the known "o2" in case only, and "n1" occurs twice. Three rows thus need a
  // single new description, which is why the project's count rises by one.
  auto parts = projecttest::Parts("New", {{"X", {}}}, {{CString("O2")}, {CString("n1")}, {CString("n1")}},
                                  {{1.0f}, {2.0f}, {3.0f}});
  set->CreateFromDatasetComponents(parts.get());
  ASSERT_EQ(set->SizeObservations(), 3);
  EXPECT_EQ((*set->GetObsIDs())[1], o2);
  // Rows with the same name share one ID but stay separate rows with their own values.
  EXPECT_EQ((*set->GetObsIDs())[2], (*set->GetObsIDs())[3]);
  EXPECT_EQ(project->GetObservations()->GetNumberOfVarObs(), before + 1);
}

TEST_F(PredSetDatasetsTest, AVariableOfAnotherKindStopsTheImportAfterTellingTheUser) {
  AddPrimary({{CString("o1")}});
  auto* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);
  ImportedSetHold set = NewSet();
  // The order matters: Z is new and is taken first, X clashes because the project has it as
  // quantitative, and W comes after the clash and is not reached.
  auto parts = projecttest::Parts("New", {{"Z", {}}, {"X", ImportedSettings({"u"})}, {"W", {}}}, {{CString("n1")}},
                                  {{1.0f, 1.0f, 1.0f}});
  EXPECT_THROW(set->CreateFromDatasetComponents(parts.get()), NCError);
  // The user is told exactly once, in a fatal message that names the variable in quotes, and the
  // caller gets the exception as well.
  ASSERT_EQ(user->GetEntries().size(), 1u);
  EXPECT_EQ(user->GetEntries()[0].kind, ScriptedUserComm::Entry::Fatal);
  EXPECT_STREQ(user->GetEntries()[0].caption.GetString(), "Creating dataset");
  EXPECT_NE(std::string(user->GetEntries()[0].text.GetString()).find("'X'"), std::string::npos);
  // Z joined the project; X and W stay with the parts.
  EXPECT_NE(project->GetVariables()->GetInfosByUserID(1)->GetInfo("Z"), nullptr);
  EXPECT_EQ(project->GetVariables()->GetInfosByUserID(1)->GetInfo("W"), nullptr);
  EXPECT_EQ(parts->variables->size(), 2u);
  // Although Z has already joined the project, the set itself gains no variables from an import
  // that stops halfway.
  EXPECT_EQ(set->SizeVariables(), 0);
}

TEST_F(PredSetDatasetsTest, MismatchedPartsAreRefusedBeforeAnythingChanges) {
  AddPrimary({{CString("o1")}});
  ImportedSetHold set = NewSet();
  auto parts = projecttest::Parts("New", {{"N", {}}}, {{CString("n1")}, {CString("n2")}}, {{1.0f}, {2.0f}});
  // The matrix now has one row for two observations. The import has to compare the sizes before it
  // touches the project's lists, or N would stay behind as a variable without data.
  parts->data->SetSize(1, 1);
  EXPECT_THROW(set->CreateFromDatasetComponents(parts.get()), NCError);
  EXPECT_EQ(project->GetVariables()->GetInfosByUserID(1)->GetInfo("N"), nullptr);
}

TEST_F(PredSetDatasetsTest, SavedAsADatasetWithNewNamesAndAStampedLog) {
  // "P_A" is taken on purpose: the imported row "A" would get just that name when the set is
  // saved.
  AddPrimary({{CString("P_A")}, {CString("o2")}});
  ImportedSetHold set = NewSet();
  auto parts = projecttest::Parts("New", {{"X", {}}, {"Q", ImportedSettings({"c"})}}, {{CString("A")}, {CString("B")}},
                                  {{4.0f, 1.0f}, {5.0f, -99.0f}});
  set->CreateFromDatasetComponents(parts.get());
  const int number = set->SaveAsDataSet("Predicted");
  ASSERT_EQ(number, 2);

  // Reading after a reopen shows that names, values and log reached the project file, not merely
  // the objects in memory.
  Reopen();
  DataSetHold made(project->GetDataSet(number));
  ASSERT_NE(made.Get(), nullptr);
  // The prefix is added first and the result then made unique: "A" gives "P_A", which exists, so
  // "P_A_1" is used; "P_B" is free and stays.
  EXPECT_EQ(RowNames(*made, 1), (std::vector<std::string>{"P_A_1", "P_B"}));
  const NCDataMatrix<float> values = made->GetDataMatrix(-1);
  ASSERT_EQ(values.SizeRows(), 2);
  ASSERT_EQ(values.SizeColumns(), 2);
  EXPECT_FLOAT_EQ(values[1][1], 4.0f);
  // "c" was code 1 in the import and is setting 2 of the project's Q, so the dataset stores 2.
  EXPECT_FLOAT_EQ(values[1][2], 2.0f);
  EXPECT_FLOAT_EQ(values[2][2], -99.0f);
  const std::string log = made->GetImportLog().GetString();
  // The time differs on each run, so its digits are matched by shape. regex_match needs the whole
  // log to fit, which also rules out further text before or after.
  const std::regex stamped(
      R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\]\n\nThe dataset was created from the predictionset\.)");
  EXPECT_TRUE(std::regex_match(log, stamped)) << log;
}

TEST_F(PredSetDatasetsTest, TheEditorSavesAsADatasetButRefusesAnEmptySet) {
  AddPrimary({{CString("o1")}, {CString("o2")}});
  ImportedSetHold empty = NewSet();
  PredSetManipulator emptyEditor(project.Get(), empty.Get(), true);
  // The exception is caught by hand because its message is compared too; ADD_FAILURE covers the
  // case where nothing is thrown.
  try {
    emptyEditor.SaveAsDataset("Nothing");
    ADD_FAILURE() << "an empty prediction set became a dataset";
  } catch (const NCError& error) {
    EXPECT_STREQ(error.Why(), "There are no observations in the predictionset.");
  }
  // The refused save must leave just dataset 1 behind. The later save then gets number 2.
  EXPECT_EQ(project->GetDataSetNames().size(), 1u);

  ImportedSetHold set = NewSet();
  auto parts = projecttest::Parts("New", {{"X", {}}, {"Q", ImportedSettings({"a"})}}, {{CString("C")}},
                                  {{7.0f, 1.0f}});
  set->CreateFromDatasetComponents(parts.get());
  PredSetManipulator editor(project.Get(), set.Get(), true);
  const int number = editor.SaveAsDataset("Edited");
  ASSERT_EQ(number, 2);
  DataSetHold made(project->GetDataSet(number));
  ASSERT_NE(made.Get(), nullptr);
  EXPECT_EQ(RowNames(*made, 1), (std::vector<std::string>{"P_C"}));
  EXPECT_FLOAT_EQ(made->GetDataMatrix(-1)[1][1], 7.0f);
}

TEST_F(PredSetDatasetsTest, BatchNamesOfTheBatchColumnGetThePrefixToo) {
  AddPrimary({{CString("o1"), CString("P_B2")}});
  // The second identifier becomes the batch identifier. This has to be set before the save, which
  // chooses the new names by it.
  project->GetObservations()->SetBatchID(2);
  ImportedSetHold set = NewSet();
  auto parts = projecttest::Parts(
      "New", {{"X", {}}},
      {{CString("a1"), CString("B1")}, {CString("a2"), CString("B1")}, {CString("a3"), CString("B2")}},
      {{1.0f}, {2.0f}, {3.0f}});
  set->CreateFromDatasetComponents(parts.get());
  const int number = set->SaveAsDataSet("Batches");
  ASSERT_GT(number, 1);
  DataSetHold made(project->GetDataSet(number));
  ASSERT_NE(made.Get(), nullptr);
  EXPECT_EQ(RowNames(*made, 1), (std::vector<std::string>{"P_a1", "P_a2", "P_a3"}));
  // Names are made unique per batch, not per row: both rows of "B1" keep the common name "P_B1".
  // "P_B2" already belongs to o1 in dataset 1, so that batch becomes "P_B2_1".
  EXPECT_EQ(RowNames(*made, 2), (std::vector<std::string>{"P_B1", "P_B1", "P_B2_1"}));
}

}  // namespace
