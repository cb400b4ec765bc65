#pragma once
// Writes a stored object's record to a stream in one write: the record is
// formed in memory that stands in for the stream from its present position
// on, so that every tell and seek of the object's writer (a stream
// directory goes back to fill in its header) gives the position it would
// have in the stream, and the bytes are those a direct write gives. For
// records of many small parts written often (a model's column terms after
// every component), where each tell and seek of a stored stream costs.
#include <iosfwd>

class UStreamBase;

// s << object, through memory; directly where s cannot tell its position.
// A failed write of the object leaves s bad and writes nothing.
void WriteRecordAtOffset(std::ostream& s, const UStreamBase& object);
