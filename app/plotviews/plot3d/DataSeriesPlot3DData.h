#pragma once
// The points of a 3D plot window, computed from one data series through the
// table its first group yields for its first data source: rows 1 .. R-2 are
// the plotted (Z) series, row R-1 the third axis, row R the X axis, one
// column per plotted item. Point i lies in column (i mod K) + 1 of Z series
// i div K. The one object answers the engine's data, style and label
// interfaces.
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "glplot/plots/Plot3DData.h"
#include "glplot/plots/Plot3DLabels.h"
#include "glplot/styles/Plot3DStyles.h"
#include "platform/classlib/CString.h"

class NCProject;
class OzDataSeries;
class ProjectData;

class DataSeriesPlot3DData : public OvPlot::Plot3DData, public OvPlot::Plot3DStyles, public OvPlot::Plot3DLabels {
public:
  // Takes the series over, makes it a 3D scatter series and computes the
  // table; lets the table's Exception (or "Unable to create data.") pass.
  explicit DataSeriesPlot3DData(const std::shared_ptr<OzDataSeries>& series);
  ~DataSeriesPlot3DData() override;

  OvPlot::Plot3DData* copy() const override;
  unsigned size() const override;
  float GetXVal(unsigned i) const override;
  float GetYVal(unsigned i) const override;
  float GetZVal(unsigned i) const override;
  std::string GetValueTitle(unsigned i) override;
  bool HasAnyLabels() const override;
  bool HasLabel(unsigned i) const override;
  std::string GetLabel(unsigned i) override;
  bool GetValue(unsigned i, float& x, float& y, float& z) const override;
  std::vector<OvPlot::Interval> GetBoundingRange() const override;
  const LabelPtr& GetDefaultLabelStyle(unsigned point) const override;
  OvPlot::OvLabel* GetDefaultLabelStylePointer(unsigned point) const override;

  const NCProject* GetProject() const;
  OzDataSeries* GetDataSeries() const { return series_.get(); }
  ProjectData* GetProjectData() const { return table_.get(); }
  // Hands the series over in place of the old one; nothing is recomputed.
  void SetDataSeries(OzDataSeries* series);

  // Fetches the table again, with new titles and bounding range.
  void Refresh();
  // One symbol style per Z series, titled with its row's vector name.
  void UpdateStyles();

  // K and the number of Z series of the current table.
  int Columns() const;
  int ZSeriesCount() const;
  // The vector name of a table row (prefix stripped, scaling shown).
  CString VectorName(int row) const;

  // Disambiguation: size and iterators of the data are the points'.
  using OvPlot::Plot3DStyles::begin;
  using OvPlot::Plot3DStyles::end;

private:
  float Value(int row, unsigned i) const;
  // 1 observation-wise, 2 variable-wise, 0 neither.
  int SeriesKind() const;
  int FirstSource() const;

  int xRow_ = 0;
  int yRow_ = 0;
  int firstZRow_ = 1;
  std::shared_ptr<ProjectData> table_;
  std::shared_ptr<OzDataSeries> series_;
};

// "DS1" for raw-data series, else "M" and the model number; the strip flag
// of the vector names.
bool GetSeriesModelPrefix(const OzDataSeries& series, CString& prefix);
