/*
 * Builds the dialog templates for three kinds of style page and moves values between their
 * controls and a list of working style copies. SetStyles and OnInitDialog both lead to
 * UpdateControls, which shows the values the copies share and then runs ApplyControls. An edit by
 * the user reaches a notification handler, which runs ApplyControls to write the controls into the
 * working copies and marks the page changed. The live styles are written only by
 * ApplyWorkingCopies, which OnApply calls, and it pairs the two lists by position, so they must
 * keep the same length and order.
 */
#include "glplotviews/symbols/SymbolStylePage.h"

#include <string>

#include "glplot/styles/StyleEnums.h"
#include "glplot/styles/SymbolStyle.h"
#include "glplot/styles/SymbolStyleFactory.h"
#include "glplotviews/GLGuiUtilities.h"
#include "glplotviews/settings/NumberFields.h"
#include "glplotviews/settings/OvSettingsHandler.h"
#include "glplotviews/symbols/SymbolStyleControl.h"
#include "guicomponents/CheckComboBox.h"
#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/StaticStyles.h"

namespace {

// What each of the three templates holds.
struct SymbolPageKind {
  UINT id;
  const char* caption;
  const char* show;
  // These three flags choose the optional rows. The colour, draw style, line style and fill style
  // rows are in each template.
  bool shape;
  bool size;
  bool opacity;
};

constexpr SymbolPageKind kSymbolPageKinds[] = {
    {IDD_SYMBOL_STYLE_PAGE, "Symbol Style", "Show symbols", true, true, false},
    {IDD_REGION_STYLE_PAGE, "Region Style", "Show region", false, false, true},
    {IDD_HIGHLIGHT_STYLE_PAGE, "Highlight Style", "Show symbols", true, false, true},
};

// Runs at load and again from the page constructor, so an id that is already registered returns at
// once. An id that is not in the table registers nothing.
void RegisterSymbolPageTemplate(UINT id) {
  if (ui::DialogTemplates::Find(id)) return;
  const SymbolPageKind* kind = nullptr;
  for (const SymbolPageKind& k : kSymbolPageKinds)
    if (k.id == id) kind = &k;
  if (!kind) return;
  using ui::WidgetKind;
  const DWORD field = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  ui::DialogTemplate t;
  t.id = id;
  t.caption = kind->caption;
  t.rect = CRect(0, 0, 210, 154);
  t.style = WS_CHILD;
  // BS_3STATE gives the box an undecided state, for a selection that holds both visible and hidden
  // styles.
  t.controls.push_back({WidgetKind::Button, IDC_SYMBOL_SHOW, kind->show, CRect(6, 6, 90, 16), field | BS_3STATE});
  t.controls.push_back({WidgetKind::Static, IDC_SYMBOL_SEPARATOR, "", CRect(0, 20, 208, 21), kEtchedRule,
                        ui::AnchorLeft | ui::AnchorTop | ui::AnchorRight});
  // Top of the next row; each row that is present moves it down by 16. The symbol template gets
  // shape at 28, colour 44, draw style 60, size 76, line style 92 and fill style 108. The region
  // template has colour at 28, draw style 44, line style 60, opacity 76 and fill style 92.
  int y = 28;
  if (kind->shape) {
    t.controls.push_back({WidgetKind::Static, IDC_STATIC, "Shape:", CRect(6, y + 2, 50, y + 10)});
    // The height of a combo box includes its dropped list, hence 100 here for a row of 16.
    t.controls.push_back({WidgetKind::ComboBox, IDC_SYMBOL_SHAPE, "", CRect(52, y, 122, y + 100), field | CBS_DROPDOWNLIST});
    y += 16;
  }
  t.controls.push_back({WidgetKind::Static, IDC_STATIC, "Color:", CRect(6, y + 2, 50, y + 10)});
  t.controls.push_back({WidgetKind::Button, IDC_SYMBOL_COLOR, "", CRect(52, y, 122, y + 14), field});
  y += 16;
  t.controls.push_back({WidgetKind::Static, IDC_STATIC, "Draw style:", CRect(6, y + 2, 50, y + 10)});
  t.controls.push_back(
      {WidgetKind::ComboBox, IDC_SYMBOL_DRAW_STYLE, "", CRect(52, y, 122, y + 60), field | CBS_DROPDOWNLIST});
  y += 16;
  if (kind->size) {
    t.controls.push_back({WidgetKind::Static, IDC_STATIC, "Size:", CRect(6, y + 2, 50, y + 10)});
    t.controls.push_back({WidgetKind::Edit, IDC_SYMBOL_SIZE, "", CRect(52, y, 92, y + 12), field});
    y += 16;
  }
  t.controls.push_back({WidgetKind::Static, IDC_STATIC, "Line style:", CRect(6, y + 2, 50, y + 10)});
  t.controls.push_back(
      {WidgetKind::ComboBox, IDC_SYMBOL_LINE_STYLE, "", CRect(52, y, 122, y + 80), field | CBS_DROPDOWNLIST});
  y += 16;
  if (kind->opacity) {
    t.controls.push_back({WidgetKind::Static, IDC_STATIC, "Opacity (%):", CRect(6, y + 2, 50, y + 10)});
    // CBS_DROPDOWN, unlike the other lists, lets the user type a percentage, so this box needs
    // both the selection and the edit notification.
    t.controls.push_back({WidgetKind::ComboBox, IDC_SYMBOL_OPACITY, "", CRect(52, y, 92, y + 60), field | CBS_DROPDOWN});
    y += 16;
  }
  t.controls.push_back({WidgetKind::Static, IDC_SYMBOL_FILL_LABEL, "Fill style:", CRect(6, y + 2, 50, y + 10)});
  t.controls.push_back(
      {WidgetKind::ComboBox, IDC_SYMBOL_FILL_STYLE, "", CRect(52, y, 122, y + 80), field | CBS_DROPDOWNLIST});
  // Only marks the place of the preview: OnInitDialog creates the 3D control from this static.
  t.controls.push_back({WidgetKind::Static, IDC_SYMBOL_PREVIEW, "", CRect(128, 28, 204, 148), WS_CHILD | WS_VISIBLE,
                        ui::AnchorAll});
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD([] {
  for (const SymbolPageKind& kind : kSymbolPageKinds) RegisterSymbolPageTemplate(kind.id);
});

// Null when the template has no such control, since dynamic_cast passes a null pointer through.
// Callers must test the result.
CComboBox* SymbolPageCombo(CWnd* page, UINT id) { return dynamic_cast<CComboBox*>(page->GetDlgItem(int(id))); }

// Empty for a null list as well as for a list with nothing selected, which callers read as "no
// value chosen".
CString SymbolPageSelectedText(CComboBox* list) {
  CString text;
  if (list && list->GetCurSel() >= 0) list->GetLBText(list->GetCurSel(), text);
  return text;
}

// Values that differ clear the selection, and ApplyControls then leaves that property of the
// copies alone. A name that is not in the list also clears it, because FindStringExact returns -1.
void SymbolPageSelect(CComboBox* list, const std::string& name, bool common) {
  if (list) list->SetCurSel(common ? list->FindStringExact(-1, name.c_str()) : -1);
}

}  // namespace

namespace OvPlot {

BEGIN_MESSAGE_MAP(SymbolStylePage, OvSettingsPropertyPage)
  ON_CBN_SELCHANGE(IDC_SYMBOL_SHAPE, &SymbolStylePage::OnShapeChanged)
  ON_MESSAGE(CPN_SELENDOK, &SymbolStylePage::OnColourChosen)
  ON_CBN_SELCHANGE(IDC_SYMBOL_DRAW_STYLE, &SymbolStylePage::OnDrawStyleChanged)
  ON_EN_CHANGE(IDC_SYMBOL_SIZE, &SymbolStylePage::OnSizeChanged)
  ON_CBN_SELCHANGE(IDC_SYMBOL_LINE_STYLE, &SymbolStylePage::OnLineStyleChanged)
  ON_CBN_SELCHANGE(IDC_SYMBOL_FILL_STYLE, &SymbolStylePage::OnLineStyleChanged)
  ON_BN_CLICKED(IDC_SYMBOL_SHOW, &SymbolStylePage::OnShowClicked)
  ON_CBN_SELCHANGE(IDC_SYMBOL_OPACITY, &SymbolStylePage::OnOpacitySelected)
  ON_CBN_EDITCHANGE(IDC_SYMBOL_OPACITY, &SymbolStylePage::OnOpacityEdited)
END_MESSAGE_MAP()

SymbolStylePage::SymbolStylePage(UINT templateId)
    : OvSettingsPropertyPage(templateId), m_colour(std::make_unique<CColourPickerXP>()),
      m_shapes(std::make_unique<OvComboBox>()) {
  // Covers a page that is constructed before the load-time registration has run.
  RegisterSymbolPageTemplate(templateId);
}

// Defined here because the header only forward declares the types held by the unique_ptr members,
// and deleting them needs the complete types.
SymbolStylePage::~SymbolStylePage() = default;

// One page object serves the whole program and is built on the first call. The caller must not
// delete it; its window may come and go while the object stays.
SymbolStylePage* GetSymbolStylePage() {
  static SymbolStylePage page(IDD_SYMBOL_STYLE_PAGE);
  return &page;
}

SymbolStylePage* GetRegionStylePage() {
  static SymbolStylePage page(IDD_REGION_STYLE_PAGE);
  return &page;
}

SymbolStylePage* GetHighlightStylePage() {
  static SymbolStylePage page(IDD_HIGHLIGHT_STYLE_PAGE);
  return &page;
}

// The control object can outlive its window, so the window handle is tested as well as the
// pointer.
OvPlot::SymbolStyleControl* SymbolStylePage::GetPreview() const {
  return m_preview && m_preview->GetSafeHwnd() ? m_preview.get() : nullptr;
}

// The lists are copied but the styles in them are shared, so edits on the page are seen by whoever
// else holds the working copies. Without a window only the lists are stored, and OnInitDialog
// fills the controls later.
void SymbolStylePage::SetStyles(const SymbolStyleList& live, const SymbolStyleList& working,
                                OvPlot::OvSettingsHandler* handler) {
  SetSettingsHandler(handler);
  m_live = live;
  m_working = working;
  if (GetSafeHwnd()) {
    // Showing another selection is no edit, so a page that was unchanged before ends unchanged.
    const bool wasChanged = IsChanged();
    UpdateControls();
    if (!wasChanged) Unchanged();
  }
}

// The lists must be filled before UpdateControls runs, because it selects their entries by text.
BOOL SymbolStylePage::OnInitDialog() {
  OvSettingsPropertyPage::OnInitDialog();
  if (auto* show = dynamic_cast<CButton*>(GetDlgItem(IDC_SYMBOL_SHOW))) show->SetButtonStyle(BS_3STATE);
  // The control of an earlier page window went with that window.
  m_preview = std::make_unique<OvPlot::SymbolStyleControl>();
  // On failure the pointer is dropped, so GetPreview returns null and the page works without a
  // preview.
  if (!m_preview->CreateFromStatic(IDC_SYMBOL_PREVIEW, this)) m_preview.reset();
  if (GetDlgItem(IDC_SYMBOL_COLOR)) {
    m_colour->SubclassDlgItem(IDC_SYMBOL_COLOR, this);
    m_colour->SetStyle(1);
  }
  if (GetDlgItem(IDC_SYMBOL_SHAPE)) {
    m_shapes->SubclassDlgItem(IDC_SYMBOL_SHAPE, this);
    m_shapes->ResetContent();
    // The list holds names, and ApplyControls turns the chosen name back into a shape, so the two
    // overloads of ToSymbolStyleString must agree.
    for (int shape = OvPlot::SymbolStyleFactory::Point; shape < OvPlot::SymbolStyleFactory::kCount; ++shape)
      m_shapes->AddString(OvPlot::SymbolStyleFactory::ToSymbolStyleString(
                              OvPlot::SymbolStyleFactory::DefaultSymbolStyle(shape))
                              .c_str());
  }
  if (CComboBox* draw = SymbolPageCombo(this, IDC_SYMBOL_DRAW_STYLE)) {
    draw->ResetContent();
    for (int s = 0; s < 3; ++s)
      draw->AddString(OvPlot::SymbolDrawStyleEnum::ToString(OvPlot::SymbolDrawStyleEnum::SymbolDrawStyle(s)));
  }
  if (CComboBox* line = SymbolPageCombo(this, IDC_SYMBOL_LINE_STYLE)) {
    line->ResetContent();
    // Entries are added by index, not by enum value. They are read back by text, so the position
    // in the list carries no meaning.
    for (int i = 0; i < OvPlot::LineStyleEnum::kCount; ++i) line->AddString(OvPlot::LineStyleEnum::GetStyleAtIndex(i));
  }
  // The fill style row is part of each template but is kept hidden, and neither UpdateControls nor
  // ApplyControls touches it.
  for (UINT id : {IDC_SYMBOL_FILL_STYLE, IDC_SYMBOL_FILL_LABEL})
    if (CWnd* w = GetDlgItem(int(id))) w->ShowWindow(SW_HIDE);
  if (CComboBox* opacity = SymbolPageCombo(this, IDC_SYMBOL_OPACITY)) {
    opacity->ResetContent();
    for (const char* v : {"20", "50", "80", "100"}) opacity->AddString(v);
  }
  UpdateControls();
  return TRUE;
}

void SymbolStylePage::ShowInPreview(const boost::shared_ptr<OvPlot::SymbolStyle>& style) {
  if (OvPlot::SymbolStyleControl* preview = GetPreview()) preview->SetSymbolStyle(style);
}

// Needs a window and at least one working copy, since the first copy is the one the others are
// compared with.
void SymbolStylePage::UpdateControls() {
  if (m_working.empty() || !GetSafeHwnd()) return;
  const bool wasChanged = IsChanged();
  // Setting texts below can fire change notifications; the handlers that test this flag then
  // return without treating them as edits.
  m_updating = true;
  const OvPlot::SymbolStyle& first = *m_working.front();
  // Each flag stays true while all copies agree with the first on that property. Sizes 2, 2 and 5
  // make size false and leave the size box empty; a single copy agrees on everything.
  bool colour = true, shape = true, draw = true, line = true, visible = true, opacity = true, size = true;
  for (const auto& s : m_working) {
    colour = colour && s->GetColor() == first.GetColor();
    shape = shape && s->GetDefaultSymbolStyle() == first.GetDefaultSymbolStyle();
    draw = draw && s->GetDrawStyle() == first.GetDrawStyle();
    line = line && s->GetLineStyle() == first.GetLineStyle();
    visible = visible && s->IsVisible() == first.IsVisible();
    opacity = opacity && s->GetTransparency() == first.GetTransparency();
    size = size && s->GetSize() == first.GetSize();
  }
  if (m_colour->GetSafeHwnd()) {
    if (colour)
      glguiutilities::SetColor(m_colour.get(), first.GetColor(), nullptr);
    else
      glguiutilities::SetColor(m_colour.get(), glguiutilities::kEngineAutomatic, "No Color");
  }
  SymbolPageSelect(SymbolPageCombo(this, IDC_SYMBOL_SHAPE),
                   OvPlot::SymbolStyleFactory::ToSymbolStyleString(first.GetDefaultSymbolStyle()), shape);
  const char* drawName = OvPlot::SymbolDrawStyleEnum::ToString(first.GetDrawStyle());
  SymbolPageSelect(SymbolPageCombo(this, IDC_SYMBOL_DRAW_STYLE), drawName ? drawName : "", draw);
  // ApplyControls at the end sets the preview again under its own condition, which also counts an
  // empty size or opacity box.
  ShowInPreview(colour && shape && draw ? m_working.front() : boost::shared_ptr<OvPlot::SymbolStyle>());
  const char* lineName = OvPlot::LineStyleEnum::ToString(first.GetLineStyle());
  if (CComboBox* list = SymbolPageCombo(this, IDC_SYMBOL_LINE_STYLE)) {
    SymbolPageSelect(list, lineName ? lineName : "", line);
    // The line style list is disabled only when the copies agree on both draw style and line style
    // and the draw style is not Wireframe. A mixed selection keeps it enabled.
    list->EnableWindow(!(draw && line && first.GetDrawStyle() != OvPlot::SymbolDrawStyleEnum::Wireframe));
  }
  if (auto* show = dynamic_cast<CButton*>(GetDlgItem(IDC_SYMBOL_SHOW)))
    show->SetCheck(!visible ? BST_INDETERMINATE : first.IsVisible() ? BST_CHECKED : BST_UNCHECKED);
  if (CComboBox* box = SymbolPageCombo(this, IDC_SYMBOL_OPACITY)) {
    // Deselects first so that the text stands as typed text: ApplyControls reads the window text
    // only when no entry is selected. A transparency value of 0.5 shows as 50, so 1.0 is fully
    // opaque.
    box->SetCurSel(-1);
    box->SetWindowText(opacity ? glguiutilities::FormatNumber(first.GetTransparency() * 100.0).c_str() : "");
  }
  if (GetDlgItem(IDC_SYMBOL_SIZE))
    SetDlgItemText(IDC_SYMBOL_SIZE, size ? glguiutilities::FormatNumber(first.GetSize()).c_str() : "");
  m_updating = false;
  // Every update ends with one pass of the controls into the working
  // copies, whether or not the field's change notification fires.
  ApplyControls();
  if (!wasChanged) Unchanged();
}

// Takes the controls in turn. An empty or undecided control leaves that property of each copy as
// it is, which is how a mixed selection survives an edit of something else.
void SymbolStylePage::ApplyControls() {
  if (m_working.empty() || !GetSafeHwnd()) {
    ShowInPreview(boost::shared_ptr<OvPlot::SymbolStyle>());
    return;
  }
  const OvPlot::SymbolStyle& first = *m_working.front();
  bool allSet = true;
  // These starting values reach the styles only if allSet stays true, and by then shape, draw and
  // size have each been replaced.
  float size = 1.0f;
  auto shape = OvPlot::SymbolStyleFactory::None;
  auto draw = OvPlot::SymbolDrawStyleEnum::Fill;

  if (m_colour->GetSafeHwnd()) {
    const unsigned long picked = m_colour->GetColor();
    // Neither value is a colour to store, so the copies keep their own colours.
    if (picked == glguiutilities::kPickerAutomatic || picked == 0xFFFFFFFFul) {
      allSet = false;
    } else {
      const unsigned engine = glguiutilities::ColorRefToEngine(picked);
      glguiutilities::SetColor(m_colour.get(), engine, nullptr);
      for (const auto& s : m_working) s->SetColor(engine);
    }
  } else {
    allSet = false;
  }

  if (CComboBox* list = SymbolPageCombo(this, IDC_SYMBOL_SHAPE)) {
    if (list->GetCurSel() < 0) {
      allSet = false;
    } else {
      shape = OvPlot::SymbolStyleFactory::ToSymbolStyleString(SymbolPageSelectedText(list));
      for (const auto& s : m_working) s->SetDefaultSymbolStyle(shape);
    }
  } else {
    // A template without a shape list does not clear allSet; the shape comes from the first copy
    // instead. The size below is treated the same way.
    shape = first.GetDefaultSymbolStyle();
  }

  if (CComboBox* list = SymbolPageCombo(this, IDC_SYMBOL_DRAW_STYLE); list && list->GetCurSel() >= 0) {
    draw = OvPlot::SymbolDrawStyleEnum::ToSymbolDrawStyle(SymbolPageSelectedText(list));
    for (const auto& s : m_working) s->SetSymbolDrawStyle(draw);
  } else {
    allSet = false;
  }

  if (GetDlgItem(IDC_SYMBOL_SIZE)) {
    CString text;
    GetDlgItemText(IDC_SYMBOL_SIZE, text);
    if (text.IsEmpty()) {
      allSet = false;
    } else {
      double value = 0;
      // Text that is no positive number counts as 1.0. OnSizeChanged refuses such text without
      // applying it, but it can still be in the box when another control triggers this pass.
      size = glguiutilities::ParseNumber(std::string(text), value) && value > 0 ? float(value) : 1.0f;
      for (const auto& s : m_working) s->SetSize(size);
    }
  } else {
    size = first.GetSize();
  }

  if (CComboBox* box = SymbolPageCombo(this, IDC_SYMBOL_OPACITY)) {
    // The selected entry goes before the window text because the edit field still holds the old
    // text while a selection change is being reported.
    CString text = SymbolPageSelectedText(box);
    if (box->GetCurSel() < 0) box->GetWindowText(text);
    if (text.IsEmpty()) {
      allSet = false;
    } else {
      double value = 0;
      // The box holds a percentage and the style a fraction: 50 becomes 0.5. Text that is no
      // positive number becomes 1.0.
      const float opacity =
          glguiutilities::ParseNumber(std::string(text), value) && value > 0 ? float(value / 100.0) : 1.0f;
      for (const auto& s : m_working) s->SetTransparency(opacity);
    }
  }

  // An undecided box leaves each copy with its own visibility.
  if (auto* show = dynamic_cast<CButton*>(GetDlgItem(IDC_SYMBOL_SHOW)); show && show->GetCheck() != BST_INDETERMINATE)
    for (const auto& s : m_working) s->SetVisible(show->GetCheck() == BST_CHECKED);

  // With everything set, each copy gets its symbol object from the same three values. Otherwise
  // there is no common set to pass, and each copy updates its object by itself. This comes after
  // the setters above so that they have already taken effect.
  if (allSet) {
    for (const auto& s : m_working) s->SetDefaultSymbolObject(shape, draw, size);
    ShowInPreview(m_working.front());
  } else {
    for (const auto& s : m_working) s->UpdateDefaultSymbolObject();
    ShowInPreview(boost::shared_ptr<OvPlot::SymbolStyle>());
  }

  // The line style does not count towards allSet, so copies that differ only in line style still
  // show a preview.
  if (CComboBox* list = SymbolPageCombo(this, IDC_SYMBOL_LINE_STYLE); list && list->GetCurSel() >= 0) {
    const auto style = OvPlot::LineStyleEnum::ToLineStyle(SymbolPageSelectedText(list));
    for (const auto& s : m_working) s->SetLineStyle(style);
  }
}

BOOL SymbolStylePage::OnApply() {
  if (IsChanged()) OvPlot::ApplyWorkingCopies(m_working, m_live);
  return OvSettingsPropertyPage::OnApply();
}

void SymbolStylePage::OnShapeChanged() {
  if (m_updating) return;
  ApplyControls();
  Changed();
}

// The message is mapped without a control id, so the id that arrives in the second parameter is
// checked here.
LRESULT SymbolStylePage::OnColourChosen(WPARAM, LPARAM id) {
  if (m_updating || id != LPARAM(IDC_SYMBOL_COLOR)) return 0;
  ApplyControls();
  Changed();
  return 0;
}

void SymbolStylePage::OnDrawStyleChanged() {
  if (m_updating) return;
  ApplyControls();
  Changed();
  CComboBox* draw = SymbolPageCombo(this, IDC_SYMBOL_DRAW_STYLE);
  // After the user picks a draw style, the line style can be edited only for Wireframe.
  if (CComboBox* line = SymbolPageCombo(this, IDC_SYMBOL_LINE_STYLE))
    line->EnableWindow(draw && OvPlot::SymbolDrawStyleEnum::ToSymbolDrawStyle(SymbolPageSelectedText(draw)) ==
                                   OvPlot::SymbolDrawStyleEnum::Wireframe);
}

// Refused text returns before anything is written or marked, so the copies keep their last size.
// An empty box is accepted and changes no sizes.
void SymbolStylePage::OnSizeChanged() {
  if (m_updating) return;
  CString text;
  GetDlgItemText(IDC_SYMBOL_SIZE, text);
  if (!text.IsEmpty()) {
    double value = 0;
    if (!glguiutilities::ParseNumber(std::string(text), value)) {
      glguiutilities::RefuseNumber("Not a legal symbol size");
      return;
    }
    if (value <= 0) {
      glguiutilities::RefuseNumber("Symbol size should be larger than 0.0");
      return;
    }
  }
  ApplyControls();
  Changed();
}

void SymbolStylePage::OnLineStyleChanged() {
  if (m_updating) return;
  Changed();
  ApplyControls();
}

// A BS_3STATE button does not change its own check on a click, so the new state is set here before
// ApplyControls reads it.
void SymbolStylePage::OnShowClicked() {
  auto* show = dynamic_cast<CButton*>(GetDlgItem(IDC_SYMBOL_SHOW));
  if (!show) return;
  // Checked or undecided becomes unchecked; the user never makes it undecided.
  show->SetCheck(show->GetCheck() == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED);
  Changed();
  ApplyControls();
}

// Accepts values above 0 up to and including 100, so 0 is refused and 100 passes. Empty text
// passes too and leaves the opacities alone.
void SymbolStylePage::CheckOpacity(const CString& text) {
  if (!text.IsEmpty()) {
    double value = 0;
    if (!glguiutilities::ParseNumber(std::string(text), value)) {
      glguiutilities::RefuseNumber("Not a legal symbol opacity");
      return;
    }
    if (value <= 0 || value > 100) {
      glguiutilities::RefuseNumber("Symbol opacity should be between 0 and 100");
      return;
    }
  }
  ApplyControls();
  Changed();
}

void SymbolStylePage::OnOpacitySelected() {
  if (m_updating) return;
  CComboBox* box = SymbolPageCombo(this, IDC_SYMBOL_OPACITY);
  CheckOpacity(SymbolPageSelectedText(box));
}

// While the user types, the window text is the current value, whereas OnOpacitySelected has to
// take the text of the chosen entry.
void SymbolStylePage::OnOpacityEdited() {
  if (m_updating) return;
  CString text;
  if (CComboBox* box = SymbolPageCombo(this, IDC_SYMBOL_OPACITY)) box->GetWindowText(text);
  CheckOpacity(text);
}



// The copies come out in the order of the live styles, which lets ApplyWorkingCopies match them by
// index. Each shared pointer takes ownership of the object that Copy returns.
void MakeWorkingCopies(const SymbolStyleList& live, SymbolStyleList& working) {
  working.clear();
  for (const auto& style : live) {
    boost::shared_ptr<SymbolStyle> copy(style->Copy());
    copy->SetScale(1.0f);
    working.push_back(copy);
  }
}

void ApplyWorkingCopies(const SymbolStyleList& working, const SymbolStyleList& live) {
  if (working.empty() || working.size() != live.size()) return;
  // The scale is put on the working copies before the assignment, so that the live styles do not
  // take over the preview scale. With a live scale of 0.25 the copies go from 1.0 to 0.25, are
  // assigned, and return to 1.0.
  const float scale = live.front()->GetScale();
  for (const auto& w : working) w->SetScale(scale);
  // Assigns to the objects rather than replacing the pointers, so other holders of the live styles
  // see the new values.
  for (std::size_t i = 0; i < live.size(); ++i) *live[i] = *working[i];
  for (const auto& w : working) w->SetScale(1.0f);
}

}  // namespace OvPlot
