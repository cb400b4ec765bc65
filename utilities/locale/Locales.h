#pragma once
// How numbers are written and read: the process's stream locale without
// thousands grouping, two fixed stream locales (decimal point and decimal
// comma), and the run-time library's decimal separator of this thread.
#include <locale>
#include <string>

class CString;

namespace Locales {

// Any value other than DecComma is taken as the point.
enum DecSeparator { DecPoint = 0, DecComma = 1 };

namespace Detail {

// Numeric punctuation of the classic locale with its own decimal point: no
// digit grouping, "true" and "false".
class CustomDecSep : public std::numpunct<char> {
public:
  explicit CustomDecSep(char decimalPoint, std::size_t refs = 0)
      : std::numpunct<char>(refs), m_decimalPoint(decimalPoint) {}

protected:
  char do_decimal_point() const override { return m_decimalPoint; }

private:
  char m_decimalPoint;
};

}  // namespace Detail

// Once at start-up, before other threads format numbers: the run-time
// library takes the user's locale, and the global stream locale becomes the
// user's locale with the user's decimal separator and no grouping. A user
// locale that the system does not have leaves the classic one.
void InitLibraries();

// The comma locale for DecComma, else the point locale. Both are the classic
// locale with a fixed decimal separator, built once and shared by all
// threads; they need no locale installed on the machine.
std::locale GetLocale(DecSeparator separator);
// The same for a separator kept as a number (1 the comma, else the point).
inline std::locale GetLocale(int separator) {
  return GetLocale(separator == DecComma ? DecComma : DecPoint);
}

// The separator that the run-time library's formatting ("%g") uses now on
// the calling thread.
DecSeparator GetDecimalSeparator();

// Rewrites "." to "," (DecComma) or "," to "." (any other value) outside
// square brackets; a "[" runs to the next "]", brackets do not nest.
void ReplaceDecimalSeparatorInFormula(CString& formula, DecSeparator separator);
void ReplaceDecimalSeparatorInFormula(std::string& formula, DecSeparator separator);

// For the length of a scope, the run-time library's numeric conventions on
// the calling thread use the given separator; other threads are not
// affected. Guards nest, each restoring what it found. Where the system has
// no locale with a decimal comma, the conventions stay as they were while
// the guard still counts the comma as set.
class SetDecimalSeparatorClass {
public:
  explicit SetDecimalSeparatorClass(DecSeparator separator = DecPoint);
  ~SetDecimalSeparatorClass();
  SetDecimalSeparatorClass(const SetDecimalSeparatorClass&) = delete;
  SetDecimalSeparatorClass& operator=(const SetDecimalSeparatorClass&) = delete;

private:
  int m_previous;
};

// Whether this system has a locale with a decimal comma that the run-time
// library can switch to.
bool HasCommaRuntimeLocale();

}  // namespace Locales
