/*
 * Serves bytes from memory in successive blocks, each reader advancing its own position until
 * nothing is left.
 */
#include "utilities/config/XMLInputStream.h"

#include <algorithm>
#include <cstring>

// Null data counts as empty, whatever size says.
MemoryXMLInputStream::MemoryXMLInputStream(const void* data, unsigned int size)
    : m_data(static_cast<const unsigned char*>(data)), m_size(data ? size : 0), m_position(0) {}

unsigned int MemoryXMLInputStream::readBytes(unsigned char* buffer, unsigned int maxToRead) {
  // m_position never passes m_size, so the subtraction cannot wrap: size 10, position 8 and a
  // request for 4 give 2.
  const unsigned int n = std::min(maxToRead, m_size - m_position);
  if (n > 0) {
    std::memcpy(buffer, m_data + m_position, n);
    m_position += n;
  }
  return n;
}

StringXMLInputStream::StringXMLInputStream(const CString& text) : m_text(text), m_position(0) {}

unsigned int StringXMLInputStream::readBytes(unsigned char* buffer, unsigned int maxToRead) {
  const unsigned int length = static_cast<unsigned int>(m_text.GetLength());
  const unsigned int n = std::min(maxToRead, length - m_position);
  if (n > 0) {
    std::memcpy(buffer, m_text.GetString() + m_position, n);
    m_position += n;
  }
  return n;
}
