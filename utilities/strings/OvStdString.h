#pragma once
// Helpers over std::string for the layers that use the standard library's
// strings: splitting, joining and locale collation.
#include <locale>
#include <string>
#include <vector>

namespace OvStdString {

// The part before the first separator (for the second form: the first of
// any of the characters given); text keeps what follows it. Without a
// separator the whole text, and text becomes empty.
std::string SplitString(std::string& text, char separator);
std::string SplitString(std::string& text, const char* separators);

// The pieces between occurrences of separator: always one more than there
// are occurrences, so a text ending in the separator gives an empty last
// piece and an empty text one empty piece. An empty separator gives the
// whole text as the one piece.
std::vector<std::string> Split(const std::string& text, const std::string& separator);

std::string Join(const std::vector<std::string>& parts, const std::string& separator);

// Ordering by the collation of locale (negative, 0, positive).
int ovcollate(const std::string& a, const std::string& b, const std::locale& locale);
// The same after upper-casing both texts with the locale's classification.
int ovicollate(const std::string& a, const std::string& b, const std::locale& locale);

const std::string& Empty();

}  // namespace OvStdString
