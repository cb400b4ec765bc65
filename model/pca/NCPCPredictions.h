#pragma once
// A fitted PCA model applied to new observations: their scores, computed
// when made, and, when the model was cross-validated, their scores from
// every cross-validation round, computed when first asked for. The X
// residuals are rebuilt from the data and the scores when asked for (the
// same operations as the scorer's removal of the components, so the same
// bits): a million-row table kept its residuals beside its data for the
// predictions' whole life. The model must outlive the predictions.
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
  NCDataVector<float> GetRawDModX(int a, const NCDataVector<float>* mpow) const override;
  void MakeCVSets() const override;

private:
  void Predict(const NCDataMatrix<float>& X, const NCDataMatrix<float>& P);
  // The residuals of count rows from first after a components are removed
  // (loadings P), from the data and the scores.
  NCDataMatrix<float> ResidualRows(int first, int count, int a, const NCDataMatrix<float>& P) const;
  // The distances of every row when the data, the scores and the loadings
  // are complete: false (d untouched) otherwise, or when a residual is not
  // a finite number.
  bool CompleteRowsDModX(int a, const NCDataMatrix<float>& P, NCDataVector<float>& d) const;

  const NCPCModel* pcModel;
  NCDataMatrix<float> xData;
  // The model's components when predicted: the rounds' scores are made
  // for as many.
  int cvComponents = 0;
};
