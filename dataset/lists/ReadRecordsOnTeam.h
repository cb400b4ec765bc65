#pragma once
// Thousands of small polymorphic records (the descriptors of a dataset's
// observations and variables) read from a stream as ReadObjectFromStream
// reads them one after the other, parsed on the thread team.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>

class UStreamBase;

// Reads count records and hands each to take in stream order; false at the
// first record that does not read (or that take refuses), as the one by one
// read would stop there. On the team, the stream's bytes are read a window
// at a time and each window split where a record of the first one's class
// seems to begin; a guess is kept only where the records before it end
// exactly there, and the bytes are parsed again on one thread where not,
// so the records taken are those the one by one read gives. The stream
// then stands behind the last record taken.
//
// A quick reader, when given, is asked first for each record: the size
// bytes at data that stood at position in the stream, giving the record
// and the bytes it took, or null to leave them to ReadObjectFromStream
// (it must then read what that reader would). With it, the records are
// read from windows in memory even without a team.
using QuickRecordReader = std::unique_ptr<UStreamBase> (*)(const char* data, std::size_t size, std::uint64_t position,
                                                          std::size_t& used);
bool ReadRecordsOnTeam(std::istream& is, std::uint32_t count,
                       const std::function<bool(std::unique_ptr<UStreamBase>)>& take,
                       QuickRecordReader quick = nullptr);
