#pragma once
// The main window's commands that open the standard plots of the active
// model (scores, loadings, distances, coefficients, VIP, overviews, the
// spectral plots and the batch control charts) and their update rules.
// Each command builds a new data series of requests by vector name and
// hands it on under its title (see CommandOutlets.h). The frame asks this
// target after its own map, so the rules it already has stay its own.
#include "platform/window/CCmdTarget.h"

class CCmdUI;

class PlotCommands : public CCmdTarget {
public:
  // The commands of the plot table and the wavelength-correlation choices.
  enum : UINT {
    kScores3D = 32889,
    kLoadingsComp1 = 32884,
    kLoadings = 32885,
    kLoadings3D = 32882,
    kHotellingRange = 32881,
    kBiPlot = 32883,
    kVariableImportance = 32899,
    kCoefficientsVsVip = 32877,
    kSPlot = 32895,
    kObservedVsPredicted = 32887,
    kCoefficients = 32878,
    kGoodnessOfFit = 32880,
    kOverview = 32900,
    kVariableTrend = 32897,
    kRawSpectrum = 32893,
    kFilteredSpectrum = 32892,
    kWaveCorrelationFirst = 2374,
    kWaveCorrelationLast = 2404,
    kWaveCorrelationMenu = 32894,
    kYVariance = 32902,
    kYResiduals = 32901,
    kNormalProbability = 32886,
    kBatchDModX = 32872,
    kBatchT2Range = 32873,
    kBatchObservedVsPredicted = 32874,
    kBatchScores = 32875,
    kBatchVariable = 32876,
    kBatchVariableImportance = 33058,
    kContributionTowardsAverage = 32774,
    kDefaultAction = 32786,
    kObservationTrend = 32791,
    kVariableAverage = 32898,
    kAddRemoveSeries = 32773,
    kAddToReport = 32990,
  };

  // The one plot command of id (false for an id this target does not own);
  // the road every handler takes, so tests can run a command by its id.
  static bool RunPlotCommand(UINT id);

protected:
  DECLARE_MESSAGE_MAP()

private:
  BOOL OnPlotCommand(UINT id);
  void OnWaveCorrelation(UINT id);
  void OnContributionTowardsAverage();
  void OnDefaultAction();
  void OnObservationTrend();
  void OnVariableAverage();
  void OnUpdateDefaultAction(CCmdUI* ui);
  void OnUpdateObservationTrend(CCmdUI* ui);
  void OnUpdateVariableAverage(CCmdUI* ui);
  void OnAddRemoveSeries();
  void OnUpdateAddRemoveSeries(CCmdUI* ui);
  void OnAddToReport();
  void OnUpdateAddToReport(CCmdUI* ui);
  void OnUpdateAnyComponent(CCmdUI* ui);
  void OnUpdateModelExists(CCmdUI* ui);
  void OnUpdateNormalProbability(CCmdUI* ui);
  void OnUpdateYResidualPlots(CCmdUI* ui);
  void OnUpdateWaveCorrelation(CCmdUI* ui);
  void OnUpdateBatchChart(CCmdUI* ui);
  void OnUpdateBatchVariableImportance(CCmdUI* ui);
  void OnUpdateContribution(CCmdUI* ui);
};
