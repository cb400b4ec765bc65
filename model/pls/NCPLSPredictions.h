#pragma once
// A fitted PLS model applied to a prediction set: the predicted scores of
// every component, the X residuals and the predicted Y of the new
// observations and, for a cross-validated model, the scores every round's
// model gives them, from which the cross-validated Y predictions of
// observations outside the workset are formed. The model must outlive the
// predictions.
#include "model/predictions/PredictivePredictions.h"

class NCPLSModel;

class NCPLSPredictions : public PredictivePredictions {
public:
  // compute false leaves the predictions empty for a caller that fills
  // them.
  NCPLSPredictions(const NCPLSModel* model, const PSData* data, int modelNumber, ModelProject* project,
                   const NCPredictionOptions* options, const char* title, bool compute = true);
  NCPLSPredictions(const NCPLSPredictions& other);
  NCPLSPredictions& operator=(const NCPLSPredictions& other);
  ~NCPLSPredictions() override;

  const NCPLSModel* GetModel() const { return plsModel; }
  NCDataMatrix<float> GetYPredCV(int a, int y, TriState::State unscaled,
                                 TriState::State untransformed) const override;
  // Batch models only: the treated maturity of every predicted
  // observation; empty for a plain PLS model.
  NCDataVector<float> GetBatchYValues() const { return batchY; }
  NCDataVector<float> GetBatchYVarTreated() const override { return batchY; }
  // The grid of the batch model the predictions were made with; null for a
  // plain PLS model.
  const BatchAligner* GetBatchAligner() const override;

protected:
  NCDataMatrix<float> GetRawXResiduals(int a) const override;
  NCDataMatrix<float> GetRawYPredictions(int a) const override;

  void Predict();

  NCDataMatrix<float> yPredictions;
  NCDataMatrix<float> xResiduals;
  const NCPLSModel* plsModel;
  NCDataVector<float> batchY;
};
