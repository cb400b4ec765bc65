#include "utilities/config/ConfigurationSection.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

#include "utilities/strings/OvString.h"

namespace {

// strtol base 10 over the whole text (leading blanks and a sign allowed).
// A number outside the range of T is refused rather than wrapped.
template <class T>
bool ParseWhole(const char* text, T& value) {
  char* end = nullptr;
  errno = 0;
  const long long number = std::strtoll(text, &end, 10);
  if (*end != '\0') return false;
  if (errno == ERANGE || number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max())
    return false;
  value = static_cast<T>(number);
  return true;
}

bool WholeDouble(const CString& text, double& value) {
  char* end = nullptr;
  value = OvString::ovstrtod(text.GetString(), &end);
  return end && *end == '\0';
}

// "%g" with a decimal point whatever the user's numeric locale, as the
// array forms store their values.
std::string PointG(double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

// "%g" in the run-time library's current numeric locale.
std::string LocaleG(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

}  // namespace

ConfigurationSection::~ConfigurationSection() = default;

ConfigurationSection* ConfigurationSection::CopyAndChangeSection(const char* name) const {
  ConfigurationSection* copy = Copy();
  if (copy) copy->ChangeSection(name);
  return copy;
}

ConfigurationSection* ConfigurationSection::CopyAndChangeSubSection(const char* name, int index) {
  ConfigurationSection* copy = Copy();
  if (copy && !copy->ChangeSubSection(name, index)) {
    delete copy;
    return nullptr;
  }
  return copy;
}

ConfigurationSection* ConfigurationSection::CopyAndChangeSubSection(const char* name) const {
  ConfigurationSection* copy = Copy();
  if (copy && !copy->ChangeSubSection(name)) {
    delete copy;
    return nullptr;
  }
  return copy;
}

ConfigurationSectionVector* ConfigurationSection::GetAllSubSections(const char*) const { return nullptr; }

int ConfigurationSection::NumSubSections(const char*) const { return -1; }

bool ConfigurationSection::ReadKey(const char* key, std::string& value) const {
  CString text;
  if (!ReadKey(key, text)) return false;
  value = text.str();
  return true;
}

bool ConfigurationSection::ReadKey(const char* key, char* buffer, unsigned int size) const {
  CString text;
  if (!ReadKey(key, text)) return false;
  const unsigned int length = static_cast<unsigned int>(text.GetLength());
  const unsigned int n = length < size ? length : size;
  std::memcpy(buffer, text.GetString(), n);
  buffer[n] = '\0';
  return true;
}

bool ConfigurationSection::WriteKey(const char* key, const std::string& value) {
  return WriteKey(key, value.c_str());
}

bool ConfigurationSection::ReadBool(const char* key, bool& value) const {
  CString text;
  if (!ReadKey(key, text)) return false;
  value = text != "0";
  return true;
}

bool ConfigurationSection::WriteBool(const char* key, bool value) { return WriteKey(key, value ? "1" : "0"); }

bool ConfigurationSection::ReadInt(const char* key, int& value) const {
  CString text;
  if (!ReadKey(key, text)) return false;
  return ParseWhole(text.GetString(), value);
}

bool ConfigurationSection::ReadLong(const char* key, long& value) const {
  CString text;
  if (!ReadKey(key, text)) return false;
  return ParseWhole(text.GetString(), value);
}

bool ConfigurationSection::WriteInt(const char* key, int value) {
  CString text;
  text.Format("%d", value);
  return WriteKey(key, text.GetString());
}

bool ConfigurationSection::WriteLong(const char* key, long value) {
  CString text;
  text.Format("%ld", value);
  return WriteKey(key, text.GetString());
}

bool ConfigurationSection::ReadDouble(const char* key, double& value) const {
  CString text;
  if (!ReadKey(key, text)) return false;
  return WholeDouble(text, value);
}

bool ConfigurationSection::ReadFloat(const char* key, float& value) const {
  CString text;
  if (!ReadKey(key, text)) return false;
  double number = 0.0;
  const bool whole = WholeDouble(text, number);
  value = static_cast<float>(number);
  return whole;
}

bool ConfigurationSection::WriteFloat(const char* key, double value) {
  return WriteKey(key, PointG(value).c_str());
}

bool ConfigurationSection::ReadBoolVector(const char* key, std::vector<bool>& values) const {
  CString text;
  if (!ReadKey(key, text)) return false;
  if (text.IsEmpty()) return true;
  values.clear();
  while (!text.IsEmpty()) values.push_back(OvString::SplitString(text, ';') != "0");
  return true;
}

bool ConfigurationSection::ReadIntVector(const char* key, std::vector<int>& values) const {
  CString text;
  if (!ReadKey(key, text)) return false;
  if (text.IsEmpty()) return true;
  values.clear();
  while (!text.IsEmpty()) {
    int value = 0;
    if (!ParseWhole(OvString::SplitString(text, ';').GetString(), value)) break;
    values.push_back(value);
  }
  return true;
}

bool ConfigurationSection::ReadFloatVector(const char* key, std::vector<float>& values) const {
  CString text;
  if (!ReadKey(key, text)) return false;
  if (text.IsEmpty()) return true;
  values.clear();
  while (!text.IsEmpty()) {
    float value = 0.0f;
    if (!OvString::ToFloat(OvString::SplitString(text, ';').GetString(), value)) break;
    values.push_back(value);
  }
  return true;
}

namespace {

template <class T>
int ReadArray(const ConfigurationSection& section, const char* key, T* values, int n) {
  CString text;
  if (!section.ReadKey(key, text)) return 0;
  int stored = 0;
  // The loop runs once for the empty text, which stores one 0.
  do {
    if (stored >= n) break;
    double value = 0.0;
    if (!WholeDouble(OvString::SplitString(text, ';'), value)) break;
    values[++stored] = static_cast<T>(value);
  } while (!text.IsEmpty());
  return stored;
}

template <class T>
std::string JoinArray(const T* values, unsigned int n) {
  std::string text;
  for (unsigned int i = 1; i <= n; ++i) {
    if (i > 1) text += ';';
    text += PointG(values[i]);
  }
  return text;
}

}  // namespace

int ConfigurationSection::ReadFloatVector(const char* key, float* values, int n) const {
  return ReadArray(*this, key, values, n);
}

int ConfigurationSection::ReadDoubleVector(const char* key, double* values, int n) const {
  return ReadArray(*this, key, values, n);
}

void ConfigurationSection::WriteDoubleVector(const char* key, const double* values, unsigned int n) {
  WriteKey(key, JoinArray(values, n).c_str());
}

void ConfigurationSection::WriteFloatVector(const char* key, const float* values, unsigned int n) {
  WriteKey(key, JoinArray(values, n).c_str());
}

void ConfigurationSection::WriteBoolVector(const char* key, const std::vector<bool>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ';';
    text += values[i] ? '1' : '0';
  }
  WriteKey(key, text.c_str());
}

void ConfigurationSection::WriteIntVector(const char* key, const std::vector<int>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ';';
    text += std::to_string(values[i]);
  }
  WriteKey(key, text.c_str());
}

void ConfigurationSection::WriteFloatVector(const char* key, const std::vector<float>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ';';
    text += LocaleG(values[i]);
  }
  WriteKey(key, text.c_str());
}

namespace {

// Every piece, empty ones included: one more than the number of separators.
template <class S>
int SplitAll(const std::string& text, char separator, std::vector<S>& values) {
  values.clear();
  if (text.empty()) return 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t found = text.find(separator, start);
    if (found == std::string::npos) {
      values.push_back(S(text.substr(start)));
      break;
    }
    values.push_back(S(text.substr(start, found - start)));
    start = found + 1;
  }
  return static_cast<int>(values.size());
}

std::string JoinAll(const std::vector<std::string>& values, char separator) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += separator;
    text += values[i];
  }
  return text;
}

}  // namespace

int ConfigurationSection::ReadStringVector(const char* key, std::vector<CString>& values, char separator) const {
  CString text;
  if (!ReadKey(key, text)) return 0;
  return SplitAll(text.str(), separator, values);
}

bool ConfigurationSection::WriteStringVector(const char* key, const std::vector<CString>& values, char separator) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += separator;
    text += values[i].str();
  }
  return WriteKey(key, text.c_str());
}

namespace ConfigurationSectionUtilities {

ConfigurationSection* CreateSubSection(const ConfigurationSection* section, const char* path) {
  if (!section) return nullptr;
  CString rest(path);
  const ConfigurationSection* current = section;
  ConfigurationSection* result = nullptr;
  do {
    const CString name = OvString::SplitString(rest, '/');
    result = current->CreateSubSection(name.GetString());
    if (current != section) delete current;
    current = result;
  } while (result && !rest.IsEmpty());
  return result;
}

bool HasSubSection(const ConfigurationSection* section, const char* path, int index) {
  if (!section) return false;
  ConfigurationSection* copy = section->Copy();
  if (!copy) return false;
  CString rest(path);
  bool found = true;
  while (found && !rest.IsEmpty()) found = copy->ChangeSubSection(OvString::SplitString(rest, '/').GetString(), index);
  delete copy;
  return found;
}

bool WriteStringVector(ConfigurationSection* section, const char* key, const std::vector<std::string>& values,
                       char separator) {
  return section->WriteKey(key, JoinAll(values, separator));
}

int ReadStringVector(const ConfigurationSection* section, const char* key, std::vector<std::string>& values,
                     char separator) {
  std::string text;
  if (!section->ReadKey(key, text)) return 0;
  return SplitAll(text, separator, values);
}

}  // namespace ConfigurationSectionUtilities
