#pragma once
// Reads an optional directory entry: with no reader every read returns its
// default and touches no stream.
#include <cstdint>
#include <string>

#include "platform/classlib/CString.h"

class StreamReader;
class StreamDirectoryReader;

class StreamReaderProxy {
public:
  StreamReaderProxy();
  explicit StreamReaderProxy(StreamReader* reader);
  // Moves the directory's shared reader to entry index, or holds no reader
  // when the entry is absent or out of range.
  StreamReaderProxy(StreamDirectoryReader& directory, unsigned index);
  StreamReaderProxy(const StreamReaderProxy&) = default;
  StreamReaderProxy& operator=(const StreamReaderProxy&) = default;

  StreamReader* GetStream() const { return m_reader; }

  bool ReadBool(bool defaultValue) const;
  char ReadChar(char defaultValue) const;
  char ReadInt8(char defaultValue) const;
  unsigned char ReadUInt8(unsigned char defaultValue) const;
  short ReadInt16(short defaultValue) const;
  unsigned short ReadUInt16(unsigned short defaultValue) const;
  int ReadInt32(int defaultValue) const;
  std::uint32_t ReadUInt32(std::uint32_t defaultValue) const;
  std::int64_t ReadInt64(std::int64_t defaultValue) const;
  std::uint64_t ReadUInt64(std::uint64_t defaultValue) const;
  float ReadFloat(float defaultValue) const;
  double ReadDouble(double defaultValue) const;
  CString ReadString(const CString& defaultValue) const;
  std::string ReadStdString(const std::string& defaultValue) const;

private:
  StreamReader* m_reader;
};
