#pragma once
// Byte-wise character tests that the text parsers of this library share.
// Digits and letters are the plain ASCII ones whatever the locale, so that
// numbers and format tokens read the same everywhere; white space follows
// the C library.
#include <cctype>

namespace charclass {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

inline bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace charclass
