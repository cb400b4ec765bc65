#pragma once
// The Y side of every regression model: what a model knows about its
// responses (X weights W, Y weights C, Y scores U, the Y terms, the
// cross-validated W and C sets, Q2 per Y variable) and the results that
// concern Y: coefficients and VIP (PredictiveCoefficients.cpp), the fit and
// cross-validation statistics of Y (PredictiveFitStatistics.cpp).
//
// It is a second base of the regression model classes beside
// ProjectionModel; the fitting model fills the members and this part reads
// them. Matrices of per-component results hold one row per component and
// may hold more rows than the owner has components in use: only rows 1..A
// count, A being the owner's GetComponents().
//
// Stored as the record "PMo" inside the record of the model class.
#include <map>
#include <memory>
#include <vector>

#include "model/cache/MatrixCache.h"
#include "model/projection/TriState.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/SharedMatrixVector.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/OvPointer.h"

class CString;
class ColumnTerms;
class ModelProject;
class PSData;
class PSPipe;
class ProjectionModel;

class PredictiveModel : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  using MatrixVector = NCSharedMatrixVector;

  // The units of regression coefficients.
  enum CoefficientType {
    Unscaled = 0,        // X and Y in the units of the data, uncentred
    Centered = 1,        // X unscaled but centred, Y unscaled
    CenteredScaled = 2,  // the model's own units
    MLR = 3              // X in the coded units of the base scaling, Y unscaled
  };

  PredictiveModel& operator=(const PredictiveModel&) = delete;

  virtual void Clear();

  // Per-variable results the fitting model supplies.
  virtual NCDataMatrix<float> GetCVPredictionErrorStdDev() const = 0;
  virtual float GetR2VY(int a, int y) const = 0;
  virtual float GetR2VYCum(int a, int y) const = 0;
  virtual NCDataVector<float> GetR2VYAdj(int a) const;
  virtual float GetR2Y(int a) const;
  virtual float GetR2YAdj(int a) const;
  // Residual sum of squares of the scaled Y block after a components.
  virtual float GetSSY(int a) const = 0;
  virtual NCDataVector<float> GetSSVarY(int a) const = 0;
  // The observed Y of the workset observations, in the model's units or
  // taken back through the pipe.
  virtual NCDataMatrix<float> GetYVariables(bool unscaled, bool untransformed) const;
  // While one lives, GetYVariables(true, true) gives the responses it got
  // first instead of taking them from the dataset again at every call: the
  // record of a fit asks for them once for every component.
  class UnscaledYHold {
  public:
    explicit UnscaledYHold(const PredictiveModel* model);
    ~UnscaledYHold();
    UnscaledYHold(const UnscaledYHold&) = delete;
    UnscaledYHold& operator=(const UnscaledYHold&) = delete;

  private:
    const PredictiveModel* held;
  };
  virtual NCDataMatrix<float> GetYResiduals(int a, bool unscaled, bool untransformed,
                                            TriState::State standardized) const = 0;
  // For every number of components c from first to last: the sum of squares
  // around the column means of GetYResiduals(c, true, true, TriState::No)
  // and how many of its cells are present, with the bits those residuals
  // give; here from the residuals themselves.
  struct YResidualSquares {
    double ss = 0.0;
    long present = 0;
  };
  // Components first .. last.
  virtual std::vector<YResidualSquares> GetUnscaledYResidualSquares(int first, int last) const;
  // What GetUnscaledYResidualSquares gives for the residuals y - p, formed
  // as y - p forms them, without a matrix of them.
  static YResidualSquares ResidualSquaresOf(const NCDataMatrix<float>& y, const NCDataMatrix<float>& p);
  // The same for predictions held as their rows' cells one row after the
  // other (row i's cells from p[(i - 1) * columns]).
  static YResidualSquares ResidualSquaresOf(const NCDataMatrix<float>& y, const float* p, int rows, int columns);
  // a = -1: the components in use.
  virtual NCDataMatrix<float> GetYPred(int a, TriState::State unscaled, TriState::State untransformed) const = 0;
  virtual NCDataMatrix<float> GetRawYResiduals(int a) const = 0;
  // K x M in the model's scaled, centred units.
  virtual NCDataMatrix<float> GetRawCoefficients(int a) const = 0;
  virtual NCDataMatrix<float> GetRawCVCoefficients(int round, int a) const = 0;
  // Observations by Y terms, scaled units; -99 where an observation was
  // not predicted.
  virtual NCDataMatrix<float> GetRawCVPredictionErrors(int a) const = 0;
  virtual int GetDModYDFDueToComp(int a) const = 0;

  // The owner and its use count: a holder of the Y side keeps the whole
  // model alive.
  const ProjectionModel* GetProjectionModel() const { return owner; }
  ProjectionModel* GetProjectionModel() { return owner; }
  void IncrementUseCount() const;
  void DecrementUseCount() const;

  // Members.
  const ColumnTerms* GetYTerms() const { return yTerms.get(); }
  int SizeYTerms() const;
  bool IsYCentered() const { return yCentered; }
  int SizeNonMissingY() const { return nonMissingY; }
  NCDataMatrix<float> GetQ2VY() const;
  NCDataMatrix<float> GetQ2VYCum() const;
  int GetComponents() const;

  // Matrices of the fitted model, rows 1..A.
  NCDataMatrix<float> GetW(TriState::State reconstruct) const;
  NCDataMatrix<float> GetC() const;
  NCDataMatrix<float> GetU() const;
  NCDataMatrix<float> GetWStar(TriState::State reconstruct) const;
  NCDataMatrix<float> GetWCorr() const;
  NCDataMatrix<float> GetWStarCorr() const;
  NCDataMatrix<float> GetCCorr() const;
  float GetUStandardDeviation(int a, float* df) const;

  // Cross-validation sets, one row per round.
  const NCDataMatrix<float>* GetCCVSet(int a) const;
  NCDataVector<float> GetCCVStdDev(int a) const;
  NCDataMatrix<float> GetWCVSet(int a, TriState::State reconstruct) const;
  NCDataVector<float> GetWCVStdDev(int a, TriState::State reconstruct) const;
  NCDataMatrix<float> GetWStarCVSet(int a, TriState::State reconstruct) const;
  // The Y sums of squares of the cross-validation rounds, row k+1 after k
  // components, one column per round; null without cross-validation.
  const NCDataMatrix<float>* GetCVSSY() const { return cvSSY.get(); }
  NCDataVector<float> GetWStarCVStdDev(int a, TriState::State reconstruct) const;
  NCDataMatrix<float> GetTcvExcluded() const;

  // Y data.
  NCDataVector<float> GetYScalingWeights() const;
  NCDataVector<float> GetYOffsets() const;
  bool IsPLSDA() const;

  // Coefficients and VIP (PredictiveCoefficients.cpp). Coefficient
  // matrices hold the constant in row 1, then one row per X term.
  NCDataMatrix<float> GetRegressionCoefficients(int a, CoefficientType type, TriState::State reconstruct,
                                                TriState::State resolveHierarchical) const;
  NCDataMatrix<float> GetRegressionCoefficientsRotated(int a, CoefficientType type,
                                                       TriState::State reconstruct) const;
  NCDataMatrix<float> GetRegressionCoefficientCVSet(int a, int y, TriState::State reconstruct) const;
  NCDataVector<float> GetRegressionCoefficientCVStdDev(int a, int y, TriState::State reconstruct) const;
  NCDataVector<float> GetVIP(int a, TriState::State reconstruct) const;
  NCDataMatrix<float> GetVIPCVSet(int a, TriState::State reconstruct) const;
  NCDataVector<float> GetVIPCVSetStdDev(int a, TriState::State reconstruct) const;
  // Whether hierarchical resolution applies to this model.
  bool ResolveHierarchicalCoefficients(TriState::State resolve) const;
  // Rewrites the rows of terms that are scores of base models (hierarchical
  // models) into rows of the base models' X terms, through the base
  // models' W* (P for a model without a Y side), pass after pass until no
  // score term is left; the model's own terms first, then the terms
  // reached through base models, grouped by the models that reach them.
  static void ResolveHierarchicalCoefficients(NCDataMatrix<float>& coefficients, ColumnTerms& terms,
                                              const ModelProject* project);
  // The terms of the resolved coefficients of the components in use.
  const ColumnTerms* GetResolvedHierarchicalCoeffColumnTerms() const;

  // Y fit and cross-validation statistics (PredictiveFitStatistics.cpp).
  float GetR2YCum(int a) const;
  float GetYResidualVariance(int a, float* df = nullptr) const;
  float GetR2YAdjCum(int a) const;
  NCDataVector<float> GetS2VarY(int a) const;
  NCDataVector<float> GetR2VYAdjCum(int a) const;
  // a = -1: the components in use.
  NCDataVector<float> GetRMSEE(int a) const;
  NCDataMatrix<float> GetCVPredictionErrors(int a, TriState::State unscaled, TriState::State untransformed) const;
  NCDataVector<float> GetRMSEcv(int a) const;
  NCDataVector<float> GetORisk(int a) const;
  NCDataVector<float> GetORisk(int a, int y) const;
  NCDataVector<float> GetDModY(int a, TriState::State normalized) const;
  NCDataVector<float> GetPModY(int a) const;
  NCDataMatrix<float> GetOLevY() const;
  NCDataVector<float> GetSerrL(int a, int y, TriState::State unscaled, TriState::State untransformed) const;
  NCDataVector<float> GetSerrU(int a, int y, TriState::State unscaled, TriState::State untransformed) const;

  // B = B (B'B)^-1 in place; all -99 and one message to the user when B'B
  // cannot be inverted within a condition ratio of 300.
  static void RotateCoefficients(NCDataMatrix<float>& coefficients);

  // Stream protocol of the "PMo" part.
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;

protected:
  // Only a regression model creates its Y side, passing itself.
  PredictiveModel(ModelProject* project, ProjectionModel& owner);
  // Copies every member but the caches' entries stay shared read-only.
  PredictiveModel(const PredictiveModel& other, ProjectionModel& owner);
  ~PredictiveModel() override;

  // The Y terms, centring, two-column copy and present-value count of the
  // workset's Y block.
  void LoadData(const PSData& data);

  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);

  // W* of the weights and loadings of a model, one row per component: the
  // weights that give the scores from the scaled X block. The PLS
  // recursion here; a model whose rows are not in the order they were
  // fitted in computes it otherwise.
  virtual NCDataMatrix<float> ComputeWStar(const NCDataMatrix<float>& W, const NCDataMatrix<float>& P) const;

  // Language string id, whose one "%i" takes number.
  static CString LanguageTextWithNumber(unsigned int id, int number);
  // Rows 1..count: row `round` of elements 0..count-1 of sets.
  static NCDataMatrix<float> GetCVMatrixPerCVGroup(int round, int count, const MatrixVector* sets);
  // The scaled X and Y blocks of the model's workset data; NCError 10049
  // when the project has none.
  static void GetWSData(NCDataMatrix<float>& X, NCDataMatrix<float>& Y, const ModelProject* project,
                        int modelNumber);
  NCDataMatrix<float> GetDSVariables() const;
  const NCIntegralVector<int, -99>& GetNonMissingInYCol() const;
  // Rows 1..A of a per-component matrix.
  NCDataMatrix<float> FirstRows(const NCDataMatrix<float>& m) const;
  // Jack-knife spread of the columns of a set of R rounds.
  NCDataVector<float> JackKnifeStdDev(const NCDataMatrix<float>& set) const;
  int GetModelNumber() const;
  const ModelProject* GetOwnerProject() const;
  // The cross-validation parameters exist (rounds and the option).
  bool HasCVParameters() const;

  bool streamStarted = false;
  NCDataMatrix<float> xWeights;
  NCDataMatrix<float> yWeights;
  NCDataMatrix<float> yScores;
  std::unique_ptr<ColumnTerms> yTerms;
  ProjectionModel* owner;
  mutable MatrixCache cache;
  std::unique_ptr<MatrixVector> cCVSets;
  std::unique_ptr<NCDataMatrix<float>> cvSSY;
  std::unique_ptr<MatrixVector> wCVSets;
  bool yCentered = false;
  std::unique_ptr<NCDataMatrix<float>> q2VY;
  std::unique_ptr<NCDataMatrix<float>> q2VYCum;
  int nonMissingY = 0;
  NCDataMatrix<float> yData2;
  mutable NCIntegralVector<int, -99> nonMissingInYCol;
  mutable std::unique_ptr<ColumnTerms> resolvedHierarchicalTerms;
  mutable std::map<int, NCDataMatrix<float>> resolvedHierarchicalCoeffs;
  // UnscaledYHold's.
  mutable int unscaledYHolds = 0;
  mutable std::unique_ptr<NCDataMatrix<float>> heldUnscaledY;

private:
  // Coefficients (PredictiveCoefficients.cpp).
  void UnscaleCoefficients(NCDataMatrix<float>& coefficients, CoefficientType type,
                           TriState::State reconstruct) const;
  NCDataVector<float> CalculateSerr(int a, int y, TriState::State unscaled, TriState::State untransformed,
                                    bool upper) const;
  // Resolved raw coefficients, computed once per number of components.
  NCDataMatrix<float> GetResolvedHierarchicalCoeff(int a) const;
  static void WriteSets(std::ostream& s, const MatrixVector* sets);
  static MatrixVector* ReadSets(std::istream& s);
};
