#pragma once
// Text helpers for HTML pages and URLs.
#include "platform/classlib/CString.h"
#include "platform/classlib/WinTypes.h"

namespace HtmlUtilities {

// Escapes "&", "<" and ">" and writes the characters 161 to 255 as numeric
// references ("&#229;"). Text is UTF-8: a well-formed sequence for such a
// character becomes its reference, and so does a lone byte of that range
// that is not part of one; other characters are left as they are. Quotes
// are not escaped.
void EscapeToHtml(CString& text);

// Every byte but ASCII letters and digits as "%" and "%2x" of its value
// (lower case, padded with a space: a line feed is "% a").
CString UrlEncode(const CString& text);

// Removes "file:///" and decodes each "%" with the (up to) two characters
// after it read as a hexadecimal number; a sequence without a hexadecimal
// digit is dropped.
CString UrlDecode(const CString& text);

// Cuts everything from the first "</body>" (else "</BODY>") on, then
// everything up to and including the first "<body>" (else "<BODY>").
void StripHeaderAndBodyTags(CString& text);

// A colour value (red in the low byte, then green, then blue) as "#rrggbb",
// inside double quotes when quoted.
CString ToHTMLColor(DWORD color, bool quoted = false);

}  // namespace HtmlUtilities
