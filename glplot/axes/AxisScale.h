#pragma once
// The scale of one axis dimension: displayed range and step, the data limits
// along it, tick limits, how range and step are chosen automatically, and the
// resulting tick positions. Range changes announce themselves through
// ScaleChanged so an open settings page can refresh.

#include "glplot/axes/ScaleEngine.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>

namespace OvPlot {

class ConfigNode;

class AxisScale {
public:
  enum AutoScaleType { AutoScaleNone = 0, AutoScaleStep = 1, AutoScaleFull = 2 };

  AxisScale();
  AxisScale(const AxisScale& o);
  AxisScale& operator=(const AxisScale& o);
  virtual ~AxisScale();

  void InitFromConfig(const ConfigNode& node);
  void SaveToConfig(ConfigNode& node) const;

  float GetMin() const { return min_; }
  float GetMax() const { return max_; }
  void SetMin(float min);
  void SetMax(float max);
  void SetRange(float min, float max, bool notify);
  float GetStepSize() const { return step_; }
  // A fixed step: switches automatic scaling off.
  void SetStepSize(float step);
  AutoScaleType GetAutoScaleType() const { return autoScale_; }
  void SetAutoScale(AutoScaleType type);
  const ScaleDivision& GetScaleDivision() const { return division_; }
  void SetScaleDivision(const ScaleDivision& division) { division_ = division; }
  const ScaleEngine& GetScaleEngine() const { return *engine_; }

  float GetDataMin() const { return dataMin_; }
  void SetDataMin(float v) { dataMin_ = v; }
  float GetDataMax() const { return dataMax_; }
  void SetDataMax(float v) { dataMax_ = v; }
  int GetMaxMajorTicks() const { return maxMajor_; }
  void SetMaxMajorTicks(int n) { maxMajor_ = n; }
  int GetMaxMinorTicks() const { return maxMinor_; }
  void SetMaxMinorTicks(int n) { maxMinor_ = n; }
  bool IsVisible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool IsTitleVisible() const { return titleVisible_; }
  void SetTitleVisible(bool v) { titleVisible_ = v; }
  std::string GetTitle() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }

  boost::signals2::signal<void()> ScaleChanged;

private:
  void AutoScaleTicks(bool notify);
  void Divide();

  float min_ = -1.0f;
  float max_ = 1.0f;
  float dataMin_ = -99.0f;
  float dataMax_ = -99.0f;
  bool visible_ = true;
  std::unique_ptr<ScaleEngine> engine_;
  ScaleDivision division_;
  int maxMajor_ = 10;
  int maxMinor_ = 10;
  float step_ = 0.0f;
  AutoScaleType autoScale_ = AutoScaleFull;
  std::string title_;
  bool titleVisible_ = true;
};

// The missing marker of data limits and ranges (-99 exactly).
bool IsMissingValue(float v);

}  // namespace OvPlot
