/*
 * Converts between RichDocument and rich-text source in both directions. WriteRtf runs over the
 * document twice: first to gather the faces and colours for the tables, then to write the runs,
 * naming only the properties that changed since the previous run. ReadRtf hands the input to a
 * Reader used once, which walks it byte by byte, keeps the saved State of open groups on its own
 * stack and routes characters by destination into text, font names or nowhere. Body text gathers
 * in a buffer that becomes a run when the format or paragraph changes. The writer decodes the
 * stored UTF-8 into code points, and the reader encodes them again.
 */
#include "platform/window/RichText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/classlib/Utf8Append.h"

namespace ui {

std::string RichParagraph::Text() const {
  std::string text;
  for (const RichRun& run : runs) text += run.text;
  return text;
}

std::string RichDocument::PlainText() const {
  std::string text;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (i > 0) text += '\n';
    text += paragraphs[i].Text();
  }
  return text;
}

void AppendUtf8(std::string& out, char32_t c) { utf8::AppendCodePoint(out, c); }

// The lead byte gives the number of continuation bytes and its own payload bits, and each
// continuation adds six more: C3 A9 starts with c = 3 and ends as 0xE9. When a check fails, only
// one byte is consumed, so the bytes after it are examined again as possible lead bytes. Surrogate
// code points are refused, so the result never holds one.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
    if (b >= 0xF8) extra = 0;
    char32_t c = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : b & 0x1F;
    bool ok = extra > 0 && i + static_cast<std::size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((t & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (t & 0x3F);
    }
    if (ok && extra > 0 && c <= 0x10FFFF && !(c >= 0xD800 && c < 0xE000)) {
      out += c;
      i += static_cast<std::size_t>(extra) + 1;
    } else {
      out += static_cast<char32_t>(b);
      ++i;
    }
  }
  return out;
}

// ---- writer ----

namespace {

// Returns the list's size when the value is missing, which WriteRtf uses as its test for a new
// face.
int IndexOf(const std::vector<std::string>& list, const std::string& value) {
  return static_cast<int>(std::find(list.begin(), list.end(), value) - list.begin());
}

// Escapes text for use inside a group; face names go through it as well as runs.
void WriteText(std::string& out, const std::string& text) {
  for (char32_t c : DecodeUtf8(text)) {
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\t') {
      // The space ends the control word and is swallowed on reading; without it a following letter
      // would become part of the word.
      out += "\\tab ";
    } else if (c == '\v' || c == '\n') {
      out += "\\line ";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (c >= 0xA0 && c <= 0xFF) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned>(c));
      out += hex;
    } else if (c < 0x20) {
      // other control characters have no place in a paragraph
    } else {
      auto unit = [&](unsigned u) {
        out += "\\u" + std::to_string(static_cast<int>(static_cast<std::int16_t>(u))) + "?";
      };
      if (c >= 0x10000) {
        const char32_t v = c - 0x10000;
        unit(0xD800 + (v >> 10));
        unit(0xDC00 + (v & 0x3FF));
      } else {
        unit(c);
      }
    }
  }
}

}  // namespace

std::string WriteRtf(const RichDocument& document) {
  std::vector<std::string> faces;
  std::vector<COLORREF> colors;
  // Gives the colour's number in the table, adding it if new. Numbers start at 1 because entry 0
  // stands for the automatic colour. The table is written before the runs, so the pass below must
  // have met every colour by then.
  auto colorIndex = [&](COLORREF c) {
    auto it = std::find(colors.begin(), colors.end(), c);
    if (it == colors.end()) {
      colors.push_back(c);
      return static_cast<int>(colors.size());
    }
    return static_cast<int>(it - colors.begin()) + 1;
  };
  for (const RichParagraph& p : document.paragraphs)
    for (const RichRun& r : p.runs) {
      if (IndexOf(faces, r.format.face) == static_cast<int>(faces.size())) faces.push_back(r.format.face);
      if (!r.format.autoColor) colorIndex(r.format.color);
    }
  // \deff0 and \f0 refer to font 0, so the table needs at least one entry even for a document
  // without runs.
  if (faces.empty()) faces.push_back(RichCharFormat().face);

  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
  for (std::size_t i = 0; i < faces.size(); ++i) {
    out += "{\\f" + std::to_string(i) + "\\fnil ";
    WriteText(out, faces[i]);
    out += ";}";
  }
  out += "}\n";
  if (!colors.empty()) {
    // The lone semicolon is the empty entry 0, which the reader takes as automatic; it shifts the
    // first real colour to \cf1.
    out += "{\\colortbl ;";
    for (COLORREF c : colors)
      out += "\\red" + std::to_string(GetRValue(c)) + "\\green" + std::to_string(GetGValue(c)) + "\\blue" +
             std::to_string(GetBValue(c)) + ";";
    out += "}\n";
  }
  out += "\\viewkind4\\uc1";

  RichCharFormat cur;  // what the reader assumes after \plain
  // From here on, cur mirrors the format the output has already established. Its face and size are
  // written out below, so comparing the first run against it is valid.
  cur.face = faces[0];
  out += "\\f0\\fs" + std::to_string(cur.heightTwips / 10);
  for (std::size_t pi = 0; pi < document.paragraphs.size(); ++pi) {
    const RichParagraph& p = document.paragraphs[pi];
    // \pard resets the alignment but not the character format, which is why cur carries over from
    // one paragraph to the next.
    out += "\\pard";
    out += p.align == RichAlign::Center ? "\\qc" : p.align == RichAlign::Right ? "\\qr" : "\\ql";
    for (const RichRun& r : p.runs) {
      const RichCharFormat& f = r.format;
      std::string words;
      if (f.face != cur.face) words += "\\f" + std::to_string(IndexOf(faces, f.face));
      // \fs counts half points, that is 10 twips, so 200 twips become \fs20. The lower bound of 1
      // matters because the reader takes \fs0 as 12 points.
      if (f.heightTwips != cur.heightTwips) words += "\\fs" + std::to_string(std::max(1, f.heightTwips / 10));
      if (f.bold != cur.bold) words += f.bold ? "\\b" : "\\b0";
      if (f.italic != cur.italic) words += f.italic ? "\\i" : "\\i0";
      if (f.underline != cur.underline) words += f.underline ? "\\ul" : "\\ulnone";
      if (f.strikeOut != cur.strikeOut) words += f.strikeOut ? "\\strike" : "\\strike0";
      if (f.autoColor != cur.autoColor || (!f.autoColor && f.color != cur.color))
        words += "\\cf" + std::to_string(f.autoColor ? 0 : colorIndex(f.color));
      cur = f;
      out += words;
      out += ' ';
      WriteText(out, r.text);
    }
    if (p.runs.empty()) out += ' ';
    // \par separates paragraphs rather than ending them: the reader opens a new paragraph at each
    // one, so a \par after the last would add an empty paragraph.
    if (pi + 1 < document.paragraphs.size()) out += "\\par\n";
  }
  out += "}\n";
  return out;
}

// ---- reader ----

namespace {

// Code page 1252's characters 0x80 .. 0x9F; the rest of the page is Latin-1.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// What characters and control words mean in the current group. FontEntry is a font in a group of
// its own inside the table; Skip discards everything up to the end of the group.
enum class Dest { Text, FontTable, FontEntry, ColorTable, Skip };

// The settings that belong to a group: an opening brace saves a copy and the closing brace
// restores it, so changes inside a group end with it.
struct State {
  RichCharFormat format;
  RichAlign align = RichAlign::Left;
  Dest dest = Dest::Text;
  int uc = 1;
  int fontNumber = -1;  // the font entry being read
};

// Reads one input into one document and is then spent. It keeps a view of the data and a reference
// to the document, so both must outlive it.
class Reader {
public:
  Reader(std::string_view data, RichDocument& doc) : m_data(data), m_doc(doc) {}

  bool Run(std::string* error) {
    std::size_t start = 0;
    while (start < m_data.size() && (m_data[start] == ' ' || m_data[start] == '\r' || m_data[start] == '\n' ||
                                     m_data[start] == '\t'))
      ++start;
    if (m_data.substr(start, 5).compare("{\\rtf") != 0)
      return Fail(error, "not rich text");
    m_pos = start;
    // There is at least one paragraph from here on; Flush, Flush32 and Paragraph call back()
    // without checking.
    m_doc.paragraphs.assign(1, RichParagraph());
    while (m_pos < m_data.size()) {
      const char c = m_data[m_pos];
      if (c == '{') {
        ++m_pos;
        // Tested before the push, so 256 open groups are accepted and the next opening brace
        // fails. The nesting lives in a vector, not in recursive calls.
        if (m_stack.size() >= static_cast<std::size_t>(kMaxRtfDepth)) return Fail(error, "groups nested too deep");
        m_stack.push_back(m_state);
        m_pendingStar = false;
      } else if (c == '}') {
        ++m_pos;
        if (m_stack.empty()) return Fail(error, "unbalanced group");
        EndGroup();
        if (m_stack.empty()) {
          // The outermost group has closed; whatever follows it in the input is ignored.
          m_done = true;
          break;
        }
      } else if (c == '\\') {
        if (!ControlSymbolOrWord(error)) return false;
      } else if (c == '\r' || c == '\n') {
        ++m_pos;
      } else {
        ++m_pos;
        if (m_skipFallback > 0) {
          --m_skipFallback;
          continue;
        }
        Char(static_cast<unsigned char>(c));
      }
    }
    if (!m_done) return Fail(error, "the text ends inside a group");
    // The last run is still in the buffer, as no format change or paragraph end has pushed it out.
    Flush();
    return true;
  }

private:
  bool Fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    // Drops what was read so far, so a failed read never leaves half a document behind.
    m_doc.paragraphs.clear();
    return false;
  }

  void EndGroup() {
    // The destination has to be looked at before the outer state replaces it: a closing font entry
    // is what completes its name.
    const State inner = m_state;
    m_state = m_stack.back();
    m_stack.pop_back();
    if (inner.dest == Dest::FontEntry) {
      FinishFont(inner.fontNumber);
    }
    m_skipFallback = 0;
  }

  // Strips the semicolons and spaces ending the name, then registers it. Without a number or a
  // name nothing is registered, but the gathered name is cleared either way so it cannot run into
  // the next font.
  void FinishFont(int number) {
    std::string name = m_fontName;
    while (!name.empty() && (name.back() == ';' || name.back() == ' ')) name.pop_back();
    if (number >= 0 && !name.empty()) m_fonts.emplace_back(number, name);
    m_fontName.clear();
  }

  void Char(char32_t c) {
    m_skipFallback = 0;
    switch (m_state.dest) {
      case Dest::Text:
        // Control characters other than tab and line break carry no text.
        if (c >= 0x20 || c == '\t' || c == '\v') Flush32(c);
        break;
      case Dest::FontTable:
      case Dest::FontEntry:
        if (c == ';') {
          // In a flat table the semicolon ends the font. In an entry group the closing brace does,
          // so there the semicolon is just collected and FinishFont trims it.
          if (m_state.dest == Dest::FontTable) FinishFont(m_state.fontNumber);
          else m_fontName += ';';
        } else {
          AppendUtf8(m_fontName, c);
        }
        break;
      case Dest::ColorTable:
        if (c == ';') {
          // An entry with no red, green or blue word before its semicolon is automatic. It still
          // takes a place, so that \cf numbers match positions.
          m_colors.push_back(m_colorSet ? RGB(m_red, m_green, m_blue) : COLORREF(0));
          m_colorAuto.push_back(!m_colorSet);
          m_red = m_green = m_blue = 0;
          m_colorSet = false;
        }
        break;
      case Dest::Skip:
        break;
    }
  }

  void Flush32(char32_t c) {
    // Text already gathered belongs to the old format and must become a run before the buffer
    // takes a character in the new one.
    if (!m_text.empty() && !(m_textFormat == m_state.format)) Flush();
    if (m_text.empty()) m_textFormat = m_state.format;
    m_doc.paragraphs.back().align = m_state.align;
    AppendUtf8(m_text, c);
  }

  void Flush() {
    if (m_text.empty()) return;
    auto& runs = m_doc.paragraphs.back().runs;
    if (!runs.empty() && runs.back().format == m_textFormat) runs.back().text += m_text;
    else runs.push_back(RichRun{m_text, m_textFormat});
    m_text.clear();
  }

  void Paragraph() {
    // Flush writes to the last paragraph, so it has to come before the new one is added.
    Flush();
    m_doc.paragraphs.back().align = m_state.align;
    m_doc.paragraphs.emplace_back();
    m_doc.paragraphs.back().align = m_state.align;
  }

  // Takes one UTF-16 unit. Negative numbers are brought back to 16 bits, -10179 to 0xD83D; a high
  // half waits for its partner, and 0xD83D with 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A
  // low half with no high half waiting yields nothing.
  void Unicode(int value) {
    char32_t unit = static_cast<char32_t>(value < 0 ? value + 65536 : value);
    if (unit >= 0xD800 && unit < 0xDC00) {
      m_highSurrogate = unit;
    } else if (unit >= 0xDC00 && unit < 0xE000) {
      if (m_highSurrogate) Char(0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
      m_highSurrogate = 0;
    } else {
      Char(unit);
      m_highSurrogate = 0;
    }
    // Set last, because Char resets the count. It is also set after a high half, whose own
    // fallback must be skipped too.
    m_skipFallback = m_state.uc;
  }

  // Handles everything that starts with a backslash. A non-letter is a complete symbol; letters
  // form a word with an optional signed number. False means the read has failed and error is set.
  bool ControlSymbolOrWord(std::string* error) {
    ++m_pos;  // the backslash
    if (m_pos >= m_data.size()) return Fail(error, "not rich text");
    const char c = m_data[m_pos];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      ++m_pos;
      if (c == '\'') {
        if (m_pos + 2 > m_data.size()) return Fail(error, "not rich text");
        auto hex = [](char h) {
          return h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
        };
        const int hi = hex(m_data[m_pos]);
        const int lo = hex(m_data[m_pos + 1]);
        m_pos += 2;
        // A pair that is not hexadecimal is passed over without failing the read.
        if (hi < 0 || lo < 0) return true;
        if (m_skipFallback > 0) {
          --m_skipFallback;
          return true;
        }
        // \'e9 gives 14 * 16 + 9 = 0xE9, which is the character itself; only 0x80 to 0x9F need the
        // table.
        const int b = hi * 16 + lo;
        Char(b >= 0x80 && b < 0xA0 ? static_cast<char32_t>(kCp1252High[b - 0x80]) : static_cast<char32_t>(b));
      } else if (c == '*') {
        m_pendingStar = true;
      } else if (c == '\\' || c == '{' || c == '}') {
        if (m_skipFallback > 0) --m_skipFallback;
        else Char(static_cast<unsigned char>(c));
      } else if (c == '~') {
        Char(0xA0);
      } else if (c == '_') {
        Char('-');
      } else if (c == '\r' || c == '\n') {
        // A backslash before a line end counts as \par, unlike a bare line end, which means
        // nothing.
        Paragraph();
      }
      return true;
    }
    const std::size_t wordStart = m_pos;
    while (m_pos < m_data.size() && ((m_data[m_pos] >= 'a' && m_data[m_pos] <= 'z') ||
                                     (m_data[m_pos] >= 'A' && m_data[m_pos] <= 'Z'))) {
      ++m_pos;
      if (m_pos - wordStart > kMaxRtfWordLetters) return Fail(error, "control word too long");
    }
    const std::string word(m_data.substr(wordStart, m_pos - wordStart));
    bool hasParam = false;
    bool negative = false;
    long long param = 0;
    if (m_pos < m_data.size() && m_data[m_pos] == '-') {
      negative = true;
      ++m_pos;
    }
    const std::size_t digitStart = m_pos;
    while (m_pos < m_data.size() && m_data[m_pos] >= '0' && m_data[m_pos] <= '9') {
      param = param * 10 + (m_data[m_pos] - '0');
      ++m_pos;
      // The digit limit also keeps param far inside long long; the clamp below then makes the cast
      // to int exact.
      if (m_pos - digitStart > kMaxRtfParamDigits) return Fail(error, "control word parameter too long");
    }
    hasParam = m_pos > digitStart;
    if (negative) param = -param;
    param = std::clamp<long long>(param, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max());
    // One space belongs to the control word as its delimiter; a second one would be text.
    if (m_pos < m_data.size() && m_data[m_pos] == ' ') ++m_pos;
    Word(word, hasParam, static_cast<int>(param));
    return true;
  }

  // Acts on a word according to the current destination. The star is consumed by the first word
  // after it, whatever that word is.
  void Word(const std::string& w, bool hasParam, int p) {
    const bool star = m_pendingStar;
    m_pendingStar = false;
    if (m_state.dest == Dest::Skip) {
      // Even in a skipped group the binary bytes must be jumped over, since a brace among them
      // would upset the group count. The jump stops at the end of the data.
      if (w == "bin" && hasParam && p > 0)
        m_pos = std::min(m_data.size(), m_pos + static_cast<std::size_t>(p));
      return;
    }
    if (w == "bin") {  // binary data outside a skipped group: pass over it
      if (hasParam && p > 0) m_pos = std::min(m_data.size(), m_pos + static_cast<std::size_t>(p));
      return;
    }
    if (w == "fonttbl") {
      m_state.dest = Dest::FontTable;
      return;
    }
    if (w == "colortbl") {
      m_state.dest = Dest::ColorTable;
      m_colors.clear();
      m_colorAuto.clear();
      return;
    }
    if (m_state.dest == Dest::FontTable || m_state.dest == Dest::FontEntry) {
      if (w == "f") {
        // In {\fonttbl{\f0 Arial;}} the inner brace saved a FontTable state, so \f0 opens an
        // entry. In {\fonttbl\f0 Arial;} the saved state is the one from before the table, so the
        // destination stays FontTable and the semicolon ends the name.
        if (m_state.dest == Dest::FontTable && !m_stack.empty() && m_stack.back().dest == Dest::FontTable &&
            m_state.fontNumber == -1)
          m_state.dest = Dest::FontEntry;
        m_state.fontNumber = p;
      } else if (star || w == "panose" || w == "falt") {
        m_state.dest = Dest::Skip;
      }
      return;
    }
    if (m_state.dest == Dest::ColorTable) {
      const int v = std::clamp(p, 0, 255);
      if (w == "red") m_red = v, m_colorSet = true;
      else if (w == "green") m_green = v, m_colorSet = true;
      else if (w == "blue") m_blue = v, m_colorSet = true;
      return;
    }
    // Text destination.
    if (star) {
      m_state.dest = Dest::Skip;
      return;
    }
    static constexpr std::string_view kSkipped[] = {
        "stylesheet", "info",   "pict",    "object", "objdata", "header",   "footer",   "headerl", "headerr",
        "footerl",    "footerr", "fldinst", "listtable", "listoverridetable", "rsidtbl", "themedata", "datastore",
        "xmlnstbl",   "generator", "author", "operator", "title", "subject", "comment", "keywords", "footnote",
        "nonshppict", "shppict", "shp", "private", "revtbl", "latentstyles", "colorschememapping", "filetbl"};
    for (std::string_view s : kSkipped)
      if (w.compare(s) == 0) {
        m_state.dest = Dest::Skip;
        return;
      }
    // This is the current group's format, so a change is undone by the closing brace.
    RichCharFormat& f = m_state.format;
    // A switch without a number turns on, as does any number but 0: \b and \b1 set bold, \b0
    // clears it.
    const bool on = !hasParam || p != 0;
    if (w == "par" || w == "sect") Paragraph();
    else if (w == "line") Char('\v');
    else if (w == "tab") Char('\t');
    else if (w == "pard") m_state.align = RichAlign::Left;
    else if (w == "ql" || w == "qj") m_state.align = RichAlign::Left;
    else if (w == "qc") m_state.align = RichAlign::Center;
    else if (w == "qr") m_state.align = RichAlign::Right;
    else if (w == "plain") f = PlainFormat();
    else if (w == "b") f.bold = on;
    else if (w == "i") f.italic = on;
    else if (w == "ul") f.underline = on;
    else if (w == "ulnone") f.underline = false;
    else if (w == "strike") f.strikeOut = on;
    else if (w == "fs") f.heightTwips = hasParam && p > 0 ? std::min(p, 32767) * 10 : 240;
    else if (w == "cf") {
      // Automatic covers entry 0 as the writer makes it, a missing number and an index past the
      // table. The colour is zeroed because format comparison includes it even when automatic.
      const std::size_t i = static_cast<std::size_t>(std::max(p, 0));
      if (i >= m_colors.size() || m_colorAuto[i]) {
        f.autoColor = true;
        f.color = 0;
      } else {
        f.autoColor = false;
        f.color = m_colors[i];
      }
    } else if (w == "f") {
      // An unknown number leaves the face as it is; if a number was registered twice, the later
      // name wins.
      for (const auto& [number, name] : m_fonts)
        if (number == p) f.face = name;
    } else if (w == "deff") {
      m_defaultFont = p;
    } else if (w == "uc") {
      m_state.uc = std::clamp(p, 0, 10);
    } else if (w == "u") {
      Unicode(p);
    } else if (w == "emdash") Char(0x2014);
    else if (w == "endash") Char(0x2013);
    else if (w == "bullet") Char(0x2022);
    else if (w == "lquote") Char(0x2018);
    else if (w == "rquote") Char(0x2019);
    else if (w == "ldblquote") Char(0x201C);
    else if (w == "rdblquote") Char(0x201D);
    // every other control word changes nothing
  }

  // Resolved at each \plain rather than at \deff, because \deff usually comes before the font
  // table.
  RichCharFormat PlainFormat() const {
    RichCharFormat f;
    f.heightTwips = 240;  // \plain sets 12 points
    for (const auto& [number, name] : m_fonts)
      if (number == m_defaultFont) f.face = name;
    return f;
  }

  std::string_view m_data;
  RichDocument& m_doc;
  std::size_t m_pos = 0;
  State m_state;
  // Outer states of the open groups; empty before the first brace and again once the text is
  // complete.
  std::vector<State> m_stack;
  bool m_pendingStar = false;
  bool m_done = false;
  int m_skipFallback = 0;
  // First half of a surrogate pair waiting for its second; 0 when none is.
  char32_t m_highSurrogate = 0;
  std::string m_text;
  // The format of the characters in m_text; meaningful only while that is not empty.
  RichCharFormat m_textFormat;
  std::vector<std::pair<int, std::string>> m_fonts;
  std::string m_fontName;
  int m_defaultFont = 0;
  std::vector<COLORREF> m_colors;
  // Runs parallel to m_colors; the two must be filled and cleared together.
  std::vector<bool> m_colorAuto;
  int m_red = 0, m_green = 0, m_blue = 0;
  bool m_colorSet = false;
};

}  // namespace

bool ReadRtf(std::string_view data, RichDocument& document, std::string* error) {
  // Happens before the input is read, so data must not view text stored in document.
  document.paragraphs.clear();
  Reader reader(data, document);
  return reader.Run(error);
}

}  // namespace ui
