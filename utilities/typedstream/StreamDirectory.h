#pragma once
// A small directory of positional sub-streams: a 1-byte offset-width code, a
// 1-byte count, one offset per entry (0 for an absent entry, else 1 + its
// start relative to the data), the end offset, then the entries' data.
#include <cstdint>
#include <new>
#include <vector>

class StreamReader;
class StreamWriter;

struct StreamHelper {};

struct StreamHelperDirectory {
  enum OffsetSize { Offset8Bit = 0, Offset16Bit = 1, Offset32Bit = 2, Offset64Bit = 3 };
};

class StreamDirectoryWriter {
public:
  // Reserves the header of count entries (at most 254) at the writer's
  // position.
  StreamDirectoryWriter(StreamWriter& writer, unsigned count, StreamHelperDirectory::OffsetSize offsetSize);
  StreamDirectoryWriter(const StreamDirectoryWriter&) = delete;
  StreamDirectoryWriter& operator=(const StreamDirectoryWriter&) = delete;
  // Finishes the directory unless Finish already did. A failure here cannot
  // be reported; the header then stays reserved (all zero), which readers
  // refuse with "Invalid end offset.". Call Finish to see the error.
  ~StreamDirectoryWriter();

  // Entry index starts at the current position; each entry is taken once.
  StreamWriter& GetStream(unsigned index);
  // Writes the final header and returns to the end of the data.
  void Finish();

private:
  void WriteHeader() const;
  void WriteOffset(std::uint64_t value) const;

  StreamWriter& m_writer;
  std::int64_t m_header;
  StreamHelperDirectory::OffsetSize m_offsetSize;
  std::vector<std::uint64_t> m_offsets;
  std::uint64_t m_endOffset;
  std::int64_t m_dataStart;
  bool m_finished;
};

class StreamDirectoryReader {
public:
  // Reads a directory header at the reader's position.
  explicit StreamDirectoryReader(StreamReader& reader);
  StreamDirectoryReader(const StreamDirectoryReader&) = delete;
  StreamDirectoryReader& operator=(const StreamDirectoryReader&) = delete;
  // Leaves the reader after the directory's data.
  ~StreamDirectoryReader();

  // The reader at entry index, or null when the entry is absent or out of
  // range.
  StreamReader* GetStream(unsigned index, const std::nothrow_t&);
  // The same, raising "Invalid stream." instead of giving null.
  StreamReader& GetStream(unsigned index);

  unsigned GetCount() const { return static_cast<unsigned>(m_offsets.size()); }

private:
  std::uint64_t ReadOffset();

  StreamReader& m_reader;
  std::int64_t m_header;
  StreamHelperDirectory::OffsetSize m_offsetSize;
  std::vector<std::uint64_t> m_offsets;
  std::uint64_t m_endOffset;
  std::int64_t m_dataStart;
};
