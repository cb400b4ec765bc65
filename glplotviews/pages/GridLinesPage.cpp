/*
 * Edits the grid lines of one or more dimensions of a 2D axes object as a single group. SetAxes
 * says which axes and dimensions the page works on, and UpdateControls compares those dimensions
 * and shows either their common value or an undecided state. Each control's handler then writes
 * the chosen value to every listed dimension, which makes them agree on that setting, and calls
 * Changed.
 */
#include "glplotviews/pages/GridLinesPage.h"

#include "glplot/axes/GLAxis2D.h"
#include "glplot/styles/StyleEnums.h"
#include "glplotviews/GLGuiUtilities.h"
#include "glplotviews/settings/NumberFields.h"
#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/DialogTemplate.h"

namespace {

void RegisterGridTemplate() {
  if (ui::DialogTemplates::Find(IDD_GRID_LINES_PAGE)) return;
  using ui::WidgetKind;
  const DWORD field = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  ui::DialogTemplate t;
  t.id = IDD_GRID_LINES_PAGE;
  t.caption = "Gridlines";
  t.rect = CRect(0, 0, 210, 84);
  t.style = WS_CHILD;
  t.controls = {
      {WidgetKind::Static, IDC_STATIC, "Gridlines", CRect(6, 6, 34, 14)},
      {WidgetKind::Button, IDC_GRID_SHOW, "&Show gridlines", CRect(6, 18, 90, 28), field | BS_3STATE},
      {WidgetKind::Static, IDC_STATIC, "&Pattern:", CRect(18, 34, 44, 42)},
      {WidgetKind::ComboBox, IDC_GRID_PATTERN, "", CRect(52, 32, 130, 128), field | CBS_DROPDOWNLIST},
      {WidgetKind::Static, IDC_STATIC, "&Width:", CRect(138, 34, 160, 42)},
      {WidgetKind::Edit, IDC_GRID_WIDTH, "", CRect(164, 32, 194, 44), field},
      {WidgetKind::Static, IDC_STATIC, "&Color:", CRect(18, 55, 41, 63)},
      {WidgetKind::Button, IDC_GRID_COLOR, "", CRect(54, 54, 126, 68), field},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterGridTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(OvGridLinesPage, OvSettingsPropertyPage)
  ON_BN_CLICKED(IDC_GRID_SHOW, &OvGridLinesPage::OnShow)
  ON_CBN_SELCHANGE(IDC_GRID_PATTERN, &OvGridLinesPage::OnPattern)
  ON_EN_CHANGE(IDC_GRID_WIDTH, &OvGridLinesPage::OnWidth)
  ON_MESSAGE(CPN_SELENDOK, &OvGridLinesPage::OnColourChosen)
END_MESSAGE_MAP()

OvGridLinesPage::OvGridLinesPage() : OvSettingsPropertyPage(IDD_GRID_LINES_PAGE) { RegisterGridTemplate(); }

// The picker's full type is known here but not in the header, and the unique_ptr member needs it
// to destroy the picker.
OvGridLinesPage::~OvGridLinesPage() = default;

OvGridLinesPage* GetGridLinesPage() {
  static OvGridLinesPage page;
  return &page;
}

void OvGridLinesPage::SetAxes(OvPlot::GLAxis2D* axes, const std::vector<int>& dimensions,
                              OvPlot::OvSettingsHandler* handler) {
  SetSettingsHandler(handler);
  // The list is kept when the new one is empty, so a caller can switch to other axes and stay on
  // the same dimensions.
  if (!dimensions.empty()) m_dimensions = dimensions;
  m_axes = axes;
  if (GetSafeHwnd()) UpdateControls();
}

BOOL OvGridLinesPage::OnInitDialog() {
  OvSettingsPropertyPage::OnInitDialog();
  // The picker must be attached before UpdateControls, which skips the colour when there is no
  // picker window.
  glguiutilities::AttachPicker(m_colour, this, IDC_GRID_COLOR);
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_GRID_PATTERN))) {
    list->ResetContent();
    for (int i = 0; i < OvPlot::LineStyleEnum::kCount; ++i) list->AddString(OvPlot::LineStyleEnum::GetStyleAtIndex(i));
  }
  UpdateControls();
  return TRUE;
}

void OvGridLinesPage::UpdateControls() {
  // The test for an empty list also guards the call to front() below, which is undefined on an
  // empty vector.
  if (!m_axes || m_dimensions.empty() || !GetSafeHwnd()) return;
  const bool wasChanged = IsChanged();
  // Needed above all for a blank width: OnWidth counts empty text as a change, so filling the
  // field would otherwise look like an edit.
  m_updating = true;
  const OvPlot::AxisSettings& first = m_axes->GetAxisSettings(m_dimensions.front());
  bool sameVisible = true, sameStyle = true, sameColour = true, sameWidth = true;
  // With widths 1 and 3 and equal patterns, the width field is left blank while the pattern list
  // still shows the shared pattern.
  for (int d : m_dimensions) {
    const OvPlot::AxisSettings& s = m_axes->GetAxisSettings(d);
    sameVisible = sameVisible && s.IsGridLinesVisible() == first.IsGridLinesVisible();
    sameStyle = sameStyle && s.GetGridLineStyle() == first.GetGridLineStyle();
    sameColour = sameColour && s.GetGridLineColor() == first.GetGridLineColor();
    sameWidth = sameWidth && s.GetGridLineWidth() == first.GetGridLineWidth();
  }
  if (auto* b = dynamic_cast<CButton*>(GetDlgItem(IDC_GRID_SHOW)))
    b->SetCheck(!sameVisible ? BST_INDETERMINATE : first.IsGridLinesVisible() ? BST_CHECKED : BST_UNCHECKED);
  // The enum value is used directly as the row number, and OnPattern casts the row back. The list
  // must therefore stay unsorted and in enum order.
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_GRID_PATTERN)))
    list->SetCurSel(sameStyle ? int(first.GetGridLineStyle()) : -1);
  if (m_colour && m_colour->GetSafeHwnd()) {
    if (sameColour)
      glguiutilities::SetColor(m_colour.get(), first.GetGridLineColor(), nullptr);
    else
      glguiutilities::SetColor(m_colour.get(), 0xFFFFFFFFu, "No Color");
  }
  SetDlgItemText(IDC_GRID_WIDTH, sameWidth ? glguiutilities::FormatNumber(first.GetGridLineWidth()).c_str() : "");
  m_updating = false;
  if (!wasChanged) Unchanged();
}

// A BS_3STATE box does not change by itself when clicked, so the next state is worked out and set
// here. If one dimension shows its lines and another hides them, the first click hides both and
// the second shows both.
void OvGridLinesPage::OnShow() {
  if (!m_axes) return;
  auto* b = dynamic_cast<CButton*>(GetDlgItem(IDC_GRID_SHOW));
  if (!b) return;
  const bool on = b->GetCheck() == BST_UNCHECKED;  // on or undecided becomes off
  b->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  for (int d : m_dimensions) m_axes->GetAxisSettings(d).SetGridLinesVisible(on);
  Changed();
}

void OvGridLinesPage::OnPattern() {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_GRID_PATTERN));
  if (!m_axes || !list || list->GetCurSel() < 0) return;
  for (int d : m_dimensions)
    m_axes->GetAxisSettings(d).SetGridLineStyle(OvPlot::LineStyleEnum::LineStyle(list->GetCurSel()));
  Changed();
}

void OvGridLinesPage::OnWidth() {
  if (!m_axes || m_updating) return;
  CString text;
  GetDlgItemText(IDC_GRID_WIDTH, text);
  // Blank text, as shown when the widths differ, leaves each dimension's width alone and brings up
  // no message, but still marks the page as changed.
  if (text.IsEmpty()) {
    Changed();
    return;
  }
  double value = 0;
  if (!glguiutilities::ParseNumber(std::string(text), value)) {
    glguiutilities::RefuseNumber("Not a legal line width");
    return;
  }
  // Both ends are allowed: 1 and 20 pass, while 0.5 and 21 are refused and the axes keep their
  // widths.
  if (value < 1 || value > 20) {
    glguiutilities::RefuseNumber("Line width should be between 1 and 20");
    return;
  }
  for (int d : m_dimensions) m_axes->GetAxisSettings(d).SetGridLineWidth(float(value));
  Changed();
}

LRESULT OvGridLinesPage::OnColourChosen(WPARAM colour, LPARAM id) {
  if (!m_axes || id != LPARAM(IDC_GRID_COLOR)) return 0;
  const unsigned engine = glguiutilities::ColorRefToEngine(static_cast<unsigned long>(colour));
  if (m_colour && m_colour->GetSafeHwnd()) glguiutilities::SetColor(m_colour.get(), engine, nullptr);
  // There is no test for an equal colour, so choosing the current one again also marks the page as
  // changed.
  for (int d : m_dimensions) m_axes->GetAxisSettings(d).SetGridLineColor(engine);
  Changed();
  return 0;
}
