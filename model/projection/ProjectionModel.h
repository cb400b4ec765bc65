#pragma once
// The base of every projection model (PCA, PLS, OPLS, O2PLS, batch models):
// what they share of the fitted model: the observations and X terms of the
// workset, sums of squares and cross-validation results per component, the
// scores T and loadings P, the model options, a cache of derived matrices,
// and the "PModel" part of the model's stream record. The statistics and the
// access to data in the units of the user's variables are members too
// (ProjectionModelStatistics.cpp, ProjectionModelAccess.cpp).
//
// Per-component vectors: element a belongs to component a; the sums of
// squares hold element a+1 after a components and element 1 before any.
// A model is shared by use count: the project hands it out with one use for
// the caller, which releases it with DecrementUseCount.
#include <list>
#include <memory>
#include <vector>

#include "model/cache/MatrixCache.h"
#include "model/options/NCModelOptions.h"
#include "model/projection/ModelPredictionBase.h"
#include "model/projection/ProjectionModelAccess.h"
#include "model/projection/TriState.h"
#include "model/statistics/PredictionModelCalculations.h"
#include "model/utilities/ParkedMatrices.h"
#include "model/utilities/RecordAtOffset.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/SharedMatrixVector.h"
#include "numeric/projection/SignificanceE.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/OvPointer.h"
#include "utilities/registry/ConstructDestructMessage.h"

class ColumnTerms;
class ModelProject;
class NCPredictions;
class NCProgress;
class NCVariables;
class PSData;
class PSPipe;
class PredictiveModel;
class InputStreamDirectory;

class ProjectionModel : public ConstructDestructMessage,
                        public PredictionModelCalculations,
                        public NCProjectBaseProjectionModelAccess,
                        public ModelPredictionBase,
                        public CVGroups_ProjectionModelAccess,
                        public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  using MatrixVector = NCSharedMatrixVector;

  // What streams older than version 3 kept in the base and a derived class
  // now keeps: the calculated components (-1 when unset) and the distances
  // to the model per component.
  struct OldMembers {
    int calculatedComponents = -1;
    NCDataMatrix<float> dmod;
  };

  ProjectionModel(int modelNumber, ModelProject* project, const NCModelOptions* options);
  ProjectionModel(const ProjectionModel& other);
  ProjectionModel& operator=(const ProjectionModel&) = delete;
  ~ProjectionModel() override;

  static ClassID* GetClassID();
  ClassID* IsClass(int level) const override;

  // Fitting: the derived model's kernel.
  virtual void AutoFit(NCProgress* progress) = 0;
  virtual void SetZeroComponentModel() = 0;
  // Back to the unfitted state; the options and explicit cross-validation
  // groups are kept.
  virtual void Clear();
  virtual void ClearCache();
  // The dataset variables of the X terms, then those of the Y terms.
  virtual NCIntegralVector<unsigned long, 0> GetAllVariables() const;
  virtual NCIntegralVector<int, -99> GetObservationCVGroupsVector() const;
  virtual const PredictiveModel* GetPredictiveModel() const { return nullptr; }
  virtual PredictiveModel* GetPredictiveModel() { return nullptr; }
  virtual NCDataVector<float> GetDModX(int a, TriState::State weighted, TriState::State normalized) const = 0;
  virtual NCDataVector<float> GetPModX(int a) const = 0;
  virtual float GetR2X(int a) const;
  virtual float GetR2XAdj(int a) const;
  virtual float GetR2VX(int a, int k) const;
  virtual NCDataVector<float> GetR2VXAdj(int a) const;

protected:
  // The significance of the component just fitted.
  virtual SignificanceE::Significance GetSignificance() const = 0;

public:
  virtual NCDataMatrix<float> GetXPred(int a, TriState::State unscale, TriState::State untransform,
                                       TriState::State reconstruct) const = 0;
  // X residuals after a components, one row per observation.
  virtual NCDataMatrix<float> GetXResiduals(int a, bool unscale, bool untransform, TriState::State standardize,
                                            TriState::State reconstruct) const;
  virtual NCDataMatrix<float> GetTCorr(const std::list<int>* components, const std::vector<bool>* selection) const;
  // Hotelling's T2 limit of a components at the tail probability alpha
  // (0.05 for the 95 % line): 1 - the options' probability level, not
  // the level itself.
  virtual float GetT2Crit(int a, float alpha) const;
  // The predictions of new observations; the caller owns them.
  virtual NCPredictions* Predict(PSData* data, const char* title) const = 0;
  // Takes the options, announces the changed record and stores the model.
  virtual void SetModelOptions(const NCModelOptions* options);
  virtual int SizeYTerms() const { return 0; }
  // Degrees of freedom the first a components use.
  virtual int GetDFDueToComp(int a) const { return a; }
  // The residual variance that scales the distances to the model of a
  // components (DModX and its limit): that of the model's own sums of
  // squares here; a model whose smaller counts are other models answers
  // with theirs.
  virtual float GetDModXResidualVariance(int a) const { return GetXResidualVariance(a); }

protected:
  // Takes the sizes, terms, observations and sums of squares of the
  // workset data; derived classes call it first.
  virtual void LoadData(const PSData& data);
  // X residuals after a components in the model's scaled, centred units.
  virtual NCDataMatrix<float> GetRawXResiduals(int a) const = 0;
  // The workset's X read back from the project less the first a
  // components of the scores and loadings; NCError when it cannot be read.
  NCDataMatrix<float> WorksetXLessComponents(int a) const;
  virtual void PostComponent(int a, const NCDataMatrix<float>& T, const NCDataMatrix<float>* pCV,
                             const NCDataMatrix<float>* tCV, float q2, float q2Cum, float q2Lim, int iterations);
  // The cross-validated loading and score sets of the newest component, as
  // PostComponent keeps them, the score set taken over from tCV (left
  // empty): where nothing else holds its storage it is parked as it is,
  // not copied first. For a caller that then passes none to PostComponent.
  void KeepCVSets(const NCDataMatrix<float>* pCV, NCDataMatrix<float>* tCV);
  virtual float CalculateEigenValue(int a) const;
  virtual void SetOldMembersToDerivedClass(OldMembers& old) = 0;

public:
  // ModelPredictionBase.
  const NCIntegralVector<unsigned long, 0>* GetObsIDs() const override { return &obsIDs; }
  const ModelProject* GetProject() const override { return project; }
  int SizeObservations() const override { return obsIDs.Size(); }
  int GetComponents() const override { return components; }
  int SizeXTerms() const override;
  const ColumnTerms* GetXTerms() const override { return xTerms.get(); }
  int GetModelNumber() const override { return modelNumber; }
  NCDataMatrix<float> GetT() const override;

  ModelProject* GetProject() { return project; }

  // Asks the project for the model's workset data and loads them; NCError
  // "Could not load the workset." when there are none.
  void LoadWSData();

  // Plain accessors.
  float GetSSX(int a) const { return ElementOr(ssX, a + 1); }
  NCDataVector<float> GetSSVarX(int a) const;
  float GetQ2(int a) const { return ElementOr(q2, a); }
  float GetQ2Cum(int a) const { return ElementOr(q2Cum, a); }
  float GetQ2Lim(int a) const { return ElementOr(q2Lim, a); }
  float GetEigenValue(int a) const { return ElementOr(eigenValues, a); }
  float GetTMax(int a) const { return ElementOr(tMax, a); }
  float GetTMin(int a) const { return ElementOr(tMin, a); }
  int GetIterations(int a) const;
  int GetSignificance(int a) const;
  const NCDataVector<float>* GetTMean() const { return &tMean; }
  const NCDataVector<float>* GetTSS() const { return &tSS; }
  const NCIntegralVector<int, -99>* GetClasses() const { return classes.get(); }
  bool IsXCentered() const { return xCentered; }
  int GetNonMissingXValues() const { return nonMissingX; }
  const NCModelOptions* GetModelOptions() const { return &options; }
  int GetHierarchicalBaseType() const { return hierarchicalBaseType; }
  bool IsReconstructable() const { return reconstructable; }
  int GetCVRounds() const;
  bool ReconstructWavelets(TriState::State state) const;
  void CacheMatrix(const NCDataMatrix<float>* matrix, const MatrixID& id) const { cache.CacheMatrix(id, matrix); }
  const NCDataMatrix<float>* GetCachedMatrix(const MatrixID& id) const { return cache.GetCachedMatrix(id); }
  void IncrementUseCount() const { ++useCount; }
  // Deletes the model when the last holder lets go.
  void DecrementUseCount() const;
  int GetUseCount() const { return useCount; }
  void ProjectDestroyed() { project = nullptr; }

  // Statistics.
  float GetR2XCum(int a) const;
  float GetR2VXCum(int a, int k) const;
  float GetXResidualVariance(int a, float* df = nullptr) const;
  float GetR2XAdjCum(int a) const;
  NCDataVector<float> GetS2VarX(int a) const;
  NCDataVector<float> GetR2VXAdjCum(int a) const;
  NCDataVector<float> GetModelingPower(int a) const;
  float GetMpowWeightedXResidualVariance(int a, const NCDataVector<float>* mpow = nullptr,
                                         const NCDataMatrix<float>* residuals = nullptr) const;
  float GetTStandardDeviation(int a, float* df = nullptr) const;
  void GetTVariance(NCDataVector<float>& variance, NCDataVector<float>* df, NCDataVector<float>* centre) const;
  NCDataVector<float> GetT2(int a) const;
  NCDataVector<float> GetT2Range(int a, int b) const;
  float GetDModModelDF(int d) const;
  float GetDModXCrit(int a, float level, TriState::State normalized) const;
  NCDataMatrix<float> GetOLevX() const;
  NCDataMatrix<float> GetPCorr() const;
  const NCDataMatrix<float>* GetTCVSet(int a) const;
  NCDataMatrix<float> GetPCVSet(int a, TriState::State reconstruct) const;
  NCDataVector<float> GetPCVStdDev(int a, TriState::State reconstruct) const;
  NCDataVector<float> GetTCVStdDev(int a) const;
  int GetCVStdDevDF(int a) const;
  int NumberOfQuantitativeVars(const NCVariables* variables) const;
  // The listed rows of T scaled so that their largest column sum of squares
  // matches that of pCorr.
  static NCDataMatrix<float> GetScoresCorr(const std::list<int>* components, const NCDataMatrix<float>& T,
                                           const NCDataMatrix<float>& pCorr);

  // Data in the units the caller asks for.
  NCDataMatrix<float> GetXVariables(bool unscale, bool untransform, TriState::State standardize,
                                    TriState::State reconstruct) const;
  // Wavelet-compressed results turned back into the original variables; a
  // copy for a model that is not compressed. kind is the reconstructor's
  // kind of vector (0 loadings, 5 data in the units of the variables).
  NCDataMatrix<float> ReconstructMatrix(NCDataMatrix<float> m, int kind, bool transposed, bool leadingVector) const;
  NCDataMatrix<float> GetP(TriState::State reconstruct) const;
  NCDataVector<float> GetXScalingWeights(TriState::State reconstruct) const;
  NCDataVector<float> GetXOffsets(TriState::State reconstruct) const;
  NCDataMatrix<float> GetXVarFrom_T(const NCDataMatrix<float>& scores, const NCIntegralVector<int, -99>& components,
                                    bool unscale, bool untransform) const;
  NCDataVector<float> GetXVarAverage() const;

  // Residual sums of squares of the columns of residuals into row `row` of
  // ssVar and element `row` of ss; a row below 1 appends one.
  static void UpdateSS(const NCDataMatrix<float>& residuals, NCDataMatrix<float>& ssVar, NCDataVector<float>& ss,
                       int row, const std::vector<double>* columnSS = nullptr);
  // Sums the squares of E by column (columnSS, index k for column k) and,
  // from the same read where E allows it, by row, which are then kept for
  // the distances of E computed next (summedResiduals).
  void SumSquaresKeepingRows(const NCDataMatrix<float>& E, std::vector<double>& columnSS);
  // The squares of E by row (and by column where formed) as the fitter's
  // deflation formed them while it made E, when E is the fitter's residual
  // matrix (sharing its storage); null otherwise.
  virtual const NCDataMatrix<float>::Squares* FitterResidualSquares(const NCDataMatrix<float>& E) const;
  // Moves the rows' sums of FitterResidualSquares(E) into rows where the
  // fitter needs them no more (a row's worth of doubles not held twice);
  // false where it keeps them, which are then copied.
  virtual bool TakeFitterResidualRowSquares(const NCDataMatrix<float>& E, std::vector<double>& rows);
  // Whether a and b hold the same storage row by row.
  static bool SameRowStorage(const NCDataMatrix<float>& a, const NCDataMatrix<float>& b);
  // The rows' sums kept by SumSquaresKeepingRows when they are E's (a copy
  // sharing its storage), else null.
  const std::vector<double>* SummedRowsOf(const NCDataMatrix<float>& E) const;
  void ForgetSummedRows();
  // The entries parked in parked (when given) are read back from there.
  static void WriteMatrixVector(std::ostream& s, const MatrixVector* vector, const ParkedMatrices* parked = nullptr);
  // Null when the stream failed or holds no matrices.
  static MatrixVector* ReadMatrixVector(std::istream& s);

protected:
  void SetHierarchicalBaseModel(NCDataSet* dataset, int type) override;
  void SetObservationCVGroups(const NCIntegralVector<int, -99>* groups, int rounds) override;

  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

  // Per-component statistics: the sums of squares after a components come
  // first, so that a = 0 is the data before any component.
  static float ElementOr(const NCDataVector<float>& v, int i) {
    return i >= 1 && i <= v.Size() ? v[i] : -99.0f;
  }
  // The standardising and reconstructing choices of the accessors.
  bool Standardize(TriState::State state) const;
  // Column means over the given rows (null: all of them).
  static NCDataVector<float> ColumnMeans(const NCDataMatrix<float>& m, const NCIntegralVector<int, -99>* rows);

  bool streamStarted = false;
  mutable int useCount = 1;
  int modelNumber;
  ModelProject* project;
  int components = 0;
  NCIntegralVector<unsigned long, 0> obsIDs;
  std::unique_ptr<ColumnTerms> xTerms;
  // xTerms' record as the model's stream holds it; forgotten wherever xTerms changes.
  KeptRecordAtOffset xTermsRecord;
  NCDataVector<float> ssX;
  NCDataMatrix<float> ssVarX;
  NCDataVector<float> q2, q2Cum, q2Lim, eigenValues, tMax, tMin, tMean, tSS;
  std::unique_ptr<MatrixVector> tCVSets, pCVSets;
  // The score sets PostComponent parked out of memory (an empty matrix
  // stands in tCVSets for each), where the kind of model parks them, and
  // the large ones of a model read from its stream, kept there unread: as
  // long as the table each, they are read only to be stored and by the
  // plots of the rounds' scores, which bring them back (GetTCVSet).
  mutable ParkedMatrices parkedTCVSets;
  bool parksCVScoreSets = false;
  NCIntegralVector<int, -99> iterations;
  std::unique_ptr<NCIntegralVector<int, -99>> classes;
  bool xCentered = false;
  bool reconstructable = false;
  int nonMissingX = 0;
  NCModelOptions options;
  NCIntegralVector<int, -99> significance;
  std::int8_t hierarchicalBaseType = 0;
  std::unique_ptr<NCIntegralVector<int, -99>> observationCVGroups;
  mutable MatrixCache cache;
  NCDataVector<float> eigenSS;
  NCDataMatrix<float> xLoadings;
  NCDataMatrix<float> xScores;
  // The residuals PostComponent summed by column (a copy sharing their
  // storage, which keeps them as they were) and each of their rows' sums of
  // squares from the same read, for the distances computed next; empty
  // when there are none.
  NCDataMatrix<float> summedResiduals;
  std::vector<double> summedResidualRowSS;

private:
  // One value per X term read from the model's pipe (weights or offsets),
  // cached under type and reconstructed when asked.
  typedef NCDataVector<float> (PSPipe::*PipeTermValues)(const ColumnTerms*, BlockE::Block) const;
  NCDataVector<float> GetXPipeValues(MatrixID::Type type, PipeTermValues values, TriState::State reconstruct) const;

  bool ReadStreamDirectory(std::istream& s, OldMembers& old);
  bool ReadFlatLayout(std::istream& s, OldMembers& old);
};
