#pragma once
// The fill, line colour, position and size of the alarm zones selected in
// the plot area dialog's tree. Zone 0 is the chart's template zone, which
// new zones copy; it has no position.
#include <memory>
#include <vector>

#include "plot/pages/PlotSettingsPropertyPage.h"

class AlarmZone;
class CColourPickerXP;
class Chart;
class DummyChart;

class AlarmZonesStylePage : public PlotSettingsPropertyPage {
public:
  AlarmZonesStylePage(Chart* plotChart, DummyChart* work);
  ~AlarmZonesStylePage() override;
  void SetAlarmZones(const std::vector<int>& zones);
  const std::vector<int>& GetAlarmZones() const { return m_zones; }
  BOOL OnInitDialog() override;
  BOOL OnApply() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPatternChange();
  void OnPosition(unsigned id);
  void OnLeftChange();
  void OnTopChange();
  void OnWidthChange();
  void OnHeightChange();
  LRESULT OnColorChange(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  AlarmZone* Zone(int n) const;
  bool CheckPositionFields();
  Chart* m_chart;
  DummyChart* m_work;
  std::vector<int> m_zones;
  std::unique_ptr<CColourPickerXP> m_fill, m_line;
};
