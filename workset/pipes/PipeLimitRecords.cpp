/*
 * Turns stored exclusion records into a map from variable to its exclusions. ReadFromDirectory
 * prefers directory entry 5, a list for each variable, and falls back on entry 4, which it hands
 * to ReadOneEach with the current exclusion layout. On failure the map may already hold the
 * variables read before the bad one.
 */
#include "workset/pipes/PipeLimitRecords.h"

#include <cstdint>
#include <istream>

#include "streams/persist/StreamDirectory.h"
#include "workset/spec/WorksetStreamSupport.h"

namespace PipeLimitRecords {

bool ReadOneEach(std::istream& in, bool oldLayout, VariableExcludeStructVecMap& map) {
  std::int32_t count = 0;
  if (!WorksetStream::ReadInt(count, in) || count < 0) return false;
  for (std::int32_t k = 0; k < count; ++k) {
    std::uint32_t variable = 0;
    if (!ReadFourBytes(&variable, 1, in)) return false;
    ExcludeStruct entry;
    if (oldLayout)
      entry.OldRead(in);
    else
      in >> entry;
    if (!in.good()) return false;
    auto& slot = map[variable];
    // When a variable is repeated, its first exclusion stays and later ones are read but dropped.
    if (slot.empty()) slot.push_back(entry);
  }
  return true;
}

bool ReadFromDirectory(InputStreamDirectory& dir, VariableExcludeStructVecMap& map, bool& present) {
  present = false;
  if (std::istream* in = dir.GetInput(5)) {
    std::int32_t count = 0;
    if (!WorksetStream::ReadInt(count, *in) || count < 0) return false;
    for (std::int32_t k = 0; k < count; ++k) {
      std::uint32_t variable = 0;
      std::int32_t entries = 0;
      if (!ReadFourBytes(&variable, 1, *in) || !WorksetStream::ReadInt(entries, *in) || entries < 0) return false;
      // Made before the entries are read, so a variable stored with a count of 0 still gets an
      // empty slot.
      auto& slot = map[variable];
      for (std::int32_t e = 0; e < entries; ++e) {
        ExcludeStruct entry;
        *in >> entry;
        if (!in->good()) return false;
        slot.push_back(entry);
      }
    }
    present = true;
  } else if (std::istream* old = dir.GetInput(4)) {
    if (!ReadOneEach(*old, false, map)) return false;
    present = true;
  }
  return true;
}

}  // namespace PipeLimitRecords
