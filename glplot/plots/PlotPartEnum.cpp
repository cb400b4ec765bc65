/*
 * Translates between plot parts and their names by searching one table in both directions, so a
 * name from ToString leads FromString back to the same part.
 */
#include "glplot/plots/PlotPartEnum.h"

#include <cstring>

namespace OvPlot {

namespace {
struct PartName {
  const char* name;
  PlotPartEnum::Part part;
};
// The row with the null name ends both searches, so a new part needs its row before it.
const PartName kParts[] = {{"Nothing", PlotPartEnum::Nothing}, {"Cube", PlotPartEnum::Cube},
                           {"Header", PlotPartEnum::Header},   {"Footer", PlotPartEnum::Footer},
                           {"Legend", PlotPartEnum::Legend},   {"Axis", PlotPartEnum::AxisPart},
                           {"Axis X", PlotPartEnum::AxisX},    {"Axis Y", PlotPartEnum::AxisY},
                           {"Axis Z", PlotPartEnum::AxisZ},    {"Region", PlotPartEnum::Region},
                           {"Labels", PlotPartEnum::Labels},   {"Symbols", PlotPartEnum::Symbols},
                           {nullptr, PlotPartEnum::Nothing}};
}  // namespace

const char* PlotPartEnum::ToString(Part part) {
  for (const PartName* p = kParts; p->name; ++p)
    if (p->part == part) return p->name;
  return nullptr;
}

// Nothing is the answer for null, for unknown text such as "axis x", and for "Nothing" itself, so
// callers can't tell these apart.
PlotPartEnum::Part PlotPartEnum::FromString(const char* name) {
  if (!name) return Nothing;
  for (const PartName* p = kParts; p->name; ++p)
    if (std::strcmp(p->name, name) == 0) return p->part;
  return Nothing;
}

}  // namespace OvPlot
