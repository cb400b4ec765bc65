#include "dataset/descriptors/VarObsInfo.h"

#include <cctype>
#include <cmath>
#include <istream>
#include <ostream>
#include <typeinfo>

#include "dataset/descriptors/DirectoryEntries.h"
#include "dataset/descriptors/VarObsInfoAccess.h"
#include "dataset/lists/VarObs.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/identifiers/GetUniqueID.h"
#include "utilities/streamsource/OvStreamError.h"
#include "utilities/strings/OvString.h"

OV_DEFINE_USTREAMABLE_DATA(VarObsInfo, 3, "VOI")

bool ReadBinaryStrings(std::istream& is, std::uint32_t n, std::vector<CString>& out) {
  for (std::uint32_t i = 0; i < n; ++i) {
    CString text;
    if (!ReadBinaryString(text, is)) return false;
    out.push_back(text);
  }
  return is.good();
}

bool IsBlankText(const char* text) {
  if (text == nullptr) return true;
  for (; *text; ++text)
    if (!std::isspace(static_cast<unsigned char>(*text))) return false;
  return true;
}

VarObsInfo::VarObsInfo() = default;

VarObsInfo::VarObsInfo(const CString& primaryID) : m_uniqueID(::GetUniqueID()), m_ids{primaryID} {}

VarObsInfo::VarObsInfo(const std::vector<CString>& ids) : m_uniqueID(::GetUniqueID()), m_ids(ids) {}

VarObsInfo::VarObsInfo(const VarObsInfo& other)
    : UStreamBase(), m_uniqueID(other.m_uniqueID), m_ids(other.m_ids) {}

VarObsInfo& VarObsInfo::operator=(const VarObsInfo& other) {
  if (this != &other) {
    m_uniqueID = other.m_uniqueID;
    m_ids = other.m_ids;
  }
  return *this;
}

VarObsInfo::~VarObsInfo() = default;

bool VarObsInfo::operator==(const VarObsInfo& other) const {
  if (typeid(*this) != typeid(other)) return false;
  if (m_ids.empty() || other.m_ids.empty()) return m_ids.empty() && other.m_ids.empty();
  return m_ids.front().CompareNoCase(other.m_ids.front()) == 0;
}

const char* VarObsInfo::GetUserID(int n) const {
  if (n < 1 || n > GetNumIDs()) return "";
  return m_ids[static_cast<std::size_t>(n - 1)].GetString();
}

float VarObsInfo::GetUserFloatID(int n) const {
  if (n < 1 || n > GetNumIDs()) return -99.0f;
  float value = -99.0f;
  if (!OvString::ToFloat(GetUserID(n), value) || !std::isfinite(value)) return -99.0f;
  return value;
}

int VarObsInfo::AddID(const CString& id) {
  m_ids.push_back(id);
  return GetNumIDs();
}

void VarObsInfo::SetUserID(const CString& text, int n, VarObs* owner) {
  if (n < 1) return;
  if (GetNumIDs() < n) m_ids.resize(static_cast<std::size_t>(n));
  if (owner != nullptr) {
    VarObsInfoAccess* access = owner;
    access->ClearInfosByUserID();
    float value = 0.0f;
    if (OvString::ToFloat(text.GetString(), value)) access->SetIDIsNumeral(n, true);
  }
  m_ids[static_cast<std::size_t>(n - 1)] = text;
}

void VarObsInfo::RemoveID(int n) {
  if (n < 1 || n > GetNumIDs()) return;
  m_ids.erase(m_ids.begin() + (n - 1));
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
  const std::uint32_t n = static_cast<std::uint32_t>(m_ids.size());
  WriteFourBytes(&n, 1, ids);
  for (const CString& id : m_ids) WriteBinaryString(id.GetString(), ids);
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
  if (!ReadBinaryStrings(is, n, ids)) return false;
  m_ids.swap(ids);
  if (!ReadFourBytes(&m_uniqueID, 1, is)) return false;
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
    std::vector<CString> ids;
    const bool idsRead = ReadFourBytes(&n, 1, *in) && ReadBinaryStrings(*in, n, ids);
    FinishDirEntry(idsRead, *in, true);
    m_ids.swap(ids);
    std::uint32_t id = 0;
    ReadDirEntryUInt32(id, dir, 1, true);
    m_uniqueID = id;
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}
