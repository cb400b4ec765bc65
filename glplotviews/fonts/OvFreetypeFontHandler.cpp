#include "glplotviews/fonts/OvFreetypeFontHandler.h"

#include <cerrno>
#include <cstdlib>

#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "platform/window/DialogTemplate.h"

namespace {

void RegisterFontTemplate() {
  if (ui::DialogTemplates::Find(IDD_FREETYPE_FONT_PAGE)) return;
  ui::DialogTemplate t;
  t.id = IDD_FREETYPE_FONT_PAGE;
  t.caption = "Font";
  t.rect = CRect(0, 0, 216, 186);
  t.style = WS_CHILD;
  ui::DialogTemplates::Register(t);
}

OvPlot::BoxState Combine(OvPlot::BoxState a, OvPlot::BoxState b) {
  return a == b ? a : OvPlot::BoxState::Indeterminate;
}

}  // namespace

OvFreetypeFontPage::OvFreetypeFontPage(BasePropertyPageHelper* helper)
    : OvSettingsPropertyPage(IDD_FREETYPE_FONT_PAGE, 0, helper) {
  RegisterFontTemplate();
}

template <class F>
void OvFreetypeFontPage::ForSelected(F f) {
  if (!m_fonts) return;
  for (unsigned i : m_selection)
    if (i < m_fonts->size()) f((*m_fonts)[i]);
}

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
  bool first = true;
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
}

namespace {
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

void OvFreetypeFontPage::ApplyBoxes() {
  ForSelected([&](OvPlot::FontInfo& f) { OvPlot::ApplyRenderOptions(m_options, f); });
  Changed();
}

void OvFreetypeFontPage::OnScalableClicked() {
  if (!m_allowScalable) return;
  OvPlot::ClickScalable(m_options);
  ApplyBoxes();
}

void OvFreetypeFontPage::OnRotatableClicked() {
  if (!m_allowScalable) return;
  OvPlot::ClickRotatable(m_options);
  ApplyBoxes();
}

void OvFreetypeFontPage::OnAntiAliasedClicked() {
  OvPlot::ClickAntiAliased(m_options);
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

void OvFreetypeFontHandler::AddFont(FontInfo* target, Getter getter, Setter setter) {
  m_accessors.push_back({target, std::move(getter), std::move(setter)});
  m_fonts.push_back(m_accessors.back().getter());
}

void OvFreetypeFontHandler::AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList&) {
  m_page->SetFonts(&m_fonts, {}, m_allowScalable, this);
  sheet->AddRefCountedPage(m_page.get());
}

void OvFreetypeFontHandler::UpdatePages() {
  ReloadFonts();
  m_page->SetFonts(&m_fonts, {}, m_allowScalable, this);
}

OvSettingsPropertyPage* OvFreetypeFontHandler::ChoosePage(OvSettingsPropertyPage*) { return m_page.get(); }

bool OvFreetypeFontHandler::ApplyChanges() {
  for (size_t i = 0; i < m_accessors.size() && i < m_fonts.size(); ++i) {
    if (m_accessors[i].target) *m_accessors[i].target = m_fonts[i];
    m_accessors[i].setter(m_fonts[i]);
  }
  return OvSettingsHandler::ApplyChanges();
}

void OvFreetypeFontHandler::ClearChanges() {
  ReloadFonts();
  OvSettingsHandler::ClearChanges();
}

void OvFreetypeFontHandler::ReloadFonts() {
  m_fonts.clear();
  for (const Accessor& a : m_accessors) m_fonts.push_back(a.getter());
}

}  // namespace OvPlot
