#pragma once
// The computations that a fitted model and the predictions made with it
// share, so that a statistic of new observations is computed exactly like
// the same statistic of the model's own observations: Hotelling's T2, the
// distance to the model with its degrees of freedom, leverages, standard
// errors, column standard deviations, X rebuilt from scores, and the way
// back through the model's pipe into the units of the user's variables.
//
// Score matrices T hold one row per component and one column per
// observation; residual matrices E one row per observation and one column
// per term. -99 is the missing value throughout.
#include <list>
#include <vector>

#include "workset/spec/BlockE.h"

template <typename T>
class NCDataMatrix;
template <typename T>
class NCDataVector;
class BoolVector;
class ColumnTerms;
class ModelPredictionBase;
class ModelProject;

class PredictionModelCalculations {
public:
  // t2 is sized by the caller to the number of observations (columns of T).
  // scale 0 makes every value missing; A below 1 gives 0. fixedCentre -99
  // takes each component's centre.
  static void CalculateT2(NCDataVector<float>& t2, int A, const NCDataMatrix<float>& T,
                          const NCDataVector<float>& centre, const NCDataVector<float>& spread, long double scale,
                          float fixedCentre);
  // Degrees of freedom of one observation's residual sum of squares.
  static float GetDModDF(int A, int K, bool correct, int N, bool centred);
  // Numerator degrees of freedom of the F test behind PModX.
  static float GetDModDF_F(int A, int K, bool correct, int N, bool centred, float modelDF);
  // The absolute distance to the model of every row of E. inModel marks the
  // rows that took part in fitting (null: all of them), whose degrees of
  // freedom are corrected; mpow weights the residuals by the modelling power.
  // completeRowSS, when given (index i for row i of E), holds the sums of
  // squares of E's complete rows as NCDataMatrix::GetColumnsAndRowsSS
  // forms them, so that E is not read for them again.
  static NCDataVector<float> CalculateDMod(const NCDataMatrix<float>& E, int A, bool centred, int N,
                                           const BoolVector* inModel, const NCDataVector<float>* mpow,
                                           const std::vector<double>* completeRowSS = nullptr);
  // The degrees of freedom CalculateDMod divides a row's sum of squares by:
  // present values less A, corrected for a row that took part in fitting; a
  // value not above zero when the row gets no distance.
  static float DModRowFreedom(int present, int A, bool fitted, int N, bool centred);
  static NCDataVector<float> CalcColumnStdDev(const NCDataMatrix<float>* M, float divisor);
  static NCDataVector<float> GetSErr(int A, int N, const NCDataMatrix<float>& T, const NCDataVector<float>& spread,
                                     const NCDataVector<float>& centre, float variance);
  // Row i: the leverages of the observations in the model with i
  // components.
  static NCDataMatrix<float> GetOLev(NCDataMatrix<float> T);
  // Collapses the expanded columns of qualitative terms into one coded
  // column each, and drops the columns of terms with lags or an order above 1.
  static void CreateCodedMatrix(NCDataMatrix<float>& X, const ColumnTerms& terms, const ModelProject* project);
  // Residuals back to the units of the variables: the pipe's offsets cancel,
  // only its scaling (and, when untransform is set, the first
  // transformation segment) acts.
  static void BackPipeResiduals(NCDataMatrix<float>& E, const ModelProject* project, BlockE::Block block,
                                int modelNumber, const ColumnTerms* terms, bool unscale, bool untransform,
                                const NCDataMatrix<float>* offsets);
  static void BackPipeVariables(NCDataMatrix<float>& X, const ModelProject* project, BlockE::Block block,
                                int modelNumber, const ColumnTerms* terms, bool unscale, bool untransform,
                                const NCDataMatrix<float>* offsets);
  // X reproduced by the first A components, run back through the pipe when
  // asked.
  static NCDataMatrix<float> CalcXPred(int A, bool unscale, bool untransform, const NCDataMatrix<float>& T,
                                       const NCDataMatrix<float>& P, const ModelProject* project, int modelNumber,
                                       const ColumnTerms* terms);

  // The batch-wise Hotelling statistic of batch models with components
  // 1..A: element c-1 of scores and reference belongs to component c, the
  // reference holding one row per reference batch and one column per
  // maturity point. batchWise: one row per listed batch (null: every row of
  // the first score matrix) and one column per maturity point; otherwise
  // one row with a value per observation of source, the reference
  // interpolated at the observation's maturity.
  NCDataMatrix<float> GetBT2(const ModelPredictionBase* source, int A,
                             const std::vector<NCDataMatrix<float>>& scores,
                             const std::vector<NCDataMatrix<float>>& reference, bool batchWise,
                             const std::list<int>* batches) const;
  // Components a..b: GetBT2 of b less GetBT2 of a - 1.
  NCDataMatrix<float> GetBT2Range(const ModelPredictionBase* source, int a, int b,
                                  const std::vector<NCDataMatrix<float>>& scores,
                                  const std::vector<NCDataMatrix<float>>& reference, bool batchWise,
                                  const std::list<int>* batches) const;
  // Linear interpolation between (x0, y0) and (x1, y1) at x; with hold, the
  // nearer end value beyond both points. Positions within float precision
  // of each other count as equal.
  static float InterpolateBT2(float x0, float y0, float x1, float y1, float x, bool hold);

protected:
  // The weight that makes a row's modelling-power weighted residuals
  // comparable between rows with and without missing values; -99 when it
  // cannot be formed.
  static float GetMPowNormalisationWeight(double mpowSS, const NCDataVector<float>& mpow,
                                          const NCDataVector<float>& row);
  // The sum of squares of the present modelling powers.
  static double GetMPowSumOfSquares(const NCDataVector<float>& mpow);
  // The sum over the rows of residuals of their weighted residuals squared,
  // each row weighted as GetMPowNormalisationWeight says (rows without a
  // weight left out), rows and columns in order.
  static double GetMPowWeightedSumOfSquares(const NCDataMatrix<float>& residuals, const NCDataVector<float>& mpow);
};
