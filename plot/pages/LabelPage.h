#pragma once
// The free labels of a 2D plot (every chart label that is not a series'
// data-point label): look, text and placement of the labels selected in the
// plot area dialog's tree, and deleting them. The page edits copies taken
// when it is made; Apply replaces all free labels of the plot by them.
#include <memory>
#include <vector>

#include "plot/pages/PlotSettingsPropertyPage.h"

class CColourPickerXP;
class Chart;
class Chart2DLabel;
class DummyChart;
class Plot2DImp;
class PlotAreaPropertiesDialog;

class LabelPage : public PlotSettingsPropertyPage {
public:
  LabelPage(Chart* chart, DummyChart* work, Plot2DImp* imp, PlotAreaPropertiesDialog* dialog);
  ~LabelPage() override;

  // Selects the working labels of those names and shows their common values.
  void SetLabels(const std::vector<CString>& names);
  const std::vector<Chart2DLabel*>& GetSelection() const { return m_selection; }
  const std::vector<std::unique_ptr<Chart2DLabel>>& GetWorkingLabels() const { return m_labels; }
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  // Labels belong to one plot.
  BOOL OnApplyToAll() override { return OnApply(); }

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnTextChange();
  void OnOffsetChange();
  void OnWidthChange();
  void OnAnchorChange();
  void OnAdjustChange();
  void OnRotationChange();
  void OnBorderChange();
  void OnShow();
  void OnConnected();
  void OnDelete();
  LRESULT OnColorChange(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  // Toggles a three-state box as a click does: only unchecked turns checked.
  bool ToggleBox(unsigned id);
  Chart* m_chart;
  DummyChart* m_work;
  Plot2DImp* m_imp;
  PlotAreaPropertiesDialog* m_dialog;
  std::unique_ptr<CColourPickerXP> m_text, m_background;
  std::vector<std::unique_ptr<Chart2DLabel>> m_labels;
  std::vector<Chart2DLabel*> m_selection;
};
