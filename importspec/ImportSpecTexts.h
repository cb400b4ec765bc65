#pragma once
// Messages of the dataset-components build and the small text helpers its
// steps share. Messages are filled by replacing their placeholders in
// order, so imported texts never act as a format.
#include <cctype>
#include <initializer_list>
#include <string>
#include <strings.h>

#include "platform/classlib/CString.h"

namespace importspectexts {

// Replaces each "%s", "%i" or "%d" of the message, in order, by the next
// value.
inline CString Fill(const char* message, std::initializer_list<std::string> values) {
  std::string out;
  auto next = values.begin();
  for (const char* p = message; *p != '\0'; ++p) {
    if (p[0] == '%' && (p[1] == 's' || p[1] == 'i' || p[1] == 'd') && next != values.end()) {
      out += *next++;
      ++p;
    } else {
      out += *p;
    }
  }
  return CString(out);
}

inline bool EqualNoCase(const char* a, const char* b) { return strcasecmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0; }

// Orders texts without regard to ASCII case.
struct LessNoCase {
  bool operator()(const CString& a, const CString& b) const { return strcasecmp(a.GetString(), b.GetString()) < 0; }
};

// A cell text that is never null.
inline const char* CellText(const char* text) { return text != nullptr ? text : ""; }

inline std::string Number(int value) { return std::to_string(value); }

}  // namespace importspectexts
