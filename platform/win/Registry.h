#pragma once
// The registry functions over a store of one XML file per root key:
// HKEY_CURRENT_USER in "$XDG_CONFIG_HOME/ozmira/HKEY_CURRENT_USER.xml"
// (default ~/.config), HKEY_CLASSES_ROOT beside it, HKEY_LOCAL_MACHINE in the
// first folder of $XDG_CONFIG_DIRS (default /etc/xdg). The machine's file is
// read-only, as for a user without administrator rights: opening one of its
// keys for writing, creating a key or writing a value there gives
// ERROR_ACCESS_DENIED.
//
// Key names compare without regard to ASCII case. Sub-keys enumerate in name
// order with runs of digits compared as numbers ("Monitor 2" before
// "Monitor 10"), values in the order they were first written.
//
// Every change is one transaction: under an advisory lock (flock on a
// ".lock" file beside the store) the file is read afresh, changed, written to
// a temporary file and renamed over the old one. Two processes therefore
// never lose each other's values, and a writer killed at any moment leaves
// either the old or the new file. Readers need no lock: the rename replaces
// the file as a whole.
//
// A file that does not parse is reported once (OvRegistryStore's damage
// handler, stderr by default), moved aside to "<file>.damaged" (or
// ".damaged.N"; nothing is deleted) and read as empty.
//
// A handle names its key by path: a key deleted while a handle is open makes
// the handle's operations fail with ERROR_KEY_DELETED. Handles are checked
// against a table: a closed or made-up handle gives ERROR_INVALID_HANDLE and
// is never followed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/classlib/WinTypes.h"

struct OvRegKeyHandle;
typedef OvRegKeyHandle* HKEY;
typedef HKEY* PHKEY;
typedef DWORD REGSAM;
typedef LONG LSTATUS;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* PLONG;

#ifndef OZ_FILETIME_DEFINED
#define OZ_FILETIME_DEFINED
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
#endif

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))

#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_OUTOFMEMORY 14
#define ERROR_INVALID_DATA 13
#define ERROR_WRITE_FAULT 29
#define ERROR_INVALID_PARAMETER 87
#define ERROR_MORE_DATA 234
#define ERROR_NO_MORE_ITEMS 259
#define ERROR_BADKEY 1010
#define ERROR_CANTREAD 1012
#define ERROR_CANTWRITE 1013
#define ERROR_KEY_DELETED 1018
#define ERROR_UNSUPPORTED_TYPE 1630

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u

#define REG_OPTION_NON_VOLATILE 0x0u
#define REG_OPTION_VOLATILE 0x1u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_EXECUTE 0x20019u
#define KEY_ALL_ACCESS 0xF003Fu

// RegGetValue's type filter.
#define RRF_RT_REG_NONE 0x00000001u
#define RRF_RT_REG_SZ 0x00000002u
#define RRF_RT_REG_EXPAND_SZ 0x00000004u
#define RRF_RT_REG_BINARY 0x00000008u
#define RRF_RT_REG_DWORD 0x00000010u
#define RRF_RT_REG_MULTI_SZ 0x00000020u
#define RRF_RT_REG_QWORD 0x00000040u
#define RRF_RT_ANY 0x0000FFFFu

// Keys. A null or empty sub-key opens the same key again under a new handle.
LSTATUS RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);
LSTATUS RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                       const void* security, PHKEY result, LPDWORD disposition);
LSTATUS RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result);
LSTATUS RegCloseKey(HKEY key);
LSTATUS RegFlushKey(HKEY key);
// Deletes a key without sub-keys (one with sub-keys: ERROR_ACCESS_DENIED).
LSTATUS RegDeleteKey(HKEY key, LPCSTR subKey);
// Deletes the sub-key with everything below it; a null sub-key deletes the
// values and sub-keys of key itself.
LSTATUS RegDeleteTree(HKEY key, LPCSTR subKey);

// Values. A null or empty name is the key's default value. With a null data
// buffer the query gives the type and size; a buffer too small gives
// ERROR_MORE_DATA with the size needed.
LSTATUS RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
LSTATUS RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LSTATUS RegDeleteValue(HKEY key, LPCSTR valueName);
// The default value of a sub-key, created when missing (REG_SZ only).
LSTATUS RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD dataSize);
LSTATUS RegQueryValue(HKEY key, LPCSTR subKey, LPSTR data, PLONG dataSize);
// A typed read: a value whose type the filter (RRF_RT_…) does not allow
// gives ERROR_UNSUPPORTED_TYPE; strings come back zero-terminated.
LSTATUS RegGetValue(HKEY key, LPCSTR subKey, LPCSTR valueName, DWORD typeFilter, LPDWORD type, void* data,
                    LPDWORD dataSize);

// Enumeration: nameSize in characters with the terminator on input, without
// it on output; ERROR_NO_MORE_ITEMS past the end.
LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR keyClass,
                     LPDWORD classSize, FILETIME* lastWriteTime);
LSTATUS RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameSize);
LSTATUS RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD reserved, LPDWORD type,
                     LPBYTE data, LPDWORD dataSize);
LSTATUS RegQueryInfoKey(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                        LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                        LPDWORD maxValueLength, LPDWORD securityDescriptorSize, FILETIME* lastWriteTime);

// Where the store keeps its files, and its hooks for tests.
struct OvRegistryStore {
  // All three files in folder (created when missing); the machine's file is
  // writable only with machineWritable, so that a test can seed machine-wide
  // values. An empty folder goes back to the XDG locations.
  static void SetFolder(const std::string& folder, bool machineWritable = false);
  // The file that holds root (one of the three predefined keys), or "" for
  // any other handle.
  static std::string FilePath(HKEY root);
  // Called once for each damaged file: its path and the path it was moved
  // to ("" when it could not be moved, as in a read-only folder). Returns
  // the handler it replaces; an empty handler writes to stderr.
  typedef std::function<void(const std::string& file, const std::string& keptAs)> DamageHandler;
  static DamageHandler SetDamageHandler(DamageHandler handler);
  // Called during each write with the temporary file written and flushed,
  // just before it is renamed into place: tests stop a writer there.
  static std::function<void()> SetBeforeRenameHook(std::function<void()> hook);
};
