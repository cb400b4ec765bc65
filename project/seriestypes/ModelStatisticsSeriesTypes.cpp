// Model statistics series: how much of each variable's variation the
// components explain (R2) or predict in cross-validation (Q2), plain and
// adjusted, per component and cumulative; residual variances and sums of
// squares; the standard deviations of the scores; eigenvalues; iterations;
// the modelling power of the X variables; and the root mean square errors of
// estimation, cross-validation and prediction.
//
// Four shapes share one pattern each:
// - per variable (vector type 2): one component of the text, one row over
//   the model's X or Y terms;
// - per component (vector type 3): one X or Y term, chosen by the text's
//   number, over the components; several share their id with a per-variable
//   type and are told apart by the vector type;
// - summaries (vector type 3): the whole model over the components;
// - the O2PLS error twins of "RMSEE", "RMSEcv" and "RMSEP": always at the
//   model's number of predictive components.
// The tables are the accessors' own; these types only choose the call.
#include <memory>

#include "model/info/ModelInfo.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesTypeFamilies.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// The masks are bit sets of model kinds, joined with | and handed to Init as the kinds a type
// serves. A type keeps to its mask's kinds, so two types can share an id and a vector type as long
// as their masks don't overlap.
constexpr int kEveryModel = ModelTypeE::PCA | ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS;
// PCA is left out because it models a single block of variables and has no Y terms to report on.
constexpr int kModelsWithY = ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS;
// O2PLS is left out as well. The per-variable "RMSEcv", "RMSEE" and "RMSEP" use this mask because
// O2PLS models get those ids from the O2PLSErrorStatistic types further down; adding O2PLS to it
// would give one id and vector type two types for the same model.
constexpr int kPLSAndOPLS = ModelTypeE::PLS | ModelTypeE::OPLS;

using StatisticsModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;

using ComponentRowsMember = GetProjectData::Table (GetProjectData::*)(int, const GetProjectData::List*);
using TermRowsMember = GetProjectData::Table (GetProjectData::*)(int, const ColumnTerms*);
using SummaryMember = GetProjectData::Table (GetProjectData::*)(int);
using ColumnsMember = ColumnIDs (GetProjectData::*)(int);

// The shared column side: every type's columns come from one builder given
// the model number as resolved (-1 included: the builders over terms take
// the active model, the others fail as the project does).
class ModelStatisticSeries : public ProjectVector {
public:
  // The accessor object is a local made anew for each call, so the series types hold nothing but
  // member pointers set at construction, and one static object can serve any project. Component
  // and number are ignored: the columns depend on the model alone.
  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return (access.*columnsOf)(GetModelNumber(project, source));
  }

protected:
  // Derived constructors call Init in their bodies, after this base and their own member pointers
  // are set. That order matters because Init also registers the object.
  explicit ModelStatisticSeries(ColumnsMember columns) : columnsOf(columns) {}

private:
  // All column builders have the same signature, so the compiler accepts a builder that belongs to
  // another statistic. Values and columns must be paired by hand in each constructor, for example
  // GetQ2VX with GetQ2VXColumnIDs, but GetQ2VXPerComponent with GetQ2VXPerComponentColumnIDs.
  ColumnsMember columnsOf;
};

// ------------------------------------------------------------------ per variable

// One row, the text's component, over the model's X or Y terms.
class PerVariableStatistic : public ModelStatisticSeries {
public:
  // Number and round are ignored; the model and the component settle the row. A refused request
  // gives null rather than an exception, unlike the X-term types below, which throw for a model
  // they can't get.
  Data CreateVector(const NCProject& project, const CString& source, int component, Number, int) const override {
    const int n = GetModelNumber(project, source);
    // The lower bound comes from the type and not from a constant here. With the usual first
    // component of 1, component 0 gives null for "R2VX", while "S2VX" lowers the bound to 0 and
    // lets it through. There is no upper bound: a component beyond the model's last one goes on to
    // the accessor.
    if (n == -1 || component < GetFirstComponent()) return nullptr;
    // The accessor takes a list of components and gives a row for each, so a list of one keeps the
    // result to a single row: a text with component 3 asks for {3}. The list is passed by address
    // and has to live until the call returns.
    const GetProjectData::List components{component};
    GetProjectData access(&project, nullptr);
    return (access.*valuesOf)(n, &components);
  }

protected:
  // The two bools stand side by side and swap without a compiler error: first
  // cross-validated-only, then component-sensitive. "Q2VX" passes true, false and "RMSEP" passes
  // false, true.
  PerVariableStatistic(const char* id, int models, bool crossValidated, bool componentSensitive,
                       ComponentRowsMember values, ColumnsMember columns)
      : ModelStatisticSeries(columns), valuesOf(values) {
    // ObservationsAndLoadings is vector type 2, which keeps these types apart from the
    // per-component types of the same id. NoNumber says that the text's number selects nothing, in
    // line with CreateVector, which drops it.
    Init(id, ObservationsAndLoadings, Model, models, Predictive, NoNumber, NOSCORELOADING, Observed, true);
    SetCrossValidatedOnly(crossValidated);
    // Init has no parameter for this flag, so it is set separately. CreateVector does not read it:
    // a type that passes false still takes its row from the text's component.
    ComponentSensitive = componentSensitive;
  }

private:
  ComponentRowsMember valuesOf;
};

// Like the leaf types after it, this one is just a set of arguments: id, model kinds, the two
// flags, then the values call and its columns. A new statistic needs such a class and also a
// static object in RegisterModelStatisticsSeriesTypes, since its constructor is what registers it.
class ProjectMPowXVector : public PerVariableStatistic {
public:
  ProjectMPowXVector()
      : PerVariableStatistic("MPowX", kEveryModel, false, true, &GetProjectData::GetMPowX,
                             &GetProjectData::GetMPowXColumnIDs) {}
};

// The Q2 of single X variables is offered for PCA alone; for models with a Y block the matching
// statistic is "Q2VY", over the Y terms.
class ProjectQ2VXVector : public PerVariableStatistic {
public:
  ProjectQ2VXVector()
      : PerVariableStatistic("Q2VX", ModelTypeE::PCA, true, false, &GetProjectData::GetQ2VX,
                             &GetProjectData::GetQ2VXColumnIDs) {}
};

class ProjectQ2VXCumVector : public PerVariableStatistic {
public:
  ProjectQ2VXCumVector()
      : PerVariableStatistic("Q2VXcum", ModelTypeE::PCA, true, true, &GetProjectData::GetQ2VXCum,
                             &GetProjectData::GetQ2VXCumColumnIDs) {}
};

class ProjectQ2VYVector : public PerVariableStatistic {
public:
  ProjectQ2VYVector()
      : PerVariableStatistic("Q2VY", kModelsWithY, true, true, &GetProjectData::GetQ2VY,
                             &GetProjectData::GetQ2VYColumnIDs) {}
};

class ProjectQ2VYCumVector : public PerVariableStatistic {
public:
  ProjectQ2VYCumVector()
      : PerVariableStatistic("Q2VYcum", kModelsWithY, true, true, &GetProjectData::GetQ2VYCum,
                             &GetProjectData::GetQ2VYCumColumnIDs) {}
};

class ProjectR2VXVector : public PerVariableStatistic {
public:
  ProjectR2VXVector()
      : PerVariableStatistic("R2VX", kEveryModel, false, true, &GetProjectData::GetR2VX,
                             &GetProjectData::GetR2VXColumnIDs) {}
};

// This id has a per-variable form only. Of the adjusted statistics, just the cumulative
// "R2VXAdjcum" and "R2VYAdjcum" also have a type over the components.
class ProjectR2VXAdjVector : public PerVariableStatistic {
public:
  ProjectR2VXAdjVector()
      : PerVariableStatistic("R2VXAdj", kEveryModel, false, true, &GetProjectData::GetR2VXAdj,
                             &GetProjectData::GetR2VXAdjColumnIDs) {}
};

class ProjectR2VXAdjCumVector : public PerVariableStatistic {
public:
  ProjectR2VXAdjCumVector()
      : PerVariableStatistic("R2VXAdjcum", kEveryModel, false, true, &GetProjectData::GetR2VXAdjCum,
                             &GetProjectData::GetR2VXAdjCumColumnIDs) {}
};

class ProjectR2VXCumVector : public PerVariableStatistic {
public:
  ProjectR2VXCumVector()
      : PerVariableStatistic("R2VXcum", kEveryModel, false, true, &GetProjectData::GetR2VXCum,
                             &GetProjectData::GetR2VXCumColumnIDs) {}
};

class ProjectR2VYVector : public PerVariableStatistic {
public:
  ProjectR2VYVector()
      : PerVariableStatistic("R2VY", kModelsWithY, false, true, &GetProjectData::GetR2VY,
                             &GetProjectData::GetR2VYColumnIDs) {}
};

class ProjectR2VYAdjVector : public PerVariableStatistic {
public:
  ProjectR2VYAdjVector()
      : PerVariableStatistic("R2VYAdj", kModelsWithY, false, true, &GetProjectData::GetR2VYAdj,
                             &GetProjectData::GetR2VYAdjColumnIDs) {}
};

class ProjectR2VYAdjCumVector : public PerVariableStatistic {
public:
  ProjectR2VYAdjCumVector()
      : PerVariableStatistic("R2VYAdjcum", kModelsWithY, false, true, &GetProjectData::GetR2VYAdjCum,
                             &GetProjectData::GetR2VYAdjCumColumnIDs) {}
};

class ProjectR2VYCumVector : public PerVariableStatistic {
public:
  ProjectR2VYCumVector()
      : PerVariableStatistic("R2VYcum", kModelsWithY, false, true, &GetProjectData::GetR2VYCum,
                             &GetProjectData::GetR2VYCumColumnIDs) {}
};

// ProjectO2PLSRMSEcvVector makes the same GetRMSEcv call for O2PLS models. The difference lies in
// the component list: here it is the text's component, there the model's own number of components.
class ProjectRMSEcvVector : public PerVariableStatistic {
public:
  ProjectRMSEcvVector()
      : PerVariableStatistic("RMSEcv", kPLSAndOPLS, false, false, &GetProjectData::GetRMSEcv,
                             &GetProjectData::GetRMSEcvColumnIDs) {}
};

class ProjectRMSEEVector : public PerVariableStatistic {
public:
  ProjectRMSEEVector()
      : PerVariableStatistic("RMSEE", kPLSAndOPLS, false, false, &GetProjectData::GetRMSEE,
                             &GetProjectData::GetRMSEEColumnIDs) {}
};

class ProjectRMSEPVector : public PerVariableStatistic {
public:
  ProjectRMSEPVector()
      : PerVariableStatistic("RMSEP", kPLSAndOPLS, false, true, &GetProjectData::GetRMSEP,
                             &GetProjectData::GetRMSEPColumnIDs) {}
};

// The residual variances exist before the first component too.
class ProjectS2VXVector : public PerVariableStatistic {
public:
  ProjectS2VXVector()
      : PerVariableStatistic("S2VX", kEveryModel, false, false, &GetProjectData::GetS2VX,
                             &GetProjectData::GetS2VXColumnIDs) {
    // Runs after the base constructor has called Init, and replaces the default lower bound of 1.
    // In CreateVector component 0 then passes, as 0 < 0 is false, and the accessor is asked for
    // {0}; -1 is still refused. Without this line the variance before the first component would
    // come back as null.
    SetFirstComponent(0);
  }
};

class ProjectS2VYVector : public PerVariableStatistic {
public:
  ProjectS2VYVector()
      : PerVariableStatistic("S2VY", kModelsWithY, false, false, &GetProjectData::GetS2VY,
                             &GetProjectData::GetS2VYColumnIDs) {
    // The same lowered bound as for "S2VX", so that the X and Y residual variances both start at
    // component 0.
    SetFirstComponent(0);
  }
};

// ------------------------------------------------------------------ per component

// One row, the term at the text's number, over the components. Derived
// types say where the term comes from; a number outside the model's terms
// names no series (it comes from a text and is never used unchecked).
class PerComponentStatistic : public ModelStatisticSeries {
public:
  // The resolved model number goes to TermAt untested, because the derived types differ on -1: the
  // X types throw, while ProjectRMSEPPerComponentVector returns null. A test for -1 placed here
  // would turn those exceptions into silent nulls.
  Data CreateVector(const NCProject& project, const CString& source, int, Number number, int) const override {
    const int n = GetModelNumber(project, source);
    const std::unique_ptr<ColumnTerms> term = TermAt(project, n, number);
    // Both answers for no series end here: null from an override that declines, and an empty list
    // from a number out of range. An empty list must not go on, since an accessor may read it as a
    // request for all terms, as GetYRelatedProfiles does.
    if (!term || term->Size() != 1) return nullptr;
    GetProjectData access(&project, nullptr);
    // The accessor borrows the list; the unique_ptr above keeps ownership and frees it after the
    // call.
    return (access.*valuesOf)(n, term.get());
  }

protected:
  // The side argument says whether the text's number counts X or Y terms. It has to agree with the
  // list that TermAt reads, or the number would be declared for one block and looked up in the
  // other.
  PerComponentStatistic(const char* id, int models, NumberType side, bool crossValidated, TermRowsMember values,
                        ColumnsMember columns, int componentType)
      : ModelStatisticSeries(columns), valuesOf(values) {
    // FComponent is vector type 3, where the columns are components. It is what lets "R2VX" be
    // registered here as well as by ProjectR2VXVector.
    Init(id, FComponent, Model, models, componentType, side, NOSCORELOADING, Observed, true);
    SetCrossValidatedOnly(crossValidated);
  }

  // A list of the one selected term; null or empty for no series.
  virtual std::unique_ptr<ColumnTerms> TermAt(const NCProject& project, int n, Number number) const = 0;

  // A copy of terms[number] in a list of its own; empty when the number is
  // not a position among them.
  static std::unique_ptr<ColumnTerms> OneTermOf(const ColumnTerms* terms, Number number) {
    // The result is never null, even for a null term list, so callers can tell an empty answer
    // from an override that declined with null, though CreateVector treats them alike.
    auto one = std::make_unique<ColumnTerms>();
    // Positions count from 1: with three terms, 1 to 3 select a term, while 0 and 4 leave the list
    // empty. The comparison is made in Number and the cast to int comes after it, so a value too
    // large for int is rejected before it could be narrowed to some valid position.
    if (terms != nullptr && number >= 1 && number <= static_cast<Number>(terms->Size()))
      one->AppendTerm((*terms)[static_cast<int>(number)]);
    return one;
  }

private:
  TermRowsMember valuesOf;
};

// The X term of the model; a model the project cannot give fails as the
// accessors would, -1 included.
class XTermPerComponent : public PerComponentStatistic {
protected:
  XTermPerComponent(const char* id, int models, bool crossValidated, TermRowsMember values, ColumnsMember columns)
      : PerComponentStatistic(id, models, XVariable, crossValidated, values, columns, NoComponent) {}

  // The hold owns the model until this method ends, by return or by exception. The accessor call
  // in CreateVector comes later, which is why the result has to be a list of its own and not a
  // pointer into the model's terms.
  std::unique_ptr<ColumnTerms> TermAt(const NCProject& project, int n, Number number) const override {
    const StatisticsModelHold model(project.GetModel(n));
    // An exception, not null: a missing model is an error with a text for the user, whereas a
    // number outside the terms just means that there is no series.
    if (model.Get() == nullptr) throw NCError(project.GetModelUnavailableText(n));
    return OneTermOf(model->GetXTerms(), number);
  }
};

// The Y term of the model's predictive part; a model without one is
// refused by name ("Model %i is not a predictive model").
class YTermPerComponent : public PerComponentStatistic {
protected:
  // The component type defaults to NoComponent because the text's component has no say in these
  // rows. ProjectR2VYAdjCumPerComponentVector is the one type that passes another value.
  YTermPerComponent(const char* id, int models, bool crossValidated, TermRowsMember values, ColumnsMember columns,
                    int componentType = NoComponent)
      : PerComponentStatistic(id, models, YVariable, crossValidated, values, columns, componentType) {}

  std::unique_ptr<ColumnTerms> TermAt(const NCProject& project, int n, Number number) const override {
    // The same helper finds the Y term for the O2PLS Y-related profiles. As there, a number that
    // matches no term is caught by the caller's test for a list of exactly one.
    return GetYColumnTerm(project, n, number);
  }
};

// The cumulative Y statistics: a model without a predictive part simply
// has no such series.
class CumulativeYTermPerComponent : public PerComponentStatistic {
protected:
  CumulativeYTermPerComponent(const char* id, bool crossValidated, TermRowsMember values, ColumnsMember columns)
      : PerComponentStatistic(id, kModelsWithY, YVariable, crossValidated, values, columns, NoComponent) {}

  // Three cases end differently: a model that can't be had throws, a model without a predictive
  // part gives null, and a number outside the Y terms gives an empty list. The last two both
  // become a null series in CreateVector.
  std::unique_ptr<ColumnTerms> TermAt(const NCProject& project, int n, Number number) const override {
    const StatisticsModelHold model(project.GetModel(n));
    if (model.Get() == nullptr) throw NCError(project.GetModelUnavailableText(n));
    // The predictive part is a plain pointer obtained from the held model and is not released
    // here, so it is used only while the hold is in scope.
    const PredictiveModel* predictive = model->GetPredictiveModel();
    if (predictive == nullptr) return nullptr;
    return OneTermOf(predictive->GetYTerms(), number);
  }
};

class ProjectQ2VXPerComponent : public XTermPerComponent {
public:
  ProjectQ2VXPerComponent()
      : XTermPerComponent("Q2VX", ModelTypeE::PCA, true, &GetProjectData::GetQ2VXPerComponent,
                          &GetProjectData::GetQ2VXPerComponentColumnIDs) {}
};

class ProjectQ2VXCumPerComponent : public XTermPerComponent {
public:
  ProjectQ2VXCumPerComponent()
      : XTermPerComponent("Q2VXcum", ModelTypeE::PCA, true, &GetProjectData::GetQ2VXCumPerComponent,
                          &GetProjectData::GetQ2VXCumPerComponentColumnIDs) {}
};

class ProjectR2VXPerComponent : public XTermPerComponent {
public:
  ProjectR2VXPerComponent()
      : XTermPerComponent("R2VX", kEveryModel, false, &GetProjectData::GetR2VXPerComponent,
                          &GetProjectData::GetR2VXPerComponentColumnIDs) {}
};

class ProjectR2VXAdjCumPerComponent : public XTermPerComponent {
public:
  ProjectR2VXAdjCumPerComponent()
      : XTermPerComponent("R2VXAdjcum", kEveryModel, false, &GetProjectData::GetR2VXAdjCumPerComponent,
                          &GetProjectData::GetR2VXAdjCumPerComponentColumnIDs) {}
};

class ProjectR2VXCumPerComponent : public XTermPerComponent {
public:
  ProjectR2VXCumPerComponent()
      : XTermPerComponent("R2VXcum", kEveryModel, false, &GetProjectData::GetR2VXCumPerComponent,
                          &GetProjectData::GetR2VXCumPerComponentColumnIDs) {}
};

class ProjectQ2VYPerComponent : public YTermPerComponent {
public:
  ProjectQ2VYPerComponent()
      : YTermPerComponent("Q2VY", kModelsWithY, true, &GetProjectData::GetQ2VYPerComponent,
                          &GetProjectData::GetQ2VYPerComponentColumnIDs) {}
};

class ProjectR2VYPerComponent : public YTermPerComponent {
public:
  ProjectR2VYPerComponent()
      : YTermPerComponent("R2VY", kModelsWithY, false, &GetProjectData::GetR2VYPerComponent,
                          &GetProjectData::GetR2VYPerComponentColumnIDs) {}
};

// Unlike its siblings it is chosen by a model size as well.
class ProjectR2VYAdjCumPerComponentVector : public YTermPerComponent {
public:
  // Predictive replaces the default component type, so that the row declares a component along
  // with the Y number.
  ProjectR2VYAdjCumPerComponentVector()
      : YTermPerComponent("R2VYAdjcum", kModelsWithY, false, &GetProjectData::GetR2VYAdjCumPerComponent,
                          &GetProjectData::GetR2VYAdjCumPerComponentColumnIDs, Predictive) {
    // Set in the body because the per-component base constructors have no argument for it, whereas
    // PerVariableStatistic takes it as one.
    ComponentSensitive = true;
  }
};

// The mask includes O2PLS, so one type covers every kind of model with Y over the components. Per
// variable, the same id is split between ProjectRMSEcvVector and the O2PLS twin.
class ProjectRMSEcvPerComponentVector : public YTermPerComponent {
public:
  ProjectRMSEcvPerComponentVector()
      : YTermPerComponent("RMSEcv", kModelsWithY, true, &GetProjectData::GetRMSEcvPerComponent,
                          &GetProjectData::GetRMSEcvPerComponentColumnIDs) {}
};

// The prediction errors need a model that exists: a source that names none
// has no such series.
class ProjectRMSEPPerComponentVector : public YTermPerComponent {
public:
  ProjectRMSEPPerComponentVector()
      : YTermPerComponent("RMSEP", kPLSAndOPLS, false, &GetProjectData::GetRMSEPPerComponent,
                          &GetProjectData::GetRMSEPPerComponentColumnIDs) {}

protected:
  std::unique_ptr<ColumnTerms> TermAt(const NCProject& project, int n, Number number) const override {
    // Has to come before the base call, which would take -1 on to the Y-term look-up as the
    // sibling types do. The null makes CreateVector stop before it reaches the accessor.
    if (n == -1) return nullptr;
    return YTermPerComponent::TermAt(project, n, number);
  }
};

class ProjectQ2VYCumPerComponent : public CumulativeYTermPerComponent {
public:
  ProjectQ2VYCumPerComponent()
      : CumulativeYTermPerComponent("Q2VYcum", true, &GetProjectData::GetQ2VYCumPerComponent,
                                    &GetProjectData::GetQ2VYCumPerComponentColumnIDs) {}
};

class ProjectR2VYCumPerComponent : public CumulativeYTermPerComponent {
public:
  ProjectR2VYCumPerComponent()
      : CumulativeYTermPerComponent("R2VYcum", false, &GetProjectData::GetR2VYCumPerComponent,
                                    &GetProjectData::GetR2VYCumPerComponentColumnIDs) {}
};

// ------------------------------------------------------------------ summaries

// The whole model over its components; the text's component, number and
// round play no part, and the model number goes on as resolved, so a source
// that names no model fails in the project's look-up.
class SummaryStatistic : public ModelStatisticSeries {
public:
  // No test and no null of its own: whatever the accessor returns or throws goes straight to the
  // caller. Code that handles series of all shapes must therefore expect a null from the
  // per-variable types and a failure from these for the same unresolved source.
  Data CreateVector(const NCProject& project, const CString& source, int, Number, int) const override {
    GetProjectData access(&project, nullptr);
    return (access.*valuesOf)(GetModelNumber(project, source));
  }

protected:
  // NoComponent and NoNumber follow from CreateVector, which reads neither. The values and columns
  // calls both take just the model number and differ in their return type.
  SummaryStatistic(const char* id, int models, bool crossValidated, SummaryMember values, ColumnsMember columns)
      : ModelStatisticSeries(columns), valuesOf(values) {
    Init(id, FComponent, Model, models, NoComponent, NoNumber, NOSCORELOADING, Observed, true);
    SetCrossValidatedOnly(crossValidated);
  }

private:
  SummaryMember valuesOf;
};

class ProjectEigenValueVector : public SummaryStatistic {
public:
  ProjectEigenValueVector()
      : SummaryStatistic("Eig", kEveryModel, true, &GetProjectData::GetEigenValues,
                         &GetProjectData::GetEigenValuesColumnIDs) {}
};

class ProjectIterationVector : public SummaryStatistic {
public:
  ProjectIterationVector()
      : SummaryStatistic("Iter", kEveryModel, true, &GetProjectData::GetIterations,
                         &GetProjectData::GetIterationsColumnIDs) {}
};

class ProjectQ2Vector : public SummaryStatistic {
public:
  ProjectQ2Vector()
      : SummaryStatistic("Q2", kEveryModel, true, &GetProjectData::GetQ2, &GetProjectData::GetQ2ColumnIDs) {}
};

class ProjectQ2CumVector : public SummaryStatistic {
public:
  ProjectQ2CumVector()
      : SummaryStatistic("Q2cum", kEveryModel, true, &GetProjectData::GetQ2Cum, &GetProjectData::GetQ2CumColumnIDs) {}
};

class ProjectR2XVector : public SummaryStatistic {
public:
  ProjectR2XVector()
      : SummaryStatistic("R2X", kEveryModel, true, &GetProjectData::GetR2X, &GetProjectData::GetR2XColumnIDs) {}
};

class ProjectR2XAdjVector : public SummaryStatistic {
public:
  ProjectR2XAdjVector()
      : SummaryStatistic("R2XAdj", kEveryModel, true, &GetProjectData::GetR2XAdj,
                         &GetProjectData::GetR2XAdjColumnIDs) {}
};

class ProjectR2XAdjCumVector : public SummaryStatistic {
public:
  ProjectR2XAdjCumVector()
      : SummaryStatistic("R2XAdjcum", kEveryModel, true, &GetProjectData::GetR2XAdjCum,
                         &GetProjectData::GetR2XAdjCumColumnIDs) {}
};

// Cumulative and per-component summaries are separate accessor calls; nothing is summed here from
// the "R2X" values.
class ProjectR2XCumVector : public SummaryStatistic {
public:
  ProjectR2XCumVector()
      : SummaryStatistic("R2Xcum", kEveryModel, false, &GetProjectData::GetR2XCum,
                         &GetProjectData::GetR2XCumColumnIDs) {}
};

class ProjectR2YVector : public SummaryStatistic {
public:
  ProjectR2YVector()
      : SummaryStatistic("R2Y", kModelsWithY, false, &GetProjectData::GetR2Y, &GetProjectData::GetR2YColumnIDs) {}
};

class ProjectR2YAdjVector : public SummaryStatistic {
public:
  ProjectR2YAdjVector()
      : SummaryStatistic("R2YAdj", kModelsWithY, true, &GetProjectData::GetR2YAdj,
                         &GetProjectData::GetR2YAdjColumnIDs) {}
};

class ProjectR2YAdjCumVector : public SummaryStatistic {
public:
  ProjectR2YAdjCumVector()
      : SummaryStatistic("R2YAdjcum", kModelsWithY, true, &GetProjectData::GetR2YAdjCum,
                         &GetProjectData::GetR2YAdjCumColumnIDs) {}
};

class ProjectR2YCum : public SummaryStatistic {
public:
  ProjectR2YCum()
      : SummaryStatistic("R2Ycum", kModelsWithY, false, &GetProjectData::GetR2YCum,
                         &GetProjectData::GetR2YCumColumnIDs) {}
};

class ProjectS2XVector : public SummaryStatistic {
public:
  ProjectS2XVector()
      : SummaryStatistic("S2X", kEveryModel, true, &GetProjectData::GetS2X, &GetProjectData::GetS2XColumnIDs) {}
};

class ProjectS2YVector : public SummaryStatistic {
public:
  ProjectS2YVector()
      : SummaryStatistic("S2Y", kModelsWithY, true, &GetProjectData::GetS2Y, &GetProjectData::GetS2YColumnIDs) {}
};

class ProjectSDtVector : public SummaryStatistic {
public:
  ProjectSDtVector()
      : SummaryStatistic("SDt", kEveryModel, true, &GetProjectData::GetSDT, &GetProjectData::GetSDTColumnIDs) {}
};

// The u scores belong to the Y block, so this type leaves out PCA, while "SDt", on the t scores,
// serves every model kind. "S2X" and "S2Y", and "SSX" and "SSY", are divided in the same way.
class ProjectSDUVector : public SummaryStatistic {
public:
  ProjectSDUVector()
      : SummaryStatistic("SDu", kModelsWithY, true, &GetProjectData::GetSDU, &GetProjectData::GetSDUColumnIDs) {}
};

class ProjectSSXVector : public SummaryStatistic {
public:
  ProjectSSXVector()
      : SummaryStatistic("SSX", kEveryModel, true, &GetProjectData::GetSSX, &GetProjectData::GetSSXColumnIDs) {}
};

class ProjectSSYVector : public SummaryStatistic {
public:
  ProjectSSYVector()
      : SummaryStatistic("SSY", kModelsWithY, true, &GetProjectData::GetSSY, &GetProjectData::GetSSYColumnIDs) {}
};

// ------------------------------------------------------------------ O2PLS error twins

// The errors of an O2PLS model's Y variables at its number of predictive
// components, whatever component the text carries.
class O2PLSErrorStatistic : public ModelStatisticSeries {
public:
  // The component in the text is dropped without a check, so there is no first-component test as
  // in PerVariableStatistic. A text with component 1 on a model with 3 predictive components still
  // asks the accessor for {3}.
  Data CreateVector(const NCProject& project, const CString& source, int, Number, int) const override {
    const int n = GetModelNumber(project, source);
    if (n == -1) return nullptr;
    // The caller owns the returned information object, and the unique_ptr frees it on every path.
    // If there is none, the answer is null, as for an unresolved model.
    const std::unique_ptr<ModelInfo> info(project.GetModelInfo(n));
    if (!info) return nullptr;
    const GetProjectData::List components{info->SizeComponents()};
    GetProjectData access(&project, nullptr);
    return (access.*valuesOf)(n, &components);
  }

protected:
  O2PLSErrorStatistic(const char* id, ComponentRowsMember values, ColumnsMember columns)
      : ModelStatisticSeries(columns), valuesOf(values) {
    // Id and vector type are the same as those of the PLS and OPLS error types, so the O2PLS mask
    // alone tells the two apart. NoComponent matches CreateVector, which takes the component from
    // the model.
    Init(id, ObservationsAndLoadings, Model, ModelTypeE::O2PLS, NoComponent, NoNumber, NOSCORELOADING, Observed,
         true);
  }

private:
  ComponentRowsMember valuesOf;
};

class ProjectO2PLSRMSEcvVector : public O2PLSErrorStatistic {
public:
  ProjectO2PLSRMSEcvVector()
      : O2PLSErrorStatistic("RMSEcv", &GetProjectData::GetRMSEcv, &GetProjectData::GetRMSEcvColumnIDs) {}
};

class ProjectO2PLSRMSEEVector : public O2PLSErrorStatistic {
public:
  ProjectO2PLSRMSEEVector()
      : O2PLSErrorStatistic("RMSEE", &GetProjectData::GetRMSEE, &GetProjectData::GetRMSEEColumnIDs) {}
};

class ProjectO2PLSRMSEPVector : public O2PLSErrorStatistic {
public:
  ProjectO2PLSRMSEPVector()
      : O2PLSErrorStatistic("RMSEP", &GetProjectData::GetRMSEP, &GetProjectData::GetRMSEPColumnIDs) {
    // Gives the twin the same flag as ProjectRMSEPVector, as the base constructor has no argument
    // for it. The row is still the one at the model's number of components.
    ComponentSensitive = true;
  }
};

}  // namespace

// Constructing the objects is the whole work: each constructor runs Init, which registers the
// object. They are static because they must outlive this call, and a second call constructs
// nothing and so registers nothing twice. The variables look unused, but removing one removes its
// series.
void RegisterModelStatisticsSeriesTypes() {
  static const ProjectMPowXVector mPowX;
  static const ProjectQ2VXVector q2VX;
  static const ProjectQ2VXCumVector q2VXCum;
  static const ProjectQ2VYVector q2VY;
  static const ProjectQ2VYCumVector q2VYCum;
  static const ProjectR2VXVector r2VX;
  static const ProjectR2VXAdjVector r2VXAdj;
  static const ProjectR2VXAdjCumVector r2VXAdjCum;
  static const ProjectR2VXCumVector r2VXCum;
  static const ProjectR2VYVector r2VY;
  static const ProjectR2VYAdjVector r2VYAdj;
  static const ProjectR2VYAdjCumVector r2VYAdjCum;
  static const ProjectR2VYCumVector r2VYCum;
  static const ProjectRMSEcvVector rmsecv;
  static const ProjectRMSEEVector rmsee;
  static const ProjectRMSEPVector rmsep;
  static const ProjectS2VXVector s2VX;
  static const ProjectS2VYVector s2VY;

  // Most ids in this group repeat one from the group above and differ in vector type, so a type
  // over the components never replaces its per-variable partner.
  static const ProjectQ2VXPerComponent q2VXPerComponent;
  static const ProjectQ2VXCumPerComponent q2VXCumPerComponent;
  static const ProjectQ2VYPerComponent q2VYPerComponent;
  static const ProjectQ2VYCumPerComponent q2VYCumPerComponent;
  static const ProjectR2VXPerComponent r2VXPerComponent;
  static const ProjectR2VXAdjCumPerComponent r2VXAdjCumPerComponent;
  static const ProjectR2VXCumPerComponent r2VXCumPerComponent;
  static const ProjectR2VYPerComponent r2VYPerComponent;
  static const ProjectR2VYAdjCumPerComponentVector r2VYAdjCumPerComponent;
  static const ProjectR2VYCumPerComponent r2VYCumPerComponent;
  static const ProjectRMSEcvPerComponentVector rmsecvPerComponent;
  static const ProjectRMSEPPerComponentVector rmsepPerComponent;

  static const ProjectEigenValueVector eig;
  static const ProjectIterationVector iter;
  static const ProjectQ2Vector q2;
  static const ProjectQ2CumVector q2Cum;
  static const ProjectR2XVector r2X;
  static const ProjectR2XAdjVector r2XAdj;
  static const ProjectR2XAdjCumVector r2XAdjCum;
  static const ProjectR2XCumVector r2XCum;
  static const ProjectR2YVector r2Y;
  static const ProjectR2YAdjVector r2YAdj;
  static const ProjectR2YAdjCumVector r2YAdjCum;
  static const ProjectR2YCum r2YCum;
  static const ProjectS2XVector s2X;
  static const ProjectS2YVector s2Y;
  static const ProjectSDtVector sdt;
  static const ProjectSDUVector sdu;
  static const ProjectSSXVector ssx;
  static const ProjectSSYVector ssy;

  // These three repeat both the id and the vector type of rmsecv, rmsee and rmsep above; the model
  // kinds keep them distinct.
  static const ProjectO2PLSRMSEcvVector o2plsRMSEcv;
  static const ProjectO2PLSRMSEEVector o2plsRMSEE;
  static const ProjectO2PLSRMSEPVector o2plsRMSEP;
}
