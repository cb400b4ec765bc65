#pragma once
// Registry, system-version and rights checks, window placements kept as
// text, the executable's path and the application's identity. The registry
// helpers report by their result and never throw.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/win/Registry.h"
#include "platform/window/WinDefs.h"

struct GUID;

// Without a value name the sub-key's default value; with one, the named
// value (created with its key). True when written.
bool OvSetRegKey(HKEY key, const char* subKey, const char* value, const char* valueName);
// The value as text (a DWORD as its unsigned decimal text), else defaultValue.
CString OvGetRegKey(HKEY key, const char* subKey, const char* valueName, const char* defaultValue);
// Deletes the sub-key with everything under it; ERROR_BADKEY for a null or
// empty name. The error of the first step that failed, else 0.
LONG OvDeleteRegKey(HKEY key, const char* subKey);
// True when the value is gone, also when its key could not be opened.
bool OvDeleteRegValue(HKEY key, const char* subKey, const char* valueName);
// Appends the names of the sub-keys; false when the key cannot be opened.
bool OvGetRegSubKeys(HKEY key, const char* subKey, std::vector<CString>& out);

// The running system's version, as the checks see it: a fixed NT version
// that every check the program makes passes (see kOvPlatformVersion*).
constexpr unsigned long kOvPlatformMajorVersion = 10;
constexpr unsigned long kOvPlatformMinorVersion = 0;
int IsNTVersionOK(unsigned long major, unsigned long minor, unsigned long servicePack);
int IsWindowsVersionOK(unsigned long major, unsigned long minor);
int IsWindows95();
// Administrator rights: the effective user is root.
bool OvIsAdmin();

CString WindowPlacementToString(const WINDOWPLACEMENT& placement);
// True only when all ten numbers were read.
bool ParseWindowPlacement(const char* text, WINDOWPLACEMENT& out);

// The running executable (/proc/self/exe) and its folder, without a
// trailing separator; computed once and kept.
const char* OvGetExecutablePath();
const char* OvGetExecutableDirectory();

// Throws Exception when the class is not registered under
// HKEY_CLASSES_ROOT\CLSID or its in-process server file is missing.
void VerifyRegistered(const GUID& clsid, CString name = CString());

CString GetApplicationCaption();
CString GetApplicationVersion(bool twoParts);
bool GetApplicationVersion(int* major, int* minor, int* build, int* revision);

// "SOFTWARE\<registry key>\<profile name>" of the current application.
CString GetRegistryBaseKeyName();

// The installation folder the setup program recorded: the machine-wide value
// "Path" of "<base key>\Install", at most 260 bytes. Throws Exception, naming
// the application, when the key or the value is missing.
CString RegGetInstallationPath();
