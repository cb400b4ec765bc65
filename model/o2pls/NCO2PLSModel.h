/*
 * Combines a projection model of X with a predictive model of Y in one object, and adds counts for
 * the two orthogonal parts. Fit and the stream reader fill the matrices; the getters hand them out
 * or derive residuals, sums of squares and predictions from them. Functions with one component
 * argument serve the base interfaces, while those with three also say how many orthogonal
 * components are removed. Some members are mutable so that const getters can keep computed
 * results. Clear has to empty these along with the fitted matrices, or they would describe an
 * earlier fit.
 */
#pragma once
// The O2PLS model: X and Y each split into a joint (predictive) part, a
// part orthogonal to the other block (X-side and Y-side orthogonal
// components) and a residual. Unlike the component-wise models it is
// fitted in one go, with the numbers of components given or chosen by the
// cross-validation. Sums of squares of any combination (a predictive, b
// X-side, c Y-side components removed) are kept in caches stored with the
// model. Stored as the record "O2".
//
//   X = To Po' + T P' + Uo R' + E
//   Y = Uo Qo' + (Lambda' T)' Q + To S' + F
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/tuple/tuple.hpp>
#include <boost/tuple/tuple_comparison.hpp>

#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"

// Forward declarations are enough here, even for NCO2PLSYPred, which one function returns by
// value: a declaration may name an incomplete type. Code that calls that function needs the full
// definition.
class NCO2PLS;
class NCO2PLSYPred;
class O2PLSCVResults;

// Both bases bring functions of the same name. The using declarations and short forwarding
// overrides below settle which one a call on this class reaches. The order of the bases also fixes
// the order of construction, and the stream code keeps to the same order.
class NCO2PLSModel : public ProjectionModel, public PredictiveModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // (predictive, X-side orthogonal, Y-side orthogonal) components removed.
  using ComponentKey = boost::tuple<int, int, int>;

  NCO2PLSModel(int modelNumber, ModelProject* project, const NCModelOptions* options);
  ~NCO2PLSModel() override;
  // The sets from cross-validation have a single owner through unique_ptr, so a model is not
  // copied; its state travels through the stream record instead.
  NCO2PLSModel(const NCO2PLSModel&) = delete;
  NCO2PLSModel& operator=(const NCO2PLSModel&) = delete;

  using ProjectionModel::DecrementUseCount;
  using ProjectionModel::IncrementUseCount;
  using ProjectionModel::GetSignificance;
  using ProjectionModel::GetSSX;

  // A, Ax, Ay; -1 for all three lets the cross-validation choose them.
  void Fit(NCProgress* progress, int A, int Ax, int Ay);
  void AutoFit(NCProgress* progress) override;
  void SetZeroComponentModel() override;
  void Clear() override;
  // Lets code that holds the projection side reach the Y side of the same object without a cast.
  const PredictiveModel* GetPredictiveModel() const override { return this; }
  PredictiveModel* GetPredictiveModel() override { return this; }
  NCPredictions* Predict(PSData* data, const char* title) const override;
  int SizeYTerms() const override { return PredictiveModel::SizeYTerms(); }
  // The X-side orthogonal components are counted along with the predictive ones: with one of them,
  // a = 2 gives 3. For a = 0 the result is 0, so the orthogonal part does not count on its own.
  int GetDFDueToComp(int a) const override { return a == 0 ? 0 : a + xOrthogonal; }

  // The component count lives in the projection half. Fit raises it there, and the predictive half
  // reads it through this override.
  int GetComponents() const override { return ProjectionModel::GetComponents(); }
  const ColumnTerms* GetYTerms() const override { return PredictiveModel::GetYTerms(); }
  NCDataMatrix<float> GetYVariables(bool unscaled, bool untransformed) const override {
    return PredictiveModel::GetYVariables(unscaled, untransformed);
  }

  int GetXSideOrthogonalComponents() const { return xOrthogonal; }
  int GetYSideOrthogonalComponents() const { return yOrthogonal; }
  NCDataVector<float> GetXSideOrthoEigenValues() const { return xOrthoEigenValues; }
  NCDataVector<float> GetYSideOrthoEigenValues() const { return yOrthoEigenValues; }
  NCIntegralVector<int, -99> GetXSideCompSignificance() const { return xSideSignificance; }
  NCIntegralVector<int, -99> GetYSideCompSignificance() const { return ySideSignificance; }
  // The four functions returning references give access to the members themselves, whose content
  // changes with the next fit, read or Clear. Copy the matrix if it has to last longer; the
  // getters after them already return copies.
  const NCDataMatrix<float>& GetS() const { return S; }
  const NCDataMatrix<float>& GetQ() const { return Q; }
  const NCDataMatrix<float>& GetTo() const { return To; }
  const NCDataMatrix<float>& GetLambda() const { return Lambda; }
  NCDataMatrix<float> GetCo() const { return Co; }
  NCDataMatrix<float> GetQo() const { return Qo; }
  NCDataMatrix<float> GetUo() const { return Uo; }
  NCDataMatrix<float> GetR() const { return R; }
  NCDataMatrix<float> GetXLambda() const { return XLambda; }
  NCDataMatrix<float> GetPo(TriState::State reconstruct) const;
  NCDataMatrix<float> GetWo(TriState::State reconstruct) const;
  // Another name for the matrix GetCCorr returns; nothing is computed separately for Q.
  NCDataMatrix<float> GetQCorr() const { return GetCCorr(); }

  // Residuals and sums of squares after (a, b, c).
  NCDataMatrix<float> GetRawXResiduals(int a, int b, int c) const;
  NCDataMatrix<float> GetRawYResiduals(int a, int b, int c) const;
  float GetSSX(int a, int b, int c) const;
  float GetSSY(int a, int b, int c) const;
  NCDataVector<float> GetSSVarY(int a, int b, int c) const;
  NCDataVector<float> GetSSXPredictiveOnly() const;
  NCDataVector<float> GetSSYPredictiveOnly() const;
  NCDataVector<float> GetSSXXSideOrthogonalOnly() const;
  NCDataVector<float> GetSSYXSideOrthogonalOnly() const;
  NCDataVector<float> GetSSYYSideOrthogonalOnly() const;

  // ProjectionModel.
  NCDataVector<float> GetDModX(int a, TriState::State weighted, TriState::State normalized) const override;
  NCDataVector<float> GetPModX(int a) const override;
  float GetR2X(int a) const override;
  float GetR2XAdj(int a) const override;
  float GetR2VX(int a, int k) const override;
  NCDataVector<float> GetR2VXAdj(int a) const override;
  // Requires the first selection flag to be true (a predictive component).
  NCDataMatrix<float> GetTCorr(const std::list<int>* components, const std::vector<bool>* predictive) const override;
  NCDataMatrix<float> GetToCorr(const std::list<int>* components, const std::vector<bool>* predictive) const;
  NCDataMatrix<float> GetToTCorr(const std::list<int>* components, const std::vector<bool>* predictive) const;
  NCDataMatrix<float> GetPoCorr() const;
  NCDataMatrix<float> GetCRotated() const;
  NCDataMatrix<float> GetURotated() const;
  NCDataMatrix<float> GetQRotated() const;
  // (L (L'L)^-1)' Y.
  static NCDataMatrix<float> CalculateQRotated(const NCDataMatrix<float>& Y, const NCDataMatrix<float>& L);
  NCDataMatrix<float> GetYRelatedProfiles() const;
  const NCDataMatrix<float>* GetQRotatedCVSet(int k) const;
  const NCDataMatrix<float>* GetCRotatedCVSet(int k) const;
  NCDataVector<float> GetToCVStdDev(int k) const;
  NCDataVector<float> GetCoCVStdDev(int k) const;
  NCDataVector<float> GetQoCVStdDev(int k) const;
  NCDataVector<float> GetQRotatedCVStdDev(int k) const;
  NCDataVector<float> GetCRotatedCVStdDev(int k) const;
  NCDataVector<float> GetPoCVStdDev(int k, TriState::State reconstruct) const;
  NCDataVector<float> GetWoCVStdDev(int k, TriState::State reconstruct) const;
  // The X-side orthogonal score of every observation from the round that
  // left it out.
  NCDataMatrix<float> GetTocvExcluded() const;
  NCDataMatrix<float> GetXPred(int a, TriState::State unscale, TriState::State untransform,
                               TriState::State reconstruct) const override;
  NCDataMatrix<float> GetXPred(TriState::State unscale, TriState::State untransform,
                               TriState::State reconstruct) const;
  NCDataMatrix<float> GetXResiduals(int a, int b, int c, bool first, bool second, TriState::State standardize,
                                    TriState::State reconstruct) const;
  using ProjectionModel::GetXResiduals;
  void GetToVariance(NCDataVector<float>& variance, NCDataVector<float>* df, NCDataVector<float>* mean) const;
  NCDataVector<float> GetToMean() const;
  const NCDataMatrix<float>* GetToCVSet(int k) const;
  const NCDataMatrix<float>* GetCoCVSet(int k) const;
  const NCDataMatrix<float>* GetQoCVSet(int k) const;
  NCDataMatrix<float> GetPoCVSet(int k, TriState::State reconstruct) const;
  NCDataMatrix<float> GetWoCVSet(int k, TriState::State reconstruct) const;

  // PredictiveModel.
  NCDataMatrix<float> GetCVPredictionErrorStdDev() const override;
  float GetR2VY(int a, int j) const override;
  float GetR2VYCum(int a, int j) const override;
  float GetR2Y(int a) const override;
  float GetR2YAdj(int a) const override;
  NCDataVector<float> GetR2VYAdj(int a) const override;
  float GetSSY(int a) const override;
  NCDataVector<float> GetSSVarY(int a) const override;
  NCDataMatrix<float> GetYResiduals(int a, bool unscaled, bool untransformed,
                                    TriState::State standardized) const override;
  NCDataMatrix<float> GetYResiduals(int a, int b, int c, bool first, bool second,
                                    TriState::State standardized) const;
  NCDataMatrix<float> GetYPred(int a, TriState::State unscaled, TriState::State untransformed) const override;
  NCDataMatrix<float> GetYPred(TriState::State unscaled, TriState::State untransformed) const;
  NCDataMatrix<float> GetRawYResiduals(int a) const override;
  NCDataMatrix<float> GetRawCoefficients(int a) const override;
  NCDataMatrix<float> GetRawCVCoefficients(int round, int a) const override;
  NCDataMatrix<float> GetRawCVPredictionErrors(int a) const override;
  // Differs from GetDFDueToComp at zero: the Y-side orthogonal components count even without a
  // predictive one, so two of them give 2 for a = 0.
  int GetDModYDFDueToComp(int a) const override { return a + yOrthogonal; }
  // Round r's model applied to the rows of X.
  NCO2PLSYPred GetRawCVPredictions(int round, const NCDataMatrix<float>& X) const;

  // The key as the stored record writes it: "(a b c)".
  static std::string KeyText(const ComponentKey& key);
  // Public and static because the cache functions local to the source file use both conversions
  // without having a model at hand. A false return leaves key unchanged.
  static bool ParseKeyText(const std::string& text, ComponentKey& key);

protected:
  SignificanceE::Significance GetSignificance() const override;
  void LoadData(const PSData& data) override;
  NCDataMatrix<float> GetRawXResiduals(int a) const override;
  float CalculateEigenValue(int a) const override;
  void SetOldMembersToDerivedClass(OldMembers& old) override;
  // Besides the base types (1, 2): 4 the Y-orthogonal X residuals, 8 the
  // Y-related X residuals, 16 the X-side orthogonal scores.
  void SetHierarchicalBaseModel(NCDataSet* dataset, int type) override;

  // The three overrides are the entry points of a stream pass, guarded by o2StreamStarted. The
  // functions after them do the separate steps and are not guarded, so calling one directly would
  // write or read its part again.
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  using OwnedSets = std::unique_ptr<PredictiveModel::MatrixVector>;

  // The counts are references because the kernel may allow fewer components than requested; the
  // caller must go on with the returned values.
  void FitKernel(NCO2PLS& kernel, int& A, int& Ax, int& Ay, bool silent, NCProgress* progress) const;
  // Although const for the model, it changes the significance codes in results.
  int CheckR2Y(const NCO2PLS& kernel, O2PLSCVResults& results) const;
  // Turns signs in the kernel and in results and leaves the model alone. A null results limits it
  // to the step that uses the Y columns.
  void AllignModels(bool crossValidate, int A, int Ax, int Ay, NCO2PLS& kernel, O2PLSCVResults* results) const;
  void SaveSSXandSSY();
  void SaveModel();
  bool ReadDirectory(std::istream& s);
  static NCDataMatrix<float> LambdaPrimeT(const NCDataMatrix<float>& Lambda, const NCDataMatrix<float>& T);

  // Copies of the workset blocks with missing cells left in. Fit estimates values in separate
  // copies, so these remain the observed data. Zero rows in xBlock tell Fit that nothing has been
  // loaded.
  NCDataMatrix<float> xBlock, yBlock;
  // Score matrices have one row per component and one column per observation. To and Uo must have
  // as many rows as the counts below say, or the record is refused when read.
  NCDataMatrix<float> Q, To, Uo, R, S, Po, Wo, Co, Qo, Lambda, XLambda;
  // One column per observation. The first row belongs to zero components, and a fit adds a row for
  // the complete model, not one per component.
  NCDataMatrix<float> dModXStore;
  int xOrthogonal = 0;
  int yOrthogonal = 0;
  // The three caches share one kind of key: (2, 1, 0) means two predictive and one X-side
  // component removed. They are mutable so that const getters can add to them, and they are
  // written with the model.
  mutable std::map<ComponentKey, float> ssYCache;
  mutable std::map<ComponentKey, NCDataVector<float>> ssVarYCache;
  mutable std::map<ComponentKey, float> ssXCache;
  // Not part of the stream record; Clear empties it.
  mutable NCDataMatrix<float> cvPredictionErrors;
  NCDataVector<float> xOrthoEigenValues, yOrthoEigenValues;
  // One code per component, numbered from 1. Components fitted without cross-validation hold 7, so
  // the length follows the counts in either case.
  NCIntegralVector<int, -99> predictiveSignificance, xSideSignificance, ySideSignificance;
  // Filled by a fit with cross-validation and null before it. The stream record keeps the
  // difference between null and empty.
  OwnedSets toSets, woSets, poSets, sSets, uoSets, coSets, qoSets, rSets, qSets, lambdaPerRound, xLambdaPerRound;
  // Not stored in the record, unlike the sets above. Clear drops them because they would no longer
  // match once the sets or the model change.
  mutable OwnedSets rotatedQSets, rotatedCSets;
  // True from the start of a stream pass until UStreamableReset. Reading and writing share it, so
  // a reset is needed between them.
  bool o2StreamStarted = false;
};
