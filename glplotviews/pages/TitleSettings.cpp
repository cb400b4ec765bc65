/*
 * Lets the user edit a plot title on a dialog tab and carries the result back to the plot. A
 * TitleHandler holds the live title and a working copy, and AddPages and UpdatePages give both,
 * with the working fonts, to the one shared OvTitlePage. Edits on the tab go into the working copy
 * and mark the page changed; ApplyChanges copies that to the live title, and ClearChanges copies
 * the other way. UpdateControls fills the controls under m_updating and then restores the
 * unchanged state, so that a refresh does not count as an edit.
 */
#include "glplotviews/pages/TitleSettings.h"

#include <cstdio>

#include <boost/make_shared.hpp>

#include "glplot/styles/OvMultiLineLabel.h"
#include "glplot/styles/StyleEnums.h"
#include "glplotviews/GLGuiUtilities.h"
#include "glplotviews/pages/LabelLook.h"
#include "glplotviews/settings/NumberFields.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "guicomponents/ColourPickerXP.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/CDC.h"
#include "platform/window/CRichEditCtrl.h"
#include "platform/window/ControlBars.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/StaticStyles.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"

namespace {

// The alignment bar's buttons in the order of the tool bar resource; their
// pictures are the program's bitmap of the same number.
constexpr UINT kAlignCommands[] = {IDC_TITLE_ALIGN_LEFT, IDC_TITLE_ALIGN_CENTER, IDC_TITLE_ALIGN_RIGHT};
// The words follow the tool bar resource format: version 1, buttons 16 by 15 pixels, 3 items, then
// the command ids in display order. The item count must match the ids after it.
const WORD kAlignBarLayout[] = {1, 16, 15, 3, IDC_TITLE_ALIGN_LEFT, IDC_TITLE_ALIGN_CENTER, IDC_TITLE_ALIGN_RIGHT};
const OvResource kAlignBarResources[] = {
    {RT_TOOLBAR, IDR_TITLE_ALIGN_BAR, nullptr, kAlignBarLayout, sizeof kAlignBarLayout}};
const OvResourceRegistrar kAlignBarRegistrar(nullptr, kAlignBarResources, 1);

// The format of all the text box's text and of what is typed into it.
void FormatWholeText(CRichEditCtrl& text, CHARFORMAT& format) {
  // The character format applies to the selection, so the selection is saved, widened to the whole
  // text (0 to -1) and put back. Otherwise each refresh would leave all the text selected.
  long start = 0, end = 0;
  text.GetSel(start, end);
  text.SetSel(0, -1);
  text.SetSelectionCharFormat(format);
  text.SetSel(start, end);
  text.SetDefaultCharFormat(format);
}

// Alignments count 0 left, 1 right, 2 centre, while the bar shows left, centre, right. Going
// through the command id keeps the two orders apart: alignment 2 gives IDC_TITLE_ALIGN_CENTER,
// which is button 1 on the bar. Any other value falls back to left.
UINT AlignCommandOf(int alignment) {
  return alignment == 1 ? IDC_TITLE_ALIGN_RIGHT : alignment == 2 ? IDC_TITLE_ALIGN_CENTER : IDC_TITLE_ALIGN_LEFT;
}

void RegisterTitleTemplate() {
  // Both the load-time hook and the page's constructor call this, so a template that is already
  // registered ends it here.
  if (ui::DialogTemplates::Find(IDD_TITLE_PAGE)) return;
  using ui::WidgetKind;
  const DWORD field = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  const DWORD box = field | BS_AUTOCHECKBOX;
  const DWORD rule = WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ;
  ui::DialogTemplate t;
  t.id = IDD_TITLE_PAGE;
  t.caption = "Titles";
  t.rect = CRect(0, 0, 210, 145);
  t.style = WS_CHILD;
  t.controls = {
      // Each rule comes before the heading that lies over it, which is
      // drawn after it.
      {WidgetKind::Static, 15095, "", CRect(0, 4, 207, 5), rule},
      {WidgetKind::Static, 15087, "Title", CRect(6, 0, 20, 8)},
      {WidgetKind::Button, IDC_TITLE_VISIBLE, "&Is visible", CRect(6, 14, 49, 24), box},
      {WidgetKind::Static, 15107, "Anchor:", CRect(96, 14, 122, 22)},
      {WidgetKind::ComboBox, IDC_TITLE_ANCHOR, "", CRect(126, 12, 204, 108), field | CBS_DROPDOWNLIST | CBS_SORT},
      {WidgetKind::RichEdit, IDC_TITLE_TEXT, "", CRect(6, 30, 202, 60), field | ES_MULTILINE},
      {WidgetKind::Static, 15088, "", CRect(0, 80, 207, 81), rule},
      {WidgetKind::Static, 15089, "Color", CRect(5, 76, 22, 84)},
      {WidgetKind::Static, 15090, "Border and &text color:", CRect(6, 88, 84, 96)},
      {WidgetKind::Button, IDC_TITLE_TEXT_COLOR, "", CRect(84, 84, 180, 98), field},
      {WidgetKind::Static, 15091, "&Background color:", CRect(6, 104, 65, 112)},
      {WidgetKind::Button, IDC_TITLE_BACKGROUND, "", CRect(84, 102, 180, 116), field},
      {WidgetKind::Static, 15092, "", CRect(0, 121, 208, 122), rule},
      {WidgetKind::Static, 15098, "Border", CRect(6, 117, 28, 125)},
      {WidgetKind::Button, IDC_TITLE_BORDER_VISIBLE, "Is visible", CRect(6, 128, 49, 138), box},
      {WidgetKind::Static, 15105, "Margin:", CRect(66, 128, 91, 136)},
      {WidgetKind::Edit, IDC_TITLE_MARGIN, "", CRect(96, 126, 131, 138), field},
      {WidgetKind::Static, 15094, "&Width:", CRect(138, 128, 160, 136)},
      {WidgetKind::Edit, IDC_TITLE_BORDER_WIDTH, "", CRect(162, 126, 204, 138), field},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterTitleTemplate);

}  // namespace

// The alignment entry is a range, so the three button ids must stay consecutive (15100 to 15102);
// an id outside it would not reach OnAlignCommand.
BEGIN_MESSAGE_MAP(OvTitlePage, OvSettingsPropertyPage)
  ON_EN_CHANGE(IDC_TITLE_TEXT, &OvTitlePage::OnTextChanged)
  ON_BN_CLICKED(IDC_TITLE_VISIBLE, &OvTitlePage::OnVisibleClicked)
  ON_BN_CLICKED(IDC_TITLE_BORDER_VISIBLE, &OvTitlePage::OnBorderVisibleClicked)
  ON_EN_CHANGE(IDC_TITLE_BORDER_WIDTH, &OvTitlePage::OnBorderWidthChanged)
  ON_EN_CHANGE(IDC_TITLE_MARGIN, &OvTitlePage::OnMarginChanged)
  ON_CBN_SELCHANGE(IDC_TITLE_ANCHOR, &OvTitlePage::OnAnchorChanged)
  // The alignment bar's buttons (left, right, centre).
  ON_COMMAND_RANGE(IDC_TITLE_ALIGN_LEFT, IDC_TITLE_ALIGN_CENTER, &OvTitlePage::OnAlignCommand)
  ON_MESSAGE(CPN_SELENDOK, &OvTitlePage::OnColourSelected)
  ON_WM_SIZE()
END_MESSAGE_MAP()

OvTitlePage::OvTitlePage() : OvSettingsPropertyPage(IDD_TITLE_PAGE), m_alignBar(std::make_unique<CToolBar>()) {
  RegisterTitleTemplate();
}

// Defined here because the tool bar, font and picker types are complete only in this file, and the
// unique_ptr members need that to delete them.
OvTitlePage::~OvTitlePage() = default;

OvTitlePage* GetTitlePage() {
  // Made on the first call and then shared by all title handlers, so the page shows whichever
  // title SetTitle gave it last.
  static OvTitlePage page;
  return &page;
}

// Points the shared page at another title. The fonts are borrowed by bare pointer and belong to
// the handler, so they must outlive the page's use of them. Before the window exists only the
// pointers are stored, and OnInitDialog fills the controls later.
void OvTitlePage::SetTitle(const boost::shared_ptr<OvPlot::OvMultiLineLabel>& live,
                           const boost::shared_ptr<OvPlot::OvMultiLineLabel>& working,
                           std::vector<OvPlot::FontInfo>* fonts, OvPlot::TitleHandler* handler) {
  SetSettingsHandler(handler);
  m_live = live;
  m_working = working;
  m_fonts = fonts;
  if (GetSafeHwnd()) UpdateControls();
}

BOOL OvTitlePage::OnInitDialog() {
  BOOL result = OvSettingsPropertyPage::OnInitDialog();
  glguiutilities::AttachPicker(m_background, this, IDC_TITLE_BACKGROUND);
  glguiutilities::AttachPicker(m_text, this, IDC_TITLE_TEXT_COLOR);
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TITLE_ANCHOR))) {
    list->ResetContent();
    // The combo box sorts its entries (CBS_SORT), so a list index is not an AttachPoint value.
    // UpdateControls and OnAnchorChanged therefore translate through the readable name.
    for (int i = 0; i < 9; ++i) list->AddString(OvPlot::AttachEnum::ToReadableString(OvPlot::AttachEnum::AttachPoint(i)));
  }
  m_alignBar->CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                       WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, CRect(0, 0, 0, 0),
                       AFX_IDW_TOOLBAR);
  // Without the program's pictures (a library alone) the buttons are blank.
  if (!m_alignBar->LoadToolBar(IDR_TITLE_ALIGN_BAR)) m_alignBar->SetButtons(kAlignCommands, 3);
  // In a check group, pressing one button releases the others. The first is checked as a start,
  // and UpdateControls below sets the one that fits the title.
  for (int i = 0; i < m_alignBar->GetCount(); ++i) m_alignBar->SetButtonStyle(i, TBBS_CHECKGROUP);
  m_alignBar->SetButtonStyle(0, TBBS_CHECKGROUP | TBBS_CHECKED);
  PlaceAlignmentBar();
  ShowTextFont();
  // On resizing, the text box takes up the extra width and height. What lies above it keeps to the
  // top edge, and what lies below keeps to the bottom.
  AddAnchor(15095, TOP_LEFT, TOP_RIGHT);
  AddAnchor(IDC_TITLE_VISIBLE, TOP_LEFT);
  AddAnchor(15107, TOP_RIGHT);
  AddAnchor(IDC_TITLE_ANCHOR, TOP_RIGHT);
  AddAnchor(IDC_TITLE_TEXT, TOP_LEFT, BOTTOM_RIGHT);
  AddAnchor(15088, BOTTOM_LEFT, BOTTOM_RIGHT);
  // Among the labels in this list, 15082 and 15081 are the text and background colour buttons and
  // 15103 is the border check box; in the list below, 15104 and 15097 are the margin and width
  // fields.
  for (UINT id : {15089u, 15090u, 15082u, 15091u, 15081u, 15098u, 15103u}) AddAnchor(id, BOTTOM_LEFT);
  AddAnchor(15092, BOTTOM_LEFT, BOTTOM_RIGHT);
  for (UINT id : {15105u, 15104u, 15094u, 15097u}) AddAnchor(id, BOTTOM_RIGHT);
  UpdateControls();
  return result;
}

BOOL OvTitlePage::OnSetActive() {
  const BOOL result = OvSettingsPropertyPage::OnSetActive();
  if (result != TRUE) return result;
  const bool wasChanged = IsChanged();
  ShowTextFont();
  // Showing the font is no edit.
  if (!wasChanged) Unchanged();
  return TRUE;
}

void OvTitlePage::OnSize(UINT type, int cx, int cy) {
  // The base moves the anchored controls first. The alignment bar has no anchor and takes its
  // place from the text box's new position.
  CResizablePage::OnSize(type, cx, cy);
  PlaceAlignmentBar();
}

CRichEditCtrl* OvTitlePage::TextBox() const { return dynamic_cast<CRichEditCtrl*>(GetDlgItem(IDC_TITLE_TEXT)); }

void OvTitlePage::PlaceAlignmentBar() {
  CRichEditCtrl* text = TextBox();
  // Sizing can happen before OnInitDialog has made the bar or the text box exists.
  if (m_alignBar->GetSafeHwnd() == nullptr || text == nullptr) return;
  // Under the text box, 66 pixels left of its right edge.
  const CRect field = text->GetRectInParent();
  const CSize size = m_alignBar->CalcFixedLayout(FALSE, TRUE);
  // With the text box's right edge at 400 and its bottom at 120, the bar's corner goes to (334,
  // 126).
  m_alignBar->MoveWindow(field.right - 66, field.bottom + 6, size.cx, size.cy);
}

void OvTitlePage::ShowTextFont() {
  CRichEditCtrl* text = TextBox();
  if (text == nullptr || m_fonts == nullptr || m_fonts->empty()) return;
  LOGFONT description;
  CClientDC screen(nullptr);
  glguiutilities::FontInfoToLogFont(&description, screen.GetSafeHdc(), m_fonts->front());
  auto font = std::make_unique<CFont>();
  if (!font->CreateFontIndirect(&description)) return;
  // The control uses the font without owning it, so the new font is set before the move into
  // m_textFont destroys the old one. If creating the font fails, the old one stays in use.
  text->SetFont(font.get());
  m_textFont = std::move(font);
  // The text itself in that font, as the window font is its default.
  const OvPlot::FontInfo& info = m_fonts->front();
  CHARFORMAT format;
  // The mask limits the change to face, size, bold and italic, so the colour set by
  // ShowTextColours is kept.
  format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC;
  format.dwEffects = (description.lfWeight >= 700 ? CFE_BOLD : 0) | (description.lfItalic ? CFE_ITALIC : 0);
  // yHeight is in twips, twentieths of a point: size 12 gives 240.
  format.yHeight = static_cast<LONG>(info.size * 20);
  std::snprintf(format.szFaceName, sizeof format.szFaceName, "%s", description.lfFaceName);
  FormatWholeText(*text, format);
}

void OvTitlePage::ShowTextColours() {
  CRichEditCtrl* text = TextBox();
  if (text == nullptr) return;
  const COLORREF background = m_background ? m_background->GetColor() : glguiutilities::kPickerAutomatic;
  // Either value means that no colour was picked, and the system's window colour is used instead.
  // The text colour below is treated the same way.
  const bool noBackground = background == glguiutilities::kPickerAutomatic || background == 0xFFFFFFFFu;
  text->SetBackgroundColor(FALSE, noBackground ? GetSysColor(COLOR_WINDOW) : background);
  const COLORREF colour = m_text ? m_text->GetColor() : glguiutilities::kPickerAutomatic;
  const bool automatic = colour == glguiutilities::kPickerAutomatic || colour == 0xFFFFFFFFu;
  CHARFORMAT format;
  format.dwMask = CFM_COLOR;
  format.dwEffects = automatic ? CFE_AUTOCOLOR : 0;
  format.crTextColor = automatic ? GetSysColor(COLOR_WINDOWTEXT) : colour;
  FormatWholeText(*text, format);
}

void OvTitlePage::SetTextAlignment(int alignment) {
  if (CRichEditCtrl* text = TextBox()) {
    long start = 0, end = 0;
    text->GetSel(start, end);
    text->SetSel(0, -1);
    PARAFORMAT format;
    format.dwMask = PFM_ALIGNMENT;
    // Reads the present paragraph format first, so that a value other than 0, 1 or 2 writes the
    // existing alignment back.
    text->GetParaFormat(format);
    if (alignment == 0) format.wAlignment = PFA_LEFT;
    else if (alignment == 1) format.wAlignment = PFA_RIGHT;
    else if (alignment == 2) format.wAlignment = PFA_CENTER;
    text->SetParaFormat(format);
    text->SetSel(start, end);
    text->Invalidate(TRUE);
  }
  if (m_alignBar->GetSafeHwnd() != nullptr) {
    const int index = m_alignBar->CommandToIndex(AlignCommandOf(alignment));
    if (index >= 0) m_alignBar->SetButtonStyle(index, TBBS_CHECKGROUP | TBBS_CHECKED);
  }
}

bool OvTitlePage::Checked(UINT id) const {
  auto* b = dynamic_cast<CButton*>(GetDlgItem(id));
  return b && b->GetCheck() == BST_CHECKED;
}

void OvTitlePage::UpdateControls() {
  if (!m_working || !GetSafeHwnd()) return;
  // Filling the controls may mark the page as changed. The earlier state is noted here so that the
  // end of the method can clear a mark made by the refresh alone, while real pending edits keep
  // theirs.
  const bool wasChanged = IsChanged();
  // The text, width and margin handlers return at once while this is set. Without it, setting
  // those fields would send half-refreshed values through them.
  m_updating = true;
  // The text box's own text, which its formats go with.
  if (CRichEditCtrl* text = TextBox()) text->SetWindowText(m_working->GetText().c_str());
  ShowTextFont();
  // The pickers get their colours before ShowTextColours runs, because that method reads the
  // pickers and not the title.
  if (m_text && m_text->GetSafeHwnd()) glguiutilities::SetColor(m_text.get(), m_working->GetColor(), nullptr);
  if (m_background && m_background->GetSafeHwnd())
    glguiutilities::SetColor(m_background.get(), m_working->GetBackgroundColor(), nullptr);
  SetTextAlignment(int(m_working->GetTextAdjust()));
  ShowTextColours();
  auto check = [this](UINT id, bool on) {
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(id))) b->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  };
  check(IDC_TITLE_VISIBLE, m_working->IsVisible());
  check(IDC_TITLE_BORDER_VISIBLE, m_working->IsBorderVisible());
  SetDlgItemText(IDC_TITLE_BORDER_WIDTH, glguiutilities::FormatNumber(m_working->GetBorderWidth()).c_str());
  SetDlgItemText(IDC_TITLE_MARGIN, glguiutilities::FormatNumber(m_working->GetBorderMargin()).c_str());
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TITLE_ANCHOR))) {
    const char* name = OvPlot::AttachEnum::ToReadableString(m_working->GetAttachPoint());
    // A point without a name, or a name not in the list, gives -1, which clears the selection.
    list->SetCurSel(name ? list->FindStringExact(-1, name) : -1);
  }
  m_updating = false;
  if (!wasChanged) Unchanged();
}

void OvTitlePage::OnTextChanged() {
  if (!m_working || m_updating) return;
  CRichEditCtrl* box = TextBox();
  if (box == nullptr) return;
  const CString text = box->GetText();
  // A notification that leaves the text as it was, such as one caused by reformatting, is not an
  // edit. This also covers ShowTextFont called from OnSetActive, where m_updating is not set.
  if (std::string(text) == m_working->GetText()) return;
  m_working->SetText(std::string(text), true);
  Changed();
}

void OvTitlePage::OnVisibleClicked() {
  if (!m_working) return;
  const bool on = Checked(IDC_TITLE_VISIBLE);
  if (on == m_working->IsVisible()) return;
  m_working->SetVisible(on);
  Changed();
}

void OvTitlePage::OnBorderVisibleClicked() {
  if (!m_working) return;
  const bool on = Checked(IDC_TITLE_BORDER_VISIBLE);
  if (on == m_working->IsBorderVisible()) return;
  m_working->SetBorderVisible(on);
  Changed();
}

void OvTitlePage::OnBorderWidthChanged() {
  if (!m_working || m_updating) return;
  CString text;
  GetDlgItemText(IDC_TITLE_BORDER_WIDTH, text);
  double value = 0;
  // Input that does not parse, as can happen halfway through typing, is ignored and the working
  // title keeps its last good width.
  if (!glguiutilities::ParseNumber(std::string(text), value)) return;
  // A width of 0.5 is refused with a message and not stored, while 1 is accepted.
  if (value < 1) {
    glguiutilities::RefuseNumber("Width must be 1 or more");
    return;
  }
  // The value is narrowed before comparing because it is stored that way: 1.1 as a double differs
  // from 1.1 as a float and would look like an edit.
  if (float(value) == m_working->GetBorderWidth()) return;
  m_working->SetBorderWidth(float(value));
  Changed();
}

void OvTitlePage::OnMarginChanged() {
  if (!m_working || m_updating) return;
  CString text;
  GetDlgItemText(IDC_TITLE_MARGIN, text);
  double value = 0;
  if (!glguiutilities::ParseNumber(std::string(text), value)) return;
  if (float(value) == m_working->GetBorderMargin()) return;
  m_working->SetBorderMargin(float(value));
  Changed();
}

void OvTitlePage::OnAnchorChanged() {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TITLE_ANCHOR));
  if (!m_working || !list || list->GetCurSel() < 0) return;
  CString text;
  list->GetLBText(list->GetCurSel(), text);
  auto point = OvPlot::AttachEnum::FromReadableString(text);
  if (point == m_working->GetAttachPoint()) return;
  m_working->SetAttachPoint(point);
  Changed();
}

void OvTitlePage::Align(int alignment) {
  // Pressing the button of the current alignment changes nothing and leaves the page unmarked.
  if (!m_working || int(m_working->GetTextAdjust()) == alignment) return;
  SetTextAlignment(alignment);
  m_working->SetTextAdjust(OvPlot::OvLabelStyle::TextAdjust(alignment));
  Changed();
}

LRESULT OvTitlePage::OnColourSelected(WPARAM colour, LPARAM id) {
  if (!m_working) return 1;
  const unsigned engine = glguiutilities::ColorRefToEngine(static_cast<unsigned long>(colour));
  CColourPickerXP* picker = id == LPARAM(IDC_TITLE_BACKGROUND)   ? m_background.get()
                            : id == LPARAM(IDC_TITLE_TEXT_COLOR) ? m_text.get()
                                                                 : nullptr;
  // The picker must hold the new colour before ShowTextColours below reads it back for the text
  // box.
  if (picker && picker->GetSafeHwnd()) glguiutilities::SetColor(picker, engine, nullptr);
  if (id == LPARAM(IDC_TITLE_BACKGROUND)) {
    m_working->SetBackgroundColor(engine);
  } else if (id == LPARAM(IDC_TITLE_TEXT_COLOR)) {
    m_working->SetColor(engine);
    // One button serves both text and border, so the border colour always follows the text colour
    // chosen here.
    m_working->SetBorderColor(engine);
  }
  ShowTextColours();
  Changed();
  return 1;
}

namespace OvPlot {

// The font getter and setter given to the base work on the live title, and their captured shared
// pointers keep it alive. All other settings are edited in a separate copy made here.
TitleHandler::TitleHandler(const boost::shared_ptr<OvMultiLineLabel>& title, BasePropertyPageHelper* helper)
    : OvFreetypeFontHandler(
          nullptr, [title] { return title->GetFontInfo(); }, [title](const FontInfo& f) { title->SetFontInfo(f); },
          helper, false),
      m_live(title),
      m_working(boost::make_shared<OvMultiLineLabel>(*title)) {}

TitleHandler::~TitleHandler() = default;

// Serves both directions: live to working on refresh and clear, working to live on apply. A
// setting that neither this nor CopyLabelLook copies would be edited on the tab without reaching
// the plot.
void TitleHandler::CopyTitle(const OvMultiLineLabel& from, OvMultiLineLabel& to) {
  CopyLabelLook(from, to);
  to.SetLineDistance(from.GetLineDistance());
  to.SetText(from.GetText(), true);
}

void TitleHandler::AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) {
  OvTitlePage* page = GetTitlePage();
  // The page is bound to this handler's title before it joins the sheet, and it is added before
  // the base adds its own, which sets the tab order.
  page->SetTitle(m_live, m_working, &WorkingFonts(), this);
  sheet->AddRefCountedPage(page);
  OvFreetypeFontHandler::AddPages(sheet, subHandlers);
}

void TitleHandler::UpdatePages() {
  // Overwrites edits not yet applied. The working object is refilled, not replaced, so the page's
  // shared pointer stays valid. SetTitle comes last because it redraws the controls from the
  // working title and fonts.
  CopyTitle(*m_live, *m_working);
  OvFreetypeFontHandler::UpdatePages();
  GetTitlePage()->SetTitle(m_live, m_working, &WorkingFonts(), this);
}

// Keeps the user on the same kind of tab when moving between nodes: coming from a font page, even
// another handler's, leads to this handler's font page. Anything else, null included, leads to the
// title page.
OvSettingsPropertyPage* TitleHandler::ChoosePage(OvSettingsPropertyPage* previous) {
  if (previous && previous == GetFontPage()) return GetFontPage();
  if (previous && dynamic_cast<OvFreetypeFontPage*>(previous)) return GetFontPage();
  return GetTitlePage();
}

bool TitleHandler::ApplyChanges() {
  // The title's own settings go to the live title first, then the base applies its part and
  // decides the result.
  CopyTitle(*m_working, *m_live);
  return OvFreetypeFontHandler::ApplyChanges();
}

void TitleHandler::ClearChanges() {
  CopyTitle(*m_live, *m_working);
  OvFreetypeFontHandler::ClearChanges();
}

}  // namespace OvPlot
