#pragma once
// The tag-and-version record of one persistent class: its magic string (the
// class tag) and its current version, and the version found by the last
// successful check of that class's tag.
//
// On the stream the record is the magic string as a binary string (2-byte
// length, characters, no terminator) followed by the 2-byte version: "NCDM"
// with version 4 is 04 00 'N' 'C' 'D' 'M' 04 00.
#include <cstdint>
#include <iosfwd>

class UStreamableData {
public:
  // constexpr so that the static record of every class is constant data,
  // valid before any initialiser of any library has run.
  constexpr UStreamableData(short version, const char* magic)
      : m_version(version), m_magic(magic) {}
  UStreamableData(const UStreamableData&) = default;
  UStreamableData& operator=(const UStreamableData&) = default;

  // Writes the tag record; true when the stream is good afterwards.
  bool Write(std::ostream& os) const;
  // Reads a binary string and compares it, case-sensitively, with the own
  // magic string. On a difference returns false with the stream just behind
  // the stored string; on equality reads the stored version into the version
  // read. Every version is accepted: which ones to read is the class's choice.
  bool Check(std::istream& is);

  std::int16_t GetUStreamVersionNumber() const { return m_versionRead; }
  std::int16_t GetMyUStreamVersionNumber() const { return m_version; }
  const char* GetMagicString() const { return m_magic; }

private:
  std::int16_t m_version;
  const char* m_magic;  // not owned; as a rule a string literal
  std::int16_t m_versionRead = 0;
};
