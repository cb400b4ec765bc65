#include "project/seriesselection/SeriesClassification.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "model/projection/TriState.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/TransformationData.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "utilities/OvPointer.h"

namespace DataSeriesUtilities {
namespace {

constexpr double kMissing = -99.0;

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

constexpr IdPair kStandardErrorPairs[] = {
    {"t", "tcvSE"},         {"tPS", "tPScvSE"},       {"p", "pcvSE"},
    {"w", "wcvSE"},         {"c", "ccvSE"},           {"w*", "w*cvSE"},
    {"CoeffCS", "CoeffCScvSE"}, {"VIP", "VIPcvSE"},   {"CoeffCSLag", "CoeffCScvSELag"},
    {"w*c", "w*ccvSE"},     {"pc", "pccvSE"},         {"q", "qcvSE"},
    {"pq", "pqcvSE"},       {"to", "tocvSE"},         {"po", "pocvSE"},
    {"wo", "wocvSE"},       {"qo", "qocvSE"},         {"co", "cocvSE"},
};

constexpr const char* kModeNames[] = {"None", "Score", "DModX", "DModY", "YPred",
                                      "ScoreAL", "YPredAL", "DModXAL", "DModYAL"};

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

bool IsNumberSeries(const ProjectVectorData& data) {
  const ProjectVector* type = data.GetProjectVector();
  return type != nullptr && type->IsNumVector();
}

// The axes in use (X, then Y), then every series; stops when visit answers
// true and then answers true itself.
bool VisitAxesAndSeries(const SelectDataSeriesData& selection,
                        const std::function<bool(const ProjectVectorData&)>& visit) {
  const int mode = selection.GetMode();
  if ((mode & SelectDataSeriesData::AxisX) != 0 && visit(selection.GetXAxis())) return true;
  if ((mode & SelectDataSeriesData::AxisY) != 0 && visit(selection.GetYAxis())) return true;
  for (int i = 1; i <= selection.NumberOfSeries(); ++i)
    if (visit(selection.GetSeries(i))) return true;
  return false;
}

const ProjectVector* FindLoading(const char* id, const ModelInfo& model) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const auto found = registry->Find(id, ProjectVector::ObservationsAndLoadings, ProjectVector::Model, &model);
  return found == registry->end() ? nullptr : *found;
}

int BaseModelType(const ModelInfo& model) { return model.modelType & 0x0F; }

using ModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;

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
  if (type == nullptr || data.number != ProjectVectorData::DefaultNumber) return 0;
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
  if (mode < None || mode > DModYAL) return kModeNames[None];
  return kModeNames[mode];
}

ContributionModeEnum::Mode ContributionModeEnum::ToContributionMode(const char* text) {
  for (int mode = None; mode <= DModYAL; ++mode)
    if (Same(text, kModeNames[mode])) return static_cast<Mode>(mode);
  return None;
}

ContributionModeEnum::Mode ContributionModeEnum::GetContributionMode(const SelectDataSeriesData* selection) {
  if (selection == nullptr) return None;
  Mode mode = None;
  VisitAxesAndSeries(*selection, [&mode](const ProjectVectorData& data) {
    const char* id = IdOf(data);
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

ContributionModeEnum::Mode ContributionModeEnum::GetContributionType(const SelectDataSeriesData* selection,
                                                                     int& model) {
  if (selection == nullptr || selection->NumberOfSeries() < 1)
    throw NCError("A contribution needs a selection with at least one series");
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
  const ProjectVectorData* candidates[2] = {&selection->GetSeries(1), nullptr};
  if ((selection->GetMode() & SelectDataSeriesData::AxisX) != 0) candidates[1] = &selection->GetXAxis();
  for (const ProjectVectorData* candidate : candidates) {
    if (candidate == nullptr || candidate->GetProjectVector() == nullptr) continue;
    const int source = candidate->GetProjectVector()->PointContribution;
    if (source < 1 || source > 4) continue;
    const ModelInfo* info = candidate->GetModelInfo();
    const bool batchModel = info != nullptr && info->batchModel;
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

CString CorrelationScaleChecker::ToCorr(const char* id) {
  if (id == nullptr) return CString();
  if (ProjectVectorHandler::Instance()->IsNumVector(id)) return CString("Num");
  for (const IdPair& pair : kCorrelationPairs)
    if (Same(id, pair.plain)) return CString(pair.twin);
  return CString(id);
}

CString CorrelationScaleChecker::ToNonCorr(const char* id) {
  if (id == nullptr) return CString();
  if (ProjectVectorHandler::Instance()->IsNumVector(id)) return CString("Num");
  for (const IdPair& pair : kCorrelationPairs)
    if (Same(id, pair.twin)) return CString(pair.plain);
  return CString(id);
}

const ProjectVector* CorrelationScaleChecker::DefaultLoadingCorr(const ModelInfo& model,
                                                                 SelectDataSeriesData::Mode mode, int& components) {
  if (mode != SelectDataSeriesData::AxisX && mode != SelectDataSeriesData::AxisY)
    throw NCError("Internal error in CorrelationScaleChecker::DefaultLoadingCorr");
  const int type = BaseModelType(model);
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
  components = (mode == SelectDataSeriesData::AxisX || model.SizePredictiveComponents() == 1) ? 1 : 2;
  return FindLoading(id, model);
}

const ProjectVector* CorrelationScaleChecker::GetAltCorr(const ProjectVector* type, const ModelInfo& model) {
  if (BaseModelType(model) == ModelTypeE::PCA) return FindLoading("p(corr)", model);
  if (type == nullptr) return nullptr;
  if (Same(type->GetName(), "pq(corr)")) return FindLoading("pc(corr)", model);
  if (Same(type->GetName(), "po(corr)")) return FindLoading("p(corr)", model);
  return nullptr;
}

bool IsCorrelationScaled(const SelectDataSeriesData& selection) {
  // True unless some entry is neither.
  return !VisitAxesAndSeries(selection, [](const ProjectVectorData& data) {
    return !IsNumberSeries(data) && !CorrelationScaleChecker::IsCorrelationScaledVector(IdOf(data));
  });
}

// ---------------------------------------------------------------- standard errors and distances

const char* ToSEVector(const char* id) {
  for (const IdPair& pair : kStandardErrorPairs)
    if (Same(id, pair.plain)) return pair.twin;
  return nullptr;
}

bool IsCVSEVector(const char* id) {
  for (const IdPair& pair : kStandardErrorPairs)
    if (Same(id, pair.twin)) return true;
  return false;
}

float GetDF(const char* id, const ProjectionModel* model, int component) {
  if (model == nullptr || !IsCVSEVector(id)) return static_cast<float>(kMissing);
  return static_cast<float>(model->GetCVStdDevDF(component));
}

double GetDCrit(const SelectDataSeriesData& selection, int model, int& components) {
  const NCProject* project = selection.GetProject();
  if (model == -1 || project == nullptr) return kMissing;
  // An unknown model has no record: no critical distance rather than a
  // failure of the whole plot.
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(model));
  if (!info) return kMissing;
  if (components == -1) components = info->SizeComponents();
  const ModelHold held(project->GetModel(model));
  if (held.Get() == nullptr) return kMissing;
  const double value = held->GetDModXCrit(components, static_cast<float>(kMissing), TriState::FollowOptions);
  return std::isfinite(value) ? value : kMissing;
}

bool IsDistanceToModel(const ProjectVectorData& data) {
  return SameAsAny(IdOf(data), {"DModX", "DModXPS", "DModXPS+", "PModX", "PModXPS+"});
}

bool IsTimeVector(const ProjectVector* type) {
  return type != nullptr && SameAsAny(type->GetName(), {"Date/Time", "Date/Time-PS"});
}

// ---------------------------------------------------------------- selections

bool CanHistogramTransform(const SelectDataSeriesData& selection) {
  if (selection.GetTransformationData().GetTransformationType() != TransformationData::NoTransformation) return true;
  if (selection.NumberOfSeries() > 1) return false;
  const int mode = selection.GetMode();
  if ((mode & SelectDataSeriesData::AxisX) != 0 && !IsNumberSeries(selection.GetXAxis())) return false;
  if ((mode & SelectDataSeriesData::AxisY) != 0 && !IsNumberSeries(selection.GetYAxis())) return false;
  return true;
}

double GetMaxMultiplierValue(const SelectDataSeriesData& selection) { return MultiplierOver(selection, true); }

double GetMinMultiplierValue(const SelectDataSeriesData& selection) { return MultiplierOver(selection, false); }

ArgumentType GetProjectDataArgumentType(const ProjectVectorData& data) {
  const ProjectVector* type = data.GetProjectVector();
  if (type == nullptr) return NoArgument;
  if (IsTimeVector(type)) return VariableArgument;
  switch (type->GetNumberType()) {
    case ProjectVector::ItemNumber:
      return type->GetType() == ProjectVector::VariablesAndScores ? VariableArgument : ObservationArgument;
    case ProjectVector::YVariable:
    case ProjectVector::XVariable:
    case ProjectVector::LagTermAndY:
    case ProjectVector::XVariableInBatch:
    case ProjectVector::YVariableInBatch:
    case ProjectVector::YVariableAndPhase:
      return VariableArgument;
    default:
      return type->IsContribution() ? VariableArgument : NoArgument;
  }
}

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

int NumberOfEqualDefaultArguments(const ProjectVectorData& data, const SelectDataSeriesData& selection,
                                  SelectDataSeriesData::Mode mode) {
  const int pattern = DefaultPattern(data);
  if (pattern == 0) return 0;
  int count = 0;
  if ((mode & SelectDataSeriesData::AxisX) == 0) {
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

bool UpdateProjectVector::operator()(ProjectVectorData& data) const {
  const ProjectVector* present = data.GetProjectVector();
  if (present == nullptr || present->IsNumVector()) return false;
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const auto found = registry->Find(present->GetName(), present->GetType(), present->GetDataType(), target);
  const ProjectVector* replacement = found == registry->end() ? nullptr : *found;
  if (replacement == present) return false;
  if (replacement != nullptr && replacement->ComponentSensitive &&
      replacement->GetComponentType() != present->GetComponentType()) {
    // A kind of component the old type did not choose: take the last one.
    const int added = replacement->GetComponentType() & ~present->GetComponentType();
    for (const int kind : {ProjectVector::Predictive, ProjectVector::XSideOrthogonal, ProjectVector::YSideOrthogonal})
      if ((added & kind) != 0) data.SetComponent(kind, -1);
  }
  data.SetProjectVector(replacement);
  return true;
}

}  // namespace DataSeriesUtilities
