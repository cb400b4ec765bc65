#pragma once
// The Hotelling T2 tolerance ellipsoid of a 3D scores plot (three rows of
// "t[" or of "tPS[" vectors): centred on the model's mean scores, with the
// half axes of the 2D T2 ellipse of each plotted component, titled with the
// confidence level; one region style named "Ellipse" that a plot's settings
// may override.
#include <string>

#include "glplot/plots/Plot3DRegion.h"
#include "glplot/styles/Plot3DStyles.h"

class OzDataSeries;
class ProjectData;
class ProjectionModel;

class ProjectDataPlot3DRegion : public OvPlot::Plot3DRegion, public OvPlot::Plot3DStyles {
public:
  ProjectDataPlot3DRegion(ProjectData* table, OzDataSeries* series);
  ~ProjectDataPlot3DRegion() override;

  OvPlot::Plot3DRegion* copy() const override;
  unsigned size() const override;
  std::string GetTitle(unsigned) override { return title_; }
  bool GetRegion(unsigned index, float& x, float& y, float& z, float& sizeX, float& sizeY,
                 float& sizeZ) const override;

  void Update(ProjectData* table, OzDataSeries* series);
  void UpdateRegionStyles();

  // 1 scores, 2 predicted scores, 0 no ellipsoid.
  static int GetEllipseKind(const ProjectData& table);
  // The half axis of the T2 ellipse for one score component (-1: the
  // model's last); -99 for fewer than 3 observations or a level outside
  // (0, 1).
  static float HotellingHalfAxis(const ProjectionModel& model, int component);
  // The level the model's limits use; 0.95 when the model stores none.
  static float ConfidenceLevel(const ProjectionModel& model);

  using OvPlot::Plot3DStyles::begin;
  using OvPlot::Plot3DStyles::end;

private:
  bool GetEllipsoid(float& x, float& y, float& z, float& sizeX, float& sizeY, float& sizeZ) const;

  ProjectData* table_ = nullptr;
  OzDataSeries* series_ = nullptr;
  bool hasRegion_ = false;
  std::string title_;
};
