// Marking in 2D plots: picked points become marks of the project's shared
// store, and every plot redraws its marked points from the store whenever
// MarkingChanged says the marks changed. The plot keeps no marks itself.
#include <bit>
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/plotviews/DrillDownPlots.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "app/projectdata/OzProjectData.h"
#include "app/core/CurrentDocument.h"
#include "platform/window/CWnd.h"
#include "platform/window/SystemServices.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "plot/plots/Plot2D.h"

namespace {

constexpr int kBatchClickRegion = 11;

bool IsBatchPlotSeries(const OzDataSeries& series, OzmiraProject* project) {
  const OzProjectData* first = series.GetSeries(0, 0);
  return project != nullptr && first != nullptr && first->mbAligned && project->IsBatchProject();
}

// The batch model of the phase of group g (the first entry of its first
// request's phase list); the active model without a phase.
int PhaseModelOfGroup(const OzDataSeries& series, int group, OzmiraProject& project) {
  const OzProjectData* request = series.GetSeries(group, 0);
  if (request == nullptr || request->mIndexes2.empty() || project.GetProject() == nullptr)
    return project.GetActiveModelNumber();
  return OzmiraModelUtilities::FindModelForPhase(request->mIndexes2.front(), project.GetProject(),
                                                 project.GetActiveModelNumber());
}

}  // namespace

int OzmiraPlotInfo::BatchBlockSize(int& blocks) const {
  blocks = 0;
  const OzProjectData* first = m_series != nullptr ? m_series->GetSeries(0, 0) : nullptr;
  if (first == nullptr || m_series->Predictions.empty()) return 0;
  const int perSet = static_cast<int>(m_series->Predictions.size()) * (first->mbAligned ? 1 : 2);
  blocks = static_cast<int>(m_tables.size()) / perSet;
  int sum = 0;
  for (int k = 0; k < blocks && k < static_cast<int>(m_tables.size()); ++k)
    if (m_tables[k]) sum += m_tables[k]->SizeRows() - 1;
  return sum;
}

int OzmiraPlotInfo::GetSeriesIndexEntry(const std::pair<int, int>& point) const {
  int blocks = 0;
  const int sum = BatchBlockSize(blocks);
  if (sum <= 0 || point.first < 1) return -1;
  // Series 1..sum, sum+1..2*sum, ... stand for the entries 1..sum.
  const int i = (point.first - 1) % sum + 1;
  const std::vector<int>& entries = m_series->GetSeries(0, 0)->mIndexes1;
  if (i > static_cast<int>(entries.size())) return -1;
  return entries[i - 1];
}

void OzmiraPlotInfo::ExpandBatchMark(int series, std::vector<std::pair<int, int>>& points) {
  points.clear();
  int blocks = 0;
  const int sum = BatchBlockSize(blocks);
  Plot2D* plot = GetPlot2D();
  if (sum <= 0 || plot == nullptr || series < 1) return;
  series = (series - 1) % sum + 1;
  for (int k = 0; k < blocks; ++k) {
    const int s = series + k * sum;
    if (s > plot->GetNSeries()) break;
    for (int r = 1; r <= plot->GetNRows(s); ++r) points.emplace_back(s, r);
  }
}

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
  std::vector<std::pair<int, int>> picked = points;

  const bool batch = IsBatchPlotSeries(*m_series, project);
  int tag = -1;
  bool wholeBatch = false;
  if (batch && !picked.empty()) {
    tag = GetSeriesIndexEntry(picked.front());
    if (tag < 0) return;
    // A click on a batch line (not a drawn area) marks the whole line.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    if (m_parent != nullptr) m_parent->ScreenToClient(&cursor);
    int series = 0, row = 0;
    const int distance = 6;
    if (static_cast<int>(plot->GetRegion(cursor)) == kBatchClickRegion && plot->GetIndex(cursor, series, row, distance)) {
      ExpandBatchMark(picked.front().first, picked);
      wholeBatch = true;
    }
  }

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
  marks.PrimaryMarkTag = tag;

  int lastKind = 0, lastSource = -1;
  bool observationsAdded = false;
  std::vector<int> variables;
  int previousModel = -1, models = 0;
  for (const auto& [series, row] : picked) {
    const int value = plot->GetValueInfo(series, row);
    int source = 0, group = 0, position = 0;
    if (value <= 0 || !LocatePlotSeries(series, source, group, position)) continue;
    OzProjectData* first = m_series->GetSeries(group, 0);
    const int kind = first != nullptr ? first->miKind : 0;
    int model = 0;
    if (batch) {
      model = PhaseModelOfGroup(*m_series, group, *project);
      if (model != previousModel) {
        ++models;
        previousModel = model;
      }
      if (firstModel != 0 && firstModel != model && !wholeBatch) {
        marks.ClearSecondaryMarkedObservations();
        marks.ClearMarkedObservations();
      }
      // One marking stays within the model of one phase.
      if (models > 1 && !wholeBatch) break;
    }
    const int number = m_series->GetProjectIndex(value, source, group, kind == 2);
    // The point was located: a new marking of such points that named no
    // observation after all gives the old marking back below.
    lastKind = kind;
    lastSource = source;
    // Numbers that name no observation or variable never enter the marks.
    if (number < 1) continue;
    if (kind == 1) {
      if (type == Replace) {
        marks.AddMarkedObservation(source, number, model);
      } else {
        int lookup = model;
        if (marks.GetMarkedObservations(source, lookup).count(number) > 0)
          marks.MoveObservationToSecondary(source, number, model);
        else
          marks.AddMarkedObservation(source, number, model);
      }
      observationsAdded = true;
    } else if (kind == 2) {
      int lookup = 0;
      if (type != Replace && type != Intersect && marks.GetMarkedVariables(lookup).count(number) > 0) {
        marks.RemoveMarkedVariable(number, model);
      } else {
        marks.AddMarkedVariable(number, model);
        variables.push_back(number);
      }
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

  auto* view = dynamic_cast<OzDataSeriesHolder*>(m_parent);
  if (view != nullptr) UpdateConnectedPlot(*view, *project, observationsAdded, variables, batch);
  ApplicationSignals::Instance().MarkingChanged(view);
}

void OzmiraPlotInfo::UpdateConnectedPlot(OzDataSeriesHolder& view, OzmiraProject& project, bool observations,
                                         const std::vector<int>& variables, bool batch) {
  OzDataSeriesHolder* connected = view.GetConnectedPlot();
  OzDataSeries* target = connected != nullptr ? connected->GetDataSeries() : nullptr;
  if (target == nullptr || target->GetSeriesCount(0) == 0) return;
  SelectedItems& marks = project.GetMarkedItems();
  OzProjectData* request = target->GetSeries(0, 0);
  if (observations) {
    if (m_series->Predictions.size() == 1) {
      request->miPredictionSet = m_series->Predictions.front();
      target->SetPredictions(m_series->Predictions);
    }
    int model = batch ? marks.GetFirstMarkedModel() : 0;
    const SelectedItems::Marks primary = marks.GetMarkedObservations(request->miPredictionSet, model);
    if (primary.empty()) return;
    bool changed = false;
    if (!batch) {
      // The set is ordered: the numbers go in ascending.
      const std::vector<int> numbers(primary.begin(), primary.end());
      // The observation list the request reads: "Indexes1" when its class
      // uses it (an empty one means every observation), else "Indexes2".
      const bool first = (request->miRequiredSettings & OzProjectData::UsesIndexes1) != 0;
      std::vector<int>& list = first ? request->mIndexes1 : request->mIndexes2;
      changed = list != numbers;
      list = numbers;
      changed = changed && request->mIndexes1 != request->mIndexes2;
    } else if (marks.PrimaryMarkTag != -1) {
      // The connected batch plot follows one point: the marked batch line
      // and the time of its first mark, as a (tag, time) pair of the batch
      // requests; a mark that stands for no time leaves it as it was.
      const int firstModel = marks.GetFirstMarkedModel();
      const std::vector<float> times = BatchMarkTimes(*request, firstModel, {*primary.begin()});
      if (!times.empty()) {
        request->mIndexes1 = {marks.PrimaryMarkTag, std::bit_cast<int>(times.front())};
        request->mIndexes2.clear();
        request->miPhaseNumber = firstModel;
        changed = true;
      }
    }
    if (changed) connected->Refresh();
  } else if (!variables.empty()) {
    if (request->GetName() == "VarAvg") {
      int model = 0;
      const SelectedItems::Marks& marked = marks.GetMarkedVariables(model);
      request->mIndexes1.assign(marked.begin(), marked.end());
    } else {
      std::shared_ptr<OzmiraModel> active = project.GetActiveModel();
      const int nX = active != nullptr ? CountTerms(active->GetXVariables()) : 0;
      int model = 0;
      const SelectedItems::Marks marked = marks.GetMarkedVariables(model);
      target->ClearGroup(0);
      for (int number : marked) {
        OzProjectData* added = OzProjectDataRegistry::Instance().Create(number > nX ? "YVar" : "XVar");
        if (added == nullptr) continue;
        added->miIndex1 = number > nX ? number - nX : number;
        target->AddSeries(added, 0);
      }
    }
    connected->Refresh();
  }
}

void OzmiraPlotInfo::UpdateMarkedPoints(OzDataSeriesHolder* holder) {
  Plot2D* plot = GetPlot2D();
  if (plot == nullptr || m_series == nullptr || !m_series->HasSeries() || m_series->CalculateHistogram) return;
  OzProjectData* first = m_series->GetSeries(0, 0);
  if (first != nullptr && first->GetName() == "VarAvg" && holder != nullptr && holder->GetDataSeries() != m_series)
    return;
  // A holder without a series (the dataset list) tells nothing of the kind
  // of its marks: the plot reads the store as for a change from nowhere.
  if (holder != nullptr && holder->GetDataSeries() == nullptr) holder = nullptr;
  OzDataSeries* source = holder != nullptr ? holder->GetDataSeries() : m_series;
  const bool observations = m_series->HasSeriesOfKind(1) && source->HasSeriesOfKind(1);
  const bool variables = m_series->HasSeriesOfKind(2) && source->HasSeriesOfKind(2);
  if (!observations && !variables) return;
  OzProjectData* sourceFirst = source->GetSeries(0, 0);
  OzmiraProject* project = GetCurrentProject(sourceFirst != nullptr && sourceFirst->mbConnectedProject);
  if (project == nullptr) return;
  SelectedItems& marks = project->GetMarkedItems();
  const bool batch = IsBatchPlotSeries(*m_series, project);

  const bool redrawing = plot->IsUpdate();
  if (redrawing) plot->SetUpdatePlot(false, false);
  plot->ClearMarkedPoints(-1);
  std::vector<std::pair<int, int>> primary, secondary;
  for (int s = 1; s <= plot->GetNSeries(); ++s) {
    int predictionSet = 0, group = 0, position = 0;
    if (!LocatePlotSeries(s, predictionSet, group, position)) continue;
    OzProjectData* request = m_series->GetSeries(group, 0);
    const int kind = request != nullptr ? request->miKind : 0;
    const int groupModel = batch ? PhaseModelOfGroup(*m_series, group, *project) : 0;
    // The marks of the series' source, looked up at its first point: the
    // same sets for every point of it.
    const SelectedItems::Marks* primaryMarks = nullptr;
    const SelectedItems::Marks* secondaryMarks = nullptr;
    const int rows = plot->GetNRows(s);
    for (int r = 1; r <= rows; ++r) {
      const int value = plot->GetValueInfo(s, r);
      if (value <= 0) continue;
      if (kind == 1) {
        if (primaryMarks == nullptr) {
          int model = groupModel;
          primaryMarks = &marks.GetMarkedObservations(predictionSet, model);
          model = groupModel;
          secondaryMarks = &marks.GetSecondaryMarkedObservations(predictionSet, model);
        }
        // Nothing marked in the source: no point of the series is.
        if (primaryMarks->empty() && secondaryMarks->empty()) break;
        const int number = m_series->GetProjectIndex(value, predictionSet, group, false);
        // In batch plots a mark belongs to the batch line it was made on.
        const int entry = batch ? GetSeriesIndexEntry({s, r}) : -1;
        if (primaryMarks->count(number) > 0 && (!batch || entry == marks.PrimaryMarkTag)) primary.emplace_back(s, r);
        if (secondaryMarks->count(number) > 0 && (!batch || entry == marks.SecondaryMarkTag))
          secondary.emplace_back(s, r);
      } else if (kind == 2) {
        if (primaryMarks == nullptr) {
          int model = groupModel;
          primaryMarks = &marks.GetMarkedVariables(model);
        }
        if (primaryMarks->empty()) break;
        const int number = m_series->GetProjectIndex(value, predictionSet, group, true);
        if (primaryMarks->count(number) > 0) primary.emplace_back(s, r);
      }
    }
    plot->AddMarkedPoints(0, primary);
    plot->AddMarkedPoints(1, secondary);
    primary.clear();
    secondary.clear();
  }
  if (redrawing) plot->SetUpdatePlot(true, false);
}
