/*
 * Decides point by point along an axis which samples survive the interval choice, and replaces
 * runs of averageCount kept samples by their mean. SetConstraints takes private copies of the
 * settings; AcceptOrdinal and AcceptPoint then go through AcceptValue, each with its own running
 * sum and count but sharing lastInterval. Passes therefore must not be interleaved.
 * StoreConstraintsInOptions works in the other direction and serialises a USDConstraints for the
 * caller of Open.
 */
#include "fileimport/spectral/USDBase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "fileimport/spectral/USDConstraints.h"
#include "plugin-interfaces/OvImportPlugin.h"
#include "utilities/typedstream/StreamException.h"

namespace {

float* CopyIntervalBounds(const float* values, int count) {
  if (!values || count <= 0) return nullptr;
  float* copy = new float[count];
  std::copy(values, values + count, copy);
  return copy;
}

// A bound within 1e-5 relative of x counts as reached, so ordinals that
// rounding moved just past an interval's bound stay in it.
bool NearIntervalBound(float bound, float x) { return std::fabs((bound - x) / x) < 1e-5f; }

}  // namespace

USDBase::USDBase(const USDBase& other) { CopySettings(other); }

USDBase& USDBase::operator=(const USDBase& other) {
  if (this != &other) CopySettings(other);
  return *this;
}

USDBase::~USDBase() {
  delete[] intervalStarts;
  delete[] intervalEnds;
}

// Both arrays are copied before the old ones are freed, and copied deeply because the destructor
// deletes them. The running sums and lastInterval come along, so a copy taken in the middle of a
// pass continues where the original stood.
void USDBase::CopySettings(const USDBase& other) {
  float* starts = CopyIntervalBounds(other.intervalStarts, other.numIntervals);
  float* ends = CopyIntervalBounds(other.intervalEnds, other.numIntervals);
  delete[] intervalStarts;
  delete[] intervalEnds;
  intervalStarts = starts;
  intervalEnds = ends;
  includeOrdinalValues = other.includeOrdinalValues;
  useAllPoints = other.useAllPoints;
  numIntervals = starts && ends ? other.numIntervals : 0;
  averageCount = other.averageCount;
  responseGroupSum = other.responseGroupSum;
  ordinalGroupSum = other.ordinalGroupSum;
  ordinalGroupCount = other.ordinalGroupCount;
  responseGroupCount = other.responseGroupCount;
  lastInterval = other.lastInterval;
}

void USDBase::SetConstraints(const USDConstraints& constraints) {
  includeOrdinalValues = constraints.includeOrdinalValues;
  useAllPoints = constraints.useAllPoints;
  averageCount = constraints.averageCount;
  const int count = constraints.numIntervals;
  float* starts = count > 0 ? CopyIntervalBounds(constraints.intervalStarts, count) : nullptr;
  float* ends = count > 0 ? CopyIntervalBounds(constraints.intervalEnds, count) : nullptr;
  delete[] intervalStarts;
  delete[] intervalEnds;
  intervalStarts = starts;
  intervalEnds = ends;
  numIntervals = count > 0 ? count : 0;
}

void USDBase::ResetFilter() {
  responseGroupSum = 0;
  ordinalGroupSum = 0;
  ordinalGroupCount = 0;
  responseGroupCount = 0;
  lastInterval = 0;
}

bool USDBase::AcceptOrdinal(float& x) { return AcceptValue(x, x, ordinalGroupSum, ordinalGroupCount); }

bool USDBase::AcceptPoint(float& x, float& y) { return AcceptValue(x, y, responseGroupSum, responseGroupCount); }

bool USDBase::AcceptValue(float x, float& value, float& groupSum, int& groupCount) {
  // Without interval arrays there is no restriction: the point passes unchanged and unaveraged,
  // even when useAllPoints is false.
  if (useAllPoints || !intervalStarts || !intervalEnds) return true;
  int interval = -1;
  for (int i = 0; i < numIntervals; ++i) {
    const float start = intervalStarts[i];
    const float end = intervalEnds[i];
    const bool aboveStart = x >= start || NearIntervalBound(start, x);
    const bool belowEnd = x <= end || NearIntervalBound(end, x);
    if (aboveStart && belowEnd) {
      interval = i;
      break;
    }
  }
  if (interval < 0) return false;
  if (averageCount <= 1) return true;

  bool accept = true;
  // With averageCount 3, the values 10, 11 and 12 in one interval give false, false, then true
  // with 11. If 10 and 11 lie in interval 0 and 20 follows in interval 1, groupCount is 3, the
  // result is 41 / 3, and the next group starts with sum 20 and count 1.
  ++groupCount;
  if (interval == lastInterval) {
    if (groupCount == averageCount) {
      value = (groupSum + value) / static_cast<float>(averageCount);
      groupSum = 0;
      groupCount = 0;
    } else {
      groupSum += value;
      accept = false;
    }
  } else {
    // The axis entered another interval: what is left of the previous group
    // is averaged with this point, which also opens the next group.
    const float incoming = value;
    value = (groupSum + value) / static_cast<float>(groupCount);
    groupSum = incoming;
    groupCount = 1;
  }
  lastInterval = interval;
  return accept;
}

int USDBase::CountAcceptedPoints(int n, double first, double step) {
  ResetFilter();
  int kept = 0;
  for (int k = 0; k < n; ++k) {
    float x = static_cast<float>(first + k * step);
    if (AcceptOrdinal(x)) ++kept;
  }
  // An unfinished last group is not counted: ten points in interval 0 averaged by 3 give 3, and
  // the tenth stays in the sum until the next ResetFilter.
  return kept;
}

bool USDBase::StoreConstraintsInOptions(const USDConstraints& constraints, OvImportOpenOptions* options,
                                        std::vector<unsigned char>& bytes) {
  std::ostringstream out(std::ios::binary);
  try {
    constraints.Write(out);
  } catch (const StreamException&) {
    return false;
  }
  const std::string written = out.str();
  bytes.assign(written.begin(), written.end());
  // The options borrow this buffer, so bytes must neither be resized nor destroyed while they are
  // in use. On a failed write both are still untouched.
  options->bytes = bytes.data();
  options->length = static_cast<std::int32_t>(bytes.size());
  return true;
}
