#pragma once
// Reaches the builder's private steps from the tests: the transformations
// and control-chart forms on tables the tests make, row scaling, and the
// X-axis cache, so that a test can see that an unchanged axis is not
// fetched again.
#include <memory>

#include "numeric/containers/NCDataVector.h"
#include "numeric/stats/ControlChart.h"
#include "project/seriesselection/ProjectDataBuilder.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ControlChartData.h"
#include "project/seriestables/ProjectData.h"

namespace ProjectDataUtilities {

struct ProjectDataBuilderTestAccess {
  static std::unique_ptr<ProjectData> Transform(const ProjectDataBuilder& builder, bool axis, const ProjectData* table,
                                                const TransformationData& t, bool prediction) {
    return builder.ToTransformationProjectData(axis, table, t, prediction);
  }
  static ColumnIDs TransformColumns(const ProjectDataBuilder& builder, const ColumnIDs& columns,
                                    const TransformationData& t, bool prediction) {
    return builder.ToTransformationColumnIDs(columns, t, prediction);
  }
  static void Scale(ProjectData* table, const SelectDataSeriesData* selection) {
    ProjectDataBuilder::SetProjectDataScaling(table, selection);
  }
  // The table the builder keeps for the X axis, null when it keeps none.
  static const ProjectData* CachedXAxis(const ProjectDataBuilder& builder) { return builder.xAxisTable.get(); }
  static std::unique_ptr<ControlChart> Chart(const ProjectDataBuilder& builder, const NCProject* project,
                                             const ProjectVectorData& series, const ControlChartData& settings,
                                             const NCDataVector<float>& values) {
    return builder.CreateControlChart(project, series, settings, values);
  }
  static std::unique_ptr<ProjectData> PlotChart(const ProjectDataBuilder& builder, bool axis,
                                                const ControlChartData& settings, const ColumnIDs& columns,
                                                const ControlChart& chart) {
    return builder.CreateControlChart(axis, columns.GetProject(), settings, columns, chart);
  }
  static std::unique_ptr<ProjectData> ListChart(const ProjectDataBuilder& builder, const ControlChartData& settings,
                                                const ColumnIDs& columns, const ControlChart& chart) {
    return builder.CreateListControlChart(columns.GetProject(), settings, columns, chart);
  }
  static ColumnIDs ChartColumns(const ProjectDataBuilder& builder, const ControlChartData& settings,
                                const ColumnIDs& columns) {
    return builder.CreateControlChartIDs(columns.GetProject(), settings, columns);
  }
};

}  // namespace ProjectDataUtilities
