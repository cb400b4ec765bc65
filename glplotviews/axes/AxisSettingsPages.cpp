/*
 * Lays out and runs the property pages for a plot's axes: one page with settings common to the
 * whole axis object, and one page per dimension, which has an extended 2D variant. SetAxis and
 * SetScale bind a page to the objects it edits, whether or not its window exists yet; OnInitDialog
 * then fills the controls. Each handler reads its control, drops or refuses unusable input,
 * compares with the bound object, writes the value and calls Changed(). Filling an edit field from
 * code raises the same notification as typing, so these comparisons, and m_fieldsReady on the
 * scale pages, keep a refresh from passing as a user's edit. The scale pages also follow their
 * scale through its ScaleChanged signal.
 */
#include "glplotviews/axes/AxisSettingsPages.h"

#include <cmath>

#include <boost/signals2/shared_connection_block.hpp>

#include "glplot/axes/Axis.h"
#include "glplot/axes/AxisScale.h"
#include "glplot/axes/GLAxis2D.h"
#include "glplot/axes/PlotTitles.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/styles/StyleEnums.h"
#include "glplotviews/GLGuiUtilities.h"
#include "glplotviews/settings/NumberFields.h"
#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/StaticStyles.h"

namespace {

// Shared by the controls that take input. WS_TABSTOP makes them reachable with the Tab key, which
// the plain labels and dividing lines do without.
constexpr DWORD kAxisPageField = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Called at load and again from the page's constructor, so the Find test turns the later call into
// a no-op.
void RegisterAxisGeneralTemplate() {
  if (ui::DialogTemplates::Find(IDD_AXIS_GENERAL_PAGE)) return;
  using ui::WidgetKind;
  ui::DialogTemplate t;
  t.id = IDD_AXIS_GENERAL_PAGE;
  t.caption = "Axis General";
  t.rect = CRect(0, 0, 230, 200);
  t.style = WS_CHILD;
  // Rectangles are left, top, right, bottom: the line width field runs from x 164 to 200. Labels
  // share IDC_STATIC because no code looks them up, while the etched lines have ids of their own
  // so that OnInitDialog can anchor them. The tick direction combo is 60 high because a combo
  // box's height includes its dropped-down list.
  t.controls = {
      {WidgetKind::Static, IDC_STATIC, "General", CRect(6, 6, 40, 14)},
      {WidgetKind::Static, 15032, "", CRect(42, 10, 224, 11), kEtchedRule},
      {WidgetKind::Static, IDC_STATIC, "Color:", CRect(12, 20, 40, 28)},
      {WidgetKind::Button, IDC_AXIS_LINE_COLOR, "", CRect(44, 18, 110, 32), kAxisPageField},
      {WidgetKind::Static, IDC_STATIC, "Line width:", CRect(118, 20, 160, 28)},
      {WidgetKind::Edit, IDC_AXIS_LINE_WIDTH, "", CRect(164, 18, 200, 30), kAxisPageField},
      {WidgetKind::Button, IDC_AXIS_AUTOSCALE, "Autoscale", CRect(12, 38, 80, 48), kAxisPageField | BS_AUTOCHECKBOX},
      {WidgetKind::Static, IDC_STATIC, "Autoscale adjustment(%):", CRect(82, 38, 176, 46)},
      {WidgetKind::Edit, IDC_AXIS_AUTO_ADJUST, "", CRect(178, 36, 214, 48), kAxisPageField},
      {WidgetKind::Static, IDC_STATIC, "Annotation", CRect(6, 56, 50, 64)},
      {WidgetKind::Static, 15062, "", CRect(52, 60, 224, 61), kEtchedRule},
      {WidgetKind::Static, IDC_STATIC, "Color:", CRect(12, 70, 40, 78)},
      {WidgetKind::Button, IDC_AXIS_ANNOTATION_COLOR, "", CRect(44, 68, 110, 82), kAxisPageField},
      {WidgetKind::Static, IDC_STATIC, "Distance:", CRect(118, 70, 160, 78)},
      {WidgetKind::Edit, IDC_AXIS_DISTANCE, "", CRect(164, 68, 200, 80), kAxisPageField},
      {WidgetKind::Static, IDC_STATIC, "Ticks", CRect(6, 88, 30, 96)},
      {WidgetKind::Static, 15064, "", CRect(32, 92, 224, 93), kEtchedRule},
      {WidgetKind::Static, IDC_STATIC, "Tick direction:", CRect(12, 102, 60, 110)},
      {WidgetKind::ComboBox, IDC_AXIS_TICK_DIRECTION, "", CRect(64, 100, 120, 160), kAxisPageField | CBS_DROPDOWNLIST},
      {WidgetKind::Static, IDC_STATIC, "Tick size:", CRect(12, 118, 60, 126)},
      {WidgetKind::Edit, IDC_AXIS_TICK_SIZE, "", CRect(64, 116, 100, 128), kAxisPageField},
      {WidgetKind::Static, IDC_STATIC, "Minor tick size:", CRect(110, 118, 160, 126)},
      {WidgetKind::Edit, IDC_AXIS_MINOR_TICK_SIZE, "", CRect(164, 116, 200, 128), kAxisPageField},
      {WidgetKind::Button, IDC_AXIS_SHOW_TICKS, "Show ticks", CRect(12, 134, 80, 144), kAxisPageField | BS_AUTOCHECKBOX},
      {WidgetKind::Button, IDC_AXIS_SHOW_MINOR_TICKS, "Show minor ticks", CRect(90, 134, 170, 144),
       kAxisPageField | BS_AUTOCHECKBOX},
      {WidgetKind::Static, IDC_STATIC, "Axis arrows", CRect(6, 152, 50, 160)},
      {WidgetKind::Static, 15073, "", CRect(52, 156, 224, 157), kEtchedRule},
      {WidgetKind::Button, IDC_AXIS_SHOW_ARROWS, "Show axis arrows", CRect(12, 166, 90, 176),
       kAxisPageField | BS_AUTOCHECKBOX},
      {WidgetKind::Static, IDC_STATIC, "Color:", CRect(100, 166, 126, 174)},
      {WidgetKind::Button, IDC_AXIS_ARROWS_COLOR, "", CRect(130, 164, 196, 178), kAxisPageField},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterAxisGeneralTemplate);

// Builds the layout for both scale pages. The id decides whether the annotation block of the 2D
// page is added, so a control placed in the common list appears on both.
void RegisterAxisScaleTemplate(UINT id) {
  if (ui::DialogTemplates::Find(id)) return;
  using ui::WidgetKind;
  ui::DialogTemplate t;
  t.id = id;
  t.caption = "Axis";
  // The 2D page is 40 higher, 170 against 130, to make room for the annotation block that starts
  // at y 130.
  t.rect = CRect(0, 0, 230, id == IDD_AXIS2D_SCALE_PAGE ? 170 : 130);
  t.style = WS_CHILD;
  // IDC_AXIS_AUTOSCALE also names a box on the general page. The two don't clash, since controls
  // are looked up within their own page window.
  t.controls = {
      {WidgetKind::Button, IDC_AXIS_VISIBLE, "Show axis", CRect(6, 6, 80, 16), kAxisPageField | BS_AUTOCHECKBOX},
      {WidgetKind::Static, IDC_STATIC, "Scale", CRect(6, 22, 30, 30)},
      {WidgetKind::Static, 15031, "", CRect(32, 26, 224, 27), kEtchedRule},
      {WidgetKind::Static, IDC_STATIC, "Minimum:", CRect(12, 36, 50, 44)},
      {WidgetKind::Edit, IDC_AXIS_MIN, "", CRect(54, 34, 110, 46), kAxisPageField},
      {WidgetKind::Static, IDC_STATIC, "Maximum:", CRect(118, 36, 156, 44)},
      {WidgetKind::Edit, IDC_AXIS_MAX, "", CRect(160, 34, 216, 46), kAxisPageField},
      {WidgetKind::Button, IDC_AXIS_AUTOSCALE, "Auto adjust scales for suitable limits and step size",
       CRect(12, 52, 216, 62), kAxisPageField | BS_AUTOCHECKBOX},
      {WidgetKind::Static, IDC_STATIC, "Step size:", CRect(12, 70, 50, 78)},
      {WidgetKind::Edit, IDC_AXIS_STEP, "", CRect(54, 68, 110, 80), kAxisPageField},
      {WidgetKind::Static, IDC_STATIC, "Title", CRect(6, 88, 30, 96)},
      {WidgetKind::Static, 15032, "", CRect(32, 92, 224, 93), kEtchedRule},
      {WidgetKind::Button, IDC_AXIS_SHOW_TITLE, "Show title", CRect(12, 100, 80, 110), kAxisPageField | BS_AUTOCHECKBOX},
      {WidgetKind::Static, IDC_STATIC, "Title:", CRect(12, 114, 40, 122)},
      {WidgetKind::Edit, IDC_AXIS_TITLE, "", CRect(44, 112, 216, 124), kAxisPageField},
  };
  if (id == IDD_AXIS2D_SCALE_PAGE) {
    t.controls.push_back({WidgetKind::Static, IDC_STATIC, "Annotation", CRect(6, 130, 50, 138)});
    t.controls.push_back({WidgetKind::Static, 15035, "", CRect(52, 134, 224, 135), kEtchedRule});
    t.controls.push_back({WidgetKind::Static, IDC_STATIC, "Rotation:", CRect(12, 146, 44, 154)});
    t.controls.push_back(
        {WidgetKind::ComboBox, IDC_AXIS_ROTATION, "", CRect(48, 144, 110, 190), kAxisPageField | CBS_DROPDOWNLIST});
    t.controls.push_back({WidgetKind::Static, IDC_STATIC, "Position:", CRect(118, 146, 150, 154)});
    t.controls.push_back(
        {WidgetKind::ComboBox, IDC_AXIS_TITLE_POSITION, "", CRect(154, 144, 216, 190), kAxisPageField | CBS_DROPDOWNLIST});
  }
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD([] {
  RegisterAxisScaleTemplate(IDD_AXIS_SCALE_PAGE);
  RegisterAxisScaleTemplate(IDD_AXIS2D_SCALE_PAGE);
});

// A colour of the axis (0x00RRGGBB, -1 none) into a picker.
void ShowAxisColour(CColourPickerXP* picker, unsigned colour) {
  // A picker is null until OnInitDialog has attached it to a window.
  if (picker) glguiutilities::SetColor(picker, colour, nullptr);
}

// Gives null both when the control is missing and when it is not a button, as dynamic_cast passes
// null through. Callers test the result before using it.
CButton* AxisPageButton(CWnd* page, UINT id) { return dynamic_cast<CButton*>(page->GetDlgItem(id)); }

}  // namespace

// ---- general page -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(AxisGeneralPage, OvSettingsPropertyPage)
  ON_EN_CHANGE(IDC_AXIS_LINE_WIDTH, &AxisGeneralPage::OnLineWidth)
  ON_EN_CHANGE(IDC_AXIS_AUTO_ADJUST, &AxisGeneralPage::OnAutoAdjust)
  ON_EN_CHANGE(IDC_AXIS_DISTANCE, &AxisGeneralPage::OnDistance)
  ON_EN_CHANGE(IDC_AXIS_TICK_SIZE, &AxisGeneralPage::OnTickSize)
  ON_EN_CHANGE(IDC_AXIS_MINOR_TICK_SIZE, &AxisGeneralPage::OnMinorTickSize)
  ON_BN_CLICKED(IDC_AXIS_AUTOSCALE, &AxisGeneralPage::OnAutoScale)
  ON_BN_CLICKED(IDC_AXIS_SHOW_TICKS, &AxisGeneralPage::OnShowTicks)
  ON_BN_CLICKED(IDC_AXIS_SHOW_MINOR_TICKS, &AxisGeneralPage::OnShowMinorTicks)
  ON_BN_CLICKED(IDC_AXIS_SHOW_ARROWS, &AxisGeneralPage::OnShowArrows)
  ON_CBN_SELCHANGE(IDC_AXIS_TICK_DIRECTION, &AxisGeneralPage::OnTickDirection)
  ON_MESSAGE(CPN_SELENDOK, &AxisGeneralPage::OnColourChosen)
END_MESSAGE_MAP()

AxisGeneralPage::AxisGeneralPage() : OvSettingsPropertyPage(IDD_AXIS_GENERAL_PAGE, 0, nullptr, 0xFFFFFFFFu) {
  // The base constructor is handed just the id, so registering the template here, after it has
  // run, is early enough for the window made later.
  RegisterAxisGeneralTemplate();
}

AxisGeneralPage::~AxisGeneralPage() = default;

// One page object serves every caller. It is built on the first call and lives until the program
// ends, so callers must not delete it, and must call SetAxis to point it at their own axis before
// showing it.
AxisGeneralPage* GetAxisGeneralPage() {
  static AxisGeneralPage page;
  return &page;
}

// Edits go into working, not live. Before the window exists this stores the pointers and
// OnInitDialog does the filling; with a window already open the controls are refilled at once,
// which matters because the page object is shared between axes.
void AxisGeneralPage::SetAxis(OvPlot::Axis* live, OvPlot::Axis* working, OvPlot::OvSettingsHandler* handler) {
  SetSettingsHandler(handler);
  m_live = live;
  m_working = working;
  if (GetSafeHwnd()) UpdateControls();
}

// Returns null for an id that is none of the three colour buttons, which OnColourChosen relies on
// to turn away other messages.
CColourPickerXP* AxisGeneralPage::Picker(UINT id) const {
  return id == IDC_AXIS_LINE_COLOR         ? m_lineColor.get()
         : id == IDC_AXIS_ANNOTATION_COLOR ? m_annotationColor.get()
         : id == IDC_AXIS_ARROWS_COLOR     ? m_arrowsColor.get()
                                           : nullptr;
}

BOOL AxisGeneralPage::OnInitDialog() {
  OvSettingsPropertyPage::OnInitDialog();
  // The pickers of an earlier page window went with that window.
  glguiutilities::AttachPicker(m_lineColor, this, IDC_AXIS_LINE_COLOR);
  glguiutilities::AttachPicker(m_annotationColor, this, IDC_AXIS_ANNOTATION_COLOR);
  glguiutilities::AttachPicker(m_arrowsColor, this, IDC_AXIS_ARROWS_COLOR);
  // The dividing lines widen with the page.
  for (UINT id : {15032u, 15062u, 15064u, 15073u}) AddAnchor(id, TOP_LEFT, TOP_RIGHT);
  // The entries come from DirectionTypeEnum, whose text conversions are also used to select an
  // entry and to read it back. Selection therefore goes by text and does not depend on an entry's
  // position in the list.
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_AXIS_TICK_DIRECTION))) {
    list->ResetContent();
    for (int i = 0; i < 4; ++i) list->AddString(OvPlot::DirectionTypeEnum::GetDirectionTypeString(i));
  }
  // Must follow the pickers and the list: the colours need attached pickers, and SelectString
  // finds nothing in an empty list.
  UpdateControls();
  return TRUE;
}

// Refills the whole page from the working axis and leaves it marked as unchanged. Does nothing
// without an axis or a window.
void AxisGeneralPage::UpdateControls() {
  if (!m_working || !GetSafeHwnd()) return;
  using glguiutilities::FormatNumber;
  SetDlgItemText(IDC_AXIS_LINE_WIDTH, FormatNumber(m_working->GetLineWidth()).c_str());
  SetDlgItemText(IDC_AXIS_TICK_SIZE, FormatNumber(m_working->GetTickSize()).c_str());
  SetDlgItemText(IDC_AXIS_DISTANCE, FormatNumber(m_working->GetAnnotationDistance()).c_str());
  SetDlgItemText(IDC_AXIS_MINOR_TICK_SIZE, FormatNumber(m_working->GetMinorTickSize()).c_str());
  // The axis stores a factor and the field shows its distance from 1: a factor of 1.25 appears as
  // 0.25. OnAutoAdjust adds the 1 back, so the two must be altered together.
  SetDlgItemText(IDC_AXIS_AUTO_ADJUST, FormatNumber(m_working->GetScaleAutoAdjust() - 1.0f).c_str());
  if (CButton* b = AxisPageButton(this, IDC_AXIS_SHOW_TICKS)) b->SetCheck(m_working->IsTicksVisible() ? BST_CHECKED : BST_UNCHECKED);
  // Minor ticks can be chosen only while the main ticks are on. The box below still shows the
  // stored minor setting when it is disabled.
  if (CWnd* minor = GetDlgItem(IDC_AXIS_SHOW_MINOR_TICKS)) minor->EnableWindow(m_working->IsTicksVisible());
  if (CButton* b = AxisPageButton(this, IDC_AXIS_SHOW_MINOR_TICKS))
    b->SetCheck(m_working->IsMinorTicksVisible() ? BST_CHECKED : BST_UNCHECKED);
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_AXIS_TICK_DIRECTION)))
    list->SelectString(-1, OvPlot::DirectionTypeEnum::FromDirectionType(m_working->GetTickRotation()));
  if (CButton* b = AxisPageButton(this, IDC_AXIS_AUTOSCALE)) b->SetCheck(m_working->IsAutoScale() ? BST_CHECKED : BST_UNCHECKED);
  ShowAxisColour(m_lineColor.get(), m_working->GetColor());
  ShowAxisColour(m_annotationColor.get(), m_working->GetAnnotationColor());
  if (CButton* b = AxisPageButton(this, IDC_AXIS_SHOW_ARROWS))
    b->SetCheck(m_working->IsAxisArrowsVisible() ? BST_CHECKED : BST_UNCHECKED);
  ShowAxisColour(m_arrowsColor.get(), m_working->GetAxisArrowsColor());
  // Has to be last: the SetDlgItemText calls above run the edit handlers, and one of those may
  // have called Changed().
  Unchanged();
}

// Returns false without a working axis or when the text does not parse. The handlers then leave
// quietly, so a half-typed number brings up no message and the axis keeps its last value. A true
// result also tells them that m_working is not null.
bool AxisGeneralPage::ReadField(UINT id, double& value) {
  if (!m_working) return false;
  CString text;
  GetDlgItemText(id, text);
  return glguiutilities::ParseNumber(std::string(text), value);
}

// Runs on every change of the text, not when the field is left, so typing 12 sets a width of 1 and
// then 12. The other number fields of this page work in the same way.
void AxisGeneralPage::OnLineWidth() {
  double v = 0;
  if (!ReadField(IDC_AXIS_LINE_WIDTH, v)) return;
  if (v < 1) return glguiutilities::RefuseNumber("Line width must be 1 or more");
  // Compared as float because that is how the value is handed to the axis: 1.1 as a double differs
  // from 1.1 as a float, and the page would count as changed without an edit.
  if (float(v) == m_working->GetLineWidth()) return;
  m_working->SetLineWidth(float(v));
  Changed();
}

// Accepts entries above -1 and up to 10, which keeps the stored factor above 0 and at most 11. An
// entry of 0.25 is stored as 1.25; -1 itself is refused, since it would make the factor 0.
void AxisGeneralPage::OnAutoAdjust() {
  double v = 0;
  if (!ReadField(IDC_AXIS_AUTO_ADJUST, v)) return;
  if (v <= -1 || v > 10)
    return glguiutilities::RefuseNumber("Scale adjustment is outside the recommended range: -1.0 to 10.0");
  if (float(v + 1) == m_working->GetScaleAutoAdjust()) return;
  m_working->SetScaleAutoAdjust(float(v + 1));
  Changed();
}

// Zero is refused along with negative numbers, so the working axis does not receive a distance of
// 0 from this page.
void AxisGeneralPage::OnDistance() {
  double v = 0;
  if (!ReadField(IDC_AXIS_DISTANCE, v)) return;
  if (v <= 0) return glguiutilities::RefuseNumber("Annotation distance must be larger than 0");
  if (float(v) == m_working->GetAnnotationDistance()) return;
  m_working->SetAnnotationDistance(float(v));
  Changed();
}

void AxisGeneralPage::OnTickSize() {
  double v = 0;
  if (!ReadField(IDC_AXIS_TICK_SIZE, v)) return;
  if (v <= 0) return glguiutilities::RefuseNumber("Tick size must be larger than 0");
  if (float(v) == m_working->GetTickSize()) return;
  m_working->SetTickSize(float(v));
  Changed();
}

// Independent of the main tick size: neither handler compares the two, so minor ticks may be set
// larger than the main ones.
void AxisGeneralPage::OnMinorTickSize() {
  double v = 0;
  if (!ReadField(IDC_AXIS_MINOR_TICK_SIZE, v)) return;
  if (v <= 0) return glguiutilities::RefuseNumber("Tick size must be larger than 0");
  if (float(v) == m_working->GetMinorTickSize()) return;
  m_working->SetMinorTickSize(float(v));
  Changed();
}

// A click on the box flips it, so there is no comparison with the stored value here. SetCheck from
// code sends no click notification, which lets UpdateControls set the box without coming through
// this handler.
void AxisGeneralPage::OnAutoScale() {
  CButton* b = AxisPageButton(this, IDC_AXIS_AUTOSCALE);
  if (!m_working || !b) return;
  m_working->SetAutoScale(b->GetCheck() == BST_CHECKED);
  Changed();
}

void AxisGeneralPage::OnShowTicks() {
  CButton* b = AxisPageButton(this, IDC_AXIS_SHOW_TICKS);
  if (!m_working || !b) return;
  const bool on = b->GetCheck() == BST_CHECKED;
  if (on != m_working->IsTicksVisible()) {
    m_working->SetTicksVisible(on);
    Changed();
  }
  // Outside the comparison above, so the minor box follows the tick box even if the axis already
  // had this value. The stored minor setting is not touched and returns when ticks are switched on
  // again.
  if (CWnd* minor = GetDlgItem(IDC_AXIS_SHOW_MINOR_TICKS)) minor->EnableWindow(on);
}

void AxisGeneralPage::OnShowMinorTicks() {
  CButton* b = AxisPageButton(this, IDC_AXIS_SHOW_MINOR_TICKS);
  if (!m_working || !b) return;
  const bool on = b->GetCheck() == BST_CHECKED;
  if (on == m_working->IsMinorTicksVisible()) return;
  m_working->SetMinorTicksVisible(on);
  Changed();
}

void AxisGeneralPage::OnShowArrows() {
  CButton* b = AxisPageButton(this, IDC_AXIS_SHOW_ARROWS);
  if (!m_working || !b) return;
  const bool on = b->GetCheck() == BST_CHECKED;
  if (on == m_working->IsAxisArrowsVisible()) return;
  m_working->ShowAxisArrows(on);
  Changed();
}

void AxisGeneralPage::OnTickDirection() {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_AXIS_TICK_DIRECTION));
  // GetCurSel is negative when nothing is selected, and there is then no text to fetch.
  if (!m_working || !list || list->GetCurSel() < 0) return;
  CString text;
  list->GetLBText(list->GetCurSel(), text);
  const auto direction = OvPlot::DirectionTypeEnum::ToDirectionType(text);
  if (direction == m_working->GetTickRotation()) return;
  m_working->SetTickRotation(direction);
  Changed();
}

// The message carries the chosen colour in WPARAM and the id of the button in LPARAM.
LRESULT AxisGeneralPage::OnColourChosen(WPARAM colour, LPARAM id) {
  CColourPickerXP* picker = Picker(UINT(id));
  if (!m_working || !picker) return 1;
  // The picker reports a Windows colour value. It is converted once, and the converted value goes
  // both to the picker and to the axis, the same form that ShowAxisColour takes.
  const unsigned value = glguiutilities::ColorRefToEngine(static_cast<unsigned long>(colour));
  glguiutilities::SetColor(picker, value, nullptr);
  // Picker() has already turned away other ids, so the last branch can only mean the arrows
  // colour.
  if (id == LPARAM(IDC_AXIS_LINE_COLOR)) m_working->SetColor(value);
  else if (id == LPARAM(IDC_AXIS_ANNOTATION_COLOR)) m_working->SetAnnotationColor(value);
  else m_working->SetAxisArrowsColor(value);
  Changed();
  return 1;
}

// ---- scale page ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(AxisScalePage, OvSettingsPropertyPage)
  ON_EN_CHANGE(IDC_AXIS_MIN, &AxisScalePage::OnMin)
  ON_EN_CHANGE(IDC_AXIS_MAX, &AxisScalePage::OnMax)
  ON_EN_CHANGE(IDC_AXIS_STEP, &AxisScalePage::OnStep)
  ON_BN_CLICKED(IDC_AXIS_AUTOSCALE, &AxisScalePage::OnAutoAdjust)
  ON_BN_CLICKED(IDC_AXIS_VISIBLE, &AxisScalePage::OnVisible)
  ON_BN_CLICKED(IDC_AXIS_SHOW_TITLE, &AxisScalePage::OnShowTitle)
  ON_EN_CHANGE(IDC_AXIS_TITLE, &AxisScalePage::OnTitle)
END_MESSAGE_MAP()

AxisScalePage::AxisScalePage(OvPlot::AxisScale* scale, int dimension, OvPlot::PlotTitles* titles,
                             BasePropertyPageHelper* helper, unsigned templateId)
    : OvSettingsPropertyPage(templateId, 0, helper, 0xFFFFFFFFu), m_scale(scale), m_dimension(dimension), m_titles(titles) {
  // The constructor stores the scale but does not connect to its signal. The page follows range
  // changes only after SetScale has been called.
  RegisterAxisScaleTemplate(templateId);
}

// The connected slot captures this page, and a plain signals2 connection does not break itself
// when destroyed. Without the disconnect, a scale that outlives the page would call into a dead
// object.
AxisScalePage::~AxisScalePage() { m_scaleConnection.disconnect(); }

// Binds the page to another scale, or to none when scale is null. May be called repeatedly, with
// or without a window.
void AxisScalePage::SetScale(OvPlot::AxisScale* scale, int dimension, OvPlot::PlotTitles* titles,
                             OvPlot::OvSettingsHandler* handler) {
  SetSettingsHandler(handler);
  static const char* const titlesOfTabs[3] = {"Axis X", "Axis Y", "Axis Z"};
  // A dimension outside 0 to 2 leaves the present tab title as it is.
  if (dimension >= 0 && dimension < 3) SetPageTitle(titlesOfTabs[dimension]);
  m_scale = scale;
  // The old connection goes first; otherwise the previous scale would go on triggering refreshes
  // of a page that now shows another one. Disconnecting an empty connection does nothing, so the
  // first call needs no special case.
  m_scaleConnection.disconnect();
  if (m_scale) m_scaleConnection = m_scale->ScaleChanged.connect([this] { OnScaleChanged(); });
  m_dimension = dimension;
  m_titles = titles;
  if (GetSafeHwnd()) UpdateControls();
}

BOOL AxisScalePage::OnInitDialog() {
  OvSettingsPropertyPage::OnInitDialog();
  // The box is part of the common layout but is hidden here. Axis2DScalePage shows it again after
  // this method has run.
  if (CWnd* show = GetDlgItem(IDC_AXIS_SHOW_TITLE)) show->ShowWindow(SW_HIDE);
  // The dividing lines and the title widen with the page.
  for (UINT id : {15031u, 15032u, static_cast<UINT>(IDC_AXIS_TITLE)}) AddAnchor(id, TOP_LEFT, TOP_RIGHT);
  UpdateControls();
  return TRUE;
}

// The scale's own title wins, and an empty one falls back to the title the plot's titles hold for
// this dimension. With an empty scale title and "Time" in the plot titles, the field shows "Time".
std::string AxisScalePage::GetTitleText() const {
  if (!m_scale) return std::string();
  std::string title = m_scale->GetTitle();
  if (title.empty() && m_titles) title = m_titles->GetAxisTitle(m_dimension);
  return title;
}

// Refills the page from the scale. Unlike the general page's version it keeps an earlier change
// mark, so a refresh doesn't make the page forget edits still to be applied.
void AxisScalePage::UpdateControls() {
  if (!m_scale || !GetSafeHwnd()) return;
  using glguiutilities::FormatNumber;
  const bool wasChanged = IsChanged();
  // While this is false OnRangeField returns at once. Otherwise a limit that lost digits in
  // formatting would be read back as a new entry, replacing the exact value and ending automatic
  // scaling.
  m_fieldsReady = false;
  SetDlgItemText(IDC_AXIS_MIN, FormatNumber(m_scale->GetMin()).c_str());
  SetDlgItemText(IDC_AXIS_MAX, FormatNumber(m_scale->GetMax()).c_str());
  m_fieldsReady = true;
  if (CButton* b = AxisPageButton(this, IDC_AXIS_VISIBLE)) b->SetCheck(m_scale->IsVisible() ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_AXIS_STEP, FormatNumber(m_scale->GetStepSize()).c_str());
  // Type 0 is the fixed scale, the one mode in which the step can be typed. Any other type shows
  // as a ticked box with the step field locked.
  const bool fixed = m_scale->GetAutoScaleType() == OvPlot::AxisScale::AutoScaleType(0);
  if (CWnd* step = GetDlgItem(IDC_AXIS_STEP)) step->EnableWindow(fixed);
  if (CButton* b = AxisPageButton(this, IDC_AXIS_AUTOSCALE)) b->SetCheck(fixed ? BST_UNCHECKED : BST_CHECKED);
  if (CButton* b = AxisPageButton(this, IDC_AXIS_SHOW_TITLE))
    b->SetCheck(m_scale->IsTitleVisible() ? BST_CHECKED : BST_UNCHECKED);
  // This runs OnTitle, which finds the text equal to GetTitleText() and leaves the scale alone.
  SetDlgItemText(IDC_AXIS_TITLE, GetTitleText().c_str());
  if (!wasChanged) Unchanged();
}

// Runs when the scale signals a change, and is also called directly by OnAutoAdjust. It does not
// mark the page as changed, since a new range from the plot is not an edit made here.
void AxisScalePage::OnScaleChanged() {
  if (!GetSafeHwnd() || !m_scale) return;
  m_fieldsReady = false;
  const std::pair<UINT, float> fields[] = {
      {IDC_AXIS_MIN, m_scale->GetMin()}, {IDC_AXIS_MAX, m_scale->GetMax()}, {IDC_AXIS_STEP, m_scale->GetStepSize()}};
  for (const auto& [id, value] : fields) {
    CString text;
    GetDlgItemText(id, text);
    double shown = 0;
    // A field that already reads as the right number keeps its text: "1.50" is not replaced while
    // the value is 1.5, so the user's typing and caret stay undisturbed. Text that doesn't parse
    // is overwritten.
    if (glguiutilities::ParseNumber(std::string(text), shown) && float(shown) == value) continue;
    SetDlgItemText(id, glguiutilities::FormatNumber(value).c_str());
  }
  m_fieldsReady = true;
}

// Shared by both limit fields. The connection block it takes lasts until the method returns, on
// whichever path, so none of the setters below can rewrite the fields through the signal.
void AxisScalePage::OnRangeField(bool minimum) {
  if (!m_fieldsReady || !m_scale) return;
  // The page's own edit must not come back to rewrite the field typed in.
  boost::signals2::shared_connection_block block(m_scaleConnection);
  CString text;
  GetDlgItemText(minimum ? IDC_AXIS_MIN : IDC_AXIS_MAX, text);
  double v = 0;
  if (!glguiutilities::ParseNumber(std::string(text), v)) return;
  const float entry = float(v);
  // Written as negated comparisons so that equal limits and a NaN are refused too. With a range of
  // 0 to 10, a minimum of 10 is refused and 9.5 is accepted.
  if (minimum ? !(entry < m_scale->GetMax()) : !(entry > m_scale->GetMin())) {
    glguiutilities::RefuseNumber(minimum ? "Minimum value of axis must be smaller than the maximum"
                                         : "Maximum value of axis must be larger than the minimum");
    return;
  }
  // Must come before the step that ends automatic scaling: retyping the present limit in another
  // form, such as 5.0 for 5, should not change the mode.
  if (entry == (minimum ? m_scale->GetMin() : m_scale->GetMax())) return;
  // A typed limit and automatic scaling exclude each other, so the scale becomes fixed before it
  // receives the limit. SetCheck sends no click, so OnAutoAdjust does not run and the box, the
  // step field and the scale are brought into line here.
  if (m_scale->GetAutoScaleType() != OvPlot::AxisScale::AutoScaleType(0)) {
    if (CButton* b = AxisPageButton(this, IDC_AXIS_AUTOSCALE)) b->SetCheck(BST_UNCHECKED);
    if (CWnd* step = GetDlgItem(IDC_AXIS_STEP)) step->EnableWindow(TRUE);
    m_scale->SetAutoScale(OvPlot::AxisScale::AutoScaleType(0));
  }
  if (minimum) m_scale->SetMin(entry);
  else m_scale->SetMax(entry);
  Changed();
}

void AxisScalePage::OnMin() { OnRangeField(true); }
void AxisScalePage::OnMax() { OnRangeField(false); }

// In the automatic modes the step belongs to the scale and its field is written by the page, so
// changes of the text are ignored.
void AxisScalePage::OnStep() {
  if (!m_fieldsReady || !m_scale || m_scale->GetAutoScaleType() != OvPlot::AxisScale::AutoScaleType(0)) return;
  CString text;
  GetDlgItemText(IDC_AXIS_STEP, text);
  double v = 0;
  if (!glguiutilities::ParseNumber(std::string(text), v)) return;
  // The range is taken in double because the difference of two floats can exceed what a float
  // holds: limits of -3e38 and 3e38 are 6e38 apart. For 0 to 10, a step of 2 passes, while 0 and
  // 10 are refused.
  if (!(v > 0) || !(v < double(m_scale->GetMax()) - double(m_scale->GetMin()))) {
    glguiutilities::RefuseNumber("Step size must be larger than 0 and smaller than the range between min and max");
    return;
  }
  if (float(v) == m_scale->GetStepSize()) return;
  m_scale->SetStepSize(float(v));
  Changed();
}

void AxisScalePage::OnAutoAdjust() {
  CButton* b = AxisPageButton(this, IDC_AXIS_AUTOSCALE);
  if (!m_scale || !b) return;
  if (b->GetCheck() == BST_CHECKED) {
    // Ticking the box selects type 2, although UpdateControls shows it ticked for any type other
    // than 0.
    m_scale->SetAutoScale(OvPlot::AxisScale::AutoScaleType(2));
    if (CWnd* step = GetDlgItem(IDC_AXIS_STEP)) step->EnableWindow(FALSE);
    // Called directly so that the fields are up to date even when no signal connection has been
    // made.
    OnScaleChanged();
    // OnScaleChanged leaves a step text that already reads as the right number; this writes it in
    // the standard format regardless. The flag must be cleared again because OnScaleChanged has
    // just set it.
    m_fieldsReady = false;
    SetDlgItemText(IDC_AXIS_STEP, glguiutilities::FormatNumber(m_scale->GetStepSize()).c_str());
    m_fieldsReady = true;
  } else {
    m_scale->SetAutoScale(OvPlot::AxisScale::AutoScaleType(0));
    if (CWnd* step = GetDlgItem(IDC_AXIS_STEP)) step->EnableWindow(TRUE);
  }
  Changed();
}

void AxisScalePage::OnVisible() {
  CButton* b = AxisPageButton(this, IDC_AXIS_VISIBLE);
  if (!m_scale || !b) return;
  const bool on = b->GetCheck() == BST_CHECKED;
  if (on == m_scale->IsVisible()) return;
  m_scale->SetVisible(on);
  Changed();
}

// The box is hidden on the plain scale page. Axis2DScalePage reaches this handler because its
// message map names AxisScalePage as its base.
void AxisScalePage::OnShowTitle() {
  CButton* b = AxisPageButton(this, IDC_AXIS_SHOW_TITLE);
  if (!m_scale || !b) return;
  const bool on = b->GetCheck() == BST_CHECKED;
  if (on == m_scale->IsTitleVisible()) return;
  m_scale->SetTitleVisible(on);
  Changed();
}

void AxisScalePage::OnTitle() {
  if (!m_scale) return;
  CString text;
  GetDlgItemText(IDC_AXIS_TITLE, text);
  const std::string title(text);
  // Compared with the text on display rather than the scale's own title, so that showing a title
  // borrowed from the plot titles does not copy it into the scale.
  if (title == GetTitleText()) return;
  m_scale->SetTitle(title);
  Changed();
}

// ---- 2D scale page ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(Axis2DScalePage, AxisScalePage)
  ON_CBN_SELCHANGE(IDC_AXIS_ROTATION, &Axis2DScalePage::OnRotation)
  ON_CBN_SELCHANGE(IDC_AXIS_TITLE_POSITION, &Axis2DScalePage::OnTitlePosition)
END_MESSAGE_MAP()

Axis2DScalePage::Axis2DScalePage(OvPlot::GLAxis2D* axes, int dimension, OvPlot::PlotTitles* titles,
                                 BasePropertyPageHelper* helper)
    : AxisScalePage(axes ? &axes->GetAxis(dimension) : nullptr, dimension, titles, helper, IDD_AXIS2D_SCALE_PAGE),
      m_axes(axes) {}

// Takes the scale of one dimension out of the axes and passes it to the base page. The page keeps
// plain pointers to both, so axes must stay alive until another call replaces them; null clears
// both.
void Axis2DScalePage::SetScale(OvPlot::GLAxis2D* axes, int dimension, OvPlot::PlotTitles* titles,
                               OvPlot::OvSettingsHandler* handler) {
  AxisScalePage::SetScale(axes ? &axes->GetAxis(dimension) : nullptr, dimension, titles, handler);
  m_axes = axes;
  // The base call has filled the common controls, but the combos read from m_axes and so have to
  // wait until it is set.
  if (GetSafeHwnd()) UpdateCombos();
}

BOOL Axis2DScalePage::OnInitDialog() {
  AxisScalePage::OnInitDialog();
  // The positions matter here: index 0 and 1 stand for the stored values 0 and 1 in UpdateCombos
  // and OnRotation, so the order of the strings must not change. The position list below follows
  // the same rule.
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_AXIS_ROTATION))) {
    list->ResetContent();
    list->AddString("No Rotation");
    list->AddString("90 degrees");
  }
  // Undoes the hiding done by the base OnInitDialog, so it has to come after that call.
  if (CWnd* show = GetDlgItem(IDC_AXIS_SHOW_TITLE)) show->ShowWindow(SW_SHOW);
  AddAnchor(15035, TOP_LEFT, TOP_RIGHT);
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_AXIS_TITLE_POSITION))) {
    list->ResetContent();
    list->AddString("Center");
    list->AddString("End of axis");
  }
  // The base method filled its controls while both lists were still empty; an entry can be
  // selected only now.
  UpdateCombos();
  return TRUE;
}

// Checked each time the page becomes active rather than once at creation, so that a font changed
// in the meantime is taken into account.
BOOL Axis2DScalePage::OnSetActive() {
  // Bitmap and pixmap annotation fonts cannot be turned.
  const boost::shared_ptr<OvPlot::OvFont> font = m_axes ? m_axes->GetAnnotationFont() : boost::shared_ptr<OvPlot::OvFont>();
  // Without a font the combos stay enabled; without axes they are disabled. The result governs the
  // title position as well as the rotation.
  const bool turnable =
      m_axes && (!font || (font->GetFontType() != OvPlot::Bitmap && font->GetFontType() != OvPlot::Pixmap));
  for (UINT id : {IDC_AXIS_ROTATION, IDC_AXIS_TITLE_POSITION})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(turnable);
  return AxisScalePage::OnSetActive();
}

// Any stored value other than 0 selects the second entry. SetCurSel sends no selection message, so
// this refresh does not run the handlers below or mark the page as changed.
void Axis2DScalePage::UpdateCombos() {
  if (!m_axes || !GetSafeHwnd()) return;
  const OvPlot::AxisSettings& s = m_axes->GetAxisSettings(m_dimension);
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_AXIS_ROTATION))) list->SetCurSel(s.GetAnnotationRotation() != 0 ? 1 : 0);
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_AXIS_TITLE_POSITION)))
    list->SetCurSel(s.GetAxisTitlePosition() != 0 ? 1 : 0);
}

void Axis2DScalePage::OnRotation() {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_AXIS_ROTATION));
  if (!m_axes || !list) return;
  // Written into the settings of this page's dimension, so the other axis keeps its own rotation.
  m_axes->GetAxisSettings(m_dimension).SetAnnotationRotation(list->GetCurSel() == 0 ? 0 : 1);
  Changed();
}

void Axis2DScalePage::OnTitlePosition() {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_AXIS_TITLE_POSITION));
  if (!m_axes || !list) return;
  // Stores 0 for "Center" and 1 for "End of axis", the values UpdateCombos turns back into list
  // positions.
  m_axes->GetAxisSettings(m_dimension).SetAxisTitlePosition(list->GetCurSel() == 0 ? 0 : 1);
  Changed();
}
