#pragma once
// The value side of the series accessors: every result series of a fitted
// model of a project as a plain float matrix. Models, prediction sets and
// datasets are loaded for one call and held by counted pointers, so that no
// use count stays raised on any exit path, errors included.
//
// Rows are components (or rounds, or listed items), columns observations or
// terms in the model's order; a listed number outside the model gives a row
// of -99. Every object argument, when not null, is used instead of loading
// one; the model number then only names the model in messages.
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "model/projection/TriState.h"
#include "model/reconstruction/WeightTypeE.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"

class ColumnTerm;
class ColumnTerms;
class ModelInfo;
class ModelPredictionBase;
class NCBatchModel;
class NCDataSet;
class NCO2PLSModel;
class NCO2PLSPredictions;
class NCPCModel;
class NCPLSModel;
class NCPLSPredictions;
class NCPredictions;
class NCProject;
class NCStringVector;
class OSCModel;
class PredictiveModel;
class PredictivePredictions;
class ProjectionModel;
class SpectralModel;

class GetProjectDataMatrix {
public:
  template <class T>
  using Held = OvPointer<const T, MemberFuncDeleter<const T>>;

  // A predictive model counts its uses through the projection model that
  // contains it: the holder keeps that one.
  struct HeldPredictive {
    Held<ProjectionModel> owner;
    const PredictiveModel* model = nullptr;
    const PredictiveModel* operator->() const { return model; }
  };

  using Matrix = NCDataMatrix<float>;
  using MatrixPtr = std::unique_ptr<Matrix>;
  using List = std::list<int>;

  // Takes over one use count of predictions (may be null); the project is
  // not owned and must outlive the accessor.
  GetProjectDataMatrix(const NCProject* project, const NCPredictions* predictions, bool yFromPredictions);
  ~GetProjectDataMatrix();
  // A copy would release the external predictions twice.
  GetProjectDataMatrix(const GetProjectDataMatrix&) = delete;
  GetProjectDataMatrix& operator=(const GetProjectDataMatrix&) = delete;

  bool yFromPredictions;

  // ---- prediction sets
  Held<NCPredictions> GetPredictions(int n, bool trimToPhase) const;
  Held<NCPredictions> GetPredictionsOrDefault(int n, const NCPredictions* predictions) const;
  Held<PredictivePredictions> GetPredictivePredictions(int n) const;
  Held<PredictivePredictions> GetPredictivePredictionsOrDefault(int n, const PredictivePredictions* predictions) const;
  Held<NCPLSPredictions> GetPLSPredictions(int n) const;
  Held<NCPLSPredictions> GetPLSPredictionsOrDefault(int n, const NCPLSPredictions* predictions) const;
  Held<NCO2PLSPredictions> GetO2PLSPredictions(int n) const;
  Held<NCO2PLSPredictions> GetO2PLSPredictionsOrDefault(int n, const NCO2PLSPredictions* predictions) const;

  // ---- counts
  int GetNumComp(int n) const;
  float GetcvSEDF(int n, int a) const;
  int GetModelNumObs(int n) const;
  CString GetModelName(int n) const;
  CString GetModelTitle(int n) const;
  // X variables of the model's pipe (without the qualitative ones when
  // asked); 0 when the pipe gives no list.
  int GetModelNumXVar(int n, bool skipQualitative) const;
  int GetModelNumYVar(int n) const;
  // Identifier alias (1 the primary) of the index-th (from 1) observation
  // or variable of the model; null for an index outside, the empty text for
  // an alias outside the identifiers. The texts point into the project's
  // tables and stay valid while the project is unchanged.
  const char* GetModelObsName(int n, int index, int alias) const;
  std::unique_ptr<NCStringVector> GetModelObsNames(int n, int alias) const;
  const char* GetModelXVarName(int n, int index, int alias) const;
  std::unique_ptr<NCStringVector> GetModelXVarNames(int n, int alias) const;
  // The model must be predictive.
  const char* GetModelYVarName(int n, int index, int alias) const;
  std::unique_ptr<NCStringVector> GetModelYVarNames(int n, int alias) const;
  // Distinct unlagged variables behind the model's lagged X (Y) terms.
  int GetNumXVarLag(int n) const;
  int GetNumYVarLag(int n) const;

  // ---- selection
  // One row per list entry: row k of the full matrix for 1 <= k <= rows,
  // else a row of -99; no list copies the matrix.
  static Matrix FillMatrix(const Matrix& full, const List* rows);
  // One column per wanted term: the values' column of that term among all
  // terms, or -99 when the values do not have it.
  static Matrix SelectColumns(const Matrix& values, const ColumnTerms& all, const ColumnTerms& wanted);
  // As SelectColumns, one row per wanted term.
  static Matrix SelectColumnsAndTranspose(const Matrix& values, const ColumnTerms& all, const ColumnTerms& wanted);
  // Dataset values (observations as rows): one row per listed variable
  // (all, transposed, without a list); a number outside gives -99.
  static Matrix FillVariableDataSetMatrix(const Matrix& values, const List* variables);
  // One row per listed observation; no list or an empty one copies.
  static Matrix FillObservationDataSetMatrix(const Matrix& values, const List* observations);
  // The list to walk: the caller's, or first..last when there is none.
  static std::shared_ptr<const List> ListOrRange(int first, int last, const List* list);

  // ---- scores, loadings and weights (component matrices)
  MatrixPtr GetTMatrix(int n, const List* comps, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetTPSMatrix(int n, const List* comps, const NCPredictions* predictions = nullptr) const;
  MatrixPtr GetUMatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetPMatrix(int n, const List* comps, TriState::State reconstruct,
                       const ProjectionModel* model = nullptr) const;
  MatrixPtr GetWMatrix(int n, const List* comps, TriState::State reconstruct,
                       const PredictiveModel* model = nullptr) const;
  MatrixPtr GetWStarMatrix(int n, const List* comps, TriState::State reconstruct,
                           const PredictiveModel* model = nullptr) const;
  MatrixPtr GetCMatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  // p of the X terms followed by the unrotated c of the Y terms.
  MatrixPtr GetPCMatrix(int n, const List* comps, TriState::State reconstruct,
                        const PredictiveModel* model = nullptr) const;
  MatrixPtr GetWStarCMatrix(int n, const List* comps, TriState::State reconstruct,
                            const PredictiveModel* model = nullptr) const;
  // Correlation-scaled and orthogonal forms (GetProjectDataMatrixO2PLS.cpp).
  MatrixPtr GetPCorrMatrix(int n, const List* comps, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetWCorrMatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetWStarCorrMatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetCCorrMatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  // Each observation's score from the round that left it out.
  MatrixPtr GetTcvExcludedmatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetToMatrix(int n, const List* comps, const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetUoMatrix(int n, const List* comps, const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetToPSMatrix(int n, const List* comps, const NCO2PLSPredictions* predictions = nullptr) const;
  MatrixPtr GetTocvExcludedmatrix(int n, const List* comps, const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetPoMatrix(int n, const List* comps, TriState::State reconstruct,
                        const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetPoCorrMatrix(int n, const List* comps, const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetWoMatrix(int n, const List* comps, TriState::State reconstruct,
                        const NCO2PLSModel* model = nullptr) const;
  // The rotated q.
  MatrixPtr GetQMatrix(int n, const List* comps, const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetQCorrMatrix(int n, const List* comps, const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetCoMatrix(int n, const List* comps, const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetQoMatrix(int n, const List* comps, const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetRMatrix(int n, const List* comps, const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetSMatrix(int n, const List* comps, const NCO2PLSModel* model = nullptr) const;
  // p followed by the unrotated q.
  MatrixPtr GetPQMatrix(int n, const List* comps, TriState::State reconstruct,
                        const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetPoSMatrix(int n, const List* comps, TriState::State reconstruct,
                         const NCO2PLSModel* model = nullptr) const;
  // One row: the scores of the first listed component scaled to
  // correlations over all listed ones; predictive holds one flag per listed
  // component (false for a Y-orthogonal one).
  MatrixPtr GetTCorrMatrixExt(int n, const List& comps, const std::vector<bool>& predictive,
                              const ProjectionModel* model = nullptr) const;
  MatrixPtr GetToCorrMatrix(int n, const List& comps, const std::vector<bool>& predictive,
                            const NCO2PLSModel* model = nullptr) const;

  // ---- one component over the cross-validation rounds
  MatrixPtr GetTcvMatrix(int n, int a, const List* rounds, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetPcvMatrix(int n, int a, const List* rounds, TriState::State reconstruct,
                         const ProjectionModel* model = nullptr) const;
  MatrixPtr GetWcvMatrix(int n, int a, const List* rounds, TriState::State reconstruct,
                         const PredictiveModel* model = nullptr) const;
  MatrixPtr GetCcvMatrix(int n, int a, const List* rounds, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetTcvPSMatrix(int n, int a, const List* rounds, const NCPredictions* predictions = nullptr) const;
  MatrixPtr GetWStarcvMatrix(int n, int a, const List* rounds, TriState::State reconstruct,
                             const PredictiveModel* model = nullptr) const;
  MatrixPtr GetCocvMatrix(int n, int a, const List* rounds, const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetQcvMatrix(int n, int a, const List* rounds, const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetQocvMatrix(int n, int a, const List* rounds, const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetPocvMatrix(int n, int a, const List* rounds, TriState::State reconstruct,
                          const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetWocvMatrix(int n, int a, const List* rounds, TriState::State reconstruct,
                          const NCO2PLSModel* model = nullptr) const;

  // ---- jack-knife standard errors of one component (one row)
  MatrixPtr GetTcvSEMatrix(int n, int a, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetPcvSEMatrix(int n, int a, TriState::State reconstruct, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetWcvSEMatrix(int n, int a, TriState::State reconstruct, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetCcvSEMatrix(int n, int a, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetPCcvSEMatrix(int n, int a, TriState::State reconstruct, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetTcvSEPSMatrix(int n, int a, const NCPredictions* predictions = nullptr) const;
  MatrixPtr GetWStarcvSEMatrix(int n, int a, TriState::State reconstruct,
                               const PredictiveModel* model = nullptr) const;
  MatrixPtr GetWStarCcvSEMatrix(int n, int a, TriState::State reconstruct,
                                const PredictiveModel* model = nullptr) const;
  MatrixPtr GetTocvSEMatrix(int n, int a, const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetCocvSEMatrix(int n, int a, const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetQcvSEMatrix(int n, int a, const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetQocvSEMatrix(int n, int a, const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetPocvSEMatrix(int n, int a, TriState::State reconstruct, const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetWocvSEMatrix(int n, int a, TriState::State reconstruct, const NCO2PLSModel* model = nullptr) const;
  // p then the rotated q.
  MatrixPtr GetPQcvSEMatrix(int n, int a, TriState::State reconstruct, const NCO2PLSModel* model = nullptr) const;

  // ---- distances, leverages and risks (GetProjectDataMatrixDistances.cpp)
  // One row per listed component; without a list component 0 (the data
  // before any component) to A, or 1 to A where no value exists before the
  // first component. A listed component outside that range gives a row of
  // -99 and is never passed to the model.
  MatrixPtr GetDModXMatrix(int n, const List* comps, TriState::State normalised, TriState::State weighted,
                           const ProjectionModel* model = nullptr) const;
  MatrixPtr GetDModXPSMatrix(int n, const List* comps, TriState::State normalised, TriState::State weighted,
                             const NCPredictions* predictions = nullptr) const;
  MatrixPtr GetDModXPSCombinedMatrix(int n, const List* comps, TriState::State normalised, TriState::State weighted,
                                     const NCPredictions* predictions = nullptr) const;
  MatrixPtr GetDModYMatrix(int n, const List* comps, TriState::State normalised,
                           const PredictiveModel* model = nullptr) const;
  MatrixPtr GetDModYPSMatrix(int n, const List* comps, TriState::State normalised,
                             const PredictivePredictions* predictions = nullptr) const;
  MatrixPtr GetPModXMatrix(int n, const List* comps, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetPModXPSMatrix(int n, const List* comps, const NCPredictions* predictions = nullptr) const;
  MatrixPtr GetPModXPSCombinedMatrix(int n, const List* comps, const NCPredictions* predictions = nullptr) const;
  MatrixPtr GetPModYMatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetPModYPSMatrix(int n, const List* comps, const PredictivePredictions* predictions = nullptr) const;
  // Columns are the X terms; n = -1 names the project's active model.
  MatrixPtr GetMPowXMatrix(int n, const List* comps, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetORiskPooledMatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  // Outlier risk of one Y term; a term the model lacks gives rows of -99.
  MatrixPtr GetORiskMatrix(int n, const ColumnTerm& yTerm, const List* comps,
                           const PredictiveModel* model = nullptr) const;
  MatrixPtr GetT2Matrix(int n, const List* comps) const;
  MatrixPtr GetT2PSMatrix(int n, const List* comps) const;
  MatrixPtr GetOLevXMatrix(int n, const List* comps, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetOLevYMatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  // Hotelling's T2 over components first to last (either order), one row.
  MatrixPtr GetT2RangeMatrix(int n, int first, int last, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetT2RangePSMatrix(int n, int first, int last, const NCPredictions* predictions = nullptr) const;

  // ---- fit statistics per component (GetProjectDataMatrixFitStatistics.cpp)
  // One row; column j holds component j, or, for S2X, SSX, S2Y and SSY,
  // the value after j - 1 components (A + 1 columns).
  MatrixPtr GetR2XMatrix(int n, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetR2XCumMatrix(int n, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetR2XAdjMatrix(int n, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetR2XAdjCumMatrix(int n, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetQ2Matrix(int n, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetQ2CumMatrix(int n, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetS2XMatrix(int n, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetSDTMatrix(int n, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetSSXMatrix(int n, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetEigenValuesMatrix(int n, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetIterationsMatrix(int n, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetR2YMatrix(int n, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetR2YCumMatrix(int n, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetR2YAdjMatrix(int n, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetR2YAdjCumMatrix(int n, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetS2YMatrix(int n, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetSDUMatrix(int n, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetSSYMatrix(int n, const PredictiveModel* model = nullptr) const;
  // R2X, R2Y and Q2 of the predictive and orthogonal components of an OPLS
  // model side by side (6 rows); null for a PLS model that is not OPLS.
  MatrixPtr GetOPLSR2Q2OverviewMatrix(int n, const NCPLSModel* model = nullptr) const;

  // ---- fit per variable (GetProjectDataMatrixVariableFit.cpp)
  // One row per listed component (0..A for the residual variances, 1..A
  // otherwise, without a list), one column per X or Y term of the model.
  MatrixPtr GetS2VXMatrix(int n, const List* comps, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetS2VYMatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetR2VXMatrix(int n, const List* comps, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetR2VXCumMatrix(int n, const List* comps, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetR2VYMatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetR2VYCumMatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetR2VXAdjMatrix(int n, const List* comps, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetR2VXAdjCumMatrix(int n, const List* comps, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetR2VYAdjMatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetR2VYAdjCumMatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetRMSEEMatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetRMSEcvMatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetRMSEPMatrix(int n, const List* comps, const PredictivePredictions* predictions = nullptr) const;
  MatrixPtr GetQ2VXMatrix(int n, const List* comps, const NCPCModel* model = nullptr) const;
  MatrixPtr GetQ2VXCumMatrix(int n, const List* comps, const NCPCModel* model = nullptr) const;
  MatrixPtr GetQ2VYMatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetQ2VYCumMatrix(int n, const List* comps, const PredictiveModel* model = nullptr) const;
  // Per component: one row per listed term (all the model's X or Y terms
  // without a list; a term the model lacks gives -99), one column per
  // component 1..A.
  MatrixPtr GetR2VXPerComponentMatrix(int n, const ColumnTerms* terms, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetR2VXCumPerComponentMatrix(int n, const ColumnTerms* terms,
                                         const ProjectionModel* model = nullptr) const;
  MatrixPtr GetR2VXAdjCumPerComponentMatrix(int n, const ColumnTerms* terms,
                                            const ProjectionModel* model = nullptr) const;
  MatrixPtr GetR2VYPerComponentMatrix(int n, const ColumnTerms* terms, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetR2VYCumPerComponentMatrix(int n, const ColumnTerms* terms,
                                         const PredictiveModel* model = nullptr) const;
  MatrixPtr GetR2VYAdjCumPerComponentMatrix(int n, const ColumnTerms* terms,
                                            const PredictiveModel* model = nullptr) const;
  MatrixPtr GetQ2VXPerComponentMatrix(int n, const ColumnTerms* terms, const NCPCModel* model = nullptr) const;
  MatrixPtr GetQ2VXCumPerComponentMatrix(int n, const ColumnTerms* terms, const NCPCModel* model = nullptr) const;
  MatrixPtr GetQ2VYPerComponentMatrix(int n, const ColumnTerms* terms, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetQ2VYCumPerComponentMatrix(int n, const ColumnTerms* terms,
                                         const PredictiveModel* model = nullptr) const;
  // The values always come from the project's model n.
  MatrixPtr GetRMSEcvPerComponentMatrix(int n, const ColumnTerms* terms,
                                        const PredictiveModel* model = nullptr) const;
  // The Y terms of the model the predictions were made with; A of the set.
  MatrixPtr GetRMSEPPerComponentMatrix(int n, const ColumnTerms* terms,
                                       const PredictivePredictions* predictions = nullptr) const;

  // ---- data values (GetProjectDataMatrixValues.cpp)
  // Values in the workset's space, unscaled, or (untransform, which implies
  // unscale) in the dataset's units. By variable: one row per wanted term
  // (all without a list; a term the model lacks gives -99), one column per
  // workset observation.
  MatrixPtr GetXVarMatrix(int n, bool unscale, bool untransform, const ColumnTerms* terms,
                          const ProjectionModel* model = nullptr) const;
  MatrixPtr GetYVarMatrix(int n, bool unscale, bool untransform, const ColumnTerms* terms,
                          const PredictiveModel* model = nullptr) const;
  // The same over the prediction set's observations.
  MatrixPtr GetXVarPSMatrix(int n, bool unscale, bool untransform, const ColumnTerms* terms,
                            const NCPredictions* predictions = nullptr) const;
  // Read from the project's prediction set where the model allows it (both
  // options set, yFromPredictions not set), else back-piped.
  MatrixPtr GetYVarPSMatrix(int n, bool unscale, bool untransform, const ColumnTerms* terms,
                            const PredictivePredictions* predictions = nullptr) const;
  // The one Y of a batch model before the batch treatment; empty unless
  // exactly that term is wanted.
  MatrixPtr GetYVarUntreatedMatrix(int n, const ColumnTerms* terms, const NCBatchModel* model = nullptr) const;
  MatrixPtr GetYVarUntreatedPSMatrix(int n, const ColumnTerms* terms,
                                     const NCPLSPredictions* predictions = nullptr) const;
  // The prediction set's X in the dataset's units, one row per coded
  // variable (listed 1-based positions; NCError for one outside).
  MatrixPtr GetCodedXVarPSMatrix(int n, const List* rows, const NCPredictions* predictions = nullptr) const;
  // By observation: one row per listed observation number, which must be
  // one of the model's; one column per term.
  MatrixPtr GetXObsMatrix(int n, bool unscale, bool untransform, const std::list<unsigned long>* observations,
                          const ProjectionModel* model = nullptr, TriState::State reconstruct = TriState::No) const;
  MatrixPtr GetYObsMatrix(int n, bool unscale, bool untransform, const std::list<unsigned long>* observations,
                          const PredictiveModel* model = nullptr) const;
  // A dataset's variables (listed 1-based positions) over its observations.
  MatrixPtr GetVarDSMatrix(int dataset, const List* variables, const NCDataSet* dataSet = nullptr) const;
  // A dataset's observations (listed 1-based positions) over its variables.
  MatrixPtr GetObsDSMatrix(int dataset, const List* observations, const NCDataSet* dataSet = nullptr) const;
  // The cross-validation group of each workset observation, from 1.
  NCDataVector<float> GetCVGroupsVector(int n) const;
  // The default date/time variable per workset (prediction-set)
  // observation; -99 without one or where the data lack the observation.
  NCDataVector<float> GetDateTimeVector(int n, const ProjectionModel* model = nullptr) const;
  NCDataVector<float> GetDateTimePSVector(int n, const NCPredictions* predictions = nullptr) const;

  // ---- critical limits (GetProjectDataMatrixLimits.cpp)
  // p is a probability level (0.95), alpha a significance level (0.05);
  // -99 takes the model's own level. A limit with no valid value (too few
  // observations, a level outside (0, 1)) is -99.
  float GetDefaultProbabilityLevel(int n) const;
  // Half-axis along component comp of the score plot's confidence ellipse.
  float GetTCrit(int n, int comp, float p) const;
  // The same along X-side orthogonal component comp (-1 the last) of an
  // O2PLS model; -99 for any other model.
  float GetToCrit(int n, int comp, float p) const;
  // Critical Hotelling's T2 over components 1 to comps.
  float GetT2Crit(int n, int comps, float alpha) const;
  // Critical Hotelling's T2 over components first to last, either order.
  float GetT2RangeCrit(int n, int first, int last, float alpha) const;
  float GetTStandardDeviation(int n, int comp, float* df) const;
  // Critical distance to the model after comp components.
  float GetDModXCrit(int n, int comp, float p, TriState::State normalised) const;

  // ---- batch alignment (GetProjectDataMatrixBatchAlignment.cpp)
  // A per-observation series of a batch model (or of a prediction set made
  // with one) brought onto the model's maturity grid: one row per batch,
  // one column per grid point. A batch list names batches from 1 in the
  // source's order, -1 the average and 0 the standard deviation over all
  // batches; null means every batch. A listed number outside the batches
  // gives a row of -99. Row names, when asked, are "label: batch",
  // "label (Avg)" and "label (Std. Dev.)".
  enum ELimitType { LimitT = 0, LimitDModX = 1, LimitT2Range = 2 };
  // Element i holds the aligned scores of component i + 1.
  using AlignedScores = std::vector<Matrix>;

  Matrix GetAlignMatrix(const ModelPredictionBase* source, const NCDataVector<float>& values, const List* batches,
                        const char* label, NCStringVector* rowNames) const;
  Matrix GetAlignMatrix(const NCDataVector<float>& values, const ModelPredictionBase* source, const List* batches,
                        const char* label, NCStringVector* rowNames) const;
  void GetRowNames(const ModelPredictionBase* source, const List* batches, const char* label,
                   NCStringVector* rowNames) const;
  // The average row (when asked) above the standard-deviation row (when
  // asked), over all rows of aligned.
  Matrix CreateAlignedComponentAverageProjectDataMat(const Matrix& aligned, bool average, bool stdDev) const;
  MatrixPtr CreateAlignedComponentAverageProjectDataMat(const Matrix& aligned, int n, int first, int last,
                                                        bool average, bool stdDev, const char* name) const;
  // Aligns every batch of the prediction set when one is given, else of the
  // batch model.
  MatrixPtr CreateAlignedComponentAverageProjectDataMat(const NCDataVector<float>& values, int n, int first, int last,
                                                        bool average, bool stdDev,
                                                        const NCPLSPredictions* predictions,
                                                        const NCBatchModel* batchModel, const char* name) const;
  MatrixPtr CreateAlignedVarAverageProjectDataMat(const NCDataVector<float>& values, int n, bool unscale,
                                                  bool untransform, const ColumnTerm& term, bool average,
                                                  bool stdDev, const NCPLSPredictions* predictions,
                                                  const NCBatchModel* batchModel, const char* name) const;
  // One X (Y) variable of the batch model aligned, with row names; false,
  // leaving result and names alone, for a term the model does not have.
  bool GetAlignedXVarMatrix(const NCBatchModel* model, bool unscale, bool untransform, const ColumnTerm& term,
                            Matrix& result, NCStringVector* rowNames, const List* batches) const;
  bool GetAlignedYVarMatrix(const NCBatchModel* model, bool unscale, bool untransform, const ColumnTerm& term,
                            Matrix& result, NCStringVector* rowNames, const List* batches) const;
  // Series of batch model n (the model's own cached trajectories for T,
  // DModX and the fitted maturity) and of its prediction set (PS).
  Matrix GetAlignedTMat(int n, int comp, const List* batches) const;
  Matrix GetAlignedDModXMat(int n, int comp, TriState::State normalised, TriState::State weighted,
                            const List* batches) const;
  Matrix GetAlignedYPredMat(int n, int comp, TriState::State unscale, TriState::State untransform,
                            const List* batches) const;
  Matrix GetAlignedT2Mat(int n, int comp, const List* batches) const;
  Matrix GetAlignedTPSMat(int n, int comp, const List* batches) const;
  Matrix GetAlignedT2PSMat(int n, int comp, const List* batches) const;
  Matrix GetAlignedDModXPSMat(int n, int comp, const List* batches) const;
  Matrix GetAlignedYVarPSMat(int n, bool unscale, bool untransform, const List* batches) const;
  Matrix GetAlignedYPredPSMat(int n, int comp, bool unscale, bool untransform, const List* batches) const;
  Matrix GetAlignedXVarPSMat(int n, bool unscale, bool untransform, const ColumnTerm& term,
                             const List* batches) const;
  // One row: the maturity grid.
  Matrix GetAlignedTimeMat(int n) const;
  Matrix GetAlignedTimePSMat(int n) const;
  // Batch-wise Hotelling's T2 over components first to last (either order).
  Matrix GetAlignedT2RangeMat(int n, int first, int last, const List* batches) const;
  Matrix GetAlignedT2RangePSMat(int n, int first, int last, const List* batches) const;
  // Aligned scores of components 1 to count of the source, all batches.
  std::unique_ptr<AlignedScores> GetAlignedTVector(int count, const ModelPredictionBase* source) const;
  // Limit rows of a batch control chart on the grid: the average (when
  // asked) and the standard deviation (when asked) put above the rows
  // limits holds (LimitT, LimitDModX), or in place of them (LimitT2Range);
  // false, limits untouched, for any other type.
  bool GetLLLimits(ELimitType type, int n, int first, int last, bool average, bool stdDev, Matrix& limits) const;

  // ---- residuals and reconstructed X (GetProjectDataMatrixResiduals.cpp)
  // Residuals stay centred on zero in every space (unscaling adds no centre
  // back). By variable: one row per wanted term (all without a list; a term
  // the source lacks gives -99), one column per observation of the source;
  // never wavelet-reconstructed.
  MatrixPtr GetXVarResMatrix(int n, int comp, bool unscale, bool untransform, const ColumnTerms* terms,
                             TriState::State standardize, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetXVarResPSMatrix(int n, int comp, bool unscale, bool untransform, const ColumnTerms* terms,
                               TriState::State standardize, const NCPredictions* predictions = nullptr) const;
  MatrixPtr GetXVarResO2PLSMatrix(int n, int predictive, int xOrthogonal, int yOrthogonal, bool unscale,
                                  bool untransform, const ColumnTerms* terms, TriState::State standardize,
                                  const NCO2PLSModel* model = nullptr) const;
  MatrixPtr GetYVarResMatrix(int n, int comp, bool unscale, bool untransform, const ColumnTerms* terms,
                             TriState::State standardize, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetYVarResPSMatrix(int n, int comp, bool unscale, bool untransform, const ColumnTerms* terms,
                               TriState::State standardize, const PredictivePredictions* predictions = nullptr) const;
  // X rebuilt from comp components (scores times loadings).
  MatrixPtr GetXVarPredMatrix(int n, int comp, TriState::State unscale, TriState::State untransform,
                              const ColumnTerms* terms, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetXVarPredPSMatrix(int n, int comp, TriState::State unscale, TriState::State untransform,
                                const ColumnTerms* terms, const NCPredictions* predictions = nullptr) const;
  // By observation: one row per listed observation number (all in the
  // source's order without a list), raw residuals; an observation the
  // source lacks is an NCError. The prediction-set forms rebuild each row's
  // spectrum from the project's wavelet filter when reconstruct applies.
  MatrixPtr GetXObsResMatrix(int n, int comp, bool unscale, bool untransform,
                             const std::list<unsigned long>* observations, const ProjectionModel* model = nullptr,
                             TriState::State reconstruct = TriState::No) const;
  MatrixPtr GetXObsResPSMatrix(int n, int comp, bool unscale, bool untransform,
                               const std::list<unsigned long>* observations, const NCPredictions* predictions = nullptr,
                               TriState::State reconstruct = TriState::No) const;
  MatrixPtr GetYObsResMatrix(int n, int comp, bool unscale, bool untransform,
                             const std::list<unsigned long>* observations,
                             const PredictiveModel* model = nullptr) const;
  MatrixPtr GetYObsResPSMatrix(int n, int comp, bool unscale, bool untransform,
                               const std::list<unsigned long>* observations,
                               const PredictivePredictions* predictions = nullptr) const;
  MatrixPtr GetXObsPredMatrix(int n, int comp, TriState::State unscale, TriState::State untransform,
                              const std::list<unsigned long>* observations, const ProjectionModel* model = nullptr,
                              TriState::State reconstruct = TriState::No) const;
  MatrixPtr GetXObsPredPSMatrix(int n, int comp, TriState::State unscale, TriState::State untransform,
                                const std::list<unsigned long>* observations,
                                const NCPredictions* predictions = nullptr,
                                TriState::State reconstruct = TriState::No) const;

  // ---- fitted and predicted responses (GetProjectDataMatrixYPredictions.cpp)
  // One row per listed Y term (all in the model's order without a list),
  // one column per observation of the workset or of the prediction set.
  // Where the term is checked, one that is not a Y term is an NCError;
  // elsewhere it gives a row of -99 and is never handed to the model.
  MatrixPtr GetYPredMatrix(int n, int a, TriState::State unscale, TriState::State untransform,
                           const ColumnTerms* yTerms, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetYPredPSMatrix(int n, int a, TriState::State unscale, TriState::State untransform,
                             const ColumnTerms* yTerms, const PredictivePredictions* predictions = nullptr) const;
  MatrixPtr GetYPredCVErrMatrix(int n, int a, const ColumnTerms* yTerms, const PredictiveModel* model = nullptr) const;
  // Each observation's prediction from the round that left it out, in the
  // units the model's prediction options choose.
  MatrixPtr GetYPredCVMatrix(int n, int a, const ColumnTerms* yTerms, const PredictiveModel* model = nullptr) const;
  // One column per component 1..A.
  MatrixPtr GetYPredCVErrSEMatrix(int n, const ColumnTerms* yTerms, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetYPredPScvSEMatrix(int n, int a, const ColumnTerms* yTerms,
                                 const PredictivePredictions* predictions = nullptr) const;
  // One row per listed round (all without a list; a round outside gives
  // -99) of one Y term.
  MatrixPtr GetYPredPSCVMatrix(int n, int a, const ColumnTerm& yTerm, TriState::State unscale,
                               TriState::State untransform, const List* rounds,
                               const PredictivePredictions* predictions = nullptr) const;
  // Two rows per listed term: the lower and the upper confidence half-width.
  MatrixPtr GetYPredPSCVConfIntMatrix(int n, int a, TriState::State unscale, TriState::State untransform,
                                      const ColumnTerms* yTerms,
                                      const PredictivePredictions* predictions = nullptr) const;
  // The absolute lower (upper) confidence limits of the predictions.
  MatrixPtr GetYPredPSCVConfIntMatrixMinus(int n, int a, TriState::State unscale, TriState::State untransform,
                                           const ColumnTerms* yTerms,
                                           const PredictivePredictions* predictions = nullptr) const;
  MatrixPtr GetYPredPSCVConfIntMatrixPlus(int n, int a, TriState::State unscale, TriState::State untransform,
                                          const ColumnTerms* yTerms,
                                          const PredictivePredictions* predictions = nullptr) const;
  MatrixPtr GetSerrUMatrix(int n, int a, const ColumnTerms* yTerms, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetSerrLMatrix(int n, int a, const ColumnTerms* yTerms, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetSerrUPSMatrix(int n, int a, const ColumnTerms* yTerms, const PredictivePredictions* predictions,
                             TriState::State unscale, TriState::State untransform) const;
  MatrixPtr GetSerrLPSMatrix(int n, int a, const ColumnTerms* yTerms, const PredictivePredictions* predictions,
                             TriState::State unscale, TriState::State untransform) const;

  // ---- coefficients, VIP and lags (GetProjectDataMatrixCoefficients.cpp)
  // Coefficient rows: one per listed Y term (all without a list), the
  // constant first and then one value per X term; a term that is not a Y
  // term of the model keeps a row of -99.
  MatrixPtr GetCoefficientsMatrix(int n, int a, const ColumnTerms* yTerms, TriState::State reconstruct,
                                  const PredictiveModel* model = nullptr) const;
  MatrixPtr GetCoefficientsCenterdMatrix(int n, int a, const ColumnTerms* yTerms, TriState::State reconstruct,
                                         const PredictiveModel* model = nullptr) const;
  MatrixPtr GetCoefficientsCenterdScaledMatrix(int n, int a, const ColumnTerms* yTerms, TriState::State reconstruct,
                                               TriState::State resolve, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetCoefficientsMLRMatrix(int n, int a, const ColumnTerms* yTerms, TriState::State reconstruct,
                                     const PredictiveModel* model = nullptr) const;
  // kind is a PredictiveModel::CoefficientType (an int here, which keeps the
  // model's header out of this one).
  MatrixPtr GetCoefficientsRotatedMatrix(int n, int a, const ColumnTerms* yTerms, TriState::State reconstruct,
                                         const PredictiveModel* model, int kind) const;
  MatrixPtr GetYRelatedProfilesMatrix(int n, const ColumnTerms* yTerms, const NCO2PLSModel* model = nullptr) const;
  // The centred-scaled coefficients of one response over the rounds, and
  // their jack-knife standard errors; a term that is not a Y term of the
  // model gives rows of -99.
  MatrixPtr GetCoefficientsCenterdScaledcvMatrix(int n, int a, const ColumnTerm& yTerm, const List* rounds,
                                                 TriState::State reconstruct,
                                                 const PredictiveModel* model = nullptr) const;
  MatrixPtr GetCoefficientsCenterdScaledcvSEMatrix(int n, int a, const ColumnTerm& yTerm, TriState::State reconstruct,
                                                   const PredictiveModel* model = nullptr) const;
  // Half-widths t * SE of the intervals; null without cross validation,
  // with the confidence level 0, or (coefficients) with no listed term.
  MatrixPtr GetCoefficientsCenterdScaledCIMatrix(int n, int a, const ColumnTerms* yTerms, TriState::State reconstruct,
                                                 const PredictiveModel* model = nullptr) const;
  MatrixPtr GetXWeightsMatrix(int n, const ProjectionModel* model, TriState::State reconstruct) const;
  MatrixPtr GetYWeightsMatrix(int n, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetXOffsetsMatrix(int n, const ProjectionModel* model, TriState::State reconstruct) const;
  MatrixPtr GetYOffsetsMatrix(int n, const PredictiveModel* model = nullptr) const;
  // One row per listed component (1..A without a list), one column per X
  // term; a component outside 1..A gives a row of -99.
  MatrixPtr GetVIPMatrix(int n, const List* comps, TriState::State reconstruct,
                         const PredictiveModel* model = nullptr) const;
  MatrixPtr GetVIPcvMatrix(int n, int a, const List* rounds, TriState::State reconstruct,
                           const PredictiveModel* model = nullptr) const;
  MatrixPtr GetVIPcvSEMatrix(int n, int a, TriState::State reconstruct, const PredictiveModel* model = nullptr) const;
  // a = 0 takes the model's components.
  MatrixPtr GetVIPCIMatrix(int n, int a, TriState::State reconstruct, const PredictiveModel* model = nullptr) const;
  // One row, one column per lagged copy of x among the X terms in term
  // order; a Y term the model lacks gives -99.
  MatrixPtr GetVIPLagMatrix(int n, int a, const ColumnTerm& x, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetWLagMatrix(int n, int a, const ColumnTerm& x, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetWStarLagMatrix(int n, int a, const ColumnTerm& x, const PredictiveModel* model = nullptr) const;
  MatrixPtr GetPLagMatrix(int n, int a, const ColumnTerm& x, const ProjectionModel* model = nullptr) const;
  MatrixPtr GetCoeffCSLagMatrix(int n, int a, const ColumnTerm& x, const ColumnTerm& yTerm,
                                const PredictiveModel* model = nullptr) const;
  MatrixPtr GetCoeffCScvSELagMatrix(int n, int a, const ColumnTerm& x, const ColumnTerm& yTerm,
                                    TriState::State reconstruct, const PredictiveModel* model = nullptr) const;
  // One row per listed Y position (all without a list): the area under the
  // centred and scaled coefficients of x over its lags from startLag,
  // accumulated lag by lag up to endLag.
  MatrixPtr GetImpulseResponseMatrix(int n, int a, const ColumnTerm& x, int startLag, int endLag,
                                     const List* yIndexes, const NCPLSModel* model = nullptr) const;

  // ---- the project's OSC filter (GetProjectDataMatrixOSC.cpp)
  // One row per listed OSC component (all without a list); NCError 10256
  // without a filter holding an OSC model; a component outside gives -99.
  MatrixPtr GetOSCScoresMatrix(const List* comps, const SpectralModel* given = nullptr) const;
  MatrixPtr GetOSCPMatrix(const List* comps, const SpectralModel* given = nullptr) const;
  MatrixPtr GetOSCWMatrix(const List* comps, const SpectralModel* given = nullptr) const;
  MatrixPtr GetOSCWStarMatrix(const List* comps, const SpectralModel* given = nullptr) const;
  // Remaining sum of squares in percent of the total (-99 when the total is
  // 0), angle to Y and eigenvalue.
  MatrixPtr GetOSCOverViewMatrix(const List* comps, const SpectralModel* given = nullptr) const;

  // ---- batch control statistics (GetProjectDataMatrixBatchControl.cpp)
  // Out-of-control percentage of every batch (one row, one column per
  // batch): its excess over limits at average + factor * standard deviation
  // (factor > 0 an upper limit, else a lower one; factor2 = -99: no second
  // limit) as a percentage of the band's area. The limits come from the
  // model's batches, also when the prediction set's batches are judged.
  static Matrix GetOOCBatchSums(const Matrix& values, const NCDataVector<float>& average,
                                const NCDataVector<float>& stdDev, double factor1, double factor2);
  MatrixPtr GetTAlignedOOCBatchSumsMatrix(int n, int comp, double factor1, double factor2) const;
  MatrixPtr GetTPSAlignedOOCBatchSumsMatrix(int n, int comp, double factor1, double factor2) const;
  MatrixPtr GetDModXAlignedOOCBatchSumsMatrix(int n, int comp, double factor1) const;
  MatrixPtr GetDModXPSAlignedOOCBatchSumsMatrix(int n, int comp, double factor1) const;
  MatrixPtr GetYPredAlignedOOCBatchSumsMatrix(int n, int comp, bool unscale, bool untransform, double factor1,
                                              double factor2) const;
  MatrixPtr GetYPredPSAlignedOOCBatchSumsMatrix(int n, int comp, bool unscale, bool untransform, double factor1,
                                                double factor2) const;
  MatrixPtr GetXVarAlignedOOCBatchSumsMatrix(int n, bool unscale, bool untransform, const ColumnTerm& term,
                                             double factor1, double factor2) const;
  MatrixPtr GetXVarPSAlignedOOCBatchSumsMatrix(int n, bool unscale, bool untransform, const ColumnTerm& term,
                                               double factor1, double factor2) const;
  // Against the critical T2 of the range at the 0.01 level; NCError when
  // the range holds as many components as the model has batches.
  MatrixPtr GetT2RangeAlignedOOCBatchSumsMatrix(int n, int first, int last) const;
  MatrixPtr GetT2RangePSAlignedOOCBatchSumsMatrix(int n, int first, int last) const;
  // Average and standard-deviation trajectories of batch model n, one row
  // over the grid; the variable forms give null for a term the model lacks.
  MatrixPtr GetAlignedTAverageBatch(int n, int comp) const;
  MatrixPtr GetAlignedTStdDevBatch(int n, int comp) const;
  MatrixPtr GetAlignedDModXAverageBatch(int n, int comp, TriState::State normalised, TriState::State weighted) const;
  MatrixPtr GetAlignedDModXStdDevBatch(int n, int comp, TriState::State normalised, TriState::State weighted) const;
  MatrixPtr GetAlignedYPredAverageBatch(int n, int comp, TriState::State unscale, TriState::State untransform) const;
  MatrixPtr GetAlignedYPredStdDevBatch(int n, int comp, TriState::State unscale, TriState::State untransform) const;
  MatrixPtr GetAlignedXVarAverageBatch(int n, bool unscale, bool untransform, const ColumnTerm& term) const;
  MatrixPtr GetAlignedXVarStdDevBatch(int n, bool unscale, bool untransform, const ColumnTerm& term) const;
  MatrixPtr GetAlignedYVarAverageBatch(int n, bool unscale, bool untransform, const ColumnTerm& term) const;
  MatrixPtr GetAlignedYVarStdDevBatch(int n, bool unscale, bool untransform, const ColumnTerm& term) const;
  MatrixPtr GetAlignedT2RangeAverageBatch(int n, int first, int last) const;
  MatrixPtr GetAlignedT2RangeStdDevBatch(int n, int first, int last) const;
  // The average batch: one row per grid point, one column per X term.
  MatrixPtr GetAvgBatchForPhaseModel(int n) const;
  // X of the named batch (any letter case) at each maturity, interpolated
  // between the batch's two observations around it and extrapolated from
  // its first (last) two beyond its ends; null when the request cannot be
  // served (no maturities, not a batch model, unknown or too short batch).
  MatrixPtr GetAlignedXObs(int n, bool unscale, bool untransform, const NCDataVector<float>& maturities,
                           const char* batchName, const ProjectionModel* batchModel,
                           TriState::State reconstruct) const;
  std::unique_ptr<NCDataVector<float>> GetAlignedXObs(int n, bool unscale, bool untransform, float maturity,
                                                      const char* batchName, const ProjectionModel* batchModel,
                                                      TriState::State reconstruct) const;
  // Batch-condition values spread over the observations (one row per
  // condition, or per listed 1-based condition position); -99 where no
  // batch information supplies one.
  Matrix GetDatasetBatchConditionMatrix(int dataset, const List* conditions) const;
  Matrix GetModelBatchConditionMatrix(int n, const List* conditions) const;
  Matrix GetPredSetBatchConditionMatrix(const List* conditions) const;

  // ---- batch variable importance (GetProjectDataMatrixBatchImportance.cpp)
  // On a batch-level project: for phase (1-based among the batch-level
  // phase names) one row with the importance, in percent, of each variable
  // of the phase's model in the observation-level project, which the caller
  // keeps open. The batch-level model with comp components weighs its score
  // variables by the centred and scaled coefficients of yTerm, or without
  // one by their cumulative explained X variance.
  Matrix GetBatchVariableImportanceMat(int n, int comp, const ColumnTerm* yTerm, int phase,
                                       const NCProject* observationLevelProject) const;

  // ---- misclassification and CV-ANOVA tables (GetProjectDataMatrixClassification.cpp)
  // Counts per true class (rows 1..K, row K + 1 for none or unknown):
  // members, each class, no class, then (with all combinations) every set
  // of two or more classes, by size and then in lexicographic order.
  using CountTable = std::vector<std::vector<unsigned long>>;
  // Classes of a class model's group or of a discriminant model; 0 for a
  // model that does not classify.
  int GetNumMissClassificationClasses(const ModelInfo& info) const;
  // Threshold -99 takes the default: 0.1 (class models) or 0.65
  // (discriminant models) with all combinations, 0 without.
  MatrixPtr GetMissClassificationMatrix(int n, bool allCombinations, float threshold) const;
  // Six rows (SS, DF, MS, F, p, SD); four columns per Y term (the first
  // left -99, then total corrected, regression, residual), three for a
  // discriminant model over all its classes. A value over 0 degrees of
  // freedom is -99.
  MatrixPtr GetManovaTableMatrix(int n, const PredictiveModel* model = nullptr) const;

private:
  std::unique_ptr<CountTable> GetClassMissClassificationMatrix(int n, bool allCombinations, float threshold) const;
  std::unique_ptr<CountTable> GetPLSDAMissClassificationMatrix(int n, bool allCombinations, float threshold) const;

public:

  // ---- contributions (GetProjectDataMatrixContributions.cpp)
  // One row, one column per X term of the model (per Y term for DModY; the
  // uncompressed variables when a wavelet-compressed model reconstructs).
  // Observation lists hold positions (from 1) among the source's
  // observations; a null or empty reference list compares with the model's
  // X averages. A weight type the form cannot use, or a prediction set of
  // another kind, raises NCError; so does a prediction set without
  // observations.
  using BatchPoint = std::pair<CString, float>;
  using BatchPoints = std::vector<BatchPoint>;
  MatrixPtr GetContributionScoresSingleWeightMatrix(int n, const List* from, const List* to,
                                                    WeightTypeE::WeightType weight, int comp, int yCol,
                                                    TriState::State reconstruct,
                                                    const ProjectionModel* model = nullptr) const;
  MatrixPtr GetContributionScoresPSSingleWeightMatrix(int n, const List* from, const List* to,
                                                      WeightTypeE::WeightType weight, int comp, int yCol,
                                                      TriState::State reconstruct,
                                                      const ProjectionModel* model = nullptr,
                                                      const NCPredictions* predictions = nullptr) const;
  // A null component list means 1 to A.
  MatrixPtr GetContributionScoresMultiWeightMatrix(int n, const List* from, const List* to,
                                                   WeightTypeE::WeightType weight, const List* comps,
                                                   TriState::State reconstruct,
                                                   const ProjectionModel* model = nullptr) const;
  MatrixPtr GetContributionScoresPSMultiWeightMatrix(int n, const List* from, const List* to,
                                                     WeightTypeE::WeightType weight, const List* comps,
                                                     TriState::State reconstruct,
                                                     const ProjectionModel* model = nullptr,
                                                     const NCPredictions* predictions = nullptr) const;
  // The averaged residuals of the listed observations after comp
  // components; comp 0 only without a weight.
  MatrixPtr GetContributionDModXMatrix(int n, const List* observations, WeightTypeE::WeightType weight, int comp,
                                       int yCol, TriState::State reconstruct,
                                       const ProjectionModel* model = nullptr) const;
  MatrixPtr GetContributionDModXPSMatrix(int n, const List* observations, WeightTypeE::WeightType weight, int comp,
                                         int yCol, TriState::State reconstruct,
                                         const ProjectionModel* model = nullptr,
                                         const NCPredictions* predictions = nullptr) const;
  MatrixPtr GetContributionDModYMatrix(int n, const List* observations, WeightTypeE::WeightType weight, int comp,
                                       const PredictiveModel* model = nullptr) const;
  MatrixPtr GetContributionDModYPSMatrix(int n, const List* observations, WeightTypeE::WeightType weight, int comp,
                                         const PredictivePredictions* predictions = nullptr) const;
  // Batch points of a batch model or its prediction set. With perPoint the
  // reference is ignored: every point is compared with the model's average
  // batch at its maturity and the result is the root mean square of those
  // rows, column by column over all points.
  MatrixPtr GetContributionScoresSingleWeightMatrix(int n, const BatchPoints& reference, const BatchPoints& points,
                                                    WeightTypeE::WeightType weight, int comp, int yCol,
                                                    TriState::State reconstruct, const NCPLSModel* model,
                                                    bool perPoint) const;
  MatrixPtr GetContributionScoresPSSingleWeightMatrix(int n, const BatchPoints& reference, const BatchPoints& points,
                                                      WeightTypeE::WeightType weight, int comp, int yCol,
                                                      TriState::State reconstruct, const ProjectionModel* model,
                                                      const NCPredictions* predictions, bool perPoint) const;
  MatrixPtr GetContributionScoresMultiWeightMatrix(int n, const BatchPoints& reference, const BatchPoints& points,
                                                   WeightTypeE::WeightType weight, const List* comps,
                                                   TriState::State reconstruct, const NCPLSModel* model,
                                                   bool perPoint) const;
  MatrixPtr GetContributionScoresPSMultiWeightMatrix(int n, const BatchPoints& reference, const BatchPoints& points,
                                                     WeightTypeE::WeightType weight, const List* comps,
                                                     TriState::State reconstruct, const ProjectionModel* model,
                                                     const NCPredictions* predictions, bool perPoint) const;
  MatrixPtr GetContributionDModXMatrix(int n, const BatchPoints& points, WeightTypeE::WeightType weight, int comp,
                                       int yCol, TriState::State reconstruct, const NCPLSModel* model) const;
  MatrixPtr GetContributionDModXPSMatrix(int n, const BatchPoints& points, WeightTypeE::WeightType weight, int comp,
                                         int yCol, TriState::State reconstruct, const ProjectionModel* model,
                                         const NCPredictions* predictions) const;
  MatrixPtr GetContributionDModYMatrix(int n, const BatchPoints& points, WeightTypeE::WeightType weight, int comp,
                                       const NCPLSModel* model) const;
  MatrixPtr GetContributionDModYPSMatrix(int n, const BatchPoints& points, WeightTypeE::WeightType weight, int comp,
                                         const PredictivePredictions* predictions) const;
  // Observation obs of a batch prediction set against observation refObs,
  // or (refObs <= 0) against the model's average batch at the maturity.
  MatrixPtr GetContributionScoresPSMultiWeightMatrix(int n, int refObs, int obs, WeightTypeE::WeightType weight,
                                                     const List* comps, TriState::State reconstruct,
                                                     const ProjectionModel* model, const NCPredictions* predictions,
                                                     float maturity) const;

protected:
  Matrix GetBatches(const Matrix& aligned, const List& batches) const;
  Matrix CreateAlignedStdDevAndAverageMatrix(const Matrix& aligned, bool average, bool stdDev) const;
  Matrix CreateAlignedStdDevAndAverageMatrix(const NCDataVector<float>& values, bool average, bool stdDev,
                                             const NCBatchModel* model) const;
  Matrix GetALBT2Range(int first, int last, const List* batches, const ModelPredictionBase* source) const;
  // Hotelling's T2 over components first to last of each observation of a
  // batch model or of its prediction set, against the model's aligned
  // scores at the observation's maturity.
  NCDataVector<float> ObservationBatchT2Range(int first, int last, const ModelPredictionBase* source) const;

protected:
  // Rounds kept in the model's record; 0 without record or rounds.
  int GetCVNumVectors(int n) const;
  Held<ProjectionModel> GetProjectionModel(int n) const;
  Held<ProjectionModel> GetProjectionModelOrDefault(int n, const ProjectionModel* model) const;
  Held<NCBatchModel> GetBatchModel(int n) const;
  Held<NCBatchModel> GetBatchModelOrDefault(int n, const NCBatchModel* model) const;
  Held<NCPCModel> GetPCModel(int n) const;
  Held<NCPCModel> GetPCModelOrDefault(int n, const NCPCModel* model) const;
  HeldPredictive GetPredictiveModel(int n) const;
  HeldPredictive GetPredictiveModelOrDefault(int n, const PredictiveModel* model) const;
  Held<NCPLSModel> GetPLSModel(int n) const;
  Held<NCPLSModel> GetPLSModelOrDefault(int n, const NCPLSModel* model) const;
  Held<NCO2PLSModel> GetO2PLSModel(int n) const;
  Held<NCO2PLSModel> GetO2PLSModelOrDefault(int n, const NCO2PLSModel* model) const;
  // The project's filter model of any kind; may hold null.
  Held<SpectralModel> GetSpectralModel() const;
  Held<SpectralModel> GetSpectralModelOrDefault(const SpectralModel* model) const;
  // The OSC model inside the filter; NCError when it has none.
  const OSCModel& GetOSCModel(const SpectralModel& filter) const;
  // Observed responses of the predictions read from the project's
  // prediction set in the dataset's units, one row per observation.
  NCDataMatrix<float> GetYPSVariables(const PredictivePredictions& predictions) const;
  // Raises an error unless the project gives dataset n.
  Held<NCDataSet> GetDataSet(int n) const;
  Held<NCDataSet> GetDataSetOrDefault(int n, const NCDataSet* dataSet) const;

private:
  // The rows of the listed observations, in list order; NCError for an
  // observation the model does not have.
  Matrix ObservationRows(int n, const Matrix& values, const NCIntegralVector<unsigned long, 0>& modelObservations,
                         const std::list<unsigned long>& observations) const;
  template <class T>
  Held<T> ModelOfKind(int n, const char* format) const;
  template <class T>
  Held<T> PredictionsOfKind(int n, const char* format, bool numberTwice) const;

  const NCProject* project;
  const NCPredictions* externalPredictions;
};
