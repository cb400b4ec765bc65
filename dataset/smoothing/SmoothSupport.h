#pragma once
// Helpers the smoothing functions share between the numeric core and the
// functions that write into datasets.
#include <vector>

#include "numeric/containers/NCIntegralVector.h"

namespace Smooth {
namespace support {

// Time variables ("$Time", "$timeb", any case) are only gap-filled, never
// fitted.
bool IsTimeName(const char* primaryID);

// The phase starts that can be used for n values: inside 1..n, ascending,
// beginning with 1; empty when n is 0.
std::vector<int> SegmentStarts(const NCIntegralVector<int, -99>* phaseStarts, int n);

}  // namespace support
}  // namespace Smooth
