/*
 * Keeps an ordered list of batches with the IDs of their condition variables, looks batches up by
 * name and streams the list. Copy construction and assignment both go through AppendCopies.
 * Reading runs from UStreamableStartRead through UStreamableRead to ReadStreamDirectory, which
 * takes the batches first and then, by version, either the variable IDs or the old names and
 * types. m_started keeps a second start call from streaming again until UStreamableReset.
 */
#include "dataset/batch/BatchInfoVector.h"

#include <istream>
#include <ostream>

#include "dataset/batch/OptionalObjectList.h"
#include "dataset/descriptors/DirectoryEntries.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

OV_DEFINE_USTREAMABLE_DATA(BatchInfoVector, 2, "BI")

BatchInfoVector::BatchInfoVector() = default;

BatchInfoVector::BatchInfoVector(const BatchInfoVector& other) : UStreamBase() { AppendCopies(other); }

BatchInfoVector& BatchInfoVector::operator=(const BatchInfoVector& other) {
  if (this != &other) {
    // AppendCopies adds to what is there, so the list is cleared first. On self-assignment this
    // would empty the source too, hence the test above.
    m_batches.clear();
    AppendCopies(other);
  }
  return *this;
}

BatchInfoVector::~BatchInfoVector() = default;

// Empty slots are kept, so indices match those of other. The batches are appended, while the
// variable IDs are replaced.
void BatchInfoVector::AppendCopies(const BatchInfoVector& other) {
  m_batches.reserve(m_batches.size() + other.m_batches.size());
  for (const OvPointer<BatchInfo>& batch : other.m_batches)
    m_batches.push_back(batch.Get() ? OvPointer<BatchInfo>(new BatchInfo(*batch)) : OvPointer<BatchInfo>());
  m_bcVariableIDs = other.m_bcVariableIDs;
}

void BatchInfoVector::push_back(BatchInfo* batch) { m_batches.push_back(OvPointer<BatchInfo>(batch)); }

OvPointer<BatchInfo> BatchInfoVector::GetBatchInfo(const CString& name) const {
  for (const OvPointer<BatchInfo>& batch : m_batches)
    if (batch.Get() != nullptr && batch->GetBatchName().Compare(name.GetString()) == 0) return batch;
  return OvPointer<BatchInfo>();
}

bool BatchInfoVector::UpdateBatchInfo(BatchInfo* batch) {
  if (batch == nullptr) return false;
  const CString name = batch->GetBatchName();
  for (OvPointer<BatchInfo>& slot : m_batches) {
    if (slot.Get() != nullptr && slot->GetBatchName().Compare(name.GetString()) == 0) {
      // A batch that already sits in the slot stays as it is, and the call still returns true.
      // Later batches of the same name are not touched.
      if (slot.Get() != batch) slot = OvPointer<BatchInfo>(batch);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Persistence

bool BatchInfoVector::UStreamableStartWrite(std::ostream& os) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool BatchInfoVector::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void BatchInfoVector::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool BatchInfoVector::UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }

bool BatchInfoVector::UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }

bool BatchInfoVector::UStreamableWrite(std::ostream& os) {
  // Entries 1 and 2 belong to version 1 and stay unused. Names and types of the old layout are not
  // written, so they must be converted by UpdateBCIDsVectorFormat before a write if they are to
  // last.
  OutputStreamDirectory dir(os, 5);
  WriteOptionalObjectList(m_batches, dir.GetOutput(0));
  dir.GetOutput(3) << m_bcVariableIDs;
  dir.Close();
  return os.good();
}

bool BatchInfoVector::UStreamableRead(std::istream& is) {
  if (!UStreamableReadBases(is)) return false;
  // Version 1 has no variable IDs. Leftover ones would make UpdateBCIDsVectorFormat return at once
  // and skip the conversion.
  m_bcVariableIDs.Clear();
  const short version = GetUStreamVersionNumber();
  if (version != 1 && version != 2) return false;
  return ReadStreamDirectory(is, version);
}

bool BatchInfoVector::ReadStreamDirectory(std::istream& is, short version) {
  try {
    InputStreamDirectory dir(is);
    std::istream* in = GetDirEntry(dir, 0, true);
    const bool ok = ReadOptionalObjectList(m_batches, *in, [] { return new BatchInfo(""); });
    FinishDirEntry(ok, *in, true);
    if (version == 2) {
      ReadDirEntryObject(m_bcVariableIDs, dir, 3, true);
    } else {
      ReadDirEntryObject(m_oldConditionNames, dir, 1, true);
      m_oldConditionTypes.clear();
      bool typesRead = false;
      if (std::istream* types = dir.GetInput(2)) {
        std::uint32_t count = 0;
        // Types collect in a local vector and reach the member only when the whole entry was read
        // well. The loop ends at the first failed read, so a count larger than the data does no
        // more than fail the entry.
        std::vector<BatchInfo::BatchConditionType> read;
        bool good = ReadFourBytes(&count, 1, *types);
        for (std::uint32_t i = 0; good && i < count; ++i) {
          std::int16_t type = 0;
          good = ReadTwoBytes(&type, 1, *types);
          if (good) read.push_back(static_cast<BatchInfo::BatchConditionType>(type));
        }
        typesRead = FinishDirEntry(good, *types, false);
        if (typesRead) m_oldConditionTypes.swap(read);
      }
      // A missing or unreadable type entry does not fail the read: three names then get three
      // quantitative types.
      if (!typesRead)
        m_oldConditionTypes.assign(static_cast<std::size_t>(m_oldConditionNames.Size()),
                                   BatchInfo::QuantitativeCondition);
    }
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}
