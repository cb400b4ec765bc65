/*
 * Answers questions about series and whole selections from their registered types: contribution
 * mode, correlation scaling, standard errors, critical distance, time variables and the kind of
 * item a series names. Several functions pass a lambda to VisitAxesAndSeries, where answering true
 * ends the walk and answering false goes on to the next series. Twin ids come from two constant
 * tables searched from the top. DefaultProjectFilter gathers facts about project and model once
 * and then judges types one by one. For a move to another model, CheckIfVectorIsAvailable tests a
 * series and UpdateProjectVector exchanges its type.
 */
#include "project/seriesselection/SeriesClassification.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSetInfo.h"
#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "model/projection/TriState.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/ProjectVectorDataDetail.h"
#include "project/seriesselection/SelectionDetail.h"
#include "project/seriesselection/TransformationData.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "utilities/OvPointer.h"

namespace DataSeriesUtilities {
namespace {

// Stands for "no value" in the functions here that return plain numbers; callers have to compare
// with it before they calculate with a result.
constexpr double kMissing = -99.0;

// One row of a lookup table that is read in both directions; the first matching row wins, so the
// order of rows matters wherever an id occurs twice.
struct IdPair {
  const char* plain;
  const char* twin;
};

// Plain loading or score id and its correlation-scaled twin. The weights
// w* and w*c map onto the loadings' twins; "po" appears twice, the first
// entry decides.
constexpr IdPair kCorrelationPairs[] = {
    {"t", "t(corr)"},   {"p", "p(corr)"},    {"c", "c(corr)"},    {"pc", "pc(corr)"}, {"pq", "pq(corr)"},
    {"po", "po(corr)"}, {"w*", "p(corr)"},   {"w*c", "pc(corr)"}, {"po", "po(corr)"}, {"to", "to(corr)"},
};

// Spelled out because the twins follow no single suffix rule: "CoeffCSLag" becomes
// "CoeffCScvSELag", with the insertion in the middle. Each plain id and each twin occurs once, so
// this table reads the same in both directions.
constexpr IdPair kStandardErrorPairs[] = {
    {"t", "tcvSE"},         {"tPS", "tPScvSE"},       {"p", "pcvSE"},
    {"w", "wcvSE"},         {"c", "ccvSE"},           {"w*", "w*cvSE"},
    {"CoeffCS", "CoeffCScvSE"}, {"VIP", "VIPcvSE"},   {"CoeffCSLag", "CoeffCScvSELag"},
    {"w*c", "w*ccvSE"},     {"pc", "pccvSE"},         {"q", "qcvSE"},
    {"pq", "pqcvSE"},       {"to", "tocvSE"},         {"po", "pocvSE"},
    {"wo", "wocvSE"},       {"qo", "qocvSE"},         {"co", "cocvSE"},
};

// Indexed directly by the Mode value, so the names must stay in the order of the enumeration from
// None to DModYAL; a new mode needs its name at the matching place.
constexpr const char* kModeNames[] = {"None", "Score", "DModX", "DModY", "YPred",
                                      "ScoreAL", "YPredAL", "DModXAL", "DModYAL"};

// Null equals nothing, not even another null. A series without a type, for which IdOf answers
// null, therefore matches no id and callers need no check of their own.
bool Same(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

bool SameAsAny(const char* id, std::initializer_list<const char*> ids) {
  for (const char* candidate : ids)
    if (Same(id, candidate)) return true;
  return false;
}

const char* IdOf(const ProjectVectorData& data) {
  const ProjectVector* type = data.GetProjectVector();
  return type == nullptr ? nullptr : type->GetName();
}

// False for a series without a type, so the callers that let number series pass do not let an
// untyped one pass with them.
bool IsNumberSeries(const ProjectVectorData& data) {
  const ProjectVector* type = data.GetProjectVector();
  return type != nullptr && type->IsNumVector();
}

// The axes in use (X, then Y), then every series; stops when visit answers
// true and then answers true itself.
bool VisitAxesAndSeries(const SelectDataSeriesData& selection,
                        const std::function<bool(const ProjectVectorData&)>& visit) {
  // The mode is a set of bits, so both axes, one or none may be in use; an axis whose bit is not
  // set may still hold a series, which is not visited.
  const int mode = selection.GetMode();
  if ((mode & SelectDataSeriesData::AxisX) != 0 && visit(selection.GetXAxis())) return true;
  if ((mode & SelectDataSeriesData::AxisY) != 0 && visit(selection.GetYAxis())) return true;
  for (int i = 1; i <= selection.NumberOfSeries(); ++i)
    if (visit(selection.GetSeries(i))) return true;
  return false;
}

// Null when the registry has no such loading for this kind of model; callers pass that null on as
// their own answer.
const ProjectVector* FindLoading(const char* id, const ModelInfo& model) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const auto found = registry->Find(id, ProjectVector::ObservationsAndLoadings, ProjectVector::Model, &model);
  return found == registry->end() ? nullptr : *found;
}

// Keeps the low four bits, so that the result can be compared with a single ModelTypeE value: a
// modelType of 0x12 gives 2.
int BaseModelType(const ModelInfo& model) { return model.modelType & 0x0F; }

using ModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;

// The first multiplier found replaces kMissing whatever its size, and later ones must beat it.
// Multipliers 2, 5, 3 give 5 with largest and 2 without. The lambda answers false throughout, so
// the whole selection is visited.
double MultiplierOver(const SelectDataSeriesData& selection, bool largest) {
  double value = kMissing;
  VisitAxesAndSeries(selection, [&](const ProjectVectorData& data) {
    const ProjectVector* type = data.GetProjectVector();
    if (type == nullptr || !type->HasMultiplier()) return false;
    const double candidate = data.multiplier1;
    if (value == kMissing || (largest ? candidate > value : candidate < value)) value = candidate;
    return false;
  });
  return value;
}

// Which default a series leaves its number at; 0 for none.
int DefaultPattern(const ProjectVectorData& data) {
  const ProjectVector* type = data.GetProjectVector();
  // A series with an explicit number follows no default and gets 0, which
  // NumberOfEqualDefaultArguments treats as nothing to count.
  if (type == nullptr || data.number != ProjectVectorData::DefaultNumber) return 0;
  // The codes are only compared for equality. Series with equal codes follow the same default: 1
  // for X terms, 2 for Y terms, 4 for items of the variables-and-scores kind, 8 and 16 for items
  // of the loadings kind with and without the prediction set. LagTermAndY goes with the X terms,
  // as its first number is one.
  switch (type->GetNumberType()) {
    case ProjectVector::XVariable:
    case ProjectVector::LagTermAndY:
    case ProjectVector::XVariableInBatch:
      return 1;
    case ProjectVector::YVariable:
    case ProjectVector::YVariableInBatch:
    case ProjectVector::YVariableAndPhase:
      return 2;
    case ProjectVector::ItemNumber:
      if (type->GetType() == ProjectVector::VariablesAndScores) return 4;
      if (type->GetType() == ProjectVector::ObservationsAndLoadings)
        return type->GetObsPredType() == ProjectVector::Predicted ? 8 : 16;
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// ---------------------------------------------------------------- contribution modes

const char* ContributionModeEnum::FromContributionMode(Mode mode) {
  // Guards the array access: a value outside the enumeration, for instance one cast from a stored
  // integer, reads as "None".
  if (mode < None || mode > DModYAL) return kModeNames[None];
  return kModeNames[mode];
}

// Unknown or null text gives None, which cannot be told apart from the text "None" itself.
ContributionModeEnum::Mode ContributionModeEnum::ToContributionMode(const char* text) {
  for (int mode = None; mode <= DModYAL; ++mode)
    if (Same(text, kModeNames[mode])) return static_cast<Mode>(mode);
  return None;
}

// Goes by the ids of the series, unlike GetContributionType, which goes by the point contribution
// of their types. The first contribution series in visiting order decides, and later ones of
// another kind are ignored.
ContributionModeEnum::Mode ContributionModeEnum::GetContributionMode(const SelectDataSeriesData* selection) {
  if (selection == nullptr) return None;
  Mode mode = None;
  VisitAxesAndSeries(*selection, [&mode](const ProjectVectorData& data) {
    const char* id = IdOf(data);
    // The same score contribution id serves two modes: weighted by CoeffCS it explains a predicted
    // Y, with other weights a score. For "AlContScPS" that means YPredAL or ScoreAL. The distance
    // contributions do not depend on the weights.
    const bool coefficients = data.weightType == ProjectVectorData::CoeffCS;
    if (SameAsAny(id, {"ContSc", "ContScPS"}))
      mode = coefficients ? YPred : Score;
    else if (SameAsAny(id, {"AlContSc", "AlContScPS"}))
      mode = coefficients ? YPredAL : ScoreAL;
    else if (SameAsAny(id, {"ContDModX", "ContDModXPS"}))
      mode = DModX;
    else if (SameAsAny(id, {"ContDModY", "ContDModYPS"}))
      mode = DModY;
    else if (SameAsAny(id, {"AlContDModX", "AlContDModXPS"}))
      mode = DModXAL;
    else if (SameAsAny(id, {"AlContDModY", "AlContDModYPS"}))
      mode = DModYAL;
    return mode != None;
  });
  return mode;
}

// Tells which contribution can be drilled down to from the points of this selection. The model
// argument is written only when a mode other than None is returned, so a caller must not read it
// after None. A null selection or one without series throws.
ContributionModeEnum::Mode ContributionModeEnum::GetContributionType(const SelectDataSeriesData* selection,
                                                                     int& model) {
  if (selection == nullptr || selection->NumberOfSeries() < 1)
    throw NCError("A contribution needs a selection with at least one series");
  // Only under these transformations are the series looked at further; under another one the
  // answer is None, whatever the series are.
  switch (selection->GetTransformationData().GetTransformationType()) {
    case TransformationData::NoTransformation:
    case TransformationData::SubtractVector:
    case TransformationData::SubtractAndDivideVector:
    case TransformationData::EWMA:
    case TransformationData::Histogram:
      break;
    default:
      return None;
  }
  // The first listed series is asked before the X axis, which is the reverse of the usual visiting
  // order; the axis counts only when that series offers no contribution.
  const ProjectVectorData* candidates[2] = {&selection->GetSeries(1), nullptr};
  if ((selection->GetMode() & SelectDataSeriesData::AxisX) != 0) candidates[1] = &selection->GetXAxis();
  for (const ProjectVectorData* candidate : candidates) {
    if (candidate == nullptr || candidate->GetProjectVector() == nullptr) continue;
    const int source = candidate->GetProjectVector()->PointContribution;
    // The codes 1 to 4 are the ones the switch below can map; a candidate with another value is
    // passed over and the next one gets its turn.
    if (source < 1 || source > 4) continue;
    const ModelInfo* info = candidate->GetModelInfo();
    const bool batchModel = info != nullptr && info->batchModel;
    // Without model information the number is -1 and batchModel is false, so the plain mode is
    // returned rather than its AL form. A source of 3 gives DModX, and DModXAL for a batch model.
    model = info != nullptr ? candidate->GetModelNumber() : -1;
    switch (source) {
      case 1:
        return batchModel ? ScoreAL : Score;
      case 2:
        return batchModel ? YPredAL : YPred;
      case 3:
        return batchModel ? DModXAL : DModX;
      default:
        return batchModel ? DModYAL : DModY;
    }
  }
  return None;
}

// ---------------------------------------------------------------- correlation scaling

bool CorrelationScaleChecker::IsCorrelationScaledVector(const char* id) {
  for (const IdPair& pair : kCorrelationPairs)
    if (Same(id, pair.twin)) return true;
  return false;
}

// Null gives an empty string, and an id without a twin comes back as it is. Already scaled ids
// pass through too, so a second call does no harm: "p" gives "p(corr)", which stays "p(corr)".
CString CorrelationScaleChecker::ToCorr(const char* id) {
  if (id == nullptr) return CString();
  if (ProjectVectorHandler::Instance()->IsNumVector(id)) return CString("Num");
  for (const IdPair& pair : kCorrelationPairs)
    if (Same(id, pair.plain)) return CString(pair.twin);
  return CString(id);
}

// Not an exact inverse of ToCorr, since several plain ids share one twin: "w*" goes to "p(corr)"
// and comes back as "p", because the row of "p" stands before that of "w*". Likewise "w*c" comes
// back as "pc".
CString CorrelationScaleChecker::ToNonCorr(const char* id) {
  if (id == nullptr) return CString();
  if (ProjectVectorHandler::Instance()->IsNumVector(id)) return CString("Num");
  for (const IdPair& pair : kCorrelationPairs)
    if (Same(id, pair.twin)) return CString(pair.plain);
  return CString(id);
}

// The mode must be exactly one axis; a combination of both throws. The components argument
// receives the component to show on that axis and is set even when the registry lacks the loading
// and the result is null.
const ProjectVector* CorrelationScaleChecker::DefaultLoadingCorr(const ModelInfo& model,
                                                                 SelectDataSeriesData::Mode mode, int& components) {
  if (mode != SelectDataSeriesData::AxisX && mode != SelectDataSeriesData::AxisY)
    throw NCError("Internal error in CorrelationScaleChecker::DefaultLoadingCorr");
  const int type = BaseModelType(model);
  // With a single predictive component there is no second one for the Y axis, so the first X-side
  // orthogonal component is shown against it: "p(corr)" on X and "po(corr)" on Y, each with
  // component 1.
  if (type == ModelTypeE::O2PLS && model.SizePredictiveComponents() == 1 &&
      model.SizeXSideOrthogonalComponents() >= 1) {
    components = 1;
    return FindLoading(mode == SelectDataSeriesData::AxisX ? "p(corr)" : "po(corr)", model);
  }
  const char* id = "p(corr)";
  if (type == ModelTypeE::PLS || type == ModelTypeE::OPLS)
    id = "pc(corr)";
  else if (type == ModelTypeE::O2PLS)
    id = "pq(corr)";
  // The X axis shows component 1 and the Y axis component 2, unless there is just one predictive
  // component to show on both. A PLS model with three gives "pc(corr)" with 1 on X and 2 on Y.
  components = (mode == SelectDataSeriesData::AxisX || model.SizePredictiveComponents() == 1) ? 1 : 2;
  return FindLoading(id, model);
}

// Names a replacement for a correlation loading in this model. The PCA case comes before the null
// check, so for PCA even a null type gets "p(corr)"; for other models null means that there is no
// replacement.
const ProjectVector* CorrelationScaleChecker::GetAltCorr(const ProjectVector* type, const ModelInfo& model) {
  if (BaseModelType(model) == ModelTypeE::PCA) return FindLoading("p(corr)", model);
  if (type == nullptr) return nullptr;
  if (Same(type->GetName(), "pq(corr)")) return FindLoading("pc(corr)", model);
  if (Same(type->GetName(), "po(corr)")) return FindLoading("p(corr)", model);
  return nullptr;
}

// ---------------------------------------------------------------- default project filter

DefaultProjectFilter::DefaultProjectFilter(const NCProject* project, int model, int dataSet,
                                           ProjectVector::DataTypeEnum dataType,
                                           ProjectVector::ObsOrPredType obsPredMask, bool checkScoreLoading,
                                           ProjectVector::ScoreLoadingType scoreLoadingMask, CorrCheckType corrCheck)
    : obsPredMask(obsPredMask),
      checkScoreLoading(checkScoreLoading),
      scoreLoadingMask(scoreLoadingMask),
      corrCheck(corrCheck),
      project(project) {
  // Without a project the flags keep their initial values, and UseProjectVector skips those of its
  // tests that need a project.
  if (project == nullptr) return;
  excludeCenteredAndScaled = project->IsWSCProject();
  upperLevel = project->IsUpperLevel();
  lowerBatchLevel = project->IsBatchProject() && !upperLevel;
  auto dataSetConditions = [project](int number) {
    // The information record is handed over to the caller, so it is held and freed here; a dataset
    // the project does not know counts as having no batch conditions.
    const std::unique_ptr<NCDataSetInfo> info(project->GetDataSetInfo(number));
    return info != nullptr && info->hasBatchConditions;
  };
  // Without the model bit the data itself decides. When dataType holds both other bits, the
  // dataset wins if its number is positive; otherwise the prediction set is asked.
  if ((dataType & ProjectVector::Model) == 0) {
    if ((dataType & ProjectVector::DataSet) != 0 && dataSet > 0) {
      batchConditions = dataSetConditions(dataSet);
    } else if ((dataType & ProjectVector::PredictionSet) != 0) {
      // Held until the batch information has been read: batches points into the prediction set and
      // must not be used after held is gone.
      const OvPointer<const NCPredSet, MemberFuncDeleter<const NCPredSet>> held(project->GetPredSet());
      const BatchInfoVector* batches = held.Get() == nullptr ? nullptr : held->GetBatchInfoVector();
      batchConditions = batches != nullptr && batches->GetBCVariableIDs().Size() > 0;
    }
  } else if (model > 0) {
    const std::unique_ptr<ModelInfo> info(project->GetModelInfo(model));
    // Should the project have no record of the model, the component and cross-validation flags
    // keep their initial values.
    if (info) {
      crossValidated = info->cvRounds > 0;
      noPredictiveComponents = info->SizePredictiveComponents() == 0;
      noXSideOrthogonalComponents = info->SizeXSideOrthogonalComponents() == 0;
      noYSideOrthogonalComponents = info->SizeYSideOrthogonalComponents() == 0;
      moreThanOneComponent = info->SizeComponents() > 1;
    }
    batchConditions = dataSetConditions(1);
  }
}

// Runs through the exclusions one after another; a type must pass all of them. It reads only what
// the constructor gathered and the project, so one filter can judge a whole registry of types.
bool DefaultProjectFilter::UseProjectVector(const ProjectVector* type) const {
  if (type == nullptr) return false;
  // The masks are sets of bits and one common bit is enough: a type that is both score and loading
  // passes a filter that asks for scores only.
  if (checkScoreLoading && (type->GetScoreLoadingType() & scoreLoadingMask) == 0) return false;
  if ((type->GetObsPredType() & obsPredMask) == 0) return false;
  if (!crossValidated && type->OnlyCrossValidated()) return false;
  if (excludeCenteredAndScaled && type->IsCenteredAndScaled()) return false;
  const int components = type->GetComponentType();
  const int first = type->GetFirstComponent();
  // A first component of 0 keeps a type in the list even when the model has no component of that
  // kind. Types without a component kind are dropped only if their first component is above 0. The
  // two tests for orthogonal components below follow the same rule.
  if (noPredictiveComponents && (((components & ProjectVector::Predictive) != 0 && first != 0) ||
                                 (components == ProjectVector::NoComponent && first > 0)))
    return false;
  if (noXSideOrthogonalComponents && (components & ProjectVector::XSideOrthogonal) != 0 && first != 0) return false;
  if (noYSideOrthogonalComponents && (components & ProjectVector::YSideOrthogonal) != 0 && first != 0) return false;
  const int numberType = type->GetNumberType();
  // A range needs at least two components to span. Types made for O2PLS alone are exempt, whatever
  // the number of components.
  if (!moreThanOneComponent && type->GetModelType() != ModelTypeE::O2PLS &&
      (numberType == ProjectVector::ComponentRange || numberType == ProjectVector::ComponentRangeInBatch))
    return false;
  // Score-like series run over the observations and loading-like series over the variables, so
  // each needs numeric identifiers in its own list; a missing list excludes the type.
  if (numberType == ProjectVector::IdentifierColumn && project != nullptr) {
    if (type->GetType() == ProjectVector::VariablesAndScores &&
        (project->GetObservations() == nullptr || !project->GetObservations()->HasNumeralIDs()))
      return false;
    if (type->GetType() == ProjectVector::ObservationsAndLoadings &&
        (project->GetVariables() == nullptr || !project->GetVariables()->HasNumeralIDs()))
      return false;
  }
  // Needs both facts: a batch project that is not the upper level, and data that has batch
  // conditions.
  if (numberType == ProjectVector::BatchConditionVariable && !(lowerBatchLevel && batchConditions)) return false;
  if (project != nullptr && !type->IsValidProject(*project)) return false;
  // The id decides, through the twin column of the table. A corrCheck that is neither of the two
  // values below filters nothing.
  const bool scaled = CorrelationScaleChecker::IsCorrelationScaledVector(type->GetName());
  if (corrCheck == ExcludeCorrelationScaled && scaled) return false;
  if (corrCheck == OnlyCorrelationScaled && !scaled) return false;
  return true;
}

// Number series are neutral: "Num" against "p(corr)" counts as scaled, "p" against "p(corr)" does
// not. An entry without a type makes the answer false, while a selection with nothing to visit, or
// with numbers only, gives true.
bool IsCorrelationScaled(const SelectDataSeriesData& selection) {
  // True unless some entry is neither.
  return !VisitAxesAndSeries(selection, [](const ProjectVectorData& data) {
    return !IsNumberSeries(data) && !CorrelationScaleChecker::IsCorrelationScaledVector(IdOf(data));
  });
}

// ---------------------------------------------------------------- standard errors and distances

const char* ToSEVector(const char* id) {
  // Null means that no standard error exists for the id; a standard error id itself gives null
  // too, as only the plain column is searched.
  for (const IdPair& pair : kStandardErrorPairs)
    if (Same(id, pair.plain)) return pair.twin;
  return nullptr;
}

bool IsCVSEVector(const char* id) {
  for (const IdPair& pair : kStandardErrorPairs)
    if (Same(id, pair.twin)) return true;
  return false;
}

// Expects the id of the standard error, not that of the plain vector: "pcvSE" asks the model for
// its degrees of freedom, "p" gives -99.
float GetDF(const char* id, const ProjectionModel* model, int component) {
  if (model == nullptr || !IsCVSEVector(id)) return static_cast<float>(kMissing);
  return static_cast<float>(model->GetCVStdDevDF(component));
}

// The critical distance to the model, or -99 when it cannot be had. The components argument works
// both ways: -1 asks for all components of the model and is replaced by their number.
double GetDCrit(const SelectDataSeriesData& selection, int model, int& components) {
  const NCProject* project = selection.GetProject();
  if (model == -1 || project == nullptr) return kMissing;
  // An unknown model has no record: no critical distance rather than a
  // failure of the whole plot.
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(model));
  if (!info) return kMissing;
  // Happens before the model is loaded, so the caller gets the resolved number even when the
  // result below is -99.
  if (components == -1) components = info->SizeComponents();
  const ModelHold held(pvdetail::LoadModel(*project, model));
  if (held.Get() == nullptr) return kMissing;
  const double value = held->GetDModXCrit(components, static_cast<float>(kMissing), TriState::FollowOptions);
  // An infinite or undefined limit is reported as missing, so that callers have a single value to
  // test for.
  return std::isfinite(value) ? value : kMissing;
}

// Compares whole ids, so distances in Y such as "DModY" and contributions such as "ContDModX" are
// not matched.
bool IsDistanceToModel(const ProjectVectorData& data) {
  return SameAsAny(IdOf(data), {"DModX", "DModXPS", "DModXPS+", "PModX", "PModXPS+"});
}

// The two ids that SetDefaultScoreNumAxis looks for when it puts a model's time on the axis.
bool IsTimeVector(const ProjectVector* type) {
  return type != nullptr && SameAsAny(type->GetName(), {"Date/Time", "Date/Time-PS"});
}

namespace {

const DateTimeVariableInfo* TimeVariable(const NCProject& project, unsigned long number) {
  const NCVariables* variables = project.GetVariables();
  // The cast does the selecting: a variable of another kind gives null, and so does a null entry.
  return variables == nullptr ? nullptr : dynamic_cast<const DateTimeVariableInfo*>((*variables)[number]);
}

// The date/time variable behind the term at a 1-based position, when the
// term is a single variable; a position from the series is checked.
const DateTimeVariableInfo* TermTimeVariable(const NCProject& project, const ColumnTerms* terms,
                                             ProjectVector::Number position) {
  // The check comes before the access because the position is taken from a series and may be a
  // default or belong to a longer list. The size is cast so that both sides compare in the same
  // type.
  if (terms == nullptr || position < 1 || position > static_cast<ProjectVector::Number>(terms->Size())) return nullptr;
  const ColumnTerm& term = (*terms)[static_cast<int>(position)];
  if (term.GetTermOrder() != 1) return nullptr;
  return TimeVariable(project, term.GetMotherVariable(1));
}

}  // namespace

// Finds the date/time variable whose values the series shows unchanged, or null when its values
// are not times. Cases are tried in order: X term, Y term, plain variable, time series. The
// returned variable comes from the project's list, not from the model, so it remains valid after
// the model loaded here is released.
const DateTimeVariableInfo* GetTimeVector(const SelectDataSeriesData& selection, const ProjectVectorData& data) {
  const NCProject* project = selection.GetProject();
  const ProjectVector* type = data.GetProjectVector();
  if (project == nullptr || type == nullptr) return nullptr;
  // A transformed selection shows calculated values, which can no longer be read as times.
  if (selection.GetTransformationData().GetTransformationType() != TransformationData::NoTransformation) return nullptr;
  switch (selection.GetVectorType()) {
    case ProjectVector::FComponent:
    case ProjectVector::FLag:
    case ProjectVector::BatchVectors:
      return nullptr;
    default:
      break;
  }
  const ModelInfo* info = data.GetModelInfo();
  // A batch model whose Y variable was treated shows its Y in other units
  // than the time variable's.
  const bool treatedBatchY = info != nullptr && info->batchModel && info->batchYTreatment != 0;
  // When a type can be scaled and transformed, both steps must be undone before its values are
  // times again; unscaled alone is not enough. Types that do not use the unscaling transform pass
  // at once.
  const bool untransformed = !type->UseUnscalingTransform() || (data.unscaled && data.backTransformed);

  if (type->IsXVector()) {
    if (!untransformed || info == nullptr) return nullptr;
    // The series number is a position among the model's X terms, so the model has to be loaded to
    // find the variable behind it.
    const ModelHold model(pvdetail::LoadModel(*project, info->modelNumber));
    return TermTimeVariable(*project, model.Get() != nullptr ? model->GetXTerms() : nullptr, data.GetNumber(project));
  }
  if (type->IsYVector()) {
    if (!untransformed || Same(type->GetName(), "YVarDS") || info == nullptr) return nullptr;
    const ModelHold model(pvdetail::LoadModel(*project, info->modelNumber));
    const DateTimeVariableInfo* time =
        TermTimeVariable(*project, seriesdetail::YTermsOf(model.Get()), data.GetNumber(project));
    return treatedBatchY ? nullptr : time;
  }
  // Here the number identifies a variable of the project directly, so no model and no term list
  // are needed.
  if (type->GetType() == ProjectVector::VariablesAndScores && type->GetNumberType() == ProjectVector::ItemNumber)
    return TimeVariable(*project, data.GetNumber(project));
  if (IsTimeVector(type)) {
    const NCVariables* variables = project->GetVariables();
    const DateTimeVariableInfo* time = variables != nullptr ? variables->GetDefaultTimeVariable() : nullptr;
    // The default time variable is only ruled out when the treated response is made from that same
    // variable; a treated response from another one leaves the time intact.
    if (time != nullptr && treatedBatchY) {
      const ModelHold model(pvdetail::LoadModel(*project, info->modelNumber));
      const ColumnTerms* yTerms = seriesdetail::YTermsOf(model.Get());
      if (yTerms != nullptr && yTerms->Size() >= 1 && (*yTerms)[1].GetMotherVariable(1) == time->GetUniqueID())
        return nullptr;
    }
    return time;
  }
  return nullptr;
}

// ---------------------------------------------------------------- selections

bool CanHistogramTransform(const SelectDataSeriesData& selection) {
  // Any transformation already in place settles the question before the series and axes are looked
  // at.
  if (selection.GetTransformationData().GetTransformationType() != TransformationData::NoTransformation) return true;
  // One series at most, and each axis in use must be a number series, so that no second set of
  // values is lost when the values are counted into bins.
  if (selection.NumberOfSeries() > 1) return false;
  const int mode = selection.GetMode();
  if ((mode & SelectDataSeriesData::AxisX) != 0 && !IsNumberSeries(selection.GetXAxis())) return false;
  if ((mode & SelectDataSeriesData::AxisY) != 0 && !IsNumberSeries(selection.GetYAxis())) return false;
  return true;
}

// Gives -99 when no visited series has a type with a multiplier; the same holds for the smallest
// value below.
double GetMaxMultiplierValue(const SelectDataSeriesData& selection) { return MultiplierOver(selection, true); }

double GetMinMultiplierValue(const SelectDataSeriesData& selection) { return MultiplierOver(selection, false); }

ArgumentType GetProjectDataArgumentType(const ProjectVectorData& data) {
  const ProjectVector* type = data.GetProjectVector();
  if (type == nullptr) return NoArgument;
  // Comes first, so a time series counts as naming a variable whatever its number type is.
  if (IsTimeVector(type)) return VariableArgument;
  // ItemNumber must be settled before the next test: NamesItemByNumber is true for it as well and
  // would turn observations into variables.
  if (type->GetNumberType() == ProjectVector::ItemNumber)
    return type->GetType() == ProjectVector::VariablesAndScores ? VariableArgument : ObservationArgument;
  if (seriesdetail::NamesItemByNumber(type->GetNumberType())) return VariableArgument;
  return type->IsContribution() ? VariableArgument : NoArgument;
}

// The first entry that names something decides for the selection, so an X axis of variables
// outweighs listed series of observations. An axis of plain numbers names nothing and lets the
// search go on.
ArgumentType GetVectorArgumentType(const SelectDataSeriesData& selection) {
  const int mode = selection.GetMode();
  ArgumentType result = NoArgument;
  if ((mode & SelectDataSeriesData::AxisX) != 0) result = GetProjectDataArgumentType(selection.GetXAxis());
  if (result == NoArgument && (mode & SelectDataSeriesData::AxisY) != 0)
    result = GetProjectDataArgumentType(selection.GetYAxis());
  for (int i = 1; result == NoArgument && i <= selection.NumberOfSeries(); ++i)
    result = GetProjectDataArgumentType(selection.GetSeries(i));
  return result;
}

ProjectVector::ScoreLoadingType GetScoreLoadingType(const SelectDataSeriesData& selection) {
  // Bits are collected over the selection, so the result may combine several kinds and has to be
  // tested with a mask, not with ==. Number series are left out because they would add a kind that
  // says nothing about the data. GetDataType works the same way and gives 0 when nothing counts.
  int bits = ProjectVector::NOSCORELOADING;
  VisitAxesAndSeries(selection, [&bits](const ProjectVectorData& data) {
    if (data.GetProjectVector() != nullptr && !IsNumberSeries(data)) bits |= data.GetProjectVector()->GetScoreLoadingType();
    return false;
  });
  return static_cast<ProjectVector::ScoreLoadingType>(bits);
}

ProjectVector::DataTypeEnum GetDataType(const SelectDataSeriesData& selection) {
  int bits = 0;
  VisitAxesAndSeries(selection, [&bits](const ProjectVectorData& data) {
    if (data.GetProjectVector() != nullptr && !IsNumberSeries(data)) bits |= data.GetProjectVector()->GetDataType();
    return false;
  });
  return static_cast<ProjectVector::DataTypeEnum>(bits);
}

// Counts the entries that follow the same default as data, in the places that mode selects. Normal
// counts the axes only, AxisX the listed series only, and AxisY both.
int NumberOfEqualDefaultArguments(const ProjectVectorData& data, const SelectDataSeriesData& selection,
                                  SelectDataSeriesData::Mode mode) {
  const int pattern = DefaultPattern(data);
  if (pattern == 0) return 0;
  int count = 0;
  if ((mode & SelectDataSeriesData::AxisX) == 0) {
    // Only axes in use are compared; the argument mode picks where to look, while the selection's
    // own mode tells which axes exist.
    const int selectionMode = selection.GetMode();
    if ((selectionMode & SelectDataSeriesData::AxisX) != 0 && DefaultPattern(selection.GetXAxis()) == pattern) ++count;
    if ((selectionMode & SelectDataSeriesData::AxisY) != 0 && DefaultPattern(selection.GetYAxis()) == pattern) ++count;
  }
  if (mode != SelectDataSeriesData::Normal)
    for (int i = 1; i <= selection.NumberOfSeries(); ++i)
      if (DefaultPattern(selection.GetSeries(i)) == pattern) ++count;
  return count;
}

// ---------------------------------------------------------------- another model

CheckIfVectorIsAvailable::CheckIfVectorIsAvailable(const NCProject* project, int targetModel)
    : target(project != nullptr ? project->GetModelInfo(targetModel) : nullptr), project(project) {}

CheckIfVectorIsAvailable::~CheckIfVectorIsAvailable() = default;

// Tells whether a series can be shown for the target model. The flag replaced describes the latest
// call only, so it has to be read before the next series is tested.
bool CheckIfVectorIsAvailable::operator()(const ProjectVectorData& data) const {
  replaced = false;
  const ModelInfo* present = data.GetModelInfo();
  // A series without a model is not affected by a change of model.
  if (present == nullptr) return true;
  const ProjectVector* type = data.GetProjectVector();
  // A model series cannot move to a model the project does not have.
  if (type == nullptr || target == nullptr || project == nullptr) return false;
  // The model type of a series type is a set of bits, one per kind of model it fits. If the
  // target's kind is not among them, a type with the same id, made for the target, takes its place
  // for the tests below.
  if ((type->GetModelType() & BaseModelType(*target)) == 0) {
    const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
    const auto found = registry->Find(type->GetName(), type->GetType(), type->GetDataType(), target.get());
    if (found == registry->end()) return false;
    type = *found;
    replaced = true;
  }
  if (type->GetObsPredType() == ProjectVector::Predicted) {
    // The predictions are asked for once and the answer is kept, so testing many predicted series
    // costs a single request.
    if (!predictionsTried) {
      predictionsTried = true;
      try {
        const OvPointer<const NCPredictions, MemberFuncDeleter<const NCPredictions>> held(
            project->GetPredictions(target->modelNumber, target->batchModel));
        predictionsAvailable = held.Get() != nullptr;
      } catch (const NCError&) {
        // A failure to provide predictions means that the series is not available; it does not
        // stop the check of the others.
        predictionsAvailable = false;
      }
    }
    return predictionsAvailable;
  }
  if (type->GetType() == ProjectVector::FLag) return present->xHasLags;
  return true;
}

// Exchanges the type for the one the registry has under the same id for the target model. True
// means that the type changed, which includes the case where nothing was found and the series is
// left without a type. Number series are not touched, as they belong to no model.
bool UpdateProjectVector::operator()(ProjectVectorData& data) const {
  const ProjectVector* present = data.GetProjectVector();
  if (present == nullptr || present->IsNumVector()) return false;
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const auto found = registry->Find(present->GetName(), present->GetType(), present->GetDataType(), target);
  const ProjectVector* replacement = found == registry->end() ? nullptr : *found;
  // Compares pointers: when the registry answers with the very type the series has, there is
  // nothing to do and its components stay.
  if (replacement == present) return false;
  if (replacement != nullptr && replacement->ComponentSensitive &&
      replacement->GetComponentType() != present->GetComponentType()) {
    // A kind of component the old type did not choose: take the last one.
    const int added = replacement->GetComponentType() & ~present->GetComponentType();
    // Only kinds that are new get a component: going from Predictive to Predictive with
    // XSideOrthogonal sets the X-side one to -1 and keeps the predictive choice.
    for (const int kind : {ProjectVector::Predictive, ProjectVector::XSideOrthogonal, ProjectVector::YSideOrthogonal})
      if ((added & kind) != 0) data.SetComponent(kind, -1);
  }
  data.SetProjectVector(replacement);
  return true;
}

}  // namespace DataSeriesUtilities
