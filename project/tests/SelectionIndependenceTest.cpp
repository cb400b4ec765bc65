// Whether a selection can travel to another project: it must come from one
// source, agree on its items and name no contribution or single batch; a
// selection that names particular items is made independent by storing
// them as the project's defaults and pointing its series at the defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/info/ModelInfo.h"
#include "model/project/ModelChangeInfo.h"
#include "numeric/containers/BoolVector.h"
#include "project/core/NCProject.h"
#include "project/options/NCProjectOptions.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/SelectionTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "project/tests/SeriesTableTestSupport.h"
#include "project/utilities/DefaultSelections.h"

namespace selectionindependencetest {

using Selection = SelectDataSeriesData;
using Data = ProjectVectorData;
using selectiontest::ItemSeries;

// The tests store defaults in the fixture's project, so a default set early in a test still holds
// in its later blocks, and each expected default depends on the last one written.
class SelectionIndependenceTest : public selectiontest::SelectionModelsFixture {
protected:
  // Leaving out the number yields a series that follows the project's default item; passing one
  // names an item. ModelSeries("XVar", plsNumber) means whichever X term is the default,
  // ModelSeries("XVar", plsNumber, 3) means X term 3.
  Data ModelSeries(const char* id, int model, unsigned number = Data::DefaultNumber,
                   ProjectVector::VectorTypeEnum vectorType = ProjectVector::VariablesAndScores) const {
    return NumberedSeries(id, model, number, vectorType);
  }

  // Built without columns, as a stored selection is read.
  Selection Of(const std::vector<Data>& series, Selection::Mode mode = Selection::Normal,
               const Data* xAxis = nullptr,
               ProjectVector::VectorTypeEnum vectorType = ProjectVector::VariablesAndScores) {
    return selectiontest::Holding(project.Get(), series, vectorType, mode, xAxis);
  }
};

TEST_F(SelectionIndependenceTest, SelectionsThatCannotTravel) {
  const int ds1 = project->GetDataSetNumber(1), ds2 = project->GetDataSetNumber(2);
  struct Case {
    const char* what;
    std::vector<Data> series;
  };
  // Each case breaks one rule. The dataset pair names variable 1 in both, so just the source
  // differs; the last pair has one source and names variables 1 and 2. X terms 3 and 4 conflict
  // because the model has one default X term, which cannot stand for both.
  const std::vector<Case> cases = {
      // The third series agrees with the second, not with the first.
      {"models 1, 2, 2", {ModelSeries("t", pcaNumber), ModelSeries("t", plsNumber), ModelSeries("t", plsNumber)}},
      {"two datasets",
       {ItemSeries("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, 1, ds1),
        ItemSeries("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, 1, ds2)}},
      {"two X terms", {ModelSeries("XVar", plsNumber, 3), ModelSeries("XVar", plsNumber, 4)}},
      {"two dataset variables",
       {ItemSeries("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, 1, ds1),
        ItemSeries("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, 2, ds1)}},
  };
  for (const Case& c : cases) {
    Selection selection = Of(c.series);
    // No case names term 2, so a call that stored 3 or 4 before it noticed the conflict would be
    // caught by the last check. Setting it again for each case keeps a change made by one from
    // reaching the next.
    ProjectUtilities::SetDefaultXVarIndex(*project, plsNumber, 2);
    const Selection before(selection);
    EXPECT_EQ(selection.IsProjectIndependent(), Selection::ProjectDependent) << c.what;
    EXPECT_FALSE(selection.MakeProjectIndependent()) << c.what;
    EXPECT_TRUE(selection == before) << c.what;
    for (int p = 1; p <= selection.NumberOfSeries(); ++p)
      EXPECT_EQ(selection.GetSeries(p).number, before.GetSeries(p).number) << c.what << " series " << p;
    EXPECT_EQ(ProjectUtilities::GetDefaultXVarIndex(*project, plsNumber), 2) << c.what;
  }
  // A contribution cannot travel, whatever it names.
  const Selection contribution = Of({ModelSeries("ContSc", plsNumber, Data::DefaultNumber,
                                                 ProjectVector::ObservationsAndLoadings)},
                                    Selection::Normal, nullptr, ProjectVector::ObservationsAndLoadings);
  // The series carries DefaultNumber, so no explicit item is the cause; the kind of vector alone
  // ties the selection to its project.
  EXPECT_EQ(contribution.IsProjectIndependent(), Selection::ProjectDependent);
}

TEST_F(SelectionIndependenceTest, NamedItemsBecomeTheProjectsDefaults) {
  // Starts at 1 so that the 3 and the 2 read further down must have been stored by
  // MakeProjectIndependent.
  ProjectUtilities::SetDefaultXVarIndex(*project, plsNumber, 1);
  {
    // Both series come from the PLS model, which meets the one-source rule. The scores follow the
    // default already, so X term 3 is the one item left to store.
    Selection selection = Of({ModelSeries("XVar", plsNumber, 3), ModelSeries("t", plsNumber)});
    EXPECT_EQ(selection.IsProjectIndependent(), Selection::CanBeMadeIndependent);
    ASSERT_TRUE(selection.MakeProjectIndependent());
    // The field holds the stored marker, while GetNumber with a project resolves it: DefaultNumber
    // here, 3 below.
    EXPECT_EQ(selection.GetSeries(1).number, Data::DefaultNumber);
    EXPECT_EQ(ProjectUtilities::GetDefaultXVarIndex(*project, plsNumber), 3);
    // It still shows X term 3, now through the default.
    EXPECT_EQ(selection.GetSeries(1).GetNumber(project.Get()), 3u);
    EXPECT_EQ(selection.IsProjectIndependent(), Selection::ProjectIndependent);
  }
  // The X axis in use is made independent too.
  {
    // The block above left the default at 3, so naming term 2 makes the write visible as a change
    // from 3 to 2.
    const Data axis = ModelSeries("XVar", plsNumber, 2);
    // The scores name no item; with AxisX the axis counts as part of the selection and is what
    // makes the state CanBeMadeIndependent.
    Selection selection = Of({ModelSeries("t", plsNumber)}, Selection::AxisX, &axis);
    EXPECT_EQ(selection.IsProjectIndependent(), Selection::CanBeMadeIndependent);
    ASSERT_TRUE(selection.MakeProjectIndependent());
    EXPECT_EQ(selection.GetXAxis().number, Data::DefaultNumber);
    EXPECT_EQ(ProjectUtilities::GetDefaultXVarIndex(*project, plsNumber), 2);
    EXPECT_EQ(selection.IsProjectIndependent(), Selection::ProjectIndependent);
  }
  // A lagged coefficient names its Y term in its second number: both go.
  {
    Data lagged = ModelSeries("CoeffCSLag", plsNumber, 2, ProjectVector::FLag);
    lagged.SetNumberID2(1);
    Selection selection = Of({lagged}, Selection::Normal, nullptr, ProjectVector::FLag);
    EXPECT_EQ(selection.IsProjectIndependent(), Selection::CanBeMadeIndependent);
    ASSERT_TRUE(selection.MakeProjectIndependent());
    EXPECT_EQ(selection.GetSeries(1).number, Data::DefaultNumber);
    EXPECT_EQ(selection.GetSeries(1).numberID2, Data::DefaultNumber);
    EXPECT_EQ(selection.IsProjectIndependent(), Selection::ProjectIndependent);
  }
}

TEST_F(SelectionIndependenceTest, SelectionsThatNameOnlyDefaults) {
  // The last case rests on this value: explicit term 4 and the default are one item while the
  // default is 4. With a default of 1 the same two series would show terms 1 and 4.
  ProjectUtilities::SetDefaultXVarIndex(*project, plsNumber, 4);
  struct Case {
    const char* what;
    std::vector<Data> series;
  };
  const std::vector<Case> cases = {
      {"scores", {ModelSeries("t", plsNumber), ModelSeries("t", plsNumber)}},
      {"the default X term", {ModelSeries("XVar", plsNumber)}},
      // The explicit term is the one the default resolves to.
      {"the default and the same term", {ModelSeries("XVar", plsNumber), ModelSeries("XVar", plsNumber, 4)}},
  };
  for (const Case& c : cases) {
    Selection selection = Of(c.series);
    EXPECT_EQ(selection.IsProjectIndependent(), Selection::ProjectIndependent) << c.what;
    ASSERT_TRUE(selection.MakeProjectIndependent()) << c.what;
    EXPECT_EQ(ProjectUtilities::GetDefaultXVarIndex(*project, plsNumber), 4) << c.what;
    for (int p = 1; p <= selection.NumberOfSeries(); ++p) {
      // Matters most for the explicit series of the last case: its number goes from 4 to
      // DefaultNumber although the selection counted as independent beforehand. Score series are
      // skipped, since no X term number applies to them.
      if (std::string(selection.GetSeries(p).GetProjectVector()->GetName()) == "XVar") {
        EXPECT_EQ(selection.GetSeries(p).number, Data::DefaultNumber) << c.what;
      }
    }
  }
}

// Without a stored id the choice follows what the series are numbered by: 1 for series with no
// item argument, otherwise the project's label id for observations or variables.
TEST_F(SelectionIndependenceTest, PreferredTitleIdentifier) {
  NCProjectOptions options;
  project->GetProjectOptions(&options);
  options.observationLabelID = 2;
  options.variableLabelID = 3;
  project->SetProjectOptions(options);
  const int ds1 = project->GetDataSetNumber(1);
  struct Case {
    const char* what;
    Selection selection;
    int unset;
  };
  const std::vector<Case> cases = {
      {"no argument", Of({ModelSeries("t", plsNumber)}), 1},
      {"observations",
       Of({ItemSeries("ObsDS", ProjectVector::ObservationsAndLoadings, ProjectVector::DataSet, 1, ds1)},
          Selection::Normal, nullptr, ProjectVector::ObservationsAndLoadings),
       2},
      {"variables", Of({ModelSeries("XVar", plsNumber, 2)}), 3},
  };
  for (const Case& c : cases) {
    Selection selection(c.selection);
    EXPECT_EQ(selection.GetPreferredTitleID(), c.unset) << c.what;
    // A stored id wins whatever the series are numbered by.
    selection.SetPreferredTitleID(4);
    EXPECT_EQ(selection.GetPreferredTitleID(), 4) << c.what;
  }
}

// ---------------------------------------------------------------- one batch and phase

using seriestest::SeriesProject;

// Observations o1 to o5 of batches B1 (phases p1, p1, p2) and B2 (p1, p2)
// as the columns of a selection along observations.
class SelectionSingleBatchTest : public ::testing::Test {
protected:
  // The three texts of a row are identifiers 1, 2 and 3: name, batch and phase. The batch
  // identifier is set here; phases stay a choice of each test through UsePhases. The numbers are
  // kept in row order, so the flag at position i of a selection stands for observation oi.
  void SetUp() override {
    const std::vector<std::vector<const char*>> rows = {
        {"o1", "B1", "p1"}, {"o2", "B1", "p1"}, {"o3", "B1", "p2"}, {"o4", "B2", "p1"}, {"o5", "B2", "p2"}};
    for (const auto& row : rows) numbers.push_back(series.AddObservation({row[0], row[1], row[2]}));
    series.Get()->GetObservations()->SetBatchID(2);
  }

  void UsePhases(bool on) { series.Get()->GetObservations()->SetPhaseID(on ? 3 : 0); }

  // Saves just the model's description; nothing is fitted. A phase of 0 stands for a model over
  // all phases.
  void AddModel(int number, bool batchModel, int phase) {
    ModelInfo info;
    info.modelNumber = number;
    info.modelType = ModelTypeE::PLSModel;
    info.batchModel = batchModel;
    info.classOrPhase = phase;
    series.Get()->SaveModelInfo(&info, ModelChangeInfo::SilentUpdate);
  }

  // A selection of the observation columns with the flags of a text such
  // as "11010".
  Selection Selecting(const std::string& flags, int model = 0,
                      ProjectVector::VectorTypeEnum vectorType = ProjectVector::VariablesAndScores,
                      ColumnIDs::Source source = ColumnIDs::ObsDSSource) {
    Selection selection(series.Get(), Selection::Normal, vectorType, -1, ProjectVector::Observed);
    const ColumnIDs columns(source, numbers, series.Get(), model);
    selection.SetColumnIDs(&columns);
    BoolVector selected(static_cast<int>(flags.size()), false);
    // The text counts from 0 and BoolVector from 1: "11010" sets elements 1, 2 and 4, that is o1,
    // o2 and o4.
    for (std::size_t i = 0; i < flags.size(); ++i) selected(static_cast<int>(i) + 1) = flags[i] == '1';
    selection.SetSelectObjects(selected);
    return selection;
  }

  SeriesProject series;
  NCIntegralVector<unsigned long, 0> numbers;
};

TEST_F(SelectionSingleBatchTest, SelectedColumnsOfOneBatchOrPhase) {
  struct Case {
    const char* flags;
    bool phases;
    bool single;
    const char* batch;
    const char* phase;
  };
  // The selected columns must be a whole unit: the complete batch without phases, the complete
  // phase of a batch with them. "11000" lacks o3 and so fails as batch B1, yet is all of B1's
  // phase p1; "11100" is all of B1 but mixes p1 and p2.
  const std::vector<Case> cases = {
      {"11100", false, true, "B1", ""},  {"11100", true, false, "-", "-"},
      {"11000", false, false, "-", "-"}, {"11000", true, true, "B1", "p1"},
      {"11010", false, false, "-", "-"}, {"11010", true, false, "-", "-"},
      {"10100", false, false, "-", "-"}, {"10100", true, false, "-", "-"},
      {"00100", false, false, "-", "-"}, {"00100", true, true, "B1", "p2"},
      {"00011", false, true, "B2", ""},  {"00011", true, false, "-", "-"},
      {"00001", false, false, "-", "-"}, {"00001", true, true, "B2", "p2"},
      {"11111", false, false, "-", "-"}, {"00000", false, true, "-", "-"},
      // Flags shorter than the columns: the rest is not selected.
      {"111", false, true, "B1", ""},    {"0001", true, true, "B2", "p1"},
  };
  for (const Case& c : cases) {
    UsePhases(c.phases);
    const Selection selection = Selecting(c.flags);
    // The dash shows whether an output was written. A failed call leaves both dashes, a whole
    // batch without phases clears the phase to an empty text, and "00000" returns true with both
    // dashes in place, so a true result alone does not mean there is a batch name.
    CString batch("-"), phase("-");
    EXPECT_EQ(selection.HasSingleBatchAndPhase(batch, phase), c.single) << c.flags << " phases " << c.phases;
    EXPECT_EQ(std::string(batch), c.batch) << c.flags << " phases " << c.phases;
    EXPECT_EQ(std::string(phase), c.phase) << c.flags << " phases " << c.phases;
  }
}

TEST_F(SelectionSingleBatchTest, WhereBatchesAndPhasesDoNotApply) {
  // With phases on and no model, "11000" is all of B1's phase p1 and succeeds, as the table above
  // shows; each refusal below thus comes from the one condition that was changed.
  UsePhases(true);
  CString batch, phase;
  // Columns of a model that is not a batch model, along loadings, of
  // variables, or in a project without a batch identifier.
  AddModel(1, false, 1);
  EXPECT_FALSE(Selecting("11000", 1).HasSingleBatchAndPhase(batch, phase));
  EXPECT_FALSE(
      Selecting("11000", 0, ProjectVector::ObservationsAndLoadings).HasSingleBatchAndPhase(batch, phase));
  EXPECT_FALSE(Selecting("11000", 0, ProjectVector::VariablesAndScores, ColumnIDs::VarDSSource)
                   .HasSingleBatchAndPhase(batch, phase));
  // A batch model of one phase keeps phases; one fitted over all phases
  // ignores them.
  AddModel(2, true, 1);
  // Under model 3 the unit is the batch: "11000" lacks o3 and fails, "11100" is all of B1 and
  // succeeds.
  AddModel(3, true, 0);
  EXPECT_TRUE(Selecting("11000", 2).HasSingleBatchAndPhase(batch, phase));
  EXPECT_FALSE(Selecting("11000", 3).HasSingleBatchAndPhase(batch, phase));
  EXPECT_TRUE(Selecting("11100", 3).HasSingleBatchAndPhase(batch, phase));
  series.Get()->GetObservations()->SetBatchID(0);
  EXPECT_FALSE(Selecting("11000").HasSingleBatchAndPhase(batch, phase));
}

TEST_F(SelectionSingleBatchTest, OneBatchTiesTheSelectionToTheProject) {
  // Phases must be off: with them "00011" would mix p1 and p2 of B2 and no longer count as one
  // unit. "11111" spans both batches, so it stays free to travel.
  UsePhases(false);
  EXPECT_EQ(Selecting("00011").IsProjectIndependent(), Selection::ProjectDependent);
  EXPECT_EQ(Selecting("11111").IsProjectIndependent(), Selection::ProjectIndependent);
}

}  // namespace selectionindependencetest
