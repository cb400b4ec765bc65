// The table of one group of a data series for one data source: the values
// of its requests joined on their common items, restricted, made a
// histogram or sorted as the series says, with the rows of its axes.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/SortDataByLabelCompare.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/projectdata/OzProjectData.h"
#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/lists/NCObservations.h"
#include "model/projection/ProjectionModel.h"
#include "dataset/dataset/NCDataSet.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/stats/ControlChart.h"
#include "project/core/NCProject.h"
#include "project/seriestables/RowIDs.h"
#include "numeric/containers/NCDataVector.h"
#include "project/seriesselection/ProjectDataBuilder.h"
#include "project/seriesselection/TransformationData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"
#include "utilities/strings/OvString.h"

namespace {

// The first table is copied and later ones narrow that copy, so the result can only lose items
// with a further join. The exception for an empty overlap is not caught in GetGroupData and
// reaches its caller.
void Join(std::shared_ptr<ProjectData>& result, const ProjectData& table) {
  if (!result) {
    result = std::make_shared<ProjectData>(table);
    return;
  }
  if (!result->InterSection(table)) throw Exception("No common elements.");
}

// The number an identifier text holds: as a float, else as an integer.
bool ReadNumber(const char* text, float& value) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  const double number = OvString::ovstrtod(text, &end);
  // Only the start of the text has to be a number. What follows it is not checked.
  if (end != text) {
    value = static_cast<float>(number);
    return true;
  }
  const long integer = std::strtol(text, &end, 10);
  if (end == text) return false;
  value = static_cast<float>(integer);
  return true;
}

}  // namespace

// Makes a fresh request for one source and leaves the stored one untouched. Source 0 keeps the
// vector's name, and a higher one takes the prediction set counterpart. The source is set after
// CopySettings so that the copied settings cannot override it. Null means that the vector does not
// exist for this source.
std::unique_ptr<OzProjectData> OzDataSeries::RequestFor(const OzProjectData& series, int source) const {
  const CString name = source > 0 ? GetPredictionSetVectorName(series.GetName()) : series.GetName();
  std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create(name));
  if (!request) return nullptr;
  request->CopySettings(series);
  request->miPredictionSet = source;
  return request;
}

// Builds the table in an order that matters: join, transforms, restriction, histogram, sorting,
// then the axis rows. out is filled only at the very end, so an early return or an exception
// leaves it empty. The call also changes the series: it updates the stored requests and their
// Visible states, SortOrder and ReverseXAxis, and may delete a saved restriction.
std::shared_ptr<ProjectData>& OzDataSeries::GetGroupData(std::shared_ptr<ProjectData>& out, int sourceIndex,
                                                         int group, bool strict, bool visibleOnly) {
  out.reset();
  SortOrder = NCIntegralVector<int, -99>();
  if (group < 0 || group >= GetGroupCount() || Groups[group].Series.empty() || !HasSeries()) return out;
  if (sourceIndex < 0 || sourceIndex >= static_cast<int>(Predictions.size())) return out;
  // sourceIndex is a place in Predictions counted from 0, while s is the source's number, with 0
  // for the workset.
  const int s = *std::next(Predictions.begin(), sourceIndex);
  OzmiraProject* project = SeriesProject();
  if (project == nullptr || s < 0 || s > project->GetNumPredictionSets()) return out;
  const OzProjectData* first0 = GetSeries(0, 0);
  // As soon as a prediction set is among the sources, the first vector must have a counterpart for
  // them. Otherwise there is no table for the workset either.
  const bool showsPredictionSets = Predictions.size() > 1 || Predictions.front() != 0;
  if (showsPredictionSets) {
    std::unique_ptr<OzProjectData> known(
        OzProjectDataRegistry::Instance().Create(GetPredictionSetVectorName(first0->GetName())));
    if (!known) return out;
  }

  DataSeriesGroup& g = Groups[group];
  std::shared_ptr<ProjectData> result;
  for (std::size_t i = 0; i < g.Series.size(); ++i) {
    if (visibleOnly && g.Visible[i] == 0) continue;
    std::unique_ptr<OzProjectData> request = RequestFor(*g.Series[i], s);
    if (!request) continue;
    std::unique_ptr<ProjectData> table;
    try {
      table = request->GetData();
    } catch (const Exception&) {
      // A request that fails is marked and the others are still joined. The mark 2 is not 0, so
      // the request is not treated as hidden and is tried again on the next call.
      g.Visible[i] = 2;
      continue;
    }
    // A batch vector asked for as measured is shown batch by batch.
    if (table && (request->miRequiredSettings & OzProjectData::UsesAligned) && !request->mbAligned)
      table = MakeBatchTable(*table, *request);
    if (!table) continue;
    // Settings that fetching the data may have settled go back into the stored request. Its own
    // prediction set is kept, since the temporary request carries the source of this call.
    const int predictionSet = g.Series[i]->miPredictionSet;
    g.Series[i]->CopySettings(*request);
    g.Series[i]->miPredictionSet = predictionSet;
    Join(result, *table);
  }
  if (!result) return out;
  // Comes before the restriction, because saved positions count the columns as they are after the
  // transforms. A CUSUM is likewise computed over all columns and restricted afterwards.
  if (group == 0 && sourceIndex == 0) ApplyGroupTransforms(result);

  // Saved restrictions of the source.
  const OzProjectData* first = g.Series.front().get();
  SourceLists* lists = first->miKind == 1 ? &SelectedObservations : first->miKind == 2 ? &SelectedVariables : nullptr;
  if (lists != nullptr) {
    const auto found = lists->find(s);
    if (found != lists->end()) {
      // Saved variable numbers count the X terms first and the Y variables after them, while this
      // table holds only the Y variables. With 10 X terms, entry 12 becomes position 2, and entry
      // 4 becomes -6 and is dropped.
      int offset = 0;
      if (lists == &SelectedVariables && first->meVectorType == VECT_Y_VAR) {
        std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
        if (model) offset = CountTerms(model->GetXVariables());
      }
      ColumnIDs::Positions kept;
      for (int entry : found->second) {
        const int position = entry - offset;
        if (position >= 1 && position <= result->SizeColumns()) kept.push_back(position);
      }
      // If no saved entry fits the table, a strict call gives no table. Other calls delete the
      // restriction for this source and show all columns. The iterator is invalid after the erase
      // and must not be used again.
      if (kept.Size() > 0) {
        ColumnIDs columns(result->GetColumnIDs());
        columns.Reduce(kept);
        std::unique_ptr<ProjectData> reduced = result->UseOnly(columns);
        if (reduced) result = std::shared_ptr<ProjectData>(std::move(reduced));
      } else if (strict) {
        return out;
      } else {
        lists->erase(found);
      }
    }
  }

  // Made after the restriction, so that only the items still shown are counted. If the builder
  // gives nothing, the plain values stay.
  if (IsSingleVectorPlot() && CalculateHistogram) {
    TransformationData histogram;
    histogram.SetTransformationType(TransformationData::Histogram);
    ProjectDataUtilities::ProjectDataBuilder builder(nullptr);
    std::unique_ptr<ProjectData> made = builder.ToHistogramProjectData(false, result.get(), histogram);
    if (made) result = std::shared_ptr<ProjectData>(std::move(made));
  }

  // Sorting precedes the axis rows, so a running number appended later is not shuffled along with
  // the values. SortBy 0 sorts by the values of row 1, and any other number picks the label column
  // to compare.
  if (CanSortData() && SortData != 0) {
    if (SortBy == 0) {
      SortOrder = result->SortByRows(std::list<int>{1}, SortData != 1);
    } else if (SortData == 1) {
      SortOrder = result->FreeSort(SortDataByLabelCompareAscending(SortBy, result->GetColumnIDs()));
    } else {
      SortOrder = result->FreeSort(SortDataByLabelCompareDecending(SortBy, result->GetColumnIDs()));
    }
  }

  const OzProjectData* third = g.Axis3DSeries.get();
  if ((ViewType == Scatter3D || ViewType == List) && third != nullptr) {
    if (third->GetName() == "Num") {
      // The running number becomes a row only in the 3D scatter plot; a list goes without it.
      if (ViewType == Scatter3D) result->AppendNumRow(nullptr, "%.0f");
    } else if (std::unique_ptr<OzProjectData> request = RequestFor(*third, s)) {
      std::unique_ptr<ProjectData> table = request->GetData();
      if (table) Join(result, *table);
    }
  }

  // Reset on each full pass, because only the numeric identifier axis below can set it.
  ReverseXAxis = false;
  const OzProjectData* x = g.XAxisSeries.get();
  if (x == nullptr || x->GetName() == "Num") {
    bool done = false;
    // A variable profile can use an identifier that is numeric as its x axis, so that the
    // distances between the variables are shown to scale.
    if (!CalculateHistogram && IsVariableProfilePlot() && first0->miKind == 2) {
      const int column = GetLabelColumn(false);
      std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
      if (column >= 1 && model && project->IsNumericVariableID(column)) {
        const auto& names = project->GetVariableNames();
        NCDataVector<float> values(result->SizeColumns(), 0.0f);
        bool complete = column <= static_cast<int>(names.size());
        for (int j = 1; complete && j <= result->SizeColumns(); ++j) {
          const std::vector<int> sources = model->GetXTermNames(j, true);
          float value = 0.0f;
          // The first variable behind a term supplies its number. One term without a readable
          // number ends the loop and the whole axis falls back to the running number, since a
          // partly filled axis would misplace points.
          complete = !sources.empty() && sources.front() >= 1 &&
                     sources.front() <= static_cast<int>(names[column - 1].size()) &&
                     ReadNumber(names[column - 1][sources.front() - 1], value);
          if (complete) values(j, value);
        }
        if (complete && result->SizeColumns() > 0) {
          result->AppendNumRow(&values, "%g");
          // Only the two ends are compared. Identifiers running from 4000 down to 400 reverse the
          // axis; those from 400 up to 4000 do not.
          ReverseXAxis = values[result->SizeColumns()] < values[1];
          done = true;
        }
      }
    }
    if (!done) result->AppendNumRow(nullptr, "%.0f");
  } else {
    std::unique_ptr<OzProjectData> request = RequestFor(*x, s);
    // An x vector that does not exist for this source makes the group empty, rather than plotting
    // against something else.
    if (!request) return out;
    std::unique_ptr<ProjectData> table = request->GetData();
    if (table) Join(result, *table);
    // Columns are drawn at running positions, so they need this row in addition to the joined x
    // values.
    if (ViewType == Column) result->AppendNumRow(nullptr, "%.0f");
  }
  out = result;
  return out;
}

void OzDataSeries::ApplyGroupTransforms(std::shared_ptr<ProjectData>& table) const {
  if (!table) return;
  // The first column of this vector is left out of the plot. A table with a single column is kept,
  // as nothing would remain of it.
  if (IsSingleVectorPlot() && GetSeries(0, 0)->GetName() == "CoeffCS" && table->SizeColumns() > 1) {
    ColumnIDs columns(table->GetColumnIDs());
    ColumnIDs::Positions first;
    first.push_back(1);
    columns.Remove(first);
    std::unique_ptr<ProjectData> reduced = table->UseOnly(columns);
    if (reduced) table = std::shared_ptr<ProjectData>(std::move(reduced));
  }
  // Replaces all rows by three computed from row 1. The column identifiers are kept, so labels,
  // restrictions and sorting go on working by column.
  if (ShowCUSUM && CanShowCUSUM() && table->SizeRows() >= 1 && table->SizeColumns() >= 1) {
    const int columns = table->SizeColumns();
    NCDataVector<float> first(columns);
    for (int j = 1; j <= columns; ++j) first(j, table->GetData(1, j));
    const ControlChart chart(ControlChart::CuSum, first, 1);
    const NCDataVector<float>* rows[] = {chart.GetHighCuSum(), chart.GetDevFromTarget(), chart.GetLowCuSum()};
    NCDataMatrix<float> values(3, columns, -99.0f);
    for (int i = 0; i < 3; ++i) {
      if (rows[i] == nullptr) continue;
      // A row of the chart may be absent or shorter than the table; the cells not reached keep
      // -99, the mark for a missing value.
      for (int j = 1; j <= std::min(columns, rows[i]->Size()); ++j) {
        const float v = (*rows[i])[j];
        // The third row changes its sign, so 2.5 is stored as -2.5. A missing value is excepted,
        // because turning -99 into 99 would make it a real point.
        values(i + 1, j, i == 2 && v != -99.0f ? -v : v);
      }
    }
    OzmiraProject* project = SeriesProject();
    const NCStringVector names(std::vector<CString>{"High CUSUM", "Dev from Target", "Low CUSUM"});
    table = std::make_shared<ProjectData>(
        RowIDs(names, project != nullptr ? project->GetProject() : nullptr, nullptr), table->GetColumnIDs(), values);
  }
}

// Cuts a single row holding the batches end to end into one row for each requested batch, with
// time counted from the batch's own start. If the segments start at columns 1, 5 and 8 of 10, the
// batches cover 1 to 4, 5 to 7 and 8 to 10, and the table gets 4 columns. Null means that nothing
// could be cut, and GetGroupData then passes the request over.
std::unique_ptr<ProjectData> OzDataSeries::MakeBatchTable(const ProjectData& aligned,
                                                          const OzProjectData& request) const {
  OzmiraProject* object = GetCurrentProject(request.mbConnectedProject);
  NCProject* project = object != nullptr ? object->GetProject() : nullptr;
  if (project == nullptr || aligned.SizeRows() < 1) return nullptr;
  const int phase = request.mIndexes2.empty() ? object->GetActiveModelNumber() : request.mIndexes2.front();
  const int number = OzmiraModelUtilities::FindModelForPhase(phase, project, object->GetActiveModelNumber());
  ProjectionModel* model = project->GetModel(number);
  if (model == nullptr) return nullptr;
  NCIntegralVector<int, -99> batches = BatchUtilities::GetBatchIndexes(project, model->GetObsIDs(), nullptr);
  // The batch numbers are held in a separate vector by now, so the use of the model can be given
  // back.
  model->DecrementUseCount();

  // The segments of the table's columns, in the model's batch order.
  const std::unique_ptr<ColumnIDs::Numbers> observations = aligned.GetColumnIDs().GetColumnIDs();
  const std::unique_ptr<NCIntegralVector<int, -99>> starts(
      observations ? project->GetBatchImportSettings()->GetBatchBeginnings(project->GetObservations(),
                                                                          observations.get())
                   : nullptr);
  if (!starts || starts->Size() < 1) return nullptr;
  // A prediction set's columns are its own batches, numbered and named by
  // its batch list as its charts number them.
  const int position = request.miPredictionSet >= 1 ? request.miPredictionSet : 1;
  NCDataSet* dataSet = project->GetDataSet(project->GetDataSetNumber(position));
  const BatchInfoVector* list = dataSet != nullptr ? dataSet->GetBatchInfoVector() : nullptr;
  // The order in batches has to match the order of the segments in starts, so for a prediction set
  // both come from the same observations.
  if (request.miPredictionSet >= 1 && list != nullptr)
    batches = BatchUtilities::GetBatchIndexes(project, observations.get(), list);
  const std::unique_ptr<NCStringVector> names(list != nullptr ? BatchUtilities::GetBatchNames(list, false) : nullptr);
  // The list belongs to the data set, so the names are fetched before the use is given back.
  if (dataSet != nullptr) dataSet->DecrementUseCount();

  // One batch's stretch of columns in the aligned table, counted from 1 with both ends included.
  struct Run {
    CString name;
    int from, to;
  };
  std::vector<Run> runs;
  const int columns = aligned.SizeColumns();
  for (int b : request.mIndexes1) {
    // The place of the batch in the order is also the number of its segment. A batch that is not
    // there gives -1 and is skipped.
    const int segment = batches.Find(b, Unsorted, 1, -1);
    if (segment < 1 || segment > starts->Size()) continue;
    const int from = (*starts)[segment];
    // A segment ends one column before the next begins, and the last one runs to the end of the
    // table.
    const int to = segment < starts->Size() ? (*starts)[segment + 1] - 1 : columns;
    const CString batch = names && b >= 1 && b <= names->Size() ? (*names)[b] : CString();
    CString name;
    name.Format("%s: %s", aligned.GetRowName(1, 1).GetString(), batch.GetString());
    if (from >= 1 && from <= to && to <= columns) runs.push_back({name, from, to});
  }
  if (runs.empty()) return nullptr;
  int longest = 0;
  for (const Run& run : runs) longest = std::max(longest, run.to - run.from + 1);
  // Sized for the longest batch. Shorter ones keep -99 in their last columns, which reads as
  // missing.
  NCDataMatrix<float> values(static_cast<int>(runs.size()), longest, -99.0f);
  std::vector<CString> rowNames;
  for (size_t i = 0; i < runs.size(); ++i) {
    rowNames.push_back(runs[i].name);
    // Shifts the stretch to the left edge: for a batch starting at column 5, table column 7 goes
    // to column 3.
    for (int j = runs[i].from; j <= runs[i].to; ++j)
      values(static_cast<int>(i) + 1, j - runs[i].from + 1, aligned.GetData(1, j));
  }
  std::vector<CString> times;
  // The column names count from 0, so the first column of a batch is time 0.
  for (int t = 0; t < longest; ++t) times.push_back(CString(std::to_string(t).c_str()));
  return std::make_unique<ProjectData>(RowIDs(NCStringVector(rowNames), project, nullptr),
                                       ColumnIDs(NCStringVector(times), "ColID", project, ColumnIDs::StringSource,
                                                 number),
                                       values);
}
