#pragma once
// Adapters that let the XML library's parser read from the program's byte
// sources and from standard streams. They include the library's headers; only
// code that parses includes this file.
#include <istream>

#include <xercesc/sax/InputSource.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "utilities/config/XMLInputStream.h"

// Lets the parser read an XMLInputStream, which stays the caller's.
class XMLInputSource : public xercesc::InputSource {
public:
  explicit XMLInputSource(XMLInputStream* stream,
                          xercesc::MemoryManager* manager = xercesc::XMLPlatformUtils::fgMemoryManager);
  xercesc::BinInputStream* makeStream() const override;

private:
  XMLInputStream* m_stream;
};

// The stream the parser reads through an XMLInputSource; the parser deletes it.
class XMLInputSourceStream : public xercesc::BinInputStream {
public:
  explicit XMLInputSourceStream(XMLInputStream* stream) : m_stream(stream) {}
  XMLFilePos curPos() const override;
  XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override;
  const XMLCh* getContentType() const override { return nullptr; }

private:
  XMLInputStream* m_stream;
};

// Lets the parser read a standard input stream, which stays the caller's.
class IStreamInputSource : public xercesc::InputSource {
public:
  explicit IStreamInputSource(std::istream& stream,
                              xercesc::MemoryManager* manager = xercesc::XMLPlatformUtils::fgMemoryManager);
  xercesc::BinInputStream* makeStream() const override;

private:
  std::istream& m_stream;
};

class IStreamInputStream : public xercesc::BinInputStream {
public:
  explicit IStreamInputStream(std::istream& stream) : m_stream(stream) {}
  XMLFilePos curPos() const override;
  XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override;
  const XMLCh* getContentType() const override { return nullptr; }

private:
  std::istream& m_stream;
};
