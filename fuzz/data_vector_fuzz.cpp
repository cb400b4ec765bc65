// Reads arbitrary bytes as stored data vectors, float and double. Nothing may
// crash or allocate what a corrupt count claims; a vector that was read must
// hold an exact missing count and write back to a record that reads equal.
// A vector that was not read keeps what it had when the record was refused
// (another class's tag, an unknown version, no record at all: the empty
// input) and is empty when a record of its own could not be read whole;
// never half old and half new.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "numeric/containers/NCDataVector.h"
#include "fuzz/record_fuzz_support.h"

namespace {

template <typename T>
void Check(const std::string& bytes) {
  std::istringstream is(bytes);
  const NCDataVector<T> before(3, T(1));
  NCDataVector<T> v = before;
  is >> v;
  int missing = 0;
  for (int i = 1; i <= v.Size(); ++i) missing += v[i] == NCMisVal<T>;
  if (missing != v.GetNumMisVal() || v.Size() > v.GetCapacity()) std::abort();
  if (is.fail() || is.bad()) {
    if (v.Size() != 0 && !(v == before)) std::abort();
    return;
  }
  std::ostringstream os;
  os << v;
  std::istringstream again(os.str());
  NCDataVector<T> back;
  again >> back;
  if (!again.good() || !(back == v)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::WriteSeedsIfAsked([] {
    NCDataVector<float> f(3, 1.5f);
    f(2, NCMisVal<float>);
    NCDataVector<double> d(2, 2.5);
    return std::vector<std::string>{fuzzsupport::Written(f), fuzzsupport::Written(d)};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Check<float>(bytes);
  Check<double>(bytes);
  return 0;
}
