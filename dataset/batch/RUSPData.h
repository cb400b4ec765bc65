#pragma once
// The batch information record of a project: per dataset number, the
// dataset's batch list and the unique IDs of its observations. A reduced
// copy of a project from which the primary dataset was removed keeps them
// here, so that the project still describes its batches.
//
// Not a UStreamBase: a light tag "RUSPDATA" version 1, then a directory of
// capacity 2: entry 0 u32 count, then per dataset number (ascending) the
// number (i32) and a presence byte followed by the "BI" record; entry 1
// u32 count, then per number the number (i32) and the "NCIV" record of the
// observation IDs.
#include <cstdint>
#include <iosfwd>
#include <map>

#include "dataset/batch/BatchInfoVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "utilities/OvPointer.h"

class NCDataContainerBase;
class NCProjectBase;

class RUSPData {
public:
  explicit RUSPData(NCProjectBase* project);
  RUSPData(const RUSPData& other);
  RUSPData& operator=(const RUSPData& other);
  ~RUSPData();

  // Keeps the dataset's observation IDs under its number, and a copy of its
  // batch list when it has one (replacing an earlier entry).
  void Add(const NCDataContainerBase* dataset);
  // Keeps the parts as given under the number: a batch list (shared; an
  // entry that holds none is kept as such) and the observation IDs.
  void Add(int number, const OvPointer<BatchInfoVector>& batches,
           const NCIntegralVector<unsigned long, 0>& observationIDs);

  // The batch list kept for dataset n; empty when there is none.
  OvPointer<BatchInfoVector> GetBatchInfoVector(int n) const;
  // The observation IDs kept for dataset n; null when there are none.
  const NCIntegralVector<unsigned long, 0>* GetObsIDs(int n) const;

  // The light tag, then the directory.
  bool WriteObject(std::ostream& os) const;
  // Checks the light tag (the version is read, not judged), then reads the
  // directory; false for a wrong tag. A damaged entry leaves its map empty.
  bool ReadObject(std::istream& is);
  // The directory alone, for writers that put the light tag ahead
  // themselves.
  bool UnLoad(std::ostream& os) const;

  static const char* GetMagicString() { return "RUSPDATA"; }
  std::uint16_t GetVersion() const { return m_version; }

private:
  bool ReLoad(std::istream& is);

  std::uint16_t m_version = 1;
  std::map<int, OvPointer<BatchInfoVector>> m_batchLists;
  std::map<int, NCIntegralVector<unsigned long, 0>> m_observationIDs;
  NCProjectBase* m_project;
};
