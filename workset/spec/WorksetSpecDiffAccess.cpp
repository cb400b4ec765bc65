// The workset members that the difference record reads and replaces: the
// value exclusions, the batch Y treatments, the phase-specific scaling
// (stored entries 10 and 11) and the phase trims (stored entry 1). The
// workset keeps the last two as the bytes of its stored record; they are
// decoded here on demand and encoded again when replaced, in the layout
// that the record stores them in.
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "streams/persist/StreamDirectory.h"
#include "streams/persist/UStreamLight.h"
#include "utilities/bytestream/ByteStream.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/spec/BlockSpec.h"
#include "workset/spec/ExcludeValuesContainer.h"
#include "workset/spec/WorksetSpec.h"

bool WSSpecDiffTrim::operator<(const WSSpecDiffTrim& other) const {
  return std::tie(var, type, op, limit1, limit2, numInBeg, numInEnd) <
         std::tie(other.var, other.type, other.op, other.limit1, other.limit2, other.numInBeg, other.numInEnd);
}

bool WSSpecDiffTrim::operator==(const WSSpecDiffTrim& other) const {
  return var == other.var && type == other.type && op == other.op && limit1 == other.limit1 &&
         limit2 == other.limit2 && numInBeg == other.numInBeg && numInEnd == other.numInEnd;
}

namespace {

const unsigned short kTrimEntry = 1;
const unsigned short kPhaseScalingEntry = 10;
const unsigned short kPhaseScaledVariablesEntry = 11;

// A class tag record followed by the base record of UStreamBase.
bool WriteDiffAccessObjectHead(std::ostream& os, const char* tag, std::uint16_t version) {
  return UStreamLight::WriteMagicStringAndVersionNumber(os, version, tag) &&
         UStreamLight::WriteMagicStringAndVersionNumber(os, 1, "USB");
}

bool ReadDiffAccessObjectHead(std::istream& is, const char* tag, std::uint16_t& version) {
  std::uint16_t baseVersion = 0;
  return UStreamLight::CheckMagicStringAndVersionNumber(is, version, tag) &&
         UStreamLight::CheckMagicStringAndVersionNumber(is, baseVersion, "USB");
}

void WriteDiffAccessTrim(std::ostream& os, const WSSpecDiffTrim& trim) {
  WriteDiffAccessObjectHead(os, "TrimPhasSpecs", 2);
  OutputStreamDirectory dir(os, 8);
  const std::uint32_t var = static_cast<std::uint32_t>(trim.var);
  WriteFourBytes(&var, 1, dir.GetOutput(0));
  WriteFourBytes(&trim.limit1, 1, dir.GetOutput(1));
  WriteFourBytes(&trim.limit2, 1, dir.GetOutput(2));
  const std::int32_t ints[] = {trim.numInBeg, trim.numInEnd, trim.type, trim.op, trim.samplingRate};
  for (unsigned short k = 0; k < 5; ++k) WriteFourBytes(&ints[k], 1, dir.GetOutput(static_cast<unsigned short>(3 + k)));
  dir.Close();
}

bool ReadDiffAccessTrim(std::istream& is, WSSpecDiffTrim& trim) {
  std::uint16_t version = 0;
  if (!ReadDiffAccessObjectHead(is, "TrimPhasSpecs", version)) return false;
  std::uint32_t var = 0;
  std::int32_t ints[5] = {0, 0, 1, 0, 1};
  if (version == 1) {
    if (!ReadFourBytes(&var, 1, is) || !ReadFourBytes(&trim.limit1, 1, is) || !ReadFourBytes(&trim.limit2, 1, is))
      return false;
    for (int k = 0; k < 4; ++k)
      if (!ReadFourBytes(&ints[k], 1, is)) return false;
  } else if (version == 2) {
    InputStreamDirectory dir(is);
    if (!is.good()) return false;
    for (unsigned short k = 0; k < 8; ++k) {
      std::istream* in = dir.GetInput(k);
      if (in == nullptr) {
        if (k == 7) continue;
        return false;
      }
      void* target = k == 0 ? static_cast<void*>(&var)
                     : k == 1 ? static_cast<void*>(&trim.limit1)
                     : k == 2 ? static_cast<void*>(&trim.limit2)
                              : static_cast<void*>(&ints[k - 3]);
      if (!ReadFourBytes(target, 1, *in)) return false;
    }
    dir.Close();
  } else {
    return false;
  }
  trim.var = var;
  trim.numInBeg = ints[0];
  trim.numInEnd = ints[1];
  trim.type = ints[2];
  trim.op = ints[3];
  trim.samplingRate = ints[4];
  return is.good();
}

std::string EncodeDiffAccessTrims(const WSSpecDiffTrimMap& trims) {
  std::ostringstream os(std::ios::binary);
  WriteDiffAccessObjectHead(os, "TrimPhaseSpecsVector", 2);
  OutputStreamDirectory dir(os, 1);
  std::ostream& body = dir.GetOutput(0);
  const std::uint32_t phases = static_cast<std::uint32_t>(trims.size());
  WriteFourBytes(&phases, 1, body);
  const std::uint8_t present = 1;
  for (const auto& [phase, list] : trims) {
    const std::int32_t number = phase;
    WriteFourBytes(&number, 1, body);
    WriteBytes(&present, 1, body);
    const std::uint32_t count = static_cast<std::uint32_t>(list.size());
    WriteFourBytes(&count, 1, body);
    for (const WSSpecDiffTrim& trim : list) {
      WriteBytes(&present, 1, body);
      WriteDiffAccessTrim(body, trim);
    }
  }
  dir.Close();
  return os.str();
}

// False for a record this reader does not know; the map then holds the
// phases read before the fault.
bool DecodeDiffAccessTrims(const std::string& bytes, WSSpecDiffTrimMap& trims) {
  std::istringstream is(bytes, std::ios::binary);
  std::uint16_t version = 0;
  if (!ReadDiffAccessObjectHead(is, "TrimPhaseSpecsVector", version)) return false;
  std::unique_ptr<InputStreamDirectory> dir;
  std::istream* body = &is;
  if (version == 2) {
    dir = std::make_unique<InputStreamDirectory>(is);
    body = is.good() ? dir->GetInput(0) : nullptr;
    if (body == nullptr) return false;
  } else if (version != 1) {
    return false;
  }
  std::uint32_t phases = 0;
  if (!ReadFourBytes(&phases, 1, *body)) return false;
  for (std::uint32_t p = 0; p < phases; ++p) {
    std::int32_t phase = 0;
    if (!ReadFourBytes(&phase, 1, *body)) return false;
    std::uint8_t hasList = 1;
    if (version == 2 && !ReadBytes(&hasList, 1, *body)) return false;
    std::vector<WSSpecDiffTrim>& list = trims[phase];
    if (hasList == 0) continue;
    std::uint32_t count = 0;
    if (!ReadFourBytes(&count, 1, *body)) return false;
    for (std::uint32_t k = 0; k < count; ++k) {
      std::uint8_t present = 1;
      if (version == 2 && !ReadBytes(&present, 1, *body)) return false;
      if (present == 0) continue;
      WSSpecDiffTrim trim;
      if (!ReadDiffAccessTrim(*body, trim)) return false;
      list.push_back(trim);
    }
  }
  return true;
}

}  // namespace

void WorksetSpec::SetExcludeValuesContainer(const ExcludeValuesContainer* exclusions) {
  DetachWhenShared();
  auto* replacement = exclusions != nullptr ? new ExcludeValuesContainer(*exclusions) : new ExcludeValuesContainer;
  delete m_excludeValues;
  m_excludeValues = replacement;
}

const BatchYVarTreatment* WorksetSpec::GetBatchYVarTreatment(unsigned long variableID) const {
  return m_yBlock->GetBatchYVarTreatment(variableID);
}

void WorksetSpec::SetBatchYVarTreatment(unsigned long variableID, const BatchYVarTreatment* treatment) {
  DetachWhenShared();
  m_yBlock->SetBatchYVarTreatment(variableID, treatment);
}

const PhaseAndVarIDToScaleStructMap& WorksetSpec::GetPhaseAndVarIDToScaleStructMap() const {
  m_phaseScalingView.clear();
  const auto kept = m_keptEntries.find(kPhaseScalingEntry);
  if (kept == m_keptEntries.end()) return m_phaseScalingView;
  std::istringstream is(kept->second, std::ios::binary);
  std::uint32_t count = 0;
  if (!ReadFourBytes(&count, 1, is)) return m_phaseScalingView;
  for (std::uint32_t k = 0; k < count; ++k) {
    PhaseAndVarID key;
    ScaleStruct scale;
    if (!key.ReadObject(is)) break;
    is >> scale;
    if (!is.good()) break;
    m_phaseScalingView.emplace(key, scale);  // a repeated key keeps its first value
  }
  return m_phaseScalingView;
}

void WorksetSpec::SetPhaseAndVarIDToScaleStructMap(PhaseAndVarIDToScaleStructMap& map) {
  PhaseAndVarIDToScaleStructMap taken;
  taken.swap(map);
  std::ostringstream scaling(std::ios::binary);
  const std::uint32_t count = static_cast<std::uint32_t>(taken.size());
  WriteFourBytes(&count, 1, scaling);
  std::set<unsigned long> phaseScaled;
  for (const auto& [key, scale] : taken) {
    key.WriteObject(scaling);
    scaling << scale;
    if (!key.phase.IsEmpty()) phaseScaled.insert(key.variable);
  }
  std::ostringstream variables(std::ios::binary);
  const std::uint32_t scaled = static_cast<std::uint32_t>(phaseScaled.size());
  WriteFourBytes(&scaled, 1, variables);
  for (unsigned long id : phaseScaled) {
    const std::uint32_t value = static_cast<std::uint32_t>(id);
    WriteFourBytes(&value, 1, variables);
  }
  m_keptEntries[kPhaseScalingEntry] = scaling.str();
  m_keptEntries[kPhaseScaledVariablesEntry] = variables.str();
}

WSSpecDiffTrimMap WorksetSpec::GetPhaseTrimsForDiff() const {
  WSSpecDiffTrimMap trims;
  const auto kept = m_keptEntries.find(kTrimEntry);
  if (kept != m_keptEntries.end()) DecodeDiffAccessTrims(kept->second, trims);
  for (auto it = trims.begin(); it != trims.end();) it = it->second.empty() ? trims.erase(it) : std::next(it);
  return trims;
}

void WorksetSpec::SetPhaseTrimsForDiff(const WSSpecDiffTrimMap& trims) {
  WSSpecDiffTrimMap kept;
  for (const auto& [phase, list] : trims)
    if (!list.empty()) kept[phase] = list;
  m_keptEntries[kTrimEntry] = EncodeDiffAccessTrims(kept);
}
