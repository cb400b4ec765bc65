/*
 * Keeps variables on top of VarObs, sees to it that the constant variable is among them, and
 * resolves a stored ID to the default date/time variable. The resolved pointer is cached; setting
 * the ID, marking the list dirty and finishing a read each drop it, and the next
 * GetDefaultTimeVariable searches again. In a stream, the class's own header comes first, then the
 * VarObs layer, then a directory with the ID. Reading follows the same order, but falls back to a
 * bare VarObs record when the header is not found.
 */
#include "dataset/lists/NCVariables.h"

#include <istream>
#include <ostream>

#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/DirectoryEntries.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"

OV_DEFINE_USTREAMABLE_DATA(NCVariables, 1, "NCV")

NCVariables::NCVariables() : m_defaultTimeID(NCNoUniqueID) { AddConstantVariable(); }

NCVariables::~NCVariables() = default;

// The unique ID is set before the item joins the list, as it is the key by which AfterRead looks
// for the constant. No user ID index is passed.
void NCVariables::AddConstantVariable() {
  QuantitativeVariableInfo* constant =
      new QuantitativeVariableInfo(CString(LanguageString::Get(10151)), CString(), -1, -1, VariableInfo::Ordinary);
  constant->SetUniqueID(NCConstantUniqueID);
  VarObs::Add(constant, nullptr);
}

VariableInfo* NCVariables::Add(VariableInfo* info, InfosByUserID* index) {
  VarObs::Add(info, index);
  return info;
}

// Unlike the observation list, a miss gives null here, so callers must test the result.
VariableInfo* NCVariables::operator[](unsigned long uniqueID) {
  return static_cast<VariableInfo*>(VarObs::operator[](uniqueID));
}

const VariableInfo* NCVariables::operator[](unsigned long uniqueID) const {
  return static_cast<const VariableInfo*>(VarObs::operator[](uniqueID));
}

const char* NCVariables::GetUserID(unsigned long uniqueID, int column) const {
  const VariableInfo* info = (*this)[uniqueID];
  return info != nullptr ? info->GetUserID(column) : "";
}

unsigned long NCVariables::GetConstantInfoID() const { return NCConstantUniqueID; }

// A null result is cached as well, which is why a separate flag tells whether the search was done.
const DateTimeVariableInfo* NCVariables::GetDefaultTimeVariable() const {
  if (m_defaultTimeID == NCNoDefaultTimeID) return nullptr;
  if (m_defaultTimeKnown) return m_defaultTime;
  const DateTimeVariableInfo* result = nullptr;
  for (const auto& entry : *this) {
    const DateTimeVariableInfo* dateTime = dynamic_cast<const DateTimeVariableInfo*>(entry.second);
    if (dateTime == nullptr) continue;
    if (dateTime->GetUniqueID() == m_defaultTimeID) {
      result = dateTime;
      break;
    }
    // The first date/time variable is kept as a fallback while the search goes on. With the
    // setting 7 and date/time variables 3 and 7, 3 is kept and then replaced by 7; without a 7 in
    // the list, 3 is the answer. With NCNoUniqueID there is no ID to look for, so the first one
    // ends the loop.
    if (result == nullptr) {
      result = dateTime;
      if (m_defaultTimeID == NCNoUniqueID) break;
    }
  }
  m_defaultTime = result;
  m_defaultTimeKnown = true;
  return result;
}

void NCVariables::SetDefaultTimeID(unsigned long id) {
  // Narrowed to 32 bits, the width in which the stream stores the ID.
  m_defaultTimeID = static_cast<std::uint32_t>(id);
  m_defaultTimeKnown = false;
  m_defaultTime = nullptr;
}

void NCVariables::SetIsDirty(bool dirty) {
  VarObs::SetIsDirty(dirty);
  m_defaultTimeKnown = false;
  m_defaultTime = nullptr;
}

bool NCVariables::IncludedYExsists(std::set<int>& classes) const {
  classes.clear();
  bool found = false;
  for (const auto& entry : *this) {
    const VariableInfo* info = static_cast<const VariableInfo*>(entry.second);
    if (info->GetVariableBlock() != VariableInfo::YIncluded ||
        info->GetVariableType() == VariableInfo::BatchCondition)
      continue;
    // A variable without classes settles the answer: 0 goes into the set and the variables after
    // it are not looked at.
    if (info->GetClasses().empty()) {
      classes.insert(0);
      return true;
    }
    classes.insert(info->GetClasses().begin(), info->GetClasses().end());
    found = true;
  }
  return found;
}

CString NCVariables::GetIDLabelDescription(int column) const {
  if (column == 1) return CString(LanguageString::Get(10152));
  return OvString::Format(LanguageString::Get(10153), GetIDLabel(column, false).GetString());
}

ClassID* NCVariables::GetClassID() {
  static ClassID id("NCVariables");
  return &id;
}

ClassID* NCVariables::IsClass(int level) const {
  if (level <= 0) return GetClassID();
  return VarObs::IsClass(level - 1);
}

// ---------------------------------------------------------------------------
// Persistence

bool NCVariables::UStreamableStartWrite(std::ostream& os) {
  // A repeated call within one pass reports success and writes nothing; UStreamableReset arms the
  // next pass.
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool NCVariables::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  // The position is taken before the header check uses up bytes, so that the fallback below can
  // start again from the same place.
  const std::istream::pos_type begin = is.tellg();
  if (MyStreamableData.Check(is)) return UStreamableRead(is);
  // Variable lists of older files carry no layer of their own.
  if (begin == std::istream::pos_type(-1)) return false;
  // The failed check may have left error bits set, and seekg would fail with them. The default
  // time ID is then reset because the older layout has none, which makes the first date/time
  // variable the default.
  is.clear();
  if (!is.seekg(begin)) return false;
  SetDefaultTimeID(NCNoUniqueID);
  return VarObs::UStreamableStartRead(is);
}

void NCVariables::UStreamableReset() {
  m_started = false;
  VarObs::UStreamableReset();
}

bool NCVariables::UStreamableWriteBases(std::ostream& os) { return VarObs::UStreamableStartWrite(os); }

bool NCVariables::UStreamableReadBases(std::istream& is) { return VarObs::UStreamableStartRead(is); }

bool NCVariables::UStreamableWrite(std::ostream& os) {
  OutputStreamDirectory dir(os, 2);
  // Only entry 1 of the two is filled; UStreamableRead asks for the same number.
  WriteFourBytes(&m_defaultTimeID, 1, dir.GetOutput(1));
  dir.Close();
  return os.good();
}

bool NCVariables::UStreamableRead(std::istream& is) {
  // The VarObs layer stands before the directory in the stream, so it must be read first.
  if (!UStreamableReadBases(is)) return false;
  if (GetUStreamVersionNumber() != 1) return false;
  try {
    InputStreamDirectory dir(is);
    std::uint32_t id = NCNoUniqueID;
    ReadDirEntryUInt32(id, dir, 1, true);
    SetDefaultTimeID(id);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}

// Drops the cached pointer so that the default time variable is looked up among the entries now in
// the list.
void NCVariables::AfterRead() {
  m_defaultTimeKnown = false;
  m_defaultTime = nullptr;
  // Every variable list holds the constant variable, also one read from a
  // stream that lacks it.
  if (VarObs::operator[](NCConstantUniqueID) == nullptr) AddConstantVariable();
}
