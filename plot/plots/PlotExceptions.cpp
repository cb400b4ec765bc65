/*
 * Defines the plot layer's exception classes by one macro, which writes the same five members for
 * each of them. OutOfRange also has a constructor that builds its message from a value and its
 * limits before handing it to Exception.
 */
#include "plot/plots/PlotExceptions.h"

#include "utilities/strings/LanguageString.h"

#define OZ_PLOT_EXCEPTION_BODY(Name)                                   \
  Name::Name(const CString& message) : Exception(message) {}           \
  Name::Name(const Name& other) : Exception(other) {}                  \
  Name& Name::operator=(const Name& other) {                           \
    Exception::operator=(other);                                       \
    return *this;                                                      \
  }                                                                    \
  Name::~Name() = default;                                             \
  Name* Name::Clone() const { return new Name(*this); }

OZ_PLOT_EXCEPTION_BODY(RuntimeError)
OZ_PLOT_EXCEPTION_BODY(OutOfRange)
OZ_PLOT_EXCEPTION_BODY(LogicalError)
OZ_PLOT_EXCEPTION_BODY(PlotFailure)

namespace {
constexpr unsigned kValueOutsideRange = 12364;

// Gives "The value 7 is outside its valid range 1 < value < 5" for 7, 1 and 5. A pattern from the
// string table needs three conversions for doubles, in this order.
CString OutsideRangeText(double value, double low, double high) {
  const char* pattern = LanguageString::Get(kValueOutsideRange);
  if (!pattern || !*pattern) pattern = "The value %g is outside its valid range %g < value < %g";
  CString text;
  // The pattern is our own string table's, never outside text.
  text.Format(pattern, value, low, high);
  return text;
}
}  // namespace

OutOfRange::OutOfRange(double value, double low, double high) : Exception(OutsideRangeText(value, low, high)) {}
