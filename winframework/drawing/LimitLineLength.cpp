/*
 * Breaks text in place by turning blanks into line feeds, and measures the broken text. Both
 * breakers remember the latest blank of the current line and use it once the line has grown too
 * long; without such a blank they report false.
 */
#include "winframework/drawing/LimitLineLength.h"

#include <algorithm>
#include <cstring>

#include "platform/classlib/CString.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

bool LimitLineLength::ByCharacters(char* text, unsigned int maxChars) {
  if (text == nullptr) return true;
  bool ok = true;
  unsigned int count = 0;
  char* blank = nullptr;
  for (char* p = text; *p != '\0'; ++p) {
    if (*p == '\n' || *p == '\r') {
      count = 0;
      blank = nullptr;
      continue;
    }
    if (*p == ' ') blank = p;
    ++count;
    if (count > maxChars) {
      if (blank != nullptr) {
        *blank = '\n';
        // The characters after the blank already belong to the new line. With "aaa bbb" and a
        // limit of 5, the sixth character (index 5) breaks at index 3 and leaves a count of 2.
        count = static_cast<unsigned int>(p - blank);
        blank = nullptr;
      } else {
        // The walk goes on, so later lines are still broken although the result is already false.
        ok = false;
      }
    }
  }
  return ok;
}

namespace {

LONG ExtentOf(CDC& dc, const char* from, const char* to) {
  if (to <= from) return 0;
  return dc.GetTextExtent(CString(std::string(from, to).c_str())).cx;
}

}  // namespace

bool LimitLineLength::ByPixels(char* text, HDC handle, unsigned int width) {
  if (text == nullptr) return true;
  CDC* dc = CDC::FromHandle(handle);
  if (dc == nullptr) return false;
  // An unsigned width taken from a negative number means no limit.
  const auto wider = [&](const char* from, const char* to) {
    return static_cast<unsigned long>(std::max<LONG>(0, ExtentOf(*dc, from, to))) > width;
  };
  bool ok = true;
  char* lineStart = text;
  char* candidate = nullptr;
  char* p = text;
  for (; *p != '\0'; ++p) {
    if (*p == '\n' || *p == '\r') {
      if (wider(lineStart, p)) {
        if (candidate != nullptr)
          *candidate = '\n';
        else
          ok = false;
      }
      candidate = nullptr;
      lineStart = p + 1;
    } else if (*p == ' ') {
      // Width is tested when a word ends, so the break goes to the blank before that word, and the
      // present blank becomes the next candidate.
      if (wider(lineStart, p)) {
        if (candidate != nullptr) {
          *candidate = '\n';
          lineStart = candidate + 1;
        } else {
          ok = false;
        }
      }
      candidate = p;
    }
  }
  // The last word has no blank or line end after it, so it is tested here.
  if (wider(lineStart, p)) {
    if (candidate == nullptr) return false;
    *candidate = '\n';
  }
  return ok;
}

CRect LimitLineLength::GetBoundsRect(const char* text, const CFont* font) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont* previous = font != nullptr ? dc.SelectObject(const_cast<CFont*>(font)) : nullptr;
  LONG width = 0;
  const std::string all = text ? text : "";
  std::size_t start = 0;
  while (start <= all.size()) {
    const std::size_t end = all.find('\n', start);
    const std::string line = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty()) width = std::max(width, dc.GetTextExtent(CString(line.c_str())).cx);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  CRect rect(0, 0, width, 0);
  // Word wrapping needs a width to wrap at, hence the pass over the single lines first: with the
  // widest line as the width, this call finds the height without wrapping further. Starting from
  // width 0 would break at each word.
  if (!all.empty()) dc.DrawText(CString(all.c_str()), &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  if (previous != nullptr) dc.SelectObject(previous);
  return rect;
}
