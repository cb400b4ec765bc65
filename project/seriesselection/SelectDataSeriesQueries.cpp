// What a selection holds: its model, dataset and kinds of series, its
// comparisons and the item texts its columns and tables are built from.
#include <cstring>
#include <memory>

#include "model/info/ModelInfo.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/SelectionDetail.h"

namespace {

using Data = ProjectVectorData;
using Series = std::vector<const Data*>;

// The series that take part, in the order every query visits them: the
// axes in use, then the list.
Series Participating(const SelectDataSeriesData& selection, bool withAxes) {
  Series all;
  if (withAxes && (selection.GetMode() & SelectDataSeriesData::AxisX) != 0) all.push_back(&selection.GetXAxis());
  if (withAxes && (selection.GetMode() & SelectDataSeriesData::AxisY) != 0) all.push_back(&selection.GetYAxis());
  for (int p = 1; p <= selection.NumberOfSeries(); ++p) all.push_back(&selection.GetSeries(p));
  return all;
}

bool IsDataSeries(const Data& data) {
  return data.GetProjectVector() != nullptr && !data.GetProjectVector()->IsNumVector();
}

bool ComesFromDataOrFilter(const Data& data) {
  const ProjectVector::DataTypeEnum type = data.GetProjectVector()->GetDataType();
  return type == ProjectVector::PredictionSet || type == ProjectVector::SpectralFilter;
}

// Folds one model series into the common model; false when there is none.
bool FoldModel(const Data& data, int& result) {
  if (data.GetModelInfo() == nullptr) return false;
  const int model = data.GetModelNumber();
  if (result != -1 && result != model) return false;
  result = model;
  return true;
}

ProjectVector::ObsOrPredType ObsPredOf(const Series& all) {
  int observed = 0, predicted = 0;
  for (const Data* data : all) {
    const ProjectVector* type = data->GetProjectVector();
    if (type == nullptr || type->IsNumVector() || std::strcmp(type->GetName(), "Time/Maturity") == 0) continue;
    const int kind = type->GetObsPredType();
    if (kind == ProjectVector::Observed || kind == ProjectVector::ObsAndPred) ++observed;
    if (kind == ProjectVector::Predicted || kind == ProjectVector::ObsAndPred) ++predicted;
  }
  if (observed > 0 && predicted == 0) return ProjectVector::Observed;
  if (predicted > 0 && observed == 0) return ProjectVector::Predicted;
  return ProjectVector::ObsAndPred;
}

// Series that may share one item: numbered items, X variables of a
// variable series, and batches of an aligned series.
enum class RunKind { None, Numbers, Batches };

RunKind RunKindOf(const Data& data) {
  const ProjectVector* type = data.GetProjectVector();
  if (type == nullptr) return RunKind::None;
  if (type->GetNumberType() == ProjectVector::ItemNumber) return RunKind::Numbers;
  if (type->GetType() == ProjectVector::VariablesAndScores && type->GetNumberType() == ProjectVector::XVariable)
    return RunKind::Numbers;
  if (type->GetType() == ProjectVector::AlignedVectors && type->UseBatchIx()) return RunKind::Batches;
  return RunKind::None;
}

void AppendItem(std::vector<std::string>& items, std::string item) {
  // A series without a type names nothing a table could be built from.
  if (!item.empty()) items.push_back(std::move(item));
}

}  // namespace

// ---------------------------------------------------------------- models and datasets

void SelectDataSeriesData::SetModel(int model) {
  if (project == nullptr) return;
  const ProjectVectorData::ModelInfoPtr info(project->GetModelInfo(model));
  if (info.Get() == nullptr) {
    CString message;
    message.Format("Model %i does not exist.", model);
    throw NCError(message);
  }
  const auto retarget = [&](const ProjectVectorData& data, auto store) {
    if (data.GetDataSet() != 0) return;
    if (data.GetModelInfo() != nullptr && data.GetModelNumber() == model) return;
    ProjectVectorData copy(data);
    copy.SetModelInfoPtr(info);
    store(copy);
  };
  if (UsesXAxis()) retarget(xAxis, [this](const ProjectVectorData& d) { SetXAxis(d); });
  if (UsesYAxis()) retarget(yAxis, [this](const ProjectVectorData& d) { SetYAxis(d); });
  for (int p = 1; p <= NumberOfSeries(); ++p)
    retarget(GetSeries(p), [this, p](const ProjectVectorData& d) { SetSeries(p, d); });
}

void SelectDataSeriesData::CorrectNumVectors() {
  const int model = GetCurrentModel();
  if (model == -1 || project == nullptr) return;
  const ProjectVectorData::ModelInfoPtr info(project->GetModelInfo(model));
  if (info.Get() == nullptr) return;
  const auto correct = [&info](ProjectVectorData& data) {
    if (data.GetProjectVector() != nullptr && data.GetProjectVector()->IsNumVector()) data.SetModelInfoPtr(info);
  };
  if (UsesXAxis()) correct(xAxis);
  if (UsesYAxis()) correct(yAxis);
  for (ProjectVectorData& data : series) correct(data);
}

int SelectDataSeriesData::GetCurrentModel() const {
  int result = -1;
  for (const Data* axis : Participating(*this, true)) {
    if (axis == &xAxis || axis == &yAxis) {
      if (IsDataSeries(*axis) && !FoldModel(*axis, result)) return -1;
      continue;
    }
    if (!IsDataSeries(*axis)) continue;
    if (ComesFromDataOrFilter(*axis) || !FoldModel(*axis, result)) return -1;
  }
  return result;
}

int SelectDataSeriesData::GetSeriesModel() const {
  if (series.empty()) return -1;
  int result = -1;
  for (const Data& data : series)
    if (IsDataSeries(data) && !FoldModel(data, result)) return -1;
  return result;
}

int SelectDataSeriesData::GetCurrentDataSet() const {
  int result = -1;
  bool set = false;
  for (const Data* data : Participating(*this, true)) {
    if (!IsDataSeries(*data)) continue;
    const bool axis = data == &xAxis || data == &yAxis;
    if (!axis && ComesFromDataOrFilter(*data)) return -1;
    const int dataSet = data->GetDataSet();
    if (dataSet == -1 || (set && dataSet != result)) return -1;
    result = dataSet;
    set = true;
  }
  return result;
}

int SelectDataSeriesData::GetOriginalDataset() const {
  int result = -2;
  for (const Data* data : Participating(*this, true)) {
    if (!IsDataSeries(*data)) continue;
    const int dataSet = data->GetDataSet();
    if (seriesdetail::IsPredicted(*data))
      result = (result == -2 || result == -1) ? -1 : 0;
    else if (dataSet <= 0)
      result = (result == -2 || result == 1) ? 1 : 0;
    else
      result = (result == -2 || result == dataSet) ? dataSet : 0;
    if (result == 0) break;
  }
  return result;
}

ProjectVector::ObsOrPredType SelectDataSeriesData::GetObsPredType() const {
  return ObsPredOf(Participating(*this, true));
}

ProjectVector::ObsOrPredType SelectDataSeriesData::GetSeriesObsPredType() const {
  return ObsPredOf(Participating(*this, false));
}

// ---------------------------------------------------------------- kinds of series

bool SelectDataSeriesData::HasOnlyNumVectors() const {
  for (const Data* data : Participating(*this, true)) {
    const ProjectVector* type = data->GetProjectVector();
    if (type == nullptr || std::strcmp(type->GetName(), "Num") != 0) return false;
  }
  return true;
}

bool SelectDataSeriesData::HasEqualVectors() const {
  if (series.empty()) return true;
  const Data& first = series.front();
  const ProjectVector* firstType = first.GetProjectVector();
  for (std::size_t i = 1; i < series.size(); ++i) {
    const Data& other = series[i];
    if (first.GetModelInfo() != nullptr &&
        (other.GetModelInfo() == nullptr || other.GetModelNumber() != first.GetModelNumber()))
      return false;
    const ProjectVector* type = other.GetProjectVector();
    if ((type == nullptr) != (firstType == nullptr)) return false;
    if (type != nullptr && std::strcmp(type->GetName(), firstType->GetName()) != 0) return false;
  }
  return true;
}

bool SelectDataSeriesData::HasOneTypeOfContribTypes() const {
  int common = 0;
  for (const Data* data : Participating(*this, true)) {
    if (!IsDataSeries(*data)) continue;
    const int kind = data->GetProjectVector()->ContributionType;
    if (kind == 0) continue;
    if (common != 0 && common != kind) return false;
    common = kind;
  }
  return common != 0;
}

bool SelectDataSeriesData::HasPredictedVectors() const {
  if (GetObsPredType() == ProjectVector::Predicted) return true;
  for (const Data* data : Participating(*this, true))
    if (seriesdetail::IsPredicted(*data)) return true;
  return false;
}

bool SelectDataSeriesData::HasEqualDataSource(CString& name) const {
  CString reference;
  for (const Data* data : Participating(*this, true)) {
    if (!IsDataSeries(*data)) continue;
    const CString source = data->GetDataSourceName();
    if (source.IsEmpty()) continue;
    if (reference.IsEmpty())
      reference = source;
    else if (reference.Compare(source) != 0)
      return false;
  }
  name = reference;
  return true;
}

void SelectDataSeriesData::AddToWindowTitle(CString& title) const {
  if (series.empty()) return;
  const Data& first = series.front();
  CString result;
  if (GetCurrentModel() != -1 && first.GetModelInfo() != nullptr) {
    result.Format("%s [%s]", static_cast<const char*>(title), static_cast<const char*>(first.GetModelInfo()->name));
  } else if (GetCurrentDataSet() > 0) {
    result.Format("%s [DS%d]", static_cast<const char*>(title), first.GetDataSet());
  } else {
    return;
  }
  title = result;
}

// ---------------------------------------------------------------- comparisons

bool SelectDataSeriesData::IsDataEqual(const SelectDataSeriesData& other) const {
  if (mode != other.mode || project != other.project || vectorType != other.vectorType ||
      displayObsPredType != other.displayObsPredType)
    return false;
  if (UsesXAxis() && xAxis != other.xAxis) return false;
  if (UsesYAxis() && yAxis != other.yAxis) return false;
  if (series.size() != other.series.size()) return false;
  for (std::size_t i = 0; i < series.size(); ++i)
    if (series[i] != other.series[i]) return false;
  return selectObjects == other.selectObjects;
}

bool SelectDataSeriesData::operator==(const SelectDataSeriesData& other) const {
  return scaleType == other.scaleType && displayDataInverted == other.displayDataInverted &&
         useConfidenceInterval == other.useConfidenceInterval && rawHeader.Compare(other.rawHeader) == 0 &&
         supportsTransformation == other.supportsTransformation && IsDataEqual(other);
}

// ---------------------------------------------------------------- item texts

void SelectDataSeriesData::ToStdVectorString(std::vector<std::string>& items) const {
  if (UsesXAxis()) AppendItem(items, xAxis.ToStdString(project));
  if (UsesYAxis()) AppendItem(items, yAxis.ToStdString(project));
  std::size_t p = 0;
  while (p < series.size()) {
    const Data& first = series[p];
    const RunKind kind = RunKindOf(first);
    std::size_t end = p + 1;
    if (kind != RunKind::None)
      while (end < series.size() && first.IsJoinableData(series[end])) ++end;
    if (end - p == 1) {
      AppendItem(items, first.ToStdString(project));
      p = end;
      continue;
    }
    Data pattern(first);
    std::string item;
    if (kind == RunKind::Numbers) {
      pattern.number = ProjectVectorData::DefaultNumber;
      item = pattern.ToStdString(nullptr);
      for (std::size_t i = p; i < end; ++i) item += "," + std::to_string(series[i].GetNumber(project));
    } else {
      pattern.batchIndex = -2;
      item = pattern.ToStdString(project);
      for (std::size_t i = p; i < end; ++i) item += "," + std::to_string(series[i].batchIndex);
    }
    AppendItem(items, std::move(item));
    p = end;
  }
}
