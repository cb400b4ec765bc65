/*
 * Lets the user edit a report's style sheet through a font dialog or as plain CSS, and writes it
 * back on apply. The working copy is the style sheet of the styles page's preview document: GetCss
 * reads it and ShowPreview replaces it, and both pages go through these two. The CSS page takes a
 * formatted copy when it is entered and hands its text back when it is left, so the sheet must be
 * told of each page change through SelectPage. Begin has to run first, since it makes the two page
 * objects that the windows at the end of the file rely on.
 */
#include "reportgen/editor/StylesAndFormatting.h"

#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlView.h"
#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/CDC.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/ResizableLayout.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/HtmlHelpers.h"
#include "reportgen/ReportPaths.h"
#include "reportgen/TextFile.h"

namespace {

constexpr int kPixelsPerInch = 96;

std::string LowerStyleText(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of UTF-8 text can be where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Text of white space alone gives an empty string; the early return also keeps npos out of the
// length computed below.
std::string Trim(const std::string& text) {
  const std::size_t b = text.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return text.substr(b, text.find_last_not_of(" \t\r\n") - b + 1);
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. The searched text must not be empty, as it would be found at every
  // position and the loop would not end.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

const char kSample[] =
    "<h1>Heading 1</h1><p>Normal text. The quick brown fox jumped over the lazy dog. The quick brown fox jumped "
    "over the lazy dog. The quick brown fox jumped over the lazy dog. The quick brown fox jumped over the lazy "
    "dog. The quick brown fox jumped over the lazy dog.</p><h2>Heading 2</h2><h3>Heading 3</h3><h4>Heading "
    "4</h4><table><tr><td></td><td>Column 1</td><td>Column 2</td></tr><tr><td>Row 1</td><td>1.2345</td>"
    "<td>1.2345</td></tr><tr><td>Row 2</td><td>1.2345</td><td>1.2345</td></tr></table>";

// One line of the entry list: the name shown to the user and the CSS selector whose rule it edits.
struct Kind {
  const char* entry;
  const char* selector;
};
// The position in this table is the selection index used by the list box, m_selection and
// SelectorOf, so the order here is the order on screen.
const Kind kKinds[] = {{"Normal", "body"}, {"Heading 1", "h1"}, {"Heading 2", "h2"},
                       {"Heading 3", "h3"}, {"Heading 4", "h4"}, {"Table Cells", "td"}};

// Understands rgb(r, g, b) and six hex digits after a number sign: #ff8000 gives RGB(255, 128, 0).
// The result is false only for blank text; other text that fits neither form sets the colour to 0
// and returns true.
bool ReadColour(const std::string& text, COLORREF& colour) {
  const std::string t = LowerStyleText(Trim(text));
  int r = 0, g = 0, b = 0;
  if (std::sscanf(t.c_str(), "rgb(%d, %d, %d)", &r, &g, &b) == 3 || std::sscanf(t.c_str(), "# %2x%2x%2x", &r, &g, &b) == 3) {
    colour = RGB(r & 0xff, g & 0xff, b & 0xff);
    return true;
  }
  colour = 0;
  return !t.empty();
}

}  // namespace

namespace ReportCss {

// Splits flat CSS at its braces: "p { color:red } td { }" gives the selector "p" with " color:red
// " and "td" with " ". Selectors are trimmed, while declarations keep their spacing. Text after
// the last complete rule is dropped.
std::vector<Rule> Parse(const std::string& css) {
  std::vector<Rule> rules;
  std::size_t at = 0;
  while (at < css.size()) {
    const std::size_t open = css.find('{', at);
    if (open == std::string::npos) break;
    const std::size_t close = css.find('}', open);
    if (close == std::string::npos) break;
    rules.push_back({Trim(css.substr(at, open - at)), css.substr(open + 1, close - open - 1)});
    at = close + 1;
  }
  return rules;
}

// Property names are compared in lower case, so the property argument must be in lower case
// already. When a property occurs twice the last value counts, as in CSS; a missing one gives an
// empty string.
std::string GetProperty(const std::string& declarations, const std::string& property) {
  std::string value;
  std::size_t at = 0;
  // Runs once more when at equals the size, which only yields an empty item. The loop still ends,
  // because end is then the size and at moves one past it.
  while (at <= declarations.size()) {
    std::size_t end = declarations.find(';', at);
    if (end == std::string::npos) end = declarations.size();
    const std::string item = declarations.substr(at, end - at);
    const std::size_t colon = item.find(':');
    if (colon != std::string::npos && LowerStyleText(Trim(item.substr(0, colon))) == property)
      value = Trim(item.substr(colon + 1));
    at = end + 1;
  }
  return value;
}

// Puts the new value where the property first stands, drops its later duplicates and appends it if
// it was absent; an empty value removes the property. " color:#000000 " with font-size set to 12pt
// becomes " color:#000000; font-size: 12pt; ". The blank after each semicolon is what the CSS page
// later turns into line breaks.
std::string SetProperty(const std::string& declarations, const std::string& property, const std::string& value) {
  std::string out;
  bool set = false;
  std::size_t at = 0;
  while (at <= declarations.size()) {
    std::size_t end = declarations.find(';', at);
    if (end == std::string::npos) end = declarations.size();
    const std::string item = Trim(declarations.substr(at, end - at));
    at = end + 1;
    if (item.empty()) continue;
    const std::size_t colon = item.find(':');
    if (colon != std::string::npos && LowerStyleText(Trim(item.substr(0, colon))) == property) {
      if (!set && !value.empty()) out += " " + property + ": " + value + ";";
      set = true;
      continue;
    }
    out += " " + item + ";";
  }
  if (!set && !value.empty()) out += " " + property + ": " + value + ";";
  return out + " ";
}

}  // namespace ReportCss

GenerateReportFontDialog::GenerateReportFontDialog(LOGFONT* initial, DWORD flags, CDC* printer, CWnd* parent)
    : CFontDialog(initial, flags, printer, parent) {}

// The base call comes first so that GetSize reports the accepted choice. GetSize counts tenths of
// a point: 120 becomes 12, and 105 becomes 10 by whole division.
void GenerateReportFontDialog::OnOK() {
  CFontDialog::OnOK();
  pointSize = GetSize() / 10;
}

// --- the styles page ---

GenReportStylesAndFormattingPage::GenReportStylesAndFormattingPage(GenerateReportStylesAndFormattingSheet& sheet)
    : m_sheet(sheet), m_preview(std::make_unique<HtmlView>()) {}

GenReportStylesAndFormattingPage::~GenReportStylesAndFormattingPage() = default;

// Built from kKinds on the first call and shared afterwards, so the returned reference stays valid
// until the program ends.
const std::vector<CString>& GenReportStylesAndFormattingPage::Entries() {
  static const std::vector<CString> entries = [] {
    std::vector<CString> list;
    for (const Kind& k : kKinds) list.emplace_back(k.entry);
    return list;
  }();
  return entries;
}

// An index outside the table, such as -1 for no selection, falls back to the body rule.
const char* GenReportStylesAndFormattingPage::SelectorOf(int entry) {
  return entry >= 0 && entry < int(std::size(kKinds)) ? kKinds[entry].selector : "body";
}

const char* GenReportStylesAndFormattingPage::SampleBody() { return kSample; }

HtmlDocument* GenReportStylesAndFormattingPage::Preview() const { return m_preview->GetHtmlDocument(); }

// Selects the entry named by the sheet's initial format, ignoring case; an empty or unknown name
// leaves the first one, Normal. The null passed to ShowPreview starts the working copy from the
// report's own style sheet.
void GenReportStylesAndFormattingPage::OnInitDialog() {
  m_selection = 0;
  const std::string initial = LowerStyleText(m_sheet.initialFormat.GetString());
  for (std::size_t i = 0; i < Entries().size() && !initial.empty(); ++i)
    if (LowerStyleText(Entries()[i].GetString()) == initial) m_selection = static_cast<int>(i);
  ShowPreview(nullptr);
}

// Gives an empty string when the preview has no document.
std::string GenReportStylesAndFormattingPage::GetCss() const {
  std::wstring css;
  if (HtmlDocument* preview = Preview()) preview->GetStyleSheetText(css);
  return HtmlUtf8FromWide(css);
}

// Makes css the working copy, or the report's style sheet when css is null; without a report that
// is an empty sheet.
void GenReportStylesAndFormattingPage::ShowPreview(const std::string* css) {
  std::wstring text;
  if (css) {
    text = HtmlWideFromUtf8(*css);
  } else if (HtmlDocument* report = m_sheet.GetReportDocument()) {
    report->GetStyleSheetText(text);
  }
  // The style sheet can only be set after the load, since it belongs to the sample page loaded
  // here.
  m_preview->LoadHTML(std::string("<html><head></head><body>") + kSample + "</body></html>");
  if (HtmlDocument* preview = Preview()) preview->SetStyleSheetText(text);
  // Both buttons come back with every new working copy, so a caller that wants one disabled must
  // clear its flag after this call.
  m_saveEnabled = m_restoreEnabled = true;
}

// Replaces the template's static control with the real HTML view, which takes over its place and
// id. False means that the control was missing or the view could not be created.
bool GenReportStylesAndFormattingPage::CreatePreviewWindow(CWnd& page, UINT id) {
  CWnd* placeholder = page.GetDlgItem(static_cast<int>(id));
  if (placeholder == nullptr) return false;
  CRect rect;
  // The rectangle has to be read before the control is destroyed, and turned from screen into page
  // coordinates for the new child.
  placeholder->GetWindowRect(&rect);
  page.ScreenToClient(&rect);
  placeholder->DestroyWindow();
  if (!m_preview->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, rect, &page, id)) return false;
  m_preview->SetAnchor(ui::AnchorAll);
  // The view shows its page from now on: the working copy is shown again.
  const std::string css = GetCss();
  // The text is passed explicitly because a null would fetch the report's sheet again and lose the
  // edits made so far.
  ShowPreview(&css);
  return true;
}

// Collects the font from all rules whose selector matches, in order, so a later rule overrides the
// properties it names and leaves the others. What no rule states stays zero.
void GenReportStylesAndFormattingPage::ReadFont(const char* selector, LOGFONT& font, COLORREF& colour) const {
  font = LOGFONT{};
  colour = 0;
  for (const ReportCss::Rule& rule : ReportCss::Parse(GetCss())) {
    if (LowerStyleText(rule.selector) != LowerStyleText(selector)) continue;
    const std::string& d = rule.declarations;
    if (const std::string c = ReportCss::GetProperty(d, "color"); !c.empty()) ReadColour(c, colour);
    if (const std::string size = LowerStyleText(ReportCss::GetProperty(d, "font-size")); size.find("pt") != std::string::npos) {
      const int n = std::atoi(size.c_str());
      // Points become pixels at 96 per inch, rounded by the added half of 72: 11pt gives (1056 +
      // 36) / 72 = 15, stored as -15 for character height. The calculation uses long long so that
      // a huge number in the CSS cannot overflow it. Sizes in other units leave the height 0.
      font.lfHeight = -static_cast<LONG>((static_cast<long long>(n) * kPixelsPerInch + 36) / 72);
    }
    if (LowerStyleText(ReportCss::GetProperty(d, "font-style")) == "italic") font.lfItalic = 1;
    if (const std::string weight = LowerStyleText(ReportCss::GetProperty(d, "font-weight")); !weight.empty()) {
      // A weight that is neither a known word nor a number, such as bolder, reads as 0 and leaves
      // the field as it was.
      if (weight == "bold") font.lfWeight = 700;
      else if (weight == "normal") font.lfWeight = 400;
      else if (const int w = std::atoi(weight.c_str())) font.lfWeight = w;
    }
    if (const std::string family = ReportCss::GetProperty(d, "font-family"); !family.empty()) {
      std::strncpy(font.lfFaceName, family.c_str(), sizeof font.lfFaceName - 1);
      // strncpy writes no terminator when the name fills the field, so the last byte is set by
      // hand and a longer name is cut.
      font.lfFaceName[sizeof font.lfFaceName - 1] = '\0';
    }
    const std::string decoration = LowerStyleText(ReportCss::GetProperty(d, "text-decoration"));
    // Searched as parts of the value, since "underline line-through" sets both.
    if (decoration.find("underline") != std::string::npos) font.lfUnderline = 1;
    if (decoration.find("line-through") != std::string::npos) font.lfStrikeOut = 1;
  }
}

// Opens the font dialog on the selected entry's current look and writes the choice into the
// working copy. Cancelling leaves both the copy and the modified flag alone; the report itself
// changes only on apply.
void GenReportStylesAndFormattingPage::OnFormatFont() {
  const char* selector = SelectorOf(m_selection);
  LOGFONT font;
  COLORREF colour;
  ReadFont(selector, font, colour);
  GenerateReportFontDialog dialog(&font, CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT, nullptr,
                                  m_sheet.GetParent());
  // LOGFONT has no colour, so it goes into the dialog's structure separately and before DoModal.
  dialog.m_cf.rgbColors = colour;
  if (dialog.DoModal() != IDOK) return;
  if (std::strcmp(selector, "body") == 0) {
    ApplyFont("body", dialog);
    // Paragraphs, cells and links then take the body's font.
    std::string css = GetCss();
    // Parsed only now, because ApplyFont has just replaced the working copy and older rules would
    // undo its change.
    std::vector<ReportCss::Rule> rules = ReportCss::Parse(css);
    for (const char* inherit : {"p", "td", "a"})
      for (ReportCss::Rule& rule : rules)
        if (LowerStyleText(rule.selector) == inherit) {
          // The rule stays but loses all its declarations, colour and spacing included. Only the
          // first rule of each selector is emptied.
          rule.declarations = " ";
          break;
        }
    std::string out;
    for (const ReportCss::Rule& rule : rules) out += rule.selector + " {" + rule.declarations + "}\n";
    ShowPreview(&out);
  } else {
    ApplyFont(selector, dialog);
  }
  m_modified = true;
}

// Writes the dialog's choice into the first rule for the selector, then rebuilds the whole sheet
// from the parsed rules and makes it the working copy. Properties the dialog does not cover keep
// their values.
void GenReportStylesAndFormattingPage::ApplyFont(const char* selector, const GenerateReportFontDialog& dialog) {
  std::vector<ReportCss::Rule> rules = ReportCss::Parse(GetCss());
  ReportCss::Rule* target = nullptr;
  for (ReportCss::Rule& rule : rules)
    if (!target && LowerStyleText(rule.selector) == LowerStyleText(selector)) target = &rule;
  if (!target) {
    rules.push_back({selector, " color:#000000 "});
    // The pointer is taken after push_back, which may move the rules; nothing may be added to the
    // vector while it is in use.
    target = &rules.back();
  }
  std::string& d = target->declarations;
  if (!dialog.GetFaceName().IsEmpty()) d = ReportCss::SetProperty(d, "font-family", dialog.GetFaceName().GetString());
  // Room for the number sign, six hex digits and the terminator: RGB(255, 0, 0) gives #ff0000.
  char colour[8];
  const COLORREF c = dialog.GetColor();
  std::snprintf(colour, sizeof colour, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  d = ReportCss::SetProperty(d, "color", colour);
  if (dialog.pointSize > 0) d = ReportCss::SetProperty(d, "font-size", std::to_string(dialog.pointSize) + "pt");
  // Normal values are written out too, so that switching italic, bold or underline off replaces an
  // earlier value.
  d = ReportCss::SetProperty(d, "font-style", dialog.IsItalic() ? "italic" : "normal");
  const int weight = dialog.GetWeight();
  d = ReportCss::SetProperty(d, "font-weight", weight == 400 ? "normal" : weight == 700 ? "bold" : std::to_string(weight));
  std::string decoration;
  if (dialog.IsUnderline()) decoration += "underline";
  if (dialog.IsStrikeOut()) decoration += decoration.empty() ? "line-through" : " line-through";
  d = ReportCss::SetProperty(d, "text-decoration", decoration.empty() ? "none" : decoration);
  std::string out;
  for (const ReportCss::Rule& rule : rules) out += rule.selector + " {" + rule.declarations + "}\n";
  ShowPreview(&out);
}

// Writes the working copy, including changes not yet applied to the report, to the custom CSS
// file.
void GenReportStylesAndFormattingPage::OnSaveAsDefault() {
  const CString path = GenerateReportUtilities::GetCustomCssFilePath();
  CTextFileWrite file(path.GetString(), CTextFileBase::TE_UTF8);
  if (file.IsOpen()) file.Write(GetCss());
  m_saveEnabled = false;
}

// Puts the helper's default sheet into the working copy and removes the custom CSS file. Without a
// helper the copy stays, but the file is still removed.
void GenReportStylesAndFormattingPage::OnRestore() {
  if (GenerateReportHelper* helper = m_sheet.GetHelper()) {
    const std::string css = helper->GetDefaultStyleSheet().GetString();
    ShowPreview(&css);
  }
  const CString path = GenerateReportUtilities::GetCustomCssFilePath();
  if (ReportPaths::FileExists(path)) {
    if (std::remove(path.GetString()) != 0) {
      // The restore flag stays on after a failed removal, so the user can try again.
      ReportPaths::ReportMessageBox(std::strerror(errno), MB_OK);
    } else {
      // Has to follow ShowPreview, which switched the button on again.
      m_restoreEnabled = false;
    }
  } else {
    m_restoreEnabled = false;
  }
  m_modified = true;
}

void GenReportStylesAndFormattingPage::OnSetActive() {
  if (m_modified) m_saveEnabled = m_restoreEnabled = true;
}

// The flag is cleared after writing, so a second apply without new changes leaves the report
// alone.
void GenReportStylesAndFormattingPage::OnApply() {
  if (!m_modified) return;
  if (HtmlDocument* report = m_sheet.GetReportDocument()) report->SetStyleSheetText(HtmlWideFromUtf8(GetCss()));
  m_modified = false;
}

// --- the CSS page ---

void GenerateReportCSSPage::OnSetActive() {
  // Lays the working copy out for reading: "p { color: red; font-size: 12pt; }" gets its brace on
  // a new line and a line break with a tab after each semicolon that a blank follows.
  std::string css = m_sheet.Styles().GetCss();
  css = ReplaceAll(css, " {", "\r\n{");
  css = ReplaceAll(css, "; ", ";\r\n\t");
  m_text = css.c_str();
}

// Hands the text back to the styles page whether it was edited or not, so that the preview and the
// font dialog see what was typed.
void GenerateReportCSSPage::OnKillActive() {
  const std::string text = m_text.GetString();
  m_sheet.Styles().ShowPreview(&text);
}

void GenerateReportCSSPage::OnApply() {
  if (!m_modified) return;
  if (HtmlDocument* report = m_sheet.GetReportDocument())
    report->SetStyleSheetText(HtmlWideFromUtf8(m_text.GetString()));
  m_modified = false;
}

// --- the sheet ---

GenerateReportStylesAndFormattingSheet::GenerateReportStylesAndFormattingSheet(HtmlDocument* report,
                                                                               GenerateReportHelper* helper,
                                                                               CWnd* parent)
    : m_report(report), m_helper(helper), m_parent(parent) {}

GenerateReportStylesAndFormattingSheet::~GenerateReportStylesAndFormattingSheet() = default;

// The styles page fills its working copy at once, so later calls can rely on it. Calling this
// again throws away both pages and their unsaved edits.
void GenerateReportStylesAndFormattingSheet::Begin() {
  m_css = std::make_unique<GenerateReportCSSPage>(*this);
  m_styles = std::make_unique<GenReportStylesAndFormattingPage>(*this);
  m_styles->OnInitDialog();
  m_page = 0;
}

// Page 0 is the styles page and 1 the CSS page. The text is handed over before the other page is
// entered, because both share the working copy. Selecting the current page does nothing, which
// keeps typed text from being reformatted.
void GenerateReportStylesAndFormattingSheet::SelectPage(int page) {
  if (page == m_page) return;
  if (m_page == 1) m_css->OnKillActive();
  m_page = page;
  if (page == 0)
    m_styles->OnSetActive();
  else
    m_css->OnSetActive();
}

void GenerateReportStylesAndFormattingSheet::Apply() {
  // No page change has passed on the typed text while the CSS page is still in front, so it is
  // done here before anything is written.
  if (m_page == 1) m_css->OnKillActive();
  m_styles->OnApply();
  m_css->OnApply();
}

// --- the sheet on screen ---

namespace {

// The static makes the registration happen once, however often the load hook and the page
// constructors call this.
void RegisterStylesSheetTemplates() {
  static const bool done = [] {
    using K = ui::WidgetKind;
    using Sheet = GenerateReportStylesAndFormattingSheet;
    const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    ui::DialogTemplate styles;
    styles.id = Sheet::kStylesTemplate;
    styles.caption = "Styles And Formatting";
    styles.rect = CRect(0, 0, 260, 160);
    styles.style = WS_CHILD;
    // The "Webbrowser control" static only reserves space: CreatePreviewWindow swaps it for the
    // HTML view with the same id.
    styles.controls = {
        {K::Static, IDC_STATIC, "Selector:", CRect(6, 8, 40, 18), WS_CHILD | WS_VISIBLE},
        {K::ComboBox, Sheet::kEntryList, "", CRect(42, 6, 196, 90), tab | CBS_DROPDOWNLIST | WS_VSCROLL,
         ui::AnchorTop | ui::AnchorLeft | ui::AnchorRight},
        {K::Button, Sheet::kFormatButton, "&Format Font", CRect(200, 6, 254, 20), tab, ui::AnchorTop | ui::AnchorRight},
        {K::Static, IDC_STATIC, "Preview:", CRect(6, 26, 60, 34), WS_CHILD | WS_VISIBLE},
        {K::Static, Sheet::kPreview, "Webbrowser control", CRect(6, 36, 254, 134), WS_CHILD | WS_VISIBLE,
         ui::AnchorAll},
        {K::Button, Sheet::kSaveDefaultButton, "Save as Default", CRect(132, 140, 196, 154), tab,
         ui::AnchorBottom | ui::AnchorRight},
        {K::Button, Sheet::kRestoreButton, "&Restore", CRect(200, 140, 254, 154), tab,
         ui::AnchorBottom | ui::AnchorRight},
    };
    ui::DialogTemplates::Register(styles);
    ui::DialogTemplate css;
    css.id = Sheet::kCssTemplate;
    css.caption = "Advanced (CSS)";
    css.rect = CRect(0, 0, 260, 160);
    css.style = WS_CHILD;
    css.controls = {{K::Static, IDC_STATIC,
                     "If you know CSS (cascading stylesheets), you may edit your stylesheet here:", CRect(6, 6, 254, 24),
                     WS_CHILD | WS_VISIBLE, ui::AnchorTop | ui::AnchorLeft | ui::AnchorRight},
                    {K::Edit, Sheet::kCssEdit, "", CRect(6, 26, 254, 154),
                     tab | ES_MULTILINE | WS_VSCROLL | WS_HSCROLL, ui::AnchorAll}};
    ui::DialogTemplates::Register(css);
    return true;
  }();
  (void)done;
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterStylesSheetTemplates);

// The styles page's window over the working copy.
class StylesSheetStylesPageWindow : public CResizablePage {
public:
  // The comma expression registers the templates before the base class receives the id.
  explicit StylesSheetStylesPageWindow(GenerateReportStylesAndFormattingSheet& sheet)
      : CResizablePage((RegisterStylesSheetTemplates(), GenerateReportStylesAndFormattingSheet::kStylesTemplate)),
        m_sheet(sheet) {}

protected:
  BOOL OnInitDialog() override {
    auto* list = static_cast<CComboBox*>(GetDlgItem(GenerateReportStylesAndFormattingSheet::kEntryList));
    // The list has no sorting style, so its indexes match the table behind Entries and can be
    // passed to SetSelection unchanged.
    for (const CString& entry : GenReportStylesAndFormattingPage::Entries()) list->AddString(entry);
    list->SetCurSel(m_sheet.Styles().GetSelection());
    m_sheet.Styles().CreatePreviewWindow(*this, GenerateReportStylesAndFormattingSheet::kPreview);
    return CResizablePage::OnInitDialog();
  }
  BOOL OnSetActive() override {
    // The sheet must switch first, since the change of page can alter the flags that ShowButtons
    // reads.
    m_sheet.SelectPage(0);
    ShowButtons();
    return CResizablePage::OnSetActive();
  }
  BOOL OnApply() override {
    // One apply writes both pages: the sheet asks every shown page.
    m_sheet.Apply();
    return CResizablePage::OnApply();
  }
  void OnSelect() {
    auto* list = static_cast<CComboBox*>(GetDlgItem(GenerateReportStylesAndFormattingSheet::kEntryList));
    // An index of -1 means that nothing is chosen and keeps the previous selection.
    if (list->GetCurSel() >= 0) m_sheet.Styles().SetSelection(list->GetCurSel());
  }
  void OnFormat() {
    m_sheet.Styles().OnFormatFont();
    Changed();
  }
  void OnSaveDefault() {
    m_sheet.Styles().OnSaveAsDefault();
    ShowButtons();
  }
  void OnRestore() {
    m_sheet.Styles().OnRestore();
    Changed();
  }
  DECLARE_MESSAGE_MAP()

private:
  // The dialog may have been cancelled, so the page is marked as changed only when the model says
  // so. The buttons are refreshed either way.
  void Changed() {
    if (m_sheet.Styles().IsModified()) SetModified(TRUE);
    ShowButtons();
  }
  void ShowButtons() {
    if (CWnd* save = GetDlgItem(GenerateReportStylesAndFormattingSheet::kSaveDefaultButton))
      save->EnableWindow(m_sheet.Styles().SaveAsDefaultEnabled());
    if (CWnd* restore = GetDlgItem(GenerateReportStylesAndFormattingSheet::kRestoreButton))
      restore->EnableWindow(m_sheet.Styles().RestoreEnabled());
  }
  GenerateReportStylesAndFormattingSheet& m_sheet;
};

BEGIN_MESSAGE_MAP(StylesSheetStylesPageWindow, CResizablePage)
ON_CBN_SELCHANGE(GenerateReportStylesAndFormattingSheet::kEntryList, &StylesSheetStylesPageWindow::OnSelect)
ON_BN_CLICKED(GenerateReportStylesAndFormattingSheet::kFormatButton, &StylesSheetStylesPageWindow::OnFormat)
ON_BN_CLICKED(GenerateReportStylesAndFormattingSheet::kSaveDefaultButton, &StylesSheetStylesPageWindow::OnSaveDefault)
ON_BN_CLICKED(GenerateReportStylesAndFormattingSheet::kRestoreButton, &StylesSheetStylesPageWindow::OnRestore)
END_MESSAGE_MAP()

// The CSS page's window: the working copy as text, typed into the edit.
class StylesSheetCssPageWindow : public CResizablePage {
public:
  explicit StylesSheetCssPageWindow(GenerateReportStylesAndFormattingSheet& sheet)
      : CResizablePage((RegisterStylesSheetTemplates(), GenerateReportStylesAndFormattingSheet::kCssTemplate)),
        m_sheet(sheet) {}

protected:
  BOOL OnInitDialog() override {
    // Style sheets read best in a fixed-pitch face: 10 points of Courier.
    CClientDC dc(this);
    // Rounded as in ReadFont, but with the screen's real resolution: at 96 dpi (960 + 36) / 72 =
    // 13, so the height is -13.
    const int height = -((10 * dc.GetDeviceCaps(LOGPIXELSY) + 36) / 72);
    constexpr BYTE kAnsiCharset = 0, kTrueTypePrecision = 4, kFixedPitch = 1;
    // If the named face cannot be made, the second call asks for a fixed-pitch font of the same
    // height.
    if (!m_fixedFont.CreateFont(height, 0, 0, 0, 0, 0, 0, 0, kAnsiCharset, kTrueTypePrecision, 0, 0, 0, "COURIER"))
      m_fixedFont.CreateFont(height, 0, 0, 0, 0, 0, 0, 0, kAnsiCharset, 0, 0, 0, kFixedPitch, "");
    if (CWnd* edit = GetDlgItem(GenerateReportStylesAndFormattingSheet::kCssEdit)) edit->SetFont(&m_fixedFont);
    return CResizablePage::OnInitDialog();
  }
  BOOL OnSetActive() override {
    // SelectPage has to come first, because it refreshes the text that is put into the edit below.
    m_sheet.SelectPage(1);
    m_showing = true;
    SetDlgItemText(GenerateReportStylesAndFormattingSheet::kCssEdit, m_sheet.Css().GetText());
    m_showing = false;
    return CResizablePage::OnSetActive();
  }
  void OnEdited() {
    // Filling the edit is not typing: a change notice raised by it must not mark the page as
    // modified.
    if (m_showing) return;
    CString text;
    GetDlgItemText(GenerateReportStylesAndFormattingSheet::kCssEdit, text);
    m_sheet.Css().SetText(text);
    SetModified(TRUE);
  }
  DECLARE_MESSAGE_MAP()

private:
  GenerateReportStylesAndFormattingSheet& m_sheet;
  // Kept as a member because the edit control uses the font without owning it, so it must live as
  // long as the window.
  CFont m_fixedFont;
  bool m_showing = false;
};

BEGIN_MESSAGE_MAP(StylesSheetCssPageWindow, CResizablePage)
ON_EN_CHANGE(GenerateReportStylesAndFormattingSheet::kCssEdit, &StylesSheetCssPageWindow::OnEdited)
END_MESSAGE_MAP()

}  // namespace

INT_PTR GenerateReportStylesAndFormattingSheet::DoModal() {
  // The page windows reach Styles() and Css() as soon as they open, so Begin has to come first.
  Begin();
  StylesSheetStylesPageWindow styles(*this);
  StylesSheetCssPageWindow css(*this);
  CResizableSheet sheet("Styles And Formatting", m_parent);
  sheet.EnableSaveRestore(kPlacementSection);
  // The order of adding matches the page numbers of SelectPage: styles 0, CSS 1. The page windows
  // are declared before the sheet and therefore outlive it.
  sheet.AddPage(&styles);
  sheet.AddPage(&css);
  return sheet.DoModal();
}
