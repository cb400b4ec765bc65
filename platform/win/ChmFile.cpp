/*
 * Opens a compiled help file through chmlib, answers lookups by object name, and keeps a few facts
 * read once at opening. Open closes what was open, then parses the system record and the context
 * map through the same Read that callers use. Names pass through one normalising helper before a
 * lookup, so stored names and callers' names meet in the same form. Close drops the handle
 * together with the values parsed from it, so the two never describe different files.
 */
#include "platform/win/ChmFile.h"

#include <chm_lib.h>

#include <algorithm>
#include <cstring>

// Defined here so that the chmlib type stays out of the header.
struct OvChmFile::Handle {
  chmFile* file = nullptr;
};

namespace {

// 64 << 20 is 67,108,864 bytes; an object of exactly that size is still read.
constexpr std::uint64_t kChmMaxObject = 64u << 20;

// Turns "topics\a.htm" into "/topics/a.htm"; an empty name becomes "/".
std::string ChmObjectName(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name.empty() || name[0] != '/') name.insert(name.begin(), '/');
  return name;
}

// Little-endian whatever the host's byte order: 10 01 00 00 gives 0x110, or 272. Returns 0 when
// fewer than four bytes remain, so callers can't tell that from a stored zero.
std::uint32_t ChmLe32(const std::string& bytes, std::size_t at) {
  if (at + 4 > bytes.size()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

int ChmCollect(chmFile*, chmUnitInfo* info, void* context) {
  // The context is the vector that Names passes in; the path is copied into a string of its own.
  static_cast<std::vector<std::string>*>(context)->emplace_back(info->path);
  return CHM_ENUMERATOR_CONTINUE;
}

}  // namespace

OvChmFile::OvChmFile() : m_handle(std::make_unique<Handle>()) {}
// Must stay in this file: the unique_ptr can only delete Handle where the type is complete.
OvChmFile::~OvChmFile() { Close(); }

bool OvChmFile::Open(const std::string& path) {
  Close();
  m_handle->file = chm_open(path.c_str());
  if (m_handle->file == nullptr) return false;
  // Set only after chm_open succeeds, so a failed Open leaves the path empty.
  m_path = path;
  // Both readers need the handle already in place. Neither reports failure: a file without these
  // objects still opens, with an empty title, default topic or map.
  ReadSystem();
  ReadContextMap();
  return true;
}

void OvChmFile::Close() {
  // The null test lets Close run repeatedly, as it does from Open on a fresh object and from the
  // destructor.
  if (m_handle->file != nullptr) chm_close(m_handle->file);
  m_handle->file = nullptr;
  m_path.clear();
  m_defaultTopic.clear();
  m_title.clear();
  m_contexts.clear();
}

bool OvChmFile::IsOpen() const { return m_handle->file != nullptr; }

bool OvChmFile::Read(const std::string& name, std::string& bytes) const {
  // Cleared first, so every failure leaves the caller with an empty buffer and not with old
  // content.
  bytes.clear();
  if (m_handle->file == nullptr) return false;
  chmUnitInfo info;
  const std::string object = ChmObjectName(name);
  if (chm_resolve_object(m_handle->file, object.c_str(), &info) != CHM_RESOLVE_SUCCESS) return false;
  // Checked before the resize, because the length comes from the file and would otherwise decide
  // how much memory is allocated.
  if (info.length > kChmMaxObject) return false;
  bytes.resize(static_cast<std::size_t>(info.length));
  // An empty object is a success with no bytes, unlike a missing one.
  if (info.length == 0) return true;
  const LONGINT64 got = chm_retrieve_object(m_handle->file, &info, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                                            static_cast<LONGINT64>(info.length));
  // A short read counts as failure; a partly filled buffer is never handed out.
  if (got != static_cast<LONGINT64>(info.length)) {
    bytes.clear();
    return false;
  }
  return true;
}

bool OvChmFile::Has(const std::string& name) const {
  if (m_handle->file == nullptr) return false;
  chmUnitInfo info;
  return chm_resolve_object(m_handle->file, ChmObjectName(name).c_str(), &info) == CHM_RESOLVE_SUCCESS;
}

std::vector<std::string> OvChmFile::Names() const {
  std::vector<std::string> names;
  if (m_handle->file != nullptr) chm_enumerate(m_handle->file, CHM_ENUMERATE_ALL, ChmCollect, &names);
  return names;
}

// "#SYSTEM": a version word, then records of a 16-bit code, a 16-bit
// length and the data; code 2 is the default topic, 3 the title.
void OvChmFile::ReadSystem() {
  std::string bytes;
  if (!Read("/#SYSTEM", bytes)) return;
  // Skips the four-byte version word. A record 03 00 05 00 "Help" 00 at offset 4 then has code 3
  // and length 5, sets the title to "Help" and moves on to offset 13.
  std::size_t at = 4;
  while (at + 4 <= bytes.size()) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    const unsigned code = p[0] | (p[1] << 8);
    const std::size_t length = p[2] | (p[3] << 8);
    at += 4;
    // A record claiming more data than is left ends the parse; values from earlier records are
    // kept.
    if (at + length > bytes.size()) break;
    std::string text(bytes.data() + at, length);
    // The length may count a terminator and padding, so the text stops at its first zero, or runs
    // in full if there is none.
    text = text.substr(0, text.find('\0'));
    // Empty text stays empty, since normalising it would give "/" and look like a topic.
    if (code == 2) m_defaultTopic = text.empty() ? text : ChmObjectName(text);
    if (code == 3) m_title = text;
    at += length;
  }
}

// "#IVB": a length, then pairs of a context number and an offset into
// "#STRINGS", where the topic's name ends with a zero.
void OvChmFile::ReadContextMap() {
  std::string ivb, strings;
  if (!Read("/#IVB", ivb) || !Read("/#STRINGS", strings)) return;
  // The stored length excludes its own four bytes, hence the 4. The smaller of the two bounds
  // keeps an overlong count inside the data, and the loop ignores an incomplete last pair.
  const std::size_t end = std::min<std::size_t>(ivb.size(), 4 + static_cast<std::size_t>(ChmLe32(ivb, 0)));
  for (std::size_t at = 4; at + 8 <= end; at += 8) {
    const std::uint32_t context = ChmLe32(ivb, at);
    const std::uint32_t offset = ChmLe32(ivb, at + 4);
    if (offset >= strings.size()) continue;
    // The string's own terminator ends a last name that has no zero in the data.
    const std::string stored(strings.c_str() + offset);
    const std::string object = FindObject(stored);
    // Names matching no object are dropped, and emplace keeps the first entry when a context
    // number repeats.
    if (!object.empty()) m_contexts.emplace(context, object);
  }
}

// Compilers store the topic as written in the project, relative or with
// the folder it was compiled in: the object is the longest tail of the
// stored name that the file holds.
std::string OvChmFile::FindObject(const std::string& stored) const {
  std::string name = ChmObjectName(stored);
  while (!name.empty()) {
    if (Has(name)) return name;
    const std::size_t next = name.find('/', 1);
    if (next == std::string::npos) break;
    name = name.substr(next);
  }
  return std::string();
}

std::string OvChmFile::TopicOfContext(std::uint32_t context) const {
  const auto it = m_contexts.find(context);
  return it == m_contexts.end() ? std::string() : it->second;
}
