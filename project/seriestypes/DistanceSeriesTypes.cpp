// Distance and risk series: per observation the distance to a model in X
// and in Y with the probabilities of membership derived from them, for the
// workset and the prediction set, the leverages, the observation risks and
// Hotelling's T2 over a range of components.
//
// Twelve ids have an O2PLS twin beside the general type: the masks are
// disjoint, so the registry hands O2PLS models the twin, which ignores the
// requested component and computes at the model's own size.
#include <cstdint>
#include <memory>

#include "model/info/ModelInfo.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesTypeFamilies.h"
#include "project/seriestypes/SeriesTypeSupport.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// The ModelTypeE values are combined as bit flags. O2PLS is left out so that the general types
// cannot claim a model that belongs to a twin; types without a twin, the leverages and T2, add the
// O2PLS bit back themselves.
constexpr int kXDistanceModels = ModelTypeE::PCA | ModelTypeE::PLS | ModelTypeE::OPLS;
// PCA is absent because such a model has no Y block, so there is no Y residual to measure a
// distance in and no Y variable to attach a risk to.
constexpr int kYDistanceModels = ModelTypeE::PLS | ModelTypeE::OPLS;
// Handed over for both tri-state arguments of the DModX family, so the series type itself forces
// neither of them on or off. The probability and Y accessors take no such arguments.
constexpr TriState::State kModelSetting = TriState::FollowOptions;

// The size an O2PLS twin computes for.
enum class TwinSize { Requested, AllComponents, PredictiveComponents };

// One accessor call over a component list for a resolved model: the
// requested component for a general type (not below its first component),
// the model's size for a twin.
class DistanceOfModelVector : public ProjectVector {
public:
  // The steps run from cheap to costly: resolve the model, reject a component that is too low,
  // find the Y term if the type needs one, replace the component for a twin, then make the one
  // accessor call through Values. Each failed step returns null and no accessor is called. The
  // round is ignored, as these series do not exist per cross-validation round.
  Data CreateVector(const NCProject& project, const CString& source, int component, Number number,
                    int) const override {
    const int n = GetModelNumber(project, source);
    // GetModelNumber reports an unresolved source as -1, which must not travel on as a model
    // index.
    if (n == -1) return nullptr;
    // Tested for general types only: a twin's request carries no meaningful component, and testing
    // it here could refuse a valid series. With first component 0, as for DModX, component 0
    // passes and -1 is refused; with first component 1, as for OLevX, 0 is refused too.
    if (size == TwinSize::Requested && component < GetFirstComponent()) return nullptr;
    // Stays null unless the type uses a Y term. It is declared out here because Values receives a
    // pointer into the list, so the list has to live until that call has returned.
    std::unique_ptr<ColumnTerms> yTerm;
    if (UsesYTerm()) {
      yTerm = GetYColumnTerm(project, n, number);
      // The number comes from a series text: a Y position outside the model
      // names no series.
      if (yTerm->Size() != 1) return nullptr;
    }
    // Whatever component came in is overwritten for a twin. For a model with SizeComponents 5 and
    // SizePredictiveComponents 2, an AllComponents twin asks for 5 and a PredictiveComponents twin
    // for 2, whether the request said 0, 3 or -1.
    if (size != TwinSize::Requested) {
      // The caller owns the returned info object, hence the unique_ptr; it is needed just long
      // enough to read one size.
      const std::unique_ptr<ModelInfo> info(project.GetModelInfo(n));
      if (!info) return nullptr;
      component = size == TwinSize::AllComponents ? info->SizeComponents() : info->SizePredictiveComponents();
    }
    // The list has exactly one entry, so one call yields the series for one component. Values
    // passes its address on, which is why it is a named local and not a temporary.
    const GetProjectData::List components{component};
    // A new accessor object is made for each call, so the type objects, which are shared const
    // statics, keep no state between requests.
    GetProjectData access(&project, nullptr);
    // ColumnTerms counts from 1, so [1] is the single term whose presence was checked above. Types
    // without a Y term get null and leave the parameter unnamed.
    return Values(access, n, components, yTerm ? &(*yTerm)[1] : nullptr);
  }

  // Component and number are ignored: the identifiers depend on the model alone. For ORisk this
  // means that the same identifiers serve whichever Y variable the number picks.
  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return Columns(access, GetModelNumber(project, source));
  }

protected:
  // The size rule is fixed at construction and has no setter, so a type cannot change between
  // general and twin behaviour later on.
  explicit DistanceOfModelVector(TwinSize twinSize) : size(twinSize) {}
  // Called after Init: a general type's row differs from its twin's in the
  // component type, the first component and the component sensitivity.
  void SetRowOf(int first, int pointContribution, bool componentSensitive) {
    // This is the lower bound that CreateVector reads back through GetFirstComponent for general
    // types: 0 for the distances and their probabilities, 1 for leverages and risks.
    SetFirstComponent(first);
    // The rows below use one value per group, and a twin shares it with its general type: 3 for
    // the X distances and probabilities, 4 for those in Y, 0 for the leverages and 1 for the
    // risks.
    PointContribution = pointContribution;
    ComponentSensitive = componentSensitive;
  }
  // A type that returns true here gets a non-null yTerm in Values, and its request must carry a
  // number that selects one Y variable. Override it together with a Values that reads the term;
  // dereferencing yTerm without this override would be a null access.
  virtual bool UsesYTerm() const { return false; }
  // yTerm: the request's Y term, for the types that use one.
  virtual Data Values(GetProjectData& access, int n, const GetProjectData::List& components,
                      const ColumnTerm* yTerm) const = 0;
  // Has to name the same accessor family as Values, since the identifiers label the entries of the
  // vector that Values returns.
  virtual ColumnIDs Columns(GetProjectData& access, int n) const = 0;

private:
  // Requested for general types; the other two values make CreateVector replace the component.
  TwinSize size;
};

// The general type's mask, component type and twin size for a pair.
struct DistanceRow {
  // Goes to Init as the mask of models that the type is offered for.
  int models;
  // Must agree with size: NoComponent goes with a size taken from the model, Predictive with
  // Requested. NoComponent with Requested would put the lower-bound test on a component the text
  // never gave.
  int componentType;
  TwinSize size;
};
// General rows take the component from the request. The X and Y versions differ in the mask alone,
// which keeps PCA models away from the Y distances and the risks.
constexpr DistanceRow GeneralXRow{kXDistanceModels, ProjectVector::Predictive, TwinSize::Requested};
constexpr DistanceRow GeneralYRow{kYDistanceModels, ProjectVector::Predictive, TwinSize::Requested};
// Used by the twins of DModX, PModX, DModXPS and PModXPS, which count every component of the
// model. The combined \"+\" forms, the Y distances and the risks use the predictive row that
// follows, so the two are not interchangeable.
constexpr DistanceRow TwinAllRow{ModelTypeE::O2PLS, ProjectVector::NoComponent, TwinSize::AllComponents};
constexpr DistanceRow TwinPredictiveRow{ModelTypeE::O2PLS, ProjectVector::NoComponent,
                                        TwinSize::PredictiveComponents};

// "DModX" and its twin.
class DModXVectorBase : public DistanceOfModelVector {
protected:
  // The pattern for all the pairs below: the base class holds the id, the accessor call and the
  // shared settings, and the row passed in decides mask, component type and size. Both classes of
  // a pair thus register the same id and are told apart by the model type.
  explicit DModXVectorBase(const DistanceRow& row) : DistanceOfModelVector(row.size) {
    Init("DModX", VariablesAndScores, Model, row.models, row.componentType, NoNumber, NOSCORELOADING, Observed, true);
    SetRowOf(0, 3, true);
  }
  Data Values(GetProjectData& access, int n, const GetProjectData::List& components,
              const ColumnTerm*) const override {
    // The closing -1 is also what Columns passes to GetDModXColumnIDs; keep the two equal so that
    // values and identifiers describe the same request.
    return access.GetDModX(n, &components, kModelSetting, kModelSetting, -1);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetDModXColumnIDs(n, -1); }
};

// Accepts any component from 0 upwards; no upper bound is tested before the accessor is called.
class ProjectDModXVector : public DModXVectorBase {
public:
  ProjectDModXVector() : DModXVectorBase(GeneralXRow) {}
};

// Needs no code beyond the row: with AllComponents, CreateVector swaps in SizeComponents before
// Values runs.
class ProjectDModXO2PLSVector : public DModXVectorBase {
public:
  ProjectDModXO2PLSVector() : DModXVectorBase(TwinAllRow) {}
};

// Component sensitivity is a constructor argument here, unlike in the sibling bases, because the
// two classes of this pair differ in it.
class PModXVectorBase : public DistanceOfModelVector {
protected:
  PModXVectorBase(const DistanceRow& row, bool componentSensitive) : DistanceOfModelVector(row.size) {
    Init("PModX", VariablesAndScores, Model, row.models, row.componentType, NoNumber, NOSCORELOADING, Observed, true);
    SetRowOf(0, 3, componentSensitive);
  }
  Data Values(GetProjectData& access, int n, const GetProjectData::List& components,
              const ColumnTerm*) const override {
    return access.GetPModX(n, &components);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetPModXColumnIDs(n); }
};

class ProjectPModXVector : public PModXVectorBase {
public:
  ProjectPModXVector() : PModXVectorBase(GeneralXRow, true) {}
};

// The one twin that is not component sensitive.
class ProjectO2PLSPModXVector : public PModXVectorBase {
public:
  ProjectO2PLSPModXVector() : PModXVectorBase(TwinAllRow, false) {}
};

// The prediction-set form of DModX. Besides the accessor, it differs in passing Predicted to Init,
// which marks the observations as coming from the prediction set and not from the workset.
class DModXPSVectorBase : public DistanceOfModelVector {
protected:
  explicit DModXPSVectorBase(const DistanceRow& row) : DistanceOfModelVector(row.size) {
    Init("DModXPS", VariablesAndScores, Model, row.models, row.componentType, NoNumber, NOSCORELOADING, Predicted,
         true);
    SetRowOf(0, 3, true);
  }
  Data Values(GetProjectData& access, int n, const GetProjectData::List& components,
              const ColumnTerm*) const override {
    return access.GetDModXPS(n, &components, kModelSetting, kModelSetting, -1);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetDModXPSColumnIDs(n, -1); }
};

class ProjectDModXPSVector : public DModXPSVectorBase {
public:
  ProjectDModXPSVector() : DModXPSVectorBase(GeneralXRow) {}
};

class ProjectO2PLSDModXPSVector : public DModXPSVectorBase {
public:
  ProjectO2PLSDModXPSVector() : DModXPSVectorBase(TwinAllRow) {}
};

// Pairs with DModXPS as PModX does with DModX: same rows and same first component, but an accessor
// without the tri-state arguments.
class PModXPSVectorBase : public DistanceOfModelVector {
protected:
  explicit PModXPSVectorBase(const DistanceRow& row) : DistanceOfModelVector(row.size) {
    Init("PModXPS", VariablesAndScores, Model, row.models, row.componentType, NoNumber, NOSCORELOADING, Predicted,
         true);
    SetRowOf(0, 3, true);
  }
  Data Values(GetProjectData& access, int n, const GetProjectData::List& components,
              const ColumnTerm*) const override {
    return access.GetPModXPS(n, &components);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetPModXPSColumnIDs(n); }
};

class ProjectPModXPSVector : public PModXPSVectorBase {
public:
  ProjectPModXPSVector() : PModXPSVectorBase(GeneralXRow) {}
};

class ProjectO2PLSPModXPSVector : public PModXPSVectorBase {
public:
  ProjectO2PLSPModXPSVector() : PModXPSVectorBase(TwinAllRow) {}
};

// The combined accessor takes the two tri-state arguments but not the closing -1 of GetDModXPS,
// and its identifier call takes the model alone.
class DModXPSCombinedVectorBase : public DistanceOfModelVector {
protected:
  explicit DModXPSCombinedVectorBase(const DistanceRow& row) : DistanceOfModelVector(row.size) {
    Init("DModXPS+", VariablesAndScores, Model, row.models, row.componentType, NoNumber, NOSCORELOADING, Predicted,
         true);
    SetRowOf(0, 3, true);
  }
  Data Values(GetProjectData& access, int n, const GetProjectData::List& components,
              const ColumnTerm*) const override {
    return access.GetDModXPSCombined(n, &components, kModelSetting, kModelSetting);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetDModXPSCombinedColumnIDs(n); }
};

class ProjectDModXPSCombinedVector : public DModXPSCombinedVectorBase {
public:
  ProjectDModXPSCombinedVector() : DModXPSCombinedVectorBase(GeneralXRow) {}
};

// Computes at the predictive size, whereas the plain DModXPS twin uses all components. For a model
// with 2 predictive components out of 5, this one asks for component 2 and the plain one for 5.
class ProjectO2PLSDModXPSCombinedVector : public DModXPSCombinedVectorBase {
public:
  ProjectO2PLSDModXPSCombinedVector() : DModXPSCombinedVectorBase(TwinPredictiveRow) {}
};

// Follows DModXPS+ row for row, including the predictive size for its twin, so distance and
// probability of one model refer to the same component.
class PModXPSCombinedVectorBase : public DistanceOfModelVector {
protected:
  explicit PModXPSCombinedVectorBase(const DistanceRow& row) : DistanceOfModelVector(row.size) {
    Init("PModXPS+", VariablesAndScores, Model, row.models, row.componentType, NoNumber, NOSCORELOADING, Predicted,
         true);
    SetRowOf(0, 3, true);
  }
  Data Values(GetProjectData& access, int n, const GetProjectData::List& components,
              const ColumnTerm*) const override {
    return access.GetPModXPSCombined(n, &components);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetPModXPSCombinedColumnIDs(n); }
};

class ProjectPModXPSCombinedVector : public PModXPSCombinedVectorBase {
public:
  ProjectPModXPSCombinedVector() : PModXPSCombinedVectorBase(GeneralXRow) {}
};

class ProjectO2PLSPModXPSCombinedVector : public PModXPSCombinedVectorBase {
public:
  ProjectO2PLSPModXPSCombinedVector() : PModXPSCombinedVectorBase(TwinPredictiveRow) {}
};

// First of the Y distances: the Y mask replaces the X mask, the twin uses the predictive size, and
// the point contribution is 4 where the X distances have 3.
class DModYVectorBase : public DistanceOfModelVector {
protected:
  explicit DModYVectorBase(const DistanceRow& row) : DistanceOfModelVector(row.size) {
    Init("DModY", VariablesAndScores, Model, row.models, row.componentType, NoNumber, NOSCORELOADING, Observed, true);
    SetRowOf(0, 4, true);
  }
  Data Values(GetProjectData& access, int n, const GetProjectData::List& components,
              const ColumnTerm*) const override {
    return access.GetDModY(n, &components);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetDModYColumnIDs(n); }
};

class ProjectDModYVector : public DModYVectorBase {
public:
  ProjectDModYVector() : DModYVectorBase(GeneralYRow) {}
};

class ProjectO2PLSDModYVector : public DModYVectorBase {
public:
  ProjectO2PLSDModYVector() : DModYVectorBase(TwinPredictiveRow) {}
};

// Shares rows and settings with DModY, so a probability and its distance are offered for the same
// models and the same components.
class PModYVectorBase : public DistanceOfModelVector {
protected:
  explicit PModYVectorBase(const DistanceRow& row) : DistanceOfModelVector(row.size) {
    Init("PModY", VariablesAndScores, Model, row.models, row.componentType, NoNumber, NOSCORELOADING, Observed, true);
    SetRowOf(0, 4, true);
  }
  Data Values(GetProjectData& access, int n, const GetProjectData::List& components,
              const ColumnTerm*) const override {
    return access.GetPModY(n, &components);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetPModYColumnIDs(n); }
};

class ProjectPModYVector : public PModYVectorBase {
public:
  ProjectPModYVector() : PModYVectorBase(GeneralYRow) {}
};

class ProjectO2PLSPModYVector : public PModYVectorBase {
public:
  ProjectO2PLSPModYVector() : PModYVectorBase(TwinPredictiveRow) {}
};

// Predicted in Init and the PS accessors are what set this apart from DModY; the two must be
// changed together.
class DModYPSVectorBase : public DistanceOfModelVector {
protected:
  explicit DModYPSVectorBase(const DistanceRow& row) : DistanceOfModelVector(row.size) {
    Init("DModYPS", VariablesAndScores, Model, row.models, row.componentType, NoNumber, NOSCORELOADING, Predicted,
         true);
    SetRowOf(0, 4, true);
  }
  Data Values(GetProjectData& access, int n, const GetProjectData::List& components,
              const ColumnTerm*) const override {
    return access.GetDModYPS(n, &components);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetDModYPSColumnIDs(n); }
};

class ProjectDModYPSVector : public DModYPSVectorBase {
public:
  ProjectDModYPSVector() : DModYPSVectorBase(GeneralYRow) {}
};

class ProjectO2PLSDModYPSVector : public DModYPSVectorBase {
public:
  ProjectO2PLSDModYPSVector() : DModYPSVectorBase(TwinPredictiveRow) {}
};

// Takes the same rows as DModYPS, so for an O2PLS model both are computed at the predictive size.
class PModYPSVectorBase : public DistanceOfModelVector {
protected:
  explicit PModYPSVectorBase(const DistanceRow& row) : DistanceOfModelVector(row.size) {
    Init("PModYPS", VariablesAndScores, Model, row.models, row.componentType, NoNumber, NOSCORELOADING, Predicted,
         true);
    SetRowOf(0, 4, true);
  }
  Data Values(GetProjectData& access, int n, const GetProjectData::List& components,
              const ColumnTerm*) const override {
    return access.GetPModYPS(n, &components);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetPModYPSColumnIDs(n); }
};

class ProjectPModYPSVector : public PModYPSVectorBase {
public:
  ProjectPModYPSVector() : PModYPSVectorBase(GeneralYRow) {}
};

class ProjectO2PLSPModYPSVector : public PModYPSVectorBase {
public:
  ProjectO2PLSPModYPSVector() : PModYPSVectorBase(TwinPredictiveRow) {}
};

// One class serves all model types, so there is no twin: the O2PLS bit is added to the mask and
// O2PLS models also use the component from the request.
class ProjectOLevXVector : public DistanceOfModelVector {
public:
  ProjectOLevXVector() : DistanceOfModelVector(TwinSize::Requested) {
    Init("OLevX", VariablesAndScores, Model, kXDistanceModels | ModelTypeE::O2PLS, Predictive, NoNumber,
         NOSCORELOADING, Observed, true);
    // The first component is 1, so a request for component 0 gives no series, although the
    // distances accept it.
    SetRowOf(1, 0, true);
  }

protected:
  Data Values(GetProjectData& access, int n, const GetProjectData::List& components,
              const ColumnTerm*) const override {
    return access.GetOLevX(n, &components);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetOLevXColumnIDs(n); }
};

// The counterpart of OLevX in Y, with the same settings except for the narrower mask that leaves
// out PCA.
class ProjectOLevYVector : public DistanceOfModelVector {
public:
  ProjectOLevYVector() : DistanceOfModelVector(TwinSize::Requested) {
    Init("OLevY", VariablesAndScores, Model, kYDistanceModels | ModelTypeE::O2PLS, Predictive, NoNumber,
         NOSCORELOADING, Observed, true);
    SetRowOf(1, 0, true);
  }

protected:
  Data Values(GetProjectData& access, int n, const GetProjectData::List& components,
              const ColumnTerm*) const override {
    return access.GetOLevY(n, &components);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetOLevYColumnIDs(n); }
};

// The risk for the Y variable at the position the number gives.
class ORiskVectorBase : public DistanceOfModelVector {
protected:
  // The only base here that passes YVariable to Init: its series text carries a number, which
  // CreateVector turns into a Y term.
  explicit ORiskVectorBase(const DistanceRow& row) : DistanceOfModelVector(row.size) {
    Init("ORisk", VariablesAndScores, Model, row.models, row.componentType, YVariable, NOSCORELOADING, Observed, true);
    SetLongName("Observation Risk");
    SetRowOf(1, 1, true);
  }
  // Makes CreateVector look up the term and refuse the request unless exactly one is found, which
  // is what lets Values dereference yTerm without a test.
  bool UsesYTerm() const override { return true; }
  Data Values(GetProjectData& access, int n, const GetProjectData::List& components,
              const ColumnTerm* yTerm) const override {
    return access.GetORisk(n, *yTerm, &components);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetORiskColumnIDs(n); }
};

class ProjectORiskVector : public ORiskVectorBase {
public:
  ProjectORiskVector() : ORiskVectorBase(GeneralYRow) {}
};

class ProjectO2PLSORiskVector : public ORiskVectorBase {
public:
  ProjectO2PLSORiskVector() : ORiskVectorBase(TwinPredictiveRow) {}
};

// Pooled over the Y variables, so it takes no number and leaves UsesYTerm at false; apart from
// that it has the settings of ORisk.
class ORiskPooledVectorBase : public DistanceOfModelVector {
protected:
  explicit ORiskPooledVectorBase(const DistanceRow& row) : DistanceOfModelVector(row.size) {
    Init("ORisk(pooled)", VariablesAndScores, Model, row.models, row.componentType, NoNumber, NOSCORELOADING,
         Observed, true);
    SetLongName("Observation Risk (pooled)");
    SetRowOf(1, 1, true);
  }
  Data Values(GetProjectData& access, int n, const GetProjectData::List& components,
              const ColumnTerm*) const override {
    return access.GetORiskPooled(n, &components);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetORiskPooledColumnIDs(n); }
};

class ProjectORiskPooledVector : public ORiskPooledVectorBase {
public:
  ProjectORiskPooledVector() : ORiskPooledVectorBase(GeneralYRow) {}
};

class ProjectO2PLSORiskPooledVector : public ORiskPooledVectorBase {
public:
  ProjectO2PLSORiskPooledVector() : ORiskPooledVectorBase(TwinPredictiveRow) {}
};

// Hotelling's T2 over the components from the number to the second number
// (the field after the round), either way round.
class T2RangeVectorBase : public ProjectVector {
public:
  // Overrides the entry point that receives the whole text, because the second component of the
  // range has no place among CreateVector's parameters. The model and both ends of the range come
  // from a single parse.
  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    // Starting values only: when the parse fails the method returns before any of them is used.
    int n = -1, low = 0, high = 0;
    if (!ParseModelComponentPair(project, text, n, low, high)) return nullptr;
    GetProjectData access(&project, nullptr);
    return predictionSet ? access.GetT2RangePS(n, low, high, -1) : access.GetT2Range(n, low, high, -1);
  }

  // The range does not matter here, as the identifiers depend on the model and on which set is
  // shown, not on the components.
  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    const int n = GetModelNumber(project, source);
    return predictionSet ? access.GetT2RangePSColumnIDs(n, -1) : access.GetT2RangeColumnIDs(n, -1);
  }

protected:
  // predictionSet is derived from the same argument that goes to Init, so the registered
  // observation kind and the accessor picked later cannot disagree.
  T2RangeVectorBase(const char* id, ObsOrPredType obsOrPred) : predictionSet(obsOrPred == Predicted) {
    // NoComponent with ComponentRange says that the text gives its components as a pair and not in
    // the component field. O2PLS is in the mask, as these types have no twin.
    Init(id, VariablesAndScores, Model, kXDistanceModels | ModelTypeE::O2PLS, NoComponent, ComponentRange,
         NOSCORELOADING, obsOrPred, true);
    // Set directly, since SetRowOf belongs to DistanceOfModelVector and this class derives from
    // ProjectVector.
    PointContribution = 1;
  }

private:
  bool predictionSet;
};

class ProjectT2RangeVector : public T2RangeVectorBase {
public:
  ProjectT2RangeVector() : T2RangeVectorBase("T2Range", Observed) {}
};

class ProjectT2RangePSVector : public T2RangeVectorBase {
public:
  ProjectT2RangePSVector() : T2RangeVectorBase("T2RangePS", Predicted) {}
};

}  // namespace

// Constructing the objects is the whole effect; the names are not used afterwards. As
// function-local statics they are built once, on the first call, so a repeated call adds nothing,
// and they last until the program ends, so pointers to them stay valid. A new type has to be
// listed here or it never comes into being.
void RegisterDistanceSeriesTypes() {
  static const ProjectDModXVector dModX;
  static const ProjectDModXO2PLSVector dModXO2PLS;
  static const ProjectPModXVector pModX;
  static const ProjectO2PLSPModXVector pModXO2PLS;
  static const ProjectDModXPSVector dModXPS;
  static const ProjectO2PLSDModXPSVector dModXPSO2PLS;
  static const ProjectPModXPSVector pModXPS;
  static const ProjectO2PLSPModXPSVector pModXPSO2PLS;
  static const ProjectDModXPSCombinedVector dModXPSCombined;
  static const ProjectO2PLSDModXPSCombinedVector dModXPSCombinedO2PLS;
  static const ProjectPModXPSCombinedVector pModXPSCombined;
  static const ProjectO2PLSPModXPSCombinedVector pModXPSCombinedO2PLS;
  static const ProjectDModYVector dModY;
  static const ProjectO2PLSDModYVector dModYO2PLS;
  static const ProjectPModYVector pModY;
  static const ProjectO2PLSPModYVector pModYO2PLS;
  static const ProjectDModYPSVector dModYPS;
  static const ProjectO2PLSDModYPSVector dModYPSO2PLS;
  static const ProjectPModYPSVector pModYPS;
  static const ProjectO2PLSPModYPSVector pModYPSO2PLS;
  // The leverages stand alone, without a twin beside them, because their masks already include
  // O2PLS.
  static const ProjectOLevXVector oLevX;
  static const ProjectOLevYVector oLevY;
  static const ProjectORiskVector oRisk;
  static const ProjectO2PLSORiskVector oRiskO2PLS;
  static const ProjectORiskPooledVector oRiskPooled;
  static const ProjectO2PLSORiskPooledVector oRiskPooledO2PLS;
  // Both are one class apart from id and observation kind, and like the leverages they cover O2PLS
  // themselves.
  static const ProjectT2RangeVector t2Range;
  static const ProjectT2RangePSVector t2RangePS;
}
