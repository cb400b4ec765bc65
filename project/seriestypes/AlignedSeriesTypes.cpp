// Aligned batch series: a result of a batch model along the aligned
// time/maturity axis of its batches (scores, DModX, predicted Y, the Y and X
// values, Hotelling's T2 over a component range), for the batches the model
// was fitted on and for those of the prediction set. They share their ids
// with the ordinary series; the vector type keeps them apart.
//
// A row is one batch's trajectory, the average trajectory or the
// standard-deviation trajectory. The text carries a batch index after the
// type's own fields: -1 asks for the average, 0 for the standard deviation,
// -2 for the list of batch indices that follows it (which may hold -1 and 0
// too), any other value for that one batch.
//
// Whether the model is a batch model is left to the accessors: their error
// is the check.
#include <memory>

#include "model/projection/ProjectionModel.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesTypeFamilies.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using AlignedModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;
using AlignedList = GetProjectData::List;

constexpr int kAlignedAllModels = ModelTypeE::PCA | ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS;
constexpr int kAlignedPredictiveModels = ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS;

constexpr int kAverageRow = -1;
constexpr int kStdDevRow = 0;
constexpr int kListedBatches = -2;

// The fields a type carries between the four leading ones and the batch
// index.
enum class AlignedFields { None, ScaleFlags, LastComponent };

// A parsed series text.
struct AlignedText {
  CString source;
  int component = 0;
  ProjectVector::Number number = 0;
  bool unscaled = false;
  bool backTransformed = false;
  ProjectVector::Number lastComponent = 0;
  int batch = 0;
  // The batches after a batch index of -2.
  AlignedList listed;
};

// A request a type can compute: the parsed text, the model and the one term
// of the variable types.
struct AlignedRequest {
  const AlignedText& text;
  int n;
  const ColumnTerm* term;
};

class AlignedSeriesVector : public ProjectVector {
public:
  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    AlignedText parsed;
    if (!ParseText(text, parsed)) return nullptr;
    const int n = GetModelNumber(project, parsed.source);
    if (n == -1) return nullptr;
    if (!Accepts(parsed)) return nullptr;
    std::unique_ptr<ColumnTerms> term = Term(project, n, parsed.number);
    if (NeedsTerm() && (!term || term->Size() != 1)) return nullptr;
    const AlignedRequest request{parsed, n, term ? &(*term)[1] : nullptr};
    GetProjectData access(&project, nullptr);
    switch (parsed.batch) {
      case kAverageRow:
        return Statistics(access, request, true, false);
      case kStdDevRow:
        return Statistics(access, request, false, true);
      case kListedBatches:
        return Batches(access, request, parsed.listed);
      default:
        return Batches(access, request, AlignedList{parsed.batch});
    }
  }

  ColumnIDs CreateColumnIDsRaw(const NCProject& project, const CString& text) const override {
    AlignedText parsed;
    if (!ParseText(text, parsed)) return ColumnIDs(nullptr);
    AlignedList single{parsed.batch};
    const AlignedList* batches = parsed.batch == kListedBatches ? &parsed.listed : &single;
    // The range types build their average row without a list.
    if (fields == AlignedFields::LastComponent && parsed.batch == kAverageRow) batches = nullptr;
    GetProjectData access(&project, nullptr);
    const int n = GetModelNumber(project, parsed.source);
    return predictionSet ? access.GetAlignedPSColumnIDs(n, batches) : access.GetAlignedColumnIDs(n, batches);
  }

protected:
  AlignedSeriesVector(AlignedFields fields, ObsOrPredType obsOrPred)
      : fields(fields), predictionSet(obsOrPred == Predicted) {}

  // Called after Init: the members a row sets beyond Init's.
  void SetRowOf(int first, int pointContribution, bool componentSensitive) {
    SetFirstComponent(first);
    PointContribution = pointContribution;
    ComponentSensitive = componentSensitive;
    SetUnscaling(fields == AlignedFields::ScaleFlags);
  }

  // The type's check of the parsed values; by default the component must
  // not be below the first component.
  virtual bool Accepts(const AlignedText& text) const { return text.component >= GetFirstComponent(); }
  virtual bool NeedsTerm() const { return false; }
  // The one term the number names; null or empty when there is none.
  virtual std::unique_ptr<ColumnTerms> Term(const NCProject&, int, Number) const { return nullptr; }
  virtual Data Batches(GetProjectData& access, const AlignedRequest& request, const AlignedList& batches) const = 0;
  virtual Data Statistics(GetProjectData& access, const AlignedRequest& request, bool average,
                          bool stdDev) const = 0;

  // The Y term at a position the text gives, checked by GetYColumnTerm.
  static std::unique_ptr<ColumnTerms> YTerm(const NCProject& project, int n, Number y) {
    return GetYColumnTerm(project, n, y);
  }

  // The model's X term at a position the text gives; empty when the
  // project has no such model or the position lies outside its X terms.
  static std::unique_ptr<ColumnTerms> XTerm(const NCProject& project, int n, Number x) {
    auto terms = std::make_unique<ColumnTerms>();
    const AlignedModelHold model(project.GetModel(n));
    const ColumnTerms* xTerms = model.Get() != nullptr ? model->GetXTerms() : nullptr;
    if (xTerms != nullptr && x >= 1 && x <= static_cast<Number>(xTerms->Size()))
      terms->AppendTerm((*xTerms)[static_cast<int>(x)]);
    return terms;
  }

private:
  // False when a field the type needs is missing: the four leading fields,
  // the type's own fields, the batch index, and after -2 its list.
  bool ParseText(const CString& text, AlignedText& parsed) const {
    int round = 0;
    int at = Parse(text, parsed.source, parsed.component, parsed.number, round);
    if (at == -1) return false;
    int next = 0;
    switch (fields) {
      case AlignedFields::None:
        break;
      case AlignedFields::ScaleFlags:
        next = ParseScaleTransform(text.Mid(at), parsed.backTransformed, parsed.unscaled);
        break;
      case AlignedFields::LastComponent:
        next = ParseSecondNumber(text.Mid(at), parsed.lastComponent);
        break;
    }
    if (next == -1) return false;
    at += next;
    next = ParseBatchIx(text.Mid(at), parsed.batch);
    if (parsed.batch != kListedBatches) return true;
    // A list that is not there names no batches.
    if (next == -1 || at + next >= text.GetLength()) return false;
    ParseIntegerList(text.Mid(at + next), parsed.listed);
    return true;
  }

  AlignedFields fields;
  bool predictionSet;
};

// The batch index follows the four leading fields; the number plays no part.
// Each type differs only in its accessor pair.
class AlignedComponentVector : public AlignedSeriesVector {
public:
  using BatchesCall = Data (GetProjectData::*)(int n, int component, const AlignedList* batches);
  using StatisticsCall = Data (GetProjectData::*)(int n, int component, bool average, bool stdDev);

  AlignedComponentVector(const char* id, ScoreLoadingType scoreLoading, ObsOrPredType obsOrPred, int first,
                         int pointContribution, bool componentSensitive, BatchesCall batches,
                         StatisticsCall statistics)
      : AlignedSeriesVector(AlignedFields::None, obsOrPred), batches(batches), statistics(statistics) {
    Init(id, AlignedVectors, Model, kAlignedAllModels, Predictive, BatchOnly, scoreLoading, obsOrPred, true);
    SetRowOf(first, pointContribution, componentSensitive);
  }

protected:
  Data Batches(GetProjectData& access, const AlignedRequest& r, const AlignedList& list) const override {
    return (access.*batches)(r.n, r.text.component, &list);
  }
  Data Statistics(GetProjectData& access, const AlignedRequest& r, bool average, bool stdDev) const override {
    return (access.*statistics)(r.n, r.text.component, average, stdDev);
  }

private:
  BatchesCall batches;
  StatisticsCall statistics;
};

// The two scale flags precede the batch index; the number names the
// variable.
class AlignedVariableVector : public AlignedSeriesVector {
protected:
  AlignedVariableVector(const char* id, int models, int componentType, NumberType numberType,
                        ObsOrPredType obsOrPred, int first, int pointContribution)
      : AlignedSeriesVector(AlignedFields::ScaleFlags, obsOrPred) {
    Init(id, AlignedVectors, Model, models, componentType, numberType, NOSCORELOADING, obsOrPred, true);
    SetRowOf(first, pointContribution, true);
  }
  bool NeedsTerm() const override { return true; }
};

class AlignedYPredVectorBase : public AlignedVariableVector {
protected:
  AlignedYPredVectorBase(const char* id, ObsOrPredType obsOrPred)
      : AlignedVariableVector(id, kAlignedPredictiveModels, Predictive, YVariableInBatch, obsOrPred, 1, 2) {}
  std::unique_ptr<ColumnTerms> Term(const NCProject& project, int n, Number y) const override {
    return YTerm(project, n, y);
  }
};

class ProjectYPredAlignedVector : public AlignedYPredVectorBase {
public:
  ProjectYPredAlignedVector() : AlignedYPredVectorBase("YPred", Observed) {}

protected:
  Data Batches(GetProjectData& access, const AlignedRequest& r, const AlignedList& batches) const override {
    return access.GetAlignedYPred(r.n, r.text.component, r.text.unscaled, r.text.backTransformed, *r.term,
                                  &batches);
  }
  Data Statistics(GetProjectData& access, const AlignedRequest& r, bool average, bool stdDev) const override {
    return access.GetAlignedYPredStdDevAndAverage(r.n, r.text.component, r.text.unscaled, r.text.backTransformed,
                                                  *r.term, average, stdDev);
  }
};

class ProjectYPredPSAlignedVector : public AlignedYPredVectorBase {
public:
  ProjectYPredPSAlignedVector() : AlignedYPredVectorBase("YPredPS", Predicted) {}

protected:
  Data Batches(GetProjectData& access, const AlignedRequest& r, const AlignedList& batches) const override {
    return access.GetAlignedYPredPS(r.n, r.text.component, r.text.unscaled, r.text.backTransformed, *r.term,
                                    &batches);
  }
  Data Statistics(GetProjectData& access, const AlignedRequest& r, bool average, bool stdDev) const override {
    return access.GetAlignedYPredPSStdDevAndAverage(r.n, r.text.component, r.text.unscaled, r.text.backTransformed,
                                                    *r.term, average, stdDev);
  }
};

// The values do not depend on components: the component is not read.
class AlignedYVarVectorBase : public AlignedVariableVector {
protected:
  AlignedYVarVectorBase(const char* id, ObsOrPredType obsOrPred)
      : AlignedVariableVector(id, kAlignedPredictiveModels, NoComponent, YVariableInBatch, obsOrPred, -1, 0) {}
  bool Accepts(const AlignedText&) const override { return true; }
  std::unique_ptr<ColumnTerms> Term(const NCProject& project, int n, Number y) const override {
    return YTerm(project, n, y);
  }
};

// The number is the X term's position among the model's X terms; "-1" (or
// any number read as negative) names no variable.
class AlignedXVarVectorBase : public AlignedVariableVector {
protected:
  AlignedXVarVectorBase(const char* id, ObsOrPredType obsOrPred)
      : AlignedVariableVector(id, kAlignedAllModels, NoComponent, XVariableInBatch, obsOrPred, -1, 0) {}
  bool Accepts(const AlignedText& text) const override { return static_cast<int>(text.number) >= 0; }
  std::unique_ptr<ColumnTerms> Term(const NCProject& project, int n, Number x) const override {
    return XTerm(project, n, x);
  }
};

// The Y and X variable types, as observed and for the prediction set,
// differ only in their accessor pair.
template <typename VariableBase>
class AlignedVariableCallVector : public VariableBase {
public:
  using Data = ProjectVector::Data;
  using BatchesCall = Data (GetProjectData::*)(int n, bool unscale, bool untransform, const ColumnTerm& term,
                                               const AlignedList* batches);
  using StatisticsCall = Data (GetProjectData::*)(int n, bool unscale, bool untransform, const ColumnTerm& term,
                                                  bool average, bool stdDev);

  AlignedVariableCallVector(const char* id, ProjectVector::ObsOrPredType obsOrPred, BatchesCall batches,
                            StatisticsCall statistics)
      : VariableBase(id, obsOrPred), batches(batches), statistics(statistics) {}

protected:
  Data Batches(GetProjectData& access, const AlignedRequest& r, const AlignedList& list) const override {
    return (access.*batches)(r.n, r.text.unscaled, r.text.backTransformed, *r.term, &list);
  }
  Data Statistics(GetProjectData& access, const AlignedRequest& r, bool average, bool stdDev) const override {
    return (access.*statistics)(r.n, r.text.unscaled, r.text.backTransformed, *r.term, average, stdDev);
  }

private:
  BatchesCall batches;
  StatisticsCall statistics;
};

// The number is the first component of the range, the second number the
// last; both must be at least 1, in either order.
class AlignedT2RangeVectorBase : public AlignedSeriesVector {
protected:
  AlignedT2RangeVectorBase(const char* id, ObsOrPredType obsOrPred)
      : AlignedSeriesVector(AlignedFields::LastComponent, obsOrPred) {
    Init(id, AlignedVectors, Model, kAlignedAllModels, NoComponent, ComponentRangeInBatch, NOSCORELOADING, obsOrPred,
         true);
    SetRowOf(1, 1, false);
  }
  bool Accepts(const AlignedText& text) const override { return First(text) >= 1 && Last(text) >= 1; }
  static int First(const AlignedText& text) { return static_cast<int>(text.number); }
  static int Last(const AlignedText& text) { return static_cast<int>(text.lastComponent); }
};

class ProjectT2RangeAlignedVector : public AlignedT2RangeVectorBase {
public:
  ProjectT2RangeAlignedVector() : AlignedT2RangeVectorBase("T2Range", Observed) {}

protected:
  Data Batches(GetProjectData& access, const AlignedRequest& r, const AlignedList& batches) const override {
    return access.GetAlignedT2Range(r.n, First(r.text), Last(r.text), &batches);
  }
  Data Statistics(GetProjectData& access, const AlignedRequest& r, bool average, bool stdDev) const override {
    return access.GetAlignedT2RangeStdDevAndAverage(r.n, First(r.text), Last(r.text), average, stdDev);
  }
};

class ProjectT2RangePSAlignedVector : public AlignedT2RangeVectorBase {
public:
  ProjectT2RangePSAlignedVector() : AlignedT2RangeVectorBase("T2RangePS", Predicted) {}

protected:
  Data Batches(GetProjectData& access, const AlignedRequest& r, const AlignedList& batches) const override {
    return access.GetAlignedT2RangePS(r.n, First(r.text), Last(r.text), &batches);
  }
  Data Statistics(GetProjectData& access, const AlignedRequest& r, bool average, bool stdDev) const override {
    return access.GetAlignedT2RangePSStdDevAndAverage(r.n, First(r.text), Last(r.text), average, stdDev);
  }
};

}  // namespace

void RegisterAlignedSeriesTypes() {
  using V = ProjectVector;
  using Access = GetProjectData;
  static const AlignedComponentVector t("t", V::SCORE, V::Observed, 1, 1, false, &Access::GetAlignedT,
                                        &Access::GetAlignedTStdDevAndAverage);
  static const AlignedComponentVector tPS("tPS", V::NOSCORELOADING, V::Predicted, 1, 1, false, &Access::GetAlignedTPS,
                                          &Access::GetAlignedTPSStdDevAndAverage);
  static const AlignedComponentVector dModX("DModX", V::NOSCORELOADING, V::Observed, 0, 3, true,
                                            &Access::GetAlignedDModX, &Access::GetAlignedDModXStdDevAndAverage);
  static const AlignedComponentVector dModXPS("DModXPS", V::NOSCORELOADING, V::Predicted, 0, 3, true,
                                              &Access::GetAlignedDModXPS, &Access::GetAlignedDModXPSStdDevAndAverage);
  static const ProjectYPredAlignedVector yPred;
  static const ProjectYPredPSAlignedVector yPredPS;
  static const AlignedVariableCallVector<AlignedYVarVectorBase> yVar("YVar", V::Observed, &Access::GetAlignedYVar,
                                                                     &Access::GetAlignedYVarStdDevAndAverage);
  static const AlignedVariableCallVector<AlignedYVarVectorBase> yVarPS(
      "YVarPS", V::Predicted, &Access::GetAlignedYVarPS, &Access::GetAlignedYVarPSStdDevAndAverage);
  static const AlignedVariableCallVector<AlignedXVarVectorBase> xVar("XVar", V::Observed, &Access::GetAlignedXVar,
                                                                     &Access::GetAlignedXVarStdDevAndAverage);
  static const AlignedVariableCallVector<AlignedXVarVectorBase> xVarPS(
      "XVarPS", V::Predicted, &Access::GetAlignedXVarPS, &Access::GetAlignedXVarPSStdDevAndAverage);
  static const ProjectT2RangeAlignedVector t2Range;
  static const ProjectT2RangePSAlignedVector t2RangePS;
}
