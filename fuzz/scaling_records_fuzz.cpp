// Reads arbitrary bytes as a stored column scaling, a transformation, a list
// of transformations and the older unversioned transformation record.
// Nothing may crash or allocate what a corrupt count claims. A record that
// was not read leaves the object as it was; one that was read must be
// consistent: a code for every column, and a stored scaling applied to a
// matrix of its width may only raise the scaling error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/scaling/NCScale.h"
#include "numeric/scaling/NCTransform.h"
#include "numeric/scaling/TransformStruct.h"
#include "fuzz/record_fuzz_support.h"

namespace {

bool Failed(const std::istream& is) { return is.fail() || is.bad(); }

void CheckScale(const std::string& bytes) {
  std::istringstream is(bytes);
  NCScale scale(2);
  scale.SetType(2, NCScale::ScaleCenter);
  is >> scale;
  if (Failed(is)) {
    if (scale.Size() != 2 || scale.GetScaleType(2) != NCScale::ScaleCenter) std::abort();
    return;
  }
  const int n = scale.Size();
  if (n > 64) return;  // enough to show the vectors and codes agree
  NCDataMatrix<float> m(3, n, 1.0f);
  for (int j = 1; j <= n; ++j) m(2, j, 2.0f);
  try {
    scale.ScaleMatrix(&m, false);
    scale.ScaleMatrix(&m, true);
  } catch (const NCScaleError&) {
  }
}

void CheckTransform(const std::string& bytes) {
  std::istringstream is(bytes);
  TransformStruct t;
  t.SetTransform(TransformE::Power);
  is >> t;
  if (Failed(is) && (t.GetTransform() != TransformE::Power)) std::abort();
  float value = 2.0f;
  t.TransformValue(&value);
  t.BackTransformValue(&value);
  (void)t.ToString(true);

  std::istringstream old(bytes);
  TransformStruct o;
  o.OldRead(old);
}

void CheckTransforms(const std::string& bytes) {
  std::istringstream is(bytes);
  NCTransform list(1);
  is >> list;
  if (Failed(is)) {
    if (list.Size() != 1) std::abort();
    return;
  }
  const int n = list.Size();
  if (n > 64) return;
  NCDataMatrix<float> m(2, n, 3.0f);
  delete list.TransformMatrixNoBreak(&m);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::WriteSeedsIfAsked([] {
    NCScale scale(3);
    scale.SetType(2, NCScale::ScaleCenter);
    TransformStruct t;
    t.SetTransform(TransformE::Power);
    NCTransform list(2);
    return std::vector<std::string>{fuzzsupport::Written(scale), fuzzsupport::Written(t), fuzzsupport::Written(list)};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckScale(bytes);
  CheckTransform(bytes);
  CheckTransforms(bytes);
  return 0;
}
