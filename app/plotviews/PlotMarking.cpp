// Marking in 2D plots: picked points become marks of the project's shared
// store, and every plot redraws its marked points from the store whenever
// MarkingChanged says the marks changed. The plot keeps no marks itself.
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/OzDataSeriesHolder.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/project/ApplicationSignals.h"
#include "app/project/CurrentObjects.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "app/projectdata/OzProjectData.h"
#include "app/shell/CurrentDocument.h"
#include "platform/window/CWnd.h"
#include "plot/plots/Plot2D.h"

void OzmiraPlotInfo::MarkValues(MarkType type, const std::vector<std::pair<int, int>>& points) {
  // A plot that shows its message has no points to mark.
  if (!m_valid || m_series == nullptr || !m_series->HasSeries()) return;
  Plot2D* plot = GetPlot2D();
  if (m_series->CalculateHistogram) {
    if (plot != nullptr) plot->SetUpdatePlot(true, false);
    return;
  }
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  if (project == nullptr || plot == nullptr) return;
  SelectedItems& marks = project->GetMarkedItems();
  const std::vector<std::pair<int, int>> picked = points;

  if (type == Replace) {
    if (m_series->HasSeriesOfKind(2)) marks.ClearMarkedVariables();
    if (m_series->HasSeriesOfKind(1)) {
      if (!picked.empty()) {
        marks.CopyMarksToSecondary();
        marks.SecondaryMarkTag = marks.PrimaryMarkTag;
      } else {
        marks.ClearSecondaryMarkedObservations();
        marks.SecondaryMarkTag = -1;
      }
      marks.ClearMarkedObservations();
    }
  }
  int firstModel = marks.GetFirstSecondaryMarkedModel();
  if (firstModel == 0) firstModel = marks.GetFirstMarkedModel();
  marks.PrimaryMarkTag = -1;

  int lastKind = 0, lastSource = -1;
  for (const auto& [series, row] : picked) {
    const int value = plot->GetValueInfo(series, row);
    int source = 0, group = 0, position = 0;
    if (value <= 0 || !LocatePlotSeries(series, source, group, position)) continue;
    OzProjectData* first = m_series->GetSeries(group, 0);
    const int kind = first != nullptr ? first->miKind : 0;
    const int number = m_series->GetProjectIndex(value, source, group, kind == 2);
    // Numbers that name no observation or variable never enter the marks.
    if (number < 1) continue;
    int model = 0;
    lastKind = kind;
    lastSource = source;
    if (kind == 1) {
      if (type == Replace) {
        marks.AddMarkedObservation(source, number, model);
      } else {
        int lookup = 0;
        if (marks.GetMarkedObservations(source, lookup).count(number) > 0)
          marks.MoveObservationToSecondary(source, number, model);
        else
          marks.AddMarkedObservation(source, number, model);
      }
    } else if (kind == 2) {
      int lookup = 0;
      if (type != Replace && type != Intersect && marks.GetMarkedVariables(lookup).count(number) > 0)
        marks.RemoveMarkedVariable(number, model);
      else
        marks.AddMarkedVariable(number, model);
    }
  }

  // A new marking that hit no observation after all keeps the old one.
  if (type == Replace && !marks.HasAnyMarkedObservations() && !picked.empty() && lastKind == 1 && lastSource >= 0) {
    int model = firstModel;
    const SelectedItems::Marks previous = marks.GetSecondaryMarkedObservations(lastSource, model);
    model = firstModel;
    marks.SetMarkedObservations(lastSource, previous, model);
  }
  marks.RemoveOverlappingMarks();
  ApplicationSignals::Instance().MarkingChanged(dynamic_cast<OzDataSeriesHolder*>(m_parent));
}

void OzmiraPlotInfo::UpdateMarkedPoints(OzDataSeriesHolder* holder) {
  Plot2D* plot = GetPlot2D();
  if (plot == nullptr || m_series == nullptr || !m_series->HasSeries() || m_series->CalculateHistogram) return;
  OzDataSeries* source = holder != nullptr ? holder->GetDataSeries() : m_series;
  if (source == nullptr) return;
  OzProjectData* first = m_series->GetSeries(0, 0);
  if (first != nullptr && first->GetName() == "VarAvg" && holder != nullptr && source != m_series) return;
  const bool observations = m_series->HasSeriesOfKind(1) && source->HasSeriesOfKind(1);
  const bool variables = m_series->HasSeriesOfKind(2) && source->HasSeriesOfKind(2);
  if (!observations && !variables) return;
  OzProjectData* sourceFirst = source->GetSeries(0, 0);
  OzmiraProject* project = GetCurrentProject(sourceFirst != nullptr && sourceFirst->mbConnectedProject);
  if (project == nullptr) return;
  SelectedItems& marks = project->GetMarkedItems();

  const bool redrawing = plot->IsUpdate();
  if (redrawing) plot->SetUpdatePlot(false, false);
  plot->ClearMarkedPoints(-1);
  std::vector<std::pair<int, int>> primary, secondary;
  for (int s = 1; s <= plot->GetNSeries(); ++s) {
    int predictionSet = 0, group = 0, position = 0;
    if (!LocatePlotSeries(s, predictionSet, group, position)) continue;
    OzProjectData* request = m_series->GetSeries(group, 0);
    const int kind = request != nullptr ? request->miKind : 0;
    for (int r = 1; r <= plot->GetNRows(s); ++r) {
      const int value = plot->GetValueInfo(s, r);
      if (value <= 0) continue;
      int model = 0;
      if (kind == 1) {
        const int number = m_series->GetProjectIndex(value, predictionSet, group, false);
        if (marks.GetMarkedObservations(predictionSet, model).count(number) > 0) primary.emplace_back(s, r);
        model = 0;
        if (marks.GetSecondaryMarkedObservations(predictionSet, model).count(number) > 0) secondary.emplace_back(s, r);
      } else if (kind == 2) {
        const int number = m_series->GetProjectIndex(value, predictionSet, group, true);
        if (marks.GetMarkedVariables(model).count(number) > 0) primary.emplace_back(s, r);
      }
    }
    plot->AddMarkedPoints(0, primary);
    plot->AddMarkedPoints(1, secondary);
    primary.clear();
    secondary.clear();
  }
  if (redrawing) plot->SetUpdatePlot(true, false);
}
