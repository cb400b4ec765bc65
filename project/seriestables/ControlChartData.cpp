/*
 * Keeps the subgroup size in line with the chosen chart, builds a ControlChart from the settings
 * and stores them in a configuration section. The two chart setters may overwrite the subgroup
 * size, so a size of one's own has to be set after them. CreateControlChart then checks that size
 * against the series and passes on only the overrides that differ from -99. WriteSection and
 * ReadSection share their key names and rely on the name conversions, so a changed name makes
 * stored sections unreadable or read as a default.
 */
#include "project/seriestables/ControlChartData.h"

#include <cstring>
#include <strings.h>

#include "numeric/containers/NCDataVector.h"
#include "platform/ncutil/NCError.h"
#include "utilities/config/ConfigurationSection.h"

namespace {

// One table serves both directions, from name to type and back, so the two conversions cannot
// drift apart.
struct ChartName {
  const char* name;
  ControlChartData::ControlChartType type;
};

// Looked up in this order; the end marker has the empty name and type 0.
const ChartName kChartNames[] = {{"Shewhart", ControlChartData::Shewhart},
                                 {"EWMA", ControlChartData::EWMA},
                                 {"CUSUM", ControlChartData::CUSUM},
                                 {"EWMA/Shewhart", ControlChartData::EWMAShewhart},
                                 {"", ControlChartData::NoChart}};

// The index is the ShewhartType value, for example 2 for Range, so the order must follow the enum.
const char* const kShewhartNames[] = {"Individual", "Mean", "Range", "StdDev"};

}  // namespace

void ControlChartData::SetControlChartType(ControlChartType type) {
  chartType = type;
  switch (type) {
    case Shewhart:
      // Single observations need size 1, and a subgroup chart cannot work with 1, so it gets 5.
      // Any other size is kept: a Mean chart with 3 stays at 3.
      if (shewhartChartType == ControlChart::Individual)
        subgroupSize = 1;
      else if (subgroupSize == 1)
        subgroupSize = 5;
      break;
    // The former size is lost here. A Mean chart with size 8 switched to EWMA and back to Shewhart
    // comes out with 5.
    case EWMA:
    case CUSUM:
    case EWMAShewhart:
      subgroupSize = 1;
      break;
    default:
      break;
  }
}

void ControlChartData::SetShewhartChartType(ControlChart::ControlType type) {
  shewhartChartType = type;
  if (type != ControlChart::Individual) {
    if (subgroupSize == 1) subgroupSize = 5;
  } else if (subgroupSize > 1) {
    subgroupSize = 1;
  }
}

// A Shewhart chart counts only when it plots subgroups, so one of individuals gives false although
// CreateControlChart can build it.
bool ControlChartData::IsControlChart() const {
  if (chartType == NoChart) return false;
  if (chartType != Shewhart) return true;
  return shewhartChartType != ControlChart::Individual && subgroupSize > 1;
}

std::unique_ptr<ControlChart> ControlChartData::CreateControlChart(const NCDataVector<float>* series) const {
  const int n = series != nullptr ? series->Size() : 0;
  // Integer division: with size 5, nine observations give 4 and throw, while ten give 5 and pass.
  // A null series counts as zero observations and throws for every size, so it is never
  // dereferenced below. The check comes before the chart type, so NoChart also throws for a series
  // that is too short.
  if (n / 2 < subgroupSize || subgroupSize < 1)
    throw NCError(CString(
        "Control chart could not be calculated. The subgroup size must be smaller than half the number of "
        "observations."));
  ControlChart::ControlType type;
  switch (chartType) {
    case Shewhart:
      type = shewhartChartType;
      break;
    case EWMA:
      type = ControlChart::EWMA;
      break;
    case CUSUM:
      type = ControlChart::CuSum;
      break;
    case EWMAShewhart:
      type = ControlChart::EWMAShewhart;
      break;
    default:
      return nullptr;
  }
  auto chart = std::make_unique<ControlChart>(type, *series, subgroupSize);
  // An exact comparison works because -99 is a marker that is assigned, not calculated. The chart
  // keeps its own estimate for each value left at the marker.
  if (target != -99.0) chart->SetTarget(target);
  if (stdDev != -99.0) chart->SetStdDevSubgroup(stdDev);
  if (lambda != -99.0) chart->SetEWMALambda(lambda);
  return chart;
}

// Doubles are compared exactly. shewhartType counts as well, although CreateControlChart does not
// use it.
bool ControlChartData::operator==(const ControlChartData& other) const {
  return chartType == other.chartType && subgroupSize == other.subgroupSize && target == other.target &&
         stdDev == other.stdDev && lambda == other.lambda && shewhartType == other.shewhartType &&
         shewhartChartType == other.shewhartChartType;
}

ControlChartData::ControlChartType ControlChartData::ToControlChartType(const char* name) {
  if (name == nullptr) return NoChart;
  for (const ChartName& entry : kChartNames) {
    if (entry.name[0] == '\0') break;
    if (strcasecmp(entry.name, name) == 0) return entry.type;
  }
  return NoChart;
}

CString ControlChartData::FromControlChartType(ControlChartType type) {
  for (const ChartName& entry : kChartNames) {
    // Stops before the end marker, so NoChart gives an empty string by way of the return below.
    if (entry.name[0] == '\0') break;
    if (entry.type == type) return CString(entry.name);
  }
  return CString();
}

ControlChartData::ShewhartType ControlChartData::ToShewhartType(const char* name) {
  if (name == nullptr) return Individual;
  for (int k = 0; k < 4; ++k)
    if (std::strcmp(kShewhartNames[k], name) == 0) return static_cast<ShewhartType>(k);
  return Individual;
}

CString ControlChartData::FromShewhartType(ShewhartType type) {
  // The value is used as an index, so anything outside the table must be turned away first.
  if (type < Individual || type > StdDev) return CString();
  return CString(kShewhartNames[type]);
}

void ControlChartData::WriteSection(ConfigurationSection* section) const {
  if (section == nullptr) return;
  section->WriteKey("ControlChartType", FromControlChartType(chartType));
  section->WriteInt("SubgroupSize", subgroupSize);
  section->WriteFloat("Target", target);
  section->WriteFloat("StdDev", stdDev);
  section->WriteFloat("Lambda", lambda);
  section->WriteKey("ShewhartType", FromShewhartType(shewhartType));
  section->WriteKey("ShewhartChartType", ControlChart::FromControlType(shewhartChartType));
}

bool ControlChartData::ReadSection(const ConfigurationSection* section) {
  if (section == nullptr) return false;
  // Reading goes into a copy, which lets a bad subgroup size drop everything, including the chart
  // type just read. When a later key is missing, the copy is taken over as far as it got: without
  // StdDev, the type, size and target are new and the rest keeps its old values.
  ControlChartData read(*this);
  CString text;
  if (!section->ReadKey("ControlChartType", text)) return false;
  // Assigned directly, not through the setter, which could replace the stored subgroup size.
  read.chartType = ToControlChartType(text);
  int size = 0;
  if (!section->ReadInt("SubgroupSize", size)) {
    *this = read;
    return false;
  }
  // Stored text from outside: a size no chart can use refuses the section.
  if (size < 1) return false;
  read.subgroupSize = size;
  double value = 0.0;
  if (!section->ReadDouble("Target", value)) {
    *this = read;
    return false;
  }
  read.target = value;
  if (!section->ReadDouble("StdDev", value)) {
    *this = read;
    return false;
  }
  read.stdDev = value;
  if (!section->ReadDouble("Lambda", value)) {
    *this = read;
    return false;
  }
  read.lambda = value;
  if (!section->ReadKey("ShewhartType", text)) {
    *this = read;
    return false;
  }
  // An unknown name does not fail the read; it becomes Individual.
  read.shewhartType = ToShewhartType(text);
  if (!section->ReadKey("ShewhartChartType", text)) {
    *this = read;
    return false;
  }
  read.shewhartChartType = ControlChart::ToControlType(text);
  *this = read;
  return true;
}
