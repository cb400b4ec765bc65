/*
 * Keeps the code with the message through copy, assignment and Clone, so a copy made through the
 * base class still tells which check failed.
 */
#include "importspec/ImportSpecException.h"

ImportSpecException::ImportSpecException(const CString& message, int code) : Exception(message), m_code(code) {}

ImportSpecException::ImportSpecException(const ImportSpecException& other) : Exception(other), m_code(other.m_code) {}

ImportSpecException& ImportSpecException::operator=(const ImportSpecException& other) {
  Exception::operator=(other);
  m_code = other.m_code;
  return *this;
}

ImportSpecException::~ImportSpecException() = default;

// The caller owns the new object.
ImportSpecException* ImportSpecException::Clone() const { return new ImportSpecException(*this); }
