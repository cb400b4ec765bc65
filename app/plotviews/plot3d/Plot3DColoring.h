#pragma once
// How the points of a 3D plot window are coloured: one symbol style per
// plotted series, by the value of a quantitative variable along a colour
// ramp, by the colour classes of the series' colour-by choice, or by X and Y
// variables in a 3D loadings plot. The engine takes 0x00RRGGBB colours; the
// program's colouring keeps Windows colour values (red in the low byte).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "app/dataseries/ColorByClasses.h"
#include "glplot/styles/ColorByCategoriesStyleMapper.h"
#include "glplot/styles/ColorByDataStyleMapper.h"
#include "glplot/styles/StyleToStyleMapper.h"

class ColorObservationData;
class DataSeriesPlot3DData;
class OzDataSeries;
class ProjectData;

// The engine colour of a Windows colour value; 0xFFFFFFFF (no colour) for
// 0xFF000000 and 0xFFFFFFFF.
unsigned EngineColor(unsigned long windowsColor);

// One symbol style per Z series.
class ProjectDataStyleMapper : public OvPlot::StyleToStyleMapper {
public:
  explicit ProjectDataStyleMapper(const boost::shared_ptr<DataSeriesPlot3DData>& data);

  const OvPlot::GLObject& GetGLObject(unsigned row) const override;
  StylePtr GetDefaultStyle(unsigned row) const override;
  void SetLegend(const boost::shared_ptr<OvPlot::OvLegend>& legend) override;
  // The system highlight colour as engine colour.
  unsigned GetHighlightColor() const;

protected:
  StylesHolder& GetDefaultStylesHolder(unsigned row) const override;

private:
  unsigned SeriesOfRow(unsigned row) const;
  boost::shared_ptr<DataSeriesPlot3DData> data_;
};

// The colour-by values of the plotted items.
class ProjectDataColorData : public OvPlot::ColorData {
public:
  // Takes the colour table (one row, its own columns) over.
  ProjectDataColorData(ProjectData* plotted, std::unique_ptr<ProjectData> colors);
  ~ProjectDataColorData() override;

  std::string GetColorName() override;
  unsigned SizeColorData() const override;
  float GetColorValue(unsigned row) const override;
  void GetMinMaxValue(float& minimum, float& maximum) const override;
  bool HasMissing() const override;

private:
  ProjectData* plotted_;
  std::unique_ptr<ProjectData> colors_;
  std::map<int, int> columns_;
  bool unmatched_ = false;
};

// The program's categorizers have no name, no legend title and no
// settings of their own.
class UntitledCategorizer : public OvPlot::DataCategorizer {
public:
  std::string GetDescription() override { return std::string(); }
  std::string GetLegendTitle() override { return std::string(); }
  void InitFromConfig(const OvPlot::ConfigNode&) override {}
  void SaveToConfig(OvPlot::ConfigNode&) override {}
};

// Categories from the colour classes of the series.
class ProjectDataCategorizer : public UntitledCategorizer {
public:
  ProjectDataCategorizer(const ColorByClasses& record, ColorObservationData* coloring, ProjectData* plotted)
      : coloring_(coloring), record_(record), plotted_(plotted) {}

  unsigned NumberOfCategories() override;
  unsigned GetCategory(unsigned row) override;
  std::string GetCategoryName(unsigned category) override;
  unsigned GetCategoryColor(unsigned category) override;
  bool HasDataValues(unsigned category) const override;

private:
  ColorObservationData* coloring_;
  ColorByClasses record_;
  ProjectData* plotted_;
};

class ProjectDataCategoriesMapper : public OvPlot::ColorByCategoriesStyleMapper {
public:
  ProjectDataCategoriesMapper(const ColorByClasses& record, ColorObservationData* coloring, ProjectData* plotted,
                              OzDataSeries* series);
  // One symbol per Z series, coloured by class.
  unsigned GetStyleIndex(unsigned row) const override;

private:
  ColorByClasses record_;
  ProjectData* plotted_;
  OzDataSeries* series_;
};

// The X and Y variables of a 3D loadings plot.
struct XYVariableCategories {
  std::vector<std::string> names;
  std::vector<int> categories;  // per plotted column
  std::vector<int> counts;
  std::vector<unsigned> colors;  // engine colours
};

class IntervalCategorizer : public UntitledCategorizer {
public:
  explicit IntervalCategorizer(const XYVariableCategories* record) : record_(record) {}

  unsigned NumberOfCategories() override { return static_cast<unsigned>(record_->colors.size()); }
  // Points of further Z series take the category of their column.
  unsigned GetCategory(unsigned row) override;
  std::string GetCategoryName(unsigned category) override;
  unsigned GetCategoryColor(unsigned category) override;
  bool HasDataValues(unsigned category) const override;

private:
  const XYVariableCategories* record_;
};

class IntervalCategoriesMapper : public OvPlot::ColorByCategoriesStyleMapper {
public:
  explicit IntervalCategoriesMapper(const XYVariableCategories& record);
  // All points share one symbol.
  unsigned GetStyleIndex(unsigned row) const override;
  const XYVariableCategories& GetRecord() const { return record_; }

private:
  boost::shared_ptr<IntervalCategorizer> categorizer_;
  XYVariableCategories record_;
};

// The mapper of a 3D loadings plot (X terms first, then Y terms); null for
// any other series.
boost::shared_ptr<IntervalCategoriesMapper> CreateIntervalCategoriesMapper(const OzDataSeries& series,
                                                                           const ProjectData& table);
