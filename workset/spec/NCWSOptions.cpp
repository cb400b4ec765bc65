/*
 * Copies, compares and stores the workset options, and translates scaling numbers into names,
 * centre types and base scales. Current records are read entry by entry into a temporary object,
 * old ones by OldRead, which takes two tolerances and sets the rest to fixed values. A new option
 * has to be added to the assignment, the comparison and both stream methods.
 */
#include "workset/spec/NCWSOptions.h"

#include <cstdint>

#include "workset/pipes/ScaleStruct.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(NCWSOptions, 1, "WSO")

NCWSOptions::NCWSOptions() = default;

NCWSOptions::NCWSOptions(const NCWSOptions& other) : UStreamBase() { *this = other; }

// streamStarted is left out because it belongs to the object, not to the options; UStreamableRead
// assigns to *this in the middle of a read and would otherwise overwrite it.
NCWSOptions& NCWSOptions::operator=(const NCWSOptions& other) {
  rowMissingTolerance = other.rowMissingTolerance;
  columnMissingTolerance = other.columnMissingTolerance;
  minValuesOffMedian = other.minValuesOffMedian;
  skipVarianceChecks = other.skipVarianceChecks;
  defaultXScale = other.defaultXScale;
  defaultYScale = other.defaultYScale;
  return *this;
}

NCWSOptions::~NCWSOptions() = default;

bool NCWSOptions::operator==(const NCWSOptions& other) const {
  return rowMissingTolerance == other.rowMissingTolerance && columnMissingTolerance == other.columnMissingTolerance &&
         minValuesOffMedian == other.minValuesOffMedian && skipVarianceChecks == other.skipVarianceChecks &&
         defaultXScale == other.defaultXScale && defaultYScale == other.defaultYScale;
}

const char* NCWSOptions::ToString(int type) {
  // In the order of ScaleTypes. The fallback agrees with ToScale, so the number 9 is both named
  // "UV" and converted to UV.
  static const char* const kNames[6] = {"None", "UV", "UVN", "Par", "ParN", "Ctr"};
  return type >= 0 && type <= 5 ? kNames[type] : "UV";
}

NCWSOptions::ScaleTypes NCWSOptions::ToScale(int type) {
  return type >= 0 && type <= 5 ? static_cast<ScaleTypes>(type) : UV;
}

int NCWSOptions::GetCenterType(ScaleTypes type) {
  return type == NoScale || type == UVN || type == ParN ? CenterTypeE::NotCentered : CenterTypeE::Centered;
}

int NCWSOptions::GetBaseScaleType(ScaleTypes type) {
  // Ctr shares its base scale with NoScale; the two differ only in GetCenterType, which centres
  // Ctr.
  if (type == NoScale || type == Ctr) return ScaleE::NoScaling;
  if (type == Par || type == ParN) return ScaleE::Pareto;
  return ScaleE::UnitVariance;
}

std::istream& NCWSOptions::OldRead(std::istream& s) {
  // Both tolerances go through a local array, so a failed read leaves the options unchanged.
  float tolerances[2] = {0, 0};
  ReadFourBytes(tolerances, 2, s);
  if (!s.good()) return s;
  rowMissingTolerance = tolerances[0];
  columnMissingTolerance = tolerances[1];
  // Old records imply 1 here, not the 3 that a new object starts with.
  minValuesOffMedian = 1;
  skipVarianceChecks = false;
  defaultXScale = UV;
  defaultYScale = UV;
  return s;
}

OZ_WORKSET_STREAM_PROTOCOL(NCWSOptions, streamStarted)

bool NCWSOptions::UStreamableWrite(std::ostream& s) {
  // UStreamableRead uses the same entry numbers.
  OutputStreamDirectory dir(s, 6);
  WorksetStream::WriteFloat(rowMissingTolerance, dir.GetOutput(0));
  WorksetStream::WriteFloat(columnMissingTolerance, dir.GetOutput(1));
  WorksetStream::WriteInt(minValuesOffMedian, dir.GetOutput(2));
  WorksetStream::WriteByte(skipVarianceChecks, dir.GetOutput(3));
  WorksetStream::WriteInt(defaultXScale, dir.GetOutput(4));
  WorksetStream::WriteInt(defaultYScale, dir.GetOutput(5));
  dir.Close();
  return s.good();
}

bool NCWSOptions::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  if (GetUStreamVersionNumber() != 1) return false;
  // Read into a copy so that a record that fails half-way leaves the options
  // as they were.
  NCWSOptions read;
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    ReadFromStreamDir(read.rowMissingTolerance, dir, 0, true);
    ReadFromStreamDir(read.columnMissingTolerance, dir, 1, true);
    // An entry that is present must be readable even where its absence is
    // allowed.
    std::int32_t minOff = 1;
    // A missing entry gives 1, as in OldRead, and not the member's default.
    if (dir.GetInput(2) != nullptr) ReadFromStreamDir(minOff, dir, 2, true);
    read.minValuesOffMedian = minOff;
    std::uint8_t skip = 0;
    if (dir.GetInput(3) != nullptr) WorksetStream::ReadByteEntry(skip, dir, 3, true);
    read.skipVarianceChecks = skip != 0;
    std::int32_t x = UV, y = UV;
    if (dir.GetInput(4) != nullptr) ReadFromStreamDir(x, dir, 4, true);
    if (dir.GetInput(5) != nullptr) ReadFromStreamDir(y, dir, 5, true);
    // ToScale turns a stored number outside 0 to 5 into UV, so the members hold only named
    // scalings.
    read.defaultXScale = ToScale(x);
    read.defaultYScale = ToScale(y);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  if (!s.good()) return false;
  *this = read;
  return true;
}
