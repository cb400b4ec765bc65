/*
 * Keeps editable copies of a plot's label styles and moves changes between them and the live
 * styles. RebuildLabels fills three parallel lists, m_entries (name and live style), m_working and
 * m_fonts, and the added and removed signals keep them in step afterwards. The pages work on
 * m_working and m_fonts; ApplyChanges writes these to the live styles and ClearChanges reads them
 * back. The page base at the end handles the controls common to the style pages, passing edits to
 * the styles under edit.
 */
#include "glplotviews/labels/LabelStyleHandlerBase.h"

#include <typeinfo>

#include "glplot/fonts/OvFont.h"
#include "glplot/plots/Plot2DLabels.h"
#include "glplot/plots/Plot3DLabels.h"
#include "glplot/styles/OvLabel.h"
#include "glplot/styles/OvLabel2D.h"
#include "glplot/styles/StyleEnums.h"
#include "glplotviews/GLGuiUtilities.h"
#include "glplotviews/fonts/OvFreetypeFontHandler.h"
#include "glplotviews/settings/NoPropertiesPage.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CCmdTarget.h"

namespace {

constexpr int kLabelStyleAnchorCount = 9;

}  // namespace

namespace OvPlot {

namespace {

// What a style's working copy and its Apply or Cancel consist of.
FontInfo LabelStyleFontOf(const OvLabel& style) {
  const boost::shared_ptr<OvFont> font = style.GetFont();
  return font ? font->GetFontInfo() : style.GetFontInfo();
}

FontInfo LabelStyleFontOf(const OvLabel2D& style) { return style.GetFontInfo(); }

void CopyLabelStyleCommon(const OvLabelStyle& source, OvLabelStyle& target) {
  target.SetVisible(source.IsVisible());
  target.SetAttachPoint(source.GetAttachPoint());
  target.SetColor(source.GetColor());
}

// The font is left out of both overloads. It goes through m_fonts, so Apply and Cancel handle it
// in a step of its own.
void CopyLabelStyleSettings(const OvLabel& source, OvLabel& target) {
  CopyLabelStyleCommon(source, target);
  target.SetDistance(source.GetDistance());
  target.SetConnected(source.IsConnected());
  target.SetTextAdjust(source.GetTextAdjust());
  target.SetXRotation(source.GetXRotation());
  target.SetYRotation(source.GetYRotation());
  target.SetZRotation(source.GetZRotation());
}

void CopyLabelStyleSettings(const OvLabel2D& source, OvLabel2D& target) {
  CopyLabelStyleCommon(source, target);
  target.SetDistance(source.GetDistance());
  target.SetConnected(source.IsConnected());
  target.SetTextAdjust(source.GetTextAdjust());
  target.SetRotation(source.GetRotation());
  target.GetLineStyle() = source.GetLineStyle();
}

}  // namespace

template <class Style, class Labels>
LabelStyleHandlerBase<Style, Labels>::LabelStyleHandlerBase(BasePropertyPageHelper* helper)
    : OvSettingsHandler(helper), m_fontPage(std::make_unique<OvFreetypeFontPage>()) {}

template <class Style, class Labels>
LabelStyleHandlerBase<Style, Labels>::~LabelStyleHandlerBase() {
  m_working.clear();
  m_entries.clear();
  // A plain signals2 connection does not disconnect when it is destroyed, and the slots hold this;
  // left connected, a later signal would call into a dead handler.
  m_added.disconnect();
  m_removed.disconnect();
  m_selection.clear();
  m_labels.reset();
  m_fonts.clear();
  m_fontPage.reset();
}

template <class Style, class Labels>
std::string LabelStyleHandlerBase<Style, Labels>::EntryName(std::size_t position) {
  return "Label " + std::to_string(position);
}

template <class Style, class Labels>
void LabelStyleHandlerBase<Style, Labels>::SetLabels(const boost::shared_ptr<Labels>& labels,
                                                     BasePropertyPageHelper* helper) {
  SetHelper(helper);
  m_labels = labels;
  RebuildLabels();
}

// Starts again from the live styles, so edits not yet applied are dropped and pointers to earlier
// working copies no longer lead to the handler's data. Without a labels object the lists stay
// empty.
template <class Style, class Labels>
void LabelStyleHandlerBase<Style, Labels>::RebuildLabels() {
  // Without this a second call would leave the old slots connected, and one added style would be
  // entered twice.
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
    // The number comes from the entries so far, not the place in the plot: a style, a null and a
    // style give "Label 1" and "Label 2".
    m_entries.emplace_back(EntryName(m_entries.size() + 1), live);
    m_working.emplace_back(new Style(*live));
    m_fonts.push_back(LabelStyleFontOf(*live));
  }
}

// Appends to the three lists and leaves the existing copies alone, so pending edits of other
// styles survive.
template <class Style, class Labels>
void LabelStyleHandlerBase<Style, Labels>::OnLabelAdded(const LabelPtr& style) {
  if (!style) return;
  m_entries.emplace_back(EntryName(m_entries.size() + 1), style);
  m_working.emplace_back(new Style(*style));
  m_fonts.push_back(LabelStyleFontOf(*style));
  SubHandlersChanged(this);
}

template <class Style, class Labels>
void LabelStyleHandlerBase<Style, Labels>::OnLabelRemoved(const LabelPtr& style) {
  for (std::size_t p = 0; p < m_entries.size(); ++p) {
    // Finds the live style by pointer, then erases the same position in the three lists; missing
    // one would pair later styles with a neighbour's copy or font.
    if (m_entries[p].second != style) continue;
    m_entries.erase(m_entries.begin() + std::ptrdiff_t(p));
    m_working.erase(m_working.begin() + std::ptrdiff_t(p));
    m_fonts.erase(m_fonts.begin() + std::ptrdiff_t(p));
    // Names follow positions: once "Label 2" of three is removed, the former "Label 3" is called
    // "Label 2".
    for (std::size_t k = 0; k < m_entries.size(); ++k) m_entries[k].first = EntryName(k + 1);
    SubHandlersChanged(this);
    return;
  }
}

template <class Style, class Labels>
std::string LabelStyleHandlerBase<Style, Labels>::GetHandlerString(unsigned index) const {
  return EntryName(std::size_t(index) + 1);
}

template <class Style, class Labels>
void LabelStyleHandlerBase<Style, Labels>::GetSubHandlers(SubHandlerList& list) const {
  list.clear();
  for (std::size_t k = 0; k < m_entries.size(); ++k) AddSubHandler(list, {m_entries[k].first, int(k)});
}

template <class Style, class Labels>
std::vector<typename LabelStyleHandlerBase<Style, Labels>::LabelPtr>
LabelStyleHandlerBase<Style, Labels>::GetSelectedLabels(const SubHandlerList& list) const {
  std::vector<LabelPtr> out;
  for (unsigned k : GetSelectedIndexes(list)) out.push_back(m_working[k]);
  return out;
}

// Looks entries up by name and keeps the order of the given list; a name without an entry is left
// out. With three entries, "Label 3", "Label 1", "Label 7" give 2 and 0.
template <class Style, class Labels>
std::vector<unsigned> LabelStyleHandlerBase<Style, Labels>::GetSelectedIndexes(const SubHandlerList& list) const {
  std::vector<unsigned> out;
  for (const auto& entry : list)
    for (std::size_t k = 0; k < m_entries.size(); ++k)
      if (m_entries[k].first == entry.first) {
        out.push_back(unsigned(k));
        break;
      }
  return out;
}

template <class Style, class Labels>
void LabelStyleHandlerBase<Style, Labels>::AddPages(OvSettingsPropertySheet* sheet,
                                                    const SubHandlerList& subHandlers) {
  if (!sheet) return;
  // Kept for UpdatePages and ChoosePage, which are given no selection of their own.
  m_selection = subHandlers;
  if (subHandlers.empty()) {
    sheet->AddRefCountedPage(GetNoPropertiesPage());
    return;
  }
  sheet->AddRefCountedPage(ShowStylePage(subHandlers));
  m_fontPage->SetFonts(&m_fonts, GetSelectedIndexes(subHandlers), true, this);
  sheet->AddRefCountedPage(m_fontPage.get());
}

template <class Style, class Labels>
void LabelStyleHandlerBase<Style, Labels>::UpdatePages() {
  // The rebuild replaces the working copies, so both pages have to be pointed at the new data
  // afterwards. The stored selection can still be used because it is looked up by name.
  RebuildLabels();
  ShowStylePage(m_selection);
  m_fontPage->SetFonts(&m_fonts, GetSelectedIndexes(m_selection), true, this);
}

template <class Style, class Labels>
OvSettingsPropertyPage* LabelStyleHandlerBase<Style, Labels>::ChoosePage(OvSettingsPropertyPage* previous) {
  if (m_selection.empty()) return GetNoPropertiesPage();
  // Applied to the object, typeid gives its real class, so the font tab of another handler also
  // counts and the user stays on that kind of tab. It would throw on a null pointer, hence the
  // test before it.
  if (previous != nullptr && typeid(*previous) == typeid(*m_fontPage)) return m_fontPage.get();
  return StylePage();
}

template <class Style, class Labels>
bool LabelStyleHandlerBase<Style, Labels>::ApplyChanges() {
  for (std::size_t k = 0; k < m_entries.size(); ++k) CopyLabelStyleSettings(*m_working[k], *m_entries[k].second);
  // The fonts come from m_fonts, not from the working copies, whose own font may lag behind the
  // font tab.
  for (std::size_t k = 0; k < m_entries.size(); ++k) m_entries[k].second->SetFontInfo(m_fonts[k]);
  return OvSettingsHandler::ApplyChanges();
}

template <class Style, class Labels>
void LabelStyleHandlerBase<Style, Labels>::ClearChanges() {
  for (std::size_t k = 0; k < m_entries.size(); ++k) {
    // Overwrites the working copy in place instead of making a new one, so the pointers the style
    // page holds stay good.
    CopyLabelStyleSettings(*m_entries[k].second, *m_working[k]);
    m_fonts[k] = LabelStyleFontOf(*m_entries[k].second);
  }
  OvSettingsHandler::ClearChanges();
}

// The member bodies are in this .cpp, so other files can link only to the pairs made here. A
// further pair needs its own line and matching LabelStyleFontOf and CopyLabelStyleSettings
// overloads.
template class LabelStyleHandlerBase<OvLabel, Plot3DLabels>;
template class LabelStyleHandlerBase<OvLabel2D, Plot2DLabels>;

}  // namespace OvPlot

// ---- page base ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(LabelStylePageBase, OvSettingsPropertyPage)
  ON_BN_CLICKED(IDC_LABEL_SHOW, &LabelStylePageBase::OnShow)
  ON_BN_CLICKED(IDC_LABEL_CONNECTED, &LabelStylePageBase::OnConnected)
  ON_CBN_SELCHANGE(IDC_LABEL_ANCHOR, &LabelStylePageBase::OnAnchor)
  ON_MESSAGE(CPN_SELENDOK, &LabelStylePageBase::OnColourChosen)
END_MESSAGE_MAP()

LabelStylePageBase::LabelStylePageBase(UINT templateId)
    : OvSettingsPropertyPage(templateId, 0, nullptr, 0xFFFFFFFFu), m_colour(std::make_unique<CColourPickerXP>()) {}

// Defined here because the header only declares CColourPickerXP, and unique_ptr needs the full
// class to delete it.
LabelStylePageBase::~LabelStylePageBase() = default;

void LabelStylePageBase::InitCommonControls() {
  for (UINT id : {IDC_LABEL_SHOW, IDC_LABEL_CONNECTED})
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(id))) b->SetButtonStyle(BS_3STATE);
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LABEL_ANCHOR))) {
    list->ResetContent();
    for (int i = 0; i < kLabelStyleAnchorCount; ++i)
      list->AddString(OvPlot::AttachEnum::ToReadableString(OvPlot::AttachEnum::AttachPoint(i)));
  }
  // The picker of an earlier page window went with that window.
  m_colour = std::make_unique<CColourPickerXP>();
  if (GetDlgItem(IDC_LABEL_COLOR)) {
    m_colour->SubclassDlgItem(IDC_LABEL_COLOR, this);
    m_colour->SetStyle(1);
  }
}

void LabelStylePageBase::ShowAnchor(bool same, int attach) {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LABEL_ANCHOR));
  if (!list) return;
  if (same) list->SelectString(-1, OvPlot::AttachEnum::ToReadableString(OvPlot::AttachEnum::AttachPoint(attach)));
  else list->SetCurSel(-1);
}

void LabelStylePageBase::ShowColour(bool same, unsigned colour) {
  if (same) glguiutilities::SetColor(m_colour.get(), colour, nullptr);
  else glguiutilities::SetColor(m_colour.get(), 0xFFFFFFFFu, "No Color");
}

void LabelStylePageBase::ShowThreeState(unsigned id, bool same, bool on) {
  if (auto* b = dynamic_cast<CButton*>(GetDlgItem(id)))
    b->SetCheck(!same ? BST_INDETERMINATE : on ? BST_CHECKED : BST_UNCHECKED);
}

// The button does not change itself on a click, so its new state is set here. Checked gives false;
// unchecked, undecided and a missing button give true.
bool LabelStylePageBase::ClickThreeState(unsigned id) {
  auto* b = dynamic_cast<CButton*>(GetDlgItem(id));
  const bool on = !b || b->GetCheck() != BST_CHECKED;
  if (b) b->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  return on;
}

void LabelStylePageBase::OnShow() {
  const bool on = ClickThreeState(IDC_LABEL_SHOW);
  // With shown and hidden styles mixed, the box is undecided, so the first click shows them all.
  for (OvPlot::OvLabelStyle* s : EditedStyles()) s->SetVisible(on);
  Changed();
}

void LabelStylePageBase::OnConnected() {
  SetConnected(ClickThreeState(IDC_LABEL_CONNECTED));
  Changed();
}

void LabelStylePageBase::OnAnchor() {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LABEL_ANCHOR));
  if (m_updating || !list || list->GetCurSel() < 0) return;
  CString text;
  list->GetLBText(list->GetCurSel(), text);
  const auto attach = OvPlot::AttachEnum::FromReadableString(text);
  for (OvPlot::OvLabelStyle* s : EditedStyles()) s->SetAttachPoint(attach);
  Changed();
}

// The picker reports a Windows colour value, which is converted before the styles and the button
// get it. A message for another control id changes nothing and returns the same 1.
LRESULT LabelStylePageBase::OnColourChosen(WPARAM colour, LPARAM id) {
  if (id != LPARAM(IDC_LABEL_COLOR)) return 1;
  const unsigned value = glguiutilities::ColorRefToEngine(static_cast<unsigned long>(colour));
  glguiutilities::SetColor(m_colour.get(), value, nullptr);
  for (OvPlot::OvLabelStyle* s : EditedStyles()) s->SetColor(value);
  Changed();
  return 1;
}
