/*
 * Keeps a project's descriptors in a vector of ID and pointer pairs, sorted by unique ID, so that
 * lookups are binary searches and adding must preserve the order. Three members describe the
 * identifier columns together: the column count, one label per column and the numeric flags, whose
 * position 0 is spare. The index by primary ID is built on request, cached, and dropped when
 * descriptors or their identifiers change through the list. Writing puts the parts into a numbered
 * directory; reading picks the directory or the sequential layout by version, and both end in
 * ReadInfos, which refills the vector.
 */
#include "dataset/lists/VarObs.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <typeinfo>

#include "dataset/descriptors/DirectoryEntries.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VarObsInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/ReadRecordsOnTeam.h"
#include "dataset/lists/RecordsOnTeam.h"
#include "dataset/lists/SelectedLabel.h"
#include "numeric/containers/BoundedRead.h"
#include "numeric/containers/NCDataVector.h"
#include "streams/persist/ClassCreatorRegistry.h"
#include "streams/persist/MemoryAtOffset.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/Exception.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/identifiers/GetUniqueID.h"
#include "utilities/streamsource/OvStreamError.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"

OV_DEFINE_USTREAMABLE_DATA(VarObs, 2, "VO")

namespace {

// The text reads completely as a number.
bool ConvertsCompletely(const char* text) {
  // An unmoved end means that nothing was read, as with an empty text; a character left at end,
  // such as the "a" of "12a", means that only a part was a number.
  char* end = nullptr;
  OvString::ovstrtod(text, &end);
  return end != nullptr && end != text && *end == '\0';
}

}  // namespace

// Starts with one identifier column: one label, and two flags because column 1 is at position 1.
VarObs::VarObs()
    : m_labels{std::string(LanguageString::Get(10154))},
      m_selectedLabel(new SelectedLabel),
      m_numeral(2, false) {}

VarObs::~VarObs() {
  m_primaryIndex.reset();
  DeleteAll();
}

// Leaves m_primaryIndex alone, which refers to the descriptors deleted here; the destructor and
// UStreamableRead drop it beforehand.
void VarObs::DeleteAll() {
  for (auto& entry : m_infos) delete entry.second;
  m_infos.clear();
}

ClassID* VarObs::GetClassID() {
  static ClassID id("VarObs");
  return &id;
}

// Level 0 is this class; each higher level is handed to the base class one lower, so 2 here is 1
// there.
ClassID* VarObs::IsClass(int level) const {
  if (level <= 0) return GetClassID();
  return ConstructDestructMessage::IsClass(level - 1);
}

namespace {

// Compares an entry with a bare ID, so that std::lower_bound needs no made-up pair as its key.
bool BelowID(const std::pair<unsigned long, VarObsInfo*>& entry, unsigned long uniqueID) {
  return entry.first < uniqueID;
}

// Deletes the descriptors whose unique ID the test picks, keeping the
// order of the others.
template <class Test>
void RemoveInfosWhere(VarObs::InfoMap& infos, const Test& picked) {
  // The kept entries close up towards the front: with IDs 3, 5, 8 and 5 picked, 8 moves to the
  // second place and the erase drops the leftover third. The test sees the stored key, never a
  // deleted descriptor, and the result is still sorted.
  auto kept = infos.begin();
  for (auto& entry : infos) {
    if (picked(entry.first)) delete entry.second;
    else *kept++ = entry;
  }
  infos.erase(kept, infos.end());
}

}  // namespace

// For an ID that is not held, lower_bound stops at the next larger one, hence the comparison
// before the position is returned.
VarObs::InfoMap::iterator VarObs::Find(unsigned long uniqueID) {
  auto it = std::lower_bound(m_infos.begin(), m_infos.end(), uniqueID, BelowID);
  return it != m_infos.end() && it->first == uniqueID ? it : m_infos.end();
}

VarObs::InfoMap::const_iterator VarObs::Find(unsigned long uniqueID) const {
  auto it = std::lower_bound(m_infos.begin(), m_infos.end(), uniqueID, BelowID);
  return it != m_infos.end() && it->first == uniqueID ? it : m_infos.end();
}

// With 2, 4, 7 held, ids 4, 5 give 2: 4 is found and next moves to 7; 5 is then sought before 7,
// the search stops at 7, and the mismatch returns position 2.
int VarObs::FirstNotHeld(const NCIntegralVector<unsigned long, 0>& ids) const {
  InfoMap::const_iterator next = m_infos.begin();
  for (int k = 1; k <= ids.Size(); ++k) {
    const unsigned long id = ids[k];
    InfoMap::const_iterator found;
    // Entries before next have smaller IDs than next and those after it larger ones, so one side
    // is enough to search. When next is the end, the last branch covers the whole list, which lets
    // ids go back to smaller values.
    if (next != m_infos.end() && next->first == id)
      found = next;
    else if (next != m_infos.end() && next->first < id)
      found = std::lower_bound(next, m_infos.end(), id, BelowID);
    else
      found = std::lower_bound(m_infos.begin(), next, id, BelowID);
    if (found == m_infos.end() || found->first != id) return k;
    next = found + 1;
  }
  return 0;
}

// Moves entries and may reallocate, so iterators obtained earlier are no longer valid; Add does
// not use its own after this call.
void VarObs::Insert(unsigned long uniqueID, VarObsInfo* info) {
  // New unique IDs grow: nearly every descriptor goes at the end.
  if (m_infos.empty() || m_infos.back().first < uniqueID) m_infos.emplace_back(uniqueID, info);
  else m_infos.emplace(std::lower_bound(m_infos.begin(), m_infos.end(), uniqueID, BelowID), uniqueID, info);
}

VarObsInfo* VarObs::operator[](unsigned long uniqueID) {
  auto it = Find(uniqueID);
  return it != m_infos.end() ? it->second : nullptr;
}

const VarObsInfo* VarObs::operator[](unsigned long uniqueID) const {
  auto it = Find(uniqueID);
  return it != m_infos.end() ? it->second : nullptr;
}

VarObsInfo* VarObs::First() const {
  // The descriptor returned can be modified, after which an index sorted by the earlier texts
  // might no longer fit. The member is mutable, so a const method can drop it.
  m_primaryIndex.reset();
  return m_infos.empty() ? nullptr : m_infos.begin()->second;
}

VarObsInfo* VarObs::Next(const VarObsInfo* info) const {
  if (info == nullptr) return nullptr;
  // The place is looked up anew at each step, so a walk survives insertions and deletions of other
  // descriptors, but info itself must still exist.
  auto it = Find(info->GetUniqueID());
  // Another list may hold a different descriptor under the same unique ID; comparing the pointers
  // tells them apart.
  if (it == m_infos.end() || it->second != info) return nullptr;
  ++it;
  return it != m_infos.end() ? it->second : nullptr;
}

// ---------------------------------------------------------------------------
// Adding and deleting

const VarObsInfo* VarObs::Add(VarObsInfo* info, InfosByUserID* index) {
  if (info == nullptr) throw InvalidArgument(CString("A null descriptor cannot be added to a list."));
  auto present = Find(info->GetUniqueID());
  // Adding a descriptor again under its own ID changes nothing: it is neither renamed nor put into
  // the index.
  if (present != m_infos.end() && present->second == info) return info;

  // The name is settled before the descriptor enters the index, and the next Add with that index
  // sees it: two descriptors called "A" become "A" and "A_1".
  if (index != nullptr) {
    const CString unique = GetUniquePrimaryID(info->GetUserID(1), index);
    info->SetUserID(unique, 1, nullptr);
    index->AddInfo(info, 1);
  }
  m_primaryIndex.reset();

  // A copy of a descriptor that the list already holds must not be lost.
  if (present != m_infos.end()) {
    // The newcomer changes its ID and the descriptor already held keeps its own. This must come
    // before Insert, which expects an ID that is not in the list.
    unsigned long id = ::GetUniqueID();
    while (Find(id) != m_infos.end()) id = ::GetUniqueID();
    info->SetUniqueID(id);
  }
  Insert(info->GetUniqueID(), info);
  SetIsDirty(true);

  // Growing first gives each identifier of info a flag position before the loop below reads the
  // flags.
  if (info->GetNumIDs() > m_numIDs) GrowColumns(info->GetNumIDs());
  for (int k = 1; k <= m_numIDs; ++k) {
    // One numeric text is enough for a column, so a raised flag is not examined again; later texts
    // that are no numbers do not lower it.
    if (m_numeral[static_cast<std::size_t>(k)]) continue;
    const char* text = info->GetUserID(k);
    if (*text != '\0' && ConvertsCompletely(text)) m_numeral[static_cast<std::size_t>(k)] = true;
  }
  return info;
}

void VarObs::GrowColumns(int count) {
  if (count <= m_numIDs) return;
  m_numeral.resize(static_cast<std::size_t>(count) + 1, false);
  // Set_ID_Labels builds as many labels as m_numIDs says, so the count has to be raised before the
  // call.
  m_numIDs = count;
  const std::vector<std::string> current = m_labels;
  Set_ID_Labels(&current);
}

bool VarObs::AddUserID(const char* text, unsigned long uniqueID) {
  VarObsInfo* info = (*this)[uniqueID];
  if (info == nullptr) return false;
  info->AddID(CString(text));
  if (info->GetNumIDs() > m_numIDs) GrowColumns(info->GetNumIDs());
  m_primaryIndex.reset();
  SetIsDirty(true);
  return true;
}

void VarObs::Delete(unsigned long uniqueID) {
  auto it = Find(uniqueID);
  if (it != m_infos.end()) {
    m_primaryIndex.reset();
    // The vector holds plain pointers and its erase frees nothing, so the descriptor is deleted
    // first, while the iterator is still valid.
    delete it->second;
    m_infos.erase(it);
  }
  SetIsDirty(true);
}

// The ids may come in any order, repeat or be unknown to the list: they are copied and sorted for
// the binary search, and the sweep goes over the list's own entries, so none is deleted twice.
void VarObs::DeleteObsInfos(NCIntegralVector<unsigned long, 0>& ids) {
  m_primaryIndex.reset();
  std::vector<unsigned long> gone;
  gone.reserve(static_cast<std::size_t>(std::max(ids.Size(), 0)));
  for (int k = 1; k <= ids.Size(); ++k) gone.push_back(ids[k]);
  std::sort(gone.begin(), gone.end());
  // One sweep for all, so that deleting many descriptors stays linear.
  RemoveInfosWhere(m_infos, [&gone](unsigned long id) { return std::binary_search(gone.begin(), gone.end(), id); });
  SetIsDirty(true);
}

// An empty set keeps nothing and so empties the list.
void VarObs::DeleteComplement(const std::set<unsigned long>& keep) {
  m_primaryIndex.reset();
  RemoveInfosWhere(m_infos, [&keep](unsigned long id) { return keep.count(id) == 0; });
  SetIsDirty(true);
}

// ---------------------------------------------------------------------------
// Identifier columns

CString VarObs::GetIDLabel(int column, bool description) const {
  if (description) return GetIDLabelDescription(column);
  // Both limits are needed: a stored list may come back without labels, which leaves m_labels
  // shorter than the column count. Column k has its label at k - 1 but its flag at k.
  if (column < 1 || column > m_numIDs || column > static_cast<int>(m_labels.size())) return CString();
  return CString(m_labels[static_cast<std::size_t>(column - 1)]);
}

void VarObs::SetIDLabel(int column, const char* text) {
  if (column < 1 || column > m_numIDs || column > static_cast<int>(m_labels.size())) return;
  m_labels[static_cast<std::size_t>(column - 1)] = text != nullptr ? text : "";
}

// The first entry of labels is passed over, since column 1 takes the language text. With three
// columns and labels "A", "B", the result is that text, "B" and a numbered label for column 3. The
// swap comes last, so labels is not disturbed while it is read.
void VarObs::Set_ID_Labels(const std::vector<std::string>* labels) {
  std::vector<std::string> rebuilt;
  if (m_numIDs >= 1) rebuilt.emplace_back(LanguageString::Get(10154));
  for (int k = 2; k <= m_numIDs; ++k) {
    if (labels != nullptr && static_cast<int>(labels->size()) > k - 1)
      rebuilt.push_back((*labels)[static_cast<std::size_t>(k - 1)]);
    else
      rebuilt.push_back(OvString::Format(LanguageString::Get(10155), k).str());
  }
  m_labels.swap(rebuilt);
}

void VarObs::AddSecondaryID(const char* label) {
  m_labels.emplace_back(label != nullptr ? label : "");
  m_numIDs = static_cast<int>(m_labels.size());
  // One flag more than there are columns: going from two columns to three makes four flags, the
  // new one false.
  m_numeral.resize(static_cast<std::size_t>(m_numIDs) + 1, false);
}

void VarObs::RemoveSecondaryID(const char* label) {
  const std::string wanted = label != nullptr ? label : "";
  auto found = std::find(m_labels.begin(), m_labels.end(), wanted);
  if (found != m_labels.end()) {
    const int column = static_cast<int>(found - m_labels.begin()) + 1;
    m_labels.erase(found);
    // The flag position equals the column number, as position 0 is spare. Erasing rather than
    // clearing moves the later flags down along with their labels.
    if (static_cast<std::size_t>(column) < m_numeral.size()) m_numeral.erase(m_numeral.begin() + column);
    m_numIDs = static_cast<int>(m_labels.size());
    m_numeral.resize(static_cast<std::size_t>(m_numIDs) + 1, false);
    for (auto& entry : m_infos) entry.second->RemoveID(column);
    // Column 1 can be the one removed, and the cached index was sorted by its texts.
    m_primaryIndex.reset();
  }
  SetIsDirty(true);
}

bool VarObs::IsIDNumeral(int column) const {
  if (column < 1 || column > m_numIDs) return false;
  return m_numeral[static_cast<std::size_t>(column)];
}

bool VarObs::HasNumeralIDs() const {
  for (int k = 1; k <= m_numIDs; ++k)
    if (m_numeral[static_cast<std::size_t>(k)]) return true;
  return false;
}

void VarObs::UpdateIDNumericalState(int column) {
  if (column < 1 || column > m_numIDs || m_numeral[static_cast<std::size_t>(column)]) return;
  for (const auto& entry : m_infos) {
    const char* text = entry.second->GetUserID(column);
    // An empty identifier raises the flag here, whereas Add passes over empty ones.
    if (*text == '\0' || ConvertsCompletely(text)) {
      m_numeral[static_cast<std::size_t>(column)] = true;
      return;
    }
  }
}

// Can also lower a flag, which UpdateIDNumericalState never does.
void VarObs::SetIDIsNumeral(int column, bool numeral) {
  if (column < 1 || column > m_numIDs) return;
  m_numeral[static_cast<std::size_t>(column)] = numeral;
}

void VarObs::ClearInfosByUserID() { m_primaryIndex.reset(); }

NCDataVector<float> VarObs::GetNumeralValues(int column, const NCIntegralVector<unsigned long, 0>* ids) const {
  NCDataVector<float> values(ids != nullptr ? ids->Size() : 0);
  if (ids == nullptr) return values;
  for (int k = 1; k <= ids->Size(); ++k) {
    const VarObsInfo* info = (*this)[(*ids)[k]];
    // Uses the same -99 that the data tables use for a missing value, so an unknown ID does not
    // stop the others from being read.
    values(k, info != nullptr ? info->GetUserFloatID(column) : -99.0f);
  }
  return values;
}

CString VarObs::GetUniquePrimaryID(const char* id, InfosByUserID* index) {
  CString candidate(id);
  if (index == nullptr) return candidate;
  // The suffix is put on the original id each time, so "A" is followed by "A_1" and "A_2", not
  // "A_1_2". The result is not entered in the index; the caller has to do that.
  for (int suffix = 1; index->GetInfo(candidate.GetString()) != nullptr; ++suffix)
    candidate = OvString::Format("%s_%i", id != nullptr ? id : "", suffix);
  return candidate;
}

// A caller's shared pointer keeps the index alive after the list drops its own, but not the
// descriptors in it, which still belong to the list. Columns other than 1 are built anew on each
// call.
boost::shared_ptr<InfosByUserID> VarObs::GetInfosByUserID(int column) const {
  if (column == 1 && m_primaryIndex) return m_primaryIndex;
  boost::shared_ptr<InfosByUserID> index(new InfosByUserID);
  // Appending everything and sorting once avoids keeping the index in order at every insertion.
  for (const auto& entry : m_infos) index->AppendUnsorted(entry.second, column);
  index->Sort();
  if (column == 1) m_primaryIndex = index;
  return index;
}

void VarObs::SetIsDirty(bool dirty) { m_dirty = dirty; }

// ---------------------------------------------------------------------------
// Persistence

bool VarObs::UStreamableStartWrite(std::ostream& os) {
  // A second call in the same pass succeeds without writing anything; UStreamableReset has to
  // clear the mark before the object can be written or read again.
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool VarObs::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  // The bases are not read here as they are written above: UStreamableRead does that as its first
  // step.
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void VarObs::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool VarObs::UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }

bool VarObs::UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }

namespace {

// A project holds a descriptor per observation: those are read straight
// from the stream's bytes where they are laid out as written now.
std::unique_ptr<UStreamBase> QuickObservationRecord(const char* data, std::size_t size, std::uint64_t position,
                                                    std::size_t& used) {
  return ObservationInfo::FromStoredBytes(data, size, position, used);
}

// A list of observations written as WriteObjectToStream writes each: the
// records formed straight into memory, where the stream's position is
// known, and written a block at a time; a record the quick form declines
// goes through that writer in its place. False, with nothing written, for
// a list holding another class of descriptor or a stream that cannot tell
// its position.
bool WriteObservationRecords(std::ostream& out, const std::vector<const VarObsInfo*>& infos) {
  // The exact class is required, because each record is formed below as a plain ObservationInfo.
  // The whole list is tested before anything is written, so the caller can still choose the other
  // writer.
  for (const VarObsInfo* info : infos)
    if (typeid(*info) != typeid(ObservationInfo)) return false;
  // Memory formed for a place still to be known moves only the positions
  // its directories noted.
  if (auto* memory = dynamic_cast<MemoryAtOffset*>(out.rdbuf()); memory != nullptr && memory->Movable()) return false;
  const std::streampos here = out.tellp();
  if (here == std::streampos(-1)) return false;
  // The stream position at which the first byte of block will land. With position 1000 and 300
  // bytes in block, the next record starts at 1300; a flush makes that 1300 and 0, the same sum.
  std::uint64_t position = static_cast<std::uint64_t>(static_cast<std::streamoff>(here));
  // 4 times 1,048,576, thus 4,194,304 bytes. The limit is tested after a record is appended, so a
  // block can exceed it, and the extra reserve leaves some room for that.
  constexpr std::size_t kBlockBytes = std::size_t{4} << 20;
  std::string block;
  block.reserve(kBlockBytes + 4096);
  const auto flush = [&] {
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    position += block.size();
    block.clear();
    return out.good();
  };
  for (const VarObsInfo* info : infos) {
    const auto& observation = static_cast<const ObservationInfo&>(*info);
    if (!observation.AppendStoredBytes(block, position + block.size())) {
      // The records already formed must go out first to keep the order. The other writer advances
      // the stream by a length not known here, so the position is asked for again afterwards.
      if (!flush() || !WriteObjectToStream(&observation, out)) break;
      const std::streampos now = out.tellp();
      if (now == std::streampos(-1)) {
        // Without a position no further record can be formed; the bad state ends the work and also
        // prevents the last flush.
        out.setstate(std::ios::badbit);
        break;
      }
      position = static_cast<std::uint64_t>(static_cast<std::streamoff>(now));
    }
    if (block.size() >= kBlockBytes && !flush()) break;
  }
  if (out.good()) flush();
  // True even when the stream failed: some bytes may already be out, so the caller must not start
  // again with the other writer. The stream's state carries the error.
  return true;
}

}  // namespace

bool VarObs::UStreamableWrite(std::ostream& os) {
  OutputStreamDirectory dir(os, 8);
  const std::uint32_t n = static_cast<std::uint32_t>(m_infos.size());
  WriteFourBytes(&n, 1, dir.GetOutput(0));
  const std::int32_t c = m_numIDs;
  WriteFourBytes(&c, 1, dir.GetOutput(1));
  std::ostream& flags = dir.GetOutput(2);
  for (int k = 1; k <= m_numIDs; ++k) {
    // The bits of a std::vector<bool> cannot be written as an array, so each flag becomes one
    // byte, beginning with column 1.
    const std::uint8_t flag = m_numeral[static_cast<std::size_t>(k)] ? 1 : 0;
    WriteBytes(&flag, 1, flags);
  }
  std::ostream& labels = dir.GetOutput(3);
  // The labels carry their own count, since it can differ from the column count.
  const std::uint32_t labelCount = static_cast<std::uint32_t>(m_labels.size());
  WriteFourBytes(&labelCount, 1, labels);
  for (const std::string& label : m_labels) WriteBinaryString(label.c_str(), labels);
  if (n > 0) {
    // Thousands of small records, each with a directory of its own: formed
    // in memory standing in for the stream, by runs on the team, and
    // written at once, the same bytes without the stream's tells and seeks
    // for every one.
    std::vector<const VarObsInfo*> infos;
    infos.reserve(m_infos.size());
    for (const auto& entry : m_infos) infos.push_back(entry.second);
    std::ostream& out = dir.GetOutput(4);
    if (!WriteObservationRecords(out, infos))
      WriteRecordsOnTeam(out, static_cast<int>(infos.size()), [&infos](int i, std::ostream& out) {
        WriteObjectToStream(infos[static_cast<std::size_t>(i)], out);
      });
  }
  dir.GetOutput(5) << *m_selectedLabel;
  const std::int32_t batchID = m_batchID;
  WriteFourBytes(&batchID, 1, dir.GetOutput(6));
  const std::int32_t phaseID = m_phaseID;
  WriteFourBytes(&phaseID, 1, dir.GetOutput(7));
  // Closed before the stream is tested, so that an error while closing counts too; only then is
  // the list marked unchanged.
  dir.Close();
  if (!os.good()) return false;
  m_dirty = false;
  return true;
}

bool VarObs::UStreamableRead(std::istream& is) {
  // The bases come first in the stream, so they are read before the version decides how the rest
  // is laid out.
  if (!UStreamableReadBases(is)) return false;
  m_primaryIndex.reset();
  bool ok = false;
  switch (GetUStreamVersionNumber()) {
    case 1:
      ok = ReadSequential(is);
      break;
    case 2:
      ok = ReadStreamDirectory(is);
      break;
    default:
      return false;
  }
  m_primaryIndex.reset();
  if (!ok || !is.good()) return false;
  // Runs before the flag is cleared, so changes made by an override do not leave a freshly read
  // list marked as changed.
  AfterRead();
  m_dirty = false;
  return true;
}

// At most 1,048,576 further entries are reserved at the start; a larger list grows as its records
// arrive.
bool VarObs::ReadInfos(std::istream& is, std::uint32_t n) {
  // The stored count is only trusted as far as the records are there.
  m_infos.reserve(m_infos.size() + std::min<std::size_t>(n, 1u << 20));
  // The callback changes m_infos without a lock, so it must be called for one record at a time.
  return ReadRecordsOnTeam(is, n, [this](std::unique_ptr<UStreamBase> object) {
    VarObsInfo* info = dynamic_cast<VarObsInfo*>(object.get());
    if (info == nullptr) return false;
    const unsigned long id = info->GetUniqueID();
    // Stored in the order of their unique IDs, the records go at the end
    // one after the other; only one out of order is looked for.
    if (m_infos.empty() || m_infos.back().first < id)
      m_infos.emplace_back(id, info);
    else if (Find(id) != m_infos.end())
      return false;
    else
      Insert(id, info);
    // Ownership passes only once the entry is in the vector; until then a refused record, or an
    // exception while inserting, still deletes the descriptor.
    object.release();
    return true;
  }, &QuickObservationRecord);
}

// Flags and labels are read into local variables, so an error there leaves the present list as it
// was. After DeleteAll an error can leave a partly filled list, whose descriptors are still owned
// and deleted as usual.
bool VarObs::ReadStreamDirectory(std::istream& is) {
  try {
    InputStreamDirectory dir(is);
    std::uint32_t n = 0;
    ReadDirEntryUInt32(n, dir, 0, true);
    std::int32_t c = 0;
    ReadDirEntryInt32(c, dir, 1, true);
    if (c < 0) return false;

    // A list without identifier columns writes no flag bytes, and a
    // directory keeps no empty entry: the flags are then absent, not lost.
    std::vector<bool> flags{false};
    // The flags begin with the spare position 0, so two stored bytes 1 and 0 give false, true,
    // false and column k is found at k.
    if (std::istream* flagsIn = GetDirEntry(dir, 2, c > 0))
      FinishDirEntry(ReadBoundedArray<std::uint8_t>(*flagsIn, c, flags, [](std::uint8_t b) { return b != 0; }),
                     *flagsIn, true);

    std::vector<std::string> labels;
    if (std::istream* in = GetDirEntry(dir, 3, false)) {
      std::uint32_t count = 0;
      bool read = ReadFourBytes(&count, 1, *in);
      // Ends at the first label that cannot be read, so a count larger than the data does not keep
      // the loop going.
      for (std::uint32_t i = 0; read && i < count; ++i) {
        std::string label;
        read = ReadBinaryString(label, *in);
        if (read) labels.push_back(label);
      }
      // Damaged labels do not fail the read: they are all dropped, and GetIDLabel then gives the
      // empty text.
      if (!FinishDirEntry(read, *in, false)) labels.clear();
    }

    DeleteAll();
    m_numIDs = c;
    m_numeral.swap(flags);
    m_labels.swap(labels);
    if (n > 0) {
      std::istream* in = GetDirEntry(dir, 4, true);
      FinishDirEntry(ReadInfos(*in, n), *in, true);
    }
    ReadDirEntryObject(*m_selectedLabel, dir, 5, true);
    // Stays -1, the value of a new list, when the entry is absent; the phase ID below works the
    // same way.
    std::int32_t batchID = -1;
    ReadDirEntryInt32(batchID, dir, 6, false);
    m_batchID = batchID;
    std::int32_t phaseID = -1;
    ReadDirEntryInt32(phaseID, dir, 7, false);
    m_phaseID = phaseID;
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  } catch (const Exception&) {
    return false;
  }
  return is.good();
}

// The parts follow one another without a directory: both counts, the flags, exactly c labels
// without a count of their own, the descriptors and the selected label. Batch and phase ID are not
// part of this layout and keep their present values.
bool VarObs::ReadSequential(std::istream& is) {
  std::uint32_t n = 0;
  std::int32_t c = 0;
  if (!ReadFourBytes(&n, 1, is) || !ReadFourBytes(&c, 1, is) || c < 0) return false;
  std::vector<bool> flags{false};
  if (!ReadBoundedArray<std::uint8_t>(is, c, flags, [](std::uint8_t b) { return b != 0; })) return false;
  std::vector<std::string> labels;
  for (std::int32_t i = 0; i < c; ++i) {
    std::string label;
    if (!ReadBinaryString(label, is)) return false;
    labels.push_back(label);
  }
  DeleteAll();
  m_numIDs = c;
  m_numeral.swap(flags);
  m_labels.swap(labels);
  if (!ReadInfos(is, n)) return false;
  is >> *m_selectedLabel;
  if (!is.good()) return false;
  // Needs the descriptors in place, as it examines their texts; it can raise stored flags but not
  // lower them.
  for (int k = 1; k <= m_numIDs; ++k) UpdateIDNumericalState(k);
  return true;
}
