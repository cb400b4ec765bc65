/*
 * The plot shares ownership of its parts and hands them out as shared pointers, so callers may
 * change a label or the axis directly. Most settings only store a value; the plot changes on
 * screen with the next DrawToGLContext. Signals of the item and the labels are tied to the plot
 * through scoped connections that end with it.
 */
#pragma once
// The 2D plot of the OpenGL engine: its axis pair, header, footer and legend
// around the plot item that draws the data, its layout in a rectangle
// (pixels, y down), the part and point queries the views and tools ask, and
// its settings.

#include "glplot/base/OvGeometry.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <string>
#include <vector>

namespace OvPlot {

class ConfigNode;
class ConfigObj;
class GLAxis2D;
class GLContext;
class InfoLabelFormatter;
class MarkingDataHandler;
class OvLegend;
class OvMultiLineLabel;
class Plot2DData;
class Plot2DLabels;
class PlotItem;
class PlotTitles;

// Not copyable: the signal handlers hold the address of this object, and a copy would leave them
// pointing at the first one.
class Plot2D {
public:
  Plot2D();
  Plot2D(const Plot2D&) = delete;
  Plot2D& operator=(const Plot2D&) = delete;
  ~Plot2D();

  // Emitted at the end of each DrawToGLContext with the context that was drawn to.
  boost::signals2::signal<void(GLContext&)> Drawn;
  // Passes on the plot item's own request, so listeners need not follow changes of the item.
  boost::signals2::signal<void()> RedrawNeeded;

  boost::shared_ptr<GLAxis2D> GetAxis() const { return axis_; }
  boost::shared_ptr<OvMultiLineLabel> GetHeaderLabel() const { return header_; }
  boost::shared_ptr<OvMultiLineLabel> GetFooterLabel() const { return footer_; }
  boost::shared_ptr<OvLegend> GetLegend() const { return legend_; }
  boost::shared_ptr<PlotTitles> GetTitles() const { return titles_; }
  boost::shared_ptr<Plot2DLabels> GetLabels() const { return labels_; }
  boost::shared_ptr<PlotItem> GetPlotItem() const { return item_; }
  boost::shared_ptr<Plot2DData> GetPlotData() const { return data_; }
  boost::shared_ptr<MarkingDataHandler> GetMarkingHandler() const { return marking_; }
  boost::shared_ptr<InfoLabelFormatter> GetInfoLabelFormatter() const { return formatter_; }
  // Dereferences the default context, so SetDefaultContext must have been called with a context
  // before.
  GLContext& GetContext() const { return *context_; }
  const OvRectF& GetDefaultRect() const { return defaultRect_; }
  // Used by the GetCoord and GetPlotAreaRect forms that take no rectangle.
  void SetDefaultRect(const OvRectF& r) { defaultRect_ = r; }
  float GetPlotAreaDistance() const { return plotAreaDistance_; }
  // Takes effect at the next layout; no redraw is requested.
  void SetPlotAreaDistance(float d) { plotAreaDistance_ = d; }
  void SetDefaultContext(boost::shared_ptr<GLContext> c) { context_ = std::move(c); }
  void SetMarkingHandler(boost::shared_ptr<MarkingDataHandler> m) { marking_ = std::move(m); }
  void SetInfoLabelFormatter(boost::shared_ptr<InfoLabelFormatter> f) { formatter_ = std::move(f); }
  void SetPlotData(boost::shared_ptr<Plot2DData> data);

  void SetTitles(boost::shared_ptr<PlotTitles> titles);
  std::string GetHeader() const;
  void SetHeader(const std::string& text);
  std::string GetFooter() const;
  void SetFooter(const std::string& text);
  std::string GetAxisTitle(int dimension) const;

  // The labels read their styles from the plot settings once both are there.
  void SetLabels(boost::shared_ptr<Plot2DLabels> labels);
  // A null item is ignored, so an item can be replaced but not removed.
  void SetPlotItem(boost::shared_ptr<PlotItem> item);
  // Returns false, keeping the earlier document, when the new one has no valid plot node.
  bool SetConfig(const boost::shared_ptr<ConfigObj>& document);
  void InitFromConfig(const ConfigNode& plot);
  void SaveToConfig(ConfigNode& plot) const;

  void InitGLContext(GLContext& context);
  void DrawToGLContext(GLContext& context, const OvRectF& rect);

  // Names the part under the point, or gives the item's own text for it; "Nothing" if no part is
  // hit.
  std::string GetArea(const OvRectF& rect, const OvPoint& point);
  // This form works on the default context and rectangle; the other one takes both from the
  // caller.
  bool GetCoord(const OvPointF& point, float& x, float& y);
  bool GetCoord(GLContext& context, const OvRectF& rect, const OvPointF& point, float& x, float& y);
  void GetPoints(const OvRectF& rect, const OvRectF& selection, std::vector<unsigned>& out);
  void GetPoints(const OvRectF& rect, const OvPointF& point, std::vector<unsigned>& out);
  // Both forms measure with the axis annotation font.
  void GetPlotAreaRect(OvRectF& out);
  void GetPlotAreaRect(GLContext& context, const OvRectF& rect, OvRectF& out);
  bool HasDefaultAction() const;
  bool DefaultAction(const OvRectF& rect, const OvPointF& point);

  // The rectangle left to the axis after the margins (public for the views'
  // and tests' layout checks).
  void GetAxisRect(GLContext& context, const OvRectF& rect, OvRectF& out);

private:
  OvRectF PlotArea(GLContext& context, const OvRectF& rect, bool pushFont);
  void UpdateTitles();
  void OnRedrawNeeded() { RedrawNeeded(); }

  // Created in the constructor and not replaced afterwards. As the first member it is destroyed
  // last, after the range connection whose handler holds a plain pointer to it.
  boost::shared_ptr<GLAxis2D> axis_;
  // Gap between the plot's rectangle and its contents, in logical units that GetAxisRect converts
  // to device pixels.
  float plotAreaDistance_ = 20.0f;
  // Gap between the axis and a header, footer or legend next to it, also in logical units.
  float elementSpacing_ = 5.0f;
  // True once the header was set directly or its label signalled a change; from then on the titles
  // no longer supply it.
  bool headerSet_ = false;
  bool footerSet_ = false;
  boost::shared_ptr<OvMultiLineLabel> header_;
  boost::shared_ptr<OvMultiLineLabel> footer_;
  boost::shared_ptr<PlotTitles> titles_;
  boost::shared_ptr<GLContext> context_;
  OvRectF defaultRect_;
  boost::shared_ptr<PlotItem> item_;
  // Kept so that an item or labels set later can still find their settings.
  boost::shared_ptr<ConfigObj> document_;
  // Declared after the item and so destroyed before it: no signal can reach the plot while its
  // members go away.
  boost::signals2::scoped_connection rangeConnection_;
  boost::signals2::scoped_connection redrawConnection_;
  boost::shared_ptr<Plot2DData> data_;
  boost::shared_ptr<Plot2DLabels> labels_;
  boost::shared_ptr<MarkingDataHandler> marking_;
  boost::shared_ptr<InfoLabelFormatter> formatter_;
  boost::shared_ptr<OvLegend> legend_;
  // Declared after the labels they listen to, for the same order of destruction.
  boost::signals2::scoped_connection headerConnection_;
  boost::signals2::scoped_connection footerConnection_;
};

}  // namespace OvPlot
