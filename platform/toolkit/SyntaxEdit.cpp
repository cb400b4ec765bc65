/*
 * A text editor control with undo, search and HTML colouring, and a view that hosts it. Edits go
 * through Apply, which changes the text, records a step and notifies the parent; Undo and Redo
 * replay steps directly and finish in AfterUndoStep. The modified state comes from comparing the
 * undo depth with the depth at which the text was last clean. The view passes changes of that
 * state on to its document. Drawing computes the styles afresh from the whole text and paints it
 * in runs of one style.
 */
#include "platform/toolkit/SyntaxEdit.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

// Gives one style per byte of s, in a single forward pass. Text outside tags, comments and
// entities keeps the default style. Each branch moves i forward by at least one, which is what
// ends the loop on malformed input.
std::vector<unsigned char> OvHtmlStyles(const std::string& s) {
  std::vector<unsigned char> st(s.size(), xtpHtmlDefault);
  size_t i = 0;
  auto fill = [&](size_t from, size_t to, unsigned char style) {
    for (size_t k = from; k < to && k < s.size(); ++k) st[k] = style;
  };
  while (i < s.size()) {
    // Comments must be tested before tags, since "<!" would also pass the tag test. An unclosed
    // comment runs to the end of the text.
    if (s.compare(i, 4, "<!--") == 0) {
      size_t end = s.find("-->", i + 4);
      end = end == std::string::npos ? s.size() : end + 3;
      fill(i, end, xtpHtmlComment);
      // A '<' followed by anything but a letter, '/' or '!' is plain text, as in "a < b".
      i = end;
    } else if (s[i] == '<' && i + 1 < s.size() && (std::isalpha(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '/' || s[i + 1] == '!')) {
      // The tag: '<', its name, then attributes up to '>' or "/>".
      size_t j = i + 1;
      if (j < s.size() && (s[j] == '/' || s[j] == '!')) ++j;
      while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '-' || s[j] == ':')) ++j;
      fill(i, j, xtpHtmlTag);
      while (j < s.size() && s[j] != '>') {
        const char c = s[j];
        // "/>" is styled as one unit and skips the '>' handling after the loop: in "<br/>" bytes 0
        // to 2 are the tag and 3 to 4 the tag end. A '/' without '>' falls through to the "other"
        // style.
        if (c == '/' && j + 1 < s.size() && s[j + 1] == '>') {
          fill(j, j + 2, xtpHtmlTagEnd);
          j += 2;
          goto tagDone;
        }
        if (c == '"' || c == '\'') {
          // Skipping to the matching quote keeps a '>' inside a value from ending the tag. The
          // other kind of quote is ordinary text here.
          size_t end = s.find(c, j + 1);
          end = end == std::string::npos ? s.size() : end + 1;
          fill(j, end, c == '"' ? xtpHtmlDoubleString : xtpHtmlSingleString);
          j = end;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
          size_t end = j;
          while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '.' || s[end] == '%')) ++end;
          fill(j, end, xtpHtmlNumber);
          j = end;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
          size_t end = j;
          while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '-' || s[end] == ':' || s[end] == '_')) ++end;
          fill(j, end, xtpHtmlAttribute);
          j = end;
        } else {
          // '=' and the white space between attributes: the on-screen
          // lexer's "other" inside a tag.
          st[j++] = xtpHtmlOther;
        }
      }
      if (j < s.size()) st[j++] = xtpHtmlTag;
    tagDone:
      i = j;
    } else if (s[i] == '&') {
      // Looks ahead a bounded distance for the ';', so a stray '&' costs little. For "&amp;" j
      // stops at 4 and bytes 0 to 4 become the entity; without a ';' only the '&' is passed over
      // and stays default.
      size_t j = i + 1;
      while (j < s.size() && j - i < 32 && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '#')) ++j;
      if (j < s.size() && s[j] == ';') {
        fill(i, j + 1, xtpHtmlEntity);
        i = j + 1;
      } else {
        ++i;
      }
    } else {
      ++i;
    }
  }
  return st;
}

CXTPSyntaxEditCtrl::CXTPSyntaxEditCtrl() = default;
CXTPSyntaxEditCtrl::~CXTPSyntaxEditCtrl() = default;

BOOL CXTPSyntaxEditCtrl::Create(CWnd* parent, const RECT& rect, UINT id) {
  return CreateEx(0, "OvSyntaxEdit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id);
}

// Loading text starts a new history: the old steps hold positions in the old text and can't be
// applied to the new one.
void CXTPSyntaxEditCtrl::SetText(LPCTSTR text) {
  m_text = text ? text : "";
  m_undo.clear();
  m_redo.clear();
  m_cleanDepth = 0;
  SetModified(FALSE);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CXTPSyntaxEditCtrl::Notify(UINT code) {
  CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
  // Without a window or a parent nothing is sent, so text can be edited before Create.
  if (parent == nullptr) return;
  XTP_EDIT_NMHDR_DOCMODIFIED nm{};
  nm.nmhdr.hwndFrom = GetSafeHwnd();
  nm.nmhdr.idFrom = GetDlgCtrlID();
  nm.nmhdr.code = code;
  nm.bModified = m_modified ? TRUE : FALSE;
  parent->SendMessage(WM_NOTIFY, nm.nmhdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void CXTPSyntaxEditCtrl::SetModified(BOOL modified) {
  const bool now = modified != FALSE;
  // This comes before the early return because marking the text clean must move the clean depth
  // even when the flag is already clear.
  if (!now) m_cleanDepth = static_cast<long>(m_undo.size());
  if (now == m_modified) return;
  m_modified = now;
  Notify(XTP_EDIT_NM_SETDOCMODIFIED);
}

void CXTPSyntaxEditCtrl::Apply(int pos, int count, const std::string& text, bool record) {
  const int size = static_cast<int>(m_text.size());
  pos = std::clamp(pos, 0, size);
  // The limit uses the pos already clamped, so the range stays inside the text: with 5 characters,
  // pos 3 and count 10, count becomes 2.
  count = std::clamp(count, 0, size - pos);
  if (count == 0 && text.empty()) return;
  // The removed text must be copied before the replace. Each step holds both sides of the change,
  // so it can be run either way.
  Step step{pos, m_text.substr(pos, count), text};
  m_text.replace(pos, count, text);
  if (record) {
    m_undo.push_back(std::move(step));
    m_redo.clear();
    // A redo future that held the clean state is gone.
    if (m_cleanDepth > static_cast<long>(m_undo.size()) - 1) m_cleanDepth = -1;
  }
  Notify(XTP_EDIT_NM_EDITCHANGED);
  SetModified(static_cast<long>(m_undo.size()) != m_cleanDepth ? TRUE : FALSE);
  if (m_modified == false) m_cleanDepth = static_cast<long>(m_undo.size());
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CXTPSyntaxEditCtrl::InsertText(int pos, LPCTSTR text) { Apply(pos, 0, text ? text : "", true); }
void CXTPSyntaxEditCtrl::DeleteText(int pos, int count) { Apply(pos, count, "", true); }
void CXTPSyntaxEditCtrl::ReplaceText(int pos, int count, LPCTSTR text) { Apply(pos, count, text ? text : "", true); }

void CXTPSyntaxEditCtrl::AfterUndoStep() {
  Notify(XTP_EDIT_NM_EDITCHANGED);
  // Back at the saved depth the text is clean again.
  const bool clean = static_cast<long>(m_undo.size()) == m_cleanDepth;
  // Notifies only when the state flips. Saved at depth 2 and edited to 3, one undo makes the text
  // clean, a second makes it modified, and a redo makes it clean again.
  if (clean != !m_modified) {
    m_modified = !clean;
    Notify(XTP_EDIT_NM_SETDOCMODIFIED);
  }
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// Changes the text directly, since Apply would record a new step and empty the redo list. If "cde"
// at 2 was replaced by "xy", undo puts "cde" over the two characters at 2.
BOOL CXTPSyntaxEditCtrl::Undo() {
  if (m_undo.empty()) return FALSE;
  Step step = std::move(m_undo.back());
  m_undo.pop_back();
  m_text.replace(step.pos, step.inserted.size(), step.removed);
  m_redo.push_back(std::move(step));
  AfterUndoStep();
  return TRUE;
}

BOOL CXTPSyntaxEditCtrl::Redo() {
  if (m_redo.empty()) return FALSE;
  Step step = std::move(m_redo.back());
  m_redo.pop_back();
  m_text.replace(step.pos, step.removed.size(), step.inserted);
  m_undo.push_back(std::move(step));
  AfterUndoStep();
  return TRUE;
}

// Returns the position of a match, or -1 for none or an empty search text. Ignoring case lowers
// copies byte by byte, so positions still fit m_text.
int CXTPSyntaxEditCtrl::Find(LPCTSTR what, int start, BOOL matchCase, BOOL forward) const {
  std::string needle = what ? what : "";
  if (needle.empty()) return -1;
  std::string hay = m_text;
  if (!matchCase) {
    auto lower = [](std::string& s) {
      for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    lower(hay);
    lower(needle);
  }
  start = std::clamp(start, 0, static_cast<int>(hay.size()));
  // Forward search may match at start itself; backward search takes the last match that begins
  // before it. In "abab", "ab" from 2 gives 2 forward and 0 backward. A start of 0 has nothing
  // before it, and start - 1 would be negative.
  const size_t at = forward ? hay.find(needle, start) : (start == 0 ? std::string::npos : hay.rfind(needle, start - 1));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

void CXTPSyntaxEditCtrl::SetFileExt(LPCTSTR ext) {
  m_ext = ext;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

std::vector<unsigned char> CXTPSyntaxEditCtrl::GetStyles() const {
  CString ext = m_ext;
  ext.MakeLower();
  if (ext == CString(".htm") || ext == CString(".html")) return OvHtmlStyles(m_text);
  return std::vector<unsigned char>(m_text.size(), xtpHtmlDefault);
}

// Keeps the path and, with load set, only reports whether the file opens; its contents aren't
// read.
BOOL CXTPSyntaxEditCtrl::SetConfigFile(LPCTSTR path, BOOL load) {
  m_config = path;
  if (!load) return TRUE;
  std::ifstream in(path ? path : "");
  return in.good() ? TRUE : FALSE;
}

void CXTPSyntaxEditCtrl::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(255, 255, 255));
  CFont font;
  font.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 0, 0, 0, 0, 0, "Liberation Mono");
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  static const COLORREF colours[] = {RGB(0, 0, 0),     RGB(0, 0, 128),   RGB(255, 0, 0), RGB(0, 128, 128),
                                     RGB(255, 0, 0),   RGB(255, 0, 0),   RGB(128, 0, 128), RGB(128, 0, 128),
                                     RGB(128, 0, 128), RGB(128, 128, 0), RGB(128, 0, 128), RGB(0, 0, 128)};
  const std::vector<unsigned char> styles = GetStyles();
  const int left = m_selMargin ? 20 : 2;
  int y = 0, x = left;
  const int lineHeight = dc.GetTextExtent("Ag").cy;
  size_t i = 0;
  // Stops at the first line below the client area. Lines are neither wrapped nor scrolled.
  while (i < m_text.size() && y < client.bottom) {
    if (m_text[i] == '\n') {
      y += lineHeight;
      x = left;
      ++i;
      continue;
    }
    size_t j = i;
    while (j < m_text.size() && m_text[j] != '\n' && styles[j] == styles[i]) ++j;
    const std::string piece = m_text.substr(i, j - i);
    dc.SetTextColor(colours[std::min<size_t>(styles[i], 11)]);
    dc.TextOut(x, y, CString(piece));
    x += dc.GetTextExtent(CString(piece)).cx;
    i = j;
  }
  // The font is local, so the old one must be selected back before it is destroyed.
  dc.SelectObject(old);
}

CXTPSyntaxEditView::CXTPSyntaxEditView() = default;
CXTPSyntaxEditView::~CXTPSyntaxEditView() = default;

LRESULT CXTPSyntaxEditView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base class goes first, so the child is created only once the view's own creation has
  // succeeded. A WM_SIZE that arrives before the child exists is skipped.
  const LRESULT result = CView::WindowProc(message, wParam, lParam);
  if (message == WM_CREATE && result != -1 && !m_edit.GetSafeHwnd()) {
    CRect client;
    GetClientRect(&client);
    m_edit.Create(this, client, 0xE900);
  }
  if (message == WM_SIZE && m_edit.GetSafeHwnd()) {
    CRect client;
    GetClientRect(&client);
    m_edit.SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER);
  }
  return result;
}

BOOL CXTPSyntaxEditView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // Takes only the edit control's modified-state message; its other notifications go on to the
  // base class.
  if (header && m_edit.GetSafeHwnd() && header->hwndFrom == m_edit.GetSafeHwnd() &&
      header->code == XTP_EDIT_NM_SETDOCMODIFIED) {
    OnSetDocModified(reinterpret_cast<XTP_EDIT_NMHDR_DOCMODIFIED*>(lParam)->bModified);
    if (result) *result = 0;
    return TRUE;
  }
  return CView::OnNotify(wParam, lParam, result);
}

void CXTPSyntaxEditView::OnSetDocModified(BOOL modified) {
  if (CDocument* doc = GetDocument()) doc->SetModifiedFlag(modified);
}
