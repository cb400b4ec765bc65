// Start-up of the numeric library: everything here runs once when the
// library is loaded, before any other code of it, in the order written
// (one translation unit, so the order is fixed) and is undone in the reverse
// order when the library is unloaded.
//
// The tag-and-version records of the persistent classes need no step of
// their own: each class defines its record as constant data beside its
// stream code, so the records are valid before any initialiser of any
// library runs, in every order:
//   "BoolVector" 3, "NCDM" 4 (float and double), "NCDV" 4 (float and double),
//   "Dendro" 1, "NCIV" 4 (int, bool and unsigned long elements), "NCPCA" 2,
//   "NCPLS" 2, "NCS" 2, "NCSV" 2, "TS" 1, "NCT" 2, "YOPLS" 2.
// The name lists of the scaling, transformation and wavelet classes live
// beside the classes that look them up by index.
#include <typeinfo>

#include "numeric/containers/AllocatorPolicy.h"
#include "numeric/containers/IntPool.h"
#include "numeric/containers/LargeBlocks.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/containers/ThreadingControl.h"
#include "streams/persist/ClassCreatorRegistry.h"

namespace {

UStreamBase* CreateNCStringVector() { return new NCStringVector; }

const struct NumericLibraryStartUp {
  NumericLibraryStartUp() {
    // Before the first large table: freed tables stay in the process.
    NCMemoryPolicy::KeepFreedMemoryInProcess();
    // The heap's growth from here on is served with large pages.
    NCLargeBlocks::StartAdvisingTheHeap();
    // The pool of use-count cells first, so that it outlives every data
    // vector that a later static object of this library holds.
    IntPool::Prepare();
    // Dynamic teams, one thread per processor, threading on when the
    // machine has more than one.
    NCMultiThreading::ThreadingControl::Reset();
  }
} numericLibraryStartUp;

// String vectors are the one class of this library that is written with its
// class name and re-created from it.
const ClassCreatorRegistrator registerStringVector(typeid(NCStringVector).name(), "NCStringVector",
                                                   &CreateNCStringVector);

}  // namespace
