// The last choices of plots and lists kept in the project settings: term
// encoding, batch lists most recent first, and stored defaults that no
// longer fit falling back to the first valid choice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/ncutil/NCError.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/utilities/DefaultSelections.h"
#include "utilities/OvPointer.h"
#include "utilities/config/ConfigurationSection.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::OpenedProject;
using projecttest::ProjectHold;

// Empty lags or settings go to the constructor as null pointers, not as empty vectors, so
// MakeTerm({12, 40}) is a term that has neither. The settings tests rely on this to see the Lags
// and QualSetting keys left out.
ColumnTerm MakeTerm(const std::vector<unsigned long>& mothers, const std::vector<int>& lags = {},
                    const std::vector<unsigned long>& settings = {}) {
  NCIntegralVector<unsigned long, 0> m;
  for (unsigned long v : mothers) m.push_back(v);
  NCIntegralVector<int, -99> l;
  for (int v : lags) l.push_back(v);
  NCIntegralVector<unsigned long, 0> s;
  for (unsigned long v : settings) s.push_back(v);
  return ColumnTerm(m, lags.empty() ? nullptr : &l, settings.empty() ? nullptr : &s);
}

// The caller owns the section returned. Without sub it is the DefaultSelection section itself;
// with sub, the parent object is destroyed on return and the subsection is used without it. The
// result is null when the project gives no settings section.
std::unique_ptr<ConfigurationSection> DefaultsSection(NCProject& project, const char* sub = nullptr) {
  std::unique_ptr<ConfigurationSection> parent(project.GetProjectSettings("DefaultSelection"));
  if (sub == nullptr || !parent) return parent;
  return std::unique_ptr<ConfigurationSection>(parent->CreateSubSection(sub));
}

// A missing section and a missing key both give "<missing>", so a test can tell an absent key from
// one that holds an empty string.
std::string DefaultsKey(NCProject& project, const char* sub, const char* key) {
  auto section = DefaultsSection(project, sub);
  std::string value;
  if (!section || !section->ReadKey(key, value)) return "<missing>";
  return value;
}

TEST(DefaultSelections, TermKeysRoundTripThroughTheSavedSettings) {
  MemoryStreamSource source;
  {
    // This project ends with the inner block, before the same source is opened again. The values
    // compared below therefore come from what Save wrote, not from an object still in memory.
    ProjectHold project = CreatedProject(source);
    ASSERT_NE(project.Get(), nullptr);
    ProjectUtilities::SetDefaultXTerm(*project, MakeTerm({5, 7, 9}, {0, -2, 3}, {0, 2, 0}));
    ProjectUtilities::SetDefaultYTerm(*project, MakeTerm({12, 40}));
    ASSERT_TRUE(project->Save());
  }
  ProjectHold project = OpenedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  // Numbers are joined with semicolons in the order given, unsorted and with zeros and negative
  // values kept: lags {0, -2, 3} become "0;-2;3".
  EXPECT_EQ(DefaultsKey(*project, "XTerm", "MotherVariables"), "5;7;9");
  EXPECT_EQ(DefaultsKey(*project, "XTerm", "Lags"), "0;-2;3");
  EXPECT_EQ(DefaultsKey(*project, "XTerm", "QualSetting"), "0;2;0");
  EXPECT_EQ(DefaultsKey(*project, "YTerm", "MotherVariables"), "12;40");
  // A term without lags or settings writes no key for them at all, rather than an empty one.
  EXPECT_EQ(DefaultsKey(*project, "YTerm", "Lags"), "<missing>");
  EXPECT_EQ(DefaultsKey(*project, "YTerm", "QualSetting"), "<missing>");
}

TEST(DefaultSelections, TermWithoutLagsDeletesAnEarlierLagsKey) {
  MemoryStreamSource source;
  ProjectHold project = CreatedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  ProjectUtilities::SetDefaultXTerm(*project, MakeTerm({3}, {2}, {1}));
  EXPECT_EQ(DefaultsKey(*project, "XTerm", "Lags"), "2");
  // The second term goes into the same section as the first. If the setter only wrote the keys it
  // has values for, mother variable 4 would be read back with lag 2 and setting 1 of the earlier
  // term.
  ProjectUtilities::SetDefaultXTerm(*project, MakeTerm({4}));
  EXPECT_EQ(DefaultsKey(*project, "XTerm", "MotherVariables"), "4");
  EXPECT_EQ(DefaultsKey(*project, "XTerm", "Lags"), "<missing>");
  EXPECT_EQ(DefaultsKey(*project, "XTerm", "QualSetting"), "<missing>");
}

TEST(DefaultSelections, BatchListKeepsTheMostRecentFirst) {
  struct Case {
    const char* stored;  // null: no key
    const char* chosen;
    const char* expected;
  };
  // The chosen batch moves to the front and one earlier entry of that name is taken out, so
  // "B1;B2;B3" with B2 gives "B2;B1;B3". Names are compared with case, so b2 is added as a new
  // entry, and of two stored B2 entries one stays.
  const Case cases[] = {
      {"B1;B2;B3", "B2", "B2;B1;B3"},
      {"B1;B2;B3", "b2", "b2;B1;B2;B3"},
      {"B1;B2;B3", "B1", "B1;B2;B3"},
      {nullptr, "B5", "B5"},
      {"B1;B2;B2", "B2", "B2;B1;B2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    // A new source and project for each case keep the list of one case from reaching the next.
    MemoryStreamSource source;
    ProjectHold project = CreatedProject(source);
    ASSERT_NE(project.Get(), nullptr);
    // The list is written straight to the settings, past the setter, so that a case can start from
    // a list with duplicates.
    if (c.stored != nullptr) DefaultsSection(*project)->WriteKey("SelectedBatches", c.stored);
    ProjectUtilities::SetDefaultSelectedBatch(*project, CString(c.chosen), false);
    EXPECT_EQ(DefaultsKey(*project, nullptr, "SelectedBatches"), c.expected);
    // The single-batch getter gives the head of the list, spelled as it was chosen.
    EXPECT_EQ(ProjectUtilities::GetDefaultSelectedBatch(*project, false), CString(c.chosen));
  }
}

TEST(DefaultSelections, BatchReadsOfSingleMissingAndEmptyLists) {
  MemoryStreamSource source;
  ProjectHold project = CreatedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  // The vector starts with an entry so that a call that leaves it alone can be told from one that
  // empties it.
  std::vector<CString> names{CString("keep")};
  EXPECT_EQ(ProjectUtilities::GetDefaultSelectedBatch(*project, false), CString());
  EXPECT_EQ(ProjectUtilities::GetDefaultSelectedBatches(*project, names, false), 0);
  ASSERT_EQ(names.size(), 1u);  // a missing key leaves the vector alone

  DefaultsSection(*project)->WriteKey("SelectedBatches", "B7");
  EXPECT_EQ(ProjectUtilities::GetDefaultSelectedBatch(*project, false), CString("B7"));

  // An empty string is a stored list without batches. The count is 0, as for a missing key, but
  // here the caller's vector is cleared.
  DefaultsSection(*project)->WriteKey("SelectedBatches", "");
  EXPECT_EQ(ProjectUtilities::GetDefaultSelectedBatches(*project, names, false), 0);
  EXPECT_TRUE(names.empty());

  // Setting a whole list stores it in the order given, in place of the earlier one.
  ProjectUtilities::SetDefaultSelectedBatches(*project, {CString("X"), CString("Y")}, false);
  EXPECT_EQ(ProjectUtilities::GetDefaultSelectedBatches(*project, names, false), 2);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], CString("X"));
  EXPECT_EQ(names[1], CString("Y"));
  EXPECT_EQ(DefaultsKey(*project, nullptr, "PredictionSelectedBatches"), "<missing>");
}

// A project file with dataset 1 of four variables and twelve observations
// and its default PCA workset stored as model 1.
class DefaultSelectionsModelTest : public projecttest::ProjectInFileTest {
protected:
  DefaultSelectionsModelTest() : ProjectInFileTest("oz-default-selections", "Defaults.otp") {}
  void SetUp() override {
    // The base class must be set up before project is used. A fatal failure in a called function
    // returns only from that function, so this macro is needed to stop here as well.
    ASSERT_NO_FATAL_FAILURE(ProjectInFileTest::SetUp());
    auto parts = projecttest::SmallTableParts();
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    model = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PCA_X);
    ASSERT_NE(model, 0);
  }

  // A copy of X term index of the model.
  ColumnTerm XTerm(int index) {
    // GetModel hands out a counted reference, which is given back below. The term is copied before
    // that, since the list it comes from is reached through the model.
    const ProjectionModel* m = static_cast<const NCProject&>(*project).GetModel(model);
    EXPECT_NE(m, nullptr);
    ColumnTerm term = (*m->GetXTerms())[index];
    m->DecrementUseCount();
    return term;
  }

  // Number of the model stored by SetUp; it stays 0 if SetUp stops early.
  int model = 0;
};

TEST_F(DefaultSelectionsModelTest, StoredTermGivesItsIndexAndUnreadableTermsGiveOne) {
  EXPECT_EQ(ProjectUtilities::GetDefaultXVarIndex(*project, model), 1);  // nothing stored
  ProjectUtilities::SetDefaultXTerm(*project, XTerm(3));
  // The index is found by looking for the stored term among the model's X terms, counted from 1.
  // Term 3 is used because 1 would look the same as the fallback.
  EXPECT_EQ(ProjectUtilities::GetDefaultXVarIndex(*project, model), 3);

  // Setting by index stores the term found at that place in the model, which the later steps then
  // spoil key by key.
  ProjectUtilities::SetDefaultXVarIndex(*project, model, 4);
  EXPECT_EQ(ProjectUtilities::GetDefaultXVarIndex(*project, model), 4);
  ProjectUtilities::SetDefaultXVarIndex(*project, model + 7, 2);  // unknown model: unchanged
  ProjectUtilities::SetDefaultXVarIndex(*project, model, 99);     // outside the list: unchanged
  EXPECT_EQ(ProjectUtilities::GetDefaultXVarIndex(*project, model), 4);

  const std::string mother = DefaultsKey(*project, "XTerm", "MotherVariables");
  // Semicolons separate the numbers, so a comma makes the key unreadable and the index falls back
  // to 1.
  DefaultsSection(*project, "XTerm")->WriteKey("MotherVariables", "3,4");
  EXPECT_EQ(ProjectUtilities::GetDefaultXVarIndex(*project, model), 1);
  // Putting the text back gives 4 again: the failed read did not overwrite what was stored. It
  // also leaves the lag as the sole reason for the next fallback.
  DefaultsSection(*project, "XTerm")->WriteKey("MotherVariables", mother);
  EXPECT_EQ(ProjectUtilities::GetDefaultXVarIndex(*project, model), 4);
  DefaultsSection(*project, "XTerm")->WriteKey("Lags", "1");  // a lagged term the model does not have
  EXPECT_EQ(ProjectUtilities::GetDefaultXVarIndex(*project, model), 1);
  DefaultsSection(*project, "XTerm")->DeleteKey("MotherVariables");
  EXPECT_EQ(ProjectUtilities::GetDefaultXVarIndex(*project, model), 1);

  // A PCA model has no Y terms.
  ProjectUtilities::SetDefaultYTerm(*project, XTerm(2));
  // The fallback is 1 even where the model has no term to go with it.
  EXPECT_EQ(ProjectUtilities::GetDefaultYVarIndex(*project, model), 1);
}

TEST_F(DefaultSelectionsModelTest, StaleObservationAndVariableFallBackToTheFirst) {
  const ProjectionModel* m = static_cast<const NCProject&>(*project).GetModel(model);
  ASSERT_NE(m, nullptr);
  // The observation numbers are copied by value, so they can be used after the model is released.
  const NCIntegralVector<unsigned long, 0> obs = *m->GetObsIDs();
  const unsigned long firstMother = (*m->GetXTerms())[1].GetMotherVariable(1);
  // The third variable differs from the first, so finding it cannot be mistaken for falling back.
  const unsigned long thirdMother = (*m->GetXTerms())[3].GetMotherVariable(1);
  m->DecrementUseCount();
  // The vector counts from 1, so obs[5] below needs five entries.
  ASSERT_GE(obs.Size(), 5);

  EXPECT_EQ(ProjectUtilities::GetDefaultSelectedObservation(*project, model, false), obs[1]);
  DefaultsSection(*project)->WriteInt("Obs", static_cast<int>(obs[5]));
  EXPECT_EQ(ProjectUtilities::GetDefaultSelectedObservation(*project, model, false), obs[5]);
  EXPECT_EQ(ProjectUtilities::GetDefaultSelectedObservation(*project, 0, false), obs[5]);  // dataset 1
  // This number is not among the model's observations, so the getter returns the first one instead
  // of the stored value.
  DefaultsSection(*project)->WriteInt("Obs", 987654);
  EXPECT_EQ(ProjectUtilities::GetDefaultSelectedObservation(*project, model, false), obs[1]);

  EXPECT_EQ(ProjectUtilities::GetDefaultSelectedVariable(*project, model, false), firstMother);
  DefaultsSection(*project)->WriteInt("Variable", static_cast<int>(thirdMother));
  EXPECT_EQ(ProjectUtilities::GetDefaultSelectedVariable(*project, model, false), thirdMother);
  // Model number 0 means no model: the stored variable is then looked up in dataset 1.
  EXPECT_EQ(ProjectUtilities::GetDefaultSelectedVariable(*project, 0, false), thirdMother);
  DefaultsSection(*project)->WriteInt("Variable", 987654);
  EXPECT_EQ(ProjectUtilities::GetDefaultSelectedVariable(*project, model, false), firstMother);
}

TEST_F(DefaultSelectionsModelTest, PredictionSetFromThePrimaryDatasetSharesTheBatchList) {
  // The last argument asks for the prediction batches, yet the choice lands in the ordinary list,
  // where a read with false finds it.
  ProjectUtilities::SetDefaultSelectedBatch(*project, CString("B4"), true);
  EXPECT_EQ(DefaultsKey(*project, nullptr, "SelectedBatches"), "B4");
  EXPECT_EQ(DefaultsKey(*project, nullptr, "PredictionSelectedBatches"), "<missing>");
  EXPECT_EQ(ProjectUtilities::GetDefaultSelectedBatch(*project, false), CString("B4"));
}

TEST(DefaultSelections, WithoutAPredictionSetItsBatchListIsSeparate) {
  MemoryStreamSource source;
  ProjectHold project = CreatedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  // This project has no prediction set, so the same call as in the test above writes the
  // prediction key, and each flag reads its own list.
  ProjectUtilities::SetDefaultSelectedBatch(*project, CString("P1"), true);
  EXPECT_EQ(DefaultsKey(*project, nullptr, "PredictionSelectedBatches"), "P1");
  EXPECT_EQ(DefaultsKey(*project, nullptr, "SelectedBatches"), "<missing>");
  EXPECT_EQ(ProjectUtilities::GetDefaultSelectedBatch(*project, true), CString("P1"));
  EXPECT_EQ(ProjectUtilities::GetDefaultSelectedBatch(*project, false), CString());
}

TEST(DefaultSelections, WithoutDatasetOneTheUnmodelledDefaultsFail) {
  MemoryStreamSource source;
  ProjectHold project = CreatedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  // Both getters need dataset 1 when the model number is 0, and a newly created project has none.
  for (bool observation : {true, false}) {
    try {
      if (observation)
        ProjectUtilities::GetDefaultSelectedObservation(*project, 0, false);
      else
        ProjectUtilities::GetDefaultSelectedVariable(*project, 0, false);
      // Reached when the call returned without throwing. The failure is recorded and the loop
      // still tries the other getter.
      ADD_FAILURE() << "no error";
    } catch (const NCError& error) {
      EXPECT_STREQ(error.Why(), "The primary dataset could not be loaded.");
    }
  }
}

}  // namespace
