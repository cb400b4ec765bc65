/*
 * Edits the anchor, offset, colour and visibility of several 3D plot labels through one shared
 * page. The handler passes its selected labels to SetLabels, and UpdateControls turns them into
 * one set of control values, leaving a control undecided where the labels differ. An offset typed
 * by the user goes the other way, through OnOffset, into each held label, and marks the page as
 * changed. While the controls are being filled, m_updating is set so that the filling is not taken
 * for typing.
 */
#include "glplotviews/labels/LabelStyleSettings.h"

#include "glplot/plots/Plot3DLabels.h"
#include "glplot/styles/OvLabel.h"
#include "glplot/styles/StyleEnums.h"
#include "glplotviews/GLGuiUtilities.h"
#include "glplotviews/settings/NumberFields.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/StaticStyles.h"

namespace {

// Runs at load and again from the page's constructor; the lookup at the top lets only the first
// call register the template, whichever of the two comes first.
void RegisterLabelStyleTemplate() {
  if (ui::DialogTemplates::Find(IDD_LABEL_STYLE_PAGE)) return;
  using ui::WidgetKind;
  // The two check boxes add BS_3STATE to these styles, so they can show a third, undecided state
  // when the labels disagree.
  const DWORD field = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  ui::DialogTemplate t;
  t.id = IDD_LABEL_STYLE_PAGE;
  t.caption = "Label Style";
  t.rect = CRect(0, 0, 220, 130);
  t.style = WS_CHILD;
  t.controls = {
      {WidgetKind::Button, IDC_LABEL_SHOW, "Show label", CRect(6, 6, 80, 16), field | BS_3STATE},
      {WidgetKind::Static, 15065, "", CRect(6, 20, 214, 21), kEtchedRule},
      {WidgetKind::Static, IDC_STATIC, "Anchor:", CRect(6, 28, 40, 36)},
      {WidgetKind::ComboBox, IDC_LABEL_ANCHOR, "", CRect(44, 26, 130, 110), field | CBS_DROPDOWNLIST},
      {WidgetKind::Button, IDC_LABEL_CONNECTED, "Connected with point", CRect(6, 44, 110, 54), field | BS_3STATE},
      {WidgetKind::Static, IDC_STATIC, "Offset", CRect(6, 60, 30, 68)},
      {WidgetKind::Static, 15066, "", CRect(32, 64, 214, 65), kEtchedRule},
      {WidgetKind::Static, IDC_STATIC, "X:", CRect(12, 74, 22, 82)},
      {WidgetKind::Edit, IDC_LABEL_OFFSET_X, "", CRect(24, 72, 64, 84), field},
      {WidgetKind::Static, IDC_STATIC, "Y:", CRect(72, 74, 82, 82)},
      {WidgetKind::Edit, IDC_LABEL_OFFSET_Y, "", CRect(84, 72, 124, 84), field},
      {WidgetKind::Static, IDC_STATIC, "Z:", CRect(132, 74, 142, 82)},
      {WidgetKind::Edit, IDC_LABEL_OFFSET_Z, "", CRect(144, 72, 184, 84), field},
      {WidgetKind::Static, 15067, "", CRect(6, 92, 214, 93), kEtchedRule},
      {WidgetKind::Static, IDC_STATIC, "Text color:", CRect(6, 102, 50, 110)},
      {WidgetKind::Button, IDC_LABEL_COLOR, "", CRect(54, 100, 120, 114), field},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterLabelStyleTemplate);

}  // namespace

// ---- page ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(LabelStylePage, LabelStylePageBase)
  ON_EN_CHANGE(IDC_LABEL_OFFSET_X, &LabelStylePage::OnOffsetX)
  ON_EN_CHANGE(IDC_LABEL_OFFSET_Y, &LabelStylePage::OnOffsetY)
  ON_EN_CHANGE(IDC_LABEL_OFFSET_Z, &LabelStylePage::OnOffsetZ)
END_MESSAGE_MAP()

LabelStylePage::LabelStylePage() : LabelStylePageBase(IDD_LABEL_STYLE_PAGE) { RegisterLabelStyleTemplate(); }

LabelStylePage::~LabelStylePage() = default;

LabelStylePage* GetLabelStylePage() {
  static LabelStylePage page;
  return &page;
}

void LabelStylePage::SetLabels(const Styles& styles, OvPlot::OvSettingsHandler* handler) {
  SetSettingsHandler(handler);
  // This copies shared pointers and not labels, so the page edits the very objects it was handed
  // and keeps them alive until the next call.
  m_styles = styles;
  // Before the window exists the labels are only stored; OnInitDialog shows them later.
  if (GetSafeHwnd()) UpdateControls();
}

BOOL LabelStylePage::OnInitDialog() {
  OvSettingsPropertyPage::OnInitDialog();
  InitCommonControls();
  // The dividing lines widen with the page.
  for (UINT id : {15065u, 15066u, 15067u}) AddAnchor(id, TOP_LEFT, TOP_RIGHT);
  UpdateControls();
  return TRUE;
}

void LabelStylePage::UpdateControls() {
  if (!GetSafeHwnd()) return;
  // A page that was clean before the refill is marked clean again at the end, while one with
  // pending edits keeps its mark.
  const bool wasChanged = IsChanged();
  m_updating = true;
  OvPlot::Vector3D offset(0, 0, 0);
  OvPlot::AttachEnum::AttachPoint attach = OvPlot::AttachEnum::AttachPoint(0);
  unsigned colour = 0;
  bool visible = false, connected = false;
  // The flags start as true, so with no labels the offset fields show the zero defaults and not
  // blanks.
  bool same[3] = {true, true, true}, sameAttach = true, sameColour = true, sameVisible = true, sameConnected = true;
  if (!m_styles.empty()) {
    const OvPlot::OvLabel& first = *m_styles.front();
    offset = first.GetDistance();
    attach = first.GetAttachPoint();
    colour = first.GetColor();
    visible = first.IsVisible();
    connected = first.IsConnected();
    // Each value is compared with the first label's. Offsets (0, 5, 2) and (0, 7, 2) leave same[1]
    // false, so Y is blank while X and Z show 0 and 2.
    for (const auto& s : m_styles) {
      same[0] = same[0] && s->GetDistance().x == offset.x;
      same[1] = same[1] && s->GetDistance().y == offset.y;
      same[2] = same[2] && s->GetDistance().z == offset.z;
      sameAttach = sameAttach && s->GetAttachPoint() == attach;
      sameColour = sameColour && s->GetColor() == colour;
      sameVisible = sameVisible && s->IsVisible() == visible;
      sameConnected = sameConnected && s->IsConnected() == connected;
    }
  }
  const float values[3] = {offset.x, offset.y, offset.z};
  const UINT fields[3] = {IDC_LABEL_OFFSET_X, IDC_LABEL_OFFSET_Y, IDC_LABEL_OFFSET_Z};
  for (int i = 0; i < 3; ++i)
    SetDlgItemText(fields[i], same[i] ? glguiutilities::FormatNumber(values[i]).c_str() : "");
  ShowAnchor(sameAttach, attach);
  ShowColour(sameColour, colour);
  ShowThreeState(IDC_LABEL_SHOW, sameVisible, visible);
  ShowThreeState(IDC_LABEL_CONNECTED, sameConnected, connected);
  m_updating = false;
  if (!wasChanged) Unchanged();
}

std::vector<OvPlot::OvLabelStyle*> LabelStylePage::EditedStyles() const { return CommonParts(m_styles); }

void LabelStylePage::SetConnected(bool on) {
  for (const auto& s : m_styles) s->SetConnected(on);
}

// Text that ParseNumber rejects changes nothing and raises no message, so a half-typed entry is
// tolerated.
void LabelStylePage::OnOffset(int component, UINT id) {
  if (m_updating) return;
  CString text;
  GetDlgItemText(id, text);
  double value = 0;
  if (!glguiutilities::ParseNumber(std::string(text), value)) return;
  for (const auto& s : m_styles) {
    // The whole vector is read and written back so that the other two components stay each label's
    // own: typing 9 for Y turns (1, 2, 3) and (4, 5, 6) into (1, 9, 3) and (4, 9, 6).
    OvPlot::Vector3D d = s->GetDistance();
    (component == 0 ? d.x : component == 1 ? d.y : d.z) = float(value);
    s->SetDistance(d);
  }
  Changed();
}

// ---- handler ------------------------------------------------------------------------

namespace OvPlot {

OvSettingsPropertyPage* LabelStyleParentHandler::ShowStylePage(const SubHandlerList& selection) {
  GetLabelStylePage()->SetLabels(GetSelectedLabels(selection), this);
  return GetLabelStylePage();
}

OvSettingsPropertyPage* LabelStyleParentHandler::StylePage() const { return GetLabelStylePage(); }

}  // namespace OvPlot
