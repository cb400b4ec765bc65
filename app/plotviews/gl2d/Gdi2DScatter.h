#pragma once
// What a 2D plot of the OpenGL engine shows of a scatter data series, for
// the GDI+ 2D plot window: the points (x and y of the series' first two
// numeric axes, through the table a 3D scatter of the same series yields),
// and the drawable item that puts each point as a square symbol inside the
// plot area, in the marking colour when the plot's marking handler has it
// marked, and finds the points under the mouse or inside a dragged
// rectangle. User-interface thread only.
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "glplot/plots/Plot2DData.h"

class DataSeriesPlot3DData;
namespace OvPlot {
class MarkingDataHandler;
}

class Gdi2DScatterData : public OvPlot::Plot2DData {
public:
  explicit Gdi2DScatterData(const boost::shared_ptr<DataSeriesPlot3DData>& table);
  unsigned size() const override;
  bool GetValue(unsigned index, float& x, float& y) const override;
  bool HasAnyPointLabels() const override;
  std::string GetPointLabel(unsigned index) override;
  bool HasLabel(unsigned index) const override;
  std::string GetValueTitle(unsigned index) override;
  const boost::shared_ptr<DataSeriesPlot3DData>& GetTable() const { return table_; }

private:
  boost::shared_ptr<DataSeriesPlot3DData> table_;
};

class Gdi2DScatterItem : public OvPlot::PlotItem {
public:
  // Symbol colours as the engine takes them (0x00RRGGBB).
  static constexpr unsigned kSymbolColour = 0x1F4FBF;
  static constexpr unsigned kMarkedColour = 0xE01010;
  // The side of a symbol, in pixels; a point is found within half of it.
  static constexpr float kSymbolSide = 7.0f;

  Gdi2DScatterItem(const boost::shared_ptr<Gdi2DScatterData>& data,
                   const boost::shared_ptr<OvPlot::MarkingDataHandler>& marking);

  void InitGLContext(OvPlot::GLContext&) override {}
  void DrawToGLContext(OvPlot::GLContext& context, const OvPlot::OvRectF& plotArea,
                       const boost::shared_ptr<OvPlot::GLAxis2D>& axis,
                       const boost::shared_ptr<OvPlot::Plot2DLabels>& labels) override;
  void InitFromConfig(const OvPlot::ConfigNode&) override {}
  void SaveToConfig(OvPlot::ConfigNode&) override {}
  std::vector<OvPlot::Interval> GetBoundingRange() override;
  void GetPoints(const OvPlot::OvRectF& plotArea, const OvPlot::OvPointF& point,
                 const boost::shared_ptr<OvPlot::GLAxis2D>& axis, std::vector<unsigned>& indexes) const override;
  void GetPoints(const OvPlot::OvRectF& plotArea, const OvPlot::OvRectF& selection,
                 const boost::shared_ptr<OvPlot::GLAxis2D>& axis, std::vector<unsigned>& indexes) const override;

private:
  boost::shared_ptr<Gdi2DScatterData> data_;
  boost::shared_ptr<OvPlot::MarkingDataHandler> marking_;
  boost::signals2::scoped_connection markedConnection_;
};
