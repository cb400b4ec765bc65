/*
 * Runs a modal task dialog whose page is worked out afresh by ComputeLayout whenever it is needed.
 * DoModal and ToggleExpanded take the window size from that layout, DrawDefault paints from it and
 * ClickAt tests points against it, so a change in ComputeLayout moves the picture and the click
 * targets together. Clicks from messages, scripts or the mouse end in the same Click methods,
 * which update the state and then call a virtual hook. DoModal fills m_common before the first
 * layout, because enabled states of common buttons live there and not in the flags.
 */
#include "platform/toolkit/TaskDialog.h"

#include <algorithm>
#include <functional>

#include "platform/toolkit/ToolkitMetrics.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/UiContext.h"

namespace {

// Sizes in pixels. DrawDefault uses kMargin, kGap and kLinkPadding again to find the band's edges
// and the link texts from the laid-out rectangles, so layout and drawing must change together.
constexpr int kMargin = 10;
constexpr int kIconSize = 32;
constexpr int kGap = 8;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonSpacing = 6;
constexpr int kRadioHeight = 20;
constexpr int kLinkPadding = 8;
constexpr int kDefaultWidth = 360;

struct CommonButton {
  int flag;
  int id;
  const char* text;
};
// The table's order is the order on screen and the order in which DefaultAnswer falls back,
// whatever the flag values: TDCBF_CANCEL_BUTTON | TDCBF_OK_BUTTON gives OK, then Cancel.
constexpr CommonButton kCommon[] = {{TDCBF_OK_BUTTON, IDOK, "OK"},          {TDCBF_YES_BUTTON, IDYES, "Yes"},
                                    {TDCBF_NO_BUTTON, IDNO, "No"},          {TDCBF_RETRY_BUTTON, IDRETRY, "Retry"},
                                    {TDCBF_CANCEL_BUTTON, IDCANCEL, "Cancel"}, {TDCBF_CLOSE_BUTTON, IDCLOSE, "Close"}};

// Splits "<A HREF="x">text</A>" markup into plain text and the links'
// character ranges in it.
struct LinkRange {
  CString target;
  // Offsets into the stripped text, not the markup; last is one past the link's final character.
  int first;
  int last;
};
// Copies characters until an opening A tag, then copies only the link's inner text and notes where
// it landed. "See <A HREF="x">help</A> now" becomes "See help now" with target x, first 4 and last
// 8. Other tags stay in the text as they are. links may be null when only the plain text is
// wanted.
CString StripLinks(const CString& text, std::vector<LinkRange>* links) {
  const std::string& s = text.str();
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<' && i + 2 < s.size() && (s[i + 1] == 'A' || s[i + 1] == 'a') && (s[i + 2] == ' ' || s[i + 2] == '>')) {
      const size_t close = s.find('>', i);
      // An opening tag without its '>' ends the scan, and the text from that tag on is left out.
      if (close == std::string::npos) break;
      std::string tag = s.substr(i, close - i);
      std::string target;
      // The target is the first quoted string in the tag, whatever attribute it belongs to;
      // without a pair of quotes it stays empty.
      const size_t q = tag.find('"');
      if (q != std::string::npos) {
        const size_t q2 = tag.find('"', q + 1);
        if (q2 != std::string::npos) target = tag.substr(q + 1, q2 - q - 1);
      }
      // The next closing tag of any kind ends the link. Without one the link runs to the end of
      // the text, and the search for '>' below then also ends the loop.
      size_t end = s.find("</", close);
      if (end == std::string::npos) end = s.size();
      const int first = static_cast<int>(out.size());
      out += s.substr(close + 1, end - close - 1);
      if (links) links->push_back({CString(target), first, static_cast<int>(out.size())});
      const size_t endTag = s.find('>', end);
      i = endTag == std::string::npos ? s.size() : endTag + 1;
      continue;
    }
    out += s[i++];
  }
  return CString(out);
}

}  // namespace

CXTPTaskDialog::CXTPTaskDialog(CWnd* parent) { m_pParentWnd = parent; }
CXTPTaskDialog::~CXTPTaskDialog() = default;

void CXTPTaskDialog::AddButton(const CString& text, int id) { m_custom.push_back({id, text}); }
void CXTPTaskDialog::AddRadioButton(const CString& text, int id) { m_radios.push_back({id, text}); }

void CXTPTaskDialog::EnableCommandLinks(BOOL enable, BOOL showIcons) {
  m_commandLinks = enable != FALSE;
  m_commandLinkIcons = showIcons != FALSE;
}

// Multiplies before dividing so that odd widths lose less: with a base width of 6, 201 units give
// 1206 / 4 = 301 pixels. Zero or a negative width becomes 0, which ComputeLayout takes as the
// default width.
void CXTPTaskDialog::SetWidth(int width, BOOL dialogUnits) {
  m_width = std::max(0, dialogUnits ? width * toolkit::kBaseUnitX / 4 : width);
}

CString CXTPTaskDialog::PlainText(const CString& text) { return StripLinks(text, nullptr); }

// Custom buttons come first, then the common ones. Before DoModal has filled m_common the flags
// stand in for it, so a layout can be computed without running the dialog; afterwards the copies
// carry the enabled states.
std::vector<CXTPTaskDialog::Button> CXTPTaskDialog::AllButtons() const {
  std::vector<Button> all = m_custom;
  if (m_common.empty()) {
    for (const CommonButton& c : kCommon)
      if (m_commonButtons & c.flag) all.push_back({c.id, c.text});
  } else {
    all.insert(all.end(), m_common.begin(), m_common.end());
  }
  return all;
}

// Returns a pointer into the member vectors, so a change made through it lasts, but adding a
// button may invalidate it. A custom button wins over a common one with the same id. Common
// buttons are found only once DoModal has built m_common.
CXTPTaskDialog::Button* CXTPTaskDialog::FindButton(int id) {
  for (auto* list : {&m_custom, &m_common})
    for (Button& b : *list)
      if (b.id == id) return &b;
  return nullptr;
}

const CXTPTaskDialog::Button* CXTPTaskDialog::FindButton(int id) const {
  return const_cast<CXTPTaskDialog*>(this)->FindButton(id);
}

BOOL CXTPTaskDialog::IsButtonEnabled(int id) const {
  const Button* b = FindButton(id);
  return b != nullptr && b->enabled ? TRUE : FALSE;
}

// Picks the default button if it is enabled, otherwise the first enabled one in AllButtons order.
// When there are buttons but all are disabled the answer is IDCANCEL, even if no button has that
// id.
int CXTPTaskDialog::DefaultAnswer() const {
  const std::vector<Button> all = AllButtons();
  if (m_defaultButton != 0)
    for (const Button& b : all)
      if (b.id == m_defaultButton && b.enabled) return b.id;
  for (const Button& b : all)
    if (b.enabled) return b.id;
  // A dialog without buttons gets an OK button.
  return all.empty() ? IDOK : IDCANCEL;
}

// Stacks the parts downwards with y as the running top edge; a part that is not shown keeps an
// empty rectangle, which drawing and hit-testing take as absent. At the default width with an
// icon, the text starts at 10 + 32 + 10 = 52 and is 360 - 52 - 10 = 298 wide.
CXTPTaskDialog::Layout CXTPTaskDialog::ComputeLayout() const {
  Layout layout;
  toolkit::TextMeasure measure;
  const int width = m_width > 0 ? m_width : kDefaultWidth;
  const bool hasIcon = m_mainIcon != 0;
  const int textLeft = kMargin + (hasIcon ? kIconSize + kMargin : 0);
  const int textWidth = std::max(1, width - textLeft - kMargin);
  int y = kMargin;
  if (hasIcon) layout.icon = CRect(kMargin, y, kMargin + kIconSize, y + kIconSize);
  // Places one wrapped text at y and moves y a gap below it. Empty text takes no room and leaves
  // out untouched. The markup is removed before measuring because DrawDefault draws the stripped
  // text.
  auto block = [&](const CString& text, toolkit::FontRole role, CRect& out, int left, int blockWidth) {
    if (text.IsEmpty()) return;
    const CSize size = measure.Wrapped(PlainText(text), role, blockWidth);
    out = CRect(left, y, left + blockWidth, y + size.cy);
    y = out.bottom + kGap;
  };
  block(m_mainInstruction, toolkit::FontRole::MainInstruction, layout.mainInstruction, textLeft, textWidth);
  block(m_content, toolkit::FontRole::Body, layout.content, textLeft, textWidth);
  const bool hasExpandable = !m_expandedInformation.IsEmpty();
  if (hasExpandable && m_expanded && !m_expandInFooter)
    block(m_expandedInformation, toolkit::FontRole::Body, layout.expandedInformation, textLeft, textWidth);
  // Text shorter than the icon must not pull the next part up beside it: the icon ends at 42, so
  // what follows starts at 50 or lower.
  if (hasIcon) y = std::max(y, layout.icon.bottom + kGap);

  for (const Button& r : m_radios) {
    layout.radios.push_back({r.id, CRect(textLeft, y, textLeft + textWidth, y + kRadioHeight), r.text});
    y += kRadioHeight;
  }
  if (!m_radios.empty()) y += kGap;

  std::vector<Button> all = AllButtons();
  std::vector<Button> pushButtons;
  for (const Button& b : all) {
    // Command links apply to custom buttons only; common ones stay push buttons in the bottom row.
    // The match is by id, since AllButtons returns one merged list.
    const bool isCustom = std::any_of(m_custom.begin(), m_custom.end(), [&](const Button& c) { return c.id == b.id; });
    if (isCustom && m_commandLinks) {
      const int at = b.text.str().find('\n');
      const CString title = at < 0 ? b.text : b.text.Left(at);
      const CString note = at < 0 ? CString() : b.text.Mid(at + 1);
      // The 24 pixels are the arrow's column. DrawDefault starts the text 24 pixels in as well, so
      // it wraps at the width measured here.
      int h = kLinkPadding + measure.Wrapped(title, toolkit::FontRole::CommandLink, textWidth - 24).cy;
      if (!note.IsEmpty()) h += measure.Wrapped(note, toolkit::FontRole::Body, textWidth - 24).cy;
      h += kLinkPadding;
      layout.commandLinks.push_back({b.id, CRect(textLeft, y, textLeft + textWidth, y + h), b.text});
      y += h + 2;
    } else {
      pushButtons.push_back(b);
    }
  }
  if (!layout.commandLinks.empty()) y += kGap;

  // The bottom row: expand control and verification on the left, push
  // buttons on the right, on a band that begins a margin above the
  // buttons. The band is drawn over what lies above it, so it starts a
  // gap below the last text: a row a mere gap below the text cut the
  // text's last line.
  if (!pushButtons.empty()) y += kMargin;
  const int rowTop = y;
  int rowBottom = y;
  int left = kMargin;
  if (hasExpandable) {
    const CString toggle = m_expanded ? m_expandedControlText : m_collapsedControlText;
    const CSize size = measure.Line(toggle, toolkit::FontRole::Body);
    layout.expando = CRect(left, rowTop + 3, left + 24 + size.cx, rowTop + 3 + std::max<int>(size.cy, 17));
    rowBottom = std::max<int>(rowBottom, layout.expando.bottom);
  }
  // Works from the right edge leftwards, so the last button sits at the margin, and inserts at the
  // front to keep the list in reading order. With width 360 and OK, Cancel: Cancel spans 275 to
  // 350 and OK 194 to 269.
  int x = width - kMargin;
  for (auto it = pushButtons.rbegin(); it != pushButtons.rend(); ++it) {
    layout.buttons.insert(layout.buttons.begin(),
                          {it->id, CRect(x - kButtonWidth, rowTop, x, rowTop + kButtonHeight), it->text});
    x -= kButtonWidth + kButtonSpacing;
  }
  if (!pushButtons.empty()) rowBottom = std::max(rowBottom, rowTop + kButtonHeight);
  y = rowBottom;
  if (!m_verificationText.IsEmpty()) {
    const CSize size = measure.Line(m_verificationText, toolkit::FontRole::Body);
    // The verification box goes under the buttons and expand control, with a gap only if that row
    // holds something.
    const int top = y + (y > rowTop ? kGap : 0);
    layout.verification = CRect(left, top, left + 20 + size.cx, top + std::max<int>(size.cy, 17));
    y = layout.verification.bottom;
  }
  y += kMargin;

  // The footer area, below a separator.
  if (!m_footer.IsEmpty() || (hasExpandable && m_expanded && m_expandInFooter)) {
    // One pixel is kept for the separator line, which DrawDefault finds again by counting back
    // from the footer's top.
    y += 1;
    const int footerLeft = kMargin + (m_footerIcon != 0 ? 16 + kGap : 0);
    const int footerWidth = std::max(1, width - footerLeft - kMargin);
    if (!m_footer.IsEmpty()) {
      if (m_footerIcon != 0) layout.footerIcon = CRect(kMargin, y + kGap, kMargin + 16, y + kGap + 16);
      y += kGap;
      block(m_footer, toolkit::FontRole::Body, layout.footer, footerLeft, footerWidth);
    } else {
      y += kGap;
    }
    if (hasExpandable && m_expanded && m_expandInFooter)
      block(m_expandedInformation, toolkit::FontRole::Body, layout.expandedInformation, kMargin, width - 2 * kMargin);
    // The last block already left kGap below itself; this tops it up to a full bottom margin.
    y += kMargin - kGap;
  }
  layout.client = CSize(width, y);

  // The links, each as the rectangle of its first line of text.
  if (m_hyperlinks) {
    // Measures the text before the link on a single line to find its left edge, then clamps both
    // edges to the block. An empty rectangle, such as collapsed information, yields no links. The
    // item's text holds the target, not the visible words, and its id is 0.
    auto addLinks = [&](const CString& text, const CRect& rect, toolkit::FontRole role) {
      if (rect.IsRectEmpty()) return;
      std::vector<LinkRange> ranges;
      const CString plain = StripLinks(text, &ranges);
      for (const LinkRange& r : ranges) {
        const int before = measure.Line(plain.Left(r.first), role).cx;
        const CSize span = measure.Line(plain.Mid(r.first, r.last - r.first), role);
        const int lx = std::min<int>(rect.left + before, rect.right - 1);
        layout.links.push_back({0, CRect(lx, rect.top, std::min<int>(lx + span.cx, rect.right), rect.top + span.cy), r.target});
      }
    };
    addLinks(m_content, layout.content, toolkit::FontRole::Body);
    addLinks(m_expandedInformation, layout.expandedInformation, toolkit::FontRole::Body);
    addLinks(m_footer, layout.footer, toolkit::FontRole::Body);
  }
  return layout;
}

INT_PTR CXTPTaskDialog::DoModal() {
  ui::Context& ctx = ui::Context::Get();
  ctx.AssertUiThread();
  EndDialogReset();
  m_common.clear();
  for (const CommonButton& c : kCommon)
    if (m_commonButtons & c.flag) m_common.push_back({c.id, c.text});
  // The OK button is added here and not in AllButtons, so it must be in m_common before the size
  // is computed below.
  if (m_custom.empty() && m_common.empty()) m_common.push_back({IDOK, "OK"});
  // An earlier run may have disabled buttons through TDM_ENABLE_BUTTON; the common ones were just
  // rebuilt as enabled.
  for (Button& b : m_custom) b.enabled = true;
  m_selectedRadio = 0;
  if (!m_radios.empty()) {
    // The first radio button is selected unless m_defaultRadio names an existing one.
    m_selectedRadio = m_radios.front().id;
    for (const Button& r : m_radios)
      if (r.id == m_defaultRadio) m_selectedRadio = r.id;
  }
  const CSize client = ComputeLayout().client;
  CWnd* owner = m_pParentWnd;
  const HWND ownerHandle = owner ? owner->m_hWnd : nullptr;
  // Read before the owner is disabled, so that an owner already disabled, for instance by another
  // modal dialog, is not enabled at the end.
  const BOOL ownerWasEnabled = owner ? owner->IsWindowEnabled() : FALSE;
  if (!CreateEx(0, "OvTaskDialog", m_title, WS_POPUP | WS_CAPTION | (m_cancellable ? WS_SYSMENU : 0),
                CRect(0, 0, client.cx, client.cy), owner, 0))
    return -1;
  // Handlers and scripts may destroy the window while the dialog runs. The saved handle still
  // pairs PushModal with PopModal, and looking it up tells whether the window is still ours.
  const HWND self = m_hWnd;
  if (owner) owner->EnableWindow(FALSE);
  ctx.PushModal(self);
  OnInitDialog();
  // OnInitDialog may already have ended the dialog or destroyed its window; then nothing is shown
  // or run.
  if (!IsEnded() && CWnd::FromHandle(self) == this) {
    ShowWindow(SW_SHOW);
    ctx.RunIdle();
    ctx.RunModal(*this);
  }
  // Nobody answered (no script, no display): the default button is the
  // answer, as when the user pressed Enter.
  if (!IsEnded()) EndDialog(DefaultAnswer());
  ctx.PopModal(self);
  if (CWnd::FromHandle(self) == this) DestroyWindow();
  // The owner may be gone by now, so its pointer is compared with what the saved handle maps to
  // before it is used.
  if (owner && CWnd::FromHandle(ownerHandle) == owner && ownerWasEnabled) owner->EnableWindow(TRUE);
  return GetResult();
}

BOOL CXTPTaskDialog::OnInitDialog() { return TRUE; }
void CXTPTaskDialog::OnHyperlinkClicked(LPCTSTR) {}
// Leaves close as TRUE, so without an override each accepted click ends the dialog.
void CXTPTaskDialog::OnButtonClicked(int, BOOL&) {}
void CXTPTaskDialog::OnRadioButtonClicked(int) {}
void CXTPTaskDialog::OnVerificationClicked(BOOL) {}
void CXTPTaskDialog::OnExpandoButtonClicked(BOOL) {}

bool CXTPTaskDialog::ClickButton(int id) {
  Button* b = FindButton(id);
  if (b == nullptr || !b->enabled || IsEnded()) return false;
  BOOL close = TRUE;
  OnButtonClicked(id, close);
  // The hook may have ended the dialog with a result of its own, which must not be overwritten.
  // The click counts as handled even when the hook keeps the dialog open.
  if (close && !IsEnded()) EndDialog(id);
  return true;
}

bool CXTPTaskDialog::ClickRadioButton(int id) {
  for (Button& r : m_radios)
    if (r.id == id) {
      if (!r.enabled) return false;
      // Set before the hook runs, so an override that asks for the selected radio button gets the
      // new one.
      m_selectedRadio = id;
      OnRadioButtonClicked(id);
      Invalidate();
      return true;
    }
  return false;
}

void CXTPTaskDialog::ClickVerification(bool checked) {
  m_verificationChecked = checked;
  OnVerificationClicked(checked ? TRUE : FALSE);
  Invalidate();
}

// Does nothing without expanded information, not even calling the hook. The state flips first, so
// both the hook and the new layout see it, and the window is then resized in place to the new
// height.
void CXTPTaskDialog::ToggleExpanded() {
  if (m_expandedInformation.IsEmpty()) return;
  m_expanded = !m_expanded;
  OnExpandoButtonClicked(m_expanded ? TRUE : FALSE);
  if (m_hWnd) {
    const CSize client = ComputeLayout().client;
    SetWindowPos(nullptr, 0, 0, client.cx, client.cy, SWP_NOMOVE | SWP_NOZORDER);
    Invalidate();
  }
}

// Searches the laid-out links, so a target in collapsed information, or any target while
// hyperlinks are off, is not found. The first link with the target decides.
bool CXTPTaskDialog::ClickHyperlink(const CString& target) {
  for (const Layout::Item& link : ComputeLayout().links)
    if (link.text == target) {
      OnHyperlinkClicked(target);
      return true;
    }
  return false;
}

// Works on one layout taken before any handler runs, so a handler that changes the dialog does not
// disturb the search. A point on a disabled button or radio button returns false, like a miss.
bool CXTPTaskDialog::ClickAt(CPoint point) {
  const Layout layout = ComputeLayout();
  for (const Layout::Item& link : layout.links)
    if (link.rect.PtInRect(point)) {
      OnHyperlinkClicked(link.text);
      return true;
    }
  for (const auto* list : {&layout.commandLinks, &layout.buttons})
    for (const Layout::Item& b : *list)
      if (b.rect.PtInRect(point)) return ClickButton(b.id);
  for (const Layout::Item& r : layout.radios)
    if (r.rect.PtInRect(point)) return ClickRadioButton(r.id);
  if (layout.expando.PtInRect(point)) {
    ToggleExpanded();
    return true;
  }
  if (layout.verification.PtInRect(point)) {
    ClickVerification(!m_verificationChecked);
    return true;
  }
  return false;
}

void CXTPTaskDialog::OnOK() { ClickButton(DefaultAnswer()); }

void CXTPTaskDialog::OnCancel() {
  // Escape and the close box end the dialog only when it may be cancelled
  // or has a Cancel button.
  if (FindButton(IDCANCEL) != nullptr) {
    // Goes through ClickButton, so OnButtonClicked can keep the dialog open and a disabled Cancel
    // button blocks Escape even when cancellation is enabled. The branch below ends the dialog
    // without calling the hook.
    ClickButton(IDCANCEL);
  } else if (m_cancellable) {
    EndDialog(IDCANCEL);
  }
}

LRESULT CXTPTaskDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TDM_CLICK_BUTTON:
      ClickButton(static_cast<int>(wParam));
      return 0;
    case TDM_CLICK_RADIO_BUTTON:
      ClickRadioButton(static_cast<int>(wParam));
      return 0;
    case TDM_ENABLE_BUTTON:
      if (Button* b = FindButton(static_cast<int>(wParam))) {
        b->enabled = lParam != 0;
        Invalidate();
      }
      return 0;
    case TDM_ENABLE_RADIO_BUTTON:
      for (Button& r : m_radios)
        if (r.id == static_cast<int>(wParam)) r.enabled = lParam != 0;
      Invalidate();
      return 0;
    case TDM_CLICK_VERIFICATION:
      ClickVerification(wParam != 0);
      return 0;
    case WM_LBUTTONUP:
      // The casts to short keep the sign, since a mouse position can be negative: 0xFFFB becomes
      // -5, not 65531.
      ClickAt(CPoint(static_cast<short>(lParam & 0xFFFF), static_cast<short>((lParam >> 16) & 0xFFFF)));
      return 0;
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}

// Paints from back to front: page, main texts, band, then what lies on the band. Footer and
// expanded information come after the band because it would otherwise cover them.
void CXTPTaskDialog::DrawDefault(CDC& dc) {
  const Layout layout = ComputeLayout();
  toolkit::FontSet fonts;
  const COLORREF face = RGB(255, 255, 255);
  const COLORREF band = RGB(240, 240, 240);
  dc.FillSolidRect(0, 0, layout.client.cx, layout.client.cy, face);
  dc.SetBkMode(TRANSPARENT);
  if (!layout.icon.IsRectEmpty()) toolkit::DrawStockIcon(dc, layout.icon, m_mainIcon);
  // Takes the rectangle by value because DrawText gets a pointer to it. The old font is selected
  // again so that the DC does not keep one from the local FontSet.
  auto text = [&](const CString& s, CRect r, toolkit::FontRole role, COLORREF colour) {
    if (r.IsRectEmpty()) return;
    CFont* old = dc.SelectObject(&fonts.Font(role));
    dc.SetTextColor(colour);
    dc.DrawText(PlainText(s), &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    dc.SelectObject(old);
  };
  text(m_mainInstruction, layout.mainInstruction, toolkit::FontRole::MainInstruction, RGB(0, 51, 153));
  text(m_content, layout.content, toolkit::FontRole::Body, RGB(0, 0, 0));
  for (const Layout::Item& r : layout.radios) {
    const CRect mark(r.rect.left, r.rect.top + 3, r.rect.left + 13, r.rect.top + 16);
    dc.Ellipse(&mark);
    if (r.id == m_selectedRadio) dc.Ellipse(mark.left + 4, mark.top + 4, mark.right - 4, mark.bottom - 4);
    text(r.text, CRect(r.rect.left + 18, r.rect.top + 2, r.rect.right, r.rect.bottom), toolkit::FontRole::Body, 0);
  }
  for (const Layout::Item& link : layout.commandLinks) {
    const int at = link.text.str().find('\n');
    const CString title = at < 0 ? link.text : link.text.Left(at);
    const CString note = at < 0 ? CString() : link.text.Mid(at + 1);
    const bool enabled = IsButtonEnabled(link.id) != FALSE;
    CRect r(link.rect.left + 24, link.rect.top + kLinkPadding, link.rect.right, link.rect.bottom);
    if (m_commandLinkIcons) {
      const POINT arrow[] = {{link.rect.left + 6, link.rect.top + 12}, {link.rect.left + 16, link.rect.top + 17},
                             {link.rect.left + 6, link.rect.top + 22}};
      dc.Polygon(arrow, 3);
    }
    // Measured at the same width as in ComputeLayout, so the note starts right below the title and
    // fits the height reserved there.
    const CSize titleSize = toolkit::TextMeasure().Wrapped(title, toolkit::FontRole::CommandLink, r.Width());
    text(title, r, toolkit::FontRole::CommandLink, enabled ? RGB(0, 51, 153) : RGB(160, 160, 160));
    r.top += titleSize.cy;
    text(note, r, toolkit::FontRole::Body, enabled ? RGB(0, 0, 0) : RGB(160, 160, 160));
  }
  // The band starts a margin above the buttons, or at the expand control's row when there are
  // none; -1 means neither exists, and then no band or separator is drawn.
  const int bandTop = layout.buttons.empty() ? (layout.expando.IsRectEmpty() ? -1 : layout.expando.top - 3)
                                             : layout.buttons.front().rect.top - kMargin;
  if (bandTop >= 0) {
    int bandBottom = layout.client.cy;
    // Counts back from the footer's top to the pixel kept for the separator. If that pixel is at
    // 200, the footer starts at 200 + 1 + 8 = 209, and 209 - 8 - 1 gives 200 again.
    if (!layout.footer.IsRectEmpty() || (m_expandInFooter && !layout.expandedInformation.IsRectEmpty()))
      bandBottom = std::min<int>(layout.footer.IsRectEmpty() ? layout.expandedInformation.top : layout.footer.top,
                                 layout.footerIcon.IsRectEmpty() ? layout.client.cy : layout.footerIcon.top) -
                   kGap - 1;
    dc.FillSolidRect(0, bandTop, layout.client.cx, bandBottom - bandTop, band);
    if (bandBottom < layout.client.cy) {
      dc.FillSolidRect(0, bandBottom, layout.client.cx, 1, RGB(223, 223, 223));
      dc.FillSolidRect(0, bandBottom + 1, layout.client.cx, layout.client.cy - bandBottom - 1, band);
    }
  }
  for (const Layout::Item& b : layout.buttons) {
    const bool enabled = IsButtonEnabled(b.id) != FALSE;
    dc.FillSolidRect(&b.rect, RGB(225, 225, 225));
    dc.Draw3dRect(&b.rect, RGB(173, 173, 173), RGB(112, 112, 112));
    CRect r = b.rect;
    CFont* old = dc.SelectObject(&fonts.Font(toolkit::FontRole::Body));
    dc.SetTextColor(enabled ? RGB(0, 0, 0) : RGB(160, 160, 160));
    dc.DrawText(b.text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(old);
  }
  if (!layout.expando.IsRectEmpty()) {
    const CRect knob(layout.expando.left, layout.expando.top, layout.expando.left + 17, layout.expando.top + 17);
    dc.Ellipse(&knob);
    text(m_expanded ? m_expandedControlText : m_collapsedControlText,
         CRect(layout.expando.left + 24, layout.expando.top, layout.expando.right, layout.expando.bottom),
         toolkit::FontRole::Body, 0);
  }
  if (!layout.verification.IsRectEmpty()) {
    const CRect box(layout.verification.left, layout.verification.top + 2, layout.verification.left + 13,
                    layout.verification.top + 15);
    dc.Rectangle(&box);
    if (m_verificationChecked) {
      dc.MoveTo(box.left + 3, box.top + 6);
      dc.LineTo(box.left + 5, box.bottom - 3);
      dc.LineTo(box.right - 3, box.top + 3);
    }
    text(m_verificationText,
         CRect(layout.verification.left + 20, layout.verification.top, layout.verification.right,
               layout.verification.bottom),
         toolkit::FontRole::Body, 0);
  }
  if (!layout.footerIcon.IsRectEmpty()) toolkit::DrawStockIcon(dc, layout.footerIcon, m_footerIcon);
  text(m_footer, layout.footer, toolkit::FontRole::Body, 0);
  text(m_expandedInformation, layout.expandedInformation, toolkit::FontRole::Body, 0);
  // The list is empty while hyperlinks are off; the link words then appear as ordinary text
  // without a line.
  for (const Layout::Item& link : layout.links) {
    // Links are underlined in the link colour over the drawn text.
    dc.FillSolidRect(link.rect.left, link.rect.bottom - 2, link.rect.Width(), 1, RGB(0, 102, 204));
  }
}
