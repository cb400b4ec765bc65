// The stored form of a series selection inside plot and list settings and
// templates, and the choice of one batch (and phase) among its observation
// columns that the stored form names.
//
// Stored settings come from outside (settings files, shared templates) and
// are read against whatever project is open: a stored series that does not
// fit that project is skipped, numbers are checked before they are used, and
// a numbered child or an index in it that does not fit the selection is
// passed over instead of being used as a position.
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/lists/NCObservations.h"
#include "model/info/ModelInfo.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/SeriesClassification.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/SeriesText.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"

namespace {
namespace selectionsettings {

using Section = std::unique_ptr<ConfigurationSection>;
using Positions = NCIntegralVector<int, -99>;

const char* ModeText(SelectDataSeriesData::Mode mode) {
  switch (mode) {
    case SelectDataSeriesData::Normal:
      return "Normal";
    case SelectDataSeriesData::AxisX:
      return "AxisX";
    case SelectDataSeriesData::AxisY:
      return "AxisY";
    case SelectDataSeriesData::AxisXY:
      return "AxisXY";
  }
  return "";
}

SelectDataSeriesData::Mode ModeOf(const CString& text) {
  for (int mode = SelectDataSeriesData::Normal; mode <= SelectDataSeriesData::AxisXY; ++mode) {
    const auto value = static_cast<SelectDataSeriesData::Mode>(mode);
    if (text.str() == ModeText(value)) return value;
  }
  return SelectDataSeriesData::Normal;
}

// Removes every child of that name, the last first, so that a rewrite
// leaves no entry of an older, longer list behind.
void DeleteChildren(ConfigurationSection* section, const char* name) {
  for (int i = section->NumSubSections(name); i >= 1; --i) {
    Section child(section->CopyAndChangeSubSection(name, i));
    if (child) child->DeleteSection();
  }
}

// A child written anew: whatever an older write left in it is gone.
Section FreshChild(ConfigurationSection* section, const char* name) {
  DeleteChildren(section, name);
  return Section(section->CreateSubSection(name));
}

// Optional keys: absent leaves value alone and is fine; present, the text
// must hold a value of the key's type, else the read is refused.
bool ReadOptionalInt(const ConfigurationSection* section, const char* key, int& value) {
  if (!section->HasKey(key)) return true;
  return section->ReadInt(key, value);
}

bool ReadOptionalFlag(const ConfigurationSection* section, const char* key, bool& value) {
  if (!section->HasKey(key)) return true;
  int stored = 0;
  if (!section->ReadInt(key, stored)) return false;
  value = stored == 1;
  return true;
}

bool ReadOptionalBool(const ConfigurationSection* section, const char* key, bool& value) {
  if (!section->HasKey(key)) return true;
  return section->ReadBool(key, value);
}

bool ReadOptionalDouble(const ConfigurationSection* section, const char* key, double& value) {
  if (!section->HasKey(key)) return true;
  double read = 0.0;
  if (!section->ReadDouble(key, read) || !std::isfinite(read)) return false;
  value = read;
  return true;
}

// One stored sort key, or nothing when a key is missing or a number does
// not fit the selection it is read into.
std::optional<SelectDataSeriesData::SortInfo> CheckedSorting(int order, int type, int index, int start, int length,
                                                             int numberOfSeries) {
  if (order < SelectDataSeriesData::NoSort || order > SelectDataSeriesData::Descending) return std::nullopt;
  if (type < 0 || type > 3 || start < 0 || length < -1) return std::nullopt;
  // Value keys name a series by its position, name keys an identifier.
  if ((type == 0 || type == 1) && (index < 1 || index > numberOfSeries)) return std::nullopt;
  if (type == 2 && index < 1) return std::nullopt;
  return SelectDataSeriesData::SortInfo{order, type, index, start, length};
}

std::optional<SelectDataSeriesData::SortInfo> ReadSorting(const ConfigurationSection* child, int numberOfSeries) {
  int order = 0, type = 0, index = 0, start = 0, length = 0;
  if (!child->ReadInt("SortOrder", order) || !child->ReadInt("SortType", type) ||
      !child->ReadInt("SortIndex", index) || !child->ReadInt("StartPos", start) || !child->ReadInt("Length", length))
    return std::nullopt;
  return CheckedSorting(order, type, index, start, length, numberOfSeries);
}

// Reads one stored series against the project; false for a series the
// project cannot show (its model, dataset or numbers are not there). What
// does not fit is never half taken: the series is left without a type.
bool ReadSeries(const NCProject& project, const ConfigurationSection* section, bool activeModel,
                ProjectVectorData& data) {
  bool read = false;
  try {
    read = data.ReadSection(project, section, activeModel);
  } catch (const NCError&) {
  } catch (const Exception&) {
  } catch (const CString&) {
    // A thrown text ends only this series. An unknown model is no throw:
    // the series finds no model record and is not read.
  }
  if (!read) data.SetProjectVector(nullptr);
  return read;
}

}  // namespace selectionsettings
}  // namespace

namespace ss = selectionsettings;

void SelectDataSeriesData::WriteSection(ConfigurationSection* section, bool activeModel) const {
  if (section == nullptr) return;
  section->WriteKey("Mode", ss::ModeText(mode));
  section->WriteInt("ActiveModel", activeModel ? 1 : 0);
  // An axis the mode does not use leaves no section behind, so that an old
  // axis is not read back with a later mode.
  const std::pair<const char*, const ProjectVectorData*> axes[] = {{"AxisXInfo", UsesXAxis() ? &xAxis : nullptr},
                                                                   {"AxisYInfo", UsesYAxis() ? &yAxis : nullptr}};
  for (const auto& [name, axis] : axes) {
    if (axis == nullptr) {
      ss::DeleteChildren(section, name);
      continue;
    }
    ss::Section child = ss::FreshChild(section, name);
    if (child) axis->WriteSection(child.get());
  }
  ss::DeleteChildren(section, "SeriesInfo");
  for (int i = 1; i <= NumberOfSeries(); ++i) {
    ss::Section child(section->CreateSubSection("SeriesInfo", i));
    if (child) series[static_cast<std::size_t>(i - 1)].WriteSection(child.get());
  }
  section->WriteKey("VectorType", ProjectVector::FromVectorTypeEnum(vectorType));
  section->WriteInt("MaxNumSeries", maximumNumberOfSeries);
  section->WriteKey("ScoreLoadingType", ProjectVector::FromScoreLoadingType(scoreLoadingType));
  section->WriteInt("ScaleZeroOne", static_cast<int>(scaleType));
  section->WriteKey("ObsPredType", ProjectVector::FromObsOrPredType(displayObsPredType));
  section->WriteKey("FormattedHeader", rawHeader.GetString());
  section->WriteBool("UseFormattedDefault", useFormattedDefault);
  {
    ss::Section child(section->CreateSubSection("Transformation"));
    if (child) transformation.WriteSection(child.get());
  }
  section->WriteInt("SupportTransformation", supportsTransformation ? 1 : 0);
  {
    ss::Section child(section->CreateSubSection("ControlChart"));
    if (child) controlChart.WriteSection(child.get());
  }
  section->WriteInt("InvertData", displayDataInverted ? 1 : 0);
  // The older single-sorting keys would win over the list on reading.
  section->DeleteKey("SortType");
  section->DeleteKey("SortSeries");
  if (ss::Section list = ss::FreshChild(section, "SortInfo")) {
    for (std::size_t i = 0; i < sortings.size(); ++i) {
      ss::Section child(list->CreateSubSection("SortInfo", static_cast<int>(i) + 1));
      if (!child) continue;
      const SortInfo& info = sortings[i];
      child->WriteInt("SortOrder", info.sortOrder);
      child->WriteInt("SortType", info.sortType);
      child->WriteInt("SortIndex", info.sortIndex);
      child->WriteInt("StartPos", info.startPos);
      child->WriteInt("Length", info.length);
    }
  }
  section->WriteKey("Format", numberFormat);
  section->WriteInt("UseConfidenceInterval", useConfidenceInterval ? 1 : 0);
  CString batch, phase;
  try {
    if (!HasSingleBatchAndPhase(batch, phase)) batch = phase = CString();
  } catch (const NCError&) {
    batch = phase = CString();
  } catch (const Exception&) {
    batch = phase = CString();
  } catch (const CString&) {
    // Columns that cannot be built now: the settings are still written,
    // without a batch.
    batch = phase = CString();
  }
  section->WriteKey("Batch", batch.GetString());
  section->WriteKey("Phase", phase.GetString());
  section->WriteInt("AspectRatioType", aspectRatioType);
  section->WriteFloat("XScale", xScale);
  section->WriteFloat("YScale", yScale);
  section->WriteFloat("ZScale", zScale);
  section->WriteBool("UseDefaultSelectObjects", useDefaultSelectObjects);
  section->WriteBool("ShowLimits", limitsVisible);
  if (ss::Section list = ss::FreshChild(section, "SDLimits")) {
    for (std::size_t i = 0; i < sdLimits.size(); ++i) {
      ss::Section child(list->CreateSubSection("SDLimits", static_cast<int>(i) + 1));
      if (!child) continue;
      child->WriteFloat("Multiplier", sdLimits[i].first);
      child->WriteBool("Visible", sdLimits[i].second);
    }
  }
}

bool SelectDataSeriesData::ReadSection(ConfigurationSection* section) {
  if (section == nullptr) return false;
  // Reading every series touches the same models and datasets again.
  std::optional<ModelAndDatsetMemoryLock> lock;
  if (project != nullptr) lock.emplace(*project);

  CString text;
  if (!section->ReadKey("Mode", text)) return false;
  mode = ss::ModeOf(text);
  int stored = 0;
  const bool activeModel = section->ReadInt("ActiveModel", stored) && stored == 1;
  if (!section->ReadKey("VectorType", text)) return false;
  vectorType = ProjectVector::ToVectorTypeEnum(text);
  if (!section->ReadInt("MaxNumSeries", stored)) return false;
  maximumNumberOfSeries = stored < 0 ? -1 : stored;
  if (!section->ReadKey("ScoreLoadingType", text)) return false;
  scoreLoadingType = ProjectVector::ToScoreLoadingType(text);
  if (!section->ReadInt("ScaleZeroOne", stored) || stored < NoScale || stored > ScaleMinus11) return false;
  scaleType = static_cast<ScaleType>(stored);
  if (!section->ReadKey("ObsPredType", text)) return false;
  displayObsPredType = ProjectVector::ToObsOrPredType(text);

  Clear();

  // An axis that does not fit the project stays without a series type, as
  // Clear leaves it; only a missing axis section refuses the read.
  const std::pair<const char*, ProjectVectorData*> axes[] = {{"AxisXInfo", UsesXAxis() ? &xAxis : nullptr},
                                                             {"AxisYInfo", UsesYAxis() ? &yAxis : nullptr}};
  for (const auto& [name, axis] : axes) {
    if (axis == nullptr) continue;
    ss::Section child(section->CopyAndChangeSubSection(name));
    if (!child) return false;
    if (project != nullptr) ss::ReadSeries(*project, child.get(), activeModel, *axis);
  }

  const int storedSeries = section->NumSubSections("SeriesInfo");
  int added = 0;
  for (int i = 1; i <= storedSeries && project != nullptr; ++i) {
    ss::Section child(section->CopyAndChangeSubSection("SeriesInfo", i));
    if (!child) continue;
    // Each stored series starts from the defaults: a key one series lacks
    // is not taken over from the series before it.
    ProjectVectorData data;
    if (!ss::ReadSeries(*project, child.get(), activeModel, data)) continue;
    const ProjectVector* type = data.GetProjectVector();
    const ModelInfo* info = data.GetModelInfo();
    const DataSeriesUtilities::DefaultProjectFilter filter(
        project, info != nullptr ? info->modelNumber : -1, data.GetDataSet(),
        static_cast<ProjectVector::DataTypeEnum>(type->GetDataType()), type->GetObsPredType(), false,
        ProjectVector::NOSCORELOADING, DataSeriesUtilities::DefaultProjectFilter::NoCorrCheck);
    if (!filter.UseProjectVector(type)) continue;
    try {
      if (AddSeries(data, true)) ++added;
    } catch (const NCError&) {
    } catch (const Exception&) {
    } catch (const CString&) {
      // Its columns cannot be made in this project: the series is skipped.
    }
  }
  if (storedSeries >= 1 && added == 0) return false;

  CorrectNumVectors();

  if (section->HasKey("SupportTransformation")) {
    if (!ss::ReadOptionalFlag(section, "SupportTransformation", supportsTransformation)) return false;
    if (ss::Section child = ss::Section(section->CopyAndChangeSubSection("Transformation"))) {
      TransformationData read(transformation);
      if (!read.ReadSection(project, child.get(), false)) return false;
      transformation = read;
    }
  }

  {
    ss::Section child(section->CopyAndChangeSubSection("ControlChart"));
    if (!child) return false;
    ControlChartData read(controlChart);
    if (!read.ReadSection(child.get())) return false;
    controlChart = read;
  }

  if (!ss::ReadOptionalFlag(section, "InvertData", displayDataInverted)) return false;

  int legacyIndex = 0;
  if (section->HasKey("SortSeries") && section->ReadInt("SortSeries", legacyIndex) && legacyIndex > 0) {
    int order = Ascending;
    if (!ss::ReadOptionalInt(section, "SortType", order)) return false;
    sortings.clear();
    if (const auto info = ss::CheckedSorting(order, 0, legacyIndex, 0, -1, NumberOfSeries())) sortings.push_back(*info);
  } else {
    sortings.clear();
    if (ss::Section list = ss::Section(section->CopyAndChangeSubSection("SortInfo"))) {
      const int count = list->NumSubSections("SortInfo");
      for (int i = 1; i <= count; ++i) {
        ss::Section child(list->CopyAndChangeSubSection("SortInfo", i));
        if (!child) continue;
        if (const auto info = ss::ReadSorting(child.get(), NumberOfSeries())) sortings.push_back(*info);
      }
    }
  }

  if (section->HasKey("Format")) {
    if (!section->ReadKey("Format", text)) return false;
    // The format is applied to values later; one that is not a single
    // floating conversion is not taken.
    if (SeriesText::IsFloatFormat(text.GetString())) numberFormat = text.str();
  }
  if (!ss::ReadOptionalFlag(section, "UseConfidenceInterval", useConfidenceInterval)) return false;

  CString batch;
  if (section->ReadKey("Batch", batch) && !batch.IsEmpty()) {
    CString phase;
    section->ReadKey("Phase", phase);
    SetSelectedBatchAndPhase(batch.GetString(), phase.GetString());
  }

  if (section->HasKey("FormattedHeader")) {
    if (!section->ReadKey("FormattedHeader", text)) return false;
    rawHeader = text;
  }
  if (!ss::ReadOptionalBool(section, "UseFormattedDefault", useFormattedDefault) ||
      !ss::ReadOptionalInt(section, "AspectRatioType", aspectRatioType) ||
      !ss::ReadOptionalDouble(section, "XScale", xScale) || !ss::ReadOptionalDouble(section, "YScale", yScale) ||
      !ss::ReadOptionalDouble(section, "ZScale", zScale) ||
      !ss::ReadOptionalBool(section, "UseDefaultSelectObjects", useDefaultSelectObjects) ||
      !ss::ReadOptionalBool(section, "ShowLimits", limitsVisible))
    return false;

  if (ss::Section list = ss::Section(section->CopyAndChangeSubSection("SDLimits"))) {
    const int count = list->NumSubSections("SDLimits");
    if (count >= 1) {
      sdLimits.clear();
      for (int i = 1; i <= count; ++i) {
        ss::Section child(list->CopyAndChangeSubSection("SDLimits", i));
        if (!child) continue;
        double multiplier = -99.0;
        bool visible = false;
        if (!child->ReadDouble("Multiplier", multiplier) || !std::isfinite(multiplier) ||
            !child->ReadBool("Visible", visible))
          continue;
        sdLimits.emplace_back(static_cast<float>(multiplier), visible);
      }
    }
  }
  return true;
}

void SelectDataSeriesData::SetSelectedBatchAndPhase(const char* batch, const char* phase) {
  if (project == nullptr) return;
  const ColumnIDs* columns = GetColumnIDs();
  if (columns == nullptr || columns->GetNameSource() != ColumnIDs::ObsDSSource) return;
  const BatchImportSettings* settings = project->GetBatchImportSettings();
  const NCObservations* observations = project->GetObservations();
  if (settings == nullptr || observations == nullptr) return;
  const std::unique_ptr<ColumnIDs::Numbers> numbers = columns->GetColumnIDs();
  // Without a batch identifier there are no batches to choose among: the
  // selection stays as it is.
  const std::unique_ptr<ss::Positions> batches(settings->GetBatchBeginnings(observations, numbers.get()));
  const int columnCount = columns->Size();
  if (!batches || batches->Size() == 0 || columnCount == 0) return;
  // Beginnings are column positions: each must lie on a column and follow
  // the one before it.
  const auto ascendingPositions = [columnCount](const ss::Positions& positions) {
    for (int k = 1; k <= positions.Size(); ++k)
      if (positions[k] < 1 || positions[k] > columnCount || (k > 1 && positions[k] <= positions[k - 1])) return false;
    return true;
  };
  if (!ascendingPositions(*batches)) return;

  const int batchIndex = observations->GetBatchID();
  const CString batchName =
      (batch == nullptr || *batch == '\0') ? columns->GetName((*batches)[1], batchIndex) : CString(batch);

  if (selectObjects.Size() != columnCount) selectObjects = BoolVector(columnCount, true);
  selectObjects.SetAllValues(false);
  const auto select = [this](int first, int last) {
    if (first >= 1 && last >= first) selectObjects.SetRange(first, last - first + 1, true);
  };

  int first = 0, last = 0;
  for (int k = 1; k <= batches->Size(); ++k) {
    if (columns->GetName((*batches)[k], batchIndex).Compare(batchName.GetString()) != 0) continue;
    first = (*batches)[k];
    last = k < batches->Size() ? (*batches)[k + 1] - 1 : columnCount;
    break;
  }
  if (first == 0) return;

  const int phaseIndex = observations->GetPhaseID();
  if (phaseIndex <= 0) {
    select(first, last);
    return;
  }
  const int model = columns->GetModelNumber();
  if (model > 0 && columns->GetProject() != nullptr) {
    const std::unique_ptr<ModelInfo> info(columns->GetProject()->GetModelInfo(model));
    // A model fitted over all phases shows whole batches.
    if (info && info->classOrPhase <= 0) {
      select(first, last);
      return;
    }
  }
  const CString phaseName =
      (phase == nullptr || *phase == '\0') ? columns->GetName(first, phaseIndex) : CString(phase);
  const std::unique_ptr<ss::Positions> phases(settings->GetPhaseBeginnings(observations, numbers.get()));
  if (!phases || !ascendingPositions(*phases)) return;
  for (int k = 1; k <= phases->Size(); ++k) {
    const int begin = (*phases)[k];
    if (begin < first || begin > last) continue;
    if (columns->GetName(begin, phaseIndex).Compare(phaseName.GetString()) != 0) continue;
    select(begin, k < phases->Size() ? (*phases)[k + 1] - 1 : columnCount);
    return;
  }
}
