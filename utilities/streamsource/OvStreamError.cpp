#include "utilities/streamsource/OvStreamError.h"

OvStreamError::OvStreamError() = default;
OvStreamError::OvStreamError(const CString& message) : Exception(message) {}
OvStreamError::OvStreamError(const OvStreamError& other) = default;
OvStreamError& OvStreamError::operator=(const OvStreamError& other) {
  Exception::operator=(other);
  return *this;
}
OvStreamError::~OvStreamError() = default;
OvStreamError* OvStreamError::Clone() const { return new OvStreamError(*this); }
