#pragma once
// What a fitted model makes of new observations: the predicted scores and,
// from them, the X residuals, the data in the model's terms, the predicted
// X, Hotelling's T2, the distance to the model (DModX, also with the
// distance outside the score range) and its probability (PModX). Every
// statistic is computed as for the model's own observations. The model's
// prediction class computes the scores and residuals when it is made and
// supplies GetRawXResiduals. Shared by use count; one use of the model is
// held for the life of the predictions.
#include <map>
#include <memory>
#include <vector>

#include "model/cache/MatrixCache.h"
#include "model/options/NCPredictionOptions.h"
#include "model/projection/ModelPredictionBase.h"
#include "model/projection/TriState.h"
#include "model/statistics/PredictionModelCalculations.h"
#include "numeric/containers/BoolVector.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"
#include "utilities/registry/ConstructDestructMessage.h"

class ColumnTerms;
class ModelProject;
class PSData;
class ProjectionModel;

class NCPredictions : public ConstructDestructMessage,
                      public PredictionModelCalculations,
                      public ModelPredictionBase {
public:
  ~NCPredictions() override;

  static ClassID* GetClassID();
  ClassID* IsClass(int level) const override;

  // X rebuilt from the predicted scores and the model's loadings.
  virtual NCDataMatrix<float> GetXPred(int a, TriState::State unscale, TriState::State untransform) const;

protected:
  // X residuals after a components in the model's units, one row per
  // predicted observation.
  virtual NCDataMatrix<float> GetRawXResiduals(int a) const = 0;
  // DModX after a components from the raw residuals (weighted by mpow when
  // given), unnormalised. A prediction class that can rebuild its
  // residuals a block of rows at a time does so, never holding them whole.
  virtual NCDataVector<float> GetRawDModX(int a, const NCDataVector<float>* mpow) const;

public:
  // ModelPredictionBase.
  const NCIntegralVector<unsigned long, 0>* GetObsIDs() const override { return &obsIDs; }
  const ModelProject* GetProject() const override { return project; }
  int SizeObservations() const override { return obsIDs.Size(); }
  int GetComponents() const override { return components; }
  int SizeXTerms() const override;
  const ColumnTerms* GetXTerms() const override { return xTerms.get(); }
  int GetModelNumber() const override;
  NCDataMatrix<float> GetT() const override { return tPrim; }

  ModelProject* GetProject() { return project; }
  const ProjectionModel* GetModel() const { return projectionModel; }
  const ProjectionModel* GetContributionModel() const { return projectionModel; }
  int GetPhaseOnly() const { return phaseOnly; }
  void SetPhaseOnly(int phase) const { phaseOnly = phase; }
  NCPredictionOptions GetOptions() const { return options; }
  NCDataMatrix<float> GetTprim() const { return tPrim; }
  const NCDataMatrix<float>* GetXOffsets() const { return xOffsets.get(); }
  // The title given, or "Untitled".
  CString GetTitle() const;
  int SizeCVRounds() const { return cvRounds; }
  // Per predicted observation: it is one of the model's own observations.
  const BoolVector& GetInModel() const { return inModel; }
  void ClearCache() { cache.ClearCache(); }
  void CacheMatrix(const NCDataMatrix<float>* matrix, const MatrixID& id) const { cache.CacheMatrix(id, matrix); }
  const NCDataMatrix<float>* GetCachedMatrix(const MatrixID& id) const { return cache.GetCachedMatrix(id); }
  void IncrementUseCount() const { ++useCount; }
  // Deletes the predictions when the last holder lets go.
  void DecrementUseCount() const;
  int GetUseCount() const { return useCount; }

  // Forwarded to the model.
  NCDataMatrix<float> GetP(TriState::State reconstruct) const;
  float GetR2VXCum(int a, int k) const;
  NCDataVector<float> GetXVarAverage() const;
  int GetCVStdDevDF(int a) const;

  // Statistics of the predicted observations.
  NCDataVector<float> GetT2(int a) const;
  NCDataVector<float> GetT2Range(int a, int b) const;
  NCDataMatrix<float> GetXResiduals(int a, bool unscale, bool untransform, TriState::State standardize) const;
  NCDataMatrix<float> GetXVariables(bool unscale, bool untransform, TriState::State standardize) const;
  NCDataMatrix<float> GetCodedXMatrix() const;
  // Null for a component without cross-validation rounds.
  const NCDataMatrix<float>* GetTCVSet(int a) const;
  NCDataVector<float> GetTCVStdDev(int a) const;
  NCDataVector<float> GetDModX(int a, TriState::State weighted, TriState::State normalized) const;
  NCDataVector<float> GetDModXCombined(int a, TriState::State weighted, TriState::State normalized) const;
  NCDataVector<float> GetPModX(int a) const;
  NCDataVector<float> GetPModXCombined(int a) const;
  // Centring offsets per observation: the pipe's offsets of the X terms,
  // with the columns of terms taken from offsets.
  void SetOffsets(const NCDataMatrix<float>& offsets, const ColumnTerms* terms);

protected:
  NCPredictions(const ProjectionModel* model, int modelNumber, const PSData* data, ModelProject* project,
                const NCPredictionOptions* options, const char* title);
  NCPredictions(const NCPredictions& other);
  NCPredictions& operator=(const NCPredictions& other);

  NCDataVector<float> ProbabilityFromDistances(int a, const NCDataVector<float>& d) const;
  // Fills tCVSets the first time they are asked for, where a kind of
  // predictions left them for later (cvSetsPending).
  virtual void MakeCVSets() const {}

  int modelNumber;
  mutable int phaseOnly = 0;
  NCDataMatrix<float> tPrim;
  ModelProject* project;
  mutable int useCount = 1;
  int components = 0;
  NCIntegralVector<unsigned long, 0> obsIDs;
  std::unique_ptr<ColumnTerms> xTerms;
  NCPredictionOptions options;
  mutable std::map<int, NCDataVector<float>> dModXCache;
  mutable std::map<int, NCDataVector<float>> weightedDModXCache;
  // Per component the scores of every cross-validation round, one row per
  // round.
  mutable std::vector<NCDataMatrix<float>> tCVSets;
  mutable bool cvSetsPending = false;
  const ProjectionModel* projectionModel;
  BoolVector inModel;
  std::map<int, int> presentXCount;
  std::unique_ptr<CString> title;
  std::unique_ptr<NCDataMatrix<float>> xOffsets;
  int cvRounds = 0;
  mutable MatrixCache cache;
};
