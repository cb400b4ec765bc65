#pragma once
// Header, footer and axis titles of a 3D plot window: the axes are named
// after the vectors of the X (row R), third-axis (row R-1) and first plotted
// (row 1) rows, the header is the series' plot title.
#include <memory>

#include <boost/shared_ptr.hpp>

#include "glplot/axes/PlotTitles.h"
#include "platform/classlib/CString.h"

class FooterFormatter;
class OzDataSeries;
class ProjectData;
namespace OvPlot {
class DataCategorizer;
}

class DataSeriesPlot3DTitles : public OvPlot::PlotTitles {
public:
  DataSeriesPlot3DTitles(ProjectData* table, OzDataSeries* series);
  DataSeriesPlot3DTitles(const DataSeriesPlot3DTitles& other);
  ~DataSeriesPlot3DTitles() override;

  OvPlot::PlotTitles* Copy() const override { return new DataSeriesPlot3DTitles(*this); }
  std::string GetAxisTitle(int axis) override;
  std::string GetHeader() override;
  std::string GetFooter() override;

  FooterFormatter& GetFooterFormatter() { return *footer_; }

protected:
  ProjectData* table_;
  OzDataSeries* series_;
  bool strip_ = true;
  CString prefix_;
  std::unique_ptr<FooterFormatter> footer_;
};

// The titles installed with continuous colouring; the same texts.
class ContinousColoringPlot3DTitles : public DataSeriesPlot3DTitles {
public:
  using DataSeriesPlot3DTitles::DataSeriesPlot3DTitles;
  OvPlot::PlotTitles* Copy() const override { return new ContinousColoringPlot3DTitles(*this); }
};

// The titles of class colouring: the header followed by the categorizer's
// name.
class ProjectDataCategoriesPlot3DTitles : public DataSeriesPlot3DTitles {
public:
  ProjectDataCategoriesPlot3DTitles(ProjectData* table, OzDataSeries* series,
                                    const boost::shared_ptr<OvPlot::DataCategorizer>& categorizer);
  OvPlot::PlotTitles* Copy() const override { return new ProjectDataCategoriesPlot3DTitles(*this); }
  std::string GetHeader() override;

private:
  boost::shared_ptr<OvPlot::DataCategorizer> categorizer_;
};
