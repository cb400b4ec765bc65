// The data value and identifier series types: their catalogue rows; model
// values, observations and groups from series texts equal to the accessors'
// tables; dataset values by identifier against the imported table; the
// identifier column read as numbers and the running number within batches
// against hand-written values; texts that name no series and the errors the
// types raise.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/options/NCProjectOptions.h"
#include "project/predset/NCPredSet.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using projecttest::TableRowLabels;

TEST(DataValueSeriesTypesTest, CatalogueRows) { projecttest::ExpectCatalogueFamily("DataValue"); }

// The prototype of a series without a model (dataset 1, prediction set 2).
const ProjectVector* DataValueTypeWithoutModel(const char* id, int vectorType, int dataType) {
  // The ids and types are looked up in the shared registry with a null model. The vector and data
  // types come in as integers so that the tables of cases can stay short, and are cast for the
  // search.
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const auto found = registry->Find(id, static_cast<ProjectVector::VectorTypeEnum>(vectorType),
                                    static_cast<ProjectVector::DataTypeEnum>(dataType), nullptr);
  // Turns "not found" into a null pointer that a test can assert on. A type that is found still
  // belongs to the registry, so callers do not delete it.
  return found == registry->end() ? nullptr : *found;
}

TEST(DataValueSeriesTypesTest, TheThreeFormsOfOneIdAreToldApartByTheirDataType) {
  // The search by model needs a description of the model's kind and no project, so this test runs
  // without any fixture.
  const ModelInfo pls = projecttest::ModelInfoOfType(ModelTypeE::PLSModel);
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  // The second number is the vector type each id is registered under. It has to match as well, or
  // the search would fail before the data type plays a part.
  const std::vector<std::pair<const char*, int>> forms = {{"ObsID", 1}, {"VarID", 2}, {"BatchCondVar", 1}};
  for (const auto& [id, vectorType] : forms) {
    SCOPED_TRACE(id);
    const ProjectVector* dataSet = DataValueTypeWithoutModel(id, vectorType, ProjectVector::DataSet);
    const ProjectVector* predictionSet = DataValueTypeWithoutModel(id, vectorType, ProjectVector::PredictionSet);
    const auto model =
        registry->Find(id, static_cast<ProjectVector::VectorTypeEnum>(vectorType), ProjectVector::Model, &pls);
    ASSERT_NE(dataSet, nullptr);
    ASSERT_NE(predictionSet, nullptr);
    ASSERT_NE(model, registry->end());
    // The three searches use the same id, so a registry that ignored the data type would return
    // the same entry for each. These checks catch that.
    EXPECT_EQ(dataSet->GetDataType(), ProjectVector::DataSet);
    EXPECT_EQ(predictionSet->GetDataType(), ProjectVector::PredictionSet);
    EXPECT_EQ((*model)->GetDataType(), ProjectVector::Model);
    // Without a model, the model form is never found.
    EXPECT_EQ(DataValueTypeWithoutModel(id, vectorType, ProjectVector::Model), nullptr);
  }
  // The identifier and time axes show like the numbering series.
  EXPECT_TRUE(DataValueTypeWithoutModel("ObsID", 1, ProjectVector::DataSet)->IsNumVectorLike());
  EXPECT_TRUE(
      (*registry->Find("Time/Maturity", ProjectVector::AlignedVectors, ProjectVector::Model, &pls))->IsNumVectorLike());
  // The counterexample: a series of data values from the same dataset does not count as a
  // numbering series.
  EXPECT_FALSE(DataValueTypeWithoutModel("VarDS", 1, ProjectVector::DataSet)->IsNumVectorLike());
}

// The same items in the same order, named alike. (IsEqualColumnIDs tells
// whether two kinds of columns can be shown together, and two lists of
// dataset variables cannot.)
void DataValueExpectSameColumns(const ColumnIDs& actual, const ColumnIDs& expected) {
  // Name source and model number are compared first because they belong to the whole list. The
  // items follow one by one, since equal identifiers could still carry different names.
  EXPECT_EQ(actual.GetNameSource(), expected.GetNameSource());
  EXPECT_EQ(actual.GetModelNumber(), expected.GetModelNumber());
  // Stops before the loop when the lengths differ, because the loop reads both lists up to the
  // expected size. Being an ASSERT in a helper, it leaves this function and not the calling test.
  ASSERT_EQ(actual.Size(), expected.Size());
  for (int j = 1; j <= expected.Size(); ++j) {
    EXPECT_EQ(actual.GetColumnID(j), expected.GetColumnID(j)) << "column " << j;
    EXPECT_EQ(std::string(actual.GetName(j, 1)), std::string(expected.GetName(j, 1))) << "column " << j;
  }
}

// The values of the text and its columns, which are the table's.
std::unique_ptr<ProjectData> DataValueSeriesFromText(const NCProject& project, const ProjectVector& type,
                                                     const std::string& text) {
  // A text that names no series gives a null pointer. The column check is then skipped and the
  // null is passed on, so the caller has to assert on the result before using it.
  auto table = type.CreateVectorRaw(project, text.c_str());
  if (table) {
    SCOPED_TRACE(std::string(type.GetName()) + " " + text);
    // The columns can be asked for without computing values, by a separate operation that reads
    // the same text. Comparing the two on every table built here catches a case where they read a
    // text differently.
    DataValueExpectSameColumns(type.CreateColumnIDsRaw(project, text.c_str()), table->GetColumnIDs());
  }
  return table;
}

// The same rows (labels and values) over the same columns.
void DataValueExpectSameTable(const ProjectData& actual, const ProjectData& expected, const std::string& what) {
  // The caller's text is added to each failure below, since several cases run through the same
  // comparison.
  SCOPED_TRACE(what);
  EXPECT_EQ(TableRowLabels(actual), TableRowLabels(expected));
  DataValueExpectSameColumns(actual.GetColumnIDs(), expected.GetColumnIDs());
  // The sizes are asserted before the values because the loops index both tables by the expected
  // sizes. The values are compared exactly and not within a tolerance, so both ways must give the
  // same floats.
  ASSERT_EQ(actual.SizeRows(), expected.SizeRows());
  ASSERT_EQ(actual.SizeColumns(), expected.SizeColumns());
  for (int i = 1; i <= expected.SizeRows(); ++i)
    for (int j = 1; j <= expected.SizeColumns(); ++j)
      EXPECT_EQ(actual.GetData(i, j), expected.GetData(i, j)) << "row " << i << " column " << j;
}

// Adds to the project with PCA, PLS and OPLS models the means to build a table from a text and the
// matching accessor arguments. A test can then put the two results side by side.
class DataValueSeriesTextTest : public projecttest::SeriesModelsFixture {
protected:
  // The table of the text for the type found for the model; checks that the
  // columns equal the table's.
  std::unique_ptr<ProjectData> Series(const char* id, int vectorType, int model, const std::string& text) {
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, id, vectorType, model);
    // An ASSERT is not possible in a function that returns a value, so the failure is recorded
    // here and the next line returns null.
    EXPECT_NE(type, nullptr) << id;
    if (type == nullptr) return nullptr;
    return DataValueSeriesFromText(*project, *type, text);
  }

  // Term position (from 1) of the model's X or Y terms as a list of one.
  ColumnTerms TermAt(int model, bool y, int position) {
    // The project hands out the model with a use count that has to be given back. The term is
    // appended to the local list first, and the count is released after that.
    const ProjectionModel* held = project->GetModel(model);
    ColumnTerms terms;
    if (held == nullptr) return terms;
    // With y set the model must have a predictive part, as the PLS and OPLS models do. The
    // position is not checked here, so it has to exist in the chosen list.
    const ColumnTerms* all = y ? held->GetPredictiveModel()->GetYTerms() : held->GetXTerms();
    terms.AppendTerm((*all)[position]);
    held->DecrementUseCount();
    return terms;
  }

  // Puts the source in front of the remaining fields: model 2 with "0,3,0,1,0" gives
  // "M2,0,3,0,1,0".
  static std::string M(int model, const std::string& rest) { return "M" + std::to_string(model) + "," + rest; }

  // Identifiers of dataset 1 (the PLS model's table, "Response").
  NCIntegralVector<unsigned long, 0> DataSetVariables() {
    // The identifiers are returned by value, so they stay usable after the hold on the dataset
    // ends with this function. A dataset that is not there gives an empty list, which callers
    // notice by its size.
    const projecttest::DataSetHold dataSet(project->GetDataSet(1));
    return dataSet.Get() != nullptr ? dataSet->GetVariableIDs(-1) : NCIntegralVector<unsigned long, 0>();
  }
  NCIntegralVector<unsigned long, 0> DataSetObservations() {
    const projecttest::DataSetHold dataSet(project->GetDataSet(1));
    // The list is reached through a pointer that is tested before it is copied; an absent list
    // gives an empty one, just as an absent dataset does.
    return dataSet.Get() != nullptr && dataSet->GetObservationIDs() != nullptr ? *dataSet->GetObservationIDs()
                                                                               : NCIntegralVector<unsigned long, 0>();
  }
};

// Each text is paired with the direct accessor call it should amount to. The rows vary the two
// flags separately, so a type that passed them on in the wrong order would give a different table.
// "0,3,0,1,0" stands for X term 3 with the first flag on and the second off.
TEST_F(DataValueSeriesTextTest, ModelValueSeriesEqualTheirAccessorsWithTheFlagsInOrder) {
  struct Case {
    const char* id;
    int vectorType;
    int model;
    std::string text;
    // The accessor call is deferred, so it runs in the loop with its own access object. The
    // lambdas capture the locals by reference and are called while those are still in scope.
    std::function<GetProjectData::Table(GetProjectData&)> expected;
  };
  const int pls = plsNumber, pca = pcaNumber, opls = oplsNumber;
  // The observation series take an identifier in the text, not a position. The same identifier is
  // written into the text and given to the accessor as a list of one.
  const std::list<unsigned long> third{DataSetObservations()[3]};
  const std::vector<Case> cases = {
      // Flag 1 unscaled, flag 2 back-transformed.
      {"XVar", 1, pls, M(pls, "0,3,0,1,0"),
       [&](GetProjectData& a) {
         const ColumnTerms x = TermAt(pls, false, 3);
         return a.GetXVar(pls, true, false, &x, -1);
       }},
      {"XVar", 1, pca, M(pca, "0,1,0,0,1"),
       [&](GetProjectData& a) {
         const ColumnTerms x = TermAt(pca, false, 1);
         return a.GetXVar(pca, false, true, &x, -1);
       }},
      {"XVar", 1, opls, M(opls, "0,2,0,0,0"),
       [&](GetProjectData& a) {
         const ColumnTerms x = TermAt(opls, false, 2);
         return a.GetXVar(opls, false, false, &x, -1);
       }},
      {"YVar", 1, pls, M(pls, "0,1,0,1,1"),
       [&](GetProjectData& a) {
         const ColumnTerms y = TermAt(pls, true, 1);
         return a.GetYVar(pls, true, true, &y, -1);
       }},
      {"YVar", 1, opls, M(opls, "0,1,0,0,0"),
       [&](GetProjectData& a) {
         const ColumnTerms y = TermAt(opls, true, 1);
         return a.GetYVar(opls, false, false, &y, -1);
       }},
      {"XObs", 2, pls, M(pls, "0," + std::to_string(third.front()) + ",0,1,0"),
       [&](GetProjectData& a) { return a.GetXObs(pls, true, false, &third, TriState::FollowOptions); }},
      {"YObs", 2, pls, M(pls, "1," + std::to_string(third.front()) + ",0,0,1"),
       [&](GetProjectData& a) { return a.GetYObs(pls, false, true, &third); }},
      {"CVGroups", 1, pls, M(pls, "0,0,0"), [&](GetProjectData& a) { return a.GetCVGroups(pls); }},
      {"XVarPS", 1, pls, M(pls, "0,2,0,1,0"),
       [&](GetProjectData& a) {
         const ColumnTerms x = TermAt(pls, false, 2);
         return a.GetXVarPS(pls, true, false, &x, -1);
       }},
      {"YVarPS", 1, pls, M(pls, "0,1,0,0,0"),
       [&](GetProjectData& a) {
         const ColumnTerms y = TermAt(pls, true, 1);
         return a.GetYVarPS(pls, false, false, &y, -1, false);
       }},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.id) + " " + c.text;
    const auto table = Series(c.id, c.vectorType, c.model, c.text);
    ASSERT_NE(table, nullptr) << what;
    GetProjectData access(project.Get(), nullptr);
    const auto expected = c.expected(access);
    // The accessor must give a table too. Otherwise the comparison below would dereference a null
    // pointer.
    ASSERT_NE(expected, nullptr) << what;
    DataValueExpectSameTable(*table, *expected, what);
  }
}

TEST_F(DataValueSeriesTextTest, XVarListsKeepTheirOrderAndRepeatsAndSkipPositionsBelowOne) {
  // A single-term text is the reference for the repeated list that follows.
  const auto single = Series("XVar", 1, plsNumber, M(plsNumber, "0,2,0,0,0"));
  ASSERT_NE(single, nullptr);
  // With -1 in the place of the term number, the terms are read from the end of the text, after
  // the flags. "2,2" must therefore give two rows, and the repeat must not be merged away.
  const auto twice = Series("XVar", 1, plsNumber, M(plsNumber, "0,-1,0,0,0,2,2"));
  ASSERT_NE(twice, nullptr);
  ASSERT_EQ(twice->SizeRows(), 2);
  // The labels are a C++ vector counted from 0, while table rows and columns are counted from 1.
  const std::string label = TableRowLabels(*single)[0];
  EXPECT_EQ(TableRowLabels(*twice), (std::vector<std::string>{label, label}));
  for (int j = 1; j <= single->SizeColumns(); ++j) {
    EXPECT_EQ(twice->GetData(1, j), single->GetData(1, j));
    EXPECT_EQ(twice->GetData(2, j), single->GetData(1, j));
  }
  // A list in another order, with positions below one skipped.
  const auto listed = Series("XVar", 1, plsNumber, M(plsNumber, "0,-1,0,0,0,3,0,-2,1"));
  // The list 3, 0, -2, 1 leaves 3 and 1. The labels checked below show that the two entries below
  // 1 left no rows and that the order was not sorted.
  ASSERT_NE(listed, nullptr);
  GetProjectData access(project.Get(), nullptr);
  const ColumnTerms third = TermAt(plsNumber, false, 3), first = TermAt(plsNumber, false, 1);
  const auto expectedThird = access.GetXVar(plsNumber, false, false, &third, -1);
  const auto expectedFirst = access.GetXVar(plsNumber, false, false, &first, -1);
  EXPECT_EQ(TableRowLabels(*listed),
            (std::vector<std::string>{TableRowLabels(*expectedThird)[0], TableRowLabels(*expectedFirst)[0]}));
  for (int j = 1; j <= listed->SizeColumns(); ++j) EXPECT_EQ(listed->GetData(1, j), expectedThird->GetData(1, j));
}

// A text that is well placed but names nothing is answered with a null pointer and not with an
// error. The rows take the fields one at a time: number too small, number too large, missing
// fields, missing list, and a model that does not exist.
TEST_F(DataValueSeriesTextTest, ModelValueTextsThatNameNoSeriesGiveTheEmptyPointer) {
  struct Case {
    const char* id;
    int vectorType;
    std::string text;
  };
  const int pls = plsNumber;
  // The PLS model has four X terms and one Y term.
  const std::vector<Case> cases = {
      {"XVar", 1, M(pls, "0,0,0,0,0")},        // number 0
      {"XVar", 1, M(pls, "0,-1,0,0,0,0,-2")},  // a list of nothing above 0
      {"XVar", 1, M(pls, "0,-1,0,0,0")},       // -1 with nothing after the flags
      {"XVar", 1, M(pls, "0,2,0")},            // nothing after the four fields
      {"XVar", 1, M(pls, "0,5,0,0,0")},        // past the X terms
      {"XVar", 1, M(pls, "0,-1,0,0,0,1,99")},  // a listed position past them
      {"XVar", 1, "M99,0,1,0,0,0"},            // no such model
      {"XVarPS", 1, M(pls, "0,5,0,0,0")},
      {"YVar", 1, M(pls, "0,0,0,0,0")},     // Y position 0
      {"YVar", 1, M(pls, "0,2,0,0,0")},     // past the Y terms
      {"YVar", 1, M(pls, "0,-1,0,0,0,1")},  // -1 reads no list here
      {"YVar", 1, M(pls, "0,1,0")},
      {"YVarPS", 1, M(pls, "0,2,0,0,0")},
      {"XObs", 2, M(pls, "0,-1,0,0,0")},
      {"XObs", 2, M(pls, "0,1,0")},
      {"YObs", 2, "M99,1,1,0,0,0"},
      {"ObsID", 1, "M99,0,1,0"},
      {"VarID", 2, "M99,0,1,0"},
      {"Date/Time", 1, M(pls, "0,0,0")},  // the project has no date/time variable
      {"BatchNum", 1, M(pls, "0,0,0")},   // nor batches
      {"BatchNum", 1, "M99,0,0,0"},
  };
  for (const Case& c : cases) {
    // The type is found for the PLS model even when the text names model 99. The null result
    // therefore comes from reading the text and not from a type that could not be found.
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, c.id, c.vectorType, pls);
    ASSERT_NE(type, nullptr) << c.id;
    EXPECT_EQ(type->CreateVectorRaw(*project, c.text.c_str()), nullptr) << c.id << " " << c.text;
  }
}

// Here the request is understood but cannot be met, and the error of the layer below has to come
// through unchanged. The last part checks which types declare themselves unfit for this project.
TEST_F(DataValueSeriesTextTest, TheModelFormsRaiseThePartsErrors) {
  // The Y value series of a model without a predictive part, through the
  // type of the same id found for a PLS model.
  const ProjectVector* yVar = projecttest::SeriesTypeFor(*project, "YVar", 1, plsNumber);
  // The type is chosen by the PLS model but is then given a text naming the PCA model. That
  // combination gets past the lookup and reaches the check for a predictive part.
  ASSERT_NE(yVar, nullptr);
  const std::string pca = std::to_string(pcaNumber);
  EXPECT_EQ(projecttest::RaisedText([&] { yVar->CreateVectorRaw(*project, ("M" + pca + ",0,1,0,0,0").c_str()); }),
            "Model " + pca + " is not a predictive model");
  // Cross-validation groups pass a source that names no model on as -1,
  // which the accessor reads as the active model (there is none here).
  const ProjectVector* groups = projecttest::SeriesTypeFor(*project, "CVGroups", 1, plsNumber);
  ASSERT_NE(groups, nullptr);
  GetProjectData access(project.Get(), nullptr);
  // The expected error text is taken from the accessor itself, so the test does not depend on its
  // wording.
  const std::string activeModel = projecttest::RaisedText([&] { access.GetCVGroups(-1); });
  // RaisedText gives "(no error)" when nothing is raised. Without this check, two calls that both
  // succeed would compare equal below and prove nothing.
  EXPECT_NE(activeModel, "(no error)");
  EXPECT_EQ(projecttest::RaisedText([&] { groups->CreateVectorRaw(*project, "M99,0,0,0"); }), activeModel);
  // Untreated Y values exist in batch projects only.
  const ProjectVector* untreated = projecttest::SeriesTypeFor(*project, "YVarDS", 1, plsNumber);
  ASSERT_NE(untreated, nullptr);
  // A type can be found and still not be valid in this project. This project has no batches, so
  // the untreated Y values are refused; the condition variables of a dataset are accepted.
  EXPECT_FALSE(untreated->IsValidProject(*project));
  EXPECT_FALSE(DataValueTypeWithoutModel("BatchCondVar", 1, ProjectVector::PredictionSet)->IsValidProject(*project));
  EXPECT_TRUE(DataValueTypeWithoutModel("BatchCondVar", 1, ProjectVector::DataSet)->IsValidProject(*project));
  const ProjectVector* dateTime = projecttest::SeriesTypeFor(*project, "Date/Time", 1, plsNumber);
  ASSERT_NE(dateTime, nullptr);
  EXPECT_FALSE(dateTime->IsValidProject(*project));
}

// Dataset 1 holds, for observation i of 15, the row
// 2i - (i*i mod 7) + 0.1 (i mod 2), i, i*i mod 7, 5i mod 11, i mod 3
// under Y, A, B, C, D (SeriesModelsFixture::AddModel).
std::vector<float> DataValueImportedRow(int i) {
  // For i = 2 the values are a = 2, b = 4 mod 7 = 4 and c = 10 mod 11 = 10. The response is 2*2 -
  // 4 + 0 = 0 and the last column 2 mod 3 = 2, so the row is 0, 2, 4, 10, 2.
  const float a = static_cast<float>(i), b = static_cast<float>(i * i % 7), c = static_cast<float>((i * 5) % 11);
  return {2.0f * a - b + 0.1f * static_cast<float>(i % 2), a, b, c, static_cast<float>(i % 3)};
}

// Checks the dataset series against values computed here and not against another accessor.
// Variables and observations share one loop, because one is the other with rows and columns
// exchanged.
TEST_F(DataValueSeriesTextTest, DatasetValuesByIdentifierEqualTheImportedTable) {
  const NCIntegralVector<unsigned long, 0> variables = DataSetVariables();
  const NCIntegralVector<unsigned long, 0> observations = DataSetObservations();
  ASSERT_EQ(variables.Size(), 5);
  ASSERT_EQ(observations.Size(), 15);
  const ProjectVector* varDS = DataValueTypeWithoutModel("VarDS", 1, ProjectVector::DataSet);
  const ProjectVector* obsDS = DataValueTypeWithoutModel("ObsDS", 2, ProjectVector::DataSet);
  ASSERT_NE(varDS, nullptr);
  ASSERT_NE(obsDS, nullptr);
  EXPECT_STREQ(varDS->GetLongName(), "Variable");
  EXPECT_STREQ(obsDS->GetLongName(), "Observation");
  // An identifier that is not in the dataset. Placed in the middle of a list, it must drop out
  // without disturbing its neighbours.
  const unsigned long absent = 987654;
  const auto id = [](unsigned long number) { return std::to_string(number); };
  struct Case {
    const ProjectVector* type;
    std::string text;
    // Holds the positions that are expected to remain, so its length is also the expected number
    // of rows: three identifiers with one absent give two.
    std::vector<int> positions;  // of the variables or observations, in row order
  };
  const std::vector<Case> cases = {
      {varDS, "DS1,0," + id(variables[4]) + ",0", {4}},
      // Absent identifiers dropped, the list's order kept.
      {varDS, "DS1,0,-1,0," + id(variables[3]) + "," + id(absent) + "," + id(variables[2]), {3, 2}},
      {obsDS, "DS1,0," + id(observations[3]) + ",0", {3}},
      {obsDS, "DS1,0,-1,0," + id(observations[15]) + "," + id(absent) + "," + id(observations[1]), {15, 1}},
  };
  const char* variableNames[] = {"Y", "A", "B", "C", "D"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto table = DataValueSeriesFromText(*project, *c.type, c.text);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->SizeRows(), static_cast<int>(c.positions.size()));
    // Decides how a row is read. For the variable series a row is one variable over 15
    // observations; for the observation series it is one observation over 5 variables.
    const bool byVariable = c.type == varDS;
    ASSERT_EQ(table->SizeColumns(), byVariable ? 15 : 5);
    for (int r = 1; r <= table->SizeRows(); ++r) {
      // Rows are counted from 1 and the vector from 0. The position it holds is again counted from
      // 1, hence the further subtraction where it indexes the names.
      const int position = c.positions[static_cast<size_t>(r - 1)];
      const std::string name = byVariable ? variableNames[position - 1] : "Response" + std::to_string(position);
      EXPECT_EQ(TableRowLabels(*table)[static_cast<size_t>(r - 1)], "DS1." + name);
      for (int j = 1; j <= table->SizeColumns(); ++j) {
        // For variable 4, which is C, column 2 is observation 2, so the value is entry 3 of
        // DataValueImportedRow(2), which is 10. For an observation series the row function gets
        // the position and the column picks the entry.
        const float expected = byVariable ? DataValueImportedRow(j)[static_cast<size_t>(position - 1)]
                                          : DataValueImportedRow(position)[static_cast<size_t>(j - 1)];
        EXPECT_FLOAT_EQ(table->GetData(r, j), expected) << "row " << r << " column " << j;
      }
    }
  }
}

// Separates two outcomes. An unknown identifier or a source of the wrong kind gives a null
// pointer, while a dataset number that cannot be loaded raises an error.
TEST_F(DataValueSeriesTextTest, DatasetTextsThatNameNoSeriesOrNoLoadableDataset) {
  const ProjectVector* varDS = DataValueTypeWithoutModel("VarDS", 1, ProjectVector::DataSet);
  const ProjectVector* obsDS = DataValueTypeWithoutModel("ObsDS", 2, ProjectVector::DataSet);
  ASSERT_NE(varDS, nullptr);
  ASSERT_NE(obsDS, nullptr);
  // A real variable identifier is used in the texts with "DS0" and "M1", so that for the variable
  // series the source is the one thing wrong with them.
  const std::string known = std::to_string(DataSetVariables()[2]);
  for (const ProjectVector* type : {varDS, obsDS}) {
    SCOPED_TRACE(type->GetName());
    for (const std::string& text :
         {std::string("DS1,0,987654,0"), std::string("DS1,0,-1,0"), std::string("DS1,0,-1,0,987654,987655"),
          "DS0,0," + known + ",0", "M1,0," + known + ",0", std::string("")})
      EXPECT_EQ(type->CreateVectorRaw(*project, text.c_str()), nullptr) << text;
  }
  // The values and the identifier series of a dataset that cannot be loaded.
  const ProjectVector* dataSetForms[] = {varDS, obsDS, DataValueTypeWithoutModel("ObsID", 1, ProjectVector::DataSet),
                                         DataValueTypeWithoutModel("VarID", 2, ProjectVector::DataSet)};
  // The four types must raise the same text, although two read data values and two read
  // identifiers.
  for (const ProjectVector* type : dataSetForms) {
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(projecttest::RaisedText([&] { type->CreateVectorRaw(*project, ("DS7,0," + known + ",0").c_str()); }),
              "Dataset number 7 could not be loaded.")
        << type->GetName();
  }
}

TEST_F(DataValueSeriesTextTest, PredictionSetValuesAndIdentifiersByIdentifier) {
  // The prediction set is made from dataset 1 on first use.
  NCIntegralVector<unsigned long, 0> observations, variables;
  {
    // The prediction set comes with a use count. Its identifier lists are copied out and the count
    // is given back within this block, so the rest of the test works on copies.
    const NCPredSet* predSet = project->GetPredSet();
    ASSERT_NE(predSet, nullptr);
    observations = *predSet->GetObsIDs();
    variables = *predSet->GetVarIDs();
    predSet->DecrementUseCount();
  }
  ASSERT_EQ(observations.Size(), 15);
  ASSERT_EQ(variables.Size(), 5);
  const ProjectVector* varPS = DataValueTypeWithoutModel("VarPS", 1, ProjectVector::PredictionSet);
  const ProjectVector* obsPS = DataValueTypeWithoutModel("ObsPS", 2, ProjectVector::PredictionSet);
  ASSERT_NE(varPS, nullptr);
  ASSERT_NE(obsPS, nullptr);
  const auto id = [](unsigned long number) { return std::to_string(number); };

  const auto byVariable = DataValueSeriesFromText(*project, *varPS, "PS,0," + id(variables[3]) + ",0");
  ASSERT_NE(byVariable, nullptr);
  GetProjectData access(project.Get(), nullptr);
  // The accessor counts variables by position, while the text names them by identifier. Identifier
  // variables[3] and position 3 are the same variable, B, as the label check below confirms.
  const std::list<int> third{3};
  DataValueExpectSameTable(*byVariable, *access.GetVarPS(&third, 0, 0), "VarPS");
  EXPECT_EQ(TableRowLabels(*byVariable), std::vector<std::string>{"PS.B"});

  // The list names observation 3, an unknown identifier and observation 1. Two rows remain, in
  // that order.
  const auto byObservation =
      DataValueSeriesFromText(*project, *obsPS, "PS,0,-1,0," + id(observations[3]) + ",987654," + id(observations[1]));
  ASSERT_NE(byObservation, nullptr);
  EXPECT_EQ(TableRowLabels(*byObservation), (std::vector<std::string>{"PS.Response3", "PS.Response1"}));
  ASSERT_EQ(byObservation->SizeColumns(), 5);
  for (int j = 1; j <= 5; ++j) {
    EXPECT_FLOAT_EQ(byObservation->GetData(1, j), DataValueImportedRow(3)[static_cast<size_t>(j - 1)]) << j;
    EXPECT_FLOAT_EQ(byObservation->GetData(2, j), DataValueImportedRow(1)[static_cast<size_t>(j - 1)]) << j;
  }
  for (const std::string& text : {std::string("PS,0,987654,0"), std::string("PS,0,-1,0")}) {
    EXPECT_EQ(varPS->CreateVectorRaw(*project, text.c_str()), nullptr) << text;
    EXPECT_EQ(obsPS->CreateVectorRaw(*project, text.c_str()), nullptr) << text;
  }

  // The primary identifiers are names, so they read as missing numbers.
  const std::string description = project->GetObservations()->GetIDLabel(1, true).str();
  // For the identifier series the number in the text is the identifier column, here the first, and
  // not the identifier of an item. The description of that column becomes part of the row label.
  const auto obsID = DataValueSeriesFromText(
      *project, *DataValueTypeWithoutModel("ObsID", 1, ProjectVector::PredictionSet), "PS,0,1,0");
  ASSERT_NE(obsID, nullptr);
  EXPECT_EQ(TableRowLabels(*obsID), std::vector<std::string>{"PS.ObsID(" + description + ")"});
  ASSERT_EQ(obsID->SizeColumns(), 15);
  // -99 is the value for missing. The row still has a column for each observation, so a name that
  // is no number leaves a gap and does not shorten the series.
  for (int j = 1; j <= 15; ++j) EXPECT_EQ(obsID->GetData(1, j), -99.0f) << j;
  const auto varID = DataValueSeriesFromText(
      *project, *DataValueTypeWithoutModel("VarID", 2, ProjectVector::PredictionSet), "PS,0,1,0");
  ASSERT_NE(varID, nullptr);
  // Searching backwards from position 0 can match only at the start, so this tests that the label
  // begins with the prefix. What stands in the brackets is left open.
  EXPECT_EQ(TableRowLabels(*varID)[0].rfind("PS.VarID(", 0), 0u);
  DataValueExpectSameColumns(varID->GetColumnIDs(), byObservation->GetColumnIDs());
}

// The same text is read twice, first with the wavelet option as it stands and then with it
// switched off. The project's data do not change in between, so the difference in columns comes
// from the option alone.
TEST_F(DataValueSeriesTextTest, PredictionSetObservationsStandOnTheUncompressedVariablesWhileWaveletsAreRebuilt) {
  const projecttest::WCSModelHold wcs = projecttest::SavePrimaryAsWavelets(*project);
  ASSERT_NE(wcs.Get(), nullptr);
  NCIntegralVector<unsigned long, 0> observations, variables;
  {
    const NCPredSet* predSet = project->GetPredSet();
    ASSERT_NE(predSet, nullptr);
    observations = *predSet->GetObsIDs();
    variables = *predSet->GetVarIDs();
    predSet->DecrementUseCount();
  }
  // One response and four coefficients. This is the stored form that the second half of the test
  // expects to see again.
  ASSERT_EQ(variables.Size(), 5);
  const ProjectVector* obsPS = DataValueTypeWithoutModel("ObsPS", 2, ProjectVector::PredictionSet);
  const ProjectVector* varID = DataValueTypeWithoutModel("VarID", 2, ProjectVector::PredictionSet);
  ASSERT_NE(obsPS, nullptr);
  ASSERT_NE(varID, nullptr);
  const std::string text = "PS,0," + std::to_string(observations[2]) + ",0";
  // Compares identifiers alone. The dataset's and the prediction set's columns agree in these,
  // while their name sources may differ, so the full column comparison is not used for that pair.
  const auto columnIDs = [](const ColumnIDs& columns) {
    std::vector<unsigned long> ids;
    for (int j = 1; j <= columns.Size(); ++j) ids.push_back(columns.GetColumnID(j));
    return ids;
  };
  {
    // The expected nine columns are the response followed by eight spectral ones. The response
    // value is checked too, since it is not part of the compression and has to keep its imported
    // value.
    const auto rebuilt = DataValueSeriesFromText(*project, *obsPS, text);
    ASSERT_NE(rebuilt, nullptr);
    // The response stays; the four coefficients become the spectrum's eight.
    EXPECT_EQ(columnIDs(rebuilt->GetColumnIDs()),
              (std::vector<unsigned long>{variables[1], 9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008}));
    EXPECT_FLOAT_EQ(rebuilt->GetData(1, 1), DataValueImportedRow(2)[0]);
    // The identifiers of the prediction set's and the dataset's variables
    // run over the same uncompressed variables.
    const auto identifiers = DataValueSeriesFromText(*project, *varID, "PS,0,1,0");
    ASSERT_NE(identifiers, nullptr);
    DataValueExpectSameColumns(identifiers->GetColumnIDs(), rebuilt->GetColumnIDs());
    const auto ofDataSet =
        DataValueSeriesFromText(*project, *DataValueTypeWithoutModel("VarID", 2, ProjectVector::DataSet), "DS1,0,1,0");
    ASSERT_NE(ofDataSet, nullptr);
    EXPECT_EQ(columnIDs(ofDataSet->GetColumnIDs()), columnIDs(rebuilt->GetColumnIDs()));
  }
  // Works on a copy of the options and hands it back, so the other options keep their values.
  NCProjectOptions off = *project->GetProjectOptions();
  off.reconstructWavelets = false;
  project->SetProjectOptions(off);
  // With the option off, the columns are the five stored variables again. The values are those of
  // imported row 2: 0, 2, 4, 10 and 2.
  const auto stored = DataValueSeriesFromText(*project, *obsPS, text);
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->SizeColumns(), 5);
  for (int j = 1; j <= 5; ++j) {
    EXPECT_EQ(stored->GetColumnID(j), variables[j]);
    EXPECT_FLOAT_EQ(stored->GetData(1, j), DataValueImportedRow(2)[static_cast<size_t>(j - 1)]) << j;
  }
}

// A sweep over models and types where the check itself sits in DataValueSeriesFromText, which
// compares the columns asked for separately with those of the table. No values are compared here.
TEST_F(DataValueSeriesTextTest, EveryTypeThatExistsForAFixtureModelHasTheColumnsOfItsValues) {
  struct Case {
    const char* id;
    int vectorType;
    // The model number is put in front inside the loop, so one row serves the three models.
    std::string rest;  // after the model
  };
  const std::string observation = std::to_string(DataSetObservations()[2]);
  const std::vector<Case> cases = {{"XVar", 1, "0,1,0,0,0"},
                                   {"XVarPS", 1, "0,1,0,1,1"},
                                   {"YVar", 1, "0,1,0,1,0"},
                                   {"YVarPS", 1, "0,1,0,0,1"},
                                   {"XObs", 2, "0," + observation + ",0,0,0"},
                                   {"YObs", 2, "1," + observation + ",0,1,1"},
                                   {"ObsID", 1, "0,1,0"},
                                   {"VarID", 2, "0,1,0"},
                                   {"CVGroups", 1, "0,0,0"}};
  int shown = 0;
  for (int model : {pcaNumber, plsNumber, oplsNumber}) {
    for (const Case& c : cases) {
      const ProjectVector* type = projecttest::SeriesTypeFor(*project, c.id, c.vectorType, model);
      // Not each type exists for each kind of model, a PCA model having no Y values for instance.
      // Such pairs are passed over and are not failures.
      if (type == nullptr) continue;  // not for this kind of model
      // Observations of the PLS model's dataset belong to it alone.
      if (c.vectorType == 2 && model != plsNumber) continue;
      const std::string text = M(model, c.rest);
      const auto table = DataValueSeriesFromText(*project, *type, text);
      ASSERT_NE(table, nullptr) << c.id << " " << text;
      ++shown;
    }
  }
  // Both skips above could in principle pass over everything. This makes sure that at least one
  // series was really looked at.
  EXPECT_GT(shown, 0);
}

TEST_F(DataValueSeriesTextTest, TheModelVariableIdentifiersRunOverItsLoadingColumns) {
  for (int model : {pcaNumber, plsNumber}) {
    const ProjectVector* varID = projecttest::SeriesTypeFor(*project, "VarID", 2, model);
    ASSERT_NE(varID, nullptr);
    const auto table = DataValueSeriesFromText(*project, *varID, M(model, "0,1,0"));
    ASSERT_NE(table, nullptr);
    GetProjectData access(project.Get(), nullptr);
    // The expected columns come from the loadings that go with the kind of model: the W*C columns
    // for PLS and the P columns for PCA.
    const ColumnIDs expected =
        model == plsNumber ? access.GetWStarCColumnIDs(model, TriState::No) : access.GetPColumnIDs(model, TriState::No);
    DataValueExpectSameColumns(table->GetColumnIDs(), expected);
    // The primary identifiers (variable names) are no numbers.
    for (int j = 1; j <= table->SizeColumns(); ++j) EXPECT_EQ(table->GetData(1, j), -99.0f) << j;
    // The label starts with the model as its source. The description in the brackets is not
    // checked here.
    EXPECT_EQ(TableRowLabels(*table)[0].rfind("M" + std::to_string(model) + ".VarID(", 0), 0u);
  }
}

// A project of one PLS model on seven observations whose second identifier
// reads 10, x, (empty), 4, 5, 6, 7 and whose third names the batches B1
// (three observations), B2 (two) and B3 (two).
class DataValueBatchProjectTest : public projecttest::SeriesModelsFixture {
protected:
  // Replaces the base fixture's setup without calling it, so the project starts without the three
  // models the other tests use and holds just the one made here.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CreateProjectOnDisk("oz-data-value", "DataValue.otp"));
    // The third identifier is declared as the batch identifier in both the import settings and the
    // observation list, and this is done before the table is added, so that the import already
    // meets batches.
    BatchImportSettings settings(*project->GetBatchImportSettings());
    settings.SetBatchID(3);
    project->SetBatchImportSettings(&settings);
    project->GetObservations()->SetBatchID(3);
    // "x" and the empty text are there on purpose: one is no number and the other is no text at
    // all. Both have to read as missing.
    const char* second[] = {"10", "x", "", "4", "5", "6", "7"};
    const char* batch[] = {"B1", "B1", "B1", "B2", "B2", "B3", "B3"};
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 7; ++i) {
      ids.push_back({CString(("O" + std::to_string(i)).c_str()), CString(second[i - 1]), CString(batch[i - 1])});
      const float a = static_cast<float>(i);
      // The response is not proportional to A: for i = 1 the row is 1.5, 1, 1 and for i = 3 it is
      // 1.5, 3, 4.
      values.push_back({a * 0.5f + static_cast<float>(i % 3), a, static_cast<float>(i * i % 5)});
    }
    model = AddTableModel("Batches", ModelTypeE::PLSModel, {"Y", "A", "B"}, ids, values, true);
    // The tests of this fixture write "M1" into their texts, so the model must have got number 1.
    ASSERT_EQ(model, 1);
  }

  int model = 0;
};

TEST_F(DataValueBatchProjectTest, TheSecondIdentifierReadsAsNumbersUnderItsDescription) {
  const ProjectVector* obsID = projecttest::SeriesTypeFor(*project, "ObsID", 1, model);
  ASSERT_NE(obsID, nullptr);
  const auto table = DataValueSeriesFromText(*project, *obsID, "M1,0,2,0");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->SizeRows(), 1);
  ASSERT_EQ(table->SizeColumns(), 7);
  // Entries 2 and 3 are the text that is no number and the empty one. The entries after them keep
  // their places.
  const float expected[] = {10.0f, -99.0f, -99.0f, 4.0f, 5.0f, 6.0f, 7.0f};
  for (int j = 1; j <= 7; ++j) EXPECT_EQ(table->GetData(1, j), expected[j - 1]) << j;
  const std::string description = project->GetObservations()->GetIDLabel(2, true).str();
  EXPECT_EQ(TableRowLabels(*table)[0], "M1.ObsID(" + description + ")");
  // The same column over the dataset's observations, labelled by it.
  const ProjectVector* dataSetObsID = DataValueTypeWithoutModel("ObsID", 1, ProjectVector::DataSet);
  ASSERT_NE(dataSetObsID, nullptr);
  // The same identifier column is asked of the dataset. The values are equal and the label differs
  // just in its source, "DS1" in place of "M1".
  const auto ofDataSet = DataValueSeriesFromText(*project, *dataSetObsID, "DS1,0,2,0");
  ASSERT_NE(ofDataSet, nullptr);
  EXPECT_EQ(TableRowLabels(*ofDataSet)[0], "DS1.ObsID(" + description + ")");
  for (int j = 1; j <= 7; ++j) EXPECT_EQ(ofDataSet->GetData(1, j), expected[j - 1]) << j;
  // An identifier column the project does not have reads as missing.
  const auto beyond = DataValueSeriesFromText(*project, *obsID, "M1,0,9,0");
  // Identifier column 9 does not exist. The result is still a table over the seven observations,
  // filled with the missing value, and not a null pointer.
  ASSERT_NE(beyond, nullptr);
  for (int j = 1; j <= 7; ++j) EXPECT_EQ(beyond->GetData(1, j), -99.0f) << j;
}

TEST_F(DataValueBatchProjectTest, BatchNumbersCountWithinEachBatch) {
  const ProjectVector* batchNum = projecttest::SeriesTypeFor(*project, "BatchNum", 1, model);
  ASSERT_NE(batchNum, nullptr);
  EXPECT_STREQ(batchNum->GetLongName(), "Batch Num");
  // The series has a long name but reports that it is not meant to be displayed.
  EXPECT_FALSE(batchNum->IsDisplayable());
  const auto table = DataValueSeriesFromText(*project, *batchNum, "M1,0,0,0");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(TableRowLabels(*table), std::vector<std::string>{"BatchNum"});
  ASSERT_EQ(table->SizeColumns(), 7);
  // The batches hold three, two and two observations, so the count starts again at the fourth and
  // the sixth.
  const float expected[] = {1, 2, 3, 1, 2, 1, 2};
  for (int j = 1; j <= 7; ++j) EXPECT_EQ(table->GetData(1, j), expected[j - 1]) << j;
  GetProjectData access(project.Get(), nullptr);
  // The columns must be those of the model's scores, so the running number can be set against them
  // observation by observation.
  DataValueExpectSameColumns(table->GetColumnIDs(), access.GetTColumnIDs(model, -1));
  EXPECT_EQ(batchNum->CreateVectorRaw(*project, "M2,0,0,0"), nullptr);
}

// The counterpart of the checks in the project without batches, where "YVarDS" and the prediction
// set form of "BatchCondVar" are refused.
TEST_F(DataValueBatchProjectTest, BatchOnlyTypesAreValidInABatchProject) {
  const ProjectVector* untreated = projecttest::SeriesTypeFor(*project, "YVarDS", 1, model);
  const ProjectVector* untreatedPS = projecttest::SeriesTypeFor(*project, "YVarDSPS", 1, model);
  ASSERT_NE(untreated, nullptr);
  ASSERT_NE(untreatedPS, nullptr);
  EXPECT_TRUE(untreated->IsValidProject(*project));
  EXPECT_TRUE(untreatedPS->IsValidProject(*project));
  EXPECT_TRUE(DataValueTypeWithoutModel("BatchCondVar", 1, ProjectVector::PredictionSet)->IsValidProject(*project));
  // Y positions outside the model's Y terms give no series before anything
  // is asked of the batch model.
  for (const ProjectVector* type : {untreated, untreatedPS})
    for (const char* text : {"M1,0,0,0", "M1,0,2,0", "M1,0,-1,0", "M9,0,1,0"})
      EXPECT_EQ(type->CreateVectorRaw(*project, text), nullptr) << type->GetName() << " " << text;
}

// The batch model of three batches of 6, 7 and 5 observations.
class DataValueBatchModelTest : public projecttest::BatchModelFixture {
protected:
  // The model number is known only after Build, so the texts are put together when they are
  // needed.
  std::string Text(const std::string& rest) const { return "M" + std::to_string(number) + "," + rest; }
  const ProjectVector* Type(const char* id, int vectorType) const {
    return projecttest::SeriesTypeFor(*project, id, vectorType, number);
  }
};

TEST_F(DataValueBatchModelTest, UntreatedYTimeMaturityAndBatchNumbersOfABatchModel) {
  // Build makes the project and the batch model and fills the members that Text and Type use. A
  // failure inside it has to end the test here, because the next line already reads the model.
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  const ColumnTerm& maturity = (*model->GetYTerms())[1];
  ColumnTerms y;
  // The first Y term is the maturity. As a list of one it is the accessor's form of the position 1
  // in the texts.
  y.AppendTerm(maturity);
  struct Case {
    const char* id;
    int vectorType;
    std::string text;
    std::function<GetProjectData::Table(GetProjectData&)> expected;
  };
  const int n = number;
  // The lambdas use the copy n and the local term list, which both live until the loop below is
  // done.
  const std::vector<Case> cases = {
      {"YVarDS", 1, Text("0,1,0"), [&](GetProjectData& a) { return a.GetYVarUntreated(n, &y, -1); }},
      {"YVarDSPS", 1, Text("0,1,0"), [&](GetProjectData& a) { return a.GetYVarUntreatedPS(n, &y, -1); }},
      {"Time/Maturity", 5, Text("0,0,0"), [&](GetProjectData& a) { return a.GetAlignedTimeMaturity(n); }},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.id) + " " + c.text;
    const ProjectVector* type = Type(c.id, c.vectorType);
    ASSERT_NE(type, nullptr) << what;
    EXPECT_TRUE(type->IsValidProject(*project)) << what;
    const auto table = DataValueSeriesFromText(*project, *type, c.text);
    ASSERT_NE(table, nullptr) << what;
    GetProjectData access(project.Get(), nullptr);
    const auto expected = c.expected(access);
    ASSERT_NE(expected, nullptr) << what;
    DataValueExpectSameTable(*table, *expected, what);
  }
  // The parsed form of the untreated series gives nothing, and its column
  // operation is the base class's.
  const ProjectVector* untreated = Type("YVarDS", 1);
  // Besides the raw text there is an interface taking fields already split up. For this type its
  // vector operation gives a null pointer, while its column operation raises the base class's
  // error.
  EXPECT_EQ(untreated->CreateVector(*project, CString(("M" + std::to_string(n)).c_str()), 0, 1, 0), nullptr);
  EXPECT_EQ(projecttest::RaisedText([&] { untreated->CreateColumnIDs(*project, CString("M1"), 0, 1); }),
            "Virtual baseclass called");

  // The expected row is 1 to 6, 1 to 7 and 1 to 5 one after the other, 18 values in all.
  std::vector<float> expected;
  for (int count : {6, 7, 5})
    for (int k = 1; k <= count; ++k) expected.push_back(static_cast<float>(k));
  // The prediction set form has to give the same numbers as the workset form, and its row label is
  // its own id.
  for (const char* id : {"BatchNum", "BatchNumPS"}) {
    SCOPED_TRACE(id);
    const auto table = DataValueSeriesFromText(*project, *Type(id, 1), Text("0,0,0"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(TableRowLabels(*table), std::vector<std::string>{id});
    ASSERT_EQ(table->SizeColumns(), 18);
    for (int j = 1; j <= 18; ++j) EXPECT_EQ(table->GetData(1, j), expected[static_cast<size_t>(j - 1)]) << j;
  }
}

TEST_F(DataValueBatchModelTest, BatchConditionVariablesByPositionOrList) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  {
    // The hold is not const because the batch conditions are written into the dataset. It is
    // released at the end of the block, before a series is read.
    projecttest::DataSetHold dataSet(project->GetDataSet(1));
    ASSERT_NE(dataSet.Get(), nullptr);
    projecttest::SetThreeConditionBatches(*dataSet);
  }
  const ProjectVector* ofDataSet = DataValueTypeWithoutModel("BatchCondVar", 1, ProjectVector::DataSet);
  const ProjectVector* ofPredictionSet = DataValueTypeWithoutModel("BatchCondVar", 1, ProjectVector::PredictionSet);
  const ProjectVector* ofModel = Type("BatchCondVar", 1);
  ASSERT_NE(ofDataSet, nullptr);
  ASSERT_NE(ofPredictionSet, nullptr);
  ASSERT_NE(ofModel, nullptr);
  EXPECT_STREQ(ofModel->GetLongName(), "Batch Condition Variable");
  // Positions of condition variables, counted from 1. The reversed list shows that the order asked
  // for is the order of the rows.
  const std::list<int> second{2}, reversed{2, 1}, first{1};
  struct Case {
    const ProjectVector* type;
    std::string text;
    std::function<GetProjectData::Table(GetProjectData&)> expected;
  };
  const int n = number;
  // One row for each of the three sources: dataset, model and prediction set. The model's text
  // uses -1 and then the list "2,1" after the remaining field, while the other two give a single
  // position.
  const std::vector<Case> cases = {
      {ofDataSet, "DS1,0,2,0", [&](GetProjectData& a) { return a.GetDatasetBatchConditionVar(1, &second); }},
      {ofModel, Text("0,-1,0,2,1"), [&](GetProjectData& a) { return a.GetModelBatchConditionVar(n, &reversed); }},
      {ofPredictionSet, "PS,0,1,0", [&](GetProjectData& a) { return a.GetPredSetBatchConditionVar(&first); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto table = DataValueSeriesFromText(*project, *c.type, c.text);
    ASSERT_NE(table, nullptr);
    GetProjectData access(project.Get(), nullptr);
    // The accessor's table is a temporary that lives until the end of this full expression, so the
    // comparison can take it by reference.
    DataValueExpectSameTable(*table, *c.expected(access), c.text);
  }
  // -1 without a list, a source of the wrong kind: no series; a position
  // outside the batch-condition variables: the accessor's error.
  EXPECT_EQ(ofModel->CreateVectorRaw(*project, Text("0,-1,0").c_str()), nullptr);
  // The type was found for the existing batch model, and the unknown model 99 in the text gives a
  // null pointer.
  EXPECT_EQ(ofModel->CreateVectorRaw(*project, "M99,0,1,0"), nullptr);
  EXPECT_EQ(ofDataSet->CreateVectorRaw(*project, "DS0,0,1,0"), nullptr);
  // There are two condition variables, so position 3 is the first one outside. Unlike a term
  // position beyond the model's terms, this is reported as an error and not as a null pointer.
  EXPECT_EQ(projecttest::RaisedText([&] { ofDataSet->CreateVectorRaw(*project, "DS1,0,3,0"); }),
            "Batch-condition variable 3 does not exist: there are 2 batch-condition variables.");
}

}  // namespace
