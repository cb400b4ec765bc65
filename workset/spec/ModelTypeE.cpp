/*
 * Converts model types between their number, their display name and the numbering of older
 * projects. Naming and parsing share the two tables of base names and suffixes, so a changed text
 * takes effect in both directions.
 */
#include "workset/spec/ModelTypeE.h"

#include <cstring>
#include <string>

namespace {

struct ModelTypeNameEntry {
  const char* name;
  int value;
};

// Searched in this order: the first match wins when naming, the longest
// prefix wins when parsing.
const ModelTypeNameEntry kModelBaseNames[] = {{"PCA", 1}, {"PLS", 2}, {"OPLS", 4}, {"OPLS/O2PLS", 8}};
const ModelTypeNameEntry kModelVariantSuffixes[] = {
    {"-X", 0x10}, {"-Y", 0x20}, {"-X&Y", 0x30}, {"-Class", 0x40}, {"-DA", 0x50}};

// The longest match is needed because "OPLS/O2PLS" also begins with "OPLS", and "-X&Y" with "-X".
// Null when no entry fits.
template <std::size_t N>
const ModelTypeNameEntry* LongestModelNamePrefix(const ModelTypeNameEntry (&table)[N], const char* text) {
  const ModelTypeNameEntry* best = nullptr;
  std::size_t bestLength = 0;
  for (const ModelTypeNameEntry& e : table) {
    const std::size_t length = std::strlen(e.name);
    if (length > bestLength && std::strncmp(text, e.name, length) == 0) {
      best = &e;
      bestLength = length;
    }
  }
  return best;
}

}  // namespace

ModelTypeE::CombinedType ModelTypeE::ToModelType(int v) {
  switch (v) {
    case PLSModel:
    case OPLSModel:
    case O2PLSModel:
    case PCA_X:
    case PCA_Y:
    case PCA_XY:
    case PCA_Class:
    case PLS_Class:
    case OPLS_Class:
    case O2PLS_Class:
    case PLS_DA:
    case O2PLS_DA:
      return static_cast<CombinedType>(v);
    default:
      return InvalidType;
  }
}

ModelTypeE::CombinedType ModelTypeE::OldModelType2NewModelType(OldModelType o) {
  // Indexed by the old number, so the order must follow OldModelType; the retired number 7 has no
  // successor.
  static const CombinedType kNewOfOld[10] = {PCA_X,  PCA_Y,  PCA_XY,      PCA_Class, PLS_Class,
                                             PLSModel, PLS_DA, InvalidType, OPLSModel, OPLS_Class};
  const int index = static_cast<int>(o);
  return index >= 0 && index < 10 ? kNewOfOld[index] : InvalidType;
}

namespace {

// Every combination of base name (or none) and suffix (or none), so that
// names are handed out as constant texts rather than through a shared buffer.
struct ModelTypeNameTable {
  // Row 4 stands for no base name and column 5 for no suffix.
  std::string names[5][6];
  ModelTypeNameTable() {
    for (int b = 0; b < 5; ++b)
      for (int s = 0; s < 6; ++s)
        names[b][s] = std::string(b < 4 ? kModelBaseNames[b].name : "") + (s < 5 ? kModelVariantSuffixes[s].name : "");
  }
};

}  // namespace

const char* ModelTypeE::GetModelTypeName(CombinedType t) {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // returned pointer.
  static const ModelTypeNameTable table;
  const unsigned value = static_cast<unsigned>(t);
  int base = 4;
  // Base and suffix are looked up separately: 0x58 has base bit 8 and variant 0x50, which gives
  // "OPLS/O2PLS-DA".
  for (int b = 0; b < 4; ++b)
    if ((kModelBaseNames[b].value & static_cast<int>(value & 0xF)) != 0) {
      base = b;
      break;
    }
  int suffix = 5;
  if (value > 15)
    for (int s = 0; s < 5; ++s)
      if (static_cast<unsigned>(kModelVariantSuffixes[s].value) == (value & ~0xFu)) {
        suffix = s;
        break;
      }
  return table.names[base][suffix].c_str();
}

ModelTypeE::CombinedType ModelTypeE::GetModelType(const char* name) {
  if (name == nullptr) return InvalidType;
  const ModelTypeNameEntry* base = LongestModelNamePrefix(kModelBaseNames, name);
  if (base == nullptr) return InvalidType;
  // The suffix is sought right after the base name: "PLS-DA" gives 2 + 0x50 = 0x52. Text that
  // matches no suffix is ignored, so "PLS-other" gives plain PLS.
  const ModelTypeNameEntry* suffix = LongestModelNamePrefix(kModelVariantSuffixes, name + std::strlen(base->name));
  return static_cast<CombinedType>(base->value + (suffix != nullptr ? suffix->value : 0));
}
