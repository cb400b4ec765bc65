#pragma once
// The program's own byte sources for the XML parser. They carry no parser
// types, so code that only hands bytes to a settings parse stays light.
#include "platform/classlib/CString.h"

class XMLInputStream {
public:
  virtual ~XMLInputStream() = default;
  // Bytes delivered so far.
  virtual unsigned int curPos() const = 0;
  // Copies at most maxToRead bytes into buffer; 0 at the end.
  virtual unsigned int readBytes(unsigned char* buffer, unsigned int maxToRead) = 0;
};

// Reads a block of memory that stays its owner's; a copy continues from the
// same position.
class MemoryXMLInputStream : public XMLInputStream {
public:
  MemoryXMLInputStream(const void* data, unsigned int size);
  MemoryXMLInputStream(const MemoryXMLInputStream&) = default;
  MemoryXMLInputStream& operator=(const MemoryXMLInputStream&) = default;

  unsigned int curPos() const override { return m_position; }
  unsigned int readBytes(unsigned char* buffer, unsigned int maxToRead) override;

private:
  const unsigned char* m_data;
  unsigned int m_size;
  unsigned int m_position;
};

// Reads its own copy of a text, without the terminating zero.
class StringXMLInputStream : public XMLInputStream {
public:
  explicit StringXMLInputStream(const CString& text);

  unsigned int curPos() const override { return m_position; }
  unsigned int readBytes(unsigned char* buffer, unsigned int maxToRead) override;

private:
  CString m_text;
  unsigned int m_position;
};
