/*
 * Edits the name, style, size and rendering type of one or more fonts on working copies and hands
 * them back when the changes are applied. The handler fills m_fonts from its getters and gives the
 * page a pointer to that vector, so the page's control handlers write straight into it. The page
 * merges the selected fonts into what its controls show; a notification reads its control, changes
 * the selected copies and reports the change. ApplyChanges then passes the copies to the targets
 * and setters. While the page fills its own controls, m_updating keeps the resulting notifications
 * from being taken for the user's input.
 */
#include "glplotviews/fonts/OvFreetypeFontHandler.h"

#include <cerrno>
#include <cstdlib>

#include "glplot/fonts/FTHandler.h"
#include "glplotviews/GLGuiUtilities.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/GdiObjects.h"

namespace {

// The name and style lists are drop-down lists and the size an editable
// drop-down (a typed size not in the list is taken as it is).
void RegisterFontTemplate() {
  // Registration is asked for at load and again by each page's constructor; the lookup makes the
  // later calls do nothing.
  if (ui::DialogTemplates::Find(IDD_FREETYPE_FONT_PAGE)) return;
  using ui::WidgetKind;
  const DWORD field = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  // BS_3STATE, unlike BS_AUTO3STATE, does not change the check mark on a click. The page works out
  // the new states itself, because one click can move several boxes, and ShowBoxes then sets the
  // marks.
  const DWORD box = field | BS_3STATE;
  ui::DialogTemplate t;
  t.id = IDD_FREETYPE_FONT_PAGE;
  t.caption = "Font";
  t.rect = CRect(0, 0, 208, 186);
  t.style = WS_CHILD;
  t.controls = {
      {WidgetKind::Static, IDC_STATIC, "Font", CRect(6, 6, 23, 15)},
      {WidgetKind::ComboBox, IDC_FONT_NAME, "", CRect(6, 18, 108, 126), field | WS_VSCROLL | CBS_DROPDOWNLIST},
      {WidgetKind::Static, 15052, "Font Style", CRect(114, 6, 153, 15)},
      {WidgetKind::ComboBox, IDC_FONT_STYLE, "", CRect(114, 18, 162, 126), field | CBS_DROPDOWNLIST},
      {WidgetKind::Static, 15053, "Size", CRect(168, 6, 183, 15)},
      {WidgetKind::ComboBox, IDC_FONT_SIZE, "", CRect(168, 18, 203, 126), field | WS_VSCROLL | CBS_DROPDOWN},
      {WidgetKind::Static, 15058, "Samples", CRect(6, 132, 37, 141)},
      {WidgetKind::Edit, IDC_FONT_SAMPLE, "", CRect(6, 144, 139, 180), WS_CHILD | WS_VISIBLE | ES_READONLY},
      {WidgetKind::Button, IDC_FONT_SCALABLE, "Scalable", CRect(150, 138, 192, 148), box},
      {WidgetKind::Button, IDC_FONT_ROTATABLE, "Rotatable", CRect(150, 150, 197, 160), box},
      {WidgetKind::Button, IDC_FONT_ANTI_ALIASED, "Anti aliased", CRect(150, 162, 203, 172), box},
      {WidgetKind::Button, IDC_FONT_FILLED, "Filled", CRect(150, 174, 182, 184), box},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterFontTemplate);

int BoxCheck(OvPlot::BoxState state) {
  return state == OvPlot::BoxState::On ? BST_CHECKED : state == OvPlot::BoxState::Off ? BST_UNCHECKED : BST_INDETERMINATE;
}

// Gives an empty string when the window is missing, is not a combo box or has no entry selected.
// Callers take empty as "nothing chosen".
CString SelectedText(CWnd* window) {
  CString text;
  auto* list = dynamic_cast<CComboBox*>(window);
  if (list != nullptr && list->GetCurSel() >= 0) list->GetLBText(list->GetCurSel(), text);
  return text;
}

// Indeterminate sticks while fonts are merged one after another: On, Off, On gives Indeterminate
// after the second font, and the third can't bring it back to On.
OvPlot::BoxState Combine(OvPlot::BoxState a, OvPlot::BoxState b) {
  return a == b ? a : OvPlot::BoxState::Indeterminate;
}

}  // namespace

BEGIN_MESSAGE_MAP(OvFreetypeFontPage, OvSettingsPropertyPage)
  ON_CBN_SELCHANGE(IDC_FONT_NAME, &OvFreetypeFontPage::OnNameList)
  ON_CBN_SELCHANGE(IDC_FONT_STYLE, &OvFreetypeFontPage::OnStyleList)
  ON_CBN_SELCHANGE(IDC_FONT_SIZE, &OvFreetypeFontPage::OnSizeList)
  ON_CBN_EDITCHANGE(IDC_FONT_SIZE, &OvFreetypeFontPage::OnSizeEdit)
  ON_BN_CLICKED(IDC_FONT_SCALABLE, &OvFreetypeFontPage::OnScalableBox)
  ON_BN_CLICKED(IDC_FONT_ROTATABLE, &OvFreetypeFontPage::OnRotatableBox)
  ON_BN_CLICKED(IDC_FONT_ANTI_ALIASED, &OvFreetypeFontPage::OnAntiAliasedBox)
  ON_BN_CLICKED(IDC_FONT_FILLED, &OvFreetypeFontPage::OnFilledBox)
END_MESSAGE_MAP()

OvFreetypeFontPage::OvFreetypeFontPage(BasePropertyPageHelper* helper)
    : OvSettingsPropertyPage(IDD_FREETYPE_FONT_PAGE, 0, helper) {
  RegisterFontTemplate();
}

OvFreetypeFontPage::~OvFreetypeFontPage() = default;

BOOL OvFreetypeFontPage::OnInitDialog() {
  OvSettingsPropertyPage::OnInitDialog();
  // Filling the lists can send selection notifications, which would otherwise write half-built
  // control contents into the fonts.
  m_updating = true;
  if (auto* styles = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_STYLE))) {
    styles->ResetContent();
    // UpdateControls looks up the text of FontStyleToString here by exact match, so an entry
    // spelled differently would leave the list without a selection.
    for (const char* style : {"Regular", "Bold", "Italic", "Bold Italic"}) styles->AddString(style);
  }
  if (auto* names = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_NAME))) {
    names->ResetContent();
    OvPlot::FTHandler* fonts = OvPlot::FTHandler::Instance();
    for (auto family = fonts->begin(); family != fonts->end(); ++family) names->AddString(family->first.c_str());
  }
  if (auto* sizes = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_SIZE))) {
    sizes->ResetContent();
    for (int size : {7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48})
      sizes->AddString(std::to_string(size).c_str());
  }
  m_updating = false;
  // SetFonts may have run before the window existed, when UpdateControls stops after merging the
  // boxes. This call brings those fonts into the new controls.
  UpdateControls();
  return TRUE;
}

// Calls f with each selected font in the handler's vector, by reference, so f can change it.
// Indices past the end are skipped, which covers a vector that has become shorter than the
// selection.
template <class F>
void OvFreetypeFontPage::ForSelected(F f) {
  if (!m_fonts) return;
  for (unsigned i : m_selection)
    if (i < m_fonts->size()) f((*m_fonts)[i]);
}

// The page keeps the pointer and not a copy, so the vector must outlive its use here. An empty
// selection is turned into explicit indices at once: three fonts give 0, 1, 2, and a font added
// later is not selected until SetFonts runs again.
void OvFreetypeFontPage::SetFonts(std::vector<OvPlot::FontInfo>* fonts, const std::vector<unsigned>& selection,
                                  bool allowScalable, OvPlot::OvSettingsHandler* handler) {
  SetSettingsHandler(handler);
  m_fonts = fonts;
  m_allowScalable = allowScalable;
  m_selection = selection;
  if (m_selection.empty() && fonts)
    for (unsigned i = 0; i < fonts->size(); ++i) m_selection.push_back(i);
  UpdateControls();
}

void OvFreetypeFontPage::UpdateControls() {
  if (!m_fonts || m_fonts->empty() || m_selection.empty()) return;
  // Filling the controls is no edit by the user. The state is remembered here so that a page
  // without changes is marked unchanged again at the end, while one with pending changes keeps
  // them.
  const bool wasChanged = IsChanged();
  bool first = true;
  // The merge is done even without a window, so ShownRenderOptions is valid then too. A Bitmap and
  // a Texture font together give scalable and antiAliased Indeterminate but filled On, since both
  // count as filled.
  ForSelected([&](OvPlot::FontInfo& f) {
    OvPlot::RenderOptions o = OvPlot::GetRenderOptions(f);
    if (first) {
      m_options = o;
      first = false;
    } else {
      m_options.scalable = Combine(m_options.scalable, o.scalable);
      m_options.rotatable = Combine(m_options.rotatable, o.rotatable);
      m_options.antiAliased = Combine(m_options.antiAliased, o.antiAliased);
      m_options.filled = Combine(m_options.filled, o.filled);
    }
  });
  if (!GetSafeHwnd()) return;
  m_updating = true;
  // An entry is matched by its whole text: a size of 4 is typed into the
  // field, not "48" chosen.
  auto show = [this](UINT id, const std::string& value, bool typedWhenMissing) {
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(id));
    if (list == nullptr) return;
    const int at = value.empty() ? -1 : list->FindStringExact(-1, value.c_str());
    list->SetCurSel(at);
    if (at < 0 && typedWhenMissing) list->SetWindowText(value.c_str());
  };
  show(IDC_FONT_STYLE, ShownStyle(), false);
  show(IDC_FONT_NAME, ShownName(), false);
  show(IDC_FONT_SIZE, ShownSize(), true);
  // The sample is built from what the controls show and so has to follow the three lists.
  UpdateSample(false);
  for (UINT id : {IDC_FONT_SCALABLE, IDC_FONT_ROTATABLE})
    if (CWnd* box = GetDlgItem(id)) box->EnableWindow(m_allowScalable ? TRUE : FALSE);
  ShowBoxes();
  m_updating = false;
  if (!wasChanged) Unchanged();
}

void OvFreetypeFontPage::ShowBoxes() {
  if (!GetSafeHwnd()) return;
  const std::pair<UINT, OvPlot::BoxState> boxes[] = {{IDC_FONT_SCALABLE, m_options.scalable},
                                                      {IDC_FONT_ROTATABLE, m_options.rotatable},
                                                      {IDC_FONT_ANTI_ALIASED, m_options.antiAliased},
                                                      {IDC_FONT_FILLED, m_options.filled}};
  for (const auto& entry : boxes)
    if (auto* box = dynamic_cast<CButton*>(GetDlgItem(entry.first))) box->SetCheck(BoxCheck(entry.second));
}

// Builds the sample from the controls and not from the fonts, so it also shows something when the
// selected fonts disagree.
void OvFreetypeFontPage::UpdateSample(bool sizeFromEdit) {
  auto* sample = GetDlgItem(IDC_FONT_SAMPLE);
  if (sample == nullptr) return;
  OvPlot::FontInfo font;
  font.name = std::string(SelectedText(GetDlgItem(IDC_FONT_NAME)));
  const std::string style(SelectedText(GetDlgItem(IDC_FONT_STYLE)));
  const bool bold = style.find("Bold") != std::string::npos, italic = style.find("Italic") != std::string::npos;
  // Bold counts 1 and italic 2, so "Bold Italic" gives 3 and an empty or "Regular" style gives 0.
  font.style = OvPlot::FontStyle((bold ? 1 : 0) + (italic ? 2 : 0));
  CString size = SelectedText(GetDlgItem(IDC_FONT_SIZE));
  // While a size is being typed, the list's selection may still be an older entry, so the field's
  // own text counts. An empty field falls back to 10.
  if (sizeFromEdit || size.IsEmpty()) {
    size.Empty();
    if (CWnd* field = GetDlgItem(IDC_FONT_SIZE)) field->GetWindowText(size);
    if (size.IsEmpty()) size = "10";
  }
  font.size = int(std::strtol(size.GetString(), nullptr, 10));
  LOGFONT description;
  glguiutilities::FontInfoToLogFont(&description, nullptr, font);
  auto made = std::make_unique<CFont>();
  // The control gets the new font before m_sampleFont lets the old one go, because a window goes
  // on using the font handle it was given. If the font can't be created, the previous one stays in
  // use.
  if (made->CreateFontIndirect(&description)) {
    sample->SetFont(made.get(), TRUE);
    m_sampleFont = std::move(made);
  }
  sample->SetWindowText("AaBbYyZz");
}

void OvFreetypeFontPage::OnNameList() {
  if (m_updating) return;
  OnNameSelected(std::string(SelectedText(GetDlgItem(IDC_FONT_NAME))));
  UpdateSample(false);
}

void OvFreetypeFontPage::OnStyleList() {
  if (m_updating) return;
  OnStyleSelected(std::string(SelectedText(GetDlgItem(IDC_FONT_STYLE))));
  UpdateSample(false);
}

void OvFreetypeFontPage::OnSizeList() {
  if (m_updating) return;
  const CString size = SelectedText(GetDlgItem(IDC_FONT_SIZE));
  if (!size.IsEmpty()) OnSizeText(std::string(size));
  UpdateSample(false);
}

void OvFreetypeFontPage::OnSizeEdit() {
  auto* sizes = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_SIZE));
  if (m_updating || sizes == nullptr) return;
  CString text;
  sizes->GetWindowText(text);
  const int at = text.IsEmpty() ? -1 : sizes->FindStringExact(-1, text);
  // Selecting the entry replaces the field's text, so the typed text is put back afterwards.
  // Typing "12" selects the entry 12; typing "13" finds none and is used as it stands.
  if (at >= 0 && sizes->GetCurSel() != at) {
    m_updating = true;
    sizes->SetCurSel(at);
    sizes->SetWindowText(text);
    m_updating = false;
  }
  // Leading digits are enough here: "12pt" is passed on as "12", whereas OnSizeText given "12pt"
  // itself would ignore it. Zero, negative and non-numeric text leaves fonts and sample as they
  // are.
  const long size = std::strtol(text.GetString(), nullptr, 10);
  if (size <= 0) return;
  OnSizeText(std::to_string(size));
  UpdateSample(true);
}

namespace {
// Finds out whether the selected fonts agree on one value. The returned string is just a flag:
// "ok" means that out was written, empty means that no font was selected or that they differ.
// Sizes 10, 10, 12 give empty, and out keeps what the caller put there.
template <class T, class Get>
std::string Shared(std::vector<OvPlot::FontInfo>* fonts, const std::vector<unsigned>& sel, Get get, T* out) {
  bool first = true, same = true;
  T value{};
  for (unsigned i : sel) {
    if (!fonts || i >= fonts->size()) continue;
    T v = get((*fonts)[i]);
    if (first) {
      value = v;
      first = false;
    } else if (!(v == value)) {
      same = false;
    }
  }
  if (first || !same) return std::string();
  *out = value;
  return "ok";
}
}  // namespace

std::string OvFreetypeFontPage::ShownName() const {
  std::string v;
  return Shared<std::string>(m_fonts, m_selection, [](const OvPlot::FontInfo& f) { return f.name; }, &v).empty() ? ""
                                                                                                                   : v;
}

std::string OvFreetypeFontPage::ShownStyle() const {
  int v = 0;
  if (Shared<int>(m_fonts, m_selection, [](const OvPlot::FontInfo& f) { return int(f.style); }, &v).empty())
    return std::string();
  return OvPlot::FontInfo::FontStyleToString(v);
}

std::string OvFreetypeFontPage::ShownSize() const {
  int v = 0;
  if (Shared<int>(m_fonts, m_selection, [](const OvPlot::FontInfo& f) { return f.size; }, &v).empty())
    return std::string();
  return std::to_string(v);
}

// Writes the name into the selected working copies. Choosing the name they already have doesn't
// mark the page as changed; one differing font among them is enough to do so.
void OvFreetypeFontPage::OnNameSelected(const std::string& name) {
  if (name.empty()) return;
  bool changed = false;
  ForSelected([&](OvPlot::FontInfo& f) {
    if (f.name != name) changed = true;
    f.name = name;
  });
  if (changed) Changed();
}

void OvFreetypeFontPage::OnStyleSelected(const std::string& style) {
  if (style.empty()) return;
  OvPlot::FontStyle s = OvPlot::FontInfo::StringToFontStyle(style);
  bool changed = false;
  ForSelected([&](OvPlot::FontInfo& f) {
    if (f.style != s) changed = true;
    f.style = s;
  });
  if (changed) Changed();
}

void OvFreetypeFontPage::OnSizeText(const std::string& text) {
  // strtol sets errno on overflow but doesn't clear it on success, so a value left by an earlier
  // call would make a good size look out of range.
  errno = 0;
  char* end = nullptr;
  long size = std::strtol(text.c_str(), &end, 10);
  // Text that is not a whole positive number is ignored without a message.
  if (end == text.c_str() || *end != '\0' || errno == ERANGE || size <= 0 || size > 10000) return;
  bool changed = false;
  ForSelected([&](OvPlot::FontInfo& f) {
    if (f.size != int(size)) changed = true;
    f.size = int(size);
  });
  if (changed) Changed();
}

// Each font gets the same box states, but Indeterminate ones leave its own setting alone, so a
// mixed selection keeps the differences the user has not decided. The boxes are shown from
// m_options, not read back from the fonts.
void OvFreetypeFontPage::ApplyBoxes() {
  ForSelected([&](OvPlot::FontInfo& f) { OvPlot::ApplyRenderOptions(m_options, f); });
  ShowBoxes();
  Changed();
}

void OvFreetypeFontPage::OnScalableClicked() {
  // The box is disabled in this case, but the handler is public and can be called without a
  // window, so it tests for itself.
  if (!m_allowScalable) return;
  OvPlot::ClickScalable(m_options);
  ApplyBoxes();
}

void OvFreetypeFontPage::OnRotatableClicked() {
  if (!m_allowScalable) return;
  OvPlot::ClickRotatable(m_options);
  ApplyBoxes();
}

// Needs no test of m_allowScalable: with scalable Off the click switches between Bitmap and Pixmap
// and the font stays 2D.
void OvFreetypeFontPage::OnAntiAliasedClicked() {
  OvPlot::ClickAntiAliased(m_options);
  // Anti-aliased text is always filled.
  if (CWnd* filled = GetSafeHwnd() ? GetDlgItem(IDC_FONT_FILLED) : nullptr)
    filled->EnableWindow(m_options.antiAliased == OvPlot::BoxState::On ? FALSE : TRUE);
  ApplyBoxes();
}

void OvFreetypeFontPage::OnFilledClicked() {
  OvPlot::ClickFilled(m_options);
  ApplyBoxes();
}

namespace OvPlot {

OvFreetypeFontHandler::OvFreetypeFontHandler(FontInfo* target, Getter getter, Setter setter,
                                             BasePropertyPageHelper* helper, bool allowScalable)
    : OvSettingsHandler(helper), m_allowScalable(allowScalable), m_page(std::make_unique<OvFreetypeFontPage>()) {
  AddFont(target, std::move(getter), std::move(setter));
}

OvFreetypeFontHandler::~OvFreetypeFontHandler() = default;

// Entry i of m_accessors and entry i of m_fonts belong to the same text, which ApplyChanges relies
// on. The getter is called right away and must not be empty, as calling an empty std::function
// throws.
void OvFreetypeFontHandler::AddFont(FontInfo* target, Getter getter, Setter setter) {
  m_accessors.push_back({target, std::move(getter), std::move(setter)});
  m_fonts.push_back(m_accessors.back().getter());
}

void OvFreetypeFontHandler::AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList&) {
  m_page->SetFonts(&m_fonts, {}, m_allowScalable, this);
  sheet->AddRefCountedPage(m_page.get());
}

// Reads the current values again, so edits on the page that have not been applied are replaced by
// them.
void OvFreetypeFontHandler::UpdatePages() {
  ReloadFonts();
  m_page->SetFonts(&m_fonts, {}, m_allowScalable, this);
}

OvSettingsPropertyPage* OvFreetypeFontHandler::ChoosePage(OvSettingsPropertyPage*) { return m_page.get(); }

bool OvFreetypeFontHandler::ApplyChanges() {
  for (size_t i = 0; i < m_accessors.size() && i < m_fonts.size(); ++i) {
    // The target may be null, in which case the setter alone receives the font. With a target, it
    // already holds the new font when the setter runs.
    if (m_accessors[i].target) *m_accessors[i].target = m_fonts[i];
    m_accessors[i].setter(m_fonts[i]);
  }
  return OvSettingsHandler::ApplyChanges();
}

void OvFreetypeFontHandler::ClearChanges() {
  ReloadFonts();
  OvSettingsHandler::ClearChanges();
}

// Refills the vector in place and in accessor order. The page's pointer to the vector stays valid,
// but references to single fonts do not.
void OvFreetypeFontHandler::ReloadFonts() {
  m_fonts.clear();
  for (const Accessor& a : m_accessors) m_fonts.push_back(a.getter());
}

}  // namespace OvPlot
