/*
 * Edits the fonts behind a list of helpers, one property at a time, and writes each font back
 * through the helper it came from. UpdateControls shows what the fonts have in common; a change
 * handler reads its control and hands EditAll a small edit, which is run on every helper's font
 * before the sample is redrawn and the page marked changed. Heights are kept in pixels and shown
 * in points, so m_resolution has to be known before the controls are first filled. The helpers and
 * functors above the page code carry a finished font to a single chart or to the plots of a grid.
 */
#include "plot/pages/FontPage.h"

#include <cstdlib>
#include <cstring>

#include "platform/window/CDC.h"
#include "platform/window/CRichEditCtrl.h"
#include "plot/chart/ChartModel.h"
#include "plot/grid/GridLayout.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotPageTemplates.h"
#include "utilities/strings/LanguageString.h"

using namespace PlotPages;

namespace {
enum : unsigned { kFace = 12054, kStyle = 12056, kSize = 12055, kStrike = 12076, kUnderline = 12083, kSample = 12146 };

bool SameName(const LOGFONT& a, const LOGFONT& b) { return std::strcmp(a.lfFaceName, b.lfFaceName) == 0; }
// Weights are compared exactly: 400 and 500 count as different styles although UpdateControls
// would show both as not bold.
bool SameStyle(const LOGFONT& a, const LOGFONT& b) { return a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic; }

// The three-state boxes the page sets itself: checked or indeterminate
// become unchecked, unchecked becomes checked.
bool Toggle(CWnd& page, unsigned id) {
  auto* box = dynamic_cast<CButton*>(page.GetDlgItem(static_cast<int>(id)));
  if (box == nullptr) return false;
  // The new state is worked out before the box is set, and the callers write it to every font. A
  // mixed box therefore first turns the property off everywhere, and a second click turns it on
  // everywhere.
  const bool checked = box->GetCheck() == BST_UNCHECKED;
  box->SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
  return checked;
}

// The result is always positive, because it becomes the divisor when heights are turned into
// points and twips.
int PixelsPerInch(CWnd& window) {
  CClientDC dc(&window);
  const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
  return dpi > 0 ? dpi : 96;
}

// During a selection-change notification the edit field can still hold the old text, so the chosen
// row is read from the list. The field is used only when no row is selected.
CString SelectedOrEdited(CComboBox& box) {
  CString text;
  if (box.GetCurSel() >= 0)
    box.GetLBText(box.GetCurSel(), text);
  else
    box.GetWindowText(text);
  return text;
}

}  // namespace

namespace PlotFonts {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  // The product and the divisor are widened first, so neither the multiplication nor the negation
  // of the smallest int overflows. Half the divisor is then added to the magnitude and the sign
  // put back at the end: -13 * 72 / 96 is -9.75, computed as (936 + 48) / 96 = 10 and returned as
  // -10.
  const long long product = static_cast<long long>(a) * b;
  const long long half = (c < 0 ? -static_cast<long long>(c) : c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const long long magnitude = (product < 0 ? -product : product) + half;
  const long long quotient = magnitude / (c < 0 ? -static_cast<long long>(c) : c);
  return static_cast<int>(negative ? -quotient : quotient);
}

void SetFaceName(LOGFONT& font, const char* name) {
  // Clearing the whole field supplies the terminator for the copy below, and makes a null name an
  // empty face.
  std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
  if (name == nullptr) return;
  std::size_t length = std::strlen(name);
  // The loop looks at the first byte that would be cut off and steps back while it is a
  // continuation byte. If a three-byte character starts at byte 30, length goes from 31 to 30 and
  // the whole character is dropped.
  if (length > sizeof font.lfFaceName - 1) {
    length = sizeof font.lfFaceName - 1;
    // Never keep half of a UTF-8 character.
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
  }
  std::memcpy(font.lfFaceName, name, length);
}

}  // namespace PlotFonts

// ---- helpers ----

FontPage::FontPageHelper::FontPageHelper() : BasePropertyPageHelper(0) { std::memset(&m_font, 0, sizeof m_font); }

// The grid takes precedence: with one, the font goes to the plots SetAxisFont accepts, and m_chart
// is not written directly.
bool AxisFontHelper::Update() {
  if (m_grid)
    m_grid->ForEach(SetAxisFont(&m_font));
  else if (m_chart)
    m_chart->GetChartArea().GetAxis(1).GetFont(2).SetLogFont(m_font);
  return true;
}

// With a grid, the chart only supplies the dimension that limits which plots are changed; without
// a chart that is 0, which means every plot.
bool LegendFontHelper::Update() {
  if (m_grid)
    m_grid->ForEach(SetLegendFont(&m_font, m_chart ? m_chart->GetDimension() : 0));
  else if (m_chart)
    m_chart->GetLegend().GetFont().SetLogFont(m_font);
  return true;
}

namespace {
class SetLabelFontFunctor : public Chart3DLabelFunctor {
public:
  explicit SetLabelFontFunctor(const LOGFONT* font) : m_font(font) {}
  void operator()(Chart3DLabel& label) override {
    // Labels with another attach type keep their own font.
    if (label.GetAttachType() == 1 || label.GetAttachType() == 2) label.GetFont().SetLogFont(*m_font);
  }

private:
  const LOGFONT* m_font;
};
}  // namespace

bool TrueTypeFontHelper::Update() {
  // Without a grid the chart is touched only if its dimension is 2, the kind that has 3D labels.
  // The default label is set separately, whatever its attach type.
  if (m_grid) {
    m_grid->ForEach(UpdateChart3DLabelsManip(&m_font, true));
  } else if (m_chart && m_chart->GetDimension() == 2) {
    SetLabelFontFunctor functor(&m_font);
    m_chart->GetChart3DLabels().ForEach(functor);
    m_chart->GetChart3DLabels().GetDefaultLabel().GetFont().SetLogFont(m_font);
  }
  return true;
}

// Zones count from 1 and 0 is the default zone, which may be absent. The lookup is repeated on
// each call instead of keeping the pointer, and null tells both callers that there is no font to
// read or write.
Font* AlarmZonesFontHelper::ZoneFont() const {
  if (m_chart == nullptr || m_chart->GetDimension() != 1) return nullptr;
  AlarmZones& zones = m_chart->GetChart2DArea().GetAlarmZones();
  if (m_zone == 0) return zones.GetDefaultZone() ? &zones.GetDefaultZone()->GetFont() : nullptr;
  if (m_zone < 1 || m_zone > zones.GetNumZones()) return nullptr;
  return &zones.GetZone(m_zone).GetFont();
}

// A missing zone leaves the empty face name, by which UpdateControls knows to keep this helper out
// of its comparison.
void AlarmZonesFontHelper::GetLogFont(LOGFONT& out) const {
  std::memset(&out, 0, sizeof out);
  if (Font* font = ZoneFont()) font->GetLogFont(&out);
}

void AlarmZonesFontHelper::SetLogFont(const LOGFONT& font) {
  if (Font* zoneFont = ZoneFont()) zoneFont->SetLogFont(font);
}

void LabelFontHelper::GetLogFont(LOGFONT& out) const {
  std::memset(&out, 0, sizeof out);
  if (m_label) m_label->GetFont().GetLogFont(&out);
}

// Without a label nothing is written and the label page is not marked changed either.
void LabelFontHelper::SetLogFont(const LOGFONT& font) {
  if (m_label == nullptr) return;
  m_label->GetFont().SetLogFont(font);
  if (m_page) m_page->Changed();
}

// Plots of other dimensions in the grid are passed over. The font is held by pointer, so it has to
// outlive the ForEach call that uses this functor.
void SetAxisFont::operator()(PlotInfo* info) const {
  Chart* chart = ChartOf(info);
  if (chart && chart->GetDimension() == 1) chart->GetChartArea().GetAxis(1).GetFont(2).SetLogFont(*m_font);
}

void SetLegendFont::operator()(PlotInfo* info) const {
  Chart* chart = ChartOf(info);
  if (chart != nullptr && (m_dimension == 0 || chart->GetDimension() == m_dimension))
    chart->GetLegend().GetFont().SetLogFont(*m_font);
}

void UpdateChart3DLabelsManip::operator()(PlotInfo* info) const {
  Chart* chart = ChartOf(info);
  // 2D plots of a mixed grid have no 3D labels.
  if (chart == nullptr || chart->GetDimension() != 2) return;
  // The hold stays in scope until the function returns, so it spans the TrueType switch and all
  // the font changes.
  RepaintHold hold(chart);
  chart->SetUseTrueType(m_trueType);
  SetLabelFontFunctor functor(m_font);
  chart->GetChart3DLabels().ForEach(functor);
  chart->GetChart3DLabels().GetDefaultLabel().GetFont().SetLogFont(*m_font);
}

// ---- FontPage ----

BEGIN_MESSAGE_MAP(FontPage, PlotSettingsPropertyPage)
  ON_CBN_SELCHANGE(kFace, &FontPage::OnFontChange)
  ON_CBN_SELCHANGE(kStyle, &FontPage::OnStyleChange)
  ON_CBN_SELCHANGE(kSize, &FontPage::OnSizeChange)
  ON_CBN_EDITCHANGE(kSize, &FontPage::OnSizeEditChange)
  ON_BN_CLICKED(kStrike, &FontPage::OnStrikeoutClicked)
  ON_BN_CLICKED(kUnderline, &FontPage::OnUnderlineClicked)
END_MESSAGE_MAP()

FontPage::FontPage()
    : PlotSettingsPropertyPage(PlotPageIds::kFontPage), m_sample(std::make_unique<CRichEditCtrl>()),
      m_sampleText(LanguageString::Get(12298)) {}

FontPage::~FontPage() = default;

void FontPage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kSample, *m_sample);
  DDX_Control(dx, kSize, m_size);
  DDX_Control(dx, kStyle, m_style);
  DDX_Control(dx, kFace, m_font);
}

// The list holds plain pointers, so the helper must outlive its use here. A null helper leaves the
// list empty, which makes UpdateControls disable the editing controls. Before the window exists
// only the list is stored, and OnInitDialog shows it later.
void FontPage::SetHelper(FontPageHelper* helper) {
  SetPropertyPageHelper(helper);
  m_helpers.clear();
  if (helper) m_helpers.push_back(helper);
  if (m_hWnd) UpdateControls();
}

void FontPage::SetHelpers(const std::vector<FontPageHelper*>& helpers) {
  m_helpers = helpers;
  if (m_hWnd) UpdateControls();
  SetPropertyPageHelper(nullptr);
}

BOOL FontPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  // A plain three-state button does not change its own check mark on a click, which leaves that to
  // Toggle.
  for (unsigned id : {kStrike, kUnderline})
    if (CWnd* box = GetDlgItem(id)) box->ModifyStyle(BS_TYPEMASK, BS_3STATE);
  EnableItem(*this, kSize, !m_helpers.empty() && m_helpers.front()->IsSizeEditable());
  m_size.LimitText(4);
  m_style.ResetContent();
  for (unsigned id : {12299u, 12300u, 12301u, 12302u}) m_style.AddString(LanguageString::Get(id));
  m_font.FillFonts(nullptr, 1);
  // This has to come before UpdateControls, which divides by the resolution to show pixel heights
  // as points.
  m_resolution = PixelsPerInch(*this);
  m_size.SetResolution(m_resolution);
  UpdateControls();
  // Filling the controls is not an edit, so the page starts out unchanged.
  Unchanged();
  // The face list takes the left half and grows down; style and size share
  // the top right, the sample the bottom right; labels and lines follow
  // the controls they belong to.
  AddAnchor(12705, CSize(0, 0), CSize(50, 0));
  AddAnchor(12706, CSize(50, 0));
  AddAnchor(12707, CSize(50, 0), CSize(100, 0));
  AddAnchor(12708, CSize(100, 0));
  AddAnchor(12709, CSize(100, 0));
  AddAnchor(kFace, CSize(0, 0), CSize(50, 100));
  AddAnchor(kStyle, CSize(50, 0), CSize(100, 50));
  AddAnchor(kSize, CSize(100, 0), CSize(100, 50));
  for (unsigned id : {12710u, static_cast<unsigned>(kStrike), static_cast<unsigned>(kUnderline)})
    AddAnchor(id, CSize(0, 100));
  AddAnchor(12711, CSize(0, 100), CSize(50, 100));
  AddAnchor(12712, CSize(50, 50), CSize(100, 50));
  AddAnchor(12713, CSize(50, 50));
  AddAnchor(kSample, CSize(50, 50), CSize(100, 100));
  return TRUE;
}

BOOL FontPage::OnSetActive() {
  Invalidate();
  return PlotSettingsPropertyPage::OnSetActive();
}

// Refilling the list would lose the size on show, so callers pass its text in. A listed size is
// selected again; any other stays as text in the edit field.
void FontPage::FillSizesKeeping(const char* face, const CString& sizeText) {
  m_size.FillSizes(nullptr, face);
  m_size.SetResolution(m_resolution);
  const int exact = m_size.FindStringExact(-1, sizeText);
  if (exact >= 0)
    m_size.SetCurSel(exact);
  else
    m_size.SetWindowText(sizeText);
}

void FontPage::UpdateControls() {
  if (m_hWnd == nullptr) return;
  // Writing to the controls here is not a user's edit. A page that was unchanged on entry is put
  // back to unchanged at the end, while one with pending edits stays changed.
  const bool wasChanged = IsChanged();
  const unsigned controls[] = {kFace, kStyle, kSize, kStrike, kUnderline};
  if (m_helpers.empty()) {
    for (unsigned id : controls) EnableItem(*this, id, false);
    return;
  }
  for (unsigned id : controls) EnableItem(*this, id, true);
  LOGFONT reference;
  std::memset(&reference, 0, sizeof reference);
  bool found = false, name = true, strike = true, underline = true, size = true, style = true;
  // The first font with a face name becomes the reference and the later ones are compared with it.
  // Once a property differs, its flag stays false. If no font has a face, the zeroed reference is
  // what gets shown.
  for (FontPageHelper* helper : m_helpers) {
    LOGFONT font;
    helper->GetLogFont(font);
    if (font.lfFaceName[0] == '\0') continue;
    if (!found) {
      reference = font;
      found = true;
      continue;
    }
    name = name && SameName(reference, font);
    strike = strike && reference.lfStrikeOut == font.lfStrikeOut;
    underline = underline && reference.lfUnderline == font.lfUnderline;
    size = size && reference.lfHeight == font.lfHeight;
    style = style && SameStyle(reference, font);
  }
  // A property the fonts do not share is shown as indeterminate, so it can be told apart from one
  // that is off in all of them.
  SetCheck(*this, kStrike, strike ? (reference.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED) : BST_INDETERMINATE);
  SetCheck(*this, kUnderline, underline ? (reference.lfUnderline ? BST_CHECKED : BST_UNCHECKED) : BST_INDETERMINATE);
  if (name) {
    m_font.SetWindowText(reference.lfFaceName);
  } else {
    m_font.SetCurSel(-1);
    m_font.SetWindowText("");
  }
  if (size) {
    // Character heights are stored as negative pixels, hence the minus sign: at 96 pixels per
    // inch, -13 gives -10 from MulDiv and "10" in the box.
    const CString text = Format("%d", -PlotFonts::MulDiv(reference.lfHeight, 72, m_resolution));
    FillSizesKeeping(reference.lfFaceName, text);
  } else {
    // Sizes differ: nothing is shown, but the face's sizes stay on offer.
    if (m_size.GetCount() == 0) m_size.FillSizes(nullptr, reference.lfFaceName);
    m_size.SetCurSel(-1);
    m_size.SetWindowText("");
  }
  if (name && size) m_font.SelectFont(reference.lfFaceName, reference.lfCharSet);
  if (style) {
    const bool bold = reference.lfWeight >= 700;
    // The row is found by its text, so these strings must match the ones OnInitDialog put in the
    // list. Without a match the index is -1, which clears the selection.
    const unsigned id = reference.lfItalic ? (bold ? 12306 : 12307) : (bold ? 12308 : 12305);
    m_style.SetCurSel(m_style.FindStringExact(-1, LanguageString::Get(id)));
  } else {
    m_style.SetCurSel(-1);
  }
  UpdateSample();
  if (!wasChanged) Unchanged();
}

void FontPage::UpdateSample() {
  if (m_helpers.empty() || m_sample->m_hWnd == nullptr) return;
  LOGFONT first;
  m_helpers.front()->GetLogFont(first);
  // The sample can show only one font, so the first difference in any compared property blanks it.
  for (FontPageHelper* helper : m_helpers) {
    LOGFONT font;
    helper->GetLogFont(font);
    if (!SameName(first, font) || first.lfStrikeOut != font.lfStrikeOut || first.lfUnderline != font.lfUnderline ||
        first.lfHeight != font.lfHeight || !SameStyle(first, font)) {
      m_sample->SetWindowText("");
      return;
    }
  }
  CHARFORMAT format;
  // The mask names the fields filled in below; the control ignores the rest of the structure.
  format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
  const std::size_t faceLength = strnlen(first.lfFaceName, LF_FACESIZE - 1);
  std::memcpy(format.szFaceName, first.lfFaceName, faceLength);
  format.szFaceName[faceLength] = '\0';
  // Twips are 1440 to the inch. The stored pixel height is converted, not the typed points, so a
  // 10 point font kept as 13 pixels at 96 per inch is shown at 195 twips, or 9.75 points.
  format.yHeight = PlotFonts::MulDiv(first.lfHeight < 0 ? -first.lfHeight : first.lfHeight, 1440, m_resolution);
  format.dwEffects = (first.lfWeight >= 700 ? CFE_BOLD : 0) | (first.lfItalic ? CFE_ITALIC : 0) |
                     (first.lfUnderline ? CFE_UNDERLINE : 0) | (first.lfStrikeOut ? CFE_STRIKEOUT : 0);
  m_sample->SetDefaultCharFormat(format);
  m_sample->SetWindowText(m_sampleText);
}

// Each font is read afresh, changed in one property and written back, so properties that differ
// between the fonts survive the edit. The controls are not refilled, which leaves a field alone
// while the user is typing in it.
template <typename Edit>
void FontPage::EditAll(Edit edit) {
  for (FontPageHelper* helper : m_helpers) {
    LOGFONT font;
    helper->GetLogFont(font);
    edit(font);
    helper->SetLogFont(font);
  }
  UpdateSample();
  Changed();
}

void FontPage::OnFontChange() {
  CString face = SelectedOrEdited(m_font);
  // A row may carry a suffix in brackets that is not part of the face: "Arial (Greek)" becomes
  // "Arial" once the trailing blank is trimmed.
  if (const int bracket = face.Find('('); bracket >= 0) face = face.Left(bracket);
  face.TrimRight();
  // The size is read before the refill below replaces the list it may come from.
  const CString sizeText = SelectedOrEdited(m_size);
  EditAll([&](LOGFONT& font) { PlotFonts::SetFaceName(font, face); });
  FillSizesKeeping(face, sizeText);
}

void FontPage::OnStyleChange() {
  // Bold and italic are recognised by words inside the style's text, so the list strings have to
  // contain strings 12303 and 12304. Every font gets weight 400 or 700; one that had 500 loses it.
  const CString style = SelectedOrEdited(m_style);
  const bool italic = style.Find(LanguageString::Get(12303)) >= 0;
  const bool bold = style.Find(LanguageString::Get(12304)) >= 0;
  EditAll([&](LOGFONT& font) {
    font.lfWeight = bold ? 700 : 400;
    font.lfItalic = italic ? 1 : 0;
  });
}

void FontPage::SizeFromText(const CString& text) {
  // The whole points before any fraction; text without a number is 0.
  const int points = std::atoi(text);
  // The minus sign asks for a character height, not a cell height. "9.5" is read as 9 points, and
  // at 96 pixels per inch becomes 12 pixels, stored as -12.
  EditAll([&](LOGFONT& font) { font.lfHeight = -PlotFonts::MulDiv(points, m_resolution, 72); });
}

void FontPage::OnSizeChange() { SizeFromText(SelectedOrEdited(m_size)); }

// Here the typed text counts, so the field is read directly and no list row is consulted.
void FontPage::OnSizeEditChange() {
  CString text;
  m_size.GetWindowText(text);
  SizeFromText(text);
}

void FontPage::OnStrikeoutClicked() {
  const bool on = Toggle(*this, kStrike);
  EditAll([&](LOGFONT& font) { font.lfStrikeOut = on ? 1 : 0; });
}

void FontPage::OnUnderlineClicked() {
  const bool on = Toggle(*this, kUnderline);
  EditAll([&](LOGFONT& font) { font.lfUnderline = on ? 1 : 0; });
}

BOOL FontPage::OnApply() {
  const BOOL result = PlotSettingsPropertyPage::OnApply();
  // A failed apply keeps the page marked as changed, so the edits still count as pending.
  if (result) Unchanged();
  return result;
}
