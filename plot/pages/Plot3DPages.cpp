/*
 * Implements three property pages for a 3D chart, covering label look, view with scales, and
 * backgrounds, together with the manipulators that carry their settings to other plots. Message
 * handlers write edits into working state: the view and background pages into the working chart,
 * the label page into a label of its own, with only its TrueType switch going to the working
 * chart. OnApply moves that state to the live chart. OnApplyToAll hands a manipulator to the
 * grid's ForEach, and the manipulator skips plots for which Chart3DOf gives null.
 */
#include "plot/pages/Plot3DPages.h"

#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "plot/chart/ChartEnums.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart.h"
#include "plot/chart/DummyChart3D.h"
#include "plot/grid/GridLayout.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/Plot3DPageTemplates.h"
#include "plot/window/PlotWindowHelpers.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"

using namespace PlotPages;
using namespace Plot3DPageIds;

namespace {

// The dimension value tested for is 2, not 3. Null means either no chart or a chart of another
// dimension, so the manipulators pass over both with one test.
Chart* Chart3DOf(PlotInfo* info) {
  Chart* chart = ChartOf(info);
  return chart && chart->GetDimension() == 2 ? chart : nullptr;
}

// The stroke font, size and interior colours of one label from another.
void CopyLabelLook(const Chart3DLabel& from, Chart3DLabel& to) {
  // The look lives in the 3D implementation, so nothing is copied when either label lacks one.
  // Name and attachment are not touched.
  Chart3DLabel::Chart3DLabelImp* source = from.Get3DImp();
  Chart3DLabel::Chart3DLabelImp* target = to.Get3DImp();
  if (source == nullptr || target == nullptr) return;
  target->SetFont3DType(source->GetFont3DType());
  target->SetFont3DSize(source->GetFont3DSize());
  target->GetInterior().SetBackgroundColor(source->GetInterior().GetBackgroundColor());
  target->GetInterior().SetForegroundColor(source->GetInterior().GetForegroundColor());
}

// Labels at data coordinates or grid points take the look; the others
// (pixel labels, titles of the program's own) keep theirs.
class UpdateChart3DLabelFunctor : public Chart3DLabelFunctor {
public:
  explicit UpdateChart3DLabelFunctor(const Chart3DLabel& source) : m_source(source) {}
  void operator()(Chart3DLabel& label) override {
    const int attach = label.GetAttachType();
    if (attach == 1 || attach == 2) CopyLabelLook(m_source, label);
  }

private:
  // Held by reference: the source label must live until the ForEach that uses this functor has
  // returned.
  const Chart3DLabel& m_source;
};

// The plot cube scales of the 2D view are a set of their own.
bool ShowsContour(Chart& chart) { return !chart.GetChart3DGroup().GetElevation().IsMeshed(); }

// Each flag picks the scale set on its own side, false for the 3D view and true for the contour
// view. The callers here pass the same flag twice, so values stay within their set.
void CopyScales(PlotCube& from, bool fromContour, PlotCube& to, bool toContour) {
  to.SetXScale(toContour, from.GetXScale(fromContour));
  to.SetYScale(toContour, from.GetYScale(fromContour));
  to.SetZScale(toContour, from.GetZScale(fromContour));
}

// Returns the whole view, so that a handler can change one member and give everything back to
// SetView without losing the other values.
View3D ViewOf(const Chart3DArea& area) {
  View3D view;
  area.GetView(&view);
  return view;
}

// An empty field counts as 0, so clearing a width of 2 to type 3 stores 0 and then 3 in the
// working chart. A false result tells the caller not to use the value.
bool ParseOrZero3D(const CString& text, int& value) {
  if (text.IsEmpty()) {
    value = 0;
    return true;
  }
  return ParseInt(text, value);
}

}  // namespace

// ---- Select3DLabelPage ----

void SetLabelsManip::Update(Chart& target, const Chart3DLabel& source, bool trueType) {
  target.SetUseTrueType(trueType);
  Chart3DLabels& labels = target.GetChart3DLabels();
  // The default label is handled apart from the ForEach below: a label built from it takes the
  // look and is handed back through SetDefaultLabel, whatever its attach type.
  Chart3DLabel def(labels.GetDefaultLabel());
  CopyLabelLook(source, def);
  labels.SetDefaultLabel(def);
  UpdateChart3DLabelFunctor update(source);
  labels.ForEach(update);
}

void SetLabelsManip::operator()(PlotInfo* info) const {
  Chart* chart = Chart3DOf(info);
  if (chart == nullptr) return;
  // Lives to the end of the function, so one hold spans the default label and all the labels that
  // Update visits.
  RepaintHold hold(chart);
  Update(*chart, m_source, m_trueType);
}

// CPN_SELENDOK is mapped without a control id, so both colour pickers arrive in OnColour, which
// tells them apart by the id in its second parameter.
BEGIN_MESSAGE_MAP(Select3DLabelPage, PlotSettingsPropertyPage)
  ON_CBN_SELCHANGE(kFont3D, &Select3DLabelPage::OnFont)
  ON_EN_CHANGE(kFont3DSize, &Select3DLabelPage::OnSize)
  ON_BN_CLICKED(kUseTrueType, &Select3DLabelPage::OnTrueType)
  ON_MESSAGE(CPN_SELENDOK, &Select3DLabelPage::OnColour)
END_MESSAGE_MAP()

Select3DLabelPage::Select3DLabelPage(Chart* liveChart, DummyChart* workingChart, GridLayout* grid)
    : PlotSettingsPropertyPage((OvRegisterPlot3DPageTemplates(), kLabel3DPage)), m_chart(liveChart),
      m_work(workingChart), m_grid(grid), m_label(std::make_unique<Chart3DLabel>(new DummyChart3DLabel)),
      m_text(std::make_unique<CColourPickerXP>()), m_background(std::make_unique<CColourPickerXP>()) {}

// Defined here because the header only forward-declares CColourPickerXP and Chart3DLabel, and
// unique_ptr needs the complete types to delete them.
Select3DLabelPage::~Select3DLabelPage() = default;

void Select3DLabelPage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kLabelTextColour, *m_text);
  DDX_Control(dx, kLabelBackColour, *m_background);
}

// The base call comes first: as usual in MFC it runs DoDataExchange, which attaches the pickers to
// their buttons before they are styled and coloured below.
BOOL Select3DLabelPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  m_text->SetStyle(1);
  m_background->SetStyle(1);
  FillBox(*this, kFont3D, &Font3DTypeEnum::GetString, Font3DTypeEnum::Count);
  const bool trueType = m_chart && m_chart->GetUseTrueType();
  EnableItem(*this, kFont3D, !trueType);
  // The page's own label starts with the look of the live chart's default label. From here on the
  // handlers change only this label, until Apply copies it back.
  if (m_chart && m_label->Get3DImp()) m_label->Get3DImp()->CopyFrom(m_chart->GetChart3DLabels().GetDefaultLabel());
  if (Chart3DLabel::Chart3DLabelImp* label = m_label->Get3DImp()) {
    SelectText(*this, kFont3D, Font3DTypeEnum::ToString(label->GetFont3DType()));
    SetItemText(*this, kFont3DSize, Format("%d", label->GetFont3DSize()));
    OvPlot::SetPickerColor(m_background.get(), label->GetInterior().GetBackgroundColor(), nullptr);
    OvPlot::SetPickerColor(m_text.get(), label->GetInterior().GetForegroundColor(), nullptr);
  }
  SetCheck(*this, kUseTrueType, trueType ? BST_CHECKED : BST_UNCHECKED);
  Unchanged();
  return TRUE;
}

void Select3DLabelPage::OnFont() {
  // The list shows names, so a type goes out through ToString and comes back through FromString;
  // its position in the list is not used.
  const int type = Font3DTypeEnum::FromString(ItemText(*this, kFont3D));
  if (m_label->Get3DImp()) m_label->Get3DImp()->SetFont3DType(type);
  Changed();
}

void Select3DLabelPage::OnSize() {
  int size = 0;
  Chart3DLabel::Chart3DLabelImp* label = m_label->Get3DImp();
  // An equal size returns without marking the page changed. That also covers the EN_CHANGE raised
  // when OnInitDialog writes the label's own size into the field. Text that does not parse keeps
  // the last size.
  if (label == nullptr || !ParseInt(ItemText(*this, kFont3DSize), size) || size == label->GetFont3DSize()) return;
  label->SetFont3DSize(size);
  Changed();
}

void Select3DLabelPage::OnTrueType() {
  const bool checked = IsChecked(*this, kUseTrueType);
  // TrueType is a property of the chart and not of the label, so it is kept in the working chart,
  // where OnApply and OnApplyToAll read it. The list of stroke fonts is disabled while it is on.
  if (m_work) m_work->SetUseTrueType(checked);
  EnableItem(*this, kFont3D, !checked);
  Changed();
}

// The second parameter carries the id of the picker that was used. The colour stored is the one
// SetPickerColor returns, not the raw result of GetColor.
LRESULT Select3DLabelPage::OnColour(WPARAM, LPARAM id) {
  if (Chart3DLabel::Chart3DLabelImp* label = m_label->Get3DImp()) {
    if (static_cast<unsigned>(id) == kLabelBackColour)
      label->GetInterior().SetBackgroundColor(OvPlot::SetPickerColor(m_background.get(), m_background->GetColor(), nullptr));
    else if (static_cast<unsigned>(id) == kLabelTextColour)
      label->GetInterior().SetForegroundColor(OvPlot::SetPickerColor(m_text.get(), m_text->GetColor(), nullptr));
  }
  Changed();
  return 1;
}

BOOL Select3DLabelPage::OnApply() {
  if (IsChanged() && m_chart && m_work) SetLabelsManip::Update(*m_chart, *m_label, m_work->GetUseTrueType());
  return OvPropertyPage::OnApply();
}

BOOL Select3DLabelPage::OnApplyToAll() {
  if (IsChanged()) {
    if (m_grid == nullptr) return OnApply();
    // The manipulator keeps only a reference to m_label, which outlives this call. There is no
    // separate copy to m_chart, which is reached only as one of the grid's plots.
    m_grid->ForEach(SetLabelsManip(*m_label, m_work && m_work->GetUseTrueType()));
  }
  return OvPropertyPage::OnApply();
}

// ---- View3DPage ----

void SetView3DManip::operator()(PlotInfo* info) const {
  Chart* chart = Chart3DOf(info);
  if (chart == nullptr || m_source == nullptr) return;
  RepaintHold hold(chart);
  Chart3DArea& target = chart->GetChart3DArea();
  target.SetView(ViewOf(*m_source));
  // The set of the target's own view, from the same set of the source:
  // the scales of a 3D view never land in a 2D view's set.
  const bool contour = ShowsContour(*chart);
  // With an X scale of 135 in the source's contour set and 100 in its 3D set, a contour target
  // gets 135 in its contour set and a meshed target gets 100 in its 3D set.
  CopyScales(m_source->GetPlotCube(), contour, target.GetPlotCube(), contour);
}

// ON_CONTROL_RANGE is used because it passes the control id, which lets one handler serve several
// fields. The ranges are this short because rotation and scale ids alternate from 12103 to 12108;
// a single range would send scale edits to OnViewField.
BEGIN_MESSAGE_MAP(View3DPage, PlotSettingsPropertyPage)
  ON_CONTROL_RANGE(EN_CHANGE, 12102, 12103, &View3DPage::OnViewField)
  ON_CONTROL_RANGE(EN_CHANGE, 12105, 12105, &View3DPage::OnViewField)
  ON_CONTROL_RANGE(EN_CHANGE, 12107, 12107, &View3DPage::OnViewField)
  ON_CONTROL_RANGE(EN_CHANGE, 12104, 12104, &View3DPage::OnScaleField)
  ON_CONTROL_RANGE(EN_CHANGE, 12106, 12106, &View3DPage::OnScaleField)
  ON_CONTROL_RANGE(EN_CHANGE, 12108, 12108, &View3DPage::OnScaleField)
  ON_BN_CLICKED(kRecommended, &View3DPage::OnRecommended)
  ON_BN_CLICKED(kAsPlotSettings, &View3DPage::OnAsPlotSettings)
END_MESSAGE_MAP()

View3DPage::View3DPage(Chart* liveChart, DummyChart* workingChart, Chart* config, GridLayout* grid)
    : PlotSettingsPropertyPage((OvRegisterPlot3DPageTemplates(), kView3DPage)), m_chart(liveChart),
      m_work(workingChart), m_config(config), m_grid(grid) {}

// Asks the live chart and not the working one, and falls back to the 3D set when there is none.
// The page's methods all choose their scale set through this call, so display, edit and Apply
// agree.
bool View3DPage::IsContourSet() const { return m_chart != nullptr && ShowsContour(*m_chart); }

void View3DPage::UpdateControls() {
  // Without a window there are no fields to fill, so a call before the page is created does
  // nothing.
  if (m_work == nullptr || m_hWnd == nullptr) return;
  // Writing the fields must not write their rounded texts back.
  m_refreshing = true;
  const View3D view = ViewOf(m_work->GetChart3DArea());
  // %g shows six significant digits: a perspective of 2.3456789 appears as 2.34568. Setting the
  // text raises EN_CHANGE, and without m_refreshing OnViewField would store 2.34568 in the working
  // view.
  SetItemText(*this, kPerspective, Format("%g", view.perspective));
  SetItemText(*this, kRotations[0], Format("%g", view.rotationX));
  SetItemText(*this, kRotations[1], Format("%g", view.rotationY));
  SetItemText(*this, kRotations[2], Format("%g", view.rotationZ));
  const PlotCube& cube = m_work->GetChart3DArea().GetPlotCubeOf();
  const bool contour = IsContourSet();
  SetItemText(*this, kScales[0], Format("%g", cube.GetXScale(contour)));
  SetItemText(*this, kScales[1], Format("%g", cube.GetYScale(contour)));
  SetItemText(*this, kScales[2], Format("%g", cube.GetZScale(contour)));
  m_refreshing = false;
}

BOOL View3DPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  UpdateControls();
  // The button copies from the stored settings, so it is enabled only when the dialog could supply
  // them.
  EnableItem(*this, kAsPlotSettings, m_config != nullptr);
  Unchanged();
  for (unsigned id : {12751u, 12752u}) AddAnchor(id, TOP_LEFT, TOP_RIGHT);
  return TRUE;
}

// Text that is not a number leaves the working view as it was but still marks the page changed, so
// that OnApply goes on to Validate instead of passing over the page as untouched.
void View3DPage::OnViewField(UINT id) {
  if (m_refreshing || m_work == nullptr) return;
  double value = 0;
  if (OvString::ToDouble(ItemText(*this, id), value)) {
    Chart3DArea& area = m_work->GetChart3DArea();
    View3D view = ViewOf(area);
    if (id == kPerspective) view.perspective = value;
    if (id == kRotations[0]) view.rotationX = value;
    if (id == kRotations[1]) view.rotationY = value;
    if (id == kRotations[2]) view.rotationZ = value;
    area.SetView(view);
  }
  Changed();
}

void View3DPage::OnScaleField(UINT id) {
  if (m_refreshing || m_work == nullptr) return;
  double value = 0;
  if (OvString::ToDouble(ItemText(*this, id), value)) {
    // Only the scale set in use is written; the other one keeps its values. Unreadable text is
    // treated as in OnViewField.
    PlotCube& cube = m_work->GetChart3DArea().GetPlotCube();
    const bool contour = IsContourSet();
    if (id == kScales[0]) cube.SetXScale(contour, value);
    if (id == kScales[1]) cube.SetYScale(contour, value);
    if (id == kScales[2]) cube.SetZScale(contour, value);
  }
  Changed();
}

void View3DPage::OnRecommended() {
  if (m_work == nullptr) return;
  Chart3DArea& area = m_work->GetChart3DArea();
  View3D view;
  view.perspective = 2.5;
  view.rotationX = 45;
  view.rotationY = 0;
  view.rotationZ = 45;
  area.SetView(view);
  // The view is shared by both kinds of display, but only the scale set in use gets the
  // recommended values.
  const bool contour = IsContourSet();
  // Seen from above the plot is wider than deep.
  area.GetPlotCube().SetXScale(contour, contour ? 135 : 100);
  area.GetPlotCube().SetYScale(contour, 100);
  area.GetPlotCube().SetZScale(contour, 100);
  // The field handlers return early while UpdateControls writes, so the page has to be marked
  // changed explicitly afterwards.
  UpdateControls();
  Changed();
}

void View3DPage::OnAsPlotSettings() {
  if (m_work == nullptr || m_config == nullptr) return;
  Chart3DArea& area = m_work->GetChart3DArea();
  const View3D stored = ViewOf(m_config->GetChart3DArea());
  // A value the settings do not hold (-99) leaves the current one.
  View3D view = ViewOf(area);
  // Each value is tested on its own: with a stored perspective of -99 and a stored X-Rotation of
  // 30, the perspective stays as it is and the X-Rotation becomes 30.
  if (stored.perspective != -99) view.perspective = stored.perspective;
  if (stored.rotationX != -99) view.rotationX = stored.rotationX;
  if (stored.rotationY != -99) view.rotationY = stored.rotationY;
  if (stored.rotationZ != -99) view.rotationZ = stored.rotationZ;
  area.SetView(view);
  const bool contour = IsContourSet();
  CopyScales(m_config->GetChart3DArea().GetPlotCube(), contour, area.GetPlotCube(), contour);
  UpdateControls();
  Changed();
}

bool View3DPage::Validate() {
  const CString caption = LanguageString::Get(12637);
  for (unsigned id : {kPerspective, kRotations[0], kRotations[1], kScales[1], kRotations[2], kScales[0], kScales[2]}) {
    auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(id)));
    if (edit == nullptr || !edit->IsWindowEnabled()) continue;
    if (!OvPlot::CheckValidFloatField(this, edit, caption)) return false;
  }
  return true;
}

BOOL View3DPage::OnApply() {
  if (IsChanged() && m_chart && m_work) {
    // Validation comes before the first copy, so a refusal leaves the live chart untouched and
    // returns without running the base class's OnApply.
    if (!Validate()) return FALSE;
    Chart3DArea& live = m_chart->GetChart3DArea();
    live.SetView(ViewOf(m_work->GetChart3DArea()));
    const bool contour = IsContourSet();
    CopyScales(m_work->GetChart3DArea().GetPlotCube(), contour, live.GetPlotCube(), contour);
  }
  return OvPropertyPage::OnApply();
}

BOOL View3DPage::OnApplyToAll() {
  if (IsChanged()) {
    // The grid test can come before Validate because OnApply validates for itself.
    if (m_grid == nullptr) return OnApply();
    if (!Validate()) return FALSE;
    m_grid->ForEach(SetView3DManip(&m_work->GetChart3DArea()));
  }
  return OvPropertyPage::OnApply();
}

// ---- Plot3DAreaPage ----

void SetPlot3DManip::Copy(Chart& work, Chart& target) {
  // The page edits the chart's interior and border and the cube's interior. The 3D area has an
  // interior and border of its own, which are copied from the working chart's area and not from
  // the edited chart values.
  Chart3DArea& from = work.GetChart3DArea();
  Chart3DArea& to = target.GetChart3DArea();
  to.GetPlotCube().GetInterior().SetBackgroundColor(from.GetPlotCube().GetInterior().GetBackgroundColor());
  target.GetInterior().SetBackgroundColor(work.GetInterior().GetBackgroundColor());
  to.GetInterior().SetBackgroundColor(from.GetInterior().GetBackgroundColor());
  target.GetBorder().SetBorderType(work.GetBorder().GetBorderType());
  to.GetBorder().SetBorderType(from.GetBorder().GetBorderType());
  target.GetBorder().SetBorderWidth(work.GetBorder().GetBorderWidth());
  to.GetBorder().SetBorderWidth(from.GetBorder().GetBorderWidth());
}

void SetPlot3DManip::operator()(PlotInfo* info) const {
  Chart* chart = Chart3DOf(info);
  if (chart == nullptr || m_work == nullptr) return;
  RepaintHold hold(chart);
  Copy(*m_work, *chart);
}

BEGIN_MESSAGE_MAP(Plot3DAreaPage, PlotSettingsPropertyPage)
  ON_CBN_SELCHANGE(kWindowBorder, &Plot3DAreaPage::OnBorder)
  ON_EN_CHANGE(kWindowWidth, &Plot3DAreaPage::OnWidth)
  ON_MESSAGE(CPN_SELENDOK, &Plot3DAreaPage::OnColour)
END_MESSAGE_MAP()

Plot3DAreaPage::Plot3DAreaPage(Chart* liveChart, DummyChart* workingChart, GridLayout* grid)
    : PlotSettingsPropertyPage((OvRegisterPlot3DPageTemplates(), kPlot3DAreaPage)), m_chart(liveChart),
      m_work(workingChart), m_grid(grid), m_window(std::make_unique<CColourPickerXP>()),
      m_cube(std::make_unique<CColourPickerXP>()) {}

Plot3DAreaPage::~Plot3DAreaPage() = default;

void Plot3DAreaPage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kWindowColour, *m_window);
  DDX_Control(dx, kCubeColour, *m_cube);
}

BOOL Plot3DAreaPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  m_window->SetStyle(1);
  m_cube->SetStyle(1);
  if (m_chart) {
    // The controls are filled from the live chart, while the handlers write to the working chart.
    OvPlot::SetPickerColor(m_cube.get(), m_chart->GetChart3DArea().GetPlotCubeOf().GetInterior().GetBackgroundColor(),
                           nullptr);
    OvPlot::SetPickerColor(m_window.get(), m_chart->GetInterior().GetBackgroundColor(), nullptr);
    FillBox(*this, kWindowBorder, &BorderTypeEnum::GetString, 10);
    SelectText(*this, kWindowBorder, BorderTypeEnum::ToString(m_chart->GetBorder().GetBorderType()));
    SetItemText(*this, kWindowWidth, Format("%d", m_chart->GetBorder().GetBorderWidth()));
  }
  // Must come last: writing the width text raises EN_CHANGE, so OnWidth has already run and marked
  // the page changed.
  Unchanged();
  for (unsigned id : {12734u, 12750u}) AddAnchor(id, TOP_LEFT, TOP_RIGHT);
  return TRUE;
}

void Plot3DAreaPage::OnBorder() {
  if (m_work) m_work->GetBorder().SetBorderType(BorderTypeEnum::FromString(ItemText(*this, kWindowBorder)));
  Changed();
}

void Plot3DAreaPage::OnWidth() {
  int width = 0;
  if (m_work && ParseOrZero3D(ItemText(*this, kWindowWidth), width)) m_work->GetBorder().SetBorderWidth(width);
  Changed();
}

LRESULT Plot3DAreaPage::OnColour(WPARAM, LPARAM id) {
  if (m_work) {
    // The window colour belongs to the chart's interior and the cube colour to the plot cube's
    // interior. An id that matches neither stores nothing.
    if (static_cast<unsigned>(id) == kWindowColour)
      m_work->GetInterior().SetBackgroundColor(OvPlot::SetPickerColor(m_window.get(), m_window->GetColor(), nullptr));
    else if (static_cast<unsigned>(id) == kCubeColour)
      m_work->GetChart3DArea().GetPlotCube().GetInterior().SetBackgroundColor(
          OvPlot::SetPickerColor(m_cube.get(), m_cube->GetColor(), nullptr));
  }
  Changed();
  return 1;
}

BOOL Plot3DAreaPage::OnApply() {
  if (IsChanged() && m_chart && m_work) SetPlot3DManip::Copy(*m_work, *m_chart);
  return OvPropertyPage::OnApply();
}

BOOL Plot3DAreaPage::OnApplyToAll() {
  if (IsChanged()) {
    if (m_grid == nullptr) return OnApply();
    m_grid->ForEach(SetPlot3DManip(m_work));
  }
  return OvPropertyPage::OnApply();
}
