/*
 * Turns an array of argument descriptions into a libffi call and delivers the result in one of
 * three ways: as the return value, copied into the caller's area, or written there by the callee
 * through a hidden first argument. Each argument is copied to its own 8-byte slot, and libffi
 * receives the slots' addresses. The error flag is raised on entry and lowered only after the
 * callee has returned.
 */
#include "newvariables/DynaCall.h"

#include <ffi.h>

#include <cstring>
#include <vector>

namespace {

int g_lastDynaCallError = 0;

ffi_type* DynaCallType(const DynaCallParam& p) {
  // The floating flag matters only for widths 4 and 8; widths 1 and 2 are passed as signed
  // integers regardless.
  const bool floating = (p.flags & DYNACALL_PARAM_FLOATING) != 0;
  switch (p.width) {
    case 1: return &ffi_type_sint8;
    case 2: return &ffi_type_sint16;
    case 4: return floating ? &ffi_type_float : &ffi_type_sint32;
    case 8: return floating ? &ffi_type_double : &ffi_type_sint64;
    default: return nullptr;
  }
}

}  // namespace

extern "C" std::uint64_t DynaCall(int flags, void* function, int argumentCount, const DynaCallParam* params,
                                  void* resultArea, int resultSize) {
  g_lastDynaCallError = 1;
  if (function == nullptr || argumentCount < 0 || argumentCount > 32 || (argumentCount > 0 && params == nullptr))
    return 0;
  // A result of 9 bytes or more does not fit the 8-byte return value, so it goes through the area
  // even without the flag.
  const bool hidden = resultArea != nullptr && ((flags & DYNACALL_RESULT_IN_AREA) != 0 || resultSize >= 9);
  std::vector<ffi_type*> types;
  std::vector<void*> values;
  // Sized once up front, because values keeps pointers into it and a reallocation would leave them
  // dangling.
  std::vector<std::uint64_t> storage(static_cast<std::size_t>(argumentCount) + 1);
  void* hiddenArea = resultArea;
  if (hidden) {
    types.push_back(&ffi_type_pointer);
    values.push_back(&hiddenArea);
  }
  for (int i = 0; i < argumentCount; ++i) {
    const DynaCallParam& p = params[i];
    ffi_type* type = DynaCallType(p);
    // Checked before the copies below, so that no width can exceed the 8-byte slot.
    if (type == nullptr) return 0;
    std::uint64_t& slot = storage[static_cast<std::size_t>(i)];
    if ((p.flags & DYNACALL_PARAM_BY_POINTER) != 0) {
      if (p.value == 0) return 0;
      std::memcpy(&slot, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(p.value)),
                  static_cast<std::size_t>(p.width));
    } else {
      std::memcpy(&slot, &p.value, static_cast<std::size_t>(p.width));
    }
    types.push_back(type);
    values.push_back(&slot);
  }
  ffi_type* resultType = &ffi_type_uint64;
  if (hidden) resultType = &ffi_type_pointer;
  else if ((flags & DYNACALL_FLOAT_RESULT) != 0) resultType = &ffi_type_float;
  else if ((flags & DYNACALL_DOUBLE_RESULT) != 0) resultType = &ffi_type_double;
  ffi_cif cif;
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(types.size()), resultType, types.data()) != FFI_OK)
    return 0;
  // Room for any return type libffi widens to a full register.
  std::uint64_t returned[2] = {0, 0};
  try {
    ffi_call(&cif, FFI_FN(function), returned, values.data());
  } catch (...) {
    return 0;
  }
  g_lastDynaCallError = 0;
  if (hidden) return 0;
  std::uint64_t result = 0;
  if ((flags & DYNACALL_FLOAT_RESULT) != 0) std::memcpy(&result, returned, sizeof(float));
  else result = returned[0];
  if (resultArea != nullptr && resultSize > 0) {
    std::memcpy(resultArea, &result, static_cast<std::size_t>(resultSize < 8 ? resultSize : 8));
    return 0;
  }
  return result;
}

extern "C" int GetLastDynaCallError() { return g_lastDynaCallError; }
