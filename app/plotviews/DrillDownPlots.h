#pragma once
// The plots that drill down from marks: score and DModX contribution plots
// of marked observations, the trend of marked observations or variables,
// the control chart of a batch variable and the average of marked
// variables. Each builds a new data series of one kind of request and opens
// it as a 2D plot window linked to the view it came from. The Make*
// functions build the series without opening it (null when nothing is to
// be shown); they may throw the system's Exception with the text the user
// is shown.
#include <memory>
#include <set>
#include <vector>

class CWnd;
class OzDataSeries;
class OzDataSeriesHolder;
class OzProjectData;

// The data source (0 the work set, n a prediction set) whose marks a
// contribution or trend plot uses; -1 when none (or the user cancelled the
// choice between several).
int SelectContributionSource(const OzDataSeries* series);

std::unique_ptr<OzDataSeries> MakeScoreContributionSeries(const OzDataSeries* series, bool towardsAverage,
                                                          OzDataSeriesHolder* holder, bool resolve);
std::unique_ptr<OzDataSeries> MakeDModXContributionSeries(const OzDataSeries* series, OzDataSeriesHolder* holder);
std::unique_ptr<OzDataSeries> MakeObservationTrendSeries(const OzDataSeries* series, OzDataSeriesHolder* holder);
// title receives "Variable Trend" or "Variable Trend Control Chart".
std::unique_ptr<OzDataSeries> MakeVariableTrendSeries(const OzDataSeries* series, OzDataSeriesHolder* holder,
                                                      const char*& title);
std::unique_ptr<OzDataSeries> MakeVariableAverageSeries();

// The time of each marked point of a batch-evolution request, as batch
// requests take a point: for an aligned request the aligned maturity of the
// mark's column in the request's table, else the phase model's first Y
// value (its time or maturity) of the mark's observation. Marks that stand
// for neither are left out.
std::vector<float> BatchMarkTimes(const OzProjectData& phase, int phaseModel, const std::set<int>& marked);

// The plot windows; null when nothing was opened.
CWnd* ShowScoreContribution(const OzDataSeries* series, bool towardsAverage, OzDataSeriesHolder* holder,
                            bool resolve);
CWnd* ShowDModXContribution(const OzDataSeries* series, OzDataSeriesHolder* holder);
CWnd* ShowObservationTrend(const OzDataSeries* series, OzDataSeriesHolder* holder);
CWnd* ShowVariableTrend(const OzDataSeries* series, OzDataSeriesHolder* holder);
CWnd* ShowVariableAverage();

// Gives the contribution dispatcher (ContributionPlots.h) these plots.
void InstallDrillDownPlots();
