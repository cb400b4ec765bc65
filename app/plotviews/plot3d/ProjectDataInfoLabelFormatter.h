#pragma once
// The tooltip of a point of a 3D plot window: the class of its observation
// under a class model, its identifiers, then the engine's lines (label,
// series, the three values, the colouring value).
#include "glplot/styles/InfoLabelFormatter.h"

class OzDataSeries;
class ProjectData;

class ProjectDataInfoLabelFormatter : public OvPlot::InfoLabelFormatter {
public:
  ProjectDataInfoLabelFormatter(ProjectData* table, OzDataSeries* series) : table_(table), series_(series) {}

  using OvPlot::InfoLabelFormatter::AddInfoLabelData;
  void AddInfoLabelData(const OvPlot::Plot3D& plot, unsigned point, bool header, bool coloring) override;

private:
  ProjectData* table_;
  OzDataSeries* series_;
};
