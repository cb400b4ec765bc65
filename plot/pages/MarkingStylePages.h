#pragma once
// The look of the markings (sets of marked points) selected in the plot
// area dialog: their symbol, or for a column chart their column fill. The
// pages edit a copy of the plot's marking styles; Apply writes the copy's
// records of the selected markings into the plot.
#include <memory>
#include <vector>

#include "plot/pages/PlotSettingsPropertyPage.h"
#include "plot/plots/Plot2DImp.h"

class CColourPickerXP;

class MarkingStylePageBase : public PlotSettingsPropertyPage {
public:
  using Style = Plot2DImp::MarkingStyle;
  ~MarkingStylePageBase() override;
  void SetSelection(const std::vector<int>& markings);
  const std::vector<int>& GetSelection() const { return m_selection; }
  const std::vector<Style>& GetStyles() const { return m_styles; }
  BOOL OnApply() override;

protected:
  MarkingStylePageBase(unsigned templateId, const std::vector<Style>& styles, Plot2DImp* imp);
  virtual void Refresh() = 0;
  // The selected markings' records of the copy.
  std::vector<Style*> Selected();
  std::vector<Style> m_styles;
  Plot2DImp* m_imp;
  std::vector<int> m_selection;
  std::unique_ptr<CColourPickerXP> m_colour;
};

// Symbol shape, size and colour of the selected markings.
class MarkingStylePage : public MarkingStylePageBase {
public:
  MarkingStylePage(const std::vector<Style>& styles, Plot2DImp* imp);
  BOOL OnInitDialog() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void Refresh() override;
  void OnShapeChange();
  void OnSizeChange();
  LRESULT OnColorChange(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()
};

// Fill pattern and fill colour of the selected markings of a column chart.
class MarkingColumnStylePage : public MarkingStylePageBase {
public:
  MarkingColumnStylePage(const std::vector<Style>& styles, Plot2DImp* imp);
  BOOL OnInitDialog() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void Refresh() override;
  void OnPatternChange();
  LRESULT OnColorChange(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()
};
