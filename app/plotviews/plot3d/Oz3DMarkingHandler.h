#pragma once
// Marks made in a 3D plot window become marks of the project's shared store
// (observations per data source, or variables), are passed on to the view
// linked to this one and announced with MarkingChanged; every
// MarkingChanged re-marks the plot's points from the store. The plot keeps
// no marks of its own. User-interface thread only.
#include <vector>

#include <boost/signals2/connection.hpp>

#include "glplot/tools/MarkingDataHandler.h"

class OzDataSeries;
class OzDataSeriesHolder;
class ProjectData;

class Oz3DMarkingHandler : public OvPlot::MarkingDataHandler {
public:
  Oz3DMarkingHandler(OzDataSeriesHolder* holder, ProjectData* table);
  ~Oz3DMarkingHandler() override;

  // Type 1 replaces the marks of the plot's items, other types toggle the
  // items of the points given.
  void MarkValues(MarkType type, const std::vector<unsigned>& points) override;
  // Empties every mark of the store and tells the other views.
  void ClearMarkedPoints(int markingIndex) override;
  // Slot of MarkingChanged: source is the holder that changed the marks.
  void UpdateFromSelection(OzDataSeriesHolder* source);

private:
  OzDataSeries* Series() const;
  int ItemOfPoint(const OzDataSeries& series, unsigned point, int source, bool variables) const;

  ProjectData* table_;
  OzDataSeriesHolder* holder_;
  boost::signals2::scoped_connection marking_;
};
