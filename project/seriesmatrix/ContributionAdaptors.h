#pragma once
// The contribution calculations of the model layer read through three
// source interfaces; these adaptors answer them from one model or one
// prediction set. An adaptor over a prediction set answers the questions
// about observations (data, residuals, scores, numbers) from the set and the
// questions about the fitted model (its workset's averages and spread, its
// weights, its own residuals and observations) from the model the set was
// made with, so that one formula compares new observations with the model.
//
// Residuals are always asked in the space the model was fitted in: not
// unscaled, not untransformed, not standardised, not reconstructed.
// Adaptors live on the stack of one contribution call; the source must
// outlive them.
#include <type_traits>

#include "dataset/project/NCProjectBase.h"
#include "model/batch/NCBatchModel.h"
#include "model/contributions/ContributionSources.h"
#include "model/pca/NCPCModel.h"
#include "model/pca/NCPCPredictions.h"
#include "model/pls/NCPLSModel.h"
#include "model/pls/NCPLSPredictions.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/project/ModelProject.h"
#include "model/projection/ProjectionModel.h"

namespace Contributions::Detail {

namespace AdaptorSupport {

// The model a prediction set was made with, as its X side.
inline const ProjectionModel* ProjectionOf(const NCPCPredictions* p) { return p->GetContributionModel(); }
inline const ProjectionModel* ProjectionOf(const PredictivePredictions* p) {
  const PredictiveModel* model = p->GetContributionModel();
  return model != nullptr ? model->GetProjectionModel() : nullptr;
}

// The maturity of every observation as a batch model treats it; empty for a
// model that is not a batch model.
inline NCDataVector<float> ModelMaturity(const ProjectionModel* model) {
  const auto* batch = dynamic_cast<const NCBatchModel*>(model);
  return batch != nullptr ? batch->GetBatchYVarTreatedValues() : NCDataVector<float>();
}

// The same for the observations of a prediction set made with a batch
// model: the treated maturity the set keeps, or its observed maturity run
// through the model's batch pre-processing.
inline NCDataVector<float> PredictionMaturity(const PredictivePredictions* predictions) {
  const auto* batch = dynamic_cast<const NCBatchModel*>(ProjectionOf(predictions));
  if (batch == nullptr) return NCDataVector<float>();
  const int N = predictions->SizeObservations();
  if (const auto* pls = dynamic_cast<const NCPLSPredictions*>(predictions)) {
    const NCDataVector<float> kept = pls->GetBatchYValues();
    if (kept.Size() == N) return kept;
  }
  const NCDataMatrix<float> y = predictions->GetYVariables(true, true);
  NCDataVector<float> maturity =
      y.SizeColumns() >= 1 && y.SizeRows() == N ? y.GetColumn(1) : NCDataVector<float>(N, -99.0f);
  batch->ApplyPreAlignmentSegment(maturity, predictions->GetObsIDs());
  return maturity;
}

}  // namespace AdaptorSupport

// The X side over a model (ProjectionModel, NCPLSModel) or a prediction set
// (NCPCPredictions, PredictivePredictions, NCPLSPredictions).
template <class T>
class DerivedDataSource final : public DataSource {
  static constexpr bool kOverPredictions = std::is_base_of_v<NCPredictions, std::remove_const_t<T>>;

public:
  explicit DerivedDataSource(T* source) : source(source) {}
  DerivedDataSource(const DerivedDataSource&) = delete;
  DerivedDataSource& operator=(const DerivedDataSource&) = delete;

  // The model layer asks for these for every list, point and component;
  // each answer of the source computes a full residual matrix.
  const NCDataVector<float>& GetXVarAverage() override {
    if (xAverage.Size() == 0) xAverage = Model()->GetXVarAverage();
    return xAverage;
  }
  const NCDataMatrix<float>& GetPreprocessedX() override {
    if (xData.SizeColumns() == 0) xData = GetXResiduals(0);
    return xData;
  }
  int SizeXTerms() override { return Src()->SizeXTerms(); }
  NCDataMatrix<float> GetP() override { return Src()->GetP(TriState::No); }
  NCDataMatrix<float> GetT() override { return Src()->GetT(); }
  float GetR2VXCum(int a, int i) override { return Src()->GetR2VXCum(a, i); }
  int SizeObservations() override { return Src()->SizeObservations(); }
  int SizeModelObservations() override { return Model()->SizeObservations(); }
  NCDataVector<float> GetModelSSVarX(int a) override { return Model()->GetSSVarX(a); }
  NCDataMatrix<float> GetXResiduals(int a) override {
    if constexpr (kOverPredictions)
      return Src()->GetXResiduals(a, false, false, TriState::No);
    else
      return Src()->GetXResiduals(a, false, false, TriState::No, TriState::No);
  }
  NCDataMatrix<float> GetModelXResiduals(int a) override {
    return Model()->GetXResiduals(a, false, false, TriState::No, TriState::No);
  }
  const NCObservations* GetObservations() override {
    const ModelProject* project = Src()->GetProject();
    return project != nullptr ? project->GetObservations() : nullptr;
  }
  const NCIntegralVector<unsigned long, 0>* GetObsIDs() override { return Src()->GetObsIDs(); }
  const NCIntegralVector<unsigned long, 0>* GetModelObsIDs() override { return Model()->GetObsIDs(); }
  void GetModelTVariance(NCDataVector<float>& variance) override {
    Model()->GetTVariance(variance, nullptr, nullptr);
  }
  NCDataVector<float> GetModelTMean() override { return *Model()->GetTMean(); }
  int GetComponents() override { return Src()->GetComponents(); }

private:
  // A PLS model is a projection model and a predictive model: the X side
  // asks the projection part.
  auto Src() const {
    if constexpr (kOverPredictions)
      return source;
    else
      return static_cast<const ProjectionModel*>(source);
  }
  const ProjectionModel* Model() const {
    if constexpr (kOverPredictions)
      return AdaptorSupport::ProjectionOf(source);
    else
      return Src();
  }

  T* source;
  NCDataMatrix<float> xData;
  NCDataVector<float> xAverage;
};

// The Y side and the regression weights over a model (PredictiveModel,
// NCPLSModel) or a prediction set (PredictivePredictions, NCPLSPredictions).
// Only the Y residuals come from a prediction set itself.
template <class T>
class DerivedPredictiveSource final : public PredictiveSource {
  static constexpr bool kOverPredictions = std::is_base_of_v<NCPredictions, std::remove_const_t<T>>;

public:
  explicit DerivedPredictiveSource(T* source) : source(source) {}
  DerivedPredictiveSource(const DerivedPredictiveSource&) = delete;
  DerivedPredictiveSource& operator=(const DerivedPredictiveSource&) = delete;

  NCDataMatrix<float> GetYResiduals(int a) override { 
    if constexpr (kOverPredictions)
      return source->GetYResiduals(a, false, false, TriState::No);
    else
      return Model()->GetYResiduals(a, false, false, TriState::No);
  }
  NCDataMatrix<float> GetWStar() override { return Model()->GetWStar(TriState::No); }
  // The model's coefficient matrices lead with a row for the constant; the
  // weights are per X term.
  NCDataMatrix<float> GetCoefficients(int a) override {
    const PredictiveModel* model = Model();
    NCDataMatrix<float> B =
        model->GetRegressionCoefficients(a, PredictiveModel::CenteredScaled, TriState::No, TriState::No);
    const ProjectionModel* owner = model->GetProjectionModel();
    if (owner != nullptr && B.SizeRows() == owner->SizeXTerms() + 1) B.RemoveRows(1, 1);
    return B;
  }
  NCDataVector<float> GetVIP(int a) override { return Model()->GetVIP(a, TriState::No); }
  NCDataVector<float> GetModelSSVarY(int a) override { return Model()->GetSSVarY(a); }
  int SizeYTerms() override { return Model()->SizeYTerms(); }
  float GetR2VYCum(int a, int j) override { return Model()->GetR2VYCum(a, j); }

private:
  const PredictiveModel* Model() const {
    if constexpr (kOverPredictions)
      return source->GetContributionModel();
    else
      return static_cast<const PredictiveModel*>(source);
  }

  T* source;
};

// The maturity of batch observations over a PLS-type model or a prediction
// set made with one (const or not).
template <class T>
class DerivedBatchSource final : public BatchSource {
  static constexpr bool kOverPredictions = std::is_base_of_v<NCPredictions, std::remove_const_t<T>>;

public:
  explicit DerivedBatchSource(T* source) : source(source) {}
  DerivedBatchSource(const DerivedBatchSource&) = delete;
  DerivedBatchSource& operator=(const DerivedBatchSource&) = delete;

  NCDataVector<float> GetBatchYVarTreated() override {
    if constexpr (kOverPredictions)
      return AdaptorSupport::PredictionMaturity(source);
    else
      return AdaptorSupport::ModelMaturity(source);
  }
  NCDataVector<float> GetModelBatchYVarTreated() override {
    if constexpr (kOverPredictions)
      return AdaptorSupport::ModelMaturity(AdaptorSupport::ProjectionOf(source));
    else
      return AdaptorSupport::ModelMaturity(source);
  }

private:
  T* source;
};

}  // namespace Contributions::Detail
