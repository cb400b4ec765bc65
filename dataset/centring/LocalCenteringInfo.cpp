/*
 * Holds one centre per batch, phase and variable name, and condenses them into a table of averages
 * over the batches. The sort order of the key carries that step: it places all batches of one
 * phase and variable side by side, so a single pass is enough. The table can be kept in two ways,
 * as numbered configuration sections or as a binary record. Only the binary record also holds the
 * centre ID and the phases flag.
 */
#include "dataset/centring/LocalCenteringInfo.h"

#include <istream>
#include <memory>
#include <ostream>

#include "dataset/centring/AVGLocalCenteringInfo.h"
#include "dataset/descriptors/DirectoryEntries.h"
#include "dataset/descriptors/VariableInfo.h"
#include "platform/classlib/CString.h"
#include "streams/persist/StreamDirectory.h"
#include "streams/persist/UStreamLight.h"
#include "utilities/Exception.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/streamsource/OvStreamError.h"

OV_DEFINE_USTREAMABLE_DATA(LocalCenteringInfo, 1, "FULL_LCI")

bool IndexTrippel::operator<(const IndexTrippel& other) const {
  // Phase and variable must be compared before batch, because BuildDefLocalCenteringInfo relies on
  // equal pairs being neighbours. With batch first, one pair would split into several groups, and
  // each would overwrite the average of the one before. Case counts here, unlike in the keys of
  // AVGLocalCenteringInfo.
  if (phase != other.phase) return phase < other.phase;
  if (variable != other.variable) return variable < other.variable;
  return batch < other.batch;
}

bool IndexTrippel::operator==(const IndexTrippel& other) const {
  return batch == other.batch && phase == other.phase && variable == other.variable;
}

LocalCenteringInfo::LocalCenteringInfo(int centerID, bool hasPhases) : m_centerID(centerID), m_hasPhases(hasPhases) {}

LocalCenteringInfo::LocalCenteringInfo(const LocalCenteringInfo& other)
    : UStreamBase(), m_centres(other.m_centres), m_centerID(other.m_centerID), m_hasPhases(other.m_hasPhases) {}

LocalCenteringInfo& LocalCenteringInfo::operator=(const LocalCenteringInfo& other) {
  if (this != &other) {
    m_centres = other.m_centres;
    m_centerID = other.m_centerID;
    m_hasPhases = other.m_hasPhases;
  }
  return *this;
}

LocalCenteringInfo::~LocalCenteringInfo() = default;

void LocalCenteringInfo::AddData(const char* batch, const char* phase, const char* variable, float centre) {
  // The initializers run batch, phase, variable, which is not the order of comparison. As all
  // three are texts, swapping two of them would still compile.
  IndexTrippel key{batch != nullptr ? batch : "", phase != nullptr ? phase : "", variable != nullptr ? variable : ""};
  m_centres[key] = centre;
}

float LocalCenteringInfo::GetData(const char* batch, const char* phase, const char* variable) const {
  // Without phases the empty text is looked up, whatever phase the caller passes. AddData stores
  // the phase as given, so entries of such a table need an empty phase to be found.
  IndexTrippel key{batch != nullptr ? batch : "", m_hasPhases && phase != nullptr ? phase : "",
                   variable != nullptr ? variable : ""};
  auto found = m_centres.find(key);
  return found != m_centres.end() ? found->second : -99.0f;
}

void LocalCenteringInfo::Save(ConfigurationSection* section) const {
  if (section == nullptr) return;
  // Entries of an earlier save would otherwise outlive a smaller table.
  if (std::unique_ptr<ConfigurationSection> old{section->CopyAndChangeSubSection("LocalCentering")})
    old->DeleteSection();
  std::unique_ptr<ConfigurationSection> root(section->CreateSubSection("LocalCentering"));
  if (!root) return;
  int number = 1;
  for (const auto& entry : m_centres) {
    // Numbering starts at 1, as Load expects.
    std::unique_ptr<ConfigurationSection> data(root->CreateSubSection("LCData", number++));
    if (!data) continue;
    data->WriteFloat("Center", entry.second);
    data->WriteKey("Batch", entry.first.batch.c_str());
    data->WriteKey("Phase", entry.first.phase.c_str());
    data->WriteKey("Variable", entry.first.variable.c_str());
  }
}

void LocalCenteringInfo::Load(ConfigurationSection* section) {
  // Comes before the null check, so loading from a null section leaves an empty table.
  m_centres.clear();
  if (section == nullptr) return;
  std::unique_ptr<ConfigurationSection> root(
      static_cast<const ConfigurationSection*>(section)->CopyAndChangeSubSection("LocalCentering"));
  if (!root) return;
  const int n = root->NumSubSections("LCData");
  for (int i = 1; i <= n; ++i) {
    std::unique_ptr<ConfigurationSection> data(root->CopyAndChangeSubSection("LCData", i));
    if (!data) continue;
    float centre = -99.0f;
    CString batch, phase, variable;
    // An entry that lacks one of the four values is skipped, and the rest are still loaded.
    if (!data->ReadFloat("Center", centre) || !data->ReadKey("Batch", batch) || !data->ReadKey("Phase", phase) ||
        !data->ReadKey("Variable", variable))
      continue;
    // If a key occurs twice, the later centre wins here, while ReadEntries keeps the first.
    AddData(batch.GetString(), phase.GetString(), variable.GetString(), centre);
  }
}

// Averages the centres of each phase and variable over the batches and files the result under the
// variable's unique ID. The caller owns the returned object. A variable name that is not in the
// list raises an Exception, so a null list works only with an empty table.
AVGLocalCenteringInfo* LocalCenteringInfo::BuildDefLocalCenteringInfo(
    const std::vector<VariableInfo*>* variables) const {
  std::unique_ptr<AVGLocalCenteringInfo> result(new AVGLocalCenteringInfo(m_hasPhases));
  // Translates the names used in the keys into unique IDs. If two variables share a name, emplace
  // keeps the first.
  std::map<std::string, unsigned long> names;
  if (variables != nullptr)
    for (const VariableInfo* info : *variables)
      if (info != nullptr) names.emplace(std::string(info->GetUserID(1)), info->GetUniqueID());

  for (auto it = m_centres.begin(); it != m_centres.end();) {
    const IndexTrippel& first = it->first;
    float sum = 0.0f;
    int count = 0;
    auto next = it;
    // Runs to the end of the group that starts at it. The reference first stays valid, since the
    // map is not changed during the pass.
    for (; next != m_centres.end() && next->first.phase == first.phase && next->first.variable == first.variable;
         ++next) {
      // -99 marks a missing centre and must not enter the mean: 2, -99 and 4 give sum 6 and count
      // 2, hence 3. The exact comparison works because a float represents -99 exactly.
      if (next->second == -99.0f) continue;
      sum += next->second;
      ++count;
    }
    auto name = names.find(first.variable);
    if (name == names.end())
      throw Exception(CString(
          "Local centering information was found for an unknown variable.\n"
          "Re-importing the local centering information might solve the problem."));
    // A group without a usable centre still gets an entry, with -99, which also avoids dividing by
    // zero.
    result->AddData(first.phase.c_str(), name->second, count > 0 ? sum / static_cast<float>(count) : -99.0f);
    it = next;
  }
  return result.release();
}

// ---------------------------------------------------------------------------
// Persistence

bool LocalCenteringInfo::UStreamableStartWrite(std::ostream& os) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool LocalCenteringInfo::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void LocalCenteringInfo::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool LocalCenteringInfo::UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }

bool LocalCenteringInfo::UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }

bool LocalCenteringInfo::UStreamableWrite(std::ostream& os) {
  OutputStreamDirectory dir(os, 3);
  std::ostream& entries = dir.GetOutput(0);
  const std::uint32_t n = static_cast<std::uint32_t>(m_centres.size());
  WriteFourBytes(&n, 1, entries);
  for (const auto& entry : m_centres) {
    UStreamLight::WriteMagicStringAndVersionNumber(entries, IndexTrippel::Version, IndexTrippel::Tag);
    // Each key is a small directory of its own inside entry 0, behind a light tag.
    OutputStreamDirectory key(entries, 3);
    WriteBinaryString(entry.first.batch.c_str(), key.GetOutput(0));
    WriteBinaryString(entry.first.phase.c_str(), key.GetOutput(1));
    WriteBinaryString(entry.first.variable.c_str(), key.GetOutput(2));
    // The centre follows the key directory in the same stream, so the directory has to be closed
    // first. ReadEntries closes its side at the same point.
    key.Close();
    WriteFourBytes(&entry.second, 1, entries);
  }
  WriteFourBytes(&m_centerID, 1, dir.GetOutput(1));
  const std::uint8_t phases = m_hasPhases ? 1 : 0;
  WriteBytes(&phases, 1, dir.GetOutput(2));
  dir.Close();
  return os.good();
}

bool LocalCenteringInfo::ReadEntries(std::istream& is) {
  m_centres.clear();
  std::uint32_t n = 0;
  if (!ReadFourBytes(&n, 1, is)) return false;
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint16_t version = 0;
    // The key version has to match exactly; there is no reader for another one.
    if (!UStreamLight::CheckMagicStringAndVersionNumber(is, version, IndexTrippel::Tag) ||
        version != IndexTrippel::Version)
      return false;
    InputStreamDirectory key(is);
    CString batch, phase, variable;
    // There is no handler here: an OvStreamError raised for a key passes up to UStreamableRead,
    // which returns false.
    ReadDirEntryString(batch, key, 0, true);
    ReadDirEntryString(phase, key, 1, true);
    ReadDirEntryString(variable, key, 2, true);
    key.Close();
    float centre = 0.0f;
    if (!ReadFourBytes(&centre, 1, is)) return false;
    m_centres.emplace(IndexTrippel{batch.str(), phase.str(), variable.str()}, centre);
  }
  return is.good();
}

bool LocalCenteringInfo::UStreamableRead(std::istream& is) {
  if (!UStreamableReadBases(is)) return false;
  if (GetUStreamVersionNumber() != 1) return false;
  try {
    InputStreamDirectory dir(is);
    std::istream* in = GetDirEntry(dir, 0, true);
    FinishDirEntry(ReadEntries(*in), *in, true);
    // Both locals start with the value to be used if their entry supplies none: -1 for the centre
    // ID, and 1, meaning phases, for the flag below.
    std::int32_t centerID = -1;
    ReadDirEntryInt32(centerID, dir, 1, false);
    m_centerID = centerID;
    std::uint8_t phases = 1;
    ReadDirEntryByte(phases, dir, 2, false);
    m_hasPhases = phases != 0;
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}
