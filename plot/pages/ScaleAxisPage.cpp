/*
 * Moves axis settings between the controls of a property page, a working chart and the live plot.
 * SelectAxis fills the controls from the working chart, and the change handlers write edits back
 * into its current axis and mark the page changed. Apply validates the fields and runs
 * SetAxisManip, which copies axes 1, 2 and 5 into the plot; Apply to All runs it over the grid.
 * The default-bound flags, shared by the bound handlers and the recalculate button, decide whether
 * a plot gets its ideal scale or explicit numbers. Text set by code triggers the same handlers as
 * typing, so filling code restores the changed mark or the flags afterwards.
 */
#include "plot/pages/ScaleAxisPage.h"

#include <cstdlib>
#include <string>

#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart.h"
#include "plot/chart/DummyChartParts.h"
#include "plot/grid/GridLayout.h"
#include "plot/info/PlotInfo.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotPageTemplates.h"
#include "plot/pages/TimeSettingsPage.h"
#include "plot/plots/Plot2D.h"
#include "plot/views/CompareDoubles.h"
#include "plot/window/PlotWindowHelpers.h"
#include "utilities/datetime/DateTimeFormat.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"
#include "winframework/dialogs/SpecifyDateFormat.h"

using namespace PlotPages;

namespace {

// The single-precision epsilon: bounds typed with seven digits compare equal.
constexpr double kEpsilon = 1.1920928955078125e-7;
// Stands in for a bound that has no new value: ApplyToPlot passes it for the end of the scale that
// did not change, and OnRecalculate starts from it.
constexpr double kUnset = -99.0;

enum : unsigned {
  kMin = 12132,
  kMax = 12126,
  kIncrement = 12127,
  kTick = 12128,
  kDecimals = 12124,
  kSpin = 12152,
  kRecalculate = 12145,
  kDefault = 12773,
  kNumber = 12159,
  kScientific = 12161,
  kTime = 12162,
  kSmallExponent = 12084,
  kTimeFormat = 12007,
  kRotation = 12117,
  kLogarithmic = 12142,
  kReverse = 12005,
  kShow = 12148,
  kAlways = 12036,
};

// Loading a field must not count as an edit, so the comparison tolerates the rounding of "%.7g":
// 0.123456789 is shown as 0.1234568, which is about 1e-8 away and still equal here.
bool Differs(double a, double b) { return CompareDoubles(a, b, kEpsilon) != 0; }

// The field's number, when it holds one.
bool Number(const CWnd& page, unsigned id, double& value) {
  // Text is cut to 127 characters before it is converted.
  CString text = ItemText(page, id);
  if (text.GetLength() > 127) text = text.Left(127);
  // On false the change handlers return early, so the working axis keeps its last good value while
  // the field shows something else; Validate is what checks the text itself before Apply.
  return OvString::ToDouble(text, value);
}

// Null when the control is missing or is not an edit box.
CEdit* EditOf(CWnd& page, unsigned id) { return dynamic_cast<CEdit*>(page.GetDlgItem(static_cast<int>(id))); }

}  // namespace

// ---- SetAxisManip ----

SetAxisManip::SetAxisManip(Chart* source, bool alwaysRecalculate, bool applyScale)
    : m_source(source), m_always(alwaysRecalculate), m_applyScale(applyScale) {}

// The result of ApplyToPlot is dropped here: spacings copied back into the source chart during a
// grid pass are not reloaded into the page.
void SetAxisManip::operator()(PlotInfo* info) const {
  // A grid may hold 3D plots next to the 2D ones: only these have the axes.
  Plot2D* plot = Plot2DOf(info);
  if (plot != nullptr && plot->GetChart() != nullptr && plot->GetChart()->GetDimension() == 1) ApplyToPlot(plot);
}

// Bounds take one of two routes. With m_always off they go through the plot's own scale methods,
// before the other settings are copied; with it on, CopyAxisSettings writes them straight into the
// target axis. With m_applyScale off neither route touches the bounds of axes 1 and 2.
bool SetAxisManip::ApplyToPlot(Plot2D* plot) const {
  if (plot == nullptr || m_source == nullptr || plot->GetChart() == nullptr) return false;
  Chart& target = *plot->GetChart();
  RepaintHold hold(&target);
  bool copiedBack = false;
  struct Side {
    int axis;
    bool minDefault, maxDefault;
  };
  // Axis 5 is not in this loop because it has no default flags and no scale method of the plot is
  // called for it; it is copied after the loop.
  for (const Side& side : {Side{1, m_xMinDefault, m_xMaxDefault}, Side{2, m_yMinDefault, m_yMaxDefault}}) {
    Axis& from = m_source->GetChartArea().GetAxis(side.axis);
    Axis& to = target.GetChartArea().GetAxis(side.axis);
    // Both comparisons are made before the target is written, so they still describe the
    // difference between the page and the plot as it was.
    const bool minChanged = Differs(to.GetMin(), from.GetMin());
    const bool maxChanged = Differs(to.GetMax(), from.GetMax());
    if (!m_always && m_applyScale && (minChanged || maxChanged)) {
      // Both ends must still be default to ask for the ideal scale; one typed bound is enough to
      // send numbers instead.
      if (side.minDefault && side.maxDefault) {
        side.axis == 1 ? plot->SetIdealXScale() : plot->SetIdealYScale();
      } else {
        // Only the end that differs is sent. With the plot at 0 to 10 and the page at 0 to 20, low
        // is kUnset and high is 20.
        const double low = minChanged ? from.GetMin() : kUnset;
        const double high = maxChanged ? from.GetMax() : kUnset;
        side.axis == 1 ? plot->SetXScale(low, high, kUnset) : plot->SetYScale(low, high, kUnset);
      }
    }
    // The bounds are included just for the always-recalculate case, since the branch above has
    // handled them otherwise.
    if (CopyAxisSettings(from, to, m_always && m_applyScale)) copiedBack = true;
    // Reversal goes through the plot and not through the axis, so CopyAxisSettings leaves it out.
    if (from.IsReversed() != to.IsReversed())
      side.axis == 1 ? plot->SetReverseXAxis(from.IsReversed()) : plot->SetReverseYAxis(from.IsReversed());
  }
  // The second y axis takes its bounds along whatever m_applyScale says, unless its multiplier is
  // nonzero. Spacings copied back for it do not count in the result.
  CopyAxisSettings(m_source->GetChartArea().GetAxis(5), target.GetChartArea().GetAxis(5), true);
  if (plot->IsAlwaysRecalcScale() != m_always) plot->SetAlwaysRecalcScale(m_always);
  return copiedBack;
}

// Copies in an order that matters: spacings first, then the value format, which may reset them to
// default, then the bounds, after which the target's spacings may have changed and are read back
// into source. Source is therefore not const.
bool SetAxisManip::CopyAxisSettings(Axis& source, Axis& target, bool withScale) {
  bool result = false;
  target.SetAnnotationMethod(source.GetAnnotationMethod());
  target.SetVisible(source.IsVisibleOf());
  target.SetTitleRotation(source.GetTitleRotation());
  target.SetTitleVisible(source.IsTitleVisible());
  const bool secondY = source.GetAxisType() == 5;
  if (secondY) target.SetMultiplier(source.GetMultiplier());
  // A second y axis with a nonzero multiplier keeps its own logarithmic flag, number spacing,
  // precision and bounds; the multiplier is copied in their place.
  const bool scaled = secondY && source.GetMultiplier() != 0.0;
  bool numberCopied = false, tickCopied = false;
  if (!scaled) {
    if (source.IsLogarithmic() != target.IsLogarithmic()) target.SetIsLogarithmic(source.IsLogarithmic());
    if (Differs(source.GetNumberSpacing(), target.GetNumberSpacing())) {
      target.SetNumberSpacing(source.GetNumberSpacing());
      numberCopied = true;
    }
    if (source.GetPrecision() != target.GetPrecision()) {
      target.SetPrecision(source.GetPrecision());
      // A default precision has to be passed on as default and not as a fixed number, and the
      // number spacing returns to default with it, even if it was copied just above.
      if (source.IsDefaultPrecision()) {
        target.SetDefaultPrecision();
        target.SetDefaultNumberSpacing();
      }
    }
  }
  if (!secondY) {
    if (Differs(source.GetTickSpacing(), target.GetTickSpacing())) {
      target.SetTickSpacing(source.GetTickSpacing());
      // Grid lines follow the tick marks, so both spacings are set together.
      target.SetGridLineSpacing(source.GetTickSpacing());
      tickCopied = true;
    }
    target.GetGridLines().SetVisible(source.GetGridLines().IsVisible());
    target.SetIsLogarithmic(source.IsLogarithmic());
  }
  // Both formats are held as local values, so the test for toDefault still sees the target's old
  // format type after the new one is set.
  const ValueFormat from = source.GetValueFormat();
  const ValueFormat to = target.GetValueFormat();
  if (from.GetDecimals() != to.GetDecimals() || from.GetRaisedExponent() != to.GetRaisedExponent() ||
      from.GetFormatType() != to.GetFormatType()) {
    // Leaving a chosen format (say type 1) for type 0 also gives up spacings that were fixed for
    // it. A spacing copied earlier in this call is kept, because it is what the page asks for.
    const bool toDefault = from.GetFormatType() == 0 && to.GetFormatType() != 0;
    target.SetValueFormat(from);
    if (toDefault) {
      if (!target.IsTickDefault() && !tickCopied) target.SetUseTickDefault();
      if (!target.IsDefaultNumberSpacing() && !numberCopied) target.SetDefaultNumberSpacing();
    }
  }
  // Data bounds and axis bounds are separate values, and the page edits them in pairs, so both
  // pairs are carried over.
  if (withScale && !scaled) {
    if (Differs(source.GetDataMin(), target.GetDataMin())) target.SetDataMin(source.GetDataMin());
    if (Differs(source.GetDataMax(), target.GetDataMax())) target.SetDataMax(source.GetDataMax());
    if (Differs(source.GetMin(), target.GetMin())) target.SetMin(source.GetMin());
    if (Differs(source.GetMax(), target.GetMax())) target.SetMax(source.GetMax());
    // The plot works out its own spacings for the new bounds; the page shows them.
    if (Differs(source.GetNumberSpacing(), target.GetNumberSpacing())) {
      // Reads the spacing back. If the source had 1 and the target answers 10 once it has the new
      // bounds, the source becomes 10 and the caller learns from the result that its fields are
      // out of date.
      source.SetNumberSpacing(target.GetNumberSpacing());
      result = true;
    }
    if (Differs(source.GetTickSpacing(), target.GetTickSpacing())) {
      source.SetTickSpacing(target.GetTickSpacing());
      source.SetGridLineSpacing(target.GetTickSpacing());
      result = true;
    }
  }
  target.SetAnnotationRotation(source.GetAnnotationRotation());
  // The time scale belongs to the x axis alone, axis type 1.
  if (source.GetAxisType() == 1) target.SetTimeScale(source.GetTimeScale());
  return result;
}

// ---- ScaleAxisPage ----

BEGIN_MESSAGE_MAP(ScaleAxisPage, PlotSettingsPropertyPage)
  ON_EN_CHANGE(kMin, &ScaleAxisPage::OnMinChanged)
  ON_EN_CHANGE(kMax, &ScaleAxisPage::OnMaxChanged)
  ON_EN_CHANGE(kIncrement, &ScaleAxisPage::OnIncrementChanged)
  ON_EN_CHANGE(kTick, &ScaleAxisPage::OnTickChanged)
  ON_EN_CHANGE(kDecimals, &ScaleAxisPage::OnDecimalsChanged)
  ON_EN_CHANGE(kRotation, &ScaleAxisPage::OnRotationChanged)
  ON_BN_CLICKED(kDefault, &ScaleAxisPage::OnDefaultClicked)
  ON_BN_CLICKED(kNumber, &ScaleAxisPage::OnNumberClicked)
  ON_BN_CLICKED(kScientific, &ScaleAxisPage::OnScientificClicked)
  ON_BN_CLICKED(kTime, &ScaleAxisPage::OnTimeClicked)
  ON_BN_CLICKED(kSmallExponent, &ScaleAxisPage::OnSmallExponentClicked)
  ON_BN_CLICKED(kLogarithmic, &ScaleAxisPage::OnLogarithmicClicked)
  ON_BN_CLICKED(kReverse, &ScaleAxisPage::OnReverseClicked)
  ON_BN_CLICKED(kShow, &ScaleAxisPage::OnShowClicked)
  ON_BN_CLICKED(kRecalculate, &ScaleAxisPage::OnRecalculate)
  ON_BN_CLICKED(kAlways, &ScaleAxisPage::OnAlwaysClicked)
  ON_BN_CLICKED(kTimeFormat, &ScaleAxisPage::OnTimeFormat)
END_MESSAGE_MAP()

ScaleAxisPage::ScaleAxisPage(Chart* chart, DummyChart* work, Plot2D* plot, GridLayout* grid)
    : PlotSettingsPropertyPage(PlotPageIds::kScaleAxisPage), m_chart(chart), m_work(work), m_plot(plot), m_grid(grid) {
  // The flags start from what the plot reports for its scales; without a plot they stay false, so
  // bounds count as explicit.
  if (m_plot) m_plot->HasDefaultAxisScales(m_xMinDefault, m_xMaxDefault, m_yMinDefault, m_yMaxDefault, false);
}

ScaleAxisPage::~ScaleAxisPage() = default;

// Attaches the member controls to the dialog's windows, which happens inside the base
// OnInitDialog; m_spin and m_always can be used after that call.
void ScaleAxisPage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kAlways, m_always);
  DDX_Control(dx, kSpin, m_spin);
}

// The axis of the working chart, not of the live plot: handlers change it freely and nothing shows
// in the plot before Apply.
Axis& ScaleAxisPage::Current() const { return m_work->GetChartArea().GetAxis(m_axis); }

void ScaleAxisPage::Radios(int checked) {
  for (unsigned id : {kDefault, kNumber, kScientific, kTime})
    SetCheck(*this, id, id == static_cast<unsigned>(checked) ? BST_CHECKED : BST_UNCHECKED);
}

// The axis may have been chosen before the window existed, so the stored one is loaded here.
// Unchanged comes last because filling the fields can mark the page changed.
BOOL ScaleAxisPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  SelectAxis(m_axis);
  m_spin.SetRange(0, 10);
  m_always.SetCheck(m_plot && m_plot->IsAlwaysRecalcScale() ? BST_CHECKED : BST_UNCHECKED);
  for (unsigned id : {12744u, 12745u, 12746u}) AddAnchor(id, TOP_LEFT, TOP_RIGHT);
  Unchanged();
  return TRUE;
}

// Loads one axis into the controls and enables those that fit its annotation method: 2 for
// numbers, 3 for time, anything else with just the bounds editable. Before the window exists the
// axis is only remembered.
void ScaleAxisPage::SelectAxis(int axis) {
  m_axis = axis;
  if (m_hWnd == nullptr) return;
  // Writing the fields below runs the change handlers, and OnRotationChanged marks the page
  // changed even for an equal value. The earlier state is noted here and put back at the end, so
  // that real edits to another axis stay marked.
  const bool wasChanged = IsChanged();
  Axis& a = Current();
  SetItemText(*this, kMin, Format("%.7g", a.GetMin()));
  SetItemText(*this, kMax, Format("%.7g", a.GetMax()));
  SetItemText(*this, kRotation, Format("%g", a.GetAnnotationRotation()));
  SetCheck(*this, kShow, a.IsVisibleOf() ? BST_CHECKED : BST_UNCHECKED);
  const ValueFormat format = a.GetValueFormat();
  const int method = a.GetAnnotationMethod();
  const bool notLinePlot = !(m_plot && m_plot->GetType() == 1);
  if (method == 2 || method == 3) {
    for (unsigned id : {kDefault, kNumber, kScientific, kMin, kMax}) EnableItem(*this, id, true);
    // Time labels are offered for the x axis only.
    EnableItem(*this, kTime, m_axis == 1);
    SetItemText(*this, kDecimals, Format("%d", format.GetDecimals()));
    if (m_spin.m_hWnd) m_spin.SetPos(format.GetDecimals());
    SetItemText(*this, kIncrement, Format("%.7g", a.GetNumberSpacing()));
    SetItemText(*this, kTick, Format("%.7g", a.GetTickSpacing()));
    if (method == 2) {
      for (unsigned id : {kSpin, kDecimals, kIncrement, kTick}) EnableItem(*this, id, true);
      // A logarithmic scale is offered when neither bound is negative; 0 to 100 qualifies, -1 to
      // 100 does not.
      EnableItem(*this, kLogarithmic, a.GetMin() >= 0 && a.GetMax() >= 0);
      EnableItem(*this, kReverse, notLinePlot);
      EnableItem(*this, kTimeFormat, false);
      SetCheck(*this, kLogarithmic, a.IsLogarithmic() ? BST_CHECKED : BST_UNCHECKED);
      SetCheck(*this, kReverse, a.IsReversed() ? BST_CHECKED : BST_UNCHECKED);
      // Format types 0, 1 and 6 are the Default, Number and Scientific buttons. Type 0 switches
      // the decimals off again, so this has to follow the loop that enables them.
      switch (format.GetFormatType()) {
        case 0:
          Radios(kDefault);
          for (unsigned id : {kSmallExponent, kSpin, kDecimals}) EnableItem(*this, id, false);
          break;
        case 1:
          Radios(kNumber);
          EnableItem(*this, kSmallExponent, false);
          break;
        case 6:
          Radios(kScientific);
          EnableItem(*this, kSmallExponent, true);
          SetCheck(*this, kSmallExponent, format.GetRaisedExponent() ? BST_CHECKED : BST_UNCHECKED);
          break;
        default:
          break;
      }
    } else {
      // Method 3: time labels take their look from the time format, so the numeric fields are
      // locked.
      for (unsigned id : {kSpin, kDecimals, kIncrement, kTick, kLogarithmic, kSmallExponent})
        EnableItem(*this, id, false);
      EnableItem(*this, kReverse, true);
      EnableItem(*this, kTimeFormat, true);
      Radios(kTime);
    }
  } else {
    for (unsigned id : {kDecimals, kSpin, kIncrement, kTick, kSmallExponent, kLogarithmic, kTimeFormat, kNumber,
                        kScientific, kTime})
      EnableItem(*this, id, false);
    EnableItem(*this, kMin, true);
    EnableItem(*this, kMax, true);
    EnableItem(*this, kReverse, notLinePlot);
    Radios(kDefault);
  }
  if (!wasChanged) Unchanged();
}

// Runs at every change of the text, so typing 15 stores 1 on the way. Text that gives no number,
// or the value the axis already has, changes nothing and keeps the default flags.
void ScaleAxisPage::OnMinChanged() {
  double value = 0;
  if (!Number(*this, kMin, value)) return;
  Axis& a = Current();
  if (!Differs(value, a.GetMin())) return;
  EnableItem(*this, kLogarithmic, value >= 0 && a.GetMax() >= 0);
  if (value < 0 && a.IsLogarithmic()) {
    // A logarithmic scale cannot reach a negative bound.
    a.SetIsLogarithmic(false);
    SetCheck(*this, kLogarithmic, BST_UNCHECKED);
  }
  // A typed bound is no longer the plot's own choice; clearing the flag makes ApplyToPlot send the
  // number. Axis 5 has no such flag.
  if (m_axis == 1) m_xMinDefault = false;
  if (m_axis == 2) m_yMinDefault = false;
  a.SetMin(value);
  a.SetDataMin(value);
  Changed();
}

// Mirror of OnMinChanged for the upper end, with the same rule that a negative bound turns the
// logarithmic scale off.
void ScaleAxisPage::OnMaxChanged() {
  double value = 0;
  if (!Number(*this, kMax, value)) return;
  Axis& a = Current();
  if (!Differs(value, a.GetMax())) return;
  EnableItem(*this, kLogarithmic, value >= 0 && a.GetMin() >= 0);
  if (value < 0 && a.IsLogarithmic()) {
    a.SetIsLogarithmic(false);
    SetCheck(*this, kLogarithmic, BST_UNCHECKED);
  }
  if (m_axis == 1) m_xMaxDefault = false;
  if (m_axis == 2) m_yMaxDefault = false;
  a.SetMax(value);
  a.SetDataMax(value);
  Changed();
}

void ScaleAxisPage::OnIncrementChanged() {
  double value = 0;
  if (!Number(*this, kIncrement, value) || value == Current().GetNumberSpacing()) return;
  Current().SetNumberSpacing(value);
  Changed();
}

// Sets the tick spacing alone; the plot's grid line spacing is matched to it in CopyAxisSettings.
void ScaleAxisPage::OnTickChanged() {
  double value = 0;
  if (!Number(*this, kTick, value) || value == Current().GetTickSpacing()) return;
  Current().SetTickSpacing(value);
  Changed();
}

void ScaleAxisPage::OnDecimalsChanged() {
  // The text can change before the spin control is attached, while the dialog is still being set
  // up.
  if (m_spin.m_hWnd == nullptr) return;
  int value = 0;
  if (!ParseInt(ItemText(*this, kDecimals), value)) return;
  Axis& a = Current();
  // A local copy: edits to it take effect only through SetValueFormat. Typing 3 while the type is
  // 0 gives type 1 with 3 decimals and moves the selection to Number.
  ValueFormat format = a.GetValueFormat();
  if (value == format.GetDecimals()) return;
  if (format.GetFormatType() == 0) {
    // Decimals are a number format's: typing them chooses that format.
    format.SetFormatType(1);
    Radios(kNumber);
    EnableItem(*this, kSmallExponent, false);
  }
  format.SetDecimals(value);
  a.SetValueFormat(format);
  Changed();
}

void ScaleAxisPage::OnDefaultClicked() {
  Axis& a = Current();
  ValueFormat format = a.GetValueFormat();
  if (format.GetFormatType() == 0) return;
  format.SetFormatType(0);
  a.SetValueFormat(format);
  for (unsigned id : {kTimeFormat, kSmallExponent, kSpin, kDecimals}) EnableItem(*this, id, false);
  Changed();
}

// Shared by the Number (1) and Scientific (6) buttons; the small exponent box is available with 6
// only.
void ScaleAxisPage::NumberOrScientific(int formatType) {
  Axis& a = Current();
  for (unsigned id : {kDecimals, kIncrement, kTick, kSpin}) EnableItem(*this, id, true);
  EnableItem(*this, kSmallExponent, formatType == 6);
  EnableItem(*this, kLogarithmic, a.GetMin() >= 0 && a.GetMax() >= 0);
  EnableItem(*this, kReverse, formatType == 1 || !(m_plot && m_plot->GetType() == 1));
  EnableItem(*this, kTimeFormat, false);
  // Coming from time labels the method is 3, and it must return to 2 for the number format to be
  // used.
  if (a.GetAnnotationMethod() != 2) a.SetAnnotationMethod(2);
  ValueFormat format = a.GetValueFormat();
  format.SetFormatType(formatType);
  a.SetValueFormat(format);
  Changed();
}

void ScaleAxisPage::OnNumberClicked() { NumberOrScientific(1); }
void ScaleAxisPage::OnScientificClicked() { NumberOrScientific(6); }

// Time is an annotation method, not a format type, so the value format is left as it is.
void ScaleAxisPage::OnTimeClicked() {
  for (unsigned id : {kDecimals, kIncrement, kTick, kSmallExponent, kSpin, kLogarithmic})
    EnableItem(*this, id, false);
  EnableItem(*this, kReverse, true);
  EnableItem(*this, kTimeFormat, true);
  Axis& a = Current();
  if (a.GetAnnotationMethod() != 3) a.SetAnnotationMethod(3);
  Changed();
}

// The raised exponent goes with format type 6, so the type is set along with it.
void ScaleAxisPage::OnSmallExponentClicked() {
  Axis& a = Current();
  ValueFormat format = a.GetValueFormat();
  if (format.GetFormatType() != 6) format.SetFormatType(6);
  format.SetRaisedExponent(IsChecked(*this, kSmallExponent) ? 1 : 0);
  a.SetValueFormat(format);
  Changed();
}

void ScaleAxisPage::OnLogarithmicClicked() {
  Current().SetIsLogarithmic(IsChecked(*this, kLogarithmic));
  Changed();
}

void ScaleAxisPage::OnReverseClicked() {
  const bool checked = IsChecked(*this, kReverse);
  const int placement = checked ? 1 : 2;
  Chart2DArea& area = m_work->GetChart2DArea();
  if (m_axis == 1)
    area.GetAxis(2).SetAnnotationPlacement(1);
  else
    area.GetAxis(1).SetAnnotationPlacement(placement);
  Current().SetOriginPlacement(placement, 0.0);
  // Sets the flag on the working axis; for axes 1 and 2 ApplyToPlot later compares it with the
  // plot's and reverses the plot if they differ.
  Current().SetReversed(checked);
  Changed();
}

void ScaleAxisPage::OnShowClicked() {
  Current().SetVisible(IsChecked(*this, kShow));
  Changed();
}

void ScaleAxisPage::OnRotationChanged() {
  // Text that is not a number reads as 0.
  const double value = std::atof(ItemText(*this, kRotation));
  if (value != Current().GetAnnotationRotation()) Current().SetAnnotationRotation(value);
  Changed();
}

// Fetches the plot's ideal bounds for the x or y axis; the second y axis has none to ask for.
void ScaleAxisPage::OnRecalculate() {
  if (m_plot == nullptr || (m_axis != 1 && m_axis != 2)) return;
  double low = kUnset, high = kUnset;
  if (m_axis == 1) {
    m_plot->GetIdealXScale(low, high);
    m_xMinDefault = m_xMaxDefault = true;
  } else {
    m_plot->GetIdealYScale(low, high);
    m_yMinDefault = m_yMaxDefault = true;
  }
  Axis& a = Current();
  if (Differs(low, a.GetMin())) {
    // The text must be set before the axis. Setting it runs OnMinChanged, which stores the rounded
    // number; the line after it then stores the exact one. An ideal low of 0.123456 shows as
    // 0.1235 but stays 0.123456 in the axis.
    SetItemText(*this, kMin, Format("%.4g", low));
    a.SetMin(low);
    a.SetDataMin(low);
    Changed();
  }
  if (Differs(high, a.GetMax())) {
    SetItemText(*this, kMax, Format("%.4g", high));
    a.SetMax(high);
    a.SetDataMax(high);
    Changed();
  }
  // The written texts cleared the flags again; the button asks for the ideal scale.
  if (m_axis == 1) m_xMinDefault = m_xMaxDefault = true;
  if (m_axis == 2) m_yMinDefault = m_yMaxDefault = true;
}

// Two dialogs: a sheet with the time settings page, or, when the plot's x axis time is user
// defined, a box for a date format pattern.
void ScaleAxisPage::OnTimeFormat() {
  Axis& a = Current();
  if (m_plot == nullptr || !m_plot->IsXAxisTimeUserDefined()) {
    OvPropertySheet sheet(LanguageString::Get(12450), this);
    // Leaves out the Apply button, so the sheet ends with OK or Cancel.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    TimeSettingsPage page(&a);
    sheet.AddPage(&page);
    if (sheet.DoModal() == IDOK) Changed();
    return;
  }
  TimeScale scale = a.GetTimeScale();
  // The dialog shows the pattern in the user's notation; it is converted back before it is stored.
  const CString userFormat = OvTimeUtl::DateTimeFormatToUserStyle(std::string(scale.GetTimeFormat()));
  CString example;
  // The sample text is the lower bound of the live chart's x axis; without a chart it stays empty.
  if (m_chart) example = scale.FormatTime(scale.ValueToTime(static_cast<float>(m_chart->GetChartArea().GetAxis(1).GetMin())));
  SpecifyDateFormat dialog("", std::string(example), std::string(userFormat), this);
  if (dialog.DoModal() != IDOK) return;
  Changed();
  scale.SetTimeFormat(OvTimeUtl::UserStyleToDateTimeFormat(std::string(dialog.GetDateFormat())));
  a.SetTimeScale(scale);
}

// Disabled fields are skipped, since they do not apply to the chosen kind of labels and could
// block Apply with text the user cannot edit. The first field that fails ends the check.
bool ScaleAxisPage::Validate() {
  const char* caption = LanguageString::Get(12451);
  for (unsigned id : {kMin, kMax, kIncrement, kTick})
    if (IsItemEnabled(*this, id) && !OvPlot::CheckValidFloatField(this, EditOf(*this, id), caption)) return false;
  if (IsItemEnabled(*this, kDecimals) && !OvPlot::CheckValidIntField(this, EditOf(*this, kDecimals), caption, false))
    return false;
  return true;
}

// The default flags reach the manipulator only here. Reload refills the fields when the plot has
// answered with other spacings.
void ScaleAxisPage::RunManip(bool reload) {
  SetAxisManip manip(m_work, IsChecked(*this, kAlways), true);
  manip.m_xMinDefault = m_xMinDefault;
  manip.m_xMaxDefault = m_xMaxDefault;
  manip.m_yMinDefault = m_yMinDefault;
  manip.m_yMaxDefault = m_yMaxDefault;
  if (manip.ApplyToPlot(m_plot) && reload) SelectAxis(m_axis);
}

BOOL ScaleAxisPage::OnApply() {
  if (IsChanged()) {
    // FALSE tells the property sheet that the page refuses, and the working chart is not carried
    // into the plot.
    if (!Validate()) return FALSE;
    RunManip(true);
  }
  return OvPropertyPage::OnApply();
}

BOOL ScaleAxisPage::OnApplyToAll() {
  if (!IsChanged()) return OvPropertyPage::OnApply();
  if (m_grid == nullptr) return OnApply();
  if (!Validate()) return FALSE;
  // In a linked grid every 2D plot gets the bounds from the one pass below. Otherwise this page's
  // plot gets them first through RunManip, and the pass then carries the other settings without
  // the bounds of x and y.
  const bool linked = m_grid->IsLinked();
  if (!linked) RunManip(false);
  // The default flags stay false in this manipulator, so in a linked grid changed bounds travel as
  // numbers and not as each plot's own ideal scale.
  SetAxisManip manip(m_work, IsChecked(*this, kAlways), linked);
  m_grid->ForEach(manip);
  return OvPropertyPage::OnApply();
}
