#pragma once
// Texts of series tables: row labels expanded from their templates without
// printf, and values printed with a float format checked before use.
#include "platform/classlib/CString.h"

class ColumnTerm;
class NCVariables;

namespace SeriesText {

// The template with its first "%s" replaced by value and each "%%" turned
// into "%". Any other percent sequence stays as written; the inserted value
// is never read as a format, so names holding "%" come out as they are.
CString ExpandLabel(const char* labelTemplate, const char* value);

// Whether format is literal text, "%%" and exactly one floating conversion
// (f, F, e, E, g, G, a or A) with optional flags, width and precision.
bool IsFloatFormat(const char* format);

// format when IsFloatFormat accepts it, else "%g".
const char* UsableFloatFormat(const char* format);

// value printed with UsableFloatFormat(format), with "." as decimal point
// whatever the process locale; the text is whole, however long.
CString FormatFloat(const char* format, double value);

// The term's name from the variables' current identifiers (never a name
// cached in the term from before a rename).
CString CurrentTermName(const ColumnTerm& term, const NCVariables* variables, int alias);

}  // namespace SeriesText
