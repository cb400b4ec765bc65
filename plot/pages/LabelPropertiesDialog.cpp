#include "plot/pages/LabelPropertiesDialog.h"

#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart.h"
#include "plot/grid/GridLayout.h"
#include "plot/info/PlotInfo.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/TitlePages.h"
#include "utilities/strings/LanguageString.h"

using namespace PlotPages;

namespace {

constexpr unsigned kCaption = 12155;

class SetTitleFont : public PlotInfoManip {
public:
  SetTitleFont(const LOGFONT& font, bool footer) : m_font(font), m_footer(footer) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override {
    if (Chart* chart = ChartOf(info)) (m_footer ? chart->GetFooter() : chart->GetHeader()).GetFont().SetLogFont(m_font);
  }

private:
  LOGFONT m_font;
  bool m_footer;
};

// The first plot of the grid that has a chart.
class FirstChart : public PlotInfoManip {
public:
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override {
    if (found == nullptr) found = ChartOf(info);
  }
  mutable Chart* found = nullptr;
};

LOGFONT FontOf(FontPage::FontPageHelper& helper) {
  LOGFONT font;
  helper.GetLogFont(font);
  return font;
}

}  // namespace

LabelPropertiesDialog::LabelPropertiesDialog(PlotInfo* info, Chart* chart, int title, GridLayout* grid)
    : PropertiesDialog(info, nullptr), m_chart(chart), m_title(title), m_grid(grid) {
  if (m_chart) {
    m_work = std::make_unique<DummyChart>();
    m_work->CopyFrom(*m_chart, false);
    LOGFONT font;
    m_headerFont = std::make_unique<FontPage::FontPageHelper>();
    m_chart->GetHeader().GetFont().GetLogFont(&font);
    m_headerFont->SetLogFont(font);
    m_footerFont = std::make_unique<FontPage::FontPageHelper>();
    m_chart->GetFooter().GetFont().GetLogFont(&font);
    m_footerFont->SetLogFont(font);
    m_plotFont = std::make_unique<FontPage>();
    m_plotFont->SetHelper(m_title == 1 ? m_footerFont.get() : m_headerFont.get());
    m_headerPage = std::make_unique<HeaderPage>(m_chart, m_work.get(), m_title, m_grid);
  }
  if (m_grid) {
    m_gridHeader = std::make_unique<GridLayoutTitlePage>(m_grid, 0);
    m_gridHeaderFont = std::make_unique<FontPage::FontPageHelper>();
    m_gridHeaderFont->SetLogFont(m_grid->GetHeaderFont());
    m_gridHeaderFontPage = std::make_unique<FontPage>();
    m_gridHeaderFontPage->SetHelper(m_gridHeaderFont.get());
    m_gridFooter = std::make_unique<GridLayoutTitlePage>(m_grid, 1);
    m_gridFooterFont = std::make_unique<FontPage::FontPageHelper>();
    m_gridFooterFont->SetLogFont(m_grid->GetFooterFont());
    m_gridFooterFontPage = std::make_unique<FontPage>();
    m_gridFooterFontPage->SetHelper(m_gridFooterFont.get());
  }
}

LabelPropertiesDialog::~LabelPropertiesDialog() = default;

BOOL LabelPropertiesDialog::OnInitDialog() {
  PropertiesDialog::OnInitDialog();
  if (m_grid == nullptr || PlotCount(m_grid) == 1) HideApplyToAll();
  if (m_info && m_info->GetSavePlotSettingsOnApply()) HideSaveSettings();
  OvPlotTreeCtrl& tree = GetTree();
  m_root = tree.InsertItem(LanguageString::Get(12319));
  if (m_grid) {
    m_gridHeaderItem = tree.InsertItem("Header", m_root);
    m_gridHeaderSheet.AddPage(m_gridHeader.get());
    m_gridHeaderSheet.AddPage(m_gridHeaderFontPage.get());
    m_gridFooterItem = tree.InsertItem("Footer", m_root);
    m_gridFooterSheet.AddPage(m_gridFooter.get());
    m_gridFooterSheet.AddPage(m_gridFooterFontPage.get());
    if (m_chart) {
      m_plotHeaderItem = tree.InsertItem("Sub Header", m_root);
      m_plotFooterItem = tree.InsertItem("Sub Footer", m_root);
    }
  } else {
    m_plotHeaderItem = tree.InsertItem(LanguageString::Get(12320), m_root);
    m_plotFooterItem = tree.InsertItem(LanguageString::Get(12321), m_root);
  }
  tree.Expand(m_root, TVE_EXPAND);
  if (m_chart) {
    m_plotSheet.AddPage(m_headerPage.get());
    m_plotSheet.AddPage(m_plotFont.get());
    AddSheet(&m_plotSheet, m_root, false);
  }
  if (m_grid) {
    AddSheet(&m_gridHeaderSheet, m_gridHeaderItem, false);
    AddSheet(&m_gridFooterSheet, m_gridFooterItem, false);
  }
  LayoutSheets();
  if (m_chart) {
    SelectItem(m_title == 1 ? m_plotFooterItem : m_plotHeaderItem);
    m_headerPage->SetTitle(m_title);
  } else if (m_grid) {
    SelectItem(m_title == 1 ? m_gridFooterItem : m_gridHeaderItem);
  }
  SetWindowText(LanguageString::Get(12322));
  return TRUE;
}

void LabelPropertiesDialog::SetCaption(PlotSettingsPropertyPage* page, HTREEITEM item) {
  if (page && page->m_hWnd) SetItemText(*page, kCaption, GetTree().GetItemText(item));
}

void LabelPropertiesDialog::OnSheetSelected(CWnd*, const std::vector<HTREEITEM>& items) {
  if (items.empty()) return;
  HTREEITEM item = items.front();
  const CString text = GetTree().GetItemText(item);
  if (item == m_plotHeaderItem || item == m_plotFooterItem) SetCaption(m_headerPage.get(), item);
  if (m_grid && item == m_gridHeaderItem) {
    SetCaption(m_gridHeader.get(), item);
    m_gridHeader->SetTitle(0);
    return;
  }
  if (m_grid && item == m_gridFooterItem) {
    SetCaption(m_gridFooter.get(), item);
    m_gridFooter->SetTitle(1);
    return;
  }
  if (m_headerPage == nullptr) return;
  if (item == m_plotFooterItem) {
    m_title = 1;
    m_plotFont->SetHelper(m_footerFont.get());
  } else if (item == m_plotHeaderItem) {
    m_title = 0;
    m_plotFont->SetHelper(m_headerFont.get());
  } else {
    return;
  }
  (void)text;
  m_headerPage->SetTitle(m_title);
}

BOOL LabelPropertiesDialog::CanApply() {
  return m_plotSheet.IsModified() || m_gridHeaderSheet.IsModified() || m_gridFooterSheet.IsModified();
}

BOOL LabelPropertiesDialog::CanApplyToAll() { return m_grid != nullptr && CanApply(); }

void LabelPropertiesDialog::ApplyGridFonts() {
  if (m_grid == nullptr) return;
  if (m_gridHeaderFontPage->IsChanged()) m_grid->SetHeaderFont(FontOf(*m_gridHeaderFont));
  if (m_gridFooterFontPage->IsChanged()) m_grid->SetFooterFont(FontOf(*m_gridFooterFont));
}

void LabelPropertiesDialog::OnApply() {
  if (!CanApply()) return;
  {
    RepaintHold hold(m_chart);
    if (m_chart && m_plotFont->IsChanged()) {
      // Both fonts: an edit of one survives switching to the other title.
      m_chart->GetHeader().GetFont().SetLogFont(FontOf(*m_headerFont));
      m_chart->GetFooter().GetFont().SetLogFont(FontOf(*m_footerFont));
    }
    ApplyGridFonts();
    m_plotSheet.ApplyChanges(false);
    m_gridHeaderSheet.ApplyChanges(false);
    m_gridFooterSheet.ApplyChanges(false);
  }
  if (m_grid) m_grid->SetSize(m_grid->GetSize());
  if (m_info) {
    if (m_info->GetSavePlotSettingsOnApply()) m_info->SavePlotSettings("", true);
    m_info->OnPlotSettingsChanged();
    m_info->UpdateListeners();
  }
}

void LabelPropertiesDialog::OnApplyToAll() {
  if (m_grid == nullptr) {
    OnApply();
    return;
  }
  if (!CanApply()) return;
  Chart* chart = m_chart;
  if (chart == nullptr) {
    FirstChart first;
    m_grid->ForEach(first);
    chart = first.found;
  }
  if (chart == nullptr) return;
  const bool redraws = chart->GetRepaint();
  if (redraws) m_grid->ForEach(ChangeUpdateManip(false, false));
  if (m_plotFont && m_plotFont->IsChanged()) {
    m_grid->ForEach(SetTitleFont(FontOf(*m_headerFont), false));
    m_grid->ForEach(SetTitleFont(FontOf(*m_footerFont), true));
  }
  ApplyGridFonts();
  m_plotSheet.ApplyChanges(true);
  m_gridHeaderSheet.ApplyChanges(true);
  m_gridFooterSheet.ApplyChanges(true);
  if (redraws) m_grid->ForEach(ChangeUpdateManip(true, false));
  m_grid->SetSize(m_grid->GetSize());
}

void LabelPropertiesDialog::OnSaveSettings() {
  if (m_grid == nullptr) {
    PropertiesDialog::OnSaveSettings();
    return;
  }
  SaveGridSettings(*m_grid);
}

void LabelPropertiesDialog::OnOK() {
  OnApply();
  EndDialog(IDOK);
}
