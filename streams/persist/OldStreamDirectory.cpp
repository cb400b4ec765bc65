#include "streams/persist/OldStreamDirectory.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>

#include "streams/persist/StoredPosition.h"
#include "utilities/bytestream/ByteStream.h"

namespace {

constexpr char kTag[12] = {'\x01', 'S', 't', 'r', 'e', 'a', 'm', '\x02', 'D', 'i', 'r', '\0'};
constexpr std::size_t kMaxName = 11;
constexpr std::size_t kNameField = 12;
constexpr std::size_t kTableEntrySize = 4 + kNameField;

using Entry = OldOutputStreamDirectory::Entry;

std::string StoredName(const char* name) {
  if (!name) return std::string();
  return std::string(name, strnlen(name, kMaxName));
}

// FNV-1 over the stored name; characters count as signed 8-bit values, as the
// stored tables were sorted that way.
std::uint32_t NameHash(const std::string& name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    hash *= 16777619u;
    hash ^= static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
  }
  return hash;
}

bool EntryLess(const Entry& a, const Entry& b) {
  if (a.hash != b.hash) return a.hash < b.hash;
  // std::string compares its bytes as unsigned characters.
  return a.name.compare(b.name) < 0;
}

using streamdirectory::StoredPosition;

}  // namespace

// ---------------------------------------------------------------------------
// OldOutputStreamDirectory

OldOutputStreamDirectory::OldOutputStreamDirectory(std::ostream& os) : m_os(os) {
  WriteBytes(kTag, sizeof kTag, m_os);
  if (!StoredPosition(m_os.tellp(), m_tablePosField)) {
    m_os.setstate(std::ios::badbit);
    return;
  }
  const std::uint32_t zeros[2] = {0, 0};
  WriteFourBytes(zeros, 2, m_os);
}

OldOutputStreamDirectory::~OldOutputStreamDirectory() { Close(); }

std::ostream& OldOutputStreamDirectory::GetOutput(const char* name) {
  std::uint32_t pos = 0;
  if (m_closed || !StoredPosition(m_os.tellp(), pos)) {
    m_os.setstate(std::ios::badbit);
    return m_os;
  }
  Entry entry;
  entry.name = StoredName(name);
  entry.hash = NameHash(entry.name);
  entry.offset = pos;
  if (!m_entries.empty() && m_entries.back().offset == pos)
    m_entries.back() = std::move(entry);
  else
    m_entries.push_back(std::move(entry));
  return m_os;
}

void OldOutputStreamDirectory::Close() {
  if (m_closed) return;
  m_closed = true;
  std::uint32_t table = 0;
  if (!StoredPosition(m_os.tellp(), table)) {
    m_os.setstate(std::ios::badbit);
    return;
  }
  if (!m_entries.empty() && m_entries.back().offset == table) m_entries.pop_back();
  std::stable_sort(m_entries.begin(), m_entries.end(), EntryLess);

  const std::uint32_t count = static_cast<std::uint32_t>(m_entries.size());
  WriteFourBytes(&count, 1, m_os);
  for (const Entry& e : m_entries) {
    char field[kNameField] = {};
    std::memcpy(field, e.name.data(), std::min(e.name.size(), kMaxName));
    WriteFourBytes(&e.offset, 1, m_os);
    WriteBytes(field, kNameField, m_os);
  }
  std::uint32_t behind = 0;
  if (!StoredPosition(m_os.tellp(), behind) || !m_os.seekp(m_tablePosField)) {
    m_os.setstate(std::ios::badbit);
    return;
  }
  WriteFourBytes(&table, 1, m_os);
  if (!m_os.seekp(behind)) m_os.setstate(std::ios::badbit);
}

// ---------------------------------------------------------------------------
// OldInputStreamDirectory

OldInputStreamDirectory::OldInputStreamDirectory(std::istream& is) { Open(is); }

OldInputStreamDirectory::~OldInputStreamDirectory() { Close(); }

bool OldInputStreamDirectory::CheckMagicString(std::istream& is) {
  if (!is.good()) return false;
  char tag[sizeof kTag] = {};
  return ReadBytes(tag, sizeof tag, is) && std::memcmp(tag, kTag, sizeof kTag) == 0;
}

bool OldInputStreamDirectory::Open(std::istream& is) {
  if (m_open) return false;
  auto refuse = [&is] {
    is.setstate(std::ios::badbit);
    return false;
  };
  if (!CheckMagicString(is)) return refuse();
  std::uint32_t table = 0;
  std::uint32_t dataStart = 0;
  if (!ReadFourBytes(&table, 1, is)) return refuse();
  std::uint32_t reserved = 0;
  if (!ReadFourBytes(&reserved, 1, is) || !StoredPosition(is.tellg(), dataStart)) return refuse();
  // The table follows the data; entries point into the data.
  if (table < dataStart || !is.seekg(table)) return refuse();

  std::uint32_t count = 0;
  if (!ReadFourBytes(&count, 1, is)) return refuse();
  // The count is bounded by the bytes the table can hold before the end of
  // the stream, so a corrupt count allocates nothing.
  const std::streampos tableBody = is.tellg();
  if (!is.seekg(0, std::ios::end)) return refuse();
  const std::streamoff available = is.tellg() - tableBody;
  if (!is.seekg(tableBody) || available < 0 ||
      static_cast<std::uint64_t>(count) * kTableEntrySize > static_cast<std::uint64_t>(available))
    return refuse();

  std::vector<Entry> entries;
  entries.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    Entry e;
    char field[kNameField] = {};
    if (!ReadFourBytes(&e.offset, 1, is) || !ReadBytes(field, kNameField, is)) return refuse();
    if (e.offset < dataStart || e.offset > table) return refuse();
    e.name = StoredName(field);
    e.hash = NameHash(e.name);
    entries.push_back(std::move(e));
  }
  std::stable_sort(entries.begin(), entries.end(), EntryLess);
  if (!StoredPosition(is.tellg(), m_behindTable)) return refuse();

  m_entries = std::move(entries);
  m_is = &is;
  m_open = true;
  return true;
}

std::istream* OldInputStreamDirectory::GetInput(const char* name) {
  if (!m_open || !m_is->good()) return nullptr;
  Entry key;
  key.name = StoredName(name);
  key.hash = NameHash(key.name);
  auto found = std::lower_bound(m_entries.begin(), m_entries.end(), key, EntryLess);
  if (found == m_entries.end() || found->hash != key.hash || found->name != key.name)
    return nullptr;
  if (!m_is->seekg(found->offset)) {
    m_is->setstate(std::ios::badbit);
    return nullptr;
  }
  return m_is;
}

void OldInputStreamDirectory::Close() {
  if (!m_open) return;
  m_is->seekg(m_behindTable);
  m_entries.clear();
  m_is = nullptr;
  m_open = false;
}

bool OldInputStreamDirectory::IsStreamDirectory(const std::istream& stream) {
  std::istream& is = const_cast<std::istream&>(stream);
  if (!is.good()) return false;
  const std::streampos start = is.tellg();
  const bool found = CheckMagicString(is);
  is.clear();
  is.seekg(start);
  return found;
}
