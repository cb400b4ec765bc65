#include "plot/pages/AxisPropertiesDialog.h"

#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart.h"
#include "plot/grid/GridLayout.h"
#include "plot/info/PlotInfo.h"
#include "plot/pages/AxisPages.h"
#include "plot/pages/FontPage.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/ScaleAxisPage.h"
#include "utilities/strings/LanguageString.h"

using namespace PlotPages;

AxisPropertiesDialog::AxisPropertiesDialog(PlotInfo* info, int regionCode, Chart* chart, GridLayout* grid,
                                           CWnd* parent)
    : PropertiesDialog(info, parent), m_chart(chart), m_work(std::make_unique<DummyChart>()),
      m_regionCode(regionCode), m_grid(grid) {
  if (m_chart) m_work->CopyFrom(*m_chart, false);
  for (int axis : {1, 2}) {
    Axis& a = m_work->GetChartArea().GetAxis(axis);
    // Spacing 0 is how the chart stores grid lines switched off.
    if (a.GetGridLineSpacing() == 0) a.GetGridLines().SetVisible(false);
    a.SetGridLineSpacing(a.GetTickSpacing());
  }
  m_scale = std::make_unique<ScaleAxisPage>(m_chart, m_work.get(), Plot2DOf(info), grid);
  m_gridLines = std::make_unique<GridLinesPage>(m_chart, m_work.get(), grid, 0);
  m_titles = std::make_unique<TitlesPage>(m_chart, m_work.get(), grid);
  m_fontHelper = std::make_unique<AxisFontHelper>(m_chart, grid);
  m_font = std::make_unique<FontPage>();
  if (m_chart) {
    LOGFONT font;
    m_chart->GetChartArea().GetAxis(1).GetFont(2).GetLogFont(&font);
    m_fontHelper->SetLogFont(font);
  }
  m_font->SetHelper(m_fontHelper.get());
  m_aspect = std::make_unique<AxisAspectRatioPage>(m_chart, m_work.get(), grid);
}

AxisPropertiesDialog::~AxisPropertiesDialog() = default;

BOOL AxisPropertiesDialog::OnInitDialog() {
  PropertiesDialog::OnInitDialog();
  if (m_grid == nullptr || PlotCount(m_grid) == 1) HideApplyToAll();
  if (m_info && m_info->GetSavePlotSettingsOnApply()) HideSaveSettings();
  OvPlotTreeCtrl& tree = GetTree();
  HTREEITEM root = tree.InsertItem(LanguageString::Get(12214));
  m_x = tree.InsertItem(LanguageString::Get(12215), root);
  m_y = tree.InsertItem(LanguageString::Get(12216), root);
  m_y2 = tree.InsertItem(LanguageString::Get(12217), root);
  m_ratio = tree.InsertItem("Axis aspect ratio", root);
  tree.Expand(root, TVE_EXPAND);
  m_axesSheet.AddPage(m_scale.get());
  m_axesSheet.AddPage(m_gridLines.get());
  m_axesSheet.AddPage(m_titles.get());
  m_axesSheet.AddPage(m_font.get());
  m_ratioSheet.AddPage(m_aspect.get());
  AddSheet(&m_axesSheet, root, false);
  AddSheet(&m_ratioSheet, m_ratio, true);
  SetWindowText(LanguageString::Get(12218));
  HTREEITEM start = m_regionCode == 7 ? m_y : m_regionCode == 8 ? m_y2 : m_x;
  SelectAxis(m_regionCode == 7 ? 2 : m_regionCode == 8 ? 5 : 1);
  LayoutSheets();
  SelectItem(start);
  return TRUE;
}

void AxisPropertiesDialog::SelectAxis(int axis) {
  m_scale->SelectAxis(axis);
  m_gridLines->SetAxis(axis);
  m_titles->SelectAxis(axis);
}

void AxisPropertiesDialog::OnSheetSelected(CWnd*, const std::vector<HTREEITEM>& items) {
  const CString text = items.empty() ? CString() : GetTree().GetItemText(items.front());
  int axis = 1;
  if (text == LanguageString::Get(12220))
    axis = 2;
  else if (text == LanguageString::Get(12221))
    axis = 5;
  SelectAxis(axis);
}

BOOL AxisPropertiesDialog::CanApply() { return m_axesSheet.IsModified() || m_ratioSheet.IsModified(); }

BOOL AxisPropertiesDialog::CanApplyToAll() { return m_grid != nullptr && CanApply(); }

void AxisPropertiesDialog::OnApply() {
  {
    RepaintHold hold(m_chart);
    m_axesSheet.ApplyChanges(false);
    m_ratioSheet.ApplyChanges(false);
  }
  if (m_info) {
    if (m_info->GetSavePlotSettingsOnApply()) m_info->SavePlotSettings("", true);
    m_info->OnPlotSettingsChanged();
    m_info->UpdateListeners();
  }
}

void AxisPropertiesDialog::OnApplyToAll() {
  if (m_grid == nullptr) {
    OnApply();
    return;
  }
  m_grid->ForEach(ChangeUpdateManip(false, false));
  m_axesSheet.ApplyChanges(true);
  m_ratioSheet.ApplyChanges(true);
  m_grid->ForEach(ChangeUpdateManip(true, false));
}

void AxisPropertiesDialog::OnSaveSettings() {
  if (m_grid == nullptr) {
    PropertiesDialog::OnSaveSettings();
    return;
  }
  SaveGridSettings(*m_grid);
}

void AxisPropertiesDialog::OnOK() {
  OnApply();
  EndDialog(IDOK);
}
