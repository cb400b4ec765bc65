#pragma once
// Free helpers over zero-terminated 8-bit texts and CString: number parsing
// with either decimal separator, number and message formatting, character
// arrays handed between libraries, comparison, wild-card matching and lists.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/classlib/CString.h"

namespace OvString {

enum EParseResult {
  ParseOk = 0,
  ParseUnderflow = 1,  // magnitude too small for a double
  ParseOverflow = 2,   // magnitude too large for a double
  ParseInvalid = 3     // empty or blank text, or not exactly one number
};

// The value the floating-point parsers give on failure and that ToString
// shows as the missing text.
constexpr double kMissingValue = -99.0;

// ---- Parsing -------------------------------------------------------------

// strtod that takes "." and "," as decimal separator (only the first one
// found counts) and reads only a plain decimal number: no "inf", "nan" or
// hexadecimal forms, and "D" never starts an exponent. Only the first 63
// characters take part. end, when given, receives where parsing stopped.
double ovstrtod(const char* text, char** end);

double ToDouble(const char* text, EParseResult& result);  // -99 on failure
bool ToDouble(const char* text, double& value);           // value -99 on failure
// Narrowed to float: a value beyond float's range but within double's gives
// an infinite float and still succeeds.
bool ToFloat(const char* text, float& value);
// Decimal 32-bit integer; value is written only on success.
bool ToInt(const char* text, int& value);
// Decimal 64-bit integer; value receives what was read also on failure,
// except for a blank text.
bool ToInt64(const char* text, std::int64_t& value);
// Throws UnderflowError, OverflowError or InvalidArgument.
double ToDouble(const char* text);

// ---- Formatting ----------------------------------------------------------

CString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The language string id as the format.
CString Format(unsigned long id, ...);

// A value equal to -99 gives missing (empty for null); any other is printed
// with format, or with "%g", "%d", "%lld" or "%u" when format is null. An
// "I64" length in format is read as the 64-bit length of this platform.
CString ToString(double value, const char* format = nullptr, const char* missing = nullptr);
CString ToString(int value, const char* format = nullptr, const char* missing = nullptr);
CString ToString(std::int64_t value, const char* format = nullptr, const char* missing = nullptr);
// Never the missing text: the unsigned value is never -99.
CString ToString(unsigned int value, const char* format = nullptr, const char* missing = nullptr);

// English ordinal: 1st, 2nd, 3rd, 4th, 11th, 21st.
CString FormatIndex(unsigned long n);

// The first max names as "a", "a and b" or "a, b and c".
CString JoinWithAnd(const std::vector<CString>& names, std::size_t max = static_cast<std::size_t>(-1));

// value in radix (2 to 36, else 10), "-" then the magnitude for negative
// values, digits upper case. buffer holds at least 34 characters.
char* ovitoa(int value, char* buffer, int radix);

// Bounded printf, always terminated when size > 0. Returns the characters
// written, or -1 when size is 0 or the text was cut at size - 1.
int ovsnprintf(char* buffer, unsigned int size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Formatting with numbered arguments, so that a translated text may take its
// arguments in another order. A conversion is written
//   "%" flags width precision length conversion number "%"
// (flags "-+0 #", length "l", "h" or "I64"), e.g. "%s2% has %d1% rows";
// "%%" is a literal "%". Arguments are taken in the order of the numbers.
// The output is cut to fit size - 1 characters and always terminated; the
// result is the number of characters written. A malformed format gives the
// empty text and 0.
int lsprintf(char* buffer, std::size_t size, const char* format, ...);
int vlsprintf(char* buffer, std::size_t size, const char* format, va_list arguments);
// The same, returning the whole text; ok (when given) tells a malformed
// format from an empty result.
CString lsformat(const char* format, ...);
CString vlsformat(const char* format, va_list arguments, bool* ok = nullptr);

// ---- Character arrays ----------------------------------------------------
// Arrays handed out here are allocated with new[]; the receiver delete[]s.

char* ovstrdup(const char* text);  // null for null
// Replaces target by a copy of text (text may point into target); a null
// text leaves target as it is. Returns the new target.
char* SetStr(char*& target, const char* text);
// Replaces target by target followed by text; a null target counts as empty,
// a null text leaves target as it is.
char* ConcatStr(char*& target, const char* text);
// Removes leading and trailing white space in place; returns text.
char* TrimWhiteSpace(char* text);

const CString& Empty();

// ---- Comparison, matching and lists --------------------------------------

// First place of part in text ignoring case, or null. A null text, null
// part or empty part gives text itself.
const char* ovstristr(const char* text, const char* part);
// Orderings (-1, 0, 1) that compare runs of digits as numbers: a9 < a10.
int ovstrnumbericmp(const char* a, const char* b);
int ovstrnumbercmp(const char* a, const char* b);
// "*" any run, "?" any one character, "\*" and "\?" the character itself.
bool WildCardCompare(const char* pattern, const char* text, bool caseSensitive = false);
// Reads bounds such as ">=1;<10" or "=5". True when the expression was
// valid and set at least one bound.
bool EvaluateLimitExpression(const char* expression, float& lower, float& upper,
                             bool& lowerInclusive, bool& upperInclusive);
// The part before the first separator; text keeps what follows it. Without
// a separator the whole text, and text becomes empty.
CString SplitString(CString& text, char separator);
CString SplitString(CString& text, const char* separators);
// Fills count buffers (char*, each with room for length characters and a
// terminator) with the items of list; returns the number of non-empty ones.
int SeparateList(const char* list, char separator, int length, int count, ...);
CString Replace(CString text, const char* from, const char* to);
// "a, b and c"; maximum -1 shows all; moreFormat takes the count left out.
CString FormatStringVector(const std::vector<CString>& items, const char* separator = nullptr,
                           const char* lastSeparator = nullptr, int maximum = -1,
                           const char* moreFormat = nullptr);
// Pieces of text between separators; no piece after a separator that ends
// the text; when lastSeparator differs from separator (ignoring case), the
// final piece is split once more at the last occurrence of lastSeparator.
std::vector<CString> FormatStringToVector(const CString& text, const char* separator = nullptr,
                                          const char* lastSeparator = nullptr);
// For each item found in order, its position there plus 1.
std::vector<int> GetIndexVectorToSort(const std::vector<CString>* items,
                                      const std::vector<CString>* order);
// Rebuilds every row from the 1-based column numbers given; a number
// outside a row gives an empty cell.
void RearrangeColumns(std::vector<std::vector<CString>>& rows, const std::vector<int>* columns);

}  // namespace OvString
