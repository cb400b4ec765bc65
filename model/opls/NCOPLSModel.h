#pragma once
// The orthogonal PLS model: X split into a predictive block of P components
// that are correlated with Y and orthogonal components that are not. The
// first fitting step extracts the whole predictive block; every further
// step removes one orthogonal component and refits the predictive block on
// what is left. The predictive matrices of every orthogonal count are kept,
// so the generic matrices of the PLS base (scores, weights, loadings) for
// any number of components are assembled by copying rows: first the
// predictive rows as they stand after oc orthogonal components, then the oc
// orthogonal rows. Stored as the record "OPLS" around the "PLS" record.
#include <map>
#include <memory>
#include <vector>

#include "model/pls/NCPLSModel.h"
#include "numeric/projection/OPLSCrossvalidationData.h"

class NCOPLS;
class OPLSCrossValidation;

class NCOPLSModel : public NCPLSModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  using MatrixSeries = std::vector<NCDataMatrix<float>>;

  NCOPLSModel(int modelNumber, ModelProject* project, const NCModelOptions* options);
  ~NCOPLSModel() override;
  NCOPLSModel(const NCOPLSModel&) = delete;
  NCOPLSModel& operator=(const NCOPLSModel&) = delete;

  using ProjectionModel::GetSignificance;

  void Clear() override;
  NCPredictions* Predict(PSData* data, const char* title) const override;
  // The first call on an empty model fits the whole predictive block;
  // every later call adds (or re-activates) one orthogonal component.
  bool NextComponent(NCProgress* progress, bool quiet, bool skipQuestion) override;
  // Never shows part of the predictive block.
  void SetNumberOfComponents(int n) override;
  // The number of components a request for n sets on a model with P
  // predictive components and A in use.
  static int PredictiveBlockRequest(int n, int P, int A);

  // The split of the components in use, and of any count n.
  int SizePredictiveComponents() const;
  int SizeOrthogonalComponents() const;
  int SizePredictiveComponentsCalculated() const;
  int SizeOrthogonalComponentsCalculated() const { return wo.SizeRows(); }
  // {orthogonal count, predictive count} of n components.
  void SizeCompTypes(int n, int& orthogonal, int& predictive) const;

  const MatrixSeries& GetWMatrices() const { return wMatrices; }
  const MatrixSeries& GetPMatrices() const { return pMatrices; }
  const MatrixSeries& GetCMatrices() const { return cMatrices; }
  const NCDataMatrix<float>& GetWo() const { return wo; }
  const NCDataMatrix<float>& GetPo() const { return po; }
  const NCDataMatrix<float>& GetCo() const { return co; }
  const NCDataMatrix<float>& GetOrthogonalScores() const { return orthogonalScores; }
  const NCDataVector<float>& GetSSYPV() const { return ssYPredictivePart; }
  const NCDataVector<float>& GetSSXPredictiveOnly() const { return ssXPredictiveOnly; }
  const NCDataVector<float>& GetSSYPredictiveOnly() const { return ssYPredictiveOnly; }
  const OPLSCrossvalidationData& GetCVData() const { return cvData; }
  int GetNumberOfPredictiveComponents() const { return predictiveComponents; }

  // The residual sum of squares of the workset Y after n components; -99
  // above the components calculated.
  float GetSSYAfterComp(int n) const;
  // The rows of the n-component model: predictive rows of list element oc
  // followed by the first oc rows of the orthogonal matrix.
  NCDataMatrix<float> GetModelMatrix(int n, const MatrixSeries& list, const NCDataMatrix<float>& orthogonal) const;
  // The significance of one component by the OPLS rules.
  SignificanceE::Significance EvaluateSignificance(int component) const;

  NCDataMatrix<float> GetYPred(int a, TriState::State unscaled, TriState::State untransformed) const override;

  // The distances of every observation to the model of a components, for
  // any a up to the components calculated: the predictive rows fitted
  // after a - P orthogonal components and those orthogonal components.
  // Normalised by that model's own residual spread, and weighted by its
  // own modelling power, so that a row never mixes two models.
  NCDataVector<float> GetDModX(int a, TriState::State weighted, TriState::State normalized) const override;
  NCDataVector<float> GetPModX(int a) const override;
  float GetDModXResidualVariance(int a) const override;
  NCDataMatrix<float> GetRawYResiduals(int a) const override;
  NCDataMatrix<float> GetRawCoefficients(int a) const override;
  NCDataMatrix<float> GetRawCVPredictionErrors(int a) const override;
  // The permutation test refits plain PLS models, whose R2 and Q2 do not
  // describe an OPLS model: refused.
  bool ValidateModel(NCDataMatrix<float>& correlations, NCDataMatrix<float>& r2, NCDataMatrix<float>& q2,
                     NCDataVector<float>& r2Intercepts, NCDataVector<float>& q2Intercepts, int permutations,
                     const NCIntegralVector<unsigned long, 0>* yVariables, bool recompute) const override;

protected:
  SignificanceE::Significance GetSignificance() const override;
  NCDataMatrix<float> GetRawXResiduals(int a) const override;
  void PrivateSetNumberOfComponents(int a, bool suppressSave) override;
  void ModelObjectZeroComponentInit(const NCDataMatrix<float>& X, const NCDataMatrix<float>& Y) override;
  // W (P'W)^-1: the predictive rows come first but were fitted last, on X
  // with the orthogonal parts removed, so the PLS recursion over the rows
  // in their order would not give the weights of the scores.
  NCDataMatrix<float> ComputeWStar(const NCDataMatrix<float>& W, const NCDataMatrix<float>& P) const override;

  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  bool StoredSizesAgree() const override;
  void GetOPLSObject();
  int AlgorithmPredictiveCount() const;
  void RecreateOPLSObject();
  bool PrivateNextComponent(NCProgress* progress, bool quiet);
  void AddComponent(const OPLSCrossValidation* cv);
  void SetComponent(int n);
  void LoadWorksetBlocks() const;
  void SetCVSets(int oc, int pc);
  // X minus the outer products of the n-component scores and loadings.
  NCDataMatrix<float> Deflated(const NCDataMatrix<float>& block, int n, bool yBlock) const;
  // Sums of squares after 0..n components of block with the rows of T and
  // the loadings L; element 1 and row 1 are left as they are.
  static void CalcSS(const NCDataMatrix<float>& block, const NCDataMatrix<float>& T, const NCDataMatrix<float>& L,
                     int n, NCDataVector<float>& ss, NCDataMatrix<float>& ssVar);
  bool ReadDirectory(std::istream& s);
  // The X residuals of the a-component model (the workset X for 0).
  NCDataMatrix<float> ResidualsOfModelAt(int a) const;
  // Residual variance of a-component residuals E, the squares weighted by
  // the modelling power when mpow is given; -99 when it cannot be formed.
  float ResidualVarianceOf(const NCDataMatrix<float>& E, int a, const NCDataVector<float>* mpow) const;
  // Modelling power of the variables in the a-component residuals E.
  NCDataVector<float> ModelingPowerOf(const NCDataMatrix<float>& E, int a) const;

  MatrixSeries wMatrices, pMatrices, cMatrices;
  MatrixSeries predictiveScoreSets, predictiveYScoreSets;
  std::vector<MatrixSeries> cvScoreSets;
  MatrixSeries cvOrthogonalScoreSets;
  NCDataMatrix<float> wo, po, co;
  NCDataMatrix<float> orthogonalScores, orthogonalYScores;
  mutable NCDataMatrix<float> worksetX, worksetY;
  MatrixSeries cvYResiduals;
  OPLSCrossvalidationData cvData;
  NCDataVector<float> ssYPredictivePart;
  NCDataVector<float> ssXPredictiveOnly;
  NCDataVector<float> ssYPredictiveOnly;
  int predictiveComponents = 0;
  mutable std::map<int, float> ssYAfterComp;
  std::unique_ptr<NCOPLS> opls;
  bool oplsStreamStarted = false;
  bool ownPartRead = true;
};
