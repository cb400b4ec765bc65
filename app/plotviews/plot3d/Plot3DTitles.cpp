// Titles of the 3D plot window.
#include "app/plotviews/plot3d/Plot3DTitles.h"

#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/plot3d/DataSeriesPlot3DData.h"
#include "glplot/styles/ColorByCategoriesStyleMapper.h"
#include "plot/window/FooterFormatter.h"
#include "project/seriesselection/ProjectDataUtilities.h"
#include "project/seriestables/ProjectData.h"

DataSeriesPlot3DTitles::DataSeriesPlot3DTitles(ProjectData* table, OzDataSeries* series)
    : table_(table), series_(series), footer_(std::make_unique<FooterFormatter>()) {
  // GetSeriesModelPrefix fills prefix_ and returns the flag kept in strip_. Without a series,
  // strip_ stays true and the prefix empty.
  if (series_ != nullptr) strip_ = GetSeriesModelPrefix(*series_, prefix_);
}

// A copy gets a footer formatter of its own, because footer_ is held by unique_ptr. Table and
// series are plain pointers that the copies share, so both must outlive each copy.
DataSeriesPlot3DTitles::DataSeriesPlot3DTitles(const DataSeriesPlot3DTitles& other)
    : OvPlot::PlotTitles(other),
      table_(other.table_),
      series_(other.series_),
      strip_(other.strip_),
      prefix_(other.prefix_),
      footer_(std::make_unique<FooterFormatter>(*other.footer_)) {}

DataSeriesPlot3DTitles::~DataSeriesPlot3DTitles() = default;

std::string DataSeriesPlot3DTitles::GetAxisTitle(int axis) {
  if (table_ == nullptr) return std::string();
  const int rows = table_->SizeRows();
  // With five rows, axis 0 reads row 5, axis 1 row 4 and axis 2 row 1. An unknown axis gives row
  // 0, as does axis 1 of a one-row table, and the check below turns that into an empty title.
  const int row = axis == 0 ? rows : axis == 1 ? rows - 1 : axis == 2 ? 1 : 0;
  if (row < 1) return std::string();
  return ProjectDataUtilities::GetProjectVectorName(table_, strip_, prefix_, row, 1).GetString();
}

std::string DataSeriesPlot3DTitles::GetHeader() {
  if (series_ == nullptr) return std::string();
  // One score or loading series against two others names the three
  // components; any other plot has the series' own title.
  CString header;
  series_->GetLongTitle(header);
  header.TrimRight();
  // Trimming comes first, so a long title of nothing but blanks also falls back to the plot title.
  if (header.IsEmpty()) header = series_->GetPlotTitle();
  return header.GetString();
}

std::string DataSeriesPlot3DTitles::GetFooter() { return footer_->FormatFooter().GetString(); }

ProjectDataCategoriesPlot3DTitles::ProjectDataCategoriesPlot3DTitles(
    ProjectData* table, OzDataSeries* series, const boost::shared_ptr<OvPlot::DataCategorizer>& categorizer)
    : DataSeriesPlot3DTitles(table, series), categorizer_(categorizer) {}

std::string ProjectDataCategoriesPlot3DTitles::GetHeader() {
  std::string header = DataSeriesPlot3DTitles::GetHeader();
  // The description is appended without a separator; an empty one leaves the header unchanged.
  if (categorizer_) header += categorizer_->GetDescription();
  return header;
}
