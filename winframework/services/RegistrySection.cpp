/*
 * Maps a settings section onto an open registry key, with m_root and m_path naming the key and
 * m_key being the handle that reads and writes go through. The constructor opens or creates the
 * key, the two Change methods move the section to another key, and the destructor closes the
 * handle. Copies and sub-sections take this section's m_key as their root, so that handle has to
 * stay open while they still use their root. After construction, failures are mostly reported as
 * false or an empty result.
 */
#include "winframework/services/RegistrySection.h"

#include <string>

#include "platform/win/Registry.h"
#include "platform/win/Resources.h"
#include "utilities/Exception.h"
#include "utilities/strings/LanguageString.h"

namespace {

constexpr unsigned kKeyNotCreated = 13274;
constexpr unsigned kKeyNotFound = 13275;

const OvStringResource kRegistryStrings[] = {
    {kKeyNotCreated, "Registry Key couldn't be created."},
    {kKeyNotFound, "Registry Key not found."},
};
const OvStringResourceRegistrar kRegistryStringsRegistrar(kRegistryStrings,
                                                          sizeof kRegistryStrings / sizeof kRegistryStrings[0]);

// Deletes every sub-key of key, depth first; false when one cannot be
// opened or the key cannot be queried.
bool DeleteSubKeys(HKEY key) {
  DWORD longest = 0;
  if (RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr) != ERROR_SUCCESS)
    return false;
  // Names are collected before anything is deleted, since removing a key during the enumeration
  // would shift the indexes.
  std::vector<std::string> names;
  // The reported longest length leaves out the terminating null, hence the extra character.
  std::string buffer(longest + 1, '\0');
  for (DWORD i = 0;; ++i) {
    // Capacity on the way in, name length on the way out, so it has to be set again for each call.
    DWORD size = longest + 1;
    if (RegEnumKeyEx(key, i, &buffer[0], &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(buffer.data(), size);
  }
  for (const std::string& name : names) {
    HKEY sub = nullptr;
    if (RegOpenKeyEx(key, name.c_str(), 0, KEY_WRITE | KEY_READ, &sub) != ERROR_SUCCESS) return false;
    // RegDeleteKey refuses a key that still has sub-keys, so the level below goes first.
    DeleteSubKeys(sub);
    RegCloseKey(sub);
    RegDeleteKey(key, name.c_str());
  }
  return true;
}

}  // namespace

// Gives "Printer 2" for "Printer" and 2. Opening and creating indexed sub-sections both use it, so
// the two agree on the name.
CString IndexedSectionName(const char* name, int index) {
  CString text;
  text.Format("%s %d", name ? name : "", index);
  return text;
}

// Tries to open first and creates only when that fails. The destructor does not run after a throw
// from here, but no key is open at either throw.
RegistrySection::RegistrySection(HKEY root, const char* path, unsigned long access, bool create)
    : m_root(root), m_access(access), m_path(path ? path : "") {
  if (RegOpenKeyEx(m_root, m_path, 0, m_access, &m_key) == ERROR_SUCCESS) return;
  m_key = nullptr;
  if (!create) throw Exception(LanguageString::Get(kKeyNotFound));
  if (RegCreateKeyEx(m_root, m_path, 0, nullptr, REG_OPTION_NON_VOLATILE, m_access, nullptr, &m_key, nullptr) !=
      ERROR_SUCCESS) {
    m_key = nullptr;
    throw Exception(LanguageString::Get(kKeyNotCreated));
  }
}

RegistrySection::~RegistrySection() {
  if (m_key) RegCloseKey(m_key);
}

// Opens the empty path below m_key, so the copy's own path is empty and relative to this key. The
// caller owns the result.
ConfigurationSection* RegistrySection::Copy() const { return new RegistrySection(m_key, "", m_access, false); }

// Swaps the last part of the path: "Software\App\Main" with "Other" becomes "Software\App\Other",
// and a path without a backslash is replaced whole. A missing key is created, whatever create was
// at construction.
void RegistrySection::ChangeSection(const char* name) {
  if (!name) return;
  const int slash = m_path.ReverseFind('\\');
  const CString path = slash < 0 ? CString(name) : m_path.Left(slash + 1) + name;
  HKEY key = nullptr;
  if (RegOpenKeyEx(m_root, path, 0, m_access, &key) != ERROR_SUCCESS &&
      RegCreateKeyEx(m_root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, m_access, nullptr, &key, nullptr) !=
          ERROR_SUCCESS)
    return;
  // The old key is closed only once the new one is open, so a failure leaves the section where it
  // was.
  RegCloseKey(m_key);
  m_key = key;
  m_path = path;
}

bool RegistrySection::ChangeSubSection(const char* name, int index) {
  return ChangeSubSection(IndexedSectionName(name, index));
}

// Goes one level down and never creates. m_path grows with it, so that m_root plus m_path still
// names m_key; an empty path takes the name alone, without a leading backslash.
bool RegistrySection::ChangeSubSection(const char* name) {
  if (!name || !*name) return false;
  HKEY key = nullptr;
  if (RegOpenKeyEx(m_key, name, 0, m_access, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(m_key);
  m_key = key;
  m_path = m_path.IsEmpty() ? CString(name) : m_path + "\\" + name;
  return true;
}

ConfigurationSection* RegistrySection::CreateSubSection(const char* name, int index) const {
  return CreateSubSection(IndexedSectionName(name, index));
}

// Creates the key when it is missing and throws when that fails. The caller owns the new section,
// whose path is relative to this one's key.
ConfigurationSection* RegistrySection::CreateSubSection(const char* name) const {
  return new RegistrySection(m_key, name, m_access, true);
}

bool RegistrySection::DeleteKey(const char* name) { return RegDeleteValue(m_key, name) == ERROR_SUCCESS; }

// The key itself is deleted by its path from m_root, after its sub-keys; m_key stays open until
// the destructor or a change of section.
bool RegistrySection::DeleteSection() {
  if (!DeleteSubKeys(m_key)) return false;
  return RegDeleteKey(m_root, m_path) == ERROR_SUCCESS;
}

// A key that cannot be queried counts as empty.
bool RegistrySection::IsEmpty() const {
  DWORD values = 0;
  if (RegQueryInfoKey(m_key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                      nullptr) != ERROR_SUCCESS)
    return true;
  return values == 0;
}

// A sub-key that exists but cannot be opened with m_access counts as absent.
bool RegistrySection::HasSection(const char* name, int) const {
  HKEY key = nullptr;
  if (!name || RegOpenKeyEx(m_key, name, 0, m_access, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

bool RegistrySection::HasKey(const char* name) const {
  DWORD type = 0, size = 0;
  // Without a data buffer only type and size are asked for, so a value of any type counts.
  return RegQueryValueEx(m_key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
}

bool RegistrySection::ReadInt(const char* name, int& value) const {
  DWORD type = 0, data = 0, size = sizeof data;
  // The type check is needed besides the size: the text "123" with its null also takes 4 bytes and
  // would fit into data.
  if (RegQueryValueEx(m_key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&data), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return false;
  value = static_cast<int>(data);
  return true;
}

bool RegistrySection::ReadKey(const char* name, CString& value) const {
  DWORD type = 0, size = 0;
  if (RegQueryValueEx(m_key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  // The first call gives the size, the second the data. The spare byte keeps room for a null;
  // "abc" from WriteKey has size 4, and c_str() then ends the text at the stored null.
  std::string buffer(size + 1, '\0');
  if (RegQueryValueEx(m_key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&buffer[0]), &size) != ERROR_SUCCESS)
    return false;
  buffer.resize(size);
  value = CString(buffer.c_str());
  return true;
}

bool RegistrySection::WriteInt(const char* name, int value) {
  // Negative values survive the round trip: -1 is stored as 0xFFFFFFFF and ReadInt casts it back
  // to -1.
  const DWORD data = static_cast<DWORD>(value);
  return RegSetValueEx(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) ==
         ERROR_SUCCESS;
}

bool RegistrySection::WriteKey(const char* name, const char* value) {
  // Null is stored as an empty text. The terminating null is written too, so an empty text takes
  // one byte.
  const std::string text = value ? value : "";
  return RegSetValueEx(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

std::vector<CString> RegistrySection::GetSectionNames() const {
  std::vector<CString> names;
  DWORD count = 0, longest = 0;
  if (RegQueryInfoKey(m_key, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr) != ERROR_SUCCESS)
    return names;
  std::string buffer(longest + 1, '\0');
  // An enumeration that fails midway ends the list early, with the names found so far.
  for (DWORD i = 0; i < count; ++i) {
    DWORD size = longest + 1;
    if (RegEnumKeyEx(m_key, i, &buffer[0], &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(std::string(buffer.data(), size).c_str());
  }
  return names;
}
