#pragma once
// 8-bit text of the class library, UTF-8 in this system. Positions and
// lengths count bytes. Out-of-range positions are clamped as the class
// library does, never undefined.
#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/classlib/WinTypes.h"

class CString {
public:
  CString() = default;
  CString(const char* text);                       // null gives the empty text
  CString(const char* text, int length);           // at most length bytes
  explicit CString(char ch, int repeat = 1);
  CString(const std::string& text) : m_text(text) {}
  CString(std::string&& text) : m_text(std::move(text)) {}
  CString(std::string_view text) : m_text(text) {}
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const char* text);
  CString& operator=(char ch);
  CString& operator=(const std::string& text);

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  char GetAt(int index) const;
  void SetAt(int index, char ch);
  char operator[](int index) const { return GetAt(index); }

  operator const char*() const { return m_text.c_str(); }
  const char* GetString() const { return m_text.c_str(); }
  const std::string& str() const { return m_text; }
  std::string& str() { return m_text; }

  CString& operator+=(const CString& text);
  CString& operator+=(const char* text);
  CString& operator+=(char ch);
  void Append(const char* text);
  void Append(const char* text, int length);
  void Append(const CString& text) { m_text += text.m_text; }
  void AppendChar(char ch) { m_text += ch; }

  // Comparisons: Compare is byte-wise, NoCase folds ASCII letters, Collate
  // uses the C library's collation of the current locale.
  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;
  int Collate(const char* text) const;
  int CollateNoCase(const char* text) const;

  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const char* charSet) const;
  CString SpanExcluding(const char* charSet) const;
  CString Tokenize(const char* tokens, int& start) const;

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& Trim();
  CString& Trim(char target);
  CString& Trim(const char* targets);
  CString& TrimLeft();
  CString& TrimLeft(char target);
  CString& TrimLeft(const char* targets);
  CString& TrimRight();
  CString& TrimRight(char target);
  CString& TrimRight(const char* targets);

  int Replace(char oldCh, char newCh);
  int Replace(const char* oldText, const char* newText);
  int Remove(char ch);
  int Insert(int index, char ch);
  int Insert(int index, const char* text);
  int Delete(int index, int count = 1);
  void Truncate(int length);

  int Find(char ch, int start = 0) const;
  int Find(const char* text, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* charSet) const;

  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args);
  void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void AppendFormatV(const char* format, va_list args);

  // Direct buffer access: the buffer holds at least minLength bytes plus a
  // terminator; ReleaseBuffer(-1) takes the length up to the first zero.
  char* GetBuffer(int minLength);
  char* GetBuffer() { return m_text.data(); }
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);
  void Preallocate(int length) { m_text.reserve(length > 0 ? length : 0); }

  // Text of a string resource of the program (see platform/win/Resources.h);
  // false leaves the text unchanged when no resource has the identifier.
  bool LoadString(UINT id);

private:
  std::string m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char* b);
bool operator==(const char* a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const char* b);
bool operator!=(const char* a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, const char* b);
bool operator<(const char* a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, const char* b);
bool operator>(const char* a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator>=(const CString& a, const CString& b);

namespace std {
template <> struct hash<CString> {
  size_t operator()(const CString& s) const noexcept { return hash<string>()(s.str()); }
};
}  // namespace std
