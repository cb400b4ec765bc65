#pragma once
// The two crosshair lines of a 2D chart area: the x marker (at a value or
// at a data point) and the y marker (at a value).
#include <memory>

#include "plot/chart/ChartModel.h"

class XrtLine;

class XrtMarker : public Marker {
public:
  // which 0: x marker, 1: y marker.
  XrtMarker(int chart, int which);
  ~XrtMarker() override;
  RECT* GetRect(RECT* out) override { return out; }
  bool IsVisible() override;
  void SetVisible(bool visible) override;
  // The control's default-marker flag (3630).
  bool IsShownOnTop() const override;
  using Marker::GetLine;
  Line& GetLine() override;
  // 0 at a value, 1 at a data point (x marker only).
  int GetAttachType() const override;
  bool GetAttachDataIndex(int* set, int* point) const override;
  void AttachDataIndex(int set, int point) override;
  void SetValue(double value) override;

private:
  int m_chart;
  int m_which;
  std::unique_ptr<XrtLine> m_line;
};
