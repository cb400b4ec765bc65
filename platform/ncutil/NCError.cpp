/*
 * Implements an exception that carries a severity level beside its message, and whose copies keep
 * both.
 */
#include "platform/ncutil/NCError.h"

NCError::NCError() = default;

NCError::NCError(const CString& message) : Exception(message) {}

NCError::NCError(const CString& message, Level level) : Exception(message), m_level(level) {}

NCError::NCError(const NCError& other) = default;

NCError& NCError::operator=(const NCError& other) {
  Exception::operator=(other);
  // The base class knows nothing of the level.
  m_level = other.m_level;
  return *this;
}

NCError::~NCError() = default;

NCError* NCError::Clone() const { return new NCError(*this); }
