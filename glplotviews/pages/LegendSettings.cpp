/*
 * Edits a plot legend's placement, colours and border on a working copy, next to a font tab
 * supplied by the handler's base class. LegendHandler shares the live and the working legend with
 * the one page; the page reads and writes the working one only. CopyLegend moves the settings
 * between the two, towards the live legend in ApplyChanges and back in UpdatePages and
 * ClearChanges. The font does not pass through CopyLegend: the base class reaches it through two
 * functions bound to the live legend.
 */
#include "glplotviews/pages/LegendSettings.h"

#include <boost/make_shared.hpp>

#include "glplot/styles/OvLegend.h"
#include "glplot/styles/StyleEnums.h"
#include "glplotviews/GLGuiUtilities.h"
#include "glplotviews/pages/LabelLook.h"
#include "glplotviews/settings/NumberFields.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/StaticStyles.h"

namespace {

// Called at load and by the page's constructor, so the template is there before the page is built;
// a second call finds it registered and returns.
void RegisterLegendTemplate() {
  if (ui::DialogTemplates::Find(IDD_LEGEND_PAGE)) return;
  using ui::WidgetKind;
  const DWORD field = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  const DWORD box = field | BS_AUTOCHECKBOX;
  ui::DialogTemplate t;
  t.id = IDD_LEGEND_PAGE;
  t.caption = "Legend";
  t.rect = CRect(0, 0, 210, 154);
  t.style = WS_CHILD;
  const DWORD rule = WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ;
  // CBS_SORT makes the anchor rows alphabetical, so a row number there says nothing about the enum
  // and anchors are matched by name. The orientation and text adjust lists are unsorted because
  // their row numbers are used as values. ES_NUMBER lets only digits be typed for the border
  // width, while the margin field has no such limit.
  t.controls = {
      {WidgetKind::Static, 15120, "", CRect(0, 10, 206, 11), rule},
      {WidgetKind::Static, IDC_STATIC, "Placement", CRect(6, 6, 40, 14)},
      {WidgetKind::Button, IDC_LEGEND_SHOW, "&Show legend", CRect(6, 18, 63, 28), box},
      {WidgetKind::Static, 15109, "Anchor:", CRect(6, 32, 32, 40)},
      {WidgetKind::ComboBox, IDC_LEGEND_ANCHOR, "", CRect(54, 30, 114, 126), field | CBS_DROPDOWNLIST | CBS_SORT},
      {WidgetKind::Static, IDC_STATIC, "Orientation:", CRect(6, 50, 46, 58)},
      {WidgetKind::ComboBox, IDC_LEGEND_ORIENTATION, "", CRect(54, 48, 114, 126), field | CBS_DROPDOWNLIST},
      {WidgetKind::Static, IDC_STATIC, "Text adjust:", CRect(6, 68, 46, 76)},
      {WidgetKind::ComboBox, IDC_LEGEND_ADJUST, "", CRect(54, 66, 114, 138), field | CBS_DROPDOWNLIST},
      {WidgetKind::Static, 15121, "", CRect(0, 82, 204, 83), rule},
      {WidgetKind::Static, IDC_STATIC, "Color", CRect(6, 78, 23, 86)},
      {WidgetKind::Static, IDC_STATIC, "Border and &text color:", CRect(6, 96, 81, 104)},
      {WidgetKind::Button, IDC_LEGEND_BORDER_COLOR, "", CRect(84, 92, 162, 106), field},
      {WidgetKind::Static, IDC_STATIC, "&Background color:", CRect(6, 112, 65, 120)},
      {WidgetKind::Button, IDC_LEGEND_BACKGROUND, "", CRect(84, 110, 162, 124), field},
      {WidgetKind::Static, 15122, "", CRect(0, 130, 204, 131), rule},
      {WidgetKind::Static, IDC_STATIC, "Border", CRect(6, 126, 28, 134)},
      {WidgetKind::Button, IDC_LEGEND_BORDER_VISIBLE, "Is visible", CRect(6, 135, 49, 145), box},
      {WidgetKind::Static, 15111, "Margin:", CRect(66, 135, 91, 143)},
      {WidgetKind::Edit, IDC_LEGEND_MARGIN, "", CRect(96, 134, 131, 146), field},
      {WidgetKind::Static, 15113, "&Width:", CRect(138, 135, 160, 143)},
      {WidgetKind::Edit, IDC_LEGEND_WIDTH, "", CRect(162, 134, 204, 146), field | ES_NUMBER},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterLegendTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(OvLegendPage, OvSettingsPropertyPage)
  ON_BN_CLICKED(IDC_LEGEND_SHOW, &OvLegendPage::OnShow)
  ON_CBN_SELCHANGE(IDC_LEGEND_ANCHOR, &OvLegendPage::OnAnchor)
  ON_CBN_SELCHANGE(IDC_LEGEND_ORIENTATION, &OvLegendPage::OnOrientation)
  ON_CBN_SELCHANGE(IDC_LEGEND_ADJUST, &OvLegendPage::OnAdjust)
  ON_BN_CLICKED(IDC_LEGEND_BORDER_VISIBLE, &OvLegendPage::OnBorderVisible)
  ON_EN_CHANGE(IDC_LEGEND_MARGIN, &OvLegendPage::OnMargin)
  ON_EN_CHANGE(IDC_LEGEND_WIDTH, &OvLegendPage::OnWidth)
  ON_MESSAGE(CPN_SELENDOK, &OvLegendPage::OnColourChosen)
END_MESSAGE_MAP()

OvLegendPage::OvLegendPage() : OvSettingsPropertyPage(IDD_LEGEND_PAGE) { RegisterLegendTemplate(); }

OvLegendPage::~OvLegendPage() = default;

// The page is created on the first call and then reused, so SetLegend decides which legend it
// currently edits.
OvLegendPage* GetLegendPage() {
  static OvLegendPage page;
  return &page;
}

void OvLegendPage::SetLegend(const boost::shared_ptr<OvPlot::OvLegend>& live,
                             const boost::shared_ptr<OvPlot::OvLegend>& working, OvPlot::OvSettingsHandler* handler) {
  SetSettingsHandler(handler);
  // Holding shared pointers keeps both legends alive for as long as the page refers to them, even
  // if the handler is gone.
  m_live = live;
  m_working = working;
  if (GetSafeHwnd()) UpdateControls();
}

BOOL OvLegendPage::OnInitDialog() {
  BOOL result = OvSettingsPropertyPage::OnInitDialog();
  glguiutilities::AttachPicker(m_background, this, IDC_LEGEND_BACKGROUND);
  glguiutilities::AttachPicker(m_border, this, IDC_LEGEND_BORDER_COLOR);
  // All three lists are filled before UpdateControls, which can only select rows that already
  // exist.
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LEGEND_ANCHOR))) {
    list->ResetContent();
    for (int i = 0; i < 9; ++i) list->AddString(OvPlot::AttachEnum::ToReadableString(OvPlot::AttachEnum::AttachPoint(i)));
  }
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LEGEND_ORIENTATION))) {
    list->ResetContent();
    // Row 0 must be vertical and row 1 horizontal, as UpdateControls and OnOrientation both rely
    // on that order.
    list->AddString("Vertical");
    list->AddString("Horisontal");
  }
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LEGEND_ADJUST))) {
    list->ResetContent();
    // The order has to follow the numeric values of TextAdjust, since OnAdjust casts the row
    // number: choosing Center, row 2, stores TextAdjust(2).
    for (const char* s : {"Left", "Right", "Center"}) list->AddString(s);
  }
  UpdateControls();
  // The group rules widen with the page; the border's margin and width
  // keep to its right edge.
  for (UINT id : {15120u, 15121u, 15122u}) AddAnchor(id, TOP_LEFT, TOP_RIGHT);
  for (UINT id : {15111u, IDC_LEGEND_MARGIN, 15113u, IDC_LEGEND_WIDTH}) AddAnchor(id, TOP_RIGHT);
  return result;
}

// Gives -1 both for a missing list and for a list with nothing selected, so callers need a single
// test for a negative value.
int OvLegendPage::Selection(UINT id) const {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(id));
  return list ? list->GetCurSel() : -1;
}

// Shows the working legend in the controls. An earlier changed mark survives the refill, and a
// clean page is made clean again in case the refill raised one.
void OvLegendPage::UpdateControls() {
  if (!m_working || !GetSafeHwnd()) return;
  const bool wasChanged = IsChanged();
  // Writing the margin and width texts raises EN_CHANGE, and OnMargin and OnWidth return at once
  // while this flag is set. Without it, a value rounded for display could be read back into the
  // legend.
  m_updating = true;
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LEGEND_ANCHOR))) {
    const char* name = OvPlot::AttachEnum::ToReadableString(m_working->GetAttachPoint());
    // The name is looked up from the start of the list; a point without a readable name leaves no
    // row selected.
    list->SetCurSel(name ? list->FindStringExact(-1, name) : -1);
  }
  auto check = [this](UINT id, bool on) {
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(id))) b->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  };
  check(IDC_LEGEND_SHOW, m_working->IsLegendVisible());
  check(IDC_LEGEND_BORDER_VISIBLE, m_working->IsBorderVisible());
  // Any orientation other than 0 selects the second row.
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LEGEND_ORIENTATION)))
    list->SetCurSel(m_working->GetOrientation() != 0 ? 1 : 0);
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LEGEND_ADJUST)))
    list->SetCurSel(int(m_working->GetTextAdjust()));
  SetDlgItemText(IDC_LEGEND_MARGIN, glguiutilities::FormatNumber(m_working->GetBorderMargin()).c_str());
  SetDlgItemText(IDC_LEGEND_WIDTH, glguiutilities::FormatNumber(m_working->GetBorderWidth()).c_str());
  if (m_border && m_border->GetSafeHwnd()) glguiutilities::SetColor(m_border.get(), m_working->GetBorderColor(), nullptr);
  if (m_background && m_background->GetSafeHwnd())
    glguiutilities::SetColor(m_background.get(), m_working->GetBackgroundColor(), nullptr);
  m_updating = false;
  if (!wasChanged) Unchanged();
}

void OvLegendPage::OnShow() {
  if (!m_working) return;
  auto* b = dynamic_cast<CButton*>(GetDlgItem(IDC_LEGEND_SHOW));
  const bool on = b && b->GetCheck() == BST_CHECKED;
  // Compared with what the legend reports as visible, so a click that changes nothing leaves the
  // default visibility rule in force.
  if (on == m_working->IsLegendVisible()) return;
  // An explicit choice overrides showing the legend by its item count.
  m_working->SetUseDefaultVisibility(false);
  m_working->SetVisible(on);
  Changed();
}

void OvLegendPage::OnAnchor() {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LEGEND_ANCHOR));
  if (!m_working || !list || list->GetCurSel() < 0) return;
  CString text;
  // The chosen row's text is turned back into an anchor point, the reverse of the name lookup in
  // UpdateControls. Casting the row number would give the wrong point in a sorted list.
  list->GetLBText(list->GetCurSel(), text);
  auto point = OvPlot::AttachEnum::FromReadableString(text);
  if (point == m_working->GetAttachPoint()) return;
  m_working->SetAttachPoint(point);
  Changed();
}

void OvLegendPage::OnOrientation() {
  const int sel = Selection(IDC_LEGEND_ORIENTATION);
  if (!m_working || sel < 0) return;
  auto o = sel != 0 ? OvPlot::OvLegend::Horisontal : OvPlot::OvLegend::Vertical;
  if (o == m_working->GetOrientation()) return;
  m_working->SetOrientation(o);
  Changed();
}

void OvLegendPage::OnAdjust() {
  const int sel = Selection(IDC_LEGEND_ADJUST);
  // The negative test has to come before the cast below, as -1 stands for no selection and not for
  // an adjustment.
  if (!m_working || sel < 0 || sel == int(m_working->GetTextAdjust())) return;
  m_working->SetTextAdjust(OvPlot::OvLabelStyle::TextAdjust(sel));
  Changed();
}

void OvLegendPage::OnBorderVisible() {
  if (!m_working) return;
  auto* b = dynamic_cast<CButton*>(GetDlgItem(IDC_LEGEND_BORDER_VISIBLE));
  const bool on = b && b->GetCheck() == BST_CHECKED;
  if (on == m_working->IsBorderVisible()) return;
  m_working->SetBorderVisible(on);
  Changed();
}

// Runs on each change of the text, not when the field is left. Text that does not parse, or that
// gives the margin already stored, is ignored without a message, so the last good value stays.
void OvLegendPage::OnMargin() {
  if (!m_working || m_updating) return;
  CString text;
  GetDlgItemText(IDC_LEGEND_MARGIN, text);
  double v = 0;
  if (!glguiutilities::ParseNumber(std::string(text), v) || float(v) == m_working->GetBorderMargin()) return;
  m_working->SetBorderMargin(float(v));
  Changed();
}

void OvLegendPage::OnWidth() {
  if (!m_working || m_updating) return;
  CString text;
  GetDlgItemText(IDC_LEGEND_WIDTH, text);
  double v = 0;
  // Casting to float before comparing matches the stored precision; a typed 0.1 would otherwise
  // never equal the stored 0.1.
  if (!glguiutilities::ParseNumber(std::string(text), v) || float(v) == m_working->GetBorderWidth()) return;
  m_working->SetBorderWidth(float(v));
  Changed();
}

LRESULT OvLegendPage::OnColourChosen(WPARAM colour, LPARAM id) {
  if (!m_working) return 0;
  const unsigned engine = glguiutilities::ColorRefToEngine(static_cast<unsigned long>(colour));
  CColourPickerXP* picker = id == LPARAM(IDC_LEGEND_BORDER_COLOR) ? m_border.get()
                            : id == LPARAM(IDC_LEGEND_BACKGROUND) ? m_background.get()
                                                                  : nullptr;
  // The picker is repainted before the comparison below, so it shows the chosen colour even when
  // the legend already has it.
  if (picker && picker->GetSafeHwnd()) glguiutilities::SetColor(picker, engine, nullptr);
  if (id == LPARAM(IDC_LEGEND_BORDER_COLOR)) {
    if (engine == m_working->GetBorderColor()) return 0;
    m_working->SetBorderColor(engine);
    // One picker serves both the border and the text, so the label colour is set along with the
    // border colour.
    m_working->SetColor(engine);
  } else if (id == LPARAM(IDC_LEGEND_BACKGROUND)) {
    if (engine == m_working->GetBackgroundColor()) return 0;
    m_working->SetBackgroundColor(engine);
  } else {
    return 0;
  }
  Changed();
  return 0;
}

namespace OvPlot {

// The base class is built before m_live and m_working, so the two font functions capture the
// constructor's parameter and not a member. Each holds its own shared pointer to the live legend.
// The legend must not be null, because it is copied here.
LegendHandler::LegendHandler(const boost::shared_ptr<OvLegend>& legend, BasePropertyPageHelper* helper)
    : OvFreetypeFontHandler(
          nullptr, [legend] { return legend->GetFontInfo(); }, [legend](const FontInfo& f) { legend->SetFontInfo(f); },
          helper, false),
      m_live(legend),
      m_working(boost::make_shared<OvLegend>(*legend)) {}

LegendHandler::~LegendHandler() = default;

// Copies setting by setting instead of assigning the whole legend, so whatever is not listed here
// or in CopyLabelLook stays the target's own. A setting added to the page must be added to one of
// the two, or applying would not carry it over.
void LegendHandler::CopyLegend(const OvLegend& from, OvLegend& to) {
  CopyLabelLook(from, to);
  to.SetUseDefaultVisibility(from.IsUseDefaultVisibility());
  to.SetOrientation(from.GetOrientation());
  to.SetLegendTitle(from.GetLegendTitle());
}

void LegendHandler::AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) {
  GetLegendPage()->SetLegend(m_live, m_working, this);
  sheet->AddRefCountedPage(GetLegendPage());
  OvFreetypeFontHandler::AddPages(sheet, subHandlers);
}

void LegendHandler::UpdatePages() {
  // Must run before SetLegend, which refills an open page from the working legend; edits that were
  // not applied are lost here.
  CopyLegend(*m_live, *m_working);
  GetLegendPage()->SetLegend(m_live, m_working, this);
  OvFreetypeFontHandler::UpdatePages();
}

OvSettingsPropertyPage* LegendHandler::ChoosePage(OvSettingsPropertyPage* previous) {
  // Someone who was on a font tab stays on the font tab when moving to this legend; in any other
  // case, including no previous page, the legend tab opens.
  if (previous && dynamic_cast<OvFreetypeFontPage*>(previous)) return GetFontPage();
  return GetLegendPage();
}

bool LegendHandler::ApplyChanges() {
  // The look reaches the live legend first, then the base class applies its own part, and its
  // result is returned.
  CopyLegend(*m_working, *m_live);
  return OvFreetypeFontHandler::ApplyChanges();
}

void LegendHandler::ClearChanges() {
  // Puts the live settings back into the working legend, so a later apply cannot bring the dropped
  // edits back.
  CopyLegend(*m_live, *m_working);
  OvFreetypeFontHandler::ClearChanges();
}

}  // namespace OvPlot
