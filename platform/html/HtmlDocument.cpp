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

std::wstring HtmlWideFromUtf8(const std::string& utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    int extra = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (c < 0x80) {
      out.push_back(static_cast<wchar_t>(c));
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07, least = 0x10000;
    } else {
      out.push_back(L'\uFFFD');
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = i + extra < n;
    for (int k = 0; ok && k < extra; ++k, ++j) {
      if ((s[j] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (s[j] & 0x3F);
    }
    if (!ok || cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(L'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(static_cast<wchar_t>(cp));
    i = j;
  }
  return out;
}

std::string HtmlUtf8FromWide(const std::wstring& wide) {
  std::string out;
  out.reserve(wide.size());
  for (wchar_t w : wide) {
    auto cp = static_cast<char32_t>(w);
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    utf8::AppendCodePoint(out, cp);
  }
  return out;
}
