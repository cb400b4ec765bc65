#pragma once
// One named result series of a model as a series table: rows labelled
// "M<n>.<series>[<number>]", columns that say what the items along the
// vectors are, values from the matrix accessor. Every loaded model and
// prediction set is released before a member returns, on every path.
//
// Members are spread over one source file per family
// (GetProjectData<Family>.cpp); this header declares them all. A member
// returns a new table the caller owns; a column builder returns the columns
// of its series without computing values.
//
// Model numbers: a member given -1 asks the project for model -1 and fails
// with its "Model %i does not exist."; the builders over workset
// observations, Y-scores, X terms and Y terms take -1 as the active model.
#include <initializer_list>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "model/projection/TriState.h"
#include "model/reconstruction/WeightTypeE.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/classlib/CString.h"
#include "project/seriestables/ColumnIDs.h"

class ColumnTerm;
class ColumnTerms;
class NCDataSet;
class NCPredSet;
class NCPredictionOptions;
class NCPredictions;
class NCProject;
class NCStringVector;
class OSCModel;
class PredictiveModel;
class ProjectData;
class ProjectionModel;

class GetProjectData {
 public:
  using Table = std::unique_ptr<ProjectData>;
  using List = std::list<int>;

  // Takes over one use count of predictions (may be null): they serve the
  // members asked about their own model. The project must outlive this.
  GetProjectData(const NCProject* project, const NCPredictions* predictions);
  ~GetProjectData();
  // A copy takes its own use count of the predictions.
  GetProjectData(const GetProjectData& other);
  GetProjectData& operator=(const GetProjectData& other);

  // ---- score, loading and weight series (GetProjectDataLoadings.cpp)
  // Component rows: the listed components in list order (null: 1..R); a
  // number outside the model gives a row of -99 labelled with it. OPLS
  // models add "P" or "O" where the series takes the letter.
  Table GetP(int n, const List* list, TriState::State tri);
  Table GetPo(int n, const List* list, TriState::State tri);
  Table GetPCorr(int n, const List* list);
  Table GetPoCorr(int n, const List* list);
  Table GetW(int n, const List* list, TriState::State tri);
  Table GetWo(int n, const List* list, TriState::State tri);
  Table GetWCorr(int n, const List* list);
  Table GetWStar(int n, const List* list, TriState::State tri);
  Table GetWStarCorr(int n, const List* list);
  Table GetR(int n, const List* list);
  Table GetC(int n, const List* list);
  Table GetCCorr(int n, const List* list);
  Table GetCo(int n, const List* list);
  Table GetQ(int n, const List* list);
  Table GetQo(int n, const List* list);
  Table GetS(int n, const List* list);
  Table GetPC(int n, const List* list, TriState::State tri);
  Table GetWStarC(int n, const List* list, TriState::State tri);
  Table GetPQ(int n, const List* list, TriState::State tri);
  Table GetPoS(int n, const List* list, TriState::State tri);
  Table GetPCCorr(int n, const List* list);
  Table GetPQCorr(int n, const List* list);
  Table GetWStarCCorr(int n, const List* list);
  Table GetU(int n, const List* list);
  Table GetUo(int n, const List* list);
  // Scores of the prediction set; batch (from 1, -1 all) keeps that
  // batch's observations and names it in the labels ("M2.tPS[1]: B07P").
  Table GetTPS(int n, const List* list, int batch);
  // Component a over the cross-validation rounds (listed, or all).
  Table GetPcv(int n, int a, const List* rounds, TriState::State tri);
  Table GetPocv(int n, int a, const List* rounds, TriState::State tri);
  Table GetWcv(int n, int a, const List* rounds, TriState::State tri);
  Table GetWocv(int n, int a, const List* rounds, TriState::State tri);
  Table GetWStarcv(int n, int a, const List* rounds, TriState::State tri);
  Table GetCcv(int n, int a, const List* rounds);
  Table GetCocv(int n, int a, const List* rounds);
  Table GetQcv(int n, int a, const List* rounds);
  Table GetQocv(int n, int a, const List* rounds);
  // One row: the jack-knife standard errors of component a.
  Table GetPcvSE(int n, int a, TriState::State tri);
  Table GetPocvSE(int n, int a, TriState::State tri);
  Table GetWcvSE(int n, int a, TriState::State tri);
  Table GetWocvSE(int n, int a, TriState::State tri);
  Table GetWStarcvSE(int n, int a, TriState::State tri);
  Table GetCcvSE(int n, int a);
  Table GetCocvSE(int n, int a);
  Table GetQcvSE(int n, int a);
  Table GetQocvSE(int n, int a);
  Table GetPCcvSE(int n, int a, TriState::State tri);
  Table GetPQcvSE(int n, int a, TriState::State tri);
  Table GetWStarCcvSE(int n, int a, TriState::State tri);
  // One row: the centring offsets ("M<n>.Xavg") or scaling weights
  // ("M<n>.Xws") of the X or Y variables.
  Table GetXWeights(int n, TriState::State tri);
  Table GetXOffsets(int n, TriState::State tri);
  Table GetYWeights(int n);
  Table GetYOffsets(int n);

  // ---- model summaries (GetProjectDataSummaries.cpp)
  // One row, one column per component 1..A (0..A for S2X, SSX, S2Y, SSY).
  Table GetR2X(int n);
  Table GetR2XAdj(int n);
  Table GetR2XCum(int n);
  Table GetR2XAdjCum(int n);
  Table GetR2Y(int n);
  Table GetR2YCum(int n);
  Table GetR2YAdj(int n);
  Table GetR2YAdjCum(int n);
  Table GetQ2(int n);
  Table GetQ2Cum(int n);
  Table GetSDT(int n);
  Table GetSDU(int n);
  Table GetS2X(int n);
  Table GetSSX(int n);
  Table GetS2Y(int n);
  Table GetSSY(int n);
  // Component rows over the X terms, Y terms or workset observations.
  Table GetQ2VX(int n, const List* list);
  Table GetQ2VXCum(int n, const List* list);
  Table GetQ2VY(int n, const List* list);
  Table GetQ2VYCum(int n, const List* list);
  Table GetOLevY(int n, const List* list);
  // One row per term (null: the model's X or Y terms), one column per
  // component 1..A.
  Table GetR2VXPerComponent(int n, const ColumnTerms* terms);
  Table GetR2VXCumPerComponent(int n, const ColumnTerms* terms);
  Table GetR2VXAdjCumPerComponent(int n, const ColumnTerms* terms);
  Table GetQ2VXPerComponent(int n, const ColumnTerms* terms);
  Table GetQ2VXCumPerComponent(int n, const ColumnTerms* terms);
  Table GetR2VYPerComponent(int n, const ColumnTerms* terms);
  Table GetR2VYCumPerComponent(int n, const ColumnTerms* terms);
  Table GetR2VYAdjCumPerComponent(int n, const ColumnTerms* terms);
  Table GetQ2VYPerComponent(int n, const ColumnTerms* terms);
  Table GetQ2VYCumPerComponent(int n, const ColumnTerms* terms);
  Table GetRMSEcvPerComponent(int n, const ColumnTerms* terms);
  // Labelled "(trans)" or "(as WS)" after the term as the model's
  // prediction options transform and scale the predictions.
  Table GetRMSEPPerComponent(int n, const ColumnTerms* terms);

  // ---- contributions (GetProjectDataContributions.cpp)
  // One row over the X terms (Y terms for DModY) labelled with the model,
  // the compared observations and the weight. Observation lists hold
  // positions (from 1) among the workset's observations, or the prediction
  // set's for the PS members; an empty reference is the average. An empty
  // observation list, or a position outside the observations, is an
  // NCError. Weight types 5 and 6 name the Y term yIndex (from 1) in the
  // label; an index outside the Y terms is an Exception.
  using BatchPoints = std::vector<std::pair<CString, float>>;
  Table GetContributionScoresSingleWeight(int n, const List& reference, const List& observations,
                                          WeightTypeE::WeightType weight, int component, int yIndex,
                                          TriState::State tri);
  Table GetContributionScoresPSSingleWeight(int n, const List& reference, const List& observations,
                                            WeightTypeE::WeightType weight, int component, int yIndex,
                                            TriState::State tri);
  // components: the weights' components in label order (null: 1..A).
  Table GetContributionScoresMultiWeight(int n, const List& reference, const List& observations,
                                         WeightTypeE::WeightType weight, const List* components, TriState::State tri);
  Table GetContributionScoresPSMultiWeight(int n, const List& reference, const List& observations,
                                           WeightTypeE::WeightType weight, const List* components,
                                           TriState::State tri);
  Table GetContributionDModX(int n, const List& observations, WeightTypeE::WeightType weight, int component,
                             int yIndex, TriState::State tri);
  Table GetContributionDModXPS(int n, const List& observations, WeightTypeE::WeightType weight, int component,
                               int yIndex, TriState::State tri);
  // Only the weights None and RYCum.
  Table GetContributionDModY(int n, const List& observations, WeightTypeE::WeightType weight, int component);
  Table GetContributionDModYPS(int n, const List& observations, WeightTypeE::WeightType weight, int component);
  // Batch points (batch name, maturity) of a batch model or its prediction
  // set; combined asks for every point against the average batch, summed
  // as a root mean square, and says so in the label.
  Table GetContributionScoresSingleWeight(int n, const BatchPoints& reference, const BatchPoints& points,
                                          WeightTypeE::WeightType weight, int component, int yIndex,
                                          TriState::State tri, bool combined);
  Table GetContributionScoresPSSingleWeight(int n, const BatchPoints& reference, const BatchPoints& points,
                                            WeightTypeE::WeightType weight, int component, int yIndex,
                                            TriState::State tri, bool combined);
  Table GetContributionScoresMultiWeight(int n, const BatchPoints& reference, const BatchPoints& points,
                                         WeightTypeE::WeightType weight, const List* components, TriState::State tri,
                                         bool combined);
  Table GetContributionScoresPSMultiWeight(int n, const BatchPoints& reference, const BatchPoints& points,
                                           WeightTypeE::WeightType weight, const List* components,
                                           TriState::State tri, bool combined);

  // ---- coefficient and VIP series (GetProjectDataCoefficients.cpp)
  // One row per Y term (null: the model's), the constant then the X terms
  // in the columns; a the number of components.
  Table GetCoefficients(int n, int a, const ColumnTerms* yTerms, TriState::State tri);
  Table GetCoefficientsMLR(int n, int a, const ColumnTerms* yTerms, TriState::State tri);
  Table GetCoefficientsCenterd(int n, int a, const ColumnTerms* yTerms, TriState::State tri);
  // "(resolved)" ends the labels when hierarchical terms were resolved; the
  // table's coefficient status says which.
  Table GetCoefficientsCenterdScaled(int n, int a, const ColumnTerms* yTerms, TriState::State tri,
                                     TriState::State resolve);
  // type is a PredictiveModel::CoefficientType. An OPLS model shows at
  // least its predictive block: "[P+orthogonal]".
  Table GetCoefficientsRotated(int n, int a, const ColumnTerms* yTerms, TriState::State tri, int type);
  // Half-widths of the intervals; rows of -99 when the model shows none
  // (no cross validation, or the confidence level 0).
  Table GetCoefficientsCenterdScaledCI(int n, int a, const ColumnTerms* yTerms, TriState::State tri);
  // The coefficients of one response over the listed (or all) rounds.
  Table GetCoefficientsCenterdScaledcv(int n, int a, const ColumnTerm& yTerm, const List* rounds,
                                       TriState::State tri);
  Table GetCoefficientsCenterdScaledcvSE(int n, int a, const ColumnTerm& yTerm, TriState::State tri);
  // O2PLS: one row per Y term over the X terms.
  Table GetYRelatedProfiles(int n, const ColumnTerms* yTerms);
  // a of 0 or less: all components; a row of -99 without intervals.
  Table GetVIPCI(int n, int a, TriState::State tri);
  Table GetVIPcv(int n, int a, const List* rounds, TriState::State tri);

  // ---- data-set series and tables (GetProjectDataDataSets.cpp)
  // The observations of dataset d (numbered as the project numbers its
  // datasets), of one batch and/or phase when either is not 0; the
  // variables of dataset d, the uncompressed ones when the project's options
  // ask for reconstructed wavelets and its filter holds the compression.
  ColumnIDs GetVarDSColumnIDs(int d, int batch, int phase);
  ColumnIDs GetObsDSColumnIDs(int d);
  // Jack-knife standard errors of the cross-validated prediction errors:
  // one row per term (null: the model's Y terms), one column per component.
  Table GetYPredCVErrSE(int n, const ColumnTerms* terms);
  // The CV-ANOVA table: rows SS, DF, MS, F, p, SD; columns Total corr.,
  // Regression, Residual for discriminant models, else a name column and
  // Total corr, Regression, Residual per Y variable.
  Table GetManovaTable(int n);
  ColumnIDs GetManovaTableColumnIDs(int n);
  // "Misclassification Table for Model n" with the other class models of
  // n's group; NCError for a model without a record.
  void GetMissClassificationCaption(int n, CString& caption);

  // ---- batch series (GetProjectDataBatches.cpp)
  // One column per batch of model n's workset (of its prediction set for
  // PS), named after its first observation, titled "Batches"; NCError "Not
  // a batch model" for a project without batches.
  ColumnIDs GetOOCBatchSumsColumnIDs(int n);
  ColumnIDs GetPSOOCBatchSumsColumnIDs(int n);
  // On a batch-level project: the X variables of the observation-level
  // model of phase (from 1 among the batch-level phase names).
  ColumnIDs GetBatchVariableImportanceColumnIDs(int phase);
  // One row over the batches: the percentage of each aligned trajectory's
  // area outside the limits at s1 (and s2, unless -99) standard deviations.
  Table GetDModXAlignedOOCBatchSums(int n, int a, double s);
  Table GetDModXPSAlignedOOCBatchSums(int n, int a, double s);
  Table GetTAlignedOOCBatchSums(int n, int a, double s1, double s2);
  Table GetTPSAlignedOOCBatchSums(int n, int a, double s1, double s2);
  Table GetXVarAlignedOOCBatchSums(int n, bool unscale, bool untransform, const ColumnTerm& x, double s1, double s2);
  Table GetXVarPSAlignedOOCBatchSums(int n, bool unscale, bool untransform, const ColumnTerm& x, double s1,
                                     double s2);
  Table GetYPredAlignedOOCBatchSums(int n, int a, bool unscale, bool untransform, const ColumnTerm& y, double s1,
                                    double s2);
  Table GetYPredPSAlignedOOCBatchSums(int n, int a, bool unscale, bool untransform, const ColumnTerm& y, double s1,
                                      double s2);
  // Against the critical T2 at 0.99 of components min(c1, c2)..max(c1, c2).
  Table GetT2RangeAlignedOOCBatchSums(int n, int c1, int c2);
  Table GetT2RangePSAlignedOOCBatchSums(int n, int c1, int c2);
  // One row per listed (1-based position among the batch-condition
  // variables; null all) batch-condition variable, one column per
  // observation of dataset d, of model n's workset or of the prediction
  // set. NCError for a position outside the batch-condition variables.
  Table GetDatasetBatchConditionVar(int d, const List* positions);
  Table GetModelBatchConditionVar(int n, const List* positions);
  Table GetPredSetBatchConditionVar(const List* positions);

  // ---- VIP, lag and impulse-response series (GetProjectDataCoefficientSeries.cpp)
  // One row "M<n>.VIP[<a>]cvSE" over the X terms.
  Table GetVIPcvSE(int n, int a, TriState::State tri);
  // One row per listed component (null: 1..A) over the X terms.
  Table GetVIP(int n, const List* comps, TriState::State tri);
  // One row named after x, one column per lagged copy of x among the X
  // terms (identified by its lag), in term order.
  Table GetVIPLag(int n, int a, const ColumnTerm& x);
  Table GetWLag(int n, int a, const ColumnTerm& x);
  Table GetWStarLag(int n, int a, const ColumnTerm& x);
  Table GetPLag(int n, int a, const ColumnTerm& x);
  // As the lag series; the label ends in " Y=" and the response's name.
  Table GetCoeffCSLag(int n, int a, const ColumnTerm& x, const ColumnTerm& yTerm);
  Table GetCoeffCScvSELag(int n, int a, const ColumnTerm& x, const ColumnTerm& yTerm, TriState::State tri);
  // One row per listed Y position (null: all responses) over the lags of x
  // up to endLag.
  Table GetImpulseResponse(int n, int a, const ColumnTerm& x, int startLag, int endLag, const List* yIndexes);
  // The lags of x's lagged copies up to endLag.
  ColumnIDs GetImpulseResponseColumnIDs(int n, int endLag, const ColumnTerm& x);

  // ---- contributions of batch points to the distances (GetProjectDataContributionSeries.cpp)
  // One row over the X terms (Y terms for DModY) labelled with the model,
  // the component, the points and the weight. DModY takes only the weights
  // None and RYCum.
  Table GetContributionDModX(int n, const BatchPoints& points, WeightTypeE::WeightType weight, int component,
                             int yCol, TriState::State tri);
  Table GetContributionDModXPS(int n, const BatchPoints& points, WeightTypeE::WeightType weight, int component,
                               int yCol, TriState::State tri);
  Table GetContributionDModY(int n, const BatchPoints& points, WeightTypeE::WeightType weight, int component);
  Table GetContributionDModYPS(int n, const BatchPoints& points, WeightTypeE::WeightType weight, int component);

  // ---- the project's OSC filter (GetProjectDataOSCSeries.cpp)
  // One row per listed OSC component (null: all the filter has); NCError
  // 10256 without a filter holding an OSC model.
  Table GetOSCScores(const List* comps);
  Table GetOSCP(const List* comps);
  Table GetOSCW(const List* comps);
  Table GetOSCWStar(const List* comps);
  // Remaining SS (%), Y-Angle and Eigenvalue per component.
  Table GetOSCOverView(const List* comps);

  // ---- fit statistics series (GetProjectDataFitSeries.cpp)
  // One row "M<n>.Eig" or "M<n>.Iter" over the components.
  Table GetEigenValues(int n);
  Table GetIterations(int n);
  // One row per listed component (null: 0..A for S2VX and S2VY, else
  // 1..A), one column per X or Y term. The RMSE labels end in "(trans)" or
  // "(as WS)" as the model's predictions are transformed and scaled; RMSEP
  // counts the prediction set's components and reads its model's options.
  Table GetS2VX(int n, const List* comps);
  Table GetS2VY(int n, const List* comps);
  Table GetR2VX(int n, const List* comps);
  Table GetR2VXCum(int n, const List* comps);
  Table GetR2VY(int n, const List* comps);
  Table GetR2VYCum(int n, const List* comps);
  Table GetR2VXAdj(int n, const List* comps);
  Table GetR2VXAdjCum(int n, const List* comps);
  Table GetR2VYAdj(int n, const List* comps);
  Table GetR2VYAdjCum(int n, const List* comps);
  Table GetRMSEE(int n, const List* comps);
  Table GetRMSEcv(int n, const List* comps);
  Table GetRMSEP(int n, const List* comps);

  // ---- variable and observation value series (GetProjectDataValueSeries.cpp)
  // One row per term (null: the source's X or Y terms) over the workset's
  // (prediction set's) observations, named by the term and the data space:
  // "(as WS)", "(trans)" when only unscaled, nothing when untransformed
  // (which unscales as well; such rows decode dates and levels unless the
  // batch model's Y is treated, which the label names). batch (from 1, -1
  // all) keeps one batch's observations and names it after ": ".
  Table GetXVar(int n, bool unscale, bool untransform, const ColumnTerms* terms, int batch);
  Table GetXVarPS(int n, bool unscale, bool untransform, const ColumnTerms* terms, int batch);
  Table GetYVar(int n, bool unscale, bool untransform, const ColumnTerms* terms, int batch);
  // yFromPredictions stays set on this accessor for later calls.
  Table GetYVarPS(int n, bool unscale, bool untransform, const ColumnTerms* terms, int batch, bool yFromPredictions);
  Table GetYVarUntreated(int n, const ColumnTerms* terms, int batch);
  Table GetYVarUntreatedPS(int n, const ColumnTerms* terms, int batch);
  // One row per listed observation number (null: the model's), which the
  // model must hold: NCError naming it by its user ID otherwise.
  Table GetXObs(int n, bool unscale, bool untransform, const std::list<unsigned long>* observations,
                TriState::State reconstruct);
  Table GetYObs(int n, bool unscale, bool untransform, const std::list<unsigned long>* observations);
  // Raw values of dataset d (or the prediction set) by variable at the
  // listed 1-based positions (null all, empty none) over its observations,
  // of one batch and/or phase when either is not 0; by observation (null or
  // empty all) over its variables. Rows decode dates and levels.
  Table GetVarDS(int dataset, const List* variables, int batch, int phase);
  Table GetVarPS(const List* variables, int batch, int phase) const;
  Table GetObsDS(int dataset, const List* observations);
  Table GetCVGroups(int n);
  // One row per coded X variable of the prediction set (the listed
  // positions, or all); a qualitative variable is one row.
  Table GetCodedXVarPS(int n, const List* rows);
  // The default date/time variable's values, decoded; null when the project
  // has none.
  Table GetDateTimeVariable(int n);
  Table GetDateTimePSVariable(int n);

  // ---- score series (GetProjectDataScoreSeries.cpp)
  // Component rows over the workset's observations (the prediction set's
  // for PS); batch (from 1, -1 all) keeps that batch's observations and ends
  // the labels with ": " and its name, before an OPLS "P" or "O".
  Table GetT(int n, const List* comps, int batch);
  Table GetTo(int n, const List* comps);
  Table GetToPS(int n, const List* comps);
  Table GetTcvExcluded(int n, const List* comps, int batch);
  Table GetTocvExcluded(int n, const List* comps);
  // Component a over the listed (or all) cross-validation rounds.
  Table GetTcv(int n, int a, const List* rounds);
  Table GetTcvPS(int n, int a, const List* rounds);
  // One row: the jack-knife standard errors of component a's scores.
  Table GetTcvSE(int n, int a);
  Table GetTcvSEPS(int n, int a);
  Table GetTocvSE(int n, int a);
  // One row named after the first listed component; NCError for none.
  Table GetTCorrExt(int n, const List& comps, const std::vector<bool>& predictive);
  Table GetToCorr(int n, const List& comps, const std::vector<bool>& predictive);

  // ---- distance, leverage and risk series (GetProjectDataDistanceSeries.cpp)
  // Without a list the rows run over components 0..A (1..A for T2, MPow and
  // the outlier risks). "(Norm)"/"(Abs)" and ", Weighted residuals" say
  // what normalised and weighted asked of the values (the model's options
  // where they ask for its setting).
  Table GetDModX(int n, const List* comps, TriState::State normalised, TriState::State weighted, int batch);
  // Rows shown with four decimals; an empty list gives a table of no rows.
  Table GetPModX(int n, const List* comps);
  Table GetDModY(int n, const List* comps);
  Table GetPModY(int n, const List* comps);
  Table GetT2(int n, const List* comps, int batch);
  // One row over components first..last in either order, labelled low first.
  Table GetT2Range(int n, int first, int last, int batch);
  // Without a list: components 1..A, OPLS "P" or "O".
  Table GetOLevX(int n, const List* comps);
  // n = -1: the project's active model.
  Table GetMPowX(int n, const List* comps);
  Table GetORiskPooled(int n, const List* comps);
  // Rows "M<n>.ORisk[<a>], Y=<name of yTerm>".
  Table GetORisk(int n, const ColumnTerm& yTerm, const List* comps);
  Table GetDModXPS(int n, const List* comps, TriState::State normalised, TriState::State weighted, int batch);
  Table GetDModXPSCombined(int n, const List* comps, TriState::State normalised, TriState::State weighted);
  Table GetPModXPS(int n, const List* comps);
  Table GetPModXPSCombined(int n, const List* comps);
  Table GetDModYPS(int n, const List* comps);
  Table GetPModYPS(int n, const List* comps);
  Table GetT2PS(int n, const List* comps, int batch);
  Table GetT2RangePS(int n, int first, int last, int batch);

  // ---- residual and reconstructed X series (GetProjectDataResidualSeries.cpp)
  // Per variable: one row per term (null: the source's X or Y terms) over
  // the observations of the workset or of the prediction set. Labels end in
  // "(trans)" (unscaled) or "(as WS)" unless untransformed, then "ST" when
  // the residuals are standardised (standardize 1, or 2 and the options of
  // the model concerned do not ask for raw residuals).
  Table GetXVarRes(int n, int comp, bool unscale, bool untransform, const ColumnTerms* terms,
                   TriState::State standardize);
  Table GetXVarResPS(int n, int comp, bool unscale, bool untransform, const ColumnTerms* terms,
                     TriState::State standardize);
  Table GetXVarResO2PLS(int n, int predictive, int xOrthogonal, int yOrthogonal, bool unscale, bool untransform,
                        const ColumnTerms* terms, TriState::State standardize);
  Table GetYVarRes(int n, int comp, bool unscale, bool untransform, const ColumnTerms* terms,
                   TriState::State standardize);
  Table GetYVarResPS(int n, int comp, bool unscale, bool untransform, const ColumnTerms* terms,
                     TriState::State standardize);
  // Reconstructed X; a choice of 2 takes the model's (prediction set's)
  // prediction options, and rows are decodable when both end up 1.
  Table GetXVarPred(int n, int comp, TriState::State unscale, TriState::State untransform, const ColumnTerms* terms);
  Table GetXVarPredPS(int n, int comp, TriState::State unscale, TriState::State untransform,
                      const ColumnTerms* terms);
  // Per observation: one row per listed observation number (null: all of
  // the source's, in its order); a number the source lacks is an NCError.
  using ObservationList = std::list<unsigned long>;
  Table GetXObsRes(int n, int comp, bool unscale, bool untransform, const ObservationList* observations,
                   TriState::State reconstruct);
  Table GetXObsResPS(int n, int comp, bool unscale, bool untransform, const ObservationList* observations,
                     TriState::State reconstruct);
  Table GetYObsRes(int n, int comp, bool unscale, bool untransform, const ObservationList* observations);
  Table GetYObsResPS(int n, int comp, bool unscale, bool untransform, const ObservationList* observations);
  Table GetXObsPred(int n, int comp, TriState::State unscale, TriState::State untransform,
                    const ObservationList* observations, TriState::State reconstruct);
  Table GetXObsPredPS(int n, int comp, TriState::State unscale, TriState::State untransform,
                      const ObservationList* observations, TriState::State reconstruct);

  // ---- Y prediction series (GetProjectDataYPredictionSeries.cpp)
  // One row per Y term (null: the model's or the prediction set's) over the
  // observations. Fitted and predicted values in the response's units are
  // labelled "Predicted <term>"; otherwise labels end in "(trans)" or
  // "(as WS)". A listed term that is not a Y term is an NCError for the
  // members that check it (YPred, YPredPS, YPredCV, YPredCVErr). batch
  // (from 1; -1 all) keeps that batch's observations and names it.
  Table GetYPred(int n, int a, TriState::State unscale, TriState::State untransform, const ColumnTerms* yTerms,
                 int batch);
  Table GetYPredPS(int n, int a, TriState::State unscale, TriState::State untransform, const ColumnTerms* yTerms,
                   int batch);
  Table GetYPredCV(int n, int a, const ColumnTerms* yTerms);
  Table GetYPredCVErr(int n, int a, const ColumnTerms* yTerms);
  Table GetYPredPScvSE(int n, int a, const ColumnTerms* yTerms);
  Table GetSerrU(int n, int a, const ColumnTerms* yTerms);
  Table GetSerrL(int n, int a, const ColumnTerms* yTerms);
  Table GetSerrUPS(int n, int a, const ColumnTerms* yTerms, TriState::State unscale, TriState::State untransform);
  Table GetSerrLPS(int n, int a, const ColumnTerms* yTerms, TriState::State unscale, TriState::State untransform);
  // One row per listed cross-validation round (null: all) of one Y term.
  Table GetYPredPSCV(int n, int a, const ColumnTerm& yTerm, TriState::State unscale, TriState::State untransform,
                     const List* rounds);
  Table GetYPredPSCVConfIntPlus(int n, int a, TriState::State unscale, TriState::State untransform,
                                const ColumnTerms* yTerms);
  Table GetYPredPSCVConfIntMinus(int n, int a, TriState::State unscale, TriState::State untransform,
                                 const ColumnTerms* yTerms);

  // ---- batch-aligned series (GetProjectDataAlignedSeries.cpp)
  // Rows are batches of batch model n (of its prediction set for PS), or
  // the listed ones: a batch from 1, -1 the average and 0 the standard
  // deviation over all batches; null all batches. Columns are the points
  // of the model's maturity grid, each naming the listed batches (sorted,
  // once each; the empty name alone without a list). NCError when the
  // model or prediction set keeps no maturity grid.
  ColumnIDs GetAlignedColumnIDs(int n, const List* batches);
  ColumnIDs GetAlignedPSColumnIDs(int n, const List* batches);
  Table GetAlignedT(int n, int comp, const List* batches);
  Table GetAlignedT2(int n, int comp, const List* batches);
  Table GetAlignedDModX(int n, int comp, const List* batches);
  // Hotelling's T2 over the components first to last, either order.
  Table GetAlignedT2Range(int n, int first, int last, const List* batches);
  Table GetAlignedTPS(int n, int comp, const List* batches);
  Table GetAlignedT2PS(int n, int comp, const List* batches);
  Table GetAlignedDModXPS(int n, int comp, const List* batches);
  Table GetAlignedT2RangePS(int n, int first, int last, const List* batches);
  // Rows of one variable, labelled "(as WS)", "(trans)" or nothing after it
  // as unscale and untransform choose. A term the batch model does not have
  // gives an empty pointer; one the prediction set lacks is an NCError.
  Table GetAlignedXVar(int n, bool unscale, bool untransform, const ColumnTerm& term, const List* batches);
  Table GetAlignedYVar(int n, bool unscale, bool untransform, const ColumnTerm& term, const List* batches);
  Table GetAlignedYPred(int n, int comp, bool unscale, bool untransform, const ColumnTerm& term,
                        const List* batches);
  Table GetAlignedXVarPS(int n, bool unscale, bool untransform, const ColumnTerm& term, const List* batches);
  Table GetAlignedYVarPS(int n, bool unscale, bool untransform, const ColumnTerm& term, const List* batches);
  Table GetAlignedYPredPS(int n, int comp, bool unscale, bool untransform, const ColumnTerm& term,
                          const List* batches);
  // One row: the maturity grid.
  Table GetAlignedTimeMaturity(int n);
  Table GetAlignedTimeMaturityPS(int n);
  // The average row (when asked) above the standard-deviation row (when
  // asked), over all batches; neither gives a table without rows.
  Table GetAlignedTStdDevAndAverage(int n, int comp, bool average, bool stdDev);
  Table GetAlignedDModXStdDevAndAverage(int n, int comp, bool average, bool stdDev);
  Table GetAlignedXVarStdDevAndAverage(int n, bool unscale, bool untransform, const ColumnTerm& term, bool average,
                                       bool stdDev);
  Table GetAlignedT2RangeStdDevAndAverage(int n, int first, int last, bool average, bool stdDev);
  Table GetAlignedT2StdDevAndAverage(int n, int comp, bool average, bool stdDev);
  Table GetAlignedTPSStdDevAndAverage(int n, int comp, bool average, bool stdDev);
  Table GetAlignedT2PSStdDevAndAverage(int n, int comp, bool average, bool stdDev);
  Table GetAlignedDModXPSStdDevAndAverage(int n, int comp, bool average, bool stdDev);
  Table GetAlignedT2RangePSStdDevAndAverage(int n, int first, int last, bool average, bool stdDev);
  Table GetAlignedYVarStdDevAndAverage(int n, bool unscale, bool untransform, const ColumnTerm& term, bool average,
                                       bool stdDev);
  Table GetAlignedYPredStdDevAndAverage(int n, int comp, bool unscale, bool untransform, const ColumnTerm& term,
                                        bool average, bool stdDev);
  Table GetAlignedYVarPSStdDevAndAverage(int n, bool unscale, bool untransform, const ColumnTerm& term,
                                         bool average, bool stdDev);
  Table GetAlignedYPredPSStdDevAndAverage(int n, int comp, bool unscale, bool untransform, const ColumnTerm& term,
                                          bool average, bool stdDev);
  Table GetAlignedXVarPSStdDevAndAverage(int n, bool unscale, bool untransform, const ColumnTerm& term,
                                         bool average, bool stdDev);
  // ---- batch importance, misclassification and PLS trees (GetProjectDataClassificationSeries.cpp)
  // On a batch-level project: one row "M<n>.VIP[<comp>]_<phase name>" over
  // the variables of the phase's model in the observation-level project.
  Table GetBatchVariableImportance(int n, int comp, const ColumnTerm* yTerm, int phase);
  // Rows: the true classes, then "No class"; columns: "Members", the
  // predicted classes, no class, then (with all combinations) the sets of
  // two or more classes. threshold -99 takes the default.
  Table GetMissClassification(int n, bool allCombinations, float threshold);
  // One column "M<m>" per model of the PLS tree of n (n and the models
  // below it, in increasing number); the list holds the node properties.
  ColumnIDs GetPLSTreeListColumnIDs(int n) const;
  Table GetPLSTreeList(int n) const;
  // ---- column builders, the bases (GetProjectDataColumns.cpp)
  // Workset observations in workset order, with their classes; a batch
  // index other than -1 keeps that batch's observations.
  ColumnIDs GetTColumnIDs(int n, int batch);
  // The prediction set's observations of model n (-1 is not replaced).
  ColumnIDs GetTPSColumnIDs(int n, int batch);
  ColumnIDs GetUColumnIDs(int n);
  // Y terms, block 1.
  ColumnIDs GetCColumnIDs(int n);
  // X terms, block 0; reconstructed from wavelet compression when tri asks
  // for it for this model.
  ColumnIDs GetPColumnIDs(int n, TriState::State tri);
  // X terms (block 0) then Y terms (block 1).
  ColumnIDs GetWStarCColumnIDs(int n, TriState::State tri);
  ColumnIDs GetPCcvSEColumnIDs(int n, TriState::State tri);
  // Components 1..A; SSX 0..A; the PLS model's 1..A.
  ColumnIDs GetR2XCumColumnIDs(int n);
  ColumnIDs GetSSXColumnIDs(int n);
  ColumnIDs GetYPredCVErrSEColumnIDs(int n);
  // The constant term, then the coefficients' X terms (the resolved
  // hierarchical ones when resolve asks for them), block 0.
  ColumnIDs GetCoefficientsCenterdScaledColumnIDs(int n, TriState::State tri, TriState::State resolve);
  // The lags of the lagged forms of term among the model's X terms.
  ColumnIDs GetCoeffCSLagColumnIDs(int n, const ColumnTerm& term);
  ColumnIDs GetCoeffCScvSELagColumnIDs(int n, const ColumnTerm& term, TriState::State tri);
  // The prediction set's observations, of one batch and/or phase (0 any).
  ColumnIDs GetVarPSColumnIDs(int batch, int phase);
  // The OSC model's observations and original variables; null asks the
  // project's filter model for it.
  ColumnIDs GetOSCScoresColumnIDs(const OSCModel* model);
  ColumnIDs GetOSCPColumnIDs(const OSCModel* model);
  ColumnIDs GetOSCOverViewColumnIDs();

  // ---- column builders that delegate to a base (table in the .inc)
#define OZ_COLUMNS_N(name, call) ColumnIDs name(int n);
#define OZ_COLUMNS_NB(name, call) ColumnIDs name(int n, int batch);
#define OZ_COLUMNS_NT(name, call) ColumnIDs name(int n, TriState::State tri);
#define OZ_COLUMNS_TERM(name) ColumnIDs name(int n, const ColumnTerm& term);
#define OZ_COLUMNS_OSC(name) ColumnIDs name(const OSCModel* model);
#include "project/accessors/GetProjectDataColumnBuilders.inc"
#undef OZ_COLUMNS_N
#undef OZ_COLUMNS_NB
#undef OZ_COLUMNS_NT
#undef OZ_COLUMNS_TERM
#undef OZ_COLUMNS_OSC

  // ---- label helpers, public for the family files' free helpers and tests
  // The format with each "%i" replaced by the next number and "%%" by "%";
  // nothing else in it is interpreted, so names copied in stay literal.
  static CString FormatLabel(const char* format, std::initializer_list<int> numbers);
  // A name copied into a label format, every "%" doubled.
  static CString EscapeForLabel(const char* name);

  // Members of later families reach the matrix accessor through this.
  struct Matrices;

 protected:
  // names gets one label per row: "format" with n and each listed number
  // (1..count without a list), "P" or "O" appended when predictive > 0.
  static void FillRows(const List* list, NCStringVector& names, const char* format, int n, int count, int predictive);
  // The first stage of a cross-validation label: the format's "%i" is a,
  // its "%%i" stay for n and the round; the OPLS letter of a when asked.
  static CString CrossValidationFormat(const char* format, int a, int predictive);
  // Whether the model's Y values are used as imported (not a batch model
  // with treated Y); true for a number without a record.
  bool IsUntreated(int n) const;
  // Keeps the columns (and values) of batch (from 1) of observation
  // columns and appends ": name" to labelTemplate. NCError for a project
  // without batches or an index outside 1..batches, before anything is cut.
  void RestrictColumnsToBatch(ColumnIDs& columns, NCDataMatrix<float>* values, int batch, CString* labelTemplate) const;
  // The predictive component count of an OPLS model, else -1.
  static int PredictiveCount(const ProjectionModel* model);
  // A new table of named rows.
  Table NamedTable(const NCStringVector& names, const ColumnIDs& columns, const NCDataMatrix<float>& values) const;
  // Component rows: FillRows over list (1..count without one).
  Table ComponentTable(const List* list, int count, const char* format, int n, int predictive, const ColumnIDs& columns,
                       const NCDataMatrix<float>& values) const;
  // Component rows of an O2PLS model's orthogonal vectors: a model without
  // components of that kind gives a table of no rows over the columns
  // (listed components are rows of missing values).
  Table OrthogonalTable(const List* list, int count, const char* format, int n, const ColumnIDs& columns,
                        const NCDataMatrix<float>& values) const;
  // Rows of component a over the listed (or all) cross-validation rounds.
  Table RoundTable(const List* rounds, int a, const char* format, int n, int predictive, const ColumnIDs& columns,
                   const NCDataMatrix<float>& values) const;
  // One row per term: format holds "%i" for n and "%%s" for the term.
  Table TermTable(const ColumnTerms& terms, const char* format, int n, const ColumnIDs& columns,
                  const NCDataMatrix<float>& values) const;
  Table SingleRowTable(const CString& name, const ColumnIDs& columns, const NCDataMatrix<float>& values) const;
  // The one row of jack-knife standard errors; NCError with absent (its
  // "%i" the model number) when the model keeps no cross-validation set
  // for them.
  Table StandardErrorTable(const CString& name, const char* absent, int n, const ColumnIDs& columns,
                           const NCDataMatrix<float>& values) const;
  // Observation columns of the numbers, only those of one batch and/or
  // phase when either is not 0.
  ColumnIDs ObservationColumns(ColumnIDs::Numbers observations, int batch, int phase) const;

  // Hotelling's T2 rows of the listed (null: 1..A) components of either
  // source, restricted to batch unless it is -1.
  Table MakeT2Series(const ProjectionModel* source, ColumnIDs columns, const char* format, const List* comps, int n,
                     int batch);
  Table MakeT2Series(const NCPredictions* source, ColumnIDs columns, const char* format, const List* comps, int n,
                     int batch);
  Table T2Table(std::unique_ptr<NCDataMatrix<float>> values, ColumnIDs columns, const char* format, const List& comps,
                int n, int batch);

  // ---- rows of the data-set and prediction accessors (GetProjectDataDataSets.cpp)
  // numbers gets the variable (observation) numbers of dataset d at the
  // listed positions, or of the first count; 0 for a position outside.
  // An empty list gives no variables but the first count observations.
  void FillVariableDataSet(const List* positions, NCIntegralVector<unsigned long, 0>& numbers, int d, int count);
  void FillObservationDataSet(const List* positions, NCIntegralVector<unsigned long, 0>& numbers, int d, int count);
  // One row per listed variable (column of data; all without a list), one
  // column per prediction-set observation; numbers gets their variables.
  static NCDataMatrix<float> FillVariablePredSetMatrix(const NCDataMatrix<float>* data, const List* positions,
                                                       NCIntegralVector<unsigned long, 0>& numbers,
                                                       const NCPredSet* predSet);
  // rowTemplate becomes "M<n>.<name>[<a>](%s)" with the options' suffix;
  // returns terms after checking that each is a Y term of the model (NCError
  // naming the first that is not), or the model's Y terms without any.
  const ColumnTerms* FormatYPredCVRowTemplate(const PredictiveModel& model, const NCPredictionOptions& options, int n,
                                              int a, CString& rowTemplate, const char* name,
                                              const ColumnTerms* terms) const;
  // The dataset with one use count, or NCError naming d.
  const NCDataSet* LoadDataSet(int d) const;

  std::unique_ptr<Matrices> matrices;
  const NCProject* project;
  const NCPredictions* predictions;
};
