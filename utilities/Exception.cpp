/*
 * Builds exceptions that carry a message and, optionally, the exception that caused them, and
 * expands the macro that gives each named error its members.
 */
#include "utilities/Exception.h"

Exception::Exception() = default;

Exception::Exception(const CString& message) : m_message(message) {}

// The inner exception is cloned through its virtual Clone, so it keeps its derived type and
// outlives the handler that caught it.
Exception::Exception(const CString& message, const Exception& inner)
    : m_message(message), m_inner(inner.Clone()) {}

Exception::Exception(const Exception& other) = default;

Exception& Exception::operator=(const Exception& other) {
  if (this != &other) {
    m_message = other.m_message;
    m_inner = other.m_inner;
  }
  return *this;
}

Exception::~Exception() = default;

// "Save failed" wrapping "Disk full" gives "Save failed\nDisk full".
CString Exception::RecursiveWhy() const {
  CString text(m_message);
  if (const Exception* inner = m_inner.Get()) {
    // Appended as an argument, so percent signs in messages stay as they are.
    text.AppendFormat("\n%s", inner->RecursiveWhy().GetString());
  }
  return text;
}

Exception* Exception::Clone() const { return new Exception(*this); }

OV_DEFINE_EXCEPTION(UnderflowError)
OV_DEFINE_EXCEPTION(OverflowError)
OV_DEFINE_EXCEPTION(InvalidArgument)
OV_DEFINE_EXCEPTION(CancelException)
OV_DEFINE_EXCEPTION(InvalidOperationException)
OV_DEFINE_EXCEPTION(NotImplementedException)
OV_DEFINE_EXCEPTION(ConfigurationException)
