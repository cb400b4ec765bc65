// Prints one named result series of a model in a project file as CSV: a
// header of the column names (alias 1), a "Class" line when the columns
// carry classes, then one line per row of the series table, its label
// first. Missing values are empty cells. The project is opened read-only
// through a private temporary folder that is removed afterwards.
//
//   ozprintseries [--set N] PROJECT SERIES MODEL [COMPONENTS]
//
// The prediction-set series (TPS, DModXPS, YPredPS, ...) are those of the
// project's own prediction set; with --set N they are those of data set N
// as the program numbers them: 1 the dataset, 2 on the data sets imported
// for prediction (the program's "/p"). COMPONENTS is a comma-separated list ("1,2") for the series over
// components; for the series of one component (YPred, XVarRes, ...) it is
// that component, the model's last one when left out. "ozprintseries
// --list" names the series it knows. What the project tells the user while
// it computes is written to stderr, one line per message. The aligned
// series of a batch model (AlignedT, AlignedTPS, AlignedTAvgSD, ...) take
// one component; their rows are batches, their columns the maturity grid.
// Those of a prediction set (AlignedTPS, TPSAlignedOOC, ...) read the
// project's newest prediction set, the batches added last. The control
// limits are those the batch charts draw, from the charts' own code:
// AlignedDModXLimits (the average DModX trajectory and average + 3 SD),
// AlignedT2Range and AlignedT2RangePS (the batch-wise T2 over the range of
// the listed components, 1 to the last without a list),
// AlignedT2RangeLimits (its average trajectory), T2Crit (the
// critical T2 at 95 % and 99 % of as many components as the range holds,
// for a batch model over its batches) and DModXAlignedOOC and
// DModXPSAlignedOOC (per batch the percentage of its DModX trajectory
// above its limit). The observations of a prediction set are named by the
// set's own identifiers where the import numbered them ("Primary ID").
//
//   ozprintseries --batch-level PROJECT SERIES MODEL [COMPONENTS]
//
// reads the batch-level project of batch model MODEL, made as the import
// makes it by default (per batch its duration, its end point and its
// aligned scores of every component at every grid point) in the temporary
// folder, with a PCA model of its batches fitted as model 1 (as many
// components as the highest one listed, two without a list). SERIES is
// one of the series above, of that PCA model ("T", "T2", "DModX", "T2Crit"
// its limit ...), or
// "Data", the batch-level dataset itself (one row per batch, one column
// per variable).
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/core/HeadlessMode.h"
#include "app/project/ProjectConfiguration.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "importspec/batchlevel/CreateBatchLevel.h"
#include "importspec/batchlevel/CreateBatchLevelComponents.h"
#include "model/batch/NCBatchModel.h"
#include "model/projection/OnionModel.h"
#include "model/projection/ProjectionModel.h"
#include "streams/compound/CompoundFile.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ModelTypeE.h"
#include "workset/spec/WorksetSpec.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "dataset/dataset/NCDataSet.h"
#include "model/options/NCModelOptions.h"
#include "model/predictions/NCPredictions.h"
#include "numeric/containers/NCDataMatrix.h"
#include "project/core/NCProject.h"
#include "project/core/RemoveProjectOnRelease.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriestables/BatchControlLimits.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "numeric/containers/NCStringVector.h"
#include "streams/source/CompoundFileStreamSource.h"
#include "utilities/Exception.h"
#include "utilities/files/TemporaryFolder.h"
#include "utilities/usercomm/UserComm.h"

namespace {

using Table = GetProjectData::Table;
using List = GetProjectData::List;

// What a series is computed from: the accessor, the model number, the
// listed components (null for all) and one component.
struct SeriesArguments {
  GetProjectData& series;
  int model;
  const List* components;
  int component;
  NCProject* project;
  // The model's components: the range of a series over components when
  // none are listed.
  int modelComponents;
};

// The first and the last of the listed components, 1 and the model's last
// without a list.
std::pair<int, int> ComponentRange(const SeriesArguments& a) {
  if (a.components == nullptr || a.components->empty()) return {1, a.modelComponents};
  return {*std::min_element(a.components->begin(), a.components->end()),
          *std::max_element(a.components->begin(), a.components->end())};
}

// The critical Hotelling T2 at 95 % and 99 % of as many components as the
// range holds, as the T2 charts draw it: one row named after the model.
Table T2CritTable(const SeriesArguments& a) {
  const auto [first, last] = ComponentRange(a);
  const GetProjectDataMatrix matrix(a.project, nullptr, false);
  NCDataMatrix<float> values(1, 2, -99.0f);
  values(1, 1, matrix.GetT2Crit(a.model, last - first + 1, 0.05f));
  values(1, 2, matrix.GetT2Crit(a.model, last - first + 1, 0.01f));
  const std::vector<CString> rows{CString(("M" + std::to_string(a.model)).c_str())};
  const std::vector<CString> columns{CString("T2Crit(95%)"), CString("T2Crit(99%)")};
  return std::make_unique<ProjectData>(RowIDs(NCStringVector(rows), a.project, nullptr),
                                       ColumnIDs(NCStringVector(columns), "", a.project, ColumnIDs::StringSource,
                                                 a.model),
                                       values);
}

struct NamedSeries {
  const char* name;
  // True when the series takes one component rather than a list.
  bool oneComponent;
  std::function<Table(const SeriesArguments&)> make;
  // True for the batch series of a prediction set: they are those of the
  // project's newest prediction set (the batches added last).
  bool newestPredictionSet = false;
};

const std::vector<NamedSeries>& KnownSeries() {
  using T = TriState;
  static const std::vector<NamedSeries> known{
      {"T", false, [](const SeriesArguments& a) { return a.series.GetT(a.model, a.components, -1); }},
      {"TPS", false, [](const SeriesArguments& a) { return a.series.GetTPS(a.model, a.components, -1); }},
      {"To", false, [](const SeriesArguments& a) { return a.series.GetTo(a.model, a.components); }},
      {"U", false, [](const SeriesArguments& a) { return a.series.GetU(a.model, a.components); }},
      {"P", false, [](const SeriesArguments& a) { return a.series.GetP(a.model, a.components, T::No); }},
      {"Po", false, [](const SeriesArguments& a) { return a.series.GetPo(a.model, a.components, T::No); }},
      {"W", false, [](const SeriesArguments& a) { return a.series.GetW(a.model, a.components, T::No); }},
      {"WStar", false, [](const SeriesArguments& a) { return a.series.GetWStar(a.model, a.components, T::No); }},
      {"C", false, [](const SeriesArguments& a) { return a.series.GetC(a.model, a.components); }},
      {"PCorr", false, [](const SeriesArguments& a) { return a.series.GetPCorr(a.model, a.components); }},
      {"DModX", false,
       [](const SeriesArguments& a) {
         return a.series.GetDModX(a.model, a.components, T::FollowOptions, T::FollowOptions, -1);
       }},
      {"DModXPS", false,
       [](const SeriesArguments& a) {
         return a.series.GetDModXPS(a.model, a.components, T::FollowOptions, T::FollowOptions, -1);
       }},
      {"DModXPSAbs", false,
       [](const SeriesArguments& a) { return a.series.GetDModXPS(a.model, a.components, T::No, T::No, -1); }},
      {"DModXPSNorm", false,
       [](const SeriesArguments& a) { return a.series.GetDModXPS(a.model, a.components, T::Yes, T::No, -1); }},
      {"PModX", false, [](const SeriesArguments& a) { return a.series.GetPModX(a.model, a.components); }},
      {"DModY", false, [](const SeriesArguments& a) { return a.series.GetDModY(a.model, a.components); }},
      {"T2", false, [](const SeriesArguments& a) { return a.series.GetT2(a.model, a.components, -1); }},
      {"T2PS", false, [](const SeriesArguments& a) { return a.series.GetT2PS(a.model, a.components, -1); }},
      {"OLevX", false, [](const SeriesArguments& a) { return a.series.GetOLevX(a.model, a.components); }},
      {"VIP", false, [](const SeriesArguments& a) { return a.series.GetVIP(a.model, a.components, T::No); }},
      {"R2VX", false, [](const SeriesArguments& a) { return a.series.GetR2VX(a.model, a.components); }},
      {"R2VXCum", false, [](const SeriesArguments& a) { return a.series.GetR2VXCum(a.model, a.components); }},
      {"YPred", true,
       [](const SeriesArguments& a) {
         return a.series.GetYPred(a.model, a.component, T::Yes, T::Yes, nullptr, -1);
       }},
      {"YPredPS", true,
       [](const SeriesArguments& a) {
         return a.series.GetYPredPS(a.model, a.component, T::Yes, T::Yes, nullptr, -1);
       }},
      {"XVarRes", true,
       [](const SeriesArguments& a) {
         return a.series.GetXVarRes(a.model, a.component, false, false, nullptr, T::No);
       }},
      // A batch model's trajectories on its maturity grid, one row per batch
      // (of its prediction set for PS), and their average and standard
      // deviation over the batches, from which the control limits are drawn.
      {"AlignedT", true, [](const SeriesArguments& a) { return a.series.GetAlignedT(a.model, a.component, nullptr); }},
      {"AlignedTPS", true,
       [](const SeriesArguments& a) { return a.series.GetAlignedTPS(a.model, a.component, nullptr); }, true},
      {"AlignedTAvgSD", true,
       [](const SeriesArguments& a) { return a.series.GetAlignedTStdDevAndAverage(a.model, a.component, true, true); }},
      {"AlignedDModX", true,
       [](const SeriesArguments& a) { return a.series.GetAlignedDModX(a.model, a.component, nullptr); }},
      {"AlignedDModXPS", true,
       [](const SeriesArguments& a) { return a.series.GetAlignedDModXPS(a.model, a.component, nullptr); }, true},
      // The average DModX trajectory and its upper control limit, average
      // + 3 standard deviations, as the DModX control chart draws them.
      {"AlignedDModXLimits", true,
       [](const SeriesArguments& a) {
         const Table statistics = a.series.GetAlignedDModXStdDevAndAverage(a.model, a.component, true, true);
         return statistics ? BatchControlLimits(*statistics, 1) : nullptr;
       }},
      // Hotelling's T2 of every batch at every grid point over the listed
      // components' range (1 to the model's last without a list), each
      // score against the batches' average and standard deviation there.
      {"AlignedT2Range", false,
       [](const SeriesArguments& a) {
         const auto [first, last] = ComponentRange(a);
         return a.series.GetAlignedT2Range(a.model, first, last, nullptr);
       }},
      {"AlignedT2RangePS", false,
       [](const SeriesArguments& a) {
         const auto [first, last] = ComponentRange(a);
         return a.series.GetAlignedT2RangePS(a.model, first, last, nullptr);
       },
       true},
      // The average batch-wise T2 trajectory the T2 control chart draws
      // with its limits (T2Crit).
      {"AlignedT2RangeLimits", false,
       [](const SeriesArguments& a) {
         const auto [first, last] = ComponentRange(a);
         const Table statistics = a.series.GetAlignedT2RangeStdDevAndAverage(a.model, first, last, true, false);
         return statistics ? BatchControlLimits(*statistics, 0) : nullptr;
       }},
      // The limit of the T2 charts (and of the batch-level model's T2).
      {"T2Crit", false, T2CritTable},
      {"AlignedTimeMaturity", true, [](const SeriesArguments& a) { return a.series.GetAlignedTimeMaturity(a.model); }},
      // One value per batch: the percentage of its aligned scores' area
      // outside the average +- 3 standard deviations.
      {"TAlignedOOC", true,
       [](const SeriesArguments& a) { return a.series.GetTAlignedOOCBatchSums(a.model, a.component, 3.0, -3.0); }},
      {"TPSAlignedOOC", true,
       [](const SeriesArguments& a) { return a.series.GetTPSAlignedOOCBatchSums(a.model, a.component, 3.0, -3.0); },
       true},
      // The percentage of each batch's DModX trajectory above its upper
      // limit, average + 3 standard deviations.
      {"DModXAlignedOOC", true,
       [](const SeriesArguments& a) { return a.series.GetDModXAlignedOOCBatchSums(a.model, a.component, 3.0); }},
      {"DModXPSAlignedOOC", true,
       [](const SeriesArguments& a) { return a.series.GetDModXPSAlignedOOCBatchSums(a.model, a.component, 3.0); },
       true},
      {"YVarRes", true,
       [](const SeriesArguments& a) {
         return a.series.GetYVarRes(a.model, a.component, false, false, nullptr, T::No);
       }},
  };
  return known;
}

// The series computed from predictions: those --set chooses the data of.
bool IsPredictionSetSeries(const NamedSeries& series) { return std::string(series.name).find("PS") != std::string::npos; }

const NamedSeries* FindSeries(const std::string& name) {
  for (const NamedSeries& series : KnownSeries())
    if (name == series.name) return &series;
  return nullptr;
}

// A whole decimal number, or nothing.
bool ParseNumber(const std::string& text, int& number) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || value < -1000000 || value > 1000000) return false;
  number = static_cast<int>(value);
  return true;
}

bool ParseList(const std::string& text, List& list) {
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ',')) {
    int number = 0;
    if (!ParseNumber(item, number)) return false;
    list.push_back(number);
  }
  return !list.empty();
}

// A field quoted when it holds a separator, a quote or a line break.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// The identifier row the columns are named by: the first, but for the
// observations of a prediction set whose first identifier the import made
// up ("Primary ID", running on from the project's numbers: 151, 152, ...
// after 150 observations) the set's own identifiers, its table's
// observation names, which the program's lists show beside them.
int ColumnAlias(const ProjectData& table, bool predictionSet) {
  const ColumnIDs& columns = table.GetColumnIDs();
  if (!predictionSet || columns.GetNameSource() != ColumnIDs::ObsDSSource || columns.SizeAliases() < 2) return 1;
  if (columns.GetIDName(1, false) != "Primary ID") return 1;
  return 2;
}

void WriteCsv(const ProjectData& table, std::ostream& out, bool predictionSet = false) {
  const int alias = ColumnAlias(table, predictionSet);
  out << CsvField(static_cast<const char*>(table.GetColumnIDName(alias, false)));
  for (int j = 1; j <= table.SizeColumns(); ++j)
    out << ',' << CsvField(static_cast<const char*>(table.GetColumnName(j, alias)));
  out << '\n';
  if (table.HasClasses()) {
    out << "Class";
    for (int j = 1; j <= table.SizeColumns(); ++j) out << ',' << table.GetColumnClass(j);
    out << '\n';
  }
  char number[32];
  for (int i = 1; i <= table.SizeRows(); ++i) {
    out << CsvField(static_cast<const char*>(table.GetRowName(i, 1)));
    for (int j = 1; j <= table.SizeColumns(); ++j) {
      out << ',';
      const float value = table.GetData(i, j);
      if (IsNCMisVal(value)) continue;
      std::snprintf(number, sizeof number, "%.9g", static_cast<double>(value));
      out << number;
    }
    out << '\n';
  }
}

// What the project tells the user goes to stderr; questions get their
// default answer.
class ErrorStreamUserComm : public MuteUserComm {
public:
  void FatalError(const char* text, const char* caption) override { Tell(text, caption); }
  void InformUser(const char* text, const char* caption, ULONG) override { Tell(text, caption); }
  // A question the project's file holds no answer to (an observation of a
  // prediction set with too many missing values the program never asked
  // about) takes its default, which is told.
  int AskUserYesYesToAllNoNoToAllCancel(const char* question, const char* details, const char* caption,
                                        int defaultAnswer) override {
    std::string text = question != nullptr ? question : "";
    if (details != nullptr && *details != '\0') text += std::string(text.empty() ? "" : " ") + details;
    Tell((text + " (answered " + GetUserCommAnswerName(defaultAnswer) + ")").c_str(), caption);
    return defaultAnswer;
  }

private:
  static void Tell(const char* text, const char* caption) {
    std::cerr << "ozprintseries: " << (caption != nullptr && *caption ? caption : "message") << ": "
              << (text != nullptr ? text : "") << '\n';
  }
};

// The answers the program keeps in the project's file about the
// observations of the set at position (as the program numbers its data
// sets) with too many missing values: the series of the set leave out and
// keep the observations the user chose to, as the program's do.
PSPipe::MissingAnswers StoredMissingAnswers(NCProject& project, int position) {
  PSPipe::MissingAnswers answers;
  const int number = project.GetDataSetNumber(position);
  if (number < 2) return answers;
  NCDataSet* dataSet = project.GetDataSet(number);
  if (dataSet == nullptr) return answers;
  LoadPredictionSetAnswers(project.GetDataSource(), number, dataSet->GetName(), answers);
  dataSet->DecrementUseCount();
  return answers;
}

// The position of the project's newest prediction set (its last dataset
// after the primary one); 0 without one.
int NewestPredictionSetPosition(const NCProject& project) {
  int newest = 0;
  for (int position = 2; project.GetDataSetNumber(position) > 0; ++position) newest = position;
  return newest;
}

// The component YPred and its kind default to: the model's last one.
int ModelComponents(const NCProject& project, int model) {
  // A number of no model is told by the series' accessor, once.
  if (project.GetModelIndex(model) < 0) return 0;
  const ProjectionModel* loaded = project.GetModel(model);
  if (loaded == nullptr) return 0;
  const int components = loaded->GetComponents();
  loaded->DecrementUseCount();
  return components;
}

// The model's predictions of the project's newest prediction set (its last
// dataset after the primary one), made as the program makes them; null when
// the project has none or the model cannot predict it. One use for the
// caller.
const NCPredictions* NewestPredictionSet(NCProject& project, int model) {
  const int position = NewestPredictionSetPosition(project);
  const int number = position > 0 ? project.GetDataSetNumber(position) : -1;
  if (number < 2 || project.GetModelIndex(model) < 0) return nullptr;
  NCDataSet* dataSet = project.GetDataSet(number);
  const ProjectionModel* loaded = project.GetModel(model);
  const NCPredictions* predictions = nullptr;
  if (dataSet != nullptr && loaded != nullptr && dataSet->GetVarIDs() != nullptr && dataSet->GetObsIDs() != nullptr) {
    NCDataMatrix<float> data = dataSet->GetDataMatrix(-1);
    NCIntegralVector<unsigned long, 0> variables = *dataSet->GetVarIDs();
    NCIntegralVector<unsigned long, 0> observations = *dataSet->GetObsIDs();
    project.TrimPredictionData(model, true, observations, variables, data);
    if (observations.Size() > 0)
      predictions = project.GetPredictions(model, &data, &variables, &observations,
                                           loaded->GetModelOptions()->rowMissingTolerance,
                                           loaded->GetModelOptions()->IsTrimmedAsWorkset(), nullptr, nullptr,
                                           dataSet->GetName().GetString(), nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  if (loaded != nullptr) loaded->DecrementUseCount();
  if (dataSet != nullptr) dataSet->DecrementUseCount();
  return predictions;
}

// The batch-level project of a batch model, on its own stream source in
// the temporary folder, with its PCA model.
struct ModelRelease {
  void operator()(ProjectionModel* model) const { model->DecrementUseCount(); }
};

struct BatchLevelProject {
  std::unique_ptr<CompoundFileStreamSource> source;
  std::unique_ptr<NCProject, RemoveProjectOnRelease> project;
  int model = 0;
  std::unique_ptr<ProjectionModel, ModelRelease> fitted;

  BatchLevelProject() = default;
  BatchLevelProject(const BatchLevelProject&) = delete;
  BatchLevelProject& operator=(const BatchLevelProject&) = delete;
  ~BatchLevelProject() {
    fitted.reset();
    project.reset();
    if (source) source->Close(CompoundFileStreamSource::DiscardChanges, false);
  }
};

// False, told on stderr, when the model is no batch model or the project
// cannot be made.
bool MakeBatchLevelProject(NCProject& observations, int model, int components, const std::string& folder,
                           BatchLevelProject& level) {
  ProjectionModel* loaded = observations.GetModel(model);
  if (dynamic_cast<NCBatchModel*>(loaded) == nullptr) {
    if (loaded != nullptr) loaded->DecrementUseCount();
    std::cerr << "ozprintseries: model " << model << " is no batch model\n";
    return false;
  }
  const std::string path = folder + "/BatchLevel.otp";
  {
    CompoundFile file;
    if (file.Open(path.c_str(), OvStreamE::ReadWrite) != OvStreamE::Ok || file.Close() != OvStreamE::Ok) {
      loaded->DecrementUseCount();
      std::cerr << "ozprintseries: cannot make the batch-level project file\n";
      return false;
    }
  }
  const std::string unpacked = folder + "/level";
  std::filesystem::create_directory(unpacked);
  level.source = std::make_unique<CompoundFileStreamSource>(
      path.c_str(), CompoundFileStreamSource::GetTempFolderName(unpacked.c_str(), path.c_str()));
  if (level.source->Open(CompoundFileStreamSource::NewFolder, false) != CompoundFileStreamSource::NoError) {
    loaded->DecrementUseCount();
    std::cerr << "ozprintseries: cannot open the batch-level project file\n";
    return false;
  }
  CreateBatchLevelComponents recipe;
  // The record takes the model's use over.
  recipe.models.push_back(loaded);
  recipe.targetSource = level.source.get();
  recipe.datasetName = "BatchLevel";
  recipe.InitialiseFromModels(true);
  CreateBatchLevel builder(&observations, &recipe);
  level.project.reset(builder.Execute(nullptr));
  if (!level.project) return false;

  NCDataSet* dataSet = level.project->GetDataSet(1);
  if (dataSet == nullptr) return false;
  auto* spec = new WorksetSpec(dataSet, nullptr);
  dataSet->DecrementUseCount();
  spec->MakeDefaultWorkset(true);
  spec->SetModelNumber(-1);
  OvPointer<PSData> data;
  PSPipe* pipe = spec->GetPipe(&data, 0, ModelTypeE::PCA_X, true, true, false);
  const bool saved = pipe != nullptr && level.project->SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr,
                                                                   ModelTypeE::PCA_X, false, 0);
  level.model = saved ? spec->GetModelNumber() : 0;
  if (pipe != nullptr) pipe->DecrementUseCount();
  spec->DecrementUseCount();
  if (level.model < 1) {
    std::cerr << "ozprintseries: the batch-level dataset gives no PCA model\n";
    return false;
  }
  // The project's series read the live model: it is held while they are.
  level.fitted.reset(level.project->GetModel(level.model));
  auto* onion = dynamic_cast<OnionModel*>(level.fitted.get());
  bool fit = onion != nullptr;
  for (int a = 1; fit && a <= components; ++a) fit = onion->NextComponent(nullptr, true, true);
  if (!fit) {
    std::cerr << "ozprintseries: the batch-level PCA model cannot fit " << components << " components\n";
    return false;
  }
  level.project->ComponentsChanged(level.model);
  return true;
}

// The batch-level dataset: a header of its variables' names, then one line
// per batch, its name first.
void WriteDataSetCsv(NCProject& project, std::ostream& out) {
  NCDataSet* dataSet = project.GetDataSet(1);
  if (dataSet == nullptr) return;
  const NCVariables* variables = project.GetVariables();
  const NCObservations* observations = project.GetObservations();
  const NCIntegralVector<unsigned long, 0>& columns = *dataSet->GetVarIDs();
  const NCIntegralVector<unsigned long, 0>& rows = *dataSet->GetObsIDs();
  out << "Batch";
  for (int j = 1; j <= columns.Size(); ++j) out << ',' << CsvField((*variables)[columns[j]]->GetUserID(1));
  out << '\n';
  const NCDataMatrix<float>& values = *dataSet->GetData();
  char number[32];
  for (int i = 1; i <= rows.Size(); ++i) {
    out << CsvField((*observations)[rows[i]]->GetUserID(1));
    for (int j = 1; j <= columns.Size(); ++j) {
      out << ',';
      const float value = values[i][j];
      if (IsNCMisVal(value)) continue;
      std::snprintf(number, sizeof number, "%.9g", static_cast<double>(value));
      out << number;
    }
    out << '\n';
  }
  dataSet->DecrementUseCount();
}

int Usage() {
  std::cerr << "usage: ozprintseries [--set N | --batch-level] PROJECT SERIES MODEL [COMPONENTS]\n"
               "       ozprintseries --list\n";
  return 2;
}

int Run(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const NamedSeries& series : KnownSeries()) std::cout << series.name << '\n';
    return 0;
  }
  // 0: the project's own prediction set.
  int dataSet = 0;
  bool batchLevel = false;
  if (argc >= 3 && std::string(argv[1]) == "--set") {
    if (!ParseNumber(argv[2], dataSet) || dataSet < 1) return Usage();
    argv += 2;
    argc -= 2;
  } else if (argc >= 2 && std::string(argv[1]) == "--batch-level") {
    batchLevel = true;
    ++argv;
    --argc;
  }
  if (argc < 4 || argc > 5) return Usage();
  const std::string path = argv[1];
  const bool levelData = batchLevel && std::string(argv[2]) == "Data";
  const NamedSeries* named = levelData ? &KnownSeries().front() : FindSeries(argv[2]);
  if (batchLevel && !levelData && IsPredictionSetSeries(*named)) {
    std::cerr << "ozprintseries: the batch-level project has no prediction set for " << argv[2] << '\n';
    return 2;
  }
  if (named == nullptr) {
    std::cerr << "ozprintseries: unknown series " << argv[2] << " (--list names them)\n";
    return 2;
  }
  if (dataSet != 0 && !IsPredictionSetSeries(*named)) {
    std::cerr << "ozprintseries: --set applies to the prediction-set series only, not to " << argv[2] << '\n';
    return 2;
  }
  int model = 0;
  if (!ParseNumber(argv[3], model)) return Usage();
  List components;
  int component = 0;
  if (argc == 5) {
    const bool parsed = named->oneComponent ? ParseNumber(argv[4], component) : ParseList(argv[4], components);
    if (!parsed) return Usage();
  }
  if (!std::filesystem::is_regular_file(path)) {
    std::cerr << "ozprintseries: no project file " << path << '\n';
    return 1;
  }

  delete UserComm::SetUserComm(new ErrorStreamUserComm);
  // A private folder for the project's temporary files, removed on every path.
  TemporaryFolder temporary(TemporaryFolder::SystemBase(), "ozprintseries-");
  if (!temporary.IsMade()) {
    std::cerr << "ozprintseries: cannot make a temporary folder in " << TemporaryFolder::SystemBase() << ": "
              << temporary.Reason() << '\n';
    return 1;
  }
  const auto source = std::make_unique<CompoundFileStreamSource>(
      path.c_str(), CompoundFileStreamSource::GetTempFolderName(temporary.Path().c_str(), path.c_str()));
  if (source->Open(CompoundFileStreamSource::NewFolder, true) != CompoundFileStreamSource::NoError) {
    std::cerr << "ozprintseries: cannot open " << path << ": " << source->GetLastErrorText().GetString() << '\n';
    return 1;
  }
  int status = 1;
  {
    // The project only borrows the source, which outlives it.
    const std::unique_ptr<NCProject, RemoveProjectOnRelease> project(NCProject::GetProject(source.get(), false));
    if (batchLevel) {
      int fitted = components.empty() ? 2 : 1;
      for (int c : components) fitted = std::max(fitted, c);
      if (named->oneComponent && argc == 5) fitted = std::max(1, component);
      BatchLevelProject level;
      if (MakeBatchLevelProject(*project, model, fitted, temporary.Path(), level)) {
        if (levelData) {
          WriteDataSetCsv(*level.project, std::cout);
          status = 0;
        } else {
          if (named->oneComponent && argc == 4) component = fitted;
          GetProjectData series(level.project.get(), nullptr);
          const Table table = named->make(
              {series, level.model, argc == 5 ? &components : nullptr, component, level.project.get(), fitted});
          if (table) {
            WriteCsv(*table, std::cout);
            status = 0;
          }
        }
      }
    }
    if (named->oneComponent && argc == 4) component = ModelComponents(*project, model);
    // The set whose predictions the series read; its kept answers hold
    // while they are made and read.
    int predictedSet = dataSet;
    if (predictedSet == 0 && named->newestPredictionSet && !batchLevel)
      predictedSet = NewestPredictionSetPosition(*project);
    PSPipe::MissingAnswers answers = StoredMissingAnswers(*project, predictedSet);
    const PSPipe::MissingAnswersScope answered(answers);
    const NCPredictions* predictions = nullptr;
    bool ready = true;
    if (dataSet != 0 && project->GetDataSetNumber(dataSet) < 1) {
      std::cerr << "ozprintseries: the project has no data set " << dataSet << '\n';
      ready = false;
    } else if (dataSet != 0) {
      predictions = project->GetDataSetPredictions(model, dataSet, true);
      if (predictions == nullptr) {
        std::cerr << "ozprintseries: model " << model << " gives no predictions for data set " << dataSet << '\n';
        ready = false;
      }
    } else if (batchLevel) {
      ready = false;
    } else if (named->newestPredictionSet) {
      // Without --set the batch prediction series read the newest set.
      predictions = NewestPredictionSet(*project, model);
      if (predictions == nullptr) {
        std::cerr << "ozprintseries: the project has no prediction set that model " << model << " predicts\n";
        ready = false;
      }
    }
    if (ready) {
      // The accessor takes the predictions' use over.
      GetProjectData series(project.get(), predictions);
      const Table table = named->make({series, model, argc == 5 ? &components : nullptr, component, project.get(),
                                       ModelComponents(*project, model)});
      if (table) {
        WriteCsv(*table, std::cout, IsPredictionSetSeries(*named));
        status = 0;
      }
    }
  }
  source->Close(CompoundFileStreamSource::DiscardChanges, false);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const Exception& error) {
    std::cerr << "ozprintseries: " << error.Why().GetString() << '\n';
  } catch (const std::exception& error) {
    std::cerr << "ozprintseries: " << error.what() << '\n';
  }
  return 1;
}
