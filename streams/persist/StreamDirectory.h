#pragma once
// Numbered stream directories ("xA"): a stretch of one byte stream divided
// into entries with 16-bit ids, so that readers go straight to the entries
// they know, skip the others, and later versions can add entries.
//
// Layout, K the capacity and N the count of entries:
//   "xA" | K (2) | N (2) | K ids (2 each) | K offsets (4 each) | end (4) | data
// The first N ids are ascending; unused slots are written as zeros. Offsets
// are absolute 32-bit positions in the stream the directory was written in,
// so a directory must be read from a stream in which its bytes stand at the
// same positions. An entry runs up to where the next written entry begins.
//
// Writing:  OutputStreamDirectory dir(os, 4);
//           WriteFourBytes(&a, 1, dir.GetOutput(0)); ...; dir.Close();
// Reading:  InputStreamDirectory dir(is);
//           if (std::istream* in = dir.GetInput(0)) ReadFourBytes(&a, 1, *in);
//           dir.Close();  // the stream stands behind the directory's data
#include <cstdint>
#include <iosfwd>

class OutputStreamDirectory {
public:
  static constexpr unsigned short MaxEntries = 60;

  // Writes the magic and reserves the header. A capacity above 60 cannot be
  // read back by any reader: the stream gets badbit and nothing is written.
  OutputStreamDirectory(std::ostream& os, unsigned short capacity);
  OutputStreamDirectory(const OutputStreamDirectory&) = delete;
  OutputStreamDirectory& operator=(const OutputStreamDirectory&) = delete;
  ~OutputStreamDirectory();

  // Starts the entry with the given id at the stream's current position; an
  // entry that is still empty is reused. Write the entry's data into the
  // returned stream. More entries than the capacity give the stream badbit.
  std::ostream& GetOutput(unsigned short id);
  // Drops a last empty entry, writes the header with the entries sorted by
  // id and leaves the stream behind the directory's data.
  void Close();

private:
  std::ostream& m_os;
  std::uint32_t m_headerPos = 0;  // just behind the magic
  unsigned short m_capacity = 0;
  unsigned short m_count = 0;
  unsigned short m_tells = 0;  // of the stream's position, for the header
  std::uint16_t m_ids[MaxEntries] = {};
  std::uint32_t m_offsets[MaxEntries] = {};
  bool m_closed = false;
};

class InputStreamDirectory {
public:
  static constexpr unsigned short MaxEntries = 60;

  // Opens the directory at the stream's position; the result of Open is not
  // reported (see the stream's state or GetInput).
  explicit InputStreamDirectory(std::istream& is);
  InputStreamDirectory(const InputStreamDirectory&) = default;
  InputStreamDirectory& operator=(const InputStreamDirectory&) = default;
  ~InputStreamDirectory();

  // Reads the header. False without touching the stream when already open;
  // false with badbit added when the stream does not hold a sound directory
  // here (wrong magic, short read, capacity above 60, count above capacity,
  // ids out of order, offsets outside the directory's stretch).
  bool Open(std::istream& is);
  // The stream positioned at the entry's data, or null when closed, when the
  // stream is not good or when there is no such entry (state unchanged).
  std::istream* GetInput(unsigned short id);
  // The length of the entry's data: up to where the next entry in the
  // stream begins, or to the end of the directory's data; 0 when the
  // directory is closed or has no such entry.
  std::uint32_t GetEntrySize(unsigned short id) const;
  // Leaves the stream at the end of the directory's data.
  void Close();

private:
  static bool CheckMagicString(std::istream& is);

  std::istream* m_is = nullptr;
  std::uint32_t m_endOffset = 0;
  unsigned short m_count = 0;
  std::uint16_t m_ids[MaxEntries] = {};
  std::uint32_t m_offsets[MaxEntries] = {};
  bool m_open = false;
};
