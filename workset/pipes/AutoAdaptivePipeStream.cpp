// The stored state of an auto-adaptive pipe after the base record: the
// saved observations, the window, the three trial states and the bounds.
#include <cstdint>
#include <istream>
#include <ostream>

#include "platform/ncutil/NCError.h"
#include "streams/persist/ClassCreatorRegistry.h"
#include "streams/persist/StreamDirectory.h"
#include "streams/persist/UStreamLight.h"
#include "utilities/streamsource/OvStreamError.h"
#include "workset/pipes/AutoAdaptivePipe.h"
#include "workset/pipes/PipeFrontFixedData.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetStreamSupport.h"

namespace {

// The count goes first because the reader has no other mark for the end of the list: three values
// make four items of four bytes.
void WriteAutoFloatList(const std::list<float>& values, std::ostream& out) {
  const std::uint32_t count = static_cast<std::uint32_t>(values.size());
  WriteFourBytes(&count, 1, out);
  for (float v : values) WriteFourBytes(&v, 1, out);
}

// Lists are read element by element, so a damaged count ends at the end of
// the entry instead of reserving room for it.
void ReadAutoFloatList(std::list<float>& values, InputStreamDirectory& dir, unsigned short id) {
  // A missing entry is an error, not an empty list; an empty list is stored as a count of 0.
  // ReadAutoState turns the exception into an NCError.
  std::istream* in = dir.GetInput(id);
  if (in == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
  std::uint32_t count = 0;
  if (!ReadFourBytes(&count, 1, *in)) throw OvStreamError(CString("Error when reading from stream"));
  values.clear();
  for (std::uint32_t k = 0; k < count; ++k) {
    float v = 0.0f;
    if (!ReadFourBytes(&v, 1, *in)) throw OvStreamError(CString("Error when reading from stream"));
    values.push_back(v);
  }
}

}  // namespace

// The eight entry numbers here must match those in ReadObject. The two optional members are
// preceded by a presence byte in their own entry, so a null pointer survives the round trip.
bool CalcOneObsArguments::WriteObject(std::ostream& out) const {
  if (!UStreamLight::WriteMagicStringAndVersionNumber(out, mnVersion, "COOA")) return false;
  OutputStreamDirectory dir(out, 8);
  dir.GetOutput(0) << static_cast<const NCDataMatrix<float>&>(*this);
  std::ostream& fixed = dir.GetOutput(1);
  WorksetStream::WriteByte(fixedData != nullptr, fixed);
  // The object is written through the generic object functions because the reader recreates it as
  // a UStreamBase and then checks its class. The terms below have a fixed class and are streamed
  // directly.
  if (fixedData) WriteObjectToStream(fixedData.get(), fixed);
  std::ostream& terms = dir.GetOutput(2);
  WorksetStream::WriteByte(fixedTerms != nullptr, terms);
  if (fixedTerms) terms << *fixedTerms;
  dir.GetOutput(3) << variableIDs;
  dir.GetOutput(4) << observationIDs;
  WorksetStream::WriteFloat(tolerance, dir.GetOutput(5));
  WorksetStream::WriteByte(useLimits != 0, dir.GetOutput(6));
  WorksetStream::WriteByte(checkMissing != 0, dir.GetOutput(7));
  dir.Close();
  return out.good();
}

// A failure can leave some members already replaced, so a record that returns false must be
// discarded, as ReadAutoState does by throwing.
bool CalcOneObsArguments::ReadObject(std::istream& in) {
  if (!UStreamLight::CheckMagicStringAndVersionNumber(in, versionRead, "COOA")) return false;
  try {
    InputStreamDirectory dir(in);
    // The casts select the matrix part of this object, so entry 0 fills the observation's values
    // and leaves the other members alone.
    ReadFromStreamDir(static_cast<UStreamBase&>(static_cast<NCDataMatrix<float>&>(*this)), dir, 0, true);
    // Each entry is opened once: opening it again starts it over.
    std::istream* fixedEntry = dir.GetInput(1);
    if (fixedEntry == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
    std::uint8_t present = 0;
    if (!ReadBytes(&present, 1, *fixedEntry)) throw OvStreamError(CString("Error when reading from stream"));
    // Clearing first means that a presence byte of 0 ends with a null pointer even if this object
    // held fixed data before.
    fixedData.reset();
    if (present != 0) {
      std::unique_ptr<UStreamBase> object(ReadObjectFromStream(*fixedEntry));
      if (!object || !fixedEntry->good()) throw OvStreamError(CString("Error when reading from stream"));
      // Only fixed data are used; an object of another class is dropped.
      if (auto* fixed = dynamic_cast<PipeFrontFixedData*>(object.get())) {
        // The unique pointer gives up the object before the shared pointer takes it, so it has one
        // owner at a time and is not deleted twice.
        object.release();
        fixedData.reset(fixed);
      }
    }
    std::istream* termsEntry = dir.GetInput(2);
    if (termsEntry == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
    present = 0;
    if (!ReadBytes(&present, 1, *termsEntry)) throw OvStreamError(CString("Error when reading from stream"));
    fixedTerms.reset();
    if (present != 0) {
      // The terms are read into a separate object and assigned only on success, so a failed read
      // leaves the member null.
      auto terms = std::make_shared<ColumnTerms>();
      ReadFromStream(static_cast<UStreamBase&>(*terms), *termsEntry, true);
      fixedTerms = terms;
    }
    ReadFromStreamDir(static_cast<UStreamBase&>(variableIDs), dir, 3, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(observationIDs), dir, 4, true);
    ReadFromStreamDir(tolerance, dir, 5, true);
    WorksetStream::ReadByteEntry(useLimits, dir, 6, true);
    WorksetStream::ReadByteEntry(checkMissing, dir, 7, true);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  // Even when all entries were read, a stream that is no longer good makes the record count as
  // failed.
  return in.good();
}

// Writes the base record and then a second directory of 14 entries, in the order the stream
// constructor reads them. A new entry needs a larger directory size here and a matching read in
// ReadAutoState.
void AutoAdaptivePipe::Save(std::ostream& out) const {
  AdaptivePipe::Save(out);
  {
    OutputStreamDirectory dir(out, 14);
    const std::uint16_t version = mnVersion;
    WriteTwoBytes(&version, 1, dir.GetOutput(0));
    std::ostream& saved = dir.GetOutput(1);
    // Null records are counted too; such a record takes just its presence byte of 0.
    const std::uint32_t count = static_cast<std::uint32_t>(m_savedObservations.size());
    WriteFourBytes(&count, 1, saved);
    for (const std::shared_ptr<CalcOneObsArguments>& record : m_savedObservations) {
      WorksetStream::WriteByte(record != nullptr, saved);
      if (record) record->WriteObject(saved);
    }
    WorksetStream::WriteInt(m_windowLength, dir.GetOutput(2));
    // The totals are stored beside their histories because they are kept by adding and subtracting
    // floats; summing a history again could give a slightly different value and change a later
    // comparison.
    WorksetStream::WriteFloat(m_lowerTotal, dir.GetOutput(3));
    WorksetStream::WriteFloat(m_currentTotal, dir.GetOutput(4));
    WorksetStream::WriteFloat(m_upperTotal, dir.GetOutput(5));
    dir.GetOutput(6) << m_lowerOffsets;
    dir.GetOutput(7) << m_upperOffsets;
    WriteAutoFloatList(m_lowerHistory, dir.GetOutput(8));
    WriteAutoFloatList(m_currentHistory, dir.GetOutput(9));
    WriteAutoFloatList(m_upperHistory, dir.GetOutput(10));
    WorksetStream::WriteFloat(m_lowestLambda, dir.GetOutput(11));
    WorksetStream::WriteFloat(m_highestLambda, dir.GetOutput(12));
    // The vectors follow one another in a single entry, so the count in front is what tells the
    // reader when to stop.
    std::ostream& window = dir.GetOutput(13);
    const std::uint32_t windowCount = static_cast<std::uint32_t>(m_offsetWindow.size());
    WriteFourBytes(&windowCount, 1, window);
    for (const NCDataVector<float>& offsets : m_offsetWindow) window << offsets;
    dir.Close();
  }
  // The check comes after the directory is closed, so a failure while closing it is reported as
  // well.
  if (!out.good()) throw NCError(CString("Could not write adaptive model settings."));
}

// Fills the members directly as it goes. It is called from the stream constructor, so an exception
// leaves no half-read pipe behind.
void AutoAdaptivePipe::ReadAutoState(std::istream& in) {
  try {
    InputStreamDirectory dir(in);
    int version = 0;
    WorksetStream::ReadShortEntry(version, dir, 0, true);
    // The cast makes a negative number large: -1 becomes 65535 and is refused. Versions 0 and 1
    // are accepted.
    if (static_cast<std::uint16_t>(version) > mnVersion)
      throw NCError(CString("Could not load adaptive model settings."));

    std::istream* saved = dir.GetInput(1);
    if (saved == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
    std::uint32_t count = 0;
    if (!ReadFourBytes(&count, 1, *saved)) throw OvStreamError(CString("Error when reading from stream"));
    m_savedObservations.clear();
    for (std::uint32_t k = 0; k < count; ++k) {
      std::uint8_t present = 0;
      if (!ReadBytes(&present, 1, *saved)) throw OvStreamError(CString("Error when reading from stream"));
      if (present == 0) {
        // The empty place is kept, since the number of records decides whether the window is full;
        // SwitchLambda skips it when replaying.
        m_savedObservations.push_back(nullptr);
        continue;
      }
      auto record = std::make_shared<CalcOneObsArguments>();
      // One unreadable record rejects the whole state, because the next record starts where this
      // one ends.
      if (!record->ReadObject(*saved)) throw OvStreamError(CString("Error when reading from stream"));
      m_savedObservations.push_back(record);
    }
    std::int32_t window = 0;
    ReadFromStreamDir(window, dir, 2, true);
    // No range is checked here; a window length of 0 or less is stored as read and treated as 1
    // when used.
    m_windowLength = window;
    ReadFromStreamDir(m_lowerTotal, dir, 3, true);
    ReadFromStreamDir(m_currentTotal, dir, 4, true);
    ReadFromStreamDir(m_upperTotal, dir, 5, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(m_lowerOffsets), dir, 6, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(m_upperOffsets), dir, 7, true);
    ReadAutoFloatList(m_lowerHistory, dir, 8);
    ReadAutoFloatList(m_currentHistory, dir, 9);
    ReadAutoFloatList(m_upperHistory, dir, 10);
    ReadFromStreamDir(m_lowestLambda, dir, 11, true);
    ReadFromStreamDir(m_highestLambda, dir, 12, true);
    std::istream* offsets = dir.GetInput(13);
    if (offsets == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
    std::uint32_t windowCount = 0;
    if (!ReadFourBytes(&windowCount, 1, *offsets)) throw OvStreamError(CString("Error when reading from stream"));
    m_offsetWindow.clear();
    // Vectors are read one after another from the same entry, so the stream position carries over
    // from one to the next. The oldest comes first, and SwitchLambda relies on that when it takes
    // the front.
    for (std::uint32_t k = 0; k < windowCount; ++k) {
      NCDataVector<float> entry;
      ReadFromStream(static_cast<UStreamBase&>(entry), *offsets, true);
      m_offsetWindow.push_back(entry);
    }
    dir.Close();
  } catch (const OvStreamError&) {
    throw NCError(CString("Could not read adaptive model settings."));
  }
}
