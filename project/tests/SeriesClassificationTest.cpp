// What a selection shows: contribution modes, correlation-scaled and
// standard-error twins, degrees of freedom and critical distances of a
// fitted model, the histogram and argument-type answers, and a series type
// re-resolved for another model.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "model/projection/TriState.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/SeriesClassification.h"
#include "project/seriesselection/TransformationData.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/SelectionTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"
#include "utilities/OvPointer.h"

namespace seriesclassificationtest {

namespace dsu = DataSeriesUtilities;
using Mode = dsu::ContributionModeEnum::Mode;
using Checker = dsu::CorrelationScaleChecker;
using Selection = SelectDataSeriesData;
using Data = ProjectVectorData;
using projecttest::ModelInfoOfType;
using projecttest::RaisedText;
using selectiontest::FirstType;

// The first registered prototype with that id (any vector type); the
// optional predicate narrows it.
const ProjectVector* AnyPrototype(const char* id, int vectorType = -1) {
  // The returned pointer belongs to the registry, so callers keep it without freeing it.
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  // A negative vectorType accepts any vector type, and the earliest registration wins among
  // prototypes sharing an id. Tests whose answer depends on the vector type therefore pass it.
  for (auto it = registry->begin(); it != registry->end(); ++it)
    if (std::strcmp(it->GetName(), id) == 0 && (vectorType < 0 || it->GetType() == vectorType)) return *it;
  // The failure is non-fatal because a fatal assertion cannot be used in a function that returns a
  // value. The calling test goes on with a null type.
  ADD_FAILURE() << "no series type " << id;
  return nullptr;
}

// Sets the type and nothing else: number, weight and multiplier keep the defaults of a new series,
// and no model record is attached. Tests that expect default arguments or model number -1 rely on
// this.
Data Typed(const ProjectVector* type) {
  Data data;
  data.SetProjectVector(type);
  return data;
}
Data Typed(const char* id, int vectorType = -1) { return Typed(AnyPrototype(id, vectorType)); }
// The numbering series serves as neutral filler: it carries no model and no contribution, so it
// can stand beside the series a test is about.
Data NumSeries() { return Typed(ProjectVectorHandler::Instance()->GetNumVector(1)); }

// A selection with a null project, for questions that are answered from its mode, axes, series and
// transformation alone. Anything that looks up a model by number needs ScoreSelection of the
// fixture below.
Selection Detached(Selection::Mode mode = Selection::Normal) {
  return Selection(nullptr, mode, ProjectVector::None, -1, ProjectVector::Observed);
}

// Copying into std::string makes the comparisons go by content and lets a failure print the text.
std::string Text(const CString& text) { return static_cast<const char*>(text); }

// ---------------------------------------------------------------- names and twins

TEST(SeriesClassificationNames, ContributionModeNamesRoundTrip) {
  // The position in this array is the numeric value of the mode, so the order must follow the
  // enum: names[4] is "YPred" and must convert back to 4.
  const char* names[] = {"None", "Score", "DModX", "DModY", "YPred", "ScoreAL", "YPredAL", "DModXAL", "DModYAL"};
  for (int mode = 0; mode <= 8; ++mode) {
    EXPECT_STREQ(dsu::ContributionModeEnum::FromContributionMode(static_cast<Mode>(mode)), names[mode]);
    EXPECT_EQ(dsu::ContributionModeEnum::ToContributionMode(names[mode]), mode) << names[mode];
  }
  // The values just outside 0 to 8, one on each side, fall back to the name of mode 0.
  EXPECT_STREQ(dsu::ContributionModeEnum::FromContributionMode(static_cast<Mode>(9)), "None");
  EXPECT_STREQ(dsu::ContributionModeEnum::FromContributionMode(static_cast<Mode>(-1)), "None");
  // Matching is exact: a different case or a trailing blank makes a name unknown, and an unknown
  // name gives None, not an error.
  for (const char* other : {"ypred", "DMODX", "", "Score "})
    EXPECT_EQ(dsu::ContributionModeEnum::ToContributionMode(other), dsu::ContributionModeEnum::None) << other;
  EXPECT_EQ(dsu::ContributionModeEnum::ToContributionMode(nullptr), dsu::ContributionModeEnum::None);
}

TEST(SeriesClassificationNames, CorrelationTwins) {
  // One id with the results of both conversions applied to it separately; toNonCorr is not the
  // conversion of toCorr.
  struct Case {
    const char* id;
    const char* toCorr;
    const char* toNonCorr;
  };
  // The two conversions are not inverses. "w*" goes to "p(corr)", but "p(corr)" goes back to "p",
  // so the original id cannot be recovered from the scaled one. Ids without a twin, such as
  // "DModX" and "Num", come back unchanged both ways.
  const Case cases[] = {
      {"t", "t(corr)", "t"},          {"p", "p(corr)", "p"},           {"w*", "p(corr)", "w*"},
      {"w*c", "pc(corr)", "w*c"},     {"po", "po(corr)", "po"},        {"p(corr)", "p(corr)", "p"},
      {"pc(corr)", "pc(corr)", "pc"}, {"to(corr)", "to(corr)", "to"},  {"DModX", "DModX", "DModX"},
      {"Num", "Num", "Num"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(Checker::ToCorr(c.id)), c.toCorr) << c.id;
    EXPECT_EQ(Text(Checker::ToNonCorr(c.id)), c.toNonCorr) << c.id;
  }
  // The suffix alone does not decide: "P(corr)" ends in it and is still refused, since ids are
  // case-sensitive.
  EXPECT_TRUE(Checker::IsCorrelationScaledVector("pq(corr)"));
  EXPECT_FALSE(Checker::IsCorrelationScaledVector("pq"));
  EXPECT_FALSE(Checker::IsCorrelationScaledVector("P(corr)"));
  EXPECT_FALSE(Checker::IsCorrelationScaledVector(nullptr));
}

TEST(SeriesClassificationNames, StandardErrorTwinsAndDistances) {
  // The marker "cvSE" follows the base name and precedes a "Lag" ending, so "CoeffCSLag" becomes
  // "CoeffCScvSELag" and not "CoeffCSLagcvSE".
  EXPECT_STREQ(dsu::ToSEVector("CoeffCSLag"), "CoeffCScvSELag");
  EXPECT_STREQ(dsu::ToSEVector("w*c"), "w*ccvSE");
  EXPECT_STREQ(dsu::ToSEVector("co"), "cocvSE");
  // An id without a standard-error twin gives null, unlike ToCorr, which hands the id back. A
  // standard-error id has no further twin of its own.
  EXPECT_EQ(dsu::ToSEVector("tcvSE"), nullptr);
  EXPECT_EQ(dsu::ToSEVector("T"), nullptr);
  EXPECT_TRUE(dsu::IsCVSEVector("CoeffCScvSELag"));
  EXPECT_TRUE(dsu::IsCVSEVector("tcvSE"));
  EXPECT_FALSE(dsu::IsCVSEVector("t"));
  // Even a standard-error id has no degrees of freedom without a model; the answer is then the
  // missing value -99.
  EXPECT_EQ(dsu::GetDF("tcvSE", nullptr, 1), -99.0f);

  // Only distances in X count, with their predicted and "+" variants; the DModY family below is
  // refused although it is named alike.
  for (const char* id : {"DModX", "DModXPS", "DModXPS+", "PModX", "PModXPS+"})
    EXPECT_TRUE(dsu::IsDistanceToModel(Typed(id))) << id;
  for (const char* id : {"DModY", "DModYPS", "t"}) EXPECT_FALSE(dsu::IsDistanceToModel(Typed(id))) << id;
  // A series that has no type yet is answered with false.
  EXPECT_FALSE(dsu::IsDistanceToModel(Data()));

  EXPECT_TRUE(dsu::IsTimeVector(AnyPrototype("Date/Time")));
  EXPECT_FALSE(dsu::IsTimeVector(AnyPrototype("t")));
  EXPECT_FALSE(dsu::IsTimeVector(nullptr));
}

TEST(SeriesClassificationNames, DefaultCorrelationLoading) {
  // The inputs are the model type, its component counts and the axis; id and components are the
  // expected answers, the latter returned through a reference parameter.
  struct Case {
    int modelType, predictive, xOrthogonal;
    Selection::Mode mode;
    const char* id;
    int components;
  };
  // The X axis takes component 1 of the X loading. The Y axis takes component 2 when there are two
  // predictive ones, as in PCA with 3, and stays at 1 for PLS with a single component. O2PLS with
  // 1 predictive and 2 orthogonal components has no second predictive one, so its Y axis moves to
  // "po(corr)" component 1; with 2 predictive it shows "pq(corr)" component 2.
  const Case cases[] = {
      {ModelTypeE::PCA_X, 3, 0, Selection::AxisX, "p(corr)", 1},
      {ModelTypeE::PCA_X, 3, 0, Selection::AxisY, "p(corr)", 2},
      {ModelTypeE::PLSModel, 1, 0, Selection::AxisY, "pc(corr)", 1},
      {ModelTypeE::OPLSModel, 2, 1, Selection::AxisY, "pc(corr)", 2},
      {ModelTypeE::O2PLSModel, 1, 2, Selection::AxisX, "p(corr)", 1},
      {ModelTypeE::O2PLSModel, 1, 2, Selection::AxisY, "po(corr)", 1},
      {ModelTypeE::O2PLSModel, 2, 1, Selection::AxisY, "pq(corr)", 2},
  };
  for (const Case& c : cases) {
    ModelInfo info = ModelInfoOfType(c.modelType);
    info.predictiveComponents = c.predictive;
    info.xSideOrthogonalComponents = c.xOrthogonal;
    // No case expects -5, so a call that forgets to write the component fails the comparison.
    int components = -5;
    const ProjectVector* type = Checker::DefaultLoadingCorr(info, c.mode, components);
    ASSERT_NE(type, nullptr) << c.modelType << " " << c.mode;
    EXPECT_STREQ(type->GetName(), c.id) << c.modelType << " " << c.mode;
    EXPECT_EQ(components, c.components) << c.modelType << " " << c.mode;
  }
  const ModelInfo pls = ModelInfoOfType(ModelTypeE::PLSModel);
  int components = 7;
  // A default loading exists for one axis at a time; a mode naming no axis or both raises an
  // internal error.
  for (const Selection::Mode mode : {Selection::Normal, Selection::AxisXY})
    EXPECT_EQ(RaisedText([&] { Checker::DefaultLoadingCorr(pls, mode, components); }),
              "Internal error in CorrelationScaleChecker::DefaultLoadingCorr")
        << mode;
  // The error comes before the output is written, so the caller's value survives both failed
  // calls.
  EXPECT_EQ(components, 7);

  // The alternative twin: any PCA loading becomes p(corr).
  const ModelInfo pca = ModelInfoOfType(ModelTypeE::PCA_X);
  const ModelInfo o2 = ModelInfoOfType(ModelTypeE::O2PLSModel);
  // Checked for null first because the next line dereferences the result of the same call.
  ASSERT_NE(Checker::GetAltCorr(AnyPrototype("t"), pca), nullptr);
  EXPECT_STREQ(Checker::GetAltCorr(AnyPrototype("t"), pca)->GetName(), "p(corr)");
  // For O2PLS the alternative leads from the Y-related or orthogonal loading to "pc(corr)" or
  // "p(corr)". "p(corr)" itself has no alternative, so null is a regular answer that callers must
  // expect.
  EXPECT_STREQ(Checker::GetAltCorr(AnyPrototype("pq(corr)"), o2)->GetName(), "pc(corr)");
  EXPECT_STREQ(Checker::GetAltCorr(AnyPrototype("po(corr)"), o2)->GetName(), "p(corr)");
  EXPECT_EQ(Checker::GetAltCorr(AnyPrototype("p(corr)"), o2), nullptr);
}

// ---------------------------------------------------------------- selections without a project

TEST(SeriesClassificationSelection, ContributionModeOfTheFirstContributionSeries) {
  struct Case {
    const char* id;
    Data::WeightType weight;
    Mode expected;
  };
  // For score contributions the weight decides: "ContSc" weighted by P is Score, weighted by
  // CoeffCS it is YPred, and the "Al" ids split the same way. For distance contributions the id
  // decides alone, so "ContDModX" with CoeffCS stays DModX.
  const Case cases[] = {
      {"ContSc", Data::P, dsu::ContributionModeEnum::Score},
      {"ContSc", Data::CoeffCS, dsu::ContributionModeEnum::YPred},
      {"AlContSc", Data::None, dsu::ContributionModeEnum::ScoreAL},
      {"AlContSc", Data::CoeffCS, dsu::ContributionModeEnum::YPredAL},
      {"ContDModX", Data::CoeffCS, dsu::ContributionModeEnum::DModX},
      {"ContDModY", Data::None, dsu::ContributionModeEnum::DModY},
      {"AlContDModX", Data::None, dsu::ContributionModeEnum::DModXAL},
  };
  for (const Case& c : cases) {
    Selection selection = Detached();
    // The order of the three additions matters: the numbering series in front has to be skipped,
    // and the "ContDModY" added last must not override the contribution before it.
    selection.AddSeries(NumSeries(), false);
    Data contribution = Typed(c.id);
    contribution.weightType = c.weight;
    selection.AddSeries(contribution, false);
    selection.AddSeries(Typed("ContDModY"), false);
    EXPECT_EQ(dsu::ContributionModeEnum::GetContributionMode(&selection), c.expected) << c.id;
  }
  // An axis in use comes before the series; an axis not in use is not read.
  Selection selection = Detached(Selection::AxisX);
  selection.SetXAxis(Typed("ContDModX"));
  selection.SetYAxis(Typed("ContDModY"));
  selection.AddSeries(Typed("ContSc"), false);
  EXPECT_EQ(dsu::ContributionModeEnum::GetContributionMode(&selection), dsu::ContributionModeEnum::DModX);
  // Both axes stay stored when the mode changes; only the one that is read changes, which moves
  // the answer from DModX to DModY.
  selection.SetMode(Selection::AxisY);
  EXPECT_EQ(dsu::ContributionModeEnum::GetContributionMode(&selection), dsu::ContributionModeEnum::DModY);
  const Selection empty = Detached();
  EXPECT_EQ(dsu::ContributionModeEnum::GetContributionMode(&empty), dsu::ContributionModeEnum::None);
}

TEST(SeriesClassificationSelection, ContributionTypeNeedsASeriesAndAPointTransformation) {
  Selection empty = Detached();
  // The marker 42 shows whether the call wrote the model number or left it alone.
  int model = 42;
  // A selection without series is an error here, whereas GetContributionMode answers None for it.
  EXPECT_THROW(dsu::ContributionModeEnum::GetContributionType(&empty, model), NCError);

  Selection selection = Detached(Selection::AxisX);
  // The numbering series only meets the demand for at least one series; the DModX answer comes
  // from the X axis.
  selection.AddSeries(NumSeries(), false);
  selection.SetXAxis(Typed("DModX", ProjectVector::VariablesAndScores));
  EXPECT_EQ(dsu::ContributionModeEnum::GetContributionType(&selection, model), dsu::ContributionModeEnum::DModX);
  EXPECT_EQ(model, -1);  // no model record

  // Set again because the call before wrote -1, which would hide whether the next one writes.
  model = 42;
  TransformationData transformation;
  // After a power spectrum the plotted points no longer yield a contribution: the same axis that
  // gave DModX now gives None, and the model number is not written.
  transformation.SetTransformationType(TransformationData::PowerSpectrum);
  selection.SetTransformationData(transformation);
  EXPECT_EQ(dsu::ContributionModeEnum::GetContributionType(&selection, model), dsu::ContributionModeEnum::None);
  EXPECT_EQ(model, 42);

  transformation.SetTransformationType(TransformationData::EWMA);
  selection.SetTransformationData(transformation);
  selection.SetMode(Selection::Normal);  // the X axis is no candidate any more
  // Only the numbering series is left to ask, and it offers no contribution, so the output keeps
  // its 42.
  EXPECT_EQ(dsu::ContributionModeEnum::GetContributionType(&selection, model), dsu::ContributionModeEnum::None);
  EXPECT_EQ(model, 42);
}

TEST(SeriesClassificationSelection, HistogramCorrelationAndArgumentTypes) {
  Selection selection = Detached(Selection::AxisX);
  // A histogram needs numbering on the X axis and a single series; the selection "single" below
  // breaks the first condition, the second addition here breaks the other. The numbering axis does
  // not spoil the correlation-scaled answer.
  selection.SetXAxis(NumSeries());
  selection.AddSeries(Typed("p(corr)"), false);
  EXPECT_TRUE(dsu::CanHistogramTransform(selection));
  EXPECT_TRUE(dsu::IsCorrelationScaled(selection));
  selection.AddSeries(Typed("p"), false);
  EXPECT_FALSE(dsu::CanHistogramTransform(selection));  // two series
  // One unscaled series is enough to make the whole selection count as not scaled.
  EXPECT_FALSE(dsu::IsCorrelationScaled(selection));
  TransformationData transformation;
  transformation.SetTransformationType(TransformationData::Histogram);
  selection.SetTransformationData(transformation);
  // A selection that already is a histogram stays one, although its two series would keep it from
  // becoming one.
  EXPECT_TRUE(dsu::CanHistogramTransform(selection));

  Selection single = Detached(Selection::AxisX);
  single.SetXAxis(Typed("t"));
  single.AddSeries(NumSeries(), false);
  EXPECT_FALSE(dsu::CanHistogramTransform(single));  // the X axis is not numbering

  // The Y axis is read only when the X axis gives no argument type.
  Selection both = Detached(Selection::AxisXY);
  both.SetXAxis(Typed("t"));
  both.SetYAxis(Typed("Date/Time"));
  both.AddSeries(Typed("DModX", ProjectVector::VariablesAndScores), false);
  EXPECT_EQ(dsu::GetProjectDataArgumentType(both.GetXAxis()), dsu::NoArgument);
  // "t" on the X axis has no argument type, so the answer comes from "Date/Time" on the Y axis.
  EXPECT_EQ(dsu::GetVectorArgumentType(both), dsu::VariableArgument);
  both.SetMode(Selection::AxisX);
  // The Y axis is still stored, but the mode no longer uses it, so nothing supplies an argument
  // type.
  EXPECT_EQ(dsu::GetVectorArgumentType(both), dsu::NoArgument);
  EXPECT_EQ(dsu::GetProjectDataArgumentType(Data()), dsu::NoArgument);

  // The answer is a set of bits joined over the X axis in use and the series: "t" brings SCORE and
  // "DModX" brings NOSCORELOADING. Adding the loading "p" completes the set to ALL.
  EXPECT_EQ(dsu::GetScoreLoadingType(both), ProjectVector::NOSCORELOADING | ProjectVector::SCORE);
  both.AddSeries(Typed("p"), false);
  EXPECT_EQ(dsu::GetScoreLoadingType(both), ProjectVector::ALL);
  EXPECT_EQ(dsu::GetDataType(Detached()), 0);
  // Masked because the value is a combination of bits and other series may set more than Model.
  EXPECT_EQ(dsu::GetDataType(both) & ProjectVector::Model, ProjectVector::Model);
}

TEST(SeriesClassificationSelection, MultiplierRangeIgnoresMissingValues) {
  // The type is searched by its property, not by id, so the test does not depend on which types
  // take a multiplier.
  const ProjectVector* withMultiplier = nullptr;
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  for (auto it = registry->begin(); it != registry->end() && withMultiplier == nullptr; ++it)
    if (it->HasMultiplier()) withMultiplier = *it;
  ASSERT_NE(withMultiplier, nullptr);

  Selection selection = Detached();
  // With no multiplier to look at, the result is the missing value, not zero.
  EXPECT_EQ(dsu::GetMaxMultiplierValue(selection), -99.0);
  // -99 marks a missing multiplier and has to be skipped, or it would become the minimum. The
  // remaining 2, -3 and 5 give the range -3 to 5.
  for (const double value : {-99.0, 2.0, -3.0, 5.0}) {
    Data data = Typed(withMultiplier);
    data.multiplier1 = value;
    selection.AddSeries(data, false);
  }
  Data plain = Typed("t");
  // If this value were counted, the maximum would be 100 instead of 5.
  plain.multiplier1 = 100.0;  // not a type that takes one
  selection.AddSeries(plain, false);
  EXPECT_EQ(dsu::GetMaxMultiplierValue(selection), 5.0);
  EXPECT_EQ(dsu::GetMinMultiplierValue(selection), -3.0);
}

TEST(SeriesClassificationSelection, EqualDefaultArguments) {
  const ProjectVector* xVariable = nullptr;
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  for (auto it = registry->begin(); it != registry->end() && xVariable == nullptr; ++it)
    if (it->GetNumberType() == ProjectVector::XVariable) xVariable = *it;
  ASSERT_NE(xVariable, nullptr);

  Selection selection = Detached(Selection::AxisXY);
  selection.SetXAxis(Typed(xVariable));
  selection.SetYAxis(Typed(xVariable));
  selection.AddSeries(Typed(xVariable), false);
  Data chosen = Typed(xVariable);
  // An explicit number takes this series out of the count. What is left to match is the two axes
  // and the first series, so no mode below can exceed 3.
  chosen.number = 2;
  selection.AddSeries(chosen, false);

  const Data defaulted = Typed(xVariable);
  EXPECT_EQ(dsu::NumberOfEqualDefaultArguments(defaulted, selection, Selection::Normal), 2);  // the axes
  EXPECT_EQ(dsu::NumberOfEqualDefaultArguments(defaulted, selection, Selection::AxisY), 3);   // and a series
  EXPECT_EQ(dsu::NumberOfEqualDefaultArguments(defaulted, selection, Selection::AxisX), 1);   // a series only
  // A number that is not a default never counts, whatever the selection holds.
  EXPECT_EQ(dsu::NumberOfEqualDefaultArguments(chosen, selection, Selection::AxisY), 0);
  EXPECT_EQ(dsu::NumberOfEqualDefaultArguments(Typed("t"), selection, Selection::AxisY), 0);
}

// ---------------------------------------------------------------- on fitted models

class SeriesClassificationModelTest : public projecttest::SeriesModelsFixture {
protected:
  using ModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;
  // Carries the fixture's project, which the functions under test need to find a model from its
  // number.
  Selection ScoreSelection() {
    return Selection(project.Get(), Selection::Normal, ProjectVector::VariablesAndScores, -1, ProjectVector::Observed);
  }
};

TEST_F(SeriesClassificationModelTest, DegreesOfFreedomOnlyForStandardErrors) {
  // The cast selects the const accessor, whose result fits the const hold. GetModel adds a use to
  // the model, and the hold gives it back at the end of the scope, also when an assertion leaves
  // the test early.
  const ModelHold model(static_cast<const NCProject*>(project.Get())->GetModel(plsNumber));
  ASSERT_NE(model.Get(), nullptr);
  // Having a model is not enough: an id that is no standard error still gets the missing value.
  EXPECT_EQ(dsu::GetDF("t", model.Get(), 1), -99.0f);
  EXPECT_EQ(dsu::GetDF("tcvSE", model.Get(), 1), static_cast<float>(model->GetCVStdDevDF(1)));
  EXPECT_EQ(dsu::GetDF("pcvSE", model.Get(), 2), static_cast<float>(model->GetCVStdDevDF(2)));
}

TEST_F(SeriesClassificationModelTest, CriticalDistanceWritesTheComponentCountBack) {
  const Selection selection = ScoreSelection();
  const ModelHold model(static_cast<const NCProject*>(project.Get())->GetModel(pcaNumber));
  ASSERT_NE(model.Get(), nullptr);

  // -1 asks for all components. The function replaces it with the number actually used, which is 3
  // for the fixture's PCA model.
  int components = -1;
  const double all = dsu::GetDCrit(selection, pcaNumber, components);
  EXPECT_EQ(components, 3);
  EXPECT_DOUBLE_EQ(all, model->GetDModXCrit(3, -99.0f, TriState::FollowOptions));
  // Rules out that both sides of the comparison above are merely the missing value -99.
  EXPECT_GT(all, 0.0);

  components = 1;
  EXPECT_DOUBLE_EQ(dsu::GetDCrit(selection, pcaNumber, components),
                   model->GetDModXCrit(1, -99.0f, TriState::FollowOptions));
  EXPECT_EQ(components, 1);

  // Set back to -1, since the previous call left 1; an unknown model must not write a component
  // count.
  components = -1;
  EXPECT_EQ(dsu::GetDCrit(selection, -1, components), -99.0);
  EXPECT_EQ(components, -1);
  EXPECT_EQ(dsu::GetDCrit(selection, 99, components), -99.0);  // no such model
  EXPECT_EQ(components, -1);
}

TEST_F(SeriesClassificationModelTest, ContributionTypeNamesTheModel) {
  // The record attached to the series is where the model number comes from; a series without one
  // reports -1.
  const Data::ModelInfoPtr info(project->GetModelInfo(plsNumber));
  Data score;
  score.SetModelInfoPtr(info);
  score.SetProjectVector(AnyPrototype("t", ProjectVector::VariablesAndScores));
  Selection selection = ScoreSelection();
  selection.AddSeries(score, false);
  int model = 0;
  EXPECT_EQ(dsu::ContributionModeEnum::GetContributionType(&selection, model), dsu::ContributionModeEnum::Score);
  EXPECT_EQ(model, plsNumber);
}

TEST_F(SeriesClassificationModelTest, DefaultFilterOfAModel) {
  using Filter = dsu::DefaultProjectFilter;
  const NCProject* p = project.Get();
  // The flag before SCORE switches the score restriction on. With it set, "p" is refused for being
  // a loading, and Observed keeps out the predicted "tPS".
  const Filter scores(p, plsNumber, 0, ProjectVector::Model, ProjectVector::Observed, true, ProjectVector::SCORE,
                      Filter::NoCorrCheck);
  EXPECT_TRUE(scores(AnyPrototype("t", ProjectVector::VariablesAndScores)));
  EXPECT_FALSE(scores(AnyPrototype("p")));     // a loading
  EXPECT_FALSE(scores(AnyPrototype("tPS")));   // predicted
  EXPECT_FALSE(scores.UseProjectVector(nullptr));

  // The flag is now false, so SCORE no longer restricts anything and "p" passes; ObsAndPred lets
  // "tPS" in.
  const Filter any(p, plsNumber, 0, ProjectVector::Model, ProjectVector::ObsAndPred, false, ProjectVector::SCORE,
                   Filter::NoCorrCheck);
  EXPECT_TRUE(any(AnyPrototype("p")));
  EXPECT_TRUE(any(AnyPrototype("tPS")));
  // The model was cross-validated.
  const ProjectVector* crossValidatedOnly = FirstType([](const ProjectVector& type) {
    return type.OnlyCrossValidated() && type.UseModel() && type.GetObsPredType() == ProjectVector::Observed &&
           (type.GetModelType() & ModelTypeE::PLS) != 0;
  });
  ASSERT_NE(crossValidatedOnly, nullptr);
  // This depends on the fixture switching cvWhenFitting on before it fits its models.
  EXPECT_TRUE(any(crossValidatedOnly)) << crossValidatedOnly->GetName();
  // A PLS model has no orthogonal components.
  const ProjectVector* orthogonal = FirstType([](const ProjectVector& type) {
    return (type.GetComponentType() & ProjectVector::XSideOrthogonal) != 0 && type.GetFirstComponent() != 0 &&
           type.GetObsPredType() == ProjectVector::Observed;
  });
  ASSERT_NE(orthogonal, nullptr);
  EXPECT_FALSE(any(orthogonal)) << orthogonal->GetName();
  // The same type is accepted for the OPLS model, which shows that the refusal above comes from
  // the PLS model and not from the type or the other settings.
  const Filter opls(p, oplsNumber, 0, ProjectVector::Model, ProjectVector::ObsAndPred, false, ProjectVector::SCORE,
                    Filter::NoCorrCheck);
  EXPECT_TRUE(opls(orthogonal)) << orthogonal->GetName();
  // Batch-condition series need a batch project with conditions.
  const ProjectVector* condition = FirstType([](const ProjectVector& type) {
    return type.GetNumberType() == ProjectVector::BatchConditionVariable;
  });
  ASSERT_NE(condition, nullptr);
  EXPECT_FALSE(any(condition));

  // The two filters differ only in the correlation check, so each must accept exactly what the
  // other refuses of "p" and "p(corr)".
  const Filter noCorr(p, plsNumber, 0, ProjectVector::Model, ProjectVector::Observed, false, ProjectVector::SCORE,
                      Filter::ExcludeCorrelationScaled);
  const Filter onlyCorr(p, plsNumber, 0, ProjectVector::Model, ProjectVector::Observed, false, ProjectVector::SCORE,
                        Filter::OnlyCorrelationScaled);
  EXPECT_FALSE(noCorr(AnyPrototype("p(corr)")));
  EXPECT_TRUE(noCorr(AnyPrototype("p")));
  EXPECT_TRUE(onlyCorr(AnyPrototype("p(corr)")));
  EXPECT_FALSE(onlyCorr(AnyPrototype("p")));
  // Copies filter alike.
  Filter copy = onlyCorr;
  EXPECT_TRUE(copy(AnyPrototype("p(corr)")));
  // Assigning over a filter with the opposite check must replace that check too: the answer for
  // "p(corr)" turns from true to false.
  copy = noCorr;
  EXPECT_FALSE(copy(AnyPrototype("p(corr)")));
}

TEST_F(SeriesClassificationModelTest, TimeVectorNeedsADateTimeVariable) {
  const Data::ModelInfoPtr info(project->GetModelInfo(plsNumber));
  const ProjectVector* xVariable = FirstType([](const ProjectVector& type) {
    return type.GetNumberType() == ProjectVector::XVariable && type.GetType() == ProjectVector::VariablesAndScores &&
           type.UseModel() && (type.GetModelType() & ModelTypeE::PLS) != 0;
  });
  ASSERT_NE(xVariable, nullptr);
  Selection selection = ScoreSelection();
  // The PLS model has four X terms, A to D. 1 and 4 are the first and last of them, 5 is the first
  // position past the end, 99 lies far beyond it, and AllNumbers names no single term.
  for (const ProjectVector::Number number : {1u, 4u, 5u, 99u, ProjectVector::AllNumbers}) {
    Data data;
    data.SetModelInfoPtr(info);
    data.SetProjectVector(xVariable);
    data.number = number;
    // The model's terms are plain variables: found, but none holds dates;
    // a number past the terms is no position.
    EXPECT_EQ(dsu::GetTimeVector(selection, data), nullptr) << number;
  }
  Data item = Typed("VarDS", ProjectVector::VariablesAndScores);
  item.number = 12345;
  EXPECT_EQ(dsu::GetTimeVector(selection, item), nullptr);
  EXPECT_EQ(dsu::GetTimeVector(selection, Typed("Date/Time")), nullptr);  // no default time variable
  // A series without a type has no time variable either and gives null.
  EXPECT_EQ(dsu::GetTimeVector(selection, Data()), nullptr);
}

TEST_F(SeriesClassificationModelTest, AvailabilityForATargetModel) {
  const Data::ModelInfoPtr pls(project->GetModelInfo(plsNumber));
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  // Looks the type up for the PLS model itself, so that the series starts from the prototype that
  // model uses; AnyPrototype would take the first one of that id.
  auto modelSeries = [&pls, registry](const char* id, ProjectVector::VectorTypeEnum vectorType) {
    Data data;
    data.SetModelInfoPtr(pls);
    const auto found = registry->Find(id, vectorType, ProjectVector::Model, pls.Get());
    // A lambda returning a value cannot use a fatal assertion, so the condition below repeats the
    // test to keep the end iterator from being dereferenced.
    EXPECT_NE(found, registry->end()) << id;
    if (found != registry->end()) data.SetProjectVector(*found);
    return data;
  };
  const dsu::CheckIfVectorIsAvailable toPCA(project.Get(), pcaNumber);
  EXPECT_TRUE(toPCA(NumSeries()));  // no model
  EXPECT_TRUE(toPCA(modelSeries("t", ProjectVector::VariablesAndScores)));
  // A PCA model has no responses and therefore no regression coefficients.
  EXPECT_FALSE(toPCA(modelSeries("CoeffCS", ProjectVector::ObservationsAndLoadings)));

  // An id with its own prototype for O2PLS models moves to that one.
  NCO2PLSModel* fitted = nullptr;
  const int o2pls = AddFittedO2PLS(&fitted);
  ASSERT_GT(o2pls, 0);
  // Built only after the O2PLS model exists, because the checker is tied to its target by model
  // number.
  const dsu::CheckIfVectorIsAvailable toO2PLS(project.Get(), o2pls);
  EXPECT_TRUE(toO2PLS(modelSeries("DModX", ProjectVector::VariablesAndScores)));
  // WasReplaced speaks of the latest call only: it is true after "DModX" and false again after
  // "t", whose type serves both models. It must be read before the next series is checked.
  EXPECT_TRUE(toO2PLS.WasReplaced());
  EXPECT_TRUE(toO2PLS(modelSeries("t", ProjectVector::VariablesAndScores)));
  EXPECT_FALSE(toO2PLS.WasReplaced());

  // Predicted series move to a model that can predict the prediction set.
  const Data predicted = modelSeries("tPS", ProjectVector::VariablesAndScores);
  EXPECT_TRUE(toPCA(predicted));
  // Asked twice on purpose: the same checker must give the same answer for an unchanged series.
  EXPECT_TRUE(toPCA(predicted));

  // Lag series need a model with lags.
  const ProjectVector* lagged = FirstType([](const ProjectVector& type) {
    return type.GetType() == ProjectVector::FLag && type.UseModel() && (type.GetModelType() & ModelTypeE::PLS) != 0 &&
           type.GetObsPredType() == ProjectVector::Observed;
  });
  ASSERT_NE(lagged, nullptr);
  Data lags;
  lags.SetModelInfoPtr(pls);
  lags.SetProjectVector(lagged);
  // The target is the series' own model, so the refusal is due to the missing lags and not to a
  // change of model.
  const dsu::CheckIfVectorIsAvailable toPLS(project.Get(), plsNumber);
  EXPECT_FALSE(toPLS(lags)) << lagged->GetName();

  // No model has number 99. A series that belongs to a model is refused, while the numbering
  // series, which needs none, still passes.
  const dsu::CheckIfVectorIsAvailable toNowhere(project.Get(), 99);
  EXPECT_FALSE(toNowhere(modelSeries("t", ProjectVector::VariablesAndScores)));
  EXPECT_TRUE(toNowhere(NumSeries()));
}

TEST_F(SeriesClassificationModelTest, UpdateProjectVectorForAnotherModel) {
  const Data::ModelInfoPtr pls(project->GetModelInfo(plsNumber));
  const Data::ModelInfoPtr pca(project->GetModelInfo(pcaNumber));
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  // The type is looked up for the source model; the updater is later built with the target's
  // record and applied to the series.
  const auto plsScores = registry->Find("t", ProjectVector::VariablesAndScores, ProjectVector::Model, pls.Get());
  ASSERT_NE(plsScores, registry->end());

  // The same type serves the target: nothing to write back.
  Data scores;
  scores.SetModelInfoPtr(pls);
  scores.SetProjectVector(*plsScores);
  EXPECT_FALSE(dsu::UpdateProjectVector(pca.Get())(scores));
  // Compared by pointer, since the registry holds one shared prototype: "t" must remain the very
  // same one.
  EXPECT_EQ(scores.GetProjectVector(), *plsScores);

  // A series the target model cannot have: the type goes, and the caller is
  // told to store the series again.
  const auto coefficients = registry->Find("CoeffCS", ProjectVector::ObservationsAndLoadings, ProjectVector::Model,
                                           pls.Get());
  ASSERT_NE(coefficients, registry->end());
  Data data;
  data.SetModelInfoPtr(pls);
  data.SetProjectVector(*coefficients);
  EXPECT_TRUE(dsu::UpdateProjectVector(pca.Get())(data));
  EXPECT_EQ(data.GetProjectVector(), nullptr);

  EXPECT_FALSE(dsu::UpdateProjectVector(pca.Get())(data));  // nothing left to replace
  Data numbering = NumSeries();
  EXPECT_FALSE(dsu::UpdateProjectVector(pca.Get())(numbering));
  // False is also the answer for a series without a type, as just above, so the type is checked
  // separately to show that it was kept.
  EXPECT_NE(numbering.GetProjectVector(), nullptr);
}

}  // namespace seriesclassificationtest
