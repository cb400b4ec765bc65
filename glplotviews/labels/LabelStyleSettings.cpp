#include "glplotviews/labels/LabelStyleSettings.h"

#include <typeinfo>

#include "glplot/fonts/OvFont.h"
#include "glplot/plots/Plot3DLabels.h"
#include "glplot/styles/OvLabel.h"
#include "glplot/styles/StyleEnums.h"
#include "glplotviews/GLGuiUtilities.h"
#include "glplotviews/fonts/OvFreetypeFontHandler.h"
#include "glplotviews/settings/NoPropertiesPage.h"
#include "glplotviews/settings/NumberFields.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/DialogTemplate.h"

namespace {

constexpr int kLabelAnchorCount = 9;

void RegisterLabelStyleTemplate() {
  if (ui::DialogTemplates::Find(IDD_LABEL_STYLE_PAGE)) return;
  using ui::WidgetKind;
  const DWORD field = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  ui::DialogTemplate t;
  t.id = IDD_LABEL_STYLE_PAGE;
  t.caption = "Label Style";
  t.rect = CRect(0, 0, 220, 130);
  t.style = WS_CHILD;
  t.controls = {
      {WidgetKind::Button, IDC_LABEL_SHOW, "Show label", CRect(6, 6, 80, 16), field | BS_3STATE},
      {WidgetKind::Static, 15065, "", CRect(6, 20, 214, 21)},
      {WidgetKind::Static, IDC_STATIC, "Anchor:", CRect(6, 28, 40, 36)},
      {WidgetKind::ComboBox, IDC_LABEL_ANCHOR, "", CRect(44, 26, 130, 110), field | CBS_DROPDOWNLIST},
      {WidgetKind::Button, IDC_LABEL_CONNECTED, "Connected with point", CRect(6, 44, 110, 54), field | BS_3STATE},
      {WidgetKind::Static, IDC_STATIC, "Offset", CRect(6, 60, 30, 68)},
      {WidgetKind::Static, 15066, "", CRect(32, 64, 214, 65)},
      {WidgetKind::Static, IDC_STATIC, "X:", CRect(12, 74, 22, 82)},
      {WidgetKind::Edit, IDC_LABEL_OFFSET_X, "", CRect(24, 72, 64, 84), field},
      {WidgetKind::Static, IDC_STATIC, "Y:", CRect(72, 74, 82, 82)},
      {WidgetKind::Edit, IDC_LABEL_OFFSET_Y, "", CRect(84, 72, 124, 84), field},
      {WidgetKind::Static, IDC_STATIC, "Z:", CRect(132, 74, 142, 82)},
      {WidgetKind::Edit, IDC_LABEL_OFFSET_Z, "", CRect(144, 72, 184, 84), field},
      {WidgetKind::Static, 15067, "", CRect(6, 92, 214, 93)},
      {WidgetKind::Static, IDC_STATIC, "Text color:", CRect(6, 102, 50, 110)},
      {WidgetKind::Button, IDC_LABEL_COLOR, "", CRect(54, 100, 120, 114), field},
  };
  ui::DialogTemplates::Register(t);
}

}  // namespace

// ---- page ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(LabelStylePage, OvSettingsPropertyPage)
  ON_BN_CLICKED(IDC_LABEL_SHOW, &LabelStylePage::OnShow)
  ON_BN_CLICKED(IDC_LABEL_CONNECTED, &LabelStylePage::OnConnected)
  ON_CBN_SELCHANGE(IDC_LABEL_ANCHOR, &LabelStylePage::OnAnchor)
  ON_EN_CHANGE(IDC_LABEL_OFFSET_X, &LabelStylePage::OnOffsetX)
  ON_EN_CHANGE(IDC_LABEL_OFFSET_Y, &LabelStylePage::OnOffsetY)
  ON_EN_CHANGE(IDC_LABEL_OFFSET_Z, &LabelStylePage::OnOffsetZ)
  ON_MESSAGE(CPN_SELENDOK, &LabelStylePage::OnColourChosen)
END_MESSAGE_MAP()

LabelStylePage::LabelStylePage()
    : OvSettingsPropertyPage(IDD_LABEL_STYLE_PAGE, 0, nullptr, 0xFFFFFFFFu), m_colour(std::make_unique<CColourPickerXP>()) {
  RegisterLabelStyleTemplate();
}

LabelStylePage::~LabelStylePage() = default;

LabelStylePage* GetLabelStylePage() {
  static LabelStylePage page;
  return &page;
}

void LabelStylePage::SetLabels(const Styles& styles, OvPlot::OvSettingsHandler* handler) {
  SetSettingsHandler(handler);
  m_styles = styles;
  if (GetSafeHwnd()) UpdateControls();
}

BOOL LabelStylePage::OnInitDialog() {
  OvSettingsPropertyPage::OnInitDialog();
  for (UINT id : {IDC_LABEL_SHOW, IDC_LABEL_CONNECTED})
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(id))) b->SetButtonStyle(BS_3STATE);
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LABEL_ANCHOR))) {
    list->ResetContent();
    for (int i = 0; i < kLabelAnchorCount; ++i)
      list->AddString(OvPlot::AttachEnum::ToReadableString(OvPlot::AttachEnum::AttachPoint(i)));
  }
  // The picker of an earlier page window went with that window.
  m_colour = std::make_unique<CColourPickerXP>();
  if (GetDlgItem(IDC_LABEL_COLOR)) {
    m_colour->SubclassDlgItem(IDC_LABEL_COLOR, this);
    m_colour->SetStyle(1);
  }
  UpdateControls();
  return TRUE;
}

void LabelStylePage::UpdateControls() {
  if (!GetSafeHwnd()) return;
  const bool wasChanged = IsChanged();
  m_updating = true;
  OvPlot::Vector3D offset(0, 0, 0);
  OvPlot::AttachEnum::AttachPoint attach = OvPlot::AttachEnum::AttachPoint(0);
  unsigned colour = 0;
  bool visible = false, connected = false;
  bool same[3] = {true, true, true}, sameAttach = true, sameColour = true, sameVisible = true, sameConnected = true;
  if (!m_styles.empty()) {
    const OvPlot::OvLabel& first = *m_styles.front();
    offset = first.GetDistance();
    attach = first.GetAttachPoint();
    colour = first.GetColor();
    visible = first.IsVisible();
    connected = first.IsConnected();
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
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LABEL_ANCHOR))) {
    if (sameAttach) list->SelectString(-1, OvPlot::AttachEnum::ToReadableString(attach));
    else list->SetCurSel(-1);
  }
  if (sameColour) glguiutilities::SetColor(m_colour.get(), colour, nullptr);
  else glguiutilities::SetColor(m_colour.get(), 0xFFFFFFFFu, "No Color");
  auto check = [this](UINT id, bool same, bool on) {
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(id))) b->SetCheck(!same ? BST_INDETERMINATE : on ? BST_CHECKED : BST_UNCHECKED);
  };
  check(IDC_LABEL_SHOW, sameVisible, visible);
  check(IDC_LABEL_CONNECTED, sameConnected, connected);
  m_updating = false;
  if (!wasChanged) Unchanged();
}

bool LabelStylePage::ThreeStateClick(UINT id) {
  auto* b = dynamic_cast<CButton*>(GetDlgItem(id));
  // Unchecked or undecided becomes checked, checked becomes unchecked.
  const bool on = !b || b->GetCheck() != BST_CHECKED;
  if (b) b->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  return on;
}

void LabelStylePage::OnShow() {
  const bool on = ThreeStateClick(IDC_LABEL_SHOW);
  for (const auto& s : m_styles) s->SetVisible(on);
  Changed();
}

void LabelStylePage::OnConnected() {
  const bool on = ThreeStateClick(IDC_LABEL_CONNECTED);
  for (const auto& s : m_styles) s->SetConnected(on);
  Changed();
}

void LabelStylePage::OnAnchor() {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LABEL_ANCHOR));
  if (m_updating || !list || list->GetCurSel() < 0) return;
  CString text;
  list->GetLBText(list->GetCurSel(), text);
  const auto attach = OvPlot::AttachEnum::FromReadableString(text);
  for (const auto& s : m_styles) s->SetAttachPoint(attach);
  Changed();
}

void LabelStylePage::OnOffset(int component, UINT id) {
  if (m_updating) return;
  CString text;
  GetDlgItemText(id, text);
  double value = 0;
  if (!glguiutilities::ParseNumber(std::string(text), value)) return;
  for (const auto& s : m_styles) {
    OvPlot::Vector3D d = s->GetDistance();
    (component == 0 ? d.x : component == 1 ? d.y : d.z) = float(value);
    s->SetDistance(d);
  }
  Changed();
}

LRESULT LabelStylePage::OnColourChosen(WPARAM colour, LPARAM id) {
  if (id != LPARAM(IDC_LABEL_COLOR)) return 1;
  const unsigned value = glguiutilities::ColorRefToEngine(static_cast<unsigned long>(colour));
  glguiutilities::SetColor(m_colour.get(), value, nullptr);
  for (const auto& s : m_styles) s->SetColor(value);
  Changed();
  return 1;
}

// ---- handler ------------------------------------------------------------------------

namespace OvPlot {

LabelStyleParentHandler::LabelStyleParentHandler(BasePropertyPageHelper* helper)
    : OvSettingsHandler(helper), m_fontPage(std::make_unique<OvFreetypeFontPage>()) {}

LabelStyleParentHandler::~LabelStyleParentHandler() {
  m_working.clear();
  m_entries.clear();
  m_added.disconnect();
  m_removed.disconnect();
  m_selection.clear();
  m_labels.reset();
  m_fonts.clear();
  m_fontPage.reset();
}

std::string LabelStyleParentHandler::EntryName(std::size_t position) { return "Label " + std::to_string(position); }

FontInfo LabelStyleParentHandler::FontOf(const OvLabel& style) {
  const boost::shared_ptr<OvFont> font = style.GetFont();
  return font ? font->GetFontInfo() : style.GetFontInfo();
}

void LabelStyleParentHandler::SetLabels(const boost::shared_ptr<Plot3DLabels>& labels, BasePropertyPageHelper* helper) {
  SetHelper(helper);
  m_labels = labels;
  RebuildLabels();
}

void LabelStyleParentHandler::RebuildLabels() {
  m_added.disconnect();
  m_removed.disconnect();
  m_entries.clear();
  m_working.clear();
  m_fonts.clear();
  if (!m_labels) return;
  m_added = m_labels->LabelAdded.connect([this](const LabelPtr& style) { OnLabelAdded(style); });
  m_removed = m_labels->LabelRemoved.connect([this](const LabelPtr& style) { OnLabelRemoved(style); });
  for (auto it = m_labels->begin(); it != m_labels->end(); ++it) {
    const LabelPtr live = *it;
    if (!live) continue;
    m_entries.emplace_back(EntryName(m_entries.size() + 1), live);
    m_working.emplace_back(new OvLabel(*live));
    m_fonts.push_back(FontOf(*live));
  }
}

void LabelStyleParentHandler::OnLabelAdded(const LabelPtr& style) {
  if (!style) return;
  m_entries.emplace_back(EntryName(m_entries.size() + 1), style);
  m_working.emplace_back(new OvLabel(*style));
  m_fonts.push_back(FontOf(*style));
  SubHandlersChanged(this);
}

void LabelStyleParentHandler::OnLabelRemoved(const LabelPtr& style) {
  for (std::size_t p = 0; p < m_entries.size(); ++p) {
    if (m_entries[p].second != style) continue;
    m_entries.erase(m_entries.begin() + std::ptrdiff_t(p));
    m_working.erase(m_working.begin() + std::ptrdiff_t(p));
    m_fonts.erase(m_fonts.begin() + std::ptrdiff_t(p));
    for (std::size_t k = 0; k < m_entries.size(); ++k) m_entries[k].first = EntryName(k + 1);
    SubHandlersChanged(this);
    return;
  }
}

std::string LabelStyleParentHandler::GetHandlerString(unsigned index) const { return EntryName(index + 1); }

void LabelStyleParentHandler::GetSubHandlers(SubHandlerList& list) const {
  list.clear();
  for (std::size_t k = 0; k < m_entries.size(); ++k) AddSubHandler(list, {m_entries[k].first, int(k)});
}

std::vector<LabelStyleParentHandler::LabelPtr> LabelStyleParentHandler::GetSelectedLabels(const SubHandlerList& list) const {
  std::vector<LabelPtr> out;
  for (unsigned k : GetSelectedIndexes(list)) out.push_back(m_working[k]);
  return out;
}

std::vector<unsigned> LabelStyleParentHandler::GetSelectedIndexes(const SubHandlerList& list) const {
  std::vector<unsigned> out;
  for (const auto& entry : list)
    for (std::size_t k = 0; k < m_entries.size(); ++k)
      if (m_entries[k].first == entry.first) {
        out.push_back(unsigned(k));
        break;
      }
  return out;
}

void LabelStyleParentHandler::AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) {
  if (!sheet) return;
  m_selection = subHandlers;
  if (subHandlers.empty()) {
    sheet->AddRefCountedPage(GetNoPropertiesPage());
    return;
  }
  GetLabelStylePage()->SetLabels(GetSelectedLabels(subHandlers), this);
  sheet->AddRefCountedPage(GetLabelStylePage());
  m_fontPage->SetFonts(&m_fonts, GetSelectedIndexes(subHandlers), true, this);
  sheet->AddRefCountedPage(m_fontPage.get());
}

void LabelStyleParentHandler::UpdatePages() {
  RebuildLabels();
  GetLabelStylePage()->SetLabels(GetSelectedLabels(m_selection), this);
  m_fontPage->SetFonts(&m_fonts, GetSelectedIndexes(m_selection), true, this);
}

OvSettingsPropertyPage* LabelStyleParentHandler::ChoosePage(OvSettingsPropertyPage* previous) {
  if (m_selection.empty()) return GetNoPropertiesPage();
  if (previous != nullptr && typeid(*previous) == typeid(*m_fontPage)) return m_fontPage.get();
  return GetLabelStylePage();
}

void LabelStyleParentHandler::CopyLabelStyle(const OvLabel& source, OvLabel& target) {
  target.SetVisible(source.IsVisible());
  target.SetAttachPoint(source.GetAttachPoint());
  target.SetColor(source.GetColor());
  target.SetDistance(source.GetDistance());
  target.SetConnected(source.IsConnected());
  target.SetTextAdjust(source.GetTextAdjust());
  target.SetXRotation(source.GetXRotation());
  target.SetYRotation(source.GetYRotation());
  target.SetZRotation(source.GetZRotation());
}

bool LabelStyleParentHandler::ApplyChanges() {
  for (std::size_t k = 0; k < m_entries.size(); ++k) CopyLabelStyle(*m_working[k], *m_entries[k].second);
  for (std::size_t k = 0; k < m_entries.size(); ++k) m_entries[k].second->SetFontInfo(m_fonts[k]);
  return OvSettingsHandler::ApplyChanges();
}

void LabelStyleParentHandler::ClearChanges() {
  for (std::size_t k = 0; k < m_entries.size(); ++k) {
    CopyLabelStyle(*m_entries[k].second, *m_working[k]);
    m_fonts[k] = FontOf(*m_entries[k].second);
  }
  OvSettingsHandler::ClearChanges();
}

}  // namespace OvPlot
