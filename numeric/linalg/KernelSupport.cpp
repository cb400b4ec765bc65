#include "numeric/linalg/KernelSupport.h"

#include <string>

#include "platform/ncutil/NCError.h"

void NCThrowDimensionMismatch(const char* operation) {
  const std::string text = std::string(operation) + ": the dimensions of the operands do not agree";
  throw NCError(CString(text.c_str()));
}
