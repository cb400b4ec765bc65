/*
 * Chooses a follow-up plot from the name of the series' first request and from what is marked in
 * the project, then passes the work to an installed opener. OpenContributionPlot is the guarded
 * entry, and Decide holds the order of the choices. The openers live in one process-wide set,
 * which must be installed before a request can succeed.
 */
#include "app/dataseries/ContributionPlots.h"

#include <utility>

#include "app/dataseries/OzDataSeries.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "app/projectdata/OzProjectData.h"
#include "app/core/CurrentDocument.h"
#include "platform/win/MessageBox.h"
#include "utilities/system/OvSystemInfo.h"
#include "utilities/Exception.h"

namespace {

ContributionPlotOpeners& Openers() {
  static ContributionPlotOpeners openers;
  return openers;
}

// An opener that was not installed counts as having opened nothing, so the request ends as false
// instead of throwing from an empty function.
template <class F, class... Args>
bool Call(const F& opener, Args&&... args) {
  return opener ? opener(std::forward<Args>(args)...) : false;
}

bool Decide(OzDataSeries* series, bool towardsAverage, OzDataSeriesHolder* source) {
  const bool observations = series->HasSeriesOfKind(1);
  const bool variables = series->HasSeriesOfKind(2);
  if (!observations && !variables) return false;
  const OzProjectData* first = series->GetSeries(0, 0);
  if (first == nullptr) return false;
  const CString y = first->GetName();
  const ContributionPlotOpeners& open = Openers();
  // Distance series are settled by name alone, before the marks are looked at.
  if (y == "DModX" || y == "DModXPS" || y == "DModXPS+" || y == "BatchDModX+")
    return Call(open.dmodxContribution, series, source);
  if (y == "BatchVariable") return !first->mbAligned && Call(open.observationLines, series, source);
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  if (project == nullptr) return false;
  SelectedItems& marks = project->GetMarkedItems();
  if (observations) {
    // The first shown source with marked observations decides, so this wins over marked variables
    // in a plot that shows both kinds.
    for (int s : series->Predictions)
      if (marks.HasMarkedObservations(s)) return Call(open.scoreContribution, series, towardsAverage, source, false);
  }
  // A contribution series of the connected project's level, with nothing
  // but variables shown, resolves its marked bars there. A series that
  // also shows observations and has none of them marked goes to the trend
  // of its marked variables.
  if (!observations && y.Left(4) == "Cont" && first->mbConnectedProject && marks.HasMarkedVariables())
    return Call(open.scoreContribution, series, towardsAverage, source, true);
  if (variables) return Call(open.variableTrend, series, source);
  return false;
}

}  // namespace

ContributionPlotOpeners InstallContributionPlotOpeners(ContributionPlotOpeners openers) {
  // After the swap the parameter holds the former set, so a caller can put it back later.
  std::swap(openers, Openers());
  return openers;
}

bool OpenContributionPlot(OzDataSeries* series, bool towardsAverage, OzDataSeriesHolder* source) {
  if (series == nullptr) return false;
  try {
    return Decide(series, towardsAverage, source);
  } catch (const Exception& error) {
    OvMessageBox(nullptr, error.Why(), OvSystemInfo::GetApplicationName(), MB_OK);
    return true;
  }
}
