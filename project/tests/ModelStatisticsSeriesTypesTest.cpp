// The model statistics series types: their catalogue rows; the shared ids
// told apart by vector type and model kind; every type's table from a series
// text equal to its accessor's, with columns equal to the table's, for every
// model kind it serves; what the text's fields select and what they are
// ignored for; texts that name no series; errors of the accessors passed
// through; and R2X, SSX, R2VX, SSY and RMSEE of a reopened project of public
// data against an independent computation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/ScoreDistanceSeriesTestSupport.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using List = GetProjectData::List;
// Both are plain ints so that they can stand in the case tables beside the vector types read from
// the catalogue file; FindFor casts them back to the enum for the registry. The per-variable types
// take their component from a text, and the per-component types take the number of a term or
// nothing at all.
constexpr int kPerVariable = ProjectVector::ObservationsAndLoadings;
constexpr int kPerComponent = ProjectVector::FComponent;

TEST(ModelStatisticsSeriesTypesTest, CatalogueRows) { projecttest::ExpectCatalogueFamily("ModelStatistics"); }

// The family's rows of the catalogue file: id, vector type, model-type mask
// and first component.
struct StatisticRow {
  // The fields come from cells 1, 4, 6 and 11 of a catalogue line. The mask mt has one bit per
  // model kind and is tested with &, so one row can serve up to four fixture models. The first
  // component can be 0, as for S2VX, which accepts the text "0,0,0".
  std::string id;
  int vt, mt, first;
};

// Reads the catalogue file afresh on each call and keeps the lines of this family. A file that
// cannot be opened gives an empty vector and no error, so a loop over the result would simply not
// run; the count of 51 asserted in EveryTypeOnEveryModelKindItServesHasColumnsEqualToItsValues is
// what notices that.
std::vector<StatisticRow> ModelStatisticsRows() {
  std::vector<StatisticRow> rows;
  std::ifstream in(projecttest::TestDataFile("series_type_catalogue.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream fields(line);
    // Splitting with getline keeps empty cells between two tabs, so the later cells hold their
    // positions, but an empty cell after the last tab is not added. A line that ends in a tab
    // therefore counts one cell fewer than its layout suggests.
    for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
    // Cell 11 is the highest one read below, so 12 cells are the least that will do. The size is
    // tested first, which also guards the look at cells[0].
    if (cells.size() < 12 || cells[0] != "ModelStatistics") continue;
    // std::stoi throws on a cell that does not start with a number, so a malformed row of this
    // family ends the calling test with an exception instead of being dropped.
    rows.push_back({cells[1], std::stoi(cells[4]), std::stoi(cells[6]), std::stoi(cells[11])});
  }
  return rows;
}

// Looks a prototype up by model kind alone, with a ModelInfo made for the purpose, so no project
// or fitted model is needed. This also lets a test get a type for one kind and then hand it a
// model of another, which TypeFor, going by a real model, is not meant for. The registry's end()
// becomes nullptr; the pointer returned belongs to the registry and must not be deleted.
const ProjectVector* FindFor(const char* id, int vectorType, int modelKind) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const ModelInfo info = projecttest::ModelInfoOfType(modelKind);
  const auto found =
      registry->Find(id, static_cast<ProjectVector::VectorTypeEnum>(vectorType), ProjectVector::Model, &info);
  return found == registry->end() ? nullptr : *found;
}

// Ten ids have a per-variable and a per-component type; "RMSEE", "RMSEcv"
// and "RMSEP" have an O2PLS twin beside their PLS and OPLS type.
TEST(ModelStatisticsSeriesTypesTest, SharedIdsAreToldApartByVectorTypeThenModelKind) {
  // These are the kinds a single model can have, as FindFor expects them. The masks further down
  // use the other constants, such as ModelTypeE::PLS and ModelTypeE::O2PLS, which are combined
  // with | and compared with GetModelType(). The two sets are not interchangeable.
  const int pca = ModelTypeE::PCA_X, pls = ModelTypeE::PLSModel, opls = ModelTypeE::OPLSModel,
            o2pls = ModelTypeE::O2PLSModel;
  struct Shared {
    const char* id;
    int kind;  // a model kind both types serve
    // 3 where the type's number picks an X term and 2 where it picks a Y term; the loop below ties
    // these values to IsXVector() and IsYVector().
    int perComponentNumberType;
  };
  for (const Shared& s : {Shared{"R2VX", pca, 3}, Shared{"R2VXcum", pls, 3}, Shared{"R2VXAdjcum", o2pls, 3},
                          Shared{"Q2VX", pca, 3}, Shared{"Q2VXcum", pca, 3}, Shared{"R2VY", pls, 2},
                          Shared{"R2VYcum", opls, 2}, Shared{"R2VYAdjcum", o2pls, 2}, Shared{"Q2VY", pls, 2},
                          Shared{"Q2VYcum", opls, 2}}) {
    SCOPED_TRACE(s.id);
    // Both look-ups use the same id and the same kind, so the vector type is all that separates
    // them. The last check of the loop, that the two masks are equal, confirms that the model kind
    // could not have told these pairs apart.
    const ProjectVector* perVariable = FindFor(s.id, kPerVariable, s.kind);
    const ProjectVector* perComponent = FindFor(s.id, kPerComponent, s.kind);
    ASSERT_NE(perVariable, nullptr);
    ASSERT_NE(perComponent, nullptr);
    EXPECT_EQ(perVariable->GetNumberType(), ProjectVector::NoNumber);
    EXPECT_EQ(perVariable->GetComponentType(), ProjectVector::Predictive);
    EXPECT_EQ(perComponent->GetNumberType(), s.perComponentNumberType);
    EXPECT_EQ(perComponent->IsXVector(), s.perComponentNumberType == 3);
    EXPECT_EQ(perComponent->IsYVector(), s.perComponentNumberType == 2);
    EXPECT_EQ(perComponent->GetModelType(), perVariable->GetModelType());
  }

  // The expected prototype by its model-type mask; 0 for end().
  struct Case {
    const char* id;
    int vt, kind, mask;
  };
  // The mask shows which of two prototypes with the same id and vector type was found. For
  // example, per-variable RMSEE looked up for an O2PLS model must report O2PLS alone, and for a
  // PLS model PLS | OPLS. Per-component RMSEcv is one type for all three kinds, so its O2PLS and
  // PLS rows expect the same mask.
  const std::vector<Case> cases = {
      {"RMSEE", kPerVariable, o2pls, ModelTypeE::O2PLS},
      {"RMSEE", kPerVariable, pls, ModelTypeE::PLS | ModelTypeE::OPLS},
      {"RMSEE", kPerVariable, opls, ModelTypeE::PLS | ModelTypeE::OPLS},
      {"RMSEE", kPerVariable, pca, 0},
      {"RMSEE", kPerComponent, pls, 0},
      {"RMSEcv", kPerVariable, o2pls, ModelTypeE::O2PLS},
      {"RMSEcv", kPerVariable, opls, ModelTypeE::PLS | ModelTypeE::OPLS},
      {"RMSEcv", kPerComponent, o2pls, ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS},
      {"RMSEcv", kPerComponent, pls, ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS},
      {"RMSEcv", kPerComponent, pca, 0},
      {"RMSEP", kPerVariable, o2pls, ModelTypeE::O2PLS},
      {"RMSEP", kPerVariable, pls, ModelTypeE::PLS | ModelTypeE::OPLS},
      {"RMSEP", kPerComponent, opls, ModelTypeE::PLS | ModelTypeE::OPLS},
      {"RMSEP", kPerComponent, o2pls, 0},
      {"Q2VX", kPerVariable, pls, 0},
      {"Q2VXcum", kPerComponent, o2pls, 0},
      {"R2Y", kPerComponent, pca, 0},
      {"R2X", kPerComponent, o2pls, ModelTypeE::PCA | ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS},
      {"SSX", kPerVariable, pca, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " vector type " + std::to_string(c.vt) + " kind " + std::to_string(c.kind));
    const ProjectVector* found = FindFor(c.id, c.vt, c.kind);
    // Handled before the ASSERT below, which would otherwise stop the test at the first row that
    // expects no type.
    if (c.mask == 0) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetModelType(), c.mask);
  }

  // Every prototype of the family needs a model: a look-up without one
  // finds none of them.
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  for (const StatisticRow& row : ModelStatisticsRows())
    EXPECT_EQ(registry->Find(row.id.c_str(), static_cast<ProjectVector::VectorTypeEnum>(row.vt),
                             ProjectVector::Model, nullptr),
              registry->end())
        << row.id;
}

// The fixture's PCA (3 components, 5 X terms), PLS (2), OPLS (3) and O2PLS
// (1 predictive + 1 X-side orthogonal) models of one small table.
class ModelStatisticsSeriesTextTest : public projecttest::ScoreDistanceSeriesFixture {
protected:
  // Finds a model among those the fixture holds. It returns a reference, so an unknown number
  // cannot be answered with null; it throws, and the test that asked fails with that exception.
  // The reference is good only while the fixture holds the model.
  const ProjectionModel& Held(int number) const {
    for (const ProjectionModel* model : held)
      if (model->GetModelNumber() == number) return *model;
    throw std::runtime_error("model not held");
  }

  // Positions count from 1, as the number field of a series text does: XTerm(pca, 2) is the term
  // that the text fields "0,2,0" select. Tests rely on this match when they compare a text with an
  // accessor call.
  const ColumnTerm& XTerm(int number, int position) const { return (*Held(number).GetXTerms())[position]; }
  // The Y terms are reached through the model's predictive side, whose pointer is dereferenced
  // unchecked, so this is for models with a Y block. The tests call it for the PLS, OPLS and O2PLS
  // models only.
  const ColumnTerm& YTerm(int number, int position) const {
    return (*Held(number).GetPredictiveModel()->GetYTerms())[position];
  }

  // The per-component accessors take a list of terms, while a series text names a single one, so
  // the term is wrapped in a list of its own. The caller owns the list and passes get() to the
  // accessor, so it has to keep the pointer until the call has been made.
  static std::unique_ptr<ColumnTerms> OneTerm(const ColumnTerm& term) {
    auto terms = std::make_unique<ColumnTerms>();
    terms->AppendTerm(term);
    return terms;
  }

  // The prototype the series tables use for the id on the model.
  const ProjectVector* TypeFor(const char* id, int vectorType, int model) const {
    // Unlike FindFor this starts from a model of the project, so a type comes back only if it is
    // the one offered for that very model. The null check is left to each caller.
    return projecttest::SeriesTypeFor(*project, id, vectorType, model);
  }

  // The second member is the mask bit of the kind, not the kind value FindFor takes, because the
  // caller tests it against StatisticRow::mt with &.
  std::vector<std::pair<int, int>> ModelsAndKinds() const {
    return {{pcaNumber, ModelTypeE::PCA}, {plsNumber, ModelTypeE::PLS}, {oplsNumber, ModelTypeE::OPLS},
            {o2plsNumber, ModelTypeE::O2PLS}};
  }
};

// Each type on each fixture model its mask admits, at its first component
// (at least 1) and the first term: one row, and columns equal to the
// table's (SeriesFromText checks them item by item).
TEST_F(ModelStatisticsSeriesTextTest, EveryTypeOnEveryModelKindItServesHasColumnsEqualToItsValues) {
  const auto rows = ModelStatisticsRows();
  // Asserted before the loop, since with an unreadable or shortened catalogue the loop would have
  // little or nothing to check. A type added to the family has to raise this number.
  ASSERT_EQ(rows.size(), 51u);
  int served = 0;
  for (const StatisticRow& row : rows)
    for (const auto& [model, kind] : ModelsAndKinds()) {
      // A row with the mask PLS | OPLS, for instance, runs on two of the four models and is
      // skipped for the PCA and O2PLS ones.
      if ((row.mt & kind) == 0) continue;
      SCOPED_TRACE(row.id + " vector type " + std::to_string(row.vt) + " model " + std::to_string(model));
      const ProjectVector* type = TypeFor(row.id.c_str(), row.vt, model);
      ASSERT_NE(type, nullptr);
      // Ids such as RMSEE have two per-variable types, so finding some type is not enough. The
      // equal mask shows that the look-up reached the prototype this catalogue row describes and
      // not its twin.
      ASSERT_EQ(type->GetModelType(), row.mt);
      // One text suits each shape: a per-variable type reads the component, a per-component type
      // reads the number 1, which exists in each model it serves, and a summary reads neither. A
      // first component of 0 is raised to 1, so S2VX is asked for "1,1,0" here; its component 0 is
      // covered by the accessor comparison.
      const std::string text = Text(model, std::to_string(std::max(row.first, 1)) + ",1,0");
      // Declared outside the lambda because RaisedText returns only the error's text. If the call
      // raises, the table stays null: the expectation below then prints the error, and the
      // assertion after it ends the test before the table is used.
      std::unique_ptr<ProjectData> table;
      EXPECT_EQ(projecttest::RaisedText([&] { table = projecttest::SeriesFromText(*project, *type, text); }),
                "(no error)");
      ASSERT_NE(table, nullptr);
      EXPECT_EQ(table->SizeRows(), 1);
      EXPECT_GT(table->SizeColumns(), 0);
      ++served;
    }
  // Every (type, model kind) pair of the masks, none skipped.
  EXPECT_EQ(served, 155);
}

// A text's table as the series tables find the type for its model equals the
// accessor call the catalogue names, rows, labels, columns and values.
using StatisticCase = projecttest::TypedSeriesTextCase;

TEST_F(ModelStatisticsSeriesTextTest, EachShapeOnEachModelKindEqualsItsAccessor) {
  const int pca = pcaNumber, pls = plsNumber, opls = oplsNumber, o2 = o2plsNumber;
  // The accessors take the components by pointer, so the lists need names and must live until the
  // cases have run at the end of the test. The same holds for the one-term lists below, as the
  // lambdas capture all of them by reference.
  const List zero{0}, one{1}, two{2}, three{3};
  const auto pcaX2 = OneTerm(XTerm(pca, 2)), oplsX4 = OneTerm(XTerm(opls, 4)), pcaX1 = OneTerm(XTerm(pca, 1));
  const auto plsY = OneTerm(YTerm(pls, 1)), oplsY = OneTerm(YTerm(opls, 1)), o2Y = OneTerm(YTerm(o2, 1));
  const std::unique_ptr<ModelInfo> o2Info(project->GetModelInfo(o2));
  ASSERT_NE(o2Info, nullptr);
  // The expected calls of the three O2PLS twins use the size read from the model. On this fixture
  // it is 1, the same as the component in their texts, so these cases cannot tell the two apart;
  // O2PLSErrorsAreAtTheModelsSizeWhateverTheComponent varies the component for that.
  const List o2Size{o2Info->SizeComponents()};
  // One case for each type of the family: 21 per variable (three of them the O2PLS twins at the
  // end), 12 per component and 18 summaries, 51 in all. The fields after the source are component,
  // number and round. Per-component texts mostly leave the component at 0, which is below the
  // first component of most types but is not read by this shape.
  const std::vector<StatisticCase> cases = {
      // Per variable: the text's component.
      {"R2VX", kPerVariable, pls, Text(pls, "2,0,0"), [&](GetProjectData& a) { return a.GetR2VX(pls, &two); }},
      {"R2VXcum", kPerVariable, pca, Text(pca, "3,0,0"), [&](GetProjectData& a) { return a.GetR2VXCum(pca, &three); }},
      {"R2VXAdj", kPerVariable, o2, Text(o2, "1,0,0"), [&](GetProjectData& a) { return a.GetR2VXAdj(o2, &one); }},
      {"R2VXAdjcum", kPerVariable, opls, Text(opls, "2,0,0"),
       [&](GetProjectData& a) { return a.GetR2VXAdjCum(opls, &two); }},
      {"S2VX", kPerVariable, pca, Text(pca, "0,0,0"), [&](GetProjectData& a) { return a.GetS2VX(pca, &zero); }},
      {"MPowX", kPerVariable, opls, Text(opls, "3,0,0"), [&](GetProjectData& a) { return a.GetMPowX(opls, &three); }},
      {"Q2VX", kPerVariable, pca, Text(pca, "1,0,0"), [&](GetProjectData& a) { return a.GetQ2VX(pca, &one); }},
      {"Q2VXcum", kPerVariable, pca, Text(pca, "2,0,0"), [&](GetProjectData& a) { return a.GetQ2VXCum(pca, &two); }},
      {"Q2VY", kPerVariable, opls, Text(opls, "2,0,0"), [&](GetProjectData& a) { return a.GetQ2VY(opls, &two); }},
      {"Q2VYcum", kPerVariable, pls, Text(pls, "2,0,0"), [&](GetProjectData& a) { return a.GetQ2VYCum(pls, &two); }},
      {"R2VY", kPerVariable, o2, Text(o2, "1,0,0"), [&](GetProjectData& a) { return a.GetR2VY(o2, &one); }},
      {"R2VYcum", kPerVariable, opls, Text(opls, "3,0,0"),
       [&](GetProjectData& a) { return a.GetR2VYCum(opls, &three); }},
      {"R2VYAdj", kPerVariable, pls, Text(pls, "1,0,0"), [&](GetProjectData& a) { return a.GetR2VYAdj(pls, &one); }},
      {"R2VYAdjcum", kPerVariable, o2, Text(o2, "1,0,0"),
       [&](GetProjectData& a) { return a.GetR2VYAdjCum(o2, &one); }},
      {"S2VY", kPerVariable, pls, Text(pls, "0,0,0"), [&](GetProjectData& a) { return a.GetS2VY(pls, &zero); }},
      {"RMSEE", kPerVariable, pls, Text(pls, "1,0,0"), [&](GetProjectData& a) { return a.GetRMSEE(pls, &one); }},
      {"RMSEcv", kPerVariable, opls, Text(opls, "2,0,0"), [&](GetProjectData& a) { return a.GetRMSEcv(opls, &two); }},
      {"RMSEP", kPerVariable, pls, Text(pls, "2,0,0"), [&](GetProjectData& a) { return a.GetRMSEP(pls, &two); }},
      // Per component: the term at the text's number.
      {"R2VX", kPerComponent, pca, Text(pca, "0,2,0"),
       [&](GetProjectData& a) { return a.GetR2VXPerComponent(pca, pcaX2.get()); }},
      {"R2VXcum", kPerComponent, pca, Text(pca, "0,1,0"),
       [&](GetProjectData& a) { return a.GetR2VXCumPerComponent(pca, pcaX1.get()); }},
      {"R2VXAdjcum", kPerComponent, opls, Text(opls, "0,4,0"),
       [&](GetProjectData& a) { return a.GetR2VXAdjCumPerComponent(opls, oplsX4.get()); }},
      {"Q2VX", kPerComponent, pca, Text(pca, "0,2,0"),
       [&](GetProjectData& a) { return a.GetQ2VXPerComponent(pca, pcaX2.get()); }},
      {"Q2VXcum", kPerComponent, pca, Text(pca, "0,1,0"),
       [&](GetProjectData& a) { return a.GetQ2VXCumPerComponent(pca, pcaX1.get()); }},
      {"R2VY", kPerComponent, pls, Text(pls, "0,1,0"),
       [&](GetProjectData& a) { return a.GetR2VYPerComponent(pls, plsY.get()); }},
      {"R2VYcum", kPerComponent, o2, Text(o2, "0,1,0"),
       [&](GetProjectData& a) { return a.GetR2VYCumPerComponent(o2, o2Y.get()); }},
      {"R2VYAdjcum", kPerComponent, opls, Text(opls, "2,1,0"),
       [&](GetProjectData& a) { return a.GetR2VYAdjCumPerComponent(opls, oplsY.get()); }},
      {"Q2VY", kPerComponent, opls, Text(opls, "0,1,0"),
       [&](GetProjectData& a) { return a.GetQ2VYPerComponent(opls, oplsY.get()); }},
      {"Q2VYcum", kPerComponent, pls, Text(pls, "0,1,0"),
       [&](GetProjectData& a) { return a.GetQ2VYCumPerComponent(pls, plsY.get()); }},
      {"RMSEcv", kPerComponent, o2, Text(o2, "0,1,0"),
       [&](GetProjectData& a) { return a.GetRMSEcvPerComponent(o2, o2Y.get()); }},
      {"RMSEP", kPerComponent, opls, Text(opls, "0,1,0"),
       [&](GetProjectData& a) { return a.GetRMSEPPerComponent(opls, oplsY.get()); }},
      // Summaries.
      {"R2X", kPerComponent, pca, Text(pca, "0,0,0"), [&](GetProjectData& a) { return a.GetR2X(pca); }},
      {"R2Xcum", kPerComponent, o2, Text(o2, "0,0,0"), [&](GetProjectData& a) { return a.GetR2XCum(o2); }},
      {"R2XAdj", kPerComponent, pls, Text(pls, "0,0,0"), [&](GetProjectData& a) { return a.GetR2XAdj(pls); }},
      {"R2XAdjcum", kPerComponent, opls, Text(opls, "0,0,0"),
       [&](GetProjectData& a) { return a.GetR2XAdjCum(opls); }},
      {"R2Y", kPerComponent, opls, Text(opls, "0,0,0"), [&](GetProjectData& a) { return a.GetR2Y(opls); }},
      {"R2Ycum", kPerComponent, pls, Text(pls, "0,0,0"), [&](GetProjectData& a) { return a.GetR2YCum(pls); }},
      {"R2YAdj", kPerComponent, o2, Text(o2, "0,0,0"), [&](GetProjectData& a) { return a.GetR2YAdj(o2); }},
      {"R2YAdjcum", kPerComponent, pls, Text(pls, "0,0,0"), [&](GetProjectData& a) { return a.GetR2YAdjCum(pls); }},
      {"Q2", kPerComponent, opls, Text(opls, "0,0,0"), [&](GetProjectData& a) { return a.GetQ2(opls); }},
      {"Q2cum", kPerComponent, pca, Text(pca, "0,0,0"), [&](GetProjectData& a) { return a.GetQ2Cum(pca); }},
      {"S2X", kPerComponent, pls, Text(pls, "0,0,0"), [&](GetProjectData& a) { return a.GetS2X(pls); }},
      {"S2Y", kPerComponent, opls, Text(opls, "0,0,0"), [&](GetProjectData& a) { return a.GetS2Y(opls); }},
      {"SSX", kPerComponent, o2, Text(o2, "0,0,0"), [&](GetProjectData& a) { return a.GetSSX(o2); }},
      {"SSY", kPerComponent, pls, Text(pls, "0,0,0"), [&](GetProjectData& a) { return a.GetSSY(pls); }},
      {"SDt", kPerComponent, pca, Text(pca, "0,0,0"), [&](GetProjectData& a) { return a.GetSDT(pca); }},
      {"SDu", kPerComponent, o2, Text(o2, "0,0,0"), [&](GetProjectData& a) { return a.GetSDU(o2); }},
      {"Eig", kPerComponent, pca, Text(pca, "0,0,0"), [&](GetProjectData& a) { return a.GetEigenValues(pca); }},
      {"Iter", kPerComponent, opls, Text(opls, "0,0,0"), [&](GetProjectData& a) { return a.GetIterations(opls); }},
      // The O2PLS twins: at the model's size.
      {"RMSEE", kPerVariable, o2, Text(o2, "1,0,0"), [&](GetProjectData& a) { return a.GetRMSEE(o2, &o2Size); }},
      {"RMSEcv", kPerVariable, o2, Text(o2, "1,0,0"), [&](GetProjectData& a) { return a.GetRMSEcv(o2, &o2Size); }},
      {"RMSEP", kPerVariable, o2, Text(o2, "1,0,0"), [&](GetProjectData& a) { return a.GetRMSEP(o2, &o2Size); }},
  };
  projecttest::ExpectTypedSeriesTextsAsAccessors(*project, cases);
}

TEST_F(ModelStatisticsSeriesTextTest, LabelsNameTheModelTheComponentOrTheTermAndTheColumnsTheirItems) {
  const int pca = pcaNumber, pls = plsNumber;
  const std::string P = "M" + std::to_string(pca), L = "M" + std::to_string(pls);
  struct Case {
    const char* id;
    int vt, model;
    std::string text, label;
    int columns;
  };
  // The expected labels are built from the names the project gives the terms, so they follow the
  // fixture's variables instead of repeating them.
  const std::string x2 = XTerm(pca, 2).GetName(project->GetVariables(), 1);
  const std::string y1 = YTerm(pls, 1).GetName(project->GetVariables(), 1);
  const int xTerms = Held(pca).GetXTerms()->Size();
  // The mark "(cum)" comes after the component or the term, so R2VYcum at component 1 reads
  // "R2VY[1](cum)". Per-variable tables have one column per term. R2X(cum) and SDt have one per
  // component, 3 for the PCA model, while SSX and S2Y begin before the first component and have
  // one more: 4 for the PCA model and 3 for the PLS model with its two components.
  for (const Case& c : {Case{"R2VX", kPerVariable, pca, Text(pca, "2,0,0"), P + ".R2VX[2]", xTerms},
                        Case{"S2VX", kPerVariable, pca, Text(pca, "0,0,0"), P + ".S2VX[0]", xTerms},
                        Case{"R2VYcum", kPerVariable, pls, Text(pls, "1,0,0"), L + ".R2VY[1](cum)", 1},
                        Case{"R2VX", kPerComponent, pca, Text(pca, "0,2,0"), P + ".R2VX(" + x2 + ")", 3},
                        Case{"R2VYcum", kPerComponent, pls, Text(pls, "0,1,0"), L + ".R2VY(" + y1 + ")(cum)", 2},
                        Case{"R2Xcum", kPerComponent, pca, Text(pca, "0,0,0"), P + ".R2X(cum)", 3},
                        Case{"SDt", kPerComponent, pca, Text(pca, "0,0,0"), P + ".SDt", 3},
                        Case{"SSX", kPerComponent, pca, Text(pca, "0,0,0"), P + ".SSX", 4},
                        Case{"S2Y", kPerComponent, pls, Text(pls, "0,0,0"), L + ".S2Y", 3}}) {
    SCOPED_TRACE(std::string(c.id) + " " + c.text);
    const ProjectVector* type = TypeFor(c.id, c.vt, c.model);
    ASSERT_NE(type, nullptr);
    const auto table = projecttest::SeriesFromText(*project, *type, c.text);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(projecttest::TableRowLabels(*table), std::vector<std::string>{c.label});
    EXPECT_EQ(table->SizeColumns(), c.columns);
  }
}

// The summaries read nothing but the source; the per-variable types read
// only the component, the per-component types only the number.
TEST_F(ModelStatisticsSeriesTextTest, FieldsAShapeDoesNotUseChangeNothing) {
  struct Case {
    const char* id;
    int vt, model;
    std::string plain, other;
  };
  const int pca = pcaNumber, pls = plsNumber, opls = oplsNumber;
  // The second text changes only fields the shape does not read, often to values that would be out
  // of range if they were read. "3,7,2" has a number past the PCA model's five X terms, "9,0,9" a
  // component past the OPLS model's three, and Eig gets two extra fields at the end. Where a shape
  // does read a field, both texts agree on it, as in "2,0,0" and "2,4,3" for per-variable R2VX.
  for (const Case& c : {Case{"R2X", kPerComponent, pca, Text(pca, "0,0,0"), Text(pca, "3,7,2")},
                        Case{"Q2cum", kPerComponent, pls, Text(pls, "0,0,0"), Text(pls, "-1,-1,-1")},
                        Case{"Eig", kPerComponent, opls, Text(opls, "0,0,0"), Text(opls, "2,1,1,1,1")},
                        Case{"SSY", kPerComponent, opls, Text(opls, "0,0,0"), Text(opls, "9,0,9")},
                        Case{"R2VX", kPerVariable, pca, Text(pca, "2,0,0"), Text(pca, "2,4,3")},
                        Case{"RMSEE", kPerVariable, pls, Text(pls, "1,0,0"), Text(pls, "1,-1,1")},
                        Case{"R2VX", kPerComponent, pca, Text(pca, "0,3,0"), Text(pca, "2,3,5")},
                        Case{"R2VYAdjcum", kPerComponent, opls, Text(opls, "0,1,0"), Text(opls, "3,1,0")}}) {
    SCOPED_TRACE(std::string(c.id) + " " + c.other);
    const ProjectVector* type = TypeFor(c.id, c.vt, c.model);
    ASSERT_NE(type, nullptr);
    const auto plain = projecttest::SeriesFromText(*project, *type, c.plain);
    const auto other = projecttest::SeriesFromText(*project, *type, c.other);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(other, nullptr);
    projecttest::ExpectSameSeriesTable(*other, *plain);
  }
}

// The O2PLS twins compute at the model's number of predictive components,
// whatever component the text carries, below the first one included.
TEST_F(ModelStatisticsSeriesTextTest, O2PLSErrorsAreAtTheModelsSizeWhateverTheComponent) {
  const int o2 = o2plsNumber;
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(o2));
  ASSERT_NE(info, nullptr);
  // The list below and the "[1]" in the expected label both depend on this size. It counts the
  // predictive component only; the model's X-side orthogonal one is not included.
  ASSERT_EQ(info->SizeComponents(), 1);
  const List size{1};
  struct Twin {
    const char* id;
    std::function<GetProjectData::Table(GetProjectData&)> expected;
  };
  const std::vector<Twin> twins = {{"RMSEE", [&](GetProjectData& a) { return a.GetRMSEE(o2, &size); }},
                                   {"RMSEcv", [&](GetProjectData& a) { return a.GetRMSEcv(o2, &size); }},
                                   {"RMSEP", [&](GetProjectData& a) { return a.GetRMSEP(o2, &size); }}};
  for (const Twin& twin : twins) {
    GetProjectData access(project.Get(), nullptr);
    const auto expected = twin.expected(access);
    ASSERT_NE(expected, nullptr);
    const std::string label = projecttest::TableRowLabels(*expected)[0];
    // rfind with position 0 can match only at the start, so it returns 0 when the label begins
    // with this prefix and npos otherwise. What may follow the bracket is left open.
    EXPECT_EQ(label.rfind("M" + std::to_string(o2) + "." + twin.id + "[1]", 0), 0u) << label;
    // 1 is the model's size, 4 lies beyond it, and 0 and -2 lie below the first component. For the
    // PLS type of the same id, component 0 gives the empty pointer, so these values also show that
    // the O2PLS twin was used and that it does not apply that limit.
    for (const char* component : {"0", "1", "4", "-2"}) {
      SCOPED_TRACE(std::string(twin.id) + " " + component);
      const ProjectVector* type = TypeFor(twin.id, kPerVariable, o2);
      ASSERT_NE(type, nullptr);
      ASSERT_EQ(type->GetModelType(), ModelTypeE::O2PLS);
      const auto table = projecttest::SeriesFromText(*project, *type, Text(o2, std::string(component) + ",0,0"));
      ASSERT_NE(table, nullptr);
      projecttest::ExpectSameSeriesTable(*table, *expected);
    }
  }
}

TEST_F(ModelStatisticsSeriesTextTest, TextsThatNameNoSeriesGiveTheEmptyPointer) {
  const int pca = pcaNumber, pls = plsNumber, opls = oplsNumber, o2 = o2plsNumber;
  // Term numbers run from 1 to the size, so size + 1 is the first number past the end: 6 for the
  // PCA model with its five X terms.
  const std::string pastPCA = std::to_string(Held(pca).GetXTerms()->Size() + 1);
  const std::string pastOPLS = std::to_string(Held(opls).GetXTerms()->Size() + 1);
  struct Case {
    const char* id;
    int vt, model;
    std::string text;
  };
  // The lower limit depends on the type: R2VX starts at component 1, so 0 already names nothing,
  // while S2VX and S2VY start at 0 and need -1. The models have a single response, which makes 2
  // the first Y number out of range.
  const std::vector<Case> cases = {
      // Components below the first component.
      {"R2VX", kPerVariable, pca, Text(pca, "0,0,0")},
      {"R2VX", kPerVariable, pca, Text(pca, "-1,0,0")},
      {"S2VX", kPerVariable, pca, Text(pca, "-1,0,0")},
      {"S2VY", kPerVariable, pls, Text(pls, "-1,0,0")},
      {"RMSEE", kPerVariable, pls, Text(pls, "0,0,0")},
      {"Q2VY", kPerVariable, opls, Text(opls, "0,0,0")},
      // Terms outside the model's: 0, past the end, and "-1".
      {"R2VX", kPerComponent, pca, Text(pca, "0,0,0")},
      {"R2VX", kPerComponent, pca, Text(pca, "0," + pastPCA + ",0")},
      {"Q2VX", kPerComponent, pca, Text(pca, "0,-1,0")},
      {"R2VXcum", kPerComponent, opls, Text(opls, "0," + pastOPLS + ",0")},
      {"R2VY", kPerComponent, pls, Text(pls, "0,0,0")},
      {"R2VY", kPerComponent, pls, Text(pls, "0,2,0")},
      {"Q2VY", kPerComponent, o2, Text(o2, "0,-1,0")},
      {"RMSEcv", kPerComponent, opls, Text(opls, "0,2,0")},
      {"RMSEP", kPerComponent, pls, Text(pls, "0,0,0")},
      {"R2VYAdjcum", kPerComponent, pls, Text(pls, "1,3,0")},
      {"R2VYcum", kPerComponent, pls, Text(pls, "0,2,0")},
      {"Q2VYcum", kPerComponent, opls, Text(opls, "0,-1,0")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.text);
    const ProjectVector* type = TypeFor(c.id, c.vt, c.model);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->CreateVectorRaw(*project, c.text.c_str()), nullptr);
  }

  // The cumulative Y statistics per component of a model without Y: no
  // series, no error; the plain one refuses the model by name.
  const ProjectVector* r2VYcum = FindFor("R2VYcum", kPerComponent, ModelTypeE::PLSModel);
  // Looked up by kind with FindFor, since these types are then handed the PCA model, for which the
  // look-up of the series tables would not offer a type of Y statistics.
  const ProjectVector* q2VYcum = FindFor("Q2VYcum", kPerComponent, ModelTypeE::PLSModel);
  const ProjectVector* r2VY = FindFor("R2VY", kPerComponent, ModelTypeE::PLSModel);
  ASSERT_NE(r2VYcum, nullptr);
  ASSERT_NE(q2VYcum, nullptr);
  ASSERT_NE(r2VY, nullptr);
  // Number 1 would be in range for a model with a response, so what decides the outcome here is
  // that the PCA model has no Y block and not the number.
  const std::string text = Text(pca, "0,1,0");
  // Two things are checked at once. The inner expectation sees the empty pointer; if the call
  // raised instead, that expectation would be skipped and the outer one would show the error's
  // text.
  EXPECT_EQ(projecttest::RaisedText([&] { EXPECT_EQ(r2VYcum->CreateVectorRaw(*project, text.c_str()), nullptr); }),
            "(no error)");
  EXPECT_EQ(projecttest::RaisedText([&] { EXPECT_EQ(q2VYcum->CreateVectorRaw(*project, text.c_str()), nullptr); }),
            "(no error)");
  EXPECT_EQ(projecttest::RaisedText([&] { r2VY->CreateVectorRaw(*project, text.c_str()); }),
            "Model " + std::to_string(pca) + " is not a predictive model");
}

// A source that names no model: the per-variable types, the O2PLS twins and
// the per-component "RMSEP" have no series; the others pass -1 on and fail
// in the model look-up as the accessors do for it, the Y-side per-component
// types in the look-up of the model's Y term.
TEST_F(ModelStatisticsSeriesTextTest, ASourceThatNamesNoModel) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  int perVariable = 0;
  // Walks the registry itself so that both prototypes of a shared id are visited. A look-up by id
  // and model kind would give one of the twins at a time.
  for (auto it = registry->begin(); it != registry->end(); ++it) {
    const ProjectVector& type = **it;
    if (type.GetType() != kPerVariable) continue;
    bool ours = false;
    // Other families have types of the same vector type, such as the loadings p and w, so the
    // type's name has to appear among this family's catalogue rows. The literal 2 is the
    // per-variable vector type as the catalogue file writes it.
    for (const StatisticRow& row : ModelStatisticsRows()) ours = ours || (row.id == type.GetName() && row.vt == 2);
    if (!ours) continue;
    ++perVariable;
    // The component in these texts is 1, or the text is empty, so the source is what fails to name
    // a model. "M9" has a number the project has no model for, "M" has no number, "M01" has a
    // leading zero, and "PS" and "BM1" do not have the form of an M followed by a number.
    for (const char* text : {"M9,1,1,0", "M,1,1,0", "", "PS,1,1,0", "M01,1,0,0", "BM1,1,0,0"}) {
      SCOPED_TRACE(std::string(type.GetName()) + " " + text);
      EXPECT_EQ(projecttest::RaisedText([&] { EXPECT_EQ(type.CreateVectorRaw(*project, text), nullptr); }),
                "(no error)");
    }
  }
  // 18 ids plus the O2PLS twins of RMSEE, RMSEcv and RMSEP. Without this count the loop would also
  // pass if the filter above matched nothing.
  EXPECT_EQ(perVariable, 21);
  const ProjectVector* rmsep = FindFor("RMSEP", kPerComponent, ModelTypeE::PLSModel);
  ASSERT_NE(rmsep, nullptr);
  EXPECT_EQ(rmsep->CreateVectorRaw(*project, "M9,0,1,0"), nullptr);

  // The text is taken from an accessor call for model -1 and then pinned to its wording, so the
  // cases below test both that the types pass -1 on and what the caller gets to read.
  const std::string missing = projecttest::RaisedText([&] {
    GetProjectData access(project.Get(), nullptr);
    access.GetR2X(-1);
  });
  EXPECT_EQ(missing, "Model -1 does not exist.");
  struct Case {
    const char* id;
    int vt, kind;
    std::string raised;
  };
  // With "M9,0,1,0" the number 1 is valid in itself. R2VYcum and R2VY differ although both need a
  // Y term: the cumulative type fails on the missing model, the plain one in the look-up of the Y
  // term, which reports a model that is not predictive.
  for (const Case& c : {Case{"R2X", kPerComponent, ModelTypeE::PCA_X, missing},
                        Case{"SSY", kPerComponent, ModelTypeE::PLSModel, missing},
                        Case{"Iter", kPerComponent, ModelTypeE::O2PLSModel, missing},
                        Case{"R2VX", kPerComponent, ModelTypeE::PCA_X, missing},
                        Case{"Q2VXcum", kPerComponent, ModelTypeE::PCA_X, missing},
                        Case{"R2VYcum", kPerComponent, ModelTypeE::PLSModel, missing},
                        Case{"R2VY", kPerComponent, ModelTypeE::PLSModel, "Model -1 is not a predictive model"},
                        Case{"RMSEcv", kPerComponent, ModelTypeE::O2PLSModel, "Model -1 is not a predictive model"}}) {
    SCOPED_TRACE(c.id);
    const ProjectVector* type = FindFor(c.id, c.vt, c.kind);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(projecttest::RaisedText([&] { type->CreateVectorRaw(*project, "M9,0,1,0"); }), c.raised);
  }
}

// A model the registry would not offer, handed to a type directly: the
// accessor's refusal reaches the caller unchanged.
TEST_F(ModelStatisticsSeriesTextTest, ErrorsOfTheAccessorsPassThroughUnchanged) {
  const int pca = pcaNumber, pls = plsNumber, o2 = o2plsNumber;
  const List one{1};
  struct Case {
    const char* id;
    // The kind is used only to find the type in the registry; the model is the one its text names.
    // They disagree on purpose in each case.
    int vt, kind, model;
    std::string text;
    std::function<void(GetProjectData&)> direct;
    bool columns;  // CreateColumnIDsRaw rather than CreateVectorRaw
  };
  // The terms exist in the models they are used with and match the number 1 in the texts, so a
  // case cannot end early with the empty pointer for an unknown term; it gets as far as the
  // accessor.
  const auto plsX1 = OneTerm(XTerm(pls, 1));
  const auto o2Y = OneTerm(YTerm(o2, 1));
  const std::vector<Case> cases = {
      {"Q2VX", kPerVariable, ModelTypeE::PCA_X, pls, Text(pls, "1,0,0"),
       [&](GetProjectData& a) { a.GetQ2VX(pls, &one); }, false},
      {"Q2VX", kPerComponent, ModelTypeE::PCA_X, pls, Text(pls, "0,1,0"),
       [&](GetProjectData& a) { a.GetQ2VXPerComponent(pls, plsX1.get()); }, false},
      {"R2Y", kPerComponent, ModelTypeE::PLSModel, pca, Text(pca, "0,0,0"), [&](GetProjectData& a) { a.GetR2Y(pca); },
       false},
      {"RMSEE", kPerVariable, ModelTypeE::PLSModel, pca, Text(pca, "1,0,0"),
       [&](GetProjectData& a) { a.GetRMSEE(pca, &one); }, false},
      {"RMSEP", kPerComponent, ModelTypeE::PLSModel, o2, Text(o2, "0,1,0"),
       [&](GetProjectData& a) { a.GetRMSEPPerComponent(o2, o2Y.get()); }, false},
      {"R2VY", kPerVariable, ModelTypeE::PLSModel, pca, Text(pca, "1,0,0"),
       [&](GetProjectData& a) { a.GetR2VYColumnIDs(pca); }, true},
      {"RMSEP", kPerComponent, ModelTypeE::PLSModel, o2, Text(o2, "0,1,0"),
       [&](GetProjectData& a) { a.GetRMSEPPerComponentColumnIDs(o2); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.text);
    const ProjectVector* type = FindFor(c.id, c.vt, c.kind);
    ASSERT_NE(type, nullptr);
    const std::string expected = projecttest::RaisedText([&] {
      GetProjectData access(project.Get(), nullptr);
      c.direct(access);
    });
    // If the accessor stopped refusing the model, both sides of the comparison below would read
    // "(no error)" and the case would pass without testing anything.
    EXPECT_NE(expected, "(no error)");
    EXPECT_EQ(projecttest::RaisedText([&] {
                if (c.columns)
                  type->CreateColumnIDsRaw(*project, c.text.c_str());
                else
                  type->CreateVectorRaw(*project, c.text.c_str());
              }),
              expected);
  }
}

// The series leave no model loaded behind them, on success and on failure.
TEST_F(ModelStatisticsSeriesTextTest, ModelsAreReleasedOnEveryPath) {
  const int pca = pcaNumber, pls = plsNumber;
  // Taken before the first call and compared after each case, so a model left loaded shows up
  // under the trace of the case that left it.
  const int pcaUses = UsesOf(pca), plsUses = UsesOf(pls);
  struct Case {
    const char* id;
    int vt, kind, model;
    std::string text;
  };
  // The cases cover the three ways out. A table comes from R2VX with number 2, R2VYcum on the PLS
  // model and SSX; the empty pointer from number 9, past the five X terms, and from R2VYcum on the
  // PCA model; an error from R2VY on the PCA model and Q2VX on the PLS model.
  for (const Case& c : {Case{"R2VX", kPerComponent, ModelTypeE::PCA_X, pca, Text(pca, "0,2,0")},
                        Case{"R2VX", kPerComponent, ModelTypeE::PCA_X, pca, Text(pca, "0,9,0")},
                        Case{"R2VYcum", kPerComponent, ModelTypeE::PLSModel, pca, Text(pca, "0,1,0")},
                        Case{"R2VYcum", kPerComponent, ModelTypeE::PLSModel, pls, Text(pls, "0,1,0")},
                        Case{"R2VY", kPerComponent, ModelTypeE::PLSModel, pca, Text(pca, "0,1,0")},
                        Case{"Q2VX", kPerComponent, ModelTypeE::PCA_X, pls, Text(pls, "0,1,0")},
                        Case{"SSX", kPerComponent, ModelTypeE::PCA_X, pca, Text(pca, "0,0,0")}}) {
    SCOPED_TRACE(std::string(c.id) + " " + c.text);
    const ProjectVector* type = FindFor(c.id, c.vt, c.kind);
    ASSERT_NE(type, nullptr);
    // RaisedText is used here to catch whatever is raised, so its result is ignored and the counts
    // can be read afterwards. The table is dropped inside the lambda, before the counts are
    // compared.
    projecttest::RaisedText([&] { type->CreateVectorRaw(*project, c.text.c_str()); });
    EXPECT_EQ(UsesOf(pca), pcaUses);
    EXPECT_EQ(UsesOf(pls), plsUses);
  }
}

// ------------------------------------------------------------------ public data

// USArrests (public R data): PLS of Murder on the others (2 components) as
// model 1, OPLS of one predictive and one orthogonal component as model 2,
// O2PLS of one predictive and one X-side orthogonal component as model 3 and
// PCA of all four columns (3 components) as model 4, saved and read back;
// reference/modelstatistics_usarrests.py computed the statistics.
class ArrestsStatisticsTest : public projecttest::ScoreDistanceSeriesFixture {
protected:
  // Does not call the base class's SetUp: the project is built from the public table alone, and
  // the tests address its models through the constants kPLS to kPCA instead of the base fixture's
  // model numbers.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CreateProjectOnDisk("oz-statistics-arrests", "Arrests.otp"));
    // Kept as a named local because ids and values below are references into it and are used for
    // three models.
    const projecttest::LabelledRows rows =
        projecttest::RowsOfTable(projecttest::ReferenceMatrices().at("USARRESTS"), "State");
    const auto& ids = rows.ids;
    const auto& values = rows.values;
    // Variables are the project's, by name: the response of the predictive
    // models is another variable than the PCA model's first column. Their
    // dataset comes first: the errors read the response from the primary one.
    const std::vector<const char*> columns = {"Murders", "Assaults", "Urban", "Rapes"};
    // The project numbers its models in the order they are added, and the tests write those
    // numbers into their texts ("M1" to "M4"). The assertions stop the setup if the order or the
    // numbering changes.
    ASSERT_EQ(AddTableModel("Murder", ModelTypeE::PLSModel, columns, ids, values, true), kPLS);
    Fit(kPLS, 2);
    ASSERT_EQ(AddTableModel("Orthogonal", ModelTypeE::OPLSModel, columns, ids, values, true), kOPLS);
    Fit(kOPLS, 2);
    ASSERT_EQ(AddTableModel("Both", ModelTypeE::O2PLSModel, columns, ids, values, true), kO2PLS);
    // The O2PLS model is fitted through its own Fit, which takes the numbers of components of each
    // sort; the fixture's Fit takes a single number. The model is put among the held ones before
    // the cast is checked, so it is recorded there even if that assertion ends the setup.
    ProjectionModel* model = project->GetModel(kO2PLS);
    ASSERT_NE(model, nullptr);
    held.push_back(model);
    auto* o2pls = dynamic_cast<NCO2PLSModel*>(model);
    ASSERT_NE(o2pls, nullptr);
    o2pls->Fit(nullptr, 1, 1, 0);
    // The fit above was made on the model object and not through the fixture, so the project is
    // told here that the number of components has changed.
    project->ComponentsChanged(kO2PLS);
    ASSERT_EQ(AddArrestsPCA(), kPCA);
    Fit(kPCA, 3);
    // All four models must be added and fitted before this point, as the tests are to read
    // statistics that went through the saved project. If reopening fails, the setup ends here and
    // the reference stays empty.
    ASSERT_NO_FATAL_FAILURE(Reopen());
    reference = projecttest::ReadReferenceMatrices(projecttest::TestDataFile("modelstatistics_usarrests.txt"));
  }

  // The one row of the text's table, labelled as given.
  std::vector<float> Row(const char* id, int vectorType, int model, const std::string& text, const std::string& label) {
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, id, vectorType, model);
    // Row returns a value, so the ASSERT macros, which need a void function, cannot be used. It
    // records the failure and returns an empty row; callers check the size or emptiness before
    // they index into it.
    EXPECT_NE(type, nullptr) << id;
    if (type == nullptr) return {};
    const auto table = projecttest::SeriesFromText(*project, *type, text);
    EXPECT_NE(table, nullptr) << id << " " << text;
    if (!table) return {};
    EXPECT_EQ(projecttest::TableRowLabels(*table), std::vector<std::string>{label});
    std::vector<float> row;
    // Table columns count from 1 and the vector from 0, so column j ends up at row[j - 1].
    for (int j = 1; j <= table->SizeColumns(); ++j) row.push_back(table->GetData(1, j));
    return row;
  }

  static void ExpectNear(const std::vector<float>& actual, const NCDataMatrix<float>& expected, int expectedRow,
                         const std::string& what) {
    // Fatal, because the loop indexes the vector by the reference's columns; an empty row from a
    // failed look-up stops here.
    ASSERT_EQ(static_cast<int>(actual.size()), expected.SizeColumns()) << what;
    // The tolerance is 1e-4 absolute for expected values up to 1 in size and relative above that:
    // 0.8 is allowed 0.0001, 150 is allowed 0.015. That lets fractions such as R2X and sums of
    // squares such as SSX share one check. The expected row counts from 1.
    for (int j = 1; j <= expected.SizeColumns(); ++j)
      EXPECT_NEAR(actual[static_cast<size_t>(j - 1)], expected[expectedRow][j],
                  1e-4 * std::max(1.0f, std::fabs(expected[expectedRow][j])))
          << what << " column " << j;
  }

  // These repeat the order of the calls in SetUp; a model added between them shifts the later
  // numbers.
  static constexpr int kPLS = 1, kOPLS = 2, kO2PLS = 3, kPCA = 4;
  // Filled at the end of SetUp and keyed by statistic. The tests use at(), so a name missing from
  // the file throws instead of comparing with an empty matrix.
  std::map<std::string, NCDataMatrix<float>> reference;
};

TEST_F(ArrestsStatisticsTest, PCAStatisticsEqualAnIndependentComputation) {
  ExpectNear(Row("R2Xcum", kPerComponent, kPCA, "M4,0,0,0", "M4.R2X(cum)"), reference.at("PCA_R2XCUM"), 1, "R2Xcum");
  ExpectNear(Row("SSX", kPerComponent, kPCA, "M4,0,0,0", "M4.SSX"), reference.at("PCA_SSX"), 1, "SSX");
  const NCDataMatrix<float>& r2vx = reference.at("PCA_R2VXCUM");
  // Rows of this reference matrix are components and its columns are variables, so the
  // per-variable series of component a is compared with the whole row a.
  for (int a = 1; a <= 3; ++a) {
    const std::string c = std::to_string(a);
    ExpectNear(Row("R2VXcum", kPerVariable, kPCA, "M4," + c + ",0,0", "M4.R2VX[" + c + "](cum)"), r2vx, a,
               "R2VXcum " + c);
  }
  // The same figures per component, one variable at a time.
  const char* names[] = {"Murder", "Assault", "UrbanPop", "Rape"};
  // Reads the same matrix the other way round: the series of variable k runs over the components,
  // so its value a is compared with r2vx[a][k]. The names in the labels are those of the PCA
  // model's own columns, not the "Murders" to "Rapes" given to the predictive models.
  for (int k = 1; k <= 4; ++k) {
    const std::vector<float> row = Row("R2VXcum", kPerComponent, kPCA, "M4,0," + std::to_string(k) + ",0",
                                       std::string("M4.R2VX(") + names[k - 1] + ")(cum)");
    ASSERT_EQ(row.size(), 3u);
    for (int a = 1; a <= 3; ++a) EXPECT_NEAR(row[static_cast<size_t>(a - 1)], r2vx[a][k], 1e-4) << k << " " << a;
  }
}

TEST_F(ArrestsStatisticsTest, PLSStatisticsEqualAnIndependentComputation) {
  ExpectNear(Row("R2Xcum", kPerComponent, kPLS, "M1,0,0,0", "M1.R2X(cum)"), reference.at("PLS_R2XCUM"), 1, "R2Xcum");
  ExpectNear(Row("SSX", kPerComponent, kPLS, "M1,0,0,0", "M1.SSX"), reference.at("PLS_SSX"), 1, "SSX");
  ExpectNear(Row("SSY", kPerComponent, kPLS, "M1,0,0,0", "M1.SSY"), reference.at("PLS_SSY"), 1, "SSY");
  ExpectNear(Row("R2Ycum", kPerComponent, kPLS, "M1,0,0,0", "M1.R2Y(cum)"), reference.at("PLS_R2YCUM"), 1, "R2Ycum");
  // Root mean square errors in Murder's own units (the label carries no
  // unit note).
  const NCDataMatrix<float>& rmsee = reference.at("PLS_RMSEE");
  // This reference has a single row with the components as columns, hence rmsee[1][a], unlike the
  // per-variable R2VX matrix with one row per component. The series has one column because the
  // model has one response. The tolerance is purely relative here.
  for (int a = 1; a <= 2; ++a) {
    const std::string c = std::to_string(a);
    const std::vector<float> row = Row("RMSEE", kPerVariable, kPLS, "M1," + c + ",0,0", "M1.RMSEE[" + c + "]");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_NEAR(row[0], rmsee[1][a], 1e-4 * rmsee[1][a]) << a;
  }
}

// One response: the orthogonal models span PLS's score space of as many
// components, so their X residuals after all components are PLS's.
TEST_F(ArrestsStatisticsTest, OrthogonalModelsExplainAsMuchXAsPLSOfTheirSize) {
  // The two indices differ because R2X(cum) starts at component 1 and SSX at component 0: after
  // both PLS components the figures are in column 2 and column 3.
  const float r2Xcum = reference.at("PLS_R2XCUM")[1][2], ssx = reference.at("PLS_SSX")[1][3];
  for (int model : {kOPLS, kO2PLS}) {
    SCOPED_TRACE(model);
    const std::string M = "M" + std::to_string(model);
    const std::vector<float> cumulative = Row("R2Xcum", kPerComponent, model, M + ",0,0,0", M + ".R2X(cum)");
    const std::vector<float> residual = Row("SSX", kPerComponent, model, M + ",0,0,0", M + ".SSX");
    ASSERT_FALSE(cumulative.empty());
    ASSERT_FALSE(residual.empty());
    // back() is the value after the model's last component, and so the comparison does not depend
    // on how many columns each model kind gives.
    EXPECT_NEAR(cumulative.back(), r2Xcum, 1e-4);
    EXPECT_NEAR(residual.back(), ssx, 1e-4 * ssx);
    // The first SSX value is the sum of squares before any component, which does not depend on the
    // method, so it has to agree with the PLS model's for the same X data.
    EXPECT_NEAR(residual.front(), reference.at("PLS_SSX")[1][1], 1e-3);
  }
}

}  // namespace
