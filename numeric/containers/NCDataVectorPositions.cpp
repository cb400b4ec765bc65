// The data vector's removal and reduction by a list of 1-based positions.
#include <algorithm>

#include "numeric/containers/IntPool.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"

template <typename T>
void NCDataVector<T>::Remove(const NCIntegralVector<int, -99>& positions) {
  if (positions.empty()) return;
  Unlink();
  const int* first = positions.begin();
  const int* last = positions.end();
  int kept = 0;
  for (int i = 1; i <= vecSize; ++i) {
    // Looking up each index in the list makes the order of positions, repeats and positions beyond
    // the size harmless. Packing in place works because kept is never ahead of i: with 5 elements
    // and positions 4 and 2, elements 1, 3 and 5 end in slots 1 to 3.
    if (std::find(first, last, i) == last) {
      data[++kept] = data[i];
    } else if (data[i] == NCMisVal<T>) {
      --numMisVal;
    }
  }
  vecSize = kept;
}

template <typename T>
void NCDataVector<T>::Reduce(const NCIntegralVector<int, -99>& positions) {
  const int m = positions.size();
  int offset = 0;
  T* fresh = m > 0 ? NewVec(m, offset) : nullptr;
  // Here the list names what stays, in its own order: positions 3 and 1 turn 7, 8, 9 into 9, 7.
  // Each must lie in 1..size.
  for (int k = 1; k <= m; ++k) fresh[k] = data[positions[k]];
  if (*useCount < 2) {
    DeleteVec(data, alignOffset);
  } else {
    --*useCount;
    useCount = IntPool::GetInt();
    *useCount = 1;
  }
  data = fresh;
  alignOffset = offset;
  vecSize = capacity = m;
  if (numMisVal != 0) RecountMisVal();
}

template void NCDataVector<float>::Remove(const NCIntegralVector<int, -99>&);
template void NCDataVector<double>::Remove(const NCIntegralVector<int, -99>&);
template void NCDataVector<float>::Reduce(const NCIntegralVector<int, -99>&);
template void NCDataVector<double>::Reduce(const NCIntegralVector<int, -99>&);
