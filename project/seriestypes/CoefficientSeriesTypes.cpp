// Coefficient series: the regression coefficients of a predictive model for
// one response (in the data's units, centred, centred and scaled, as the
// equivalent multiple regression, rotated, per cross-validation round and
// their standard errors, over the lags of a lagged X variable), the O2PLS
// forms that always take the whole predictive part, and the scaling weights
// and centring offsets of the X and Y blocks.
//
// Every index a series text carries (the response, the lagged X variable) is
// checked against the model's own terms before it is used: a position
// outside them names no series.
#include <memory>

#include "model/info/ModelInfo.h"
#include "model/projection/TriState.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesTypeFamilies.h"
#include "project/seriestypes/SeriesTypeSupport.h"
#include "project/utilities/ProjectQueries.h"
#include "workset/spec/ColumnTerms.h"

namespace {

constexpr int kCoefficientModels = ModelTypeE::PLS | ModelTypeE::OPLS;
constexpr int kCentredScaledCoefficients = 2;

// The resolve choice a coefficient status asks for: 0 leaves it to the
// model, 2 asks for resolved coefficients, anything else for unresolved.
TriState::State ResolveChoiceOfStatus(int status) {
  if (status == 0) return TriState::FollowOptions;
  return status == 2 ? TriState::Yes : TriState::No;
}

class CoefficientSeriesBase : public ProjectVector {
protected:
  // The one Y term at position y, or null when the model has no such
  // response (a model without a predictive part throws).
  static std::unique_ptr<ColumnTerms> YTerm(const NCProject& project, int n, Number y) {
    std::unique_ptr<ColumnTerms> terms = GetYColumnTerm(project, n, y);
    if (!terms || terms->Size() != 1) return nullptr;
    return terms;
  }

  // The number of components of model n's whole predictive part (or of the
  // whole model); -1 when the project has no record of it.
  static int ComponentsOfModel(const NCProject& project, int n, bool predictiveOnly) {
    const std::unique_ptr<ModelInfo> info(project.GetModelInfo(n));
    if (!info) return -1;
    return predictiveOnly ? info->SizePredictiveComponents() : info->SizeComponents();
  }

  // The size to compute model n at: an O2PLS twin's is its whole predictive
  // part (or whole model), whatever the text asks; otherwise the text's,
  // refused (false) below the first component.
  bool ResolveSize(const NCProject& project, int n, bool o2pls, bool predictiveOnly, int& component) const {
    if (!o2pls) return component >= GetFirstComponent();
    component = ComponentsOfModel(project, n, predictiveOnly);
    return true;
  }

  // The registration of a coefficient row for one response.
  void InitCoefficient(const char* id, int modelTypes, int componentType, bool componentSensitive) {
    Init(id, ObservationsAndLoadings, Model, modelTypes, componentType, YVariable, NOSCORELOADING, Observed, true);
    ComponentSensitive = componentSensitive;
  }
};

// The accessors that give the coefficients of one response list as a table.
enum class CoefficientKind { Units, Centred, MLR, Rotated };

GetProjectData::Table CoefficientsOf(CoefficientKind kind, GetProjectData& access, int n, int a,
                                     const ColumnTerms* yTerms) {
  switch (kind) {
    case CoefficientKind::Units:
      return access.GetCoefficients(n, a, yTerms, TriState::FollowOptions);
    case CoefficientKind::Centred:
      return access.GetCoefficientsCenterd(n, a, yTerms, TriState::FollowOptions);
    case CoefficientKind::MLR:
      return access.GetCoefficientsMLR(n, a, yTerms, TriState::FollowOptions);
    case CoefficientKind::Rotated:
      return access.GetCoefficientsRotated(n, a, yTerms, TriState::FollowOptions, kCentredScaledCoefficients);
  }
  return nullptr;
}

ColumnIDs CoefficientColumnsOf(CoefficientKind kind, GetProjectData& access, int n) {
  switch (kind) {
    case CoefficientKind::Units:
      return access.GetCoefficientsColumnIDs(n, TriState::FollowOptions);
    case CoefficientKind::Centred:
      return access.GetCoefficientsCenterdColumnIDs(n, TriState::FollowOptions);
    case CoefficientKind::MLR:
      return access.GetCoefficientsMLRColumnIDs(n, TriState::FollowOptions);
    case CoefficientKind::Rotated:
      return access.GetCoefficientsRotatedColumnIDs(n, TriState::FollowOptions);
  }
  return ColumnIDs(nullptr);
}

// "Coeff", "CoeffC", "CoeffMLR" and "CoeffRot" of PLS and OPLS models (the
// component is the model size asked for), and their O2PLS twins (always
// the whole predictive part, whatever the text's component).
class CoefficientVector : public CoefficientSeriesBase {
public:
  CoefficientVector(const char* id, CoefficientKind kind, bool o2pls) : kind(kind), o2pls(o2pls) {
    InitCoefficient(id, o2pls ? ModelTypeE::O2PLS : kCoefficientModels, o2pls ? NoComponent : Predictive,
                    kind != CoefficientKind::Rotated);
  }

  Data CreateVector(const NCProject& project, const CString& source, int component, Number number, int) const override {
    const int n = GetModelNumber(project, source);
    if (n == -1) return nullptr;
    if (!ResolveSize(project, n, o2pls, true, component)) return nullptr;
    const std::unique_ptr<ColumnTerms> y = YTerm(project, n, number);
    if (!y) return nullptr;
    GetProjectData access(&project, nullptr);
    return CoefficientsOf(kind, access, n, component, y.get());
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return CoefficientColumnsOf(kind, access, GetModelNumber(project, source));
  }

private:
  CoefficientKind kind;
  bool o2pls;
};

// "CoeffCS": the fifth field is the coefficient status a saved selection
// keeps, so values and columns resolve hierarchical terms alike.
class CoefficientCenterScaledVector : public CoefficientSeriesBase {
public:
  explicit CoefficientCenterScaledVector(bool o2pls) : o2pls(o2pls) {
    InitCoefficient("CoeffCS", o2pls ? ModelTypeE::O2PLS : kCoefficientModels, o2pls ? NoComponent : Predictive, true);
  }

  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    ModelSeriesFields fields;
    if (!ParseModelFields(project, text, fields)) return nullptr;
    const int n = fields.n;
    int component = fields.component;
    if (!ResolveSize(project, n, o2pls, false, component)) return nullptr;
    const std::unique_ptr<ColumnTerms> y = YTerm(project, n, fields.number);
    if (!y) return nullptr;
    int status = 0;
    ParseInteger(text.Mid(fields.next), status);
    GetProjectData access(&project, nullptr);
    return access.GetCoefficientsCenterdScaled(n, component, y.get(), TriState::FollowOptions,
                                               ResolveChoiceOfStatus(status));
  }

  // Without the status field there is no series, so no columns either.
  ColumnIDs CreateColumnIDsRaw(const NCProject& project, const CString& text) const override {
    ModelSeriesFields fields;
    ParseModelFields(project, text, fields);
    if (fields.next == -1) return ColumnIDs(nullptr);
    int status = 0;
    ParseInteger(text.Mid(fields.next), status);
    GetProjectData access(&project, nullptr);
    return access.GetCoefficientsCenterdScaledColumnIDs(fields.n, TriState::FollowOptions,
                                                        ResolveChoiceOfStatus(status));
  }

  bool HasResolvableCoefficients() const override { return true; }

private:
  bool o2pls;
};

// "CoeffCScv": the centred and scaled coefficients of one cross-validation
// round; the columns are always the unresolved terms.
class CoefficientCenterScaledcvVector : public CoefficientSeriesBase {
public:
  CoefficientCenterScaledcvVector() {
    InitCoefficient("CoeffCScv", kCoefficientModels, Predictive, true);
    SetValidationRounds(true);
    SetCrossValidatedOnly(true);
  }

  Data CreateVector(const NCProject& project, const CString& source, int component, Number number,
                    int round) const override {
    const int n = GetModelNumber(project, source);
    if (n == -1 || component < GetFirstComponent()) return nullptr;
    const std::unique_ptr<ColumnTerms> y = YTerm(project, n, number);
    if (!y) return nullptr;
    const GetProjectData::List rounds{round};
    GetProjectData access(&project, nullptr);
    return access.GetCoefficientsCenterdScaledcv(n, component, (*y)[1], &rounds, TriState::FollowOptions);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetCoefficientsCenterdScaledColumnIDs(GetModelNumber(project, source), TriState::FollowOptions,
                                                        TriState::No);
  }
};

// "CoeffCScvSE": the jack-knife standard errors of the centred and scaled
// coefficients; the O2PLS twin takes the whole predictive part.
class CoefficientCenterScaledcvSEVector : public CoefficientSeriesBase {
public:
  explicit CoefficientCenterScaledcvSEVector(bool o2pls) : o2pls(o2pls) {
    InitCoefficient("CoeffCScvSE", o2pls ? ModelTypeE::O2PLS : kCoefficientModels, o2pls ? NoComponent : Predictive,
                    true);
    SetCrossValidatedOnly(true);
  }

  Data CreateVector(const NCProject& project, const CString& source, int component, Number number, int) const override {
    const int n = GetModelNumber(project, source);
    if (n == -1) return nullptr;
    if (!ResolveSize(project, n, o2pls, true, component)) return nullptr;
    const std::unique_ptr<ColumnTerms> y = YTerm(project, n, number);
    if (!y) return nullptr;
    GetProjectData access(&project, nullptr);
    return access.GetCoefficientsCenterdScaledcvSE(n, component, (*y)[1], TriState::FollowOptions);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetCoefficientsCenterdScaledColumnIDs(GetModelNumber(project, source), TriState::FollowOptions,
                                                        TriState::No);
  }

private:
  bool o2pls;
};

// "CoeffCSLag" and "CoeffCScvSELag": the number picks a lagged X variable,
// the fifth field the response; the series runs over that variable's lags.
class CoefficientLagVector : public CoefficientSeriesBase {
public:
  CoefficientLagVector(const char* id, bool standardError) : standardError(standardError) {
    Init(id, FLag, Model, kCoefficientModels, Predictive, LagTermAndY, NOSCORELOADING, Observed, true);
    ComponentSensitive = true;
    if (standardError) SetCrossValidatedOnly(true);
  }

  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    ModelSeriesFields fields;
    if (!ParseModelFields(project, text, fields) || fields.component < GetFirstComponent()) return nullptr;
    const int n = fields.n, component = fields.component;
    const Number number = fields.number, yNumber = fields.secondNumber;
    const std::unique_ptr<ColumnTerms> mothers = ProjectUtilities::GetLaggedXColumnTermMothers(project, n);
    if (!HasTerm(mothers.get(), number)) return nullptr;
    const std::unique_ptr<ColumnTerms> y = YTerm(project, n, yNumber);
    if (!y) return nullptr;
    const ColumnTerm& x = (*mothers)[static_cast<int>(number)];
    GetProjectData access(&project, nullptr);
    if (standardError) return access.GetCoeffCScvSELag(n, component, x, (*y)[1], TriState::FollowOptions);
    return access.GetCoeffCSLag(n, component, x, (*y)[1]);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number number) const override {
    const int n = GetModelNumber(project, source);
    const std::unique_ptr<ColumnTerms> mothers = ProjectUtilities::GetLaggedXColumnTermMothers(project, n);
    if (!HasTerm(mothers.get(), number)) return ColumnIDs(nullptr);
    const ColumnTerm& x = (*mothers)[static_cast<int>(number)];
    GetProjectData access(&project, nullptr);
    if (standardError) return access.GetCoeffCScvSELagColumnIDs(n, x, TriState::FollowOptions);
    return access.GetCoeffCSLagColumnIDs(n, x);
  }

private:
  static bool HasTerm(const ColumnTerms* terms, Number number) {
    return terms != nullptr && number >= 1 && number <= static_cast<Number>(terms->Size());
  }

  bool standardError;
};

// "Xws", "Xavg", "Yws" and "Yavg": one value per X or Y variable of the
// model; the text's component and number mean nothing to them.
enum class ScalingKind { XWeights, XOffsets, YWeights, YOffsets };

class ScalingVector : public ProjectVector {
public:
  ScalingVector(const char* id, ScalingKind kind) : kind(kind) {
    const bool xBlock = kind == ScalingKind::XWeights || kind == ScalingKind::XOffsets;
    Init(id, ObservationsAndLoadings, Model,
         xBlock ? ModelTypeE::PCA | ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS
                : ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS,
         NoComponent, NoNumber, NOSCORELOADING, Observed, true);
    SetFirstComponent(-1);
  }

  Data CreateVector(const NCProject& project, const CString& source, int, Number, int) const override {
    const int n = GetModelNumber(project, source);
    GetProjectData access(&project, nullptr);
    switch (kind) {
      case ScalingKind::XWeights:
        return access.GetXWeights(n, TriState::FollowOptions);
      case ScalingKind::XOffsets:
        return access.GetXOffsets(n, TriState::FollowOptions);
      case ScalingKind::YWeights:
        return access.GetYWeights(n);
      case ScalingKind::YOffsets:
        return access.GetYOffsets(n);
    }
    return nullptr;
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    const int n = GetModelNumber(project, source);
    GetProjectData access(&project, nullptr);
    switch (kind) {
      case ScalingKind::XWeights:
        return access.GetXWeightsColumnIDs(n, TriState::FollowOptions);
      case ScalingKind::XOffsets:
        return access.GetXOffsetsColumnIDs(n, TriState::FollowOptions);
      case ScalingKind::YWeights:
        return access.GetYWeightsColumnIDs(n);
      case ScalingKind::YOffsets:
        return access.GetYOffsetsColumnIDs(n);
    }
    return ColumnIDs(nullptr);
  }

private:
  ScalingKind kind;
};

// The catalogue's classes, one per series type.
#define OZ_COEFFICIENT_TYPE(name, base, ...) \
  class name : public base {                 \
  public:                                    \
    name() : base(__VA_ARGS__) {}            \
  };
OZ_COEFFICIENT_TYPE(ProjectCoeffVector, CoefficientVector, "Coeff", CoefficientKind::Units, false)
OZ_COEFFICIENT_TYPE(ProjectCoeffCenterdVector, CoefficientVector, "CoeffC", CoefficientKind::Centred, false)
OZ_COEFFICIENT_TYPE(ProjectCoeffCenterScaledVector, CoefficientCenterScaledVector, false)
OZ_COEFFICIENT_TYPE(ProjectCoeffMLRVector, CoefficientVector, "CoeffMLR", CoefficientKind::MLR, false)
OZ_COEFFICIENT_TYPE(ProjectCoeffRotatedVector, CoefficientVector, "CoeffRot", CoefficientKind::Rotated, false)
OZ_COEFFICIENT_TYPE(ProjectCoeffCenterScaledcvVector, CoefficientCenterScaledcvVector, )
OZ_COEFFICIENT_TYPE(ProjectCoeffCenterScaledcvSEVector, CoefficientCenterScaledcvSEVector, false)
OZ_COEFFICIENT_TYPE(ProjectCoeffCSLagVector, CoefficientLagVector, "CoeffCSLag", false)
OZ_COEFFICIENT_TYPE(ProjectCoeffCScvSELagVector, CoefficientLagVector, "CoeffCScvSELag", true)
OZ_COEFFICIENT_TYPE(ProjectO2PLSCoeffVector, CoefficientVector, "Coeff", CoefficientKind::Units, true)
OZ_COEFFICIENT_TYPE(ProjectO2PLSCoeffCenterdVector, CoefficientVector, "CoeffC", CoefficientKind::Centred, true)
OZ_COEFFICIENT_TYPE(ProjectCoeffCSO2PLSVector, CoefficientCenterScaledVector, true)
OZ_COEFFICIENT_TYPE(ProjectO2PLSCoeffMLRVector, CoefficientVector, "CoeffMLR", CoefficientKind::MLR, true)
OZ_COEFFICIENT_TYPE(ProjectO2PLSCoeffRotatedVector, CoefficientVector, "CoeffRot", CoefficientKind::Rotated, true)
OZ_COEFFICIENT_TYPE(ProjectO2PLSCoeffCenterScaledcvSEVector, CoefficientCenterScaledcvSEVector, true)
OZ_COEFFICIENT_TYPE(XWeightsVector, ScalingVector, "Xws", ScalingKind::XWeights)
OZ_COEFFICIENT_TYPE(XOffsetsVector, ScalingVector, "Xavg", ScalingKind::XOffsets)
OZ_COEFFICIENT_TYPE(YWeightsVector, ScalingVector, "Yws", ScalingKind::YWeights)
OZ_COEFFICIENT_TYPE(YOffsetsVector, ScalingVector, "Yavg", ScalingKind::YOffsets)
#undef OZ_COEFFICIENT_TYPE

}  // namespace

void RegisterCoefficientSeriesTypes() {
  static const ProjectCoeffVector coeff;
  static const ProjectCoeffCenterdVector coeffC;
  static const ProjectCoeffCenterScaledVector coeffCS;
  static const ProjectCoeffMLRVector coeffMLR;
  static const ProjectCoeffRotatedVector coeffRot;
  static const ProjectCoeffCenterScaledcvVector coeffCScv;
  static const ProjectCoeffCenterScaledcvSEVector coeffCScvSE;
  static const ProjectCoeffCSLagVector coeffCSLag;
  static const ProjectCoeffCScvSELagVector coeffCScvSELag;
  static const ProjectO2PLSCoeffVector o2plsCoeff;
  static const ProjectO2PLSCoeffCenterdVector o2plsCoeffC;
  static const ProjectCoeffCSO2PLSVector o2plsCoeffCS;
  static const ProjectO2PLSCoeffMLRVector o2plsCoeffMLR;
  static const ProjectO2PLSCoeffRotatedVector o2plsCoeffRot;
  static const ProjectO2PLSCoeffCenterScaledcvSEVector o2plsCoeffCScvSE;
  static const XWeightsVector xws;
  static const XOffsetsVector xavg;
  static const YWeightsVector yws;
  static const YOffsetsVector yavg;
}
