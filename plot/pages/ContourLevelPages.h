#pragma once
// The contouring of a 3D surface plot: its levels (count, range, single
// levels added or removed) and their colours, a ramp between a begin and an
// end colour or one colour per level (ContourLevelColorsPage, over the
// dialog's working copy), and whether the surface mesh and the level lines
// show (ContourLevelsPage, on the plot itself).
#include <memory>
#include <utility>
#include <vector>

#include "platform/window/CImageList.h"
#include "platform/window/WinDefs.h"
#include "plot/grid/PlotInfoManip.h"
#include "plot/pages/PlotSettingsPropertyPage.h"
#include "winframework/controls/OvListCtrl.h"

class CColourPickerXP;
class Chart;
class DummyChart;
class GridLayout;
class Plot3DImp;

// Styles (colours) and levels of the working chart's contour into the
// target chart's.
void CopyContour(DummyChart* work, Chart* target);

// Every 3D surface plot of the grid takes the working levels and colours.
class CopyContourLevelsManip : public PlotInfoManip {
public:
  CopyContourLevelsManip(COLORREF begin, COLORREF end, DummyChart* work) : m_begin(begin), m_end(end), m_work(work) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;

private:
  COLORREF m_begin, m_end;
  DummyChart* m_work;
};

// Every 3D surface plot keeps its levels and takes the colours (as many as
// it has styles) and the ramp.
class SetContourColorsManip : public PlotInfoManip {
public:
  SetContourColorsManip(COLORREF begin, COLORREF end, std::vector<COLORREF> colours)
      : m_begin(begin), m_end(end), m_colours(std::move(colours)) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;

private:
  COLORREF m_begin, m_end;
  std::vector<COLORREF> m_colours;
};

class SetContourDetails : public PlotInfoManip {
public:
  SetContourDetails(bool meshed, bool lines) : m_meshed(meshed), m_lines(lines) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;

private:
  bool m_meshed, m_lines;
};

class ContourLevelColorsPage : public PlotSettingsPropertyPage {
public:
  ContourLevelColorsPage(Chart* plotChart, DummyChart* work, Plot3DImp* plot, GridLayout* grid);
  ~ContourLevelColorsPage() override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;
  bool AreLevelsChanged() const { return m_levelsChanged; }
  OvListCtrl& GetLevelList() { return m_list; }

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnLevelSelected(NMHDR* hdr, LRESULT* result);
  LRESULT OnColorChange(WPARAM colour, LPARAM id);
  void OnRangeChange();
  void OnLevelCountChange();
  void OnRemoveLevel();
  void OnUpdateRemoveLevel(CCmdUI* cmdUI);
  void OnAddLevel();
  DECLARE_MESSAGE_MAP()

private:
  bool CheckLevelFields();
  void FillLevelList();
  void UpdateLevelImages();
  void UpdateLegendLevels();
  void SetRampColors(COLORREF begin, COLORREF end);
  void ShowLevelCount();
  void EnableRemove();
  bool ReadRange(double& min, double& max) const;
  std::vector<COLORREF> StyleColours() const;

  Chart* m_chart;
  DummyChart* m_work;
  Plot3DImp* m_plot;
  GridLayout* m_grid;
  std::unique_ptr<CColourPickerXP> m_colour, m_begin, m_end;
  CImageList m_images;
  OvListCtrl m_list;
  bool m_levelsChanged = false;
  bool m_armed = false;
};

class ContourLevelsPage : public PlotSettingsPropertyPage {
public:
  ContourLevelsPage(Plot3DImp* plot, GridLayout* grid);
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;

protected:
  void OnSwitchClicked();
  DECLARE_MESSAGE_MAP()

private:
  Plot3DImp* m_plot;
  GridLayout* m_grid;
};
