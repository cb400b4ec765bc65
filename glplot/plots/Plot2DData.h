/*
 * Plot2D passes the data object on to its axis and drives the item directly. It supplies the plot
 * area, the axis and the labels with each call, so an item need not store any of them, and listens
 * to the item's signals for rescaling and redrawing.
 */
#pragma once
// What the 2D plot shows: the data points as the axes and info labels see
// them, and the drawable item that draws, ranges and picks them.

#include "glplot/base/Interval.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <string>
#include <vector>

namespace OvPlot {

class ConfigNode;
class GLAxis2D;
class GLContext;
class OvRectF;
class Plot2DLabels;
struct OvPoint;
struct OvPointF;

// The base class is a valid empty data set: size zero, no labels and no values. Subclasses
// override only what they can supply.
class Plot2DData {
public:
  Plot2DData() = default;
  Plot2DData(const Plot2DData&) = default;
  Plot2DData& operator=(const Plot2DData&) = default;
  virtual ~Plot2DData() = default;
  virtual unsigned size() const { return 0; }
  // False means there is no value for the index; this default then leaves both outputs unchanged.
  virtual bool GetValue(unsigned, float&, float&) const { return false; }
  virtual bool HasAnyAxisLabels(int) const { return false; }
  virtual std::string GetAxisLabel(int, unsigned) { return std::string(); }
  virtual bool HasAxisLabel(int, unsigned) const { return false; }
  virtual float GetLabelPosition(int, unsigned) const { return -99.0f; }
  virtual bool HasAnyPointLabels() const { return false; }
  virtual std::string GetPointLabel(unsigned) { return std::string(); }
  virtual bool HasLabel(unsigned) const { return false; }
  virtual std::string GetValueTitle(unsigned) { return std::string(); }
};

// Setup, drawing, settings and range must be implemented. The picking and action methods have
// defaults that find nothing, so an item that only draws can leave them out.
class PlotItem {
public:
  PlotItem() = default;
  PlotItem(const PlotItem&) = delete;
  PlotItem& operator=(const PlotItem&) = delete;
  virtual ~PlotItem() = default;

  virtual void InitGLContext(GLContext& context) = 0;
  // Plot2D calls this with the scissors set to plotArea, so drawing beyond it is clipped. The
  // labels may be null.
  virtual void DrawToGLContext(GLContext& context, const OvRectF& plotArea, const boost::shared_ptr<GLAxis2D>& axis,
                               const boost::shared_ptr<Plot2DLabels>& labels) = 0;
  virtual void InitFromConfig(const ConfigNode& element) = 0;
  virtual void SaveToConfig(ConfigNode& element) = 0;
  virtual std::vector<Interval> GetBoundingRange() = 0;
  // Asked only for points inside the plot area; an empty string lets the axis answer instead.
  virtual std::string GetAreaString(const OvRectF&, const OvPoint&, const boost::shared_ptr<GLAxis2D>&) const {
    return std::string();
  }
  virtual void GetPoints(const OvRectF&, const OvPointF&, const boost::shared_ptr<GLAxis2D>&,
                         std::vector<unsigned>&) const {}
  virtual void GetPoints(const OvRectF&, const OvRectF&, const boost::shared_ptr<GLAxis2D>&,
                         std::vector<unsigned>&) const {}
  virtual bool HasDefaultAction() const { return false; }
  // Returns whether the action was carried out.
  virtual bool DefaultAction(const OvRectF&, const OvPointF&, const boost::shared_ptr<GLAxis2D>&) { return false; }

  // Carries the new ranges, which Plot2D hands straight to the axis for scaling.
  boost::signals2::signal<void(const std::vector<Interval>&)> BoundingRangeChanged;
  boost::signals2::signal<void()> RedrawNeeded;
};

}  // namespace OvPlot
