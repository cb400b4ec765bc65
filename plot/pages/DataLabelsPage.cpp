/*
 * Edits the look of the data-point labels through one label template per series, filled from the
 * plot's chart when the page is built. SetSeries chooses which templates the controls show, and
 * each control handler writes its value into the templates of the selected series. Apply runs an
 * update functor with the templates over the chart's labels, or over those of each 2D plot in the
 * grid. Whether labels take the symbol colour is kept in the dialog's working chart, which also
 * supplies the symbol colours.
 */
#include "plot/pages/DataLabelsPage.h"

#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "plot/chart/ChartEnums.h"
#include "plot/chart/ChartUtilities.h"
#include "plot/chart/DummyChart.h"
#include "plot/chart/DummyChart2D.h"
#include "plot/grid/GridLayout.h"
#include "plot/info/PlotInfo.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/window/PlotWindowHelpers.h"

using namespace PlotPages;
using namespace PlotAreaPageIds;

BEGIN_MESSAGE_MAP(DataLabelsPage, PlotSettingsPropertyPage)
  ON_EN_CHANGE(kDataLabelOffset, &DataLabelsPage::OnOffsetChange)
  ON_CBN_SELCHANGE(kDataLabelRotation, &DataLabelsPage::OnRotationChange)
  ON_CBN_SELCHANGE(kDataLabelAdjust, &DataLabelsPage::OnAlignmentChange)
  ON_CBN_SELCHANGE(kDataLabelAnchor, &DataLabelsPage::OnAnchorChange)
  ON_BN_CLICKED(kDataLabelShow, &DataLabelsPage::OnShowLabelsClicked)
  ON_BN_CLICKED(kDataLabelSymbolColour, &DataLabelsPage::OnUseSymbolColorClicked)
  ON_MESSAGE(CPN_SELENDOK, &DataLabelsPage::OnColorChange)
END_MESSAGE_MAP()

DataLabelsPage::DataLabelsPage(Chart* plotChart, DummyChart* work, GridLayout* grid)
    : PlotSettingsPropertyPage((OvRegisterPlotAreaPageTemplates(), kDataLabelsPage)), m_chart(plotChart),
      m_work(work), m_grid(grid), m_colour(std::make_unique<CColourPickerXP>()) {
  // Without a chart the template list stays empty, so Template returns null for each series and
  // the handlers change no label.
  if (m_chart == nullptr) return;
  ChartLabels& labels = m_chart->GetChartLabels();
  Chart2DLabel base(new DummyChartLabelImp());
  if (labels.HasDefaultLabel()) base.CopyFrom(labels.GetDefaultLabel());
  const int n = m_chart->GetChartGroup(1).GetNumChartStyles();
  // Each series starts from the chart's default label, if it has one; the functor then goes over
  // the existing labels with these templates in hand. A negative style count is taken as zero.
  m_templates.assign(static_cast<size_t>(n > 0 ? n : 0), base);
  ChartUtilities::GetSeriesLabelFunctor get(m_templates);
  labels.ForEach(get);
}

// Defined here, where CColourPickerXP is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete the picker.
DataLabelsPage::~DataLabelsPage() = default;

void DataLabelsPage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kDataLabelColour, *m_colour);
}

// Series count from 1 and the vector from 0: series 3 is m_templates[2]. Series 0, or one past the
// end, gives null, which callers must test.
Chart2DLabel* DataLabelsPage::Template(int series) {
  return series >= 1 && series <= static_cast<int>(m_templates.size()) ? &m_templates[series - 1] : nullptr;
}

// The colour comes from the working chart, so symbol colours not yet applied to the plot count
// too. 0xFFFFFFFF stands for no colour when the series has no style.
COLORREF DataLabelsPage::SymbolColour(int series) const {
  ChartGroup& group = m_work->GetChartGroup(1);
  return series >= 1 && series <= group.GetNumChartStyles() ? group.GetChartStyle(series).GetSymbolColor()
                                                               : 0xFFFFFFFFu;
}

// Compares each series with the first one that has a template. Two red series give true and red; a
// red and a blue one, or a selection without templates, give false and 0xFFFFFFFF.
bool DataLabelsPage::CommonColour(bool symbols, COLORREF& colour) {
  bool first = true, same = true;
  for (int s : m_series) {
    Chart2DLabel* t = Template(s);
    if (t == nullptr) continue;
    const COLORREF c = symbols ? SymbolColour(s) : t->GetInterior().GetForegroundColor();
    if (first) colour = c;
    same = same && c == colour;
    first = false;
  }
  if (!same || first) colour = 0xFFFFFFFFu;
  return same && !first;
}

BOOL DataLabelsPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  // A plain check box cannot show the indeterminate state that SetSeries uses when some selected
  // labels are visible and others hidden.
  if (CWnd* box = GetDlgItem(kDataLabelShow)) box->ModifyStyle(BS_TYPEMASK, BS_3STATE);
  m_colour->SetStyle(1);
  FillBox(*this, kDataLabelAnchor, &AnchorEnum::GetString, 11);
  FillBox(*this, kDataLabelAdjust, &TextAdjustEnum::GetString, 3);
  FillBox(*this, kDataLabelRotation, &RotationEnum::GetString, 3);
  // SetSeries merely stores a selection made before the window exists, so it is shown now. The
  // boxes must be filled first, because SetSeries picks its texts from their lists.
  SetSeries(std::vector<int>(m_series));
  Unchanged();
  for (unsigned id : {12732u, 12733u}) AddAnchor(id, TOP_LEFT, TOP_RIGHT);
  return TRUE;
}

void DataLabelsPage::SetSeries(const std::vector<int>& series) {
  m_series = series;
  if (m_hWnd == nullptr || m_work == nullptr) return;
  // Setting the offset text below raises a change notification, and OnOffsetChange then marks the
  // page changed. The earlier state is remembered so that just selecting other series does not
  // count as an edit.
  const bool wasChanged = IsChanged();
  const bool symbols = m_work->GetChartLabels().GetUseSymbolColor();
  Chart2DLabel* ref = nullptr;
  // The first selected series with a template is the reference; without one the controls stay as
  // they are.
  for (int s : m_series)
    if ((ref = Template(s)) != nullptr) break;
  if (ref == nullptr) return;
  bool anchor = true, adjust = true, rotation = true, visible = true, offset = true;
  for (int s : m_series) {
    Chart2DLabel* t = Template(s);
    if (t == nullptr) continue;
    anchor = anchor && t->GetAnchor() == ref->GetAnchor();
    adjust = adjust && t->GetAdjust() == ref->GetAdjust();
    rotation = rotation && RotationOf(*t) == RotationOf(*ref);
    visible = visible && t->IsVisible() == ref->IsVisible();
    offset = offset && t->GetOffset() == ref->GetOffset();
  }
  // A property the selected series do not share is shown as no choice, an indeterminate box or an
  // empty field. Offsets 5 and 5 show "5", while 5 and 8 show nothing.
  SelectText(*this, kDataLabelAnchor, anchor ? AnchorEnum::ToString(ref->GetAnchor()) : nullptr);
  SelectText(*this, kDataLabelAdjust, adjust ? TextAdjustEnum::ToString(ref->GetAdjust()) : nullptr);
  SelectText(*this, kDataLabelRotation,
             rotation ? RotationEnum::ToString(static_cast<RotationEnum::TextRotation>(RotationOf(*ref))) : nullptr);
  SetCheck(*this, kDataLabelShow, visible ? (ref->IsVisible() ? BST_CHECKED : BST_UNCHECKED) : BST_INDETERMINATE);
  SetItemText(*this, kDataLabelOffset, offset ? Format("%d", ref->GetOffset()) : CString());
  SetCheck(*this, kDataLabelSymbolColour, symbols ? BST_CHECKED : BST_UNCHECKED);
  COLORREF colour = 0;
  if (CommonColour(symbols, colour))
    OvPlot::SetPickerColor(m_colour.get(), colour, nullptr);
  else
    OvPlot::SetPickerColor(m_colour.get(), 0xFFFFFFFFu, "No Color");
  EnableItem(*this, kDataLabelColour, !symbols);
  if (!wasChanged) Unchanged();
}

// While labels follow the symbols, the templates of all series are refreshed, not just the
// selected ones, since Apply hands over the whole list.
BOOL DataLabelsPage::OnSetActive() {
  if (m_hWnd != nullptr && m_work != nullptr && m_work->GetChartLabels().GetUseSymbolColor()) {
    const bool wasChanged = IsChanged();
    // The symbol page of the same dialog may have changed the colours.
    for (int k = 1; k <= static_cast<int>(m_templates.size()); ++k)
      m_templates[k - 1].GetInterior().SetForegroundColor(SymbolColour(k));
    if (!m_series.empty()) OvPlot::SetPickerColor(m_colour.get(), SymbolColour(m_series.front()), nullptr);
    if (!wasChanged) Unchanged();
  }
  return PlotSettingsPropertyPage::OnSetActive();
}

void DataLabelsPage::OnOffsetChange() {
  const CString text = ItemText(*this, kDataLabelOffset);
  // An empty field is how SetSeries shows differing offsets, so it must not overwrite them.
  if (text.IsEmpty()) return;
  int value = 0;
  if (ParseInt(text, value))
    for (int s : m_series)
      if (Chart2DLabel* t = Template(s)) t->SetOffset(value);
  Changed();
}

void DataLabelsPage::OnRotationChange() {
  const int value = RotationEnum::FromString(ItemText(*this, kDataLabelRotation));
  for (int s : m_series)
    if (Chart2DLabel* t = Template(s)) t->SetRotation(value);
  Changed();
}

void DataLabelsPage::OnAlignmentChange() {
  const int value = TextAdjustEnum::FromString(ItemText(*this, kDataLabelAdjust));
  for (int s : m_series)
    if (Chart2DLabel* t = Template(s)) t->SetAdjust(value);
  Changed();
}

void DataLabelsPage::OnAnchorChange() {
  const int value = AnchorEnum::FromString(ItemText(*this, kDataLabelAnchor));
  for (int s : m_series)
    if (Chart2DLabel* t = Template(s)) t->SetAnchor(value);
  Changed();
}

void DataLabelsPage::OnShowLabelsClicked() {
  auto* box = dynamic_cast<CButton*>(GetDlgItem(kDataLabelShow));
  if (box == nullptr) return;
  // A mixed selection is first made one: hidden.
  const bool on = box->GetCheck() == BST_UNCHECKED;
  // A BS_3STATE button does not change its own check mark, so the handler sets it. From
  // indeterminate the first click hides the labels and the second shows them.
  box->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  for (int s : m_series)
    if (Chart2DLabel* t = Template(s)) t->SetVisible(on);
  Changed();
}

void DataLabelsPage::OnUseSymbolColorClicked() {
  const bool on = IsChecked(*this, kDataLabelSymbolColour);
  // The flag goes into the working chart at once and reaches the plot's chart in OnApply.
  m_work->GetChartLabels().SetUseSymbolColor(on);
  EnableItem(*this, kDataLabelColour, !on);
  if (on) {
    for (int s : m_series)
      if (Chart2DLabel* t = Template(s)) t->GetInterior().SetForegroundColor(SymbolColour(s));
  } else {
    COLORREF colour = 0;
    if (CommonColour(true, colour))
      OvPlot::SetPickerColor(m_colour.get(), colour, nullptr);
    else
      OvPlot::SetPickerColor(m_colour.get(), 0xFFFFFFFFu, "No Color");
  }
  Changed();
}

LRESULT DataLabelsPage::OnColorChange(WPARAM, LPARAM id) {
  // The message carries the control id of the picker that sent it; other ids are left unhandled.
  if (static_cast<unsigned>(id) != kDataLabelColour) return 0;
  const COLORREF colour = OvPlot::SetPickerColor(m_colour.get(), m_colour->GetColor(), nullptr);
  const bool symbols = IsChecked(*this, kDataLabelSymbolColour);
  ChartGroup& group = m_work->GetChartGroup(1);
  for (int s : m_series) {
    if (Chart2DLabel* t = Template(s)) t->GetInterior().SetForegroundColor(colour);
    // With symbol colours in use the working chart's symbols take the colour as well, so that
    // label and symbol stay alike.
    if (symbols && s >= 1 && s <= group.GetNumChartStyles()) group.GetChartStyle(s).SetSymbolColor(colour);
  }
  Changed();
  return 1;
}

BOOL DataLabelsPage::OnApply() {
  if (!IsChanged() || m_chart == nullptr) return OvPropertyPage::OnApply();
  ChartUtilities::UpdateSeriesLabelFunctor update(m_templates);
  m_chart->GetChartLabels().ForEach(update);
  m_chart->GetChartLabels().SetUseSymbolColor(m_work->GetChartLabels().GetUseSymbolColor());
  return OvPropertyPage::OnApply();
}

BOOL DataLabelsPage::OnApplyToAll() {
  // Ends in the base class's OnApply rather than this page's own, which would write to the single
  // chart again. Without a grid that single chart is the whole target.
  if (!IsChanged()) return OvPropertyPage::OnApply();
  if (m_grid == nullptr) return OnApply();
  m_grid->ForEach(SetDataLabelsManip(m_templates));
  return OvPropertyPage::OnApply();
}

// Works on the page's own templates through a reference, so they must outlive this object. The
// hold stays in scope until all labels of the chart are updated.
void SetDataLabelsManip::operator()(PlotInfo* info) const {
  Chart* chart = ChartOf(info);
  // Data-point labels are a 2D plot's.
  if (chart == nullptr || chart->GetDimension() != 1) return;
  RepaintHold hold(chart);
  ChartUtilities::UpdateSeriesLabelFunctor update(m_templates);
  chart->GetChartLabels().ForEach(update);
}
