// The Y prediction and residual series types: their catalogue rows, the
// O2PLS twins the registry hands O2PLS models, their values from series
// texts equal to the accessors' with the accessors' labels and columns, the
// fitted responses of a reopened olive-oil project against an independent
// computation, texts that name no series, and "R2Smoothed" on generated
// batch projects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "model/predictive/PredictiveModel.h"
#include "model/project/ModelChangeInfo.h"
#include "model/projection/OnionModel.h"
#include "model/projection/ProjectionModel.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/OliveOilTableSupport.h"
#include "project/tests/ScoreDistanceSeriesTestSupport.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetSpec.h"

namespace ypredictiontest {

using List = GetProjectData::List;
using Observations = GetProjectData::ObservationList;
// Shorthands for the accessors' unit flags. Where a text carries flags, a case expects kYes for 1
// and kNo otherwise; kAsModel goes to GetSerrUPS and GetSerrLPS, whose texts carry no flags to
// translate.
constexpr TriState::State kYes = TriState::Yes;
constexpr TriState::State kNo = TriState::No;
constexpr TriState::State kAsModel = TriState::FollowOptions;

TEST(YPredictionSeriesTypesTest, CatalogueRows) { projecttest::ExpectCatalogueFamily("YPrediction"); }

// The fifteen ids with a twin give it exactly for O2PLS models; the four
// with mask 14 serve O2PLS models as they are; none serves PCA models.
TEST(YPredictionSeriesTypesTest, FindGivesTheTwinExactlyForO2PLSModels) {
  // The same id can stand in the registry more than once, so a lookup needs the vector type and
  // the kind of model as well as the id. The lambda builds a ModelInfo of the wanted kind for each
  // call, and the ModelInfo lives only as long as that call.
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  auto find = [&](const char* id, int vectorType, int kind) {
    const ModelInfo info = projecttest::ModelInfoOfType(kind);
    return registry->Find(id, static_cast<ProjectVector::VectorTypeEnum>(vectorType), ProjectVector::Model, &info);
  };
  // vectorType is the plain number that find casts to VectorTypeEnum. It is 1 for series over the
  // observations of one Y term, 2 for the YObsRes types, which take observation numbers, and 3 for
  // YPredErrcvSE.
  struct Case {
    const char* id;
    int vectorType;
  };
  const std::vector<Case> twins = {{"YPred", 1},     {"YPredPS", 1},     {"YPredPSConfInt+", 1}, {"YPredPSConfInt-", 1},
                                   {"YPredcv", 1},   {"YPredErrcv", 1},  {"YPredPScv", 1},       {"YPredPScvSE", 1},
                                   {"SerrU", 1},     {"SerrL", 1},       {"SerrUPS", 1},         {"SerrLPS", 1},
                                   {"YVarResPS", 1}, {"YVarResPSSt", 1}, {"YObsResPS", 2}};
  for (const Case& c : twins) {
    SCOPED_TRACE(c.id);
    const auto twin = find(c.id, c.vectorType, ModelTypeE::O2PLSModel);
    // Find answers with the end iterator when nothing matches, so this has to stop the test before
    // the iterator is dereferenced below.
    ASSERT_NE(twin, registry->end());
    EXPECT_EQ((*twin)->GetModelType(), ModelTypeE::O2PLS);
    // A twin has no component because it computes at the size of the model, while the general type
    // is Predictive and reads the component from its text.
    // O2PLSTwinsComputeAtTheModelsSizeWhateverTheComponent checks the values that follow from
    // this.
    EXPECT_EQ((*twin)->GetComponentType(), ProjectVector::NoComponent);
    for (int kind : {ModelTypeE::PLSModel, ModelTypeE::OPLSModel}) {
      const auto general = find(c.id, c.vectorType, kind);
      ASSERT_NE(general, registry->end()) << kind;
      // Both lookups use one id and one vector type, so a registry that ignored the kind of model
      // would hand back the same entry twice and fail here.
      EXPECT_NE(*general, *twin);
      EXPECT_EQ((*general)->GetComponentType(), ProjectVector::Predictive);
    }
    EXPECT_EQ(find(c.id, c.vectorType, ModelTypeE::PCA_X), registry->end());
  }
  for (const Case& c : std::vector<Case>{{"YVarRes", 1}, {"YVarResSt", 1}, {"YObsRes", 2}, {"R2Smoothed", 1}}) {
    SCOPED_TRACE(c.id);
    const auto onPLS = find(c.id, c.vectorType, ModelTypeE::PLSModel);
    ASSERT_NE(onPLS, registry->end());
    // Equal iterators mean the very same registry entry, not merely one with the same id. This is
    // what tells these four types from the fifteen above.
    EXPECT_EQ(find(c.id, c.vectorType, ModelTypeE::O2PLSModel), onPLS);
    EXPECT_EQ(find(c.id, c.vectorType, ModelTypeE::PCA_X), registry->end());
  }
  // The standard deviation of the prediction errors has no O2PLS form.
  EXPECT_NE(find("YPredErrcvSE", 3, ModelTypeE::OPLSModel), registry->end());
  // The id is registered for OPLS models but gives nothing for O2PLS models, so later cases ask
  // for it on the PLS model only.
  EXPECT_EQ(find("YPredErrcvSE", 3, ModelTypeE::O2PLSModel), registry->end());
}

// The twenty ids of the family: fifteen that have an O2PLS twin, the four that serve O2PLS models
// themselves, and YPredErrcvSE. The tests that walk the whole registry use this list to pick their
// prototypes, so a type missing here is not exercised by them.
const char* const kFamilyIds[] = {"YPred",      "YPredPS",      "YPredPSConfInt+", "YPredPSConfInt-", "YPredcv",
                                  "YPredErrcv", "YPredErrcvSE", "YPredPScv",       "YPredPScvSE",     "SerrU",
                                  "SerrL",      "SerrUPS",      "SerrLPS",         "YVarRes",         "YVarResSt",
                                  "YVarResPS",  "YVarResPSSt",  "YObsRes",         "YObsResPS",       "R2Smoothed"};

// A prototype of this family (other families have ids such as "YPred" for
// aligned batches, with vector types above 3).
bool IsFamilyPrototype(const ProjectVector& type) {
  // The vector type is tested before the name because the name alone is not unique. A twin shares
  // its id with the general type, so both pass and a walk over the registry meets each of them.
  if (type.GetType() > ProjectVector::FComponent) return false;
  for (const char* id : kFamilyIds)
    if (std::string(type.GetName()) == id) return true;
  return false;
}

using YSeriesCase = projecttest::TypedSeriesTextCase;

class YPredictionSeriesTextTest : public projecttest::ScoreDistanceSeriesFixture {
protected:
  // Gives a model that the fixture holds loaded, so the reference needs no use count of its own. A
  // number that is not held throws, since a reference cannot stand for "none".
  const ProjectionModel& Held(int n) const {
    for (const ProjectionModel* m : held)
      if (m->GetModelNumber() == n) return *m;
    throw std::runtime_error("model not held");
  }
  // The Y term at a position as a one-term list.
  ColumnTerms YTerm(int n, int position) const {
    ColumnTerms terms;
    terms.AppendTerm((*Held(n).GetPredictiveModel()->GetYTerms())[position]);
    return terms;
  }
  // The workset's (prediction set's) observation numbers of model n.
  std::vector<unsigned long> ObservationNumbers(int n, bool predictionSet) {
    GetProjectData access(project.Get(), nullptr);
    const ColumnIDs columns = predictionSet ? access.GetYPredPSColumnIDs(n, -1) : access.GetYPredColumnIDs(n, -1);
    const auto numbers = columns.GetColumnIDs();
    return numbers ? std::vector<unsigned long>(numbers->begin(), numbers->end()) : std::vector<unsigned long>();
  }
};

TEST_F(YPredictionSeriesTextTest, EveryTypeFromItsTextEqualsItsAccessorWithItsLabelsAndColumns) {
  const int pls = plsNumber, opls = oplsNumber, o2 = o2plsNumber;
  const ColumnTerms y = YTerm(pls, 1), yO = YTerm(opls, 1), y2 = YTerm(o2, 1);
  // Refers into y, so y has to stay alive while the cases run. GetYPredPSCV takes a single term
  // where the other accessors here take a list.
  const ColumnTerm& y1 = y[1];
  const std::vector<unsigned long> obs = ObservationNumbers(pls, false), obsPS = ObservationNumbers(pls, true);
  // The size checks guard the indexes used below: obs[6] needs seven observations, obsPS[2] needs
  // three and obs2[4] needs five.
  ASSERT_GE(obs.size(), 7u);
  ASSERT_GE(obsPS.size(), 3u);
  const std::vector<unsigned long> obs2 = ObservationNumbers(o2, false);
  ASSERT_GE(obs2.size(), 5u);
  // The lists run from a later observation to an earlier one on purpose. An implementation that
  // sorted the numbers or walked the workset in order would return the rows the other way round
  // and fail.
  const Observations fifth{obs[4]}, listed{obs[6], obs[1]}, listedPS{obsPS[2], obsPS[0]}, fifth2{obs2[4]};
  const std::string n5 = std::to_string(obs[4]);
  const std::string list = std::to_string(obs[6]) + "," + std::to_string(obs[1]);
  const std::string listPS = std::to_string(obsPS[2]) + "," + std::to_string(obsPS[0]);
  // The validation rounds go to the accessor as a list, so the single round 3 named in the
  // YPredPScv text becomes a list of one.
  const List round3{3};
  // Each case pairs a text with the accessor call it must equal. After the model come the
  // component, the Y position (or observation number), a third field, and two flags where the type
  // reads them. So "2,1,0,1,1" is component 2, Y term 1 and both flags set, which is GetYPred(pls,
  // 2, kYes, kYes, &y, -1). The third field matters for YPredPScv, where it is the round.
  // YPredErrcvSE uses neither the component nor the third field: "0,1,0" and "2,1,5" expect the
  // same call.
  const std::vector<YSeriesCase> cases = {
      // Flags 1,1: the data's own units; only the number 1 sets a flag.
      {"YPred", 1, pls, Text(pls, "2,1,0,1,1"),
       [&](GetProjectData& a) { return a.GetYPred(pls, 2, kYes, kYes, &y, -1); }},
      {"YPred", 1, pls, Text(pls, "0,1,0,0,0"),
       [&](GetProjectData& a) { return a.GetYPred(pls, 0, kNo, kNo, &y, -1); }},
      {"YPred", 1, pls, Text(pls, "1,1,0,2,2"),
       [&](GetProjectData& a) { return a.GetYPred(pls, 1, kNo, kNo, &y, -1); }},
      {"YPred", 1, opls, Text(opls, "3,1,0,1,0"),
       [&](GetProjectData& a) { return a.GetYPred(opls, 3, kYes, kNo, &yO, -1); }},
      {"YPredPS", 1, pls, Text(pls, "2,1,0,0,1"),
       [&](GetProjectData& a) { return a.GetYPredPS(pls, 2, kNo, kYes, &y, -1); }},
      {"YPredPSConfInt+", 1, pls, Text(pls, "2,1,0,1,1"),
       [&](GetProjectData& a) { return a.GetYPredPSCVConfIntPlus(pls, 2, kYes, kYes, &y); }},
      {"YPredPSConfInt-", 1, pls, Text(pls, "1,1,0,0,0"),
       [&](GetProjectData& a) { return a.GetYPredPSCVConfIntMinus(pls, 1, kNo, kNo, &y); }},
      {"YPredcv", 1, pls, Text(pls, "2,1,0"), [&](GetProjectData& a) { return a.GetYPredCV(pls, 2, &y); }},
      {"YPredErrcv", 1, pls, Text(pls, "1,1,0"), [&](GetProjectData& a) { return a.GetYPredCVErr(pls, 1, &y); }},
      {"YPredErrcv", 1, opls, Text(opls, "2,1,0"), [&](GetProjectData& a) { return a.GetYPredCVErr(opls, 2, &yO); }},
      {"YPredErrcvSE", 3, pls, Text(pls, "0,1,0"), [&](GetProjectData& a) { return a.GetYPredCVErrSE(pls, &y); }},
      {"YPredErrcvSE", 3, pls, Text(pls, "2,1,5"), [&](GetProjectData& a) { return a.GetYPredCVErrSE(pls, &y); }},
      // The validation round of the text is the one round asked for.
      {"YPredPScv", 1, pls, Text(pls, "2,1,3,1,1"),
       [&](GetProjectData& a) { return a.GetYPredPSCV(pls, 2, y1, kYes, kYes, &round3); }},
      {"YPredPScvSE", 1, pls, Text(pls, "2,1,0"), [&](GetProjectData& a) { return a.GetYPredPScvSE(pls, 2, &y); }},
      {"SerrU", 1, pls, Text(pls, "2,1,0"), [&](GetProjectData& a) { return a.GetSerrU(pls, 2, &y); }},
      {"SerrL", 1, pls, Text(pls, "1,1,0"), [&](GetProjectData& a) { return a.GetSerrL(pls, 1, &y); }},
      {"SerrUPS", 1, pls, Text(pls, "2,1,0"),
       [&](GetProjectData& a) { return a.GetSerrUPS(pls, 2, &y, kAsModel, kAsModel); }},
      {"SerrLPS", 1, opls, Text(opls, "2,1,0"),
       [&](GetProjectData& a) { return a.GetSerrLPS(opls, 2, &yO, kAsModel, kAsModel); }},
      {"YVarRes", 1, pls, Text(pls, "2,1,0,1,0"),
       [&](GetProjectData& a) { return a.GetYVarRes(pls, 2, true, false, &y, kNo); }},
      {"YVarRes", 1, pls, Text(pls, "0,1,0,1,1"),
       [&](GetProjectData& a) { return a.GetYVarRes(pls, 0, true, true, &y, kNo); }},
      {"YVarResSt", 1, opls, Text(opls, "1,1,0,0,0"),
       [&](GetProjectData& a) { return a.GetYVarRes(opls, 1, false, false, &yO, kYes); }},
      {"YVarResPS", 1, pls, Text(pls, "2,1,0,1,1"),
       [&](GetProjectData& a) { return a.GetYVarResPS(pls, 2, true, true, &y, kNo); }},
      {"YVarResPSSt", 1, pls, Text(pls, "1,1,0,0,1"),
       [&](GetProjectData& a) { return a.GetYVarResPS(pls, 1, false, true, &y, kYes); }},
      // One observation by its number, or the list after "-1", in list order.
      {"YObsRes", 2, pls, Text(pls, "2," + n5 + ",0,1,1"),
       [&](GetProjectData& a) { return a.GetYObsRes(pls, 2, true, true, &fifth); }},
      {"YObsRes", 2, pls, Text(pls, "1,-1,0,0,0," + list),
       [&](GetProjectData& a) { return a.GetYObsRes(pls, 1, false, false, &listed); }},
      {"YObsResPS", 2, pls, Text(pls, "2,-1,0,1,0," + listPS),
       [&](GetProjectData& a) { return a.GetYObsResPS(pls, 2, true, false, &listedPS); }},
      // Mask 14: the standard types serve O2PLS models at the text's size.
      {"YVarRes", 1, o2, Text(o2, "1,1,0,1,1"),
       [&](GetProjectData& a) { return a.GetYVarRes(o2, 1, true, true, &y2, kNo); }},
      {"YVarResSt", 1, o2, Text(o2, "0,1,0,0,0"),
       [&](GetProjectData& a) { return a.GetYVarRes(o2, 0, false, false, &y2, kYes); }},
      {"YObsRes", 2, o2, Text(o2, "1," + std::to_string(obs2[4]) + ",0,0,1"),
       [&](GetProjectData& a) { return a.GetYObsRes(o2, 1, false, true, &fifth2); }},
  };
  // Agreement with the accessors shows that the texts are translated properly, not that the
  // numbers themselves are right. The olive-oil test further down covers the fitted values with
  // figures computed independently.
  projecttest::ExpectTypedSeriesTextsAsAccessors(*project, cases);
}

TEST_F(YPredictionSeriesTextTest, RowLabelsNameTheUnitsTheRoundAndTheObservations) {
  const int pls = plsNumber;
  const std::string M = "M" + std::to_string(pls);
  const std::vector<unsigned long> obs = ObservationNumbers(pls, false);
  ASSERT_GE(obs.size(), 7u);
  struct Case {
    const char* id;
    int vectorType;
    std::string text;
    std::vector<std::string> labels;
  };
  // The labels show how the two flags combine: 1,1 gives the plain "Predicted Y", 1,0 gives
  // "(trans)" and 0,0 gives "(as WS)". The number in the first brackets is the component and
  // "cv[3]" is the round from the third field. In the last case obs[6] and obs[1] are the seventh
  // and second observations, hence Response7 before Response2.
  const std::vector<Case> cases = {
      {"YPred", 1, "2,1,0,1,1", {"Predicted Y"}},
      {"YPred", 1, "2,1,0,0,0", {M + ".YPred[2](Y)(as WS)"}},
      {"YPred", 1, "1,1,0,1,0", {M + ".YPred[1](Y)(trans)"}},
      {"YPredPScv", 1, "2,1,3,0,0", {M + ".YPredPS[2]cv[3](Y)(as WS)"}},
      {"YVarResSt", 1, "2,1,0,0,0", {M + ".YVarRes[2](Y)(as WS)ST"}},
      {"YObsRes",
       2,
       "2,-1,0,1,1," + std::to_string(obs[6]) + "," + std::to_string(obs[1]),
       {M + ".YObsRes[2](Response7)", M + ".YObsRes[2](Response2)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.text);
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, c.id, c.vectorType, pls);
    ASSERT_NE(type, nullptr);
    const auto table = projecttest::SeriesFromText(*project, *type, Text(pls, c.text));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(projecttest::TableRowLabels(*table), c.labels);
  }
}

// Every twin computes at the O2PLS model's size (all components, or the
// predictive ones), whatever component its text carries.
TEST_F(YPredictionSeriesTextTest, O2PLSTwinsComputeAtTheModelsSizeWhateverTheComponent) {
  const int o2 = o2plsNumber;
  // The caller owns the ModelInfo it gets here, so the unique_ptr frees it at the end of the test.
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(o2));
  ASSERT_NE(info, nullptr);
  // Two sizes are needed because the twins do not share one. The predictions, their standard error
  // over the rounds (YPredPScvSE) and the prediction set's residuals use all components. The
  // confidence limits, the cross-validated predictions and errors, and the Serr types use the
  // predictive ones only.
  const int all = info->SizeComponents(), predictive = info->SizePredictiveComponents();
  const ColumnTerms y = YTerm(o2, 1);
  const std::vector<unsigned long> obsPS = ObservationNumbers(o2, true);
  ASSERT_GE(obsPS.size(), 2u);
  const Observations listedPS{obsPS[1], obsPS[0]};
  const std::string listPS = std::to_string(obsPS[1]) + "," + std::to_string(obsPS[0]);
  std::vector<YSeriesCase> cases;
  // The accessor calls stay the same through all three rounds while the text's component changes.
  // For a general type "-1" would name no series, so a twin that still read this field would fail
  // on it.
  for (const std::string component : {"0", "5", "-1"}) {
    // The component is joined into the texts at once. The lambdas refer only to variables declared
    // before the loop, so they can be kept in cases after this string and the vector below are
    // gone. Three components times fourteen rows give 42 cases.
    const std::string c = component;
    const std::vector<YSeriesCase> some = {
        {"YPred", 1, o2, Text(o2, c + ",1,0,1,1"),
         [&](GetProjectData& a) { return a.GetYPred(o2, all, kYes, kYes, &y, -1); }},
        {"YPredPS", 1, o2, Text(o2, c + ",1,0,0,1"),
         [&](GetProjectData& a) { return a.GetYPredPS(o2, all, kNo, kYes, &y, -1); }},
        {"YPredPSConfInt+", 1, o2, Text(o2, c + ",1,0,1,1"),
         [&](GetProjectData& a) { return a.GetYPredPSCVConfIntPlus(o2, predictive, kYes, kYes, &y); }},
        {"YPredPSConfInt-", 1, o2, Text(o2, c + ",1,0,0,0"),
         [&](GetProjectData& a) { return a.GetYPredPSCVConfIntMinus(o2, predictive, kNo, kNo, &y); }},
        {"YPredcv", 1, o2, Text(o2, c + ",1,0"), [&](GetProjectData& a) { return a.GetYPredCV(o2, predictive, &y); }},
        {"YPredErrcv", 1, o2, Text(o2, c + ",1,0"),
         [&](GetProjectData& a) { return a.GetYPredCVErr(o2, predictive, &y); }},
        {"YPredPScvSE", 1, o2, Text(o2, c + ",1,0"), [&](GetProjectData& a) { return a.GetYPredPScvSE(o2, all, &y); }},
        {"SerrU", 1, o2, Text(o2, c + ",1,0"), [&](GetProjectData& a) { return a.GetSerrU(o2, predictive, &y); }},
        {"SerrL", 1, o2, Text(o2, c + ",1,0"), [&](GetProjectData& a) { return a.GetSerrL(o2, predictive, &y); }},
        {"SerrUPS", 1, o2, Text(o2, c + ",1,0"),
         [&](GetProjectData& a) { return a.GetSerrUPS(o2, predictive, &y, kAsModel, kAsModel); }},
        {"SerrLPS", 1, o2, Text(o2, c + ",1,0"),
         [&](GetProjectData& a) { return a.GetSerrLPS(o2, predictive, &y, kAsModel, kAsModel); }},
        {"YVarResPS", 1, o2, Text(o2, c + ",1,0,1,0"),
         [&](GetProjectData& a) { return a.GetYVarResPS(o2, all, true, false, &y, kNo); }},
        {"YVarResPSSt", 1, o2, Text(o2, c + ",1,0,0,0"),
         [&](GetProjectData& a) { return a.GetYVarResPS(o2, all, false, false, &y, kYes); }},
        {"YObsResPS", 2, o2, Text(o2, c + ",-1,0,1,1," + listPS),
         [&](GetProjectData& a) { return a.GetYObsResPS(o2, all, true, true, &listedPS); }},
    };
    cases.insert(cases.end(), some.begin(), some.end());
  }
  projecttest::ExpectTypedSeriesTextsAsAccessors(*project, cases);
}

TEST_F(YPredictionSeriesTextTest, TextsThatNameNoSeriesGiveTheEmptyPointer) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  // Sources that name no model of the project, by every prototype.
  for (auto it = registry->begin(); it != registry->end(); ++it) {
    if (!IsFamilyPrototype(**it)) continue;
    // Apart from the empty text, the fields after the source are complete and in range for a type
    // with a Y term, so the source alone must lead to the null result. The expected answer is a
    // null pointer, not an exception.
    for (const char* text : {"M99,1,1,0,1,1", "M,1,1,0,1,1", "", "DS1,1,1,0,1,1", "BM1,1,1,0,1,1", "M01,1,1,0,1,1"})
      EXPECT_EQ((*it)->CreateVectorRaw(*project, text), nullptr) << (*it)->GetName() << " " << text;
  }
  struct Case {
    const char* id;
    int vectorType;
    int model;
    std::string text;
  };
  const int pls = plsNumber, o2 = o2plsNumber;
  std::vector<Case> cases;
  // A Y position of 0, past the model's one Y term, or "-1": every type
  // that takes a Y term, the twins included.
  const std::vector<std::pair<const char*, const char*>> yTypes = {{"YPred", ",1,1"},
                                                                   {"YPredPS", ",1,1"},
                                                                   {"YPredPSConfInt+", ",1,1"},
                                                                   {"YPredPSConfInt-", ",0,0"},
                                                                   {"YPredcv", ""},
                                                                   {"YPredErrcv", ""},
                                                                   {"YPredPScv", ",1,1"},
                                                                   {"YPredPScvSE", ""},
                                                                   {"SerrU", ""},
                                                                   {"SerrL", ""},
                                                                   {"SerrUPS", ""},
                                                                   {"SerrLPS", ""},
                                                                   {"YVarRes", ",1,1"},
                                                                   {"YVarResSt", ",0,0"},
                                                                   {"YVarResPS", ",1,1"},
                                                                   {"YVarResPSSt", ",0,1"}};
  // The second member of each pair completes the text after the third field. For YPred with number
  // "0" the text reads "1,0,1,1,1" after the model. Component 1 is valid, so the Y position alone
  // rules the series out. Sixteen types, three positions and two models give 96 cases, and on the
  // O2PLS model the twin is the one asked where the id has one.
  for (const auto& [id, flags] : yTypes)
    for (const char* number : {"0", "2", "-1"})
      for (int model : {pls, o2})
        cases.push_back({id, 1, model, Text(model, std::string("1,") + number + ",1" + flags)});
  // Only the PLS model is used, as this id has no entry for O2PLS models and the lookup would find
  // no type to call.
  for (const char* number : {"0", "2", "-1"})
    cases.push_back({"YPredErrcvSE", 3, pls, Text(pls, std::string("0,") + number + ",0")});
  // Components below the first component of the types that test it.
  for (const char* id : {"SerrL", "SerrUPS", "SerrLPS", "YPredPScvSE"})
    for (const char* component : {"0", "-1"}) cases.push_back({id, 1, pls, Text(pls, std::string(component) + ",1,0")});
  // Only "-1" is tried here. Component 0 names a series for types of this group: the accessor
  // cases above expect values from YPred with "0,1,0,0,0" and from YVarRes with "0,1,0,1,1".
  for (const char* id :
       {"YPred", "YPredPS", "YPredPSConfInt+", "YPredPSConfInt-", "YVarRes", "YVarResSt", "YVarResPS", "YVarResPSSt"})
    cases.push_back({id, 1, pls, Text(pls, "-1,1,0,1,1")});
  // For these three types component 0 is already too low, unlike for YPred and YVarRes. The other
  // fields are filled in, so the component decides.
  for (const char* component : {"0", "-1"}) {
    cases.push_back({"YPredPScv", 1, pls, Text(pls, std::string(component) + ",1,1,1,1")});
    cases.push_back({"YObsRes", 2, pls, Text(pls, std::string(component) + ",1,0,1,1")});
    cases.push_back({"YObsResPS", 2, pls, Text(pls, std::string(component) + ",1,0,1,1")});
  }
  // The types that read flags need them; "-1" asks for a list the text
  // does not carry.
  for (const char* id : {"YPred", "YPredPS", "YVarRes", "YPredPScv"}) cases.push_back({id, 1, pls, Text(pls, "2,1,1")});
  // Four ways to leave a text short: no flags at all, "-1" with no list after it, "-1" with a
  // trailing comma and an empty list, and the missing list once more on the O2PLS model, where
  // YObsResPS is answered by its twin.
  for (const char* id : {"YObsRes", "YObsResPS"}) {
    cases.push_back({id, 2, pls, Text(pls, "2,1,0")});
    cases.push_back({id, 2, pls, Text(pls, "2,-1,0,1,1")});
    cases.push_back({id, 2, pls, Text(pls, "2,-1,0,1,1,")});
    cases.push_back({id, 2, o2, Text(o2, "2,-1,0,1,1")});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.text);
    // The lookup goes by the kind of the case's model, so the same id may give a different
    // prototype for the PLS and the O2PLS model.
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, c.id, c.vectorType, c.model);
    ASSERT_NE(type, nullptr);
    std::unique_ptr<ProjectData> table;
    // Both checks are needed. The table starts out null and an exception would leave it so, which
    // means the null check alone could not tell an empty answer from an error.
    EXPECT_EQ(projecttest::RaisedText([&] { table = type->CreateVectorRaw(*project, c.text.c_str()); }), "(no error)");
    EXPECT_EQ(table, nullptr);
  }
}

TEST_F(YPredictionSeriesTextTest, ErrorsOfTheModelAndTheAccessorsPassThroughUnchanged) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  // A lookup for the PCA model itself would find nothing, as the registry test shows. The
  // prototypes are therefore found with a PLS kind and only then handed the PCA model's text.
  const ModelInfo plsKind = projecttest::ModelInfoOfType(ModelTypeE::PLSModel);
  const std::string pca = std::to_string(pcaNumber);
  // The prototype a plot holds for a predictive model, handed a PCA model.
  for (const char* id : {"YPred", "YPredcv", "SerrU", "YVarRes"}) {
    const auto type = registry->Find(id, ProjectVector::VariablesAndScores, ProjectVector::Model, &plsKind);
    ASSERT_NE(type, registry->end());
    EXPECT_EQ(projecttest::RaisedText([&] { (*type)->CreateVectorRaw(*project, ("M" + pca + ",1,1,0,1,1").c_str()); }),
              "Model " + pca + " is not a predictive model")
        << id;
  }
  // Component 0 reaches the types that do not test it, and the accessor
  // answers for it.
  const int pls = plsNumber;
  for (const char* id : {"YPredcv", "YPredErrcv", "SerrU"}) {
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, id, 1, pls);
    ASSERT_NE(type, nullptr);
    // The expected text is taken from the accessor at run time, so the test holds whether or not
    // the accessor raises an error for component 0. What matters is that the series type neither
    // swallows nor rewords it.
    std::string expected;
    {
      GetProjectData access(project.Get(), nullptr);
      const ColumnTerms y = YTerm(pls, 1);
      expected = projecttest::RaisedText([&] {
        // One of the three conditions holds for each id, so each pass makes a single accessor
        // call.
        if (std::string(id) == "YPredcv") access.GetYPredCV(pls, 0, &y);
        if (std::string(id) == "YPredErrcv") access.GetYPredCVErr(pls, 0, &y);
        if (std::string(id) == "SerrU") access.GetSerrU(pls, 0, &y);
      });
    }
    std::unique_ptr<ProjectData> table;
    EXPECT_EQ(projecttest::RaisedText([&] { table = type->CreateVectorRaw(*project, Text(pls, "0,1,0").c_str()); }),
              expected)
        << id;
    // If the accessor has an answer for component 0, the type must pass it on as a table. A null
    // pointer would mean that the type had rejected the component itself.
    if (expected == "(no error)") {
      EXPECT_NE(table, nullptr) << id;
    }
  }
  // The loop above compares two routes with each other. This fixes the wording of one message as
  // well, so a change made to both routes at once is still noticed.
  EXPECT_EQ(
      projecttest::RaisedText([&] {
        projecttest::SeriesTypeFor(*project, "YPredcv", 1, pls)->CreateVectorRaw(*project, Text(pls, "0,1,0").c_str());
      }),
      "There are no CV prediction errors for component 0.");
  // An observation number the model does not hold.
  for (const char* id : {"YObsRes", "YObsResPS"}) {
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, id, 2, pls);
    ASSERT_NE(type, nullptr);
    // The two messages differ only in the last word, which tells whether the model or the
    // prediction set was searched.
    const std::string expected = std::string("Internal error.\nCould not get residuals from the ") +
                                 (std::string(id) == "YObsRes" ? "model." : "predictionset.");
    // An unknown observation number is an error, whereas a Y position that does not exist gives a
    // null pointer. The type does not check the number itself but leaves it to the accessor.
    EXPECT_EQ(projecttest::RaisedText([&] { type->CreateVectorRaw(*project, Text(pls, "2,99999,0,1,1").c_str()); }),
              expected);
  }
}

// The fixture's models are held loaded; a series lets go of every model it
// asked for (the project keeps the prediction-set predictions it made, and
// they keep their model).
TEST_F(YPredictionSeriesTextTest, EveryTypeLeavesTheModelsUseCountsAsTheyWere) {
  const int pls = plsNumber, o2 = o2plsNumber;
  // The predictions are made before the counts are read. The project keeps them and they keep
  // their model, so making them for the first time inside the loop would raise the counts and look
  // like a model that was not released.
  ASSERT_TRUE(projecttest::CachePredictions(*project, pls));
  ASSERT_TRUE(projecttest::CachePredictions(*project, o2));
  const int plsUses = UsesOf(pls), o2Uses = UsesOf(o2);
  // Each prototype is tried on both models without going through Find, so a twin also meets the
  // PLS model and a general type the O2PLS model.
  for (auto it = ProjectVectorHandler::Instance()->begin(); it != ProjectVectorHandler::Instance()->end(); ++it) {
    if (!IsFamilyPrototype(**it)) continue;
    for (int n : {pls, o2})
      for (const char* rest : {"1,1,1,1,1", "0,9,0,1,1", "1,-1,0,1,1,1"}) {
        // The three texts take different ways through a type: a complete one, one with component 0
        // and the number 9 in the second field, and one with a list after "-1". Errors are caught
        // and ignored, because a model has to be released when a call fails too. The returned
        // tables are dropped at once.
        projecttest::RaisedText([&] { (*it)->CreateVectorRaw(*project, Text(n, rest).c_str()); });
        // Asking for the column IDs is a separate entry point that also starts from the model, so
        // it has to give back its use counts as well.
        projecttest::RaisedText([&] { (*it)->CreateColumnIDsRaw(*project, Text(n, rest).c_str()); });
      }
  }
  EXPECT_EQ(UsesOf(pls), plsUses);
  EXPECT_EQ(UsesOf(o2), o2Uses);
}

// Models without a batch treatment of their Y (the fixture's PLS and O2PLS
// models, no batch project): -99 for the model, one column "Batch", and the
// pipe looked into is let go.
TEST_F(YPredictionSeriesTextTest, R2SmoothedOfAModelWithoutABatchTreatmentIsMissing) {
  for (int n : {plsNumber, o2plsNumber}) {
    SCOPED_TRACE(n);
    // GetPSPipe hands out the pipe with a use count that the caller must give back, which the last
    // line of the loop does. The count is read after this, so it includes the test's own hold.
    const PSPipe* hold = project->GetPSPipe(n);
    ASSERT_NE(hold, nullptr);
    const int uses = hold->GetUseCount();
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, "R2Smoothed", 1, n);
    ASSERT_NE(type, nullptr);
    // The fourth field is the batch, and "-1" asks for all batches together. The three fields
    // before it are 0 here.
    const auto table = projecttest::SeriesFromText(*project, *type, Text(n, "0,0,0,-1"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(projecttest::TableRowLabels(*table), std::vector<std::string>{"R2. YVar Treated"});
    ASSERT_EQ(table->SizeColumns(), 1);
    EXPECT_EQ(std::string(table->GetColumnName(1, 1)), "Batch");
    // An exact comparison is right because the value is a fixed marker and not the result of a
    // calculation.
    EXPECT_EQ(table->GetData(1, 1), -99.0f);
    // Compared while the test still holds the pipe, so that both counts include that hold.
    EXPECT_EQ(hold->GetUseCount(), uses);
    hold->DecrementUseCount();
  }
}

// The public olive-oil table (16 oils, five chemical measurements against
// six sensory scores) as a PLS model of two components, saved and reopened.
class OliveOilYPredictionTest : public projecttest::ProjectOnDiskFixture {
protected:
  void SetUp() override {
    // A fatal failure inside a helper only leaves the helper. The wrapper makes it end SetUp too,
    // before the project is used.
    ASSERT_NO_FATAL_FAILURE(CreateProjectOnDisk("oz-series-ypred", "Olive oils.otp"));
    plsNumber = projecttest::AddOliveOilModel(*project, ModelTypeE::PLSModel);
    ASSERT_GT(plsNumber, 0);
    ProjectionModel* model = project->GetModel(plsNumber);
    ASSERT_NE(model, nullptr);
    // Components are added through OnionModel, while GetModel returns the general ProjectionModel,
    // hence the cast.
    auto* onion = dynamic_cast<OnionModel*>(model);
    for (int a = 1; onion != nullptr && a <= 2; ++a) ASSERT_TRUE(onion->NextComponent(nullptr, true, false)) << a;
    // The project is told of the new components before it is saved, and the model's use count is
    // given back before the project is removed.
    project->ComponentsChanged(plsNumber);
    model->DecrementUseCount();
    ASSERT_TRUE(project->Save());
    project->RemoveProject();
    // The old hold is replaced by an empty one before the source is closed. From there on the test
    // works on a project read back from disk, so the fitted values have to survive saving and
    // opening.
    project = projecttest::ProjectHold();
    ASSERT_EQ(CloseSourceKeepingChanges(), "");
    ASSERT_TRUE(OpenSource());
    project = projecttest::OpenedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
  }

  void TearDown() override { RemoveProjectOnDisk(); }

  int plsNumber = 0;
};

// Against numpy (reference/series_tool_oliveoil.py): the fitted responses
// of two components in the data's units, one Y variable per series text.
TEST_F(OliveOilYPredictionTest, FittedResponsesInDataUnitsEqualAnIndependentComputation) {
  const auto reference = projecttest::ReadReferenceMatrices(projecttest::TestDataFile("series_tool_oliveoil.txt"));
  const NCDataMatrix<float>& expected = reference.at("YPRED");
  // The reference has one row per response and one column per oil, so row k belongs to the Y term
  // at position k.
  ASSERT_EQ(expected.SizeRows(), 6);
  const projecttest::CsvTable table = projecttest::ReadCsvTable(projecttest::TestDataFile("oliveoil.csv"));
  ASSERT_GE(table.columns.size(), 6u);
  const ProjectVector* type = projecttest::SeriesTypeFor(*project, "YPred", 1, plsNumber);
  ASSERT_NE(type, nullptr);
  const std::string M = "M" + std::to_string(plsNumber);
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    // The text asks for component 2, Y term k and both flags set, which gives the data's own
    // units.
    const auto series = projecttest::SeriesFromText(*project, *type, M + ",2," + std::to_string(k) + ",0,1,1");
    ASSERT_NE(series, nullptr);
    // The file holds the sensory columns first.
    EXPECT_EQ(projecttest::TableRowLabels(*series),
              std::vector<std::string>{"Predicted " + table.columns[static_cast<std::size_t>(k - 1)]});
    ASSERT_EQ(series->SizeColumns(), expected.SizeColumns());
    for (int j = 1; j <= expected.SizeColumns(); ++j) {
      // The tolerance is relative for large values and absolute for small ones. An expected 50 may
      // be off by 0.005, an expected 0.2 by 0.0001.
      EXPECT_NEAR(series->GetData(1, j), expected[k][j], 1e-4 * std::max(1.0f, std::fabs(expected[k][j]))) << j;
      // Series columns count from 1 and the names read from the file from 0, hence the j - 1.
      EXPECT_EQ(std::string(series->GetColumnName(j, 1)), table.names[static_cast<std::size_t>(j - 1)]);
    }
  }
}

// "R2Smoothed" on the generated batch project of BatchModelTestSupport.h
// (three batches, the maturity the batch model's Y).
class R2SmoothedTest : public projecttest::BatchModelFixture {
protected:
  const ProjectVector& Type() const {
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, "R2Smoothed", 1, number);
    // EXPECT_NE is used since the ASSERT macros return without a value and so do not compile in a
    // function that returns one.
    EXPECT_NE(type, nullptr);
    return *type;
  }
  // Builds the text for this type: the model, three fields of 0 and then the batch, "-1" for all
  // of them. Batch "2" on model 1 would read "M1,0,0,0,2".
  std::string Text(const std::string& batch) const { return "M" + std::to_string(number) + ",0,0,0," + batch; }
};

// A maturity that advances steadily is left as it is by a treatment that
// neither smooths nor normalises: R2 1 over all batches and each one. The
// table has one column "Batch" (no phases) and its row label.
TEST_F(R2SmoothedTest, TheIdentityTreatmentGivesOne) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity, {}, 0));
  const PSPipe* hold = project->GetPSPipe(number);
  ASSERT_NE(hold, nullptr);
  // Read while the test holds the pipe. The same figure after all three series shows that each of
  // them let go of the pipe it looked into.
  const int uses = hold->GetUseCount();
  for (const char* batch : {"-1", "1", "3"}) {
    SCOPED_TRACE(batch);
    const auto table = projecttest::SeriesFromText(*project, Type(), Text(batch));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(projecttest::TableRowLabels(*table), std::vector<std::string>{"R2. YVar Treated"});
    ASSERT_EQ(table->SizeColumns(), 1);
    EXPECT_EQ(std::string(table->GetColumnName(1, 1)), "Batch");
    // The columns count as phase names even when the model has no phases and the only name is
    // "Batch". They belong to no single model, so their model number is 0.
    EXPECT_EQ(table->GetNameSource(), ColumnIDs::PhaseStrSource);
    EXPECT_EQ(table->GetColumnIDs().GetModelNumber(), 0);
    EXPECT_NEAR(table->GetData(1, 1), 1.0f, 1e-6);
  }
  EXPECT_EQ(hold->GetUseCount(), uses);
  hold->DecrementUseCount();
}

// A batch whose maturity stands still: the treated values are all equal,
// so their total sum of squares is 0 and the divisor 0.0001 takes its
// place. They equal the model's values, so the residual is 0 as well and
// the value is exactly 1 (never a missing value from dividing 0 by 0).
TEST_F(R2SmoothedTest, EqualTreatedValuesDivideTheResidualBy0_0001) {
  // The second batch stands still at 2.5 for four observations while the other two advance. Batch
  // 2 alone therefore has no variation, but all batches together do.
  const std::vector<std::vector<float>> maturity = {
      {0, 1, 2, 3, 4, 5}, {2.5f, 2.5f, 2.5f, 2.5f}, {0.2f, 1.1f, 2.2f, 3.6f, 4.4f}};
  ASSERT_NO_FATAL_FAILURE(Build(maturity, {}, 0));
  const auto table = projecttest::SeriesFromText(*project, Type(), Text("2"));
  ASSERT_NE(table, nullptr);
  {
    GetProjectData access(project.Get(), nullptr);
    // Checks the premise of the test first: the model's own values for batch 2 are four times 2.5.
    const auto raw = access.GetYVar(number, true, true, nullptr, 2);
    ASSERT_NE(raw, nullptr);
    ASSERT_EQ(raw->SizeColumns(), 4);
    for (int j = 1; j <= 4; ++j) EXPECT_FLOAT_EQ(raw->GetData(1, j), 2.5f);
  }
  ASSERT_EQ(table->SizeColumns(), 1);
  // With a residual of 0 the value is 1 - 0 / 0.0001 = 1 without rounding, so it is compared
  // exactly. The value over all batches below comes from sums of varying floats and gets a
  // tolerance.
  EXPECT_EQ(table->GetData(1, 1), 1.0f);
  // Over all batches the treated values vary: R2 as usual.
  const auto all = projecttest::SeriesFromText(*project, Type(), Text("-1"));
  ASSERT_NE(all, nullptr);
  EXPECT_NEAR(all->GetData(1, 1), 1.0f, 1e-6);
}

// Two phase models of one batch workset (the fixture's batch model and a
// second one of the same values, recorded as phases "Early" and "Late" of
// one group) on observations that carry phases: one column per phase
// model, the model asked about first, each with its own value.
TEST_F(R2SmoothedTest, PhaseModelsGiveOneColumnEachTheModelAskedAboutFirst) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity, {}, 0));
  int second = 0;
  {
    // GetWSSpec hands out the stored spec with a use count. It is given back as soon as the copy
    // exists, and the copy is what gets changed and saved.
    const WorksetSpec* stored = project->GetWSSpec(number);
    ASSERT_NE(stored, nullptr);
    WorksetSpec* spec = new WorksetSpec(*stored);
    stored->DecrementUseCount();
    // The copy still carries the first model's number. It is cleared so that saving assigns a new
    // one, which is read back below and checked to differ from the first.
    spec->SetModelNumber(-1);
    OvPointer<PSData> data;
    // GetPipe also fills data, and SaveWorkSet needs both, so the pipe has to be made before the
    // spec is saved.
    PSPipe* pipe = spec->GetPipe(&data, 0, ModelTypeE::PLSModel, true, true, false);
    ASSERT_NE(pipe, nullptr);
    EXPECT_TRUE(project->SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr, ModelTypeE::PLSModel, true, 0));
    // The number has to be read before the spec's use count is given back, as the spec may be gone
    // afterwards.
    second = spec->GetModelNumber();
    pipe->DecrementUseCount();
    spec->DecrementUseCount();
  }
  ASSERT_GT(second, 0);
  ASSERT_NE(second, number);
  std::int32_t workset = 0;
  int phase = 0;
  for (int m : {number, second}) {
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(m));
    ASSERT_NE(info, nullptr);
    // The first pass takes the workset ID of the fixture's model and the second pass writes it
    // into the new model. The shared ID is what makes the two models phases of one group.
    if (workset == 0) workset = info->worksetID;
    info->worksetID = workset;
    info->modelType = ModelTypeE::PLS_Class;
    // The phase counts from 1 in the order of the loop, so the fixture's model becomes phase 1,
    // "Early", and the second model phase 2, "Late".
    info->classOrPhase = ++phase;
    info->batchModel = true;
    info->SetClassNames({CString("Early"), CString("Late")});
    // The changes above were made to the test's own ModelInfo, so they take effect in the project
    // only when it is saved back.
    project->SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
  }
  project->GetObservations()->SetPhaseID(2);
  struct Case {
    int model;
    std::vector<std::string> columns;
  };
  // The two cases use the same pair of models, and only the order of the columns changes with the
  // model named in the text.
  for (const Case& c : {Case{number, {"Early", "Late"}}, Case{second, {"Late", "Early"}}}) {
    SCOPED_TRACE(c.model);
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, "R2Smoothed", 1, c.model);
    ASSERT_NE(type, nullptr);
    std::unique_ptr<ProjectData> table;
    // Catching the error as text puts its message into the test's output if the series cannot be
    // made.
    ASSERT_EQ(projecttest::RaisedText([&] {
                table = projecttest::SeriesFromText(*project, *type, "M" + std::to_string(c.model) + ",0,0,0,-1");
              }),
              "(no error)");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->SizeColumns(), 2);
    for (int j = 1; j <= 2; ++j) {
      EXPECT_EQ(std::string(table->GetColumnName(j, 1)), c.columns[static_cast<std::size_t>(j - 1)]);
      EXPECT_NEAR(table->GetData(1, j), 1.0f, 1e-6) << j;
    }
  }
}

TEST_F(R2SmoothedTest, TextsThatNameNoSeries) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity, {}, 0));
  const std::string M = "M" + std::to_string(number);
  // No batch index field, no such model.
  for (const std::string& text : {M + ",0,0,0", std::string("M99,0,0,0,-1"), std::string(",0,0,0,-1")})
    EXPECT_EQ(Type().CreateVectorRaw(*project, text.c_str()), nullptr) << text;
  // Column IDs are returned by value, so a text that names no model gives an empty list here where
  // CreateVectorRaw gives a null pointer.
  EXPECT_EQ(Type().CreateColumnIDsRaw(*project, "M99,0,0,0,-1").Size(), 0);
  // A batch the model does not have is the accessor's to report.
  EXPECT_NE(projecttest::RaisedText([&] { Type().CreateVectorRaw(*project, (M + ",0,0,0,7").c_str()); }), "(no error)");
}

}  // namespace ypredictiontest
