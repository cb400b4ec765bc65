/*
 * Turns texts into null-terminated pointer arrays and back. A split list shares one block between
 * its lines, while a built list owns each text separately, so each kind needs its own free
 * function.
 */
#include "plot/chart/TextLists.h"

#include <cstdlib>
#include <cstring>

#include "plot/window/FooterFormatter.h"

namespace {
// One place more than the 100 lines allowed; calloc clears them all, so the last one is always
// left as the terminator.
constexpr int kSplitPlaces = 101;
const char kPlaceholder[] = "\x01";
}  // namespace

char** SplitLines(const char* text) {
  char** lines = static_cast<char**>(std::calloc(kSplitPlaces, sizeof(char*)));
  if (!lines || !text || !*text) return lines;
  char* copy = strdup(text);
  if (!copy) return lines;
  int count = 0;
  char* start = copy;
  for (char* p = copy;; ++p) {
    const bool end = *p == '\0';
    if (end || *p == '\r' || *p == '\n') {
      // Must be read before the CR is overwritten below. For "a\r\nb" it makes the loop skip the
      // LF, giving "a" and "b" instead of an empty line between them.
      const bool crlf = *p == '\r' && p[1] == '\n';
      *p = '\0';
      if (count < kSplitPlaces - 1) lines[count++] = start;
      if (end) break;
      if (crlf) ++p;
      start = p + 1;
    }
  }
  // The first place always points at the start of the copy, so FreeLines
  // finds it.
  return lines;
}

void FreeLines(char** lines) {
  if (!lines) return;
  // The lines share one block, so freeing the first frees them all; for an empty list this is a
  // null pointer, which free accepts.
  std::free(lines[0]);
  std::free(lines);
}

CString JoinLines(const char* const* lines) {
  CString out;
  if (!lines) return out;
  for (int i = 0; lines[i]; ++i) {
    if (i > 0) out += "\r\n";
    out += lines[i];
  }
  return out;
}

CString RepeatText(const CString& text, int count) {
  CString out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

char** MakeTextList(const std::vector<CString>& texts) {
  // Two extra places: one for the placeholder and one for the terminator. Two texts need four.
  char** list = static_cast<char**>(std::calloc(texts.size() + 2, sizeof(char*)));
  if (!list) return nullptr;
  list[0] = strdup(kPlaceholder);
  for (size_t i = 0; i < texts.size(); ++i) list[i + 1] = strdup(static_cast<const char*>(texts[i]));
  return list;
}

void FreeTextList(char** list) {
  if (!list) return;
  for (int i = 0; list[i]; ++i) std::free(list[i]);
  std::free(list);
}

void AddListToFooter(const char* const* list, FooterFormatter& footer) {
  if (!list || !list[0]) return;
  // Starts at 1 to pass over the placeholder.
  for (int i = 1; list[i]; ++i) footer.m_columns.emplace_back(list[i]);
}
