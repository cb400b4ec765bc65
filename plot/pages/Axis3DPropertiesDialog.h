#pragma once
// The axis dialog of a 3D plot: range, visibility, title, fonts and grid
// lines of the x, y and z axes, over a working copy of the plot's chart.
#include <memory>

#include "plot/pages/PropertiesDialog.h"

class Axis3DFontPage;
class Axis3DGeneralPage;
class Chart;
class DummyChart;
class GridLayout;
class Plot3DGridLinesPage;

class Axis3DPropertiesDialog : public PropertiesDialog {
public:
  // regionCode 7 opens on y, any other on x.
  Axis3DPropertiesDialog(PlotInfo* info, Chart* chart, int regionCode, GridLayout* grid, CWnd* parent);
  ~Axis3DPropertiesDialog() override;

  BOOL CanApply() override;
  BOOL CanApplyToAll() override;
  void OnSheetSelected(CWnd* sheet, const std::vector<HTREEITEM>& items) override;

  DummyChart& GetWorkingChart() { return *m_work; }
  Axis3DGeneralPage& GetGeneralPage() { return *m_general; }
  PlotSettingsPropertySheet& GetSheet() { return m_sheet; }
  HTREEITEM ItemZ() const { return m_z; }

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnApply() override;
  void OnApplyToAll() override;

private:
  void SelectAxis(int axis);

  Chart* m_chart;
  std::unique_ptr<DummyChart> m_work;
  PlotSettingsPropertySheet m_sheet{""};
  std::unique_ptr<Axis3DGeneralPage> m_general;
  std::unique_ptr<Axis3DFontPage> m_fonts;
  std::unique_ptr<Plot3DGridLinesPage> m_gridLines;
  int m_regionCode;
  GridLayout* m_grid;
  HTREEITEM m_x = nullptr, m_y = nullptr, m_z = nullptr;
};
