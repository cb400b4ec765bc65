#pragma once
// A fitted OPLS model applied to new observations: the model's orthogonal
// components removed from the new rows one after the other, the predictive
// scores kept after each removal, the Y predictions, orthogonal scores and
// X residuals, and the scores every cross-validation round gives them. The
// model must outlive the predictions.
#include <vector>

#include "model/pls/NCPLSPredictions.h"

class NCOPLSModel;
class NCProgress;
class OPLSCrossvalidationData;

class NCOPLSPredictions : public NCPLSPredictions {
public:
  NCOPLSPredictions(const NCOPLSModel* model, const PSData* data, const OPLSCrossvalidationData& cvData,
                    int modelNumber, ModelProject* project, const NCPredictionOptions* options, const char* title);
  NCOPLSPredictions(const NCOPLSPredictions& other);
  NCOPLSPredictions& operator=(const NCOPLSPredictions& other);
  ~NCOPLSPredictions() override;

  const PredictiveModel* GetContributionModel() const;
  const NCOPLSModel* GetOPLSModel() const { return oplsModel; }
  // Element k: the predictive scores after k orthogonal components.
  const std::vector<NCDataMatrix<float>>& GetPredictiveScoreSets() const { return predictiveScoreSets; }
  const NCDataMatrix<float>& GetOrthogonalScores() const { return orthogonalScores; }
  // The new rows with the orthogonal components in use removed.
  const NCDataMatrix<float>& GetFilteredX() const { return filteredX; }

protected:
  NCDataMatrix<float> GetRawXResiduals(int a) const override;
  NCDataMatrix<float> GetRawYPredictions(int a) const override;

  void Init(const OPLSCrossvalidationData& cvData);
  void CalculateTAndYPred(NCProgress& progress);

private:
  std::vector<NCDataMatrix<float>> predictiveScoreSets;
  NCDataMatrix<float> orthogonalScores;
  NCDataMatrix<float> filteredX;
  const NCOPLSModel* oplsModel;
};
