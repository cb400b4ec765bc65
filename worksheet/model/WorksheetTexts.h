#pragma once
// The worksheet's language strings, with the built-in text when the
// resource table does not hold one.
#include "platform/classlib/CString.h"

inline CString LoadWorksheetText(unsigned id, const char* fallback) {
  CString text;
  return text.LoadString(id) ? text : CString(fallback);
}
