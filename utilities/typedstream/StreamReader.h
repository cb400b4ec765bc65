#pragma once
// Typed little-endian values read from a standard stream or a loading
// archive; every failure raises StreamException with the operation's name
// ("ReadInt32 failed"). The reader does not own its source; copies share it.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/classlib/CString.h"

class CArchive;

class StreamReader {
public:
  explicit StreamReader(std::istream& stream);
  // The archive must be loading ("Wrong CArchive mode").
  explicit StreamReader(CArchive& archive);

  std::int64_t Tell() const;
  void Seek(std::int64_t position);

  bool ReadBool();
  char ReadChar();
  char ReadInt8();
  unsigned char ReadUInt8();
  short ReadInt16();
  unsigned short ReadUInt16();
  int ReadInt32();
  std::uint32_t ReadUInt32();
  std::int64_t ReadInt64();
  std::uint64_t ReadUInt64();
  float ReadFloat();
  double ReadDouble();
  // A 4-byte byte count, then the bytes; the count is checked against what
  // the source holds before it is trusted.
  CString ReadString();
  std::string ReadStdString();

  // count items back to back, no count stored.
  void ReadBoolVector(bool* values, unsigned count);
  void ReadCharVector(char* values, unsigned count);
  void ReadInt8Vector(char* values, unsigned count);
  void ReadUInt8Vector(unsigned char* values, unsigned count);
  void ReadInt16Vector(short* values, unsigned count);
  void ReadUInt16Vector(unsigned short* values, unsigned count);
  void ReadInt32Vector(int* values, unsigned count);
  void ReadUInt32Vector(std::uint32_t* values, unsigned count);
  void ReadInt64Vector(std::int64_t* values, unsigned count);
  void ReadUInt64Vector(std::uint64_t* values, unsigned count);
  void ReadFloatVector(float* values, unsigned count);
  void ReadDoubleVector(double* values, unsigned count);
  void ReadStringVector(CString* values, unsigned count);
  void ReadStdStringVector(std::string* values, unsigned count);

private:
  void ReadBytes(void* buffer, std::uint64_t count, const char* operation);
  template <class T>
  T ReadValue(const char* operation);
  template <class T>
  void ReadValues(T* values, unsigned count, const char* operation);
  std::string ReadCounted(const char* operation);

  std::istream* m_stream;
  CArchive* m_archive;
  bool m_isArchive;
};
