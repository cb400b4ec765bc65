#pragma once
// The parameter text of a series name ("M2,1,0,0" of "t M2,1,0,0"): fields
// separated by commas, numbers read leniently (leading blanks and one sign,
// up to the first non-digit, no digits reading as 0). The field parsers
// return the position, relative to the text they were given, at which the
// next field begins, or -1 when no comma follows their last field.
// ProjectVector gives its families these as protected members.
#include <cstdint>
#include <list>
#include <vector>

#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"

namespace SeriesNameSyntax {

using Number = std::uint32_t;

// Signed and 32-bit unsigned readings of one field (a minus negates in
// unsigned arithmetic: "-1" is 4294967295).
int ReadSigned(const char* text);
Number ReadUnsigned(const char* text);

// Source, component, number and round.
int Parse(const CString& text, CString& source, int& component, Number& number, int& round);
// Unscaled first, back-transformed second in the text; a flag is true when
// its field reads as 1.
int ParseScaleTransform(const CString& text, bool& backTransformed, bool& unscaled);
int ParseInteger(const CString& text, int& value);
int ParseSecondNumber(const CString& text, Number& number);
// Appends numbers as long as a comma follows each; an empty text appends 0.
void ParseIntList(const CString& text, std::vector<Number>& numbers);
// Appends every comma-separated piece of the whole text; empty pieces give 0.
void ParseIntegerList(const CString& text, std::list<int>& numbers);
// "D?" and a number of 1 or more from the third character; else -1.
int DataSetNumber(const CString& source);

}  // namespace SeriesNameSyntax

// For each id of the list, in list order, the 1-based position among items
// at which it stands (the last one when it stands at several); ids that
// stand nowhere are skipped. Appends to positions.
void MapIDsToPositions(const std::vector<unsigned long>& items, const std::vector<std::uint32_t>& ids,
                       std::list<int>& positions);
// The same over the identifiers ColumnIDs::GetColumnIDs gives.
void MapIDsToPositions(const NCIntegralVector<unsigned long, 0>& items, const std::vector<std::uint32_t>& ids,
                       std::list<int>& positions);
