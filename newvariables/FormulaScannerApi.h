#pragma once
// The formula scanner as the parser sees it: one scanner per formula.
#include <string>

union YYSTYPE;

void* CreateFormulaScanner(const std::string& text);
void DestroyFormulaScanner(void* scanner);
// The next token and its value; 0 at the end of the formula.
int NextFormulaToken(YYSTYPE* value, void* scanner);
