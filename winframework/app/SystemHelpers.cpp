/*
 * Wraps the registry calls and, on top of them, checks versions, COM class registration and the
 * recorded installation folder; it also turns window placements into text and back and finds the
 * running executable. The registry helpers open a key, do one job and close the key again, also
 * when a step in between fails. Functions that must find something throw Exception instead, with a
 * message from the string table into which the class or application name is filled. The
 * executable's paths are the one state kept here, worked out on first use. Keys of the application
 * hang below the base name built from the current CWinApp.
 */
#include "winframework/app/SystemHelpers.h"

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/win/Guid.h"
#include "platform/window/CWinApp.h"
#include "utilities/Exception.h"
#include "utilities/files/OvPath.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/resources/FrameworkResources.h"

namespace {

// Replaces the first "%s" of a text from the string table with value; the
// value is never read as a format.
CString FillStringTableText(const char* format, const char* value) {
  CString text(format);
  const int at = text.Find("%s");
  // A text without the placeholder comes back as it is, and value is dropped.
  if (at < 0) return text;
  // For "Open %s now" at is 5: the first 5 characters, then value, then the text from position 7
  // on.
  return text.Left(at) + value + text.Mid(at + 2);
}

}  // namespace

bool OvSetRegKey(HKEY key, const char* subKey, const char* value, const char* valueName) {
  // A null value is refused before the registry is touched; an empty string is a valid value and
  // is written.
  if (value == nullptr) return false;
  if (valueName == nullptr)
    return RegSetValue(key, subKey, REG_SZ, value, static_cast<DWORD>(std::strlen(value))) == ERROR_SUCCESS;
  HKEY opened = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &opened, &disposition) !=
      ERROR_SUCCESS)
    return false;
  // The stored size counts the closing NUL, so "abc" is written as 4 bytes.
  const LSTATUS written = RegSetValueEx(opened, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                        static_cast<DWORD>(std::strlen(value) + 1));
  RegCloseKey(opened);
  return written == ERROR_SUCCESS;
}

// Asks for the value twice, first for its size and then for its bytes. Whichever step fails, the
// result is still the fallback, and a null defaultValue counts as an empty text.
CString OvGetRegKey(HKEY key, const char* subKey, const char* valueName, const char* defaultValue) {
  const CString fallback(defaultValue ? defaultValue : "");
  HKEY opened = nullptr;
  if (RegOpenKeyEx(key, subKey, 0, KEY_READ, &opened) != ERROR_SUCCESS) return fallback;
  DWORD type = 0, size = 0;
  CString result = fallback;
  if (RegQueryValueEx(opened, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    // One byte more than the value needs, preset to NUL: a value of 4 bytes gets a buffer of 5.
    // The second query is told only the real size, so it cannot fill the extra byte.
    std::string data(static_cast<std::size_t>(size) + 1, '\0');
    DWORD got = size;
    if (RegQueryValueEx(opened, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &got) ==
        ERROR_SUCCESS) {
      // Four bytes holding the number 42 come back as "42". A REG_DWORD with fewer than 4 bytes
      // does not get here and is read as text, so the copy below stays within the data received.
      if (type == REG_DWORD && got >= 4) {
        std::uint32_t number = 0;
        std::memcpy(&number, data.data(), 4);
        result = CString(std::to_string(number).c_str());
      } else {
        data.resize(got);
        result = CString(data.c_str());  // up to the first NUL
      }
    }
  }
  RegCloseKey(opened);
  return result;
}

// Works depth first, because RegDeleteKey on Windows refuses a key that still has sub-keys. After
// an error the sub-keys already deleted stay deleted.
LONG OvDeleteRegKey(HKEY key, const char* subKey) {
  // On Windows an empty name opens the key itself, so going on would wipe the sub-keys of the
  // caller's own key.
  if (subKey == nullptr || *subKey == '\0') return ERROR_BADKEY;
  HKEY opened = nullptr;
  LSTATUS status = RegOpenKeyEx(key, subKey, 0, KEY_ENUMERATE_SUB_KEYS | KEY_SET_VALUE, &opened);
  if (status != ERROR_SUCCESS) return status;
  char name[1025];
  // The index stays 0 because each pass removes the entry it has just read and the next one moves
  // up. Counting upwards would skip every second sub-key. Leaving at the first failure also keeps
  // the loop from meeting the same undeletable entry for ever.
  while (RegEnumKey(opened, 0, name, sizeof name) == ERROR_SUCCESS) {
    status = OvDeleteRegKey(opened, name);
    if (status != ERROR_SUCCESS) {
      RegCloseKey(opened);
      return status;
    }
  }
  // The handle has to be closed before the key it refers to is deleted through its parent.
  RegCloseKey(opened);
  return RegDeleteKey(key, subKey);
}

bool OvDeleteRegValue(HKEY key, const char* subKey, const char* valueName) {
  HKEY opened = nullptr;
  if (RegOpenKeyEx(key, subKey, 0, KEY_SET_VALUE, &opened) != ERROR_SUCCESS) return true;
  const bool deleted = RegDeleteValue(opened, valueName) == ERROR_SUCCESS;
  RegCloseKey(opened);
  return deleted;
}

bool OvGetRegSubKeys(HKEY key, const char* subKey, std::vector<CString>& out) {
  HKEY opened = nullptr;
  if (RegOpenKeyEx(key, subKey, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  char name[261];
  // Names are added behind whatever out already holds; a caller who wants only this key's names
  // passes an empty vector.
  for (DWORD i = 0; RegEnumKey(opened, i, name, sizeof name) == ERROR_SUCCESS; ++i) out.push_back(CString(name));
  RegCloseKey(opened);
  return true;
}

// Compares major, then minor, and looks at the service pack only when both are equal. With the
// platform at 10.0, a request for 6.1 gives 1 at the first line, 11.0 gives 0, and 10.0 with
// service pack 0 gives 1 without opening the registry.
int IsNTVersionOK(unsigned long major, unsigned long minor, unsigned long servicePack) {
  if (kOvPlatformMajorVersion != major) return kOvPlatformMajorVersion > major ? 1 : 0;
  if (kOvPlatformMinorVersion != minor) return kOvPlatformMinorVersion > minor ? 1 : 0;
  if (servicePack == 0) return 1;
  HKEY opened = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Windows", 0, KEY_READ, &opened) !=
      ERROR_SUCCESS)
    return 0;
  // size goes in as the room available, so a longer value makes the query fail instead of writing
  // past value.
  DWORD type = 0, value = 0, size = sizeof value;
  const bool read = RegQueryValueEx(opened, "CSDVersion", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) ==
                        ERROR_SUCCESS &&
                    type == REG_DWORD;
  RegCloseKey(opened);
  // A value that is absent or not a DWORD counts as not fulfilled, since a service pack was asked
  // for.
  return read && value >= servicePack ? 1 : 0;
}

// The system is of the NT family: the checks of the older family never pass.
int IsWindowsVersionOK(unsigned long, unsigned long) { return 0; }
int IsWindows95() { return 0; }

bool OvIsAdmin() { return ::geteuid() == 0; }

CString WindowPlacementToString(const WINDOWPLACEMENT& p) {
  // Ten numbers of at most 11 characters, nine commas and the NUL stay below 160, so the text is
  // never cut. The order of the fields is the one ParseWindowPlacement reads; change both
  // together.
  char text[160];
  std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.showCmd,
                static_cast<int>(p.ptMinPosition.x), static_cast<int>(p.ptMinPosition.y),
                static_cast<int>(p.ptMaxPosition.x), static_cast<int>(p.ptMaxPosition.y),
                static_cast<int>(p.rcNormalPosition.left), static_cast<int>(p.rcNormalPosition.top),
                static_cast<int>(p.rcNormalPosition.right), static_cast<int>(p.rcNormalPosition.bottom));
  return CString(text);
}

bool ParseWindowPlacement(const char* text, WINDOWPLACEMENT& out) {
  // Set before the checks, so out.length is filled in even on failure. The other fields are
  // written only after all ten numbers were read, and a bad text leaves them as they were.
  out.length = 44;
  if (text == nullptr) return false;
  unsigned flags = 0, show = 0;
  int n[8] = {};
  // "0,1,-1,-1,-1,-1,10,20,300,400" gives showCmd 1 and a normal position from 10,20 to 300,400.
  // Text that stops after nine numbers makes sscanf return 9 and is rejected.
  if (std::sscanf(text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", &flags, &show, &n[0], &n[1], &n[2], &n[3], &n[4], &n[5],
                  &n[6], &n[7]) != 10)
    return false;
  out.flags = flags;
  out.showCmd = show;
  out.ptMinPosition.x = n[0];
  out.ptMinPosition.y = n[1];
  out.ptMaxPosition.x = n[2];
  out.ptMaxPosition.y = n[3];
  out.rcNormalPosition.left = n[4];
  out.rcNormalPosition.top = n[5];
  out.rcNormalPosition.right = n[6];
  out.rcNormalPosition.bottom = n[7];
  return true;
}

namespace {

struct ExecutablePaths {
  std::string path;
  std::string folder;
};

const ExecutablePaths& Executable() {
  // The static is initialised once even when several threads call at the same time, and the
  // pointers handed out by the two functions below point into it.
  static const ExecutablePaths paths = [] {
    ExecutablePaths p;
    char buffer[PATH_MAX + 1];
    // readlink adds no closing NUL, so the text is taken by the returned length. On failure path
    // stays empty, and with it folder.
    const ssize_t got = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (got > 0) p.path.assign(buffer, static_cast<std::size_t>(got));
    const std::size_t slash = p.path.find_last_of('/');
    // "/opt/app/tool" gives "/opt/app". For "/tool" the slash is at 0 and is kept, giving "/"
    // rather than an empty folder.
    p.folder = slash == std::string::npos ? std::string() : p.path.substr(0, slash == 0 ? 1 : slash);
    return p;
  }();
  return paths;
}

}  // namespace

const char* OvGetExecutablePath() { return Executable().path.c_str(); }
const char* OvGetExecutableDirectory() { return Executable().folder.c_str(); }

void VerifyRegistered(const GUID& clsid, CString name) {
  if (name.IsEmpty()) name = LanguageString::Get(OvFrameworkIds::kActiveXControl);
  // Room for the 36 characters of a GUID text and its NUL; the braces of the key name are added
  // below.
  char id[37];
  OvUuidToString(&clsid, id);
  const CString keyName = CString("CLSID\\{") + id + "}";
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS)
    throw Exception(FillStringTableText(LanguageString::Get(OvFrameworkIds::kNotRegistered), name));
  HKEY server = nullptr;
  const bool opened = RegOpenKeyEx(key, "InProcServer32", 0, KEY_READ, &server) == ERROR_SUCCESS;
  // The server handle stays usable after its parent is closed, so key can go before the result is
  // looked at and no path leaks it.
  RegCloseKey(key);
  if (!opened) throw Exception(FillStringTableText(LanguageString::Get(OvFrameworkIds::kServerNotFound), name));
  char file[261] = {};
  // One byte less than the buffer is offered, so the zero-filled array still ends in NUL when the
  // stored path fills it.
  DWORD type = 0, size = sizeof file - 1;
  const bool read = RegQueryValueEx(server, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(file), &size) ==
                    ERROR_SUCCESS;
  RegCloseKey(server);
  // Only a path that was read and is not empty is looked up on disk.
  if (read && file[0] != '\0' && FileExist(file) == 0)
    throw Exception(FillStringTableText(LanguageString::Get(OvFrameworkIds::kServerNotFound), name));
}

CString GetApplicationCaption() { return OvSystemInfo::GetApplicationName(); }

CString GetApplicationVersion(bool twoParts) {
  return OvSystemInfo::GetApplicationVersion(twoParts ? OvSystemInfo::VersionMajorMinor : OvSystemInfo::VersionFull);
}

// Callers pass null for the parts they do not need. The result is true only for a major number
// above 0, so version 0.9 fills the parts and still returns false.
bool GetApplicationVersion(int* major, int* minor, int* build, int* revision) {
  int parts[4] = {};
  OvSystemInfo::GetApplicationVersion(parts[0], parts[1], parts[2], parts[3]);
  if (major) *major = parts[0];
  if (minor) *minor = parts[1];
  if (build) *build = parts[2];
  if (revision) *revision = parts[3];
  return parts[0] > 0;
}

CString GetRegistryBaseKeyName() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return CString("SOFTWARE\\");
  return CString("SOFTWARE\\") + app->m_pszRegistryKey + "\\" + app->m_pszProfileName;
}

CString RegGetInstallationPath() {
  const CString keyName = GetRegistryBaseKeyName() + "\\Install";
  HKEY opened = nullptr;
  bool found = false;
  std::string data;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyName, 0, KEY_QUERY_VALUE, &opened) == ERROR_SUCCESS) {
    constexpr DWORD kMaxPathBytes = 260;
    data.assign(kMaxPathBytes + 1, '\0');
    DWORD size = kMaxPathBytes;
    DWORD type = 0;
    const LONG status =
        RegQueryValueEx(opened, "Path", nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &size);
    // A longer value does not fit the setup program's path limit: it counts as unreadable.
    found = status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ);
    // Cuts the buffer at the first NUL, so the padding does not become part of the path.
    if (found) data.resize(std::strlen(data.c_str()));
    RegCloseKey(opened);
  }
  if (!found) {
    const CString name = OvSystemInfo::GetApplicationName();
    // Each call fills the first "%s" still left, so the two nested calls put the name into two
    // places of the message.
    throw Exception(FillStringTableText(
        FillStringTableText(LanguageString::Get(OvFrameworkIds::kInstallFolderNotFound), name), name));
  }
  return CString(data.c_str());
}
