/*
 * Holds together everything one run of the dialog needs: plain pointers to the plot and its live
 * chart, an owned DummyChart as the working copy, and the sheets and pages built around it. The
 * five tree items and the five sheets pair up by element, and the accessors hand both out together
 * with the pages that fill them. OnOK, OnApply and OnApplyToAll are overridden here, so the dialog
 * itself decides how edits leave the working copy.
 */
#pragma once
// The settings dialog of a 3D surface or triangulated contour plot: its 3D
// labels, legend, contour levels, background and view, each element of the
// tree with its sheet of pages over a working copy of the plot's chart.
#include <memory>

#include "plot/pages/PropertiesDialog.h"

class Chart;
class ContourLevelColorsPage;
class ContourLevelsPage;
class DummyChart;
class FontPage;
class GridLayout;
class LegendFontHelper;
class LegendPage;
class Plot3DAreaPage;
class Plot3DImp;
class Select3DLabelPage;
class TrueTypeFontHelper;
class View3DPage;

class Plot3DSettingsDialog : public PropertiesDialog {
public:
  // initialElement 2 opens on the legend, any other on the 3D labels.
  Plot3DSettingsDialog(PlotInfo* info, Chart* liveChart, Plot3DImp* plot, int initialElement, GridLayout* grid,
                       CWnd* parent);
  // Must be defined where the page, helper and chart types are complete, since the unique_ptr
  // members below delete types that are merely forward declared here.
  ~Plot3DSettingsDialog() override;

  BOOL CanApply() override;
  BOOL CanApplyToAll() override;
  void OnSheetSelected(CWnd*, const std::vector<HTREEITEM>&) override {}

  DummyChart& GetWorkingChart() { return *m_work; }
  // The page getters lend a plain pointer: the dialog keeps ownership, and the result is null
  // until that page has been made.
  Select3DLabelPage* GetLabelPage() { return m_labelPage.get(); }
  LegendPage* GetLegendPage() { return m_legendPage.get(); }
  ContourLevelColorsPage* GetContourColorsPage() { return m_contourColors.get(); }
  ContourLevelsPage* GetContourLevelsPage() { return m_contourLevels.get(); }
  Plot3DAreaPage* GetBackgroundPage() { return m_background.get(); }
  View3DPage* GetViewPage() { return m_view.get(); }
  PlotSettingsPropertySheet& GetLabelSheet() { return m_labelSheet; }
  PlotSettingsPropertySheet& GetLegendSheet() { return m_legendSheet; }
  PlotSettingsPropertySheet& GetContourSheet() { return m_contourSheet; }
  PlotSettingsPropertySheet& GetBackgroundSheet() { return m_backgroundSheet; }
  PlotSettingsPropertySheet& GetViewSheet() { return m_viewSheet; }
  HTREEITEM GetLabelItem() const { return m_labelItem; }
  HTREEITEM GetLegendItem() const { return m_legendItem; }
  HTREEITEM GetContourItem() const { return m_contourItem; }
  HTREEITEM GetBackgroundItem() const { return m_backgroundItem; }
  HTREEITEM GetViewItem() const { return m_viewItem; }

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnApply() override;
  void OnApplyToAll() override;

private:
  bool AnyModified() const;

  Chart* m_chart;
  Plot3DImp* m_plot;
  int m_initial;
  GridLayout* m_grid;
  // Members are destroyed in reverse order of declaration, so the pages and font helpers go first,
  // then the sheets, and m_work after them. Keep m_work above anything that may point into it.
  std::unique_ptr<DummyChart> m_work;
  std::unique_ptr<Chart> m_config;
  PlotSettingsPropertySheet m_labelSheet{""};
  PlotSettingsPropertySheet m_legendSheet{""};
  PlotSettingsPropertySheet m_contourSheet{""};
  PlotSettingsPropertySheet m_backgroundSheet{""};
  PlotSettingsPropertySheet m_viewSheet{""};
  std::unique_ptr<Select3DLabelPage> m_labelPage;
  std::unique_ptr<TrueTypeFontHelper> m_labelFont;
  std::unique_ptr<FontPage> m_labelFontPage;
  std::unique_ptr<LegendPage> m_legendPage;
  std::unique_ptr<LegendFontHelper> m_legendFont;
  std::unique_ptr<FontPage> m_legendFontPage;
  std::unique_ptr<ContourLevelsPage> m_contourLevels;
  std::unique_ptr<ContourLevelColorsPage> m_contourColors;
  std::unique_ptr<Plot3DAreaPage> m_background;
  std::unique_ptr<View3DPage> m_view;
  // Null means that the tree has no such element yet.
  HTREEITEM m_labelItem = nullptr, m_legendItem = nullptr, m_contourItem = nullptr, m_backgroundItem = nullptr,
            m_viewItem = nullptr;
};
