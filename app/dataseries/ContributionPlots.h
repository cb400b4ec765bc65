#pragma once
// The follow-up plot that shows the contributions behind what a plot shows:
// a DModX contribution plot for a distance series, a score contribution
// plot when observations are marked, a variable trend when variables are
// marked, the raw values of marked batches for a batch variable chart.
// The plots are made by the plot commands, which install their openers
// here (the data series knows what to open, not how).
#include <functional>

class OzDataSeries;
class OzDataSeriesHolder;

struct ContributionPlotOpeners {
  // Each answers whether it opened a view; may throw the system's Exception.
  std::function<bool(OzDataSeries*, OzDataSeriesHolder*)> dmodxContribution;
  std::function<bool(OzDataSeries*, OzDataSeriesHolder*)> observationLines;
  // towardsAverage; connectedLevel: the contribution of the connected
  // project's level.
  std::function<bool(OzDataSeries*, bool, OzDataSeriesHolder*, bool)> scoreContribution;
  std::function<bool(OzDataSeries*, OzDataSeriesHolder*)> variableTrend;
};

// Installs the openers and returns those they replace.
ContributionPlotOpeners InstallContributionPlotOpeners(ContributionPlotOpeners openers);

// Opens the fitting contribution plot for series, the data series of the
// view source. False when nothing fits; true when a plot was opened or an
// error was shown (the request counts as handled).
bool OpenContributionPlot(OzDataSeries* series, bool towardsAverage, OzDataSeriesHolder* source);
