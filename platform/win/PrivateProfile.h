#pragma once
// INI files read and written by section and key, with the results and buffer
// conventions of the platform's private-profile functions. Names compare
// without regard to ASCII case; keys stay in file order; every write goes to
// disk at once (replacing the file as a whole), so the flush call has nothing
// left to write. Paths take "/" or "\" as separator.
#include <string>
#include <vector>

#include "platform/classlib/WinTypes.h"

// section null: the names of all sections; key null: the names of all keys
// of section. Both as zero-terminated names followed by one more zero; when
// they do not fit, as many as fit and the result is size - 2.
// Otherwise the value of key, or defaultValue when there is none (a value in
// matching quotes loses them); a value too long is cut and the result is
// size - 1. The result is the count of characters copied, terminators
// excluded. buffer is never written beyond size bytes.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName);

// The names of all sections, as GetPrivateProfileString with a null section.
DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName);

// Sets key of section to value, creating the file and the section as needed.
// A null value removes the key, a null key and value remove the section with
// all its keys, and a null section, key and value flush the file. FALSE when
// the file cannot be written, or when a name or value could not be read back
// as written (a line break, "=" in a key, "]" in a section name).
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// The reads above without a caller's buffer, for values and lists of any
// length in one reading of the file: the value of key (matching quotes
// removed) and true, or false when the key is not there.
bool GetPrivateProfileValue(LPCSTR section, LPCSTR key, std::string& value, LPCSTR fileName);
// section null: the names of all sections; else the names of the keys of
// section, empty when there is no such section.
std::vector<std::string> GetPrivateProfileNames(LPCSTR section, LPCSTR fileName);
