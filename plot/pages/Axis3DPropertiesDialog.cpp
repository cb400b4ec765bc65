#include "plot/pages/Axis3DPropertiesDialog.h"

#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart.h"
#include "plot/grid/GridLayout.h"
#include "plot/pages/Axis3DPages.h"
#include "plot/pages/LineStylePages.h"
#include "plot/pages/PageCommands.h"
#include "utilities/strings/LanguageString.h"

using namespace PlotPages;

Axis3DPropertiesDialog::Axis3DPropertiesDialog(PlotInfo* info, Chart* chart, int regionCode, GridLayout* grid,
                                               CWnd* parent)
    : PropertiesDialog(info, parent), m_chart(chart), m_work(std::make_unique<DummyChart>()),
      m_regionCode(regionCode), m_grid(grid) {
  if (m_chart) m_work->CopyFrom(*m_chart, false);
  m_general = std::make_unique<Axis3DGeneralPage>(m_chart, m_work.get(), grid);
  m_fonts = std::make_unique<Axis3DFontPage>(m_chart, m_work.get(), grid);
  m_gridLines = std::make_unique<Plot3DGridLinesPage>(m_chart, m_work.get(), grid);
}

Axis3DPropertiesDialog::~Axis3DPropertiesDialog() = default;

BOOL Axis3DPropertiesDialog::OnInitDialog() {
  PropertiesDialog::OnInitDialog();
  if (m_grid == nullptr || PlotCount(m_grid) == 1) HideApplyToAll();
  OvPlotTreeCtrl& tree = GetTree();
  HTREEITEM root = tree.InsertItem(LanguageString::Get(12214));
  m_x = tree.InsertItem("X", root);
  m_y = tree.InsertItem("Y", root);
  m_z = tree.InsertItem("Z", root);
  tree.Expand(root, TVE_EXPAND);
  m_sheet.AddPage(m_general.get());
  m_sheet.AddPage(m_fonts.get());
  m_sheet.AddPage(m_gridLines.get());
  AddSheet(&m_sheet, root, false);
  SelectAxis(m_regionCode == 7 ? 2 : 1);
  LayoutSheets();
  SelectItem(m_regionCode == 7 ? m_y : m_x);
  return TRUE;
}

void Axis3DPropertiesDialog::SelectAxis(int axis) {
  m_general->SetAxis(axis);
  m_gridLines->SetAxis(axis);
}

void Axis3DPropertiesDialog::OnSheetSelected(CWnd*, const std::vector<HTREEITEM>& items) {
  const CString text = items.empty() ? CString() : GetTree().GetItemText(items.front());
  SelectAxis(text == "Y" ? 2 : text == "Z" ? 3 : 1);
}

BOOL Axis3DPropertiesDialog::CanApply() { return m_sheet.IsModified(); }
BOOL Axis3DPropertiesDialog::CanApplyToAll() { return m_grid != nullptr && CanApply(); }

void Axis3DPropertiesDialog::OnApply() {
  RepaintHold hold(m_chart);
  m_sheet.ApplyChanges(false);
}

void Axis3DPropertiesDialog::OnApplyToAll() {
  if (m_grid == nullptr) {
    OnApply();
    return;
  }
  m_grid->ForEach(ChangeUpdateManip(false, false));
  m_sheet.ApplyChanges(true);
  m_grid->ForEach(ChangeUpdateManip(true, false));
}

void Axis3DPropertiesDialog::OnOK() {
  OnApply();
  EndDialog(IDOK);
}
