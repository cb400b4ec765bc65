#pragma once
// The control-chart settings of a series selection: which chart, the
// subgroup size, and the target, standard deviation and EWMA weight that
// override what the chart would estimate (-99: estimate).
#include <memory>

#include "numeric/stats/ControlChart.h"
#include "platform/classlib/CString.h"

class ConfigurationSection;
template <typename T>
class NCDataVector;

class ControlChartData {
public:
  enum ControlChartType { NoChart = 0, Shewhart = 1, EWMA = 2, CUSUM = 3, EWMAShewhart = 4 };
  enum ShewhartType { Individual = 0, Mean = 1, Range = 2, StdDev = 3 };

  ControlChartData() = default;

  ControlChartType GetControlChartType() const { return chartType; }
  // Adjusts the subgroup size to what the chart needs.
  void SetControlChartType(ControlChartType type);
  ControlChart::ControlType GetShewhartChartType() const { return shewhartChartType; }
  void SetShewhartChartType(ControlChart::ControlType type);
  ShewhartType GetShewhartType() const { return shewhartType; }
  void SetShewhartType(ShewhartType type) { shewhartType = type; }
  int GetSubgroupSize() const { return subgroupSize; }
  void SetSubgroupSize(int n) { subgroupSize = n; }
  double GetTarget() const { return target; }
  void SetTarget(double value) { target = value; }
  double GetStdDev() const { return stdDev; }
  void SetStdDev(double value) { stdDev = value; }
  double GetLambda() const { return lambda; }
  void SetLambda(double value) { lambda = value; }

  bool IsControlChart() const;
  // The chart over the series, or null for no chart. Throws NCError when
  // the series is too short for the subgroup size.
  std::unique_ptr<ControlChart> CreateControlChart(const NCDataVector<float>* series) const;
  bool operator==(const ControlChartData& other) const;
  bool operator!=(const ControlChartData& other) const { return !(*this == other); }

  // Case-insensitive; 0 for an unknown name.
  static ControlChartType ToControlChartType(const char* name);
  // Empty for 0 and unknown values.
  static CString FromControlChartType(ControlChartType type);
  // Case-sensitive; Individual for an unknown name.
  static ShewhartType ToShewhartType(const char* name);
  static CString FromShewhartType(ShewhartType type);

  void WriteSection(ConfigurationSection* section) const;
  // True when every key was read. A missing key stops the read (what was
  // read before it is kept); a subgroup size below 1 refuses the whole
  // section and leaves the settings as they were.
  bool ReadSection(const ConfigurationSection* section);

private:
  ControlChartType chartType = NoChart;
  int subgroupSize = 1;
  double target = -99.0;
  double stdDev = -99.0;
  double lambda = -99.0;
  ShewhartType shewhartType = Individual;
  ControlChart::ControlType shewhartChartType = ControlChart::Individual;
};
