/*
 * Answers whether the active view has marked variables or observations, and in which data source.
 * The marks come from the project of the active view, while the given series, or the active list
 * when there is none, decides whether they count. Both observation queries go through
 * FindMarkedObservationSource, so they cannot disagree.
 */
#include "app/plotviews/MarksInView.h"

#include <list>
#include <string>

#include "app/core/CurrentDocument.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/lists/OzmiraListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"

namespace {

// The list type as a stable text: the views keep their interfaces alive
// while they are active.
const char* MarksInViewListType(const CString& type) {
  // One buffer serves all calls, so the type in an earlier ActiveListKind changes with the next
  // call; copy the text to keep it.
  static std::string kept;
  kept = static_cast<const char*>(type);
  return kept.c_str();
}

bool MarksInViewIsDataList(const ActiveListKind& list) {
  const std::string type = list.type;
  return type == "Dataset" || type == "PredictionList";
}

}  // namespace

ActiveListKind GetActiveListKind() {
  ActiveListKind kind;
  auto* view = dynamic_cast<OzmiraListView*>(GetActiveView());
  OzmiraListInterface* list = view != nullptr ? view->GetListInterface() : nullptr;
  if (list == nullptr) return kind;
  kind.type = MarksInViewListType(list->GetListType());
  kind.predictionSet = list->GetPredictionSet();
  kind.connectedProject = list->GetProjectSource();
  return kind;
}

bool HasMarkedVariablesInView(const OzDataSeries* series) {
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  if (project == nullptr) return false;
  if (!project->GetMarkedItems().HasMarkedVariables()) return false;
  if (series != nullptr) return series->HasSeriesOfKind(2);
  return MarksInViewIsDataList(GetActiveListKind());
}

bool FindMarkedObservationSource(const OzDataSeries* series, MarkedObservationSource& found) {
  found = MarkedObservationSource();
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  if (project == nullptr) return false;
  SelectedItems& marks = project->GetMarkedItems();
  if (series == nullptr) {
    const ActiveListKind list = GetActiveListKind();
    if (!MarksInViewIsDataList(list)) return false;
    // A "Dataset" list reads the marks of source 0, whatever prediction set the list reports.
    const int source = std::string(list.type) == "Dataset" ? 0 : list.predictionSet;
    if (!marks.HasMarkedObservations(source)) return false;
    found.source = source;
    return true;
  }
  if (!series->HasSeriesOfKind(1)) return false;
  std::list<int> sources = series->Predictions;
  if (sources.empty()) sources.push_back(0);
  for (int source : sources) {
    if (!marks.HasMarkedObservations(source)) continue;
    if (found.source < 0) {
      found.source = source;
    } else {
      found.severalSources = true;
      break;
    }
  }
  if (found.source < 0) return false;
  // A separate pass is needed because the loop above stops at the second marked source. With
  // sources 1, 2 and 3 all marked, red and blue marks together in source 3 would otherwise go
  // unnoticed.
  for (int source : sources)
    if (marks.HasMarkedObservations(source) && marks.HasSecondaryMarkedObservations(source)) found.bothGroups = true;
  return true;
}

bool HasMarkedObservationsInView(const OzDataSeries* series) {
  MarkedObservationSource found;
  return FindMarkedObservationSource(series, found);
}
