// Reads arbitrary bytes as stored integral, boolean and string vectors and
// as float and double matrices. Nothing may crash or allocate what a corrupt
// count claims; a matrix that was read must hold row lengths and missing
// counts that agree with its cells. One that was not read is either empty or,
// when the record was refused before any of its body was read (a foreign tag,
// an unknown version), as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "numeric/containers/BoolVector.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "fuzz/record_fuzz_support.h"

namespace {

template <class V>
void CheckVector(const std::string& bytes) {
  std::istringstream is(bytes);
  V v;
  v.push_back(typename V::value_type(1));
  is >> v;
  if ((is.fail() || is.bad()) && !v.empty() && !(v.size() == 1 && v[1] == typename V::value_type(1)))
    std::abort();
}

void CheckStrings(const std::string& bytes) {
  std::istringstream is(bytes);
  NCStringVector v(2);
  is >> v;
  if ((is.fail() || is.bad()) && !v.empty() && v.Size() != 2) std::abort();
}

template <typename T>
void CheckMatrix(const std::string& bytes) {
  std::istringstream is(bytes);
  NCDataMatrix<T> m(2, 2, T(-99));
  is >> m;
  if (is.fail() || is.bad()) {
    const bool empty = m.SizeRows() == 0 && m.SizeColumns() == 0 && m.GetNumMisVal() == 0;
    const bool kept = m.SizeRows() == 2 && m.SizeColumns() == 2 && m.GetNumMisVal() == 4;
    if (!empty && !kept) std::abort();
    return;
  }
  int total = 0;
  for (int j = 1; j <= m.SizeColumns(); ++j) {
    int column = 0;
    for (int i = 1; i <= m.SizeRows(); ++i) {
      if (m[i].Size() != m.SizeColumns()) std::abort();
      column += m[i][j] == T(-99);
    }
    if (column != m.GetColumnMisVal(j)) std::abort();
    total += column;
  }
  if (total != m.GetNumMisVal()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::WriteSeedsIfAsked([] {
    NCIntegralVector<int, -99> ints;
    ints.push_back(1);
    ints.push_back(-99);
    NCIntegralVector<unsigned long, 0> ids;
    ids.push_back(7);
    BoolVector flags(3, true);
    NCStringVector texts(2);
    NCDataMatrix<float> f(2, 3, 1.0f);
    f(1, 2, -99.0f);
    NCDataMatrix<double> d(3, 2, 2.0);
    return std::vector<std::string>{fuzzsupport::Written(ints), fuzzsupport::Written(ids), fuzzsupport::Written(flags),
                                    fuzzsupport::Written(texts), fuzzsupport::Written(f), fuzzsupport::Written(d)};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckVector<NCIntegralVector<int, -99>>(bytes);
  CheckVector<NCIntegralVector<unsigned long, 0>>(bytes);
  CheckVector<BoolVector>(bytes);
  CheckStrings(bytes);
  CheckMatrix<float>(bytes);
  CheckMatrix<double>(bytes);
  return 0;
}
