/*
 * Converts between UTF-8 and wide document text and supplies the members that backends need not
 * implement. Both readers of UTF-8 share ReadUtf8, which reports ASCII runs and single code points
 * to two callbacks, so they agree on what counts as malformed. The UTF-8 members of the document
 * classes are built on the wide ones through these conversions.
 */
#include "platform/html/HtmlDocument.h"

#include "platform/classlib/Utf8Append.h"

HtmlElement::~HtmlElement() = default;
HtmlElementCollection::~HtmlElementCollection() = default;
HtmlTextRange::~HtmlTextRange() = default;
HtmlDocument::~HtmlDocument() = default;

bool HtmlDocument::FindText(const std::wstring&, bool, bool, bool) { return false; }

std::wstring HtmlElement::ClassName() const {
  std::wstring value;
  GetAttribute(L"class", value);
  return value;
}

namespace {

// Walks utf8 as the document reads it: a run of plain ASCII at a time, then
// one code point (U+FFFD for a byte that starts no well-formed sequence).
template <typename Ascii, typename Point>
void ReadUtf8(const std::string& utf8, Ascii ascii, Point point) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  std::size_t i = 0;
  while (i < n) {
    std::size_t plain = i;
    while (plain < n && s[plain] < 0x80) ++plain;
    if (plain > i) {
      ascii(utf8.data() + i, plain - i);
      i = plain;
      if (i == n) break;
    }
    const unsigned char c = s[i];
    int extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this sequence length. It exposes overlong forms: C0 AF
    // decodes to 0x2F, below 0x80, and is refused.
    char32_t least = 0;
    if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07, least = 0x10000;
    } else {
      point(U'\uFFFD', nullptr, 0);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    // The last continuation byte must lie inside the text; the loop below reads s[j] only when
    // this holds.
    bool ok = i + extra < n;
    for (int k = 0; ok && k < extra; ++k, ++j) {
      if ((s[j] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (s[j] & 0x3F);
    }
    if (!ok || cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      point(U'\uFFFD', nullptr, 0);
      // Only the lead byte is given up, so reading resumes at the very next one: E2 82 41 gives
      // U+FFFD, U+FFFD, "A".
      ++i;
      continue;
    }
    point(cp, utf8.data() + i, j - i);
    i = j;
  }
}

}  // namespace

std::wstring HtmlWideFromUtf8(const std::string& utf8) {
  std::wstring out;
  // Enough for the whole result, as each byte yields at most one wide character.
  out.reserve(utf8.size());
  ReadUtf8(
      utf8, [&out](const char* text, std::size_t size) { out.append(text, text + size); },
      [&out](char32_t cp, const char*, std::size_t) { out.push_back(static_cast<wchar_t>(cp)); });
  return out;
}

std::string HtmlCleanUtf8(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  ReadUtf8(
      utf8, [&out](const char* text, std::size_t size) { out.append(text, size); },
      [&out](char32_t cp, const char* bytes, std::size_t size) {
        // A well-formed sequence stands for itself.
        if (bytes != nullptr) out.append(bytes, size);
        else utf8::AppendCodePoint(out, cp);
      });
  return out;
}

std::string HtmlDocument::DocumentHTMLUtf8() { return HtmlUtf8FromWide(DocumentHTML()); }

long HtmlElement::SetInnerHTMLUtf8(const std::string& html) { return SetInnerHTML(HtmlWideFromUtf8(html)); }

std::string HtmlUtf8FromWide(const std::wstring& wide) {
  std::string out;
  out.reserve(wide.size());
  for (wchar_t w : wide) {
    auto cp = static_cast<char32_t>(w);
    // A negative wchar_t turns into a huge char32_t and is caught by the upper bound too.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    utf8::AppendCodePoint(out, cp);
  }
  return out;
}
