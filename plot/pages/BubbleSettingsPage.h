#pragma once
// How a bubble plot sizes its bubbles: by diameter or by area, between a
// smallest and a largest size. Edits the working chart area; Apply writes
// the settings into the plot's chart area.
#include "plot/pages/PlotSettingsPropertyPage.h"

class Chart2DArea;

class BubbleSettingsPage : public PlotSettingsPropertyPage {
public:
  BubbleSettingsPage(Chart2DArea* plotArea, Chart2DArea* workArea);
  BOOL OnInitDialog() override;
  BOOL OnApply() override;

protected:
  void OnTypeChange();
  void OnMinSizeChange();
  void OnMaxSizeChange();
  DECLARE_MESSAGE_MAP()

private:
  void OnSize(bool minimum);
  Chart2DArea* m_plot;
  Chart2DArea* m_work;
};
