// How a dataset is kept in its project stream, with its auxiliary data in a
// stream of its own.
#include <istream>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "dataset/auxiliary/AuxiliaryData.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/centring/LocalCenteringInfo.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/DirectoryEntries.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCStringVector.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"
#include "utilities/streamsource/OvStreamSource.h"

namespace {

// Three tables joined by a slot number: TrimmedVariables gives a variable ID its slot,
// BeforeTrim[slot] maps observation IDs to the values their cells had before trimming, and
// TrimValues[slot] holds the values that trimming put there. With the entry {501: 2}, variable 501
// has its old values in BeforeTrim[2] and its trim values in TrimValues[2]. Slots count from 0,
// while the rows and columns of the matrix count from 1.
typedef std::vector<std::map<unsigned long, float>> BeforeTrim;
typedef std::map<unsigned long, unsigned long> TrimmedVariables;
typedef std::vector<OvPointer<TrimdVarStruct>> TrimValues;

// One byte in the stream, exactly 0 or 1, whatever size bool has on the platform.
bool WriteByte(bool flag, std::ostream& os) {
  const std::uint8_t b = flag ? 1 : 0;
  return WriteBytes(&b, 1, os);
}

// Stored as a slot count, then per slot an entry count and its (ID, value) pairs, every item four
// bytes wide. Two slots with one and no entries take 4 + (4 + 8) + 4 = 20 bytes. A failed write
// stays recorded in the stream's state, so one test at the end is enough.
bool WriteBeforeTrim(const BeforeTrim& slots, std::ostream& os) {
  const std::uint32_t count = static_cast<std::uint32_t>(slots.size());
  WriteFourBytes(&count, 1, os);
  for (const auto& slot : slots) {
    // An empty slot is written too, with a count of 0: a slot is known only by its position, so
    // leaving one out would shift all later ones.
    const std::uint32_t n = static_cast<std::uint32_t>(slot.size());
    WriteFourBytes(&n, 1, os);
    for (const auto& [id, value] : slot) {
      // IDs take 32 bits in the stream, independent of the width of unsigned long.
      const std::uint32_t id32 = static_cast<std::uint32_t>(id);
      WriteFourBytes(&id32, 1, os);
      WriteFourBytes(&value, 1, os);
    }
  }
  return os.good();
}

// Counts come from the stream: entries are read one by one, so a damaged
// count ends with the stream's data instead of a huge allocation.
bool ReadBeforeTrim(BeforeTrim& slots, std::istream& is) {
  // After a failure the target keeps the slots that were read completely, so its content must not
  // be used when the result is false.
  slots.clear();
  std::uint32_t count = 0;
  if (!ReadFourBytes(&count, 1, is)) return false;
  for (std::uint32_t s = 0; s < count; ++s) {
    std::uint32_t n = 0;
    if (!ReadFourBytes(&n, 1, is)) return false;
    std::map<unsigned long, float> slot;
    for (std::uint32_t k = 0; k < n; ++k) {
      std::uint32_t id = 0;
      float value = 0;
      if (!ReadFourBytes(&id, 1, is) || !ReadFourBytes(&value, 1, is)) return false;
      // Should an ID occur twice in a slot, the later value wins.
      slot[id] = value;
    }
    slots.push_back(std::move(slot));
  }
  return is.good();
}

// After the count, eight bytes per variable: ID, then slot. The map is walked in ascending ID
// order, so equal records give equal bytes.
bool WriteTrimmedVariables(const TrimmedVariables& variables, std::ostream& os) {
  const std::uint32_t count = static_cast<std::uint32_t>(variables.size());
  WriteFourBytes(&count, 1, os);
  for (const auto& [id, slot] : variables) {
    const std::uint32_t pair[2] = {static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(slot)};
    WriteFourBytes(pair, 2, os);
  }
  return os.good();
}

// Slot numbers are taken as they come, since their limits depend on the two other tables. Both
// callers test them once all three tables have been read.
bool ReadTrimmedVariables(TrimmedVariables& variables, std::istream& is) {
  variables.clear();
  std::uint32_t count = 0;
  if (!ReadFourBytes(&count, 1, is)) return false;
  for (std::uint32_t k = 0; k < count; ++k) {
    std::uint32_t pair[2] = {0, 0};
    if (!ReadFourBytes(pair, 2, is)) return false;
    variables[pair[0]] = pair[1];
  }
  return is.good();
}

// A presence byte comes before each object, because a slot may hold a null pointer and must still
// keep its position.
bool WriteTrimValues(const TrimValues& values, std::ostream& os) {
  const std::uint32_t count = static_cast<std::uint32_t>(values.size());
  WriteFourBytes(&count, 1, os);
  for (const auto& holder : values) {
    WriteByte(holder.Get() != nullptr, os);
    if (holder.Get() != nullptr) os << *holder;
  }
  return os.good();
}

bool ReadTrimValues(TrimValues& values, std::istream& is) {
  values.clear();
  std::uint32_t count = 0;
  if (!ReadFourBytes(&count, 1, is)) return false;
  for (std::uint32_t k = 0; k < count; ++k) {
    std::uint8_t present = 0;
    if (!ReadBytes(&present, 1, is)) return false;
    OvPointer<TrimdVarStruct> holder;
    if (present != 0) {
      // The stream operator fills an existing object, so one is made first. It is new for each
      // slot, so no two slots share their values; a presence byte of 0 leaves the slot null.
      holder = OvPointer<TrimdVarStruct>(new TrimdVarStruct);
      is >> *holder;
      if (!is.good()) return false;
    }
    values.push_back(holder);
  }
  return is.good();
}

// The old layout: per slot the set's floats without an object header.
bool ReadOldTrimValues(TrimValues& values, std::istream& is) {
  values.clear();
  std::uint32_t count = 0;
  if (!ReadFourBytes(&count, 1, is)) return false;
  for (std::uint32_t k = 0; k < count; ++k) {
    std::uint32_t n = 0;
    if (!ReadFourBytes(&n, 1, is)) return false;
    // Made even when n is 0: records in the old layout never give a null slot. For IsTrimValue an
    // empty set and a null slot come to the same, as neither matches a value.
    OvPointer<TrimdVarStruct> holder(new TrimdVarStruct);
    for (std::uint32_t i = 0; i < n; ++i) {
      float value = 0;
      if (!ReadFourBytes(&value, 1, is)) return false;
      holder->values.insert(value);
    }
    values.push_back(holder);
  }
  return is.good();
}

// Reads what UStreamableWrite puts into entry 3: a count, then a presence byte and, if that is
// set, the object. It appends without clearing, so the caller passes an empty vector.
bool ReadPhases(std::vector<OvPointer<ClassInfo>>& phases, std::istream& is) {
  std::uint32_t count = 0;
  if (!ReadFourBytes(&count, 1, is)) return false;
  for (std::uint32_t k = 0; k < count; ++k) {
    std::uint8_t present = 0;
    if (!ReadBytes(&present, 1, is)) return false;
    OvPointer<ClassInfo> holder;
    if (present != 0) {
      holder = OvPointer<ClassInfo>(new ClassInfo(""));
      is >> *holder;
      if (!is.good()) return false;
    }
    phases.push_back(holder);
  }
  return is.good();
}

// The part of the old layouts (versions 1 to 3) that comes before the
// values: the batch-list flag (version 3), the import log and the batch
// block (versions 2 and 3), the name and the two ID lists, which are read
// straight into their targets.
struct OldLayoutHead {
  // Read from the stream for version 3 only; ReadOldBody ignores it for versions 1 and 2.
  bool stale = false;
  CString log;
  // Tells a missing block from an empty one: without a block ReadOldBody leaves the dataset's
  // batches and phases alone, with an empty block it sets both to null.
  bool hasBatchBlock = false;
  std::unique_ptr<NCStringVector> names;  // condition names of the old layout
  std::unique_ptr<BatchInfoVector> batches;  // null when the block holds none
  std::unique_ptr<std::vector<OvPointer<ClassInfo>>> phases;  // null when the block holds none
  CString name;
};

// The old layouts have no directory, so the parts must be read strictly in stream order, even by a
// caller that wants only the IDs. After true the stream stands at the value matrix, which
// ReadOldBody and StoredDataSetParts both rely on. After false the two ID lists may already have
// been written to.
bool ReadOldLayoutHead(std::istream& is, short version, OldLayoutHead& head,
                       NCIntegralVector<unsigned long, 0>& observationIDs,
                       NCIntegralVector<unsigned long, 0>& variableIDs) {
  std::uint8_t byte = 0;
  if (version == 3) {
    if (!ReadBytes(&byte, 1, is)) return false;
    head.stale = byte != 0;
  }
  if (version >= 2) {
    std::string log;
    if (!ReadBinaryString(log, is)) return false;
    std::string cleaned;
    cleaned.reserve(log.size());
    // Turns each CR LF pair into a single LF: "a\r\nb" becomes "a\nb". A CR with no LF after it,
    // also one at the very end, is kept.
    for (std::size_t k = 0; k < log.size(); ++k)
      if (!(log[k] == '\r' && k + 1 < log.size() && log[k + 1] == '\n')) cleaned += log[k];
    head.log = cleaned.c_str();
    if (!ReadBytes(&byte, 1, is)) return false;
    if (byte == 1) {
      head.hasBatchBlock = true;
      if (!ReadBytes(&byte, 1, is)) return false;
      // This second byte says whether condition names follow; the batch count comes next in either
      // case.
      if (byte != 0) {
        head.names.reset(new NCStringVector);
        is >> *head.names;
        if (!is.good()) return false;
      }
      std::uint32_t count = 0;
      if (!ReadFourBytes(&count, 1, is)) return false;
      std::unique_ptr<BatchInfoVector> batches(new BatchInfoVector);
      for (std::uint32_t k = 0; k < count; ++k) {
        // Held by the unique_ptr until it is read completely, so an early return frees it; only
        // then does the list get the raw pointer.
        std::unique_ptr<BatchInfo> batch(new BatchInfo(""));
        is >> *batch;
        if (!is.good()) return false;
        batches->push_back(batch.release());
      }
      // A count of 0 leaves the pointer null instead of giving an empty list. The variable is then
      // used again for the number of phases.
      if (count > 0) head.batches = std::move(batches);
      if (!ReadFourBytes(&count, 1, is)) return false;
      std::unique_ptr<std::vector<OvPointer<ClassInfo>>> phases(new std::vector<OvPointer<ClassInfo>>);
      for (std::uint32_t k = 0; k < count; ++k) {
        // Unlike in ReadPhases there is no presence byte here, so every phase of an old layout is
        // an object.
        OvPointer<ClassInfo> phase(new ClassInfo(""));
        is >> *phase;
        if (!is.good()) return false;
        phases->push_back(phase);
      }
      if (count > 0) head.phases = std::move(phases);
    }
  }
  if (!ReadBinaryString(head.name, is)) return false;
  is >> observationIDs;
  is >> variableIDs;
  return is.good();
}

// The required entries of a directory read with a local reader: an absent
// entry or a failed read raises, as for the other entry kinds.
template <class Read>
void ReadRequired(InputStreamDirectory& dir, unsigned short id, Read read) {
  // The true marks the entry as required, so an absent one raises here and the pointer can be
  // dereferenced on the next line.
  std::istream* in = GetDirEntry(dir, id, true);
  FinishDirEntry(read(*in), *in, true);
}

}  // namespace

// Writes the class header, the bases and the body in that order, which is the order the reading
// side expects, and stops at the first failure. While m_started is set, a further call returns
// true and writes nothing.
bool NCDataSet::UStreamableStartWrite(std::ostream& os) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool NCDataSet::UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }

bool NCDataSet::UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }

// Without clearing the flag, the next write or read would report success and do nothing.
void NCDataSet::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

// The entry numbers are the contract with ReadStreamDirectory and StoredDataSetParts, which find
// each part by its number alone. Giving a number another meaning would make stored datasets
// unreadable.
bool NCDataSet::UStreamableWrite(std::ostream& os) {
  {
    // The enclosing block ends the directory's life before os is tested, so the test also covers
    // what closing it writes.
    OutputStreamDirectory dir(os, 15);
    WriteByte(m_batchListStale, dir.GetOutput(0));
    WriteBinaryString(m_importLog.GetString(), dir.GetOutput(1));
    // Entries 2, 3 and 14 are optional: nothing is written for a null pointer, and the reader
    // turns an absent entry back into null.
    if (m_batches.Get() != nullptr) dir.GetOutput(2) << *m_batches;
    // A null m_phases gives no entry, an empty vector gives an entry with count 0, so the two stay
    // distinct after reading.
    if (m_phases != nullptr) {
      std::ostream& out = dir.GetOutput(3);
      const std::uint32_t count = static_cast<std::uint32_t>(m_phases->size());
      WriteFourBytes(&count, 1, out);
      for (const auto& phase : *m_phases) {
        WriteByte(phase.Get() != nullptr, out);
        if (phase.Get() != nullptr) out << *phase;
      }
    }
    WriteBinaryString(m_name.GetString(), dir.GetOutput(4));
    dir.GetOutput(5) << *m_observationIDs;
    dir.GetOutput(6) << *m_variableIDs;
    dir.GetOutput(7) << Values();
    WriteBeforeTrim(m_valuesBeforeTrim, dir.GetOutput(8));
    WriteTrimmedVariables(m_trimmedVariables, dir.GetOutput(9));
    WriteTrimValues(m_trimValues, dir.GetOutput(10));
    WriteByte(m_sortednessKnown, dir.GetOutput(11));
    WriteByte(m_varIDsSorted, dir.GetOutput(12));
    WriteByte(m_obsIDsSorted, dir.GetOutput(13));
    if (m_localCentring.Get() != nullptr) dir.GetOutput(14) << *m_localCentring;
    dir.Close();
  }
  // Without a project or data source there is no place for the auxiliary data. The result is then
  // false although the main record has gone out, and m_changed keeps its value.
  if (!os.good() || m_project == nullptr) return false;
  OvStreamSource* source = m_project->GetDataSource();
  if (source == nullptr) return false;
  std::unique_ptr<std::ostream> out(
      source->GetOStream(m_project->GetStreamName(NCProjectBase::AuxiliaryDataStream, m_number)));
  if (!out) return false;
  *out << *m_auxiliary;
  // Taken before reset() destroys the stream, since its state cannot be asked for afterwards.
  const bool auxiliaryGood = out->good();
  out.reset();
  // Saved only when every stream was written; otherwise the edits stay
  // marked so that they are not lost unseen.
  if (auxiliaryGood) {
    m_changed = false;
    m_valuesAsStored = true;
  }
  return auxiliaryGood;
}

// Checks the header and leaves the bases to UStreamableRead. The same m_started flag serves
// writing and reading, so UStreamableReset has to come between two passes.
bool NCDataSet::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  if (!MyStreamableData.Check(is)) return false;
  return UStreamableRead(is);
}

bool NCDataSet::UStreamableRead(std::istream& is) {
  // The default for versions 1 and 2, which store no such flag; versions 3 and 4 replace it with
  // the stored one.
  m_batchListStale = true;
  // The whole record is read afresh: whatever was released is replaced.
  m_valuesAsStored = false;
  m_valuesReleased.store(false, std::memory_order_release);
  if (!UStreamableReadBases(is)) return false;
  m_temporary = false;
  const short version = GetUStreamVersionNumber();
  NCStringVector* rawNames = nullptr;
  bool ok = false;
  try {
    if (version == 4)
      ok = ReadStreamDirectory(is);
    else if (version >= 1 && version <= 3)
      ok = ReadOldBody(is, version, rawNames);
  } catch (const std::bad_alloc&) {
    // Running out of memory while reading counts as a failed read. A version outside 1 to 4 ends
    // the same way, because ok is never set.
    ok = false;
  }
  // ReadOldBody hands the names over as a raw pointer, also when it fails. They are owned from
  // here on, so that the returns below free them.
  std::unique_ptr<NCStringVector> names(rawNames);
  m_changed = false;
  if (!ok || m_project == nullptr) return false;
  OvStreamSource* source = m_project->GetDataSource();
  if (source == nullptr) return false;
  std::unique_ptr<std::istream> in(
      source->GetIStream(m_project->GetStreamName(NCProjectBase::AuxiliaryDataStream, m_number)));
  if (!in) return false;
  *in >> *m_auxiliary;
  const bool result = is.good() && in->good();
  // Done only when both streams were read without error. The names are null for version 4 and for
  // old records that held none.
  if (result && m_batches.Get() != nullptr) m_batches->UpdateBCIDsVectorFormat(m_project, names.get());
  // True only if the main record and the auxiliary data both came in completely.
  m_valuesAsStored = result;
  return result;
}

// The stored shape must agree with the stored IDs: every later access by
// row and column relies on it.
static bool ShapeAgrees(const NCDataMatrix<float>& values, int rows, int columns) {
  // An empty matrix need not keep its other dimension: with 0 rows and 12 columns of IDs, a 0 by 0
  // matrix is accepted, since only the number of cells has to be 0.
  if (rows == 0 || columns == 0) return values.SizeRows() * values.SizeColumns() == 0;
  return values.SizeRows() == rows && values.SizeColumns() == columns;
}

// Most entries are read straight into the members, so after false the dataset may hold a mixture
// of old and new parts. A missing or damaged required entry raises OvStreamError, which ends here
// as false.
bool NCDataSet::ReadStreamDirectory(std::istream& is) {
  try {
    InputStreamDirectory dir(is);
    // Done first, so that a failure before entries 8 to 10 leaves no trim records that belong to
    // the previous IDs.
    ClearTrimRecords();
    std::uint8_t byte = 0;
    ReadDirEntryByte(byte, dir, 0, true);
    m_batchListStale = byte != 0;
    ReadDirEntryString(m_importLog, dir, 1, true);

    // Read into a local object first, so that m_batches gets either a complete list or null.
    std::unique_ptr<BatchInfoVector> batches(new BatchInfoVector);
    if (ReadDirEntryObject(*batches, dir, 2, false))
      m_batches = OvPointer<BatchInfoVector>(batches.release());
    else
      m_batches = OvPointer<BatchInfoVector>();

    delete m_phases;
    // Set to null at once: several steps below can raise or return, and a dangling pointer would
    // be deleted a second time later.
    m_phases = nullptr;
    if (std::istream* in = GetDirEntry(dir, 3, false)) {
      std::unique_ptr<std::vector<OvPointer<ClassInfo>>> phases(new std::vector<OvPointer<ClassInfo>>);
      if (FinishDirEntry(ReadPhases(*phases, *in), *in, false)) m_phases = phases.release();
    }

    ReadDirEntryString(m_name, dir, 4, true);
    ReadDirEntryObject(*m_observationIDs, dir, 5, true);
    ReadDirEntryObject(*m_variableIDs, dir, 6, true);
    ReadDirEntryObject(*m_table, dir, 7, true);
    if (!ShapeAgrees(*m_table, m_observationIDs->Size(), m_variableIDs->Size()))
      throw OvStreamError("Error when reading from stream");
    ReadRequired(dir, 8, [this](std::istream& in) { return ReadBeforeTrim(m_valuesBeforeTrim, in); });
    ReadRequired(dir, 9, [this](std::istream& in) { return ReadTrimmedVariables(m_trimmedVariables, in); });
    ReadRequired(dir, 10, [this](std::istream& in) { return ReadTrimValues(m_trimValues, in); });
    // The slot is an index into both tables, so each must be longer than the highest slot: slot 2
    // needs at least 3 entries in both.
    for (const auto& [id, slot] : m_trimmedVariables)
      if (slot >= m_valuesBeforeTrim.size() || slot >= m_trimValues.size())
        throw OvStreamError("Error when reading from stream");
    ReadDirEntryByte(byte, dir, 11, true);
    m_sortednessKnown = byte != 0;
    ReadDirEntryByte(byte, dir, 12, true);
    m_varIDsSorted = byte != 0;
    ReadDirEntryByte(byte, dir, 13, true);
    m_obsIDsSorted = byte != 0;

    // There must be an object to read into. If entry 14 is absent it is dropped again, and the
    // null pointer means no local centring.
    m_localCentring = OvPointer<LocalCenteringInfo>(new LocalCenteringInfo(0, false));
    if (!ReadDirEntryObject(*m_localCentring, dir, 14, false)) m_localCentring = OvPointer<LocalCenteringInfo>();
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}

bool NCDataSet::ReadOldBody(std::istream& is, short version, NCStringVector*& names) {
  OldLayoutHead head;
  const bool headRead = ReadOldLayoutHead(is, version, head, *m_observationIDs, *m_variableIDs);
  // Handed over before the result is looked at, so the caller owns the names on every path.
  names = head.names.release();
  if (!headRead) return false;
  if (version == 3) m_batchListStale = head.stale;
  if (version >= 2) {
    m_importLog = head.log;
    if (head.hasBatchBlock) {
      m_batches = head.batches ? OvPointer<BatchInfoVector>(head.batches.release()) : OvPointer<BatchInfoVector>();
      delete m_phases;
      // Null when the block held no phases, which matches what the batches get above.
      m_phases = head.phases.release();
    }
  }
  ClearTrimRecords();
  m_name = head.name;
  is >> *m_table;
  // The IDs came with the head, so the shape can be tested before the trim records are read.
  if (!is.good() || !ShapeAgrees(*m_table, m_observationIDs->Size(), m_variableIDs->Size())) return false;
  if (!ReadBeforeTrim(m_valuesBeforeTrim, is) || !ReadTrimmedVariables(m_trimmedVariables, is) ||
      !ReadOldTrimValues(m_trimValues, is))
    return false;
  for (const auto& [id, slot] : m_trimmedVariables)
    if (slot >= m_valuesBeforeTrim.size() || slot >= m_trimValues.size()) return false;
  // The three flags take four bytes each here, in the order of entries 11 to 13, and only the
  // value 1 counts as true.
  std::uint32_t flags[3] = {0, 0, 0};
  if (!ReadFourBytes(flags, 3, is)) return false;
  m_sortednessKnown = flags[0] == 1;
  m_varIDsSorted = flags[1] == 1;
  m_obsIDsSorted = flags[2] == 1;
  return is.good();
}

namespace {

// Reads the row and column IDs of a stored dataset and, when asked, its
// value matrix, and nothing after them; what comes before them in the old
// layouts is read past. No dataset is made for this: every dataset joins
// the registry in which the project looks for the datasets it has loaded.
class StoredDataSetParts : public virtual UStreamBase {
public:
  // With false only the two ID lists are read. m_picked stays null, so no choice of columns is
  // made.
  explicit StoredDataSetParts(bool withValues) : m_withValues(withValues) {}
  // Only the columns of these variables (all missing for one the dataset
  // does not have), read from the value matrix without the other columns.
  explicit StoredDataSetParts(const std::vector<unsigned long>& picked) : m_withValues(true), m_picked(&picked) {}

  NCIntegralVector<unsigned long, 0> observationIDs;
  NCIntegralVector<unsigned long, 0> variableIDs;
  NCDataMatrix<float> values;

protected:
  // Serves for reading only, so any attempt to write is refused.
  bool UStreamableStartWrite(std::ostream&) override { return false; }
  bool UStreamableStartRead(std::istream& is) override {
    if (m_started) return true;
    m_started = true;
    // The record was written by NCDataSet, so header and version are checked against that class's
    // data, not against data of this one.
    if (!NCDataSet::MyStreamableData.Check(is) || !UStreamBase::UStreamableStartRead(is)) return false;
    const short version = NCDataSet::GetUStreamVersionNumber();
    try {
      if (version == 4) {
        // The directory gives direct access to entries 5, 6 and 7, so the other parts are not
        // read.
        InputStreamDirectory dir(is);
        ReadDirEntryObject(observationIDs, dir, 5, true);
        ReadDirEntryObject(variableIDs, dir, 6, true);
        if (m_picked != nullptr) {
          std::istream* in = dir.GetInput(7);
          return in != nullptr && ReadPicked(*in) && is.good();
        }
        if (m_withValues) ReadDirEntryObject(values, dir, 7, true);
        return is.good();
      }
      if (version >= 1 && version <= 3) {
        OldLayoutHead head;
        // No shortcut in the old layouts: the whole head is read and, apart from the IDs, dropped.
        // The values follow directly.
        if (!ReadOldLayoutHead(is, version, head, observationIDs, variableIDs)) return false;
        if (m_picked != nullptr) return ReadPicked(is) && is.good();
        if (m_withValues) is >> values;
        return is.good();
      }
    } catch (const OvStreamError&) {
    } catch (const std::bad_alloc&) {
    }
    return false;
  }
  void UStreamableReset() override {
    m_started = false;
    UStreamBase::UStreamableReset();
  }

private:
  // The picked variables' columns of the value matrix at the stream's
  // position, in the order asked for.
  bool ReadPicked(std::istream& is) {
    // Both lists count from 1: columns holds positions in the stored matrix, slots the matching
    // positions in the request. For stored IDs 10, 20, 30 and a request for 30, 99, 10, columns is
    // {3, 1} and slots is {1, 3}.
    std::vector<int> columns, slots;
    for (std::size_t k = 0; k < m_picked->size(); ++k) {
      const unsigned long id = (*m_picked)[k];
      for (int j = 1; j <= variableIDs.Size(); ++j)
        if (variableIDs[j] == id) {
          columns.push_back(j);
          slots.push_back(static_cast<int>(k) + 1);
          break;
        }
    }
    NCDataMatrix<float> read;
    if (!NCDataMatrix<float>::ReadRecordColumns(is, columns, read) || read.SizeRows() != observationIDs.Size())
      return false;
    // Every variable was found, so the columns already stand in the order asked for and need no
    // copying.
    if (columns.size() == m_picked->size()) {
      values.swap(read);
      return true;
    }
    // Starts with all cells missing, and only the columns that were found are filled in. In the
    // example above column 2, for variable 99, stays missing.
    NCDataMatrix<float> all(read.SizeRows(), static_cast<int>(m_picked->size()), NCMisVal<float>);
    for (std::size_t c = 0; c < columns.size(); ++c) all.SetColumn(slots[c], read.GetColumn(static_cast<int>(c) + 1));
    values.swap(all);
    return true;
  }

  const bool m_withValues;
  // Not owned: the vector must outlive this object. ReadStoredColumns passes its own argument,
  // which lives for the whole call.
  const std::vector<unsigned long>* m_picked = nullptr;
  bool m_started = false;
};

}  // namespace

bool NCDataSet::ReadStoredValues(std::istream& is, NCIntegralVector<unsigned long, 0>& observationIDs,
                                 NCIntegralVector<unsigned long, 0>& variableIDs, NCDataMatrix<float>& values) {
  // Reads into a local object and hands the parts over at the end, so a failure leaves the
  // caller's arguments untouched. The matrix is swapped, which saves a copy.
  StoredDataSetParts stored(true);
  is >> stored;
  if (!is.good()) return false;
  observationIDs = stored.observationIDs;
  variableIDs = stored.variableIDs;
  values.swap(stored.values);
  return true;
}

bool NCDataSet::ReadStoredColumns(std::istream& is, const std::vector<unsigned long>& variables,
                                  NCIntegralVector<unsigned long, 0>& observationIDs, NCDataMatrix<float>& columns) {
  // Column k of the result belongs to the k-th requested variable, also when the dataset lacks
  // some of them.
  StoredDataSetParts stored(variables);
  is >> stored;
  if (!is.good()) return false;
  observationIDs = stored.observationIDs;
  columns.swap(stored.values);
  return true;
}

bool NCDataSet::ReadStoredIDs(std::istream& is, NCIntegralVector<unsigned long, 0>& observationIDs,
                              NCIntegralVector<unsigned long, 0>& variableIDs) {
  // The value matrix is left unread, so the cost does not depend on the number of cells in it.
  StoredDataSetParts stored(false);
  is >> stored;
  if (!is.good()) return false;
  observationIDs = stored.observationIDs;
  variableIDs = stored.variableIDs;
  return true;
}
