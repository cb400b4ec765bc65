// Batch-restricted series: a model series (scores, distances, predicted Y,
// untreated Y, X values, T2 over a range of components) kept to the
// observations of one batch, for the workset and for the prediction set.
// Each is computed as its unrestricted series with a batch index in place
// of -1 (all observations); the index is the last field of the text.
//
// Both raw operations read the text themselves. A batch index is checked
// against the batches of the series' own columns before an accessor sees
// it: 0, anything below -1, an index past the last batch, or any index in a
// project without batches names no series (the accessors would refuse it
// with an error meant for their own callers).
#include <cstdint>
#include <memory>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/lists/NCObservations.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCIntegralVector.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesTypeFamilies.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ColumnTerms.h"

namespace {

constexpr int kBatchRestrictedAllModels = ModelTypeE::PCA | ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS;
constexpr int kBatchRestrictedModelsWithY = ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS;
constexpr TriState::State kBatchRestrictedAsModel = TriState::FollowOptions;

using BatchRestrictedModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;

// What a batch-restricted text holds.
struct BatchRestrictedText {
  CString source;
  int component = 0;
  ProjectVector::Number number = 0;
  ProjectVector::Number second = 0;  // the last component of a T2 range
  bool unscaled = false;
  bool backTransformed = false;
  int batch = -1;
};

// The number of batches among columns of observations; 0 when the project
// names no batch identifier column.
int BatchRestrictedCount(const NCProject& project, const ColumnIDs& columns) {
  const BatchImportSettings* settings = project.GetBatchImportSettings();
  if (settings == nullptr || settings->GetBatchID() < 1) return 0;
  const std::unique_ptr<ColumnIDs::Numbers> numbers = columns.GetColumnIDs();
  if (!numbers) return 0;
  const std::unique_ptr<NCIntegralVector<int, -99>> beginnings(
      settings->GetBatchBeginnings(project.GetObservations(), numbers.get()));
  return beginnings ? beginnings->Size() : 0;
}

// A number from the text that must be a position from 1: its signed value,
// so that a written "-1" stays below 1.
int BatchRestrictedPosition(ProjectVector::Number number) { return static_cast<std::int32_t>(number); }

class BatchRestrictedVector : public ProjectVector {
public:
  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    BatchRestrictedText parsed;
    if (!ParseBatchText(text, parsed)) return nullptr;
    const int n = GetModelNumber(project, parsed.source);
    if (n == -1 || !Admits(project, n, parsed)) return nullptr;
    GetProjectData access(&project, nullptr);
    if (!BatchExists(project, access, n, parsed.batch)) return nullptr;
    return Values(project, access, n, parsed);
  }

  // The model number goes to the builder as the source gave it, -1 too.
  ColumnIDs CreateColumnIDsRaw(const NCProject& project, const CString& text) const override {
    BatchRestrictedText parsed;
    if (!ParseBatchText(text, parsed)) return ColumnIDs(nullptr);
    const int n = GetModelNumber(project, parsed.source);
    GetProjectData access(&project, nullptr);
    if (!BatchExists(project, access, n, parsed.batch)) return ColumnIDs(nullptr);
    return Columns(access, n, parsed.batch);
  }

protected:
  // What the text carries between the four leading fields and the batch
  // index.
  enum Fields { NothingElse, ScaleFlags, LastComponent };

  BatchRestrictedVector(const char* id, const char* longName, int modelTypes, int componentType, NumberType numberType,
                        ScoreLoadingType scoreLoading, ObsOrPredType obsOrPred, int firstComponent, Fields fields)
      : fields(fields) {
    Init(id, VariablesAndScores, Model, modelTypes, componentType, numberType, scoreLoading, obsOrPred, false);
    SetLongName(longName);
    SetFirstComponent(firstComponent);
  }

  // The type's own check of the parsed text (no series when false).
  virtual bool Admits(const NCProject& project, int n, const BatchRestrictedText& parsed) const = 0;
  virtual Data Values(const NCProject& project, GetProjectData& access, int n,
                      const BatchRestrictedText& parsed) const = 0;
  virtual ColumnIDs Columns(GetProjectData& access, int n, int batch) const = 0;

  bool ComponentAdmitted(const BatchRestrictedText& parsed) const { return parsed.component >= GetFirstComponent(); }

private:
  // False when nothing follows the four leading fields. The round is never
  // read: the batch index takes its place at the end.
  bool ParseBatchText(const CString& text, BatchRestrictedText& parsed) const {
    int round = 0;
    int pos = Parse(text, parsed.source, parsed.component, parsed.number, round);
    if (pos == -1) return false;
    if (fields == ScaleFlags) {
      const int next = ParseScaleTransform(text.Mid(pos), parsed.backTransformed, parsed.unscaled);
      pos = next == -1 ? static_cast<int>(text.GetLength()) : pos + next;
    } else if (fields == LastComponent) {
      const int next = ParseSecondNumber(text.Mid(pos), parsed.second);
      pos = next == -1 ? static_cast<int>(text.GetLength()) : pos + next;
    }
    ParseBatchIx(text.Mid(pos), parsed.batch);
    return true;
  }

  // -1 keeps every observation; k from 1 must name one of the batches of
  // the series' columns.
  bool BatchExists(const NCProject& project, GetProjectData& access, int n, int batch) const {
    if (batch == -1) return true;
    if (batch < 1) return false;
    return batch <= BatchRestrictedCount(project, Columns(access, n, -1));
  }

  Fields fields;
};

// One component, as a list, not below the type's first component.
class BatchRestrictedComponentVector : public BatchRestrictedVector {
protected:
  using BatchRestrictedVector::BatchRestrictedVector;

  bool Admits(const NCProject&, int, const BatchRestrictedText& parsed) const override {
    return ComponentAdmitted(parsed);
  }
};

class ProjectTBatchVector : public BatchRestrictedComponentVector {
public:
  ProjectTBatchVector()
      : BatchRestrictedComponentVector("tBatch", "t", kBatchRestrictedAllModels, Predictive, BatchOnly, SCORE, Observed,
                                       1, NothingElse) {
    PointContribution = 1;
  }

protected:
  Data Values(const NCProject&, GetProjectData& access, int n, const BatchRestrictedText& parsed) const override {
    const GetProjectData::List components{parsed.component};
    return access.GetT(n, &components, parsed.batch);
  }
  ColumnIDs Columns(GetProjectData& access, int n, int batch) const override { return access.GetTColumnIDs(n, batch); }
};

class ProjectTPSBatchVector : public BatchRestrictedComponentVector {
public:
  ProjectTPSBatchVector()
      : BatchRestrictedComponentVector("tPSBatch", "tPS", kBatchRestrictedAllModels, Predictive, BatchOnly,
                                       NOSCORELOADING, Predicted, 1, NothingElse) {
    PointContribution = 1;
  }

protected:
  Data Values(const NCProject&, GetProjectData& access, int n, const BatchRestrictedText& parsed) const override {
    const GetProjectData::List components{parsed.component};
    return access.GetTPS(n, &components, parsed.batch);
  }
  ColumnIDs Columns(GetProjectData& access, int n, int batch) const override {
    return access.GetTPSColumnIDs(n, batch);
  }
};

// The distance as the model's own settings normalise and weight it.
class ProjectDModXBatchVector : public BatchRestrictedComponentVector {
public:
  ProjectDModXBatchVector()
      : BatchRestrictedComponentVector("DModXBatch", "DModX", 0, Predictive, BatchOnly, NOSCORELOADING, Observed, 0,
                                       NothingElse) {
    ComponentSensitive = true;
    PointContribution = 3;
  }

protected:
  Data Values(const NCProject&, GetProjectData& access, int n, const BatchRestrictedText& parsed) const override {
    const GetProjectData::List components{parsed.component};
    return access.GetDModX(n, &components, kBatchRestrictedAsModel, kBatchRestrictedAsModel, parsed.batch);
  }
  ColumnIDs Columns(GetProjectData& access, int n, int batch) const override {
    return access.GetDModXColumnIDs(n, batch);
  }
};

class ProjectDModXPSBatchVector : public BatchRestrictedComponentVector {
public:
  ProjectDModXPSBatchVector()
      : BatchRestrictedComponentVector("DModXPSBatch", "DModXPS", kBatchRestrictedAllModels, Predictive, BatchOnly,
                                       NOSCORELOADING, Predicted, 0, NothingElse) {
    ComponentSensitive = true;
    PointContribution = 3;
  }

protected:
  Data Values(const NCProject&, GetProjectData& access, int n, const BatchRestrictedText& parsed) const override {
    const GetProjectData::List components{parsed.component};
    return access.GetDModXPS(n, &components, kBatchRestrictedAsModel, kBatchRestrictedAsModel, parsed.batch);
  }
  ColumnIDs Columns(GetProjectData& access, int n, int batch) const override {
    return access.GetDModXPSColumnIDs(n, batch);
  }
};

// The number is a Y variable of the model: a position from 1 among its Y
// terms, outside of which there is no series.
class BatchRestrictedYTermVector : public BatchRestrictedVector {
protected:
  using BatchRestrictedVector::BatchRestrictedVector;

  // NCError for a model without Y terms ("Model %i is not a predictive
  // model") passes through.
  static std::unique_ptr<ColumnTerms> YTerm(const NCProject& project, int n, const BatchRestrictedText& parsed) {
    return GetYColumnTerm(project, n, parsed.number);
  }

  bool Admits(const NCProject& project, int n, const BatchRestrictedText& parsed) const override {
    if (!ComponentsMatter() || ComponentAdmitted(parsed)) return YTerm(project, n, parsed)->Size() == 1;
    return false;
  }

  virtual bool ComponentsMatter() const { return true; }
};

// "YPredBatch" and "YPredPSBatch" differ only in their accessor pair.
class ProjectYPredBatchVector : public BatchRestrictedYTermVector {
public:
  using ValuesCall = Data (GetProjectData::*)(int n, int a, TriState::State unscale, TriState::State untransform,
                                              const ColumnTerms* yTerms, int batch);
  using ColumnsCall = ColumnIDs (GetProjectData::*)(int n, int batch);

  ProjectYPredBatchVector(const char* id, const char* longName, ObsOrPredType obsOrPred, ValuesCall values,
                          ColumnsCall columns)
      : BatchRestrictedYTermVector(id, longName, kBatchRestrictedModelsWithY, Predictive, YVariableInBatch,
                                   NOSCORELOADING, obsOrPred, 1, ScaleFlags),
        values(values),
        columns(columns) {
    SetUnscaling(true);
    ComponentSensitive = true;
    PointContribution = 2;
  }

protected:
  Data Values(const NCProject& project, GetProjectData& access, int n,
              const BatchRestrictedText& parsed) const override {
    const auto term = YTerm(project, n, parsed);
    return (access.*values)(n, parsed.component, parsed.unscaled ? TriState::Yes : TriState::No,
                            parsed.backTransformed ? TriState::Yes : TriState::No, term.get(), parsed.batch);
  }
  ColumnIDs Columns(GetProjectData& access, int n, int batch) const override { return (access.*columns)(n, batch); }

private:
  ValuesCall values;
  ColumnsCall columns;
};

// The batch model's Y variable before its treatment; any component.
// "YVarDSBatch" and "YVarDSPSBatch" differ in their row and accessor pair.
class ProjectYVarDSBatchVector : public BatchRestrictedYTermVector {
public:
  using ValuesCall = Data (GetProjectData::*)(int n, const ColumnTerms* terms, int batch);
  using ColumnsCall = ColumnIDs (GetProjectData::*)(int n, int batch);

  ProjectYVarDSBatchVector(const char* id, const char* longName, int componentType, ObsOrPredType obsOrPred,
                           int firstComponent, ValuesCall values, ColumnsCall columns)
      : BatchRestrictedYTermVector(id, longName, kBatchRestrictedModelsWithY, componentType, YVariableInBatch,
                                   NOSCORELOADING, obsOrPred, firstComponent, NothingElse),
        values(values),
        columns(columns) {
    ComponentSensitive = true;
  }

protected:
  bool ComponentsMatter() const override { return false; }
  Data Values(const NCProject& project, GetProjectData& access, int n,
              const BatchRestrictedText& parsed) const override {
    const auto term = YTerm(project, n, parsed);
    return (access.*values)(n, term.get(), parsed.batch);
  }
  ColumnIDs Columns(GetProjectData& access, int n, int batch) const override { return (access.*columns)(n, batch); }

private:
  ValuesCall values;
  ColumnsCall columns;
};

// The number is one X term of the model, a position from 1 among its X
// terms, outside of which there is no series.
class BatchRestrictedXTermVector : public BatchRestrictedVector {
protected:
  BatchRestrictedXTermVector(const char* id, const char* longName, int modelTypes, ObsOrPredType obsOrPred)
      : BatchRestrictedVector(id, longName, modelTypes, NoComponent, XVariableInBatch, NOSCORELOADING, obsOrPred, -1,
                              ScaleFlags) {
    SetUnscaling(true);
    ComponentSensitive = true;
  }

  bool Admits(const NCProject& project, int n, const BatchRestrictedText& parsed) const override {
    ColumnTerms term;
    return XTerm(project, n, parsed, term);
  }

  Data Values(const NCProject& project, GetProjectData& access, int n,
              const BatchRestrictedText& parsed) const override {
    ColumnTerms term;
    if (!XTerm(project, n, parsed, term)) return nullptr;
    return XValues(access, n, parsed, term);
  }

  virtual Data XValues(GetProjectData& access, int n, const BatchRestrictedText& parsed,
                       const ColumnTerms& term) const = 0;

private:
  // The model is released before the accessor loads it again.
  static bool XTerm(const NCProject& project, int n, const BatchRestrictedText& parsed, ColumnTerms& term) {
    const BatchRestrictedModelHold model(project.GetModel(n));
    if (model.Get() == nullptr) return false;
    const ColumnTerms* xTerms = model->GetXTerms();
    const int position = BatchRestrictedPosition(parsed.number);
    if (xTerms == nullptr || position < 1 || position > xTerms->Size()) return false;
    term.AppendTerm((*xTerms)[position]);
    return true;
  }
};

class ProjectXVarBatchVector : public BatchRestrictedXTermVector {
public:
  ProjectXVarBatchVector() : BatchRestrictedXTermVector("XVarBatch", "XVar", 0, Observed) {}

protected:
  Data XValues(GetProjectData& access, int n, const BatchRestrictedText& parsed,
               const ColumnTerms& term) const override {
    return access.GetXVar(n, parsed.unscaled, parsed.backTransformed, &term, parsed.batch);
  }
  ColumnIDs Columns(GetProjectData& access, int n, int batch) const override {
    return access.GetXVarColumnIDs(n, batch);
  }
};

class ProjectXVarPSBatchVector : public BatchRestrictedXTermVector {
public:
  ProjectXVarPSBatchVector()
      : BatchRestrictedXTermVector("XVarPSBatch", "XVarPS", kBatchRestrictedAllModels, Predicted) {}

protected:
  Data XValues(GetProjectData& access, int n, const BatchRestrictedText& parsed,
               const ColumnTerms& term) const override {
    return access.GetXVarPS(n, parsed.unscaled, parsed.backTransformed, &term, parsed.batch);
  }
  ColumnIDs Columns(GetProjectData& access, int n, int batch) const override {
    return access.GetXVarPSColumnIDs(n, batch);
  }
};

// Hotelling's T2 from the number (first component) to the second number
// (last component), both at least 1 whatever the type's first component.
class BatchRestrictedT2RangeVector : public BatchRestrictedVector {
protected:
  BatchRestrictedT2RangeVector(const char* id, const char* longName, int modelTypes, ObsOrPredType obsOrPred)
      : BatchRestrictedVector(id, longName, modelTypes, NoComponent, ComponentRangeInBatch, NOSCORELOADING, obsOrPred,
                              1, LastComponent) {
    PointContribution = 1;
  }

  bool Admits(const NCProject&, int, const BatchRestrictedText& parsed) const override {
    return BatchRestrictedPosition(parsed.number) >= 1 && BatchRestrictedPosition(parsed.second) >= 1;
  }
};

class ProjectT2RangeBatchVector : public BatchRestrictedT2RangeVector {
public:
  ProjectT2RangeBatchVector() : BatchRestrictedT2RangeVector("T2RangeBatch", "T2Range", 0, Observed) {}

protected:
  Data Values(const NCProject&, GetProjectData& access, int n, const BatchRestrictedText& parsed) const override {
    return access.GetT2Range(n, BatchRestrictedPosition(parsed.number), BatchRestrictedPosition(parsed.second),
                             parsed.batch);
  }
  ColumnIDs Columns(GetProjectData& access, int n, int batch) const override {
    return access.GetT2RangeColumnIDs(n, batch);
  }
};

class ProjectT2RangePSBatchVector : public BatchRestrictedT2RangeVector {
public:
  ProjectT2RangePSBatchVector()
      : BatchRestrictedT2RangeVector("T2RangePSBatch", "T2RangePS", kBatchRestrictedAllModels, Predicted) {}

protected:
  Data Values(const NCProject&, GetProjectData& access, int n, const BatchRestrictedText& parsed) const override {
    return access.GetT2RangePS(n, BatchRestrictedPosition(parsed.number), BatchRestrictedPosition(parsed.second),
                               parsed.batch);
  }
  ColumnIDs Columns(GetProjectData& access, int n, int batch) const override {
    return access.GetT2RangePSColumnIDs(n, batch);
  }
};

}  // namespace

void RegisterBatchRestrictedSeriesTypes() {
  static const ProjectTBatchVector tBatch;
  static const ProjectTPSBatchVector tPSBatch;
  static const ProjectDModXBatchVector dModXBatch;
  static const ProjectDModXPSBatchVector dModXPSBatch;
  static const ProjectYPredBatchVector yPredBatch("YPredBatch", "YPredBatch", ProjectVector::Observed,
                                                  &GetProjectData::GetYPred, &GetProjectData::GetYPredColumnIDs);
  static const ProjectYPredBatchVector yPredPSBatch("YPredPSBatch", "YPredPS", ProjectVector::Predicted,
                                                    &GetProjectData::GetYPredPS, &GetProjectData::GetYPredPSColumnIDs);
  static const ProjectYVarDSBatchVector yVarDSBatch("YVarDSBatch", "YVarDSBatch", ProjectVector::Predictive,
                                                    ProjectVector::Observed, 1, &GetProjectData::GetYVarUntreated,
                                                    &GetProjectData::GetYVarColumnIDs);
  static const ProjectYVarDSBatchVector yVarDSPSBatch("YVarDSPSBatch", "YVarDSPS", ProjectVector::NoComponent,
                                                      ProjectVector::Predicted, -1, &GetProjectData::GetYVarUntreatedPS,
                                                      &GetProjectData::GetYVarPSColumnIDs);
  static const ProjectXVarBatchVector xVarBatch;
  static const ProjectXVarPSBatchVector xVarPSBatch;
  static const ProjectT2RangeBatchVector t2RangeBatch;
  static const ProjectT2RangePSBatchVector t2RangePSBatch;
}
