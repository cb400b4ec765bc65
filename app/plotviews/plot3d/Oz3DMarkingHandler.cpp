// Marking in 3D plot windows through the project's shared store.
#include "app/plotviews/plot3d/Oz3DMarkingHandler.h"

#include <set>

#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentDocument.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "app/projectdata/OzProjectData.h"
#include "project/seriestables/ProjectData.h"

namespace {

// 1 observation-wise, 2 variable-wise, by the first request of the series.
int FirstRequestKind(const OzDataSeries& series) {
  // Only the first request decides the kind, so a series that has none yields 0. The handler then
  // neither reads nor writes marks for it.
  const OzProjectData* first = series.GetSeries(0, 0);
  return first != nullptr ? first->miKind : 0;
}

// Without a listed source the first data source, 0, is assumed. Variable marks are handled for
// source 0 only.
int FirstDataSource(const OzDataSeries& series) {
  return series.Predictions.empty() ? 0 : series.Predictions.front();
}

}  // namespace

Oz3DMarkingHandler::Oz3DMarkingHandler(OzDataSeriesHolder* holder, ProjectData* table)
    : table_(table), holder_(holder) {
  // Marks already in the store are shown at once, since the signal reports only later changes. The
  // holder must be able to return its series by now, or this first pass does nothing.
  UpdateFromSelection(holder);
  // The slot captures this, so the connection must not outlive the handler. The destructor cuts
  // it.
  marking_ = ApplicationSignals::Instance().MarkingChanged.connect(
      [this](OzDataSeriesHolder* source) { UpdateFromSelection(source); });
}

Oz3DMarkingHandler::~Oz3DMarkingHandler() { marking_.disconnect(); }

OzDataSeries* Oz3DMarkingHandler::Series() const { return holder_ != nullptr ? holder_->GetDataSeries() : nullptr; }

int Oz3DMarkingHandler::ItemOfPoint(const OzDataSeries& series, unsigned point, int source, bool variables) const {
  // Several points share one item, because each Z series repeats the same columns. With K = 10,
  // points 3, 13 and 23 all give 3 + 1 = column 4, which the series translates into its project
  // number. Without columns the result is -1, which also avoids a division by zero.
  const int k = table_ != nullptr ? table_->SizeColumns() : 0;
  if (k <= 0) return -1;
  return series.GetProjectIndex(static_cast<int>(point % static_cast<unsigned>(k)) + 1, source, 0, variables);
}

void Oz3DMarkingHandler::MarkValues(MarkType type, const std::vector<unsigned>& points) {
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  OzDataSeries* series = Series();
  if (project != nullptr && series != nullptr) {
    SelectedItems& store = project->GetMarkedItems();
    const int kind = FirstRequestKind(*series);
    const int source = FirstDataSource(*series);
    // The new marks are built in this copy. The store takes them through the Set calls further
    // down.
    SelectedItems::Marks working;
    int model = 0;
    if (kind == 2 && source == 0) {
      if (type == MarkNew) store.ClearMarkedVariables();
      store.GetModelData(model);
      const auto found = store.MarkedVariables.find(model);
      if (found != store.MarkedVariables.end()) working = found->second;
    } else if (kind == 1) {
      if (type == MarkNew) {
        // The copy must come before the clearing, or there would be no marks left to keep as
        // secondary ones.
        store.CopyMarksToSecondary();
        store.ClearMarkedObservations();
      }
      store.GetModelData(model);
      const auto found = store.PrimaryMarks.find(model);
      if (found != store.PrimaryMarks.end()) {
        const auto marks = found->second.find(source);
        if (marks != found->second.end()) working = marks->second;
      }
    }
    for (unsigned p : points) {
      const int n = ItemOfPoint(*series, p, source, kind == 2);
      // MarkNew only ever inserts, so an item hit through several Z series stays marked. Other
      // types remove an item that is already in the set.
      if (type == MarkNew || working.count(n) == 0)
        working.insert(n);
      else
        working.erase(n);
    }
    if (kind == 1) store.RemoveOverlappingMarks();
    if (kind == 2 && source == 0) {
      store.SetMarkedVariables(working);
    } else if (kind == 1) {
      int own = 0;
      store.SetMarkedObservations(source, working, own);
    }

    OzDataSeriesHolder* linked = holder_ != nullptr ? holder_->GetConnectedPlot() : nullptr;
    OzDataSeries* target = linked != nullptr ? linked->GetDataSeries() : nullptr;
    if (kind == 1 && target != nullptr && target->GetSeriesCount(0) > 0) {
      // The linked series may use another data source than this plot, so its marks are looked up
      // again under its own source. If there is no entry, the list stays empty and replaces the
      // old one.
      const int targetSource = FirstDataSource(*target);
      int resolved = 0;
      store.GetModelData(resolved);
      std::vector<int> numbers;
      const auto found = store.PrimaryMarks.find(resolved);
      if (found != store.PrimaryMarks.end()) {
        const auto marks = found->second.find(targetSource);
        if (marks != found->second.end()) numbers.assign(marks->second.begin(), marks->second.end());
      }
      // The numbers must be in the request before the linked view is told to refresh.
      target->GetSeries(0, 0)->mIndexes1 = numbers;
      linked->RefreshOrClose();
    }
  }
  // This handler is connected too, so its own plot is re-marked here through UpdateFromSelection.
  ApplicationSignals::Instance().MarkingChanged(holder_);
}

void Oz3DMarkingHandler::ClearMarkedPoints(int markingIndex) {
  if (OzmiraProject* project = GetProjectOfActiveView(nullptr)) project->GetMarkedItems().ClearAll();
  OvPlot::MarkingDataHandler::ClearMarkedPoints(markingIndex);
  // The store lost every mark: the other views drop theirs too.
  ApplicationSignals::Instance().MarkingChanged(holder_);
}

void Oz3DMarkingHandler::UpdateFromSelection(OzDataSeriesHolder* source) {
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  OzDataSeries* series = Series();
  if (project == nullptr || series == nullptr) return;
  SelectedItems& store = project->GetMarkedItems();
  const int kind = FirstRequestKind(*series);
  const int dataSource = FirstDataSource(*series);
  OzDataSeries* changed = source != nullptr ? source->GetDataSeries() : nullptr;
  // A holder without a series (the dataset list) tells nothing of the kind
  // of its marks: the plot reads the store as for a change from nowhere.
  if (changed == nullptr) source = nullptr;
  SelectedItems::Marks marked;
  bool variables = false;
  if (source != nullptr) {
    // Variable marks are taken over only when both plots show variables and this one uses source
    // 0. Observation marks likewise need an observation plot on both sides. In mixed cases the
    // plot keeps the marks it shows.
    if (kind == 2 && changed != nullptr && changed->HasSeriesOfKind(2) && dataSource == 0) {
      int model = 0;
      marked = store.GetMarkedVariables(model);
      variables = true;
    } else if (!(kind == 1 && changed != nullptr && changed->HasSeriesOfKind(1))) {
      return;
    }
  }
  if (!variables) {
    // A change from nowhere is read as observation marks, so a plot of another kind ignores it.
    if (kind != 1 && source == nullptr) return;
    // No entry for the plot's model and source: the store holds no marks
    // for it (a cleared store), and the plot shows none.
    int model = 0;
    store.GetModelData(model);
    const auto found = store.PrimaryMarks.find(model);
    if (found != store.PrimaryMarks.end()) {
      const auto marks = found->second.find(dataSource);
      if (marks != found->second.end()) marked = marks->second;
    }
  }
  const int k = table_ != nullptr ? table_->SizeColumns() : 0;
  // The last two rows are axes, not Z series: 5 rows give z = 3, and with K = 10 there are 30
  // points to test. One marked item therefore marks a point in each Z series.
  const int z = table_ != nullptr && table_->SizeRows() > 2 ? table_->SizeRows() - 2 : 0;
  std::vector<unsigned> list;
  if (!marked.empty())
    for (unsigned i = 0; i < static_cast<unsigned>(z * k); ++i)
      if (marked.count(ItemOfPoint(*series, i, dataSource, kind == 2)) > 0) list.push_back(i);
  // The base versions are called by name, because this class's own would write to the store and
  // announce again, without end. An empty list still gets here, which is how a cleared store
  // empties the plot.
  OvPlot::MarkingDataHandler::ClearMarkedPoints(-1);
  OvPlot::MarkingDataHandler::MarkValues(MarkNew, list);
}
