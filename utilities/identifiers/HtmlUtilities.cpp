/*
 * Turns text into HTML or URL form and back to plain bytes, and writes colour values for HTML. No
 * state is kept between calls: functions taking a CString by plain reference rewrite it in place,
 * the others return a new one. UrlDecode accepts the space-padded digits that UrlEncode writes, so
 * the two must change together.
 */
#include "utilities/identifiers/HtmlUtilities.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/classlib/MarkupEscape.h"

namespace HtmlUtilities {

namespace {

// Works in one pass, so replaced text is not searched again. The search text must not be empty,
// since an empty match would never move pos forward.
void ReplaceAll(std::string& text, const char* from, const char* to) {
  const std::string f(from), t(to);
  std::string out;
  std::size_t pos = 0;
  for (std::size_t at; (at = text.find(f, pos)) != std::string::npos; pos = at + f.size()) {
    out.append(text, pos, at - pos);
    out += t;
  }
  out.append(text, pos, std::string::npos);
  text.swap(out);
}

void AppendReference(std::string& out, unsigned value) {
  out += "&#";
  out += std::to_string(value);
  out += ';';
}

}  // namespace

void EscapeToHtml(CString& text) {
  // The markup characters first: the references written below stay as
  // they are.
  std::string& s = text.str();
  s = markup::Escaped(s);
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // A two-byte UTF-8 sequence for a character below 256.
    if ((c == 0xC2 || c == 0xC3) && i + 1 < s.size()) {
      const unsigned char next = static_cast<unsigned char>(s[i + 1]);
      if ((next & 0xC0) == 0x80) {
        // For example the bytes C3 A5 give (3 << 6) | 0x25 = 229, written as "&#229;". The pair C2
        // A0 gives 160, below the limit, and is copied unchanged.
        const unsigned value = ((c & 0x1Fu) << 6) | (next & 0x3Fu);
        if (value >= 161)
          AppendReference(out, value);
        else
          out.append(s, i, 2);
        i += 2;
        continue;
      }
    }
    // Longer well-formed sequences stay as they are.
    int length = 0;
    if (c >= 0xC2 && c <= 0xDF) length = 2;
    else if (c >= 0xE0 && c <= 0xEF) length = 3;
    else if (c >= 0xF0 && c <= 0xF4) length = 4;
    // A sequence cut off by the end of the text fails this test, and its first byte is then
    // handled alone below.
    if (length && i + length <= s.size()) {
      bool wellFormed = true;
      for (int k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) wellFormed = false;
      if (wellFormed) {
        out.append(s, i, length);
        i += length;
        continue;
      }
    }
    if (c >= 161)
      AppendReference(out, c);
    else
      out += static_cast<char>(c);
    ++i;
  }
  s.swap(out);
}

CString UrlEncode(const CString& text) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text.str()) {
    // The test for 128 keeps the result to ASCII even where the current C locale counts higher
    // bytes as letters.
    if (std::isalnum(c) && c < 128) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += c < 16 ? ' ' : hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
  return CString(std::move(out));
}

CString UrlDecode(const CString& text) {
  std::string s = text.str();
  ReplaceAll(s, "file:///", "");
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] != '%') {
      out += s[i++];
      continue;
    }
    const std::string digits = s.substr(i + 1, 2);
    // strtol skips leading blanks, so "% a" reads as 10. The result 0 covers both "%00" and digits
    // that are not hexadecimal, so neither adds a byte.
    const long value = std::strtol(digits.c_str(), nullptr, 16);
    if (value != 0) out += static_cast<char>(static_cast<unsigned char>(value));
    i += 1 + digits.size();
  }
  return CString(std::move(out));
}

// The tail goes first, so a "<body>" standing after the closing tag is no longer found. A tag that
// is missing leaves its side of the text uncut.
void StripHeaderAndBodyTags(CString& text) {
  std::string& s = text.str();
  std::size_t end = s.find("</body>");
  if (end == std::string::npos) end = s.find("</BODY>");
  if (end != std::string::npos) s.erase(end);
  std::size_t start = s.find("<body>");
  if (start == std::string::npos) start = s.find("<BODY>");
  if (start != std::string::npos) s.erase(0, start + 6);
}

CString ToHTMLColor(DWORD color, bool quoted) {
  const unsigned red = color & 0xFFu, green = (color >> 8) & 0xFFu, blue = (color >> 16) & 0xFFu;
  // Red moves from the lowest byte to the highest: 0x00336699 has red 99, green 66 and blue 33 and
  // becomes "#996633". The top byte of the colour is ignored.
  const unsigned value = red * 65536u + green * 256u + blue;
  CString out;
  if (quoted)
    out.Format("\"#%.6x\"", value);
  else
    out.Format("#%.6x", value);
  return out;
}

}  // namespace HtmlUtilities
