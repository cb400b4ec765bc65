#pragma once
// Calls a function pointer with an argument block built at run time
// (LP64 edition, over libffi). Exported for plug-ins and callers that
// build calls from data.
#include <cstdint>

extern "C" {

// One argument. flags bit 1: value points at the argument's bytes; bit 2:
// the argument is floating point (a float for width 4, a double for 8).
struct DynaCallParam {
  std::uint16_t flags;
  std::int32_t width;
  std::uint64_t value;
};

enum : int {
  DYNACALL_RESULT_IN_AREA = 1 << 0,  // pass the result area as hidden first argument
  DYNACALL_PARAM_BY_POINTER = 1 << 1,
  DYNACALL_PARAM_FLOATING = 1 << 2,
  DYNACALL_CALLER_CLEANS = 1 << 4,   // kept for the record; the platform has one convention
  DYNACALL_FLOAT_RESULT = 1 << 8,
  DYNACALL_DOUBLE_RESULT = 1 << 9,
};

// At most 32 arguments of 1, 2, 4 or 8 bytes. The integer result (or the
// float in the low 4 bytes, or the double's bits); 0 with the error flag
// set when the arguments cannot be passed or the call throws.
std::uint64_t DynaCall(int flags, void* function, int argumentCount, const DynaCallParam* params, void* resultArea,
                       int resultSize);
// Nonzero when the last DynaCall ended by an exception or was refused.
int GetLastDynaCallError();

}  // extern "C"
