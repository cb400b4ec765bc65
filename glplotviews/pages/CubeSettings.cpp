/*
 * Lets the user change a plot cube's sides and grid lines without touching the plot until the
 * changes are applied. Cube3DHandler owns a working copy of the live cube and lends both to the
 * one shared page. UpdateControls fills the controls from the working copy, and each control's
 * handler writes its value back there and calls Changed. ApplyChanges then copies the working cube
 * over the live one, while ClearChanges and UpdatePages copy the other way and so drop edits that
 * were not applied.
 */
#include "glplotviews/pages/CubeSettings.h"

#include <sstream>

#include "glplot/plots/GLCube3D.h"
#include "glplot/styles/StyleEnums.h"
#include "glplotviews/GLGuiUtilities.h"
#include "glplotviews/settings/NumberFields.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/DialogTemplate.h"

namespace {

void RegisterCubeTemplate() {
  if (ui::DialogTemplates::Find(IDD_CUBE_PAGE)) return;
  using ui::WidgetKind;
  // BS_AUTOCHECKBOX flips the box before the click is reported, so the click handlers read the new
  // state and need not toggle it themselves.
  const DWORD box = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  const DWORD field = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  ui::DialogTemplate t;
  t.id = IDD_CUBE_PAGE;
  t.caption = "Cube";
  t.rect = CRect(0, 0, 210, 154);
  t.style = WS_CHILD;
  t.controls = {
      {WidgetKind::Static, IDC_STATIC, "Cube", CRect(8, 6, 26, 14)},
      {WidgetKind::Button, IDC_CUBE_SIDES, "Color cube sides", CRect(6, 19, 74, 29), box},
      {WidgetKind::Static, IDC_STATIC, "Side color:", CRect(96, 20, 130, 28)},
      {WidgetKind::Button, IDC_CUBE_SIDE_COLOR, "", CRect(131, 18, 198, 32), field},
      {WidgetKind::Static, IDC_STATIC, "Grid lines", CRect(8, 36, 38, 44)},
      {WidgetKind::Button, IDC_CUBE_GRID, "Show grid lines", CRect(6, 54, 69, 64), box},
      {WidgetKind::Button, IDC_CUBE_MINOR_GRID, "Gridlines on minor ticks", CRect(108, 54, 196, 64), box},
      {WidgetKind::Static, IDC_STATIC, "Line width:", CRect(6, 72, 42, 80)},
      {WidgetKind::Edit, IDC_CUBE_LINE_WIDTH, "", CRect(48, 72, 88, 84), field},
      {WidgetKind::Static, IDC_STATIC, "Pattern:", CRect(102, 74, 130, 82)},
      {WidgetKind::ComboBox, IDC_CUBE_PATTERN, "", CRect(144, 72, 198, 150), field | CBS_DROPDOWNLIST},
      {WidgetKind::Static, IDC_STATIC, "Line color:", CRect(6, 92, 40, 100)},
      {WidgetKind::Button, IDC_CUBE_LINE_COLOR, "", CRect(48, 90, 108, 104), field},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterCubeTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CubeGeneralPage, OvSettingsPropertyPage)
  ON_BN_CLICKED(IDC_CUBE_SIDES, &CubeGeneralPage::OnSides)
  ON_BN_CLICKED(IDC_CUBE_GRID, &CubeGeneralPage::OnGrid)
  ON_BN_CLICKED(IDC_CUBE_MINOR_GRID, &CubeGeneralPage::OnMinorGrid)
  ON_EN_CHANGE(IDC_CUBE_LINE_WIDTH, &CubeGeneralPage::OnLineWidth)
  ON_CBN_SELCHANGE(IDC_CUBE_PATTERN, &CubeGeneralPage::OnPattern)
  ON_MESSAGE(CPN_SELENDOK, &CubeGeneralPage::OnColourChosen)
END_MESSAGE_MAP()

CubeGeneralPage::CubeGeneralPage() : OvSettingsPropertyPage(IDD_CUBE_PAGE) { RegisterCubeTemplate(); }

// Defined here and not in the header because destroying the colour pickers' unique_ptr members
// needs the full CColourPickerXP type, which the header only forward declares.
CubeGeneralPage::~CubeGeneralPage() = default;

CubeGeneralPage* GetCubeGeneralPage() {
  static CubeGeneralPage page;
  return &page;
}

// The page keeps plain pointers and owns neither cube. The working cube belongs to the handler, so
// it can be used only while that handler lives.
void CubeGeneralPage::SetCube(OvPlot::Cube3D* live, OvPlot::Cube3D* working, OvPlot::OvSettingsHandler* handler) {
  SetSettingsHandler(handler);
  m_live = live;
  m_working = working;
  if (GetSafeHwnd()) UpdateControls();
}

BOOL CubeGeneralPage::OnInitDialog() {
  OvSettingsPropertyPage::OnInitDialog();
  glguiutilities::AttachPicker(m_lineColor, this, IDC_CUBE_LINE_COLOR);
  glguiutilities::AttachPicker(m_sideColor, this, IDC_CUBE_SIDE_COLOR);
  // The pattern list has to be filled before UpdateControls runs, because the current pattern is
  // selected by searching the list for its name.
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CUBE_PATTERN))) {
    list->ResetContent();
    for (int i = 0; i < OvPlot::LineStyleEnum::kCount; ++i)
      list->AddString(OvPlot::LineStyleEnum::ToString(OvPlot::LineStyleEnum::LineStyle(i)));
  }
  UpdateControls();
  return TRUE;
}

void CubeGeneralPage::UpdateControls() {
  if (!m_live || !m_working || !GetSafeHwnd()) return;
  const bool wasChanged = IsChanged();
  // Setting the width text raises EN_CHANGE, which would reach OnLineWidth as if the user had
  // typed. SetCheck and SetCurSel send no such notice, so the other handlers do not test this
  // flag.
  m_updating = true;
  // The stream's default format drops trailing zeros, so a width of 2 shows as 2 and 1.5 as 1.5.
  std::ostringstream width;
  width << m_working->GetGridLineWidth();
  SetDlgItemText(IDC_CUBE_LINE_WIDTH, width.str().c_str());
  auto check = [this](UINT id, bool on) {
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(id))) b->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  };
  check(IDC_CUBE_SIDES, m_working->IsCubeSidesVisible());
  check(IDC_CUBE_GRID, m_working->IsGridLinesVisible());
  check(IDC_CUBE_MINOR_GRID, m_working->IsMinorGridLinesVisible());
  if (CWnd* minor = GetDlgItem(IDC_CUBE_MINOR_GRID)) minor->EnableWindow(m_working->IsGridLinesVisible());
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CUBE_PATTERN))) {
    const char* name = OvPlot::LineStyleEnum::ToString(m_working->GetGridLineStyle());
    // A style without a name, or with one not in the list, leaves the list with no selection.
    list->SetCurSel(name ? list->FindStringExact(-1, name) : -1);
  }
  if (m_lineColor && m_lineColor->GetSafeHwnd()) glguiutilities::SetColor(m_lineColor.get(), m_working->GetGridColor(), nullptr);
  if (m_sideColor && m_sideColor->GetSafeHwnd()) glguiutilities::SetColor(m_sideColor.get(), m_working->GetSideColor(), nullptr);
  m_updating = false;
  if (!wasChanged) Unchanged();
}

// A missing button counts as unchecked. When the state already matches the working cube, the
// handler leaves without marking the page as changed, as the other handlers of this page do.
void CubeGeneralPage::OnSides() {
  if (!m_working) return;
  auto* b = dynamic_cast<CButton*>(GetDlgItem(IDC_CUBE_SIDES));
  const bool on = b && b->GetCheck() == BST_CHECKED;
  if (on == m_working->IsCubeSidesVisible()) return;
  m_working->ShowCubeSides(on);
  Changed();
}

// The minor-tick box is enabled or disabled before the early return, so it follows the check box
// even when the working value already agrees.
void CubeGeneralPage::OnGrid() {
  if (!m_working) return;
  auto* b = dynamic_cast<CButton*>(GetDlgItem(IDC_CUBE_GRID));
  const bool on = b && b->GetCheck() == BST_CHECKED;
  // The minor-tick box keeps its value while it is disabled.
  if (CWnd* minor = GetDlgItem(IDC_CUBE_MINOR_GRID)) minor->EnableWindow(on);
  if (on == m_working->IsGridLinesVisible()) return;
  m_working->ShowGridLines(on);
  Changed();
}

void CubeGeneralPage::OnMinorGrid() {
  if (!m_working) return;
  auto* b = dynamic_cast<CButton*>(GetDlgItem(IDC_CUBE_MINOR_GRID));
  const bool on = b && b->GetCheck() == BST_CHECKED;
  if (on == m_working->IsMinorGridLinesVisible()) return;
  m_working->ShowMinorGridLines(on);
  Changed();
}

void CubeGeneralPage::OnLineWidth() {
  if (!m_working || m_updating) return;
  CString text;
  GetDlgItemText(IDC_CUBE_LINE_WIDTH, text);
  double value = 0;
  if (!glguiutilities::ParseNumber(std::string(text), value)) return;
  // A refused width leaves the last accepted one in the working cube: with 2 stored, entering 0.5
  // brings up the message and the cube keeps 2. Exactly 1 is accepted.
  if (value < 1) {
    glguiutilities::RefuseNumber("Line width must be 1 or more");
    return;
  }
  // The comparison is made in float, the precision the width is stored with. As a double, 1.1
  // differs from the stored float 1.1, and unchanged text would count as an edit.
  if (float(value) == m_working->GetGridLineWidth()) return;
  m_working->SetGridLineWidth(float(value));
  Changed();
}

void CubeGeneralPage::OnPattern() {
  if (!m_working) return;
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CUBE_PATTERN));
  if (!list || list->GetCurSel() < 0) return;
  CString text;
  list->GetLBText(list->GetCurSel(), text);
  auto style = OvPlot::LineStyleEnum::ToLineStyle(text);
  if (style == m_working->GetGridLineStyle()) return;
  m_working->SetGridLineStyle(style);
  Changed();
}

// Both pickers report here and are told apart by id; an unknown id changes nothing. The colour is
// converted first because the cube's colours, which it is compared with and stored as, use the
// engine's form.
LRESULT CubeGeneralPage::OnColourChosen(WPARAM colour, LPARAM id) {
  if (!m_working) return 0;
  const unsigned engine = glguiutilities::ColorRefToEngine(static_cast<unsigned long>(colour));
  CColourPickerXP* picker = id == LPARAM(IDC_CUBE_LINE_COLOR)   ? m_lineColor.get()
                            : id == LPARAM(IDC_CUBE_SIDE_COLOR) ? m_sideColor.get()
                                                                : nullptr;
  if (picker && picker->GetSafeHwnd()) glguiutilities::SetColor(picker, engine, nullptr);
  if (id == LPARAM(IDC_CUBE_LINE_COLOR)) {
    if (engine == m_working->GetGridColor()) return 0;
    m_working->SetGridColor(engine);
  } else if (id == LPARAM(IDC_CUBE_SIDE_COLOR)) {
    if (engine == m_working->GetSideColor()) return 0;
    m_working->SetSideColor(engine);
  } else {
    return 0;
  }
  Changed();
  return 0;
}

namespace OvPlot {

// The live cube is copied at once, so the pointer must not be null. It is not owned and has to
// outlive the handler.
Cube3DHandler::Cube3DHandler(Cube3D* live, BasePropertyPageHelper* helper)
    : OvSettingsHandler(helper), m_live(live), m_working(std::make_unique<Cube3D>(*live)) {}

Cube3DHandler::~Cube3DHandler() = default;

void Cube3DHandler::AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList&) {
  CubeGeneralPage* page = GetCubeGeneralPage();
  // If the page has no window yet, this only stores the pointers, and the controls are filled when
  // the dialog is created.
  page->SetCube(m_live, m_working.get(), this);
  sheet->AddRefCountedPage(page);
}

void Cube3DHandler::UpdatePages() {
  *m_working = *m_live;
  // The copy above has to come first, since SetCube refills an open page from the working cube.
  GetCubeGeneralPage()->SetCube(m_live, m_working.get(), this);
}

OvSettingsPropertyPage* Cube3DHandler::ChoosePage(OvSettingsPropertyPage*) { return GetCubeGeneralPage(); }

bool Cube3DHandler::ApplyChanges() {
  // Only the settings part: the live object may be a drawing cube whose
  // own state is not the handler's to copy.
  static_cast<Cube3D&>(*m_live) = *m_working;
  return OvSettingsHandler::ApplyChanges();
}

void Cube3DHandler::ClearChanges() {
  *m_working = *m_live;
  OvSettingsHandler::ClearChanges();
}

}  // namespace OvPlot
