#pragma once
// A fitted PCA model applied to new observations: their scores, their X
// residuals after all predicted components and, when the model was
// cross-validated, their scores from every cross-validation round. Computed
// when made; the model must outlive the predictions.
#include "model/predictions/NCPredictions.h"

class NCPCModel;

class NCPCPredictions : public NCPredictions {
public:
  NCPCPredictions(const NCPCModel* model, const PSData* data, int modelNumber, ModelProject* project,
                  const NCPredictionOptions* options, const char* title);
  NCPCPredictions(const NCPCPredictions& other);
  NCPCPredictions& operator=(const NCPCPredictions& other);
  ~NCPCPredictions() override;

  const NCPCModel* GetModel() const { return pcModel; }
  const NCPCModel* GetContributionModel() const { return pcModel; }

protected:
  NCDataMatrix<float> GetRawXResiduals(int a) const override;

private:
  void Predict(const NCDataMatrix<float>& X, const NCDataMatrix<float>& P);

  const NCPCModel* pcModel;
  NCDataMatrix<float> xData;
  NCDataMatrix<float> xResiduals;
};
