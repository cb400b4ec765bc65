#pragma once
// Turns a series selection into the one series table a plot or a list shows,
// and carries the transformations that replace the series by their
// correlations, power spectra, wavelet coefficients or energies, differences
// from reference series, EWMA or histogram, and the control charts drawn
// from the first series. The application also calls the histogram on tables
// of its own, with a builder that has no selection.
#include <memory>
#include <string>
#include <vector>

#include "numeric/containers/NCDataVector.h"
#include "numeric/signal/FFT.h"
#include "platform/classlib/CString.h"
#include "platform/ncutil/NCError.h"
#include "project/seriestables/ColumnIDs.h"

class ControlChart;
class ControlChartData;
class NCProject;
class NCStringVector;
class ProjectData;
class ProjectVectorData;
class SelectDataSeriesData;
class TransformationData;

namespace ProjectDataUtilities {

class ProjectDataBuilder {
public:
  class ProjectDataBuilderError : public NCError {
  public:
    explicit ProjectDataBuilderError(const CString& message) : NCError(message) {}
  };

  // The selection is borrowed and may be null when only the transformations
  // are used.
  explicit ProjectDataBuilder(const SelectDataSeriesData* selection);
  ProjectDataBuilder(const ProjectDataBuilder&) = delete;
  ProjectDataBuilder& operator=(const ProjectDataBuilder&) = delete;
  ~ProjectDataBuilder();

  // Replaces the selection; the chart of the old one is discarded.
  void SetDataSeriesData(const SelectDataSeriesData* newSelection);
  // For a list view: the constant term stays chosen and control charts take
  // their list form.
  void SetIsList(bool on) { isList = on; }
  // Keeps a copy of the chart in place of the current one; null discards it.
  void SetControlChartData(const ControlChart* chart);
  // The chart of the last build that drew one, valid until
  // SetDataSeriesData or SetControlChartData; null when there is none.
  const ControlChart* GetControlChart() const { return controlChart.get(); }
  // The energies of the last wavelet-energy transformation, or null.
  const NCDataVector<float>* GetWCEnergy() const { return energies.get(); }

  // The selection's one table: its series joined on their common columns,
  // the chosen columns, transformed, scaled and charted. Null when no
  // selected series has data. Throws ProjectDataBuilderError when the series
  // share no column, no column is chosen, or only the X axis is left; errors
  // of the series pass through.
  std::unique_ptr<ProjectData> Build() const;
  // The columns Build gives, without fetching the values where the
  // transformation does not need them.
  ColumnIDs BuildColumnIDs() const;

  // Every transformation returns a new table owned by the caller, or null
  // when it cannot be made (the caller then keeps the untransformed table).
  // With the axis flag row 1 of the input is the plot's X axis: it is not
  // transformed and the result gets an axis row of its own in its place.
  std::unique_ptr<ProjectData> ToHistogramProjectData(bool axis, const ProjectData* table,
                                                      const TransformationData& t) const;

private:
  friend struct ProjectDataBuilderTestAccess;

  // Throws ProjectDataBuilderError when the cross-correlation series has no
  // data on the table's columns.
  std::unique_ptr<ProjectData> ToTransformationProjectData(bool axis, const ProjectData* table,
                                                           const TransformationData& t, bool prediction) const;
  // The selection's transformation, with the axis and prediction flags taken
  // from the selection.
  std::unique_ptr<ProjectData> TransformProjectData(const ProjectData* table) const;
  // The columns the transformation gives, without values.
  ColumnIDs ToTransformationColumnIDs(const ColumnIDs& columns, const TransformationData& t, bool prediction) const;
  // Whether the selection's transformation keeps row 1 as the X axis.
  bool TransformationHasAxis() const;

  // Rows scaled by their series' own factors (scale type 0) or mapped onto
  // [0, 1] (type 1) or [-1, 1] (any other type); axis rows stay as they are.
  static void SetProjectDataScaling(ProjectData* table, const SelectDataSeriesData* selection);

  // ---- control charts
  // The chart table of the selection's chart over the table, or null when
  // the selection has no chart; the chart is computed once and kept.
  std::unique_ptr<ProjectData> CreateControlChart(const ProjectData* table) const;
  // The chart of the values for that series; a prediction-set series takes
  // the limits of its workset series. Null when the settings draw no chart.
  std::unique_ptr<ControlChart> CreateControlChart(const NCProject* project, const ProjectVectorData& series,
                                                   const ControlChartData& settings,
                                                   const NCDataVector<float>& values) const;
  // The plot form of the charted rows (null when the settings draw no chart
  // table); with the axis flag a "Subgroups" row comes first.
  std::unique_ptr<ProjectData> CreateControlChart(bool axis, const NCProject* project, const ControlChartData& settings,
                                                  const ColumnIDs& columns, const ControlChart& chart) const;
  std::unique_ptr<ProjectData> CreateListControlChart(const NCProject* project, const ControlChartData& settings,
                                                      const ColumnIDs& columns, const ControlChart& chart) const;
  // The chart's columns alone: subgroups, or the columns given.
  ColumnIDs CreateControlChartIDs(const NCProject* project, const ControlChartData& settings,
                                  const ColumnIDs& columns) const;
  // Whether Build draws a chart table for the selection's settings.
  bool DrawsControlChart(const ControlChartData& settings) const;
  static ColumnIDs CreateSubgroupColumnIDs(int subgroups, const NCProject* project, int model);

  std::unique_ptr<ProjectData> ToAutoCorrelationProjectData(bool axis, const ProjectData* table,
                                                            FFT::DetrendMode detrend, int lags) const;
  std::unique_ptr<ProjectData> ToCrossCorrelationProjectData(bool axis, const ProjectData* table,
                                                             const ProjectVectorData& other, FFT::DetrendMode detrend,
                                                             int lags) const;
  std::unique_ptr<ProjectData> ToPowerSpectrumProjectData(bool axis, const ProjectData* table,
                                                          const TransformationData& t) const;
  std::unique_ptr<ProjectData> ToWaveletCoefficientProjectData(bool axis, const ProjectData* table,
                                                               const TransformationData& t, double& first,
                                                               double& second) const;
  std::unique_ptr<ProjectData> ToWaveletStructureProjectData(bool axis, const ProjectData* table,
                                                             const TransformationData& t) const;
  std::unique_ptr<ProjectData> ToSubtractProjectData(bool axis, const ProjectData* table, const TransformationData& t,
                                                     bool prediction) const;
  std::unique_ptr<ProjectData> ToSubtractAndDivideProjectData(bool axis, const ProjectData* table,
                                                              const TransformationData& t, bool prediction) const;
  std::unique_ptr<ProjectData> ToEWMAProjectData(bool axis, const ProjectData* table,
                                                 const TransformationData& t) const;

  ColumnIDs ToAutoCorrelationColumnIDs(const ColumnIDs& columns, FFT::DetrendMode detrend, int lags) const;
  ColumnIDs ToCrossCorrelationColumnIDs(const ColumnIDs& columns, const ProjectVectorData& other,
                                        FFT::DetrendMode detrend, int lags) const;
  ColumnIDs ToPowerSpectrumColumnIDs(const ColumnIDs& columns, const TransformationData& t) const;
  ColumnIDs ToWaveletCoefficientColumnIDs(const ProjectData* table, const TransformationData& t) const;
  ColumnIDs ToEWMAColumnIDs(const ColumnIDs& columns, const TransformationData& t) const;
  ColumnIDs ToHistogramColumnIDs(const ProjectData* table, const TransformationData& t) const;

  // The reference series' table on the given table's columns, or null.
  std::unique_ptr<ProjectData> FetchOnColumns(const ProjectVectorData& series, const ProjectData* table) const;
  std::unique_ptr<ProjectData> SubtractReferences(bool axis, const ProjectData* table, const TransformationData& t,
                                                  bool prediction, bool divide) const;
  // The reference values per column of the table (from 1); false when the
  // reference has no values there.
  bool ReferenceValues(const ProjectVectorData& series, const ProjectData* table, bool prediction, float startValue,
                       std::vector<float>& values) const;
  // The selection's first series, for the columns that depend on values.
  std::unique_ptr<ProjectData> FetchFirstSeries() const;

  static std::unique_ptr<ProjectData> CreateAccProjectData(const char* name, const ProjectData* table, double start,
                                                           double step);
  static std::unique_ptr<ProjectData> WithAxisRow(bool axis, const char* name, double start, double step,
                                                  std::unique_ptr<ProjectData> result);
  static std::unique_ptr<NCDataVector<float>> CalculateWCEnergy(const ProjectData* coefficients);
  static NCStringVector CreateWSStrings(int n);

  const SelectDataSeriesData* selection;
  // The chart, the X-axis table and the energies change in the const Build
  // and transformations: caches of the builder, not part of what it builds.
  mutable std::unique_ptr<ControlChart> controlChart;
  // The X axis the cached table was fetched for, with its item text and
  // project: the series' equality leaves out parts of the item.
  mutable std::unique_ptr<ProjectVectorData> xAxisKey;
  mutable std::string xAxisItem;
  mutable const NCProject* xAxisProject = nullptr;
  mutable std::unique_ptr<ProjectData> xAxisTable;
  mutable std::unique_ptr<NCDataVector<float>> energies;
  bool isList = false;
};

}  // namespace ProjectDataUtilities
