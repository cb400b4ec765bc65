// Loading and weight series: the loadings p, the X weights w and w*, the Y
// weights c, their forms scaled as correlations, the joint forms (an X-side
// vector and c of one component side by side) and VIP; the same as fitted
// in one cross-validation round and their standard errors over the rounds;
// their values along the lags of one lagged X variable; and the loadings and
// weights of the project's OSC filter.
//
// Every type is one accessor call: the class says which, and what option it
// passes. Option 2 leaves a wavelet-compressed model to show its loadings
// as its own setting says; the correlation forms always show the fitted
// variables.
#include <memory>

#include "model/info/ModelInfo.h"
#include "model/projection/TriState.h"
#include "model/utilities/ModelUtilities.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesTypeFamilies.h"
#include "project/seriestypes/SeriesTypeSupport.h"
#include "project/utilities/ProjectQueries.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// O2PLS is part of both masks, so unlike the distance series these need no separate type for it:
// every model type uses the component from the request.
constexpr int kAllLoadingModels = ModelTypeE::PCA | ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS;
// Leaves out PCA, which has no Y block and therefore no X weights, Y weights or VIP.
constexpr int kLoadingModelsWithY = ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS;
// Given to the accessors that can show either compressed or original variables. The same value
// goes to the values call and to the identifier call of a type, so both follow the same choice and
// their entries line up.
constexpr TriState::State kLoadingAsModel = TriState::FollowOptions;

using List = GetProjectData::List;

// The types whose text names a model and one component of it; the number
// plays no part, the round only for the per-round forms.
class LoadingOfModelVector : public SeriesModelComponentVector {
protected:
  // VIP of the rounds is built from every component up to the size asked
  // for: a size beyond the model's would have it build that many.
  bool RefusesComponent(const NCProject& project, int n, int component) const override {
    // In effect this applies to VIPcv and VIPcvSE, the types with both flags set. For a model of 3
    // components, VIPcv at 3 passes and at 4 is refused; pcv at 4 is not refused here, nor is
    // plain VIP, as each lacks one of the flags. The flags are tested first, so the model info is
    // fetched for those two types alone.
    return ComponentSensitive && OnlyCrossValidated() && component > ComponentsOf(project, n);
  }

  // id's row: models the mask admits, the score/loading type, and whether
  // it exists per round (V), only for cross-validated models (X) and is
  // chosen by model size (S).
  void InitLoading(const char* id, int modelTypes, ScoreLoadingType scoreLoading, bool perRound, bool crossValidated,
                   bool modelSize) {
    // Sets the part that all these types share: a loading-type series of a model, a predictive
    // component and no number. The three settings that vary between the families follow it.
    Init(id, ObservationsAndLoadings, Model, modelTypes, Predictive, NoNumber, scoreLoading, Observed, true);
    // True for the per-round forms alone. The standard errors run over all rounds, so their text
    // names none.
    SetValidationRounds(perRound);
    // True for the per-round forms and for the standard errors, since both need the submodels of a
    // cross-validation.
    SetCrossValidatedOnly(crossValidated);
    // Set for the VIP types. VIP accumulates over components 1 to the one asked for, so the
    // component acts as a model size, whereas p or w of component 2 concerns that component alone.
    ComponentSensitive = modelSize;
  }

private:
  static int ComponentsOf(const NCProject& project, int n) {
    // The info object is owned here and freed on return. A model without info counts as having 0
    // components, so RefusesComponent then turns down every component from 1 upwards and does not
    // dereference null.
    const std::unique_ptr<ModelInfo> info(project.GetModelInfo(n));
    return info ? info->SizeComponents() : 0;
  }
};

// One row of component rows: the accessor takes a list of components.
#define OZ_COMPONENT_LOADING(name, id, models, scoreLoading, modelSize, values, columns) \
  class name : public LoadingOfModelVector {                                             \
  public:                                                                                \
    name() { InitLoading(id, models, scoreLoading, false, false, modelSize); }           \
                                                                                         \
  protected:                                                                             \
    Data Values(GetProjectData& a, int n, int component, int) const override {           \
      const List components{component};                                                  \
      return values;                                                                     \
    }                                                                                    \
    ColumnIDs Columns(GetProjectData& a, int n) const override { return columns; }       \
  };

// The last two macro arguments are expressions that are pasted into the bodies of Values and
// Columns, so they may use the names declared there: a for the accessor, n for the model and, in
// the values expression, components for the one-entry list. They are evaluated per request, not
// when the class is defined. Renaming a parameter in the macro breaks each use of it.
OZ_COMPONENT_LOADING(ProjectPVector, "p", kAllLoadingModels, LOADING, false, a.GetP(n, &components, kLoadingAsModel),
                     a.GetPColumnIDs(n, kLoadingAsModel))
OZ_COMPONENT_LOADING(ProjectPCorrVector, "p(corr)", kAllLoadingModels, LOADING, false, a.GetPCorr(n, &components),
                     a.GetPCorrColumnIDs(n))
OZ_COMPONENT_LOADING(ProjectWVector, "w", kLoadingModelsWithY, LOADING, false, a.GetW(n, &components, kLoadingAsModel),
                     a.GetWColumnIDs(n, kLoadingAsModel))
OZ_COMPONENT_LOADING(ProjectWStarVector, "w*", kLoadingModelsWithY, LOADING, false,
                     a.GetWStar(n, &components, kLoadingAsModel), a.GetWStarColumnIDs(n, kLoadingAsModel))
OZ_COMPONENT_LOADING(ProjectCVector, "c", kLoadingModelsWithY, LOADING, false, a.GetC(n, &components),
                     a.GetCColumnIDs(n))
OZ_COMPONENT_LOADING(ProjectCCorrVector, "c(corr)", kLoadingModelsWithY, LOADING, false, a.GetCCorr(n, &components),
                     a.GetCCorrColumnIDs(n))
OZ_COMPONENT_LOADING(ProjectPCVector, "pc", kLoadingModelsWithY, LOADING, false,
                     a.GetPC(n, &components, kLoadingAsModel), a.GetPCColumnIDs(n, kLoadingAsModel))
OZ_COMPONENT_LOADING(ProjectPCCorrVector, "pc(corr)", kLoadingModelsWithY, LOADING, false, a.GetPCCorr(n, &components),
                     a.GetPCCorrColumnIDs(n))
OZ_COMPONENT_LOADING(ProjectWStarCVector, "w*c", kLoadingModelsWithY, LOADING, false,
                     a.GetWStarC(n, &components, kLoadingAsModel), a.GetWStarCColumnIDs(n, kLoadingAsModel))
OZ_COMPONENT_LOADING(ProjectVIPVector, "VIP", kLoadingModelsWithY, NOSCORELOADING, true,
                     a.GetVIP(n, &components, kLoadingAsModel), a.GetVIPColumnIDs(n, kLoadingAsModel))
#undef OZ_COMPONENT_LOADING

// One component as fitted in the round of the text.
#define OZ_ROUND_LOADING(name, id, models, modelSize, values, columns)               \
  class name : public LoadingOfModelVector {                                         \
  public:                                                                            \
    name() { InitLoading(id, models, NOSCORELOADING, true, true, modelSize); }       \
                                                                                     \
  protected:                                                                         \
    Data Values(GetProjectData& a, int n, int component, int round) const override { \
      const List rounds{round};                                                      \
      return values;                                                                 \
    }                                                                                \
    ColumnIDs Columns(GetProjectData& a, int n) const override { return columns; }   \
  };

OZ_ROUND_LOADING(ProjectPcvVector, "pcv", kAllLoadingModels, false, a.GetPcv(n, component, &rounds, kLoadingAsModel),
                 a.GetPcvColumnIDs(n, kLoadingAsModel))
OZ_ROUND_LOADING(ProjectWcvVector, "wcv", kLoadingModelsWithY, false, a.GetWcv(n, component, &rounds, kLoadingAsModel),
                 a.GetWcvColumnIDs(n, kLoadingAsModel))
OZ_ROUND_LOADING(ProjectWStarcvVector, "w*cv", kLoadingModelsWithY, false,
                 a.GetWStarcv(n, component, &rounds, kLoadingAsModel), a.GetWStarcvColumnIDs(n, kLoadingAsModel))
OZ_ROUND_LOADING(ProjectCcvVector, "ccv", kLoadingModelsWithY, false, a.GetCcv(n, component, &rounds),
                 a.GetCcvColumnIDs(n))
OZ_ROUND_LOADING(ProjectVIPcvVector, "VIPcv", kLoadingModelsWithY, true,
                 a.GetVIPcv(n, component, &rounds, kLoadingAsModel), a.GetVIPcvColumnIDs(n, kLoadingAsModel))
#undef OZ_ROUND_LOADING

// The spread of one component over the rounds: one series per component.
#define OZ_SPREAD_LOADING(name, id, models, modelSize, values, columns)                         \
  class name : public LoadingOfModelVector {                                                    \
  public:                                                                                       \
    name() { InitLoading(id, models, NOSCORELOADING, false, true, modelSize); }                 \
                                                                                                \
  protected:                                                                                    \
    Data Values(GetProjectData& a, int n, int component, int) const override { return values; } \
    ColumnIDs Columns(GetProjectData& a, int n) const override { return columns; }              \
  };

OZ_SPREAD_LOADING(ProjectPcvSEVector, "pcvSE", kAllLoadingModels, false, a.GetPcvSE(n, component, kLoadingAsModel),
                  a.GetPcvSEColumnIDs(n, kLoadingAsModel))
OZ_SPREAD_LOADING(ProjectWcvSEVector, "wcvSE", kLoadingModelsWithY, false, a.GetWcvSE(n, component, kLoadingAsModel),
                  a.GetWcvSEColumnIDs(n, kLoadingAsModel))
OZ_SPREAD_LOADING(ProjectWStarcvSEVector, "w*cvSE", kLoadingModelsWithY, false,
                  a.GetWStarcvSE(n, component, kLoadingAsModel), a.GetWStarcvSEColumnIDs(n, kLoadingAsModel))
OZ_SPREAD_LOADING(ProjectCcvSEVector, "ccvSE", kLoadingModelsWithY, false, a.GetCcvSE(n, component),
                  a.GetCcvSEColumnIDs(n))
OZ_SPREAD_LOADING(ProjectPCcvSEVector, "pccvSE", kLoadingModelsWithY, false, a.GetPCcvSE(n, component, kLoadingAsModel),
                  a.GetPCcvSEColumnIDs(n, kLoadingAsModel))
OZ_SPREAD_LOADING(ProjectWStarCcvSEVector, "w*ccvSE", kLoadingModelsWithY, false,
                  a.GetWStarCcvSE(n, component, kLoadingAsModel), a.GetWStarCcvSEColumnIDs(n, kLoadingAsModel))
OZ_SPREAD_LOADING(ProjectVIPcvSEVector, "VIPcvSE", kLoadingModelsWithY, true,
                  a.GetVIPcvSE(n, component, kLoadingAsModel), a.GetVIPcvSEColumnIDs(n, kLoadingAsModel))
#undef OZ_SPREAD_LOADING

// Along the lags of one lagged X variable of the model: the number is its
// position among the model's lagged variables. A position outside them
// names no series (the list is checked, not trusted).
class LagLoadingVector : public ProjectVector {
public:
  // Resolves the model, then the lagged variable, then calls the accessor for the one pair of
  // component and variable. An unknown model, a component below the first or a number outside the
  // list gives null before any accessor is made. The round is ignored.
  Data CreateVector(const NCProject& project, const CString& source, int component, Number number, int) const override {
    const int n = GetModelNumber(project, source);
    if (n == -1 || component < GetFirstComponent()) return nullptr;
    // The list is owned by this call and has to outlive Values, which receives a reference to one
    // of its terms.
    const std::unique_ptr<ColumnTerms> mothers = ProjectUtilities::GetLaggedXColumnTermMothers(project, n);
    // Has to come before the indexing below: the number is user text and may be 0, negative or
    // larger than the list, and the list itself may be null.
    if (!HasTerm(mothers.get(), number)) return nullptr;
    GetProjectData access(&project, nullptr);
    // Terms count from 1, so the number serves as index unchanged. The cast to int loses nothing,
    // because HasTerm has already limited the number to the size of the list.
    return Values(access, n, component, (*mothers)[static_cast<int>(number)]);
  }

  // Here the number does matter, as the entries are the lags of one particular variable and
  // another variable may have other lags. The component is ignored, since each component has the
  // same lags.
  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number number) const override {
    const int n = GetModelNumber(project, source);
    const std::unique_ptr<ColumnTerms> mothers = ProjectUtilities::GetLaggedXColumnTermMothers(project, n);
    // The same test as in CreateVector, so a number that gives no values gives empty identifiers
    // as well.
    if (!HasTerm(mothers.get(), number)) return ColumnIDs(nullptr);
    GetProjectData access(&project, nullptr);
    return Columns(access, n, (*mothers)[static_cast<int>(number)]);
  }

protected:
  // FLag places these series along lags and not along variables, and XVariable makes the number
  // part of the text. They have no per-round form, so there is no flag for rounds.
  void InitLag(const char* id, int modelTypes, bool modelSize) {
    Init(id, FLag, Model, modelTypes, Predictive, XVariable, NOSCORELOADING, Observed, true);
    // True for VIPLag, where the component stands for the model size, and false for the three
    // loading and weight types.
    ComponentSensitive = modelSize;
  }

  // mother is the lagged variable that the number selected. It refers into a list owned by the
  // caller, so an implementation may use it during the call but must not keep it.
  virtual Data Values(GetProjectData& access, int n, int component, const ColumnTerm& mother) const = 0;
  // Gets the same mother as Values, so that the identifiers list the lags of the variable whose
  // values are shown.
  virtual ColumnIDs Columns(GetProjectData& access, int n, const ColumnTerm& mother) const = 0;

private:
  static bool HasTerm(const ColumnTerms* terms, Number number) {
    // The null test comes first and guards the Size call. The comparison is made in Number, before
    // any narrowing to int, so a huge number cannot wrap into the valid range. With 3 lagged
    // variables, 1 to 3 pass while 0, -1 and 4 fail.
    return terms != nullptr && number >= 1 && number <= static_cast<Number>(terms->Size());
  }
};

// Here the pasted expressions may use a, n, component and x, where x is the lagged variable;
// component is not available to the columns expression. The accessors take a plain component, so
// no list is built as for the ordinary loadings.
#define OZ_LAG_LOADING(name, id, models, modelSize, values, columns)                                            \
  class name : public LagLoadingVector {                                                                        \
  public:                                                                                                       \
    name() { InitLag(id, models, modelSize); }                                                                  \
                                                                                                                \
  protected:                                                                                                    \
    Data Values(GetProjectData& a, int n, int component, const ColumnTerm& x) const override { return values; } \
    ColumnIDs Columns(GetProjectData& a, int n, const ColumnTerm& x) const override { return columns; }         \
  };

// None of the lag accessors takes the wavelet option, so these rows carry no kLoadingAsModel.
OZ_LAG_LOADING(ProjectPLagVector, "pLag", kAllLoadingModels, false, a.GetPLag(n, component, x),
               a.GetPLagColumnIDs(n, x))
OZ_LAG_LOADING(ProjectWLagVector, "wLag", kLoadingModelsWithY, false, a.GetWLag(n, component, x),
               a.GetWLagColumnIDs(n, x))
OZ_LAG_LOADING(ProjectWStarLagVector, "w*Lag", kLoadingModelsWithY, false, a.GetWStarLag(n, component, x),
               a.GetWStarLagColumnIDs(n, x))
OZ_LAG_LOADING(ProjectVIPLagVector, "VIPLag", kLoadingModelsWithY, true, a.GetVIPLag(n, component, x),
               a.GetVIPLagColumnIDs(n, x))
#undef OZ_LAG_LOADING

// The spectral filter's loadings and weights: the source names the filter,
// not a model, and -1 asks for its last component.
class OSCLoadingVector : public ProjectVector {
public:
  // Source, number and round are unnamed because the project has one filter and the component
  // alone selects the vector. There is thus no model to resolve and no early return.
  Data CreateVector(const NCProject& project, const CString&, int component, Number, int) const override {
    // Replaced before the list is built, so the accessor never sees -1. With a filter of 2
    // components, -1 asks for component 2, the same as asking for 2 directly; other components go
    // on as given.
    if (component == -1) component = ModelUtilities::NumberOfOSCComponents(&project);
    const List components{component};
    GetProjectData access(&project, nullptr);
    return Values(access, components);
  }

  // Ignores all the request's fields, as the identifiers are the same for each component of the
  // filter.
  ColumnIDs CreateColumnIDs(const NCProject& project, const CString&, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return Columns(access);
  }

protected:
  void InitOSC(const char* id) {
    // The model mask is 0 because no model type is involved: SpectralFilter takes the place of
    // Model as the source, and OSCComponent counts the filter's components instead of a model's.
    Init(id, ObservationsAndLoadings, SpectralFilter, 0, OSCComponent, NoNumber, LOADING, Observed, true);
  }

  // components holds one entry, with -1 already resolved.
  virtual Data Values(GetProjectData& access, const List& components) const = 0;
  virtual ColumnIDs Columns(GetProjectData& access) const = 0;
};

// The values expression may use a and components, the columns expression only a. There is no n, as
// no model takes part.
#define OZ_OSC_LOADING(name, id, values, columns)                                            \
  class name : public OSCLoadingVector {                                                     \
  public:                                                                                    \
    name() { InitOSC(id); }                                                                  \
                                                                                             \
  protected:                                                                                 \
    Data Values(GetProjectData& a, const List& components) const override { return values; } \
    ColumnIDs Columns(GetProjectData& a) const override { return columns; }                  \
  };

// The three rows differ only in id and accessor pair. The id given here is what a series text has
// to contain to reach the type.
OZ_OSC_LOADING(ProjectOSCPVector, "OSC-p", a.GetOSCP(&components), a.GetOSCPColumnIDs(nullptr))
OZ_OSC_LOADING(ProjectOSCWVector, "OSC-w", a.GetOSCW(&components), a.GetOSCWColumnIDs(nullptr))
OZ_OSC_LOADING(ProjectOSCWStarVector, "OSC-w*", a.GetOSCWStar(&components), a.GetOSCWStarColumnIDs(nullptr))
#undef OZ_OSC_LOADING

}  // namespace

// As with the distance series, building the statics is what makes the types available: it happens
// once, on the first call, and the objects then live until the program ends. A class generated by
// a macro above has no effect until it gets a line here.
void RegisterLoadingSeriesTypes() {
  static const ProjectPVector p;
  static const ProjectPCorrVector pCorr;
  static const ProjectWVector w;
  static const ProjectWStarVector wStar;
  static const ProjectCVector c;
  static const ProjectCCorrVector cCorr;
  static const ProjectPCVector pc;
  static const ProjectPCCorrVector pcCorr;
  static const ProjectWStarCVector wStarC;
  static const ProjectVIPVector vip;
  // From here on the types require a cross-validated model; these five also need a round in the
  // text.
  static const ProjectPcvVector pcv;
  static const ProjectWcvVector wcv;
  static const ProjectWStarcvVector wStarcv;
  static const ProjectCcvVector ccv;
  static const ProjectVIPcvVector vipcv;
  // The standard errors include pc and w*c, which have no per-round type of their own.
  static const ProjectPcvSEVector pcvSE;
  static const ProjectWcvSEVector wcvSE;
  static const ProjectWStarcvSEVector wStarcvSE;
  static const ProjectCcvSEVector ccvSE;
  static const ProjectPCcvSEVector pccvSE;
  static const ProjectWStarCcvSEVector wStarCcvSE;
  static const ProjectVIPcvSEVector vipcvSE;
  // The lag types take a position among the model's lagged variables as their number, not a
  // position among all X variables.
  static const ProjectPLagVector pLag;
  static const ProjectWLagVector wLag;
  static const ProjectWStarLagVector wStarLag;
  static const ProjectVIPLagVector vipLag;
  // These three depend on the project's filter and not on a model.
  static const ProjectOSCPVector oscP;
  static const ProjectOSCWVector oscW;
  static const ProjectOSCWStarVector oscWStar;
}
