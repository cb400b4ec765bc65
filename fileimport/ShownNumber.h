#pragma once
// What a writer keeps of a number cell: the number its text shows rather
// than its single float, so that the user's digits stay and a whole number
// of more digits than a float holds (an identifier like 100000001) keeps
// them all.

#include <string>

// True when the cell's text is a plain number that reads back as the
// cell's float. The text then comes in the C form a file keeps (blanks
// round it and a leading plus gone, the one decimal comma of a list under
// a decimal-comma locale as a point: "5,1" becomes "5.1"), and number is
// its value.
bool ShownNumber(const char* cellText, float value, std::string& text, double& number);
