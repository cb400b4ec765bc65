#include "numeric/projection/SignificanceE.h"

namespace {

struct Entry {
  const char* text;
  bool significant;
};

constexpr Entry kTable[] = {
    {"R1", true}, {"R2", true}, {"R5", true}, {"NS", false}, {"N3", false}, {"N4", false},
    {"U", false}, {"NA", false}, {"RB1", true}, {"RB2", true}, {"NB1", false},
};
constexpr int kCodes = static_cast<int>(sizeof(kTable) / sizeof(kTable[0]));

}  // namespace

const char* SignificanceE::GetSignificance(int code) { return code >= 0 && code < kCodes ? kTable[code].text : ""; }

bool SignificanceE::IsSignificant(int code) { return code >= 0 && code < kCodes && kTable[code].significant; }
