// Series tables by item text: each item reaches the prototype its first
// parameter names (model, dataset, spectral filter, prediction set) and
// gives that prototype's table and columns; items that name no series give
// no table and an error for their columns; the list forms join the items'
// tables on their common columns and number them by position or by lag.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "numeric/containers/NCIntegralVector.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "project/seriesselection/CreateProjectData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/ProjectOnDiskFixture.h"
#include "project/tests/ReferenceData.h"
#include "project/tests/ScoreDistanceSeriesTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using ProjectDataUtilities::CreateProjectData;
using projecttest::RaisedText;
using projecttest::TableRowLabels;
using Items = std::vector<std::string>;
using Labels = std::vector<std::string>;

constexpr const char* kNoSeriesType = "Internal error in CreateProjectData::GetColumnIDs.";

// The registry's prototype for the id with that data type, on model n
// (0: no model); null when there is none.
const ProjectVector* Prototype(const NCProject& project, const char* id, int vectorType, int dataType, int n) {
  const std::unique_ptr<ModelInfo> info(n != 0 ? project.GetModelInfo(n) : nullptr);
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const auto found = registry->Find(id, static_cast<ProjectVector::VectorTypeEnum>(vectorType),
                                    static_cast<ProjectVector::DataTypeEnum>(dataType), info.get());
  return found == registry->end() ? nullptr : *found;
}

ProjectVector::VectorTypeEnum VectorType(int code) { return static_cast<ProjectVector::VectorTypeEnum>(code); }

std::vector<float> RowValues(const ProjectData& table, int row) {
  std::vector<float> values;
  for (int j = 1; j <= table.SizeColumns(); ++j) values.push_back(table.GetData(row, j));
  return values;
}

std::vector<unsigned long> ColumnNumbers(const ColumnIDs& columns) {
  std::vector<unsigned long> numbers;
  for (int j = 1; j <= columns.Size(); ++j) numbers.push_back(columns.GetColumnID(j));
  return numbers;
}

// The same rows (labels and values) over the same columns in the same
// order. (Two tables of dataset variables are never "equal columns" in the
// sense of showing together, so the columns are compared item by item.)
void ExpectSameTable(const ProjectData& actual, const ProjectData& expected) {
  EXPECT_EQ(TableRowLabels(actual), TableRowLabels(expected));
  EXPECT_TRUE(actual.GetColumnIDs().HasSameColumnsInOrder(expected.GetColumnIDs()));
  ASSERT_EQ(actual.SizeRows(), expected.SizeRows());
  for (int i = 1; i <= expected.SizeRows(); ++i) EXPECT_EQ(RowValues(actual, i), RowValues(expected, i)) << i;
}

std::vector<float> Counting(int from, int to) {
  std::vector<float> values;
  for (int k = from; k <= to; ++k) values.push_back(static_cast<float>(k));
  return values;
}

class CreateProjectDataTest : public projecttest::ScoreDistanceSeriesFixture {
protected:
  std::string M(int n, const std::string& rest) const { return "M" + std::to_string(n) + "," + rest; }

  NCIntegralVector<unsigned long, 0> DataSetVariables(int d) {
    const projecttest::DataSetHold dataSet(project->GetDataSet(d));
    return dataSet.Get() != nullptr ? dataSet->GetVariableIDs(-1) : NCIntegralVector<unsigned long, 0>();
  }
  NCIntegralVector<unsigned long, 0> DataSetObservations(int d) {
    const projecttest::DataSetHold dataSet(project->GetDataSet(d));
    return dataSet.Get() != nullptr && dataSet->GetObservationIDs() != nullptr ? *dataSet->GetObservationIDs()
                                                                               : NCIntegralVector<unsigned long, 0>();
  }
};

// An item and the prototype it must reach.
struct ItemCase {
  std::string item;
  int vectorType;
  int dataType;  // the prototype the item must reach
  int model;     // its model, 0 for none
};

TEST_F(CreateProjectDataTest, EachItemGivesTheTableAndColumnsOfThePrototypeItsSourceNames) {
  const int pls = plsNumber, pca = pcaNumber, opls = oplsNumber, o2 = o2plsNumber;
  const std::string variable = std::to_string(DataSetVariables(1)[3]);
  const std::string observation = std::to_string(DataSetObservations(1)[2]);
  {
    // The prediction set is made from dataset 1 on first use.
    const NCPredSet* predSet = project->GetPredSet();
    ASSERT_NE(predSet, nullptr);
    predSet->DecrementUseCount();
  }
  const std::vector<ItemCase> cases = {
      {"t " + M(pls, "1,0,0"), 1, ProjectVector::Model, pls},
      {"t " + M(opls, "2,0,0"), 1, ProjectVector::Model, opls},
      {"DModX " + M(pls, "2,0,0"), 1, ProjectVector::Model, pls},
      // The twin of the O2PLS model, found through the model's kind.
      {"DModX " + M(o2, "1,0,0"), 1, ProjectVector::Model, o2},
      {"p " + M(pca, "1,0,0"), 2, ProjectVector::Model, pca},
      {"R2X " + M(pca, "0,0,0"), 3, ProjectVector::Model, pca},
      {"VarDS DS1,0," + variable + ",0", 1, ProjectVector::DataSet, 0},
      {"ObsDS DS1,0," + observation + ",0", 2, ProjectVector::DataSet, 0},
      {"VarPS PS,0," + variable + ",0", 1, ProjectVector::PredictionSet, 0},
      // One id in its three forms.
      {"ObsID DS1,0,1,0", 1, ProjectVector::DataSet, 0},
      {"ObsID PS,0,1,0", 1, ProjectVector::PredictionSet, 0},
      {"ObsID " + M(pls, "0,1,0"), 1, ProjectVector::Model, pls},
      // A model of that name does not exist: the prediction-set form.
      {"ObsID M99,0,1,0", 1, ProjectVector::PredictionSet, 0},
      // The spectral filter's form, which has no filter to show here.
      {"OSC-t OSC,1,0,0", 1, ProjectVector::SpectralFilter, 0},
  };
  const CreateProjectData factory(project.Get());
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.item);
    const ProjectVector* type = Prototype(*project, c.item.substr(0, c.item.find(' ')).c_str(), c.vectorType,
                                          c.dataType, c.model);
    ASSERT_NE(type, nullptr);
    const std::string parameters = c.item.substr(c.item.find(' ') + 1);
    std::unique_ptr<ProjectData> expected, byText, byString;
    const std::string expectedError =
        RaisedText([&] { expected = type->CreateVectorRaw(*project, parameters.c_str()); });
    EXPECT_EQ(RaisedText([&] { byText = factory.GetProjectData(c.item.c_str(), VectorType(c.vectorType)); }),
              expectedError);
    EXPECT_EQ(RaisedText([&] { byString = factory.GetProjectData(c.item, VectorType(c.vectorType)); }),
              expectedError);
    if (c.dataType == ProjectVector::SpectralFilter) {
      // Reached: the filter's own refusal, not a missing series type.
      EXPECT_NE(expectedError, "(no error)");
      continue;
    }
    ASSERT_EQ(expectedError, "(no error)");
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(byText, nullptr);
    ASSERT_NE(byString, nullptr);
    ExpectSameTable(*byText, *expected);
    ExpectSameTable(*byString, *expected);

    const ColumnIDs columns = factory.GetColumnIDs(c.item, VectorType(c.vectorType));
    EXPECT_TRUE(columns.HasSameColumnsInOrder(type->CreateColumnIDsRaw(*project, parameters.c_str())));
    EXPECT_TRUE(columns.HasSameColumnsInOrder(expected->GetColumnIDs()));
    EXPECT_TRUE(factory.GetColumnIDs(c.item.c_str(), VectorType(c.vectorType)).HasSameColumnsInOrder(columns));
  }
  // The two DModX items reached different prototypes.
  EXPECT_NE(Prototype(*project, "DModX", 1, ProjectVector::Model, pls),
            Prototype(*project, "DModX", 1, ProjectVector::Model, o2));
}

TEST_F(CreateProjectDataTest, ItemsThatNameNoSeriesTypeGiveNoTableAndNoColumns) {
  const int pls = plsNumber;
  const std::string variable = std::to_string(DataSetVariables(1)[3]);
  struct Case {
    std::string item;
    int vectorType;
  };
  const std::vector<Case> cases = {
      {"nosuch " + M(pls, "1,0,0"), 1},
      // Scores run along observations, not variables.
      {"t " + M(pls, "1,0,0"), 2},
      {"t " + M(pls, "1,0,0"), 0},
      // Scores of a model that does not exist, or with no source at all,
      // are looked for among the prediction-set series.
      {"t M99,1,0,0", 1},
      {"t M" + std::to_string(pls), 1},
      {"t PS,1,0,0", 1},
      // Only "OSC" names the spectral filter.
      {"OSC-t osc,1,0,0", 1},
      // "DS0" names no dataset, so the dataset form is not asked.
      {"VarDS DS0,0," + variable + ",0", 1},
  };
  const CreateProjectData factory(project.Get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(factory.GetProjectData(c.item, VectorType(c.vectorType)), nullptr);
    EXPECT_EQ(factory.GetProjectData(c.item.c_str(), VectorType(c.vectorType)), nullptr);
    EXPECT_EQ(RaisedText([&] { factory.GetColumnIDs(c.item, VectorType(c.vectorType)); }), kNoSeriesType);
    EXPECT_EQ(RaisedText([&] { factory.GetColumnIDs(c.item.c_str(), VectorType(c.vectorType)); }), kNoSeriesType);
  }
  // Without a blank there is no series id to look for: no table, and empty
  // columns of no project rather than an error.
  for (const std::string& item : {std::string("t"), "tM" + std::to_string(pls) + ",1,0,0", std::string("")}) {
    SCOPED_TRACE("'" + item + "'");
    EXPECT_EQ(factory.GetProjectData(item, ProjectVector::VariablesAndScores), nullptr);
    ColumnIDs columns(project.Get());
    EXPECT_EQ(RaisedText([&] { columns = factory.GetColumnIDs(item.c_str(), ProjectVector::VariablesAndScores); }),
              "(no error)");
    EXPECT_EQ(columns.Size(), 0);
    EXPECT_EQ(columns.GetProject(), nullptr);
  }
  // A factory without a project finds no series.
  const CreateProjectData detached(nullptr);
  EXPECT_EQ(detached.GetProjectData("t " + M(pls, "1,0,0"), ProjectVector::VariablesAndScores), nullptr);
  EXPECT_EQ(RaisedText([&] { detached.GetColumnIDs("t " + M(pls, "1,0,0"), ProjectVector::VariablesAndScores); }),
            kNoSeriesType);
  EXPECT_EQ(detached.GetProjectData(Items{"t " + M(pls, "1,0,0")}, ProjectVector::VariablesAndScores), nullptr);
}

TEST_F(CreateProjectDataTest, ErrorsOfTheSeriesPassThroughTablesWhileTheListOfColumnsIsNull) {
  const int pls = plsNumber;
  const std::string item = "VarDS DS7,0," + std::to_string(DataSetVariables(1)[2]) + ",0";
  const CreateProjectData factory(project.Get());
  const std::string refused = "Dataset number 7 could not be loaded.";
  EXPECT_EQ(RaisedText([&] { factory.GetProjectData(item, ProjectVector::VariablesAndScores); }), refused);
  EXPECT_EQ(RaisedText([&] { factory.GetProjectData(Items{"t " + M(pls, "1,0,0"), item},
                                                    ProjectVector::VariablesAndScores); }),
            refused);
  // The filter's refusal, raised while the columns are asked for.
  const Items osc = {"t " + M(pls, "1,0,0"), "OSC-t OSC,1,0,0"};
  const std::string oscColumns = RaisedText([&] { factory.GetColumnIDs(osc[1], ProjectVector::VariablesAndScores); });
  EXPECT_NE(oscColumns, "(no error)");
  std::unique_ptr<ColumnIDs> common;
  EXPECT_EQ(RaisedText([&] { common = factory.GetColumnIDs(osc, ProjectVector::VariablesAndScores); }),
            "(no error)");
  EXPECT_EQ(common, nullptr);
  // An unknown series among the items: no common columns.
  EXPECT_EQ(RaisedText([&] {
              common = factory.GetColumnIDs(Items{"t " + M(pls, "1,0,0"), "nosuch " + M(pls, "1,0,0")},
                                            ProjectVector::VariablesAndScores);
            }),
            "(no error)");
  EXPECT_EQ(common, nullptr);
}

TEST_F(CreateProjectDataTest, ListsJoinTheirTablesOverTheModelsObservationsWithANumberingRowWhereAsked) {
  const int pls = plsNumber;
  const CreateProjectData factory(project.Get());
  const std::string t1 = "t " + M(pls, "1,0,0"), t2 = "t " + M(pls, "2,0,0"), dmodx = "DModX " + M(pls, "2,0,0");
  const auto first = factory.GetProjectData(t1, ProjectVector::VariablesAndScores);
  const auto second = factory.GetProjectData(t2, ProjectVector::VariablesAndScores);
  const auto distance = factory.GetProjectData(dmodx, ProjectVector::VariablesAndScores);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(distance, nullptr);
  const int m = first->SizeColumns();
  ASSERT_EQ(m, 15);

  const Items items = {t1, "Num x", t2, dmodx};
  const auto joined = factory.GetProjectData(items, ProjectVector::VariablesAndScores);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(TableRowLabels(*joined), (Labels{TableRowLabels(*first)[0], "Num", TableRowLabels(*second)[0],
                                             TableRowLabels(*distance)[0]}));
  EXPECT_TRUE(joined->GetColumnIDs().HasSameColumnsInOrder(first->GetColumnIDs()));
  EXPECT_EQ(RowValues(*joined, 1), RowValues(*first, 1));
  EXPECT_EQ(RowValues(*joined, 2), Counting(1, m));
  EXPECT_EQ(RowValues(*joined, 3), RowValues(*second, 1));
  EXPECT_EQ(RowValues(*joined, 4), RowValues(*distance, 1));

  const auto common = factory.GetColumnIDs(items, ProjectVector::VariablesAndScores);
  ASSERT_NE(common, nullptr);
  EXPECT_TRUE(common->HasSameColumnsInOrder(first->GetColumnIDs()));
  const auto numbering = factory.CreateNumProjectData(items, ProjectVector::VariablesAndScores);
  ASSERT_NE(numbering, nullptr);
  EXPECT_EQ(TableRowLabels(*numbering), Labels{"Num"});
  EXPECT_EQ(RowValues(*numbering, 1), Counting(1, m));
  EXPECT_TRUE(numbering->GetColumnIDs().HasSameColumnsInOrder(first->GetColumnIDs()));
  // Leading numbering items and a single item.
  const auto alone = factory.GetColumnIDs(Items{"Num a", "Num b", t1}, ProjectVector::VariablesAndScores);
  ASSERT_NE(alone, nullptr);
  EXPECT_TRUE(alone->HasSameColumnsInOrder(first->GetColumnIDs()));
}

TEST_F(CreateProjectDataTest, ListsWithoutCommonColumnsOrWithoutSeries) {
  const int pls = plsNumber, pca = pcaNumber;
  const CreateProjectData factory(project.Get());
  const std::string plsScores = "t " + M(pls, "1,0,0"), pcaScores = "t " + M(pca, "1,0,0");
  const auto plsTable = factory.GetProjectData(plsScores, ProjectVector::VariablesAndScores);
  ASSERT_NE(plsTable, nullptr);
  const auto vt = ProjectVector::VariablesAndScores;

  // The two models stand on different datasets: no observation in common.
  const Items disjoint = {plsScores, "Num x", pcaScores};
  EXPECT_EQ(factory.GetColumnIDs(disjoint, vt), nullptr);
  EXPECT_EQ(factory.CreateNumProjectData(disjoint, vt), nullptr);
  const auto firstAlone = factory.GetProjectData(disjoint, vt);
  ASSERT_NE(firstAlone, nullptr);
  ExpectSameTable(*firstAlone, *plsTable);

  // Items without a table are left out of the join.
  const Items gaps = {"nosuch " + M(pls, "1,0,0"), "t", plsScores, "VarDS DS1,0,987654,0"};
  const auto joined = factory.GetProjectData(gaps, vt);
  ASSERT_NE(joined, nullptr);
  ExpectSameTable(*joined, *plsTable);

  const std::vector<Items> nothing = {
      {}, {"Num a", "Num b"}, {"", plsScores}, {"t"}, {"t", plsScores}, {"nosuch " + M(pls, "1,0,0"), plsScores}};
  for (const Items& items : nothing) {
    SCOPED_TRACE(items.empty() ? std::string("(no items)") : "'" + items[0] + "'");
    EXPECT_EQ(factory.GetColumnIDs(items, vt), nullptr);
    EXPECT_EQ(factory.CreateNumProjectData(items, vt), nullptr);
  }
  EXPECT_EQ(factory.GetProjectData(Items{}, vt), nullptr);
  EXPECT_EQ(factory.GetProjectData(Items{"Num a", "Num b"}, vt), nullptr);
  EXPECT_EQ(factory.GetProjectData(Items{"nosuch " + M(pls, "1,0,0"), "t"}, vt), nullptr);
}

// The table y, u, v of the coefficient reference script as a dataset of its
// own, and a PLS model of its rows 5.. with u, v and u lagged 1 and 2.
class CreateProjectDataLagTest : public CreateProjectDataTest {
protected:
  void SetUp() override {
    CreateProjectDataTest::SetUp();
    if (HasFatalFailure()) return;
    table = projecttest::LagTable();
    lagNumber = AddLaggedTableModel("Lagged", "yield", {1, 2}, 5);
    ASSERT_GT(lagNumber, 0);
    ASSERT_NO_FATAL_FAILURE(Fit(lagNumber, 2));
    // The model's dataset: the one that holds the table's observations.
    for (int position = 1; position <= project->GetNumDataSets(); ++position) {
      const int d = project->GetDataSetNumber(position);
      if (DataSetObservations(d).Size() == table.SizeRows() && DataSetVariables(d).Size() == 3) dataSet = d;
    }
    ASSERT_GT(dataSet, 0);
  }

  NCDataMatrix<float> table;
  int lagNumber = 0;
  int dataSet = 0;
};

TEST_F(CreateProjectDataLagTest, ADatasetVariableJoinsTheModelsScoresOnTheModelsObservations) {
  const int n = lagNumber;
  const CreateProjectData factory(project.Get());
  const auto vt = ProjectVector::VariablesAndScores;
  const std::string u =
      "VarDS DS" + std::to_string(dataSet) + ",0," + std::to_string(DataSetVariables(dataSet)[2]) + ",0";
  const std::string scores = "t " + M(n, "1,0,0");
  const auto whole = factory.GetProjectData(u, vt);
  const auto t = factory.GetProjectData(scores, vt);
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(t, nullptr);
  const int rows = table.SizeRows();
  ASSERT_EQ(whole->SizeColumns(), rows);
  ASSERT_EQ(t->SizeColumns(), rows - 4);

  // The dataset's observations first: the join keeps the model's 5.. only.
  const Items items = {u, scores, "Num x"};
  const auto common = factory.GetColumnIDs(items, vt);
  ASSERT_NE(common, nullptr);
  const std::vector<unsigned long> observations = ColumnNumbers(whole->GetColumnIDs());
  EXPECT_EQ(ColumnNumbers(*common), std::vector<unsigned long>(observations.begin() + 4, observations.end()));
  const auto joined = factory.GetProjectData(items, vt);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(TableRowLabels(*joined), (Labels{TableRowLabels(*whole)[0], TableRowLabels(*t)[0], "Num"}));
  EXPECT_EQ(ColumnNumbers(joined->GetColumnIDs()), ColumnNumbers(*common));
  std::vector<float> kept;
  for (int i = 5; i <= rows; ++i) kept.push_back(table[i][2]);
  EXPECT_EQ(RowValues(*joined, 1), kept);
  EXPECT_EQ(RowValues(*joined, 2), RowValues(*t, 1));
  // Numbered along the common columns, not the dataset's.
  EXPECT_EQ(RowValues(*joined, 3), Counting(1, rows - 4));
}

TEST_F(CreateProjectDataLagTest, ANumberingItemOverLagColumnsHoldsTheLags) {
  const int n = lagNumber;
  const CreateProjectData factory(project.Get());
  const auto vt = ProjectVector::FLag;
  const Items items = {"Num " + M(n, "0,0,0"), "pLag " + M(n, "2,1,0"), "wLag " + M(n, "1,1,0")};
  const auto p = factory.GetProjectData(items[1], vt);
  const auto w = factory.GetProjectData(items[2], vt);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(p->GetNameSource(), ColumnIDs::LagSource);

  const auto numbering = factory.CreateNumProjectData(items, vt);
  ASSERT_NE(numbering, nullptr);
  EXPECT_EQ(TableRowLabels(*numbering), Labels{"Lag"});
  EXPECT_EQ(RowValues(*numbering, 1), (std::vector<float>{0.0f, 1.0f, 2.0f}));
  EXPECT_TRUE(numbering->GetColumnIDs().HasSameColumnsInOrder(p->GetColumnIDs()));

  const auto joined = factory.GetProjectData(items, vt);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(TableRowLabels(*joined), (Labels{"Lag", TableRowLabels(*p)[0], TableRowLabels(*w)[0]}));
  EXPECT_EQ(RowValues(*joined, 1), (std::vector<float>{0.0f, 1.0f, 2.0f}));
  EXPECT_EQ(RowValues(*joined, 2), RowValues(*p, 1));
  EXPECT_EQ(RowValues(*joined, 3), RowValues(*w, 1));
}

class CreateProjectDataBatchTest : public projecttest::BatchModelFixture {
protected:
  void SetUp() override {
    BatchModelFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  }
};

// Two batches' aligned scores share the model's aligned points; the common
// columns carry the names of both batches where either has a point.
TEST_F(CreateProjectDataBatchTest, CommonAlignedColumnsCarryTheBatchesOfEveryItem) {
  const CreateProjectData factory(project.Get());
  const auto vt = ProjectVector::AlignedVectors;
  const std::string model = "M" + std::to_string(number);
  const Items items = {"t " + model + ",1,0,0,1", "Num x", "t " + model + ",1,0,0,2"};
  const ColumnIDs first = factory.GetColumnIDs(items[0], vt);
  const ColumnIDs second = factory.GetColumnIDs(items[2], vt);
  ASSERT_EQ(first.GetNameSource(), ColumnIDs::AlignedSource);
  ASSERT_GT(first.Size(), 0);
  ASSERT_EQ(second.Size(), first.Size());

  const auto common = factory.GetColumnIDs(items, vt);
  ASSERT_NE(common, nullptr);
  ASSERT_EQ(common->Size(), first.Size());
  bool merged = false;
  for (int j = 1; j <= first.Size(); ++j) {
    std::vector<std::string> expected;
    for (const ColumnIDs* columns : {&first, &second})
      for (const CString& batch : columns->GetBatches(j)) expected.emplace_back(batch.GetString());
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    std::vector<std::string> actual;
    for (const CString& batch : common->GetBatches(j)) actual.emplace_back(batch.GetString());
    EXPECT_EQ(actual, expected) << "column " << j;
    merged = merged || actual.size() == 2;
  }
  EXPECT_TRUE(merged);

  const auto joined = factory.GetProjectData(items, vt);
  ASSERT_NE(joined, nullptr);
  ASSERT_EQ(joined->SizeRows(), 3);
  EXPECT_EQ(TableRowLabels(*joined)[1], "Num");
  EXPECT_EQ(RowValues(*joined, 2), Counting(1, first.Size()));
}

}  // namespace
