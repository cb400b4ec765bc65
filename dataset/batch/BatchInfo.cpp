/*
 * Copies a batch, counts its observations and moves it to and from a stream. CopyFrom serves both
 * copying operations and clones the phases, so the copy has its own. A write puts out the type
 * data, then the base, then a directory of numbered entries. A read checks the type data, reads
 * the base and lets the version choose between ReadStreamDirectory and ReadSequential. The start
 * methods act once and set m_started, which UStreamableReset must clear before the same object is
 * streamed again.
 */
#include "dataset/batch/BatchInfo.h"

#include <istream>
#include <ostream>

#include "dataset/batch/OptionalObjectList.h"
#include "dataset/descriptors/DirectoryEntries.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

OV_DEFINE_USTREAMABLE_DATA(BatchInfo, 2, "DBINFO")

namespace {

// A null list stays null, because GetNumObs treats a missing list differently from an empty one.
// Empty slots are copied as empty slots, so phase positions do not shift.
BatchInfo::PhaseList* CopyPhaseList(const BatchInfo::PhaseList* source) {
  if (source == nullptr) return nullptr;
  auto* copy = new BatchInfo::PhaseList;
  copy->reserve(source->size());
  for (const OvPointer<ClassInfo>& phase : *source)
    copy->push_back(phase.Get() ? OvPointer<ClassInfo>(new ClassInfo(*phase)) : OvPointer<ClassInfo>());
  return copy;
}

}  // namespace

BatchInfo::BatchInfo(const char* name) : m_batchName(name) {}

BatchInfo::BatchInfo(const BatchInfo& other) : UStreamBase() { CopyFrom(other); }

BatchInfo& BatchInfo::operator=(const BatchInfo& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

BatchInfo::~BatchInfo() = default;

// m_started is not copied: it follows the streaming of one object and is no part of the batch's
// data.
void BatchInfo::CopyFrom(const BatchInfo& other) {
  m_batchName = other.m_batchName;
  m_numObs = other.m_numObs;
  m_included = other.m_included;
  m_conditionValues = other.m_conditionValues;
  m_conditionTexts = other.m_conditionTexts;
  // The new list is complete before reset frees the old one.
  m_phases.reset(CopyPhaseList(other.m_phases.get()));
}

void BatchInfo::SetClassVectorPtr(PhaseList* list) {
  // Without this test, passing the list already held would make reset delete it and keep a
  // dangling pointer.
  if (list == m_phases.get()) return;
  m_phases.reset(list);
}

// A phase name selects by name alone and ignores the included flag. With phases A (10, included),
// B (5, excluded) and A (3, included), the default call gives 13, includeExcluded gives 18 and the
// name B gives 5. Without a phase list both arguments are ignored; an empty list gives 0.
int BatchInfo::GetNumObs(const char* phaseName, bool includeExcluded) const {
  if (!m_phases) return m_numObs;
  int sum = 0;
  for (const OvPointer<ClassInfo>& phase : *m_phases) {
    if (phase.Get() == nullptr) continue;
    if (phaseName != nullptr) {
      if (phase->GetPhaseName().Compare(phaseName) == 0) sum += phase->GetNumObs();
    } else if (includeExcluded || phase->IsIncluded()) {
      sum += phase->GetNumObs();
    }
  }
  return sum;
}

// The held values are emptied before the copy, so values must not point at this batch's own
// vector; a caller that edits them works on a copy.
void BatchInfo::SetBatchConditionValues(const NCDataVector<float>* values) {
  m_conditionValues.Clear();
  if (values != nullptr) m_conditionValues = *values;
}

void BatchInfo::SetBatchConditionValue(int n, float value) {
  if (n >= 1 && n <= m_conditionValues.Size()) m_conditionValues(n, value);
}

void BatchInfo::SetBatchConditionQualitativeValues(const NCStringVector* texts) {
  m_conditionTexts.Clear();
  if (texts != nullptr) m_conditionTexts = *texts;
}

void BatchInfo::SetBatchConditionQualitativeValue(int n, CString text) {
  if (n >= 1 && n <= m_conditionTexts.Size()) m_conditionTexts(n, text);
}

// ---------------------------------------------------------------------------
// Persistence

bool BatchInfo::UStreamableStartWrite(std::ostream& os) {
  // A repeated call reports success without writing anything, so a record goes out once per pass.
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool BatchInfo::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void BatchInfo::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool BatchInfo::UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }

bool BatchInfo::UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }

bool BatchInfo::UStreamableWrite(std::ostream& os) {
  OutputStreamDirectory dir(os, 7);
  WriteBinaryString(m_batchName.GetString(), dir.GetOutput(0));
  WriteFourBytes(&m_numObs, 1, dir.GetOutput(1));
  // The flag is stored as one byte, independent of the size of bool.
  const std::uint8_t included = m_included ? 1 : 0;
  WriteBytes(&included, 1, dir.GetOutput(2));
  // A batch without a list leaves entry 3 out, and the reader turns that absence back into null.
  // An empty list still gets its entry.
  if (m_phases) WriteOptionalObjectList(*m_phases, dir.GetOutput(3));
  dir.GetOutput(4) << m_conditionValues;
  dir.GetOutput(5) << m_conditionTexts;
  dir.Close();
  return os.good();
}

bool BatchInfo::UStreamableRead(std::istream& is) {
  if (!UStreamableReadBases(is)) return false;
  m_conditionValues.Clear();
  const short version = GetUStreamVersionNumber();
  if (version == 2) return ReadStreamDirectory(is);
  if (version == 1) return ReadSequential(is);
  return false;
}

// The last argument of the entry readers is true for entries the record must have and false for
// the condition texts. An OvStreamError becomes a false return, but fields read before it keep
// their new values.
bool BatchInfo::ReadStreamDirectory(std::istream& is) {
  try {
    InputStreamDirectory dir(is);
    ReadDirEntryString(m_batchName, dir, 0, true);
    std::int32_t numObs = 0;
    ReadDirEntryInt32(numObs, dir, 1, true);
    m_numObs = numObs;
    std::uint8_t included = 1;
    ReadDirEntryByte(included, dir, 2, true);
    m_included = included != 0;
    if (std::istream* in = dir.GetInput(3)) {
      auto phases = std::make_unique<PhaseList>();
      const bool ok = ReadOptionalObjectList(*phases, *in, [] { return new ClassInfo(""); });
      m_phases = std::move(phases);
      FinishDirEntry(ok, *in, true);
    } else {
      // Drops a list the object may hold from earlier, so that a missing entry ends as null.
      m_phases.reset();
    }
    ReadDirEntryObject(m_conditionValues, dir, 4, true);
    ReadDirEntryObject(m_conditionTexts, dir, 5, false);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}

// The fields follow one another without a directory, so the order of the reads is the format. A
// phase count of 0 gives a null list, and the condition values come after the last phase.
bool BatchInfo::ReadSequential(std::istream& is) {
  std::int32_t numObs = 0;
  std::uint8_t included = 1;
  std::uint32_t phaseCount = 0;
  if (!ReadBinaryString(m_batchName, is) || !ReadFourBytes(&numObs, 1, is) || !ReadBytes(&included, 1, is) ||
      !ReadFourBytes(&phaseCount, 1, is))
    return false;
  m_numObs = numObs;
  m_included = included != 0;
  m_phases.reset();
  if (phaseCount > 0) {
    m_phases = std::make_unique<PhaseList>();
    for (std::uint32_t i = 0; i < phaseCount; ++i) {
      // The list owns the new phase before it is read, so a failed read leaks nothing.
      m_phases->push_back(OvPointer<ClassInfo>(new ClassInfo("")));
      is >> *m_phases->back();
      if (!is.good()) return false;
    }
  }
  is >> m_conditionValues;
  return is.good();
}
