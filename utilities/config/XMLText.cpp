#include "utilities/config/XMLText.h"

#include <cctype>
#include <cstring>

#include "platform/classlib/Utf8Append.h"

namespace {

const char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[i]; a malformed one gives the
// replacement character and consumes one byte.
char32_t DecodeUtf8(const unsigned char* text, std::size_t length, std::size_t& i) {
  const unsigned char b = text[i];
  int extra = 0;
  char32_t c = 0;
  char32_t minimum = 0;
  if (b < 0x80) {
    ++i;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1;
    c = b & 0x1F;
    minimum = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    c = b & 0x0F;
    minimum = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    c = b & 0x07;
    minimum = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  if (i + extra >= length) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char n = text[i + k];
    if ((n & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (n & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += extra + 1;
  return c;
}

}  // namespace

CString XMLToCString(const XMLCh* text) {
  std::string out;
  if (!text) return CString();
  for (std::size_t i = 0; text[i] != 0; ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      const char32_t low = text[i + 1];
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      } else {
        c = kReplacement;
      }
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      c = kReplacement;
    }
    utf8::AppendCodePoint(out, c);
  }
  return CString(std::move(out));
}

bool XMLEquals(const XMLCh* text, const char* name) {
  if (!text || !name) return (!text || *text == 0) && (!name || *name == 0);
  std::size_t i = 0;
  for (; text[i] != 0 && name[i] != 0; ++i) {
    const unsigned char b = static_cast<unsigned char>(name[i]);
    if (b >= 0x80 || text[i] != b) return false;
  }
  return text[i] == 0 && name[i] == 0;
}

bool XMLEqualsNoCase(const XMLCh* text, const char* name) {
  if (!text || !name) return (!text || *text == 0) && (!name || *name == 0);
  std::size_t i = 0;
  for (; text[i] != 0 && name[i] != 0; ++i) {
    const unsigned char b = static_cast<unsigned char>(name[i]);
    if (b >= 0x80 || text[i] >= 0x80) return false;
    if (std::toupper(static_cast<int>(text[i])) != std::toupper(b)) return false;
  }
  return text[i] == 0 && name[i] == 0;
}

TranscodedText::TranscodedText(const char* text) : m_text(nullptr) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text ? text : "");
  const std::size_t length = std::strlen(reinterpret_cast<const char*>(bytes));
  std::u16string units;
  units.reserve(length);
  for (std::size_t i = 0; i < length;) {
    const char32_t c = DecodeUtf8(bytes, length, i);
    if (c >= 0x10000) {
      units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      units += static_cast<char16_t>(c);
    }
  }
  m_text = new XMLCh[units.size() + 1];
  std::memcpy(m_text, units.data(), units.size() * sizeof(XMLCh));
  m_text[units.size()] = 0;
}

TranscodedText::~TranscodedText() { delete[] m_text; }
