// The stored record of a workset: the numbered entries of version 4 and the
// sequential records of versions 1 to 3.
#include <algorithm>
#include <cstdint>
#include <istream>
#include <string>
#include <memory>
#include <ostream>

#include "dataset/project/NCProjectBase.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/strings/OvString.h"
#include "workset/spec/BlockSpec.h"
#include "workset/spec/ExcludeValuesContainer.h"
#include "workset/spec/TrimPhasSpecs.h"
#include "workset/spec/WorksetSpec.h"
#include "workset/spec/WorksetStreamSupport.h"

// The 4 is the version that UStreamableRead compares against to choose the directory layout, so it
// belongs to the entry numbers in UStreamableWrite.
OV_DEFINE_USTREAMABLE_DATA(WorksetSpec, 4, "WorksetSpec")

int WorksetSpec::GetMaxClassNum() const {
  // The set is ordered, so its last element is the highest class; an empty set counts as 0.
  int highest = m_usedObservationClasses.empty() ? 0 : *m_usedObservationClasses.rbegin();
  highest = std::max(highest, m_xBlock->GetMaxClassNum());
  return std::max(highest, m_yBlock->GetMaxClassNum());
}

// Writes header, bases and body in that order and stops at the first failure. The flag makes a
// repeated call during the same write return true without writing the record twice.
bool WorksetSpec::UStreamableStartWrite(std::ostream& s) {
  if (m_streamStarted) return true;
  m_streamStarted = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

// The bases are read inside UStreamableRead, not here, but the order in the stream is the one
// written: header, bases, body.
bool WorksetSpec::UStreamableStartRead(std::istream& s) {
  if (m_streamStarted) return true;
  m_streamStarted = true;
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

// Needed between two uses of the stream functions: with the flag still set, the next start would
// report success without reading or writing anything.
void WorksetSpec::UStreamableReset() {
  m_streamStarted = false;
  UStreamBase::UStreamableReset();
}

bool WorksetSpec::UStreamableWriteBases(std::ostream& s) { return UStreamBase::UStreamableStartWrite(s); }
bool WorksetSpec::UStreamableReadBases(std::istream& s) { return UStreamBase::UStreamableStartRead(s); }

bool WorksetSpec::UStreamableWrite(std::ostream& s) {
  // Sixteen entries, numbered 0 to 15; number 5 is not used. The reader finds entries by number,
  // so a number must keep its meaning.
  OutputStreamDirectory dir(s, 16);
  dir.GetOutput(0) << m_excludedBatches;
  // An absent optional part is left out, not written empty. The reader recognises it by a null
  // GetInput; entry 6 works the same way.
  if (m_trimPhaseSpecs != nullptr) dir.GetOutput(1) << *m_trimPhaseSpecs;
  WorksetStream::WriteInt(m_modelNumber, dir.GetOutput(2));
  dir.GetOutput(3) << *m_xBlock;
  dir.GetOutput(4) << *m_yBlock;
  if (m_observationClasses != nullptr) dir.GetOutput(6) << *m_observationClasses;
  dir.GetOutput(7) << *m_excludeValues;
  const std::uint32_t wsid = static_cast<std::uint32_t>(m_wsid);
  WriteFourBytes(&wsid, 1, dir.GetOutput(8));
  dir.GetOutput(9) << m_options;
  std::ostream& scaling = dir.GetOutput(10);
  // The count goes first because the reader has no other mark for the end of the pairs. Entries 11
  // and 15 are laid out likewise.
  const std::uint32_t scalings = static_cast<std::uint32_t>(m_phaseScaling.size());
  WriteFourBytes(&scalings, 1, scaling);
  for (const auto& [key, scale] : m_phaseScaling) {
    key.WriteObject(scaling);
    scaling << scale;
  }
  std::ostream& scaled = dir.GetOutput(11);
  const std::uint32_t variables = static_cast<std::uint32_t>(m_phaseScaledVariables.size());
  WriteFourBytes(&variables, 1, scaled);
  for (unsigned long id : m_phaseScaledVariables) {
    const std::uint32_t value = static_cast<std::uint32_t>(id);
    WriteFourBytes(&value, 1, scaled);
  }
  dir.GetOutput(12) << m_observations;
  dir.GetOutput(13) << m_excludedPhases;
  WorksetStream::WriteByte(m_isMotherWorkset, dir.GetOutput(14));
  std::ostream& names = dir.GetOutput(15);
  const std::uint32_t count = static_cast<std::uint32_t>(m_classNames.size());
  WriteFourBytes(&count, 1, names);
  for (const CString& name : m_classNames) WriteBinaryString(name.GetString(), names);
  dir.Close();
  // Tested after Close, so that a failure while closing the directory is reported too.
  return s.good();
}

bool WorksetSpec::UStreamableRead(std::istream& s) {
  const int version = GetUStreamVersionNumber();
  if (!UStreamableReadBases(s)) return false;
  // Needed before the body is read, as ReadPhaseScaling only adds to the map and the set and would
  // mix old content with new.
  Clear();
  bool ok = false;
  if (version == 4)
    ok = ReadStreamDirectory(s);
  else if (version >= 1 && version <= 3)
    ok = ReadSequentialBody(s, version);
  if (!ok) return false;
  const int highest = GetMaxClassNum();
  // A record can have class numbers but no names. A batch project supplies its own names first,
  // and the numbers fill the rest: with highest class 5 and three project names, "4" and "5" are
  // appended.
  if (m_classNames.empty() && highest > 0) {
    const NCProjectBase* project = GetProject();
    if (project != nullptr && project->IsBatchProject()) m_classNames = project->GetClassNames();
    for (int k = static_cast<int>(m_classNames.size()) + 1; k <= highest; ++k)
      m_classNames.push_back(OvString::ToString(k, "%d", ""));
  }
  return s.good();
}

// Reads the numbered entries. Results of reads marked true are ignored here, so those failures
// have to show as an OvStreamError or in the stream state; reads marked false are optional and
// tested on the spot.
bool WorksetSpec::ReadStreamDirectory(std::istream& s) {
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    ReadFromStreamDir(static_cast<UStreamBase&>(m_excludedBatches), dir, 0, true);
    delete m_trimPhaseSpecs;
    m_trimPhaseSpecs = nullptr;
    if (dir.GetInput(1) != nullptr) {
      // Read into a temporary, so a specification that fails halfway never reaches the member,
      // which stays null.
      auto trims = std::make_unique<TrimPhaseSpecsVector>();
      if (ReadFromStreamDir(static_cast<UStreamBase&>(*trims), dir, 1, false))
        m_trimPhaseSpecs = trims.release();
      else
        s.clear();  // an unreadable optional entry is skipped
    }
    std::int32_t model = 0;
    ReadFromStreamDir(model, dir, 2, true);
    m_modelNumber = model;
    ReadFromStreamDir(static_cast<UStreamBase&>(*m_xBlock), dir, 3, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(*m_yBlock), dir, 4, true);
    if (dir.GetInput(6) != nullptr) {
      NCIntegralVector<int, -99> classes;
      ReadFromStreamDir(static_cast<UStreamBase&>(classes), dir, 6, true);
      SetClasses(&classes);
    }
    ReadFromStreamDir(static_cast<UStreamBase&>(*m_excludeValues), dir, 7, true);
    std::uint32_t wsid = 0;
    ReadFromStreamDir(wsid, dir, 8, true);
    m_wsid = wsid;
    ReadFromStreamDir(static_cast<UStreamBase&>(m_options), dir, 9, true);
    ReadPhaseScaling(dir);
    ReadFromStreamDir(static_cast<UStreamBase&>(m_observations), dir, 12, true);
    // Reset first, then replaced only after a complete read, so a missing or unreadable entry
    // means no excluded phases.
    m_excludedPhases = NCIntegralVector<int, -99>();
    if (dir.GetInput(13) != nullptr) {
      NCIntegralVector<int, -99> phases;
      if (ReadFromStreamDir(static_cast<UStreamBase&>(phases), dir, 13, false)) m_excludedPhases = phases;
    }
    std::uint8_t mother = 0;
    if (WorksetStream::ReadByteEntry(mother, dir, 14, false)) m_isMotherWorkset = mother != 0;
    m_classNames.clear();
    if (std::istream* in = dir.GetInput(15)) {
      std::uint32_t count = 0;
      // The limit keeps a damaged count from driving the loop. Above it no names are taken, and
      // UStreamableRead makes up the missing ones.
      if (ReadFourBytes(&count, 1, *in) && in->good() && count <= 100000u) {
        for (std::uint32_t k = 0; k < count; ++k) {
          CString name;
          // The names read so far are kept; the class numbers of those names stay right because
          // they are stored in order.
          if (!ReadBinaryString(name, *in) || !in->good()) break;
          m_classNames.push_back(name);
        }
      }
      // Drops only the failed-read state, so a real stream error, badbit, still shows.
      in->clear(in->rdstate() & ~std::ios::failbit);
    }
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}

// These records have no entry numbers, so the order of the reads is the format. Version 3 starts
// with the excluded batches, version 2 with the trimming flag and version 1 with the model number;
// from there on all three are alike.
bool WorksetSpec::ReadSequentialBody(std::istream& s, int version) {
  if (version == 3) s >> m_excludedBatches;
  if (version >= 2) {
    std::uint8_t hasTrimming = 0;
    ReadBytes(&hasTrimming, 1, s);
    delete m_trimPhaseSpecs;
    m_trimPhaseSpecs = nullptr;
    if (hasTrimming != 0) {
      auto trims = std::make_unique<TrimPhaseSpecsVector>();
      s >> *trims;
      m_trimPhaseSpecs = trims.release();
    }
  }
  std::int32_t model = 0;
  ReadFourBytes(&model, 1, s);
  m_modelNumber = model;
  s >> *m_xBlock;
  s >> *m_yBlock;
  // Starts at 0, so a flag that cannot be read counts as absent.
  std::uint8_t present = 0;
  ReadBytes(&present, 1, s);
  if (present != 0) s >> m_observations;
  present = 0;
  ReadBytes(&present, 1, s);
  if (present != 0) {
    NCIntegralVector<int, -99> classes;
    s >> classes;
    SetClasses(&classes);
  }
  s >> *m_excludeValues;
  // The old records hold two exclusion lists one after the other. Both must be read to stay in
  // step, and they are joined into one.
  ExcludeValuesContainer second;
  s >> second;
  m_excludeValues->Concat(second);
  std::uint32_t wsid = 0;
  ReadFourBytes(&wsid, 1, s);
  m_wsid = wsid;
  m_options.OldRead(s);
  return s.good();
}

// Entries 10 and 11: optional; a damaged entry keeps what was read of it.
void WorksetSpec::ReadPhaseScaling(InputStreamDirectory& dir) {
  if (std::istream* in = dir.GetInput(10)) {
    std::uint32_t count = 0;
    if (ReadFourBytes(&count, 1, *in) && in->good()) {
      for (std::uint32_t k = 0; k < count; ++k) {
        PhaseAndVarID key;
        if (!key.ReadObject(*in)) break;
        ScaleStruct scale;
        *in >> scale;
        // Tested before storing, so a half-read scale is not kept. Of two entries with equal keys,
        // emplace keeps the first.
        if (!in->good()) break;
        m_phaseScaling.emplace(key, scale);
      }
    }
    // The entry is optional: a damaged one ends here and the entries after
    // it are found by their offsets.
    in->clear();
  }
  // The marked variables are stored apart from their scales. One that is listed here without any
  // scale in entry 10 gets the default from GetScale.
  if (std::istream* in = dir.GetInput(11)) {
    std::uint32_t count = 0;
    if (ReadFourBytes(&count, 1, *in) && in->good()) {
      for (std::uint32_t k = 0; k < count; ++k) {
        std::uint32_t id = 0;
        if (!ReadFourBytes(&id, 1, *in) || !in->good()) break;
        m_phaseScaledVariables.insert(id);
      }
    }
    in->clear();
  }
}
