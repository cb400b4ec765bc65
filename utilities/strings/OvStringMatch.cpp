// Comparison, wild-card matching, limit expressions and list helpers of the
// OvString family.
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cstdarg>
#include <cstring>
#include <string>
#include <unordered_map>

#include "utilities/strings/CharClass.h"
#include "utilities/strings/OvString.h"

namespace {

// std::tolower and std::toupper are undefined for negative values other than EOF, so a plain char
// has to pass through here first.
inline unsigned char U(char c) { return static_cast<unsigned char>(c); }
using charclass::IsDigit;
using charclass::IsSpace;
inline int Lower(char c) { return std::tolower(U(c)); }
inline int Upper(char c) { return std::toupper(U(c)); }

// Runs of digits compare by value and other characters by byte, so "a9" sorts before "a10". Null
// counts as empty, and empty sorts before any other text. Digits are never converted to a number,
// so a long run cannot overflow.
int NumberCompare(const char* a, const char* b, bool ignoreCase) {
  if (!a) a = "";
  if (!b) b = "";
  if (!*a) return *b ? -1 : 0;
  if (!*b) return 1;
  while (*a && *b) {
    if (!(IsDigit(*a) && IsDigit(*b))) {
      const int ca = ignoreCase ? Lower(*a) : U(*a);
      const int cb = ignoreCase ? Lower(*b) : U(*b);
      if (ca != cb) return ca < cb ? -1 : 1;
      ++a;
      ++b;
      continue;
    }
    // Leading zeros don't change the value but decide between equal numbers: for "007" and "7" the
    // counts are 2 and 0, the sevens match, and "007" sorts later.
    int zerosA = 0, zerosB = 0;
    while (*a == '0') ++a, ++zerosA;
    while (*b == '0') ++b, ++zerosB;
    while (IsDigit(*a) && IsDigit(*b) && *a == *b) ++a, ++b;
    const bool moreA = IsDigit(*a), moreB = IsDigit(*b);
    if (moreA && !moreB) return 1;
    if (!moreA && moreB) return -1;
    if (!moreA && !moreB) {
      if (zerosA != zerosB) return zerosA > zerosB ? 1 : -1;
      continue;
    }
    // The runs differ at this digit, so the one with more digits left is the larger number. Only
    // at equal length does the differing digit decide.
    std::size_t leftA = 0, leftB = 0;
    while (IsDigit(a[leftA])) ++leftA;
    while (IsDigit(b[leftB])) ++leftB;
    if (leftA != leftB) return leftA > leftB ? 1 : -1;
    return U(*a) > U(*b) ? 1 : -1;
  }
  if (!*a) return *b ? -1 : 0;
  return 1;
}

// One token of a wild-card pattern.
struct PatternToken {
  enum Kind { Star, AnyOne, Literal } kind;
  char ch;
  int length;  // characters of the pattern it takes
};

// A backslash escapes only ? and *; before anything else it is an ordinary character. The length,
// 2 for an escape and 1 otherwise, tells the matcher how far to move.
PatternToken ReadToken(const char* p) {
  if (*p == '*') return {PatternToken::Star, '*', 1};
  if (*p == '?') return {PatternToken::AnyOne, '?', 1};
  if (*p == '\\' && (p[1] == '?' || p[1] == '*')) return {PatternToken::Literal, p[1], 2};
  return {PatternToken::Literal, *p, 1};
}

// Limit expressions ----------------------------------------------------------

struct LimitBounds {
  // These refer to the caller's own variables, so an accepted limit is written at once and stays
  // even if a later segment proves invalid.
  float& lower;
  float& upper;
  bool& lowerInclusive;
  bool& upperInclusive;
  bool anySet = false;

  // Limits only tighten: after 5, a lower limit of 3 changes nothing. This relies on the widest
  // start values, which EvaluateLimitExpression sets.
  void SetLower(float value, bool inclusive) {
    if (value > lower) {
      lower = value;
      lowerInclusive = inclusive;
      anySet = true;
    }
  }
  void SetUpper(float value, bool inclusive) {
    if (value < upper) {
      upper = value;
      upperInclusive = inclusive;
      anySet = true;
    }
  }
};

bool IsBlankRange(const std::string& text) {
  for (char c : text)
    if (!IsSpace(c)) return false;
  return true;
}

enum class SegmentResult { Ignored, Applied, Invalid };

// Parses one group such as "<=5", "5>" or "=5": the two signs may come in either order with only
// blanks between, and the number stands on exactly one side. Text with neither sign is Ignored,
// which lets empty groups pass.
SegmentResult EvaluateSegment(const std::string& segment, LimitBounds& bounds) {
  std::size_t relation = std::string::npos, equals = std::string::npos;
  for (std::size_t i = 0; i < segment.size(); ++i) {
    const char c = segment[i];
    if (c == '<' || c == '>') {
      if (relation != std::string::npos) return SegmentResult::Invalid;
      relation = i;
    } else if (c == '=') {
      if (equals != std::string::npos) return SegmentResult::Invalid;
      equals = i;
    }
  }
  if (relation == std::string::npos && equals == std::string::npos) return SegmentResult::Ignored;

  // npos is the largest size_t, so min picks the sign that is present when there is only one. For
  // "<= 5" first is 0 and last is 1.
  std::size_t first = std::min(relation, equals), last = first;
  if (relation != std::string::npos && equals != std::string::npos) {
    last = std::max(relation, equals);
    if (!IsBlankRange(segment.substr(first + 1, last - first - 1))) return SegmentResult::Invalid;
  }
  const std::string before = segment.substr(0, first);
  const std::string after = segment.substr(last + 1);
  const bool hasBefore = !IsBlankRange(before), hasAfter = !IsBlankRange(after);
  if (hasBefore && hasAfter) return SegmentResult::Invalid;
  if (!hasBefore && !hasAfter) return SegmentResult::Invalid;  // a group needs its number
  float value = 0.0f;
  if (!OvString::ToFloat((hasAfter ? after : before).c_str(), value)) return SegmentResult::Invalid;

  const bool inclusive = equals != std::string::npos;
  if (relation == std::string::npos) {
    bounds.SetLower(value, true);
    bounds.SetUpper(value, true);
    return SegmentResult::Applied;
  }
  // "<" bounds from above when the number follows and from below when it
  // comes first; ">" the other way round.
  const bool less = segment[relation] == '<';
  if (less == hasAfter)
    bounds.SetUpper(value, inclusive);
  else
    bounds.SetLower(value, inclusive);
  return SegmentResult::Applied;
}

bool SameIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (Lower(*a) != Lower(*b)) return false;
  return *a == *b;
}

}  // namespace

namespace OvString {

const char* ovstristr(const char* text, const char* part) {
  if (!text || !part || !*part) return text;
  for (const char* start = text; *start; ++start) {
    const char* t = start;
    const char* p = part;
    while (*t && *p && Lower(*t) == Lower(*p)) ++t, ++p;
    if (!*p) return start;
  }
  return nullptr;
}

int ovstrnumbericmp(const char* a, const char* b) { return NumberCompare(a, b, true); }
int ovstrnumbercmp(const char* a, const char* b) { return NumberCompare(a, b, false); }

bool WildCardCompare(const char* pattern, const char* text, bool caseSensitive) {
  if (!pattern) pattern = "";
  if (!text) text = "";
  auto same = [caseSensitive](char a, char b) {
    return caseSensitive ? a == b : Upper(a) == Upper(b);
  };
  // Backtracking to the latest "*" only: the same matches as trying every
  // split, in time bounded by pattern length times text length.
  const char* resumePattern = nullptr;
  const char* resumeText = nullptr;
  const char* p = pattern;
  const char* t = text;
  while (*t) {
    if (*p) {
      const PatternToken token = ReadToken(p);
      if (token.kind == PatternToken::Star) {
        p += token.length;
        resumePattern = p;
        resumeText = t;
        continue;
      }
      if (token.kind == PatternToken::AnyOne || same(token.ch, *t)) {
        p += token.length;
        ++t;
        continue;
      }
    }
    // On a mismatch the latest star takes one more character and matching restarts behind it. With
    // "a*bc" and "abbc", c fails against the second b, resumeText moves from 1 to 2, and "bc"
    // matches the rest. Without a star there is nothing to widen.
    if (!resumePattern) return false;
    p = resumePattern;
    t = ++resumeText;
  }
  while (*p == '*') ++p;
  return *p == '\0';
}

bool EvaluateLimitExpression(const char* expression, float& lower, float& upper,
                             bool& lowerInclusive, bool& upperInclusive) {
  lower = -FLT_MAX;
  upper = FLT_MAX;
  lowerInclusive = false;
  upperInclusive = false;
  if (!expression) return false;
  LimitBounds bounds{lower, upper, lowerInclusive, upperInclusive};
  std::string segment;
  for (const char* p = expression;; ++p) {
    // The terminator closes the last segment just as a separator does. For ">5:<=10" the two
    // segments give a lower limit of 5, exclusive, and an upper limit of 10, inclusive.
    if (*p == ':' || *p == ';' || *p == '\0') {
      if (EvaluateSegment(segment, bounds) == SegmentResult::Invalid) return false;
      segment.clear();
      if (!*p) break;
    } else {
      segment += *p;
    }
  }
  return bounds.anySet;
}

// Returns the part before the first separator and leaves what follows it: "a;b" returns "a" and
// keeps "b". Without a separator the whole text is returned; Empty() is then needed because a
// moved-from string has unspecified content.
CString SplitString(CString& text, char separator) {
  std::string& s = text.str();
  const std::size_t at = s.find(separator);
  if (at == std::string::npos) {
    CString head(std::move(s));
    text.Empty();
    return head;
  }
  CString head(s.substr(0, at));
  s.erase(0, at + 1);
  return head;
}

CString SplitString(CString& text, const char* separators) {
  std::string& s = text.str();
  const std::size_t at =
      (separators && *separators) ? s.find_first_of(separators) : std::string::npos;
  if (at == std::string::npos) {
    CString head(std::move(s));
    text.Empty();
    return head;
  }
  CString head(s.substr(0, at));
  s.erase(0, at + 1);
  return head;
}

// Each variadic argument must be a char* with room for length characters plus the terminator, or
// null to skip a field. A longer field goes on in the next buffer: "abcdef,g" with length 3 fills
// "abc", "def" and "g". The result counts the fields that are not empty.
int SeparateList(const char* list, char separator, int length, int count, ...) {
  if (!list) list = "";
  if (length < 0) length = 0;
  int filled = 0;
  va_list args;
  va_start(args, count);
  for (int k = 0; k < count; ++k) {
    char* buffer = va_arg(args, char*);
    int n = 0;
    while (*list && *list != separator && n < length) {
      if (buffer) buffer[n] = *list;
      ++n;
      ++list;
    }
    while (*list && *list == separator) ++list;
    if (buffer) buffer[n] = '\0';
    if (n) ++filled;
  }
  va_end(args);
  return filled;
}

CString Replace(CString text, const char* from, const char* to) {
  // An empty search text would be found at the same place for ever, so it is turned away first.
  if (!from || !*from) return text;
  if (!to) to = "";
  const std::string& s = text.str();
  const std::size_t fromLength = std::strlen(from);
  std::string out;
  std::size_t pos = 0;
  // The search goes on behind each match in the source, so inserted text is not searched again:
  // "aaa" with "aa" replaced by "b" gives "ba".
  for (std::size_t at; (at = s.find(from, pos)) != std::string::npos; pos = at + fromLength) {
    out.append(s, pos, at - pos);
    out += to;
  }
  out.append(s, pos, std::string::npos);
  return CString(std::move(out));
}

CString FormatStringVector(const std::vector<CString>& items, const char* separator,
                           const char* lastSeparator, int maximum, const char* moreFormat) {
  const int n = static_cast<int>(items.size());
  if (n == 0) return CString();
  if (!separator) separator = ", ";
  if (!lastSeparator) lastSeparator = " and ";
  // With the default separators, a, b, c, d give "a, b, c and d" for a maximum of -1 and "a, b,
  // ..." for 2. Other values below 1 count as 1.
  const int shown = maximum == -1 ? n : (maximum < 1 ? 1 : maximum);
  CString out;
  for (int i = 1; i <= std::min(shown - 1, n - 2); ++i) {
    out += items[i - 1];
    out += separator;
  }
  if (n > 1 && shown >= n) {
    out += items[n - 2];
    out += lastSeparator;
  }
  out += items[std::min(shown, n) - 1];
  if (shown < n) {
    if (moreFormat) {
      out.AppendFormat(moreFormat, n - shown);
    } else {
      out += separator;
      out += "...";
    }
  }
  return out;
}

std::vector<CString> FormatStringToVector(const CString& text, const char* separator,
                                          const char* lastSeparator) {
  if (!separator) separator = ", ";
  if (!lastSeparator) lastSeparator = " and ";
  std::vector<CString> pieces;
  const std::string& s = text.str();
  if (s.empty()) return pieces;
  const std::size_t sepLength = std::strlen(separator);
  std::size_t pos = 0;
  if (sepLength) {
    for (std::size_t at; (at = s.find(separator, pos)) != std::string::npos; pos = at + sepLength)
      pieces.emplace_back(s.substr(pos, at - pos));
  }
  if (pos < s.size() || pieces.empty()) pieces.emplace_back(s.substr(pos));
  else return pieces;  // the text ended with a separator

  if (*lastSeparator && !SameIgnoringCase(separator, lastSeparator)) {
    // A copy, because the last piece is overwritten below while its text is still needed. For "a,
    // b and c" it holds "b and c", which becomes "b" and "c".
    const std::string final = pieces.back().str();
    const std::size_t at = final.rfind(lastSeparator);
    if (at != std::string::npos) {
      pieces.back() = CString(final.substr(0, at));
      pieces.emplace_back(final.substr(at + std::strlen(lastSeparator)));
    }
  }
  return pieces;
}

// Gives the position in order, from 1, of each item found there, in the form RearrangeColumns
// takes. A text repeated in order counts at its last place. Items b, x, a with order a, b give 2,
// 1.
std::vector<int> GetIndexVectorToSort(const std::vector<CString>* items,
                                      const std::vector<CString>* order) {
  std::vector<int> positions;
  if (!items || !order) return positions;
  std::unordered_map<std::string, int> where;
  for (std::size_t i = 0; i < order->size(); ++i) where[(*order)[i].str()] = static_cast<int>(i);
  for (const CString& item : *items) {
    auto found = where.find(item.str());
    if (found != where.end()) positions.push_back(found->second + 1);
  }
  return positions;
}

// Each row is rebuilt with one cell per entry of columns, and an entry outside the row gives an
// empty cell: the row a, b with columns 2, 0, 1 becomes b, empty, a.
void RearrangeColumns(std::vector<std::vector<CString>>& rows, const std::vector<int>* columns) {
  if (!columns) return;
  for (std::vector<CString>& row : rows) {
    std::vector<CString> rebuilt;
    rebuilt.reserve(columns->size());
    for (int column : *columns) {
      if (column >= 1 && static_cast<std::size_t>(column) <= row.size())
        rebuilt.push_back(row[static_cast<std::size_t>(column) - 1]);
      else
        rebuilt.emplace_back();
    }
    row.swap(rebuilt);
  }
}

}  // namespace OvString
