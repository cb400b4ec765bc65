/*
 * Edits a chart's colours, borders, location and margins on a working copy and carries the result
 * to the live chart or to the plots of a grid. The control handlers write into m_work at once and
 * call Changed; OnApply then copies the page's own settings to the live chart, while OnApplyToAll
 * passes a manip to the grid, or falls back to OnApply without one. Setting an edit's text from
 * code runs the same handlers as typing, so each fill of the controls has to end with Unchanged.
 * The constructors register the templates while working out the base class argument, so they are
 * entered before the base is built.
 */
#include "plot/pages/PlotAreaPages.h"

#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "plot/chart/ChartEnums.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart.h"
#include "plot/grid/GridLayout.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/window/PlotWindowHelpers.h"

using namespace PlotPages;
using namespace PlotAreaPageIds;

namespace {

// A whole base-10 integer; an empty text counts as 0.
bool ParseOrZero(const CString& text, int& value) {
  // An edit passes through the empty state while its number is being replaced, so this is not
  // treated as an error. The callers decide whether 0 is in range.
  if (text.IsEmpty()) {
    value = 0;
    return true;
  }
  return ParseInt(text, value);
}

void FillBorders(CWnd& page, unsigned id, int selected) {
  auto* box = dynamic_cast<CComboBox*>(page.GetDlgItem(static_cast<int>(id)));
  if (box == nullptr) return;
  box->ResetContent();
  // The list is filled in index order, but the selection goes by text, so a border type's value
  // need not equal its position. With a type that has no text, or whose text is not in the list,
  // SetCurSel gets -1 and nothing is selected.
  for (int i = 0; i < 10; ++i) box->AddString(BorderTypeEnum::GetString(i));
  const char* text = BorderTypeEnum::ToString(selected);
  box->SetCurSel(text ? box->FindStringExact(-1, text) : -1);
}

// Null when the plot has no chart or its GetDimension is not 1. The manips rely on this to pass
// over such plots when they run across a grid.
Chart* Chart2DOf(PlotInfo* info) {
  Chart* chart = ChartOf(info);
  return chart && chart->GetDimension() == 1 ? chart : nullptr;
}

// The flags come in the order left, top, width, height, the same as kLocationFields, so one index
// serves field, box and flag.
PlotPlacement LocationOf(const Chart& chart) {
  PlotPlacement p;
  chart.GetLayout(&p.rect, &p.defaults[0], &p.defaults[1], &p.defaults[2], &p.defaults[3]);
  return p;
}

void SetLocation(Chart& chart, const PlotPlacement& p) {
  chart.SetLayout(p.rect, p.defaults[0], p.defaults[1], p.defaults[2], p.defaults[3]);
}

// Here rect holds four distances, not the corners of a rectangle: left 40 with right 10 is a valid
// pair. Do not take its width or height. The flags run left, right, top, bottom.
PlotPlacement MarginsOf(Chart& chart) {
  PlotPlacement p;
  chart.GetChart2DArea().GetMargins(&p.rect, &p.defaults[0], &p.defaults[1], &p.defaults[2], &p.defaults[3]);
  return p;
}

void SetMargins(Chart& chart, const PlotPlacement& p) {
  chart.GetChart2DArea().SetMargins(p.rect, p.defaults[0], p.defaults[1], p.defaults[2], p.defaults[3]);
}

// Margin i (left, right, top, bottom) of the rectangle.
LONG& Margin(RECT& r, int i) {
  switch (i) {
    case 0: return r.left;
    case 1: return r.right;
    case 2: return r.top;
    default: return r.bottom;
  }
}

}  // namespace

// ---- PlotAreaPage ----

void SetPlotAreaManip::Copy(Chart& work, Chart& target) {
  // Copies just what this page edits, so that changes pending on other pages stay in the working
  // copy. The chart's own interior and border are the window settings; those of GetChartArea are
  // the chart settings.
  Chart2DArea& workArea = work.GetChart2DArea();
  Chart2DArea& area = target.GetChart2DArea();
  area.GetPlotAreaInterior().SetBackgroundColor(workArea.GetPlotAreaInterior().GetBackgroundColor());
  target.GetInterior().SetBackgroundColor(work.GetInterior().GetBackgroundColor());
  target.GetChartArea().GetInterior().SetBackgroundColor(work.GetChartArea().GetInterior().GetBackgroundColor());
  target.GetBorder().SetBorderType(work.GetBorder().GetBorderType());
  target.GetChartArea().GetBorder().SetBorderType(work.GetChartArea().GetBorder().GetBorderType());
  target.GetBorder().SetBorderWidth(work.GetBorder().GetBorderWidth());
  target.GetChartArea().GetBorder().SetBorderWidth(work.GetChartArea().GetBorder().GetBorderWidth());
  area.SetBoxed(workArea.IsBoxed());
}

void SetPlotAreaManip::operator()(PlotInfo* info) const {
  Chart* target = Chart2DOf(info);
  if (target == nullptr || m_work == nullptr) return;
  // Lives to the end of the function, so it spans all the setters in Copy.
  RepaintHold hold(target);
  Copy(*m_work, *target);
}

BEGIN_MESSAGE_MAP(PlotAreaPage, PlotSettingsPropertyPage)
  ON_CBN_SELCHANGE(kWindowBorder, &PlotAreaPage::OnWindowBorder)
  ON_CBN_SELCHANGE(kChartBorder, &PlotAreaPage::OnChartBorder)
  ON_EN_CHANGE(kWindowWidth, &PlotAreaPage::OnWindowWidth)
  ON_EN_CHANGE(kChartWidth, &PlotAreaPage::OnChartWidth)
  ON_BN_CLICKED(kBoxed, &PlotAreaPage::OnBoxed)
  ON_MESSAGE(CPN_SELENDOK, &PlotAreaPage::OnColour)
END_MESSAGE_MAP()

PlotAreaPage::PlotAreaPage(Chart* liveChart, DummyChart* workingChart, GridLayout* grid)
    : PlotSettingsPropertyPage((OvRegisterPlotAreaPageTemplates(), kPlotAreaPage)), m_chart(liveChart),
      m_work(workingChart), m_grid(grid), m_window(std::make_unique<CColourPickerXP>()),
      m_plotArea(std::make_unique<CColourPickerXP>()), m_chartArea(std::make_unique<CColourPickerXP>()) {}

PlotAreaPage::~PlotAreaPage() = default;

void PlotAreaPage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  // Attaches the pickers to the owner drawn buttons. OnInitDialog sets their style and colour, so
  // its base class call, which runs this exchange, has to come first.
  DDX_Control(dx, kWindowColour, *m_window);
  DDX_Control(dx, kPlotAreaColour, *m_plotArea);
  DDX_Control(dx, kChartColour, *m_chartArea);
}

BOOL PlotAreaPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  for (auto* picker : {m_window.get(), m_plotArea.get(), m_chartArea.get()}) picker->SetStyle(1);
  // The controls are filled from the live chart, though the handlers write to m_work. The two must
  // therefore agree when the page opens, and the live chart must not be null here.
  Chart& chart = *m_chart;
  OvPlot::SetPickerColor(m_plotArea.get(), chart.GetChart2DArea().GetPlotAreaInterior().GetBackgroundColor(), nullptr);
  OvPlot::SetPickerColor(m_window.get(), chart.GetInterior().GetBackgroundColor(), nullptr);
  OvPlot::SetPickerColor(m_chartArea.get(), chart.GetChartArea().GetInterior().GetBackgroundColor(), nullptr);
  EnableItem(*this, kChartColour, chart.GetDimension() != 2);
  FillBorders(*this, kWindowBorder, chart.GetBorder().GetBorderType());
  FillBorders(*this, kChartBorder, chart.GetChartArea().GetBorder().GetBorderType());
  SetItemText(*this, kWindowWidth, Format("%d", chart.GetBorder().GetBorderWidth()));
  SetItemText(*this, kChartWidth, Format("%d", chart.GetChartArea().GetBorder().GetBorderWidth()));
  SetCheck(*this, kBoxed, chart.GetChart2DArea().IsBoxed() ? BST_CHECKED : BST_UNCHECKED);
  // Filling in the two widths has run OnWindowWidth and OnChartWidth, which mark the page as
  // changed. This has to come after them, or a page just opened would count as edited.
  Unchanged();
  // Anchored at both upper corners, the heading rules stretch as the page gets wider.
  for (unsigned id : {12734u, 12735u, 12736u}) AddAnchor(id, TOP_LEFT, TOP_RIGHT);
  return TRUE;
}

void PlotAreaPage::OnWindowBorder() {
  m_work->GetBorder().SetBorderType(BorderTypeEnum::FromString(ItemText(*this, kWindowBorder)));
  Changed();
}

void PlotAreaPage::OnChartBorder() {
  m_work->GetChartArea().GetBorder().SetBorderType(BorderTypeEnum::FromString(ItemText(*this, kChartBorder)));
  Changed();
}

void PlotAreaPage::OnWindowWidth() {
  int width = 0;
  // Text that is not an integer leaves the last good width in the working copy; an emptied field
  // sets it to 0.
  if (ParseOrZero(ItemText(*this, kWindowWidth), width)) m_work->GetBorder().SetBorderWidth(width);
  Changed();
}

void PlotAreaPage::OnChartWidth() {
  int width = 0;
  if (ParseOrZero(ItemText(*this, kChartWidth), width)) m_work->GetChartArea().GetBorder().SetBorderWidth(width);
  Changed();
}

void PlotAreaPage::OnBoxed() {
  // The box has already switched itself when the click arrives, so its state is the new value.
  m_work->GetChart2DArea().SetBoxed(IsChecked(*this, kBoxed));
  Changed();
}

// One handler serves the three pickers, told apart by the control id in the second parameter. What
// gets stored is the colour that SetPickerColor returns, not the one read from the picker.
LRESULT PlotAreaPage::OnColour(WPARAM, LPARAM id) {
  switch (static_cast<unsigned>(id)) {
    case kWindowColour:
      m_work->GetInterior().SetBackgroundColor(OvPlot::SetPickerColor(m_window.get(), m_window->GetColor(), nullptr));
      break;
    case kChartColour:
      m_work->GetChartArea().GetInterior().SetBackgroundColor(
          OvPlot::SetPickerColor(m_chartArea.get(), m_chartArea->GetColor(), nullptr));
      break;
    case kPlotAreaColour:
      m_work->GetChart2DArea().GetPlotAreaInterior().SetBackgroundColor(
          OvPlot::SetPickerColor(m_plotArea.get(), m_plotArea->GetColor(), nullptr));
      break;
    default: break;
  }
  Changed();
  return 1;
}

BOOL PlotAreaPage::OnApply() {
  if (IsChanged() && m_chart) SetPlotAreaManip::Copy(*m_work, *m_chart);
  return OvPropertyPage::OnApply();
}

BOOL PlotAreaPage::OnApplyToAll() {
  if (IsChanged()) {
    // Without a grid there is just the live chart to apply to. OnApply also makes the base class
    // call, hence the direct return.
    if (m_grid == nullptr) return OnApply();
    m_grid->ForEach(SetPlotAreaManip(m_work));
  }
  return OvPropertyPage::OnApply();
}

// ---- LocationPage ----

void SetLocationManip::operator()(PlotInfo* info) const {
  Chart* target = Chart2DOf(info);
  if (target == nullptr) return;
  RepaintHold hold(target);
  SetLocation(*target, m_location);
}

void SetMarginManip::operator()(PlotInfo* info) const {
  Chart* target = Chart2DOf(info);
  if (target == nullptr) return;
  RepaintHold hold(target);
  SetMargins(*target, m_margins);
}

// The numbers are those of kLocationFields, 12679 to 12682, and kLocationBoxes, 12683 to 12686. A
// change to those arrays must be repeated here, or the handlers stay silent.
BEGIN_MESSAGE_MAP(LocationPage, PlotSettingsPropertyPage)
  ON_EN_CHANGE(12679, &LocationPage::OnLeft)
  ON_EN_CHANGE(12680, &LocationPage::OnTop)
  ON_EN_CHANGE(12681, &LocationPage::OnWidth)
  ON_EN_CHANGE(12682, &LocationPage::OnHeight)
  ON_BN_CLICKED(12683, &LocationPage::OnLeftBox)
  ON_BN_CLICKED(12684, &LocationPage::OnTopBox)
  ON_BN_CLICKED(12685, &LocationPage::OnWidthBox)
  ON_BN_CLICKED(12686, &LocationPage::OnHeightBox)
END_MESSAGE_MAP()

LocationPage::LocationPage(Chart* liveChart, DummyChart* workingChart, GridLayout* grid)
    : PlotSettingsPropertyPage((OvRegisterPlotAreaPageTemplates(), kLocationPage)), m_chart(liveChart),
      m_work(workingChart), m_grid(grid) {}

PlotPlacement LocationPage::Read() const { return LocationOf(*m_work); }
void LocationPage::Write(const PlotPlacement& location) { SetLocation(*m_work, location); }

// Sets a text without OnField acting on the notification. The flag works because an edit sends its
// change message before the call that sets the text returns.
void LocationPage::WriteQuietly(unsigned id, const char* text) {
  m_handleEdits = false;
  SetItemText(*this, id, text);
  m_handleEdits = true;
}

BOOL LocationPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  Refresh();
  AddAnchor(12743, TOP_LEFT, TOP_RIGHT);
  return TRUE;
}

void LocationPage::Refresh() {
  // There are no controls to fill until the window exists.
  if (m_hWnd == nullptr) return;
  const PlotPlacement p = Read();
  // The chart stores edges while the fields show sizes: left 20 and right 220 appear as left 20
  // and width 200.
  const int values[4] = {p.rect.left, p.rect.top, p.rect.right - p.rect.left, p.rect.bottom - p.rect.top};
  for (int i = 0; i < 4; ++i) SetItemText(*this, kLocationFields[i], Format("%d", values[i]));
  // Has to follow the texts, because the handlers they set off untick the boxes.
  for (int i = 0; i < 4; ++i) SetCheck(*this, kLocationBoxes[i], p.defaults[i] ? BST_CHECKED : BST_UNCHECKED);
  // The field handlers above moved the working location; it is what was read.
  Write(p);
  Unchanged();
}

// Takes an index in the order left, top, width, height. Input that cannot be used returns early
// and leaves the working location as it was. An emptied field counts as 0, which left and top
// accept but width and height refuse.
void LocationPage::OnField(int field) {
  if (!m_handleEdits) return;
  PlotPlacement p = Read();
  int value = 0;
  if (!ParseOrZero(ItemText(*this, kLocationFields[field]), value)) return;
  RECT& r = p.rect;
  switch (field) {
    case 0:
      // The right edge stays, so left has to remain short of it: with edges 10 and 210, typing 50
      // leaves a width of 160, and 210 is refused.
      if (value < 0 || value >= r.right) return;
      r.left = value;
      break;
    case 1:
      // Checked against the old bottom, even when a fixed height is about to move it. With top 10
      // and bottom 110, typing 30 gives bottom 130 when the height is fixed at 100; with a default
      // height the bottom stays at 110 and the height becomes 80.
      if (value < 0 || value >= r.bottom) return;
      // A fixed height moves with its top.
      if (!p.defaults[3]) r.bottom += value - r.top;
      r.top = value;
      break;
    case 2:
      if (value <= 0) return;
      r.right = r.left + value;
      break;
    default:
      if (value <= 0) return;
      r.bottom = r.top + value;
      break;
  }
  p.defaults[field] = false;
  Write(p);
  if (field == 0) {
    // Written quietly, since OnField would otherwise take the new width for typed input and clear
    // its default flag. The same goes for the height below.
    WriteQuietly(kLocationFields[2], Format("%d", static_cast<int>(r.right - r.left)));
    SetCheck(*this, kLocationBoxes[2], p.defaults[2] ? BST_CHECKED : BST_UNCHECKED);
  } else if (field == 1) {
    WriteQuietly(kLocationFields[3], Format("%d", static_cast<int>(r.bottom - r.top)));
    SetCheck(*this, kLocationBoxes[3], p.defaults[3] ? BST_CHECKED : BST_UNCHECKED);
  }
  SetCheck(*this, kLocationBoxes[field], BST_UNCHECKED);
  Changed();
}

void LocationPage::OnBox(int field) {
  PlotPlacement p = Read();
  p.defaults[field] = IsChecked(*this, kLocationBoxes[field]);
  // A default shows as an empty field. Without the quiet write, the empty text of left or top
  // would be taken as 0 and untick the box just ticked. The rectangle keeps its old number.
  if (p.defaults[field]) WriteQuietly(kLocationFields[field], "");
  Write(p);
  Changed();
}

BOOL LocationPage::OnApply() {
  if (!IsChanged() || m_chart == nullptr) return OvPropertyPage::OnApply();
  const PlotPlacement p = Read();
  SetLocation(*m_chart, p);
  const BOOL result = OvPropertyPage::OnApply();
  // Sets the working location again after the base class has run, so that Refresh shows exactly
  // what was applied, whatever happened to the copy in between.
  Write(p);
  Refresh();
  return result;
}

BOOL LocationPage::OnApplyToAll() {
  if (!IsChanged()) return OvPropertyPage::OnApply();
  if (m_grid == nullptr) return OnApply();
  const PlotPlacement p = Read();
  // The manip is built from the location read above, so later edits on the page do not touch it.
  m_grid->ForEach(SetLocationManip(p));
  const BOOL result = OvPropertyPage::OnApply();
  Write(p);
  Refresh();
  return result;
}

// ---- PlotAreaMarginPage ----

BEGIN_MESSAGE_MAP(PlotAreaMarginPage, PlotSettingsPropertyPage)
  ON_EN_CHANGE(12687, &PlotAreaMarginPage::OnLeft)
  ON_EN_CHANGE(12689, &PlotAreaMarginPage::OnRight)
  ON_EN_CHANGE(12691, &PlotAreaMarginPage::OnTop)
  ON_EN_CHANGE(12693, &PlotAreaMarginPage::OnBottom)
  ON_BN_CLICKED(12688, &PlotAreaMarginPage::OnLeftBox)
  ON_BN_CLICKED(12690, &PlotAreaMarginPage::OnRightBox)
  ON_BN_CLICKED(12692, &PlotAreaMarginPage::OnTopBox)
  ON_BN_CLICKED(12694, &PlotAreaMarginPage::OnBottomBox)
END_MESSAGE_MAP()

PlotAreaMarginPage::PlotAreaMarginPage(Chart* liveChart, DummyChart* workingChart, GridLayout* grid)
    : PlotSettingsPropertyPage((OvRegisterPlotAreaPageTemplates(), kMarginPage)), m_chart(liveChart),
      m_work(workingChart), m_grid(grid) {}

BOOL PlotAreaMarginPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  Refresh();
  // Its rule, as the location page's beside it.
  AddAnchor(12743, TOP_LEFT, TOP_RIGHT);
  return TRUE;
}

void PlotAreaMarginPage::Refresh() {
  if (m_hWnd == nullptr) return;
  // Read before the texts are set: each text runs OnField, which clears that margin's default flag
  // in the working copy. The boxes are then set from p, and SetMargins puts the flags back.
  PlotPlacement p = MarginsOf(*m_work);
  for (int i = 0; i < 4; ++i) SetItemText(*this, kMarginFields[i], Format("%d", static_cast<int>(Margin(p.rect, i))));
  for (int i = 0; i < 4; ++i) SetCheck(*this, kMarginBoxes[i], p.defaults[i] ? BST_CHECKED : BST_UNCHECKED);
  SetMargins(*m_work, p);
  Unchanged();
}

void PlotAreaMarginPage::OnField(int margin) {
  PlotPlacement p = MarginsOf(*m_work);
  int value = 0;
  // A usable number makes the margin fixed: "25" for index 1 sets right to 25 and clears its
  // default flag. The other three need no update, as margins do not depend on each other.
  if (ParseOrZero(ItemText(*this, kMarginFields[margin]), value) && value >= 0) {
    Margin(p.rect, margin) = value;
    p.defaults[margin] = false;
  }
  SetMargins(*m_work, p);
  SetCheck(*this, kMarginBoxes[margin], BST_UNCHECKED);
  Changed();
}

void PlotAreaMarginPage::OnBox(int margin) {
  PlotPlacement p = MarginsOf(*m_work);
  // Changes the flag alone; unlike on the location page, the number stays in the field and in the
  // working copy.
  p.defaults[margin] = IsChecked(*this, kMarginBoxes[margin]);
  SetMargins(*m_work, p);
  Changed();
}

// Takes the margins the live chart reports after an apply into the working copy and shows them, so
// the page follows the chart rather than what was typed. Without a live chart the working values
// stay.
void PlotAreaMarginPage::ReadBackLive() {
  if (m_chart) SetMargins(*m_work, MarginsOf(*m_chart));
  Refresh();
}

BOOL PlotAreaMarginPage::OnApply() {
  if (!IsChanged() || m_chart == nullptr) return OvPropertyPage::OnApply();
  SetMargins(*m_chart, MarginsOf(*m_work));
  const BOOL result = OvPropertyPage::OnApply();
  ReadBackLive();
  return result;
}

BOOL PlotAreaMarginPage::OnApplyToAll() {
  if (!IsChanged()) return OvPropertyPage::OnApply();
  if (m_grid == nullptr) return OnApply();
  // The margins are read once, before the grid is walked, so each plot that takes them gets the
  // same values.
  m_grid->ForEach(SetMarginManip(MarginsOf(*m_work)));
  const BOOL result = OvPropertyPage::OnApply();
  ReadBackLive();
  return result;
}
