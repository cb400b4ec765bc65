// Score series: the scores of a model's workset, of the prediction set, from
// cross-validation, scaled as correlations, of the spectral filter, and the
// orthogonal scores of O2PLS models.
//
// The pattern of every family: a class per series type in an unnamed
// namespace (or one class for types that differ only in their row and
// accessor calls, given to its constructor as member pointers), whose
// constructor calls Init with the catalogue row and sets the remaining
// members; CreateVector (or CreateVectorRaw for texts with more than the
// four leading fields) resolves the source, checks what the type needs and
// makes one accessor call; CreateColumnIDs makes one builder call. The
// family's registration function builds each prototype once as a
// function-local static.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/utilities/ModelUtilities.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesTypeFamilies.h"
#include "project/seriestypes/SeriesTypeSupport.h"

namespace {

// The masks are bit sets that the registry's Find tests against the model's type, so a look-up for
// a model outside the mask does not return the prototype.
constexpr int kAllScoreModels = ModelTypeE::PCA | ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS;
// Leaves out PCA. This split also lets two prototypes share the id "tcv" without both matching one
// model.
constexpr int kPredictiveScoreModels = ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS;

// Scores of the workset observations. The class supplies the catalogue row and the two accessor
// calls; Values receives the model number and component as arguments and ignores the round.
class ProjectTVector : public SeriesModelComponentVector {
public:
  ProjectTVector() {
    Init("t", VariablesAndScores, Model, kAllScoreModels, Predictive, NoNumber, SCORE, Observed, true);
    // Set after Init, as Init takes no argument for it; otherwise the member keeps its default of
    // 0, as in the cross-validated types below.
    PointContribution = 1;
  }

protected:
  Data Values(GetProjectData& access, int n, int component, int) const override {
    // The accessor takes a list by address, so the single component is wrapped in a local one that
    // lives until the call has returned.
    const GetProjectData::List components{component};
    return access.GetT(n, &components, -1);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetTColumnIDs(n, -1); }
};

// The prediction-set counterpart of "t": the same model mask and component kind, but marked
// Predicted and served by the TPS accessors. Values and Columns must stay on the same accessor
// family, so that the column ids describe the values returned.
class ProjectTPSVector : public SeriesModelComponentVector {
public:
  ProjectTPSVector() {
    Init("tPS", VariablesAndScores, Model, kAllScoreModels, Predictive, NoNumber, SCORE, Predicted, true);
    PointContribution = 1;
  }

protected:
  Data Values(GetProjectData& access, int n, int component, int) const override {
    const GetProjectData::List components{component};
    return access.GetTPS(n, &components, -1);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetTPSColumnIDs(n, -1); }
};

// Uses the mask without PCA, so looking up "u" with a PCA model gives end() rather than a series
// without values.
class ProjectUVector : public SeriesModelComponentVector {
public:
  ProjectUVector() {
    Init("u", VariablesAndScores, Model, kPredictiveScoreModels, Predictive, NoNumber, SCORE, Observed, true);
    PointContribution = 1;
  }

protected:
  Data Values(GetProjectData& access, int n, int component, int) const override {
    const GetProjectData::List components{component};
    return access.GetU(n, &components);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetUColumnIDs(n); }
};

// PCA: the scores of one component as fitted in the requested round.
class ProjectTcvVector : public SeriesModelComponentVector {
public:
  // Shares its id, vector type and data type with ProjectTcvExcludedVector; only the model mask
  // tells the two apart. Widening either mask until they overlap would make the result of Find
  // depend on registration order.
  ProjectTcvVector() {
    Init("tcv", VariablesAndScores, Model, ModelTypeE::PCA, Predictive, NoNumber, NOSCORELOADING, Observed, true);
    // The values depend on the round here, and this flag is what NeedsValidationRounds reports to
    // callers.
    SetValidationRounds(true);
    SetCrossValidatedOnly(true);
  }

protected:
  Data Values(GetProjectData& access, int n, int component, int round) const override {
    // The list carries the round while the component goes in as a plain number, the reverse of the
    // "t" call. Both are integers, so the compiler would not notice if the two were swapped.
    const GetProjectData::List rounds{round};
    return access.GetTcv(n, component, &rounds);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetTcvColumnIDs(n); }
};

// Predictive models: each observation's score from the round that left it
// out; the round of the request plays no part.
class ProjectTcvExcludedVector : public SeriesModelComponentVector {
public:
  // Neither the validation-round flag nor the cross-validated-only flag is set, so both stay
  // false, unlike in the PCA prototype with the same id. Code that finds "tcv" must therefore ask
  // the prototype it got and not decide by the id.
  ProjectTcvExcludedVector() {
    Init("tcv", VariablesAndScores, Model, kPredictiveScoreModels, Predictive, NoNumber, NOSCORELOADING, Observed,
         true);
  }

protected:
  Data Values(GetProjectData& access, int n, int component, int) const override {
    const GetProjectData::List components{component};
    return access.GetTcvExcluded(n, &components, -1);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetTcvExcludedColumnIDs(n, -1); }
};

// One prototype covers all four model types, where "tcv" needs two. The values are those of the
// requested round, also for predictive models.
class ProjectTcvPSVector : public SeriesModelComponentVector {
public:
  ProjectTcvPSVector() {
    Init("tPScv", VariablesAndScores, Model, kAllScoreModels, Predictive, NoNumber, NOSCORELOADING, Predicted, true);
    SetValidationRounds(true);
    SetCrossValidatedOnly(true);
  }

protected:
  Data Values(GetProjectData& access, int n, int component, int round) const override {
    const GetProjectData::List rounds{round};
    return access.GetTcvPS(n, component, &rounds);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetTcvPSColumnIDs(n); }
};

// Marked as cross-validated only but not as needing rounds: the accessor takes just the model and
// the component, and the round of the request is dropped.
class ProjectTcvSEVector : public SeriesModelComponentVector {
public:
  ProjectTcvSEVector() {
    Init("tcvSE", VariablesAndScores, Model, kAllScoreModels, Predictive, NoNumber, NOSCORELOADING, Observed, true);
    SetCrossValidatedOnly(true);
  }

protected:
  Data Values(GetProjectData& access, int n, int component, int) const override {
    return access.GetTcvSE(n, component);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetTcvSEColumnIDs(n); }
};

// The prediction-set counterpart of "tcvSE", with the same flags and the same disregard of the
// round.
class ProjectTcvSEPSVector : public SeriesModelComponentVector {
public:
  ProjectTcvSEPSVector() {
    Init("tPScvSE", VariablesAndScores, Model, kAllScoreModels, Predictive, NoNumber, NOSCORELOADING, Predicted,
         true);
    SetCrossValidatedOnly(true);
  }

protected:
  Data Values(GetProjectData& access, int n, int component, int) const override {
    return access.GetTcvSEPS(n, component);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetTcvSEPSColumnIDs(n); }
};

// The orthogonal counterpart of the predictive "tcv", for O2PLS only. The component number counts
// X-side orthogonal components, so component 1 here is not the component 1 of "tcv".
class ProjectTocvExcludedVector : public SeriesModelComponentVector {
public:
  ProjectTocvExcludedVector() {
    Init("tocv", VariablesAndScores, Model, ModelTypeE::O2PLS, XSideOrthogonal, NoNumber, NOSCORELOADING, Observed,
         true);
  }

protected:
  Data Values(GetProjectData& access, int n, int component, int) const override {
    const GetProjectData::List components{component};
    return access.GetTocvExcluded(n, &components);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetTocvExcludedColumnIDs(n); }
};

// Follows "tcvSE" in its flags and in ignoring the round, but its component number counts X-side
// orthogonal components.
class ProjectTocvSEVector : public SeriesModelComponentVector {
public:
  ProjectTocvSEVector() {
    Init("tocvSE", VariablesAndScores, Model, ModelTypeE::O2PLS, XSideOrthogonal, NoNumber, NOSCORELOADING, Observed,
         true);
    SetCrossValidatedOnly(true);
  }

protected:
  Data Values(GetProjectData& access, int n, int component, int) const override {
    return access.GetTocvSE(n, component);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetTocvSEColumnIDs(n); }
};

// The spectral filter's scores: the source names the filter, not a model.
class ProjectOSCTVector : public ProjectVector {
public:
  ProjectOSCTVector() {
    // The data type is SpectralFilter and the model mask 0, so Find returns this prototype without
    // a model. A search with data type Model misses it, since 4 and 16 share no bit.
    Init("OSC-t", VariablesAndScores, SpectralFilter, 0, OSCComponent, NoNumber, SCORE, Observed, true);
  }

  // Source, number and round are unnamed because the filter is reached through the project alone.
  Data CreateVector(const NCProject& project, const CString&, int component, Number, int) const override {
    // -1 asks for the filter's last component.
    if (component == -1) component = ModelUtilities::NumberOfOSCComponents(&project);
    // Built only after -1 has been replaced, so the accessor gets a real component number and not
    // the marker.
    const GetProjectData::List components{component};
    GetProjectData access(&project, nullptr);
    return access.GetOSCScores(&components);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString&, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetOSCScoresColumnIDs(nullptr);
  }
};

// The O2PLS orthogonal scores pass any component on to the accessor, which
// labels a number outside the model with a row of missing values. Each type
// differs only in its accessor pair.
class OrthogonalScoreVector : public ProjectVector {
public:
  using ValuesCall = Data (GetProjectData::*)(int n, const GetProjectData::List* components);
  using ColumnsCall = ColumnIDs (GetProjectData::*)(int n);

  // The two member pointers must belong to the same series, as one delivers the values and the
  // other the ids of their columns. Init adds the object to the registry; the pointers are already
  // set by then, because the initialiser list runs before the constructor body.
  OrthogonalScoreVector(const char* id, int componentType, ObsOrPredType obsOrPred, ValuesCall values,
                        ColumnsCall columns)
      : values(values), columns(columns) {
    Init(id, VariablesAndScores, Model, ModelTypeE::O2PLS, componentType, NoNumber, SCORE, obsOrPred, true);
  }

  // Overrides the raw form because the component has to come from ParseModelAnyComponent, which
  // lets numbers outside the model through. CreateVector is not overridden, so calling it directly
  // gives the base class's empty result.
  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    int component = 0;
    const int n = ParseModelAnyComponent(project, text, component);
    // A source that names no model ends in an empty result, which callers have to test for before
    // using the data.
    if (n == -1) return nullptr;
    const GetProjectData::List components{component};
    GetProjectData access(&project, nullptr);
    // Calls whichever accessor the prototype was built with: GetTo for "to", GetToPS for "toPS",
    // GetUo for "uo".
    return (access.*values)(n, &components);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return (access.*columns)(GetModelNumber(project, source));
  }

private:
  ValuesCall values;
  ColumnsCall columns;
};

// Two components scaled as correlations: the number and the second number
// (the field after the round) are the components, of the kinds kindOf says.
class CorrelationScoreVector : public ProjectVector {
public:
  // Works on the raw text because the second component lies behind the four leading fields that
  // CreateVector would receive. In "M1,0,1,0,2" the component field is 0, the number gives first =
  // 1 and the second number gives second = 2.
  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    int n = -1, first = 0, second = 0;
    if (!ParseModelComponentPair(project, text, n, first, second)) return nullptr;
    const GetProjectData::List components{first, second};
    // Runs parallel to components: entry i says whether component i is a predictive one. For
    // "t(corr)2" it is {true, false}, for "to(corr)2" {false, true}.
    const std::vector<bool> predictive{GetDoubleCompComponentType(1) == Predictive,
                                       GetDoubleCompComponentType(2) == Predictive};
    GetProjectData access(&project, nullptr);
    // The same switch selects the column ids below, so values and columns come from matching
    // accessors.
    return Orthogonal() ? access.GetToCorr(n, components, predictive)
                        : access.GetTCorrExt(n, components, predictive);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    const int n = GetModelNumber(project, source);
    return Orthogonal() ? access.GetToCorrColumnIDs(n) : access.GetTCorrColumnIDs(n);
  }

protected:
  // The "to(corr)" family: its row is named after an orthogonal score.
  virtual bool Orthogonal() const = 0;
};

class ProjectTCorrVector : public CorrelationScoreVector {
public:
  ProjectTCorrVector() {
    // The component kind is NoComponent because the pair is chosen through ComponentRange; the
    // kinds come from GetDoubleCompComponentType. The final false makes IsDisplayable report
    // false, as for the other three correlation types.
    Init("t(corr)", VariablesAndScores, Model, kAllScoreModels, NoComponent, ComponentRange, NOSCORELOADING, Observed,
         false);
    PointContribution = 1;
  }

protected:
  bool Orthogonal() const override { return false; }
};

class ProjectTCorr2Vector : public CorrelationScoreVector {
public:
  ProjectTCorr2Vector() {
    Init("t(corr)2", VariablesAndScores, Model, kAllScoreModels, NoComponent, ComponentRange, NOSCORELOADING,
         Observed, false);
    PointContribution = 1;
  }

  // Pairs a predictive first component with an X-side orthogonal second one. The argument counts
  // from 1, matching the two calls in CreateVectorRaw.
  ComponentType GetDoubleCompComponentType(int which) const override {
    return which == 2 ? XSideOrthogonal : Predictive;
  }

protected:
  bool Orthogonal() const override { return false; }
};

class ProjectToCorrVector : public CorrelationScoreVector {
public:
  ProjectToCorrVector() {
    Init("to(corr)", VariablesAndScores, Model, ModelTypeE::O2PLS, NoComponent, ComponentRange, NOSCORELOADING,
         Observed, false);
    PointContribution = 1;
  }

  // Both components are X-side orthogonal, so the argument does not matter and the predictive
  // flags are {false, false}.
  ComponentType GetDoubleCompComponentType(int) const override { return XSideOrthogonal; }

protected:
  bool Orthogonal() const override { return true; }
};

class ProjectTo2CorrVector : public CorrelationScoreVector {
public:
  ProjectTo2CorrVector() {
    Init("to(corr)2", VariablesAndScores, Model, ModelTypeE::O2PLS, NoComponent, ComponentRange, NOSCORELOADING,
         Observed, false);
    PointContribution = 1;
  }

  // The mirror image of "t(corr)2": the orthogonal component comes first and the predictive one
  // second, which is why this row belongs to the orthogonal accessors.
  ComponentType GetDoubleCompComponentType(int which) const override {
    return which == 1 ? XSideOrthogonal : Predictive;
  }

protected:
  bool Orthogonal() const override { return true; }
};

}  // namespace

// The registry stores plain pointers, so the prototypes are static: they outlast this call, and a
// second call would neither build nor register them again.
void RegisterScoreSeriesTypes() {
  static const ProjectTVector t;
  static const ProjectTPSVector tPS;
  static const ProjectUVector u;
  static const ProjectTcvVector tcv;
  // Registered under the same id as the line above; the disjoint model masks make the order of the
  // two irrelevant.
  static const ProjectTcvExcludedVector tcvExcluded;
  static const ProjectTcvPSVector tPScv;
  static const ProjectTcvSEVector tcvSE;
  static const ProjectTcvSEPSVector tPScvSE;
  static const ProjectTCorrVector tCorr;
  static const ProjectTCorr2Vector tCorr2;
  static const ProjectOSCTVector oscT;
  static const OrthogonalScoreVector to("to", ProjectVector::XSideOrthogonal, ProjectVector::Observed,
                                        &GetProjectData::GetTo, &GetProjectData::GetToColumnIDs);
  static const OrthogonalScoreVector toPS("toPS", ProjectVector::XSideOrthogonal, ProjectVector::Predicted,
                                          &GetProjectData::GetToPS, &GetProjectData::GetToPSColumnIDs);
  // The one type in this family on the Y side, so its component number counts Y-side orthogonal
  // components.
  static const OrthogonalScoreVector uo("uo", ProjectVector::YSideOrthogonal, ProjectVector::Observed,
                                        &GetProjectData::GetUo, &GetProjectData::GetUoColumnIDs);
  static const ProjectTocvExcludedVector tocv;
  static const ProjectTocvSEVector tocvSE;
  static const ProjectToCorrVector toCorr;
  static const ProjectTo2CorrVector to2Corr;
}
