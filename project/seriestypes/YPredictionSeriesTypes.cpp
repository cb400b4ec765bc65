// Y prediction and residual series: what a predictive model says about its
// Y variables. The predicted Y of the workset and of the prediction set, the
// cross-validated predictions and their errors with standard errors, the
// confidence limits of prediction-set predictions, the upper and lower
// standard error of prediction, the Y residuals per variable and per
// observation, and "R2Smoothed", how far the treatment of a batch model's Y
// variable moves it from the values the model holds.
//
// Fifteen ids have an O2PLS twin beside the type for PLS and OPLS models:
// the masks are disjoint, so the registry hands O2PLS models the twin, which
// takes no component from the text and computes at the model's own size.
//
// Numbers in a series text (the Y position, observation numbers) come from
// whoever wrote the text: a Y position outside the model's Y terms, or a
// list asked for that the text does not carry, names no series.
#include <cmath>
#include <list>
#include <memory>
#include <typeinfo>
#include <vector>

#include "dataset/lists/NCObservations.h"
#include "model/info/ModelInfo.h"
#include "model/utilities/ModelUtilities.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesTypeFamilies.h"
#include "project/seriestypes/SeriesTypeSupport.h"
#include "workset/pipes/BatchPreProcessSegment.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/BlockE.h"
#include "workset/spec/ColumnTerms.h"

namespace {

constexpr int kYPredModels = ModelTypeE::PLS | ModelTypeE::OPLS;
constexpr int kYResidualModels = ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS;
constexpr float kYPredMissing = NCMisVal<float>;

// The size a series is computed at: the component of the text for the
// general types, the model's size for the O2PLS twins.
enum class YPredSize { Requested, AllComponents, PredictiveComponents };

// What the general type of a pair and its twin differ in.
struct YPredRow {
  int models;
  int componentType;
  YPredSize size;
};
constexpr YPredRow kGeneralRow{kYPredModels, ProjectVector::Predictive, YPredSize::Requested};
constexpr YPredRow kResidualRow{kYResidualModels, ProjectVector::Predictive, YPredSize::Requested};
constexpr YPredRow kTwinAllRow{ModelTypeE::O2PLS, ProjectVector::NoComponent, YPredSize::AllComponents};
constexpr YPredRow kTwinPredictiveRow{ModelTypeE::O2PLS, ProjectVector::NoComponent, YPredSize::PredictiveComponents};

// A text's choice of units as the accessors take it: only a flag of 1 asks.
TriState::State YPredFlag(bool on) { return on ? TriState::Yes : TriState::No; }

// One request after the text is read: model, size, units, the one Y term
// (empty for the residuals per observation), round and observations.
struct YPredRequest {
  int n = -1;
  int a = 0;
  bool unscaled = false;
  bool backTransformed = false;
  const ColumnTerms* yTerm = nullptr;
  int round = 0;
  const GetProjectData::ObservationList* observations = nullptr;
};

// The shared steps of every type but "R2Smoothed": the model, the size, the
// Y term; the accessor and the column builder are the concrete type's.
class YPredSeriesVector : public ProjectVector {
public:
  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return Columns(access, GetModelNumber(project, source));
  }

protected:
  YPredSeriesVector(const char* id, VectorTypeEnum vectorType, NumberType numberType, ObsOrPredType obsOrPred,
                    const YPredRow& row, int first, bool testsComponent, bool unscaling, int pointContribution,
                    bool componentSensitive)
      : size(row.size), testsComponent(testsComponent && row.size == YPredSize::Requested) {
    Init(id, vectorType, Model, row.models, row.componentType, numberType, NOSCORELOADING, obsOrPred, true);
    SetFirstComponent(first);
    SetUnscaling(unscaling);
    PointContribution = pointContribution;
    ComponentSensitive = componentSensitive;
  }

  // False when the source names no model, the component is below the
  // type's first (for the types that test it) or a twin's model has no
  // record; otherwise n and the size to compute at.
  bool ResolveModel(const NCProject& project, const CString& source, int component, int& n, int& a) const {
    n = GetModelNumber(project, source);
    if (n == -1) return false;
    if (size == YPredSize::Requested) {
      if (testsComponent && component < GetFirstComponent()) return false;
      a = component;
      return true;
    }
    const std::unique_ptr<ModelInfo> info(project.GetModelInfo(n));
    if (!info) return false;
    a = size == YPredSize::AllComponents ? info->SizeComponents() : info->SizePredictiveComponents();
    return true;
  }

  // The Y term at the text's position; null when the position is outside
  // the model's Y terms. A model without Y terms throws.
  static std::unique_ptr<ColumnTerms> YTermAt(const NCProject& project, int n, Number number) {
    std::unique_ptr<ColumnTerms> term = GetYColumnTerm(project, n, number);
    if (term->Size() != 1) return nullptr;
    return term;
  }

  virtual Data Values(GetProjectData& access, const YPredRequest& request) const = 0;
  virtual ColumnIDs Columns(GetProjectData& access, int n) const = 0;

private:
  YPredSize size;
  bool testsComponent;
};

// The types that read their own text: the four leading fields, then the
// two scale flags when the type carries them, then (for the residuals per
// observation) a list of observation numbers.
class YPredRawVector : public YPredSeriesVector {
public:
  using YPredSeriesVector::YPredSeriesVector;

  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    CString source;
    int component = 0, round = 0;
    Number number = 0;
    const int pos = Parse(text, source, component, number, round);
    if (pos == -1) return nullptr;
    YPredRequest request;
    if (!ResolveModel(project, source, component, request.n, request.a)) return nullptr;
    const CString rest = text.Mid(pos);
    const int next = ParseScaleTransform(rest, request.backTransformed, request.unscaled);
    request.round = round;
    GetProjectData::ObservationList observations;
    std::unique_ptr<ColumnTerms> yTerm;
    if (PerObservation()) {
      if (number != AllNumbers) {
        observations.push_back(number);
      } else {
        // "-1" asks for the list after the flags; without one there is none.
        if (next == -1) return nullptr;
        const CString listText = rest.Mid(next);
        if (listText.IsEmpty()) return nullptr;
        std::vector<Number> listed;
        ParseIntList(listText, listed);
        observations.assign(listed.begin(), listed.end());
      }
      request.observations = &observations;
    } else {
      yTerm = YTermAt(project, request.n, number);
      if (!yTerm) return nullptr;
      request.yTerm = yTerm.get();
    }
    GetProjectData access(&project, nullptr);
    return Values(access, request);
  }

protected:
  virtual bool PerObservation() const { return false; }
};

// The types that take the four leading fields from the inherited entry and
// read no flags.
class YPredParsedVector : public YPredSeriesVector {
public:
  using YPredSeriesVector::YPredSeriesVector;

  Data CreateVector(const NCProject& project, const CString& source, int component, Number number,
                    int round) const override {
    YPredRequest request;
    if (!ResolveModel(project, source, component, request.n, request.a)) return nullptr;
    const std::unique_ptr<ColumnTerms> yTerm = YTermAt(project, request.n, number);
    if (!yTerm) return nullptr;
    request.yTerm = yTerm.get();
    request.round = round;
    GetProjectData access(&project, nullptr);
    return Values(access, request);
  }
};

// ------------------------------------------------------------------ predictions

class YPredVectorBase : public YPredRawVector {
protected:
  YPredVectorBase(const YPredRow& row, bool componentSensitive)
      : YPredRawVector("YPred", VariablesAndScores, YVariable, Observed, row, 0, true, true, 2, componentSensitive) {}
  Data Values(GetProjectData& access, const YPredRequest& r) const override {
    return access.GetYPred(r.n, r.a, YPredFlag(r.unscaled), YPredFlag(r.backTransformed), r.yTerm, -1);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetYPredColumnIDs(n, -1); }
};

class ProjectYPredVector : public YPredVectorBase {
public:
  ProjectYPredVector() : YPredVectorBase(kGeneralRow, true) {}
};

// The one prediction type that is not component sensitive.
class ProjectO2PLSYPredVector : public YPredVectorBase {
public:
  ProjectO2PLSYPredVector() : YPredVectorBase(kTwinAllRow, false) {}
};

class YPredPSVectorBase : public YPredRawVector {
protected:
  explicit YPredPSVectorBase(const YPredRow& row)
      : YPredRawVector("YPredPS", VariablesAndScores, YVariable, Predicted, row, 0, true, true, 2, true) {}
  Data Values(GetProjectData& access, const YPredRequest& r) const override {
    return access.GetYPredPS(r.n, r.a, YPredFlag(r.unscaled), YPredFlag(r.backTransformed), r.yTerm, -1);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetYPredPSColumnIDs(n, -1); }
};

class ProjectYPredPSVector : public YPredPSVectorBase {
public:
  ProjectYPredPSVector() : YPredPSVectorBase(kGeneralRow) {}
};

class ProjectO2PLSYPredPSVector : public YPredPSVectorBase {
public:
  ProjectO2PLSYPredPSVector() : YPredPSVectorBase(kTwinAllRow) {}
};

class YPredPSConfIntPlusVectorBase : public YPredRawVector {
protected:
  explicit YPredPSConfIntPlusVectorBase(const YPredRow& row)
      : YPredRawVector("YPredPSConfInt+", VariablesAndScores, YVariable, Predicted, row, 0, true, true, 2, true) {}
  Data Values(GetProjectData& access, const YPredRequest& r) const override {
    return access.GetYPredPSCVConfIntPlus(r.n, r.a, YPredFlag(r.unscaled), YPredFlag(r.backTransformed), r.yTerm);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetYPredPSColumnIDs(n, -1); }
};

class ProjectYPredPSConfIntPlusVector : public YPredPSConfIntPlusVectorBase {
public:
  ProjectYPredPSConfIntPlusVector() : YPredPSConfIntPlusVectorBase(kGeneralRow) {}
};

class ProjectO2PLSYPredPSConfIntPlusVector : public YPredPSConfIntPlusVectorBase {
public:
  ProjectO2PLSYPredPSConfIntPlusVector() : YPredPSConfIntPlusVectorBase(kTwinPredictiveRow) {}
};

class YPredPSConfIntMinusVectorBase : public YPredRawVector {
protected:
  explicit YPredPSConfIntMinusVectorBase(const YPredRow& row)
      : YPredRawVector("YPredPSConfInt-", VariablesAndScores, YVariable, Predicted, row, 0, true, true, 2, true) {}
  Data Values(GetProjectData& access, const YPredRequest& r) const override {
    return access.GetYPredPSCVConfIntMinus(r.n, r.a, YPredFlag(r.unscaled), YPredFlag(r.backTransformed), r.yTerm);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetYPredPSColumnIDs(n, -1); }
};

class ProjectYPredPSConfIntMinusVector : public YPredPSConfIntMinusVectorBase {
public:
  ProjectYPredPSConfIntMinusVector() : YPredPSConfIntMinusVectorBase(kGeneralRow) {}
};

class ProjectO2PLSYPredPSConfIntMinusVector : public YPredPSConfIntMinusVectorBase {
public:
  ProjectO2PLSYPredPSConfIntMinusVector() : YPredPSConfIntMinusVectorBase(kTwinPredictiveRow) {}
};

// ------------------------------------------------------------------ cross-validation

// The types whose values are one call with the model, the size and the Y
// term, and whose columns one call with the model; each differs only in its
// row and its accessor pair.
class YPredTermCallVector : public YPredParsedVector {
public:
  using ValuesCall = Data (GetProjectData::*)(int n, int a, const ColumnTerms* yTerms);
  using ColumnsCall = ColumnIDs (GetProjectData::*)(int n);

  YPredTermCallVector(const char* id, ObsOrPredType obsOrPred, const YPredRow& row, bool testsComponent,
                      bool crossValidatedOnly, ValuesCall values, ColumnsCall columns)
      : YPredParsedVector(id, VariablesAndScores, YVariable, obsOrPred, row, 1, testsComponent, false, 0, true),
        values(values),
        columns(columns) {
    if (crossValidatedOnly) SetCrossValidatedOnly(true);
  }

protected:
  Data Values(GetProjectData& access, const YPredRequest& r) const override {
    return (access.*values)(r.n, r.a, r.yTerm);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return (access.*columns)(n); }

private:
  ValuesCall values;
  ColumnsCall columns;
};

// The cross-validated types exist only for cross-validated models.
class YPredCVParsedVector : public YPredParsedVector {
protected:
  YPredCVParsedVector(const char* id, VectorTypeEnum vectorType, ObsOrPredType obsOrPred, const YPredRow& row,
                      bool testsComponent)
      : YPredParsedVector(id, vectorType, YVariable, obsOrPred, row, 1, testsComponent, false, 0, true) {
    SetCrossValidatedOnly(true);
  }
};

// Over the model sizes, so no component is taken from the text; no twin.
class ProjectYPredCVErrSE : public YPredCVParsedVector {
public:
  ProjectYPredCVErrSE()
      : YPredCVParsedVector("YPredErrcvSE", FComponent, Observed,
                            YPredRow{kYPredModels, NoComponent, YPredSize::Requested}, false) {}

protected:
  Data Values(GetProjectData& access, const YPredRequest& r) const override {
    return access.GetYPredCVErrSE(r.n, r.yTerm);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetYPredCVErrSEColumnIDs(n); }
};

// The prediction of the prediction set from the one round of the text.
class YPredPSCVVectorBase : public YPredRawVector {
protected:
  explicit YPredPSCVVectorBase(const YPredRow& row)
      : YPredRawVector("YPredPScv", VariablesAndScores, YVariable, Predicted, row, 1, true, true, 0, true) {
    SetValidationRounds(true);
    SetCrossValidatedOnly(true);
  }
  Data Values(GetProjectData& access, const YPredRequest& r) const override {
    const GetProjectData::List rounds{r.round};
    return access.GetYPredPSCV(r.n, r.a, (*r.yTerm)[1], YPredFlag(r.unscaled), YPredFlag(r.backTransformed), &rounds);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetYPredPSCVColumnIDs(n); }
};

class ProjectYPredPSCVVector : public YPredPSCVVectorBase {
public:
  ProjectYPredPSCVVector() : YPredPSCVVectorBase(kGeneralRow) {}
};

class ProjectO2PLSYPredPSCVVector : public YPredPSCVVectorBase {
public:
  ProjectO2PLSYPredPSCVVector() : YPredPSCVVectorBase(kTwinAllRow) {}
};

// ------------------------------------------------------------------ standard error of prediction

class SerrParsedVector : public YPredParsedVector {
protected:
  SerrParsedVector(const char* id, ObsOrPredType obsOrPred, const YPredRow& row, bool testsComponent)
      : YPredParsedVector(id, VariablesAndScores, YVariable, obsOrPred, row, 1, testsComponent, false, 0, true) {}
};

// The prediction-set limits in the units the model shows.
class SerrUPSVectorBase : public SerrParsedVector {
protected:
  explicit SerrUPSVectorBase(const YPredRow& row) : SerrParsedVector("SerrUPS", Predicted, row, true) {}
  Data Values(GetProjectData& access, const YPredRequest& r) const override {
    return access.GetSerrUPS(r.n, r.a, r.yTerm, TriState::FollowOptions, TriState::FollowOptions);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetSerrUPSColumnIDs(n); }
};

class ProjectSerrUPSVector : public SerrUPSVectorBase {
public:
  ProjectSerrUPSVector() : SerrUPSVectorBase(kGeneralRow) {}
};

class ProjectO2PLSSerrUPSVector : public SerrUPSVectorBase {
public:
  ProjectO2PLSSerrUPSVector() : SerrUPSVectorBase(kTwinPredictiveRow) {}
};

class SerrLPSVectorBase : public SerrParsedVector {
protected:
  explicit SerrLPSVectorBase(const YPredRow& row) : SerrParsedVector("SerrLPS", Predicted, row, true) {}
  Data Values(GetProjectData& access, const YPredRequest& r) const override {
    return access.GetSerrLPS(r.n, r.a, r.yTerm, TriState::FollowOptions, TriState::FollowOptions);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetSerrLPSColumnIDs(n); }
};

class ProjectSerrLPSVector : public SerrLPSVectorBase {
public:
  ProjectSerrLPSVector() : SerrLPSVectorBase(kGeneralRow) {}
};

class ProjectO2PLSSerrLPSVector : public SerrLPSVectorBase {
public:
  ProjectO2PLSSerrLPSVector() : SerrLPSVectorBase(kTwinPredictiveRow) {}
};

// ------------------------------------------------------------------ residuals

// Per variable; St asks for standardised residuals.
class YVarResVectorBase : public YPredRawVector {
protected:
  YVarResVectorBase(const char* id, ObsOrPredType obsOrPred, const YPredRow& row, TriState::State standardise)
      : YPredRawVector(id, VariablesAndScores, YVariable, obsOrPred, row, 0, true, true, 0, true),
        standardised(standardise),
        predictionSet(obsOrPred == Predicted) {}
  Data Values(GetProjectData& access, const YPredRequest& r) const override {
    return predictionSet ? access.GetYVarResPS(r.n, r.a, r.unscaled, r.backTransformed, r.yTerm, standardised)
                         : access.GetYVarRes(r.n, r.a, r.unscaled, r.backTransformed, r.yTerm, standardised);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override {
    return predictionSet ? access.GetYVarResPSColumnIDs(n) : access.GetYVarResColumnIDs(n);
  }

private:
  TriState::State standardised;
  bool predictionSet;
};

class ProjectYVarResVector : public YVarResVectorBase {
public:
  ProjectYVarResVector() : YVarResVectorBase("YVarRes", Observed, kResidualRow, TriState::No) {}
};

class ProjectYVarResSTVector : public YVarResVectorBase {
public:
  ProjectYVarResSTVector() : YVarResVectorBase("YVarResSt", Observed, kResidualRow, TriState::Yes) {}
};

class ProjectYVarResPSVector : public YVarResVectorBase {
public:
  ProjectYVarResPSVector() : YVarResVectorBase("YVarResPS", Predicted, kGeneralRow, TriState::No) {}
};

class ProjectYVarResPSSTVector : public YVarResVectorBase {
public:
  ProjectYVarResPSSTVector() : YVarResVectorBase("YVarResPSSt", Predicted, kGeneralRow, TriState::Yes) {}
};

class ProjectO2PLSYVarResPSVector : public YVarResVectorBase {
public:
  ProjectO2PLSYVarResPSVector() : YVarResVectorBase("YVarResPS", Predicted, kTwinAllRow, TriState::No) {}
};

class ProjectO2PLSYVarResPSSTVector : public YVarResVectorBase {
public:
  ProjectO2PLSYVarResPSSTVector() : YVarResVectorBase("YVarResPSSt", Predicted, kTwinAllRow, TriState::Yes) {}
};

// Per observation: the number names one observation, or "-1" a list after
// the flags; the columns are all Y terms.
class YObsResVectorBase : public YPredRawVector {
protected:
  YObsResVectorBase(const char* id, ObsOrPredType obsOrPred, const YPredRow& row)
      : YPredRawVector(id, ObservationsAndLoadings, ItemNumber, obsOrPred, row, 1, true, true, 0, false),
        predictionSet(obsOrPred == Predicted) {}
  bool PerObservation() const override { return true; }
  Data Values(GetProjectData& access, const YPredRequest& r) const override {
    return predictionSet ? access.GetYObsResPS(r.n, r.a, r.unscaled, r.backTransformed, r.observations)
                         : access.GetYObsRes(r.n, r.a, r.unscaled, r.backTransformed, r.observations);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override {
    return predictionSet ? access.GetYObsResPSColumnIDs(n) : access.GetYObsResColumnIDs(n);
  }

private:
  bool predictionSet;
};

class ProjectYObsResVector : public YObsResVectorBase {
public:
  ProjectYObsResVector() : YObsResVectorBase("YObsRes", Observed, kResidualRow) {}
};

class ProjectYObsResPSVector : public YObsResVectorBase {
public:
  ProjectYObsResPSVector() : YObsResVectorBase("YObsResPS", Predicted, kGeneralRow) {}
};

class ProjectO2PLSYObsResPSVector : public YObsResVectorBase {
public:
  ProjectO2PLSYObsResPSVector() : YObsResVectorBase("YObsResPS", Predicted, kTwinAllRow) {}
};

// ------------------------------------------------------------------ treated Y of batch models

// A pipe of the project held for one model's computation.
class YPredHeldPipe {
public:
  YPredHeldPipe(const NCProject& project, int n) : pipe(project.GetPSPipe(n)) {}
  ~YPredHeldPipe() {
    if (pipe != nullptr) pipe->DecrementUseCount();
  }
  YPredHeldPipe(const YPredHeldPipe&) = delete;
  YPredHeldPipe& operator=(const YPredHeldPipe&) = delete;
  // The batch treatment of the Y block; null without one.
  const BatchPreProcessSegment* Segment() const {
    if (pipe == nullptr) return nullptr;
    return dynamic_cast<const BatchPreProcessSegment*>(
        pipe->GetPipeSegment(typeid(BatchPreProcessSegment), BlockE::YBlock, 1));
  }

private:
  const PSPipe* pipe;
};

// R2 of the model's Y (first Y variable, data units) against the same
// values smoothed and normalised again by the model's batch treatment,
// without its shift; one value per phase model of the batch model.
class ProjectYSmoothedResVector : public ProjectVector {
public:
  ProjectYSmoothedResVector() {
    Init("R2Smoothed", VariablesAndScores, Model, kYResidualModels, NoComponent, BatchOnly, NOSCORELOADING, Observed,
         false);
    SetLongName("R2 of smoothed vs fitted");
  }

  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    ModelSeriesFields fields;
    if (!ParseModelFields(project, text, fields)) return nullptr;
    const int n = fields.n;
    int batch = -1;
    ParseBatchIx(text.Mid(fields.next), batch);
    const ModelUtilities::ModelList models = ReportedModels(project, n);
    NCDataMatrix<float> values(1, models.Size(), kYPredMissing);
    for (int i = 1; i <= models.Size(); ++i) values(1, i, R2OfModel(project, models[i], batch));
    return std::make_unique<ProjectData>(RowIDs("R2. YVar Treated", &project), Columns(project, models), values);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    const int n = GetModelNumber(project, source);
    if (n == -1) return ColumnIDs(nullptr);
    return Columns(project, ReportedModels(project, n));
  }

private:
  static bool HasPhases(const NCProject& project) {
    const NCObservations* observations = project.GetObservations();
    return observations != nullptr && observations->GetPhaseID() >= 1;
  }

  // Model n, then its sibling phase models when the observations carry
  // phases; model n alone otherwise, so that the one "Batch" column and the
  // values always agree.
  static ModelUtilities::ModelList ReportedModels(const NCProject& project, int n) {
    ModelUtilities::ModelList models;
    models.push_back(n);
    if (!HasPhases(project)) return models;
    const ModelUtilities::ModelList matching =
        ModelUtilities::FindMatchingModels(&project, n, true, ModelUtilities::BatchClassModels);
    // The matching models come in increasing number; the model asked
    // about leads.
    for (int i = 1; i <= matching.Size(); ++i)
      if (matching[i] != n) models.push_back(matching[i]);
    return models;
  }

  // The phase names belong to no one model (they name the group's models):
  // the columns are bound to none.
  static ColumnIDs Columns(const NCProject& project, const ModelUtilities::ModelList& models) {
    NCStringVector names;
    if (HasPhases(project)) {
      for (int i = 1; i <= models.Size(); ++i) names.push_back(ModelUtilities::GetPhaseName(&project, models[i]));
    } else {
      names.push_back(CString("Batch"));
    }
    return ColumnIDs(names, "Phases", &project, ColumnIDs::PhaseStrSource, 0);
  }

  // -99 for a model whose Y pipe holds no batch treatment or whose
  // treatment fails, and where no treated value is present.
  static float R2OfModel(const NCProject& project, int m, int batch) {
    GetProjectData access(&project, nullptr);
    const GetProjectData::Table raw = access.GetYVar(m, true, true, nullptr, batch);
    if (!raw || raw->SizeRows() < 1) return kYPredMissing;
    NCDataMatrix<float> treated(raw->GetMatrix());
    treated.ForceUnlink();  // the table's own values stay as they are
    treated.Transpose();
    {
      const YPredHeldPipe pipe(project, m);
      const BatchPreProcessSegment* segment = pipe.Segment();
      if (segment == nullptr) return kYPredMissing;
      BatchPreProcessSegment again(*segment);
      again.SetTreatment(again.GetTreatment() & ~BatchYVarTreatment::Shifted);
      const std::unique_ptr<ColumnIDs::Numbers> observations = raw->GetColumnIDs().GetColumnIDs();
      if (!again.Forward(treated, nullptr, observations.get(), nullptr)) return kYPredMissing;
    }
    if (treated.SizeColumns() < 1) return kYPredMissing;
    const NCDataVector<float> fitted = treated.GetColumn(1);
    const double mean = fitted.GetMean();
    const double total = fitted.GetSS(mean);
    if (mean == kYPredMissing || total == kYPredMissing) return kYPredMissing;
    double residual = 0.0;
    const int count = fitted.Size() < raw->SizeColumns() ? fitted.Size() : raw->SizeColumns();
    for (int j = 1; j <= count; ++j) {
      const float t = fitted[j], y = raw->GetData(1, j);
      if (t == kYPredMissing || y == kYPredMissing) continue;
      residual += (static_cast<double>(t) - y) * (static_cast<double>(t) - y);
    }
    const double value = 1.0 - residual / (total == 0.0 ? 0.0001 : total);
    return std::isfinite(value) ? static_cast<float>(value) : kYPredMissing;
  }
};

}  // namespace

void RegisterYPredictionSeriesTypes() {
  using V = ProjectVector;
  using Access = GetProjectData;
  static const ProjectYPredVector yPred;
  static const ProjectYPredPSVector yPredPS;
  static const ProjectYPredPSConfIntPlusVector yPredPSConfIntPlus;
  static const ProjectYPredPSConfIntMinusVector yPredPSConfIntMinus;
  static const YPredTermCallVector yPredCV("YPredcv", V::Observed, kGeneralRow, false, true, &Access::GetYPredCV,
                                           &Access::GetYPredCVColumnIDs);
  static const YPredTermCallVector yPredCVErr("YPredErrcv", V::Observed, kGeneralRow, false, true,
                                              &Access::GetYPredCVErr, &Access::GetYPredCVErrColumnIDs);
  static const ProjectYPredCVErrSE yPredCVErrSE;
  static const ProjectYPredPSCVVector yPredPSCV;
  static const YPredTermCallVector yPredPScvSE("YPredPScvSE", V::Predicted, kGeneralRow, true, true,
                                               &Access::GetYPredPScvSE, &Access::GetYPredPScvSEColumnIDs);
  static const YPredTermCallVector serrU("SerrU", V::Observed, kGeneralRow, false, false, &Access::GetSerrU,
                                         &Access::GetSerrUColumnIDs);
  static const YPredTermCallVector serrL("SerrL", V::Observed, kGeneralRow, true, false, &Access::GetSerrL,
                                         &Access::GetSerrLColumnIDs);
  static const ProjectSerrUPSVector serrUPS;
  static const ProjectSerrLPSVector serrLPS;
  static const ProjectYVarResVector yVarRes;
  static const ProjectYVarResSTVector yVarResSt;
  static const ProjectYVarResPSVector yVarResPS;
  static const ProjectYVarResPSSTVector yVarResPSSt;
  static const ProjectYObsResVector yObsRes;
  static const ProjectYObsResPSVector yObsResPS;
  static const ProjectYSmoothedResVector r2Smoothed;
  static const ProjectO2PLSYPredVector yPredO2PLS;
  static const ProjectO2PLSYPredPSVector yPredPSO2PLS;
  static const ProjectO2PLSYPredPSConfIntPlusVector yPredPSConfIntPlusO2PLS;
  static const ProjectO2PLSYPredPSConfIntMinusVector yPredPSConfIntMinusO2PLS;
  static const YPredTermCallVector yPredCVO2PLS("YPredcv", V::Observed, kTwinPredictiveRow, false, true,
                                                &Access::GetYPredCV, &Access::GetYPredCVColumnIDs);
  static const YPredTermCallVector yPredCVErrO2PLS("YPredErrcv", V::Observed, kTwinPredictiveRow, false, true,
                                                   &Access::GetYPredCVErr, &Access::GetYPredCVErrColumnIDs);
  static const ProjectO2PLSYPredPSCVVector yPredPSCVO2PLS;
  static const YPredTermCallVector yPredPScvSEO2PLS("YPredPScvSE", V::Predicted, kTwinAllRow, true, true,
                                                    &Access::GetYPredPScvSE, &Access::GetYPredPScvSEColumnIDs);
  static const YPredTermCallVector serrUO2PLS("SerrU", V::Observed, kTwinPredictiveRow, false, false,
                                              &Access::GetSerrU, &Access::GetSerrUColumnIDs);
  static const YPredTermCallVector serrLO2PLS("SerrL", V::Observed, kTwinPredictiveRow, true, false,
                                              &Access::GetSerrL, &Access::GetSerrLColumnIDs);
  static const ProjectO2PLSSerrUPSVector serrUPSO2PLS;
  static const ProjectO2PLSSerrLPSVector serrLPSO2PLS;
  static const ProjectO2PLSYVarResPSVector yVarResPSO2PLS;
  static const ProjectO2PLSYVarResPSSTVector yVarResPSSTO2PLS;
  static const ProjectO2PLSYObsResPSVector yObsResPSO2PLS;
}
