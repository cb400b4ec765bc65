// X prediction and residual series: the X block as a model rebuilds it and
// what the model leaves of it (its X residuals), per observation and per X
// variable, for the model's workset and for the prediction set, residuals
// optionally standardised, in the units the text asks for. The O2PLS twins
// always compute at the model's size, except "XVarRes", which takes its
// three counts of components from the text, and "XVarResYRelated", which
// removes only the X-side orthogonal components.
//
// After the four leading fields (five counts for the O2PLS "XVarRes") a
// text carries the pair of scale flags, unscaled first, and, when its
// number is -1, the list of observation numbers or X-term positions. The
// positions come from whoever wrote the text: each is checked against the
// model's X terms, and one outside them names no series. Observation
// numbers are left to the accessors, which name the one they lack.
#include <list>
#include <memory>
#include <vector>

#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/projection/ProjectionModel.h"
#include "model/projection/TriState.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesNameSyntax.h"
#include "project/seriestypes/SeriesTypeFamilies.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using XPredictionModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;
using ObservationList = GetProjectData::ObservationList;

constexpr int kXPredPCAPLSOPLS = ModelTypeE::PCA | ModelTypeE::PLS | ModelTypeE::OPLS;
constexpr int kXPredPLSOPLS = ModelTypeE::PLS | ModelTypeE::OPLS;
constexpr int kXPredAllComponentKinds =
    ProjectVector::Predictive | ProjectVector::XSideOrthogonal | ProjectVector::YSideOrthogonal;

TriState::State XPredictionChoice(bool on) { return on ? TriState::Yes : TriState::No; }

// The components of model n as the project records them (for O2PLS models
// the predictive ones); -1 when the project has no record of the model.
int XPredictionModelSize(const NCProject& project, int n) {
  const std::unique_ptr<ModelInfo> info(project.GetModelInfo(n));
  return info ? info->SizeComponents() : -1;
}

// The fields of a text as the types of this family read them.
struct XPredictionFields {
  CString source;
  int component = 0;  // a model size, not one component
  // The O2PLS "XVarRes" reads three counts in place of the component.
  int predictive = 0;
  int xOrthogonal = 0;
  int yOrthogonal = 0;
  ProjectVector::Number number = 0;
  int round = 0;
  bool unscaled = false;
  bool backTransformed = false;
  bool hasList = false;  // a comma follows the flag pair
  CString list;          // what follows that comma
};

// Reads the flag pair at pos of text and what follows it.
void XPredictionReadFlags(const CString& text, int pos, XPredictionFields& fields) {
  const CString rest = text.Mid(pos);
  const int next = SeriesNameSyntax::ParseScaleTransform(rest, fields.backTransformed, fields.unscaled);
  fields.hasList = next != -1;
  if (fields.hasList) fields.list = rest.Mid(next);
}

// The list a -1 number announces must be there and hold something.
bool XPredictionHasList(const XPredictionFields& fields) { return fields.hasList && !fields.list.IsEmpty(); }

// ------------------------------------------------------------------ per observation

enum class XObsKind { Res, Pred, ResPS, PredPS };

// One row per requested observation over the model's X terms. The O2PLS
// twins compute at the model's size whatever component the text carries.
class XPredictionObsVector : public ProjectVector {
public:
  XPredictionObsVector(const char* id, XObsKind kind, bool o2pls) : kind(kind), o2pls(o2pls) {
    const bool ps = kind == XObsKind::ResPS || kind == XObsKind::PredPS;
    Init(id, ObservationsAndLoadings, Model, o2pls ? ModelTypeE::O2PLS : kXPredPLSOPLS,
         o2pls ? NoComponent : Predictive, ItemNumber, NOSCORELOADING, ps ? Predicted : Observed, true);
    SetUnscaling(true);
  }

  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    XPredictionFields fields;
    const int pos = Parse(text, fields.source, fields.component, fields.number, fields.round);
    const int n = GetModelNumber(project, fields.source);
    if (n == -1 || pos == -1) return nullptr;
    if (!o2pls && fields.component < GetFirstComponent()) return nullptr;
    XPredictionReadFlags(text, pos, fields);
    ObservationList observations;
    if (fields.number == AllNumbers) {
      if (!XPredictionHasList(fields)) return nullptr;
      std::vector<Number> listed;
      ParseIntList(fields.list, listed);
      observations.assign(listed.begin(), listed.end());
    } else {
      observations.push_back(fields.number);
    }
    int component = fields.component;
    if (o2pls) {
      component = XPredictionModelSize(project, n);
      if (component < 0) return nullptr;
    }
    GetProjectData access(&project, nullptr);
    const TriState::State unscaled = XPredictionChoice(fields.unscaled);
    const TriState::State back = XPredictionChoice(fields.backTransformed);
    // 2: wavelet-compressed X is rebuilt as the model's own options say.
    switch (kind) {
      case XObsKind::Res:
        return access.GetXObsRes(n, component, fields.unscaled, fields.backTransformed, &observations,
                                 TriState::FollowOptions);
      case XObsKind::Pred:
        return access.GetXObsPred(n, component, unscaled, back, &observations, TriState::FollowOptions);
      case XObsKind::ResPS:
        return access.GetXObsResPS(n, component, fields.unscaled, fields.backTransformed, &observations,
                                   TriState::FollowOptions);
      case XObsKind::PredPS:
        return access.GetXObsPredPS(n, component, unscaled, back, &observations, TriState::FollowOptions);
    }
    return nullptr;
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    const int n = GetModelNumber(project, source);
    switch (kind) {
      case XObsKind::Res:
        return access.GetXObsResColumnIDs(n, TriState::FollowOptions);
      case XObsKind::Pred:
        return access.GetXObsPredColumnIDs(n, TriState::FollowOptions);
      case XObsKind::ResPS:
        return access.GetXObsResPSColumnIDs(n, TriState::FollowOptions);
      case XObsKind::PredPS:
        return access.GetXObsPredPSColumnIDs(n, TriState::FollowOptions);
    }
    return ColumnIDs(nullptr);
  }

private:
  XObsKind kind;
  bool o2pls;
};

// ------------------------------------------------------------------ per variable

// One row per requested X term of the model over the observations of the
// workset or of the prediction set. The model stays loaded for the call:
// the terms are its own.
class XPredictionVarVector : public ProjectVector {
public:
  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    XPredictionFields fields;
    const int pos = ParseFields(text, fields);
    if (pos == -1) return nullptr;
    const int n = GetModelNumber(project, fields.source);
    if (n == -1) return nullptr;
    if (ChecksFirstComponent() && fields.component < GetFirstComponent()) return nullptr;
    XPredictionReadFlags(text, pos, fields);
    const XPredictionModelHold model(project.GetModel(n));
    if (model.Get() == nullptr) return nullptr;
    ColumnTerms terms;
    if (!RequestedTerms(*model, fields, terms)) return nullptr;
    GetProjectData access(&project, nullptr);
    return Values(access, project, n, *model, fields, terms);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return Columns(access, GetModelNumber(project, source));
  }

protected:
  // The position after the fields that precede the flag pair, -1 when no
  // comma follows them.
  virtual int ParseFields(const CString& text, XPredictionFields& fields) const {
    return Parse(text, fields.source, fields.component, fields.number, fields.round);
  }
  virtual bool ChecksFirstComponent() const { return true; }
  virtual Data Values(GetProjectData& access, const NCProject& project, int n, const ProjectionModel& model,
                      const XPredictionFields& fields, const ColumnTerms& terms) const = 0;
  virtual ColumnIDs Columns(GetProjectData& access, int n) const = 0;

  void InitVar(const char* id, int modelTypes, int componentType, bool ps, bool residuals, int first) {
    Init(id, VariablesAndScores, Model, modelTypes, componentType, XVariable, NOSCORELOADING,
         ps ? Predicted : Observed, true);
    SetUnscaling(true);
    SetFirstComponent(first);
    ComponentSensitive = residuals;
  }

private:
  // The terms at the number's position or, for -1, at each listed position
  // in list order; false when a position lies outside the model's X terms
  // or -1 comes without a list. A term listed twice gives one row.
  static bool RequestedTerms(const ProjectionModel& model, const XPredictionFields& fields, ColumnTerms& terms) {
    const ColumnTerms* xTerms = model.GetXTerms();
    const int size = xTerms != nullptr ? xTerms->Size() : 0;
    std::list<int> positions;
    if (fields.number == AllNumbers) {
      if (!XPredictionHasList(fields)) return false;
      ParseIntegerList(fields.list, positions);
    } else {
      if (fields.number < 1 || fields.number > static_cast<Number>(size)) return false;
      positions.push_back(static_cast<int>(fields.number));
    }
    for (const int position : positions) {
      if (position < 1 || position > size) return false;
      terms.AppendTerm((*xTerms)[position]);
    }
    return terms.Size() > 0;
  }
};

enum class XVarKind { Res, ResSt, ResPS, ResPSSt, Pred, PredPS };

bool XVarIsPS(XVarKind kind) {
  return kind == XVarKind::ResPS || kind == XVarKind::ResPSSt || kind == XVarKind::PredPS;
}
bool XVarIsResidual(XVarKind kind) { return kind != XVarKind::Pred && kind != XVarKind::PredPS; }

// Where a per-variable type takes the size of the model it computes at.
enum class XVarSize { FromText, ModelRecord, LoadedModel };

class XPredictionVarKindVector : public XPredictionVarVector {
public:
  XPredictionVarKindVector(const char* id, XVarKind kind, int modelTypes, XVarSize size, int first)
      : kind(kind), size(size) {
    InitVar(id, modelTypes, size == XVarSize::FromText ? Predictive : NoComponent, XVarIsPS(kind),
            XVarIsResidual(kind), first);
  }

protected:
  bool ChecksFirstComponent() const override { return size == XVarSize::FromText; }

  Data Values(GetProjectData& access, const NCProject& project, int n, const ProjectionModel& model,
              const XPredictionFields& fields, const ColumnTerms& terms) const override {
    int component = fields.component;
    if (size == XVarSize::ModelRecord) component = XPredictionModelSize(project, n);
    if (size == XVarSize::LoadedModel) component = model.GetComponents();
    if (component < 0) return nullptr;
    const bool unscaled = fields.unscaled, back = fields.backTransformed;
    switch (kind) {
      case XVarKind::Res:
        return access.GetXVarRes(n, component, unscaled, back, &terms, TriState::No);
      case XVarKind::ResSt:
        return access.GetXVarRes(n, component, unscaled, back, &terms, TriState::Yes);
      case XVarKind::ResPS:
        return access.GetXVarResPS(n, component, unscaled, back, &terms, TriState::No);
      case XVarKind::ResPSSt:
        return access.GetXVarResPS(n, component, unscaled, back, &terms, TriState::Yes);
      case XVarKind::Pred:
        return access.GetXVarPred(n, component, XPredictionChoice(unscaled), XPredictionChoice(back), &terms);
      case XVarKind::PredPS:
        return access.GetXVarPredPS(n, component, XPredictionChoice(unscaled), XPredictionChoice(back), &terms);
    }
    return nullptr;
  }

  ColumnIDs Columns(GetProjectData& access, int n) const override {
    switch (kind) {
      case XVarKind::Res:
      case XVarKind::ResSt:
        return access.GetXVarResColumnIDs(n);
      case XVarKind::ResPS:
      case XVarKind::ResPSSt:
        return access.GetXVarResPSColumnIDs(n);
      case XVarKind::Pred:
        return access.GetXVarPredColumnIDs(n);
      case XVarKind::PredPS:
        return access.GetXVarPredPSColumnIDs(n);
    }
    return ColumnIDs(nullptr);
  }

private:
  XVarKind kind;
  XVarSize size;
};

// The O2PLS residuals after chosen numbers of predictive, X-side and
// Y-side orthogonal components.
class XPredictionO2PLSResidualVector : public XPredictionVarVector {
protected:
  bool ChecksFirstComponent() const override { return false; }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetXVarResO2PLSColumnIDs(n); }

  static Data Residuals(GetProjectData& access, int n, int predictive, int xOrthogonal, int yOrthogonal,
                        const XPredictionFields& fields, const ColumnTerms& terms) {
    return access.GetXVarResO2PLS(n, predictive, xOrthogonal, yOrthogonal, fields.unscaled, fields.backTransformed,
                                  &terms, TriState::No);
  }
};

// ------------------------------------------------------------------ the named types

class ProjectXObsResVector : public XPredictionObsVector {
public:
  ProjectXObsResVector() : XPredictionObsVector("XObsRes", XObsKind::Res, false) {}
};
class ProjectXObsPredVector : public XPredictionObsVector {
public:
  ProjectXObsPredVector() : XPredictionObsVector("XObsPred", XObsKind::Pred, false) {}
};
class ProjectXObsResPSVector : public XPredictionObsVector {
public:
  ProjectXObsResPSVector() : XPredictionObsVector("XObsResPS", XObsKind::ResPS, false) {}
};
class ProjectXObsPredPSVector : public XPredictionObsVector {
public:
  ProjectXObsPredPSVector() : XPredictionObsVector("XObsPredPS", XObsKind::PredPS, false) {}
};
class ProjectO2PLSXObsResVector : public XPredictionObsVector {
public:
  ProjectO2PLSXObsResVector() : XPredictionObsVector("XObsRes", XObsKind::Res, true) {}
};
class ProjectO2PLSXObsPredVector : public XPredictionObsVector {
public:
  ProjectO2PLSXObsPredVector() : XPredictionObsVector("XObsPred", XObsKind::Pred, true) {}
};
class ProjectO2PLSXObsResPSVector : public XPredictionObsVector {
public:
  ProjectO2PLSXObsResPSVector() : XPredictionObsVector("XObsResPS", XObsKind::ResPS, true) {}
};
class ProjectO2PLSXObsPredPSVector : public XPredictionObsVector {
public:
  ProjectO2PLSXObsPredPSVector() : XPredictionObsVector("XObsPredPS", XObsKind::PredPS, true) {}
};

// Residual types serve models of no components (first component 0); the
// model-type masks differ between near twins.
class ProjectXVarResVector : public XPredictionVarKindVector {
public:
  ProjectXVarResVector()
      : XPredictionVarKindVector("XVarRes", XVarKind::Res, kXPredPCAPLSOPLS, XVarSize::FromText, 0) {}
};
class ProjectXVarResSTVector : public XPredictionVarKindVector {
public:
  ProjectXVarResSTVector()
      : XPredictionVarKindVector("XVarResSt", XVarKind::ResSt, kXPredPLSOPLS, XVarSize::FromText, 0) {}
};
class ProjectXVarResPSVector : public XPredictionVarKindVector {
public:
  ProjectXVarResPSVector()
      : XPredictionVarKindVector("XVarResPS", XVarKind::ResPS, kXPredPCAPLSOPLS, XVarSize::FromText, 0) {}
};
class ProjectXVarResPSSTVector : public XPredictionVarKindVector {
public:
  ProjectXVarResPSSTVector()
      : XPredictionVarKindVector("XVarResPSSt", XVarKind::ResPSSt, kXPredPCAPLSOPLS, XVarSize::FromText, 0) {}
};
class ProjectXVarPredVector : public XPredictionVarKindVector {
public:
  ProjectXVarPredVector()
      : XPredictionVarKindVector("XVarPred", XVarKind::Pred, kXPredPCAPLSOPLS, XVarSize::FromText, 1) {}
};
class ProjectXVarPredPSVector : public XPredictionVarKindVector {
public:
  ProjectXVarPredPSVector()
      : XPredictionVarKindVector("XVarPredPS", XVarKind::PredPS, kXPredPLSOPLS, XVarSize::FromText, 1) {}
};
class ProjectO2PLSXVarResSTVector : public XPredictionVarKindVector {
public:
  ProjectO2PLSXVarResSTVector()
      : XPredictionVarKindVector("XVarResSt", XVarKind::ResSt, ModelTypeE::O2PLS, XVarSize::ModelRecord, 0) {}
};
class ProjectO2PLSXVarResPSVector : public XPredictionVarKindVector {
public:
  ProjectO2PLSXVarResPSVector()
      : XPredictionVarKindVector("XVarResPS", XVarKind::ResPS, ModelTypeE::O2PLS, XVarSize::ModelRecord, 0) {}
};
class ProjectO2PLSXVarResPSSTVector : public XPredictionVarKindVector {
public:
  ProjectO2PLSXVarResPSSTVector()
      : XPredictionVarKindVector("XVarResPSSt", XVarKind::ResPSSt, ModelTypeE::O2PLS, XVarSize::ModelRecord, 0) {}
};
class ProjectO2PLSXVarPredVector : public XPredictionVarKindVector {
public:
  ProjectO2PLSXVarPredVector()
      : XPredictionVarKindVector("XVarPred", XVarKind::Pred, ModelTypeE::O2PLS, XVarSize::LoadedModel, 0) {}
};
class ProjectO2PLSXVarPredPSVector : public XPredictionVarKindVector {
public:
  ProjectO2PLSXVarPredPSVector()
      : XPredictionVarKindVector("XVarPredPS", XVarKind::PredPS, ModelTypeE::O2PLS, XVarSize::ModelRecord, 1) {}
};

// "XVarRes" of O2PLS models: model, predictive, X-side orthogonal and
// Y-side orthogonal counts, number and round, each field up to the next
// comma.
class ProjectXVarResO2PLSVector : public XPredictionO2PLSResidualVector {
public:
  ProjectXVarResO2PLSVector() {
    InitVar("XVarRes", ModelTypeE::O2PLS, kXPredAllComponentKinds, false, true, 0);
  }

  int GetComponentType() const override { return kXPredAllComponentKinds; }

protected:
  int ParseFields(const CString& text, XPredictionFields& fields) const override {
    const int comma = text.Find(',');
    fields.source = comma == -1 ? text : text.Left(comma);
    if (comma == -1) return -1;
    int pos = comma + 1;
    for (int* count : {&fields.predictive, &fields.xOrthogonal, &fields.yOrthogonal}) {
      const int next = ParseInteger(text.Mid(pos), *count);
      if (next == -1) return -1;
      pos += next;
    }
    int next = ParseSecondNumber(text.Mid(pos), fields.number);
    if (next == -1) return -1;
    pos += next;
    next = ParseInteger(text.Mid(pos), fields.round);
    return next == -1 ? -1 : pos + next;
  }

  Data Values(GetProjectData& access, const NCProject&, int n, const ProjectionModel&,
              const XPredictionFields& fields, const ColumnTerms& terms) const override {
    return Residuals(access, n, fields.predictive, fields.xOrthogonal, fields.yOrthogonal, fields, terms);
  }
};

// What is left of X once only its variation orthogonal to Y is removed.
class ProjectXVarResYRelatedO2PLSVector : public XPredictionO2PLSResidualVector {
public:
  ProjectXVarResYRelatedO2PLSVector() {
    InitVar("XVarResYRelated", ModelTypeE::O2PLS, NoComponent, false, true, 0);
  }

protected:
  Data Values(GetProjectData& access, const NCProject&, int n, const ProjectionModel& model,
              const XPredictionFields& fields, const ColumnTerms& terms) const override {
    const auto* o2pls = dynamic_cast<const NCO2PLSModel*>(&model);
    if (o2pls == nullptr) return nullptr;
    return Residuals(access, n, 0, o2pls->GetXSideOrthogonalComponents(), 0, fields, terms);
  }
};

}  // namespace

void RegisterXPredictionSeriesTypes() {
  static const ProjectXObsResVector xObsRes;
  static const ProjectXObsPredVector xObsPred;
  static const ProjectXObsResPSVector xObsResPS;
  static const ProjectXObsPredPSVector xObsPredPS;
  static const ProjectXVarResVector xVarRes;
  static const ProjectXVarResSTVector xVarResSt;
  static const ProjectXVarResPSVector xVarResPS;
  static const ProjectXVarResPSSTVector xVarResPSSt;
  static const ProjectXVarPredVector xVarPred;
  static const ProjectXVarPredPSVector xVarPredPS;
  static const ProjectO2PLSXObsResVector o2plsXObsRes;
  static const ProjectO2PLSXObsPredVector o2plsXObsPred;
  static const ProjectO2PLSXObsResPSVector o2plsXObsResPS;
  static const ProjectO2PLSXObsPredPSVector o2plsXObsPredPS;
  static const ProjectXVarResO2PLSVector o2plsXVarRes;
  static const ProjectXVarResYRelatedO2PLSVector o2plsXVarResYRelated;
  static const ProjectO2PLSXVarResSTVector o2plsXVarResSt;
  static const ProjectO2PLSXVarResPSVector o2plsXVarResPS;
  static const ProjectO2PLSXVarResPSSTVector o2plsXVarResPSSt;
  static const ProjectO2PLSXVarPredVector o2plsXVarPred;
  static const ProjectO2PLSXVarPredPSVector o2plsXVarPredPS;
}
