#pragma once
// How formula errors and notes reach the user, and the shared message
// buffer where a failing built-in leaves its text for the parser.
#include <set>
#include <string>

// Shows text as an error (caption "Generate Variables") unless quiet, an
// error was already shown for this formula, or the text is blank.
void ReportFormulaError(const char* text);
// The scanner's report of a character no token starts with.
void ReportUnrecognizedToken(int position);
// An information message; not affected by the quiet flag.
void InformGenerateVariables(const std::string& text);

// The message buffer (texts are cut at 511 characters).
void SetFormulaMessage(const std::string& text);
void ClearFormulaMessage();
const std::string& GetFormulaMessage();

// "5" for one element, "[1, 2, 7]" for several.
std::string FormatIndexList(const std::set<int>& indices);
// A number as printf's "%g" writes it, always with a point.
std::string FormatGenVarNumber(double value);
