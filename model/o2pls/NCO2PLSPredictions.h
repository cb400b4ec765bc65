#pragma once
// A fitted O2PLS model applied to a prediction set: the predictive and
// X-side orthogonal scores of the new rows, their Y prediction, the scores
// every cross-validation round's model gives them, and the X side
// predicted back from the set's Y. Only the full model predicts. The model
// must outlive the predictions.
#include <memory>

#include "model/predictions/PredictivePredictions.h"

class NCO2PLSModel;
class NCO2PLSYPred;

class NCO2PLSPredictions : public PredictivePredictions {
public:
  NCO2PLSPredictions(const NCO2PLSModel* model, const PSData* data, int modelNumber, ModelProject* project,
                     const NCPredictionOptions* options, const char* title);
  // A copy has its own copy of the predictor; the source keeps its own.
  NCO2PLSPredictions(const NCO2PLSPredictions& other);
  NCO2PLSPredictions& operator=(const NCO2PLSPredictions& other);
  ~NCO2PLSPredictions() override;

  const NCO2PLSModel* GetO2PLSModel() const { return o2plsModel; }
  NCDataMatrix<float> GetTo() const;
  NCDataMatrix<float> GetXPred(TriState::State unscale, TriState::State untransformed) const;
  NCDataMatrix<float> GetXPred(int a, TriState::State unscale, TriState::State untransform) const override;
  NCDataMatrix<float> GetRawXResiduals(int a, int b, int c) const;
  NCDataMatrix<float> GetYPredCV(int a, int y, TriState::State unscaled,
                                 TriState::State untransformed) const override;
  const NCDataMatrix<float>* GetToCVSet(int k) const;

protected:
  NCDataMatrix<float> GetRawXResiduals(int a) const override;
  NCDataMatrix<float> GetRawYPredictions(int a) const override;

private:
  void Predict();

  const NCO2PLSModel* o2plsModel;
  std::unique_ptr<NCO2PLSYPred> predictor;
  std::vector<NCDataMatrix<float>> toSets;
};
