// PLS-tree cut functions: for one PLS model, the weight the tree builder
// gives a cut at every position of the workset's observations ordered by
// their first score, highest first. The four types differ only in how they
// mix score spread, Y spread and the imbalance of the two groups.
#include <memory>

#include "model/info/ModelInfo.h"
#include "model/info/PLSTreeProperties.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "model/projection/TriState.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/plstrees/PLSTrees.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesTypeFamilies.h"

namespace {

constexpr float kCutMissing = -99.0f;
// The pooled variance (sum of squares over count - 1) the tree builder uses.
constexpr int kCutVarianceKind = 2;

struct ReleaseCutModel {
  void operator()(const ProjectionModel* model) const { model->DecrementUseCount(); }
};
using CutModelHold = std::unique_ptr<const ProjectionModel, ReleaseCutModel>;

// The first scores of a model in descending order (on equal scores the
// later observation first, missing scores last) and where each came from.
struct ScoreOrder {
  NCDataVector<float> sorted;
  NCIntegralVector<int, -99> permutation;
};

// False when the model has no scores to order.
bool OrderByFirstScore(const ProjectionModel& model, ScoreOrder& order) {
  const NCDataMatrix<float> scores = model.GetT();
  if (scores.SizeRows() < 1 || scores.SizeColumns() < 1) return false;
  const int n = scores.SizeColumns();
  order.sorted = scores[1];
  order.permutation = order.sorted.Sort(nullptr, true);
  if (order.permutation.Size() != n) {  // a single observation is its own order
    order.permutation = NCIntegralVector<int, -99>();
    for (int j = 1; j <= n; ++j) order.permutation.push_back(j);
  }
  return true;
}

// The workset's observations in score order; empty columns of no project
// when they do not match the scores.
ColumnIDs ColumnsInScoreOrder(const NCProject& project, int n, const ScoreOrder& order) {
  GetProjectData access(&project, nullptr);
  ColumnIDs columns = access.GetTColumnIDs(n, -1);
  if (columns.Size() != order.permutation.Size()) return ColumnIDs(nullptr);
  columns.Reduce(order.permutation);
  return columns;
}

class PLSTreeCutSeries : public ProjectVector {
public:
  PLSTreeCutSeries(const char* id, const char* labelFormat) : labelFormat(labelFormat) {
    Init(id, VariablesAndScores, Model, ModelTypeE::PLS, NoComponent, NoNumber, SCORE, Observed, true);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    const int n = GetModelNumber(project, source);
    if (n < 1) return ColumnIDs(nullptr);
    const CutModelHold model(project.GetModel(n));
    ScoreOrder order;
    if (!model || !OrderByFirstScore(*model, order)) return ColumnIDs(nullptr);
    return ColumnsInScoreOrder(project, n, order);
  }

  Data CreateVector(const NCProject& project, const CString& source, int, Number, int) const override {
    const int n = GetModelNumber(project, source);
    if (n < 1) return nullptr;
    const std::unique_ptr<ModelInfo> info(project.GetModelInfo(n));
    if (!info) return nullptr;
    const CutModelHold model(project.GetModel(n));
    const PredictiveModel* predictive = model ? model->GetPredictiveModel() : nullptr;
    if (predictive == nullptr) return nullptr;
    ScoreOrder order;
    if (!OrderByFirstScore(*model, order)) return nullptr;
    const ColumnIDs columns = ColumnsInScoreOrder(project, n, order);
    const int observations = order.permutation.Size();
    if (columns.Size() != observations) return nullptr;

    // Y before any component, one row per response, its columns in score
    // order as the scores are.
    const NCDataMatrix<float> residuals = predictive->GetYResiduals(0, false, false, TriState::No);
    if (residuals.SizeRows() != observations) return nullptr;
    NCDataMatrix<float> y(residuals.SizeColumns(), observations, kCutMissing);
    NCDataMatrix<float> t(1, observations, kCutMissing);
    for (int j = 1; j <= observations; ++j) {
      t(1, j, order.sorted[j]);
      const int from = order.permutation[j];
      for (int k = 1; k <= residuals.SizeColumns(); ++k) y(k, j, residuals[from][k]);
    }

    PLSTreeProperties settings = info->plsTreeProperties;
    AdjustWeights(settings);
    // The weights need nothing of the project; the model's own settings
    // stay as recorded.
    const PLSTrees trees(nullptr, &settings);
    const NCDataVector<float> weights = trees.GetAllCutWeights(y, t, kCutVarianceKind);
    NCDataMatrix<float> values(1, observations, kCutMissing);
    for (int j = 1; j <= observations && j <= weights.Size(); ++j) values(1, j, weights[j]);

    const CString label = GetProjectData::FormatLabel(labelFormat, {n});
    return std::make_unique<ProjectData>(RowIDs(label.GetString(), &project), columns, values);
  }

protected:
  // The weights of the three terms this function shows.
  virtual void AdjustWeights(PLSTreeProperties& settings) const = 0;

private:
  const char* labelFormat;
};

class ProjectPLSTreeCutFunction : public PLSTreeCutSeries {
public:
  ProjectPLSTreeCutFunction() : PLSTreeCutSeries("PLSTreeCutFunction", "M%i.PLS-Tree cut function") {}

protected:
  void AdjustWeights(PLSTreeProperties&) const override {}
};

class ProjectPLSTreeNCutFunction : public PLSTreeCutSeries {
public:
  ProjectPLSTreeNCutFunction() : PLSTreeCutSeries("PLSTreeNCutFunction", "M%i.PLS-Tree N-cut function") {}

protected:
  void AdjustWeights(PLSTreeProperties& settings) const override { settings.SetBeta(1.0f); }
};

class ProjectPLSTreeTCutFunction : public PLSTreeCutSeries {
public:
  ProjectPLSTreeTCutFunction() : PLSTreeCutSeries("PLSTreeTCutFunction", "M%i.PLS-Tree T-cut function") {}

protected:
  void AdjustWeights(PLSTreeProperties& settings) const override {
    settings.SetAlpha(0.0f);
    settings.SetBeta(0.0f);
  }
};

class ProjectPLSTreeYCutFunction : public PLSTreeCutSeries {
public:
  ProjectPLSTreeYCutFunction() : PLSTreeCutSeries("PLSTreeYCutFunction", "M%i.PLS-Tree Y-cut function") {}

protected:
  void AdjustWeights(PLSTreeProperties& settings) const override {
    settings.SetAlpha(1.0f);
    settings.SetBeta(0.0f);
  }
};

}  // namespace

void RegisterPLSTreeCutSeriesTypes() {
  static const ProjectPLSTreeCutFunction cut;
  static const ProjectPLSTreeNCutFunction nCut;
  static const ProjectPLSTreeTCutFunction tCut;
  static const ProjectPLSTreeYCutFunction yCut;
}
