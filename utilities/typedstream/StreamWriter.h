#pragma once
// Typed little-endian values written to a standard stream or a storing
// archive; a failed write raises StreamException ("WriteInt32 failed"). The
// writer does not own its target; copies share it.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/classlib/CString.h"

class CArchive;

class StreamWriter {
public:
  explicit StreamWriter(std::ostream& stream);
  // The archive must be storing ("Wrong CArchive mode").
  explicit StreamWriter(CArchive& archive);

  std::int64_t Tell() const;
  void Seek(std::int64_t position);

  void WriteBool(bool value);
  void WriteChar(char value);
  void WriteInt8(char value);
  void WriteUInt8(unsigned char value);
  void WriteInt16(short value);
  void WriteUInt16(unsigned short value);
  void WriteInt32(int value);
  void WriteUInt32(std::uint32_t value);
  void WriteInt64(std::int64_t value);
  void WriteUInt64(std::uint64_t value);
  void WriteFloat(float value);
  void WriteDouble(double value);
  void WriteString(const CString& value);
  void WriteStdString(const std::string& value);

  void WriteBoolVector(const bool* values, unsigned count);
  void WriteCharVector(const char* values, unsigned count);
  void WriteInt8Vector(const char* values, unsigned count);
  void WriteUInt8Vector(const unsigned char* values, unsigned count);
  void WriteInt16Vector(const short* values, unsigned count);
  void WriteUInt16Vector(const unsigned short* values, unsigned count);
  void WriteInt32Vector(const int* values, unsigned count);
  void WriteUInt32Vector(const std::uint32_t* values, unsigned count);
  void WriteInt64Vector(const std::int64_t* values, unsigned count);
  void WriteUInt64Vector(const std::uint64_t* values, unsigned count);
  void WriteFloatVector(const float* values, unsigned count);
  void WriteDoubleVector(const double* values, unsigned count);
  void WriteStringVector(const CString* values, unsigned count);
  void WriteStdStringVector(const std::string* values, unsigned count);

private:
  void WriteBytes(const void* buffer, std::uint64_t count, const char* operation);
  template <class T>
  void WriteValue(T value, const char* operation);
  template <class T>
  void WriteValues(const T* values, unsigned count, const char* operation);
  void WriteCounted(const char* data, std::size_t size, const char* operation);

  std::ostream* m_stream;
  CArchive* m_archive;
  bool m_isArchive;
};
