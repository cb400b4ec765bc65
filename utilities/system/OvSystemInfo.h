#pragma once
// Who runs the program, on which computer, in which network domain, and
// which application and version this is. No function throws: each has a
// defined answer when the system cannot tell.
#include "platform/classlib/CString.h"
#include "platform/win/Module.h"

namespace OvSystemInfo {

// The number of version parts to print.
enum EVersionFormat {
  VersionAuto = 0,  // as many as are significant
  VersionMajor = 1,
  VersionMajorMinor = 2,
  VersionMajorMinorBuild = 3,
  VersionFull = 4,
};

// The user's full name from the password database, else the login name,
// else "<unknown>".
CString GetUserNameA();
// The computer's fully qualified name, else its host name, else "<unknown>".
CString GetComputerNameA();
// The domain that contains the named computer (given as "\\name", "//name"
// or "name"); the empty text when the name is not known.
CString GetDomainName(const char* remoteName);
// The running application's name.
CString GetApplicationName();
// The program's version from the build; read once and kept, whatever module
// later calls name.
void GetApplicationVersion(int& major, int& minor, int& build, int& revision, HMODULE module = nullptr);
CString GetApplicationVersion(EVersionFormat format = VersionAuto);
// The text of a version in the given format.
CString FormatVersion(int format, int major, int minor, int build, int revision);

}  // namespace OvSystemInfo
