#pragma once
// Holds a chart's drawing for a scope: turned off when it was on, and back on
// at the end of the scope, also when an operation throws.
#include "plot/chart/ChartModel.h"

class ChartDrawingHold {
public:
  explicit ChartDrawingHold(Chart& chart) : m_chart(chart), m_was(chart.GetRepaint()) {
    if (m_was) m_chart.SetRepaint(false);
  }
  ~ChartDrawingHold() {
    if (m_was) m_chart.SetRepaint(true);
  }
  ChartDrawingHold(const ChartDrawingHold&) = delete;
  ChartDrawingHold& operator=(const ChartDrawingHold&) = delete;

private:
  Chart& m_chart;
  bool m_was;
};
