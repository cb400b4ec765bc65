/*
 * Holds rich text as one array of characters with a format index beside each, plus one alignment
 * per paragraph, and edits, streams, prints and draws it. Text edits go through ReplaceSelection,
 * which keeps the arrays in step and ends in Changed, so that the window text, the peer and the
 * picture follow. Positions count characters, with a paragraph break stored as a single '\r'.
 * Formats live in a table that FormatIndex fills, and a pending insert format holds what was set
 * at a bare caret. StreamIn and StreamOut convert through RichDocument, while FormatRange lays the
 * arrays out directly for a page.
 */
#include "platform/window/CRichEditCtrl.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

// Entry 0 must exist from the start: FormatIndex falls back to it when the table is full.
CRichEditCtrl::CRichEditCtrl() { m_formats.push_back(m_default); }

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateModel(0, "", style, rect, parent, id);
}

// ---- text and selection ----

void CRichEditCtrl::SetWindowText(LPCTSTR text) {
  // The selection is set directly rather than through SetSel, which would also notify the peer.
  // The insert format is set next because ReplaceSel picks its format through FormatAtInsertion.
  // The character limit applies here too, as in any ReplaceSelection.
  m_selStart = 0;
  m_selEnd = GetTextLength();
  // New text replaces the old with its formatting: it takes the default
  // format, as text typed into an empty control would.
  m_insertFormat = m_default;
  m_hasInsertFormat = true;
  ReplaceSel(text);
  m_selStart = m_selEnd = 0;
}

// A break is one character inside the control but two in this string, so positions in the result
// differ from the control's after the first break: in "a\r\nb" the b is at 3, in the control at 2.
CString CRichEditCtrl::GetText() const {
  std::string out;
  for (char32_t c : m_chars) {
    if (c == '\r') out += "\r\n";
    else ui::AppendUtf8(out, c);
  }
  return CString(out.c_str(), static_cast<int>(out.size()));
}

// The two ends are stored as given and ordered only here. After SetSel(8, 3) on a long enough
// text, this yields 3 to 8. Code that indexes the arrays should start from this range, not from
// the raw members.
CRichEditCtrl::Range CRichEditCtrl::Selection() const {
  return {std::min(m_selStart, m_selEnd), std::max(m_selStart, m_selEnd)};
}

void CRichEditCtrl::SetSel(long start, long end) {
  const long n = GetTextLength();
  // (0, -1) selects everything; a negative start removes the selection.
  if (start < 0) {
    m_selStart = m_selEnd = m_selEnd;
  } else {
    // An end that is negative or past the text means the end of the text, so (2, -1) selects from
    // position 2 onward.
    if (end < 0 || end > n) end = n;
    m_selStart = std::min(start, n);
    m_selEnd = end;
  }
  // A format set at a caret belongs to that caret, so moving the selection discards it.
  m_hasInsertFormat = false;
  NotifyPeer(ui::Change::Selection);
}

void CRichEditCtrl::GetSel(long& start, long& end) const {
  const Range r = Selection();
  start = r.start;
  end = r.end;
}

void CRichEditCtrl::GetSel(CHARRANGE& range) const {
  const Range r = Selection();
  range.cpMin = r.start;
  range.cpMax = r.end;
}

// Breaks come out as the stored '\r' here, not as the "\r\n" that GetText writes.
CString CRichEditCtrl::GetSelText() const {
  const Range r = Selection();
  std::string out;
  for (long i = r.start; i < r.end; ++i) ui::AppendUtf8(out, m_chars[static_cast<std::size_t>(i)]);
  return CString(out.c_str(), static_cast<int>(out.size()));
}

namespace {

// Plain text as paragraphs: "\r\n", "\n" and "\r" each end a paragraph.
ui::RichDocument PlainDocument(std::string_view text, const ui::RichCharFormat& format) {
  ui::RichDocument doc;
  doc.paragraphs.emplace_back();
  std::string cur;
  auto flush = [&] {
    if (!cur.empty()) doc.paragraphs.back().runs.push_back(ui::RichRun{cur, format});
    cur.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // The '\n' of a pair is skipped here; otherwise "\r\n" would count as two breaks.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      flush();
      doc.paragraphs.emplace_back();
    } else if (c != '\0') {
      cur += c;
    }
  }
  flush();
  return doc;
}

}  // namespace

void CRichEditCtrl::ReplaceSel(LPCTSTR text, BOOL) {
  // A null text becomes an empty document, so the selection is just deleted. The format is taken
  // before the call, while the selected characters are still there to supply it.
  ReplaceSelection(PlainDocument(text ? text : "", FormatAtInsertion()), false);
}

void CRichEditCtrl::Clear() { ReplaceSelection(ui::RichDocument{}, false); }

void CRichEditCtrl::SetReadOnly(BOOL readOnly) {
  ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
}

void CRichEditCtrl::LimitText(long limit) {
  // 0 restores the control's default for EM_EXLIMITTEXT: 64 K characters.
  m_limit = limit <= 0 ? 65536 : limit;
}

// Counts the breaks before pos, so a break belongs to the paragraph it ends. In "ab\rcd", position
// 2 is in paragraph 0 and position 3 in paragraph 1. The cost grows with pos.
int CRichEditCtrl::ParaIndex(long pos) const {
  return static_cast<int>(std::count(m_chars.begin(), m_chars.begin() + pos, U'\r'));
}

// Finds an equal format or appends a new one. Existing entries keep their places, which the
// indexes in m_charFormat rely on. The size cap keeps an index within the 16 bits stored per
// character; past it, the text falls back to entry 0.
int CRichEditCtrl::FormatIndex(const ui::RichCharFormat& format) {
  for (std::size_t i = 0; i < m_formats.size(); ++i)
    if (m_formats[i] == format) return static_cast<int>(i);
  if (m_formats.size() >= 0xFFFF) return 0;  // no text needs this many distinct formats
  m_formats.push_back(format);
  return static_cast<int>(m_formats.size() - 1);
}

ui::RichCharFormat CRichEditCtrl::FormatAtInsertion() const {
  if (m_hasInsertFormat) return m_insertFormat;
  const Range r = Selection();
  if (m_chars.empty()) return m_default;
  // New text takes the format of the character it follows (the first one
  // at the start).
  std::size_t at = r.start > 0 ? static_cast<std::size_t>(r.start - 1) : 0;
  // A selected range supplies the format of its own first character, so replacing a bold word
  // gives bold text. For a selection from 5 to 8 that is character 5, whereas a caret at 5 uses
  // character 4.
  if (r.start < r.end) at = static_cast<std::size_t>(r.start);
  return m_formats[m_charFormat[at]];
}

// Deletes the selection, inserts as much of doc as the limit allows and returns the number of
// characters inserted. Two rules hold afterwards and must survive any change: m_charFormat has one
// entry per character, and m_para has one entry more than there are breaks.
long CRichEditCtrl::ReplaceSelection(const ui::RichDocument& doc, bool takeAlignment) {
  const Range r = Selection();
  const int firstPara = ParaIndex(r.start);
  const int removedBreaks =
      static_cast<int>(std::count(m_chars.begin() + r.start, m_chars.begin() + r.end, U'\r'));
  m_chars.erase(static_cast<std::size_t>(r.start), static_cast<std::size_t>(r.end - r.start));
  m_charFormat.erase(m_charFormat.begin() + r.start, m_charFormat.begin() + r.end);
  // Removing a break joins the paragraph after it to the one where the selection starts, so the
  // later entries go and the first paragraph's alignment stays.
  m_para.erase(m_para.begin() + firstPara + 1, m_para.begin() + firstPara + 1 + removedBreaks);

  std::u32string chars;
  std::vector<std::uint16_t> formats;
  std::vector<ui::RichAlign> aligns;
  // Room is measured after the deletion. With a limit of 10 and 8 characters left, 2 more go in
  // and the rest of doc is dropped without an error.
  const long room = std::max<long>(0, m_limit - static_cast<long>(m_chars.size()));
  for (std::size_t p = 0; p < doc.paragraphs.size(); ++p) {
    if (p > 0) {
      if (static_cast<long>(chars.size()) >= room) break;
      chars += U'\r';
      formats.push_back(formats.empty() ? static_cast<std::uint16_t>(FormatIndex(FormatAtInsertion()))
                                        : formats.back());
    }
    aligns.push_back(doc.paragraphs[p].align);
    for (const ui::RichRun& run : doc.paragraphs[p].runs) {
      const auto f = static_cast<std::uint16_t>(FormatIndex(run.format));
      for (char32_t c : ui::DecodeUtf8(run.text)) {
        if (static_cast<long>(chars.size()) >= room) break;
        chars += c;
        formats.push_back(f);
      }
    }
  }
  m_chars.insert(static_cast<std::size_t>(r.start), chars);
  m_charFormat.insert(m_charFormat.begin() + r.start, formats.begin(), formats.end());
  // Breaks are counted in the inserted characters rather than taken from doc, because the limit
  // may have cut doc short and a run's text may itself hold a '\r'.
  const std::size_t breaks = static_cast<std::size_t>(std::count(chars.begin(), chars.end(), U'\r'));
  // The paragraph the text goes into keeps its alignment for plain text;
  // rich text brings its own.
  const ui::RichAlign current = m_para[static_cast<std::size_t>(firstPara)];
  std::vector<ui::RichAlign> added(breaks, current);
  // aligns[0] belongs to the paragraph the text goes into, so the paragraph after break i takes
  // aligns[i + 1]. Where breaks outnumber the document's paragraphs, the remaining ones keep the
  // current alignment.
  for (std::size_t i = 0; takeAlignment && i < breaks && i + 1 < aligns.size(); ++i) added[i] = aligns[i + 1];
  m_para.insert(m_para.begin() + firstPara + 1, added.begin(), added.end());
  if (takeAlignment && !aligns.empty()) m_para[static_cast<std::size_t>(firstPara)] = aligns[0];
  // The caret goes behind the new text before Changed runs, so the peer is notified with the
  // selection already valid for the new text.
  m_selStart = m_selEnd = r.start + static_cast<long>(chars.size());
  m_hasInsertFormat = false;
  Changed();
  return static_cast<long>(chars.size());
}

void CRichEditCtrl::Changed() {
  m_advanceCache.clear();
  // The base class version is called by name: this class's own SetWindowText would replace the
  // text again and come back here.
  CWnd::SetWindowText(GetText());
  NotifyPeer(ui::Change::Items);
  Invalidate();
}

// ---- formats ----

void CRichEditCtrl::Apply(ui::RichCharFormat& t, const CHARFORMAT& f) {
  if (f.dwMask & CFM_BOLD) t.bold = (f.dwEffects & CFE_BOLD) != 0;
  if (f.dwMask & CFM_ITALIC) t.italic = (f.dwEffects & CFE_ITALIC) != 0;
  if (f.dwMask & CFM_UNDERLINE) t.underline = (f.dwEffects & CFE_UNDERLINE) != 0;
  if (f.dwMask & CFM_STRIKEOUT) t.strikeOut = (f.dwEffects & CFE_STRIKEOUT) != 0;
  if (f.dwMask & CFM_SIZE) t.heightTwips = std::max<LONG>(1, f.yHeight);
  if (f.dwMask & CFM_COLOR) {
    t.autoColor = (f.dwEffects & CFE_AUTOCOLOR) != 0;
    // An automatic colour is stored with colour 0. Otherwise two automatic formats could differ in
    // an unused colour, and GetSelectionCharFormat would report the selection as mixed.
    t.color = t.autoColor ? 0 : f.crTextColor;
  }
  // The face name may fill its array without a terminator, hence the bounded length.
  if (f.dwMask & CFM_FACE) t.face.assign(f.szFaceName, strnlen(f.szFaceName, LF_FACESIZE));
}

// Leaves dwMask to the callers, which know which attributes are valid.
void CRichEditCtrl::Fill(CHARFORMAT& t, const ui::RichCharFormat& f) {
  t.dwEffects = (f.bold ? CFE_BOLD : 0) | (f.italic ? CFE_ITALIC : 0) | (f.underline ? CFE_UNDERLINE : 0) |
                (f.strikeOut ? CFE_STRIKEOUT : 0) | (f.autoColor ? CFE_AUTOCOLOR : 0);
  t.yHeight = f.heightTwips;
  t.yOffset = 0;
  t.crTextColor = f.autoColor ? RGB(0, 0, 0) : f.color;
  t.bCharSet = 0;
  std::memset(t.szFaceName, 0, sizeof t.szFaceName);
  // At most LF_FACESIZE - 1 bytes are copied over the cleared array, so the name stays terminated
  // and a longer one is cut.
  std::memcpy(t.szFaceName, f.face.data(), std::min<std::size_t>(f.face.size(), LF_FACESIZE - 1));
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& format) {
  const Range r = Selection();
  // At a bare caret no text changes. The format waits for the next insertion and is lost when the
  // selection moves first.
  if (r.start == r.end) {
    ui::RichCharFormat f = FormatAtInsertion();
    Apply(f, format);
    m_insertFormat = f;
    m_hasInsertFormat = true;
    return TRUE;
  }
  for (long i = r.start; i < r.end; ++i) {
    // This must be a copy: FormatIndex may grow m_formats, which would leave a reference into the
    // table dangling.
    ui::RichCharFormat f = m_formats[m_charFormat[static_cast<std::size_t>(i)]];
    Apply(f, format);
    m_charFormat[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(FormatIndex(f));
  }
  Changed();
  return TRUE;
}

// Reports the first character's format, and clears the mask bit of any attribute that differs
// later in the selection. If "ab" has a bold a and a plain b, CFM_BOLD is missing from the mask
// although dwEffects still shows CFE_BOLD. The protected, offset and charset bits stay set, as
// nothing here compares them.
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& format) const {
  const Range r = Selection();
  const ui::RichCharFormat first =
      r.start == r.end ? FormatAtInsertion() : m_formats[m_charFormat[static_cast<std::size_t>(r.start)]];
  Fill(format, first);
  DWORD mask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_SIZE | CFM_COLOR |
               CFM_FACE | CFM_OFFSET | CFM_CHARSET;
  for (long i = r.start + 1; i < r.end; ++i) {
    const ui::RichCharFormat& f = m_formats[m_charFormat[static_cast<std::size_t>(i)]];
    if (f.bold != first.bold) mask &= ~CFM_BOLD;
    if (f.italic != first.italic) mask &= ~CFM_ITALIC;
    if (f.underline != first.underline) mask &= ~CFM_UNDERLINE;
    if (f.strikeOut != first.strikeOut) mask &= ~CFM_STRIKEOUT;
    if (f.heightTwips != first.heightTwips) mask &= ~CFM_SIZE;
    if (f.autoColor != first.autoColor || f.color != first.color) mask &= ~CFM_COLOR;
    if (f.face != first.face) mask &= ~CFM_FACE;
  }
  format.dwMask = mask;
  return mask;
}

// Characters already in the text keep their formats. In an empty control the pending format is
// dropped, so FormatAtInsertion returns the new default.
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& format) {
  Apply(m_default, format);
  if (m_chars.empty()) m_hasInsertFormat = false;
  return TRUE;
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& format) const {
  Fill(format, m_default);
  format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE;
  return format.dwMask;
}

// Alignment is the one paragraph attribute handled; a call without its mask bit succeeds and
// changes nothing. An alignment other than centre or right counts as left.
BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT& format) {
  if ((format.dwMask & PFM_ALIGNMENT) == 0) return TRUE;
  const ui::RichAlign align = format.wAlignment == PFA_CENTER  ? ui::RichAlign::Center
                              : format.wAlignment == PFA_RIGHT ? ui::RichAlign::Right
                                                               : ui::RichAlign::Left;
  const Range r = Selection();
  const int first = ParaIndex(r.start);
  // Whole paragraphs are aligned, however little of them is selected. In "ab\rcd" a selection from
  // 1 to 4 holds one break, so paragraphs 0 and 1 both change.
  const int last = first + static_cast<int>(std::count(m_chars.begin() + r.start, m_chars.begin() + r.end, U'\r'));
  for (int p = first; p <= last; ++p) m_para[static_cast<std::size_t>(p)] = align;
  Changed();
  return TRUE;
}

DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& format) const {
  const Range r = Selection();
  const ui::RichAlign a = m_para[static_cast<std::size_t>(ParaIndex(r.start))];
  format.wAlignment = a == ui::RichAlign::Center ? PFA_CENTER : a == ui::RichAlign::Right ? PFA_RIGHT : PFA_LEFT;
  format.dwMask = PFM_ALIGNMENT;
  const int first = ParaIndex(r.start);
  const int last = first + static_cast<int>(std::count(m_chars.begin() + r.start, m_chars.begin() + r.end, U'\r'));
  // One paragraph that differs empties the mask, while wAlignment still holds the first
  // paragraph's value. Callers must look at the mask first.
  for (int p = first + 1; p <= last; ++p)
    if (m_para[static_cast<std::size_t>(p)] != a) format.dwMask = 0;
  return format.dwMask;
}

COLORREF CRichEditCtrl::SetBackgroundColor(BOOL useSysColor, COLORREF color) {
  const COLORREF previous = m_background;
  m_background = useSysColor ? RGB(255, 255, 255) : color;
  Invalidate();
  return previous;
}

// ---- documents and streams ----

ui::RichDocument CRichEditCtrl::GetDocument(bool selectionOnly) const {
  Range r{0, GetTextLength()};
  if (selectionOnly) r = Selection();
  ui::RichDocument doc;
  doc.paragraphs.emplace_back();
  doc.paragraphs.back().align = m_para[static_cast<std::size_t>(ParaIndex(r.start))];
  int para = ParaIndex(r.start);
  for (long i = r.start; i < r.end; ++i) {
    const char32_t c = m_chars[static_cast<std::size_t>(i)];
    if (c == '\r') {
      ++para;
      doc.paragraphs.emplace_back();
      doc.paragraphs.back().align = m_para[static_cast<std::size_t>(para)];
      continue;
    }
    const ui::RichCharFormat& f = m_formats[m_charFormat[static_cast<std::size_t>(i)]];
    auto& runs = doc.paragraphs.back().runs;
    if (runs.empty() || !(runs.back().format == f)) runs.push_back(ui::RichRun{std::string(), f});
    ui::AppendUtf8(runs.back().text, c);
  }
  return doc;
}

// Collects the whole stream before touching the text, so an error from the callback leaves the
// content as it was. Without SFF_SELECTION the entire text is replaced. Returns the number of
// characters inserted, or 0 on an error.
long CRichEditCtrl::StreamIn(int format, EDITSTREAM& stream) {
  stream.dwError = 0;
  if (stream.pfnCallback == nullptr) return 0;
  std::string data;
  BYTE buffer[4096];
  for (;;) {
    LONG got = 0;
    const DWORD rc = stream.pfnCallback(stream.dwCookie, buffer, static_cast<LONG>(sizeof buffer), &got);
    if (rc != 0) {
      stream.dwError = rc;
      break;
    }
    if (got <= 0) break;
    // The count is capped at the buffer's size, so a callback that reports more cannot cause a
    // read past its end.
    data.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(std::min<LONG>(got, sizeof buffer)));
  }
  if (stream.dwError != 0) return 0;
  if ((format & SFF_SELECTION) == 0) SetSel(0, -1);
  std::size_t lead = 0;
  while (lead < data.size() && std::strchr(" \t\r\n", data[lead]) != nullptr) ++lead;
  // The RTF flag alone does not decide: data without the RTF opening, leading blanks aside, goes
  // in as plain text.
  if ((format & SF_RTF) && data.compare(lead, 5, "{\\rtf") == 0) {
    ui::RichDocument doc;
    if (!ui::ReadRtf(data, doc)) {
      stream.dwError = kRichEditStreamRefused;
      return 0;
    }
    return ReplaceSelection(doc, true);
  }
  return ReplaceSelection(PlainDocument(data, FormatAtInsertion()), false);
}

// Builds the full output first, then hands it over in pieces of up to 4096 bytes. The return value
// counts the bytes the callback took, also when it stopped early.
long CRichEditCtrl::StreamOut(int format, EDITSTREAM& stream) {
  stream.dwError = 0;
  if (stream.pfnCallback == nullptr) return 0;
  const bool selection = (format & SFF_SELECTION) != 0;
  std::string out;
  if (format & SF_RTF) {
    out = ui::WriteRtf(GetDocument(selection));
  } else {
    const ui::RichDocument doc = GetDocument(selection);
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
      if (i > 0) out += "\r\n";
      out += doc.paragraphs[i].Text();
    }
  }
  std::size_t done = 0;
  while (done < out.size()) {
    const LONG n = static_cast<LONG>(std::min<std::size_t>(out.size() - done, 4096));
    LONG taken = 0;
    const DWORD rc = stream.pfnCallback(stream.dwCookie, reinterpret_cast<BYTE*>(out.data() + done), n, &taken);
    if (rc != 0) {
      stream.dwError = rc;
      break;
    }
    // A callback that takes nothing ends the stream without an error; going on would offer it the
    // same bytes forever. One that takes part of a piece gets the rest in the next call.
    if (taken <= 0) break;
    done += static_cast<std::size_t>(std::min(taken, n));
  }
  return static_cast<long>(done);
}

LRESULT CRichEditCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case EM_STREAMIN:
      return StreamIn(static_cast<int>(wParam), *reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_STREAMOUT:
      return StreamOut(static_cast<int>(wParam), *reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_SETCHARFORMAT: {
      auto& f = *reinterpret_cast<CHARFORMAT*>(lParam);
      if (wParam & SCF_ALL) {
        // Formatting everything works by selecting the text for a moment. The kept range is
        // ordered, so a selection made backwards comes back with its start first.
        const Range keep = Selection();
        SetSel(0, -1);
        SetSelectionCharFormat(f);
        SetSel(keep.start, keep.end);
        return TRUE;
      }
      return (wParam & SCF_SELECTION) ? SetSelectionCharFormat(f) : SetDefaultCharFormat(f);
    }
    case EM_GETCHARFORMAT: {
      auto& f = *reinterpret_cast<CHARFORMAT*>(lParam);
      return (wParam & SCF_SELECTION) ? GetSelectionCharFormat(f) : GetDefaultCharFormat(f);
    }
    case EM_SETPARAFORMAT:
      return SetParaFormat(*reinterpret_cast<PARAFORMAT*>(lParam));
    case EM_GETPARAFORMAT:
      return GetParaFormat(*reinterpret_cast<PARAFORMAT*>(lParam));
    case EM_EXLIMITTEXT:
      LimitText(static_cast<long>(lParam));
      return 0;
    case EM_EXSETSEL:
      SetSel(*reinterpret_cast<CHARRANGE*>(lParam));
      return 0;
    case EM_EXGETSEL:
      GetSel(*reinterpret_cast<CHARRANGE*>(lParam));
      return 0;
    case EM_FORMATRANGE:
      return FormatRange(reinterpret_cast<FORMATRANGE*>(lParam), static_cast<BOOL>(wParam));
    case EM_SETBKGNDCOLOR:
      return SetBackgroundColor(static_cast<BOOL>(wParam), static_cast<COLORREF>(lParam));
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

// ---- printing ----

namespace {

// A twip is 1/1440 inch, so 720 twips at 300 dpi are 150 pixels. The product is formed in 64 bits
// because large values could overflow 32, and fractions are cut toward zero.
int TwipsToPixels(long twips, int dpi) { return static_cast<int>(static_cast<long long>(twips) * dpi / 1440); }

CString Utf8Of(const std::u32string& chars, long from, long to) {
  std::string out;
  for (long i = from; i < to; ++i) ui::AppendUtf8(out, chars[static_cast<std::size_t>(i)]);
  return CString(out.c_str(), static_cast<int>(out.size()));
}

}  // namespace

// Lays out the text from cpMin in the given rectangle and returns where the next page starts, so a
// caller prints page after page by passing the result back as cpMin. With display false it only
// measures. A result equal to the start means that no line was placed. A null fr drops the cached
// widths.
long CRichEditCtrl::FormatRange(FORMATRANGE* fr, BOOL display) {
  if (fr == nullptr) {
    m_advanceCache.clear();
    return 0;
  }
  const long n = GetTextLength();
  const long start = std::clamp<long>(fr->chrg.cpMin, 0, n);
  const long end = fr->chrg.cpMax < 0 ? n : std::clamp<long>(fr->chrg.cpMax, start, n);
  CDC* dc = CDC::FromHandle(fr->hdc != nullptr ? fr->hdc : fr->hdcTarget);
  if (start >= end || dc == nullptr) return start;
  // With just a target context there is nothing to draw on, so the call becomes a measurement.
  display = display && fr->hdc != nullptr;

  // Everything below is in device pixels of the page's context, whatever
  // mapping the caller left on it.
  const int saved = dc->SaveDC();
  dc->SetMapMode(MM_TEXT);
  dc->SetViewportOrg(0, 0);
  dc->SetWindowOrg(0, 0);
  dc->SetTextAlign(TA_LEFT | TA_TOP);
  dc->SetBkMode(TRANSPARENT);
  const int dpiX = std::max(dc->GetDeviceCaps(LOGPIXELSX), 1);
  const int dpiY = std::max(dc->GetDeviceCaps(LOGPIXELSY), 1);
  const CRect area(TwipsToPixels(fr->rc.left, dpiX), TwipsToPixels(fr->rc.top, dpiY),
                   TwipsToPixels(fr->rc.right, dpiX), TwipsToPixels(fr->rc.bottom, dpiY));
  if (display) dc->IntersectClipRect(&area);

  struct Face {
    std::unique_ptr<CFont> font;
    int height = 0;
    int ascent = 0;
  };
  // Fonts are made on first use, one per format index, and last for this call.
  std::map<int, Face> faces;
  auto face = [&](int index) -> Face& {
    Face& f = faces[index];
    if (f.font == nullptr) {
      const ui::RichCharFormat& format = m_formats[static_cast<std::size_t>(index)];
      f.font = std::make_unique<CFont>();
      f.font->CreateFont(-std::max(TwipsToPixels(format.heightTwips, dpiY), 1), 0, 0, 0,
                         format.bold ? FW_BOLD : FW_NORMAL, format.italic, format.underline, format.strikeOut, 0, 0,
                         0, 0, 0, format.face.c_str());
      // The font must be selected before its metrics are read, since GetTextMetrics describes the
      // context's current font.
      dc->SelectObject(f.font.get());
      TEXTMETRIC tm{};
      dc->GetTextMetrics(&tm);
      f.height = tm.tmHeight;
      f.ascent = tm.tmAscent;
    }
    return f;
  };
  auto formatAt = [&](long pos) {
    if (pos < n) return static_cast<int>(m_charFormat[static_cast<std::size_t>(pos)]);
    return pos > 0 ? static_cast<int>(m_charFormat[static_cast<std::size_t>(pos - 1)]) : FormatIndex(m_default);
  };
  const int tabStop = std::max(dpiX / 2, 1);  // every half inch
  // Width of one character at offset x from the line's start. A tab runs to the next stop, so it
  // depends on x and is not cached: at 96 dpi stops are 48 pixels apart, and a tab at x 50 is 46
  // wide. Other widths are cached by format, character and resolution and outlive the call, until
  // the text changes or a null range arrives.
  auto advance = [&](long pos, int x) {
    const char32_t c = m_chars[static_cast<std::size_t>(pos)];
    if (c == U'\t') return tabStop - x % tabStop;
    const int index = formatAt(pos);
    const auto key = std::make_tuple(index, c, dpiX);
    auto it = m_advanceCache.find(key);
    if (it != m_advanceCache.end()) return it->second;
    dc->SelectObject(face(index).font.get());
    const int w = dc->GetTextExtent(Utf8Of(m_chars, pos, pos + 1)).cx;
    m_advanceCache.emplace(key, w);
    return w;
  };

  int para = ParaIndex(start);
  long pos = start;
  int y = area.top;
  bool placed = false;
  while (pos < end) {
    // One line: as many characters as fit, broken after the last blank
    // that fits, or inside a word longer than the line.
    long p = pos;
    int x = 0;
    long breakAt = -1;
    long shown = end;  // the line's characters are [pos, shown)
    long next = end;   // where the next line starts
    bool paraEnds = false;
    while (p < end) {
      const char32_t c = m_chars[static_cast<std::size_t>(p)];
      // A '\v' ends the line but not the paragraph, so the next line keeps the same alignment
      // entry.
      if (c == U'\r' || c == U'\v') {
        shown = p;
        next = p + 1;
        paraEnds = c == U'\r';
        break;
      }
      const int w = advance(p, x);
      // The p > pos test lets a line take at least one character, even one wider than the area;
      // without it pos would not advance and the loop would not end. In "hello world" with room up
      // to the "w", breakAt is 6 and the next line starts with "world".
      if (x + w > area.Width() && p > pos) {
        shown = next = breakAt > pos ? breakAt : p;
        break;
      }
      x += w;
      if (c == U' ' || c == U'\t') breakAt = p + 1;
      ++p;
    }
    int height = 0;
    int ascent = 0;
    // An empty line still measures one character, its own break, and so gets that character's
    // height.
    for (long i = pos; i < std::max(shown, pos + 1); ++i) {
      const Face& f = face(formatAt(i));
      height = std::max(height, f.height);
      ascent = std::max(ascent, f.ascent);
    }
    // A line that does not fit whole is left for the next page, with pos still at its start.
    if (y + height > area.bottom) break;
    if (display) {
      long last = shown;  // blanks at the end of a line take no room
      while (last > pos && (m_chars[static_cast<std::size_t>(last - 1)] == U' ')) --last;
      int width = 0;
      // Measured again without the closing blanks, so they do not push centred or right-aligned
      // text to the left.
      for (long i = pos; i < last; ++i) width += advance(i, width);
      const ui::RichAlign align =
          para < static_cast<int>(m_para.size()) ? m_para[static_cast<std::size_t>(para)] : ui::RichAlign::Left;
      int left = area.left;
      if (align == ui::RichAlign::Center) left += (area.Width() - width) / 2;
      if (align == ui::RichAlign::Right) left += area.Width() - width;
      int runX = 0;
      // Characters of one format go out in a single TextOut. Tabs are stepped over without drawing
      // and split the runs, because their width comes from the stops and not from the font.
      for (long i = pos; i < last;) {
        if (m_chars[static_cast<std::size_t>(i)] == U'\t') {
          runX += advance(i, runX);
          ++i;
          continue;
        }
        const int index = formatAt(i);
        long j = i;
        int runWidth = 0;
        while (j < last && formatAt(j) == index && m_chars[static_cast<std::size_t>(j)] != U'\t')
          runWidth += advance(j++, runX + runWidth);
        const ui::RichCharFormat& format = m_formats[static_cast<std::size_t>(index)];
        const Face& f = face(index);
        dc->SelectObject(f.font.get());
        dc->SetTextColor(format.autoColor ? RGB(0, 0, 0) : format.color);
        // Runs of different sizes share a baseline: with a line ascent of 20, a run of ascent 12
        // is drawn 8 pixels lower.
        dc->TextOut(left + runX, y + ascent - f.ascent, Utf8Of(m_chars, i, j));
        runX += runWidth;
        i = j;
      }
    }
    y += height;
    placed = true;
    if (paraEnds) ++para;
    pos = next;
  }
  dc->RestoreDC(saved);
  // The fonts go after the context let go of them.
  faces.clear();
  return placed ? pos : start;
}

void CRichEditCtrl::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, m_background);
  // One line a paragraph, each run in its colour; enough for a viewer's
  // picture, the toolkit peer lays out the real text.
  dc.SetBkMode(TRANSPARENT);
  const ui::RichDocument doc = GetDocument();
  // Lines are a fixed 16 pixels apart, and neither the runs' fonts nor the paragraphs' alignment
  // is applied, so widths come from the context's current font.
  int y = 2;
  for (const ui::RichParagraph& p : doc.paragraphs) {
    int x = 2;
    for (const ui::RichRun& run : p.runs) {
      dc.SetTextColor(run.format.autoColor ? RGB(0, 0, 0) : run.format.color);
      const CString text(run.text.c_str());
      dc.TextOut(x, y, text);
      x += dc.GetTextExtent(text).cx;
    }
    y += 16;
    if (y > client.bottom) break;
  }
}
