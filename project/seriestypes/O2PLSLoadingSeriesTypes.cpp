// Loading and weight series that exist only for O2PLS models: the Y
// loadings q of the predictive components and the joint p-and-q series, the
// X-side orthogonal loadings po and weights wo with their Y-side counterpart
// s, the Y-side orthogonal weights co and loadings qo with their X-side
// counterpart r, the Y-related profiles, and the cross-validation and
// standard-error forms. The p, w, w* and c series of O2PLS models belong to
// the general loading family.
//
// Two kinds of types: most resolve the model, refuse a component below 1 and
// make one accessor call from CreateVector; "po", "wo", "s", "r", "co" and
// "qo" parse their own text and pass any component on to the accessor, which
// answers a component the model lacks with a row of missing values.
//
// "po", "wo" and the cv and cvSE forms of po and wo follow the model's own
// wavelet setting for values and columns alike, so that a model fitted on
// wavelet-compressed data shows the same variables in both. The joint
// series "pq" and "pos" show the model as fitted.
#include <memory>

#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesTypeFamilies.h"
#include "project/seriestypes/SeriesTypeSupport.h"
#include "workset/spec/ColumnTerms.h"

namespace {

constexpr TriState::State kO2PLSAsFitted = TriState::No;
constexpr TriState::State kO2PLSModelSetting = TriState::FollowOptions;

// A series as fitted, per cross-validation round, or the standard errors
// over the rounds.
enum class O2PLSForm { Plain, Rounds, StandardError };

class O2PLSLoadingVector : public ProjectVector {
public:
  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return Columns(access, GetModelNumber(project, source));
  }

protected:
  // The row every type here shares but for the id, the component kind, the
  // score/loading type and the number type; the cv forms add the rounds
  // flag, they and the standard errors the cross-validated-only flag.
  void InitRow(const char* id, ComponentType componentType, ScoreLoadingType scoreLoadingType, O2PLSForm form,
               NumberType numberType = NoNumber) {
    Init(id, ObservationsAndLoadings, Model, ModelTypeE::O2PLS, componentType, numberType, scoreLoadingType, Observed,
         true);
    if (form == O2PLSForm::Rounds) SetValidationRounds(true);
    if (form != O2PLSForm::Plain) SetCrossValidatedOnly(true);
  }
  virtual ColumnIDs Columns(GetProjectData& access, int n) const = 0;
};

// One accessor call for a resolved model and a component of 1 or more.
class O2PLSComponentVector : public O2PLSLoadingVector {
public:
  Data CreateVector(const NCProject& project, const CString& source, int component, Number, int round) const override {
    const int n = GetModelNumber(project, source);
    if (n == -1 || component < GetFirstComponent()) return nullptr;
    GetProjectData access(&project, nullptr);
    return Values(access, n, component, round);
  }

protected:
  virtual Data Values(GetProjectData& access, int n, int component, int round) const = 0;
};

// ---------------------------------------------------------------- one component

class ProjectQVector : public O2PLSComponentVector {
public:
  ProjectQVector() { InitRow("q", Predictive, LOADING, O2PLSForm::Plain); }

protected:
  Data Values(GetProjectData& access, int n, int component, int) const override {
    const GetProjectData::List components{component};
    return access.GetQ(n, &components);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetQColumnIDs(n); }
};

class ProjectPQVector : public O2PLSComponentVector {
public:
  ProjectPQVector() { InitRow("pq", Predictive, LOADING, O2PLSForm::Plain); }

protected:
  Data Values(GetProjectData& access, int n, int component, int) const override {
    const GetProjectData::List components{component};
    return access.GetPQ(n, &components, kO2PLSAsFitted);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetPQColumnIDs(n, kO2PLSAsFitted); }
};

class ProjectPQCorrVector : public O2PLSComponentVector {
public:
  ProjectPQCorrVector() { InitRow("pq(corr)", Predictive, LOADING, O2PLSForm::Plain); }

protected:
  Data Values(GetProjectData& access, int n, int component, int) const override {
    const GetProjectData::List components{component};
    return access.GetPQCorr(n, &components);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetPQCorrColumnIDs(n); }
};

class ProjectPoCorrVector : public O2PLSComponentVector {
public:
  ProjectPoCorrVector() { InitRow("po(corr)", XSideOrthogonal, LOADING, O2PLSForm::Plain); }

protected:
  Data Values(GetProjectData& access, int n, int component, int) const override {
    const GetProjectData::List components{component};
    return access.GetPoCorr(n, &components);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetPoCorrColumnIDs(n); }
};

class ProjectPoSVector : public O2PLSComponentVector {
public:
  ProjectPoSVector() { InitRow("pos", XSideOrthogonal, NOSCORELOADING, O2PLSForm::Plain); }

protected:
  Data Values(GetProjectData& access, int n, int component, int) const override {
    const GetProjectData::List components{component};
    return access.GetPoS(n, &components, kO2PLSAsFitted);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetPoSColumnIDs(n, kO2PLSAsFitted); }
};

// ---------------------------------------------------------------- texts parsed here

// No first-component test: component 0, -1 or one the model lacks reaches
// the accessor, which labels it with a row of missing values.
class O2PLSAnyComponentVector : public O2PLSLoadingVector {
public:
  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    int component = 0;
    const int n = ParseModelAnyComponent(project, text, component);
    if (n == -1) return nullptr;
    const GetProjectData::List components{component};
    GetProjectData access(&project, nullptr);
    return Values(access, n, components);
  }

protected:
  virtual Data Values(GetProjectData& access, int n, const GetProjectData::List& components) const = 0;
};

// The types of this kind whose accessors take nothing but the model and the
// components.
class O2PLSPlainAnyComponentVector : public O2PLSAnyComponentVector {
public:
  using ValuesCall = Data (GetProjectData::*)(int n, const GetProjectData::List* components);
  using ColumnsCall = ColumnIDs (GetProjectData::*)(int n);

  O2PLSPlainAnyComponentVector(const char* id, ComponentType componentType, ScoreLoadingType scoreLoadingType,
                               ValuesCall values, ColumnsCall columns)
      : values(values), columns(columns) {
    InitRow(id, componentType, scoreLoadingType, O2PLSForm::Plain);
  }

protected:
  Data Values(GetProjectData& access, int n, const GetProjectData::List& components) const override {
    return (access.*values)(n, &components);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return (access.*columns)(n); }

private:
  ValuesCall values;
  ColumnsCall columns;
};

class ProjectPoVector : public O2PLSAnyComponentVector {
public:
  ProjectPoVector() { InitRow("po", XSideOrthogonal, LOADING, O2PLSForm::Plain); }

protected:
  Data Values(GetProjectData& access, int n, const GetProjectData::List& components) const override {
    return access.GetPo(n, &components, kO2PLSModelSetting);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override {
    return access.GetPoColumnIDs(n, kO2PLSModelSetting);
  }
};

class ProjectWoVector : public O2PLSAnyComponentVector {
public:
  ProjectWoVector() { InitRow("wo", XSideOrthogonal, LOADING, O2PLSForm::Plain); }

protected:
  Data Values(GetProjectData& access, int n, const GetProjectData::List& components) const override {
    return access.GetWo(n, &components, kO2PLSModelSetting);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override {
    return access.GetWoColumnIDs(n, kO2PLSModelSetting);
  }
};

// ---------------------------------------------------------------- Y-related profiles

// The number picks one Y term of the model; the component plays no part.
class ProjectYRelatedProfilesVector : public O2PLSLoadingVector {
public:
  ProjectYRelatedProfilesVector() {
    InitRow("YRelatedProfile", NoComponent, NOSCORELOADING, O2PLSForm::Plain, YVariable);
  }

  Data CreateVector(const NCProject& project, const CString& source, int, Number number, int) const override {
    const int n = GetModelNumber(project, source);
    if (n == -1) return nullptr;
    const std::unique_ptr<ColumnTerms> yTerms = GetYColumnTerm(project, n, number);
    // The number comes from a series text: a position outside the model's Y
    // terms names no series (an empty list would ask for all of them).
    if (yTerms->Size() != 1) return nullptr;
    GetProjectData access(&project, nullptr);
    return access.GetYRelatedProfiles(n, yTerms.get());
  }

protected:
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetYRelatedProfilesColumnIDs(n); }
};

// ---------------------------------------------------------------- cross-validation rounds

// One component over the round of the text.
class O2PLSRoundVector : public O2PLSComponentVector {
protected:
  Data Values(GetProjectData& access, int n, int component, int round) const override {
    const GetProjectData::List rounds{round};
    return Rounds(access, n, component, rounds);
  }
  virtual Data Rounds(GetProjectData& access, int n, int component, const GetProjectData::List& rounds) const = 0;
};

class ProjectPocvVector : public O2PLSRoundVector {
public:
  ProjectPocvVector() { InitRow("pocv", XSideOrthogonal, NOSCORELOADING, O2PLSForm::Rounds); }

protected:
  Data Rounds(GetProjectData& access, int n, int component, const GetProjectData::List& rounds) const override {
    return access.GetPocv(n, component, &rounds, kO2PLSModelSetting);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override {
    return access.GetPocvColumnIDs(n, kO2PLSModelSetting);
  }
};

class ProjectWocvVector : public O2PLSRoundVector {
public:
  ProjectWocvVector() { InitRow("wocv", XSideOrthogonal, NOSCORELOADING, O2PLSForm::Rounds); }

protected:
  Data Rounds(GetProjectData& access, int n, int component, const GetProjectData::List& rounds) const override {
    return access.GetWocv(n, component, &rounds, kO2PLSModelSetting);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override {
    return access.GetWocvColumnIDs(n, kO2PLSModelSetting);
  }
};

class ProjectQcvVector : public O2PLSRoundVector {
public:
  ProjectQcvVector() { InitRow("qcv", Predictive, NOSCORELOADING, O2PLSForm::Rounds); }

protected:
  Data Rounds(GetProjectData& access, int n, int component, const GetProjectData::List& rounds) const override {
    return access.GetQcv(n, component, &rounds);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetQcvColumnIDs(n); }
};

class ProjectQocvVector : public O2PLSRoundVector {
public:
  ProjectQocvVector() { InitRow("qocv", YSideOrthogonal, NOSCORELOADING, O2PLSForm::Rounds); }

protected:
  Data Rounds(GetProjectData& access, int n, int component, const GetProjectData::List& rounds) const override {
    return access.GetQocv(n, component, &rounds);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetQocvColumnIDs(n); }
};

class ProjectCocvVector : public O2PLSRoundVector {
public:
  ProjectCocvVector() { InitRow("cocv", YSideOrthogonal, NOSCORELOADING, O2PLSForm::Rounds); }

protected:
  Data Rounds(GetProjectData& access, int n, int component, const GetProjectData::List& rounds) const override {
    return access.GetCocv(n, component, &rounds);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetCocvColumnIDs(n); }
};

// ---------------------------------------------------------------- standard errors

// One component's standard errors over the rounds; the round of the text
// plays no part.
class O2PLSStandardErrorVector : public O2PLSComponentVector {
protected:
  Data Values(GetProjectData& access, int n, int component, int) const override { return Errors(access, n, component); }
  virtual Data Errors(GetProjectData& access, int n, int component) const = 0;
};

class ProjectPocvSEVector : public O2PLSStandardErrorVector {
public:
  ProjectPocvSEVector() { InitRow("pocvSE", XSideOrthogonal, NOSCORELOADING, O2PLSForm::StandardError); }

protected:
  Data Errors(GetProjectData& access, int n, int component) const override {
    return access.GetPocvSE(n, component, kO2PLSModelSetting);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override {
    return access.GetPocvSEColumnIDs(n, kO2PLSModelSetting);
  }
};

class ProjectWocvSEVector : public O2PLSStandardErrorVector {
public:
  ProjectWocvSEVector() { InitRow("wocvSE", XSideOrthogonal, NOSCORELOADING, O2PLSForm::StandardError); }

protected:
  Data Errors(GetProjectData& access, int n, int component) const override {
    return access.GetWocvSE(n, component, kO2PLSModelSetting);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override {
    return access.GetWocvSEColumnIDs(n, kO2PLSModelSetting);
  }
};

class ProjectQcvSEVector : public O2PLSStandardErrorVector {
public:
  ProjectQcvSEVector() { InitRow("qcvSE", Predictive, NOSCORELOADING, O2PLSForm::StandardError); }

protected:
  Data Errors(GetProjectData& access, int n, int component) const override { return access.GetQcvSE(n, component); }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetQcvSEColumnIDs(n); }
};

class ProjectQocvSEVector : public O2PLSStandardErrorVector {
public:
  ProjectQocvSEVector() { InitRow("qocvSE", YSideOrthogonal, NOSCORELOADING, O2PLSForm::StandardError); }

protected:
  Data Errors(GetProjectData& access, int n, int component) const override { return access.GetQocvSE(n, component); }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetQocvSEColumnIDs(n); }
};

class ProjectCocvSEVector : public O2PLSStandardErrorVector {
public:
  ProjectCocvSEVector() { InitRow("cocvSE", YSideOrthogonal, NOSCORELOADING, O2PLSForm::StandardError); }

protected:
  Data Errors(GetProjectData& access, int n, int component) const override { return access.GetCocvSE(n, component); }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetCocvSEColumnIDs(n); }
};

class ProjectPQcvSEVector : public O2PLSStandardErrorVector {
public:
  ProjectPQcvSEVector() { InitRow("pqcvSE", Predictive, NOSCORELOADING, O2PLSForm::StandardError); }

protected:
  Data Errors(GetProjectData& access, int n, int component) const override {
    return access.GetPQcvSE(n, component, kO2PLSModelSetting);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override {
    return access.GetPQcvSEColumnIDs(n, kO2PLSModelSetting);
  }
};

}  // namespace

void RegisterO2PLSLoadingSeriesTypes() {
  static const ProjectQVector q;
  static const ProjectPQVector pq;
  static const ProjectPQCorrVector pqCorr;
  static const ProjectPoVector po;
  static const ProjectPoCorrVector poCorr;
  static const ProjectWoVector wo;
  static const ProjectPoSVector pos;
  static const O2PLSPlainAnyComponentVector s("s", ProjectVector::XSideOrthogonal, ProjectVector::NOSCORELOADING,
                                               &GetProjectData::GetS, &GetProjectData::GetSColumnIDs);
  static const O2PLSPlainAnyComponentVector r("r", ProjectVector::YSideOrthogonal, ProjectVector::NOSCORELOADING,
                                               &GetProjectData::GetR, &GetProjectData::GetRColumnIDs);
  static const O2PLSPlainAnyComponentVector co("co", ProjectVector::YSideOrthogonal, ProjectVector::LOADING,
                                                &GetProjectData::GetCo, &GetProjectData::GetCoColumnIDs);
  static const O2PLSPlainAnyComponentVector qo("qo", ProjectVector::YSideOrthogonal, ProjectVector::LOADING,
                                                &GetProjectData::GetQo, &GetProjectData::GetQoColumnIDs);
  static const ProjectYRelatedProfilesVector yRelatedProfile;
  static const ProjectPocvVector pocv;
  static const ProjectWocvVector wocv;
  static const ProjectQcvVector qcv;
  static const ProjectQocvVector qocv;
  static const ProjectCocvVector cocv;
  static const ProjectPocvSEVector pocvSE;
  static const ProjectWocvSEVector wocvSE;
  static const ProjectQcvSEVector qcvSE;
  static const ProjectQocvSEVector qocvSE;
  static const ProjectCocvSEVector cocvSE;
  static const ProjectPQcvSEVector pqcvSE;
}
