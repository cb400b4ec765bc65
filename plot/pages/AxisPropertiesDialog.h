#pragma once
// The axis dialogs: "Format Axes" of a 2D plot (scale, grid lines, title
// and font of the x, y and second y axis, and the aspect ratio) and the
// axes of a 3D plot (range, visibility, title, fonts and grid lines of x, y
// and z). Both edit a working copy of the plot's chart.
#include <memory>

#include "plot/pages/PropertiesDialog.h"

class Axis3DFontPage;
class Axis3DGeneralPage;
class AxisAspectRatioPage;
class AxisFontHelper;
class Chart;
class DummyChart;
class FontPage;
class GridLayout;
class GridLinesPage;
class Plot3DGridLinesPage;
class ScaleAxisPage;
class TitlesPage;

class AxisPropertiesDialog : public PropertiesDialog {
public:
  // regionCode 7 opens on y, 8 on the second y, any other on x.
  AxisPropertiesDialog(PlotInfo* info, int regionCode, Chart* chart, GridLayout* grid, CWnd* parent);
  ~AxisPropertiesDialog() override;

  BOOL CanApply() override;
  BOOL CanApplyToAll() override;
  void OnSheetSelected(CWnd* sheet, const std::vector<HTREEITEM>& items) override;

  DummyChart& GetWorkingChart() { return *m_work; }
  ScaleAxisPage& GetScalePage() { return *m_scale; }
  FontPage& GetFontPage() { return *m_font; }
  PlotSettingsPropertySheet& GetAxesSheet() { return m_axesSheet; }
  PlotSettingsPropertySheet& GetRatioSheet() { return m_ratioSheet; }
  HTREEITEM ItemX() const { return m_x; }
  HTREEITEM ItemY() const { return m_y; }
  HTREEITEM ItemY2() const { return m_y2; }
  HTREEITEM ItemRatio() const { return m_ratio; }

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnApply() override;
  void OnApplyToAll() override;
  void OnSaveSettings() override;

private:
  void SelectAxis(int axis);

  Chart* m_chart;
  std::unique_ptr<DummyChart> m_work;
  PlotSettingsPropertySheet m_axesSheet{""};
  PlotSettingsPropertySheet m_ratioSheet{""};
  std::unique_ptr<ScaleAxisPage> m_scale;
  std::unique_ptr<GridLinesPage> m_gridLines;
  std::unique_ptr<TitlesPage> m_titles;
  std::unique_ptr<AxisFontHelper> m_fontHelper;
  std::unique_ptr<FontPage> m_font;
  std::unique_ptr<AxisAspectRatioPage> m_aspect;
  int m_regionCode;
  GridLayout* m_grid;
  HTREEITEM m_x = nullptr, m_y = nullptr, m_y2 = nullptr, m_ratio = nullptr;
};
