#pragma once
// Writes a stored object's record to a stream in one write: the record is
// formed in memory that stands in for the stream from its present position
// on, so that every tell and seek of the object's writer (a stream
// directory goes back to fill in its header) gives the position it would
// have in the stream, and the bytes are those a direct write gives. For
// records of many small parts written often (a model's column terms after
// every component), where each tell and seek of a stored stream costs.
#include <ios>
#include <iosfwd>
#include <string>

class UStreamBase;

// s << object, through memory; directly where s cannot tell its position.
// A failed write of the object leaves s bad and writes nothing.
void WriteRecordAtOffset(std::ostream& s, const UStreamBase& object);

// The record of an object that stays as it is from one write to the next
// (a model's column terms, a thousand small records for a wide table,
// written again with the model after every component): formed once through
// memory and written again from it while the stream is at the same
// position, where the bytes are the same. Its owner calls Forget whenever
// the object changes. A copy starts empty.
class KeptRecordAtOffset {
public:
  KeptRecordAtOffset() = default;
  KeptRecordAtOffset(const KeptRecordAtOffset&) {}
  KeptRecordAtOffset& operator=(const KeptRecordAtOffset&) {
    Forget();
    return *this;
  }
  void Forget();
  // As WriteRecordAtOffset(s, object).
  void Write(std::ostream& s, const UStreamBase& object);

private:
  std::string bytes;
  std::streamoff at = -1;  // where the bytes were formed for; -1: none
};
