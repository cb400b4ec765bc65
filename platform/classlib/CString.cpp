/*
 * Keeps 8-bit text in a std::string and adds the class library's conventions: null pointers are
 * accepted in place of text, positions are int, and a search that finds nothing gives -1. Methods
 * that take a position bring it into range or refuse it before std::string sees it. Editing works
 * in place, while the methods that cut out a part return a new text. All formatting ends in
 * AppendFormatV, and comparisons with a C string go through Compare. Between GetBuffer and
 * ReleaseBuffer the length may count bytes that are not yet text.
 */
#include "platform/classlib/CString.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/win/Resources.h"

namespace {

// Folds A to Z alone, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// unchanged.
inline char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// strcmp and strcoll promise just the sign of their result; this makes it exactly -1, 0 or 1.
inline int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

CString::CString(const char* text) {
  // std::string must not be built from null, hence the test.
  if (text) m_text = text;
}

CString::CString(const char* text, int length) {
  // Stops at a zero byte or after length bytes, whichever comes first, so the source needs no
  // terminator when it holds length bytes.
  if (text && length > 0) m_text.assign(text, strnlen(text, static_cast<size_t>(length)));
}

CString::CString(char ch, int repeat) {
  if (repeat > 0) m_text.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(const char* text) {
  if (!text)
    m_text.clear();
  else
    m_text.assign(text);  // assign copes with text pointing into m_text
  return *this;
}

CString& CString::operator=(char ch) {
  m_text.assign(1, ch);
  return *this;
}

CString& CString::operator=(const std::string& text) {
  m_text = text;
  return *this;
}

char CString::GetAt(int index) const {
  // The index just past the end also gives the zero byte, so a scan may use it as its stop.
  if (index < 0 || index >= GetLength()) return '\0';
  return m_text[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch) {
  if (index >= 0 && index < GetLength()) m_text[static_cast<size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& text) {
  m_text += text.m_text;
  return *this;
}

CString& CString::operator+=(const char* text) {
  if (text) m_text.append(text);
  return *this;
}

CString& CString::operator+=(char ch) {
  m_text += ch;
  return *this;
}

void CString::Append(const char* text) {
  if (text) m_text.append(text);
}

void CString::Append(const char* text, int length) {
  // Copies exactly length bytes, zero bytes included, unlike the constructor with a length; the
  // source must hold that many.
  if (text && length > 0) m_text.append(text, static_cast<size_t>(length));
}

int CString::Compare(const char* text) const {
  return Sign(std::strcmp(m_text.c_str(), text ? text : ""));
}

int CString::CompareNoCase(const char* text) const {
  const char* a = m_text.c_str();
  const char* b = text ? text : "";
  for (;; ++a, ++b) {
    // Compared as unsigned, so bytes from 0x80 sort after ASCII as they do in strcmp. A text that
    // ends first meets its zero byte here and sorts first.
    unsigned char ca = static_cast<unsigned char>(FoldAscii(*a));
    unsigned char cb = static_cast<unsigned char>(FoldAscii(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

int CString::Collate(const char* text) const {
  return Sign(std::strcoll(m_text.c_str(), text ? text : ""));
}

int CString::CollateNoCase(const char* text) const {
  // Lower-cases copies, so neither text changes; MakeLower follows the C locale, not FoldAscii.
  CString a(*this), b(text);
  a.MakeLower();
  b.MakeLower();
  return a.Collate(b);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  const int length = GetLength();
  if (first >= length) return CString();
  // Compared with what is left rather than adding first and count, which could overflow an int. On
  // "abcde", Mid(3, 10) gives "de".
  if (count > length - first) count = length - first;
  return CString(m_text.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
  if (count < 0) count = 0;
  const int length = GetLength();
  if (count >= length) return *this;
  return CString(m_text.substr(static_cast<size_t>(length - count)));
}

CString CString::SpanIncluding(const char* charSet) const {
  // When every byte is in the set, n is npos and substr takes the whole text. A null set matches
  // nothing, so the result is empty.
  size_t n = m_text.find_first_not_of(charSet ? charSet : "");
  return CString(m_text.substr(0, n));
}

CString CString::SpanExcluding(const char* charSet) const {
  // Here a null or empty set stops nowhere, and the whole text comes back.
  size_t n = m_text.find_first_of(charSet ? charSet : "");
  return CString(m_text.substr(0, n));
}

// The caller passes start back unchanged until it becomes -1, which, not an empty result, marks
// the end. On "a,,b" with "," and start 0, the first call gives "a" and sets start to 2, the
// second skips the other comma, gives "b" and sets 4, and the third sets -1. Runs of separators
// therefore yield no empty tokens.
CString CString::Tokenize(const char* tokens, int& start) const {
  if (start < 0 || start >= GetLength()) {
    start = -1;
    return CString();
  }
  const std::string set = tokens ? tokens : "";
  size_t begin = m_text.find_first_not_of(set, static_cast<size_t>(start));
  if (begin == std::string::npos) {
    start = -1;
    return CString();
  }
  size_t end = m_text.find_first_of(set, begin);
  if (end == std::string::npos) end = m_text.size();
  // Steps over the one separator that ended the token; at the end of the text, start becomes the
  // length and the next call reports the end.
  start = static_cast<int>(end < m_text.size() ? end + 1 : end);
  return CString(m_text.substr(begin, end - begin));
}

CString& CString::MakeUpper() {
  // toupper accepts just EOF and unsigned char values, and a plain char may be negative, so the
  // cast is needed.
  for (char& c : m_text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : m_text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_text.begin(), m_text.end());
  return *this;
}

// Cutting the right end first leaves fewer bytes for the left erase to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(const char* targets) { return TrimRight(targets).TrimLeft(targets); }

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_text.size() && IsSpace(m_text[i])) ++i;
  m_text.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(char target) {
  size_t i = 0;
  while (i < m_text.size() && m_text[i] == target) ++i;
  m_text.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(const char* targets) {
  size_t i = m_text.find_first_not_of(targets ? targets : "");
  // npos means that the text holds nothing but targets, so all of it goes. With null targets i is
  // 0 and nothing is cut.
  m_text.erase(0, i == std::string::npos ? m_text.size() : i);
  return *this;
}

CString& CString::TrimRight() {
  size_t n = m_text.size();
  while (n > 0 && IsSpace(m_text[n - 1])) --n;
  m_text.resize(n);
  return *this;
}

CString& CString::TrimRight(char target) {
  size_t n = m_text.size();
  while (n > 0 && m_text[n - 1] == target) --n;
  m_text.resize(n);
  return *this;
}

CString& CString::TrimRight(const char* targets) {
  size_t i = m_text.find_last_not_of(targets ? targets : "");
  // i is the last byte to keep, hence the length i + 1; with none to keep, the text becomes empty.
  m_text.resize(i == std::string::npos ? 0 : i + 1);
  return *this;
}

int CString::Replace(char oldCh, char newCh) {
  int count = 0;
  for (char& c : m_text)
    if (c == oldCh) {
      c = newCh;
      ++count;
    }
  return count;
}

int CString::Replace(const char* oldText, const char* newText) {
  // An empty search text would match without moving pos on, and the loop would not end.
  if (!oldText || !*oldText) return 0;
  const std::string from(oldText), to(newText ? newText : "");
  std::string out;
  int count = 0;
  size_t pos = 0;
  for (;;) {
    size_t hit = m_text.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(m_text, pos, hit - pos);
    out += to;
    // The search goes on in the old text behind the match, so inserted text is not searched again:
    // "a" to "aa" turns "aba" into "aabaa" and returns 2.
    pos = hit + from.size();
    ++count;
  }
  if (count) {
    // Adds the rest after the last match. Without a match the text is left untouched.
    out.append(m_text, pos, std::string::npos);
    m_text.swap(out);
  }
  return count;
}

int CString::Remove(char ch) {
  const size_t before = m_text.size();
  // std::remove moves the kept bytes to the front and returns their new end; erase then cuts off
  // the leftover tail.
  m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
  return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, char ch) {
  if (index < 0) index = 0;
  // A position past the end appends.
  if (index > GetLength()) index = GetLength();
  m_text.insert(static_cast<size_t>(index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const char* text) {
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  if (text) m_text.insert(static_cast<size_t>(index), std::string(text));
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  // A negative index became 0 without shortening count, so Delete(-2, 3) removes the first three
  // bytes. A count past the end is cut short by erase.
  if (count > 0 && index < GetLength())
    m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

void CString::Truncate(int length) {
  if (length >= 0 && length < GetLength()) m_text.resize(static_cast<size_t>(length));
}

int CString::Find(char ch, int start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  size_t pos = m_text.find(ch, static_cast<size_t>(start));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* text, int start) const {
  if (!text) return -1;
  if (start < 0) start = 0;
  // Unlike the search for a character, start may equal the length, where an empty text is still
  // found.
  if (start > GetLength()) return -1;
  size_t pos = m_text.find(text, static_cast<size_t>(start));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
  size_t pos = m_text.rfind(ch);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* charSet) const {
  if (!charSet || !*charSet) return -1;
  size_t pos = m_text.find_first_of(charSet);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
  m_text.clear();
  AppendFormatV(format, args);
}

void CString::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}

void CString::AppendFormatV(const char* format, va_list args) {
  if (!format) return;
  va_list probe;
  // vsnprintf uses up its va_list, so the measuring pass runs on a copy and args stays fresh for
  // the writing pass.
  va_copy(probe, args);
  const int needed = std::vsnprintf(nullptr, 0, format, probe);
  va_end(probe);
  // Negative is a formatting error and 0 an empty result; both leave the text as it was.
  if (needed <= 0) return;
  // One byte more for the terminator, which the append below leaves out.
  std::vector<char> buffer(static_cast<size_t>(needed) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  m_text.append(buffer.data(), static_cast<size_t>(needed));
}

char* CString::GetBuffer(int minLength) {
  // Grows with zero bytes but does not shrink: "abc" with 10 has length 10 until ReleaseBuffer()
  // finds the first zero and restores 3.
  if (minLength > GetLength()) m_text.resize(static_cast<size_t>(minLength));
  return m_text.data();
}

char* CString::GetBufferSetLength(int length) {
  m_text.resize(static_cast<size_t>(length > 0 ? length : 0));
  return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0)
    m_text.resize(std::strlen(m_text.c_str()));
  else if (newLength <= GetLength())
    m_text.resize(static_cast<size_t>(newLength));
}

bool CString::LoadString(UINT id) {
  const char* text = OvFindStringResource(id);
  if (!text) return false;
  m_text = text;
  return true;
}

CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
CString operator+(const CString& a, const char* b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const char* a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, char b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(char a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

// Two CStrings compare over their full lengths, embedded zero bytes included; against a C string,
// Compare stops at the first zero.
bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, const char* b) { return !(a == b); }
bool operator!=(const char* a, const CString& b) { return !(a == b); }
bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }
bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
// Compare needs the CString on its left, so the question is turned round: a < b is asked as b > a.
bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return b < a; }
bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const CString& a, const CString& b) { return !(b < a); }
bool operator>=(const CString& a, const CString& b) { return !(a < b); }
