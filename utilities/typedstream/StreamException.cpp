/*
 * Supplies the members of the stream error type, passing message and copying on to Exception.
 */
#include "utilities/typedstream/StreamException.h"

StreamException::StreamException() : Exception(CString("StreamException")) {}
StreamException::StreamException(const CString& message) : Exception(message) {}
StreamException::StreamException(const StreamException& other) : Exception(other) {}
StreamException& StreamException::operator=(const StreamException& other) {
  Exception::operator=(other);
  return *this;
}
StreamException::~StreamException() = default;
// Copies as StreamException, so the type survives; the copy is heap allocated.
StreamException* StreamException::Clone() const { return new StreamException(*this); }
