/*
 * Gives the plot pages lookups from a plot information to its chart, guarded access to controls by
 * id, number and text conversion, and a search for the labels of data points. When a control is
 * absent, a read returns an empty or false result and a write does nothing. Combo boxes are filled
 * and selected by text rather than by position, so FillBox must run before SelectText.
 */
#include "plot/pages/PageCommands.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>

#include "platform/window/BasicControls.h"
#include "platform/window/CWnd.h"
#include "plot/chart/ChartModel.h"
#include "plot/grid/GridLayout.h"
#include "plot/info/PlotInfo.h"
#include "plot/plots/Plot.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/PlotImp.h"

namespace PlotPages {

Chart* ChartOf(PlotInfo* info) {
  Plot* plot = info ? info->GetPlot() : nullptr;
  return plot && plot->GetImp() ? plot->GetImp()->GetChart() : nullptr;
}

Plot2D* Plot2DOf(PlotInfo* info) { return info ? dynamic_cast<Plot2D*>(info->GetPlot()) : nullptr; }

int DimensionOf(PlotInfo* info) {
  Chart* chart = ChartOf(info);
  return chart ? chart->GetDimension() : 0;
}

int PlotCount(GridLayout* grid) { return grid ? grid->NumPlotsAndSubPlots() : 0; }

// Holds may be nested: an inner one finds redrawing already off, records false and leaves it off,
// so only the outermost switches it on again. The chart must outlive the hold.
RepaintHold::RepaintHold(Chart* chart) : m_chart(chart), m_was(chart && chart->GetRepaint()) {
  if (m_was) m_chart->SetRepaint(false);
}

RepaintHold::~RepaintHold() {
  if (m_was) m_chart->SetRepaint(true);
}

void ChangeUpdateManip::operator()(PlotInfo* info) const {
  if (Plot* plot = info ? info->GetPlot() : nullptr) plot->SetUpdatePlot(m_on, m_transfer);
}

CString ItemText(const CWnd& page, unsigned id) {
  CString text;
  if (CWnd* item = page.GetDlgItem(static_cast<int>(id))) item->GetWindowText(text);
  return text;
}

void SetItemText(CWnd& page, unsigned id, const char* text) {
  if (CWnd* item = page.GetDlgItem(static_cast<int>(id))) item->SetWindowText(text);
}

void EnableItem(CWnd& page, unsigned id, bool enable) {
  if (CWnd* item = page.GetDlgItem(static_cast<int>(id))) item->EnableWindow(enable ? TRUE : FALSE);
}

// A control that does not exist counts as disabled.
bool IsItemEnabled(const CWnd& page, unsigned id) {
  CWnd* item = page.GetDlgItem(static_cast<int>(id));
  return item != nullptr && item->IsWindowEnabled();
}

// An indeterminate box counts as not checked, so callers with a third state must read the button
// themselves.
bool IsChecked(const CWnd& page, unsigned id) {
  auto* button = dynamic_cast<CButton*>(page.GetDlgItem(static_cast<int>(id)));
  return button != nullptr && button->GetCheck() == BST_CHECKED;
}

void SetCheck(CWnd& page, unsigned id, int state) {
  if (auto* button = dynamic_cast<CButton*>(page.GetDlgItem(static_cast<int>(id)))) button->SetCheck(state);
}

// The overload is chosen by the argument, and the format has to match it: "%g" for a double, "%d"
// for an int.
CString Format(const char* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

CString Format(const char* format, int value) {
  CString text;
  text.Format(format, value);
  return text;
}

// Leaves value untouched on failure. "12" gives 12, and " 12" does too because strtol skips
// leading blanks, but "12 " and "1.5" fail since characters remain at end.
bool ParseInt(const CString& text, int& value) {
  const char* begin = text;
  if (begin == nullptr || *begin == '\0') return false;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
  // number. The INT_MAX and INT_MIN tests cover platforms where long is wider than int.
  errno = 0;
  const long parsed = std::strtol(begin, &end, 10);
  if (end == begin || *end != '\0' || errno == ERANGE || parsed > INT_MAX || parsed < INT_MIN) return false;
  value = static_cast<int>(parsed);
  return true;
}

void FillBox(CWnd& page, unsigned id, const char* (*text)(int), int count) {
  auto* box = dynamic_cast<CComboBox*>(page.GetDlgItem(static_cast<int>(id)));
  if (box == nullptr) return;
  box->SetRedraw(FALSE);
  box->ResetContent();
  // A skipped null shifts later entries: if text(1) is null, text(2) lands at position 1. A list
  // position is therefore not an enum value.
  for (int i = 0; i < count; ++i)
    if (const char* s = text(i)) box->AddString(s);
  box->SetRedraw(TRUE);
}

// The search from -1 covers the whole list. A failed search returns CB_ERR, which is -1 as well,
// so it clears the selection just as a null text does.
void SelectText(CWnd& page, unsigned id, const char* text) {
  if (auto* box = dynamic_cast<CComboBox*>(page.GetDlgItem(static_cast<int>(id))))
    box->SetCurSel(text ? box->FindStringExact(-1, text) : -1);
}

int RotationOf(const Chart2DLabel& label) { return label.Get2DImp() ? label.Get2DImp()->GetRotation() : 0; }

}  // namespace PlotPages

namespace OvPlot {

// The result runs parallel to points. If labels 1 and 3 sit on (1, 4), the points (1, 4) and (2,
// 7) give {1, -1} and true. No points give an empty list and false.
bool FindPointLabels(Chart& chart, const std::vector<std::pair<int, int>>& points, std::vector<int>& indexes) {
  // One pass over the labels; the first label of a point wins.
  std::map<std::pair<int, int>, int> first;
  ChartLabels& labels = chart.GetChartLabels();
  for (int i = 1; i <= labels.GetNumLabels(); ++i) {
    Chart2DLabel label;
    if (!labels.GetLabel(i, &label) || label.GetAttachType() != 2) continue;
    int set = 0, point = 0;
    label.GetAttachDataIndex(&set, &point);
    // emplace does not replace an existing key, which is what lets the lowest label position win.
    first.emplace(std::make_pair(set, point), i);
  }
  indexes.clear();
  bool any = false;
  for (const auto& p : points) {
    const auto it = first.find(p);
    indexes.push_back(it == first.end() ? -1 : it->second);
    any = any || it != first.end();
  }
  return any;
}

}  // namespace OvPlot
