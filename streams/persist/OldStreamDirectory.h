#pragma once
// Named stream directories, the older form: entries found by a name of at
// most 11 characters (longer names are cut wherever they are stored or
// looked up, so names sharing their first 11 characters are one entry).
//
// Layout:
//   01 "Stream" 02 "Dir" 00 (12 bytes) | table position (4) | reserved (4) | data
//   at the table position: count M (4) | M x (position (4), name (12, NUL-padded))
// Positions are absolute 32-bit positions in the stream. The table is sorted
// by the 32-bit FNV-1 hash of the name, then by the name's bytes.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class OldOutputStreamDirectory {
public:
  explicit OldOutputStreamDirectory(std::ostream& os);
  OldOutputStreamDirectory(const OldOutputStreamDirectory&) = default;
  OldOutputStreamDirectory& operator=(const OldOutputStreamDirectory&) = delete;
  ~OldOutputStreamDirectory();

  // Starts the named entry at the current position (an empty last entry is
  // replaced); write its data into the returned stream. A null name is the
  // empty name.
  std::ostream& GetOutput(const char* name);
  // Writes the name table behind the data and leaves the stream behind it.
  void Close();

  struct Entry {
    std::uint32_t offset = 0;
    std::uint32_t hash = 0;
    std::string name;  // at most 11 characters
  };

private:
  std::ostream& m_os;
  std::uint32_t m_tablePosField = 0;
  std::vector<Entry> m_entries;
  bool m_closed = false;
};

class OldInputStreamDirectory {
public:
  OldInputStreamDirectory() = default;
  explicit OldInputStreamDirectory(std::istream& is);
  OldInputStreamDirectory(const OldInputStreamDirectory&) = default;
  OldInputStreamDirectory& operator=(const OldInputStreamDirectory&) = default;
  ~OldInputStreamDirectory();

  // False without touching the stream when already open; false with badbit
  // added, and the directory left closed, when the stream does not hold a
  // sound named directory here.
  bool Open(std::istream& is);
  // The stream positioned at the named entry's data, or null.
  std::istream* GetInput(const char* name);
  // Leaves the stream behind the name table.
  void Close();

  // Whether a named directory starts at the stream's position. The stream is
  // left where it was, with a good state.
  static bool IsStreamDirectory(const std::istream& is);

private:
  static bool CheckMagicString(std::istream& is);

  std::istream* m_is = nullptr;
  std::uint32_t m_behindTable = 0;
  std::vector<OldOutputStreamDirectory::Entry> m_entries;
  bool m_open = false;
};
