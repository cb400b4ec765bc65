#pragma once
// The partial least squares model of a workset: the Y block regressed on
// the X block through components extracted one at a time by the PLS kernel,
// each optionally cross-validated. It joins the component-wise machinery of
// OnionModel with the Y side that PredictiveModel keeps, and adds the sums
// of squares of Y per component, the PLS significance rules, fitted Y and
// residuals, the cross-validated prediction errors and the impulse
// responses of lagged variables. Stored as the record "PLS".
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/predictive/PredictiveModel.h"
#include "model/projection/OnionModel.h"

class ColumnTerm;
class NCPLS;

class NCPLSModel : public OnionModel, public PredictiveModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // deferSave: temporary models that are never written to the project.
  NCPLSModel(int modelNumber, ModelProject* project, const NCModelOptions* options, bool deferSave = false);
  // The copy has its own kernel (rebuilt on demand) and stores.
  NCPLSModel(const NCPLSModel& other);
  ~NCPLSModel() override;

  using ProjectionModel::DecrementUseCount;
  using ProjectionModel::IncrementUseCount;
  using ProjectionModel::GetSignificance;

  void Clear() override;
  // Both the model's derived matrices and those of its Y side (W*,
  // correlations, the pipe's Y weights) go.
  void ClearCache() override;
  const PredictiveModel* GetPredictiveModel() const override { return this; }
  PredictiveModel* GetPredictiveModel() override { return this; }
  NCPredictions* Predict(PSData* data, const char* title) const override;
  int SizeYTerms() const override { return PredictiveModel::SizeYTerms(); }
  bool NextComponent(NCProgress* progress, bool quiet, bool skipQuestion) override;
  void SetNumberOfComponents(int a) override;

  // ModelPredictionBase.
  int GetComponents() const override { return ProjectionModel::GetComponents(); }
  const ColumnTerms* GetYTerms() const override { return PredictiveModel::GetYTerms(); }
  NCDataMatrix<float> GetYVariables(bool unscaled, bool untransformed) const override {
    return PredictiveModel::GetYVariables(unscaled, untransformed);
  }

  // PredictiveModel.
  NCDataMatrix<float> GetCVPredictionErrorStdDev() const override;
  float GetR2VY(int a, int m) const override;
  float GetR2VYCum(int a, int m) const override;
  float GetSSY(int a) const override;
  NCDataVector<float> GetSSVarY(int a) const override;
  NCDataMatrix<float> GetYResiduals(int a, bool unscaled, bool untransformed,
                                    TriState::State standardized) const override;
  // The responses taken once and each prediction formed from the one
  // before, as CalcPred forms it from nothing, without a matrix of the
  // residuals (a model of this class only: another's predictions differ).
  std::vector<YResidualSquares> GetUnscaledYResidualSquares(int first, int last) const override;
  NCDataMatrix<float> GetYPred(int a, TriState::State unscaled, TriState::State untransformed) const override;
  NCDataMatrix<float> GetRawYResiduals(int a) const override;
  NCDataMatrix<float> GetRawCoefficients(int a) const override;
  NCDataMatrix<float> GetRawCVCoefficients(int round, int a) const override;
  NCDataMatrix<float> GetRawCVPredictionErrors(int a) const override;
  int GetDModYDFDueToComp(int a) const override { return a; }

  // The accumulated trapezoidal area of the centred and scaled coefficients
  // (the model's own units, as the coefficients of its lag plots) of a
  // lagged input over its lags, from fromLag up to each lag until toLag.
  NCDataVector<float> GetImpulseResponse(int a, const ColumnTerm& term, int y, int fromLag, int toLag) const;

  // The smallest number of Y variables whose Q2 must pass the limit for a
  // component to count as significant by the second PLS rule.
  static int SignificantYVariablesBound(int M);

  // The response permutation test (PLSModelValidation.cpp): the Y rows are
  // shuffled permutations times, a model of as many components is fitted to
  // each, and its R2 and Q2 are set against the correlation of the shuffled
  // with the original Y. The three matrices hold one row per Y term and one
  // column per permutation plus the first for the model itself; they are
  // kept with the model and reused until the components change, the count
  // differs or recompute is set. With a list of Y mother variables the
  // rows of the terms of those variables are copied out, without one every
  // row. The intercepts are those of the lines through the model's own point
  // (-99 when the correlations have no spread). False after a break or an
  // error (reported), and the kept matrices are gone.
  virtual bool ValidateModel(NCDataMatrix<float>& correlations, NCDataMatrix<float>& r2, NCDataMatrix<float>& q2,
                             NCDataVector<float>& r2Intercepts, NCDataVector<float>& q2Intercepts, int permutations,
                             const NCIntegralVector<unsigned long, 0>* yVariables, bool recompute) const;
  // Later permutation tests of this model draw their shuffles from this
  // seed; without it every test draws a fresh one.
  void SetPermutationSeed(std::uint32_t seed) {
    permutationSeed = seed;
    permutationSeeded = true;
  }
  // The kept permutation correlations; null when there are none.
  const NCDataMatrix<float>* GetPermutationCorrelations() const { return permutationCorrelations.get(); }

  // Test and tool access to what the fit left.
  const NCPLS* GetKernel() const { return kernel.get(); }

  // Whether the user declined the last question about the batch-level
  // projects built from the model, so that its count stayed as it was: a
  // caller then has nothing more to tell.
  bool WasComponentChangeDeclined() const { return componentChangeDeclined; }
  // Asks the question about the batch-level projects now, before a caller
  // does other work for the change (deleting models built on this one), so
  // that a no comes before anything is lost; a yes stands for the change's
  // own question until EndAgreedComponentChange.
  bool AgreeToComponentChange(const char* caption);
  void EndAgreedComponentChange() { componentChangeAgreed = false; }

protected:
  SignificanceE::Significance GetSignificance() const override;
  void LoadData(const PSData& data) override;
  NCDataMatrix<float> GetRawXResiduals(int a) const override;
  void PrivateSetNumberOfComponents(int a, bool suppressSave) override;
  virtual void ModelObjectZeroComponentInit(const NCDataMatrix<float>& X, const NCDataMatrix<float>& Y);
  const NCDataMatrix<float>::Squares* FitterResidualSquares(const NCDataMatrix<float>& E) const override;
  // Y-hat of a components from T and C, run back through the pipe unless it
  // is to stay scaled and untransformed.
  void CalcPred(const NCDataMatrix<float>& T, const NCDataMatrix<float>& C, NCDataMatrix<float>& out, int a,
                bool scaled, bool backTransform) const;
  // Makes sure the kernel exists, continuing after the computed components.
  void GetPLSObject();

  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

  using MatrixList = NCSharedMatrixVector;

  std::unique_ptr<NCPLS> kernel;
  // Element a+1: the Y sum of squares left after a components.
  NCDataVector<float> ySS;
  // Row a+1: the same per Y column.
  NCDataMatrix<float> ySSVar;
  // Element a-1: the cross-validated prediction errors after a components.
  mutable std::unique_ptr<MatrixList> cvPredictionErrors;
  // Computed on request by the const ValidateModel, hence mutable.
  mutable std::unique_ptr<NCDataMatrix<float>> permutationCorrelations;
  mutable std::unique_ptr<NCDataMatrix<float>> permutationR2;
  mutable std::unique_ptr<NCDataMatrix<float>> permutationQ2;

private:
  // The question about connected batch-level projects; false when the user
  // does not want to go on.
  bool MayChangeComponents(const char* caption) const;
  void DeletePermutationMatrices() const;
  bool ComputePermutationMatrices(int permutations, NCProgress& progress) const;
  // Adds component componentsCalculated + 1 from the kernel; false when
  // the kernel failed (reported).
  bool ComputeNewComponent(NCProgress* progress, bool quiet);
  bool ReadStreamDirectory(std::istream& s, int version);
  bool ReadPlainLayout(std::istream& s, int version);
  virtual bool StoredSizesAgree() const;
  NCDataMatrix<float> CalcCVPredictionErrorsFor(int A) const;

  // The responses of an announced fit, read beside its first deflation and
  // held for the record the project makes of the fit after the save.
  void FitStarts(bool announced) override;
  void FitEnds() override;
  void ReadResponsesAhead() const;
  void WriteBeforeAnnouncement(const std::function<void()>& write) override;
  // CalcPred's prediction of a number of components taken back through the
  // pipe's Y side, its cells row after row, or why it could not be.
  struct TakenBackPrediction;
  // The predictions of components first..last (-1: those in use) on the
  // thread team, while onCaller (which must not throw) runs on this thread.
  std::vector<TakenBackPrediction> FormPredictionsBeside(int first, int last,
                                                         const std::function<void()>& onCaller) const;
  // Those of 0..components formed while the model was written, for the
  // record that follows.
  struct PreparedPredictions;

  bool plsStreamStarted = false;
  std::uint32_t permutationSeed = 0;
  bool permutationSeeded = false;
  std::unique_ptr<PredictiveModel::UnscaledYHold> fitResponsesHold;
  bool responsesBesideNextDeflation = false;
  mutable std::unique_ptr<PreparedPredictions> preparedPredictions;
  mutable bool componentChangeDeclined = false;
  bool componentChangeAgreed = false;
};
