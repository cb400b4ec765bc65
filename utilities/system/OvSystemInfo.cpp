/*
 * Answers questions about the user, the host, its domain and the program's version. The name
 * queries ask the system first and turn to weaker sources when that fails, ending in a placeholder
 * or an empty text instead of an error. Host and domain names both pass through the resolver, so
 * those calls may wait on the network. The version comes from build-time macros and is formatted
 * by one shared function.
 */
#include "utilities/system/OvSystemInfo.h"

#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/classlib/AppModule.h"

// The program's version, given by the build.
#ifndef OZ_VERSION_MAJOR
#define OZ_VERSION_MAJOR 0
#endif
#ifndef OZ_VERSION_MINOR
#define OZ_VERSION_MINOR 0
#endif
#ifndef OZ_VERSION_BUILD
#define OZ_VERSION_BUILD 0
#endif
#ifndef OZ_VERSION_REVISION
#define OZ_VERSION_REVISION 0
#endif

namespace {

const char kUnknown[] = "<unknown>";

// Looks up the effective user. The strings in entry point into buffer, so they are copied out
// before it goes away. A buffer that is too small is doubled and the call repeated, until it has
// reached 1 MiB.
bool PasswordEntry(std::string& login, std::string& fullName) {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  for (;;) {
    int rc = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
    if (rc == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (rc != 0 || !found) return false;
    break;
  }
  login = entry.pw_name ? entry.pw_name : "";
  // The full name is the first comma-separated field of the comment.
  std::string gecos = entry.pw_gecos ? entry.pw_gecos : "";
  fullName = gecos.substr(0, gecos.find(','));
  return true;
}

std::string HostName() {
  std::vector<char> buffer(256);
  for (;;) {
    if (::gethostname(buffer.data(), buffer.size()) != 0) {
      if (errno == ENAMETOOLONG && buffer.size() < 65536) {
        buffer.resize(buffer.size() * 2);
        continue;
      }
      return std::string();
    }
    // gethostname may cut a long name without terminating it, so the last byte is forced to zero.
    buffer.back() = '\0';
    return std::string(buffer.data());
  }
}

// The resolver's canonical name of a host, empty when it does not know it.
std::string CanonicalName(const std::string& host) {
  if (host.empty()) return std::string();
  struct addrinfo hints {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  struct addrinfo* result = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || !result) return std::string();
  std::string name = result->ai_canonname ? result->ai_canonname : "";
  ::freeaddrinfo(result);
  return name;
}

std::string NisDomain() {
  char buffer[256] = {};
  // The buffer starts zeroed and its last byte is withheld from the call, so the name is
  // terminated at any length. Linux reports "(none)" when no domain is set, which counts as empty
  // here.
  if (::getdomainname(buffer, sizeof(buffer) - 1) != 0) return std::string();
  std::string domain(buffer);
  if (domain == "(none)") return std::string();
  return domain;
}

struct VersionCache {
  int major, minor, build, revision;
};

const VersionCache& Version() {
  // Filled once, safely against threads asking at the same moment.
  static const VersionCache cache{OZ_VERSION_MAJOR, OZ_VERSION_MINOR, OZ_VERSION_BUILD, OZ_VERSION_REVISION};
  return cache;
}

}  // namespace

namespace OvSystemInfo {

CString GetUserNameA() {
  std::string login, fullName;
  if (PasswordEntry(login, fullName)) {
    if (!fullName.empty()) return CString(fullName);
    if (!login.empty()) return CString(login);
  }
  if (const char* user = ::getenv("USER"); user && *user) return CString(user);
  return CString(kUnknown);
}

CString GetComputerNameA() {
  std::string host = HostName();
  if (host.empty()) return CString(kUnknown);
  std::string canonical = CanonicalName(host);
  // Only a canonical name of this host itself counts, not an alias such as
  // "localhost" that the host file may give.
  std::string shortName = host.substr(0, host.find('.'));
  // For the host "pc1" the canonical name "pc1.example.org" is accepted, while "pc10.example.org"
  // fails the test for the dot. In that case the plain host name is returned.
  if (canonical.size() > shortName.size() && canonical.compare(0, shortName.size(), shortName) == 0 &&
      canonical[shortName.size()] == '.')
    return CString(canonical);
  return CString(host);
}

// Takes a bare host or a share path: "\\server\share" is reduced to "server", and a canonical name
// "server.example.org" then gives "example.org". Null, slashes alone or an unresolved host give an
// empty text.
CString GetDomainName(const char* remoteName) {
  std::string name = remoteName ? remoteName : "";
  std::string::size_type start = name.find_first_not_of("\\/");
  if (start == std::string::npos) return CString();
  name = name.substr(start);
  name = name.substr(0, name.find_first_of("\\/"));
  std::string canonical = CanonicalName(name);
  if (canonical.empty()) return CString();
  std::string::size_type dot = canonical.find('.');
  if (dot != std::string::npos && dot + 1 < canonical.size()) return CString(canonical.substr(dot + 1));
  // A host without a DNS domain: the network information domain, if any.
  return CString(NisDomain());
}

CString GetApplicationName() { return OvGetAppName(); }

// The module handle is ignored; the numbers are those built into the program.
void GetApplicationVersion(int& major, int& minor, int& build, int& revision, HMODULE) {
  const VersionCache& version = Version();
  major = version.major;
  minor = version.minor;
  build = version.build;
  revision = version.revision;
}

CString GetApplicationVersion(EVersionFormat format) {
  int major = 0, minor = 0, build = 0, revision = 0;
  GetApplicationVersion(major, minor, build, revision, nullptr);
  return FormatVersion(format, major, minor, build, revision);
}

CString FormatVersion(int format, int major, int minor, int build, int revision) {
  int parts = format;
  if (format <= VersionAuto)
    parts = revision != 0 ? 4 : build != 0 ? 3 : minor != 0 ? 2 : 1;
  CString text;
  switch (parts) {
    case 1: text.Format("%d", major); break;
    case 2: text.Format("%d.%d", major, minor); break;
    case 3: text.Format("%d.%d.%d", major, minor, build); break;
    default: text.Format("%d.%d.%d.%d", major, minor, build, revision); break;
  }
  return text;
}

}  // namespace OvSystemInfo
