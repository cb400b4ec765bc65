/*
 * Lets the user edit several 2D label styles at once on one dialog page, which is made once and
 * pointed at new styles through SetLabels. UpdateControls reads the styles into the controls; the
 * control handlers write a changed control back and report it with Changed(). The styles are the
 * handler's working copies, so the plot's own stay untouched until the handler applies. Fonts take
 * another path: SyncFonts copies them from the handler's font list, which decides whether the
 * rotation field is usable.
 */
#include "glplotviews/labels/Label2DStyleSettings.h"

#include "glplot/fonts/OvFont.h"
#include "glplot/plots/Plot2DLabels.h"
#include "glplot/styles/OvLabel2D.h"
#include "glplot/styles/StyleEnums.h"
#include "glplotviews/settings/NumberFields.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/StaticStyles.h"

namespace {

// The dividing lines have ids of their own so that OnInitDialog can anchor them; the plain texts
// share IDC_STATIC.
constexpr UINT kLabel2DSeparators[3] = {15065, 15067, 15149};

void RegisterLabel2DStyleTemplate() {
  // Runs both at load and from the page's constructor; a later run finds the template and leaves
  // it alone.
  if (ui::DialogTemplates::Find(IDD_LABEL2D_STYLE_PAGE)) return;
  using ui::WidgetKind;
  const DWORD field = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  ui::DialogTemplate t;
  t.id = IDD_LABEL2D_STYLE_PAGE;
  t.caption = "Label Style";
  t.rect = CRect(0, 0, 220, 160);
  t.style = WS_CHILD;
  // A BS_3STATE box does not change by itself when clicked, so the click handlers have to set its
  // new state.
  t.controls = {
      {WidgetKind::Button, IDC_LABEL_SHOW, "Show label", CRect(6, 6, 80, 16), field | BS_3STATE},
      {WidgetKind::Static, kLabel2DSeparators[0], "", CRect(6, 20, 214, 21), kEtchedRule},
      {WidgetKind::Static, IDC_STATIC, "Anchor:", CRect(6, 28, 40, 36)},
      {WidgetKind::ComboBox, IDC_LABEL_ANCHOR, "", CRect(44, 26, 130, 110), field | CBS_DROPDOWNLIST},
      {WidgetKind::Static, IDC_STATIC, "Offset:", CRect(6, 44, 40, 52)},
      {WidgetKind::Edit, IDC_LABEL2D_OFFSET, "", CRect(44, 42, 84, 54), field},
      {WidgetKind::Static, IDC_STATIC, "Rotation:", CRect(96, 44, 130, 52)},
      {WidgetKind::Edit, IDC_LABEL2D_ROTATION, "", CRect(134, 42, 174, 54), field},
      {WidgetKind::Static, kLabel2DSeparators[1], "", CRect(6, 60, 214, 61), kEtchedRule},
      {WidgetKind::Button, IDC_LABEL_CONNECTED, "Connected with attach point", CRect(6, 66, 130, 76),
       field | BS_3STATE},
      {WidgetKind::Static, IDC_STATIC, "Connection line", CRect(6, 82, 70, 90)},
      {WidgetKind::Static, kLabel2DSeparators[2], "", CRect(72, 86, 214, 87), kEtchedRule},
      {WidgetKind::Static, IDC_STATIC, "Pattern:", CRect(12, 96, 44, 104)},
      {WidgetKind::ComboBox, IDC_LABEL2D_LINE_PATTERN, "", CRect(48, 94, 130, 160), field | CBS_DROPDOWNLIST},
      {WidgetKind::Static, IDC_STATIC, "Width:", CRect(138, 96, 164, 104)},
      {WidgetKind::Edit, IDC_LABEL2D_LINE_WIDTH, "", CRect(166, 94, 206, 106), field},
      {WidgetKind::Static, IDC_STATIC, "Text color:", CRect(6, 122, 50, 130)},
      {WidgetKind::Button, IDC_LABEL_COLOR, "", CRect(54, 120, 120, 134), field},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterLabel2DStyleTemplate);

// Bitmap and pixmap fonts cannot be turned.
bool Label2DFontIsScalable(const OvPlot::OvLabel2D& style) {
  const OvPlot::OvFont* font = style.GetFontPointer();
  return !OvPlot::FontInfo::Is2DFont(font ? font->GetFontType() : style.GetFontInfo().type);
}

}  // namespace

// ---- page ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(Label2DStylePage, LabelStylePageBase)
  ON_CBN_SELCHANGE(IDC_LABEL2D_LINE_PATTERN, &Label2DStylePage::OnLinePattern)
  ON_EN_CHANGE(IDC_LABEL2D_OFFSET, &Label2DStylePage::OnOffset)
  ON_EN_CHANGE(IDC_LABEL2D_ROTATION, &Label2DStylePage::OnRotation)
  ON_EN_CHANGE(IDC_LABEL2D_LINE_WIDTH, &Label2DStylePage::OnLineWidth)
END_MESSAGE_MAP()

Label2DStylePage::Label2DStylePage() : LabelStylePageBase(IDD_LABEL2D_STYLE_PAGE) { RegisterLabel2DStyleTemplate(); }

Label2DStylePage::~Label2DStylePage() = default;

// One page serves all callers, made on the first call. SetLabels has to come before showing it, or
// it still edits the styles of the previous selection.
Label2DStylePage* GetLabel2DStylePage() {
  static Label2DStylePage page;
  return &page;
}

// The two lists run in parallel: styles[k] has its font at fonts[fontIndexes[k]]. The font list is
// borrowed, not copied, so it must stay alive while the page uses it. Without a window the values
// are just stored, and OnInitDialog shows them later.
void Label2DStylePage::SetLabels(const Styles& styles, std::vector<OvPlot::FontInfo>* fonts,
                                 const std::vector<unsigned>& fontIndexes, OvPlot::OvSettingsHandler* handler) {
  SetSettingsHandler(handler);
  m_styles = styles;
  m_fonts = fonts;
  m_fontIndexes = fontIndexes;
  if (GetSafeHwnd()) UpdateControls();
}

BOOL Label2DStylePage::OnInitDialog() {
  OvSettingsPropertyPage::OnInitDialog();
  InitCommonControls();
  // The dividing lines widen with the page.
  for (UINT id : kLabel2DSeparators) AddAnchor(id, TOP_LEFT, TOP_RIGHT);
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LABEL2D_LINE_PATTERN))) {
    // Filled before UpdateControls runs, which selects the pattern by its name and would find
    // nothing in an empty list.
    list->ResetContent();
    for (int i = 0; i < OvPlot::LineStyleEnum::kCount; ++i)
      list->AddString(OvPlot::LineStyleEnum::ToString(OvPlot::LineStyleEnum::LineStyle(i)));
  }
  UpdateControls();
  return TRUE;
}

void Label2DStylePage::SyncFonts() {
  if (!m_fonts) return;
  // Stops at the shorter list and skips an index past the end of the font list, which shrinks when
  // the plot removes a style.
  for (std::size_t k = 0; k < m_styles.size() && k < m_fontIndexes.size(); ++k) {
    if (m_fontIndexes[k] >= m_fonts->size()) continue;
    const OvPlot::FontInfo& font = (*m_fonts)[m_fontIndexes[k]];
    // Does not call Changed(): the choice is already in the handler's font list, which is what
    // Apply reads, and the working copy just catches up.
    if (m_styles[k]->GetFontInfo() != font) m_styles[k]->SetFontInfo(font);
  }
}

bool Label2DStylePage::AllFontsScalable() const {
  for (const auto& s : m_styles)
    if (!Label2DFontIsScalable(*s)) return false;
  return true;
}

BOOL Label2DStylePage::OnSetActive() {
  // Fonts come first, because the state of the rotation field is worked out from the styles'
  // fonts, which may lag behind a choice on the font tab.
  SyncFonts();
  if (CWnd* rotation = GetDlgItem(IDC_LABEL2D_ROTATION)) rotation->EnableWindow(AllFontsScalable());
  return OvSettingsPropertyPage::OnSetActive();
}

void Label2DStylePage::UpdateControls() {
  if (!GetSafeHwnd() || m_styles.empty()) return;
  const bool wasChanged = IsChanged();
  // Setting the text of an edit box sends EN_CHANGE at once. The flag makes SetNumber ignore it;
  // otherwise filling the fields would count as typing.
  m_updating = true;
  const OvPlot::OvLabel2D& first = *m_styles.front();
  bool sameAttach = true, sameColour = true, sameVisible = true, sameConnected = true, sameDistance = true;
  bool sameRotation = true, samePattern = true, sameWidth = true;
  // Compares each style with the first, property by property. Rotations 0 and 45 make sameRotation
  // false and leave the rotation box blank, while an offset of 2 in both is still shown.
  for (const auto& s : m_styles) {
    sameAttach = sameAttach && s->GetAttachPoint() == first.GetAttachPoint();
    sameColour = sameColour && s->GetColor() == first.GetColor();
    sameVisible = sameVisible && s->IsVisible() == first.IsVisible();
    sameConnected = sameConnected && s->IsConnected() == first.IsConnected();
    sameDistance = sameDistance && s->GetDistance() == first.GetDistance();
    sameRotation = sameRotation && s->GetRotation() == first.GetRotation();
    samePattern = samePattern && s->GetLineStyle().GetLineStyle() == first.GetLineStyle().GetLineStyle();
    sameWidth = sameWidth && s->GetLineStyle().GetLineWidth() == first.GetLineStyle().GetLineWidth();
  }
  ShowAnchor(sameAttach, first.GetAttachPoint());
  ShowColour(sameColour, first.GetColor());
  ShowThreeState(IDC_LABEL_SHOW, sameVisible, first.IsVisible());
  ShowThreeState(IDC_LABEL_CONNECTED, sameConnected, first.IsConnected());
  auto number = [this](UINT id, bool same, float value) {
    SetDlgItemText(id, same ? glguiutilities::FormatNumber(value).c_str() : "");
  };
  number(IDC_LABEL2D_OFFSET, sameDistance, first.GetDistance());
  if (CWnd* rotation = GetDlgItem(IDC_LABEL2D_ROTATION)) rotation->EnableWindow(AllFontsScalable());
  number(IDC_LABEL2D_ROTATION, sameRotation, first.GetRotation());
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LABEL2D_LINE_PATTERN))) {
    const char* name = OvPlot::LineStyleEnum::ToString(first.GetLineStyle().GetLineStyle());
    if (samePattern && name) list->SelectString(-1, name);
    else list->SetCurSel(-1);
  }
  number(IDC_LABEL2D_LINE_WIDTH, sameWidth, first.GetLineStyle().GetLineWidth());
  m_updating = false;
  // Showing values is no edit: a page without changes is put back to unchanged, and one with
  // pending changes keeps its mark.
  if (!wasChanged) Unchanged();
}

std::vector<OvPlot::OvLabelStyle*> Label2DStylePage::EditedStyles() const { return CommonParts(m_styles); }

void Label2DStylePage::SetConnected(bool on) {
  for (const auto& s : m_styles) s->SetConnected(on);
}

// The two functions pick the property, so one routine serves offset, rotation and line width. It
// runs at each change of the text: typing 12 sets 1 first and then 12. Text that ParseNumber
// rejects leaves the styles as they were.
void Label2DStylePage::SetNumber(UINT id, float (*get)(const OvPlot::OvLabel2D&), void (*set)(OvPlot::OvLabel2D&, float)) {
  if (m_updating) return;
  CString text;
  GetDlgItemText(id, text);
  double number = 0;
  if (!glguiutilities::ParseNumber(std::string(text), number)) return;
  const float value = float(number);
  // Only the styles whose value differs are changed.
  for (const auto& s : m_styles)
    if (get(*s) != value) {
      set(*s, value);
      // With values 2 and 5, entering 5 changes the first style alone; entering a value that all
      // of them have does not mark the page.
      Changed();
    }
}

void Label2DStylePage::OnOffset() {
  SetNumber(
      IDC_LABEL2D_OFFSET, [](const OvPlot::OvLabel2D& s) { return s.GetDistance(); },
      [](OvPlot::OvLabel2D& s, float v) { s.SetDistance(v); });
}

void Label2DStylePage::OnRotation() {
  SetNumber(
      IDC_LABEL2D_ROTATION, [](const OvPlot::OvLabel2D& s) { return s.GetRotation(); },
      [](OvPlot::OvLabel2D& s, float v) { s.SetRotation(v); });
}

void Label2DStylePage::OnLineWidth() {
  SetNumber(
      IDC_LABEL2D_LINE_WIDTH, [](const OvPlot::OvLabel2D& s) { return s.GetLineStyle().GetLineWidth(); },
      [](OvPlot::OvLabel2D& s, float v) { s.GetLineStyle().SetLineWidth(v); });
}

void Label2DStylePage::OnLinePattern() {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LABEL2D_LINE_PATTERN));
  if (m_updating || !list || list->GetCurSel() < 0) return;
  CString text;
  // The pattern is found from the entry's text, not its position, so the order of the list does
  // not matter.
  list->GetLBText(list->GetCurSel(), text);
  const OvPlot::LineStyleEnum::LineStyle pattern = OvPlot::LineStyleEnum::ToLineStyle(text);
  for (const auto& s : m_styles)
    if (s->GetLineStyle().GetLineStyle() != pattern) {
      s->GetLineStyle().SetLineStyle(pattern);
      Changed();
    }
}

// ---- handler ------------------------------------------------------------------------

namespace OvPlot {

// The working copies and indexes come from the same selection, so they match place by place.
// Passing the font list by address lets the page see later choices on the font tab.
OvSettingsPropertyPage* Label2DStyleParentHandler::ShowStylePage(const SubHandlerList& selection) {
  GetLabel2DStylePage()->SetLabels(GetSelectedLabels(selection), &Fonts(), GetSelectedIndexes(selection), this);
  return GetLabel2DStylePage();
}

OvSettingsPropertyPage* Label2DStyleParentHandler::StylePage() const { return GetLabel2DStylePage(); }

}  // namespace OvPlot
