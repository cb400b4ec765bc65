#pragma once
// Small helpers between the XML library's UTF-16 text and the program's 8-bit
// text, which is UTF-8 throughout.
#include <xercesc/util/XercesDefs.hpp>

#include "platform/classlib/CString.h"

// UTF-16 to the program's text; a null text gives the empty text.
CString XMLToCString(const XMLCh* text);

// Whether text equals name, code unit against byte, case-sensitive. A name
// byte of 0x80 or above never matches: element and key names are plain ASCII.
bool XMLEquals(const XMLCh* text, const char* name);

// The same, both sides folded with toupper; the texts must end together.
bool XMLEqualsNoCase(const XMLCh* text, const char* name);

// A UTF-16 copy of a program text, released when the object goes.
class TranscodedText {
public:
  explicit TranscodedText(const char* text);
  ~TranscodedText();
  TranscodedText(const TranscodedText&) = delete;
  TranscodedText& operator=(const TranscodedText&) = delete;

  const XMLCh* Text() const { return m_text; }
  operator const XMLCh*() const { return m_text; }

private:
  XMLCh* m_text;
};
