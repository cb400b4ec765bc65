/*
 * Lets the user edit the header and footer of a single plot (HeaderPage) and of the whole plot
 * grid (GridLayoutTitlePage); title number 1 is the footer, any other the header. HeaderPage
 * writes each edit at once into a working chart, so one apply can copy both titles to the live
 * chart or spread their looks over the grid. GridLayoutTitlePage has no working copy: its edits
 * stay in the controls until OnApply reads them into the title shown. In both, SetTitle fills the
 * controls and keeps the changed mark as it was.
 */
#include "plot/pages/TitlePages.h"

#include "guicomponents/ColourPickerXP.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/BasicControls.h"
#include "platform/window/ControlBars.h"
#include "platform/window/CRichEditCtrl.h"
#include "platform/window/SystemServices.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart.h"
#include "plot/grid/GridLayout.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotPageTemplates.h"
#include "plot/window/PlotWindowHelpers.h"

using namespace PlotPages;

namespace {

// The three alignment ids must stay consecutive with kLeft lowest and kCentre highest, because the
// message maps catch them with ON_COMMAND_RANGE(kLeft, kCentre).
enum : unsigned {
  kText = 12146,
  kVisible = 12086,
  kForeground = 12032,
  kBackground = 12010,
  kBorderStyle = 12045,
  kBorderWidth = 12140,
  kLeft = 12646,
  kRight = 12647,
  kCentre = 12648,
};
// Marks a title colour that is not set. The field then shows the system's window or window text
// colour, while the title itself keeps this value.
constexpr COLORREF kNone = 0xFFFFFFFFu;

// 0 left, 1 right, anything else centre, as the whole text's paragraph alignment.
void SetAlignment(CRichEditCtrl& text, int adjust) {
  if (text.m_hWnd == nullptr) return;
  long start = 0, end = 0;
  text.GetSel(start, end);
  // Paragraph formatting acts on the selection, so the whole text is selected for the call and the
  // user's own selection is put back afterwards.
  text.SetSel(0, -1);
  PARAFORMAT format;
  format.dwMask = PFM_ALIGNMENT;
  format.wAlignment = adjust == 0 ? PFA_LEFT : adjust == 1 ? PFA_RIGHT : PFA_CENTER;
  text.SetParaFormat(format);
  text.SetSel(start, end);
}

// The reverse of SetAlignment for the paragraphs at the selection: 1 right, 2 centre, and 0 for
// left or anything else.
int GetAlignment(const CRichEditCtrl& text) {
  PARAFORMAT format;
  format.dwMask = PFM_ALIGNMENT;
  text.GetParaFormat(format);
  return format.wAlignment == PFA_RIGHT ? 1 : format.wAlignment == PFA_CENTER ? 2 : 0;
}

void SetFieldBackground(CRichEditCtrl& text, COLORREF colour) {
  if (text.m_hWnd) text.SetBackgroundColor(FALSE, colour == kNone ? GetSysColor(COLOR_WINDOW) : colour);
}

void SetFieldTextColour(CRichEditCtrl& text, COLORREF colour) {
  if (text.m_hWnd == nullptr) return;
  CHARFORMAT format;
  format.dwMask = CFM_COLOR;
  // CFE_AUTOCOLOR makes the control use the system text colour and ignore crTextColor, so the
  // colour set below matters only when a real one was chosen.
  format.dwEffects = colour == kNone ? CFE_AUTOCOLOR : 0;
  format.crTextColor = colour == kNone ? GetSysColor(COLOR_WINDOWTEXT) : colour;
  text.SetDefaultCharFormat(format);
}

// AdjustOf and CommandOf are inverses over 0, 1 and 2. The titles store these numbers, the bar
// knows only command ids.
int AdjustOf(UINT command) { return command == kLeft ? 0 : command == kRight ? 1 : 2; }
UINT CommandOf(int adjust) { return adjust == 0 ? kLeft : adjust == 1 ? kRight : kCentre; }

// The alignment bar: its buttons in the order of the tool bar resource,
// its pictures the bitmap of the same number (the program's).
constexpr UINT kAlignBar = 12199;
// Buttons run left, centre, right, but the stored numbers run left 0, right 1, centre 2. A stored
// number is therefore no button index: 2 goes through CommandOf to kCentre, which is the button at
// index 1.
constexpr UINT kAlignCommands[] = {kLeft, kCentre, kRight};
const WORD kAlignBarLayout[] = {1, 16, 15, 3, kLeft, kCentre, kRight};
const OvResource kAlignBarResources[] = {{RT_TOOLBAR, kAlignBar, nullptr, kAlignBarLayout, sizeof kAlignBarLayout}};
const OvResourceRegistrar kAlignBarRegistrar(nullptr, kAlignBarResources, 1);

void CreateAlignmentBar(CToolBar& bar, CWnd& page) {
  bar.CreateEx(&page, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
               WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, CRect(0, 0, 0, 0), kAlignBar);
  // Without the program's pictures (a library alone) the buttons are blank.
  if (!bar.LoadToolBar(kAlignBar)) bar.SetButtons(kAlignCommands, 3);
  // Set after the buttons exist, whichever way they were made, so that the three exclude one
  // another.
  for (int i = 0; i < bar.GetCount(); ++i) bar.SetButtonStyle(i, TBBS_CHECKGROUP);
}

// Below the field, its left edge 66 pixels left of the field's right edge.
void PlaceAlignmentBar(CToolBar& bar, CWnd& text) {
  // WM_SIZE can arrive while the page is still being created, before the bar or the field has a
  // window.
  if (bar.GetSafeHwnd() == nullptr || text.GetSafeHwnd() == nullptr) return;
  const CRect field = text.GetRectInParent();
  const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
  // A field whose right edge is 300 and bottom edge 200 puts the bar at 234, 206.
  bar.MoveWindow(field.right - 66, field.bottom + 6, size.cx, size.cy);
}

// Presses the one button that belongs to adjust; releasing the other two is left to the check
// group style.
void CheckAlignment(CToolBar& bar, int adjust) {
  if (bar.GetSafeHwnd() == nullptr) return;
  const int index = bar.CommandToIndex(CommandOf(adjust));
  if (index >= 0) bar.SetButtonStyle(index, TBBS_CHECKGROUP | TBBS_CHECKED);
}

}  // namespace

namespace PlotTitles {

// Copies colours, border, alignment and visibility, and the text only on request. The manipulators
// pass false so that a plot's wording survives when a look is spread over the grid.
void CopyTitle(const Title& source, Title& target, bool withText) {
  target.GetInterior().SetBackgroundColor(source.GetInterior().GetBackgroundColor());
  target.GetInterior().SetForegroundColor(source.GetInterior().GetForegroundColor());
  target.GetBorder().SetBorderType(source.GetBorder().GetBorderType());
  target.GetBorder().SetBorderWidth(source.GetBorder().GetBorderWidth());
  if (withText) target.SetText(source.GetText());
  target.SetTextAdjust(source.GetTextAdjust());
  target.SetVisible(const_cast<Title&>(source).IsVisible());
}

}  // namespace PlotTitles

void CopyHeaderManip::operator()(PlotInfo* info) const {
  Chart* chart = ChartOf(info);
  if (chart == nullptr) return;
  // The hold lasts to the end of the function and so spans all the setters CopyTitle calls.
  RepaintHold hold(chart);
  PlotTitles::CopyTitle(m_title, chart->GetHeader(), false);
}

void CopyFooterManip::operator()(PlotInfo* info) const {
  Chart* chart = ChartOf(info);
  if (chart == nullptr) return;
  RepaintHold hold(chart);
  PlotTitles::CopyTitle(m_title, chart->GetFooter(), false);
}

// ---- HeaderPage ----

BEGIN_MESSAGE_MAP(HeaderPage, PlotSettingsPropertyPage)
  ON_COMMAND_RANGE(kLeft, kCentre, &HeaderPage::OnAlign)
  ON_CBN_SELCHANGE(kBorderStyle, &HeaderPage::OnBorderStyle)
  ON_EN_CHANGE(kBorderWidth, &HeaderPage::OnWidth)
  ON_BN_CLICKED(kVisible, &HeaderPage::OnVisible)
  ON_EN_CHANGE(kText, &HeaderPage::OnText)
  ON_MESSAGE(CPN_SELENDOK, &HeaderPage::OnColour)
  ON_WM_SIZE()
END_MESSAGE_MAP()

HeaderPage::HeaderPage(Chart* chart, DummyChart* work, int title, GridLayout* grid)
    : PlotSettingsPropertyPage(PlotPageIds::kHeaderPage), m_chart(chart), m_work(work), m_title(title), m_grid(grid),
      m_border(std::make_unique<CComboBox>()), m_text(std::make_unique<CRichEditCtrl>()),
      m_background(std::make_unique<CColourPickerXP>()), m_foreground(std::make_unique<CColourPickerXP>()),
      m_alignBar(std::make_unique<CToolBar>()) {}

HeaderPage::~HeaderPage() = default;

void HeaderPage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kBorderStyle, *m_border);
  DDX_Control(dx, kText, *m_text);
  DDX_Control(dx, kBackground, *m_background);
  DDX_Control(dx, kForeground, *m_foreground);
}

// The title being edited, inside the working chart. The edit handlers write through this, so they
// follow m_title as soon as SetTitle changes it.
Title& HeaderPage::Working() const { return m_title == 1 ? m_work->GetFooter() : m_work->GetHeader(); }

BOOL HeaderPage::OnInitDialog() {
  // The base call comes first: it runs DoDataExchange, which ties the member controls to their
  // windows, and the calls below need those windows.
  PlotSettingsPropertyPage::OnInitDialog();
  m_background->SetStyle(1);
  m_foreground->SetStyle(1);
  CreateAlignmentBar(*m_alignBar, *this);
  CheckAlignment(*m_alignBar, 0);
  PlaceAlignmentBar(*m_alignBar, *m_text);
  m_border->ResetContent();
  for (int i = 0; i < 10; ++i) m_border->AddString(BorderTypeEnum::GetString(i));
  // Must follow the filling of the border list, since SetTitle picks the current border by looking
  // its name up there.
  SetTitle(m_title);
  Unchanged();
  // The text field takes up the growth of the page and the controls below it stick to the bottom.
  // The alignment bar has no anchor; OnSize moves it.
  AddAnchor(12749, TOP_LEFT, TOP_RIGHT);
  AddAnchor(kText, TOP_LEFT, BOTTOM_RIGHT);
  for (unsigned id : {12086u, 12715u, 12716u, 12717u, 12719u, 12721u, 12032u, 12010u, 12045u})
    AddAnchor(id, BOTTOM_LEFT);
  for (unsigned id : {12714u, 12718u}) AddAnchor(id, BOTTOM_LEFT, BOTTOM_RIGHT);
  for (unsigned id : {12720u, 12140u}) AddAnchor(id, BOTTOM_RIGHT);
  return TRUE;
}

void HeaderPage::OnSize(UINT type, int cx, int cy) {
  PlotSettingsPropertyPage::OnSize(type, cx, cy);
  // The base class has moved the anchored field by now, so the bar is placed against its new
  // edges.
  if (m_text) PlaceAlignmentBar(*m_alignBar, *m_text);
}

void HeaderPage::SetTitle(int title) {
  // Stored even without a window: OnInitDialog later calls SetTitle with this number. It is also
  // set before the controls are filled, because change messages raised by the filling write
  // through Working() and must reach the new title.
  m_title = title;
  if (m_hWnd == nullptr) return;
  // Filling the controls can mark the page as changed. The state is noted here and restored at the
  // end, so switching titles neither invents an edit nor forgets one already made.
  const bool wasChanged = IsChanged();
  Title& t = Working();
  const COLORREF background = t.GetInterior().GetBackgroundColor();
  const COLORREF foreground = t.GetInterior().GetForegroundColor();
  OvPlot::SetPickerColor(m_background.get(), background, nullptr);
  OvPlot::SetPickerColor(m_foreground.get(), foreground, nullptr);
  const char* border = BorderTypeEnum::ToString(t.GetBorder().GetBorderType());
  // A border type without a name clears the selection.
  m_border->SetCurSel(border ? m_border->FindStringExact(-1, border) : -1);
  m_text->SetWindowText(t.GetText());
  SetFieldBackground(*m_text, background);
  SetFieldTextColour(*m_text, foreground);
  // Alignment is applied after the new text is in place, as it formats the paragraphs then
  // present.
  SetAlignment(*m_text, t.GetTextAdjust());
  CheckAlignment(*m_alignBar, t.GetTextAdjust());
  SetCheck(*this, kVisible, t.IsVisible() ? BST_CHECKED : BST_UNCHECKED);
  SetItemText(*this, kBorderWidth, Format("%d", t.GetBorder().GetBorderWidth()));
  if (!wasChanged) Unchanged();
}

void HeaderPage::OnAlign(UINT id) {
  SetAlignment(*m_text, AdjustOf(id));
  CheckAlignment(*m_alignBar, AdjustOf(id));
  Working().SetTextAdjust(AdjustOf(id));
  Changed();
}

void HeaderPage::OnBorderStyle() {
  Working().GetBorder().SetBorderType(BorderTypeEnum::FromString(ItemText(*this, kBorderStyle)));
  Changed();
}

void HeaderPage::OnWidth() {
  const CString text = ItemText(*this, kBorderWidth);
  // An emptied field is usually the step before typing a new number, so the last width stays and
  // the page is not marked.
  if (text.IsEmpty()) return;
  int width = 0;
  if (ParseInt(text, width)) Working().GetBorder().SetBorderWidth(width);
  Changed();
}

void HeaderPage::OnVisible() {
  Changed();
  Working().SetVisible(IsChecked(*this, kVisible));
}

void HeaderPage::OnText() {
  Working().SetText(m_text->GetText());
  Changed();
}

LRESULT HeaderPage::OnColour(WPARAM, LPARAM id) {
  if (static_cast<unsigned>(id) == kBackground) {
    // The colour SetPickerColor returns, not the picker's raw one, goes to both the preview field
    // and the working title, so the two agree.
    const COLORREF colour = OvPlot::SetPickerColor(m_background.get(), m_background->GetColor(), nullptr);
    SetFieldBackground(*m_text, colour);
    Working().GetInterior().SetBackgroundColor(colour);
  } else if (static_cast<unsigned>(id) == kForeground) {
    const COLORREF colour = OvPlot::SetPickerColor(m_foreground.get(), m_foreground->GetColor(), nullptr);
    Working().GetInterior().SetForegroundColor(colour);
    SetFieldTextColour(*m_text, colour);
  } else {
    // Zero reports a message from some other control as not handled, and the page stays unmarked.
    return 0;
  }
  Changed();
  return 1;
}

BOOL HeaderPage::OnApply() {
  if (IsChanged() && m_chart) {
    // Both titles are copied, whichever is shown, since the user may have edited one and then
    // switched to the other. The working chart holds the edits of both.
    PlotTitles::CopyTitle(m_work->GetHeader(), m_chart->GetHeader(), true);
    PlotTitles::CopyTitle(m_work->GetFooter(), m_chart->GetFooter(), true);
  }
  return OvPropertyPage::OnApply();
}

BOOL HeaderPage::OnApplyToAll() {
  if (IsChanged()) {
    // Without a grid there is only the one plot, so this becomes a plain apply.
    if (m_grid == nullptr) return OnApply();
    m_grid->ForEach(CopyHeaderManip(m_work->GetHeader()));
    m_grid->ForEach(CopyFooterManip(m_work->GetFooter()));
    // Only the edited plot takes the texts; every plot keeps its own.
    if (m_chart) {
      // The manipulators left out the texts, so they are set here. This branch gives the edited
      // plot its colours, border and alignment only through the grid's ForEach.
      m_chart->GetHeader().SetText(m_work->GetHeader().GetText());
      m_chart->GetFooter().SetText(m_work->GetFooter().GetText());
    }
  }
  return OvPropertyPage::OnApply();
}

// ---- GridLayoutTitlePage ----

BEGIN_MESSAGE_MAP(GridLayoutTitlePage, PlotSettingsPropertyPage)
  ON_COMMAND_RANGE(kLeft, kCentre, &GridLayoutTitlePage::OnAlign)
  ON_BN_CLICKED(kVisible, &GridLayoutTitlePage::OnEdited)
  ON_EN_CHANGE(kText, &GridLayoutTitlePage::OnEdited)
  ON_MESSAGE(CPN_SELENDOK, &GridLayoutTitlePage::OnColour)
  ON_WM_SIZE()
END_MESSAGE_MAP()

GridLayoutTitlePage::GridLayoutTitlePage(GridLayout* grid, int title)
    : PlotSettingsPropertyPage(PlotPageIds::kGridTitlePage), m_grid(grid), m_title(title),
      m_text(std::make_unique<CRichEditCtrl>()), m_background(std::make_unique<CColourPickerXP>()),
      m_foreground(std::make_unique<CColourPickerXP>()), m_alignBar(std::make_unique<CToolBar>()) {}

GridLayoutTitlePage::~GridLayoutTitlePage() = default;

void GridLayoutTitlePage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kText, *m_text);
  DDX_Control(dx, kBackground, *m_background);
  DDX_Control(dx, kForeground, *m_foreground);
}

BOOL GridLayoutTitlePage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  m_background->SetStyle(1);
  m_foreground->SetStyle(1);
  CreateAlignmentBar(*m_alignBar, *this);
  PlaceAlignmentBar(*m_alignBar, *m_text);
  SetAlignment(*m_text, 0);
  CheckAlignment(*m_alignBar, 0);
  // Clears the mark that setting up the controls may have left.
  Unchanged();
  AddAnchor(kText, TOP_LEFT, BOTTOM_RIGHT);
  for (unsigned id : {12086u, 12715u, 12716u, 12717u, 12032u, 12010u}) AddAnchor(id, BOTTOM_LEFT);
  AddAnchor(12714, BOTTOM_LEFT, BOTTOM_RIGHT);
  return TRUE;
}

void GridLayoutTitlePage::OnSize(UINT type, int cx, int cy) {
  PlotSettingsPropertyPage::OnSize(type, cx, cy);
  if (m_text) PlaceAlignmentBar(*m_alignBar, *m_text);
}

void GridLayoutTitlePage::SetTitle(int title) {
  m_title = title;
  if (m_hWnd == nullptr || m_grid == nullptr) return;
  const bool wasChanged = IsChanged();
  // The grid has separate getters for header and footer, so the choice is made once and used for
  // each value below.
  const bool footer = m_title == 1;
  const COLORREF background = footer ? m_grid->GetFooterBackgroundColor() : m_grid->GetHeaderBackgroundColor();
  const COLORREF foreground = footer ? m_grid->GetFooterTextColor() : m_grid->GetHeaderTextColor();
  OvPlot::SetPickerColor(m_background.get(), background, nullptr);
  OvPlot::SetPickerColor(m_foreground.get(), foreground, nullptr);
  m_text->SetWindowText(footer ? m_grid->GetFooter() : m_grid->GetHeader());
  SetFieldBackground(*m_text, background);
  SetFieldTextColour(*m_text, foreground);
  const int adjust = footer ? m_grid->GetFooterAdjustment() : m_grid->GetHeaderAdjustment();
  SetAlignment(*m_text, adjust);
  CheckAlignment(*m_alignBar, adjust == 0 || adjust == 1 ? adjust : 2);
  SetCheck(*this, kVisible,
           (footer ? m_grid->IsFooterVisible() : m_grid->IsHeaderVisible()) ? BST_CHECKED : BST_UNCHECKED);
  if (!wasChanged) Unchanged();
}

void GridLayoutTitlePage::OnAlign(UINT id) {
  SetAlignment(*m_text, AdjustOf(id));
  CheckAlignment(*m_alignBar, AdjustOf(id));
  // Nothing is stored in the grid yet; OnApply reads the alignment back from the text field
  // itself.
  Changed();
}

// Recolours only the picker and the preview field. OnApply later takes the colours from the
// pickers, so these must hold the current choice.
LRESULT GridLayoutTitlePage::OnColour(WPARAM, LPARAM id) {
  if (static_cast<unsigned>(id) == kBackground)
    SetFieldBackground(*m_text, OvPlot::SetPickerColor(m_background.get(), m_background->GetColor(), nullptr));
  else if (static_cast<unsigned>(id) == kForeground)
    SetFieldTextColour(*m_text, OvPlot::SetPickerColor(m_foreground.get(), m_foreground->GetColor(), nullptr));
  else
    return 0;
  Changed();
  return 1;
}

BOOL GridLayoutTitlePage::OnApply() {
  // The values come from the controls, so without a window for the text field there is nothing to
  // read.
  if (IsChanged() && m_grid && m_text->m_hWnd) {
    const int adjust = GetAlignment(*m_text);
    const CString text = m_text->GetText();
    const bool visible = IsChecked(*this, kVisible);
    // The text colour as the picker has it (automatic stays automatic);
    // the background's automatic entry means none.
    const COLORREF foreground = m_foreground->GetColor();
    // If the picker stands at its automatic entry, the grid receives kNone; a picked colour passes
    // unchanged.
    const COLORREF background = m_background->GetColor() == kColourAutomatic ? kNone : m_background->GetColor();
    // Only the title now shown is written; the grid's other title keeps its values.
    if (m_title == 1) {
      m_grid->SetFooter(text);
      m_grid->SetFooterVisible(visible);
      m_grid->SetFooterAdjustment(adjust);
      m_grid->SetFooterTextColor(foreground);
      m_grid->SetFooterBackgroundColor(background);
    } else {
      m_grid->SetHeader(text);
      m_grid->SetHeaderVisible(visible);
      m_grid->SetHeaderAdjustment(adjust);
      m_grid->SetHeaderTextColor(foreground);
      m_grid->SetHeaderBackgroundColor(background);
    }
  }
  return OvPropertyPage::OnApply();
}
