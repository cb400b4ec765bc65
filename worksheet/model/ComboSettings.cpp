#include "worksheet/model/ComboSettings.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "platform/window/BasicControls.h"
#include "utilities/strings/OvString.h"

namespace {

char* AllocBuffer(int capacity) {
  char* buffer = static_cast<char*>(std::calloc(static_cast<std::size_t>(capacity < 1 ? 1 : capacity), 1));
  if (buffer == nullptr) throw std::bad_alloc();
  return buffer;
}

}  // namespace

ComboSettings::ComboSettings()
    : m_refCount(new int(1)), m_buffer(AllocBuffer(1)), m_count(0), m_capacity(0), m_length(0) {}

ComboSettings::ComboSettings(const std::vector<CString>& choices) : ComboSettings() {
  int capacity = static_cast<int>(choices.size());
  for (const CString& c : choices) capacity += c.GetLength();
  if (capacity < 1) capacity = 1;
  std::free(m_buffer);
  m_buffer = AllocBuffer(capacity + 1);
  m_capacity = capacity;
  for (const CString& c : choices) AddSetting(c);
}

ComboSettings::ComboSettings(char** list, int n) : ComboSettings() {
  if (list == nullptr || n <= 0) return;
  int capacity = n;
  for (int i = 1; i <= n; ++i) capacity += list[i] ? static_cast<int>(std::strlen(list[i])) : 0;
  std::free(m_buffer);
  m_buffer = AllocBuffer(capacity + 1);
  m_capacity = capacity;
  for (int i = 1; i <= n; ++i) AddSetting(list[i] ? list[i] : "");
}

ComboSettings::ComboSettings(const ComboSettings& other)
    : m_refCount(other.m_refCount), m_buffer(other.m_buffer), m_count(other.m_count),
      m_capacity(other.m_capacity), m_length(other.m_length) {
  ++*m_refCount;
}

ComboSettings& ComboSettings::operator=(const ComboSettings& other) {
  if (this == &other || m_buffer == other.m_buffer) return *this;
  Release();
  m_refCount = other.m_refCount;
  m_buffer = other.m_buffer;
  m_count = other.m_count;
  m_capacity = other.m_capacity;
  m_length = other.m_length;
  ++*m_refCount;
  return *this;
}

ComboSettings::~ComboSettings() { Release(); }

void ComboSettings::Release() {
  if (--*m_refCount == 0) {
    delete m_refCount;
    std::free(m_buffer);
  }
  m_refCount = nullptr;
  m_buffer = nullptr;
}

void ComboSettings::UnLink() {
  if (*m_refCount == 1) return;
  // The copies of other holders keep the text as it was.
  char* copy = AllocBuffer(m_capacity + 1);
  std::memcpy(copy, m_buffer, static_cast<std::size_t>(m_length) + 1);
  --*m_refCount;
  m_refCount = new int(1);
  m_buffer = copy;
}

void ComboSettings::AddSetting(const char* text) {
  UnLink();
  if (text == nullptr) text = "";
  const int add = static_cast<int>(std::strlen(text));
  if (m_capacity < m_length + add + 4) {
    const int capacity = m_length + add + 204;
    char* grown = static_cast<char*>(std::realloc(m_buffer, static_cast<std::size_t>(capacity) + 1));
    if (grown == nullptr) throw std::bad_alloc();
    m_buffer = grown;
    m_capacity = capacity;
  }
  if (m_count > 0) m_buffer[m_length++] = '\t';
  std::memcpy(m_buffer + m_length, text, static_cast<std::size_t>(add) + 1);
  m_length += add;
  ++m_count;
}

void ComboSettings::ReserveSettings(int count, int length) {
  UnLink();
  const long wanted = static_cast<long>(count) * (length + 2);
  if (wanted <= m_capacity || wanted > (1L << 30)) return;
  char* grown = static_cast<char*>(std::realloc(m_buffer, static_cast<std::size_t>(wanted) + 1));
  if (grown == nullptr) throw std::bad_alloc();
  m_buffer = grown;
  m_capacity = static_cast<int>(wanted);
}

void ComboSettings::Clear() {
  UnLink();
  m_buffer[0] = '\0';
  m_count = 0;
  m_length = 0;
}

bool ComboSettings::Locate(int n, int& start, int& length) const {
  if (n <= 0) n = 1;
  if (n > m_count) return false;
  int pos = 0;
  for (int i = 1; i < n; ++i) {
    const char* tab = std::strchr(m_buffer + pos, '\t');
    if (tab == nullptr) return false;
    pos = static_cast<int>(tab - m_buffer) + 1;
  }
  const char* tab = std::strchr(m_buffer + pos, '\t');
  start = pos;
  length = tab ? static_cast<int>(tab - m_buffer) - pos : m_length - pos;
  return true;
}

CString ComboSettings::GetSetting(int n) const {
  int start = 0, length = 0;
  if (!Locate(n, start, length)) return CString();
  return CString(m_buffer + start, length);
}

void ComboSettings::GetSetting(int n, char** out) const {
  if (out == nullptr) return;
  std::free(*out);
  *out = nullptr;
  int start = 0, length = 0;
  if (!Locate(n, start, length)) return;
  *out = AllocBuffer(length + 1);
  std::memcpy(*out, m_buffer + start, static_cast<std::size_t>(length));
}

int ComboSettings::GetIndex(const char* text) const {
  if (text == nullptr) return 0;
  const int wanted = static_cast<int>(std::strlen(text));
  for (int i = 1; i <= m_count; ++i) {
    int start = 0, length = 0;
    if (Locate(i, start, length) && length == wanted && strncasecmp(m_buffer + start, text, wanted) == 0)
      return i;
  }
  return 0;
}

int ComboSettings::GetIndex(char* text) const {
  if (text == nullptr) return 0;
  OvString::TrimWhiteSpace(text);
  const int index = GetIndex(static_cast<const char*>(text));
  if (index > 0) {
    int start = 0, length = 0;
    // Same length as the trimmed text: the choice's spelling fits in place.
    if (Locate(index, start, length)) std::memcpy(text, m_buffer + start, static_cast<std::size_t>(length));
  }
  return index;
}

bool ComboSettings::operator==(const ComboSettings& other) const {
  return m_count == other.m_count && m_count > 0 && std::strcmp(m_buffer, other.m_buffer) == 0;
}

void ComboSettings::FillComboBox(CComboBox* box, const char* current) const {
  if (box == nullptr) return;
  box->ResetContent();
  int selected = -1;
  for (int i = 1; i <= m_count; ++i) {
    const CString choice = GetSetting(i);
    const int at = box->AddString(choice);
    if (selected < 0 && current != nullptr && choice == current) selected = at;
  }
  box->SetCurSel(selected);
}
