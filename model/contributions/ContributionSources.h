#pragma once
// What the contribution calculations read from a model or a prediction set.
// The series-accessor layer implements these once for models and once for
// predictions; a prediction source answers the observation-side questions
// from the prediction set and the model-side ones from the model that made
// the predictions. Matrices of observations have one row per observation;
// score and loading matrices one row per component.
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"

class NCObservations;

namespace Contributions::Detail {

class DataSource {
public:
  // Kept by the source after the first request.
  virtual const NCDataVector<float>& GetXVarAverage() = 0;
  virtual const NCDataMatrix<float>& GetPreprocessedX() = 0;
  virtual int SizeXTerms() = 0;
  virtual NCDataMatrix<float> GetP() = 0;
  virtual NCDataMatrix<float> GetT() = 0;
  virtual float GetR2VXCum(int a, int i) = 0;
  virtual int SizeObservations() = 0;
  virtual int SizeModelObservations() = 0;
  virtual NCDataVector<float> GetModelSSVarX(int a) = 0;
  virtual NCDataMatrix<float> GetXResiduals(int a) = 0;
  virtual NCDataMatrix<float> GetModelXResiduals(int a) = 0;
  virtual const NCObservations* GetObservations() = 0;
  virtual const NCIntegralVector<unsigned long, 0>* GetObsIDs() = 0;
  virtual const NCIntegralVector<unsigned long, 0>* GetModelObsIDs() = 0;
  virtual void GetModelTVariance(NCDataVector<float>& variance) = 0;
  virtual NCDataVector<float> GetModelTMean() = 0;
  virtual int GetComponents() = 0;

protected:
  ~DataSource() = default;
};

class PredictiveSource {
public:
  virtual NCDataMatrix<float> GetYResiduals(int a) = 0;
  virtual NCDataMatrix<float> GetWStar() = 0;
  // X terms by Y terms, centred and scaled.
  virtual NCDataMatrix<float> GetCoefficients(int a) = 0;
  virtual NCDataVector<float> GetVIP(int a) = 0;
  virtual NCDataVector<float> GetModelSSVarY(int a) = 0;
  virtual int SizeYTerms() = 0;
  virtual float GetR2VYCum(int a, int j) = 0;

protected:
  ~PredictiveSource() = default;
};

class BatchSource {
public:
  virtual NCDataVector<float> GetBatchYVarTreated() = 0;
  virtual NCDataVector<float> GetModelBatchYVarTreated() = 0;

protected:
  ~BatchSource() = default;
};

}  // namespace Contributions::Detail
