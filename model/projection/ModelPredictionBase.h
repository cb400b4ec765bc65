#pragma once
// What models and the predictions made with them share: the observations,
// the components, the X terms and scores, and the Y side where there is one.
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"

class BatchAligner;
class ColumnTerms;
class ModelProject;

class ModelPredictionBase {
public:
  ModelPredictionBase() = default;
  ModelPredictionBase(const ModelPredictionBase&) = default;
  ModelPredictionBase& operator=(const ModelPredictionBase&) = default;
  virtual ~ModelPredictionBase() = default;

  virtual const NCIntegralVector<unsigned long, 0>* GetObsIDs() const = 0;
  virtual const ModelProject* GetProject() const = 0;
  virtual int SizeObservations() const = 0;
  virtual int GetComponents() const = 0;
  virtual int SizeXTerms() const = 0;
  virtual const ColumnTerms* GetXTerms() const = 0;
  virtual int GetModelNumber() const = 0;
  // One row per component, one column per observation.
  virtual NCDataMatrix<float> GetT() const = 0;
  virtual const ColumnTerms* GetYTerms() const { return nullptr; }
  virtual NCDataMatrix<float> GetYVariables(bool, bool) const { return NCDataMatrix<float>(); }
  // Batch models and their predictions: the common maturity grid, and the
  // maturity of every observation as the batch model treats it (one value
  // per observation); no grid and no values elsewhere.
  virtual const BatchAligner* GetBatchAligner() const { return nullptr; }
  virtual NCDataVector<float> GetBatchYVarTreated() const { return NCDataVector<float>(); }
};
