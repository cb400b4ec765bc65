// Setting the X or Y term of a whole selection, finding the X term that
// several selections show, and the default X axis of a score plot.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/SelectionItemSetters.h"
#include "project/seriesselection/TransformationData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/SelectionTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "project/utilities/DefaultSelections.h"
#include "workset/spec/ColumnTerms.h"

namespace selectionitemsetterstest {

using Selection = SelectDataSeriesData;
using Data = ProjectVectorData;
using SelectionPointer = OvPointer<Selection, StandardDeleter<Selection>>;

// Marks a series that follows the project's default. GetNumber(nullptr) hands this value back as
// stored; GetNumber with the project resolves it to a term number.
constexpr Data::Number kDefault = Data::DefaultNumber;

// Adds to the shared fixture a model whose X terms are numbered differently from the others', so a
// lookup by name can be told from a reuse of the position.
class SelectionItemSettersTest : public selectiontest::SelectionModelsFixture {
protected:
  Data ModelSeries(const char* id, int model, Data::Number number,
                   ProjectVector::VectorTypeEnum vectorType = ProjectVector::VariablesAndScores) const {
    return NumberedSeries(id, model, number, vectorType);
  }

  // A selection that builds no columns while its series are added.
  Selection Of(const std::vector<Data>& series, Selection::Mode mode = Selection::Normal,
               const Data* xAxis = nullptr, const Data* yAxis = nullptr) {
    return selectiontest::Holding(project.Get(), series, ProjectVector::VariablesAndScores, mode, xAxis, yAxis);
  }

  // Reads the numbers without a project, so a default shows up as kDefault and is not resolved. A
  // test can then tell a series that follows the default from one that names the same term.
  std::vector<Data::Number> Numbers(const Selection& selection) const {
    std::vector<Data::Number> numbers;
    for (int i = 1; i <= selection.NumberOfSeries(); ++i) numbers.push_back(selection.GetSeries(i).GetNumber(nullptr));
    return numbers;
  }

  // A PLS model of the fixture's table with its X columns in reverse
  // order: the X terms D, C, B, A. Not fitted.
  int AddReversedModel() {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 15; ++i) {
      ids.push_back({CString(("Reversed" + std::to_string(i)).c_str())});
      const float a = static_cast<float>(i), b = static_cast<float>(i * i % 7), c = static_cast<float>((i * 5) % 11);
      // The values follow the order of the names below: Y, D, C, B, A. Row 4 has A = 4, B = 16 % 7
      // = 2, C = 20 % 11 = 9, D = 1 and Y = 8 - 2 = 6, giving {6, 1, 9, 2, 4}.
      values.push_back({2.0f * a - b, static_cast<float>(i % 3), c, b, a});
    }
    return AddTableModel("Reversed", ModelTypeE::PLSModel, {"Y", "D", "C", "B", "A"}, ids, values, true);
  }
};

// ---------------------------------------------------------------- X terms

// The fixture's PLS and OPLS models have the X terms A, B, C, D.
TEST_F(SelectionItemSettersTest, SetXVariableSetsTheTermOfEachModelOrTheDefaultTerm) {
  // B is term 2 of the PLS and OPLS models and term 3 here; C is term 3 there and term 2 here.
  const int reversed = AddReversedModel();
  ASSERT_GT(reversed, 0);
  const Data xAxis = ModelSeries("XVar", oplsNumber, 1);
  const Data unusedYAxis = ModelSeries("XVar", oplsNumber, 1);
  Selection selection = Of({ModelSeries("XVar", plsNumber, 2), ModelSeries("XVar", reversed, 1),
                            ModelSeries("t", plsNumber, 0)},
                           Selection::AxisX, &xAxis, &unusedYAxis);
  TransformationData subtraction;
  subtraction.SetTransformationType(TransformationData::SubtractAndDivideVector);
  subtraction.GetSubtractVector() = ModelSeries("XVar", plsNumber, 4);
  subtraction.GetDivideVector() = ModelSeries("XVar", reversed, 4);
  selection.SetTransformationData(subtraction);

  // Looks the name up in each series' own model: the series become 2 and 3, the axis in use 2, the
  // two transformation vectors 2 and 3. Scores have no X term and keep their 0.
  ASSERT_TRUE(DataSeriesUtilities::SetXVariable(&selection, CString("B"), false));
  EXPECT_EQ(Numbers(selection), (std::vector<Data::Number>{2, 3, 0}));
  EXPECT_EQ(selection.GetXAxis().GetNumber(nullptr), 2u);
  EXPECT_EQ(selection.GetYAxis().GetNumber(nullptr), 1u) << "the Y axis is not in use";
  EXPECT_EQ(selection.GetTransformationData().GetSubtractVector().GetNumber(nullptr), 2u);
  EXPECT_EQ(selection.GetTransformationData().GetDivideVector().GetNumber(nullptr), 3u);

  // With the default: every X-term series shows the default term, which is
  // now the named one.
  ASSERT_TRUE(DataSeriesUtilities::SetXVariable(&selection, CString("C"), true));
  // The series hold the marker, not 3 and 2: the choice now lives in the project, and a later
  // change of the default would move them.
  EXPECT_EQ(Numbers(selection), (std::vector<Data::Number>{kDefault, kDefault, 0}));
  EXPECT_EQ(selection.GetXAxis().GetNumber(nullptr), kDefault);
  EXPECT_EQ(selection.GetTransformationData().GetSubtractVector().GetNumber(nullptr), kDefault);
  EXPECT_EQ(ProjectUtilities::GetDefaultXVarIndex(*project, plsNumber), 3);
  EXPECT_EQ(selection.GetSeries(1).GetNumber(project.Get()), 3u);

  // A selection without X-term series is left alone.
  Selection scores = Of({ModelSeries("t", plsNumber, 0)});
  // Returns false and must not store A as the default even though the flag asks for it: the
  // default stays at 3, not 1.
  EXPECT_FALSE(DataSeriesUtilities::SetXVariable(&scores, CString("A"), true));
  EXPECT_EQ(Numbers(scores), (std::vector<Data::Number>{0}));
  EXPECT_EQ(ProjectUtilities::GetDefaultXVarIndex(*project, plsNumber), 3);
}

TEST_F(SelectionItemSettersTest, SeriesAlongLagsNumberTheLaggedMothers) {
  // X terms v, u(lag 1), u(lag 2): u is only a lagged mother.
  const int lagged = AddLaggedTableModel("Lagged", "yl", {1, 2}, 3, true);
  ASSERT_GT(lagged, 0);
  Selection selection =
      Of({ModelSeries("pLag", lagged, 1, ProjectVector::FLag), ModelSeries("XVar", lagged, 1)});
  // Of builds the selection along variables, so the type is changed before the setter runs; the
  // lags decide how u is numbered.
  selection.SetVectorType(ProjectVector::FLag);
  ASSERT_TRUE(DataSeriesUtilities::SetXVariable(&selection, CString("u"), false));
  // u is the first lagged mother, so the series along lags gets 1. The XVar series started on v;
  // the X terms hold u just with a lag, so it ends on the default marker although the default was
  // not asked for.
  EXPECT_EQ(Numbers(selection), (std::vector<Data::Number>{1, kDefault}));
}

TEST_F(SelectionItemSettersTest, TheXTermSharedBySelections) {
  const int reversed = AddReversedModel();
  ASSERT_GT(reversed, 0);
  // The answer is a position in these columns, A, B, C, D counted from 1, and not a term number in
  // the selections' models.
  const ColumnIDs columns(*Held(plsNumber).GetXTerms(), project.Get(), plsNumber);
  struct Case {
    const char* what;
    std::vector<std::vector<Data>> selections;
    // Column position, or -1 when no single X term is shown or the columns lack it.
    int expected;
  };
  const std::vector<Case> cases = {
      {"one term", {{ModelSeries("XVar", plsNumber, 2)}, {ModelSeries("XVar", plsNumber, 2)}}, 2},
      {"two terms", {{ModelSeries("XVar", plsNumber, 2)}, {ModelSeries("XVar", plsNumber, 3)}}, -1},
      {"within one selection", {{ModelSeries("XVar", plsNumber, 2), ModelSeries("XVar", plsNumber, 4)}}, -1},
      // A response number names no X term.
      {"with a response", {{ModelSeries("XVar", plsNumber, 2)}, {ModelSeries("YVar", plsNumber, 1)}}, 2},
      {"the default term", {{ModelSeries("XVar", plsNumber, kDefault)}}, -1},
      {"no X term", {{ModelSeries("t", plsNumber, 0)}}, -1},
      // Found by name: B is term 3 of the reversed model and column 2 here.
      {"another model", {{ModelSeries("XVar", reversed, 3)}}, 2},
      // A selection of two models shows no one model's term.
      {"mixed models", {{ModelSeries("XVar", plsNumber, 2), ModelSeries("XVar", reversed, 3)}}, -1},
  };
  for (const Case& c : cases) {
    std::vector<SelectionPointer> selections;
    for (const std::vector<Data>& series : c.selections) selections.emplace_back(new Selection(Of(series)));
    EXPECT_EQ(DataSeriesUtilities::GetSelecterXTerm(&columns, selections), c.expected) << c.what;
  }
  EXPECT_EQ(DataSeriesUtilities::GetSelecterXTerm(&columns, {}), -1);

  // Columns that lack the term.
  ColumnTerms someTerms;
  // Terms count from 1, so these are A and C. The selection below shows B, which exists in its
  // model but has no column here, hence -1 and not a neighbouring column.
  someTerms.AppendTerm((*Held(plsNumber).GetXTerms())[1]);
  someTerms.AppendTerm((*Held(plsNumber).GetXTerms())[3]);
  const ColumnIDs some(someTerms, project.Get(), plsNumber);
  const std::vector<SelectionPointer> showingB{SelectionPointer(new Selection(Of({ModelSeries("XVar", plsNumber, 2)})))};
  EXPECT_EQ(DataSeriesUtilities::GetSelecterXTerm(&some, showingB), -1);
}

// ---------------------------------------------------------------- Y terms

TEST_F(SelectionItemSettersTest, SetSelectedYVariableLooksTheTermUpInEachModel) {
  const int two = AddTwoResponseModel();
  ASSERT_GT(two, 0);
  const ColumnTerms& responses = *Held(two).GetYTerms();
  ASSERT_EQ(responses.Size(), 2);
  const Data yAxis = ModelSeries("YVar", two, 1);
  // One series of each kind: a model that has Y2, a model that lacks it, and an X term whose
  // number 1 must not be taken for a response.
  Selection selection = Of({ModelSeries("YVar", two, 1), ModelSeries("YVar", plsNumber, 1),
                            ModelSeries("XVar", two, 1)},
                           Selection::AxisY, nullptr, &yAxis);

  // Returns true although one YVar series could not be set. Y2 is response 2 of the first model;
  // the PLS model has no such term, so its series keeps 1.
  ASSERT_TRUE(DataSeriesUtilities::SetSelectedYVariable(&selection, &responses[2]));
  EXPECT_EQ(Numbers(selection), (std::vector<Data::Number>{2, 1, 1})) << "the PLS model has no Y2";
  EXPECT_EQ(selection.GetYAxis().GetNumber(nullptr), 2u);

  // An X term is no response of any model.
  EXPECT_FALSE(DataSeriesUtilities::SetSelectedYVariable(&selection, &(*Held(two).GetXTerms())[1]));
  EXPECT_EQ(Numbers(selection), (std::vector<Data::Number>{2, 1, 1}));

  // Without a term: each model's default response.
  ProjectUtilities::SetDefaultYTerm(*project, responses[1]);
  // A null term stores each model's resolved number, here 1 for responses[1], and not the default
  // marker as SetXVariable does; a later change of the default would not move these series.
  ASSERT_TRUE(DataSeriesUtilities::SetSelectedYVariable(&selection, nullptr));
  EXPECT_EQ(Numbers(selection), (std::vector<Data::Number>{1, 1, 1}));
  EXPECT_EQ(selection.GetYAxis().GetNumber(nullptr), 1u);
}

// ---------------------------------------------------------------- score axis

TEST_F(SelectionItemSettersTest, TheScoreAxisIsTheTimeWhenTheProjectHasOne) {
  const Data::ModelInfoPtr none;
  const Data::ModelInfoPtr pls(project->GetModelInfo(plsNumber));
  struct Case {
    bool model;
    ProjectVector::ObsOrPredType obsPred;
    const char* id;
    // Whether the axis must name the time variable by its unique id. The Date/Time vectors and Num
    // are not checked for a number.
    bool timeNumber;
    // Dataset 3 is passed in every case, but survives just for observed data without a model; the
    // other axes are expected to hold 0.
    int dataSet;
  };
  // Before and after the project has a date/time variable.
  const std::vector<Case> untimed = {
      {false, ProjectVector::Observed, "Num", false, 3},
      {false, ProjectVector::Predicted, "Num", false, 0},
      {true, ProjectVector::Observed, "Num", false, 0},
      {true, ProjectVector::Predicted, "Num", false, 0},
  };
  const std::vector<Case> timed = {
      {false, ProjectVector::Observed, "VarDS", true, 3},
      {false, ProjectVector::Predicted, "VarPS", true, 0},
      {true, ProjectVector::Observed, "Date/Time", false, 0},
      {true, ProjectVector::Predicted, "Date/Time-PS", false, 0},
  };
  auto check = [&](const std::vector<Case>& cases, unsigned long time) {
    for (const Case& c : cases) {
      Data axis;
      // A leftover number, so an axis that merely kept its old value fails where the time
      // variable's id is expected.
      axis.SetNumber(77);
      DataSeriesUtilities::SetDefaultScoreNumAxis(project.Get(), c.obsPred, 3, c.model ? pls : none, axis);
      const std::string what = std::string(c.id) + (c.model ? " of the model" : "");
      // An ASSERT in a lambda leaves just the lambda, so a null vector skips the rest of this
      // table and the test goes on.
      ASSERT_NE(axis.GetProjectVector(), nullptr) << what;
      EXPECT_STREQ(axis.GetProjectVector()->GetName(), c.id) << what;
      EXPECT_EQ(axis.GetModelNumber(), c.model ? plsNumber : 0) << what;
      if (c.timeNumber) {
        EXPECT_EQ(axis.GetNumber(nullptr), time) << what;
      }
      EXPECT_EQ(axis.GetDataSet(), c.dataSet) << what;
    }
  };
  // The first table holds only while the project has no time variable, so it must run before the
  // dataset below is added. The 0 passed next is not read, as no untimed case sets timeNumber.
  ASSERT_EQ(project->GetVariables()->GetDefaultTimeVariable(), nullptr);
  check(untimed, 0);

  // A model of its own whose response is the time variable.
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int i = 1; i <= 6; ++i) {
    ids.push_back({CString(("T" + std::to_string(i)).c_str())});
    values.push_back({static_cast<float>(i), static_cast<float>(i % 3), static_cast<float>(i * i % 5)});
  }
  auto parts = projecttest::Parts("Times", {{"When", {}}, {"A", {}}, {"B", {}}}, ids, values);
  // The list holds raw pointers, so the plain variable is deleted before its slot is overwritten;
  // otherwise it would leak. Position 0 is When, as this list counts from 0.
  delete (*parts->variables)[0];
  (*parts->variables)[0] =
      new DateTimeVariableInfo(CString("When"), DateTimeVariableInfo::ParseCustom, CString("yyyy"), CString("yyyy"),
                               OvTimeUtl::SimpDateTime(), DateTimeVariableInfo::Day);
  (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
  // The new variable and its Y block must be in place by now, since the dataset and then the model
  // are made from these parts.
  projecttest::DataSetHold times(project->CreateDataset(parts.get(), false));
  ASSERT_NE(times.Get(), nullptr);
  const int timeModel = projecttest::SavePreparedWorkset(*project, times.Get(), ModelTypeE::PLSModel, nullptr);
  ASSERT_GT(timeModel, 0);
  const DateTimeVariableInfo* time = project->GetVariables()->GetDefaultTimeVariable();
  ASSERT_NE(time, nullptr);
  // The PLS model was built without a time variable, yet its axis becomes Date/Time: what counts
  // is that the project has one.
  check(timed, time->GetUniqueID());

  // As a batch model's response the time gives way to numbers once it is
  // treated.
  for (const int treatment : {0, 1}) {
    // The batch flags are set on the info handed to the function, with no save in between.
    // Treatment 0 keeps Date/Time, treatment 1 gives Num.
    Data::ModelInfoPtr batch(project->GetModelInfo(timeModel));
    ASSERT_NE(batch.Get(), nullptr);
    batch->batchModel = true;
    batch->batchYTreatment = treatment;
    Data axis;
    DataSeriesUtilities::SetDefaultScoreNumAxis(project.Get(), ProjectVector::Observed, 1, batch, axis);
    ASSERT_NE(axis.GetProjectVector(), nullptr);
    EXPECT_STREQ(axis.GetProjectVector()->GetName(), treatment == 0 ? "Date/Time" : "Num") << treatment;
  }
  // A batch model whose response is another variable keeps the time.
  Data::ModelInfoPtr otherBatch(project->GetModelInfo(plsNumber));
  // Its response is not the time variable, so treatment 1, which led to Num above, makes no
  // difference here.
  otherBatch->batchModel = true;
  otherBatch->batchYTreatment = 1;
  Data axis;
  DataSeriesUtilities::SetDefaultScoreNumAxis(project.Get(), ProjectVector::Observed, 1, otherBatch, axis);
  ASSERT_NE(axis.GetProjectVector(), nullptr);
  EXPECT_STREQ(axis.GetProjectVector()->GetName(), "Date/Time");
}

}  // namespace selectionitemsetterstest
