/*
 * Keeps the identifiers of a column or row in one string, parted by NULs, with a separate count,
 * and reads and writes them as a stream or as bytes in memory. The count is needed because an
 * empty string stands both for no identifier and for one empty identifier, so each change must
 * keep the two in step. Identifiers are found by walking the NULs, and each way in cuts a text at
 * its first NUL so that none can pass for a separator. Sequential, directory and cursor reading
 * all end in this same joined form.
 */
#include "dataset/descriptors/VarObsInfo.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <typeinfo>

#include "dataset/descriptors/DirectoryEntries.h"
#include "dataset/descriptors/VarObsInfoAccess.h"
#include "dataset/lists/VarObs.h"
#include "streams/persist/RecordCursor.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/Exception.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/identifiers/GetUniqueID.h"
#include "utilities/streamsource/OvStreamError.h"
#include "utilities/strings/OvString.h"

OV_DEFINE_USTREAMABLE_DATA(VarObsInfo, 3, "VOI")

bool ReadBinaryStrings(std::istream& is, std::uint32_t n, std::vector<CString>& out) {
  // Appends to out without clearing it; after a failure the strings read so far remain there.
  for (std::uint32_t i = 0; i < n; ++i) {
    CString text;
    if (!ReadBinaryString(text, is)) return false;
    out.push_back(text);
  }
  return is.good();
}

bool IsBlankText(const char* text) {
  if (text == nullptr) return true;
  // The cast to unsigned char is needed because isspace is undefined for negative char values,
  // which accented letters can have.
  for (; *text; ++text)
    if (!std::isspace(static_cast<unsigned char>(*text))) return false;
  return true;
}

namespace {

// At most this many identifiers: the count is kept in 16 bits.
constexpr std::size_t kMostIDs = 0xffff;

// The identifier as GetUserID gives it: up to its first NUL.
std::size_t VisibleLength(const CString& id) { return std::strlen(id.GetString()); }

// The length of a stored identifier as the descriptor keeps it: up to its
// first NUL.
std::size_t UpToNul(const char* text, std::size_t length) {
  // A stored "AB", NUL, "C" of length 4 gives 2. With length 0 there is nothing to search and the
  // pointer is not read.
  const void* nul = length != 0 ? std::memchr(text, '\0', length) : nullptr;
  return nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : length;
}

// Reads n binary strings into the joined form SetIDs keeps (each up to its
// first NUL, a NUL between two): one text per record instead of a list of
// texts made only to be joined, which read a large list of descriptors
// twice over. Each length is trusted only once the stream delivered the
// text before it.
bool ReadJoinedIDs(std::istream& is, std::uint32_t n, std::string& text) {
  text.clear();
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint16_t length = 0;
    if (!ReadTwoBytes(&length, 1, is)) return false;
    // The NUL goes in even between empty texts: three empty identifiers are stored as two NULs.
    if (i > 0) text.push_back('\0');
    const std::size_t at = text.size();
    // The length has 16 bits, so a damaged one makes the text grow by at most 65535 bytes before
    // the read fails.
    text.resize(at + length);
    if (length != 0 && !is.read(&text[at], length)) return false;
    // Drops what follows a NUL inside the stored text; left in, it would count as a further
    // identifier and disagree with the count.
    text.resize(at + UpToNul(&text[at], length));
  }
  return is.good();
}

}  // namespace

VarObsInfo::VarObsInfo() = default;

VarObsInfo::VarObsInfo(const CString& primaryID) : m_uniqueID(::GetUniqueID()) { SetIDs({primaryID}); }

VarObsInfo::VarObsInfo(const std::vector<CString>& ids) : m_uniqueID(::GetUniqueID()) { SetIDs(ids); }

// The copy keeps the unique ID, so it refers to the same column or row as its source instead of
// drawing a new number.
VarObsInfo::VarObsInfo(const VarObsInfo& other)
    : UStreamBase(), m_idCount(other.m_idCount), m_uniqueID(other.m_uniqueID), m_idText(other.m_idText) {}

VarObsInfo& VarObsInfo::operator=(const VarObsInfo& other) {
  if (this != &other) {
    m_uniqueID = other.m_uniqueID;
    m_idCount = other.m_idCount;
    m_idText = other.m_idText;
  }
  return *this;
}

VarObsInfo::~VarObsInfo() = default;

void VarObsInfo::SetIDs(const std::vector<CString>& ids) {
  if (ids.size() > kMostIDs) throw InvalidArgument(CString("A descriptor holds at most 65535 identifiers."));
  std::string text;
  // Separators plus visible lengths: "A1", "" and "B" need 2 + 2 + 0 + 1 = 5 characters.
  std::size_t length = ids.empty() ? 0 : ids.size() - 1;
  for (const CString& id : ids) length += VisibleLength(id);
  text.reserve(length);
  for (std::size_t k = 0; k < ids.size(); ++k) {
    if (k > 0) text.push_back('\0');
    text.append(ids[k].GetString(), VisibleLength(ids[k]));
  }
  // Members change only once the new text is complete, so an exception while building it leaves
  // the descriptor as it was.
  m_idText.swap(text);
  m_idCount = static_cast<std::uint16_t>(ids.size());
}

// Steps over n - 1 identifiers, so n must already be checked against the count. In "A1", NUL, NUL,
// "B" the start for n = 3 moves from 0 to 3 to 4, where B stands.
std::size_t VarObsInfo::IDStart(int n) const {
  std::size_t start = 0;
  for (int k = 1; k < n; ++k) start += IDLength(start) + 1;
  return start;
}

std::size_t VarObsInfo::IDLength(std::size_t start) const {
  // The last identifier has no NUL after it and ends with the text. If it is empty, start equals
  // the size and the length is 0.
  const std::size_t end = m_idText.find('\0', start);
  return (end == std::string::npos ? m_idText.size() : end) - start;
}

std::vector<CString> VarObsInfo::GetUserIDs() const {
  std::vector<CString> ids;
  ids.reserve(m_idCount);
  for (int n = 1; n <= GetNumIDs(); ++n) ids.emplace_back(GetUserID(n));
  return ids;
}

bool VarObsInfo::operator==(const VarObsInfo& other) const {
  if (typeid(*this) != typeid(other)) return false;
  // The counts decide first, because GetUserID(1) gives "" for a descriptor without identifiers,
  // which would equal an empty primary ID.
  if (m_idCount == 0 || other.m_idCount == 0) return m_idCount == 0 && other.m_idCount == 0;
  return CString(GetUserID(1)).CompareNoCase(other.GetUserID(1)) == 0;
}

const char* VarObsInfo::GetUserID(int n) const {
  if (n < 1 || n > GetNumIDs()) return "";
  // No copy is made: the separator, or the string's own terminator, ends the returned text.
  return m_idText.c_str() + IDStart(n);
}

float VarObsInfo::GetUserFloatID(int n) const {
  if (n < 1 || n > GetNumIDs()) return -99.0f;
  float value = -99.0f;
  if (!OvString::ToFloat(GetUserID(n), value) || !std::isfinite(value)) return -99.0f;
  return value;
}

int VarObsInfo::AddID(const CString& id) {
  // Also keeps the 16-bit count from wrapping round to 0.
  if (m_idCount >= kMostIDs) throw InvalidArgument(CString("A descriptor holds at most 65535 identifiers."));
  // Asks the count, not whether the text is empty: after one empty identifier the text is still
  // empty, yet a separator is due.
  if (m_idCount > 0) m_idText.push_back('\0');
  m_idText.append(id.GetString(), VisibleLength(id));
  ++m_idCount;
  return GetNumIDs();
}

void VarObsInfo::SetUserID(const CString& text, int n, VarObs* owner) {
  if (n < 1) return;
  // Checked before the padding, so a position that is too large changes nothing. Setting "X" at 3
  // when only "A" exists first pads to "A", NUL, NUL and then puts X at the end.
  if (static_cast<std::size_t>(n) > kMostIDs)
    throw InvalidArgument(CString("A descriptor holds at most 65535 identifiers."));
  while (GetNumIDs() < n) AddID(CString());
  if (owner != nullptr) {
    VarObsInfoAccess* access = owner;
    access->ClearInfosByUserID();
    float value = 0.0f;
    // Only the success of the parse matters here. A text that is no number does not take the
    // numeral mark back.
    if (OvString::ToFloat(text.GetString(), value)) access->SetIDIsNumeral(n, true);
  }
  const std::size_t start = IDStart(n);
  // Replaces just the characters of identifier n; the separators stay, so its neighbours keep
  // their positions.
  m_idText.replace(start, IDLength(start), text.GetString(), VisibleLength(text));
}

void VarObsInfo::RemoveID(int n) {
  if (n < 1 || n > GetNumIDs()) return;
  // With "A", NUL, "B", NUL, "C", removing 2 erases two characters from offset 2, and removing 3
  // erases two from offset 3, taking the NUL before it. A sole identifier has no NUL and the text
  // is cleared.
  const std::size_t start = IDStart(n);
  const std::size_t length = IDLength(start);
  // The identifier goes with the NUL that parts it from its neighbour.
  if (n < GetNumIDs()) m_idText.erase(start, length + 1);
  else if (start > 0) m_idText.erase(start - 1, length + 1);
  else m_idText.clear();
  --m_idCount;
}

// ---------------------------------------------------------------------------
// Persistence

bool VarObsInfo::UStreamableStartWrite(std::ostream& os) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool VarObsInfo::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void VarObsInfo::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool VarObsInfo::UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }

bool VarObsInfo::UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }

bool VarObsInfo::UStreamableWrite(std::ostream& os) {
  OutputStreamDirectory dir(os, 2);
  std::ostream& ids = dir.GetOutput(0);
  // Widened first, because WriteFourBytes takes four bytes from the address and m_idCount has two.
  const std::uint32_t n = m_idCount;
  WriteFourBytes(&n, 1, ids);
  for (int k = 1; k <= GetNumIDs(); ++k) WriteBinaryString(GetUserID(k), ids);
  WriteFourBytes(&m_uniqueID, 1, dir.GetOutput(1));
  dir.Close();
  return os.good();
}

bool VarObsInfo::UStreamableRead(std::istream& is) {
  if (!UStreamableReadBases(is)) return false;
  const short version = GetUStreamVersionNumber();
  if (version == 1 || version == 2) return ReadSequential(is, version);
  if (version == 3) return ReadStreamDirectory(is);
  return false;
}

bool VarObsInfo::ReadSequential(std::istream& is, short version) {
  std::uint32_t n = 0;
  if (!ReadFourBytes(&n, 1, is)) return false;
  std::vector<CString> ids;
  // SetIDs throws for more than 65535 identifiers; testing the count here makes a damaged record
  // return false instead.
  if (n > kMostIDs || !ReadBinaryStrings(is, n, ids)) return false;
  SetIDs(ids);
  if (!ReadFourBytes(&m_uniqueID, 1, is)) return false;
  // Version 1 has four more bytes after the unique ID. They are read and dropped so that the next
  // layer starts at the right place.
  if (version == 1) {
    std::uint32_t skipped = 0;
    ReadFourBytes(&skipped, 1, is);
  }
  return is.good();
}

bool VarObsInfo::ReadStreamDirectory(std::istream& is) {
  try {
    InputStreamDirectory dir(is);
    std::istream* in = GetDirEntry(dir, 0, true);
    std::uint32_t n = 0;
    // Read into a local first: an OvStreamError before the swap leaves the old identifiers in
    // place.
    std::string ids;
    const bool idsRead = ReadFourBytes(&n, 1, *in) && n <= kMostIDs && ReadJoinedIDs(*in, n, ids);
    FinishDirEntry(idsRead, *in, true);
    m_idText.swap(ids);
    m_idCount = static_cast<std::uint16_t>(n);
    std::uint32_t id = 0;
    ReadDirEntryUInt32(id, dir, 1, true);
    m_uniqueID = id;
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}

bool VarObsInfo::TakeStoredLayers(RecordCursor& cursor) {
  // The tags come in the order UStreamableStartWrite produces them, this class before its base,
  // with the body after both.
  if (!cursor.Tag(MyStreamableData.GetMagicString(), 3) ||
      !cursor.Tag(UStreamBase::MyStreamableData.GetMagicString(), 1))
    return false;
  std::uint32_t starts[2] = {};
  std::uint32_t end = 0;
  if (!cursor.Directory(2, starts, end)) return false;
  const std::uint32_t n = cursor.U32();
  if (n > kMostIDs) return cursor.Stop();
  std::string ids;
  for (std::uint32_t i = 0; i < n && cursor.Good(); ++i) {
    const std::uint16_t length = cursor.U16();
    const char* text = cursor.Bytes(length);
    if (text == nullptr) break;
    if (i > 0) ids.push_back('\0');
    // Cut as ReadJoinedIDs cuts it, so both readers give the same identifiers.
    ids.append(text, UpToNul(text, length));
  }
  if (!cursor.At(starts[1])) return false;
  const std::uint32_t id = cursor.U32();
  if (!cursor.At(end)) return false;
  // Nothing is assigned before the last position check, so a record that is refused leaves the
  // descriptor unchanged.
  m_idText.swap(ids);
  m_idCount = static_cast<std::uint16_t>(n);
  m_uniqueID = id;
  return true;
}

bool VarObsInfo::FormStoredLayers(RecordForm& form) const {
  form.Tag(MyStreamableData.GetMagicString(), MyStreamableData.GetMyUStreamVersionNumber());
  form.Tag(UStreamBase::MyStreamableData.GetMagicString(), UStreamBase::MyStreamableData.GetMyUStreamVersionNumber());
  form.BeginDirectory(2);
  form.Entry();
  form.U32(m_idCount);
  // Carried along the loop, since asking IDStart for each identifier would walk the text from its
  // beginning every time.
  std::size_t start = 0;
  for (int k = 1; k <= m_idCount; ++k) {
    const std::size_t length = IDLength(start);
    // A binary string has a 16-bit length: 65535 characters still fit, 65536 do not. What was
    // formed before this return stays in the output, and AppendStoredBytes cuts it off.
    if (length > 0xFFFF) return false;
    form.Text(m_idText.data() + start, length);
    start += length + 1;
  }
  form.Entry();
  form.U32(m_uniqueID);
  form.EndDirectory();
  // Says nothing about whether the positions fit the directory; the caller asks form.Fits() for
  // that.
  return true;
}
