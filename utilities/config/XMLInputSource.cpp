/*
 * Bridges two byte suppliers, XMLInputStream and std::istream, to the pull interface of Xerces:
 * the parser calls makeStream once per parse and then readBytes until it returns 0.
 */
#include "utilities/config/XMLInputSource.h"

#include <limits>

XMLInputSource::XMLInputSource(XMLInputStream* stream, xercesc::MemoryManager* manager)
    : xercesc::InputSource(manager), m_stream(stream) {}

xercesc::BinInputStream* XMLInputSource::makeStream() const {
  // Allocated from the source's memory manager, as the parser deletes it; the bytes stay in
  // m_stream.
  return new (getMemoryManager()) XMLInputSourceStream(m_stream);
}

XMLFilePos XMLInputSourceStream::curPos() const { return m_stream ? m_stream->curPos() : 0; }

XMLSize_t XMLInputSourceStream::readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) {
  if (!m_stream) return 0;
  // Caps a 64-bit request at what unsigned int holds; a short read is allowed.
  const XMLSize_t limit = std::numeric_limits<unsigned int>::max();
  return m_stream->readBytes(toFill, static_cast<unsigned int>(maxToRead < limit ? maxToRead : limit));
}

IStreamInputSource::IStreamInputSource(std::istream& stream, xercesc::MemoryManager* manager)
    : xercesc::InputSource(manager), m_stream(stream) {}

xercesc::BinInputStream* IStreamInputSource::makeStream() const {
  return new (getMemoryManager()) IStreamInputStream(m_stream);
}

XMLFilePos IStreamInputStream::curPos() const {
  const std::streamoff position = m_stream.tellg();
  return position < 0 ? 0 : static_cast<XMLFilePos>(position);
}

XMLSize_t IStreamInputStream::readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) {
  if (!m_stream.good()) return 0;
  m_stream.read(reinterpret_cast<char*>(toFill), static_cast<std::streamsize>(maxToRead));
  // A last, partial block sets eof, yet gcount still reports its bytes.
  return static_cast<XMLSize_t>(m_stream.gcount());
}
