#pragma once
// "Format Header/Footer": the header and footer of a plot, of a grid of
// plots, or both. The plot's title is edited on a header page and a font
// page over the working chart; each grid title on a grid title page and a
// font page. Fonts stay in their helpers until the dialog applies them.
#include <memory>

#include "plot/pages/FontPage.h"
#include "plot/pages/PropertiesDialog.h"

class Chart;
class DummyChart;
class GridLayout;
class GridLayoutTitlePage;
class HeaderPage;

class LabelPropertiesDialog : public PropertiesDialog {
public:
  // title 0 opens on the header, 1 on the footer. A grid alone has no
  // plot information and no chart.
  LabelPropertiesDialog(PlotInfo* info, Chart* chart, int title, GridLayout* grid);
  ~LabelPropertiesDialog() override;

  BOOL CanApply() override;
  BOOL CanApplyToAll() override;
  void OnSheetSelected(CWnd* sheet, const std::vector<HTREEITEM>& items) override;

  HeaderPage* GetHeaderPage() { return m_headerPage.get(); }
  FontPage* GetPlotFontPage() { return m_plotFont.get(); }
  GridLayoutTitlePage* GetGridHeaderPage() { return m_gridHeader.get(); }
  GridLayoutTitlePage* GetGridFooterPage() { return m_gridFooter.get(); }
  PlotSettingsPropertySheet& GetPlotSheet() { return m_plotSheet; }
  PlotSettingsPropertySheet& GetGridHeaderSheet() { return m_gridHeaderSheet; }
  PlotSettingsPropertySheet& GetGridFooterSheet() { return m_gridFooterSheet; }
  int GetTitleShown() const { return m_title; }

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnApply() override;
  void OnApplyToAll() override;
  void OnSaveSettings() override;

private:
  void ApplyGridFonts();
  void SetCaption(PlotSettingsPropertyPage* page, HTREEITEM item);

  PlotSettingsPropertySheet m_plotSheet{""};
  PlotSettingsPropertySheet m_gridHeaderSheet{""};
  PlotSettingsPropertySheet m_gridFooterSheet{""};
  Chart* m_chart;
  int m_title;
  GridLayout* m_grid;
  std::unique_ptr<DummyChart> m_work;
  std::unique_ptr<FontPage::FontPageHelper> m_headerFont, m_footerFont;
  std::unique_ptr<FontPage> m_plotFont;
  std::unique_ptr<HeaderPage> m_headerPage;
  std::unique_ptr<GridLayoutTitlePage> m_gridHeader, m_gridFooter;
  std::unique_ptr<FontPage::FontPageHelper> m_gridHeaderFont, m_gridFooterFont;
  std::unique_ptr<FontPage> m_gridHeaderFontPage, m_gridFooterFontPage;
  HTREEITEM m_root = nullptr, m_gridHeaderItem = nullptr, m_gridFooterItem = nullptr;
  HTREEITEM m_plotHeaderItem = nullptr, m_plotFooterItem = nullptr;
};
