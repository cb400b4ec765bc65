#pragma once
// Reading the numbered entries of a stream directory in the dataset records.
// An entry is required or optional: a required entry that is absent raises
// OvStreamError "ReadFromStreamDir failed", one that cannot be read
// "Error when reading from stream"; an optional one answers false and keeps
// the destination. After a failed optional read the stream's state is
// cleared so that the entries behind it stay reachable.
#include <cstdint>
#include <iosfwd>

class CString;
class InputStreamDirectory;
class UStreamBase;

// The entry's stream; null for an absent optional entry.
std::istream* GetDirEntry(InputStreamDirectory& dir, unsigned short id, bool required);

bool ReadDirEntryInt16(std::int16_t& value, InputStreamDirectory& dir, unsigned short id, bool required);
bool ReadDirEntryInt32(std::int32_t& value, InputStreamDirectory& dir, unsigned short id, bool required);
bool ReadDirEntryUInt32(std::uint32_t& value, InputStreamDirectory& dir, unsigned short id, bool required);
bool ReadDirEntryFloat(float& value, InputStreamDirectory& dir, unsigned short id, bool required);
bool ReadDirEntryByte(std::uint8_t& value, InputStreamDirectory& dir, unsigned short id, bool required);
bool ReadDirEntryString(CString& value, InputStreamDirectory& dir, unsigned short id, bool required);
// A nested object with its own tag record.
bool ReadDirEntryObject(UStreamBase& value, InputStreamDirectory& dir, unsigned short id, bool required);

// Ends the read of an entry: raises for a failed required read, clears the
// stream after a failed optional one. Returns ok.
bool FinishDirEntry(bool ok, std::istream& in, bool required);
