/*
 * Keeps batch lists and observation IDs in two maps keyed by dataset number, and stores each map
 * as one entry of a stream directory. Data comes in through the two Add methods or through
 * ReadObject, which checks the tag and hands over to ReLoad. The maps are independent: a number
 * can be in one and missing from the other, and reading may lose one map and keep the other.
 */
#include "dataset/batch/RUSPData.h"

#include <istream>
#include <ostream>

#include "dataset/project/NCDataContainerBase.h"
#include "streams/persist/StreamDirectory.h"
#include "streams/persist/UStreamLight.h"
#include "utilities/bytestream/ByteStream.h"

RUSPData::RUSPData(NCProjectBase* project) : m_project(project) {}

// Copies share the batch lists through their OvPointers and refer to the same project, while the
// observation IDs are duplicated.
RUSPData::RUSPData(const RUSPData& other) = default;

RUSPData& RUSPData::operator=(const RUSPData& other) = default;

RUSPData::~RUSPData() = default;

void RUSPData::Add(const NCDataContainerBase* dataset) {
  if (dataset == nullptr) return;
  const int number = dataset->GetNumber();
  // The list is cloned, so later changes to the dataset's own list do not reach this record. The
  // overload below shares the list it is given instead.
  if (const BatchInfoVector* batches = dataset->GetBatchInfoVector())
    m_batchLists[number] = OvPointer<BatchInfoVector>(new BatchInfoVector(*batches));
  const NCIntegralVector<unsigned long, 0>* ids = dataset->GetObsIDs();
  // A dataset without IDs still gets an empty vector, so GetObsIDs returns non-null for its
  // number.
  m_observationIDs[number] = ids != nullptr ? *ids : NCIntegralVector<unsigned long, 0>();
}

void RUSPData::Add(int number, const OvPointer<BatchInfoVector>& batches,
                   const NCIntegralVector<unsigned long, 0>& observationIDs) {
  m_batchLists[number] = batches;
  m_observationIDs[number] = observationIDs;
}

OvPointer<BatchInfoVector> RUSPData::GetBatchInfoVector(int n) const {
  const auto found = m_batchLists.find(n);
  return found != m_batchLists.end() ? found->second : OvPointer<BatchInfoVector>();
}

const NCIntegralVector<unsigned long, 0>* RUSPData::GetObsIDs(int n) const {
  const auto found = m_observationIDs.find(n);
  // Points into the map. Adding other numbers leaves the pointer valid, adding the same number
  // changes what it shows, and reading a record into this object ends its validity.
  return found != m_observationIDs.end() ? &found->second : nullptr;
}

bool RUSPData::WriteObject(std::ostream& os) const {
  return UStreamLight::WriteMagicStringAndVersionNumber(os, m_version, GetMagicString()) && UnLoad(os);
}

bool RUSPData::ReadObject(std::istream& is) {
  std::uint16_t version = 0;
  if (!UStreamLight::CheckMagicStringAndVersionNumber(is, version, GetMagicString())) return false;
  return ReLoad(is);
}

bool RUSPData::UnLoad(std::ostream& os) const {
  OutputStreamDirectory dir(os, 2);
  std::ostream& lists = dir.GetOutput(0);
  const std::uint32_t listCount = static_cast<std::uint32_t>(m_batchLists.size());
  WriteFourBytes(&listCount, 1, lists);
  // For a list under 1 and an empty pointer under 3, the entry holds count 2, then 1, byte 1 and
  // the list's record, then 3 and byte 0.
  for (const auto& [number, batches] : m_batchLists) {
    const std::int32_t n = number;
    const std::uint8_t present = batches.Get() != nullptr ? 1 : 0;
    WriteFourBytes(&n, 1, lists);
    WriteBytes(&present, 1, lists);
    if (present) lists << *batches;
  }
  std::ostream& observations = dir.GetOutput(1);
  const std::uint32_t idCount = static_cast<std::uint32_t>(m_observationIDs.size());
  WriteFourBytes(&idCount, 1, observations);
  for (const auto& [number, ids] : m_observationIDs) {
    const std::int32_t n = number;
    WriteFourBytes(&n, 1, observations);
    observations << ids;
  }
  dir.Close();
  return os.good();
}

namespace {

bool ReadBatchLists(std::istream& in, std::map<int, OvPointer<BatchInfoVector>>& out) {
  std::uint32_t count = 0;
  if (!ReadFourBytes(&count, 1, in)) return false;
  // Item by item, so a damaged count costs no more than the stream holds.
  for (std::uint32_t i = 0; i < count; ++i) {
    std::int32_t number = 0;
    std::uint8_t present = 0;
    // Any presence byte other than 0 or 1 counts as damage, since the position of the next item
    // would be unknown.
    if (!ReadFourBytes(&number, 1, in) || !ReadBytes(&present, 1, in) || present > 1) return false;
    OvPointer<BatchInfoVector> batches;
    if (present == 1) {
      batches.Reset(new BatchInfoVector);
      in >> *batches;
      if (!in.good()) return false;
    }
    // If a number occurs twice, the later item replaces the earlier. Items read before a failure
    // stay in out, and the caller discards them.
    out[number] = batches;
  }
  return in.good();
}

bool ReadObservationIDs(std::istream& in, std::map<int, NCIntegralVector<unsigned long, 0>>& out) {
  std::uint32_t count = 0;
  if (!ReadFourBytes(&count, 1, in)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::int32_t number = 0;
    if (!ReadFourBytes(&number, 1, in)) return false;
    NCIntegralVector<unsigned long, 0> ids;
    in >> ids;
    if (!in.good()) return false;
    out[number] = ids;
  }
  return in.good();
}

}  // namespace

bool RUSPData::ReLoad(std::istream& is) {
  m_batchLists.clear();
  m_observationIDs.clear();
  InputStreamDirectory dir(is);
  if (std::istream* in = dir.GetInput(0)) {
    if (!ReadBatchLists(*in, m_batchLists)) {
      // Gives up this entry, not the whole record: the map is emptied so that no partial content
      // remains, and the error bits are cleared before reading goes on.
      m_batchLists.clear();
      in->clear();
    }
  }
  if (std::istream* in = dir.GetInput(1)) {
    if (!ReadObservationIDs(*in, m_observationIDs)) {
      m_observationIDs.clear();
      in->clear();
    }
  }
  // Lists of the old layout get their batch conditions as variables of the
  // project.
  for (auto& [number, batches] : m_batchLists)
    if (batches.Get() != nullptr) batches->UpdateBCIDsVectorFormat(m_project, nullptr);
  dir.Close();
  return is.good();
}
