// Contribution series: one row per table, labelled with the model, the
// observations (or batch points) compared and the weight. Labels are built
// in growable strings; observation and batch names never act as formats.
// Where the label names a Y term it becomes a template whose "%s" the row
// fills in, and every percent sign copied into it before is doubled.
#include <string>

#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "model/pls/NCPLSModel.h"
#include "model/pls/NCPLSPredictions.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/core/NCProject.h"
#include "project/options/NCProjectOptions.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/utilities/BatchConversion.h"
#include "utilities/Exception.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using ContributionWeight = WeightTypeE::WeightType;
using ContributionObservationIDs = NCIntegralVector<unsigned long, 0>;

// From four observations on a list is shown as a group.
constexpr std::size_t kContributionGroupSize = 4;

// Kept in one place because ContributionYTerm serves both the list and the batch point methods,
// which therefore report a bad index with the same words.
constexpr const char* kContributionYIndexText =
    "Y-variable index out of range in GetProjectData::GetContributionScoresSingleWeight";

std::string ContributionWeightName(ContributionWeight weight) {
  // A weight type without a name becomes an empty string; building a std::string from a null
  // pointer is not allowed.
  const char* name = WeightTypeE::GetWeightName(weight);
  return name != nullptr ? name : "";
}

// Weight types 5 and 6 weigh by the coefficients of one Y term.
bool ContributionNamesYTerm(ContributionWeight weight) {
  // These two types send the score methods down the template path, where the row fills in the name
  // of the Y term. The others get a label that is complete at once.
  return weight == WeightTypeE::AbsCoeffCS || weight == WeightTypeE::CoeffCS;
}

void RefuseEmptyContribution(bool empty) {
  // Called first in the public methods, before a model is read. Only the examined observations are
  // tested: an empty reference is valid and means the average.
  if (empty) throw NCError("A contribution needs at least one observation.");
}

// The names of the listed positions among numbers, under the project's
// observation label identifier.
std::vector<std::string> ContributionObservationNames(const NCProject& project,
                                                      const ContributionObservationIDs* numbers,
                                                      const std::list<int>& positions) {
  // A missing list counts as zero observations, so the first position asked for ends in the error
  // below and the null pointer is never used.
  const int count = numbers != nullptr ? numbers->Size() : 0;
  const NCObservations* observations = project.GetObservations();
  const int alias = project.GetProjectOptions()->observationLabelID;
  std::vector<std::string> names;
  for (int position : positions) {
    // Positions count from 1. In a set of four observations, positions 1 to 4 pass, while 0 and 5
    // throw before they can be used as an index.
    if (position < 1 || position > count) {
      CString text;
      text.Format("Observation %i of the contribution lies outside the %i observations.", position, count);
      throw NCError(text);
    }
    // Two steps: the position gives the observation's number, and that number finds its
    // description in the project.
    const ObservationInfo* info = observations != nullptr ? (*observations)[(*numbers)[position]] : nullptr;
    // An observation without a description still adds an empty name. The list keeps its length, on
    // which the choice between names and "Group" rests.
    names.emplace_back(info != nullptr ? info->GetUserID(alias) : "");
  }
  return names;
}

std::string JoinContributionNames(const std::vector<std::string>& names) {
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The separator goes before each name but the first, so one name stands alone and an empty
    // list gives an empty text.
    if (i > 0) joined += ", ";
    joined += names[i];
  }
  return joined;
}

// "(Obs {A, B} - Group)" and the like: the observations, then the reference.
std::string ContributionComparisonText(const std::vector<std::string>& reference,
                                       const std::vector<std::string>& observations) {
  // Each side is judged by itself. A and B against nothing give "(Obs {A, B} - Average)", A
  // against four gives "(Obs A - Group)", and four against four give "(Group 2 - Group 1)".
  const bool observationGroup = observations.size() >= kContributionGroupSize;
  const bool referenceGroup = reference.size() >= kContributionGroupSize;
  const auto named = [](const std::vector<std::string>& names) {
    // Braces appear from two names on, so that the commas inside them are not taken for a break
    // between the two sides.
    const bool braces = names.size() > 1;
    return std::string("Obs ") + (braces ? "{" : "") + JoinContributionNames(names) + (braces ? "}" : "");
  };
  // The numbers 1 and 2 are added only when both sides are groups, as they are needed just to tell
  // them apart; the reference is then group 1.
  std::string text;
  if (observationGroup)
    text = std::string("(Group") + (referenceGroup ? " 2" : "");
  else
    text = "(" + named(observations);
  // Tested before the group case: an empty reference is a comparison with the average and must not
  // come out as an empty pair of names.
  if (reference.empty())
    text += " - Average";
  else if (referenceGroup)
    text += std::string(" - Group") + (observationGroup ? " 1" : "");
  else
    text += " - " + named(reference);
  return text + ")";
}

// "[Group]" from four observations on, else the names in parentheses.
std::string ContributionDistanceText(const std::vector<std::string>& observations) {
  // A distance has no reference side, so a group needs no number. Three observations still read
  // "(A, B, C)"; a fourth turns the text into "[Group]".
  if (observations.size() >= kContributionGroupSize) return "[Group]";
  return "(" + JoinContributionNames(observations) + ")";
}

std::string ContributionEscaped(const std::string& text) {
  // Needed only for text that ends up in a template. Used on a finished label, it would leave
  // doubled percent signs for the user to see.
  return static_cast<const char*>(GetProjectData::EscapeForLabel(text.c_str()));
}

// ", Weight=p2" for one weight; none for the Y-predicted form (type 6).
std::string ContributionSingleWeightText(ContributionWeight weight, int component) {
  // Handled apart so that no component number follows "None".
  if (weight == WeightTypeE::None) return ", Weight=" + ContributionWeightName(weight);
  // For this type ContributionScoreStart has already put the component in brackets behind "YPred
  // Contrib", and the Y term follows at the end, so a weight text would only repeat them.
  if (weight == WeightTypeE::CoeffCS) return "";
  return ", Weight=" + ContributionWeightName(weight) + std::to_string(component);
}

// ", Weight=w*1w*3": the weight's name and each component, in list order.
std::string ContributionMultiWeightText(ContributionWeight weight, const std::list<int>& components) {
  std::string text = ", Weight=";
  // The name is repeated for each component, so the label grows with the list. An empty list
  // leaves just ", Weight=".
  for (int c : components) text += ContributionWeightName(weight) + std::to_string(c);
  return text;
}

const ColumnTerm& ContributionYTerm(const ColumnTerms* terms, int yIndex) {
  // Y indexes count from 1. A model without Y terms is refused in the same way as an index past
  // the end, before the list is used.
  if (terms == nullptr || yIndex < 1 || yIndex > terms->Size()) throw Exception(CString(kContributionYIndexText));
  return (*terms)[yIndex];
}

// The common head of the labels: model 3 gives "M3.".
std::string ContributionModelPrefix(int n) { return "M" + std::to_string(n) + "."; }

// The label start of a score contribution: "M1.Score Contrib", the PS form
// "M1.Score ContribPS", and for weight type 6 "M1.YPred Contrib[2]".
std::string ContributionScoreStart(int n, ContributionWeight weight, int component, bool predictionSet, bool combined) {
  std::string start = ContributionModelPrefix(n);
  // The words for a combined contribution come before the kind of series: "M1.Combined square
  // Score Contrib".
  if (combined) start += "Combined square ";
  const char* ps = predictionSet ? "PS" : "";
  // Only this weight puts the component into the start of the label. The other types leave it to
  // the weight text, so component has no effect on them here.
  if (weight == WeightTypeE::CoeffCS)
    start += std::string("YPred Contrib") + ps + "[" + std::to_string(component) + "]";
  else
    start += std::string("Score Contrib") + ps;
  return start;
}

}  // namespace

// ------------------------------------------------------------------ workset and prediction-set lists

GetProjectData::Table GetProjectData::GetContributionScoresSingleWeight(int n, const List& reference,
                                                                        const List& observations,
                                                                        WeightTypeE::WeightType weight, int component,
                                                                        int yIndex, TriState::State tri) {
  RefuseEmptyContribution(observations.empty());
  // The handle is kept for the whole method, because numbers and the matrix call both use pointers
  // into this model.
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetContributionScoresSingleWeightColumnIDs(n, tri);
  const ContributionObservationIDs* numbers = model->GetObsIDs();
  // Both lists are positions in the model's own observations. The names are looked up before any
  // values are calculated, so a wrong position stops the call early.
  const std::string comparison =
      ContributionComparisonText(ContributionObservationNames(*project, numbers, reference),
                                 ContributionObservationNames(*project, numbers, observations));
  const std::string start = ContributionScoreStart(n, weight, component, false, false);
  const std::string weightText = ContributionSingleWeightText(weight, component);
  // Only in this branch are Y terms asked for; with the other weights yIndex is passed on to the
  // matrix but not checked here.
  if (ContributionNamesYTerm(weight)) {
    const auto predictive = matrices->GetPredictiveModel(n);
    // Throws for a bad index before the matrix is calculated, and supplies the term whose name the
    // row label needs.
    const ColumnTerm& y = ContributionYTerm(predictive->GetYTerms(), yIndex);
    // Only the comparison holds names from the data, so only it is escaped. An observation "A%"
    // becomes "A%%" and returns to "A%" when the row fills in "%s", as in "M1.YPred Contrib[2](Obs
    // A% - Average), Yield".
    const std::string pattern = start + ContributionEscaped(comparison) + weightText + ", %s";
    // The row is built from the Y term itself, and the template supplies the text around its name.
    const RowIDs rows(y, NCStringVector(std::vector<CString>{CString(pattern.c_str())}), project, false);
    const auto values = matrices->GetContributionScoresSingleWeightMatrix(n, &reference, &observations, weight,
                                                                          component, yIndex, tri, model.Get());
    return std::make_unique<ProjectData>(rows, columns, *values);
  }
  const auto values = matrices->GetContributionScoresSingleWeightMatrix(n, &reference, &observations, weight, component,
                                                                        yIndex, tri, model.Get());
  // This label is complete and is not used as a format, so the names go in unescaped.
  return SingleRowTable(CString((start + comparison + weightText).c_str()), columns, *values);
}

// Same course as the workset form, but the positions of both lists count within the prediction
// set. Position 1 is its first observation and not the model's.
GetProjectData::Table GetProjectData::GetContributionScoresPSSingleWeight(int n, const List& reference,
                                                                          const List& observations,
                                                                          WeightTypeE::WeightType weight, int component,
                                                                          int yIndex, TriState::State tri) {
  RefuseEmptyContribution(observations.empty());
  const auto predictionSet = matrices->GetPredictions(n, true);
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetContributionScoresPSSingleWeightColumnIDs(n, tri);
  // Taken from the prediction set; the model's own list here would give the names of other
  // observations without any error as long as the positions fit.
  const ContributionObservationIDs* numbers = predictionSet->GetObsIDs();
  const std::string comparison =
      ContributionComparisonText(ContributionObservationNames(*project, numbers, reference),
                                 ContributionObservationNames(*project, numbers, observations));
  const std::string start = ContributionScoreStart(n, weight, component, true, false);
  const std::string weightText = ContributionSingleWeightText(weight, component);
  if (ContributionNamesYTerm(weight)) {
    // The Y terms come from the predictions and not from the model, through a second handle that
    // has to live until rows has been built from y.
    const auto predictive = matrices->GetPredictivePredictions(n);
    const ColumnTerm& y = ContributionYTerm(predictive->GetYTerms(), yIndex);
    const std::string pattern = start + ContributionEscaped(comparison) + weightText + ", %s";
    const RowIDs rows(y, NCStringVector(std::vector<CString>{CString(pattern.c_str())}), project, false);
    // The matrix needs the model for the weights and the prediction set for the observations, and
    // takes both as raw pointers owned by the handles above.
    const auto values = matrices->GetContributionScoresPSSingleWeightMatrix(
        n, &reference, &observations, weight, component, yIndex, tri, model.Get(), predictionSet.Get());
    return std::make_unique<ProjectData>(rows, columns, *values);
  }
  const auto values = matrices->GetContributionScoresPSSingleWeightMatrix(
      n, &reference, &observations, weight, component, yIndex, tri, model.Get(), predictionSet.Get());
  return SingleRowTable(CString((start + comparison + weightText).c_str()), columns, *values);
}

GetProjectData::Table GetProjectData::GetContributionScoresMultiWeight(int n, const List& reference,
                                                                       const List& observations,
                                                                       WeightTypeE::WeightType weight,
                                                                       const List* components, TriState::State tri) {
  RefuseEmptyContribution(observations.empty());
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetContributionScoresMultiWeightColumnIDs(n, tri);
  const ContributionObservationIDs* numbers = model->GetObsIDs();
  // components may be null, but the label has to walk a real list. The same list then goes to the
  // matrix, so the components named are the ones that were weighed.
  const auto weighed = GetProjectDataMatrix::ListOrRange(1, model->GetComponents(), components);
  // The start is asked for with no weight and component 0 on purpose: the label then reads "Score
  // Contrib" for any weight, and the components are listed at its end.
  const std::string label = ContributionScoreStart(n, WeightTypeE::None, 0, false, false) +
                            ContributionComparisonText(ContributionObservationNames(*project, numbers, reference),
                                                       ContributionObservationNames(*project, numbers, observations)) +
                            ContributionMultiWeightText(weight, *weighed);
  // Takes no Y index: a weight over several components is not tied to one Y term, which is why the
  // label needs no template.
  const auto values = matrices->GetContributionScoresMultiWeightMatrix(n, &reference, &observations, weight,
                                                                       weighed.get(), tri, model.Get());
  return SingleRowTable(CString(label.c_str()), columns, *values);
}

// The observations come from the prediction set, while the range of components is still the
// model's.
GetProjectData::Table GetProjectData::GetContributionScoresPSMultiWeight(int n, const List& reference,
                                                                         const List& observations,
                                                                         WeightTypeE::WeightType weight,
                                                                         const List* components, TriState::State tri) {
  RefuseEmptyContribution(observations.empty());
  const auto predictionSet = matrices->GetPredictions(n, true);
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetContributionScoresPSMultiWeightColumnIDs(n, tri);
  const ContributionObservationIDs* numbers = predictionSet->GetObsIDs();
  const auto weighed = GetProjectDataMatrix::ListOrRange(1, model->GetComponents(), components);
  const std::string label = ContributionScoreStart(n, WeightTypeE::None, 0, true, false) +
                            ContributionComparisonText(ContributionObservationNames(*project, numbers, reference),
                                                       ContributionObservationNames(*project, numbers, observations)) +
                            ContributionMultiWeightText(weight, *weighed);
  // weighed keeps ownership of the list and only lends its pointer for the call, so it has to
  // outlive the calculation.
  const auto values = matrices->GetContributionScoresPSMultiWeightMatrix(
      n, &reference, &observations, weight, weighed.get(), tri, model.Get(), predictionSet.Get());
  return SingleRowTable(CString(label.c_str()), columns, *values);
}

namespace {

// ", Weight=None", ", Weight=abs(CoeffCS)(Yield)[2]" (the Y term's first
// variable by its first identifier), or ", Weight=CoeffCS[2]".
std::string ContributionDModXWeightText(const NCProject& project, const ProjectionModel& model,
                                        ContributionWeight weight, int component, int yIndex) {
  // Ends here without a component, so no Y term is looked for and yIndex may have any value.
  if (weight == WeightTypeE::None) return ", Weight=" + ContributionWeightName(weight);
  const std::string index = "[" + std::to_string(component) + "]";
  // Most weights need just their name and the component in brackets. Only the absolute
  // coefficients go on to the Y term, so yIndex matters for them alone.
  if (weight != WeightTypeE::AbsCoeffCS) return ", Weight=" + ContributionWeightName(weight) + index;
  const PredictiveModel* predictive = model.GetPredictiveModel();
  // A model without a predictive side leaves terms null, and the test below turns that into the
  // same error as an index out of range.
  const ColumnTerms* terms = predictive != nullptr ? predictive->GetYTerms() : nullptr;
  if (terms == nullptr || yIndex < 1 || yIndex > terms->Size()) {
    CString text;
    text.Format("Y-variable index %i is out of range for the DModX contribution.", yIndex);
    throw NCError(text);
  }
  const NCVariables* variables = project.GetVariables();
  // A term may be built from several variables; the first one stands for it here, under its first
  // identifier. A variable that cannot be named leaves empty parentheses.
  const char* yName = variables != nullptr ? variables->GetUserID((*terms)[yIndex].GetMotherVariable(1), 1) : nullptr;
  return ", Weight=" + ContributionWeightName(weight) + "(" + (yName != nullptr ? yName : "") + ")" + index;
}

}  // namespace

GetProjectData::Table GetProjectData::GetContributionDModX(int n, const List& observations,
                                                           WeightTypeE::WeightType weight, int component, int yIndex,
                                                           TriState::State tri) {
  RefuseEmptyContribution(observations.empty());
  // The general projection model is enough here, so a model without Y terms can be used as long as
  // the weight does not ask for one.
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetContributionDModXColumnIDs(n, tri);
  const std::string names =
      ContributionDistanceText(ContributionObservationNames(*project, model->GetObsIDs(), observations));
  // The values refuse a weight the model cannot give before the label asks
  // for a Y term the model may not have.
  const auto values =
      matrices->GetContributionDModXMatrix(n, &observations, weight, component, yIndex, tri, model.Get());
  // For component 2, observation A and no weight the label is "M1.DModXContrib[2](A),
  // Weight=None".
  const std::string label = ContributionModelPrefix(n) + "DModXContrib[" + std::to_string(component) + "]" + names +
                            ContributionDModXWeightText(*project, *model, weight, component, yIndex);
  return SingleRowTable(CString(label.c_str()), columns, *values);
}

// Like the workset form, values are calculated before the label is put together, so the matrix
// accessor is the first to judge the weight.
GetProjectData::Table GetProjectData::GetContributionDModXPS(int n, const List& observations,
                                                             WeightTypeE::WeightType weight, int component, int yIndex,
                                                             TriState::State tri) {
  RefuseEmptyContribution(observations.empty());
  const auto predictionSet = matrices->GetPredictions(n, true);
  const auto model = matrices->GetProjectionModel(n);
  // The columns are those of the workset form, since the variables are the model's in both cases;
  // only the observations differ.
  const ColumnIDs columns = GetContributionDModXColumnIDs(n, tri);
  const std::string names =
      ContributionDistanceText(ContributionObservationNames(*project, predictionSet->GetObsIDs(), observations));
  const auto values = matrices->GetContributionDModXPSMatrix(n, &observations, weight, component, yIndex, tri,
                                                             model.Get(), predictionSet.Get());
  const std::string label = ContributionModelPrefix(n) + "DModXContribPS[" + std::to_string(component) + "]" + names +
                            ContributionDModXWeightText(*project, *model, weight, component, yIndex);
  return SingleRowTable(CString(label.c_str()), columns, *values);
}

namespace {

std::string ContributionDModYWeightText(ContributionWeight weight, int component) {
  // The form differs from the DModX text: the component follows the name directly, without
  // brackets, and no Y term is named because all responses are columns.
  if (weight == WeightTypeE::None) return ", Weight=" + ContributionWeightName(weight);
  return ", Weight=" + ContributionWeightName(weight) + std::to_string(component);
}

bool ContributionDModYTakes(ContributionWeight weight) {
  // The two weights with which a distance to the responses can be weighed. The list methods for
  // workset and prediction set both ask here, so they accept the same ones.
  return weight == WeightTypeE::None || weight == WeightTypeE::RYCum;
}

}  // namespace

GetProjectData::Table GetProjectData::GetContributionDModY(int n, const List& observations,
                                                           WeightTypeE::WeightType weight, int component) {
  RefuseEmptyContribution(observations.empty());
  // The handle has two sides: owner, the projection model with the observations, and model, the
  // predictive part that the matrix works on.
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetContributionDModYColumnIDs(n);
  if (!ContributionDModYTakes(weight))
    throw NCError("Internal error.\nWrong weight type in GetProjectData::GetContributionDModY.");
  // For component 2 and the observations A and B without a weight this gives
  // "M1.DModYContrib[2](A, B), Weight=None".
  const std::string label =
      ContributionModelPrefix(n) + "DModYContrib[" + std::to_string(component) + "]" +
      ContributionDistanceText(ContributionObservationNames(*project, model.owner->GetObsIDs(), observations)) +
      ContributionDModYWeightText(weight, component);
  // Reached only after the weight and the positions have been accepted, so the calculation does
  // not start for input the label had to refuse.
  const auto values = matrices->GetContributionDModYMatrix(n, &observations, weight, component, model.model);
  return SingleRowTable(CString(label.c_str()), columns, *values);
}

GetProjectData::Table GetProjectData::GetContributionDModYPS(int n, const List& observations,
                                                             WeightTypeE::WeightType weight, int component) {
  RefuseEmptyContribution(observations.empty());
  // The predictions carry both the observations for the label and what the matrix needs, so no
  // model is fetched beside them.
  const auto predictionSet = matrices->GetPredictivePredictions(n);
  const ColumnIDs columns = GetContributionDModYPSColumnIDs(n);
  if (!ContributionDModYTakes(weight))
    throw NCError("Internal error.\nWrong weight type in GetProjectData::GetContributionDModYPS.\nSorry.");
  const std::string label =
      ContributionModelPrefix(n) + "DModYContribPS[" + std::to_string(component) + "]" +
      ContributionDistanceText(ContributionObservationNames(*project, predictionSet->GetObsIDs(), observations)) +
      ContributionDModYWeightText(weight, component);
  // The pointer is lent for this call only; predictionSet keeps the object alive until the table
  // has been made.
  const auto values = matrices->GetContributionDModYPSMatrix(n, &observations, weight, component, predictionSet.Get());
  return SingleRowTable(CString(label.c_str()), columns, *values);
}

// ------------------------------------------------------------------ batch points

namespace {

std::string ContributionBatchPointsText(const NCProject& project, int n, const GetProjectData::BatchPoints& reference,
                                        const GetProjectData::BatchPoints& points) {
  // The batch names are copied as they are, percent signs included. A caller that puts the text
  // into a template has to escape it first.
  return static_cast<const char*>(ProjectUtilities::AddContributionBatchPoints(project, n, reference, points));
}

}  // namespace

GetProjectData::Table GetProjectData::GetContributionScoresSingleWeight(int n, const BatchPoints& reference,
                                                                        const BatchPoints& points,
                                                                        WeightTypeE::WeightType weight, int component,
                                                                        int yIndex, TriState::State tri,
                                                                        bool combined) {
  // Tests the examined points only. An empty reference is passed on to the text and to the matrix.
  RefuseEmptyContribution(points.empty());
  const auto model = matrices->GetPLSModel(n);
  const ColumnIDs columns = GetContributionScoresSingleWeightColumnIDs(n, tri);
  const std::string start = ContributionScoreStart(n, weight, component, false, combined);
  const std::string batchText = ContributionBatchPointsText(*project, n, reference, points);
  const std::string weightText = ContributionSingleWeightText(weight, component);
  // The calculation is wrapped up so that both branches share one call, yet it runs only after the
  // Y term has been checked. It captures by reference and must not be used after this method ends.
  const auto values = [&] {
    return matrices->GetContributionScoresSingleWeightMatrix(n, reference, points, weight, component, yIndex, tri,
                                                             model.Get(), combined);
  };
  if (ContributionNamesYTerm(weight)) {
    // The cast selects the predictive side of the PLS model, whose Y terms are the ones yIndex
    // counts in.
    const ColumnTerm& y = ContributionYTerm(static_cast<const PredictiveModel&>(*model).GetYTerms(), yIndex);
    const std::string pattern = start + ContributionEscaped(batchText) + weightText + ", %s";
    const RowIDs rows(y, NCStringVector(std::vector<CString>{CString(pattern.c_str())}), project, false);
    // The matrix lives until the end of this statement, long enough for the table to be
    // constructed from it.
    return std::make_unique<ProjectData>(rows, columns, *values());
  }
  // Nothing fills in this label later, so the batch text is joined without escaping. The
  // calculation runs here for the weights that name no Y term.
  return SingleRowTable(CString((start + batchText + weightText).c_str()), columns, *values());
}

GetProjectData::Table GetProjectData::GetContributionScoresPSSingleWeight(int n, const BatchPoints& reference,
                                                                          const BatchPoints& points,
                                                                          WeightTypeE::WeightType weight, int component,
                                                                          int yIndex, TriState::State tri,
                                                                          bool combined) {
  RefuseEmptyContribution(points.empty());
  // The set gives the values for the batch points, while the model below gives the weights and the
  // columns; the deferred calculation uses both handles.
  const auto predictionSet = matrices->GetPredictions(n, true);
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetContributionScoresPSSingleWeightColumnIDs(n, tri);
  const std::string start = ContributionScoreStart(n, weight, component, true, combined);
  const std::string batchText = ContributionBatchPointsText(*project, n, reference, points);
  const std::string weightText = ContributionSingleWeightText(weight, component);
  const auto values = [&] {
    return matrices->GetContributionScoresPSSingleWeightMatrix(n, reference, points, weight, component, yIndex, tri,
                                                               model.Get(), predictionSet.Get(), combined);
  };
  if (ContributionNamesYTerm(weight)) {
    // Read only for the weights that name a Y term, so the other weights do not depend on PLS
    // predictions here.
    const auto pls = matrices->GetPLSPredictions(n);
    const ColumnTerm& y = ContributionYTerm(pls->GetYTerms(), yIndex);
    const std::string pattern = start + ContributionEscaped(batchText) + weightText + ", %s";
    const RowIDs rows(y, NCStringVector(std::vector<CString>{CString(pattern.c_str())}), project, false);
    return std::make_unique<ProjectData>(rows, columns, *values());
  }
  return SingleRowTable(CString((start + batchText + weightText).c_str()), columns, *values());
}

// The batch form of the weighing over several components: the points take the place of the
// observation lists, and combined changes both the start of the label and the values.
GetProjectData::Table GetProjectData::GetContributionScoresMultiWeight(int n, const BatchPoints& reference,
                                                                       const BatchPoints& points,
                                                                       WeightTypeE::WeightType weight,
                                                                       const List* components, TriState::State tri,
                                                                       bool combined) {
  RefuseEmptyContribution(points.empty());
  const auto model = matrices->GetPLSModel(n);
  const ColumnIDs columns = GetContributionScoresMultiWeightColumnIDs(n, tri);
  // The cast selects the projection side of the PLS model for the number of components, which
  // limits the range used when no list is given.
  const auto weighed =
      GetProjectDataMatrix::ListOrRange(1, static_cast<const ProjectionModel&>(*model).GetComponents(), components);
  const std::string label = ContributionScoreStart(n, WeightTypeE::None, 0, false, combined) +
                            ContributionBatchPointsText(*project, n, reference, points) +
                            ContributionMultiWeightText(weight, *weighed);
  // combined has to reach the label and the matrix alike; otherwise plain values could stand under
  // "Combined square".
  const auto values = matrices->GetContributionScoresMultiWeightMatrix(n, reference, points, weight, weighed.get(), tri,
                                                                       model.Get(), combined);
  return SingleRowTable(CString(label.c_str()), columns, *values);
}

GetProjectData::Table GetProjectData::GetContributionScoresPSMultiWeight(int n, const BatchPoints& reference,
                                                                         const BatchPoints& points,
                                                                         WeightTypeE::WeightType weight,
                                                                         const List* components, TriState::State tri,
                                                                         bool combined) {
  RefuseEmptyContribution(points.empty());
  const auto predictionSet = matrices->GetPredictions(n, true);
  // A general projection model is enough here, while the workset form above asks for a PLS model.
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetContributionScoresPSMultiWeightColumnIDs(n, tri);
  const auto weighed = GetProjectDataMatrix::ListOrRange(1, model->GetComponents(), components);
  const std::string label = ContributionScoreStart(n, WeightTypeE::None, 0, true, combined) +
                            ContributionBatchPointsText(*project, n, reference, points) +
                            ContributionMultiWeightText(weight, *weighed);
  // Model, prediction set and component list are all lent as raw pointers, so their three owners
  // have to stay in scope until the values are back.
  const auto values = matrices->GetContributionScoresPSMultiWeightMatrix(
      n, reference, points, weight, weighed.get(), tri, model.Get(), predictionSet.Get(), combined);
  return SingleRowTable(CString(label.c_str()), columns, *values);
}
