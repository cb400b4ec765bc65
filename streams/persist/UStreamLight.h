#pragma once
// The light tag for persistent classes that are not UStreamBases: the same
// bytes as a class tag record (2-byte length, characters, 2-byte version),
// written and checked at the head of the class's own WriteObject/ReadObject.
// The class keeps its version, magic string and version read itself.
#include <cstdint>
#include <iosfwd>

class UStreamLight {
public:
  UStreamLight() = delete;

  // True when the stream is good afterwards.
  static bool WriteMagicStringAndVersionNumber(std::ostream& os, std::uint16_t version,
                                               const char* magic);
  // Compares the stored tag with magic byte by byte, allocating nothing, and
  // on a match reads the stored version into version. Versions are not
  // compared. A stored tag that differs leaves the stream after the compared
  // characters.
  static bool CheckMagicStringAndVersionNumber(std::istream& is, std::uint16_t& version,
                                               const char* magic);
};
