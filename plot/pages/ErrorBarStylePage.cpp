/*
 * Edits the fill colour and symbol size that give error bars their look. The handlers write
 * straight into the style of the dialog's working chart, and applying copies these two attributes
 * to the plot's chart or to each 2D plot in the grid. The dialog templates are registered inside
 * the base constructor's argument, before the page's template id is passed on.
 */
#include "plot/pages/ErrorBarStylePage.h"

#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart.h"
#include "plot/grid/GridLayout.h"
#include "plot/info/PlotInfo.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/window/PlotWindowHelpers.h"

using namespace PlotPages;
using namespace PlotAreaPageIds;

namespace {

// Copies two attributes rather than the whole style, so whatever else the target's style holds is
// left alone.
void CopyErrorBarStyle(const ChartStyle& from, Chart& to) {
  ChartStyle& style = to.GetChartGroup(2).GetChartStyle(1);
  style.SetFillColor(from.GetFillColor());
  style.SetSymbolSize(from.GetSymbolSize());
}

}  // namespace

BEGIN_MESSAGE_MAP(ErrorBarStylePage, PlotSettingsPropertyPage)
  ON_EN_CHANGE(kErrorBarSize, &ErrorBarStylePage::OnSizeChange)
  ON_MESSAGE(CPN_SELENDOK, &ErrorBarStylePage::OnColorChange)
END_MESSAGE_MAP()

ErrorBarStylePage::ErrorBarStylePage(Chart* plotChart, DummyChart* work, GridLayout* grid)
    : PlotSettingsPropertyPage((OvRegisterPlotAreaPageTemplates(), kErrorBarPage)), m_chart(plotChart), m_work(work),
      m_grid(grid), m_colour(std::make_unique<CColourPickerXP>()) {}

// Defined where CColourPickerXP is complete, as deleting through unique_ptr requires.
ErrorBarStylePage::~ErrorBarStylePage() = default;

void ErrorBarStylePage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kErrorBarColour, *m_colour);
}

// Returns a reference into the working chart, so setters called on it take effect there directly;
// m_work must not be null.
ChartStyle& ErrorBarStylePage::WorkStyle() { return m_work->GetChartGroup(2).GetChartStyle(1); }

BOOL ErrorBarStylePage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  m_colour->SetStyle(1);
  SetItemText(*this, kErrorBarSize, Format("%d", WorkStyle().GetSymbolSize()));
  OvPlot::SetPickerColor(m_colour.get(), WorkStyle().GetFillColor(), "Automatic");
  // Comes last, so that filling the controls does not leave the page marked as changed.
  Unchanged();
  return TRUE;
}

void ErrorBarStylePage::OnSizeChange() {
  int value = 0;
  // Text that does not parse leaves the working size as it was, and the notification raised by
  // filling the field in OnInitDialog ends here because the size is equal.
  if (!ParseInt(ItemText(*this, kErrorBarSize), value) || value == WorkStyle().GetSymbolSize()) return;
  WorkStyle().SetSymbolSize(value);
  Changed();
}

LRESULT ErrorBarStylePage::OnColorChange(WPARAM, LPARAM id) {
  if (static_cast<unsigned>(id) != kErrorBarColour) return 0;
  WorkStyle().SetFillColor(OvPlot::SetPickerColor(m_colour.get(), m_colour->GetColor(), nullptr));
  Changed();
  return 1;
}

// Looks at the field itself, since the working style keeps the last number that parsed. A missing
// edit control passes.
bool ErrorBarStylePage::CheckSize() {
  auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kErrorBarSize));
  return edit == nullptr || OvPlot::CheckValidIntField(this, edit, "Errorbar Width", true);
}

BOOL ErrorBarStylePage::OnApply() {
  if (!IsChanged() || m_chart == nullptr) return OvPropertyPage::OnApply();
  // On failure nothing is copied and the base class's OnApply is not reached.
  if (!CheckSize()) return FALSE;
  CopyErrorBarStyle(WorkStyle(), *m_chart);
  return OvPropertyPage::OnApply();
}

BOOL ErrorBarStylePage::OnApplyToAll() {
  if (!IsChanged()) return OvPropertyPage::OnApply();
  if (m_grid == nullptr) return OnApply();
  if (!CheckSize()) return FALSE;
  m_grid->ForEach(SetErrorBarManip(WorkStyle()));
  return OvPropertyPage::OnApply();
}

// The style is held by reference to the page's working style, so it must stay alive while the grid
// is visited.
void SetErrorBarManip::operator()(PlotInfo* info) const {
  Chart* chart = ChartOf(info);
  // Error bars are drawn only by 2D plots.
  if (chart == nullptr || chart->GetDimension() != 1) return;
  RepaintHold hold(chart);
  CopyErrorBarStyle(m_style, *chart);
}
